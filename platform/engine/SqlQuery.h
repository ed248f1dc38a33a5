#pragma once
// One SQL statement of the system's dialect run on an engine database, and
// its result set as a read-only cursor.
//
// The statement is translated (SqlDialect.h), the tables it names are checked
// against the passwords of the engine session, and the rows it yields are kept
// in a temporary table of the connection, numbered in the order of the result:
// the cursor can go first, last, forth, back and to a bookmark, count exactly,
// and filter, without holding a statement open between two calls.
#include "platform/engine/Engine.h"
#include "platform/engine/SqlDialect.h"

#include <memory>
#include <vector>

class TEngineSqlResult;

// The INSERT Sql (translated, with its column list) written so that its rows
// number Column from Base + 1 on in the order they come, when every row
// leaves Column out or gives it 0 or NULL; empty for any other statement.
QString NumberedInsertSql(const QString& sql, const QString& column, qint64 base);

// A filter condition of the dialect as the store's SQL; raises EEngineError
// (nxeInvalidParameter) for text that is no single condition.
// Postgres: for the database server's SQL.
QString EngineFilterSql(const QString& condition, bool postgres);

class TEngineSqlQuery
{
public:
    ~TEngineSqlQuery();

    // Translates and compiles Sql on Db (one statement only). Answers
    // nxeInvalidParameter for text that is no statement of the dialect.
    static TnxResult Prepare(const std::shared_ptr<TEngineDatabase>& db, const QString& sql, int timeoutMs,
                             std::unique_ptr<TEngineSqlQuery>& out);
    // Runs the prepared statement: the passwords of the engine session must
    // admit every table it names (nxeInvalidPassword); a run longer than the
    // time-out stops with nxeTimeout.
    TnxResult Execute();
    // Execute with Passwords (comma text) added to the engine session's list
    // for the time of the run; the list is put back as it was, also when the
    // run fails.
    TnxResult Execute(const QString& passwords);

    // Whether the prepared statement only reads (the store's own verdict,
    // not a guess from its first word; a view made is a write of the
    // schema): what a caller that must never change data asks first.
    bool IsReadOnly() const { return FReadOnly; }
    // The protected tables the statement reaches that neither Passwords
    // (comma text) nor the engine session's passwords open.
    TnxResult LockedTables(const QString& passwords, QStringList& tables);

    const QString& SqliteText() const { return FSql; }
    const TSqlTranslation& Translation() const { return FInfo; }
    // True when the statement yielded a result set (even an empty one).
    bool HasResult() const { return FResult != nullptr; }
    // Rows changed by a statement without result columns.
    qint64 RowsAffected() const { return FRowsAffected; }
    // The fields of the result set.
    const TnxDictionary& Dictionary() const;

    int Timeout() const { return FTimeout; }
    void SetTimeout(int ms) { FTimeout = ms; }

    // Positions: before the first / after the last row.
    void SetToBegin();
    void SetToEnd();
    TnxResult Next();   // nxeEOF past the last row
    TnxResult Prior();  // nxeBOF before the first row
    // The row the cursor stands on (nxeRecordNotFound when none).
    TnxResult RecordGet(TnxValues& rec);
    // Up to Max rows from the current position on; the cursor stands on the
    // last one read. With MaxBytes above 0 the batch also ends with the row at
    // which it holds MaxBytes or more, counted as for a table cursor's batch.
    TnxResult ReadBatch(int max, bool forward, std::vector<TnxValues>& recs, bool& atEnd, qint64 maxBytes = 0);
    // The exact number of rows under the filters.
    TnxResult RecordCount(qint64& count);
    TnxResult GetBookmark(QByteArray& bookmark);
    TnxResult SetToBookmark(const QByteArray& bookmark);
    int BookmarkSize() const { return 8; }
    // Filters in the dialect over the result's columns, all of which must hold.
    TnxResult AddFilter(const QString& condition, quint32& id);
    TnxResult RemoveFilter(quint32 id);  // 0 removes all
    // A second cursor on the same result set, before its first row, no filters.
    std::unique_ptr<TEngineSqlQuery> Duplicate() const;

private:
    TEngineSqlQuery() = default;
    TnxResult Step(bool forward);
    // ReadLinks gives linked blobs their files' content; with a budget,
    // reading ends one row after the budget is used up.
    void Fetch(bool forward, int max, std::vector<TnxValues>& rows, std::vector<qint64>& rids, bool readLinks,
               TBatchBudget* budget = nullptr);
    QString Where() const;
    std::vector<TEngineDatabase::TTableEntry> NamedTables() const;
    // Sql prepared as user-written SQL (under TUserSqlScope), held to the
    // table passwords by what it reaches (TEngineDatabase::CheckUserSqlReach).
    std::unique_ptr<IBackendStatement> PrepareChecked(const QString& sql, IBackendConnection::TUserSqlReach& reach);
    // A view the statement made must read only tables the passwords open.
    void CheckView(const IBackendConnection::TUserSqlReach::TName& view);
    // The table an INSERT writes and its AutoInc field (-1 when none).
    struct TAutoIncTarget
    {
        TEngineDatabase::TTableEntry Table;
        int Field = -1;
    };
    TAutoIncTarget AutoIncTarget() const;
    // The number the rows of an INSERT count on from: the counter, or a
    // higher number already in the table.
    qint64 AutoIncBase(const TAutoIncTarget& target);
    // Raises the counter to Value (never lowers it).
    void SetAutoIncCounter(const TAutoIncTarget& target, qint64 value);
    // Gives the rows an INSERT left without number their numbers afterwards.
    void NumberAutoInc(const TAutoIncTarget& target);

    std::shared_ptr<TEngineDatabase> FDb;
    QString FSql;
    TSqlTranslation FInfo;
    int FTimeout = 0;
    bool FYieldsRows = false;
    bool FMakesView = false;
    bool FReadOnly = false;
    IBackendConnection::TUserSqlReach FReach;
    qint64 FRowsAffected = 0;
    std::shared_ptr<TEngineSqlResult> FResult;
    qint64 FPos = 0;  // the row number stood on; 0 before the first, max after the last
    bool FOnRow = false;
    struct TFilter
    {
        quint32 Id;
        QString Condition;
    };
    std::vector<TFilter> FFilters;
    quint32 FNextFilter = 1;
};
