// Tables held in memory ("<name>"): shared by the connections of the process,
// never written to the store file, gone when deleted or with the process.
#include "EngineTestSupport.h"
#include "platform/engine/SqlQuery.h"
#include "platform/engine/peer/EnginePeer.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace memorytabletest {

namespace {

// The tests build and read records by position in this field order: 0 is Id, 1 is Name, 2 is Data.
// A field put in anywhere but at the end would shift every literal record below.
TnxDictionary WorkDict()
{
    TnxDictionary d;
    d.Fields = {Fld("Id", nxtAutoInc), Fld("Name", nxtWideString, 40), Fld("Data", nxtBlob)};
    d.Indexes = {Idx("PK", {Key("Id")}, true), Idx("ByName", {Key("Name")})};
    d.DefaultIndex = 1;
    return d;
}

// Everything the store keeps on disk: the file and its write-ahead log.
QByteArray StoreBytes(const QString& folder)
{
    QByteArray all;
    // Only files directly in the folder are read; entryList does not go down into subfolders.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

// Lists field 1 of the records in the order of the cursor's current index, within its range and
// filter. The cursor ends up past the last record, so a caller must position it again before
// reading a single one.
QStringList Names(TEngineCursor& c)
{
    QStringList names;
    c.SetToBegin();
    while (c.Next() == nxOK) {
        TnxValues r;
        c.RecordGet(r, false);
        names << r[1].AsText();
    }
    return names;
}

TEST(EngineMemoryTable, SharedByTheProcessAndNeverInTheStoreFile)
{
    karbo::test::TempDir dir;
    // One text serves as blob content and as stream content, so a single byte search of the
    // store's files covers both.
    const QByteArray marker = "only-in-memory-7f3a";
    {
        auto db = OpenDb(dir.path());
        ASSERT_EQ(db->TableBuild(false, "<Work>", "", WorkDict()), nxOK) << LastEngineMessage().toStdString();
        auto c = OpenCursor(*db, "<Work>");
        // The names go in unsorted, so that the sorted list expected further down can only come
        // from the index.
        for (const char* name : {"Cyril", "Adam", "Čeněk", "Bára"}) {
            // The blob is the 19 bytes of the marker a thousand times over, 19000 bytes, and its
            // full length is checked when it is read back.
            TnxValues r{TnxValue(), TnxValue::Text(QString::fromUtf8(name)), TnxValue::Bytes(marker.repeated(1000))};
            ASSERT_EQ(c->Insert(r), nxOK) << LastEngineMessage().toStdString();
        }
        ASSERT_EQ(c->StreamWrite("Layout", marker), nxOK);
    }
    // Every database object of the store is a connection of its own; all of
    // them reach the table, also after the first one has gone.
    auto db = OpenDb(dir.path());
    bool exists = false;
    // Created as "<Work>" and asked for as "<work>": the look-up of a memory table ignores case.
    ASSERT_EQ(db->TableExists("<work>", exists), nxOK);
    EXPECT_TRUE(exists);
    QStringList list;
    ASSERT_EQ(db->TableGetList(list), nxOK);
    EXPECT_TRUE(list.contains("<Work>"));
    auto c = OpenCursor(*db, "<Work>");
    ASSERT_EQ(c->SwitchToIndex("ByName"), nxOK);
    EXPECT_EQ(Names(*c), QStringList({"Adam", "Bára", "Cyril", "Čeněk"}));
    // Bounds are records in field order, of which only Name, the single column of ByName, counts.
    // Adam sorts below "B", and Cyril below "Cz" because y comes before z. Čeněk lies above "Cz",
    // as č is a letter of its own after c; were it treated as a plain c, it would fall inside.
    TnxValues lo{TnxValue(), TnxValue::Text("B"), TnxValue()}, hi{TnxValue(), TnxValue::Text("Cz"), TnxValue()};
    ASSERT_EQ(c->SetRange(&lo, 1, &hi, 1), nxOK);
    EXPECT_EQ(Names(*c), QStringList({"Bára", "Cyril"}));
    // With the range still set, the filter would never meet Čeněk and the list would come out
    // empty.
    c->ResetRange();
    quint32 filter = 0;
    ASSERT_EQ(c->AddFilter("\"Name\" LIKE 'č%' IGNORE CASE", filter), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(Names(*c), QStringList({"Čeněk"}));
    c->RemoveFilter(0);
    QByteArray stream;
    ASSERT_EQ(c->StreamRead("Layout", stream), nxOK);
    EXPECT_EQ(stream, marker);
    // Names() has run the cursor to its end, so it goes back before the first record.
    c->SetToBegin();
    ASSERT_EQ(c->Next(), nxOK);
    TnxValues first;
    ASSERT_EQ(c->RecordGet(first, true), nxOK);
    EXPECT_EQ(first[2].AsBytes().size(), marker.size() * 1000);

    // Nothing of it is on disk, and another process does not see it.
    EXPECT_FALSE(StoreBytes(dir.path()).contains(marker));
    TEnginePeer peer;
    ASSERT_TRUE(peer.Started());
    EXPECT_EQ(peer.Ask({"exists", dir.path(), "<Work>"}), "0");

    // Deleted, it is gone for every connection.
    c.reset();
    auto other = OpenDb(dir.path());
    // The cursor had to be closed first: a table with an open cursor is refused with nxeTableOpen,
    // as the next test checks.
    ASSERT_EQ(other->TableDelete("<Work>", ""), nxOK) << LastEngineMessage().toStdString();
    ASSERT_EQ(db->TableExists("<Work>", exists), nxOK);
    EXPECT_FALSE(exists);
}

TEST(EngineMemoryTable, NamesRenamesRestructuresTransactionsAndSql)
{
    karbo::test::TempDir dir;
    auto db = OpenDb(dir.path());
    // A further ">" inside, or no name between the brackets, is no name of either kind.
    for (const char* bad : {"<a>b>", "<>", "<a"})
        EXPECT_EQ(db->TableBuild(false, bad, "", WorkDict()), nxeInvalidParameter) << bad;
    ASSERT_EQ(db->TableBuild(false, "<Tmp>", "", WorkDict()), nxOK);
    // A table stays where it is.
    EXPECT_EQ(db->TableRename("<Tmp>", "Tmp", ""), nxeInvalidParameter);
    ASSERT_EQ(db->TableRename("<Tmp>", "<Work>", ""), nxOK) << LastEngineMessage().toStdString();
    {
        auto c = OpenCursor(*db, "<Work>");
        // A rolled-back transaction leaves nothing behind in memory either.
        ASSERT_EQ(db->TransactionStart(false), nxOK);
        TnxValues r{TnxValue(), TnxValue::Text("zpět"), TnxValue()};
        ASSERT_EQ(c->Insert(r), nxOK);
        ASSERT_EQ(db->TransactionRollback(), nxOK);
        // Starts at -1, so that a count of 0 must have come from the call.
        qint64 n = -1;
        ASSERT_EQ(c->RecordCount(n), nxOK);
        EXPECT_EQ(n, 0);
        r = {TnxValue(), TnxValue::Text("Jan"), TnxValue()};
        ASSERT_EQ(c->Insert(r), nxOK);
        EXPECT_EQ(db->TableDelete("<Work>", ""), nxeTableOpen);
    }
    // Restructured in place: a field more, the data kept.
    TnxDictionary wider = WorkDict();
    wider.Fields.append(Fld("Age", nxtInt32));
    // Data is left unmapped and Age has no source; only Id and Name are carried over. The join
    // below finds "Jan" again only if his Name survived.
    QVector<TnxFieldMap> map{{"Id", "Id", dlaFail}, {"Name", "Name", dlaFail}};
    ASSERT_EQ(db->TableRestructure("<Work>", "", wider, map, {}), nxOK) << LastEngineMessage().toStdString();
    TnxDictionary now;
    ASSERT_EQ(db->TableGetDictionary("<Work>", "", now), nxOK);
    EXPECT_EQ(now.Fields.size(), 4);
    // SQL joins it with a table of the file.
    TnxDictionary plain;
    plain.Fields = {Fld("Name", nxtWideString, 40), Fld("City", nxtWideString, 40)};
    ASSERT_EQ(db->TableBuild(false, "Cities", "", plain), nxOK);
    {
        auto c = OpenCursor(*db, "Cities");
        TnxValues r{TnxValue::Text("Jan"), TnxValue::Text("Brno")};
        ASSERT_EQ(c->Insert(r), nxOK);
    }
    std::unique_ptr<TEngineSqlQuery> q;
    ASSERT_EQ(TEngineSqlQuery::Prepare(db, "SELECT w.\"Name\", c.\"City\" FROM \"<Work>\" w JOIN \"Cities\" c ON c.\"Name\" = w.\"Name\"",
                                       5000, q),
              nxOK)
        << LastEngineMessage().toStdString();
    ASSERT_EQ(q->Execute(), nxOK) << LastEngineMessage().toStdString();
    ASSERT_EQ(q->Next(), nxOK);
    TnxValues row;
    ASSERT_EQ(q->RecordGet(row), nxOK);
    EXPECT_EQ(row[1].AsText(), "Brno");
    // The query reads the table too, so it is released before the delete.
    q.reset();
    ASSERT_EQ(db->TableDelete("<Work>", ""), nxOK);
}

TEST(EngineMemoryTable, TwoThreadsWriteAtOnce)
{
    karbo::test::TempDir dir;
    auto db = OpenDb(dir.path());
    ASSERT_EQ(db->TableBuild(false, "<Shared>", "", WorkDict()), nxOK);
    const QString folder = dir.path();
    // Failures are counted, not asserted, in the threads: an ASSERT there would only leave the
    // lambda, and the test would go on.
    std::atomic<int> failures{0};
    auto writer = [&] {
        // Each thread opens a database and a cursor of its own, so the two meet only in the shared
        // table.
        std::shared_ptr<TEngineDatabase> own;
        if (TEngineDatabase::Open(nullptr, akPath, folder, omReadWrite, 10000, own) != nxOK) {
            ++failures;
            return;
        }
        std::unique_ptr<TEngineCursor> c;
        if (own->CursorOpen("<Shared>", "", omReadWrite, smShared, 10000, c) != nxOK) {
            ++failures;
            return;
        }
        for (int i = 0; i < 200; ++i) {
            // Every row may be called "x" because ByName admits duplicates. The Id is left to the
            // engine; the same number given to both threads would break the unique PK and count as
            // a failure.
            TnxValues r{TnxValue(), TnxValue::Text("x"), TnxValue()};
            if (c->Insert(r) != nxOK)
                ++failures;
        }
    };
    QThread* a = QThread::create(writer);
    QThread* b = QThread::create(writer);
    a->start();
    b->start();
    ASSERT_TRUE(a->wait(30000));
    ASSERT_TRUE(b->wait(30000));
    delete a;
    delete b;
    EXPECT_EQ(failures, 0);
    auto c = OpenCursor(*db, "<Shared>");
    qint64 n = 0;
    ASSERT_EQ(c->RecordCount(n), nxOK);
    // Two threads of 200 inserts each. The count also catches a row that was reported as inserted
    // but got lost.
    EXPECT_EQ(n, 400);
    c.reset();
    ASSERT_EQ(db->TableDelete("<Shared>", ""), nxOK);
}

} // namespace

} // namespace memorytabletest
