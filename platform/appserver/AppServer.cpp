/*
 * Runs an application server inside the program over one data folder: it logs accounts in, passes
 * messages between clients and answers questions about settings, key values and tables. Start must
 * come first, as it opens the session, provisions the folder and loads the values that later
 * answers repeat. A client's request travels from its TConnection to Process, which wraps the
 * client's entry of FClients in a TEmbeddedClientStore and lets AppServerAnswer call back through
 * it. Process holds FLock for the whole request, so requests of different clients never
 * interleave. Messages wait in the recipient's queue until that client polls.
 */
#include "platform/appserver/AppServer.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Xml.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/server/AppRecord.h"
#include "kernel/server/Asc.h"
#include "kernel/server/AscWire.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/RightsFile.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersLogFile.h"
#include "kernel/users/UsersTables.h"
#include "platform/appserver/AccountRules.h"
#include "platform/appserver/AppServerWorkingRect.h"
#include "platform/engine/Engine.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimeZone>
#include <QUuid>
#include <atomic>
#include <mutex>
#include <utility>

namespace {

// One table of names and values serves both the server and its clients; a leading $ in the name
// marks the server's own values, and TEmbeddedClientStore keeps clients away from them.
const QString cKeyValuesTable = QStringLiteral("KeyValues");
// Keys of the server's own values; clients cannot write them.
const QString cInstallationKey = QStringLiteral("$installation");
// The value is a TDateTime written as text, set once and handed to the user tables' provisioning
// and to the settings record.
const QString cEnrollKey = QStringLiteral("$enrolled");
const QString cDefaultAppTableKey = QStringLiteral("$default-app-table");
const QString cWorkingRectKey = QStringLiteral("$working-rect");
// What the next administrator's login is told.
const QString cAdminNoticeKey = QStringLiteral("$admin-notice");

// The key of the time of an account's last wrong password since its last
// login: the time its wait runs from.
QString WrongLoginKey(uint32_t UserID)
{
    // Account 17 gives "$wrong-login/17". The leading $ matters: without it a client could read
    // the time or reset it through SetKeyValue.
    return QStringLiteral("$wrong-login/%1").arg(UserID);
}
// Guards UserInfoSync, which is one for the whole process while FLock belongs to a single server.
std::mutex UserInfoSyncLock;
TUserInfoSyncHandler UserInfoSync;

// The fields are built at the first call and shared from then on. KeyValue and SetKeyValue pass
// them at every opening, because either may be the call that creates the table.
const TidaFields& KeyValueFields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Name", "", idaAnsiString, 255, fmData, "Klíč"),
        TidaField::Make("Value", "", idaAnsiText, 0, fmData, "Hodnota"),
    });
    return f;
}

// Name is the only index, and the lookups by {Key} in KeyValue and SetKeyValue search by it.
const TidaIndices& KeyValueIndices()
{
    static const TidaIndices i = MakeIdaIndices({TidaIndex::Make("Name", "Name", "Klíč", true, true, false, false)});
    return i;
}


// One client's end of the server: gone with its session.
class TConnection : public IidaRequestConnection
{
public:
    // Holds the server weakly, so an open connection does not keep a server alive that its owner
    // has released.
    TConnection(const TAppServerPtr& Server, int Id) : FServer(Server), FId(Id) {}
    // Ends the client's entry in FClients, which also tells the other clients. When the server
    // went first there is nothing left to remove.
    ~TConnection() override
    {
        if (TAppServerPtr s = FServer.lock())
            s->Drop(FId);
    }
    bool ProcessRequest(uint32_t MsgID, uint32_t Timeout, const QByteArray& Request, QByteArray& Reply,
                        TIdaError& Error) override
    {
        (void)Timeout;
        // The shared pointer taken here keeps the server alive until the request is answered, even
        // if its owner lets go of it meanwhile. A server already gone reads to the client as a
        // lost connection.
        TAppServerPtr s = FServer.lock();
        if (!s) {
            Error = TIdaError(idaConnLost);
            return false;
        }
        return s->Process(FId, MsgID, Request, Reply, Error);
    }
    QHash<QString, QString> DatabasePaths() const override
    {
        const TAppServerPtr s = FServer.lock();
        return s ? s->DatabasePaths() : QHash<QString, QString>();
    }

private:
    std::weak_ptr<TAppServer> FServer;
    int FId;
};

// Atomic, since servers may be started from several threads and each needs a session name of its
// own.
std::atomic<int> SessionCounter{0};

} // namespace

// Returns the handler that was set before, so a caller can put it back later. An empty handler
// switches the synchronisation off, and UserInfoChange then reports success.
TUserInfoSyncHandler SetAppServerUserInfoSync(TUserInfoSyncHandler Handler)
{
    std::lock_guard guard(UserInfoSyncLock);
    return std::exchange(UserInfoSync, std::move(Handler));
}

// Builds the server step by step; a step that fails sets Error and returns nullptr, and the
// half-built server goes away with s. Values missing from the folder are created and stored here,
// so the next start finds the same ones. The order counts: the installation's id gives FServerId,
// and FServerId and the enrolment date are both needed by AppServerProvisionUserInfo.
std::shared_ptr<TAppServer> TAppServer::Start(const QString& DataPath, const TAdminPasswordNotifier& Notifier,
                                              QString& Error, bool OwnNames)
{
    TidaNexusSession::RegisterDriver();
    std::shared_ptr<TAppServer> s(new TAppServer());
    s->FDataPath = DataPath;
    s->FIda = std::make_shared<TidaManager>();
    // The first server of the process works in session "appserver1", the next in "appserver2", so
    // two servers never share a session name.
    s->FSession = QStringLiteral("appserver%1").arg(++SessionCounter);
    TidaSessionConfig cfg;
    cfg.Name = s->FSession;
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    s->FOwnNames = OwnNames;
    // DatabasePaths reports folders only for a server started this way, as only then do the
    // aliases belong to its own session.
    if (OwnNames)
        cfg.Params = QStringLiteral("OwnAliases=1");
    if (!s->FIda->SessionAdd(cfg)) {
        Error = s->FIda->GetLastErrorText();
        return nullptr;
    }
    if (!AppServerProvision(*s->FIda, s->FSession, DataPath, Notifier, Error))
        return nullptr;
    // KeyValue answers an empty text both for a missing key and for a table that cannot be opened.
    // In the second case the SetKeyValue below fails too, and the start ends with its cause.
    s->FInstallationId = s->KeyValue(cInstallationKey);
    if (s->FInstallationId.isEmpty()) {
        s->FInstallationId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString cause;
        if (!s->SetKeyValue(cInstallationKey, s->FInstallationId, &cause)) {
            Error = QStringLiteral("Úložiště hodnot serveru nelze zapsat: ") + cause;
            return nullptr;
        }
    }
    // Derived from the stored id and not stored itself: the same folder gives the same number at
    // every start.
    s->FServerId = ElfHash(s->FInstallationId.toLatin1());
    // A folder provisioned before the date was kept counts from now on.
    QString enrolled = s->KeyValue(cEnrollKey);
    if (enrolled.isEmpty()) {
        enrolled = FloatToStrDot(10, Now());
        QString cause;
        if (!s->SetKeyValue(cEnrollKey, enrolled, &cause)) {
            Error = QStringLiteral("Úložiště hodnot serveru nelze zapsat: ") + cause;
            return nullptr;
        }
    }
    // Read back from the text even when it was written a moment ago, so the first run works with
    // the same rounded value as all later ones.
    s->FEnrollDate = StrToFloatDefDot(enrolled, 0);
    if (!AppServerProvisionUserInfo(*s->FIda, s->FSession, s->FServerId, s->FEnrollDate, Error))
        return nullptr;
    // A folder without the name gets the program's own graphic file.
    s->FDefaultAppTable = s->KeyValue(cDefaultAppTableKey);
    // The name is kept in the folder from the first start on, so a later change of the constant
    // does not alter a folder that already has one.
    if (s->FDefaultAppTable.isEmpty()) {
        s->FDefaultAppTable = cAppServerDefaultAppTable;
        QString cause;
        if (!s->SetKeyValue(cDefaultAppTableKey, s->FDefaultAppTable, &cause)) {
            Error = QStringLiteral("Úložiště hodnot serveru nelze zapsat: ") + cause;
            return nullptr;
        }
    }
    // A folder without its working rectangle gets the whole country; one it
    // keeps is never written over, and one that cannot be read leaves the
    // whole country in the record and the stored text as it is.
    s->FWorkingRect = SjtskCountryRect;
    const QString working = s->KeyValue(cWorkingRectKey);
    if (working.isEmpty()) {
        QString cause;
        if (!s->SetKeyValue(cWorkingRectKey, WorkingRectToText(s->FWorkingRect), &cause)) {
            Error = QStringLiteral("Úložiště hodnot serveru nelze zapsat: ") + cause;
            return nullptr;
        }
    } else if (!WorkingRectFromText(working, s->FWorkingRect))
        WriteLogLine(mtErr, QStringLiteral("Pracovní výřez aplikace nelze přečíst: ") + working);
    return s;
}

TAppServer::~TAppServer() = default;

// Gives name and folder of the aliases that live in this server's own engine session. The result
// is empty when the server was started without OwnNames, when the session is not a Nexus one or
// when it has no engine session; an alias whose path cannot be had is left out.
QHash<QString, QString> TAppServer::DatabasePaths() const
{
    QHash<QString, QString> paths;
    if (!FOwnNames)
        return paths;
    const IidaSessionPtr session = FIda->GetSession(FSession);
    const auto* nx = dynamic_cast<const TidaNexusSession*>(session.get());
    if (!nx || !nx->GetEngineSession())
        return paths;
    for (const QString& name : nx->GetEngineSession()->OwnAliasNames()) {
        QString path;
        if (nx->GetEngineSession()->OwnAliasPath(name, path))
            paths.insert(name, path);
    }
    return paths;
}

// The new entry starts unconnected: it takes no messages and is not counted until the client's
// Connect request. The number given here identifies the connection and is not the CID, which
// DoConnect assigns. shared_from_this needs the server to be held by a shared pointer, as Start
// returns it.
IidaRequestConnectionPtr TAppServer::OpenConnection(TIdaError& Error)
{
    QMutexLocker lock(&FLock);
    Error = TIdaError();
    const int id = FNextConn++;
    FClients[id] = TClient();
    return std::make_shared<TConnection>(shared_from_this(), id);
}

// Called as a connection goes away. An unknown number is ignored, and the others are told only if
// the client had connected, since one that had not was never in their lists.
void TAppServer::Drop(int Conn)
{
    QMutexLocker lock(&FLock);
    const auto it = FClients.find(Conn);
    if (it == FClients.end())
        return;
    // Read before the erase, which makes the iterator invalid.
    const bool wasConnected = it->second.Connected;
    FClients.erase(it);
    if (wasConnected)
        NotifyClientsChanged(Conn);
}

// Queues a notice for all connected clients but Conn, whose own action caused the change. It takes
// no lock itself: the caller must hold FLock, as Drop and the store's methods under Process do.
void TAppServer::NotifyClientsChanged(int Conn)
{
    for (auto& c : FClients)
        if (c.first != Conn && c.second.Connected)
            c.second.Queue << TAppServerMessage{mtUpdateClients, QString(), 0};
}

// Lists the server's own entry first and then one entry per group of the applications' file. A
// missing file is no error and leaves the own entry alone.
QList<TAppServerAppEntry> TAppServer::AppEntries() const
{
    QList<TAppServerAppEntry> list{AppServerOwnEntry()};
    // Read at each request: an administrator may change it while the server runs.
    const QString path = QDir(FDataPath).filePath(cAppServerAppsFile);
    if (FDataPath.isEmpty() || !QFileInfo(path).isFile())
        return list;
    QSettings ini(path, QSettings::IniFormat);
    for (const QString& group : ini.childGroups()) {
        ini.beginGroup(group);
        TAppServerAppEntry e;
        e.Entry = group;
        e.AppName = ini.value(QStringLiteral("AppName")).toString();
        e.Title = ini.value(QStringLiteral("Title"), e.AppName).toString();
        // The list is split at commas, trimmed and cleared of empty parts: "Main, Maps,,Test"
        // gives Main, Maps and Test.
        for (const QString& db : ini.value(QStringLiteral("Databases")).toString().split(QLatin1Char(',')))
            if (!db.trimmed().isEmpty())
                e.Databases << db.trimmed();
        for (const QString& key : ini.childKeys())
            if (key.startsWith(QStringLiteral("Proxy-"), Qt::CaseInsensitive)) {
                bool ok = false;
                // The number follows the six characters of "Proxy-": the key "Proxy-2" stores its
                // value under 2, while a key such as "Proxy-x" is passed over.
                const int t = key.mid(6).toInt(&ok);
                if (ok)
                    e.Proxies.insert(t, ini.value(key).toString());
            }
        ini.endGroup();
        // The first entry of a name wins. As the server's own entry is already in the list, no
        // group of the file can take its place; a group without AppName is left out as well.
        bool known = false;
        for (const TAppServerAppEntry& x : list)
            known = known || AnsiSameText(x.Entry, e.Entry);
        if (!known && !e.AppName.isEmpty())
            list << e;
    }
    return list;
}

bool TAppServer::SetAppVar(const QString& Name, const QString& Value, QString& Error)
{
    return AppServerWriteAppVar(*FIda, FSession, Name, Value, Error);
}

// Counts the clients that have connected, not the open connections: one that has not sent Connect,
// or has disconnected, does not count.
int TAppServer::ClientCount() const
{
    QMutexLocker lock(&FLock);
    int n = 0;
    for (const auto& c : FClients)
        n += c.second.Connected ? 1 : 0;
    return n;
}

IidaTablePtr TAppServer::OpenTable(const QString& Database, const QString& Table)
{
    return FIda->TableOpen(FSession, Database, Table, QString());
}

// One connection's view of the server: the request handling's store.
class TEmbeddedClientStore : public IAppServerStore
{
public:
    // Made on the stack by Process for a single request. It refers to the client's entry in
    // FClients directly, so it must not outlive the hold on FLock under which it was made.
    TEmbeddedClientStore(TAppServer& Server, int Conn, TAppServer::TClient& Client)
        : FServer(Server), FConn(Conn), FClient(Client)
    {
    }
    bool Connected() override { return FClient.Connected; }
    TAppServerConnectReply Connect(const TClientData& Data) override
    {
        TAppServerConnectReply r = FServer.DoConnect(FClient, Data);
        if (FClient.Connected)
            FServer.NotifyClientsChanged(FConn);
        return r;
    }
    QByteArray AppSettings() override { return FServer.DoAppSettings(); }
    // A successful login is known by its UserID, not by its State, because a login that carries
    // the administrators' notice succeeds with a warning.
    TAppServerLoginReply Login(const QString& Name, const QString& Password, const QString& NewPassword) override
    {
        TAppServerLoginReply r = FServer.DoLogin(FClient, Name, Password, NewPassword);
        // The others' client tables show who logged in.
        if (r.UserID != 0)
            FServer.NotifyClientsChanged(FConn);
        return r;
    }
    // Clears the user but leaves the client connected with its CID and its queue, so it still
    // receives messages and can log in again.
    void Logout() override
    {
        FClient.Data.UserID = 0;
        FClient.Data.UserName.clear();
        FClient.Data.LoginTime = 0;
        FServer.NotifyClientsChanged(FConn);
    }
    // Resets the entry and drops its waiting messages, but keeps it in FClients: the same
    // connection may connect again and then gets a new CID. The entry itself goes in Drop.
    void Disconnect() override
    {
        FClient = TAppServer::TClient();
        FServer.NotifyClientsChanged(FConn);
    }
    QList<TClientData> Clients() override { return FServer.DoClients(); }
    QList<TAppServerAppEntry> AppEntries() override { return FServer.AppEntries(); }
    // Hands over the oldest waiting message and removes it, one at a call; a default message means
    // the queue is empty.
    TAppServerMessage Poll() override
    {
        return FClient.Queue.isEmpty() ? TAppServerMessage() : FClient.Queue.takeFirst();
    }
    bool PostMessage(uint32_t Recipient, uint8_t Kind, const QString& Text, QString& Error) override
    {
        return FServer.DoPostMessage(FClient, Recipient, Kind, Text, Error);
    }
    // A key of the server's own reads as empty, just as a missing key does, so the client cannot
    // tell whether it exists.
    bool KeyValue(const QString& Key, QString& Value, QString& Error) override
    {
        Error.clear();
        // The server's own values are no client's business.
        Value = Key.startsWith(QLatin1Char('$')) ? QString() : FServer.KeyValue(Key);
        return true;
    }
    bool SetKeyValue(const QString& Key, const QString& Value, QString& Error) override
    {
        Error.clear();
        // An empty key or one beginning with $ is refused before the table is opened.
        return !Key.isEmpty() && !Key.startsWith(QLatin1Char('$')) && FServer.SetKeyValue(Key, Value);
    }
    TDateTime ServerTime() override { return Now(); }
    bool TableTime(const QString& Database, const QString& Table, TDateTime& Time, QString& Error) override
    {
        return FServer.TableTime(Database, Table, Time, Error);
    }
    bool TableSize(const QString& Database, const QString& Table, int64_t& Size, QString& Error) override
    {
        return FServer.TableSize(Database, Table, Size, Error);
    }
    // Copies the handler under the lock and calls it after the lock is released, so a handler that
    // runs long, or sets another handler, does not block on UserInfoSyncLock. It still runs under
    // FLock, as every request does.
    bool UserInfoChange(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID, QString& Msg) override
    {
        TUserInfoSyncHandler handler;
        {
            std::lock_guard guard(UserInfoSyncLock);
            handler = UserInfoSync;
        }
        return !handler || handler(Action, Kind, ID, Msg);
    }

private:
    TAppServer& FServer;
    int FConn;
    TAppServer::TClient& FClient;
};

// Finds the client's entry and answers through a store bound to it. The lock is taken before the
// lookup and held to the end, which keeps the reference to the entry valid throughout.
bool TAppServer::Process(int Conn, uint32_t MsgID, const QByteArray& Request, QByteArray& Reply, TIdaError& Error)
{
    QMutexLocker lock(&FLock);
    Reply.clear();
    auto it = FClients.find(Conn);
    if (it == FClients.end()) {
        Error = TIdaError(idaConnLost);
        return false;
    }
    TClient& client = it->second;
    // Only a connected client has a time to keep up; for the Connect request itself DoConnect sets
    // it.
    if (client.Connected)
        client.Data.LastReceive = Now();
    TEmbeddedClientStore store(*this, Conn, client);
    return AppServerAnswer(store, MsgID, Request, Reply, Error);
}

// Takes over what the client says of itself, but the CID and the times are the server's. A second
// Connect on one connection counts as a new client: it gets the next CID and an empty queue, so
// messages meant for the former CID do not reach it.
TAppServerConnectReply TAppServer::DoConnect(TClient& Client, const TClientData& Data)
{
    TClientData d = Data;
    d.CID = int32_t(FNextCID++);
    d.ConnectTime = Now();
    d.LastReceive = d.ConnectTime;
    Client.Data = d;
    Client.Connected = true;
    Client.Queue.clear();
    TAppServerConnectReply r;
    r.CID = uint32_t(d.CID);
    r.VersionInfo = QStringLiteral("Karbolinex server");
    r.ServerId = FServerId;
    r.ServerIdText = FInstallationId;
    r.ServerName = cAppServerAppName;
    return r;
}

// Composes the record anew at each request. The application variables are read from the table each
// time, so a change shows at once, while the other values are those Start loaded.
QByteArray TAppServer::DoAppSettings() const
{
    TAppServerRecordValues v;
    v.InstallationId = FInstallationId;
    v.DefaultAppTable = FDefaultAppTable;
    v.WorkingRect = FWorkingRect;
    v.EnrollDate = FEnrollDate;
    // Variables that cannot be read are missing from the record, and every
    // test of one fails; the log says why.
    if (QString why; !AppServerReadAppVars(*FIda, FSession, v.Vars, why))
        WriteLogLine(mtErr, QStringLiteral("Proměnné aplikace nelze načíst: ") + why);
    return AppServerRecordXml(v);
}

// Checks in a fixed order: name and password, lock, wait, platform, age of the password, then the
// new password. Until the password has matched, every refusal looks the same. The account's
// changes gather in rec and are written by one RecordModify, and Client is touched only after that
// write, so a failed write leaves the client not logged in. The password and newPassword
// parameters are copies that the method may change.
TAppServerLoginReply TAppServer::DoLogin(TClient& Client, const QString& name, QString password, QString newPassword)
{
    const auto answer = [](TLoginRule Rule, int Arg = 0) {
        const TLoginRuleAnswer a = LoginRuleAnswer(Rule, Arg);
        TAppServerLoginReply r;
        r.State = a.State;
        r.Text = a.Text;
        r.ChangePassword = a.ChangePassword;
        return r;
    };
    const auto fail = [](const QString& Text) {
        TAppServerLoginReply r;
        r.State = mtErr;
        r.Text = Text;
        return r;
    };
    IidaTablePtr users = OpenTable(cAppServerCfgDb, cUsersTable);
    if (!users)
        return fail(FIda->GetLastErrorText());
    users->SetActiveIndex(QStringLiteral("LoginName"));
    TTableRecord rec(users);
    const bool found = !name.isEmpty() && users->RecordFindF({name}, rec.Data(), true);
    // An account that demands a change may come with an empty password, which is why this is read
    // before the test for empty passwords.
    const bool demanded = found && rec.Get(QStringLiteral("ChangePassword")).toBool();
    // The same answer for an unknown name and a wrong password.
    if (!found || (password.isEmpty() && !demanded)) {
        // An unknown name costs the same time as a wrong password, so that
        // the answer's delay does not tell which names exist. An empty
        // password is no try and is not counted.
        static const QString dummy = PasswordHashDummy();
        if (!found && !password.isEmpty())
            PasswordHashCheck(password, dummy);
        return answer(TLoginRule::Refused);
    }
    const bool matches = PasswordHashCheck(password, rec.Get(QStringLiteral("HPassword")).toString());
    if (password.isEmpty() && !matches) {
        // An empty password opens only an account whose password the
        // administration deleted; any other stays refused, uncounted.
        return answer(TLoginRule::Refused);
    }
    const uint32_t id = rec.Get(QStringLiteral("UserID")).toUInt();
    const QString login = rec.Get(QStringLiteral("LoginName")).toString();
    const bool administrator = rec.Get(QStringLiteral("Administrator")).toBool();
    const double now = Now();
    QStringList vars;
    QString why;
    AppServerReadAppVars(*FIda, FSession, vars, why);
    TWrongLoginPolicy policy = WrongLoginPolicy(vars);
    // The last account that may administer the installation is never locked
    // for good by wrong passwords: anybody could lock the office out. It
    // waits as under a lock for a while.
    const bool spared = policy.LockMinutes == 0 && administrator && LastAdministrator(id);
    // The default of 15 minutes stands in for 0. With a non-zero value the policy no longer locks
    // for good, and the code below treats the account like any under a timed lock.
    if (spared)
        policy.LockMinutes = TWrongLoginPolicy().LockMinutes;
    // Both hold the state before this attempt. The branch for a wrong password needs the old
    // values to tell whether a wait was already running, and the wait of a right password is
    // reckoned from them.
    const int wrong = rec.Get(QStringLiteral("WrongLoginCount")).toInt();
    const double lastWrong = StrToFloatDefDot(KeyValue(WrongLoginKey(id)), 0);
    if (!matches) {
        // The count stops at 255 instead of growing on: after 255 wrong passwords the next one is
        // stored as 255 again.
        const int count = qMin(wrong + 1, 255);
        rec.Set(QStringLiteral("WrongLoginCount"), count);
        // An account that already carries a lock keeps it as it is, and the log does not report it
        // locked a second time.
        const bool lock = WrongLoginLocksForGood(policy, count) && rec.Get(QStringLiteral("AccountLocks")).toUInt() == 0;
        if (lock)
            rec.Set(QStringLiteral("AccountLocks"), 1);
        // The time the wait runs from is kept with the count, so that it
        // holds across restarts and for every program over the folder.
        if (!SetKeyValue(WrongLoginKey(id), QString::number(now, 'g', 17), &why))
            WriteLogLine(mtErr, QStringLiteral("Čas chybného přihlášení účtu %1 nelze uložit: %2").arg(login, why));
        // A count that cannot be stored goes to the log only; the client still gets the plain
        // refusal.
        if (!users->RecordModify(rec.Data(), true))
            WriteLogLine(mtErr, QStringLiteral("Chybné přihlášení účtu %1 nelze uložit: %2")
                                    .arg(login, users->GetLastErrorText()));
        WriteUsersLog(Client, id, QStringLiteral("chybné přihlášení (%1.)").arg(count));
        if (lock) {
            WriteUsersLog(Client, id, QStringLiteral("účet zablokován po %1 chybných přihlášeních").arg(count));
            WriteLogLine(mtWrn, QStringLiteral("Účet %1 je po %2 chybných přihlášeních zablokován, odblokovat ho může "
                                               "administrátor.")
                                    .arg(login)
                                    .arg(count));
        } else if (policy.Limit > 0 && count >= policy.Limit && policy.LockMinutes > 0 &&
                   (wrong < policy.Limit || WrongLoginWait(policy, wrong, lastWrong, now) == 0)) {
            // Written once for each wait, not at each wrong try within it. With a limit of 5 the
            // fifth wrong password is logged here (4 before, 5 now); a sixth during the wait is
            // not, though it moves the start of the wait to its own time. A wrong try after the
            // wait has run out begins a new one and is logged again.
            WriteUsersLog(Client, id, QStringLiteral("účet dočasně zablokován na %1 min.").arg(policy.LockMinutes));
            if (spared) {
                const QString notice =
                    QStringLiteral("Účet %1 je posledním účtem administrátora: po %2 chybných přihlášeních (naposledy %3) "
                                   "nebyl zablokován natrvalo, jen na %4 min.")
                        .arg(login)
                        .arg(count)
                        .arg(DateTimeToStr(now))
                        .arg(policy.LockMinutes);
                WriteLogLine(mtWrn, notice);
                WriteUsersLog(Client, id, QStringLiteral("poslední administrátor: jen dočasná blokace"));
                // Notices not yet read are kept and the new one is added on a line of its own, so
                // an administrator sees all of them at the next login.
                const QString earlier = KeyValue(cAdminNoticeKey);
                SetKeyValue(cAdminNoticeKey, earlier.isEmpty() ? notice : earlier + QLatin1Char('\n') + notice);
            }
        }
        return answer(TLoginRule::Refused);
    }
    // The state of the account is told only to who knows its password.
    if (rec.Get(QStringLiteral("AccountLocks")).toUInt() != 0)
        return answer(TLoginRule::Locked);
    // Even the right password has to wait, and the count and the time stay as they are: the
    // attempt neither lengthens the wait nor ends it.
    if (const int wait = WrongLoginWait(policy, wrong, lastWrong, now); wait > 0)
        return answer(TLoginRule::TemporarilyLocked, wait);
    if (!PlatformServed(uint8_t(rec.Get(QStringLiteral("MapPlatforms")).toUInt()), Client.Data.AppPlatform))
        return answer(TLoginRule::Platform, int(Client.Data.AppPlatform));
    const int days = rec.Get(QStringLiteral("DaysCount")).toInt();
    // LockTime holds the time the password was last set, as a change below writes it; the
    // account's creation counts when it is 0.
    const bool expired = PasswordExpired(rec.Get(QStringLiteral("LockTime")).toDouble(),
                                         rec.Get(QStringLiteral("CreationDate")).toDouble(), days, now);
    // A deleted or expired password logs in only together with a new one.
    if (newPassword.isEmpty() && (demanded || expired))
        return expired && !demanded ? answer(TLoginRule::Expired, days) : answer(TLoginRule::ChangeDemanded);
    if (!newPassword.isEmpty()) {
        // The form being replaced is taken before HPassword is overwritten, for the comparison and
        // as the newest entry of the history.
        const QString current = rec.Get(QStringLiteral("HPassword")).toString();
        const QStringList earlier = PasswordHistoryForms(IdaStreamContent(rec.Get(QStringLiteral("PasswordHistory")).value<IStreamPtr>()));
        const int keep = rec.Get(QStringLiteral("PasswordsCount")).toInt();
        // A change the account demands (a new account, a deleted or an
        // expired password) needs the installation's least length whatever
        // the account's own minimum, however the account was made.
        const int least = ForcedChangeLength(rec.Get(QStringLiteral("ForcedPasswordLength")).toInt(), demanded || expired);
        const TLoginRule broken = NewPasswordRule(newPassword, least, current, earlier.mid(0, keep));
        // The number told for a repeated password is the earlier ones kept plus the current one:
        // with 3 kept, the new password must differ from the last 4. With 0 kept only the current
        // one is compared.
        if (broken != TLoginRule::Accepted)
            return answer(broken, broken == TLoginRule::TooShort ? least : keep + 1);
        rec.Set(QStringLiteral("HPassword"), PasswordHashMake(newPassword));
        rec.Set(QStringLiteral("PasswordHistory"),
                QVariant::fromValue(NewMemoryIStream(PasswordHistoryAfterChange(current, earlier, keep))));
        // Both reasons for a forced change end here: the demand is withdrawn and the password's
        // age starts again from now.
        rec.Set(QStringLiteral("ChangePassword"), false);
        rec.Set(QStringLiteral("LockTime"), now);
    }
    // The count falls to 0 only in a login that passed all the checks. A right password that was
    // stopped by one of them leaves it standing.
    rec.Set(QStringLiteral("WrongLoginCount"), 0);
    rec.Set(QStringLiteral("LastLoginTime"), now);
    if (!users->RecordModify(rec.Data(), true))
        return fail(users->GetLastErrorText());
    // Spares a write to the key values at an ordinary login, when no wrong password came before
    // it.
    if (lastWrong != 0)
        SetKeyValue(WrongLoginKey(id), QString());
    password.fill(QLatin1Char('\0'));
    newPassword.fill(QLatin1Char('\0'));
    Client.Data.UserID = int32_t(id);
    Client.Data.UserName = rec.Get(QStringLiteral("LoginName")).toString();
    Client.Data.LoginTime = now;
    TAppServerLoginReply r = answer(TLoginRule::Accepted);
    r.UserID = id;
    // What happened to the last administrator's account while nobody
    // administered: told to the next administrator who logs in.
    if (administrator)
        if (const QString notice = KeyValue(cAdminNoticeKey); !notice.isEmpty()) {
            // The login stays accepted, as UserID is set; only its state and text change. The
            // notice is then removed, so one administrator gets it once.
            r.State = mtWrn;
            r.Text = notice;
            SetKeyValue(cAdminNoticeKey, QString());
        }
    return r;
}

// Removes whatever keeps the account out after wrong passwords: the lock, the count and the time
// the wait runs from. The password and any demand to change it stay as they were. An empty or
// unknown name fails with Error set.
bool TAppServer::UnlockAccount(const QString& LoginName, QString& Error)
{
    QMutexLocker lock(&FLock);
    const IidaTablePtr users = OpenTable(cAppServerCfgDb, cUsersTable);
    if (!users) {
        Error = FIda->GetLastErrorText();
        return false;
    }
    users->SetActiveIndex(QStringLiteral("LoginName"));
    TTableRecord rec(users);
    if (LoginName.isEmpty() || !users->RecordFindF({LoginName}, rec.Data(), true)) {
        Error = QStringLiteral("Účet %1 neexistuje").arg(LoginName);
        return false;
    }
    const uint32_t id = rec.Get(QStringLiteral("UserID")).toUInt();
    rec.Set(QStringLiteral("AccountLocks"), 0);
    rec.Set(QStringLiteral("WrongLoginCount"), 0);
    if (!users->RecordModify(rec.Data(), true)) {
        Error = users->GetLastErrorText();
        return false;
    }
    SetKeyValue(WrongLoginKey(id), QString());
    // No client stands behind this call; the entry is made only so that the users' log has a
    // computer name to show.
    TClient owner;
    owner.Data.DeviceName = QStringLiteral("/setup");
    WriteUsersLog(owner, id, QStringLiteral("účet odblokován vlastníkem dat (/setup)"));
    WriteLogLine(mtInf, QStringLiteral("Účet %1 je odblokován (/setup).").arg(LoginName));
    return true;
}

// Tells whether no other unlocked administrator exists. A locked one does not count, since it
// could not unlock this account. The answer is also true when the table cannot be opened or read
// to its end, so doubt favours the milder, timed lock.
bool TAppServer::LastAdministrator(uint32_t UserID)
{
    const IidaTablePtr users = OpenTable(cAppServerCfgDb, cUsersTable);
    if (!users)
        return true; // unknown: never lock the office out on a guess
    bool other = false;
    const bool read = ReadInIndexOrder(users, QStringLiteral("UserID"), [&](TTableRecord& R) {
        other = other || (R.Get(QStringLiteral("UserID")).toUInt() != UserID &&
                          R.Get(QStringLiteral("Administrator")).toBool() &&
                          R.Get(QStringLiteral("AccountLocks")).toUInt() == 0);
    });
    return !read || !other;
}

// Adds one event to the users' log and never fails its caller: an event that cannot be stored goes
// to the program's log with its text, the user and the last cause.
void TAppServer::WriteUsersLog(const TClient& Client, uint32_t UserID, const QString& Msg)
{
    const IidaTablePtr log =
        FIda->TableOpen(FSession, cAppServerCfgDb, cUsersLogTable, QString(), UsersLogFields(), UsersLogIndices(),
                        UsersLogTableInfo(cAppServerOwner, cAppServerAppName), UsersLogOpenOptions(), nullptr, nullptr);
    QString cause = log ? QString() : FIda->GetLastErrorText();
    if (log) {
        // The time is the table's key: an event in the same instant as
        // another goes a millisecond later.
        double at = Now();
        // A day has 86400000 milliseconds, so each step moves the time by one of them. There are
        // at most 50 tries, the last 49 ms after the first; any failure of RecordAdd leads to the
        // next try, not just a time already taken.
        for (int i = 0; i < 50; ++i, at += 1.0 / 86400000.0) {
            TTableRecord rec(log);
            rec.Set(QStringLiteral("DateTime"), at);
            rec.Set(QStringLiteral("Msg"), Msg);
            rec.Set(QStringLiteral("UserID"), QVariant::fromValue(UserID));
            rec.Set(QStringLiteral("IPAddress"), Client.Data.BindingIp);
            rec.Set(QStringLiteral("ComputerName"), Client.Data.DeviceName);
            if (log->RecordAdd(rec.Data()))
                return;
            cause = log->GetLastErrorText();
        }
    }
    WriteLogLine(mtWrn, QStringLiteral("Záznam uživatelského logu nebyl uložen: %1; %2 (%3)").arg(Msg).arg(UserID).arg(cause));
}

// Takes no lock of its own, as it is called within a request and Process already holds FLock.
QList<TClientData> TAppServer::DoClients() const
{
    QList<TClientData> list;
    for (const auto& c : FClients)
        if (c.second.Connected)
            list << c.second.Data;
    return list;
}

// False with an empty Error means the right is not held; false with a text means that it could not
// be found out. User 0, a client that has not logged in, holds no right.
bool TAppServer::UserHoldsRight(uint32_t UserID, const QString& Right, QString& Error)
{
    Error.clear();
    const IidaSessionPtr session = FIda->GetSession(FSession);
    if (!session || UserID == 0)
        return false;
    const IRightsFilePtr rights = TRightsFile::Attach(session, cAppServerCfgDb, cAppServerOwner, cAppServerAppName);
    const IMembershipFilePtr members =
        TMembershipFile::Attach(session, cAppServerCfgDb, cAppServerOwner, cAppServerAppName);
    if (!rights || !members) {
        Error = QStringLiteral("Práva nelze číst");
        return false;
    }
    // As the clients' rights manager decides: the user's own set or one of
    // the user's groups grants it; a set that does not name the right gives
    // the default of its kind (these rights default to the administrators).
    IRightsObjectPtr set;
    if (rights->ObjectRead(UserID, set) && set && set->ExistAction(Right)) {
        // A refusal in the user's own set does not decide: the groups below may still grant the
        // right. It does keep the AutoGainRights setting from granting it, as that is asked only
        // when the set does not name the right.
        if (set->GetRight(Right))
            return true;
    } else if (SameText(KeyValue(cAppServerAppName + QStringLiteral("\\AutoGainRights")), QStringLiteral("Ano"))) {
        return true;
    }
    TCardinalDynArray groups;
    if (!members->ReadGroups(UserID, groups)) {
        Error = QStringLiteral("Členství uživatele nelze číst");
        return false;
    }
    for (uint32_t g : groups) {
        if (rights->ObjectRead(g, set) && set && set->ExistAction(Right)) {
            if (set->GetRight(Right))
                return true;
            // A group that names the right and refuses it is passed over without the default for
            // system groups, yet a later group can still grant it.
            continue;
        }
        TSystemGroup system = sgGuests;
        if (FindSystemGroup(cAppServerOwner, cAppServerAppName, g, system) && system >= sgAdministrators)
            return true;
    }
    return false;
}

// Puts the message into the queue of the client whose CID is recipient, or of every connected
// client, the sender included, when recipient is 0. True means the message was accepted: a CID
// that nobody holds is no error.
bool TAppServer::DoPostMessage(const TClient& Client, uint32_t recipient, uint8_t kind, const QString& text,
                               QString& Error)
{
    // A message that opens a dialog at another session, or ends it, comes
    // only from a user who holds the right to do so.
    if (kind == mtDialog || kind == mtHalt) {
        const QString right = kind == mtDialog ? QStringLiteral("SystemMnu\\ConnectedClients\\SendMessage")
                                               : QStringLiteral("SystemMnu\\ConnectedClients\\HaltRelation");
        QString why;
        if (!UserHoldsRight(uint32_t(Client.Data.UserID), right, why)) {
            // A failed reading of the rights is told as such and not as a missing right; either
            // way nothing is sent.
            Error = why.isEmpty() ? (kind == mtDialog ? QStringLiteral("Nemáte právo posílat zprávy")
                                                      : QStringLiteral("Nemáte právo ukončovat relace"))
                                  : why;
            return false;
        }
    }
    const TAppServerMessage m{TAscMsgType(kind), text, uint32_t(Client.Data.UserID)};
    for (auto& c : FClients)
        if (c.second.Connected && (recipient == 0 || uint32_t(c.second.Data.CID) == recipient))
            c.second.Queue << m;
    return true;
}

// Reads one value, opening the table anew and creating it if need be. A missing key, an empty
// value and a table that cannot be opened all give an empty text, so a caller that must tell them
// apart cannot rely on this.
QString TAppServer::KeyValue(const QString& Key)
{
    IidaTablePtr t = FIda->TableOpen(FSession, cAppServerAppDb, cKeyValuesTable, QString(), KeyValueFields(),
                                     KeyValueIndices(), TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    if (!t)
        return {};
    TTableRecord rec(t);
    return t->RecordFindF({Key}, rec.Data(), true) ? rec.Get(QStringLiteral("Value")).toString() : QString();
}

// Changes the value of an existing name or adds a new record, so a name stays single. Storing an
// empty text keeps the record, and KeyValue then answers as if the key were missing. Cause may be
// null and is written only on failure.
bool TAppServer::SetKeyValue(const QString& Key, const QString& Value, QString* Cause)
{
    IidaTablePtr t = FIda->TableOpen(FSession, cAppServerAppDb, cKeyValuesTable, QString(), KeyValueFields(),
                                     KeyValueIndices(), TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    if (!t) {
        if (Cause)
            *Cause = FIda->GetLastErrorText();
        return false;
    }
    TTableRecord rec(t);
    bool written;
    if (t->RecordFindF({Key}, rec.Data(), true)) {
        rec.Set(QStringLiteral("Value"), Value);
        written = t->RecordModify(rec.Data(), true);
    } else {
        TTableRecord n(t);
        n.Set(QStringLiteral("Name"), Key);
        n.Set(QStringLiteral("Value"), Value);
        written = t->RecordAdd(n.Data());
    }
    if (!written && Cause)
        *Cause = t->GetLastErrorText();
    return written;
}

// Checks the database before the table, so Error names the one that is missing. An empty table
// name counts as missing.
bool TAppServer::TableExists(const QString& Database, const QString& Table, QString& Error)
{
    const IidaSessionPtr session = FIda->GetSession(FSession);
    const IidaDatabasePtr db = session && session->DatabaseExists(Database) ? session->DatabaseOpen(Database) : nullptr;
    if (!db) {
        Error = QStringLiteral("Databáze %1 neexistuje").arg(Database);
        return false;
    }
    if (Table.isEmpty() || !db->TableExists(Table)) {
        Error = QStringLiteral("Tabulka %1 v databázi %2 neexistuje").arg(Table, Database);
        return false;
    }
    return true;
}

bool TAppServer::TableTime(const QString& Database, const QString& Table, TDateTime& Time, QString& Error)
{
    // The store keeps the time of every table's last committed write,
    // whichever process wrote it (TEngineDatabase::TableChangeTime).
    if (!TableExists(Database, Table, Error))
        return false;
    const std::shared_ptr<TEngineDatabase> store = OpenStore(Database);
    qint64 msecs = 0;
    // The engine's calls answer with an error code, so a value other than 0 is the failure here.
    if (!store || store->TableChangeTime(Table, msecs)) {
        Error = QStringLiteral("Čas změny tabulky %1 nelze zjistit").arg(Table);
        return false;
    }
    // The store counts milliseconds since 1970 in UTC, and the conversion keeps the time in UTC,
    // not in the computer's local time.
    Time = QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
    return true;
}

// Opens the database's folder directly in the engine, read-only and beside the session, for
// figures asked of the engine itself. Returns nullptr when the session, the folder or the opening
// fails; callers make their own text of it.
std::shared_ptr<TEngineDatabase> TAppServer::OpenStore(const QString& Database)
{
    const IidaSessionPtr session = FIda->GetSession(FSession);
    QStringList info;
    if (session)
        session->DatabaseInfo(Database, info);
    QString folder;
    // The folder comes from the line that begins with "PATH=": the five characters are cut off, so
    // "PATH=D:/data" gives "D:/data".
    for (const QString& line : info)
        if (line.startsWith(QLatin1String("PATH=")))
            folder = line.mid(5);
    std::shared_ptr<TEngineDatabase> store;
    if (folder.isEmpty() || TEngineDatabase::Open(nullptr, akPath, folder, omReadOnly, EngineOpenTimeoutMs, store))
        return nullptr;
    return store;
}

// Adds the records' fixed part and the bytes of their blobs. The table is opened through the
// session for the number and size of its records, and the store is asked for the blobs.
bool TAppServer::TableSize(const QString& Database, const QString& Table, int64_t& Size, QString& Error)
{
    IidaTablePtr t = TableExists(Database, Table, Error) ? OpenTable(Database, Table) : nullptr;
    if (!t) {
        if (Error.isEmpty())
            Error = FIda->GetLastErrorText();
        return false;
    }
    // The bytes of the table's records as the engine lays them out, and
    // the blobs they hold besides: a raster table is mostly its tiles.
    const std::shared_ptr<TEngineDatabase> store = OpenStore(Database);
    qint64 blobs = 0;
    if (!store || store->TableBlobBytes(Table, blobs)) {
        Error = QStringLiteral("Velikost tabulky %1 nelze zjistit").arg(Table);
        return false;
    }
    // For 1000 records of 200 bytes and 5000000 bytes of blobs the size is 5200000. The product is
    // taken in 64 bits, so a large table does not overflow it.
    Size = int64_t(t->GetRecordCount()) * int64_t(t->GetRecordSize()) + blobs;
    return true;
}
