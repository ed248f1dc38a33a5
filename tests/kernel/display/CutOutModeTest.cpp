// The cut-out mode in an offscreen map window, driven by pointer events
// through the real dispatcher: what a press picks (handle, inside, outside),
// the cursors, the drags that move, turn and resize the frame, the undo
// memory and its captions, the values written by a caller, the painting and
// what the caller gets back.
#include "CutOutWorld.h"
#include "support/LogCapture.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/ObjLine.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>

namespace cutoutmodetest {

using namespace karbo::test;

QString u(const char* Text) { return QString::fromUtf8(Text); }

constexpr double Pi = std::numbers::pi;

// The direction of B from A on the screen, radians.
double ScreenAngle(QPointF A, QPointF B)
{
    // Pixel y grows downwards, so a growing angle turns clockwise as seen on the screen. Both
    // points must be pixels, not map coordinates.
    return std::atan2(B.y() - A.y(), B.x() - A.x());
}

// The difference of two directions, 0 to π.
double AngleGap(double A, double B)
{
    // Directions on either side of ±π are neighbours: 3.1 and -3.1 differ by 6.2, which the next
    // line folds to about 0.083. The sign is lost, so the result tells how far apart two
    // directions are but not which way.
    const double d = std::fmod(std::fabs(A - B), 2 * Pi);
    return d > Pi ? 2 * Pi - d : d;
}

// The fixture of all tests here. The two helpers are named in its public part because the lambdas
// in the case tables call them from outside the class.
class CutOutMode : public TCutOutWorld
{
public:
    using TCutOutWorld::CentrePixel;
    using TCutOutWorld::HandlePixel;
};

// ---- what a press picks ----------------------------------------------------------------

struct TPickCase
{
    const char* Name;
    // A function and not a point, because the pixel of a handle or of the centre is known only
    // once the frame has been placed.
    std::function<QPoint(CutOutMode&)> Where;
    TOmCutOutMovingMode Mode;
    const char* Caption;
};

void PrintTo(const TPickCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// Adds the parameter to the existing fixture through WithParamInterface. TestWithParam would bring
// in a second ::testing::Test base beside the one CutOutMode already has.
class CutOutPick : public CutOutMode, public ::testing::WithParamInterface<TPickCase>
{
};

TEST_P(CutOutPick, PressPicksTheDragAndReleaseStoresItsStep)
{
    const TPickCase& c = GetParam();
    const auto mode = StartPlaced();
    ASSERT_NE(mode, nullptr);
    // Must follow StartPlaced, as the position is worked out from the placed frame.
    const QPoint at = c.Where(*this);
    Press(at);
    EXPECT_EQ(mode->MovingMode(), c.Mode);
    // Read between press and release, while the drag is still open, so the comparison below covers
    // what the release does.
    const tOMCutOutRec before = mode->Data();
    Release(at);
    // Released where it was pressed: a step with the frame unchanged.
    EXPECT_EQ(mode->MovingMode(), TOmCutOutMovingMode::mmNone);
    EXPECT_EQ(mode->Data(), before);
    // The placed frame is the first entry of the memory and the released drag the second. Even a
    // drag that changed nothing is stored, so it can be undone and has a caption.
    EXPECT_EQ(mode->MemoryCount(), 2);
    EXPECT_EQ(mode->UndoCaption(), u(c.Caption));
    EXPECT_TRUE(mode->CanUndo());
}

// Even handle numbers are corners and odd ones the middles of edges. The order of the tests in the
// mode matters for the point near the corner: it lies inside the frame, yet the handle must win
// over the move.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutOutPick,
    ::testing::Values(
        TPickCase{"Inside", [](CutOutMode& T) { return T.CentrePixel() + QPoint(15, 10); },
                  TOmCutOutMovingMode::mmMove, "posun výřezu"},
        TPickCase{"Outside", [](CutOutMode&) { return QPoint(10, 10); }, TOmCutOutMovingMode::mmRotation,
                  "natočení výřezu"},
        TPickCase{"CornerExactly", [](CutOutMode& T) { return T.HandlePixel(4); }, TOmCutOutMovingMode::mmResize,
                  "změna velikosti výřezu"},
        TPickCase{"InsideNearCornerResizes",
                  [](CutOutMode& T) {
                      // Two pixels from the corner towards the centre: inside,
                      // and still within the tolerance of the corner.
                      const QPoint c = T.HandlePixel(0), m = T.CentrePixel();
                      // The signs come from where the centre lies, so the step leads into the
                      // frame whichever corner handle 0 is on the screen.
                      return c + QPoint(m.x() > c.x() ? 2 : -2, m.y() > c.y() ? 2 : -2);
                  },
                  TOmCutOutMovingMode::mmResize, "změna velikosti výřezu"},
        TPickCase{"EdgeMiddle", [](CutOutMode& T) { return T.HandlePixel(3); }, TOmCutOutMovingMode::mmResize,
                  "změna velikosti výřezu"}));

// ---- cursors ------------------------------------------------------------------------------

struct TCursorCase
{
    const char* Name;
    std::function<QPoint(CutOutMode&)> Where;
    const char* Cursor;
    // A cursor that would be shown if the pointer were taken for something else, such as the other
    // diagonal or the move cursor at a handle.
    const char* NotCursor;
};

void PrintTo(const TCursorCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class CutOutCursor : public CutOutMode, public ::testing::WithParamInterface<TCursorCase>
{
};

TEST_P(CutOutCursor, HoverShowsTheCursorOfWhatAPressWouldDo)
{
    const TCursorCase& c = GetParam();
    ASSERT_NE(StartPlaced(), nullptr);
    // Only a hover, with no button pressed: the cursor has to announce the drag before it begins.
    MoveTo(c.Where(*this));
    EXPECT_TRUE(Shows(c.Cursor));
    EXPECT_FALSE(Shows(c.NotCursor));
}

std::function<QPoint(CutOutMode&)> AtHandle(int Handle)
{
    // The number is captured by value, since the function runs long after AtHandle has returned.
    return [Handle](CutOutMode& T) { return T.HandlePixel(Handle); };
}

// Opposite handles share a cursor, 0 with 4, 1 with 5, 2 with 6 and 3 with 7, because they resize
// along the same direction. The corner pairs use the two diagonals, the edge pairs the upright and
// the level arrow.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutOutCursor,
    ::testing::Values(
        TCursorCase{"Handle0", AtHandle(0), "CUR_TRANNESW", "CUR_TRANNWSE"},
        TCursorCase{"Handle1", AtHandle(1), "CUR_TRANNS", "CUR_TRANWE"},
        TCursorCase{"Handle2", AtHandle(2), "CUR_TRANNWSE", "CUR_TRANNESW"},
        TCursorCase{"Handle3", AtHandle(3), "CUR_TRANWE", "CUR_TRANNS"},
        TCursorCase{"Handle4", AtHandle(4), "CUR_TRANNESW", "CUR_CROSSMOVE"},
        TCursorCase{"Handle5", AtHandle(5), "CUR_TRANNS", "CUR_CROSSMOVE"},
        TCursorCase{"Handle6", AtHandle(6), "CUR_TRANNWSE", "CUR_CROSSROT"},
        TCursorCase{"Handle7", AtHandle(7), "CUR_TRANWE", "CUR_CROSSROT"},
        TCursorCase{"Inside", [](CutOutMode& T) { return T.CentrePixel() + QPoint(5, 5); }, "CUR_CROSSMOVE",
                    "CUR_CROSSROT"},
        TCursorCase{"Outside", [](CutOutMode&) { return QPoint(390, 290); }, "CUR_CROSSROT", "CUR_CROSSMOVE"}));

// ---- drags --------------------------------------------------------------------------------

TEST_F(CutOutMode, DragInsideMovesTheFrameByTheDrag)
{
    const auto mode = StartPlaced();
    const tOMCutOutRec before = mode->Data();
    const QPoint from = CentrePixel() + QPoint(10, 5);
    const QPoint to = from + QPoint(40, -30);
    Drag(from, to);
    // Both pixels are converted to the map and subtracted, so the expected shift holds whatever
    // the scale of the window and the direction of the map axes.
    const TMapCoordF shift = At(to.x(), to.y()) - At(from.x(), from.y());
    EXPECT_NEAR(mode->GetOrigin().Y, before.Origin.Y + shift.Y, 1e-6);
    EXPECT_NEAR(mode->GetOrigin().X, before.Origin.X + shift.X, 1e-6);
    // Compared exactly: a move has no reason to recompute scale or rotation, so not even rounding
    // may show.
    EXPECT_EQ(mode->GetScale(), before.Scale);
    EXPECT_EQ(mode->GetRotation(), before.Rotation);
    EXPECT_EQ(mode->UndoCaption(), u("posun výřezu"));
}

TEST_F(CutOutMode, DragOutsideTurnsTheFrameAboutItsCentreWithThePointer)
{
    const auto mode = StartPlaced();
    const tOMCutOutRec before = mode->Data();
    const QPointF centre = Pixel(before.Origin);
    // Beyond corner 4 on its diagonal, turned by 30° on the screen.
    const QPointF corner = Pixel(HandlesOf(before)[4]);
    // At 1.4 times the distance of the corner the press is clear of the handle's tolerance; closer
    // in, it would start a resize instead of a turn.
    const QPointF from = centre + 1.4 * (corner - centre);
    const double turn = 30 * Pi / 180;
    const QPointF d = from - centre;
    const QPointF to = centre + QPointF(d.x() * std::cos(turn) - d.y() * std::sin(turn),
                                        d.x() * std::sin(turn) + d.y() * std::cos(turn));
    // The pointer works in whole pixels, so both ends are rounded. That is why the angles below
    // are allowed to be off by one degree.
    Drag(from.toPoint(), to.toPoint());
    // The corner now lies on the way from the centre to the release.
    const QPointF turned = Pixel(HandlesOf(mode->Data())[4]);
    EXPECT_LT(AngleGap(ScreenAngle(centre, turned), ScreenAngle(centre, to)), 1.0 * Pi / 180);
    // AngleGap drops the sign, so this line checks only the amount of the turn. That the frame
    // followed the pointer the right way round is checked by the comparison on the screen above.
    EXPECT_NEAR(AngleGap(NormalizeAngle(mode->GetRotation()), 0), turn, 1.0 * Pi / 180);
    EXPECT_NEAR(mode->GetOrigin().Y, before.Origin.Y, 1e-6);
    EXPECT_NEAR(mode->GetOrigin().X, before.Origin.X, 1e-6);
    EXPECT_NEAR(mode->GetScale(), before.Scale, before.Scale * 1e-9);
    EXPECT_EQ(mode->UndoCaption(), u("natočení výřezu"));
}

TEST_F(CutOutMode, DragNearAQuarterTurnIsTrimmedOntoIt)
{
    const auto mode = StartPlaced();
    const QPointF centre = Pixel(mode->GetOrigin());
    // A quarter turn on the screen, missed by one pixel at 120 pixels.
    Drag((centre + QPointF(0, -120)).toPoint(), (centre + QPointF(120, 1)).toPoint());
    // The drag goes from straight up to one pixel below level, which is 90° plus atan(1/120),
    // about 90.48°. The excess of 0.008 radians is far above the tolerance of 1e-6, so the test
    // passes only if the mode trims the angle.
    EXPECT_NEAR(AngleGap(NormalizeAngle(mode->GetRotation()), 0), Pi / 2, 1e-6);
}

TEST_F(CutOutMode, DragOfACornerResizesAboutTheOppositeCorner)
{
    const auto mode = StartPlaced();
    const tOMCutOutRec before = mode->Data();
    const QPointF centre = Pixel(before.Origin);
    const QPointF corner = Pixel(HandlesOf(before)[4]);
    // Out along the diagonal to half as far again from the centre: the frame
    // grows by a quarter with the opposite corner in place.
    Drag(corner.toPoint(), (centre + 1.5 * (corner - centre)).toPoint());
    // Measured from the opposite corner, the diagonal grows from 1 + 1 to 1 + 1.5 half diagonals,
    // and 2.5 / 2 = 1.25. The scale is the size of the frame per size of the page, so it grows
    // with the frame. The margin of 0.01 takes up the rounding to whole pixels.
    EXPECT_NEAR(mode->GetScale() / before.Scale, 1.25, 0.01);
    // To a tenth of a millimetre at coordinates of a million metres.
    const TMapCoordF fixed = HandlesOf(before)[0], now = HandlesOf(mode->Data())[0];
    EXPECT_NEAR(now.Y, fixed.Y, 1e-4);
    EXPECT_NEAR(now.X, fixed.X, 1e-4);
    EXPECT_EQ(mode->GetRotation(), before.Rotation);
    EXPECT_NEAR(mode->GetFrameWidth() / mode->GetFrameHeight(), PageWidth / PageHeight, 1e-9);
    EXPECT_EQ(mode->UndoCaption(), u("změna velikosti výřezu"));
}

TEST_F(CutOutMode, DragOfAnEdgeKeepsTheOppositeEdgeAndThePageProportions)
{
    const auto mode = StartPlaced();
    const tOMCutOutRec before = mode->Data();
    const QPointF centre = Pixel(before.Origin);
    const QPointF edge = Pixel(HandlesOf(before)[1]);
    // The edge moved out by half the frame's size across it.
    Drag(edge.toPoint(), (edge + (edge - centre)).toPoint());
    // The edge goes from one half size to two, while the opposite edge stays one half size on the
    // other side: 3 / 2 = 1.5. The other dimension grows along, because the frame has a single
    // scale for both.
    EXPECT_NEAR(mode->GetScale() / before.Scale, 1.5, 0.01);
    // Handle 5 is the middle of the opposite edge. With that point fixed, the growth along the
    // edge spreads equally to both sides.
    const TMapCoordF fixed = HandlesOf(before)[5], now = HandlesOf(mode->Data())[5];
    EXPECT_NEAR(now.Y, fixed.Y, 1e-4);
    EXPECT_NEAR(now.X, fixed.X, 1e-4);
    EXPECT_EQ(mode->GetRotation(), before.Rotation);
    EXPECT_NEAR(mode->GetFrameWidth() / mode->GetFrameHeight(), PageWidth / PageHeight, 1e-9);
}

// ---- values written by the caller and the tool bar --------------------------------------

TEST_F(CutOutMode, WritesStoreStepsThatUndoAndRedoName)
{
    const auto mode = StartPlaced();
    const tOMCutOutRec placed = mode->Data();
    // Each of these four writes is a step of its own. Together with the placed frame the memory
    // then holds five entries.
    mode->SetScale(1000);
    mode->SetFrameWidth(250);
    mode->SetRotation(float(Pi / 2));
    mode->SetOrigin(TMapCoordF(-740100, -1045100));
    EXPECT_EQ(Omd->UndoCaption(), u("umístění výřezu"));
    Omd->Undo();
    // The undo caption names the step that the next undo would take back, the redo caption the one
    // just undone, so each undo moves a name from one to the other.
    EXPECT_EQ(Omd->UndoCaption(), u("natočit o 90 °"));
    EXPECT_EQ(Omd->RedoCaption(), u("umístění výřezu"));
    Omd->Undo();
    EXPECT_EQ(Omd->UndoCaption(), u("šířka výřezu 250,000 m"));
    EXPECT_EQ(mode->GetFrameWidth(), 250);
    Omd->Undo();
    EXPECT_EQ(Omd->UndoCaption(), u("měřítko 1 : 1 000"));
    // Writing the width had replaced the scale, since the width is not kept separately. Taking
    // that step back must bring the earlier scale with it.
    EXPECT_EQ(mode->GetScale(), 1000);
    Omd->Undo();
    // The placed frame is the floor of the memory: after four undos it is shown again, and there
    // is nothing left to undo.
    EXPECT_FALSE(mode->CanUndo());
    EXPECT_EQ(mode->Data(), placed);
    Omd->Redo();
    Omd->Redo();
    EXPECT_EQ(mode->GetFrameWidth(), 250);
    EXPECT_EQ(Omd->RedoCaption(), u("natočit o 90 °"));
    // A new step drops the steps after it.
    mode->SetScale(200);
    EXPECT_FALSE(mode->CanRedo());
    // After two redos the memory stood at the width. The new scale removes the turn and the new
    // origin, which leaves the placed frame, scale 1000, width 250 and scale 200.
    EXPECT_EQ(mode->MemoryCount(), 4);
}

TEST_F(CutOutMode, WidthSetsTheScaleAndTheHeightFollowsThePage)
{
    const auto mode = StartPlaced();
    mode->SetFrameWidth(120);
    // The scale is the only size that is stored. Width and height are the page multiplied by it,
    // and the page is twice as wide as high, hence 60 for a width of 120.
    EXPECT_DOUBLE_EQ(mode->GetScale(), 120 / PageWidth);
    EXPECT_DOUBLE_EQ(mode->GetFrameHeight(), 60);
    mode->SetFrameHeight(80);
    EXPECT_DOUBLE_EQ(mode->GetScale(), 80 / PageHeight);
    // Writing the height overrides the width written before: 80 high makes 160 wide.
    EXPECT_DOUBLE_EQ(mode->GetFrameWidth(), 160);
    EXPECT_EQ(mode->UndoCaption(), u("výška výřezu 80,000 m"));
}

TEST_F(CutOutMode, WithoutAPageSizeWidthAndHeightChangeNothing)
{
    const auto mode = StartCutOut();
    ASSERT_NE(mode, nullptr);
    mode->SetFrame(At(200, 150), 500, 0);
    // Capturing starts after the frame is set, so the count below covers just the four refused
    // calls.
    const LogCapture log;
    mode->SetFrameWidth(100);
    mode->SetFrameHeight(100);
    mode->SetPageSize(0, 0);
    // One bad dimension refuses the whole size. The valid 0.2 is not taken either, so the page
    // width is still 0 below.
    mode->SetPageSize(0.2, -1);
    EXPECT_EQ(mode->GetScale(), 500);
    EXPECT_EQ(mode->PageWidth(), 0);
    EXPECT_EQ(mode->MemoryCount(), 1);
    // Each refused call, two for the frame and two for the page, leaves one warning.
    EXPECT_EQ(log.Lines(mtWrn).size(), 4);
    // Once the page has a size, the same write works.
    mode->SetPageSize(0.2, 0.1);
    mode->SetFrameWidth(100);
    // 100 / 0.2 gives 500, the scale the frame already had. The write is stored as a step all the
    // same, as the count of 2 shows.
    EXPECT_DOUBLE_EQ(mode->GetScale(), 500);
    EXPECT_EQ(mode->MemoryCount(), 2);
}

TEST_F(CutOutMode, SetFrameWithoutAScaleRestoresTheDefaultWithoutAStep)
{
    const auto mode = StartPlaced();
    const tOMCutOutRec placed = mode->Data();
    mode->SetFrame(TMapCoordF(-1, -2), 700, 0.5f);
    // The extra parentheses keep the macro from splitting the braces at their commas. The record
    // holds scale, rotation and origin, in that order.
    EXPECT_EQ(mode->Data(), (tOMCutOutRec{700, 0.5f, TMapCoordF(-1, -2)}));
    // With a scale of 0 or less, the origin and the rotation of the call are ignored too and the
    // frame goes back to its default, which is where StartPlaced had put it.
    mode->SetFrame(TMapCoordF(-3, -4), 0, 1);
    EXPECT_EQ(mode->Data(), placed);
    mode->SetFrame(TMapCoordF(-3, -4), -5, 1);
    EXPECT_EQ(mode->Data(), placed);
    EXPECT_EQ(mode->MemoryCount(), 1);
}

TEST_F(CutOutMode, ClearReturnsToTheDefaultAsAStep)
{
    const auto mode = StartPlaced();
    const tOMCutOutRec placed = mode->Data();
    mode->SetScale(5000);
    EXPECT_TRUE(mode->CanClear());
    // Leads to the same frame as SetFrame without a scale, but here the return is a step with its
    // own caption and can be undone.
    Omd->Clear();
    EXPECT_EQ(mode->Data(), placed);
    EXPECT_EQ(mode->UndoCaption(), u("Podle objektu"));
}

TEST_F(CutOutMode, ResetMemoryPlacesAnUnplacedFrameAtTheDefault)
{
    const auto mode = StartCutOut();
    mode->SetPageSize(PageWidth, PageHeight);
    mode->SetDefault(At(100, 100), 300, 0.25f);
    // A scale alone does not place the frame. ResetMemory must then drop this 400 in favour of the
    // whole default with 300, and start the memory again with one entry that has no caption.
    mode->SetScale(400);
    EXPECT_FALSE(mode->IsActiveRect());
    mode->ResetMemory();
    EXPECT_EQ(mode->Data(), (tOMCutOutRec{300, 0.25f, At(100, 100)}));
    EXPECT_EQ(mode->MemoryCount(), 1);
    EXPECT_EQ(mode->UndoCaption(), QString());
    EXPECT_TRUE(mode->IsActiveRect());
    // In the frame's own turn the rectangle is the frame itself.
    const TMapRectF r = mode->ActiveRect(0.25f);
    // The page width lies along Y and the height along X, so at a scale of 300 the sides are 300
    // times those of the page. The turn passed in has to be the frame's own for this to hold.
    EXPECT_NEAR(RectSizeY(r), PageWidth * 300, 1e-6);
    EXPECT_NEAR(RectSizeX(r), PageHeight * 300, 1e-6);
    EXPECT_NEAR(RectCentre(r).Y, At(100, 100).Y, 1e-6);
    EXPECT_NEAR(RectCentre(r).X, At(100, 100).X, 1e-6);
}

// ---- painting -------------------------------------------------------------------------------

// A line that draws itself plainly in blue, whatever the services of the
// registry, and remembers the modes it was drawn in.
class TDrawnLine : public TObjLine
{
public:
    using TObjLine::Draw;
    // Notes the mode of every call and sets dash style, width and colour itself, so that the
    // picture does not depend on what the pen held before.
    void Draw(IMapCanvas& MC, TDrawMode Mode) override
    {
        Modes << Mode;
        MC.Pen()->SetDashStyle(dsSolid);
        MC.Pen()->SetWidth(TMapSize{2, muPixel});
        MC.Pen()->SetColor(0xFF0000FF);
        MC.DrawLine(Points);
    }
    TDynCoordFArray Points;
    QList<TDrawMode> Modes;
};

bool White(const QImage& Image, QPoint P)
{
    const QColor c = Image.pixelColor(P);
    return c.red() > 250 && c.green() > 250 && c.blue() > 250;
}

bool Yellowish(const QImage& Image, QPoint P)
{
    // Asks for a pale tint: blue a little below red and green, but still above 200. Plain white
    // fails on the upper limit for blue, a full yellow on the lower one.
    const QColor c = Image.pixelColor(P);
    return c.red() > 240 && c.green() > 240 && c.blue() < 235 && c.blue() > 200;
}

TEST_F(CutOutMode, APlacedFrameIsFilledAndHasDarkHandles)
{
    const auto mode = StartPlaced();
    Window->RedrawModes();
    const QImage shown = Window->CreateCachedBitmap();
    EXPECT_TRUE(Yellowish(shown, CentrePixel()));
    EXPECT_TRUE(White(shown, QPoint(5, 5)));
    // All eight handles are checked at their own pixel, where the dark mark must cover the pale
    // fill.
    for (int k = 0; k < 8; ++k)
        EXPECT_LT(shown.pixelColor(HandlePixel(k)).lightness(), 60) << "handle " << k;

    // Below another mode the frame fades to grey.
    StartOther(omZoom);
    Window->RedrawModes();
    const QImage faded = Window->CreateCachedBitmap();
    // The mode is no longer the active one but has not ended, so its frame is still painted.
    EXPECT_FALSE(mode->Active());
    const QColor c = faded.pixelColor(CentrePixel());
    EXPECT_LT(c.red(), 240);
    // Equal red and blue mean the yellow tint is gone, and red below 240 means the place is still
    // covered and not simply white.
    EXPECT_EQ(c.red(), c.blue());
}

TEST_F(CutOutMode, AnUnplacedFrameDrawsOnlyTheObject)
{
    const auto mode = StartCutOut();
    mode->SetPageSize(PageWidth, PageHeight);
    // The scale is valid, but an origin this close to zero counts as no place, so no frame may
    // appear.
    mode->SetFrame(TMapCoordF(0.00001, -0.00001), PixelScale(), 0);
    EXPECT_FALSE(mode->IsActiveRect());
    Window->RedrawModes();
    const QImage bare = Window->CreateCachedBitmap();
    int marked = 0;
    // Looking at every third pixel in both directions is enough to meet a frame, its fill or its
    // handles.
    for (int y = 0; y < bare.height(); y += 3)
        for (int x = 0; x < bare.width(); x += 3)
            marked += White(bare, QPoint(x, y)) ? 0 : 1;
    EXPECT_EQ(marked, 0);

    auto line = NewMapObject<TDrawnLine>();
    line->Points = {At(50, 150), At(350, 150)};
    // Set only after the bare picture was taken, so the line's record of modes holds just the
    // redraw that follows.
    mode->SetSelectObject(line);
    Window->RedrawModes();
    const QImage withObject = Window->CreateCachedBitmap();
    bool lineShown = false;
    // The line runs level at y = 150. Searching four pixels to each side leaves room for its width
    // and for rounding.
    for (int y = 146; y <= 154; ++y)
        lineShown = lineShown || !White(withObject, QPoint(200, y));
    EXPECT_TRUE(lineShown);
    // Exactly one entry: the object is drawn once per redraw, in the selection mode. The white
    // points 50 pixels above and below show that no frame came with it.
    EXPECT_EQ(line->Modes, QList<TDrawMode>{dmSelect});
    EXPECT_TRUE(White(withObject, QPoint(200, 100)));
    EXPECT_TRUE(White(withObject, QPoint(200, 200)));
}

// ---- the end of the mode and its configuration --------------------------------------------

TEST_F(CutOutMode, TheCallbackGetsTheAcceptanceAndTheFrameExactly)
{
    const auto mode = StartPlaced();
    bool called = false, ok = false;
    TMapCoordF origin;
    TMapScale scale = 0;
    float rotation = 0;
    // The results are captured by reference, so these variables have to live until the mode has
    // ended and made its call.
    mode->SetCallBack([&](bool Ok, const TMapCoordF& Origin, TMapScale Scale, float Rotation) {
        called = true;
        ok = Ok;
        origin = Origin;
        scale = Scale;
        rotation = Rotation;
    });
    // The origin and the scale have fractions that binary numbers hold exactly, so the values can
    // be compared for equality after the way through the mode.
    mode->SetFrame(TMapCoordF(-740001.125, -1045002.25), 1234.5, 0.3f);
    ASSERT_TRUE(mode->CanAccept());
    Omd->Accept();
    // Accepting also ends the mode, so it has to be started afresh for the cancelled case below.
    EXPECT_FALSE(Omd->GetIsRunning(omCutOut));
    ASSERT_TRUE(called);
    EXPECT_TRUE(ok);
    EXPECT_EQ(origin, TMapCoordF(-740001.125, -1045002.25));
    EXPECT_EQ(scale, 1234.5);
    EXPECT_EQ(rotation, 0.3f);

    // Cancelled, the callback hears it was not accepted.
    const auto again = StartPlaced();
    // Only the flag for the call is reset. The acceptance is still true from the first part, so
    // the false expected below can come only from the new callback.
    called = false;
    again->SetCallBack([&](bool Ok, const TMapCoordF&, TMapScale, float) {
        called = true;
        ok = Ok;
    });
    // Ending the mode without Accept is the cancelled way out, and the callback must be called
    // there too.
    Omd->ModeDeactivate(omCutOut);
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
}

struct TCfgCase
{
    const char* Name;
    // The stored text, or null for none.
    const char* Stored;
    double Scale;
    // How many warnings the start may write: none for a missing or usable text, one for a text
    // that is refused.
    int LogLines;
};

void PrintTo(const TCfgCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class CutOutCfg : public CutOutMode, public ::testing::WithParamInterface<TCfgCase>
{
};

TEST_P(CutOutCfg, TheStoredScaleIsTheFramesScaleWhenTheDefaultHasNone)
{
    const TCfgCase& c = GetParam();
    const QString section = QStringLiteral("OperatingModes\\TOmCutOut");
    // Has to be written before the mode starts, because the stored scale is read then. It is
    // written as text so that the cases can also hold something that is no number.
    if (c.Stored)
        Cfg->Dyn->WriteString(section, QStringLiteral("Scale"), QString::fromLatin1(c.Stored));
    // Begins before the start of the mode, since that is when a refused value is reported.
    const LogCapture log;
    const auto mode = StartCutOut();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetScale(), c.Scale);
    EXPECT_EQ(log.Lines(mtWrn).size(), c.LogLines);
    mode->SetScale(2500);
    Omd->ModeDeactivate(omCutOut);
    // Ending the mode writes its last scale back. The fallback of 0 makes a missing entry fail the
    // comparison.
    EXPECT_EQ(Cfg->Dyn->ReadFloat(section, QStringLiteral("Scale"), 0), 2500);
}

// Without an entry the scale is 500 and nothing is logged. Zero, a negative number and a text that
// is no number fall back to the same 500, each with one warning.
INSTANTIATE_TEST_SUITE_P(Cases, CutOutCfg,
                         ::testing::Values(TCfgCase{"NoneStored", nullptr, 500, 0},
                                           TCfgCase{"Stored", "2000", 2000, 0},
                                           TCfgCase{"Fraction", "750.5", 750.5, 0},
                                           TCfgCase{"Zero", "0", 500, 1},
                                           TCfgCase{"Negative", "-10", 500, 1},
                                           TCfgCase{"NoNumber", "x", 500, 1}));

} // namespace cutoutmodetest
