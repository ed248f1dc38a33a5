// The active kind, style theme and label theme tool bars in the real GUI
// registry over the graphic-file layer and its active file ROADS of a real
// store: the kind buttons under the running modes and the level's kinds, in
// the definition editor, the menu item; the theme buttons by name and by
// number, with and without names, their colours, checks and enabling, the
// setup and styles buttons under the rights, the rebuild when the active
// file changes or the themes are told to update, and the menu's submenu.
#include "PresetWorld.h"

#include "kernel/attributes/TbActiveKind.h"
#include "kernel/attributes/TbActiveTheme.h"
#include "kernel/base/MapMenuIntf.h"

#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tbactivekindthemetest {

using namespace presetworld;

// Each test of this fixture starts with a fresh bar found in Gui. A test changes the level, the
// kind or the running modes, calls Idle where the bar has to catch up, and then reads the nine
// actions.
class KindBar : public PresetWorld
{
public:
    void SetUp() override
    {
        PresetWorld::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be
        // asked for here before the half-built world is used.
        if (HasFatalFailure())
            return;
        // Register enters the creator that RunClassCreator looks up by the class name below;
        // without it there would be nothing to run.
        TTbActiveKind::Register();
        QVariantMap params;
        ASSERT_TRUE(RunClassCreator(u("TTbActiveKind"), params, u("test")));
        // The creator runs a second time on purpose: it has to report success as well when the bar
        // is already in the registry.
        ASSERT_TRUE(RunClassCreator(u("TTbActiveKind"), params, u("test")));
        Bar = qobject_cast<TTbActiveKind*>(Gui->FindToolBar(TTbActiveKind::staticMetaObject));
        ASSERT_TRUE(Bar);
        // The file holds levels 5 and 7, but the next line describes only level 5 to the
        // application, with lines (2) and areas (3). Level 5 therefore narrows the kinds, and
        // level 7 leaves them all open.
        PutLevels({}, {{5, u("Silnice")}, {7, u("Popisy")}});
        SectionsApp->Levels = {AppLevel(5, {2, 3}, {dbaCreate})};
    }
    void TearDown() override
    {
        // The creator is registered outside the fixture, so it is taken away by name before the
        // world it works on is torn down.
        RegisterClassCreator(u("TTbActiveKind"), nullptr);
        PresetWorld::TearDown();
    }
    // "1"/"0" per action in the bar's order, for enabled, visible, checked.
    static QString Flags(const QList<QAction*>& Actions, bool (QAction::*Get)() const)
    {
        // Character i belongs to the i-th action, so a bar where only the line can be chosen reads
        // "010000000". Passing the getter as a member pointer lets one helper serve all three
        // properties.
        QString out;
        for (QAction* a : Actions)
            out += (a->*Get)() ? u'1' : u'0';
        return out;
    }

    // Borrowed from Gui, which the bar is looked up in; the fixture does not delete it.
    TTbActiveKind* Bar = nullptr;
};

// The first three states put a mode into Omd. The last two leave the modes as Start left them, and
// ksNoLevel also switches to the level the application does not describe.
enum TKindState { ksEditPoint, ksZoomOnly, ksGroupEditing, ksLevelKinds, ksNoLevel };

struct TKindCase
{
    // Becomes the suffix of the test's name, so it has to be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    TKindState state;
    // The order: point, line, area, text, arc, ellipse, dimension, picture,
    // group; the active kind (an area) is greyed.
    const char* enabled;
    // It reads "001000000" in every row, because the area is made active each time and no mode
    // takes its check away.
    const char* checked;
    // What the point and the area (the active kind) say where the pointer
    // rests on them: the hint, and why the kind is greyed.
    const char* pointTip;
    const char* areaTip;
};
// GoogleTest finds this overload by the namespace of TKindCase. Without it a failing row would be
// printed as raw bytes instead of its name.
void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with the parameter, so SetUp builds a new bar for each row of the table.
class KindBarStates : public KindBar, public testing::WithParamInterface<TKindCase>
{
};

TEST_P(KindBarStates, TheButtonsFollowTheModesAndTheLevelsKinds)
{
    const TKindCase& c = GetParam();
    Start();
    // Level 7 exists in the file but is unknown to the application; kind 3 is the area, third in
    // the bar's order.
    Cfg->SetActiveLevel(c.state == ksNoLevel ? 7 : 5);
    Cfg->SetActiveKind(3);
    switch (c.state) {
    case ksEditPoint:
        // Running lists the modes under way and Active names the current one. Point editing locks
        // the whole bar, even the line that level 5 allows.
        Omd->Running = {omEditPoint};
        Omd->Active = omEditPoint;
        break;
    case ksZoomOnly:
        // Zooming locks nothing, so this row gives the same buttons as the one without any mode.
        Omd->Running = {omZoom};
        Omd->Active = omZoom;
        break;
    case ksGroupEditing:
        // While a group is edited the kinds of level 5 do not count: the point, the text and the
        // rest are enabled too, and just the active area stays grey.
        Omd->Running = {omEditGroup};
        Omd->Active = omEditGroup;
        break;
    default:
        break;
    }
    // Setting the fields of Omd tells the bar nothing by itself; the buttons are compared after
    // this pass.
    Idle();
    EXPECT_EQ(Flags(Bar->KindActions(), &QAction::isEnabled), u(c.enabled));
    // In this registry a kind that cannot be used is greyed, not hidden, so all nine stay visible
    // in every state.
    EXPECT_EQ(Flags(Bar->KindActions(), &QAction::isVisible), u("111111111"));
    EXPECT_EQ(Flags(Bar->KindActions(), &QAction::isChecked), u(c.checked));
    // The frame is derived from the active file's name and does not depend on the modes or the
    // level.
    EXPECT_EQ(Bar->CfgFrame(), u("Layers\\Grf\\file-ROADS\\Kinds"));
    EXPECT_EQ(Bar->A_KindPoint->toolTip(), u(c.pointTip));
    EXPECT_EQ(Bar->A_KindArea->toolTip(), u(c.areaTip));
    EXPECT_EQ(Bar->A_KindArea->statusTip(), u(c.areaTip));
}

// On level 5 the kinds 2 and 3 are allowed and 3 is already active, which leaves "010000000". On
// level 7 nothing is ruled out except the active area, which leaves "110111111". Under point
// editing the mode's reason replaces the others, even for the active kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, KindBarStates,
    testing::Values(
        TKindCase{"point_edited", ksEditPoint, "000000000", "001000000",
                  "Tvořit bodový objekt (Aktivní druh nelze měnit během režimu Editace linie!)",
                  "Tvořit plochu (Aktivní druh nelze měnit během režimu Editace linie!)"},
        TKindCase{"zoom_only", ksZoomOnly, "010000000", "001000000",
                  "Tvořit bodový objekt (Aktivní vrstva č. 5 nedovoluje tvorbu objektu druhu „Bod“!)",
                  "Tvořit plochu (Druh „Plocha“ je již aktivní.)"},
        TKindCase{"group_edited", ksGroupEditing, "110111111", "001000000", "Tvořit bodový objekt",
                  "Tvořit plochu (Druh „Plocha“ je již aktivní.)"},
        TKindCase{"level_kinds", ksLevelKinds, "010000000", "001000000",
                  "Tvořit bodový objekt (Aktivní vrstva č. 5 nedovoluje tvorbu objektu druhu „Bod“!)",
                  "Tvořit plochu (Druh „Plocha“ je již aktivní.)"},
        TKindCase{"level_unknown_to_the_application", ksNoLevel, "110111111", "001000000", "Tvořit bodový objekt",
                  "Tvořit plochu (Druh „Plocha“ je již aktivní.)"}),
    [](const testing::TestParamInfo<TKindCase>& i) { return std::string(i.param.name); });

// Moves the active kind from the area to the line on a level that allows just these two, then
// follows the same actions into the main menu.
TEST_F(KindBar, AClickSetsTheKindAndTheMenuItemHoldsTheNineActions)
{
    Start();
    Cfg->SetActiveLevel(5);
    Cfg->SetActiveKind(3);
    Idle();
    // The click below means something only on an enabled button, so the test stops here if the
    // level does not let the line through.
    ASSERT_TRUE(Bar->A_KindLine->isEnabled());
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Aktivní druh"));
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_EQ(Bar->A_KindArc->text(), u("Eliptický oblouk"));
    // The level allows no arc: its hint says so.
    EXPECT_EQ(Bar->A_KindArc->toolTip(),
              u("Tvořit eliptický oblouk (Aktivní vrstva č. 5 nedovoluje tvorbu objektu druhu „Eliptický oblouk“!)"));
    // Tag is not the place in the bar: the arc is fifth in the order but carries 9.
    EXPECT_EQ(Bar->A_KindArc->property("Tag").toInt(), 9);
    // There is no Idle after the click, so the checks, the enabling and the hints compared below
    // have to be refreshed by the change of kind itself.
    Bar->A_KindLine->trigger();
    EXPECT_EQ(Cfg->GetActiveKind(), 2);
    EXPECT_TRUE(Bar->A_KindLine->isChecked());
    // The kind that is active cannot be chosen again, so the line takes over the grey state that
    // the area gives up.
    EXPECT_FALSE(Bar->A_KindLine->isEnabled());
    EXPECT_FALSE(Bar->A_KindArea->isChecked());
    EXPECT_TRUE(Bar->A_KindArea->isEnabled());
    // The reason goes with the kind that is active now, and the one left
    // reads its own hint again.
    EXPECT_EQ(Bar->A_KindLine->toolTip(), u("Tvořit liniový objekt (Druh „Linie“ je již aktivní.)"));
    EXPECT_EQ(Bar->A_KindArea->toolTip(), u("Tvořit plochu"));
    // Menu items are reached by their names, one level at a time, down to the item that holds the
    // nine actions.
    const IMapMenuItemPtr item = MapMainMenu()->GetItem(u("ToolsMnu"))->GetItem(u("GrfActiveFile"))->GetItem(
        u("GrfActiveKind"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Caption(), u("Aktivní druh"));
    EXPECT_EQ(item->Position(), 1);
    ASSERT_EQ(item->ItemCount(), 9);
    // The menu holds the very same QAction objects as the bar, in the same order from zero, so one
    // change of state shows in both places. Index 4 is the arc and index 8 the group.
    EXPECT_EQ(item->GetItem(4)->Action(), Bar->A_KindArc);
    EXPECT_EQ(item->GetItem(8)->Action(), Bar->A_KindGroup);
}

// The file is cleared before Start, so the bar has no active file from its first update on.
TEST_F(KindBar, WithoutAnActiveFileNothingIsEnabledAndNoFrame)
{
    Cfg->FileClear();
    Start();
    EXPECT_EQ(Flags(Bar->KindActions(), &QAction::isEnabled), u("000000000"));
    // The frame contains the file's name, so without a file it is empty rather than a path with a
    // gap in it.
    EXPECT_TRUE(Bar->CfgFrame().isEmpty());
    // The reason is appended to the hint of each kind in brackets, so the hint's own text stays in
    // front of it.
    for (QAction* a : Bar->KindActions())
        EXPECT_TRUE(a->statusTip().endsWith(u(" (Není zvolen aktivní soubor!)"))) << a->statusTip().toStdString();
}

// The definition editor's own GUI registry reports itself by its kind.
class TDefinitionGui : public TMapGUI
{
public:
    using TMapGUI::TMapGUI;
    // This number is the sole difference from a plain TMapGUI, so whatever the bar does
    // differently in the next test follows from it.
    int GUIKind() const override { return 135; }
};

TEST_F(KindBar, TheDefinitionEditorShowsOnlyTheKindsADefinitionIsDrawnOf)
{
    Start();
    auto defGui = std::make_shared<TDefinitionGui>(Main.get());
    // The map is pointed at the second registry before the bar is registered in it; Bar in the
    // first registry stays a separate object.
    Map->SetGUI(defGui);
    // The guard gives the map its usual registry back even when an ASSERT leaves early. It is
    // declared after defGui and so runs first, while defGui still exists.
    const auto back = qScopeGuard([this] { Map->SetGUI(Gui); });
    TTbActiveKind* bar = defGui->RegisterToolBar<TTbActiveKind>();
    ASSERT_TRUE(bar);
    // The properties are set by hand here. DefaultVisible is true afterwards, whereas the bar of
    // the ordinary registry has it false.
    bar->SetProperties();
    EXPECT_TRUE(bar->DefaultVisible);
    bar->UpdateControls();
    // Point, dimension and group are hidden; without an editor open, its
    // kind is a line.
    EXPECT_EQ(Flags(bar->KindActions(), &QAction::isVisible), u("011111010"));
    EXPECT_EQ(Flags(bar->KindActions(), &QAction::isChecked), u("010000000"));
}

// ---- the theme bars ----------------------------------------------------------------------------

class ThemeBars : public PresetWorld
{
public:
    // Registers the creators and stores the themes, but builds no bar. A test can therefore change
    // the rights or call the update before it asks for StyleBar or LabelBar.
    void SetUp() override
    {
        PresetWorld::SetUp();
        if (HasFatalFailure())
            return;
        TTbActiveStyleTheme::Register();
        TTbActiveLabelTheme::Register();
        // The styles' themes are stored under 140 and the labels' under 141, so each bar can be
        // given new themes without touching the other.
        PutThemes(140, {{3, u("Cyklo")}, {12, u("Auta")}});
        PutThemes(141, {{2, u("Čísla")}});
    }
    void TearDown() override
    {
        RegisterClassCreator(u("TTbActiveStyleTheme"), nullptr);
        RegisterClassCreator(u("TTbActiveLabelTheme"), nullptr);
        // The hooks are one shared object handed out by reference. They are emptied so that no
        // call from a later test reaches a bar of this world.
        LayerGrfToolBarHooks() = TLayerGrfToolBarHooks();
        PresetWorld::TearDown();
    }
    // ASSERT cannot be used in a function that returns a value, so a failure is noted and null
    // comes back; each caller asserts the pointer before it goes on.
    TTbActiveStyleTheme* StyleBar()
    {
        QVariantMap params;
        EXPECT_TRUE(RunClassCreator(u("TTbActiveStyleTheme"), params, u("test")));
        return qobject_cast<TTbActiveStyleTheme*>(Gui->FindToolBar(TTbActiveStyleTheme::staticMetaObject));
    }
    // Works like StyleBar for the other class; each of the two bars is in Gui only after its own
    // helper has run.
    TTbActiveLabelTheme* LabelBar()
    {
        QVariantMap params;
        EXPECT_TRUE(RunClassCreator(u("TTbActiveLabelTheme"), params, u("test")));
        return qobject_cast<TTbActiveLabelTheme*>(Gui->FindToolBar(TTbActiveLabelTheme::staticMetaObject));
    }
    // The colour sits on the tool button's palette, not on the action, so the widget has to be
    // looked up first. An action without a widget in the bar counts as not navy.
    static bool Navy(TTbActiveThemeBar* Bar, QAction* A)
    {
        QWidget* w = Bar->ToolBar()->widgetForAction(A);
        return w && w->palette().color(QPalette::ButtonText) == QColor(0, 0, 128);
    }
};

TEST_F(ThemeBars, ButtonsByNameWithTheSetupAndStylesButtons)
{
    TTbActiveStyleTheme* bar = StyleBar();
    ASSERT_TRUE(bar);
    Start();
    // An entry is the object name and the caption. The order is by name and theme 0 takes part in
    // it: "Auta", "bez tématu", "Cyklo", which puts number 12 before 0 and 3.
    EXPECT_EQ(bar->Items(), (QStringList{u("Theme12 12 Auta"), u("Theme0 0 bez tématu"), u("Theme3 3 Cyklo"), u("|"),
                                         u("EditThemes Nastavení"), u("|"), u("EditStyles Styly")}));
    // ThemeItems holds the themes without the separators and the two extra buttons; index 2 is the
    // third in name order, theme 3.
    QAction* cyklo = bar->ThemeItems()[2];
    EXPECT_EQ(cyklo->toolTip(), u("3 Cyklo"));
    EXPECT_EQ(cyklo->property("Tag").toInt(), 3);
    EXPECT_TRUE(cyklo->font().underline());
    EXPECT_EQ(bar->CfgFrame(), u("Layers\\Grf\\file-ROADS\\Style"));
    EXPECT_EQ(bar->ToolBar()->windowTitle(), u("Aktivní téma stylů"));
    EXPECT_EQ(bar->ImageIndex, 506);
    EXPECT_TRUE(bar->Hidden);
    // Without names and by numbers.
    bar->ShowThemesMnu->setChecked(false);
    // Switching an option is enough to rebuild the bar, as the items are compared with no further
    // call. The two sort options exclude each other.
    bar->SortByNumbersMnu->setChecked(true);
    EXPECT_FALSE(bar->SortByNamesMnu->isChecked());
    // Without names a theme keeps its number, while the setup and styles buttons are left with an
    // empty caption, hence the space at the end of their entries.
    EXPECT_EQ(bar->Items(), (QStringList{u("Theme0 0"), u("Theme3 3"), u("Theme12 12"), u("|"), u("EditThemes "),
                                         u("|"), u("EditStyles ")}));
}

// Goes through three states in turn: no locking mode, point editing, and zooming, which lets the
// click through again.
TEST_F(ThemeBars, TheActiveThemeIsCheckedNavyWhileEnabledAndAClickMakesAnotherActive)
{
    TTbActiveStyleTheme* bar = StyleBar();
    ASSERT_TRUE(bar);
    Start();
    Cfg->SetActiveStyleTheme(3);
    Idle();
    // With the default order by name, index 2 is theme 3 and index 0 is theme 12.
    QAction* cyklo = bar->ThemeItems()[2];
    QAction* auta = bar->ThemeItems()[0];
    EXPECT_TRUE(cyklo->isChecked());
    EXPECT_FALSE(auta->isChecked());
    EXPECT_TRUE(cyklo->isEnabled());
    EXPECT_TRUE(Navy(bar, cyklo));
    EXPECT_TRUE(bar->A_ActiveStyleTheme->isEnabled());
    // The mode takes away the enabling and the navy colour but not the check, so the user still
    // sees which theme is active while it cannot be changed.
    Omd->Running = {omEditPoint};
    Idle();
    EXPECT_FALSE(cyklo->isEnabled());
    EXPECT_TRUE(cyklo->isVisible());
    EXPECT_TRUE(cyklo->isChecked());
    EXPECT_FALSE(Navy(bar, cyklo));
    EXPECT_FALSE(bar->A_ActiveStyleTheme->isEnabled());
    // The locking mode has to be gone before the click, as the buttons and the bar's own action
    // are disabled under it.
    Omd->Running = {omZoom};
    Idle();
    // The checks have moved right after the click, without an Idle.
    auta->trigger();
    EXPECT_EQ(Cfg->GetActiveStyleTheme(), 12);
    EXPECT_TRUE(auta->isChecked());
    EXPECT_FALSE(cyklo->isChecked());
}

TEST_F(ThemeBars, WithoutTheRightsNoSetupOrStylesButtonAndTheirOptionsHidden)
{
    // The general right is withdrawn before the bar is created, so neither extra button is there
    // from the start.
    Rights->All = false;
    TTbActiveStyleTheme* bar = StyleBar();
    ASSERT_TRUE(bar);
    Start();
    bar->RebuildThemeItems();
    // A separator belongs to the button behind it: when both buttons are missing, the list ends
    // with the last theme and no "|" is left over.
    EXPECT_EQ(bar->Items(), (QStringList{u("Theme12 12 Auta"), u("Theme0 0 bez tématu"), u("Theme3 3 Cyklo")}));
    EXPECT_FALSE(bar->ShowSetupMnu->isVisible());
    EXPECT_FALSE(bar->ShowStylesMnu->isVisible());
    // The two buttons hang on two separate rights; this one brings the styles button and leaves
    // the setup button out. The bar reads the rights when it is rebuilt, so the call below is
    // needed.
    Rights->Granted.insert(u("Tools\\Grf\\Styles\\EditObjStyles\\Edit"));
    bar->RebuildThemeItems();
    EXPECT_TRUE(bar->Items().contains(u("EditStyles Styly")));
    EXPECT_FALSE(bar->Items().contains(u("EditThemes Nastavení")));
    Rights->Granted.insert(u("Tools\\Grf\\Styles\\EditObjStyleThemes"));
    // No explicit rebuild follows the second right: the change of the option rebuilds the bar, and
    // that picks up the new right too. Skipping the three themes leaves one separator and the
    // setup button.
    bar->ShowStylesMnu->setChecked(false);
    EXPECT_EQ(bar->Items().mid(3), (QStringList{u("|"), u("EditThemes Nastavení")}));
}

TEST_F(ThemeBars, AnotherActiveFileAndTheUpdateCallRebuildTheButtons)
{
    TTbActiveStyleTheme* bar = StyleBar();
    ASSERT_TRUE(bar);
    Start();
    ASSERT_EQ(bar->ThemeItems().size(), 3);
    // Replaces the stored themes behind the bar's back; the old count of three shows that Idle
    // alone does not read them again.
    PutThemes(140, {{4, u("Pěší")}});
    // Nothing tells the bar yet: the buttons stay.
    Idle();
    EXPECT_EQ(bar->ThemeItems().size(), 3);
    IGrfFilePtr other = OpenFile(u("ROADS2"));
    ASSERT_TRUE(other);
    other->Close();
    Cfg->FileAdd(true, u("ROADS2"), QString());
    // ROADS has index 0 and the file just added has index 1. The next Idle notices the other file
    // and rebuilds from the themes stored above.
    Cfg->SetActiveFileIndex(1);
    Idle();
    EXPECT_EQ(bar->ActiveTableName(), u("ROADS2"));
    EXPECT_EQ(bar->Items().mid(0, 2), (QStringList{u("Theme0 0 bez tématu"), u("Theme4 4 Pěší")}));
    // The layer configuration's hook reaches the bar.
    PutThemes(140, {{8, u("Noc")}});
    // The call goes through the shared hook and not through the bar, and the result is compared
    // without an Idle, so the rebuild has to happen within the call.
    LayerGrfToolBarHooks().ActiveStyleThemeUpdateData();
    EXPECT_EQ(bar->Items().mid(0, 2), (QStringList{u("Theme0 0 bez tématu"), u("Theme8 8 Noc")}));
}

// The order matters: the first part needs a registry without the label bar, so LabelBar is called
// after it.
TEST_F(ThemeBars, TheLabelBarWithoutStylesButtonAndItsUpdateWithoutABar)
{
    // Without the bar the update finds nothing to do.
    TTbActiveLabelTheme::UpdateData();
    // The update must not have created a bar of its own either.
    EXPECT_FALSE(Gui->FindToolBar(TTbActiveLabelTheme::staticMetaObject));
    TTbActiveLabelTheme* bar = LabelBar();
    ASSERT_TRUE(bar);
    Start();
    EXPECT_EQ(bar->A_ActiveLabelTheme->text(), u("Aktivní  téma popisek"));
    EXPECT_EQ(bar->ToolBar()->windowTitle(), u("Aktivní téma popisek"));
    // For labels the pointer itself is null, not just a hidden option, so code shared by both bars
    // has to test it before use.
    EXPECT_FALSE(bar->ShowStylesMnu);
    EXPECT_EQ(bar->Items(), (QStringList{u("Theme0 0 bez tématu"), u("Theme2 2 Čísla"), u("|"),
                                         u("EditThemes Nastavení")}));
    PutThemes(141, {{6, u("Adresy")}});
    // Called directly on the class here, where the style bar was reached through the hook.
    TTbActiveLabelTheme::UpdateData();
    // The order is by name again: "Adresy" comes before "bez tématu" although 6 is greater than 0.
    EXPECT_EQ(bar->Items().mid(0, 2), (QStringList{u("Theme6 6 Adresy"), u("Theme0 0 bez tématu")}));
    // The actions are fetched again after the rebuild; index 0 is now theme 6.
    bar->ThemeItems()[0]->trigger();
    EXPECT_EQ(Cfg->GetActiveLabelTheme(), 6);
}

// The bar stays in its default order by name, but the menu lists 0, 3, 12, so its order does not
// come from the bar's.
TEST_F(ThemeBars, TheMenuItemListsTheThemesByNumberWithTheActiveChecked)
{
    TTbActiveStyleTheme* bar = StyleBar();
    ASSERT_TRUE(bar);
    Start();
    // No Idle follows, so the menu has to take the active theme from the configuration when it is
    // filled.
    Cfg->SetActiveStyleTheme(12);
    const IMapMenuItemPtr item =
        MapMainMenu()->GetItem(u("ToolsMnu"))->GetItem(u("GrfStyles"))->GetItem(u("ActiveStyleTheme"));
    ASSERT_TRUE(item);
    // The menu item and the bar share this action, so disabling the one disables the other.
    EXPECT_EQ(item->Action(), bar->A_ActiveStyleTheme);
    EXPECT_EQ(item->Position(), 2);
    QMenu menu;
    bar->ThemeMenuPopup(&menu);
    QStringList lines;
    for (QAction* a : menu.actions())
        lines << a->text() + (a->isChecked() ? u(" *") : QString());
    EXPECT_EQ(lines, (QStringList{u("0 bez tématu"), u("3 Cyklo"), u("12 Auta *")}));
    // The active theme cannot be chosen again.
    EXPECT_FALSE(menu.actions()[2]->isEnabled());
    EXPECT_TRUE(menu.actions()[1]->isEnabled());
    // Index 1 is theme 3; choosing it in the menu changes the same setting as a click in the bar.
    menu.actions()[1]->trigger();
    EXPECT_EQ(Cfg->GetActiveStyleTheme(), 3);
}

TEST_F(ThemeBars, TheOptionsRoundTripThroughTheConfiguration)
{
    TTbActiveStyleTheme* bar = StyleBar();
    ASSERT_TRUE(bar);
    Start();
    // Three options are moved away from the state the bar starts in, so the saved section differs
    // from the defaults.
    bar->ShowThemesMnu->setChecked(false);
    bar->SortByNumbersMnu->setChecked(true);
    bar->ShowStylesMnu->setChecked(false);
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    bar->SaveConfiguration(cfg, u("Bar"));
    // The fallback given to each read is the opposite of the expected value, so a key that was not
    // written fails the check.
    EXPECT_FALSE(cfg->ReadBoolean(u("Bar"), u("ShowThemes"), true));
    EXPECT_TRUE(cfg->ReadBoolean(u("Bar"), u("SortByNumbers"), false));
    EXPECT_FALSE(cfg->ReadBoolean(u("Bar"), u("SortByNames"), true));
    EXPECT_TRUE(cfg->ReadBoolean(u("Bar"), u("ShowSetup"), false));
    EXPECT_FALSE(cfg->ReadBoolean(u("Bar"), u("ShowStyles"), true));
    // A storage without the section makes the bar fall back on its own defaults: names shown again
    // and neither of the two sort options checked.
    bar->LoadConfiguration(TMapCfgStorage::Create(), u("Bar"));
    EXPECT_TRUE(bar->ShowThemesMnu->isChecked());
    EXPECT_FALSE(bar->SortByNumbersMnu->isChecked());
    EXPECT_FALSE(bar->SortByNamesMnu->isChecked());
    // Loading the saved section brings the options back and rebuilds the bar: numbers only, in
    // number order, and no styles button.
    bar->LoadConfiguration(cfg, u("Bar"));
    EXPECT_FALSE(bar->ShowThemesMnu->isChecked());
    EXPECT_TRUE(bar->SortByNumbersMnu->isChecked());
    EXPECT_EQ(bar->Items(), (QStringList{u("Theme0 0"), u("Theme3 3"), u("Theme12 12"), u("|"), u("EditThemes ")}));
}

} // namespace tbactivekindthemetest
