#include "platform/engine/SqlQuery.h"

#include "platform/engine/EngineGuard.h"
#include "platform/engine/SqlFunctions.h"
#include "platform/engine/SqlLiterals.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <limits>

// The rows of one result set: a temporary table of the connection, dropped
// with the last cursor on it.
class TEngineSqlResult
{
public:
    TEngineSqlResult(std::shared_ptr<TEngineDatabase> db, QString table) : Db(std::move(db)), Table(std::move(table)) {}
    ~TEngineSqlResult()
    {
        try {
            Db->Backend().Exec(QStringLiteral("DROP TABLE IF EXISTS ") + Table);
        } catch (...) {
            // The connection goes away with its temporary tables anyway.
        }
    }
    std::shared_ptr<TEngineDatabase> Db;
    QString Table;        // the temporary table, qualified
    QString ColumnList;   // the quoted columns in order
    TnxDictionary Dict;
};

namespace {

constexpr qint64 AfterLast = std::numeric_limits<qint64>::max();

std::atomic<quint64> NextResultNumber{1};

template <typename F>
TnxResult Guarded(F&& f)
{
    return EngineGuarded(std::forward<F>(f));
}

TnxFieldType FieldTypeOf(TSqlResultType t)
{
    switch (t) {
    case TSqlResultType::Boolean: return nxtBoolean;
    case TSqlResultType::Word: return nxtWord16;
    case TSqlResultType::DWord: return nxtWord32;
    case TSqlResultType::Int32: return nxtInt32;
    case TSqlResultType::Int64: return nxtInt64;
    case TSqlResultType::Float: return nxtDouble;
    case TSqlResultType::Text: return nxtWideString;
    case TSqlResultType::Date: return nxtDate;
    case TSqlResultType::Time: return nxtTime;
    case TSqlResultType::DateTime: return nxtDateTime;
    case TSqlResultType::Unknown: break;
    }
    return nxtNone;
}

// Runs a statement with the connection's run limit set, and clears the limit after.
class TRunLimit
{
public:
    TRunLimit(IBackendConnection& b, int ms) : FB(b) { FB.SetRunLimit(ms); }
    ~TRunLimit() { FB.SetRunLimit(0); }

private:
    IBackendConnection& FB;
};

// The words that end a select list.
bool EndsSelectList(const TSqlToken& t)
{
    for (const char* w : {"FROM", "WHERE", "GROUP", "HAVING", "WINDOW", "ORDER", "LIMIT", "UNION", "INTERSECT",
                          "EXCEPT"})
        if (t.IsWord(QLatin1StringView(w)))
            return true;
    return false;
}

// Tokens From..To (exclusive) are one 0 or NULL, perhaps named by AS.
bool IsNoNumber(const QList<TSqlToken>& t, qsizetype from, qsizetype to)
{
    if (to - from == 3 && t[from + 1].IsWord(QLatin1StringView("AS")))
        to = from + 1;
    if (to - from != 1)
        return false;
    if (t[from].IsWord(QLatin1StringView("NULL")))
        return true;
    bool ok = false;
    return t[from].Kind == TSqlTokenKind::Number && t[from].Text.toDouble(&ok) == 0 && ok;
}

// Splits the comma list of tokens From..To at depth 0 into [begin, end) pairs.
QList<std::pair<qsizetype, qsizetype>> SplitList(const QList<TSqlToken>& t, qsizetype from, qsizetype to)
{
    QList<std::pair<qsizetype, qsizetype>> items;
    int depth = 0;
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (t[i].IsSymbol(QLatin1StringView("(")))
            ++depth;
        else if (t[i].IsSymbol(QLatin1StringView(")")))
            --depth;
        else if (depth == 0 && t[i].IsSymbol(QLatin1StringView(","))) {
            items.append({start, i});
            start = i + 1;
        }
    }
    items.append({start, to});
    return items;
}

// The index of the ")" closing the "(" at Open, or -1.
qsizetype Closing(const QList<TSqlToken>& t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (t[i].IsSymbol(QLatin1StringView("(")))
            ++depth;
        else if (t[i].IsSymbol(QLatin1StringView(")")) && --depth == 0)
            return i;
    }
    return -1;
}

// The first token from From on at depth 0 that Stop accepts, or the end.
template <typename F>
qsizetype FindAtDepth0(const QList<TSqlToken>& t, qsizetype from, F&& stop)
{
    int depth = 0;
    for (qsizetype i = from; i < t.size(); ++i) {
        if (t[i].IsSymbol(QLatin1StringView("(")))
            ++depth;
        else if (t[i].IsSymbol(QLatin1StringView(")")))
            --depth;
        else if (depth == 0 && stop(i))
            return i;
    }
    return t.size();
}

// Every row of the VALUES list from Body on leaves field Position to the table.
bool ValuesLeaveNumber(const QList<TSqlToken>& t, qsizetype body, qsizetype columns, qsizetype position)
{
    for (qsizetype i = body + 1;; ++i) {
        if (i >= t.size() || !t[i].IsSymbol(QLatin1StringView("(")))
            return false;
        const qsizetype close = Closing(t, i);
        if (close < 0)
            return false;
        const auto row = SplitList(t, i + 1, close);
        if (row.size() != columns || !IsNoNumber(t, row[position].first, row[position].second))
            return false;
        i = close + 1;
        if (i == t.size())
            return true;
        if (!t[i].IsSymbol(QLatin1StringView(",")))
            return false;
    }
}

// The single SELECT from Body on gives field Position as 0 or NULL.
bool SelectLeavesNumber(const QList<TSqlToken>& t, qsizetype body, qsizetype columns, qsizetype position)
{
    qsizetype from = body + 1;
    if (from < t.size() && (t[from].IsWord(QLatin1StringView("DISTINCT")) || t[from].IsWord(QLatin1StringView("ALL"))))
        ++from;
    const qsizetype to = FindAtDepth0(t, from, [&](qsizetype i) { return EndsSelectList(t[i]); });
    // Another select of a compound may bring numbers of its own.
    const qsizetype compound = FindAtDepth0(t, to, [&](qsizetype i) {
        return t[i].IsWord(QLatin1StringView("UNION")) || t[i].IsWord(QLatin1StringView("INTERSECT"))
               || t[i].IsWord(QLatin1StringView("EXCEPT"));
    });
    if (compound < t.size())
        return false;
    const auto items = SplitList(t, from, to);
    return items.size() == columns && IsNoNumber(t, items[position].first, items[position].second);
}

// The SELECT from Body on hands its rows on one by one as the store finds
// them: nothing at its top level orders, groups, merges, limits or numbers
// them, so a value computed beside each row follows the rows' order.
bool RowsComeAsFound(const QList<TSqlToken>& t, qsizetype body)
{
    static const QLatin1StringView gathering[] = {
        QLatin1StringView("ORDER"), QLatin1StringView("GROUP"),  QLatin1StringView("DISTINCT"),
        QLatin1StringView("UNION"), QLatin1StringView("INTERSECT"), QLatin1StringView("EXCEPT"),
        QLatin1StringView("LIMIT"), QLatin1StringView("WINDOW"), QLatin1StringView("OVER")};
    return t[body].IsWord(QLatin1StringView("SELECT")) &&
           FindAtDepth0(t, body + 1, [&](qsizetype i) {
               return std::any_of(std::begin(gathering), std::end(gathering),
                                  [&](QLatin1StringView w) { return t[i].IsWord(w); });
           }) == t.size();
}

} // namespace

QString NumberedInsertSql(const QString& sql, const QString& column, qint64 base)
{
    QList<TSqlToken> t;
    try {
        t = SqlTokenize(sql);
    } catch (const ESqlDialect&) {
        return QString();
    }
    t.removeIf([](const TSqlToken& x) { return x.Kind == TSqlTokenKind::Space || x.Kind == TSqlTokenKind::Comment; });
    // INSERT INTO name (columns) SELECT … | VALUES …
    if (t.size() < 4 || !t[0].IsWord(QLatin1StringView("INSERT")) || !t[1].IsWord(QLatin1StringView("INTO")))
        return QString();
    qsizetype k = 2;
    while (k + 2 < t.size() && t[k + 1].IsSymbol(QLatin1StringView(".")))
        k += 2;
    ++k;
    if (k >= t.size() || !t[k].IsSymbol(QLatin1StringView("(")))
        return QString();
    const qsizetype listEnd = Closing(t, k);
    if (listEnd < 0 || listEnd + 1 >= t.size())
        return QString();
    const auto columns = SplitList(t, k + 1, listEnd);
    qsizetype position = -1;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].second - columns[i].first != 1)
            return QString();
        const TSqlToken& c = t[columns[i].first];
        const QString name = c.Kind == TSqlTokenKind::QuotedIdent ? c.Unquoted() : c.Text;
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            position = i;
    }
    const qsizetype body = listEnd + 1;
    const bool values = t[body].IsWord(QLatin1StringView("VALUES"));
    if (!values && !t[body].IsWord(QLatin1StringView("SELECT")))
        return QString();
    // Clauses that would not survive inside the rows' source.
    const qsizetype tail = FindAtDepth0(t, body, [&](qsizetype i) {
        return t[i].IsSymbol(QLatin1StringView(";")) || t[i].IsWord(QLatin1StringView("RETURNING"))
               || (t[i].IsWord(QLatin1StringView("ON")) && i + 1 < t.size()
                   && t[i + 1].IsWord(QLatin1StringView("CONFLICT")));
    });
    if (tail < t.size())
        return QString();
    if (position >= 0 && !(values ? ValuesLeaveNumber(t, body, columns.size(), position)
                                  : SelectLeavesNumber(t, body, columns.size(), position)))
        return QString();
    // The rows come from the statement's own SELECT or VALUES, in its order,
    // and are numbered as they pass (under a TSqlNumbering), none gathered
    // first as row_number() would. Rows that the store may hand on in
    // another order than it finds them are read through a subquery that it
    // runs beside the insert, row by row, so each takes its number in the
    // order the statement gives it; the others are numbered as found.
    const QString number = QString::number(base) + QStringLiteral(" + karbo_next_number()");
    QStringList names, outer;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString name = QStringLiteral("\"nx$c%1\"").arg(i + 1);
        names << name;
        outer << (i == position ? number : name);
    }
    QString head = sql.left(t[listEnd].Pos);
    if (position < 0) {
        head += QStringLiteral(", ") + SqlQuotedIdent(column);
        outer << number;
    }
    return head + QStringLiteral(") WITH \"nx$rows\"(") + names.join(QStringLiteral(", ")) + QStringLiteral(") AS (") +
           sql.mid(t[body].Pos) + QStringLiteral(") SELECT ") + outer.join(QStringLiteral(", ")) +
           (RowsComeAsFound(t, body) ? QStringLiteral(" FROM \"nx$rows\"")
                                     : QStringLiteral(" FROM (SELECT * FROM \"nx$rows\" LIMIT -1 OFFSET 0)"));
}

QString EngineFilterSql(const QString& condition, bool postgres)
{
    try {
        TSqlTranslation info;
        info.Postgres = postgres;
        return TranslateSqlCondition(condition, info);
    } catch (const ESqlDialect& e) {
        RaiseEngine(nxeInvalidParameter, e.Message());
    }
}

TEngineSqlQuery::~TEngineSqlQuery() = default;

const TnxDictionary& TEngineSqlQuery::Dictionary() const
{
    static const TnxDictionary none;
    return FResult ? FResult->Dict : none;
}

TnxResult TEngineSqlQuery::Prepare(const std::shared_ptr<TEngineDatabase>& db, const QString& sql, int timeoutMs,
                                   std::unique_ptr<TEngineSqlQuery>& out)
{
    out.reset();
    return Guarded([&] {
        std::unique_ptr<TEngineSqlQuery> q(new TEngineSqlQuery);
        q->FDb = db;
        q->FTimeout = timeoutMs;
        TEngineDatabase* raw = db.get();
        q->FInfo.TableColumns = [raw](const QString& database, const QString& table) {
            QStringList columns;
            if (!database.isEmpty())
                return columns;
            try {
                for (const TnxFieldDesc& f : raw->LoadTable(table).Dict.Fields)
                    columns << f.Name;
            } catch (const EEngineError&) {
                // Not a table of the dictionary: its columns stay unknown.
            }
            return columns;
        };
        q->FInfo.InMemory = [](const QString& table) { return TEngine::IsMemoryTableName(table); };
        q->FInfo.MemorySchema = EngineMemorySchema;
        IBackendConnection& b = db->Backend();
        q->FInfo.Postgres = b.SpeaksPostgres();
        const bool onServer = db->Session() && db->Session()->Server();
        // A prefix naming this database's own alias needs no attaching.
        QStringList aliases;
        TEngine::Instance().AliasGetList(aliases);
        if (onServer)
            q->FInfo.OwnDatabase = db->Folder();
        for (const QString& alias : onServer ? QStringList() : aliases) {
            QString path;
            if (TEngine::Instance().AliasGetPath(alias, path) == nxOK && QDir(path) == QDir(db->Folder())) {
                q->FInfo.OwnDatabase = alias;
                break;
            }
        }
        try {
            q->FSql = TranslateSql(sql, q->FInfo);
        } catch (const ESqlDialect& e) {
            RaiseEngine(nxeInvalidParameter, e.Message());
        }
        for (const QString& alias : q->FInfo.Databases) {
            // On a server another database is another schema of its own.
            if (onServer) {
                b.AttachStore(alias, alias.trimmed().toLower());
                continue;
            }
            QString path;
            if (TEngine::Instance().AliasGetPath(alias, path) != nxOK)
                RaiseEngine(nxeUnknownAlias, alias);
            b.AttachStore(alias, QDir(path).filePath(EngineStoreFileName));
        }
        for (const QString& alias : q->FInfo.MemoryDatabases) {
            if (onServer) {
                // A client's tables in memory are one store on a server.
                const QString schema = q->FInfo.MemorySchemaOf(alias);
                if (!b.StoreSchemas().contains(schema, Qt::CaseInsensitive))
                    b.AttachMemoryStore(schema, alias);
                continue;
            }
            QString path;
            if (TEngine::Instance().AliasGetPath(alias, path) != nxOK)
                RaiseEngine(nxeUnknownAlias, alias);
            // The memory store of another database is known by its store
            // file, as its own connections attach it.
            const QString file = QDir(path).filePath(EngineStoreFileName);
            const QString canonical = QFileInfo(file).canonicalFilePath();
            const QString schema = q->FInfo.MemorySchemaOf(alias);
            if (!b.StoreSchemas().contains(schema, Qt::CaseInsensitive))
                b.AttachMemoryStore(schema, canonical.isEmpty() ? file : canonical);
        }
        // Prepared here to learn its form; what it reaches is held to the
        // passwords when it runs, which may bring passwords of their own.
        TUserSqlScope user(b);
        IBackendConnection::TUserSqlReach reach;
        std::unique_ptr<IBackendStatement> st;
        {
            const auto take = qScopeGuard([&] { reach = b.TakeUserSqlReach(); });
            st = b.PrepareOnce(q->FSql);
        }
        q->FYieldsRows = st->ColumnCount() > 0;
        q->FReach = reach;
        q->FMakesView = !reach.ViewsMade.isEmpty();
        // A view made is a write of the store's schema, whatever SQLite says.
        q->FReadOnly = st->IsReadOnly() && !q->FMakesView;
        out = std::move(q);
    });
}

TnxResult TEngineSqlQuery::Execute()
{
    return Guarded([&] {
        IBackendConnection& b = FDb->Backend();
        TRunLimit limit(b, FTimeout);
        if (!FYieldsRows) {
            const bool insert = FSql.trimmed().startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive);
            auto run = [&] {
                // Rows that come without numbers get them as they are
                // written where the statement's form allows; otherwise a
                // numbering pass follows.
                const TAutoIncTarget target = insert ? AutoIncTarget() : TAutoIncTarget();
                QString sql;
                qint64 base = 0;
                // The server has no numbering function of the program's
                // own: its rows are numbered by the pass that follows.
                if (target.Field >= 0 && !b.SpeaksPostgres()) {
                    base = AutoIncBase(target);
                    sql = NumberedInsertSql(FSql, target.Table.Dict.Fields[target.Field].Name, base);
                }
                {
                    TUserSqlScope user(b);
                    IBackendConnection::TUserSqlReach reach;
                    auto st = PrepareChecked(sql.isEmpty() ? FSql : sql, reach);
                    const TSqlNumbering numbering;
                    while (st->Step()) {
                    }
                    FRowsAffected = b.Changes();
                    for (const IBackendConnection::TUserSqlReach::TName& view : reach.ViewsMade)
                        CheckView(view);
                }
                if (target.Field < 0 || FRowsAffected <= 0)
                    return;
                if (sql.isEmpty())
                    NumberAutoInc(target);
                else
                    SetAutoIncCounter(target, base + FRowsAffected);
            };
            // The rows and their numbers come together; a view that reads
            // more than the passwords open is undone.
            if (insert || FMakesView)
                FDb->InTransaction(run);
            else
                run();
            return;
        }
        const QString name = QStringLiteral("nx$q%1").arg(NextResultNumber.fetch_add(1));
        const QString table = b.TempTable(name);
        {
            TUserSqlScope user(b);
            b.ReadIntoTempTable(name, FSql, [&](const QString& sql) {
                IBackendConnection::TUserSqlReach reach;
                return PrepareChecked(sql, reach);
            });
        }
        auto result = std::make_shared<TEngineSqlResult>(FDb, table);
        QStringList names;
        {
            auto cols = b.PrepareOnce(QStringLiteral("SELECT * FROM ") + table + b.Limit(0));
            for (int i = 0; i < cols->ColumnCount(); ++i)
                // The rows' numbers, where the store keeps them as a column.
                if (!(i == 0 && SqlQuotedIdent(cols->ColumnName(i)) == b.RowNumber()))
                    names << cols->ColumnName(i);
        }
        std::vector<TnxDictionary> sources;
        for (const TEngineDatabase::TTableEntry& t : NamedTables())
            sources.push_back(t.Dict);
        QStringList quoted;
        for (int i = 0; i < names.size(); ++i) {
            const QString col = b.QuoteIdent(names[i]);
            quoted << col;
            TnxFieldDesc f;
            // A store that folds the case of names gives them folded: the
            // name is then the one written, or the table's own.
            QString shown = names[i];
            if (b.SpeaksPostgres() && FInfo.ResultNames.size() == names.size() &&
                names[i].compare(FInfo.ResultNames[i], Qt::CaseInsensitive) == 0)
                shown = FInfo.ResultNames[i];
            else if (b.SpeaksPostgres())
                for (const TnxDictionary& d : sources)
                    if (const int k = d.FieldIndex(names[i]); k >= 0) {
                        shown = d.Fields[k].Name;
                        break;
                    }
            f.Name = shown;
            f.Type = FieldTypeOf(FInfo.ColumnType(names[i], i));
            bool fromTable = false;
            if (f.Type == nxtNone) {
                // A column of a table keeps the table's description.
                for (const TnxDictionary& d : sources) {
                    const int k = d.FieldIndex(names[i]);
                    if (k >= 0) {
                        f = d.Fields[k];
                        f.Name = shown;
                        fromTable = true;
                        break;
                    }
                }
            }
            if (!fromTable && (f.Type == nxtNone || f.Type == nxtWideString)) {
                // An expression: the values decide.
                const IBackendConnection::TColumnKinds k = b.ColumnKinds(table, names[i]);
                const bool real = k.Real, text = k.Text, blob = k.Blob;
                const qint64 lo = k.Min, hi = k.Max;
                if (f.Type == nxtWideString || text) {
                    f.Type = nxtWideString;
                    f.Units = int(std::max<qint64>(1, k.MaxLength));
                } else if (blob)
                    f.Type = nxtBlob;
                else if (real)
                    f.Type = nxtDouble;
                else
                    f.Type = lo >= std::numeric_limits<qint32>::min() && hi <= std::numeric_limits<qint32>::max() ? nxtInt32 : nxtInt64;
            }
            result->Dict.Fields.append(f);
        }
        result->ColumnList = quoted.join(QStringLiteral(", "));
        FResult = std::move(result);
        SetToBegin();
    });
}

TnxResult TEngineSqlQuery::LockedTables(const QString& passwords, QStringList& tables)
{
    tables.clear();
    return Guarded([&] { tables = FDb->LockedTablesOf(FReach, passwords); });
}

TnxResult TEngineSqlQuery::Execute(const QString& passwords)
{
    TEngineSession& session = *FDb->Session();
    const QStringList before = session.Passwords();
    for (const QString& p : passwords.split(u',', Qt::SkipEmptyParts))
        session.PasswordAdd(p);
    const TnxResult r = Execute();
    session.PasswordRemoveAll();
    for (const QString& p : before)
        session.PasswordAdd(p);
    return r;
}

TEngineSqlQuery::TAutoIncTarget TEngineSqlQuery::AutoIncTarget() const
{
    // The table after INTO, the last part of a qualified name.
    TAutoIncTarget target;
    QString name;
    QList<TSqlToken> tokens = SqlTokenize(FSql);
    tokens.removeIf([](const TSqlToken& t) {
        return t.Kind == TSqlTokenKind::Space || t.Kind == TSqlTokenKind::Comment;
    });
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].IsWord(QLatin1StringView("INTO"))) {
            qsizetype k = i + 1;
            while (k + 2 < tokens.size() && tokens[k + 1].IsSymbol(QLatin1StringView(".")))
                k += 2;
            name = tokens[k].Unquoted();
            break;
        }
    if (name.isEmpty())
        return target;
    try {
        target.Table = FDb->LoadTable(name);
    } catch (const EEngineError& e) {
        if (e.Code() != nxeNoSuchTable)
            throw;
        return target;
    }
    for (int i = 0; i < target.Table.Dict.Fields.size(); ++i)
        if (target.Table.Dict.Fields[i].Type == nxtAutoInc)
            target.Field = i;
    return target;
}

qint64 TEngineSqlQuery::AutoIncBase(const TAutoIncTarget& target)
{
    // The counter, or a higher number already in the table.
    IBackendConnection& b = FDb->Backend();
    auto s = b.PrepareOnce(QStringLiteral("SELECT autoinc, (SELECT max(%1) FROM %2) FROM %3 WHERE id = %4")
                               .arg(b.QuoteIdent(target.Table.Dict.Fields[target.Field].Name), FDb->Physical(target.Table),
                                    FDb->DictTable(target.Table.Schema, "nx$tables"), QString::number(target.Table.Id)));
    if (!s->Step())
        return 0;
    return std::max(s->ColumnInt(0), s->ColumnIsNull(1) ? 0 : s->ColumnInt(1));
}

void TEngineSqlQuery::SetAutoIncCounter(const TAutoIncTarget& target, qint64 value)
{
    FDb->Backend().Exec(QStringLiteral("UPDATE %1 SET autoinc = %2 WHERE id = %3 AND autoinc < %2")
                            .arg(FDb->DictTable(target.Table.Schema, "nx$tables"), QString::number(value),
                                 QString::number(target.Table.Id)));
}

void TEngineSqlQuery::NumberAutoInc(const TAutoIncTarget& target)
{
    // As a cursor's insert does: an explicit number raises the table's
    // counter, 0 or NULL takes the next one, in the order the rows came.
    IBackendConnection& b = FDb->Backend();
    const TEngineDatabase::TTableEntry& t = target.Table;
    const QString table = FDb->Physical(t);
    const QString id = b.QuoteIdent(t.Dict.Fields[target.Field].Name);
    const QString dict = FDb->DictTable(t.Schema, "nx$tables");
    const QString tableId = QString::number(t.Id);
    const QString top = QStringLiteral("(SELECT max(%1) FROM %2)").arg(id, table);
    b.Exec(QStringLiteral("UPDATE %1 SET autoinc = %2 WHERE id = %3 AND autoinc < %2").arg(dict, top, tableId));
    b.Exec(QStringLiteral("UPDATE %1 SET %2 = (SELECT autoinc FROM %3 WHERE id = %4) + c.rn FROM (SELECT %5 AS r, "
                          "row_number() OVER (ORDER BY %5) AS rn FROM %1 WHERE %2 IS NULL OR %2 = 0) AS c "
                          "WHERE %5 = c.r")
               .arg(table, id, dict, tableId, b.QuoteIdent(EngineRidColumn)));
    const qint64 numbered = b.Changes();
    if (numbered > 0)
        b.Exec(QStringLiteral("UPDATE %1 SET autoinc = autoinc + %2 WHERE id = %3")
                   .arg(dict, QString::number(numbered), tableId));
}

std::unique_ptr<IBackendStatement> TEngineSqlQuery::PrepareChecked(const QString& sql,
                                                                  IBackendConnection::TUserSqlReach& reach)
{
    return FDb->PrepareUserSqlChecked(sql, reach);
}

void TEngineSqlQuery::CheckView(const IBackendConnection::TUserSqlReach::TName& view)
{
    IBackendConnection& b = FDb->Backend();
    const QString name = (view.Schema.isEmpty() ? QString() : b.QuoteIdent(view.Schema) + QLatin1Char('.')) +
                         b.QuoteIdent(view.Name);
    try {
        IBackendConnection::TUserSqlReach reach;
        PrepareChecked(QStringLiteral("SELECT * FROM ") + name, reach);
    } catch (const EEngineError& e) {
        // Other refusals of the view's reading stay with its use.
        if (e.Code() == nxeInvalidPassword)
            throw;
    }
}

std::vector<TEngineDatabase::TTableEntry> TEngineSqlQuery::NamedTables() const
{
    // Names that are no tables of the dictionary (common table expressions,
    // temporary results) are left to the store to resolve.
    std::vector<TEngineDatabase::TTableEntry> tables;
    for (const QString& name : FInfo.Tables) {
        try {
            tables.push_back(FDb->LoadTable(name));
        } catch (const EEngineError& e) {
            if (e.Code() != nxeNoSuchTable)
                throw;
        }
    }
    return tables;
}

QString TEngineSqlQuery::Where() const
{
    QString w;
    for (const TFilter& f : FFilters)
        w += QStringLiteral(" AND (") + f.Condition + u')';
    return w;
}

void TEngineSqlQuery::Fetch(bool forward, int max, std::vector<TnxValues>& rows, std::vector<qint64>& rids,
                            bool readLinks, TBatchBudget* budget)
{
    if (!FResult)
        RaiseEngine(nxeInvalidParameter, QStringLiteral("no result set"));
    IBackendConnection& b = FDb->Backend();
    const QString row = b.RowNumber();
    // A filter's text runs as user SQL does, whoever's program runs it.
    const auto prepare = [&](const QString& sql) { return FFilters.empty() ? b.PrepareOnce(sql) : b.PrepareData(sql); };
    auto s = prepare(QStringLiteral("SELECT %1%2%3 FROM %4 WHERE %1 %5 ?1%6 ORDER BY %1%7")
                               .arg(row, FResult->ColumnList.isEmpty() ? QString() : QStringLiteral(", "),
                                    FResult->ColumnList, FResult->Table,
                                    forward ? QStringLiteral(">") : QStringLiteral("<"), Where(),
                                    forward ? QString() : QStringLiteral(" DESC")) +
                           b.Limit(max));
    s->Bind(1, TnxValue::Int(FPos));
    const TnxDictionary& d = FResult->Dict;
    const int n = d.Fields.size();
    while (s->Step()) {
        TnxValues row(n);
        for (int i = 0; i < n; ++i) {
            row[i] = s->Column(i + 1);
            // A move needs only the row's number; the content of a linked
            // file is read when the row itself is.
            if (readLinks)
                ResolveBlobLink(d.Fields[i], row[i]);
        }
        rows.push_back(std::move(row));
        rids.push_back(s->ColumnInt(0));
        if (budget && !budget->Admit(rows.back()))
            return;
    }
}

void TEngineSqlQuery::SetToBegin()
{
    FPos = 0;
    FOnRow = false;
}

void TEngineSqlQuery::SetToEnd()
{
    FPos = AfterLast;
    FOnRow = false;
}

TnxResult TEngineSqlQuery::Next()
{
    return Step(true);
}

TnxResult TEngineSqlQuery::Prior()
{
    return Step(false);
}

TnxResult TEngineSqlQuery::Step(bool forward)
{
    return Guarded([&] {
        std::vector<TnxValues> rows;
        std::vector<qint64> rids;
        Fetch(forward, 1, rows, rids, false);
        if (rids.empty()) {
            forward ? SetToEnd() : SetToBegin();
            RaiseEngine(forward ? nxeEOF : nxeBOF);
        }
        FPos = rids.front();
        FOnRow = true;
    });
}

TnxResult TEngineSqlQuery::RecordGet(TnxValues& rec)
{
    return Guarded([&] {
        if (!FOnRow)
            RaiseEngine(nxeRecordNotFound);
        // The row itself, read again: one below it and one step forward.
        const qint64 pos = FPos;
        FPos = pos - 1;
        std::vector<TnxValues> rows;
        std::vector<qint64> rids;
        Fetch(true, 1, rows, rids, true);
        FPos = pos;
        if (rids.empty() || rids.front() != pos)
            RaiseEngine(nxeRecordNotFound);
        rec = std::move(rows.front());
    });
}

TnxResult TEngineSqlQuery::ReadBatch(int max, bool forward, std::vector<TnxValues>& recs, bool& atEnd,
                                     qint64 maxBytes)
{
    recs.clear();
    atEnd = false;
    return Guarded([&] {
        std::vector<qint64> rids;
        if (!FResult)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("no result set"));
        // One row more than the batch takes tells whether it reached the end.
        TBatchBudget budget(FResult->Dict, maxBytes);
        Fetch(forward, max + 1, recs, rids, true, budget.Limited() ? &budget : nullptr);
        const size_t keep = std::min<size_t>(size_t(std::max(max, 0)),
                                             budget.Limited() ? size_t(budget.Admitted()) : recs.size());
        atEnd = recs.size() <= keep;
        recs.resize(keep);
        rids.resize(keep);
        if (!rids.empty()) {
            FPos = rids.back();
            FOnRow = true;
        } else if (forward)
            SetToEnd();
        else
            SetToBegin();
    });
}

TnxResult TEngineSqlQuery::RecordCount(qint64& count)
{
    count = 0;
    return Guarded([&] {
        if (!FResult)
            return;
        const QString sql = QStringLiteral("SELECT count(*) FROM ") + FResult->Table + QStringLiteral(" WHERE 1=1") + Where();
        IBackendConnection& b = FDb->Backend();
        auto s = FFilters.empty() ? b.PrepareOnce(sql) : b.PrepareData(sql);
        s->Step();
        count = s->ColumnInt(0);
    });
}

TnxResult TEngineSqlQuery::GetBookmark(QByteArray& bookmark)
{
    return Guarded([&] {
        if (!FOnRow)
            RaiseEngine(nxeRecordNotFound);
        bookmark.resize(8);
        qToLittleEndian<qint64>(FPos, bookmark.data());
    });
}

TnxResult TEngineSqlQuery::SetToBookmark(const QByteArray& bookmark)
{
    return Guarded([&] {
        if (bookmark.size() != 8)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("bookmark"));
        const qint64 pos = qFromLittleEndian<qint64>(bookmark.constData());
        const qint64 oldPos = FPos;
        const bool oldOn = FOnRow;
        FPos = pos;
        FOnRow = true;
        TnxValues rec;
        if (RecordGet(rec) != nxOK) {
            FPos = oldPos;
            FOnRow = oldOn;
            RaiseEngine(nxeRecordNotFound);
        }
    });
}

TnxResult TEngineSqlQuery::AddFilter(const QString& condition, quint32& id)
{
    return Guarded([&] {
        if (!FResult)
            RaiseEngine(nxeInvalidParameter, QStringLiteral("no result set"));
        const QString sql = EngineFilterSql(condition, FDb->Backend().SpeaksPostgres());
        // A condition on the result may read other tables as a cursor's
        // filter may: held to their passwords the same way.
        IBackendConnection::TUserSqlReach reach;
        auto s = FDb->PrepareUserSqlChecked(QStringLiteral("SELECT 1 FROM ") + FResult->Table + QStringLiteral(" WHERE (") +
                                                sql + u')' + FDb->Backend().Limit(0),
                                            reach);
        if (!s->IsReadOnly())
            RaiseEngine(nxeInvalidFilter, condition);
        id = FNextFilter++;
        FFilters.push_back({id, sql});
    });
}

TnxResult TEngineSqlQuery::RemoveFilter(quint32 id)
{
    return Guarded([&] {
        if (id == 0) {
            FFilters.clear();
            return;
        }
        auto it = std::find_if(FFilters.begin(), FFilters.end(), [&](const TFilter& f) { return f.Id == id; });
        if (it == FFilters.end())
            RaiseEngine(nxeInvalidParameter, QStringLiteral("filter %1").arg(id));
        FFilters.erase(it);
    });
}

std::unique_ptr<TEngineSqlQuery> TEngineSqlQuery::Duplicate() const
{
    std::unique_ptr<TEngineSqlQuery> q(new TEngineSqlQuery);
    q->FDb = FDb;
    q->FSql = FSql;
    q->FInfo = FInfo;
    q->FTimeout = FTimeout;
    q->FYieldsRows = FYieldsRows;
    q->FRowsAffected = FRowsAffected;
    q->FResult = FResult;
    return q;
}
