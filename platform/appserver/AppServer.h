#pragma once
// The application server inside the program. It owns the data folder's
// databases (through a database manager of its own), keeps the table of
// connected sessions, their logins and waiting messages and a store of key
// values, and answers the numbered requests that the client sends through a
// ctLocalCOM session of the database layer.
//
// All requests arrive on the thread that started the server (the main
// thread); the lock only keeps the session table whole against a session
// closed from elsewhere.
#include "kernel/base/ClientData.h"
#include "kernel/base/MapServices.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRequestHandlers.h"
#include "platform/appserver/AppServerData.h"
#include "platform/appserver/AppServerStore.h"

#include <QList>
#include <QRecursiveMutex>
#include <map>
#include <memory>

class TEngineDatabase;

// What the server answers a change of the shared user information (request
// 4169): true, or false with the text that the client shows. The server
// inside the program keeps no copy of its own and accepts every change;
// tests install a refusal or a count in its place.
using TUserInfoSyncHandler =
    std::function<bool(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID, QString& Msg)>;
// Installs the handler (empty: accept) and returns the one it replaces.
TUserInfoSyncHandler SetAppServerUserInfoSync(TUserInfoSyncHandler Handler);

class TAppServer : public IidaRequestHandler, public std::enable_shared_from_this<TAppServer>
{
public:
    // Opens and provisions the data folder; null with Error on failure.
    // With OwnNames the server's databases are names of its own, not the
    // process's aliases: a second server beside the first, over another
    // folder, whose databases bear the same names.
    static std::shared_ptr<TAppServer> Start(const QString& DataPath, const TAdminPasswordNotifier& Notifier,
                                             QString& Error, bool OwnNames = false);
    ~TAppServer() override;

    IidaRequestConnectionPtr OpenConnection(TIdaError& Error) override;

    // One request of the connection Conn.
    bool Process(int Conn, uint32_t MsgID, const QByteArray& Request, QByteArray& Reply, TIdaError& Error);
    // The connection's session closed: its client leaves the table.
    void Drop(int Conn);

    uint32_t ServerId() const { return FServerId; }
    // The folders of a server with names of its own (empty otherwise),
    // which its connections hand to their sessions.
    QHash<QString, QString> DatabasePaths() const;
    // Sets the application variable Name (an empty Value removes it); the
    // application record of the next login carries it.
    bool SetAppVar(const QString& Name, const QString& Value, QString& Error);
    // The number of sessions connected by request 4104.
    int ClientCount() const;
    // Unlocks the account of the login name as the owner of the data folder
    // does: its lock, its count of wrong passwords and its wait go; the
    // users' log says so. False with Error for an unknown name.
    bool UnlockAccount(const QString& LoginName, QString& Error);

private:
    friend class TEmbeddedClientStore;
    struct TClient
    {
        bool Connected = false;
        TClientData Data;
        QList<TAppServerMessage> Queue;
    };

    TAppServer() = default;
    TAppServerConnectReply DoConnect(TClient& Client, const TClientData& Data);
    QByteArray DoAppSettings() const;
    TAppServerLoginReply DoLogin(TClient& Client, const QString& Name, QString Password, QString NewPassword);
    QList<TClientData> DoClients() const;
    // Whether no account but UserID may administer the installation and
    // log in (an administrator not locked); true when it cannot be told.
    bool LastAdministrator(uint32_t UserID);
    // An entry of the users' log about the account UserID, from the
    // client's computer; a lost one goes to the program's log.
    void WriteUsersLog(const TClient& Client, uint32_t UserID, const QString& Msg);
    // False with Error for a message the sender may not send.
    bool DoPostMessage(const TClient& Client, uint32_t Recipient, uint8_t Kind, const QString& Text,
                       QString& Error);
    // Whether the user holds the right of that "\\"-separated name by the
    // stored right sets; false with Error when they cannot be read.
    bool UserHoldsRight(uint32_t UserID, const QString& Right, QString& Error);
    QString KeyValue(const QString& Key);
    // False when the value could not be written; Cause, when given, gets why.
    bool SetKeyValue(const QString& Key, const QString& Value, QString* Cause = nullptr);
    IidaTablePtr OpenTable(const QString& Database, const QString& Table);
    // Tells every other connected client that the client table changed.
    void NotifyClientsChanged(int Conn);
    // Every application the server serves: its own entry, and every entry the
    // data folder's list of applications (cAppServerAppsFile) holds.
    QList<TAppServerAppEntry> AppEntries() const;
    // The size of a table of one of the server's databases in bytes: its
    // records and the blobs they hold (a raster's tiles); false with Error
    // when the database or the table does not exist.
    bool TableSize(const QString& Database, const QString& Table, int64_t& Size, QString& Error);
    // False with Error when the database or the table does not exist.
    bool TableExists(const QString& Database, const QString& Table, QString& Error);
    // When a table of one of the server's databases was last changed; false
    // with Error when the database or the table does not exist.
    bool TableTime(const QString& Database, const QString& Table, TDateTime& Time, QString& Error);
    // The store file of a database of the server, read only; null when it
    // cannot be opened.
    std::shared_ptr<TEngineDatabase> OpenStore(const QString& Database);

    mutable QRecursiveMutex FLock;
    std::shared_ptr<TidaManager> FIda;
    QString FSession;
    QString FDataPath;
    bool FOwnNames = false;
    std::map<int, TClient> FClients;
    int FNextConn = 1;
    uint32_t FNextCID = 1;
    uint32_t FServerId = 0;
    QString FInstallationId;
    // When the data folder was first provisioned, kept among its values.
    double FEnrollDate = 0;
    // The graphic file that the application offers to users without one,
    // kept among its values.
    QString FDefaultAppTable;
    // The territory of the application, kept among its values.
    TMapRectF FWorkingRect;
};
using TAppServerPtr = std::shared_ptr<TAppServer>;
