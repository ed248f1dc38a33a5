// The area edit mode painted offscreen: the grey fill with the hole left
// open, the red and blue fills of a split, the dashed closing edge, the
// first vertex of every ring marked, and the area label at the ring's inner
// point.
#include "EditAreaWorld.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Polyline.h"

#include <QColor>

#include <functional>

namespace editareapainttest {

using namespace editareaworld;

namespace {

class AreaPaint : public AreaMode
{
public:
    void SetUp() override
    {
        AreaMode::SetUp();
        // Ten pixels a metre.
        Win()->GetProjection()->SetProjection(254, O, 1000, 0);
    }
    QPoint Pixel(const TMapCoordF& P) const { return Win()->GetProjection()->TransformR2W(P); }
    static int Count(const QImage& Image, QPoint P, int R, const std::function<bool(QRgb)>& Test)
    {
        int n = 0;
        for (int y = P.y() - R; y <= P.y() + R; ++y)
            for (int x = P.x() - R; x <= P.x() + R; ++x)
                if (Image.rect().contains(x, y) && Test(Image.pixel(x, y)))
                    ++n;
        return n;
    }
    // The colour Over blended onto white.
    static QRgb OnWhite(uint32_t Over)
    {
        const int a = int(Over >> 24);
        const auto mix = [a](int C) { return (C * a + 255 * (255 - a) + 127) / 255; };
        return qRgb(mix(qRed(Over)), mix(qGreen(Over)), mix(qBlue(Over)));
    }
    static bool Near(QRgb C, QRgb Want)
    {
        return std::abs(qRed(C) - qRed(Want)) <= 3 && std::abs(qGreen(C) - qGreen(Want)) <= 3 &&
               std::abs(qBlue(C) - qBlue(Want)) <= 3;
    }
    // A display that draws nothing itself: only the mode's overlay shows.
    void Bare(const std::shared_ptr<TAreaMode>& Mode)
    {
        const auto display = std::dynamic_pointer_cast<IObjAreaDisplay>(Mode->GetGrfObject());
        display->SetOutlineMode(dmNone);
        display->SetFillingMode(dmNone);
    }
};

// An outline of 16 m around O with a hole of 6 m.
TLines OutlineAndHole()
{
    return {Square(1012, 2012, 16), Square(1017, 2017, 6)};
}

TEST_F(AreaPaint, TheFillLeavesTheHoleOpen)
{
    auto mode = AreaWith(OutlineAndHole());
    ASSERT_TRUE(mode);
    Bare(mode);
    const QImage image = Paint(mode);
    EXPECT_EQ(image.pixel(Pixel(TMapCoordF(1020, 2020))) | 0xFF000000u, 0xFFFFFFFFu);
    EXPECT_TRUE(Near(image.pixel(Pixel(TMapCoordF(1014, 2020))), OnWhite(0x20808080u)))
        << std::hex << image.pixel(Pixel(TMapCoordF(1014, 2020)));
    // Outside everything: the background.
    EXPECT_EQ(image.pixel(Pixel(TMapCoordF(1011, 2020))) | 0xFF000000u, 0xFFFFFFFFu);
}

TEST_F(AreaPaint, ASplitFillsRedAndBlueFaintly)
{
    auto mode = AreaWith({Square(1010, 2010, 8), Square(1022, 2022, 8)});
    ASSERT_TRUE(mode);
    Bare(mode);
    mode->SetAllowSplit(true);
    mode->GetGrfObject()->SetAppData(QStringLiteral("Split"), QStringLiteral("1"));
    const QImage image = Paint(mode);
    EXPECT_TRUE(Near(image.pixel(Pixel(TMapCoordF(1026, 2026))), OnWhite(0x20FF0000u)));
    EXPECT_TRUE(Near(image.pixel(Pixel(TMapCoordF(1014, 2014))), OnWhite(0x200000FFu)));
}

TEST_F(AreaPaint, TheClosingEdgeIsDashedAndEveryFirstVertexMarked)
{
    auto mode = AreaWith(OutlineAndHole());
    ASSERT_TRUE(mode);
    Bare(mode);
    const QImage image = Paint(mode, 0xFF000000u);
    const auto blue = [](QRgb C) { return qBlue(C) > 180 && qRed(C) < 80 && qGreen(C) < 80; };
    // Along a stored edge (X = 2012 + 16, Y 1014 .. 1026) the pen is solid,
    // along the closing edge (X = 2012) it has gaps.
    const auto run = [&](double X) {
        int on = 0;
        for (double y = 1014; y <= 1026; y += 0.1)
            on += Count(image, Pixel(TMapCoordF(y, X)), 0, blue) > 0 ||
                  Count(image, Pixel(TMapCoordF(y, X)), 1, blue) > 0;
        return on;
    };
    const int solid = run(2028), dashed = run(2012);
    EXPECT_GT(solid, 110);
    EXPECT_LT(dashed, solid - 10);
    EXPECT_GT(dashed, 10);
    // The first vertex of each ring has the bigger white mark than the others.
    const auto white = [](QRgb C) { return (C | 0xFF000000u) == 0xFFFFFFFFu; };
    for (const TDynCoordFArray& r : OutlineAndHole())
        EXPECT_GT(Count(image, Pixel(r[0]), 4, white), Count(image, Pixel(r[2]), 4, white));
}

TEST_F(AreaPaint, TheAreaLabelSitsAtTheRingsInnerPoint)
{
    // An L shape: its centre of the box lies outside it.
    const TDynCoordFArray ell = {{1011, 2011}, {1011, 2029}, {1015, 2029}, {1015, 2015}, {1029, 2015}, {1029, 2011}};
    auto mode = AreaWith({ell});
    ASSERT_TRUE(mode);
    Bare(mode);
    mode->SetShowSize(ssSmall);
    const QImage image = Paint(mode);
    mode->SetShowSize(ssNone);
    const QImage bare = Paint(mode);
    TMapCoordF inner;
    FindAreaInnerPoint({CloseCoords(ell)}, 20, inner);
    const auto black = [](QRgb C) { return qRed(C) < 60 && qGreen(C) < 60 && qBlue(C) < 60; };
    ASSERT_TRUE(CoordInArea(inner, CloseCoords(ell)));
    EXPECT_GT(Count(image, Pixel(inner), 8, black), 0);
    EXPECT_EQ(Count(bare, Pixel(inner), 8, black), 0);
    // Nothing at the empty corner of the box, where its centre lies.
    EXPECT_EQ(Count(image, Pixel(TMapCoordF(1024, 2024)), 8, black), 0);
}

} // namespace

} // namespace editareapainttest
