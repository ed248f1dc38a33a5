/*
 * Drives a canvas that collects geometry instead of painting it: a test sets the brush or font,
 * draws, then reads the result back through Lines() and Area(). The fixture tests draw straight on
 * such a canvas. The creator tests obtain one through CreateOutlineCanvas, whose creator is shared
 * state that can be replaced, so the test that swaps it has to put the old one back.
 */
#include "kernel/display/MapCanvasOutline.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/OutlineCanvas.h"

#include <gtest/gtest.h>

namespace mapcanvasoutlinetest {

namespace {

class OutlineCanvasTest : public ::testing::Test
{
protected:
    OutlineCanvasTest() : FCanvas(200, 100) { FCanvas.Projection()->SetProjection(96, {-1000, -2000}, 500, 0); }
    TMapCanvasOutline FCanvas;
};

// An open ring of side 10 with four points, so the closing fifth point and the area of 100 have to
// come from the canvas.
const TDynCoordFArray Square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};

TEST_F(OutlineCanvasTest, AFilledSquareGivesItsAreaAndOneClosedRing)
{
    FCanvas.Brush()->AssignSolid(0xFF000000);
    FCanvas.FillPolygon(Square);
    ASSERT_EQ(FCanvas.Lines().size(), 1);
    EXPECT_EQ(FCanvas.Lines()[0].size(), 5);
    EXPECT_EQ(FCanvas.Lines()[0].last(), Square.first());
    EXPECT_NEAR(FCanvas.Area(), 100, 1e-6);
    EXPECT_FALSE(FCanvas.PaintsPixels());
}

TEST_F(OutlineCanvasTest, WithoutFillColourTheRingCountsNoArea)
{
    // The alpha byte is zero, so the ring is still collected but adds nothing to the area.
    FCanvas.Brush()->AssignSolid(0x00FFFFFF);
    FCanvas.FillPolygon(Square);
    EXPECT_EQ(FCanvas.Lines().size(), 1);
    EXPECT_EQ(FCanvas.Area(), 0);
}

TEST_F(OutlineCanvasTest, AHoleIsTakenOffTheArea)
{
    FCanvas.Brush()->AssignSolid(0xFF000000);
    // The hole runs the same way round as the square, so signed areas would add up to 104; the
    // expected 96 is 100 - 4.
    FCanvas.FillPolygons(TLines{Square, {{2, 2}, {2, 4}, {4, 4}, {4, 2}}});
    EXPECT_EQ(FCanvas.Lines().size(), 2);
    EXPECT_NEAR(FCanvas.Area(), 96, 1e-6);
}

TEST_F(OutlineCanvasTest, PolygonsAreClosedOnce)
{
    const TDynCoordFArray closed = {{0, 0}, {0, 10}, {10, 0}, {0, 0}};
    FCanvas.DrawPolygon(closed);
    // This ring is open and gains a closing point, 3 + 1 = 4, while the closed one above must not
    // gain a second.
    FCanvas.DrawPolygon(TDynCoordFArray{{0, 0}, {0, 10}, {10, 0}});
    const TLines lines = FCanvas.Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], closed);
    EXPECT_EQ(lines[1].size(), 4);
    EXPECT_EQ(FCanvas.Area(), 0) << "outlines have no area";
}

TEST_F(OutlineCanvasTest, SeventeenLinesGrowTheCapacityTo32)
{
    // Drawing and clearing first makes the growth start on a canvas that has already been used.
    FCanvas.DrawLine(TMapCoordF{0, 0}, TMapCoordF{1, 1});
    FCanvas.Clear();
    EXPECT_EQ(FCanvas.Lines().size(), 0);
    for (int i = 0; i < 17; ++i)
        FCanvas.DrawLine(TMapCoordF{0, double(i)}, TMapCoordF{1, double(i)});
    // Seventeen lines are one more than 16 places hold, and the next doubling gives 32.
    EXPECT_EQ(FCanvas.Capacity(), 32);
    const TLines lines = FCanvas.Lines();
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[16][0].X, 16);
}

TEST_F(OutlineCanvasTest, TheCallersArrayIsCollectedAsItWas)
{
    TDynCoordFArray line = {{0, 0}, {5, 5}};
    FCanvas.DrawLine(line);
    line[0] = {9, 9};
    EXPECT_EQ(FCanvas.Lines()[0][0], (TMapCoordF{0, 0}));
}

TEST_F(OutlineCanvasTest, TextsAddTheirBoxUnlessIgnored)
{
    FCanvas.Font()->Assign("Arial", {12, muPoint}, TMapFontStyles{}, {jhLeft, jvTop}, 0xFF000000);
    FCanvas.SetIgnoreStrings(true);
    FCanvas.DrawString({-1000, -2000}, 0, 1, 0, QStringLiteral("Křižovatka"));
    EXPECT_EQ(FCanvas.Lines().size(), 0);
    FCanvas.SetIgnoreStrings(false);
    FCanvas.DrawString({-1000, -2000}, 0, 1, 0, QStringLiteral("Křižovatka"));
    ASSERT_EQ(FCanvas.Lines().size(), 1);
    const TDynCoordFArray box = FCanvas.Lines()[0];
    EXPECT_EQ(box.size(), 5);
    EXPECT_EQ(box.first(), box.last());
    // 12 points at 96 dpi and 1:500: about 2 m high, several metres wide.
    EXPECT_GT(FCanvas.Area(), 4);
    // Twelve points are 4.23 mm on paper, or 2.12 m at 1:500. The limits are wide because the
    // text's width depends on the font that is found.
    EXPECT_LT(FCanvas.Area(), 200);
}

TEST_F(OutlineCanvasTest, APictureAddsItsParallelogram)
{
    // The picture may be null because its outline needs nothing but the placement; turning a 4 by
    // 2 rectangle by 0.3 keeps its area of 8.
    FCanvas.DrawPicture(nullptr, {100, 200}, 4, 2, 0, 0.3, 0xFFFFFFFF, 0, 0, 1, 255);
    ASSERT_EQ(FCanvas.Lines().size(), 1);
    EXPECT_EQ(FCanvas.Lines()[0].size(), 5);
    // The area works on millimetres: the turned corners round.
    EXPECT_NEAR(FCanvas.Area(), 8, 0.01);
    FCanvas.DrawImage(nullptr, TMapCoordF{0, 0});
    EXPECT_EQ(FCanvas.Lines().size(), 1) << "a centred picture adds nothing";
}

TEST_F(OutlineCanvasTest, CirclesAndArcsReachTheOutline)
{
    FCanvas.DrawCircle({0, 0}, 5);
    FCanvas.DrawArc({0, 0}, 5, 5, 0, 0, 1, 0);
    FCanvas.Brush()->AssignSolid(0xFF000000);
    FCanvas.FillCircle({0, 0}, 10);
    EXPECT_EQ(FCanvas.Lines().size(), 3);
    // The brush was set after the circle and the arc of radius 5, so the area is that of the
    // filled circle alone, pi * 10 * 10.
    EXPECT_NEAR(FCanvas.Area(), 314.159, 1.5);
}

// The map objects, below the display library, ask for their outline canvas
// through the creator that this library puts in place.
TEST(OutlineCanvasCreator, TheDisplayLibrarysCanvasCollectsWhatTheObjectsDraw)
{
    const TOutlineCanvas MC = CreateOutlineCanvas(200, 100);
    ASSERT_NE(MC.Canvas, nullptr);
    ASSERT_NE(MC.Outline, nullptr);
    EXPECT_NE(dynamic_cast<TMapCanvasOutline*>(MC.Canvas.get()), nullptr);
    EXPECT_EQ(MC.Canvas->Projection()->ClientWidth(), 200);
    MC.Canvas->Projection()->SetProjection(96, {-1000, -2000}, 500, 0);
    MC.Canvas->Brush()->AssignSolid(0xFF000000);
    MC.Canvas->FillPolygon(Square);
    EXPECT_EQ(MC.Outline->Lines().size(), 1);
    EXPECT_NEAR(MC.Outline->Area(), 100, 1e-6);
}

// A canvas that draws and collects nothing.
class TNothingCanvas : public TMapCanvas
{
public:
    using TMapCanvas::TMapCanvas;
    using TMapCanvas::DrawImage;
    using TMapCanvas::DrawLine;
    using TMapCanvas::FillPolygons;
    void DrawLine(const TDynCoordFArray&) override {}
    void DrawPolygon(const TDynCoordFArray&) override {}
    void FillPolygons(const TLines&) override {}
    void DrawString(const TMapCoordF&, float, float, float, const QString&) override {}
    void DrawImage(const IPicturePtr&, const TMapCoordF&, const TMapCoordF&, const TMapCoordF&, uint32_t, float, float,
                   float, uint8_t) override
    {
    }
    void DrawImage(const IPicturePtr&, const TMapCoordF&) override {}
};

TEST(OutlineCanvasCreator, WithoutACreatorOrWithOneThatCollectsNothingTheQuestionRaises)
{
    // The setter returns the creator it replaces; keep it, since CreateOutlineCanvas depends on it
    // in the other creator test.
    TOutlineCanvasCreator saved = SetOutlineCanvasCreator(nullptr);
    EXPECT_THROW(CreateOutlineCanvas(10, 10), Exception);
    SetOutlineCanvasCreator([](int W, int H) -> std::unique_ptr<IMapCanvas> {
        return std::make_unique<TNothingCanvas>(W, H);
    });
    EXPECT_THROW(CreateOutlineCanvas(10, 10), Exception);
    // The checks above are EXPECT and not ASSERT, so a failing one still lets the test get here
    // and restore the creator.
    SetOutlineCanvasCreator(std::move(saved));
    EXPECT_NE(CreateOutlineCanvas(10, 10).Outline, nullptr);
}

} // namespace

} // namespace mapcanvasoutlinetest
