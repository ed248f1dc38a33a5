#pragma once
// The embedded engine for the benchmarks of the database layer: a session
// of its own, and a new database in a folder the benchmark owns (a
// temporary one).
#include "../tests/support/EngineSession.h"

#include <cstdio>
#include <memory>

// A database manager with the session Session of the embedded engine, on
// the local server, for databases in folders or named ones.
inline std::shared_ptr<TidaManager> NewBenchSession(const QString& Session)
{
    auto ida = std::make_shared<TidaManager>();
    AddEngineSession(*ida, Session);
    return ida;
}

// The database manager whose session Session holds the new database Db in
// Folder; null, with the engine's message on stderr, when the database
// cannot be made.
inline std::shared_ptr<TidaManager> NewBenchDatabase(const QString& Session, const QString& Db, const QString& Folder)
{
    auto ida = NewBenchSession(Session);
    if (!ida->SessionOpen(Session)->DatabaseCreate(Db, {Folder})) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(ida->GetLastErrorText()));
        return nullptr;
    }
    return ida;
}
