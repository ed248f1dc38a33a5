// The system menu's server commands and their two dialogs: the rights, the
// list of sessions with this program's own one marked and never messaged or
// ended, the list following the server's announcements, the modules with
// their statistics report.
#include "kernel/app/AscActions.h"
#include "kernel/app/ServerDialogs.h"

#include "kernel/base/DateTime.h"
#include "kernel/forms/HtmlReport.h"
#include "support/AscDouble.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"

#include "GuiRegistryFixture.h"

#include <QAction>
#include <QTest>
#include <QSettings>
#include <QHeaderView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace serverdialogstest {

using namespace Qt::StringLiterals;

namespace {

// Grants exactly the names in Granted. The tests keep a pointer to the same object, so changing
// the list changes the rights under a dialog that is already open.
class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 0; }
    QStringList Granted;
};

class TRightsRecorder : public IRightsReg
{
public:
    // Flattens one registration into a line of name, groups as a number and description, such as
    // "SystemMnu\PluginInfo | 2 | Systém\Moduly serveru", so a whole set compares as one list.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Lines << Name.join('\\') + QStringLiteral(" | ") + QString::number(DefaultGroups) + QStringLiteral(" | ") +
                     Description.join('\\');
    }
    QStringList Lines;
};

// The server's sessions and modules, and what was posted.
class TServer : public karbo::test::TAscDouble
{
public:
    // Returned as it stands by ClientDataTable. A test changes it and then calls the
    // mtUpdateClients handler to play a change on the server.
    TClientDataTable Clients;
    int Own = 0;
    // Client and message type of each post, in the order posted; the text is not kept.
    QList<QPair<int32_t, int>> Posted;
    // One handler for each message type: setting a new one replaces the old, so whoever wants both
    // to run has to fetch the old one and call it.
    QMap<int, TReceiveMessageEvent> Handlers;
    QString Plugins;
    QString Statistics;
    TClientDataTable ClientDataTable() override { return Clients; }
    int32_t OwnCID() const override { return Own; }
    void PostMessage(int32_t Client, TAscMsgType MsgType, const QString&) override
    {
        Posted << qMakePair(Client, int(MsgType));
    }
    // A type without a handler gives an empty function.
    TReceiveMessageEvent GetReceiveMessage(TAscMsgType MsgType) override { return Handlers.value(MsgType); }
    void SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler) override
    {
        Handlers[MsgType] = Handler;
    }
    QString PluginList() override { return Plugins; }
    QString PluginStatistics() override { return Statistics; }
};

// A Login of 0 stands for a session nobody has logged in to, and leaves the user name empty. The
// connect time is fixed, so its text can be compared.
TClientData Session(int32_t CID, const QString& Device, TAppPlatform Platform = apMap, double Login = 0)
{
    TClientData c;
    c.CID = CID;
    c.DeviceName = Device;
    c.AppPlatform = Platform;
    c.LoginTime = Login;
    c.UserName = Login > 0 ? QStringLiteral("novak") : QString();
    c.ConnectTime = EncodeDateTime(2026, 12, 18, 9, 0, 0, 0);
    return c;
}

class ServerDialogs : public TGuiRegistryTest
{
protected:
    // The base class comes first, since the doubles are hung on the Map it provides.
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        Server = std::make_shared<TServer>();
        Map->SetAsc(Server);
        Admin = std::make_shared<karbo::test::TSysAdminDouble>(1);
        Rights = std::make_shared<TGranted>();
        Admin->UserRights = Rights;
        Map->SetSysAdmin(Admin);
        // Session 5 is this program's own; 7 is another map with nobody logged in, and 9 is a
        // service. The tests below refer to them by these numbers.
        Server->Own = 5;
        Server->Clients = {Session(5, QStringLiteral("moje-pc"), apMap, 46000), Session(7, QStringLiteral("kolega")),
                           Session(9, QStringLiteral("sluzba"), apService)};
    }
    // The application state outlives a test, so the asProcess that one of them sets is taken back
    // here, before the base class clears up.
    void TearDown() override
    {
        ResetAppState(asProcess);
        TGuiRegistryTest::TearDown();
    }
    void GrantBoth()
    {
        Rights->Granted = {QStringLiteral("SystemMnu\\ConnectedClients\\SendMessage"),
                           QStringLiteral("SystemMnu\\ConnectedClients\\HaltRelation")};
    }
    // Walks the top-level nodes, so it finds a session whatever the sort order. It returns null
    // for a number not in the list; the tests ask for 5, 7 and 9, which SetUp puts there.
    static PVirtualNode NodeOf(TfrmConnectedClients& D, int32_t CID)
    {
        for (PVirtualNode n = D.trvClients->GetFirstChild(D.trvClients->RootNode()); n;
             n = D.trvClients->GetNextSibling(n))
            if (D.Client(n)->CID == CID)
                return n;
        return nullptr;
    }
    std::shared_ptr<TServer> Server;
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin;
    std::shared_ptr<TGranted> Rights;
};

} // namespace

TEST_F(ServerDialogs, TheFourRightsBelongToTheAdministrators)
{
    TASCActions* m = Gui->RegisterActionModule<TASCActions>();
    auto reg = std::make_shared<TRightsRecorder>();
    m->RegisterRights(reg);
    // Compares the complete list, so an added, missing or reordered right fails as well.
    EXPECT_EQ(reg->Lines,
              QStringList({QStringLiteral("SystemMnu\\ConnectedClients\\Show | 2 | Systém\\Aktivní relace\\Zobrazit"),
                           QStringLiteral("SystemMnu\\ConnectedClients\\SendMessage | 2 | Systém\\Aktivní relace\\Poslat "
                                          "zprávu"),
                           QStringLiteral("SystemMnu\\ConnectedClients\\HaltRelation | 2 | Systém\\Aktivní "
                                          "relace\\Ukončit relace"),
                           QStringLiteral("SystemMnu\\PluginInfo | 2 | Systém\\Moduly serveru")}));
}

TEST_F(ServerDialogs, EachServerCommandFollowsItsOwnRightAndABusyProgramDisablesBoth)
{
    TASCActions* m = Gui->RegisterActionModule<TASCActions>();
    Rights->Granted = {QStringLiteral("SystemMnu\\ConnectedClients\\Show")};
    // RefreshRights decides whether a command is visible, UpdateActions whether it is enabled.
    m->RefreshRights(Rights);
    m->UpdateActions();
    EXPECT_TRUE(m->actConnectedClients->isVisible());
    EXPECT_TRUE(m->actConnectedClients->isEnabled());
    EXPECT_FALSE(m->actPluginInfo->isVisible());
    // The right to send messages does not bring up the sessions command: that needs its own Show
    // right. Visibility changes here with RefreshRights alone.
    Rights->Granted = {QStringLiteral("SystemMnu\\PluginInfo"), QStringLiteral("SystemMnu\\ConnectedClients\\SendMessage")};
    m->RefreshRights(Rights);
    EXPECT_FALSE(m->actConnectedClients->isVisible());
    EXPECT_TRUE(m->actPluginInfo->isVisible());
    // A busy program leaves the permitted command visible but disables it.
    SetAppState(asProcess);
    m->UpdateActions();
    EXPECT_FALSE(m->actPluginInfo->isEnabled());
    EXPECT_FALSE(m->actConnectedClients->isEnabled());
}

TEST_F(ServerDialogs, SessionsShowTheirTextsAndOwnMark)
{
    // The constructor already loads the list from the server, so there is nothing to call before
    // the checks.
    TfrmConnectedClients d;
    ASSERT_EQ(d.FClients.size(), 3);
    EXPECT_EQ(d.stbClients->text(), QStringLiteral(" Počet aktivních relací : 3"));
    // Nobody logged in gives a notice in the user column and nothing in the next one. A service
    // has no user at all, so its column 4 stays empty instead of showing the notice.
    const TClientData notLogged = Session(7, QStringLiteral("kolega"));
    EXPECT_EQ(TfrmConnectedClients::CellText(notLogged, 4), QStringLiteral("Uživatel nepřihlášen"));
    EXPECT_EQ(TfrmConnectedClients::CellText(notLogged, 5), QString());
    EXPECT_EQ(TfrmConnectedClients::CellText(Session(9, QStringLiteral("s"), apService), 4), QString());
    EXPECT_EQ(TfrmConnectedClients::CellText(Session(9, QStringLiteral("s"), apService), 7), QStringLiteral("servisní"));
    EXPECT_EQ(TfrmConnectedClients::CellText(notLogged, 3), QStringLiteral("18.12.2026 09:00:00"));
    int image = -1;
    bool ghosted = false;
    // The image handler is called directly, without painting. The value is set to -1 first, so the
    // 70 must come from the handler.
    d.trvClients->OnGetImageIndex(d.trvClients, NodeOf(d, 5), ikNormal, 0, ghosted, image);
    EXPECT_EQ(image, 70);
    // Reset, so that the 70 of the own session cannot remain: for other sessions the handler
    // leaves the value alone.
    image = -1;
    d.trvClients->OnGetImageIndex(d.trvClients, NodeOf(d, 7), ikNormal, 0, ghosted, image);
    EXPECT_EQ(image, -1);
}

TEST_F(ServerDialogs, ConnectionsWithinOneSecondCompareEqual)
{
    TClientData a = Session(1, QStringLiteral("a"));
    TClientData b = Session(2, QStringLiteral("B"));
    // Times are counted in days, so a second is 1 / SecsPerDay. A gap of 0.6 s compares as equal,
    // one of 1.5 s puts the earlier connection first.
    b.ConnectTime = a.ConnectTime + 0.6 / SecsPerDay;
    EXPECT_EQ(TfrmConnectedClients::Compare(a, b, 3), 0);
    b.ConnectTime = a.ConnectTime + 1.5 / SecsPerDay;
    EXPECT_LT(TfrmConnectedClients::Compare(a, b, 3), 0);
    // Names compare without regard to case: by character codes "B" (66) would come before "a"
    // (97).
    EXPECT_LT(TfrmConnectedClients::Compare(a, b, 1), 0);
    EXPECT_EQ(TfrmConnectedClients::Compare(Session(1, QStringLiteral("pc")), Session(2, QStringLiteral("PC")), 1), 0);
}

TEST_F(ServerDialogs, TheOwnSessionIsNeverMessagedOrEnded)
{
    GrantBoth();
    TfrmConnectedClients d;
    d.trvClients->SetSelected(NodeOf(d, 5), true);
    d.UpdateActions();
    EXPECT_FALSE(d.actSendMessage->isEnabled());
    EXPECT_FALSE(d.actHaltRelation->isEnabled());
    // Session 5 stays selected and the other two join it. The actions become available because of
    // those two.
    for (int32_t cid : {7, 9})
        d.trvClients->SetSelected(NodeOf(d, cid), true);
    d.UpdateActions();
    EXPECT_TRUE(d.actSendMessage->isEnabled());
    // All three are selected, yet the message must go to 7 and 9 alone. PostToSelected leaves out
    // the own session itself and does not rely on the action being disabled.
    d.PostToSelected(mtHalt, QString());
    // Sorted because the order of posting follows the tree and is not what is being checked.
    std::sort(Server->Posted.begin(), Server->Posted.end());
    EXPECT_EQ(Server->Posted, (QList<QPair<int32_t, int>>{{7, mtHalt}, {9, mtHalt}}));
    // One session of another kind than the map cannot be messaged alone.
    for (int32_t cid : {5, 7})
        d.trvClients->SetSelected(NodeOf(d, cid), false);
    d.UpdateActions();
    EXPECT_FALSE(d.actSendMessage->isEnabled());
    // Without the rights nothing is offered.
    Rights->Granted.clear();
    // Session 7 could be messaged a moment ago, so the missing rights are what disables both
    // actions now.
    d.trvClients->SetSelected(NodeOf(d, 7), true);
    d.UpdateActions();
    EXPECT_FALSE(d.actSendMessage->isEnabled());
    EXPECT_FALSE(d.actHaltRelation->isEnabled());
}

TEST_F(ServerDialogs, AServerChangeRefreshesTheListAndStillReachesTheMainWindow)
{
    int mainWindowHeard = 0;
    // Set before the dialog exists, as the main window's would be. The dialog has to keep the
    // handler it finds and call it from its own.
    Server->Handlers[mtUpdateClients] = [&mainWindowHeard](uint32_t, const QString&) { ++mainWindowHeard; };
    {
        TfrmConnectedClients d;
        Server->Clients << Session(11, QStringLiteral("novy"));
        // One announcement must do two things: reach the earlier handler and make the dialog read
        // the list again, 3 + 1 = 4 sessions.
        Server->Handlers[mtUpdateClients](0, QString());
        EXPECT_EQ(mainWindowHeard, 1);
        EXPECT_EQ(d.FClients.size(), 4);
        EXPECT_EQ(d.stbClients->text(), QStringLiteral(" Počet aktivních relací : 4"));
    }
    // The dialog gone, the main window's handler is back alone.
    Server->Handlers[mtUpdateClients](0, QString());
    // Leaving the block destroyed the dialog, which has to put the old handler back; its own would
    // otherwise be called on a dead object.
    EXPECT_EQ(mainWindowHeard, 2);
}

namespace {

// Follows the tree's current order, so the result shows the sorting. Column 1 holds the device
// name.
QStringList devices(TfrmConnectedClients& D)
{
    QStringList r;
    for (PVirtualNode n = D.trvClients->GetFirst(); n; n = D.trvClients->GetNextSibling(n))
        r << D.trvClients->Text(n, 1);
    return r;
}

// Sends a real click to the middle of the header section, away from the edges, where a press would
// start resizing. The position is taken in the viewport, so it allows for scrolling.
void clickHeader(TfrmConnectedClients& D, int Column)
{
    QHeaderView* h = D.trvClients->header();
    const QPoint at(h->sectionViewportPosition(Column) + h->sectionSize(Column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// Opens the ini file in which the forms keep their layout. QSettings cannot be copied; returning
// it works because the object is built directly in the caller. As a temporary it writes its
// changes when the statement ends.
QSettings placement()
{
    return QSettings(TFormStorage().FileName(), QSettings::IniFormat);
}

} // namespace

TEST_F(ServerDialogs, SessionsAreSortedByTheClickedColumnAndTheLayoutIsKept)
{
    // Removes a layout left by an earlier run, since the first check expects the default order.
    placement().remove(QStringLiteral("frmConnectedClients"));
    // The addresses run against the order of the sessions and give another order than the device
    // names do, so a click that did nothing would be noticed.
    Server->Clients[0].BindingIp = QStringLiteral("10.0.0.3");
    Server->Clients[1].BindingIp = QStringLiteral("10.0.0.2");
    Server->Clients[2].BindingIp = QStringLiteral("10.0.0.1");
    {
        TfrmConnectedClients d;
        d.show();
        QApplication::processEvents();
        // At first by the device's name.
        EXPECT_EQ(devices(d), (QStringList{u"kolega"_s, u"moje-pc"_s, u"sluzba"_s}));
        clickHeader(d, 2);
        EXPECT_EQ(d.trvClients->Header().SortColumn(), 2);
        EXPECT_EQ(devices(d), (QStringList{u"sluzba"_s, u"kolega"_s, u"moje-pc"_s}));
        // The header's menu names every column and hides the one unchecked.
        QStringList items;
        // Fills the menu as opening it would, without showing it.
        d.pmnHeader->RebuildItems();
        for (QAction* a : d.pmnHeader->actions())
            if (!a->isSeparator())
                items << a->text();
        EXPECT_EQ(items.size(), 9);
        EXPECT_TRUE(items.contains(u"Verze"_s));
        for (QAction* a : d.pmnHeader->actions())
            if (a->text() == u"Verze"_s) {
                EXPECT_TRUE(a->isChecked());
                // Triggering a checked item hides its column, here column 8.
                a->trigger();
            }
        d.pmnHeader->hide();
        EXPECT_FALSE(d.trvClients->Column(8)->Visible());
        d.trvClients->Column(4)->SetWidth(177);
        d.close();
    }
    // A new dialog has to pick up what the first one stored: the sort column, the hidden column
    // and the width.
    TfrmConnectedClients again;
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.trvClients->Header().SortColumn(), 2);
    EXPECT_EQ(devices(again), (QStringList{u"sluzba"_s, u"kolega"_s, u"moje-pc"_s}));
    EXPECT_FALSE(again.trvClients->Column(8)->Visible());
    EXPECT_EQ(again.trvClients->Column(4)->Width(), 177);
    again.close();
    // Opened and closed once more without a change: the layout stays.
    TfrmConnectedClients third;
    third.show();
    QApplication::processEvents();
    EXPECT_FALSE(third.trvClients->Column(8)->Visible());
    EXPECT_EQ(third.trvClients->Column(4)->Width(), 177);
    EXPECT_EQ(third.trvClients->Header().SortColumn(), 2);
    third.close();
    // Cleans up, so the stored layout does not reach other tests.
    placement().remove(QStringLiteral("frmConnectedClients"));
}

TEST_F(ServerDialogs, ModulesListAndTheirStatisticsReport)
{
    // The second module has no id, status or active element: it must still be listed, and counts
    // as inactive.
    Server->Plugins = QStringLiteral(
        "<plugins><plugin><id>{6b9f3c1e-1111-4a5b-9c3d-222233334444}</id><module-name>Synchronizace</module-name>"
        "<version>2.7</version><Status>běží</Status><active>true</active></plugin>"
        "<plugin><module-name>Tisk</module-name><version>1.0</version></plugin></plugins>");
    const QList<TPluginInfoDlg::TPlugin> plugins = TPluginInfoDlg::ParsePlugins(Server->Plugins);
    ASSERT_EQ(plugins.size(), 2);
    EXPECT_EQ(plugins[0].Name, QStringLiteral("Synchronizace"));
    // The version text is split at its dot: 2.7 gives 2 and 7.
    EXPECT_EQ(plugins[0].Major, 2);
    EXPECT_EQ(plugins[0].Minor, 7);
    EXPECT_TRUE(plugins[0].Active);
    EXPECT_FALSE(plugins[1].Active);
    TPluginInfoDlg d;
    d.LoadPlugins();
    EXPECT_EQ(d.StatusBar->text(), QStringLiteral(" Počet modulů: 2"));
    EXPECT_TRUE(d.sbtStatis->isEnabled());
    // An empty answer from the server means no modules: loading again drops the earlier two and
    // disables the statistics button.
    Server->Plugins.clear();
    d.LoadPlugins();
    EXPECT_EQ(d.StatusBar->text(), QStringLiteral(" Počet modulů: 0"));
    EXPECT_FALSE(d.sbtStatis->isEnabled());
}

TEST_F(ServerDialogs, StatisticsSectionsFiguresAndTextValues)
{
    QStringList lines;
    ASSERT_TRUE(TPluginInfoDlg::StatisticsLines(
        // The server's text names its code page, as the kernel's XML texts do.
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?><stat><P1 caption=\"Sync\"><n caption=\"Akce\">12</n></P1><P12 caption=\"Tisk\"/>"
                       "<P caption=\"Pé\">1</P><Px caption=\"Px\">2</Px><Total caption=\"Celkem\">&lt;b&gt;x</Total>"
                       "</stat>"),
        lines));
    // P followed by digits opens a module section, so P1 and P12 make two. P alone and Px are
    // ordinary figures and appear below under their captions.
    EXPECT_EQ(lines.count(QStringLiteral("<u>Modul:</u>")), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("<b>&nbsp;&nbsp;Sync</b>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("&nbsp;&nbsp;12")));
    // The accented letter must survive although the text declares windows-1250: it is already
    // Unicode and must not be decoded by that name.
    EXPECT_TRUE(lines.contains(QStringLiteral("Pé:"))) << lines.join(u"|").toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Px:")));
    // A value that looks like markup shows as its text.
    EXPECT_TRUE(lines.contains(QStringLiteral("<b>&nbsp;&nbsp;&lt;b&gt;x</b>"))) << lines.join(u"|").toStdString();
    // An unclosed element makes the whole text invalid, which is reported by the return value.
    EXPECT_FALSE(TPluginInfoDlg::StatisticsLines(QStringLiteral("<stat><P1>"), lines));

    // The same broken text, now through the button: the user gets exactly one message.
    // TShownMessages collects it, so the test can compare its text.
    Server->Statistics = QStringLiteral("<stat><P1>");
    TShownMessages shown;
    TPluginInfoDlg d;
    d.sbtStatisClick();
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Chybný formát statistických údajů !")});
}

} // namespace serverdialogstest
