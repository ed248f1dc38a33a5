// The PostgreSQL store of the engine layer, on libpq.
//
// The layer above speaks the SQL subset that both stores share and expects
// SQLite's manners in a few places; this file gives them their PostgreSQL
// form:
// - Statements are named prepared statements, cached by text; values are
//   always bound (never written into the text), rows are read one by one
//   (single-row mode), so a large result is never held whole. libpq runs one
//   statement at a time on a connection: a statement still giving rows when
//   another one needs the connection reads its rest ahead into memory.
// - PostgreSQL ends the whole transaction at the first failed statement,
//   SQLite only the statement. Inside a transaction every write (and every
//   preparation) runs under a save point of its own, sent in one round trip
//   with it (a pipeline), so the transaction goes on after a duplicate key.
// - The alias is a schema; other stores the layer attaches are other schemas
//   of the same database, and the schema names the layer writes are replaced
//   by theirs in the statement text. The memory store is a schema of this
//   process (the client) alone, removed when its last connection goes and,
//   for a client that died, by the next client that finds its backends gone.
#include "platform/engine/PgBackend.h"
#include "kernel/base/Log.h"

#include "platform/engine/SqlLiterals.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <libpq-fe.h>
#include <poll.h>
#include <unordered_map>
#include <vector>

namespace {

// Type numbers of the server's built-in types (pg_type.oid), fixed since ever.
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
              Float4Oid = 700, Float8Oid = 701, NumericOid = 1700;

// The client: every connection of this process shares its memory schema.
QString ClientToken()
{
    static const QString token = QUuid::createUuid().toString(QUuid::Id128).left(20);
    return token;
}
QString ClientSchema()
{
    return QStringLiteral("nx_client_") + ClientToken();
}
// The table in which every client notes its backends (public schema).
const QString ClientsTable = QStringLiteral("public.\"nx$clients\"");

struct TResultFree
{
    void operator()(PGresult* r) const { PQclear(r); }
};
using TResult = std::unique_ptr<PGresult, TResultFree>;

bool IsFailure(const PGresult* r)
{
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE || s == PGRES_NONFATAL_ERROR ||
           s == PGRES_PIPELINE_ABORTED;
}

QString ResultMessage(const PGresult* r)
{
    const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    QString text = QString::fromUtf8(primary ? primary : PQresultErrorMessage(r)).trimmed();
    if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
        text += QStringLiteral(" (") + QString::fromUtf8(detail) + u')';
    return text;
}

bool IsTextOid(Oid t)
{
    return t != BoolOid && t != ByteaOid && t != Int8Oid && t != Int2Oid && t != Int4Oid && t != OidOid &&
           t != Float4Oid && t != Float8Oid && t != NumericOid;
}

double ParseFloat(const char* p)
{
    if (qstrcmp(p, "NaN") == 0)
        return std::nan("");
    if (qstrcmp(p, "Infinity") == 0)
        return HUGE_VAL;
    if (qstrcmp(p, "-Infinity") == 0)
        return -HUGE_VAL;
    return std::strtod(p, nullptr);
}

QByteArray DecodeBytea(const char* p, int size)
{
    // The server's hex output ("\x0a1b..."); the escape form is never asked for.
    if (size >= 2 && p[0] == '\\' && p[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(p + 2, size - 2));
    size_t n = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &n);
    QByteArray r(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(n));
    PQfreemem(raw);
    return r;
}

// A name as the server folds it when it is written without quotes: the
// letters A to Z in lower case, every other character as it is.
QString PgFoldName(const QString& name)
{
    QString r = name;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

// A connection logged in to the server of Info. Raises EEngineError: a
// refused login, a missing database or a server not reached, each as itself
// (the connection never was, so it was not lost).
PGconn* PgConnect(const TPgConnectInfo& info)
{
    PGconn* conn = PgConnectParamsOpen(PgConnectParams(info, true));
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const QString msg = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("bez paměti");
        PQfinish(conn);
        QByteArray state;
        const QString why = PgConnectFailure(info, msg, state);
        const TnxResult code = state.startsWith("28")   ? nxeInvalidUserPassword
                               : state == "3D000"       ? nxeUnknownDatabase
                               : state == "42501"       ? nxeStatementRefused
                                                        : nxeConnectFailed;
        RaiseEngine(code, why);
    }
    return conn;
}

class TPgConnection;

class TPgStatement final : public IBackendStatement
{
public:
    TPgStatement(TPgConnection& c, QByteArray name, QString sql, bool readOnly, std::vector<Oid> paramTypes,
                 std::vector<Oid> columnTypes, QStringList columnNames)
        : FC(c), FName(std::move(name)), FSql(std::move(sql)), FReadOnly(readOnly), FParamTypes(std::move(paramTypes)),
          FTypes(std::move(columnTypes)), FNames(std::move(columnNames)), FValues(FParamTypes.size())
    {
    }
    ~TPgStatement() override;

    void Bind(int index, const TnxValue& v) override
    {
        if (index < 1 || index > static_cast<int>(FValues.size()))
            RaiseEngine(nxeInvalidParameter, QStringLiteral("parametr %1 mimo rozsah").arg(index));
        Stop();
        FValues[static_cast<size_t>(index - 1)] = v;
    }
    bool Step() override;
    int ColumnCount() override { return static_cast<int>(FTypes.size()); }
    TnxValue Column(int i) override
    {
        if (ColumnIsNull(i))
            return TnxValue();
        const char* p = PQgetvalue(FRow.get(), FAt, i);
        switch (FTypes[static_cast<size_t>(i)]) {
        case Int8Oid: case Int4Oid: case Int2Oid: case OidOid:
            return TnxValue::Int(std::strtoll(p, nullptr, 10));
        case BoolOid:
            return TnxValue::Int(p[0] == 't' ? 1 : 0);
        case Float4Oid: case Float8Oid:
            return TnxValue::Float(ParseFloat(p));
        case NumericOid:
            if (std::strpbrk(p, ".eEN") == nullptr) {
                errno = 0;
                const qint64 v = std::strtoll(p, nullptr, 10);
                if (errno == 0)
                    return TnxValue::Int(v);
            }
            return TnxValue::Float(ParseFloat(p));
        case ByteaOid:
            return TnxValue::Bytes(DecodeBytea(p, PQgetlength(FRow.get(), FAt, i)));
        default:
            return TnxValue::Text(QString::fromUtf8(p, PQgetlength(FRow.get(), FAt, i)));
        }
    }
    qint64 ColumnInt(int i) override
    {
        if (ColumnIsNull(i))
            return 0;
        const Oid t = FTypes[static_cast<size_t>(i)];
        const char* p = PQgetvalue(FRow.get(), FAt, i);
        if (t == BoolOid)
            return p[0] == 't' ? 1 : 0;
        if (t == Float4Oid || t == Float8Oid || (t == NumericOid && std::strpbrk(p, ".eEN")))
            return static_cast<qint64>(ParseFloat(p));
        return std::strtoll(p, nullptr, 10);
    }
    void ColumnInts(const int* index, int count, qint64* out) override
    {
        for (int k = 0; k < count; ++k)
            out[k] = ColumnInt(index[k]);
    }
    double ColumnFloat(int i) override
    {
        if (ColumnIsNull(i))
            return 0;
        const Oid t = FTypes[static_cast<size_t>(i)];
        const char* p = PQgetvalue(FRow.get(), FAt, i);
        if (t == BoolOid)
            return p[0] == 't' ? 1 : 0;
        return ParseFloat(p);
    }
    bool ColumnIsNull(int i) override
    {
        if (!FRow || i < 0 || i >= static_cast<int>(FTypes.size()))
            return true;
        return PQgetisnull(FRow.get(), FAt, i) != 0;
    }
    bool ColumnIsText(int i) override { return !ColumnIsNull(i) && IsTextOid(FTypes[static_cast<size_t>(i)]); }
    const char* ColumnBytes(int i, int& size) override
    {
        size = 0;
        if (ColumnIsNull(i))
            return nullptr;
        if (FTypes[static_cast<size_t>(i)] == ByteaOid) {
            if (FDecoded.size() < FTypes.size())
                FDecoded.resize(FTypes.size());
            QByteArray& d = FDecoded[static_cast<size_t>(i)];
            d = DecodeBytea(PQgetvalue(FRow.get(), FAt, i), PQgetlength(FRow.get(), FAt, i));
            size = static_cast<int>(d.size());
            return size ? d.constData() : nullptr;
        }
        size = PQgetlength(FRow.get(), FAt, i);
        return size ? PQgetvalue(FRow.get(), FAt, i) : nullptr;
    }
    QString ColumnName(int i) override { return i >= 0 && i < FNames.size() ? FNames[i] : QString(); }
    bool IsReadOnly() override { return FReadOnly; }
    void Reset() override
    {
        Stop();
        std::fill(FValues.begin(), FValues.end(), TnxValue());
    }

    // For the connection.
    const QByteArray& Name() const { return FName; }
    // A statement of user SQL runs under the data role, the engine's own under the login.
    void MarkUser() { FUser = true; }
    bool IsUser() const { return FUser; }
    const QString& Sql() const { return FSql; }
    // Reads what the server still sends for the running execution, so that
    // the connection can run another statement; the rows are given later.
    void ReadAhead();
    // The values as libpq takes them, formats chosen by the parameter types.
    struct TParams
    {
        std::vector<QByteArray> Data;
        std::vector<const char*> Values;
        std::vector<int> Lengths, Formats;
    };
    TParams Params() const;
    // The results of an execution that was run whole (under a save point).
    void TakeResults(std::deque<TResult> results)
    {
        FAhead = std::move(results);
        FRunning = true;
        FStreaming = false;
    }
    void StartStreaming()
    {
        FRunning = true;
        FStreaming = true;
    }

private:
    // Ends the execution (rows not read are dropped).
    void Stop();
    // The next result of the execution (ahead or from the wire); null at its end.
    TResult Next();

    TPgConnection& FC;
    QByteArray FName;
    QString FSql;
    bool FReadOnly;
    bool FUser = false;
    std::vector<Oid> FParamTypes;
    std::vector<Oid> FTypes;
    QStringList FNames;
    std::vector<TnxValue> FValues;
    bool FRunning = false;    // an execution started and not yet at its end
    bool FStreaming = false;  // its results still come from the wire
    std::deque<TResult> FAhead;
    TResult FRow;      // the result that holds the present row
    int FAt = 0;       // the row's number in it
    std::vector<QByteArray> FDecoded;
};

// Whether a statement only reads: the server does not say before it runs.
bool ReadsOnly(const QString& sql)
{
    const QString s = sql.trimmed();
    auto starts = [&](const char* w) { return s.startsWith(QLatin1String(w), Qt::CaseInsensitive); };
    if (starts("SELECT") || starts("VALUES") || starts("SHOW") || starts("EXPLAIN") || starts("TABLE")) {
        // SELECT ... INTO and SELECT ... FOR UPDATE write or lock.
        static const QRegularExpression writes(QStringLiteral("\\b(INTO|FOR\\s+UPDATE|FOR\\s+SHARE|nextval|setval)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        return !writes.match(s).hasMatch();
    }
    if (starts("WITH")) {
        static const QRegularExpression writes(QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE|INTO)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        return !writes.match(s).hasMatch();
    }
    return false;
}

} // namespace

QString PgColumnType(TnxFieldType t)
{
    if (IsTextFieldType(t) || t == nxtBlobMemo || t == nxtBlobWideMemo)
        return QStringLiteral("text");
    if (IsFloatFieldType(t) || t == nxtTime || t == nxtDateTime)
        return QStringLiteral("double precision");
    if (t == nxtByteArray || t == nxtBlob || t == nxtBlobGraphic)
        return QStringLiteral("bytea");
    switch (t) {
    case nxtBoolean: case nxtByte: case nxtInt8: case nxtInt16:
        return QStringLiteral("smallint");
    case nxtWord16: case nxtInt32: case nxtDate:
        return QStringLiteral("integer");
    default: // Word32, Int64, AutoInc and the rest
        return QStringLiteral("bigint");
    }
}

namespace {

class TPgConnection final : public IBackendConnection
{
public:
    TPgConnection(const TPgConnectInfo& info, const QString& schema, const TBackendOptions& o)
        : FInfo(info), FSchema(PgFoldName(schema)), FDataRole(PgDataRole(info.Database)), FRunRole(FDataRole)
    {
        if (schema.isEmpty())
            RaiseEngine(nxeInvalidParameter, QStringLiteral("PostgreSQL: alias bez schématu"));
        FConn = PgConnect(info);
        PQsetNoticeReceiver(FConn, [](void*, const PGresult*) {}, nullptr);
        try {
            Setup(o);
        } catch (...) {
            PQfinish(FConn);
            FConn = nullptr;
            throw;
        }
    }
    ~TPgConnection() override
    {
        FCache.clear();
        if (!FConn)
            return;
        if (FActive)
            FActive->ReadAhead();
        if (PQstatus(FConn) == CONNECTION_OK && PQtransactionStatus(FConn) == PQTRANS_IDLE) {
            if (FRole != TRole::Login)
                RawExec(QStringLiteral("RESET ROLE"), true);
            // The memory schema of the client goes with its last connection.
            RawExec(QStringLiteral("DELETE FROM %1 WHERE pid = pg_backend_pid()").arg(ClientsTable), true);
            if (FMemoryUsed)
                RawExec(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM %1 WHERE token = %2) THEN "
                                       "EXECUTE 'DROP SCHEMA IF EXISTS %3 CASCADE'; END IF; END $$")
                            .arg(ClientsTable, SqlQuotedStr(ClientToken()), ClientSchema()),
                        true);
        }
        PQfinish(FConn);
    }

    // Names are kept as the server folds a name written without quotes, so
    // that SQL naming a table or column in any case of its letters finds it,
    // as on the embedded store.
    QString QuoteIdent(const QString& name) const override { return SqlQuotedIdent(PgFoldName(name)); }
    QString ColumnType(TnxFieldType t) const override { return PgColumnType(t); }
    QString Collation(bool ignoreCase) const override
    {
        return QStringLiteral(" COLLATE ") + QuoteIdent(FSchema) +
               (ignoreCase ? QStringLiteral(".nx_cz_ci") : QStringLiteral(".nx_cz"));
    }
    QString OrderTerm(const QString& expr, bool descending) const override
    {
        return descending ? expr + QStringLiteral(" DESC NULLS LAST") : expr + QStringLiteral(" ASC NULLS FIRST");
    }
    QString Limit(qint64 count) const override { return QStringLiteral(" LIMIT ") + QString::number(count); }
    QString KeyColumnType() const override { return QStringLiteral("bigserial PRIMARY KEY"); }
    QString NameCollation() const override { return Collation(true); }
    QString TempTable(const QString& name) const override { return QStringLiteral("pg_temp.") + QuoteIdent(name); }
    // A temporary table of this store numbers its rows in a column of that
    // name, one that no column of a table may have.
    QString RowNumber() const override { return QStringLiteral("\"nx$row\""); }
    QString TempTableFrom(const QString& name, const QString& query) const override
    {
        return QStringLiteral("CREATE TEMP TABLE %1 AS SELECT row_number() OVER () AS %2, q.* FROM (%3) AS q")
            .arg(QuoteIdent(name), RowNumber(), query);
    }
    bool SpeaksPostgres() const override { return true; }

    void EnsureChangeTimes(const QString& times) override
    {
        const QString t = Qualified(times);
        Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (table_id bigint PRIMARY KEY,"
                            " changed bigint NOT NULL, owner bigint NOT NULL)")
                 .arg(t));
        Exec(QStringLiteral("INSERT INTO %1 (table_id, changed, owner) VALUES (0, 0, 0) ON CONFLICT DO NOTHING").arg(t));
        // The stamping of every write: once per statement, within its transaction.
        Exec(QStringLiteral(
                 // The stamp goes to a table of the engine that user SQL may
                 // not write itself: the trigger writes it with its owner's rights.
                 "CREATE OR REPLACE FUNCTION %1.nx_stamp_change() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
                 "SET search_path = pg_catalog, pg_temp AS $f$ "
                 "DECLARE now_ms bigint := round(extract(epoch FROM clock_timestamp()) * 1000); c bigint; "
                 "held text := coalesce(current_setting('nx.held_stamps', true), ''); "
                 "tok text := '|' || TG_ARGV[0] || '#' || TG_ARGV[1] || '|'; "
                 "BEGIN "
                 // A table held (HoldChangeTimes) is stamped by its first
                 // write after the hold, and its transaction's later writes
                 // leave the rows as they are.
                 "IF position('!' || tok IN held) > 0 THEN RETURN NULL; END IF; "
                 "EXECUTE format('UPDATE %s SET changed = greatest($1, changed + (owner <> $2)::int), owner = $2 "
                 "WHERE table_id = 0 RETURNING changed', TG_ARGV[0]) INTO c USING now_ms, TG_ARGV[1]::bigint; "
                 "EXECUTE format('INSERT INTO %s (table_id, changed, owner) VALUES ($1, $2, $1) ON CONFLICT "
                 "(table_id) DO UPDATE SET changed = excluded.changed, owner = excluded.owner', TG_ARGV[0]) "
                 "USING TG_ARGV[1]::bigint, c; "
                 "IF position(tok IN held) > 0 THEN "
                 "PERFORM set_config('nx.held_stamps', replace(held, tok, '!' || tok), true); END IF; "
                 "RETURN NULL; END $f$")
                 .arg(QuoteIdent(FSchema)));
    }
    // Each statement's stamp updates the same rows again, and every version
    // stays until the commit: a bulk write's statements grew slower with
    // each one. The hold is the transaction's own setting, so a save point
    // rolled back over it gives the stamping back by itself; a store whose
    // trigger is older than the hold stamps every statement as before.
    bool HoldChangeTimes(const QString& times, const QString&, const QString&, qint64 id) override
    {
        if (FLevel == 0)
            return false;
        Exec(QStringLiteral("SELECT set_config('nx.held_stamps', coalesce(current_setting('nx.held_stamps', true), '')"
                            " || %1, true)")
                 .arg(SqlQuotedStr(u'|' + Qualified(times) + u'#' + QString::number(id) + u'|')));
        return true;
    }
    void TrackChangeTimes(const QString& times, const QString& table, const QString& triggerPrefix, qint64 id) override
    {
        const QString trigger = QuoteIdent(triggerPrefix + u'S');
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(trigger, Qualified(table)));
        Exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE ON %2 FOR EACH STATEMENT "
                            "EXECUTE FUNCTION %3.nx_stamp_change(%4, '%5')")
                 .arg(trigger, Qualified(table), QuoteIdent(FSchema), SqlQuotedStr(Qualified(times)))
                 .arg(id));
        // Stamped at once, as a write would.
        const QString t = Qualified(times);
        Exec(QStringLiteral("UPDATE %1 SET changed = greatest(round(extract(epoch FROM clock_timestamp()) * 1000)::bigint,"
                            " changed + (owner <> %2)::int), owner = %2 WHERE table_id = 0")
                 .arg(t)
                 .arg(id));
        Exec(QStringLiteral("INSERT INTO %1 (table_id, changed, owner) SELECT %2, changed, %2 FROM %1 WHERE table_id = 0"
                            " ON CONFLICT (table_id) DO UPDATE SET changed = excluded.changed, owner = excluded.owner")
                 .arg(t)
                 .arg(id));
    }

    bool ServerDefines(const QString& schema) override
    {
        // The server of an installation defines the tables of its shared
        // schemas, where the login may make nothing; its owner (and a
        // database without that server) makes them as the embedded store does.
        return SchemaAnswers(
            FServerDefines, schema,
            QStringLiteral(
                "SELECT 1 FROM pg_catalog.pg_namespace n WHERE n.nspname = ?1 AND NOT "
                "pg_catalog.has_schema_privilege(n.oid, 'CREATE') AND EXISTS (SELECT 1 FROM pg_catalog.pg_proc p "
                "JOIN pg_catalog.pg_namespace k ON k.oid = p.pronamespace WHERE k.nspname = 'karbo_srv' AND "
                "p.proname = 'define')"));
    }
    // Whether Sql (its one parameter the schema's name) finds a row, asked
    // once a schema: what the server does for a schema does not change
    // while a connection lives.
    bool SchemaAnswers(QHash<QString, bool>& Known, const QString& schema, const QString& Sql)
    {
        const QString s = SchemaOf(schema);
        if (const auto known = Known.constFind(s); known != Known.constEnd())
            return *known;
        IBackendStatement& q = Prepare(Sql);
        TStatementUse u(q);
        q.Bind(1, TnxValue::Text(s));
        const bool found = q.Step();
        Known.insert(s, found);
        return found;
    }
    bool ServerChecksPasswords(const QString& schema) override
    {
        return SchemaAnswers(
            FServerChecks, schema,
            QStringLiteral(
                "SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = ?1 AND c.relname = 'nx$tables' AND NOT "
                "pg_catalog.has_column_privilege(c.oid, 'password', 'SELECT') AND EXISTS (SELECT 1 FROM "
                "pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace k ON k.oid = p.pronamespace WHERE "
                "k.nspname = 'karbo_srv' AND p.proname = 'table_password_check')"));
    }
    QString PasswordTerm(const QString& schema) override
    {
        return ServerChecksPasswords(schema)
                   ? QStringLiteral("karbo_srv.table_protected(%1, id)").arg(SqlQuotedStr(SchemaOf(schema)))
                   : QStringLiteral("password");
    }
    bool ServerPasswordOpens(const QString& schema, qint64 id, const QString& password) override
    {
        if (FLevel == 0)
            Unpin();
        auto q = PrepareRaw(QStringLiteral("SELECT karbo_srv.table_password_check(?1, ?2, ?3)"));
        q->Bind(1, TnxValue::Text(SchemaOf(schema)));
        q->Bind(2, TnxValue::Int(id));
        q->Bind(3, TnxValue::Text(password));
        const bool opens = q->Step() && q->ColumnInt(0) != 0;
        while (q->Step()) {
        }
        return opens;
    }
    qint64 Define(const QString& op, const QString& schema, const QByteArray& args) override
    {
        // A step writes: never inside a snapshot that may only read.
        if (FLevel == 0)
            Unpin();
        auto q = PrepareRaw(QStringLiteral("SELECT karbo_srv.define(?1, ?2, ?3, ?4)"));
        q->Bind(1, TnxValue::Text(op));
        q->Bind(2, TnxValue::Text(SchemaOf(schema)));
        q->Bind(3, TnxValue::Text(FSchema));
        q->Bind(4, TnxValue::Text(QString::fromUtf8(args)));
        const qint64 id = q->Step() ? q->ColumnInt(0) : 0;
        while (q->Step()) {
        }
        FSpatial.clear();
        return id;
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
        // While user SQL runs, every statement keeps to its rules.
        if (FUserSql && !FUserSqlPaused && !FChecking)
            return PrepareChecked(sql);
        return PrepareRaw(sql);
    }
    std::unique_ptr<IBackendStatement> PrepareData(const QString& sql) override
    {
        // Prepared and run under the data role, as user SQL is; its text
        // was held to the rules of user SQL when the condition was given.
        // A statement that writes may write a table made since (a copy's
        // target): the data role is given its rights first.
        static const QRegularExpression reads(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
        if (!reads.match(sql).hasMatch())
            GrantData();
        const bool was = FChecking;
        FChecking = true;
        const auto back = qScopeGuard([&] { FChecking = was; });
        auto st = PrepareRaw(sql);
        static_cast<TPgStatement*>(st.get())->MarkUser();
        return st;
    }
    std::unique_ptr<IBackendStatement> PrepareRaw(const QString& sql)
    {
        if (sql.contains(QChar(0)))
            RaiseEngine(nxeInvalidParameter, QStringLiteral("NUL character in the statement"));
        if (sql.trimmed().isEmpty() || sql.trimmed() == QStringLiteral(";"))
            RaiseEngine(nxeInvalidParameter, QStringLiteral("empty statement"));
        int count = 0;
        QList<bool> used;
        QString text = PgStatementText(sql, FSchemaMap, count, &used);
        // Tables held in memory are not written to the server's log.
        static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\"(?:[^\"]|\"\")*\"|[^\\s.(]+)\\s*\\."),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (const auto m = createTable.match(sql); m.hasMatch() && !FMemorySchemas.isEmpty()) {
            QString prefix = m.captured(1);
            if (prefix.startsWith(u'"'))
                prefix = prefix.mid(1, prefix.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            if (FMemorySchemas.contains(prefix.toLower()))
                text.replace(text.indexOf(QLatin1String("TABLE"), 0, Qt::CaseInsensitive), 5, QStringLiteral("UNLOGGED TABLE"));
        }
        const QByteArray name = "nx_" + QByteArray::number(++FStatementNumber);
        const QByteArray utf = text.toUtf8();
        // The server infers each parameter's type from where it stands; one
        // the text skips (?1 and ?3 without ?2) stands nowhere and is text.
        std::vector<Oid> declared(static_cast<size_t>(count), 0);
        for (int i = 0; i < count; ++i)
            if (!used[i])
                declared[static_cast<size_t>(i)] = 25;
        Acquire();
        EnsureRole(FChecking);
        // Prepared and described in one round trip; inside a transaction under
        // a save point, since a statement the server cannot prepare would end it.
        std::vector<TResult> r = Pipeline(FLevel > 0 || FPinned, [&] {
            return PQsendPrepare(FConn, name.constData(), utf.constData(), count, declared.data()) &&
                   PQsendDescribePrepared(FConn, name.constData());
        });
        const PGresult* described = r.size() > 1 ? r[1].get() : nullptr;
        if (!described || IsFailure(r[0].get()) || IsFailure(described))
            Raise(IsFailure(r[0].get()) ? r[0].get() : described);
        std::vector<Oid> params(static_cast<size_t>(PQnparams(described)));
        for (size_t i = 0; i < params.size(); ++i)
            params[i] = PQparamtype(described, static_cast<int>(i));
        std::vector<Oid> types(static_cast<size_t>(PQnfields(described)));
        QStringList names;
        for (size_t i = 0; i < types.size(); ++i) {
            types[i] = PQftype(described, static_cast<int>(i));
            names << QString::fromUtf8(PQfname(described, static_cast<int>(i)));
        }
        return std::make_unique<TPgStatement>(*this, name, text, ReadsOnly(text), std::move(params), std::move(types),
                                              names);
    }
    void Exec(const QString& sql) override
    {
        auto s = PrepareOnce(sql);
        while (s->Step()) {
        }
    }
    qint64 LastInsertId() override
    {
        // The server knows no last row of a connection, only the last number
        // a sequence gave it; asked under a save point, as it may have none.
        Acquire();
        std::vector<TResult> r = Pipeline(FLevel > 0 || FPinned, [&] {
            return PQsendQueryParams(FConn, "SELECT lastval()", 0, nullptr, nullptr, nullptr, nullptr, 0);
        });
        if (r.empty() || PQresultStatus(r[0].get()) != PGRES_TUPLES_OK || PQntuples(r[0].get()) != 1)
            return 0;
        return std::strtoll(PQgetvalue(r[0].get(), 0, 0), nullptr, 10);
    }
    qint64 Changes() override { return FChanges; }
    void DropCachedStatements() override
    {
        FCache.clear();
        ++FGeneration;
    }
    quint64 Generation() const override { return FGeneration; }

    void Begin() override
    {
        Unpin();
        Touch();
        if (FLevel == 0)
            Simple("BEGIN");
        else
            Simple(QStringLiteral("SAVEPOINT nx_level_%1").arg(FLevel + 1).toLatin1());
        ++FLevel;
    }
    void Commit() override
    {
        if (FLevel <= 0)
            RaiseEngine(nxeNoTransaction);
        Touch();
        if (FLevel == 1) {
            // A transaction that a failure ended on the server cannot commit:
            // COMMIT would answer with a silent rollback.
            if (PQtransactionStatus(FConn) == PQTRANS_INERROR)
                RaiseEngine(nxeTransactionCorrupted, QStringLiteral("transakce byla po chybě zrušena"));
            Simple("COMMIT");
        } else {
            Simple(QStringLiteral("RELEASE SAVEPOINT nx_level_%1").arg(FLevel).toLatin1());
        }
        --FLevel;
    }
    void Rollback() override
    {
        if (FLevel <= 0)
            RaiseEngine(nxeNoTransaction);
        const auto undone = qScopeGuard([this] {
            Touch();
            --FLevel;
        });
        // The role set inside what is undone is undone with it.
        FRole = TRole::Unknown;
        if (FLevel == 1)
            Simple("ROLLBACK");
        else
            Simple(QStringLiteral("ROLLBACK TO SAVEPOINT nx_level_%1; RELEASE SAVEPOINT nx_level_%1")
                       .arg(FLevel)
                       .toLatin1());
    }
    int TransactionLevel() const override { return FLevel; }

    void BeginReadSnapshot() override
    {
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
        // The server tells nothing of others' commits: every snapshot is new.
        const bool still = FLevel > 0 || FPinned;
        if (!still)
            return 0;
        return lasting ? FEpoch : FSerial;
    }

    bool TableExists(const QString& schema, const QString& physicalName) override
    {
        IBackendStatement& s = Prepare(QStringLiteral(
            "SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = ?1 AND lower(tablename) = lower(?2)"));
        TStatementUse u(s);
        s.Bind(1, TnxValue::Text(SchemaOf(schema)));
        s.Bind(2, TnxValue::Text(physicalName));
        return s.Step();
    }
    QStringList StoreSchemas() override
    {
        QStringList r{QString()};
        for (auto it = FSchemaMap.cbegin(); it != FSchemaMap.cend(); ++it)
            r << FSchemaNames.value(it.key());
        return r;
    }
    QString IndexOn(const QString& schema, const QString& index, const QString& table) const override
    {
        // An index lives in the schema of its table.
        return QuoteIdent(index) + QStringLiteral(" ON ") + QuoteIdent(SchemaOf(schema)) + u'.' + QuoteIdent(table);
    }
    void AttachMemoryStore(const QString& schema, const QString& key) override
    {
        Q_UNUSED(key) // one memory store per client: the process's connections share it
        const QString real = ClientSchema();
        Exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + QuoteIdent(real));
        FMemoryUsed = true;
        FMemorySchemas.insert(schema.toLower());
        MapSchema(schema, real);
    }
    void AttachSharedMemoryStore(const QString& schema, const QString& key) override
    {
        Q_UNUSED(key) // one shared store per database
        Exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS nx_shared"));
        FMemorySchemas.insert(schema.toLower());
        MapSchema(schema, QStringLiteral("nx_shared"));
    }
    void AttachStore(const QString& schema, const QString& path) override
    {
        // Another store of the installation is another schema of the same
        // database: Path names it.
        if (FSchemaMap.contains(schema.toLower()))
            return;
        if (!SchemaExists(PgFoldName(path)))
            RaiseEngine(nxeUnknownDatabase, QStringLiteral("schéma %1 neexistuje").arg(path));
        MapSchema(schema, path);
    }

    // The spatial index is a GiST index of the built-in box type over the
    // row's rectangle (no extension needed); the group is compared beside
    // it. What the condition needs of it is kept in a table of the schema,
    // so that every connection finds it.
    void EnsureSpatialIndex(const QString& schema, const QString& table, const QString& index,
                            const TSpatialIndexDesc& d) override
    {
        const QString s = SchemaOf(schema);
        const bool server = ServerDefines(schema);
        if (!server)
            EnsureSpatialCatalogue(s);
        QStringList group;
        for (const TSpatialIndexDesc::TGroupTerm& t : d.Group)
            group << QStringLiteral("%1 * %2").arg(QuoteIdent(t.Column)).arg(t.Factor);
        const QString g = group.isEmpty() ? QStringLiteral("0") : group.join(QStringLiteral(" + "));
        const QString box = QStringLiteral("box(point(%1, %2), point(%3, %4))")
                                .arg(QuoteIdent(d.X1), QuoteIdent(d.Y1), QuoteIdent(d.X2), QuoteIdent(d.Y2));
        if (!server || TableExists(schema, QStringLiteral("nx$spatial"))) {
            auto known = PrepareOnce(QStringLiteral("SELECT 1 FROM %1 WHERE name = ?1 AND tbl = ?2 AND key = ?3 AND "
                                                    "grp = ?4 AND rect = ?5 AND EXISTS (SELECT 1 FROM "
                                                    "pg_catalog.pg_indexes WHERE schemaname = ?6 AND indexname = ?1)")
                                         .arg(SpatialCatalogue(s)));
            known->Bind(1, TnxValue::Text(index));
            known->Bind(2, TnxValue::Text(table));
            known->Bind(3, TnxValue::Text(d.Key));
            known->Bind(4, TnxValue::Text(g));
            known->Bind(5, TnxValue::Text(box));
            known->Bind(6, TnxValue::Text(s));
            if (known->Step())
                return;
        }
        if (server) {
            QJsonArray terms;
            for (const TSpatialIndexDesc::TGroupTerm& t : d.Group)
                terms.append(QJsonObject{{QStringLiteral("column"), t.Column},
                                         {QStringLiteral("factor"), QString::number(t.Factor)}});
            Define(QStringLiteral("spatial"), schema,
                   QJsonDocument(QJsonObject{{QStringLiteral("table"), table},
                                             {QStringLiteral("index"), index},
                                             {QStringLiteral("key"), d.Key},
                                             {QStringLiteral("group"), terms},
                                             {QStringLiteral("x1"), d.X1},
                                             {QStringLiteral("y1"), d.Y1},
                                             {QStringLiteral("x2"), d.X2},
                                             {QStringLiteral("y2"), d.Y2}})
                       .toJson(QJsonDocument::Compact));
            DropCachedStatements();
            return;
        }
        DropSpatialIndex(schema, index);
        Exec(QStringLiteral("CREATE INDEX %1 ON %2.%3 USING gist ((%4))")
                 .arg(QuoteIdent(index), QuoteIdent(s), QuoteIdent(table), box));
        auto note = PrepareOnce(QStringLiteral("INSERT INTO %1 (name, tbl, key, grp, rect) VALUES (?1, ?2, ?3, ?4, ?5)")
                                    .arg(SpatialCatalogue(s)));
        note->Bind(1, TnxValue::Text(index));
        note->Bind(2, TnxValue::Text(table));
        note->Bind(3, TnxValue::Text(d.Key));
        note->Bind(4, TnxValue::Text(g));
        note->Bind(5, TnxValue::Text(box));
        note->Step();
        FSpatial.remove(s + u'.' + index);
        DropCachedStatements();
    }
    void DropSpatialIndex(const QString& schema, const QString& index) override
    {
        const QString s = SchemaOf(schema);
        if (ServerDefines(schema)) {
            Define(QStringLiteral("spatial_drop"), schema,
                   QJsonDocument(QJsonObject{{QStringLiteral("index"), index}}).toJson(QJsonDocument::Compact));
            DropCachedStatements();
            return;
        }
        Exec(QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(QuoteIdent(s), QuoteIdent(index)));
        if (TableExists(schema, QStringLiteral("nx$spatial"))) {
            auto gone = PrepareOnce(QStringLiteral("DELETE FROM %1 WHERE name = ?1").arg(SpatialCatalogue(s)));
            gone->Bind(1, TnxValue::Text(index));
            gone->Step();
        }
        FSpatial.remove(s + u'.' + index);
        DropCachedStatements();
    }
    QString SpatialCondition(const QString& schema, const QString& index, const QString& key, qint64 group1,
                             qint64 group2, qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 offset) override
    {
        Q_UNUSED(offset) // the box holds the table's own coordinates
        const TSpatial& sp = Spatial(schema, index);
        return QStringLiteral("%1 IN (SELECT %2 FROM %3 WHERE (%4) && box(point(%5, %6), point(%7, %8)) AND "
                              "(%9) BETWEEN %10 AND %11)")
            .arg(QuoteIdent(key), QuoteIdent(sp.Key), QuoteIdent(SchemaOf(schema)) + u'.' + QuoteIdent(sp.Table),
                 sp.Rect, QString::number(x1), QString::number(y1), QString::number(x2), QString::number(y2), sp.Group)
            .arg(group1)
            .arg(group2);
    }
    void SpatialIndexConnect(const QString& schema, const QString& index) override { Spatial(schema, index); }
    QString SpatialIndexRows(const QString& schema, const QString& index, qint64 offset) override
    {
        Q_UNUSED(offset)
        // The index is the server's and always matches its table; its rows
        // are the rectangles it was built from.
        const TSpatial& sp = Spatial(schema, index);
        return QStringLiteral("SELECT %1, %2, (r[1])[0]::bigint, (r[1])[1]::bigint, (r[0])[0]::bigint, "
                              "(r[0])[1]::bigint FROM (SELECT %1, %2, %3 AS r FROM %4) q ORDER BY %1")
            .arg(QuoteIdent(sp.Key), sp.Group, sp.Rect, QuoteIdent(SchemaOf(schema)) + u'.' + QuoteIdent(sp.Table));
    }

    TColumnKinds ColumnKinds(const QString& table, const QString& column) override
    {
        const QString c = QuoteIdent(column);
        TColumnKinds k;
        auto type = PrepareOnce(QStringLiteral("SELECT pg_typeof(%1)::text FROM %2 LIMIT 1").arg(c, table));
        if (!type->Step())
            return k;
        const QString t = type->Column(0).AsText();
        type.reset();
        const bool numeric = t == QLatin1String("smallint") || t == QLatin1String("integer") ||
                             t == QLatin1String("bigint") || t == QLatin1String("double precision") ||
                             t == QLatin1String("real") || t == QLatin1String("numeric");
        k.Real = t == QLatin1String("double precision") || t == QLatin1String("real") || t == QLatin1String("numeric");
        k.Text = t == QLatin1String("text") || t.startsWith(QLatin1String("character"));
        k.Blob = t == QLatin1String("bytea");
        const QString len = k.Blob ? QStringLiteral("octet_length(%1)") : QStringLiteral("length(%1::text)");
        auto s = PrepareOnce(QStringLiteral("SELECT %1, %2, max(%3) FROM %4")
                                 .arg(numeric ? QStringLiteral("min(%1)").arg(c) : QStringLiteral("0"),
                                      numeric ? QStringLiteral("max(%1)").arg(c) : QStringLiteral("0"), len.arg(c), table));
        if (s->Step()) {
            k.Min = s->ColumnInt(0);
            k.Max = s->ColumnInt(1);
            k.MaxLength = s->ColumnInt(2);
        }
        return k;
    }
    void Compact() override
    {
        if (FLevel == 0 && !FPinned)
            Simple("VACUUM");
    }
    // The server sizes its own caches.
    void SetCacheSize(qint64) override {}
    QString FilePath() const override
    {
        return QStringLiteral("postgresql://%1:%2/%3#%4").arg(FInfo.Host).arg(FInfo.Port).arg(FInfo.Database, FSchema);
    }
    void SetBusyTimeout(int ms) override
    {
        FBusyMs = std::max(ms, 0);
        SetSetting("lock_timeout", FBusyMs);
    }
    void SetRunLimit(int ms) override
    {
        FRunLimit = std::max(ms, 0);
        SetSetting("statement_timeout", FRunLimit);
    }
    void SetStopFlag(const std::atomic<bool>* flag) override { FStopFlag = flag; }
    void SetMaxSize(qint64 bytes) override
    {
        if (bytes > 0)
            RaiseEngine(nxeNotSupported, QStringLiteral("PostgreSQL nemá omezení velikosti úložiště"));
    }

    // User-written SQL: refused where it would change the schema, touch the
    // engine's own tables or end the engine's transactions; what it reaches is
    // taken from the server's plan, not from its text.
    void SetUserSql(bool on) override
    {
        if (on) {
            FReach = {};
            GrantData();
        }
        FUserSql = on;
    }
    std::unique_ptr<IBackendStatement> PrepareUserSql(const QString& sql) override
    {
        const bool was = FUserSql;
        if (!was)
            GrantData();
        FUserSql = true;
        const auto back = qScopeGuard([&] { FUserSql = was; });
        if (!was)
            FReach = {};
        return PrepareChecked(sql);
    }
    void ReadIntoTempTable(const QString& name, const QString& query,
                           const std::function<std::unique_ptr<IBackendStatement>(const QString&)>& prepare) override;
    void PauseUserSql(bool paused) override { FUserSqlPaused = paused; }
    TUserSqlReach TakeUserSqlReach() override
    {
        TUserSqlReach r;
        std::swap(r, FReach);
        return r;
    }

    // For the statements.
    void Acquire()
    {
        if (FActive)
            FActive->ReadAhead();
        FActive = nullptr;
        if (FStopFlag && FStopFlag->load(std::memory_order_relaxed))
            RaiseEngine(nxeAborted);
        if (!FDeallocate.isEmpty() && FLevel == 0 && !FPinned) {
            QByteArray sql;
            for (const QByteArray& n : std::as_const(FDeallocate))
                sql += "DEALLOCATE " + n + ";";
            FDeallocate.clear();
            RawExec(QString::fromLatin1(sql), true);
        }
    }
    void Execute(TPgStatement& s)
    {
        if (!s.IsReadOnly()) {
            if (FLevel == 0)
                Unpin();
            Touch();
        }
        Acquire();
        EnsureRole(s.IsUser());
        const TPgStatement::TParams p = s.Params();
        const int n = static_cast<int>(p.Values.size());
        if (!s.IsReadOnly() && (FLevel > 0 || FPinned)) {
            std::vector<TResult> r = Pipeline(true, [&] {
                return PQsendQueryPrepared(FConn, s.Name().constData(), n, p.Values.data(), p.Lengths.data(),
                                           p.Formats.data(), 0);
            });
            std::deque<TResult> results;
            for (TResult& x : r)
                results.push_back(std::move(x));
            s.TakeResults(std::move(results));
            return;
        }
        if (!PQsendQueryPrepared(FConn, s.Name().constData(), n, p.Values.data(), p.Lengths.data(), p.Formats.data(), 0))
            RaiseLost();
        PQsetSingleRowMode(FConn);
        FActive = &s;
        s.StartStreaming();
    }
    // The next result of the statement running on the wire; null at its end.
    TResult NextResult(TPgStatement& s)
    {
        Q_UNUSED(s)
        Wait();
        TResult r(PQgetResult(FConn));
        if (!r)
            FActive = nullptr;
        return r;
    }
    void Finished(TPgStatement& s)
    {
        if (FActive == &s)
            FActive = nullptr;
    }
    void Forget(TPgStatement& s)
    {
        Finished(s);
        std::erase(FHeld, &s);
        if (FConn && PQstatus(FConn) == CONNECTION_OK)
            FDeallocate << s.Name();
    }
    void NoteChanges(const PGresult* r)
    {
        const char* n = PQcmdTuples(const_cast<PGresult*>(r));
        if (n && *n)
            FChanges = std::strtoll(n, nullptr, 10);
    }
    [[noreturn]] void Raise(const PGresult* r)
    {
        const bool stopped = FStopFlag && FStopFlag->load(std::memory_order_relaxed);
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        TnxResult code = nxeGeneral;
        if (PQstatus(FConn) != CONNECTION_OK)
            code = nxeConnectionLost;
        else if (state)
            code = PgResultCode(QByteArray(state));
        if (stopped && code == nxeTimeout && QByteArray(state ? state : "") == "57014")
            code = nxeAborted;
        // A statement the server cancelled for its run limit ends as the limit's.
        if (!FLevel && !FPinned)
            Touch();
        if (code == nxeConnectionLost)
            RaiseLost(r ? ResultMessage(r) : QString());
        RaiseEngine(code, ResultMessage(r));
    }
    // The server's own words on why it ended the connection ("terminating
    // connection due to administrator command", "server closed the
    // connection unexpectedly") are in its language and for whoever reads
    // the log: it keeps them once per connection. The user reads the lost
    // connection's Czech text and the server's address.
    [[noreturn]] void RaiseLost(QString Server = QString())
    {
        if (Server.isEmpty())
            Server = QString::fromUtf8(PQerrorMessage(FConn));
        if (!FLossLogged) {
            FLossLogged = true;
            WriteLogLine(mtErr, QStringLiteral("PostgreSQL %1: %2: %3")
                                    .arg(Where(), EngineResultText(nxeConnectionLost), Server.simplified()));
        }
        RaiseEngine(nxeConnectionLost, QStringLiteral("PostgreSQL %1").arg(Where()));
    }

private:
    void Setup(const TBackendOptions& o)
    {
        RawExec(QStringLiteral("SET client_encoding = 'UTF8'; SET extra_float_digits = 3; "
                               "SET standard_conforming_strings = on; SET client_min_messages = warning"),
                false);
        if (!SchemaExists(FSchema)) {
            if (!o.Create)
                RaiseEngine(nxeUnknownDatabase, QStringLiteral("schéma %1 neexistuje").arg(FSchema));
            RawExec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + QuoteIdent(FSchema), false);
        }
        // The order of text keys: Czech, and Czech without case (strength 2).
        // Made with the schema; a server without ICU cannot serve the layer.
        RawExec(QStringLiteral("DO $$ BEGIN "
                               "IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_collation c JOIN pg_catalog.pg_namespace n "
                               "ON n.oid = c.collnamespace WHERE n.nspname = %1 AND c.collname = 'nx_cz') THEN "
                               "CREATE COLLATION %2.nx_cz (provider = icu, locale = 'cs-CZ'); END IF; "
                               "IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_collation c JOIN pg_catalog.pg_namespace n "
                               "ON n.oid = c.collnamespace WHERE n.nspname = %1 AND c.collname = 'nx_cz_ci') THEN "
                               "CREATE COLLATION %2.nx_cz_ci (provider = icu, locale = 'cs-CZ-u-ks-level2', "
                               "deterministic = false); END IF; "
                               // LIKE … IGNORE CASE of the dialect: the server refuses LIKE under a
                               // collation without case, so both sides are lower-cased (Unicode,
                               // by ICU) and compared under the Czech one.
                               "IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n "
                               "ON n.oid = p.pronamespace WHERE n.nspname = %1 AND p.proname = 'karbo_ilike') THEN "
                               "CREATE FUNCTION %2.karbo_ilike(v text, p text, e text) RETURNS boolean LANGUAGE sql "
                               "IMMUTABLE AS 'SELECT lower(v COLLATE %3.nx_cz) LIKE lower(p COLLATE %3.nx_cz) ESCAPE e'; "
                               "CREATE FUNCTION %2.karbo_ilike(v text, p text) RETURNS boolean LANGUAGE sql "
                               "IMMUTABLE AS 'SELECT lower(v COLLATE %3.nx_cz) LIKE lower(p COLLATE %3.nx_cz) ESCAPE ''''';"
                               " END IF; END $$")
                    .arg(SqlQuotedStr(FSchema), QuoteIdent(FSchema), SqlEscapeStr(QuoteIdent(FSchema))),
                false);
        RawExec(QStringLiteral("SET search_path = ") + QuoteIdent(FSchema), false);
        // The save point of every write in a transaction, parsed once.
        for (const auto& [name, sql] : {std::pair{"nx_savepoint", "SAVEPOINT nx_statement"},
                                        std::pair{"nx_release", "RELEASE SAVEPOINT nx_statement"}}) {
            TResult r(PQprepare(FConn, name, sql, 0, nullptr));
            if (!r || IsFailure(r.get()))
                Raise(r.get());
        }
        // The client's backends, so that the memory schema of a client whose
        // process died is found and removed.
        // Looked for first: the server checks the right to create in the
        // schema even when the table is there, and a role that may only
        // use the table has no such right.
        RawExec(QStringLiteral("DO $$ BEGIN IF to_regclass(%2) IS NULL THEN "
                               "CREATE TABLE IF NOT EXISTS %1 (token text NOT NULL, pid integer NOT NULL); END IF; END $$")
                    .arg(ClientsTable, SqlQuotedStr(ClientsTable)),
                false);
        RawExec(QStringLiteral("INSERT INTO %1 (token, pid) VALUES (%2, pg_backend_pid())")
                    .arg(ClientsTable, SqlQuotedStr(ClientToken())),
                false);
        CleanUpDeadClients();
        SetBusyTimeout(o.BusyTimeoutMs);
        if (o.ReadOnly)
            RawExec(QStringLiteral("SET default_transaction_read_only = on"), false);
    }
    // The memory schemas of the clients none of whose backends lives. Each
    // is dropped on its own: one this role may not drop (another user's) is
    // no reason to keep the others, and its rows stay, so that a program of
    // its owner, or the installation's server, removes it. Of a living
    // client only the rows of its ended backends go.
    void CleanUpDeadClients()
    {
        RawExec(QStringLiteral(
                    "DO $$ DECLARE t text; BEGIN "
                    "FOR t IN SELECT DISTINCT c.token FROM %1 c WHERE NOT EXISTS (SELECT 1 FROM %1 d JOIN "
                    "pg_catalog.pg_stat_activity a ON a.pid = d.pid WHERE d.token = c.token) LOOP "
                    "BEGIN "
                    "EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', 'nx_client_' || t); "
                    "DELETE FROM %1 WHERE token = t; "
                    "EXCEPTION WHEN OTHERS THEN NULL; END; END LOOP; "
                    "DELETE FROM %1 d WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a WHERE a.pid = d.pid) "
                    "AND EXISTS (SELECT 1 FROM %1 e JOIN pg_catalog.pg_stat_activity a ON a.pid = e.pid "
                    "WHERE e.token = d.token); "
                    "END $$")
                    .arg(ClientsTable),
                true);
        // On an installation's server, the stores of the other users whose
        // programs all died go too (the server may drop them, this login
        // may not).
        RawExec(QStringLiteral("DO $$ BEGIN IF to_regprocedure('karbo_srv.drop_dead_stores()') IS NOT NULL THEN "
                               "PERFORM karbo_srv.drop_dead_stores(); END IF; END $$"),
                true);
    }
    QString Where() const
    {
        return QStringLiteral("%1:%2/%3").arg(FInfo.Host).arg(FInfo.Port).arg(FInfo.Database);
    }
    QString SchemaOf(const QString& schema) const
    {
        if (schema.isEmpty())
            return FSchema;
        return PgFoldName(FSchemaNames.value(schema.toLower() + u'\x1f', schema));
    }
    QString Qualified(const QString& table) const { return QuoteIdent(FSchema) + u'.' + QuoteIdent(table); }
    void MapSchema(const QString& name, const QString& real)
    {
        FSchemaMap.insert(name.toLower(), QuoteIdent(real));
        FSchemaNames.insert(name.toLower(), name);
        FSchemaNames.insert(name.toLower() + u'\x1f', real);
        DropCachedStatements();
    }
    bool SchemaExists(const QString& schema)
    {
        const QByteArray s = schema.toUtf8();
        const char* v[] = {s.constData()};
        Acquire();
        TResult r(PQexecParams(FConn, "SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = $1", 1, nullptr, v,
                               nullptr, nullptr, 0));
        if (!r || IsFailure(r.get()))
            Raise(r.get());
        return PQntuples(r.get()) > 0;
    }

    // The spatial indexes' catalogue.
    static QString SpatialCatalogue(const QString& schema)
    {
        return SqlQuotedIdent(PgFoldName(schema)) + QStringLiteral(".\"nx$spatial\"");
    }
    void EnsureSpatialCatalogue(const QString& schema)
    {
        Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name text PRIMARY KEY, tbl text NOT NULL, key text NOT NULL,"
                            " grp text NOT NULL, rect text NOT NULL)")
                 .arg(SpatialCatalogue(schema)));
    }
    struct TSpatial
    {
        QString Table, Key, Group, Rect;
    };
    const TSpatial& Spatial(const QString& schema, const QString& index)
    {
        const QString s = SchemaOf(schema);
        const QString id = s + u'.' + index;
        auto it = FSpatial.find(id);
        if (it != FSpatial.end())
            return *it;
        TUserSqlPause own(*this);
        if (!TableExists(schema, QStringLiteral("nx$spatial")))
            RaiseEngine(nxeNoSuchIndex, index);
        auto q = PrepareOnce(QStringLiteral("SELECT tbl, key, grp, rect FROM %1 WHERE name = ?1").arg(SpatialCatalogue(s)));
        q->Bind(1, TnxValue::Text(index));
        if (!q->Step())
            RaiseEngine(nxeNoSuchIndex, index);
        return *FSpatial.insert(id, TSpatial{q->Column(0).AsText(), q->Column(1).AsText(), q->Column(2).AsText(),
                                             q->Column(3).AsText()});
    }

    std::unique_ptr<IBackendStatement> PrepareChecked(const QString& sql)
    {
        static const QRegularExpression refused(
            QStringLiteral("^\\s*(CREATE|ALTER|DROP|TRUNCATE|GRANT|REVOKE|COPY|VACUUM|ANALYZE|CLUSTER|REINDEX|"
                           "LOCK|SET|RESET|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE|START|END|ABORT|PREPARE|"
                           "EXECUTE|DEALLOCATE|DO|CALL|LISTEN|NOTIFY|LOAD|DISCARD|SECURITY|COMMENT|IMPORT)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        const QString s = sql.trimmed();
        const auto m = refused.match(s);
        if (m.hasMatch()) {
            const QString w = m.captured(1).toUpper();
            const bool tempView = w == QLatin1String("CREATE") &&
                                  QRegularExpression(QStringLiteral("^\\s*CREATE\\s+(TEMP|TEMPORARY)\\s+(VIEW|TABLE)\\b"),
                                                     QRegularExpression::CaseInsensitiveOption)
                                      .match(s)
                                      .hasMatch();
            if (!tempView)
                RaiseEngine(nxeStatementRefused,
                            w == QLatin1String("CREATE") || w == QLatin1String("ALTER") || w == QLatin1String("DROP")
                                ? QStringLiteral("tabulky a indexy databáze se zakládají, mění a ruší operacemi s "
                                                 "tabulkami, ne dotazem")
                                : QStringLiteral("dotaz nesmí měnit nastavení úložiště ani transakce (%1)").arg(w));
        } else {
            // Only statements that the server plans, so that the plan shows
            // all they do: a cursor, a prepared statement or an EXPLAIN that
            // runs one would hide it.
            static const QRegularExpression planned(
                QStringLiteral("^\\s*(?:\\(\\s*)*(SELECT|WITH|VALUES|TABLE|INSERT|UPDATE|DELETE|MERGE)\\b"),
                QRegularExpression::CaseInsensitiveOption);
            if (!planned.match(s).hasMatch())
                RaiseEngine(nxeStatementRefused, QStringLiteral("dotaz smí jen číst a měnit data (%1)")
                                                     .arg(s.section(QRegularExpression(QStringLiteral("\\s")), 0, 0)));
        }
        FChecking = true;
        const auto back = qScopeGuard([this] { FChecking = false; });
        auto st = PrepareRaw(sql);
        auto& pg = *static_cast<TPgStatement*>(st.get());
        pg.MarkUser();
        NoteReach(pg);
        return st;
    }
    // The relations of the statement's plan, as the server resolved them.
    void NoteReach(TPgStatement& st)
    {
        const QString sql = st.Sql().trimmed();
        Acquire();
        QByteArray explain = "EXPLAIN (VERBOSE, FORMAT JSON) EXECUTE " + st.Name();
        const int n = static_cast<int>(st.Params().Values.size());
        // A temporary table or view made from a query reaches what its query
        // reaches; the view is noted as made.
        static const QRegularExpression made(
            QStringLiteral("^CREATE\\s+(?:TEMP|TEMPORARY)\\s+(TABLE|VIEW)\\s+(\"(?:[^\"]|\"\")*\"|[^\\s(]+)\\s+AS\\s+(.*)$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        if (sql.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)) {
            const auto m = made.match(sql);
            if (!m.hasMatch() || n > 0)
                return;
            if (m.captured(1).compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0) {
                QString view = m.captured(2);
                if (view.startsWith(u'"'))
                    view = view.mid(1, view.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
                // What it reads is resolved whenever it is read, as on SQLite.
                FReach.ViewsMade.append({QStringLiteral("pg_temp"), view});
                return;
            }
            // An empty result table made ahead of its rows says what its query reaches.
            static const QRegularExpression noData(QStringLiteral("\\s+WITH\\s+(?:NO\\s+)?DATA\\s*$"),
                                                   QRegularExpression::CaseInsensitiveOption);
            explain = "EXPLAIN (VERBOSE, FORMAT JSON) " + m.captured(3).remove(noData).toUtf8();
        }
        if (n > 0) {
            QByteArrayList nulls;
            for (int i = 0; i < n; ++i)
                nulls << "NULL";
            explain += "(" + nulls.join(", ") + ")";
        }
        std::vector<TResult> r = Pipeline(FLevel > 0 || FPinned, [&] {
            return PQsendQueryParams(FConn, explain.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        });
        if (r.empty() || PQresultStatus(r[0].get()) != PGRES_TUPLES_OK || PQntuples(r[0].get()) < 1)
            RaiseEngine(nxeStatementRefused, QStringLiteral("plán dotazu nelze zjistit: ") +
                                                 (r.empty() ? QString() : ResultMessage(r[0].get())));
        const QString plan = QString::fromUtf8(PQgetvalue(r[0].get(), 0, 0));
        // Functions that run SQL given as text, read a table named by a
        // value, or change the role or a setting of the connection: what they
        // reach is in no plan, and a role changed back would lift the data
        // role's limits for what follows. Large objects are no data of the
        // engine, and the server writes them even where it may only read.
        // Notices, advisory locks and logical messages are seen by other
        // sessions: a statement that only reads would hand what it read,
        // a protected table's rows among them, to whoever listens there.
        static const QRegularExpression hidden(
            QStringLiteral("\\b(set_config|(?:query|cursor|table|schema|database)_to_xml\\w*|ts_stat|ts_rewrite|"
                           "dblink\\w*|lo_\\w+|lowrite|pg_notify|pg_(?:try_)?advisory\\w*|"
                           "pg_logical_emit_message)\\s*\\("),
            QRegularExpression::CaseInsensitiveOption);
        if (const auto h = hidden.match(plan); h.hasMatch())
            RaiseEngine(nxeStatementRefused, QStringLiteral("dotaz nesmí volat funkci %1").arg(h.captured(1)));
        CheckPlanObjects(plan);
        static const QRegularExpression relation(
            QStringLiteral("\"Relation Name\":\\s*\"((?:[^\"\\\\]|\\\\.)*)\",\\s*\"Schema\":\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
        auto it = relation.globalMatch(plan);
        QSet<QString> seen;
        for (const auto& t : std::as_const(FReach.Tables))
            seen.insert(t.Schema + u'\x1f' + t.Name);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString name = m.captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\""));
            const QString schema = m.captured(2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
            // The connection's temporary tables (the results of queries
            // among them) are no engine's tables, whatever their names.
            if (schema.startsWith(QLatin1String("pg_temp")) || schema == QLatin1String("pg_catalog") ||
                schema == QLatin1String("information_schema"))
                continue;
            if (name.startsWith(QLatin1String("nx$"), Qt::CaseInsensitive))
                RaiseEngine(nxeStatementRefused, QStringLiteral("dotaz nesmí číst ani měnit slovník databáze (%1)").arg(name));
            const QString shown = schema == FSchema ? QStringLiteral("main") : schema;
            if (seen.contains(shown + u'\x1f' + name))
                continue;
            seen.insert(shown + u'\x1f' + name);
            FReach.Tables.append({shown, name});
        }
    }

    // Whether user SQL may use the objects of Schema: those of the server's
    // catalogue, of the installation (a schema of the database's owner, a
    // superuser's or a role no other login acts as) and of the login itself
    // (its memory store). A schema another login may act as owner of (his
    // own, or one given to a group he is in) is his, whatever name it goes
    // by (a database prefix of the dialect names any schema). A
    // temporary schema holds the connection's own results; no function
    // there is anybody's to trust.
    bool TrustedSchema(const QString& schema, bool relation)
    {
        if (schema.startsWith(QLatin1String("pg_temp")))
            return relation;
        if (const auto it = FTrustedSchemas.constFind(schema); it != FTrustedSchemas.cend())
            return *it;
        const QByteArray s = schema.toUtf8();
        const char* v[] = {s.constData()};
        Acquire();
        TResult r(PQexecParams(FConn,
                               "SELECT n.nspowner IN (u.oid, d.datdba) OR o.rolsuper OR NOT EXISTS (SELECT 1 FROM "
                               "pg_catalog.pg_roles l WHERE l.rolcanlogin AND NOT l.rolsuper AND l.oid NOT IN (u.oid, "
                               "d.datdba) AND pg_catalog.pg_has_role(l.oid, n.nspowner, 'MEMBER')) "
                               "FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_roles o ON o.oid = n.nspowner, "
                               "(SELECT oid FROM pg_catalog.pg_roles WHERE rolname = session_user) u, (SELECT datdba "
                               "FROM pg_catalog.pg_database WHERE datname = pg_catalog.current_database()) d "
                               "WHERE n.nspname = $1",
                               1, nullptr, v, nullptr, nullptr, 0));
        if (!r || IsFailure(r.get()))
            Raise(r.get());
        const bool trusted = PQntuples(r.get()) == 1 && QByteArray(PQgetvalue(r.get(), 0, 0)) == "t";
        FTrustedSchemas.insert(schema, trusted);
        return trusted;
    }
    // Every table, function, operator and type that a plan uses must be of
    // a trusted schema. Another user's object would run his code under
    // whoever runs the statement, and a function of his may set the role
    // back to the login's: a stored condition or query of his, run by an
    // administrator's program, would administer with his rights.
    void CheckPlanObjects(const QString& plan)
    {
        static const QString ident = QStringLiteral("(\"(?:[^\"]|\"\")*\"|[A-Za-z_][A-Za-z0-9_$]*)");
        static const QRegularExpression used(QStringLiteral("(?<![A-Za-z0-9_$\".])%1\\s*\\.\\s*%1\\s*(\\()?")
                                                 .arg(ident));
        static const QSet<QString> names{QStringLiteral("Alias"),     QStringLiteral("Relation Name"),
                                         QStringLiteral("Schema"),    QStringLiteral("Function Name"),
                                         QStringLiteral("CTE Name"),  QStringLiteral("Subplan Name"),
                                         QStringLiteral("Node Type"), QStringLiteral("Index Name")};
        const auto unquote = [](QString n) {
            if (n.startsWith(u'"'))
                return n.mid(1, n.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            return n.toLower();
        };
        const auto refuse = [](const QString& what) {
            RaiseEngine(nxeStatementRefused,
                        QStringLiteral("dotaz smí užít jen tabulky a funkce databází programu (%1)").arg(what));
        };
        // What stands in a literal is no name.
        static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
        const auto text = [&](QString expr) {
            expr.replace(literal, QStringLiteral("''"));
            // An operator of a schema not on the path: OPERATOR(schema.symbol).
            static const QRegularExpression op(QStringLiteral("OPERATOR\\(\\s*%1\\s*\\.").arg(ident),
                                               QRegularExpression::CaseInsensitiveOption);
            auto ops = op.globalMatch(expr);
            while (ops.hasNext()) {
                const auto m = ops.next();
                if (!TrustedSchema(unquote(m.captured(1)), false))
                    refuse(m.captured(0).trimmed());
            }
            auto it = used.globalMatch(expr);
            while (it.hasNext()) {
                const auto m = it.next();
                const qsizetype at = m.capturedStart(0);
                const bool type = at >= 2 && expr.mid(at - 2, 2) == QLatin1String("::");
                // A column of a table (alias.name) is no call.
                if (!type && m.captured(3).isEmpty())
                    continue;
                if (!TrustedSchema(unquote(m.captured(1)), false))
                    refuse(m.captured(0).trimmed());
            }
        };
        std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& v) {
            if (v.isString()) {
                // The expressions of a list (output columns, sort and group keys).
                text(v.toString());
            } else if (v.isArray()) {
                for (const QJsonValue& x : v.toArray())
                    walk(x);
            } else if (v.isObject()) {
                const QJsonObject o = v.toObject();
                if (o.contains(QLatin1String("Schema"))) {
                    const QString schema = o.value(QLatin1String("Schema")).toString();
                    const bool relation = o.contains(QLatin1String("Relation Name"));
                    if (!TrustedSchema(schema, relation))
                        refuse(schema + u'.' +
                               o.value(relation ? QLatin1String("Relation Name") : QLatin1String("Function Name")).toString());
                }
                for (auto it = o.begin(); it != o.end(); ++it) {
                    if (it.value().isString()) {
                        if (!names.contains(it.key()))
                            text(it.value().toString());
                    } else {
                        walk(it.value());
                    }
                }
            }
        };
        walk(QJsonDocument::fromJson(plan.toUtf8()).array());
    }

    // The connection's role as the next statement needs it: the data role
    // for user SQL, the login for the engine's own.
    void EnsureRole(bool data)
    {
        const TRole want = data ? TRole::Data : TRole::Login;
        // A statement in a transaction that failed fails anyway.
        if (FRole == want || !FConn || PQstatus(FConn) != CONNECTION_OK ||
            PQtransactionStatus(FConn) == PQTRANS_INERROR)
            return;
        if (data)
            ProvideDataRole();
        const QByteArray sql = data ? "SET ROLE " + SqlQuotedIdent(FRunRole).toUtf8() : QByteArray("RESET ROLE");
        FRole = TRole::Unknown;
        TResult r(PQexec(FConn, sql.constData()));
        if (!r || IsFailure(r.get()))
            Raise(r.get());
        FRole = want;
    }
    // The data role made when missing and held by the login (once per connection).
    void ProvideDataRole()
    {
        if (FDataRoleReady)
            return;
        if (FLevel == 0)
            Unpin();
        // The server of an installation gives each user a role of his own
        // for his SQL: the data role's rights and those of the protected
        // tables whose passwords he gave.
        const auto ask = [&](const char* sql) {
            std::vector<TResult> r = Pipeline(FLevel > 0 || FPinned, [&] {
                return PQsendQueryParams(FConn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
            });
            if (r.empty() || IsFailure(r[0].get()))
                RaiseEngine(nxeStatementRefused, QStringLiteral("roli dotazů uživatele nelze připravit: %1")
                                                     .arg(r.empty() ? QString() : ResultMessage(r[0].get())));
            return std::move(r[0]);
        };
        if (PQntuples(ask("SELECT 1 FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                          "WHERE n.nspname = 'karbo_srv' AND p.proname = 'my_data_role' AND "
                          "pg_catalog.has_function_privilege(p.oid, 'EXECUTE')")
                          .get()) == 1) {
            const TResult r = ask("SELECT karbo_srv.my_data_role()");
            if (PQntuples(r.get()) == 1) {
                FRunRole = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
                FDataRoleReady = true;
                return;
            }
        }
        const QString name = SqlQuotedStr(FDataRole);
        const QByteArray sql =
            QStringLiteral("DO $$ BEGIN "
                           "IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = %1) THEN "
                           "BEGIN CREATE ROLE %2 NOLOGIN NOINHERIT; "
                           "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END; END IF; "
                           "IF NOT pg_catalog.pg_has_role(current_user, %1, 'USAGE') THEN GRANT %2 TO CURRENT_USER; "
                           "END IF; END $$")
                .arg(name, SqlQuotedIdent(FDataRole))
                .toUtf8();
        std::vector<TResult> r = Pipeline(FLevel > 0 || FPinned, [&] {
            return PQsendQueryParams(FConn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        });
        if (r.empty() || IsFailure(r[0].get()))
            RaiseEngine(nxeStatementRefused,
                        QStringLiteral("dotaz uživatele běží pod rolí %1, kterou nelze připravit (je třeba právo "
                                       "CREATEROLE nebo role založená správcem): %2")
                            .arg(FDataRole, r.empty() ? QString() : ResultMessage(r[0].get())));
        FDataRoleReady = true;
    }
    // The data role's privileges brought up to the tables of every schema
    // the connection reaches, before user SQL runs: the data tables, views and
    // their numbering may be read and written, the engine's own tables never.
    // The login grants what it may grant (what it owns or holds with the grant
    // option); the rest is the provisioning's. A grant that fails fails the
    // statement, unless another client gave the same one at the same moment;
    // a dictionary table the data role still reaches refuses the statement.
    void GrantData()
    {
        Acquire();
        EnsureRole(false);
        ProvideDataRole();
        if (FLevel == 0)
            Unpin();
        QStringList schemas{SqlQuotedStr(FSchema)};
        for (auto it = FSchemaMap.cbegin(); it != FSchemaMap.cend(); ++it)
            schemas << SqlQuotedStr(PgFoldName(FSchemaNames.value(it.key() + u'\x1f')));
        const QString role = SqlQuotedStr(FDataRole);
        const QByteArray sql =
            QStringLiteral(
                "DO $$ DECLARE r record; BEGIN "
                "FOR r IN SELECT n.nspname AS s, n.oid AS o FROM pg_catalog.pg_namespace n "
                "WHERE n.nspname = ANY (ARRAY[%1]) AND NOT pg_catalog.has_schema_privilege(%2, n.oid, 'USAGE') "
                "AND pg_catalog.has_schema_privilege(current_user, n.oid, 'USAGE WITH GRANT OPTION') LOOP "
                "BEGIN EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', r.s, %2); "
                "EXCEPTION WHEN OTHERS THEN "
                "IF NOT pg_catalog.has_schema_privilege(%2, r.o, 'USAGE') THEN RAISE; END IF; END; END LOOP; "
                "FOR r IN SELECT n.nspname AS s, c.relname AS t, c.oid AS o, c.relkind = 'S' AS seq, "
                "lower(c.relname) LIKE 'nx$%' AS own FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                "ON n.oid = c.relnamespace WHERE n.nspname = ANY (ARRAY[%1]) "
                "AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') AND CASE "
                "WHEN lower(c.relname) LIKE 'nx$%' AND c.relkind = 'S' THEN "
                "pg_catalog.has_sequence_privilege(%2, c.oid, 'USAGE, SELECT, UPDATE') "
                "WHEN lower(c.relname) LIKE 'nx$%' THEN "
                "pg_catalog.has_table_privilege(%2, c.oid, 'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') "
                "WHEN c.relkind = 'S' THEN NOT pg_catalog.has_sequence_privilege(%2, c.oid, 'USAGE') "
                "AND pg_catalog.has_sequence_privilege(current_user, c.oid, 'USAGE WITH GRANT OPTION') "
                "ELSE NOT pg_catalog.has_table_privilege(%2, c.oid, 'DELETE') "
                "AND pg_catalog.has_table_privilege(current_user, c.oid, 'DELETE WITH GRANT OPTION') END LOOP "
                "BEGIN EXECUTE format(CASE WHEN r.own AND r.seq THEN 'REVOKE ALL ON SEQUENCE %I.%I FROM %I' "
                "WHEN r.own THEN 'REVOKE ALL ON TABLE %I.%I FROM %I' "
                "WHEN r.seq THEN 'GRANT USAGE ON SEQUENCE %I.%I TO %I' "
                "ELSE 'GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %I.%I TO %I' END, r.s, r.t, %2); "
                "EXCEPTION WHEN OTHERS THEN IF r.own OR (r.seq AND NOT "
                "pg_catalog.has_sequence_privilege(%2, r.o, 'USAGE')) OR (NOT r.seq AND NOT "
                "pg_catalog.has_table_privilege(%2, r.o, 'DELETE')) THEN RAISE; END IF; END; "
                "IF r.own AND (CASE WHEN r.seq THEN pg_catalog.has_sequence_privilege(%2, r.o, 'USAGE, SELECT, UPDATE') "
                "ELSE pg_catalog.has_table_privilege(%2, r.o, "
                "'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') END) THEN "
                "RAISE EXCEPTION 'role % smí k tabulce %.% slovníku databáze; dotaz uživatele nelze spustit', "
                "%2, r.s, r.t USING ERRCODE = '42501'; END IF; END LOOP; END $$")
                .arg(schemas.join(QStringLiteral(", ")), role)
                .toUtf8();
        std::vector<TResult> r = Pipeline(FLevel > 0 || FPinned, [&] {
            return PQsendQueryParams(FConn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        });
        if (r.empty() || IsFailure(r[0].get()))
            Raise(r.empty() ? nullptr : r[0].get());
    }

    void SetSetting(const char* name, int ms)
    {
        if (!FConn || PQtransactionStatus(FConn) == PQTRANS_INERROR)
            return;
        Acquire();
        std::vector<TResult> r = Pipeline(FLevel > 0 || FPinned, [&] {
            const QByteArray sql = QByteArray("SET ") + name + " = " + QByteArray::number(ms);
            return PQsendQueryParams(FConn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        });
        Q_UNUSED(r)
    }

    // Sends what Send sends (one or more commands of the extended protocol)
    // in one round trip, under a save point of its own when Guard is set,
    // and gives the last result of each command Send sent. On a failure
    // the save point is rolled back, so that the transaction goes on.
    template <class F>
    std::vector<TResult> Pipeline(bool guard, F send)
    {
        if (PQstatus(FConn) != CONNECTION_OK)
            RaiseLost();
        if (!PQenterPipelineMode(FConn))
            RaiseLost();
        bool ok = true;
        if (guard)
            ok = PQsendQueryPrepared(FConn, "nx_savepoint", 0, nullptr, nullptr, nullptr, 0);
        ok = ok && send();
        if (guard)
            ok = ok && PQsendQueryPrepared(FConn, "nx_release", 0, nullptr, nullptr, nullptr, 0);
        ok = ok && PQpipelineSync(FConn);
        std::vector<TResult> results;
        bool failed = false;
        // Every command's results end with a null; the sync closes the batch.
        TResult last;
        for (;;) {
            Wait();
            TResult r(PQgetResult(FConn));
            if (!r) {
                if (last)
                    results.push_back(std::move(last));
                if (PQstatus(FConn) != CONNECTION_OK)
                    break;
                continue;
            }
            const ExecStatusType st = PQresultStatus(r.get());
            if (st == PGRES_PIPELINE_SYNC)
                break;
            if (st == PGRES_FATAL_ERROR)
                failed = true;
            if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
                NoteChanges(r.get());
            if (!last || IsFailure(r.get()) || !IsFailure(last.get()))
                last = std::move(r);
        }
        PQexitPipelineMode(FConn);
        if (!ok || PQstatus(FConn) != CONNECTION_OK)
            RaiseLost();
        if (guard) {
            // The first result is the save point's, the last the release's.
            if (failed && PQtransactionStatus(FConn) == PQTRANS_INERROR)
                RawExec(QStringLiteral("ROLLBACK TO SAVEPOINT nx_statement; RELEASE SAVEPOINT nx_statement"), false);
            if (!results.empty())
                results.erase(results.begin());
            if (!results.empty())
                results.pop_back();
        }
        return results;
    }
    // A statement without parameters or rows; the engine's own.
    void Simple(const QByteArray& sql) { RawExec(QString::fromLatin1(sql), false); }
    void RawExec(const QString& sql, bool quiet)
    {
        if (!quiet)
            Acquire();
        else if (FActive)
            FActive->ReadAhead();
        if (PQstatus(FConn) != CONNECTION_OK) {
            if (quiet)
                return;
            RaiseLost();
        }
        const QByteArray utf = sql.toUtf8();
        if (!PQsendQuery(FConn, utf.constData())) {
            if (quiet)
                return;
            RaiseLost();
        }
        TResult failure;
        for (;;) {
            Wait();
            TResult r(PQgetResult(FConn));
            if (!r)
                break;
            if (IsFailure(r.get()) && !failure)
                failure = std::move(r);
        }
        if (PQstatus(FConn) != CONNECTION_OK && !quiet)
            RaiseLost();
        if (failure && !quiet)
            Raise(failure.get());
    }
    // Waits for the server's answer; the stop flag cancels the running statement.
    void Wait()
    {
        bool cancelled = false;
        while (PQisBusy(FConn)) {
            pollfd p{PQsocket(FConn), POLLIN, 0};
            if (p.fd < 0)
                return;
            poll(&p, 1, 20);
            if (!PQconsumeInput(FConn))
                return;
            if (!cancelled && FStopFlag && FStopFlag->load(std::memory_order_relaxed)) {
                cancelled = true;
                if (PGcancel* c = PQgetCancel(FConn)) {
                    char err[256];
                    PQcancel(c, err, sizeof err);
                    PQfreeCancel(c);
                }
            }
        }
    }

    // A snapshot outside a transaction is a read-only transaction that sees
    // the store as it stood at its first read.
    void Pin()
    {
        if (FPinned)
            return;
        try {
            Simple("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        } catch (const EEngineError&) {
            Touch();
            return;
        }
        FPinned = true;
        ++FSerial;
        ++FEpoch;
    }
    void Unpin()
    {
        if (!FPinned)
            return;
        ResetHeld();
        FPinned = false;
        ++FSerial;
        try {
            Simple("COMMIT");
        } catch (const EEngineError&) {
        }
    }
    void Touch()
    {
        ResetHeld();
        ++FEpoch;
        ++FSerial;
    }
    void ResetHeld()
    {
        for (IBackendStatement* s : std::exchange(FHeld, {}))
            s->Reset();
    }

    TPgConnectInfo FInfo;
    QString FSchema;
    PGconn* FConn = nullptr;
    TPgStatement* FActive = nullptr; // the statement whose rows are on the wire
    int FLevel = 0;
    qint64 FChanges = 0;
    quint64 FStatementNumber = 0;
    quint64 FGeneration = 1;
    QByteArrayList FDeallocate;      // statements gone, to be dropped on the server
    std::unordered_map<QString, std::unique_ptr<IBackendStatement>> FCache;
    QHash<QString, QString> FSchemaMap;   // the layer's schema names (lower case) -> the server's, quoted
    QHash<QString, QString> FSchemaNames; // name as given; name + 0x1f -> the server's schema
    QSet<QString> FMemorySchemas;
    bool FMemoryUsed = false;
    QHash<QString, TSpatial> FSpatial;
    QHash<QString, bool> FServerDefines;  // by the server's schema name
    QHash<QString, bool> FServerChecks;   // ServerChecksPasswords, by the server's schema name
    std::vector<IBackendStatement*> FHeld;
    int FSnapshots = 0;
    bool FPinned = false;
    quint64 FEpoch = 1, FSerial = 1;
    int FBusyMs = 0, FRunLimit = 0;
    const std::atomic<bool>* FStopFlag = nullptr;
    bool FUserSql = false, FUserSqlPaused = false;
    bool FChecking = false; // a statement of user SQL is being checked
    enum class TRole { Unknown, Login, Data };
    QString FDataRole;
    QString FRunRole;  // what user SQL runs under: the data role, or the user's own on an installation's server
    TRole FRole = TRole::Login;    // the role the server runs the connection's statements as
    bool FDataRoleReady = false;
    TUserSqlReach FReach;
    // TrustedSchema's answers, by schema.
    QHash<QString, bool> FTrustedSchemas;
    bool FLossLogged = false;
};

void TPgConnection::ReadIntoTempTable(const QString& name, const QString& query,
                                      const std::function<std::unique_ptr<IBackendStatement>(const QString&)>& prepare)
{
    const QString numbered =
        QStringLiteral("SELECT row_number() OVER () AS %1, q.* FROM (%2) AS q").arg(RowNumber(), query);
    // A transaction that may only read makes no table: the table is made
    // empty ahead, and its rows written in one.
    {
        auto make = prepare(QStringLiteral("CREATE TEMP TABLE %1 AS %2 WITH NO DATA").arg(QuoteIdent(name), numbered));
        while (make->Step()) {
        }
    }
    // A read that fails leaves no table behind, as one statement would.
    bool kept = false;
    const auto drop = qScopeGuard([&] {
        if (kept)
            return;
        try {
            const QByteArray sql = ("DROP TABLE IF EXISTS " + TempTable(name)).toUtf8();
            Acquire();
            Pipeline(FLevel > 0 || FPinned, [&] {
                return PQsendQueryParams(FConn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
            });
        } catch (const EEngineError&) {
            // The connection's temporary tables go with it.
        }
    });
    auto fill = prepare(QStringLiteral("INSERT INTO %1 %2").arg(TempTable(name), numbered));
    if (FLevel == 0) {
        Unpin();
        Simple("BEGIN READ ONLY");
        ++FLevel;
        Touch();
        bool done = false;
        const auto end = qScopeGuard([&] {
            if (!done) {
                FRole = TRole::Unknown;
                RawExec(QStringLiteral("ROLLBACK"), true);
            }
            --FLevel;
            Touch();
        });
        while (fill->Step()) {
        }
        fill->Reset();
        Simple("COMMIT");
        done = true;
        kept = true;
        return;
    }
    // Inside a transaction that writes, the query is read in a save point
    // that may only read. What a save point wrote goes when it is undone, so
    // the rows come out of it and are written after it, a batch at a time:
    // never the whole result at once.
    fill.reset();
    int count = 0;
    const QString text = PgStatementText(numbered, FSchemaMap, count);
    if (count > 0)
        RaiseEngine(nxeStatementRefused, QStringLiteral("dotaz s parametry nelze číst do výsledku"));
    const QByteArray declare = ("DECLARE nx_read NO SCROLL CURSOR FOR " + text).toUtf8();
    auto send = [this](const char* sql) {
        return PQsendQueryParams(FConn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
    };
    Acquire();
    EnsureRole(true);
    Touch();
    {
        // The cursor starts where writes are allowed; only its rows come in
        // the save point. A query that locks or writes rows is no read.
        const QByteArray explain = ("EXPLAIN (FORMAT JSON) " + text).toUtf8();
        std::vector<TResult> r = Pipeline(true, [&] { return send(explain.constData()); });
        if (r.empty() || IsFailure(r[0].get()))
            Raise(r.empty() ? nullptr : r[0].get());
        const QString plan = QString::fromUtf8(PQgetvalue(r[0].get(), 0, 0));
        if (plan.contains(QLatin1String("\"LockRows\"")) || plan.contains(QLatin1String("\"ModifyTable\"")))
            RaiseEngine(nxeReadOnly, QStringLiteral("dotaz, který zamyká nebo mění řádky, nelze spustit jako čtení"));
    }
    {
        std::vector<TResult> r = Pipeline(true, [&] { return send(declare.constData()); });
        if (r.empty() || IsFailure(r[0].get()))
            Raise(r.empty() ? nullptr : r[0].get());
    }
    const auto close = qScopeGuard([&] {
        try {
            Pipeline(true, [&] { return send("CLOSE nx_read"); });
        } catch (const EEngineError&) {
            // A connection that is gone took the cursor with it.
        }
    });
    const QByteArray into = ("INSERT INTO " + TempTable(name) + " VALUES ").toUtf8();
    int batch = 0;
    for (;;) {
        std::vector<TResult> r = Pipeline(false, [&] {
            return send("SAVEPOINT nx_read") && send("SET LOCAL transaction_read_only = on") &&
                   send(batch ? QByteArray("FETCH " + QByteArray::number(batch) + " FROM nx_read").constData()
                              : "FETCH 1 FROM nx_read") &&
                   send("ROLLBACK TO SAVEPOINT nx_read") && send("RELEASE SAVEPOINT nx_read");
        });
        if (r.size() < 3 || IsFailure(r[2].get())) {
            if (PQtransactionStatus(FConn) == PQTRANS_INERROR)
                RawExec(QStringLiteral("ROLLBACK TO SAVEPOINT nx_read; RELEASE SAVEPOINT nx_read"), false);
            Raise(r.size() < 3 ? nullptr : r[2].get());
        }
        const PGresult* rows = r[2].get();
        const int n = PQnfields(rows), got = PQntuples(rows);
        if (got > 0) {
            std::vector<Oid> types(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c)
                types[static_cast<size_t>(c)] = PQftype(rows, c);
            QByteArray sql = into;
            std::vector<const char*> values;
            std::vector<Oid> params;
            for (int i = 0; i < got; ++i) {
                sql += i ? ", (" : "(";
                for (int c = 0; c < n; ++c) {
                    sql += (c ? ", $" : "$") + QByteArray::number(static_cast<qint64>(values.size()) + 1);
                    values.push_back(PQgetisnull(rows, i, c) ? nullptr : PQgetvalue(rows, i, c));
                    params.push_back(types[static_cast<size_t>(c)]);
                }
                sql += ')';
            }
            std::vector<TResult> w = Pipeline(true, [&] {
                return PQsendQueryParams(FConn, sql.constData(), static_cast<int>(values.size()), params.data(),
                                         values.data(), nullptr, nullptr, 0) != 0;
            });
            if (w.empty() || IsFailure(w[0].get()))
                Raise(w.empty() ? nullptr : w[0].get());
        }
        // The first batch is one row; the rest as many as the statement's
        // parameters allow, up to 500.
        const int wanted = batch ? batch : std::clamp(30000 / std::max(n, 1), 1, 500);
        if (batch && got < batch)
            break;
        if (!batch && got == 0)
            break;
        batch = wanted;
    }
    kept = true;
}

TPgStatement::~TPgStatement()
{
    if (FRunning && FStreaming)
        ReadAhead();
    FC.Forget(*this);
}

TPgStatement::TParams TPgStatement::Params() const
{
    TParams p;
    const size_t n = FValues.size();
    p.Data.resize(n);
    p.Values.resize(n);
    p.Lengths.resize(n);
    p.Formats.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const TnxValue& v = FValues[i];
        const Oid type = i < FParamTypes.size() ? FParamTypes[i] : 0;
        QByteArray& d = p.Data[i];
        int format = 0;
        if (v.IsNull()) {
            p.Values[i] = nullptr;
            continue;
        }
        if (v.IsInt()) {
            if (type == BoolOid)
                d = v.AsInt() ? "t" : "f";
            else
                d = QByteArray::number(v.AsInt());
        } else if (v.IsFloat()) {
            const double f = v.AsFloat();
            if (std::isnan(f))
                d = "NaN";
            else if (std::isinf(f))
                d = f > 0 ? "Infinity" : "-Infinity";
            else if (type == Int2Oid || type == Int4Oid || type == Int8Oid)
                d = QByteArray::number(static_cast<qint64>(std::llround(f)));
            else
                d = QByteArray::number(f, 'g', 17);
        } else if (v.IsText()) {
            d = v.TextRef().toUtf8();
            // Bytes of a bytea parameter are taken as they are, never decoded.
            format = type == ByteaOid ? 1 : 0;
        } else {
            d = v.BytesRef();
            format = 1;
        }
        p.Values[i] = d.constData();
        p.Lengths[i] = static_cast<int>(d.size());
        p.Formats[i] = format;
    }
    return p;
}

bool TPgStatement::Step()
{
    FDecoded.clear();
    if (FRow && ++FAt < PQntuples(FRow.get()))
        return true;
    FRow.reset();
    FAt = 0;
    if (!FRunning)
        FC.Execute(*this);
    for (;;) {
        TResult r = Next();
        if (!r) {
            FRunning = false;
            FStreaming = false;
            FC.Finished(*this);
            return false;
        }
        switch (PQresultStatus(r.get())) {
        case PGRES_SINGLE_TUPLE:
            FRow = std::move(r);
            return true;
        case PGRES_TUPLES_OK:
            // Rows of an execution run whole, or the end of a streamed one.
            FC.NoteChanges(r.get());
            if (PQntuples(r.get()) > 0) {
                FRow = std::move(r);
                return true;
            }
            continue;
        case PGRES_COMMAND_OK:
            FC.NoteChanges(r.get());
            continue;
        default:
            if (IsFailure(r.get())) {
                // The rest of the execution is read and dropped first.
                Stop();
                FC.Raise(r.get());
            }
            continue;
        }
    }
}

TResult TPgStatement::Next()
{
    if (!FAhead.empty()) {
        TResult r = std::move(FAhead.front());
        FAhead.pop_front();
        return r;
    }
    if (!FStreaming)
        return nullptr;
    TResult r = FC.NextResult(*this);
    if (!r)
        FStreaming = false;
    return r;
}

void TPgStatement::ReadAhead()
{
    if (!FRunning || !FStreaming)
        return;
    FStreaming = false;
    for (;;) {
        TResult r = FC.NextResult(*this);
        if (!r)
            break;
        FAhead.push_back(std::move(r));
    }
    FC.Finished(*this);
}

void TPgStatement::Stop()
{
    if (FRunning && FStreaming) {
        FStreaming = false;
        while (FC.NextResult(*this)) {
        }
    }
    FC.Finished(*this);
    FRunning = false;
    FAhead.clear();
    FRow.reset();
    FAt = 0;
}

} // namespace

bool PgIsLocalHost(const QString& host)
{
    return host.isEmpty() || host.startsWith(u'/') || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1");
}

const char* const cNoPassFile = "/dev/null/karbolinex-no-passfile";

QList<QPair<QByteArray, QByteArray>> PgConnectParams(const TPgConnectInfo& info, bool withPassword)
{
    QList<QPair<QByteArray, QByteArray>> p;
    auto add = [&p](const char* key, const QByteArray& value) { p.append(qMakePair(QByteArray(key), value)); };
    add("host", info.Host.toUtf8());
    add("port", QByteArray::number(info.Port));
    add("dbname", info.Database.toUtf8());
    add("user", info.User.toUtf8());
    if (withPassword && !info.Password.isEmpty())
        add("password", info.Password.toUtf8());
    add("connect_timeout", QByteArray::number(std::max(1, info.ConnectTimeoutS)));
    add("application_name", info.ApplicationName.toUtf8());
    // No connection setting comes from the environment or a service file,
    // and no password from the user's password file: a path that cannot
    // exist (nothing lies below /dev/null), which libpq passes over without
    // a word, where /dev/null itself made it warn on the console that the
    // file "is not a plain file".
    add("passfile", cNoPassFile);
    if (!info.SslRootCert.isEmpty()) {
        add("sslmode", "verify-full");
        add("sslrootcert", info.SslRootCert.toUtf8());
    } else {
        add("sslmode", PgIsLocalHost(info.Host) ? "prefer" : "require");
    }
    return p;
}

QString PgConnectFailure(const TPgConnectInfo& info, const QString& message, QByteArray& sqlState)
{
    const QString where = PgIsLocalHost(info.Host) && info.Host.startsWith(u'/')
                              ? QStringLiteral("%1 (port %2)").arg(info.Host).arg(info.Port)
                              : QStringLiteral("%1:%2").arg(info.Host).arg(info.Port);
    const auto has = [&](const char* text) { return message.contains(QLatin1String(text), Qt::CaseInsensitive); };
    QString why;
    if (has("password authentication failed") || has("no password supplied") || has("authentication failed") ||
        (has("role \"") && has("does not exist"))) {
        sqlState = "28P01";
        why = QStringLiteral("server %1 odmítl přihlášení uživatele %2").arg(where, info.User);
    } else if (has("is not permitted to log in")) {
        // The password was right: the role may not log in (a locked account).
        sqlState = "28000";
        why = QStringLiteral("server %1 nedovolí přihlášení uživatele %2").arg(where, info.User);
    } else if (has("database \"") && has("does not exist")) {
        sqlState = "3D000";
        why = QStringLiteral("databáze %1 na serveru %2 neexistuje").arg(info.Database, where);
    } else if (has("permission denied for database")) {
        sqlState = "42501";
        why = QStringLiteral("uživatel %1 nemá právo CONNECT k databázi %2").arg(info.User, info.Database);
    } else if (has("could not translate host name") || has("Name or service not known")) {
        sqlState = "08001";
        why = QStringLiteral("počítač %1 nebyl nalezen").arg(info.Host);
    } else if (has("Connection refused") || has("No such file or directory")) {
        sqlState = "08001";
        why = QStringLiteral("na adrese %1 žádný server nenaslouchá (spojení odmítnuto)").arg(where);
    } else if (has("timeout expired")) {
        sqlState = "08001";
        why = QStringLiteral("server %1 neodpověděl včas").arg(where);
    } else {
        sqlState = "08001";
        why = QStringLiteral("se serverem %1 se nepodařilo spojit").arg(where);
    }
    return why + QStringLiteral(" (") + message.simplified() + QLatin1Char(')');
}

QString PgDataRole(const QString& database)
{
    return QStringLiteral("nx_data_") +
           QString::fromLatin1(QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

TnxResult PgResultCode(const QByteArray& s)
{
    if (s == "23505")
        return nxeKeyViolation;
    if (s == "55P03" || s == "40P01")
        return nxeTimeout; // busy: a lock held by another within the busy time-out
    if (s == "57014")
        return nxeTimeout; // cancelled by the run limit (statement_timeout)
    if (s == "25006")
        return nxeReadOnly;
    if (s == "25P02")
        return nxeTransactionCorrupted;
    if (s == "42P01")
        return nxeNoSuchTable;
    if (s == "42P07")
        return nxeTableExists;
    if (s == "42501")
        return nxeStatementRefused;
    if (s == "53100")
        return nxeDiskFull;
    if (s == "28P01" || s == "28000")
        return nxeInvalidUserPassword;
    if (s.startsWith("08") || s == "57P01" || s == "57P02" || s == "57P03")
        return nxeConnectionLost;
    return nxeGeneral;
}

QString PgStatementText(const QString& sql, const QHash<QString, QString>& schemas, int& count, QList<bool>* used)
{
    if (used)
        used->clear();
    QString out;
    out.reserve(sql.size() + 16);
    count = 0;
    int next = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto schemaAt = [&](qsizetype end) {
        // An identifier directly followed by "." names a schema.
        qsizetype k = end;
        while (k < n && sql[k].isSpace())
            ++k;
        return k < n && sql[k] == u'.';
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == u'\'') {
                    if (j + 1 < n && sql[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            QString name;
            while (j < n) {
                if (sql[j] == u'"') {
                    if (j + 1 < n && sql[j + 1] == u'"') {
                        name += u'"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += sql[j];
                ++j;
            }
            const qsizetype end = std::min(j + 1, n);
            const auto it = schemas.constFind(name.toLower());
            if (it != schemas.cend() && schemaAt(end))
                out += *it;
            else
                out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'$' && i + 1 < n && (sql[i + 1] == u'$' || sql[i + 1].isLetter())) {
            // A dollar-quoted string: $$ ... $$ or $tag$ ... $tag$.
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            if (j < n && sql[j] == u'$') {
                const QString tag = sql.mid(i, j - i + 1);
                qsizetype e = sql.indexOf(tag, j + 1);
                e = e < 0 ? n : e + tag.size();
                out += QStringView(sql).mid(i, e - i);
                i = e;
            } else {
                out += c;
                ++i;
            }
        } else if (c == u'?') {
            qsizetype j = i + 1;
            while (j < n && sql[j].isDigit())
                ++j;
            const int number = j > i + 1 ? sql.mid(i + 1, j - i - 1).toInt() : next + 1;
            next = std::max(next, number);
            if (j == i + 1)
                next = number;
            count = std::max(count, number);
            if (used) {
                while (used->size() < number)
                    used->append(false);
                (*used)[number - 1] = true;
            }
            out += u'$' + QString::number(number);
            i = j;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            const auto it = schemas.constFind(word.toString().toLower());
            if (it != schemas.cend() && schemaAt(j) && (i == 0 || sql[i - 1] != u'.'))
                out += *it;
            else
                out += word;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

PGconn* PgConnectParamsOpen(const QList<QPair<QByteArray, QByteArray>>& params)
{
    std::vector<const char*> keys, values;
    for (const auto& p : params) {
        keys.push_back(p.first.constData());
        values.push_back(p.second.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectdbParams(keys.data(), values.data(), 0);
}

void PgCheckLogin(const TPgConnectInfo& info)
{
    PQfinish(PgConnect(info));
}

std::unique_ptr<IBackendConnection> OpenPgBackend(const TPgConnectInfo& info, const QString& schema,
                                                  const TBackendOptions& options)
{
    return std::make_unique<TPgConnection>(info, schema, options);
}
