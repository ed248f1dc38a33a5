// The active-level tool bar in the real GUI registry over the graphic-file
// layer and its active file ROADS of a real store: the buttons by group and
// by name, the bar's state under the running modes, a click on the active
// level, the setup items under the right, the menu item's submenus by
// folder, and the options kept in the user's configuration.
#include "LevelsWorld.h"

#include "kernel/attributes/TbActiveLevel.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tbactiveleveltest {

using namespace levelsworld;

// Each test begins with the bar in Gui and the file's own levels; most then replace the levels
// with PutGrouped before Start builds the buttons.
class ActiveLevelBar : public LevelsWorld
{
public:
    void SetUp() override
    {
        LevelsWorld::SetUp();
        if (HasFatalFailure())
            return;
        // This switch is shared by the whole program, so its value is kept and given back in
        // TearDown. It has to be true here, because UpdateData leaves the bar alone while it is
        // false.
        FOldPlacement = FormPlacementInCfg;
        FormPlacementInCfg = true;
        TTbActiveLevel::Register();
        QVariantMap params;
        ASSERT_TRUE(RunClassCreator(u("TTbActiveLevel"), params, u("test")));
        // A repeated run of the creator has to succeed too, although the bar is there already.
        ASSERT_TRUE(RunClassCreator(u("TTbActiveLevel"), params, u("test")));
        Bar = qobject_cast<TTbActiveLevel*>(Gui->FindToolBar(TTbActiveLevel::staticMetaObject));
        ASSERT_TRUE(Bar);
    }
    void TearDown() override
    {
        FormPlacementInCfg = FOldPlacement;
        RegisterClassCreator(u("TTbActiveLevel"), nullptr);
        // Two names are cleared, the bar's creator and the entry for its update call; one left
        // behind would still be registered for the next test.
        RegisterClassCreator(u("TTbActiveLevel.UpdateData"), nullptr);
        LevelsWorld::TearDown();
    }
    // Levels 3 (no group), 5 A\B\x, 7 A\y and 9 C\z.
    void PutGrouped()
    {
        // The first list gives the groups by path, the second the levels with their path in front
        // of the name: "A\\B\\x" is level x in folder B of A. Level 3 has no path and so no group.
        PutLevels({{1, u("A")}, {2, u("A\\B")}, {3, u("C")}},
                  {{3, u("volná")}, {5, u("A\\B\\x")}, {7, u("A\\y")}, {9, u("C\\z")}});
    }
    // Looks the button up by its object name, such as "Level5", on each call, so a test does not
    // hold on to a button from before a rebuild. A level without a button gives null.
    QToolButton* Button(int Number) const
    {
        for (QToolButton* b : Bar->LevelButtons())
            if (b->objectName() == u("Level") + QString::number(Number))
                return b;
        return nullptr;
    }
    // A menu as "caption" lines, submenus' items indented by a dot.
    static QStringList MenuLines(QMenu* Menu, int Depth = 0)
    {
        // Goes down into submenus by recursion, one more dot per depth: level 5 in A\B appears as
        // "..5 x". A star marks the item whose Active property is set.
        QStringList out;
        for (QAction* a : Menu->actions()) {
            out << QString(Depth, u'.') + a->text() + (a->property("Active").toBool() ? u(" *") : QString());
            if (a->menu())
                out << MenuLines(a->menu(), Depth + 1);
        }
        return out;
    }

    // Found in Gui and not deleted by the fixture.
    TTbActiveLevel* Bar = nullptr;

private:
    // The value of FormPlacementInCfg from before SetUp.
    bool FOldPlacement = false;
};

TEST_F(ActiveLevelBar, WithoutAnActiveFileTheBarSaysSoAndItsActionIsDisabled)
{
    Cfg->FileClear();
    Start();
    // The message stands in the bar as an item padded with a space on both sides; the menu shows
    // the same words without them.
    EXPECT_EQ(Bar->Items(), QStringList{u(" Vrstvy nenalezeny ")});
    EXPECT_FALSE(Bar->A_GrfActiveLevel->isEnabled());
    EXPECT_TRUE(Bar->LevelButtons().isEmpty());
}

TEST_F(ActiveLevelBar, TheDefaultsGroupTheButtonsWithASeparatorAndABoldLabel)
{
    PutGrouped();
    Start();
    // Level 3 without a group comes first. Inside A its own level 7 precedes level 5 from the
    // deeper A\B, although 5 is smaller. Only the top folders get a separator and a label, so B
    // has neither, and the setup button closes the bar.
    EXPECT_EQ(Bar->Items(),
              (QStringList{u("#Level3 3"), u("|"), u("[A]"), u("#Level7 7"), u("#Level5 5"), u("|"), u("[C]"),
                           u("#Level9 9"), u("|"), u("#EditLevels ")}));
    // The button shows just the number by default; the name without its folders is in the hint.
    EXPECT_EQ(Button(5)->toolTip(), u("5 x"));
    EXPECT_TRUE(Button(5)->font().underline());
    EXPECT_TRUE(Bar->A_GrfActiveLevel->isEnabled());
}

TEST_F(ActiveLevelBar, SortingByNamesShowsNoGroupLabels)
{
    PutGrouped();
    Start();
    Bar->ShowLevelsMnu->setChecked(true);
    Bar->SortByNamesMnu->setChecked(true);
    // The sort options exclude one another, so choosing the names takes the check off the default.
    EXPECT_FALSE(Bar->SortByGroupeAndLevelsMnu->isChecked());
    // Names are compared without their folders: volná, x, y, z. The single separator left is the
    // one before the setup button, whose caption appears together with the level names.
    EXPECT_EQ(Bar->Items(), (QStringList{u("#Level3 3 volná"), u("#Level5 5 x"), u("#Level7 7 y"), u("#Level9 9 z"),
                                         u("|"), u("#EditLevels Nastavení")}));
}

TEST_F(ActiveLevelBar, ALineBeingEditedDisablesTheBarTheSelectionModeDoesNot)
{
    PutGrouped();
    Start();
    // The state of the bar's action and of the buttons follows Running after the next Idle;
    // editing a line locks them and selecting does not.
    Modes->Running = {omEditLine};
    Idle();
    EXPECT_FALSE(Bar->A_GrfActiveLevel->isEnabled());
    EXPECT_FALSE(Button(5)->isEnabled());
    Modes->Running = {omGrfSelect};
    Idle();
    EXPECT_TRUE(Bar->A_GrfActiveLevel->isEnabled());
    EXPECT_TRUE(Button(5)->isEnabled());
}

TEST_F(ActiveLevelBar, AClickMakesTheLevelActiveAndAClickOnTheActiveOneChangesNothing)
{
    PutGrouped();
    Start();
    Button(7)->click();
    Idle();
    EXPECT_EQ(Cfg->GetActiveLevel(), 7);
    EXPECT_TRUE(Button(7)->isChecked());
    EXPECT_FALSE(Button(5)->isChecked());
    // A click on a checkable button turns its check off by itself, so the bar has to put it back
    // for the level that is still active.
    Button(7)->click();
    Idle();
    EXPECT_EQ(Cfg->GetActiveLevel(), 7);
    EXPECT_TRUE(Button(7)->isChecked());
}

TEST_F(ActiveLevelBar, WithoutTheRightNeitherTheSetupItemNorItsButtonNorItsOption)
{
    PutGrouped();
    // The right is missing before the bar is first filled; later changes of the rights are picked
    // up by RebuildItems.
    Rights->All = false;
    Start();
    Bar->RebuildItems();
    EXPECT_FALSE(Bar->SetupMnu->isVisible());
    EXPECT_FALSE(Bar->ShowSetupMnu->isVisible());
    EXPECT_FALSE(Bar->Items().contains(u("#EditLevels ")));
    Rights->Granted.insert(u("Tools\\Grf\\ActiveFile\\EditObjLevels"));
    Bar->RebuildItems();
    EXPECT_TRUE(Bar->SetupMnu->isVisible());
    // The entry ends with a space because the level names, and with them the caption of this
    // button, are off by default.
    EXPECT_TRUE(Bar->Items().contains(u("#EditLevels ")));
}

TEST_F(ActiveLevelBar, TheMenuPutsFoldersInSubmenusAndFoldersDifferingInCaseApart)
{
    // No groups are given, so the folders of the menu come from the level names alone. Levels 7
    // and 8 sit in "A" and "a", which must not be merged.
    PutLevels({}, {{5, u("A\\B\\x")}, {7, u("A\\y")}, {8, u("a\\w")}, {3, u("volná")}});
    Start();
    Cfg->SetActiveLevel(7);
    QMenu menu;
    // Filled from the configuration at this moment: level 7 was made active just above, with no
    // Idle in between.
    Bar->LevelMenuPopup(&menu);
    const QStringList lines = MenuLines(&menu);
    EXPECT_TRUE(lines.contains(u("A"))) << lines.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(lines.contains(u("a"))) << lines.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(lines.contains(u(".B"))) << lines.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(lines.contains(u("..5 x"))) << lines.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(lines.contains(u(".7 y *"))) << lines.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(lines.contains(u(".8 w"))) << lines.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(lines.contains(u("3 volná"))) << lines.join(QStringLiteral("|")).toStdString();
    // Opened again over the same levels, the items stay and the check follows.
    QAction* five = menu.findChild<QAction*>(u("Level5"));
    ASSERT_TRUE(five);
    EXPECT_TRUE(five->isEnabled());
    five->trigger();
    EXPECT_EQ(Cfg->GetActiveLevel(), 5);
    Bar->LevelMenuPopup(&menu);
    // The same pointer proves that the items are reused while the levels are unchanged; just their
    // state is set anew.
    EXPECT_EQ(menu.findChild<QAction*>(u("Level5")), five);
    EXPECT_TRUE(five->property("Active").toBool());
    EXPECT_FALSE(five->isEnabled());
    // The active level is marked with an image and greyed so that it cannot be chosen again, and
    // level 7 has lost its star.
    EXPECT_EQ(five->property("ImageIndex").toInt(), CheckedMenuImage);
    EXPECT_TRUE(MenuLines(&menu).contains(u(".7 y"))) << MenuLines(&menu).join(QStringLiteral("|")).toStdString();
    // The item sits in Tools, Active file and opens this submenu.
    IMapMainMenu* main = MapMainMenu();
    ASSERT_TRUE(main);
    const IMapMenuItemPtr active = main->GetItem(u("ToolsMnu"))->GetItem(u("GrfActiveFile"));
    ASSERT_TRUE(active);
    const IMapMenuItemPtr item = active->GetItem(u("GrfActiveLevel"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Action(), Bar->A_GrfActiveLevel);
    EXPECT_EQ(item->Position(), 2);
}

TEST_F(ActiveLevelBar, TheEmptyMenuSaysSo)
{
    Cfg->FileClear();
    Start();
    QMenu menu;
    Bar->LevelMenuPopup(&menu);
    // The menu is not left empty: one disabled line tells why there is nothing to choose.
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), u("Vrstvy nenalezeny"));
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
}

TEST_F(ActiveLevelBar, TheOptionsRoundTripThroughTheConfiguration)
{
    Start();
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    Bar->ShowGroupesMnu->setChecked(false);
    Bar->ShowLevelsMnu->setChecked(true);
    Bar->SortByGroupeAndNamesMnu->setChecked(true);
    Bar->SaveConfiguration(cfg, u("Bar"));
    // The fallbacks are the opposite of what is expected, so a missing key would show.
    EXPECT_FALSE(cfg->ReadBoolean(u("Bar"), u("ShowGroupes"), true));
    EXPECT_TRUE(cfg->ReadBoolean(u("Bar"), u("SortByGroupeAndNames"), false));
    EXPECT_FALSE(cfg->ReadBoolean(u("Bar"), u("SortByGroupeAndLevels"), true));
    // All three settings are turned away from the saved ones first; otherwise the load below could
    // do nothing and still pass.
    Bar->ShowGroupesMnu->setChecked(true);
    Bar->ShowLevelsMnu->setChecked(false);
    Bar->SortByNamesMnu->setChecked(true);
    Bar->LoadConfiguration(cfg, u("Bar"));
    EXPECT_FALSE(Bar->ShowGroupesMnu->isChecked());
    EXPECT_TRUE(Bar->ShowLevelsMnu->isChecked());
    EXPECT_TRUE(Bar->SortByGroupeAndNamesMnu->isChecked());
    EXPECT_FALSE(Bar->SortByNamesMnu->isChecked());
    // An empty section gives the defaults.
    Bar->LoadConfiguration(TMapCfgStorage::Create(), u("Bar"));
    EXPECT_TRUE(Bar->ShowGroupesMnu->isChecked());
    EXPECT_TRUE(Bar->SortByGroupeAndLevelsMnu->isChecked());
    EXPECT_TRUE(Bar->ShowSetupMnu->isChecked());
}

TEST_F(ActiveLevelBar, UpdateDataRebuildsOnlyWhilePlacementsAreKeptInTheConfiguration)
{
    Start();
    // Before PutGrouped the file gives a single button, so a count of four later proves a rebuild.
    EXPECT_EQ(Bar->LevelButtons().size(), 1);
    PutGrouped();
    FormPlacementInCfg = false;
    // With the switch off the call returns without touching the bar, and the new levels stay
    // unseen.
    TTbActiveLevel::UpdateData();
    EXPECT_EQ(Bar->LevelButtons().size(), 1);
    FormPlacementInCfg = true;
    // The hook leads to the same update; with the switch on again the bar shows levels 3, 5, 7 and
    // 9.
    LayerGrfToolBarHooks().ActiveLevelUpdateData();
    EXPECT_EQ(Bar->LevelButtons().size(), 4);
}

} // namespace tbactiveleveltest
