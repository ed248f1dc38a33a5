/*
 * Runs the client's side of a connection to the application server, either a remote one or a
 * library inside the process. Connect opens the session, introduces the client, loads the
 * application's record and starts a timer; from then on the timer fetches the server's messages
 * and hands them to the handlers set per kind, until Disconnect undoes it. Calls to the server
 * pass through Request, which returns raw bytes; Quiet decodes them, Shown also reports failures
 * to the user, and SyncResultAndText and SyncWithKind add the reply forms of synchronization.
 * Getters about the application read the stored record and ask nothing of the server.
 */
#include "kernel/server/Asc.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/SyncStreams.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/AscIdentity.h"
#include "kernel/server/AscServerLibrary.h"
#include "kernel/server/AscWire.h"
#include "kernel/server/LockMgr.h"
#include "kernel/users/UsersTables.h"

#include <QCoreApplication>

const QString cAscDllAddress = QStringLiteral("<dll>");

namespace {

// Passed with each request, so quick questions and large downloads share the same limit.
constexpr uint32_t cRequestTimeout = 10000;

// These numbers travel to the server as the message ID, and each one fixes the order in which its
// request is written and its reply read. Changing a value or a field order on one side alone makes
// the other side misread the bytes.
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
    rqGetTableSize = 4116,
    rqClients = 4117,
    rqPluginInfo = 4128,
    rqPluginExists = 4129,
    rqPluginList = 4130,
    rqPluginStatistics = 4131,
    rqPluginMessageXml = 4132,
    rqPluginMessageStream = 4133,
    rqGetKeyValue = 4144,
    rqSetKeyValue = 4145,
    rqSyncDownloadTableHead = 4164,
    rqSyncDownloadTableRecs = 4165,
    rqSyncSendMsg = 4166,
    rqSyncDbHistory = 4168,
    rqSyncUserInfoUpdate = 4169,
    rqUpdateVersion = 4176,
    rqAppEntryList = 4192,
    rqAppEntryAppName = 4193,
    rqAppEntryDbProxy = 4194,
    rqAppDbProxy = 4195,
    rqAppList = 4196,
    rqAppEntryAppTitle = 4197,
    rqFindAppEntryByDatabase = 4198,
    rqSyncDownloadDocPart = 4208,
    rqSyncArchiveUpdate = 4209,
    rqSyncUniqueNumber = 4211,
    rqSyncInfo = 4213,
};

// The two spellings of the missing connection are both kept: callers compare
// the texts they get.
const QString cNoSessionSyncInfo = QStringLiteral("Spojení se serverem nenavázáno");
const QString cNoSession = QStringLiteral("Spojení se servrem nenavázáno");

// The smallest client record of the client table: the numbers and the five
// counts of its texts.
constexpr int64_t cClientRecordMinSize = 4 + 2 + 4 + 4 + 1 + 4 + 4 + 4 + 8 * 4 + 4 + 4;

// The in-process server library: process-wide, held by the connections that
// use it.
struct TLibraryState
{
    // What SetAscServerLibrary registered last; being installed does not mean that it has been
    // started.
    std::optional<TAscServerLibrary> Installed;
    // A copy of Installed taken once its Init succeeded, and present just while LibraryAcquire's
    // users remain. Registering another library meanwhile does not change which Done will be
    // called.
    std::optional<TAscServerLibrary> Loaded;
    // Counts successful calls of LibraryAcquire; uses taken through LibraryAcquireAt are not
    // included.
    int UseCount = 0;
};

// The state is built at the first call, so registration from another file's static initializer
// finds it ready, whatever the order of initialization.
TLibraryState& Library()
{
    static TLibraryState s;
    return s;
}

// Loads the library when no connection holds it and gives the host text of a
// new connection; false with Error.
bool LibraryAcquire(QString& Host, TVersion& ServerVersion, QString& Error)
{
    TLibraryState& l = Library();
    // The version check and Init run for the first user alone. With the library already loaded,
    // ServerVersion keeps the caller's value, and Connect later fills it from the server's reply.
    if (!l.Loaded) {
        if (!l.Installed || !l.Installed->Init) {
            Error = QStringLiteral("Nenalezena knihovna VELANTRIX4.DLL");
            return false;
        }
        ServerVersion = l.Installed->Version;
        // The versions must be equal, not merely compatible: client and library exchange bare
        // binary fields, and the check comes before Init so that a mismatched library is not
        // started at all.
        if (!(ServerVersion == AscClientVersion)) {
            Error = QStringLiteral("Knihovna VELANTRIX4.DLL (v. %1) není stejné verze s aplikací (v. %2)")
                        .arg(ServerVersion.ToString(), AscClientVersion.ToString());
            return false;
        }
        if (!l.Installed->Init()) {
            // Start-up reports Connect's text: a server that cannot start
            // says why, or at least that it could not, and never cancels
            // the start silently.
            Error = l.Installed->LastError ? l.Installed->LastError() : QString();
            if (Error.isEmpty())
                Error = QStringLiteral("Aplikační server nelze spustit");
            return false;
        }
        l.Loaded = l.Installed;
        l.UseCount = 0;
    }
    // A library without this function gives an empty host text; that is not a failure.
    Host = l.Loaded->GetTransportHandler ? l.Loaded->GetTransportHandler() : QString();
    // Two connections bring the count to 2. The first LibraryRelease lowers it to 1 and returns,
    // the second reaches 0 and shuts the library down.
    ++l.UseCount;
    return true;
}

// The same for a server over another data folder: the installed library's
// own, counted there.
bool LibraryAcquireAt(const QString& DataPath, QString& Host, TVersion& ServerVersion, QString& Error)
{
    TLibraryState& l = Library();
    // The running library is preferred to the registered one, but UseCount and Loaded stay as they
    // are, so a use taken here must be returned through LibraryReleaseAt and not through
    // LibraryRelease.
    const std::optional<TAscServerLibrary>& lib = l.Loaded ? l.Loaded : l.Installed;
    if (!lib || !lib->AcquireAt) {
        Error = QStringLiteral("Nenalezena knihovna VELANTRIX4.DLL");
        return false;
    }
    ServerVersion = lib->Version;
    if (!(ServerVersion == AscClientVersion)) {
        Error = QStringLiteral("Knihovna VELANTRIX4.DLL (v. %1) není stejné verze s aplikací (v. %2)")
                    .arg(ServerVersion.ToString(), AscClientVersion.ToString());
        return false;
    }
    return lib->AcquireAt(DataPath, Host, Error);
}

// Picks the library by the same rule as LibraryAcquireAt. DataPath has to be the path given at
// acquisition, because it is all that tells the library which use ends.
void LibraryReleaseAt(const QString& DataPath)
{
    TLibraryState& l = Library();
    const std::optional<TAscServerLibrary>& lib = l.Loaded ? l.Loaded : l.Installed;
    if (lib && lib->ReleaseAt)
        lib->ReleaseAt(DataPath);
}

void LibraryRelease()
{
    TLibraryState& l = Library();
    // The count is lowered only when something is loaded, so a surplus call cannot drive it below
    // zero.
    if (!l.Loaded || --l.UseCount > 0)
        return;
    // Done is copied out first because reset destroys the structure that holds it. The state is
    // cleared before the call, so code that Done runs already sees the library as unloaded.
    const auto done = l.Loaded->Done;
    l.Loaded.reset();
    l.UseCount = 0;
    if (done)
        done();
}

// A time of the server: "yyyy-mm-ddThh:nn:ss" local time, to the
// millisecond when ".zzz" follows (as the server sends its clock and the
// change times of tables, so that two writes within a second compare in
// their order).
TDateTime ServerTimeText(const QString& Text)
{
    TDateTime time = IsoToDateTime(Text);
    bool ok = false;
    // For "2024-05-06T07:08:09.250" the length is 23, position 19 holds the dot and the rest
    // converts to 250. A text of another shape skips the conversion and leaves ok false, so
    // nothing is added below.
    const int ms = Text.size() == 23 && Text.at(19) == QLatin1Char('.') ? Text.mid(20).toInt(&ok) : 0;
    // A TDateTime counts days, so 250 ms adds 250 / 86400000 of a day. A text that yielded no
    // date, with time at 0, is left alone; otherwise the milliseconds alone would make it look
    // like a valid time.
    if (ok && time > 0)
        time += double(ms) / MSecsPerDay;
    return time;
}

// QUuid writes lower-case digits, while the plugin requests send the identifier in upper case and
// in braces, 38 characters in total.
QString GuidText(const QUuid& Id)
{
    return Id.toString(QUuid::WithBraces).toUpper();
}

// Indexed by the numeric value of the action, so the order must follow the enumeration; the empty
// text takes the place of value 0. Together with the next table, action 2 and kind 0 give "Editace
// uživatele".
const QString cActionCaptions[] = {QString(), QStringLiteral("Přidání"), QStringLiteral("Editace"),
                                   QStringLiteral("Odebrání")};
const QString cKindCaptions[] = {QStringLiteral("uživatele"), QStringLiteral("skupiny"), QStringLiteral("serveru"),
                                 QStringLiteral("firmy"), QStringLiteral("operátora")};

// Copies the whole stream from its beginning, wherever the caller left the position, and leaves
// the position at the end. No stream gives an empty array, the same as a stream without content.
QByteArray StreamBytes(const IStreamPtr& Stream)
{
    QByteArray bytes;
    if (!Stream)
        return bytes;
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    char buf[4096];
    for (int64_t n; (n = Stream->Read(buf, sizeof buf)) > 0;)
        bytes.append(buf, qsizetype(n));
    return bytes;
}

IStreamPtr NewStream(const QByteArray& Bytes)
{
    auto s = std::make_shared<TMemoryIStream>(Bytes);
    s->Seek(0, IStream::STREAM_SEEK_SET);
    return s;
}

// A 64-bit count and that many bytes as a stream at its start; none for 0.
IStreamPtr DownloadedBytes(TAscReader& r)
{
    // A negative count is treated like 0: no bytes are taken from the reader, which then stands
    // right behind the count for the fields that follow.
    const int64_t count = r.Int64();
    return count > 0 ? NewStream(r.Bytes(count)) : nullptr;
}

} // namespace

// A library without Init cannot be started, so passing one removes the registration. Loaded is not
// touched, and connections already using a library keep it.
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

// The timer is created here but does not run until Connect starts it. The handler for
// mtUpdateClients is only a default, which SetReceiveMessage can replace.
TAsc::TAsc(const IidaManagerPtr& Ida)
    : FIda(Ida), FAppLock(QStringLiteral("TAsc.AppLock"), TApplicationData::cLockMaxInterval),
      FMsgTimer(std::make_unique<QTimer>())
{
    FMsgTimer->setInterval(5000);
    // Capturing this is sound because the timer belongs to the object: its destruction ends the
    // connection to the lambda.
    QObject::connect(FMsgTimer.get(), &QTimer::timeout, [this] { PollMessages(); });
    FReceiveMessage[mtUpdateClients] = [this](uint32_t, const QString&) { UpdateClients(); };
}

// Gives back the library but sends nothing to the server and closes no session; that is the work
// of Disconnect.
TAsc::~TAsc()
{
    FMsgTimer->stop();
    ReleaseLibrary();
}

void TAsc::ReleaseLibrary()
{
    // The flag makes the release happen once, even when Disconnect has already done it before the
    // destructor runs.
    if (FLibraryHeld) {
        FLibraryHeld = false;
        // The path remembered at acquisition decides how to release, not FDllDataPath, which may
        // have changed since. An empty path means the shared use counted in UseCount.
        if (FLibraryAt.isEmpty())
            LibraryRelease();
        else
            LibraryReleaseAt(FLibraryAt);
        FLibraryAt.clear();
    }
}

// The lock covers just the copying of the pointer. The caller's copy keeps the record alive while
// Connect puts a new one in its place, so a getter works on one complete record without holding
// the lock.
std::shared_ptr<TApplicationData> TAsc::AppRecord() const
{
    TSoftLockGuard guard(FAppLock, QStringLiteral("AppRecord"));
    return FApp;
}

QString TAsc::GetCfgDbName()
{
    const auto app = AppRecord();
    // There is no record before the first Connect that got this far, and this getter and those
    // below then answer with a default such as empty text or 0. Disconnect does not drop the
    // record, so they go on answering from the last one.
    return app ? app->CfgDbName() : QString();
}

uint32_t TAsc::GetAppOwner()
{
    const auto app = AppRecord();
    return app ? app->Owner().Id : 0;
}

QString TAsc::GetAppOwnerName()
{
    const auto app = AppRecord();
    return app ? app->Owner().Name : QString();
}

TMapRectF TAsc::GetWorkingRect()
{
    const auto app = AppRecord();
    return app ? app->Owner().WorkingRect : TMapRectF();
}

QString TAsc::LocalityName()
{
    const auto app = AppRecord();
    return app ? app->Owner().Locality : QString();
}

QString TAsc::AppTitle()
{
    const auto app = AppRecord();
    return app ? app->AppTitle() : QString();
}

QString TAsc::WndTitle()
{
    const auto app = AppRecord();
    return app ? app->WndTitle() : QString();
}

QString TAsc::DefaultAppTableName()
{
    const auto app = AppRecord();
    return app ? app->DefaultAppTableName() : QString();
}

QString TAsc::GetDbProxy(TLayerType Layer)
{
    const auto app = AppRecord();
    return app ? app->GetDbProxy(Layer) : QString();
}

QString TAsc::GetAppModuleProxy(TAppModule Module)
{
    const auto app = AppRecord();
    const QString db = app ? app->GetAppModuleProxy(Module) : QString();
    // A module without a database of its own uses the one of the ltGrf layer, which may itself be
    // empty.
    return db.isEmpty() ? GetDbProxy(ltGrf) : db;
}

QString TAsc::GetAppvar(const QString& Name)
{
    const auto app = AppRecord();
    return app ? app->GetAppvar(Name) : QString();
}

QString TAsc::AppVars()
{
    const auto app = AppRecord();
    return app ? app->AppVars() : QString();
}

TDateTime TAsc::EnrollDate()
{
    const auto app = AppRecord();
    return app ? app->EnrollDate() : 0;
}

bool TAsc::IsProxy(const QString& DatabaseName)
{
    // Goes through the layers one by one and compares without regard to letter case; the answer
    // comes from the stored record, not from the server.
    for (int t = 0; t < LayerTypeCount; ++t)
        if (SameText(GetDbProxy(TLayerType(t)), DatabaseName))
            return true;
    return false;
}

TReceiveMessageEvent TAsc::GetReceiveMessage(TAscMsgType MsgType)
{
    // A kind outside the table gives an empty handler, which a caller must test before calling it.
    return size_t(MsgType) < FReceiveMessage.size() ? FReceiveMessage[MsgType] : TReceiveMessageEvent();
}

// Each kind has a single handler, so a new one replaces the old one, including the built-in
// refresh of the client table. An empty handler switches the kind off, and a kind outside the
// table is ignored.
void TAsc::SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler)
{
    if (size_t(MsgType) < FReceiveMessage.size())
        FReceiveMessage[MsgType] = Handler;
}

// Searches the table as UpdateClients last read it, without asking the server. A client not found
// there still yields a record carrying the requested CID, with the other fields at their defaults.
TClientData TAsc::ClientInfo(int32_t CID)
{
    for (const TClientData& d : FClientDataTable)
        if (d.CID == CID)
            return d;
    TClientData d;
    d.CID = CID;
    return d;
}

TClientData TAsc::FindClient(uint32_t UserID)
{
    // A user connected from several places has several rows; the first in the server's order is
    // returned. If there is none, the result is a default record and does not carry the UserID
    // asked for.
    for (const TClientData& d : FClientDataTable)
        if (uint32_t(d.UserID) == UserID)
            return d;
    return TClientData();
}

// The text is also sent to the server in ConnectRequest, so a change here alters what the server
// receives about the client.
QString TAsc::VersionInfo() const
{
    return QCoreApplication::applicationName() + QStringLiteral(": ")
           + FileVersionToStr(ClientIdentity().ProgramVersion) + QStringLiteral(" / AppClient: ")
           + AscClientVersion.ToString() + QStringLiteral(" / NexusDb: 4.50");
}

QString TAsc::GetConnectionClientName()
{
    return ComputerName(ClientIdentity().HostName);
}

QString TAsc::GetClientIPAddress()
{
    return ClientIdentity().IpAddress;
}

QString TAsc::GetClientComputerName()
{
    return ComputerName(ClientIdentity().HostName);
}

// The fields have to stay in this order, the empty text included, since it holds a position.
// Licence, application name, platform and address come from members, which Connect therefore sets
// before calling this.
QByteArray TAsc::ConnectRequest() const
{
    const TClientIdentity id = ClientIdentity();
    TAscWriter w;
    w.Version(AscClientVersion).Byte(FAppPlatform).Version(FileVersionToVersion(id.ProgramVersion));
    w.Wide(FLicName).Wide(QString()).Wide(FAppName).Wide(WorkstationId(id.MachineId)).Wide(FClientIp);
    w.Wide(ComputerName(id.HostName)).Wide(VersionInfo()).Double(id.BuildTime);
    w.Wide(id.OsText).Wide(QStringLiteral("PC"));
    return w.Data();
}

// Both passwords are written whether or not a change is wanted; the closing byte, 1 or 0, carries
// that choice.
QByteArray TAsc::LoginRequest(const QString& OsUser, const QString& UserName, const QString& Password,
                              const QString& NewPassword, bool ChangePassword)
{
    TAscWriter w;
    w.Wide(OsUser).Wide(UserName).Wide(Password).Wide(NewPassword).Byte(ChangePassword ? 1 : 0);
    return w.Data();
}

bool TAsc::HasSession() const
{
    // Tells that the manager knows a session of this name, not that the server can still be
    // reached; a broken connection shows up in the next Request.
    return FIda && !FAppSessionName.isEmpty() && FIda->SessionExists(FAppSessionName);
}

// No value with an empty Error means that there was no session, no value with a text means that
// the request failed. Callers rely on the difference to stay silent when simply not connected. An
// answer without content is a third case: an empty array, which counts as success.
std::optional<QByteArray> TAsc::Request(uint32_t MsgID, const QByteArray& Data, QString& Error)
{
    Error.clear();
    // Describes the latest request alone, so it has to be read before another one is sent, as
    // Shown does.
    FRequestLost = false;
    if (!HasSession())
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
        FRequestLost = e.Number == idaConnLost;
        return std::nullopt;
    }
    return StreamBytes(reply);
}

// Sends a request, decodes the reply with Read and reports a failure under the name in Operation.
// Read stores its result in the caller's variables, so callers preset them to the value they want
// to return when this gives false.
template <typename TRead>
bool TAsc::Shown(const QString& Operation, uint32_t MsgID, const QByteArray& Data, TRead Read)
{
    QString err;
    // Quiet is defined further down; being templates declared in the class, both have to stay in
    // this file for the calls here to be instantiated.
    if (Quiet(MsgID, Data, err, Read))
        return true;
    // An empty text is the case without a session, which is passed over without a message.
    if (err.isEmpty())
        return false;
    // Without its server the program says so once and ends; until then every
    // request would box the same loss again (a tool bar's update asks the
    // server at each change of the window).
    if (FRequestLost && FConnectionLost)
        WriteLogLine(mtErr, Operation + QStringLiteral(": ") + err);
    else
        MessageError(Operation + QStringLiteral(": ") + err);
    return false;
}

// The order matters: the library supplies the host, the session carries the requests, and the
// connect request identifies the client before its settings are asked for. A false result leaves
// the steps already taken in place; Disconnect closes the sessions and returns the library.
bool TAsc::Connect(TAppPlatform AppPlatform, const QString& AppSessionName, const QString& LocSessionName,
                   const QString& Address, uint16_t Port, const QString& LicName, const QString& AppName,
                   const QString& ClientIp, QString& Error)
{
    Error.clear();
    // Stored before anything else because the checks and requests below read the members, not the
    // arguments.
    FAppSessionName = AppSessionName;
    FLocSessionName = LocSessionName;
    FAddress = Address;
    FPort = Port;
    FLicName = LicName;
    FAppName = AppName;
    FAppPlatform = AppPlatform;
    FClientIp = ClientIp.isEmpty() ? ClientIdentity().IpAddress : ClientIp;

    TidaSessionConfig cfg;
    cfg.Name = FAppSessionName;
    cfg.DBType = stNexus4;
    cfg.AutoStart = true;
    if (ServerIsDLL()) {
        // The server inside the program needs no credentials: nothing outside
        // the process reaches its transport.
        cfg.ConnType = ctLocalCOM;
        // A repeated Connect must not take a second use, since ReleaseLibrary gives back just one.
        if (!FLibraryHeld) {
            if (FDllDataPath.isEmpty() ? !LibraryAcquire(cfg.Host, FServerVersion, Error)
                                       : !LibraryAcquireAt(FDllDataPath, cfg.Host, FServerVersion, Error))
                return false;
            FLibraryHeld = true;
            FLibraryAt = FDllDataPath;
        }
    } else {
        // The remote server authenticates every user with his own
        // credentials; the client carries none of its own.
        cfg.ConnType = ctTCP;
        cfg.Host = FAddress;
        cfg.Port = FPort;
    }
    if (!FIda->SessionAdd(cfg) || !FIda->SessionOpen(FAppSessionName)) {
        // The manager knows why (no driver, the server not reached, the
        // login refused, no database): the user is told that too.
        const QString why = FIda->GetLastErrorText();
        Error = QStringLiteral("Aplikační server nenalezen na adrese ") + cfg.Host + QLatin1Char(':')
                + QString::number(cfg.Port) + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        return false;
    }
    // The first connection becomes the default session; one opened later leaves that choice alone.
    if (FIda->GetDefaultSession().isEmpty())
        FIda->SetDefaultSession(FAppSessionName);
    if (!FLocSessionName.isEmpty()) {
        TidaSessionConfig loc;
        loc.Name = FLocSessionName;
        loc.DBType = stNexus4;
        loc.ConnType = ctLocalServer;
        loc.AutoStart = true;
        loc.Params = QStringLiteral("MaxRAM=50");
        // After an earlier Connect the local session may still be registered under its name, and
        // it is then used as it is.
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
        // A client number of 0 means refusal, and then just a reason follows as Ansi text. Reading
        // the version and the names in that case would misread the reason.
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
        // The number was stored before the rest of the reply failed to decode; clearing it keeps
        // Disconnect from removing locks for a connection that was not completed.
        FCID = 0;
        return false;
    }

    auto settings = Request(rqAppSettings, TAscWriter().Wide(FLicName).Data(), err);
    if (!settings) {
        Error = QStringLiteral("AppSettings: ") + err;
        return false;
    }
    IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(QString::fromUtf8(*settings));
    // The record is filled while no one else can see it. If the reply has no root element, a
    // record with its defaults is installed and Connect still succeeds.
    auto rec = std::make_shared<TApplicationData>();
    if (doc && doc->DocumentElement())
        rec->LoadFromXml(FServerIdText, doc->DocumentElement());
    {
        // Just the exchange of the pointer is locked, so another thread gets either the old record
        // or the complete new one.
        TSoftLockGuard guard(FAppLock, QStringLiteral("Connect"));
        FApp = rec;
    }

    UpdateClients();
    DeleteTempTables(*FIda);
    // Polling runs each second against the server in the process, where a request crosses no
    // network, and every five seconds against a remote one.
    FMsgTimer->setInterval(ServerIsDLL() ? 1000 : 5000);
    FMsgTimer->start();
    return true;
}

// Without a session the result is false and the output arguments keep their values; after a failed
// request StateType and StateMsg say why. ChangePassword works both ways: it sends the caller's
// wish and brings back the server's answer.
bool TAsc::Login(const QString& UserName, const QString& Password, const QString& NewPassword, uint32_t& UserId,
                 TMsgType& StateType, QString& StateMsg, bool& ChangePassword)
{
    if (!HasSession())
        return false;
    QString err;
    auto reply = Request(rqLogin,
                         LoginRequest(ClientIdentity().OsUser, UserName, Password, NewPassword, ChangePassword), err);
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
        // The user number may have been read before the reply broke off, so it is cleared to agree
        // with the false result.
        UserId = 0;
        StateType = mtErr;
        StateMsg = QStringLiteral("Chyba: ") + e.Message();
        return false;
    }
    // The own session in the client table now carries the user's name.
    if (UserId != 0)
        UpdateClients();
    // A reply that was read properly can still refuse the user: number 0 gives false, with the
    // reason in StateType and StateMsg.
    return UserId != 0;
}

// Ends the user's login but not the connection: the session stays open, the timer runs on, and
// Login can follow.
void TAsc::Logout()
{
    QString err;
    if (!Request(rqLogout, {}, err) && !err.isEmpty())
        MessageError(QStringLiteral("UserLogout: ") + err);
}

// A failure of the request is reported but does not stop the clean-up, so the local state is
// cleared even when the server is gone.
void TAsc::Disconnect()
{
    // Stopped first, so that a message box shown below cannot let a poll run on a connection being
    // taken down.
    FMsgTimer->stop();
    QString err;
    if (!Request(rqDisconnect, {}, err) && !err.isEmpty())
        MessageError(QStringLiteral("Disconnect: ") + err);
    // The session's locks go with it.
    if (FCID != 0 && ServerIsDLL())
        ProcessLockTable()->RemoveSession(int32_t(FCID));
    // Cleared only after the lock table has used it. The session names stay, since they are needed
    // just below to close the sessions.
    FCID = 0;
    FServerId = 0;
    FServerIdText.clear();
    FServerName.clear();
    FLicName.clear();
    if (FIda && !FAppSessionName.isEmpty())
        FIda->SessionClose(FAppSessionName);
    if (FIda && !FLocSessionName.isEmpty())
        FIda->SessionClose(FLocSessionName);
    // Comes last: the sessions use the library's transport and must be closed before the library
    // may shut down.
    if (ServerIsDLL())
        ReleaseLibrary();
}

// Empties the server's queue of messages for this client, one request per message, until the
// server answers mtNone or the limit for one tick is reached.
void TAsc::PollMessages()
{
    // A handler that runs an event loop (a modal message) lets the timer
    // tick again; that tick waits for the next one.
    if (FPolling || !HasSession())
        return;
    FPolling = true;
    struct TReset
    {
        // The destructor lowers the flag on each way out, an exception from a handler included. A
        // flag left raised would stop polling for good.
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FPolling};
    // A server that never answers "no more" cannot hold the window: the
    // next tick goes on.
    for (int i = 0; i < cMaxMessagesPerTick; ++i) {
        QString err;
        auto reply = Request(rqMessage, {}, err);
        uint8_t kind = mtNone;
        QString text;
        uint32_t sender = 0;
        if (reply) {
            try {
                TAscReader r(*reply);
                kind = r.Byte();
                text = r.Ansi();
                sender = r.UInt32();
            } catch (const Exception& e) {
                // A reply that cannot be decoded is handled like a missing one, since later
                // messages could not be relied on either.
                reply.reset();
                err = e.Message();
            }
        }
        if (!reply) {
            // Stopped before the handler is called, so the loss is announced once even if the
            // handler runs an event loop. Polling starts again with the next successful Connect.
            FMsgTimer->stop();
            if (FConnectionLost)
                FConnectionLost(err);
            return;
        }
        // A kind this client does not know is dropped.
        if (kind < FReceiveMessage.size()) {
            // A copy: the handler may replace itself.
            const TReceiveMessageEvent handler = FReceiveMessage[kind];
            // This runs for mtNone too, so a handler set for that kind is called when the queue
            // has been emptied.
            if (handler)
                handler(sender, text);
        }
        if (kind == mtNone)
            return;
    }
}

void TAsc::UpdateClients()
{
    // Cleared before the request, so a failure leaves an empty table instead of clients who may
    // have left. The new rows are collected separately and taken over only when the whole reply
    // was read.
    FClientDataTable.clear();
    TClientDataTable table;
    if (Shown(QStringLiteral("UpdateClients"), rqClients, {}, [&](TAscReader& r) {
            // The least size of a record, 67 bytes by the sum above, goes along with the count, so
            // that the count can be held against the bytes really present before the loop trusts
            // it.
            const uint32_t n = r.Count(cClientRecordMinSize);
            for (uint32_t i = 0; i < n; ++i) {
                TClientData d;
                ReadClientData(r.Stream(), d);
                table << d;
            }
        }))
        FClientDataTable = table;
}

void TAsc::PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData)
{
    TAscWriter w;
    // The cast keeps the bits of a negative client number, so the receiving side gets the same
    // 32-bit value back.
    w.UInt32(uint32_t(Client)).Byte(MsgType).Ansi(MsgData);
    QString err;
    if (!Request(rqPostMessage, w.Data(), err) && !err.isEmpty())
        MessageError(QStringLiteral("PostMessage: ") + err);
}

// Returns 0 when there is no session or the request fails, so a caller must check for it before
// computing with the time.
TDateTime TAsc::ServerTime()
{
    TDateTime time = 0;
    Shown(QStringLiteral("TAsc.ServerTime"), rqServerTime, {},
          [&](TAscReader& r) { time = ServerTimeText(r.Ansi()); });
    return time;
}

// The result keeps the milliseconds if the server sent them, which lets two writes within one
// second be told apart. It is 0 after a failure.
TDateTime TAsc::GetTableTime(const QString& DatabaseName, const QString& TableName)
{
    TDateTime time = 0;
    Shown(QStringLiteral("GetTableTime"), rqGetTableTime, TAscWriter().Ansi(DatabaseName).Ansi(TableName).Data(),
          [&](TAscReader& r) { time = ServerTimeText(r.Ansi()); });
    return time;
}

// A failed request gives 0 as well, so the value alone does not prove that a table is empty.
int64_t TAsc::GetTableSize(const QString& DatabaseName, const QString& TableName)
{
    int64_t size = 0;
    Shown(QStringLiteral("GetTableSize"), rqGetTableSize, TAscWriter().Ansi(DatabaseName).Ansi(TableName).Data(),
          [&](TAscReader& r) { size = r.Int64(); });
    return size;
}

// An empty text may be the stored value or the result of a failure; in the latter case Shown has
// already reported it, unless there was no session.
QString TAsc::GetKeyValue(const QString& Key)
{
    QString value;
    Shown(QStringLiteral("GetKeyValue"), rqGetKeyValue, TAscWriter().Ansi(Key).Data(),
          [&](TAscReader& r) { value = r.Ansi(); });
    return value;
}

void TAsc::SetKeyValue(const QString& Key, const QString& Value)
{
    QString err;
    if (!Request(rqSetKeyValue, TAscWriter().Ansi(Key).Ansi(Value).Data(), err) && !err.isEmpty())
        MessageError(QStringLiteral("SetKeyValue: ") + err);
}

QString TAsc::AppList()
{
    QString text;
    if (!Shown(QStringLiteral("TAsc.AppList"), rqAppList, {}, [&](TAscReader& r) { text = r.Ansi(); }))
        return {};
    QStringList names;
    // Names are trimmed and empty ones dropped, so " A, ,B " comes out as "A,B" and callers can
    // split at the comma without further care.
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names.join(QLatin1Char(','));
}

// Asks the server about an application given by name, whereas GetDbProxy answers from the record
// of the connected one.
QString TAsc::AppDbProxy(const QString& AppName, TLayerType Layer)
{
    QString db;
    Shown(QStringLiteral("TAsc.AppDbProxy"), rqAppDbProxy, TAscWriter().Ansi(AppName).Byte(Layer).Data(),
          [&](TAscReader& r) { db = r.Ansi(); });
    return db;
}

// This and the entry queries below share one pattern: one request for each call, nothing
// remembered, and empty text on failure. Calling them in a loop costs a round trip every time.
QString TAsc::FindAppEntryByDatabase(const QString& DatabaseName)
{
    QString entry;
    Shown(QStringLiteral("FindAppEntryByDatabase"), rqFindAppEntryByDatabase, TAscWriter().Ansi(DatabaseName).Data(),
          [&](TAscReader& r) { entry = r.Ansi(); });
    return entry;
}

QString TAsc::AppEntryAppName(const QString& AppEntry)
{
    QString name;
    Shown(QStringLiteral("AppEntryAppName"), rqAppEntryAppName, TAscWriter().Ansi(AppEntry).Data(),
          [&](TAscReader& r) { name = r.Ansi(); });
    return name;
}

QString TAsc::AppEntryAppTitle(const QString& AppEntry)
{
    QString title;
    Shown(QStringLiteral("AppEntryAppTitle"), rqAppEntryAppTitle, TAscWriter().Ansi(AppEntry).Data(),
          [&](TAscReader& r) { title = r.Ansi(); });
    return title;
}

QString TAsc::AppEntryList(const QString& AppName)
{
    QString list;
    Shown(QStringLiteral("AppEntryList"), rqAppEntryList, TAscWriter().Ansi(AppName).Data(),
          [&](TAscReader& r) { list = r.Ansi(); });
    return list;
}

QString TAsc::AppEntryDbProxy(const QString& AppEntry, TLayerType Layer)
{
    QString db;
    Shown(QStringLiteral("AppEntryDbProxy"), rqAppEntryDbProxy, TAscWriter().Ansi(AppEntry).Byte(Layer).Data(),
          [&](TAscReader& r) { db = r.Ansi(); });
    return db;
}

QString TAsc::PluginList()
{
    QString text;
    Shown(QStringLiteral("PluginList"), rqPluginList, {}, [&](TAscReader& r) { text = r.Ansi(); });
    return text;
}

QString TAsc::PluginStatistics()
{
    QString text;
    Shown(QStringLiteral("PluginStatistics"), rqPluginStatistics, {}, [&](TAscReader& r) { text = r.Ansi(); });
    return text;
}

// False covers a failed request as well as a plugin the server does not have.
bool TAsc::PluginExists(const QUuid& PluginId)
{
    bool exists = false;
    Shown(QStringLiteral("PluginExists"), rqPluginExists, TAscWriter().Ansi(GuidText(PluginId)).Data(),
          [&](TAscReader& r) { exists = r.Byte() != 0; });
    return exists;
}

QString TAsc::PluginInfo(const QUuid& PluginId)
{
    QString text;
    Shown(QStringLiteral("PluginInfo"), rqPluginInfo, TAscWriter().Ansi(GuidText(PluginId)).Data(),
          [&](TAscReader& r) { text = r.Ansi(); });
    return text;
}

// Without a session Reply stays null. Otherwise the caller gets a document: the plugin's answer,
// or after a failure one holding the text under "error". Failures are also shown to the user,
// unlike in the stream variant below.
TPluginMessageResult TAsc::PluginMessage(const QUuid& PluginId, int32_t ActionId, const IXmlDocumentPtr& Request,
                                         IXmlDocumentPtr& Reply)
{
    Reply.reset();
    if (!HasSession())
        return mrConnNotEstablished;
    QString requestText;
    if (Request)
        Request->SaveToXml(requestText);
    TAscWriter w;
    w.Ansi(GuidText(PluginId)).UInt32(uint32_t(ActionId)).Ansi(requestText);
    QString err;
    // The parameter Request hides the method of the same name, so this-> is required here and in
    // the other variant.
    auto reply = this->Request(rqPluginMessageXml, w.Data(), err);
    TPluginMessageResult result = mrConnFailed;
    if (reply) {
        try {
            TAscReader r(*reply);
            const uint8_t byte = r.Byte();
            const QString text = r.Ansi();
            // A result number beyond the known ones becomes mrFailedUnknown, which keeps the value
            // within the enumeration and usable as an index.
            result = byte < PluginMessageResultCount ? TPluginMessageResult(byte) : mrFailedUnknown;
            Reply = TXmlDocument::Create(QStringLiteral("PluginMessage"));
            Reply->LoadFromXml(text);
            return result;
        } catch (const Exception& e) {
            err = e.Message();
        }
    }
    MessageError(QStringLiteral("PluginMessage: ") + err);
    // A new document replaces the one above, which may have been partly filled when loading its
    // text failed.
    Reply = TXmlDocument::Create(QStringLiteral("PluginMessage"));
    Reply->DocumentElement()->WriteUniStr(QStringLiteral("error"), err);
    return mrConnFailed;
}

// Failures go into Msg and no message box appears, so showing them is up to the caller. Without a
// session the result is false with an empty Msg.
bool TAsc::PluginMessage(const QUuid& PluginId, int32_t ActionId, const IStreamPtr& Request, IStreamPtr& Reply,
                         QString& Msg)
{
    Reply.reset();
    Msg.clear();
    if (!HasSession())
        return false;
    const QByteArray body = StreamBytes(Request);
    TAscWriter w;
    // The length goes in front of the raw bytes: a body of 5 bytes is sent as the identifier, the
    // action, the number 5 and then the 5 bytes. A null stream is sent as length 0.
    w.Ansi(GuidText(PluginId)).UInt32(uint32_t(ActionId)).Int64(body.size());
    QByteArray data = w.Data() + body;
    QString err;
    auto reply = this->Request(rqPluginMessageStream, data, err);
    if (!reply) {
        Msg = err;
        return false;
    }
    try {
        TAscReader r(*reply);
        const uint8_t byte = r.Byte();
        const int64_t count = r.Int64();
        // The content is handed over whatever the result says, so Reply can be set although the
        // method returns false.
        if (count > 0)
            Reply = NewStream(r.Bytes(count));
        const TPluginMessageResult result =
            byte < PluginMessageResultCount ? TPluginMessageResult(byte) : mrFailedUnknown;
        if (result != mrSuccess)
            Msg = PluginMessageResultTexts[result];
        return result == mrSuccess;
    } catch (const Exception& e) {
        // Drops a stream that may have been created before the error, so a reply that failed to
        // decode leaves nothing behind.
        Reply.reset();
        Msg = e.Message();
        return false;
    }
}

// Sends a request and decodes the reply, turning an Exception thrown by Read into Error. Read may
// have filled part of its variables by then, so they can be relied on only when this returns true.
template <typename TRead>
bool TAsc::Quiet(uint32_t MsgID, const QByteArray& Data, QString& Error, TRead Read)
{
    auto reply = Request(MsgID, Data, Error);
    if (!reply)
        return false;
    try {
        TAscReader r(*reply);
        Read(r);
        return true;
    } catch (const Exception& e) {
        Error = e.Message();
        return false;
    }
}

// For replies made of a success byte and a text. Error receives the server's text after a success
// as well, so the returned value, not an empty Error, tells whether it worked.
bool TAsc::SyncResultAndText(uint32_t MsgID, const QByteArray& Data, QString& Error)
{
    Error.clear();
    if (!HasSession()) {
        Error = cNoSession;
        return false;
    }
    bool ok = false;
    QString text;
    if (!Quiet(MsgID, Data, Error, [&](TAscReader& r) {
            ok = r.Byte() != 0;
            text = r.Ansi();
        }))
        return false;
    Error = text;
    return ok;
}

bool TAsc::SyncUserInfoUpdate(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID, QString& Error)
{
    // A value outside the tables gives an empty part instead of reading past their end; the
    // request is still sent with the value itself.
    const QString caption = (size_t(Action) < std::size(cActionCaptions) ? cActionCaptions[Action] : QString())
                            + QLatin1Char(' ')
                            + (size_t(Kind) < std::size(cKindCaptions) ? cKindCaptions[Kind] : QString());
    TAscWriter w;
    w.Wide(caption).UInt32(1).Byte(Action).Byte(Kind).UInt32(ID);
    return SyncResultAndText(rqSyncUserInfoUpdate, w.Data(), Error);
}

bool TAsc::SyncSendMsg(const TCardinalDynArray& RecipeServers, const TCardinalDynArray& RecipeUsers,
                       const QString& Msg, QString& Error)
{
    TAscWriter w;
    // Each list is preceded by its length, so an empty one still needs its 0. Servers 3 and 5
    // without users are written as 2, 3, 5, 0, followed by the message.
    w.UInt32(uint32_t(RecipeServers.size()));
    for (uint32_t id : RecipeServers)
        w.UInt32(id);
    w.UInt32(uint32_t(RecipeUsers.size()));
    for (uint32_t id : RecipeUsers)
        w.UInt32(id);
    w.Ansi(Msg);
    return SyncResultAndText(rqSyncSendMsg, w.Data(), Error);
}

bool TAsc::SyncArchiveUpdate(const QString& DatabaseName, uint32_t GroupId, QString& Error)
{
    return SyncResultAndText(rqSyncArchiveUpdate, TAscWriter().Ansi(DatabaseName).UInt32(GroupId).Data(), Error);
}

// For replies that hold a success byte, a payload, the kind of message and its text, in that
// order. No value means that there was no usable answer, false that the server answered and
// refused; MsgType and Msg are set either way.
template <typename TRead>
std::optional<bool> TAsc::SyncWithKind(uint32_t MsgID, const QByteArray& Data, const QString& NoSession,
                                       TMsgType& MsgType, QString& Msg, TRead Read)
{
    Msg.clear();
    if (!HasSession()) {
        MsgType = mtErr;
        Msg = NoSession;
        return std::nullopt;
    }
    bool ok = false;
    TMsgType type = mtErr;
    QString text;
    QString err;
    if (!Quiet(MsgID, Data, err, [&](TAscReader& r) {
            ok = r.Byte() != 0;
            // Read has to consume exactly its own payload: the kind and the text are taken from
            // wherever it leaves the reader.
            Read(r);
            type = TMsgType(r.Byte());
            text = r.Ansi();
        })) {
        MsgType = mtErr;
        Msg = err;
        return std::nullopt;
    }
    MsgType = type;
    Msg = text;
    return ok;
}

bool TAsc::SyncDownloadTableHead(const QString& TableName, IStreamPtr& Data, TMsgType& MsgType, QString& Msg)
{
    Data.reset();
    IStreamPtr data;
    const auto ok = SyncWithKind(rqSyncDownloadTableHead, TAscWriter().Ansi(TableName).Data(), cNoSessionSyncInfo,
                                 MsgType, Msg, [&](TAscReader& r) { data = DownloadedBytes(r); });
    // This tests whether an answer came, not whether it was positive: data sent along with a
    // refusal is handed over too. The local variable keeps a half-read reply away from the caller.
    if (ok)
        Data = data;
    return ok.value_or(false);
}

bool TAsc::SyncDownloadTableRecs(IStreamPtr& Data, TMsgType& MsgType, QString& Msg)
{
    Data.reset();
    IStreamPtr data;
    const auto ok = SyncWithKind(rqSyncDownloadTableRecs, {}, cNoSession, MsgType, Msg,
                                 [&](TAscReader& r) { data = DownloadedBytes(r); });
    if (ok)
        Data = data;
    return ok.value_or(false);
}

bool TAsc::SyncDbHistory(const QList<TGrfIdt>& Idts, const QString& TableName, TArchiveDbHistoryRecs& History,
                         TMsgType& MsgType, QString& Msg)
{
    // The old history goes first, so no failure can leave entries of an earlier question in the
    // list.
    History.clear();
    Msg.clear();
    // Without a session the kind of the message is left to the caller.
    if (!HasSession())
        return false;
    TAscWriter w;
    // The number of identifiers precedes them, and each is written as kind, level, specif and
    // number; the table name follows after the last.
    w.UInt32(uint32_t(Idts.size()));
    for (const TGrfIdt& idt : Idts)
        w.Byte(idt.Kind).Word(idt.Level).UInt32(uint32_t(idt.Specif)).UInt32(uint32_t(idt.Number));
    w.Ansi(TableName);
    TArchiveDbHistoryRecs history;
    const auto ok = SyncWithKind(rqSyncDbHistory, w.Data(), cNoSession, MsgType, Msg,
                                 [&](TAscReader& r) { ReadArchiveDbHistoryRecs(r.Stream(), history); });
    if (ok)
        History = history;
    return ok.value_or(false);
}

bool TAsc::SyncUniqueNumber(const QString& DatabaseName, const QString& Key, int32_t Min, int32_t Count,
                            int32_t& Number, TMsgType& MsgType, QString& Msg)
{
    TAscWriter w;
    w.Ansi(DatabaseName).Ansi(Key).UInt32(uint32_t(Min)).UInt32(uint32_t(Count));
    // Number changes only once the reply was read completely; after a lost request the caller
    // still has the value it passed in.
    int32_t number = Number;
    const auto ok = SyncWithKind(rqSyncUniqueNumber, w.Data(), cNoSession, MsgType, Msg,
                                 [&](TAscReader& r) { number = int32_t(r.UInt32()); });
    if (ok)
        Number = number;
    return ok.value_or(false);
}

bool TAsc::SyncDownloadDocPart(const QString& DatabaseName, const QString& TableName, int32_t DocId, int32_t Part,
                               TMsgType& MsgType, QString& Msg)
{
    TAscWriter w;
    w.Ansi(DatabaseName).Ansi(TableName).UInt32(uint32_t(DocId)).UInt32(uint32_t(Part));
    // This reply has no payload between the success byte and the kind of message, hence the empty
    // reader.
    return SyncWithKind(rqSyncDownloadDocPart, w.Data(), cNoSession, MsgType, Msg, [](TAscReader&) {})
        .value_or(false);
}

TSyncInfoState TAsc::SyncInfo(const QString& DatabaseName, TSyncProjectState& State, QString& StateMsg,
                              TSyncProjectTables& Tables, TSyncOnlineInfo& OnlineInfo, TSyncProjectStat& Statistics)
{
    TSyncCacheEntry e;
    const TSyncInfoState result = SyncState(DatabaseName, e);
    State = e.State;
    StateMsg = e.StateMsg;
    Tables = e.Tables;
    OnlineInfo = e.OnlineInfo;
    Statistics = e.Statistics;
    return result;
}

// Answers from a short-lived store and asks the server only when it holds nothing recent for the
// database. Names are matched without regard to letter case.
TSyncInfoState TAsc::SyncState(const QString& DatabaseName, TSyncCacheEntry& Answer)
{
    // Asked for every object a numbering hands out: the instant alone, not
    // the local time, which costs a look at the time zone each time.
    const qint64 now = CurrentMSecs();
    // Answers older than a second are asked again.
    for (size_t i = FSyncInfo.size(); i-- > 0;)
        if (FSyncInfo[i].Time + MSecsPerSec < now) {
            // The last element fills the gap. As the loop runs from the end, that element was
            // already checked and need not be looked at again. An answer stored at 5000 still
            // serves at 6000 and is dropped at 6001.
            FSyncInfo[i] = std::move(FSyncInfo.back());
            FSyncInfo.pop_back();
        }
    const auto give = [&](const TSyncCacheEntry& e) {
        // The caller gets a copy, since entries of the store are moved or removed by later calls.
        Answer = e;
        return e.Result;
    };
    for (const TSyncCacheEntry& e : FSyncInfo)
        if (SameText(e.DatabaseName, DatabaseName))
            return give(e);

    TSyncCacheEntry entry;
    // The time is taken before the request, so a slow answer ages from the question. Failures are
    // stored as well: repeated calls without a connection cost at most about one attempt per
    // second for each database.
    entry.Time = now;
    entry.DatabaseName = DatabaseName;
    if (!HasSession()) {
        entry.StateMsg = cNoSessionSyncInfo;
    } else {
        QString err;
        auto reply = Request(rqSyncInfo, TAscWriter().Ansi(DatabaseName).Data(), err);
        bool read = false;
        if (reply) {
            try {
                TAscReader r(*reply);
                entry.Result = r.Byte() != 0 ? sisProjectOk : sisProjectNotFound;
                entry.StateMsg = r.Ansi();
                const uint8_t state = r.Byte();
                // A state number this client does not know is taken as psError and not cast
                // blindly.
                entry.State = state < SyncProjectStateCount ? TSyncProjectState(state) : psError;
                ReadSyncProjectTables(r.Stream(), entry.Tables);
                ReadSyncOnlineInfo(r.Stream(), entry.OnlineInfo);
                ReadSyncProjectStat(r.Stream(), entry.Statistics);
                // Set after the last field, so a reply that breaks off anywhere counts as not
                // read.
                read = true;
            } catch (const Exception&) {
            }
        }
        if (!read) {
            // Starts again from a fresh entry, because a broken reply may already have set the
            // result or some of the tables.
            entry = TSyncCacheEntry();
            entry.Time = now;
            entry.DatabaseName = DatabaseName;
            entry.StateMsg = QStringLiteral("Chyba dotazu SyncInfoUpdate");
        }
    }
    FSyncInfo.push_back(entry);
    return give(entry);
}

// The returned value says whether the question could be answered, Exists carries the answer. A
// database without a project is answered: true, with Exists false.
bool TAsc::SyncTableExists(const QString& DatabaseName, const QString& TableName, bool& Exists, QString& Error)
{
    Exists = false;
    Error.clear();
    TSyncCacheEntry e;
    // A reference, so it shows the text that SyncState writes into the entry below.
    const QString& msg = e.StateMsg;
    switch (SyncState(DatabaseName, e)) {
    case sisError:
        Error = QStringLiteral("Synchronizace: ") + msg;
        return false;
    case sisProjectOk:
        for (const TSyncProjectTable& t : e.Tables)
            if (AnsiSameText(t.Name, TableName))
                Exists = true;
        return true;
    case sisProjectNotFound:
        return true;
    }
    return false;
}

// Synchronization restricts only the tables it knows: a database without a project or a table not
// in it is allowed. For a listed table the access right is checked first, then the right to
// control when Check is set, and last the state of synchronization.
bool TAsc::SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check, QString& Msg)
{
    Msg.clear();
    TSyncCacheEntry e;
    const QString& stateMsg = e.StateMsg;
    const TSyncProjectState& state = e.State;
    switch (SyncState(DatabaseName, e)) {
    case sisError:
        Msg = QStringLiteral("Synchronizace: ") + stateMsg;
        return false;
    case sisProjectNotFound:
        return true;
    case sisProjectOk:
        break;
    }
    const TSyncProjectTable* table = nullptr;
    for (const TSyncProjectTable& t : e.Tables)
        if (AnsiSameText(t.Name, TableName)) {
            table = &t;
            break;
        }
    if (!table)
        return true;
    if (!table->Access) {
        Msg = QStringLiteral("Synchronizace: nemáte aktivní přístup k souboru <b>") + TableName + QStringLiteral("</b>");
        return false;
    }
    if (Check && !table->Controll) {
        Msg = QStringLiteral("Synchronizace: nemáte povoleno kontrolovat soubor<b>") + TableName + QStringLiteral("</b>");
        return false;
    }
    // Running synchronization is accepted in either mode; in offline mode the other states pass
    // this test too, except psStop. What follows then depends on the age of the last
    // synchronization.
    if (state == psRun || (FSyncKeyMode == smOffline && state != psStop)) {
        // Dates count in days, so access lasts four days: with a last synchronization at 100.5 it
        // is granted up to 104.5 and refused after that.
        if (Now() <= e.Statistics.LastSyncTime + 4)
            return true;
        Msg = state == psRun ? QStringLiteral("Probíhá synchronizace dat")
                             : QStringLiteral("Příliš dlouho bez spojení. Proveďte synchronizaci dat");
        return false;
    }
    // Reached when synchronization is stopped, or not running outside offline mode; how recent the
    // last one was does not matter here.
    Msg = QStringLiteral("Synchronizace neběží: ") + stateMsg;
    return false;
}

bool TAsc::SyncServerExists(const QString& DatabaseName, uint32_t ServerId, bool& Exists, QString& Error)
{
    Exists = false;
    Error.clear();
    TSyncCacheEntry e;
    const QString& msg = e.StateMsg;
    switch (SyncState(DatabaseName, e)) {
    case sisError:
        Error = QStringLiteral("Synchronizace: ") + msg;
        return false;
    case sisProjectOk:
        // The list of servers is used only while synchronization runs; in another state the
        // question counts as unanswered, which differs from Exists being false.
        if (e.State != psRun) {
            Error = QStringLiteral("Synchronizace: ") + msg;
            return false;
        }
        Exists = e.OnlineInfo.contains(TSyncOnlinePair(0, ServerId));
        return true;
    case sisProjectNotFound:
        return true;
    }
    return false;
}

// The server's text, the missing session and an error all come back the same way, so the result is
// meant for display and not for deciding on success.
QString TAsc::UpdateVersion()
{
    if (!HasSession())
        return cNoSession;
    QString err;
    auto reply = Request(rqUpdateVersion, {}, err);
    if (!reply)
        return err;
    try {
        TAscReader r(*reply);
        return r.Ansi();
    } catch (const Exception& e) {
        return e.Message();
    }
}

void InstallAscApiKeyProvider()
{
    // The lambda looks at Map at each call, so the provider can be installed before the map
    // exists. It gives null while there is no map or when its object does not implement
    // IApiKeyServer.
    SetApiKeyServerProvider([]() -> IApiKeyServerPtr {
        return Map ? std::dynamic_pointer_cast<IApiKeyServer>(Map->GetAsc()) : nullptr;
    });
}
