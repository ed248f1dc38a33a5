#pragma once
// The stand-in application server and a client connected to it over the
// in-process transport, as the tests of the database-backed services set
// them up. Header only: it is used by test targets that link kernel/server.
#include "kernel/ida/IdaManager.h"
#include "kernel/server/StandInServer.h"

#include <memory>

// A stand-in server for the application of that name, its sessions on the
// embedded engine.
inline TStandInServerPtr NewStandInServer(const QString& AppName, const QString& CfgDbName = QString(),
                                          TidaSessionType Type = stNexus4, uint32_t AppOwner = 7)
{
    TStandInApplication app;
    app.AppName = AppName;
    app.AppOwner = AppOwner;
    app.CfgDbName = CfgDbName;
    app.Session.DBType = Type;
    app.Session.ConnType = ctLocalServer;
    app.Session.Params = QStringLiteral("MaxRAM=64");
    return std::make_shared<TStandInServer>(app);
}

// Connects the client as the map program with the session "applic"; false
// with the server's text in Error when it refuses.
inline bool ConnectStandInAsc(TStandInAsc& Asc, const QString& AppName, QString& Error)
{
    return Asc.Connect(apMap, QStringLiteral("applic"), QString(), QStringLiteral("<dll>"), 0, AppName, AppName,
                       QStringLiteral("127.0.0.1"), Error);
}
