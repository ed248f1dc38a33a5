// The RZV import's wizard offscreen, against an FTP server in this process:
// the proxy's parameters required only with the proxy, stored also without
// it, the connection test and its fixed time-out, the search of the second
// page (once by itself, always by the button) with the names kept as the
// server lists them, a failed search, the clear option enabled only over an
// existing table and kept between runs.
#include "RzvImportWorld.h"

#include "accidents/import/ImportNehodyRZVDlg.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/LoopbackFtp.h"

#include <QPushButton>
#include <QToolButton>

namespace importnehodyrzvdlgtest {

namespace {

using namespace rzvimport_world;

// Hands out one storage object for its whole life, so what one run of the wizard stores can be
// read by the next run within the same test.
class TDynCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// GoogleTest builds a new fixture for each test, so every test gets its own Cfg and Server.
// TestConnect and OnShownForTest are static and outlive the fixture, so TearDown has to put them
// back.
class RzvDlg : public RzvImportWorld
{
protected:
    void SetUp() override
    {
        RzvImportWorld::SetUp();
        Map->SetCfg(Cfg);
        // Put opens files in this directory but does not create it, so it must exist before a test
        // starts.
        ASSERT_TRUE(QDir(Server.Root).mkpath(u("nehody")));
        WriteRzvFtpAccount({u("127.0.0.1"), Server.Port, Server.User, Server.Password});
        // Kept so that a test may replace the static hook freely; TearDown restores it for the
        // tests that follow.
        FOldTest = TImportNehodyRZVDlg::TestConnect;
    }
    void TearDown() override
    {
        TImportNehodyRZVDlg::TestConnect = FOldTest;
        // The hook captures locals of Show by reference, so it must not stay set once the test is
        // over.
        TfrmProcessing::OnShownForTest = nullptr;
        Map->SetCfg(nullptr);
        RzvImportWorld::TearDown();
    }
    // Shows the wizard over the active file, runs Check and cancels it;
    // the answer of Execute.
    bool Show(const std::function<void(TImportNehodyRZVDlg&)>& Check, bool Cancel = true)
    {
        bool shown = false;
        // Execute does not hand the dialog back, so the checks run from this hook while Execute is
        // still in progress. It has to be set before the call.
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& D) {
            shown = true;
            // The reference form of the cast throws std::bad_cast if some other processing dialog
            // is shown, so Check never runs on the wrong one.
            auto& dlg = dynamic_cast<TImportNehodyRZVDlg&>(D);
            Check(dlg);
            // Check may have closed the wizard itself, and then there is nothing left to cancel. A
            // caller that lets the wizard finish passes false for Cancel.
            if (Cancel && dlg.isVisible())
                dlg.sbtCancel->click();
        };
        const bool ran = TImportNehodyRZVDlg::Execute(Db, Grf);
        // Without this a wizard that never opened would skip every expectation inside Check and
        // the test would still pass.
        EXPECT_TRUE(shown);
        return ran;
    }
    static int Page(TImportNehodyRZVDlg& D) { return D.pgcProcessingOptions->ActivePageIndex(); }
    static TImportRZVController& Ctl(TImportNehodyRZVDlg& D)
    {
        return dynamic_cast<TImportRZVController&>(*D.RzvController());
    }
    // A file of the server's directory with its time.
    void Put(const QString& Name, const QDateTime& Time)
    {
        QFile f(Server.File(u("nehody/") + Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // The byte must reach the file before its time is set, since a later write of the buffer
        // would change the modification time again.
        f.flush();
        ASSERT_TRUE(f.setFileTime(Time, QFileDevice::FileModificationTime));
    }

    std::shared_ptr<TDynCfg> Cfg = std::make_shared<TDynCfg>();
    karbo::test::TFtpServer Server;

private:
    std::function<bool(const tFtpParam&, int)> FOldTest;
};

TEST_F(RzvDlg, TheProxyNeedsItsServerAndPortAndTheyAreStoredAlsoWithoutIt)
{
    Show([&](TImportNehodyRZVDlg& d) {
        EXPECT_EQ(d.windowTitle(), u("Import dat z oddělení dopravních darad"));
        EXPECT_EQ(Page(d), 0);
        EXPECT_FALSE(d.edtServer->isEnabled());
        d.chbProxy->click();
        EXPECT_TRUE(d.edtServer->isEnabled());
        EXPECT_TRUE(d.edtPort->isEnabled());
        d.sbtNext->click();
        EXPECT_EQ(Page(d), 0);
        // Shown collects messages through the whole test, so the next refusal is checked below by
        // a size of 2.
        EXPECT_EQ(Shown, QStringList{u("I: Parametry proxy serveru nejsou zadány !")});
        // A server alone is not enough: the port is still missing, so Next stays on page 0.
        d.edtServer->setText(u("proxy.example"));
        d.sbtNext->click();
        EXPECT_EQ(Page(d), 0);
        EXPECT_EQ(Shown.size(), 2);
        d.chbProxy->click();
        EXPECT_FALSE(d.edtPort->isEnabled());
        // The field is disabled by now, yet its value must reach the controller when Next leaves
        // the page, while GetProxy is false.
        d.edtPort->SetValue(8080);
        d.sbtNext->click();
        EXPECT_EQ(Page(d), 1);
        EXPECT_FALSE(Ctl(d).GetProxy());
        EXPECT_EQ(Ctl(d).GetProxyServer(), u("proxy.example"));
        EXPECT_EQ(Ctl(d).GetProxyPort(), 8080u);
    });
}

TEST_F(RzvDlg, TheConnectionTestWaitsItsOwnTimeAndSaysHowItWent)
{
    QList<int> waits;
    // Captured by reference, so changing it between the two clicks turns the first success into a
    // failure.
    bool answer = true;
    TImportNehodyRZVDlg::TestConnect = [&](const tFtpParam& P, int TimeOut) {
        waits << TimeOut;
        EXPECT_EQ(P.Host, u("127.0.0.1"));
        EXPECT_EQ(P.Port, Server.Port);
        EXPECT_EQ(P.User, Server.User);
        return answer;
    };
    Show([&](TImportNehodyRZVDlg& d) {
        // Differs from the expected 5000 on purpose: both recorded waits show that the test button
        // does not use this field.
        d.edtTime->SetValue(100);
        d.sbtTest->click();
        answer = false;
        d.sbtTest->click();
    });
    EXPECT_EQ(waits, (QList<int>{5000, 5000}));
    // The failure names the server it was tried with.
    EXPECT_EQ(Shown, (QStringList{u("I: Spojení úspěšně navázáno."),
                                  u("W: Spojení FTP se nezdařilo.<BR>Server: <I>127.0.0.1:%1</I>").arg(Server.Port)}));
}

TEST_F(RzvDlg, TheSecondPageSearchesOnceByItselfAndKeepsTheNamesAsListed)
{
    const QDateTime t1(QDate(2024, 3, 1), QTime(12, 0));
    const QDateTime t2(QDate(2024, 4, 2), QTime(12, 0));
    Put(u("NEHODY_QVM_old.zip"), t1);
    Put(u("STRETDN.zip"), t1);
    Put(u("_NEHODY2010_QVM_a.zip"), t1);
    // The first collision entry has t2 and the second t1, so the expected 2 April shows that the
    // date comes from the first entry and not from the last.
    Put(u("stret2010_qvm_1.zip"), t2);
    Put(u("stret2010_qvm_2.zip"), t1);
    Put(u("readme.txt"), t2);
    Show([&](TImportNehodyRZVDlg& d) {
        d.sbtNext->click();
        ASSERT_EQ(Page(d), 1);
        EXPECT_EQ(d.Searches(), 1);
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
        // The newer forms found, the older ones not looked at.
        EXPECT_EQ(Ctl(d).AccInt(), QStringList{u("_NEHODY2010_QVM_a.zip")});
        EXPECT_EQ(Ctl(d).ColInt(), (QStringList{u("stret2010_qvm_1.zip"), u("stret2010_qvm_2.zip")}));
        // Each date is that of the first entry of its kind.
        EXPECT_EQ(DateTimeToQDate(Ctl(d).GetDAcc()), t1.date());
        EXPECT_EQ(DateTimeToQDate(Ctl(d).GetDCol()), t2.date());
        EXPECT_EQ(d.dedIntMS->Date(), Ctl(d).GetDCol());
        // Returning to the page must not search again; the count stays 1 until the button raises
        // it to 2.
        d.sbtPrev->click();
        d.sbtNext->click();
        EXPECT_EQ(d.Searches(), 1);
        d.sbtFind->click();
        EXPECT_EQ(d.Searches(), 2);
    });
}

TEST_F(RzvDlg, AKindWithoutNewerArchivesFallsBackToItsOlderPrefixes)
{
    const QDateTime t(QDate(2024, 3, 1), QTime(12, 0));
    // Without the leading underscore this name belongs to the older forms, unlike
    // _NEHODY2010_QVM_a.zip in the test above.
    Put(u("NEHODY2010_QVM.zip"), t);
    Put(u("STRETDN_2.zip"), t);
    Put(u("_STRET_1.zip"), t);
    Show([&](TImportNehodyRZVDlg& d) {
        d.sbtNext->click();
        EXPECT_EQ(Ctl(d).AccInt(), QStringList{u("NEHODY2010_QVM.zip")});
        EXPECT_EQ(Ctl(d).ColInt(), (QStringList{u("STRETDN_2.zip"), u("_STRET_1.zip")}));
    });
}

TEST_F(RzvDlg, AFailedSearchLeavesTheDatesZeroAndTheListsAsTheyWere)
{
    // Listen fills in a port and the socket is closed at once, which leaves a port number with
    // nobody listening on it.
    int port = 0;
    ::close(karbo::test::Listen(port));
    WriteRzvFtpAccount({u("127.0.0.1"), port, Server.User, Server.Password});
    Show([&](TImportNehodyRZVDlg& d) {
        // Seeded before the search, so a failure that emptied the list would be noticed.
        Ctl(d).SetColInt({u("earlier.zip")});
        d.edtTime->SetValue(2000);
        d.sbtNext->click();
        EXPECT_EQ(Page(d), 1);
        EXPECT_EQ(Shown, QStringList{u("E: Spojení FTP se nezdařilo.<BR>Server: <I>127.0.0.1:%1</I>").arg(port)});
        EXPECT_EQ(Ctl(d).GetDAcc(), 0);
        EXPECT_EQ(Ctl(d).GetDCol(), 0);
        EXPECT_EQ(Ctl(d).ColInt(), QStringList{u("earlier.zip")});
    });
}

// A listing refused after a good login is no empty folder: the failure is
// told and the lists remembered stay.
TEST_F(RzvDlg, AListingRefusedAfterTheLoginIsAFailedConnection)
{
    // A matching archive is there, so a listing that got through would replace the seeded name.
    Put(u("stret2010_qvm_1.zip"), QDateTime(QDate(2024, 4, 2), QTime(12, 0)));
    Server.RefuseList = true;
    Show([&](TImportNehodyRZVDlg& d) {
        Ctl(d).SetColInt({u("earlier.zip")});
        d.sbtNext->click();
        ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
        EXPECT_TRUE(Shown[0].startsWith(u("E: Spojení FTP se nezdařilo."))) << Shown[0].toStdString();
        EXPECT_EQ(Ctl(d).ColInt(), QStringList{u("earlier.zip")});
        EXPECT_EQ(Ctl(d).GetDCol(), 0);
    });
    // Shows that the server was reached and accepted the login, so the failure came from the
    // listing and not from the connection.
    EXPECT_GE(Server.Logins.load(), 1);
}

TEST_F(RzvDlg, TheClearOptionNeedsAnExistingTableAndIsKeptBetweenRuns)
{
    // Names a table that does not exist, so there is nothing to clear and the option must be
    // disabled.
    Layers->Grf->ActiveTable = u("NOVA");
    Show([&](TImportNehodyRZVDlg& d) {
        d.sbtNext->click();
        EXPECT_FALSE(d.chbClearDestFile->isEnabled());
    });
    Layers->Grf->ActiveTable = Grf;
    ASSERT_TRUE(Layers->Grf->ActiveFile(false));
    ReopenActive();
    // Finishing with nothing on the server stores the choice.
    Shown.clear();
    Show(
        [&](TImportNehodyRZVDlg& d) {
            d.sbtNext->click();
            EXPECT_TRUE(d.chbClearDestFile->isEnabled());
            d.chbClearDestFile->setChecked(true);
            // The second Next finishes the wizard, which is why this run passes false for Cancel.
            d.sbtNext->click();
        },
        false);
    EXPECT_TRUE(Shown.contains(u("I: Na internetu se nenachází novější data."))) << Shown.join(u'|').toStdString();
    Show([&](TImportNehodyRZVDlg& d) {
        // Read before the second page is opened, so the value comes from the storage and not from
        // the check box.
        EXPECT_TRUE(Ctl(d).GetClearDestFile());
        d.sbtNext->click();
        EXPECT_TRUE(d.chbClearDestFile->isChecked());
    });
}

} // namespace

} // namespace importnehodyrzvdlgtest
