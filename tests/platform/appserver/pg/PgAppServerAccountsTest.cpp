// The remote application server's accounts as the users' administration
// changes them (the users' table file over a client's session), and each
// user's own rows of the configuration database.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/display/MapInterface.h"
#include "kernel/users/RightsFile.h"
#include "kernel/users/UsersFile.h"

#include <QRandomGenerator>

namespace karbo::test::pgapp {

namespace {

int RoleCount(const QString& Login)
{
    return TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'").arg(Login)).toInt();
}

uint32_t NewId()
{
    return 5000000 + uint32_t(QRandomGenerator::global()->bounded(1000000));
}

} // namespace

class PgAppAccountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        FAdmin = NewUser(QStringLiteral("heslo-S-4"), FAdminId, true);
        FPlain = NewUser(QStringLiteral("heslo-P-4"), FPlainId, false);
        QString error;
        ASSERT_TRUE(S.Connect(error)) << error.toStdString();
        ASSERT_EQ(S.Login(FAdmin, QStringLiteral("heslo-S-4"), error), FAdminId) << error.toStdString();
        ASSERT_TRUE(P.Connect(error)) << error.toStdString();
        ASSERT_EQ(P.Login(FPlain, QStringLiteral("heslo-P-4"), error), FPlainId) << error.toStdString();
    }
    void TearDown() override { Map.reset(); }
    static QString NewUser(const QString& Password, uint32_t& Id, bool Admin)
    {
        return TPgAppWorld::Get().NewUser(QStringLiteral("A"), Password, Id, Admin);
    }
    // The users' table as the client's program has it: over its session,
    // the client the registry's.
    IUsersFilePtr UsersOf(TPgClient& C)
    {
        Map = std::make_shared<TMapInterface>();
        Map->SetAsc(C.Asc);
        return TUsersFile::Attach(C.Ida->GetSession(QStringLiteral("applic")), C.Asc->GetCfgDbName(),
                                  C.Asc->GetAppOwner(), C.Asc->GetAppName());
    }
    static TUserRec Account(uint32_t Id, const QString& Login)
    {
        TUserRec r;
        r.Common.UserID = Id;
        r.Common.LoginName = Login;
        r.Common.Name.Last = QStringLiteral("Nováková");
        r.Common.Name.First = Login;
        return r;
    }
    // A login of a fresh client; its user, 0 when refused.
    static uint32_t TryLogin(const QString& Login, const QString& Password, const QString& NewPassword = {})
    {
        TPgClient c;
        QString error;
        if (!c.Connect(error))
            return 0;
        return c.Login(Login, Password, error, NewPassword);
    }

    TPgClient S, P;
    QString FAdmin, FPlain;
    uint32_t FAdminId = 0, FPlainId = 0;
};

TEST_F(PgAppAccountsTest, TheAdministrationMakesRenamesAndRemovesTheServersAccounts)
{
    const IUsersFilePtr users = UsersOf(S);
    ASSERT_TRUE(users);
    const uint32_t id = NewId();
    const QString login = QStringLiteral("N%1").arg(id);
    TUserRec rec = Account(id, login);
    ASSERT_TRUE(users->RecordWrite(rec)) << users->GetLastErrorStr().toStdString();
    EXPECT_EQ(RoleCount(login), 1) << "the row and its login role come together";
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT pg_has_role('%1', 'karbolinex_user', 'MEMBER')").arg(login)),
              QStringLiteral("t"));
    TUserRec read;
    ASSERT_TRUE(users->RecordRead(id, read));
    EXPECT_EQ(read.Common.Name.Last, QStringLiteral("Nováková")) << "the rest of the record is written too";
    EXPECT_EQ(TryLogin(login, QStringLiteral("První heslo 5")), 0u) << "no password yet";

    // The deleted password (set with the account, the password step after
    // the write finds it done): the first login sets the new one.
    ASSERT_TRUE(users->PasswordReset(id)) << users->GetLastErrorStr().toStdString();
    EXPECT_EQ(TryLogin(login, QString(), QStringLiteral("První heslo 5")), id);
    EXPECT_EQ(TryLogin(login, QStringLiteral("První heslo 5")), id);
    EXPECT_EQ(TPgCluster::Get().Psql(
                  QStringLiteral("SELECT coalesce(hpassword, '') FROM karbolinexcfg.users WHERE userid = %1").arg(id)),
              QString())
        << "no password form in our table";

    // Renamed: the old name logs in no more, the new one sets a password.
    rec.Common.LoginName = QStringLiteral("R%1").arg(id);
    ASSERT_TRUE(users->RecordWrite(rec)) << users->GetLastErrorStr().toStdString();
    EXPECT_EQ(RoleCount(login), 0);
    EXPECT_EQ(RoleCount(rec.Common.LoginName), 1);
    EXPECT_EQ(TryLogin(login, QStringLiteral("První heslo 5")), 0u);
    EXPECT_EQ(TryLogin(rec.Common.LoginName, QString(), QStringLiteral("Druhé heslo 6")), id);

    ASSERT_TRUE(users->RecordDelete(id)) << users->GetLastErrorStr().toStdString();
    EXPECT_EQ(RoleCount(rec.Common.LoginName), 0);
    EXPECT_FALSE(users->RecordExists(id));
    EXPECT_EQ(TryLogin(rec.Common.LoginName, QStringLiteral("Druhé heslo 6")), 0u);
}

TEST_F(PgAppAccountsTest, ANewAccountSavedInTheAdministrationsTransactionNeverWaitsForItself)
{
    // As the user dialog saves: the record and its password step inside one
    // transaction of the configuration database, on the client's session,
    // while the server changes the account on a connection of its own.
    const IUsersFilePtr users = UsersOf(S);
    ASSERT_TRUE(users);
    const IidaDatabasePtr db = S.Ida->GetSession(QStringLiteral("applic"))->DatabaseOpen(S.Asc->GetCfgDbName());
    ASSERT_TRUE(db);
    const uint32_t id = NewId();
    const QString login = QStringLiteral("T%1").arg(id);
    TUserRec rec = Account(id, login);
    rec.Common.Properties.ChangePassword = false; // the dialog's box left empty
    ASSERT_TRUE(db->TransactionStart(false));
    ASSERT_TRUE(users->RecordWrite(rec)) << users->GetLastErrorStr().toStdString();
    ASSERT_TRUE(users->PasswordReset(id)) << users->GetLastErrorStr().toStdString();
    ASSERT_TRUE(db->TransactionCommit());
    // Asked with the empty password, the server demands the new one ...
    TPgClient c;
    QString msg;
    ASSERT_TRUE(c.Connect(msg)) << msg.toStdString();
    uint32_t user = 0;
    TMsgType type = mtDbg;
    bool change = false;
    EXPECT_FALSE(c.Asc->Login(login, QString(), QString(), user, type, msg, change));
    EXPECT_TRUE(change) << msg.toStdString();
    EXPECT_EQ(msg, QStringLiteral("Při přihlášení bude uživatel vyzván ke změně hesla"));
    // ... and takes it.
    EXPECT_EQ(c.Login(login, QString(), msg, QStringLiteral("První heslo 8")), id) << msg.toStdString();
    EXPECT_EQ(TryLogin(login, QStringLiteral("První heslo 8")), id);
}

TEST_F(PgAppAccountsTest, AnEmptyPasswordOfAnAccountWithAPasswordAsksForNothing)
{
    TPgClient c;
    QString msg;
    ASSERT_TRUE(c.Connect(msg)) << msg.toStdString();
    uint32_t user = 0;
    TMsgType type = mtDbg;
    bool change = false;
    EXPECT_FALSE(c.Asc->Login(FPlain, QString(), QString(), user, type, msg, change));
    EXPECT_FALSE(change);
    EXPECT_FALSE(c.Asc->Login(QStringLiteral("nikdo-takovy"), QString(), QString(), user, type, msg, change));
    EXPECT_FALSE(change);
}

TEST_F(PgAppAccountsTest, AnAccountOfTheDirectoryGetsNoPassword)
{
    const IUsersFilePtr users = UsersOf(S);
    ASSERT_TRUE(users);
    const uint32_t id = NewId();
    const QString login = QStringLiteral("D%1").arg(id);
    ASSERT_TRUE(users->RecordWrite(Account(id, login))) << users->GetLastErrorStr().toStdString();
    ASSERT_TRUE(users->PasswordRemove(id)) << users->GetLastErrorStr().toStdString();
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT rolpassword IS NULL FROM pg_authid WHERE rolname = '%1'")
                                         .arg(login)),
              QStringLiteral("t"));
    EXPECT_EQ(TryLogin(login, QString(), QStringLiteral("Nějaké heslo 7")), 0u);
    EXPECT_EQ(TryLogin(login, QStringLiteral("Nějaké heslo 7")), 0u);
}

TEST_F(PgAppAccountsTest, APlainUserChangesNoAccount)
{
    const IUsersFilePtr users = UsersOf(P);
    ASSERT_TRUE(users);
    const uint32_t id = NewId();
    const QString login = QStringLiteral("X%1").arg(id);
    EXPECT_FALSE(users->RecordWrite(Account(id, login)));
    EXPECT_TRUE(users->GetLastErrorStr().contains(QStringLiteral("permission denied")))
        << users->GetLastErrorStr().toStdString();
    EXPECT_EQ(RoleCount(login), 0);
    EXPECT_FALSE(users->PasswordReset(FAdminId));
    EXPECT_FALSE(users->RecordDelete(FAdminId));
    EXPECT_EQ(RoleCount(FAdmin), 1);
    EXPECT_EQ(TryLogin(FAdmin, QStringLiteral("heslo-S-4")), FAdminId) << "the administrator's password stays";
}

// Each user's configuration row and private templates: his own to read and
// write, the default configuration everybody's to read, all of them the
// administrators'.
struct TOwnTable
{
    const char* Name;
    const char* Table;
    const char* Insert; // %1: the user
    const char* Count;  // rows of user %1
};

void PrintTo(const TOwnTable& T, std::ostream* Os)
{
    *Os << T.Name;
}

class PgAppOwnRowsTest : public PgAppAccountsTest, public ::testing::WithParamInterface<TOwnTable>
{
};

TEST_P(PgAppOwnRowsTest, OnlyTheUserAndTheAdministratorsReachTheUsersRows)
{
    const TOwnTable& t = GetParam();
    uint32_t otherId = 0;
    const QString other = NewUser(QStringLiteral("heslo-O-4"), otherId, false);
    TPgAppLink plain(TPgAppWorld::Get().As(FPlain, QStringLiteral("heslo-P-4")));
    TPgAppLink stranger(TPgAppWorld::Get().As(other, QStringLiteral("heslo-O-4")));
    TPgAppLink admin(TPgAppWorld::Get().As(FAdmin, QStringLiteral("heslo-S-4")));
    const auto count = [&](TPgAppLink& As, uint32_t Of) {
        return As.Query(QString::fromLatin1(t.Count).arg(Of)).value(0).value(0).toInt();
    };
    ASSERT_NO_THROW(plain.Query(QString::fromLatin1(t.Insert).arg(FPlainId)));
    EXPECT_EQ(count(plain, FPlainId), 1);
    EXPECT_EQ(count(stranger, FPlainId), 0) << "another user's row is not there for him";
    EXPECT_EQ(count(admin, FPlainId), 1);
    try {
        stranger.Query(QString::fromLatin1(t.Insert).arg(FPlainId));
        ADD_FAILURE() << "a row in another user's name was written";
    } catch (const EPgAppError& e) {
        EXPECT_EQ(e.State(), QByteArray("42501")) << e.Message().toStdString();
    }
    stranger.Query(QStringLiteral("DELETE FROM karbolinexcfg.%1").arg(QLatin1String(t.Table)));
    EXPECT_EQ(count(plain, FPlainId), 1) << "another user's delete reaches nothing of his";
    ASSERT_NO_THROW(admin.Query(QString::fromLatin1(t.Insert).arg(otherId)));
    EXPECT_EQ(count(stranger, otherId), 1) << "an administrator writes for every user";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PgAppOwnRowsTest,
    ::testing::Values(
        TOwnTable{"config", "config", "INSERT INTO karbolinexcfg.config (userid) VALUES (%1)",
                  "SELECT count(*) FROM karbolinexcfg.config WHERE userid = %1"},
        TOwnTable{"privatetemplate", "privatetemplate",
                  "INSERT INTO karbolinexcfg.privatetemplate (\"user\", templatename) VALUES (%1, 'vlastní')",
                  "SELECT count(*) FROM karbolinexcfg.privatetemplate WHERE \"user\" = %1"}),
    [](const ::testing::TestParamInfo<TOwnTable>& I) { return std::string(I.param.Name); });

TEST_F(PgAppAccountsTest, TheDefaultConfigurationIsEverybodysToReadAndTheAdministratorsToWrite)
{
    TPgAppLink plain(TPgAppWorld::Get().As(FPlain, QStringLiteral("heslo-P-4")));
    TPgCluster::Get().Psql(QStringLiteral("INSERT INTO karbolinexcfg.config (userid) SELECT 0 WHERE NOT EXISTS "
                                          "(SELECT 1 FROM karbolinexcfg.config WHERE userid = 0)"));
    EXPECT_EQ(plain.Query(QStringLiteral("SELECT count(*) FROM karbolinexcfg.config WHERE userid = 0")).value(0).value(0),
              QStringLiteral("1"));
    plain.Query(QStringLiteral("UPDATE karbolinexcfg.config SET creationuser = 5 WHERE userid = 0"));
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM karbolinexcfg.config WHERE userid = 0 "
                                                    "AND creationuser = 5")),
              QStringLiteral("0"));
}

} // namespace karbo::test::pgapp

namespace karbo::test::pgapp {

// The rights' page of the administration reads the rights objects through a
// filter, which is held to what the user's own SQL may read: for an
// administrator and a plain user alike it reads, rows that are and rows that
// are not there.
TEST_F(PgAppAccountsTest, TheRightsObjectsAreReadThroughAFilterByAnAdministratorAndAPlainUser)
{
    for (TPgClient* c : {&S, &P}) {
        const IRightsFilePtr rights = TRightsFile::Attach(c->Ida->GetSession(QStringLiteral("applic")),
                                                          c->Asc->GetCfgDbName(), c->Asc->GetAppOwner(),
                                                          c->Asc->GetAppName());
        ASSERT_TRUE(rights);
        TRightsArray out;
        EXPECT_TRUE(rights->ObjectsRead({FAdminId, 12345u}, out)) << rights->GetLastErrorStr().toStdString();
        EXPECT_EQ(out.size(), 2);
    }
}

} // namespace karbo::test::pgapp
