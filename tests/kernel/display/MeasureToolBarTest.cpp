// The measuring tool bar in the application's GUI registry: starting and
// stopping the mode after the modes that may lie on top, the state of its
// controls, its keys, the information drop-down, the label sizes and the
// application's clear, accept and cancel commands bound to its items.
#include "MeasureWorld.h"
#include "support/LogCapture.h"

#include "kernel/app/MapKernelActions.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/display/TbMeasureDistance.h"
#include "kernel/objects/ObjLine.h"

#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>
#include <ostream>

namespace measuretoolbartest {

using namespace karbo::test;

// Goes through UTF-8 so that the Czech captions in the expectations compare correctly with the
// QString texts of the actions.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// Builds the real tool bar on top of the measuring world, next to the main menu it adds its item
// to and the kernel actions its clear, accept and cancel items run. The tests drive it through its
// actions and read the result from the dispatcher and the mode.
class MeasureBar : public TMeasureWorld
{
protected:
    void SetUp() override
    {
        // Must come first, since it creates the Gui on which everything below is registered.
        TMeasureWorld::SetUp();
        Menu = Gui->RegisterToolBar<TTbMainMenu>();
        // The application's clear, accept and cancel commands and its undo
        // and redo are the kernel's own.
        Commands = Gui->RegisterActionModule<TMapKernelActions>();
        Bar = Gui->RegisterToolBar<TtbMeasureDistance>();
        // An empty store leaves the bar at its defaults, so no test depends on settings saved by
        // another.
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Idle();
    }
    // Stands in for the application's idle pass. The tests call it after changing the mode, its
    // points or the active window, before they read enabled states, visibility or captions.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // The image number travels as a dynamic property. A missing property would read as 0, which
    // matches neither of the numbers expected below.
    static int ImageOf(const QAction* A) { return A->property("ImageIndex").toInt(); }

    // SetUp fills these three from the registry's return values; the fixture never deletes them.
    TTbMainMenu* Menu = nullptr;
    TMapKernelActions* Commands = nullptr;
    TtbMeasureDistance* Bar = nullptr;
};

TEST_F(MeasureBar, PropertiesDockingAndTheModesMenuItem)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Měření vzdáleností"));
    EXPECT_EQ(Bar->ImageIndex, 37);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omMeasureDistance));
    EXPECT_EQ(Bar->DockPlaces(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    // The menu item is reached by name through the main menu. Comparing its action with the bar's
    // by pointer shows that both share one QAction, so the text, key and state checked on the bar
    // hold for the menu as well.
    const IMapMenuItemPtr modes = Menu->GetItem(QStringLiteral("OperatingModesMnu"));
    ASSERT_NE(modes, nullptr);
    const IMapMenuItemPtr item = modes->GetItem(QStringLiteral("MeasureDistance"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Action(), Bar->A_MeasureDistance);
    EXPECT_EQ(Bar->A_MeasureDistance->text(), u("Měření"));
    EXPECT_EQ(Bar->A_MeasureDistance->toolTip(), u("Režim měření"));
    EXPECT_EQ(Bar->A_MeasureDistance->property("Category").toString(), u("Režimy\\Měření vzdálenosti"));
    EXPECT_EQ(Bar->A_MeasureDistance->property("GroupIndex").toInt(), 1);
    EXPECT_EQ(Bar->A_MeasureDistance->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_EQ(Bar->A_MDDelete->shortcut(), QKeySequence(Qt::Key_Backspace));
    EXPECT_EQ(Bar->tbiDeleteAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    // The registry knows the bar's actions by name.
    EXPECT_EQ(Gui->GetActions()->Find(QStringLiteral("A_MDDelete")), Bar->A_MDDelete);
}

// ---- starting after the modes on top ----------------------------------------------------

struct TStopCase
{
    // Used by PrintTo to name the case in a failure message.
    const char* Name;
    TOperatingModeType Kind;
    // True when starting to measure must end the mode of this Kind, false when that mode has to
    // keep running beneath the measuring.
    bool Stopped;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failure would show the raw bytes of the struct.
void PrintTo(const TStopCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class MeasureBarStops : public MeasureBar, public ::testing::WithParamInterface<TStopCase>
{
};

// The other mode is started first and so lies on top when the action fires. In either outcome
// measuring must end up active; only the fate of the other mode differs. For CutOut, the one case
// with Stopped false, GetIsRunning must still be true while omMeasureDistance is the active mode.
TEST_P(MeasureBarStops, ModeOnTopIsStoppedOnlyWhenListed)
{
    const TStopCase& c = GetParam();
    StartOther(c.Kind);
    Bar->A_MeasureDistance->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omMeasureDistance);
    EXPECT_EQ(Omd->GetIsRunning(c.Kind), !c.Stopped);
    EXPECT_TRUE(Bar->A_MeasureDistance->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureBarStops,
    ::testing::Values(TStopCase{"GrfSelect", omGrfSelect, true}, TStopCase{"Zoom", omZoom, true},
                      TStopCase{"MoveView", omMoveView, true}, TStopCase{"RotateView", omRotateView, true},
                      TStopCase{"ScaleView", omScaleView, true}, TStopCase{"SkewView", omSkewView, true},
                      TStopCase{"Ident", omIdent, true}, TStopCase{"FollowContour", omFollowContour, true},
                      TStopCase{"Intersection", omIntersection, true},
                      TStopCase{"Interpolation", omInterpolation, true}, TStopCase{"Geodetic", omGeodetic, true},
                      TStopCase{"StreetView", omStreetView, true}, TStopCase{"CutOutStays", omCutOut, false}));

// The action is a toggle: triggering it while measuring is the active mode ends the mode and
// clears the check mark.
TEST_F(MeasureBar, SecondExecuteStopsTheMode)
{
    Bar->A_MeasureDistance->trigger();
    ASSERT_EQ(Omd->ActiveMode(), omMeasureDistance);
    Bar->A_MeasureDistance->trigger();
    EXPECT_FALSE(Omd->GetIsRunning(omMeasureDistance));
    EXPECT_FALSE(Bar->A_MeasureDistance->isChecked());
}

TEST_F(MeasureBar, ModeOnTopThatRefusesToEndKeepsMeasuringOff)
{
    // Makes CanFinish return false, so the zoom mode cannot be ended and measuring must not start
    // over it. TearDown still finishes, because its loop stops at the first ModeDeactivate that
    // reports failure.
    StartOther(omZoom)->Finishes = false;
    Bar->A_MeasureDistance->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omZoom);
    EXPECT_FALSE(Omd->GetIsRunning(omMeasureDistance));
}

// Walks one bar through a sequence of states, so the order matters: each part ends its modes or
// restores the active window before the next one begins.
TEST_F(MeasureBar, ControlsFollowWindowProcessAndModes)
{
    EXPECT_TRUE(Bar->A_MeasureDistance->isEnabled());
    EXPECT_FALSE(Bar->A_MeasureDistance->isChecked());
    EXPECT_EQ(ImageOf(Bar->A_MeasureDistance), 37);
    EXPECT_FALSE(Bar->A_MDDelete->isEnabled());
    EXPECT_FALSE(Bar->A_MDInfo->isEnabled());

    // Starts through the dispatcher and not through the action, so the check mark seen after Idle
    // comes from the bar's look at the running modes.
    const auto mode = Start();
    Idle();
    EXPECT_TRUE(Bar->A_MeasureDistance->isChecked());
    // The picture follows the mode as well: 37 while it is off, 284 while it runs.
    EXPECT_EQ(ImageOf(Bar->A_MeasureDistance), 284);
    // A running mode is not enough, because without a point there is nothing to delete.
    EXPECT_FALSE(Bar->A_MDDelete->isEnabled());
    mode->SetPoints(Points({{50, 50}}));
    Idle();
    EXPECT_TRUE(Bar->A_MDDelete->isEnabled());
    EXPECT_TRUE(Bar->A_MDInfo->isEnabled());

    // Under another mode the mode still runs, but its points are not at hand.
    StartOther(omZoom);
    Idle();
    EXPECT_TRUE(Bar->A_MeasureDistance->isChecked());
    EXPECT_FALSE(Bar->A_MDDelete->isEnabled());
    EXPECT_FALSE(Bar->A_MDInfo->isEnabled());
    // Ended from the top of the chain downwards, which leaves no mode running for the contour
    // case.
    Omd->ModeDeactivate(omZoom);
    Omd->ModeDeactivate(omMeasureDistance);

    // Following a contour without measuring forbids starting it.
    StartOther(omFollowContour);
    Idle();
    EXPECT_FALSE(Bar->A_MeasureDistance->isEnabled());
    Omd->ModeDeactivate(omFollowContour);

    // SetUp places a window only at index 0, so making 2 active leaves the bar without a map
    // window to measure in.
    Windows->SetActive(2);
    Idle();
    EXPECT_FALSE(Bar->A_MeasureDistance->isEnabled());
    Windows->SetActive(0);
    SetAppState(asProcess);
    // Calls the bar's own update instead of Idle, so the disabled state must come from the bar's
    // check of the application state.
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_MeasureDistance->isEnabled());
    AppState = 0;
}

// Sends real key events to the main window, so this also covers the shortcuts' way to the actions,
// which the tests using trigger() bypass.
TEST_F(MeasureBar, KeysStartTheModeAndDeleteTheLastPoint)
{
    Main->show();
    Main->activateWindow();
    // Qt matches window shortcuts only in the active window, hence the wait before the first key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    // The bar is hidden by default, and Qt does not match an action's shortcut through a hidden
    // widget.
    Bar->SetToolVisible(true);
    QTest::keyClick(Main.get(), Qt::Key_M, Qt::ControlModifier);
    const auto mode = Mode();
    ASSERT_NE(mode, nullptr);
    mode->SetPoints(Points({{50, 50}, {100, 50}}));
    // The delete action was disabled while there were no points, and the shortcut of a disabled
    // action does not fire. This pass enables it before Backspace is sent.
    Idle();
    QTest::keyClick(Main.get(), Qt::Key_Backspace);
    EXPECT_EQ(mode->GetPoints().size(), 1);
    EXPECT_EQ(mode->UndoCaption(), u("smazat poslední bod"));
    EXPECT_EQ(Sound->Beeps.last(), btDeletePoint);
    Main->hide();
}

// ---- accepting ------------------------------------------------------------------------------

struct TCallBackRec
{
    // Tells a callback that never ran from one that delivered the same values as the defaults
    // below.
    int Calls = 0;
    TDBAction Action = dbaNone;
    bool Ok = false;
    TLines Elements;
};

TEST_F(MeasureBar, AcceptItemShowsOnlyWhenAllowedAndHandsOverTheLine)
{
    const auto mode = Start();
    TCallBackRec got;
    // The elements are taken out inside the callback, and a null line gives an empty list. The
    // record is captured by reference and must outlive the mode's use of the callback.
    mode->SetCallBack([&got](TDBAction Action, bool Ok, const std::shared_ptr<IObjLine>& Line) {
        ++got.Calls;
        got.Action = Action;
        got.Ok = Ok;
        got.Elements = Line ? Line->GetElements() : TLines();
    });
    const TDynCoordFArray points = Points({{50, 50}, {100, 50}, {100, 120}});
    mode->SetPoints(points);
    Idle();
    // This is the action's own visibility flag, so it can be checked although the bar is not shown
    // on screen.
    EXPECT_FALSE(Bar->tbiAccept->isVisible());
    EXPECT_FALSE(Bar->tbiCancel->isVisible());
    mode->SetAllowAccept(true);
    Idle();
    EXPECT_TRUE(Bar->tbiAccept->isVisible());
    EXPECT_TRUE(Bar->tbiCancel->isVisible());
    EXPECT_EQ(Bar->tbiAccept->text(), u("Přenos údajů"));
    EXPECT_EQ(Bar->tbiAccept->toolTip(), u("Přenos naměřených údajů"));
    Bar->tbiAccept->trigger();
    EXPECT_FALSE(Omd->GetIsRunning(omMeasureDistance));
    ASSERT_EQ(got.Calls, 1);
    EXPECT_TRUE(got.Ok);
    // The same action that Start passed to ModeActivate. As it is also the record's default, the
    // check means something only after Calls has been found to be 1.
    EXPECT_EQ(got.Action, dbaNone);
    // The three points arrive as one element, not as one element for each segment.
    ASSERT_EQ(got.Elements.size(), 1);
    EXPECT_TRUE(SameCoords(got.Elements[0], points));
}

TEST_F(MeasureBar, CancelAndDeleteAllItemsRunTheApplicationCommands)
{
    const auto mode = Start();
    int calls = 0;
    // Starts as true, so the false expected at the end can only come from the callback.
    bool ok = true;
    mode->SetCallBack([&](TDBAction, bool Ok, const std::shared_ptr<IObjLine>&) {
        ++calls;
        ok = Ok;
    });
    mode->SetAllowAccept(true);
    mode->SetPoints(Points({{50, 50}, {100, 50}}));
    Idle();
    // Clearing removes the points as an undoable step and leaves the mode running; the cancel
    // below is what ends it.
    Bar->tbiDeleteAll->trigger();
    EXPECT_TRUE(mode->GetPoints().isEmpty());
    EXPECT_EQ(mode->UndoCaption(), u("vymazat celou čáru"));
    Bar->tbiCancel->trigger();
    EXPECT_FALSE(Omd->GetIsRunning(omMeasureDistance));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
}

// The points are entered by clicks because each click makes an undo step of its own: one undo
// takes three points to two, and one redo brings the third back.
TEST_F(MeasureBar, TheKernelsUndoAndRedoNameAndTakeBackTheMeasuringSteps)
{
    Start();
    Click({50, 50});
    Click({100, 50});
    Click({100, 100});
    ASSERT_EQ(Mode()->GetPoints().size(), 3);
    Idle();
    QAction* undo = Gui->Actions().Find(u("A_Undo"));
    QAction* redo = Gui->Actions().Find(u("A_Redo"));
    ASSERT_TRUE(undo && redo);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // The caption joins the kernel's word for undo with the mode's name for its last step.
    EXPECT_EQ(undo->text(), u("Zpět přidat nový bod"));
    undo->trigger();
    EXPECT_EQ(Mode()->GetPoints().size(), 2);
    // Redo was disabled before the undo, and triggering a disabled action does nothing, so the
    // controls are updated first.
    Idle();
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), u("Znovu přidat nový bod"));
    redo->trigger();
    EXPECT_EQ(Mode()->GetPoints().size(), 3);

    // The tool bar's items are the kernel's commands.
    EXPECT_EQ(Bar->tbiDeleteAll->text(), u("Vymazat vše"));
    Idle();
    EXPECT_TRUE(Commands->A_ClearMode->isEnabled());
    Bar->tbiDeleteAll->trigger();
    EXPECT_TRUE(Mode()->GetPoints().isEmpty());
    Idle();
    EXPECT_EQ(undo->text(), u("Zpět vymazat celou čáru"));
    EXPECT_TRUE(Commands->A_CancelMode->isEnabled());
    Bar->tbiCancel->trigger();
    EXPECT_FALSE(Omd->GetIsRunning(omMeasureDistance));
    // With the mode gone, nothing is left to cancel or undo, and both commands must go back to
    // disabled.
    Idle();
    EXPECT_FALSE(Commands->A_CancelMode->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
}

// ---- information ------------------------------------------------------------------------

struct TInfoCase
{
    const char* Name;
    // Metres from the base point in the test, which is also the centre of the window's view.
    QList<TMapCoordF> Offsets;
    // Expected texts in the order of the tbiV items. An empty one means that the line is blank and
    // hidden.
    std::array<const char*, 5> Texts;
};

void PrintTo(const TInfoCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class MeasureBarInfo : public MeasureBar, public ::testing::WithParamInterface<TInfoCase>
{
};

// With two points only the count and the total are shown. With three, the last segment is 40 m,
// the total 30 + 40 = 70 m, the area 30 * 40 / 2 = 600 m2, and the perimeter adds the closing side
// of 50 m: 70 + 50 = 120 m.
TEST_P(MeasureBarInfo, DropDownShowsTheApplicableLines)
{
    const TInfoCase& c = GetParam();
    const auto mode = Start();
    const TMapCoordF base(-740000, -1045000);
    TDynCoordFArray points;
    for (const TMapCoordF& d : c.Offsets)
        points << base + d;
    mode->SetPoints(points);
    // Called directly; it fills the drop-down's items from the mode's current points, so SetPoints
    // has to come before it.
    Bar->A_MDInfoExecute();
    for (size_t i = 0; i < c.Texts.size(); ++i) {
        EXPECT_EQ(Bar->tbiV[i]->text(), u(c.Texts[i])) << i;
        // The first character is 0 only for an empty text.
        EXPECT_EQ(Bar->tbiV[i]->isVisible(), *c.Texts[i] != 0) << i;
    }
    EXPECT_TRUE(Bar->ShowSizeItems[ssMedium]->isChecked());
}

// A right triangle of legs 30 m and 40 m.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureBarInfo,
    ::testing::Values(TInfoCase{"TwoPoints",
                                {TMapCoordF(0, 0), TMapCoordF(0, 30)},
                                {"Počet bodů měření: 2", "", "Délka celého měření: 30,000 m", "", ""}},
                      TInfoCase{"ThreePoints",
                                {TMapCoordF(0, 0), TMapCoordF(0, 30), TMapCoordF(40, 30)},
                                {"Počet bodů měření: 3", "Délka poslední úsečky: 40,000 m",
                                 "Délka celého měření: 70,000 m", "Velikost plochy: 600,000 m2",
                                 "Obvod plochy: 120,000 m"}}));

TEST_F(MeasureBar, ShowSizeItemsWriteTheModesLabelSize)
{
    const auto mode = Start();
    Bar->ShowSizeItems[ssLarge]->trigger();
    EXPECT_EQ(mode->GetShowSize(), ssLarge);
    Bar->ShowSizeItems[ssNone]->trigger();
    EXPECT_EQ(mode->GetShowSize(), ssNone);
    Omd->ModeDeactivate(omMeasureDistance);
    // The 9 is the fallback for a missing key, so reading ssNone shows that the mode really wrote
    // its size.
    EXPECT_EQ(Cfg->Dyn->ReadByte(QStringLiteral("OperatingModes\\TOmMeasureDistance"), QStringLiteral("ShowSize"), 9),
              ssNone);
}

TEST_F(MeasureBar, StoredShowSizeBeyondTheRangeReadsAsMedium)
{
    const LogCapture log;
    // Has to be stored before Start, because the mode takes its size from the store when it
    // starts. The log capture is set up earlier still, so that it sees the warning.
    Cfg->Dyn->WriteByte(QStringLiteral("OperatingModes\\TOmMeasureDistance"), QStringLiteral("ShowSize"), 7);
    const auto mode = Start();
    EXPECT_EQ(mode->GetShowSize(), ssMedium);
    const QStringList warnings = log.Lines(mtWrn);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("TOmMeasureDistance"))) << warnings[0].toStdString();
    // The drop-down must tick the size the mode fell back to, not the number in the store.
    Bar->A_MDInfoExecute();
    EXPECT_TRUE(Bar->ShowSizeItems[ssMedium]->isChecked());
}

} // namespace measuretoolbartest
