// The user hatch painter: cells clipped by their coverage, cells touching
// only at an edge or a corner, infinite objects, the 6-pixel minimum, a
// turned grid, holes, cancelling and the checks.
#include "PatternFakes.h"
#include "TestObjects.h"
#include "kernel/base/AreaOps.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/display/MapProjection.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace customhatchtest {

using namespace patterns;

namespace {

// Runs CustomHatch over small areas and checks the geometry it hands to its callback. Areas are in
// metres with Y first, and a fake definition describes one cell with its objects. The painter
// repeats the cell over a grid, clips it to the area and passes the results to TProduced, whose
// contents are then compared by size, position or order. With no shift the grid starts at
// coordinate zero, so with 2 m cells an area from 100 begins at row and column 50. The tests share
// no state: each builds its own definition, area and collector.
IMapProjectionPtr Projection(double PixelMetres = 0.001)
{
    auto P = TMapProjection::Create(200, 200);
    // The scale is PixelMetres * 1000: the default 0.001 gives 1, where a 2 m cell is far above
    // the minimum size, and 1 gives 1000, where it is below it.
    P->SetProjection(25.4, TMapCoordF(100, 100), PixelMetres * 1000, 0);
    return P;
}

TDynCoordFArray Box(double Y0, double X0, double Y1, double X1)
{
    // The corners run round the box and the first one is not repeated at the end.
    return {TMapCoordF(Y0, X0), TMapCoordF(Y0, X1), TMapCoordF(Y1, X1), TMapCoordF(Y1, X0)};
}

// A 2 x 2 cell filled by one box.
std::shared_ptr<TFakeHatchDef> BoxDef()
{
    auto d = std::make_shared<TFakeHatchDef>();
    // The number appears in the messages that the checks expect.
    d->SetNumber(9);
    d->Rec = THatchDefRec{QString(), 2, 2, 0};
    d->Add(LocalBox(0, 0, 2, 2));
    return d;
}

QList<double> AreasOf(const TProduced& p)
{
    QList<double> r;
    for (const TLines& e : p.Elements())
        r << GetAreasSize(e);
    // Sorting keeps the expectations independent of the order in which cells are produced.
    std::sort(r.begin(), r.end());
    return r;
}

void ExpectValues(const QList<double>& Got, const QList<double>& Want)
{
    // A fatal assertion leaves only this helper, which is enough to keep the loop from indexing
    // past the shorter list.
    ASSERT_EQ(Got.size(), Want.size());
    for (qsizetype i = 0; i < Got.size(); ++i)
        EXPECT_NEAR(Got[i], Want[i], 1e-6) << i;
}

TEST(CustomHatch, CellsHalfInsideAreClippedAndCellsTouchingAnEdgeGetNothing)
{
    // 3 x 4 m: two whole cells, two halves; the column beyond X 104 only
    // touches the area's edge.
    TProduced p;
    CustomHatch(*Projection(), {TLines{Box(100, 100, 103, 104)}}, BoxDef(), p.Callback(), 0, 1, 1, 0, 0);
    ExpectValues(AreasOf(p), {2, 2, 4, 4});
    for (const IGrfObjectPtr& o : p.Objects)
        EXPECT_EQ(o->GetDefinition(), gdHatchDef);
}

TEST(CustomHatch, ACellTouchingOnlyAtACornerGetsNothing)
{
    TProduced p;
    // The area is exactly one cell, so the eight cells around it share only an edge or a corner
    // with it and must not yield empty objects.
    CustomHatch(*Projection(), {TLines{Box(100, 100, 102, 102)}}, BoxDef(), p.Callback(), 0, 1, 1, 0, 0);
    ExpectValues(AreasOf(p), {4});
}

TEST(CustomHatch, ATurnedGridWithAHoleCoversTheAreaExactly)
{
    // The hole is not aligned with the cells.
    const TLines Area{Box(100, 100, 120, 120), Box(105.3, 107.1, 111.3, 113.1)};
    for (const float Angle : {0.0f, 0.3f, 2.0f}) {
        TProduced p;
        CustomHatch(*Projection(), {Area}, BoxDef(), p.Callback(), Angle, 1, 1, 0.7, 0.2);
        double Sum = 0;
        for (const double a : AreasOf(p))
            Sum += a;
        // The clipping works to the millimetre.
        EXPECT_NEAR(Sum, 400 - 36, 5e-3) << Angle;
    }
}

TEST(CustomHatch, InfiniteObjectsAreDrawnOncePerRowOrColumn)
{
    auto d = std::make_shared<TFakeHatchDef>();
    d->Rec = THatchDefRec{QString(), 2, 2, 0};
    // The two flags make the first line endless along X and the second along Y, so each comes out
    // as one line over the area instead of one piece per cell.
    d->Add(LocalLine({{0.5, 0}, {0.5, 2}}), true, false);
    d->Add(LocalLine({{0, 1}, {2, 1}}), false, true);
    TProduced p;
    CustomHatch(*Projection(), {TLines{Box(100, 100, 103, 104)}}, d, p.Callback(), 0, 1, 1, 0, 0);
    QStringList Got;
    for (const TLines& e : p.Elements()) {
        ASSERT_EQ(e.size(), 1);
        const TDynCoordFArray& l = e[0];
        // The ends are put in order because a line's direction does not matter here; the order of
        // the lines in the list does.
        Got << QStringLiteral("%1,%2-%3,%4")
                   .arg(std::min(l.first().Y, l.last().Y))
                   .arg(std::min(l.first().X, l.last().X))
                   .arg(std::max(l.first().Y, l.last().Y))
                   .arg(std::max(l.first().X, l.last().X));
    }
    // Rows 50 and 51 across all columns; columns 50 and 51 across all rows
    // (column 52 lies outside), each clipped to the area.
    EXPECT_EQ(Got, (QStringList{QStringLiteral("100.5,100-100.5,104"), QStringLiteral("102.5,100-102.5,104"),
                                QStringLiteral("100,101-103,101"), QStringLiteral("100,103-103,103")}));
}

TEST(CustomHatch, ACellIsAtLeastSixPixelsAndDisplaysGrowWithIt)
{
    auto d = BoxDef();
    // The cell is only 2 pixels wide, so it grows 6 / 2 = 3 times and a width given in metres must
    // follow, 0.5 becoming 1.5. The 12 x 12 m area starts at a multiple of 6 and so holds four
    // whole cells of two objects each.
    auto Stroke = LocalLine({{0, 0}, {2, 2}});
    Stroke->SetLineWidth({0.5, muMeter});
    d->Add(Stroke);
    TProduced p;
    // A pixel is 1 m: the 2 m cell becomes 6 m.
    CustomHatch(*Projection(1), {TLines{Box(600, 600, 612, 612)}}, d, p.Callback(), 0, 1, 1, 0, 0);
    ASSERT_EQ(p.Objects.size(), 8);
    QList<double> Boxes;
    for (const IGrfObjectPtr& o : p.Objects) {
        if (auto* a = dynamic_cast<IObjArea*>(o.get()))
            Boxes << GetAreasSize(a->GetElements());
        if (auto* l = dynamic_cast<IObjLine*>(o.get())) {
            EXPECT_DOUBLE_EQ(l->GetLineWidth().Size, 1.5);
        }
    }
    ExpectValues(Boxes, {36, 36, 36, 36});
}

TEST(CustomHatch, ACallbackThatAbortsEndsTheRunSilently)
{
    karbo::test::LogCapture Log;
    TProduced p;
    // The area has 10 x 10 = 100 cells, so a count of 2 can only come from the abort.
    p.StopAfter = 2;
    CustomHatch(*Projection(), {TLines{Box(100, 100, 120, 120)}}, BoxDef(), p.Callback(), 0, 1, 1, 0, 0);
    EXPECT_EQ(p.Objects.size(), 2);
    EXPECT_TRUE(Log.Lines(mtErr).isEmpty());
}

// Each case spoils one value and leaves the others valid, so exactly one message is expected.
struct HatchCheck
{
    const char* name;
    float width, height;
    double zoomWidth, zoomHeight;
    const char* log;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const HatchCheck& c, std::ostream* os) { *os << c.name; }

class CustomHatchChecks : public ::testing::TestWithParam<HatchCheck>
{};

TEST_P(CustomHatchChecks, AreLoggedAndNothingIsProduced)
{
    const HatchCheck& c = GetParam();
    karbo::test::LogCapture Log;
    auto d = BoxDef();
    d->Rec.Width = c.width;
    d->Rec.Height = c.height;
    TProduced p;
    CustomHatch(*Projection(), {TLines{Box(100, 100, 103, 104)}}, d, p.Callback(), 0, c.zoomWidth, c.zoomHeight, 0,
                0);
    EXPECT_TRUE(p.Objects.isEmpty());
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QString::fromUtf8(c.log)});
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CustomHatchChecks,
    ::testing::Values(HatchCheck{"width_zero", 0, 2, 1, 1, "CustomHatch: Def.Width <= 0 (Number = 9)"},
                      HatchCheck{"height_negative", 2, -1, 1, 1, "CustomHatch: Def.Height <= 0 (Number = 9)"},
                      HatchCheck{"zoom_width_zero", 2, 2, 0, 1, "CustomHatch: ZoomWidth <= 0 (Number = 9)"},
                      HatchCheck{"zoom_height_zero", 2, 2, 1, 0, "CustomHatch: ZoomHeight <= 0 (Number = 9)"}),
    karbo::test::CaseName());

TEST(CustomHatch, ATextOfAPartCellStaysOnlyInsideTheArea)
{
    auto Text = NewMapObject<TTestObj<4>>();
    Text->Position = TMapCoordF(O + 1.5, O + 1);
    Text->Size = 0.2;
    auto d = std::make_shared<TFakeHatchDef>();
    d->Rec = THatchDefRec{QString(), 2, 2, 0};
    d->Add(Text);
    TProduced p;
    // Row 50's cells are whole; row 51's texts at Y 103.5 lie outside.
    CustomHatch(*Projection(), {TLines{Box(100, 100, 103, 104)}}, d, p.Callback(), 0, 1, 1, 0, 0);
    // One text for each of the two columns of row 50.
    ASSERT_EQ(p.Objects.size(), 2);
    for (const IGrfObjectPtr& o : p.Objects)
        EXPECT_NEAR(dynamic_cast<TTestObj<4>*>(o.get())->Position.Y, 101.5, 1e-9);
}

TEST(CustomHatch, OnlyCellsMeetingTheViewAreFilledInTheirPlaces)
{
    const TLines Area{Box(100, 100, 300, 300)};
    const TMapRectF View{TMapCoordF(150.5, 170.5), TMapCoordF(159.5, 189.5), 0};
    for (const float Angle : {0.0f, 0.4f}) {
        TProduced All, Near;
        CustomHatch(*Projection(), {Area}, BoxDef(), All.Callback(), Angle, 1, 1, 0, 0);
        CustomHatch(*Projection(), {Area}, BoxDef(), Near.Callback(), Angle, 1, 1, 0, 0, &View);
        // The cells of the whole run whose box meets the view, in the grid's
        // own frame.
        TTransformation ToGrid;
        // Turning back by Angle makes the cells parallel to the axes again, so their boxes can be
        // compared directly. The turned view is replaced by its bounding box, which is larger than
        // the view at 0.4.
        ToGrid.Rotation(TMapCoordF(), -Angle);
        const TMapRectF VG = CoordsRect(
            TransformCoords({View.P1, TMapCoordF(View.P1.Y, View.P2.X), View.P2, TMapCoordF(View.P2.Y, View.P1.X)},
                            ToGrid),
            0);
        QList<TLines> Expected;
        // The strict comparisons leave out cells that only touch the view. At angle 0 rows 75 to
        // 79 and columns 85 to 94 remain, 50 cells out of 10000.
        for (const TLines& e : All.Elements()) {
            const TMapRectF R = LinesRect(TransformLines(e, ToGrid), 0);
            if (R.P2.Y > VG.P1.Y && R.P1.Y < VG.P2.Y && R.P2.X > VG.P1.X && R.P1.X < VG.P2.X)
                Expected << e;
        }
        EXPECT_GT(All.Objects.size(), 9000);
        EXPECT_EQ(Near.Elements(), Expected) << Angle;
    }
}

} // namespace

} // namespace customhatchtest
