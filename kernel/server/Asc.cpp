#include "kernel/server/Asc.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/AscServerLibrary.h"
#include "kernel/server/AscWire.h"
#include "kernel/server/LockMgr.h"
#include "kernel/users/UsersTables.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

const QString cAscDllAddress = QStringLiteral("<dll>");

namespace {

constexpr uint32_t cRequestTimeout = 10000;

enum : uint32_t {
    rqDisconnect = 4098,
    rqLogout = 4100,
    rqAppSettings = 4102,
    rqLogin = 4103,
    rqConnect = 4104,
    rqMessage = 4112,
    rqPostMessage = 4113,
    rqServerTime = 4114,
    rqGetTableTime = 4115,
    rqClients = 4117,
    rqGetKeyValue = 4144,
    rqSetKeyValue = 4145,
    rqSyncInfo = 4213,
    rqSyncUserInfoUpdate = 4169,
};

// The in-process server library: process-wide, held by the connections that
// use it.
struct TLibraryState
{
    std::optional<TAscServerLibrary> Installed;
    std::optional<TAscServerLibrary> Loaded;
    int UseCount = 0;
};

TLibraryState& Library()
{
    static TLibraryState s;
    return s;
}

// Loads the library when no connection holds it and gives the host text of a
// new connection; false with Error, or EAbort when its start-up declines.
bool LibraryAcquire(QString& Host, TVersion& ServerVersion, QString& Error)
{
    TLibraryState& l = Library();
    if (!l.Loaded) {
        if (!l.Installed || !l.Installed->Init) {
            Error = QStringLiteral("Nenalezena knihovna VELANTRIX4.DLL");
            return false;
        }
        ServerVersion = l.Installed->Version;
        if (!(ServerVersion == AscClientVersion)) {
            Error = QStringLiteral("Knihovna VELANTRIX4.DLL (v. %1) není stejné verze s aplikací (v. %2)")
                        .arg(ServerVersion.ToString(), AscClientVersion.ToString());
            return false;
        }
        if (!l.Installed->Init()) {
            // A server that cannot open its data says why; a silent refusal
            // cancels the connect.
            Error = l.Installed->LastError ? l.Installed->LastError() : QString();
            if (Error.isEmpty())
                Abort();
            return false;
        }
        l.Loaded = l.Installed;
        l.UseCount = 0;
    }
    Host = l.Loaded->GetTransportHandler ? l.Loaded->GetTransportHandler() : QString();
    ++l.UseCount;
    return true;
}

void LibraryRelease()
{
    TLibraryState& l = Library();
    if (!l.Loaded || --l.UseCount > 0)
        return;
    const auto done = l.Loaded->Done;
    l.Loaded.reset();
    l.UseCount = 0;
    if (done)
        done();
}

// "MW-" and ten digits of the hash of the machine's identity.
QString WorkstationId()
{
    const QByteArray id = QSysInfo::machineUniqueId().toUpper();
    const QByteArray serial = id.size() >= 8 ? id.left(4) + '-' + id.mid(4, 4) : QByteArray();
    return QStringLiteral("MW-") + QStringLiteral("%1").arg(ElfHash(serial), 10, 10, QLatin1Char('0'));
}

// The first IPv4 address of this computer's host name, dotted; empty on failure.
QString ClientIpAddress()
{
    const QByteArray host = QSysInfo::machineHostName().toLocal8Bit();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    if (host.isEmpty() || getaddrinfo(host.constData(), nullptr, &hints, &res) != 0 || !res)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    QString ip;
    if (inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr, text, sizeof text))
        ip = QString::fromLatin1(text);
    freeaddrinfo(res);
    return ip;
}

QString ProgramVersion()
{
    return QCoreApplication::applicationVersion();
}

double ProgramBuildTime()
{
    const QFileInfo fi(QCoreApplication::applicationFilePath());
    return fi.exists() ? QDateTimeToDateTime(fi.lastModified()) : 0;
}

} // namespace

void SetAscServerLibrary(const TAscServerLibrary& Lib)
{
    if (Lib.Init)
        Library().Installed = Lib;
    else
        Library().Installed.reset();
}

int AscServerLibraryUseCount()
{
    return Library().Loaded ? Library().UseCount : 0;
}

TAsc::TAsc(const IidaManagerPtr& Ida) : FIda(Ida), FMsgTimer(std::make_unique<QTimer>())
{
    FMsgTimer->setInterval(5000);
    QObject::connect(FMsgTimer.get(), &QTimer::timeout, [this] { PollMessages(); });
    FReceiveMessage[mtUpdateClients] = [this](uint32_t, const QString&) { UpdateClients(); };
}

TAsc::~TAsc()
{
    FMsgTimer->stop();
    ReleaseLibrary();
}

void TAsc::ReleaseLibrary()
{
    if (FLibraryHeld) {
        FLibraryHeld = false;
        LibraryRelease();
    }
}

bool TAsc::IsProxy(const QString& DatabaseName)
{
    for (int t = 0; t < LayerTypeCount; ++t)
        if (SameText(GetDbProxy(TLayerType(t)), DatabaseName))
            return true;
    return false;
}

TReceiveMessageEvent TAsc::GetReceiveMessage(TAscMsgType MsgType)
{
    return size_t(MsgType) < FReceiveMessage.size() ? FReceiveMessage[MsgType] : TReceiveMessageEvent();
}

void TAsc::SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler)
{
    if (size_t(MsgType) < FReceiveMessage.size())
        FReceiveMessage[MsgType] = Handler;
}

TClientData TAsc::FindClient(uint32_t UserID)
{
    for (const TClientData& d : FClientDataTable)
        if (uint32_t(d.UserID) == UserID)
            return d;
    return TClientData();
}

QString TAsc::VersionInfo() const
{
    return QCoreApplication::applicationName() + QStringLiteral(": ") + ProgramVersion()
           + QStringLiteral(" / AppClient: ") + AscClientVersion.ToString() + QStringLiteral(" / NexusDb: 4.50");
}

QString TAsc::GetConnectionClientName()
{
    return QSysInfo::machineHostName().left(15);
}

QString TAsc::GetClientIPAddress()
{
    return ClientIpAddress();
}

QString TAsc::GetClientComputerName()
{
    return QSysInfo::machineHostName();
}

bool TAsc::SyncUserInfoUpdate(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID, QString& Error)
{
    Error.clear();
    if (!FIda || FAppSessionName.isEmpty() || !FIda->SessionExists(FAppSessionName)) {
        Error = QStringLiteral("Spojení se servrem nenavázáno");
        return false;
    }
    TAscWriter w;
    w.Byte(Action).Byte(Kind).UInt32(ID);
    QString err;
    auto reply = Request(rqSyncUserInfoUpdate, w.Data(), err);
    if (!reply) {
        Error = err;
        return false;
    }
    try {
        TAscReader r(*reply);
        const bool ok = r.Byte() != 0;
        Error = r.Wide();
        return ok;
    } catch (const Exception& e) {
        Error = e.Message();
        return false;
    }
}

QByteArray TAsc::ConnectRequest() const
{
    const TVersion program = TVersion::Make(ProgramVersion());
    TAscWriter w;
    w.Version(AscClientVersion).Byte(FAppPlatform).Version(program);
    w.Wide(FLicName).Wide(QString()).Wide(FAppName).Wide(WorkstationId()).Wide(FClientIp);
    w.Wide(QSysInfo::machineHostName().left(15)).Wide(VersionInfo()).Double(ProgramBuildTime());
    w.Wide(QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion()).Wide(QStringLiteral("PC"));
    return w.Data();
}

QByteArray TAsc::LoginRequest(const QString& OsUser, const QString& UserName, const QString& Password,
                              const QString& NewPassword, bool ChangePassword)
{
    TAscWriter w;
    w.Wide(OsUser).Wide(UserName).Wide(Password).Wide(NewPassword).Byte(ChangePassword ? 1 : 0);
    return w.Data();
}

std::optional<QByteArray> TAsc::Request(uint32_t MsgID, const QByteArray& Data, QString& Error)
{
    Error.clear();
    if (!FIda || FAppSessionName.isEmpty() || !FIda->SessionExists(FAppSessionName))
        return std::nullopt;
    IidaSessionPtr s = FIda->GetSession(FAppSessionName);
    if (!s) {
        Error = FIda->GetLastErrorText();
        return std::nullopt;
    }
    IStreamPtr reply;
    TIdaError e;
    if (!s->ProcessRequest(MsgID, cRequestTimeout, Data.constData(), uint32_t(Data.size()), reply, e)) {
        Error = IdaErrorToStr(e);
        return std::nullopt;
    }
    QByteArray bytes;
    if (reply) {
        reply->Seek(0, IStream::STREAM_SEEK_SET);
        char buf[4096];
        for (int64_t n; (n = reply->Read(buf, sizeof buf)) > 0;)
            bytes.append(buf, qsizetype(n));
    }
    return bytes;
}

bool TAsc::Connect(TAppPlatform AppPlatform, const QString& AppSessionName, const QString& LocSessionName,
                   const QString& Address, uint16_t Port, const QString& LicName, const QString& AppName,
                   const QString& ClientIp, QString& Error)
{
    Error.clear();
    FAppSessionName = AppSessionName;
    FLocSessionName = LocSessionName;
    FAddress = Address;
    FPort = Port;
    FLicName = LicName;
    FAppName = AppName;
    FAppPlatform = AppPlatform;
    FClientIp = ClientIp;
    if (FClientIp.isEmpty()) {
        FClientIp = ClientIpAddress();
    }

    TidaSessionConfig cfg;
    cfg.Name = FAppSessionName;
    cfg.DBType = stNexus4;
    cfg.AutoStart = true;
    if (ServerIsDLL()) {
        // The server inside the program needs no credentials: nothing outside
        // the process reaches its transport.
        cfg.ConnType = ctLocalCOM;
        if (!FLibraryHeld) {
            if (!LibraryAcquire(cfg.Host, FServerVersion, Error))
                return false;
            FLibraryHeld = true;
        }
    } else {
        cfg.ConnType = ctTCP;
        cfg.Host = FAddress;
        cfg.Port = FPort;
        cfg.Params = QStringLiteral("HashPassword");
    }
    if (!FIda->SessionAdd(cfg) || !FIda->SessionOpen(FAppSessionName)) {
        Error = QStringLiteral("Aplikační server nenalezen na adrese ") + cfg.Host + QLatin1Char(':')
                + QString::number(cfg.Port);
        return false;
    }
    if (FIda->GetDefaultSession().isEmpty())
        FIda->SetDefaultSession(FAppSessionName);
    if (!FLocSessionName.isEmpty()) {
        TidaSessionConfig loc;
        loc.Name = FLocSessionName;
        loc.DBType = stNexus4;
        loc.ConnType = ctLocalServer;
        loc.AutoStart = true;
        loc.Params = QStringLiteral("MaxRAM=50");
        if (!FIda->SessionExists(FLocSessionName) && !FIda->SessionAdd(loc)) {
            Error = QStringLiteral("Chyba při vytyváření lokální session Nexusu");
            return false;
        }
    }

    QString err;
    auto reply = Request(rqConnect, ConnectRequest(), err);
    if (!reply) {
        Error = QStringLiteral("MapConnect: ") + err;
        return false;
    }
    try {
        TAscReader r(*reply);
        FCID = r.UInt32();
        if (FCID == 0) {
            Error = r.Ansi();
            return false;
        }
        FServerVersion = r.Version();
        FServerVersionInfo = r.Wide();
        FServerId = r.UInt32();
        FServerIdText = r.Wide();
        FServerName = r.Wide();
    } catch (const Exception& e) {
        Error = QStringLiteral("MapConnect: ") + e.Message();
        FCID = 0;
        return false;
    }

    TAscWriter app;
    app.Wide(FLicName);
    auto settings = Request(rqAppSettings, app.Data(), err);
    if (!settings) {
        Error = QStringLiteral("AppSettings: ") + err;
        return false;
    }
    IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(QString::fromUtf8(*settings));
    auto rec = std::make_shared<TApplicationData>();
    if (doc && doc->DocumentElement())
        rec->LoadFromXml(doc->DocumentElement());
    FApp = rec;

    UpdateClients();
    DeleteTempTables(*FIda);
    FMsgTimer->setInterval(ServerIsDLL() ? 1000 : 5000);
    FMsgTimer->start();
    return true;
}

bool TAsc::Login(const QString& UserName, const QString& Password, const QString& NewPassword, uint32_t& UserId,
                 TMsgType& StateType, QString& StateMsg, bool& ChangePassword)
{
    if (!FIda || FAppSessionName.isEmpty() || !FIda->SessionExists(FAppSessionName))
        return false;
    QString osUser = qEnvironmentVariable("USER");
    QString err;
    auto reply = Request(rqLogin, LoginRequest(osUser, UserName, Password, NewPassword, ChangePassword), err);
    if (!reply) {
        StateType = mtErr;
        StateMsg = QStringLiteral("Chyba: ") + err;
        return false;
    }
    try {
        TAscReader r(*reply);
        UserId = r.UInt32();
        StateType = TMsgType(r.Byte());
        StateMsg = r.Wide();
        ChangePassword = r.Byte() != 0;
    } catch (const Exception& e) {
        UserId = 0;
        StateType = mtErr;
        StateMsg = QStringLiteral("Chyba: ") + e.Message();
        return false;
    }
    return UserId != 0;
}

void TAsc::Logout()
{
    QString err;
    if (!Request(rqLogout, {}, err) && !err.isEmpty())
        MessageError(QStringLiteral("UserLogout: ") + err);
}

void TAsc::Disconnect()
{
    FMsgTimer->stop();
    QString err;
    if (!Request(rqDisconnect, {}, err) && !err.isEmpty())
        MessageError(QStringLiteral("Disconnect: ") + err);
    // The session's locks go with it.
    if (FCID != 0 && ServerIsDLL())
        ProcessLockTable()->RemoveSession(int32_t(FCID));
    FCID = 0;
    FServerId = 0;
    FServerIdText.clear();
    FServerName.clear();
    FLicName.clear();
    if (FIda && !FAppSessionName.isEmpty())
        FIda->SessionClose(FAppSessionName);
    if (FIda && !FLocSessionName.isEmpty())
        FIda->SessionClose(FLocSessionName);
    if (ServerIsDLL())
        ReleaseLibrary();
}

void TAsc::PollMessages()
{
    if (!FIda || FAppSessionName.isEmpty() || !FIda->SessionExists(FAppSessionName))
        return;
    for (;;) {
        QString err;
        auto reply = Request(rqMessage, {}, err);
        TAscMsgType kind = mtNone;
        QString text;
        uint32_t sender = 0;
        if (reply) {
            try {
                TAscReader r(*reply);
                kind = TAscMsgType(r.Byte());
                text = r.Ansi();
                sender = r.UInt32();
            } catch (const Exception& e) {
                reply.reset();
                err = e.Message();
            }
        }
        if (!reply) {
            FMsgTimer->stop();
            if (FConnectionLost)
                FConnectionLost(err);
            return;
        }
        if (size_t(kind) < FReceiveMessage.size()) {
            // A copy: the handler may replace itself.
            const TReceiveMessageEvent handler = FReceiveMessage[kind];
            if (handler)
                handler(sender, text);
        }
        if (kind == mtNone)
            return;
    }
}

void TAsc::UpdateClients()
{
    FClientDataTable.clear();
    QString err;
    auto reply = Request(rqClients, {}, err);
    if (!reply) {
        if (!err.isEmpty())
            MessageError(QStringLiteral("UpdateClients: ") + err);
        return;
    }
    try {
        TMemoryIStream s(*reply);
        TAscReader count(reply->left(4));
        const uint32_t n = count.UInt32();
        s.Seek(4, IStream::STREAM_SEEK_SET);
        TClientDataTable table;
        for (uint32_t i = 0; i < n; ++i) {
            TClientData d;
            ReadClientData(s, d);
            table << d;
        }
        FClientDataTable = table;
    } catch (const Exception& e) {
        MessageError(QStringLiteral("UpdateClients: ") + e.Message());
    }
}

void TAsc::PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData)
{
    TAscWriter w;
    w.UInt32(uint32_t(Client)).Byte(MsgType).Ansi(MsgData);
    QString err;
    if (!Request(rqPostMessage, w.Data(), err) && !err.isEmpty())
        MessageError(QStringLiteral("PostMessage: ") + err);
}

namespace {

// A time of the server: "yyyy-mm-ddThh:nn:ss" local time, to the
// millisecond when ".zzz" follows (as the server sends its clock and the
// change times of tables, so that two writes within a second compare in
// their order).
TDateTime ServerTimeText(const QString& Text)
{
    TDateTime time = IsoToDateTime(Text);
    bool ok = false;
    const int ms = Text.size() == 23 && Text.at(19) == QLatin1Char('.') ? Text.mid(20).toInt(&ok) : 0;
    if (ok && time > 0)
        time += double(ms) / MSecsPerDay;
    return time;
}

} // namespace

TDateTime TAsc::ServerTime()
{
    QString err;
    auto reply = Request(rqServerTime, {}, err);
    if (!reply) {
        if (!err.isEmpty())
            MessageError(QStringLiteral("TAsc.ServerTime: ") + err);
        return 0;
    }
    try {
        TAscReader r(*reply);
        return ServerTimeText(r.Ansi());
    } catch (const Exception& e) {
        MessageError(QStringLiteral("TAsc.ServerTime: ") + e.Message());
        return 0;
    }
}

TDateTime TAsc::GetTableTime(const QString& DatabaseName, const QString& TableName)
{
    TAscWriter w;
    w.Ansi(DatabaseName).Ansi(TableName);
    QString err;
    auto reply = Request(rqGetTableTime, w.Data(), err);
    if (!reply) {
        if (!err.isEmpty())
            MessageError(QStringLiteral("GetTableTime: ") + err);
        return 0;
    }
    try {
        TAscReader r(*reply);
        return ServerTimeText(r.Ansi());
    } catch (const Exception& e) {
        MessageError(QStringLiteral("GetTableTime: ") + e.Message());
        return 0;
    }
}

QString TAsc::GetKeyValue(const QString& Key)
{
    TAscWriter w;
    w.Ansi(Key);
    QString err;
    auto reply = Request(rqGetKeyValue, w.Data(), err);
    if (!reply) {
        if (!err.isEmpty())
            MessageError(QStringLiteral("GetKeyValue: ") + err);
        return {};
    }
    try {
        TAscReader r(*reply);
        return r.Ansi();
    } catch (const Exception& e) {
        MessageError(QStringLiteral("GetKeyValue: ") + e.Message());
        return {};
    }
}

void TAsc::SetKeyValue(const QString& Key, const QString& Value)
{
    TAscWriter w;
    w.Ansi(Key).Ansi(Value);
    QString err;
    if (!Request(rqSetKeyValue, w.Data(), err) && !err.isEmpty())
        MessageError(QStringLiteral("SetKeyValue: ") + err);
}

TSyncInfoState TAsc::SyncInfo(const QString& DatabaseName, QString& StateMsg)
{
    const double now = Now();
    const QString key = DatabaseName.toUpper();
    auto it = FSyncInfo.find(key);
    if (it != FSyncInfo.end() && now - it->Time < 1.0 / 86400) {
        StateMsg = it->Msg;
        return it->State;
    }
    TSyncCache entry;
    entry.Time = now;
    if (!FIda || FAppSessionName.isEmpty() || !FIda->SessionExists(FAppSessionName)) {
        StateMsg = QStringLiteral("Spojení se serverem nenavázáno");
        return sisError;
    }
    TAscWriter w;
    w.Ansi(DatabaseName);
    QString err;
    auto reply = Request(rqSyncInfo, w.Data(), err);
    if (!reply) {
        entry.State = sisError;
        entry.Msg = QStringLiteral("Chyba dotazu SyncInfoUpdate");
    } else {
        try {
            TAscReader r(*reply);
            entry.State = r.Byte() != 0 ? sisProjectOk : sisProjectNotFound;
            entry.Msg = r.Ansi();
        } catch (const Exception&) {
            entry.State = sisError;
            entry.Msg = QStringLiteral("Chyba dotazu SyncInfoUpdate");
        }
    }
    FSyncInfo.insert(key, entry);
    StateMsg = entry.Msg;
    return entry.State;
}

bool TAsc::SyncTableExists(const QString& DatabaseName, const QString&, bool& Exists, QString& Error)
{
    Error.clear();
    QString msg;
    const TSyncInfoState state = SyncInfo(DatabaseName, msg);
    Exists = state == sisProjectOk;
    if (state == sisError)
        Error = QStringLiteral("Synchronizace: ") + msg;
    return state != sisError;
}

bool TAsc::SyncUniqueNumber(const QString&, const QString&, int32_t, int32_t, int32_t& Number, TMsgType& MsgType,
                            QString& Msg)
{
    Number = 0;
    MsgType = mtErr;
    Msg = QStringLiteral("Synchronizace: server nečísluje klíče");
    return false;
}

bool TAsc::SyncTableAccess(const QString& DatabaseName, const QString&, bool, QString& Error)
{
    Error.clear();
    QString msg;
    switch (SyncInfo(DatabaseName, msg)) {
    case sisProjectNotFound:
        return true;
    case sisError:
        Error = QStringLiteral("Synchronizace: ") + msg;
        return false;
    case sisProjectOk:
        // No project is ever answered by the server inside the program; the
        // rules of a running project come with the synchronisation server.
        Error = QStringLiteral("Synchronizace: ") + msg;
        return false;
    }
    return false;
}

void InstallAscApiKeyProvider()
{
    SetApiKeyServerProvider([]() -> IApiKeyServerPtr {
        return Map ? std::dynamic_pointer_cast<IApiKeyServer>(Map->GetAsc()) : nullptr;
    });
}
