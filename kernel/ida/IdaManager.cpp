/*
 * Keeps a list of database sessions by name, opens them on first use and runs database and table
 * operations addressed by session and database name. A session comes from a factory registered for
 * its type or, failing that, from a driver library loaded at run time. Operations by name open the
 * session, then the database, and copy the outcome to the manager's last error, kept per thread.
 * FLock guards the session list and is taken again in nested calls, so it must be recursive.
 * TableCopy creates the destination, then copies streams and finally records in batches.
 */
#include "kernel/ida/IdaManager.h"

#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaSession.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <cstring>
#include <vector>

// Indexed by the number of the session type, so the order has to follow the values of
// TidaSessionType; the driver names below run in the same order.
const std::array<QString, IdaSessionTypeCount> IdaSessionTypeNames = {
    QStringLiteral("NexusDB1"), QStringLiteral("NexusDB2"), QStringLiteral("NexusDB3"),
    QStringLiteral("NexusDB4"), QStringLiteral("MySql"),    QStringLiteral("BDE"),
    QStringLiteral("FlashFiler1"), QStringLiteral("ADO"),   QStringLiteral("DBF"),
    QStringLiteral("SQLite"),   QStringLiteral("Portable"), QStringLiteral("Kite")};

// The two empty names at the end belong to Portable and Kite: with neither a registered class nor
// a DriverDll in the configuration, opening such a session ends in idaSessNotImplemented.
const std::array<QString, IdaSessionTypeCount> IdaDefaultDriverNames = {
    QStringLiteral("ida_nexusDb1.dll"), QStringLiteral("ida_nexusDb2.dll"),
    QStringLiteral("ida_nexusDb3.dll"), QStringLiteral("ida_nexusDb4.dll"),
    QStringLiteral("ida_mysql.dll"),    QStringLiteral("ida_bde3.dll"),
    QStringLiteral("ida_ff3.dll"),      QStringLiteral("ida_ado.dll"),
    QStringLiteral("ida_dbf.dll"),      QStringLiteral("ida_lite"),
    QString(),                          QString()};

TidaManager::TidaManager() = default;

// A thread without an entry gets a default TIdaError, which reads as no error.
TIdaError TidaManager::GetLastError() const
{
    QMutexLocker lock(&FErrorLock);
    return FLastErrors.value(IdaCurrentThreadId());
}

void TidaManager::SetLastError(const TIdaError& Error)
{
    QMutexLocker lock(&FErrorLock);
    // An error that is clear in all three parts is stored as no entry at all, so the hash holds
    // only threads with something to report. A DbResult or Info without a Number is still kept.
    if (Error.Number == idaNone && Error.DbResult == 0 && Error.Info.isEmpty())
        FLastErrors.remove(IdaCurrentThreadId());
    else
        FLastErrors.insert(IdaCurrentThreadId(), Error);
}

TidaManager::~TidaManager()
{
    QList<TSessionEntry> gone;
    {
        QMutexLocker lock(&FLock);
        // The entries are moved out under the lock but closed after its release, so a session that
        // calls the manager while closing finds an empty list.
        gone.swap(FSessions);
    }
    for (TSessionEntry& e : gone)
        if (e.Session)
            e.Session->Close();
}

TidaSessionConfig TidaManager::GetSessionConfig(int Index)
{
    QMutexLocker lock(&FLock);
    // SessionIndex gives -1 for an unknown name, so GetSessionConfigByName and SessionInfo by name
    // end here with an exception instead of a last error.
    if (Index < 0 || Index >= FSessions.size())
        throw Exception(
            Format(QStringLiteral("TidaManager.GetSessionConfig: Index out of bounds (%d)"), {Index}));
    return FSessions[Index].Config;
}

TidaSessionConfig TidaManager::GetSessionConfigByName(const QString& Name)
{
    return GetSessionConfig(SessionIndex(Name));
}

// An unknown name throws and leaves the former default in place. The session is only checked for
// being in the list, not opened.
void TidaManager::SetDefaultSession(const QString& Name)
{
    if (SessionIndex(Name) < 0)
        throw Exception(
            Format(QStringLiteral("TidaManager.SetDefaultSession: session [%s] not found"), {Name}));
    FDefaultSession = Name;
}

// Ignores case. The position holds only while the list is unchanged, as a removal shifts the
// entries behind it; callers that go on to use it in FSessions therefore take FLock before
// calling.
int TidaManager::SessionIndex(const QString& Name)
{
    QMutexLocker lock(&FLock);
    for (int i = 0; i < FSessions.size(); ++i)
        if (SameText(FSessions[i].Config.Name, Name))
            return i;
    return -1;
}

bool TidaManager::SessionExists(const QString& Name) { return SessionIndex(Name) >= 0; }

void TidaManager::SessionList(QStringList& List)
{
    QMutexLocker lock(&FLock);
    List.clear();
    for (const TSessionEntry& e : FSessions)
        List.append(e.Config.Name);
}

bool TidaManager::SessionAdd(const TidaSessionConfig& Cfg)
{
    SetLastError(TIdaError());
    QMutexLocker lock(&FLock);
    if (SessionIndex(Cfg.Name) >= 0) {
        SetLastError(TIdaError(idaSessAlreadyExists));
        return false;
    }
    // The entry goes in before the opening because SessionOpen finds it by name. When an automatic
    // start fails it is taken out again, so the same name can be added anew.
    FSessions.append(TSessionEntry{Cfg, nullptr, nullptr});
    if (!Cfg.AutoStart)
        return true;
    if (!SessionOpen(Cfg.Name)) {
        const int i = SessionIndex(Cfg.Name);
        if (i >= 0)
            FSessions.removeAt(i);
    }
    // SessionOpen clears the last error when it begins, so this reads the outcome of the opening
    // alone.
    return GetLastError().Number == idaNone;
}

// Takes in a session made elsewhere, which SessionOpen then hands out without looking for a
// driver. The configuration gets only its name, type and connection type. A null session is
// refused with the last error left clear.
bool TidaManager::SessionAdd(const IidaSessionPtr& Sess)
{
    SetLastError(TIdaError());
    QMutexLocker lock(&FLock);
    if (!Sess)
        return false;
    if (SessionIndex(Sess->GetName()) >= 0) {
        SetLastError(TIdaError(idaSessAlreadyExists));
        return false;
    }
    TidaSessionConfig cfg;
    cfg.Name = Sess->GetName();
    cfg.DBType = Sess->GetType();
    cfg.ConnType = Sess->GetConnectionType();
    FSessions.append(TSessionEntry{cfg, Sess, nullptr});
    return true;
}

// A library named in the configuration wins over the default of the type. A type number past the
// end of the table gives an empty name, which loadDriver answers with null.
QString TidaManager::DriverLibraryName(const TidaSessionConfig& Cfg)
{
    if (!Cfg.DriverDll.isEmpty())
        return Cfg.DriverDll;
    const int t = int(Cfg.DBType);
    return t < IdaSessionTypeCount ? IdaDefaultDriverNames[t] : QString();
}

namespace {
// Windows names of driver libraries ("ida_dbf.dll") stand for the shared
// library of the same base name here; the loader adds the platform's prefix
// and suffix. A relative name is looked for beside the executable first.
std::shared_ptr<QLibrary> loadDriver(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    QString base = name;
    if (base.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    // With the program in /opt/app, "ida_dbf.dll" is tried as /opt/app/ida_dbf and then as plain
    // ida_dbf, left to the system's search. Without an application object, or with an absolute
    // name, only the second form is tried.
    QStringList candidates;
    if (QFileInfo(base).isRelative() && QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(base);
    candidates << base;
    for (const QString& c : candidates) {
        auto lib = std::make_shared<QLibrary>(c);
        if (lib->load())
            return lib;
    }
    return nullptr;
}
} // namespace

// Loads the driver, checks its version and asks it for a session. Failures do not leave this
// method as exceptions: they become the last error, which SessionOpen reads afterwards.
void TidaManager::loadFromLibrary(TSessionEntry& Entry)
{
    try {
        if (!Entry.Dll)
            Entry.Dll = loadDriver(DriverLibraryName(Entry.Config));
        if (!Entry.Dll)
            throw EidaException(idaSessNotImplemented, 0, DriverLibraryName(Entry.Config));
        auto getVersion = reinterpret_cast<TGetIdaVersion>(Entry.Dll->resolve("GetIdaVersion"));
        auto getSession = reinterpret_cast<TGetIdaSession>(Entry.Dll->resolve("GetIdaSession"));
        if (!getVersion || !getSession)
            throw EidaException(idaSessNotImplemented, 0, Entry.Dll->fileName());
        const TVersion v = TVersion::FromWord(getVersion());
        // Major and minor must both match exactly; a driver with a newer minor version is refused
        // just like an older one.
        if (v.Major != IdaVersion.Major || v.Minor != IdaVersion.Minor)
            throw EidaException(idaModuleNotCompatible, 0, v.ToString());
        TIdaError error;
        IidaSessionPtr session;
        const TidaSessionConfig& c = Entry.Config;
        getSession(error, this, c.Name, c.ConnType, c.Host, c.Port, c.User, c.Password,
                   c.TablePassword, c.Params, session);
        // The driver reports failure through error; throwing it sends this case through the same
        // clean-up as the others, and a session returned along with an error is dropped.
        if (error.Number != idaNone)
            throw EidaException(error);
        if (!session)
            throw EidaException(idaSessNotImplemented, 0, Entry.Dll->fileName());
        Entry.Session = session;
    } catch (...) {
        SetLastError(CurrentExceptionToIdaError());
        // The session must go before the library is unloaded, since its code lives there. The
        // local session of the try block has already been released by the unwinding.
        Entry.Session.reset();
        if (Entry.Dll) {
            Entry.Dll->unload();
            Entry.Dll.reset();
        }
    }
}

IidaSessionPtr TidaManager::SessionOpen(const QString& Name)
{
    SetLastError(TIdaError());
    QMutexLocker lock(&FLock);
    const int i = SessionIndex(Name);
    if (i < 0) {
        SetLastError(TIdaError(idaSessNotFound, 0, Name));
        return nullptr;
    }
    TSessionEntry& e = FSessions[i];
    // An open session is handed out again, so the operations by name can call this each time at
    // the cost of a look-up.
    if (e.Session)
        return e.Session;
    // A class registered in the program takes precedence over a driver library, even when the
    // configuration names one.
    if (TidaSession::TFactory factory = TidaSession::RegisteredClass(e.Config.DBType)) {
        try {
            const TidaSessionConfig& c = e.Config;
            e.Session = factory(this, c.Name, c.ConnType, c.Host, c.Port, c.User, c.Password,
                                c.TablePassword, c.Params);
            // A driver that gives no session and says nothing has not opened
            // one: the caller must not take that for success.
            if (!e.Session)
                throw EidaException(idaSessNotImplemented, 0, IdaSessionTypeNames[size_t(c.DBType)]);
        } catch (...) {
            SetLastError(CurrentExceptionToIdaError());
        }
    } else {
        loadFromLibrary(e);
    }
    // An error recorded on this thread during the opening discards the session even if one was
    // made. The entry itself stays in the list, so a later call tries again.
    if (GetLastError().Number != idaNone)
        e.Session.reset();
    return e.Session;
}

void TidaManager::SessionClose(const QString& Name)
{
    // Declared ahead of the lock, so this reference is dropped only after FLock is released. It
    // also keeps the session alive when its entry is removed, until Close has run.
    IidaSessionPtr gone;
    QMutexLocker lock(&FLock);
    const int i = SessionIndex(Name);
    if (i < 0)
        return;
    gone = FSessions[i].Session;
    FSessions.removeAt(i);
    if (gone)
        gone->Close();
}

void TidaManager::SessionInfo(int Index, QStringList& Info)
{
    const TidaSessionConfig c = GetSessionConfig(Index);
    Info.clear();
    // Empty values are left out, while PORT, SECURED and AUTOSTART always appear because their
    // text is never empty. The user and the passwords are not listed.
    auto add = [&Info](const char* key, const QString& value) {
        if (!value.isEmpty())
            Info.append(QString::fromLatin1(key) + u'=' + value);
    };
    add("NAME", c.Name);
    add("TYPE", int(c.DBType) < IdaSessionTypeCount ? IdaSessionTypeNames[c.DBType] : QString());
    add("HOST", c.Host);
    add("PORT", QString::number(c.Port));
    add("SECURED", c.Secured ? QStringLiteral("1") : QStringLiteral("0"));
    add("AUTOSTART", c.AutoStart ? QStringLiteral("1") : QStringLiteral("0"));
    add("PARAMS", c.Params);
    add("DRIVER", c.DriverDll);
}

void TidaManager::SessionInfo(const QString& Name, QStringList& Info)
{
    SessionInfo(SessionIndex(Name), Info);
}

QString TidaManager::SessionFindByType(TidaSessionType DbType)
{
    QMutexLocker lock(&FLock);
    const TidaThreadId me = IdaCurrentThreadId();
    // A session opened by another thread is passed over. One not opened yet fits any thread, as
    // the caller's own opening will make it. The first match in list order wins, and an empty name
    // means none.
    for (const TSessionEntry& e : FSessions)
        if (e.Config.DBType == DbType && (!e.Session || e.Session->GetThreadId() == me))
            return e.Config.Name;
    return QString();
}

// ---- operations by names ----------------------------------------------------------

IidaDatabasePtr TidaManager::openDatabase(const QString& Session, const QString& Database,
                                          bool SessionNotFound)
{
    IidaSessionPtr s = SessionOpen(Session);
    if (!s) {
        // With SessionNotFound set, idaSessNotFound replaces whatever SessionOpen reported;
        // otherwise its more exact error stays, such as idaModuleNotCompatible for a driver of the
        // wrong version.
        if (SessionNotFound)
            SetLastError(TIdaError(idaSessNotFound, 0, Session));
        return nullptr;
    }
    IidaDatabasePtr db = s->DatabaseOpen(Database);
    // The session holds the reason for a failed opening, so it is copied to the manager, where
    // callers by name look for it.
    if (!db)
        SetLastError(s->GetLastError());
    return db;
}

// List is left as it was when the session cannot be opened; the last error then tells the caller
// that it was not filled.
void TidaManager::DatabaseList(const QString& SessionName, QStringList& List)
{
    IidaSessionPtr s = SessionOpen(SessionName);
    if (!s) {
        SetLastError(TIdaError(idaSessNotFound, 0, SessionName));
        return;
    }
    s->DatabaseList(List);
}

void TidaManager::TableList(const QString& SessionName, const QString& DatabaseName, QStringList& List)
{
    if (IidaDatabasePtr db = openDatabase(SessionName, DatabaseName, true)) {
        db->TableList(List);
        // Copied after a success too, so the manager reflects this call and not an earlier one.
        SetLastError(db->GetLastError());
    }
}

IidaQueryPtr TidaManager::ExecQuery(const QString& Session, const QString& Database,
                                    const QString& Passwords, const QString& Query, int Timeout)
{
    IidaDatabasePtr db = openDatabase(Session, Database, true);
    if (!db)
        return nullptr;
    IidaQueryPtr q = db->ExecQuery(Passwords, Query, Timeout);
    SetLastError(db->GetLastError());
    return q;
}

IidaTablePtr TidaManager::TableOpen(const QString& Session, const QString& Database,
                                    const QString& Table, const QString& Password)
{
    // Empty options mean that the table is neither created nor restructured by this opening.
    return TableOpen(Session, Database, Table, Password, {}, {}, {}, {}, nullptr, nullptr);
}

IidaTablePtr TidaManager::TableOpen(const QString& Session, const QString& Database,
                                    const QString& Table, const QString& Password,
                                    const TidaFields& Fields, const TidaIndices& Indices,
                                    const TidaTableInfo& TableInfo, TidaTableOpenOptions OpenOptions,
                                    const TidaStoredProcedure& StoredProc,
                                    const TidaBeforeRestructureProcedure& BeforeRestructure)
{
    IidaDatabasePtr db = openDatabase(Session, Database, false);
    if (!db)
        return nullptr;
    IidaTablePtr t = db->TableOpen(Table, Password, Fields, Indices, TableInfo, OpenOptions,
                                   StoredProc, BeforeRestructure);
    SetLastError(db->GetLastError());
    return t;
}

// The common frame of the table operations that answer yes or no: opens the database, runs Call on
// it and takes over the database's last error whatever the answer. False can thus come from Call
// or from a database that could not be opened, in which case Call is not run.
bool TidaManager::onDatabase(const QString& Session, const QString& Database,
                             const std::function<bool(IidaDatabase&)>& Call)
{
    IidaDatabasePtr db = openDatabase(Session, Database, false);
    if (!db)
        return false;
    const bool ok = Call(*db);
    SetLastError(db->GetLastError());
    return ok;
}

bool TidaManager::TableCreate(const QString& Session, const QString& Database, const QString& Table,
                              const QString& Password, const TidaFields& Fields,
                              const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                              bool CanOverwrite, const QString& Params)
{
    return onDatabase(Session, Database, [&](IidaDatabase& db) { return db.TableCreate(Table, Password, Fields, Indices, TableInfo, CanOverwrite, Params); });
}

bool TidaManager::TableDelete(const QString& Session, const QString& Database, const QString& Table)
{
    return onDatabase(Session, Database, [&](IidaDatabase& db) { return db.TableDelete(Table); });
}

// False stands for a missing table as well as for a database that could not be opened.
bool TidaManager::TableExists(const QString& Session, const QString& Database, const QString& Table)
{
    return onDatabase(Session, Database, [&](IidaDatabase& db) { return db.TableExists(Table); });
}

bool TidaManager::TableRename(const QString& Session, const QString& Database, const QString& OldName,
                              const QString& NewName)
{
    return onDatabase(Session, Database, [&](IidaDatabase& db) { return db.TableRename(OldName, NewName); });
}

bool TidaManager::TableChangePassword(const QString& Session, const QString& Database,
                                      const QString& Name, const QString& OldPassword,
                                      const QString& NewPassword)
{
    return onDatabase(Session, Database, [&](IidaDatabase& db) { return db.TableChangePassword(Name, OldPassword, NewPassword); });
}

bool TidaManager::TableDuplicate(const QString& Session, const QString& Database,
                                 const QString& OldName, const QString& NewName,
                                 const QString& OldPassword, const QString& NewPassword)
{
    return onDatabase(Session, Database, [&](IidaDatabase& db) { return db.TableDuplicate(OldName, NewName, OldPassword, NewPassword); });
}

bool TidaManager::TablePack(const QString& Session, const QString& Database, const QString& Table,
                            const QString& Password)
{
    return onDatabase(Session, Database, [&](IidaDatabase& db) { return db.TablePack(Table, Password); });
}

bool TidaManager::TableEmpty(const QString& Session, const QString& Database, const QString& Table,
                             const QString& Password)
{
    return onDatabase(Session, Database, [&](IidaDatabase& db) { return db.TableEmpty(Table, Password); });
}

IidaTablePtr TidaManager::TableNew(const QString& Session, const QString& Database,
                                   const QString& Table, const QString& Password,
                                   const TidaFields& Fields, const TidaIndices& Indices,
                                   const TidaTableInfo& TableInfo, const QString& CreateParams,
                                   TidaTableOpenOptions OpenOptions,
                                   const TidaStoredProcedure& StoredProc)
{
    // The existence is asked again after the deletion. If the old table is still there, creation
    // is skipped and that table is opened and emptied below.
    if (TableExists(Session, Database, Table))
        TableDelete(Session, Database, Table);
    if (!TableExists(Session, Database, Table)
        && !TableCreate(Session, Database, Table, Password, Fields, Indices, TableInfo, true,
                        CreateParams))
        return nullptr;
    // The table exists by now, so ooCanCreate is taken out and the opening cannot make another
    // one.
    IidaTablePtr t = TableOpen(Session, Database, Table, Password, Fields, Indices, TableInfo,
                               OpenOptions - ooCanCreate, StoredProc, nullptr);
    if (t) {
        // A table that could not be deleted still has its old records and streams; clearing them
        // gives the caller an empty table in that case too.
        t->Clear();
        t->TableStreamClear();
    }
    return t;
}

// ---- copying a table ----------------------------------------------------------------

namespace {
TidaSessionType sessionTypeOf(const IidaDataSourcePtr& src)
{
    IidaDatabasePtr db = src ? src->GetDatabase() : nullptr;
    IidaSessionPtr s = db ? db->GetSession() : nullptr;
    // 255 stands for a source without a database or session; it lies outside the range of the type
    // name table.
    return s ? s->GetType() : TidaSessionType(255);
}
TidaSessionType sessionTypeOf(const IidaTablePtr& t)
{
    return sessionTypeOf(std::static_pointer_cast<IidaDataSource>(t));
}
} // namespace

namespace {

// The batch buffers of a copy: N records of each side, at most 65535 bytes
// for the larger record.
struct TCopyBatch
{
    // With records of 1000 and 1200 bytes a batch holds 65535 / 1200 = 54 of them. A record over
    // 65535 bytes gives 0, raised to a batch of 1, and the inner maximum avoids a division by
    // zero.
    TCopyBatch(int SrcSize, int DestSize)
        : S(SrcSize), D(DestSize), N(std::max(1, 65535 / std::max(1, std::max(S, D)))),
          Src(size_t(N) * S, 0), Dest(size_t(N) * D, 0)
    {
    }
    char* SrcRec(int i) { return Src.data() + size_t(i) * S; }
    char* DestRec(int i) { return Dest.data() + size_t(i) * D; }
    // S, D and N have to stay declared before the vectors: members are initialised in order of
    // declaration, and the vector sizes are computed from them.
    const int S, D, N;
    std::vector<char> Src, Dest;
};

// Each way of filling the destination records of one batch of R source
// records answers how many it filled (K); Aborted stops the copy.
// Same layout, no copy procedure: the record memory as it stands.
int FillRaw(TCopyBatch& B, int R)
{
    // One block copy is right only because S equals D on this path, so record i starts at the same
    // offset in both buffers.
    std::memcpy(B.Dest.data(), B.Src.data(), size_t(R) * B.D);
    return R;
}

// Same layout: the records the copy procedure accepts, as they stand.
int FillAccepted(TCopyBatch& B, int R, const IidaTablePtr& Dest, const TidaCopyTableProcedure& CopyProc,
                 void* Cookie, bool& Aborted)
{
    // Accepted records are packed from the front, so clearing the buffer first leaves no bytes of
    // the previous batch behind them.
    std::memset(B.Dest.data(), 0, B.Dest.size());
    int K = 0;
    for (int i = 0; i < R; ++i) {
        bool accept = true;
        QString msg;
        CopyProc(Dest, B.SrcRec(i), Cookie, Aborted, accept, msg);
        if (Aborted)
            break;
        // K moves on only for accepted records: of three with the second refused, source records 0
        // and 2 land in places 0 and 1, and K is 2. Dynamic fields are copied as bare references,
        // still owned by the source record.
        if (accept)
            std::memcpy(B.DestRec(K++), B.SrcRec(i), B.D);
    }
    return K;
}

// Another driver: field by field through the values, the copy procedure
// (when there is one) choosing the records.
int FillByValue(TCopyBatch& B, int R, const IidaDataSourcePtr& Src, int SrcFieldCount, const IidaTablePtr& Dest,
                const TidaCopyTableProcedure& CopyProc, void* Cookie, bool& Aborted)
{
    int K = 0;
    for (int i = 0; i < R; ++i) {
        bool accept = true;
        if (CopyProc) {
            QString msg;
            // The procedure gets the source here, as the record has the source's layout;
            // FillAccepted can pass the destination because there the layouts are the same.
            CopyProc(Src, B.SrcRec(i), Cookie, Aborted, accept, msg);
            if (Aborted)
                break;
        }
        if (!accept)
            continue;
        char* destRec = B.DestRec(K++);
        // Fields are paired by position, not by name, and those beyond the shorter of the two
        // lists are left out. This relies on the destination having been created from the source's
        // own field list.
        for (int f = 0; f < SrcFieldCount && f < Dest->GetFieldCount(); ++f)
            Dest->SetValue(destRec, f, Src->GetTrueValue(B.SrcRec(i), f));
    }
    return K;
}

// The named table streams of the source, except the engine's own, into Dest.
void CopyTableStreams(const IidaDataSourcePtr& Src, const TidaFields& SrcFields, IidaTable& Dest)
{
    IidaDatabasePtr srcDb = Src->GetDatabase();
    if (!srcDb)
        return;
    // The streams are read through a second opening of the source by name, because Src may be a
    // data source that is not a table. If that opening gives nothing, the copy goes on without
    // streams.
    IidaTablePtr second =
        srcDb->TableOpen(Src->GetName(), QString(), SrcFields, Src->GetIndexList(), {}, {}, nullptr, nullptr);
    if (!second)
        return;
    QStringList names;
    second->TableStreamList(names);
    for (const QString& n : names) {
        if (SameText(n, QStringLiteral("DICT")) || SameText(n, QStringLiteral("INFO")))
            continue;
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        if (second->TableStreamRead(n, buf)) {
            // Reading the stream leaves the buffer positioned at its end; without the rewind the
            // write would start there and find no data.
            buf.seek(0);
            Dest.TableStreamWrite(n, buf);
        }
    }
    second->Close();
}

// The indices of the copy: a unique single-field index on an auto-increment
// field would refuse the copied numbers, so it allows duplicates there.
TidaIndices CopyIndices(const TidaFields& Fields, TidaIndices Indices)
{
    for (TidaIndex& idx : Indices) {
        // An index over several fields, such as "A;B", keeps its uniqueness. One on "ID" alone
        // loses it when the field ID is of type idaAutoInc. Indices is a copy, so the source's own
        // list is not changed.
        if (!idx.Unique || idx.Definition.contains(u';'))
            continue;
        for (const TidaField& f : Fields)
            if (f.DataType == idaAutoInc && SameText(f.Name, idx.Definition.trimmed()))
                idx.Unique = false;
    }
    return Indices;
}

} // namespace

IidaTablePtr TidaManager::createCopyDestination(const IidaDataSourcePtr& SrcTable, const QString& DestSessionName,
                                                const QString& DestDatabaseName, const QString& DestTableName,
                                                const QString& DestPassword, uint32_t DestOwner,
                                                const QString& DestAppName, bool CanOverwrite)
{
    TidaTableInfo info;
    // A source that is not a table has no table information to give, so the destination then
    // starts from the defaults, with only the owner and application name set.
    if (auto srcTable = std::dynamic_pointer_cast<IidaTable>(SrcTable))
        info = srcTable->GetTableInfo();
    info.Owner = DestOwner;
    info.AppName = DestAppName;
    QString params;
    if (IidaDatabasePtr srcDb = SrcTable->GetDatabase())
        srcDb->TableParams(SrcTable->GetName(), SrcTable->GetPassword(), params);
    const TidaFields fields = SrcTable->GetFieldList();
    if (!TableCreate(DestSessionName, DestDatabaseName, DestTableName, DestPassword, fields,
                     CopyIndices(fields, SrcTable->GetIndexList()), info, CanOverwrite, params))
        return nullptr;
    // The field and index lists are left empty because the table was created from them just above.
    // It is opened exclusively for the filling that follows.
    return TableOpen(DestSessionName, DestDatabaseName, DestTableName, DestPassword, {}, {}, {},
                     TidaTableOpenOptions{ooExclusive}, nullptr, nullptr);
}

TReadResult TidaManager::copyRecords(const IidaDataSourcePtr& SrcTable, const IidaTablePtr& Dest,
                                     const TidaCopyTableProcedure& CopyProc, void* Cookie)
{
    // One pair of buffers serves the whole copy, so the dynamic fields of each batch have to be
    // released before the next one is read into them.
    TCopyBatch batch(SrcTable->GetRecordSize(), Dest->GetRecordSize());
    // Records of the same driver and layout travel as memory.
    const bool sameLayout = sessionTypeOf(SrcTable) == sessionTypeOf(Dest) && batch.S == batch.D;
    const int srcFieldCount = SrcTable->GetFieldCount();
    bool aborted = false;
    try {
        SrcTable->First();
        while (!aborted) {
            int R = 0;
            if (!SrcTable->RecordsRead(batch.Src.data(), batch.N, R, true, rdForward) || R <= 0)
                break;
            // Raw copying needs equal layouts and no copy procedure. With a procedure, equal
            // layouts still copy memory, record by record; differing ones go through field values.
            const int K = sameLayout && !CopyProc ? FillRaw(batch, R)
                          : sameLayout ? FillAccepted(batch, R, Dest, CopyProc, Cookie, aborted)
                                       : FillByValue(batch, R, SrcTable, srcFieldCount, Dest, CopyProc, Cookie,
                                                     aborted);
            // The add has to come before the release below, as raw copies still point at the
            // source's dynamic fields. On an abort the current batch is not added, even the
            // records already accepted from it, while earlier batches stay in the destination.
            const bool refused = K > 0 && !aborted && !Dest->RecordsAdd(batch.Dest.data(), K);
            // The source records own the references that raw copies share.
            for (int i = 0; i < R; ++i)
                SrcTable->RecordNullDynFields(batch.SrcRec(i));
            // Only records filled by value have dynamic fields of their own. Releasing those of
            // raw copies as well would let go of the same references twice.
            if (!sameLayout)
                for (int i = 0; i < K; ++i)
                    Dest->RecordNullDynFields(batch.DestRec(i));
            // A refused batch stops the copy and reports it: nothing is lost silently.
            if (refused) {
                // Reported only after the buffers are released, so a refused batch leaves no
                // dynamic fields held. Batches added before it remain in the destination.
                SetLastError(Dest->GetLastError());
                return lrError;
            }
        }
    } catch (...) {
        SetLastError(CurrentExceptionToIdaError());
        return lrError;
    }
    return aborted ? lrAbort : lrOK;
}

TReadResult TidaManager::TableCopy(const IidaDataSourcePtr& SrcTable, const QString& DestSessionName,
                                   const QString& DestDatabaseName, const QString& DestTableName,
                                   const QString& DestPassword, uint32_t DestOwner,
                                   const QString& DestAppName, bool CanOverwrite,
                                   const TidaCopyTableProcedure& CopyProc, void* Cookie)
{
    IidaTablePtr dest = createCopyDestination(SrcTable, DestSessionName, DestDatabaseName, DestTableName,
                                              DestPassword, DestOwner, DestAppName, CanOverwrite);
    if (!dest)
        return lrError;
    // Closes the destination however the copy ends, also when copying the streams throws. An
    // aborted or failed copy leaves the table in place with what it has received so far.
    const auto close = qScopeGuard([&] {
        dest->Close();
        dest.reset();
    });
    // The streams go first, so the destination has them even if the copying of records is aborted
    // later.
    CopyTableStreams(SrcTable, SrcTable->GetFieldList(), *dest);
    return copyRecords(SrcTable, dest, CopyProc, Cookie);
}
