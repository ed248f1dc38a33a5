// The remote application server as the connection file names it.
#include "kernel/base/PasswordHash.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/server/Asc.h"
#include "platform/appserver/PgAppServer.h"

#include <QFile>

namespace {

const QString cSection = QStringLiteral("Connection");

} // namespace

// Fills Connect from the Connection section of the file and answers whether a remote server is
// named there; on false Connect keeps what it held.
bool PgAppServerNamedIn(const QString& ConnectionFile, TPgConnectInfo& Connect)
{
    auto cfg = TCfgStorage::Create();
    if (!cfg->LoadFromFile(ConnectionFile))
        return false;
    const QString address = cfg->ReadString(cSection, QStringLiteral("address"), QString()).trimmed();
    // An empty address, or cAscDllAddress in upper or lower case, names no remote server, and the
    // other keys are then not read.
    if (address.isEmpty() || address.compare(cAscDllAddress, Qt::CaseInsensitive) == 0)
        return false;
    Connect = TPgConnectInfo();
    Connect.Host = address;
    Connect.Port = cfg->ReadInteger(cSection, QStringLiteral("port"), 5432);
    Connect.Database = cfg->ReadString(cSection, QStringLiteral("database"), cPgAppDatabase).trimmed();
    Connect.User = cfg->ReadString(cSection, QStringLiteral("connect-user"), cPgAppConnectRole).trimmed();
    // Not trimmed, unlike the other texts, since spaces may belong to a password. Left empty, it
    // makes PgAppServerSetupFromFile draw one.
    Connect.Password = cfg->ReadString(cSection, QStringLiteral("connect-password"), QString());
    Connect.SslRootCert = cfg->ReadString(cSection, QStringLiteral("ssl-root-cert"), QString()).trimmed();
    return true;
}

bool PgAppServerInstall(const QString& ConnectionFile)
{
    TPgConnectInfo connect;
    if (!PgAppServerNamedIn(ConnectionFile, connect))
        return false;
    InstallPgAppServer(connect.Host, connect);
    return true;
}

bool PgAppServerSetupFromFile(const QString& ConnectionFile, const QStringList& Variables,
                              const TAdminPasswordNotifier& Notifier, QString& Error)
{
    TPgConnectInfo connect;
    if (!PgAppServerNamedIn(ConnectionFile, connect)) {
        Error = QStringLiteral("Soubor připojení %1 nejmenuje databázový server").arg(ConnectionFile);
        return false;
    }
    TPgAppSetup setup;
    // The owner goes to the same host, port and database, but with the login from the environment;
    // that login is not written to the file.
    setup.Owner = connect;
    setup.Owner.User = qEnvironmentVariable("PGUSER");
    setup.Owner.Password = qEnvironmentVariable("PGPASSWORD");
    setup.ConnectRole = connect.User;
    setup.ConnectPassword = connect.Password;
    setup.Variables = Variables;
    if (setup.Owner.User.isEmpty()) {
        Error = QStringLiteral("Vlastníka databáze serveru jmenuje proměnná prostředí PGUSER (heslo PGPASSWORD)");
        return false;
    }
    // Remembers that the password is new, as the file is rewritten only then.
    const bool drawn = setup.ConnectPassword.isEmpty();
    if (drawn)
        setup.ConnectPassword = RandomPassword(24);
    // Provisioning comes before saving: if it fails, the file is unchanged and a later run draws
    // again.
    if (!PgAppServerProvision(setup, Notifier, Error))
        return false;
    if (drawn) {
        // The installation's credential lives with the installation.
        auto cfg = TCfgStorage::Create();
        // Read again so that saving keeps the other entries.
        cfg->LoadFromFile(ConnectionFile);
        cfg->WriteString(cSection, QStringLiteral("connect-password"), setup.ConnectPassword);
        if (!cfg->SaveToFile(ConnectionFile) ||
            !QFile::setPermissions(ConnectionFile, QFile::ReadOwner | QFile::WriteOwner)) {
            Error = QStringLiteral("Heslo spojovací role nelze zapsat do souboru %1").arg(ConnectionFile);
            return false;
        }
    }
    return true;
}
