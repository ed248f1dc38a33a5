#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"

#include <gtest/gtest.h>

#include <QImage>

#include <ostream>

namespace testidentscantest {

namespace {

// One pixel of a raw value on a clear 101 x 101 image, and an upright
// search rectangle over the pixel columns 20 to 60 and rows 30 to 70.
struct TScanCase
{
    const char* Name;
    QImage::Format Format;
    int X, Y;
    QRgb Value;
    // Whether the hit test finds it.
    bool Hit;
};

void PrintTo(const TScanCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class TestIdentScan : public testing::TestWithParam<TScanCase>
{
};

// One map metre is one pixel; the map origin falls on pixel (50, 50).
TMapCoordF At(double Px, double Py)
{
    return {50 - Px, Py - 50};
}

TEST_P(TestIdentScan, FindsAPixelOfSomeOpacityInTheRectangleOnly)
{
    const TScanCase& c = GetParam();
    QImage image(101, 101, c.Format);
    image.fill(Qt::transparent);
    if (c.Format == QImage::Format_ARGB32 || c.Format == QImage::Format_ARGB32_Premultiplied)
        reinterpret_cast<QRgb*>(image.scanLine(c.Y))[c.X] = c.Value;
    else
        image.setPixel(c.X, c.Y, c.Value);
    const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&image);
    canvas->Projection()->SetProjection(0.0254, {0, 0}, 1, 0);
    const TMapRectF rect{At(20, 30), At(60, 70), 0};
    EXPECT_EQ(canvas->TestIdent(rect), c.Hit);
    // A hit clears what it found; a second test finds nothing.
    EXPECT_FALSE(canvas->TestIdent(rect));
    EXPECT_EQ(reinterpret_cast<const QRgb*>(image.convertToFormat(QImage::Format_ARGB32).constScanLine(c.Y))[c.X] != 0,
              !c.Hit && c.Value != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestIdentScan,
    testing::Values(
        TScanCase{"FirstColumn", QImage::Format_ARGB32, 20, 50, 0xFF000000, true},
        TScanCase{"LastColumn", QImage::Format_ARGB32, 60, 50, 0xFF102030, true},
        TScanCase{"LeftOfIt", QImage::Format_ARGB32, 19, 50, 0xFF102030, false},
        TScanCase{"RightOfIt", QImage::Format_ARGB32, 61, 50, 0xFF102030, false},
        TScanCase{"FirstRow", QImage::Format_ARGB32, 40, 30, 0xFF102030, true},
        TScanCase{"LastRow", QImage::Format_ARGB32, 40, 70, 0xFF102030, true},
        TScanCase{"BelowIt", QImage::Format_ARGB32, 40, 71, 0xFF102030, false},
        TScanCase{"FaintestAlpha", QImage::Format_ARGB32, 33, 44, 0x01000000, true},
        // Colour without opacity counts as nothing drawn.
        TScanCase{"ColourWithoutAlpha", QImage::Format_ARGB32, 33, 44, 0x00FFFFFF, false},
        TScanCase{"Premultiplied", QImage::Format_ARGB32_Premultiplied, 59, 69, 0x80402010, true},
        // An image of another format is read pixel by pixel.
        TScanCase{"OtherFormat", QImage::Format_ARGB4444_Premultiplied, 21, 31, 0xFF00FF00, true},
        TScanCase{"OtherFormatOutside", QImage::Format_ARGB4444_Premultiplied, 10, 31, 0xFF00FF00, false}),
    [](const testing::TestParamInfo<TScanCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace testidentscantest
