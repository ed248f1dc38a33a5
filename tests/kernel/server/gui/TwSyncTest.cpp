// The synchronisation tool window over a scripted application-server client:
// the project's state, servers, users, tables and statistics as the server
// answers them, the action messages, the message to users and the archive of
// a user, offscreen; questions and the input dialog answered through their
// seams.
#include "kernel/server/gui/TwSync.h"

#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/AscDouble.h"
#include "support/SysAdminDouble.h"

#include <QAction>
#include <QFrame>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace twsynctest {

QString u(const char* s) { return QString::fromUtf8(s); }

// Numbers are joined with a bare comma, so {2, 2} gives "2,2" and an empty array gives an empty
// string.
QString Joined(const TCardinalDynArray& Values)
{
    QStringList s;
    for (const uint32_t v : Values)
        s << QString::number(v);
    return s.join(u',');
}

// The server's answers, and what the window asked of it.
class TAsc : public karbo::test::TAscDouble
{
public:
    // Only the graphic files' layer has a database name here. A window that asked for another
    // layer would pass an empty name on to SyncInfo, and the checks of AskedDatabase would fail.
    QString GetDbProxy(TLayerType Layer) override
    {
        return Layer == ltGrf ? QStringLiteral("Mapy") : QString();
    }
    // Every output is filled whatever Answer is. A failed answer therefore still carries the
    // servers and tables of the last good one, and empty trees after it must be the window's own
    // doing.
    TSyncInfoState SyncInfo(const QString& DatabaseName, TSyncProjectState& aState, QString& StateMsg,
                            TSyncProjectTables& aTables, TSyncOnlineInfo& aOnline, TSyncProjectStat& aStat) override
    {
        AskedDatabase = DatabaseName;
        aState = State;
        StateMsg = Message;
        aTables = Tables;
        aOnline = Online;
        aStat = Stat;
        return Answer;
    }
    // Handlers for other message types are dropped. An empty handler overwrites the stored one,
    // which is how a test sees that the window has unregistered.
    void SetReceiveMessage(TAscMsgType Type, const TReceiveMessageEvent& Handler) override
    {
        if (Type == mtSynchronization)
            Received = Handler;
    }
    // Together with the user 5 given to TAdmin in the fixture, this makes server 1 with user 5 the
    // session's own row.
    uint32_t ServerId() const override { return 1; }
    // The call is recorded before its result is decided, so a failing send also leaves an entry in
    // Sent. The entry has the form servers|users|text, such as "2,2|6,5|Dobrý den". The send fails
    // exactly when SendError is not empty.
    bool SyncSendMsg(const TCardinalDynArray& Servers, const TCardinalDynArray& Users, const QString& Msg,
                     QString& Error) override
    {
        Sent << Joined(Servers) + u'|' + Joined(Users) + u'|' + Msg;
        Error = SendError;
        return SendError.isEmpty();
    }

    // The defaults describe a running project without tables, users or counts, so a test sets only
    // what it is about.
    TSyncInfoState Answer = sisProjectOk;
    TSyncProjectState State = psRun;
    QString Message = QStringLiteral("Projekt běží");
    TSyncProjectTables Tables;
    TSyncOnlineInfo Online;
    TSyncProjectStat Stat;
    QString AskedDatabase;
    TReceiveMessageEvent Received;
    QStringList Sent;
    QString SendError;
};

class TAdmin : public karbo::test::TSysAdminDouble
{
public:
    using TSysAdminDouble::TSysAdminDouble;
    // Any number gets a name made from its kind and itself, so a test can put any server or user
    // into Online without preparing it. Tests look rows up by these texts, such as "server 1".
    TUserInfoRec GetInfo(TUserInfoKind Kind, uint32_t ID) override
    {
        TUserInfoRec rec;
        rec.Kind = Kind;
        rec.ID = ID;
        rec.Name = (Kind == uikServer ? QStringLiteral("server ") : QStringLiteral("uživatel ")) + QString::number(ID);
        return rec;
    }
};

class TRights : public IRightsMgr
{
public:
    // A right is held only if its exact name is in Granted, which starts empty. This override
    // would hide the other overloads of the name, so the using line below brings them back.
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
    QStringList Granted;
};

class TMainForm : public IMapMainForm
{
public:
    QMainWindow* GetForm() override { return nullptr; }
    QWidget* Control() override { return nullptr; }
    // Texts are kept in the order of arrival, so a test can check the whole list or just its last
    // line.
    void StatusMessage(const QString& Text) override { Status << Text; }
    QStringList Status;
};

class TGUI : public IMapGUI
{
public:
    void RefreshCfg() override {}
    // The form is a member of this object, so the pointer is good for as long as the GUI double
    // lives, and tests read the status lines straight from Gui->Main.
    IMapMainForm* GetMainForm() override { return &Main; }
    TMainForm Main;
};

class TGrf : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    // The name differs from the "Mapy" of GetDbProxy, so a test can tell which of the two
    // databases the window passed on.
    QString WorkDatabaseName() override { return QStringLiteral("Práce"); }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TGrf> Grf = std::make_shared<TGrf>();
    // No layer is found by its type; the graphic layer is reached through GetGrf alone.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// A tree as lines of image and text, children indented.
void Lines(const TTwSync& Window, const TcrTreeView* Tree, PVirtualNode Parent, int Depth, QStringList& Out)
{
    // Each node is written before its children, two spaces deeper per level: a user under a server
    // at depth 1 gives "  126 uživatel 5". The node passed in as Parent is not written itself.
    for (const auto& child : Parent->Children) {
        const TTwSync::TSyncNode* node = Window.NodeOf(Tree, child.get());
        Out << QString(Depth * 2, u' ') + QString::number(node->ImageIndex) + u' ' + node->Text;
        Lines(Window, Tree, child.get(), Depth + 1, Out);
    }
}

// An action message as the server writes it: the document's own text.
QString Action(int Id, const QString& Name, const QString& Error, uint32_t User)
{
    // The message is built and turned into text by the XML classes themselves, so accented letters
    // and markup characters are written by their rules. An empty Error is still written, not left
    // out.
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("action"));
    doc->DocumentElement()->WriteInteger(QStringLiteral("Id"), Id);
    doc->DocumentElement()->WriteUniStr(QStringLiteral("Name"), Name);
    doc->DocumentElement()->WriteUniStr(QStringLiteral("Error"), Error);
    doc->DocumentElement()->WriteInteger(QStringLiteral("User"), User);
    return doc->Text();
}

// The fixture sets up one window over a map whose services are all doubles. A test changes the
// doubles' fields, calls the window directly and compares its controls and trees.
class TwSync : public testing::Test
{
protected:
    void SetUp() override
    {
        // The doubles go into the map before the window is created, so whatever the window asks
        // for while it is set up already finds them.
        Map = TMapInterface::Create();
        Map->SetAsc(Asc);
        Admin->UserRights = Rights;
        Map->SetSysAdmin(Admin);
        Map->SetGUI(Gui);
        Map->SetLayers(Layers);
        Window = TMapToolWindow::Create<TTwSync>(&Main);
        Window->SetProperties();
    }
    void TearDown() override
    {
        // The hook is static and outlives the test. The sending test sets it to a lambda that
        // refers to its local variables, so it must be cleared before another test opens the
        // dialog.
        TInputEditDlg::OnShownForTest = nullptr;
        // The window goes while the map and the main window it was made over still exist.
        delete Window;
        Map.reset();
    }
    // The walk starts from the tree's root node at depth 0, so top-level rows have no indent. An
    // empty tree gives an empty list.
    QStringList Tree(const TcrTreeView* T) const
    {
        QStringList out;
        Lines(*Window, T, T->RootNode(), 0, out);
        return out;
    }
    // The text must match exactly and the first row in tree order wins; null means no such row.
    // With user 5 under both server 1 and server 2, this returns the one under server 1.
    PVirtualNode Find(TcrTreeView* T, const QString& Text) const
    {
        for (PVirtualNode n = T->GetFirst(); n; n = T->GetNext(n))
            if (Window->NodeOf(T, n)->Text == Text)
                return n;
        return nullptr;
    }

    std::shared_ptr<TAsc> Asc = std::make_shared<TAsc>();
    // User 5 is the one signed in for the session.
    std::shared_ptr<TAdmin> Admin = std::make_shared<TAdmin>(5);
    std::shared_ptr<TRights> Rights = std::make_shared<TRights>();
    std::shared_ptr<TGUI> Gui = std::make_shared<TGUI>();
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    QMainWindow Main;
    TTwSync* Window = nullptr;
    QStringList Shown;
    // Messages land in Shown instead of on the screen. This member must stay below Shown: members
    // are destroyed in reverse order, so the lambda is gone before the list it writes to.
    TMessagePresenterScope Messages{[this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                           bool, bool&) {
        Shown << Msg;
        return true;
    }};
};

TEST_F(TwSync, ItsCaptionPlaceMenuAndTimer)
{
    EXPECT_EQ(Window->ToolWin()->windowTitle(), u("Synchronizace"));
    EXPECT_EQ(Window->ImageIndex, 531);
    EXPECT_EQ(Window->DockPlaces(), int(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea));
    EXPECT_FALSE(Window->DefaultVisible);
    EXPECT_TRUE(Window->ToolWin()->Resizeable);
    EXPECT_EQ(Window->mniSendMessage->text(), u("Poslat zprávu"));
    EXPECT_EQ(Window->mniArchive->text(), u("Archiv změn"));
    EXPECT_EQ(Window->PageControl->count(), 3);
    EXPECT_EQ(Window->PageControl->tabText(0), u("Uživatelé"));
    EXPECT_EQ(Window->PageControl->tabText(1), u("Tabulky"));
    EXPECT_EQ(Window->PageControl->tabText(2), u("Statistika"));
    EXPECT_EQ(Window->Timer->interval(), 10000);
    EXPECT_FALSE(Window->Timer->isActive()) << "hidden: no refresh";
    // Main is never shown, and a window docked in it would stay hidden along with it. Floating
    // makes it a window of its own that can really appear.
    Window->ToolWin()->setFloating(true);
    Window->SetToolVisible(true);
    // Pending events are handled here, so that the timer is read after the window has reacted to
    // being shown.
    QApplication::processEvents();
    EXPECT_TRUE(Window->Timer->isActive());
    EXPECT_EQ(Asc->AskedDatabase, u("Mapy")) << "shown: refreshed at once for the graphic files' database";
    Window->SetToolVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(Window->Timer->isActive());
}

TEST_F(TwSync, SizesFollowTheControlSizeAndTheWindowRefreshes)
{
    // Without a configuration manager the control size is 100 %.
    Window->RefreshCfg();
    EXPECT_EQ(Window->ServersTree->Header().Columns().Items(0)->Width(), 20);
    EXPECT_EQ(Window->StatusPanel->height(), 21);
    EXPECT_EQ(Window->Panel1->width(), 21);
    EXPECT_EQ(Window->ClientMsgEdi->font().pointSize(), 8);
    EXPECT_EQ(Window->PageControl->font().pointSize(), 8);
    // The window is never shown in this test, so the request does not come from the refresh that
    // showing it causes.
    EXPECT_EQ(Asc->AskedDatabase, u("Mapy")) << "refreshed";
    EXPECT_EQ(Window->ClientMsgEdi->text(), u("Projekt běží"));
}

TEST_F(TwSync, UsersGoUnderTheirServerAndWithoutAnOnlineServerAsRoots)
{
    // A pair {0, n} says that server n is online and {s, n} that user n works at server s. User 8
    // comes last but still goes under server 1. Server 9 has no pair of its own, so its user 7
    // becomes a root. Server 1, the session's own, has image 503 and server 2 has 504.
    Asc->Online = {{0, 1}, {0, 2}, {1, 5}, {2, 6}, {9, 7}, {1, 8}};
    Window->Update();
    EXPECT_EQ(Tree(Window->ServersTree),
              (QStringList{u("503 server 1"), u("  126 uživatel 5"), u("  126 uživatel 8"), u("504 server 2"),
                           u("  126 uživatel 6"), u("126 uživatel 7")}));
}

struct TTablesCase
{
    const char* Name;
    TSyncProjectState State;
    // The expected rows are in the form that Lines() writes: indent, image number, text.
    QStringList Lines;
};
// gtest finds this function by argument lookup, so it has to stay in the namespace of TTablesCase.
// It makes a failed case print its name instead of the bytes of the struct.
void PrintTo(const TTablesCase& C, std::ostream* Os) { *Os << C.Name; }

class TwSyncTables : public TwSync, public testing::WithParamInterface<TTablesCase>
{
};

TEST_P(TwSyncTables, SuffixedTablesGoUnderTheirTable)
{
    // "nehody_2020" goes under "Nehody" although the case of the letters differs. "Osoby_1" has a
    // suffix too, but there is no table "Osoby", so it stays a root. "Mapy" is listed after it in
    // the answer and yet is expected before it.
    Asc->State = GetParam().State;
    Asc->Tables = {{u("Nehody"), QString(), true}, {u("nehody_2020"), QString(), false},
                   {u("Osoby_1"), QString(), true}, {u("Mapy"), QString(), false}};
    Window->Update();
    EXPECT_EQ(Tree(Window->TablesTree), GetParam().Lines);
    // The icon is compared with StateImage(), so this checks only that the two agree; the tests
    // below pin actual numbers for the warning and error states.
    EXPECT_EQ(Window->ClientModeIco->property("ImageIndex").toInt(), TTwSync::StateImage(GetParam().State));
}

// The same four tables are used in all three cases, and the tree's shape stays the same. Only
// while the project runs does the image follow the table's flag, 64 for true and 66 for false;
// otherwise every row has 67.
INSTANTIATE_TEST_SUITE_P(
    Sync, TwSyncTables,
    testing::Values(TTablesCase{"RunningByAccess", psRun,
                                {u("64 Nehody"), u("  66 nehody_2020"), u("66 Mapy"), u("64 Osoby_1")}},
                    TTablesCase{"StoppedAllGrey", psStop,
                                {u("67 Nehody"), u("  67 nehody_2020"), u("67 Mapy"), u("67 Osoby_1")}},
                    TTablesCase{"StartingAllGrey", psStarting,
                                {u("67 Nehody"), u("  67 nehody_2020"), u("67 Mapy"), u("67 Osoby_1")}}));

TEST_F(TwSync, StateMessageOnOneLineWholeInItsHintAndStatistics)
{
    Asc->State = psWarning;
    // The line break, two characters long, must become one space in the single-line field, while
    // the hint keeps the text unchanged.
    Asc->Message = u("Server neodpovídá\r\nzkuste později");
    Asc->Stat.ActionCount = 1234567;
    Asc->Stat.ActionPartCount = 12;
    Asc->Stat.Income = 2048;
    Asc->Stat.MsgCount = 3;
    Window->Update();
    EXPECT_EQ(Window->ClientMsgEdi->text(), u("Server neodpovídá zkuste později"));
    EXPECT_EQ(Window->ClientMsgEdi->toolTip(), Asc->Message);
    EXPECT_EQ(Window->ClientModeIco->property("ImageIndex").toInt(), 491);
    const QStringList stat = Tree(Window->StatTree);
    // This is an assertion because the checks below index up to row 10 and would read past the end
    // of a shorter list.
    ASSERT_EQ(stat.size(), 11);
    // The -1 in front is the image number of a row without an image. Counts are grouped in threes,
    // so 1234567 reads 1 234 567.
    EXPECT_EQ(stat[0], u("-1 Počet akcí: 1 234 567 (12 zázn.)"));
    EXPECT_EQ(stat[1], u("-1 Zaslané dotazy: 0 (0 zázn.)"));
    // A spacer row has an empty text, which leaves just the image number and the space that
    // Lines() puts after it.
    EXPECT_EQ(stat[3], u("-1 "));
    EXPECT_EQ(stat[4], u("-1 Vyřízeno zpráv: 3"));
    EXPECT_EQ(stat[5], u("-1 Přijato: 2 048 B"));
    EXPECT_TRUE(stat[7].startsWith(u("-1 Poslední připojení: ")));
    EXPECT_TRUE(stat[10].startsWith(u("-1 Synchronizováno: ")));
}

TEST_F(TwSync, AFailedAnswerShowsTheErrorStateWithEmptyTrees)
{
    // A good answer fills the trees first; without it, their being empty at the end would prove
    // nothing.
    Asc->Online = {{0, 1}};
    Asc->Tables = {{u("Nehody"), QString(), true}};
    Window->Update();
    ASSERT_FALSE(Tree(Window->ServersTree).isEmpty());
    Asc->Answer = sisError;
    // The state still says running, so image 202 can come only from the failed answer.
    Asc->State = psRun;
    Asc->Message = u("Server neodpověděl");
    Window->Update();
    EXPECT_EQ(Window->ClientModeIco->property("ImageIndex").toInt(), 202);
    EXPECT_EQ(Window->ClientMsgEdi->text(), u("Server neodpověděl"));
    EXPECT_TRUE(Tree(Window->ServersTree).isEmpty());
    EXPECT_TRUE(Tree(Window->TablesTree).isEmpty());
    EXPECT_TRUE(Tree(Window->StatTree).isEmpty());
}

TEST_F(TwSync, ExpandedAndFocusedNodesSurviveARefresh)
{
    Asc->Online = {{0, 1}, {1, 5}, {0, 2}, {2, 6}};
    Window->Update();
    TcrTreeView* tree = Window->ServersTree;
    tree->SetExpanded(Find(tree, u("server 1")), true);
    // The two servers are put into opposite states, so a refresh that expanded or collapsed
    // everything would fail on one of them.
    tree->SetExpanded(Find(tree, u("server 2")), false);
    tree->SetFocusedNode(Find(tree, u("uživatel 5")));
    // A node's name is its image and text: the first server stays first.
    Asc->Online = {{0, 1}, {1, 9}, {1, 5}, {0, 2}, {2, 6}};
    // The new answer lists user 9 ahead of user 5, so user 5's place in it has moved while its
    // image and text have not.
    Window->Update();
    EXPECT_TRUE(tree->Expanded(Find(tree, u("server 1"))));
    EXPECT_FALSE(tree->Expanded(Find(tree, u("server 2"))));
    ASSERT_TRUE(tree->FocusedNode());
    EXPECT_EQ(Window->NodeOf(tree, tree->FocusedNode())->Text, u("uživatel 5"));
}

TEST_F(TwSync, TheActivePageAndTheTreesLayoutsRoundTrip)
{
    const auto cfg = TMapCfgStorage::Create();
    Window->PageControl->setCurrentIndex(2);
    // The width 77 differs from the usual 20, so the second window can have it only from the
    // storage.
    Window->ServersTree->Header().Columns().Items(0)->SetWidth(77);
    Window->SaveConfiguration(cfg, u("ToolWins\\Map\\TTwSync"));
    // The default -1 is not a page, so a key that was never written fails the check.
    EXPECT_EQ(cfg->ReadInteger(u("ToolWins\\Map\\TTwSync"), u("ActivePageIndex"), -1), 2);
    TTwSync* other = TMapToolWindow::Create<TTwSync>(&Main);
    other->LoadConfiguration(cfg, u("ToolWins\\Map\\TTwSync"));
    EXPECT_EQ(other->PageControl->currentIndex(), 2);
    EXPECT_EQ(other->ServersTree->Header().Columns().Items(0)->Width(), 77);
    // TearDown deletes only Window, so the second one is deleted here.
    delete other;
}

TEST_F(TwSync, ActionMessagesReachTheStatusLineAndTheOwnErrorsAMessage)
{
    Admin->UserNames = {{5, u("Novák")}, {6, u("Dvořák")}};
    Window->Activate();
    ASSERT_TRUE(Asc->Received) << "the handler is registered while active";
    // The action belongs to user 6 while the session is user 5's: its error reaches the status
    // line but opens no message.
    Asc->Received(2, Action(12, u("oprava"), u("kolize"), 6));
    EXPECT_EQ(Gui->Main.Status, QStringList{u("Přijata akce č. 12 - oprava kolize (Dvořák)")});
    EXPECT_TRUE(Shown.isEmpty()) << "another user's error";
    Asc->Received(2, Action(13, u("vložení"), u("kolize"), 5));
    EXPECT_EQ(Shown, QStringList{u("Akce č. 13 - vložení<br>kolize")});
    // With an empty error the space before it and the one after it both stay, hence the two spaces
    // before the name in the status line.
    Asc->Received(2, Action(14, u("úprava"), QString(), 5));
    EXPECT_EQ(Shown.size(), 1) << "no error, no message";
    EXPECT_EQ(Gui->Main.Status.last(), u("Přijata akce č. 14 - úprava  (Novák)"));
    Window->Deactivate();
    EXPECT_FALSE(Asc->Received);
}

TEST_F(TwSync, SendingLeavesOutOnesOwnRow)
{
    // User 5 at server 1 is this session.
    Asc->Online = {{0, 1}, {0, 2}, {1, 5}, {2, 6}, {2, 5}};
    Window->Update();
    TcrTreeView* tree = Window->ServersTree;
    // The only selected row is the session's own, so no recipient is left and the window reports
    // that instead of asking for a text.
    tree->SetSelected(Find(tree, u("uživatel 5")), true);
    QStringList captions;
    // The hook runs when the dialog is shown, fills in whichever kind of text editor it has and
    // presses OK, so nobody has to answer it.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& Dialog) {
        captions << Dialog.windowTitle();
        if (auto* memo = Dialog.findChild<QPlainTextEdit*>())
            memo->setPlainText(u("Dobrý den"));
        else if (auto* rich = Dialog.findChild<QTextEdit*>())
            rich->setPlainText(u("Dobrý den"));
        Dialog.OkBtn()->click();
    };
    Window->mniSendMessageClick();
    EXPECT_EQ(Shown, QStringList{u("Není vybrán žádný uživatel!")});
    EXPECT_TRUE(Asc->Sent.isEmpty());
    // The same user at another server and a user of server 2.
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        tree->SetSelected(n, Window->NodeOf(tree, n)->Server == 2 || Window->NodeOf(tree, n)->Text == u("server 1"));
    Shown.clear();
    Window->mniSendMessageClick();
    // There is one caption after two clicks, so the first click never opened the dialog. The 2
    // counts the recipients, users 6 and 5 at server 2; the selected row "server 1" adds nobody.
    EXPECT_EQ(captions, QStringList{u("Poslat zprávu (2)")});
    // The two number lists run in parallel, one entry per recipient: server 2 with user 6, then
    // server 2 with user 5.
    EXPECT_EQ(Asc->Sent, QStringList{u("2,2|6,5|Dobrý den")});
    EXPECT_TRUE(Shown.isEmpty());
    Asc->SendError = u("Server nedostupný");
    // The selection and the hook are still in place, so only the server's refusal differs, and its
    // text is shown unchanged.
    Window->mniSendMessageClick();
    EXPECT_EQ(Shown, QStringList{u("Server nedostupný")});
}

TEST_F(TwSync, ArchiveOfTheFocusedUserAndTheMenuOnTheUsersPage)
{
    QStringList opened;
    // The registry is shared by the whole program and the lambda below refers to the local list,
    // so the previous creator is kept here and put back as soon as the clicks are done.
    const TClassCreator previous = FindClassCreator(u("TArchiveActDlg"));
    RegisterClassCreator(u("TArchiveActDlg"), [&](QVariantMap& Params) {
        opened << Params.value(u("DatabaseName")).toString() + u'|' + Params.value(u("TableName")).toString() + u'|' +
                      Params.value(u("Caption")).toString() + u'|' + Params.value(u("Filter")).toString();
        return true;
    });
    Asc->Online = {{0, 1}, {1, 6}};
    Window->Update();
    TcrTreeView* tree = Window->ServersTree;
    tree->SetFocusedNode(Find(tree, u("server 1")));
    Window->mniArchiveClick();
    EXPECT_TRUE(opened.isEmpty()) << "a server node does nothing";
    tree->SetFocusedNode(Find(tree, u("uživatel 6")));
    Window->mniArchiveClick();
    RegisterClassCreator(u("TArchiveActDlg"), previous);
    // The database is the graphic layer's working one, not "Mapy". The caption uses the user's
    // name but the filter uses the number.
    EXPECT_EQ(opened, QStringList{u("Práce|Archive|pro uživatele uživatel 6|User=6")});

    Window->MenuPopup();
    EXPECT_TRUE(Window->mniSendMessage->isVisible());
    EXPECT_FALSE(Window->mniArchive->isVisible()) << "without the right to see the archive";
    Rights->Granted = {u("Tools\\DbArchive\\Show")};
    Window->MenuPopup();
    EXPECT_TRUE(Window->mniArchive->isVisible());
    // The right is still granted, so it can only be the change of page that hides the archive
    // item.
    Window->PageControl->setCurrentIndex(1);
    Window->MenuPopup();
    EXPECT_FALSE(Window->mniSendMessage->isVisible());
    EXPECT_FALSE(Window->mniArchive->isVisible());
}

} // namespace twsynctest
