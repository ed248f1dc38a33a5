// The soft lock with its clock, pause and thread identifiers pinned: which
// lines it writes for nested holds, waits, long holds and unmatched
// releases, and a counter that eight threads raise under it.
#include "kernel/base/SoftCriticalSection.h"

#include "support/LogCapture.h"

#include <QSemaphore>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace softcriticalsectiontest {

namespace {

// Each new thread starts with its own copy at 1, the main thread's number, so a second thread must
// set 2 before it touches the lock or it would pass for the holder.
thread_local uint32_t ThreadNumber = 1;

// The pinned world of one case: a clock that moves only when told, and a
// waiting thread whose every pause moves it on by the pause and, at
// ReleaseAt, lets the holder give the lock back.
struct TEnv
{
    // Atomic because the waiting thread moves the clock while the holder's thread may read it.
    std::atomic<int64_t> Now{0};
    // Negative means no handover is planned, and pauses then just move the clock.
    int64_t ReleaseAt = -1;
    QSemaphore HolderMayRelease;
    QSemaphore Released;
    // The 100 is the hold time in milliseconds that the cases probe: holds of 50 and 90 write
    // nothing, holds of 140 and 150 write a warning.
    TSoftCriticalSection Lock{QStringLiteral("L"), 100};

    void Pause(int Ms)
    {
        Now += Ms;
        // The test is for equality, so the pauses have to add up to ReleaseAt exactly; if they
        // stepped over it, the holder would wait on its semaphore for good.
        if (ReleaseAt >= 0 && Now == ReleaseAt) {
            HolderMayRelease.release();
            // The waiter stays parked until the holder has released the lock, so the clock cannot
            // move on in between and the logged hold time is exactly ReleaseAt.
            Released.acquire();
        }
    }

    // The holder (this thread, number 1) holds the lock from now until the
    // waiting thread (number 2) has waited until ReleaseAt; what the waiter
    // then checks while it holds the lock goes to Inside.
    void WaitUntilReleased(int64_t At, const std::function<void()>& Inside)
    {
        ReleaseAt = At;
        // Taken before the thread starts, so the waiter is certain to find the lock held.
        Lock.Acquire(QStringLiteral("Drzi"));
        std::thread waiter([&] {
            ThreadNumber = 2;
            Lock.Acquire(QStringLiteral("Ceka"));
            Inside();
            Lock.Release();
        });
        // Returns once the waiter's pauses have brought the clock to At. The lock is then given up
        // first and the waiter woken second; the other way round the waiter could pause again and
        // lengthen the hold.
        HolderMayRelease.acquire();
        Lock.Release();
        Released.release();
        waiter.join();
    }
};

// One scenario: Run drives the lock in a fresh TEnv, and Warnings and Errors list, in order, the
// complete lines it must leave at each level.
struct TLockCase
{
    const char* Name;
    std::function<void(TEnv&)> Run;
    QStringList Warnings;
    QStringList Errors;
};

void PrintTo(const TLockCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class SoftLock : public testing::TestWithParam<TLockCase>
{
protected:
    // The seams are set for the whole process and their lambdas refer to this fixture, so TearDown
    // has to clear them before the fixture is destroyed.
    void SetUp() override
    {
        TSoftLockSeams seams;
        seams.Monotonic = [this] { return int64_t(Env.Now); };
        seams.Sleep = [this](int Ms) { Env.Pause(Ms); };
        seams.ThreadId = [] { return ThreadNumber; };
        SetSoftLockSeams(seams);
    }
    void TearDown() override { SetSoftLockSeams({}); }
    TEnv Env;
};

TEST_P(SoftLock, WritesItsLines)
{
    const TLockCase& c = GetParam();
    karbo::test::LogCapture log;
    c.Run(Env);
    EXPECT_EQ(log.Lines(mtWrn), c.Warnings);
    EXPECT_EQ(log.Lines(mtErr), c.Errors);
    // Whatever the scenario did, even with unmatched releases, the lock must end up free, with no
    // count, thread or method left behind.
    EXPECT_EQ(Env.Lock.LockCount(), 0);
    EXPECT_EQ(Env.Lock.LockThread(), 0u);
    EXPECT_TRUE(Env.Lock.LockMethod().isEmpty());
}

// A waiting line is due every 1020 ms of pinned time: a wait of 3500 ms gives lines at 1020, 2040
// and 3060, and one of 20500 ms gives twenty, the last at 20400.
QStringList WaitLines(int Count)
{
    QStringList lines;
    for (int k = 1; k <= Count; ++k)
        lines << QStringLiteral("Proces 2 v metodě Ceka čeká %1 ms na zámek L od procesu 1 z metody Drzi").arg(1020 * k);
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftLock,
    testing::Values(
        TLockCase{"NestedShortHold",
                  [](TEnv& e) {
                      e.Lock.Acquire(QStringLiteral("M1"));
                      e.Now = 40;
                      e.Lock.Acquire(QStringLiteral("M2"));
                      EXPECT_EQ(e.Lock.LockCount(), 2);
                      // A nested acquire raises the count but keeps the method of the first one.
                      EXPECT_EQ(e.Lock.LockMethod(), QStringLiteral("M1"));
                      e.Now = 80;
                      e.Lock.Release();
                      EXPECT_EQ(e.Lock.LockThread(), 1u);
                      e.Now = 90;
                      // Held from 0 to 90, which is below 100, so no line is due.
                      e.Lock.Release();
                  },
                  {},
                  {}},
        TLockCase{"NestedHoldCountsFromTheFirstAcquire",
                  [](TEnv& e) {
                      e.Lock.Acquire(QStringLiteral("M1"));
                      e.Now = 60;
                      e.Lock.Acquire(QStringLiteral("M2"));
                      e.Now = 90;
                      e.Lock.Release();
                      // The time from the nested acquire would be 140 - 60 = 80 and write nothing;
                      // the expected line with 140 shows that the first acquire starts the count.
                      e.Now = 140;
                      e.Lock.Release();
                  },
                  {QStringLiteral("Proces 1 v metodě M1 zamknul zámek L na 140 msec")},
                  {}},
        TLockCase{"WaitThreeAndAHalfSeconds",
                  [](TEnv& e) {
                      // The waiter's lines come before the holder's, which is written at the
                      // release. The waiter's own hold takes no pinned time and adds no line.
                      e.WaitUntilReleased(3500, [&] { EXPECT_EQ(e.Lock.LockThread(), 2u); });
                  },
                  WaitLines(3) << QStringLiteral("Proces 1 v metodě Drzi zamknul zámek L na 3500 msec"),
                  {}},
        TLockCase{"HeldTooLong",
                  [](TEnv& e) {
                      e.Lock.Acquire(QStringLiteral("M"));
                      e.Now = 150;
                      e.Lock.Release();
                  },
                  {QStringLiteral("Proces 1 v metodě M zamknul zámek L na 150 msec")},
                  {}},
        TLockCase{"HeldBriefly",
                  [](TEnv& e) {
                      e.Lock.Acquire(QStringLiteral("M"));
                      e.Now = 50;
                      e.Lock.Release();
                  },
                  {},
                  {}},
        TLockCase{"OneReleaseTooMany",
                  [](TEnv& e) {
                      e.Lock.Acquire(QStringLiteral("M"));
                      e.Lock.Release();
                      // The surplus release is logged as an error and leaves the count at 0
                      // instead of taking it below.
                      e.Lock.Release();
                      EXPECT_EQ(e.Lock.LockCount(), 0);
                  },
                  {},
                  {QStringLiteral("Proces 1 odemknul nezamčený zámek L")}},
        TLockCase{"ReleaseByAThreadThatHoldsNothing",
                  [](TEnv& e) {
                      e.Lock.Acquire(QStringLiteral("M"));
                      std::thread other([&] {
                          ThreadNumber = 2;
                          // Thread 2 holds nothing, so its release is logged under its own number
                          // and thread 1 keeps the lock with a count of 1.
                          e.Lock.Release();
                      });
                      other.join();
                      EXPECT_EQ(e.Lock.LockThread(), 1u);
                      EXPECT_EQ(e.Lock.LockCount(), 1);
                      e.Lock.Release();
                  },
                  {},
                  {QStringLiteral("Proces 2 odemknul nezamčený zámek L")}},
        TLockCase{"WaitPastTwentySeconds",
                  [](TEnv& e) {
                      // Passing twenty seconds adds a single error line; the warnings go on beside
                      // it.
                      e.WaitUntilReleased(20500, [&] { EXPECT_EQ(e.Lock.LockThread(), 2u); });
                  },
                  WaitLines(20) << QStringLiteral("Proces 1 v metodě Drzi zamknul zámek L na 20500 msec"),
                  {QStringLiteral("Proces 2 v metodě Ceka překročil interval 20 sec při čekání na zámek L od "
                                  "procesu 1 z metody Drzi")}}),
    [](const testing::TestParamInfo<TLockCase>& I) { return std::string(I.param.Name); });

TEST(SoftLockThreads, EightThreadsCountExactly)
{
    // The high limit keeps ordinary holds from counting as too long.
    TSoftCriticalSection lock(QStringLiteral("Citac"), 1000000);
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100000; ++i) {
                TSoftLockGuard guard(lock, QStringLiteral("Pricti"));
                // A plain integer on purpose: without mutual exclusion, increments would get lost
                // and the total would fall short of 8 * 100000.
                ++counter;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 800000);
    EXPECT_EQ(lock.LockCount(), 0);
}

// The lock time is 0 while the lock is free. The clock moves five seconds before the nested
// acquire, so a nested acquire that overwrote the time would fail the comparison with first.
TEST(SoftLockThreads, TheLockTimeIsTheWallClockOfTheFirstAcquire)
{
    auto clock = std::make_shared<TFixedClock>(QDateTime(QDate(2026, 1, 5), QTime(8, 0), QTimeZone::utc()));
    const auto previous = SetClock(clock);
    TSoftCriticalSection lock(QStringLiteral("L"), 100);
    EXPECT_EQ(lock.LockTime(), 0);
    const TDateTime first = Now();
    lock.Acquire(QStringLiteral("A"));
    clock->Advance(5000);
    lock.Acquire(QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(lock.LockTime(), first);
    lock.Release();
    lock.Release();
    EXPECT_EQ(lock.LockTime(), 0);
    // The clock is shared by the process, so the previous one goes back for later tests.
    SetClock(previous);
}

} // namespace

} // namespace softcriticalsectiontest
