// The SQLite store of the engine layer.
#include "platform/engine/EngineBackend.h"
#include "platform/engine/EngineVersion.h"
#include "platform/engine/SqlFunctions.h"
#include "platform/engine/SqlLiterals.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <sqlite3.h>

namespace {

// Why the authorizer of this thread last refused a statement: the text of
// the error that SQLite reports only as "not authorized".
thread_local QString GRefusal;
// Set by the progress handler of this thread's connection when the stop flag
// (not the run limit) ended the statement, so that the failure reads as a stop.
thread_local bool GStopped = false;

TnxResult MapSqlite(int rc);
[[noreturn]] void Fail(sqlite3* db, int rc, const QString& what);

// The memory stores: databases of SQLite's "memdb" file system whose name
// begins with "/", which all connections of the process share. Such a
// database lives while some connection has it open, so one keeper
// connection per store holds it until the process ends; tables in it vanish
// only when they are deleted or with the process.
QString MemoryStoreUri(const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString uri = QStringLiteral("file:/karbolinex-memory-") + QString::fromLatin1(digest) + QStringLiteral("?vfs=memdb");
    static QMutex lock;
    // Closed when the process ends, so that leak checks see nothing left open.
    static struct TKeepers : QHash<QString, sqlite3*>
    {
        ~TKeepers()
        {
            for (sqlite3* db : std::as_const(*this))
                sqlite3_close_v2(db);
        }
    } keepers;
    QMutexLocker l(&lock);
    if (!keepers.contains(uri)) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.toUtf8().constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(db);
            RaiseEngine(MapSqlite(rc), QStringLiteral("paměťové úložiště: ") + msg);
        }
        keepers.insert(uri, db);
    }
    return uri;
}

TnxResult MapSqlite(int rc)
{
    if ((rc & 0xff) == SQLITE_INTERRUPT && GStopped)
        return nxeAborted;
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return nxeDiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return nxeCorruptFile;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return nxeReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_INTERRUPT:
        return nxeTimeout;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return nxeIoError;
    case SQLITE_AUTH:
        return nxeStatementRefused;
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return nxeKeyViolation;
        return nxeGeneral;
    default:
        return nxeGeneral;
    }
}

// The store's text of a failure; for a refused statement, the reason.
QString FailureText(sqlite3* db, int rc)
{
    if ((rc & 0xff) == SQLITE_AUTH && !GRefusal.isEmpty())
        return GRefusal;
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// A damaged store is told by the files its connection has open (see
// NoteStoreDamaged); the memory stores attached are no file on the disk.
void NoteIfDamaged(sqlite3* db, int rc, const QString& why)
{
    if (!db || MapSqlite(rc) != nxeCorruptFile)
        return;
    QStringList files;
    for (int i = 0; const char* name = sqlite3_db_name(db, i); ++i) {
        const char* file = sqlite3_db_filename(db, name);
        const QString path = file ? QString::fromUtf8(file) : QString();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            files << QDir::cleanPath(path);
    }
    NoteStoreDamaged(files, why);
}

[[noreturn]] void Fail(sqlite3* db, int rc, const QString& what)
{
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    QString text = FailureText(db, ext ? ext : rc);
    NoteIfDamaged(db, ext ? ext : rc, text);
    RaiseEngine(MapSqlite(ext ? ext : rc), what.isEmpty() ? text : what + QStringLiteral(": ") + text);
}

bool IsEngineTable(const char* table)
{
    return table && sqlite3_strnicmp(table, "nx$", 3) == 0;
}

// The reporting pragmas that describe a table or an index: what they tell
// of a protected table is a part of what its password keeps.
bool IsDescribingPragma(const char* name)
{
    for (const char* r : {"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo", "foreign_key_list"})
        if (name && sqlite3_stricmp(name, r) == 0)
            return true;
    return false;
}

// The pragmas a user's statement may run: they report on the program's
// SQL and describe no table. Every other one describes a table or may
// change the store or its connection.
bool IsHarmlessPragma(const char* name)
{
    return name && (sqlite3_stricmp(name, "collation_list") == 0 || sqlite3_stricmp(name, "function_list") == 0);
}

// The engine's dictionary tables that name the columns and indexes of every
// table: a user reads them through the dictionary calls, which ask the
// table's password.
bool IsDescribingDictionary(const char* table)
{
    for (const char* t : {"nx$fields", "nx$indexes", "nx$keyfields"})
        if (table && sqlite3_stricmp(table, t) == 0)
            return true;
    return false;
}

bool IsSchemaTable(const char* table)
{
    return table && (sqlite3_stricmp(table, "sqlite_master") == 0 || sqlite3_stricmp(table, "sqlite_schema") == 0);
}

// The rules of user-written SQL (IBackendConnection::SetUserSql); the empty
// text when the action is allowed.
QString UserSqlRefusal(int action, const char* a1, const char* a2, const char* schema, const char* inner)
{
    const bool temp = schema && sqlite3_stricmp(schema, "temp") == 0;
    const QString tableOps = QStringLiteral(
        "tabulky a indexy databáze se zakládají, mění a ruší operacemi s tabulkami, ne dotazem");
    switch (action) {
    case SQLITE_READ:
        if (IsEngineTable(a1) && a2 && sqlite3_stricmp(a2, "password") == 0)
            return QStringLiteral("dotaz nesmí číst hesla tabulek");
        // The text that made a table names its columns, and a pragma's
        // table function describes the table its argument names when it
        // runs, after the statement was held to the passwords: both would
        // show the columns of a table behind a password.
        if (!temp && IsSchemaTable(a1) && a2 && sqlite3_stricmp(a2, "sql") == 0)
            return QStringLiteral("dotaz nesmí číst definice tabulek (sqlite_master.sql)");
        if (a1 && sqlite3_strnicmp(a1, "pragma_", 7) == 0 && IsDescribingPragma(a1 + 7))
            return QStringLiteral("dotaz nesmí číst popis tabulek a indexů (%1)").arg(QString::fromUtf8(a1));
        if (!temp && IsDescribingDictionary(a1) && !IsEngineTable(inner))
            return QStringLiteral("dotaz nesmí číst popis tabulek a indexů (%1)").arg(QString::fromUtf8(a1));
        return QString();
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        // The engine's own triggers keep its spatial indexes; no user may
        // name a trigger so (below).
        if (!temp && IsEngineTable(a1) && !IsEngineTable(inner))
            return QStringLiteral("dotaz nesmí měnit slovník databáze (%1)").arg(QString::fromUtf8(a1));
        return QString();
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return tableOps;
    case SQLITE_ALTER_TABLE: // a1 is the schema here
        return a1 && sqlite3_stricmp(a1, "temp") == 0 ? QString() : tableOps;
    case SQLITE_REINDEX:
        return tableOps;
    case SQLITE_CREATE_VIEW:
        // A lasting view would be read later by others, with their
        // passwords; a temporary one lives with the connection that made it
        // and is checked when made.
        return QStringLiteral("dotaz nesmí zakládat trvalé pohledy (%1), jen dočasné (CREATE TEMP VIEW)")
            .arg(QString::fromUtf8(a1));
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
        // A trigger would run in every later write of its table, whoever
        // writes and with whatever passwords that one gave.
        return QStringLiteral("dotaz nesmí zakládat triggery (%1)").arg(QString::fromUtf8(a1));
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        if (IsEngineTable(a2) || IsEngineTable(a1))
            return QStringLiteral("dotaz nesmí měnit slovník databáze (%1)")
                .arg(QString::fromUtf8(IsEngineTable(a2) ? a2 : a1));
        return QString();
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return QStringLiteral("dotaz nesmí připojovat ani zapisovat jiné soubory (ATTACH, VACUUM INTO)");
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        // The engine nests its transactions as levels of its own; a BEGIN,
        // COMMIT or RELEASE written by a user would end them behind its back.
        return QStringLiteral("dotaz nesmí začínat ani končit transakce (%1)").arg(QString::fromUtf8(a1));
    case SQLITE_PRAGMA:
        // The statement form of a describing pragma tells what its table
        // function would (above).
        if (IsDescribingPragma(a1))
            return QStringLiteral("dotaz nesmí číst popis tabulek a indexů (PRAGMA %1)").arg(QString::fromUtf8(a1));
        if (IsHarmlessPragma(a1))
            return QString();
        return QStringLiteral("dotaz nesmí měnit nastavení úložiště (PRAGMA %1)").arg(QString::fromUtf8(a1));
    default:
        return QString();
    }
}

// What a connection hears from its statements: a write is about to run, or
// a statement failed (a failure may end the transaction and undo writes).
class IStatementEvents
{
public:
    virtual void BeforeWrite() = 0;
    virtual void AfterFailure() = 0;

protected:
    ~IStatementEvents() = default;
};

class TSqliteStatement final : public IBackendStatement
{
public:
    // Stop is the connection's stop flag (SetStopFlag), which the
    // connection keeps for as long as its statements live, as it does Events.
    TSqliteStatement(sqlite3* db, sqlite3_stmt* s, const std::atomic<bool>* const& stop, IStatementEvents& events)
        : FDb(db), FS(s), FStop(stop), FEvents(events), FReadOnly(sqlite3_stmt_readonly(s) != 0)
    {
    }
    ~TSqliteStatement() override { sqlite3_finalize(FS); }
    // For a reader that needs SQLite's own types and conversions of a column.
    sqlite3_stmt* Handle() const { return FS; }

    void Bind(int i, const TnxValue& v) override
    {
        int rc;
        if (v.IsNull())
            rc = sqlite3_bind_null(FS, i);
        else if (v.IsInt())
            rc = sqlite3_bind_int64(FS, i, v.AsInt());
        else if (v.IsFloat())
            rc = sqlite3_bind_double(FS, i, v.AsFloat());
        else if (v.IsText()) {
            // The store keeps text as UTF-8: converted here once, the bytes
            // stay with the statement until the next bind of the parameter,
            // and SQLite neither copies nor converts them again.
            if (i > static_cast<int>(FTexts.size()))
                FTexts.resize(static_cast<size_t>(i));
            QByteArray& bytes = FTexts[static_cast<size_t>(i - 1)];
            if (const QByteArray* utf8 = v.Utf8Ref())
                bytes = *utf8;
            else
                bytes = v.TextRef().toUtf8();
            rc = sqlite3_bind_text(FS, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        } else {
            const QByteArray& b = v.BytesRef();
            rc = sqlite3_bind_blob(FS, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            Fail(FDb, rc, QString());
    }
    bool Step() override
    {
        // The progress handler looks at the flag only every so many steps
        // of the machine: a short statement, or the next row of a long
        // one, is refused here.
        if (FStop && FStop->load(std::memory_order_relaxed)) {
            sqlite3_reset(FS);
            RaiseEngine(nxeAborted);
        }
        if (!FReadOnly)
            FEvents.BeforeWrite();
        int rc = sqlite3_step(FS);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        int ext = sqlite3_extended_errcode(FDb);
        QString msg = FailureText(FDb, ext ? ext : rc);
        sqlite3_reset(FS);
        FEvents.AfterFailure();
        NoteIfDamaged(FDb, ext ? ext : rc, msg);
        RaiseEngine(MapSqlite(ext ? ext : rc), msg);
    }
    int ColumnCount() override { return sqlite3_column_count(FS); }
    TnxValue Column(int i) override
    {
        // One look-up of the column's value serves its type and content.
        sqlite3_value* v = sqlite3_column_value(FS, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return TnxValue::Int(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return TnxValue::Float(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            // As stored, without a conversion and copy of SQLite's own.
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return TnxValue::Text(QString::fromUtf8(p, sqlite3_value_bytes(v)));
        }
        case SQLITE_BLOB: {
            const void* p = sqlite3_value_blob(v);
            return TnxValue::Bytes(QByteArray(static_cast<const char*>(p), sqlite3_value_bytes(v)));
        }
        default:
            return TnxValue();
        }
    }
    qint64 ColumnInt(int i) override { return sqlite3_column_int64(FS, i); }
    void ColumnInts(const int* index, int count, qint64* out) override
    {
        for (int k = 0; k < count; ++k)
            out[k] = sqlite3_column_int64(FS, index[k]);
    }
    double ColumnFloat(int i) override { return sqlite3_column_double(FS, i); }
    bool ColumnIsNull(int i) override { return sqlite3_column_type(FS, i) == SQLITE_NULL; }
    bool ColumnIsText(int i) override { return sqlite3_column_type(FS, i) == SQLITE_TEXT; }
    const char* ColumnBytes(int i, int& size) override
    {
        // The pointer first, then the size, as SQLite asks.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(FS, i));
        size = sqlite3_column_bytes(FS, i);
        return p;
    }
    QString ColumnName(int i) override { return QString::fromUtf8(sqlite3_column_name(FS, i)); }
    bool IsReadOnly() override { return sqlite3_stmt_readonly(FS) != 0; }
    void Reset() override
    {
        sqlite3_reset(FS);
        sqlite3_clear_bindings(FS);
    }

private:
    sqlite3* FDb;
    sqlite3_stmt* FS;
    const std::atomic<bool>* const& FStop;
    IStatementEvents& FEvents;
    const bool FReadOnly;
    std::vector<QByteArray> FTexts; // the bound texts, by parameter
};

// Every statement that gathers rows in a temporary b-tree (the rows of an IN
// subquery, DISTINCT) opens it with a page cache of its own, for which SQLite by default
// allocates a block of pages at once and writes every page's header into it.
// The allocator hands such blocks back to the system when they are freed, so
// each run of such a statement touched fresh memory page by page: for the
// short reads of a map window that was most of their time. Pages are then
// allocated one by one as a cache needs them. Nothing reads SQLite's count
// of its memory either: kept, it takes a global mutex at every allocation
// and release, which in a process of several threads (the program's) is an
// atomic operation each, dozens an imported object. This must precede
// SQLite's initialisation; when something in the process started SQLite
// already, the calls are refused and the defaults stay.
void ConfigureSqliteOnce()
{
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)done;
}

// The write-ahead log of a store is copied back into its file (a
// checkpoint) once a commit has left this many pages in it: SQLite's own
// default. SQLite does so inside the commit, on the committing thread; after
// a large transaction that was a quarter of a wizard's run (the pages read
// back, written again and both files flushed to the disk). The commit is
// whole without it: the log holds the transaction, and every connection
// reads the log first. So the copy is done by a thread of its own with a
// connection of its own, while the program goes on; a store's connection
// waits for it before it closes (its close, when the last, copies what is
// left as before).
constexpr int cCheckpointPages = 1000;

class TCheckpointer
{
public:
    // Never destroyed: connections closed by the destructors of other
    // static objects still wait on it. Every store's own close waits for
    // the copies it asked for, so none is left running when the process ends.
    static TCheckpointer& Instance()
    {
        static TCheckpointer* c = new TCheckpointer;
        return *c;
    }
    void Request(const char* Path)
    {
        if (!Path || !*Path)
            return;
        std::lock_guard lock(FLock);
        const std::string path(Path);
        if (std::find(FQueue.begin(), FQueue.end(), path) == FQueue.end())
            FQueue.push_back(path);
        if (FRunning)
            return;
        // The thread of the last run has ended or is about to.
        if (FThread.joinable())
            FThread.join();
        FRunning = true;
        FThread = std::thread([this] { Run(); });
    }
    void WaitIdle()
    {
        std::unique_lock lock(FLock);
        FIdle.wait(lock, [this] { return !FRunning; });
    }

private:
    void Run()
    {
        std::unique_lock lock(FLock);
        while (!FQueue.empty()) {
            const std::string path = FQueue.front();
            FQueue.pop_front();
            lock.unlock();
            Checkpoint(path);
            lock.lock();
        }
        FRunning = false;
        FIdle.notify_all();
    }
    static void Checkpoint(const std::string& Path)
    {
        // A store removed since is not made again.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(Path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
            // The log is found at the first read (of the header alone here).
            // Readers and writers go on meanwhile; what a reader still needs
            // stays in the log for the next time.
            int logged = 0;
            int copied = 0;
            if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK &&
                logged > 0 && copied == logged) {
                // Everything is in the store file: the log goes back to
                // nothing, or a large transaction's log (an import's, a
                // pack's: gigabytes at an office's size) would hold its disk
                // space until the program ends. Without a busy handler this
                // gives up at once while a reader or a writer still uses the
                // log; the next write then cuts it to StoreWalSizeLimit.
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            }
        }
        sqlite3_close_v2(db);
    }

    std::mutex FLock;
    std::condition_variable FIdle;
    std::deque<std::string> FQueue;
    bool FRunning = false;
    std::thread FThread;
};

// Replaces SQLite's checkpoint inside the commit (see TCheckpointer).
int CheckpointElsewhere(void*, sqlite3* Db, const char* Name, int Pages)
{
    if (Pages >= cCheckpointPages)
        TCheckpointer::Instance().Request(sqlite3_db_filename(Db, Name));
    return SQLITE_OK;
}

} // namespace

void WaitForStoreCheckpoints()
{
    TCheckpointer::Instance().WaitIdle();
}

namespace {

class TSqliteConnection final : public IBackendConnection, private IStatementEvents
{
public:
    TSqliteConnection(const QString& path, const TBackendOptions& o) : FPath(path)
    {
        ConfigureSqliteOnce();
        // URIs are understood so that the memory store can be attached; a
        // store path is always absolute and so never read as one.
        int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_URI;
        flags |= o.ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (o.Create && !o.ReadOnly)
            flags |= SQLITE_OPEN_CREATE;
        int rc = sqlite3_open_v2(path.toUtf8().constData(), &FDb, flags, nullptr);
        if (rc != SQLITE_OK) {
            QString msg = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString();
            sqlite3_close_v2(FDb);
            FDb = nullptr;
            RaiseEngine(MapSqlite(rc), path + QStringLiteral(": ") + msg);
        }
        try {
            sqlite3_extended_result_codes(FDb, 1);
            // Double-quoted words are identifiers, never text that slipped through.
            sqlite3_db_config(FDb, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
            sqlite3_db_config(FDb, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
            // The engine's own statements trust the schema, so that the
            // triggers keeping spatial indexes may write their R*Trees (the
            // bodies of triggers and views still keep to the rules of user
            // SQL, see Authorize); user-written SQL never does (SetUserSql).
            sqlite3_db_config(FDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 1, nullptr);
            SetBusyTimeout(o.BusyTimeoutMs);
            // The order of text keys.
            Check(RegisterStoreCollations(FDb));
            // LIKE, LIKE … IGNORE CASE, upper/lower and the clock of the dialect.
            Check(RegisterDialectFunctions(FDb));
            Check(sqlite3_set_authorizer(FDb, &TSqliteConnection::Authorize, this));
            // Reading the schema is the first touch of the file: a damaged file
            // or one that is no database is reported here, not later.
            Exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            Check(ApplyStoreSettings(FDb));
            if (!o.ReadOnly) {
                // A new store keeps SQLite's page of 4 KiB. With 8 or 16 KiB an
                // archive row (about 5 KB) needs no overflow page, but a save
                // point or a statement's journal copies every page it first
                // changes whole, which the bulk update paid, and the imports'
                // controllers lost too: more than the archive's rows gained
                // (bench/README.md).
                if (Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")) == 0)
                    Exec(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"));
                Exec(QStringLiteral("PRAGMA journal_mode = WAL"));
                Exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
                Exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(StoreWalSizeLimit));
                sqlite3_wal_hook(FDb, &CheckpointElsewhere, nullptr);
                FCheckpointed = true;
            }
        } catch (...) {
            FCache.clear();
            sqlite3_close_v2(FDb);
            FDb = nullptr;
            throw;
        }
    }
    ~TSqliteConnection() override
    {
        FCache.clear();
        if (FPin) {
            sqlite3_finalize(FPin);
            FPin = nullptr;
            FPinned = false;
        }
        if (FDb) {
            while (FLevel > 0) {
                try {
                    Rollback();
                } catch (...) {
                    break;
                }
            }
            // The copy of a log this process asked for ends first: a
            // connection of the copy's that outlived the store's own would
            // be the last to close and end the log as the last one does.
            if (FCheckpointed)
                WaitForStoreCheckpoints();
            sqlite3_close_v2(FDb);
        }
    }

    // Standard SQL quoting, which SQLite shares: the one routine of SqlLiterals.
    QString QuoteIdent(const QString& name) const override { return SqlQuotedIdent(name); }
    QString ColumnType(TnxFieldType t) const override
    {
        if (IsTextFieldType(t) || t == nxtBlobMemo || t == nxtBlobWideMemo)
            return QStringLiteral("TEXT");
        if (IsFloatFieldType(t) || t == nxtTime || t == nxtDateTime)
            return QStringLiteral("REAL");
        if (t == nxtByteArray || t == nxtBlob || t == nxtBlobGraphic)
            return QStringLiteral("BLOB");
        return QStringLiteral("INTEGER");
    }
    QString Collation(bool ignoreCase) const override
    {
        return ignoreCase ? QStringLiteral(" COLLATE CZ_CI") : QStringLiteral(" COLLATE CZ");
    }
    QString OrderTerm(const QString& expr, bool descending) const override
    {
        // SQLite puts NULL first ascending and last descending already.
        return descending ? expr + QStringLiteral(" DESC") : expr;
    }
    QString Limit(qint64 count) const override { return QStringLiteral(" LIMIT ") + QString::number(count); }
    // Asked of the library itself: its build sets the limit (999 in old
    // builds, 32766 since 3.32).
    int MaxParameters() const override { return sqlite3_limit(FDb, SQLITE_LIMIT_VARIABLE_NUMBER, -1); }
    QString KeyColumnType() const override { return QStringLiteral("INTEGER PRIMARY KEY"); }
    QString NameCollation() const override { return QStringLiteral(" COLLATE NOCASE"); }
    QString TempTable(const QString& name) const override { return QStringLiteral("temp.") + QuoteIdent(name); }
    QString RowNumber() const override { return QStringLiteral("rowid"); }

    void EnsureChangeTimes(const QString& times) override
    {
        Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (table_id INTEGER PRIMARY KEY,"
                            " changed INTEGER NOT NULL, owner INTEGER NOT NULL)")
                 .arg(QuoteIdent(times)));
        Exec(QStringLiteral("INSERT OR IGNORE INTO %1 (table_id, changed, owner) VALUES (0, 0, 0)").arg(QuoteIdent(times)));
    }
    void TrackChangeTimes(const QString& times, const QString& table, const QString& triggerPrefix, qint64 id) override
    {
        const QString t = QuoteIdent(times);
        // Rounded, not cut: the Julian day's floating point can fall just
        // below the whole millisecond the store's clock stands at.
        const QString now = QStringLiteral("CAST(round((julianday('now') - 2440587.5) * 86400000.0) AS INTEGER)");
        const QString body =
            QStringLiteral("UPDATE %1 SET changed = max(%3, changed + (owner <> %2)), owner = %2 WHERE table_id = 0;"
                           " INSERT OR REPLACE INTO %1 (table_id, changed, owner)"
                           " SELECT %2, changed, %2 FROM %1 WHERE table_id = 0;")
                .arg(t)
                .arg(id)
                .arg(now);
        // A row written by the table that took the latest time within the
        // same millisecond would leave every time as it is: the trigger skips
        // its two writes, so that a bulk write pays one look-up per row.
        const QString when =
            QStringLiteral("(SELECT owner <> %2 OR changed < %3 FROM %1 WHERE table_id = 0)").arg(t).arg(id).arg(now);
        for (const char* kind : {"INSERT", "UPDATE", "DELETE"}) {
            const QString trigger = QuoteIdent(triggerPrefix + QLatin1String(kind).left(1));
            // The store's own: a name missing there would be looked for in
            // the stores attached to the connection.
            Exec(QStringLiteral("DROP TRIGGER IF EXISTS main.") + trigger);
            Exec(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW WHEN %4 BEGIN %5 END")
                     .arg(trigger, QLatin1String(kind), QuoteIdent(table), when, body));
        }
        for (const QString& statement : body.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Exec(statement.trimmed());
    }

    void SetScratch() override { Exec(QStringLiteral("PRAGMA synchronous = OFF")); }
    bool DropChangeTimes(const QString& triggerPrefix) override
    {
        // The cached statements stay, as while the stamping is held: no
        // statement names a trigger, so each is made again by the library on
        // its next run without it, and a connection that has run much (the
        // program's) is spared finalizing and preparing all it holds.
        DropStamping(triggerPrefix);
        return true;
    }
    bool HoldChangeTimes(const QString& times, const QString& table, const QString& triggerPrefix, qint64 id) override
    {
        if (FLevel == 0)
            return false;
        // The cached statements stay: each is made again by the library on
        // its next run, without the stamping, and a statement stepping now
        // goes on as it was made.
        // Kept before the drop: a drop that fails halfway is made whole again
        // at the commit.
        FHeldStamps.push_back({times, table, triggerPrefix, id, FLevel});
        DropStamping(triggerPrefix);
        return true;
    }
    void SettleChangeTimes() override
    {
        while (!FHeldStamps.empty()) {
            const THeldStamp& h = FHeldStamps.back();
            TrackChangeTimes(h.Times, h.Table, h.Prefix, h.Id);
            FHeldStamps.pop_back();
        }
    }

    IBackendStatement& Prepare(const QString& sql) override
    {
        auto it = FCache.find(sql);
        if (it != FCache.end())
            return *it->second;
        auto s = PrepareOnce(sql);
        IBackendStatement& ref = *s;
        FCache.emplace(sql, std::move(s));
        return ref;
    }
    std::unique_ptr<IBackendStatement> PrepareOnce(const QString& sql) override
    {
        // SQLite reads a statement only up to a NUL: the text after it would
        // be dropped unseen. Values with a NUL are bound, never written in.
        if (sql.contains(QChar(0)))
            RaiseEngine(nxeInvalidParameter, QStringLiteral("NUL character in the statement"));
        sqlite3_stmt* s = nullptr;
        const void* tail = nullptr;
        int rc = sqlite3_prepare16_v3(FDb, sql.utf16(), static_cast<int>(sql.size() * 2),
                                      SQLITE_PREPARE_PERSISTENT, &s, &tail);
        if (rc != SQLITE_OK)
            Fail(FDb, rc, QString());
        auto r = std::make_unique<TSqliteStatement>(FDb, s, FStopFlag, static_cast<IStatementEvents&>(*this));
        if (!s)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("empty statement"));
        // Exactly one statement: a second one after the first is refused.
        if (tail) {
            QStringView rest(static_cast<const QChar*>(tail),
                             sql.size() - (static_cast<const QChar*>(tail) - reinterpret_cast<const QChar*>(sql.utf16())));
            if (!rest.trimmed().isEmpty() && rest.trimmed() != QStringLiteral(";"))
                RaiseEngine(nxeInvalidParameter, QStringLiteral("more than one statement"));
        }
        return r;
    }
    void Exec(const QString& sql) override
    {
        auto s = PrepareOnce(sql);
        while (s->Step()) {
        }
    }
    qint64 LastInsertId() override { return sqlite3_last_insert_rowid(FDb); }
    qint64 Changes() override { return sqlite3_changes64(FDb); }
    void DropCachedStatements() override
    {
        FCache.clear();
        ++FGeneration;
    }
    quint64 Generation() const override { return FGeneration; }

    void Begin() override
    {
        // A write transaction must start from the store as it is now, not
        // from a snapshot's older state (the store would refuse its writes).
        Unpin();
        Touch();
        // A save point outside a transaction would begin one of its own.
        RefuseIfEnded();
        if (FLevel == 0)
            Run(QStringLiteral("BEGIN IMMEDIATE"));
        else
            Run(QStringLiteral("SAVEPOINT nx_level_") + QString::number(FLevel + 1));
        ++FLevel;
    }
    void Commit() override
    {
        if (FLevel <= 0)
            RaiseEngine(nxeNoTransaction);
        Touch();
        RefuseIfEnded();
        if (FLevel == 1) {
            SettleChangeTimes();
            Run(QStringLiteral("COMMIT"));
        } else {
            Run(QStringLiteral("RELEASE nx_level_") + QString::number(FLevel));
            // A hold made in the save point is now the level's around it.
            for (THeldStamp& h : FHeldStamps)
                h.Level = std::min(h.Level, FLevel - 1);
        }
        --FLevel;
    }
    void Rollback() override
    {
        if (FLevel <= 0)
            RaiseEngine(nxeNoTransaction);
        const auto undone = qScopeGuard([this] { Touch(); });
        // The rollback gives back the stamping that a hold in the level dropped.
        std::erase_if(FHeldStamps, [this](const THeldStamp& h) { return h.Level >= FLevel; });
        if (FEnded) {
            // The store undid the whole transaction already, its save points
            // with it: each level's rollback has nothing left to undo.
            if (FLevel == 1)
                FEnded = false;
        } else if (FLevel == 1) {
            // A statement failure may already have ended the transaction.
            if (!sqlite3_get_autocommit(FDb))
                Exec(QStringLiteral("ROLLBACK"));
        } else {
            QString sp = QStringLiteral("nx_level_") + QString::number(FLevel);
            Exec(QStringLiteral("ROLLBACK TO ") + sp);
            Exec(QStringLiteral("RELEASE ") + sp);
        }
        --FLevel;
    }
    int TransactionLevel() const override { return FLevel; }

    void BeginReadSnapshot() override
    {
        // Inside a transaction the store holds still already.
        if (FSnapshots++ == 0 && FLevel == 0)
            Pin();
    }
    void EndReadSnapshot() override
    {
        if (FSnapshots > 0 && --FSnapshots == 0)
            Unpin();
    }
    void HoldRead(IBackendStatement& s) override
    {
        if (std::find(FHeld.begin(), FHeld.end(), &s) == FHeld.end())
            FHeld.push_back(&s);
    }
    void LetGoRead(IBackendStatement& s) override { std::erase(FHeld, &s); }
    quint64 ReadStamp(bool lasting) override
    {
        const bool still = FLevel > 0 ? !sqlite3_get_autocommit(FDb) : FPinned;
        if (!still)
            return 0;
        return lasting ? FEpoch : FSerial;
    }

    bool TableExists(const QString& schema, const QString& physicalName) override
    {
        IBackendStatement& s = Prepare(QStringLiteral("SELECT 1 FROM %1sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
                                           .arg(schema.isEmpty() ? QStringLiteral("main.") : QuoteIdent(schema) + QLatin1Char('.')));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Text(physicalName));
        return s.Step();
    }
    QStringList StoreSchemas() override
    {
        QStringList stores;
        auto s = PrepareOnce(QStringLiteral("PRAGMA database_list"));
        while (s->Step()) {
            const QString name = s->Column(1).AsText();
            if (name.compare(QLatin1String("temp"), Qt::CaseInsensitive) != 0)
                stores << (name.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0 ? QString() : name);
        }
        return stores;
    }
    QString IndexOn(const QString& schema, const QString& index, const QString& table) const override
    {
        // SQLite names the schema on the index; the table is then looked up in it.
        const QString idx = schema.isEmpty() ? QuoteIdent(index) : QuoteIdent(schema) + QLatin1Char('.') + QuoteIdent(index);
        return idx + QStringLiteral(" ON ") + QuoteIdent(table);
    }
    void AttachMemoryStore(const QString& schema, const QString& key) override
    {
        const QString uri = MemoryStoreUri(key);
        auto attach = PrepareOnce(QStringLiteral("ATTACH ?1 AS ") + QuoteIdent(schema));
        attach->Bind(1, TnxValue::Text(uri));
        attach->Step();
    }
    void AttachSharedMemoryStore(const QString& schema, const QString& key) override
    {
        AttachMemoryStore(schema, key + QStringLiteral("\x1fshared"));
    }
    void AttachStore(const QString& schema, const QString& path) override
    {
        {
            auto list = PrepareOnce(QStringLiteral("PRAGMA database_list"));
            while (list->Step())
                if (list->Column(1).AsText().compare(schema, Qt::CaseInsensitive) == 0)
                    return;
        }
        auto attach = PrepareOnce(QStringLiteral("ATTACH ?1 AS ") + QuoteIdent(schema));
        attach->Bind(1, TnxValue::Text(path));
        attach->Step();
    }
    // The spatial index is an R*Tree of 32-bit values over X and Y, with the
    // group beside them as an auxiliary column (+g) that a query compares
    // after the tree has found the rectangles; three triggers keep it. The
    // group is no axis of the tree: an axis on which every entry has zero
    // width gives every node zero volume, and the R*Tree's choice of subtree,
    // which minimises volume growth, then packs entries from everywhere into
    // every node, so that a small area visits most of the tree.
    static inline const QString SpatialColumns = QStringLiteral("id, x1, x2, y1, y2, +g");
    // Whether Index (of Schema) is there in the present form. Stores made
    // before kept the group as the tree's first axis (g1, g2).
    bool SpatialIndexCurrent(const QString& schema, const QString& index)
    {
        const QString master = (schema.isEmpty() ? QStringLiteral("main.") : QuoteIdent(schema) + QLatin1Char('.')) +
                               QStringLiteral("sqlite_master");
        IBackendStatement& s =
            Prepare(QStringLiteral("SELECT instr(sql, ?2) > 0 FROM %1 WHERE type = 'table' AND name = ?1").arg(master));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Text(index));
        s.Bind(2, TnxValue::Text(QStringLiteral("rtree_i32(") + SpatialColumns + u')'));
        return !s.Step() || s.ColumnInt(0) != 0;
    }
    void EnsureSpatialIndex(const QString& schema, const QString& table, const QString& index,
                            const TSpatialIndexDesc& d) override
    {
        const QString pre = schema.isEmpty() ? QString() : QuoteIdent(schema) + QLatin1Char('.');
        const QString master = (schema.isEmpty() ? QStringLiteral("main.") : pre) + QStringLiteral("sqlite_master");
        {
            auto s = PrepareOnce(QStringLiteral("SELECT count(*) FROM %1 WHERE (type = 'table' AND name = ?1 AND "
                                                "instr(sql, ?6) > 0) OR "
                                                "(type = 'trigger' AND tbl_name = ?5 AND name IN (?2, ?3, ?4))")
                                     .arg(master));
            s->Bind(1, TnxValue::Text(index));
            s->Bind(2, TnxValue::Text(index + QStringLiteral("_ins")));
            s->Bind(3, TnxValue::Text(index + QStringLiteral("_upd")));
            s->Bind(4, TnxValue::Text(index + QStringLiteral("_del")));
            s->Bind(5, TnxValue::Text(table));
            s->Bind(6, TnxValue::Text(QStringLiteral("rtree_i32(") + SpatialColumns + u')'));
            if (s->Step() && s->ColumnInt(0) == 4) {
                // Stores made before kept the tree by an update of any column:
                // the entries are right, only the trigger is replaced.
                if (!SpatialUpdateTriggerCurrent(master, index))
                    CreateSpatialUpdateTrigger(pre, table, index, d, true);
                return;
            }
        }
        // Missing, incomplete or of the earlier form: made anew from the rows.
        DropSpatialIndex(schema, index);
        const QString idx = pre + QuoteIdent(index);
        const QString tbl = QuoteIdent(table);
        Exec(QStringLiteral("CREATE VIRTUAL TABLE %1 USING rtree_i32(%2)").arg(idx, SpatialColumns));
        Exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN INSERT OR REPLACE INTO %3 VALUES (%4); END")
                 .arg(pre + QuoteIdent(index + QStringLiteral("_ins")), tbl, QuoteIdent(index),
                      SpatialValues(d, QStringLiteral("NEW."))));
        CreateSpatialUpdateTrigger(pre, table, index, d, false);
        Exec(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE id = OLD.%4; END")
                 .arg(pre + QuoteIdent(index + QStringLiteral("_del")), tbl, QuoteIdent(index), QuoteIdent(d.Key)));
        FillSpatialIndex(pre, index, SpatialValues(d, QString()), pre + tbl);
        DropCachedStatements();
    }
    // Fills the new, empty tree Index (of the schema prefix Pre) with the
    // entries Values of every row of Table. The tree is packed from the
    // sorted entries (sort-tile-recursive: slices by X, runs by Y in each)
    // and its nodes written straight into the tree's own tables, in the
    // form SQLite's R*Tree reads and keeps: one insert a node and one a
    // row, where inserting entry by entry would choose a subtree and split
    // nodes for each. Entries the tree would not take as they are (a key
    // or a coordinate that is no number, a value of text beside them) go
    // the tree's own way, so that they fail or convert exactly as there.
    void FillSpatialIndex(const QString& Pre, const QString& Index, const QString& Values, const QString& Table)
    {
        const QString tree = Pre + QuoteIdent(Index);
        const auto shadow = [&](const char* Suffix) -> QString { return Pre + QuoteIdent(Index + QLatin1String(Suffix)); };
        const auto byTree = [&] { Exec(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3").arg(tree, Values, Table)); };
        // A cell is the key (a row's or a child node's) and the rectangle
        // x1, x2, y1, y2; a node is as long as the empty root the tree made.
        constexpr int cellBytes = 8 + 4 * 4;
        int nodeBytes = 0;
        {
            auto s = PrepareOnce(QStringLiteral("SELECT length(data) FROM %1 WHERE nodeno = 1").arg(shadow("_node")));
            if (s->Step())
                nodeBytes = int(s->ColumnInt(0));
        }
        const int capacity = (nodeBytes - 4) / cellBytes;
        if (capacity < 4)
            return byTree();
        // A cell of a level being packed: at the leaves the row's place in
        // the read (its key and group are held beside, in that order), above
        // them the child node's number; 20 bytes a row, where the rows of a
        // large import are held all at once.
        struct TCell
        {
            qint32 Id;
            qint32 C[4];
        };
        qint64 rows = 0;
        {
            auto s = PrepareOnce(QStringLiteral("SELECT count(*) FROM %1").arg(Table));
            if (s->Step())
                rows = s->ColumnInt(0);
        }
        // Nodes are numbered in 32 bits as well.
        if (rows >= std::numeric_limits<qint32>::max() / 2)
            return byTree();
        std::vector<TCell> cells;
        std::vector<qint64> rowKeys;
        // The group of each row, a whole number in every tree the engine
        // makes: held as one, a value of another kind goes the tree's way.
        std::vector<qint64> groups;
        cells.reserve(size_t(rows));
        rowKeys.reserve(size_t(rows));
        groups.reserve(size_t(rows));
        {
            auto s = PrepareOnce(QStringLiteral("SELECT %1 FROM %2").arg(Values, Table));
            sqlite3_stmt* st = static_cast<TSqliteStatement&>(*s).Handle();
            while (s->Step()) {
                if (sqlite3_column_type(st, 0) != SQLITE_INTEGER || sqlite3_column_type(st, 5) != SQLITE_INTEGER ||
                    cells.size() >= size_t(std::numeric_limits<qint32>::max() / 2))
                    return byTree();
                TCell c{qint32(cells.size()), {}};
                for (int i = 0; i < 4; ++i) {
                    const int t = sqlite3_column_type(st, i + 1);
                    if (t != SQLITE_INTEGER && t != SQLITE_FLOAT)
                        return byTree();
                    // The tree's own conversion of a value to its 32 bits.
                    c.C[i] = qint32(sqlite3_column_int(st, i + 1));
                }
                if (c.C[0] > c.C[1] || c.C[2] > c.C[3])
                    return byTree();
                cells.push_back(c);
                rowKeys.push_back(sqlite3_column_int64(st, 0));
                groups.push_back(sqlite3_column_int64(st, 5));
            }
        }
        if (cells.empty())
            return;
        // Two rows of one key: the tree refuses the second. A table's rows
        // come in the order of their keys, which then need no sorted copy.
        if (std::adjacent_find(rowKeys.begin(), rowKeys.end(), std::greater_equal<qint64>()) != rowKeys.end()) {
            std::vector<qint64> keys = rowKeys;
            std::sort(keys.begin(), keys.end());
            if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
                return byTree();
        }
        auto writeNode = PrepareOnce(QStringLiteral("INSERT OR REPLACE INTO %1 (nodeno, data) VALUES (?1, ?2)").arg(shadow("_node")));
        auto writeParent = PrepareOnce(QStringLiteral("INSERT INTO %1 (nodeno, parentnode) VALUES (?1, ?2)").arg(shadow("_parent")));
        std::vector<qint32> leafOf(cells.size());
        QByteArray node(nodeBytes, '\0');
        const auto put = [&](int At, quint64 V, int Bytes) {
            for (int i = Bytes - 1; i >= 0; --i, V >>= 8)
                node[At + i] = char(V & 0xff);
        };
        const auto center = [](const TCell& c, int Axis) { return qint64(c.C[2 * Axis]) + c.C[2 * Axis + 1]; };
        qint32 nextNode = 2;
        int depth = 0;
        for (bool leaves = true;; leaves = false) {
            const bool root = qint64(cells.size()) <= capacity;
            // Runs of the level's cells, each a node: slices by X, each sorted by Y.
            std::vector<std::pair<size_t, size_t>> runs;
            if (root) {
                runs.push_back({0, cells.size()});
            } else {
                const size_t nodes = (cells.size() + capacity - 1) / capacity;
                const size_t slices = size_t(std::ceil(std::sqrt(double(nodes))));
                const size_t slice = slices * size_t(capacity);
                std::sort(cells.begin(), cells.end(), [&](const TCell& a, const TCell& b) { return center(a, 0) < center(b, 0); });
                for (size_t from = 0; from < cells.size(); from += slice) {
                    const auto end = cells.begin() + qint64(std::min(cells.size(), from + slice));
                    std::sort(cells.begin() + qint64(from), end,
                              [&](const TCell& a, const TCell& b) { return center(a, 1) < center(b, 1); });
                    for (size_t at = from; at < size_t(end - cells.begin()); at += size_t(capacity))
                        runs.push_back({at, std::min(size_t(end - cells.begin()), at + size_t(capacity))});
                }
            }
            std::vector<TCell> parents;
            parents.reserve(runs.size());
            for (const auto& [from, to] : runs) {
                const qint32 number = root ? 1 : nextNode++;
                node.fill('\0');
                put(0, root ? quint64(depth) : 0, 2);
                put(2, quint64(to - from), 2);
                TCell box{number, {cells[from].C[0], cells[from].C[1], cells[from].C[2], cells[from].C[3]}};
                for (size_t i = from; i < to; ++i) {
                    const TCell& c = cells[i];
                    const int at = 4 + int(i - from) * cellBytes;
                    put(at, leaves ? quint64(rowKeys[size_t(c.Id)]) : quint64(c.Id), 8);
                    for (int k = 0; k < 4; ++k)
                        put(at + 8 + 4 * k, quint32(c.C[k]), 4);
                    box.C[0] = std::min(box.C[0], c.C[0]);
                    box.C[1] = std::max(box.C[1], c.C[1]);
                    box.C[2] = std::min(box.C[2], c.C[2]);
                    box.C[3] = std::max(box.C[3], c.C[3]);
                    if (leaves) {
                        leafOf[size_t(c.Id)] = number;
                    } else {
                        TStatementUse u(*writeParent);
                        writeParent->Bind(1, TnxValue::Int(c.Id));
                        writeParent->Bind(2, TnxValue::Int(number));
                        writeParent->Step();
                    }
                }
                TStatementUse u(*writeNode);
                writeNode->Bind(1, TnxValue::Int(number));
                writeNode->Bind(2, TnxValue::Bytes(node));
                writeNode->Step();
                parents.push_back(box);
            }
            if (root)
                break;
            cells = std::move(parents);
            ++depth;
        }
        // Each row's leaf and its group, in the order the rows were read.
        auto writeRow = PrepareOnce(QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3)").arg(shadow("_rowid")));
        for (size_t i = 0; i < rowKeys.size(); ++i) {
            TStatementUse u(*writeRow);
            writeRow->Bind(1, TnxValue::Int(rowKeys[i]));
            writeRow->Bind(2, TnxValue::Int(leafOf[i]));
            writeRow->Bind(3, TnxValue::Int(groups[i]));
            writeRow->Step();
        }
    }
    // The values of the tree's entry for the row Row ("NEW." or nothing).
    QString SpatialValues(const TSpatialIndexDesc& d, const QString& row) const
    {
        const QString off = QString::number(d.Offset);
        QStringList group;
        for (const TSpatialIndexDesc::TGroupTerm& t : d.Group)
            group << QStringLiteral("%1%2 * %3").arg(row, QuoteIdent(t.Column)).arg(t.Factor);
        const QString g = group.isEmpty() ? QStringLiteral("0") : group.join(QStringLiteral(" + "));
        auto lo = [&](const QString& a, const QString& b) {
            return QStringLiteral("min(%1%2, %1%3) - %4").arg(row, QuoteIdent(a), QuoteIdent(b), off);
        };
        auto hi = [&](const QString& a, const QString& b) {
            return QStringLiteral("max(%1%2, %1%3) - %4").arg(row, QuoteIdent(a), QuoteIdent(b), off);
        };
        return QStringLiteral("%1%2, %3, %4, %5, %6, %7")
            .arg(row, QuoteIdent(d.Key), lo(d.X1, d.X2), hi(d.X1, d.X2), lo(d.Y1, d.Y2), hi(d.Y1, d.Y2), g);
    }
    // What marks the update trigger that fires only when a column of the
    // entry changes.
    static inline const QString SpatialUpdateMark = QStringLiteral(" WHEN OLD.");
    bool SpatialUpdateTriggerCurrent(const QString& master, const QString& index)
    {
        IBackendStatement& s = Prepare(
            QStringLiteral("SELECT instr(sql, ?2) > 0 FROM %1 WHERE type = 'trigger' AND name = ?1").arg(master));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Text(index + QStringLiteral("_upd")));
        s.Bind(2, TnxValue::Text(SpatialUpdateMark));
        return s.Step() && s.ColumnInt(0) != 0;
    }
    // The tree follows an update only where one of the columns its entry is
    // made of took another value: a write of the row's other columns (its
    // attributes, its blob) leaves the entry as it was, instead of taking
    // it out and putting it back.
    void CreateSpatialUpdateTrigger(const QString& pre, const QString& table, const QString& index,
                                    const TSpatialIndexDesc& d, bool Replace)
    {
        const QString trigger = pre + QuoteIdent(index + QStringLiteral("_upd"));
        if (Replace)
            Exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger);
        QStringList columns{d.Key, d.X1, d.X2, d.Y1, d.Y2};
        for (const TSpatialIndexDesc::TGroupTerm& t : d.Group)
            columns << t.Column;
        columns.removeDuplicates();
        QStringList quoted, changed;
        for (const QString& c : columns) {
            quoted << QuoteIdent(c);
            changed << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(QuoteIdent(c));
        }
        Exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3%4%5 BEGIN DELETE FROM %6 WHERE id = OLD.%7; "
                            "INSERT OR REPLACE INTO %6 VALUES (%8); END")
                 .arg(trigger, quoted.join(QStringLiteral(", ")), QuoteIdent(table), SpatialUpdateMark.left(6),
                      changed.join(QStringLiteral(" OR ")), QuoteIdent(index), QuoteIdent(d.Key),
                      SpatialValues(d, QStringLiteral("NEW."))));
        if (Replace)
            DropCachedStatements();
    }
    void DropSpatialIndex(const QString& schema, const QString& index) override
    {
        // Named in the store itself: a name missing there would be looked
        // for in the stores attached to the connection.
        const QString pre = QuoteIdent(schema.isEmpty() ? QStringLiteral("main") : schema) + QLatin1Char('.');
        for (const char* t : {"_ins", "_upd", "_del"})
            Exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + pre + QuoteIdent(index + QLatin1String(t)));
        Exec(QStringLiteral("DROP TABLE IF EXISTS ") + pre + QuoteIdent(index));
        DropCachedStatements();
    }
    QString SpatialCondition(const QString& schema, const QString& index, const QString& key, qint64 group1,
                             qint64 group2, qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 offset) override
    {
        const QString pre = schema.isEmpty() ? QString() : QuoteIdent(schema) + QLatin1Char('.');
        // Coordinates beyond the index's 32-bit range are clamped to it:
        // every stored value lies inside.
        auto c = [&](qint64 v) {
            return QString::number(std::clamp<qint64>(v - offset, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
        };
        // A store opened read-only may still hold the earlier form.
        const QString g = SpatialIndexCurrent(schema, index) ? QStringLiteral("g") : QStringLiteral("g1");
        return QStringLiteral("%1 IN (SELECT id FROM %2 WHERE x2 >= %5 AND x1 <= %6 AND y2 >= %7 AND y1 <= %8 "
                              "AND %9 >= %3 AND %9 <= %4)")
            .arg(QuoteIdent(key), pre + QuoteIdent(index), QString::number(group1), QString::number(group2), c(x1),
                 c(x2), c(y1), c(y2), g);
    }
    void SpatialIndexConnect(const QString& schema, const QString& index) override
    {
        // The R*Tree module connects to its table on a connection's first
        // use of it, preparing its writes of its own node tables; under the
        // rules of user-written SQL (a filter) those are refused. A statement
        // of the engine's own connects it first; it stays connected.
        const QString pre = schema.isEmpty() ? QString() : QuoteIdent(schema) + QLatin1Char('.');
        PrepareOnce(QStringLiteral("SELECT id FROM %1 WHERE 0").arg(pre + QuoteIdent(index)));
    }
    QString SpatialIndexRows(const QString& schema, const QString& index, qint64 offset) override
    {
        const QString pre = schema.isEmpty() ? QString() : QuoteIdent(schema) + QLatin1Char('.');
        const QString off = QString::number(offset);
        const QString g = SpatialIndexCurrent(schema, index) ? QStringLiteral("g") : QStringLiteral("g1");
        return QStringLiteral("SELECT id, %3, x1 + %1, y1 + %1, x2 + %1, y2 + %1 FROM %2 ORDER BY id")
            .arg(off, pre + QuoteIdent(index), g);
    }
    TColumnKinds ColumnKinds(const QString& table, const QString& column) override
    {
        const QString c = QuoteIdent(column);
        auto s = PrepareOnce(QStringLiteral("SELECT max(typeof(%1) = 'real'), max(typeof(%1) = 'text'), "
                                            "max(typeof(%1) = 'blob'), min(%1), max(%1), max(length(%1)) FROM ")
                                 .arg(c) + table);
        TColumnKinds k;
        if (s->Step()) {
            k.Real = s->ColumnInt(0);
            k.Text = s->ColumnInt(1);
            k.Blob = s->ColumnInt(2);
            k.Min = s->ColumnInt(3);
            k.Max = s->ColumnInt(4);
            k.MaxLength = s->ColumnInt(5);
        }
        return k;
    }
    void Compact() override
    {
        if (FLevel == 0)
            Exec(QStringLiteral("PRAGMA incremental_vacuum"));
    }
    void SetCacheSize(qint64 kib) override
    {
        Exec(QStringLiteral("PRAGMA cache_size = -%1").arg(std::max<qint64>(1, kib)));
    }
    QString FilePath() const override { return FPath; }
    void SetBusyTimeout(int ms) override { sqlite3_busy_timeout(FDb, ms); }
    void SetRunLimit(int ms) override
    {
        FRunLimit = std::max(ms, 0);
        if (FRunLimit > 0)
            FRunDeadline.start();
        UpdateProgressHandler();
    }
    void SetStopFlag(const std::atomic<bool>* flag) override
    {
        FStopFlag = flag;
        UpdateProgressHandler();
    }
    void SetMaxSize(qint64 bytes) override
    {
        qint64 page = Scalar(QStringLiteral("PRAGMA page_size"));
        qint64 pages = bytes > 0 ? std::max<qint64>(1, bytes / std::max<qint64>(page, 1)) : 1073741823;
        Exec(QStringLiteral("PRAGMA max_page_count = ") + QString::number(pages));
    }

    void SetUserSql(bool on) override
    {
        // Every switch on starts a new account of what user SQL reaches:
        // the names and the memory of names already noted go together.
        if (on)
            ResetReach();
        FUserSql = on;
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, on ? 0 : 1, nullptr);
    }
    std::unique_ptr<IBackendStatement> PrepareUserSql(const QString& sql) override
    {
        // Distrusting the schema matters only for code a user stored (views,
        // triggers), and switching it makes SQLite prepare every statement of
        // the connection again: the authorizer tells whether any such code
        // was compiled, and only then is the text prepared again distrusted.
        // Already under the rules (SetUserSql): prepared as it is, and what
        // it reaches is added to the account the caller keeps.
        if (FUserSql)
            return PrepareOnce(sql);
        FUserSql = true;
        FStoredCodeSeen = false;
        ResetReach();
        std::unique_ptr<IBackendStatement> s;
        {
            const auto back = qScopeGuard([this] { FUserSql = false; });
            s = PrepareOnce(sql);
        }
        if (!FStoredCodeSeen)
            return s;
        s.reset();
        SetUserSql(true);
        const auto back = qScopeGuard([this] { SetUserSql(false); });
        return PrepareOnce(sql);
    }
    void PauseUserSql(bool paused) override { FUserSqlPaused = paused; }
    TUserSqlReach TakeUserSqlReach() override
    {
        TUserSqlReach r;
        std::swap(r, FReach);
        FReachSeen.clear();
        return r;
    }
    void ResetReach()
    {
        FReach = {};
        FReachSeen.clear();
    }

private:
    // The store's own stamping triggers of a table (TrackChangeTimes): a name
    // missing there would be looked for in the stores attached to it.
    void DropStamping(const QString& triggerPrefix)
    {
        for (const char* kind : {"I", "U", "D"})
            Exec(QStringLiteral("DROP TRIGGER IF EXISTS main.") + QuoteIdent(triggerPrefix + QLatin1String(kind)));
    }
    // A snapshot is an open read of the store: a statement left standing on
    // its row keeps the read transaction, which the connection's other
    // statements then share. The statement reads the store file's version
    // number, which tells whether others committed since the last snapshot.
    void Pin()
    {
        if (!FPin && sqlite3_prepare_v3(FDb, "PRAGMA main.data_version", -1, SQLITE_PREPARE_PERSISTENT, &FPin,
                                        nullptr) != SQLITE_OK) {
            sqlite3_finalize(FPin);
            FPin = nullptr;
            return;
        }
        if (sqlite3_step(FPin) != SQLITE_ROW) {
            sqlite3_reset(FPin);
            Touch();
            return;
        }
        const qint64 version = sqlite3_column_int64(FPin, 0);
        FPinned = true;
        ++FSerial;
        // Unchanged by others and by this connection since the last
        // snapshot: what that one read is still the store's state.
        if (!(FLastVersionKnown && version == FLastVersion && FEpoch == FLastEpoch))
            ++FEpoch;
        FPinVersion = version;
    }
    void Unpin()
    {
        if (!FPinned)
            return;
        sqlite3_reset(FPin);
        ResetHeld();
        FPinned = false;
        FLastVersionKnown = true;
        FLastVersion = FPinVersion;
        FLastEpoch = FEpoch;
        ++FSerial;
    }
    // Whatever reads saw may have changed.
    void Touch()
    {
        ResetHeld();
        ++FEpoch;
        ++FSerial;
    }
    // The standing reads end whenever the stamp changes.
    void ResetHeld()
    {
        for (IBackendStatement* s : std::exchange(FHeld, {}))
            s->Reset();
    }
    void BeforeWrite() override
    {
        // A write outside a transaction commits at once, which it could
        // not from a snapshot's older state.
        if (FLevel == 0)
            Unpin();
        Touch();
        RefuseIfEnded();
    }
    void AfterFailure() override
    {
        // A failure may have rolled back everything, the snapshot included.
        if (FLevel == 0)
            Unpin();
        Touch();
        // SQLite ends the whole transaction on some failures (a full disk,
        // an I/O error, no memory) and goes on in autocommit: the caller's
        // further writes would then each commit alone, outside what its
        // rollback undoes.
        if (FLevel > 0 && !FEnded && sqlite3_get_autocommit(FDb)) {
            FEnded = true;
            const int rc = sqlite3_extended_errcode(FDb);
            FEndedBy = MapSqlite(rc);
            FEndedWhy = FailureText(FDb, rc);
        }
    }
    // After the store ended the transaction only its rollback may follow;
    // each refusal names the failure that ended it, which is what the user
    // can mend (room on the disk).
    void RefuseIfEnded() const
    {
        if (FEnded)
            RaiseEngine(FEndedBy, QStringLiteral("transakce byla po chybě zrušena: ") + FEndedWhy);
    }
    std::vector<IBackendStatement*> FHeld; // the reads standing between calls (HoldRead)
    int FSnapshots = 0;            // nesting of BeginReadSnapshot
    sqlite3_stmt* FPin = nullptr;  // the statement that holds a snapshot
    bool FPinned = false;
    qint64 FPinVersion = 0;
    bool FLastVersionKnown = false;
    qint64 FLastVersion = 0;       // the store's version when the last snapshot began
    quint64 FLastEpoch = 0;        // FEpoch when it ended
    quint64 FEpoch = 1;            // ReadStamp(true)
    quint64 FSerial = 1;           // ReadStamp(false)

    // User-written SQL, and the bodies of triggers and views (which users
    // write) whoever runs them, keep to the rules of SetUserSql.
    static int Authorize(void* self, int action, const char* a1, const char* a2, const char* schema,
                         const char* inner)
    {
        auto* c = static_cast<TSqliteConnection*>(self);
        if (inner)
            c->FStoredCodeSeen = true;
        const bool user = c->FUserSql && !c->FUserSqlPaused;
        if (user)
            c->NoteReach(action, a1, schema);
        if (!user && !inner)
            return SQLITE_OK;
        const QString refusal = UserSqlRefusal(action, a1, a2, schema, inner);
        if (refusal.isEmpty())
            return SQLITE_OK;
        GRefusal = refusal;
        return SQLITE_DENY;
    }
    // Keeps what a statement of user SQL reaches (TakeUserSqlReach). A read
    // that takes no column (count(*), EXISTS) names no schema.
    void NoteReach(int action, const char* name, const char* schema)
    {
        QList<TUserSqlReach::TName>* list = nullptr;
        switch (action) {
        case SQLITE_READ:
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            list = &FReach.Tables;
            break;
        case SQLITE_CREATE_VIEW:
        case SQLITE_CREATE_TEMP_VIEW:
            list = &FReach.ViewsMade;
            break;
        default:
            return;
        }
        if (!name || IsEngineTable(name) || sqlite3_strnicmp(name, "sqlite_", 7) == 0)
            return;
        const bool temp = schema && sqlite3_stricmp(schema, "temp") == 0;
        if (temp && list == &FReach.Tables)
            return;
        TUserSqlReach::TName n{schema ? QString::fromUtf8(schema) : QString(), QString::fromUtf8(name)};
        const QString key = QString::number(action == SQLITE_CREATE_VIEW || action == SQLITE_CREATE_TEMP_VIEW) +
                            n.Schema + QLatin1Char('\x1f') + n.Name;
        if (FReachSeen.contains(key))
            return;
        FReachSeen.insert(key);
        list->append(n);
    }
    bool FUserSql = false;
    bool FUserSqlPaused = false;   // PauseUserSql
    bool FStoredCodeSeen = false;  // the authorizer met the body of a view or trigger
    TUserSqlReach FReach;
    QSet<QString> FReachSeen;      // what FReach holds, so that each name comes once

    // One progress handler serves the run limit and the stop flag; SQLite
    // calls it on the connection's own thread, so the flag is the only thing
    // another thread touches.
    void UpdateProgressHandler()
    {
        if (FRunLimit > 0 || FStopFlag)
            sqlite3_progress_handler(FDb, ProgressSteps, &TSqliteConnection::Progress, this);
        else
            sqlite3_progress_handler(FDb, 0, nullptr, nullptr);
    }
    static int Progress(void* self)
    {
        auto* c = static_cast<TSqliteConnection*>(self);
        GStopped = c->FStopFlag && c->FStopFlag->load(std::memory_order_relaxed);
        if (GStopped)
            return 1;
        return c->FRunLimit > 0 && c->FRunDeadline.hasExpired(c->FRunLimit) ? 1 : 0;
    }
    // Virtual-machine steps between two looks at the limit and the flag:
    // some microseconds of work, so a stop is seen at once.
    static constexpr int ProgressSteps = 1000;
    QElapsedTimer FRunDeadline;
    qint64 FRunLimit = 0;
    const std::atomic<bool>* FStopFlag = nullptr;

    // A statement without a result, kept prepared.
    void Run(const QString& sql)
    {
        IBackendStatement& s = Prepare(sql);
        TStatementUse u(s);
        while (s.Step()) {
        }
    }
    void Check(int rc)
    {
        if (rc != SQLITE_OK)
            Fail(FDb, rc, QString());
    }
    qint64 Scalar(const QString& sql)
    {
        auto s = PrepareOnce(sql);
        return s->Step() ? s->ColumnInt(0) : 0;
    }

    QString FPath;
    // Whether its commits leave the copy of the log to TCheckpointer.
    bool FCheckpointed = false;
    sqlite3* FDb = nullptr;
    int FLevel = 0;
    bool FEnded = false;  // a failure made the store roll the transaction back
    TnxResult FEndedBy = nxOK;
    QString FEndedWhy;
    quint64 FGeneration = 1;
    std::unordered_map<QString, std::unique_ptr<IBackendStatement>> FCache;
    // The stampings held until the commit (HoldChangeTimes), each with the
    // level whose rollback gives it back.
    struct THeldStamp
    {
        QString Times, Table, Prefix;
        qint64 Id = 0;
        int Level = 0;
    };
    std::vector<THeldStamp> FHeldStamps;
};

} // namespace

bool IsStoreReservedName(const QString& name)
{
    return name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive);
}

std::unique_ptr<IBackendConnection> OpenSqliteBackend(const QString& path, const TBackendOptions& options)
{
    return std::make_unique<TSqliteConnection>(path, options);
}

QString SqliteBackendVersion()
{
    return QStringLiteral("SQLite: ") + QString::fromLatin1(sqlite3_libversion());
}
