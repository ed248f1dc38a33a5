/*
 * Drives periodic events with a QTimer that is created anew whenever interval, enabled flag and
 * event all permit a run. The setters lead to restart, which takes the old timer down before it
 * judges those three conditions. The timeout signal carries just an identifier, from which
 * TimerProc finds the object and calls its virtual Timer.
 */
#include "kernel/base/TimerEx.h"

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

struct TTimerRegistry
{
    QMutex Lock;
    QHash<uint64_t, TTimerEx*> Timers;
};

TTimerRegistry& registry()
{
    static TTimerRegistry instance;
    return instance;
}

// Starts at 1 because 0 means no timer. Each start takes a new number, so a late tick of the
// previous run cannot reach the next one.
std::atomic<uint64_t> gNextTimerID{1};

} // namespace

TTimerEx::TTimerEx() = default;

TTimerEx::TTimerEx(uint32_t Interval, TNotifyEvent OnTimer, bool Enabled)
    : FInterval(Interval), FOnTimer(std::move(OnTimer)), FEnabled(Enabled)
{
    restart();
}

TTimerEx::~TTimerEx()
{
    FEnabled = false;
    stop();
    if (FAliveFlag)
        *FAliveFlag = false;
}

void TTimerEx::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    restart();
}

void TTimerEx::SetInterval(uint32_t Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    restart();
}

void TTimerEx::SetOnTimer(TNotifyEvent Value)
{
    FOnTimer = std::move(Value);
    restart();
}

void TTimerEx::stop()
{
    {
        QMutexLocker locker(&registry().Lock);
        if (FTimerID != 0)
            registry().Timers.remove(FTimerID);
    }
    if (FTimer) {
        FTimer->stop();
        QObject::disconnect(FTimer, nullptr, nullptr, nullptr);
        // Inside a tick the system timer is still delivering its signal.
        if (FAliveFlag)
            FTimer->deleteLater();
        else
            delete FTimer;
        FTimer = nullptr;
    }
    FTimerID = 0;
}

void TTimerEx::restart()
{
    stop();
    if (FInterval == 0 || !FEnabled || !FOnTimer)
        return;
    if (!QAbstractEventDispatcher::instance(QThread::currentThread()))
        throw EOutOfResources(QStringLiteral("Not enough timers available"));
    const uint64_t id = gNextTimerID.fetch_add(1);
    FTimer = new QTimer();
    QObject::connect(FTimer, &QTimer::timeout, FTimer, [id] { TTimerEx::TimerProc(id); });
    // QTimer takes a signed int, so an interval of 3000000000 runs as 2147483647 instead of
    // turning negative.
    FTimer->start(static_cast<int>(qMin<uint32_t>(FInterval, INT32_MAX)));
    FTimerID = id;
    QMutexLocker locker(&registry().Lock);
    if (registry().Timers.contains(id))
        throw Exception(QStringLiteral("TTimerEx: timer registered twice"));
    registry().Timers.insert(id, this);
}

void TTimerEx::TimerProc(uint64_t TimerID)
{
    TTimerEx* timer;
    {
        // The lock ends before the event runs: an event that calls SetInterval takes this
        // non-recursive mutex again in stop.
        QMutexLocker locker(&registry().Lock);
        timer = registry().Timers.value(TimerID, nullptr);
    }
    if (!timer)
        return;
    bool alive = true;
    // Ticks nest when an event runs its own event loop. The destructor clears the innermost flag,
    // and the false is handed outward so that no outer tick touches the freed object.
    bool* outer = timer->FAliveFlag;
    timer->FAliveFlag = &alive;
    timer->Timer();
    if (alive)
        timer->FAliveFlag = outer;
    else if (outer)
        *outer = false;
}

int TTimerEx::RunningCount()
{
    QMutexLocker locker(&registry().Lock);
    return static_cast<int>(registry().Timers.size());
}

void TTimerEx::Timer()
{
    if (!FOnTimer)
        return;
    try {
        FOnTimer(this);
    } catch (...) {
        // A failing event must not stop the timer nor reach the event loop.
    }
}
