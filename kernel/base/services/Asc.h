#pragma once
// The client of the application server.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/ClientData.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/NotBuilt.h"
#include "kernel/base/Records.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/SyncTypes.h"
#include "kernel/base/IStream.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>

class IXmlDocument;
using IXmlDocumentPtr = std::shared_ptr<IXmlDocument>;

// The connection to the server is lost: the error's text.
using TConnectionLostEvent = std::function<void(const QString& Msg)>;
// The server's table of connected sessions.
using TClientDataTable = QList<TClientData>;

// Application-server client. The slots run in the order of the client's
// groups of operations: the application and its owner, the databases, the
// message handlers, the connection, the clients and tables, the server, its
// plugins, synchronisation, and the version update. A client without a
// server (a double, the stand-in of a program without one) answers the
// neutral value of every slot it does not implement.
class IAsc
{
public:
    virtual ~IAsc() = default;

    // 1. The application: from the application record and what Connect was given.
    virtual QString GetCfgDbName() = 0;
    virtual QString GetAppName() = 0;
    virtual TAppPlatform AppPlatform() const { return apMap; }
    virtual QString GetClientIp() = 0;
    // 2. The owner of the running application, from the application record.
    virtual uint32_t GetAppOwner() = 0;
    virtual QString GetAppOwnerName() { return QString(); }
    // The map extent that the application covers.
    virtual TMapRectF GetWorkingRect() = 0;
    // 3. The titles and the graphic file the application offers to attach
    // when a user has none; empty when it names none.
    virtual QString AppTitle() = 0;
    virtual QString WndTitle() = 0;
    virtual QString DefaultAppTableName()
    {
        KARBO_NOT_BUILT("the application record's default graphic file");
        return QString();
    }
    // 4. The database of a layer kind, and of an application module (that
    // of the graphic files when the module has none).
    virtual QString GetDbProxy(TLayerType Layer) = 0;
    virtual QString GetAppModuleProxy(TAppModule Module) = 0;
    // 5. The handler of a lost connection (it runs once, from the message
    // poll) and of each kind of message; an empty handler clears it.
    // Handlers run on this client's thread; Get lets a caller chain.
    virtual TConnectionLostEvent GetOnConnectionLost() = 0;
    virtual void SetOnConnectionLost(const TConnectionLostEvent& Handler) = 0;
    virtual TReceiveMessageEvent GetReceiveMessage(TAscMsgType MsgType) = 0;
    virtual void SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler) = 0;
    // 6. The session identifier that the server gave at connect; 0 when not connected.
    virtual int32_t OwnCID() const = 0;
    // 7. The owner's locality, from the application record.
    virtual QString LocalityName() { return QString(); }
    // 8. Named text values that the server keeps for all its clients; empty
    // for a key that holds none.
    virtual QString GetKeyValue(const QString& Key) = 0;
    virtual void SetKeyValue(const QString& Key, const QString& Value) = 0;
    // 9. The application variables: one by name (without regard to case)
    // and all of them as "name=value" parts joined by ";"; empty while no
    // application record exists.
    virtual QString GetAppvar(const QString& Name) = 0;
    virtual QString AppVars() { return QString(); }
    // 10. How the client hands out synchronised key values.
    virtual TSyncKeyMode GetSyncKeyMode() = 0;
    virtual void SetSyncKeyMode(TSyncKeyMode Mode) { (void)Mode; }
    // 11. Connects this client as a session of its own named AppSessionName and
    // makes it the database manager's default session; Error says why not.
    virtual bool Connect(TAppPlatform AppPlatform, const QString& AppSessionName, const QString& LocSessionName,
                         const QString& Address, uint16_t Port, const QString& LicName, const QString& AppName,
                         const QString& ClientIp, QString& Error) = 0;
    virtual void Disconnect() = 0;
    // Asks the server to accept the user. True with UserId set when it does;
    // otherwise StateType and StateMsg say why, and ChangePassword whether the
    // server demands a new password.
    virtual bool Login(const QString& UserName, const QString& Password, const QString& NewPassword,
                       uint32_t& UserId, TMsgType& StateType, QString& StateMsg, bool& ChangePassword) = 0;
    // Ends the user's login at the server (the connection stays).
    virtual void Logout() = 0;
    // 12. The connected sessions as last read from the server; the one of a
    // session identifier (an empty record but for CID when absent) and of a
    // user (an empty record when absent).
    virtual TClientDataTable ClientDataTable() = 0;
    // Reads the sessions anew from the server.
    virtual void UpdateClients() {}
    virtual TClientData ClientInfo(int32_t CID)
    {
        TClientData d;
        d.CID = CID;
        return d;
    }
    virtual TClientData FindClient(uint32_t UserID) = 0;
    // Posts a message to the connected client Client (its CID).
    virtual void PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData) = 0;
    // The time of the last change of a table of a database at the server; 0
    // (with the error shown) when the server cannot tell.
    virtual TDateTime GetTableTime(const QString& DatabaseName, const QString& TableName)
    {
        (void)DatabaseName, (void)TableName;
        KARBO_NOT_BUILT("the table time of the server");
        return 0;
    }
    // The size of a table at the server in bytes; 0 (with the error shown)
    // when the server cannot tell.
    virtual int64_t GetTableSize(const QString& DatabaseName, const QString& TableName)
    {
        (void)DatabaseName, (void)TableName;
        return 0;
    }
    // 13. The server: what Connect was given (for a further client of the
    // same identity) and what the server told of itself (empty and 0 before
    // the first connect).
    virtual QString ServerAddress() = 0;
    virtual uint16_t ServerPort() = 0;
    virtual TVersion ServerVersion() const { return TVersion(); }
    virtual QString ServerVersionInfo() const { return QString(); }
    virtual QString ServerName() const { return QString(); }
    virtual uint32_t ServerId() const { return 0; }
    // 14. The application server's current date and time.
    virtual TDateTime ServerTime() = 0;
    // The server's applications, joined by ","; the database of a layer kind
    // in one of them.
    virtual QString AppList() { return QString(); }
    virtual QString AppDbProxy(const QString& AppName, TLayerType Layer)
    {
        (void)AppName, (void)Layer;
        return QString();
    }
    // The server's list of application entries (each an application it
    // serves, with its title and databases): the entry that uses a database,
    // the application name and title of an entry, the entries of an
    // application joined by "," (all of them for an empty name), and the
    // database an entry uses for a layer kind. Empty when none; a failed
    // request is shown.
    virtual QString FindAppEntryByDatabase(const QString& DatabaseName)
    {
        (void)DatabaseName;
        return QString();
    }
    virtual QString AppEntryAppName(const QString& AppEntry)
    {
        (void)AppEntry;
        return QString();
    }
    virtual QString AppEntryAppTitle(const QString& AppEntry)
    {
        (void)AppEntry;
        return QString();
    }
    virtual QString AppEntryList(const QString& AppName)
    {
        (void)AppName;
        return QString();
    }
    virtual QString AppEntryDbProxy(const QString& AppEntry, TLayerType Layer)
    {
        (void)AppEntry, (void)Layer;
        return QString();
    }
    // True when some layer kind's database is DatabaseName (A to Z compared
    // without regard to case).
    virtual bool IsProxy(const QString& DatabaseName) = 0;
    // The server's plugins: their list and statistics (texts of the
    // server's), whether one exists, its description, and a request to one
    // as an XML document (Reply gets the answer, or an "error" value) or as
    // bytes (Reply gets them, none for an empty answer; Msg says why not).
    virtual QString PluginList() { return QString(); }
    virtual QString PluginStatistics() { return QString(); }
    virtual bool PluginExists(const QUuid& PluginId)
    {
        (void)PluginId;
        return false;
    }
    virtual QString PluginInfo(const QUuid& PluginId)
    {
        (void)PluginId;
        return QString();
    }
    virtual TPluginMessageResult PluginMessage(const QUuid& PluginId, int32_t ActionId,
                                               const IXmlDocumentPtr& Request, IXmlDocumentPtr& Reply)
    {
        (void)PluginId, (void)ActionId, (void)Request;
        Reply.reset();
        return mrConnNotEstablished;
    }
    virtual bool PluginMessage(const QUuid& PluginId, int32_t ActionId, const IStreamPtr& Request,
                               IStreamPtr& Reply, QString& Msg)
    {
        (void)PluginId, (void)ActionId, (void)Request;
        Reply.reset();
        Msg.clear();
        return false;
    }
    // 15. Synchronisation with other servers. None of these shows anything:
    // failures come back in Error or Msg (and MsgType).
    // Tells the server that a record of the shared user information changed
    // (taModify after a write, taRemove after a delete). False with Error
    // when the server refuses or cannot be asked; a client without a server
    // cannot tell anybody.
    virtual bool SyncUserInfoUpdate(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID, QString& Error)
    {
        (void)Action, (void)Kind, (void)ID;
        Error = QStringLiteral("Spojení se servrem nenavázáno");
        return false;
    }
    // A text to the users RecipeUsers of the servers RecipeServers.
    virtual bool SyncSendMsg(const TCardinalDynArray& RecipeServers, const TCardinalDynArray& RecipeUsers,
                             const QString& Msg, QString& Error)
    {
        (void)RecipeServers, (void)RecipeUsers, (void)Msg;
        Error = QStringLiteral("Spojení se servrem nenavázáno");
        return false;
    }
    // The head, and then the records, of a synchronised table as bytes
    // (none when empty).
    virtual bool SyncDownloadTableHead(const QString& TableName, IStreamPtr& Data, TMsgType& MsgType, QString& Msg)
    {
        (void)TableName;
        Data.reset();
        MsgType = mtErr;
        Msg = QStringLiteral("Spojení se serverem nenavázáno");
        return false;
    }
    virtual bool SyncDownloadTableRecs(IStreamPtr& Data, TMsgType& MsgType, QString& Msg)
    {
        Data.reset();
        MsgType = mtErr;
        Msg = QStringLiteral("Spojení se servrem nenavázáno");
        return false;
    }
    // The archived changes of the objects Idts of a table.
    virtual bool SyncDbHistory(const QList<TGrfIdt>& Idts, const QString& TableName, TArchiveDbHistoryRecs& History,
                               TMsgType& MsgType, QString& Msg)
    {
        (void)Idts, (void)TableName, (void)MsgType;
        History.clear();
        Msg.clear();
        return false;
    }
    // Hands the archived action GroupId of a database to synchronisation.
    virtual bool SyncArchiveUpdate(const QString& DatabaseName, uint32_t GroupId, QString& Error)
    {
        (void)DatabaseName, (void)GroupId;
        Error = QStringLiteral("Spojení se servrem nenavázáno");
        return false;
    }
    // A number under Key of the database that the server has handed out to
    // nobody before, not below Min, reserving Count numbers. False when the
    // server refuses; MsgType and Msg say why.
    virtual bool SyncUniqueNumber(const QString& DatabaseName, const QString& Key, int32_t Min, int32_t Count,
                                  int32_t& Number, TMsgType& MsgType, QString& Msg) = 0;
    // Fetches one part of a document of a synchronised table.
    virtual bool SyncDownloadDocPart(const QString& DatabaseName, const QString& TableName, int32_t DocId,
                                     int32_t Part, TMsgType& MsgType, QString& Msg)
    {
        (void)DatabaseName, (void)TableName, (void)DocId, (void)Part;
        MsgType = mtErr;
        Msg = QStringLiteral("Spojení se servrem nenavázáno");
        return false;
    }
    // The state of the synchronisation project of a database.
    virtual TSyncInfoState SyncInfo(const QString& DatabaseName, TSyncProjectState& State, QString& StateMsg,
                                    TSyncProjectTables& Tables, TSyncOnlineInfo& OnlineInfo,
                                    TSyncProjectStat& Statistics)
    {
        (void)DatabaseName, (void)Statistics;
        State = psError;
        StateMsg = QStringLiteral("Spojení se serverem nenavázáno");
        Tables.clear();
        OnlineInfo.clear();
        return sisError;
    }
    // Whether the table is synchronised with the server (Exists). False when
    // the server could not be asked; Error says why.
    virtual bool SyncTableExists(const QString& DatabaseName, const QString& TableName, bool& Exists,
                                 QString& Error) = 0;
    // Whether the table may be written (with Check: also checked) under the
    // synchronisation state of its database; Msg says why not.
    virtual bool SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check,
                                 QString& Msg) = 0;
    // Whether the server ServerId is online in the database's project.
    virtual bool SyncServerExists(const QString& DatabaseName, uint32_t ServerId, bool& Exists, QString& Error)
    {
        (void)DatabaseName, (void)ServerId;
        Exists = false;
        Error.clear();
        return true;
    }
    // 16. The server's text about an update of the program.
    virtual QString UpdateVersion() { return QStringLiteral("Spojení se servrem nenavázáno"); }

    // Of this program: the licence name Connect was given, when the
    // installation was enrolled (0 when the record names none), and the
    // IPv4 address and name of this computer as the users log keeps them
    // (empty when they cannot be told).
    virtual QString GetLicName() = 0;
    virtual TDateTime EnrollDate() { return 0; }
    virtual QString GetClientIPAddress() { return QString(); }
    virtual QString GetClientComputerName() { return QString(); }
};
using IAscPtr = std::shared_ptr<IAsc>;
