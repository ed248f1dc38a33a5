#pragma once
// What a database server of its own kind provides for each of its clients
// (its accounts, its shared locks), registered under the address the
// clients connect to: a maker per address that answers for a client's
// identifier. Guarded, so that any thread may look up.
#include <QHash>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

template <class T>
class TServerMakers
{
public:
    using TPtr = std::shared_ptr<T>;
    using TMaker = std::function<TPtr(int32_t Cid)>;

    // An empty maker removes the address's.
    void Register(const QString& ServerAddress, TMaker Maker)
    {
        QMutexLocker lock(&FLock);
        if (Maker)
            FMakers.insert(ServerAddress.toLower(), std::move(Maker));
        else
            FMakers.remove(ServerAddress.toLower());
    }
    // Null for an address without a maker and for a client not connected.
    TPtr Find(const QString& ServerAddress, int32_t Cid)
    {
        TMaker maker;
        {
            QMutexLocker lock(&FLock);
            maker = FMakers.value(ServerAddress.toLower());
        }
        return maker && Cid != 0 ? maker(Cid) : nullptr;
    }

private:
    QMutex FLock;
    QHash<QString, TMaker> FMakers;
};
