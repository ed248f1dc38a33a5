// The vocabulary and the definitions of the cadastre's exchange blocks: names
// and captions of the blocks, the long and short field lists, the select
// field and column, the column lists derived from a stored table, and every
// block table created from its definitions and reopened under test.
#include "CadastreFixture.h"

#include <ostream>

namespace iskntablestest {

namespace {

struct BlockNameCase
{
    const char* Name;
    const char* Text;
    tBlockType Expected;
};
void PrintTo(const BlockNameCase& c, std::ostream* os) { *os << c.Name; }

class BlockNames : public testing::TestWithParam<BlockNameCase>
{
};

// The whole name has to match apart from case: "PA" and "btPAR" both give btNone, as do an unknown
// and an empty text.
TEST_P(BlockNames, StrToBlockTypeIgnoresCase)
{
    EXPECT_EQ(StrToBlockType(QString::fromUtf8(GetParam().Text)), GetParam().Expected);
}

const BlockNameCase BlockNameCases[] = {
    {"Lower", "par", btPAR},      {"Mixed", "Par", btPAR},       {"Upper", "PAR", btPAR},
    {"Unknown", "XYZ", btNone},   {"Empty", "", btNone},         {"First", "katuze", btKATUZE},
    {"Last", "Rjpv", btRJPV},     {"Prefix", "PA", btNone},      {"WithPrefix", "btPAR", btNone},
};
INSTANTIATE_TEST_SUITE_P(Cases, BlockNames, testing::ValuesIn(BlockNameCases),
                         [](const testing::TestParamInfo<BlockNameCase>& i) { return std::string(i.param.Name); });

// The loops here and below treat btKATUZE and btRJPV as the first and last block types with no
// gaps between them. A block added after btRJPV would escape these tests. A value outside the
// range, such as 60, has an empty name.
TEST(BlockVocabulary, NamesAndCaptionsOfEveryBlockRoundTrip)
{
    EXPECT_EQ(BlockTypeToStr(btNone), QString());
    EXPECT_EQ(BlockTypeCaption(btNone), QString());
    EXPECT_EQ(BlockTypeToStr(btKATUZE), QStringLiteral("KATUZE"));
    EXPECT_EQ(BlockTypeCaption(btKATUZE), QStringLiteral("číselník katastrů"));
    EXPECT_EQ(BlockTypeToStr(btZPVYJE), QStringLiteral("ZPVYJE"));
    EXPECT_EQ(BlockTypeCaption(btRJPV), QStringLiteral("vazba k jinému věcnému právu"));
    EXPECT_EQ(BlockTypeCaption(btOBPEJ), QStringLiteral("textový prvek ekolog.jednotky"));
    for (int b = btKATUZE; b <= btRJPV; ++b) {
        const QString name = BlockTypeToStr(tBlockType(b));
        EXPECT_FALSE(name.isEmpty()) << b;
        EXPECT_FALSE(BlockTypeCaption(tBlockType(b)).isEmpty()) << b;
        EXPECT_EQ(StrToBlockType(name.toLower()), tBlockType(b)) << name.toStdString();
    }
    EXPECT_EQ(BlockTypeToStr(tBlockType(60)), QString());
}

// The valid kinds are 0 to 2, so dcNone passes the check although its text is empty. 3 is the
// first value refused.
TEST(BlockVocabulary, NumberingKinds)
{
    EXPECT_EQ(DruhCislovaniParToStr(dcNone), QString());
    EXPECT_EQ(DruhCislovaniParToStr(dcStavebni), QStringLiteral("Stavební parcela"));
    EXPECT_EQ(DruhCislovaniParToStr(dcPozemkova), QStringLiteral("Pozemková parcela"));
    EXPECT_EQ(DruhCislovaniParToInt(dcPozemkova), 2);
    EXPECT_TRUE(IsDruhCislovaniPar(0));
    EXPECT_TRUE(IsDruhCislovaniPar(2));
    EXPECT_FALSE(IsDruhCislovaniPar(3));
    EXPECT_FALSE(IsDruhCislovaniPar(255));
}

// Reduces field lists to their names in order, so a comparison shows both a missing field and a
// wrong position.
QStringList Names(const TidaFields& Fields)
{
    QStringList n;
    for (const TidaField& f : Fields)
        n << f.Name;
    return n;
}

// Totals over all the blocks, so a field or index added or lost anywhere changes a sum even if no
// other test names it. The fields are counted with the long lists. Adding a definition on purpose
// means adjusting these numbers.
TEST(BlockDefinitions, TheWholeDefinitionCountsAsPublished)
{
    int fields = 0, indexes = 0, columnSets = 0;
    for (int b = btKATUZE; b <= btRJPV; ++b) {
        fields += int(GetIsknFields(uint8_t(b), IsknLongListVersion).size());
        indexes += int(GetIsknIndexes(uint8_t(b)).size());
        // Counts the blocks that have predefined columns, not the columns: 16 blocks have some and
        // the others return an empty list.
        columnSets += GetIsknColumns(tBlockType(b)).isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(fields, 600);
    EXPECT_EQ(indexes, 105);
    EXPECT_EQ(columnSets, 16);
    EXPECT_TRUE(GetIsknFields(btNone, 300).isEmpty());
    EXPECT_TRUE(GetIsknFields(60, 300).isEmpty());
    EXPECT_TRUE(GetIsknIndexes(btNone).isEmpty());
    EXPECT_TRUE(GetIsknIndexes(60).isEmpty());
}

// The version decides the list: 279 gives 32 fields ending with PSC, and 280 appends MESTSKA_CAST
// and CP_CE for 34. GetOpsubFields takes 31, the index of the last short field, for the short
// list, while 32 already gives the long one.
TEST(BlockDefinitions, OpsubShortAndLongLists)
{
    const TidaFields shortList = GetIsknFields(btOPSUB, 279);
    ASSERT_EQ(shortList.size(), 32);
    EXPECT_EQ(shortList.last().Name, QStringLiteral("PSC"));
    const TidaFields longList = GetIsknFields(btOPSUB, 280);
    ASSERT_EQ(longList.size(), 34);
    EXPECT_EQ(longList[32].Name, QStringLiteral("MESTSKA_CAST"));
    EXPECT_EQ(longList[33].Name, QStringLiteral("CP_CE"));
    EXPECT_EQ(longList[33].DataType, idaByte);
    // The published misprint stays: stored tables carry it.
    EXPECT_EQ(longList[30].Name, QStringLiteral("STAT"));
    EXPECT_EQ(longList[30].Caption, QStringLiteral("Okres"));
    EXPECT_EQ(GetOpsubFields(31), shortList);
    EXPECT_EQ(GetOpsubFields(32), longList);
    EXPECT_EQ(GetOpsubFields(34), longList);
}

// GetIsknTableFields has no version argument and stays with the short lists: JPV has 28 fields
// there against 29 at version 280. Stored tables are created from these, so they don't get the
// longer form by themselves.
TEST(BlockDefinitions, TableFieldsAlwaysUseTheShortLists)
{
    EXPECT_EQ(GetIsknTableFields(btJPV, false).size(), 28);
    EXPECT_EQ(GetIsknFields(btJPV, 280).size(), 29);
    EXPECT_EQ(GetIsknFields(btJPV, 280).last().Caption, QStringLiteral("ID práva stavby \"k\""));
    EXPECT_EQ(GetIsknTableFields(btRIZENI, false).size(), 17);
    EXPECT_EQ(GetIsknTableFields(btTYPRAV, false).size(), 13);
    EXPECT_EQ(GetIsknTableFields(btOPSUB, false).size(), 32);
    EXPECT_TRUE(GetIsknTableFields(btNone, true).isEmpty());
}

// The parcel list holds two select fields whose names differ in case alone: the boolean "SELECT"
// at 38, part of the definition, and the picture "Select" added at 43 on request. Code that
// compares these names without regard to case would confuse them.
TEST(BlockDefinitions, ParcelsWithTheSelectField)
{
    const TidaFields f = GetIsknTableFields(btPAR, true);
    ASSERT_EQ(f.size(), 44);
    EXPECT_EQ(f[43].Name, QStringLiteral("Select"));
    EXPECT_EQ(f[43].DataType, idaPicture);
    EXPECT_EQ(f[43].Mode, fmCalculated);
    EXPECT_EQ(f[43].Caption, QStringLiteral("Výběr"));
    EXPECT_EQ(f[38].Name, QStringLiteral("SELECT"));
    EXPECT_EQ(f[38].DataType, idaBoolean);
    EXPECT_EQ(f[38].Mode, fmCalculated);
    EXPECT_EQ(f[0].Name, QStringLiteral("ID"));
    EXPECT_EQ(f[11].Name, QStringLiteral("KATUZE_NAME"));
}

// The top bit of the block number is ignored, so btPAR with 0x80 set yields the same fields as
// btPAR. Callers may pass a block byte without masking it first.
TEST(BlockDefinitions, OnlyTheLowSevenBitsOfABlockCount)
{
    EXPECT_EQ(GetIsknFields(uint8_t(btPAR | 0x80), 0), GetIsknFields(btPAR, 0));
    EXPECT_EQ(GetIsknFields(uint8_t(btOPSUB | 0x80), 300), GetIsknFields(btOPSUB, 300));
    EXPECT_EQ(GetIsknIndexes(uint8_t(btVLA | 0x80)), GetIsknIndexes(btVLA));
}

// Index names and flags don't follow from one another here: PAR_ID of VLA is built on TEL_ID, the
// unique index of TEL is not its primary one, and its primary one is not marked unique. In the PAR
// key the part comes before the numbering kind, which sets the order of records with one number.
TEST(BlockDefinitions, IndexesKeepTheirPublishedQuirks)
{
    const TidaIndices vla = GetIsknIndexes(btVLA);
    ASSERT_EQ(vla.size(), 7);
    EXPECT_EQ(vla[3].Name, QStringLiteral("PAR_ID"));
    EXPECT_EQ(vla[3].Definition, QStringLiteral("TEL_ID"));
    const TidaIndices tel = GetIsknIndexes(btTEL);
    ASSERT_EQ(tel.size(), 2);
    EXPECT_TRUE(tel[0].Unique);
    EXPECT_FALSE(tel[0].Primary);
    EXPECT_TRUE(tel[1].Primary);
    EXPECT_FALSE(tel[1].Unique);
    const TidaIndices par = GetIsknIndexes(btPAR);
    ASSERT_EQ(par.size(), 5);
    EXPECT_EQ(par[1].Definition,
              QStringLiteral("KATUZE_KOD;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY;DRUH_CISLOVANI_PAR"));
}

// TYP_PARCELY has no block type and is reached by name, in either case. The select flag adds one
// field to its two. Other names lead to the block definitions, and an unknown one gives an empty
// list.
TEST(BlockDefinitions, TheParcelTypeListByName)
{
    for (const char* name : {"TYP_PARCELY", "typ_parcely"}) {
        const TidaFields f = GetIsknTableFieldsByName(QString::fromLatin1(name), false);
        ASSERT_EQ(f.size(), 2) << name;
        EXPECT_EQ(f[0], TidaField::Make("KOD", "", idaByte, 0, fmData, "Kód"));
        EXPECT_EQ(f[1], TidaField::Make("NAZEV", "", idaAnsiString, 60, fmData, "Popis typu"));
        const TidaIndices i = GetIsknTableIndexesByName(QString::fromLatin1(name));
        ASSERT_EQ(i.size(), 2);
        EXPECT_TRUE(i[0].Primary && i[0].Unique);
        EXPECT_EQ(i[1].Caption, QStringLiteral("Název typu"));
    }
    EXPECT_EQ(GetIsknTableFieldsByName(QStringLiteral("TYP_PARCELY"), true).size(), 3);
    EXPECT_EQ(GetIsknTableFieldsByName(QStringLiteral("katuze"), true), GetIsknTableFields(btKATUZE, true));
    EXPECT_EQ(GetIsknTableIndexesByName(QStringLiteral("Maplis")), GetIsknIndexes(btMAPLIS));
    EXPECT_TRUE(GetIsknTableFieldsByName(QStringLiteral("XYZ"), true).isEmpty());
}

struct OpsubColumnsCase
{
    const char* Name;
    int Stored;
    qsizetype Expected;
};
void PrintTo(const OpsubColumnsCase& c, std::ostream* os) { *os << c.Name; }
class OpsubColumns : public testing::TestWithParam<OpsubColumnsCase>
{
};
// The expected size also tells which last column to look for: 32 columns end with PSC and 34 with
// CP_CE.
TEST_P(OpsubColumns, FollowTheStoredFieldCount)
{
    const TWizardFields c = GetOpsubColumns(GetParam().Stored);
    ASSERT_EQ(c.size(), GetParam().Expected);
    EXPECT_EQ(c.first().Name, QStringLiteral("ID"));
    EXPECT_EQ(c.last().Name, GetParam().Expected == 32 ? QStringLiteral("PSC") : QStringLiteral("CP_CE"));
}
// The short columns are given for exactly 31. A smaller value such as 30 does not shorten the list
// further: it gives the full 34 columns, the same as 33.
const OpsubColumnsCase OpsubColumnsCases[] = {
    {"ShortTable", 31, 32}, {"Fewer", 30, 34}, {"More", 33, 34}, {"LongTable", 33, 34}};
INSTANTIATE_TEST_SUITE_P(Cases, OpsubColumns, testing::ValuesIn(OpsubColumnsCases),
                         [](const testing::TestParamInfo<OpsubColumnsCase>& i) { return std::string(i.param.Name); });

// There are 43 columns as there are 43 fields, but the orders differ: SELECT is column 40 and
// field 38. Columns and fields of a parcel must be paired by name, not by position. Blocks without
// predefined columns, such as VLA, give an empty list.
TEST(BlockColumns, PredefinedParcelColumns)
{
    const TWizardFields c = GetIsknColumns(btPAR);
    ASSERT_EQ(c.size(), 43);
    EXPECT_EQ(c[9].Name, QStringLiteral("KATUZE_KOD"));
    EXPECT_EQ(c[9].DataType, wtIskn);
    EXPECT_EQ(c[9].Width, 80);
    EXPECT_EQ(c[9].Alignment, waCenter);
    EXPECT_EQ(c[9].LinkIndex, QStringLiteral("PAR_PK"));
    EXPECT_TRUE(c[9].DefaultIndex);
    const TWizardField& select = c[40];
    EXPECT_EQ(select.Name, QStringLiteral("SELECT"));
    EXPECT_EQ(select.DataType, wtSelect);
    EXPECT_EQ(select.Agregation, agCase);
    EXPECT_EQ(select.Position, 1);
    EXPECT_TRUE(select.ReadOnly);
    EXPECT_EQ(c[27].Visible, wvNever);
    EXPECT_TRUE(c[27].ReadOnly);
    EXPECT_TRUE(GetIsknColumns(btVLA).isEmpty());
    EXPECT_TRUE(GetIsknColumns(btNone).isEmpty());
}

// The number is the index of the last column to keep, not a count: 5 keeps columns 0 to 5 and adds
// the select column, seven in all. With -1 nothing is kept and the select column is not added
// either.
TEST(BlockColumns, AddSelectColumn)
{
    const TWizardFields c = GetIsknColumns(btOPSUB);
    const TWizardFields seven = AddSelectColumn(c, 5);
    ASSERT_EQ(seven.size(), 7);
    EXPECT_EQ(seven[5], c[5]);
    EXPECT_EQ(seven[6], SelectColumn());
    EXPECT_EQ(seven[6].Name, QStringLiteral("Select"));
    EXPECT_EQ(seven[6].DataType, wtSelect);
    EXPECT_EQ(seven[6].Width, 20);
    EXPECT_EQ(seven[6].Visible, wvShow);
    EXPECT_TRUE(AddSelectColumn(c, -1).isEmpty());
    EXPECT_EQ(AddSelectColumn(c, 0).size(), 2);
}

// ---------------------------------------------------------------- on a store

using BlockTables = CadastreStore;

// The same definitions are used to create and to test. Restructuring is allowed, so a difference
// between the definition and what the store makes of it would show as soRestructured. The test
// options thus also check that field types and sizes survive storing.
TEST_F(BlockTables, EveryBlockTableReopensUnderTestWithoutRestructuring)
{
    for (int b = btKATUZE; b <= btRJPV; ++b) {
        const TidaFields fields = GetIsknTableFields(uint8_t(b), false);
        const TidaIndices indexes = GetIsknIndexes(uint8_t(b));
        const QString name = BlockTypeToStr(tBlockType(b));
        const TidaTableInfo info = TidaTableInfo::Make(ftISKN, TVersion::Make(5, 5), 0);
        ASSERT_TRUE(Ida->TableCreate(Session, Db, name, QString(), fields, indexes, info, false, QString()))
            << name.toStdString() << ": " << Ida->GetLastErrorText().toStdString();
        IidaTablePtr t = Ida->TableOpen(Session, Db, name, QString(), fields, indexes, info,
                                        {ooTestType, ooTestFields, ooTestIndices, ooCanRestructure}, nullptr, nullptr);
        ASSERT_TRUE(t) << name.toStdString() << ": " << Ida->GetLastErrorText().toStdString();
        EXPECT_FALSE(t->GetStateOptions().Contains(soRestructured)) << name.toStdString();
        EXPECT_EQ(t->GetFieldCount(), fields.size()) << name.toStdString();
        EXPECT_EQ(t->GetIndexCount(), indexes.size()) << name.toStdString();
        // Closed before the next block, so no table stays open through the loop.
        t->Close();
    }
    // Done apart from the loop because this list is known by name and has no block type to count
    // through.
    const QString typ = QStringLiteral("TYP_PARCELY");
    const TidaTableInfo info = TidaTableInfo::Make(ftISKN, TVersion::Make(5, 5), 0);
    ASSERT_TRUE(Ida->TableCreate(Session, Db, typ, QString(), GetIsknTableFieldsByName(typ, false),
                                 GetIsknTableIndexesByName(typ), info, false, QString()));
    IidaTablePtr t = Ida->TableOpen(Session, Db, typ, QString(), GetIsknTableFieldsByName(typ, false),
                                    GetIsknTableIndexesByName(typ), info, {ooTestFields, ooTestIndices}, nullptr,
                                    nullptr);
    ASSERT_TRUE(t) << Ida->GetLastErrorText().toStdString();
    EXPECT_EQ(t->GetFieldCount(), 2);
    EXPECT_EQ(t->GetIndexCount(), 2);
    t->Close();
}

// A KATUZE stored without CISLO and CISELNA_RADA, with an extra "Select".
class PartialTable : public CadastreStore
{
protected:
    // Keeps the first five of the seven KATUZE fields and adds a stored byte field named "Select".
    // The table is then opened without definitions, so the tests see what is stored and nothing
    // completed from a definition.
    void SetUp() override
    {
        CadastreStore::SetUp();
        TidaFields f = GetIsknTableFields(btKATUZE, false).mid(0, 5);
        f << TidaField::Make("Select", "", idaByte, 0, fmData, "Výběr");
        CreateBlock(btKATUZE, f);
        Table = Ida->TableOpen(Session, Db, QStringLiteral("KATUZE"), QString());
        ASSERT_TRUE(Table);
    }
    // The table is closed and released first, while the store it belongs to still exists.
    void TearDown() override
    {
        Table->Close();
        Table.reset();
        CadastreStore::TearDown();
    }
    IidaTablePtr Table;
};

// NAME_CALC is kept although the table lacks it, because calculated fields need no storage, while
// the absent CISLO and CISELNA_RADA drop out. The limit is an index into the definitions: with 2,
// entries 0, 1 and 2 are looked at, which gives three names.
TEST_F(PartialTable, ExistingFieldsKeepCalculatedAndPresentOnes)
{
    TidaFields defs = GetIsknTableFields(btKATUZE, true); // 7 + the calculated Select
    defs.insert(1, TidaField::Make("NAME_CALC", "", idaAnsiString, 0, fmCalculated, "x"));
    const TidaFields got = GetExistingFields(*Table, defs, int(defs.size()) - 1);
    EXPECT_EQ(Names(got), QStringList({"KOD", "NAME_CALC", "OBCE_KOD", "NAZEV", "PLATNOST_OD", "PLATNOST_DO",
                                       "Select"}));
    // Only up to the last index given.
    EXPECT_EQ(Names(GetExistingFields(*Table, defs, 2)), QStringList({"KOD", "NAME_CALC", "OBCE_KOD"}));
}

// The result follows the order of the column list and leaves out columns the table has no field
// for. The extra stored "Select" brings no column, as the list has none for it. The limit 1 covers
// columns 0 and 1.
TEST_F(PartialTable, ColumnsForTableFollowTheTablesFields)
{
    const TWizardFields all = GetIsknColumns(btKATUZE);
    const TWizardFields c = GetColumnsForTable(*Table, all, int(all.size()) - 1);
    ASSERT_EQ(c.size(), 5);
    EXPECT_EQ(c[0], all[0]);
    EXPECT_EQ(c[4], all[4]);
    EXPECT_EQ(GetColumnsForTable(*Table, all, 1).size(), 2);
}

// Here the columns come from the table alone. A text field gets three units of width for each
// character, so NAZEV with 48 gives 144, and KOD gets 0. LinkIndex stays empty when no index
// serves the field. A field named "Select" becomes a select column even though it is stored as a
// byte.
TEST_F(PartialTable, ColumnsFromTable)
{
    const TWizardFields c = GetColumnsFromTable(*Table);
    ASSERT_EQ(c.size(), 6);
    EXPECT_EQ(c[0].Name, QStringLiteral("KOD"));
    EXPECT_EQ(c[0].LinkIndex, QStringLiteral("KOD"));
    EXPECT_EQ(c[0].Width, 0);
    EXPECT_EQ(c[1].LinkIndex, QStringLiteral("OBCE_KOD"));
    EXPECT_EQ(c[2].Name, QStringLiteral("NAZEV"));
    EXPECT_EQ(c[2].Width, 3 * 48);
    EXPECT_EQ(c[2].LinkIndex, QStringLiteral("NAZEV"));
    EXPECT_EQ(c[3].LinkIndex, QString());
    EXPECT_EQ(c[5].Name, QStringLiteral("Select"));
    EXPECT_EQ(c[5].DataType, wtSelect);
    EXPECT_EQ(c[5].Width, 20);
    EXPECT_EQ(c[5].Agregation, agCase);
    EXPECT_EQ(c[5].Position, 1);
    EXPECT_TRUE(c[5].ReadOnly);
}

} // namespace

} // namespace iskntablestest
