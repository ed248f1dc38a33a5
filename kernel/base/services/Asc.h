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

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The connection to the server is lost: the error's text.
using TConnectionLostEvent = std::function<void(const QString& Msg)>;
enum TSyncInfoState : uint8_t { sisError, sisProjectOk, sisProjectNotFound };
// The server's table of connected sessions.
using TClientDataTable = QList<TClientData>;

// Application-server client.
class IAsc
{
public:
    virtual ~IAsc() = default;
    // The application server's current date and time.
    virtual TDateTime ServerTime() = 0;
    // Name and owner of the running application and the database of the
    // users' configuration, from the application record.
    virtual QString GetAppName() = 0;
    virtual uint32_t GetAppOwner() = 0;
    virtual QString GetCfgDbName() = 0;
    // The graphic file the application offers to attach when a user has
    // none; empty when it names none.
    virtual QString DefaultAppTableName()
    {
        KARBO_NOT_BUILT("the application record's default graphic file");
        return QString();
    }
    // The database of an application module; the application's own database
    // when the module has none.
    virtual QString GetAppModuleProxy(TAppModule Module) = 0;
    // Sets the handler of the messages of one kind that other clients send to
    // this one; an empty handler clears it. Handlers run on this client's thread.
    virtual void SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler) = 0;
    // Posts a message to the connected client Client (its CID).
    virtual void PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData) = 0;
    // The connected client of a user; a record with CID 0 when there is none.
    virtual TClientData FindClient(uint32_t UserID) = 0;
    // Asks the server to accept the user. True with UserId set when it does;
    // otherwise StateType and StateMsg say why, and ChangePassword whether the
    // server demands a new password.
    virtual bool Login(const QString& UserName, const QString& Password, const QString& NewPassword,
                       uint32_t& UserId, TMsgType& StateType, QString& StateMsg, bool& ChangePassword) = 0;
    // Whether the table may be written under the synchronisation state of its
    // local database; Msg says why not.
    virtual bool SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check,
                                 QString& Msg) = 0;
    // Whether the table is synchronised with the server (Exists). False when
    // the server could not be asked; Error says why.
    virtual bool SyncTableExists(const QString& DatabaseName, const QString& TableName, bool& Exists,
                                 QString& Error) = 0;
    // A number under Key of the database that the server has handed out to
    // nobody before, not below Min, reserving Count numbers. False when the
    // server refuses; MsgType and Msg say why.
    virtual bool SyncUniqueNumber(const QString& DatabaseName, const QString& Key, int32_t Min, int32_t Count,
                                  int32_t& Number, TMsgType& MsgType, QString& Msg) = 0;
    // How the client hands out synchronised key values.
    virtual TSyncKeyMode GetSyncKeyMode() = 0;
    // The map extent that the application covers.
    virtual TMapRectF GetWorkingRect() = 0;
    // Connects this client as a session of its own named AppSessionName and
    // makes it the database manager's default session; Error says why not.
    virtual bool Connect(TAppPlatform AppPlatform, const QString& AppSessionName, const QString& LocSessionName,
                         const QString& Address, uint16_t Port, const QString& LicName, const QString& AppName,
                         const QString& ClientIp, QString& Error) = 0;
    virtual void Disconnect() = 0;
    // What Connect was given, for a further client of the same identity.
    virtual QString ServerAddress() = 0;
    virtual uint16_t ServerPort() = 0;
    virtual QString GetLicName() = 0;
    virtual QString GetClientIp() = 0;
    // Ends the user's login at the server (the connection stays).
    virtual void Logout() = 0;
    // The session identifier that the server gave at connect; 0 when not connected.
    virtual int32_t OwnCID() const = 0;
    // From the application record (empty before the first connect): the
    // titles, the database of a layer kind and the application variables.
    virtual QString AppTitle() = 0;
    virtual QString WndTitle() = 0;
    virtual QString GetDbProxy(TLayerType Layer) = 0;
    virtual QString GetAppvar(const QString& Name) = 0;
    // True when some layer kind's database is DatabaseName (A to Z compared
    // without regard to case).
    virtual bool IsProxy(const QString& DatabaseName) = 0;
    // The installed handler of a message kind, so that a caller can chain to it.
    virtual TReceiveMessageEvent GetReceiveMessage(TAscMsgType MsgType) = 0;
    // The handler of a lost connection; it runs once, from the message poll.
    virtual TConnectionLostEvent GetOnConnectionLost() = 0;
    virtual void SetOnConnectionLost(const TConnectionLostEvent& Handler) = 0;
    // The connected sessions as last read from the server.
    virtual TClientDataTable ClientDataTable() = 0;
    // Named text values that the server keeps for all its clients; empty for
    // a key that holds none.
    virtual QString GetKeyValue(const QString& Key) = 0;
    virtual void SetKeyValue(const QString& Key, const QString& Value) = 0;
    // The identity number of the server this client is connected to; 0
    // before the first connect.
    virtual uint32_t ServerId() const { return 0; }
    // The time of the last change of a table of a database at the server; 0
    // (with the error shown) when the server cannot tell.
    virtual TDateTime GetTableTime(const QString& DatabaseName, const QString& TableName)
    {
        (void)DatabaseName, (void)TableName;
        KARBO_NOT_BUILT("the table time of the server");
        return 0;
    }

    // The server's name from the connect reply; empty before the first
    // connect (and in a client without a server).
    virtual QString ServerName() const { return QString(); }
    // From the application record: the owner's name and the time at which
    // the installation was enrolled (0 when the record names none).
    virtual QString GetAppOwnerName() { return QString(); }
    virtual TDateTime EnrollDate() { return 0; }
    // The IPv4 address and the name of this computer, as the users log
    // keeps them; empty when they cannot be told.
    virtual QString GetClientIPAddress() { return QString(); }
    virtual QString GetClientComputerName() { return QString(); }
    // Tells the server that a record of the shared user information changed
    // (taModify after a write, taRemove after a delete). False with Error
    // when the server refuses or cannot be asked; a client without a server
    // cannot tell anybody.
    virtual bool SyncUserInfoUpdate(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID, QString& Error)
    {
        (void)Action;
        (void)Kind;
        (void)ID;
        Error = QStringLiteral("Spojení se servrem nenavázáno");
        return false;
    }
};
using IAscPtr = std::shared_ptr<IAsc>;
