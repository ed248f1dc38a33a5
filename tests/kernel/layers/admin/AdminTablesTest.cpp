// The district and municipality registers over real tables of the embedded
// engine: their definitions as the stored files rely on, the opens and the
// temporary selective table, the reads, names, writes and the XML list of
// municipalities, the calculated columns from the layers and the missing
// services.
#include "AdminFixture.h"

#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/admin/LayerAdmin.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <ostream>

namespace admintablestest {

using namespace admintest;

// ---- definitions -----------------------------------------------------------------------

struct FieldCase
{
    // "Township" picks the district register, any other value the municipality one; it is also the
    // first half of the test's name.
    const char* Table;
    // Position in the register's field list, so a moved column fails even if its definition is
    // unchanged.
    int Index;
    const char* Name;
    TidaFieldType Type;
    // 50 for the text columns and 0 for the others.
    int Size;
    TidaFieldMode Mode;
    // Held as UTF-8, because the captions have Czech letters.
    const char* Caption;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.Table << "_" << c.Name;
}

class AdminFieldDefinition : public testing::TestWithParam<FieldCase>
{
};

TEST_P(AdminFieldDefinition, IsAsTheStoredTablesHaveIt)
{
    const FieldCase& c = GetParam();
    // The QByteArray makes this a comparison of contents; two plain char pointers would be
    // compared by address.
    const TidaFields& fields = QByteArray(c.Table) == "Township" ? TTwsFile::Fields() : TVlgFile::Fields();
    // Fatal, because the next line indexes the list.
    ASSERT_LT(c.Index, fields.size());
    const TidaField& f = fields[c.Index];
    EXPECT_EQ(f.Name, QString::fromUtf8(c.Name));
    EXPECT_EQ(f.DataType, c.Type);
    EXPECT_EQ(int(f.DataSize), c.Size);
    EXPECT_EQ(f.Mode, c.Mode);
    EXPECT_EQ(f.Caption, QString::fromUtf8(c.Caption));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AdminFieldDefinition,
    testing::Values(FieldCase{"Township", 0, "RegionNumber", idaInt32, 0, fmData, "Kraj"},
                    FieldCase{"Township", 1, "Number", idaInt32, 0, fmData, "Číslo okresu"},
                    FieldCase{"Township", 2, "Name", idaAnsiString, 50, fmData, "Název okresu"},
                    FieldCase{"Township", 3, "Area", idaInt32, 0, fmCalculated, "Výměra [km2]"},
                    FieldCase{"Township", 4, "Select", idaBoolean, 0, fmCalculated, "Výběr"},
                    FieldCase{"Village", 0, "TownshipNumber", idaInt32, 0, fmData, "Okres"},
                    FieldCase{"Village", 1, "Number", idaInt32, 0, fmData, "Číslo obce"},
                    FieldCase{"Village", 2, "Name", idaAnsiString, 50, fmData, "Název obce"},
                    FieldCase{"Village", 3, "Town", idaBoolean, 0, fmData, "Město"},
                    FieldCase{"Village", 4, "EC", idaBoolean, 0, fmData, "Obec s rozšířenou působností"},
                    FieldCase{"Village", 5, "EMO", idaBoolean, 0, fmData, "Obec s pověřeným obecním úřadem"},
                    FieldCase{"Village", 6, "Area", idaInt32, 0, fmCalculated, "Výměra [km2]"},
                    FieldCase{"Village", 7, "Select", idaBoolean, 0, fmCalculated, "Výběr"}),
    [](const testing::TestParamInfo<FieldCase>& i) {
        // Test names must be unique and hold letters, digits and underscores only. The table name
        // is needed because both registers have Number, Name, Area and Select: Township_Name,
        // Village_Name.
        return std::string(i.param.Table) + "_" + i.param.Name;
    });

TEST(AdminDefinitions, IndicesAndTableInformation)
{
    // The cases above check listed columns only; the counts catch a column added at the end.
    ASSERT_EQ(TTwsFile::Fields().size(), 5);
    ASSERT_EQ(TVlgFile::Fields().size(), 8);
    const TidaIndices& tws = TTwsFile::Indices();
    ASSERT_EQ(tws.size(), 2);
    EXPECT_EQ(tws[0], TidaIndex::Make("Number", "Number", QStringLiteral("Číslo okresu"), false, true, false, false));
    EXPECT_EQ(tws[1], TidaIndex::Make("Name", "Name", QStringLiteral("Název okresu"), true, true, false, false));
    const TidaIndices& vlg = TVlgFile::Indices();
    ASSERT_EQ(vlg.size(), 3);
    EXPECT_EQ(vlg[0], TidaIndex::Make("Number", "Number", QStringLiteral("Číslo obce"), true, true, false, false));
    EXPECT_EQ(vlg[1], TidaIndex::Make("Name", "Name", QStringLiteral("Název obce"), false, false, false, false));
    // A two-column index: records are ordered by the EC flag and by name within it.
    EXPECT_EQ(vlg[2], TidaIndex::Make("EC", "EC;Name", QStringLiteral("Obec s rozšířenou působností"), false, false,
                                      false, false));
    const TidaTableInfo t = TTwsFile::TableInfo();
    EXPECT_EQ(t.FileType, ftTownship);
    // The minor number comes first: {0, 1} is version 1.0 and the {2, 1} of the municipalities is
    // 1.2.
    EXPECT_EQ(t.Version, (TVersion{0, 1}));
    EXPECT_EQ(t.RecordSize, 12);
    const TidaTableInfo v = TVlgFile::TableInfo();
    EXPECT_EQ(v.FileType, ftVillage);
    EXPECT_EQ(v.Version, (TVersion{2, 1}));
    EXPECT_EQ(v.RecordSize, 15);
}

// The browser columns transcribed from the tables' description.
TEST(AdminDefinitions, BrowserColumns)
{
    // Builds one column from its values in a fixed order, so that the lists below read as tables
    // with one row per column. Latin-1 is enough here because the strings passed are plain ASCII.
    const auto c = [](const char* Name, TWizardDataType Type, TWizardVisible Visible, const char* Link, bool Default,
                      const char* Search, int Width, TWizardAlignment Align, TAgregationType Agr, int Position,
                      bool ReadOnly, TWizardFind Find) {
        TWizardField f;
        f.Name = QString::fromLatin1(Name);
        f.DataType = Type;
        f.Visible = Visible;
        f.LinkIndex = QString::fromLatin1(Link);
        f.DefaultIndex = Default;
        f.SearchConst = QString::fromLatin1(Search);
        f.Width = Width;
        f.Alignment = Align;
        f.Agregation = Agr;
        f.Position = Position;
        f.ReadOnly = ReadOnly;
        f.Find = Find;
        return f;
    };
    const TWizardFields tws = {
        c("RegionNumber", wtRegion, wvHide, "", false, "", 150, waLeftJustify, agList, 0, false, wfNone),
        c("Number", wtUnchanged, wvShow, "Number", false, "", 100, waRightJustify, agList, 0, false, wfEqualNumber),
        c("Name", wtUnchanged, wvShow, "Name", false, "", 200, waLeftJustify, agList, 0, false, wfStartText),
        c("Area", wtUnchanged, wvHide, "", false, "", 150, waRightJustify, agSum, 0, false, wfNone),
        c("Select", wtSelect, wvNever, "", false, "", 20, waDefault, agList, 1, true, wfNone)};
    // Name is the one column in the two lists marked as default index, and EC the one with a
    // search constant.
    const TWizardFields vlg = {
        c("TownshipNumber", wtTownship, wvHide, "", false, "", 150, waLeftJustify, agList, 0, false, wfNone),
        c("Number", wtUnchanged, wvShow, "Number", false, "", 100, waRightJustify, agList, 0, false, wfEqualNumber),
        c("Name", wtUnchanged, wvShow, "Name", true, "", 200, waLeftJustify, agList, 0, false, wfStartText),
        c("Town", wtUnchanged, wvHide, "", false, "", 0, waLeftJustify, agList, 0, false, wfNone),
        c("EC", wtUnchanged, wvShow, "EC", false, "True", 0, waLeftJustify, agList, 0, false, wfNone),
        c("EMO", wtUnchanged, wvHide, "", false, "", 0, waLeftJustify, agList, 0, false, wfNone),
        c("Area", wtUnchanged, wvHide, "", false, "", 150, waRightJustify, agSum, 0, false, wfNone),
        c("Select", wtSelect, wvNever, "", false, "", 20, waDefault, agList, 1, true, wfNone)};
    // Whole lists are compared, so the order and number of columns count as well as their values.
    EXPECT_EQ(TTwsFile::Wizards(), tws);
    EXPECT_EQ(TVlgFile::Wizards(), vlg);
}

// ---- opening ---------------------------------------------------------------------------

class AdminTables : public AdminTest
{
};

TEST_F(AdminTables, OpenCreatesAMissingTableOnlyWhenAllowed)
{
    TIdaError error;
    // The fixture writes no register by itself, so the table does not exist yet.
    EXPECT_FALSE(TTwsFile::Open(World.Session, SysDb, TownshipTable, false, error));
    EXPECT_NE(error.Number, idaNone);
    const auto created = TTwsFile::Open(World.Session, SysDb, TownshipTable, true, error);
    ASSERT_TRUE(created) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(error.Number, idaNone);
    created->Close();
    // Creation is not allowed this time, so success means the table made above stayed in the
    // database after Close.
    EXPECT_TRUE(TTwsFile::Open(World.Session, SysDb, TownshipTable, false, error));
}

TEST_F(AdminTables, AnOldVillageTableIsRestructuredOnOpening)
{
    // Version 1.0 without the authorised-office column.
    TidaFields old;
    // Taken from today's columns without EMO, so the old table differs in that column alone. The
    // current indices still fit, as none of them uses EMO.
    for (const TidaField& f : TVlgFile::Fields())
        if (f.Name != QStringLiteral("EMO"))
            old.append(f);
    TIdaError error;
    // Written through the general file class, which lets the test give the old version and record
    // size; TVlgFile would use its current definition. The size 14 is one less than today's 15, in
    // step with the one boolean column left out.
    auto oldFile = TIdaFile::Open<TIdaFile>(Session(), SysDb, VillageTable, QString(), old, TVlgFile::Indices(),
                                            TidaTableInfo::Make(ftVillage, TVersion{0, 1}, 14),
                                            IdaTableChecks({ooCanCreate}), error);
    ASSERT_TRUE(oldFile) << IdaErrorToStr(error).toStdString();
    oldFile->Close();
    // Closed and released, so that this test holds no handle on the table when the next open
    // changes its structure.
    oldFile.reset();

    // Creation is off, so the open has to work on the old table and cannot replace a missing one.
    const auto file = TVlgFile::Open(World.Session, SysDb, VillageTable, false, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(file->GetTableInfo().Version, (TVersion{2, 1}));
    // The version alone would not prove the new column; writing and reading back EMO does.
    ASSERT_TRUE(file->Write({3, 11, QStringLiteral("Kolín"), true, true, true}));
    TVillageRec rec;
    ASSERT_TRUE(file->RecordRead(11, rec));
    EXPECT_TRUE(rec.EMO);
}

TEST_F(AdminTables, TheTemporaryTableIsNamedByTheDatabaseAndGoesWhenClosed)
{
    TIdaError error;
    const auto temp = TTwsFile::OpenTemp(SysDb, TownshipTable, error);
    ASSERT_TRUE(temp) << IdaErrorToStr(error).toStdString();
    // Kept before Close, because the name is needed afterwards to ask whether the table is gone.
    const QString name = temp->GetTableName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("<Township"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(u'>')) << name.toStdString();
    EXPECT_TRUE(temp->GetStateOptions().Contains(soInMemory));
    ASSERT_TRUE(temp->Write({1, 3, QStringLiteral("Benešov")}));
    temp->Close();
    EXPECT_FALSE(Session()->GetDatabase(SysDb)->TableExists(name));
}

// The selective fill that the multiple choices of the area layers share.
struct TSelectiveFill : TLayerAdmin
{
    using TLayerAdmin::FillSelective;
    using TLayerAdmin::SelectiveInsert;
};

TEST_F(AdminTables, TheSelectiveTableTakesThePreselectedOrTheFailureIsLoggedAsTheLayersDid)
{
    WriteTownships({{1, 3, QStringLiteral("Benešov")}, {2, 7, QStringLiteral("Kladno")}});
    TIdaError error;
    const auto temp = TTwsFile::OpenTemp(SysDb, TownshipTable, error);
    ASSERT_TRUE(temp) << IdaErrorToStr(error).toStdString();
    // District 42 is not in the register. The IN list may name it all the same: the fill copies
    // district 7 and passes over 42 without an error.
    const QString fill = TSelectiveFill::SelectiveInsert(temp->GetTableName(), TownshipTable, QStringLiteral("Number"),
                                                         {7, 42});
    EXPECT_EQ(fill, QStringLiteral("INSERT INTO \"") + temp->GetTableName() +
                        QStringLiteral("\" SELECT * FROM \"Township\" WHERE (Number in (7,42))"));
    karbo::test::LogCapture log;
    QStringList heard;
    // The last argument hears the statement that is run; the calls below pass nullptr, so it is
    // optional.
    TSelectiveFill::FillSelective(temp, fill, ltTws, QStringLiteral("list"),
                                  [&heard](const QString& S) { heard << S; });
    EXPECT_EQ(heard, QStringList{fill});
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Raw().toStdString();
    QStringList names;
    temp->GetNames(names, false);
    EXPECT_EQ(names, QStringList{QStringLiteral("Kladno")});

    const QString broken = QStringLiteral("INSERT INTO \"nowhere\" SELECT 1");
    // The source table does not exist, so the statement fails. The call gives no result to test;
    // the failure is seen in the log.
    TSelectiveFill::FillSelective(temp, broken, ltTws, QStringLiteral("list"), nullptr);
    // The same district table under another layer kind: the kind and the last word only shape the
    // message, here "CAD" and "file".
    TSelectiveFill::FillSelective(temp, broken, ltCad, QStringLiteral("file"), nullptr);
    QStringList ours;
    // Other log lines are passed over, and ours are cut after the opening bracket, since the
    // reason that follows is the engine's wording. The searched text is 17 characters long, hence
    // the 17.
    for (const QString& line : log.Lines())
        if (line.contains(QStringLiteral(": the selective ")))
            ours << line.left(line.indexOf(QStringLiteral(" was not filled (")) + 17);
    EXPECT_EQ(ours, (QStringList{QStringLiteral("TWS: the selective list was not filled ("),
                                 QStringLiteral("CAD: the selective file was not filled (")}))
        << log.Raw().toStdString();
    temp->Close();
}

// ---- records -------------------------------------------------------------------------------

TEST_F(AdminTables, RecordsAreReadByNumberAndByName)
{
    WriteTownships({{1, 3, QStringLiteral("Benešov")}, {2, 7, QStringLiteral("Kladno")}});
    const auto file = OpenRegister<TTwsFile>(TownshipTable);
    ASSERT_TRUE(file);
    TTownshipRec rec;
    ASSERT_TRUE(file->RecordRead(7, rec));
    EXPECT_EQ(rec, (TTownshipRec{2, 7, QStringLiteral("Kladno")}));
    ASSERT_TRUE(file->RecordRead(QStringLiteral("Benešov"), rec));
    EXPECT_EQ(rec.Number, 3);
    // The name index ignores letter case.
    ASSERT_TRUE(file->RecordRead(QStringLiteral("BENEŠOV"), rec));
    EXPECT_EQ(rec.Number, 3);
    // The record still holds Benešov from the read before; a failed read must empty it so that a
    // caller cannot take old values for an answer.
    EXPECT_FALSE(file->RecordRead(99, rec));
    EXPECT_EQ(rec, TTownshipRec());
}

TEST_F(AdminTables, AReadOfATableThatIsNotThereAnswersFalse)
{
    // Attaching succeeds without the table; its absence shows only in the reads.
    const auto file = TTwsFile::Attach(SysDb, TownshipTable);
    ASSERT_TRUE(file);
    // Filled beforehand, like the list below, to show that a failed read clears what the caller
    // passed in.
    TTownshipRec rec{1, 2, QStringLiteral("x")};
    EXPECT_FALSE(file->RecordRead(2, rec));
    EXPECT_EQ(rec, TTownshipRec());
    QStringList names{QStringLiteral("stale")};
    file->GetNames(names, true);
    EXPECT_TRUE(names.isEmpty());
}

// The order written (7, 12, 9) and the order by number (7, 9, 12) both differ from the order by
// name (12, 9, 7), so neither can pass for it.
TEST_F(AdminTables, NamesComeInNameOrderWithOrWithoutNumbers)
{
    WriteTownships({{2, 7, QStringLiteral("Kladno")}, {1, 12, QStringLiteral("Benešov")},
                    {3, 9, QStringLiteral("Beroun")}});
    const auto file = OpenRegister<TTwsFile>(TownshipTable);
    ASSERT_TRUE(file);
    QStringList names{QStringLiteral("stale")};
    file->GetNames(names, true);
    EXPECT_EQ(names, (QStringList{"12=Benešov", "9=Beroun", "7=Kladno"}));
    // The same list is passed again and comes back with three names, not six: GetNames replaces
    // the contents.
    file->GetNames(names, false);
    EXPECT_EQ(names, (QStringList{"Benešov", "Beroun", "Kladno"}));
}

TEST_F(AdminTables, MunicipalitiesShareNamesDistrictsDoNot)
{
    WriteVillages({{3, 12, QStringLiteral("Lhota")}, {9, 13, QStringLiteral("Lhota")}});
    const auto villages = OpenRegister<TVlgFile>(VillageTable);
    ASSERT_TRUE(villages);
    EXPECT_EQ(villages->RecordCount(), 2);

    const auto townships = OpenRegister<TTwsFile>(TownshipTable);
    ASSERT_TRUE(townships);
    ASSERT_TRUE(townships->Write({1, 3, QStringLiteral("Benešov")}));
    // Number 4 is free, so it is the repeated name that refuses the record.
    EXPECT_FALSE(townships->Write({1, 4, QStringLiteral("Benešov")}));
    EXPECT_EQ(townships->RecordCount(), 1);
}

TEST_F(AdminTables, WriteReplacesOrInsertsAndClearEmpties)
{
    const auto file = OpenRegister<TVlgFile>(VillageTable);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write({3, 11, QStringLiteral("Kolín"), false, false, false}));
    // Number 11 again, so the first record is replaced: three writes leave two records, and the
    // flags read below are those of the second write.
    ASSERT_TRUE(file->Write({3, 11, QStringLiteral("Kolín"), true, true, false}));
    ASSERT_TRUE(file->Write({7, 12, QStringLiteral("Lhota"), false, false, false}));
    EXPECT_EQ(file->RecordCount(), 2);
    TVillageRec rec;
    ASSERT_TRUE(file->RecordRead(11, rec));
    EXPECT_TRUE(rec.Town);
    EXPECT_TRUE(rec.EC);
    ASSERT_TRUE(file->Clear());
    EXPECT_EQ(file->RecordCount(), 0);
}

// ---- the list of municipalities --------------------------------------------------------------

TEST_F(AdminTables, TheListHoldsEveryMunicipalityInNameOrder)
{
    WriteVillageWorld();
    const auto file = OpenRegister<TVlgFile>(VillageTable);
    ASSERT_TRUE(file);
    // An empty filter takes every record.
    const IXmlDocumentPtr doc = file->GetList(QString());
    const IXmlNodePtr root = doc->DocumentElement();
    EXPECT_EQ(root->Name(), QStringLiteral("village-list"));
    ASSERT_EQ(root->ChildCount(), 3);
    const IXmlNodePtr first = root->GetChildNodes(0);
    EXPECT_EQ(first->Name(), QStringLiteral("village"));
    EXPECT_EQ(first->ReadAttribute("name", QVariant()).toString(), QStringLiteral("Kolín"));
    EXPECT_EQ(first->ReadAttribute("number", QVariant()), QVariant(11));
    EXPECT_EQ(first->ReadAttribute("townshipnumber", QVariant()), QVariant(3));
    EXPECT_EQ(first->ReadAttribute("town", QVariant()), QVariant(true));
    EXPECT_EQ(first->ReadAttribute("ec", QVariant()), QVariant(true));
    EXPECT_EQ(first->ReadAttribute("emo", QVariant()), QVariant(true));
    EXPECT_EQ(root->GetChildNodes(1)->ReadAttribute("ec", QVariant()), QVariant(false));

    // The document is well-formed XML for an outside reader.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // Skipping marks the whole test as skipped, so checks that need no outside program belong
    // above this point.
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    karbo::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("villages.xml"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    doc->SaveToStream(out);
    // Closed first, so that everything is on disk when the other process reads it.
    out.close();
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), path});
    // False also when the program could not be started, not just when it ran too long.
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST_F(AdminTables, AFilterNarrowsTheListAndIsRemovedAfterwards)
{
    WriteVillageWorld();
    const auto file = OpenRegister<TVlgFile>(VillageTable);
    ASSERT_TRUE(file);
    // Of the three municipalities just 11 has extended powers.
    const IXmlDocumentPtr doc = file->GetList(QStringLiteral("EC = True"));
    ASSERT_EQ(doc->DocumentElement()->ChildCount(), 1);
    EXPECT_EQ(doc->DocumentElement()->GetChildNodes(0)->ReadAttribute("number", QVariant()), QVariant(11));
    // The filter is put on the file's own data source. If it stayed there, the unfiltered list
    // below would hold one municipality and not three.
    EXPECT_EQ(file->GetDataSource()->GetFilterCount(), 0);
    EXPECT_EQ(file->GetList(QString())->DocumentElement()->ChildCount(), 3);
}

TEST_F(AdminTables, ARefusedFilterLeavesTheRootAlone)
{
    WriteVillageWorld();
    const auto file = OpenRegister<TVlgFile>(VillageTable);
    ASSERT_TRUE(file);
    // An unknown column and an unclosed bracket. The caller still gets a document with its root,
    // so it need not test for null, but an empty list can also mean a refused filter.
    const IXmlDocumentPtr doc = file->GetList(QStringLiteral("NoSuchColumn = ("));
    EXPECT_EQ(doc->DocumentElement()->Name(), QStringLiteral("village-list"));
    EXPECT_EQ(doc->DocumentElement()->ChildCount(), 0);
    EXPECT_EQ(file->GetDataSource()->GetFilterCount(), 0);
    EXPECT_EQ(file->GetList(QString())->DocumentElement()->ChildCount(), 3);
}

// ---- calculated columns --------------------------------------------------------------------

// The values a browser shows for a record's columns.
QVariant Shown(const IidaFilePtr& File, int32_t Number, const QString& Field)
{
    const IidaDataSourcePtr source = File->GetDataSource();
    // The lookup matches the number against the active index, so this must come before it.
    source->SetActiveIndex(QStringLiteral("Number"));
    std::vector<char> rec(size_t(source->GetRecordSize()), 0);
    if (!std::dynamic_pointer_cast<IidaTable>(source)->RecordFindF({Number}, rec.data(), false))
        return QStringLiteral("<none>");
    const QVariant value = source->GetValue(rec.data(), Field);
    // The buffer is plain bytes, and the vector's destructor knows nothing of what the record
    // keeps in them. The record is cleared through its source, after the value has been taken.
    source->RecordNull(rec.data());
    return value;
}

TEST_F(AdminTables, CalculatedColumnsComeFromTheLayers)
{
    WriteRegionWorld();
    WriteTownshipWorld();
    // District 5 without an object.
    WriteTownships({{2, 5, QStringLiteral("Mělník")}});
    WriteVillageWorld();
    // The fixture only makes the layer manager; the layers are created here, after their tables
    // have been written.
    LogIn();
    const auto townships = OpenRegister<TTwsFile>(TownshipTable);
    ASSERT_TRUE(townships);
    // District 7 stores region 2, and the region layer turns that into its name.
    EXPECT_EQ(Shown(townships, 7, QStringLiteral("RegionNumber")).toString(), QStringLiteral("Středočeský"));
    // 2 × 2 km.
    EXPECT_EQ(Shown(townships, 7, QStringLiteral("Area")).toString(), QStringLiteral("4,00"));
    // 1 × 1 km less a hole of 300 × 300 m.
    EXPECT_EQ(Shown(townships, 3, QStringLiteral("Area")).toString(), QStringLiteral("0,91"));
    EXPECT_EQ(Shown(townships, 5, QStringLiteral("Area")).toInt(), 0);
    const auto villages = OpenRegister<TVlgFile>(VillageTable);
    ASSERT_TRUE(villages);
    // Municipality 12 stores district 7, whose name is Kladno.
    EXPECT_EQ(Shown(villages, 12, QStringLiteral("TownshipNumber")).toString(), QStringLiteral("Kladno"));
    // The municipality's own area, not the larger one of its extended powers.
    EXPECT_EQ(Shown(villages, 11, QStringLiteral("Area")).toString(), QStringLiteral("0,91"));
}

TEST_F(AdminTables, WithoutLayersTheNumberStaysAndTheAreaIsZero)
{
    // LogIn is left out on purpose: the tables are there but no layer can answer, so the stored
    // region number 2 comes back in place of a name.
    WriteTownshipWorld();
    const auto townships = OpenRegister<TTwsFile>(TownshipTable);
    ASSERT_TRUE(townships);
    EXPECT_EQ(Shown(townships, 7, QStringLiteral("RegionNumber")).toInt(), 2);
    EXPECT_EQ(Shown(townships, 7, QStringLiteral("Area")).toInt(), 0);
}

TEST(AdminAreaText, KilometresWithTheDecimalComma)
{
    // The ring is closed by repeating its first point. Its 12 345 678 m² are 12,345678 km²,
    // rounded to two decimals as 12,35.
    auto area = NewMapObject<tObjArea>();
    // 12 345 678 m²: 1 000 m × 12 345.678 m.
    area->SetElements({{{0, 0}, {1000, 0}, {1000, 12345.678}, {0, 12345.678}, {0, 0}}});
    EXPECT_EQ(AdminAreaText(area), QStringLiteral("12,35"));
    // Without an area the text is a bare "0", not "0,00".
    EXPECT_EQ(AdminAreaText(nullptr), QStringLiteral("0"));
}

// ---- missing services ------------------------------------------------------------------------

TEST(AdminTablesWithoutServices, LogTheCallerAndAnswerNull)
{
    karbo::test::LogCapture log;
    // No fixture here: the global interface itself is taken away, so the calls up to its
    // re-creation meet the first of the two missing services.
    Map.reset();
    TIdaError error;
    EXPECT_FALSE(TTwsFile::Open(QStringLiteral("applic"), SysDb, TownshipTable, true, error));
    // Open and OpenTemp report through the error as well as by a null result; Attach has no error
    // argument and leaves just the null and the log.
    EXPECT_EQ(error.Number, idaNotImplemented);
    EXPECT_FALSE(TVlgFile::OpenTemp(SysDb, VillageTable, error));
    EXPECT_EQ(error.Number, idaNotImplemented);
    EXPECT_FALSE(TVlgFile::Attach(SysDb, VillageTable));
    // Now the interface exists but has no database manager, which is the second case.
    Map = TMapInterface::Create();
    EXPECT_FALSE(TVlgFile::Attach(SysDb, VillageTable));
    // The pointer is global, so it is emptied again and the bare interface does not reach later
    // tests.
    Map.reset();
    const QString all = log.Lines(mtErr).join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("TTwsFile.Open: není naalokováno globální rozhraní Map!"))) << all.toStdString();
    // Only the Attach made after the interface was re-created can cause this line, so Attach logs
    // under the name of Open.
    EXPECT_TRUE(all.contains(QStringLiteral("TVlgFile.Open: není naalokováno rozhraní Map.Ida!"))) << all.toStdString();
}

} // namespace admintablestest
