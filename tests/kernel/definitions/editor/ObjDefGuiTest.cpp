// The definition editor's GUI world, offscreen: the dialog installs its own
// GUI registry, mode dispatcher and snapping manager over the main window's
// and gives them back whichever way it goes; its menus per definition kind,
// its tool layout kept per kind, the one window with its view memory and
// stretched picture, the controls that a running edit mode disables, and
// the operations that mean nothing in the editor logged as errors.
#include "ObjDefEditorFixture.h"

#include "kernel/app/TbMainMenu.h"
#include "kernel/attributes/toolbar/TbGrfAttributes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/definitions/ObjDefTestSupport.h"
#include "kernel/display/MapProjection.h"
#include "support/LogCapture.h"

#include <QAction>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <ostream>

namespace objdefguitest {

namespace {

using karbo::test::TObjDefEditorTest;

// Gives the definition that a kind is opened with. Kinds 135 and 136 have their own sample; any
// other value, 134 among them, falls to the default and gets the point symbol.
IObjDefPtr Sample(uint8_t Kind)
{
    switch (Kind) {
    case 135:
        return defsamples::Line(3, QStringLiteral("Plot"));
    case 136:
        return defsamples::Hatch(4, QStringLiteral("Cihly"));
    default:
        return defsamples::Point(2, QStringLiteral("Kříž"));
    }
}

// The tags of an item's children, in order.
QStringList Tags(const IMapMenuItemPtr& Item)
{
    // A null item gives an empty list, because the loop tests Item before it asks for the count. A
    // menu entry that is not there therefore shows up as a failed list comparison and not as a
    // crash.
    QStringList out;
    for (int i = 0; Item && i < Item->ItemCount(); ++i)
        out << Item->GetItem(i)->TagName();
    return out;
}

// Base of the tests in this unit that need an open dialog. It keeps the dialog in its own member,
// apart from the base fixture's Editor, and opens it on the sample of the wanted kind.
class ObjDefGui : public TObjDefEditorTest
{
protected:
    // The dialog has to go first. The base clears the class creators and takes down the GUI
    // registry, while the dialog's end still puts the application's services back. Left to the
    // member's destructor, that would happen only after TearDown.
    void TearDown() override
    {
        Dialog.reset();
        TObjDefEditorTest::TearDown();
    }

    // Builds the dialog, gives it the sample and shows it. A second call in one test would
    // construct the new dialog before the assignment destroys the old one, so a test that needs
    // two must reset Dialog in between.
    TObjDefDlg& Open(uint8_t Kind)
    {
        Dialog = std::make_unique<TObjDefDlg>(Kind, QStringLiteral("DefsData"), QStringLiteral("Znacky"), QString());
        Dialog->SetObj(Sample(Kind));
        Dialog->resize(400, 300);
        Dialog->show();
        // The panel gets its size from the laid-out dialog.
        QApplication::processEvents();
        return *Dialog;
    }

    std::unique_ptr<TObjDefDlg> Dialog;
};

// ---- the services ------------------------------------------------------------------------

TEST_F(ObjDefGui, TheEditorsServicesReplaceTheApplicationsAndComeBackWhenItGoes)
{
    TObjDefDlg& d = Open(134);
    EXPECT_EQ(ActiveObjDefDlg, &d);
    const IMapGUIPtr gui = Map->GetGUI();
    // The services are compared as pointers. The editor's dispatcher and snapping manager are of
    // the same classes as the application's, TMapOMD and TSnapMgr, so a check of the type alone
    // could not tell the replacement from the original.
    EXPECT_NE(gui, std::static_pointer_cast<IMapGUI>(Gui));
    EXPECT_EQ(gui->GUIKind(), 1);
    EXPECT_NE(Map->GetOMD(), std::static_pointer_cast<IMapOMD>(Omd));
    EXPECT_NE(Map->GetSnap(), std::static_pointer_cast<ISnapMgr>(Snap));
    EXPECT_TRUE(dynamic_cast<TSnapMgr*>(Map->GetSnap().get()));
    EXPECT_TRUE(dynamic_cast<TMapOMD*>(Map->GetOMD().get()));
    // The kernel's pieces registered by class name found the editor's GUI.
    EXPECT_TRUE(gui->FindToolBar(TTbMainMenu::staticMetaObject));
    QStringList modules;
    // The names are gathered in registry order and compared as a whole list, so an additional
    // module or a changed order fails as well as an absent one.
    for (const TMapActionModule* m : Dialog->Gui().ActionModules())
        modules << QString::fromLatin1(m->metaObject()->className());
    EXPECT_EQ(modules, (QStringList{QStringLiteral("TMapKernelActions"), QStringLiteral("TGrfSelectActions")}));
    EXPECT_EQ(gui->GetMainForm()->GetForm(), d.MainWin());
    EXPECT_TRUE(Map->GetOMD()->IsModeRegistered(omMeasureDistance));
    // Destroying the dialog without closing it must be enough to put the services back.
    Dialog.reset();
    ExpectApplicationBack();
}

TEST_F(ObjDefGui, TheGraphicAttributesBarComesUpInTheEditorsGui)
{
    // The bar's class has to be registered before the dialog is opened, since the dialog creates
    // the pieces registered by class name while it is being built.
    RegisterGrfAttributesToolBarClass();
    Open(134);
    auto* bar = dynamic_cast<TTbGrfAttributes*>(Map->GetGUI()->FindToolBar(TTbGrfAttributes::staticMetaObject));
    ASSERT_TRUE(bar);
    // The editor edits a point definition: the style is never offered.
    bar->BuildItems(omEditPoint, 1);
    EXPECT_FALSE(bar->FVisibleAttrKinds.Contains(akStyle));
    Dialog.reset();
    RegisterClassCreator(QStringLiteral("TTbGrfAttributes"), nullptr);
    RegisterClassCreator(QStringLiteral("TTbGrfAttributes.UpdateAttributes"), nullptr);
    ExpectApplicationBack();
}

TEST_F(ObjDefGui, IdleUpdatesInTheEditorAskForNoModeItLacks)
{
    // Capture starts before the dialog opens, so that messages from building and showing it count
    // too. Only the text about an unregistered mode is looked for afterwards; other errors do not
    // decide this test.
    karbo::test::LogCapture log;
    Open(135);
    Map->GetGUI()->RefreshControls();
    QApplication::processEvents();
    // The selection module rests the map in identification only where
    // identification exists; the editor's dispatcher has none.
    EXPECT_FALSE(Map->GetOMD()->IsModeRegistered(omIdent));
    EXPECT_EQ(Map->GetOMD()->ActiveMode(), omNone);
    const QString errors = log.Lines(mtErr).join(u'\n');
    EXPECT_FALSE(errors.contains(QStringLiteral("Mód není registrován"))) << errors.toStdString();
}

// When a constructor throws, the object's own destructor does not run; only its finished members
// and bases are destroyed. The services must therefore come back by a way that does not depend on
// the dialog's destructor.
TEST_F(ObjDefGui, AnExceptionWhileTheDialogIsBuiltStillPutsTheServicesBack)
{
    // A piece registered by class name that fails in the editor's world.
    RegisterClassCreator(QStringLiteral("TTbMain"), [](QVariantMap&) -> bool {
        throw Exception(QStringLiteral("nástroj selhal"));
    });
    // The dialog is built as a temporary and not through Open, so the fixture's Dialog stays empty
    // and TearDown has nothing to destroy.
    EXPECT_THROW(TObjDefDlg(135, QStringLiteral("DefsData"), QStringLiteral("Znacky"), QString()), Exception);
    ExpectApplicationBack();
}

// ---- the menus per kind ------------------------------------------------------------------

struct TMenuCase
{
    const char* Name;
    uint8_t Kind;
    // Tags expected under the Rotate entry, in menu order.
    QStringList Rotations;
    bool Parameters;
};

// GoogleTest finds this function through the namespace of its argument and uses it to print the
// parameter. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const TMenuCase& C, std::ostream* Os) { *Os << C.Name; }

// The fixture already descends from testing::Test, so only the parameter interface is added.
// Deriving from TestWithParam instead would bring in a second Test base.
class ObjDefGuiMenus : public ObjDefGui, public testing::WithParamInterface<TMenuCase>
{
};

TEST_P(ObjDefGuiMenus, TheEditorsMenuEntriesFollowTheDefinitionKind)
{
    const TMenuCase& c = GetParam();
    Open(c.Kind);
    IMapMainMenu* menu = Dialog->Gui().MainMenu();
    ASSERT_TRUE(menu);
    const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu"));
    ASSERT_TRUE(tools);
    const IMapMenuItemPtr rotate = tools->GetItem(QStringLiteral("Rotate"));
    ASSERT_TRUE(rotate);
    EXPECT_EQ(rotate->Caption(), QStringLiteral("Natočit"));
    EXPECT_EQ(Tags(rotate), c.Rotations);
    EXPECT_EQ(Tags(tools->GetItem(QStringLiteral("Flip"))),
              (QStringList{QStringLiteral("FlipHorizontal"), QStringLiteral("FlipVertical")}));
    const IMapMenuItemPtr objects = menu->GetItem(QStringLiteral("ObjectActionsMnu"));
    EXPECT_EQ(bool(objects->GetItem(QStringLiteral("Parameters"))), c.Parameters);
    EXPECT_EQ(Tags(objects->GetItem(QStringLiteral("Bring"))),
              (QStringList{QStringLiteral("BringFront"), QStringLiteral("BringUp"), QStringLiteral("BringDown"),
                           QStringLiteral("BringBottom")}));
    // The entry holds the very action object of the dialog, so enabling or disabling A_BringFront
    // also governs the menu entry.
    EXPECT_EQ(objects->GetItem(QStringLiteral("Bring"))->GetItem(0)->Action(), Dialog->A_BringFront);
    const IMapMenuItemPtr grid = menu->GetItem(QStringLiteral("SettingsMnu"))->GetItem(QStringLiteral("Grid"));
    EXPECT_EQ(Tags(grid), (QStringList{QStringLiteral("GridUse"), QStringLiteral("GridSize")}));
    const QStringList select = Tags(menu->GetItem(QStringLiteral("SelectMnu")));
    // Only the tail of this menu is compared, as other entries may stand before the editor's two.
    // The size check comes first because the start index is computed as the size minus two.
    ASSERT_GE(select.size(), 2);
    EXPECT_EQ(select.mid(select.size() - 2), (QStringList{QStringLiteral("SelectNext"), QStringLiteral("SelectPrev")}));
}

// A line definition offers the half turn alone, while points and hatches also turn by 90 and 270
// degrees. Parameters exist for a point only. The names become part of the test names and so may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ObjDefGuiMenus,
    testing::Values(TMenuCase{"Point", 134,
                              {QStringLiteral("Rotate90"), QStringLiteral("Rotate180"), QStringLiteral("Rotate270")},
                              true},
                    TMenuCase{"Line", 135, {QStringLiteral("Rotate180")}, false},
                    TMenuCase{"Hatch", 136,
                              {QStringLiteral("Rotate90"), QStringLiteral("Rotate180"), QStringLiteral("Rotate270")},
                              false}),
    [](const testing::TestParamInfo<TMenuCase>& I) { return std::string(I.param.Name); });

// ---- configuration -----------------------------------------------------------------------

TEST_F(ObjDefGui, TheToolLayoutOfAHatchIsKeptUnderItsOwnSections)
{
    Open(136);
    EXPECT_EQ(Map->GetGUI()->GUIKind(), 3);
    // The store is read while the hidden dialog still exists, so the layout must have been written
    // by the time hide returns and not first in the destructor.
    Dialog->hide();
    QStringList names;
    for (int i = 0; i < Cfg->Store->GetCount(); ++i)
        names << Cfg->Store->GetNames(i);
    // The names are joined into one text, so each check below finds a section anywhere in a stored
    // name. The last one proves that nothing of the hatch editor's layout went to the map's own
    // tool bar section.
    const QString all = names.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("ToolBars\\HatchDef\\TTbMain"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Modes\\Snap\\HatchDef"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("ToolBars\\Map\\"))) << all.toStdString();
}

struct TKindCase
{
    const char* Name;
    // The number that GUIKind answers: 0 for the map, 1 to 3 for the point, line and hatch
    // editors.
    int GuiKind;
    int ObjKind;
    bool Allowed;
};

void PrintTo(const TKindCase& C, std::ostream* Os) { *Os << C.Name; }

// Needs no dialog and no services, because the function under test is a free function of two
// numbers.
class ObjDefGuiKinds : public testing::TestWithParam<TKindCase>
{
};

TEST_P(ObjDefGuiKinds, EachGuiKindTakesItsObjectKinds)
{
    const TKindCase& c = GetParam();
    EXPECT_EQ(GuiKindAllowsObject(c.GuiKind, c.ObjKind), c.Allowed);
}

// The same object kind can be allowed in one editor and refused in another: 7 passes for GUI kind
// 1 and fails for 2. GUI kind 4 lies past the known ones and is expected to refuse.
INSTANTIATE_TEST_SUITE_P(Kinds, ObjDefGuiKinds,
                         testing::Values(TKindCase{"MapPoint", 0, 1, true}, TKindCase{"MapGroup", 0, 9, true},
                                         TKindCase{"PointDefPicture", 1, 7, true},
                                         TKindCase{"PointDefPoint", 1, 1, false},
                                         TKindCase{"LineDefPicture", 2, 7, false}, TKindCase{"LineDefArc", 2, 9, true},
                                         TKindCase{"HatchDefText", 3, 4, true},
                                         TKindCase{"HatchDefDimension", 3, 6, false},
                                         TKindCase{"UnknownKind", 4, 2, false}),
                         [](const testing::TestParamInfo<TKindCase>& I) { return std::string(I.param.Name); });

TEST(ObjDefGuiNames, TheGuiKindsAndTheirNames)
{
    EXPECT_EQ(ObjDefGuiKind(134), 1);
    EXPECT_EQ(ObjDefGuiKind(135), 2);
    EXPECT_EQ(ObjDefGuiKind(136), 3);
    // A kind that is no definition kind, here 137, maps to 0, the same number the map's GUI has.
    EXPECT_EQ(ObjDefGuiKind(137), 0);
    EXPECT_EQ(GuiKindName(0), QStringLiteral("Map"));
    EXPECT_EQ(GuiKindName(1), QStringLiteral("PointDef"));
    EXPECT_EQ(GuiKindName(2), QStringLiteral("LineDef"));
    EXPECT_EQ(GuiKindName(3), QStringLiteral("HatchDef"));
}

// ---- the window --------------------------------------------------------------------------

TEST_F(ObjDefGui, TheListHoldsExactlyOneWindow)
{
    Open(135);
    const IMapWindowsPtr windows = Map->GetGUI()->GetMapWindows();
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->Count(), 1);
    EXPECT_TRUE(windows->GetWindow(0));
    // An index past the end answers null, so callers can probe without asking for the count first.
    EXPECT_EQ(windows->GetWindow(1), nullptr);
    EXPECT_EQ(windows->GetActiveWindow(), windows->GetWindow(0));
    EXPECT_EQ(windows->GetActiveWindow()->GetWinID(), 0);
}

struct TMemoryCase
{
    const char* Name;
    std::vector<TWindowZoom> Steps;
    // An offset from the current view: 0 is the current one and -1 the one stored just before it.
    int LastZoomIndex;
    int PrevCount;
};

void PrintTo(const TMemoryCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefGuiMemory : public ObjDefGui, public testing::WithParamInterface<TMemoryCase>
{
};

TEST_P(ObjDefGuiMemory, TheLastMarkedViewIsCountedBackFromTheCurrentOne)
{
    const TMemoryCase& c = GetParam();
    TMyMapWindow w;
    w.GetProjection()->SetClientWidth(100);
    w.GetProjection()->SetClientHeight(100);
    // The scale doubles with each step, giving 100, 200, 400 and so on. The projection is set
    // before Memory is called, because Memory records the view as it stands at that moment.
    double scale = 100;
    for (TWindowZoom z : c.Steps) {
        w.GetProjection()->SetProjection(96, DefOrigin, scale, 0);
        w.Memory(QStringLiteral("pohled"), 0, z);
        scale *= 2;
    }
    EXPECT_EQ(w.LastZoomIndex(), c.LastZoomIndex);
    EXPECT_EQ(w.PrevCount(), c.PrevCount);
    EXPECT_EQ(w.NextCount(), 0);
}

// With wzClear, wzMark, wzIgnore, wzIgnore the fourth view is current and the answer is -3, the
// view stored with wzClear, one before the wzMark. With wzMark standing only in the first entry
// the answer stays 0. A wzClear does not drop earlier views: after two marks PrevCount is still 2.
INSTANTIATE_TEST_SUITE_P(
    Views, ObjDefGuiMemory,
    testing::Values(TMemoryCase{"ClearAlone", {wzClear}, 0, 0},
                    TMemoryCase{"ClearAfterMarks", {wzMark, wzMark, wzClear}, 0, 2},
                    TMemoryCase{"MarkAfterClear", {wzClear, wzMark}, -1, 1},
                    TMemoryCase{"MarkThenIgnored", {wzClear, wzMark, wzIgnore, wzIgnore}, -3, 3},
                    TMemoryCase{"FirstEntryNotExamined", {wzMark, wzIgnore}, 0, 1}),
    [](const testing::TestParamInfo<TMemoryCase>& I) { return std::string(I.param.Name); });

TEST_F(ObjDefGui, ViewsAreSteppedBackAndForth)
{
    TMyMapWindow w;
    w.GetProjection()->SetClientWidth(100);
    w.GetProjection()->SetClientHeight(100);
    w.GetProjection()->SetProjection(96, DefOrigin, 100, 0);
    w.Memory(QStringLiteral("první"), 5, wzClear);
    w.GetProjection()->SetProjection(96, DefOrigin, 400, 0);
    w.Memory(QStringLiteral("druhý"), 6, wzMark);
    // The caption and icon at -1 are those of the step that would be taken back, the current
    // view's own, and not those of the view it leads to. After the step back the same caption is
    // therefore found at +1.
    EXPECT_EQ(w.ViewCaption(-1), QStringLiteral("druhý"));
    EXPECT_EQ(w.ViewIconIndex(-1), 6);
    w.ViewTo(-1);
    EXPECT_DOUBLE_EQ(w.GetProjection()->Scale(), 100);
    EXPECT_EQ(w.PrevCount(), 0);
    EXPECT_EQ(w.NextCount(), 1);
    EXPECT_EQ(w.ViewCaption(1), QStringLiteral("druhý"));
    // A new view drops the ones ahead.
    w.Memory(QStringLiteral("třetí"), 7, wzIgnore);
    EXPECT_EQ(w.NextCount(), 0);
    // The first view and the new one remain; the second was ahead of the current position and is
    // gone.
    EXPECT_EQ(w.Views().size(), 2u);
}

TEST_F(ObjDefGui, QuickInformationNamesTheTopmostObjectByItsIndex)
{
    TObjDefDlg& d = Open(134);
    // The cross's two lines meet at the origin; the box lies apart.
    const TSnapInfo onCross = d.Window().QuickInfo(DefOrigin, {});
    EXPECT_EQ(onCross.Layer, ltGrf);
    // Objects 0 and 1 both pass through the origin, and the higher index wins. The Number given
    // here counts from 0, so 1 is the second line and the box is 2.
    EXPECT_EQ(onCross.Idt.Number, 1);
    const TSnapInfo onBox = d.Window().QuickInfo(deftest::Off(10, 10), {});
    EXPECT_EQ(onBox.Idt.Number, 2);
    const TSnapInfo nothing = d.Window().QuickInfo(deftest::Off(-19, 19), {});
    EXPECT_EQ(nothing.Layer, ltNone);
}

// ---- controls under the modes ------------------------------------------------------------

TEST_F(ObjDefGui, OkAndSelectionSteppingWaitWhileAnEditModeRuns)
{
    TObjDefDlg& d = Open(134);
    TMyMapGUI& gui = d.Gui();
    // The two calls are made by hand, first to refresh and then to update, so the checks do not
    // hang on when an idle update happens to run.
    gui.RefreshControls();
    gui.UpdateControls();
    EXPECT_TRUE(d.OkBtn->isEnabled());
    EXPECT_TRUE(d.A_SelectNext->isEnabled());
    // The mode started here does nothing by itself, so a change of the buttons can come only from
    // the fact that it is active.
    RunMode(omEditLine);
    ASSERT_EQ(Map->GetOMD()->ActiveMode(), omEditLine);
    gui.RefreshControls();
    gui.UpdateControls();
    EXPECT_FALSE(d.OkBtn->isEnabled());
    EXPECT_FALSE(d.A_SelectNext->isEnabled());
    EXPECT_FALSE(d.A_SelectPrev->isEnabled());
    Map->GetOMD()->ModeDeactivate(omEditLine);
    gui.RefreshControls();
    gui.UpdateControls();
    EXPECT_TRUE(d.OkBtn->isEnabled());
}

struct TOrderCase
{
    const char* Name;
    QList<int> Selected;
    bool Up;   // BringFront and BringUp
    bool Down; // BringBottom and BringDown
};

void PrintTo(const TOrderCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefGuiOrder : public ObjDefGui, public testing::WithParamInterface<TOrderCase>
{
};

// With three objects the top one has index 2 and can only go down, and index 0 can only go up.
// With nothing or with two objects selected all four actions are off.
TEST_P(ObjDefGuiOrder, OneSelectedObjectMovesOnlyWhereThereIsRoom)
{
    const TOrderCase& c = GetParam();
    TObjDefDlg& d = Open(134); // three objects
    d.SetSelected(c.Selected);
    d.Gui().RefreshControls();
    d.Gui().UpdateControls();
    EXPECT_EQ(d.A_BringFront->isEnabled(), c.Up);
    EXPECT_EQ(d.A_BringUp->isEnabled(), c.Up);
    EXPECT_EQ(d.A_BringBottom->isEnabled(), c.Down);
    EXPECT_EQ(d.A_BringDown->isEnabled(), c.Down);
}

INSTANTIATE_TEST_SUITE_P(Selections, ObjDefGuiOrder,
                         testing::Values(TOrderCase{"Top", {2}, false, true}, TOrderCase{"Bottom", {0}, true, false},
                                         TOrderCase{"Middle", {1}, true, true}, TOrderCase{"None", {}, false, false},
                                         TOrderCase{"Two", {0, 1}, false, false}),
                         [](const testing::TestParamInfo<TOrderCase>& I) { return std::string(I.param.Name); });

TEST_F(ObjDefGui, OrderingWaitsWhileATransformationRuns)
{
    TObjDefDlg& d = Open(134);
    // Object 1 is the middle one and could move both ways, so its disabled actions are owed to the
    // running mode and not to its position.
    d.SetSelected({1});
    RunMode(omGrfTran);
    d.Gui().RefreshControls();
    d.Gui().UpdateControls();
    EXPECT_FALSE(d.A_BringFront->isEnabled());
    EXPECT_FALSE(d.A_BringBottom->isEnabled());
    EXPECT_FALSE(d.OkBtn->isEnabled());
}

// ---- operations without meaning ----------------------------------------------------------

TEST_F(ObjDefGui, OperationsWithoutMeaningAreLoggedAsErrorsAndAnswerEmpty)
{
    Open(136);
    // Capture starts after the dialog is open, because the whole list of errors is compared below
    // and must hold just those of the calls in this test, in the order they are made.
    karbo::test::LogCapture log;
    const IMapGUIPtr gui = Map->GetGUI();
    EXPECT_FALSE(gui->IsFocusedToolWindow());
    EXPECT_EQ(gui->GetToolVisibility(), nullptr);
    const IMapWindowsPtr windows = gui->GetMapWindows();
    EXPECT_EQ(windows->CreateNew(true), nullptr);
    windows->CloseAll();
    windows->GetWindow(0)->Close();
    EXPECT_EQ(log.Lines(mtErr), (QStringList{QStringLiteral("Not implemented TMyMapGUI.IsFocusedToolWindow!"),
                                             QStringLiteral("Not implemented TMyMapGUI.GetToolVisibility!"),
                                             QStringLiteral("Not implemented TMyMapWindows.CreateNew!"),
                                             QStringLiteral("Not implemented TMyMapWindows.CloseAll!"),
                                             QStringLiteral("Not implemented TMyMapWindow.Close!")}));
    // The dialog is still open and the editor's world in place.
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Map->GetGUI(), gui);
}

TEST_F(ObjDefGui, TheVisibilityMenuListsTheToolsThenTheDialogsSwitches)
{
    Open(134);
    QMenu items;
    Dialog->Gui().CreateMenuVisibilityItems(&items);
    const QList<QAction*> actions = items.actions();
    // Guards the positions counted from the end. The three switches and the two separators already
    // make five.
    ASSERT_GE(actions.size(), 5);
    EXPECT_EQ(actions.at(actions.size() - 3), Dialog->A_GridShow);
    EXPECT_EQ(actions.at(actions.size() - 2), Dialog->A_ScaleShow);
    EXPECT_EQ(actions.last(), Dialog->A_LabelShow);
    int separators = 0;
    for (QAction* a : actions) {
        separators += a->isSeparator();
        const bool own = a == Dialog->A_GridShow || a == Dialog->A_ScaleShow || a == Dialog->A_LabelShow;
        if (!a->isSeparator() && !own) {
            // Whatever is neither a separator nor one of the dialog's switches must be a tool's
            // entry. It is recognised by the start of its tool tip, which is cut inside a word so
            // that differing endings still match.
            EXPECT_TRUE(a->toolTip().startsWith(QStringLiteral("Zobrazí/skryje nástrojov"))) << a->text().toStdString();
        }
    }
    EXPECT_EQ(separators, 2);
}

} // namespace

} // namespace objdefguitest
