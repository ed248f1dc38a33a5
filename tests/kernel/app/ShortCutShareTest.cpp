// One key, one action: where a module action and the actions of tool bars
// are assigned the same key, the GUI registry lets exactly one of them hold
// it at a time, so that a key press runs one action instead of none (Qt
// runs neither of two enabled actions holding one key). Shown main window,
// real main menu, real key presses.
#include "GuiRegistryFixture.h"
#include "kernel/layers/grf/LayerGrfFixture.h"

#include "kernel/app/MapWindows.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/controls/ShortCuts.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/server/StandInServer.h"
#include "kernel/users/StandInUsers.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Object names of the actions that ran, in the order they ran. The list is process-wide, shared by
// both fixtures, so a test must clear it before the presses it counts; otherwise names from an
// earlier press stay in the comparison.
QStringList Triggered;

void Record(QAction* A)
{
    // The action is its own context object, so the connection ends with it. The name is read when
    // the action runs, not when it is recorded, so objectName must be set before the first press;
    // an unnamed action would add an empty string.
    QObject::connect(A, &QAction::triggered, A, [A] { Triggered << A->objectName(); });
}

// The kernel's edit commands, routed to the top mode.
class TEditModule : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TEditModule(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(QStringLiteral("EditModule"));
        A_Cut = AddAction(QStringLiteral("A_Cut"), QStringLiteral("Vyjmout"), scCtrl | 'X');
        Record(A_Cut);
    }
    // The two flags are the source of the action's state, and each call writes both properties
    // from them. A test therefore changes a flag, since a direct setEnabled would last only until
    // the next call. A hidden cut is also disabled, whatever CutEnabled says.
    void UpdateActions() override
    {
        A_Cut->setVisible(CutVisible);
        A_Cut->setEnabled(CutEnabled && CutVisible);
    }
    QAction* A_Cut;
    bool CutEnabled = true;
    bool CutVisible = true;
};

// The object actions of the graphic-file layer.
class TObjectBar : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TObjectBar(QWidget* Owner) : TMapToolBar(Owner)
    {
        // The two keys make the two pairs under test: Ctrl+X is also the key of the module's
        // A_Cut, Ctrl+T also that of A_GroupTran in TGroupBar.
        A_GrfCut = Add(QStringLiteral("A_GrfCut"), scCtrl | 'X');
        A_Tran = Add(QStringLiteral("A_Tran"), scCtrl | 'T');
    }
    QAction* Add(const QString& Name, TShortCut Key)
    {
        // TBActions is the parent and deletes the action; adding it to the tool bar passes on no
        // ownership.
        auto* a = new QAction(Name, TBActions);
        a->setObjectName(Name);
        a->setShortcut(ShortCutToKeySequence(Key));
        ToolBar()->addAction(a);
        Record(a);
        return a;
    }
    QAction* A_GrfCut;
    QAction* A_Tran;
};

// Group editing.
class TGroupBar : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TGroupBar(QWidget* Owner) : TMapToolBar(Owner)
    {
        A_GroupTran = new QAction(QStringLiteral("A_GroupTran"), TBActions);
        A_GroupTran->setObjectName(QStringLiteral("A_GroupTran"));
        A_GroupTran->setShortcut(ShortCutToKeySequence(scCtrl | 'T'));
        ToolBar()->addAction(A_GroupTran);
        Record(A_GroupTran);
    }
    QAction* A_GroupTran;
};

class ShortCutShare : public TGuiRegistryTest
{
public:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        Triggered.clear();
        Gui->SetMapWindows(std::make_shared<TMapWindows>(nullptr));
        Menu = Gui->RegisterToolBar<TTbMainMenu>();
        Module = Gui->RegisterActionModule<TEditModule>();
        Objects = Gui->RegisterToolBar<TObjectBar>();
        // The module comes first, then Objects, then Group. The case first_bar_wins relies on
        // Objects standing before Group: with both enabled it expects A_Tran, not A_GroupTran.
        Group = Gui->RegisterToolBar<TGroupBar>();
        // The menu item shows the module's own action instead of a second one, so Ctrl+X through
        // the menu and through the module is one and the same holder.
        Menu->GetItem(QStringLiteral("EditMnu"))->Add(mikItem)->SetAction(Module->A_Cut);
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        // The bars are shown, so that their actions' keys are live.
        Objects->SetToolVisible(true);
        Group->SetToolVisible(true);
        Idle();
        Main->show();
        Main->activateWindow();
        // Qt matches shortcuts against the active window, so a press before this point could reach
        // no action. If the wait fails, SetUp ends here with Previous still null, and TearDown
        // then gives Qt back its default handler.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        // Installed last, so that the list holds only what the test itself causes, not messages
        // from building and showing the window.
        Previous = qInstallMessageHandler(&Collect);
        Warnings().clear();
    }
    void TearDown() override
    {
        qInstallMessageHandler(Previous);
        Main->hide();
        TGuiRegistryTest::TearDown();
    }
    // One round of the idle work, run by hand. A changed enabled or visible state counts for the
    // sharing only after it, so a test calls this between a change and the press.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // Ctrl is added here, so a case names only the letter: Qt::Key_X stands for Ctrl+X.
    void Press(Qt::Key Key) { QTest::keyClick(Main.get(), Key, Qt::ControlModifier); }
    // Static because a Qt message handler is a plain function with no fixture to reach; the list
    // outlives each test and is cleared in SetUp.
    static QStringList& Warnings()
    {
        static QStringList list;
        return list;
    }
    // Takes every message while installed. Those below or above a warning are dropped, not handed
    // to Previous.
    static void Collect(QtMsgType Type, const QMessageLogContext&, const QString& Msg)
    {
        if (Type == QtWarningMsg)
            Warnings() << Msg;
    }

    TTbMainMenu* Menu = nullptr;
    TEditModule* Module = nullptr;
    TObjectBar* Objects = nullptr;
    TGroupBar* Group = nullptr;
    QtMessageHandler Previous = nullptr;
};

struct TShareCase
{
    const char* Name;
    // Brings the fixture into the state of the case, before the idle round; null leaves everything
    // enabled.
    std::function<void(ShortCutShare&)> Arrange;
    Qt::Key Key;
    // The names expected in Triggered, in order; empty when the key must run nothing.
    QStringList Runs;
};
// Lets gtest name a failing case by its text instead of dumping the bytes of the struct.
void PrintTo(const TShareCase& c, std::ostream* os) { *os << c.Name; }

class ShareTable : public ShortCutShare, public testing::WithParamInterface<TShareCase>
{
};

TEST_P(ShareTable, OnePressRunsOneAction)
{
    const TShareCase& c = GetParam();
    if (c.Arrange)
        c.Arrange(*this);
    // Hands the keys out anew after Arrange; without it the press would meet the sharing settled
    // in SetUp.
    Idle();
    Press(c.Key);
    // The whole list is compared, so a second action, a repeated run and no run at all each fail.
    EXPECT_EQ(Triggered, c.Runs);
    // The first letter is left out so that both "Ambiguous" and "ambiguous" match; Qt writes such
    // a warning when one key fits several live shortcuts.
    EXPECT_TRUE(Warnings().filter(QStringLiteral("mbiguous")).isEmpty()) << Warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MapGUI, ShareTable,
    testing::Values(
        TShareCase{"both_enabled_module_wins", nullptr, Qt::Key_X, {"A_Cut"}},
        TShareCase{"module_disabled", [](ShortCutShare& t) { t.Module->CutEnabled = false; }, Qt::Key_X,
                   {"A_GrfCut"}},
        TShareCase{"module_hidden", [](ShortCutShare& t) { t.Module->CutVisible = false; }, Qt::Key_X,
                   {"A_GrfCut"}},
        TShareCase{"both_disabled",
                   [](ShortCutShare& t) {
                       // The module's cut is switched through its flag, because UpdateActions
                       // would undo a direct change; the bar's action has no such flag and is
                       // switched itself.
                       t.Module->CutEnabled = false;
                       t.Objects->A_GrfCut->setEnabled(false);
                   },
                   Qt::Key_X, {}},
        TShareCase{"first_bar_wins", nullptr, Qt::Key_T, {"A_Tran"}},
        TShareCase{"only_group_enabled", [](ShortCutShare& t) { t.Objects->A_Tran->setEnabled(false); }, Qt::Key_T,
                   {"A_GroupTran"}},
        TShareCase{"key_comes_back",
                   [](ShortCutShare& t) {
                       t.Objects->A_Tran->setEnabled(false);
                       // This round passes Ctrl+T to A_GroupTran. A_Tran is enabled again
                       // afterwards, and the round in the test body must take the key back: the
                       // press runs A_Tran alone.
                       t.Idle();
                       t.Objects->A_Tran->setEnabled(true);
                   },
                   Qt::Key_T, {"A_Tran"}}),
    [](const testing::TestParamInfo<TShareCase>& i) { return std::string(i.param.Name); });

TEST_F(ShortCutShare, TheLoserHoldsItsKeyBackAndTheAssignedKeysStay)
{
    EXPECT_EQ(Module->A_Cut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    // The loser's QAction really has no shortcut while A_Cut holds Ctrl+X. The key is not lost:
    // HeldBackKeys lists it, and DefaultShortCut still reports the assigned one. Code that reads
    // shortcut() alone would take A_GrfCut for an action without a key.
    EXPECT_TRUE(Objects->A_GrfCut->shortcut().isEmpty());
    EXPECT_EQ(Gui->HeldBackKeys(Objects->A_GrfCut), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_X)});
    EXPECT_EQ(Gui->DefaultShortCut(QStringLiteral("A_GrfCut")), TShortCut(scCtrl | 'X'));
    EXPECT_EQ(Gui->DefaultShortCut(QStringLiteral("A_GroupTran")), TShortCut(scCtrl | 'T'));
}

TEST_F(ShortCutShare, AUsersKeyGivesEachItsOwn)
{
    // The document stores a key as its number. Only A_GrfCut is named, so A_Cut keeps Ctrl+X, and
    // with Ctrl+K on the other action nothing is held back any more.
    Gui->ApplyShortCuts(QStringLiteral("<ShortCuts><A_GrfCut>%1</A_GrfCut></ShortCuts>").arg(scCtrl | 'K'));
    Idle();
    Press(Qt::Key_X);
    Press(Qt::Key_K);
    EXPECT_EQ(Triggered, (QStringList{"A_Cut", "A_GrfCut"}));
    EXPECT_TRUE(Gui->HeldBackKeys(Objects->A_GrfCut).isEmpty());
    // The user's key does not replace the default, which is what the empty document below returns
    // to.
    EXPECT_EQ(Gui->DefaultShortCut(QStringLiteral("A_GrfCut")), TShortCut(scCtrl | 'X'));
    // Back to the defaults: the shared key is shared again.
    Gui->ApplyShortCuts(QString());
    // Drops the two names of the first half. The test runs no idle round of its own here, so
    // applying the shortcuts must itself leave Ctrl+X with one holder.
    Triggered.clear();
    Press(Qt::Key_X);
    EXPECT_EQ(Triggered, QStringList{"A_Cut"});
}

// The layer behind both actions: the kernel's cut reaches it through the
// selection mode on top (a test mode here), the object action directly.
// The kernel's application interface, accepting actions without the map
// window that its own acceptance wants and this test does not open.
class TAcceptingApp : public TGrfAppInterface
{
public:
    bool AcceptAction(TDBAction, QString& LogText) override
    {
        LogText.clear();
        return true;
    }
};

class ShortCutShareLayer : public grftest::LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        Attach(grftest::Tbl, 3);
        Layer->SetApp(std::make_shared<TAcceptingApp>());
        Layer->Activate();
        // The user may run the layer's actions: every object passes its
        // acceptance only for a user with the action's right.
        Rights = std::make_shared<TStandInRights>();
        // One rights object serves both the application interface and SysAdmin, so the group set
        // on it counts for both.
        Layer->GetApp()->RegisterRights(Rights);
        Rights->SetActiveGroup(sgUsers);
        SysAdmin->UserRights = Rights;
        Standin = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Standin);
        Main = std::make_unique<TMapMainForm>();
        Gui = std::make_shared<TMapGUI>(Main.get());
        // Map now shares ownership of the GUI, which was built on the raw pointer of Main;
        // TearDown has to undo both in the right order.
        Map->SetGUI(Gui);
        Gui->SetMapWindows(std::make_shared<TMapWindows>(nullptr));
        Menu = Gui->RegisterToolBar<TTbMainMenu>();
        Module = Gui->RegisterActionModule<TEditModule>();
        Objects = Gui->RegisterToolBar<TObjectBar>();
        Menu->GetItem(QStringLiteral("EditMnu"))->Add(mikItem)->SetAction(Module->A_Cut);
        // Each action ends in its own call of Layer->Cut(), so a press that ran both would cut
        // twice. The names were recorded by an earlier connection, so Triggered is filled before
        // the cut starts.
        QObject::connect(Module->A_Cut, &QAction::triggered, Module, [this] { SelectionModeCut(); });
        QObject::connect(Objects->A_GrfCut, &QAction::triggered, Objects, [this] { Layer->Cut(); });
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Gui->RefreshControls();
        Gui->UpdateControls();
        Main->show();
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }
    void TearDown() override
    {
        Main->hide();
        // Map gives up its reference before the fixture does, and the GUI goes before Main, whose
        // raw pointer it was given.
        Map->SetGUI(nullptr);
        Gui.reset();
        Main.reset();
        // The layer's start hooked the main menu process-wide.
        LayerGrfToolBarHooks() = TLayerGrfToolBarHooks();
        LayerGrfFixture::TearDown();
    }
    // What the selection mode does with the kernel's cut.
    void SelectionModeCut() { Layer->Cut(); }

    std::shared_ptr<TStandInRights> Rights;
    std::shared_ptr<TStandInArchiveMgr> Standin;
    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> Gui;
    TTbMainMenu* Menu = nullptr;
    TEditModule* Module = nullptr;
    TObjectBar* Objects = nullptr;
};

TEST_F(ShortCutShareLayer, CtrlXCutsTheSelectionOnce)
{
    TGrfIdts idts;
    // Objects 1 and 3 are selected and 2 is left out, so the checks below can tell a cut of the
    // selection from a cut of everything.
    idts << grftest::P(1) << grftest::P(3);
    Layer->SelectFile()->Make(idts);
    Triggered.clear();
    QTest::keyClick(Main.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Triggered, QStringList{"A_Cut"});
    int steps = 0;
    // Each begun archive step counts as one cut: a second run of Layer->Cut() that began its own
    // step would make it 2.
    for (const TStandInArchiveStep& s : Standin->Steps())
        if (s.Kind == TStandInArchiveStep::skBegin)
            ++steps;
    EXPECT_EQ(steps, 1);
    // The result is read from the file opened anew, not from the layer's own state.
    IGrfFilePtr file = OpenFile(grftest::Tbl);
    EXPECT_FALSE(file->ObjectExists(grftest::P(1)));
    EXPECT_TRUE(file->ObjectExists(grftest::P(2)));
    EXPECT_FALSE(file->ObjectExists(grftest::P(3)));
    TMapObjects clip;
    QString log;
    // The clipboard must hold both cut objects; ASSERT stops here on a failed paste, since the
    // count would mean nothing then.
    ASSERT_TRUE(clip.PasteFromClipBoard(log));
    EXPECT_EQ(clip.GetCount(), 2);
}

} // namespace

#include "ShortCutShareTest.moc"
