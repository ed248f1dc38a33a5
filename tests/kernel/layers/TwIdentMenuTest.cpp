// The identification tool window in a real GUI registry: its command stands
// in the main menu's operating modes once the registry is activated, and a
// registry without a main menu takes the window all the same.
#include "kernel/app/MapWindows.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/TwIdent.h"

#include "kernel/app/GuiRegistryFixture.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace twidentmenutest {

namespace {

class TwIdentMenu : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        // No map window of the registry's own: none is needed here.
        Gui->SetMapWindows(std::make_shared<TMapWindows>(nullptr));
    }
    // Registers the window (after the menu when WithMenu), then loads and
    // activates the registry as the login does, with one idle update.
    void Start(bool WithMenu)
    {
        if (WithMenu)
            Menu = Gui->RegisterToolBar<TTbMainMenu>();
        Window = Gui->RegisterToolWindow<TTWIdent>();
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    IMapMenuItemPtr Modes() const { return Menu->GetItem(QStringLiteral("OperatingModesMnu")); }

    TTbMainMenu* Menu = nullptr;
    TTWIdent* Window = nullptr;
};

} // namespace

TEST_F(TwIdentMenu, TheCommandStandsInTheOperatingModesMenu)
{
    Start(true);
    ASSERT_TRUE(Window);
    const IMapMenuItemPtr modes = Modes();
    ASSERT_TRUE(modes);
    const IMapMenuItemPtr item = modes->GetItem(QStringLiteral("Ident"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Kind(), mikItem);
    EXPECT_EQ(item->Action(), Window->A_Ident);
    EXPECT_EQ(modes->ItemCount(), 1);

    // The built menu bar holds the window's own action, so the menu entry
    // starts and stops the mode and shows its state and shortcut.
    ASSERT_TRUE(modes->TBItem());
    const QMenu* built = modes->TBItem()->menu();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->title(), QStringLiteral("&Režimy"));
    ASSERT_EQ(built->actions().size(), 1);
    QAction* entry = built->actions().first();
    EXPECT_EQ(entry, Window->A_Ident);
    EXPECT_EQ(entry->text(), QStringLiteral("Identifikace"));
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_TRUE(entry->isCheckable());
    // The visible command keeps its menu on the bar.
    EXPECT_TRUE(modes->TBItem()->isVisible());
}

TEST_F(TwIdentMenu, TheMenuHidesWithTheCommand)
{
    Start(true);
    ASSERT_TRUE(Window && Modes() && Modes()->TBItem());
    ASSERT_TRUE(Modes()->TBItem()->isVisible());
    Window->A_Ident->setVisible(false);
    Menu->UpdateVisibility();
    Gui->UpdateControls();
    EXPECT_FALSE(Modes()->TBItem()->isVisible());
}

TEST_F(TwIdentMenu, ARegistryWithoutAMainMenuTakesTheWindow)
{
    Start(false);
    ASSERT_TRUE(Window);
    EXPECT_EQ(Gui->MainMenu(), nullptr);
    // The window's own properties are set all the same.
    ASSERT_TRUE(Window->ToolWin());
    EXPECT_EQ(Window->ToolWin()->windowTitle(), QStringLiteral("Informace k identifikaci"));
    EXPECT_EQ(Window->DependentModes, TOperatingModeTypes{omIdent});
    EXPECT_EQ(Window->ImageIndex, 24);
}

} // namespace twidentmenutest
