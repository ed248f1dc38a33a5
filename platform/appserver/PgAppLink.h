#pragma once
// One libpq connection of the remote application server's request handling
// or provisioning: statements with bound text parameters, rows as texts.
// Failures raise EPgAppError with the server's message and SQLSTATE; a lost
// connection has the state "08006". Used by one thread at a time.
#include "kernel/base/Exceptions.h"
#include "platform/engine/PgBackend.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class EPgAppError : public Exception
{
public:
    EPgAppError(const QString& Msg, const QByteArray& State) : Exception(Msg), FState(State) {}
    QString ClassName() const override { return QStringLiteral("EPgAppError"); }
    const QByteArray& State() const { return FState; }
    // The server refused the login (wrong password, unknown role, none given).
    bool LoginRefused() const { return FState.startsWith("28"); }

private:
    QByteArray FState;
};

using TPgAppRows = QList<QStringList>;

class TPgAppLink
{
public:
    // Logs in as Info says; an empty password lets libpq's password file
    // serve. Raises EPgAppError (state "28P01" for a refused login).
    explicit TPgAppLink(const TPgConnectInfo& Info);
    ~TPgAppLink();
    TPgAppLink(const TPgAppLink&) = delete;
    TPgAppLink& operator=(const TPgAppLink&) = delete;

    // Runs one statement; a null QString in Params is SQL NULL. Its rows.
    TPgAppRows Query(const QString& Sql, const QStringList& Params = {});
    // Runs statements without parameters (a script).
    void Exec(const QString& Sql);
    // The verifier of Password for Role as the server stores it, computed
    // here, so that no password goes to the server in a statement.
    QString Verifier(const QString& Role, const QString& Password);
    bool Alive() const;
    int BackendPid() const;

private:
    struct pg_conn* FConn = nullptr;
};
