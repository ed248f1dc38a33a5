#include "platform/appserver/AppServer.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Xml.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/AppRecord.h"
#include "kernel/server/Asc.h"
#include "kernel/server/AscWire.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/RightsFile.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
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

// A time as the server sends it: local "yyyy-mm-ddThh:nn:ss.zzz", to the
// millisecond, so that two writes within a second compare in their order.
QString IsoMs(TDateTime Time)
{
    return DateTimeToQDateTime(Time).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

const QString cKeyValuesTable = QStringLiteral("KeyValues");
// Keys of the server's own values; clients cannot write them.
const QString cInstallationKey = QStringLiteral("$installation");
const QString cEnrollKey = QStringLiteral("$enrolled");
const QString cDefaultAppTableKey = QStringLiteral("$default-app-table");
const QString cWorkingRectKey = QStringLiteral("$working-rect");
// What the synchronisation requests answer: this server keeps no project.
const QString cNoSyncProject = QStringLiteral("Server nemá synchronizační projekt");

std::mutex UserInfoSyncLock;
TUserInfoSyncHandler UserInfoSync;

const TidaFields& KeyValueFields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Name", "", idaAnsiString, 255, fmData, "Klíč"),
        TidaField::Make("Value", "", idaAnsiText, 0, fmData, "Hodnota"),
    });
    return f;
}

const TidaIndices& KeyValueIndices()
{
    static const TidaIndices i = MakeIdaIndices({TidaIndex::Make("Name", "Name", "Klíč", true, true, false, false)});
    return i;
}


// One client's end of the server: gone with its session.
class TConnection : public IidaRequestConnection
{
public:
    TConnection(const TAppServerPtr& Server, int Id) : FServer(Server), FId(Id) {}
    ~TConnection() override
    {
        if (TAppServerPtr s = FServer.lock())
            s->Drop(FId);
    }
    bool ProcessRequest(uint32_t MsgID, uint32_t Timeout, const QByteArray& Request, QByteArray& Reply,
                        TIdaError& Error) override
    {
        (void)Timeout;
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

std::atomic<int> SessionCounter{0};

} // namespace

TUserInfoSyncHandler SetAppServerUserInfoSync(TUserInfoSyncHandler Handler)
{
    std::lock_guard guard(UserInfoSyncLock);
    return std::exchange(UserInfoSync, std::move(Handler));
}

std::shared_ptr<TAppServer> TAppServer::Start(const QString& DataPath, const TAdminPasswordNotifier& Notifier,
                                              QString& Error, bool OwnNames)
{
    TidaNexusSession::RegisterDriver();
    std::shared_ptr<TAppServer> s(new TAppServer());
    s->FDataPath = DataPath;
    s->FIda = std::make_shared<TidaManager>();
    s->FSession = QStringLiteral("appserver%1").arg(++SessionCounter);
    TidaSessionConfig cfg;
    cfg.Name = s->FSession;
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    s->FOwnNames = OwnNames;
    if (OwnNames)
        cfg.Params = QStringLiteral("OwnAliases=1");
    if (!s->FIda->SessionAdd(cfg)) {
        Error = s->FIda->GetLastErrorText();
        return nullptr;
    }
    if (!AppServerProvision(*s->FIda, s->FSession, DataPath, Notifier, Error))
        return nullptr;
    s->FInstallationId = s->KeyValue(cInstallationKey);
    if (s->FInstallationId.isEmpty()) {
        s->FInstallationId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString cause;
        if (!s->SetKeyValue(cInstallationKey, s->FInstallationId, &cause)) {
            Error = QStringLiteral("Úložiště hodnot serveru nelze zapsat: ") + cause;
            return nullptr;
        }
    }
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
    s->FEnrollDate = StrToFloatDefDot(enrolled, 0);
    // A folder without the name gets the program's own graphic file.
    s->FDefaultAppTable = s->KeyValue(cDefaultAppTableKey);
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

IidaRequestConnectionPtr TAppServer::OpenConnection(TIdaError& Error)
{
    QMutexLocker lock(&FLock);
    Error = TIdaError();
    const int id = FNextConn++;
    FClients[id] = TClient();
    return std::make_shared<TConnection>(shared_from_this(), id);
}

void TAppServer::Drop(int Conn)
{
    QMutexLocker lock(&FLock);
    const auto it = FClients.find(Conn);
    if (it == FClients.end())
        return;
    const bool wasConnected = it->second.Connected;
    FClients.erase(it);
    if (wasConnected)
        NotifyClientsChanged(Conn);
}

void TAppServer::NotifyClientsChanged(int Conn)
{
    for (auto& c : FClients)
        if (c.first != Conn && c.second.Connected)
            c.second.Queue << TMessage{mtUpdateClients, QString(), 0};
}

QString TAppServer::AppDbProxy(TLayerType Layer) const
{
    if (Layer == ltNone || Layer == ltSgf || Layer == ltWms || Layer == ltSap)
        return {};
    return Layer == ltGrf ? cAppServerGrfDb : cAppServerAppDb;
}

QList<TAppServer::TAppEntry> TAppServer::AppEntries() const
{
    TAppEntry own{cAppServerAppName, cAppServerAppName, cAppServerAppName,
                  {cAppServerCfgDb, cAppServerGrfDb, cAppServerAppDb}, {}};
    for (int t = 0; t < LayerTypeCount; ++t)
        if (const QString db = AppDbProxy(TLayerType(t)); !db.isEmpty())
            own.Proxies.insert(t, db);
    QList<TAppEntry> list{own};
    // Read at each request: an administrator may change it while the server runs.
    const QString path = QDir(FDataPath).filePath(cAppServerAppsFile);
    if (FDataPath.isEmpty() || !QFileInfo(path).isFile())
        return list;
    QSettings ini(path, QSettings::IniFormat);
    for (const QString& group : ini.childGroups()) {
        ini.beginGroup(group);
        TAppEntry e;
        e.Entry = group;
        e.AppName = ini.value(QStringLiteral("AppName")).toString();
        e.Title = ini.value(QStringLiteral("Title"), e.AppName).toString();
        for (const QString& db : ini.value(QStringLiteral("Databases")).toString().split(QLatin1Char(',')))
            if (!db.trimmed().isEmpty())
                e.Databases << db.trimmed();
        for (const QString& key : ini.childKeys())
            if (key.startsWith(QStringLiteral("Proxy-"), Qt::CaseInsensitive)) {
                bool ok = false;
                const int t = key.mid(6).toInt(&ok);
                if (ok)
                    e.Proxies.insert(t, ini.value(key).toString());
            }
        ini.endGroup();
        bool known = false;
        for (const TAppEntry& x : list)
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
    if (!client.Connected && MsgID != 4104) {
        Error = TIdaError(idaConnLost, 0, QStringLiteral("Klient není připojen k serveru"));
        return false;
    }
    client.Data.LastReceive = Now();
    try {
        switch (MsgID) {
        case 4104:
            Reply = DoConnect(client, Request);
            if (client.Connected)
                NotifyClientsChanged(Conn);
            return true;
        case 4102:
            Reply = DoAppSettings();
            return true;
        case 4103:
            Reply = DoLogin(client, Request);
            return true;
        case 4100:
            client.Data.UserID = 0;
            client.Data.UserName.clear();
            client.Data.LoginTime = 0;
            return true;
        case 4098:
            client = TClient();
            NotifyClientsChanged(Conn);
            return true;
        case 4117:
            Reply = DoClients();
            return true;
        case 4112:
            Reply = DoPoll(client);
            return true;
        case 4113:
            return DoPostMessage(client, Request, Error);
        case 4114:
            Reply = TAscWriter().Ansi(IsoMs(Now())).Data();
            return true;
        case 4115: {
            TAscReader r(Request);
            const QString database = r.Ansi();
            const QString table = r.Ansi();
            TDateTime time = 0;
            QString why;
            if (!TableTime(database, table, time, why)) {
                Error = TIdaError(idaError, 0, why);
                return false;
            }
            Reply = TAscWriter().Ansi(IsoMs(time)).Data();
            return true;
        }
        case 4144: {
            TAscReader r(Request);
            const QString key = r.Ansi();
            Reply = TAscWriter().Ansi(key.startsWith(QLatin1Char('$')) ? QString() : KeyValue(key)).Data();
            return true;
        }
        case 4145: {
            TAscReader r(Request);
            const QString key = r.Ansi();
            const QString value = r.Ansi();
            if (key.isEmpty() || key.startsWith(QLatin1Char('$')) || !SetKeyValue(key, value)) {
                Error = TIdaError(idaError, 0, QStringLiteral("Hodnotu klíče nelze uložit"));
                return false;
            }
            return true;
        }
        case 4116: {
            TAscReader r(Request);
            const QString database = r.Ansi();
            const QString table = r.Ansi();
            int64_t size = 0;
            QString why;
            if (!TableSize(database, table, size, why)) {
                Error = TIdaError(idaError, 0, why);
                return false;
            }
            Reply = TAscWriter().Int64(size).Data();
            return true;
        }
        case 4128: // PluginInfo: no plugins here
        case 4130: // PluginList
        case 4131: // PluginStatistics
            Reply = TAscWriter().Ansi(QString()).Data();
            return true;
        case 4129: // PluginExists
            Reply = TAscWriter().Byte(0).Data();
            return true;
        case 4132:
            Reply = TAscWriter().Byte(mrFailedNotExists).Ansi(QStringLiteral("<PluginMessage/>")).Data();
            return true;
        case 4133:
            Reply = TAscWriter().Byte(mrFailedNotExists).Int64(0).Data();
            return true;
        case 4176:
            Reply = TAscWriter().Ansi(QStringLiteral("Aktualizace programu se na tomto serveru nenabízejí")).Data();
            return true;
        case 4195: {
            TAscReader r(Request);
            const QString app = r.Ansi();
            const uint8_t layer = r.Byte();
            Reply = TAscWriter()
                        .Ansi(app.compare(cAppServerAppName, Qt::CaseInsensitive) == 0 && layer < LayerTypeCount
                                  ? AppDbProxy(TLayerType(layer))
                                  : QString())
                        .Data();
            return true;
        }
        case 4192:
        case 4193:
        case 4194:
        case 4197:
        case 4198: {
            TAscReader r(Request);
            const QString key = r.Ansi();
            const QList<TAppEntry> entries = AppEntries();
            QString answer;
            if (MsgID == 4192) {
                QStringList names;
                for (const TAppEntry& e : entries)
                    if (key.isEmpty() || AnsiSameText(e.AppName, key))
                        names << e.Entry;
                answer = names.join(QLatin1Char(','));
            } else if (MsgID == 4198) {
                for (const TAppEntry& e : entries)
                    for (const QString& db : e.Databases)
                        if (answer.isEmpty() && AnsiSameText(db, key))
                            answer = e.Entry;
            } else {
                const uint8_t layer = MsgID == 4194 ? r.Byte() : 0;
                for (const TAppEntry& e : entries)
                    if (AnsiSameText(e.Entry, key)) {
                        answer = MsgID == 4193 ? e.AppName : MsgID == 4197 ? e.Title : e.Proxies.value(layer);
                        break;
                    }
            }
            Reply = TAscWriter().Ansi(answer).Data();
            return true;
        }
        case 4196:
            Reply = TAscWriter().Ansi(cAppServerAppName).Data();
            return true;
        case 4164: // SyncDownloadTableHead
        case 4165: // SyncDownloadTableRecs
            Reply = TAscWriter().Byte(0).Int64(0).Byte(mtErr).Ansi(cNoSyncProject).Data();
            return true;
        case 4166: // SyncSendMsg
            Reply = TAscWriter().Byte(0).Ansi(cNoSyncProject).Data();
            return true;
        case 4168: // SyncDbHistory
            Reply = TAscWriter().Byte(0).UInt32(0).Byte(mtErr).Ansi(cNoSyncProject).Data();
            return true;
        case 4208: // SyncDownloadDocPart
            Reply = TAscWriter().Byte(0).Byte(mtErr).Ansi(cNoSyncProject).Data();
            return true;
        case 4209: // SyncArchiveUpdate: nothing to pass on, so nothing to refuse
            Reply = TAscWriter().Byte(1).Ansi(QString()).Data();
            return true;
        case 4211: // SyncUniqueNumber
            Reply = TAscWriter().Byte(0).UInt32(0).Byte(mtErr).Ansi(cNoSyncProject).Data();
            return true;
        case 4169: {
            TAscReader r(Request);
            r.Wide(); // the caption, for the server's log
            r.UInt32();
            const auto action = TSyncTableAction(r.Byte());
            const auto kind = TUserInfoKind(r.Byte());
            const uint32_t id = r.UInt32();
            TUserInfoSyncHandler handler;
            {
                std::lock_guard guard(UserInfoSyncLock);
                handler = UserInfoSync;
            }
            QString msg;
            const bool ok = !handler || handler(action, kind, id, msg);
            Reply = TAscWriter().Byte(ok ? 1 : 0).Ansi(msg).Data();
            return true;
        }
        case 4213: {
            // No database of this server takes part in a synchronisation.
            TAscReader r(Request);
            r.Ansi();
            TAscWriter w;
            w.Byte(0).Ansi(cNoSyncProject).Byte(psStop).UInt32(0).UInt32(0);
            for (int i = 0; i < 7; ++i)
                w.UInt32(0);
            w.Int64(0).Int64(0).Double(0).Double(0).Double(0);
            Reply = w.Data();
            return true;
        }
        default:
            Error = TIdaError(idaNotSupported);
            return false;
        }
    } catch (const EInOutError&) {
        Reply.clear();
        Error = TIdaError(idaError, 0, QStringLiteral("Neúplný požadavek %1").arg(MsgID));
        return false;
    } catch (const Exception& e) {
        // A failure of the server's own tables answers this request; the
        // server goes on.
        Reply.clear();
        Error = TIdaError(idaError, 0, e.Message());
        return false;
    }
}

QByteArray TAppServer::DoConnect(TClient& Client, const QByteArray& Request)
{
    TAscReader r(Request);
    TClientData d;
    d.ClientVersion = r.Version();
    d.AppPlatform = TAppPlatform(r.Byte());
    d.AppVersion = r.Version();
    d.LicName = r.Wide();
    r.Wide();
    d.AppName = r.Wide();
    d.DeviceId = r.Wide();
    d.BindingIp = r.Wide();
    d.DeviceName = r.Wide();
    d.VersionInfo = r.Wide();
    d.BuildTime = r.Double();
    r.Wide(); // the operating system
    r.Wide(); // the device kind
    TAscWriter w;
    if (!(d.ClientVersion == AscClientVersion)) {
        w.UInt32(0).Ansi(QStringLiteral("Klient (v. %1) není stejné verze se serverem (v. %2)")
                             .arg(d.ClientVersion.ToString(), AscClientVersion.ToString()));
        return w.Data();
    }
    d.CID = int32_t(FNextCID++);
    d.ConnectTime = Now();
    d.LastReceive = d.ConnectTime;
    Client.Data = d;
    Client.Connected = true;
    Client.Queue.clear();
    w.UInt32(uint32_t(d.CID)).Version(AscClientVersion).Wide(QStringLiteral("Karbolinex server"));
    w.UInt32(FServerId).Wide(FInstallationId).Wide(cAppServerAppName);
    return w.Data();
}

QByteArray TAppServer::DoAppSettings() const
{
    TApplicationData app;
    app.SetAppTitle(cAppServerAppName);
    app.SetWndTitle(cAppServerAppName);
    app.SetDefaultAppTableName(FDefaultAppTable);
    TAppOwnerData owner;
    owner.Id = cAppServerOwner;
    owner.Name = cAppServerAppName;
    owner.WorkingRect = FWorkingRect;
    app.SetOwner(owner);
    app.SetCfgDbName(cAppServerCfgDb);
    for (int t = ltNone + 1; t < LayerTypeCount; ++t)
        app.SetDbProxy(TLayerType(t), AppDbProxy(TLayerType(t)));
    for (int k = 0; k < AppVersionKindCount; ++k) {
        app.SetAppVersion(TAppVersionKind(k), AscClientVersion);
        app.SetAppVersionTest(TAppVersionKind(k), false);
        app.SetAppVersionAutoUpdate(TAppVersionKind(k), false);
    }
    // Variables that cannot be read are missing from the record, and every
    // test of one fails; the log says why.
    QStringList vars;
    if (QString why; !AppServerReadAppVars(*FIda, FSession, vars, why))
        WriteLogLine(mtErr, QStringLiteral("Proměnné aplikace nelze načíst: ") + why);
    app.SetAppVarLines(vars);
    // The shared user information lives beside the users and groups.
    app.SetAppModuleProxy(amCommonUserInfo, cAppServerCfgDb);
    app.SetEnrollDate(FEnrollDate);
    IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("application"));
    app.SaveToXml(FInstallationId, doc->DocumentElement());
    QString text;
    doc->SaveToXml(text);
    return text.toUtf8();
}

QByteArray TAppServer::DoLogin(TClient& Client, const QByteArray& Request)
{
    TAscReader r(Request);
    r.Wide(); // the operating-system user, for the log of logins
    const QString name = r.Wide();
    QString password = r.Wide();
    QString newPassword = r.Wide();
    r.Byte();
    // The same answer for an unknown name and a wrong password.
    const auto refuse = [] {
        return TAscWriter().UInt32(0).Byte(mtErr).Wide(IdaErrorToStr(TIdaError(idaConnInvalidUserPass))).Byte(0).Data();
    };
    IidaTablePtr users = OpenTable(cAppServerCfgDb, cUsersTable);
    if (!users)
        return TAscWriter().UInt32(0).Byte(mtErr).Wide(FIda->GetLastErrorText()).Byte(0).Data();
    users->SetActiveIndex(QStringLiteral("LoginName"));
    TTableRecord rec(users);
    const bool found = !name.isEmpty() && users->RecordFindF({name}, rec.Data(), true);
    const bool demanded = found && rec.Get(QStringLiteral("ChangePassword")).toBool();
    if (!found || (password.isEmpty() && !demanded)) {
        // An unknown name costs the same time as a wrong password, so that
        // the answer's delay does not tell which names exist. An empty
        // password is no try and is not counted.
        static const QString dummy = PasswordHashDummy();
        if (!found && !password.isEmpty())
            PasswordHashCheck(password, dummy);
        return refuse();
    }
    const bool matches = PasswordHashCheck(password, rec.Get(QStringLiteral("HPassword")).toString());
    if (password.isEmpty() && !matches) {
        // An empty password opens only an account whose password the
        // administration deleted; any other stays refused, uncounted.
        return refuse();
    }
    if (!matches) {
        const uint32_t wrong = rec.Get(QStringLiteral("WrongLoginCount")).toUInt();
        rec.Set(QStringLiteral("WrongLoginCount"), qMin<uint32_t>(wrong + 1, 255));
        users->RecordModify(rec.Data(), true);
        return refuse();
    }
    // A deleted password logs in only together with a new one.
    if (demanded && newPassword.isEmpty())
        return TAscWriter()
            .UInt32(0)
            .Byte(mtWrn)
            .Wide(QStringLiteral("Při přihlášení bude uživatel vyzván ke změně hesla"))
            .Byte(1)
            .Data();
    if (!newPassword.isEmpty()) {
        const QString broken =
            NewPasswordRuleBroken(newPassword, rec.Get(QStringLiteral("ForcedPasswordLength")).toInt(),
                                  rec.Get(QStringLiteral("HPassword")).toString());
        if (!broken.isEmpty())
            return TAscWriter().UInt32(0).Byte(mtWrn).Wide(broken).Byte(1).Data();
    }
    const double now = Now();
    if (!newPassword.isEmpty()) {
        rec.Set(QStringLiteral("HPassword"), PasswordHashMake(newPassword));
        rec.Set(QStringLiteral("ChangePassword"), false);
        rec.Set(QStringLiteral("LockTime"), now);
    }
    rec.Set(QStringLiteral("WrongLoginCount"), 0);
    rec.Set(QStringLiteral("LastLoginTime"), now);
    if (!users->RecordModify(rec.Data(), true))
        return TAscWriter().UInt32(0).Byte(mtErr).Wide(users->GetLastErrorText()).Byte(0).Data();
    password.fill(QLatin1Char('\0'));
    newPassword.fill(QLatin1Char('\0'));
    const uint32_t id = rec.Get(QStringLiteral("UserID")).toUInt();
    Client.Data.UserID = int32_t(id);
    Client.Data.UserName = rec.Get(QStringLiteral("LoginName")).toString();
    Client.Data.LoginTime = now;
    return TAscWriter().UInt32(id).Byte(mtInf).Wide(QString()).Byte(0).Data();
}

QByteArray TAppServer::DoClients() const
{
    TAscWriter w;
    QList<const TClientData*> list;
    for (const auto& c : FClients)
        if (c.second.Connected)
            list << &c.second.Data;
    w.UInt32(uint32_t(list.size()));
    for (const TClientData* d : list)
        w.Client(*d);
    return w.Data();
}

QByteArray TAppServer::DoPoll(TClient& Client)
{
    TMessage m;
    if (!Client.Queue.isEmpty())
        m = Client.Queue.takeFirst();
    return TAscWriter().Byte(m.Kind).Ansi(m.Text).UInt32(m.Sender).Data();
}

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
            continue;
        }
        TSystemGroup system = sgGuests;
        if (FindSystemGroup(cAppServerOwner, cAppServerAppName, g, system) && system >= sgAdministrators)
            return true;
    }
    return false;
}

bool TAppServer::DoPostMessage(const TClient& Client, const QByteArray& Request, TIdaError& Error)
{
    TAscReader r(Request);
    const uint32_t recipient = r.UInt32();
    const uint8_t kind = r.Byte();
    const QString text = r.Ansi();
    if (kind == mtNone || kind >= AscMsgTypeCount)
        return true;
    // A message that opens a dialog at another session, or ends it, comes
    // only from a user who holds the right to do so.
    if (kind == mtDialog || kind == mtHalt) {
        const QString right = kind == mtDialog ? QStringLiteral("SystemMnu\\ConnectedClients\\SendMessage")
                                               : QStringLiteral("SystemMnu\\ConnectedClients\\HaltRelation");
        QString why;
        if (!UserHoldsRight(uint32_t(Client.Data.UserID), right, why)) {
            Error = TIdaError(idaError, 0,
                              why.isEmpty() ? (kind == mtDialog ? QStringLiteral("Nemáte právo posílat zprávy")
                                                                : QStringLiteral("Nemáte právo ukončovat relace"))
                                            : why);
            return false;
        }
    }
    const TMessage m{TAscMsgType(kind), text, uint32_t(Client.Data.UserID)};
    for (auto& c : FClients)
        if (c.second.Connected && (recipient == 0 || uint32_t(c.second.Data.CID) == recipient))
            c.second.Queue << m;
    return true;
}

QString TAppServer::KeyValue(const QString& Key)
{
    IidaTablePtr t = FIda->TableOpen(FSession, cAppServerAppDb, cKeyValuesTable, QString(), KeyValueFields(),
                                     KeyValueIndices(), TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    if (!t)
        return {};
    TTableRecord rec(t);
    return t->RecordFindF({Key}, rec.Data(), true) ? rec.Get(QStringLiteral("Value")).toString() : QString();
}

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
    const IidaSessionPtr session = FIda->GetSession(FSession);
    QStringList info;
    session->DatabaseInfo(Database, info);
    QString folder;
    for (const QString& line : info)
        if (line.startsWith(QLatin1String("PATH=")))
            folder = line.mid(5);
    std::shared_ptr<TEngineDatabase> store;
    qint64 msecs = 0;
    if (folder.isEmpty() || TEngineDatabase::Open(nullptr, akPath, folder, omReadOnly, EngineOpenTimeoutMs, store) ||
        store->TableChangeTime(Table, msecs)) {
        Error = QStringLiteral("Čas změny tabulky %1 nelze zjistit").arg(Table);
        return false;
    }
    Time = QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
    return true;
}

bool TAppServer::TableSize(const QString& Database, const QString& Table, int64_t& Size, QString& Error)
{
    IidaTablePtr t = TableExists(Database, Table, Error) ? OpenTable(Database, Table) : nullptr;
    if (!t) {
        if (Error.isEmpty())
            Error = FIda->GetLastErrorText();
        return false;
    }
    // The bytes of the table's records as the engine lays them out.
    Size = int64_t(t->GetRecordCount()) * int64_t(t->GetRecordSize());
    return true;
}
