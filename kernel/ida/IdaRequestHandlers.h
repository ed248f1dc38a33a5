#pragma once
#include <QHash>
// Servers that run inside the program and take the numbered requests of an
// application-server session. A server registers a handler under a text of
// its choice when it starts and removes it when it ends; a session of
// connection type ctLocalCOM whose host is that text opens one connection of
// the handler and passes every request to it. The connection ends with the
// session, which tells the server that its client has gone.
#include "kernel/base/Records.h"
#include "platform/engine/PgBackend.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// One client's connection to an in-process server.
class IidaRequestConnection
{
public:
    virtual ~IidaRequestConnection() = default;
    // One request: true with the reply bytes, or false with the error.
    virtual bool ProcessRequest(uint32_t MsgID, uint32_t Timeout, const QByteArray& Request, QByteArray& Reply,
                                TIdaError& Error) = 0;
    // The server's databases by name and folder, for a server whose names
    // are its own rather than the process's aliases (a second in-process
    // server); empty: the process's aliases serve.
    virtual QHash<QString, QString> DatabasePaths() const { return {}; }
};
using IidaRequestConnectionPtr = std::shared_ptr<IidaRequestConnection>;

// A server's answer changed who its session is (a login, a logout): the
// session reads its tables with Login from then on.
using TIdaReloginEvent = std::function<void(const TPgConnectInfo& Login)>;

class IidaRequestHandler
{
public:
    virtual ~IidaRequestHandler() = default;
    // A new connection, or null with the error.
    virtual IidaRequestConnectionPtr OpenConnection(TIdaError& Error) = 0;
    // A new connection of a session to a database server (ctTCP) that names
    // no user of its own: Server is where the session goes (host, port,
    // database); Relogin is called whenever the session's login changes.
    // A handler that serves no database server opens a plain connection.
    virtual IidaRequestConnectionPtr OpenServerConnection(const TPgConnectInfo& Server,
                                                          const TIdaReloginEvent& Relogin, TIdaError& Error)
    {
        (void)Server;
        (void)Relogin;
        return OpenConnection(Error);
    }
};
using IidaRequestHandlerPtr = std::shared_ptr<IidaRequestHandler>;

// The registry is process-wide and guarded. Registering under a key that is
// taken replaces the handler; an empty key or handler is ignored.
void IdaRegisterRequestHandler(const QString& Key, const IidaRequestHandlerPtr& Handler);
void IdaUnregisterRequestHandler(const QString& Key);
// The handler of that key (compared exactly), or null.
IidaRequestHandlerPtr IdaFindRequestHandler(const QString& Key);
