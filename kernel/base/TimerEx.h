#pragma once
// A timer for objects that have no window and no owner component (the map
// window, edit modes): periodic calls that run on the thread that started the
// timer. Every running timer is listed in one process-wide registry under its
// identifier, and a tick reaches an object only through that registry, so a
// tick that comes late for a stopped or freed timer reaches nothing.
#include "kernel/base/Exceptions.h"

#include <cstdint>
#include <functional>

class QTimer;

// A resource of the system ran out: no timer, no cursor. One class for all,
// so a caller catches it whichever layer raised it.
KARBO_DECLARE_EXCEPTION(EOutOfResources, Exception)

class TTimerEx
{
public:
    using TNotifyEvent = std::function<void(TTimerEx* Sender)>;

    // Interval 1000, enabled, no event: nothing runs until an event is set.
    TTimerEx();
    TTimerEx(uint32_t Interval, TNotifyEvent OnTimer, bool Enabled = true);
    virtual ~TTimerEx();
    TTimerEx(const TTimerEx&) = delete;
    TTimerEx& operator=(const TTimerEx&) = delete;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t Value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);

    // The identifier of the running timer; 0 while none runs.
    uint64_t TimerID() const { return FTimerID; }

    // The shared tick procedure: finds the running timer of that identifier
    // and lets it tick; an unknown identifier is ignored.
    static void TimerProc(uint64_t TimerID);
    // Number of running timers in the registry.
    static int RunningCount();

protected:
    // Calls the event with this timer as sender; an exception of the event is
    // dropped so that later ticks still come.
    virtual void Timer();

private:
    void restart();
    void stop();

    uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
    bool FEnabled = true;
    uint64_t FTimerID = 0;
    QTimer* FTimer = nullptr;
    // Set while a tick runs, so that a timer freed by its own event lets its
    // system timer go only after the tick has returned.
    bool* FAliveFlag = nullptr;
};
