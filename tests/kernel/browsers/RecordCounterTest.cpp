// The background record counter over a real store of the embedded engine:
// each worker opens a session of its own that reaches the main thread's
// databases and counts a table that the main thread's session created.
#include "kernel/browsers/RecordCounter.h"
#include "RecordCounterProbe.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "support/LogCapture.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

namespace recordcountertest {

namespace {

const QString AppName = QStringLiteral("Karbolinex");
const QString Db = QStringLiteral("CountData");
const QString Table = QStringLiteral("Accidents");

// Bound to a static inside CounterFields, which is built on the first call, so the list is ready
// here whatever order the translation units are initialised in.
const TidaFields& Fields = karbo::test::CounterFields();
const TidaIndices Indices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
    TidaIndex::Make("ByNum", "Num", "Podle pořadí", false, false, false, false),
});

// Fill creates the table with this description, and the tests that reopen the table exclusively
// pass the same one again.
TidaTableInfo Info()
{
    TidaTableInfo i;
    i.FileType = ftUsers;
    i.Version = TVersion::Make(1, 0);
    i.AppName = AppName;
    return i;
}

TidaFilter Filter(const QString& Name, const QString& Definition)
{
    return karbo::test::CounterFilter(Name, Definition);
}

// The order inside a test is fixed: Fill writes and commits the records, MakeCounter builds the
// counter, Activate starts a request, and WaitForWorkers must return before the texts are compared
// with final counts. Counter stays null until MakeCounter, so Activate, Texts and WaitForWorkers
// may not be called earlier.
class RecordCounter : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    RecordCounter() : TStandInWorld(AppName, QString()) { App.AppOwner = 0; }

    void SetUp() override
    {
        ASSERT_TRUE(Start({Db}));
        Install();
    }

    void TearDown() override
    {
        // The counter goes first, since its workers count in databases of the main thread's
        // session, which Stop takes down. In a test that never made a counter, or gave it away,
        // the pointer is null and reset does nothing.
        Counter.reset();
        Stop();
    }

    void MakeCounter()
    {
        TRecordCounter::TServices services;
        // A factory and not a finished registry: each call creates a new map interface, so nothing
        // obtained through it is shared with the fixture's own Map.
        services.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
        Counter = std::make_unique<TRecordCounter>(services);
    }

    // Records with Num 1..Count and the names "Nehoda <Num>".
    void Fill(int Count)
    {
        // With ooCanCreate the open creates the table when it is missing. A failed ASSERT in this
        // helper leaves only Fill and marks the test as failed; the calling test still runs on.
        IidaTablePtr t = Ida->TableOpen(QStringLiteral("applic"), Db, Table, QString(), Fields, Indices, Info(),
                                        {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(t) << Ida->GetLastErrorText().toStdString();
        ASSERT_TRUE(t->GetDatabase()->TransactionStart(false));
        // One raw buffer of the table's record size serves all records. RecordNull at the start of
        // each round removes the previous record's values, so a field that is not set here, such
        // as Id, does not carry over.
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        for (int i = 1; i <= Count; ++i) {
            t->RecordNull(rec.data());
            t->SetValue(rec.data(), QStringLiteral("Num"), i);
            t->SetValue(rec.data(), QStringLiteral("Name"), QStringLiteral("Nehoda %1").arg(i));
            ASSERT_TRUE(t->RecordAdd(rec.data())) << t->GetLastErrorText().toStdString();
        }
        // The vector frees plain bytes and knows nothing of the fields in them, so the last record
        // is nulled through the table while the table is still open.
        t->RecordNull(rec.data());
        // The commit must precede the counting: workers read through sessions of their own and
        // count what this session has made permanent.
        ASSERT_TRUE(t->GetDatabase()->TransactionCommit());
        CloseAndNil(t);
    }

    int Activate(const TidaFilters& Filters, const TOnRecordCounterRange& OnRange = nullptr)
    {
        // Starts at a value no request is given, so a call that left the id alone would fail the
        // tests that expect it above 0.
        int id = -1;
        Counter->Activate(id, Db, Table, QString(), QStringLiteral("ById"), Filters, OnRange);
        return id;
    }

    bool WaitForWorkers(int Ms = 20000) { return karbo::test::WaitForCounterWorkers(*Counter, Ms); }
    std::pair<QString, QString> Texts(int Id) { return karbo::test::CounterTexts(*Counter, Id); }

    std::unique_ptr<TRecordCounter> Counter;
};

// Stands between the groups of thousands in a count's text: 1134 reads as "1", Blank, "134".
const QString Blank = QStringLiteral(" ");

std::pair<QString, QString> Pair(const QString& Count, const QString& Filtered)
{
    return {Count, Filtered};
}

TEST_F(RecordCounter, TwoRequestsCountWithAndWithoutTheUserFilter)
{
    Fill(1234);
    MakeCounter();
    karbo::test::LogCapture log;
    // Of the numbers 1 to 1234, those above 100 are 1134 records. The second request adds Num <=
    // 300 as the user's filter, which leaves 101 to 300, that is 200 records.
    const int plain = Activate({Filter(QStringLiteral("Base"), QStringLiteral("Num > 100"))});
    const int filtered = Activate({Filter(QStringLiteral("BrBase"), QStringLiteral("Num <= 300")),
                                   Filter(QStringLiteral("Base"), QStringLiteral("Num > 100"))});
    EXPECT_GT(plain, 0);
    EXPECT_GT(filtered, 0);
    EXPECT_NE(plain, filtered);
    ASSERT_TRUE(WaitForWorkers());
    // Without a filter named exactly "BrBase" the filtered text stays empty.
    EXPECT_EQ(Texts(plain), Pair(QStringLiteral("1") + Blank + QStringLiteral("134"), QString()));
    // The base filter applies to both counts, the user's only to the second.
    EXPECT_EQ(Texts(filtered), Pair(QStringLiteral("1") + Blank + QStringLiteral("134"),
                                              QStringLiteral("200")));
    // Dropping one request must leave the texts of the other in place.
    Counter->Deactivate(plain);
    EXPECT_EQ(Texts(filtered).second, QStringLiteral("200"));
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join('\n').toStdString();
}

TEST_F(RecordCounter, FilterNamesDifferingInCaseAreBaseConditions)
{
    Fill(50);
    MakeCounter();
    // The name is compared with its case. "brbase" therefore narrows the first count to 10 of the
    // 50 records, and the second text stays empty as if there were no user filter.
    const int id = Activate({Filter(QStringLiteral("brbase"), QStringLiteral("Num <= 10"))});
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(Texts(id), Pair(QStringLiteral("10"), QString()));
}

TEST_F(RecordCounter, OnRangeRunsInTheWorkerAndTheCountsRespectIt)
{
    Fill(100);
    MakeCounter();
    // The worker writes this through a reference and the test reads it after WaitForWorkers. A
    // default id stands for no thread, so the first check below shows that the callback ran at
    // all, and the second that it ran outside the main thread.
    std::thread::id seen;
    const int id = Activate({Filter(QStringLiteral("BrBase"), QStringLiteral("Name like 'nehoda 2%' ignore case"))},
                            [&seen](const IidaDataSourcePtr& ds) {
                                seen = std::this_thread::get_id();
                                // The request was activated on "ById", so the callback has to
                                // switch to the index on Num before it sets bounds that are meant
                                // as values of Num. Both bounds belong to the range: 20 to 39 is
                                // 20 records.
                                ds->SetActiveIndex(QStringLiteral("ByNum"));
                                ds->RangeApplyF({20}, {39});
                            });
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_NE(seen, std::thread::id());
    EXPECT_NE(seen, std::this_thread::get_id());
    // 20..39 in range; of them 20..29 match "Nehoda 2%".
    EXPECT_EQ(Texts(id), Pair(QStringLiteral("20"), QStringLiteral("10")));
}

TEST_F(RecordCounter, UnknownIdsOnlyWriteTheLog)
{
    Fill(3);
    MakeCounter();
    const int id = Activate({});
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(Texts(id).first, QStringLiteral("3"));
    karbo::test::LogCapture log;
    // The first Deactivate of a live request is silent; the same id a second time is unknown and
    // adds a line to the log.
    Counter->Deactivate(id);
    EXPECT_TRUE(log.Lines().isEmpty());
    Counter->Deactivate(id);
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("RecordCounterDeactivate: Unknown Id")});
    // 0 is no request: nothing at all.
    Counter->Deactivate(0);
    EXPECT_EQ(log.Lines().size(), 1);
    // Filled beforehand to show that Result clears both texts for an unknown id and does not leave
    // the caller's old ones standing.
    QString count = QStringLiteral("x"), filtered = QStringLiteral("y");
    Counter->Result(id, count, filtered);
    EXPECT_TRUE(count.isEmpty());
    EXPECT_TRUE(filtered.isEmpty());
    EXPECT_EQ(log.Lines().last(), QStringLiteral("RecordCounterResult: Unknown Id"));
}

TEST_F(RecordCounter, AMissingTableGivesNoCounts)
{
    MakeCounter();
    karbo::test::LogCapture log;
    int id = -1;
    // Fill was not called, so the database is there without the table. The worker ends with both
    // texts empty, and a missing table is not worth a log line.
    Counter->Activate(id, Db, QStringLiteral("Nothing"), QString(), QString(), {}, nullptr);
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(Texts(id), Pair(QString(), QString()));
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join('\n').toStdString();
}

TEST_F(RecordCounter, ARequestWithoutADatabaseSessionIsLogged)
{
    Fill(3);
    MakeCounter();
    karbo::test::LogCapture log;
    // A thread without a database manager: there is nothing to reach.
    const IMapInterfacePtr registry = Map;
    // The registry is away just for the Activate call and is put back before the wait, so the rest
    // of the test and TearDown run with it again.
    Map.reset();
    const int id = Activate({});
    Map = registry;
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(Texts(id), Pair(QString(), QString()));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines().first().startsWith(QStringLiteral("R_RecordCounter.Connect: ")));
    // Something must follow the prefix: the line has to carry a reason, whose wording is left
    // open.
    EXPECT_GT(log.Lines().first().size(), QStringLiteral("R_RecordCounter.Connect: ").size());
}

TEST_F(RecordCounter, AnExceptionInTheWorkerIsLoggedAndCleanedUp)
{
    Fill(3);
    MakeCounter();
    karbo::test::LogCapture log;
    // Thrown on the worker's thread. The worker has to catch it, log its text and still end,
    // otherwise the wait below would run into its time limit.
    const int id = Activate({}, [](const IidaDataSourcePtr&) { throw Exception(QStringLiteral("rozsah selhal")); });
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("RecordCounter.Execute: rozsah selhal")});
    EXPECT_EQ(Texts(id), Pair(QString(), QString()));
}

TEST_F(RecordCounter, NoOnRangeRunsAfterDeactivateReturns)
{
    Fill(10);
    MakeCounter();
    for (int round = 0; round < 20; ++round) {
        // The flag is shared with the callback by value, so a late call would still read valid
        // memory. lateCall is captured by reference instead, which is why each round waits for the
        // workers before the variable goes out of scope.
        auto owner = std::make_shared<std::atomic<bool>>(true);
        std::atomic<bool> lateCall{false};
        const int id = Activate({}, [owner, &lateCall](const IidaDataSourcePtr&) {
            // Keeps the callback busy for 2 ms before it looks at the flag. If Deactivate returned
            // in the middle of a call, the flag would already be false at that look and the call
            // would be reported as late.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!*owner)
                lateCall = true;
        });
        // Delays of 0 to 4 ms let Deactivate arrive before, during and after the callback.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5));
        Counter->Deactivate(id);
        *owner = false;
        ASSERT_TRUE(WaitForWorkers());
        EXPECT_FALSE(lateCall) << round;
    }
}

TEST_F(RecordCounter, ATableIsFreeToDropOnceDeactivateReturns)
{
    Fill(50);
    MakeCounter();
    // The owner of a temporary table drops it as soon as its browser let the
    // request go, without waiting for the worker: the worker must have closed
    // the table by then, whatever stage it was at.
    for (int round = 0; round < 30; ++round) {
        const int id = Activate({Filter(QStringLiteral("BrBase"), QStringLiteral("Num <= 5"))});
        // Delays from 0 to 2700 microseconds in steps of 300, gone through three times, to meet
        // the worker at different stages.
        std::this_thread::sleep_for(std::chrono::microseconds(300 * (round % 10)));
        Counter->Deactivate(id);
        // The exclusive open fails while another session holds the table, so it proves that the
        // worker has closed it. Waiting for the workers before this line would make the test pass
        // for the wrong reason.
        IidaTablePtr t = Ida->TableOpen(QStringLiteral("applic"), Db, Table, QString(), Fields, Indices, Info(),
                                        {ooExclusive}, nullptr, nullptr);
        EXPECT_TRUE(t) << round << ": " << Ida->GetLastErrorText().toStdString();
        CloseAndNil(t);
    }
    ASSERT_TRUE(WaitForWorkers());
}

TEST_F(RecordCounter, TheProgramsCounterServesTheFormsOnceInstalled)
{
    Fill(7);
    int id = -1;
    RecordCounterActivate(id, Db, Table, QString(), QString(), {}, nullptr);
    // Without a counter there is no request.
    EXPECT_EQ(id, 0);
    MakeCounter();
    // Ownership moves to the installed counter in the next line and the fixture's pointer becomes
    // null. WaitForWorkers would go through that null pointer, so the loop below polls this raw
    // pointer, which is valid until the counter is replaced.
    TRecordCounter* counter = Counter.get();
    RecordCounterInstall(std::shared_ptr<TRecordCounter>(std::move(Counter)));
    RecordCounterActivate(id, Db, Table, QString(), QString(), {}, nullptr);
    EXPECT_GT(id, 0);
    QElapsedTimer timer;
    timer.start();
    while (counter->RunningWorkers() > 0 && timer.elapsed() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QString count, filtered;
    RecordCounterResult(id, count, filtered);
    EXPECT_EQ(Pair(count, filtered), Pair(QStringLiteral("7"), QString()));
    RecordCounterDeactivate(id);
    karbo::test::LogCapture log;
    RecordCounterResult(id, count, filtered);
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("RecordCounterResult: Unknown Id")});
    // Installing none ends the counter and joins its workers.
    RecordCounterInstall(nullptr);
    // With no counter installed the call does nothing, so the log keeps its single line from the
    // unknown id above.
    RecordCounterResult(id, count, filtered);
    EXPECT_EQ(log.Lines().size(), 1);
}

TEST_F(RecordCounter, ARequestDroppedDuringASlowCountStopsItInsideTheStore)
{
    // Creates the table with record 1; the statement below adds the numbers 2 to 1 000 000.
    Fill(1);
    // 1 000 000 records in one statement.
    const IidaQueryPtr fill = Ida->ExecQuery(
        QStringLiteral("applic"), Db, QString(),
        QStringLiteral("INSERT INTO Accidents (Num, Name) WITH RECURSIVE c(x) AS (SELECT 2 UNION ALL SELECT x + 1 "
                       "FROM c WHERE x < 1000000) SELECT x, 'Nehoda ' || x FROM c"),
        0);
    ASSERT_TRUE(fill) << Ida->GetLastErrorText().toStdString();
    MakeCounter();
    karbo::test::LogCapture log;
    // No name contains "xyz", and a pattern that begins with a wildcard gives an index no starting
    // point, so every record has to be examined and the count lasts long enough to be interrupted.
    const int id = Activate({Filter(QStringLiteral("Base"), QStringLiteral("Name like '%xyz%' ignore case"))});
    QElapsedTimer timer;
    timer.start();
    while (Texts(id).first != QStringLiteral("???") && timer.elapsed() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Texts(id).first, QStringLiteral("???"));
    Counter->Deactivate(id);
    ASSERT_TRUE(WaitForWorkers());
    // The count ended inside the store: a count that ran to its end would
    // have left this at 0.
    EXPECT_EQ(Counter->StoppedCounts(), 1);
    // Checked before the texts are asked for, because Result for a dropped id writes a line of its
    // own to the log.
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join('\n').toStdString();
    // Nothing was written for the dropped request, and the worker's session
    // let the table go.
    EXPECT_EQ(Texts(id), Pair(QString(), QString()));
    IidaTablePtr t = Ida->TableOpen(QStringLiteral("applic"), Db, Table, QString(), Fields, Indices, Info(),
                                    {ooExclusive}, nullptr, nullptr);
    EXPECT_TRUE(t) << Ida->GetLastErrorText().toStdString();
    CloseAndNil(t);
}

TEST_F(RecordCounter, ACountThatEndsNormallyIsNotCountedAsStopped)
{
    Fill(20);
    MakeCounter();
    const int id = Activate({Filter(QStringLiteral("BrBase"), QStringLiteral("Num <= 5"))});
    ASSERT_TRUE(WaitForWorkers());
    // The worker has already ended, so there is no running count left to stop and the counter of
    // stopped counts must not move.
    Counter->Deactivate(id);
    EXPECT_EQ(Counter->StoppedCounts(), 0);
}

// A form that drops its request when it goes, as the browser forms do.
struct Owner
{
    Owner(TRecordCounter& Counter) : C(Counter) {}
    ~Owner()
    {
        // Deactivate comes first and the flag falls after it. The other way round, a callback that
        // is still allowed to run would see a dead owner and be counted as late.
        C.Deactivate(Id);
        *Alive = false;
    }
    // A plain reference, so every owner has to be destroyed before the counter is.
    TRecordCounter& C;
    int Id = 0;
    // Shared with the callback, which may be held by the counter after the owner is gone.
    std::shared_ptr<std::atomic<bool>> Alive = std::make_shared<std::atomic<bool>>(true);
};

TEST_F(RecordCounter, StartedAndDroppedAtRandom)
{
    Fill(200);
    MakeCounter();
    karbo::test::LogCapture log;
    // A fixed seed repeats the same sequence of drops in each run; only the timing of the threads
    // differs.
    std::mt19937 random(39);
    std::atomic<int> late{0};
    std::vector<std::unique_ptr<Owner>> owners;
    for (int i = 0; i < 200; ++i) {
        auto owner = std::make_unique<Owner>(*Counter);
        // The owner exists before its request because the callback captures the owner's flag.
        owner->Id = Activate({Filter(QStringLiteral("BrBase"), QStringLiteral("Num < 50"))},
                             [alive = owner->Alive, &late](const IidaDataSourcePtr& ds) {
                                 if (!*alive)
                                     ++late;
                                 ds->RangeClear();
                             });
        owners.push_back(std::move(owner));
        // After about half of the starts one owner, chosen among all that are left, is destroyed,
        // so requests of very different age are dropped, including the one just started.
        if (random() % 2 == 0) {
            const size_t at = random() % owners.size();
            owners.erase(owners.begin() + long(at));
        }
    }
    // The owners go first, since their destructors call the counter. Resetting the counter then
    // ends the workers, and only after that are late and the log final.
    owners.clear();
    Counter.reset();
    EXPECT_EQ(late, 0);
    // A request dropped at any point of its work, even while its session
    // opens the table, is the owner's wish and no fault of the store.
    for (TMsgType kind : {mtWrn, mtErr})
        EXPECT_TRUE(log.Lines(kind).isEmpty()) << log.Lines(kind).join('\n').toStdString();
}

} // namespace

} // namespace recordcountertest
