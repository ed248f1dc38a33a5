// The remote application server as an installation meets it: "/setup" with
// a connection file that names the server, and a server that goes away.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/ElfHash.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "support/ShownMessages.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QScopeGuard>
#include <QProcess>
#include <pwd.h>

namespace karbo::test::pgapp {

namespace {

// Runs pg_ctl of the cluster as its owner (the system user postgres under root).
int PgCtl(const QString& Arguments)
{
    // pg_config --bindir prints the folder of the installed PostgreSQL programs, so pg_ctl is
    // found without being on the PATH. The output ends with a newline, which trimmed() takes off
    // before the path is built.
    QProcess config;
    config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    config.waitForFinished();
    const QString bin = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
    const QString folder = TPgCluster::Get().Folder();
    QString cmd = QStringLiteral("%1/pg_ctl -D %2/data %3 > /dev/null 2>&1").arg(bin, folder, Arguments);
    // pg_ctl refuses to run as root, so under uid 0 the whole command, redirection included, goes
    // to a shell of the other user. It stands between single quotes there, so Arguments and the
    // paths must hold no single quote.
    if (geteuid() == 0)
        cmd = QStringLiteral("runuser -u postgres -- sh -c '%1'").arg(cmd);
    // The output of pg_ctl goes to /dev/null, so this status is all the caller learns: 0 when the
    // command succeeded.
    return std::system(cmd.toLocal8Bit().constData());
}

} // namespace

// Writes a connection file without a password, runs the setup on it, then reads the file again and
// connects with what it finds there. The same file rewritten without a server makes both functions
// answer false.
TEST(PgAppInstallTest, SetupWithAConnectionFileProvisionsItsServerAndKeepsTheDrawnConnectPassword)
{
    KARBO_REQUIRE_PG_APP();
    karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("karbolinex.asc"));
    {
        auto cfg = TCfgStorage::Create();
        cfg->WriteString(QStringLiteral("Connection"), QStringLiteral("address"), TPgAppWorld::Get().Host());
        cfg->WriteString(QStringLiteral("Connection"), QStringLiteral("port"), QString::number(TPgAppWorld::Get().Port()));
        cfg->WriteString(QStringLiteral("Connection"), QStringLiteral("database"), QStringLiteral("karbo"));
        // No password is written for this role. The one read back after the setup can therefore
        // only be the one the setup put there.
        cfg->WriteString(QStringLiteral("Connection"), QStringLiteral("connect-user"),
                         QStringLiteral("karbolinex_connect_setup"));
        ASSERT_TRUE(cfg->SaveToFile(file));
    }
    TPgConnectInfo named;
    ASSERT_TRUE(PgAppServerNamedIn(file, named));
    EXPECT_EQ(named.Host, TPgAppWorld::Get().Host());
    EXPECT_EQ(named.User, QStringLiteral("karbolinex_connect_setup"));
    const TPgConnectInfo owner = TPgCluster::Get().Info();
    // The owner's login reaches the setup through the environment, because the file names only the
    // connect role. The variables hold for the whole process, so they are unset right after the
    // call and before the ASSERT, which would leave the test and hand them to the tests that
    // follow.
    qputenv("PGUSER", owner.User.toUtf8());
    qputenv("PGPASSWORD", owner.Password.toUtf8());
    QStringList notified;
    QString error;
    // The callback gathers every name and password the setup announces. The variable given here is
    // looked for in the application record below.
    const bool ok = PgAppServerSetupFromFile(file, {QStringLiteral("Okres=Brno")},
                                             [&](const QString& L, const QString& P) { notified << L + P; }, error);
    qunsetenv("PGUSER");
    qunsetenv("PGPASSWORD");
    ASSERT_TRUE(ok) << error.toStdString();
    // The installation is provisioned: no new administrator's password.
    EXPECT_TRUE(notified.isEmpty());
    // Read a second time, since the setup has written its drawn password into the file.
    ASSERT_TRUE(PgAppServerNamedIn(file, named));
    EXPECT_EQ(named.Password.size(), 24);
    // The file holds a password now. The mask keeps just the four bits of the group and of the
    // others: with mode 0600 nothing is left of it, with 0640 ReadGroup would stay and fail the
    // check.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // The drawn password is the role's, and the role connects.
    TPgAppLink connect(named);
    // The row comes back only if the server accepted the password from the file. The arguments may
    // be empty and zero, as the test wants no more than a row.
    EXPECT_FALSE(connect.Query(QStringLiteral("SELECT o_cid FROM karbo_srv.connect('', '', 0, 0, '', '', '', 0)"))
                     .isEmpty());
    // The variable is in the application record.
    EXPECT_TRUE(connect.Query(QStringLiteral("SELECT o_vars FROM karbo_srv.app_record()"))
                    .value(0)
                    .value(0)
                    .contains(QStringLiteral("Okres=Brno")));
    // Without a server in the file the setup is not this one's.
    {
        // A new configuration starts without the earlier keys, so the saved file has an address
        // and no port, database or user.
        auto cfg = TCfgStorage::Create();
        cfg->WriteString(QStringLiteral("Connection"), QStringLiteral("address"), QStringLiteral("<dll>"));
        ASSERT_TRUE(cfg->SaveToFile(file));
    }
    EXPECT_FALSE(PgAppServerNamedIn(file, named));
    EXPECT_FALSE(PgAppServerSetupFromFile(file, {}, {}, error));
}

// "/setup" of a connection file naming Database, as the owner Owner (libpq's
// environment variables, as the administrator gives them); its error.
static bool SetupAs(const QString& File, const QString& Database, const QString& Owner, const QString& Password,
             QString& Error)
{
    // The file is written anew on each call and has no password in it. A second call on the same
    // path thus meets a role that an earlier call set up and a file that does not tell its
    // password.
    auto cfg = TCfgStorage::Create();
    cfg->WriteString(QStringLiteral("Connection"), QStringLiteral("address"), TPgAppWorld::Get().Host());
    cfg->WriteString(QStringLiteral("Connection"), QStringLiteral("port"), QString::number(TPgAppWorld::Get().Port()));
    cfg->WriteString(QStringLiteral("Connection"), QStringLiteral("database"), Database);
    cfg->WriteString(QStringLiteral("Connection"), QStringLiteral("connect-user"), QStringLiteral("karbolinex_connect_new"));
    // A file that cannot be written is reported as a failed setup is, by false and a text in
    // Error. It returns before the environment is touched.
    if (!cfg->SaveToFile(File)) {
        Error = QStringLiteral("cannot write ") + File;
        return false;
    }
    qputenv("PGUSER", Owner.toUtf8());
    qputenv("PGPASSWORD", Password.toUtf8());
    // The result is kept in a variable so that the environment is cleared on success and failure
    // alike. Announced passwords are dropped, as the callers do not use them.
    const bool ok = PgAppServerSetupFromFile(File, {}, [](const QString&, const QString&) {}, Error);
    qunsetenv("PGUSER");
    qunsetenv("PGPASSWORD");
    return ok;
}

// Runs the setup twice for a database that is not there at first, and looks at the result through
// the cluster's own psql access, not through the role that was set up.
TEST(PgAppInstallTest, SetupMakesAMissingDatabaseAndTheRoleOfTheUsersSqlAndRunsAgainUnchanged)
{
    KARBO_REQUIRE_PG_APP();
    karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("karbolinex.asc"));
    // The process id keeps the names of test programs running at the same time apart.
    const QString db = QStringLiteral("karbo_fresh_%1").arg(getpid());
    // The cluster's roles are every database's: the database goes again, so
    // that nothing of the users' roles depends on it for the other tests.
    const auto gone = qScopeGuard([&] {
        // FORCE ends the sessions still open in the database, which would otherwise stop the drop.
        // IF EXISTS covers a setup that failed before it made the database, for the guard runs
        // also when an ASSERT leaves the test early.
        TPgCluster::Get().Psql(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
    });
    const TPgConnectInfo owner = TPgCluster::Get().Info();
    QString error;
    ASSERT_TRUE(SetupAs(file, db, owner.User, owner.Password, error)) << error.toStdString();
    // pg_database is shared by the whole cluster, so the question needs no database argument,
    // unlike the questions about tables below.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(db)),
              QStringLiteral("1"));
    const QString data = PgDataRole(db);
    // MEMBER asks for a direct or indirect membership, whether or not the privileges are inherited
    // with it.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT pg_has_role('karbolinex_user', '%1', 'MEMBER')").arg(data)),
              QStringLiteral("t"))
        << "every user may run his SQL under the data role";
    // The schemas bear the databases' names in lower case. The four answers of the next query come
    // in one row joined by "|": t|f|t|f means the locks are reached, the dictionary is not, the
    // rights are read and cannot be updated.
    const QString grf = cAppServerGrfDb.toLower();
    // The data role reaches the data and reads the configuration, never the
    // dictionary, never writes the configuration.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT has_table_privilege('%1', '%2.locks', 'SELECT, INSERT'), "
                                                    "has_table_privilege('%1', '%2.\"nx$tables\"', 'SELECT'), "
                                                    "has_table_privilege('%1', '%3.rights', 'SELECT'), "
                                                    "has_table_privilege('%1', '%3.rights', 'UPDATE')")
                                         .arg(data, grf, cAppServerCfgDb.toLower()),
                                     db),
              QStringLiteral("t|f|t|f"));
    // A second run finds everything made and changes nothing.
    const QString before = TPgCluster::Get().Psql(
        QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname LIKE 'karbo%'"),
        db);
    // pg_class holds tables, indexes, sequences and views alike, so one more object of any of
    // these kinds in a karbo schema would change the count taken before this run.
    ASSERT_TRUE(SetupAs(file, db, owner.User, owner.Password, error)) << error.toStdString();
    EXPECT_EQ(TPgCluster::Get().Psql(
                  QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE n.nspname LIKE 'karbo%'"),
                  db),
              before);
}

// Builds the expected content of usersinfo line by line from other tables and from computed ids,
// then compares the whole table as one text, so a missing, doubled or surplus row fails too.
TEST(PgAppInstallTest, SetupNamesTheAdministratorTheSystemGroupsTheServerAndTheOwnerInTheUsersInformation)
{
    KARBO_REQUIRE_PG_APP();
    karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("karbolinex.asc"));
    const QString db = QStringLiteral("karbo_named_%1").arg(getpid());
    const auto gone = qScopeGuard([&] {
        TPgCluster::Get().Psql(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
    });
    const TPgConnectInfo owner = TPgCluster::Get().Info();
    QString error;
    ASSERT_TRUE(SetupAs(file, db, owner.User, owner.Password, error)) << error.toStdString();
    const QString cfg = cAppServerCfgDb.toLower();
    // Reads the table afresh on each call, before and after the second run. ORDER BY kind, id
    // fixes the order in which the expected lines must be put together.
    const auto info = [&] {
        return TPgCluster::Get().Psql(
            QStringLiteral("SELECT kind, id, name, server FROM %1.usersinfo ORDER BY kind, id").arg(cfg), db);
    };
    const QString installation =
        TPgCluster::Get().Psql(QStringLiteral("SELECT value FROM karbo_srv.key_values WHERE key = '$installation'"), db);
    // The server's id is a hash of the key value $installation, so it differs between
    // installations and has to be computed here.
    const QString server = QString::number(ElfHash(installation.toLatin1()));
    const QString admin =
        TPgCluster::Get().Psql(QStringLiteral("SELECT userid FROM %1.users WHERE loginname = 'ADMIN'").arg(cfg), db);
    // The columns are kind, id, name and server. Kind 0 is the administrator, and this line must
    // stay first, because expected[0] is replaced at the end.
    QStringList expected{QStringLiteral("0|%1|Správce|%2").arg(admin, server)};
    QList<uint32_t> groups;
    for (int g = 0; g < SystemGroupCount; ++g)
        groups << MakeGroupID(cAppServerOwner, cAppServerAppName, SystemGroupNames[size_t(g)]);
    // The order of SystemGroupNames says nothing about the order of the ids, so the ids are sorted
    // as numbers to match the query's ORDER BY.
    std::sort(groups.begin(), groups.end());
    // The name is read from the groups table by its id, so usersinfo is held against what the
    // installation itself calls the group.
    for (const uint32_t g : groups)
        expected << QStringLiteral("1|%1|%2|%3")
                        .arg(g)
                        .arg(TPgCluster::Get().Psql(
                            QStringLiteral("SELECT name FROM %1.groups WHERE groupid = %2").arg(cfg).arg(g), db))
                        .arg(server);
    // The server's own row has its number as id and as server, hence %1 twice: number 7 gives
    // "2|7|name|7". The owner's row, kind 3, refers to the same server.
    expected << QStringLiteral("2|%1|%2|%1").arg(server, cAppServerAppName)
             << QStringLiteral("3|%1|%2|%3").arg(cAppServerOwner).arg(cAppServerAppName, server);
    EXPECT_EQ(info(), expected.join(u'\n'));
    // The administrators write the records of new users there; the others
    // read them.
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT has_table_privilege('karbolinex_spravci', '%1.usersinfo', "
                                                    "'INSERT, UPDATE'), has_table_privilege('karbolinex_user', "
                                                    "'%1.usersinfo', 'SELECT'), has_table_privilege('karbolinex_user', "
                                                    "'%1.usersinfo', 'INSERT')")
                                         .arg(cfg),
                                     db),
              QStringLiteral("t|t|f"));
    // A second run keeps them as they are, with what the administration
    // wrote since.
    TPgCluster::Get().Psql(
        QStringLiteral("UPDATE %1.usersinfo SET name = 'Jana Správcová' WHERE kind = 0 AND id = %2").arg(cfg, admin), db);
    ASSERT_TRUE(SetupAs(file, db, owner.User, owner.Password, error)) << error.toStdString();
    // Only the administrator's line differs now. A setup that wrote the names again or added its
    // rows a second time would not match.
    expected[0] = QStringLiteral("0|%1|Jana Správcová|%2").arg(admin, server);
    EXPECT_EQ(info(), expected.join(u'\n'));
}

// A role that may log in but not create databases runs the setup for a database that does not
// exist. The error text has to tell the administrator what is missing and which command helps.
TEST(PgAppInstallTest, SetupWithoutTheRightToMakeTheDatabaseNamesTheRightAndTheAdministratorsCommand)
{
    KARBO_REQUIRE_PG_APP();
    karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("karbolinex.asc"));
    const QString owner = QStringLiteral("karbo_nocreate_%1").arg(getpid());
    // CREATE ROLE gives no CREATEDB unless it is asked for, which is the right this test needs to
    // be absent.
    TPgCluster::Get().Psql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'heslo-bez-prav-3'").arg(owner));
    // PostgreSQL refuses to drop a role that still owns something, so this works because the
    // failed setup leaves nothing behind in the role's name.
    const auto gone = qScopeGuard([&] { TPgCluster::Get().Psql(QStringLiteral("DROP ROLE %1").arg(owner)); });
    const QString db = QStringLiteral("karbo_none_%1").arg(getpid());
    QString error;
    EXPECT_FALSE(SetupAs(file, db, owner, QStringLiteral("heslo-bez-prav-3"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("Databáze %1 na serveru neexistuje").arg(db))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("CREATEDB"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("createdb -O %1 %2").arg(owner, db))) << error.toStdString();
    // The Czech word means "lost": a database that does not exist must not be told as a broken
    // connection.
    EXPECT_FALSE(error.contains(QStringLiteral("ztraceno"))) << error.toStdString();
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(db)),
              QStringLiteral("0"));
    // A wrong password is told as a refused login.
    EXPECT_FALSE(SetupAs(file, db, owner, QStringLiteral("jine-heslo"), error));
    // The database is still missing here, yet the answer is about the login, which is refused
    // before the database matters.
    EXPECT_TRUE(error.contains(QStringLiteral("odmítl přihlášení uživatele %1").arg(owner))) << error.toStdString();
}

// Stops the whole cluster under a logged-in client, polls once by hand and starts the cluster
// again before anything is asserted about the poll.
TEST(PgAppInstallTest, StoppedServerRunsTheLostConnectionHandlerOnceAndStopsThePoll)
{
    KARBO_REQUIRE_PG_APP();
    // B's farewell to a server that is gone is a message, not a dialog.
    TShownMessages shown;
    // Declared after shown and so destroyed before it: what this client reports on leaving is
    // still caught.
    TPgClient b;
    QString error;
    ASSERT_TRUE(b.Connect(error)) << error.toStdString();
    ASSERT_NE(b.Login(QStringLiteral("ADMIN"), cAdminPassword, error), 0u) << error.toStdString();
    // The timer must run at first, otherwise finding it stopped later would prove nothing.
    ASSERT_TRUE(b.Asc->MsgTimer().isActive());
    int lost = 0;
    b.Asc->SetOnConnectionLost([&](const QString&) { ++lost; });
    // The fast mode ends the open sessions without waiting for the clients to leave, and -w
    // returns only after the shutdown, so the poll meets a server that is gone.
    ASSERT_EQ(PgCtl(QStringLiteral("-m fast -w stop")), 0);
    // Called directly, so the test need not wait for the timer to fire.
    b.Asc->PollMessages();
    // Only noted here and checked after the restart, since an ASSERT at this point would leave the
    // cluster down for the tests that follow.
    const bool timerStopped = !b.Asc->MsgTimer().isActive();
    // The cluster serves the other tests again.
    const int started = PgCtl(QStringLiteral("-l %1 -w -t 60 start").arg(TPgCluster::Get().LogFile()));
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(timerStopped);
    // From here on a running server is needed, so a failed start ends the test.
    ASSERT_EQ(started, 0);
    TPgClient again;
    ASSERT_TRUE(again.Connect(error)) << error.toStdString();
    EXPECT_NE(again.Login(QStringLiteral("ADMIN"), cAdminPassword, error), 0u) << error.toStdString();
}

} // namespace karbo::test::pgapp
