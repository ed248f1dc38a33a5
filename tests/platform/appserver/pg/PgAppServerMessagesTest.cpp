// The remote application server: checked messages, key values and the
// other requests, between two clients of two users.
#include "support/BlobTable.h"
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/server/AscWire.h"
#include "support/ShownMessages.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <thread>

namespace karbo::test::pgapp {

namespace {

// Got holds these in arrival order for each message kind, so a test can check sender and text by
// index.
struct TReceived
{
    uint32_t Sender;
    QString Text;
};

} // namespace

// Every test starts with two users logged in, A as the sender and B as the receiver. The
// administrator is only created here; a test that needs him connects a client of its own and logs
// in with the password given in SetUp.
class PgAppMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        FPlainA = NewUser(QStringLiteral("heslo-A-2"), FIdA, false);
        FPlainB = NewUser(QStringLiteral("heslo-B-2"), FIdB, false);
        FAdmin = NewUser(QStringLiteral("heslo-S-2"), FIdS, true);
        QString error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // client that isn't connected or logged in.
        ASSERT_TRUE(A.Connect(error)) << error.toStdString();
        ASSERT_TRUE(B.Connect(error)) << error.toStdString();
        ASSERT_EQ(A.Login(FPlainA, QStringLiteral("heslo-A-2"), error), FIdA) << error.toStdString();
        ASSERT_EQ(B.Login(FPlainB, QStringLiteral("heslo-B-2"), error), FIdB) << error.toStdString();
        // The kind is captured by value because the loop changes it; each handler must file under
        // the kind it was registered for.
        for (int kind = mtHalt; kind < AscMsgTypeCount; ++kind)
            B.Asc->SetReceiveMessage(TAscMsgType(kind), [this, kind](uint32_t Sender, const QString& Text) {
                Got[kind] << TReceived{Sender, Text};
            });
    }
    // The number is drawn from 1000 to 1000999 and names the login too: a draw of 42 gives Id 1042
    // and login M1042. A failed AddUser is only an EXPECT, as gtest's ASSERT can't be used in a
    // function that returns a value.
    QString NewUser(const QString& Password, uint32_t& Id, bool Admin)
    {
        Id = 1000 + uint32_t(QRandomGenerator::global()->bounded(1000000));
        const QString login = QStringLiteral("M%1").arg(Id);
        QString error;
        EXPECT_TRUE(TPgAppWorld::Get().AddUser(Id, login, Password, Admin, error)) << error.toStdString();
        return login;
    }
    // A's request as its bytes go out, answered by the server.
    bool Raw(TPgClient& C, uint32_t MsgID, const QByteArray& Request, QByteArray& Reply, TIdaError& Error)
    {
        IStreamPtr reply;
        // Goes through the session directly, below PostMessage and its like, so the test decides
        // every byte of the request.
        const bool ok = C.Ida->GetSession(QStringLiteral("applic"))
                            ->ProcessRequest(MsgID, 5000, Request.constData(), uint32_t(Request.size()), reply, Error);
        // Reply keeps its former content when the request fails or brings no stream.
        if (ok && reply)
            Reply = IStreamToBytes(reply);
        return ok;
    }
    // Drains B's queue, with the handlers.
    void PollB()
    {
        B.Asc->PollMessages();
    }
    TPgClient A, B;
    QString FPlainA, FPlainB, FAdmin;
    uint32_t FIdA = 0, FIdB = 0, FIdS = 0;
    QMap<int, QList<TReceived>> Got;
};

TEST_F(PgAppMessagesTest, DialogArrivesWithTheSendersOwnUserEvenFromACraftedRequest)
{
    // Whatever already waits for B is taken and dropped first, else it would shift the indexes
    // checked below.
    PollB();
    Got.clear();
    A.Asc->PostMessage(B.Asc->OwnCID(), mtDialog, QStringLiteral("Ahoj"));
    // The request has no sender; one appended to it changes nothing.
    QByteArray reply;
    TIdaError error;
    // The fields are receiver, kind and text, then four more bytes with the administrator's
    // number. The request must still succeed, and the message must carry A's number, which the
    // server knows from the login.
    ASSERT_TRUE(Raw(A, 4113,
                    TAscWriter().UInt32(uint32_t(B.Asc->OwnCID())).Byte(mtDialog).Ansi(QStringLiteral("Podvrh"))
                        .UInt32(FIdS).Data(),
                    reply, error))
        << error.Info.toStdString();
    PollB();
    ASSERT_EQ(Got[mtDialog].size(), 2);
    EXPECT_EQ(Got[mtDialog][0].Sender, FIdA);
    EXPECT_EQ(Got[mtDialog][0].Text, QStringLiteral("Ahoj"));
    EXPECT_EQ(Got[mtDialog][1].Sender, FIdA);
    EXPECT_EQ(Got[mtDialog][1].Text, QStringLiteral("Podvrh"));
}

TEST_F(PgAppMessagesTest, HaltOnlyFromAnAdministratorAndNoClientSendsTheServersKinds)
{
    PollB();
    Got.clear();
    {
        TShownMessages shown;
        // PostMessage's refusal is seen here through the shown message, so its text is what the
        // test reads.
        A.Asc->PostMessage(B.Asc->OwnCID(), mtHalt, QString());
        ASSERT_EQ(shown.Texts.size(), 1);
        EXPECT_TRUE(shown.Texts.first().startsWith(QStringLiteral("PostMessage: ")));
        EXPECT_TRUE(shown.Texts.first().contains(QStringLiteral("Nemáte právo ukončovat relace")));
        for (TAscMsgType kind : {mtSynchronization, mtTransfer}) {
            // Cleared on each turn so that the count of one belongs to this kind alone.
            shown.Texts.clear();
            A.Asc->PostMessage(B.Asc->OwnCID(), kind, QStringLiteral("x"));
            EXPECT_EQ(shown.Texts.size(), 1) << int(kind);
        }
    }
    // The shown refusal alone wouldn't prove that nothing was queued; B's poll does.
    PollB();
    EXPECT_TRUE(Got[mtHalt].isEmpty());
    EXPECT_TRUE(Got[mtSynchronization].isEmpty());
    EXPECT_TRUE(Got[mtTransfer].isEmpty());
    TPgClient s;
    QString error;
    ASSERT_TRUE(s.Connect(error)) << error.toStdString();
    ASSERT_EQ(s.Login(FAdmin, QStringLiteral("heslo-S-2"), error), FIdS) << error.toStdString();
    TShownMessages shown;
    s.Asc->PostMessage(B.Asc->OwnCID(), mtHalt, QStringLiteral("konec"));
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
    PollB();
    ASSERT_EQ(Got[mtHalt].size(), 1);
    EXPECT_EQ(Got[mtHalt][0].Sender, FIdS);
}

TEST_F(PgAppMessagesTest, RightsKeyOnlyFromAnAdministratorOtherKeysAcrossClients)
{
    const QString rights = QStringLiteral("Karbolinex\\AutoGainRights");
    TPgClient s;
    QString error;
    ASSERT_TRUE(s.Connect(error)) << error.toStdString();
    ASSERT_EQ(s.Login(FAdmin, QStringLiteral("heslo-S-2"), error), FIdS) << error.toStdString();
    // A known value is set first, different from the one A tries, so a write that got through
    // would show in B's read.
    s.Asc->SetKeyValue(rights, QStringLiteral("Ne"));
    {
        TShownMessages shown;
        A.Asc->SetKeyValue(rights, QStringLiteral("Ano"));
        // Keys are found in any letter case, as the upper-case read further down shows, so the
        // right must be checked for another spelling as well.
        A.Asc->SetKeyValue(QStringLiteral("KARBOLINEX\\autogainrights"), QStringLiteral("Ano"));
        EXPECT_EQ(shown.Texts.size(), 2);
    }
    EXPECT_EQ(B.Asc->GetKeyValue(rights), QStringLiteral("Ne"));
    s.Asc->SetKeyValue(rights, QStringLiteral("Ano"));
    EXPECT_EQ(B.Asc->GetKeyValue(rights), QStringLiteral("Ano"));
    s.Asc->SetKeyValue(rights, QStringLiteral("Ne"));
    const QString key = QStringLiteral("Karbolinex\\Test\\%1").arg(FIdA);
    A.Asc->SetKeyValue(key, QStringLiteral("hodnota ěščř"));
    EXPECT_EQ(B.Asc->GetKeyValue(key), QStringLiteral("hodnota ěščř"));
    EXPECT_EQ(B.Asc->GetKeyValue(key.toUpper()), QStringLiteral("hodnota ěščř"));
    // The server's own values are nobody's.
    EXPECT_EQ(B.Asc->GetKeyValue(QStringLiteral("$installation")), QString());
}

TEST_F(PgAppMessagesTest, ThousandMessagesArriveInOrderOnceEachAlsoToTwoPollsAtOnce)
{
    PollB();
    Got.clear();
    for (int i = 0; i < 1000; ++i)
        A.Asc->PostMessage(B.Asc->OwnCID(), mtApplication, QString::number(i));
    // A poll may return before the queue is empty, so up to three are made; the limit turns a lost
    // message into a failed size check instead of an endless loop.
    for (int round = 0; round < 3 && Got[mtApplication].size() < 1000; ++round)
        PollB();
    ASSERT_EQ(Got[mtApplication].size(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Got[mtApplication][i].Text, QString::number(i));
    // Two connections of B's own polling his session at the same moment.
    for (int i = 0; i < 1000; ++i)
        A.Asc->PostMessage(B.Asc->OwnCID(), mtApplication, QString::number(i));
    // The poll function called directly below needs the session's token beside its number, so it
    // is read from the server's table.
    const QString token = TPgCluster::Get().Psql(
        QStringLiteral("SELECT token FROM karbo_srv.clients WHERE cid = %1").arg(B.Asc->OwnCID()));
    ASSERT_FALSE(token.isEmpty());
    // Each thread appends only to its own list and the vector isn't resized meanwhile, so no lock
    // is needed; the lists are read after both joins.
    std::vector<QStringList> seen(2);
    std::atomic<bool> failed{false};
    std::vector<std::thread> pollers;
    for (int t = 0; t < 2; ++t)
        pollers.emplace_back([&, t] {
            // An exception leaving a thread's function would end the whole process, so it becomes
            // a flag checked after the joins.
            try {
                TPgAppLink link(TPgAppWorld::Get().As(FPlainB, QStringLiteral("heslo-B-2")));
                for (;;) {
                    const TPgAppRows rows = link.Query(QStringLiteral("SELECT o_text FROM karbo_srv.poll($1, $2)"),
                                                       {QString::number(B.Asc->OwnCID()), token});
                    if (rows.isEmpty())
                        break;
                    // Only the first row is kept, so the total of 1000 also shows that no call
                    // returned, and thereby used up, more than one message.
                    seen[size_t(t)] << rows[0].value(0);
                }
            } catch (const Exception&) {
                failed = true;
            }
        });
    // Joined before any ASSERT, which returns from the test: destroying a thread that is still
    // joinable ends the process.
    for (std::thread& t : pollers)
        t.join();
    ASSERT_FALSE(failed);
    QSet<int> all;
    for (const QStringList& list : seen) {
        // Either poller may get any share of the messages, but its own share must rise strictly.
        for (int i = 1; i < list.size(); ++i)
            EXPECT_LT(list[i - 1].toInt(), list[i].toInt());
        for (const QString& s : list)
            all.insert(s.toInt());
    }
    // Both counts are needed: one message delivered twice and another lost would still total 1000,
    // but leave 999 different numbers.
    EXPECT_EQ(seen[0].size() + seen[1].size(), 1000);
    EXPECT_EQ(all.size(), 1000);
}

// A raster table is mostly its tiles: the size counts the bytes of its
// blobs wherever the server keeps them.
TEST_F(PgAppMessagesTest, TheSizeOfATableHoldsTheBytesOfItsBlobs)
{
    constexpr int tiles = 4, bytes = 6000;
    const QString table = QStringLiteral("Snimek%1").arg(FIdA);
    karbo::test::WriteBlobTable(*A.Ida, QStringLiteral("applic"), cAppServerGrfDb, table, tiles, bytes);
    const int64_t size = A.Asc->GetTableSize(cAppServerGrfDb, table);
    // Four tiles of 6000 bytes make 24000, so the size must lie from 24000 to 25023. Blobs left
    // out would fall below it.
    EXPECT_GE(size, tiles * bytes);
    EXPECT_LT(size, tiles * bytes + 1024) << "the records' own bytes are few";
}

TEST_F(PgAppMessagesTest, ServerTimeIsTheServersClockAndTheOtherRequestsAnswer)
{
    // The server's clock read just before and just after the request.
    TPgAppLink clock(TPgCluster::Get().Info());
    // clock_timestamp() moves on even within a transaction, unlike now(); its seconds are turned
    // into milliseconds.
    const auto serverClock = [&] {
        return QDateTime::fromMSecsSinceEpoch(
            qint64(clock.Query(QStringLiteral("SELECT extract(epoch FROM clock_timestamp())")).value(0).value(0).toDouble() *
                   1000));
    };
    const QDateTime before = serverClock();
    const QDateTime server = DateTimeToQDateTime(A.Asc->ServerTime());
    const QDateTime after = serverClock();
    // msecsTo gives before minus server, so the two checks together mean before - 1 s <= server <=
    // after + 1 s. With 40 ms between the two readings, the answer may lie from 1000 ms before the
    // first to 1040 ms after it.
    EXPECT_GE(server.msecsTo(before), -1000 - before.msecsTo(after)) << server.toString().toStdString();
    EXPECT_LE(server.msecsTo(before), 1000) << server.toString().toStdString();
    EXPECT_EQ(A.Asc->AppList(), cAppServerAppName);
    EXPECT_EQ(A.Asc->AppDbProxy(cAppServerAppName, ltGrf), cAppServerGrfDb);
    EXPECT_GT(A.Asc->GetTableSize(cAppServerCfgDb, QStringLiteral("Users")), 0);
    EXPECT_GT(A.Asc->GetTableTime(cAppServerCfgDb, QStringLiteral("Users")), 0);
    // Capturing starts after the requests that succeed, so the two messages counted belong to the
    // unknown table and to the one in the system catalog, each answered with 0.
    TShownMessages shown;
    EXPECT_EQ(A.Asc->GetTableSize(cAppServerCfgDb, QStringLiteral("NicTakového")), 0);
    EXPECT_EQ(A.Asc->GetTableSize(QStringLiteral("pg_catalog"), QStringLiteral("pg_authid")), 0);
    EXPECT_EQ(shown.Texts.size(), 2);
    QString msg;
    EXPECT_TRUE(A.Asc->SyncUserInfoUpdate(taModify, uikUser, FIdA, msg)) << msg.toStdString();
    EXPECT_FALSE(A.Asc->PluginExists(QUuid::createUuid()));
}

} // namespace karbo::test::pgapp
