// Two clients of two registries against the server inside the program on
// real store files: the client table, tables' times and sizes, the
// application's list and databases, messages between the sessions and the
// record the server sends.
#include "AscFixture.h"
#include "support/BlobTable.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
#include "platform/appserver/AppServerData.h"

#include <QDir>
#include <QSettings>

namespace ascembeddedtest {

using namespace asctest;

namespace {

const char* const cEvaPassword = "Heslo Evy 3";

class AscEmbedded : public AscFixture
{
protected:
    // A second user, written through the first client's session.
    uint32_t AddEva(TAsc& Asc, IidaManager& Ida)
    {
        // Returns 0 when the table cannot be opened. A refused RecordAdd is only reported as a
        // test failure, and 900 is returned all the same.
        IidaTablePtr t = Ida.TableOpen(QStringLiteral("applic"), Asc.GetCfgDbName(), cUsersTable, QString());
        EXPECT_TRUE(t);
        if (!t)
            return 0;
        TTableRecord n(t);
        n.Set(QStringLiteral("UserID"), 900);
        n.Set(QStringLiteral("LoginName"), QStringLiteral("EVA"));
        n.Set(QStringLiteral("HPassword"), PasswordHashMake(QString::fromUtf8(cEvaPassword)));
        n.Set(QStringLiteral("MapPlatforms"), 3);
        EXPECT_TRUE(t->RecordAdd(n.Data())) << t->GetLastErrorText().toStdString();
        return 900;
    }
    // EXPECT does not stop the test, so after a refused login the caller still gets whatever
    // identifier the call left in id, which starts at 0.
    static uint32_t Login(TAsc& Asc, const QString& Name, const QString& Password)
    {
        uint32_t id = 0;
        TMsgType type = mtDbg;
        QString msg;
        bool change = false;
        EXPECT_TRUE(Asc.Login(Name, Password, QString(), id, type, msg, change)) << msg.toStdString();
        return id;
    }
};

TEST_F(AscEmbedded, TwoClientsSeeEachOtherAndLeaveCleanly)
{
    TAsc& a = NewClient();
    const uint32_t admin = LoginAdmin(a);
    // Eva must be stored before the second client can log in under her name, and the row is
    // written through the first client's session, hence this order.
    const uint32_t eva = AddEva(a, Ida(0));
    TAsc& b = NewClient();
    EXPECT_EQ(Login(b, QStringLiteral("EVA"), QString::fromUtf8(cEvaPassword)), eva);
    // Each client keeps a client table of its own, so both are refreshed before the loop compares
    // them.
    a.UpdateClients();
    b.UpdateClients();
    for (TAsc* c : {&a, &b}) {
        ASSERT_EQ(c->ClientDataTable().size(), 2);
        EXPECT_EQ(c->ClientInfo(a.OwnCID()).UserID, int32_t(admin));
        EXPECT_EQ(c->ClientInfo(b.OwnCID()).UserName, QStringLiteral("EVA"));
    }
    // The search goes the other way from ClientInfo: from a user's identifier to the session that
    // user is logged in at.
    EXPECT_EQ(a.FindClient(eva).CID, b.OwnCID());
    EXPECT_EQ(b.FindClient(admin).CID, a.OwnCID());
    EXPECT_EQ(b.ClientInfo(a.OwnCID()).AppName, QStringLiteral("Karbolinex"));

    // Leaving has two stages. Logout takes the user off the session, so a search by user finds CID
    // 0, and Disconnect then removes the session itself, which brings the first client's table
    // from 2 entries down to 1.
    b.Logout();
    a.UpdateClients();
    EXPECT_EQ(a.FindClient(eva).CID, 0) << "a logged-out session has no user";
    b.Disconnect();
    EXPECT_EQ(b.OwnCID(), 0);
    EXPECT_EQ(b.ServerId(), 0u);
    EXPECT_TRUE(b.ServerName().isEmpty());
    // Managers are numbered in the order of the NewClient calls, so Ida(1) is the second client's.
    // Disconnect must also take the session out of that manager.
    EXPECT_FALSE(Ida(1).SessionExists(QStringLiteral("applic")));
    a.UpdateClients();
    EXPECT_EQ(a.ClientDataTable().size(), 1);
    a.Disconnect();
    EXPECT_FALSE(Ida(0).SessionExists(QStringLiteral("applic")));
    // The use count can be 0 only now that both clients are disconnected; a leftover count would
    // mean that a disconnect did not release the library.
    EXPECT_EQ(AscServerLibraryUseCount(), 0);
}

TEST_F(AscEmbedded, ASecondClientsArrivalReachesTheFirstAtItsNextTick)
{
    TAsc& a = NewClient();
    // Connecting alone fills the table with the client's own session; no UpdateClients call is
    // needed before this check.
    ASSERT_EQ(a.ClientDataTable().size(), 1);
    TAsc& b = NewClient();
    EXPECT_EQ(a.ClientDataTable().size(), 1) << "nothing changes before the poll";
    // The poll is what brings the change in: the table still holds 1 entry after the second client
    // connects, 2 after this call, and 1 again after the disconnect and one more poll.
    a.PollMessages();
    EXPECT_EQ(a.ClientDataTable().size(), 2);
    b.Disconnect();
    a.PollMessages();
    EXPECT_EQ(a.ClientDataTable().size(), 1);
}

TEST_F(AscEmbedded, TimeAndSizeOfATableJustWritten)
{
    TAsc& a = NewClient();
    const TDateTime before = a.ServerTime();
    EXPECT_GT(before, 0);
    // The table is written first, so that it has a time and a size to ask for.
    a.SetKeyValue(QStringLiteral("klic"), QString(200, QLatin1Char('x')));
    const TDateTime written = a.GetTableTime(cAppServerAppDb, QStringLiteral("KeyValues"));
    EXPECT_GT(written, 0);
    // TDateTime counts in days, so 1.0 / SecsPerDay is one second, the margin by which the table's
    // time may run ahead of the server's clock.
    EXPECT_LE(written, a.ServerTime() + 1.0 / SecsPerDay);
    EXPECT_GT(a.GetTableSize(cAppServerAppDb, QStringLiteral("KeyValues")), 0);
}

// A raster table is mostly its tiles: the size counts the bytes of its
// blobs, not only of its fixed records.
TEST_F(AscEmbedded, TheSizeOfATableHoldsTheBytesOfItsBlobs)
{
    TAsc& a = NewClient();
    LoginAdmin(a);
    constexpr int tiles = 4, bytes = 6000;
    karbo::test::WriteBlobTable(Ida(0), QStringLiteral("applic"), cAppServerGrfDb, QStringLiteral("Snimek"), tiles,
                                bytes);
    const int64_t size = a.GetTableSize(cAppServerGrfDb, QStringLiteral("Snimek"));
    // Four tiles of 6000 bytes make 24000, so the size must lie from 24000 to 25023. A size that
    // left the blobs out would fail the lower bound, and one that counted them twice the upper.
    EXPECT_GE(size, tiles * bytes);
    EXPECT_LT(size, tiles * bytes + 1024) << "the records' own bytes are few";
}

TEST_F(AscEmbedded, ApplicationEntriesOfTheServerAndOfItsDataFolder)
{
    TAsc& a = NewClient();
    // Its own entry alone while the data folder lists none.
    EXPECT_EQ(a.AppEntryList(QString()), cAppServerAppName);
    // The database name is given in lower case to show that the search ignores letter case.
    EXPECT_EQ(a.FindAppEntryByDatabase(cAppServerGrfDb.toLower()), cAppServerAppName);
    EXPECT_TRUE(a.FindAppEntryByDatabase(QStringLiteral("JinaData")).isEmpty());
    {
        // The block ends the life of the QSettings object, whose destructor writes pending changes
        // to the file. Without it the queries below could read the folder before the entries are
        // there.
        QSettings ini(QDir(Dir.file(QStringLiteral("data"))).filePath(cAppServerAppsFile), QSettings::IniFormat);
        // The part before the slash becomes the section of the ini file and serves as the entry's
        // name. The application name is a separate value, so Vodovody and Kanaly can both belong
        // to Voda.
        ini.setValue(QStringLiteral("Vodovody/AppName"), QStringLiteral("Voda"));
        ini.setValue(QStringLiteral("Vodovody/Title"), QString::fromUtf8("Vodovodní síť"));
        // The space after the comma is deliberate: the search for "vodaapp" below must still find
        // the second name of the list.
        ini.setValue(QStringLiteral("Vodovody/Databases"), QStringLiteral("VodaGrf, VodaApp"));
        ini.setValue(QStringLiteral("Vodovody/Proxy-6"), QStringLiteral("VodaGrf"));
        ini.setValue(QStringLiteral("Kanaly/AppName"), QStringLiteral("Voda"));
        ini.setValue(QStringLiteral("Kanaly/Databases"), QStringLiteral("KanalGrf"));
        // An entry without an application name is no application.
        ini.setValue(QStringLiteral("Prazdna/Title"), QStringLiteral("nic"));
    }
    // The three entries are the server's own, Vodovody and Kanaly; Prazdna is left out. The same
    // connected client sees them, so a change of the file needs no new connection.
    const QStringList all = a.AppEntryList(QString()).split(QLatin1Char(','));
    EXPECT_EQ(all.size(), 3);
    EXPECT_TRUE(all.contains(cAppServerAppName));
    // The argument filters by application name and not by entry name: "voda" matches both Vodovody
    // and Kanaly, in any letter case.
    EXPECT_EQ(a.AppEntryList(QStringLiteral("voda")).split(QLatin1Char(',')).size(), 2);
    EXPECT_EQ(a.FindAppEntryByDatabase(QStringLiteral("vodaapp")), QStringLiteral("Vodovody"));
    EXPECT_EQ(a.AppEntryAppName(QStringLiteral("VODOVODY")), QStringLiteral("Voda"));
    EXPECT_EQ(a.AppEntryAppTitle(QStringLiteral("Vodovody")), QString::fromUtf8("Vodovodní síť"));
    // Kanaly has no title in the file, so its application name stands in for it.
    EXPECT_EQ(a.AppEntryAppTitle(QStringLiteral("Kanaly")), QStringLiteral("Voda"));
    EXPECT_EQ(a.AppEntryDbProxy(QStringLiteral("Vodovody"), ltGrf), QStringLiteral("VodaGrf"));
    EXPECT_TRUE(a.AppEntryDbProxy(QStringLiteral("Vodovody"), ltPar).isEmpty());
    EXPECT_EQ(a.AppEntryDbProxy(cAppServerAppName, ltGrf), cAppServerGrfDb);
    EXPECT_TRUE(a.AppEntryAppName(QStringLiteral("Prazdna")).isEmpty());
}

TEST_F(AscEmbedded, TheOneApplicationAndItsDatabases)
{
    TAsc& a = NewClient();
    EXPECT_EQ(a.AppList(), cAppServerAppName);
    EXPECT_EQ(a.AppDbProxy(cAppServerAppName, ltGrf), cAppServerGrfDb);
    EXPECT_EQ(a.AppDbProxy(cAppServerAppName, ltGrf), a.GetDbProxy(ltGrf));
    EXPECT_TRUE(a.AppDbProxy(QStringLiteral("Jina"), ltGrf).isEmpty());
    EXPECT_EQ(a.AppTitle(), cAppServerAppName);
    EXPECT_EQ(a.WndTitle(), cAppServerAppName);
    EXPECT_EQ(a.GetCfgDbName(), cAppServerCfgDb);
    EXPECT_TRUE(a.GetAppvar(QStringLiteral("neznama")).isEmpty());
    EXPECT_TRUE(a.PluginList().isEmpty());
    // A freshly made identifier cannot match an existing plugin, so both plugin calls take the
    // path of an unknown one.
    EXPECT_FALSE(a.PluginExists(QUuid::createUuid()));
    IXmlDocumentPtr reply;
    EXPECT_EQ(a.PluginMessage(QUuid::createUuid(), 1, IXmlDocumentPtr(), reply), mrFailedNotExists);
    EXPECT_FALSE(a.UpdateVersion().isEmpty());
    const auto record = a.AppRecord();
    ASSERT_TRUE(record);
    // The version is compared with a literal text, so raising it in the program means changing it
    // here too.
    EXPECT_EQ(record->GetAppVersion(avkAsc).ToString(), QStringLiteral("4.9"));
    EXPECT_EQ(record->ServerIdText(), a.GetServerInstallationId());
}

TEST_F(AscEmbedded, AMessageOfTheOwnSessionCarriesTheOwnUserAsSender)
{
    TAsc& a = NewClient();
    const uint32_t admin = LoginAdmin(a);
    QStringList got;
    // The handler keeps a reference to the local list got, so it must not be called after this
    // test body ends.
    a.SetReceiveMessage(mtDialog, [&](uint32_t Sender, const QString& Msg) { got << QString::number(Sender) + ':' + Msg; });
    a.PostMessage(a.OwnCID(), mtDialog, QStringLiteral("Zpráva"));
    a.PollMessages();
    // The sender is the administrator's user identifier and not the session's CID, although the
    // message was addressed by CID.
    EXPECT_EQ(got, QStringList{QString::number(admin) + QStringLiteral(":Zpráva")});
}

TEST_F(AscEmbedded, TheServerHasNoSynchronisationProject)
{
    TAsc& a = NewClient();
    QString error;
    EXPECT_TRUE(a.SyncArchiveUpdate(cAppServerGrfDb, 1, error)) << error.toStdString();
    // exists starts as true, and type below as mtInf, so that the checks can tell a value written
    // by the call from one left untouched.
    bool exists = true;
    EXPECT_TRUE(a.SyncServerExists(cAppServerGrfDb, 1, exists, error));
    EXPECT_FALSE(exists);
    TMsgType type = mtInf;
    QString msg;
    // Unlike the updates and the existence query, which succeed without a project, a download has
    // nothing to deliver and must fail with an error text.
    EXPECT_FALSE(a.SyncDownloadDocPart(cAppServerGrfDb, QStringLiteral("T"), 1, 1, type, msg));
    EXPECT_EQ(type, mtErr);
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_TRUE(a.SyncUserInfoUpdate(taAdd, uikGroup, 3, error)) << error.toStdString();
}

} // namespace

} // namespace ascembeddedtest
