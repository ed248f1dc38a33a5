// The GUI registry: actions by name, action modules through their life
// cycle, coalesced idle updates, default and stored shortcuts.
#include "kernel/app/MapGUI.h"
#include "kernel/base/gui/HintMarkup.h"
#include "kernel/app/MapWindows.h"
#include "kernel/app/MapMainForm.h"

#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Order of the calls into the test modules. It is shared by the tests of this program part, so
// SetUp clears it.
QStringList Journal;

// The module most tests work on. It records its steps, can fail in its update and has one stored
// setting, which shows whether configuration travels through the registry.
class TModuleA : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TModuleA(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(QStringLiteral("ModuleA"));
        // The tests reach the actions by position: Actions[0] is A_Save with the default Ctrl+S,
        // Actions[1] is A_Open without a shortcut. Adding one in front would shift them.
        AddAction(QStringLiteral("A_Save"), QStringLiteral("Uložit"), scCtrl | 'S');
        AddAction(QStringLiteral("A_Open"), QStringLiteral("Otevřít"));
    }
    void Activate() override { Journal << QStringLiteral("A.Activate"); }
    void Deactivate() override { Journal << QStringLiteral("A.Deactivate"); }
    void UpdateActions() override
    {
        // Recorded before the exception, so the journal shows the attempt even when the update
        // fails.
        Journal << QStringLiteral("A.UpdateActions");
        if (Raise)
            throw Exception(QStringLiteral("akce nejde obnovit"));
    }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        // The section is part of the entry, which lets a test check the path that the registry
        // builds for a module.
        Journal << QStringLiteral("A.Load ") + Section;
        Value = Cfg->ReadInteger(Section, QStringLiteral("Value"), 0);
    }
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        Cfg->WriteInteger(Section, QStringLiteral("Value"), Value);
    }
    bool Raise = false;
    int Value = 0;
};

// A second module, registered after the first. It records neither a deactivation nor a load, so
// the journal of a full cycle has those entries for ModuleA alone.
class TModuleB : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TModuleB(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(QStringLiteral("ModuleB"));
        AddAction(QStringLiteral("A_Print"), QStringLiteral("Tisk"), scCtrl | 'P');
    }
    void Activate() override { Journal << QStringLiteral("B.Activate"); }
    void UpdateActions() override { Journal << QStringLiteral("B.UpdateActions"); }
};

// A module whose action takes a name that is taken already (other case).
class TModuleDup : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TModuleDup(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        AddAction(QStringLiteral("a_save"), QStringLiteral("Znovu"));
    }
};

// A module that only its creator brings in.
class TModuleByClass : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TModuleByClass(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(QStringLiteral("ModuleByClass"));
        AddAction(QStringLiteral("A_ByClass"), QStringLiteral("Podle třídy"));
    }
};

// A registry with two modules over a real main window. Main is declared before Gui, so it is
// destroyed after the fixture's reference to the registry that was built on it.
class GuiRegistry : public testing::Test
{
protected:
    void SetUp() override
    {
        Journal.clear();
        FSaved = Map;
        Map = std::make_shared<TMapInterface>();
        Gui = std::make_shared<TMapGUI>(&Main);
        Map->SetGUI(Gui);
        // The registry's own steps are watched here; the map windows that
        // open at its activation (and ask for updates) are tested apart.
        Gui->SetMapWindows(std::make_shared<TMapWindows>(nullptr));
        // The order of registration matters: the tests expect ModuleA's entries before those of
        // ModuleB. Both pointers are borrowed, and the fixture does not free them.
        A = Gui->RegisterActionModule<TModuleA>();
        B = Gui->RegisterActionModule<TModuleB>();
    }
    void TearDown() override
    {
        // Puts back the map of before, which also drops the test map's hold on the registry while
        // Main still exists.
        Map = FSaved;
        AppState = 0;
    }
    TMapMainForm Main;
    std::shared_ptr<TMapGUI> Gui;
    TModuleA* A = nullptr;
    TModuleB* B = nullptr;

private:
    IMapInterfacePtr FSaved;
};

} // namespace

TEST_F(GuiRegistry, ActionsAreFoundByNameWithoutRegardToCaseAndLeaveWhenFreed)
{
    // Two actions of ModuleA and one of ModuleB.
    EXPECT_EQ(Gui->Actions().Count(), 3);
    EXPECT_EQ(Gui->Actions().Find(QStringLiteral("a_SAVE")), A->Actions[0]);
    EXPECT_EQ(Gui->Actions().Find(QStringLiteral("A_Nic")), nullptr);
    // In the order of the names.
    EXPECT_EQ(Gui->Actions().Action(0)->objectName(), QStringLiteral("A_Open"));
    // The action is taken out of the module's list before it is deleted, so no dangling pointer
    // stays there. The registry is not told; it has to notice the destruction by itself.
    delete A->Actions.takeLast();
    EXPECT_EQ(Gui->Actions().Count(), 2);
    EXPECT_EQ(Gui->Actions().Find(QStringLiteral("A_Open")), nullptr);
}

TEST_F(GuiRegistry, ADuplicateActionNameInOtherCaseIsRefused)
{
    // "a_save" differs from "A_Save" in case alone and so counts as the same name. The refusal
    // must leave the first owner in place, which the next check confirms.
    EXPECT_THROW(Gui->RegisterActionModule<TModuleDup>(), Exception);
    EXPECT_EQ(Gui->Actions().Find(QStringLiteral("A_Save")), A->Actions[0]);
}

TEST_F(GuiRegistry, FindActionModuleByNameWithoutRegardToCase)
{
    EXPECT_EQ(Gui->FindActionModule(QStringLiteral("moduleb")), B);
    EXPECT_EQ(Gui->FindActionModule(QStringLiteral("ModuleC")), nullptr);
}

TEST_F(GuiRegistry, AModuleCreatorBringsItsModuleInOnceAndNeedsTheRegistry)
{
    const QString className = QStringLiteral("TModuleByClass");
    RegisterActionModuleCreator<TModuleByClass>(className, QStringLiteral("ModuleByClass"));
    // The creators' registry is shared by the whole program. The guard removes the entry even when
    // the ASSERT below leaves the test early.
    const auto forget = qScopeGuard([&] { RegisterClassCreator(className, {}); });
    QVariantMap params;
    EXPECT_TRUE(RunClassCreator(className, params, QStringLiteral("test")));
    // The second run succeeds too but finds the module by its object name and adds nothing: two
    // modules from SetUp and this one make 3, and its single action raises 3 actions to 4.
    EXPECT_TRUE(RunClassCreator(className, params, QStringLiteral("test")));
    ASSERT_EQ(Gui->ActionModules().size(), 3);
    EXPECT_EQ(Gui->ActionModules().last(), Gui->FindActionModule(QStringLiteral("ModuleByClass")));
    EXPECT_EQ(Gui->Actions().Count(), 4);
    // The creator reaches the registry through Map, so without one it reports failure.
    Map->SetGUI(nullptr);
    EXPECT_FALSE(RunClassCreator(className, params, QStringLiteral("test")));
}

TEST_F(GuiRegistry, ManyRequestsBeforeIdleGiveOneUpdateAndNoneBeforeActivation)
{
    // A request before the activation is not counted, even when the event loop gets its turn.
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    EXPECT_EQ(Gui->UpdateCount(), 0);
    Gui->Activate();
    // Requests only mark that an update is wanted; fifty of them before the loop runs are served
    // by a single pass.
    for (int i = 0; i < 50; ++i)
        Gui->RefreshControls();
    QCoreApplication::processEvents();
    EXPECT_EQ(Gui->UpdateCount(), 1);
    // Without a request the idle does nothing.
    Gui->UpdateControls();
    EXPECT_EQ(Gui->UpdateCount(), 1);
}

// The disabled commands say why, in their own hint's place, and take that
// hint back when the process ends; one that gave its own reason keeps it.
TEST_F(GuiRegistry, ABusyProgramDisablesTheActionsAtTheNextUpdateAndItsEndEnablesThem)
{
    QAction* plain = A->Actions[0];
    plain->setStatusTip(QStringLiteral("Paleta barev"));
    QAction* hintless = B->Actions[0];
    QAction* reasoned = A->Actions.size() > 1 ? A->Actions[1] : nullptr;
    ASSERT_NE(reasoned, nullptr);
    bool data = false;
    // The condition is never met in this test, so this action has a reason of its own to be
    // disabled, before, during and after the busy time.
    A->RequireData(reasoned, [&data] { return data; }, QStringLiteral("Vrstva Oblasti vlivu"));
    Gui->Activate();
    // The state alone changes no action. The actions follow at the next update, which is why a
    // request and a turn of the event loop come after each change of state.
    SetAppState(2);
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_FALSE(hintless->isEnabled());
    const QString busy = QStringLiteral("%LOGTEXT:Právě probíhá kreslení nebo identifikace!\\");
    // The reason is put in front of the action's own hint, as prefix, reason, backslash, hint. An
    // action without a hint gets the first three parts alone.
    EXPECT_EQ(HintMarkup(*plain), busy + QStringLiteral("Paleta barev"));
    EXPECT_EQ(HintMarkup(*hintless), busy);
    // The missing data win over the busy program: the module's reason is not replaced by the
    // general one.
    EXPECT_EQ(HintMarkup(*reasoned), QStringLiteral("%LOGTEXT:Vrstva Oblasti vlivu nemá zatím data\\"));
    ResetAppState(2);
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_EQ(plain->statusTip(), QStringLiteral("Paleta barev"));
    // No tooltip was set in this test, yet after the busy time it shows the status tip's text, so
    // both places end up with the action's own hint.
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Paleta barev"));
    EXPECT_TRUE(hintless->statusTip().isEmpty());
    // The end of the busy time does not enable what is disabled for another reason.
    EXPECT_FALSE(reasoned->isEnabled());
}

TEST_F(GuiRegistry, ARaisingModuleIsLoggedAndTheOthersStillUpdate)
{
    karbo::test::LogCapture log;
    Gui->Activate();
    // Set after the activation, and the journal cleared with it, so the entries below come from
    // one update.
    A->Raise = true;
    Journal.clear();
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    // ModuleB comes after the failing module, so its entry shows that the exception was caught for
    // one module and not for the whole pass. The log line names the class and the step before the
    // message.
    EXPECT_EQ(Journal, (QStringList{"A.UpdateActions", "B.UpdateActions"}));
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("TModuleA.UpdateControls: akce nejde obnovit")});
}

TEST_F(GuiRegistry, DefaultShortCutsAreTakenAtActivation)
{
    // The defaults are collected at the activation; until then even an action with a shortcut
    // answers 0.
    EXPECT_EQ(Gui->DefaultShortCut(QStringLiteral("A_Save")), 0);
    Gui->Activate();
    EXPECT_EQ(Gui->DefaultShortCut(QStringLiteral("a_save")), TShortCut(scCtrl | 'S'));
    // An action without a shortcut and an unknown name both give 0, so a caller cannot tell them
    // apart by this value.
    EXPECT_EQ(Gui->DefaultShortCut(QStringLiteral("A_Open")), 0);
    EXPECT_EQ(Gui->DefaultShortCut(QStringLiteral("A_Nic")), 0);
}

TEST_F(GuiRegistry, StoredShortCutsApplyAtActivationAndARemovedDefaultIsZero)
{
    // Ctrl+O for A_Open, the default of A_Print removed, a bad value for
    // A_Save that keeps its default.
    Gui->ShortCutsTemplate.Data = QStringLiteral("<ShortCuts><a_open>%1</a_open><A_Print>0</A_Print><A_Save>x</A_Save>"
                                        "</ShortCuts>")
                             .arg(scCtrl | 'O');
    Gui->Activate();
    EXPECT_EQ(A->Actions[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    // A stored 0 means no shortcut at all, unlike "x", which is no number and leaves Ctrl+S on
    // A_Save.
    EXPECT_TRUE(B->Actions[0]->shortcut().isEmpty());
    EXPECT_EQ(A->Actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The default of the removed one is still known.
    EXPECT_EQ(Gui->DefaultShortCut(QStringLiteral("A_Print")), TShortCut(scCtrl | 'P'));
}

TEST_F(GuiRegistry, ModulesGoThroughTheirStepsAndKeepTheirSettings)
{
    auto cfg = TMapCfgStorage::Create();
    // A module's section is "ActionModules\Map\" followed by its class name, not its object name,
    // so renaming the class would lose the stored settings.
    cfg->WriteInteger(QStringLiteral("ActionModules\\Map\\TModuleA"), QStringLiteral("Value"), 7);
    cfg->WriteBoolean(QStringLiteral("Docks\\Map"), QStringLiteral("LockTools"), true);
    // The bar exists before the configuration is loaded, so that loading the lock has something to
    // fix in place.
    auto* bar = Main.addToolBar(QStringLiteral("Pohled"));
    Gui->LoadConfiguration(cfg);
    EXPECT_EQ(A->Value, 7);
    EXPECT_TRUE(Gui->LockTools());
    EXPECT_FALSE(bar->isMovable());
    Gui->Activate();
    Gui->Deactivate();
    // Loading comes before activation, and the modules follow their order of registration. No
    // update appears, since the event loop is not run here.
    EXPECT_EQ(Journal, (QStringList{"A.Load ActionModules\\Map\\TModuleA", "A.Activate", "B.Activate",
                                    "A.Deactivate"}));
    // Changed from the loaded 7, so a 9 in the saved storage can come only from asking the module
    // again, not from the old configuration.
    A->Value = 9;
    Gui->SetLockTools(false);
    auto saved = TMapCfgStorage::Create();
    Gui->SaveConfiguration(saved);
    EXPECT_EQ(saved->ReadInteger(QStringLiteral("ActionModules\\Map\\TModuleA"), QStringLiteral("Value"), 0), 9);
    // The default given here is true, the opposite of the expected value, so a setting that was
    // not written fails the check. The 0 in the line above serves the same end.
    EXPECT_FALSE(saved->ReadBoolean(QStringLiteral("Docks\\Map"), QStringLiteral("LockTools"), true));
    EXPECT_TRUE(bar->isMovable());
}

TEST_F(GuiRegistry, TheAutomaticLockRunsTheProgramLockOfTheRegistry)
{
    // "A_Lock" locks selected objects; the idle program locks itself.
    auto* m = new TMapActionModule;
    int objectLocks = 0, programLocks = 0;
    QObject::connect(m->AddAction(QStringLiteral("A_Lock"), QStringLiteral("Zamknout objekty")), &QAction::triggered,
                     [&] { ++objectLocks; });
    QObject::connect(m->AddAction(QStringLiteral("A_SystemLock"), QStringLiteral("Zamknout")), &QAction::triggered,
                     [&] { ++programLocks; });
    Gui->RegisterActionModule(m);
    TMapMainForm::LockAction();
    EXPECT_EQ(programLocks, 1);
    EXPECT_EQ(objectLocks, 0);
    // Without the action nothing runs.
    delete m;
    TMapMainForm::LockAction();
    EXPECT_EQ(programLocks, 1);
}

// A command whose piece is missing is disabled, whatever its module's update
// decided, and its hint says why; with its piece it is left as the update
// had it.
struct TPieceCase
{
    const char* name;
    bool NotBuilt;   // no piece at all, rather than a class name
    bool Registered; // the class name has a piece
    bool Enabled;
    const char* Hint;
};
void PrintTo(const TPieceCase& c, std::ostream* os) { *os << c.name; }

// GuiRegistry is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class MissingPiece : public GuiRegistry, public testing::WithParamInterface<TPieceCase>
{
};

TEST_P(MissingPiece, TheCommandIsEnabledOnlyWithItsPieceAndOtherwiseSaysWhy)
{
    const TPieceCase& c = GetParam();
    const QString name = QStringLiteral("TTestSaveDlg");
    QAction* save = A->Actions[0];
    // The own hint is set in both places, since the checks below compare the tooltip and the
    // status tip with the result.
    save->setToolTip(QStringLiteral("Uloží mapu"));
    save->setStatusTip(QStringLiteral("Uloží mapu"));
    if (c.NotBuilt)
        A->MarkNotBuilt(save);
    else
        A->RequireClass(save, name);
    // Registered after RequireClass, so the presence of the class is looked up at the update and
    // not when the requirement is made.
    if (c.Registered)
        RegisterClassCreator(name, [](QVariantMap&) { return true; });
    // The registry answers before any menu or update asks.
    EXPECT_EQ(IsClassRegistered(name), c.Registered);
    Gui->Activate();
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    // Taken out of the shared registry before the checks. The update has already run, so the state
    // of the action below is still the one decided with the piece in place.
    RegisterClassCreator(name, {});
    EXPECT_EQ(save->isEnabled(), c.Enabled);
    EXPECT_EQ(HintMarkup(*save), QString::fromUtf8(c.Hint));
    // The markup with its prefix is kept for HintMarkup, while what the user reads is the
    // converted text. The check for a leading percent sign makes sure that no raw markup shows.
    EXPECT_EQ(save->toolTip(), ReadableHint(QString::fromUtf8(c.Hint)));
    EXPECT_EQ(save->statusTip(), save->toolTip());
    EXPECT_FALSE(save->toolTip().startsWith(u'%')) << save->toolTip().toStdString();
    // The requirement belongs to one action; its neighbour in the same module stays enabled.
    EXPECT_TRUE(A->Actions[1]->isEnabled());
}

// With the class registered the hint stays plain. A missing class adds the reason with the class
// name in brackets, and a command marked as not built has no class to name, so its reason stands
// without brackets.
INSTANTIATE_TEST_SUITE_P(
    GuiRegistry, MissingPiece,
    testing::Values(TPieceCase{"Registered", false, true, true, "Uloží mapu"},
                    TPieceCase{"ClassMissing", false, false, false,
                               "%LOGTEXT:Tato funkce v programu zatím chybí (TTestSaveDlg)\\Uloží mapu"},
                    TPieceCase{"NotBuilt", true, false, false, "%LOGTEXT:Tato funkce v programu zatím chybí\\Uloží mapu"}),
    karbo::test::CaseName());

// A command whose data a fresh installation does not have yet is disabled
// with that reason; once the data are there it is enabled again and shows
// its own hint.
TEST_F(GuiRegistry, ACommandWithoutItsDataSaysSoUntilTheDataCome)
{
    QAction* list = A->Actions[0];
    list->setToolTip(QStringLiteral("Seznam oblastí vlivu"));
    list->setStatusTip(QStringLiteral("Seznam oblastí vlivu"));
    bool data = false;
    // The condition holds a reference to the local flag and is asked again at an update, so
    // switching the flag below is enough for the next one to decide differently.
    A->RequireData(list, [&data] { return data; }, QStringLiteral("Vrstva Oblasti vlivu"));
    Gui->Activate();
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(HintMarkup(*list), QStringLiteral("%LOGTEXT:Vrstva Oblasti vlivu nemá zatím data\\Seznam oblastí vlivu"));
    // Changing the flag does not touch the action by itself; the request after it brings the
    // update that enables the action and restores both hints.
    data = true;
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->statusTip(), QStringLiteral("Seznam oblastí vlivu"));
    EXPECT_EQ(list->toolTip(), QStringLiteral("Seznam oblastí vlivu"));
}

#include "MapGUITest.moc"
