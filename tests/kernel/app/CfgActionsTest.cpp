// The settings menu's configuration command: seen only with its right, idle
// while a long process runs, first in the settings menu on F10, and opening
// the logged-in user's configuration editor.
#include "kernel/app/CfgActions.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/CfgMgr.h"
#include "support/SysAdminDouble.h"

#include "GuiRegistryFixture.h"

#include <QAction>
#include <gtest/gtest.h>

namespace cfgactionstest {

namespace {

// Stands in for the rights manager with a plain list of right names. The list starts empty, so
// nothing is granted until a test fills it.
class TGranted : public IRightsMgr
{
public:
    // The name must match an entry exactly, upper and lower case included.
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 0; }
    QStringList Granted;
};

// Records what the configuration editor was opened for.
class TCfgRecorder : public ICfgMgr
{
public:
    bool EditCfg(const TCardinalDynArray& Users, const QString& StartFrame) override
    {
        ++Opened;
        LastUsers = Users;
        LastStart = StartFrame;
        return true;
    }
    int Opened = 0;
    TCardinalDynArray LastUsers;
    // Starts as a non-empty text so that an empty start page passed to EditCfg can be told from a
    // call that never came.
    QString LastStart = QStringLiteral("unset");
};

class CfgActions : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use Map and Gui.
        TGuiRegistryTest::SetUp();
        Cfg = std::make_shared<TCfgRecorder>();
        Map->SetCfg(Cfg);
        // The logged-in user gets the id 7, which
        // OpensTheEditorForTheLoggedInUserWithoutAStartPage expects back in LastUsers.
        Map->SetSysAdmin(std::make_shared<karbo::test::TSysAdminDouble>(7));
        Module = Gui->RegisterActionModule<TCfgActions>();
        Rights = std::make_shared<TGranted>();
    }
    void TearDown() override
    {
        // The application state outlives the fixture. SeenOnlyWithTheRightAndIdleWhileBusy leaves
        // asProcess set, and without this reset the next test would find the command disabled.
        ResetAppState(asProcess);
        TGuiRegistryTest::TearDown();
    }
    // Brings the action to its final state in three steps: rights, then application state, then
    // missing services. Tests look at the action after all three, so a granted right alone need
    // not leave it enabled.
    void Grant(bool On)
    {
        Rights->Granted = On ? QStringList{QStringLiteral("Settings\\Cfg\\Edit")} : QStringList{};
        Module->RefreshRights(Rights);
        Module->UpdateActions();
        Module->DisableMissingPieces();
    }
    std::shared_ptr<TCfgRecorder> Cfg;
    std::shared_ptr<TGranted> Rights;
    TCfgActions* Module = nullptr;
};

} // namespace

TEST_F(CfgActions, IsASettingsCommandOnF10WithItsImage)
{
    // The registry must return the module's own action object, found by its lower-case name.
    EXPECT_EQ(Gui->Actions().Find(QStringLiteral("aeditcfg")), Module->aEditCfg);
    EXPECT_EQ(Module->aEditCfg->text(), QStringLiteral("Konfigurace ..."));
    EXPECT_EQ(Module->aEditCfg->statusTip(), QStringLiteral("Nastavení konfigurace aktivního uživatele"));
    EXPECT_EQ(Module->aEditCfg->property("Category").toString(), QStringLiteral("Nastavení"));
    EXPECT_EQ(Module->aEditCfg->property("ImageIndex").toInt(), 72);
    EXPECT_EQ(Module->aEditCfg->shortcut(), QKeySequence(Qt::Key_F10));
}

TEST_F(CfgActions, SeenOnlyWithTheRightAndIdleWhileBusy)
{
    Grant(false);
    EXPECT_FALSE(Module->aEditCfg->isVisible());
    EXPECT_FALSE(Module->aEditCfg->isEnabled());
    Grant(true);
    EXPECT_TRUE(Module->aEditCfg->isVisible());
    EXPECT_TRUE(Module->aEditCfg->isEnabled());
    SetAppState(asProcess);
    // Neither the rights nor the missing pieces are refreshed here, so UpdateActions alone has to
    // notice the busy state.
    Module->UpdateActions();
    EXPECT_FALSE(Module->aEditCfg->isEnabled());
}

TEST_F(CfgActions, DisabledWithItsReasonWithoutAConfigurationManager)
{
    // The module is already registered by now, so the calls inside Grant have to notice that the
    // manager is gone.
    Map->SetCfg(nullptr);
    Grant(true);
    EXPECT_FALSE(Module->aEditCfg->isEnabled());
}

TEST_F(CfgActions, OpensTheEditorForTheLoggedInUserWithoutAStartPage)
{
    // A disabled QAction ignores trigger(), so the right has to come first.
    Grant(true);
    Module->aEditCfg->trigger();
    EXPECT_EQ(Cfg->Opened, 1);
    EXPECT_EQ(Cfg->LastUsers, TCardinalDynArray{7});
    EXPECT_TRUE(Cfg->LastStart.isEmpty());
}

TEST_F(CfgActions, GoesFirstIntoTheSettingsMenu)
{
    // The menu bar has to exist before Activate, which puts the command into it.
    Gui->RegisterToolBar<TTbMainMenu>();
    Module->Activate();
    IMapMainMenu* menu = Gui->MainMenu();
    ASSERT_NE(menu, nullptr);
    const IMapMenuItemPtr settings = menu->GetItem(QStringLiteral("SettingsMnu"));
    ASSERT_NE(settings, nullptr);
    IMapMenuItemPtr item;
    for (int i = 0; i < settings->ItemCount() && !item; ++i)
        if (settings->GetItem(i)->Action() == Module->aEditCfg)
            item = settings->GetItem(i);
    ASSERT_NE(item, nullptr);
    // The position is the one the item reports, not the loop index at which it was found.
    EXPECT_EQ(item->Position(), 0);
    EXPECT_EQ(item->Kind(), mikItem);
}

TEST(CfgActionsLogin, TheLoginPieceRegistersTheModule)
{
    const IMapInterfacePtr saved = Map;
    // This test has no fixture, so it swaps in an interface and GUI of its own and puts the saved
    // one back at the end.
    Map = std::make_shared<TMapInterface>();
    auto main = std::make_unique<TMapMainForm>();
    auto gui = std::make_shared<TMapGUI>(main.get());
    Map->SetGUI(gui);
    RegisterCfgActions();
    const TLoginGuiRegistrar registrar = FindLoginGuiPiece(QStringLiteral("TCfgActions"));
    ASSERT_TRUE(bool(registrar));
    registrar();
    EXPECT_NE(gui->FindActionModule(QStringLiteral("CfgActions")), nullptr);
    // The registration is global, so an empty registrar replaces it for the tests that follow.
    RegisterLoginGuiPiece(QStringLiteral("TCfgActions"), {});
    // Map lets go of the GUI first, so that gui.reset() drops the last reference held here. The
    // form goes after it, because the GUI was built on a raw pointer to it.
    Map->SetGUI(nullptr);
    gui.reset();
    main.reset();
    Map = saved;
}

} // namespace cfgactionstest
