#include "kernel/layers/wms/WmsTileLoader.h"

#include "kernel/layers/wms/WmsRequests.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <atomic>

// What a transfer's thread shares with the loader: where it leaves its
// answer, and whether the loader still wants it.
struct TWmsTileLoader::TShared
{
    QMutex Mutex;
    QHash<QString, THttpAnswer> Inbox;
    std::atomic<bool> Cancelled = false;
};

TWmsTileLoader::TWmsTileLoader() : FShared(std::make_shared<TShared>())
{
    FPool.setMaxThreadCount(MaxParallel);
    FArrival.setSingleShot(true);
    FArrival.setInterval(ArrivalPauseMs);
    connect(&FArrival, &QTimer::timeout, this, [this] {
        Collect();
        if (OnArrived)
            OnArrived();
    });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TWmsTileLoader::~TWmsTileLoader()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    FShared->Cancelled = true;
    // Each transfer asks its abort hook every 50 ms: the threads end soon.
    FPool.waitForDone();
}

void TWmsTileLoader::Collect()
{
    QHash<QString, THttpAnswer> inbox;
    {
        QMutexLocker lock(&FShared->Mutex);
        inbox.swap(FShared->Inbox);
    }
    for (auto it = inbox.begin(); it != inbox.end(); ++it) {
        FRunning.remove(it.key());
        TKept kept{WmsHttpAnswer(it.value()), {}};
        kept.Age.start();
        if (!FKept.contains(it.key()))
            FKeptOrder.append(it.key());
        FKept.insert(it.key(), kept);
    }
    while (FKeptOrder.size() > KeptAnswers)
        FKept.remove(FKeptOrder.takeFirst());
}

const THttpAnswer* TWmsTileLoader::Answer(const QString& Key)
{
    Collect();
    auto it = FKept.find(Key);
    if (it == FKept.end())
        return nullptr;
    if (!it->Answer.Ok() && it->Age.elapsed() > FailureKeptMs) {
        FKeptOrder.removeOne(Key);
        FKept.erase(it);
        return nullptr;
    }
    return &it->Answer;
}

void TWmsTileLoader::Request(const QString& Key, const THttpRequest& Request)
{
    if (FRunning.contains(Key) || Answer(Key))
        return;
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    FRunning.insert(Key, stop);
    const std::shared_ptr<TShared> shared = FShared;
    QPointer<TWmsTileLoader> self(this);
    THttpRequest request = Request;
    request.Abort = [shared, stop] { return shared->Cancelled.load() || stop->load(); };
    FPool.start([shared, stop, self, Key, request] {
        // A transfer stopped while it waited for a thread never starts.
        if (shared->Cancelled || *stop)
            return;
        const THttpAnswer answer = HttpGet(request);
        if (shared->Cancelled || *stop)
            return;
        {
            QMutexLocker lock(&shared->Mutex);
            shared->Inbox.insert(Key, answer);
        }
        // The loader lives on the main thread; it is told there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self && !self->FArrival.isActive())
                    self->FArrival.start();
            },
            Qt::QueuedConnection);
    });
}

bool TWmsTileLoader::WaitFor(const QStringList& Keys, const std::function<bool()>& Abort)
{
    for (;;) {
        Collect();
        bool all = true;
        for (const QString& key : Keys)
            if (FRunning.contains(key)) {
                all = false;
                break;
            }
        if (all)
            return true;
        if (Abort && Abort()) {
            Cancel();
            return false;
        }
        QThread::msleep(10);
    }
}

void TWmsTileLoader::Cancel(const QStringList& Keys)
{
    for (const QString& key : Keys)
        if (const auto stop = FRunning.take(key))
            *stop = true;
}

void TWmsTileLoader::Cancel()
{
    const bool any = !FRunning.isEmpty();
    for (const auto& stop : std::as_const(FRunning))
        *stop = true;
    FShared->Cancelled = true;
    // The threads of the old transfers end on their own; new ones start afresh.
    FShared = std::make_shared<TShared>();
    FRunning.clear();
    FArrival.stop();
    if (any && OnCancelled)
        OnCancelled();
}

bool TWmsTileLoader::eventFilter(QObject* Watched, QEvent* Event)
{
    // Esc stops the web map's drawing wherever the user is, and still does
    // what it does there (ends a mode, closes a menu). A key that is some
    // command's shortcut reaches the program as its override only.
    const QEvent::Type type = Event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && !FRunning.isEmpty() &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape)
        Cancel();
    return QObject::eventFilter(Watched, Event);
}
