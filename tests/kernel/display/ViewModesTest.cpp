// The zoom, move, scale, rotate and skew view modes in an offscreen map
// window driven by QTest events through the real dispatcher, each mode
// registered by its class name as the login registers it.
#include "ViewWorld.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/display/OmViewModes.h"

#include <QWheelEvent>
#include <cmath>
#include <numbers>

namespace karbo::test::ViewModesTest {

// Starts one view mode at a time, feeds it pointer input and checks the projection it leaves, the
// step added to the view history and, for scaling and skewing, the mode's own preview fields.
// Input goes in as QTest events in window pixels, or straight into the PointingDevice handlers
// when a test needs exact map coordinates. Map points are read with At before the input and turned
// back into pixels with Pixel after it, because the input changes the projection that links the
// two. Scales are denominators, so a smaller number means a larger picture.
constexpr double Pi = std::numbers::pi;

// Adds nothing to TViewWorld. It gives these tests a suite name of their own and the parameterized
// fixtures below a common base.
class ViewModes : public TViewWorld
{
};

// ---- zoom --------------------------------------------------------------------------------------

TEST_F(ViewModes, AClickZoomsInByTheFactorAboutThePointAndIsRemembered)
{
    ASSERT_NE(StartMode<TOMZoom>(omZoom), nullptr);
    // Read before the click: once the view has zoomed, the same pixel stands for another map
    // point.
    const TMapCoordF target = At(250, 100);
    Click({250, 100});
    // The view starts at 1000 and the factor is 2, so one click gives 1000 / 2 = 500.
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 500);
    EXPECT_NEAR(Pr()->Center().Y, target.Y, 0.01);
    EXPECT_NEAR(Pr()->Center().X, target.X, 0.01);
    EXPECT_EQ(LastView().Caption, QStringLiteral("zvěšit lupou 2 x "));
    EXPECT_EQ(LastView().IconIndex, TOMZoom::ZoomInIcon);
    // The edit commands of the mode beneath stay reachable.
    EXPECT_TRUE(Omd->RunningActiveMode()->GetInheritedActions());
}

TEST_F(ViewModes, ClicksStopAtTheZoomRangeButZoomingOutDoesNot)
{
    Configure({.Koef = 2, .Range = {700, 1200}});
    StartMode<TOMZoom>(omZoom);
    Click({200, 150});
    // Halving 1000 would give 500, below the lower bound, so the click stops at 700 instead of
    // being refused.
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 700);
    Click({200, 150});
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 700);
    // The right button zooms out, past the upper bound.
    QTest::mousePress(Window.get(), Qt::RightButton, {}, {200, 150});
    QTest::mouseRelease(Window.get(), Qt::RightButton, {}, {200, 150});
    QTest::mousePress(Window.get(), Qt::RightButton, {}, {200, 150});
    QTest::mouseRelease(Window.get(), Qt::RightButton, {}, {200, 150});
    // Two right clicks double 700 to 1400 and then to 2800. The first of them already passes the
    // upper bound of 1200.
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 2800);
    EXPECT_EQ(LastView().Caption, QStringLiteral("zmenšit lupou 2 x "));
    EXPECT_EQ(LastView().IconIndex, TOMZoom::ZoomOutIcon);
}

TEST_F(ViewModes, ARectangleBecomesTheViewAndIntelligentUnzoomReturnsBeforeIt)
{
    Configure({.Intelligent = true});
    StartMode<TOMZoom>(omZoom);
    // The corners are kept as map points, so they can be looked up again in the view that the drag
    // produces.
    const TMapCoordF a = At(100, 100), b = At(300, 200);
    const double before = Pr()->Scale();
    const TMapCoordF centre = Pr()->Center();
    Drag({100, 100}, {300, 200});
    EXPECT_EQ(LastView().Caption, QStringLiteral("zvětšit lupou"));
    EXPECT_EQ(LastView().IconIndex, TOMZoom::RectIcon);
    // Both corners inside the new view, and the view no larger than needed.
    for (const TMapCoordF& p : {a, b}) {
        // The window is 400 by 300 pixels; one pixel of slack on each side absorbs rounding.
        const QPointF px = Pixel(p);
        EXPECT_GE(px.x(), -1);
        EXPECT_LE(px.x(), 401);
        EXPECT_GE(px.y(), -1);
        EXPECT_LE(px.y(), 301);
    }
    // The rectangle is 200 by 100 pixels. It would fit twice across the window and three times
    // down it, and the smaller ratio decides, so the scale is halved from 1000 to about 500.
    EXPECT_NEAR(Pr()->Scale(), before / 2, before * 0.01);
    QTest::mousePress(Window.get(), Qt::RightButton, {}, {20, 20});
    QTest::mouseRelease(Window.get(), Qt::RightButton, {}, {20, 20});
    EXPECT_DOUBLE_EQ(Pr()->Scale(), before);
    // Doubling 500 would also come to about 1000, so the scale says little about whether the old
    // view came back. The restored centre shows it, although the click was at (20, 20), far from
    // the middle.
    EXPECT_NEAR(Pr()->Center().Y, centre.Y, 0.01);
    EXPECT_NEAR(Pr()->Center().X, centre.X, 0.01);
}

TEST_F(ViewModes, WithADestinationWindowTheRectangleGoesToTheWindowClickedNext)
{
    Configure({.Destination = true});
    // The number given here matches the slot in which the window is registered below.
    auto second = std::make_unique<TMapWindow>(nullptr, 1);
    second->resize(400, 300);
    second->show();
    auto cfg = TMapCfgStorage::Create();
    // The second window starts at another place and another scale, so it can only meet the checks
    // below by taking over the rectangle.
    cfg->WriteMapCoord(second->Section(), QStringLiteral("Proj\\Center"), TMapCoordF(-700000, -1000000));
    cfg->WriteFloat(second->Section(), QStringLiteral("Proj\\Scale"), 5000);
    second->LoadConfiguration(cfg, true);
    Windows->SetWindow(1, second->Intf());
    const auto zoom = StartMode<TOMZoom>(omZoom);
    const double scale = Pr()->Scale();
    // The middle of the rectangle from (100, 100) to (300, 200), read while the first window still
    // has its original view.
    const TMapCoordF middle = At(200, 150);
    Drag({100, 100}, {300, 200});
    // The release applies nothing yet: the mode keeps the rectangle and waits for a click, and the
    // first window keeps its scale.
    EXPECT_EQ(zoom->MovingMode(), TZMovingMode::mmDestination);
    EXPECT_DOUBLE_EQ(Pr()->Scale(), scale);
    // The click only picks the window. Its position near the corner must not influence the new
    // centre.
    QTest::mousePress(second.get(), Qt::LeftButton, {}, {10, 10});
    QTest::mouseRelease(second.get(), Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(zoom->MovingMode(), TZMovingMode::mmNone);
    const IMapProjectionPtr pr2 = second->GetProjection();
    EXPECT_NEAR(pr2->Center().Y, middle.Y, 0.5);
    EXPECT_NEAR(pr2->Center().X, middle.X, 0.5);
    // Both windows are 400 by 300 pixels, so the rectangle of half the width halves the scale here
    // as well.
    EXPECT_NEAR(pr2->Scale(), scale / 2, scale * 0.01);
    EXPECT_DOUBLE_EQ(Pr()->Scale(), scale);
    // The window leaves the registry before it is destroyed, so no slot refers to it afterwards.
    Windows->SetWindow(1, nullptr);
    AppState = 0;
    SetAppState(1);
    second.reset();
    // Cleared again after the window is gone, so the state set for its destruction does not reach
    // the next test.
    AppState = 0;
}

TEST_F(ViewModes, TheRubberBandLeavesThePictureAsItWasOnceErased)
{
    StartMode<TOMZoom>(omZoom);
    // Taken with the mode already running but before the press, so a later difference comes from
    // the band alone.
    const QImage before = Window->CreateCachedBitmap();
    Press({100, 100});
    MoveTo({150, 120});
    // The second move has to erase the band of the first one before drawing its own. A remnant of
    // either would show in the last comparison.
    MoveTo({220, 180});
    EXPECT_NE(Window->CreateCachedBitmap(), before);
    // Ends the mode in the middle of the drag. No release follows, so no rectangle is applied and
    // the picture must match pixel for pixel.
    Omd->ModeDeactivate(omZoom);
    EXPECT_EQ(Window->CreateCachedBitmap(), before);
}

// ---- move --------------------------------------------------------------------------------------

TEST_F(ViewModes, ADragPansTheGrabbedPointUnderThePointer)
{
    StartMode<TOMMoveView>(omMoveView);
    const TMapCoordF grabbed = At(100, 100);
    const int views = int(Window->Views().size());
    Drag({100, 100}, {160, 190});
    const QPointF now = Pixel(grabbed);
    // The tolerance is slightly more than the half pixel that rounding to whole pixels can cost.
    EXPECT_NEAR(now.x(), 160, 0.6);
    EXPECT_NEAR(now.y(), 190, 0.6);
    // The whole drag counts as one step in the history.
    EXPECT_EQ(int(Window->Views().size()), views + 1);
    EXPECT_EQ(LastView().Caption, QStringLiteral("posun myší"));
    EXPECT_EQ(LastView().IconIndex, TOMMoveView::MoveIcon);
}

TEST_F(ViewModes, APanBackToItsStartChangesAndRecordsNothing)
{
    StartMode<TOMMoveView>(omMoveView);
    const TMapCoordF centre = Pr()->Center();
    const int views = int(Window->Views().size());
    Press({100, 100});
    MoveTo({180, 160});
    // Back at the pressed pixel before the release: what counts is the total shift, not whether
    // the pointer moved in between.
    MoveTo({100, 100});
    Release({100, 100});
    EXPECT_EQ(int(Window->Views().size()), views);
    EXPECT_DOUBLE_EQ(Pr()->Center().Y, centre.Y);
    EXPECT_DOUBLE_EQ(Pr()->Center().X, centre.X);
}

struct TAxisCase
{
    const char* Name;
    // In radians; 0.5 is a little under 29 degrees.
    float Rotation;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const TAxisCase& C, std::ostream* os) { *os << C.Name; }

class ViewModesMoveAxis : public ViewModes, public ::testing::WithParamInterface<TAxisCase>
{
};

TEST_P(ViewModesMoveAxis, ANearlyLevelDragMovesExactlyAlongTheScreensAxis)
{
    const TMapCoordF c = Pr()->Center();
    // Changes the rotation only, and does so before the point is read, because At depends on the
    // current projection.
    Pr()->SetProjection(96, c, Pr()->Scale(), GetParam().Rotation);
    Window->RedrawMap();
    StartMode<TOMMoveView>(omMoveView);
    const TMapCoordF grabbed = At(100, 100);
    // Three pixels off the level is within twice the normal sensitivity.
    Drag({100, 100}, {220, 103});
    const QPointF now = Pixel(grabbed);
    EXPECT_NEAR(now.x(), 220, 0.6);
    // The pointer ended at y 103, yet the point stays at 100: the three pixels are dropped. In the
    // turned case the map's own axes are oblique on the screen, so the shift has to be
    // straightened along the screen's axis.
    EXPECT_NEAR(now.y(), 100, 0.6);
}

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rotations, ViewModesMoveAxis,
                         ::testing::Values(TAxisCase{"level", 0}, TAxisCase{"turned", 0.5f}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- scale -------------------------------------------------------------------------------------

TEST_F(ViewModes, APressAtTheCentreStartsNoScaleDrag)
{
    const auto mode = StartMode<TOMScaleView>(omScaleView);
    // A scale drag works with the ratio of two distances from the centre. A press exactly on the
    // centre has distance 0 and gives no usable ratio, so the mode must not accept it as the start
    // of a drag.
    mode->PointingDeviceDown(Window->Intf(), Pr()->Center(), false);
    EXPECT_FALSE(mode->FDown);
    mode->PointingDeviceMove(Window->Intf(), At(300, 150), false);
    // Without an accepted press, both the move and the release have to be ignored.
    mode->PointingDeviceUp(Window->Intf(), At(300, 150), false);
    EXPECT_DOUBLE_EQ(Pr()->Scale(), 1000);
}

struct TScaleCase
{
    const char* Name;
    double StartScale;
    double To; // the release's distance from the centre, the press 100 from it
    // The scale after snapping, which may be the starting one.
    double Expected;
};
void PrintTo(const TScaleCase& C, std::ostream* os) { *os << C.Name; }

class ViewModesScale : public ViewModes, public ::testing::WithParamInterface<TScaleCase>
{
};

TEST_P(ViewModesScale, ADragAwayFromTheCentreScalesWithTheStandardSnaps)
{
    const TScaleCase& c = GetParam();
    Pr()->SetProjection(96, Pr()->Center(), c.StartScale, 0);
    Window->RedrawMap();
    const auto mode = StartMode<TOMScaleView>(omScaleView);
    const int views = int(Window->Views().size());
    const TMapCoordF m = Pr()->Center();
    // Press and release differ from the centre in Y only, so the distance is simply that
    // difference: 100 at the press and To at the release.
    mode->PointingDeviceDown(Window->Intf(), {m.Y - 100, m.X}, false);
    mode->PointingDeviceMove(Window->Intf(), {m.Y - c.To, m.X}, false);
    mode->PointingDeviceUp(Window->Intf(), {m.Y - c.To, m.X}, false);
    EXPECT_NEAR(Pr()->Scale(), c.Expected, 1e-6);
    if (std::fabs(c.Expected - c.StartScale) > 1e-6) {
        EXPECT_EQ(LastView().Caption, QStringLiteral("měřítko myší"));
        EXPECT_EQ(LastView().IconIndex, TOMScaleView::ScaleIcon);
    } else {
        // A drag that snaps back to its starting scale must not add a step to the history.
        EXPECT_EQ(int(Window->Views().size()), views);
    }
}

// The raw result is StartScale * 100 / To. That gives 3000 * 100 / 200 = 1500, 1100 * 100 / 110 =
// 1000 and 3000 * 100 / 50 = 6000. For 103 it is about 2913, less than five percent from 3000, so
// the drag falls back to 3000.
INSTANTIATE_TEST_SUITE_P(
    Drags, ViewModesScale,
    ::testing::Values(TScaleCase{"double", 3000, 200, 1500}, TScaleCase{"within5pc", 3000, 103, 3000},
                      TScaleCase{"near1000", 1100, 110, 1000}, TScaleCase{"half", 3000, 50, 6000}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ViewModes, ADragThroughTheCentreKeepsTheLastFinitePreview)
{
    Pr()->SetProjection(96, Pr()->Center(), 3000, 0);
    Window->RedrawMap();
    const auto mode = StartMode<TOMScaleView>(omScaleView);
    const TMapCoordF c = Pr()->Center();
    const TMapCoordF from{c.Y - 100, c.X}, to{c.Y - 200, c.X};
    mode->PointingDeviceDown(Window->Intf(), from, false);
    mode->PointingDeviceMove(Window->Intf(), to, false);
    // 3000 * 100 / 200 = 1500, the preview before anything is applied to the view.
    EXPECT_NEAR(mode->FScale, 1500, 1e-6);
    // On the centre the distance is 0 and the scale would be infinite, so the preview keeps its
    // previous value.
    mode->PointingDeviceMove(Window->Intf(), c, false);
    EXPECT_NEAR(mode->FScale, 1500, 1e-6);
    mode->PointingDeviceUp(Window->Intf(), c, false);
    // The release, also on the centre, applies the kept preview instead of computing a new one.
    EXPECT_NEAR(Pr()->Scale(), 1500, 1e-6);
}

// ---- rotate ------------------------------------------------------------------------------------

TEST_F(ViewModes, ARotationDragTurnsTheGrabbedPointWithThePointer)
{
    StartMode<TOMRotateView>(omRotateView);
    const TMapCoordF grabbed = At(300, 150);
    // From 100 pixels right of the centre to 70 right and 70 up, a turn of 45 degrees.
    Drag({300, 150}, {270, 80});
    EXPECT_EQ(LastView().Caption, QStringLiteral("natočení myší"));
    EXPECT_EQ(LastView().IconIndex, TOMRotateView::RotateIcon);
    // Only the directions are compared. The release is about 99 pixels from the centre and the
    // press 100, so the two points need not coincide.
    EXPECT_NEAR(PixelAngle(Pixel(grabbed)), PixelAngle({270, 80}), 0.01);
}

TEST_F(ViewModes, ARotationNearAQuarterTurnSnapsToIt)
{
    StartMode<TOMRotateView>(omRotateView);
    // A hair short of a quarter turn about the centre at 100 px.
    Drag({300, 150}, {202, 50});
    // The release is 2 pixels right of the centre and 100 above it, about 0.02 radians short of
    // the quarter. The remainder accepts a quarter turn in either direction.
    EXPECT_NEAR(std::remainder(Pr()->Rotation(), Pi / 2), 0, 1e-5);
    // The remainder is also 0 for a view that was not turned, so this check rules that out.
    EXPECT_GT(std::fabs(Pr()->Rotation()), 1);
}

TEST_F(ViewModes, TheRotationCentreIsMarkedOnTheWindow)
{
    const QImage before = Window->grab().toImage();
    StartMode<TOMRotateView>(omRotateView);
    Window->RedrawModes();
    const QImage shown = Window->grab().toImage();
    // A black cross on the centre and a grey ring around it, on a white map.
    int black = 0, grey = 0;
    // A square of 21 by 21 pixels around the centre of the window at (200, 150).
    for (int y = 140; y <= 160; ++y)
        for (int x = 190; x <= 210; ++x) {
            const int g = qGray(shown.pixel(x, y));
            // Each comparison adds 0 or 1. The gap between the two brightness ranges keeps a pixel
            // from counting as both.
            black += g < 0x50;
            grey += g > 0x60 && g < 0xA0;
        }
    EXPECT_GT(black, 2);
    EXPECT_GT(grey, 4);
    // Far from the centre the picture must not change.
    EXPECT_EQ(shown.pixel(20, 20), before.pixel(20, 20));
}

// ---- skew --------------------------------------------------------------------------------------

TEST_F(ViewModes, TheSkewAnimationOpensToThirtySeventyAndEightyFive)
{
    const auto skew = StartMode<TOMSkewView>(omSkewView);
    ASSERT_NE(skew, nullptr);
    EXPECT_TRUE(skew->FTimer.isActive());
    // The steps are called directly, so the test does not depend on the timer's pace.
    for (int i = 0; i < 10; ++i)
        skew->AnimationStep();
    EXPECT_NEAR(skew->FAngle, Pi / 6, 1e-6);
    EXPECT_NEAR(skew->FZenit, 70 * Pi / 180, 1e-6);
    EXPECT_NEAR(skew->FScale, 0.85, 1e-9);
    // The tenth step stops the timer by itself.
    EXPECT_FALSE(skew->FTimer.isActive());
    // Resumed, it starts again but its first tick is the eleventh and ends it.
    skew->SignalActivate(false);
    EXPECT_TRUE(skew->FTimer.isActive());
    skew->AnimationStep();
    // The counter went on from 10 instead of starting over, so resuming the mode does not replay
    // the opening.
    EXPECT_EQ(skew->FAnimation, 11);
    EXPECT_FALSE(skew->FTimer.isActive());
}

TEST_F(ViewModes, ARightSkewDragChangesOnlyTheEnlargementAndNeverBelowAThousandth)
{
    const auto skew = StartMode<TOMSkewView>(omSkewView);
    // A tick of the opening animation would change the same three values that the drag is checked
    // against.
    skew->FTimer.stop();
    const double angle = skew->FAngle, zenit = skew->FZenit;
    // Down by 290 pixels at once would make the enlargement negative.
    QTest::mousePress(Window.get(), Qt::RightButton, {}, {200, 5});
    QTest::mouseMove(Window.get(), {200, 295});
    QTest::mouseRelease(Window.get(), Qt::RightButton, {}, {200, 295});
    EXPECT_DOUBLE_EQ(skew->FAngle, angle);
    EXPECT_DOUBLE_EQ(skew->FZenit, zenit);
    // The enlargement is held at its lower limit and never reaches zero or a negative value.
    EXPECT_DOUBLE_EQ(skew->FScale, 0.001);
    // A left drag turns and tilts; the tilt stops at a right angle.
    const double scale = skew->FScale;
    Press({200, 290});
    // Fourteen moves upwards. The first also goes 50 pixels to the left, which is what turns the
    // view.
    for (int y = 270; y >= 10; y -= 20)
        MoveTo({150, y});
    Release({150, 10});
    EXPECT_DOUBLE_EQ(skew->FScale, scale);
    EXPECT_DOUBLE_EQ(skew->FZenit, Pi / 2);
    EXPECT_GT(skew->FAngle, 0);
}

TEST_F(ViewModes, TheWheelEnlargesTheSkewViewNotTheMap)
{
    const auto skew = StartMode<TOMSkewView>(omSkewView);
    skew->FTimer.stop();
    const double scale = Pr()->Scale();
    // An angle delta of 120 is one notch of a usual wheel.
    QWheelEvent up(QPointF(200, 150), Window->mapToGlobal(QPointF(200, 150)), {}, {0, 120}, Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Window.get(), &up);
    // One notch multiplies by 1.2. The animation was stopped before its first step, so the
    // enlargement was still 1.
    EXPECT_DOUBLE_EQ(skew->FScale, 1.2);
    QWheelEvent down(QPointF(200, 150), Window->mapToGlobal(QPointF(200, 150)), {}, {0, -240}, Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Window.get(), &down);
    // Two notches back divide by 1.2 twice: 1.2 / 1.44 is about 0.833.
    EXPECT_NEAR(skew->FScale, 1.2 / 1.44, 1e-12);
    EXPECT_DOUBLE_EQ(Pr()->Scale(), scale);
}

TEST_F(ViewModes, ThePerspectiveHasItsWallsInTheirColours)
{
    // An opaque blue map, a colour that differs from the white background and from both walls.
    QImage map(200, 100, QImage::Format_ARGB32_Premultiplied);
    map.fill(0xFF0000FF);
    // No turn, tilted 60°: the picture is squashed to half its height about
    // the middle and the bottom edge faces the viewer with a light wall.
    const QImage p = TOMSkewView::Perspective(map, 200, 100, 0xFFFFFFFF, 0, Pi / 3, 1);
    EXPECT_EQ(p.pixel(100, 50), 0xFF0000FFu);
    // The cosine of 60 degrees is 0.5, so the 100 pixel high map covers only y 25 to 75. Above it
    // the background shows.
    EXPECT_EQ(p.pixel(100, 15), 0xFFFFFFFFu);
    // The wall under the bottom edge (y 75) reaches 86 px down.
    EXPECT_EQ(p.pixel(100, 90), TOMSkewView::LightWall);
    // Turned a quarter, the right edge faces the viewer and is dark.
    const QImage q = TOMSkewView::Perspective(map, 200, 200, 0xFFFFFFFF, Pi / 2, 0.5, 0.5);
    bool dark = false;
    // The test does not fix where the wall lies, so it searches the picture and stops at the first
    // dark pixel.
    for (int y = 0; y < 200 && !dark; ++y)
        for (int x = 0; x < 200 && !dark; ++x)
            dark = q.pixel(x, y) == TOMSkewView::DarkWall;
    EXPECT_TRUE(dark);
}

} // namespace karbo::test::ViewModesTest
