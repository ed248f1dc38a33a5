/*
 * Checks TMapProjection, which turns map coordinates into raster pixels and back, against numbers
 * worked out from resolution, scale and raster size. View builds a valid projection for most
 * tests, and two parameterised suites run one body over a table of cases: one reads a single
 * quantity from a view, the other feeds in a single bad input. The remaining tests cover the round
 * trip, rounding and clamping, fitting a rectangle, copying a view and the saved XML. Coordinates
 * are written {Y, X}; in an unrotated view a larger Y lies further left and a larger X further
 * down.
 */
#include "kernel/display/MapProjection.h"

#include "kernel/base/RotatedRect.h"
#include "kernel/base/Xml.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace mapprojectiontest {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Takes the raster size first and the view second, the order the class needs: the coefficients
// depend on the size, so a bare TMapProjection(W, H) stays unassigned until SetProjection
// succeeds.
TMapProjection View(int W, int H, double Dpi, const TMapCoordF& C, double Scale, float Rot)
{
    TMapProjection p(W, H);
    p.SetProjection(Dpi, C, Scale, Rot);
    return p;
}

TEST(Projection, NewIsNotAssignedAndMapsWindowToZero)
{
    TMapProjection p(100, 50);
    EXPECT_FALSE(p.Assigned());
    // Without a view both directions still give an answer instead of failing: any pixel maps to 0,
    // 0, and any map point lands on (100 - 1) / 2 = 49.5 and (50 - 1) / 2 = 24.5.
    const TMapCoordF c = p.TransformW2R(QPoint(10, 20));
    EXPECT_EQ(c.Y, 0);
    EXPECT_EQ(c.X, 0);
    // Map to window computes with zero coefficients: every point on the middle.
    const TPointF w = p.TransformR2WF({-700000, -1100000});
    EXPECT_FLOAT_EQ(w.X, 49.5f);
    EXPECT_FLOAT_EQ(w.Y, 24.5f);
}

// One quantity of a view against a value worked out by hand.
struct ViewCase
{
    // Becomes the suffix of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores, as gtest demands.
    const char* name;
    int W, H;
    double Dpi, Scale;
    float Rot;
    // Reads one number from the finished projection; the generic lambdas in the table receive it
    // as a const reference, so they can call const methods only.
    std::function<double(const TMapProjection&)> Quantity;
    double Expected;
    double Tolerance;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ViewCase; a
// failure then prints the case name instead of the raw bytes of the struct.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ProjectionCases : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P(ProjectionCases, Quantity)
{
    const ViewCase& c = GetParam();
    const TMapProjection p = View(c.W, c.H, c.Dpi, {-740000, -1045000}, c.Scale, c.Rot);
    // Stops the case here, because an unassigned projection would still return numbers and the
    // comparison below would report a misleading difference.
    ASSERT_TRUE(p.Assigned());
    EXPECT_NEAR(c.Quantity(p), c.Expected, c.Tolerance);
}

// The same centre that the test body passes to View. The lambdas measure offsets from it, so the
// two must be changed together.
const TMapCoordF C0{-740000, -1045000};

// Most expectations follow from one chain: 960 pixels at 96 dpi are 10 inches or 0.254 m, which at
// scale 1000 is 254 m of ground. One pixel is then 254 / 960 = 0.26458333 m, and 10 m are
// 37.795276 pixels. The centre of the 960 x 480 raster is pixel 479.5, 239.5, so 10 m more in Y
// gives 479.5 - 37.795276 across. 72 points are one inch, so they cover 96 pixels.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ProjectionCases,
    ::testing::Values(
        ViewCase{"GroundWidth", 960, 480, 96, 1000, 0, [](auto& p) { return p.ViewWidth(); }, 254, 1e-9},
        ViewCase{"GroundHeight", 960, 480, 96, 1000, 0, [](auto& p) { return p.ViewHeight(); }, 127, 1e-9},
        ViewCase{"PixelsPerMetre", 960, 480, 96, 1000, 0,
                 [](auto& p) { return 1 / p.OnePixelSize(); }, 3.779527559, 1e-8},
        ViewCase{"MetresPerPixel", 960, 480, 96, 1000, 0, [](auto& p) { return p.OnePixelSize(); }, 0.26458333,
                 1e-8},
        ViewCase{"CentreAcross", 100, 60, 96, 1000, 0, [](auto& p) { return double(p.TransformR2WF(C0).X); }, 49.5,
                 1e-4},
        ViewCase{"CentreDown", 100, 60, 96, 1000, 0, [](auto& p) { return double(p.TransformR2WF(C0).Y); }, 29.5,
                 1e-4},
        ViewCase{"TenMetresWestIsLeft", 960, 480, 96, 1000, 0,
                 [](auto& p) { return double(p.TransformR2WF({C0.Y + 10, C0.X}).X); }, 479.5 - 37.795276, 1e-3},
        ViewCase{"TenMetresSouthIsLower", 960, 480, 96, 1000, 0,
                 [](auto& p) { return double(p.TransformR2WF({C0.Y, C0.X + 10}).Y); }, 239.5 + 37.795276, 1e-3},
        ViewCase{"TwelvePointsAt96Dpi", 960, 480, 96, 1000, 0,
                 [](auto& p) { return p.PixelSize({12, muPoint}); }, 16, 1e-12},
        ViewCase{"ThreeDynamicAt4000", 960, 480, 96, 4000, 0,
                 [](auto& p) { return p.PixelSize({3, muDynamic}) * p.OnePixelSize(); }, 6, 1e-9},
        ViewCase{"PixelSizeOfPixels", 960, 480, 96, 4000, 0, [](auto& p) { return p.PixelSize({7, muPixel}); }, 7,
                 0},
        ViewCase{"PixelSizeOfMetres", 960, 480, 96, 1000, 0, [](auto& p) { return p.PixelSize({10, muMeter}); },
                 37.795276, 1e-5},
        ViewCase{"MapSizeOfPoints", 960, 480, 96, 1000, 0, [](auto& p) { return p.MapSize(72, muPoint); },
                 96 * 0.26458333, 1e-5},
        ViewCase{"MapSizeOfDynamic", 960, 480, 96, 4000, 0, [](auto& p) { return p.MapSize({3, muDynamic}); }, 6,
                 1e-12},
        ViewCase{"QuarterTurnWestIsUp", 960, 480, 96, 1000, float(Pi / 2),
                 [](auto& p) { return double(p.TransformR2WF({C0.Y + 10, C0.X}).Y); }, 239.5 - 37.795276, 1e-3},
        ViewCase{"BoundingRectOfQuarterTurn", 960, 480, 96, 1000, float(Pi / 2),
                 [](auto& p) {
                     // After a quarter turn the raster's height runs along Y, so the Y extent of
                     // the box is 127 m and no longer the 254 m of the width.
                     const TMapRectF b = p.BoundingRect();
                     return b.P2.Y - b.P1.Y;
                 },
                 127, 1e-3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Projection, WindowToMapToWindowReturnsEveryPixel)
{
    // The angles cover no turn, a quarter turn, an oblique angle and a negative one beyond a
    // quarter turn, so both signs of sine and cosine take part.
    for (const float rot : {0.0f, 0.7f, float(Pi / 2), -2.3f}) {
        const TMapProjection p = View(97, 53, 96, {-740123.456, -1045678.9}, 2500, rot);
        // Mismatches are counted and checked once per angle; an expectation for each of the 97 *
        // 53 = 5141 pixels would flood the output when the transformation breaks.
        int wrong = 0;
        for (int y = 0; y < 53; ++y)
            for (int x = 0; x < 97; ++x)
                if (p.TransformR2W(p.TransformW2R(QPoint(x, y))) != QPoint(x, y))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "rotation " << rot;
    }
}

TEST(Projection, IntegerPointsRoundHalfToEven)
{
    // A raster 4 pixels wide puts the centre on 1.5, one pixel is one metre.
    const TMapProjection p = View(4, 4, 0.0254, {0, 0}, 1, 0);
    // 1.5 goes to 2, which rules out truncation. The two checks after it separate half-to-even
    // from half-up, which would give 3 and 1.
    EXPECT_EQ(p.TransformR2W({0, 0}), QPoint(2, 2));
    EXPECT_EQ(p.TransformR2W({-1, 1}), QPoint(2, 2)); // 2.5 -> 2
    EXPECT_EQ(p.TransformR2W({1, -1}), QPoint(0, 0)); // 0.5 -> 0
}

TEST(Projection, FarPointsAreHeldToTheIntRange)
{
    // At scale 1 and 96 dpi a metre is about 3780 pixels, so 1e12 m lies near 3.8e15, far beyond
    // an int. Converting such a value without clamping is undefined in C++. The signs are opposite
    // because a smaller Y lies to the right and a larger X lies below.
    const TMapProjection p = View(100, 100, 96, {0, 0}, 1, 0);
    const QPoint far = p.TransformR2W({-1e12, 1e12});
    EXPECT_EQ(far.x(), std::numeric_limits<int>::max());
    EXPECT_EQ(far.y(), std::numeric_limits<int>::max());
    const QPoint near = p.TransformR2W({1e12, -1e12});
    EXPECT_EQ(near.x(), std::numeric_limits<int>::min());
    EXPECT_EQ(near.y(), std::numeric_limits<int>::min());
}

TEST(Projection, FitsARectangleByWidthOrHeightWithinTheRange)
{
    TMapProjection p(100, 50);
    // 200 m over 100 pixels is 2 m per pixel, and 2 * 96 / 0.0254 = 7559.0551. The rectangle has
    // no height, so the width alone decides, and the view is centred on its middle, Y = -900.
    p.SetProjection(96, TMapRectF{{-1000, -2000}, {-800, -2000}, 0}, TMapScaleRange{});
    EXPECT_NEAR(p.Scale(), 7559.0551, 1e-3);
    EXPECT_NEAR(p.Center().Y, -900, 1e-9);
    EXPECT_NEAR(p.Center().X, -2000, 1e-9);

    // The width needs 10 / 100 = 0.1 m per pixel and the height 100 / 50 = 2; the larger one wins,
    // so that the whole rectangle fits.
    p.SetProjection(96, TMapRectF{{-1000, -2000}, {-990, -1900}, 0}, TMapScaleRange{});
    EXPECT_NEAR(p.Scale(), 96 * (100.0 / 50) / 0.0254, 1e-6) << "the height fills the raster";

    // A single point has no extent to derive a scale from. The result is 1 with an empty range and
    // the lower limit when there is one. A 0 in the range leaves that side open: {500, 0} does not
    // cap the scale, and {0, 5000} only cuts 7559 down to 5000.
    p.SetProjection(96, TMapRectF{{-5, -5}, {-5, -5}, 0}, TMapScaleRange{});
    EXPECT_EQ(p.Scale(), 1);
    p.SetProjection(96, TMapRectF{{-5, -5}, {-5, -5}, 0}, TMapScaleRange{500, 0});
    EXPECT_EQ(p.Scale(), 500);
    p.SetProjection(96, TMapRectF{{-1000, -2000}, {-800, -2000}, 0}, TMapScaleRange{0, 5000});
    EXPECT_EQ(p.Scale(), 5000);

    // Still 5000 from the previous step. The next rectangle would need a far larger scale, so a
    // call that took effect would show.
    const double before = p.Scale();
    p.SetProjection(0, TMapRectF{{-1, -1}, {-2000, -2000}, 0}, TMapScaleRange{});
    EXPECT_EQ(p.Scale(), before) << "a resolution of 0 does nothing";
}

TEST(Projection, RectIsTheViewInItsOwnFrame)
{
    const TMapProjection flat = View(960, 480, 96, {-740000, -1045000}, 1000, 0);
    const TMapRectF r = flat.Rect();
    // Half of the 254 m width and half of the 127 m height on either side of the centre, with P1
    // holding the smaller coordinates.
    EXPECT_NEAR(r.P1.Y, -740000 - 127, 1e-9);
    EXPECT_NEAR(r.P1.X, -1045000 - 63.5, 1e-9);
    EXPECT_NEAR(r.P2.Y, -740000 + 127, 1e-9);
    EXPECT_NEAR(r.P2.X, -1045000 + 63.5, 1e-9);
    EXPECT_EQ(r.Angle, 0);

    const TMapProjection turned = View(960, 480, 96, {-740000, -1045000}, 1000, 0.5f);
    const TMapRectF t = turned.Rect();
    // The rectangle carries the view's rotation with the opposite sign.
    EXPECT_FLOAT_EQ(t.Angle, -0.5f);
    // The same rectangle, only expressed at another angle: its size and centre stay.
    EXPECT_NEAR(RectSizeY(t), 254, 1e-6);
    EXPECT_NEAR(RectSizeX(t), 127, 1e-6);
    EXPECT_NEAR(RectCentre(t).Y, -740000, 1e-6);
}

TEST(Projection, CopiesTheViewButKeepsItsRaster)
{
    const TMapProjection a = View(300, 200, 120, {-700000, -1000000}, 5000, 0.25f);
    TMapProjection b(50, 40);
    b.SetProjection(a);
    // b keeps 50 x 40 pixels but takes over the size of a pixel, 0.0254 / 120 * 5000 = 1.0583 m.
    // It therefore shows about 52.9 m across where a shows 317.5 m.
    EXPECT_EQ(b.ClientWidth(), 50);
    EXPECT_EQ(b.ClientHeight(), 40);
    EXPECT_EQ(b.ClientDpi(), 120);
    EXPECT_EQ(b.Scale(), 5000);
    EXPECT_EQ(b.Rotation(), 0.25f);
    EXPECT_EQ(b.Center(), a.Center());
}

TEST(Projection, SavesItsViewAsXmlInOrder)
{
    const TMapProjection p = View(960, 480, 96, {-740000, -1045000}, 1000, 0);
    const IXmlDocumentPtr doc = p.SaveAsXML();
    const IXmlNodePtr root = doc->DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), QStringLiteral("projection"));
    // The order is part of the format: children are compared by position, so a new element has to
    // be added here in the place where it is written.
    const QStringList names = {"prj-width", "prj-height", "img-width", "img-height", "rotation", "center-y",
                               "center-x",  "scale",      "pixsize-y", "pixsize-x",  "ks",       "kc",
                               "k-y",       "k-x",        "bounding-rect"};
    // Must be an ASSERT, since the loop below indexes the children and the names with the same i.
    ASSERT_EQ(root->ChildCount(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(root->GetChildNodes(i)->Name(), names[i]);
    EXPECT_NEAR(root->ReadFloat("prj-width", 0, 0), 254, 1e-9);
    EXPECT_NEAR(root->ReadFloat("prj-height", 0, 0), 127, 1e-9);
    EXPECT_EQ(root->ReadInteger("img-width", 0, 0), 960);
    EXPECT_EQ(root->ReadInteger("img-height", 0, 0), 480);
    EXPECT_EQ(root->ReadFloat("center-y", 0, 0), -740000);
    EXPECT_EQ(root->ReadFloat("center-x", 0, 0), -1045000);
    EXPECT_EQ(root->ReadFloat("scale", 0, 0), 1000);
    // The two reads have different fallbacks, 0 and 1, so they cannot agree when both elements are
    // absent. In the same way ks, expected to be 0, falls back to 1.
    EXPECT_EQ(root->ReadFloat("pixsize-x", 0, 0), root->ReadFloat("pixsize-y", 0, 1));
    EXPECT_EQ(root->ReadFloat("kc", 0, 0), 1);
    EXPECT_EQ(root->ReadFloat("ks", 0, 1), 0);
    const IXmlNodePtr rect = root->Find("bounding-rect");
    ASSERT_TRUE(rect);
    const QStringList corners = {"y1", "x1", "y2", "x2"};
    for (int i = 0; i < corners.size(); ++i)
        EXPECT_EQ(rect->GetChildNodes(i)->Name(), corners[i]);
    const TMapRectF b = p.BoundingRect();
    // Numbers keep the 15 significant digits of the model's number form,
    // also through the text of the document.
    EXPECT_NEAR(rect->ReadFloat("y1", 0, 0), b.P1.Y, 1e-8);
    // x2 is near -1044936.5; seven digits before the point leave eight after it, so rounding costs
    // at most 5e-9, inside the tolerance.
    EXPECT_NEAR(rect->ReadFloat("x2", 0, 0), b.P2.X, 1e-8);
    // Parses the text again, so the values below have passed through writing and reading, not just
    // through the nodes in memory.
    const IXmlDocumentPtr again = TXmlDocument::CreateFromXml(doc->Text());
    EXPECT_NEAR(again->DocumentElement()->ReadFloat("k-x", 0, 0), 3.77952755905512, 1e-13);
    EXPECT_NEAR(again->DocumentElement()->ReadFloat("pixsize-y", 0, 0), 0.264583333333333, 1e-15);
    EXPECT_NEAR(again->DocumentElement()->Find("bounding-rect")->ReadFloat("y1", 0, 0), b.P1.Y, 1e-8);
    EXPECT_NEAR(b.P2.Y - b.P1.Y, 254, 1e-6);
}

// A view that no transformation could use leaves the projection as it was.
struct BadView
{
    const char* name;
    int W, H;
    double Dpi, Scale;
    float Rot;
};

void PrintTo(const BadView& c, std::ostream* os) { *os << c.name; }

class ProjectionRefuses : public ::testing::TestWithParam<BadView>
{
};

TEST_P(ProjectionRefuses, ChangesNothingAndLogsOneLine)
{
    const BadView& c = GetParam();
    TMapProjection p(640, 480);
    // Starts from a valid view whose centre, scale and rotation differ from those of the refused
    // call, so a partly applied change would be visible.
    p.SetProjection(96, {-700000, -1000000}, 2000, 0.5f);
    p.SetClientWidth(c.W);
    p.SetClientHeight(c.H);
    // Taken after the raster size was set, so that only the effect of the refused call is
    // compared.
    const QString before = p.SaveAsXML()->Text();

    // Capturing starts after the set-up, which keeps anything logged there out of the count.
    karbo::test::LogCapture capture;
    p.SetProjection(c.Dpi, {-1, -1}, c.Scale, c.Rot);

    EXPECT_EQ(p.SaveAsXML()->Text(), before);
    // Checked apart from the text because the saved XML has no element for the resolution.
    EXPECT_EQ(p.ClientDpi(), 96);
    const QStringList lines = capture.Lines(mtErr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TMapProjection: Unknown exception ("))) << lines[0].toStdString();
}

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Each case spoils one input and leaves the others valid, so a refusal can be traced to that
// input.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectionRefuses,
                         ::testing::Values(BadView{"DpiZero", 640, 480, 0, 1000, 0},
                                           BadView{"DpiNegative", 640, 480, -96, 1000, 0},
                                           BadView{"DpiNaN", 640, 480, NaN, 1000, 0},
                                           BadView{"ScaleZero", 640, 480, 96, 0, 0},
                                           BadView{"ScaleInfinite", 640, 480, 96, Inf, 0},
                                           BadView{"WidthZero", 0, 480, 96, 1000, 0},
                                           BadView{"HeightNegative", 640, -3, 96, 1000, 0},
                                           BadView{"RotationNaN", 640, 480, 96, 1000, float(NaN)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace mapprojectiontest
