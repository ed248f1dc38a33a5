#pragma once
// One protocol, two stores. The application server's numbered requests are
// decoded and their replies encoded once (AppServerAnswer); what a request
// asks of the server's state and decisions goes to a store, one object per
// client connection: the data folder of the server inside the program, or a
// database server whose every decision is one of its own functions.
//
// What the request handling passes to a store is untrusted (it comes from a
// client's bytes): a store makes every check itself. The handling only reads
// and writes bytes. Called on the thread that owns the connection.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/ClientData.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/UserRecords.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// What the server answers a connect (request 4104).
struct TAppServerConnectReply
{
    uint32_t CID = 0;          // 0: refused, with Refusal
    QString Refusal;
    uint32_t ServerId = 0;
    QString ServerIdText;
    QString ServerName;
    QString VersionInfo;
};

// What the server answers a login (request 4103).
struct TAppServerLoginReply
{
    uint32_t UserID = 0;       // 0: not logged in
    TMsgType State = mtErr;
    QString Text;
    bool ChangePassword = false;
};

// One waiting message (request 4112); Kind mtNone when there is none.
struct TAppServerMessage
{
    TAscMsgType Kind = mtNone;
    QString Text;
    uint32_t Sender = 0;
};

// One application the server serves: its entry name, application name and
// title, the databases it uses and the one of each layer kind it names.
struct TAppServerAppEntry
{
    QString Entry;
    QString AppName;
    QString Title;
    QStringList Databases;
    QHash<int, QString> Proxies;
};
// The server's own entry in its list of applications.
TAppServerAppEntry AppServerOwnEntry();

class IAppServerStore
{
public:
    virtual ~IAppServerStore() = default;
    // Whether the connection's client connected (request 4104 answered with
    // an identifier); every other request needs it.
    virtual bool Connected() = 0;
    // A client asks to connect with its data (CID and times are the store's).
    virtual TAppServerConnectReply Connect(const TClientData& Data) = 0;
    // The application record as the client reads it (XML text, UTF-8).
    virtual QByteArray AppSettings() = 0;
    // A login; NewPassword empty when the client changes nothing.
    virtual TAppServerLoginReply Login(const QString& Name, const QString& Password, const QString& NewPassword) = 0;
    virtual void Logout() = 0;
    // The client leaves the table (the connection stays until closed).
    virtual void Disconnect() = 0;
    virtual QList<TClientData> Clients() = 0;
    // The caller's oldest message, taken from its queue.
    virtual TAppServerMessage Poll() = 0;
    // False with Error when the message is refused.
    virtual bool PostMessage(uint32_t Recipient, uint8_t Kind, const QString& Text, QString& Error) = 0;
    // False with Error when the key may not be read or written.
    virtual bool KeyValue(const QString& Key, QString& Value, QString& Error) = 0;
    virtual bool SetKeyValue(const QString& Key, const QString& Value, QString& Error) = 0;
    // The server's clock, local time.
    virtual TDateTime ServerTime() = 0;
    // False with Error when the database or the table does not exist.
    virtual bool TableTime(const QString& Database, const QString& Table, TDateTime& Time, QString& Error) = 0;
    virtual bool TableSize(const QString& Database, const QString& Table, int64_t& Size, QString& Error) = 0;
    // A change of the shared user information (request 4169): true, or
    // false with the text that the client shows.
    virtual bool UserInfoChange(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID, QString& Msg) = 0;
    // The applications the server serves (requests 4192 to 4198); a store
    // without a list of its own serves its one application.
    virtual QList<TAppServerAppEntry> AppEntries() { return {AppServerOwnEntry()}; }
};

// The database of a layer kind in the server's one application (request
// 4195, and the proxies of the application record).
QString AppServerDbProxy(TLayerType Layer);


// One request of a client: true with the reply bytes, or false with the
// error that the client shows. Requests that end early are failed requests;
// a store's exception fails the request, never the server.
bool AppServerAnswer(IAppServerStore& Store, uint32_t MsgID, const QByteArray& Request, QByteArray& Reply,
                     TIdaError& Error);

// The application record's XML for the server's values: the graphic file
// offered by default, the territory, the application's variables and when
// the installation was provisioned. Both stores send it.
struct TAppServerRecordValues
{
    QString InstallationId;
    QString DefaultAppTable;
    TMapRectF WorkingRect;
    QStringList Vars;
    double EnrollDate = 0;
};
QByteArray AppServerRecordXml(const TAppServerRecordValues& Values);
