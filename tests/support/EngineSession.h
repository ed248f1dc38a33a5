#pragma once
// The embedded engine as the tests and benchmarks reach it: a session on this
// machine, added to a database manager under a name of the caller's choice.
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"

// Adds the session Name of the embedded engine on this machine to Ida, with
// the engine's driver registered first; Params are the session's parameters
// (tests keep the engine's cache small with "MaxRAM=64"). False, with the
// manager's error, when a session of that name exists already.
inline bool AddEngineSession(TidaManager& Ida, const QString& Name, const QString& Params = QString())
{
    TidaNexusSession::RegisterDriver();
    TidaSessionConfig cfg;
    cfg.Name = Name;
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    cfg.Params = Params;
    return Ida.SessionAdd(cfg);
}
