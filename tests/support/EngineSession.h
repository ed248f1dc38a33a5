#pragma once
// The embedded engine as the tests and benchmarks reach it: a session on this
// machine, added to a database manager under a name of the caller's choice.
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "support/PgCluster.h"

// Whether the tests' engine sessions are those of the database server.
inline bool EngineStoreIsServer()
{
    return qEnvironmentVariable("KARBO_ENGINE_STORE") == QLatin1String("postgresql");
}

// Adds the session Name of the embedded engine on this machine to Ida, with
// the engine's driver registered first; Params are the session's parameters
// (tests keep the engine's cache small with "MaxRAM=64"). False, with the
// manager's error, when a session of that name exists already.
//
// Under KARBO_ENGINE_STORE=postgresql the session is one of the database
// server instead: the test program's own throwaway cluster (PgCluster.h),
// with a database of its own per session, so that every test starts from
// nothing as it does in its temporary folder.
inline bool AddEngineSession(TidaManager& Ida, const QString& Name, const QString& Params = QString())
{
    TidaNexusSession::RegisterDriver();
    TidaSessionConfig cfg;
    cfg.Name = Name;
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    cfg.Params = Params;
    if (EngineStoreIsServer()) {
        TPgCluster& pg = TPgCluster::Get();
        if (!pg.Ok())
            return false;
        static int made = 0;
        const QString database = QStringLiteral("karbo_s%1_%2").arg(getpid()).arg(++made);
        pg.Psql(QStringLiteral("CREATE DATABASE ") + database, QStringLiteral("postgres"));
        const TPgConnectInfo info = pg.Info(database);
        cfg.ConnType = ctTCP;
        cfg.Host = info.Host;
        cfg.Port = static_cast<uint16_t>(info.Port);
        cfg.User = info.User;
        cfg.Password = info.Password;
        cfg.Params = (Params.isEmpty() ? QString() : Params + QLatin1Char(';')) + QStringLiteral("Database=") + database;
    }
    return Ida.SessionAdd(cfg);
}
