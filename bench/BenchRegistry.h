#pragma once
// The thread's service registry of a benchmark that works as the program
// does: a new database of the embedded engine in a folder the benchmark
// owns, its session the default one, and the registry holding the manager.
#include "BenchDatabase.h"
#include "kernel/display/MapInterface.h"

// The database manager now in the registry; null, with the engine's message
// on stderr, when the database cannot be made.
inline std::shared_ptr<TidaManager> InstallBenchDatabase(const QString& Session, const QString& Db,
                                                         const QString& Folder)
{
    std::shared_ptr<TidaManager> ida = NewBenchDatabase(Session, Db, Folder);
    if (!ida)
        return nullptr;
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    return ida;
}
