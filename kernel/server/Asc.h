#pragma once
// TAsc: the client of the application server. It opens a session of the
// database layer to the server (the server inside the program for the address
// "<dll>", in any case), introduces itself, fetches the application record,
// logs users in and out, polls the server's messages on a timer of the main
// thread and carries the numbered requests of the other subsystems.
#include "kernel/base/DateTime.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/SoftCriticalSection.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/server/AppRecord.h"

#include <QByteArray>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

// The client's protocol version: 4.9.
inline constexpr TVersion AscClientVersion{9, 4};
// The address that selects the server inside the program.
extern const QString cAscDllAddress; // "<dll>"

class TAsc : public IAsc, public IApiKeyServer
{
public:
    explicit TAsc(const IidaManagerPtr& Ida);
    ~TAsc() override;
    TAsc(const TAsc&) = delete;
    TAsc& operator=(const TAsc&) = delete;

    // 1 to 4: the application, from the application record (empty before
    // the first connect) and what Connect was given.
    QString GetCfgDbName() override;
    QString GetAppName() override { return FAppName; }
    TAppPlatform AppPlatform() const override { return FAppPlatform; }
    QString GetClientIp() override { return FClientIp; }
    uint32_t GetAppOwner() override;
    QString GetAppOwnerName() override;
    TMapRectF GetWorkingRect() override;
    QString AppTitle() override;
    QString WndTitle() override;
    QString DefaultAppTableName() override;
    QString GetDbProxy(TLayerType Layer) override;
    QString GetAppModuleProxy(TAppModule Module) override;
    // 5 and 6.
    TConnectionLostEvent GetOnConnectionLost() override { return FConnectionLost; }
    void SetOnConnectionLost(const TConnectionLostEvent& Handler) override { FConnectionLost = Handler; }
    TReceiveMessageEvent GetReceiveMessage(TAscMsgType MsgType) override;
    void SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler) override;
    int32_t OwnCID() const override { return int32_t(FCID); }
    // 7 to 10.
    QString LocalityName() override;
    QString GetKeyValue(const QString& Key) override;
    void SetKeyValue(const QString& Key, const QString& Value) override;
    QString GetAppvar(const QString& Name) override;
    QString AppVars() override;
    TSyncKeyMode GetSyncKeyMode() override { return FSyncKeyMode; }
    void SetSyncKeyMode(TSyncKeyMode Mode) override { FSyncKeyMode = Mode; }
    // 11.
    bool Connect(TAppPlatform AppPlatform, const QString& AppSessionName, const QString& LocSessionName,
                 const QString& Address, uint16_t Port, const QString& LicName, const QString& AppName,
                 const QString& ClientIp, QString& Error) override;
    void Disconnect() override;
    bool Login(const QString& UserName, const QString& Password, const QString& NewPassword, uint32_t& UserId,
               TMsgType& StateType, QString& StateMsg, bool& ChangePassword) override;
    void Logout() override;
    // 12.
    TClientDataTable ClientDataTable() override { return FClientDataTable; }
    TClientData ClientInfo(int32_t CID) override;
    TClientData FindClient(uint32_t UserID) override;
    void PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData) override;
    TDateTime GetTableTime(const QString& DatabaseName, const QString& TableName) override;
    int64_t GetTableSize(const QString& DatabaseName, const QString& TableName) override;
    // 13.
    QString ServerAddress() override { return FAddress; }
    uint16_t ServerPort() override { return FPort; }
    TVersion ServerVersion() const override { return FServerVersion; }
    QString ServerVersionInfo() const override { return FServerVersionInfo; }
    QString ServerName() const override { return FServerName; }
    uint32_t ServerId() const override { return FServerId; }
    // 14.
    TDateTime ServerTime() override;
    QString AppList() override;
    QString AppDbProxy(const QString& AppName, TLayerType Layer) override;
    QString FindAppEntryByDatabase(const QString& DatabaseName) override;
    QString AppEntryAppName(const QString& AppEntry) override;
    QString AppEntryAppTitle(const QString& AppEntry) override;
    QString AppEntryList(const QString& AppName) override;
    QString AppEntryDbProxy(const QString& AppEntry, TLayerType Layer) override;
    bool IsProxy(const QString& DatabaseName) override;
    QString PluginList() override;
    QString PluginStatistics() override;
    bool PluginExists(const QUuid& PluginId) override;
    QString PluginInfo(const QUuid& PluginId) override;
    TPluginMessageResult PluginMessage(const QUuid& PluginId, int32_t ActionId, const IXmlDocumentPtr& Request,
                                       IXmlDocumentPtr& Reply) override;
    bool PluginMessage(const QUuid& PluginId, int32_t ActionId, const IStreamPtr& Request, IStreamPtr& Reply,
                       QString& Msg) override;
    // 15.
    bool SyncUserInfoUpdate(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID, QString& Error) override;
    bool SyncSendMsg(const TCardinalDynArray& RecipeServers, const TCardinalDynArray& RecipeUsers,
                     const QString& Msg, QString& Error) override;
    bool SyncDownloadTableHead(const QString& TableName, IStreamPtr& Data, TMsgType& MsgType,
                               QString& Msg) override;
    bool SyncDownloadTableRecs(IStreamPtr& Data, TMsgType& MsgType, QString& Msg) override;
    bool SyncDbHistory(const QList<TGrfIdt>& Idts, const QString& TableName, TArchiveDbHistoryRecs& History,
                       TMsgType& MsgType, QString& Msg) override;
    bool SyncArchiveUpdate(const QString& DatabaseName, uint32_t GroupId, QString& Error) override;
    bool SyncUniqueNumber(const QString& DatabaseName, const QString& Key, int32_t Min, int32_t Count,
                          int32_t& Number, TMsgType& MsgType, QString& Msg) override;
    bool SyncDownloadDocPart(const QString& DatabaseName, const QString& TableName, int32_t DocId, int32_t Part,
                             TMsgType& MsgType, QString& Msg) override;
    // The state of the database's synchronisation project, asked at most
    // once a second per database (errors are remembered as answers).
    TSyncInfoState SyncInfo(const QString& DatabaseName, TSyncProjectState& State, QString& StateMsg,
                            TSyncProjectTables& Tables, TSyncOnlineInfo& OnlineInfo,
                            TSyncProjectStat& Statistics) override;
    bool SyncTableExists(const QString& DatabaseName, const QString& TableName, bool& Exists,
                         QString& Error) override;
    bool SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check, QString& Msg) override;
    bool SyncServerExists(const QString& DatabaseName, uint32_t ServerId, bool& Exists, QString& Error) override;
    // 16.
    QString UpdateVersion() override;

    QString GetLicName() override { return FLicName; }
    TDateTime EnrollDate() override;
    // This computer's first IPv4 address and its name.
    QString GetClientIPAddress() override;
    QString GetClientComputerName() override;

    // The key store of the web-map keys: the installation is the server's
    // identification text, the client this computer's name.
    QString GetServerInstallationId() override { return FServerIdText; }
    QString GetConnectionClientName() override;

    // One round of the message poll: every waiting message to its handler,
    // at most 1000 a round; nothing while a handler of this client runs.
    void PollMessages();
    // The client table anew from the server (also on mtUpdateClients).
    void UpdateClients() override;

    bool ServerIsDLL() const { return FAddress.compare(cAscDllAddress, Qt::CaseInsensitive) == 0; }
    // The data folder of the in-process server that the next Connect to
    // "<dll>" reaches; empty: the program's own server. A second folder is
    // a second server, with its own ServerId.
    void SetDllDataPath(const QString& DataPath) { FDllDataPath = DataPath; }
    QString DllDataPath() const { return FDllDataPath; }
    const QTimer& MsgTimer() const { return *FMsgTimer; }
    // The application record of the last connect (null before).
    std::shared_ptr<TApplicationData> AppRecord() const;
    // The client's text of its program: name, version and protocol.
    QString VersionInfo() const;
    // The bytes of the connect request for the fields held now.
    QByteArray ConnectRequest() const;
    // The bytes of a login request.
    static QByteArray LoginRequest(const QString& OsUser, const QString& UserName, const QString& Password,
                                   const QString& NewPassword, bool ChangePassword);
    // The most messages one round of the poll fetches.
    static constexpr int cMaxMessagesPerTick = 1000;

private:
    bool HasSession() const;
    // One request of the application session: the reply, or nothing with the
    // error's text in Error (also when there is no session: Error empty).
    std::optional<QByteArray> Request(uint32_t MsgID, const QByteArray& Data, QString& Error);
    // A request whose failure is shown as Operation + ": " + the error
    // text; the reply is handed to Read, and a reply that ends early is a
    // failure too. False on failure and without a session. A failure for
    // the lost connection goes to the log alone when someone listens for
    // the loss (OnConnectionLost): that one tells the user, once.
    template <typename TRead>
    bool Shown(const QString& Operation, uint32_t MsgID, const QByteArray& Data, TRead Read);
    // A request whose failure comes back as text (the layer's, or that of
    // a reply that ends early) in Error; nothing is shown.
    template <typename TRead>
    bool Quiet(uint32_t MsgID, const QByteArray& Data, QString& Error, TRead Read);
    // A synchronisation request answered by a result byte and a byte text.
    bool SyncResultAndText(uint32_t MsgID, const QByteArray& Data, QString& Error);
    // A synchronisation request answered by a result byte, what Read takes,
    // the kind of the message and its text; nothing when the request failed
    // (MsgType and Msg then say why).
    template <typename TRead>
    std::optional<bool> SyncWithKind(uint32_t MsgID, const QByteArray& Data, const QString& NoSession,
                                     TMsgType& MsgType, QString& Msg, TRead Read);
    void ReleaseLibrary();

    IidaManagerPtr FIda;
    QString FAppSessionName;
    QString FLocSessionName;
    QString FAddress;
    uint16_t FPort = 0;
    QString FLicName;
    QString FAppName;
    TAppPlatform FAppPlatform = apMap;
    QString FClientIp;
    uint32_t FCID = 0;
    TVersion FServerVersion;
    QString FServerVersionInfo;
    uint32_t FServerId = 0;
    QString FServerIdText;
    QString FServerName;
    bool FLibraryHeld = false;
    QString FDllDataPath;
    // The folder of the server held, empty for the program's own.
    QString FLibraryAt;
    // Guards the record's replacement against the threads that read it.
    mutable TSoftCriticalSection FAppLock;
    std::shared_ptr<TApplicationData> FApp;
    std::unique_ptr<QTimer> FMsgTimer;
    std::array<TReceiveMessageEvent, AscMsgTypeCount> FReceiveMessage;
    TConnectionLostEvent FConnectionLost;
    // Whether the last request failed for the lost connection.
    bool FRequestLost = false;
    TClientDataTable FClientDataTable;
    TSyncKeyMode FSyncKeyMode = smOnline;
    bool FPolling = false;
    struct TSyncCacheEntry
    {
        qint64 Time = 0; // when it was asked, UTC milliseconds since the epoch
        QString DatabaseName;
        TSyncInfoState Result = sisError;
        TSyncProjectState State = psError;
        QString StateMsg;
        TSyncProjectTables Tables;
        TSyncOnlineInfo OnlineInfo;
        TSyncProjectStat Statistics;
    };
    std::vector<TSyncCacheEntry> FSyncInfo;
    // The project state of a database, from the cache or the server.
    TSyncInfoState SyncState(const QString& DatabaseName, TSyncCacheEntry& Answer);
};
using TAscPtr = std::shared_ptr<TAsc>;

// Lets the web-map key store reach the application-server client of the
// calling thread's service registry.
void InstallAscApiKeyProvider();
