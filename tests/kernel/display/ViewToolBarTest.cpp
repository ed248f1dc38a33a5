// The view tool bar in the application's GUI registry over a real map window
// and dispatcher with the view modes registered: typed and chosen scales and
// rotations, the moves along the view's axes, zoom limits, the view-command
// flag, the history menus, the mode actions, the own position and the
// settings it keeps.
#include "OverlayDoubles.h"
#include "kernel/base/gui/HintMarkup.h"
#include "ViewWorld.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Tones.h"
#include "kernel/display/LocationMgr.h"
#include "kernel/display/TbView.h"
#include "support/WebMapKeyServer.h"

#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <cmath>
#include <numbers>
#include <ostream>

namespace karbo::test::ViewToolBarTest {

// Works the view tool bar through its actions, edit boxes, menus and handlers, and checks the
// active window's projection, its view history and the state of the bar's controls. The fixture
// registers the bar, loads empty settings and activates it. Enabled states, check marks and the
// scale text follow the program only when the controls are updated, so the tests call Idle between
// a change and a check that depends on it. Some tests replace shared things such as the tone
// player, the key provider or a window slot, and put them back before they end.
constexpr double Pi = std::numbers::pi;

// The Czech captions are UTF-8 literals and need this conversion before they can be compared with
// Qt strings.
QString u(const char* Text) { return QString::fromUtf8(Text); }

class ViewToolBar : public TViewWorld
{
protected:
    void SetUp() override
    {
        // The base comes first, since the GUI registry and the map window used below belong to it.
        TViewWorld::SetUp();
        Bar = Gui->RegisterToolBar<TTBView>();
        // An empty storage makes the bar start from its defaults.
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Idle();
    }
    // Runs the update of the controls by hand, so that the actions catch up with the view and the
    // modes before a test looks at them.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // A person types once the program has updated its controls.
    void Type(QLineEdit* Edit, const QString& Text)
    {
        Idle();
        // Replaces the whole content of the box; the Return key after it makes the bar take the
        // value over.
        Edit->setText(Text);
        QTest::keyClick(Edit, Qt::Key_Return);
    }

    // Set in SetUp from what the registry returns. The fixture does not delete it.
    TTBView* Bar = nullptr;
};

TEST_F(ViewToolBar, ItsCaptionKeysAndDefaults)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Ovládání pohledu"));
    EXPECT_EQ(Bar->ImageIndex, TTBView::Image);
    // The plus key of the numeric keypad with Ctrl. Both sides are compared as text.
    EXPECT_EQ(Bar->A_ZoomIn->shortcut().toString(),
              QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)).toString());
    EXPECT_EQ(Bar->A_ViewPrev->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Backspace));
    EXPECT_EQ(Bar->A_MoveRU->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    // The tags follow the digits of a numeric keypad: 9 is up and right, 4 is left, 2 is down.
    EXPECT_EQ(Bar->A_MoveRU->property("Tag").toInt(), 9);
    // The scale box reads what the active view shows (here 1 : 1 000).
    EXPECT_DOUBLE_EQ(Bar->Scale(), 1000);
    EXPECT_EQ(Bar->A_Scale->text(), ScaleToStr(1000));
    EXPECT_EQ(Bar->A_Scale->toolTip(), u("Zobrazit mapu v měřítku ") + ScaleToStr(1000));
    EXPECT_EQ(Bar->CfgFrame(), QStringLiteral("Modes\\ViewControl"));
}

// The box follows the view whenever its scale changes; a scale chosen in
// it stays until then.
TEST_F(ViewToolBar, TheScaleBoxFollowsTheViewsScale)
{
    // Changes only the value offered by the box. The view keeps its 1000 until the value is
    // applied.
    Bar->SetScale(5000);
    Idle();
    EXPECT_EQ(Bar->A_Scale->text(), ScaleToStr(5000)) << "chosen, not yet applied";
    const IMapProjectionPtr pr = Window->GetProjection();
    ASSERT_TRUE(pr);
    Bar->A_ZoomOut->trigger();
    Idle();
    // Makes sure the view really left its old scale, otherwise the box would have had nothing to
    // follow.
    ASSERT_NE(std::round(pr->Scale()), 1000);
    // The box shows the scale rounded to a whole number.
    EXPECT_EQ(Bar->A_Scale->text(), ScaleToStr(std::round(pr->Scale())));
}

TEST_F(ViewToolBar, AChosenScaleIsSetAndRemembered)
{
    // Unlike SetScale, this applies the scale to the view at once and records a step in the
    // history.
    Bar->ScaleClick(5000);
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 5000);
    EXPECT_EQ(LastView().Caption, u("měřítko  ") + ScaleToStr(5000));
    EXPECT_EQ(LastView().IconIndex, 0);
}

// The scale and rotation buttons carry their lists on an arrow: a click on
// the face applies the value shown and opens nothing that would hold the
// keyboard (a menu left open kept Escape from ending the next mode).
TEST_F(ViewToolBar, TheFaceOfTheScaleAndRotationButtonsAppliesTheirValue)
{
    // The buttons need their place on the screen before they can be clicked.
    Bar->ToolBar()->show();
    Bar->SetScale(10000);
    Bar->SetRotation(float(Pi / 2));
    Idle();
    for (QAction* action : {Bar->A_Scale, Bar->A_Rotation}) {
        auto* button = qobject_cast<QToolButton*>(Bar->ToolBar()->widgetForAction(action));
        ASSERT_NE(button, nullptr) << action->objectName().toStdString();
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup) << action->objectName().toStdString();
        // Four pixels from the left edge is the face of the button; the arrow that opens the list
        // is at the right.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << action->objectName().toStdString();
        Idle();
    }
    // Checked after both clicks, so it also shows that applying the rotation left the scale alone.
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 10000);
    EXPECT_NEAR(Pr()->Rotation(), Pi / 2, 1e-6);
}

TEST_F(ViewToolBar, ATypedScaleIsHeldInTheZoomRangeAndTextIsRefused)
{
    Configure({.Range = {500, 50000}});
    Type(Bar->OwnScaleEdit, QStringLiteral("300"));
    // 300 is below the lower bound of 500. The box is corrected to the value really used, not only
    // the view.
    EXPECT_EQ(Bar->OwnScaleEdit->text(), QStringLiteral("500"));
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 500);
    Type(Bar->OwnScaleEdit, QStringLiteral("hodně"));
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 500);
    // The count is asserted before the first element is read, so a missing beep ends the test
    // instead of reading past the list.
    ASSERT_EQ(Sound->Beeps.size(), 1);
    EXPECT_EQ(Sound->Beeps[0], btError);
}

TEST_F(ViewToolBar, ATypedRotationFollowsTheAngleFormatAndTextGivesAShortTone)
{
    Bar->SetAngleFormat(safGrad);
    Type(Bar->RotationEdit, QStringLiteral("90"));
    // A full turn has 400 grads, so 90 of them are 90 * Pi / 200, about 1.414 radians. Read as
    // degrees, the same text would give about 1.571.
    EXPECT_NEAR(Pr()->Rotation(), 90 * Pi / 200, 1e-6);
    EXPECT_EQ(LastView().IconIndex, 27);
    EXPECT_TRUE(LastView().Caption.startsWith(u("natočit na ")));
    TTones heard;
    const auto saved = TonePlayer;
    // Replaces the global player, so the tone is collected instead of sounding.
    TonePlayer = [&heard](const TTones& T) { heard += T; };
    Type(Bar->RotationEdit, QStringLiteral("x"));
    // Restored before the list leaves its scope, because the replacement holds a reference to it.
    TonePlayer = saved;
    EXPECT_EQ(heard, (TTones{TTone{0, 500, 75}}));
    // The refused text leaves the rotation typed before.
    EXPECT_NEAR(Pr()->Rotation(), 90 * Pi / 200, 1e-6);
}

TEST_F(ViewToolBar, AnAngleFormatChangeRelabelsTheRotations)
{
    Bar->SetAngleFormat(safGrad);
    // The third entry is the quarter turn, 100 grads or 90 degrees. The label must be right
    // straight after the format change, with no Idle between.
    EXPECT_EQ(Bar->R[2]->text(), FormatAngle(afGrad, 1, true, Pi / 2));
    Bar->SetAngleFormat(safDeg);
    EXPECT_EQ(Bar->R[2]->text(), FormatAngle(afDeg, 1, true, Pi / 2));
}

struct TMoveCase
{
    const char* Name;
    // The digit on a numeric keypad that points the same way.
    int Tag;
    float Rotation;
    int DX, DY; // where the old centre goes, in half views
    const char* Caption;
};
void PrintTo(const TMoveCase& C, std::ostream* os) { *os << C.Name; }

class ViewToolBarMoves : public ViewToolBar, public ::testing::WithParamInterface<TMoveCase>
{
};

TEST_P(ViewToolBarMoves, AMoveShiftsTheViewByHalfAlongItsOwnAxes)
{
    const TMoveCase& c = GetParam();
    Pr()->SetProjection(96, Pr()->Center(), 1000, c.Rotation);
    Window->RedrawMap();
    // Kept as a map point, so its new place on the screen shows how far the view went.
    const TMapCoordF old = Pr()->Center();
    Bar->actMoveExecute(c.Tag);
    const QPointF now = Pixel(old);
    // The view goes one way and the old centre the other. In a window of 400 by 300, a move right
    // (DX 1) puts the old centre at x 0, and a move left and down (DX -1, DY 1) puts it at (400,
    // 0).
    EXPECT_NEAR(now.x(), 200 - 200 * c.DX, 0.6);
    EXPECT_NEAR(now.y(), 150 - 150 * c.DY, 0.6);
    EXPECT_EQ(LastView().Caption, u("posunout ") + u(c.Caption));
}

// The last four cases repeat some directions with the view turned by 0.5236 radians, about 30
// degrees. There a shift along the map's axes would miss the expected pixel by far more than the
// tolerance.
INSTANTIATE_TEST_SUITE_P(
    Directions, ViewToolBarMoves,
    ::testing::Values(TMoveCase{"left", 4, 0, -1, 0, "doleva"}, TMoveCase{"right", 6, 0, 1, 0, "doprava"},
                      TMoveCase{"up", 8, 0, 0, -1, "nahoru"}, TMoveCase{"down", 2, 0, 0, 1, "dolu"},
                      TMoveCase{"leftDown", 1, 0, -1, 1, "doleva dolu"}, TMoveCase{"rightDown", 3, 0, 1, 1, "doprava dolu"},
                      TMoveCase{"leftUp", 7, 0, -1, -1, "doleva nahoru"}, TMoveCase{"rightUp", 9, 0, 1, -1, "doprava nahoru"},
                      TMoveCase{"turnedRight", 6, 0.5236f, 1, 0, "doprava"}, TMoveCase{"turnedUp", 8, 0.5236f, 0, -1, "nahoru"},
                      TMoveCase{"turnedLeftDown", 1, 0.5236f, -1, 1, "doleva dolu"},
                      TMoveCase{"turnedRightUp", 9, 0.5236f, 1, -1, "doprava nahoru"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ViewToolBar, ZoomingStopsAtTheRangeBounds)
{
    Configure({.Range = {1000, 4000}});
    Idle();
    // The view starts at 1000, which is the lower bound here, so there is nothing left to zoom
    // into.
    EXPECT_FALSE(Bar->A_ZoomIn->isEnabled());
    EXPECT_TRUE(Bar->A_ZoomOut->isEnabled());
    Bar->A_ZoomOut->trigger();
    // Updates the enabled states between the two steps, as Qt ignores a trigger on a disabled
    // action.
    Idle();
    Bar->A_ZoomOut->trigger();
    // 1000 * 2 * 2 = 4000 meets the upper bound exactly.
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 4000);
    EXPECT_EQ(LastView().Caption, u("zmenšit 2 x"));
    Idle();
    EXPECT_FALSE(Bar->A_ZoomOut->isEnabled());
    EXPECT_TRUE(Bar->A_ZoomIn->isEnabled());
    // An upper bound of 0 sets no limit.
    Configure({.Range = {1000, 0}});
    Idle();
    EXPECT_TRUE(Bar->A_ZoomOut->isEnabled());
}

// A window that notes whether the view-command flag was up while it drew.
class TFlagWindow : public TMapWindowDouble
{
public:
    using TMapWindowDouble::TMapWindowDouble;
    void RedrawMap() override
    {
        TMapWindowDouble::RedrawMap();
        // Samples the flag from inside the redraw, the only moment when the test can see it
        // raised.
        FlagWhileDrawing = IsAppState(asViewCommand);
    }
    bool FlagWhileDrawing = false;
};

TEST_F(ViewToolBar, AViewCommandRaisesItsFlagOnlyWhileItRuns)
{
    auto flagged = std::make_shared<TFlagWindow>(1);
    Windows->SetWindow(1, flagged);
    // Makes the double the active window, so the command reaches it and not the real map window.
    Windows->SetActive(1);
    Bar->A_ZoomIn->trigger();
    // Shows that the redraw took place; without it the noted flag would say nothing.
    EXPECT_EQ(flagged->MapRedraws, 1);
    EXPECT_TRUE(flagged->FlagWhileDrawing);
    // The flag must be down again once the command has returned.
    EXPECT_FALSE(IsAppState(asViewCommand));
    Windows->SetWindow(1, nullptr);
}

TEST_F(ViewToolBar, NothingHappensWhileAProcessRunsOrAModeWillNotStop)
{
    const double scale = Pr()->Scale();
    SetAppState(asProcess);
    Idle();
    EXPECT_FALSE(Bar->A_ZoomIn->isEnabled());
    // Called directly, because the disabled action would never get this far. The handler has to
    // check for the running process itself.
    Bar->A_ZoomInExecute();
    EXPECT_DOUBLE_EQ(Pr()->Scale(), scale);
    ResetAppState(asProcess);
    // A tilted look that refuses to finish keeps every view command back.
    Omd->RegisterMode(omSkewView, QStringLiteral("TOtherModeSkew"),
                      [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                          return TOperatingMode::Create<TOtherMode>(Mode, Action);
                      });
    Omd->ModeActivate(omSkewView, dbaNone);
    // The dispatcher created the mode, so the test has to ask for it to reach its switch.
    auto stubborn = std::dynamic_pointer_cast<TOtherMode>(Omd->GetRunningMode(omSkewView));
    ASSERT_NE(stubborn, nullptr);
    // From here on the mode refuses to end, and a view command has to give up without touching the
    // view.
    stubborn->Finishes = false;
    Bar->A_ZoomInExecute();
    Bar->actMoveExecute(6);
    EXPECT_DOUBLE_EQ(Pr()->Scale(), scale);
    // Lets the mode end normally again before the fixture is torn down.
    stubborn->Finishes = true;
}

TEST_F(ViewToolBar, WithoutAnActiveWindowEveryViewCommandIsOffAndTheHistoryEmpty)
{
    // Only the slot is emptied; the window itself lives on and is put back at the end.
    Windows->SetWindow(0, nullptr);
    Idle();
    for (QAction* a : {Bar->A_Zoom, Bar->A_ZoomIn, Bar->A_ZoomOut, Bar->A_Scale, Bar->A_Rotation, Bar->A_MoveL,
                       Bar->A_MoveRU, Bar->A_ViewRepaint, Bar->A_ViewPrev, Bar->A_ViewNext, Bar->A_ScaleMode,
                       Bar->A_RotationMode, Bar->A_Move, Bar->A_SkewMode})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // These handlers fill the menus just before they open, so they can be called without showing a
    // menu.
    Bar->ViewPrevMnuPopup();
    Bar->ViewNextMnuPopup();
    EXPECT_TRUE(Bar->ViewPrevMnu->actions().isEmpty());
    EXPECT_TRUE(Bar->ViewNextMnu->actions().isEmpty());
    Windows->SetWindow(0, Window->Intf());
}

TEST_F(ViewToolBar, TheHistoryMenusListTheStepsBackAndForward)
{
    Bar->ScaleClick(5000);
    Bar->actMoveExecute(6);
    Bar->ScaleClick(2000);
    // One step back from the scale of 2000 to the moved view at 5000. That leaves one step forward
    // and at least two back.
    Bar->ViewTo(-1);
    Idle();
    EXPECT_TRUE(Bar->A_ViewPrev->isEnabled());
    EXPECT_TRUE(Bar->A_ViewNext->isEnabled());
    Bar->ViewPrevMnuPopup();
    Bar->ViewNextMnuPopup();
    const QList<QAction*> back = Bar->ViewPrevMnu->actions();
    const QList<QAction*> forward = Bar->ViewNextMnu->actions();
    ASSERT_GE(back.size(), 2);
    ASSERT_EQ(forward.size(), 1);
    // The entries count from the nearest step, so index 1 stands for offset -2 and is numbered 2.
    EXPECT_EQ(back[1]->text(), u("2. Zpět ") + Window->ViewCaption(-2));
    EXPECT_EQ(HintMarkup(*back[1]), QStringLiteral("%VIEWTO:-2"));
    EXPECT_EQ(forward[0]->text(), u("1. Znovu ") + Window->ViewCaption(1));
    EXPECT_EQ(HintMarkup(*forward[0]), QStringLiteral("%VIEWTO:1"));
    forward[0]->trigger();
    // The forward entry leads back to the step that was left, with its scale of 2000.
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 2000);
}

TEST_F(ViewToolBar, AModeActionStopsTheOtherViewModesAndTogglesItsOwn)
{
    Bar->A_Move->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omMoveView);
    Bar->A_Zoom->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omZoom);
    // The move mode must have ended, not merely been covered by the zoom mode.
    EXPECT_FALSE(Omd->GetIsRunning(omMoveView));
    Idle();
    EXPECT_TRUE(Bar->A_Zoom->isChecked());
    // The action is checked by now, so triggering it again ends its own mode.
    Bar->A_Zoom->trigger();
    EXPECT_NE(Omd->ActiveMode(), omZoom);
    // Without the Street View mode its command says why it is off.
    Idle();
    EXPECT_FALSE(Bar->actStreetView->isEnabled());
    EXPECT_TRUE(HintMarkup(*Bar->actStreetView).startsWith(QStringLiteral("%LOGTEXT:")));
}

// With the Street View mode registered, its command follows the web-map key:
// no key (mode 0, or a mode whose key is empty) disables it and says why.
TEST_F(ViewToolBar, TheStreetViewCommandNeedsAWebMapKey)
{
    auto keys = std::make_shared<karbo::test::TWebMapKeyServer>();
    // The lambda holds a shared pointer of its own, which keeps the key server alive as long as
    // the provider is set.
    SetApiKeyServerProvider([keys] { return keys; });
    // A plain mode is enough here, because the test looks only at the command's state and never
    // starts the mode.
    Omd->RegisterMode(omStreetView, QStringLiteral("TOmStreetView"),
                      [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                          return TOperatingMode::Create<TOperatingMode>(Mode, Action);
                      });
    Idle();
    EXPECT_FALSE(Bar->actStreetView->isEnabled());
    EXPECT_EQ(HintMarkup(*Bar->actStreetView),
              u("%LOGTEXT: Není definován Google API Key, službu nelze spustit!\\Street View"));
    WriteApiKey(aksServer, u("server-key"));
    SetApiKeyMode(1);
    Idle();
    EXPECT_TRUE(Bar->actStreetView->isEnabled());
    EXPECT_EQ(Bar->actStreetView->toolTip(), u("Street View"));
    // Mode 2 with no key of the application stored.
    SetApiKeyMode(2);
    Idle();
    // The key stored for mode 1 does not help: each mode needs its own.
    EXPECT_FALSE(Bar->actStreetView->isEnabled());
    // Takes the provider away again, so later tests do not get this server's keys.
    SetApiKeyServerProvider(nullptr);
}

TEST_F(ViewToolBar, EachModeActionStartsItsModeAndAClickAgainEndsIt)
{
    for (auto [action, kind] : {std::pair{Bar->A_Zoom, omZoom}, std::pair{Bar->A_Move, omMoveView},
                                std::pair{Bar->A_ScaleMode, omScaleView}, std::pair{Bar->A_RotationMode, omRotateView},
                                std::pair{Bar->A_SkewMode, omSkewView}}) {
        Idle();
        action->trigger();
        EXPECT_EQ(Omd->ActiveMode(), kind) << action->objectName().toStdString();
        // Lets the mode draw itself once while it is running.
        Window->RedrawModes();
        Idle();
        action->trigger();
        EXPECT_NE(Omd->ActiveMode(), kind) << action->objectName().toStdString();
    }
}

TEST_F(ViewToolBar, TheChosenScaleAndRotationAreKept)
{
    auto cfg = TMapCfgStorage::Create();
    Bar->SetScale(10000);
    Bar->SetRotation(float(Pi / 4));
    Bar->SaveConfiguration(cfg, QStringLiteral("Bar"));
    // Overwrites both values after saving, so only the loading can bring the old ones back.
    Bar->SetScale(2000);
    Bar->SetRotation(0);
    Bar->LoadConfiguration(cfg, QStringLiteral("Bar"));
    EXPECT_DOUBLE_EQ(Bar->Scale(), 10000);
    // Settings keep an angle to three decimals.
    EXPECT_NEAR(Bar->Rotation(), Pi / 4, 1e-3);
    Bar->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Empty"));
    // The box held 10000 before this loading, so 2000 is the default used when nothing is stored.
    EXPECT_DOUBLE_EQ(Bar->Scale(), 2000);
}

class ViewToolBarLocation : public ViewToolBar
{
protected:
    void SetUp() override
    {
        ViewToolBar::SetUp();
        // The paint manager gets its positions from the source, which the test feeds by hand.
        Located = TPaintMgr::Create(Source);
        Located->SetBackgroundColor(0xFFFFFFFF);
        Map->SetPaint(Located);
        Located->GetLocation()->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Paint\\Location"));
    }
    // Declared before the paint manager, so it exists earlier and is destroyed later than its
    // user.
    std::shared_ptr<TFedSource> Source = std::make_shared<TFedSource>();
    std::shared_ptr<TPaintMgr> Located;
};

TEST_F(ViewToolBarLocation, TheOwnPositionBecomesTheCentreWithinTheLocationScales)
{
    Pr()->SetProjection(96, Pr()->Center(), 25000, 0);
    // Switching the mark on starts the sensor, which reports Prague.
    Located->GetLocation()->SetWindowDraw(0, true);
    // Latitude first, then longitude, in degrees.
    Source->Feed(50.087, 14.421);
    ASSERT_TRUE(Located->GetLocation()->GetSensorActive());
    Bar->A_ViewLocationExecute();
    // The fed position as map coordinates, which can be compared with the projection's centre.
    const TMapCoordF at = Located->GetLocation()->GetPosition();
    EXPECT_NEAR(Pr()->Center().Y, at.Y, 0.01);
    EXPECT_NEAR(Pr()->Center().X, at.X, 0.01);
    // 25000 lies outside the scales allowed for the location, so the view is brought to 2000.
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 2000);
    EXPECT_EQ(LastView().IconIndex, TTBView::LocationIcon);
    EXPECT_TRUE(LastView().Caption.startsWith(u("moje poloha [")));
    // The mark is as it was before.
    EXPECT_TRUE(Located->GetLocation()->GetWindowDraw(0));
}

TEST_F(ViewToolBarLocation, AnUnknownPositionIsSaidAfterASecond)
{
    QStringList said;
    // Collects the messages instead of showing them for as long as this object lives. Returning
    // true lets the command go on.
    TMessagePresenterScope scope([&said](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                         bool, bool&) {
        said << Msg;
        return true;
    });
    Located->GetLocation()->SetWindowDraw(0, true);
    // The sensor is running but nothing has been fed, so there is no position to go to.
    ASSERT_TRUE(Located->GetLocation()->GetSensorActive());
    const TMapCoordF centre = Pr()->Center();
    Bar->A_ViewLocationExecute();
    // The message has already been given when the command returns, so it can be checked without
    // further waiting.
    EXPECT_EQ(said, QStringList{u("Poloha neurčena")});
    EXPECT_DOUBLE_EQ(Pr()->Center().Y, centre.Y);
    // A failed attempt also leaves the mark switched on.
    EXPECT_TRUE(Located->GetLocation()->GetWindowDraw(0));
}

} // namespace karbo::test::ViewToolBarTest
