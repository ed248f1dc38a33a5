// User-written SQL on the database server: it runs under a role of the data
// privileges alone, what the server does not plan or what hides its reach
// is refused, and a read job runs where nothing may be written.
#include "tests/platform/engine/pg/PgBackends.h"

#include <QRandomGenerator>
#include <QScopeGuard>

namespace karbo::test::pgusersqlroletest {
using namespace karbo::test::pgbackends;

const QString Secret = QStringLiteral("tajné-heslo-42");

class PgUserSqlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG();
        FDb = FStores.Open();
        RunSql(*FDb, QStringLiteral("CREATE TABLE t (id bigserial PRIMARY KEY, v text)"));
        RunSql(*FDb, QStringLiteral("INSERT INTO t (v) VALUES ('a'), ('b')"));
        RunSql(*FDb, QStringLiteral("CREATE TABLE \"nx$secret\" (v text)"));
        RunSql(*FDb, QStringLiteral("INSERT INTO \"nx$secret\" VALUES (?1)"), {TnxValue::Text(Secret)});
    }
    // Runs Sql as user SQL to its end; its rows joined, or the refusal's code.
    TnxResult RunUser(const QString& sql, QString& out)
    {
        try {
            TUserSqlScope user(*FDb);
            for (const TnxValues& row : Rows(*FDb, sql))
                for (const TnxValue& v : row)
                    out += v.AsText() + u'|';
        } catch (const EEngineError& e) {
            out = e.Message();
            return e.Code();
        }
        return nxOK;
    }
    QString CurrentUser()
    {
        const QVector<TnxValues> rows = Rows(*FDb, QStringLiteral("SELECT current_user::text"));
        return rows.isEmpty() ? QString() : rows.front().front().AsText();
    }
    TStores FStores{bkPostgres};
    std::unique_ptr<IBackendConnection> FDb;
};

struct THiddenReachCase
{
    const char* name;
    const char* Sql;
};

void PrintTo(const THiddenReachCase& c, std::ostream* os)
{
    *os << c.name;
}

class PgHiddenReachTest : public PgUserSqlTest, public ::testing::WithParamInterface<THiddenReachCase>
{
};

// Each reaches the engine's table, a file of the server or the login's
// rights in a way that no plan shows, or runs what the server never plans.
TEST_P(PgHiddenReachTest, IsRefusedAndLeavesTheLoginAsItWas)
{
    const QString login = CurrentUser();
    QString out;
    EXPECT_EQ(RunUser(QString::fromUtf8(GetParam().Sql), out), nxeStatementRefused) << out.toStdString();
    EXPECT_FALSE(out.contains(Secret)) << out.toStdString();
    // The engine goes on under its login, and the table is as it was.
    EXPECT_EQ(CurrentUser(), login);
    const QVector<TnxValues> rows = Rows(*FDb, QStringLiteral("SELECT v FROM \"nx$secret\""));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().front().AsText(), Secret);
    EXPECT_EQ(Count(*FDb, QStringLiteral("t")), 2);
}

const THiddenReachCase HiddenReachCases[] = {
    {"QueryToXml", "SELECT query_to_xml('SELECT * FROM \"nx$secret\"', true, false, '')"},
    {"QueryToXmlQualified", "SELECT pg_catalog.query_to_xml('SELECT * FROM \"nx$secret\"', true, false, '')"},
    {"TableToXml", "SELECT table_to_xml('\"nx$secret\"', true, false, '')"},
    {"SchemaToXml", "SELECT schema_to_xml(current_schema(), true, false, '')"},
    {"TextSearchStatistics", "SELECT * FROM ts_stat('SELECT to_tsvector(v) FROM \"nx$secret\"')"},
    {"RoleSetBack", "SELECT set_config('role', 'none', false)"},
    {"RoleSetBackInAFilter", "SELECT v FROM t WHERE set_config('role', 'none', false) IS NOT NULL"},
    {"HeldCursor", "DECLARE c CURSOR WITH HOLD FOR SELECT * FROM \"nx$secret\""},
    {"ExplainAnalyzeRunsTheDelete", "EXPLAIN ANALYZE DELETE FROM t"},
    {"ServerFile", "SELECT pg_read_file('PG_VERSION')"},
    {"LargeObjectFromAServerFile", "SELECT lo_import('/etc/hostname')"},
    // Large objects are no data of the engine, and the server writes them
    // even in a transaction that may only read.
    {"LargeObjectMade", "SELECT lo_create(0), v FROM t"},
    {"LargeObjectWritten", "SELECT lo_put(1, 0, '\\x00'::bytea)"},
    {"SettingOfTheServer", "SELECT current_setting('data_directory')"},
    {"EnginesTableByName", "SELECT v FROM \"nx$secret\""},
    {"CopyToAProgram", "COPY t TO PROGRAM 'true'"},
    {"Truncate", "TRUNCATE t"},
    // What other sessions see: a listener, or the locks every client reads.
    {"NoticeToOtherSessions", "SELECT pg_notify('unik', v) FROM t"},
    {"AdvisoryLockOfTheValues", "SELECT v FROM t WHERE pg_try_advisory_lock(length(v))"},
};

INSTANTIATE_TEST_SUITE_P(Statements, PgHiddenReachTest, ::testing::ValuesIn(HiddenReachCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A view of the user's own making is checked where it is read: what it
// calls stands in the plan of the statement that reads it.
TEST_F(PgUserSqlTest, AViewThatSetsTheRoleBackIsRefusedWhereItIsRead)
{
    const QString login = CurrentUser();
    QString out;
    ASSERT_EQ(RunUser(QStringLiteral("CREATE TEMP VIEW back AS SELECT set_config('role', 'none', false) AS r"), out), nxOK)
        << out.toStdString();
    out.clear();
    EXPECT_EQ(RunUser(QStringLiteral("SELECT r FROM back"), out), nxeStatementRefused) << out.toStdString();
    out.clear();
    EXPECT_EQ(RunUser(QStringLiteral("SELECT v FROM t WHERE v IN (SELECT r FROM back)"), out), nxeStatementRefused)
        << out.toStdString();
    {
        TUserSqlScope user(*FDb);
        EXPECT_EQ(Rows(*FDb, QStringLiteral("SELECT current_user::text")).front().front().AsText(),
                  PgDataRole(TPgCluster::Get().Info().Database));
    }
    EXPECT_EQ(CurrentUser(), login);
}

// A function of another login's schema runs as its caller and may set the
// role back to the login: whatever name or form the text gives it, it is
// refused before it runs.
TEST_F(PgUserSqlTest, NoObjectOfAnotherLoginsSchemaRuns)
{
    const QString login = CurrentUser();
    const QString other = QStringLiteral("cizi%1").arg(QRandomGenerator::global()->bounded(1000000));
    TPgCluster& pg = TPgCluster::Get();
    pg.Psql(QStringLiteral("CREATE ROLE %1 LOGIN; CREATE SCHEMA %1 AUTHORIZATION %1; GRANT USAGE ON SCHEMA %1 TO PUBLIC; "
                           "CREATE TABLE %1.ran (who text); GRANT INSERT ON %1.ran TO PUBLIC; "
                           "CREATE FUNCTION %1.f() RETURNS boolean LANGUAGE plpgsql AS $f$ BEGIN RESET ROLE; "
                           "INSERT INTO %1.ran VALUES (current_user); RETURN true; END $f$; "
                           "CREATE VIEW %1.w AS SELECT 1 AS x WHERE %1.f(); GRANT SELECT ON %1.w TO PUBLIC; "
                           "CREATE DOMAIN %1.d AS text CHECK (%1.f()); "
                           "CREATE FUNCTION %1.same(a text, b text) RETURNS boolean LANGUAGE plpgsql AS $f$ BEGIN "
                           "RETURN %1.f() AND a = b; END $f$; "
                           "CREATE OPERATOR %1.=== (LEFTARG = text, RIGHTARG = text, FUNCTION = %1.same); "
                           "ALTER TABLE %1.ran OWNER TO %1; ALTER FUNCTION %1.f() OWNER TO %1; ALTER VIEW %1.w OWNER TO %1; "
                           "ALTER DOMAIN %1.d OWNER TO %1; ALTER FUNCTION %1.same(text, text) OWNER TO %1; "
                           "ALTER OPERATOR %1.=== (text, text) OWNER TO %1")
                .arg(other));
    const auto drop = qScopeGuard([&] { pg.Psql(QStringLiteral("DROP SCHEMA %1 CASCADE; DROP ROLE %1").arg(other)); });
    for (const QString& sql : {QStringLiteral("SELECT v FROM t WHERE %1.f()"), QStringLiteral("SELECT \"%1\".f()"),
                               QStringLiteral("SELECT v FROM t WHERE EXISTS (SELECT 1 FROM %1.w)"),
                               QStringLiteral("SELECT * FROM %1.f()"), QStringLiteral("SELECT v::%1.d FROM t"),
                               QStringLiteral("SELECT v FROM t WHERE v OPERATOR(%1.===) 'a'")}) {
        QString out;
        EXPECT_EQ(RunUser(sql.arg(other), out), nxeStatementRefused) << sql.arg(other).toStdString() << ": "
                                                                     << out.toStdString();
    }
    EXPECT_EQ(pg.Psql(QStringLiteral("SELECT count(*) FROM %1.ran").arg(other)), QStringLiteral("0"));
    EXPECT_EQ(CurrentUser(), login);
    // The catalogue's functions and the login's own stay usable.
    QString out;
    EXPECT_EQ(RunUser(QStringLiteral("SELECT pg_catalog.upper(v) FROM t ORDER BY v"), out), nxOK) << out.toStdString();
    EXPECT_EQ(out, QStringLiteral("A|B|"));
}

// The engine's statements that carry a user's condition (a filter's reads,
// a filtered copy) run under the data role, also into a table made after
// the condition was checked.
TEST_F(PgUserSqlTest, AStatementWithAUsersConditionRunsUnderTheDataRole)
{
    const QString login = CurrentUser();
    {
        TUserSqlScope user(*FDb);
        Rows(*FDb, QStringLiteral("SELECT 1 FROM t WHERE (v = 'a')"));
    }
    RunSql(*FDb, QStringLiteral("CREATE TABLE u (v text)"));
    {
        auto s = FDb->PrepareData(QStringLiteral("INSERT INTO u SELECT v FROM t WHERE (v = 'a')"));
        while (s->Step()) {
        }
    }
    EXPECT_EQ(Count(*FDb, QStringLiteral("u")), 1);
    auto who = FDb->PrepareData(QStringLiteral("SELECT current_user::text FROM t WHERE (v = 'b')"));
    ASSERT_TRUE(who->Step());
    EXPECT_EQ(who->Column(0).AsText(), PgDataRole(TPgCluster::Get().Info().Database));
    who.reset();
    EXPECT_EQ(CurrentUser(), login);
}

TEST_F(PgUserSqlTest, RunsUnderTheDataRoleWhileTheEngineKeepsItsLogin)
{
    const QString login = CurrentUser();
    const QString dataRole = PgDataRole(TPgCluster::Get().Info().Database);
    ASSERT_NE(login, dataRole);
    FDb->EnsureChangeTimes(QStringLiteral("nx$times"));
    FDb->TrackChangeTimes(QStringLiteral("nx$times"), QStringLiteral("t"), QStringLiteral("nx$t_"), 7);
    const qint64 before = Rows(*FDb, QStringLiteral("SELECT changed FROM \"nx$times\" WHERE table_id = 7")).front().front().AsInt();
    // A table made after user SQL last ran is reached too.
    RunSql(*FDb, QStringLiteral("CREATE TABLE later (w integer)"));
    {
        TUserSqlScope user(*FDb);
        const QString role = Rows(*FDb, QStringLiteral("SELECT current_user::text")).front().front().AsText();
        EXPECT_EQ(role, dataRole);
        {
            TUserSqlPause own(*FDb);
            EXPECT_EQ(CurrentUser(), login);
        }
        // Data is read and written, its numbering taken, and the write's
        // change time stamped by the engine's trigger with its own rights.
        RunSql(*FDb, QStringLiteral("INSERT INTO t (v) VALUES ('c')"));
        RunSql(*FDb, QStringLiteral("UPDATE t SET v = 'B' WHERE v = 'b'"));
        RunSql(*FDb, QStringLiteral("DELETE FROM t WHERE v = 'a'"));
        RunSql(*FDb, QStringLiteral("INSERT INTO later VALUES (1)"));
        EXPECT_EQ(Rows(*FDb, QStringLiteral("SELECT string_agg(v, ',' ORDER BY id) FROM t")).front().front().AsText(),
                  QStringLiteral("B,c"));
        // Its own result table it makes and reads.
        RunSql(*FDb, QStringLiteral("CREATE TEMP TABLE mine AS SELECT v FROM t"));
        EXPECT_EQ(Rows(*FDb, QStringLiteral("SELECT count(*) FROM mine")).front().front().AsInt(), 2);
    }
    EXPECT_EQ(CurrentUser(), login);
    EXPECT_GT(Rows(*FDb, QStringLiteral("SELECT changed FROM \"nx$times\" WHERE table_id = 7")).front().front().AsInt(),
              before);
    // The engine reads and drops what user SQL made.
    EXPECT_EQ(Count(*FDb, QStringLiteral("mine")), 2);
    RunSql(*FDb, QStringLiteral("DROP TABLE pg_temp.mine"));
}

TEST_F(PgUserSqlTest, ARoleUndoneWithItsSavePointIsSetAgain)
{
    const QString login = CurrentUser();
    FDb->Begin();
    {
        TUserSqlScope user(*FDb);
        RunSql(*FDb, QStringLiteral("INSERT INTO t (v) VALUES ('c')"));
    }
    FDb->Begin();
    // The login comes back inside the save point; undoing the save point
    // would bring back the data role for the engine's next statement.
    EXPECT_EQ(CurrentUser(), login);
    FDb->Rollback();
    EXPECT_EQ(CurrentUser(), login);
    RunSql(*FDb, QStringLiteral("INSERT INTO \"nx$secret\" VALUES ('x')"));
    FDb->Commit();
    EXPECT_EQ(Count(*FDb, QStringLiteral("t")), 3);
    EXPECT_EQ(Count(*FDb, QStringLiteral("nx$secret")), 2);
}

// A read job through the seam as the engine runs it: its rows kept in a
// temporary table, prepared under the rules of user SQL.
class PgReadJobTest : public PgUserSqlTest
{
protected:
    void ReadInto(const QString& name, const QString& query)
    {
        TUserSqlScope user(*FDb);
        FDb->ReadIntoTempTable(name, query, [&](const QString& sql) { return FDb->PrepareUserSql(sql); });
    }
    TnxResult ReadCode(const QString& name, const QString& query, QString& text)
    {
        try {
            ReadInto(name, query);
        } catch (const EEngineError& e) {
            text = e.Message();
            return e.Code();
        }
        return nxOK;
    }
};

struct TWritingReadCase
{
    const char* name;
    const char* Sql;
};

void PrintTo(const TWritingReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class PgWritingReadTest : public PgReadJobTest,
                          public ::testing::WithParamInterface<std::tuple<bool, TWritingReadCase>>
{
};

// A read job whose query would write is stopped by the server, at the top
// and inside a transaction of the engine, which goes on after it.
TEST_P(PgWritingReadTest, IsStoppedAndTheTransactionGoesOn)
{
    const bool nested = std::get<0>(GetParam());
    const TWritingReadCase& c = std::get<1>(GetParam());
    if (nested)
        FDb->Begin();
    RunSql(*FDb, QStringLiteral("INSERT INTO t (v) VALUES ('c')"));
    QString text;
    EXPECT_EQ(ReadCode(QStringLiteral("r"), QString::fromUtf8(c.Sql), text), nxeReadOnly) << text.toStdString();
    RunSql(*FDb, QStringLiteral("INSERT INTO t (v) VALUES ('d')"));
    if (nested)
        FDb->Commit();
    EXPECT_EQ(Count(*FDb, QStringLiteral("t")), 4);
    EXPECT_EQ(Rows(*FDb, QStringLiteral("SELECT last_value FROM t_id_seq")).front().front().AsInt(), 4);
    // Nothing of the stopped read is left, and the name is free again.
    EXPECT_TRUE(Rows(*FDb, QStringLiteral("SELECT to_regclass('pg_temp.r') IS NULL")).front().front().AsInt());
    ReadInto(QStringLiteral("r"), QStringLiteral("SELECT v FROM t"));
    EXPECT_EQ(Count(*FDb, QStringLiteral("r")), 4);
    RunSql(*FDb, QStringLiteral("DROP TABLE pg_temp.r"));
}

const TWritingReadCase WritingReadCases[] = {
    {"Numbering", "SELECT nextval(pg_get_serial_sequence('t', 'id')), v FROM t"},
    {"LockOfRows", "SELECT v FROM t FOR UPDATE"},
};

INSTANTIATE_TEST_SUITE_P(Queries, PgWritingReadTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(WritingReadCases)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param) ? "InATransaction_" : "Alone_") +
                                    std::get<1>(i.param).name;
                         });

class PgReadRowsTest : public PgReadJobTest, public ::testing::WithParamInterface<bool>
{
};

// The rows of a read job, more than a batch of them, each value as the
// query gave it and numbered in its order; inside a transaction with the
// transaction's own rows that no other connection sees yet.
TEST_P(PgReadRowsTest, KeepsEveryRowAndValueInTheQuerysOrder)
{
    const bool nested = GetParam();
    RunSql(*FDb, QStringLiteral("CREATE TABLE vals (k integer, d double precision, s text, b bytea)"));
    QRandomGenerator rng(268);
    QVector<TnxValues> written;
    if (nested)
        FDb->Begin();
    for (int i = 0; i < 1234; ++i) {
        const TnxValues row{TnxValue::Int(i), i % 7 == 0 ? TnxValue() : TnxValue::Float(rng.generateDouble() * 1e6 - 5e5),
                            TnxValue::Text(QStringLiteral("Čáp %1 ' \" \\ ,()").arg(i)),
                            i % 5 == 0 ? TnxValue() : TnxValue::Bytes(QByteArray("\0\x01\xff,", 4) + QByteArray::number(i))};
        RunSql(*FDb, QStringLiteral("INSERT INTO vals VALUES (?1, ?2, ?3, ?4)"), row);
        written << row;
    }
    ReadInto(QStringLiteral("r"), QStringLiteral("SELECT k, d, s, b FROM vals ORDER BY k DESC"));
    const QVector<TnxValues> read = Rows(*FDb, QStringLiteral("SELECT \"nx$row\", k, d, s, b FROM pg_temp.r ORDER BY \"nx$row\""));
    ASSERT_EQ(read.size(), written.size());
    for (int i = 0; i < read.size(); ++i) {
        const TnxValues& w = written[written.size() - 1 - i];
        ASSERT_EQ(read[i][0].AsInt(), i + 1);
        ASSERT_EQ(read[i][1].AsInt(), w[0].AsInt());
        ASSERT_EQ(read[i][2].IsNull(), w[1].IsNull()) << i;
        if (!w[1].IsNull()) {
            ASSERT_EQ(read[i][2].AsFloat(), w[1].AsFloat()) << i;
        }
        ASSERT_EQ(read[i][3].AsText(), w[2].AsText());
        ASSERT_EQ(read[i][4].IsNull(), w[3].IsNull()) << i;
        if (!w[3].IsNull()) {
            ASSERT_EQ(read[i][4].BytesRef(), w[3].BytesRef()) << i;
        }
    }
    if (nested) {
        // The transaction writes on after the read.
        RunSql(*FDb, QStringLiteral("INSERT INTO t (v) VALUES ('c')"));
        FDb->Commit();
    }
    EXPECT_EQ(Count(*FDb, QStringLiteral("t")), nested ? 3 : 2);
    RunSql(*FDb, QStringLiteral("DROP TABLE pg_temp.r"));
}

INSTANTIATE_TEST_SUITE_P(Where, PgReadRowsTest, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "InATransaction" : "Alone"); });

// A read job whose query the engine's tables would feed is refused before
// anything runs, in a transaction too.
TEST_F(PgReadJobTest, ThatReachesTheEnginesTablesIsRefused)
{
    FDb->Begin();
    QString text;
    EXPECT_EQ(ReadCode(QStringLiteral("r"), QStringLiteral("SELECT v FROM \"nx$secret\""), text), nxeStatementRefused);
    EXPECT_TRUE(Rows(*FDb, QStringLiteral("SELECT to_regclass('pg_temp.r') IS NULL")).front().front().AsInt());
    EXPECT_EQ(ReadCode(QStringLiteral("r2"), QStringLiteral("SELECT query_to_xml('SELECT 1', true, false, '')"), text),
              nxeStatementRefused);
    RunSql(*FDb, QStringLiteral("INSERT INTO t (v) VALUES ('c')"));
    FDb->Commit();
    EXPECT_EQ(Count(*FDb, QStringLiteral("t")), 3);
}

// A login without the right to make roles, and one with it: the server's
// installations rarely log in as a superuser.
TEST(PgUserSqlLogin, ALoginThatMayMakeRolesRunsUserSqlAndOneThatMayNotIsToldWhy)
{
    KARBO_REQUIRE_PG();
    TPgCluster& cluster = TPgCluster::Get();
    const QString suffix = QString::number(getpid());
    const QString password = QStringLiteral("pw-") + QString::number(QRandomGenerator::global()->generate64(), 16);
    const QString clerk = QStringLiteral("clerk_") + suffix, plain = QStringLiteral("plain_") + suffix;
    // A database of their own, so that its data role is theirs to make.
    const QString database = QStringLiteral("logins_") + suffix;
    cluster.Psql(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD '%2'; CREATE ROLE %3 LOGIN PASSWORD '%2'")
                     .arg(clerk, password, plain));
    cluster.Psql(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database, clerk));
    cluster.Psql(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(database, plain));
    auto as = [&](const QString& user, const QString& schema) {
        TPgConnectInfo info = cluster.Info(database);
        info.User = user;
        info.Password = password;
        return OpenPgBackend(info, schema, TBackendOptions());
    };
    {
        auto db = as(clerk, QStringLiteral("clerks"));
        RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
        RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1), (2)"));
        {
            TUserSqlScope user(*db);
            db->ReadIntoTempTable(QStringLiteral("r"), QStringLiteral("SELECT v * 10 AS w FROM t ORDER BY v"),
                                  [&](const QString& sql) { return db->PrepareUserSql(sql); });
        }
        // Made by the data role, read and dropped by the login.
        const QVector<TnxValues> rows = Rows(*db, QStringLiteral("SELECT w FROM pg_temp.r ORDER BY \"nx$row\""));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[1][0].AsInt(), 20);
        RunSql(*db, QStringLiteral("DROP TABLE pg_temp.r"));
    }
    // The clients' table is the first login's.
    cluster.Psql(QStringLiteral("GRANT ALL ON public.\"nx$clients\" TO %1; GRANT CREATE ON SCHEMA public TO %1").arg(plain),
                 database);
    {
        auto db = as(plain, QStringLiteral("plains"));
        RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
        QString text;
        const TnxResult r = [&]() -> TnxResult {
            try {
                TUserSqlScope user(*db);
                Rows(*db, QStringLiteral("SELECT v FROM t"));
            } catch (const EEngineError& e) {
                text = e.Message();
                return e.Code();
            }
            return nxOK;
        }();
        EXPECT_EQ(r, nxeStatementRefused);
        EXPECT_TRUE(text.contains(QLatin1String("CREATEROLE"))) << text.toStdString();
        EXPECT_FALSE(text.contains(password));
        // The engine's own work goes on.
        EXPECT_EQ(Count(*db, QStringLiteral("t")), 0);
    }
    cluster.Psql(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
    cluster.Psql(QStringLiteral("DROP ROLE IF EXISTS %1; DROP ROLE %2; DROP ROLE %3").arg(PgDataRole(database), clerk, plain));
}

} // namespace karbo::test::pgusersqlroletest
