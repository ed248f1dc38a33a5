#pragma once
// The remote application server: the same request handling as the server
// inside the program (AppServerStore.h), in the client's process, over a
// PostgreSQL database whose every decision is one SECURITY DEFINER function
// of the schema "karbo_srv". The server is the trust boundary: a function
// takes its caller from session_user and checks what the request asks.
//
// Who is who on the server:
// - the connect role (the installation's, never a constant of the program)
//   runs only the functions of connecting, the application record, the
//   client table and its own queue, and reads no table;
// - each user logs in as the role of his login name (SCRAM-SHA-256), made
//   a member of "karbolinex_user" and of the group roles that mirror the
//   membership of "Hosté", "Uživatelé" and "Správci";
// - "karbolinex_definer", a role that cannot log in, owns the functions.
//
// Sessions of connection type ctTCP without a user of their own, whose host
// has this handler registered, carry their requests here (IdaNxSession.cpp);
// after a login their tables are read as the user.
#include "kernel/ida/IdaRequestHandlers.h"
#include "platform/appserver/AppServerData.h"
#include "kernel/server/LockMgr.h"
#include "kernel/users/UsersFile.h"
#include "platform/engine/PgBackend.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <memory>

// The roles that the provisioning makes (cluster-wide names).
extern const QString cPgAppDefinerRole; // "karbolinex_definer"
extern const QString cPgAppUserRole;    // "karbolinex_user"
// The role of a system group (its index in SystemGroupNames).
QString PgAppGroupRole(int SystemGroup);
// The connect role's name when the connection file names none.
extern const QString cPgAppConnectRole; // "karbolinex_connect"
// The database of the installation when the connection file names none.
extern const QString cPgAppDatabase; // "karbolinex"
// The users' private styles in the configuration database, made by the
// installation and guarded by rows.
extern const QString cPgPrivateStylesTable; // "PrivateStyles"

class TPgAppServer : public IidaRequestHandler
{
public:
    // Connect: the server and the connect role's login (an empty password:
    // libpq's password file).
    explicit TPgAppServer(const TPgConnectInfo& Connect) : FConnect(Connect) {}
    IidaRequestConnectionPtr OpenConnection(TIdaError& Error) override;
    IidaRequestConnectionPtr OpenServerConnection(const TPgConnectInfo& Server, const TIdaReloginEvent& Relogin,
                                                  TIdaError& Error) override;
    const TPgConnectInfo& ConnectInfo() const { return FConnect; }
    // The temporary locks of the logged-in client Cid of this process, kept
    // on the server for all its clients; null for a client it does not know.
    TLockStorePtr TemporaryLocks(int32_t Cid);
    // The accounts as the logged-in client Cid's user changes them.
    IUserAccountsPtr UserAccounts(int32_t Cid);

private:
    // The open connection of the client Cid; null when none.
    std::shared_ptr<IidaRequestConnection> Client(int32_t Cid);

    TPgConnectInfo FConnect;
    QMutex FConnectionsLock;
    QList<std::weak_ptr<IidaRequestConnection>> FConnections;
};

// Registers the handler for sessions whose host is Host (the connection
// file's "address"), and the server's temporary locks for the lock
// managers of its sessions; returns it.
std::shared_ptr<TPgAppServer> InstallPgAppServer(const QString& Host, const TPgConnectInfo& Connect);

// What the provisioning of a database server needs: the owner's login
// (libpq's environment when its user is empty; never stored by us), the
// connect role and its password (made or set), the database.
struct TPgAppSetup
{
    TPgConnectInfo Owner;
    QString ConnectRole = cPgAppConnectRole;
    QString ConnectPassword;
    // Application variables to set, "name=value" (an empty value removes one).
    QStringList Variables;
};

// Provisions the server's database as AppServerProvision does a data folder:
// the schemas of the aliases with the tables of users, groups, membership and
// rights (no password material: the server keeps the verifiers), the
// server's schema, roles, grants and row-level security, and the
// administrator, whose first password comes from KARBOLINEX_ADMIN_PASSWORD
// or is drawn and handed to Notifier once. A second run changes nothing; a
// run that stopped half-way is completed; an administrator always exists
// afterwards. False with Error.
bool PgAppServerProvision(const TPgAppSetup& Setup, const TAdminPasswordNotifier& Notifier, QString& Error);

// The connection file's server, when its "address" names a database server
// (not "<dll>"): "address", "port", "database" (default "karbolinex"),
// "connect-user" (default the connect role) and "connect-password" (empty:
// libpq's password file) under "Connection". False for the server inside
// the program.
bool PgAppServerNamedIn(const QString& ConnectionFile, TPgConnectInfo& Connect);
// Registers the handler for the server that the connection file names;
// false (and nothing registered) when it names none.
bool PgAppServerInstall(const QString& ConnectionFile);
// "/setup" against the server that the connection file names: the owner
// logs in through libpq's environment (PGUSER, PGPASSWORD); a connect role
// without a password in the file gets a drawn one, written to the file
// (readable by its owner only). False with Error.
bool PgAppServerSetupFromFile(const QString& ConnectionFile, const QStringList& Variables,
                              const TAdminPasswordNotifier& Notifier, QString& Error);
