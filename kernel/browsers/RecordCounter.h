#pragma once
// Counting the records of a browser's table in the background. A browser
// only ever reads one screenful, so it asks for a count: each request gets
// one worker thread that builds its own service registry and database
// manager, opens the same table again on a session of its own, lets the
// requester apply its range, and counts once without and once with the
// user's filter (the filter named "BrBase"). The texts of the results are
// polled by the browser from its timer on the main thread.
//
// Threads. The worker's session reaches the same databases as the
// requester's (a copy of its store's reach: the folders of its databases, or
// its database server and login, and its table passwords), but is its own:
// every store connection it opens belongs to the worker's thread, so that no
// statement, transaction or stop of the count meets the main thread's. It
// goes through no application-server client: the server's objects and its
// client's timer belong to the main thread. The list of requests is guarded
// by one lock and no database call is made while holding it. The workers
// belong to the counter: ending the counter revokes every request and joins
// every worker, so no worker outlives the list it writes to. A revoked
// request's running count is stopped inside the store (TEngineStopScope),
// so ending the counter does not wait for counts nobody reads.
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaIntf.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TEngineSession;

// Called in the worker with its own opened table before counting, so that
// the requester can apply its range; it may only touch the table it is given.
using TOnRecordCounterRange = std::function<void(const IidaDataSourcePtr& DataSource)>;

// The name under which a browser applies the user's own filter.
extern const QString cRecordCounterUserFilter; // "BrBase"

class TRecordCounter
{
public:
    // What a worker builds for itself: an empty service registry, which
    // gets the worker's own database manager.
    struct TServices
    {
        std::function<IMapInterfacePtr()> NewRegistry;
    };

    explicit TRecordCounter(const TServices& Services);
    ~TRecordCounter();
    TRecordCounter(const TRecordCounter&) = delete;
    TRecordCounter& operator=(const TRecordCounter&) = delete;

    // Registers a request and starts its worker; Id gets the request's
    // identifier (never 0). The worker's session reaches what Session
    // reaches; without one, what the default session of the calling
    // thread's database manager reaches.
    void Activate(int& Id, const QString& DatabaseName, const QString& TableName, const QString& Password,
                  const QString& ActiveIndex, const TidaFilters& Filters, const TOnRecordCounterRange& OnRange,
                  const IidaSessionPtr& Session = nullptr);
    // Removes the request; 0 stands for no request. When it returns, no call
    // of the request's OnRange runs or starts any more, and its worker holds
    // no cursor on the table, so that the table may be dropped.
    void Deactivate(int Id);
    // The two texts of a request: empty, "???" while counting, the grouped
    // count, or "err".
    void Result(int Id, QString& RecordCount, QString& FiltredRecordCount);

    // Workers that have not ended yet.
    int RunningWorkers();
    // Counts that a dropped request ended inside the database call, instead
    // of running them to their end.
    int StoppedCounts() const { return FStoppedCounts; }

private:
    // The part of a request that its worker shares: OnRange is called only
    // under Lock and only while the request is not revoked. Stop is set when
    // the request goes: the worker's database calls watch it and end at once.
    struct TGuard
    {
        std::mutex Lock;
        bool Revoked = false;
        TOnRecordCounterRange OnRange;
        std::atomic<bool> Stop{false};
        // Whether the worker may hold a cursor on the table: set before the
        // open only while the request stands, cleared once the table closed.
        std::mutex HoldLock;
        std::condition_variable Released;
        bool Holding = false;
    };
    struct TCounterRec
    {
        int Id = 0;
        std::shared_ptr<TGuard> Guard;
        QString RecordCount;
        QString FiltredRecordCount;
    };
    struct TWork
    {
        int Id = 0;
        std::shared_ptr<TGuard> Guard;
        // What the requester's session reaches, copied on its thread; null
        // when its session is none of the engine's (Unreached says why).
        std::shared_ptr<const TEngineSession> Reach;
        QString Unreached;
        QString DatabaseName;
        QString TableName;
        QString Password;
        QString ActiveIndex;
        TidaFilters Filters;
    };
    struct TWorker
    {
        std::thread Thread;
        std::atomic<bool> Done{false};
    };

    int FindCounterRequest(int Id) const;
    // The worker's own session, reaching what the requester's reaches, made
    // the default session of Ida; false with Error.
    static bool OpenSession(const TWork& Work, const IidaManagerPtr& Ida, QString& Error);
    void Execute(const TWork& Work);
    // Runs Change on the request under the list lock; false when it is gone.
    bool Update(int Id, const std::function<void(TCounterRec&)>& Change);
    // Counts the table and stores the text through Store; false when the
    // request is gone.
    bool CountInto(const TWork& Work, const IidaDataSourcePtr& Table, QString TCounterRec::*Field);
    void JoinFinished();
    // Revokes the request's range call (waiting for a running one) and stops
    // its database work.
    static void Revoke(TGuard& Guard);
    // After a revocation: waits until the worker closed the table, so that
    // the caller may drop it (a temporary table with its browser).
    static void AwaitRelease(TGuard& Guard);

    const TServices FServices;
    std::mutex FLock;
    std::vector<TCounterRec> FList;
    std::mutex FWorkersLock;
    std::list<std::unique_ptr<TWorker>> FWorkers;
    std::atomic<int> FStoppedCounts{0};
};

// The program's counter, used by the browser forms; none until installed.
void RecordCounterInstall(const std::shared_ptr<TRecordCounter>& Counter);
void RecordCounterActivate(int& Id, const QString& DatabaseName, const QString& TableName, const QString& Password,
                           const QString& ActiveIndex, const TidaFilters& Filters,
                           const TOnRecordCounterRange& OnRange, const IidaSessionPtr& Session = nullptr);
void RecordCounterDeactivate(int Id);
void RecordCounterResult(int Id, QString& RecordCount, QString& FiltredRecordCount);
