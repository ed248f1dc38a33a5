/*
 * Implements the lock with two mutexes: FLock is the lock itself, and FDataLock guards the record
 * of who holds it. Acquire polls FLock and, once it has it, fills in the record; Release checks
 * the caller against that record before it gives anything back. Waiting threads read the record
 * under FDataLock to name the holder in the log. Clock, pause and thread identifier are fetched
 * through one shared set of functions.
 */
#include "kernel/base/SoftCriticalSection.h"

#include "kernel/base/Log.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QThread>
#include <atomic>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int cTryPause = 20;
constexpr int64_t cReportEvery = 1000;
constexpr int64_t cErrorAfter = 20000;

// Counts from the first call, so only differences between two readings have a meaning.
int64_t SystemMonotonic()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

uint32_t SystemThreadId()
{
    // Asked twice at every hold: the system is asked once per thread.
    thread_local const uint32_t id = uint32_t(syscall(SYS_gettid));
    return id;
}

std::mutex SeamsLock;
std::shared_ptr<const TSoftLockSeams> CurrentSeams;

// Returns a shared pointer, so a caller in the middle of a wait keeps its set alive even if
// SetSoftLockSeams replaces it. The system's set is made at the first use.
std::shared_ptr<const TSoftLockSeams> Seams()
{
    std::lock_guard guard(SeamsLock);
    if (!CurrentSeams)
        CurrentSeams = std::make_shared<const TSoftLockSeams>(
            TSoftLockSeams{SystemMonotonic, [](int Ms) { QThread::msleep(ulong(Ms)); }, SystemThreadId});
    return CurrentSeams;
}

} // namespace

void SetSoftLockSeams(const TSoftLockSeams& Value)
{
    // Empty members are filled in on a copy before it is published, so users of the seams can call
    // each function without testing it.
    TSoftLockSeams s = Value;
    if (!s.Monotonic)
        s.Monotonic = SystemMonotonic;
    if (!s.Sleep)
        s.Sleep = [](int Ms) { QThread::msleep(ulong(Ms)); };
    if (!s.ThreadId)
        s.ThreadId = SystemThreadId;
    std::lock_guard guard(SeamsLock);
    CurrentSeams = std::make_shared<const TSoftLockSeams>(std::move(s));
}

uint32_t SoftLockThreadId()
{
    return Seams()->ThreadId();
}

TSoftCriticalSection::TSoftCriticalSection(const QString& LockName, int32_t MaxInterval)
    : FLockName(LockName), FLockMaxInterval(MaxInterval)
{
}

void TSoftCriticalSection::Acquire(const QString& MethodName)
{
    const auto seams = Seams();
    const int64_t start = seams->Monotonic();
    int64_t lastReport = start;
    bool errorReported = false;
    // FLock is recursive, so the thread that already holds it succeeds at the first try and never
    // waits for itself.
    while (!FLock.try_lock()) {
        const int64_t now = seams->Monotonic();
        const QString self = QString::number(seams->ThreadId());
        if (!errorReported && now - start > cErrorAfter) {
            errorReported = true;
            // FDataLock keeps thread and method consistent within the line. If the holder let go
            // just after the failed try, the line shows process 0 and an empty method.
            QMutexLocker data(&FDataLock);
            WriteLogLine(mtErr, QStringLiteral("Proces ") + self + QStringLiteral(" v metodě ") + MethodName
                                    + QStringLiteral(" překročil interval 20 sec při čekání na zámek ") + FLockName
                                    + QStringLiteral(" od procesu ") + QString::number(FLockThread)
                                    + QStringLiteral(" z metody ") + FLockMethod);
        }
        // The comparison is strict and the interval restarts at the actual time of the report:
        // with pauses of exactly 20 ms the warnings come at 1020 ms and 2040 ms.
        if (now - lastReport > cReportEvery) {
            QMutexLocker data(&FDataLock);
            WriteLogLine(mtWrn, QStringLiteral("Proces ") + self + QStringLiteral(" v metodě ") + MethodName
                                    + QStringLiteral(" čeká ") + QString::number(now - start)
                                    + QStringLiteral(" ms na zámek ") + FLockName + QStringLiteral(" od procesu ")
                                    + QString::number(FLockThread) + QStringLiteral(" z metody ") + FLockMethod);
            lastReport = now;
        }
        // FDataLock is no longer held here; sleeping with it would block the holder's Release, and
        // so the very event being waited for.
        seams->Sleep(cTryPause);
    }
    QMutexLocker data(&FDataLock);
    // Only the outermost Acquire writes the record. Nested ones just raise the count, so the hold
    // is measured from the first Acquire and reported under its method.
    if (FLockCount == 0) {
        FLockThread = seams->ThreadId();
        FLockUtcMs = Clock()->UtcMSecsSinceEpoch();
        FLockStart = seams->Monotonic();
        FLockMethod = MethodName;
    }
    ++FLockCount;
}

void TSoftCriticalSection::Release()
{
    const auto seams = Seams();
    const uint32_t self = seams->ThreadId();
    QMutexLocker data(&FDataLock);
    // A thread that holds nothing gives nothing back: the count and the
    // operating-system lock belong to the holder.
    if (FLockCount <= 0 || FLockThread != self) {
        WriteLogLine(mtErr, QStringLiteral("Proces ") + QString::number(self)
                                + QStringLiteral(" odemknul nezamčený zámek ") + FLockName);
        return;
    }
    // The hold is judged when the last nested Acquire is given back; one that lasts exactly
    // FLockMaxInterval is not reported.
    if (--FLockCount == 0) {
        const int64_t held = seams->Monotonic() - FLockStart;
        if (held > FLockMaxInterval)
            WriteLogLine(mtWrn, QStringLiteral("Proces ") + QString::number(self) + QStringLiteral(" v metodě ")
                                    + FLockMethod + QStringLiteral(" zamknul zámek ") + FLockName
                                    + QStringLiteral(" na ") + QString::number(held) + QStringLiteral(" msec"));
        FLockMethod.clear();
        FLockUtcMs = 0;
        FLockStart = 0;
        FLockThread = 0;
    }
    // Each successful try_lock needs its own unlock, nested ones included. FDataLock is still
    // held, so the next holder can write its record only after this one is cleared.
    FLock.unlock();
}

uint32_t TSoftCriticalSection::LockThread() const
{
    QMutexLocker data(&FDataLock);
    // A snapshot: the holder may have changed by the time the caller looks at it.
    return FLockThread;
}

int32_t TSoftCriticalSection::LockCount() const
{
    QMutexLocker data(&FDataLock);
    return FLockCount;
}

QString TSoftCriticalSection::LockMethod() const
{
    QMutexLocker data(&FDataLock);
    return FLockMethod;
}

TDateTime TSoftCriticalSection::LockTime() const
{
    QMutexLocker data(&FDataLock);
    // FLockUtcMs of 0 doubles as the mark of a free lock, which is why Release resets it.
    return FLockUtcMs == 0 ? 0 : QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(FLockUtcMs, QTimeZone::utc()));
}
