// The table of address points on a real store: its definitions against the
// description, its records, its searches (the Czech collation of the store
// included), its typed-address search, its bulk renames, its value hook and
// the label texts of the number part.
#include "kernel/base/CoordText.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/address/AdrFile.h"
#include "kernel/layers/streets/TableDefinitionRows.h"
#include "platform/engine/SqlLiterals.h"
#include "support/LogCapture.h"
#include "support/StreetNetWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace adrfiletest {
namespace {

using karbo::test::TStreetNetWorld;
using namespace table_definition_rows;

// The literals hold Czech letters in UTF-8, which the conversion has to name explicitly.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The coordinates are whole thousandths of a metre, and each ID shifts them by one metre, so no
// two addresses share a point: ID 2 gives 742811627 and 1043014908. A Letter of 0 becomes a null
// QChar, which stands for no letter.
TAddressRec Adr(int32_t ID, int32_t Cad, const char* CadName, uint16_t DN, const char* Specs, int32_t Street,
                const char* StreetName, uint16_t ON, char16_t Letter = 0, uint8_t Kind = dnkDescriptive)
{
    TAddressRec r;
    r.ID = ID;
    r.Coord = TMapCoordI(uint32_t(742809627 + ID * 1000), uint32_t(1043012908 + ID * 1000));
    r.CadNumber = Cad;
    r.CadName = u(CadName);
    r.StreetNumber = Street;
    r.StreetName = u(StreetName);
    r.Number.DescriptiveNumber = DN;
    r.Number.DNSpecs = u(Specs);
    r.Number.DNKind = Kind;
    r.Number.OrientationNumber = ON;
    r.Number.ONSequence = Letter ? QChar(Letter) : QChar();
    return r;
}

// The addresses of the store: two cadastres, streets whose names sort by the
// Czech collation ("Lidicha" after "Lidická"), a name with an apostrophe.
const TAddressRec Addresses[] = {
    Adr(1, 100, "Dolní Město", 12, "", 7, "Lidická", 12),
    Adr(2, 100, "Dolní Město", 1234, "", 7, "Lidická", 5, u'a'),
    Adr(3, 100, "Dolní Město", 1234, "", 7, "Lidická", 5, u'b'),
    Adr(4, 100, "Dolní Město", 12, "a", 8, "Lidichova", 12),
    Adr(5, 100, "Dolní Město", 40, "ž", 9, "Nová", 3),
    Adr(6, 100, "Dolní Město", 40, "ch", 10, "Novákova", 5),
    Adr(7, 100, "Dolní Město", 40, "h", 11, "NOVÝ SVĚT", 5, u'c'),
    Adr(8, 200, "Horní Ves", 12, "", 12, "U Lípy", 0),
    Adr(9, 200, "Horní Ves", 7, "", 13, "O'Brienova", 5),
    Adr(10, 100, "Dolní Město", 3, "", 0, "", 0, 0, dnkRegistration),
};

// Keeps the order of the records, so a comparison of the lists checks the sorting as well as the
// hits.
QList<int32_t> Ids(const TAddressRecArray& Recs)
{
    QList<int32_t> ids;
    for (const TAddressRec& r : Recs)
        ids << r.ID;
    return ids;
}

// Each test gets its own started world and an open table without records. Tests that need the
// addresses call WriteAll themselves.
class AdrStore : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Net.Start());
        File = Open(true);
        ASSERT_TRUE(File);
    }
    // A failure is reported with the text of the error, and null is returned. The caller has to
    // check the pointer before using it.
    IADRFilePtr Open(bool CanCreate)
    {
        TIdaError error;
        IADRFilePtr file = TAdrFile::Open(Net.World.Session, TStreetNetWorld::Db, AddressTableName, CanCreate, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
    void WriteAll()
    {
        // The records go in by ascending ID, so the element for an ID is Addresses[ID - 1].
        // Several tests index the array that way.
        for (const TAddressRec& r : Addresses)
            ASSERT_TRUE(File->RecordWrite(r)) << r.ID << File->GetLastErrorStr().toStdString();
    }
    // How many records have StreetName Name.
    int CountName(const QString& Name)
    {
        // Reads the records back by ID instead of searching by street, so the count does not lean
        // on the index or the query under test. The comparison is exact, including case, and a
        // record that cannot be read is not counted.
        int n = 0;
        for (const TAddressRec& r : Addresses) {
            TAddressRec read;
            if (File->RecordRead(r.ID, read) && read.StreetName == Name)
                ++n;
        }
        return n;
    }

    // Members are destroyed in reverse order, so File lets go of the table before the world that
    // holds its store goes away.
    TStreetNetWorld Net;
    IADRFilePtr File;
};

// ---------------------------------------------------------------- definitions

TEST(AdrDefinition, FieldsIndicesAndColumnsAreThoseOfTheDescription)
{
    const QList<QStringList> fields = Rows(QStringLiteral(":/adrtables/AdrFields.csv"));
    // The sizes are asserted before the loop, because the loop indexes both lists by the same
    // number. The expected rows come from resource files, so a change of a definition has to be
    // made in both places.
    ASSERT_EQ(fields.size(), 15);
    ASSERT_EQ(AdrFields().size(), 15);
    for (qsizetype i = 0; i < fields.size(); ++i)
        EXPECT_EQ(FieldRow(AdrFields()[i]), fields[i]) << "field " << i + 1;
    const QList<QStringList> indices = Rows(QStringLiteral(":/adrtables/AdrIndices.csv"));
    ASSERT_EQ(indices.size(), 5);
    ASSERT_EQ(AdrIndices().size(), 5);
    for (qsizetype i = 0; i < indices.size(); ++i) {
        EXPECT_EQ(IndexRow(AdrIndices()[i]), indices[i]);
        // The description has no column for these two, so they are checked here: every index
        // ignores case and ascends. Searches such as "Ž" finding "ž" go with that.
        EXPECT_FALSE(AdrIndices()[i].CaseSensitive);
        EXPECT_FALSE(AdrIndices()[i].Descending);
    }
    const QList<QStringList> columns = Rows(QStringLiteral(":/adrtables/AdrColumns.csv"));
    ASSERT_EQ(columns.size(), 15);
    ASSERT_EQ(AdrWizards().size(), 15);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Column i belongs to field i. The names are compared first, so a shifted column shows up
        // as such.
        EXPECT_EQ(AdrWizards()[i].Name, AdrFields()[i].Name);
        EXPECT_EQ(ColumnRow(AdrWizards()[i]), columns[i]);
    }
}

TEST(AdrDefinition, TableInformation)
{
    // The information is static and needs no open table or store, which is why this test does
    // without the fixture's world.
    const TidaTableInfo info = TAdrFile::TableInfo();
    EXPECT_EQ(info.FileType, ftAdr);
    EXPECT_EQ(info.Version.Major, 3);
    EXPECT_EQ(info.Version.Minor, 3);
    EXPECT_EQ(info.RecordSize, 43);
}

TEST_F(AdrStore, WithoutTheDatabaseManagerNothingOpensAndTheLogSaysWhy)
{
    // The fixture has already opened its table; only the calls below run without the manager.
    Map->SetIda(nullptr);
    karbo::test::LogCapture log;
    // The error starts as idaNone, so the number checked below must come from Open.
    TIdaError e(idaNone);
    EXPECT_FALSE(TAdrFile::Open(Net.World.Session, TStreetNetWorld::Db, AddressTableName, false, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    EXPECT_FALSE(TAdrFile::Attach(TStreetNetWorld::Db, AddressTableName));
    const QString line = u("TAdrFile.Open: není naalokováno rozhraní Map.Ida!");
    // Open and Attach each write one line, and both use the same text, which names Open.
    EXPECT_EQ(log.Lines(), (QStringList{line, line}));
}

TEST_F(AdrStore, AMissingTableDoesNotOpenWithoutCreation)
{
    TIdaError e(idaNone);
    // The database exists and has the address table; only the table name is unknown. With
    // CanCreate false the result is null and the reason is in the error.
    EXPECT_FALSE(TAdrFile::Open(Net.World.Session, TStreetNetWorld::Db, u("Jiné"), false, e));
    EXPECT_NE(e.Number, idaNone);
}

// ---------------------------------------------------------------- records

TEST_F(AdrStore, RecordsAreWrittenOverwrittenReadDeletedAndCleared)
{
    WriteAll();
    TAddressRec read;
    ASSERT_TRUE(File->RecordRead(2, read));
    EXPECT_EQ(read, Addresses[1]);
    TAddressRec changed = Addresses[1];
    // The changed values cover a longer text, a number and a letter outside ASCII. 0.25 is exact
    // in binary, so the record can be compared with == after the round trip.
    changed.StreetName = u("Lidická třída");
    changed.Rotation = 0.25f;
    changed.Number.ONSequence = QChar(u'ž');
    ASSERT_TRUE(File->RecordWrite(changed));
    ASSERT_TRUE(File->RecordRead(2, read));
    EXPECT_EQ(read, changed);
    // Writing a record with an existing ID replaces it, so the count stays at 10.
    EXPECT_EQ(File->RecordCount(), int(std::size(Addresses)));
    EXPECT_TRUE(File->RecordDelete(2));
    // Deleting a record that is no longer there reports false instead of passing silently.
    EXPECT_FALSE(File->RecordDelete(2));
    EXPECT_FALSE(File->RecordRead(2, read));
    // A failed read resets the record: it still held the changed address from the read before, and
    // that must not be taken for a result.
    EXPECT_EQ(read, TAddressRec());
    EXPECT_TRUE(File->Clear());
    EXPECT_EQ(File->RecordCount(), 0);
}

// ---------------------------------------------------------------- searches

struct TSearchCase
{
    // Found is kept apart from Ids because the searches differ on an empty result: FindByCad and
    // FindByStreet return false when nothing matches, while Find returns true as soon as the query
    // has run.
    const char* Name;
    std::function<bool(IADRFile&, TAddressRecArray&)> Run;
    bool Found;
    QList<int32_t> Ids;
};

// PrintToStringParamName makes the test name from this output, so Name has to be unique in its
// suite and hold only letters, digits and underscores.
void PrintTo(const TSearchCase& C, std::ostream* os)
{
    *os << C.Name;
}

class AdrSearch : public AdrStore, public testing::WithParamInterface<TSearchCase>
{
};

TEST_P(AdrSearch, FindsTheAddressesInOrder)
{
    WriteAll();
    TAddressRecArray result;
    result << Addresses[0]; // emptied first
    // The array goes in with one address in it. A search that only appended would leave ID 1 at
    // the front and fail the comparison of the IDs.
    EXPECT_EQ(GetParam().Run(*File, result), GetParam().Found);
    EXPECT_EQ(Ids(result), GetParam().Ids);
}

// A number of 0 or an empty text leaves that part out of the search. Cadastre 100 sorts by
// descriptive number, then specification: 3 (ID 10), 12 (1), 12a (4), 40h (7), 40ch (6), 40ž (5),
// then 1234 twice (2, 3). Street 7 sorts by orientation number and letter: 5a (2), 5b (3), 12 (1).
// Find takes its texts as prefixes in any case, so "Nov" meets "Nová", "Novákova" and "NOVÝ SVĚT".
INSTANTIATE_TEST_SUITE_P(
    Searches, AdrSearch,
    testing::Values(
        // The cadastre in the order of number, specification ("h" < "ch" <
        // "ž" in Czech) and kind.
        TSearchCase{"CadastreWhole", [](IADRFile& F, TAddressRecArray& R) { return F.FindByCad(100, 0, {}, R); },
                    true, {10, 1, 4, 7, 6, 5, 2, 3}},
        TSearchCase{"CadastreNumber", [](IADRFile& F, TAddressRecArray& R) { return F.FindByCad(100, 12, {}, R); },
                    true, {1, 4}},
        TSearchCase{"CadastreSpecA", [](IADRFile& F, TAddressRecArray& R) { return F.FindByCad(100, 12, u("a"), R); },
                    true, {4}},
        TSearchCase{"CadastreSpecCaseAside",
                    [](IADRFile& F, TAddressRecArray& R) { return F.FindByCad(100, 40, u("Ž"), R); }, true, {5}},
        TSearchCase{"CadastreSpecCh", [](IADRFile& F, TAddressRecArray& R) { return F.FindByCad(100, 40, u("ch"), R); },
                    true, {6}},
        TSearchCase{"CadastreSpecWithoutNumber",
                    [](IADRFile& F, TAddressRecArray& R) { return F.FindByCad(100, 0, u("ž"), R); }, true, {5}},
        TSearchCase{"CadastreNone", [](IADRFile& F, TAddressRecArray& R) { return F.FindByCad(300, 0, {}, R); }, false,
                    {}},
        TSearchCase{"StreetWhole", [](IADRFile& F, TAddressRecArray& R) { return F.FindByStreet(7, 0, {}, R); }, true,
                    {2, 3, 1}},
        TSearchCase{"StreetNumber", [](IADRFile& F, TAddressRecArray& R) { return F.FindByStreet(7, 5, {}, R); }, true,
                    {2, 3}},
        TSearchCase{"StreetLetter",
                    [](IADRFile& F, TAddressRecArray& R) { return F.FindByStreet(7, 5, QChar(u'B'), R); }, true, {3}},
        TSearchCase{"StreetNone", [](IADRFile& F, TAddressRecArray& R) { return F.FindByStreet(7, 6, {}, R); }, false,
                    {}},
        TSearchCase{"FindPrefixAnyCase",
                    [](IADRFile& F, TAddressRecArray& R) { return F.Find({}, 0, {}, u("Nov"), 0, {}, R); }, true,
                    {5, 6, 7}},
        TSearchCase{"FindCadastreAndNumber",
                    [](IADRFile& F, TAddressRecArray& R) { return F.Find(u("dolní"), 1234, {}, {}, 5, u("b"), R); },
                    true, {3}},
        TSearchCase{"FindApostrophe",
                    [](IADRFile& F, TAddressRecArray& R) { return F.Find({}, 0, {}, u("O'Brien"), 0, {}, R); }, true,
                    {9}},
        TSearchCase{"FindNothingRuns",
                    [](IADRFile& F, TAddressRecArray& R) { return F.Find(u("Praha"), 0, {}, {}, 0, {}, R); }, true,
                    {}}),
    testing::PrintToStringParamName());

TEST_F(AdrStore, FindKeepsAQuoteInANameFromEndingTheText)
{
    WriteAll();
    TAddressRecArray result;
    // An apostrophe that would end the literal and add a condition.
    EXPECT_TRUE(File->Find({}, 0, {}, u("x' or '1'='1"), 0, {}, result));
    // Had the apostrophe ended the literal, the added condition would hold for all ten addresses.
    // An empty result from a query that ran shows the whole text was taken as a name.
    EXPECT_TRUE(result.isEmpty());
    // An apostrophe is doubled inside the literal, and arguments that are 0 or empty add no
    // condition.
    EXPECT_EQ(TAdrFile::FindCondition({}, 0, {}, u("O'Brien"), 0, {}),
              u("(StreetName like 'O''Brien%' ignore case)"));
    // Each argument given adds one condition in parentheses, joined by "and". Texts are matched by
    // prefix regardless of case, the numbers and the letter by equality.
    EXPECT_EQ(TAdrFile::FindCondition(u("Dolní"), 12, u("a"), u("Lid"), 5, u("b")),
              u("(CadName like 'Dolní%' ignore case)and(DescriptiveNumber=12)and(DNSpecs like 'a%' ignore "
                "case)and(StreetName like 'Lid%' ignore case)and(OrientationNumber=5)and(ONSequence='b')"));
}

// ---------------------------------------------------------------- typed addresses

struct TTextCase
{
    // MaxCount limits how many records reach the callback.
    const char* Name;
    const char* Text;
    int MaxCount;
    QList<int32_t> Ids; // in street-name order
};

void PrintTo(const TTextCase& C, std::ostream* os)
{
    *os << C.Name;
}

class AdrFindText : public AdrStore, public testing::WithParamInterface<TTextCase>
{
};

TEST_P(AdrFindText, FindsTheTypedAddress)
{
    WriteAll();
    QList<int32_t> ids;
    // The hits arrive one at a time through the callback. The return value tells only whether the
    // search ran, so lrOK is expected for the cases without a hit too.
    EXPECT_EQ(File->FindText(u(GetParam().Text), GetParam().MaxCount, [&](const TAddressRec& R) { ids << R.ID; }),
              lrOK);
    EXPECT_EQ(ids, GetParam().Ids);
}

// A number alone, or a number with a letter, is too little to search by and finds nothing. With a
// street, a single number may be either of the two: "Lidic 12" finds address 1, whose numbers are
// both 12, and address 4, with 12a and 12. Two numbers with a slash are enough without a street:
// "1234/5" finds 2 and 3, and a MaxCount of 1 stops after 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, AdrFindText,
    testing::Values(TTextCase{"NumberAlone", "12", 10, {}}, TTextCase{"NumberAndLetterAlone", "5a", 10, {}},
                    TTextCase{"StreetAndNumber", "Lidická 12", 10, {1}},
                    // "Lidic" as a prefix meets "Lidichova" too, though "ch"
                    // sorts after "h".
                    TTextCase{"PrefixUnderCzechCollation", "Lidic 12", 10, {1, 4}},
                    TTextCase{"BothNumbersAndLetter", "Lidická 1234/5a", 10, {2}},
                    TTextCase{"BothNumbersWithoutStreet", "1234/5", 10, {2, 3}},
                    TTextCase{"LetterOnly", "Lidická 5b", 10, {3}},
                    TTextCase{"MaxCount", "1234/5", 1, {2}},
                    TTextCase{"NoNumber", "Lidická x", 10, {}}),
    testing::PrintToStringParamName());

TEST_F(AdrStore, TheTypedAddressFilterIsTheDescriptions)
{
    // An empty filter means there is nothing to search by. It must not be read as a filter that
    // lets every record through: the search for "12" gives no address.
    EXPECT_EQ(TAdrFile::FindTextFilter(u("12")), QString());
    // The slash settles which number is which, so both are compared with "and".
    EXPECT_EQ(TAdrFile::FindTextFilter(u("1234/5")), u("(DescriptiveNumber=1234)and(OrientationNumber=5)"));
    EXPECT_EQ(TAdrFile::FindTextFilter(u("Lidická 1234/5a")),
              u("(StreetName like 'Lidická%' ignore case)and(DescriptiveNumber=1234)and(OrientationNumber=5)and("
                "ONSequence='a')"));
    // The street is everything before the number, spaces included. A single number without a slash
    // is compared with both number fields, and the inner parentheses keep the "or" from reaching
    // past the street condition.
    EXPECT_EQ(TAdrFile::FindTextFilter(u("U Lípy 12")),
              u("(StreetName like 'U Lípy%' ignore case)and((DescriptiveNumber=12)or(OrientationNumber=12))"));
}

TEST_F(AdrStore, TheTypedAddressSearchLeavesTheTableAsItWas)
{
    WriteAll();
    int n = 0;
    // The search goes through the same File object that is used below, so any filter or order it
    // set would still be in force there.
    ASSERT_EQ(File->FindText(u("Lidická 12"), 10, [&](const TAddressRec&) { ++n; }), lrOK);
    EXPECT_EQ(n, 1);
    // No filter or index left behind: every record is counted and found.
    EXPECT_EQ(File->RecordCount(), int(std::size(Addresses)));
    TAddressRecArray all;
    EXPECT_TRUE(File->FindByCad(200, 0, {}, all));
    // The order is that of the cadastre index again, by descriptive number: 7 (ID 9) before 12 (ID
    // 8).
    EXPECT_EQ(Ids(all), (QList<int32_t>{9, 8}));
}

TEST_F(AdrStore, WithoutTheTableEveryOperationFails)
{
    // Attach gives an object even for a table that does not exist; the failure shows only when an
    // operation is tried. Open reports it at once.
    const IADRFilePtr missing = TAdrFile::Attach(TStreetNetWorld::Db, u("Nic"));
    ASSERT_TRUE(missing);
    TAddressRec rec;
    TAddressRecArray result;
    EXPECT_FALSE(missing->RecordRead(1, rec));
    EXPECT_FALSE(missing->RecordWrite(Addresses[0]));
    EXPECT_FALSE(missing->FindByCad(100, 0, {}, result));
    EXPECT_FALSE(missing->Find({}, 0, {}, u("Nov"), 0, {}, result));
    // The text has a street and a number, so the filter is not empty and the search really has to
    // reach the table. The empty callback is never called, as there is no record to pass.
    EXPECT_EQ(missing->FindText(u("Lidická 12"), 10, {}), lrError);
    EXPECT_FALSE(missing->UpdateStreetName(7, u("Nová")));
}

// ---------------------------------------------------------------- renames

TEST_F(AdrStore, ARenameUpdatesEveryAddressOfItsStreetOrCadastre)
{
    WriteAll();
    // Street 7 has the addresses 1, 2 and 3. "Lidichova" is street 8 and shares only the start of
    // the name, so it must stay as it is.
    ASSERT_TRUE(File->UpdateStreetName(7, u("Lidická třída")));
    EXPECT_EQ(CountName(u("Lidická třída")), 3);
    EXPECT_EQ(CountName(u("Lidichova")), 1);
    // The new name holds an apostrophe, which has to arrive in the records unchanged and
    // undoubled.
    ASSERT_TRUE(File->UpdateCadasterName(200, u("Horní O'Ves")));
    TAddressRec read;
    ASSERT_TRUE(File->RecordRead(8, read));
    EXPECT_EQ(read.CadName, u("Horní O'Ves"));
    ASSERT_TRUE(File->RecordRead(9, read));
    EXPECT_EQ(read.CadName, u("Horní O'Ves"));
    // An address of the other cadastre keeps its name.
    ASSERT_TRUE(File->RecordRead(1, read));
    EXPECT_EQ(read.CadName, u("Dolní Město"));
}

// A rename of street 7 ("Lidická": addresses 2, 3 and 1 in the street
// index's order) over a table where some of its addresses carry the new name
// already: every address of the street ends with it, the others keep theirs.
struct TRenameCase
{
    // RenamedBefore lists IDs of addresses of street 7. They are prepared before the rename, the
    // others still carry "Lidická".
    const char* Name;
    QList<int32_t> RenamedBefore;
    const char* NewName;
    // What the addresses of RenamedBefore carry before: the new name unless
    // given; no name at all (NULL, as another program may leave it) when Null.
    const char* Before = nullptr;
    // When set, the names written first are replaced by NULL for the same IDs.
    bool Null = false;
};

void PrintTo(const TRenameCase& c, std::ostream* os)
{
    *os << c.Name;
}

class AdrRename : public AdrStore, public testing::WithParamInterface<TRenameCase>
{
};

// The rename must look at every address of the street: finding the new name on one of them says
// nothing about the rest.
TEST_P(AdrRename, EveryAddressOfTheStreetEndsWithTheNewName)
{
    const TRenameCase& c = GetParam();
    WriteAll();
    for (const int32_t id : c.RenamedBefore) {
        TAddressRec rec = Addresses[id - 1];
        // Only the name changes. The record keeps street number 7, by which UpdateStreetName finds
        // it.
        rec.StreetName = u(c.Before ? c.Before : c.NewName);
        ASSERT_TRUE(File->RecordWrite(rec));
    }
    if (c.Null) {
        QStringList ids;
        for (const int32_t id : c.RenamedBefore)
            ids << QString::number(id);
        // The NULL is set by a statement run directly on the store and not through the table
        // object. Both arguments go into one arg call, so a percent sign in the first could not be
        // taken for the second placeholder.
        const QString sql = u("UPDATE %1 SET StreetName = NULL WHERE ID IN (%2)")
                                .arg(SqlQuotedIdent(AddressTableName), ids.join(u(",")));
        Net.World.Ida->ExecQuery(Net.World.Session, TStreetNetWorld::Db, QString(), sql, 10000);
        // The name is gone: the statement ran.
        TAddressRec read;
        // A NULL name reads back as an empty string, so one address is enough to see that the
        // statement took effect.
        ASSERT_TRUE(File->RecordRead(c.RenamedBefore.first(), read));
        ASSERT_TRUE(read.StreetName.isEmpty());
    }
    ASSERT_TRUE(File->UpdateStreetName(7, u(c.NewName)));
    // All three addresses of the street end with the new name whatever they carried before. The
    // last two counts guard the neighbouring streets.
    EXPECT_EQ(CountName(u(c.NewName)), 3);
    EXPECT_EQ(CountName(u("Lidická")), 0);
    EXPECT_EQ(CountName(u("Lidichova")), 1);
    EXPECT_EQ(CountName(u("Nová")), 1);
}

// The street index gives 2, 3, 1, so first_before has the new name on the first record met and
// last_before on the last. A check that stopped at the first record would leave 3 and 1 unchanged
// in first_before. percent_signs has "%1" and "%5" in the name, which must be stored as plain text
// and not filled in as placeholders. The cases without a name make sure that NULL counts as
// different from the new name.
INSTANTIATE_TEST_SUITE_P(Cases, AdrRename,
                         testing::Values(TRenameCase{"none_before", {}, "Lidická třída"},
                                         TRenameCase{"first_before", {2}, "Lidická třída"},
                                         TRenameCase{"all_but_last_before", {2, 3}, "Lidická třída"},
                                         TRenameCase{"last_before", {1}, "Lidická třída"},
                                         TRenameCase{"percent_signs", {}, "Sleva %1 a %5"},
                                         TRenameCase{"first_without_name", {2}, "Lidická třída", nullptr, true},
                                         TRenameCase{"all_without_name", {2, 3, 1}, "Lidická třída", nullptr, true}),
                         [](const testing::TestParamInfo<TRenameCase>& i) { return std::string(i.param.Name); });

TEST_F(AdrStore, TheSameNameWritesNothing)
{
    WriteAll();
    // The table is closed before the file times are read, so that the writes of WriteAll are not
    // counted as writes of the rename.
    File->Close();
    const QString store = Net.World.DatabaseDir(TStreetNetWorld::Db) + u("/") + EngineStoreFileName;
    Net.World.Asc->Folder = Net.World.DatabaseDir(TStreetNetWorld::Db);
    ASSERT_TRUE(Net.World.Asc->AgeStore());
    // Whether something was written is judged by the modification time of the store's "-wal" file,
    // or of the store itself when there is none. The same choice is made again after the renames.
    const QDateTime before = QFileInfo(store + u("-wal")).exists() ? QFileInfo(store + u("-wal")).lastModified()
                                                                   : QFileInfo(store).lastModified();
    ASSERT_TRUE(File->UpdateStreetName(7, u("Lidická")));
    ASSERT_TRUE(File->UpdateCadasterName(100, u("Dolní Město")));
    // Closing first lets anything the renames may have written reach the files before the second
    // time is taken.
    File->Close();
    const QDateTime after = QFileInfo(store + u("-wal")).exists() ? QFileInfo(store + u("-wal")).lastModified()
                                                                  : QFileInfo(store).lastModified();
    EXPECT_EQ(after, before);
    // A changed name does write.
    ASSERT_TRUE(File->UpdateStreetName(7, u("Lidická 2")));
    File->Close();
    EXPECT_EQ(CountName(u("Lidická 2")), 3);
}

// ---------------------------------------------------------------- texts

struct TNumberCase
{
    // Number and Format are the input, and Text is the whole label expected.
    const char* Name;
    TAdrNumberRec Number;
    TAdrDisplayFormat Format;
    const char* Text;
};

void PrintTo(const TNumberCase& C, std::ostream* os)
{
    *os << C.Name;
}

class AdrNumberText : public testing::TestWithParam<TNumberCase>
{
};

TEST_P(AdrNumberText, IsTheLabelOfItsFormat)
{
    EXPECT_EQ(AdrNumberToStr(GetParam().Number, GetParam().Format), u(GetParam().Text));
}

// The kind of the descriptive number keeps its default, as the label cases do not vary it. A
// Letter of 0 stands for none.
TAdrNumberRec Num(uint16_t DN, const char* Specs, uint16_t ON, char16_t Letter)
{
    TAdrNumberRec n;
    n.DescriptiveNumber = DN;
    n.DNSpecs = u(Specs);
    n.OrientationNumber = ON;
    n.ONSequence = Letter ? QChar(Letter) : QChar();
    return n;
}

// With both numbers, 1234 and 5b give "1234/5b". When the descriptive number is 0, the format for
// both drops it together with the slash and leaves "5b" or "7". The formats for a single number do
// not fall back on the other one: a missing number is written as "0".
INSTANTIATE_TEST_SUITE_P(Numbers, AdrNumberText,
                         testing::Values(TNumberCase{"DescriptiveWithSpec", Num(12, "a", 0, 0), adfDN, "12a"},
                                         TNumberCase{"Both", Num(1234, "", 5, u'b'), adfBoth, "1234/5b"},
                                         TNumberCase{"OrientationOnly", Num(0, "", 5, u'b'), adfBoth, "5b"},
                                         TNumberCase{"OrientationFormat", Num(1234, "", 5, u'b'), adfON, "5b"},
                                         TNumberCase{"NoDescriptiveBoth", Num(0, "", 7, 0), adfBoth, "7"},
                                         TNumberCase{"NoDescriptiveDN", Num(0, "", 7, 0), adfDN, "0"},
                                         TNumberCase{"NoOrientationON", Num(12, "", 0, 0), adfON, "0"}),
                         testing::PrintToStringParamName());

TEST_F(AdrStore, TheValueHookGivesKindsMetresAnglesAndWgs84)
{
    TAddressRec r = Adr(1, 100, "Dolní Město", 12, "", 7, "Lidická", 12, 0, dnkTemporary);
    // Praha, as the office's key converts it (50.087465 N, 14.421254 E).
    r.Coord = TMapCoordI(742809627, 1043012908);
    // The rotation is stored in radians as a float: 12.5 degrees become about 0.21817. The hook
    // has to convert it back and round, or the inexact float would show in the text.
    r.Rotation = float(12.5 * std::numbers::pi / 180.0);
    ASSERT_TRUE(File->RecordWrite(r));
    const IidaDataSourcePtr data = File->GetDataSource();
    ASSERT_TRUE(data);
    // The table holds this one record, so First lands on it. The data source has to stand on a
    // record before RecordRead can fill the buffer.
    ASSERT_TRUE(data->First());
    TidaRecordBuffer record(data);
    ASSERT_TRUE(data->RecordRead(record.Data(), false));
    // The hook turns the stored kind into its Czech name, here dnkTemporary into "dočasné".
    EXPECT_EQ(data->GetValue(record.Data(), u("DNKind")).toString(), u("dočasné"));
    // The stored thousandths come out in metres: 742809627 gives 742809.627. Y is the first
    // coordinate of the record and X the second.
    EXPECT_DOUBLE_EQ(data->GetValue(record.Data(), u("Y")).toDouble(), 742809.627);
    EXPECT_DOUBLE_EQ(data->GetValue(record.Data(), u("X")).toDouble(), 1043012.908);
    EXPECT_EQ(data->GetValue(record.Data(), u("Rotation")).toString(), u("12,5 °"));
    const QString latitude = data->GetValue(record.Data(), u("Latitude")).toString();
    const QString longitude = data->GetValue(record.Data(), u("Longitude")).toString();
    EXPECT_TRUE(latitude.startsWith(u("50°")) && latitude.endsWith(u("''"))) << latitude.toStdString();
    // The angles come as text in degrees, minutes and seconds, so they are parsed back and
    // compared as numbers. The tolerances leave room for the rounding of the text and of the
    // conversion: 1.5e-5 degrees of latitude are about 1.7 m, and 2e-5 degrees of longitude about
    // 1.4 m at this latitude.
    EXPECT_NEAR(StrToDegrees(latitude), 50.087465, 1.5e-5);
    EXPECT_NEAR(StrToDegrees(longitude), 14.421254, 2e-5);
}

} // namespace
} // namespace adrfiletest
