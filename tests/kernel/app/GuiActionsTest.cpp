// The user-interface settings commands: their rights, their visibility by
// those rights, their state while a long process runs, and the login piece
// that brings them into the GUI registry.
#include "kernel/app/GuiActions.h"

#include "kernel/app/DisplayPieces.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"

#include "GuiRegistryFixture.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "support/SysAdminDouble.h"

#include <QAction>
#include <gtest/gtest.h>

namespace guiactionstest {

namespace {

// Keeps each registration as one text line, "name path | group number | description path", so a
// test can compare the whole list at once, order and count included.
class TRightsRecorder : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        // DefaultGroups is written as a number, so the 1 in the expected lines is the value of
        // TSystemGroup, not a name.
        Lines << Name.join('\\') + QStringLiteral(" | ") + QString::number(DefaultGroups) + QStringLiteral(" | ") +
                     Description.join('\\');
    }
    QStringList Lines;
};

// Grants exactly the names in Granted. Changing the list tells the module nothing by itself; the
// tests follow each change with RefreshRights.
class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 0; }
    QStringList Granted;
};

class GuiActions : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because it creates Gui, which the next line uses.
        TGuiRegistryTest::SetUp();
        Module = Gui->RegisterActionModule<TGuiActions>();
    }
    void TearDown() override
    {
        // Clears the state that ALongProcessDisablesBoth sets, also when that test ends before its
        // own reset.
        ResetAppState(2);
        TGuiRegistryTest::TearDown();
    }
    TGuiActions* Module = nullptr;
};

} // namespace

// The comparison is exact: an extra right, a missing one or another order fails. The parts of a
// name and of its description are joined with backslashes by the recorder.
TEST_F(GuiActions, RegistersTheRightsOfBothEditors)
{
    auto rights = std::make_shared<TRightsRecorder>();
    Module->RegisterRights(rights);
    EXPECT_EQ(rights->Lines,
              QStringList({QStringLiteral("Settings\\CustomToolBars\\Edit | 1 | Nastavení\\Uživatelské nástrojové "
                                          "panely\\Editace"),
                           QStringLiteral("Settings\\ShortCuts\\Edit | 1 | Nastavení\\Horké klávesy\\Editace")}));
}

// The two rights are granted in turn on the same module, so a refresh has to hide a command it
// showed before as well as show a hidden one.
TEST_F(GuiActions, EachEditorIsSeenOnlyWithItsRight)
{
    auto rights = std::make_shared<TGranted>();
    rights->Granted = {QStringLiteral("Settings\\CustomToolBars\\Edit")};
    Module->RefreshRights(rights);
    EXPECT_TRUE(Module->A_CustomToolBarsEdit->isVisible());
    EXPECT_FALSE(Module->A_ShortCuts->isVisible());
    // The assignment replaces the list, so the tool bar right is withdrawn in the same step that
    // grants the shortcut right.
    rights->Granted = {QStringLiteral("Settings\\ShortCuts\\Edit")};
    Module->RefreshRights(rights);
    EXPECT_FALSE(Module->A_CustomToolBarsEdit->isVisible());
    EXPECT_TRUE(Module->A_ShortCuts->isVisible());
    // Without a rights manager nobody holds them.
    Module->RefreshRights(nullptr);
    EXPECT_FALSE(Module->A_ShortCuts->isVisible());
}

// RefreshRights settles what is visible and UpdateActions what is enabled, so UpdateActions runs
// again after each change of state or rights.
TEST_F(GuiActions, ALongProcessDisablesBoth)
{
    auto rights = std::make_shared<TGranted>();
    rights->Granted = {QStringLiteral("Settings\\CustomToolBars\\Edit"), QStringLiteral("Settings\\ShortCuts\\Edit")};
    Module->RefreshRights(rights);
    Module->UpdateActions();
    // The starting point: both commands are enabled before the process begins, so the later
    // disabled state can come from nothing but SetAppState.
    EXPECT_TRUE(Module->A_CustomToolBarsEdit->isEnabled());
    EXPECT_TRUE(Module->A_ShortCuts->isEnabled());
    SetAppState(2);
    Module->UpdateActions();
    EXPECT_FALSE(Module->A_CustomToolBarsEdit->isEnabled());
    EXPECT_FALSE(Module->A_ShortCuts->isEnabled());
    // The process state is cleared before the rights are taken away, so that the last check rests
    // on the missing rights alone.
    ResetAppState(2);
    rights->Granted.clear();
    Module->RefreshRights(rights);
    Module->UpdateActions();
    // An invisible command is not enabled either.
    EXPECT_FALSE(Module->A_ShortCuts->isEnabled());
}

TEST_F(GuiActions, TheyAreSettingsActionsWithTheirImagesAndTheirEditorsFindThem)
{
    // The name is given in lower case here and in mixed case on the next line; the registry has to
    // find the action either way.
    EXPECT_EQ(Gui->Actions().Find(QStringLiteral("a_customtoolbarsedit")), Module->A_CustomToolBarsEdit);
    EXPECT_EQ(Gui->Actions().Find(QStringLiteral("A_ShortCuts")), Module->A_ShortCuts);
    EXPECT_EQ(Module->A_CustomToolBarsEdit->text(), QStringLiteral("Vlastní nástrojové panely"));
    EXPECT_EQ(Module->A_CustomToolBarsEdit->statusTip(),
              QStringLiteral("Dialog pro nastavení vlastních nástrojových panelů"));
    // toInt() yields 0 for a property that was not set, so an expected number other than 0 also
    // proves that the property exists.
    EXPECT_EQ(Module->A_CustomToolBarsEdit->property("ImageIndex").toInt(), 523);
    EXPECT_EQ(Module->A_ShortCuts->property("ImageIndex").toInt(), 532);
    // Walks the module's own list, so an action added to it later is held to the same category.
    for (QAction* a : Module->Actions)
        EXPECT_EQ(a->property("Category").toString(), QStringLiteral("Nastavení"));
}

namespace {

// Who is logged in: an administrator or not.
class TAdmin : public karbo::test::TSysAdminDouble
{
public:
    // Read anew at each GetActiveUserRec call, so a test can set it after the module was
    // registered.
    bool Administrator = false;
    TUserRec GetActiveUserRec() override
    {
        // Just the administrator flag is filled in; the rest of the record stays as its
        // construction leaves it.
        TUserRec r;
        r.Common.Properties.Administrator = Administrator;
        return r;
    }
};

// Reports the modes a test puts into Running, and none until then. RunningModes returns a copy, so
// a caller cannot change the set.
class TRunningModes : public IMapOMD
{
public:
    void RefreshCfg() override {}
    TOperatingModeTypes Running;
    TOperatingModeTypes RunningModes() override { return Running; }
};

// Adds what the key command depends on: a user, the running modes and a dialog registered under
// its class name. DialogRuns counts how often that dialog was asked for.
class GuiActionsApiKey : public GuiActions
{
protected:
    void SetUp() override
    {
        // The module is registered in here, before the user and the modes are in Map, so it has to
        // look them up later, when Refresh runs.
        GuiActions::SetUp();
        Map->SetSysAdmin(Admin);
        Map->SetOMD(Modes);
        // Stands in for the dialog: it opens nothing, counts the run and reports success.
        RegisterClassCreator(TGuiActions::ApiKeyDialogClass, [this](QVariantMap&) {
            ++DialogRuns;
            return true;
        });
    }
    void TearDown() override
    {
        // The creator captures this fixture and the registry of creators outlives it. An empty
        // creator removes the name, so no later test can call into a destroyed object.
        RegisterClassCreator(TGuiActions::ApiKeyDialogClass, {});
        GuiActions::TearDown();
    }
    // Applies the given rights and then recomputes the enabled state. The rights come first
    // because an invisible command must not be enabled.
    void Refresh(const QStringList& Granted)
    {
        auto rights = std::make_shared<TGranted>();
        rights->Granted = Granted;
        Module->RefreshRights(rights);
        Module->UpdateActions();
    }
    std::shared_ptr<TAdmin> Admin = std::make_shared<TAdmin>();
    std::shared_ptr<TRunningModes> Modes = std::make_shared<TRunningModes>();
    int DialogRuns = 0;
};

// The rights of the two editors. The key item has none here, since it depends on the administrator
// flag.
const QStringList cBothEditors = {QStringLiteral("Settings\\CustomToolBars\\Edit"),
                                  QStringLiteral("Settings\\ShortCuts\\Edit")};

} // namespace

// The reverse of APlainUserNeverSeesIt: no rights but the administrator flag, which must show the
// key item and leave both editors hidden.
TEST_F(GuiActionsApiKey, AnAdministratorWithoutTheEditorRightsSeesOnlyTheKeyItem)
{
    Admin->Administrator = true;
    Refresh({});
    EXPECT_FALSE(Module->A_CustomToolBarsEdit->isVisible());
    EXPECT_FALSE(Module->A_ShortCuts->isVisible());
    EXPECT_TRUE(Module->actStreetViewApiKey->isVisible());
    EXPECT_TRUE(Module->actStreetViewApiKey->isEnabled());
    EXPECT_EQ(Module->actStreetViewApiKey->text(), QStringLiteral("Nastavení Google API Key ..."));
    EXPECT_EQ(Module->actStreetViewApiKey->property("ImageIndex").toInt(), 616);
    // Triggering goes through the class creator registry to the fixture's creator, which raises
    // DialogRuns from 0 to 1.
    Module->actStreetViewApiKey->trigger();
    EXPECT_EQ(DialogRuns, 1);
    // Without the Street View piece's dialog there is no key item.
    RegisterClassCreator(TGuiActions::ApiKeyDialogClass, {});
    // The user is still an administrator, so the missing creator is the one reason left for hiding
    // the item.
    Refresh({});
    EXPECT_FALSE(Module->actStreetViewApiKey->isVisible());
}

TEST_F(GuiActionsApiKey, APlainUserNeverSeesIt)
{
    Admin->Administrator = false;
    // Both editor rights are granted, so the key item can be hidden for no reason but the missing
    // administrator flag.
    Refresh(cBothEditors);
    EXPECT_TRUE(Module->A_ShortCuts->isVisible());
    EXPECT_FALSE(Module->actStreetViewApiKey->isVisible());
    EXPECT_FALSE(Module->actStreetViewApiKey->isEnabled());
}

TEST_F(GuiActionsApiKey, ABusyProgramDisablesAllThreeTheStreetViewModeOnlyTheKey)
{
    Admin->Administrator = true;
    Refresh(cBothEditors);
    SetAppState(asProcess);
    Module->UpdateActions();
    for (QAction* a : {Module->A_CustomToolBarsEdit, Module->A_ShortCuts, Module->actStreetViewApiKey})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The process state has to go before the mode is set; otherwise the two editors would stay
    // disabled and the effect of the mode could not be told apart.
    ResetAppState(asProcess);
    Modes->Running.Include(omStreetView);
    Module->UpdateActions();
    EXPECT_TRUE(Module->A_CustomToolBarsEdit->isEnabled());
    EXPECT_TRUE(Module->A_ShortCuts->isEnabled());
    EXPECT_FALSE(Module->actStreetViewApiKey->isEnabled());
}

TEST_F(GuiActionsApiKey, TheKeyItemFollowsTheShortcutItemBeforeTheClosingSeparator)
{
    // The main menu must be registered before Activate, which puts the module's items into its
    // settings submenu.
    Gui->RegisterToolBar<TTbMainMenu>();
    Module->Activate();
    const IMapMenuItemPtr settings = Gui->MainMenu()->GetItem(QStringLiteral("SettingsMnu"));
    ASSERT_NE(settings, nullptr);
    const int n = settings->ItemCount();
    // Keeps the index n - 3 from going below zero. The items are counted from the end, so entries
    // before them do not matter: with n = 5 the checks read 2, 3 and 4.
    ASSERT_GE(n, 3);
    EXPECT_EQ(settings->GetItem(n - 3)->Action(), Module->A_ShortCuts);
    EXPECT_EQ(settings->GetItem(n - 2)->Action(), Module->actStreetViewApiKey);
    EXPECT_EQ(settings->GetItem(n - 1)->Kind(), mikSeparator);
}

// Runs without the fixture, so it installs its own Map, window and registry and has to take them
// down itself.
TEST(GuiActionsLogin, TheLoginPieceRegistersTheModule)
{
    const IMapInterfacePtr saved = Map;
    Map = std::make_shared<TMapInterface>();
    // The registry gets a plain pointer to the window, so the window is created first and
    // destroyed last.
    auto main = std::make_unique<TMapMainForm>();
    auto gui = std::make_shared<TMapGUI>(main.get());
    Map->SetGUI(gui);
    RegisterDisplayStartupPieces();
    const TLoginGuiRegistrar registrar = FindLoginGuiPiece(QStringLiteral("TGuiActions"));
    // An empty registrar means the name is not registered, and calling it below would fail.
    ASSERT_TRUE(bool(registrar));
    // Being registered is not enough: the login goes through the names in LoginGuiPieces, so the
    // name must stand there too. QLatin1String compares the characters, not the pointers.
    EXPECT_NE(std::find_if(std::begin(LoginGuiPieces), std::end(LoginGuiPieces),
                           [](const char* s) { return QLatin1String(s) == QLatin1String("TGuiActions"); }),
              std::end(LoginGuiPieces));
    // The registrar takes no arguments, so it reaches the registry through the global Map set
    // above.
    registrar();
    // The module is found under its class name without the leading T.
    EXPECT_NE(gui->FindActionModule(QStringLiteral("GuiActions")), nullptr);
    EXPECT_NE(gui->Actions().Find(QStringLiteral("A_ShortCuts")), nullptr);
    // The creators are kept outside this test, so these names are emptied here and in the next
    // loop; later tests then do not find them.
    for (const char* name : {"TIdentMgr", "TPaintMgr", "TProcessControlMgr", "TViewControlMgr", "TSoundMgr"})
        RegisterServiceCreator(QLatin1String(name), {});
    for (const char* name : {"TTwProcessControl", "TTwLayerDisplay", "TGuiActions"})
        RegisterLoginGuiPiece(QLatin1String(name), {});
    Map->SetGUI(nullptr);
    gui.reset();
    main.reset();
    Map = saved;
}

} // namespace guiactionstest
