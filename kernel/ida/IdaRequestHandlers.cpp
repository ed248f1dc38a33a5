/*
 * Keeps the process's request handlers in one hash under one mutex, which each register, remove
 * and lookup call locks.
 */
#include "kernel/ida/IdaRequestHandlers.h"

#include <QHash>
#include <QMutex>

namespace {

struct TRegistry
{
    QMutex Lock;
    QHash<QString, IidaRequestHandlerPtr> Handlers;
};

TRegistry& Registry()
{
    static TRegistry r;
    return r;
}

} // namespace

void IdaRegisterRequestHandler(const QString& Key, const IidaRequestHandlerPtr& Handler)
{
    if (Key.isEmpty() || !Handler)
        return;
    QMutexLocker lock(&Registry().Lock);
    Registry().Handlers.insert(Key, Handler);
}

void IdaUnregisterRequestHandler(const QString& Key)
{
    QMutexLocker lock(&Registry().Lock);
    Registry().Handlers.remove(Key);
}

IidaRequestHandlerPtr IdaFindRequestHandler(const QString& Key)
{
    QMutexLocker lock(&Registry().Lock);
    // Returns a shared copy, so a handler removed or replaced afterwards lives on for whoever
    // found it.
    return Registry().Handlers.value(Key);
}
