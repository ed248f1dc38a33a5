#pragma once
// The PostgreSQL store of the engine layer: one database per installation,
// one schema per alias. It serves the multi-user server behind the same seam
// as the embedded store (EngineBackend.h).
#include "platform/engine/EngineBackend.h"

// Where the server is and who logs in. The password is kept only here and
// in libpq's own connection; it never appears in a message of the layer.
struct TPgConnectInfo
{
    QString Host;        // a host name, an address or a Unix socket folder ("/...")
    int Port = 5432;
    QString Database;
    QString User;
    QString Password;
    // A root certificate to verify the server against; with it the server's
    // name is checked too. Without it, a remote server still must speak TLS.
    QString SslRootCert;
    QString ApplicationName = QStringLiteral("karbolinex");
    int ConnectTimeoutS = 10;
};

// Whether Host is this machine (a socket folder, a loopback name or
// address): only there may a connection go without TLS.
bool PgIsLocalHost(const QString& host);

// The libpq connection keywords and values for Info, without the password
// when WithPassword is off (for anything that may be shown or logged).
QList<QPair<QByteArray, QByteArray>> PgConnectParams(const TPgConnectInfo& info, bool withPassword);

// The column type of a field of type T on the server; the server's own
// definitions of tables take the same.
QString PgColumnType(TnxFieldType t);

// Opens the alias's schema Schema of the database of Info (made when missing
// and Options.Create allows it). Raises EEngineError.
std::unique_ptr<IBackendConnection> OpenPgBackend(const TPgConnectInfo& info, const QString& schema,
                                                  const TBackendOptions& options);

// The role that user-written SQL runs under on the database Database: it
// holds the data privileges of the database's schemas and nothing else (no
// table of the engine, no schema change, nothing of the server), so that
// what the server itself checks holds however a statement reaches a table.
// A login that may make roles (CREATEROLE) makes it at first need; for one
// that may not, an administrator makes it and grants it to the login.
QString PgDataRole(const QString& database);

// A libpq connection opened with exactly Params (keyword, value); null only
// when libpq has no memory. The caller checks its status and finishes it.
struct pg_conn* PgConnectParamsOpen(const QList<QPair<QByteArray, QByteArray>>& params);

// Why a connection to the server of Info could not be made, from libpq's
// text (Message, which names no password): the reason in the user's words
// with libpq's own words after it, and the SQLSTATE the server would give
// for it ("28P01" a refused login, "3D000" no such database, "42501" no
// right to connect, "08001" the server not reached).
QString PgConnectFailure(const TPgConnectInfo& info, const QString& message, QByteArray& sqlState);

// Logs in to the server of Info and out again. Raises EEngineError.
void PgCheckLogin(const TPgConnectInfo& info);

// The engine's result code for a SQLSTATE of the server (five characters);
// nxeGeneral for any other. Lost connections are told by libpq, not here.
TnxResult PgResultCode(const QByteArray& sqlState);

// The statement text as the server takes it: parameters "?" and "?N" as "$N",
// and every schema prefix named in Schemas (lower-case keys) replaced by its
// value (quoted). Strings, quoted identifiers and comments stay untouched.
// Count gets the number of parameters (the highest number), Used (when
// given) which of them the text names.
QString PgStatementText(const QString& sql, const QHash<QString, QString>& schemas, int& count,
                        QList<bool>* used = nullptr);

