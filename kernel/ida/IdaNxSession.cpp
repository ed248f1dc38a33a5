// The embedded-engine session and database.
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaAttach.h"
#include "kernel/ida/IdaScratchStore.h"
#include "kernel/base/UserSettings.h"
#include "kernel/ida/IdaNxQuery.h"
#include "kernel/ida/IdaNxTable.h"
#include "kernel/ida/IdaRequestHandlers.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/StringRoutines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

// ---------------------------------------------------------------- engine results

namespace {

// The layer's error for each engine result code that has one of its own;
// every other non-zero code is idaError.
struct TEngineErrorMapping
{
    TnxResult Code;
    TidaErrorNumber Number;
};
// The mapping cannot be turned round, since nxeUnknownAlias and nxeUnknownDatabase both give
// idaDbUnknown. Codes without a row, such as nxeAliasNotFound or nxeStatementRefused, fall to
// idaError, and the engine's own code is then what tells them apart.
constexpr TEngineErrorMapping EngineErrors[] = {
    {nxeRecordNotFound, idaTblNoRecord},
    {nxeUnknownAlias, idaDbUnknown},
    {nxeUnknownDatabase, idaDbUnknown},
    {nxeInvalidPassword, idaTblInvalidPassword},
    {nxeNoSuchTable, idaTblUnknown},
    {nxeNoSuchFile, idaTblUnknown},
    {nxeTableOpen, idaTblOpened},
    {nxeInvalidUserPassword, idaConnInvalidUserPass},
    {nxeTableNotExclusive, idaTblNotExclusive},
    {nxeServerVersion, idaConnInvalidServerVersion},
    {nxeNotSupported, idaNotSupported},
    {nxeTableExists, idaTblExists},
    {nxeTimeout, idaTimeout},
    {nxeConnectFailed, idaConnNotEstablished},
    {nxeConnectionLost, idaConnLost},
};

// The error of a table operation that answers only some codes with their own
// number (Known) and every other failure with idaError; no engine code is kept.
// A refusal by the store's server keeps its reason (the right it asks).
TIdaError TableOperationError(TnxResult Code, std::initializer_list<TnxResult> Known)
{
    if (Code == nxOK)
        return TIdaError();
    if (Code == nxeStatementRefused)
        return EngineResultError(Code);
    // With the same engine code the answer depends on the caller: nxeTableExists gives
    // idaTblExists in TableRename, which lists it, but idaError in TableDelete, which does not.
    for (TnxResult k : Known)
        if (k == Code)
            return TIdaError(EngineResultToIdaError(Code));
    return TIdaError(idaError);
}

} // namespace

TidaErrorNumber EngineResultToIdaError(TnxResult Code)
{
    if (Code == nxOK)
        return idaNone;
    for (const TEngineErrorMapping& m : EngineErrors)
        if (m.Code == Code)
            return m.Number;
    return idaError;
}

// LastEngineMessage is not asked for a certain Code, so the text belongs to this failure only
// while no other engine call has come between. The general text of the code serves when there is
// no message.
static QString EngineInfo(TnxResult Code)
{
    QString m = LastEngineMessage();
    return m.isEmpty() ? EngineResultText(Code) : m;
}

// Keeps three things together: the layer's number for decisions, the engine's code for detail and
// a text for the user. nxOK gives an empty error, so callers can assign the result without a test
// of their own.
TIdaError EngineResultError(TnxResult Code)
{
    if (Code == nxOK)
        return TIdaError();
    return TIdaError(EngineResultToIdaError(Code), Code, EngineInfo(Code));
}

// Turns a result code into an exception, which is how steps inside InEngineTransaction cause a
// rollback and how Catching gets its error.
void CheckEngineResult(TnxResult Code)
{
    if (Code != nxOK)
        throw EidaException(EngineResultError(Code));
}

// The caller chooses the number, unlike in CheckEngineResult, where the code decides it. Text wins
// if given; otherwise a non-zero EngineResult brings the engine's text, and with neither the text
// stays empty.
void RaiseEngineError(TidaErrorNumber Number, TnxResult EngineResult, const QString& Text)
{
    throw EidaException(Number, EngineResult,
                        !Text.isEmpty() ? Text : (EngineResult ? EngineInfo(EngineResult) : QString()));
}

// ---------------------------------------------------------------- temporary tables

namespace {

std::unique_ptr<QSettings> TempSettings()
{
    return OpenUserSettings();
}

// The form "Main\Work\T1" is what DeleteTempTables splits again at the backslashes, so the two
// must change together.
QString TempItem(const QString& s, const QString& d, const QString& t)
{
    return s + QLatin1Char('\\') + d + QLatin1Char('\\') + t;
}

} // namespace

QStringList TempTableList()
{
    auto st = TempSettings();
    return CommaTextToList(st->value(QStringLiteral("TempFiles")).toString());
}

// The entry is added without a look for an equal one, and TempTableRemove takes out one entry per
// call, so two adds need two removes. The sync writes the list out at once, so that a table is
// still known as temporary if the program ends before deleting it.
void TempTableAdd(const QString& Session, const QString& Database, const QString& Table)
{
    auto st = TempSettings();
    QStringList l = CommaTextToList(st->value(QStringLiteral("TempFiles")).toString());
    l << TempItem(Session, Database, Table);
    st->setValue(QStringLiteral("TempFiles"), ListToCommaText(l));
    st->sync();
}

void TempTableRemove(const QString& Session, const QString& Database, const QString& Table)
{
    auto st = TempSettings();
    QStringList l = CommaTextToList(st->value(QStringLiteral("TempFiles")).toString());
    const QString item = TempItem(Session, Database, Table);
    // Names are compared without regard to case, and the loop stops at the first hit, so removeAt
    // cannot disturb the indexes of a running loop.
    for (int i = 0; i < l.size(); ++i)
        if (l[i].compare(item, Qt::CaseInsensitive) == 0) {
            l.removeAt(i);
            break;
        }
    st->setValue(QStringLiteral("TempFiles"), ListToCommaText(l));
    st->sync();
}

void DeleteTempTables(IidaManager& Manager)
{
    auto st = TempSettings();
    QStringList l = CommaTextToList(st->value(QStringLiteral("TempFiles")).toString());
    // Going from the last entry to the first keeps the indexes still to be visited valid when an
    // entry is removed.
    for (int i = l.size() - 1; i >= 0; --i) {
        QStringList parts = l[i].split(QLatin1Char('\\'));
        // A short entry is filled up with empty parts, so parts[0] to parts[2] exist: "Main\Work"
        // becomes "Main", "Work" and an empty table name.
        while (parts.size() < 3)
            parts << QString();
        // A table that no longer exists counts as gone and leaves the list. Only one that exists
        // and could not be deleted stays listed, to be tried at the next call.
        bool gone = true;
        if (Manager.TableExists(parts[0], parts[1], parts[2]))
            gone = Manager.TableDelete(parts[0], parts[1], parts[2]);
        if (gone)
            l.removeAt(i);
    }
    st->setValue(QStringLiteral("TempFiles"), ListToCommaText(l));
    st->sync();
}

// ---------------------------------------------------------------- session

TidaNexusSession::TidaNexusSession(IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
                                   const QString& Host, uint16_t Port, const QString& User,
                                   const QString& Password, const QString& TablePassword, const QString& Params)
    : TidaSession(Mgr, Name, ConnectionType, Host, Port, User, Password, TablePassword, Params)
{
    // Each way of connecting leaves its outcome in e instead of throwing, and one check after the
    // switch raises it.
    TIdaError e;
    switch (ConnectionType) {
    case ctLocalServer:
        e = ConnectLocalServer(Params);
        break;
    case ctTCP:
        // A host over TCP is a database server: its databases are schemas
        // of one database there. A session that brings no login of its own
        // is an application server's: the server's handler logs it in.
        if (Host.trimmed().isEmpty())
            e = TIdaError(idaConnInvalidParams);
        else if (IidaRequestHandlerPtr h = User.isEmpty() ? IdaFindRequestHandler(Host.trimmed()) : nullptr; h)
            e = ConnectServerRequests(h, Host, Port, Params);
        else
            e = ConnectServer(Host, Port, User, Password, Params);
        break;
    case ctNamedPipe:
    case ctSharedMemory:
        // These transports come with the application server; until then
        // the connection is refused after the checks that need no server.
        e = Host.trimmed().isEmpty() ? TIdaError(idaConnInvalidParams) : TIdaError(idaConnTypeNotSupported);
        break;
    case ctLocalCOM:
        // A server inside the program: its registered handler carries the
        // requests, and its databases are aliases of the engine here.
        if (Host.trimmed().isEmpty())
            e = TIdaError(idaConnInvalidParams);
        else if (IidaRequestHandlerPtr h = IdaFindRequestHandler(Host); !h)
            e = TIdaError(idaConnTypeNotSupported);
        else if (FRequests = h->OpenConnection(e); FRequests) {
            // This creates FSession, so it has to come before the handler's database paths are
            // entered as aliases of that session.
            e = ConnectLocalServer(Params);
            const QHash<QString, QString> own = FRequests->DatabasePaths();
            for (auto it = own.cbegin(); it != own.cend(); ++it)
                FSession->OwnAliasAdd(it.key(), it.value());
        }
        break;
    default:
        e = TIdaError(idaConnTypeNotSupported);
    }
    FBatchBlockSize = 65536;
    // Must stand before the first use of FSession below: refused connection types such as
    // ctNamedPipe never create it, and the exception thrown here keeps them from reaching
    // PasswordAdd.
    CheckIdaErrorRec(e);
    FType = stNexus4;
    // Kept beside the engine session's own list because ResetPasswords empties that list and needs
    // this one to put back.
    FTablePassword = TablePassword;
    FSession->PasswordAdd(TablePassword);
}

TidaNexusSession::~TidaNexusSession() = default;

void TidaNexusSession::RegisterDriver()
{
    TidaSession::Register<TidaNexusSession>(stNexus4);
}

// Makes no connection: it creates the engine session and reads the settings meant for it, and so
// is the first step of the other ways of connecting too. "MaxRAM=256;OwnAliases=1" sets FMaxRAM to
// 256 and turns the session's own aliases on. Keys match in any case, unknown keys are passed
// over, and a MaxRAM that is not a positive number is ignored.
TIdaError TidaNexusSession::ConnectLocalServer(const QString& Params)
{
    FSession = std::make_shared<TEngineSession>();
    for (const QString& item : Params.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        int eq = item.indexOf(QLatin1Char('='));
        if (eq > 0 && item.left(eq).trimmed().compare(QStringLiteral("MaxRAM"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            qint64 v = item.mid(eq + 1).trimmed().toLongLong(&ok);
            if (ok && v > 0)
                FMaxRAM = v;
        }
        // Only the value "1" turns this on; any other value given turns it off.
        if (eq > 0 && item.left(eq).trimmed().compare(QStringLiteral("OwnAliases"), Qt::CaseInsensitive) == 0)
            FSession->SetOwnAliases(item.mid(eq + 1).trimmed() == QStringLiteral("1"));
    }
    return TIdaError();
}

TIdaError TidaNexusSession::ConnectServer(const QString& Host, uint16_t Port, const QString& User,
                                          const QString& Password, const QString& Params)
{
    TIdaError e = ConnectLocalServer(Params);
    TPgConnectInfo info;
    info.Host = Host.trimmed();
    // Port 0 means that none was given, and the default of TPgConnectInfo stays.
    if (Port != 0)
        info.Port = Port;
    info.User = User;
    info.Password = Password;
    info.Database = QStringLiteral("karbolinex");
    // Params is gone through a second time for the server's keys; ConnectLocalServer has passed
    // over these, so one text can carry both kinds. An empty "Database=" keeps the name set above.
    for (const QString& item : Params.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = item.left(eq).trimmed();
        const QString value = item.mid(eq + 1).trimmed();
        if (key.compare(QStringLiteral("Database"), Qt::CaseInsensitive) == 0 && !value.isEmpty())
            info.Database = value;
        else if (key.compare(QStringLiteral("ssl-root-cert"), Qt::CaseInsensitive) == 0)
            info.SslRootCert = value;
    }
    FSession->SetServer(info);
    // The session's databases are the server's schemas; it reaches no
    // alias of this process.
    FSession->SetOwnAliases(true);
    // The login is checked now, so that a wrong password fails the session
    // and not its first table.
    if (TnxResult r = TEngine::ServerCheckLogin(info))
        return EngineResultError(r);
    return e;
}

TIdaError TidaNexusSession::ConnectServerRequests(const IidaRequestHandlerPtr& Handler, const QString& Host,
                                                  uint16_t Port, const QString& Params)
{
    TIdaError e = ConnectLocalServer(Params);
    // Only the place of the server is filled in here. User and password are left out, because the
    // login comes later through the function handed to the handler.
    TPgConnectInfo where;
    where.Host = Host.trimmed();
    where.Port = Port;
    for (const QString& item : Params.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq > 0 && item.left(eq).trimmed().compare(QStringLiteral("Database"), Qt::CaseInsensitive) == 0)
            where.Database = item.mid(eq + 1).trimmed();
    }
    FSession->SetOwnAliases(true);
    // The session's tables follow its login; until the first one it is
    // the connect role's, which reads no table.
    const std::weak_ptr<TEngineSession> session = FSession;
    FRequests = Handler->OpenServerConnection(
        where,
        [session](const TPgConnectInfo& Login) {
            // The function holds the engine session weakly, so a handler that keeps it does not
            // keep the session alive. A login that arrives after the session has gone finds
            // nothing to lock and does nothing.
            if (const std::shared_ptr<TEngineSession> s = session.lock())
                s->SetServer(Login);
        },
        e);
    // A handler that returns no connection and names no error still has to fail the session, so
    // idaConnLost fills the gap; an empty error would let the constructor go on.
    if (!FRequests)
        return e.Number == idaNone ? TIdaError(idaConnLost) : e;
    const QHash<QString, QString> own = FRequests->DatabasePaths();
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        FSession->OwnAliasAdd(it.key(), it.value());
    return TIdaError();
}

TidaConnectionTypes TidaNexusSession::GetConnectionTypes()
{
    TidaConnectionTypes t;
    t.Include(ctTCP);
    t.Include(ctNamedPipe);
    t.Include(ctLocalCOM);
    t.Include(ctSharedMemory);
    return t;
}

bool TidaNexusSession::DatabaseCreate(const QString& Name, const QVariantList& Params)
{
    FLastError = TIdaError();
    if (Params.size() != 1) {
        FLastError = TIdaError(idaConnInvalidParams);
        return false;
    }
    const QVariant& v = Params.first();
    QString path;
    // QVariant would also turn a number into text, so the type is tested first. Anything not
    // text-like leaves path empty and is refused just below like a missing path.
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray || v.typeId() == QMetaType::QChar)
        path = v.toString();
    if (path.isEmpty()) {
        FLastError = TIdaError(idaConnInvalidParams);
        return false;
    }
    // The alias has to exist before the open below, which looks the database up by its name. It
    // goes to the session's own list or to the one shared by the process, never to both.
    if (FSession->OwnAliases())
        FSession->OwnAliasAdd(Name, path);
    else
        FLastError = EngineResultError(TEngine::Instance().AliasAdd(Name, path));
    // A refused alias ends the call here, before the clean-up below could remove one that had the
    // same name already.
    if (FLastError.Number != idaNone)
        return false;
    // Creating a database is the one place where its folder comes into being;
    // an alias that cannot be given its folder and store is not kept.
    std::shared_ptr<TEngineDatabase> db;
    // The database is opened only to have its folder made; db lets go of it when the method
    // returns.
    FLastError = EngineResultError(
        TEngineDatabase::Open(FSession, akName, Name, omReadWrite, EngineOpenTimeoutMs, db, nxfCreateFolder));
    // OwnAliasDelete tells whether the session held the name; if not, the alias is taken out of
    // the process's list.
    if (FLastError.Number != idaNone && !FSession->OwnAliasDelete(Name))
        TEngine::Instance().AliasDelete(Name);
    return FLastError.Number == idaNone;
}

bool TidaNexusSession::DatabaseDelete(const QString& Name)
{
    // The session's own names are tried first, so an own alias hides a shared one of the same
    // name, and deleting it leaves the shared one in place.
    if (FSession->OwnAliasDelete(Name)) {
        FLastError = TIdaError();
        return true;
    }
    // A session with names of its own never touches the process's.
    if (FSession->OwnAliases()) {
        FLastError = TIdaError(idaDbUnknown);
        return false;
    }
    TnxResult r = TEngine::Instance().AliasDelete(Name);
    FLastError = r == nxOK ? TIdaError() : TIdaError(r == nxeUnknownAlias ? idaDbUnknown : idaError);
    return r == nxOK;
}

// Shared aliases are listed in capitals and own names as they stand. A shared "data" appears as
// "DATA", and an own "DATA" is then not listed twice.
void TidaNexusSession::DatabaseList(QStringList& List)
{
    List.clear();
    QStringList names;
    if (!FSession->OwnAliases() && TEngine::Instance().AliasGetList(names) == nxOK)
        for (const QString& n : names)
            List << n.toUpper();
    for (const QString& n : FSession->OwnAliasNames())
        if (!List.contains(n))
            List << n;
}

bool TidaNexusSession::DatabaseExists(const QString& Name)
{
    QString path;
    // The session's own names come first, and the shared ones are asked only if the session has no
    // list of its own. DatabaseInfo follows the same order, so a name that exists here has a path
    // there.
    return FSession->OwnAliasPath(Name, path) ||
           (!FSession->OwnAliases() && TEngine::Instance().AliasGetPath(Name, path) == nxOK);
}

void TidaNexusSession::DatabaseInfo(const QString& Name, QStringList& Info)
{
    Info.clear();
    QString path;
    if (FSession->OwnAliasPath(Name, path) ||
        (!FSession->OwnAliases() && TEngine::Instance().AliasGetPath(Name, path) == nxOK))
        Info << QStringLiteral("PATH=") + path;
}

bool TidaNexusSession::ValidTableName(const QString& TableName)
{
    // One dot is allowed on top of the engine's own rules: "a.b" passes this count and "a.b.c"
    // does not.
    return TEngine::Instance().IsValidTableName(TableName) && TableName.count(QLatin1Char('.')) <= 1;
}

// FRequests exists only for sessions opened through a request handler; a session that logged in to
// the server directly has none and answers idaNotImplemented. When the handler fails, Error is
// what it left there and Reply stays null.
bool TidaNexusSession::ProcessRequest(uint32_t MsgID, uint32_t Timeout, const void* RequestData,
                                      uint32_t RequestDataLen, IStreamPtr& Reply, TIdaError& Error)
{
    Reply.reset();
    if (!FRequests) {
        // Only a session to a server carries its requests.
        Error = TIdaError(idaNotImplemented);
        return false;
    }
    QByteArray reply;
    // Null data gives an empty request whatever RequestDataLen says, so the length is never used
    // with a null pointer.
    const QByteArray request(static_cast<const char*>(RequestData), RequestData ? qsizetype(RequestDataLen) : 0);
    if (!FRequests->ProcessRequest(MsgID, Timeout, request, reply, Error))
        return false;
    Error = TIdaError();
    Reply = NewMemoryIStream(reply);
    return true;
}

// Empties the whole list of the engine session, not just the passwords of one query, and then
// restores the state the constructor left.
void TidaNexusSession::ResetPasswords()
{
    FSession->PasswordRemoveAll();
    FSession->PasswordAdd(FTablePassword);
}

IidaDatabasePtr TidaNexusSession::NewDatabase(const IidaSessionPtr& Session, const QString& Name)
{
    return std::make_shared<TidaNexusDatabase>(Session, Name);
}

// ---------------------------------------------------------------- database

namespace {

// Runs f and turns any exception into last. When f succeeds last is not touched, so the caller
// must clear it beforehand, or an old error would make the success look like a failure.
template <typename F>
bool Catching(TIdaError& last, F&& f)
{
    try {
        f();
    } catch (...) {
        last = CurrentExceptionToIdaError();
    }
    return last.Number == idaNone;
}

// Keys are stored in small letters, so lookups must use small letters too: "Block-Size=16" is
// found as "block-size". A key given twice keeps its last value, and items without a key or an
// equals sign are dropped.
QMap<QString, QString> ReadParams(const QString& params)
{
    QMap<QString, QString> m;
    for (const QString& item : CommaTextToList(params)) {
        int eq = item.indexOf(QLatin1Char('='));
        if (eq > 0)
            m.insert(item.left(eq).trimmed().toLower(), item.mid(eq + 1).trimmed());
    }
    return m;
}

// Runs F in a transaction of the engine database; a failure rolls it back.
template <typename F>
void InEngineTransaction(TEngineDatabase& db, F&& f)
{
    // The start stands outside the try, so a transaction that never began is not rolled back.
    CheckEngineResult(db.TransactionStart(false));
    try {
        f();
        CheckEngineResult(db.TransactionCommit());
    } catch (...) {
        // Also reached when the commit itself fails. The rollback's own result is not looked at,
        // so the first error is the one that travels on.
        db.TransactionRollback();
        throw;
    }
}

// The cursor closes when the function returns. TableRestructure relies on this, because the
// helpers it calls next open the same table exclusively.
TidaTableInfo ReadInfo(TEngineDatabase& db, const QString& name, const QString& password)
{
    std::unique_ptr<TEngineCursor> c;
    CheckEngineResult(db.CursorOpen(name, password, omReadOnly, smShared, EngineStreamTimeoutMs, c));
    QByteArray bytes;
    c->StreamRead(QStringLiteral("INFO"), bytes);
    return StrToTableInfo(AnsiBytesToStr(bytes));
}

void WriteInfo(TEngineDatabase& db, const QString& name, const QString& password, const TidaTableInfo& info)
{
    std::unique_ptr<TEngineCursor> c;
    CheckEngineResult(db.CursorOpen(name, password, omReadWrite, smExclusive, EngineStreamTimeoutMs, c));
    CheckEngineResult(c->StreamWrite(QStringLiteral("INFO"), StrToAnsiBytes(TableInfoToStr(info))));
}

// The restructured table needs its owner's repair for OldVersion; a repair
// still pending from an earlier restructuring keeps its older version.
void MarkRepairPending(TEngineDatabase& db, const QString& name, const QString& password, TVersion OldVersion)
{
    std::unique_ptr<TEngineCursor> c;
    CheckEngineResult(db.CursorOpen(name, password, omReadWrite, smExclusive, EngineStreamTimeoutMs, c));
    QByteArray pending;
    TVersion v;
    // For example, a table goes from 1.2 to 1.3 and then to 1.4 with no repair between. The first
    // run marks 1.2, and the second finds that mark and leaves it, so the repair still starts from
    // 1.2. A mark that cannot be read as a version is written anew.
    if (c->StreamRead(NexusRepairStream, pending) == nxOK && RepairMarkVersion(pending, v))
        return;
    CheckEngineResult(c->StreamWrite(NexusRepairStream, RepairMarkBytes(OldVersion)));
}

} // namespace

TidaNexusDatabase::TidaNexusDatabase(const IidaSessionPtr& Session, const QString& Name)
    : TidaDatabase(Session, Name)
{
    if (Name.isEmpty())
        throw EidaException(idaDbInvalidName);
    TidaNexusSession& s = NexusSession();
    TnxResult r = TEngineDatabase::Open(s.GetEngineSession(), akName, Name, omReadWrite, EngineOpenTimeoutMs, FDatabase);
    // Name is taken as an alias first and as a folder path second, the latter only for a local
    // engine and only when the alias is unknown. A timeout or another failure is not tried again.
    // The second result replaces the first, so the error raised is that of the path.
    if ((r == nxeUnknownAlias || r == nxeAliasNotFound) && s.IsLocalEngine())
        r = TEngineDatabase::Open(s.GetEngineSession(), akPath, Name, omReadWrite, EngineOpenTimeoutMs, FDatabase);
    CheckEngineResult(r);
    // Without a positive MaxRAM the engine's own cache size stays. A MaxRAM of 256 is passed on as
    // 262144.
    if (s.MaxRAM() > 0)
        CheckEngineResult(FDatabase->SetCacheSize(s.MaxRAM() * 1024));
}

// The cast to a reference throws std::bad_cast when the session belongs to another driver, so the
// result needs no null test.
TidaNexusSession& TidaNexusDatabase::NexusSession() const
{
    return dynamic_cast<TidaNexusSession&>(*FSession);
}

// Several types share one engine type and do not come back the same: idaUnused1 and idaAnsiChar
// are both stored as nxtChar, which EngineToIdaFieldType reads as idaAnsiChar. A type without a
// case gives nxtNone.
TnxFieldType IdaToEngineFieldType(TidaFieldType T)
{
    switch (T) {
    case idaAutoInc: return nxtAutoInc;
    case idaBoolean: return nxtBoolean;
    case idaByte: return nxtByte;
    case idaWord16: return nxtWord16;
    case idaWord32: return nxtWord32;
    case idaInt8: return nxtInt8;
    case idaInt16: return nxtInt16;
    case idaInt32: return nxtInt32;
    case idaInt64: return nxtInt64;
    case idaSingle: return nxtSingle;
    case idaDouble: return nxtDouble;
    case idaExtended: return nxtExtended;
    case idaDate: return nxtDate;
    case idaTime: return nxtTime;
    case idaDateTime: return nxtDateTime;
    case idaUnused1: return nxtChar;
    case idaByteArray: return nxtByteArray;
    case idaUnused2: return nxtShortString;
    case idaBlob: return nxtBlob;
    case idaUnused3: return nxtBlobMemo;
    case idaPicture: return nxtBlobGraphic;
    case idaUniChar: return nxtWideChar;
    case idaUniString: return nxtWideString;
    case idaUniText: return nxtBlobWideMemo;
    case idaAnsiChar: return nxtChar;
    case idaAnsiString: return nxtShortString;
    case idaAnsiText: return nxtBlobMemo;
    default: return nxtNone;
    }
}

// nxtCurrency is read as idaDouble, and a dictionary built from that has nxtDouble. A query leaves
// out the fields for which this gives idaUnknown.
TidaFieldType EngineToIdaFieldType(TnxFieldType T)
{
    switch (T) {
    case nxtBoolean: return idaBoolean;
    case nxtChar: return idaAnsiChar;
    case nxtWideChar: return idaUniChar;
    case nxtByte: return idaByte;
    case nxtWord16: return idaWord16;
    case nxtWord32: return idaWord32;
    case nxtInt8: return idaInt8;
    case nxtInt16: return idaInt16;
    case nxtInt32: return idaInt32;
    case nxtInt64: return idaInt64;
    case nxtAutoInc: return idaAutoInc;
    case nxtSingle: return idaSingle;
    case nxtDouble: return idaDouble;
    case nxtExtended: return idaExtended;
    case nxtCurrency: return idaDouble;
    case nxtDate: return idaDate;
    case nxtTime: return idaTime;
    case nxtDateTime: return idaDateTime;
    case nxtBlob: return idaBlob;
    case nxtBlobMemo: return idaAnsiText;
    case nxtBlobGraphic: return idaPicture;
    case nxtByteArray: return idaByteArray;
    case nxtShortString: return idaAnsiString;
    case nxtWideString: return idaUniString;
    case nxtBlobWideMemo: return idaUniText;
    default: return idaUnknown;
    }
}

// Tells for which types DataSize goes to the engine as Units. An idaUniString of size 40 passes
// 40, while an idaInt32 passes 0 whatever its DataSize.
static bool UnitsPassed(TidaFieldType T)
{
    return T == idaByteArray || T == idaUniString || T == idaAnsiString;
}

// Turns the layer's field and index lists into the engine's form, for creating and for
// restructuring alike. Fields come first because the indexes look their fields up in d. Errors are
// logged and thrown on, and the callers' Catching turns them into the last error.
TnxDictionary TidaNexusDatabase::BuildDataDictionary(const TidaFields& Fields, const TidaIndices& Indices,
                                                     const QString& RecordEngine, int BlockSize, int InitSize,
                                                     int GrowSize)
{
    try {
        TnxDictionary d;
        d.BlockSize = BlockSize;
        d.InitSize = InitSize == 0 ? 1 : InitSize;
        d.GrowSize = GrowSize == 0 ? 1 : GrowSize;
        d.EncryptionEngine = QString(); // tables are not enciphered at rest
        for (const TidaField& f : Fields) {
            // Only data fields are stored in the table. An index that names any other field does
            // not find it below and is refused with idaTblInvalidIndexDef.
            if (f.Mode != fmData)
                continue;
            TnxFieldDesc e;
            e.Name = f.Name;
            e.Description = f.Caption;
            e.Type = IdaToEngineFieldType(f.DataType);
            e.Units = UnitsPassed(f.DataType) ? f.DataSize : 0;
            d.Fields.append(e);
        }
        for (const TidaIndex& x : Indices) {
            TnxIndexDesc i;
            i.Name = x.Name;
            i.Description = x.Caption;
            i.AllowDups = !x.Unique;
            // "Name;City" gives two key fields in that order. Empty parts are not skipped, so a
            // trailing semicolon adds an empty name that is looked up like the others.
            for (const QString& name : x.Definition.split(QLatin1Char(';'))) {
                int f = d.FieldIndex(name);
                if (f < 0)
                    throw EidaException(idaTblInvalidIndexDef, 0, QStringLiteral("invalide index definition ") + x.Name);
                TnxKeyField k;
                k.Field = d.Fields[f].Name;
                if (IsTextFieldType(d.Fields[f].Type)) {
                    k.IgnoreCase = !x.CaseSensitive;
                    k.LocaleId = 5;
                }
                k.Descending = x.Descending;
                i.Fields.append(k);
            }
            d.Indexes.append(i);
            if (x.Primary) {
                if (d.DefaultIndex > 0)
                    throw EidaException(idaTblInvalidIndexDef, 0, QStringLiteral("duplicate primary index ") + x.Name);
                // Taken after the append, so it counts from 1: a primary index in second place
                // gives 2. The test above relies on this, since a value above 0 means that a
                // primary index has been met already.
                d.DefaultIndex = d.Indexes.size();
            }
        }
        // Any other name, the empty one passed by TableRestructure included, leaves the value
        // TnxDictionary starts with.
        if (RecordEngine.compare(QStringLiteral("static"), Qt::CaseInsensitive) == 0)
            d.RecordEngine = QStringLiteral("Static");
        else if (RecordEngine.compare(QStringLiteral("variable"), Qt::CaseInsensitive) == 0)
            d.RecordEngine = QStringLiteral("Variable");
        return d;
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TidaNexusDatabase.BuildDataDictionary: %1").arg(QString::fromUtf8(e.what())));
        throw;
    }
}

bool TidaNexusDatabase::TableCreate(const QString& Name, const QString& Password, const TidaFields& Fields,
                                    const TidaIndices& Indices, const TidaTableInfo& TableInfo, bool CanOverwrite,
                                    const QString& Params)
{
    FLastError = TIdaError();
    return Catching(FLastError, [&] {
        QMap<QString, QString> p = ReadParams(Params);
        int kb = p.value(QStringLiteral("block-size")).toInt();
        // Only 4, 16, 32 and 64 are taken as sizes in kilobytes, so "block-size=16" gives 16384. A
        // missing, unreadable or different number gives 8192.
        int blockSize = (kb == 4 || kb == 16 || kb == 32 || kb == 64) ? kb * 1024 : 8192;
        // A missing or unreadable number gives 10, while a readable one below 1 is raised to 1:
        // "init-size=0" gives 1, "init-size=x" gives 10.
        auto blocks = [&](const QString& key) {
            bool ok = false;
            int v = p.value(key).toInt(&ok);
            if (!p.contains(key) || !ok)
                return 10;
            return v <= 0 ? 1 : v;
        };
        TnxDictionary d = BuildDataDictionary(Fields, Indices, p.value(QStringLiteral("record-engine")), blockSize,
                                              blocks(QStringLiteral("init-size")), blocks(QStringLiteral("grow-size")));
        // The table and its "INFO" stream come into being together or not at all.
        InEngineTransaction(*FDatabase, [&] {
            CheckEngineResult(FDatabase->TableBuild(CanOverwrite, Name, Password, d));
            // A copy, because the caller's TableInfo must not change when the time of creation is
            // entered. The stream can be written only now that the table has been built in this
            // same transaction.
            TidaTableInfo info = TableInfo;
            info.Created = Now();
            WriteInfo(*FDatabase, Name, Password, info);
        });
    });
}

bool TidaNexusDatabase::TableRestructure(const QString& Name, const QString& Password, const TidaFields& NewFields,
                                         const TidaIndices& NewIndices, TVersion NewVersion,
                                         const QString& FieldMapping)
{
    FLastError = TIdaError();
    return Catching(FLastError, [&] {
        TnxDictionary old;
        CheckEngineResult(FDatabase->TableGetDictionary(Name, Password, old));
        QVector<TnxFieldMap> mapping;
        // Each pair reads new field first, old field second: "Title=Name" fills Title from the old
        // Name. Pairs without an equals sign or without a target are passed over.
        for (const QString& pair : CommaTextToList(FieldMapping)) {
            int eq = pair.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            TnxFieldMap m;
            m.Target = pair.left(eq);
            m.Source = pair.mid(eq + 1);
            // Targets that are long text fields get dlaNull as their DataLoss; other targets keep
            // the default of TnxFieldMap.
            for (const TidaField& f : NewFields)
                if (f.Name.compare(m.Target, Qt::CaseInsensitive) == 0 &&
                    (f.DataType == idaUniText || f.DataType == idaAnsiText))
                    m.DataLoss = dlaNull;
            mapping.append(m);
        }
        // The block size and the two growth sizes come from the old dictionary, so restructuring
        // does not reset what TableCreate was told.
        TnxDictionary nd = BuildDataDictionary(NewFields, NewIndices, QString(), old.BlockSize, old.InitSize, old.GrowSize);
        TIdaOnProgress progress = FSession->GetOnProgress();
        const QString text = QStringLiteral("Restrukturalizace tabulky %1 na ver. %2.%3")
                                 .arg(Name).arg(NewVersion.Major).arg(NewVersion.Minor);
        // Restructuring and the new version in "INFO" are one transaction.
        InEngineTransaction(*FDatabase, [&] {
            CheckEngineResult(FDatabase->TableRestructure(
                Name, Password, nd, mapping, [&](bool& stop, qint64 done, qint64 total) {
                    if (progress && total != 0) {
                        bool completed = false;
                        progress(completed, text, static_cast<int32_t>(done), static_cast<int32_t>(total));
                        // The listener asks for a stop by setting completed. It counts only while
                        // work is left: at 50 of 100 it stops the run, at 100 of 100 it does not
                        // turn a finished run into a broken one.
                        stop = completed && done < total;
                    }
                }));
            // The old version has to be read and marked before "INFO" is overwritten, as it is
            // found nowhere else. If one of these steps fails, the new structure is rolled back as
            // well.
            TidaTableInfo info = ReadInfo(*FDatabase, Name, Password);
            MarkRepairPending(*FDatabase, Name, Password, info.Version);
            info.Version = NewVersion;
            WriteInfo(*FDatabase, Name, Password, info);
        });
    });
}

bool TidaNexusDatabase::TableDelete(const QString& Name)
{
    const TnxResult r = FDatabase->TableDelete(Name, QString());
    // The codes listed are those a caller can act on, such as a table still open; other failures
    // arrive as plain idaError, apart from a refusal, which keeps its text.
    FLastError = TableOperationError(r, {nxeNoSuchTable, nxeNoSuchFile, nxeTableOpen});
    return r == nxOK;
}

bool TidaNexusDatabase::TableRename(const QString& OldName, const QString& NewName)
{
    const TnxResult r = FDatabase->TableRename(OldName, NewName, QString());
    FLastError = TableOperationError(r, {nxeNoSuchTable, nxeNoSuchFile, nxeTableOpen, nxeTableExists});
    return r == nxOK;
}

bool TidaNexusDatabase::TableExists(const QString& Name)
{
    bool exists = false;
    // The engine's result code is not kept: exists starts as false, and FLastError stays as it was
    // before the call.
    FDatabase->TableExists(Name, exists);
    return exists;
}

bool TidaNexusDatabase::TableChangePassword(const QString& Name, const QString& OldPassword,
                                            const QString& NewPassword)
{
    // The last error is cleared first: a success after an earlier failure is a success.
    FLastError = TIdaError();
    return Catching(FLastError, [&] { CheckEngineResult(FDatabase->TableChangePassword(Name, OldPassword, NewPassword)); });
}

void TidaNexusDatabase::TableList(QStringList& List)
{
    FDatabase->TableGetList(List);
}

bool TidaNexusDatabase::TablePack(const QString& Name, const QString&)
{
    FLastError = TIdaError();
    return Catching(FLastError, [&] {
        TIdaOnProgress progress = FSession->GetOnProgress();
        const QString text = QStringLiteral("Pakuji tabulku ") + Name;
        CheckEngineResult(FDatabase->TablePack(Name, QString(), [&](bool& stop, qint64 done, qint64 total) {
            if (progress && total != 0) {
                bool completed = false;
                progress(completed, text, static_cast<int32_t>(done), static_cast<int32_t>(total));
                // Follows the same rule as in TableRestructure: a wish to stop counts only before
                // the last step.
                stop = completed && done < total;
            }
        }));
    });
}

bool TidaNexusDatabase::TableEmpty(const QString& Name, const QString&)
{
    // The records go; the table's streams ("INFO" with them) stay where they are.
    FLastError = TIdaError();
    return Catching(FLastError, [&] { CheckEngineResult(FDatabase->TableEmpty(Name, QString())); });
}

// The store's answer to a transaction's start or end travels with its
// reason (a full disk, a transaction the store undid), for whoever tells
// the user and for callers that tell a store's failure from a refusal.
bool TidaNexusDatabase::TransactionStart(bool Snapshot)
{
    FLastError = EngineResultError(FDatabase->TransactionStart(Snapshot));
    return FLastError.Number == idaNone;
}

bool TidaNexusDatabase::TransactionCommit()
{
    FLastError = EngineResultError(FDatabase->TransactionCommit());
    return FLastError.Number == idaNone;
}

void TidaNexusDatabase::TransactionRollback()
{
    FLastError = EngineResultError(FDatabase->TransactionRollback());
}

void TidaNexusDatabase::TransactionMarkCorrupted()
{
    FLastError = EngineResultError(FDatabase->TransactionCorrupted());
}

// Levels count from 0, so an outermost transaction already answers true. nxeNoTransaction is a
// plain no and leaves the last error clear; any other failure also gives false but sets idaError,
// so a caller that must tell them apart has to look at the last error.
bool TidaNexusDatabase::TransactionInProgress()
{
    FLastError = TIdaError();
    int level = 0;
    TnxResult r = FDatabase->TransactionGetLevel(level);
    if (r == nxOK)
        return level >= 0;
    if (r != nxeNoTransaction)
        FLastError = TIdaError(idaError);
    return false;
}

int TidaNexusDatabase::TransactionWatch(const std::shared_ptr<TTransactionWatch>& Watch)
{
    int level = 0;
    // A watch the engine does not accept gives 0 instead of an error, and FLastError is not
    // changed.
    return FDatabase->TransactionWatch(Watch, level) == nxOK ? level : 0;
}

// Opens the table with empty definitions, just to read what it holds, and closes it again before
// returning. Info is cleared first, so a table that does not open leaves empty values and not
// those of an earlier call.
bool TidaNexusDatabase::TableInfo(const QString& Table, const QString& Password, TidaTableInfo& Info)
{
    Info = TidaTableInfo();
    IidaTablePtr t = TableOpen(Table, Password, {}, {}, TidaTableInfo(), {}, {}, {});
    if (!t)
        return false;
    Info = t->GetTableInfo();
    CloseAndNil(t);
    return true;
}

bool TidaNexusDatabase::TableParams(const QString& Table, const QString& Password, QString& Params)
{
    Params.clear();
    IidaTablePtr t = TableOpen(Table, Password, {}, {}, TidaTableInfo(), {}, {}, {});
    if (!t)
        return false;
    Params = t->GetTableParams();
    CloseAndNil(t);
    return true;
}

IidaTablePtr TidaNexusDatabase::NewTable(const QString& Name, const QString& Password, const TidaFields& Fields,
                                         const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                                         TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                                         const TidaBeforeRestructureProcedure& BeforeRestructure)
{
    return std::make_shared<TidaNexusTable>(Self(), Name, Password, Fields, Indices, TableInfo, OpenOptions,
                                            StoredProc, BeforeRestructure);
}

// The constructor prepares and runs the statement, so a faulty one throws from here and no query
// is returned.
IidaQueryPtr TidaNexusDatabase::NewQuery(const QString& Passwords, const QString& Query, int Timeout)
{
    return std::make_shared<TidaNexusQuery>(Self(), Passwords, Query, Timeout);
}

// Prepares the statement but never executes it, so nothing is read or changed by asking. Passwords
// are handed to LockedTables directly and do not enter the session's list, so no ResetPasswords is
// needed. A failure of either step raises idaSqlCannotPrepare.
TidaQueryTest TidaNexusDatabase::TestQuery(const QString& Passwords, const QString& Query)
{
    std::unique_ptr<TEngineSqlQuery> q;
    TnxResult r = TEngineSqlQuery::Prepare(FDatabase, Query, 0, q);
    if (r != nxOK)
        RaiseEngineError(idaSqlCannotPrepare, r);
    TidaQueryTest info;
    info.ReadOnly = q->IsReadOnly();
    r = q->LockedTables(Passwords, info.LockedTables);
    if (r != nxOK)
        RaiseEngineError(idaSqlCannotPrepare, r);
    return info;
}

IidaQueryPtr TidaNexusDatabase::NewReadOnlyQuery(const QString& Passwords, const QString& Query, int Timeout)
{
    // The last argument turns on both refusals in the constructor, the one for several statements
    // and the one for a statement that writes.
    return std::make_shared<TidaNexusQuery>(Self(), Passwords, Query, Timeout, true);
}

// An empty pointer or a database of another driver gives false, since the cast then yields null;
// so does a refusal by the engine.
bool IdaScratchStore(const IidaDatabasePtr& Database)
{
    const auto db = std::dynamic_pointer_cast<TidaNexusDatabase>(Database);
    return db && db->EngineDatabase() && db->EngineDatabase()->SetScratch() == nxOK;
}

bool IdaAttachForReading(const IidaDatabasePtr& Target, const IidaDatabasePtr& Source)
{
    const auto target = std::dynamic_pointer_cast<TidaNexusDatabase>(Target);
    const auto source = std::dynamic_pointer_cast<TidaNexusDatabase>(Source);
    if (!target || !source || !target->EngineDatabase() || !source->EngineDatabase())
        return false;
    // The source is attached under its own database name, so statements run on the target have to
    // use that name for it. Both databases must belong to this driver, or the call has ended with
    // false above.
    return target->EngineDatabase()->AttachForReading(Source->GetName(), *source->EngineDatabase()) == nxOK;
}
