#pragma once
// Fetches the map pictures of a web map service's tiles on threads of its
// own, several at once, and keeps the answers for the drawing that asks for
// them: a view of six tiles takes about as long as its slowest tile, not the
// sum of them, and a map window drawn while its tiles are on their way is
// drawn again as they come (OnArrived), with the program usable meanwhile.
// Esc pressed anywhere in the program while tiles are awaited ends their
// transfers (Cancel). Used on the main thread only; the transfers touch no
// service of the registry.
#include "kernel/base/http/HttpGet.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class TWmsTileLoader : public QObject
{
public:
    // Transfers at once; more wait for a free one.
    static constexpr int MaxParallel = 6;
    // A failed answer is kept this long, so that the redraws it causes do
    // not ask the failing service again and again.
    static constexpr qint64 FailureKeptMs = 30000;
    // Pictures kept for the drawings that follow (about a few views).
    static constexpr int KeptAnswers = 64;

    TWmsTileLoader();
    ~TWmsTileLoader() override;

    // The answer for Key once it came; null while it is awaited or was never asked.
    const THttpAnswer* Answer(const QString& Key);
    // Sends Request for Key on a thread of the loader unless an answer is
    // kept or the transfer runs already.
    void Request(const QString& Key, const THttpRequest& Request);
    // Transfers that run or wait for a thread.
    int Pending() const { return int(FRunning.size()); }
    bool Waiting(const QString& Key) const { return FRunning.contains(Key); }
    // Waits for the answers of Keys, asking Abort between its looks; false
    // when Abort ended the wait (the transfers are cancelled then).
    bool WaitFor(const QStringList& Keys, const std::function<bool()>& Abort);
    // Ends every transfer under way: their tiles are asked for again by the
    // next drawing that needs them. OnCancelled follows when any ran.
    void Cancel();
    // Ends the transfers of Keys that still run (a view no longer shown).
    void Cancel(const QStringList& Keys);
    // After answers came, at most every ArrivalPauseMs.
    std::function<void()> OnArrived;
    std::function<void()> OnCancelled;
    static constexpr int ArrivalPauseMs = 100;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TShared;
    struct TKept
    {
        THttpAnswer Answer;
        QElapsedTimer Age;
    };
    // Moves the answers the threads left into FKept.
    void Collect();

    QThreadPool FPool;
    std::shared_ptr<TShared> FShared;
    QHash<QString, TKept> FKept;
    QStringList FKeptOrder;
    // The transfers under way, each with its own stop.
    QHash<QString, std::shared_ptr<std::atomic<bool>>> FRunning;
    QTimer FArrival;
};
