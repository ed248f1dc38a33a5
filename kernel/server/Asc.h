#pragma once
// TAsc: the client of the application server. It opens a session of the
// database layer to the server (the server inside the program for the address
// "<dll>", in any case), introduces itself, fetches the application record,
// logs users in and out, polls the server's messages on a timer of the main
// thread and carries the numbered requests of the other subsystems.
#include "kernel/base/DateTime.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/server/AppRecord.h"

#include <QByteArray>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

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

    // From the application record (empty before the first connect).
    QString GetCfgDbName() override { return FApp ? FApp->CfgDbName : QString(); }
    QString GetAppName() override { return FAppName; }
    uint32_t GetAppOwner() override { return FApp ? FApp->AppOwner : 0; }
    QString AppTitle() override { return FApp ? FApp->AppTitle : QString(); }
    QString WndTitle() override { return FApp ? FApp->WndTitle : QString(); }
    QString DefaultAppTableName() override { return FApp ? FApp->DefaultAppTableName : QString(); }
    QString GetDbProxy(TLayerType Layer) override { return FApp ? FApp->GetDbProxy(Layer) : QString(); }
    QString GetAppModuleProxy(TAppModule Module) override { return FApp ? FApp->GetAppModuleProxy(Module) : QString(); }
    QString GetAppvar(const QString& Name) override { return FApp ? FApp->GetAppvar(Name) : QString(); }
    TMapRectF GetWorkingRect() override { return FApp ? FApp->WorkingRect : TMapRectF(); }
    bool IsProxy(const QString& DatabaseName) override;
    TAppPlatform AppPlatform() const { return FAppPlatform; }

    TReceiveMessageEvent GetReceiveMessage(TAscMsgType MsgType) override;
    void SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler) override;
    TConnectionLostEvent GetOnConnectionLost() override { return FConnectionLost; }
    void SetOnConnectionLost(const TConnectionLostEvent& Handler) override { FConnectionLost = Handler; }
    int32_t OwnCID() const override { return int32_t(FCID); }

    bool Connect(TAppPlatform AppPlatform, const QString& AppSessionName, const QString& LocSessionName,
                 const QString& Address, uint16_t Port, const QString& LicName, const QString& AppName,
                 const QString& ClientIp, QString& Error) override;
    bool Login(const QString& UserName, const QString& Password, const QString& NewPassword, uint32_t& UserId,
               TMsgType& StateType, QString& StateMsg, bool& ChangePassword) override;
    void Logout() override;
    void Disconnect() override;
    QString ServerAddress() override { return FAddress; }
    uint16_t ServerPort() override { return FPort; }
    QString GetLicName() override { return FLicName; }
    QString GetClientIp() override { return FClientIp; }

    void PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData) override;
    TClientDataTable ClientDataTable() override { return FClientDataTable; }
    TClientData FindClient(uint32_t UserID) override;
    TDateTime ServerTime() override;
    QString GetKeyValue(const QString& Key) override;
    void SetKeyValue(const QString& Key, const QString& Value) override;
    TDateTime GetTableTime(const QString& DatabaseName, const QString& TableName) override;
    bool SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check, QString& Msg) override;
    // A table is synchronised while its database has a synchronisation
    // project; false when the server cannot tell.
    bool SyncTableExists(const QString& DatabaseName, const QString& TableName, bool& Exists,
                         QString& Error) override;
    // The server inside the program numbers no keys: false with the reason.
    bool SyncUniqueNumber(const QString& DatabaseName, const QString& Key, int32_t Min, int32_t Count,
                          int32_t& Number, TMsgType& MsgType, QString& Msg) override;
    TSyncKeyMode GetSyncKeyMode() override { return smOnline; }
    // The state of the synchronisation project of a database, asked once a
    // second at most.
    TSyncInfoState SyncInfo(const QString& DatabaseName, QString& StateMsg);

    // The key store of the web-map keys: the installation is the server's
    // identification text, the client this computer's name.
    QString GetServerInstallationId() override { return FServerIdText; }
    QString GetConnectionClientName() override;

    QString GetAppOwnerName() override { return FApp ? FApp->AppOwnerName : QString(); }
    TDateTime EnrollDate() override { return FApp ? FApp->EnrollDate : 0; }
    // This computer's first IPv4 address and its host name.
    QString GetClientIPAddress() override;
    QString GetClientComputerName() override;
    // Request 4169: false with "Spojení se servrem nenavázáno" without a
    // session, else the server's answer with its text.
    bool SyncUserInfoUpdate(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID, QString& Error) override;

    // One round of the message poll: every waiting message to its handler.
    void PollMessages();
    // The client table anew from the server (also on mtUpdateClients).
    void UpdateClients();

    bool ServerIsDLL() const { return FAddress.compare(cAscDllAddress, Qt::CaseInsensitive) == 0; }
    QString ServerName() const override { return FServerName; }
    uint32_t ServerId() const override { return FServerId; }
    TVersion ServerVersion() const { return FServerVersion; }
    QString ServerVersionInfo() const { return FServerVersionInfo; }
    const QTimer& MsgTimer() const { return *FMsgTimer; }
    // The client's text of its program: name, version and protocol.
    QString VersionInfo() const;
    // The bytes of the connect request for the fields held now.
    QByteArray ConnectRequest() const;
    // The bytes of a login request.
    static QByteArray LoginRequest(const QString& OsUser, const QString& UserName, const QString& Password,
                                   const QString& NewPassword, bool ChangePassword);

private:
    // One request of the application session: the reply, or nothing with the
    // error's text in Error (also when there is no session: Error empty).
    std::optional<QByteArray> Request(uint32_t MsgID, const QByteArray& Data, QString& Error);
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
    std::shared_ptr<TApplicationData> FApp;
    std::unique_ptr<QTimer> FMsgTimer;
    std::array<TReceiveMessageEvent, AscMsgTypeCount> FReceiveMessage;
    TConnectionLostEvent FConnectionLost;
    TClientDataTable FClientDataTable;
    struct TSyncCache
    {
        double Time = 0;
        TSyncInfoState State = sisError;
        QString Msg;
    };
    QHash<QString, TSyncCache> FSyncInfo;
};
using TAscPtr = std::shared_ptr<TAsc>;

// Lets the web-map key store reach the application-server client of the
// calling thread's service registry.
void InstallAscApiKeyProvider();
