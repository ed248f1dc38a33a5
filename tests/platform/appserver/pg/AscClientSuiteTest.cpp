// The application-server client's suite, run against both servers: the one
// inside the program over a data folder and the remote one on the test's
// PostgreSQL cluster. Each case is the client's view only, so that both
// servers must answer it alike.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "tests/kernel/server/AscLoginAnswer.h"

#include "kernel/base/DateTime.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <QThread>

namespace karbo::test::pgapp {

using asctest::LoginAs;
using asctest::TLoginAnswer;

namespace {

// The suite's parameter: each test below runs once per value, and the fixture hides the difference
// except where a test expects another figure.
enum TServerKind { skEmbedded, skPostgreSql };

// Lets GoogleTest print the server's name in a failure instead of a bare number.
void PrintTo(TServerKind Kind, std::ostream* Os)
{
    *Os << (Kind == skEmbedded ? "embedded" : "postgresql");
}

// The embedded server's password for ADMIN before the first login; SetUp replaces it with
// cAdminPassword.
const char* const cFirstPassword = "První heslo 0";

// Asks the server for its clients before looking, so the answer is the server's present view and
// not the copy the observer happened to hold.
bool Lists(TAsc& Observer, int32_t Cid)
{
    Observer.UpdateClients();
    for (const TClientData& d : Observer.ClientDataTable())
        if (d.CID == Cid)
            return true;
    return false;
}

} // namespace

// Connects clients to the chosen server and owns them until TearDown, so that a test can work with
// plain references.
class AscClientSuite : public ::testing::TestWithParam<TServerKind>
{
protected:
    void SetUp() override
    {
        // The remote server's administrator already has cAdminPassword, so nothing more than the
        // address is needed there.
        if (GetParam() == skPostgreSql) {
            KARBO_REQUIRE_PG_APP();
            FAddress = TPgAppWorld::Get().Host();
            FPort = uint16_t(TPgAppWorld::Get().Port());
            return;
        }
        TidaNexusSession::RegisterDriver();
        // The environment and the data folder come before the library is installed and the first
        // client connects, since the installation takes its administrator's first password from
        // there.
        qputenv(cAdminPasswordEnv, cFirstPassword);
        AppServerConfigure(FDir.file(QStringLiteral("data")), {});
        InstallAppServerLibrary();
        FAddress = cAscDllAddress;
        FPort = 0;
        // The installation's first login gives the administrator the same
        // password as the remote server's.
        TAsc& first = NewClient();
        // Sets the new password in the same call. The client then logs out but stays connected, so
        // on the embedded server every test begins with one client without a user.
        ASSERT_TRUE(LoginAs(first, QStringLiteral("ADMIN"), QString::fromUtf8(cFirstPassword), cAdminPassword).Ok);
        first.Logout();
    }
    void TearDown() override
    {
        // The map is released before the clients, and the embedded library after them. Clients
        // that a test has already disconnected have the number 0 and are passed over.
        Map.reset();
        for (const TAscPtr& c : FClients)
            if (c->OwnCID() != 0)
                c->Disconnect();
        FClients.clear();
        if (GetParam() == skEmbedded) {
            qunsetenv(cAdminPasswordEnv);
            SetAscServerLibrary({});
        }
    }
    // The reference stays good when more clients are added, because the list holds shared pointers
    // and only those move. It ends with TearDown, which clears the list.
    TAsc& NewClient()
    {
        auto ida = std::make_shared<TidaManager>();
        FIdas << ida;
        FClients << std::make_shared<TAsc>(ida);
        QString error;
        EXPECT_TRUE(FClients.last()->Connect(apMap, QStringLiteral("applic"), QString(), FAddress, FPort,
                                             QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"),
                                             QStringLiteral("127.0.0.1"), error))
            << error.toStdString();
        return *FClients.last();
    }
    // Logs in as the same ADMIN each time: two calls give two sessions with different client
    // numbers but one user number, which FAdminId keeps.
    TAsc& NewAdmin()
    {
        TAsc& asc = NewClient();
        const TLoginAnswer a = LoginAs(asc, QStringLiteral("ADMIN"), cAdminPassword);
        EXPECT_TRUE(a.Ok) << a.StateMsg.toStdString();
        FAdminId = a.UserId;
        return asc;
    }
    // Cuts the client off its server, as a stopped server does.
    void LoseServer(TAsc& Asc)
    {
        // Shutting the library down cuts off every client of the embedded server, while the remote
        // branch ends just the connections of the given one.
        if (GetParam() == skEmbedded) {
            AppServerLibrary().Done();
            return;
        }
        // A client has two database connections here, conn_pid and user_pid, and both must end for
        // it to be cut off.
        TPgCluster::Get().Psql(QStringLiteral("SELECT pg_terminate_backend(conn_pid), pg_terminate_backend(user_pid) "
                                              "FROM karbo_srv.clients WHERE cid = %1")
                                   .arg(Asc.OwnCID()));
        // pg_terminate_backend only sends the signal, so the backends get a moment to finish
        // before the test polls.
        QThread::msleep(200);
    }

    // Declared before the clients, so the data folder is removed after they are gone.
    karbo::test::TempDir FDir;
    QString FAddress;
    uint16_t FPort = 0;
    // Stays 0 until NewAdmin has logged in.
    uint32_t FAdminId = 0;
    QList<std::shared_ptr<TidaManager>> FIdas;
    QList<TAscPtr> FClients;
};

TEST_P(AscClientSuite, ConnectGivesAnIdentityThePollAndTheDatabases)
{
    TAsc& asc = NewClient();
    EXPECT_NE(asc.OwnCID(), 0);
    EXPECT_EQ(asc.ServerIsDLL(), GetParam() == skEmbedded);
    // The server inside the program is polled each second, a remote one
    // every five.
    EXPECT_EQ(asc.MsgTimer().interval(), GetParam() == skEmbedded ? 1000 : 5000);
    EXPECT_TRUE(asc.MsgTimer().isActive());
    EXPECT_EQ(asc.GetCfgDbName(), cAppServerCfgDb);
    EXPECT_EQ(asc.GetDbProxy(ltGrf), cAppServerGrfDb);
    // This kind of data has no database on either server, so the name must come back empty and not
    // as some default.
    EXPECT_TRUE(asc.GetDbProxy(ltSgf).isEmpty());
    EXPECT_EQ(asc.ServerName(), cAppServerAppName);
    EXPECT_FALSE(asc.GetServerInstallationId().isEmpty());
    EXPECT_TRUE(Lists(asc, asc.OwnCID()));
    // The address given to Connect must appear in the row of this very client, not just somewhere
    // in the table.
    bool bound = false;
    for (const TClientData& d : asc.ClientDataTable())
        bound = bound || (d.CID == asc.OwnCID() && d.BindingIp == QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(bound);
}

TEST_P(AscClientSuite, LoginGivesTheUsersNumberAndRefusesAlike)
{
    TAsc& asc = NewClient();
    const TLoginAnswer ok = LoginAs(asc, QStringLiteral("ADMIN"), cAdminPassword);
    ASSERT_TRUE(ok.Ok) << ok.StateMsg.toStdString();
    EXPECT_NE(ok.UserId, 0u);
    EXPECT_FALSE(ok.ChangePassword);
    asc.UpdateClients();
    // Looks the session up by its user's number, so the server must have joined the login to this
    // connection.
    EXPECT_EQ(asc.FindClient(ok.UserId).CID, asc.OwnCID());
    EXPECT_EQ(asc.FindClient(ok.UserId).UserName, QStringLiteral("ADMIN"));
    asc.Logout();
    asc.UpdateClients();
    EXPECT_NE(asc.FindClient(ok.UserId).CID, asc.OwnCID()) << "logged out, the session has no user";
    const TLoginAnswer wrong = LoginAs(asc, QStringLiteral("ADMIN"), QStringLiteral("špatně"));
    const TLoginAnswer unknown = LoginAs(asc, QStringLiteral("NIKDO"), QStringLiteral("špatně"));
    EXPECT_FALSE(wrong.Ok);
    // The whole answers are equal, so the client can't tell a wrong password from an unknown name.
    EXPECT_EQ(wrong, unknown);
    EXPECT_EQ(wrong.StateType, mtErr);
    EXPECT_EQ(wrong.StateMsg, QStringLiteral("neplatné přihlašovací jméno/heslo"));
    EXPECT_FALSE(LoginAs(asc, QStringLiteral("ADMIN"), QString()).Ok) << "no server takes an empty password";
    // The refusals before it leave the connection usable, and the same client logs in again.
    EXPECT_TRUE(LoginAs(asc, QStringLiteral("ADMIN"), cAdminPassword).Ok);
}

TEST_P(AscClientSuite, TwoClientsListEachOtherUntilOneDisconnects)
{
    TAsc& a = NewAdmin();
    TAsc& b = NewAdmin();
    EXPECT_NE(a.OwnCID(), b.OwnCID());
    EXPECT_TRUE(Lists(a, b.OwnCID()));
    EXPECT_TRUE(Lists(b, a.OwnCID()));
    // Remembered beforehand, because Disconnect sets the client's own number to 0.
    const int32_t gone = b.OwnCID();
    b.Disconnect();
    EXPECT_EQ(b.OwnCID(), 0);
    EXPECT_FALSE(b.MsgTimer().isActive());
    EXPECT_FALSE(Lists(a, gone));
    EXPECT_GT(a.ServerTime(), 0.0) << "the other client still reaches the server";
}

TEST_P(AscClientSuite, ALoginShowsTheUsersNameInTheOwnAndTheOthersClientTables)
{
    // The table of "Aktivní relace" is the client's own copy: its own login
    // refreshes it, and the others hear of the login from the server.
    TAsc& a = NewAdmin();
    TAsc& b = NewClient();
    // Takes away the notices of the connects above, so that updates counts from the login of b on.
    a.PollMessages();
    a.PollMessages();
    int updates = 0;
    a.SetReceiveMessage(mtUpdateClients, [&](uint32_t, const QString&) {
        ++updates;
        a.UpdateClients();
    });
    const TLoginAnswer l = LoginAs(b, QStringLiteral("ADMIN"), cAdminPassword);
    ASSERT_TRUE(l.Ok) << l.StateMsg.toStdString();
    // Unlike Lists it doesn't ask the server, so it shows whether the copy was already refreshed.
    const auto namedIn = [](TAsc& Observer, int32_t Cid) {
        for (const TClientData& d : Observer.ClientDataTable())
            if (d.CID == Cid)
                return d.UserName == QStringLiteral("ADMIN") && d.LoginTime > 0;
        return false;
    };
    EXPECT_TRUE(namedIn(b, b.OwnCID())) << "without a new look at the server";
    // The notice may need more than one poll to arrive; five are allowed, and the loop stops at
    // the first that brings it.
    for (int i = 0; i < 5 && updates == 0; ++i)
        a.PollMessages();
    // At least one, since the number of notices isn't fixed; the handler's UpdateClients is what
    // puts the name into the table of a.
    EXPECT_GE(updates, 1);
    EXPECT_TRUE(namedIn(a, b.OwnCID()));
}

TEST_P(AscClientSuite, AMessageToTheOwnSessionArrivesAtTheNextPollOnce)
{
    TAsc& asc = NewAdmin();
    // The connects of the fixture's clients leave their notices first.
    asc.PollMessages();
    asc.PollMessages();
    QStringList got;
    // Keeps the sender with the text, so that the check below covers both.
    asc.SetReceiveMessage(mtDialog, [&](uint32_t Sender, const QString& Msg) {
        got << QString::number(Sender) + u':' + Msg;
    });
    asc.PostMessage(asc.OwnCID(), mtDialog, QStringLiteral("Ahoj, světe"));
    EXPECT_TRUE(got.isEmpty()) << "nothing arrives before the poll";
    for (int i = 0; i < 5 && got.isEmpty(); ++i)
        asc.PollMessages();
    // The sender is the user's number and not the number of the client the message was posted to.
    EXPECT_EQ(got, QStringList{QString::number(FAdminId) + QStringLiteral(":Ahoj, světe")});
    // Three more polls must bring nothing: a message that has been delivered is gone from the
    // server.
    for (int i = 0; i < 3; ++i)
        asc.PollMessages();
    EXPECT_EQ(got.size(), 1);
}

TEST_P(AscClientSuite, KeyValuesAreSharedByTheClientsOfOneServer)
{
    TAsc& a = NewAdmin();
    TAsc& b = NewAdmin();
    // A random key, as the remote server is shared and may still hold the values of earlier runs.
    const QString key = QStringLiteral("Mapy\\Klíč%1").arg(QRandomGenerator::global()->bounded(1000000));
    a.SetKeyValue(key, QStringLiteral("hodnota č. 1"));
    EXPECT_EQ(b.GetKeyValue(key), QStringLiteral("hodnota č. 1"));
    EXPECT_TRUE(b.GetKeyValue(key + QStringLiteral("jiný")).isEmpty());
    // The leading $ marks a value of the server itself, which a client reads as empty; the number
    // of the installation has its own call, compared below.
    EXPECT_TRUE(b.GetKeyValue(QStringLiteral("$installation")).isEmpty()) << "the server's own values stay its own";
    EXPECT_EQ(a.GetServerInstallationId(), b.GetServerInstallationId());
}

TEST_P(AscClientSuite, NoProjectMeansFreeAccess)
{
    TAsc& asc = NewAdmin();
    QString msg;
    TSyncProjectState state = psRun;
    TSyncProjectTables tables;
    TSyncOnlineInfo online;
    TSyncProjectStat stat;
    EXPECT_EQ(asc.SyncInfo(cAppServerGrfDb, state, msg, tables, online, stat), sisProjectNotFound);
    EXPECT_TRUE(tables.isEmpty());
    EXPECT_TRUE(asc.SyncTableAccess(cAppServerGrfDb, QStringLiteral("T"), true, msg));
    // Starts as true, the opposite of what is expected, so the call has to write the answer for
    // the test to pass.
    bool exists = true;
    EXPECT_TRUE(asc.SyncTableExists(cAppServerGrfDb, QStringLiteral("T"), exists, msg));
    EXPECT_FALSE(exists);
}

TEST_P(AscClientSuite, ServerTimeIsTheServersClock)
{
    TAsc& asc = NewAdmin();
    // Time is counted in days, so 1.0 / 86400 allows one second between the server's clock and
    // this program's.
    EXPECT_NEAR(asc.ServerTime(), Now(), 1.0 / 86400);
}

TEST_P(AscClientSuite, OneSessionsTemporaryLockStopsTheOthersAcquireWithItsName)
{
    TAsc& a = NewAdmin();
    TAsc& b = NewAdmin();
    // The lock managers of two programs, each activated with its client.
    const auto manager = [this](TAsc& Asc) {
        for (const TAscPtr& c : FClients)
            if (c.get() == &Asc)
                return ClientLockManager(c, FAdminId);
        return std::shared_ptr<TLockMgr>();
    };
    const auto ma = manager(a);
    const auto mb = manager(b);
    const QString table = QStringLiteral("Objekty%1").arg(QRandomGenerator::global()->bounded(1000000));
    TGrfIdt idt;
    idt.Kind = 2;
    idt.Number = 77;
    ASSERT_TRUE(ma->Acquire(cAppServerGrfDb, table, idt, QStringLiteral("oprava"), false)) << ma->LastMsg().toStdString();
    // Both clients are logged in as ADMIN and still the second is refused: the lock belongs to the
    // session, not to the user.
    EXPECT_FALSE(mb->Acquire(cAppServerGrfDb, table, idt, QString(), false));
    // Just the beginning is compared, because the time of the lock follows.
    EXPECT_TRUE(mb->LastMsg().startsWith(QStringLiteral("dočasně uzamčeno uživatelem ADMIN (od ")))
        << mb->LastMsg().toStdString();
    EXPECT_TRUE(ma->Release(cAppServerGrfDb, table, idt)) << ma->LastMsg().toStdString();
    // The same lock that was refused a moment ago is granted once its holder has released it.
    EXPECT_TRUE(mb->Acquire(cAppServerGrfDb, table, idt, QString(), false)) << mb->LastMsg().toStdString();
    EXPECT_TRUE(mb->Release(cAppServerGrfDb, table, idt));
}

TEST_P(AscClientSuite, ALostServerStopsThePollAndIsReportedOnce)
{
    TAsc& asc = NewAdmin();
    QStringList lost;
    asc.SetOnConnectionLost([&](const QString& Msg) { lost << Msg; });
    LoseServer(asc);
    // Called directly instead of waiting for the timer, and this one poll must both notice the
    // loss and report it.
    asc.PollMessages();
    // An ASSERT, since the next line reads the first entry.
    ASSERT_EQ(lost.size(), 1);
    EXPECT_FALSE(lost[0].isEmpty());
    // With the timer stopped no later poll starts by itself, so the loss isn't reported again.
    EXPECT_FALSE(asc.MsgTimer().isActive());
}

// The names end in embedded or postgresql, so a filter can run the suite against one server.
INSTANTIATE_TEST_SUITE_P(BothServers, AscClientSuite, ::testing::Values(skEmbedded, skPostgreSql),
                         [](const ::testing::TestParamInfo<TServerKind>& I) {
                             return std::string(I.param == skEmbedded ? "embedded" : "postgresql");
                         });

} // namespace karbo::test::pgapp
