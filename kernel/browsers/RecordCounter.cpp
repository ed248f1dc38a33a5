#include "kernel/browsers/RecordCounter.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaRoutines.h"
#include "platform/engine/Engine.h"

#include <QRandomGenerator>

#include <chrono>

const QString cRecordCounterUserFilter = QStringLiteral("BrBase");

namespace {
std::mutex GlobalLock;
std::shared_ptr<TRecordCounter> GlobalCounter;

std::shared_ptr<TRecordCounter> Global()
{
    std::lock_guard lock(GlobalLock);
    return GlobalCounter;
}
} // namespace

TRecordCounter::TRecordCounter(const TServices& Services) : FServices(Services)
{
}

TRecordCounter::~TRecordCounter()
{
    std::vector<std::shared_ptr<TGuard>> guards;
    {
        std::lock_guard lock(FLock);
        for (const TCounterRec& rec : FList)
            guards.push_back(rec.Guard);
        FList.clear();
    }
    for (const std::shared_ptr<TGuard>& guard : guards)
        Revoke(*guard);
    std::lock_guard lock(FWorkersLock);
    for (const std::unique_ptr<TWorker>& worker : FWorkers)
        worker->Thread.join();
    FWorkers.clear();
}

int TRecordCounter::FindCounterRequest(int Id) const
{
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].Id == Id)
            return int(i);
    return -1;
}

namespace {

// What Session reaches, as a session of the engine's own that no thread
// uses yet; null with Why when Session is none of the engine's.
std::shared_ptr<const TEngineSession> ReachOf(IidaSessionPtr Session, QString& Why)
{
    if (!Session && Map)
        if (const IidaManagerPtr ida = Map->GetIda())
            Session = ida->GetSession(ida->GetDefaultSession());
    const auto* engine = dynamic_cast<const TidaNexusSession*>(Session.get());
    if (!engine || !engine->GetEngineSession()) {
        Why = Session ? QStringLiteral("relace %1 není relací databázového stroje").arg(Session->GetName())
                      : QStringLiteral("chybí databázová relace");
        return nullptr;
    }
    return std::make_shared<const TEngineSession>(*engine->GetEngineSession());
}

} // namespace

void TRecordCounter::Activate(int& Id, const QString& DatabaseName, const QString& TableName,
                              const QString& Password, const QString& ActiveIndex, const TidaFilters& Filters,
                              const TOnRecordCounterRange& OnRange, const IidaSessionPtr& Session)
{
    TWork work;
    work.Guard = std::make_shared<TGuard>();
    work.Guard->OnRange = OnRange;
    {
        std::lock_guard lock(FLock);
        // 0 stands for no request, so the draw starts at 1.
        do
            work.Id = int(QRandomGenerator::global()->bounded(1, 2147483647));
        while (FindCounterRequest(work.Id) >= 0);
        TCounterRec rec;
        rec.Id = work.Id;
        rec.Guard = work.Guard;
        FList.push_back(rec);
    }
    Id = work.Id;
    work.Reach = ReachOf(Session, work.Unreached);
    work.DatabaseName = DatabaseName;
    work.TableName = TableName;
    work.Password = Password;
    work.ActiveIndex = ActiveIndex;
    work.Filters = Filters;

    JoinFinished();
    std::lock_guard lock(FWorkersLock);
    FWorkers.push_back(std::make_unique<TWorker>());
    TWorker* worker = FWorkers.back().get();
    worker->Thread = std::thread([this, work, worker] {
        Execute(work);
        worker->Done = true;
    });
}

void TRecordCounter::Deactivate(int Id)
{
    if (Id == 0)
        return;
    std::shared_ptr<TGuard> guard;
    {
        std::lock_guard lock(FLock);
        const int at = FindCounterRequest(Id);
        if (at < 0) {
            WriteLogLine(mtErr, QStringLiteral("RecordCounterDeactivate: Unknown Id"));
            return;
        }
        guard = FList[size_t(at)].Guard;
        // The order of the list does not matter: the last request takes the place.
        FList[size_t(at)] = FList.back();
        FList.pop_back();
    }
    Revoke(*guard);
    AwaitRelease(*guard);
}

void TRecordCounter::AwaitRelease(TGuard& Guard)
{
    // The stop ends the worker's database calls at once, so the wait is
    // short; the bound only keeps a stuck store from freezing the window.
    std::unique_lock lock(Guard.HoldLock);
    if (!Guard.Released.wait_for(lock, std::chrono::seconds(10), [&Guard] { return !Guard.Holding; }))
        WriteLogLine(mtErr, QStringLiteral("RecordCounterDeactivate: the count still holds the table"));
}

void TRecordCounter::Revoke(TGuard& Guard)
{
    // First the stop, so that a count running inside the store ends now;
    // then, waiting for a running OnRange, the revocation: after this no
    // call of it runs or starts.
    Guard.Stop = true;
    std::lock_guard lock(Guard.Lock);
    Guard.Revoked = true;
    Guard.OnRange = nullptr;
}

void TRecordCounter::Result(int Id, QString& RecordCount, QString& FiltredRecordCount)
{
    RecordCount.clear();
    FiltredRecordCount.clear();
    std::lock_guard lock(FLock);
    const int at = FindCounterRequest(Id);
    if (at < 0) {
        WriteLogLine(mtErr, QStringLiteral("RecordCounterResult: Unknown Id"));
        return;
    }
    RecordCount = FList[size_t(at)].RecordCount;
    FiltredRecordCount = FList[size_t(at)].FiltredRecordCount;
}

int TRecordCounter::RunningWorkers()
{
    std::lock_guard lock(FWorkersLock);
    int count = 0;
    for (const std::unique_ptr<TWorker>& worker : FWorkers)
        if (!worker->Done)
            ++count;
    return count;
}

void TRecordCounter::JoinFinished()
{
    std::lock_guard lock(FWorkersLock);
    for (auto it = FWorkers.begin(); it != FWorkers.end();) {
        if ((*it)->Done) {
            (*it)->Thread.join();
            it = FWorkers.erase(it);
        } else {
            ++it;
        }
    }
}

bool TRecordCounter::Update(int Id, const std::function<void(TCounterRec&)>& Change)
{
    std::lock_guard lock(FLock);
    const int at = FindCounterRequest(Id);
    if (at < 0)
        return false;
    Change(FList[size_t(at)]);
    return true;
}

bool TRecordCounter::CountInto(const TWork& Work, const IidaDataSourcePtr& Table, QString TCounterRec::*Field)
{
    if (!Update(Work.Id, [Field](TCounterRec& rec) { rec.*Field = QStringLiteral("???"); }))
        return false;
    const int count = Table->GetRecordCount();
    if (count < 0 && Work.Guard->Stop) {
        // Dropped while counting: the store ended the count, and the request
        // is gone from the list, so there is nothing to write.
        ++FStoppedCounts;
        return false;
    }
    const QString text = count < 0 ? QStringLiteral("err") : FloatToStrGrouped(3, false, count);
    return Update(Work.Id, [Field, &text](TCounterRec& rec) { rec.*Field = text; });
}

bool TRecordCounter::OpenSession(const TWork& Work, const IidaManagerPtr& Ida, QString& Error)
{
    if (!Work.Reach) {
        Error = Work.Unreached;
        return false;
    }
    TidaSessionConfig cfg;
    cfg.Name = QStringLiteral("CounterSession") + QString::number(IdaCurrentThreadId());
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    cfg.AutoStart = true;
    if (!Ida->SessionAdd(cfg) || !Ida->SessionOpen(cfg.Name)) {
        Error = Ida->GetLastErrorText();
        return false;
    }
    const auto* engine = dynamic_cast<const TidaNexusSession*>(Ida->GetSession(cfg.Name).get());
    if (!engine || !engine->GetEngineSession()) {
        Error = QStringLiteral("relace %1 není relací databázového stroje").arg(cfg.Name);
        return false;
    }
    // The same databases, logins and passwords; the connections are this
    // thread's, made as the databases open.
    *engine->GetEngineSession() = *Work.Reach;
    Ida->SetDefaultSession(cfg.Name);
    return true;
}

void TRecordCounter::Execute(const TWork& Work)
{
    IidaTablePtr table;
    IidaManagerPtr ida;
    {
        // Every database call of the count ends at once when the request is
        // dropped; the clean-up below runs outside, so that it always completes.
        const TEngineStopScope stop(&Work.Guard->Stop);
        try {
            Map = FServices.NewRegistry();
            ida = std::make_shared<TidaManager>();
            Map->SetIda(ida);
            QString error;
            if (!OpenSession(Work, ida, error)) {
                // A request dropped meanwhile has nothing to report.
                if (!Work.Guard->Stop)
                    WriteLogLine(mtErr, QStringLiteral("R_RecordCounter.Connect: ") + error);
            } else {
                {
                    // A request dropped before the open opens nothing: its
                    // owner may be dropping the table just now.
                    std::lock_guard hold(Work.Guard->HoldLock);
                    Work.Guard->Holding = !Work.Guard->Stop;
                }
                if (Work.Guard->Holding) {
                    table = ida->TableOpen(ida->GetDefaultSession(), Work.DatabaseName, Work.TableName, Work.Password);
                    // A table that is not there gives no counts; a store that
                    // fails the open (a server gone) gives a failed count,
                    // not one that seems to go on for ever.
                    const TidaErrorNumber why = ida->GetLastError().Number;
                    if (!table && why != idaTblUnknown && why != idaDbUnknown)
                        Update(Work.Id, [](TCounterRec& rec) { rec.RecordCount = QStringLiteral("err"); });
                }
                if (table) {
                    table->SetActiveIndex(Work.ActiveIndex);
                    const bool present = Update(Work.Id, [](TCounterRec&) {});
                    bool alive = present;
                    if (alive) {
                        std::lock_guard lock(Work.Guard->Lock);
                        alive = !Work.Guard->Revoked;
                        if (alive && Work.Guard->OnRange)
                            Work.Guard->OnRange(table);
                    }
                    if (alive) {
                        for (const TidaFilter& filter : Work.Filters)
                            if (filter.Name != cRecordCounterUserFilter)
                                table->FilterApply(filter.Name, filter.Definition);
                        alive = CountInto(Work, table, &TCounterRec::RecordCount);
                    }
                    for (const TidaFilter& filter : Work.Filters) {
                        if (!alive)
                            break;
                        if (filter.Name != cRecordCounterUserFilter)
                            continue;
                        if (!Update(Work.Id,
                                    [](TCounterRec& rec) { rec.FiltredRecordCount = QStringLiteral("???"); }))
                            break;
                        table->FilterApply(filter.Name, filter.Definition);
                        alive = CountInto(Work, table, &TCounterRec::FiltredRecordCount);
                    }
                }
            }
        } catch (const std::exception& e) {
            WriteLogLine(mtErr, QStringLiteral("RecordCounter.Execute: ") + QString::fromUtf8(e.what()));
        }
    }
    try {
        CloseAndNil(table);
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("RecordCounter.Execute: ") + QString::fromUtf8(e.what()));
    }
    {
        std::lock_guard hold(Work.Guard->HoldLock);
        Work.Guard->Holding = false;
    }
    Work.Guard->Released.notify_all();
    try {
        // The session's databases close with it, and with them the
        // thread's connections.
        if (ida)
            ida->SessionClose(ida->GetDefaultSession());
        if (Map)
            Map->SetIda(nullptr);
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("RecordCounter.Execute: ") + QString::fromUtf8(e.what()));
    }
    ida.reset();
    Map.reset();
}

void RecordCounterInstall(const std::shared_ptr<TRecordCounter>& Counter)
{
    std::shared_ptr<TRecordCounter> old;
    {
        std::lock_guard lock(GlobalLock);
        old = std::move(GlobalCounter);
        GlobalCounter = Counter;
    }
    // The previous counter ends here, outside the lock, joining its workers.
    old.reset();
}

void RecordCounterActivate(int& Id, const QString& DatabaseName, const QString& TableName, const QString& Password,
                           const QString& ActiveIndex, const TidaFilters& Filters,
                           const TOnRecordCounterRange& OnRange, const IidaSessionPtr& Session)
{
    Id = 0;
    if (const std::shared_ptr<TRecordCounter> counter = Global())
        counter->Activate(Id, DatabaseName, TableName, Password, ActiveIndex, Filters, OnRange, Session);
}

void RecordCounterDeactivate(int Id)
{
    if (const std::shared_ptr<TRecordCounter> counter = Global())
        counter->Deactivate(Id);
}

void RecordCounterResult(int Id, QString& RecordCount, QString& FiltredRecordCount)
{
    RecordCount.clear();
    FiltredRecordCount.clear();
    if (const std::shared_ptr<TRecordCounter> counter = Global())
        counter->Result(Id, RecordCount, FiltredRecordCount);
}
