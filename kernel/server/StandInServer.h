#pragma once
// Stand-ins of the application-server client, the archive of changes and the
// lock manager, behind their interfaces, for the program and its tests until
// the application server's own client comes.
//
// TStandInServer plays the server of one process: it holds what a server
// would send (the application record, the accounts) and the connected
// clients, and carries the messages between them. A TStandInAsc is one client
// of it; connecting adds a database session of the given name, on the same
// databases, to the client's database manager. Clients may live on different
// threads: a message reaches its client's handler on that client's thread,
// from its event loop, as a real client receives it from its message poll.
#include "kernel/base/MapServices.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/ida/IdaTypes.h"
#include "kernel/server/LockMgr.h"

#include <QMap>
#include <QList>
#include <QMutex>
#include <QObject>
#include <array>
#include <memory>

class IidaDataSource;

// The application record and the session of the stand-in server.
struct TStandInApplication
{
    QString AppName;
    uint32_t AppOwner = 0;
    QString CfgDbName;
    // The application's own database, for modules without one of their own.
    QString AppDbName;
    QMap<TAppModule, QString> ModuleDbNames;
    TMapRectF WorkingRect;
    // The session that every client connects as, under the client's own
    // session name (the name here is ignored).
    TidaSessionConfig Session;
};

struct TStandInAccount
{
    QString LoginName;
    QString Password;
    uint32_t UserID = 0;
};

class TStandInInbox;

class TStandInServer
{
public:
    explicit TStandInServer(const TStandInApplication& Application) : FApplication(Application) {}

    const TStandInApplication& Application() const { return FApplication; }
    // Adds an account, or replaces the one with the same login name.
    void AddAccount(const TStandInAccount& Account);

    // For the clients: an account by its login name (compared without regard
    // to case) and password; false when none matches. NewPassword, when not
    // empty, replaces the password of the matching account.
    bool CheckAccount(const QString& LoginName, const QString& Password, const QString& NewPassword,
                      TStandInAccount& Account);
    // Registers a connected client and gives it its identifier (never 0).
    int32_t AddClient(const TClientData& Data, const std::shared_ptr<TStandInInbox>& Inbox);
    void RemoveClient(int32_t CID);
    void SetClientUser(int32_t CID, uint32_t UserID, const QString& UserName);
    // The first connected client of the user; CID 0 when there is none.
    TClientData FindClient(uint32_t UserID) const;
    // Queues the message for the client's thread, or with Recipient 0 for
    // every connected client; false when it reaches none.
    bool Post(int32_t Recipient, uint32_t Sender, TAscMsgType MsgType, const QString& MsgData);

private:
    struct TClient
    {
        TClientData Data;
        std::weak_ptr<TStandInInbox> Inbox;
    };
    const TStandInApplication FApplication;
    mutable QMutex FLock;
    QList<TStandInAccount> FAccounts;
    QList<TClient> FClients;
    int32_t FLastCID = 0;
};
using TStandInServerPtr = std::shared_ptr<TStandInServer>;

// The receiving end of one client: lives on the client's thread and holds
// the client's message handlers, which only that thread touches.
class TStandInInbox : public QObject
{
    Q_OBJECT

public:
    std::array<TReceiveMessageEvent, AscMsgTypeCount> Handlers;
    void Deliver(uint32_t Sender, TAscMsgType MsgType, const QString& MsgData);
};

class TStandInAsc : public IAsc
{
public:
    // Ida is the database manager of the client's registry; it is not kept alive.
    TStandInAsc(const std::shared_ptr<IidaManager>& Ida, const TStandInServerPtr& Server);
    ~TStandInAsc() override;
    TStandInAsc(const TStandInAsc&) = delete;
    TStandInAsc& operator=(const TStandInAsc&) = delete;

    const TStandInServerPtr& Server() const { return FServer; }
    void SetWorkingRect(const TMapRectF& Value) { FWorkingRect = Value; }
    // The client's identifier; 0 while not connected.
    int32_t OwnCID() const override { return FCID; }

    TDateTime ServerTime() override;
    QString GetAppName() override { return FServer->Application().AppName; }
    uint32_t GetAppOwner() override { return FServer->Application().AppOwner; }
    QString GetCfgDbName() override { return FServer->Application().CfgDbName; }
    QString GetAppModuleProxy(TAppModule Module) override;
    void SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler) override;
    // Posting to a client that is not connected writes an error line.
    void PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData) override;
    TClientData FindClient(uint32_t UserID) override { return FServer->FindClient(UserID); }
    // False, outputs untouched, while not connected.
    bool Login(const QString& UserName, const QString& Password, const QString& NewPassword, uint32_t& UserId,
               TMsgType& StateType, QString& StateMsg, bool& ChangePassword) override;
    // Nothing is synchronised here: always true.
    bool SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check, QString& Msg) override;
    // No table is synchronised, so an archived action has nothing to hand
    // over: always true.
    bool SyncArchiveUpdate(const QString& DatabaseName, uint32_t GroupId, QString& Error) override;
    // No table is synchronised: Exists is false, the request succeeds.
    bool SyncTableExists(const QString& DatabaseName, const QString& TableName, bool& Exists,
                         QString& Error) override;
    // There is no server to number keys: false with the reason.
    bool SyncUniqueNumber(const QString& DatabaseName, const QString& Key, int32_t Min, int32_t Count,
                          int32_t& Number, TMsgType& MsgType, QString& Msg) override;
    TSyncKeyMode GetSyncKeyMode() override { return smOnline; }
    TMapRectF GetWorkingRect() override { return FWorkingRect; }
    bool Connect(TAppPlatform AppPlatform, const QString& AppSessionName, const QString& LocSessionName,
                 const QString& Address, uint16_t Port, const QString& LicName, const QString& AppName,
                 const QString& ClientIp, QString& Error) override;
    // Closes the client's session and leaves the server.
    void Disconnect() override;
    QString ServerAddress() override { return FAddress; }
    uint16_t ServerPort() override { return FPort; }
    QString GetLicName() override { return FLicName; }
    QString GetClientIp() override { return FClientIp; }
    // The stand-in keeps no logins, titles, layer databases, variables,
    // client table or key values of its own: neutral answers.
    void Logout() override {}
    QString AppTitle() override { return GetAppName(); }
    QString WndTitle() override { return GetAppName(); }
    QString GetDbProxy(TLayerType) override { return FServer->Application().AppDbName; }
    QString GetAppvar(const QString&) override { return {}; }
    bool IsProxy(const QString& DatabaseName) override;
    TReceiveMessageEvent GetReceiveMessage(TAscMsgType MsgType) override;
    TConnectionLostEvent GetOnConnectionLost() override { return FConnectionLost; }
    void SetOnConnectionLost(const TConnectionLostEvent& Handler) override { FConnectionLost = Handler; }
    TClientDataTable ClientDataTable() override { return {}; }
    QString GetKeyValue(const QString& Key) override { return FKeyValues.value(Key); }
    void SetKeyValue(const QString& Key, const QString& Value) override { FKeyValues.insert(Key, Value); }

private:
    std::weak_ptr<IidaManager> FIda;
    TStandInServerPtr FServer;
    std::shared_ptr<TStandInInbox> FInbox;
    TMapRectF FWorkingRect;
    int32_t FCID = 0;
    uint32_t FUserID = 0;
    QString FSessionName;
    QString FAddress;
    uint16_t FPort = 0;
    QString FLicName;
    QString FClientIp;
    TConnectionLostEvent FConnectionLost;
    QMap<QString, QString> FKeyValues;
};

// One call of the archive, as the stand-in keeps it.
struct TStandInArchiveStep
{
    enum TKind { skBegin, skDb, skEnd, skObj };
    TKind Kind = skBegin;
    // skBegin
    QString Caption;
    QStringList DatabaseNames;
    uint32_t User = 0;
    TDateTime StartTime = 0;
    // skDb, skObj: the table, the identifier and the records as XML text
    // (empty when the record was not given); skObj also the object's name.
    QString TableName;
    QString ObjectName;
    TGrfIdt Idt;
    QString OldRec;
    QString NewRec;
};

// Keeps the calls of one session as a list and archives nothing; there is no
// undo. Its configuration has no settings.
class TStandInArchiveMgr : public IArchiveMgr, public IArchiveMarks
{
public:
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;
    void MemoryBegin(const QString& Caption, const QStringList& DatabaseNames, uint32_t User,
                     TDateTime StartTime) override;
    void MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                  const void* NewRec) override;
    void MemoryEnd() override;
    void MemoryObj(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const QString& ObjectName,
                   const void* OldRec, const void* NewRec) override;

    // Changes recorded after the mark are dropped again by MemoryBackToMark.
    void MemoryMark() override;
    void MemoryBackToMark() override;

    const QList<TStandInArchiveStep>& Steps() const { return FSteps; }
    // The steps of one kind, in the order they came.
    QList<TStandInArchiveStep> StepsOf(TStandInArchiveStep::TKind Kind) const
    {
        QList<TStandInArchiveStep> steps;
        for (const TStandInArchiveStep& s : FSteps)
            if (s.Kind == Kind)
                steps << s;
        return steps;
    }
    // Blocks opened and not yet closed.
    int Depth() const { return FDepth; }

private:
    QList<TStandInArchiveStep> FSteps;
    int FDepth = 0;
    qsizetype FMark = 0;
};

// Temporary locks of records, kept in memory for the users of one lock
// manager, apart from the locks of the program's sessions. The logged-in
// user and the users' names come from the thread's system administration
// unless given.
class TStandInLockMgr : public TLockMgr
{
public:
    explicit TStandInLockMgr(TActiveUserProc ActiveUser = {}, TUserNameProc UserName = {})
        : TLockMgr(std::make_shared<TLockTable>(), std::move(ActiveUser), std::move(UserName), [] { return 0; },
                   std::make_shared<TLockTable>())
    {
    }
};
