#pragma once
// A named, re-entrant lock that never waits blindly: a thread that finds it
// taken tries again every 20 ms and writes a warning to the log once a
// second, naming itself, the lock and the method that holds it; after 20
// seconds it reports an error once and goes on waiting, so that Acquire
// always returns holding the lock. The holder's Release reports a hold longer
// than the lock's limit. Any thread may use it.
//
// Waits and holds are measured on a monotonic clock, so that a change of the
// wall clock never produces a false report; the clock, the pause between
// tries and the thread identifiers come through seams that tests pin.
#include "kernel/base/DateTime.h"

#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

struct TSoftLockSeams
{
    // Milliseconds on a monotonic clock.
    std::function<int64_t()> Monotonic;
    // Pauses the calling thread for that many milliseconds.
    std::function<void(int Ms)> Sleep;
    // The calling thread's identifier; never 0.
    std::function<uint32_t()> ThreadId;
};

// The seams in use: the system's unless set. Setting a value with empty
// members restores the system's for those members. Set them before the
// threads that use the locks start.
void SetSoftLockSeams(const TSoftLockSeams& Seams);
// The calling thread's identifier as the lock writes it (through the seam).
uint32_t SoftLockThreadId();

class TSoftCriticalSection
{
public:
    // MaxInterval: the longest hold in milliseconds that Release does not report.
    TSoftCriticalSection(const QString& LockName, int32_t MaxInterval);
    TSoftCriticalSection(const TSoftCriticalSection&) = delete;
    TSoftCriticalSection& operator=(const TSoftCriticalSection&) = delete;

    // Takes the lock (again, for its holder); MethodName names the caller
    // in the log lines.
    void Acquire(const QString& MethodName);
    // Gives one Acquire back. A thread that does not hold the lock is
    // reported and changes nothing.
    void Release();

    QString LockName() const { return FLockName; }
    // The holder's thread (0 when free), its nesting depth, the method of
    // its first Acquire and when that came (0 when free).
    uint32_t LockThread() const;
    int32_t LockCount() const;
    QString LockMethod() const;
    TDateTime LockTime() const;

private:
    const QString FLockName;
    const int32_t FLockMaxInterval;
    mutable QMutex FDataLock;
    QRecursiveMutex FLock;
    uint32_t FLockThread = 0;
    // The wall clock of the first Acquire (for LockTime) and the monotonic
    // instant from which the hold is measured.
    qint64 FLockUtcMs = 0;
    int64_t FLockStart = 0;
    QString FLockMethod;
    int32_t FLockCount = 0;
};

// Holds a soft lock for the life of the object.
class TSoftLockGuard
{
public:
    TSoftLockGuard(TSoftCriticalSection& Lock, const QString& MethodName) : FLock(Lock) { FLock.Acquire(MethodName); }
    ~TSoftLockGuard() { FLock.Release(); }
    TSoftLockGuard(const TSoftLockGuard&) = delete;
    TSoftLockGuard& operator=(const TSoftLockGuard&) = delete;

private:
    TSoftCriticalSection& FLock;
};
