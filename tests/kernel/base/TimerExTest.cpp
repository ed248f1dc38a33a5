/*
 * Runs timers with 5 ms intervals against real Qt event loops and checks when they start, tick,
 * stop and go away. Two helpers pump the calling thread's loop, and counters captured by reference
 * carry the ticks back to the test body. Proofs that nothing ticks compare a counter before and
 * after a stretch of pumping. The number of running timers is shared state, so tests compare it
 * with a value taken at their start instead of with zero.
 */
#include "kernel/base/TimerEx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace timerextest {

namespace {

// Runs the event loop of this thread until the condition holds or the time is up.
bool spinUntil(const std::function<bool()>& done, int ms = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    // The condition is evaluated once more, so one met by the last batch of events counts even
    // when the time is up.
    return done();
}

void spinFor(int ms)
{
    spinUntil([] { return false; }, ms);
}

} // namespace

TEST(TimerEx, ParameterlessTimerTicksOnlyOnceAnEventIsSet)
{
    const int before = TTimerEx::RunningCount();
    TTimerEx timer;
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.TimerID(), 0u);
    EXPECT_EQ(TTimerEx::RunningCount(), before);

    int ticks = 0;
    timer.SetInterval(5);
    // An enabled timer with an interval still has no identifier here; it starts when the event is
    // set as well.
    EXPECT_EQ(timer.TimerID(), 0u);
    timer.SetOnTimer([&](TTimerEx* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    });
    EXPECT_NE(timer.TimerID(), 0u);
    EXPECT_EQ(TTimerEx::RunningCount(), before + 1);
    EXPECT_TRUE(spinUntil([&] { return ticks >= 3; }));
}

TEST(TimerEx, IntervalZeroAndDisablingStopIt)
{
    int ticks = 0;
    TTimerEx timer(5, [&](TTimerEx*) { ++ticks; });
    const uint64_t first = timer.TimerID();
    ASSERT_NE(first, 0u);
    timer.SetInterval(5); // the same value changes nothing
    EXPECT_EQ(timer.TimerID(), first);

    timer.SetInterval(0);
    EXPECT_EQ(timer.TimerID(), 0u);
    // These 10 ms let a tick already on its way arrive before the count is taken. The next 40 ms
    // have room for eight ticks and must bring none.
    spinFor(10);
    const int stopped = ticks;
    spinFor(40);
    EXPECT_EQ(ticks, stopped);

    timer.SetInterval(5);
    EXPECT_NE(timer.TimerID(), 0u);
    EXPECT_NE(timer.TimerID(), first);
    EXPECT_TRUE(spinUntil([&] { return ticks >= stopped + 2; }));

    timer.SetEnabled(false);
    EXPECT_EQ(timer.TimerID(), 0u);
    spinFor(10);
    const int disabled = ticks;
    spinFor(40);
    EXPECT_EQ(ticks, disabled);
    timer.SetEnabled(true);
    EXPECT_TRUE(spinUntil([&] { return ticks >= disabled + 2; }));
}

TEST(TimerEx, ARaisingEventDoesNotStopLaterTicks)
{
    int ticks = 0;
    TTimerEx timer(5, [&](TTimerEx*) {
        ++ticks;
        throw Exception(QStringLiteral("boom"));
    });
    EXPECT_TRUE(spinUntil([&] { return ticks >= 3; }));
}

TEST(TimerEx, AFreedTimerIsNeverCalled)
{
    const int before = TTimerEx::RunningCount();
    int ticks = 0;
    auto timer = std::make_unique<TTimerEx>(5, [&](TTimerEx*) { ++ticks; });
    const uint64_t id = timer->TimerID();
    EXPECT_EQ(TTimerEx::RunningCount(), before + 1);
    timer.reset();
    EXPECT_EQ(TTimerEx::RunningCount(), before);
    TTimerEx::TimerProc(id); // a late tick for the old identifier
    spinFor(40);
    EXPECT_EQ(ticks, 0);
}

TEST(TimerEx, ATimerMayFreeItselfInItsOwnEvent)
{
    int ticks = 0;
    TTimerEx* timer = nullptr;
    // The lambda captures the variable, not its value, so it sees the pointer assigned after the
    // constructor returns. After the delete, control goes back into the code of a destroyed timer,
    // which must not touch its members any more.
    timer = new TTimerEx(5, [&](TTimerEx* sender) {
        ++ticks;
        EXPECT_EQ(sender, timer);
        delete sender;
    });
    const uint64_t id = timer->TimerID();
    EXPECT_TRUE(spinUntil([&] { return ticks == 1; }));
    spinFor(40);
    EXPECT_EQ(ticks, 1);
    TTimerEx::TimerProc(id);
    EXPECT_EQ(ticks, 1);
}

TEST(TimerEx, TicksRunOnTheThreadThatStartedTheTimer)
{
    QThread worker;
    worker.start();
    std::atomic<QThread*> tickThread{nullptr};
    std::atomic<int> ticks{0};
    TTimerEx* timer = nullptr;
    QObject context;
    context.moveToThread(&worker);
    // The blocking call creates the timer on the worker thread and returns with the pointer set.
    QMetaObject::invokeMethod(&context, [&] {
        timer = new TTimerEx(5, [&](TTimerEx*) {
            tickThread = QThread::currentThread();
            ++ticks;
        });
    }, Qt::BlockingQueuedConnection);
    EXPECT_TRUE(spinUntil([&] { return ticks.load() >= 2; }));
    EXPECT_EQ(tickThread.load(), &worker);
    // Deleting on the ticking thread means no tick can be halfway through when the count is read.
    // It must precede quit(), because the call needs the worker's loop.
    QMetaObject::invokeMethod(&context, [&] { delete timer; }, Qt::BlockingQueuedConnection);
    const int after = ticks;
    spinFor(40);
    EXPECT_EQ(ticks.load(), after);
    worker.quit();
    worker.wait();
}

TEST(TimerEx, AThreadWithoutEventLoopGetsNoTimer)
{
    QString message;
    std::thread plain([&] {
        // An exception leaving the function of a std::thread ends the program, so it is caught
        // inside.
        try {
            TTimerEx timer(5, [](TTimerEx*) {});
        } catch (const EOutOfResources& e) {
            message = e.Message();
        }
    });
    plain.join();
    EXPECT_EQ(message, QStringLiteral("Not enough timers available"));
}

} // namespace timerextest
