#pragma once
// The engine layer: a process-wide engine with database aliases and the
// registries of open tables and locks, sessions with their table passwords,
// databases (one store connection each) and cursors that move by an index.
//
// Opens and locks hold against other processes on the same store through its
// lock file (EngineLocks.h). Tables named "<name>" are held in memory: every
// connection of the process reaches them, no file ever holds them.
//
// Every public call answers a TnxResult (0 = done); the text of the last
// failure of the calling thread is LastEngineMessage().
//
// Threads: the engine (aliases, registries) is shared and guarded. A
// database object and its cursors belong to the thread that opened it; all
// database objects of one thread on one store share one connection
// (TStoreConnection), other threads have their own.
#include "platform/engine/EngineBackend.h"
#include "platform/engine/EngineLocks.h"
#include "platform/engine/EngineTransactionWatch.h"
#include "platform/engine/PgBackend.h"

#include <QHash>
#include <QJsonObject>
#include <array>
#include <functional>
#include <QMutex>
#include <QSet>
#include <unordered_map>
#include <memory>
#include <vector>

class TBatchBudget;
class TEngineCursor;
class TEngineDatabase;

// The name of the store file inside an alias's folder.
extern const QString EngineStoreFileName;
// The schema of the tables held in memory ("<name>"): one memory store per
// store file and process, attached to every connection of the store, so that
// all sessions of the process share its tables while none reaches the file.
extern const QString EngineMemorySchema;
// The schema of the tables held in memory that every client of a database
// server shares (on a store file, the process is its only client).
extern const QString EngineSharedMemorySchema;

// The failure text of the last call of this thread that did not answer nxOK.
QString LastEngineMessage();
// The dictionary as text (the table stream "DICT").
QString EngineDictionaryText(const TnxDictionary& d);

// What the registries of open tables and locks know of one table: its key
// in this process and, for a table of a store file, the lock file through
// which other processes see its opens and locks.
struct TTableLockKey
{
    QString Key;                             // store file and table name
    std::shared_ptr<TStoreLockFile> Shared;  // null: no other process sees the table
    qint64 TableId = 0;                      // the table's number in its store
};

class TEngine
{
public:
    static TEngine& Instance();

    TnxResult AliasAdd(const QString& name, const QString& path);
    TnxResult AliasDelete(const QString& name);
    TnxResult AliasGetPath(const QString& name, QString& path) const;
    TnxResult AliasGetList(QStringList& list) const;
    // Whether the login of Info opens the database server (nxOK) or why not.
    static TnxResult ServerCheckLogin(const TPgConnectInfo& info);
    // The engine's own check of a table name.
    bool IsValidTableName(const QString& name) const;
    // A name of a table held in memory: "<" name ">", with no further ">".
    static bool IsMemoryTableName(const QString& name);

    // Registries of open tables and locks. Cursors of this process are told
    // apart here; other processes are met through the table's lock file.
    struct TOpen
    {
        quint64 Cursor;
        TnxShareMode Share;
    };
    TnxResult RegisterOpen(const TTableLockKey& key, quint64 cursor, TnxShareMode share);
    void UnregisterOpen(const TTableLockKey& key, quint64 cursor);
    // Open by a cursor of this process or of another one.
    bool IsOpen(const TTableLockKey& key);
    TnxResult TableLock(const TTableLockKey& key, quint64 cursor, TnxLockType type);
    void TableUnlockAll(const TTableLockKey& key, quint64 cursor);
    TnxLockPresent TableLockPresent(const TTableLockKey& key, quint64 cursor, TnxLockType type);
    // A write by Cursor is allowed unless another cursor holds a table lock.
    bool MayWrite(const TTableLockKey& key, quint64 cursor);
    // A write of any record by Cursor is allowed: no other cursor, of this
    // process or another, holds a table lock or a record lock of the table.
    // One question to the lock file where MayWrite and RecordLockPresent ask two.
    bool MayWriteAny(const TTableLockKey& key, quint64 cursor);
    TnxResult RecordLock(const TTableLockKey& key, qint64 rid, quint64 cursor);
    void RecordUnlockAll(const TTableLockKey& key, quint64 cursor);
    TnxLockPresent RecordLockPresent(const TTableLockKey& key, qint64 rid, quint64 cursor);
    void ForgetCursor(const TTableLockKey& key, quint64 cursor);
    quint64 NewCursorId();

private:
    TEngine() = default;
    void UnregisterOpenLocked(const TTableLockKey& key, quint64 cursor);
    void TableUnlockAllLocked(const TTableLockKey& key, quint64 cursor);
    void RecordUnlockAllLocked(const TTableLockKey& key, quint64 cursor);
    mutable QMutex FLock;
    QHash<QString, QString> FAliases; // upper-case name -> path
    QHash<QString, QString> FAliasNames;
    QHash<QString, QVector<TOpen>> FOpen;
    struct TTableLock
    {
        quint64 Cursor;
        TnxLockType Type;
    };
    QHash<QString, QVector<TTableLock>> FTableLocks;
    QHash<QString, QHash<qint64, quint64>> FRecordLocks;
    quint64 FNextCursor = 1;
};

// An engine session: the table passwords it knows, and the database names
// of its own. A session with names of its own (a second in-process server,
// whose databases bear the same names as the first's) looks a name up among
// them before the engine's process-wide aliases.
class TEngineSession
{
public:
    void PasswordAdd(const QString& password);
    void PasswordRemoveAll() { FPasswords.clear(); }
    const QStringList& Passwords() const { return FPasswords; }

    // Whether the session's databases are created among its own names.
    bool OwnAliases() const { return FOwnAliases; }
    void SetOwnAliases(bool value) { FOwnAliases = value; }
    void OwnAliasAdd(const QString& name, const QString& path) { FAliases.insert(name.toUpper(), path); }
    bool OwnAliasDelete(const QString& name) { return FAliases.remove(name.toUpper()) > 0; }
    // The folder of one of the session's own names; false when it has none.
    bool OwnAliasPath(const QString& name, QString& path) const
    {
        const auto it = FAliases.constFind(name.toUpper());
        if (it == FAliases.cend())
            return false;
        path = *it;
        return true;
    }
    QStringList OwnAliasNames() const { return FAliases.keys(); }

    // The name of the store file that the session's databases keep in their
    // folders: EngineStoreFileName unless a session that must not meet the
    // others' tables in the same folder (another engine's format served by
    // this one) names its own.
    const QString& StoreFileName() const { return FStoreFileName.isEmpty() ? EngineStoreFileName : FStoreFileName; }
    void SetStoreFileName(const QString& name) { FStoreFileName = name; }

    // The database server that holds the session's databases, one schema
    // each (named by the database's name in lower case); a session without
    // one keeps each database in a store file of its folder.
    void SetServer(const TPgConnectInfo& info) { FServer = info; FHasServer = true; }
    const TPgConnectInfo* Server() const { return FHasServer ? &FServer : nullptr; }
    // A table held in memory that the session shares with every client of
    // its server (one that is no client's own temporary table, such as the
    // temporary locks, which protect nothing unless others see them). On a
    // store file the process is the only client: there it changes nothing.
    void ShareMemoryTable(const QString& name) { FSharedMemoryTables.insert(name.toUpper()); }
    bool SharesMemoryTable(const QString& name) const { return FSharedMemoryTables.contains(name.toUpper()); }

private:
    QStringList FPasswords;
    bool FOwnAliases = false;
    bool FHasServer = false;
    TPgConnectInfo FServer;
    QSet<QString> FSharedMemoryTables;
    QHash<QString, QString> FAliases; // upper-case name -> path
    QString FStoreFileName;
};

enum TnxAliasKind { akName, akPath };
// Whether opening a database may create its folder. Only the creation of a
// database does; any other open of a missing folder fails with
// nxeUnknownDatabase. A folder that exists without a store gets one.
enum TnxFolderMode { nxfFolderMustExist, nxfCreateFolder };

// One thread's connection to one store file. Every database object that a
// thread opens on the same store (through any session) shares it: their
// transactions are one, nesting as save points, so that a transaction begun
// through one covers the writes through the others, and no object of the
// thread waits for the lock that another one holds. Separate threads and
// processes have separate connections and meet through the store's locks.
struct TStoreConnection
{
    std::unique_ptr<IBackendConnection> Conn;
    bool Corrupted = false;  // the running transaction may only be rolled back
    // What hears of the running transaction's levels (TransactionWatch).
    std::vector<std::weak_ptr<TTransactionWatch>> Watches;
    // The tables the running transaction wrote, by lock key, and whether it
    // holds them against other processes (TEngineDatabase::GuardWrites).
    struct TWriteGuard
    {
        int Writes = 0;
        int Rows = 0; // the rows written through the engine's cursors (TEngineDatabase::NoteRowsWritten)
        std::shared_ptr<TStoreLockFile> Held; // the table byte held for writing; null: not held
        qint64 Byte = 0;
    };
    QHash<QString, TWriteGuard> WriteGuards;
    // Lets go of the tables held; the transaction has ended.
    void DropWriteGuards();
    ~TStoreConnection() { DropWriteGuards(); }

    // The calling thread's connection to the store at File (opened when it has none).
    static std::shared_ptr<TStoreConnection> Of(const QString& file, const TBackendOptions& options);
    // The calling thread's connection to the schema Schema of a database server.
    static std::shared_ptr<TStoreConnection> Of(const TPgConnectInfo& server, const QString& schema,
                                                const TBackendOptions& options);
};

// While the scope lasts, every store connection of the calling thread, those
// open now and those opened meanwhile, watches Flag: once another thread sets
// it, the running statement and every later one fail with nxeAborted. A
// worker that may be dropped in the middle of a long query runs inside one,
// so that dropping it ends the query inside the store instead of waiting for
// it. Scopes nest; the outer flag comes back when the inner scope ends.
class TEngineStopScope
{
public:
    explicit TEngineStopScope(const std::atomic<bool>* Flag);
    ~TEngineStopScope();
    TEngineStopScope(const TEngineStopScope&) = delete;
    TEngineStopScope& operator=(const TEngineStopScope&) = delete;

private:
    const std::atomic<bool>* FOuter;
};

class TEngineDatabase : public std::enable_shared_from_this<TEngineDatabase>
{
public:
    // Opens the database of an alias (akName) or of a folder (akPath).
    static TnxResult Open(const std::shared_ptr<TEngineSession>& session, TnxAliasKind kind, const QString& name,
                          TnxOpenMode mode, int timeoutMs, std::shared_ptr<TEngineDatabase>& out,
                          TnxFolderMode folderMode = nxfFolderMustExist);
    ~TEngineDatabase();

    const QString& Folder() const { return FFolder; }
    const std::shared_ptr<TEngineSession>& Session() const { return FSession; }
    bool IsReadOnly() const { return FReadOnly; }

    TnxResult TableBuild(bool overwrite, const QString& name, const QString& password, const TnxDictionary& dict);
    TnxResult TableDelete(const QString& name, const QString& password);
    TnxResult TableRename(const QString& oldName, const QString& newName, const QString& password);
    TnxResult TableExists(const QString& name, bool& exists);
    TnxResult TableGetList(QStringList& list);
    // Makes the store file of Other readable by this database's statements
    // under Name ("Name"."table" in a query), as a query naming another
    // database attaches it, but read only and ahead of a transaction:
    // SQLite attaches no store inside one, and a store attached read only
    // takes no write lock when this one's transaction begins. It stays
    // attached while the connection lasts; a store already attached under
    // Name stays as it is. Only between two store files
    // (nxeInvalidParameter on a database server or for the same store).
    TnxResult AttachForReading(const QString& name, const TEngineDatabase& other);
    // Makes this connection's store a working copy thrown away after use (a
    // store packed into an archive, then deleted): its commits and
    // checkpoints wait for no disk, where a crash of the machine may lose
    // what it held. Outside a transaction; only on a store file
    // (nxeInvalidParameter on a database server).
    TnxResult SetScratch();
    TnxResult TableGetDictionary(const QString& name, const QString& password, TnxDictionary& dict);
    TnxResult TableRestructure(const QString& name, const QString& password, const TnxDictionary& newDict,
                               const QVector<TnxFieldMap>& mapping, const TnxProgress& progress);
    TnxResult TablePack(const QString& name, const QString& password, const TnxProgress& progress);
    TnxResult TableEmpty(const QString& name, const QString& password);
    TnxResult TableChangePassword(const QString& name, const QString& oldPassword, const QString& newPassword);
    // When a table of the store file last changed, in milliseconds since
    // 1970-01-01 UTC: its creation, restructure, or the last committed write
    // of one of its rows by any connection or process. The store keeps the
    // times itself (a trigger per kind of write), so that a write that
    // follows another write of a different table always gets a later time:
    // two tables compare in the order in which they were last written.
    TnxResult TableChangeTime(const QString& name, qint64& msecs);
    // The bytes that the binary blobs (pictures, streams) of a table's rows
    // hold, summed over every row: what a record's fixed size does not show.
    TnxResult TableBlobBytes(const QString& name, qint64& bytes);

    TnxResult TransactionStart(bool snapshot);
    TnxResult TransactionCommit();
    TnxResult TransactionRollback();
    TnxResult TransactionCorrupted();
    TnxResult TransactionGetLevel(int& level);
    // Watch hears of every level of the running transaction that ends and of
    // its commit, until the transaction ends (TTransactionWatch); a watch
    // already heard is not added twice. Level gets the present level.
    // nxeNoTransaction outside a transaction.
    TnxResult TransactionWatch(const std::shared_ptr<TTransactionWatch>& watch, int& level);

    TnxResult CursorOpen(const QString& name, const QString& password, TnxOpenMode mode, TnxShareMode share,
                         int timeoutMs, std::unique_ptr<TEngineCursor>& out);

    // The spatial index of a table (TSpatialIndexDesc; its Key is the
    // engine's row key), made and filled when the table lacks it, then kept
    // by the store inside every transaction that writes the table.
    TnxResult SpatialIndexEnsure(const QString& name, const QString& password, TSpatialIndexDesc desc);
    // Drops the table's spatial index and what keeps it for a bulk write of
    // its rows, which SpatialIndexEnsure then puts in the index in one pass
    // (cheaper than a trigger's insert row by row). Only inside a
    // transaction (nxeInvalidParameter outside one), whose rollback gives
    // the index back; the caller ensures the index again before it commits.
    TnxResult SpatialIndexDefer(const QString& name, const QString& password);
    // Drops the stamping of the table's change time (TableChangeTime) that
    // every written row runs, for a bulk write of its rows, which
    // ChangeTimeRestore then stamps once. Only inside a transaction
    // (nxeInvalidParameter outside one), whose rollback gives the stamping
    // back; the caller restores it before it commits. Deferred is false where
    // nothing was dropped (a store that stamps once a statement, a table
    // without the times): the stamping then stays and needs no restoring.
    TnxResult ChangeTimeDefer(const QString& name, const QString& password, bool& deferred);
    // Makes the table's stamping again, as it was, and stamps the table once.
    TnxResult ChangeTimeRestore(const QString& name, const QString& password);
    // A condition for queries over the table: its rows whose group lies from
    // Group1 to Group2 and whose rectangle meets (X1, Y1)-(X2, Y2), edges
    // included (a candidate set: see IBackendConnection::SpatialCondition).
    TnxResult SpatialCondition(const QString& name, const QString& password, qint64 group1, qint64 group2,
                               qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 offset, QString& out);
    // The same conditions for several areas of one table, which is looked
    // up once; Out holds one condition per area, in order.
    struct TSpatialArea
    {
        qint64 Group1 = 0, Group2 = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    };
    TnxResult SpatialConditions(const QString& name, const QString& password, const std::vector<TSpatialArea>& areas,
                                qint64 offset, QStringList& out);
    // The spatial index's rows (row key, group, x1, y1, x2, y2) ordered by
    // row key; for checking it against its table.
    TnxResult SpatialIndexRows(const QString& name, const QString& password, qint64 offset,
                               std::vector<std::array<qint64, 6>>& out);

    // A read snapshot of the store (IBackendConnection::BeginReadSnapshot):
    // the reads of one piece of work see one state of it, and cursors hand
    // on records they read ahead without asking the store again. The calls
    // pair; neither fails (without a snapshot reads are just as right).
    void ReadSnapshotBegin() { FConn->BeginReadSnapshot(); }
    void ReadSnapshotEnd() { FConn->EndReadSnapshot(); }
    // True while every read of the store sees one state of it: a snapshot
    // that no write of the connection ended yet, or a transaction.
    bool StoreHoldsStill() { return FConn->ReadStamp(false) != 0; }

    // A size limit of the store (0 = none).
    TnxResult SetMaxSize(qint64 bytes);
    // How much memory the store's connection may keep as cache, in KiB.
    TnxResult SetCacheSize(qint64 kib);

    // Internal services of cursors.
    struct TTableEntry
    {
        qint64 Id = 0;
        QString Name; // as created
        QString Schema; // empty for the store file, EngineMemorySchema for a table in memory
        TnxDictionary Dict;
        QString PasswordHash;
    };
    // Looks the table up (raises nxeNoSuchTable): in the store file, in the
    // memory store, or in the store attached under Schema.
    TTableEntry LoadTable(const QString& name);
    TTableEntry LoadTable(const QString& schema, const QString& name);
    // Raises nxeInvalidPassword unless Password or one of the session's
    // passwords opens T.
    void CheckPassword(const TTableEntry& t, const QString& password);
    // The password that opens T (Password or one of the session's), empty
    // for a table without one; raises nxeInvalidPassword as CheckPassword.
    QString OpeningPassword(const TTableEntry& t, const QString& password);
    // Holds what a statement of user-written SQL reaches to the table
    // passwords: every table of a store that it reads or writes must be open
    // to the session's passwords (raises nxeInvalidPassword), except Opened,
    // a table whose own password the caller was given. A name the store gave
    // without its schema is held to every store that has such a table.
    void CheckUserSqlReach(const IBackendConnection::TUserSqlReach& reach, const TTableEntry* opened = nullptr);
    // The tables of Reach that neither Passwords (comma text) nor the
    // session's passwords open, by name as created, each once.
    QStringList LockedTablesOf(const IBackendConnection::TUserSqlReach& reach, const QString& passwords);
    // The one gate of every statement and condition that user text reaches:
    // Sql prepared under the rules of user-written SQL (within a
    // TUserSqlScope as it stands, otherwise switched on for the preparation
    // alone), and what it reaches held to the passwords (CheckUserSqlReach,
    // Opened excepted). What the store noted is taken on every path, a
    // failed preparation included, so that none of it is left to pass for
    // already seen in the next statement. Reach receives what was noted.
    std::unique_ptr<IBackendStatement> PrepareUserSqlChecked(const QString& sql,
                                                             IBackendConnection::TUserSqlReach& reach,
                                                             const TTableEntry* opened = nullptr);
    TTableLockKey LockKey(const TTableEntry& t) const;
    // Called before each write of the table of Key. A transaction that has
    // written many records of a table holds it against other processes (the
    // table byte of its lock file, for writing) until it ends: another
    // process could not write the store before then anyway, and the
    // table's writes need not ask the lock file one by one
    // (TStoreLockFile::KeepsOthersOut). The hold is taken only while no
    // other process holds a lock of the table; otherwise every write of the
    // transaction asks as before. Writes outside a transaction, and writes
    // to a database server (whose other clients may write meanwhile), hold
    // nothing.
    void GuardWrites(const TTableLockKey& key);
    // Counts Rows written to the table T inside the running transaction;
    // once they reach StampOnceFromRows the store holds the table's
    // change-time stamping until the commit, which stamps the table once
    // (IBackendConnection::HoldChangeTimes): a bulk write's rows then pay no
    // stamp, and no statement journal, each. A transaction that writes a few
    // rows, or a table outside the store file, stamps row by row as before.
    void NoteRowsWritten(const TTableLockKey& key, const TTableEntry& t, int rows);
    // Rows of a table a transaction writes before its stamping is held; 0:
    // never held.
    static int StampOnceFromRows;
    // Runs F inside a transaction level of its own, rolled back on failure.
    template <typename F>
    void InTransaction(F&& f);
    // The row numbers of the records that the last batch read of a table by
    // one of its unique indexes gave, with their keys: kept once a cursor of
    // the table writes records by their keys (ModifyByKey), for a run that
    // reads records by one cursor and writes them by another. A hint only:
    // the write still asks that the row hold the key.
    struct TRowHints
    {
        QString Table;
        int Index = -1;
        std::vector<TnxValues> Keys;
        std::vector<qint64> Rids;
        size_t At = 0;
    };
    TRowHints& RowHints() { return FRowHints; }
    QString Quote(const QString& n) const { return FConn->QuoteIdent(n); }
    // A table of Schema, quoted (and qualified unless it lies in the store file).
    QString Qualified(const QString& schema, const QString& name) const;
    // The data table of T, and one of the dictionary tables beside it.
    QString Physical(const TTableEntry& t) const { return Qualified(t.Schema, t.Name); }
    QString DictTable(const QString& schema, const char* table) const;
    // Gives T the password New; Old is the one that opened it.
    void SetTablePassword(const TTableEntry& t, const QString& oldPassword, const QString& newPassword);
    QString SchemaOf(const QString& name) const;

private:
    TRowHints FRowHints;
    // The store connection, for the engine's own cursors and queries only:
    // nothing above the engine speaks to the backend.
    friend class TEngineCursor;
    friend class TEngineSqlQuery;
    friend class TEngineSqlResult;
    IBackendConnection& Backend() { return *FConn; }

    TEngineDatabase() = default;
    static std::shared_ptr<TEngineDatabase> OpenOnServer(const std::shared_ptr<TEngineSession>& session,
                                                         const QString& name, TnxOpenMode mode, int timeoutMs,
                                                         TnxFolderMode folderMode);
    void EnsureDictionary(const QString& schema);
    // The change times of the store file's tables (TableChangeTime): their
    // table, made with the triggers of every table it lacks.
    void EnsureChangeTimes();
    // Makes the triggers that record the writes of table Id and records
    // its change now.
    void StartChangeTime(const QString& table, qint64 id);
    void WriteDictionary(const QString& schema, qint64 id, const TnxDictionary& dict);
    void CreateDataTable(const QString& schema, const QString& name, const TnxDictionary& dict);
    // The table's indexes, or only those that admit duplicates (Deferred).
    void CreateIndexes(const QString& schema, const QString& table, qint64 id, const TnxDictionary& dict,
                       bool deferred = false);
    void CopyRows(const QString& from, const TnxDictionary& oldDict, const QString& to, const TnxDictionary& newDict,
                  const QVector<TnxFieldMap>& mapping, const TnxProgress& progress);
    // Drops T; Password is the one that opened it.
    void DropTable(const TTableEntry& t, const QString& password);
    // One definition step on a server that keeps the definitions of
    // Schema itself (IBackendConnection::ServerDefines).
    qint64 Define(const QString& op, const QString& schema, const QJsonObject& args);
    QString SpatialIndexName(const TTableEntry& t) const { return QStringLiteral("nx$s%1").arg(t.Id); }
    void CheckWritable() const;
    // Refuses with nxeTableOpen while a cursor of any process has T open.
    void CheckNotOpen(const TTableEntry& t);
    // The dictionary holds a table of that name.
    bool HasTable(const QString& name);
    // True when Password opens T; a table still in the first, fast form of
    // its password gets the slow form here.
    bool PasswordOpens(const TTableEntry& t, const QString& password);
    void UpgradeLegacyPassword(const TTableEntry& t, const QString& password);

    std::shared_ptr<TEngineSession> FSession;
    std::shared_ptr<TStoreConnection> FStore;
    IBackendConnection* FConn = nullptr;  // FStore's
    // Tells the watches that Level ended; after level 1 forgets them.
    void TransactionEnded(int level, bool committed);
    std::shared_ptr<TStoreLockFile> FLocks;
    QString FFolder;
    bool FReadOnly = false;
    int FOwnLevels = 0;  // transaction levels begun through this object and still open
    // The answers of the slow password derivation, by stored form and
    // password: a query over a protected table checks its password on every
    // statement, and one derivation costs tens of milliseconds. Emptied when
    // full; it lives as long as this connection.
    static constexpr qsizetype cPasswordChecksKept = 64;
    QHash<QString, bool> FPasswordChecks;
    QSet<QString> FServerOpened;  // the protected tables the server opened to the caller (schema, id)
};

// Holds a read snapshot of a database for its lifetime.
class TEngineReadSnapshot
{
public:
    explicit TEngineReadSnapshot(TEngineDatabase& db) : FDb(db.shared_from_this()) { FDb->ReadSnapshotBegin(); }
    ~TEngineReadSnapshot() { FDb->ReadSnapshotEnd(); }
    TEngineReadSnapshot(const TEngineReadSnapshot&) = delete;
    TEngineReadSnapshot& operator=(const TEngineReadSnapshot&) = delete;

private:
    std::shared_ptr<TEngineDatabase> FDb;
};

// A cursor on one table, moving by its active index. While the store holds
// still (a read snapshot or a transaction, IBackendConnection::ReadStamp) a
// cursor reads the records ahead of a step in one go and hands them on, and
// the reads of the records it stands on, from what it read; every answer is
// the one the store would give.
// How a value goes into a field of another table by TEngineCursor::CopyBatch:
// the form a record's value takes when it is read into a program's record
// and written back, so that a copy inside the store gives what that round
// trip gives.
enum TnxCopyForm : quint8
{
    cfNull,     // the field gets NULL
    cfInteger,  // an integer of Bits bits (64: all), NULL as 0
    cfBoolean,  // 1 or 0, NULL as 0
    cfFloat,    // a real number, NULL as 0
    cfText,     // text of at most MaxChars characters (0: any), anything else as ""
    cfDate,     // a whole number of days, 0 and anything else as NULL
    cfDateTime, // a real number, 0 and anything else as NULL
};
struct TnxCopyField
{
    int From = -1;  // the source's dictionary field; -1 with cfNull
    TnxCopyForm Form = cfNull;
    int Bits = 64;
    bool Unsigned = false;
    int MaxChars = 0;
};

// One record of a stored batch read (TEngineCursor::ReadBatchStored), its
// fields by dictionary number read straight from the store: valid only
// within the call it is handed to.
class TnxStoredRow
{
public:
    int FieldCount() const { return FFields; }
    bool IsNull(int field) const
    {
        if (const TBlobSeen* b = Seen(field))
            return b->Null;
        return FS.ColumnIsNull(field);
    }
    // A NULL field reads as 0 in Int, Ints and Float.
    qint64 Int(int field) const { return FS.ColumnInt(field); }
    // Int of Count fields at once, into Out.
    void Ints(const int* fields, int count, qint64* out) const { FS.ColumnInts(fields, count, out); }
    double Float(int field) const { return FS.ColumnFloat(field); }
    // A blob or text field's bytes without a copy (null, size 0, for NULL);
    // a blob linked to an outside file gives the file's content.
    const char* Bytes(int field, int& size) const;
    // Whether the store holds the field as text; a blob field never reads so.
    bool IsText(int field) const { return !Seen(field) && !IsLinked(field) && FS.ColumnIsText(field); }
    qint64 Rid() const { return FS.ColumnInt(FFields); }

private:
    friend class TEngineCursor;
    TnxStoredRow(IBackendStatement& s, int fields) : FS(s), FFields(fields) {}

    // A blob field of the row that the batch has looked at already (for its
    // size): what the store gave, so that the reader does not ask again.
    struct TBlobSeen
    {
        int Field;
        bool Null;
        const char* Data;
        int Size;
    };
    bool IsLinked(int field) const { return field >= 0 && size_t(field) < FIsLinked.size() && FIsLinked[size_t(field)]; }
    const TBlobSeen* Seen(int field) const
    {
        for (int i = 0; i < FSeenCount; ++i)
            if (FSeen[i].Field == field)
                return &FSeen[i];
        return nullptr;
    }

    IBackendStatement& FS;
    int FFields;
    // The contents of the linked blobs of the row, by field; Linked flags them.
    std::vector<QByteArray> FLinked;
    std::vector<bool> FIsLinked;
    const TBlobSeen* FSeen = nullptr;
    int FSeenCount = 0;
};

class TEngineCursor
{
public:
    ~TEngineCursor();

    const TnxDictionary& Dictionary() const { return FTable.Dict; }
    const QString& TableName() const { return FTable.Name; }
    TEngineDatabase& Database() { return *FDb; }
    int Timeout() const { return FTimeout; }
    void SetTimeout(int ms) { FTimeout = ms; }
    bool IsReadOnly() const { return FMode == omReadOnly; }
    quint64 Id() const { return FId; }

    TnxResult SwitchToIndex(const QString& name);
    TnxResult SwitchToIndex(int number);
    int IndexNumber() const { return FIndex; }

    // Positions: before the first / after the last record.
    void SetToBegin();
    void SetToEnd();
    TnxResult Next() { return Step(true); }
    TnxResult Prior() { return Step(false); }
    TnxResult Step(bool forward);
    // Reads the record the cursor stands on. Blobs not read are given as 1
    // when the field holds one and NULL when not.
    TnxResult RecordGet(TnxValues& rec, bool withBlobs, const QStringList& blobFields = {});
    // Positions on a gap next to a key: the first FieldCount key fields of the
    // active index taken from Key (a whole record); 0 means all key fields.
    TnxResult SetToKey(TnxSearchKeyAction action, const TnxValues& key, int fieldCount);
    // The first record whose key equals Key on FieldCount fields; the cursor stands on it.
    TnxResult FindKey(const TnxValues& key, int fieldCount, TnxValues& rec, bool withBlobs);
    // Stands on the record whose key equals Key on all key fields of the
    // active index, reading its row number alone (from the index, not the
    // row): for a write of a record the caller already holds.
    TnxResult LocateKey(const TnxValues& key);
    // Limits the cursor to the records between the two keys, both included.
    // A null key leaves its end open.
    TnxResult SetRange(const TnxValues* low, int lowCount, const TnxValues* high, int highCount);
    void ResetRange();
    bool HasRange() const { return FRange.Active; }
    // Filters: SQL conditions over the table's fields, all of which must hold.
    TnxResult AddFilter(const QString& condition, quint32& id);
    TnxResult RemoveFilter(quint32 id); // 0 removes all
    int FilterCount() const { return static_cast<int>(FFilters.size()); }
    TnxResult RecordCount(qint64& count);

    // Writing. Insert stands the cursor on the new record and returns an
    // AutoInc number it gave in Rec. Modify writes the fields of Rec whose
    // Write flag is set (all when Write is empty).
    TnxResult Insert(TnxValues& rec);
    TnxResult InsertBatch(std::vector<TnxValues>& recs);
    // Copies up to Max records from the current position on in the given
    // direction into Target (a table of the same store connection without a
    // counter or blobs, not this one), Fields giving each of Target's fields in dictionary
    // order; no record leaves the store. On success the cursor stands where
    // ReadBatch would leave it, Copied tells how many went and AtEnd that no
    // record follows; on a failure neither table nor position changes.
    TnxResult CopyBatch(TEngineCursor& target, int max, bool forward, const std::vector<TnxCopyField>& fields,
                        int& copied, bool& atEnd);
    TnxResult Modify(const TnxValues& rec, const QVector<bool>& write = {});
    // LocateKey(Key) and then Modify(Rec, Write), the row's number taken
    // from the row hints where they know the key.
    TnxResult ModifyByKey(const TnxValues& key, const TnxValues& rec, const QVector<bool>& write = {});
    // A bulk write of the table's rows: DeferIndexes drops the table's
    // indexes that admit duplicates, so that the rows which follow go in
    // without updating each of them row by row, and RebuildIndexes makes
    // them again from the dictionary, each sorted once. The unique indexes
    // stay: each row that would break one is refused as it comes. Only
    // inside a transaction of the store (nxeInvalidParameter outside one),
    // so that a rollback gives the indexes back with the old rows; the
    // caller rebuilds before it commits. Either call changes all or nothing.
    TnxResult DeferIndexes();
    TnxResult RebuildIndexes();
    // Gives field Field of every record of the table (range and filters do
    // not narrow it) whose value is one of the first values of Values the
    // second value of its pair, in one pass of the store: values compare
    // exactly (texts with case), each record is changed once, so a value that
    // is also a new value elsewhere never moves on. Changed tells how many
    // records changed. With Expected (0 or more) any other count undoes the
    // whole call and answers nxeRecordNotFound. Refused, with nothing
    // changed, while another cursor holds a table lock (nxeTableLocked) or
    // any record lock of the table (nxeRecordLocked), so that no locked
    // record is written behind its holder's back; for the counter and blob
    // fields (nxeInvalidParameter).
    TnxResult ReplaceValues(int field, const std::vector<std::pair<TnxValue, TnxValue>>& values, qint64& changed,
                            qint64 expected = -1);
    TnxResult Delete();
    // Deletes the records of the current range (all without one); filters
    // do not narrow it.
    TnxResult DeleteAll();

    // Batches: up to Max records from the current position on in the given
    // direction (the rows of Recs are reused: keep it from batch to batch); AtEnd tells that no record follows the last one read. With
    // MaxBytes above 0 the batch also ends with the record at which it holds
    // MaxBytes or more (counted as the engine's batch reply: each record in
    // its nominal layout with the blobs read), so a batch never grows without
    // bound; it always holds at least one record.
    TnxResult ReadBatch(int max, bool forward, bool withBlobs, std::vector<TnxValues>& recs, bool& atEnd,
                        qint64 maxBytes = 0);
    // The same without blobs, reading only the fields whose flag in Fields
    // (one per dictionary field) is set: the others come back NULL, and the
    // store neither reads nor converts them. The cursor stands where
    // ReadBatch would leave it.
    TnxResult ReadBatchFields(int max, bool forward, const QVector<bool>& fields, std::vector<TnxValues>& recs,
                              bool& atEnd, qint64 maxBytes = 0);
    // The same records as ReadBatch with blobs, each handed to Take as the
    // store holds it while the store's statement stands on it, without
    // values made for its fields: Take copies what it keeps and must not use
    // this cursor. Count tells how many were handed; the cursor stands where
    // ReadBatch would leave it. With fields (one per dictionary field) the
    // store reads only those set and the key's: the others are NULL.
    TnxResult ReadBatchStored(int max, bool forward, const std::function<void(const TnxStoredRow&)>& take, int& count,
                              bool& atEnd, qint64 maxBytes = 0, const QVector<bool>* fields = nullptr);

    TnxResult GetBookmark(QByteArray& bookmark);
    TnxResult SetToBookmark(const QByteArray& bookmark);
    int BookmarkSize() const { return 8; }

    // Named table streams; "DICT" gives the dictionary as text and cannot be written.
    TnxResult StreamList(QStringList& names);
    TnxResult StreamRead(const QString& name, QByteArray& data);
    TnxResult StreamWrite(const QString& name, const QByteArray& data);
    TnxResult StreamDelete(const QString& name);

    TnxResult TableLockAcquire(TnxLockType type);
    TnxResult TableLockReleaseAll();
    TnxLockPresent TableLockPresent(TnxLockType type);
    TnxResult RecordLockAcquire();  // re-reads the current record with a write lock
    TnxResult RecordLockReleaseAll();
    TnxLockPresent RecordLockPresent();

    TnxResult ChangePassword(const QString& newPassword);

private:
    // Nothing lies further in the direction: the cursor goes to that end and
    // the call fails with nxeEOF or nxeBOF.
    [[noreturn]] void RunOff(bool forward);
    friend class TEngineDatabase;
    TEngineCursor() = default;

    struct TKeyCol
    {
        QString Expr;     // quoted column with its collation
        bool Desc = false;
        int Field = -1;   // dictionary field, -1 for the record number
    };
    struct TSegment
    {
        QString Where;
        QVector<int> Binds; // key columns bound in order
        int Pinned = 0;     // leading key columns the segment holds equal
    };
    struct TPlanStep
    {
        IBackendStatement* Stmt;
        QVector<int> KeyIdx;
    };
    enum TPosKind { pkBegin, pkEnd, pkKey };
    struct TPosition
    {
        TPosKind Kind = pkBegin;
        TnxValues Key;      // key column values (the record number last for a whole key)
        bool NextIncl = false;
        bool PriorIncl = false;
        bool OnRecord = false;
        qint64 Rid = 0;
    };
    struct TRange
    {
        bool Active = false;
        QString Where;
        TnxValues Binds;
        // The key column the range seeks by its bounds (-1: none), and the
        // same condition with those bounds as a mere test of each row (the
        // same binds): for a read whose own part holds that column equal,
        // where SQLite would otherwise seek by the range's bounds, visit
        // every row between them and sort them for the read's order.
        int SeekCol = -1;
        QString WherePinned;
    };

    void BuildKeyCols();
    QString SelectList(bool withBlobs, const QStringList& blobFields) const;
    TnxValues KeyOfRow(const TnxValues& row, qint64 rid) const;
    // Stands on the row of a batch read with some fields left out; the key
    // fields left out are read by the row's number.
    void StandOnPartial(const TnxValues& row, qint64 rid);
    TnxValues KeyValues(const TnxValues& rec, int count) const;
    // Segments of the rows after (forward) or before (backward) a key of
    // Key.size() columns, in cursor order.
    std::vector<TSegment> Segments(const TnxValues& key, bool forward, bool inclusive) const;
    // Key columns before From are left to the caller.
    QString CompareExpr(const TnxValues& key, bool greater, TnxValues& binds, int from = 0) const;
    QString OrderBy(bool forward) const;
    // The range and the filters; Pinned: the leading key columns the
    // statement's own part holds equal.
    QString ExtraWhere(TnxValues& binds, int Pinned = 0) const;
    // Fetches up to Max rows in the given direction from the position.
    // With a budget, reading ends one row after the budget is used up.
    void Fetch(const TPosition& from, bool forward, int max, bool withBlobs, const QStringList& blobFields,
               std::vector<TnxValues>& rows, std::vector<qint64>& rids, bool equalOnly = false,
               TBatchBudget* budget = nullptr);
    const std::vector<TPlanStep>& Plan(const TPosition& from, bool forward, bool withBlobs,
                                       const QStringList& blobFields, bool equalOnly);
    // The conditions of the rows after the position, in turn, before the
    // range and filters.
    std::vector<TSegment> PlanSegments(const TPosition& from, bool forward, bool equalOnly) const;
    // A new range: plans without filters stay, those with them (owned by
    // the cursor, made for one range) go.
    void RangeChanged()
    {
        if (!FFilters.empty()) {
            ClearPlans();
            return;
        }
        LetGoStanding();
        FOncePlan.clear();
        FOncePlanStatements.clear();
        FAhead.Stamp = 0;
    }
    QString RangeKey() const
    {
        return QString::number(FIndex) + (FRange.Active ? QStringLiteral(":1") : QStringLiteral(":0")) + FRange.Where;
    }
    void ClearPlans()
    {
        LetGoStanding();
        FLocatePlans.clear();
        FPlans.clear();
        FOncePlan.clear();
        FOncePlanStatements.clear();
        FPlanStatements.clear();
        FAhead.Stamp = 0;
    }
    // The records read ahead: the stamp of the store's state while the cursor
    // may use them (0: it may not), and the one it stands on (-1: none).
    quint64 AheadStamp();
    int AheadIndex(qint64 rid) const;
    void StandOnAhead(int i);
    void StepAhead(bool forward, quint64 stamp);
    // Hands the rows of a batch read from the cursor's position to Take, in
    // the cursor's order, until Take leaves one (answers false) or they run
    // out; true when a row was left. At most Most rows are asked for. While
    // the store holds still, the statement may stay standing on the row left
    // (StandingAt, once the cursor stands after the batch), and the next
    // batch from there goes on with it instead of asking the store again.
    bool BatchRows(bool forward, bool withBlobs, int most, const std::function<bool(IBackendStatement&)>& take);
    // The stamp under which a batch read may stay standing; 0: it may not.
    quint64 StandingStamp();
    // The cursor stands where the batch that left its statement standing
    // left it.
    void StandingAt();
    void LetGoStanding();
    TnxValues RowFrom(IBackendStatement& s, bool withBlobs, const QStringList& blobFields, qint64& rid);
    void RowInto(IBackendStatement& s, bool withBlobs, const QStringList& blobFields, TnxValues& row, qint64& rid);
    void StandOn(const TnxValues& row, qint64 rid);
    void FetchEqual(const TnxValues& key, bool withBlobs, std::vector<TnxValues>& rows, std::vector<qint64>& rids);
    // The checks of a write of Rows rows (0: a write not counted in rows).
    void CheckWrite(int rows = 0);
    // The checks of a write of the record the cursor stands on (CheckWrite,
    // standing on a record, no record lock of another cursor).
    void CheckRecordWrite();
    void InsertOne(TnxValues& rec, bool standOn = true);
    std::shared_ptr<TEngineDatabase> FDb;
    TEngineDatabase::TTableEntry FTable;
    QString FPassword; // the one that opened the table (a server checks it again for a new one)
    TTableLockKey FKey; // registry key of the table
    QString FPhysical; // quoted table name
    quint64 FId = 0;
    TnxOpenMode FMode = omReadWrite;
    int FTimeout = EngineOpenTimeoutMs;
    int FIndex = 0;
    std::vector<TKeyCol> FKeyCols;
    TPosition FPos;
    TRange FRange;
    struct TFilter
    {
        quint32 Id;
        QString Condition;
        bool ReachesOut = false; // it reads a table of another store (one in memory)
    };
    std::vector<TFilter> FFilters;
    quint32 FNextFilter = 1;
    int FAutoIncField = -1;
    // Prepared statements of the moves, by the index and the text of the
    // range and then by the shape of the key; they hold the filters of the
    // moment they were made. A cursor whose range moves between a few shapes
    // (a search that narrows and widens it again), or that looks up by one
    // index and then another, prepares each once.
    std::unordered_map<QString, std::unordered_map<quint64, std::vector<TPlanStep>>> FPlans;
    std::vector<TPlanStep> FOncePlan;
    // LocateKey's statements, by the index and which key values are NULL,
    // made in the connection's generation FLocateGeneration.
    std::unordered_map<quint64, TPlanStep> FLocatePlans;
    quint64 FLocateGeneration = 0;
    // The statements of plans that the connection does not cache.
    std::vector<std::unique_ptr<IBackendStatement>> FPlanStatements, FOncePlanStatements;
    TnxValues FPlanExtraBinds;
    // The fields a batch reads (one flag per dictionary field) while
    // ReadBatchFields runs; null: all. Plans made under it carry their own
    // signature, valid for FPlanFields.
    const QVector<bool>* FReadFields = nullptr;
    QVector<bool> FPlanFields;
    quint64 FPlanGeneration = 0;
    IBackendStatement* FInsertStmt = nullptr;  // the connection's, valid while its generation holds
    quint64 FInsertGeneration = 0;
    // The update statements of the last few sets of fields written (a run
    // that writes one set and another in turn prepares each once), and the
    // read of the row after an update; the connection's, valid while its
    // generation holds.
    struct TModifyStmt
    {
        QVector<bool> Fields;
        // 0, or the index and the NULLs of the key the row must hold
        // (FModifyKeyCheck), with Binds the key columns bound after the row number.
        quint64 Check = 0;
        QVector<int> Binds;
        IBackendStatement* Stmt = nullptr;
    };
    // While set, Modify writes the row only where it holds this key.
    const TnxValues* FModifyKeyCheck = nullptr;
    std::vector<TModifyStmt> FModifyStmts;
    IBackendStatement* FModifyReadStmt = nullptr;
    quint64 FModifyGeneration = 0;
    // Records read ahead in one direction from a position, in the cursor's
    // order, without blob contents; valid while the store's stamp is Stamp.
    struct TAhead
    {
        quint64 Stamp = 0;
        bool Forward = true;
        bool Complete = false;  // nothing follows the last row in that direction
        std::vector<TnxValues> Rows;
        std::vector<qint64> Rids;
        int At = -1;            // the row the cursor stood on when last used
        int Next = 0;           // how many rows the next reading ahead asks for
        // The rows begin with the first record after the gap at GapKey that
        // a look-up of an equal key found, in the direction read.
        bool FromGap = false;
        TnxValues GapKey;
    };
    TAhead FAhead;
    // A batch read whose statement stands on the row after the last one it
    // handed (BatchRows): valid while the store's stamp is Stamp and the
    // cursor stands on the record Rid with the key Key where it left it.
    struct TStanding
    {
        IBackendStatement* Stmt = nullptr;
        const std::vector<TPlanStep>* Plan = nullptr;
        size_t Step = 0;      // the plan's step that Stmt runs
        TnxValues FromKey;    // the key the plan's statements were bound with
        quint64 Stamp = 0;
        bool Forward = true;
        bool WithBlobs = false;
        QVector<bool> Fields; // the fields read (FReadFields); empty: all
        quint64 Generation = 0;
        bool Placed = false;  // Rid and Key are set
        qint64 Rid = 0;
        TnxValues Key;
    };
    TStanding FStanding;
    bool FAheadAllowed = false;   // a table of the store file
    bool FVolatileFilter = false; // a filter whose answer may change by itself (the clock, chance)
    bool FHasBlobFields = false;
};

template <typename F>
void TEngineDatabase::InTransaction(F&& f)
{
    FConn->Begin();
    try {
        f();
        FConn->Commit();
    } catch (...) {
        try {
            if (FConn->TransactionLevel() > 0)
                FConn->Rollback();
        } catch (...) {
        }
        if (FConn->TransactionLevel() == 0)
            FStore->DropWriteGuards();
        throw;
    }
    if (FConn->TransactionLevel() == 0)
        FStore->DropWriteGuards();
}
