// What a store file holds once a commit's write-ahead log has been copied
// back into it: the engine's connections leave that copy to a thread of its
// own, where SQLite's default makes it inside the commit. After the same
// transactions the store file alone holds the same rows either way (a large
// commit's rows, a small one's not yet, nothing a reader still needs), and
// every connection reads the whole store meanwhile.
#include "EngineTestSupport.h"
#include "platform/engine/EngineBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>
#include <sqlite3.h>

namespace storecheckpointtest {

namespace {

struct TCheckpointCase
{
    const char* Name;
    // Rows of about 300 bytes each, one transaction an entry.
    std::vector<int> Transactions;
    // A reader holds a snapshot from before the transactions until the end.
    bool ReaderPinned;
    // The rows the store file alone then holds (-1: all of them).
    qint64 InTheFileAlone;
    // The copy of each commit is waited for before the next (the copy
    // made later may take in the commits after it as well).
    bool WaitEach = false;
};

void PrintTo(const TCheckpointCase& c, std::ostream* os)
{
    *os << c.Name;
}

qint64 Count(sqlite3* Db)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(Db, "SELECT count(*) FROM t", -1, &s, nullptr) != SQLITE_OK)
        return -1;
    const qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
}

QString Insert(int From, int Rows)
{
    return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT %1 UNION ALL SELECT x + 1 FROM c WHERE x < %2) "
                          "INSERT INTO t (n, txt) SELECT x, printf('%08d %.290c', x, 'p') FROM c")
        .arg(From)
        .arg(From + Rows - 1);
}

// The rows the store file alone holds: a copy of it without its log.
qint64 RowsInTheFileAlone(const QString& Store, const QString& CopyDir)
{
    const QString copy = CopyDir + QStringLiteral("/alone.sqlite");
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    if (!QFile::copy(Store, copy))
        return -2;
    sqlite3* db = nullptr;
    const qint64 n = sqlite3_open(copy.toUtf8().constData(), &db) == SQLITE_OK ? Count(db) : -3;
    sqlite3_close(db);
    return n;
}

// A reader of the store with a snapshot open (nullptr without).
sqlite3* PinnedReader(const QString& Store)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(Store.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(Count(db), 0);
    return db;
}

class StoreCheckpoint : public testing::TestWithParam<TCheckpointCase>
{
};

} // namespace

TEST_P(StoreCheckpoint, LeavesTheStoreFileAsTheCheckpointInTheCommitDid)
{
    const TCheckpointCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ours = dir.filePath(QStringLiteral("engine.sqlite"));
    const QString plain = dir.filePath(QStringLiteral("plain.sqlite"));
    const QString create = QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, txt TEXT)");

    // SQLite's own way: the checkpoint inside the commit once the log is
    // 1000 pages long.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(plain.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, create.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);

    auto engine = OpenSqliteBackend(ours, TBackendOptions());
    engine->Exec(create);
    // Both tables are in their files before the rows come.
    for (const QString& store : {ours, plain}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    sqlite3* ourReader = c.ReaderPinned ? PinnedReader(ours) : nullptr;
    sqlite3* plainReader = c.ReaderPinned ? PinnedReader(plain) : nullptr;

    int from = 1;
    for (int rows : c.Transactions) {
        const QString insert = Insert(from, rows);
        ASSERT_EQ(sqlite3_exec(raw, ("BEGIN; " + insert + "; COMMIT").toUtf8().constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        engine->Begin();
        engine->Exec(insert);
        engine->Commit();
        if (c.WaitEach)
            WaitForStoreCheckpoints();
        from += rows;
    }
    const qint64 total = from - 1;
    WaitForStoreCheckpoints();

    // Every connection reads the whole store meanwhile.
    {
        auto other = OpenSqliteBackend(ours, TBackendOptions());
        IBackendStatement& s = other->Prepare(QStringLiteral("SELECT count(*), sum(n) FROM t"));
        TStatementUse u(s);
        ASSERT_TRUE(s.Step());
        EXPECT_EQ(s.ColumnInt(0), total);
        EXPECT_EQ(s.ColumnInt(1), total * (total + 1) / 2);
    }
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("e"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("p"))));
    const qint64 plainAlone = RowsInTheFileAlone(plain, dir.filePath(QStringLiteral("p")));
    EXPECT_EQ(plainAlone, c.InTheFileAlone < 0 ? total : c.InTheFileAlone);
    EXPECT_EQ(RowsInTheFileAlone(ours, dir.filePath(QStringLiteral("e"))), plainAlone);
    if (c.ReaderPinned) {
        EXPECT_EQ(Count(ourReader), 0) << "the reader's snapshot stays as it began";
        sqlite3_exec(ourReader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(plainReader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(ourReader);
        sqlite3_close(plainReader);
    }
    sqlite3_close(raw);
}

// The store's connection closed at once after a large commit: the copy it
// asked for ends before it, so that the close, the last, copies what is left
// and ends the log as SQLite's own close does; nothing is lost.
TEST(StoreCheckpointClose, AStoreClosedRightAfterALargeCommitKeepsEveryRow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ours = dir.filePath(QStringLiteral("engine.sqlite"));
    for (int round = 0; round < 3; ++round) {
        auto engine = OpenSqliteBackend(ours, TBackendOptions());
        if (round == 0)
            engine->Exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, txt TEXT)"));
        engine->Begin();
        engine->Exec(Insert(round * 20000 + 1, 20000));
        engine->Commit();
        engine.reset();
        EXPECT_FALSE(QFile::exists(ours + QStringLiteral("-wal"))) << "round " << round;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ours.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(Count(db), (round + 1) * 20000) << "round " << round;
        sqlite3_close(db);
    }
}

qint64 LogSize(const QString& Store)
{
    return QFileInfo(Store + QStringLiteral("-wal")).size();
}

// A large transaction's log (an import's, a pack's) does not keep its disk
// space while the program goes on: copied back whole, it is cut to nothing
// with the store still open; where a reader still used it then, the next
// write cuts it to the limit once it starts again from its beginning.
TEST(StoreCheckpointLog, ALargeCommitsLogGivesItsSpaceBackWhileTheStoreStaysOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ours = dir.filePath(QStringLiteral("engine.sqlite"));
    auto engine = OpenSqliteBackend(ours, TBackendOptions());
    engine->Exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, txt TEXT)"));
    // About 6 MB of log.
    engine->Begin();
    engine->Exec(Insert(1, 20000));
    engine->Commit();
    WaitForStoreCheckpoints();
    EXPECT_EQ(LogSize(ours), 0);

    // A reader of the state before it while the copy runs: the log stays,
    // more than the limit of it, for what the reader may still need; the
    // reader ends, the next small write gives the space back.
    const int big = int(StoreWalSizeLimit / 300) + 20000;
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(ours.toUtf8().constData(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(Count(reader), 20000);
    engine->Begin();
    engine->Exec(Insert(20001, big));
    engine->Commit();
    WaitForStoreCheckpoints();
    EXPECT_EQ(Count(reader), 20000) << "the reader's snapshot stays as it began";
    EXPECT_GT(LogSize(ours), StoreWalSizeLimit);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    engine->Begin();
    engine->Exec(Insert(20001 + big, 10));
    engine->Commit();
    WaitForStoreCheckpoints();
    EXPECT_LE(LogSize(ours), StoreWalSizeLimit);

    // Nothing of it is lost: the file and its log hold every row.
    auto other = OpenSqliteBackend(ours, TBackendOptions());
    IBackendStatement& s = other->Prepare(QStringLiteral("SELECT count(*) FROM t"));
    TStatementUse u(s);
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnInt(0), 20000 + big + 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreCheckpoint,
    testing::Values(TCheckpointCase{"SmallCommitStaysInTheLog", {200}, false, 0},
                    TCheckpointCase{"LargeCommitIsCopiedBack", {20000}, false, -1},
                    TCheckpointCase{"SmallAfterLarge", {20000, 200}, false, 20000, true},
                    TCheckpointCase{"ThreeLargeCommits", {15000, 15000, 15000}, false, -1},
                    TCheckpointCase{"AReaderKeepsWhatItNeeds", {20000}, true, 0}),
    [](const testing::TestParamInfo<TCheckpointCase>& i) { return std::string(i.param.Name); });

} // namespace storecheckpointtest
