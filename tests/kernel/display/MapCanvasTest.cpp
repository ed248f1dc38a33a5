/*
 * Checks what the canvas base class does by itself, using a derived canvas that stores the calls
 * it receives instead of drawing. Integer coordinates, lists, circles, ellipses and placed
 * pictures all have to arrive at a few overridden primitives, and the tests read the stored
 * arguments. Two tables of cases cover the colour rules and the conversion of sizes to pixels.
 * Every test builds its own canvas, so no setting or record passes from one to another.
 */
#include "kernel/display/MapCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mapcanvastest {

namespace {

// Records what the base class reduces its operations to.
class RecordingCanvas : public TMapCanvas
{
public:
    RecordingCanvas() : TMapCanvas(200, 100) { Projection()->SetProjection(96, {-1000, -2000}, 1000, 0); }
    using TMapCanvas::Clear;
    using TMapCanvas::DrawImage;
    using TMapCanvas::DrawLine;
    using TMapCanvas::FillPolygons;

    void DrawLine(const TDynCoordFArray& Line) override { Lines.append(Line); }
    void DrawPolygon(const TDynCoordFArray& Line) override { Polygons.append(Line); }
    // Appends one entry per call, so the size of Fills counts calls and the size of an entry
    // counts its rings.
    void FillPolygons(const TLines& Lines) override { Fills.append(Lines); }
    void DrawString(const TMapCoordF&, float, float, float, const QString&) override {}
    void DrawImage(const IPicturePtr&, const TMapCoordF& P1, const TMapCoordF& P2, const TMapCoordF& P3,
                   uint32_t, float, float, float, uint8_t) override
    {
        // Overwrites the corners of the previous picture, so a test has to check them before it
        // draws the next one.
        Corners = {P1, P2, P3};
    }
    void DrawImage(const IPicturePtr&, const TMapCoordF&) override {}
    void Clear(uint32_t Color) override { Cleared.append(Color); }
    void DrawPoint(const TMapCoordF& Pos, uint32_t, TPointType, TPointSize, int, int) override
    {
        Points.append(Pos);
    }

    TLines Lines;
    TLines Polygons;
    QList<TLines> Fills;
    TDynCoordFArray Corners;
    QList<uint32_t> Cleared;
    TDynCoordFArray Points;
};

TEST(MapCanvasBase, Defaults)
{
    RecordingCanvas c;
    EXPECT_EQ(c.BkColor(), 0xFFFFFFFFu);
    EXPECT_EQ(c.ErrorColor(), 0xFFFF0000u);
    EXPECT_EQ(c.ConflictColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(c.ResolveConflict());
    EXPECT_FALSE(c.Monochrome());
    EXPECT_FALSE(c.Saturated());
    EXPECT_EQ(c.PixelZoom(), 1.0);
    EXPECT_EQ(c.PointZoom(), 1.0);
    EXPECT_EQ(c.Quality(), rqStandard);
    EXPECT_FALSE(c.PaintsPixels());
    EXPECT_FALSE(c.TestIdent({{0, 0}, {1, 1}, 0}));
    EXPECT_EQ(c.StringAscent(), 1.0f);
    EXPECT_EQ(c.StringWidth("abc"), 0.0f);
    EXPECT_TRUE(c.StringBoundPolygon({0, 0}, 0, 1, 0, "abc").isEmpty());
    EXPECT_EQ(c.Pen()->Data().DashStyle, dsSolid);
    EXPECT_EQ(c.Pen()->Color(), 0u);
    EXPECT_EQ(c.Projection()->ClientWidth(), 200);
}

struct ColorCase
{
    const char* name;
    bool conflict, saturated, monochrome;
    uint32_t bk, in, out;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColorRules : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(ColorRules, FilterColor)
{
    const ColorCase& c = GetParam();
    RecordingCanvas canvas;
    canvas.SetBkColor(c.bk);
    canvas.SetConflictColor(0xFF123456);
    canvas.SetResolveConflict(c.conflict);
    canvas.SetSaturated(c.saturated);
    canvas.SetMonochrome(c.monochrome);
    // The result is also streamed in hexadecimal, because a failed comparison would otherwise
    // print the colours as decimal numbers.
    EXPECT_EQ(canvas.FilterColor(c.in), c.out) << std::hex << canvas.FilterColor(c.in);
}

// The combined cases fix the order of the rules. White on white first takes the conflict colour,
// then no longer equals the background and turns black; with monochrome first it would have stayed
// white. Alpha 0x64 is 100, above 32, so saturation makes it opaque and monochrome makes it black,
// while alpha 0x14 is 20 and vanishes. A background colour stays even at alpha 0x10, so it is
// recognised before faintness is judged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorRules,
    ::testing::Values(
        ColorCase{"NoRuleKeepsTheColour", false, false, false, 0xFFFFFFFF, 0x80FF0000, 0x80FF0000},
        ColorCase{"ConflictTakesConflictRgbKeepsAlpha", true, false, false, 0xFFFFFFFF, 0x40FFFFFF, 0x40123456},
        ColorCase{"ConflictIgnoresTheBackgroundAlpha", true, false, false, 0x00FFFFFF, 0xFFFFFFFF, 0xFF123456},
        ColorCase{"ConflictLeavesOtherColours", true, false, false, 0xFFFFFFFF, 0xFFFF0000, 0xFFFF0000},
        ColorCase{"SaturatedAbove32IsOpaque", false, true, false, 0xFFFFFFFF, 0x21FF0000, 0xFFFF0000},
        ColorCase{"Saturated32IsTransparent", false, true, false, 0xFFFFFFFF, 0x20FF0000, 0x00FF0000},
        ColorCase{"MonochromeBackgroundStays", false, false, true, 0xFF00FF00, 0x1000FF00, 0xFF00FF00},
        ColorCase{"MonochromeOtherIsBlack", false, false, true, 0xFFFFFFFF, 0x80FF0000, 0xFF000000},
        ColorCase{"MonochromeFaintIsNothing", false, false, true, 0xFFFFFFFF, 0x20FF0000, 0x00FFFFFF},
        ColorCase{"MonoSaturatedHalfRedIsBlack", false, true, true, 0xFFFFFFFF, 0x64FF0000, 0xFF000000},
        ColorCase{"MonoSaturatedAlpha20IsNothing", false, true, true, 0xFFFFFFFF, 0x14FF0000, 0x00FFFFFF},
        ColorCase{"ConflictThenMonochromeSeesNewRgb", true, false, true, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase
{
    const char* name;
    TMapSize size;
    double pixelZoom, pointZoom;
    double expected;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class SizeToPixels : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(SizeToPixels, AppliesTheZoomOfTheUnit)
{
    const SizeCase& c = GetParam();
    RecordingCanvas canvas; // 96 dpi, 1:1000
    canvas.SetPixelZoom(c.pixelZoom);
    canvas.SetPointZoom(c.pointZoom);
    EXPECT_NEAR(canvas.SizeToPixels(c.size), c.expected, 1e-9);
}

// Two points times 1.5 are 3 points, and 3 * 96 / 72 gives 4 pixels. Two pixels times 2.5 give 5.
// One metre at 1:1000 is 1 mm on paper, 96 / 25.4 or about 3.78 pixels, and both zooms of 3 must
// leave that alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeToPixels,
    ::testing::Values(SizeCase{"PointsTimesPointZoom", {2, muPoint}, 1, 1.5, 3 * (96.0 / 72)},
                      SizeCase{"PixelsTimesPixelZoom", {2, muPixel}, 2.5, 1.5, 5},
                      SizeCase{"MetresIgnoreZooms", {1, muMeter}, 3, 3, 96 / 25.4},
                      SizeCase{"DynamicIgnoresZooms", {1, muDynamic}, 3, 3, 96 / 25.4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapCanvasBase, IntegerCoordinatesAreThousandths)
{
    RecordingCanvas c;
    c.DrawLine(TDynCoordIArray{{1234567, 7654321}, {1, 2}});
    ASSERT_EQ(c.Lines.size(), 1);
    EXPECT_DOUBLE_EQ(c.Lines[0][0].Y, 1234.567);
    EXPECT_DOUBLE_EQ(c.Lines[0][0].X, 7654.321);
    EXPECT_DOUBLE_EQ(c.Lines[0][1].X, 0.002);

    c.FillPolygons(TLinesI{{{1234567, 0}, {0, 0}, {0, 1000}}});
    ASSERT_EQ(c.Fills.size(), 1);
    EXPECT_DOUBLE_EQ(c.Fills[0][0][0].Y, 1234.567);
}

TEST(MapCanvasBase, FillPolygonNeedsThreePoints)
{
    RecordingCanvas c;
    // Two points enclose nothing, so neither the floating-point nor the integer overload may pass
    // them on to FillPolygons.
    c.FillPolygon(TDynCoordFArray{{0, 0}, {1, 1}});
    c.FillPolygon(TDynCoordIArray{{0, 0}, {1, 1}});
    EXPECT_TRUE(c.Fills.isEmpty());
    c.FillPolygon(TDynCoordFArray{{0, 0}, {1, 1}, {0, 1}});
    ASSERT_EQ(c.Fills.size(), 1);
    EXPECT_EQ(c.Fills[0].size(), 1) << "one ring";
}

TEST(MapCanvasBase, ListsAndTwoPointLines)
{
    RecordingCanvas c;
    c.DrawLine(TMapCoordF{1, 2}, TMapCoordF{3, 4});
    c.DrawLines({{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}});
    // The second ring has a single point and is still passed on: the list call does not filter
    // short rings as FillPolygon does.
    c.DrawPolygons({{{0, 0}, {1, 1}, {1, 0}}, {{5, 5}}});
    c.DrawPoints({{1, 1}, {2, 2}, {3, 3}}, 0xFF000000, ptCross, ps3, 0, 0);
    EXPECT_EQ(c.Lines.size(), 3);
    EXPECT_EQ(c.Lines[0], (TDynCoordFArray{{1, 2}, {3, 4}}));
    EXPECT_EQ(c.Polygons.size(), 2);
    EXPECT_EQ(c.Points.size(), 3);
    c.Clear();
    // Clear without an argument hands the override the background colour, which is opaque white
    // unless it has been set.
    EXPECT_EQ(c.Cleared, QList<uint32_t>{0xFFFFFFFF});
}

TEST(MapCanvasBase, HalfArcOfDensity100HasFiftyPoints)
{
    RecordingCanvas c;
    const double pi = std::numbers::pi;
    // A density of 100 means points per full turn, so half a turn gives 50. Both ends are among
    // them, which makes 49 steps. The radius of 5 lies along Y and that of 10 along X.
    c.DrawArc({-1000, -2000}, 5, 10, 0, 0, pi, 100);
    ASSERT_EQ(c.Lines.size(), 1);
    const TDynCoordFArray& arc = c.Lines[0];
    ASSERT_EQ(arc.size(), 50);
    // t = 0: the end of axis A along X; t = pi: the other end.
    EXPECT_NEAR(arc.first().X, -2000 + 10, 1e-9);
    EXPECT_NEAR(arc.first().Y, -1000, 1e-9);
    EXPECT_NEAR(arc.last().X, -2000 - 10, 1e-9);
    EXPECT_NEAR(arc.last().Y, -1000, 1e-9);
    // The middle of the run lies on axis B.
    EXPECT_NEAR(std::hypot((arc[24].Y + 1000) / 5, (arc[24].X + 2000) / 10), 1, 1e-9);
}

TEST(MapCanvasBase, CirclesAndEllipsesReduceToTheirOutlines)
{
    RecordingCanvas c;
    c.DrawCircle({0, 0}, 10);
    ASSERT_EQ(c.Lines.size(), 1);
    // Compared without a tolerance: the last point has to equal the first, not just come close to
    // it after a turn of 2 pi.
    EXPECT_EQ(c.Lines[0].first(), c.Lines[0].last()) << "a full turn closes";

    c.FillCircle({0, 0}, 10);
    ASSERT_EQ(c.Fills.size(), 1);
    EXPECT_GT(c.Fills[0][0].size(), 3);

    // A partial ellipse closes through its centre as a sector.
    c.DrawEllipse({100, 200}, 5, 10, 0, 0, std::numbers::pi / 2, 360);
    ASSERT_EQ(c.Polygons.size(), 1);
    EXPECT_EQ(c.Polygons[0].last(), (TMapCoordF{100, 200}));
}

TEST(MapCanvasBase, DrawPictureCorners)
{
    RecordingCanvas c;
    // The corners are the centre plus or minus half of each side: 10 along Y gives 5 and -5, 20
    // along X gives -10 and 10. The first two corners span the height, the first and third the
    // width.
    c.DrawPicture(nullptr, {0, 0}, 10, 20, 0, 0, 0xFFFFFFFF, 0, 0, 1, 255);
    ASSERT_EQ(c.Corners.size(), 3);
    EXPECT_EQ(c.Corners[0], (TMapCoordF{5, -10}));
    EXPECT_EQ(c.Corners[1], (TMapCoordF{-5, -10}));
    EXPECT_EQ(c.Corners[2], (TMapCoordF{5, 10}));

    c.DrawPicture(nullptr, {100, 50}, 10, 20, 0, std::numbers::pi / 2, 0xFFFFFFFF, 0, 0, 1, 255);
    // A quarter turn keeps the centre and the sides' lengths.
    EXPECT_NEAR((c.Corners[1].Y + c.Corners[2].Y) / 2, 100, 1e-9);
    EXPECT_NEAR((c.Corners[1].X + c.Corners[2].X) / 2, 50, 1e-9);
    // Checks lengths instead of fixed corners, so the test says nothing about the direction in
    // which a positive angle turns.
    EXPECT_NEAR(std::hypot(c.Corners[0].Y - c.Corners[1].Y, c.Corners[0].X - c.Corners[1].X), 10, 1e-9);
    EXPECT_NEAR(std::hypot(c.Corners[0].Y - c.Corners[2].Y, c.Corners[0].X - c.Corners[2].X), 20, 1e-9);
}

TEST(MapCanvasBase, StyleAssignments)
{
    RecordingCanvas c;
    c.Brush()->AssignSolid(0xFF00FF00);
    const TMCBrushData b = c.Brush()->Data();
    EXPECT_EQ(b.HatchStyle, hsSolid);
    EXPECT_EQ(b.FgColor, 0xFF00FF00u);
    EXPECT_EQ(b.BgColor, 0x00FFFFFFu);
    EXPECT_EQ(b.SizeY, TMapSize());

    c.Font()->Assign("Arial", {10, muPoint}, TMapFontStyles{fsBold}, {jhCenter, jvBottom}, {1, muPixel},
                     0xFF111111, 0xFF222222);
    // This overload takes no outline. The values set by the call above must not survive it, so the
    // outline width returns to its default and the outline colour to transparent white.
    c.Font()->Assign("Verdana", {12, muPoint}, TMapFontStyles{}, {jhLeft, jvTop}, 0xFF333333);
    EXPECT_EQ(c.Font()->Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(c.Font()->OutlineWidth(), TMapSize());
    EXPECT_EQ(c.Font()->OutlineColor(), 0x00FFFFFFu);
    EXPECT_EQ(c.Font()->FillingColor(), 0xFF333333u);

    // The two caps get opposite zooms, large by small and small by large, so mixing up start and
    // end or width and height would show.
    c.Pen()->Assign(dsDash, {2, muPixel}, 0xFF0000FF, lcArrow, lcwLarge, lchSmall, lcsCenter, lcBar, lcwSmall,
                    lchLarge, lcsOuther, dcRound);
    const TMCPenData p = c.Pen()->Data();
    EXPECT_EQ(p.StartCapZoom, (TMCLineCapZoom{lcwLarge, lchSmall}));
    EXPECT_EQ(p.EndCapZoom, (TMCLineCapZoom{lcwSmall, lchLarge}));
    EXPECT_EQ(p.EndCapShift, lcsOuther);
    EXPECT_EQ(p.DashCap, dcRound);
}

} // namespace

} // namespace mapcanvastest
