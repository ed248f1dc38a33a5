// Stopping the statements of one thread from another (TEngineStopScope): what
// the background counter relies on to drop a count that is running inside
// the store.
#include "platform/engine/SqlQuery.h"

#include "EngineTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace stopscopetest {

namespace {

using karbo::test::TempDir;

// Runs until stopped: the run limit of 20 s only bounds a failing test.
const QString Endless =
    QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c");
const QString Quick = QStringLiteral("SELECT COUNT(*) FROM \"T\"");
constexpr int Bound = 20000;

class StopScope : public ::testing::Test
{
protected:
    std::shared_ptr<TEngineDatabase> Open()
    {
        std::shared_ptr<TEngineDatabase> db = OpenDb(dir.path());
        if (db && !tableMade) {
            TnxDictionary d;
            d.Fields = {Fld("N", nxtInt32)};
            EXPECT_EQ(db->TableBuild(false, "T", "", d), nxOK) << LastEngineMessage().toStdString();
            tableMade = true;
        }
        return db;
    }

    static TnxResult Run(const std::shared_ptr<TEngineDatabase>& db, const QString& sql, int timeout = Bound)
    {
        std::unique_ptr<TEngineSqlQuery> q;
        const TnxResult r = TEngineSqlQuery::Prepare(db, sql, timeout, q);
        return r != nxOK ? r : q->Execute();
    }

    TempDir dir;
    bool tableMade = false;
};

TEST_F(StopScope, ARunningStatementStopsWhenAnotherThreadSetsTheFlag)
{
    const auto db = Open();
    ASSERT_TRUE(db);
    std::atomic<bool> stop{false};
    const TEngineStopScope scope(&stop);
    std::thread setter([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(db, Endless), nxeAborted) << LastEngineMessage().toStdString();
    setter.join();
    // Stopped by the flag, long before the run limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(Bound / 2));
    // The flag stays set: the next statement stops as well.
    EXPECT_EQ(Run(db, Quick), nxeAborted);
}

TEST_F(StopScope, AConnectionOpenedInsideTheScopeWatchesTheFlag)
{
    std::atomic<bool> stop{false};
    const TEngineStopScope scope(&stop);
    const auto db = Open();
    ASSERT_TRUE(db);
    EXPECT_EQ(Run(db, Quick), nxOK) << LastEngineMessage().toStdString();
    stop = true;
    EXPECT_EQ(Run(db, Quick), nxeAborted);
}

TEST_F(StopScope, OutsideTheScopeStatementsAndTheRunLimitWorkAsBefore)
{
    const auto db = Open();
    ASSERT_TRUE(db);
    std::atomic<bool> stop{true};
    {
        const TEngineStopScope scope(&stop);
        EXPECT_EQ(Run(db, Quick), nxeAborted);
    }
    // The same connection, the flag still set, but nobody watches it.
    EXPECT_EQ(Run(db, Quick), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(Run(db, Endless, 50), nxeTimeout);
    // Inside a scope whose flag is not set the run limit still holds.
    std::atomic<bool> idle{false};
    const TEngineStopScope scope(&idle);
    EXPECT_EQ(Run(db, Endless, 50), nxeTimeout);
    EXPECT_EQ(Run(db, Quick), nxOK);
}

TEST_F(StopScope, AnInnerScopeGivesTheOuterFlagBack)
{
    const auto db = Open();
    ASSERT_TRUE(db);
    std::atomic<bool> outer{false};
    std::atomic<bool> inner{true};
    const TEngineStopScope a(&outer);
    {
        const TEngineStopScope b(&inner);
        EXPECT_EQ(Run(db, Quick), nxeAborted);
    }
    EXPECT_EQ(Run(db, Quick), nxOK);
    outer = true;
    EXPECT_EQ(Run(db, Quick), nxeAborted);
}

} // namespace

} // namespace stopscopetest
