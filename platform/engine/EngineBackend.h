#pragma once
// The one seam between the engine layer and its store. Everything above it
// (dictionary, cursors, keysets, restructuring) speaks through these few
// calls and writes SQL in the subset that SQLite and PostgreSQL share; the
// pieces that differ (quoting, column types, collations, ordering of NULLs,
// limits) come from the backend: SQLite here, PostgreSQL in PgBackend.h.
#include "platform/engine/EngineTypes.h"

#include <atomic>
#include <functional>
#include <memory>

// A prepared statement. Statements are handed out by their connection and
// come back to it reset: nothing is left stepping between two calls of the
// layer, so no read transaction stays open.
class IBackendStatement
{
public:
    virtual ~IBackendStatement() = default;
    virtual void Bind(int index, const TnxValue& v) = 0; // 1-based
    virtual bool Step() = 0;                              // true while a row stands
    virtual int ColumnCount() = 0;
    virtual TnxValue Column(int index) = 0;               // 0-based
    virtual qint64 ColumnInt(int index) = 0;
    // ColumnInt of Count columns at once, into Out.
    virtual void ColumnInts(const int* index, int count, qint64* out) = 0;
    virtual double ColumnFloat(int index) = 0;
    virtual bool ColumnIsNull(int index) = 0;
    virtual bool ColumnIsText(int index) = 0;
    // The column's bytes as the store holds them, without a copy: valid
    // until the statement moves on; null with Size 0 for an empty value.
    virtual const char* ColumnBytes(int index, int& size) = 0;
    virtual QString ColumnName(int index) = 0;
    virtual bool IsReadOnly() = 0;
    virtual void Reset() = 0;
};

// Resets its statement when it goes.
class TStatementUse
{
public:
    explicit TStatementUse(IBackendStatement& s) : FS(s) {}
    ~TStatementUse() { FS.Reset(); }
    IBackendStatement* operator->() { return &FS; }
    IBackendStatement& operator*() { return FS; }

private:
    IBackendStatement& FS;
};

// A spatial index of a table: per row an integer group and a rectangle,
// kept by the store itself inside the transaction of every write of the
// table. The index holds 32-bit values: Offset is subtracted from every
// coordinate so that the table's range fits them exactly.
struct TSpatialIndexDesc
{
    QString Key;                 // the table's row key column
    struct TGroupTerm
    {
        QString Column;
        qint64 Factor = 1;
    };
    QVector<TGroupTerm> Group;   // group = sum of Column * Factor
    QString X1, Y1, X2, Y2;      // the rectangle's columns
    qint64 Offset = 0;
};

struct TBackendOptions
{
    int BusyTimeoutMs = EngineOpenTimeoutMs;
    bool ReadOnly = false;
    bool Create = true;    // create the store when missing
};

class IBackendConnection
{
public:
    virtual ~IBackendConnection() = default;

    // SQL pieces that differ between stores.
    virtual QString QuoteIdent(const QString& name) const = 0;
    virtual QString ColumnType(TnxFieldType t) const = 0;
    // The collation clause of a text key or comparison (" COLLATE ...").
    virtual QString Collation(bool ignoreCase) const = 0;
    // One ORDER BY term in which NULL sorts before every value ascending.
    virtual QString OrderTerm(const QString& expr, bool descending) const = 0;
    virtual QString Limit(qint64 count) const = 0;
    // The most parameters one statement may carry: what every SQL backend
    // admits unless the store says it takes more.
    virtual int MaxParameters() const { return 999; }
    // The column type of a table's own record number: an integer key that the
    // store numbers when a row is added without one.
    virtual QString KeyColumnType() const = 0;
    // The collation clause of names kept by the engine (tables, streams):
    // equal when they differ in the case of letters only.
    virtual QString NameCollation() const = 0;
    // A temporary table of the connection by its name, qualified as the store
    // needs it, and the column that numbers its rows in the order they came.
    virtual QString TempTable(const QString& name) const = 0;
    virtual QString RowNumber() const = 0;
    // The statement that makes the temporary table Name (as TempTable
    // qualifies it) of the rows of Query, numbered by RowNumber in the
    // order the query gives them. Where the number is a column of its own
    // it is named by RowNumber and is the table's first.
    virtual QString TempTableFrom(const QString& name, const QString& query) const
    {
        return QStringLiteral("CREATE TEMP TABLE ") + QuoteIdent(name) + QStringLiteral(" AS ") + query;
    }
    // Keeps the rows of Query, user SQL whose job is to read, in the
    // temporary table Name (as TempTable qualifies it), numbered as
    // TempTableFrom numbers them. Prepare prepares each statement of it
    // under the rules of SetUserSql and holds what it reaches to the
    // passwords. Where the store has transactions that may only read, the
    // query runs in one, so that nothing it calls writes the store.
    virtual void ReadIntoTempTable(const QString& name, const QString& query,
                                   const std::function<std::unique_ptr<IBackendStatement>(const QString&)>& prepare)
    {
        auto st = prepare(TempTableFrom(name, query));
        while (st->Step()) {
        }
    }
    // Whether the store is the database server, whose SQL is PostgreSQL's
    // (the dialect translator writes its forms), rather than the embedded one.
    virtual bool SpeaksPostgres() const { return false; }
    // Each table's last change time, kept by the store itself so that a
    // committed write by any connection or process advances it: the table
    // Times (one row per table id, and row 0 with the latest time given and
    // the table it went to) made when missing, and on a data table the
    // stamping that every insert, update and delete runs, its time stamped
    // at once. A time is the clock's milliseconds, at least the latest, and
    // one more when the latest went to another table.
    virtual void EnsureChangeTimes(const QString& times) = 0;
    virtual void TrackChangeTimes(const QString& times, const QString& table, const QString& triggerPrefix,
                                  qint64 id) = 0;
    // Drops the stamping TrackChangeTimes made under TriggerPrefix on a table
    // of the store itself (none of a store attached to it); false where the
    // store keeps none that runs row by row, and nothing is dropped.
    virtual bool DropChangeTimes(const QString& triggerPrefix)
    {
        (void)triggerPrefix;
        return false;
    }
    // Holds the stamping TrackChangeTimes made on Table of the store itself
    // until the running transaction commits: its rows are then written
    // without a stamp each, and the stamping is made again and stamps the
    // table once just before the commit (or at SettleChangeTimes). A level
    // rolled back over the hold gives the stamping back by itself. Other
    // connections see nothing of it: they see no uncommitted state, and a
    // write transaction leaves them no write. False where nothing is held
    // (outside a transaction, or a store that stamps once a statement). The
    // server's store stamps the table at its first write after the hold
    // instead, and no more in that transaction.
    virtual bool HoldChangeTimes(const QString& times, const QString& table, const QString& triggerPrefix, qint64 id)
    {
        Q_UNUSED(times) Q_UNUSED(table) Q_UNUSED(triggerPrefix) Q_UNUSED(id)
        return false;
    }
    // Makes every stamping held by HoldChangeTimes again and stamps its table.
    virtual void SettleChangeTimes() {}
    // The store's writes wait for no disk (TEngineDatabase::SetScratch).
    virtual void SetScratch() {}

    // Whether the store's server keeps the definitions of the tables of
    // Schema itself: its users make, change and drop no table there and
    // write no dictionary (nx$...), so that nothing a user makes runs with
    // another's rights. The engine then hands each definition step whole to
    // Define, and the server checks the caller and the table's password.
    virtual bool ServerDefines(const QString& schema)
    {
        Q_UNUSED(schema)
        return false;
    }
    // One definition step Op of Schema on the server, its arguments as JSON
    // (the dictionary among them); answers the server's number (a new
    // table's id, otherwise 0). Raises EEngineError.
    virtual qint64 Define(const QString& op, const QString& schema, const QByteArray& args)
    {
        Q_UNUSED(op) Q_UNUSED(schema) Q_UNUSED(args)
        RaiseEngine(nxeNotSupported, QStringLiteral("definice tabulek serverem"));
    }

    // Whether the store's server keeps the stored password forms of Schema's
    // tables to itself: the login may not read the dictionary's password
    // column. The engine then reads PasswordTerm in its place (which says
    // only whether a table has a password) and asks the server whether a
    // password opens a table (ServerPasswordOpens).
    virtual bool ServerChecksPasswords(const QString& schema)
    {
        Q_UNUSED(schema)
        return false;
    }
    // The term of a query of Schema's nx$tables that stands for the password
    // column: empty for a table without a password.
    virtual QString PasswordTerm(const QString& schema)
    {
        Q_UNUSED(schema)
        return QStringLiteral("password");
    }
    // Raises EEngineError.
    virtual bool ServerPasswordOpens(const QString& schema, qint64 id, const QString& password)
    {
        Q_UNUSED(schema) Q_UNUSED(id) Q_UNUSED(password)
        RaiseEngine(nxeNotSupported, QStringLiteral("ověření hesla tabulky serverem"));
    }

    // Statements (cached by text; the reference lives as long as the connection).
    virtual IBackendStatement& Prepare(const QString& sql) = 0;
    // A statement not kept in the cache (one-off or user supplied text).
    virtual std::unique_ptr<IBackendStatement> PrepareOnce(const QString& sql) = 0;
    // A statement of the engine's own that carries a condition a user or a
    // stored row wrote (a filter, already checked when it was given): not
    // kept in the cache, and run with no more rights than user SQL has, so
    // that whoever's program runs it, the condition cannot use his.
    virtual std::unique_ptr<IBackendStatement> PrepareData(const QString& sql) { return PrepareOnce(sql); }
    virtual void Exec(const QString& sql) = 0;
    virtual qint64 LastInsertId() = 0;
    virtual qint64 Changes() = 0;
    virtual void DropCachedStatements() = 0;
    // Changes whenever cached statements were dropped.
    virtual quint64 Generation() const = 0;

    // Transactions: level 1 is the transaction, deeper levels are save points.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual int TransactionLevel() const = 0;

    // Read snapshots (they nest). While one lasts, every read of the store
    // file sees the store as it stood when the outermost one began, with the
    // connection's own writes; a write outside a transaction, or the start of
    // one, ends the snapshot early and later reads see the store as usual.
    // A snapshot keeps the store from folding its log back into the file, so
    // it lasts for one piece of work (a screenful), never while a person
    // thinks. Neither call fails: without a snapshot reads are just as right.
    virtual void BeginReadSnapshot() = 0;
    virtual void EndReadSnapshot() = 0;
    // A number that stays the same exactly as long as every read of a table
    // of the store file must give the same answer: it changes with every
    // write and transaction step of the connection and whenever commits of
    // others may have become visible; 0 while no such promise holds (outside
    // a snapshot and a transaction). Lasting: the number may carry over into
    // the next snapshot when the store file did not change in between, which
    // says nothing of attached or memory stores; otherwise it belongs to this
    // snapshot alone, in which every store the connection reads holds still.
    virtual quint64 ReadStamp(bool lasting) = 0;
    // A read statement of the caller left standing on a row between two of
    // its calls (a batch read that goes on from there later). A standing
    // read keeps some writes of the connection from running (dropping a
    // table), so the connection resets it before every write and whenever
    // the read stamp changes; the caller tells by the stamp that it must ask
    // again. LetGoRead before the statement is reset or goes otherwise.
    virtual void HoldRead(IBackendStatement& s) = 0;
    virtual void LetGoRead(IBackendStatement& s) = 0;

    // Schema. An empty schema is the store file itself.
    virtual bool TableExists(const QString& schema, const QString& physicalName) = 0;
    // The schemas of the stores reachable on the connection, the store file
    // itself as an empty name; never the connection's temporary tables.
    virtual QStringList StoreSchemas() = 0;
    // The head of a CREATE INDEX statement for an index of a table of Schema:
    // the index's name and "ON" the table.
    virtual QString IndexOn(const QString& schema, const QString& index, const QString& table) const = 0;
    // Makes the memory store named Key reachable under Schema: a store that
    // lives in the process, shared by every connection that attaches the
    // same key, and that no file ever holds. It lasts until the process ends.
    virtual void AttachMemoryStore(const QString& schema, const QString& key) = 0;
    // Makes the store of tables held in memory that every client of the
    // database shares reachable under Schema (the temporary locks, which
    // protect nothing unless others see them); no file holds it. An embedded
    // store has no other clients: there it is the memory store of Key.
    virtual void AttachSharedMemoryStore(const QString& schema, const QString& key) = 0;
    // Makes the store file at Path reachable under Schema (nothing when it is
    // already): the other databases that a query names.
    virtual void AttachStore(const QString& schema, const QString& path) = 0;
    // Makes the spatial index Index of Table (both of Schema) with what
    // keeps it, and fills it from the rows, unless it is there complete and
    // of the present form (an index of an earlier form is made anew once).
    virtual void EnsureSpatialIndex(const QString& schema, const QString& table, const QString& index,
                                    const TSpatialIndexDesc& desc) = 0;
    // Drops the spatial index Index of Schema and what keeps it (nothing when absent).
    virtual void DropSpatialIndex(const QString& schema, const QString& index) = 0;
    // A condition on the rows of the indexed table: the row's group lies from
    // Group1 to Group2 and its rectangle, taken with its least and greatest
    // values of each axis, meets the rectangle (X1, Y1)-(X2, Y2); edges count.
    // Coordinates are those of the table (Offset is applied here). A row
    // whose rectangle's corners are swapped is taken too: the caller compares
    // the columns themselves where that matters. SpatialIndexConnect must
    // have made the connection ready to use the index.
    virtual QString SpatialCondition(const QString& schema, const QString& index, const QString& key, qint64 group1,
                                     qint64 group2, qint64 x1, qint64 y1, qint64 x2, qint64 y2,
                                     qint64 offset) = 0;
    // Makes the connection ready to use the spatial index, so that conditions
    // on it also work in SQL that runs under the rules of user-written SQL.
    virtual void SpatialIndexConnect(const QString& schema, const QString& index) = 0;
    // The rows of the spatial index as (row key, group, x1, y1, x2, y2), in
    // the table's coordinates: for checking it against its table.
    virtual QString SpatialIndexRows(const QString& schema, const QString& index, qint64 offset) = 0;

    // What values a column of a table holds: which kinds occur, the least and
    // greatest integer, and the longest text.
    struct TColumnKinds
    {
        bool Real = false, Text = false, Blob = false;
        qint64 Min = 0, Max = 0, MaxLength = 0;
    };
    virtual TColumnKinds ColumnKinds(const QString& table, const QString& column) = 0;
    // Gives the free space of the store back to the file system; outside
    // transactions only.
    virtual void Compact() = 0;
    // How much memory the connection may keep as cache, in KiB.
    virtual void SetCacheSize(qint64 kib) = 0;
    virtual QString FilePath() const = 0;
    virtual void SetBusyTimeout(int ms) = 0;
    // Statements that run longer than ms from now stop with nxeTimeout (0: no limit).
    virtual void SetRunLimit(int ms) = 0;
    // While the flag (null: none) is set, running and later statements stop
    // with nxeAborted. Another thread may set the flag at any time; it is the
    // only way into a connection from outside its thread.
    virtual void SetStopFlag(const std::atomic<bool>* flag) = 0;
    // A size limit of the store in bytes (0 = none); used to keep a store
    // from filling the disk and to test what a full disk does.
    virtual void SetMaxSize(qint64 bytes) = 0;
    // While on, statements are prepared and run as SQL that a user wrote: it
    // may read and write the data tables, make temporary tables and views,
    // but it may not make triggers (code that would run later in others'
    // writes, with their rights), touch the engine's own tables (nx$...) nor read
    // table passwords, create, alter or drop tables or indexes of the store
    // (that is the table operations' job, which keep the dictionary in step),
    // attach or write other files, or change the store's settings. A refused
    // statement fails with nxeStatementRefused and says why. The bodies of
    // triggers and views are held to the same rules whoever runs them.
    virtual void SetUserSql(bool on) = 0;
    // Sql prepared (not run) under the rules of SetUserSql, to check it.
    virtual std::unique_ptr<IBackendStatement> PrepareUserSql(const QString& sql) = 0;
    // What the statements prepared under the rules of SetUserSql since the
    // rules were last switched on (or since the last call) reach, as the
    // store resolved them: every table read or written, however its name was
    // quoted and wherever it stands (subqueries, common table expressions,
    // views, the bodies of triggers), and the views created. Temporary tables
    // and the engine's own are left out. The call empties the lists. This is
    // what table passwords are held against: the text of a statement is not.
    struct TUserSqlReach
    {
        struct TName
        {
            QString Schema; // the attached store's name, "main"; empty where the store did not say
            QString Name;   // as the store holds it
        };
        QList<TName> Tables;
        QList<TName> ViewsMade;
    };
    virtual TUserSqlReach TakeUserSqlReach() = 0;
    // While paused, statements prepared are the engine's own again (its
    // checks between the preparation of user SQL and its run), and the
    // connection's trust stays as the user SQL set it, so that no statement
    // is prepared again outside the rules.
    virtual void PauseUserSql(bool paused) = 0;
};

// Prepares the engine's own statements for its lifetime inside user SQL.
class TUserSqlPause
{
public:
    explicit TUserSqlPause(IBackendConnection& c) : FC(c) { FC.PauseUserSql(true); }
    ~TUserSqlPause() { FC.PauseUserSql(false); }
    TUserSqlPause(const TUserSqlPause&) = delete;
    TUserSqlPause& operator=(const TUserSqlPause&) = delete;

private:
    IBackendConnection& FC;
};

// Runs the statements of its lifetime as user-written SQL.
class TUserSqlScope
{
public:
    explicit TUserSqlScope(IBackendConnection& c) : FC(c) { FC.SetUserSql(true); }
    ~TUserSqlScope() { FC.SetUserSql(false); }
    TUserSqlScope(const TUserSqlScope&) = delete;
    TUserSqlScope& operator=(const TUserSqlScope&) = delete;

private:
    IBackendConnection& FC;
};

// Names that the store keeps for itself: no table may have one.
bool IsStoreReservedName(const QString& name);

// Opens the SQLite store at Path (a file). Raises EEngineError.
std::unique_ptr<IBackendConnection> OpenSqliteBackend(const QString& path, const TBackendOptions& options);
// Returns once the write-ahead logs that commits of this process left large
// have been copied back into their stores (a thread of its own does that
// after such a commit, see SqliteBackend.cpp); a log copied whole is cut to
// nothing where no reader or writer still uses it.
void WaitForStoreCheckpoints();
// The size a store's write-ahead log is cut back to when it starts again
// from its beginning, where it could not be cut to nothing at once.
constexpr qint64 StoreWalSizeLimit = 16 * 1024 * 1024;
