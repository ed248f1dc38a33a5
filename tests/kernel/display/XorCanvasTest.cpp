// The XOR canvas on a real opaque picture: every figure drawn twice leaves
// the picture byte for byte as it was, the pen's device colours, the circle's
// radius in whole pixels.
#include "kernel/display/XorCanvas.h"

#include "kernel/display/MapProjection.h"

#include <QImage>
#include <gtest/gtest.h>
#include <functional>

namespace xorcanvastest {

namespace {

// Drives TXorCanvas over a small QImage and compares the pixels before and after. A projection
// places the fixed map point in the picture, and helpers turn pixel offsets back into map
// coordinates, since the canvas takes map points only. One table of figures feeds two
// parameterised tests, restoration by a second drawing and the touched rectangle; a second table
// checks pen colours on black. The canvases that draw live in an inner block, so they are
// destroyed before the pixels are compared.
const TMapCoordF Centre(-740000, -1045000);

// A picture whose pixels all differ, so that a lost or doubled pixel shows.
QImage Pattern()
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x * 7 + y * 13) & 0xFF));
    return image;
}

// PixelSize is the number of map units one pixel covers. A pixel at 96 dpi is 0.0254 / 96 m on
// paper, so multiplying by the scale PixelSize * 96 / 0.0254 leaves exactly PixelSize.
IMapProjectionPtr Projection(double PixelSize = 1)
{
    IMapProjectionPtr pr = TMapProjection::Create(64, 64);
    // 1:1000 at 96 dpi is 0.2646 m per pixel.
    pr->SetProjection(96, Centre, PixelSize * 96 / 0.0254, 0);
    return pr;
}

// The map point d pixels right and e pixels down from the centre pixel.
TMapCoordF Px(const IMapProjectionPtr& Pr, int D, int E)
{
    // Going through window pixels and back puts the vertices on whole pixels, whatever way the map
    // axes run on the screen.
    const QPoint c = Pr->TransformR2W(Centre);
    return Pr->TransformW2R(QPoint(c.x() + D, c.y() + E));
}

using TFigure = std::function<void(IXORCanvas& Canvas, const IMapProjectionPtr& Pr)>;

struct TFigureCase
{
    const char* name;
    TFigure draw;
};
// GoogleTest finds PrintTo by argument-dependent lookup and prints the case name; otherwise it
// would dump the bytes of the struct.
void PrintTo(const TFigureCase& c, std::ostream* os) { *os << c.name; }

class XorCanvasFigures : public ::testing::TestWithParam<TFigureCase>
{
};

TEST_P(XorCanvasFigures, DrawingTwiceRestoresEveryPixel)
{
    const IMapProjectionPtr pr = Projection();
    const QImage before = Pattern();
    // QImage shares its data until one copy is written, so drawing detaches this image and the
    // reference keeps the untouched pattern.
    QImage image = before;
    for (int pass = 0; pass < 2; ++pass) {
        {
            // A new canvas for each pass: the second drawing has to cancel the first from the
            // picture alone, with no state carried over.
            TXorCanvas canvas(&image, pr);
            canvas.SetColor(0xFF3080C0);
            GetParam().draw(canvas, pr);
        }
        // A figure that draws nothing would pass the final comparison trivially, so the first pass
        // must change something.
        if (pass == 0) {
            EXPECT_NE(image, before) << "the first drawing left no mark";
        }
    }
    EXPECT_EQ(image, before);
}

TEST_P(XorCanvasFigures, TheCanvasKnowsWhatItTouched)
{
    const IMapProjectionPtr pr = Projection();
    const QImage before = Pattern();
    QImage image = before;
    QRect touched;
    {
        TXorCanvas canvas(&image, pr);
        GetParam().draw(canvas, pr);
        touched = canvas.Touched();
    }
    // The check runs one way only: a changed pixel must lie inside the touched rectangle, but the
    // rectangle may be larger than the figure.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (image.pixel(x, y) != before.pixel(x, y)) {
                ASSERT_TRUE(touched.contains(x, y)) << x << "," << y;
            }
}

TFigureCase PointCase(const char* Name, TPointType Type, TPointSize Size)
{
    // The lambda runs long after this function has returned, so type and size are captured by
    // value. Name is kept as a bare pointer and must be a string literal.
    return {Name, [Type, Size](IXORCanvas& C, const IMapProjectionPtr& Pr) { C.DrawPoint(Px(Pr, 0, 0), Type, Size); }};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XorCanvasFigures,
    ::testing::Values(
        TFigureCase{"Line", [](IXORCanvas& C, const IMapProjectionPtr& Pr) { C.DrawLine(Px(Pr, -20, -5), Px(Pr, 25, 17)); }},
        TFigureCase{"WideLine",
                    [](IXORCanvas& C, const IMapProjectionPtr& Pr) {
                        C.SetWidth(3);
                        C.DrawLine(Px(Pr, -20, -5), Px(Pr, 25, 17));
                    }},
        TFigureCase{"PolylineAutoClose",
                    [](IXORCanvas& C, const IMapProjectionPtr& Pr) {
                        C.DrawLine(TDynCoordFArray{Px(Pr, -20, -20), Px(Pr, 20, -15), Px(Pr, 5, 22)}, true);
                    }},
        TFigureCase{"PolylinePointer",
                    [](IXORCanvas& C, const IMapProjectionPtr& Pr) {
                        const TMapCoordF pts[3] = {Px(Pr, -20, 20), Px(Pr, 0, -20), Px(Pr, 20, 20)};
                        C.DrawLine(pts, 3, false);
                    }},
        TFigureCase{"Rectangle",
                    [](IXORCanvas& C, const IMapProjectionPtr& Pr) { C.DrawRectangle(Px(Pr, -15, -10), Px(Pr, 18, 12)); }},
        TFigureCase{"Circle", [](IXORCanvas& C, const IMapProjectionPtr& Pr) { C.DrawCircle(Px(Pr, 0, 0), 14); }},
        PointCase("Rect", ptRect, ps7), PointCase("FullRect", ptFullRect, ps7), PointCase("Cross", ptCross, ps7),
        PointCase("Star", ptStar, ps7), PointCase("Rhomb", ptRhomb, ps7), PointCase("Diamond", ptDiamond, ps7),
        PointCase("CirclePoint", ptCircle, ps7), PointCase("FullCircle", ptFullCircle, ps7),
        PointCase("OnePixel", ptFullRect, ps1), PointCase("OnePixelCross", ptCross, ps1)),
    [](const auto& Info) { return std::string(Info.param.name); });

struct TColourCase
{
    const char* name;
    uint32_t argb;
    // The expected rows agree with XORing each channel with 0xE8 and swapping red and blue: for
    // blue, 0xFF ^ 0xE8 = 0x17 lands in the high byte and the two zero channels give 0xE8, hence
    // 0x17E8E8.
    uint32_t device;
};
void PrintTo(const TColourCase& c, std::ostream* os) { *os << c.name; }

class XorCanvasColours : public ::testing::TestWithParam<TColourCase>
{
};

TEST_P(XorCanvasColours, ThePenXorsWithTheDeviceColour)
{
    const TColourCase& c = GetParam();
    EXPECT_EQ(TXorCanvas::DeviceColor(c.argb), c.device);
    const IMapProjectionPtr pr = Projection();
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(0xFF000000);
    {
        TXorCanvas canvas(&image, pr);
        canvas.SetColor(c.argb);
        EXPECT_EQ(canvas.PenDeviceColor(), c.device);
        canvas.DrawLine(Px(pr, -10, 0), Px(pr, 10, 0));
    }
    const QPoint mid = pr->TransformR2W(Px(pr, 0, 0));
    // On black the XOR leaves the pen's own value, so the pixel reads as the device colour. The
    // mask drops the alpha byte, which an RGB32 image reports as 0xFF.
    EXPECT_EQ(image.pixel(mid) & 0xFFFFFF, c.device);
}

INSTANTIATE_TEST_SUITE_P(Cases, XorCanvasColours,
                         ::testing::Values(TColourCase{"Black", 0xFF000000, 0xE8E8E8},
                                           TColourCase{"White", 0xFFFFFFFF, 0x171717},
                                           TColourCase{"Blue", 0xFF0000FF, 0x17E8E8},
                                           TColourCase{"RedIgnoresAlpha", 0x00FF0000, 0xE8E817}),
                         [](const auto& Info) { return std::string(Info.param.name); });

TEST(XorCanvas, ThePenStartsAsOpaqueRed)
{
    QImage image(8, 8, QImage::Format_RGB32);
    TXorCanvas canvas(&image, Projection());
    EXPECT_EQ(canvas.PenDeviceColor(), 0xE8E817u);
    EXPECT_EQ(canvas.PenWidth(), 1);
}

TEST(XorCanvas, ARadiusIsRoundedToWholePixels)
{
    // 10 map units per pixel: 26 units are 2.6 pixels, drawn as 3.
    const IMapProjectionPtr pr = Projection(10);
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(0xFF000000);
    {
        TXorCanvas canvas(&image, pr);
        canvas.DrawCircle(Centre, 26);
    }
    const QPoint c = pr->TransformR2W(Centre);
    const auto marked = [&](int Dx, int Dy) { return image.pixel(c.x() + Dx, c.y() + Dy) != 0xFF000000u; };
    EXPECT_TRUE(marked(3, 0) || marked(-3, 0));
    EXPECT_TRUE(marked(0, 3) || marked(0, -3));
    // A radius cut down to 2 would mark a pixel at -2 or 2, and a filled disc would mark the
    // middle; the checks at 4 rule out rounding too far.
    for (int d = -2; d <= 2; ++d)
        EXPECT_FALSE(marked(d, 0)) << d;
    EXPECT_FALSE(marked(4, 0));
    EXPECT_FALSE(marked(-4, 0));
    EXPECT_FALSE(marked(0, 4));
}

// A line needs two points. Counts of one and zero and an empty array must leave both the picture
// and the touched rectangle empty, even when closing is asked for.
TEST(XorCanvas, ACountOfOneDrawsNothing)
{
    const IMapProjectionPtr pr = Projection();
    const QImage before = Pattern();
    QImage image = before;
    {
        TXorCanvas canvas(&image, pr);
        const TMapCoordF one = Px(pr, 3, 3);
        canvas.DrawLine(&one, 1, true);
        canvas.DrawLine(&one, 0, false);
        canvas.DrawLine(TDynCoordFArray{}, true);
        EXPECT_TRUE(canvas.Touched().isEmpty());
    }
    EXPECT_EQ(image, before);
}

} // namespace

} // namespace xorcanvastest
