#include "platform/appserver/PgAppServer.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/Log.h"
#include "kernel/server/Asc.h"
#include "platform/appserver/AccountRules.h"
#include "platform/appserver/AppServerStore.h"
#include "platform/appserver/AppServerWorkingRect.h"
#include "platform/appserver/PgAppLink.h"

#include <QDateTime>
#include <QTimeZone>
#include <memory>

namespace {

TDateTime FromEpoch(const QString& Seconds)
{
    if (Seconds.isEmpty())
        return 0;
    const double s = Seconds.toDouble();
    if (s == 0)
        return 0;
    return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(qint64(s * 1000.0 + 0.5), QTimeZone::utc()));
}

// One client of the remote server: the connect role's connection for the
// time the client is connected, and the user's own after a login. Requests
// before a login go over the first, all others over the second, so that
// the server sees who asks.
class TPgAppConnection : public IidaRequestConnection, public IAppServerStore
{
public:
    TPgAppConnection(const TPgConnectInfo& Connect, const TIdaReloginEvent& Relogin)
        : FInfo(Connect), FRelogin(Relogin), FLink(std::make_unique<TPgAppLink>(Connect))
    {
    }
    ~TPgAppConnection() override
    {
        try {
            if (FCid != 0 && FLink->Alive())
                FLink->Query(QStringLiteral("SELECT karbo_srv.disconnect($1, $2)"), {QString::number(FCid), FToken});
        } catch (const Exception&) {
            // The server drops a client whose backend has gone anyway.
        }
    }

    bool ProcessRequest(uint32_t MsgID, uint32_t Timeout, const QByteArray& Request, QByteArray& Reply,
                        TIdaError& Error) override
    {
        (void)Timeout;
        if (!FLink->Alive() || (FUser && !FUser->Alive())) {
            Error = TIdaError(idaConnLost, 0, QStringLiteral("Spojení se serverem bylo přerušeno"));
            return false;
        }
        if (AppServerAnswer(*this, MsgID, Request, Reply, Error))
            return true;
        if (!FLink->Alive() || (FUser && !FUser->Alive())) {
            // The server's own words on why it ended the connection are in
            // its language and for the log, once; the user reads Czech.
            if (!FLossLogged && !Error.Info.isEmpty()) {
                FLossLogged = true;
                WriteLogLine(mtErr, QStringLiteral("Spojení se serverem bylo přerušeno: ") + Error.Info.simplified());
            }
            Error = TIdaError(idaConnLost, 0, QStringLiteral("Spojení se serverem bylo přerušeno"));
        }
        return false;
    }
    QHash<QString, QString> DatabasePaths() const override
    {
        // A database of the server is the schema of its name.
        QHash<QString, QString> paths;
        for (const QString& alias : {cAppServerCfgDb, cAppServerGrfDb, cAppServerAppDb})
            paths.insert(alias, alias.toLower());
        return paths;
    }

    bool Connected() override { return FCid != 0; }
    TAppServerConnectReply Connect(const TClientData& Data) override
    {
        const TPgAppRows rows = FLink->Query(
            QStringLiteral("SELECT o_cid, o_token, o_installation FROM karbo_srv.connect($1, $2, $3, $4, $5, $6, $7, $8)"),
            {Data.LicName, Data.AppName, QString::number(int(Data.AppPlatform)), QString::number(Data.ClientVersion.ToWord()),
             Data.BindingIp, Data.DeviceName, Data.VersionInfo, QString::number(Data.BuildTime, 'g', 17)});
        TAppServerConnectReply r;
        if (rows.isEmpty()) {
            r.Refusal = QStringLiteral("Server klienta nepřijal");
            return r;
        }
        FCid = rows[0].value(0).toUInt();
        FToken = rows[0].value(1);
        r.CID = FCid;
        r.VersionInfo = QStringLiteral("Karbolinex server (PostgreSQL)");
        r.ServerIdText = rows[0].value(2);
        r.ServerId = ElfHash(r.ServerIdText.toLatin1());
        r.ServerName = cAppServerAppName;
        return r;
    }
    QByteArray AppSettings() override
    {
        const TPgAppRows rows = FLink->Query(
            QStringLiteral("SELECT o_installation, o_enrolled, o_default, o_rect, o_vars FROM karbo_srv.app_record()"));
        TAppServerRecordValues v;
        if (!rows.isEmpty()) {
            v.InstallationId = rows[0].value(0);
            v.EnrollDate = StrToFloatDefDot(rows[0].value(1), 0);
            v.DefaultAppTable = rows[0].value(2).isEmpty() ? cAppServerDefaultAppTable : rows[0].value(2);
            v.WorkingRect = SjtskCountryRect;
            if (!rows[0].value(3).isEmpty() && !WorkingRectFromText(rows[0].value(3), v.WorkingRect))
                v.WorkingRect = SjtskCountryRect;
            if (!rows[0].value(4).isEmpty())
                v.Vars = rows[0].value(4).split(QLatin1Char('\n'));
        }
        return AppServerRecordXml(v);
    }
    TAppServerLoginReply Login(const QString& Name, const QString& Password, const QString& NewPassword) override
    {
        const auto answer = [](int Code, int Arg) {
            const TLoginRuleAnswer a = LoginRuleAnswer(TLoginRule(Code), Arg);
            TAppServerLoginReply r;
            r.State = a.State;
            r.Text = a.Text;
            r.ChangePassword = a.ChangePassword;
            return r;
        };
        const TAppServerLoginReply refused = answer(int(TLoginRule::Refused), 0);
        if (Name.isEmpty())
            return refused;
        // An empty password opens nothing; for an account whose password the
        // administration deleted it asks for the new one, as the server inside
        // the program does, unless the account is locked: that is said
        // before any password is asked for.
        if (Password.isEmpty() && NewPassword.isEmpty()) {
            const TPgAppRows state =
                FLink->Query(QStringLiteral("SELECT karbo_srv.empty_password_login($1, $2, $3)"),
                             {QString::number(FCid), FToken, Name});
            const int code = state.value(0).value(0).toInt();
            if (code == int(TLoginRule::ChangeDemanded) || code == int(TLoginRule::Locked))
                return answer(code, 0);
            return refused;
        }
        QString password = Password;
        if (Password.isEmpty()) {
            // A deleted password: the new one is set by the connect role's
            // function, which accepts it for such an account only and
            // applies the account's rules to it.
            const QString v = FLink->Verifier(Name, NewPassword);
            const TPgAppRows set =
                FLink->Query(QStringLiteral("SELECT o_code, o_arg FROM karbo_srv.set_deleted_password($1, $2, $3, $4, $5)"),
                             {QString::number(FCid), FToken, Name, NewPassword, v});
            if (set.isEmpty())
                return refused;
            if (const int code = set[0].value(0).toInt(); code != int(TLoginRule::Accepted))
                return answer(code, set[0].value(1).toInt());
            password = NewPassword;
        }
        TPgConnectInfo as = FInfo;
        as.User = Name;
        as.Password = password;
        std::unique_ptr<TPgAppLink> user;
        try {
            user = std::make_unique<TPgAppLink>(as);
        } catch (const EPgAppError& e) {
            if (!e.LoginRefused())
                throw;
            // A locked account's role logs in nowhere; the server refuses
            // it so only after the password passed.
            if (e.State() == "28000")
                return answer(int(TLoginRule::Locked), 0);
            // The server counts the wrong password against the account.
            FLink->Query(QStringLiteral("SELECT karbo_srv.login_failed($1, $2, $3)"),
                         {QString::number(FCid), FToken, Name});
            return refused;
        }
        // The server looks at the new password itself, and stores its
        // verifier only.
        const bool change = !NewPassword.isEmpty() && !Password.isEmpty();
        const TPgAppRows rows = user->Query(
            QStringLiteral("SELECT o_user, o_code, o_arg FROM karbo_srv.login($1, $2, $3, $4, $5)"),
            {QString::number(FCid), FToken, change ? Password : QString(), change ? NewPassword : QString(),
             change ? user->Verifier(Name, NewPassword) : QString()});
        if (rows.isEmpty())
            return refused;
        if (const int code = rows[0].value(1).toInt(); code != int(TLoginRule::Accepted))
            return answer(code, rows[0].value(2).toInt());
        FUser = std::move(user);
        if (!NewPassword.isEmpty())
            as.Password = NewPassword;
        if (FRelogin)
            FRelogin(as);
        TAppServerLoginReply r = answer(int(TLoginRule::Accepted), 0);
        r.UserID = rows[0].value(0).toUInt();
        return r;
    }
    void Logout() override
    {
        if (FUser)
            FUser->Query(QStringLiteral("SELECT karbo_srv.logout()"));
        FUser.reset();
        if (FRelogin)
            FRelogin(FInfo);
    }
    void Disconnect() override
    {
        FLink->Query(QStringLiteral("SELECT karbo_srv.disconnect($1, $2)"), {QString::number(FCid), FToken});
        FCid = 0;
        FToken.clear();
        FUser.reset();
        if (FRelogin)
            FRelogin(FInfo);
    }
    QList<TClientData> Clients() override
    {
        const TPgAppRows rows = FLink->Query(
            QStringLiteral("SELECT cid, client_version, lic_name, app_name, platform, binding_ip, device_name, "
                           "version_info, build_time, connect_time, login_time, last_receive, user_id, user_name "
                           "FROM karbo_srv.clients()"));
        QList<TClientData> list;
        for (const QStringList& r : rows) {
            TClientData d;
            d.CID = int32_t(r.value(0).toUInt());
            d.ClientVersion = TVersion::FromWord(uint16_t(r.value(1).toUInt()));
            d.LicName = r.value(2);
            d.AppName = r.value(3);
            d.AppPlatform = TAppPlatform(r.value(4).toInt());
            d.BindingIp = r.value(5);
            d.DeviceName = r.value(6);
            d.VersionInfo = r.value(7);
            d.BuildTime = r.value(8).toDouble();
            d.ConnectTime = FromEpoch(r.value(9));
            d.LoginTime = FromEpoch(r.value(10));
            d.LastReceive = FromEpoch(r.value(11));
            d.UserID = int32_t(r.value(12).toUInt());
            d.UserName = r.value(13);
            list << d;
        }
        return list;
    }
    TAppServerMessage Poll() override
    {
        const TPgAppRows rows = FLink->Query(QStringLiteral("SELECT o_kind, o_text, o_sender FROM karbo_srv.poll($1, $2)"),
                                             {QString::number(FCid), FToken});
        TAppServerMessage m;
        if (!rows.isEmpty()) {
            const int kind = rows[0].value(0).toInt();
            m.Kind = kind > 0 && kind < AscMsgTypeCount ? TAscMsgType(kind) : mtNone;
            m.Text = rows[0].value(1);
            m.Sender = rows[0].value(2).toUInt();
        }
        return m;
    }
    bool PostMessage(uint32_t Recipient, uint8_t Kind, const QString& Text, QString& Error) override
    {
        return Call(QStringLiteral("SELECT karbo_srv.post_message($1, $2, $3)"),
                    {QString::number(Recipient), QString::number(Kind), Text}, nullptr, Error);
    }
    bool KeyValue(const QString& Key, QString& Value, QString& Error) override
    {
        return Call(QStringLiteral("SELECT karbo_srv.key_value($1)"), {Key}, &Value, Error);
    }
    bool SetKeyValue(const QString& Key, const QString& Value, QString& Error) override
    {
        return Call(QStringLiteral("SELECT karbo_srv.set_key_value($1, $2)"), {Key, Value}, nullptr, Error);
    }
    TDateTime ServerTime() override
    {
        return FromEpoch(Current().Query(QStringLiteral("SELECT karbo_srv.server_time()")).value(0).value(0));
    }
    bool TableTime(const QString& Database, const QString& Table, TDateTime& Time, QString& Error) override
    {
        QString seconds;
        if (!Call(QStringLiteral("SELECT karbo_srv.table_time($1, $2)"), {Database, Table}, &seconds, Error))
            return false;
        Time = FromEpoch(seconds);
        return true;
    }
    bool TableSize(const QString& Database, const QString& Table, int64_t& Size, QString& Error) override
    {
        QString bytes;
        if (!Call(QStringLiteral("SELECT karbo_srv.table_size($1, $2)"), {Database, Table}, &bytes, Error))
            return false;
        Size = bytes.toLongLong();
        return true;
    }
    bool UserInfoChange(TSyncTableAction, TUserInfoKind, uint32_t, QString& Msg) override
    {
        // The server keeps no copy of the shared user information.
        Msg.clear();
        return true;
    }

    int32_t Cid() const { return int32_t(FCid); }
    // A statement of the logged-in user's connection; raises before a login.
    TPgAppRows UserQuery(const QString& Sql, const QStringList& Params)
    {
        if (!FUser)
            throw EPgAppError(QStringLiteral("Klient není přihlášen"), "42501");
        return FUser->Query(Sql, Params);
    }

private:
    // The user's connection after a login, else the connect role's.
    TPgAppLink& Current() { return FUser ? *FUser : *FLink; }
    // One function of the server as the current caller: false with the
    // server's text when it refuses; a lost connection raises.
    bool Call(const QString& Sql, const QStringList& Params, QString* Value, QString& Error)
    {
        Error.clear();
        try {
            const TPgAppRows rows = Current().Query(Sql, Params);
            if (Value)
                *Value = rows.value(0).value(0);
            return true;
        } catch (const EPgAppError& e) {
            if (!Current().Alive())
                throw;
            Error = e.Message();
            return false;
        }
    }

    TPgConnectInfo FInfo;
    TIdaReloginEvent FRelogin;
    std::unique_ptr<TPgAppLink> FLink;
    std::unique_ptr<TPgAppLink> FUser;
    uint32_t FCid = 0;
    QString FToken;
    bool FLossLogged = false;
};

// The temporary locks of one client, on the server: every call is one
// function of the server as the logged-in user, which names the holder
// itself. The server decides which lock of a record a session may replace
// (an expired one, its own, one of a client that has gone), so the
// manager's own rule is not asked.
class TPgTemporaryLocks : public TLockStore
{
public:
    explicit TPgTemporaryLocks(std::weak_ptr<TPgAppConnection> Connection) : FConnection(std::move(Connection)) {}

    std::optional<TLockRec> Find(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                 TDateTime) override
    {
        TPgAppRows rows;
        if (!Run(QStringLiteral("SELECT * FROM karbo_srv.temp_lock_find($1, $2, $3, $4, $5, $6)"),
                 Key(DatabaseName, TableName, Idt), rows) ||
            rows.isEmpty())
            return std::nullopt;
        return Rec(rows[0], 0, Idt);
    }
    // The server answers a lock only while it is in force by its own clock:
    // a record without one costs no request for the time.
    std::optional<TLockRec> FindInForce(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                        const std::function<TDateTime()>&) override
    {
        return Find(DatabaseName, TableName, Idt, 0);
    }
    bool List(const QString& DatabaseName, const QString& TableName, QList<TLockRec>& Locks) override
    {
        // A server set up by an older program lacks the listing: its lists
        // ask record by record, without a refused call for every block.
        if (FNoList)
            return false;
        TPgAppRows rows;
        if (!Run(QStringLiteral("SELECT * FROM karbo_srv.temp_lock_list($1, $2)"), {DatabaseName, TableName}, rows)) {
            FNoList = true;
            return false;
        }
        for (const QStringList& row : std::as_const(rows)) {
            TGrfIdt idt;
            idt.Kind = uint8_t(row.value(0).toUInt());
            idt.Level = uint16_t(row.value(1).toUInt());
            idt.Specif = row.value(2).toInt();
            idt.Number = row.value(3).toInt();
            Locks.append(Rec(row, 4, idt));
        }
        return true;
    }
    bool Put(const TLockRec& Lock) override
    {
        // Nobody replaces another session's lock in force, not even here.
        std::optional<TLockRec> holder;
        return PutIfFree(Lock, 0, {}, holder);
    }
    bool PutIfFree(const TLockRec& Lock, TDateTime, const TMayReplace&, std::optional<TLockRec>& Holder) override
    {
        Holder.reset();
        QStringList params = Key(Lock.DatabaseName, Lock.TableName, Lock.Idt);
        params << QString::number((Lock.ExpireTime - Lock.LockTime) * 86400.0, 'g', 17) << Lock.Description;
        TPgAppRows rows;
        if (!Run(QStringLiteral("SELECT * FROM karbo_srv.temp_lock_put($1, $2, $3, $4, $5, $6, $7, $8)"), params,
                 rows) ||
            rows.isEmpty())
            return false;
        if (rows[0].value(0) == QLatin1String("t"))
            return true;
        Holder = Rec(rows[0], 1, Lock.Idt);
        return false;
    }
    bool Remove(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt) override
    {
        TPgAppRows rows;
        return Run(QStringLiteral("SELECT karbo_srv.temp_lock_remove($1, $2, $3, $4, $5, $6)"),
                   Key(DatabaseName, TableName, Idt), rows) &&
               rows.value(0).value(0) == QLatin1String("t");
    }
    bool Clear(const QString& DatabaseName, const QString& TableName, const TGrfIdt& MinIdt,
               const TGrfIdt& MaxIdt) override
    {
        const auto array = [](const TGrfIdt& I) {
            return QStringLiteral("{%1,%2,%3,%4}").arg(I.Kind).arg(I.Level).arg(I.Specif).arg(I.Number);
        };
        TPgAppRows rows;
        return Run(QStringLiteral("SELECT karbo_srv.temp_lock_clear($1, $2, $3, $4)"),
                   {DatabaseName, TableName, array(MinIdt), array(MaxIdt)}, rows);
    }

private:
    static QStringList Key(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt)
    {
        return {DatabaseName,
                TableName,
                QString::number(Idt.Kind),
                QString::number(Idt.Level),
                QString::number(Idt.Specif),
                QString::number(Idt.Number)};
    }
    // A row of the lock functions from column From on: database, table,
    // user, session, times and reason.
    static TLockRec Rec(const QStringList& Row, int From, const TGrfIdt& Idt)
    {
        TLockRec r;
        r.DatabaseName = Row.value(From);
        r.TableName = Row.value(From + 1);
        r.Idt = Idt;
        r.LockUser = Row.value(From + 2).toUInt();
        r.Owner = int32_t(Row.value(From + 3).toLongLong());
        r.LockTime = FromEpoch(Row.value(From + 4));
        r.ExpireTime = FromEpoch(Row.value(From + 5));
        r.Description = Row.value(From + 6);
        return r;
    }
    // False when the client has gone or the server refused.
    bool Run(const QString& Sql, const QStringList& Params, TPgAppRows& Rows)
    {
        const std::shared_ptr<TPgAppConnection> c = FConnection.lock();
        if (!c)
            return false;
        try {
            Rows = c->UserQuery(Sql, Params);
            return true;
        } catch (const Exception&) {
            return false;
        }
    }

    std::weak_ptr<TPgAppConnection> FConnection;
    bool FNoList = false;
};

// The accounts as the logged-in administrator changes them: each change is
// one function of the server, which lets only "Správci" run it.
class TPgUserAccounts : public IUserAccounts
{
public:
    explicit TPgUserAccounts(std::weak_ptr<TPgAppConnection> Connection) : FConnection(std::move(Connection)) {}

    bool Add(uint32_t UserID, const QString& LoginName, QString& Error) override
    {
        return Run(QStringLiteral("SELECT karbo_srv.user_add($1, $2, NULL, true)"),
                   {QString::number(UserID), LoginName}, Error);
    }
    bool Rename(const QString& LoginName, const QString& NewName, QString& Error) override
    {
        return Run(QStringLiteral("SELECT karbo_srv.user_rename($1, $2)"), {LoginName, NewName}, Error);
    }
    bool Remove(const QString& LoginName, QString& Error) override
    {
        return Run(QStringLiteral("SELECT karbo_srv.user_remove($1)"), {LoginName}, Error);
    }
    bool DeletePassword(const QString& LoginName, QString& Error) override
    {
        return Run(QStringLiteral("SELECT karbo_srv.password_delete($1)"), {LoginName}, Error);
    }
    bool RemovePassword(const QString& LoginName, QString& Error) override
    {
        return Run(QStringLiteral("SELECT karbo_srv.password_remove($1)"), {LoginName}, Error);
    }

private:
    bool Run(const QString& Sql, const QStringList& Params, QString& Error)
    {
        const std::shared_ptr<TPgAppConnection> c = FConnection.lock();
        if (!c) {
            Error = QStringLiteral("Spojení se serverem bylo přerušeno");
            return false;
        }
        try {
            c->UserQuery(Sql, Params);
            Error.clear();
            return true;
        } catch (const Exception& e) {
            Error = e.Message();
            return false;
        }
    }

    std::weak_ptr<TPgAppConnection> FConnection;
};

} // namespace

std::shared_ptr<IidaRequestConnection> TPgAppServer::Client(int32_t Cid)
{
    QMutexLocker lock(&FConnectionsLock);
    for (const std::weak_ptr<IidaRequestConnection>& w : FConnections)
        if (const auto c = std::dynamic_pointer_cast<TPgAppConnection>(w.lock()); c && c->Cid() == Cid)
            return c;
    return nullptr;
}

IUserAccountsPtr TPgAppServer::UserAccounts(int32_t Cid)
{
    const auto c = std::dynamic_pointer_cast<TPgAppConnection>(Client(Cid));
    return c ? std::make_shared<TPgUserAccounts>(c) : nullptr;
}

TLockStorePtr TPgAppServer::TemporaryLocks(int32_t Cid)
{
    const auto c = std::dynamic_pointer_cast<TPgAppConnection>(Client(Cid));
    return c ? std::make_shared<TPgTemporaryLocks>(c) : nullptr;
}

IidaRequestConnectionPtr TPgAppServer::OpenConnection(TIdaError& Error)
{
    return OpenServerConnection(FConnect, {}, Error);
}

IidaRequestConnectionPtr TPgAppServer::OpenServerConnection(const TPgConnectInfo& Server,
                                                            const TIdaReloginEvent& Relogin, TIdaError& Error)
{
    // Where the session goes is the session's; who connects is the
    // installation's connect role.
    TPgConnectInfo info = FConnect;
    if (!Server.Host.isEmpty())
        info.Host = Server.Host;
    if (Server.Port != 0)
        info.Port = Server.Port;
    if (!Server.Database.isEmpty())
        info.Database = Server.Database;
    if (info.Database.isEmpty())
        info.Database = cPgAppDatabase;
    try {
        auto c = std::make_shared<TPgAppConnection>(info, Relogin);
        {
            QMutexLocker lock(&FConnectionsLock);
            FConnections.removeIf([](const std::weak_ptr<IidaRequestConnection>& w) { return w.expired(); });
            FConnections << c;
        }
        if (Relogin)
            Relogin(info);
        Error = TIdaError();
        return c;
    } catch (const EPgAppError& e) {
        // The connection never was: the server's own reason, not a lost one.
        const TidaErrorNumber n = e.LoginRefused()          ? idaConnInvalidUserPass
                                  : e.State() == "3D000"    ? idaDbUnknown
                                  : e.State().startsWith("08") ? idaConnNotEstablished
                                                             : idaError;
        Error = TIdaError(n, 0, e.Message());
        return nullptr;
    } catch (const Exception& e) {
        Error = TIdaError(idaConnNotEstablished, 0, e.Message());
        return nullptr;
    }
}

std::shared_ptr<TPgAppServer> InstallPgAppServer(const QString& Host, const TPgConnectInfo& Connect)
{
    auto server = std::make_shared<TPgAppServer>(Connect);
    IdaRegisterRequestHandler(Host, server);
    RegisterSharedLockStores(Host, [weak = std::weak_ptr<TPgAppServer>(server)](int32_t Cid) -> TLockStorePtr {
        const auto s = weak.lock();
        return s ? s->TemporaryLocks(Cid) : nullptr;
    });
    RegisterUserAccounts(Host, [weak = std::weak_ptr<TPgAppServer>(server)](int32_t Cid) -> IUserAccountsPtr {
        const auto s = weak.lock();
        return s ? s->UserAccounts(Cid) : nullptr;
    });
    return server;
}
