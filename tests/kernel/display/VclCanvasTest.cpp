/*
 * Draws through a map canvas laid over a rectangle of a QPainter's target and checks which pixels
 * change and when. The canvas puts its picture on the target through that painter when it is
 * freed, so the painter must be active at that moment and is ended before pixels are read. Colours
 * and quality come from the paint service on the global Map, so Map is set up before a canvas is
 * made and cleared after each test.
 */
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/VclCanvas.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace vclcanvastest {

namespace {

// The values differ from those expected of a plain IPaintMgr and of a canvas without a service, so
// a canvas that ignored this service would be noticed.
struct SettingsPaint : IPaintMgr
{
    bool GetResolveConflict() const override { return false; }
    uint32_t GetErrorColor() const override { return 0xFF102030; }
    uint32_t GetConflictColor() const override { return 0xFF405060; }
    TRenderQuality GetRenderQuality() const override { return rqStandard; }
};

// A 200 x 100 target in opaque blue with a green brush; the canvas covers
// 80 x 40 pixels from (50, 20).
class VclCanvasTest : public ::testing::Test
{
protected:
    VclCanvasTest() : FTarget(200, 100, QImage::Format_ARGB32_Premultiplied)
    {
        FTarget.fill(QColor(0, 0, 255));
        FPainter.begin(&FTarget);
        FPainter.setBrush(QColor(0, 255, 0, 40));
    }
    ~VclCanvasTest() override { Map.reset(); }

    // Declared before FPainter and so destroyed after it: a QPainter must not outlive the image it
    // paints on.
    QImage FTarget;
    QPainter FPainter;
    const QRect FRect{50, 20, 80, 40};
};

TEST_F(VclCanvasTest, TargetGetsThePictureOnlyWhenTheCanvasIsFreed)
{
    TMapCanvasVcl::Ptr canvas = TMapCanvasVcl::CreateFromCanvas(&FPainter, FRect, 1000, 128);
    const IMapProjection& pr = *canvas->Projection();
    EXPECT_EQ(pr.ClientWidth(), 80);
    EXPECT_EQ(pr.ClientHeight(), 40);
    EXPECT_EQ(pr.Scale(), 1000);
    EXPECT_EQ(pr.ClientDpi(), ScreenDpi());
    EXPECT_EQ(pr.Center(), (TMapCoordF{0, 0}));
    EXPECT_EQ(canvas->BkColor(), 0xFFFFFFFFu);
    // A black square over the canvas's pixels 10..29 x 10..29.
    canvas->Brush()->AssignSolid(0xFF000000);
    // The canvas draws in map coordinates, so the pixel corners are turned into them first.
    // Corners at 10 and 30 fill pixels 10 to 29.
    canvas->FillPolygon(TDynCoordFArray{pr.TransformWF2R({10, 10}), pr.TransformWF2R({30, 10}),
                                        pr.TransformWF2R({30, 30}), pr.TransformWF2R({10, 30})});
    FPainter.end();
    EXPECT_EQ(FTarget.pixel(70, 40), qRgb(0, 0, 255));
    // The painter was ended just to read the image; it has to be active again for the canvas to
    // paint through it when freed.
    FPainter.begin(&FTarget);
    canvas.reset();
    FPainter.end();

    // The brush colour made opaque, then given the background alpha 128,
    // over the blue target.
    const QRgb background = FTarget.pixel(50 + 70, 20 + 35);
    // Green is 255 * 128 / 255 = 128, and 255 - 128 = 127 of the blue remains. The tolerance
    // allows for rounding in the premultiplied format.
    EXPECT_NEAR(qRed(background), 0, 1);
    EXPECT_NEAR(qGreen(background), 128, 2);
    EXPECT_NEAR(qBlue(background), 127, 2);
    EXPECT_EQ(FTarget.pixel(50, 20), background);
    // The last pixel inside: 50 + 80 - 1 = 129 and 20 + 40 - 1 = 59.
    EXPECT_EQ(FTarget.pixel(129, 59), background);
    EXPECT_EQ(FTarget.pixel(50 + 15, 20 + 15), qRgb(0, 0, 0));
    // Nothing outside the rectangle.
    for (const QPoint p : {QPoint(49, 20), QPoint(50, 19), QPoint(130, 59), QPoint(129, 60), QPoint(0, 0)})
        EXPECT_EQ(FTarget.pixel(p), qRgb(0, 0, 255)) << p.x() << "," << p.y();
}

TEST_F(VclCanvasTest, ColoursAndQualityComeFromThePaintService)
{
    Map = TMapInterface::Create();
    Map->SetPaint(std::make_shared<SettingsPaint>());
    const TMapCanvasVcl::Ptr canvas = TMapCanvasVcl::CreateFromCanvas(&FPainter, FRect, 500, 255);
    EXPECT_EQ(canvas->ErrorColor(), 0xFF102030u);
    EXPECT_EQ(canvas->ConflictColor(), 0xFF405060u);
    EXPECT_FALSE(canvas->ResolveConflict());
    EXPECT_EQ(canvas->Quality(), rqStandard);

    // The base class supplies its own defaults, which differ from those of a canvas that finds no
    // service: the conflict colour is grey here and white there.
    Map->SetPaint(std::make_shared<IPaintMgr>());
    const TMapCanvasVcl::Ptr defaults = TMapCanvasVcl::CreateFromCanvas(&FPainter, FRect, 500, 255);
    EXPECT_EQ(defaults->ConflictColor(), 0xFFA9A9A9u);
    EXPECT_TRUE(defaults->ResolveConflict());
    EXPECT_EQ(defaults->Quality(), rqBest);
}

TEST_F(VclCanvasTest, WithoutAPaintServiceTheCanvasKeepsItsDefaults)
{
    Map.reset();
    const TMapCanvasVcl::Ptr canvas = TMapCanvasVcl::CreateFromCanvas(&FPainter, FRect, 500, 255);
    EXPECT_EQ(canvas->ErrorColor(), 0xFFFF0000u);
    EXPECT_EQ(canvas->ConflictColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(canvas->ResolveConflict());
    // A Map that exists but has no paint service must give the same result as no Map at all.
    Map = TMapInterface::Create();
    const TMapCanvasVcl::Ptr noPaint = TMapCanvasVcl::CreateFromCanvas(&FPainter, FRect, 500, 255);
    EXPECT_EQ(noPaint->ErrorColor(), 0xFFFF0000u);
}

TEST_F(VclCanvasTest, AnEmptyRectangleLeavesTheTargetAlone)
{
    // The temporary canvas is freed at the end of this statement, so anything it would paint is on
    // the target before the painter ends.
    TMapCanvasVcl::CreateFromCanvas(&FPainter, QRect(40, 30, 0, 10), 1000, 255)->Clear(0xFF000000);
    FPainter.end();
    for (int y = 0; y < FTarget.height(); ++y)
        for (int x = 0; x < FTarget.width(); ++x)
            ASSERT_EQ(FTarget.pixel(x, y), qRgb(0, 0, 255)) << x << "," << y;
}

TEST(ScreenResolution, IsTheOffscreenScreensLogicalDpi)
{
    EXPECT_EQ(ScreenDpi(), 96);
}

} // namespace

} // namespace vclcanvastest
