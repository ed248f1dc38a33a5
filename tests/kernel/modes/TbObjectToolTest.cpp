// The object tool bar in a real GUI registry over a shown main window with
// the real main menu: its actions built from the action table, their state
// from the application (a double that answers by tables), the running action
// ended through a dispatcher double holding a chain of real modes, the
// context menu, and the keys the bar shares with the kernel's actions.
#include "kernel/app/GuiRegistryFixture.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/app/MapWindows.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/ShortCuts.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/modes/TbObjectTool.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <ostream>

namespace tbobjecttooltest {

namespace {

// Reads the literal as UTF-8, which the Czech texts with their accents need; a Latin-1 conversion
// would garble them.
QString u(const char* s) { return QString::fromUtf8(s); }

// The application: which actions it knows, permits and accepts, and what it ran.
class TActionApp : public TGrfAppInterface
{
public:
    // Inputs and records use plain ints because QSet and QHash need a hashable key. An action in
    // none of the three input tables exists, is permitted and is accepted.
    QSet<int> Unknown;
    QSet<int> Forbidden;
    QHash<int, QString> Refused;
    QList<int> Executed;
    QList<int> Asked;
    bool ActionExists(TDBAction Action) override { return !Unknown.contains(int(Action)); }
    bool GetActionPermited(TDBAction Action) override { return !Forbidden.contains(int(Action)); }
    bool AcceptAction(TDBAction Action, QString& LogText) override
    {
        // Recorded before the decision, so Asked also holds refused actions. A missing entry gives
        // an empty text, and empty means accepted: with Refused[dbaDelete] set to "Zamčeno", the
        // call returns false and hands that reason back.
        Asked << int(Action);
        LogText = Refused.value(int(Action));
        return LogText.isEmpty();
    }
    void ActionExecute(TDBAction Action) override { Executed << int(Action); }
};

// The graphic-file layer as the bar asks it.
class TLayer : public ILayerGRF
{
public:
    std::shared_ptr<TActionApp> App = std::make_shared<TActionApp>();
    int Popups = 0;
    IGrfAppInterfacePtr GetApp() override { return App; }
    void ExternalDbPopup(QMenu* Menu) override
    {
        // The count shows how often the bar asked, and the added entry shows that it passed the
        // menu it displays.
        ++Popups;
        Menu->addAction(u("Externí databáze"));
    }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // Any layer other than the graphic-file one is reported as absent.
        return Layer == ltGrf ? std::static_pointer_cast<ILayerComm>(Grf) : nullptr;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// The running modes, bottom first; a mode in Refusing will not end.
class TChainOmd : public IMapOMD
{
public:
    QList<IOperatingModePtr> Chain;
    QSet<TOperatingModeType> Refusing;
    QList<TOperatingModeType> Asked;
    void RefreshCfg() override {}
    // Adds on top of the chain, so tests push modes in the order in which they would have started.
    void Push(TOperatingModeType Type, TDBAction Action)
    {
        Chain << TOperatingMode::Create<TOperatingMode>(Type, Action);
    }
    TOperatingModeType ActiveMode() override { return Chain.isEmpty() ? omNone : Chain.last()->GetModeType(); }
    IOperatingModePtr RunningActiveMode() override { return Chain.isEmpty() ? nullptr : Chain.last(); }
    TDBAction ActiveAction() override { return Chain.isEmpty() ? dbaNone : Chain.last()->GetAction(); }
    TDBActions RunningActions() override
    {
        TDBActions actions;
        for (const IOperatingModePtr& m : std::as_const(Chain))
            actions.Include(m->GetAction());
        return actions;
    }
    bool ModeDeactivate(TOperatingModeType Mode) override
    {
        // The request is noted even when it fails, which lets tests check the order of attempts.
        // Only the last mode can end: with omGrfTran under omZoom, asking for omGrfTran returns
        // false and changes nothing until omZoom has gone.
        Asked << Mode;
        if (Chain.isEmpty() || Chain.last()->GetModeType() != Mode || Refusing.contains(Mode))
            return false;
        Chain.removeLast();
        return true;
    }
};

// The kernel's copy command, and which of the two copies ran.
class TKernelEdit : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TKernelEdit(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(u("KernelEdit"));
        // Holds Ctrl+C, so that the key test can find out whether this action or the bar's own
        // copy answers it.
        A_Copy = AddAction(u("A_Copy"), u("Kopírovat"), scCtrl | 'C');
        connect(A_Copy, &QAction::triggered, this, [this] { ++Copies; });
    }
    QAction* A_Copy;
    int Copies = 0;
};

// Fixture with application, layers and dispatcher replaced by doubles. Tests fill the doubles,
// then call Start, and read the result from the bar, the main menu or the doubles' records.
class ObjectToolBar : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        // The action table is reached through free functions and shared by the whole process, so
        // it is reset here and again in TearDown to keep one test's changes from the next.
        ResetDbActionTable();
        Map->SetLayers(Layers);
        Map->SetOMD(Omd);
        Gui->SetMapWindows(std::make_shared<TMapWindows>(nullptr));
        // The menu is registered before the kernel's copy is placed in its edit item and before
        // the bar, whose menu rows the tests later read from ObjectActionsMnu.
        MainMenu = Gui->RegisterToolBar<TTbMainMenu>();
        Kernel = Gui->RegisterActionModule<TKernelEdit>();
        MainMenu->GetItem(u("EditMnu"))->Add(mikItem)->SetAction(Kernel->A_Copy);
        Bar = Gui->RegisterToolBar<TTbObjectTool>();
    }
    void TearDown() override
    {
        Main->hide();
        // Map lets go of the doubles while the fixture still owns them, and before the base class
        // takes down the registry.
        Map->SetOMD(nullptr);
        Map->SetLayers(nullptr);
        ResetDbActionTable();
        TGuiRegistryTest::TearDown();
    }
    // The registry sets the bars' properties and activates them.
    void Start()
    {
        // The bar's actions are made no earlier than here, so Unknown, Forbidden, Refused and the
        // running modes can still be set after SetUp and take effect in the first state.
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Bar->SetToolVisible(true);
        Idle();
    }
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // Null for an action that was not built, so tests compare with nullptr before touching one
    // that may be missing.
    QAction* A(TDBAction Action) const { return Bar->FDbActions[Action]; }
    TActionApp& App() const { return *Layers->Grf->App; }
    IMapMenuItemPtr ObjectsMenu() const { return MainMenu->GetItem(u("ObjectActionsMnu")); }
    // The names of the non-separator entries of a list of actions, and
    // "-" for each separator.
    static QStringList Entries(const QList<QAction*>& Actions)
    {
        QStringList out;
        for (QAction* a : Actions)
            out << (a->isSeparator() ? u("-") : a->menu() ? u("sub:") + a->text() : a->objectName());
        return out;
    }
    QStringList MenuEntries() const
    {
        QStringList out;
        const IMapMenuItemPtr objects = ObjectsMenu();
        // A missing objects menu gives an empty list rather than a crash.
        for (int i = 0; objects && i < objects->ItemCount(); ++i) {
            const IMapMenuItemPtr item = objects->GetItem(i);
            out << (item->Kind() == mikSeparator ? u("-") : item->TagName());
        }
        return out;
    }

    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    std::shared_ptr<TChainOmd> Omd = std::make_shared<TChainOmd>();
    TTbMainMenu* MainMenu = nullptr;
    TKernelEdit* Kernel = nullptr;
    TTbObjectTool* Bar = nullptr;
};

// The rows of the table that name places, in order, with the names the
// places of the bar would show.
QStringList RowsWith(TDbActionAddType Place)
{
    QStringList out;
    // Walks the table by action number, so the result is also the expected order of the buttons or
    // items. Rows without a name are passed over.
    for (unsigned i = 0; i < DBActionCount; ++i) {
        const TDbActionRec& r = DbActionRec(TDBAction(i));
        if (!r.Name.isEmpty() && r.AddTo.Contains(Place))
            out << r.Name;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- building

TEST_F(ObjectToolBar, ButtonsForTheBarsRowsWithTheFiveGroupSeparators)
{
    Start();
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Nástroje objektu"));
    EXPECT_EQ(Bar->ImageIndex, 43);
    EXPECT_TRUE(Bar->DefaultVisible);
    // Five separators are expected: one before each of the four groups checked below, and one at
    // the very end.
    const QStringList entries = Entries(Bar->ToolBar()->actions());
    EXPECT_EQ(entries.count(u("-")), 5);
    QStringList buttons = entries;
    buttons.removeAll(u("-"));
    // Submenu buttons are listed by text while the table knows object names, so the two are mapped
    // back before comparing: the external database text to its action, any other to dbaReport.
    for (QString& b : buttons)
        if (b.startsWith(u("sub:")))
            b = A(b == u("sub:Prohlížení externích databází") ? dbaExternalDbShow : dbaReport)->objectName();
    EXPECT_EQ(buttons, RowsWith(TDbActionAddType::atObjects));
    // The clipboard's cut and pastes are no buttons.
    for (const char* name : {"A_GrfCut", "A_AppPaste", "A_GrfPaste", "A_GrfCopy"})
        EXPECT_FALSE(entries.contains(u(name))) << name;
    // The separators stand before the groups' first actions.
    EXPECT_EQ(entries.at(entries.indexOf(u("A_GrfDelete")) - 1), u("-"));
    EXPECT_EQ(entries.at(entries.indexOf(u("A_Group")) - 1), u("-"));
    EXPECT_EQ(entries.at(entries.indexOf(u("A_Info")) - 1), u("-"));
    EXPECT_EQ(entries.at(entries.indexOf(u("A_ShowWCEWorking")) - 1), u("-"));
    EXPECT_EQ(entries.last(), u("-"));
}

TEST_F(ObjectToolBar, MenuItemsForTheMenusRowsWithSeparatorsOnlyBeforeCreatedGroups)
{
    Start();
    const QStringList entries = MenuEntries();
    QStringList items = entries;
    items.removeAll(u("-"));
    // Compares order as well as content, since both lists follow the table.
    EXPECT_EQ(items, RowsWith(TDbActionAddType::atMenu));
    // dbaCut, dbaGroup, dbaInfo and dbaShowWCEWorking were made; the
    // application's own actions have no rows and no separator.
    EXPECT_EQ(entries.count(u("-")), 4);
    // The cut action has no item here, yet its group's separator is counted above: the separator
    // depends on the action having been made, not on its being shown.
    for (const char* name : {"A_GrfCut", "A_AppPaste", "A_GrfPaste", "A_GrfDelete"})
        EXPECT_FALSE(entries.contains(u(name))) << name;
}

TEST_F(ObjectToolBar, AnUnknownActionGetsNothingAndItsGroupSeparatorStillStands)
{
    // Set before Start, because the bar asks whether an action exists while it builds.
    App().Unknown = {dbaCut, dbaLots, dbaDbShow};
    Start();
    EXPECT_EQ(A(dbaCut), nullptr);
    EXPECT_EQ(A(dbaLots), nullptr);
    EXPECT_EQ(Gui->Actions().Find(u("A_Lots")), nullptr);
    const QStringList bar = Entries(Bar->ToolBar()->actions());
    EXPECT_FALSE(bar.contains(u("A_Lots")));
    // The bar keeps its five separators even though dbaCut is gone, while the menu drops from four
    // to three.
    EXPECT_EQ(bar.count(u("-")), 5);
    // In the menu the first group's separator goes with its action.
    EXPECT_EQ(MenuEntries().count(u("-")), 3);
    EXPECT_EQ(A(dbaPresetCreate), nullptr) << "a row that names no place";
}

// ---------------------------------------------------------------- state

TEST_F(ObjectToolBar, TheRunningActionIsCheckedWithItsRunningImageAndEndingHint)
{
    // The mode carries the action, so dbaTran is among the running actions when the first state is
    // computed.
    Omd->Push(omGrfTran, dbaTran);
    App().Refused[dbaDelete] = u("Není vybrán žádný objekt");
    Start();
    QAction* tran = A(dbaTran);
    EXPECT_TRUE(tran->isChecked());
    EXPECT_TRUE(tran->isEnabled());
    EXPECT_EQ(tran->property("ImageIndex").toInt(), 285);
    EXPECT_EQ(tran->toolTip(), u("Transformace - ukončit"));
    // The running action is not asked.
    EXPECT_FALSE(App().Asked.contains(int(dbaTran)));
    QAction* del = A(dbaDelete);
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(del->isChecked());
    // The markup is the refusal text, one backslash and then the caption. For an accepted action
    // the part before the backslash is empty, as for dbaGroup below.
    EXPECT_EQ(HintMarkup(*del), u("%LOGTEXT:Není vybrán žádný objekt\\Vymazat"));
    EXPECT_EQ(del->property("ImageIndex").toInt(), 155);
    EXPECT_TRUE(A(dbaGroup)->isEnabled());
    EXPECT_EQ(HintMarkup(*A(dbaGroup)), u("%LOGTEXT:\\Seskupit do skupiny"));
}

TEST_F(ObjectToolBar, RightsHideActionsAndAHiddenActionIsNotAsked)
{
    App().Forbidden = {dbaGrfEdit};
    Start();
    EXPECT_FALSE(A(dbaGrfEdit)->isVisible());
    EXPECT_FALSE(A(dbaGrfEdit)->isEnabled());
    // The reason is empty because the application was never asked about an action the user has no
    // right to.
    EXPECT_EQ(HintMarkup(*A(dbaGrfEdit)), u("%LOGTEXT:\\Grafická editace"));
    EXPECT_FALSE(App().Asked.contains(int(dbaGrfEdit)));
    EXPECT_TRUE(A(dbaTran)->isVisible());
}

// A GUI registry of the definition editor.
class TEditorGui : public TMapGUI
{
public:
    using TMapGUI::TMapGUI;
    // The value by which the bar is expected to recognise the definition editor; the rest of the
    // registry behaves as usual.
    int GUIKind() const override { return 1; }
};

TEST_F(ObjectToolBar, InTheDefinitionEditorEveryActionStaysVisibleAndTheApplicationIsNotAsked)
{
    // A second registry over the same main window. The fixture's own registry and bar stay alive
    // beside it.
    auto editor = std::make_shared<TEditorGui>(Main.get());
    Map->SetGUI(editor);
    auto* bar = editor->RegisterToolBar<TTbObjectTool>();
    // Both actions are forbidden, yet they must stay visible: rights are not applied in this
    // editor.
    App().Forbidden = {dbaGrfEdit, dbaTran};
    editor->LoadConfiguration(TMapCfgStorage::Create());
    editor->Activate();
    editor->UpdateControls();
    ASSERT_TRUE(bar->FDbActions[dbaGrfEdit]);
    EXPECT_TRUE(bar->FDbActions[dbaGrfEdit]->isVisible());
    EXPECT_TRUE(bar->FDbActions[dbaTran]->isVisible());
    // No editor is open: nothing can start, and the application is not asked.
    EXPECT_FALSE(bar->FDbActions[dbaTran]->isEnabled());
    EXPECT_TRUE(App().Asked.isEmpty());
    // The fixture's registry goes back into Map before the local editor leaves scope, so TearDown
    // works with the one it expects.
    Map->SetGUI(Gui);
    delete bar;
}

// ---------------------------------------------------------------- executing

TEST_F(ObjectToolBar, ASenderThatIsNoActionIsAnError)
{
    Start();
    QStringList shown;
    // Takes the place of the message dialog while in scope and collects the texts, so the test
    // does not wait for someone to close a window.
    TMessagePresenterScope presenter([&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                         bool, bool&) {
        shown << Msg;
        return true;
    });
    // A bare QObject cannot be matched to an action, which leads to the error text; the
    // application must not be called.
    QObject notAnAction;
    Bar->ActionExecute(&notAnAction);
    EXPECT_EQ(shown, QStringList{u("Chyba při volání akce")});
    EXPECT_TRUE(App().Executed.isEmpty());
}

TEST_F(ObjectToolBar, PressingTheRunningActionEndsItAndTheModesOnTop)
{
    // Bottom to top the chain is select, tran, zoom, move view. Ending tran first asks for move
    // view, then zoom, then tran, and leaves select, which lay below it.
    Omd->Push(omGrfSelect, dbaNone);
    Omd->Push(omGrfTran, dbaTran);
    Omd->Push(omZoom, dbaNone);
    Omd->Push(omMoveView, dbaNone);
    Start();
    A(dbaTran)->trigger();
    EXPECT_EQ(Omd->Asked, (QList<TOperatingModeType>{omMoveView, omZoom, omGrfTran}));
    ASSERT_EQ(Omd->Chain.size(), 1);
    EXPECT_EQ(Omd->ActiveMode(), omGrfSelect);
    // Pressing a running action only ends it; it is not started again.
    EXPECT_TRUE(App().Executed.isEmpty());
}

TEST_F(ObjectToolBar, AModeThatRefusesToEndStopsTheEnding)
{
    Omd->Push(omGrfTran, dbaTran);
    Omd->Push(omZoom, dbaNone);
    // Zoom lies on top and refuses, so the ending stops there: tran is not even asked, and both
    // modes keep running.
    Omd->Refusing = {omZoom};
    Start();
    A(dbaTran)->trigger();
    EXPECT_EQ(Omd->Asked, QList<TOperatingModeType>{omZoom});
    EXPECT_EQ(Omd->Chain.size(), 2);
}

TEST_F(ObjectToolBar, AnActionNotRunningIsRunByTheApplication)
{
    Start();
    A(dbaGroup)->trigger();
    EXPECT_EQ(App().Executed, QList<int>{int(dbaGroup)});
    // With no mode running there is nothing to end, so the dispatcher receives no request.
    EXPECT_TRUE(Omd->Asked.isEmpty());
}

// ---------------------------------------------------------------- the context menu

TEST_F(ObjectToolBar, TheContextMenuListsTheEnabledPopupActionsOnly)
{
    // A refusal disables dbaDelete, which is why its entry is missing from the menu below.
    App().Refused[dbaDelete] = u("Zamčeno");
    Start();
    Bar->ActionsMenuPopup(10, 10);
    const QStringList entries = Entries(Bar->TBXActionPopupMenu->actions());
    EXPECT_TRUE(Bar->TBXActionPopupMenu->isVisible());
    EXPECT_EQ(entries.count(u("-")), 5);
    // Cut and the two pastes appear here although the bar has no buttons for them; the menu takes
    // its rows from another place in the table.
    for (const char* name : {"A_GrfCut", "A_GrfCopy", "A_AppPaste", "A_GrfPaste", "A_Group", "A_Tran"})
        EXPECT_TRUE(entries.contains(u(name))) << name;
    // Never the dropper, and not what cannot run now.
    EXPECT_FALSE(entries.contains(u("A_GrfDropper")));
    EXPECT_FALSE(entries.contains(u("A_GrfDelete")));
    EXPECT_TRUE(entries.contains(u("sub:Prohlížení externích databází")));
    Bar->TBXActionPopupMenu->hide();
}

TEST_F(ObjectToolBar, TheContextMenuSubmenuAsksTheLayerAsItOpens)
{
    Start();
    Bar->ActionsMenuPopup(10, 10);
    QMenu* sub = nullptr;
    for (QAction* a : Bar->TBXActionPopupMenu->actions())
        if (a->menu() && a->text() == u("Prohlížení externích databází"))
            sub = a->menu();
    ASSERT_TRUE(sub);
    // Emitted by hand, because the submenu is filled as it opens and the test never opens it.
    Q_EMIT sub->aboutToShow();
    EXPECT_EQ(Layers->Grf->Popups, 1);
    // The single entry is the one the layer's double added, so nothing else was put into the
    // submenu.
    EXPECT_EQ(Entries(sub->actions()).size(), 1);
    Bar->TBXActionPopupMenu->hide();
}

TEST_F(ObjectToolBar, WithNothingEnabledTheContextMenuSaysSo)
{
    // Refuses the whole table, so that no action is left for the menu.
    for (unsigned i = 0; i < DBActionCount; ++i)
        App().Refused[int(i)] = u("ne");
    Start();
    Bar->ActionsMenuPopup(10, 10);
    const QList<QAction*> actions = Bar->TBXActionPopupMenu->actions();
    // Separators are filtered out, as the test is concerned only with real entries.
    QList<QAction*> items;
    for (QAction* a : actions)
        if (!a->isSeparator())
            items << a;
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->text(), u("Nenalezena žádná akce"));
    EXPECT_FALSE(items.first()->isEnabled());
    EXPECT_EQ(items.first()->statusTip(),
              u("Pro zjištění proč není k dispozici některá z akcí najeďte myší nad ikonu akce v Nástrojích objektu"));
    Bar->TBXActionPopupMenu->hide();
}

// ---------------------------------------------------------------- shared keys

struct TKeyCase
{
    const char* Name;
    // Actions the application refuses in this case, which leaves them disabled.
    QList<int> Refused;
    // Object name of the action expected to answer the key; empty when none should.
    const char* Holder;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TKeyCase. It keeps failure messages readable.
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Name; }

// Joins the fixture with the parameter, so a case has the same bar and doubles as the plain tests.
class ObjectToolKeys : public ObjectToolBar, public testing::WithParamInterface<TKeyCase>
{
};

TEST_P(ObjectToolKeys, ShiftCtrlSGoesToTheFirstEnabledHolder)
{
    const TKeyCase& c = GetParam();
    for (int a : c.Refused)
        App().Refused[a] = u("ne");
    Start();
    Main->show();
    Main->activateWindow();
    // Qt delivers window shortcuts only to the active window; without the wait the key could be
    // lost and the test would fail at random.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    Idle();
    // Drops whatever ran before, so that only the result of the key press is compared.
    App().Executed.clear();
    QTest::keyClick(Main.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // With both holders disabled the key must do nothing, and there is no holder left to check.
    if (QString::fromLatin1(c.Holder).isEmpty()) {
        EXPECT_TRUE(App().Executed.isEmpty());
        return;
    }
    const TDBAction holder = QString::fromLatin1(c.Holder) == u("A_RdnConnect") ? dbaRdnConnect : dbaSituation;
    EXPECT_EQ(App().Executed, QList<int>{int(holder)});
    // The key has to be set on the action that answered: with dbaRdnConnect refused, dbaSituation
    // carries it.
    EXPECT_EQ(A(holder)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}

// The three cases cover both holders enabled, only the second, and none. The names become part of
// the test names, so they may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectToolKeys,
                         testing::Values(TKeyCase{"both_enabled", {}, "A_RdnConnect"},
                                         TKeyCase{"redirect_disabled", {dbaRdnConnect}, "A_Situation"},
                                         TKeyCase{"both_disabled", {dbaRdnConnect, dbaSituation}, ""}),
                         [](const testing::TestParamInfo<TKeyCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ObjectToolBar, CtrlCCopiesOnceThroughTheKernelsCopy)
{
    Start();
    Main->show();
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    Idle();
    // Needed for the result to mean something: if the bar's copy were disabled, it could not
    // compete for the key at all.
    ASSERT_TRUE(A(dbaCopy)->isEnabled());
    QTest::keyClick(Main.get(), Qt::Key_C, Qt::ControlModifier);
    // Exactly one copy, made by the kernel's command; the bar's action must not reach the
    // application as well.
    EXPECT_EQ(Kernel->Copies, 1);
    EXPECT_FALSE(App().Executed.contains(int(dbaCopy)));
}

TEST_F(ObjectToolBar, NoTwoEnabledActionsShareAKeySequence)
{
    Start();
    QHash<QKeySequence, QString> holders;
    // Goes through the whole registry, so a clash between the bar and the main menu or the
    // kernel's module is found too.
    for (QAction* a : Gui->Actions().InRegistrationOrder()) {
        if (!a->isEnabled() || !a->isVisible())
            continue;
        for (const QKeySequence& k : a->shortcuts()) {
            EXPECT_FALSE(holders.contains(k))
                << k.toString().toStdString() << ": " << holders.value(k).toStdString() << " and "
                << a->objectName().toStdString();
            holders.insert(k, a->objectName());
        }
    }
    // Guards against an empty pass: without enough collected keys the loop above would prove
    // nothing.
    EXPECT_GT(holders.size(), 10);
}

TEST_F(ObjectToolBar, TheObjectMenuShowsTheCurrentStateAsItOpens)
{
    Start();
    // Set after Start and without a call to Idle, so the action is still enabled from the earlier
    // update. Only the refresh done by ObjectsMenuPopup can disable it.
    App().Refused[dbaGroup] = u("Nic");
    Bar->ObjectsMenuPopup();
    EXPECT_FALSE(A(dbaGroup)->isEnabled());
}

} // namespace tbobjecttooltest

#include "TbObjectToolTest.moc"
