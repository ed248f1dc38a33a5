/*
 * Drives the dBase driver through its session, database and table interfaces and checks it by
 * return values, the last error, and the names and bytes of the files it leaves in a temporary
 * folder. DbfDriver adds an open table of towns to the base fixture, and tests that need that file
 * closed reset the handle first. Calls given a null record work on the table itself: SetValue
 * stages a field, RecordAdd or RecordModify writes what is staged, and RecordRead followed by
 * GetValue reads the record under the cursor. The parameterized suites take rows of a small case
 * struct, whose name becomes the test's suffix and whose other members give input and expected
 * outcome.
 */
#include "DbfFixture.h"
#include "kernel/ida/IdaRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <functional>

namespace dbfdrivertest {

namespace {

// The order matters: AddTown, TownsInOrder and many expectations address these fields as 0, 1 and
// 2. The names matter too, since the Locate cases and the filter expressions spell them out.
TidaFields townFields()
{
    return MakeIdaFields({
        TidaField::Make("Town", "", idaUniString, 30, fmData, "Obec"),
        TidaField::Make("Street", "", idaUniString, 30, fmData, "Ulice"),
        TidaField::Make("Num", "", idaInt32, 0, fmData, "Číslo"),
    });
}

// Names a parameterized test after its case. GoogleTest accepts letters, digits and underscores
// here and wants each name unique within its suite, so a case name can hold no space or dash.
template <class C>
std::string caseName(const testing::TestParamInfo<C>& i)
{
    return i.param.name;
}

// Base for the tests that work on an open table. Its parameterized children inherit the table too,
// while suites that must not have a towns file in the folder derive from DbfFixture directly.
class DbfDriver : public DbfFixture
{
protected:
    void SetUp() override
    {
        DbfFixture::SetUp();
        Towns = Open(QStringLiteral("towns"), townFields());
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a null Towns.
        ASSERT_TRUE(Towns);
    }
    void TearDown() override
    {
        // The table is let go before the base takes the database down. Resetting a pointer that is
        // already null does nothing, so a test may have released Towns itself.
        Towns.reset();
        DbfFixture::TearDown();
    }
    // Stages all three fields and writes them as a new record. No value may be pending for these
    // fields beforehand, because staging a field twice throws. An empty street is still a staged
    // value.
    bool AddTown(const QString& town, const QString& street, int num)
    {
        Towns->SetValue(nullptr, 0, town);
        Towns->SetValue(nullptr, 1, street);
        Towns->SetValue(nullptr, 2, num);
        return Towns->RecordAdd(nullptr);
    }
    // The towns of every record from the first, in file order.
    QStringList TownsInOrder()
    {
        // First fails when there is nothing to stand on, which gives an empty list. Under a filter
        // the list holds the records that pass it. The cursor is left past the end, so a caller
        // must position it again before reading.
        QStringList out;
        if (!Towns->First())
            return out;
        // The result of Next is not needed: once it has run past the last record, the following
        // RecordRead fails and ends the loop. With two records the third read is the one that
        // fails.
        while (Towns->RecordRead(nullptr, false)) {
            out << Towns->GetValue(nullptr, 0).toString();
            Towns->Next();
        }
        return out;
    }
    // Shared by the helpers and the test bodies. While it is set the file is open, so tests reset
    // it before they overwrite, empty or exclusively open the table, or read its bytes from disk.
    IidaTablePtr Towns;
};

// ---- sessions and databases ---------------------------------------------------

TEST_F(DbfDriver, AFolderThatWasNeverRegisteredOpensAndRegisters)
{
    // A second folder, unknown to the session, whose path itself serves as the database name.
    karbo::test::TempDir other;
    IidaSessionPtr s = Session();
    ASSERT_FALSE(s->DatabaseExists(other.path()));
    IidaDatabasePtr db = s->DatabaseOpen(other.path());
    ASSERT_TRUE(db);
    EXPECT_TRUE(s->DatabaseExists(other.path()));
    QStringList info;
    s->DatabaseInfo(other.path(), info);
    EXPECT_EQ(info, QStringList{QStringLiteral("Path=") + other.path()});
    // The cast shows that the object also offers the dBase interface with GetDbPath. The raw
    // pointer is borrowed: db must stay alive while it is used.
    auto* dbf = dynamic_cast<IidaDBFDatabase*>(db.get());
    ASSERT_TRUE(dbf);
    EXPECT_EQ(dbf->GetDbPath(), other.path());

    // A path that does not exist and a bare name that is not registered end in the same error, so
    // a caller cannot tell them apart by its number.
    EXPECT_FALSE(s->DatabaseOpen(other.file(QStringLiteral("missing"))));
    EXPECT_EQ(s->GetLastError().Number, idaDbUnknown);
    EXPECT_FALSE(s->DatabaseOpen(QStringLiteral("NOSUCHNAME")));
    EXPECT_EQ(s->GetLastError().Number, idaDbUnknown);
}

struct CreateCase
{
    const char* name;
    QString db;
    int params; // 0 none, 1 the fixture's folder, 2 empty text, 3 a file, 4 a missing folder
    // idaNone stands for success. This one value drives the expected result of the call, the error
    // number and, for a new name, its presence in the list.
    TidaErrorNumber expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class DbfDatabaseCreate : public DbfFixture, public testing::WithParamInterface<CreateCase>
{
};

TEST_P(DbfDatabaseCreate, RegistersOnlyAnExistingFolderUnderANewName)
{
    const CreateCase& c = GetParam();
    // Written for each case, though one row uses it, so that the folder looks the same in all of
    // them.
    Write(File(QStringLiteral("plain.txt")), "x");
    QVariantList params;
    // Value 0 leaves the list empty, which is not the same as a list holding an empty text: the
    // first is expected to give idaError, the second idaConnInvalidParams.
    switch (c.params) {
    case 1: params << Dir->path(); break;
    case 2: params << QString(); break;
    case 3: params << File(QStringLiteral("plain.txt")); break;
    case 4: params << File(QStringLiteral("nothere")); break;
    default: break;
    }
    IidaSessionPtr s = Session();
    EXPECT_EQ(s->DatabaseCreate(c.db, params), c.expected == idaNone);
    EXPECT_EQ(s->GetLastError().Number, c.expected);
    QStringList list;
    s->DatabaseList(list);
    // Names are listed in upper case. For "DaTa" creation fails, yet "DATA" is in the list because
    // the fixture's own database has that name, hence the second half of the condition. "OTHER" is
    // expected after a successful creation alone.
    EXPECT_EQ(list.contains(c.db.toUpper()), c.expected == idaNone || c.db.toUpper() == QStringLiteral("DATA"));
}

// SameNameOtherCase passes a good folder, so its refusal can come from the name alone. NewName
// passes that same folder, which shows that one folder may be registered under two names.
INSTANTIATE_TEST_SUITE_P(Cases, DbfDatabaseCreate,
                         testing::Values(CreateCase{"NoParameter", QStringLiteral("other"), 0, idaError},
                                         CreateCase{"EmptyPath", QStringLiteral("other"), 2, idaConnInvalidParams},
                                         CreateCase{"PathOfAFile", QStringLiteral("other"), 3, idaConnInvalidParams},
                                         CreateCase{"MissingFolder", QStringLiteral("other"), 4, idaConnInvalidParams},
                                         CreateCase{"SameNameOtherCase", QStringLiteral("DaTa"), 1, idaDbInvalidName},
                                         CreateCase{"NewName", QStringLiteral("other"), 1, idaNone}),
                         caseName<CreateCase>);

TEST_F(DbfDriver, DatabaseInfoListAndDelete)
{
    IidaSessionPtr s = Session();
    // The stale entry proves that DatabaseInfo replaces the caller's list rather than appending to
    // it. For an unknown name the list comes back empty.
    QStringList info{QStringLiteral("stale")};
    s->DatabaseInfo(QStringLiteral("Data"), info);
    EXPECT_EQ(info, QStringList{QStringLiteral("Path=") + Dir->path()});
    s->DatabaseInfo(QStringLiteral("unknown"), info);
    EXPECT_TRUE(info.isEmpty());
    QStringList list;
    s->DatabaseList(list);
    EXPECT_EQ(list, QStringList{QStringLiteral("DATA")});
    EXPECT_TRUE(s->DatabaseDelete(QStringLiteral("dAtA")));
    EXPECT_FALSE(s->DatabaseExists(QStringLiteral("data")));
    // The fixture's tear-down deletes it again: deleting what is gone is no error.
    EXPECT_TRUE(s->DatabaseDelete(QStringLiteral("data")));
}

TEST_F(DbfDriver, TableListHoldsTheDbaseFilesOfTheFolder)
{
    // One byte is no dBase header, so a listed "upper.DBF" shows that TableList goes by the file
    // name, takes the extension in either case and returns it as it is on disk.
    Write(File(QStringLiteral("upper.DBF")), "x");
    Write(File(QStringLiteral("notes.txt")), "x");
    // A folder with a matching name must not be taken for a table.
    ASSERT_TRUE(QDir(Dir->path()).mkdir(QStringLiteral("folder.dbf")));
    QStringList list;
    Db()->TableList(list);
    // Sorted so that the test does not depend on the order in which the folder is read.
    list.sort();
    EXPECT_EQ(list, (QStringList{QStringLiteral("towns.dbf"), QStringLiteral("upper.DBF")}));
    EXPECT_TRUE(Db()->TableExists(QStringLiteral("towns")));
    // The extension given is not held against the table: "towns.xyz" is found because "towns.dbf"
    // exists. "notes" is not found, since there is just a text file of that name.
    EXPECT_TRUE(Db()->TableExists(QStringLiteral("towns.xyz")));
    EXPECT_FALSE(Db()->TableExists(QStringLiteral("notes")));
}

TEST_F(DbfDriver, QueriesRestructuringAndTransactionsAreNotSupported)
{
    IidaDatabasePtr db = Db();
    EXPECT_FALSE(db->ExecQuery(QString(), QStringLiteral("SELECT * FROM towns"), 0));
    EXPECT_EQ(db->GetLastError().Number, idaNotSupported);
    EXPECT_FALSE(db->TransactionStart(false));
    EXPECT_EQ(db->GetLastError().Number, idaNotSupported);
    EXPECT_FALSE(db->TransactionInProgress());
    EXPECT_FALSE(db->TableRestructure(QStringLiteral("towns"), QString(), townFields(), {}, TVersion(), QString()));
    EXPECT_EQ(db->GetLastError().Number, idaNotSupported);
}

// ---- creating tables ----------------------------------------------------------

struct RefusedCase
{
    // Used twice: as the test's suffix and as the type name expected in the error text. It must
    // therefore match the enumerator's spelling exactly.
    const char* name;
    TidaFieldType type;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class DbfRefusedType : public DbfFixture, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(DbfRefusedType, FailsWithTheTypesNameAndLeavesNoFile)
{
    // The first field is one the driver accepts, so the failure has to come from the second.
    const TidaFields fields = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, ""),
        TidaField::Make("Bad", "", GetParam().type, 10, fmData, ""),
    });
    IidaDatabasePtr db = Db();
    // The true argument permits overwriting, which rules out an existing file as the cause of the
    // refusal.
    EXPECT_FALSE(db->TableCreate(QStringLiteral("refused"), QString(), fields, {}, TidaTableInfo(), true, QString()));
    EXPECT_EQ(db->GetLastError().Number, idaTblInvalidFieldDef);
    // The text names the type, not the field: for idaBlob it reads "Datový typ idaBlob není
    // podporován". Rewording the driver's message breaks this check.
    EXPECT_EQ(db->GetLastError().Info, QStringLiteral("Datový typ %1 není podporován").arg(QString::fromLatin1(GetParam().name)));
    // A refused definition must not leave a half-made table behind.
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("refused.dbf"))));
}

INSTANTIATE_TEST_SUITE_P(Types, DbfRefusedType,
                         testing::Values(RefusedCase{"idaUnknown", idaUnknown}, RefusedCase{"idaAutoInc", idaAutoInc},
                                         RefusedCase{"idaUnused1", idaUnused1},
                                         RefusedCase{"idaByteArray", idaByteArray}, RefusedCase{"idaBlob", idaBlob},
                                         RefusedCase{"idaPicture", idaPicture}, RefusedCase{"idaUniChar", idaUniChar},
                                         RefusedCase{"idaUniText", idaUniText},
                                         RefusedCase{"idaAnsiChar", idaAnsiChar}),
                         caseName<RefusedCase>);

TEST_F(DbfDriver, CreatingOverAnExistingTableNeedsLeave)
{
    IidaDatabasePtr db = Db();
    // Closed first, so that the refusal below is about the file existing and not about it being
    // open.
    Towns.reset();
    EXPECT_FALSE(db->TableCreate(QStringLiteral("towns"), QString(), townFields(), {}, TidaTableInfo(), false, QString()));
    EXPECT_EQ(db->GetLastError().Number, idaTblCreate);
    EXPECT_TRUE(db->TableCreate(QStringLiteral("towns"), QString(), townFields(), {}, TidaTableInfo(), true, QString()));
    // Overwritten without a memo field, the table loses its memo file.
    const TidaFields memo = MakeIdaFields({TidaField::Make("Note", "", idaAnsiText, 0, fmData, "")});
    // A text field of type idaAnsiText is what brings the ".dbt" memo file into being beside the
    // table.
    ASSERT_TRUE(db->TableCreate(QStringLiteral("notes"), QString(), memo, {}, TidaTableInfo(), false, QString()));
    ASSERT_TRUE(QFileInfo::exists(File(QStringLiteral("notes.dbt"))));
    ASSERT_TRUE(db->TableCreate(QStringLiteral("notes"), QString(), townFields(), {}, TidaTableInfo(), true, QString()));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("notes.dbt"))));
    // The whole content is compared, so the code page name must stand in the file without a line
    // end.
    EXPECT_EQ(Bytes(File(QStringLiteral("notes.cpg"))), QByteArray("CP1250"));
}

TEST_F(DbfDriver, AMissingFileIsCreatedWhateverTheOptions)
{
    // The options are empty, without ooCanCreate, and the missing file is made all the same. The
    // state does not report it: soCreated stays unset, so callers cannot use that flag to notice a
    // new table.
    IidaTablePtr t = Open(QStringLiteral("fresh"), townFields(), {});
    ASSERT_TRUE(t);
    EXPECT_TRUE(QFileInfo(File(QStringLiteral("fresh.dbf"))).isFile());
    EXPECT_EQ(t->GetFieldCount(), 3);
    EXPECT_EQ(t->GetRecordCount(), 0);
    EXPECT_FALSE(t->GetStateOptions().Contains(soCreated));
}

// ---- records and the cursor --------------------------------------------------------

TEST_F(DbfDriver, RecordAddWithoutValuesWritesNothing)
{
    ASSERT_TRUE(AddTown(QStringLiteral("Praha"), QStringLiteral("Národní"), 1));
    // The first add has used up its staged values, so nothing is pending here. The record already
    // present lets the counts show that the failed call added nothing.
    EXPECT_FALSE(Towns->RecordAdd(nullptr));
    EXPECT_EQ(Towns->GetLastError().Number, idaTblCannotWriteRecord);
    EXPECT_EQ(Towns->GetRecordCount(), 1);
    // The table is closed before its bytes are read, so that the count is taken from what is
    // finally on disk.
    Towns.reset();
    EXPECT_EQ(RecordCountOf(Bytes(File(QStringLiteral("towns.dbf")))), 1);
}

TEST_F(DbfDriver, ASecondValueForAFieldBeforeTheWriteIsRefused)
{
    Towns->SetValue(nullptr, 0, QStringLiteral("Brno"));
    // The field is staged by number first and by name here, which shows that both ways reach the
    // same pending value. The refusal is an exception, not a last error, and the first value
    // survives it and is written.
    EXPECT_THROW(Towns->SetValue(nullptr, QStringLiteral("Town"), QStringLiteral("Ostrava")), std::exception);
    ASSERT_TRUE(Towns->RecordAdd(nullptr));
    EXPECT_EQ(TownsInOrder(), QStringList{QStringLiteral("Brno")});
}

TEST_F(DbfDriver, NextPastTheEndAndPriorBeforeTheStart)
{
    ASSERT_TRUE(AddTown(QStringLiteral("Praha"), QString(), 1));
    ASSERT_TRUE(AddTown(QStringLiteral("Brno"), QString(), 2));
    ASSERT_TRUE(Towns->First());
    ASSERT_TRUE(Towns->Next());
    EXPECT_TRUE(Towns->RecordRead(nullptr, false));
    EXPECT_EQ(Towns->GetValue(nullptr, 0), QVariant(QStringLiteral("Brno")));
    // A failed Next does not stay on the last record: it leaves the cursor past the end, so the
    // read that follows has no record. The two calls report different errors, idaTblEof and then
    // idaTblNoRecord.
    EXPECT_FALSE(Towns->Next());
    EXPECT_EQ(Towns->GetLastError().Number, idaTblEof);
    EXPECT_FALSE(Towns->RecordRead(nullptr, false));
    EXPECT_EQ(Towns->GetLastError().Number, idaTblNoRecord);
    ASSERT_TRUE(Towns->First());
    EXPECT_FALSE(Towns->Prior());
    EXPECT_EQ(Towns->GetLastError().Number, idaTblBof);
}

TEST_F(DbfDriver, ModifyDeleteAndBookmarks)
{
    ASSERT_TRUE(AddTown(QStringLiteral("Praha"), QString(), 1));
    ASSERT_TRUE(AddTown(QStringLiteral("Brno"), QString(), 2));
    ASSERT_TRUE(AddTown(QStringLiteral("Zlín"), QString(), 3));
    ASSERT_TRUE(Towns->First());
    // Move counts from the current record: one step from Praha leads to Brno.
    ASSERT_TRUE(Towns->Move(1));
    QByteArray mark;
    ASSERT_TRUE(Towns->GetBookmark(mark));
    EXPECT_EQ(mark.size(), Towns->GetBookmarkSize());
    // One field is staged, and the others must keep their values through RecordModify. That is why
    // Num is still expected to be 2 further down.
    Towns->SetValue(nullptr, 0, QStringLiteral("Jihlava"));
    ASSERT_TRUE(Towns->RecordModify(nullptr, false));
    // Moves away from the marked record, so that the read below proves that SetToBookmark brought
    // the cursor back.
    ASSERT_TRUE(Towns->Last());
    ASSERT_TRUE(Towns->SetToBookmark(mark));
    ASSERT_TRUE(Towns->RecordRead(nullptr, false));
    EXPECT_EQ(Towns->GetValue(nullptr, 0), QVariant(QStringLiteral("Jihlava")));
    EXPECT_EQ(Towns->GetValue(nullptr, 2), QVariant(2));
    ASSERT_TRUE(Towns->RecordDelete());
    EXPECT_EQ(TownsInOrder(), (QStringList{QStringLiteral("Praha"), QStringLiteral("Zlín")}));
    EXPECT_EQ(Towns->GetRecordCount(), 2);
}

TEST_F(DbfDriver, RecordReadAlsoFillsTheCallersRecord)
{
    ASSERT_TRUE(AddTown(QStringLiteral("Třebíč"), QStringLiteral("Karlovo náměstí"), 7));
    ASSERT_TRUE(Towns->First());
    Rec r(Towns);
    ASSERT_TRUE(Towns->RecordRead(r.data(), false));
    // Read from the record's memory, not from the file's current record.
    const TidaFieldsInfo& f = Towns->GetFieldsInfo();
    // Decodes a field straight from the caller's buffer, at the offset and with the definition
    // that the table publishes. GetValue with a null record would not do, as it would pass even if
    // the buffer had stayed empty.
    auto at = [&](int i) { return GetIdaFieldValue(f[i].Def, static_cast<const char*>(r.data()) + f[i].LogOffset); };
    EXPECT_EQ(at(0), QVariant(QStringLiteral("Třebíč")));
    EXPECT_EQ(at(1), QVariant(QStringLiteral("Karlovo náměstí")));
    EXPECT_EQ(at(2), QVariant(7));
}

struct LocateCase
{
    const char* name;
    // Fields and values pair up by position. Lists of different length, or two empty ones, are
    // expected to find nothing.
    QStringList fields;
    QVariantList values;
    bool caseSensitive;
    const char* found; // the street of the record found, nullptr for none
};
void PrintTo(const LocateCase& c, std::ostream* os) { *os << c.name; }

class DbfLocate : public DbfDriver, public testing::WithParamInterface<LocateCase>
{
};

TEST_P(DbfLocate, OneFieldWholeTextSeveralByTheirBeginning)
{
    const LocateCase& c = GetParam();
    ASSERT_TRUE(AddTown(QStringLiteral("Praha"), QStringLiteral("Národní"), 1));
    ASSERT_TRUE(AddTown(QStringLiteral("Prachatice"), QStringLiteral("Nová"), 2));
    ASSERT_TRUE(AddTown(QStringLiteral("Brno"), QStringLiteral("Nádražní"), 3));
    // The cursor starts on Praha, and OneFieldIgnoresCase expects that very record, so the search
    // must take in the record it starts from.
    ASSERT_TRUE(Towns->First());
    EXPECT_EQ(Towns->Locate(c.fields, c.values, c.caseSensitive), c.found != nullptr);
    if (c.found) {
        // Locate has to leave the cursor on its match. The street identifies it, as the three
        // streets differ.
        ASSERT_TRUE(Towns->RecordRead(nullptr, false));
        EXPECT_EQ(Towns->GetValue(nullptr, 1).toString(), QString::fromUtf8(c.found));
    }
}

const QString T = QStringLiteral("Town");
const QString S = QStringLiteral("Street");
// One text field must match whole, so "Prach" finds nothing. Several fields match by their
// beginnings: "pra" fits Praha and Prachatice, but "nov" fits just Nová, so the second record is
// found. With case sensitivity "pra" no longer fits "Prachatice", and the correct "Nov" does not
// help.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbfLocate,
    testing::Values(LocateCase{"OneFieldWholeText", {T}, {QStringLiteral("Brno")}, false, "Nádražní"},
                    LocateCase{"OneFieldIgnoresCase", {T}, {QStringLiteral("PRAHA")}, false, "Národní"},
                    LocateCase{"OneFieldCaseWhenAsked", {T}, {QStringLiteral("PRAHA")}, true, nullptr},
                    LocateCase{"OneFieldNotByBeginning", {T}, {QStringLiteral("Prach")}, false, nullptr},
                    LocateCase{"OneFieldNumber", {QStringLiteral("Num")}, {3}, false, "Nádražní"},
                    LocateCase{"TwoFieldsByBeginnings", {T, S}, {QStringLiteral("pra"), QStringLiteral("nov")}, false, "Nová"},
                    LocateCase{"TwoFieldsCaseWhenAsked", {T, S}, {QStringLiteral("pra"), QStringLiteral("Nov")}, true, nullptr},
                    LocateCase{"TwoFieldsNoMatch", {T, S}, {QStringLiteral("Brno"), QStringLiteral("Nov")}, false, nullptr},
                    LocateCase{"LengthsDiffer", {T, S}, {QStringLiteral("Brno")}, false, nullptr},
                    LocateCase{"NoFields", {}, {}, false, nullptr}),
    caseName<LocateCase>);

TEST_F(DbfDriver, AnIndexCannotBeChosen)
{
    // The empty name is refused like any other and is not taken as a request to go back to no
    // index.
    for (const QString& name : {QStringLiteral("ByTown"), QString()}) {
        Towns->SetActiveIndex(name);
        EXPECT_EQ(Towns->GetLastError().Number, idaTblNoIndex) << name.toStdString();
        EXPECT_EQ(Towns->GetLastError().Info, QStringLiteral("práce s indexy není podporována"));
        EXPECT_TRUE(Towns->GetActiveIndex().isEmpty());
    }
}

struct UnsupportedCase
{
    const char* name;
    // Wraps one table call so that false means refusal, whatever the call itself returns.
    // SetTimeout yields no result, so its wrapper returns false and the last error alone decides.
    // GetTableParams counts as refused when its answer is null.
    std::function<bool(IidaTable&)> call;
};
void PrintTo(const UnsupportedCase& c, std::ostream* os) { *os << c.name; }

class DbfUnsupported : public DbfDriver, public testing::WithParamInterface<UnsupportedCase>
{
};

TEST_P(DbfUnsupported, AnswersNotSupported)
{
    // A record is present so that a call cannot fail merely for lack of data.
    ASSERT_TRUE(AddTown(QStringLiteral("Praha"), QString(), 1));
    EXPECT_FALSE(GetParam().call(*Towns));
    EXPECT_EQ(Towns->GetLastError().Number, idaNotSupported);
}

QVariantList key() { return {QStringLiteral("Praha")}; }
INSTANTIATE_TEST_SUITE_P(
    Calls, DbfUnsupported,
    testing::Values(
        UnsupportedCase{"Seek", [](IidaTable& t) { return t.Seek(nullptr, true, 1, rdForward); }},
        UnsupportedCase{"SeekF", [](IidaTable& t) { return t.SeekF(key(), true); }},
        UnsupportedCase{"RecordFind", [](IidaTable& t) { return t.RecordFind(nullptr, false, 1); }},
        UnsupportedCase{"RecordFindF", [](IidaTable& t) { return t.RecordFindF(key(), nullptr, false); }},
        UnsupportedCase{"RangeApply", [](IidaTable& t) { return t.RangeApply(nullptr, nullptr, 1, 1); }},
        UnsupportedCase{"RangeApplyF", [](IidaTable& t) { return t.RangeApplyF(key(), key()); }},
        UnsupportedCase{"RecordsRead", [](IidaTable& t) { int n = 0; return t.RecordsRead(nullptr, 1, n, false, rdForward); }},
        UnsupportedCase{"RecordsAdd", [](IidaTable& t) { return t.RecordsAdd(nullptr, 1); }},
        UnsupportedCase{"RecordReadBlobs", [](IidaTable& t) { return t.RecordReadBlobs(nullptr, {}); }},
        UnsupportedCase{"SetTableInfo", [](IidaTable& t) { return t.SetTableInfo(TidaTableInfo()); }},
        UnsupportedCase{"TableStreamWrite", [](IidaTable& t) { QBuffer b; b.open(QIODevice::ReadOnly); return t.TableStreamWrite(QStringLiteral("S"), b); }},
        UnsupportedCase{"TableStreamRead", [](IidaTable& t) { QBuffer b; b.open(QIODevice::WriteOnly); return t.TableStreamRead(QStringLiteral("S"), b); }},
        UnsupportedCase{"TableChangePassword", [](IidaTable& t) { return t.TableChangePassword(QStringLiteral("x")); }},
        UnsupportedCase{"RecordLockAcquire", [](IidaTable& t) { return t.RecordLockAcquire(); }},
        UnsupportedCase{"SetTimeout", [](IidaTable& t) { t.SetTimeout(5); return false; }},
        UnsupportedCase{"GetTableParams", [](IidaTable& t) { return !t.GetTableParams().isNull(); }}),
    caseName<UnsupportedCase>);

TEST_F(DbfDriver, AFilterSelectsIgnoringCaseAndClearDeletesOnlyWhatItPasses)
{
    ASSERT_TRUE(AddTown(QStringLiteral("Praha"), QStringLiteral("Národní"), 1));
    ASSERT_TRUE(AddTown(QStringLiteral("Brno"), QStringLiteral("Česká"), 2));
    ASSERT_TRUE(AddTown(QStringLiteral("PRAHA"), QStringLiteral("Vodičkova"), 3));
    ASSERT_TRUE(AddTown(QStringLiteral("Zlín"), QStringLiteral("Třída"), 4));
    // An empty expression is refused. It is not a way to switch filtering off; FilterRemove does
    // that.
    EXPECT_FALSE(Towns->FilterApply(QStringLiteral("f"), QString()));
    ASSERT_TRUE(Towns->FilterApply(QStringLiteral("f"), QStringLiteral("Town = 'praha'")));
    EXPECT_TRUE(Towns->GetFiltered());
    EXPECT_EQ(TownsInOrder(), (QStringList{QStringLiteral("Praha"), QStringLiteral("PRAHA")}));
    // The new filter takes the place of "f", so the count stays 1. Num >= 2 leaves Brno, PRAHA and
    // Zlín, and the pattern 'z*', which also ignores case, then drops Zlín.
    ASSERT_TRUE(Towns->FilterApply(QStringLiteral("g"), QStringLiteral("Num >= 2 AND NOT Town = 'z*'")));
    EXPECT_EQ(Towns->GetFilterCount(), 1);
    EXPECT_EQ(TownsInOrder(), (QStringList{QStringLiteral("Brno"), QStringLiteral("PRAHA")}));
    EXPECT_TRUE(Towns->Clear());
    EXPECT_EQ(Towns->GetRecordCount(), 0);
    // The zero count above was the filter's view. Removing the filter shows that Clear deleted
    // Brno and PRAHA and left the two records it did not pass.
    ASSERT_TRUE(Towns->FilterRemove(QStringLiteral("g")));
    EXPECT_FALSE(Towns->GetFiltered());
    EXPECT_EQ(TownsInOrder(), (QStringList{QStringLiteral("Praha"), QStringLiteral("Zlín")}));
    // Without a filter Clear empties the file.
    EXPECT_TRUE(Towns->Clear());
    EXPECT_EQ(Towns->GetRecordCount(), 0);
    Towns.reset();
    EXPECT_EQ(RecordCountOf(Bytes(File(QStringLiteral("towns.dbf")))), 0);
}

TEST_F(DbfDriver, WritesUnderAFilterShowWhatPassesIt)
{
    ASSERT_TRUE(AddTown(QStringLiteral("Praha"), QString(), 1));
    ASSERT_TRUE(AddTown(QStringLiteral("Brno"), QString(), 2));
    ASSERT_TRUE(Towns->FilterApply(QStringLiteral("f"), QStringLiteral("Town = 'praha'")));
    // A record that does not pass the filter is still written, but the count stays at 1, because
    // under a filter it covers the passing records.
    ASSERT_TRUE(AddTown(QStringLiteral("Brno"), QString(), 3));
    EXPECT_EQ(Towns->GetRecordCount(), 1);
    ASSERT_TRUE(AddTown(QStringLiteral("praha"), QString(), 4));
    EXPECT_EQ(Towns->GetRecordCount(), 2);
    // The cursor stands on the record written.
    ASSERT_TRUE(Towns->RecordRead(nullptr, false));
    EXPECT_EQ(Towns->GetValue(nullptr, 2), QVariant(4));
    // This change takes the current record out of the filter. It vanishes from the filtered list,
    // yet stays in the file at its old place, fourth after the two Brno records.
    Towns->SetValue(nullptr, 0, QStringLiteral("Ostrava"));
    ASSERT_TRUE(Towns->RecordModify(nullptr, false));
    EXPECT_EQ(TownsInOrder(), QStringList{QStringLiteral("Praha")});
    ASSERT_TRUE(Towns->FilterRemove(QStringLiteral("f")));
    EXPECT_EQ(TownsInOrder(), (QStringList{QStringLiteral("Praha"), QStringLiteral("Brno"), QStringLiteral("Brno"),
                                           QStringLiteral("Ostrava")}));
}

TEST_F(DbfDriver, AFilterTheComponentCannotReadIsRefused)
{
    ASSERT_TRUE(AddTown(QStringLiteral("Praha"), QString(), 1));
    // Two ways to be unreadable: a field the table does not have and a quote that is not closed.
    // Neither may leave a filter behind, so the count still covers the whole table.
    EXPECT_FALSE(Towns->FilterApply(QStringLiteral("f"), QStringLiteral("Nowhere = 1")));
    EXPECT_FALSE(Towns->FilterApply(QStringLiteral("f"), QStringLiteral("Town = 'open")));
    EXPECT_FALSE(Towns->GetFiltered());
    EXPECT_EQ(Towns->GetRecordCount(), 1);
}

TEST_F(DbfDriver, TableEmptyAndDelete)
{
    ASSERT_TRUE(AddTown(QStringLiteral("Praha"), QString(), 1));
    Towns.reset();
    IidaDatabasePtr db = Db();
    ASSERT_TRUE(db->TableEmpty(QStringLiteral("towns"), QString()));
    IidaTablePtr t = Open(QStringLiteral("towns"), townFields());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetRecordCount(), 0);
    // Released again, so that the file is not open when the table is deleted.
    t.reset();
    EXPECT_TRUE(db->TableDelete(QStringLiteral("towns")));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("towns.dbf"))));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("towns.cpg"))));
    // Deleting a missing table is a failure, unlike DatabaseDelete, which succeeds for a name that
    // is already gone.
    EXPECT_FALSE(db->TableDelete(QStringLiteral("towns")));
}

TEST_F(DbfDriver, ATemporaryTablesFilesGoWithItsObject)
{
    const TidaFields fields = MakeIdaFields({
        TidaField::Make("Note", "", idaAnsiText, 0, fmData, ""),
    });
    // Asking for a temporary table makes it exclusive as well, although ooExclusive is not passed.
    IidaTablePtr t = Open(QStringLiteral("scratch"), fields, {ooTemporary});
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->GetStateOptions().Contains(soTemporary));
    EXPECT_TRUE(t->GetStateOptions().Contains(soExclusive));
    t->SetValue(nullptr, 0, QStringLiteral("poznámka"));
    ASSERT_TRUE(t->RecordAdd(nullptr));
    // The files are checked while the table is open; otherwise the empty folder listing at the end
    // could also mean that they had never been made.
    for (const char* f : {"scratch.dbf", "scratch.cpg", "scratch.dbt"})
        EXPECT_TRUE(QFileInfo::exists(File(QString::fromLatin1(f)))) << f;
    // Drops the test's reference to the table; the files have to be gone as soon as it returns.
    t.reset();
    EXPECT_TRUE(QDir(Dir->path()).entryList({QStringLiteral("scratch*")}, QDir::Files).isEmpty());
}

// ---- locks -------------------------------------------------------------------

TEST_F(DbfDriver, AnExclusiveTableOpensOnce)
{
    Towns.reset();
    IidaTablePtr a = Open(QStringLiteral("towns"), townFields(), {ooExclusive});
    ASSERT_TRUE(a);
    EXPECT_FALSE(Open(QStringLiteral("towns"), townFields()));
    // The failed open returned no table to ask, so the error is read from the manager.
    EXPECT_EQ(Mgr->GetLastError().Number, idaTblOpened);
    EXPECT_FALSE(Open(QStringLiteral("towns"), townFields(), {ooExclusive}));
    // Its own exclusive hold is no lock of another.
    EXPECT_EQ(a->TableIsLocked(), ltNotAtAll);
}

TEST_F(DbfDriver, TheFileLockIsOursOrAnothers)
{
    // A second handle in the same process. Locks belong to the table object, not to the process:
    // what Towns holds is "by us" for Towns and "by another" for this one.
    IidaTablePtr other = Open(QStringLiteral("towns"), townFields());
    ASSERT_TRUE(other);
    EXPECT_EQ(Towns->TableIsLocked(), ltNotAtAll);
    ASSERT_TRUE(Towns->TableLockAcquire());
    EXPECT_EQ(Towns->TableIsLocked(), ltYesByUs);
    EXPECT_EQ(other->TableIsLocked(), ltYesByAnother);
    EXPECT_FALSE(other->TableLockAcquire());
    ASSERT_TRUE(Towns->TableLockRelease());
    EXPECT_EQ(other->TableIsLocked(), ltNotAtAll);
}

TEST_F(DbfDriver, ALockHeldByASecondProcessIsAnothers)
{
    // flock(1) takes the same lock on the ".dbf" that the driver takes, and
    // holds it until its input closes.
    QProcess holder;
    // With -o the shell that flock starts does not inherit the locked descriptor, so flock itself
    // is the one holder. It waits for the shell, and the shell waits in read.
    holder.start(QStringLiteral("flock"), {QStringLiteral("-x"), QStringLiteral("-o"), File(QStringLiteral("towns.dbf")),
                                           QStringLiteral("-c"), QStringLiteral("echo locked; read x")});
    ASSERT_TRUE(holder.waitForStarted(5000));
    // flock runs its command after it has the lock, so the word "locked" proves that the lock is
    // held. Checking sooner would race with the other process.
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));
    EXPECT_EQ(Towns->TableIsLocked(), ltYesByAnother);
    EXPECT_FALSE(Towns->TableLockAcquire());
    // End of input ends the shell's read, then the shell, then flock, which frees the lock. The
    // wait that follows is needed because this takes a moment.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(5000));
    EXPECT_EQ(Towns->TableIsLocked(), ltNotAtAll);
    EXPECT_TRUE(Towns->TableLockAcquire());
    EXPECT_EQ(Towns->TableIsLocked(), ltYesByUs);
}

// ---- names -------------------------------------------------------------------

struct NameCase
{
    const char* name;
    QString table;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Derives from DbfFixture, not DbfDriver: an open towns table would put its own ".dbf" and ".cpg"
// into one of the folders searched at the end.
class DbfTableName : public DbfFixture, public testing::WithParamInterface<NameCase>
{
};

TEST_P(DbfTableName, ANameOutsideTheFolderIsRefused)
{
    // The database folder is a folder inside the temporary one, so that a
    // file written beside it or above it would show.
    IidaSessionPtr s = Session();
    // The subfolder "a" exists, so "a/b" cannot fail merely because its folder is missing.
    ASSERT_TRUE(QDir(Dir->path()).mkpath(QStringLiteral("db/a")));
    ASSERT_TRUE(s->DatabaseCreate(QStringLiteral("inner"), {Dir->file(QStringLiteral("db"))}));
    const QString table = GetParam().table;
    EXPECT_FALSE(s->ValidTableName(table));
    IidaDatabasePtr db = s->DatabaseOpen(QStringLiteral("inner"));
    ASSERT_TRUE(db);
    // Overwriting is allowed here and creation is allowed in the open below, so the name is the
    // one reason left for refusal.
    EXPECT_FALSE(db->TableCreate(table, QString(), townFields(), {}, TidaTableInfo(), true, QString()));
    EXPECT_EQ(db->GetLastError().Number, idaTblInvalidName);
    EXPECT_FALSE(db->TableOpen(table, QString(), townFields(), {}, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr));
    EXPECT_EQ(db->GetLastError().Number, idaTblInvalidName);
    EXPECT_FALSE(db->TableExists(table));
    EXPECT_FALSE(db->TableEmpty(table, QString()));
    EXPECT_FALSE(db->TableDelete(table));
    QStringList found;
    // These are the places where a wrongly accepted name could show: "../x" beside the database
    // folder, "a/b" in its subfolder, and a name taken literally in the folder itself.
    for (const QString& folder : {Dir->path(), Dir->file(QStringLiteral("db")), Dir->file(QStringLiteral("db/a"))})
        found += QDir(folder).entryList({QStringLiteral("*.dbf"), QStringLiteral("*.cpg")}, QDir::Files);
    EXPECT_TRUE(found.isEmpty()) << found.join(u' ').toStdString();
    s->DatabaseDelete(QStringLiteral("inner"));
}

// "x..y" has no separator and is refused for its two dots alone. The control character tried is a
// tab, and the empty name is invalid as well.
INSTANTIATE_TEST_SUITE_P(Names, DbfTableName,
                         testing::Values(NameCase{"Parent", QStringLiteral("../x")}, NameCase{"Slash", QStringLiteral("a/b")},
                                         NameCase{"Backslash", QStringLiteral("a\\b")},
                                         NameCase{"Absolute", QStringLiteral("/tmp/karbo_dbf_abs")},
                                         NameCase{"DotsInside", QStringLiteral("x..y")},
                                         NameCase{"Control", QStringLiteral("x\ty")}, NameCase{"Empty", QString()}),
                         caseName<NameCase>);

} // namespace

} // namespace dbfdrivertest
