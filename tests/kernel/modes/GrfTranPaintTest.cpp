// The transformation mode's overlay rendered offscreen into an image of the
// window's view (200 × 200 pixels of one metre): the objects transformed,
// the frame and its handles, the centre star and the origin's rings, the
// translucent grey while another mode runs above it, the match's arrows and
// point marks, and the count text that stands in above the drawing limit.
#include "GrfTranWorld.h"

#include "kernel/display/MapProjection.h"
#include "kernel/display/PaintMgr.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace grftranpainttest {

using namespace grftranworld;

class GrfTranPaint : public GrfTranWorld, public TModePicture
{
public:
    void SetUp() override
    {
        GrfTranWorld::SetUp();
        StartPictures(Win());
    }
    void TearDown() override
    {
        EndPictures();
        GrfTranWorld::TearDown();
    }
    void Paint(const std::shared_ptr<TOmGrfTran>& Mode) { PaintMode(*Mode, Win()); }
    // Whether a pixel within one of P is drawn on.
    bool MarkedNear(const TMapCoordF& P) const { return CountNear(P, 1, Marked) > 0; }
    int BluePixels() const { return Count(Blue); }
};

TEST_F(GrfTranPaint, ObjectsFrameHandlesCentreAndOrigin)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    Paint(mode);
    // Inside the third square, away from every mark.
    EXPECT_TRUE(Blue(At(TMapCoordF(1029, 2019)))) << At(TMapCoordF(1029, 2019)).name().toStdString();
    for (const TMapCoordF& handle : {TMapCoordF(1005, 2005), TMapCoordF(1035, 2025), TMapCoordF(1020, 2005),
                                     TMapCoordF(1035, 2015)})
        EXPECT_TRUE(Black(At(handle))) << handle.Y << " " << handle.X;
    EXPECT_TRUE(Black(At(TMapCoordF(1020, 2015))));
    // The origin's black ring and cross and its grey inner ring over the
    // blue square.
    const auto black = [](const QColor& C) { return Black(C); };
    const auto grey = [](const QColor& C) {
        return std::abs(C.red() - 128) < 24 && std::abs(C.green() - 128) < 24 && std::abs(C.blue() - 128) < 24;
    };
    EXPECT_GT(CountNear(TMapCoordF(1010, 2010), 7, black), 10);
    EXPECT_GT(CountNear(TMapCoordF(1010, 2010), 7, grey), 5);
    // Far from everything the image stays white.
    EXPECT_EQ(At(TMapCoordF(1100, 2100)), QColor(Qt::white));
}

TEST_F(GrfTranPaint, FrameAndObjectsFollowTheTransformation)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetOrigin(TMapCoordF(1010 - 40, 2010 + 30));
    Paint(mode);
    EXPECT_TRUE(Blue(At(TMapCoordF(1029 - 40, 2019 + 30))));
    EXPECT_FALSE(Blue(At(TMapCoordF(1029, 2019))));
    EXPECT_TRUE(Black(At(TMapCoordF(1005 - 40, 2005 + 30))));
}

TEST_F(GrfTranPaint, SuspendedModePaintsInTranslucentGrey)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    Omd->ModeActivate(omZoom, dbaNone);
    ASSERT_FALSE(mode->Active());
    Paint(mode);
    // Handles where no object lies beneath.
    for (const TMapCoordF& handle : {TMapCoordF(1020, 2005), TMapCoordF(1005, 2025)})
        EXPECT_TRUE(LightGrey(At(handle))) << At(handle).name().toStdString();
}

TEST_F(GrfTranPaint, ContoursOnlyAsTheDrawingSettingSays)
{
    Cfg->SetDrawEditedObject(deoHide);
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    Paint(mode);
    EXPECT_EQ(BluePixels(), 0);
    Cfg->SetDrawEditedObject(deoBasic);
    Paint(mode);
    EXPECT_GT(BluePixels(), 100);
}

TEST_F(GrfTranPaint, MatchShowsArrowsPointsAndThePreview)
{
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    mode->SetMode(gtMatch);
    const TMapCoordF s[3] = {TMapCoordF(1010, 2010), TMapCoordF(1030, 2010), TMapCoordF(1010, 2022)};
    const TMapCoordF r[3] = {TMapCoordF(1060, 2060), TMapCoordF(1080, 2060), TMapCoordF(1060, 2072)};
    Click(mode, s[0]);
    Click(mode, r[0]);
    Paint(mode);
    // The objects as grey outlines, no handles, the arrow from s1 to r1 and
    // the first point's label.
    EXPECT_EQ(BluePixels(), 0);
    EXPECT_TRUE(MarkedNear(TMapCoordF(1035, 2035)));
    EXPECT_TRUE(Marked(At(s[0])));
    EXPECT_FALSE(Black(At(TMapCoordF(1020, 2005))));
    EXPECT_TRUE(Strings.contains(QStringLiteral("1.")));
    for (int k = 1; k < 3; ++k) {
        Click(mode, s[k]);
        Click(mode, r[k]);
    }
    Paint(mode);
    // With r3 placed the objects show where the match puts them: moved by
    // (50, 50).
    EXPECT_TRUE(Blue(At(TMapCoordF(1079, 2069)))) << At(TMapCoordF(1079, 2069)).name().toStdString();
    EXPECT_TRUE(Strings.contains(QStringLiteral("3.")));
}

TEST_F(GrfTranPaint, AboveTheLimitACountStandsInForTheObjects)
{
    Cfg->SetMaxDrawEditedCount(2);
    const auto mode = StartThree();
    ASSERT_TRUE(mode);
    Paint(mode);
    EXPECT_EQ(BluePixels(), 0);
    EXPECT_TRUE(Strings.contains(cz("Objektů: 3"))) << Strings.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Black(At(TMapCoordF(1005, 2005))));
}

} // namespace grftranpainttest
