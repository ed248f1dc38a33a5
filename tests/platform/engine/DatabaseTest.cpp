/*
 * Runs the database layer against real store files in temporary folders and checks result codes as
 * well as stored data. The tests build tables from a dictionary, write through cursors, and then
 * read back through the same connection, a new one or one in another thread. Transactions belong
 * to the database object, but database objects of one thread on the same store share them. Locks
 * belong to single cursors and end with them. Cursors are therefore often closed in an inner block
 * or by reset, as an open cursor keeps a table from being deleted or renamed.
 */
#include "EngineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

namespace databasetest {

namespace {

// Builds a dictionary with 24 fields, one for each type tested. The round-trip test addresses them
// by position, for instance 18 for Short, 20 for Blob and 21 for Memo, so a new field belongs at
// the end or those numbers have to move.
TnxDictionary AllTypes()
{
    TnxDictionary d;
    d.Fields = {Fld("Id", nxtAutoInc),       Fld("Flag", nxtBoolean),   Fld("B", nxtByte),
                Fld("W16", nxtWord16),       Fld("W32", nxtWord32),     Fld("I8", nxtInt8),
                Fld("I16", nxtInt16),        Fld("I32", nxtInt32),      Fld("I64", nxtInt64),
                Fld("S", nxtSingle),         Fld("D", nxtDouble),       Fld("E", nxtExtended),
                Fld("Dt", nxtDate),          Fld("Tm", nxtTime),        Fld("DtTm", nxtDateTime),
                Fld("Ch", nxtChar),          Fld("WCh", nxtWideChar),   Fld("Bytes", nxtByteArray, 4),
                Fld("Short", nxtShortString, 5), Fld("Wide", nxtWideString, 40), Fld("Blob", nxtBlob),
                Fld("Memo", nxtBlobMemo),    Fld("Pic", nxtBlobGraphic), Fld("WMemo", nxtBlobWideMemo)};
    d.Indexes = {Idx("PK", {Key("Id")}, true)};
    // Index numbers start at 1 here: 1 means PK, which is element 0 of Indexes.
    d.DefaultIndex = 1;
    return d;
}

TEST(EngineDatabase, EveryFieldTypeRoundTripsThroughTheFile)
{
    karbo::test::TempDir dir;
    // One value per field of AllTypes, in the same order. The integers sit at the edge of their
    // type, such as 255 for a byte and -128 for Int8. The Single gets 1.5, which binary holds
    // exactly, so it can be compared for equality. The byte arrays carry their length because the
    // first one starts with a zero byte, where a C string would end.
    TnxValues in{TnxValue(),
                 TnxValue::Int(1),
                 TnxValue::Int(255),
                 TnxValue::Int(65535),
                 TnxValue::Int(4294967295LL),
                 TnxValue::Int(-128),
                 TnxValue::Int(-32768),
                 TnxValue::Int(-2147483647 - 1),
                 TnxValue::Int(std::numeric_limits<qint64>::max()),
                 TnxValue::Float(1.5),
                 TnxValue::Float(-1e300),
                 TnxValue::Float(3.25),
                 TnxValue::Int(44260),
                 TnxValue::Float(0.5),
                 TnxValue::Float(44260.25),
                 TnxValue::Text("x"),
                 TnxValue::Text(QString::fromUtf8("ř")),
                 TnxValue::Bytes(QByteArray("\x00\x01\x02\x03", 4)),
                 TnxValue::Text(QString::fromUtf8("Žluťoučký")),
                 TnxValue::Text(QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy")),
                 TnxValue::Bytes(QByteArray(300000, '\x7f')),
                 TnxValue::Text(QString::fromUtf8("řádek 1\r\nřádek 2")),
                 TnxValue::Bytes(QByteArray("\x89PNG", 4)),
                 TnxValue::Text(QString::fromUtf8("široký text ✓"))};
    {
        // The block closes the cursor and the database, so the values compared below come through
        // a new connection.
        auto db = OpenDb(dir.path());
        ASSERT_EQ(db->TableBuild(false, "All", "", AllTypes()), nxOK) << LastEngineMessage().toStdString();
        auto c = OpenCursor(*db, "All");
        // A copy, because Insert writes the assigned number into the record it is given.
        TnxValues r = in;
        ASSERT_EQ(c->Insert(r), nxOK) << LastEngineMessage().toStdString();
        EXPECT_EQ(r[0].AsInt(), 1); // numbered
    }
    // A new connection reads the file.
    auto db = OpenDb(dir.path());
    auto c = OpenCursor(*db, "All");
    c->SetToBegin();
    ASSERT_EQ(c->Next(), nxOK);
    TnxValues out;
    ASSERT_EQ(c->RecordGet(out, true), nxOK);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(out[0].AsInt(), 1);
    const QVector<QString> expectShort{"Žluťo"};
    // Starts at 1, since field 0 went in as NULL and came back numbered.
    for (int i = 1; i < in.size(); ++i) {
        // The size of 5 counts characters and not UTF-8 bytes: "Žluťo" is five characters but
        // seven bytes.
        if (i == 18)
            EXPECT_EQ(out[i].AsText(), QString::fromUtf8("Žluťo")) << "short string cut to its size";
        else
            EXPECT_TRUE(out[i] == in[i]) << "field " << i << ": " << out[i].AsText().left(40).toStdString();
    }
    // Blobs not asked for are only marked.
    TnxValues marks;
    // Without blobs, a field that holds one comes back as the integer 1 in place of its content.
    ASSERT_EQ(c->RecordGet(marks, false), nxOK);
    EXPECT_TRUE(marks[20].IsInt());
    EXPECT_EQ(marks[20].AsInt(), 1);
    // Naming a field fetches that blob alone; Memo is still only marked.
    ASSERT_EQ(c->RecordGet(marks, false, {"Blob"}), nxOK);
    EXPECT_EQ(marks[20].AsBytes().size(), 300000);
    EXPECT_TRUE(marks[21].IsInt());
    // The dictionary comes back as it was built.
    TnxDictionary d;
    // The table was built as "All", so this also shows that table names ignore case.
    ASSERT_EQ(db->TableGetDictionary("ALL", "", d), nxOK);
    ASSERT_EQ(d.Fields.size(), AllTypes().Fields.size());
    for (int i = 0; i < d.Fields.size(); ++i) {
        EXPECT_EQ(d.Fields[i].Type, AllTypes().Fields[i].Type);
        EXPECT_EQ(d.Fields[i].Units, AllTypes().Fields[i].Units);
    }
    EXPECT_EQ(d.DefaultIndex, 1);
    // The third argument of Idx made the index unique, which the dictionary keeps as AllowDups
    // being false.
    EXPECT_FALSE(d.Indexes[0].AllowDups);
}

TEST(EngineDatabase, AutoIncNumbersZeroAndNullAndMovesPastGivenValues)
{
    karbo::test::TempDir dir;
    auto db = OpenDb(dir.path());
    TnxDictionary d;
    d.Fields = {Fld("Id", nxtAutoInc), Fld("V", nxtInt32)};
    ASSERT_EQ(db->TableBuild(false, "A", "", d), nxOK);
    auto c = OpenCursor(*db, "A");
    // The rows build on each other, so their order matters. NULL and 0 ask for the next number: 1,
    // then 2. A given 10 lifts the counter, so the next is 11. A given 5 is stored as it is but
    // does not pull the counter back, so the last is 12.
    struct
    {
        TnxValue Given;
        qint64 Expected;
    } cases[] = {{TnxValue(), 1}, {TnxValue::Int(0), 2}, {TnxValue::Int(10), 10}, {TnxValue(), 11},
                 {TnxValue::Int(5), 5}, {TnxValue::Int(0), 12}};
    for (auto& k : cases) {
        TnxValues r{k.Given, TnxValue::Int(0)};
        ASSERT_EQ(c->Insert(r), nxOK);
        EXPECT_EQ(r[0].AsInt(), k.Expected);
    }
}

TEST(EngineDatabase, TableOperationCodes)
{
    karbo::test::TempDir dir;
    auto session = std::make_shared<TEngineSession>();
    auto db = OpenDb(dir.path(), omReadWrite, session);
    TnxDictionary d;
    d.Fields = {Fld("V", nxtInt32)};
    ASSERT_EQ(db->TableBuild(false, "One", "", d), nxOK);
    ASSERT_EQ(db->TableBuild(false, "Two", "", d), nxOK);
    ASSERT_EQ(db->TableBuild(false, "Secret", "heslo", d), nxOK);
    std::unique_ptr<TEngineCursor> c;
    EXPECT_EQ(db->CursorOpen("Missing", "", omReadWrite, smShared, 1000, c), nxeNoSuchTable);
    // Names that differ only in case are the same table, for building as well as for renaming.
    EXPECT_EQ(db->TableBuild(false, "one", "", d), nxeTableExists);
    EXPECT_EQ(db->TableRename("One", "TWO", ""), nxeTableExists);
    EXPECT_EQ(db->TableRename("Missing", "Three", ""), nxeNoSuchTable);
    {
        // While this shared cursor lives, the table can be neither deleted nor renamed, nor opened
        // exclusively. The end of the block lifts all three.
        auto open = OpenCursor(*db, "One");
        EXPECT_EQ(db->TableDelete("One", ""), nxeTableOpen);
        EXPECT_EQ(db->TableRename("One", "Three", ""), nxeTableOpen);
        std::unique_ptr<TEngineCursor> ex;
        EXPECT_EQ(db->CursorOpen("One", "", omReadWrite, smExclusive, 1000, ex), nxeTableNotExclusive);
    }
    {
        // The other way round: an exclusive cursor keeps out a shared one, even from the same
        // database object.
        auto ex = OpenCursor(*db, "One", smExclusive);
        std::unique_ptr<TEngineCursor> other;
        EXPECT_EQ(db->CursorOpen("One", "", omReadWrite, smShared, 1000, other), nxeTableNotExclusive);
    }
    EXPECT_EQ(db->TableRename("One", "Three", ""), nxOK);
    bool exists = true;
    ASSERT_EQ(db->TableExists("One", exists), nxOK);
    EXPECT_FALSE(exists);
    EXPECT_EQ(db->CursorOpen("Secret", "", omReadWrite, smShared, 1000, c), nxeInvalidPassword);
    EXPECT_EQ(db->CursorOpen("Secret", "jine", omReadWrite, smShared, 1000, c), nxeInvalidPassword);
    EXPECT_EQ(db->CursorOpen("Secret", "heslo", omReadWrite, smShared, 1000, c), nxOK);
    c.reset();
    session->PasswordAdd("heslo"); // the session's list opens it too
    EXPECT_EQ(db->CursorOpen("Secret", "", omReadWrite, smShared, 1000, c), nxOK);
    c.reset();
    // The session's list still holds the right password, but a wrong old password given here is
    // refused all the same.
    EXPECT_EQ(db->TableChangePassword("Secret", "spatne", "nove"), nxeInvalidPassword);
    EXPECT_EQ(db->TableChangePassword("Secret", "heslo", ""), nxOK);
    // Emptied first, so the open that follows cannot owe its success to the session's list.
    session->PasswordRemoveAll();
    EXPECT_EQ(db->CursorOpen("Secret", "", omReadWrite, smShared, 1000, c), nxOK);
    c.reset();
    EXPECT_EQ(db->TableDelete("Three", ""), nxOK);
    QStringList list;
    ASSERT_EQ(db->TableGetList(list), nxOK);
    // The order is by name and not by creation, as Two was built before Secret. One is gone
    // because it was renamed to Three and then deleted.
    EXPECT_EQ(list, (QStringList{"Secret", "Two"}));
}

TEST(EngineDatabase, EmptyKeepsStreamsAndNestedTransactionsRollBack)
{
    karbo::test::TempDir dir;
    auto db = OpenDb(dir.path());
    TnxDictionary d;
    d.Fields = {Fld("V", nxtInt32)};
    ASSERT_EQ(db->TableBuild(false, "T", "", d), nxOK);
    {
        auto c = OpenCursor(*db, "T");
        ASSERT_EQ(c->StreamWrite("INFO", "file-type=3"), nxOK);
        TnxValues r{TnxValue::Int(1)};
        ASSERT_EQ(c->Insert(r), nxOK);
        // DICT is a reserved name: it appears in the list of streams though nothing here wrote it,
        // and a write to it is refused.
        EXPECT_EQ(c->StreamWrite("DICT", "x"), nxeInvalidParameter);
        QStringList names;
        ASSERT_EQ(c->StreamList(names), nxOK);
        EXPECT_EQ(names, (QStringList{"DICT", "INFO"}));
    }
    // Emptying takes the rows and leaves the streams. The block above has closed its cursor by
    // now.
    ASSERT_EQ(db->TableEmpty("T", ""), nxOK);
    auto c = OpenCursor(*db, "T");
    // Starts at -1, so a zero below must have been written by the call.
    qint64 n = -1;
    ASSERT_EQ(c->RecordCount(n), nxOK);
    EXPECT_EQ(n, 0);
    QByteArray info;
    ASSERT_EQ(c->StreamRead("info", info), nxOK);
    EXPECT_EQ(info, QByteArray("file-type=3"));

    int level = 7;
    EXPECT_EQ(db->TransactionGetLevel(level), nxeNoTransaction);
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    TnxValues r{TnxValue::Int(1)};
    ASSERT_EQ(c->Insert(r), nxOK);
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    ASSERT_EQ(db->TransactionGetLevel(level), nxOK);
    // Levels count from 0 here, so the second nested start gives 1.
    EXPECT_EQ(level, 1);
    r = {TnxValue::Int(2)};
    ASSERT_EQ(c->Insert(r), nxOK);
    // The record with 2 goes and the one with 1 stays until the outer level is rolled back as
    // well.
    ASSERT_EQ(db->TransactionRollback(), nxOK); // only the inner level goes
    ASSERT_EQ(c->RecordCount(n), nxOK);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(db->TransactionRollback(), nxOK);
    ASSERT_EQ(c->RecordCount(n), nxOK);
    EXPECT_EQ(n, 0);
    // A transaction marked corrupted cannot be committed.
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    ASSERT_EQ(db->TransactionCorrupted(), nxOK);
    // The refused commit leaves the transaction open, so it still has to be rolled back. Only
    // after that does a commit report that there is none.
    EXPECT_EQ(db->TransactionCommit(), nxeTransactionCorrupted);
    ASSERT_EQ(db->TransactionRollback(), nxOK);
    EXPECT_EQ(db->TransactionCommit(), nxeNoTransaction);
}

// A watch hears every level of the running transaction end, in order, and
// writes what it kept inside the transaction before it commits; a watch that
// cannot write refuses the commit, and the rows roll back. After the
// transaction ends the store forgets the watch.
TEST(EngineDatabase, ATransactionWatchHearsItsLevelsAndWritesBeforeTheCommit)
{
    karbo::test::TempDir dir;
    auto db = OpenDb(dir.path());
    TnxDictionary d;
    d.Fields = {Fld("V", nxtInt32)};
    ASSERT_EQ(db->TableBuild(false, "T", "", d), nxOK);
    auto c = OpenCursor(*db, "T");
    QStringList heard;
    // The watch captures this by reference, so changing it later decides the outcome of a commit
    // already being watched.
    bool canWrite = true;
    auto watch = std::make_shared<TTransactionWatch>();
    // Returning false refuses the commit. The stream is written while the transaction is still
    // open and so is committed or undone with its rows.
    watch->Committing = [&] {
        heard << QStringLiteral("commit");
        return canWrite && c->StreamWrite("KEPT", "written once") == nxOK;
    };
    watch->Ended = [&](int Level, bool Committed) {
        heard << QStringLiteral("%1 %2").arg(Level).arg(Committed ? "kept" : "undone");
    };
    int level = 0;
    EXPECT_EQ(db->TransactionWatch(watch, level), nxeNoTransaction);

    ASSERT_EQ(db->TransactionStart(false), nxOK);
    ASSERT_EQ(db->TransactionWatch(watch, level), nxOK);
    // The watch counts levels from 1, unlike TransactionGetLevel, which gives 0 for the outermost.
    EXPECT_EQ(level, 1);
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    ASSERT_EQ(db->TransactionWatch(watch, level), nxOK);  // heard once all the same
    EXPECT_EQ(level, 2);
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    // Three levels are open. This commit ends level 3 and the rollback ends level 2; neither calls
    // Committing, which is heard only when the outermost level commits, just before "1 kept".
    ASSERT_EQ(db->TransactionCommit(), nxOK);
    ASSERT_EQ(db->TransactionRollback(), nxOK);
    TnxValues r{TnxValue::Int(1)};
    ASSERT_EQ(c->Insert(r), nxOK);
    ASSERT_EQ(db->TransactionCommit(), nxOK);
    EXPECT_EQ(heard, (QStringList{"3 kept", "2 undone", "commit", "1 kept"}));
    QByteArray kept;
    ASSERT_EQ(c->StreamRead("KEPT", kept), nxOK);
    EXPECT_EQ(kept, QByteArray("written once"));

    // Forgotten after the end: a new transaction tells it nothing.
    heard.clear();
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    ASSERT_EQ(db->TransactionCommit(), nxOK);
    EXPECT_TRUE(heard.isEmpty());

    // A watch that cannot write refuses the commit.
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    // The watch has to be registered again, since the end of the earlier transaction dropped it.
    ASSERT_EQ(db->TransactionWatch(watch, level), nxOK);
    r = {TnxValue::Int(2)};
    ASSERT_EQ(c->Insert(r), nxOK);
    canWrite = false;
    EXPECT_NE(db->TransactionCommit(), nxOK);
    // A refused commit does not end the transaction. The watch hears "1 undone" from this
    // rollback, and the row with 2 goes with it.
    ASSERT_EQ(db->TransactionRollback(), nxOK);
    EXPECT_EQ(heard, (QStringList{"commit", "1 undone"}));
    qint64 n = -1;
    ASSERT_EQ(c->RecordCount(n), nxOK);
    // The one row left is that of the first, committed transaction.
    EXPECT_EQ(n, 1);
}

TEST(EngineDatabase, RestructureMapsFieldsAndRefusesDataLoss)
{
    karbo::test::TempDir dir;
    auto db = OpenDb(dir.path());
    TnxDictionary d;
    d.Fields = {Fld("Id", nxtAutoInc), Fld("Name", nxtWideString, 20), Fld("Note", nxtWideString, 20)};
    d.Indexes = {Idx("ByName", {Key("Name")})};
    ASSERT_EQ(db->TableBuild(false, "R", "", d), nxOK);
    {
        auto c = OpenCursor(*db, "R");
        for (const char* n : {"dlouhé jméno", "krátké"}) {
            // The note is a number kept as text, so that the restructure can turn it into an
            // integer field.
            TnxValues r{TnxValue(), TnxValue::Text(QString::fromUtf8(n)), TnxValue::Text("42")};
            ASSERT_EQ(c->Insert(r), nxOK);
        }
        ASSERT_EQ(c->StreamWrite("INFO", "v1"), nxOK);
    }
    TnxDictionary nd;
    // Name is renamed and cut from 20 to 6 characters, Note becomes an integer, and New has no
    // source. "krátké" has exactly six characters and just fits.
    nd.Fields = {Fld("Id", nxtAutoInc), Fld("Jmeno", nxtWideString, 6), Fld("Cislo", nxtInt32), Fld("New", nxtInt16)};
    nd.Indexes = {Idx("ByJmeno", {Key("Jmeno", true)})};
    // "dlouhé jméno" does not fit six characters: refused, nothing changed.
    EXPECT_EQ(db->TableRestructure("R", "", nd, {{"Id", "Id"}, {"Jmeno", "Name"}, {"Cislo", "Note"}}, {}), nxeDataLoss);
    TnxDictionary still;
    ASSERT_EQ(db->TableGetDictionary("R", "", still), nxOK);
    EXPECT_EQ(still.Fields[1].Name, "Name");
    // With set-null the value that does not fit is dropped; progress is told.
    qint64 lastDone = 0, lastTotal = 0;
    // dlaNull applies to Jmeno alone. The callback gets a stop flag, the records done and the
    // total, and the last call has to report 2 of 2.
    ASSERT_EQ(db->TableRestructure("R", "", nd,
                                   {{"Id", "Id"}, {"Jmeno", "Name", dlaNull}, {"Cislo", "Note"}},
                                   [&](bool&, qint64 done, qint64 total) {
                                       lastDone = done;
                                       lastTotal = total;
                                   }),
              nxOK)
        << LastEngineMessage().toStdString();
    EXPECT_EQ(lastDone, 2);
    EXPECT_EQ(lastTotal, 2);
    auto c = OpenCursor(*db, "R");
    // ByJmeno is descending, so "krátké" comes first and the record whose name was dropped to NULL
    // comes last.
    ASSERT_EQ(c->SwitchToIndex("ByJmeno"), nxOK);
    c->SetToBegin();
    TnxValues r;
    ASSERT_EQ(c->Next(), nxOK);
    ASSERT_EQ(c->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[1].AsText(), QString::fromUtf8("krátké"));
    EXPECT_EQ(r[2].AsInt(), 42);
    // A new field with no source is NULL in the records carried over.
    EXPECT_TRUE(r[3].IsNull());
    ASSERT_EQ(c->Next(), nxOK);
    ASSERT_EQ(c->RecordGet(r, false), nxOK);
    EXPECT_TRUE(r[1].IsNull());
    QByteArray info;
    // Streams survive the rebuilding of the table.
    ASSERT_EQ(c->StreamRead("INFO", info), nxOK);
    EXPECT_EQ(info, QByteArray("v1"));
    // A progress callback that stops the work rolls it back.
    c.reset();
    TnxDictionary back = d;
    // The callback sets the flag on its first call, so the work ends with nxeAborted, and the
    // field names read below are still those of the earlier restructure.
    EXPECT_EQ(db->TableRestructure("R", "", back, {{"Id", "Id"}}, [](bool& stop, qint64, qint64) { stop = true; }),
              nxeAborted);
    ASSERT_EQ(db->TableGetDictionary("R", "", still), nxOK);
    EXPECT_EQ(still.Fields[1].Name, "Jmeno");
}

TEST(EngineDatabase, BadStoresGiveClearErrors)
{
    karbo::test::TempDir dir;
    // A file that is no database.
    QDir().mkpath(dir.file("junk"));
    {
        // A file with the right name but without the content of a database: it must be reported as
        // corrupt and not be replaced by a new store.
        QFile f(dir.file("junk/") + EngineStoreFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    std::shared_ptr<TEngineDatabase> db;
    EXPECT_EQ(TEngineDatabase::Open(nullptr, akPath, dir.file("junk"), omReadWrite, 1000, db), nxeCorruptFile);
    EXPECT_FALSE(LastEngineMessage().isEmpty());
    // An unknown alias.
    EXPECT_EQ(TEngineDatabase::Open(nullptr, akName, "NoSuchAlias", omReadWrite, 1000, db), nxeUnknownAlias);
    // A folder that does not exist is no database: nothing is created.
    EXPECT_EQ(TEngineDatabase::Open(nullptr, akPath, dir.file("missing/deeper"), omReadWrite, 1000, db),
              nxeUnknownDatabase);
    // The failed open must not leave even the upper folder behind.
    EXPECT_FALSE(QFileInfo::exists(dir.file("missing")));
    // Only the creation of a database makes its folder, owner-only.
    ASSERT_EQ(TEngineDatabase::Open(nullptr, akPath, dir.file("made"), omReadWrite, 1000, db, nxfCreateFolder), nxOK);
    EXPECT_TRUE(QFileInfo::exists(dir.file("made/") + EngineStoreFileName));
    // Neither the group nor others may read the new folder.
    EXPECT_EQ(QFileInfo(dir.file("made")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    db.reset();
    // A folder nobody may write into.
    if (geteuid() != 0) {
        QDir().mkpath(dir.file("ro"));
        ASSERT_EQ(chmod(dir.file("ro").toLocal8Bit().constData(), 0500), 0);
        EXPECT_EQ(TEngineDatabase::Open(nullptr, akPath, dir.file("ro"), omReadWrite, 1000, db), nxeReadOnly);
        // Gives the owner the write right back, so that the temporary folder can be cleared away.
        chmod(dir.file("ro").toLocal8Bit().constData(), 0700);
    }
    // A full disk: the store may not grow beyond a small limit.
    QDir().mkpath(dir.file("full"));
    db = OpenDb(dir.file("full"));
    TnxDictionary d;
    d.Fields = {Fld("Data", nxtBlob)};
    ASSERT_EQ(db->TableBuild(false, "F", "", d), nxOK);
    auto c = OpenCursor(*db, "F");
    TnxValues small{TnxValue::Bytes(QByteArray(100, 'a'))};
    ASSERT_EQ(c->Insert(small), nxOK);
    // The limit is 65536 bytes, and the batch carries 40 times 4000, or 160000. It cannot fit,
    // whatever the table already takes up.
    ASSERT_EQ(db->SetMaxSize(64 * 1024), nxOK);
    std::vector<TnxValues> batch(40, TnxValues{TnxValue::Bytes(QByteArray(4000, 'b'))});
    EXPECT_EQ(c->InsertBatch(batch), nxeDiskFull) << LastEngineMessage().toStdString();
    qint64 n = 0;
    ASSERT_EQ(c->RecordCount(n), nxOK);
    // The record inserted before the limit stays, so the count of 1 shows that the batch failed as
    // a whole.
    EXPECT_EQ(n, 1) << "nothing of the failed batch stays";
}

TEST(EngineDatabase, AliasesAndTwoThreadsSeeEachOthersCommits)
{
    karbo::test::TempDir dir;
    // Aliases live in the one engine instance of the process, so the test has to delete its own at
    // the end or later tests would see it.
    ASSERT_EQ(TEngine::Instance().AliasAdd("Shared", dir.path()), nxOK);
    QStringList aliases;
    TEngine::Instance().AliasGetList(aliases);
    EXPECT_TRUE(aliases.contains("Shared"));
    std::shared_ptr<TEngineDatabase> db;
    ASSERT_EQ(TEngineDatabase::Open(nullptr, akName, "SHARED", omReadWrite, 5000, db), nxOK);
    TnxDictionary d;
    d.Fields = {Fld("V", nxtInt32)};
    ASSERT_EQ(db->TableBuild(false, "Q", "", d), nxOK);
    // -1 means that the thread never counted two rows, which differs from any count it could
    // store.
    std::atomic<int> seenByThread{-1};
    std::atomic<bool> written{false};
    // The thread opens its own database object by the alias, inserts one row and then polls the
    // count until the row of the main thread shows up.
    QThread* t = QThread::create([&] {
        std::shared_ptr<TEngineDatabase> other;
        if (TEngineDatabase::Open(nullptr, akName, "Shared", omReadWrite, 5000, other) != nxOK)
            return;
        std::unique_ptr<TEngineCursor> c;
        other->CursorOpen("Q", "", omReadWrite, smShared, 5000, c);
        TnxValues r{TnxValue::Int(7)};
        c->Insert(r);
        written = true;
        while (true) {
            qint64 n = 0;
            c->RecordCount(n);
            if (n == 2) {
                seenByThread = 2;
                break;
            }
            QThread::msleep(5);
        }
    });
    t->start();
    auto c = OpenCursor(*db, "Q");
    // Waits for the insert of the other thread, so that the count of exactly 1 below does not
    // depend on which thread is faster.
    while (!written)
        QThread::msleep(5);
    qint64 n = 0;
    ASSERT_EQ(c->RecordCount(n), nxOK);
    EXPECT_EQ(n, 1);
    TnxValues r{TnxValue::Int(8)};
    ASSERT_EQ(c->Insert(r), nxOK);
    // The thread can end only after it has seen the second commit. The wait is bounded to ten
    // seconds, so a commit that never becomes visible fails the test.
    ASSERT_TRUE(t->wait(10000));
    delete t;
    EXPECT_EQ(seenByThread, 2);
    EXPECT_EQ(TEngine::Instance().AliasDelete("Shared"), nxOK);
    EXPECT_EQ(TEngine::Instance().AliasDelete("Shared"), nxeUnknownAlias);
}

// Two sessions of one thread on one store (a graphic file through one, its
// links through the other) write inside one transaction: no write waits for
// the other's lock, and the transaction commits or rolls back both; another
// thread, on a connection of its own, sees what was committed.
TEST(EngineDatabase, TwoSessionsOfOneThreadShareTheTransaction)
{
    karbo::test::TempDir dir;
    auto first = OpenDb(dir.path());
    // A second object on the same folder, opened in the same thread: the case in which both are to
    // share one transaction.
    auto second = OpenDb(dir.path());
    ASSERT_TRUE(first && second);
    TnxDictionary d;
    d.Fields = {Fld("V", nxtInt32)};
    ASSERT_EQ(first->TableBuild(false, "A", "", d), nxOK);
    ASSERT_EQ(second->TableBuild(false, "B", "", d), nxOK);
    auto a = OpenCursor(*first, "A");
    auto b = OpenCursor(*second, "B");
    auto countOf = [](TEngineCursor& c) {
        qint64 n = -1;
        EXPECT_EQ(c.RecordCount(n), nxOK);
        return n;
    };
    // Counts the rows of B from a new thread with a database object of its own, so rows not yet
    // committed would not be included. If it cannot open them it records a failure and returns -1.
    auto seenByAnotherThread = [&] {
        std::atomic<qint64> n{-1};
        std::unique_ptr<QThread> t(QThread::create([&] {
            std::shared_ptr<TEngineDatabase> other;
            // Declared after the database, so that the cursor is destroyed before it.
            std::unique_ptr<TEngineCursor> c;
            if (TEngineDatabase::Open(nullptr, akPath, dir.path(), omReadWrite, 2000, other) == nxOK &&
                other->CursorOpen("B", "", omReadOnly, smShared, 2000, c) == nxOK) {
                qint64 k = -1;
                c->RecordCount(k);
                n = k;
            } else
                ADD_FAILURE() << LastEngineMessage().toStdString();
        }));
        t->start();
        t->wait();
        return n.load();
    };
    // Rollback runs first, while the tables are empty, so the counts are 0 after it and 1 after
    // the commit. In the other order the rollback round would start with a row already there.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        ASSERT_EQ(first->TransactionStart(false), nxOK);
        TnxValues r{TnxValue::Int(1)};
        ASSERT_EQ(a->Insert(r), nxOK) << LastEngineMessage().toStdString();
        ASSERT_EQ(b->Insert(r), nxOK) << LastEngineMessage().toStdString();
        int level = -1;
        // The second object started nothing itself and still reports level 0, the level opened
        // through the first.
        EXPECT_EQ(second->TransactionGetLevel(level), nxOK);
        EXPECT_EQ(level, 0);
        ASSERT_EQ(commit ? first->TransactionCommit() : first->TransactionRollback(), nxOK);
        EXPECT_EQ(countOf(*a), commit ? 1 : 0);
        EXPECT_EQ(countOf(*b), commit ? 1 : 0);
        EXPECT_EQ(seenByAnotherThread(), commit ? 1 : 0);
    }
    // A transaction level left open by an object that goes is rolled back.
    ASSERT_EQ(second->TransactionStart(false), nxOK);
    TnxValues r{TnxValue::Int(2)};
    ASSERT_EQ(a->Insert(r), nxOK);
    b.reset();
    // Destroying the object that opened the level rolls it back. The row with 2 disappears, the
    // committed one stays, and the first object has no transaction either.
    second.reset();
    EXPECT_EQ(countOf(*a), 1);
    int level = 0;
    EXPECT_EQ(first->TransactionGetLevel(level), nxeNoTransaction);
}

TEST(EngineDatabase, AModifiedRecordKeepsItsPlaceOrMovesToItsNewKey)
{
    karbo::test::TempDir dir;
    auto db = OpenDb(dir.path());
    TnxDictionary d;
    d.Fields = {Fld("Name", nxtWideString, 10), Fld("V", nxtInt32)};
    d.Indexes = {Idx("ByName", {Key("Name")})};
    d.DefaultIndex = 1;
    ASSERT_EQ(db->TableBuild(false, "M", "", d), nxOK);
    auto c = OpenCursor(*db, "M");
    for (const char* n : {"a", "b", "c"}) {
        TnxValues r{TnxValue::Text(QString::fromLatin1(n)), TnxValue::Int(1)};
        ASSERT_EQ(c->Insert(r), nxOK);
    }
    // Joins the text and the number, such as "b1", so one comparison checks both the position and
    // the stored value. It gives an empty string when the cursor stands on no record.
    const auto name = [&] {
        TnxValues r;
        return c->RecordGet(r, false) == nxOK ? r[0].AsText() + QString::number(r[1].AsInt()) : QString();
    };
    c->SetToBegin();
    ASSERT_EQ(c->Next(), nxOK);
    ASSERT_EQ(c->Next(), nxOK);
    ASSERT_EQ(name(), QStringLiteral("b1"));
    // Its key kept: the neighbours stay where they were.
    TnxValues r{TnxValue::Text(QStringLiteral("b")), TnxValue::Int(2)};
    ASSERT_EQ(c->Modify(r), nxOK);
    EXPECT_EQ(name(), QStringLiteral("b2"));
    ASSERT_EQ(c->Next(), nxOK);
    EXPECT_EQ(name(), QStringLiteral("c1"));
    // The first Prior leads from c to the changed b, the second to a.
    ASSERT_EQ(c->Prior(), nxOK);
    ASSERT_EQ(c->Prior(), nxOK);
    EXPECT_EQ(name(), QStringLiteral("a1"));
    // A new key: the cursor stands at it, after the last record.
    r = {TnxValue::Text(QStringLiteral("z")), TnxValue::Int(3)};
    // The record a becomes z, so the order is now b, c, z. The cursor moves along with its record
    // and has nothing after it.
    ASSERT_EQ(c->Modify(r), nxOK);
    EXPECT_EQ(name(), QStringLiteral("z3"));
    EXPECT_NE(c->Next(), nxOK);
    c->SetToEnd();
    ASSERT_EQ(c->Prior(), nxOK);
    // The first step back from the end meets z and the second meets c, where the cursor stays for
    // the check that follows.
    ASSERT_EQ(c->Prior(), nxOK);
    EXPECT_EQ(name(), QStringLiteral("c1"));
    // A record another cursor deleted is not there to be changed.
    auto other = OpenCursor(*db, "M");
    other->SetToBegin();
    ASSERT_EQ(other->Next(), nxOK);
    ASSERT_EQ(other->Next(), nxOK);
    TnxValues gone;
    ASSERT_EQ(other->RecordGet(gone, false), nxOK);
    ASSERT_EQ(gone[0].AsText(), QStringLiteral("c"));
    ASSERT_EQ(other->Delete(), nxOK);
    r = {TnxValue::Text(QStringLiteral("y")), TnxValue::Int(4)};
    // The cursor still stands at c, which the other one has deleted. Modify has to report that and
    // must not insert a new record with the key y.
    EXPECT_EQ(c->Modify(r), nxeRecordNotFound);
}

TEST(EngineDatabase, LocksOfRecordsAndTables)
{
    karbo::test::TempDir dir;
    auto db = OpenDb(dir.path());
    TnxDictionary d;
    d.Fields = {Fld("V", nxtInt32)};
    ASSERT_EQ(db->TableBuild(false, "L", "", d), nxOK);
    auto a = OpenCursor(*db, "L");
    // Both cursors come from one database object, yet they count as different owners: a lock held
    // by one is foreign to the other.
    auto b = OpenCursor(*db, "L");
    TnxValues r{TnxValue::Int(1)};
    ASSERT_EQ(a->Insert(r), nxOK);
    // Moves to the record that the first cursor stands on after its insert; a record lock matters
    // only between cursors on the same record.
    b->SetToBegin();
    ASSERT_EQ(b->Next(), nxOK);
    ASSERT_EQ(a->RecordLockAcquire(), nxOK);
    EXPECT_EQ(a->RecordLockPresent(), lpYesByUs);
    EXPECT_EQ(b->RecordLockPresent(), lpYesByAnother);
    EXPECT_EQ(b->RecordLockAcquire(), nxeRecordLocked);
    r = {TnxValue::Int(2)};
    // The lock stops changes as well as a second lock. Once it is released, the same Modify
    // succeeds.
    EXPECT_EQ(b->Modify(r), nxeRecordLocked);
    EXPECT_EQ(b->Delete(), nxeRecordLocked);
    ASSERT_EQ(a->RecordLockReleaseAll(), nxOK);
    EXPECT_EQ(b->Modify(r), nxOK);
    ASSERT_EQ(b->TableLockAcquire(nxltReadLock), nxOK);
    EXPECT_EQ(a->TableLockPresent(nxltReadLock), lpYesByAnother);
    // A read lock held by another cursor blocks both writing to the table and taking the write
    // lock.
    EXPECT_EQ(a->Insert(r), nxeTableLocked);
    EXPECT_EQ(a->TableLockAcquire(nxltWriteLock), nxeTableLocked);
    b.reset(); // closing the cursor frees its locks
    EXPECT_EQ(a->TableLockPresent(nxltReadLock), lpNotAtAll);
    EXPECT_EQ(a->Insert(r), nxOK);
}

} // namespace

} // namespace databasetest
