// The group edit mode painted offscreen: the members as the configuration
// says, the frame around all of them, and its rectangle as the mode's active
// rectangle.
#include "EditGroupWorld.h"

namespace editgrouppainttest {

using namespace editgroupworld;

namespace {

bool Drawn(QRgb C)
{
    return (C | 0xFF000000u) != 0xFFFFFFFFu;
}

// Drawn pixels within two pixels of P.
int DrawnNear(const QImage& Image, QPoint P)
{
    int n = 0;
    for (int y = P.y() - 2; y <= P.y() + 2; ++y)
        for (int x = P.x() - 2; x <= P.x() + 2; ++x)
            if (Image.rect().contains(x, y) && Drawn(Image.pixel(x, y)))
                ++n;
    return n;
}

} // namespace

class GroupPaint : public GroupMode
{
public:
    QPoint Pixel(const TMapCoordF& P) const { return Win()->GetProjection()->TransformR2W(P); }
};

TEST_F(GroupPaint, MembersAndTheFrameAroundThem)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    const QImage image = Paint(mode);
    // The middle of the topmost line and an empty place between the lines.
    EXPECT_GT(DrawnNear(image, Pixel(TMapCoordF(1080, 2020))), 0);
    EXPECT_EQ(DrawnNear(image, Pixel(TMapCoordF(1050, 2020))), 0);
    ASSERT_TRUE(mode->IsActiveRect());
    const TMapRectF r = mode->ActiveRect(0);
    EXPECT_LE(r.P1.Y, 1020);
    EXPECT_LE(r.P1.X, 1990);
    EXPECT_GE(r.P2.Y, 1080);
    EXPECT_GE(r.P2.X, 2060);
    // The frame runs along the rectangle's lower edge, left of every line.
    EXPECT_GT(DrawnNear(image, Pixel(TMapCoordF(1050, r.P1.X))), 0);
}

TEST_F(GroupPaint, HiddenMembersShowOnlyTheirOutlineInGrey)
{
    Cfg->SetDrawEditedObject(deoHide);
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    const QImage image = Paint(mode);
    const QPoint p = Pixel(TMapCoordF(1080, 2020));
    bool grey = false;
    for (int y = p.y() - 1; y <= p.y() + 1; ++y) {
        const QRgb c = image.pixel(p.x(), y);
        grey = grey || (Drawn(c) && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
    }
    EXPECT_TRUE(grey);
}

TEST_F(GroupPaint, ContouredMembersAreDrawnOnePixelWide)
{
    // The topmost line 9 pixels wide: as it is, a band across; with the
    // fixed contour attributes, a line one pixel wide.
    auto group = FiveLines();
    std::dynamic_pointer_cast<IObjLine>(group->GetObjects()[4])->SetLineWidth(TMapSize{9, muPixel});
    auto mode = StartGroup(group);
    ASSERT_TRUE(mode);
    const QPoint p = Pixel(TMapCoordF(1080, 2020));
    // Constant Y runs down the window: across the line is along the row.
    auto across = [&](const QImage& Image) {
        int drawn = 0;
        for (int x = p.x() - 6; x <= p.x() + 6; ++x)
            drawn += Image.rect().contains(x, p.y()) && Drawn(Image.pixel(x, p.y())) ? 1 : 0;
        return drawn;
    };
    const int basic = across(Paint(mode));
    Cfg->SetDrawEditedObject(deoContour);
    const int contour = across(Paint(mode));
    EXPECT_GE(basic, 8);
    EXPECT_GE(contour, 1);
    EXPECT_LE(contour, 3);
    // The member itself keeps its width: only the painted copy is thin.
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(mode->GroupObject()->GetObjects()[4])->GetLineWidth(),
              (TMapSize{9, muPixel}));
}

TEST_F(GroupPaint, AnEmptyGroupPaintsNoFrame)
{
    Omd->ModeActivate(omEditGroup, dbaCreate);
    auto mode = std::dynamic_pointer_cast<TOmEditGroup>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode);
    const QImage image = Paint(mode);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += Drawn(image.pixel(x, y)) ? 1 : 0;
    EXPECT_EQ(drawn, 0);
    EXPECT_FALSE(mode->IsActiveRect());
}

} // namespace editgrouppainttest
