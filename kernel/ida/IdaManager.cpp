#include "kernel/ida/IdaManager.h"

#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaSession.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <vector>

const std::array<QString, IdaSessionTypeCount> IdaSessionTypeNames = {
    QStringLiteral("NexusDB1"), QStringLiteral("NexusDB2"), QStringLiteral("NexusDB3"),
    QStringLiteral("NexusDB4"), QStringLiteral("MySql"),    QStringLiteral("BDE"),
    QStringLiteral("FlashFiler1"), QStringLiteral("ADO"),   QStringLiteral("DBF"),
    QStringLiteral("SQLite"),   QStringLiteral("Portable"), QStringLiteral("Kite")};

const std::array<QString, IdaSessionTypeCount> IdaDefaultDriverNames = {
    QStringLiteral("ida_nexusDb1.dll"), QStringLiteral("ida_nexusDb2.dll"),
    QStringLiteral("ida_nexusDb3.dll"), QStringLiteral("ida_nexusDb4.dll"),
    QStringLiteral("ida_mysql.dll"),    QStringLiteral("ida_bde3.dll"),
    QStringLiteral("ida_ff3.dll"),      QStringLiteral("ida_ado.dll"),
    QStringLiteral("ida_dbf.dll"),      QStringLiteral("ida_lite"),
    QString(),                          QString()};

TidaManager::TidaManager() = default;

TIdaError TidaManager::GetLastError() const
{
    QMutexLocker lock(&FErrorLock);
    return FLastErrors.value(IdaCurrentThreadId());
}

void TidaManager::SetLastError(const TIdaError& Error)
{
    QMutexLocker lock(&FErrorLock);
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
        gone.swap(FSessions);
    }
    for (TSessionEntry& e : gone)
        if (e.Session)
            e.Session->Close();
}

TidaSessionConfig TidaManager::GetSessionConfig(int Index)
{
    QMutexLocker lock(&FLock);
    if (Index < 0 || Index >= FSessions.size())
        throw Exception(
            Format(QStringLiteral("TidaManager.GetSessionConfig: Index out of bounds (%d)"), {Index}));
    return FSessions[Index].Config;
}

TidaSessionConfig TidaManager::GetSessionConfigByName(const QString& Name)
{
    return GetSessionConfig(SessionIndex(Name));
}

void TidaManager::SetDefaultSession(const QString& Name)
{
    if (SessionIndex(Name) < 0)
        throw Exception(
            Format(QStringLiteral("TidaManager.SetDefaultSession: session [%s] not found"), {Name}));
    FDefaultSession = Name;
}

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
    FSessions.append(TSessionEntry{Cfg, nullptr, nullptr});
    if (!Cfg.AutoStart)
        return true;
    if (!SessionOpen(Cfg.Name)) {
        const int i = SessionIndex(Cfg.Name);
        if (i >= 0)
            FSessions.removeAt(i);
    }
    return GetLastError().Number == idaNone;
}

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
        if (v.Major != IdaVersion.Major || v.Minor != IdaVersion.Minor)
            throw EidaException(idaModuleNotCompatible, 0, v.ToString());
        TIdaError error;
        IidaSessionPtr session;
        const TidaSessionConfig& c = Entry.Config;
        getSession(error, this, c.Name, c.ConnType, c.Host, c.Port, c.User, c.Password,
                   c.TablePassword, c.Params, session);
        if (error.Number != idaNone)
            throw EidaException(error);
        if (!session)
            throw EidaException(idaSessNotImplemented, 0, Entry.Dll->fileName());
        Entry.Session = session;
    } catch (...) {
        SetLastError(CurrentExceptionToIdaError());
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
    if (e.Session)
        return e.Session;
    if (TidaSession::TFactory factory = TidaSession::RegisteredClass(e.Config.DBType)) {
        try {
            const TidaSessionConfig& c = e.Config;
            e.Session = factory(this, c.Name, c.ConnType, c.Host, c.Port, c.User, c.Password,
                                c.TablePassword, c.Params);
        } catch (...) {
            SetLastError(CurrentExceptionToIdaError());
        }
    } else {
        loadFromLibrary(e);
    }
    if (GetLastError().Number != idaNone)
        e.Session.reset();
    return e.Session;
}

void TidaManager::SessionClose(const QString& Name)
{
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
        if (SessionNotFound)
            SetLastError(TIdaError(idaSessNotFound, 0, Session));
        return nullptr;
    }
    IidaDatabasePtr db = s->DatabaseOpen(Database);
    if (!db)
        SetLastError(s->GetLastError());
    return db;
}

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
    if (TableExists(Session, Database, Table))
        TableDelete(Session, Database, Table);
    if (!TableExists(Session, Database, Table)
        && !TableCreate(Session, Database, Table, Password, Fields, Indices, TableInfo, true,
                        CreateParams))
        return nullptr;
    IidaTablePtr t = TableOpen(Session, Database, Table, Password, Fields, Indices, TableInfo,
                               OpenOptions - ooCanCreate, StoredProc, nullptr);
    if (t) {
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
    return s ? s->GetType() : TidaSessionType(255);
}
TidaSessionType sessionTypeOf(const IidaTablePtr& t)
{
    return sessionTypeOf(std::static_pointer_cast<IidaDataSource>(t));
}
} // namespace

TReadResult TidaManager::TableCopy(const IidaDataSourcePtr& SrcTable, const QString& DestSessionName,
                                   const QString& DestDatabaseName, const QString& DestTableName,
                                   const QString& DestPassword, uint32_t DestOwner,
                                   const QString& DestAppName, bool CanOverwrite,
                                   const TidaCopyTableProcedure& CopyProc, void* Cookie)
{
    // 1. Table information of the destination.
    TidaTableInfo info;
    auto srcTable = std::dynamic_pointer_cast<IidaTable>(SrcTable);
    if (srcTable)
        info = srcTable->GetTableInfo();
    info.Owner = DestOwner;
    info.AppName = DestAppName;
    // 2. Create parameters of the source.
    QString params;
    if (IidaDatabasePtr srcDb = SrcTable->GetDatabase())
        srcDb->TableParams(SrcTable->GetName(), SrcTable->GetPassword(), params);
    // 3. A unique single-field index on an auto-increment field would refuse the copied numbers.
    const TidaFields srcFields = SrcTable->GetFieldList();
    TidaIndices indices = SrcTable->GetIndexList();
    for (TidaIndex& idx : indices) {
        if (!idx.Unique || idx.Definition.contains(u';'))
            continue;
        for (const TidaField& f : srcFields)
            if (f.DataType == idaAutoInc && SameText(f.Name, idx.Definition.trimmed()))
                idx.Unique = false;
    }
    // 4, 5. Create and open the destination.
    if (!TableCreate(DestSessionName, DestDatabaseName, DestTableName, DestPassword, srcFields, indices,
                     info, CanOverwrite, params))
        return lrError;
    IidaTablePtr dest = TableOpen(DestSessionName, DestDatabaseName, DestTableName, DestPassword, {},
                                  {}, {}, TidaTableOpenOptions{ooExclusive}, nullptr, nullptr);
    if (!dest)
        return lrError;
    struct Closer
    {
        IidaTablePtr& t;
        ~Closer()
        {
            if (t)
                t->Close();
            t.reset();
        }
    } closer{dest};

    // 6. Named table streams, except the engine's own.
    if (IidaDatabasePtr srcDb = SrcTable->GetDatabase()) {
        if (IidaTablePtr second = srcDb->TableOpen(SrcTable->GetName(), QString(), srcFields,
                                                   SrcTable->GetIndexList(), {}, {}, nullptr, nullptr)) {
            QStringList names;
            second->TableStreamList(names);
            for (const QString& n : names) {
                if (SameText(n, QStringLiteral("DICT")) || SameText(n, QStringLiteral("INFO")))
                    continue;
                QBuffer buf;
                buf.open(QIODevice::ReadWrite);
                if (second->TableStreamRead(n, buf)) {
                    buf.seek(0);
                    dest->TableStreamWrite(n, buf);
                }
            }
            second->Close();
        }
    }

    // 7. Batches of at most 65535 bytes.
    const int S = SrcTable->GetRecordSize();
    const int D = dest->GetRecordSize();
    const bool sameType = sessionTypeOf(SrcTable) == sessionTypeOf(dest);
    const int N = std::max(1, 65535 / std::max(1, std::max(S, D)));
    std::vector<char> srcBuf(size_t(N) * S, 0), destBuf(size_t(N) * D, 0);
    bool aborted = false;
    try {
        SrcTable->First();
        while (!aborted) {
            int R = 0;
            if (!SrcTable->RecordsRead(srcBuf.data(), N, R, true, rdForward) || R <= 0)
                break;
            int K = 0;
            if (sameType && !CopyProc) {
                std::memcpy(destBuf.data(), srcBuf.data(), size_t(N) * std::min(S, D));
                K = R;
            } else if (sameType) {
                std::memset(destBuf.data(), 0, destBuf.size());
                for (int i = 0; i < R && !aborted; ++i) {
                    bool accept = true;
                    QString msg;
                    CopyProc(dest, srcBuf.data() + size_t(i) * S, Cookie, aborted, accept, msg);
                    if (aborted)
                        break;
                    if (accept)
                        std::memcpy(destBuf.data() + size_t(K++) * D, srcBuf.data() + size_t(i) * S,
                                    std::min(S, D));
                }
            } else {
                for (int i = 0; i < R && !aborted; ++i) {
                    const char* srcRec = srcBuf.data() + size_t(i) * S;
                    bool accept = true;
                    if (CopyProc) {
                        QString msg;
                        CopyProc(SrcTable, srcRec, Cookie, aborted, accept, msg);
                        if (aborted)
                            break;
                    }
                    if (accept) {
                        char* destRec = destBuf.data() + size_t(K++) * D;
                        for (int f = 0; f < srcFields.size() && f < dest->GetFieldCount(); ++f)
                            dest->SetValue(destRec, f, SrcTable->GetTrueValue(srcRec, f));
                    }
                }
            }
            bool refused = false;
            if (K > 0 && !aborted)
                refused = !dest->RecordsAdd(destBuf.data(), K);
            for (int i = 0; i < R; ++i)
                SrcTable->RecordNullDynFields(srcBuf.data() + size_t(i) * S);
            if (!sameType)
                for (int i = 0; i < K; ++i)
                    dest->RecordNullDynFields(destBuf.data() + size_t(i) * D);
            // A refused batch stops the copy and reports it: nothing is lost silently.
            if (refused) {
                SetLastError(dest->GetLastError());
                return lrError;
            }
        }
    } catch (...) {
        SetLastError(CurrentExceptionToIdaError());
        return lrError;
    }
    return aborted ? lrAbort : lrOK;
}
