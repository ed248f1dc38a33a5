/*
 * Runs the application server inside the client's process and makes it reachable through request
 * handlers registered under generated keys. One static record holds the configured folder, the
 * main server with its folder lock, and the further servers with a client count per folder.
 * AppServerConfigure has to come before Init, because the folder and the notifier are read there.
 * AcquireAt and ReleaseAt are called in pairs with the same folder. AppServerSetup starts a server
 * of its own, which it neither registers nor stores in that record.
 */
#include "platform/appserver/AppServerLibrary.h"

#include "kernel/base/Exceptions.h"
#include "kernel/server/Asc.h"
#include "platform/appserver/AppServer.h"
#include "platform/appserver/DataFolderLock.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <cstdio>

namespace {

// A server over a data folder other than the configured one.
struct TOtherServer
{
    TAppServerPtr Server; // null: the folder is the running main server's
    QString Key;
    // AcquireAt calls not yet matched by a ReleaseAt; the entry is erased when this reaches zero.
    int Clients = 0;
};

struct TLibrary
{
    QMap<QString, TOtherServer> Others; // by the folder's clean absolute path
    QString DataPath;
    TAdminPasswordNotifier Notifier;
    TAppServerPtr Server;
    // The main server's hold of its data folder, for as long as it runs.
    std::unique_ptr<TDataFolderLock> FolderLock;
    QString Key;
    QString LastError;
    // Shared by the main and the other servers and never reset, so a key is not reused: the main
    // server takes 1, another folder then 2, a restarted main server 3.
    int Starts = 0;
};

TLibrary& Lib()
{
    static TLibrary l;
    return l;
}

bool Init()
{
    TLibrary& l = Lib();
    l.LastError.clear();
    const QString path = l.DataPath.isEmpty() ? AppServerDefaultDataPath() : l.DataPath;
    // Start can fail by returning null or by throwing; both leave Server null, so the single test
    // below covers them.
    try {
        l.Server = TAppServer::Start(path, l.Notifier, l.LastError);
    } catch (const Exception& e) {
        l.Server.reset();
        l.LastError = e.Message();
    }
    if (!l.Server)
        return false;
    // The folder, provisioned now, is this program's alone while it runs.
    l.FolderLock = TDataFolderLock::Take(path, l.LastError);
    // Without the lock the started server is dropped before it gets a key, so no request can reach
    // it.
    if (!l.FolderLock) {
        l.Server.reset();
        return false;
    }
    l.Key = QStringLiteral("karbolinex-appserver-%1").arg(++l.Starts);
    IdaRegisterRequestHandler(l.Key, l.Server);
    return true;
}

void Done()
{
    TLibrary& l = Lib();
    // The handler goes first, so that the key leads nowhere before the server is let go; the
    // folder lock is given up last.
    IdaUnregisterRequestHandler(l.Key);
    l.Key.clear();
    l.Server.reset();
    l.FolderLock.reset();
}

QString CleanPath(const QString& Path)
{
    // Relative and dotted spellings become one map key: with the working directory /srv,
    // "data/../data" and "/srv/data" both give "/srv/data". Symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

bool AcquireAt(const QString& DataPath, QString& Host, QString& Error)
{
    TLibrary& l = Lib();
    const QString path = CleanPath(DataPath);
    auto it = l.Others.find(path);
    // Only the first client of a folder gets here; later ones just raise the count and receive the
    // same key. A failed start returns before the insertion, so it leaves no entry to release.
    if (it == l.Others.end()) {
        TOtherServer other;
        const QString own = CleanPath(l.DataPath.isEmpty() ? AppServerDefaultDataPath() : l.DataPath);
        if (path == own && l.Server) {
            // The same folder is the same server: its clients meet it.
            other.Key = l.Key;
        } else {
            try {
                other.Server = TAppServer::Start(path, l.Notifier, Error, true);
            } catch (const Exception& e) {
                other.Server.reset();
                Error = e.Message();
            }
            if (!other.Server) {
                if (Error.isEmpty())
                    Error = QStringLiteral("Aplikační server nelze spustit");
                return false;
            }
            other.Key = QStringLiteral("karbolinex-appserver-%1").arg(++l.Starts);
            IdaRegisterRequestHandler(other.Key, other.Server);
        }
        it = l.Others.insert(path, other);
    }
    ++it->Clients;
    Host = it->Key;
    return true;
}

void ReleaseAt(const QString& DataPath)
{
    TLibrary& l = Lib();
    const auto it = l.Others.find(CleanPath(DataPath));
    // An unknown folder is ignored. After two acquisitions the first release lowers the count from
    // 2 to 1 and returns, the second reaches 0 and goes on.
    if (it == l.Others.end() || --it->Clients > 0)
        return;
    // An entry without a server borrowed the main server's key, whose registration must outlive
    // it.
    if (it->Server)
        IdaUnregisterRequestHandler(it->Key);
    l.Others.erase(it);
}

} // namespace

void AppServerConfigure(const QString& DataPath, const TAdminPasswordNotifier& Notifier)
{
    Lib().DataPath = DataPath;
    Lib().Notifier = Notifier;
}

TAscServerLibrary AppServerLibrary()
{
    TAscServerLibrary l;
    l.Version = AscClientVersion;
    l.Init = Init;
    // Looked up at each call, because the key exists only between Init and Done.
    l.GetTransportHandler = [] { return Lib().Key; };
    l.Done = Done;
    l.LastError = [] { return Lib().LastError; };
    l.AcquireAt = AcquireAt;
    l.ReleaseAt = ReleaseAt;
    return l;
}

void InstallAppServerLibrary()
{
    SetAscServerLibrary(AppServerLibrary());
}

QString AppServerLastError()
{
    return Lib().LastError;
}

bool AppServerRunning()
{
    return Lib().Server != nullptr;
}

bool AppServerSetup(const QStringList& Variables, QString& Error)
{
    TLibrary& l = Lib();
    const QString path = l.DataPath.isEmpty() ? AppServerDefaultDataPath() : l.DataPath;
    const std::shared_ptr<TAppServer> server = TAppServer::Start(path, l.Notifier, Error);
    if (!server)
        return false;
    // Arguments take effect in order, and those before a failing one stay applied. With "/unlock",
    // "ADMIN", "a=1" the inner increment consumes "ADMIN", so the loop continues at "a=1".
    for (qsizetype i = 0; i < Variables.size(); ++i) {
        const QString& variable = Variables[i];
        // "/unlock LOGIN": the owner of the data folder unlocks an account.
        if (variable.compare(QStringLiteral("/unlock"), Qt::CaseInsensitive) == 0) {
            if (++i >= Variables.size()) {
                Error = QStringLiteral("/unlock: chybí přihlašovací jméno účtu");
                return false;
            }
            if (!server->UnlockAccount(Variables[i], Error))
                return false;
            std::fprintf(stdout, "%s\n", qPrintable(QStringLiteral("Účet %1 je odblokován.").arg(Variables[i])));
            continue;
        }
        QString name, value;
        if (!AppServerSplitVariable(variable, name, value, Error) || !server->SetAppVar(name, value, Error))
            return false;
    }
    return true;
}

QString AdminPasswordNotice(const QString& LoginName, const QString& Password)
{
    if (Password.isEmpty())
        return QStringLiteral("Účet %1 má první heslo z proměnné prostředí %2.\nPři prvním přihlášení je nutné heslo "
                              "změnit.")
            .arg(LoginName, QString::fromLatin1(cAdminPasswordEnv));
    return QStringLiteral("Účet %1 má první heslo %2.\nPři prvním přihlášení je nutné heslo změnit.")
        .arg(LoginName, Password);
}
