// The line edit mode painted offscreen: the elements blue with the current
// one thicker, white vertices, the grey marks of selected vertices, yellow
// crossings, the split bands and the size labels with the running total red
// on the last segment.
#include "EditLineWorld.h"

#include <QColor>

namespace editlinepainttest {

using namespace editlineworld;

namespace {

class LinePaint : public LineMode
{
public:
    void SetUp() override
    {
        LineMode::SetUp();
        // Ten pixels a metre, so that pen widths in points differ in pixels.
        Win()->GetProjection()->SetProjection(254, O, 1000, 0);
    }
    QPoint Pixel(const TMapCoordF& P) const { return Win()->GetProjection()->TransformR2W(P); }
    // The pixels within R of P that Test holds for.
    static int Count(const QImage& Image, QPoint P, int R, const std::function<bool(QRgb)>& Test)
    {
        int n = 0;
        for (int y = P.y() - R; y <= P.y() + R; ++y)
            for (int x = P.x() - R; x <= P.x() + R; ++x)
                if (Image.rect().contains(x, y) && Test(Image.pixel(x, y)))
                    ++n;
        return n;
    }
    // Pixels of a line crossing P along the vertical or horizontal.
    static int Across(const QImage& Image, QPoint P, bool Vertical, const std::function<bool(QRgb)>& Test)
    {
        int n = 0;
        for (int k = -20; k <= 20; ++k) {
            const QPoint q = Vertical ? QPoint(P.x(), P.y() + k) : QPoint(P.x() + k, P.y());
            if (Image.rect().contains(q) && Test(Image.pixel(q)))
                ++n;
        }
        return n;
    }
    static bool Blue(QRgb C) { return qBlue(C) > 180 && qRed(C) < 80 && qGreen(C) < 80; }
    static bool Red(QRgb C) { return qRed(C) > 180 && qGreen(C) < 80 && qBlue(C) < 80; }
    static bool Exactly(QRgb C, QRgb Want) { return (C | 0xFF000000u) == Want; }
};

// Element 1 along X through O's Y, element 2 across it.
TLines CrossedLines()
{
    return {TDynCoordFArray{{1020, 2012}, {1020, 2020}, {1020, 2028}},
            TDynCoordFArray{{1014, 2016}, {1026, 2016}}};
}

TEST_F(LinePaint, ElementsVerticesMarksAndCrossings)
{
    auto mode = LineWith(CrossedLines());
    ASSERT_TRUE(mode);
    mode->SelectNextElement();
    const QImage image = Paint(mode, 0xFF000000u);
    // The current element is drawn thicker than the other.
    const QPoint onFirst = Pixel(TMapCoordF(1020, 2024));
    const QPoint onSecond = Pixel(TMapCoordF(1023, 2016));
    const bool firstVertical = Pixel(TMapCoordF(1021, 2024)).y() != onFirst.y();
    const int thick = Across(image, onFirst, firstVertical, Blue);
    const int thin = Across(image, onSecond, !firstVertical, Blue);
    EXPECT_GT(thin, 0);
    EXPECT_GT(thick, thin);
    // White vertex squares.
    EXPECT_EQ(image.pixel(Pixel(TMapCoordF(1026, 2016))) | 0xFF000000u, 0xFFFFFFFFu);
    // Grey marks around the selected vertices of element 1 only.
    const auto grey = [](QRgb C) { return Exactly(C, 0xFF808080u); };
    EXPECT_GT(Count(image, Pixel(TMapCoordF(1020, 2028)), 6, grey), 0);
    EXPECT_EQ(Count(image, Pixel(TMapCoordF(1026, 2016)), 6, grey), 0);
    // A yellow crossing mark where the elements cross.
    const auto yellow = [](QRgb C) { return qRed(C) > 200 && qGreen(C) > 200 && qBlue(C) < 60; };
    EXPECT_GT(Count(image, Pixel(TMapCoordF(1020, 2016)), 7, yellow), 0);
    EXPECT_EQ(Count(image, Pixel(TMapCoordF(1020, 2024)), 7, yellow), 0);
}

TEST_F(LinePaint, SplitElementsAreRedOverAFaintBand)
{
    auto mode = LineWith(CrossedLines());
    ASSERT_TRUE(mode);
    mode->SetAllowSplit(true);
    mode->GetGrfObject()->SetAppData(QStringLiteral("Split"), QStringLiteral("1"));
    const QImage image = Paint(mode, 0xFF000000u);
    const QPoint onFirst = Pixel(TMapCoordF(1020, 2024));
    const QPoint onSecond = Pixel(TMapCoordF(1023, 2016));
    EXPECT_GT(Count(image, onSecond, 2, Red), 0);
    EXPECT_EQ(Count(image, onFirst, 2, Red), 0);
    EXPECT_GT(Count(image, onFirst, 2, Blue), 0);
}

TEST_F(LinePaint, SizeLabelsShowTheRunningTotalRedAtTheLastSegment)
{
    auto mode = LineWith({TDynCoordFArray{{1020, 2011}, {1020, 2019}, {1020, 2027}}});
    ASSERT_TRUE(mode);
    mode->SetShowSize(ssMedium);
    const QImage image = Paint(mode);
    mode->SetShowSize(ssNone);
    const QImage bare = Paint(mode);
    int differ = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differ += image.pixel(x, y) != bare.pixel(x, y);
    EXPECT_GT(differ, 100);
    // Red text only around the end of the last segment.
    EXPECT_GT(Count(image, Pixel(TMapCoordF(1020, 2027)), 40, Red), 0);
    EXPECT_EQ(Count(image, Pixel(TMapCoordF(1020, 2019)), 25, Red), 0);
    const auto black = [](QRgb C) { return qRed(C) < 60 && qGreen(C) < 60 && qBlue(C) < 60; };
    EXPECT_GT(Count(image, Pixel(TMapCoordF(1020, 2019)), 40, black), 0);
}

} // namespace

} // namespace editlinepainttest
