// The print area's geometry without a mode or a window: the grid, its
// numbering and neighbours, the sheet under a point, the default area from a
// view, the page size from a template or the printer, and the refusals.
#include "kernel/base/Messages.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/print/area/PrintArea.h"
#include "kernel/print/PrintTestSupport.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace printareatest {

using printtest::TPinnedPrinter;

// A page of 200 × 200 mm without overlap at 1 : 1000: one step is 200 m.
tOMPrintRec Tiles(double Width, double Height, QList<int32_t> Disabled = {})
{
    tOMPrintRec d;
    d.CutMode = pcmTiles;
    d.Scale = 1000;
    d.PageWidth = 200;
    d.PageHeight = 200;
    // TileOrigin is the middle of the grid, not a corner: a width of 500 reaches from 750 to 1250
    // along Y.
    d.TileOrigin = {1000, 2000};
    d.TileWidth = Width;
    d.TileHeight = Height;
    d.TileDisable = Disabled;
    return d;
}

struct GridCase
{
    const char* name;
    double Width;
    int Columns;
    // What is left of the width for the last column, in metres: 500 - 2 × 200 = 100.
    double LastWidth;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class PrintAreaGrid : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(PrintAreaGrid, ColumnsFollowTheStepsAndTheLastIsCutAtTheEdge)
{
    const GridCase& c = GetParam();
    const TPrintAreaGeometry g(Tiles(c.Width, 200), 0);
    EXPECT_EQ(g.Columns(), c.Columns);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_NEAR(g.SheetWidth(c.Columns - 1), c.LastWidth, 1e-9);
}

// 400.001 leaves 1 mm beyond two steps, which must not open a third column; the last sheet still
// measures a full 200. A plain rounding up would give three columns.
INSTANTIATE_TEST_SUITE_P(Cases, PrintAreaGrid,
                         ::testing::Values(GridCase{"TwoAndAHalfSteps", 500, 3, 100},
                                           GridCase{"ExactlyTwoSteps", 400, 2, 200},
                                           GridCase{"AHairAboveTwoSteps", 400.001, 2, 200},
                                           GridCase{"LessThanAStep", 50, 1, 50}),
                         karbo::test::CaseName());

TEST(PrintArea, TwoByTwoWithTheFirstLeftOutIsNumberedFromTheLastColumn)
{
    // An id is column × 1000 + row, so (0, 0) has the id 0 and the 2000 of the next test is column
    // 2, row 0.
    const TPrintAreaGeometry g(Tiles(400, 400, {TPrintAreaGeometry::SheetId(0, 0)}), 0);
    const QList<TPrintSheet> sheets = g.Sheets();
    ASSERT_EQ(sheets.size(), 4);
    // Looks a sheet up by its position, so the checks below do not depend on the order of the
    // list.
    const auto at = [&](int c, int r) {
        for (const TPrintSheet& s : sheets)
            if (s.Column == c && s.Row == r)
                return s;
        return TPrintSheet();
    };
    // Numbers run row by row, from the highest column down to column 0. A left-out sheet gets 0
    // and uses up no number, so row 1 goes on with 2.
    EXPECT_EQ(at(0, 0).Number, 0);
    EXPECT_EQ(at(1, 0).Number, 1);
    EXPECT_EQ(at(1, 1).Number, 2);
    EXPECT_EQ(at(0, 1).Number, 3);
    // Right leads to the next lower column, here the left-out (0, 0), and a left-out neighbour
    // reads 0.
    EXPECT_EQ(at(1, 0).Right, 0);
    EXPECT_EQ(at(1, 0).Down, 2);
}

TEST(PrintArea, AThreeByTwoGridWithTwoLeftOutHasItsOrderAndNeighbours)
{
    // Left out: (2, 0) and (0, 1).
    const TPrintAreaGeometry g(Tiles(600, 400, {2000, 1}), 0);
    struct Want
    {
        int C, R, Number, Up, Down, Left, Right;
    };
    // Left-out sheets keep their place in the list and their own neighbours: (2, 0) has the number
    // 0, yet points Down to 3 and Right to 1. A neighbour of 0 means either the edge of the grid
    // or a left-out sheet.
    const QList<Want> want{{2, 0, 0, 0, 3, 0, 1}, {1, 0, 1, 0, 4, 0, 2}, {0, 0, 2, 0, 0, 1, 0},
                           {2, 1, 3, 0, 0, 0, 4}, {1, 1, 4, 1, 0, 3, 0}, {0, 1, 0, 2, 0, 4, 0}};
    const QList<TPrintSheet> sheets = g.Sheets();
    ASSERT_EQ(sheets.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const TPrintSheet& s = sheets[i];
        const Want& w = want[i];
        EXPECT_EQ(s.Column, w.C);
        EXPECT_EQ(s.Row, w.R);
        EXPECT_EQ(s.Number, w.Number);
        EXPECT_EQ(s.Up, w.Up);
        EXPECT_EQ(s.Down, w.Down);
        EXPECT_EQ(s.Left, w.Left);
        EXPECT_EQ(s.Right, w.Right);
    }
}

// (y, x) turned about the zero point by a, written out.
TMapCoordF Turned(double y, double x, double a)
{
    // A quarter turn takes (0, 1) to (1, 0): a positive angle turns the X axis towards the Y axis.
    return {std::sin(a) * x + std::cos(a) * y, std::cos(a) * x - std::sin(a) * y};
}

TEST(PrintArea, SheetsOfATurnedGridLieWhereTheirFormulaPutsThem)
{
    const double a = std::numbers::pi / 6;
    tOMPrintRec d = Tiles(500, 300);
    d.Rotation = float(a);
    const TPrintAreaGeometry g(d, 0);
    ASSERT_EQ(g.Columns(), 3);
    ASSERT_EQ(g.Rows(), 2);
    // The record keeps the angle as a float. Its rounding error of up to 3e-8, times the 290 m
    // from the middle to a corner, could exceed the tolerance of 1e-6, so the expectation uses the
    // rounded angle too.
    const double ra = double(d.Rotation);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(c).arg(r).toStdString());
            // Measured from the grid's own corner. The minimum cuts column 2 at 500 and row 1 at
            // 300, which leaves 100 m of each.
            const double y1 = c * 200.0, x1 = r * 200.0, y2 = std::min(y1 + 200, 500.0),
                         x2 = std::min(x1 + 200, 300.0);
            // Half the size, 250 and 150, is taken off first because the grid turns about its
            // middle; the shift to TileOrigin has to come after the turn, or the origin itself
            // would swing round.
            const TMapCoordF p1 = Turned(y1 - 250, x1 - 150, ra) + d.TileOrigin;
            const TMapCoordF p2 = Turned(y2 - 250, x2 - 150, ra) + d.TileOrigin;
            const TMapRectF rect = g.SheetRect(c, r);
            EXPECT_NEAR(rect.P1.Y, p1.Y, 1e-6);
            EXPECT_NEAR(rect.P1.X, p1.X, 1e-6);
            EXPECT_NEAR(rect.P2.Y, p2.Y, 1e-6);
            EXPECT_NEAR(rect.P2.X, p2.X, 1e-6);
            EXPECT_FLOAT_EQ(rect.Angle, d.Rotation);
            // The sheet's own middle lies in it.
            int cc = -1, rr = -1;
            g.SheetAt({(p1.Y + p2.Y) / 2, (p1.X + p2.X) / 2}, cc, rr);
            EXPECT_EQ(cc, c);
            EXPECT_EQ(rr, r);
        }
    // Beyond the grid's far corner: column 4, row 3, not clamped to 2 and 1.
    int c = 0, r = 0;
    // The half steps put the point in the middle of its imagined sheet, clear of any rounding at a
    // border.
    g.SheetAt(Turned(4.5 * 200 - 250, 3.5 * 200 - 150, ra) + d.TileOrigin, c, r);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 3);
}

struct ViewCase
{
    const char* name;
    double PageWidth, PageHeight;
    double WantStretchWidth, WantStretchHeight;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class PrintAreaView : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P(PrintAreaView, TheDefaultAreaFillsNinetyFivePercentOfTheView)
{
    const ViewCase& c = GetParam();
    tOMPrintRec d;
    d.CutMode = pcmFloat;
    d.Scale = 2880;
    d.PageWidth = c.PageWidth;
    d.PageHeight = c.PageHeight;
    // Leftovers of an earlier area, so that the reset has something to clear.
    d.TileDisable = {5};
    d.ClipArea = NewMapObject<tObjArea>();
    ResetPrintAreaFromView(d, {100, 200}, 1000, 500, -0.5);
    // The area is turned against the view's angle: -0.5 gives 0.5.
    EXPECT_FLOAT_EQ(d.Rotation, 0.5f);
    EXPECT_EQ(d.TileOrigin, TMapCoordF(100, 200));
    EXPECT_DOUBLE_EQ(d.TileWidth, 950);
    EXPECT_DOUBLE_EQ(d.TileHeight, 475);
    EXPECT_TRUE(d.TileDisable.isEmpty());
    EXPECT_EQ(d.StretchOrigin, TMapCoordF(100, 200));
    EXPECT_DOUBLE_EQ(d.StretchWidth, c.WantStretchWidth);
    EXPECT_DOUBLE_EQ(d.StretchHeight, c.WantStretchHeight);
    EXPECT_EQ(d.FloatOrigin, TMapCoordF(100, 200));
    EXPECT_EQ(d.ClipArea, nullptr);
    // The reset leaves the cut mode and the scale as they were.
    EXPECT_EQ(d.CutMode, pcmFloat);
    EXPECT_EQ(d.Scale, 2880);
}

// The stretched area is the largest rectangle of the page's proportions within 950 × 475. A 400 ×
// 100 page gives 950 / 4 = 237.5 of height, a 100 × 200 page 475 / 2 = 237.5 of width. Without a
// page there is no ratio to keep.
INSTANTIATE_TEST_SUITE_P(Cases, PrintAreaView,
                         ::testing::Values(ViewCase{"WiderPageTakesTheWidth", 400, 100, 950, 237.5},
                                           ViewCase{"TallerPageTakesTheHeight", 100, 200, 237.5, 475},
                                           ViewCase{"NoPageKeepsTheRectangle", 0, 0, 950, 475}),
                         karbo::test::CaseName());

TEST(PrintArea, APageNoLargerThanTwiceTheOverlapIsRefused)
{
    tOMPrintRec d = Tiles(500, 500);
    d.PageWidth = 10;
    d.PageHeight = 10;
    // An overlap of 5 on both sides uses up the whole 10 mm, so the step would be zero and no
    // number of columns could cover the area.
    const TPrintAreaGeometry small(d, 5);
    EXPECT_FALSE(small.Sound());
    EXPECT_EQ(small.Columns(), 0);
    EXPECT_TRUE(small.Sheets().isEmpty());
    d.PageWidth = d.PageHeight = 0;
    EXPECT_FALSE(TPrintAreaGeometry(d, 5).Sound());
    // Stretching needs the page's proportions, so an empty page is refused here as well.
    d.CutMode = pcmStretch;
    EXPECT_FALSE(TPrintAreaGeometry(d, 5).Sound());
}

TEST(PrintArea, AGridOfAThousandRowsIsRefused)
{
    const TPrintAreaGeometry tall(Tiles(200, 1000 * 200.0), 0);
    EXPECT_FALSE(tall.Sound());
    // The refusal text names the number, so the user can see what was too much.
    EXPECT_TRUE(tall.Refusal().contains(QStringLiteral("1000")));
    EXPECT_TRUE(tall.Sheets().isEmpty());
    // 999 rows are the most that pass. With ids of column × 1000 + row, a row index of 1000 would
    // be taken for row 0 of the next column.
    EXPECT_TRUE(TPrintAreaGeometry(Tiles(200, 999 * 200.0), 0).Sound());
    // 1e300 / 200 steps do not fit an int, and converting such a double is undefined, so the count
    // must be judged before it becomes an integer.
    EXPECT_FALSE(TPrintAreaGeometry(Tiles(1e300, 200), 0).Sound());
}

TEST(PrintArea, TheCentreOfTheCutModeDecidesWhetherTheAreaIsPlaced)
{
    // A fresh record is not in tile mode, so its TileOrigin does not count until CutMode says so.
    tOMPrintRec d;
    d.TileOrigin = {10, 10};
    EXPECT_FALSE(TPrintAreaGeometry(d, 0).Placed());
    d.CutMode = pcmTiles;
    EXPECT_TRUE(TPrintAreaGeometry(d, 0).Placed());
    // An origin this close to zero on both axes still counts as not placed: the comparison has a
    // tolerance.
    d.TileOrigin = {0.00005, -0.00005};
    EXPECT_FALSE(TPrintAreaGeometry(d, 0).Placed());
}

// The map component is smaller than the 210 × 297 paper, so a size taken from the paper by mistake
// would show. Its extra decimals are there for the rounding.
const QString MapTemplate = QStringLiteral(
    "<report_file version=\"4\"><size><width>210</width><height>297</height></size>"
    "<paper-size>9</paper-size><orientation>1</orientation><branches><branch type=\"2\"><components>"
    "<component type=\"4\"><canvas_name>Map</canvas_name><size><width>180.00049</width><height>250.1234</height>"
    "</size></component></components></branch></branches></report_file>");

TEST(PrintArea, ThePageIsTheTemplatesMapRoundedToAMicrometre)
{
    TPinnedPrinter printer;
    TShownMessages shown;
    TTemplateCfg t;
    t.Make(tacPrivate, QStringLiteral("s mapou"), MapTemplate);
    double w = 0, h = 0;
    PrintPageSize(t, true, w, h);
    // Three decimals of a millimetre remain: 180.00049 becomes 180.000 and 250.1234 becomes
    // 250.123.
    EXPECT_DOUBLE_EQ(w, 180.0);
    EXPECT_DOUBLE_EQ(h, 250.123);
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST(PrintArea, WithoutAMapComponentThePaperServesAfterTheWarning)
{
    // Landscape differs from the template's usual portrait, which shows that the size comes from
    // the printer.
    TPinnedPrinter printer(QPageSize::A4, QPageLayout::Landscape);
    TShownMessages shown;
    TTemplateCfg t;
    t.Make(tacPrivate, QStringLiteral("prázdná"), QStringLiteral("<report_file version=\"4\"/>"));
    double w = 0, h = 0;
    PrintPageSize(t, true, w, h);
    EXPECT_DOUBLE_EQ(w, 297);
    EXPECT_DOUBLE_EQ(h, 210);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_EQ(shown.Texts[0], QStringLiteral("Předloha prázdná neobsahuje komponentu pro tisk mapy!"));
    // With false the same fallback happens silently, so the count of messages stays at one.
    PrintPageSize(t, false, w, h);
    EXPECT_EQ(shown.Texts.size(), 1);
    // Takes the place of the landscape printer while both are in scope.
    TPinnedPrinter portrait;
    PrinterPageSize(w, h);
    EXPECT_DOUBLE_EQ(w, 210);
    EXPECT_DOUBLE_EQ(h, 297);
}

TEST(PrintArea, PageValuesAreTheSameWithinARelativeTenMillionth)
{
    // The margin grows with the value: at 200 it is 200 × 1e-7 = 0.00002, so 200.000018 is the
    // same and 200.000022 is not.
    EXPECT_TRUE(PageValueSame(200, 200));
    EXPECT_TRUE(PageValueSame(200, 200 * (1 + 0.9e-7)));
    EXPECT_FALSE(PageValueSame(200, 200 * (1 + 1.1e-7)));
    EXPECT_TRUE(PageValueSame(0, 0));
    // Zero has no relative margin, so a page that was never set differs from even a tiny one.
    EXPECT_FALSE(PageValueSame(0, 0.001));
}

} // namespace printareatest
