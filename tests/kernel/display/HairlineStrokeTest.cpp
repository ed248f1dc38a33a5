// Hairlines written straight into a picture against the raster painter's
// own: the same polylines drawn both ways onto two pictures must set the
// very same pixels, since hit tests read the identification picture pixel
// by pixel.
#include "kernel/display/HairlineStroke.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <string>

namespace hairlinestroketest {

namespace {

// Both colours are opaque, so plain and premultiplied pictures hold the same pixel values and
// pixel() gives Ink back unchanged.
constexpr uint32_t Ink = 0xFF123456;
constexpr uint32_t Ground = 0xFF00FF00;

// The picture that the painter draws with a solid aliased pen of Width.
QImage PainterPicture(const QList<QPoint>& Points, QImage::Format Format, qreal Width, QSize Size = {64, 48})
{
    QImage image(Size, Format);
    image.fill(Ground);
    QPainter p(&image);
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transformation. The tests expect the
    // same pixels from it as from width 1.
    p.setPen(QPen(QColor::fromRgba(Ink), Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolyline(Points.constData(), int(Points.size()));
    return image;
}

QImage HairlinePicture(const QList<QPoint>& Points, QImage::Format Format, QSize Size = {64, 48})
{
    QImage image(Size, Format);
    image.fill(Ground);
    // No pen is passed, only points and a colour, so one hairline picture is compared with painter
    // pens of either width. A refused polyline leaves the picture in the ground colour.
    HairlinePolyline(image, Points.constData(), int(Points.size()), Ink);
    return image;
}

// The pixels in which two pictures differ, as text for a failure.
std::string Differences(const QImage& A, const QImage& B)
{
    std::string r;
    int n = 0;
    // The count goes up only for a pixel that differs, so n covers all of them while the text
    // lists the first eight: ten differences give the number 10 and eight positions. B must be at
    // least as large as A.
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y) && n++ < 8)
                r += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return std::to_string(n) + " pixels differ:" + r;
}

int Inked(const QImage& A)
{
    // Only exact matches count, which is enough because neither way of drawing blends its edges.
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            n += A.pixel(x, y) == Ink;
    return n;
}

struct TLineCase
{
    const char* name;
    QList<QPoint> points;
    qreal width;
    QImage::Format format;
};
void PrintTo(const TLineCase& c, std::ostream* os) { *os << c.name; }

class HairlineAgainstPainter : public ::testing::TestWithParam<TLineCase>
{
};

TEST_P(HairlineAgainstPainter, SetsThePixelsThePainterSets)
{
    const TLineCase& c = GetParam();
    // A refused polyline would leave the second picture blank, so the case has to be accepted
    // before the pictures are compared.
    ASSERT_TRUE(HairlineOpen(c.points.constData(), int(c.points.size())));
    const QImage painter = PainterPicture(c.points, c.format, c.width);
    const QImage own = HairlinePicture(c.points, c.format);
    EXPECT_EQ(own, painter) << Differences(own, painter);
    // The case draws something, so that equality is no agreement on nothing.
    EXPECT_GT(Inked(own), 0);
}

const auto Argb = QImage::Format_ARGB32;
const auto Premultiplied = QImage::Format_ARGB32_Premultiplied;

// The picture is 64 by 48, so 63 and 47 are its last column and row. In FarOutsideBothWays the
// middle of the line is (0, 24): of some 200000 columns only 64 lie in the picture, so an error
// that builds up on the long way in would show.
INSTANTIATE_TEST_SUITE_P(
    Cases, HairlineAgainstPainter,
    ::testing::Values(
        TLineCase{"Horizontal", {{3, 5}, {40, 5}}, 1, Premultiplied},
        TLineCase{"VerticalUp", {{7, 40}, {7, 2}}, 1, Premultiplied},
        TLineCase{"ShallowRightToLeft", {{50, 10}, {4, 17}}, 1, Argb},
        TLineCase{"SteepDownward", {{10, 2}, {17, 45}}, 0, Premultiplied},
        TLineCase{"Diagonal", {{0, 0}, {47, 47}}, 1, Premultiplied},
        TLineCase{"TurnBackOnItself", {{5, 20}, {30, 21}, {8, 22}, {35, 23}}, 1, Premultiplied},
        TLineCase{"TurnBackVertically", {{20, 5}, {21, 40}, {22, 6}}, 1, Argb},
        TLineCase{"CornerFromVerticalToHorizontal", {{10, 10}, {11, 30}, {40, 31}}, 1, Premultiplied},
        TLineCase{"TinySegmentsBetween", {{10, 10}, {11, 10}, {11, 11}, {12, 11}, {30, 25}}, 1, Premultiplied},
        TLineCase{"RepeatedPointInside", {{10, 10}, {20, 14}, {20, 14}, {33, 9}}, 1, Premultiplied},
        TLineCase{"LeavesThePicture", {{30, 20}, {90, 40}, {40, 44}}, 1, Premultiplied},
        TLineCase{"FarOutsideBothWays", {{-100000, -2000}, {100000, 2048}}, 1, Argb},
        TLineCase{"StartsOutsideAbove", {{20, -30}, {25, 30}, {60, 31}}, 0, Premultiplied},
        TLineCase{"AlongTheLastColumn", {{63, 0}, {63, 47}}, 1, Premultiplied}),
    [](const auto& Info) { return std::string(Info.param.name); });

struct TSweepCase
{
    const char* name;
    // The largest offset of a point from the middle of the picture on each axis; it also seeds the
    // generator.
    int span;
    QImage::Format format;
    // The least share of the polylines, in per cent, that set a pixel.
    int inkedPercent;
};
void PrintTo(const TSweepCase& c, std::ostream* os) { *os << c.name; }

class HairlineSweep : public ::testing::TestWithParam<TSweepCase>
{
};

// Thousands of random polylines of two to six points around the middle of
// the picture: pixel steps, map-like short lines, lines across the picture
// and lines from far outside.
TEST_P(HairlineSweep, EveryRandomPolylineMatchesThePainter)
{
    const TSweepCase& c = GetParam();
    // A fixed seed for each case brings the same polylines on every run, so the number printed
    // with a failure can be found again.
    QRandomGenerator rnd(quint32(c.span));
    int compared = 0, inked = 0;
    for (int t = 0; t < 3000; ++t) {
        QList<QPoint> points;
        // bounded(5) gives 0 to 4, hence two to six points. The upper bound is exclusive, so the
        // offsets need span + 1 to reach +span.
        const int n = 2 + int(rnd.bounded(5));
        for (int i = 0; i < n; ++i)
            points.append(QPoint(32 + rnd.bounded(-c.span, c.span + 1), 24 + rnd.bounded(-c.span, c.span + 1)));
        // Polylines that end where they began are skipped. With span 2 a point has 25 possible
        // places, so about one polyline in 25 is lost, some 120 of 3000, which stays clear of the
        // 2500 demanded below.
        if (!HairlineOpen(points.constData(), n))
            continue;
        // Even turns use the cosmetic pen and odd turns width 1.
        const QImage painter = PainterPicture(points, c.format, t % 2);
        const QImage own = HairlinePicture(points, c.format);
        ++compared;
        inked += Inked(own) > 0;
        ASSERT_EQ(own, painter) << "polyline " << t << ": " << Differences(own, painter);
    }
    EXPECT_GT(compared, 2500);
    // This is inked / compared >= inkedPercent / 100 in whole numbers. The far case asks for 0 per
    // cent, so the check after it still requires one polyline to touch the picture.
    EXPECT_GE(inked * 100, compared * c.inkedPercent);
    EXPECT_GT(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HairlineSweep,
                         ::testing::Values(TSweepCase{"PixelSteps", 2, Premultiplied, 50},
                                           TSweepCase{"ShortLines", 6, Argb, 50},
                                           TSweepCase{"AcrossThePicture", 30, Premultiplied, 50},
                                           TSweepCase{"BeyondThePicture", 200, Premultiplied, 10},
                                           TSweepCase{"FarAway", 100000, Argb, 0}),
                         [](const auto& Info) { return std::string(Info.param.name); });

TEST(HairlineOpen, AClosedOrSinglePointPolylineIsLeftToThePainter)
{
    // The closed polyline returns to (1, 1); the open one has the same points without the return.
    const QList<QPoint> closed{{1, 1}, {9, 1}, {9, 9}, {1, 1}};
    const QList<QPoint> single{{4, 4}};
    const QList<QPoint> open{{1, 1}, {9, 1}, {9, 9}};
    EXPECT_FALSE(HairlineOpen(closed.constData(), int(closed.size())));
    EXPECT_FALSE(HairlineOpen(single.constData(), int(single.size())));
    EXPECT_TRUE(HairlineOpen(open.constData(), int(open.size())));
    // Nothing is drawn for what it refuses.
    EXPECT_EQ(Inked(HairlinePicture(closed, Premultiplied)), 0);
}

struct TServeCase
{
    const char* name;
    QImage::Format format;
    qreal width;
    Qt::PenStyle style;
    Qt::PenCapStyle cap;
    bool smooth;
    bool clip;
    bool turned;
    bool serves;
};
void PrintTo(const TServeCase& c, std::ostream* os) { *os << c.name; }

class HairlineServing : public ::testing::TestWithParam<TServeCase>
{
};

TEST_P(HairlineServing, OnlyThePaintersOwnHairlinesAreTakenOver)
{
    const TServeCase& c = GetParam();
    QImage image(20, 20, c.format);
    image.fill(0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, c.smooth);
    if (c.clip)
        p.setClipRect(2, 2, 10, 10);
    if (c.turned)
        p.rotate(30);
    // The pen is handed over as an argument and not set on the painter, while smoothing, clipping
    // and rotation are part of the painter's state.
    const QPen pen(QColor::fromRgba(Ink), c.width, c.style, c.cap, Qt::MiterJoin);
    EXPECT_EQ(HairlineServes(image, p, pen), c.serves);
}

// The first three rows are served. Each later row differs from OnePixel in a single property, so a
// wrong answer points at the condition that failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, HairlineServing,
    ::testing::Values(
        TServeCase{"OnePixel", Premultiplied, 1, Qt::SolidLine, Qt::FlatCap, false, false, false, true},
        TServeCase{"Cosmetic", Argb, 0, Qt::SolidLine, Qt::FlatCap, false, false, false, true},
        TServeCase{"ThinnerThanAPixel", Premultiplied, 0.4, Qt::SolidLine, Qt::FlatCap, false, false, false, true},
        TServeCase{"Wide", Premultiplied, 2, Qt::SolidLine, Qt::FlatCap, false, false, false, false},
        TServeCase{"Dashed", Premultiplied, 1, Qt::DashLine, Qt::FlatCap, false, false, false, false},
        TServeCase{"RoundEnds", Premultiplied, 1, Qt::SolidLine, Qt::RoundCap, false, false, false, false},
        TServeCase{"Smoothed", Premultiplied, 1, Qt::SolidLine, Qt::FlatCap, true, false, false, false},
        TServeCase{"Clipped", Premultiplied, 1, Qt::SolidLine, Qt::FlatCap, false, true, false, false},
        TServeCase{"Turned", Premultiplied, 1, Qt::SolidLine, Qt::FlatCap, false, false, true, false},
        TServeCase{"EightBitPicture", QImage::Format_Grayscale8, 1, Qt::SolidLine, Qt::FlatCap, false, false, false,
                   false}),
    [](const auto& Info) { return std::string(Info.param.name); });

} // namespace

} // namespace hairlinestroketest
