// How connections read a store file: the engine's own connections and a
// direct reader given the same settings are mapped and keep a page cache
// that holds a table larger than SQLite's default cache, so that a second
// walk along an index reads no page again; a session's MaxRAM still sets the
// cache of its connection.
#include "EngineTestSupport.h"
#include "platform/engine/EngineBackend.h"
#include "platform/engine/SqlFunctions.h"

#include <QTemporaryDir>

namespace storesettingstest {

namespace {

qint64 PragmaOf(IBackendConnection& c, const QString& name)
{
    IBackendStatement& s = c.Prepare(QStringLiteral("PRAGMA ") + name);
    TStatementUse u(s);
    EXPECT_TRUE(s.Step()) << name.toStdString();
    return s.ColumnInt(0);
}

qint64 PragmaOf(sqlite3* db, const char* name)
{
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, QByteArray(QByteArray("PRAGMA ") + name).constData(), -1, &s, nullptr), SQLITE_OK);
    const qint64 v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return v;
}

// A store whose one table of about 6 MB (far more than SQLite's default
// cache of 2 MB) lies wholly in the write-ahead log, as after a large import
// that no checkpoint has folded back yet: its pages are read by a system
// call each, not through the mapping. The writer stays open (the log would
// be folded back when it goes) until the caller closes it.
sqlite3* MakeStoreInLog(const QString& file)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    const char* sql = "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                      "CREATE TABLE t (id INTEGER PRIMARY KEY, num INTEGER, name TEXT);"
                      "CREATE INDEX t_name ON t (name);"
                      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 40000) "
                      "INSERT INTO t (num, name) SELECT x, printf('%08d street %.100c', (x * 7919) % 40000, 'x') FROM c";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    return db;
}

// The pages a walk of the table along its index had to read into the cache.
int WalkMisses(sqlite3* db)
{
    int miss = 0, high = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &miss, &high, 1);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT num, name FROM t ORDER BY name", -1, &s, nullptr), SQLITE_OK);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(s);
    EXPECT_EQ(rows, 40000);
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &miss, &high, 0);
    return miss;
}

} // namespace

TEST(StoreSettings, EngineConnectionIsMappedWithTheLargeCache)
{
    QTemporaryDir dir;
    auto c = OpenSqliteBackend(dir.filePath(QStringLiteral("store.sqlite")), TBackendOptions());
    EXPECT_EQ(PragmaOf(*c, QStringLiteral("cache_size")), -StoreCacheKiB);
    EXPECT_EQ(PragmaOf(*c, QStringLiteral("mmap_size")), StoreMappedBytes);
    // A session's own limit (MaxRAM) replaces it.
    c->SetCacheSize(50 * 1024);
    EXPECT_EQ(PragmaOf(*c, QStringLiteral("cache_size")), -50 * 1024);
}

// The save point of each nested write copies the pages it changes into a
// temporary file: in memory, not a system call a page.
TEST(StoreSettings, TemporaryFilesOfAConnectionStayInMemory)
{
    QTemporaryDir dir;
    auto c = OpenSqliteBackend(dir.filePath(QStringLiteral("store.sqlite")), TBackendOptions());
    constexpr int memory = 2;
    EXPECT_EQ(PragmaOf(*c, QStringLiteral("temp_store")), memory);
}

// A working store (packed, then deleted) waits for no disk; every other
// store keeps the synchronous writes of a store in the write-ahead log.
TEST(StoreSettings, OnlyAWorkingStoreWaitsForNoDisk)
{
    QTemporaryDir dir;
    auto c = OpenSqliteBackend(dir.filePath(QStringLiteral("store.sqlite")), TBackendOptions());
    constexpr int off = 0, normal = 1;
    EXPECT_EQ(PragmaOf(*c, QStringLiteral("synchronous")), normal);
    c->SetScratch();
    EXPECT_EQ(PragmaOf(*c, QStringLiteral("synchronous")), off);
    auto other = OpenSqliteBackend(dir.filePath(QStringLiteral("store.sqlite")), TBackendOptions());
    EXPECT_EQ(PragmaOf(*other, QStringLiteral("synchronous")), normal);
}

// Inside a transaction a store's durability cannot change (SQLite refuses
// it there), and a database server's store stays as its server keeps it.
TEST(StoreSettings, AWorkingStoreIsMadeOutsideATransactionOnly)
{
    karbo::test::TempDir dir;
    const auto db = OpenDb(dir.path());
    ASSERT_TRUE(db);
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    EXPECT_NE(db->SetScratch(), nxOK);
    ASSERT_EQ(db->TransactionRollback(), nxOK);
    EXPECT_EQ(db->SetScratch(), nxOK) << LastEngineMessage().toStdString();
}

TEST(StoreSettings, DirectReaderReadsAsTheEngine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("store.sqlite"));
    auto engine = OpenSqliteBackend(file, TBackendOptions());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(ApplyStoreSettings(raw), SQLITE_OK);
    EXPECT_EQ(PragmaOf(raw, "cache_size"), PragmaOf(*engine, QStringLiteral("cache_size")));
    EXPECT_EQ(PragmaOf(raw, "mmap_size"), PragmaOf(*engine, QStringLiteral("mmap_size")));
    sqlite3_close(raw);
}

TEST(StoreSettings, SecondWalkReadsNoPageAgain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("store.sqlite"));
    sqlite3* writer = MakeStoreInLog(file);
    sqlite3* plain = nullptr;
    sqlite3* set = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &set, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(ApplyStoreSettings(set), SQLITE_OK);
    // The first walk reads the table in; SQLite's default cache cannot keep
    // it, the store's settings can.
    EXPECT_GT(WalkMisses(set), 0);
    EXPECT_EQ(WalkMisses(set), 0);
    WalkMisses(plain);
    EXPECT_GT(WalkMisses(plain), 1000);
    sqlite3_close(plain);
    sqlite3_close(set);
    sqlite3_close(writer);
}

} // namespace storesettingstest
