// What only the PostgreSQL store has: a server that can end the connection,
// a statement log, logins, TLS rules, the statement text it is sent, memory
// schemas of one client, and the fixture's own cluster.
#include "tests/platform/engine/pg/PgBackends.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <sys/wait.h>

namespace karbo::test::pgbackendtest {
using namespace karbo::test::pgbackends;

// GoogleTest builds a new fixture object for each test, so FStores is new in every test as well.
// It is a member and so is constructed before SetUp runs the check for a usable server.
class PgTest : public ::testing::Test
{
protected:
    void SetUp() override { KARBO_REQUIRE_PG(); }
    TStores FStores{bkPostgres};
};

// Runs f and turns an EEngineError into its code, with the message copied to text. When f succeeds
// the result is nxOK and text keeps what it held before. An exception of another type passes
// through and fails the test.
TnxResult CodeAndText(const std::function<void()>& f, QString& text)
{
    try {
        f();
    } catch (const EEngineError& e) {
        text = e.Message();
        return e.Code();
    }
    return nxOK;
}

TEST_F(PgTest, ServerEndingTheConnectionGivesTheLostConnectionCode)
{
    auto db = FStores.Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    // The backend's pid has to be read while the connection still works, because the statement
    // that ends it runs from elsewhere and must name it.
    const qint64 pid = Rows(*db, QStringLiteral("SELECT pg_backend_pid()"))[0][0].AsInt();
    // Psql is not run over db's connection, so its answer survives the termination. The server
    // answers true, printed as "t", when the signal was sent.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)), QStringLiteral("t"));
    // The client learns of the loss only when it next uses the connection, so this INSERT is the
    // statement that meets it.
    EXPECT_EQ(CodeOf([&] { RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)")); }), nxeConnectionLost);
    // Each later statement says the same; nothing hangs.
    EXPECT_EQ(CodeOf([&] { Rows(*db, QStringLiteral("SELECT 1")); }), nxeConnectionLost);
}

// The user reads the lost connection in Czech with the server's address;
// the server's own words ("terminating connection due to administrator
// command") reach the log, once for the connection however often it is
// tried after.
TEST_F(PgTest, ALostConnectionIsToldInCzechAndTheServersWordsReachTheLogOnce)
{
    // The capture starts before the connection opens, so that it is already listening when the
    // loss is logged.
    const LogCapture log;
    auto db = FStores.Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    const qint64 pid = Rows(*db, QStringLiteral("SELECT pg_backend_pid()"))[0][0].AsInt();
    ASSERT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)), QStringLiteral("t"));
    // One slot for each attempt after the loss: the first attempt meets the broken connection, the
    // other two find it already known as lost. All three must give the same code and the same kind
    // of message.
    QStringList told(3);
    EXPECT_EQ(CodeAndText([&] { RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)")); }, told[0]), nxeConnectionLost);
    EXPECT_EQ(CodeAndText([&] { Rows(*db, QStringLiteral("SELECT 1")); }, told[1]), nxeConnectionLost);
    EXPECT_EQ(CodeAndText([&] { RunSql(*db, QStringLiteral("INSERT INTO t VALUES (2)")); }, told[2]), nxeConnectionLost);
    for (const QString& text : told) {
        // Only the start is compared, since what follows the bracket depends on where the test
        // server runs.
        EXPECT_TRUE(text.startsWith(QStringLiteral("spojení se serverem ztraceno (PostgreSQL "))) << text.toStdString();
        for (const char* server : {"terminating", "FATAL", "server closed"})
            EXPECT_FALSE(text.contains(QLatin1String(server))) << text.toStdString();
    }
    // Three attempts failed above, yet one error line is expected. The size is asserted rather
    // than expected because errors[0] is read next and an empty list has no such element.
    const QStringList errors = log.Lines(mtErr);
    ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("spojení se serverem ztraceno: ")) &&
                errors[0].contains(QStringLiteral("terminating connection due to administrator command")))
        << errors[0].toStdString();
}

TEST_F(PgTest, ConnectionLostInsideATransaction)
{
    auto db = FStores.Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    // The first INSERT succeeds inside this transaction and is still uncommitted when the backend
    // ends, so the server rolls it back.
    db->Begin();
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)"));
    const qint64 pid = Rows(*db, QStringLiteral("SELECT pg_backend_pid()"))[0][0].AsInt();
    TPgCluster::Get().Psql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    EXPECT_EQ(CodeOf([&] { RunSql(*db, QStringLiteral("INSERT INTO t VALUES (2)")); }), nxeConnectionLost);
    // Commit has to fail too. If it returned normally, the caller would take the first row for
    // stored.
    EXPECT_EQ(CodeOf([&] { db->Commit(); }), nxeConnectionLost);
    // A new connection is needed to look at the table, as db stays lost. It finds 0 rows: the
    // first was rolled back and the second never ran.
    auto other = FStores.Open();
    EXPECT_EQ(Count(*other, QStringLiteral("t")), 0);
}

TEST_F(PgTest, BoundValuesNeverReachTheStatementText)
{
    auto db = FStores.Open();
    RunSql(*db, QStringLiteral("CREATE TABLE x (v text)"));
    RunSql(*db, QStringLiteral("CREATE TABLE \"Data\" (v text)"));
    // The leading quote would close a string literal if the value were pasted into the text, and
    // the rest would then drop table x, which exists only for this purpose. The pid makes the
    // marker belong to this run.
    const QString value = QStringLiteral("'; DROP TABLE x; -- marker-%1").arg(getpid());
    RunSql(*db, QStringLiteral("INSERT INTO \"Data\" (v) VALUES (?1)"), {TnxValue::Text(value)});
    // The value is bound a second time as a search condition. Getting exactly one row back, equal
    // to the value, shows that it was stored and compared unchanged, quote included.
    const auto found = Rows(*db, QStringLiteral("SELECT v FROM \"Data\" WHERE v = ?1"), {TnxValue::Text(value)});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0][0].AsText(), value);
    EXPECT_TRUE(db->TableExists(QString(), QStringLiteral("x")));
    QFile log(TPgCluster::Get().LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The server logged every statement it ran, and none with the value.
    EXPECT_TRUE(text.contains(QStringLiteral("INSERT INTO \"Data\" (v) VALUES ($1)")));
    // These two positive checks give the next one its meaning: they prove that the log holds the
    // statements, with ?1 sent as $1, so a marker that is absent was really not logged.
    EXPECT_TRUE(text.contains(QStringLiteral("SELECT v FROM \"Data\" WHERE v = $1")));
    EXPECT_FALSE(text.contains(QStringLiteral("marker-%1").arg(getpid())));
}

TEST_F(PgTest, WrongPasswordIsRefusedWithoutShowingIt)
{
    // info is a copy, so the wrong password set on it does not touch the cluster's own connection
    // data.
    TPgConnectInfo info = TPgCluster::Get().Info();
    info.Password = QStringLiteral("wrong-secret-4711");
    QString text;
    EXPECT_EQ(CodeAndText([&] { OpenPgBackend(info, FStores.Alias(QStringLiteral("a")), TBackendOptions()); }, text),
              nxeInvalidUserPassword);
    EXPECT_FALSE(text.contains(QStringLiteral("wrong-secret-4711"))) << text.toStdString();
    // An empty message would also pass the check for the password, so the refusal must say
    // something.
    EXPECT_FALSE(text.isEmpty());
}

// A connection that could not be made says why, with its own code: it was
// never made, so it was not lost.
struct TConnectFailureCase
{
    const char* Name;
    TnxResult Code;
    // Part of the expected message, in UTF-8. It is searched for inside the text, so the words
    // around it may vary.
    const char* Reason;
    // Changes one field of otherwise working connection data. A plain function pointer is enough,
    // because the lambdas in the cases capture nothing.
    void (*Spoil)(TPgConnectInfo&);
};

// GoogleTest finds this function by argument lookup and prints the case's name on a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const TConnectFailureCase& c, std::ostream* os)
{
    *os << c.Name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that PgTest already has.
class PgConnectFailure : public PgTest, public ::testing::WithParamInterface<TConnectFailureCase>
{
};

TEST_P(PgConnectFailure, SaysWhyAndNeverThatTheConnectionWasLost)
{
    TPgConnectInfo info = TPgCluster::Get().Info(QStringLiteral("karbo"), true);
    // Keeps a case that gets no answer from holding up the run. It is set before Spoil, so a case
    // could still override it.
    info.ConnectTimeoutS = 2;
    GetParam().Spoil(info);
    QString text;
    EXPECT_EQ(CodeAndText([&] { OpenPgBackend(info, FStores.Alias(QStringLiteral("a")), TBackendOptions()); }, text),
              GetParam().Code);
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().Reason))) << text.toStdString();
    // "ztraceno" is the word that the lost-connection message uses, so its absence shows that the
    // two kinds of failure are told apart in the text and not by code alone.
    EXPECT_FALSE(text.contains(QStringLiteral("ztraceno"))) << text.toStdString();
    EXPECT_FALSE(text.contains(TPgCluster::Get().Info().Password));
}

// Each case spoils one field, so the reason in the message can come from that field only. Names
// under .invalid are reserved and never resolve, which makes the unknown host independent of the
// network. The names become part of the test names and so must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, PgConnectFailure,
    ::testing::Values(
        TConnectFailureCase{"NothingListens", nxeConnectFailed, "žádný server nenaslouchá",
                            [](TPgConnectInfo& i) { i.Port = 1; }},
        TConnectFailureCase{"UnknownHost", nxeConnectFailed, "počítač karbo-no-such-host.invalid nebyl nalezen",
                            [](TPgConnectInfo& i) { i.Host = QStringLiteral("karbo-no-such-host.invalid"); }},
        TConnectFailureCase{"NoSuchDatabase", nxeUnknownDatabase, "databáze karbo_none na serveru",
                            [](TPgConnectInfo& i) { i.Database = QStringLiteral("karbo_none"); }},
        TConnectFailureCase{"WrongPassword", nxeInvalidUserPassword, "odmítl přihlášení uživatele karbo",
                            [](TPgConnectInfo& i) { i.Password = QStringLiteral("wrong-secret-4712"); }}),
    [](const ::testing::TestParamInfo<TConnectFailureCase>& i) { return std::string(i.param.Name); });

TEST_F(PgTest, LocalTcpConnectionWorks)
{
    auto db = OpenPgBackend(TPgCluster::Get().Info(QStringLiteral("karbo"), true), FStores.Alias(QStringLiteral("a")),
                            TBackendOptions());
    // 41 goes as a bound integer and 1 stands in the text, so 42 shows that parameters work over
    // this connection as well.
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT ?1 + 1"), {TnxValue::Int(41)})[0][0].AsInt(), 42);
    EXPECT_FALSE(db->FilePath().contains(TPgCluster::Get().Info().Password));
}

// ---- TLS and the connection keywords

struct TParamsCase
{
    const char* name;
    QString Host;
    QString RootCert;
    // The sslmode value expected for this Host and RootCert.
    const char* SslMode;
};
void PrintTo(const TParamsCase& c, std::ostream* os) { *os << c.name; }

class PgConnectParamsTest : public ::testing::TestWithParam<TParamsCase>
{
};

TEST_P(PgConnectParamsTest, TlsIsRequiredOffThisMachine)
{
    TPgConnectInfo info;
    info.Host = GetParam().Host;
    info.Database = QStringLiteral("d");
    info.User = QStringLiteral("u");
    info.Password = QStringLiteral("p4ss");
    info.SslRootCert = GetParam().RootCert;
    // The function gives a list of keyword and value pairs, and the hashes make them easy to look
    // up. With false the list leaves the password out, with true it carries it for the real
    // connection.
    QHash<QByteArray, QByteArray> shown, used;
    for (const auto& p : PgConnectParams(info, false))
        shown.insert(p.first, p.second);
    for (const auto& p : PgConnectParams(info, true))
        used.insert(p.first, p.second);
    EXPECT_EQ(used.value("sslmode"), QByteArray(GetParam().SslMode));
    // The test never sets a timeout, so 10 is what comes from the default of TPgConnectInfo.
    EXPECT_EQ(used.value("connect_timeout"), QByteArray("10"));
    EXPECT_EQ(used.value("password"), QByteArray("p4ss"));
    EXPECT_FALSE(shown.contains("password"));
    // RemoteWithRoot is the one case with a certificate path; it must be handed on unchanged for
    // the server to be checked against it.
    if (!info.SslRootCert.isEmpty()) {
        EXPECT_EQ(used.value("sslrootcert"), info.SslRootCert.toUtf8());
    }
}

// The user's password file is never read, and libpq is given no file to
// complain about on the console: a path that is not there and cannot come
// to be (its folder is no folder).
TEST(PgConnectParams, NoPasswordFileIsReadOrWarnedAbout)
{
    TPgConnectInfo info;
    info.Host = QStringLiteral("db.example.org");
    QByteArray passfile;
    for (const auto& p : PgConnectParams(info, true))
        if (p.first == "passfile")
            passfile = p.second;
    // If the keyword were missing or empty, libpq would turn to its default password file in the
    // user's home folder. An empty path would also make the checks below meaningless.
    ASSERT_FALSE(passfile.isEmpty());
    const QFileInfo file(QString::fromUtf8(passfile));
    EXPECT_FALSE(file.exists()) << passfile.constData();
    EXPECT_FALSE(QFileInfo(file.path()).isDir()) << passfile.constData();
}

// A host that is a folder path, the loopback address or localhost in any letter case counts as
// this machine and gets "prefer", which allows a connection without TLS. Other hosts get
// "require", which encrypts but accepts a server without checking its name. A root certificate
// raises that to "verify-full": db.example.org appears with and without one to show the
// difference.
INSTANTIATE_TEST_SUITE_P(Hosts, PgConnectParamsTest,
                         ::testing::Values(TParamsCase{"SocketFolder", QStringLiteral("/run/postgresql"), {}, "prefer"},
                                           TParamsCase{"Loopback", QStringLiteral("127.0.0.1"), {}, "prefer"},
                                           TParamsCase{"LocalhostName", QStringLiteral("LocalHost"), {}, "prefer"},
                                           TParamsCase{"RemoteName", QStringLiteral("db.example.org"), {}, "require"},
                                           TParamsCase{"RemoteAddress", QStringLiteral("10.0.0.7"), {}, "require"},
                                           TParamsCase{"RemoteWithRoot", QStringLiteral("db.example.org"),
                                                       QStringLiteral("/etc/karbo/root.crt"), "verify-full"}),
                         karbo::test::CaseName());

// ---- the statement text the server is sent

struct TTextCase
{
    const char* name;
    QString In;
    QString Out;
    // How many parameters the server will expect, not how many marks the text has: ?1, ?2 and ?1
    // again make 2.
    int Params;
};
void PrintTo(const TTextCase& c, std::ostream* os) { *os << c.name; }

class PgStatementTextTest : public ::testing::TestWithParam<TTextCase>
{
};

TEST_P(PgStatementTextTest, ParametersAndSchemas)
{
    // Maps the schema names used by the engine to the real ones. The values already carry their
    // quotes and go into the text as they are.
    const QHash<QString, QString> schemas{{QStringLiteral("db"), QStringLiteral("\"alias_1\"")},
                                          {QStringLiteral("nx$mem"), QStringLiteral("\"nx_client_x\"")}};
    // Starts at a value that no case expects, so a call that forgot to set the count fails even
    // where 0 is right.
    int count = -1;
    EXPECT_EQ(PgStatementText(GetParam().In, schemas, count), GetParam().Out);
    EXPECT_EQ(count, GetParam().Params);
}

// Marks inside strings, quoted identifiers, comments and dollar quotes are text and stay as they
// are; in MarkInComments the ?2 is not counted, so the result is 1. Bare marks are numbered from
// left to right. A schema name is replaced only when it stands before a dot: DB.Data becomes
// "alias_1".Data with the table name untouched, while in t.db the name follows the dot and is a
// column.
INSTANTIATE_TEST_SUITE_P(
    Cases, PgStatementTextTest,
    ::testing::Values(
        TTextCase{"NumberedParameters", QStringLiteral("a = ?1 AND b = ?2 OR c = ?1"),
                  QStringLiteral("a = $1 AND b = $2 OR c = $1"), 2},
        TTextCase{"BareParameters", QStringLiteral("VALUES (?, ?, ?)"), QStringLiteral("VALUES ($1, $2, $3)"), 3},
        TTextCase{"MarkInString", QStringLiteral("SELECT '?1 ''?''' WHERE x = ?"),
                  QStringLiteral("SELECT '?1 ''?''' WHERE x = $1"), 1},
        TTextCase{"MarkInIdentifier", QStringLiteral("SELECT \"a?\" FROM t"), QStringLiteral("SELECT \"a?\" FROM t"), 0},
        TTextCase{"MarkInComments", QStringLiteral("SELECT 1 -- ?\n/* ?2 */ + ?1"),
                  QStringLiteral("SELECT 1 -- ?\n/* ?2 */ + $1"), 1},
        TTextCase{"QuotedSchema", QStringLiteral("SELECT * FROM \"db\".\"Data\""),
                  QStringLiteral("SELECT * FROM \"alias_1\".\"Data\""), 0},
        TTextCase{"BareSchemaAnyCase", QStringLiteral("SELECT * FROM DB.Data"),
                  QStringLiteral("SELECT * FROM \"alias_1\".Data"), 0},
        TTextCase{"MemorySchema", QStringLiteral("CREATE TABLE \"nx$mem\".\"<Sel1>\" (v integer)"),
                  QStringLiteral("CREATE TABLE \"nx_client_x\".\"<Sel1>\" (v integer)"), 0},
        TTextCase{"ColumnNamedLikeSchema", QStringLiteral("SELECT db FROM t WHERE t.db = 1"),
                  QStringLiteral("SELECT db FROM t WHERE t.db = 1"), 0},
        TTextCase{"DollarQuoted", QStringLiteral("DO $$ SELECT ? $$"), QStringLiteral("DO $$ SELECT ? $$"), 0}),
    karbo::test::CaseName());

// ---- SQLSTATEs

struct TStateCase
{
    const char* name;
    const char* State;
    TnxResult Code;
};
void PrintTo(const TStateCase& c, std::ostream* os) { *os << c.name; }

class PgResultCodeTest : public ::testing::TestWithParam<TStateCase>
{
};

TEST_P(PgResultCodeTest, MapsToTheEngineCode)
{
    EXPECT_EQ(PgResultCode(GetParam().State), GetParam().Code);
}

// Several states may share one engine code: 55P03 and 57014 both become nxeTimeout, 57P01 and
// 08006 both nxeConnectionLost. 22012 stands for states without a code of their own, which fall to
// nxeGeneral.
INSTANTIATE_TEST_SUITE_P(States, PgResultCodeTest,
                         ::testing::Values(TStateCase{"UniqueViolation", "23505", nxeKeyViolation},
                                           TStateCase{"LockNotAvailable", "55P03", nxeTimeout},
                                           TStateCase{"StatementTimeout", "57014", nxeTimeout},
                                           TStateCase{"AdminShutdown", "57P01", nxeConnectionLost},
                                           TStateCase{"ConnectionFailure", "08006", nxeConnectionLost},
                                           TStateCase{"ReadOnlyTransaction", "25006", nxeReadOnly},
                                           TStateCase{"AbortedTransaction", "25P02", nxeTransactionCorrupted},
                                           TStateCase{"UndefinedTable", "42P01", nxeNoSuchTable},
                                           TStateCase{"BadPassword", "28P01", nxeInvalidUserPassword},
                                           TStateCase{"DivisionByZero", "22012", nxeGeneral}),
                         karbo::test::CaseName());

// ---- the size limit has no counterpart

TEST_F(PgTest, SizeLimitIsNotSupported)
{
    auto db = FStores.Open();
    // A limit of 1048576 is refused openly instead of being accepted and ignored, while 0 passes
    // without an error.
    EXPECT_EQ(CodeOf([&] { db->SetMaxSize(1 << 20); }), nxeNotSupported);
    EXPECT_EQ(CodeOf([&] { db->SetMaxSize(0); }), nxOK);
}

// ---- memory schema of the client

TEST_F(PgTest, MemoryStoreIsSharedByTheProcessAndGoneWithItsLastConnection)
{
    // Declared outside the block because the name is needed after both connections have closed.
    QString schema;
    {
        auto a = FStores.Open(QStringLiteral("a"));
        auto b = FStores.Open(QStringLiteral("b"));
        // Both connections attach under the same key, which is what makes them share one store. A
        // table made through a must then be visible through b.
        a->AttachMemoryStore(QStringLiteral("nx$mem"), QStringLiteral("key"));
        b->AttachMemoryStore(QStringLiteral("nx$mem"), QStringLiteral("key"));
        RunSql(*a, QStringLiteral("CREATE TABLE \"nx$mem\".\"<Sel1>\" (v integer)"));
        RunSql(*a, QStringLiteral("INSERT INTO \"nx$mem\".\"<Sel1>\" VALUES (5)"));
        EXPECT_TRUE(b->TableExists(QStringLiteral("nx$mem"), QStringLiteral("<Sel1>")));
        EXPECT_EQ(Rows(*b, QStringLiteral("SELECT v FROM \"nx$mem\".\"<Sel1>\""))[0][0].AsInt(), 5);
        // Listed among the stores a query reaches, as on SQLite.
        EXPECT_TRUE(a->StoreSchemas().contains(QStringLiteral("nx$mem")));
        // Other clients may have schemas with the same prefix, so this one is recognised by the
        // table made in it.
        schema = TPgCluster::Get().Psql(
            QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname LIKE 'nx_client_%' AND "
                           "EXISTS (SELECT 1 FROM pg_class WHERE relnamespace = pg_namespace.oid AND relname = '<Sel1>')"));
        // Also guards the last check: with an empty name, the count there would be 0 whatever had
        // happened to the schema.
        EXPECT_TRUE(schema.startsWith(QStringLiteral("nx_client_")));
    }
    // Both connections were closed at the end of the block, so the schema must already be gone,
    // with no later client to clean it up.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = '%1'").arg(schema)),
              QStringLiteral("0"));
}

// ---- child processes: another client, and the fixture seen from outside

// Runs this test program again with Filter (a disabled test), Env added;
// as User when given (only under root), and then waited for. Its exit code;
// without Wait, 0 at once and its process in Pid.
int RunChild(const QString& filter, const QStringList& env, const QString& user = QString(), qint64* pid = nullptr,
             bool wait = true)
{
    // The link is resolved here, in this process. Passed on as it is, /proc/self/exe would name
    // whichever program opened it.
    QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // The child runs its one case whole, whatever shard this program runs.
    QStringList args{QStringLiteral("-u"), QStringLiteral("GTEST_SHARD_INDEX"),
                     QStringLiteral("-u"), QStringLiteral("GTEST_TOTAL_SHARDS"),
                     QStringLiteral("-u"), QStringLiteral("GTEST_SHARD_STATUS_FILE"),
                     QStringLiteral("-u"), QStringLiteral("GTEST_FILTER")};
    // The order matters to env: first its -u options, then the NAME=value pairs, then the program
    // with its arguments.
    args << env;
    // Another user may not reach the build folder: a copy of the program in
    // a folder that everyone may read runs instead.
    QString copyFolder;
    // Only root can switch users, so without root the user is ignored and the child runs as the
    // current one.
    const bool asUser = !user.isEmpty() && geteuid() == 0;
    if (asUser) {
        // mkdtemp writes the folder's real name over the X's in this buffer, so it has to be
        // writable.
        QByteArray tmpl = "/tmp/karbo-pg-bin-XXXXXX";
        if (mkdtemp(tmpl.data())) {
            copyFolder = QString::fromLocal8Bit(tmpl);
            // mkdtemp creates the folder for its owner alone (0700), which would keep the other
            // user out.
            chmod(tmpl.constData(), 0755);
            const QString copied = copyFolder + QStringLiteral("/program");
            if (QFile::copy(program, copied)) {
                QFile::setPermissions(copied, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther);
                program = copied;
            }
        }
    }
    // Tests whose names start with DISABLED_ are skipped unless this flag is given, which keeps
    // the child cases out of a normal run.
    args << program << QStringLiteral("--gtest_also_run_disabled_tests") << QStringLiteral("--gtest_filter=") + filter;
    QString runner = QStringLiteral("/usr/bin/env");
    if (asUser) {
        // env runs inside runuser, so its settings apply after the switch: runuser -u nobody --
        // /usr/bin/env -u ... program.
        args = QStringList{QStringLiteral("-u"), user, QStringLiteral("--"), runner} + args;
        runner = QStringLiteral("runuser");
    }
    // env replaces itself with the program through exec, so the pid handed back is the test
    // program's own and a SIGKILL sent to it hits the fixture, not a wrapper.
    if (!wait && !asUser) {
        qint64 started = 0;
        QProcess::startDetached(runner, args, QString(), &started);
        if (pid)
            *pid = started;
        return 0;
    }
    QProcess p;
    // GoogleTest reports on standard output, which is dropped so that the child's results do not
    // mix with this run's. What the child writes to standard error still shows.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    // Nor the folder this program runs in (a checkout in a folder of its
    // owner's alone): the other user's program starts in its copy's.
    if (!copyFolder.isEmpty())
        p.setWorkingDirectory(copyFolder);
    p.start(runner, args);
    p.waitForFinished(120000);
    // A child that crashed gets -1, which no normal exit code equals.
    const int rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Only now, because the child runs from this folder.
    if (!copyFolder.isEmpty())
        QDir(copyFolder).removeRecursively();
    return rc;
}

// Empty parts are skipped, so a report of "folder\n1234\n" gives two entries and not three. A file
// that cannot be opened gives an empty list, which the caller's size check catches.
QStringList ReadReport(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Waits (not for a time: for a state) until Done holds, at most a minute.
bool Eventually(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds returns at once, and one
    // that comes true during the last pause still counts.
    while (!done()) {
        if (t.elapsed() > 60000)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// Gone, or dead and waiting only for init to reap it (a zombie holds nothing).
bool ProcessGone(qint64 pid)
{
    // For kill, 0 and negative numbers mean process groups. They also come from a report that
    // could not be parsed, which must not pass as a process that has gone.
    if (pid <= 0)
        return false;
    // Signal 0 only asks whether the process exists. A refusal for lack of rights (EPERM) means
    // that it does, so only ESRCH counts as gone.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The process ended between the two looks.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray s = stat.readAll();
    // The line reads like "1234 (name) Z 1 ...". The name may itself contain spaces and brackets,
    // so the search goes from the end; the state letter stands two places after the last bracket.
    const qsizetype close = s.lastIndexOf(')');
    return close > 0 && s.mid(close + 2, 1) == "Z";
}

// The child's side: starts the fixture, writes its folder and server, and
// with KARBO_PG_CHILD_HANG waits to be killed.
TEST(DISABLED_PgFixtureChild, Report)
{
    KARBO_REQUIRE_PG();
    const QString report = qEnvironmentVariable("KARBO_PG_CHILD_REPORT");
    auto db = OpenPgBackend(TPgCluster::Get().Info(), QStringLiteral("child"), TBackendOptions());
    db->AttachMemoryStore(QStringLiteral("nx$mem"), QStringLiteral("key"));
    RunSql(*db, QStringLiteral("CREATE TABLE IF NOT EXISTS \"nx$mem\".\"<Sel9>\" (v integer)"));
    // The parent waits for the report to exist and reads it at once. Writing under another name
    // and renaming makes it appear complete, and closing before the rename puts the buffered lines
    // on disk.
    QFile f(report + QStringLiteral(".part"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((TPgCluster::Get().Folder() + u'\n' + QString::number(TPgCluster::Get().ServerPid()) + u'\n').toUtf8());
    f.close();
    QFile::rename(report + QStringLiteral(".part"), report);
    // Ten minutes is longer than the parent's one-minute wait, yet a child that nobody kills still
    // ends by itself.
    if (qEnvironmentVariableIsSet("KARBO_PG_CHILD_HANG"))
        QThread::sleep(600);
}

// The parameter holds the name of the case and whether the child is killed instead of ending
// normally.
class PgFixtureTest : public ::testing::TestWithParam<std::pair<const char*, bool>>
{
};

TEST_P(PgFixtureTest, LeavesNoProcessAndNoFolderBehind)
{
    KARBO_REQUIRE_PG();
    const bool killed = GetParam().second;
    const QString report = QStringLiteral("/tmp/karbo-pg-report-%1-%2").arg(getpid()).arg(GetParam().first);
    QFile::remove(report);
    // The fixture's folder must come to lie under /tmp, whatever TMPDIR this program was started
    // with, since its path is checked below.
    QStringList env{QStringLiteral("KARBO_PG_CHILD_REPORT=") + report, QStringLiteral("TMPDIR=/tmp")};
    const QString user = QString::fromLatin1(GetParam().first) == QLatin1String("AsOrdinaryUser") ? QStringLiteral("nobody")
                                                                                                  : QString();
    if (user.isEmpty() && geteuid() != 0 && QString::fromLatin1(GetParam().first) == QLatin1String("AsOrdinaryUser"))
        GTEST_SKIP() << "already an ordinary user: the other case shows it";
    if (killed) {
        env << QStringLiteral("KARBO_PG_CHILD_HANG=1");
        qint64 child = 0;
        RunChild(QStringLiteral("DISABLED_PgFixtureChild.Report"), env, user, &child, false);
        // The report is written once the server runs and the memory table exists, so the kill hits
        // a fixture that is fully up.
        ASSERT_TRUE(Eventually([&] { return QFile::exists(report); }));
        // SIGKILL cannot be caught, so no destructor or exit handler of the child gets to clean
        // up.
        kill(static_cast<pid_t>(child), SIGKILL);
    } else {
        ASSERT_EQ(RunChild(QStringLiteral("DISABLED_PgFixtureChild.Report"), env, user), 0);
    }
    const QStringList r = ReadReport(report);
    QFile::remove(report);
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].startsWith(QStringLiteral("/tmp/karbo-pg-")));
    EXPECT_GT(r[1].toLongLong(), 0);
    if (killed) {
        // The watcher removes what the dead program left.
        EXPECT_TRUE(Eventually([&] { return !QFile::exists(r[0]) && ProcessGone(r[1].toLongLong()); }));
    } else {
        // After a normal exit the cleaning must be finished by the time the child has ended, so
        // nothing is waited for here.
        EXPECT_FALSE(QFile::exists(r[0]));
        EXPECT_TRUE(ProcessGone(r[1].toLongLong()));
    }
}

// The names are more than labels: the test body compares them with "AsOrdinaryUser" to choose the
// user, so renaming that case changes what it runs.
INSTANTIATE_TEST_SUITE_P(Runs, PgFixtureTest,
                         ::testing::Values(std::make_pair("AsThisUser", false), std::make_pair("AsOrdinaryUser", false),
                                           std::make_pair("Killed", true)),
                         [](const auto& i) { return std::string(i.param.first); });

// A client that died leaves its memory schema until the next client cleans up.
TEST(DISABLED_PgMemoryChild, MakesASelectionAndHangs)
{
    // The data comes from the environment and not from TPgCluster, because this child has to be a
    // second client of the parent's server and not of a cluster of its own.
    TPgConnectInfo info;
    info.Host = qEnvironmentVariable("KARBO_PG_HOST");
    info.Port = qEnvironmentVariableIntValue("KARBO_PG_PORT");
    info.Database = QStringLiteral("karbo");
    info.User = QStringLiteral("karbo");
    info.Password = qEnvironmentVariable("KARBO_PG_PASSWORD");
    auto db = OpenPgBackend(info, qEnvironmentVariable("KARBO_PG_SCHEMA"), TBackendOptions());
    db->AttachMemoryStore(QStringLiteral("nx$mem"), QStringLiteral("key"));
    // Unseen by the other client, which has a memory schema of its own.
    ASSERT_FALSE(db->TableExists(QStringLiteral("nx$mem"), QStringLiteral("<SelA>")));
    RunSql(*db, QStringLiteral("CREATE TABLE \"nx$mem\".\"<SelB>\" (v integer)"));
    // The temporary locks are every client's.
    db->AttachSharedMemoryStore(QStringLiteral("nx$shared"), QStringLiteral("key"));
    // The parent made this table before it started the child, so the child can insert without
    // creating it.
    RunSql(*db, QStringLiteral("INSERT INTO \"nx$shared\".\"<TempLocks>\" (owner) VALUES (?1)"),
           {TnxValue::Text(QStringLiteral("B"))});
    // Written last, so that its existence tells the parent that both stores are filled. The parent
    // never reads the content.
    QFile f(qEnvironmentVariable("KARBO_PG_CHILD_REPORT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("made\n");
    f.close();
    // Keeps the connection open, and the schema in use with it, until the parent kills the
    // process.
    QThread::sleep(600);
}

TEST_F(PgTest, MemoryTablesOfTwoClientsAreApartAndADeadClientsAreCleanedUp)
{
    auto a = FStores.Open();
    a->AttachMemoryStore(QStringLiteral("nx$mem"), QStringLiteral("key"));
    RunSql(*a, QStringLiteral("CREATE TABLE \"nx$mem\".\"<SelA>\" (v integer)"));
    a->AttachSharedMemoryStore(QStringLiteral("nx$shared"), QStringLiteral("key"));
    // The shared store may already hold this table from another client, unlike the client's own
    // store above.
    RunSql(*a, QStringLiteral("CREATE TABLE IF NOT EXISTS \"nx$shared\".\"<TempLocks>\" (owner text)"));
    RunSql(*a, QStringLiteral("INSERT INTO \"nx$shared\".\"<TempLocks>\" (owner) VALUES (?1)"),
           {TnxValue::Text(QStringLiteral("A"))});
    // Tables held in memory are not written to the server's log.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT string_agg(relpersistence::text, ',') FROM pg_class "
                                                    "WHERE relname IN ('<SelA>', '<TempLocks>')")),
              QStringLiteral("u,u"));
    const TPgConnectInfo info = TPgCluster::Get().Info();
    const QString report = QStringLiteral("/tmp/karbo-pg-mem-%1").arg(getpid());
    // A report left by an earlier process with the same pid would end the wait below before the
    // child had done anything.
    QFile::remove(report);
    // The child reaches the server of this program: the password goes by its
    // environment, never by its command line.
    qputenv("KARBO_PG_PASSWORD", info.Password.toUtf8());
    qint64 child = 0;
    RunChild(QStringLiteral("DISABLED_PgMemoryChild.MakesASelectionAndHangs"),
             {QStringLiteral("KARBO_PG_CHILD_REPORT=") + report, QStringLiteral("KARBO_PG_HOST=") + info.Host,
              QStringLiteral("KARBO_PG_PORT=%1").arg(info.Port), QStringLiteral("KARBO_PG_SCHEMA=") + FStores.Alias(QStringLiteral("a")),
              QStringLiteral("TMPDIR=/tmp")},
             QString(), &child, false);
    // The child received its copy of the environment when it started, so the password can go now
    // and is not inherited by children started later.
    qunsetenv("KARBO_PG_PASSWORD");
    ASSERT_TRUE(Eventually([&] { return QFile::exists(report); }));
    QFile::remove(report);
    // Looks through the catalog of the whole database, so it finds the table in whichever schema
    // it lies, which a cannot do through its own store.
    auto selB = [] {
        return TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = '<SelB>'"));
    };
    EXPECT_EQ(selB(), QStringLiteral("1"));
    EXPECT_FALSE(a->TableExists(QStringLiteral("nx$mem"), QStringLiteral("<SelB>")));
    // Unlike the selections, the shared store shows the rows of both clients.
    EXPECT_EQ(Answer(*a, QStringLiteral("SELECT owner FROM \"nx$shared\".\"<TempLocks>\" ORDER BY owner")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    kill(static_cast<pid_t>(child), SIGKILL);
    // The next client to connect finds B's backends gone and drops its schema.
    EXPECT_TRUE(Eventually([&] {
        // Each try opens a new connection and drops it again at once. It is repeated because the
        // server needs a moment to notice that the killed client's connections have closed.
        FStores.Open(QStringLiteral("c"));
        return selB() == QStringLiteral("0");
    }));
    // The cleaning must tell a dead client from a living one: a is still connected, so its table
    // stays.
    EXPECT_TRUE(a->TableExists(QStringLiteral("nx$mem"), QStringLiteral("<SelA>")));
}

} // namespace karbo::test::pgbackendtest

namespace karbo::test::pgbackendtest {

TEST_F(PgTest, UserSqlNeverReachesTheEnginesOwnTablesAndARefusalKeepsTheTransaction)
{
    auto db = FStores.Open();
    RunSql(*db, QStringLiteral("CREATE TABLE t (v integer)"));
    db->EnsureChangeTimes(QStringLiteral("nx$times"));
    // In PostgreSQL a failed statement spoils the whole open transaction, so the refusals below
    // are made inside one to show that they do not.
    db->Begin();
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (1)"));
    // Found in the plan however it is named: through a view of its own making too.
    EXPECT_EQ(CodeOf([&] { db->PrepareUserSql(QStringLiteral("SELECT * FROM \"nx$times\"")); }), nxeStatementRefused);
    // A quoted name is matched exactly, so "NX$TIMES" is not the table nx$times and the answer is
    // that no such table exists, not a refusal.
    EXPECT_EQ(CodeOf([&] {
                  db->PrepareUserSql(QStringLiteral("SELECT * FROM t WHERE v IN (SELECT changed FROM \"NX$TIMES\")"));
              }),
              nxeNoSuchTable);
    // Without quotes the name folds to lower case and does reach the engine's table, here from
    // inside a subquery.
    EXPECT_EQ(CodeOf([&] {
                  db->PrepareUserSql(QStringLiteral("SELECT * FROM t WHERE v IN (SELECT changed FROM nx$times)"));
              }),
              nxeStatementRefused);
    // This INSERT would fail if one of the three errors had aborted the transaction. With the row
    // from before them the count is 2.
    RunSql(*db, QStringLiteral("INSERT INTO t VALUES (2)"));
    db->Commit();
    EXPECT_EQ(Count(*db, QStringLiteral("t")), 2);
}

} // namespace karbo::test::pgbackendtest
