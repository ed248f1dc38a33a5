// The map window's input offscreen: wheel zoom, dragging the view, clicks,
// keys and gestures, with the delayed appliers fired by the test.
#include "MapWindowFixture.h"
#include "kernel/base/Format.h"
#include "support/ShownMessages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace mapwindowinputtest {

namespace {

using namespace karbo::test;

// Each test builds a window in a fixture, sends it Qt events or calls its gesture entry directly,
// and then looks at what came out: the projection, the status text, the remembered view, or the
// calls that reached the double of the mode. Wheel steps and gestures only pile up in the window;
// a test applies them by running the timer's procedure by hand, so order matters: send, check what
// is pending, fire, check the projection. Map points that an expected value rests on are taken
// before the view changes. The application state and the window's clock are shared by the whole
// program, so whoever sets them also puts them back.
QString u(const char* s) { return QString::fromUtf8(s); }

// Delta goes in as the vertical angle, in Qt's unit where 120 is one notch; the pixel delta stays
// null. The event is delivered synchronously, so its effect can be checked right after the call.
void Wheel(QWidget* W, QPointF At, int Delta, Qt::KeyboardModifiers Keys = {})
{
    QWheelEvent e(At, W->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton, Keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &e);
}

// Button is the one that caused the event and Held the buttons down after it, as Qt has it: a
// press names its button in both, a move has no Button, a release has no Held.
void Mouse(QWidget* W, QEvent::Type Type, QPointF At, Qt::MouseButton Button, Qt::MouseButtons Held,
           Qt::KeyboardModifiers Keys = {})
{
    QMouseEvent e(Type, At, W->mapToGlobal(At), Button, Held, Keys);
    QApplication::sendEvent(W, &e);
}

// Runs the timer's procedure directly with its own number, so the pending steps are applied at
// once and no test has to wait for the delay.
void FireWheel(TMapWindow& W) { TTimerEx::TimerProc(W.WheelTimer().TimerID()); }

// The clock of presses, set by the test.
struct TPinnedClock
{
    qint64 Now = 100000;
    // The installed function captures this object, so the object must outlive every press that
    // reads the clock.
    TPinnedClock()
    {
        TMapWindow::Clock = [this] { return Now; };
    }
    // Puts back the real time. Without it the window's static clock would go on reading a
    // destroyed object.
    ~TPinnedClock()
    {
        TMapWindow::Clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    }
};

// The product of both lengths and the sine of the angle between them: zero for parallel vectors,
// whatever their lengths. Callers divide by both lengths to get the bare sine.
double Cross(const TMapCoordF& A, const TMapCoordF& B) { return A.Y * B.X - A.X * B.Y; }

TEST(MapWindowWheel, ThreeStepsZoomOnceAroundThePointer)
{
    TMapWindowFixture f;
    f.Add(f.Rect(ltGrf, u("Mapa"), 9, 110, 70, 130, 90, Red));
    f.Window->RedrawMap();
    // Centre and pointer are taken as map points before the wheel turns; the expected new centre
    // is computed from these two.
    const TMapCoordF c = f.Window->GetProjection()->Center();
    const TMapCoordF p = f.At(120, 80);
    const int draws = f.Window->RedrawCount();
    for (int i = 0; i < 3; ++i)
        Wheel(f.Window.get(), {120, 80}, 120);
    // The steps are only counted so far; the map is drawn once, when the timer fires.
    EXPECT_EQ(f.Window->RedrawCount(), draws);
    // The status bar tells the coming scale before it is applied: 1000 / 1.2^3 = 1000 / 1.728 =
    // 578.7, shown as 579.
    EXPECT_EQ(f.Gui->Form.Status.last(), u("Kolečkem měřítko na 1:579"));
    EXPECT_TRUE(f.Window->WheelTimer().Enabled());
    FireWheel(*f.Window);
    EXPECT_EQ(f.Window->RedrawCount(), draws + 1);
    const double z = std::pow(1.2, 3);
    const IMapProjectionPtr pr = f.Window->GetProjection();
    EXPECT_NEAR(pr->Scale(), 1000 / z, 1e-9);
    // The point under the pointer stays there.
    EXPECT_NEAR(pr->Center().Y, p.Y + (c.Y - p.Y) / z, 1e-6);
    EXPECT_NEAR(pr->Center().X, p.X + (c.X - p.X) / z, 1e-6);
    // The identification table belongs to the new drawing, and the object around pixel (120, 80)
    // is still found at the same map point.
    EXPECT_EQ(f.Window->QuickInfo(p, {ltGrf}).Idt.Number, 9);
    EXPECT_EQ(f.Window->ViewIconIndex(0), TMapWindow::WheelIcon);
    EXPECT_EQ(f.Window->ViewCaption(0), u("ovládání kolečkem"));
}

// Parts smaller than a notch are kept until they make one: 60 gives no step, 60 + 60 = 120 gives
// one, and -240 takes two away, from 1 to -1.
TEST(MapWindowWheel, TouchpadPartsMakeWholeSteps)
{
    TMapWindowFixture f;
    Wheel(f.Window.get(), {200, 150}, 60);
    EXPECT_EQ(f.Window->WheelCount(), 0);
    Wheel(f.Window.get(), {200, 150}, 60);
    EXPECT_EQ(f.Window->WheelCount(), 1);
    Wheel(f.Window.get(), {200, 150}, -240);
    EXPECT_EQ(f.Window->WheelCount(), -1);
}

TEST(MapWindowWheel, StopsAtTheZoomRangesBound)
{
    TMapWindowFixture f;
    // Three notches alone would reach 1000 / 1.728 = 578.7, which is below the lower bound of 800,
    // so the scale has to stop at the bound itself.
    f.View->ZoomRange = {800, 5000};
    for (int i = 0; i < 3; ++i)
        Wheel(f.Window.get(), {120, 80}, 120);
    FireWheel(*f.Window);
    EXPECT_DOUBLE_EQ(f.Window->GetProjection()->Scale(), 800);
}

// A view outside the zoom range comes into it at the first notch, further
// than the notch's own 1.2: the point under the pointer stays there all
// the same (it went off the window before).
TEST(MapWindowWheel, ANotchThatTheZoomRangeStretchesKeepsThePointUnderThePointer)
{
    TMapWindowFixture f;
    // The fixture's scale of 1000 lies outside this range. One notch would give 833.3, still above
    // 400, so the step stretches to 400 and the real factor is 1000 / 400 = 2.5; the centre has to
    // move by that factor and not by 1.2.
    f.View->ZoomRange = {100, 400};
    const TMapCoordF c = f.Window->GetProjection()->Center();
    const TMapCoordF p = f.At(120, 80);
    Wheel(f.Window.get(), {120, 80}, 120);
    FireWheel(*f.Window);
    const IMapProjectionPtr pr = f.Window->GetProjection();
    ASSERT_DOUBLE_EQ(pr->Scale(), 400);
    EXPECT_NEAR(pr->Center().Y, p.Y + (c.Y - p.Y) / 2.5, 1e-6);
    EXPECT_NEAR(pr->Center().X, p.X + (c.X - p.X) / 2.5, 1e-6);
    // The same rule checked the other way round: the pointer's pixel, taken through the new
    // projection, gives the old map point.
    const TMapCoordF under = pr->TransformWF2R(TPointF{120, 80});
    EXPECT_NEAR(under.Y, p.Y, 1e-6);
    EXPECT_NEAR(under.X, p.X, 1e-6);
}

TEST(MapWindowWheel, IgnoredWhileAProcessRuns)
{
    TMapWindowFixture f;
    SetAppState(2);
    Wheel(f.Window.get(), {120, 80}, 120);
    Mouse(f.Window.get(), QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    Mouse(f.Window.get(), QEvent::MouseMove, {60, 50}, Qt::NoButton, Qt::LeftButton);
    // The state is global, so it is taken back as soon as the input is sent. The checks after it
    // look only at what was recorded during the process.
    ResetAppState(2);
    EXPECT_EQ(f.Window->WheelCount(), 0);
    EXPECT_TRUE(f.Omd->Calls.isEmpty());
}

// How long the middle button stays down, in milliseconds of the pinned clock, and whether letting
// it go redraws the map.
struct TClickCase
{
    const char* name;
    qint64 held;
    bool redraws;
};
// GoogleTest finds this by the argument's namespace, so it must stay beside the type; without it a
// failure would print the raw bytes of the case.
void PrintTo(const TClickCase& c, std::ostream* os) { *os << c.name; }

class MapWindowMiddleClick : public ::testing::TestWithParam<TClickCase>
{
};

TEST_P(MapWindowMiddleClick, AShortOneRedraws)
{
    // Declared before the fixture and so destroyed after it: the window is gone by the time the
    // real clock comes back.
    TPinnedClock clock;
    TMapWindowFixture f;
    const int draws = f.Window->RedrawCount();
    Mouse(f.Window.get(), QEvent::MouseButtonPress, {50, 50}, Qt::MiddleButton, Qt::MiddleButton);
    // Time passes only here, without sleeping: 150 ms between press and release still redraws, 250
    // ms no longer does.
    clock.Now += GetParam().held;
    Mouse(f.Window.get(), QEvent::MouseButtonRelease, {50, 50}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(f.Window->RedrawCount(), draws + (GetParam().redraws ? 1 : 0));
    // The mode sees only the pointer where it now is on the map.
    EXPECT_EQ(f.Omd->Kinds(), QStringList{u("move")});
}

INSTANTIATE_TEST_SUITE_P(Cases, MapWindowMiddleClick,
                         ::testing::Values(TClickCase{"Quick", 150, true}, TClickCase{"Held", 250, false}),
                         [](const auto& Info) { return std::string(Info.param.name); });

TEST(MapWindowDrag, TrimLocksToTheTurnedScreenAxis)
{
    // The view is turned by 0.4 radians, so the screen's horizontal is not an axis of the map. A
    // lock to the map's own axes would fail the check below.
    TMapWindowFixture f(0, 0.4f);
    const IMapProjectionPtr pr = f.Window->GetProjection();
    const TMapCoordF c = pr->Center();
    // One pixel to the right, as a vector on the map. It is taken before the drag, and only its
    // direction counts.
    const TMapCoordF axis = f.At(1, 0) - f.At(0, 0);
    Mouse(f.Window.get(), QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // The pointer goes 60 pixels across and 3 down; the lock has to drop the 3. Left in, they
    // would give a sine of about 0.05, far above the 1e-9 allowed.
    Mouse(f.Window.get(), QEvent::MouseMove, {160, 103}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(f.Gui->Form.Status.last().startsWith(u("Tažením posunout o dY=")));
    Mouse(f.Window.get(), QEvent::MouseButtonRelease, {160, 103}, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    const TMapCoordF moved = pr->Center() - c;
    // The view must have moved noticeably, or the division by the length of the move would mean
    // nothing.
    EXPECT_GT(std::hypot(moved.Y, moved.X), 10);
    // The sine of the angle between the move and the screen's horizontal.
    EXPECT_NEAR(Cross(moved, axis) / std::hypot(moved.Y, moved.X) / std::hypot(axis.Y, axis.X), 0, 1e-9);
    EXPECT_EQ(f.Window->ViewCaption(0), u("posunout myší"));
    // Ctrl is still held: the replayed move reaches no mode.
    EXPECT_TRUE(f.Omd->Calls.isEmpty());
}

TEST(MapWindowDrag, NoLockWhileWheelStepsArePending)
{
    TMapWindowFixture f(0, 0.4f);
    const IMapProjectionPtr pr = f.Window->GetProjection();
    const TMapCoordF axis = f.At(1, 0) - f.At(0, 0);
    // The step stays pending during the whole drag. It is made at the middle of the 400 by 300
    // window, where a zoom around the pointer has no shift of its own to give.
    Wheel(f.Window.get(), {200, 150}, 120);
    Mouse(f.Window.get(), QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton, Qt::MiddleButton);
    Mouse(f.Window.get(), QEvent::MouseMove, {160, 103}, Qt::NoButton, Qt::MiddleButton);
    Mouse(f.Window.get(), QEvent::MouseButtonRelease, {160, 103}, Qt::MiddleButton, Qt::NoButton);
    // Read after the button is up but before the timer fires, so the move measured below is the
    // part that the wheel's timer applies.
    const TMapCoordF c = pr->Center();
    FireWheel(*f.Window);
    const TMapCoordF moved = pr->Center() - c;
    // A free move of (60, 3) pixels leaves the horizontal by a sine of about 0.05, well over the
    // limit; a locked one would give zero.
    EXPECT_GT(std::abs(Cross(moved, axis)) / std::hypot(moved.Y, moved.X) / std::hypot(axis.Y, axis.X), 1e-3);
}

TEST(MapWindowPointer, AClickGoesToTheModeWithItsHint)
{
    TMapWindowFixture f;
    Mouse(f.Window.get(), QEvent::MouseButtonPress, {50, 60}, Qt::LeftButton, Qt::LeftButton);
    Mouse(f.Window.get(), QEvent::MouseButtonRelease, {52, 60}, Qt::LeftButton, Qt::NoButton);
    // Two pixels between press and release still make a click, which reaches the mode after the
    // up.
    EXPECT_EQ(f.Omd->Kinds(), (QStringList{u("down"), u("up"), u("click")}));
    const TMapCoordF p = f.At(52, 60);
    // The hint carries the point of the release, Y before X, behind a marker in the text.
    EXPECT_EQ(f.Window->HintText(), u("Vyber bod%COORD:") + FloatToStr(p.Y) + u(";") + FloatToStr(p.X));
    // Coordinates with decimal commas.
    EXPECT_TRUE(f.Window->HintText().contains(QLatin1Char(',')));
    // The numbers are parted by a semicolon, so the comma found above can only be a decimal one.
    EXPECT_FALSE(f.Window->HintText().contains(QLatin1Char('.')));
    // The click, the third call, is given the point of the press (50, 60) and not that of the
    // release (52, 60).
    EXPECT_NEAR(f.Omd->Calls[2].P.Y, f.At(50, 60).Y, 1e-6);
}

TEST(MapWindowPointer, ShiftAloneGivesTheModeAMove)
{
    TMapWindowFixture f;
    Mouse(f.Window.get(), QEvent::MouseMove, {70, 80}, Qt::NoButton, Qt::NoButton);
    // Forgets the call made by the pointer's own move, so that what is left comes from the key
    // alone.
    f.Omd->Calls.clear();
    // As the platforms send them: the state before the key, which Qt turns over.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(f.Window.get(), &press);
    ASSERT_EQ(f.Omd->Kinds(), QStringList{u("move")});
    EXPECT_TRUE(f.Omd->Calls[0].Shift.Keys.testFlag(Qt::ShiftModifier));
    // The key event has no position; the move is made at the pointer's last known pixel.
    EXPECT_NEAR(f.Omd->Calls[0].P.X, f.At(70, 80).X, 1e-6);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(f.Window.get(), &release);
    ASSERT_EQ(f.Omd->Calls.size(), 2);
    EXPECT_FALSE(f.Omd->Calls[1].Shift.Keys.testFlag(Qt::ShiftModifier));
}

TEST(MapWindowPointer, AThrowingModeShowsTheHandlersName)
{
    TMapWindowFixture f;
    f.Omd->ThrowOnMove = true;
    // Must exist before the event, as it collects the messages shown from here on. The exception
    // has to end inside the window's handler and become one message headed by class and handler.
    TShownMessages shown;
    Mouse(f.Window.get(), QEvent::MouseMove, {70, 80}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(shown.Texts, QStringList{u("TMapWindow.FormMouseMove: mód selhal")});
}

TEST(MapWindowGesture, ARotationEndingNearNorthLandsOnNorth)
{
    const double start = 40 * std::numbers::pi / 180;
    TMapWindowFixture f(0, float(start));
    const double angle = 37 * std::numbers::pi / 180; // ends 3 degrees from north
    f.Window->Gesture(mgRotate, mgBegin, {200, 150}, 1, 0);
    f.Window->Gesture(mgRotate, mgEnd, {200, 150}, 1, angle);
    TTimerEx::TimerProc(f.Window->GestureTimer().TimerID());
    // Compared exactly: the remaining 3 degrees are dropped and the rotation is set to zero, not
    // merely brought close to it.
    EXPECT_EQ(f.Window->GetProjection()->Rotation(), 0.0f);
    EXPECT_EQ(f.Window->ViewIconIndex(0), TMapWindow::GestureIcon);
}

TEST(MapWindowGesture, AZoomSnapsToAStandardScale)
{
    TMapWindowFixture f;
    f.Window->Gesture(mgZoom, mgBegin, {200, 150}, 100, 0);
    f.Window->Gesture(mgZoom, mgEnd, {200, 150}, 205, 0); // 1:1000 / 2.05 is near 1:500
    // The scale is settled when the gesture ends, before the timer applies it: 1000 / 2.05 = 487.8
    // is within 2.5 % of 500 and is told as 500.
    EXPECT_EQ(f.Gui->Form.Status.last(), u("Gesto zvětšit měřítko na 1:500"));
    TTimerEx::TimerProc(f.Window->GestureTimer().TimerID());
    EXPECT_NEAR(f.Window->GetProjection()->Scale(), 500, 1e-9);
}

} // namespace

namespace {

using namespace karbo::test;

// A touchpad gesture of two fingers at the middle of the window. For a zoom Value is the growth
// since the last event, so 0.25 means 1.25 times; a whole gesture is begin, steps, end.
void Native(QWidget* W, Qt::NativeGestureType Type, double Value)
{
    const QPointF at(200, 150);
    QNativeGestureEvent e(Type, QPointingDevice::primaryPointingDevice(), 2, at, at, W->mapToGlobal(at), Value,
                          QPointF());
    QApplication::sendEvent(W, &e);
}

TEST(MapWindowGesture, TouchpadZoomStepsAddUp)
{
    TMapWindowFixture f;
    // With this off the exact product is expected, not a rounded scale.
    f.Omd->Trim = false;
    Native(f.Window.get(), Qt::BeginNativeGesture, 0);
    Native(f.Window.get(), Qt::ZoomNativeGesture, 0.25);
    Native(f.Window.get(), Qt::ZoomNativeGesture, 0.2); // 1.25 x 1.2 = 1.5
    Native(f.Window.get(), Qt::EndNativeGesture, 0);
    TTimerEx::TimerProc(f.Window->GestureTimer().TimerID());
    EXPECT_NEAR(f.Window->GetProjection()->Scale(), 1000 / 1.5, 1e-9);
}

TEST(MapWindowGesture, SwitchedOffGesturesLeaveTheView)
{
    TMapWindowFixture f;
    f.Omd->Gestures = false;
    Native(f.Window.get(), Qt::BeginNativeGesture, 0);
    Native(f.Window.get(), Qt::ZoomNativeGesture, 0.5);
    Native(f.Window.get(), Qt::EndNativeGesture, 0);
    // The timer is fired all the same, to show that nothing was left pending; a zoom of 0.5 taken
    // in would have given 666.7.
    TTimerEx::TimerProc(f.Window->GestureTimer().TimerID());
    EXPECT_DOUBLE_EQ(f.Window->GetProjection()->Scale(), 1000);
}

} // namespace

namespace {

using namespace karbo::test;

TEST(MapWindowGesture, ASecondEqualZoomAddsToTheFirst)
{
    TMapWindowFixture f;
    // Both gestures end before the timer fires. Each starts anew from 100, so their factors
    // multiply: 2 x 2 = 4 and 1000 / 4 = 250. The second must not be taken for a repeat of the
    // first.
    for (int i = 0; i < 2; ++i) {
        f.Window->Gesture(mgZoom, mgBegin, {200, 150}, 100, 0);
        f.Window->Gesture(mgZoom, mgEnd, {200, 150}, 200, 0);
    }
    TTimerEx::TimerProc(f.Window->GestureTimer().TimerID());
    EXPECT_NEAR(f.Window->GetProjection()->Scale(), 250, 1e-9);
}

TEST(MapWindowGesture, AZoomBackToTheStartEndsWithoutChange)
{
    TMapWindowFixture f;
    f.Window->Gesture(mgZoom, mgBegin, {200, 150}, 100, 0);
    f.Window->Gesture(mgZoom, mgEnd, {200, 150}, 200, 0);
    f.Window->Gesture(mgZoom, mgBegin, {200, 150}, 100, 0);
    // The factors give 2 x 0.51 = 1.02 and 1000 / 1.02 = 980.4, which is close enough to 1000 to
    // land on it exactly.
    f.Window->Gesture(mgZoom, mgEnd, {200, 150}, 51, 0);
    const int draws = f.Window->RedrawCount();
    TTimerEx::TimerProc(f.Window->GestureTimer().TimerID());
    EXPECT_DOUBLE_EQ(f.Window->GetProjection()->Scale(), 1000);
    // Landing on the scale already shown costs no redraw. The count was read just before the
    // timer, so only the applier is measured.
    EXPECT_EQ(f.Window->RedrawCount(), draws);
}

} // namespace

} // namespace mapwindowinputtest
