// A canvas that draws thin strokes in runs of one pen paints the picture
// that a canvas drawing every line on its own paints, pixel for pixel,
// whatever comes between the lines; and the view's bounding rectangle follows every change
// of the view.
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <utility>

namespace mapcanvasstrokestest {

namespace {

constexpr int Side = 160;

struct TStrokesCase
{
    const char* Name;
    TRenderQuality Quality;
    // Lines of half-pixel steps (to the nearest pixel when not smoothed).
    bool Fine;
    // Strokes per run handed to the drawing thread; 0 leaves the canvas's
    // own size, which this scene never fills.
    int RunSize = 0;
};

void PrintTo(const TStrokesCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// The same drawing on a canvas of each kind: runs of short lines in two
// translucent colours, a wide line, a filled area and a closed outline
// between them, lines that come back to their start, lines with a repeated
// point and lines shorter than a pixel.
void DrawScene(TMapCanvasGdi& Canvas, const TStrokesCase& C)
{
    Canvas.Projection()->SetProjection(0.0254, TMapCoordF{0, 0}, 1, 0);
    Canvas.SetQuality(C.Quality);
    QRandomGenerator rnd(89);
    const auto coord = [&](double Limit) {
        const double v = rnd.bounded(Limit);
        return C.Fine ? v : std::round(v);
    };
    const auto line = [&](int Points) {
        const double y0 = coord(Side) - Side / 2.0, x0 = coord(Side) - Side / 2.0;
        TDynCoordFArray pts{TMapCoordF(y0, x0)};
        for (int k = 1; k < Points; ++k)
            pts.append(TMapCoordF(pts.last().Y + coord(12) - 6, pts.last().X + coord(12) - 6));
        return pts;
    };
    for (int run = 0; run < 6; ++run) {
        Canvas.Pen()->SetColor(run % 2 ? 0x80C02010 : 0xC0103080);
        Canvas.Pen()->SetWidth({run == 3 ? 0.5 : 1.0, muPixel});
        for (int i = 0; i < 120; ++i) {
            TDynCoordFArray pts = line(2 + int(rnd.bounded(4)));
            if (i % 17 == 0)
                pts.append(pts.first());
            if (i % 23 == 0)
                pts.insert(1, pts.first());
            if (i % 29 == 0)
                pts = {pts.first(), TMapCoordF(pts.first().Y + 0.2, pts.first().X + 0.1)};
            Canvas.DrawLine(pts);
        }
        if (run == 1) {
            Canvas.Pen()->SetWidth({3, muPixel});
            Canvas.DrawLine(line(4));
        }
        if (run == 2) {
            Canvas.Brush()->SetFgColor(0x8020A020);
            Canvas.FillPolygons(TLines{{TMapCoordF(-40, -40), TMapCoordF(30, -40), TMapCoordF(30, 20),
                                        TMapCoordF(-40, 20), TMapCoordF(-40, -40)}});
        }
        if (run == 4)
            Canvas.DrawPolygon(line(5));
    }
}

class StrokesJoined : public ::testing::TestWithParam<TStrokesCase>
{
};

TEST_P(StrokesJoined, ThePictureIsTheSameAsLineByLine)
{
    QImage alone(Side, Side, QImage::Format_ARGB32_Premultiplied);
    QImage joined(Side, Side, QImage::Format_ARGB32_Premultiplied);
    alone.fill(0xFFFFFFFF);
    joined.fill(0xFFFFFFFF);
    {
        const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&alone);
        DrawScene(*canvas, GetParam());
    }
    {
        const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&joined);
        canvas->SetBatchStrokes(true);
        if (GetParam().RunSize > 0)
            canvas->SetStrokeRunSize(GetParam().RunSize);
        DrawScene(*canvas, GetParam());
        // Smoothed runs of the small size go to the thread, many times.
        if (GetParam().RunSize > 0 && GetParam().Quality == rqBest)
            EXPECT_GT(canvas->StrokeRunsHanded(), 50);
        else
            EXPECT_EQ(canvas->StrokeRunsHanded(), 0);
    }
    int painted = 0, differing = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            painted += alone.pixel(x, y) != 0xFFFFFFFF;
            differing += alone.pixel(x, y) != joined.pixel(x, y);
        }
    EXPECT_GT(painted, Side * Side / 20);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrokesJoined,
                         ::testing::Values(TStrokesCase{"Smooth", rqBest, true},
                                           TStrokesCase{"SmoothWholePixels", rqBest, false},
                                           TStrokesCase{"Plain", rqStandard, true},
                                           TStrokesCase{"PlainWholePixels", rqStandard, false},
                                           TStrokesCase{"SmoothOnTheDrawingThread", rqBest, true, 7},
                                           TStrokesCase{"SmoothOneByOneOnTheThread", rqBest, true, 1},
                                           TStrokesCase{"PlainWithASmallRunSize", rqStandard, true, 7}),
                         [](const ::testing::TestParamInfo<TStrokesCase>& Info) { return Info.param.Name; });

// A white image of 20 × 20 pixels and a canvas over it that holds its thin
// strokes, a map unit to a pixel.
struct THeldCanvas
{
    QImage Image{20, 20, QImage::Format_ARGB32_Premultiplied};
    TMapCanvasGdi::Ptr Canvas;
    THeldCanvas()
    {
        Image.fill(0xFFFFFFFF);
        Canvas = TMapCanvasGdi::CreateFromImage(&Image);
        Canvas->Projection()->SetProjection(0.0254, TMapCoordF{0, 0}, 1, 0);
    }
};

TEST(HeldStrokes, HeldStrokesAreDrawnWhenFlushedAndWhenTheCanvasEnds)
{
    THeldCanvas held;
    QImage& image = held.Image;
    {
        const TMapCanvasGdi::Ptr canvas = std::exchange(held.Canvas, nullptr);
        canvas->SetBatchStrokes(true);
        canvas->DrawLine(TDynCoordFArray{TMapCoordF(5, -5), TMapCoordF(-5, -5)});
        canvas->FlushStrokes();
        EXPECT_EQ(image.pixel(10, 4), 0xFF000000u);
        canvas->DrawLine(TDynCoordFArray{TMapCoordF(5, 5), TMapCoordF(-5, 5)});
    }
    EXPECT_EQ(image.pixel(10, 14), 0xFF000000u);
}

TEST(HeldStrokes, StrokesOnTheDrawingThreadAreInThePictureBeforeItIsReadOrDrawnOver)
{
    THeldCanvas held;
    const QImage& image = held.Image;
    const TMapCanvasGdi::Ptr& canvas = held.Canvas;
    canvas->SetQuality(rqBest);
    canvas->SetBatchStrokes(true);
    canvas->SetStrokeRunSize(2);
    for (int k = 0; k < 5; ++k)
        canvas->DrawLine(TDynCoordFArray{TMapCoordF(8, -8.5 + 4 * k), TMapCoordF(-8, -8.5 + 4 * k)});
    EXPECT_EQ(canvas->StrokeRunsHanded(), 2);
    // The hit test reads the picture: every line is in it, the fifth too,
    // which was never handed to the thread.
    EXPECT_TRUE(canvas->TestIdent(TMapRectF{TMapCoordF(-1, 6.5), TMapCoordF(1, 8.5), 0}));
    // Drawing over the lines waits for them: the fill stays on top.
    canvas->DrawLine(TDynCoordFArray{TMapCoordF(8, -4.5), TMapCoordF(-8, -4.5)});
    canvas->DrawLine(TDynCoordFArray{TMapCoordF(8, -0.5), TMapCoordF(-8, -0.5)});
    canvas->Brush()->SetFgColor(0xFFFFFFFF);
    canvas->FillPolygons(TLines{{TMapCoordF(-10, -10), TMapCoordF(10, -10), TMapCoordF(10, 1), TMapCoordF(-10, 1),
                                 TMapCoordF(-10, -10)}});
    canvas->FlushStrokes();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
        }
}

TEST(HeldStrokes, ACanvasOverACallersPainterDrawsEveryLineAtOnce)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    QPainter painter(&image);
    const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromPainter(&painter, 20, 20);
    canvas->Projection()->SetProjection(0.0254, TMapCoordF{0, 0}, 1, 0);
    canvas->SetBatchStrokes(true);
    canvas->DrawLine(TDynCoordFArray{TMapCoordF(5, -5), TMapCoordF(-5, -5)});
    // The caller paints over the line with its own painter: it stays on top.
    painter.fillRect(QRect(0, 0, 20, 8), Qt::white);
    painter.end();
    EXPECT_EQ(image.pixel(10, 4), 0xFFFFFFFFu);
}

TEST(ViewBounds, TheBoundingRectangleFollowsEveryChangeOfTheView)
{
    TMapProjection pr(100, 50);
    pr.SetProjection(0.0254, TMapCoordF{0, 0}, 1, 0);
    const TMapRectF first = pr.BoundingRect();
    EXPECT_DOUBLE_EQ(first.P2.Y - first.P1.Y, 100);
    pr.SetClientWidth(200);
    EXPECT_DOUBLE_EQ(pr.BoundingRect().P2.Y - pr.BoundingRect().P1.Y, 200);
    pr.SetClientHeight(80);
    EXPECT_DOUBLE_EQ(pr.BoundingRect().P2.X - pr.BoundingRect().P1.X, 80);
    pr.SetProjection(0.0254, TMapCoordF{1000, 2000}, 2, 0);
    const TMapRectF moved = pr.BoundingRect();
    EXPECT_NEAR((moved.P1.Y + moved.P2.Y) / 2, 1000, 2);
    EXPECT_NEAR((moved.P1.X + moved.P2.X) / 2, 2000, 2);
    EXPECT_DOUBLE_EQ(moved.P2.Y - moved.P1.Y, 400);
    pr.SetProjection(0.0254, TMapCoordF{0, 0}, 1, float(M_PI / 2));
    const TMapRectF turned = pr.BoundingRect();
    EXPECT_NEAR(turned.P2.Y - turned.P1.Y, 80, 1e-3);
    EXPECT_NEAR(turned.P2.X - turned.P1.X, 200, 1e-3);
}

} // namespace

} // namespace mapcanvasstrokestest
