// The embedded-engine driver against real store files.
#include "kernel/base/StreamAdapters.h"
#include "kernel/ida/IdaFieldsRead.h"
#include "kernel/ida/IdaKeyBlob.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaNxTable.h"
#include "kernel/ida/IdaStreams.h"
#include "NxFixture.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace idanxdrivertest {

namespace {

using namespace nxtest;
using IdaNxDriver = NxFixture;

// Two opens of one table: the first creates it and runs the type, version, app, field and index
// checks on the fresh table, the second finds it stored and runs them again together with the
// record size check. Between them one record goes in and comes back, so values that pass only
// inside one open table are not enough.
TEST_F(IdaNxDriver, CreatesTheTableWithItsInfoAndRoundTripsEveryKindOfField)
{
    IidaTablePtr t = Open({ooCanCreate, ooTestType, ooTestVersion, ooTestApp, ooTestFields, ooTestIndices});
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    EXPECT_TRUE(t->GetStateOptions().Contains(soCreated));
    EXPECT_EQ(t->GetActiveIndex(), "ById");
    EXPECT_EQ(t->GetTableInfo().AppName, "Karbolinex");
    EXPECT_NE(t->GetTableInfo().Created, 0.0);
    {
        Rec r(t);
        t->SetValue(r.data(), "Name", QString::fromUtf8("Žofie Nováková"));
        t->SetValue(r.data(), "Born", 36526.0);
        // Fourteen letters go in and, further down, ten are expected back: Code holds ten
        // characters, so "ABCDEFGHIJKLMN" is stored as "ABCDEFGHIJ". The add succeeds all the
        // same.
        t->SetValue(r.data(), "Code", QStringLiteral("ABCDEFGHIJKLMN"));
        t->SetValue(r.data(), "Photo", QVariant::fromValue(NewMemoryIStream(QByteArray(200000, 'p'))));
        // The line break of two characters and the accented letters must both come back unchanged,
        // as the text is compared whole.
        t->SetValue(r.data(), "Note", QString::fromUtf8("řádek\r\ndruhý"));
        ASSERT_TRUE(t->RecordAdd(r.data())) << t->GetLastErrorText().toStdString();
    }
    ASSERT_TRUE(t->First());
    Rec r(t);
    ASSERT_TRUE(t->RecordRead(r.data(), true));
    // No value was set for Id. The engine numbers the record, and the first record of a new table
    // gets 1.
    EXPECT_EQ(t->GetValue(r.data(), "Id").toInt(), 1);
    EXPECT_EQ(t->GetValue(r.data(), "Name").toString(), QString::fromUtf8("Žofie Nováková"));
    EXPECT_EQ(t->GetValue(r.data(), "Born").toDouble(), 36526.0);
    EXPECT_EQ(t->GetValue(r.data(), "Code").toString(), "ABCDEFGHIJ");
    EXPECT_EQ(GetIStreamSize(t->GetValue(r.data(), "Photo").value<IStreamPtr>()), 200000);
    EXPECT_EQ(t->GetValue(r.data(), "Note").toString(), QString::fromUtf8("řádek\r\ndruhý"));
    // Without blobs the blob and text fields stay empty.
    Rec plain(t);
    ASSERT_TRUE(t->RecordRead(plain.data(), false));
    EXPECT_FALSE(t->GetValue(plain.data(), "Photo").isValid());
    // Reopened, it passes the same checks.
    CloseAndNil(t);
    t = Open({ooTestType, ooTestVersion, ooTestApp, ooTestFields, ooTestIndices, ooTestRecordSize},
             [] {
                 TidaTableInfo i = PeopleInfo();
                 // The size of a record in memory, not of its contents: six fields, 28 bytes in
                 // all. Only Born takes eight; the texts, the blob and the note take four each,
                 // since the record holds a handle to them. The 200000 bytes of the photo
                 // therefore do not count.
                 i.RecordSize = 4 + 4 + 8 + 4 + 4 + 4;
                 return i;
             }());
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    EXPECT_FALSE(t->GetStateOptions().Contains(soCreated));
    // The second open must find the record of the first; a table created anew would count 0.
    EXPECT_EQ(t->GetRecordCount(), 1);
}

// Each refused open leaves its reason in the manager, as there is no table object to ask. The
// stored table has version 1.0, and each case of the list turns on one check alone, so an error
// can come from that check only.
TEST_F(IdaNxDriver, OpeningChecksAnswerWithTheirErrors)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    CloseAndNil(t);
    struct
    {
        // The versions of the cases against the stored 1.0: 0.9 and 2.0 differ in the major number
        // and answer with the program error, whether lower or higher. 1.3 has the same major
        // number and a newer minor one, which answers with the data error, the one that a
        // restructure can settle.
        TidaTableOpenOptions Options;
        TidaTableInfo Info;
        TidaErrorNumber Expected;
    } cases[] = {
        {{ooTestType}, [] { auto i = PeopleInfo(); i.FileType = ftConfig; return i; }(), idaTblTestTypeFailed},
        {{ooTestVersion}, PeopleInfo(0, 9), idaTblTestVersionProgramFailed},
        {{ooTestVersion}, PeopleInfo(2, 0), idaTblTestVersionProgramFailed},
        {{ooTestVersion}, PeopleInfo(1, 3), idaTblTestVersionDataFailed},
        {{ooTestApp}, [] { auto i = PeopleInfo(); i.AppName = "Jiná"; return i; }(), idaTblTestAppFailed},
        {{ooTestRecordSize}, PeopleInfo(), idaTblTestRecSizeFailed},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(Open(c.Options, c.Info));
        EXPECT_EQ(Mgr->GetLastError().Number, c.Expected) << Mgr->GetLastErrorText().toStdString();
    }
    // The app name is compared without regard to case.
    TidaTableInfo upper = PeopleInfo();
    upper.AppName = "KARBOLINEX";
    EXPECT_TRUE(Open({ooTestApp}, upper));
    // A field definition that does not match the stored field.
    TidaFields other = PeopleFields;
    // The stored Name holds 40 characters, so 50 differs in size only; its name and kind still
    // match. The check of the fields must compare sizes too.
    other[1].DataSize = 50;
    EXPECT_FALSE(Mgr->TableOpen("Local", "Data", "People", "", other, PeopleIndices, PeopleInfo(), {ooTestFields},
                                nullptr, nullptr));
    EXPECT_EQ(Mgr->GetLastError().Number, idaTblTestStructureField);
    // A missing table.
    EXPECT_FALSE(Mgr->TableOpen("Local", "Data", "Nothing", "", {}, {}, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr));
    // The open was allowed to create, but was given no fields to create from, so the missing table
    // stays an error. The engine's own code is kept beside the layer's number: 10024 stands next
    // to idaTblUnknown.
    EXPECT_EQ(Mgr->GetLastError().Number, idaTblUnknown);
    EXPECT_EQ(Mgr->GetLastError().DbResult, 10024);
}

// The stored version is 1.0 and the program asks for 1.2. The same open is tried first with a hook
// that says no, then without a hook, and the second one must still find the table at 1.0.
TEST_F(IdaNxDriver, RestructuresAnOlderTableWhenAllowed)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    Add(t, "Adam", 1000);
    CloseAndNil(t);
    // A hook that refuses leaves the table as it was.
    TVersion seen;
    // The hook gets the version of the stored table as its last argument and decides by its
    // result. False gives the same error as an open that may not restructure.
    auto refuse = [&](const QString&, const QString&, const QString&, const QString&, TVersion old) {
        seen = old;
        return false;
    };
    EXPECT_FALSE(Mgr->TableOpen("Local", "Data", "People", "", PeopleFields, PeopleIndices, PeopleInfo(1, 2),
                                {ooCanRestructure, ooTestVersion}, nullptr, refuse));
    EXPECT_EQ(Mgr->GetLastError().Number, idaTblTestVersionDataFailed);
    EXPECT_EQ(seen.Major, 1);
    // A new field, a renamed one (through OldName), version 1.2.
    TidaFields v2 = PeopleFields;
    // The earlier names are a list parted by semicolons. The stored table has no "Jmeno", so the
    // second entry, "Name", is the one that matches, and "Adam" moves into FullName. The field
    // also grows from 40 to 60 characters.
    v2[1] = TidaField::Make("FullName", "Jmeno;Name", idaUniString, 60, fmData, "Jméno");
    v2.append(TidaField::Make("Points", "", idaInt32, 0, fmData, "Body"));
    TidaIndices i2 = PeopleIndices;
    // An index names its fields by text, so both indices over the renamed field have to be
    // redefined along with it. Left at "Name" they would point to a field that the new list lacks.
    i2[1].Definition = "FullName";
    i2[2].Definition = "Born;FullName";
    t = Mgr->TableOpen("Local", "Data", "People", "", v2, i2, PeopleInfo(1, 2),
                       {ooCanRestructure, ooTestVersion, ooTestFields, ooTestIndices}, nullptr, nullptr);
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    EXPECT_TRUE(t->GetStateOptions().Contains(soRestructured));
    // Two versions are kept apart: the authentic one is what the table had before this open (1.0),
    // the one in the table information is what it has now (1.2).
    EXPECT_EQ(t->GetAuthenticVersion().Minor, 0);
    EXPECT_EQ(t->GetTableInfo().Version.Minor, 2);
    EXPECT_EQ(t->GetTableInfo().AppName, "Karbolinex");
    ASSERT_TRUE(t->First());
    Rec r(t);
    ASSERT_TRUE(t->RecordRead(r.data(), false));
    EXPECT_EQ(t->GetValue(r.data(), "FullName").toString(), "Adam");
    // A field that the old table did not have reads as 0 in the records carried over.
    EXPECT_EQ(t->GetValue(r.data(), "Points").toInt(), 0);
}

// An older table keeps the map length in "Length" and today's length in
// "LengthStan": each value must end under the field that claims its name,
// even though a field named "Length" exists today.
TEST_F(IdaNxDriver, RestructuringMovesAColumnToTheFieldThatListsItAsAnEarlierName)
{
    // The two lengths get different values, 120.5 and 118.25, so that a swap, or one column copied
    // into both fields, shows at once.
    const TidaFields old = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("StanInclude", "", idaBoolean, 0, fmData, "Staničení"),
        TidaField::Make("Length", "", idaDouble, 0, fmData, "Mapová délka"),
        TidaField::Make("LengthStan", "", idaDouble, 0, fmData, "Délka"),
    });
    const TidaIndices indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});
    IidaTablePtr t = Mgr->TableOpen("Local", "Data", "Laps", "", old, indices, PeopleInfo(1, 0), {ooCanCreate},
                                    nullptr, nullptr);
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    {
        Rec r(t);
        t->SetValue(r.data(), "Id", 7);
        t->SetValue(r.data(), "StanInclude", true);
        t->SetValue(r.data(), "Length", 120.5);
        t->SetValue(r.data(), "LengthStan", 118.25);
        ASSERT_TRUE(t->RecordAdd(r.data())) << t->GetLastErrorText().toStdString();
    }
    CloseAndNil(t);
    // The stored "Length" is wanted by two fields: MapLength lists it as an earlier name, and the
    // new Length bears it. It has to go to MapLength, and the new Length then takes "LengthStan".
    // Matching by equal names first would put 120.5 under Length and leave MapLength without its
    // value.
    const TidaFields current = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("StatInclude", "StatInclude;StanInclude", idaBoolean, 0, fmData, "Staničení"),
        TidaField::Make("MapLength", "MapLength;Length", idaDouble, 0, fmData, "Mapová délka"),
        TidaField::Make("Length", "Length;LengthStan", idaDouble, 0, fmData, "Délka"),
    });
    // It takes t by reference, so it reads whichever table t holds at the time of the call; the
    // table must be open then. Each call goes to the first record and reads it afresh, which is
    // enough as the table has just one.
    auto readBack = [&](const char* Field) {
        Rec r(t);
        EXPECT_TRUE(t->First());
        EXPECT_TRUE(t->RecordRead(r.data(), false));
        return t->GetValue(r.data(), Field);
    };
    t = Mgr->TableOpen("Local", "Data", "Laps", "", current, indices, PeopleInfo(1, 1),
                       {ooCanRestructure, ooTestVersion, ooTestFields}, nullptr, nullptr);
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    EXPECT_TRUE(t->GetStateOptions().Contains(soRestructured));
    EXPECT_TRUE(readBack("StatInclude").toBool());
    EXPECT_DOUBLE_EQ(readBack("MapLength").toDouble(), 120.5);
    EXPECT_DOUBLE_EQ(readBack("Length").toDouble(), 118.25);
    EXPECT_EQ(readBack("Id").toInt(), 7);
    CloseAndNil(t);
    // A table of today's form opens again with its values where they are.
    t = Mgr->TableOpen("Local", "Data", "Laps", "", current, indices, PeopleInfo(1, 2),
                       {ooCanRestructure, ooTestVersion, ooTestFields}, nullptr, nullptr);
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    // MapLength still lists "Length" as an earlier name, but the table now has a column MapLength
    // of its own. That one must win, or this open would move 118.25 over 120.5.
    EXPECT_DOUBLE_EQ(readBack("MapLength").toDouble(), 120.5);
    EXPECT_DOUBLE_EQ(readBack("Length").toDouble(), 118.25);
}

// One table of ten records serves the whole test, and the expectations build on the order of its
// names: Aš, Čáslav, Hradec, Cheb, Kladno, Kolín, kolo, Kožlany, Ústí, Žatec. This is the Czech
// order, in which "ch" is a letter after "h" and Č follows C, without regard to case.
TEST_F(IdaNxDriver, CursorMovesFindsRangesAndBatches)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    const char* names[] = {"Kolín", "Kladno", "Cheb", "Hradec", "Čáslav", "Kožlany", "Aš", "Ústí", "Žatec", "kolo"};
    // Every third record, counted from the first, gets date 0: Kolín, Hradec, Aš and kolo. The
    // other six get 40000 plus their position, from 40001 for Kladno to 40008 for Žatec.
    for (int i = 0; i < 10; ++i)
        Add(t, QString::fromUtf8(names[i]), i % 3 == 0 ? 0 : 40000 + i);
    t->SetActiveIndex("ByName");
    ASSERT_TRUE(t->First());
    EXPECT_EQ(NameAt(t), QString::fromUtf8("Aš"));
    ASSERT_TRUE(t->Next());
    EXPECT_EQ(NameAt(t), QString::fromUtf8("Čáslav"));
    ASSERT_TRUE(t->Last());
    ASSERT_TRUE(t->Prior());
    EXPECT_EQ(NameAt(t), QString::fromUtf8("Ústí"));
    ASSERT_TRUE(t->First());
    // Eleven steps from the first of ten records run past the end. That is a plain "no", as at the
    // end of a walk, and must not leave an error behind.
    EXPECT_FALSE(t->Move(11));
    EXPECT_EQ(t->GetLastError().Number, idaNone);
    // Partial key search, forward and backward.
    ASSERT_TRUE(t->SeekF({QStringLiteral("ko")}, false));
    EXPECT_EQ(NameAt(t), QString::fromUtf8("Kolín"));
    EXPECT_FALSE(t->SeekF({QStringLiteral("Brno")}, true));
    EXPECT_EQ(t->GetLastError().Number, idaTblNoRecord);
    Rec key(t);
    t->SetValue(key.data(), "Name", QStringLiteral("KOLO"));
    // The buffer is both key and result: "KOLO" goes in, the record found is written over it, and
    // the name reads "kolo" as stored.
    ASSERT_TRUE(t->RecordFind(key.data(), false, 1));
    EXPECT_EQ(t->GetValue(key.data(), "Name").toString(), "kolo");
    // The text range up to "ŽŽŽ".
    ASSERT_TRUE(t->RangeApplyF({QStringLiteral("Ko")}, {QString::fromUtf8("KoŽŽŽ")}));
    EXPECT_EQ(t->GetRecordCount(), 3);
    // The filter narrows the range that is still applied. That the test for NULL drops Kolín and
    // kolo shows that date 0 is stored as NULL, not as a number.
    ASSERT_TRUE(t->FilterApply("f", "\"Name\" LIKE '%O%' IGNORE CASE AND \"Born\" IS NOT NULL"));
    EXPECT_EQ(t->GetRecordCount(), 1); // Kožlany; Kolín and kolo have no date
    // An empty expression takes the filter off; the range stays until it is cleared on its own.
    ASSERT_TRUE(t->FilterApply("f", ""));
    EXPECT_FALSE(t->GetFiltered());
    t->RangeClear();
    // A descending index with NULL dates (date 0).
    t->SetActiveIndex("ByBornDesc");
    ASSERT_TRUE(t->First());
    Rec first(t);
    ASSERT_TRUE(t->RecordRead(first.data(), false));
    // 40008 is the date of Žatec, the latest. The records without a date come at the end of the
    // descending index, and a NULL date reads back as 0.
    EXPECT_EQ(t->GetValue(first.data(), "Born").toDouble(), 40008.0);
    ASSERT_TRUE(t->Last());
    Rec last(t);
    ASSERT_TRUE(t->RecordRead(last.data(), false));
    EXPECT_EQ(t->GetValue(last.data(), "Born").toDouble(), 0.0);
    // Batches of 4 over 10 records: 4, 4, 2, then nothing without an error.
    t->SetActiveIndex("ById");
    ASSERT_TRUE(t->First());
    std::vector<char> buf(size_t(t->GetRecordSize()) * 4);
    int got = 0;
    std::vector<int> sizes;
    // A batch shorter than asked for still counts as success; false comes only when no record was
    // left to read. The loop can therefore rely on the result alone and finds the size of the
    // batch in got.
    while (t->RecordsRead(buf.data(), 4, got, false, rdForward)) {
        sizes.push_back(got);
        // The records read hold handles to their texts. They are released before the next batch is
        // read over the same buffer, or the handles would be overwritten and their texts left
        // held.
        for (int i = 0; i < got; ++i)
            t->RecordNullDynFields(buf.data() + i * t->GetRecordSize());
    }
    EXPECT_EQ(sizes, (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(t->GetLastError().Number, idaNone);
    // Exactly on the boundary: 5 and 5, then nothing.
    ASSERT_TRUE(t->First());
    sizes.clear();
    std::vector<char> buf5(size_t(t->GetRecordSize()) * 5);
    // Ten records fill two batches exactly, so the second gives no hint that it was the last. A
    // third call has to read nothing and end the loop without an error.
    while (t->RecordsRead(buf5.data(), 5, got, false, rdForward)) {
        sizes.push_back(got);
        for (int i = 0; i < got; ++i)
            t->RecordNullDynFields(buf5.data() + i * t->GetRecordSize());
    }
    EXPECT_EQ(sizes, (std::vector<int>{5, 5}));
    EXPECT_EQ(t->GetLastError().Number, idaNone);
    // The position after a delete: the next record follows the deleted one.
    t->SetActiveIndex("ByName");
    ASSERT_TRUE(t->SeekF({QStringLiteral("Hradec")}, true));
    ASSERT_TRUE(t->RecordDelete());
    // The cursor stays in the gap that Hradec left: a step forward gives Cheb and does not skip to
    // Kladno, and a step back from there gives Čáslav.
    ASSERT_TRUE(t->Next());
    EXPECT_EQ(NameAt(t), "Cheb");
    ASSERT_TRUE(t->Prior());
    EXPECT_EQ(NameAt(t), QString::fromUtf8("Čáslav"));
}

TEST_F(IdaNxDriver, TableOperationsAnswerWithTheirCodes)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    IidaDatabasePtr db = Session->DatabaseOpen("Data");
    ASSERT_TRUE(db->TableCreate("Other", "", PeopleFields, PeopleIndices, PeopleInfo(), false, ""));
    // An open table blocks its delete, its rename and a second open that wants it exclusively, all
    // with the same error. The first two report it through the database, the open through the
    // manager that was asked.
    EXPECT_FALSE(db->TableDelete("People"));
    EXPECT_EQ(db->GetLastError().Number, idaTblOpened);
    EXPECT_FALSE(db->TableRename("People", "Renamed"));
    EXPECT_EQ(db->GetLastError().Number, idaTblOpened);
    EXPECT_FALSE(Open({ooExclusive}));
    EXPECT_EQ(Mgr->GetLastError().Number, idaTblOpened);
    Add(t, "Jan", 0);
    // The table has to be closed first: a rename of an open table answers that it is open and
    // would never reach the check for the name already taken.
    CloseAndNil(t);
    EXPECT_FALSE(db->TableRename("People", "Other"));
    EXPECT_EQ(db->GetLastError().Number, idaTblExists);
    EXPECT_FALSE(db->TableDelete("Missing"));
    EXPECT_EQ(db->GetLastError().Number, idaTblUnknown);
    // Empty keeps the table information.
    TidaTableInfo before;
    ASSERT_TRUE(db->TableInfo("People", "", before));
    ASSERT_TRUE(db->TableEmpty("People", ""));
    TidaTableInfo after;
    ASSERT_TRUE(db->TableInfo("People", "", after));
    // The information is compared before and after because it is kept in the table itself;
    // emptying must take the records and leave the app name, the version and the time of creation.
    EXPECT_EQ(after.AppName, before.AppName);
    EXPECT_EQ(after.Version.Major, before.Version.Major);
    EXPECT_EQ(after.Created, before.Created);
    // Passwords.
    ASSERT_TRUE(db->TableCreate("Secret", "heslo", PeopleFields, {}, PeopleInfo(), false, ""));
    EXPECT_FALSE(db->TableOpen("Secret", "spatne", {}, {}, TidaTableInfo(), {}, nullptr, nullptr));
    EXPECT_EQ(db->GetLastError().Number, idaTblInvalidPassword);
    EXPECT_EQ(db->GetLastError().DbResult, 10015);
    EXPECT_TRUE(db->TableOpen("Secret", "heslo", {}, {}, TidaTableInfo(), {}, nullptr, nullptr));
    // Params come back as they were given.
    ASSERT_TRUE(db->TableCreate("Params", "", PeopleFields, {}, PeopleInfo(), false, "block-size=12,init-size=0"));
    QString params;
    ASSERT_TRUE(db->TableParams("Params", "", params));
    // The text read back holds the values in force, not the text given: the block size of 12 reads
    // as 8, the initial size of 0 as 1, and a growth size that was not given is listed as well.
    EXPECT_EQ(params, "block-size=8,init-size=1,grow-size=10");
    // Two primary indices.
    TidaIndices twoPrimary = PeopleIndices;
    // The first index is primary already, so marking the second makes two. The error names the
    // second one, ByName, as the duplicate, and no half-made table may stay behind.
    twoPrimary[1].Primary = true;
    EXPECT_FALSE(db->TableCreate("Bad", "", PeopleFields, twoPrimary, PeopleInfo(), false, ""));
    EXPECT_EQ(db->GetLastError().Number, idaTblInvalidIndexDef);
    EXPECT_EQ(db->GetLastError().Info, "duplicate primary index ByName");
    EXPECT_FALSE(db->TableExists("Bad"));
    // Nested transactions.
    t = Open();
    db = t->GetDatabase(); // the transaction belongs to the table's own database
    // Asking while no transaction runs is an ordinary question, so the answer is false and no
    // error is set.
    EXPECT_FALSE(db->TransactionInProgress());
    EXPECT_EQ(db->GetLastError().Number, idaNone);
    // The table is empty here, as TableEmpty took the one record. Eva is added at the outer level
    // and Petr at the inner one. The first rollback undoes the inner level only, which leaves 1
    // record and the outer transaction running; the second takes Eva too and leaves 0.
    ASSERT_TRUE(db->TransactionStart(false));
    Add(t, "Eva", 0);
    ASSERT_TRUE(db->TransactionStart(false));
    Add(t, "Petr", 0);
    db->TransactionRollback();
    EXPECT_EQ(t->GetRecordCount(), 1);
    EXPECT_TRUE(db->TransactionInProgress());
    db->TransactionRollback();
    EXPECT_EQ(t->GetRecordCount(), 0);
}

TEST_F(IdaNxDriver, StreamsAndLocks)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    QBuffer in;
    in.setData("obsah");
    in.open(QIODevice::ReadOnly);
    // The table keeps streams of its own under reserved names, "info" and "dict" in any case of
    // letters. They can be read, but not written or deleted by a caller, and the list leaves them
    // out, so it shows Layout alone.
    EXPECT_FALSE(t->TableStreamWrite("info", in));
    ASSERT_TRUE(t->TableStreamWrite("Layout", in));
    QStringList names;
    t->TableStreamList(names);
    EXPECT_EQ(names, QStringList{"Layout"});
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    ASSERT_TRUE(t->TableStreamRead("INFO", out));
    EXPECT_TRUE(out.data().contains("app-name"));
    EXPECT_FALSE(t->TableStreamDelete("DICT"));
    ASSERT_TRUE(t->TableStreamDelete("Layout"));
    Add(t, "Jan", 0);
    // A second cursor on the same table within the same database. Locks belong to the cursor, not
    // to the session: what one of the two has locked, the other sees as locked by another and may
    // not change.
    IidaDataSourcePtr second = t->Duplicate();
    ASSERT_TRUE(second);
    auto t2 = std::dynamic_pointer_cast<IidaTable>(second);
    ASSERT_TRUE(t->First());
    ASSERT_TRUE(t->RecordLockAcquire());
    EXPECT_EQ(t->RecordIsLocked(), ltYesByUs);
    ASSERT_TRUE(t2->First());
    Rec r(t2);
    ASSERT_TRUE(t2->RecordRead(r.data(), false));
    EXPECT_EQ(t2->RecordIsLocked(), ltYesByAnother);
    EXPECT_FALSE(t2->RecordModify(r.data(), false));
    ASSERT_TRUE(t->RecordLockRelease());
    ASSERT_TRUE(t2->TableLockAcquire());
    EXPECT_EQ(t->TableIsLocked(), ltYesByAnother);
    EXPECT_EQ(t2->TableIsLocked(), ltYesByUs);
}

TEST_F(IdaNxDriver, TemporaryTablesVanishAndAreListedUntilThen)
{
    const QStringList before = TempTableList();
    {
        // The comma and the space in the name are there for the list of temporary tables: an entry
        // has to come back whole, not split into two. The table goes when t leaves this block,
        // which is why the block is needed.
        IidaTablePtr t = Mgr->TableOpen("Local", "Data", "Tmp, work", "", PeopleFields, PeopleIndices, PeopleInfo(),
                                        {ooCanCreate, ooTemporary}, nullptr, nullptr);
        ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
        EXPECT_TRUE(TempTableList().contains("Local\\Data\\Tmp, work"));
        EXPECT_TRUE(Mgr->TableExists("Local", "Data", "Tmp, work"));
    }
    EXPECT_FALSE(Mgr->TableExists("Local", "Data", "Tmp, work"));
    EXPECT_EQ(TempTableList(), before);
    // A table left behind by a crash is deleted at the next start; one that is gone leaves the list.
    IidaDatabasePtr db = Session->DatabaseOpen("Data");
    ASSERT_TRUE(db->TableCreate("Left", "", PeopleFields, {}, PeopleInfo(), false, ""));
    // A crash is imitated by entering names by hand: "Left" exists, "Gone" does not. Both entries
    // must go, since an entry whose table is missing would otherwise stay on the list at each
    // start.
    TempTableAdd("Local", "Data", "Left");
    TempTableAdd("Local", "Data", "Gone");
    DeleteTempTables(*Mgr);
    EXPECT_FALSE(db->TableExists("Left"));
    EXPECT_EQ(TempTableList(), before);
}

TEST_F(IdaNxDriver, TemporaryTablesInMemoryVanishWithoutTheCrashList)
{
    // Memory of the engine inside the program ends with the program, so a
    // crash leaves nothing for the next start to delete; a temporary table in
    // a file beside it is still listed, in this test's own settings.
    ASSERT_EQ(TempTableList(), QStringList());
    {
        IidaTablePtr t = Mgr->TableOpen("Local", "Data", "<Tmp>", "", PeopleFields, PeopleIndices, PeopleInfo(),
                                        {ooCanCreate, ooTemporary, ooInMemory}, nullptr, nullptr);
        ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
        EXPECT_TRUE(t->GetStateOptions().Contains(soTemporary));
        EXPECT_TRUE(Mgr->TableExists("Local", "Data", "<Tmp>"));
        EXPECT_EQ(TempTableList(), QStringList());
        // The second table differs in one option only, ooInMemory, and it alone gets an entry.
        // Both are open at once, so the list is seen to tell them apart.
        IidaTablePtr onDisk = Mgr->TableOpen("Local", "Data", "Tmp", "", PeopleFields, PeopleIndices, PeopleInfo(),
                                             {ooCanCreate, ooTemporary}, nullptr, nullptr);
        ASSERT_TRUE(onDisk) << Mgr->GetLastErrorText().toStdString();
        EXPECT_EQ(TempTableList(), QStringList{"Local\\Data\\Tmp"});
    }
    EXPECT_FALSE(Mgr->TableExists("Local", "Data", "<Tmp>"));
    EXPECT_FALSE(Mgr->TableExists("Local", "Data", "Tmp"));
    EXPECT_EQ(TempTableList(), QStringList());
    // A table in memory that fails to open takes nothing off the list either.
    TempTableAdd("Local", "Data", "<Tmp>");
    // Without ooCanCreate the missing table cannot be opened. The entry made by hand just above
    // must survive the failure, which shows that the path of a table in memory does not touch the
    // list.
    EXPECT_FALSE(Mgr->TableOpen("Local", "Data", "<Tmp>", "", PeopleFields, PeopleIndices, PeopleInfo(),
                                {ooTemporary, ooInMemory}, nullptr, nullptr));
    EXPECT_EQ(TempTableList(), QStringList{"Local\\Data\\<Tmp>"});
}

TEST_F(IdaNxDriver, BadStoresAndConnectionsGiveClearErrors)
{
    if (EngineStoreIsServer())
        GTEST_SKIP() << "folders, store files and their size limit";
    // Connection types without a server yet.
    TidaSessionConfig tcp;
    tcp.Name = "Remote";
    tcp.DBType = stNexus4;
    tcp.ConnType = ctTCP;
    // A host of blanks counts as no host. The session can be added with it; the refusal comes at
    // the opening.
    tcp.Host = "  ";
    ASSERT_TRUE(Mgr->SessionAdd(tcp));
    EXPECT_FALSE(Mgr->SessionOpen("Remote"));
    EXPECT_EQ(Mgr->GetLastError().Number, idaConnInvalidParams);
    // DatabaseCreate takes exactly one non-empty text.
    EXPECT_FALSE(Session->DatabaseCreate("X", {}));
    // The refused argument lists are an empty one, one with a number in place of a text, and one
    // with two entries.
    EXPECT_EQ(Session->GetLastError().Number, idaConnInvalidParams);
    EXPECT_FALSE(Session->DatabaseCreate("X", {1}));
    EXPECT_FALSE(Session->DatabaseCreate("X", {QString(), QString()}));
    QStringList list;
    Session->DatabaseList(list);
    // The database was opened as "Data" but is listed in capitals, so the look-up here has to use
    // them.
    EXPECT_TRUE(list.contains("DATA"));
    // A mistyped name is no new empty database: the folder is not made.
    EXPECT_FALSE(Session->DatabaseOpen(Dir.file("Dta")));
    EXPECT_EQ(Session->GetLastError().Number, idaDbUnknown);
    EXPECT_FALSE(QFileInfo::exists(Dir.file("Dta")));
    // DatabaseCreate makes the folder of its alias.
    ASSERT_TRUE(Session->DatabaseCreate("Fresh", {Dir.file("fresh/db")}));
    EXPECT_TRUE(QFileInfo(Dir.file("fresh/db")).isDir());
    EXPECT_TRUE(Session->DatabaseOpen("Fresh"));
    EXPECT_TRUE(Session->DatabaseDelete("Fresh"));
    EXPECT_FALSE(Session->ValidTableName("a.b.c"));
    EXPECT_TRUE(Session->ValidTableName("a.b"));
    // A file that is no database.
    QDir().mkpath(Dir.file("junk"));
    // The file must bear the name under which the driver looks for its store, or the folder would
    // simply be one without a database. The layer answers with its general error, and only the
    // engine's code tells that the file is corrupt.
    QFile junk(Dir.file("junk/") + EngineStoreFileName);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'j'));
    junk.close();
    EXPECT_FALSE(Session->DatabaseOpen(Dir.file("junk")));
    EXPECT_EQ(Session->GetLastError().Number, idaError);
    EXPECT_EQ(Session->GetLastError().DbResult, nxeCorruptFile);
    // A read-only folder.
    if (geteuid() != 0) {
        QDir().mkpath(Dir.file("ro"));
        chmod(Dir.file("ro").toLocal8Bit().constData(), 0500);
        EXPECT_FALSE(Session->DatabaseOpen(Dir.file("ro")));
        EXPECT_EQ(Session->GetLastError().DbResult, nxeReadOnly);
        chmod(Dir.file("ro").toLocal8Bit().constData(), 0700);
    }
    // A full disk: the batch fails as a whole.
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    // The size limit is a matter of the engine's database, which is reached through the driver's
    // own class rather than the common interface. The limit is 98304 bytes, while the photos of
    // the batch take 50 times 5000, that is 250000. Some records would fit, so a count of 0
    // afterwards means that those were taken back.
    auto* nx = dynamic_cast<TidaNexusDatabase*>(t->GetDatabase().get());
    ASSERT_TRUE(nx);
    ASSERT_EQ(nx->GetEngineDatabase().SetMaxSize(96 * 1024), nxOK);
    const int n = 50;
    std::vector<char> recs(size_t(t->GetRecordSize()) * n, 0);
    for (int i = 0; i < n; ++i)
        t->SetValue(recs.data() + i * t->GetRecordSize(), "Photo",
                    QVariant::fromValue(NewMemoryIStream(QByteArray(5000, 'x'))));
    EXPECT_FALSE(t->RecordsAdd(recs.data(), n));
    EXPECT_EQ(t->GetLastError().Number, idaTblCannotWriteRecord);
    EXPECT_EQ(t->GetLastError().DbResult, nxeDiskFull);
    EXPECT_EQ(t->GetRecordCount(), 0);
    // The records stay the caller's after the failed write, and each still holds its photo, so
    // they are released one by one.
    for (int i = 0; i < n; ++i)
        t->RecordNull(recs.data() + i * t->GetRecordSize());
}

// A graphic file through one session, its links through another, in one
// thread: a transaction begun on one database covers the writes of both.
TEST_F(IdaNxDriver, TwoSessionsOfOneThreadWriteInsideOneTransaction)
{
    // A second session to the same engine (or server) as the fixture's.
    TidaSessionConfig cfg = Mgr->GetSessionConfigByName("Local");
    // Only the name changes; every other setting is copied, so both sessions lead to the same
    // store.
    cfg.Name = "Application";
    ASSERT_TRUE(Mgr->SessionAdd(cfg));
    IidaTablePtr people = Open();
    ASSERT_TRUE(people);
    IidaTablePtr links = Mgr->TableOpen("Application", "Data", "Links", "", PeopleFields, PeopleIndices,
                                        PeopleInfo(), {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(links) << Mgr->GetLastErrorText().toStdString();
    IidaDatabasePtr db = people->GetDatabase();
    // The rollback goes first, while both tables are empty: it must leave 0 in each, and the
    // commit after it 1. In the other order the records of the commit would be counted in the
    // round of the rollback.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        ASSERT_TRUE(db->TransactionStart(false));
        Add(people, "Adam", 30000);
        Add(links, "odkaz", 30000);
        // The transaction was started through the other session's database, and this one has to
        // report it as its own. Were it not part of it, the rollback would leave the link in
        // place.
        EXPECT_TRUE(links->GetDatabase()->TransactionInProgress());
        if (commit)
            ASSERT_TRUE(db->TransactionCommit());
        else
            db->TransactionRollback();
        EXPECT_EQ(people->GetRecordCount(), commit ? 1 : 0);
        EXPECT_EQ(links->GetRecordCount(), commit ? 1 : 0);
    }
    CloseAndNil(links);
    CloseAndNil(people);
}

// The two threads take turns through the data and one flag: the worker adds a record and sets the
// flag, this thread checks that it sees 1 and adds the second, and the worker waits until it
// counts 2. Each side thus has to see a commit of the other.
TEST_F(IdaNxDriver, TwoSessionsOnTwoThreadsSeeEachOthersCommits)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    // -1 means that the worker never got as far as counting, which differs from a count that came
    // out too low.
    std::atomic<int> seen{-1};
    std::atomic<bool> added{false};
    // A database server has no folders: there the database by its name.
    const QString folder = EngineStoreIsServer() ? QStringLiteral("Data") : Dir.path();
    TidaSessionConfig cfg = Mgr->GetSessionConfigByName("Local");
    cfg.Name = "Worker";
    // The worker makes its own manager and session and shares no table with this thread. It takes
    // the local variables by reference, so they have to live until it has ended.
    QThread* th = QThread::create([&] {
        auto mgr = std::make_shared<TidaManager>();
        mgr->SessionAdd(cfg);
        IidaTablePtr w = mgr->TableOpen("Worker", folder, "People", "", PeopleFields, PeopleIndices, PeopleInfo(),
                                        {}, nullptr, nullptr);
        if (!w)
            return;
        std::vector<char> rec(size_t(w->GetRecordSize()), 0);
        w->SetValue(rec.data(), "Name", QStringLiteral("z vlákna"));
        w->RecordAdd(rec.data());
        w->RecordNull(rec.data());
        added = true;
        // The wait is bounded: 2000 rounds of 5 ms, at least 10 seconds. If the second record
        // never shows, the worker still ends and hands over the count it has.
        for (int i = 0; i < 2000 && w->GetRecordCount() < 2; ++i)
            QThread::msleep(5);
        seen = w->GetRecordCount();
        CloseAndNil(w);
    });
    th->start();
    for (int i = 0; i < 2000 && !added; ++i)
        QThread::msleep(5);
    ASSERT_TRUE(added);
    EXPECT_EQ(t->GetRecordCount(), 1);
    Add(t, "z hlavního", 0);
    // The 20 seconds leave room for the worker's own wait of about 10. Only a thread that has
    // ended may be deleted, so the wait comes before the delete.
    ASSERT_TRUE(th->wait(20000));
    delete th;
    EXPECT_EQ(seen, 2);
}

} // namespace

namespace nxtest {

// A text reaches a record longer than its field when a record is filled by
// its bytes (a layout of the caller's, a copy from a wider table); the
// driver refuses to write it rather than cut it short.
struct LongTextCase
{
    const char* Name;
    const char* Field;
    // The shortest lengths used are one over the limit: 41 for Name, which holds 40, and 11 for
    // Code, which holds 10.
    int Length;
    bool Batch;
    // Chooses the change of a stored record and goes before Batch, which then has no effect. With
    // both false a single record is added.
    bool Modify;
};
void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.Name; }

class IdaNxLongText : public NxFixture, public testing::WithParamInterface<LongTextCase>
{
};

TEST_P(IdaNxLongText, IsRefusedWithTheMappingErrorAndNothingIsWritten)
{
    const LongTextCase& c = GetParam();
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    Add(t, "Adam", 30000);
    Rec r(t);
    t->SetValue(r.data(), "Name", "Eva");
    int offset = -1;
    // The place of the field in the record is taken from the table's own layout. An offset of -1
    // left after the loop means that the case names no such field, and the test stops before it
    // writes into the record.
    for (const TidaFieldInfo& f : t->GetFieldsInfo())
        if (f.Def.Name == QLatin1String(c.Field))
            offset = f.LogOffset;
    ASSERT_GE(offset, 0);
    // The record keeps a four-byte handle, not the text. The handle it held is released first, and
    // the new one is then copied in its place, so the record owns it from there on. The bytes are
    // set directly so that the length is not checked on the way in, only at the write.
    uint32_t h = IdaRefs::NewString(QString(c.Length, QLatin1Char('x')));
    uint32_t old;
    std::memcpy(&old, static_cast<char*>(r.data()) + offset, 4);
    IdaRefs::Release(old);
    std::memcpy(static_cast<char*>(r.data()) + offset, &h, 4);
    bool ok;
    if (c.Modify) {
        ASSERT_TRUE(t->First());
        ok = t->RecordModify(r.data(), false);
    } else if (c.Batch)
        ok = t->RecordsAdd(r.data(), 1);
    else
        ok = t->RecordAdd(r.data());
    EXPECT_FALSE(ok);
    EXPECT_EQ(t->GetLastError().Number, idaTblMapping);
    EXPECT_TRUE(t->GetLastErrorText().contains(QStringLiteral("delší než"))) << t->GetLastErrorText().toStdString();
    // The one record is still Adam, so the refused add left nothing behind and the refused change
    // did not touch the record the cursor stood on.
    EXPECT_EQ(t->GetRecordCount(), 1);
    ASSERT_TRUE(t->First());
    EXPECT_EQ(NameAt(t), "Adam");
    CloseAndNil(t);
}

INSTANTIATE_TEST_SUITE_P(, IdaNxLongText,
                         testing::Values(LongTextCase{"UniAdd", "Name", 41, false, false},
                                         LongTextCase{"UniBatch", "Name", 100, true, false},
                                         LongTextCase{"UniModify", "Name", 41, false, true},
                                         LongTextCase{"AnsiAdd", "Code", 11, false, false}),
                         [](const testing::TestParamInfo<LongTextCase>& i) { return std::string(i.param.Name); });

} // namespace nxtest

namespace nxtest {

// The engine's result codes as the callers know them, and the layer's error
// of each (every code not listed is the general error).
struct EngineCodeCase
{
    int Code;
    TidaErrorNumber Number;
};
void PrintTo(const EngineCodeCase& c, std::ostream* os) { *os << "code" << c.Code; }

class EngineCodes : public testing::TestWithParam<EngineCodeCase>
{
};

// The mapping is checked by both ways in: as a plain function and through the check that throws.
// The exception has to carry the layer's number, the engine's code unchanged and a text that is
// not empty.
TEST_P(EngineCodes, MapToTheLayersError)
{
    const EngineCodeCase& c = GetParam();
    EXPECT_EQ(EngineResultToIdaError(c.Code), c.Number);
    try {
        CheckEngineResult(c.Code);
        ADD_FAILURE() << "no exception";
    } catch (const EidaException& e) {
        EXPECT_EQ(e.Error.Number, c.Number);
        EXPECT_EQ(e.Error.DbResult, c.Code);
        EXPECT_FALSE(e.Error.Info.isEmpty());
    }
}

// The last three codes, 10067, 8706 and 15500, are examples of those without an error of their
// own: they fall back to idaError.
INSTANTIATE_TEST_SUITE_P(, EngineCodes,
                         testing::Values(EngineCodeCase{8710, idaTblNoRecord}, EngineCodeCase{10014, idaDbUnknown},
                                         EngineCodeCase{10018, idaDbUnknown},
                                         EngineCodeCase{10015, idaTblInvalidPassword},
                                         EngineCodeCase{10024, idaTblUnknown}, EngineCodeCase{10039, idaTblUnknown},
                                         EngineCodeCase{10031, idaTblOpened},
                                         EngineCodeCase{10036, idaConnInvalidUserPass},
                                         EngineCodeCase{10253, idaTblNotExclusive},
                                         EngineCodeCase{12039, idaConnInvalidServerVersion},
                                         EngineCodeCase{12289, idaNotSupported}, EngineCodeCase{13060, idaTblExists},
                                         EngineCodeCase{15461, idaTimeout}, EngineCodeCase{11276, idaConnLost},
                                         EngineCodeCase{10067, idaError},
                                         EngineCodeCase{8706, idaError}, EngineCodeCase{15500, idaError}),
                         [](const testing::TestParamInfo<EngineCodeCase>& i) {
                             // The code makes the name of the test, which works as long as no code
                             // is listed twice, since the names within a suite must differ.
                             return "code" + std::to_string(i.param.Code);
                         });

} // namespace nxtest

namespace {

// Names read alone through the table agree with whole records; every other
// field of the records is left empty; a field the helper cannot read alone
// gives whole records.
TEST_F(IdaNxDriver, BatchesOfSomeFieldsReadThoseFieldsAlone)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    // The number is padded to two digits so that the order by name is also the order by number:
    // without it "10" would sort before "2", and the rows could not be compared by their position.
    for (int i = 0; i < 30; ++i)
        Add(t, QStringLiteral("Člověk %1").arg(i, 2, 10, QLatin1Char('0')), 40000 + i, QStringLiteral("K%1").arg(i));
    t->SetActiveIndex("ByName");
    const int size = t->GetRecordSize();
    const int name = t->FieldIndex("Name"), born = t->FieldIndex("Born"), code = t->FieldIndex("Code");
    auto walk = [&](const QList<int>& Fields) {
        QStringList out;
        std::vector<char> buf(size_t(size) * 7, 0);
        EXPECT_TRUE(t->First());
        // Thirty records in batches of seven give 7, 7, 7, 7 and 2, and a sixth call reads nothing
        // and ends the loop. The limit of ten rounds keeps a read that never runs dry from hanging
        // the test.
        for (int guard = 0; guard < 10; ++guard) {
            int read = 0;
            IdaRecordsReadFields(*t, buf.data(), 7, read, Fields, rdForward);
            if (read <= 0)
                break;
            for (int i = 0; i < read; ++i) {
                void* rec = buf.data() + size_t(size) * size_t(i);
                out << t->GetValue(rec, name).toString() + u'|' + t->GetValue(rec, born).toString() + u'|' +
                           t->GetValue(rec, code).toString();
                // Besides releasing the texts, this empties the record for the next batch. A value
                // left from an earlier batch would look like a field that was read although it was
                // not asked for.
                t->RecordNull(rec);
            }
        }
        return out;
    };
    const QStringList names = walk({name});
    ASSERT_EQ(names.size(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(names[i], QStringLiteral("Člověk %1|0|").arg(i, 2, 10, QLatin1Char('0')));
    // The fields are asked for in another order than the output has, which must not matter: row 29
    // reads "|40029|K29", with the name empty.
    const QStringList codes = walk({code, born});
    ASSERT_EQ(codes.size(), 30);
    EXPECT_EQ(codes[29], QStringLiteral("|40029|K29"));
    // A number that names no field reads the whole records.
    const QStringList whole = walk({name, 99});
    ASSERT_EQ(whole.size(), 30);
    EXPECT_EQ(whole[3], QStringLiteral("Člověk 03|40003|K3"));
}

// The blob of a key's record handed on alone agrees with the record that
// RecordFind reads, and stands the cursor on it.
struct KeyBlobCase
{
    const char* Name;
    const char* Key;
    bool Found;
    QByteArray Photo;
};

void PrintTo(const KeyBlobCase& c, std::ostream* os) { *os << c.Name; }

class IdaNxKeyBlob : public NxFixture, public testing::WithParamInterface<KeyBlobCase>
{
};

TEST_P(IdaNxKeyBlob, IsTheBlobOfTheRecordThatRecordFindReads)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    Add(t, QStringLiteral("Bedřich"), 40001);
    {
        Rec r(t);
        t->SetValue(r.data(), "Name", QStringLiteral("Anna"));
        // The length is given because of the zero byte in the middle: the ten bytes would
        // otherwise end after the first four. The blob must come back with the zero and what
        // follows it.
        t->SetValue(r.data(), "Photo", QVariant::fromValue(NewMemoryIStream(QByteArray("\x89PNG\0obraz", 10))));
        ASSERT_TRUE(t->RecordAdd(r.data())) << t->GetLastErrorText().toStdString();
    }
    Add(t, QStringLiteral("Cyril"), 40003);
    t->SetActiveIndex("ByName");
    // The look-up helper can also work with a source that lacks this interface. The check makes
    // sure that the table's own way is the one under test here.
    ASSERT_TRUE(dynamic_cast<IidaKeyBlobSource*>(t.get()));
    const int photo = t->FieldIndex("Photo");
    const QString key = QString::fromUtf8(GetParam().Key);

    Rec k(t);
    t->SetValue(k.data(), "Name", key);
    // The old content must be gone in every case, also when no record is found or the record has
    // no photo. These two give the same empty bytes and are told apart by the result: false for
    // "Dana", true for "Bedřich".
    QByteArray blob("left over");
    ASSERT_EQ(IdaRecordFindBlob(*t, k.data(), 1, photo, blob), GetParam().Found);
    EXPECT_EQ(blob, GetParam().Photo);
    if (GetParam().Found) {
        EXPECT_EQ(NameAt(t), key);
    }
    // The same through a look-up resolved once for the table.
    TidaKeyBlobLookup lookup(QStringLiteral("Photo"));
    // The first round has to find the field by its name, the second can use what the look-up kept.
    // Both must give the same answer.
    for (int round = 0; round < 2; ++round) {
        QByteArray again("left over");
        EXPECT_EQ(lookup.Find(t, k.data(), 1, again), GetParam().Found) << "round " << round;
        EXPECT_EQ(again, GetParam().Photo) << "round " << round;
    }

    // What a source without the look-up of its own answers.
    Rec r(t);
    // A buffer of its own, as RecordFind writes the whole record it finds over the key.
    t->SetValue(r.data(), "Name", key);
    ASSERT_EQ(t->RecordFind(r.data(), true, 1), GetParam().Found);
    if (GetParam().Found) {
        EXPECT_EQ(IdaStreamContent(t->GetValue(r.data(), "Photo").value<IStreamPtr>()), blob);
    }
}

INSTANTIATE_TEST_SUITE_P(, IdaNxKeyBlob,
                         testing::Values(KeyBlobCase{"WithBlob", "Anna", true, QByteArray("\x89PNG\0obraz", 10)},
                                         KeyBlobCase{"WithoutBlob", "Bedřich", true, QByteArray()},
                                         KeyBlobCase{"NoRecord", "Dana", false, QByteArray()}),
                         [](const testing::TestParamInfo<KeyBlobCase>& i) { return std::string(i.param.Name); });

TEST_F(IdaNxDriver, KeyBlobLookupFollowsATableOpenedAgain)
{
    TidaKeyBlobLookup lookup(QStringLiteral("Photo"));
    // Each round opens the table anew while the look-up lives on, so whatever it kept about the
    // first table no longer holds in the second round. The first round finds the table empty and
    // adds the record, the second changes the photo of the same record.
    for (const QByteArray& photo : {QByteArray("první"), QByteArray("druhá")}) {
        IidaTablePtr t = Open();
        ASSERT_TRUE(t);
        Rec r(t);
        t->SetValue(r.data(), "Name", QStringLiteral("Anna"));
        t->SetValue(r.data(), "Photo", QVariant::fromValue(NewMemoryIStream(photo)));
        if (t->GetRecordCount() == 0) {
            ASSERT_TRUE(t->RecordAdd(r.data()));
        } else {
            t->SetActiveIndex("ByName");
            ASSERT_TRUE(t->SeekF({QStringLiteral("Anna")}, true));
            // True lets the write take the photo too, which is the only thing that differs from
            // the stored record.
            ASSERT_TRUE(t->RecordModify(r.data(), true));
        }
        t->SetActiveIndex("ByName");
        QByteArray blob;
        EXPECT_TRUE(lookup.Find(t, r.data(), 1, blob));
        EXPECT_EQ(blob, photo);
        t->Close();
    }
}

TEST_F(IdaNxDriver, KeyBlobOfAFieldThatHoldsNoBlobIsRefused)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    Add(t, QStringLiteral("Anna"), 40001);
    t->SetActiveIndex("ByName");
    Rec k(t);
    t->SetValue(k.data(), "Name", QStringLiteral("Anna"));
    QByteArray blob;
    // The record of the key exists, so the refusals come from the field alone: Born is a date, and
    // 99 is the number of no field.
    EXPECT_FALSE(IdaRecordFindBlob(*t, k.data(), 1, t->FieldIndex("Born"), blob));
    EXPECT_FALSE(IdaRecordFindBlob(*t, k.data(), 1, 99, blob));
    EXPECT_TRUE(blob.isEmpty());
}

// A record to write leaves the number to the engine, but a key on the
// auto-increment field looks for the number it names.
TEST_F(IdaNxDriver, KeysOnAnAutoIncrementFieldFindTheirNumber)
{
    IidaTablePtr t = Open();
    ASSERT_TRUE(t);
    Add(t, "Adam", 1);
    Add(t, "Bára", 2);
    Add(t, "Cyril", 3);
    t->SetActiveIndex("ById");
    ASSERT_TRUE(t->SeekF({2}, true));
    EXPECT_EQ(NameAt(t), "Bára");
    Rec r(t);
    // The number is given as unsigned here and as a plain integer in the seek above; either has to
    // find its record.
    ASSERT_TRUE(t->RecordFindF({QVariant::fromValue(3u)}, r.data(), false));
    EXPECT_EQ(t->GetValue(r.data(), "Name").toString(), "Cyril");
    EXPECT_FALSE(t->SeekF({9}, true));
    // Both ends belong to the range: from 2 to 3 gives two records.
    ASSERT_TRUE(t->RangeApplyF({2}, {3}));
    EXPECT_EQ(t->GetRecordCount(), 2);
    t->RangeClear();
}

} // namespace

} // namespace idanxdrivertest

