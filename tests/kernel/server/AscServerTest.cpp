/*
 * Runs the client against the real application server inside the program, with its databases in a
 * temporary folder, where the scripted tests feed the client prepared bytes. Clients come from
 * NewClient of the fixture, and the server lives from the first connect to the last disconnect.
 * Most checks go through the client, while UserField reads the users table through the same
 * session and FolderHolds searches the raw files. Fixtures that need another first password change
 * a flag before the base SetUp runs.
 */
#include "AscFixture.h"
#include "AscLoginAnswer.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/UserSettings.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/display/MapInterface.h"
#include "kernel/server/AscServerLibrary.h"
#include "kernel/server/AscWire.h"
#include "kernel/users/UsersInfoFile.h"
#include "kernel/users/UsersTables.h"
#include "support/LogCapture.h"

#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <vector>

namespace ascservertest {

using namespace asctest;

namespace {

// The value of Field of the user Login, read through the client's session:
// the session to the server inside the program opens the server's databases.
QVariant UserField(IidaManager& Ida, const QString& CfgDb, const QString& Login, const QString& Field)
{
    // A table that cannot be opened and a login that is not found both give an invalid QVariant,
    // which toInt and toUInt turn into 0.
    IidaTablePtr t = Ida.TableOpen(QStringLiteral("applic"), CfgDb, cUsersTable, QString());
    if (!t)
        return {};
    // RecordFindF gets just the login as its key, so the index on LoginName has to be active
    // before the search.
    t->SetActiveIndex(QStringLiteral("LoginName"));
    std::vector<char> rec(size_t(t->GetRecordSize()), 0);
    QVariant v;
    if (t->RecordFindF({Login}, rec.data(), false))
        v = t->GetValue(rec.data(), Field);
    // Runs whether or not the record was found, and after GetValue has taken the value out of the
    // buffer.
    t->RecordNull(rec.data());
    return v;
}

bool FileHolds(const QString& File, const QString& Text)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    // Looks for the text as UTF-8 and as UTF-16 in the machine's byte order, since a settings file
    // and a database may store the same password differently. The size is doubled because it
    // counts 16-bit units. A file that cannot be opened counts as not holding the text.
    return all.contains(Text.toUtf8())
           || all.contains(QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2));
}

bool FolderHolds(const QString& Path, const QString& Text)
{
    // Hidden files and subfolders are searched too, and the search ends at the first hit.
    QDirIterator it(Path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (FileHolds(it.next(), Text))
            return true;
    return false;
}

} // namespace

class AscServer : public AscFixture
{
};

TEST_F(AscServer, AnAddressInAnyCaseSelectsTheServerInsideTheProgram)
{
    TAsc& asc = NewClient(QStringLiteral("<DLL>"));
    EXPECT_TRUE(asc.ServerIsDLL());
    EXPECT_NE(asc.OwnCID(), 0);
    EXPECT_EQ(asc.MsgTimer().interval(), 1000);
    EXPECT_TRUE(asc.MsgTimer().isActive());
    EXPECT_EQ(asc.GetCfgDbName(), cAppServerCfgDb);
    EXPECT_EQ(asc.AppTitle(), QStringLiteral("Karbolinex"));
    EXPECT_EQ(asc.GetDbProxy(ltGrf), cAppServerGrfDb);
    EXPECT_TRUE(asc.IsProxy(cAppServerGrfDb.toLower()));
    EXPECT_TRUE(asc.GetDbProxy(ltSgf).isEmpty()) << "a kind without a database of its own";
    EXPECT_TRUE(asc.GetAppvar(QStringLiteral("MgrDoc")).isEmpty());
    ASSERT_EQ(asc.ClientDataTable().size(), 1);
    EXPECT_EQ(asc.ClientDataTable()[0].CID, asc.OwnCID());
    EXPECT_EQ(asc.ClientDataTable()[0].BindingIp, QStringLiteral("127.0.0.1"));
}

TEST_F(AscServer, TheServerEndsOnlyAfterAsManyDisconnectsAsConnects)
{
    TAsc& a = NewClient();
    TAsc& b = NewClient(QStringLiteral("<Dll>"));
    // Two spellings of the address lead to the same server, so both connects count as uses of one
    // library.
    EXPECT_EQ(AscServerLibraryUseCount(), 2);
    EXPECT_NE(a.OwnCID(), b.OwnCID());
    a.Disconnect();
    EXPECT_EQ(a.OwnCID(), 0);
    EXPECT_FALSE(a.MsgTimer().isActive());
    EXPECT_TRUE(AppServerRunning());
    // A call that needs an answer is made after the first disconnect, as a running flag alone
    // would not show that the session of the second client still works.
    EXPECT_GT(b.ServerTime(), 0.0) << "the second client still reaches the server";
    b.Disconnect();
    EXPECT_FALSE(AppServerRunning());
    EXPECT_EQ(AscServerLibraryUseCount(), 0);
}

TEST_F(AscServer, WithoutTheLibraryTheConnectFailsWithItsText)
{
    SetAscServerLibrary({});
    // The false leaves the client unconnected, so that the test can call Connect itself and read
    // the error text.
    TAsc& asc = NewClient(QStringLiteral("<dll>"), false);
    QString error;
    EXPECT_FALSE(asc.Connect(apMap, QStringLiteral("applic"), QString(), QStringLiteral("<dll>"), 0, QString(),
                             QString(), QString(), error));
    EXPECT_EQ(error, QStringLiteral("Nenalezena knihovna VELANTRIX4.DLL"));
}

TEST_F(AscServer, UnknownAndTruncatedRequestsAreErrorsAndTheServerGoesOn)
{
    TAsc& asc = NewClient();
    // The requests go straight through the session, because the methods of TAsc would not produce
    // an unknown number or a message cut short.
    IidaSessionPtr s = Ida(0).GetSession(QStringLiteral("applic"));
    ASSERT_TRUE(s);
    IStreamPtr reply;
    TIdaError e;
    EXPECT_FALSE(s->ProcessRequest(4999, 10000, nullptr, 0, reply, e));
    EXPECT_EQ(e.Number, idaNotSupported);
    // A message to client 0 of kind 02 that ends where the count of its text should begin. The
    // login request below consists of a count of 1 without the character it promises.
    const QByteArray cut = QByteArray::fromHex("0000000002");
    EXPECT_FALSE(s->ProcessRequest(4113, 10000, cut.constData(), uint32_t(cut.size()), reply, e));
    EXPECT_NE(e.Number, idaNone);
    const QByteArray login = QByteArray::fromHex("01000000");
    EXPECT_FALSE(s->ProcessRequest(4103, 10000, login.constData(), uint32_t(login.size()), reply, e));
    const double t = asc.ServerTime();
    // The server still answers after the bad requests. The tolerance is five seconds, written as a
    // fraction of a day.
    EXPECT_NEAR(t, Now(), 5.0 / 86400);
}

TEST_F(AscServer, LoginGivesTheUsersNumberAndRefusesAlike)
{
    TAsc& asc = NewClient();
    const TLoginAnswer ok = LoginAs(asc, QStringLiteral("admin"), QString::fromUtf8(cAdminPassword));
    EXPECT_TRUE(ok.Ok) << ok.StateMsg.toStdString();
    EXPECT_NE(ok.UserId, 0u);
    EXPECT_FALSE(ok.ChangePassword) << "the first password was changed at the first login";
    // The client's table is a copy from the last reading, so it has to be read again before it can
    // show the user who has just logged in.
    asc.UpdateClients();
    ASSERT_EQ(asc.ClientDataTable().size(), 1);
    EXPECT_EQ(uint32_t(asc.ClientDataTable()[0].UserID), ok.UserId);
    asc.Logout();

    const TLoginAnswer wrong = LoginAs(asc, QStringLiteral("ADMIN"), QStringLiteral("spatne"));
    const TLoginAnswer unknown = LoginAs(asc, QStringLiteral("NIKDO"), QStringLiteral("spatne"));
    EXPECT_FALSE(wrong.Ok);
    // A wrong password and an unknown name must give equal answers in every field that
    // TLoginAnswer compares, so the answer does not tell whether an account exists.
    EXPECT_EQ(wrong, unknown);
    EXPECT_EQ(wrong.StateType, mtErr);
    EXPECT_EQ(wrong.StateMsg, QStringLiteral("neplatné přihlašovací jméno/heslo"));
    LoginAs(asc, QStringLiteral("ADMIN"), QString());
    LoginAs(asc, QStringLiteral("ADMIN"), QStringLiteral("jeste hur"));
    // The tries with "spatne" and "jeste hur" make 2. The try under the unknown name belongs to no
    // account, and the empty password is left out.
    EXPECT_EQ(UserField(Ida(0), asc.GetCfgDbName(), QStringLiteral("ADMIN"), QStringLiteral("WrongLoginCount")).toInt(), 2)
        << "two wrong tries count, an empty password does not";
    EXPECT_TRUE(LoginAs(asc, QStringLiteral("ADMIN"), QString::fromUtf8(cAdminPassword)).Ok);
    // A successful login sets the count back to 0, so mistakes do not add up over separate
    // sessions.
    EXPECT_EQ(UserField(Ida(0), asc.GetCfgDbName(), QStringLiteral("ADMIN"), QStringLiteral("WrongLoginCount")).toInt(), 0);
}

class AscFirstLogin : public AscFixture
{
protected:
    void SetUp() override
    {
        // The flag has to be set before the base SetUp, which prepares the server with it. Left at
        // false, the administrator still has the first password when the test begins.
        ChangeFirstPassword = false;
        AscFixture::SetUp();
    }
};

TEST_F(AscFirstLogin, APasswordFromTheEnvironmentMustBeChangedToOneThatObeysTheRules)
{
    TAsc& asc = NewClient();
    const QString first = QString::fromUtf8(cFirstAdminPassword);
    const TLoginAnswer demand = LoginAs(asc, QStringLiteral("ADMIN"), first);
    EXPECT_FALSE(demand.Ok);
    EXPECT_TRUE(demand.ChangePassword) << "a password from the environment is known outside the account";
    // The same password again is no change: refused, and still demanded.
    const TLoginAnswer same = LoginAs(asc, QStringLiteral("ADMIN"), first, first);
    EXPECT_FALSE(same.Ok);
    EXPECT_TRUE(same.ChangePassword);
    EXPECT_EQ(same.StateMsg, QStringLiteral("Nové heslo se nesmí shodovat s původním"));
    // Old and new password travel in one login call, which both changes the password and logs the
    // user in. The two logins that follow show that the old one has stopped working and the new
    // one is stored.
    const TLoginAnswer changed = LoginAs(asc, QStringLiteral("ADMIN"), first, QStringLiteral("Druhé heslo 2"));
    EXPECT_TRUE(changed.Ok) << changed.StateMsg.toStdString();
    asc.Logout();
    EXPECT_FALSE(LoginAs(asc, QStringLiteral("ADMIN"), first).Ok);
    EXPECT_TRUE(LoginAs(asc, QStringLiteral("ADMIN"), QStringLiteral("Druhé heslo 2")).Ok);
}

TEST_F(AscServer, AFreshInstallationNamesItsAdministratorGroupsServerAndOwner)
{
    TAsc& asc = NewClient();
    const uint32_t admin = LoginAdmin(asc);
    ASSERT_NE(admin, 0u);
    IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), asc.GetCfgDbName(), cUsersInfoTable, QString());
    ASSERT_TRUE(t);
    // Users, groups, servers and owners share one table, so the search needs the kind and the
    // number together as its key.
    t->SetActiveIndex(QStringLiteral("ID"));
    const auto name = [&](TUserInfoKind Kind, uint32_t Id) {
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        // A visible mark for a missing record, so that it cannot be confused with a record whose
        // name is empty.
        QString n = QStringLiteral("(none)");
        if (t->RecordFindF({uint32_t(Kind), Id}, rec.data(), false))
            n = t->GetValue(rec.data(), QStringLiteral("Name")).toString();
        t->RecordNull(rec.data());
        return n;
    };
    EXPECT_EQ(name(uikUser, admin), QStringLiteral("Správce"));
    // A group's number is computed from the owner, the application name and the group name, so the
    // test can work it out again without reading it from the server.
    for (int g = 0; g < SystemGroupCount; ++g)
        EXPECT_EQ(name(uikGroup, MakeGroupID(asc.GetAppOwner(), asc.GetAppName(), SystemGroupNames[size_t(g)])),
                  SystemGroupNames[size_t(g)]);
    EXPECT_EQ(name(uikServer, asc.ServerId()), asc.ServerName());
    EXPECT_EQ(name(uikOwner, asc.GetAppOwner()), asc.GetAppOwnerName());
}

class AscRandomPassword : public AscFixture
{
protected:
    void SetUp() override
    {
        // Without a password in the environment the server makes one up and announces it once. The
        // test reads it from Notified as the 16 characters after "ADMIN=".
        SetPasswordEnv = false;
        AscFixture::SetUp();
    }
};

TEST_F(AscRandomPassword, TheFirstPasswordMustBeChangedAndIsKeptNowhere)
{
    // Starts before the first client, so the lines written while the server starts and creates the
    // password are captured as well.
    karbo::test::LogCapture log;
    TAsc& asc = NewClient();
    ASSERT_EQ(Notified.size(), 1);
    const QString first = Notified[0].mid(QStringLiteral("ADMIN=").size());
    ASSERT_EQ(first.size(), 16);

    const TLoginAnswer demand = LoginAs(asc, QStringLiteral("ADMIN"), first);
    EXPECT_FALSE(demand.Ok);
    EXPECT_TRUE(demand.ChangePassword);
    const QString second = QStringLiteral("Nové heslo 2");
    const TLoginAnswer changed = LoginAs(asc, QStringLiteral("ADMIN"), first, second);
    EXPECT_TRUE(changed.Ok) << changed.StateMsg.toStdString();
    EXPECT_FALSE(changed.ChangePassword);
    asc.Logout();
    EXPECT_FALSE(LoginAs(asc, QStringLiteral("ADMIN"), first).Ok);
    EXPECT_TRUE(LoginAs(asc, QStringLiteral("ADMIN"), second).Ok);
    // This is the only client, so the server ends here and the folder is searched after it has
    // closed.
    asc.Disconnect();

    for (const QString& pwd : {first, second}) {
        EXPECT_FALSE(FolderHolds(Dir.path(), pwd)) << "the data folder";
        for (TMsgType k : {mtSec, mtErr, mtWrn, mtInf, mtDbg})
            for (const QString& line : log.Lines(k))
                EXPECT_FALSE(line.contains(pwd)) << "the log";
        EXPECT_FALSE(FileHolds(OpenUserSettings()->fileName(), pwd)) << "the settings";
    }
    // Changing the password brings no second announcement.
    EXPECT_EQ(Notified.size(), 1);
}

TEST_F(AscServer, AMessageToTheOwnSessionReachesItsHandlerAtTheNextPoll)
{
    TAsc& asc = NewClient();
    ASSERT_TRUE(LoginAs(asc, QStringLiteral("ADMIN"), QString::fromUtf8(cAdminPassword)).Ok);
    QStringList got;
    asc.SetReceiveMessage(mtDialog, [&](uint32_t Sender, const QString& Msg) {
        got << QString::number(Sender) + ':' + Msg;
    });
    asc.PostMessage(asc.OwnCID(), mtDialog, QStringLiteral("Ahoj, světe"));
    EXPECT_TRUE(got.isEmpty()) << "nothing arrives before the poll";
    // Polled by hand, without waiting for the one-second timer, so the test decides when the
    // message arrives.
    asc.PollMessages();
    const uint32_t admin = UserField(Ida(0), asc.GetCfgDbName(), QStringLiteral("ADMIN"), QStringLiteral("UserID")).toUInt();
    // The sender is reported as the user's number and not as the client number to which the
    // message was posted.
    EXPECT_EQ(got, QStringList{QString::number(admin) + QStringLiteral(":Ahoj, světe")});
    asc.PollMessages();
    EXPECT_EQ(got.size(), 1);
}

TEST_F(AscServer, ALostConnectionStopsThePollAndIsReportedOnce)
{
    TAsc& asc = NewClient();
    QStringList lost;
    asc.SetOnConnectionLost([&](const QString& Msg) { lost << Msg; });
    // The server goes away under its client.
    AppServerLibrary().Done();
    // The poll is where the client notices that the server has gone. It stops its timer along with
    // the report, so no later tick can report the same loss again.
    asc.PollMessages();
    ASSERT_EQ(lost.size(), 1);
    EXPECT_FALSE(lost[0].isEmpty());
    EXPECT_FALSE(asc.MsgTimer().isActive());
}

TEST_F(AscServer, KeyValuesAreSharedByTheClientsOfOneServer)
{
    TAsc& a = NewClient();
    TAsc& b = NewClient();
    // The key contains a backslash and both texts contain accented letters, so the check covers
    // the encoding on the way to the server and back.
    a.SetKeyValue(QStringLiteral("Mapy\\Klíč"), QStringLiteral("hodnota č. 1"));
    EXPECT_EQ(b.GetKeyValue(QStringLiteral("Mapy\\Klíč")), QStringLiteral("hodnota č. 1"));
    EXPECT_TRUE(b.GetKeyValue(QStringLiteral("jiný")).isEmpty());
    EXPECT_TRUE(b.GetKeyValue(QStringLiteral("$installation")).isEmpty()) << "the server's own values stay its own";
    EXPECT_FALSE(a.GetServerInstallationId().isEmpty());
    EXPECT_EQ(a.GetServerInstallationId(), b.GetServerInstallationId());
}

TEST_F(AscServer, TheWebMapKeyStoreWorksThroughTheClientOfTheRegistry)
{
    NewClient();
    NewClient();
    Map = std::make_shared<TMapInterface>();
    Map->SetAsc(Clients[0].Asc);
    // The key functions below take no client. They work through the one that Map holds at the
    // moment, so changing Map's client redirects them.
    InstallAscApiKeyProvider();
    WriteApiKey(aksServer, QStringLiteral("klic-serveru"));
    WriteApiKey(aksClient, QStringLiteral("klic-klienta"));
    SetApiKeyMode(2);
    // A second client of the same server and computer reads them.
    Map->SetAsc(Clients[1].Asc);
    EXPECT_EQ(ReadApiKey(aksServer), QStringLiteral("klic-serveru"));
    EXPECT_EQ(ReadApiKey(aksClient), QStringLiteral("klic-klienta"));
    EXPECT_EQ(GetApiKeyMode(), 2);
    Map.reset();
    EXPECT_TRUE(ReadApiKey(aksServer).isEmpty()) << "without a client the store reads as empty";
    // The provider is set for the whole process and is removed here, so that it does not reach
    // into other tests.
    SetApiKeyServerProvider(nullptr);
}

TEST_F(AscServer, NoProjectMeansFreeAccess)
{
    TAsc& asc = NewClient();
    QString msg;
    TSyncProjectState state = psRun;
    TSyncProjectTables tables;
    TSyncOnlineInfo online;
    TSyncProjectStat stat;
    EXPECT_EQ(asc.SyncInfo(cAppServerGrfDb, state, msg, tables, online, stat), sisProjectNotFound);
    EXPECT_TRUE(tables.isEmpty());
    // With no project nothing restricts the table, so access is granted with an empty message.
    EXPECT_TRUE(asc.SyncTableAccess(cAppServerGrfDb, QStringLiteral("T"), true, msg));
    EXPECT_TRUE(msg.isEmpty());
    // Nor is any table synchronised, and the server numbers no keys.
    bool exists = true;
    EXPECT_TRUE(asc.SyncTableExists(cAppServerGrfDb, QStringLiteral("T"), exists, msg));
    EXPECT_FALSE(exists);
    EXPECT_TRUE(msg.isEmpty());
    // Number and type start with values that differ from the expected ones, so the 0 and mtErr
    // below must have been set by the failing call.
    int32_t number = 1;
    TMsgType type = mtInf;
    EXPECT_FALSE(asc.SyncUniqueNumber(cAppServerGrfDb, QStringLiteral("T\\L\\1\\0"), 5, 1, number, type, msg));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(type, mtErr);
    EXPECT_FALSE(msg.isEmpty());
}

TEST_F(AscServer, ARemoteAddressIsRefusedUntilTheRemoteServerComes)
{
    TAsc& asc = NewClient(QStringLiteral("<dll>"), false);
    QString error;
    EXPECT_FALSE(asc.Connect(apMap, QStringLiteral("applic"), QString(), QStringLiteral("server.example"), 8405,
                             QString(), QString(), QString(), error));
    // The address and the reason the manager gave: the host is not known.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Aplikační server nenalezen na adrese server.example:8405: ")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("počítač server.example nebyl nalezen"))) << error.toStdString();
    // A failed connect leaves the client number at 0, the value that marks a client without a
    // session.
    EXPECT_EQ(asc.OwnCID(), 0);
}

TEST_F(AscServer, ASessionToAnUnregisteredServerIsRefused)
{
    auto ida = std::make_shared<TidaManager>();
    TidaSessionConfig cfg;
    cfg.Name = QStringLiteral("x");
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalCOM;
    cfg.Host = QStringLiteral("no-such-server");
    // Adding the session succeeds although no server is registered under this host name. The name
    // is looked up when the session is opened, and that is where the error comes from.
    ASSERT_TRUE(ida->SessionAdd(cfg));
    EXPECT_FALSE(ida->SessionOpen(QStringLiteral("x")));
    EXPECT_EQ(ida->GetLastError().Number, idaConnTypeNotSupported);
}

} // namespace ascservertest
