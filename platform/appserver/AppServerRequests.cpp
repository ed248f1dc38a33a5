/*
 * Turns numbered binary requests into calls of the store and packs the results into replies, so
 * the store deals in values and not in the wire layout. AppServerAnswer is the entry: it checks
 * the connection, dispatches on the number and turns exceptions into an error. Requests and
 * replies are positional, so the order of the read and write calls is the protocol itself and must
 * match the client's. The application record and the choice of a database for each layer kind are
 * also built here.
 */
#include "platform/appserver/AppServerStore.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Xml.h"
#include "kernel/server/AppRecord.h"
#include "kernel/server/Asc.h"
#include "kernel/server/AscWire.h"
#include "platform/appserver/AppServerData.h"

namespace {

// A time as the server sends it: local "yyyy-mm-ddThh:nn:ss.zzz", to the
// millisecond, so that two writes within a second compare in their order.
QString IsoMs(TDateTime Time)
{
    return DateTimeToQDateTime(Time).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// What the synchronisation requests answer: the server keeps no project.
const QString cNoSyncProject = QStringLiteral("Server nemá synchronizační projekt");

// A refusal begins with a zero where an accepted client finds its connection number, so the first
// field tells which layout follows: a zero and a reason, or the version and the server's identity.
QByteArray ConnectReply(IAppServerStore& Store, const QByteArray& Request)
{
    TAscReader r(Request);
    TClientData d;
    d.ClientVersion = r.Version();
    d.AppPlatform = TAppPlatform(r.Byte());
    d.AppVersion = r.Version();
    d.LicName = r.Wide();
    // Read only to move past it; without this call the next text would be taken for the
    // application name, and each later field would shift.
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
    // Checked before Store.Connect, so a client of another version never takes up a connection in
    // the store. Its message names both versions.
    if (!(d.ClientVersion == AscClientVersion)) {
        w.UInt32(0).Ansi(QStringLiteral("Klient (v. %1) není stejné verze se serverem (v. %2)")
                             .arg(d.ClientVersion.ToString(), AscClientVersion.ToString()));
        return w.Data();
    }
    const TAppServerConnectReply c = Store.Connect(d);
    // The store refuses by returning connection number zero together with its reason.
    if (c.CID == 0)
        return w.UInt32(0).Ansi(c.Refusal).Data();
    w.UInt32(c.CID).Version(AscClientVersion).Wide(c.VersionInfo);
    w.UInt32(c.ServerId).Wide(c.ServerIdText).Wide(c.ServerName);
    return w.Data();
}

QByteArray LoginReply(IAppServerStore& Store, const QByteArray& Request)
{
    TAscReader r(Request);
    r.Wide(); // the operating-system user, for the log of logins
    const QString name = r.Wide();
    QString password = r.Wide();
    QString newPassword = r.Wide();
    // Skipped; the login does not use it.
    r.Byte();
    const TAppServerLoginReply l = Store.Login(name, password, newPassword);
    // Overwriting has to wait until Store.Login has used both texts. They are not const for this
    // reason; fill keeps their length and replaces each character.
    password.fill(QLatin1Char('\0'));
    newPassword.fill(QLatin1Char('\0'));
    return TAscWriter().UInt32(l.UserID).Byte(uint8_t(l.State)).Wide(l.Text).Byte(l.ChangePassword ? 1 : 0).Data();
}

// A request about one table of a database (its time, its size): Answer
// gets both names; its refusal fails the request with the store's text.
template <typename F>
bool TableRequest(const QByteArray& Request, TIdaError& Error, F&& Answer)
{
    TAscReader r(Request);
    const QString database = r.Ansi();
    const QString table = r.Ansi();
    QString why;
    // Answer runs before this function returns, so it may capture the caller's locals by
    // reference. On success it has written the reply itself; on failure only its text is used.
    if (Answer(database, table, why))
        return true;
    Error = TIdaError(idaError, 0, why);
    return false;
}

} // namespace

QString AppServerDbProxy(TLayerType Layer)
{
    // These kinds have no database, which an empty name expresses. Graphic layers go to the
    // graphic-file database and every remaining kind to the application database, so a newly added
    // kind lands there unless it is listed here.
    if (Layer == ltNone || Layer == ltSgf || Layer == ltWms || Layer == ltSap)
        return {};
    return Layer == ltGrf ? cAppServerGrfDb : cAppServerAppDb;
}

TAppServerAppEntry AppServerOwnEntry()
{
    TAppServerAppEntry own{cAppServerAppName, cAppServerAppName, cAppServerAppName,
                           {cAppServerCfgDb, cAppServerGrfDb, cAppServerAppDb}, {}};
    // Kinds without a database get no entry at all; a later lookup of such a kind yields an empty
    // text, the same answer AppServerDbProxy gives.
    for (int t = 0; t < LayerTypeCount; ++t)
        if (const QString db = AppServerDbProxy(TLayerType(t)); !db.isEmpty())
            own.Proxies.insert(t, db);
    return own;
}

QByteArray AppServerRecordXml(const TAppServerRecordValues& Values)
{
    TApplicationData app;
    app.SetAppTitle(cAppServerAppName);
    app.SetWndTitle(cAppServerAppName);
    app.SetDefaultAppTableName(Values.DefaultAppTable);
    TAppOwnerData owner;
    owner.Id = cAppServerOwner;
    owner.Name = cAppServerAppName;
    owner.WorkingRect = Values.WorkingRect;
    app.SetOwner(owner);
    app.SetCfgDbName(cAppServerCfgDb);
    // Starts past ltNone. Unlike in the own entry, the other kinds without a database are set too,
    // with an empty name.
    for (int t = ltNone + 1; t < LayerTypeCount; ++t)
        app.SetDbProxy(TLayerType(t), AppServerDbProxy(TLayerType(t)));
    // Every program kind is announced with the version that ConnectReply demands, so the record
    // cannot ask for a version that the connection would refuse.
    for (int k = 0; k < AppVersionKindCount; ++k) {
        app.SetAppVersion(TAppVersionKind(k), AscClientVersion);
        app.SetAppVersionTest(TAppVersionKind(k), false);
        app.SetAppVersionAutoUpdate(TAppVersionKind(k), false);
    }
    app.SetAppVarLines(Values.Vars);
    // The shared user information lives beside the users and groups.
    app.SetAppModuleProxy(amCommonUserInfo, cAppServerCfgDb);
    app.SetEnrollDate(Values.EnrollDate);
    IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("application"));
    app.SaveToXml(Values.InstallationId, doc->DocumentElement());
    QString text;
    doc->SaveToXml(text);
    return text.toUtf8();
}

// True means that Reply holds the answer, which is empty for requests such as logout. False means
// that Error is set and Reply is empty.
bool AppServerAnswer(IAppServerStore& Store, uint32_t MsgID, const QByteArray& Request, QByteArray& Reply,
                     TIdaError& Error)
{
    Reply.clear();
    try {
        // Connecting is the one request allowed without a connection; any other, even a poll, is
        // answered with idaConnLost before its content is read.
        if (MsgID != 4104 && !Store.Connected()) {
            Error = TIdaError(idaConnLost, 0, QStringLiteral("Klient není připojen k serveru"));
            return false;
        }
        switch (MsgID) {
        case 4104:
            Reply = ConnectReply(Store, Request);
            return true;
        case 4102:
            Reply = Store.AppSettings();
            return true;
        case 4103:
            Reply = LoginReply(Store, Request);
            return true;
        case 4100:
            Store.Logout();
            return true;
        case 4098:
            Store.Disconnect();
            return true;
        case 4117: {
            const QList<TClientData> list = Store.Clients();
            TAscWriter w;
            // The count goes first, since the client records follow without an end mark.
            w.UInt32(uint32_t(list.size()));
            for (const TClientData& d : list)
                w.Client(d);
            Reply = w.Data();
            return true;
        }
        case 4112: {
            // Each request fetches one message from the store, and its kind, text and sender are
            // written in every case, so the reply has one layout.
            const TAppServerMessage m = Store.Poll();
            Reply = TAscWriter().Byte(m.Kind).Ansi(m.Text).UInt32(m.Sender).Data();
            return true;
        }
        case 4113: {
            TAscReader r(Request);
            const uint32_t recipient = r.UInt32();
            const uint8_t kind = r.Byte();
            const QString text = r.Ansi();
            // A message of no kind or of an unknown one is dropped quietly: the sender gets
            // success with an empty reply, and the store never sees it.
            if (kind == mtNone || kind >= AscMsgTypeCount)
                return true;
            QString why;
            if (!Store.PostMessage(recipient, kind, text, why)) {
                Error = TIdaError(idaError, 0, why);
                return false;
            }
            return true;
        }
        case 4114:
            Reply = TAscWriter().Ansi(IsoMs(Store.ServerTime())).Data();
            return true;
        case 4115: {
            TDateTime time = 0;
            // Stays zero unless the store fills it; the reply is written only after TableTime
            // succeeds, so the zero is never sent as a time.
            return TableRequest(Request, Error, [&](const QString& Database, const QString& Table, QString& Why) {
                if (!Store.TableTime(Database, Table, time, Why))
                    return false;
                Reply = TAscWriter().Ansi(IsoMs(time)).Data();
                return true;
            });
        }
        case 4144: {
            TAscReader r(Request);
            const QString key = r.Ansi();
            QString value, why;
            if (!Store.KeyValue(key, value, why)) {
                Error = TIdaError(idaError, 0, why);
                return false;
            }
            Reply = TAscWriter().Ansi(value).Data();
            return true;
        }
        case 4145: {
            TAscReader r(Request);
            const QString key = r.Ansi();
            const QString value = r.Ansi();
            QString why;
            if (!Store.SetKeyValue(key, value, why)) {
                // The store may refuse without a reason; the general text keeps the user from
                // getting an empty message.
                Error = TIdaError(idaError, 0, why.isEmpty() ? QStringLiteral("Hodnotu klíče nelze uložit") : why);
                return false;
            }
            return true;
        }
        case 4116: {
            int64_t size = 0;
            return TableRequest(Request, Error, [&](const QString& Database, const QString& Table, QString& Why) {
                if (!Store.TableSize(Database, Table, size, Why))
                    return false;
                Reply = TAscWriter().Int64(size).Data();
                return true;
            });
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
            // The fixed "not exists" result keeps the layout of a plugin answer, a result byte and
            // then the message, though there is no plugin to run.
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
            // The number is checked before it becomes a layer kind, so a byte of LayerTypeCount or
            // more gives an empty name, as a foreign application does. Only the server's own
            // application is answered here; 4194 looks through the entries of the store.
            Reply = TAscWriter()
                        .Ansi(app.compare(cAppServerAppName, Qt::CaseInsensitive) == 0 && layer < LayerTypeCount
                                  ? AppServerDbProxy(TLayerType(layer))
                                  : QString())
                        .Data();
            return true;
        }
        case 4192:
        case 4193:
        case 4194:
        case 4197:
        case 4198: {
            // These five requests share one shape, a key text in and one text out, and an
            // unmatched key gives an empty text, not an error. The key is an application name for
            // 4192, a database for 4198 and an entry name for the other three.
            TAscReader r(Request);
            const QString key = r.Ansi();
            const QList<TAppServerAppEntry> entries = Store.AppEntries();
            QString answer;
            if (MsgID == 4192) {
                QStringList names;
                // An empty key selects every entry, so entries "A" and "B" are answered as "A,B";
                // otherwise only those with the given application name are listed.
                for (const TAppServerAppEntry& e : entries)
                    if (key.isEmpty() || AnsiSameText(e.AppName, key))
                        names << e.Entry;
                answer = names.join(QLatin1Char(','));
            } else if (MsgID == 4198) {
                for (const TAppServerAppEntry& e : entries)
                    for (const QString& db : e.Databases)
                        if (answer.isEmpty() && AnsiSameText(db, key))
                            answer = e.Entry;
            } else {
                // Only 4194 has a layer byte after the key; for 4193 and 4197 nothing more is
                // read.
                const uint8_t layer = MsgID == 4194 ? r.Byte() : 0;
                for (const TAppServerAppEntry& e : entries)
                    if (AnsiSameText(e.Entry, key)) {
                        // A layer kind that the entry has no database for gives an empty text
                        // through the default of value().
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
            // The synchronisation requests succeed as requests and carry the refusal inside the
            // reply: a leading 0, zeros in the places of the result fields, then the reason. The
            // number and width of those zeros differ from request to request, so the replies
            // cannot be merged into one.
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
            // Separate statements keep the reads in wire order; as arguments of a single call they
            // could be evaluated in any order and swap the fields.
            const auto action = TSyncTableAction(r.Byte());
            const auto kind = TUserInfoKind(r.Byte());
            const uint32_t id = r.UInt32();
            QString msg;
            const bool ok = Store.UserInfoChange(action, kind, id, msg);
            // A refused change is still an answered request: the client finds 0 and the message in
            // the reply, while a failed 4145 comes back as an error.
            Reply = TAscWriter().Byte(ok ? 1 : 0).Ansi(msg).Data();
            return true;
        }
        case 4213: {
            // No database of this server takes part in a synchronisation.
            TAscReader r(Request);
            r.Ansi();
            TAscWriter w;
            w.Byte(0).Ansi(cNoSyncProject).Byte(psStop).UInt32(0).UInt32(0);
            // Together with the two zeros above this makes nine 32-bit numbers, followed by two
            // 64-bit ones and three doubles. All are sent although nothing runs, because the
            // client reads the full layout.
            for (int i = 0; i < 7; ++i)
                w.UInt32(0);
            w.Int64(0).Int64(0).Double(0).Double(0).Double(0);
            Reply = w.Data();
            return true;
        }
        default:
            // An unknown number is refused with a code of its own and no text, apart from the
            // general idaError of a failed request.
            Error = TIdaError(idaNotSupported);
            return false;
        }
    } catch (const EInOutError&) {
        // Handlers are tried in order, so this one must stand before the general one to name the
        // request: a cut-off 4144 is reported as "Neúplný požadavek 4144". Clearing drops whatever
        // was already written to the reply.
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
