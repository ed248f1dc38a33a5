// The stand-ins of the application-server client, the archive and the locks:
// clients of one process with their users and messages, sessions of their
// own on the same databases of the embedded engine, the archive's list of
// steps and the locks of records between users.
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/StandInServer.h"
#include "kernel/users/StandInUsers.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "support/EngineSession.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace standinservertest {

namespace {

const QString AppName = QStringLiteral("Karbolinex");

TStandInApplication Application()
{
    TStandInApplication app;
    app.AppName = AppName;
    app.AppOwner = 12;
    app.CfgDbName = QStringLiteral("Cfg");
    app.AppDbName = QStringLiteral("App");
    // Just this module gets a database of its own; asking for amCompany gives the application
    // database App, as a test below checks.
    app.ModuleDbNames.insert(amTemplate, QStringLiteral("Templates"));
    app.WorkingRect = TMapRectF{{-700000, -1000000}, {-600000, -900000}, 0};
    app.Session.DBType = stNexus4;
    app.Session.ConnType = ctLocalServer;
    app.Session.Params = QStringLiteral("MaxRAM=64");
    return app;
}

// One client of the stand-in server with a database manager of its own, as
// each thread of the program has.
struct Client
{
    // Ida is declared before Asc and so is ready when Asc is built from it; swapping the two
    // members would hand over an empty pointer.
    Client(const TStandInServerPtr& Server, const QString& SessionName)
        : Ida(std::make_shared<TidaManager>()), Asc(std::make_shared<TStandInAsc>(Ida, Server))
    {
        QString error;
        // A fatal ASSERT cannot be used in a constructor, so a failed connection is recorded here
        // and the test runs on.
        Connected = Asc->Connect(apMap, SessionName, QString(), QStringLiteral("<dll>"), 0, AppName, AppName,
                                 QStringLiteral("10.0.0.1"), error);
        EXPECT_TRUE(Connected) << error.toStdString();
    }
    // Drops the user number, message and change flag; tests that check those call Asc->Login
    // directly. The empty third argument asks for no new password.
    bool Login(const char* Name, const char* Password)
    {
        uint32_t id = 0;
        TMsgType type = mtSec;
        QString msg;
        bool change = false;
        return Asc->Login(QString::fromUtf8(Name), QString::fromUtf8(Password), QString(), id, type, msg, change);
    }
    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TStandInAsc> Asc;
    bool Connected = false;
};

class StandInAsc : public testing::Test
{
protected:
    void SetUp() override
    {
        TidaNexusSession::RegisterDriver();
        // A new server for each test keeps clients and changed passwords from carrying over: one
        // test gives novak another password, while others still log in with the one set here.
        Server = std::make_shared<TStandInServer>(Application());
        // The last value is the user number, the one FindClient takes and handlers receive as the
        // sender.
        Server->AddAccount({QStringLiteral("novak"), QStringLiteral("heslo9"), 9});
        Server->AddAccount({QStringLiteral("dvorak"), QStringLiteral("heslo10"), 10});
        Server->AddAccount({QStringLiteral("admin"), QStringLiteral("tajne"), 3});
    }
    TStandInServerPtr Server;
};

// The messages one client's handlers received: kind, sender and text.
struct Received
{
    QStringList Lines;
    TReceiveMessageEvent Handler(int Kind)
    {
        // The handler keeps a pointer to this object, so a Received has to live as long as
        // messages can still be delivered to it.
        return [this, Kind](uint32_t Sender, const QString& Msg) {
            Lines << QStringLiteral("%1 from %2: %3").arg(Kind).arg(Sender).arg(Msg);
        };
    }
};

TEST_F(StandInAsc, AMessageReachesTheHandlerOfTheAddressedClientOnly)
{
    // Three clients may use the same session name because each has its own database manager.
    Client admin(Server, QStringLiteral("applic"));
    Client user9(Server, QStringLiteral("applic"));
    Client user10(Server, QStringLiteral("applic"));
    ASSERT_TRUE(admin.Login("admin", "tajne"));
    ASSERT_TRUE(user9.Login("novak", "heslo9"));
    ASSERT_TRUE(user10.Login("dvorak", "heslo10"));
    Received at9, at10, atAdmin;
    // The sender listens too, and everyone listens to both kinds, so a message delivered to the
    // wrong client or under the wrong kind would leave a line.
    for (TAscMsgType kind : {mtUpdateCfg, mtUpdateCodeBook}) {
        user9.Asc->SetReceiveMessage(kind, at9.Handler(kind));
        user10.Asc->SetReceiveMessage(kind, at10.Handler(kind));
        admin.Asc->SetReceiveMessage(kind, atAdmin.Handler(kind));
    }

    // Messages are addressed by client number, not by user, so user 9 is first looked up to get
    // the CID.
    const TClientData target = admin.Asc->FindClient(9);
    ASSERT_NE(target.CID, 0);
    EXPECT_EQ(target.CID, user9.Asc->OwnCID());
    EXPECT_EQ(target.UserName, QStringLiteral("novak"));
    admin.Asc->PostMessage(target.CID, mtUpdateCfg, QStringLiteral("0"));
    EXPECT_TRUE(at9.Lines.isEmpty()) << "delivered from the event loop, not inside the call";
    QCoreApplication::processEvents();
    // Reads as kind 9, sender 3 and text 0. The 9 is the number of mtUpdateCfg and not the
    // addressed user, who happens to have the same number; the 3 is the user number of admin.
    EXPECT_EQ(at9.Lines, QStringList{"9 from 3: 0"});
    EXPECT_TRUE(at10.Lines.isEmpty());
    EXPECT_TRUE(atAdmin.Lines.isEmpty());

    admin.Asc->PostMessage(admin.Asc->FindClient(10).CID, mtUpdateCodeBook, QStringLiteral("CodeBook"));
    QCoreApplication::processEvents();
    EXPECT_EQ(at10.Lines, QStringList{"14 from 3: CodeBook"});
    // Still the one line from the first message: nothing of the second came here.
    EXPECT_EQ(at9.Lines.size(), 1);
    EXPECT_TRUE(atAdmin.Lines.isEmpty());
}

TEST_F(StandInAsc, AClearedHandlerAndAKindWithoutHandlerReceiveNothing)
{
    Client sender(Server, QStringLiteral("applic"));
    Client receiver(Server, QStringLiteral("applic"));
    ASSERT_TRUE(receiver.Login("novak", "heslo9"));
    Received got;
    receiver.Asc->SetReceiveMessage(mtUpdateCfg, got.Handler(mtUpdateCfg));
    sender.Asc->PostMessage(receiver.Asc->OwnCID(), mtUpdateCfg, QStringLiteral("a"));
    // Message "a" is already posted but not yet delivered. Clearing the handler now still stops
    // it, so the handler is looked up at delivery and not when the message is posted.
    receiver.Asc->SetReceiveMessage(mtUpdateCfg, nullptr);
    // No handler was ever set for this kind; the message is dropped without reaching the handler
    // of another kind.
    sender.Asc->PostMessage(receiver.Asc->OwnCID(), mtUpdateRights, QStringLiteral("b"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(got.Lines.isEmpty());
}

TEST_F(StandInAsc, AMessageToRecipientZeroReachesEveryConnectedClient)
{
    Client sender(Server, QStringLiteral("applic"));
    Client first(Server, QStringLiteral("applic"));
    // Stays without a login, as the sender does: recipient zero goes by connection, not by user.
    Client second(Server, QStringLiteral("applic"));
    ASSERT_TRUE(first.Login("novak", "heslo9"));
    Received atSender, atFirst, atSecond;
    sender.Asc->SetReceiveMessage(mtUpdateCache, atSender.Handler(mtUpdateCache));
    first.Asc->SetReceiveMessage(mtUpdateCache, atFirst.Handler(mtUpdateCache));
    second.Asc->SetReceiveMessage(mtUpdateCache, atSecond.Handler(mtUpdateCache));
    karbo::test::LogCapture log;
    sender.Asc->PostMessage(0, mtUpdateCache, QStringLiteral("Kind=130"));
    QCoreApplication::processEvents();
    EXPECT_EQ(atFirst.Lines.size(), 1);
    EXPECT_EQ(atSecond.Lines.size(), 1);
    // The sender is among the recipients of its own message.
    EXPECT_EQ(atSender.Lines.size(), 1);
    // Just the end is compared, which leaves the kind number and the sender of a client without
    // login open.
    EXPECT_TRUE(atFirst.Lines.value(0).endsWith(QStringLiteral(": Kind=130"))) << atFirst.Lines.value(0).toStdString();
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST_F(StandInAsc, AMessageToAClientOnAnotherThreadRunsThere)
{
    Client sender(Server, QStringLiteral("applic"));
    std::atomic<int> cid{0};
    std::atomic<bool> onWorker{false};
    QThread* worker = QThread::create([&] {
        // The client is made on the worker thread, and that is the thread its handler is expected
        // to run on.
        Client receiver(Server, QStringLiteral("CounterSession1"));
        QEventLoop loop;
        receiver.Asc->SetReceiveMessage(mtUpdateCfg, [&](uint32_t, const QString&) {
            // Compares with the thread of the application object, which is the one that posts the
            // message.
            onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
            loop.quit();
        });
        // Set after the handler, since a number other than zero is the signal for the main thread
        // to post. A message that arrives before exec waits in the queue of this thread, so quit
        // cannot come before the loop is running.
        cid = receiver.Asc->OwnCID();
        // A safety net only: the test does not depend on the time.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        receiver.Asc->Disconnect();
    });
    worker->start();
    // The worker sets the number once its client is connected and listening; posting earlier would
    // address client 0, which means everyone.
    while (cid == 0)
        QThread::yieldCurrentThread();
    sender.Asc->PostMessage(cid, mtUpdateCfg, QStringLiteral("0"));
    // The wait comes before the delete and before onWorker is read, so the worker has finished
    // with the variables it captured by reference.
    worker->wait();
    delete worker;
    // Stays false if the loop was ended by the timer, so a lost message fails the test instead of
    // hanging it.
    EXPECT_TRUE(onWorker);
}

TEST_F(StandInAsc, FindClientGivesAnEmptyRecordForAUserWithoutClient)
{
    Client a(Server, QStringLiteral("applic"));
    ASSERT_TRUE(a.Login("novak", "heslo9"));
    // Number 0 marks the empty record; a connected client has another number.
    EXPECT_EQ(a.Asc->FindClient(10).CID, 0);
    EXPECT_EQ(a.Asc->FindClient(9).CID, a.Asc->OwnCID());
    a.Asc->Disconnect();
    EXPECT_EQ(a.Asc->OwnCID(), 0);
    // Asked from the server directly, because the client has just left. Disconnecting ends the
    // entry of the logged-in user too, without a separate logout.
    EXPECT_EQ(Server->FindClient(9).CID, 0);
}

TEST_F(StandInAsc, TwoConnectionsWithDifferentNamesAreIndependentSessionsOnTheSameDatabases)
{
    karbo::test::TempDir dir;
    // Both clients share one database manager here, so their session names have to differ; that is
    // also how one manager can open tables in either session.
    auto ida = std::make_shared<TidaManager>();
    TStandInAsc main(ida, Server);
    TStandInAsc counter(ida, Server);
    QString error;
    ASSERT_TRUE(main.Connect(apMap, "applic", "local", "<dll>", 0, AppName, AppName, "10.0.0.1", error));
    EXPECT_EQ(ida->GetDefaultSession(), QStringLiteral("applic"));
    const IidaSessionPtr mainSession = ida->GetSession("applic");
    ASSERT_TRUE(mainSession);
    ASSERT_TRUE(mainSession->DatabaseCreate("App", {dir.path()}));
    // Declared after the directory and the session it uses, so it runs before they go: the
    // database is deleted first, then its folder.
    const auto cleanup = qScopeGuard([&] { mainSession->DatabaseDelete("App"); });

    ASSERT_TRUE(counter.Connect(apService, "CounterSession7", "", main.ServerAddress(), main.ServerPort(),
                                main.GetLicName(), main.GetAppName(), main.GetClientIp(), error))
        << error.toStdString();
    EXPECT_EQ(counter.GetClientIp(), QStringLiteral("10.0.0.1"));
    const IidaSessionPtr counterSession = ida->GetSession("CounterSession7");
    ASSERT_TRUE(counterSession);
    EXPECT_NE(counterSession, mainSession);
    EXPECT_NE(counter.OwnCID(), main.OwnCID());

    // A table written in one session is read in the other.
    const TidaFields fields = MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo")});
    const TidaIndices indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)});
    IidaTablePtr written = ida->TableOpen("applic", "App", "T", QString(), fields, indices, TidaTableInfo(),
                                          {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(written);
    int32_t id = 17;
    ASSERT_TRUE(written->RecordAdd(&id));
    CloseAndNil(written);
    // Opened without ooCanCreate, and App was created in the other session only. Finding the table
    // with its one record shows that both sessions see the same data.
    IidaTablePtr read = ida->TableOpen("CounterSession7", "App", "T", QString(), fields, indices, TidaTableInfo(),
                                       {}, nullptr, nullptr);
    ASSERT_TRUE(read) << ida->GetLastErrorText().toStdString();
    EXPECT_EQ(read->GetRecordCount(), 1);
    CloseAndNil(read);

    // Ending one leaves the other working.
    counter.Disconnect();
    // Disconnect takes its session out of the shared manager as well, while applic stays usable.
    EXPECT_FALSE(ida->GetSession("CounterSession7"));
    IidaTablePtr again = ida->TableOpen("applic", "App", "T", QString(), fields, indices, TidaTableInfo(), {},
                                        nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetRecordCount(), 1);
    // The last open table is closed before the end of the scope, where the guard deletes the
    // database.
    CloseAndNil(again);
}

TEST_F(StandInAsc, ConnectingTwiceOrWithoutManagerFails)
{
    // Without a database manager there is nowhere to open a session, so Connect fails and gives a
    // reason.
    TStandInAsc orphan(nullptr, Server);
    QString error;
    EXPECT_FALSE(orphan.Connect(apMap, "applic", "", "<dll>", 0, AppName, AppName, "", error));
    EXPECT_FALSE(error.isEmpty());

    Client c(Server, QStringLiteral("applic"));
    // The constructor of Client has already connected it. The second attempt is refused before a
    // session named other comes into being.
    EXPECT_FALSE(c.Asc->Connect(apMap, "other", "", "<dll>", 0, AppName, AppName, "", error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(c.Ida->GetSession("other"));
}

TEST_F(StandInAsc, LoginAcceptsTheConfiguredUserAndPasswordOnly)
{
    TStandInAsc notConnected(std::make_shared<TidaManager>(), Server);
    // Values that a login would overwrite. Without a connection Login fails and leaves the number
    // and the message as they were; a refused login on a connected client sets number 0, mtErr and
    // a text.
    uint32_t id = 77;
    TMsgType type = mtDbg;
    QString msg = QStringLiteral("kept");
    bool change = true;
    EXPECT_FALSE(notConnected.Login("novak", "heslo9", "", id, type, msg, change));
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(msg, QStringLiteral("kept"));

    Client c(Server, QStringLiteral("applic"));
    // Differs from the password in the first letter's case alone: passwords are compared exactly,
    // while the user name below is accepted as NOVAK.
    EXPECT_FALSE(c.Asc->Login("novak", "Heslo9", "", id, type, msg, change));
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(type, mtErr);
    EXPECT_FALSE(msg.isEmpty());
    // A refused login does not tie the client to the user.
    EXPECT_EQ(c.Asc->FindClient(9).CID, 0);

    // The third argument replaces the password on success, so afterwards heslo9 is refused and
    // nove is accepted.
    EXPECT_TRUE(c.Asc->Login("NOVAK", "heslo9", "nove", id, type, msg, change));
    EXPECT_EQ(id, 9u);
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_FALSE(change);
    EXPECT_FALSE(c.Login("novak", "heslo9"));
    EXPECT_TRUE(c.Login("novak", "nove"));
}

TEST_F(StandInAsc, ApplicationValuesComeFromTheServerAndTimeFromTheClock)
{
    // Never connected: the values below are available without a session.
    TStandInAsc asc(std::make_shared<TidaManager>(), Server);
    EXPECT_EQ(asc.GetAppName(), AppName);
    EXPECT_EQ(asc.GetAppOwner(), 12u);
    EXPECT_EQ(asc.GetCfgDbName(), QStringLiteral("Cfg"));
    EXPECT_EQ(asc.GetAppModuleProxy(amTemplate), QStringLiteral("Templates"));
    // This module has no database of its own, so the name of the application database comes back.
    EXPECT_EQ(asc.GetAppModuleProxy(amCompany), QStringLiteral("App"));

    EXPECT_EQ(asc.GetWorkingRect().P1, TMapCoordF(-700000, -1000000));
    asc.SetWorkingRect(TMapRectF{{1, 2}, {3, 4}, 0});
    EXPECT_EQ(asc.GetWorkingRect().P2, TMapCoordF(3, 4));

    TScopedTimeZone zone("Europe/Prague");
    TScopedClock clock(QDateTime(QDate(2026, 7, 1), QTime(10, 0), QTimeZone::utc()));
    // 10:00 UTC on a July day is 12:00 in Prague, two hours ahead in summer: the server time is
    // local time.
    EXPECT_DOUBLE_EQ(asc.ServerTime(), EncodeDateTime(2026, 7, 1, 12, 0, 0, 0));

    // Filled beforehand to show that granted access clears the reason.
    QString why = QStringLiteral("x");
    EXPECT_TRUE(asc.SyncTableAccess("App", "T", true, why));
    EXPECT_TRUE(why.isEmpty());
}

TEST_F(StandInAsc, PostingToAClientThatLeftIsLogged)
{
    Client c(Server, QStringLiteral("applic"));
    // Capturing starts after the client has connected, so lines logged by connecting cannot enter
    // the count.
    karbo::test::LogCapture log;
    // The message has nobody to go to, and one error line is the trace it leaves. A message to
    // recipient zero is logged nowhere, as the test above checks.
    c.Asc->PostMessage(4711, mtUpdateCfg, QStringLiteral("0"));
    EXPECT_EQ(log.Lines(mtErr).size(), 1);
}

// ---- archive ----------------------------------------------------------------------

TEST(StandInArchive, KeepsTheStepsOfEachBlockWithTheRecordsAsXml)
{
    karbo::test::TempDir dir;
    auto ida = std::make_shared<TidaManager>();
    // Makes the session known to the manager under its name, so that SessionOpen can find it.
    ASSERT_TRUE(AddEngineSession(*ida, QStringLiteral("applic")));
    const IidaSessionPtr session = ida->SessionOpen("applic");
    ASSERT_TRUE(session->DatabaseCreate("ArchiveData", {dir.path()}));
    const auto cleanup = qScopeGuard([&] { session->DatabaseDelete("ArchiveData"); });
    const TidaFields fields = MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo")});
    const TidaIndices indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)});
    // No record is ever added to this table. The archived texts come from the buffers passed in,
    // not from stored rows.
    IidaTablePtr table = ida->TableOpen("applic", "ArchiveData", "Codes", QString(), fields, indices,
                                        TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(table);

    TStandInArchiveMgr archive;
    int32_t oldRec = 1;
    int32_t newRec = 2;
    archive.MemoryBegin(QStringLiteral("editace číselníku"), {"ArchiveData"}, 5, 46000.5);
    archive.MemoryDb(table, TGrfIdt::Make(0, 0, 0, 1), &oldRec, &newRec);
    // A null buffer gives an empty text on its side: here there is no old record, and in the next
    // call but one line further no new one.
    archive.MemoryDb(table, TGrfIdt::Make(0, 0, 0, 2), nullptr, &newRec);
    archive.MemoryObj(table, TGrfIdt::Make(2, 1, 0, 3), QStringLiteral("Linie 1/0/3"), &oldRec, nullptr);
    // Depth is the number of open blocks: 1 inside this one, 0 after its end.
    EXPECT_EQ(archive.Depth(), 1);
    archive.MemoryEnd();
    EXPECT_EQ(archive.Depth(), 0);
    // The steps hold texts of their own and are read below after the table is closed.
    CloseAndNil(table);

    const QList<TStandInArchiveStep>& steps = archive.Steps();
    // One begin, three changes and one end.
    ASSERT_EQ(steps.size(), 5);
    EXPECT_EQ(steps[0].Kind, TStandInArchiveStep::skBegin);
    EXPECT_EQ(steps[0].Caption, QStringLiteral("editace číselníku"));
    EXPECT_EQ(steps[0].DatabaseNames, QStringList{"ArchiveData"});
    EXPECT_EQ(steps[0].User, 5u);
    EXPECT_EQ(steps[0].StartTime, 46000.5);
    EXPECT_EQ(steps[1].Kind, TStandInArchiveStep::skDb);
    EXPECT_EQ(steps[1].TableName, QStringLiteral("Codes"));
    EXPECT_EQ(steps[1].Idt, TGrfIdt::Make(0, 0, 0, 1));
    EXPECT_TRUE(steps[1].OldRec.contains(QStringLiteral("1"))) << steps[1].OldRec.toStdString();
    EXPECT_TRUE(steps[1].NewRec.contains(QStringLiteral("2"))) << steps[1].NewRec.toStdString();
    // A digit could turn up elsewhere in the text, so the two sides are also compared with each
    // other.
    EXPECT_NE(steps[1].OldRec, steps[1].NewRec);
    EXPECT_TRUE(steps[2].OldRec.isEmpty());
    EXPECT_EQ(steps[2].NewRec, steps[1].NewRec);
    EXPECT_EQ(steps[3].Kind, TStandInArchiveStep::skObj);
    EXPECT_EQ(steps[3].ObjectName, QStringLiteral("Linie 1/0/3"));
    EXPECT_EQ(steps[3].Idt, TGrfIdt::Make(2, 1, 0, 3));
    // The same buffer gives the same text, whether it came through MemoryDb or MemoryObj and
    // whatever object it belongs to.
    EXPECT_EQ(steps[3].OldRec, steps[1].OldRec);
    EXPECT_TRUE(steps[3].NewRec.isEmpty());
    EXPECT_EQ(steps[4].Kind, TStandInArchiveStep::skEnd);
}

TEST(StandInArchive, AnEndWithoutBeginIsLoggedAndKeptOut)
{
    karbo::test::LogCapture log;
    TStandInArchiveMgr archive;
    // With no block open the end adds no step; it leaves one error line instead.
    archive.MemoryEnd();
    EXPECT_TRUE(archive.Steps().isEmpty());
    EXPECT_EQ(log.Lines(mtErr).size(), 1);
}

TEST(StandInArchive, BackToTheMarkDropsTheChangesSinceAndKeepsTheBlocks)
{
    TStandInArchiveMgr archive;
    const TGrfIdt first = TGrfIdt::Make(1, 1, 0, 1);
    const TGrfIdt second = TGrfIdt::Make(1, 1, 0, 2);
    const TGrfIdt third = TGrfIdt::Make(1, 1, 0, 3);
    archive.MemoryBegin(QStringLiteral("vymazat"), {"Data"}, 0, 0);
    // Table and records may be null here, since this test looks at the order of steps and their
    // names.
    archive.MemoryObj(nullptr, first, QStringLiteral("první"), nullptr, nullptr);
    // Steps up to here are kept; what follows is what going back applies to.
    archive.MemoryMark();
    archive.MemoryObj(nullptr, second, QStringLiteral("druhý"), nullptr, nullptr);
    archive.MemoryBegin(QStringLiteral("vnořený"), {"Data"}, 0, 0);
    archive.MemoryDb(nullptr, second, nullptr, nullptr);
    archive.MemoryEnd();
    // Drops the change "druhý" and the one inside the nested block, but keeps that block's begin
    // and end, so the list still has its begins and ends in pairs.
    archive.MemoryBackToMark();
    archive.MemoryObj(nullptr, third, QStringLiteral("třetí"), nullptr, nullptr);
    archive.MemoryEnd();
    QStringList kept;
    // Turns the steps into short lines for one comparison. The change from MemoryDb has no object
    // name and would show as a bare "change " had it stayed.
    for (const TStandInArchiveStep& step : archive.Steps())
        kept << (step.Kind == TStandInArchiveStep::skBegin ? QStringLiteral("begin ") + step.Caption
                 : step.Kind == TStandInArchiveStep::skEnd ? QStringLiteral("end")
                                                            : QStringLiteral("change ") + step.ObjectName);
    EXPECT_EQ(kept, (QStringList{QStringLiteral("begin vymazat"), QStringLiteral("change první"),
                                 QStringLiteral("begin vnořený"), QStringLiteral("end"), QStringLiteral("change třetí"),
                                 QStringLiteral("end")}));
    // Going back left the outer block open, so its end above still had a begin to close.
    EXPECT_EQ(archive.Depth(), 0);
}

// ---- locks ------------------------------------------------------------------------

class StandInLocks : public testing::Test
{
protected:
    void SetUp() override
    {
        SysAdmin = std::make_shared<TStandInSysAdminMgr>();
        for (uint32_t id : {5u, 6u}) {
            TUserRec user;
            user.Common.UserID = id;
            user.Common.LoginName = id == 5 ? QStringLiteral("novak") : QStringLiteral("dvorak");
            SysAdmin->AddUser(user, sgUsers);
        }
        // The lock manager of this fixture is given no user directly; the tests change who is
        // acting by changing the active user here.
        SysAdmin->SetActiveUser(5);
        Map = TMapInterface::Create();
        Map->SetSysAdmin(SysAdmin);
    }
    // Map is declared outside this fixture, so it would outlive the test if it were not dropped.
    void TearDown() override { Map.reset(); }

    std::shared_ptr<TStandInSysAdminMgr> SysAdmin;
    TStandInLockMgr Locks;
    const TGrfIdt Company = TGrfIdt::Make(0, 0, 0, 42);
};

TEST_F(StandInLocks, AnotherUsersLockRefusesAndNamesItsHolder)
{
    TScopedTimeZone zone("Europe/Prague");
    // 7:05:09 UTC in January is 8:05:09 in Prague, one hour ahead in winter; that is the time the
    // refusal below shows.
    TScopedClock clock(QDateTime(QDate(2026, 1, 15), QTime(7, 5, 9), QTimeZone::utc()));
    ASSERT_TRUE(Locks.Acquire("App", "Company", Company, "editace", false));
    EXPECT_EQ(Locks.LastMsg(), QStringLiteral("zamknuto Ok"));
    EXPECT_TRUE(Locks.Unlocked("App", "Company", Company, false)) << "one's own lock";
    // Found under other letter case and granted again, since the holder is the same user.
    EXPECT_TRUE(Locks.Acquire("APP", "company", Company, "editace", true));

    // The same lock manager now acts for another user: a lock belongs to the user who was active
    // when it was taken, not to the manager object.
    SysAdmin->SetActiveUser(6);
    EXPECT_FALSE(Locks.Acquire("App", "Company", Company, "jiná editace", true));
    EXPECT_EQ(Locks.LastMsg(),
              QStringLiteral("dočasně uzamčeno uživatelem novak (od 15.1.2026 8:05:09) z důvodu editace"));
    EXPECT_FALSE(Locks.Unlocked("App", "Company", Company, true));
    EXPECT_FALSE(Locks.Release("App", "Company", Company));
    EXPECT_EQ(Locks.LastMsg(), QStringLiteral("uzamčeno uživatelem novak"));
    // Another number, then another database: each is a different lock, so the one on Company 42 in
    // App does not stand in the way.
    EXPECT_TRUE(Locks.Acquire("App", "Company", TGrfIdt::Make(0, 0, 0, 43), "", false));
    EXPECT_TRUE(Locks.Acquire("Other", "Company", Company, "", false));

    SysAdmin->SetActiveUser(5);
    EXPECT_TRUE(Locks.Release("App", "Company", Company));
    EXPECT_EQ(Locks.LastMsg(), QStringLiteral("odemknuto Ok"));
    EXPECT_FALSE(Locks.Release("App", "Company", Company));
    EXPECT_EQ(Locks.LastMsg(), QStringLiteral("pokus o odemknutí nezamčeného"));
    SysAdmin->SetActiveUser(6);
    // With novak's lock released, the user refused before finds the record free.
    EXPECT_TRUE(Locks.Unlocked("App", "Company", Company, false));
    EXPECT_EQ(Locks.LastMsg(), QStringLiteral("bez zámku"));
}

} // namespace

} // namespace standinservertest
