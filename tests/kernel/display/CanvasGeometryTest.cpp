/*
 * Runs the geometry helpers of the canvas without drawing anything and compares what they produce
 * with figures worked out by hand. HatchFill, SplitDashes and LayoutTextLines hand their results
 * to callbacks, so the tests collect the pieces in local lists and look at them after the call
 * returns. JoinPolygonRings returns its path directly. Points are written Y first, then X, in all
 * the tables. Where a request would produce far too many pieces, the log is captured as well,
 * because a single error line is part of the expected result.
 */
#include "kernel/display/CanvasGeometry.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Polyline.h"
#include "kernel/display/MapCanvas.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace canvasgeometrytest {

namespace {

// ---- hatch fill ----

struct Pieces
{
    TLines Lines;
    // One entry per call of the area callback, whereas the lines of all calls are flattened into
    // one list.
    QList<TLines> Areas;

    double LineLength() const
    {
        double s = 0;
        for (const TDynCoordFArray& l : Lines)
            s += PolylineLength(l);
        return s;
    }
    double Area() const
    {
        double s = 0;
        // Each delivery is measured by itself, so ground covered by two deliveries counts twice.
        // The crossed bands rely on this: hs50WidthCross expects 0.5 + 0.5 = 1, although the union
        // of the two bands would cover only 0.75 of a cell.
        for (const TLines& a : Areas)
            s += GetAreasSize(a);
        return s;
    }
};

// Collects one HatchFill run. Size serves for both cell dimensions, so the cells here are square.
// The callbacks hold p by reference, which works because the pieces are delivered before HatchFill
// returns.
Pieces Hatch(const TLines& Areas, TMCHatchStyle Style, double Size, double MoveY, double MoveX, float Angle)
{
    Pieces p;
    HatchFill(
        Areas, Style, [&p](const TLines& l) { p.Lines.append(l); }, Size, Size, MoveY, MoveX, Angle,
        [&p](const TLines& a) { p.Areas.append(a); });
    return p;
}

// A unit square that lies across the cell borders.
const TLines UnitSquare = {{{0.1, 0.1}, {0.1, 1.1}, {1.1, 1.1}, {1.1, 0.1}, {0.1, 0.1}}};

struct HatchCase
{
    TMCHatchStyle style;
    double lineLength; // whole lines count 1, dashes their share of a cell
    // In cells of area 1. A style that yields only lines has 0 here, and a style that yields only
    // bands has 0 as its line length.
    double area;       // the bands' share of a cell
};

void PrintTo(const HatchCase& c, std::ostream* os) { *os << "style" << int(c.style); }

class HatchStyles : public ::testing::TestWithParam<HatchCase>
{
};

// Over one unit square every element of a pattern contributes exactly its
// share of one cell, whatever the borders cut.
TEST_P(HatchStyles, OverOneUnitSquare)
{
    const HatchCase& c = GetParam();
    const Pieces p = Hatch(UnitSquare, c.style, 1, 0, 0, 0);
    // Lengths add up without loss because the square is as large as a cell: what the border cuts
    // off an element at one side comes back at the opposite side from the neighbouring cell.
    EXPECT_NEAR(p.LineLength(), c.lineLength, 1e-9);
    // The area operations work to the millimetre.
    EXPECT_NEAR(p.Area(), c.area, 1e-3);
    // The sum alone would not notice a piece that sticks out while another is too short, so every
    // point is also held inside the square, with 1e-9 for rounding.
    for (const TDynCoordFArray& l : p.Lines)
        for (const TMapCoordF& pt : l) {
            EXPECT_GE(pt.Y, 0.1 - 1e-9);
            EXPECT_LE(pt.Y, 1.1 + 1e-9);
            EXPECT_GE(pt.X, 0.1 - 1e-9);
            EXPECT_LE(pt.X, 1.1 + 1e-9);
        }
}

INSTANTIATE_TEST_SUITE_P(
    All24, HatchStyles,
    ::testing::Values(HatchCase{hsSolid, 0, 1}, HatchCase{hsSimple, 1, 0}, HatchCase{hsDouble, 2, 0},
                      HatchCase{hsSimpleDouble, 3, 0}, HatchCase{hsDoubleDouble, 4, 0},
                      HatchCase{hsSimpleCross, 2, 0}, HatchCase{hsDoubleCross, 4, 0},
                      HatchCase{hsSimpleDoubleCross, 3, 0}, HatchCase{hs06Width, 0, 0.0625},
                      HatchCase{hs12Width, 0, 0.125}, HatchCase{hs25Width, 0, 0.25}, HatchCase{hs50Width, 0, 0.5},
                      HatchCase{hs06WidthCross, 0, 0.125}, HatchCase{hs12WidthCross, 0, 0.25},
                      HatchCase{hs25WidthCross, 0, 0.5}, HatchCase{hs50WidthCross, 0, 1}, HatchCase{hsDash, 1, 0},
                      HatchCase{hsSimpleDash, 1.5, 0}, HatchCase{hsWave, 2, 0}, HatchCase{hsSnake, 2, 0},
                      HatchCase{hsPlus, 1, 0}, HatchCase{hsNet, 1, 0}, HatchCase{hsRect, 2, 0},
                      HatchCase{hsBrick, 3, 0}),
    [](const auto& info) { return "Style" + std::to_string(int(info.param.style)); });

// The size is 0 here and the areas still arrive, unchanged and in one delivery, because a solid
// fill has no grid that would need a cell size.
TEST(HatchFill, SolidHandsTheAreasThrough)
{
    const Pieces p = Hatch(UnitSquare, hsSolid, 0, 0, 0, 0);
    ASSERT_EQ(p.Areas.size(), 1);
    EXPECT_EQ(p.Areas[0], UnitSquare);
    EXPECT_TRUE(p.Lines.isEmpty());
}

// A pattern with a grid has nothing to lay out when its cell is 0, so unlike the solid fill it
// must deliver neither lines nor areas.
TEST(HatchFill, SizeZeroGivesNothing)
{
    const Pieces p = Hatch(UnitSquare, hsSimpleCross, 0, 0, 0, 0);
    EXPECT_TRUE(p.Lines.isEmpty());
    EXPECT_TRUE(p.Areas.isEmpty());
}

TEST(HatchFill, NetAndPlusAreShortCrosses)
{
    // One cell of 10 m lying exactly on the grid, with a margin.
    const TLines cell = {{{-1, -1}, {-1, 11}, {11, 11}, {11, -1}, {-1, -1}}};
    for (const double c : {0.0, 5.0}) {
        const Pieces p = Hatch(cell, c == 0 ? hsNet : hsPlus, 10, 0, 0, 0);
        ASSERT_FALSE(p.Lines.isEmpty());
        // Every dash lies on a grid line through the cell corners (net) or
        // centres (plus) and covers at most the middle half of a cell.
        for (const TDynCoordFArray& l : p.Lines) {
            ASSERT_EQ(l.size(), 2);
            // Half of the 10 m cell is 5 m. Together with the two-point check above, this rules
            // out dashes that were joined into a longer line.
            EXPECT_LE(PolylineLength(l), 5 + 1e-9);
            const bool alongY = std::fabs(l[0].X - l[1].X) < 1e-9;
            const double fixed = alongY ? l[0].X : l[0].Y;
            // fmod takes the sign of its dividend, so 100 is added to keep it positive. For the
            // plus a dash at 5 gives 5 - 5 + 100 = 100, remainder 0; for the net a dash at 10
            // gives 110, also remainder 0.
            EXPECT_NEAR(std::fmod(fixed - c + 100, 10), 0, 1e-9);
        }
        // The two arms of the cross about (c, c).
        const auto has = [&p](const TDynCoordFArray& want) {
            // The direction in which a dash is delivered is left open, so the wanted dash is
            // compared both forwards and reversed.
            for (const TDynCoordFArray& l : p.Lines)
                if (SameLines({l}, {want}) || SameLines({l}, {ReverseCoords(want)}))
                    return true;
            return false;
        };
        // This dash runs along Y from 2.5 to 7.5 at X = c, the next one along X at Y = c. With c =
        // 5 they cross in the centre of the cell; with c = 0 they are the middle halves of two
        // cell edges.
        EXPECT_TRUE(has({{c + 2.5 - c, c}, {c + 7.5 - c, c}}) || has({{2.5, c}, {7.5, c}})) << c;
        EXPECT_TRUE(has({{c, 2.5}, {c, 7.5}})) << c;
    }
}

TEST(HatchFill, AGridMovedByOneCellEqualsTheUnmoved)
{
    const TLines area = {{{3, 2}, {17, 5}, {12, 19}, {1, 14}, {3, 2}}};
    for (const TMCHatchStyle style : {hsSimpleCross, hs25WidthCross, hsWave, hsBrick}) {
        for (const float angle : {0.0f, 0.6f}) {
            const Pieces a = Hatch(area, style, 2.5, 0, 0, angle);
            // Both moves equal the cell size of 2.5, so the grid falls onto itself. At the angle
            // 0.6 this holds only if the move is measured along the turned axes of the grid; along
            // the map axes it would not be a whole number of cells.
            const Pieces b = Hatch(area, style, 2.5, 2.5, 2.5, angle);
            EXPECT_NEAR(a.LineLength(), b.LineLength(), 1e-9) << int(style);
            EXPECT_NEAR(a.Area(), b.Area(), 1e-9) << int(style);
            // The pieces are compared index by index below, so the count must agree first. This
            // also makes the order of delivery part of what is tested.
            ASSERT_EQ(a.Lines.size(), b.Lines.size()) << int(style);
            for (qsizetype i = 0; i < a.Lines.size(); ++i)
                EXPECT_TRUE(SameLines({a.Lines[i]}, {b.Lines[i]})) << int(style) << " piece " << i;
        }
    }
}

TEST(HatchFill, RotatedLinesFollowTheAngle)
{
    const TLines area = {{{-10, -10}, {-10, 10}, {10, 10}, {10, -10}, {-10, -10}}};
    const double angle = 0.5;
    const Pieces p = Hatch(area, hsSimple, 1, 0, 0, float(angle));
    // The square is 20 m wide, and seen across lines turned by 0.5 it measures 20 · (cos 0.5 + sin
    // 0.5), about 27 m. At one line per metre, more than 20 must come out.
    ASSERT_GT(p.Lines.size(), 20);
    for (const TDynCoordFArray& l : p.Lines) {
        const double dirAngle = std::atan2(l.last().Y - l.first().Y, l.last().X - l.first().X);
        // Parallel to the grid's y axis turned by the angle, either way round.
        const double off = std::fmod(std::fabs(dirAngle - (angle + std::numbers::pi / 2)), std::numbers::pi);
        // A line drawn the other way differs by π, and rounding can leave the remainder just above
        // 0 or just below π, so both ends of the range count as parallel. Here the expected
        // direction is about 2.071 and its reverse about -1.071.
        EXPECT_TRUE(off < 1e-4 || std::numbers::pi - off < 1e-4) << dirAngle;
    }
}

TEST(HatchFill, TinyCellsOverALargeAreaEndWithALogLine)
{
    karbo::test::LogCapture log;
    // A side of 1000 m with cells of 0.001 m means a million lines in each direction. The hatch
    // has to give up as a whole: no lines, one error entry, and an answer well before that work
    // could be done.
    const TLines area = {{{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}}};
    const auto start = std::chrono::steady_clock::now();
    const Pieces p = Hatch(area, hsSimpleCross, 0.001, 0, 0, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(p.Lines.isEmpty());
    const QStringList lines = log.Lines(mtErr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Hatch: "))) << lines[0].toStdString();
}

// ---- dashes ----

struct DashCase
{
    const char* name;
    TMCDashStyle style;
    double length; // of the straight line, in units
    double unit;
    // Start and end of each expected piece along the line, in the order of delivery.
    QList<std::pair<double, double>> dashes; // in units
};

void PrintTo(const DashCase& c, std::ostream* os) { *os << c.name; }

class DashSplit : public ::testing::TestWithParam<DashCase>
{
};

TEST_P(DashSplit, Dashes)
{
    const DashCase& c = GetParam();
    // The line runs along X only, so comparing X is enough. Length and dashes are both multiplied
    // by the unit, which keeps the negative case consistent: the line runs to 7 · -1 = -7, and so
    // does the expected end.
    const TDynCoordFArray line = {{0, 0}, {0, c.length * c.unit}};
    TLines got;
    SplitDashes({line}, c.style, [&got](const TLines& l) { got.append(l); }, c.unit);
    ASSERT_EQ(got.size(), c.dashes.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first().X, c.dashes[i].first * c.unit, 1e-9) << i;
        EXPECT_NEAR(got[i].last().X, c.dashes[i].second * c.unit, 1e-9) << i;
    }
}

// The thick dash repeats every 4 widths with a gap of 1, so its third piece, starting at 8, is cut
// at 10. A line shorter than the pattern stays whole. The dash-dot case delivers two pieces with
// both ends at 9, so receivers must cope with pieces of no length. Widths of 0 or less give the
// line undivided.
INSTANTIATE_TEST_SUITE_P(
    Cases, DashSplit,
    ::testing::Values(DashCase{"ThickDashOnTenWidths", dsThickDash, 10, 2, {{0, 3}, {4, 7}, {8, 10}}},
                      DashCase{"ShorterThanOnePattern", dsDash, 2, 1.5, {{0, 2}}},
                      DashCase{"PiecesBeyondTheEndStillGo", dsDashDot, 9, 1, {{0, 4}, {6, 7}, {9, 9}, {9, 9}}},
                      DashCase{"SolidIsWhole", dsSolid, 7, 1, {{0, 7}}},
                      DashCase{"WidthZeroIsWhole", dsDot, 7, 0, {{0, 0}}},
                      DashCase{"NegativeWidthIsWhole", dsDot, 7, -1, {{0, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitDashes, TooManyRepetitionsGoWholeWithALogLine)
{
    karbo::test::LogCapture log;
    TLines got;
    // A length of 1e9 at a width of 1e-3 is 1e12 widths. The line then comes back in one piece
    // with its two points, and the log gets one entry, not one per repetition.
    SplitDashes({{{0, 0}, {0, 1e9}}}, dsDot, [&got](const TLines& l) { got.append(l); }, 1e-3);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].size(), 2);
    EXPECT_EQ(log.Lines(mtErr).size(), 1);
}

// ---- rings ----

TEST(JoinPolygonRings, ThreeRingsBecomeOnePathBackOverTheJoints)
{
    const TDynCoordFArray a = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const TDynCoordFArray b = {{2, 2}, {2, 4}, {4, 4}};
    const TDynCoordFArray c = {{6, 6}, {6, 8}, {8, 8}};
    // Two points enclose no area, so this ring must vanish from the path without leaving a joint
    // behind.
    const TDynCoordFArray stub = {{50, 50}, {51, 51}};
    const TDynCoordFArray path = JoinPolygonRings({a, stub, b, c});
    // Each ring is closed at its own start before the path goes on to the next: a ends at (0, 0),
    // b at (2, 2), c at (6, 6). Then the path returns through (2, 2) to (0, 0), so each joint is
    // walked once in both directions and adds no area.
    const TDynCoordFArray expected = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}, {2, 2}, {2, 4}, {4, 4}, {2, 2},
                                      {6, 6}, {6, 8}, {8, 8}, {6, 6}, {2, 2}, {0, 0}};
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(JoinPolygonRings({}).isEmpty());
    // A single ring comes back as it was given, without the closing point that rings get when they
    // are joined.
    EXPECT_EQ(JoinPolygonRings({b}), b);
}

// ---- text layout ----

// Fixed metrics: 10 pixels per character, lines 20 pixels high, ascent 3/4;
// one pixel is one metre.
class MetricCanvas : public TMapCanvas
{
public:
    MetricCanvas() : TMapCanvas(100, 100) { Projection()->SetProjection(0.0254, {0, 0}, 1, 0); }
    // The drawing calls do nothing, since the tests look only at the points handed to the
    // callback.
    void DrawLine(const TDynCoordFArray&) override {}
    void DrawPolygon(const TDynCoordFArray&) override {}
    void FillPolygons(const TLines&) override {}
    void DrawString(const TMapCoordF&, float, float, float, const QString&) override {}
    void DrawImage(const IPicturePtr&, const TMapCoordF&, const TMapCoordF&, const TMapCoordF&, uint32_t, float,
                   float, float, uint8_t) override
    {
    }
    void DrawImage(const IPicturePtr&, const TMapCoordF&) override {}
    float StringWidth(const QString& Text) override { return 10.0f * Text.size(); }
    float StringHeight(const QString&) override { return 20; }
    float StringAscent() override { return 0.75f; }
};

struct LayoutCase
{
    const char* name;
    THorzJustification horz;
    TVertJustification vert;
    const char* text;
    int line;
    double y, x; // offset of that line's point from the anchor
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class TextLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(TextLayout, LinePoint)
{
    const LayoutCase& c = GetParam();
    MetricCanvas canvas;
    // The justification is read from the font of the canvas, so it must be set before the layout
    // is asked for.
    canvas.Font()->SetJustify({c.horz, c.vert});
    QList<std::pair<TMapCoordF, QString>> got;
    LayoutTextLines(canvas, {1000, 2000}, QString::fromUtf8(c.text), 0, 1, 0,
                    [&got](const TMapCoordF& p, const QString& l) { got.append({p, l}); });
    const QStringList lines = QString::fromUtf8(c.text).split('\n');
    ASSERT_EQ(got.size(), lines.size());
    EXPECT_EQ(got[c.line].second, lines[c.line]);
    EXPECT_NEAR(got[c.line].first.Y, 1000 + c.y, 1e-9);
    EXPECT_NEAR(got[c.line].first.X, 2000 + c.x, 1e-9);
}

// The point is the top left corner of a line; Y grows to the left and X downwards. Every line is
// shifted by its own width: at the right, "AB" moves by 20 and "A" by 10. Three lines are 60 high,
// so at the bottom they start at -60, -40 and -20. On the base line a single line starts at -15,
// while the middle one of three starts at -10, as in a centred block.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayout,
    ::testing::Values(LayoutCase{"OneLeftTop", jhLeft, jvTop, "AB", 0, 0, 0},
                      LayoutCase{"OneCenterCenter", jhCenter, jvCenter, "AB", 0, 10, -10},
                      LayoutCase{"OneRightBottom", jhRight, jvBottom, "AB", 0, 20, -20},
                      LayoutCase{"OneLeftBaseLine", jhLeft, jvBaseLine, "AB", 0, 0, -15},
                      LayoutCase{"ThreeLeftTopLast", jhLeft, jvTop, "AB\nABCD\nA", 2, 0, 40},
                      LayoutCase{"ThreeRightBottomFirst", jhRight, jvBottom, "AB\nABCD\nA", 0, 20, -60},
                      LayoutCase{"ThreeRightBottomLastEndsOnAnchor", jhRight, jvBottom, "AB\nABCD\nA", 2, 10, -20},
                      LayoutCase{"ThreeCenterBaseLineMiddle", jhCenter, jvBaseLine, "AB\nABCD\nA", 1, 20, -10},
                      LayoutCase{"ThreeCenterCenterLast", jhCenter, jvCenter, "AB\nABCD\nA", 2, 5, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, EmptyLinesKeepTheirPlace)
{
    MetricCanvas canvas;
    canvas.Font()->SetJustify({jhLeft, jvTop});
    QList<TMapCoordF> points;
    LayoutTextLines(canvas, {0, 0}, QStringLiteral("A\r\n\rB"), 0, 1, 0,
                    [&points](const TMapCoordF& p, const QString&) { points.append(p); });
    // The empty line gets no call but still takes its 20 pixels, which puts B at 40. It also shows
    // that "\r\n" is one break and a lone "\r" another; counted as two, the pair would push B to
    // 60.
    ASSERT_EQ(points.size(), 2);
    EXPECT_NEAR(points[1].X, 40, 1e-9);
}

} // namespace

} // namespace canvasgeometrytest
