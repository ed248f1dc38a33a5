// The remote application server: provisioning, connect, login and the
// client table against a real PostgreSQL server.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/users/UsersTables.h"
#include "support/ShownMessages.h"

#include <QRandomGenerator>

#include <QFile>
#include <QProcess>
#include <QThread>

namespace karbo::test::pgapp {

namespace {

// What the provisioning made, as the catalog tells it, in a stable order.
QString CatalogSnapshot()
{
    // Each part of the union yields lines that begin with their kind. The coalesce calls matter:
    // in SQL a text joined with NULL is NULL, and string_agg skips NULLs, so an object without an
    // access list would silently drop out. The verifier of a role's password enters only as its
    // md5, enough to show a change.
    return TPgCluster::Get().Psql(QStringLiteral(
        "SELECT string_agg(x, E'\\n' ORDER BY x) FROM ("
        " SELECT 'role ' || rolname || ' ' || rolcanlogin || rolcreaterole || coalesce(md5(rolpassword), '-') AS x"
        "  FROM pg_authid WHERE rolname LIKE 'karbolinex%' OR rolname = 'ADMIN'"
        " UNION ALL SELECT 'member ' || r.rolname || '>' || m.rolname FROM pg_auth_members a"
        "  JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member WHERE r.rolname LIKE 'karbolinex%'"
        " UNION ALL SELECT 'schema ' || nspname || ' ' || coalesce(nspacl::text, '') FROM pg_namespace"
        "  WHERE nspname LIKE 'karbo%' OR nspname = 'nx_shared'"
        " UNION ALL SELECT 'function ' || p.oid::regprocedure::text || ' ' || md5(p.prosrc) || ' '"
        "  || coalesce(p.proacl::text, '') || coalesce(p.proconfig::text, '') FROM pg_proc p"
        "  JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'karbo_srv'"
        " UNION ALL SELECT 'table ' || c.oid::regclass::text || ' ' || c.relrowsecurity || coalesce(c.relacl::text, '')"
        "  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
        "  WHERE n.nspname IN ('karbo_srv', 'karbolinexcfg', 'karbolinexapp') AND c.relkind = 'r'"
        " UNION ALL SELECT 'policy ' || schemaname || '.' || tablename || '.' || policyname || ' ' || qual"
        "  FROM pg_policies"
        " UNION ALL SELECT 'value ' || key || '=' || value FROM karbo_srv.key_values"
        " UNION ALL SELECT 'user ' || loginname || ' ' || coalesce(hpassword, '') FROM karbolinexcfg.users"
        ") s"));
}

// toInt() gives 0 for an answer that is not a number.
int ScalarInt(const QString& Sql)
{
    return TPgCluster::Get().Psql(Sql).toInt();
}

} // namespace

// Reads the catalog after provisioning and checks who may log in, who owns the functions and which
// tables have row security. The check of role_verifier_digest joins six answers into one text:
// definer's rights, a superuser as owner, a fixed path and the definer's right to run it are true,
// the same right for the user role and the connect role is false.
TEST(PgAppProvisionTest, MakesRolesSchemasDefinerFunctionsAndRowSecurity)
{
    KARBO_REQUIRE_PG_APP();
    TPgCluster& pg = TPgCluster::Get();
    EXPECT_EQ(pg.Psql(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = 'karbolinex_definer'")),
              QStringLiteral("f"));
    EXPECT_EQ(pg.Psql(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = 'karbolinex_connect'")),
              QStringLiteral("t"));
    // Each system group of the application has a role of its own on the server; PgAppGroupRole
    // gives its name.
    for (int g = 0; g < SystemGroupCount; ++g)
        EXPECT_EQ(ScalarInt(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'").arg(PgAppGroupRole(g))),
                  1);
    for (const char* schema : {"karbolinexcfg", "karbolinexgrf", "karbolinexapp", "karbo_srv"})
        EXPECT_EQ(ScalarInt(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = '%1'")
                                .arg(QLatin1String(schema))),
                  1)
            << schema;
    // Every function runs as its owner, who cannot log in, with a fixed path.
    EXPECT_GT(ScalarInt(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                       "WHERE n.nspname = 'karbo_srv'")),
              15);
    // Counts the functions that break the rule, so 0 is the good answer. With a path taken from
    // the caller, a function that runs with its owner's rights could find the caller's objects
    // under its own unqualified names. A function without any setting has no row in unnest and is
    // counted as well. The three functions excepted by name do not follow this rule.
    EXPECT_EQ(ScalarInt(QStringLiteral(
                  "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = "
                  "'karbo_srv' AND p.proname NOT IN ('now_epoch', 'now_tdatetime', 'role_verifier_digest') AND "
                  "(NOT p.prosecdef OR NOT EXISTS (SELECT 1 FROM unnest(p.proconfig) c WHERE c LIKE 'search_path=%') "
                  "OR pg_get_userbyid(p.proowner) <> 'karbolinex_definer')")),
              0);
    // The one that reads the roles' verifiers is the superuser's who set the
    // server up, with a fixed path, and only the definer runs it.
    EXPECT_EQ(pg.Psql(QStringLiteral(
                  "SELECT p.prosecdef::text || (SELECT r.rolsuper::text FROM pg_roles r WHERE r.oid = p.proowner) || "
                  "EXISTS (SELECT 1 FROM unnest(p.proconfig) c WHERE c LIKE 'search_path=%')::text || "
                  "has_function_privilege('karbolinex_definer', p.oid, 'EXECUTE')::text || "
                  "has_function_privilege('karbolinex_user', p.oid, 'EXECUTE')::text || "
                  "has_function_privilege('karbolinex_connect', p.oid, 'EXECUTE')::text FROM pg_proc p JOIN "
                  "pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'karbo_srv' AND "
                  "p.proname = 'role_verifier_digest'")),
              QStringLiteral("truetruetruetruefalsefalse"));
    // The cast to regclass raises an error for a table that does not exist, so a missing one
    // cannot pass for one without row security.
    for (const char* table : {"users", "groups", "membership", "rights", "config", "privatetemplate"})
        EXPECT_EQ(pg.Psql(QStringLiteral("SELECT relrowsecurity FROM pg_class WHERE oid = 'karbolinexcfg.%1'::regclass")
                              .arg(QLatin1String(table))),
                  QStringLiteral("t"))
            << table;
    // The administrator exists, as a row without password material and as a role.
    EXPECT_EQ(pg.Psql(QStringLiteral("SELECT coalesce(hpassword, '') FROM karbolinexcfg.users "
                                     "WHERE loginname = 'ADMIN'")),
              QString());
    EXPECT_EQ(ScalarInt(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'ADMIN' AND rolcanlogin")), 1);
    // Membership in this role makes the account an administrator for the server. The names are
    // plain text arguments here, so their case is kept without double quotes.
    EXPECT_EQ(pg.Psql(QStringLiteral("SELECT pg_has_role('ADMIN', 'karbolinex_spravci', 'MEMBER')")), QStringLiteral("t"));
}

// Compares the catalog as text before and after another run. It covers roles, memberships, access
// lists, function bodies, policies, key values and users, so a repeated grant that changed an
// access list would show as well.
TEST(PgAppProvisionTest, SecondRunChangesNothing)
{
    KARBO_REQUIRE_PG_APP();
    const QString before = CatalogSnapshot();
    ASSERT_FALSE(before.isEmpty());
    QStringList notified;
    QString error;
    ASSERT_TRUE(TPgAppWorld::Get().Provision(notified, error)) << error.toStdString();
    // Nothing announced means that no new password was made for the administrator, whose account
    // exists.
    EXPECT_TRUE(notified.isEmpty());
    EXPECT_EQ(CatalogSnapshot().toStdString(), before.toStdString());
}

// Takes away the server schema and the administrator's role while the engine's tables stay, then
// lets the provisioning finish the work. The administrator gets a new first password on the way.
TEST(PgAppProvisionTest, RunStoppedAfterTheTablesIsCompletedWithAnAdministrator)
{
    KARBO_REQUIRE_PG_APP();
    TPgCluster& pg = TPgCluster::Get();
    // What a run that stopped after the engine's tables leaves: no server
    // schema and no administrator's role.
    pg.Psql(QStringLiteral("DROP SCHEMA karbo_srv CASCADE"));
    // A role that still owns objects or holds privileges cannot be dropped, so DROP OWNED has to
    // come first. The double quotes keep the upper case of the name.
    pg.Psql(QStringLiteral("DROP OWNED BY \"ADMIN\"; DROP ROLE \"ADMIN\""));
    // Makes sure the starting state is reached; with the role still there the run below would have
    // nothing to complete.
    ASSERT_EQ(ScalarInt(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'ADMIN'")), 0);
    QStringList notified;
    QString error;
    ASSERT_TRUE(TPgAppWorld::Get().Provision(notified, error)) << error.toStdString();
    ASSERT_EQ(notified.size(), 1);
    EXPECT_TRUE(notified.first().startsWith(QStringLiteral("ADMIN=")));
    // Six characters for "ADMIN=" and sixteen for the drawn password.
    EXPECT_EQ(notified.first().size(), 6 + 16);
    EXPECT_EQ(ScalarInt(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'ADMIN' AND rolcanlogin")), 1);
    EXPECT_GT(ScalarInt(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                       "WHERE n.nspname = 'karbo_srv'")),
              15);
    // The first password opens the account once, with the change.
    ASSERT_TRUE(TPgAppWorld::Get().ResetAdmin(notified.first().section(u'=', 1), error)) << error.toStdString();
    // The administrator has the password cAdminPassword again, with which other tests log in as
    // well, so the cluster is left as they need it.
    TPgClient c;
    ASSERT_TRUE(c.Connect(error)) << error.toStdString();
    EXPECT_NE(c.Login(QStringLiteral("ADMIN"), cAdminPassword, error), 0u) << error.toStdString();
}

// Keeps no clients of its own: each test makes its users and connections itself, with the two
// helpers below.
class PgAppLoginTest : public ::testing::Test
{
protected:
    void SetUp() override { KARBO_REQUIRE_PG_APP(); }
    // A user of "Uživatelé" whose name is new in the cluster.
    QString NewUser(const QString& Password, uint32_t& Id, bool Admin = false)
    {
        // The counter fills the last two digits of the id and the random number the digits above:
        // n = 1 and a drawn 5 give 100 + 1 + 500 = 601 and the login U601. A hundred calls in a
        // row thus cannot meet, whatever is drawn, and the drawn part keeps clear of users made by
        // other programs on the same cluster.
        static int n = 0;
        Id = 100 + uint32_t(++n) + uint32_t(QRandomGenerator::global()->bounded(100000)) * 100;
        const QString login = QStringLiteral("U%1").arg(Id);
        QString error;
        // EXPECT and not ASSERT, since ASSERT returns without a value and this method has to
        // return the login.
        EXPECT_TRUE(TPgAppWorld::Get().AddUser(Id, login, Password, Admin, error)) << error.toStdString();
        return login;
    }
    static QList<int32_t> Cids(TAsc& Asc)
    {
        // The table is a copy held by the client, so it is read from the server first; without
        // this the list would be that of the last reading.
        Asc.UpdateClients();
        QList<int32_t> ids;
        for (const TClientData& d : Asc.ClientDataTable())
            ids << d.CID;
        return ids;
    }
};

// Both clients read the table after both have logged in, so each must find itself and the other.
// Then one leaves in order and the other looks again.
TEST_F(PgAppLoginTest, TwoClientsSeeEachOtherUntilOneDisconnects)
{
    uint32_t idA = 0, idB = 0;
    const QString a = NewUser(QStringLiteral("heslo-A-1"), idA);
    const QString b = NewUser(QStringLiteral("heslo-B-1"), idB);
    TPgClient ca, cb;
    QString error;
    ASSERT_TRUE(ca.Connect(error)) << error.toStdString();
    ASSERT_TRUE(cb.Connect(error)) << error.toStdString();
    EXPECT_EQ(ca.Login(a, QStringLiteral("heslo-A-1"), error), idA) << error.toStdString();
    EXPECT_EQ(cb.Login(b, QStringLiteral("heslo-B-1"), error), idB) << error.toStdString();
    for (TPgClient* c : {&ca, &cb}) {
        const QList<int32_t> ids = Cids(*c->Asc);
        EXPECT_TRUE(ids.contains(ca.Asc->OwnCID()) && ids.contains(cb.Asc->OwnCID()));
    }
    // Asked by session number, and answered with the login and id of the other user.
    EXPECT_EQ(ca.Asc->ClientInfo(cb.Asc->OwnCID()).UserName, b);
    EXPECT_EQ(uint32_t(ca.Asc->ClientInfo(cb.Asc->OwnCID()).UserID), idB);
    // Noted before the disconnect, because afterwards the client has no session to ask for its
    // number.
    const int32_t gone = cb.Asc->OwnCID();
    cb.Asc->Disconnect();
    EXPECT_FALSE(Cids(*ca.Asc).contains(gone));
    // The disconnect takes away only the session that left.
    EXPECT_TRUE(Cids(*ca.Asc).contains(ca.Asc->OwnCID()));
}

// Uses a separate psql process as the other client, since a client inside this program could not
// be killed without the test itself.
TEST_F(PgAppLoginTest, KilledClientLeavesTheOthersTable)
{
    TPgClient ca;
    QString error;
    ASSERT_TRUE(ca.Connect(error)) << error.toStdString();
    // Another program, connected, then killed: its backend goes with it.
    QProcess other;
    // psql takes the password from its environment, so it neither asks for it nor shows it on its
    // command line.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), cConnectPassword);
    other.setProcessEnvironment(env);
    QProcess config;
    config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    config.waitForFinished();
    const QString psql = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed() + QStringLiteral("/psql");
    // -X skips the user's startup file, -q and -t leave out everything but the rows, and -A drops
    // the padding, so the output is the bare session number.
    other.start(psql, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                       QStringLiteral("-h"), TPgAppWorld::Get().Host(), QStringLiteral("-p"),
                       QString::number(TPgAppWorld::Get().Port()), QStringLiteral("-U"), cPgAppConnectRole,
                       QStringLiteral("-d"), QStringLiteral("karbo")});
    ASSERT_TRUE(other.waitForStarted());
    // Connected, then idle as a program between its requests.
    other.write("SELECT o_cid FROM karbo_srv.connect('Karbolinex', 'Karbolinex', 0, 0, '', 'jiný', '', 0);\n");
    int32_t otherCid = 0;
    // Waits up to 200 times 100 ms for the answer. An empty reading converts to 0, which keeps the
    // loop going, so 0 stands for no answer yet.
    for (int i = 0; i < 200 && otherCid == 0; ++i) {
        other.waitForReadyRead(100);
        otherCid = QString::fromLocal8Bit(other.readAllStandardOutput()).trimmed().toInt();
    }
    ASSERT_NE(otherCid, 0) << QString::fromLocal8Bit(other.readAllStandardError()).toStdString();
    // The session has to be seen first, otherwise its absence later would say nothing.
    EXPECT_TRUE(Cids(*ca.Asc).contains(otherCid));
    // kill() sends SIGKILL, so psql has no chance to say goodbye to the server; the system closes
    // its socket.
    other.kill();
    other.waitForFinished();
    // The server notices the closed socket at once; its backend may take a
    // moment to leave the table of backends.
    bool dropped = false;
    // Gives the server about five seconds. Each round reads the client table again, as the copy
    // held by the client does not change by itself.
    for (int i = 0; i < 100 && !dropped; ++i) {
        dropped = !Cids(*ca.Asc).contains(otherCid);
        if (!dropped)
            QThread::msleep(50);
    }
    EXPECT_TRUE(dropped);
}

// Compares the texts of three refusals, then follows a change of password: the old one stops
// working, the new one logs in, and none of them is found in the server's log.
TEST_F(PgAppLoginTest, WrongPasswordAndUnknownNameAnswerAlikeAndTheChangedPasswordWorks)
{
    uint32_t id = 0;
    const QString user = NewUser(QStringLiteral("staré-heslo-9"), id);
    TPgClient c;
    QString error;
    ASSERT_TRUE(c.Connect(error)) << error.toStdString();
    QString wrong, unknown;
    EXPECT_EQ(c.Login(user, QStringLiteral("špatné-heslo"), wrong), 0u);
    EXPECT_EQ(c.Login(QStringLiteral("NIKDO_TAKOVY"), QStringLiteral("špatné-heslo"), unknown), 0u);
    // The same text in both cases, so the answer does not tell whether a login name exists.
    EXPECT_EQ(wrong, unknown);
    EXPECT_EQ(wrong, IdaErrorToStr(TIdaError(idaConnInvalidUserPass)));
    // A change of password together with the login.
    EXPECT_EQ(c.Login(user, QStringLiteral("staré-heslo-9"), error, QStringLiteral("nové-heslo-10")), id)
        << error.toStdString();
    // Ends the login but keeps the connection: the next logins go through the same client without
    // another Connect.
    c.Asc->Logout();
    QString old;
    EXPECT_EQ(c.Login(user, QStringLiteral("staré-heslo-9"), old), 0u);
    // A password that was valid a moment ago is refused in the same words as one that never was.
    EXPECT_EQ(old, wrong);
    EXPECT_EQ(c.Login(user, QStringLiteral("nové-heslo-10"), error), id) << error.toStdString();
    // The server logged every statement: no password is among them.
    QFile log(TPgCluster::Get().LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // Without the login statement in the log, the absence of the passwords would prove nothing,
    // for instance if the server did not log statements.
    EXPECT_TRUE(text.contains("karbo_srv.login")) << "the log does not hold the statements";
    // The literals and the log are compared as raw bytes, so the accented letters need no
    // conversion.
    for (const char* secret : {"staré-heslo-9", "nové-heslo-10", "špatné-heslo"})
        EXPECT_FALSE(text.contains(QByteArray(secret))) << secret;
}

// The connect role is the one a program uses before anybody logs in. It is tried over a bare link
// first and then through the client's handler, which turns the same refusal into a message.
TEST_F(PgAppLoginTest, ConnectRoleReadsNoTableAndRunsNoFunctionOfALogin)
{
    TPgAppLink connect(TPgAppWorld::Get().As(cPgAppConnectRole, cConnectPassword));
    for (const char* sql : {"SELECT count(*) FROM karbolinexcfg.users", "SELECT count(*) FROM karbo_srv.clients",
                            "SELECT count(*) FROM karbo_srv.key_values", "SELECT karbo_srv.key_value('x')",
                            "SELECT karbo_srv.set_key_value('x', 'y')", "SELECT karbo_srv.logout()"}) {
        try {
            // A refusal is thrown, so the line after this one is reached only if the server
            // allowed the statement.
            connect.Query(QString::fromLatin1(sql));
            ADD_FAILURE() << "allowed: " << sql;
        } catch (const EPgAppError& e) {
            // 42501 is PostgreSQL's state for a missing privilege. A misspelt statement or a
            // missing table has another state, so it cannot pass for a refusal.
            EXPECT_EQ(e.State(), QByteArray("42501")) << sql << ": " << e.Message().toStdString();
        }
    }
    // Through the handler: a request of a login before any is a failed request.
    TPgClient c;
    QString error;
    ASSERT_TRUE(c.Connect(error)) << error.toStdString();
    // From here on the messages are collected in Texts instead of being shown, and just one is
    // expected for the failed request.
    TShownMessages shown;
    c.Asc->SetKeyValue(QStringLiteral("Karbolinex\\Cokoli"), QStringLiteral("1"));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts.first().contains(QStringLiteral("permission denied"))) << shown.Texts.first().toStdString();
}

// A plain user tries to write to the tables of users, rights and membership and to delete a
// password; then an administrator changes a user's row.
TEST_F(PgAppLoginTest, PlainUserCannotWriteTheAdministrationsTablesNorReadAnotherUsersRowsAnAdministratorCan)
{
    uint32_t id = 0, adminId = 0;
    const QString user = NewUser(QStringLiteral("heslo-P-1"), id);
    const QString admin = NewUser(QStringLiteral("heslo-S-1"), adminId, true);
    TPgAppLink plain(TPgAppWorld::Get().As(user, QStringLiteral("heslo-P-1")));
    // Each statement must end in an error. Row security by itself would not be enough for that: an
    // UPDATE or DELETE that sees no rows succeeds and changes nothing.
    for (const char* sql : {"UPDATE karbolinexcfg.users SET administrator = 1",
                            "UPDATE karbolinexcfg.rights SET data = ''",
                            "INSERT INTO karbolinexcfg.membership (userid, groupid) VALUES (1, 1)",
                            "DELETE FROM karbolinexcfg.membership",
                            "SELECT karbo_srv.password_delete('ADMIN')"}) {
        try {
            plain.Query(QString::fromLatin1(sql));
            ADD_FAILURE() << "allowed: " << sql;
        } catch (const EPgAppError& e) {
            EXPECT_EQ(e.State(), QByteArray("42501")) << sql << ": " << e.Message().toStdString();
        }
    }
    TPgAppLink manager(TPgAppWorld::Get().As(admin, QStringLiteral("heslo-S-1")));
    EXPECT_NO_THROW(manager.Query(QStringLiteral("UPDATE karbolinexcfg.users SET description = 'změněno' "
                                                 "WHERE userid = $1"),
                                  {QString::number(id)}));
    // The value is read back, because an UPDATE that found no row would not have thrown either.
    EXPECT_EQ(TPgCluster::Get().Psql(
                  QStringLiteral("SELECT description FROM karbolinexcfg.users WHERE userid = %1").arg(id)),
              QStringLiteral("změněno"));
}

// An account made without a password must refuse every form of login, the one with a new password
// included.
TEST_F(PgAppLoginTest, DirectoryAccountWithoutPasswordNeverLogsIn)
{
    uint32_t id = 0;
    // The null string as password makes the account without one.
    const QString user = NewUser(QString(), id);
    TPgClient c;
    QString error;
    ASSERT_TRUE(c.Connect(error)) << error.toStdString();
    QString msg;
    EXPECT_EQ(c.Login(user, QString(), msg), 0u);
    EXPECT_EQ(msg, IdaErrorToStr(TIdaError(idaConnInvalidUserPass)));
    EXPECT_EQ(c.Login(user, QStringLiteral("cokoli"), msg), 0u);
    // Nor with a new password, as a deleted one would.
    EXPECT_EQ(c.Login(user, QString(), msg, QStringLiteral("vlastní-heslo-1")), 0u);
    // The refused request before this one must not have stored its new password.
    EXPECT_EQ(c.Login(user, QStringLiteral("vlastní-heslo-1"), msg), 0u);
}

// Differs from an account that never had a password: after password_delete the user gets in once,
// by giving an empty old password and a new one together.
TEST_F(PgAppLoginTest, DeletedPasswordLogsInOnlyWithANewOneInTheSameRequest)
{
    uint32_t id = 0;
    const QString user = NewUser(QStringLiteral("původní-1"), id);
    {
        // The administrator's link lives only in this block and is closed before the user's client
        // connects.
        TPgAppLink admin(TPgAppWorld::Get().As(QStringLiteral("ADMIN"), cAdminPassword));
        admin.Query(QStringLiteral("SELECT karbo_srv.password_delete($1)"), {user});
    }
    TPgClient c;
    QString error;
    ASSERT_TRUE(c.Connect(error)) << error.toStdString();
    QString msg;
    // The empty password alone does not log in, and neither does the deleted one; the new password
    // must come in the same request.
    EXPECT_EQ(c.Login(user, QString(), msg), 0u);
    EXPECT_EQ(c.Login(user, QStringLiteral("původní-1"), msg), 0u);
    EXPECT_EQ(c.Login(user, QString(), error, QStringLiteral("nové-po-smazání-2")), id) << error.toStdString();
    c.Asc->Logout();
    // The empty form is gone with the deletion.
    EXPECT_EQ(c.Login(user, QString(), msg, QStringLiteral("ještě-jiné-3")), 0u);
    // The password chosen after the deletion is still the valid one, so the refused request has
    // not changed it.
    EXPECT_EQ(c.Login(user, QStringLiteral("nové-po-smazání-2"), error), id) << error.toStdString();
}

} // namespace karbo::test::pgapp

namespace karbo::test::pgapp {

// One user has the server build a table, and another writes into it and reads it, although the
// test grants him nothing on it.
TEST_F(PgAppLoginTest, WhatOneUserMakesInTheSharedDatabasesOthersUse)
{
    uint32_t idA = 0, idB = 0;
    const QString a = NewUser(QStringLiteral("heslo-T-1"), idA);
    const QString b = NewUser(QStringLiteral("heslo-T-2"), idB);
    // The first user's id in the name keeps the table apart from those of other runs. The name in
    // the definition below is the same without the schema.
    const QString table = QStringLiteral("karbolinexgrf.sdilena_%1").arg(idA);
    TPgAppLink maker(TPgAppWorld::Get().As(a, QStringLiteral("heslo-T-1")));
    // Made as the engine makes it: the server defines it from its dictionary.
    maker.Query(QStringLiteral("SELECT karbo_srv.define('build', 'karbolinexgrf', 'karbolinexgrf', $1)"),
                {QStringLiteral(R"({"name": "sdilena_%1", "password": "", "dict": {"fields": [{"name": "v", )"
                                R"("type": 1}], "indexes": [], "default_index": 0}})")
                     .arg(idA)});
    maker.Exec(QStringLiteral("INSERT INTO %1 (v) VALUES ('od A')").arg(table));
    TPgAppLink other(TPgAppWorld::Get().As(b, QStringLiteral("heslo-T-2")));
    EXPECT_NO_THROW(other.Exec(QStringLiteral("INSERT INTO %1 (v) VALUES ('od B')").arg(table)));
    // One row from each user. B sees both, so he reads what A wrote and not just his own.
    EXPECT_EQ(other.Query(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0).value(0), QStringLiteral("2"));
}

} // namespace karbo::test::pgapp

namespace karbo::test::pgapp {

namespace {

// Runs Sql as the link's user: "ok", or the SQLSTATE of the refusal.
QString Outcome(TPgAppLink& Link, const QString& Sql)
{
    // A refused statement does not end the link: the callers use the same one for the statements
    // that follow. The state makes the expected refusal exact, while "ok" stands for any statement
    // that ran.
    try {
        Link.Query(Sql);
        return QStringLiteral("ok");
    } catch (const EPgAppError& e) {
        return QString::fromLatin1(e.State());
    }
}

} // namespace

// Three links, two of plain users and one of an administrator, run the same statements. First come
// the permanent locks, then the archive, where even the owner of an action may not delete it.
TEST_F(PgAppLoginTest, PermanentLocksAndArchivedActionsAreTheirOwnersAndTheAdministrators)
{
    uint32_t idA = 0, idB = 0, idS = 0;
    const QString a = NewUser(QStringLiteral("heslo-L-1"), idA);
    const QString b = NewUser(QStringLiteral("heslo-L-2"), idB);
    const QString s = NewUser(QStringLiteral("heslo-L-3"), idS, true);
    TPgAppLink la(TPgAppWorld::Get().As(a, QStringLiteral("heslo-L-1")));
    TPgAppLink lb(TPgAppWorld::Get().As(b, QStringLiteral("heslo-L-2")));
    TPgAppLink ls(TPgAppWorld::Get().As(s, QStringLiteral("heslo-L-3")));
    // Number picks the record and User the holder written into the row, so a user can try to make
    // a lock in his own name or in another's.
    const auto lock = [](uint32_t Number, uint32_t User) {
        return QStringLiteral("INSERT INTO karbolinexgrf.locks (tablename, kind, level, specif, number, lockuser, "
                              "locktime, expiretime, description) VALUES ('Nehody', 1, 0, 0, %1, %2, 0, 0, '')")
            .arg(Number)
            .arg(User);
    };
    EXPECT_EQ(Outcome(la, lock(idA, idA)), QStringLiteral("ok"));
    // Another record number, so the refusal comes from the foreign holder and not from a lock that
    // is already there.
    EXPECT_EQ(Outcome(la, lock(idA + 1, idB)), QStringLiteral("42501"));
    const QString deleteA = QStringLiteral("DELETE FROM karbolinexgrf.locks WHERE number = %1").arg(idA);
    // The other user gets an error and not a deletion of no rows, so his program learns that the
    // lock stays.
    EXPECT_EQ(Outcome(lb, deleteA), QStringLiteral("42501"));
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM karbolinexgrf.locks WHERE number = %1").arg(idA)),
              QStringLiteral("1"));
    // The administrator may take away a lock that is not his.
    EXPECT_EQ(Outcome(ls, deleteA), QStringLiteral("ok"));
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM karbolinexgrf.locks WHERE number = %1").arg(idA)),
              QStringLiteral("0"));
    // The archive: own actions in, their headers by their user, emptying by administrators.
    const QString act = QStringLiteral("INSERT INTO karbolinexapp.archive_act (groupid, \"user\", groupname) "
                                       "VALUES (%1, %2, 'Úprava')");
    EXPECT_EQ(Outcome(la, act.arg(idA).arg(idA)), QStringLiteral("ok"));
    // Written under B's id by A, which is refused just as the lock in B's name was.
    EXPECT_EQ(Outcome(la, act.arg(idA + 1).arg(idB)), QStringLiteral("42501"));
    // Changes the header of an action: refused to the other user and allowed to the one whose
    // action it is.
    const QString rename = QStringLiteral("UPDATE karbolinexapp.archive_act SET groupname = 'Jiná' WHERE groupid = %1");
    EXPECT_EQ(Outcome(lb, rename.arg(idA)), QStringLiteral("42501"));
    EXPECT_EQ(Outcome(la, rename.arg(idA)), QStringLiteral("ok"));
    const QString empty = QStringLiteral("DELETE FROM karbolinexapp.archive_act WHERE groupid = %1").arg(idA);
    // The owner could rename his action above but may not remove it from the archive.
    EXPECT_EQ(Outcome(la, empty), QStringLiteral("42501"));
    EXPECT_EQ(Outcome(lb, empty), QStringLiteral("42501"));
    // TRUNCATE has a privilege of its own and does not pass through row security, so it is tried
    // separately from DELETE.
    EXPECT_EQ(Outcome(la, QStringLiteral("TRUNCATE karbolinexapp.archive_act")), QStringLiteral("42501"));
    EXPECT_EQ(Outcome(ls, empty), QStringLiteral("ok"));
}

} // namespace karbo::test::pgapp
