#include "kernel/display/MapCanvasGdi.h"

#include "kernel/base/RotatedRect.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/display/MapProjection.h"
#include "support/LogCapture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace mapcanvasgditest {

namespace {

// A 101 x 101 raster in which one map metre is one pixel and the map origin
// falls on pixel (50, 50): pixel x = 50 - Y, pixel y = 50 + X.
class GdiCanvasTest : public ::testing::Test
{
protected:
    GdiCanvasTest() : FImage(101, 101, QImage::Format_ARGB32_Premultiplied)
    {
        FImage.fill(Qt::transparent);
        FCanvas = TMapCanvasGdi::CreateFromImage(&FImage);
        FCanvas->Projection()->SetProjection(0.0254, {0, 0}, 1, 0);
        FCanvas->SetQuality(rqStandard);
    }

    static TMapCoordF At(double px, double py) { return {50 - px, py - 50}; }

    std::vector<QPoint> Painted() const
    {
        std::vector<QPoint> r;
        for (int y = 0; y < FImage.height(); ++y)
            for (int x = 0; x < FImage.width(); ++x)
                if (qAlpha(FImage.pixel(x, y)) != 0)
                    r.push_back({x, y});
        return r;
    }
    QRect Bounds() const
    {
        QRect b;
        for (const QPoint& p : Painted())
            b |= QRect(p, QSize(1, 1));
        return b;
    }
    bool IsPainted(int x, int y) const { return qAlpha(FImage.pixel(x, y)) != 0; }

    QImage FImage;
    TMapCanvasGdi::Ptr FCanvas;
};

TEST_F(GdiCanvasTest, DefaultsOfThePenBrushAndFont)
{
    EXPECT_TRUE(FCanvas->PaintsPixels());
    EXPECT_EQ(FCanvas->Pen()->Width(), (TMapSize{1, muPixel}));
    EXPECT_EQ(FCanvas->Pen()->Color(), 0xFF000000u);
    EXPECT_EQ(FCanvas->Brush()->SizeY(), (TMapSize{6, muPoint}));
    EXPECT_EQ(FCanvas->Brush()->BgColor(), 0xFFFFFFFFu);
    EXPECT_EQ(FCanvas->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(FCanvas->Font()->Height(), (TMapSize{8, muPixel}));
    EXPECT_EQ(FCanvas->Font()->Justify(), (TJustification{jhRight, jvTop}));
}

struct MarkerCase
{
    TPointType type;
    TPointSize size;
    int count; // painted pixels; -1 where the shape is round
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << "type" << int(c.type) << "size" << int(c.size); }

class Markers : public GdiCanvasTest, public ::testing::WithParamInterface<MarkerCase>
{
};

TEST_P(Markers, CoverTheirEdgeCentredOnTheirPixel)
{
    const MarkerCase& c = GetParam();
    FCanvas->DrawPoint(At(40, 60), 0xFF0000FF, c.type, c.size, 10, -10);
    const int side = 2 * int(c.size) + 1;
    EXPECT_EQ(Bounds(), QRect(50 - side / 2, 50 - side / 2, side, side));
    const std::vector<QPoint> painted = Painted();
    if (c.count >= 0) {
        EXPECT_EQ(int(painted.size()), c.count);
    }
    // Symmetric about the marker's pixel both ways.
    for (const QPoint& p : painted) {
        EXPECT_TRUE(IsPainted(100 - p.x(), p.y())) << p.x() << "," << p.y();
        EXPECT_TRUE(IsPainted(p.x(), 100 - p.y())) << p.x() << "," << p.y();
    }
    for (const QPoint& p : painted)
        EXPECT_EQ(FImage.pixel(p), 0xFF0000FFu);
    const bool filled = c.type == ptFullRect || c.type == ptCross || c.type == ptStar || c.type == ptDiamond ||
                        c.type == ptFullCircle || c.size == ps1;
    EXPECT_EQ(IsPainted(50, 50), filled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Markers,
    ::testing::Values(MarkerCase{ptRect, ps1, 1}, MarkerCase{ptFullRect, ps1, 1}, MarkerCase{ptCross, ps1, 1},
                      MarkerCase{ptStar, ps1, 1}, MarkerCase{ptRhomb, ps1, 1}, MarkerCase{ptDiamond, ps1, 1},
                      MarkerCase{ptCircle, ps1, 1}, MarkerCase{ptFullCircle, ps1, 1},
                      MarkerCase{ptRect, ps3, 8}, MarkerCase{ptFullRect, ps3, 9}, MarkerCase{ptCross, ps3, 5},
                      MarkerCase{ptStar, ps3, 5}, MarkerCase{ptRhomb, ps3, 4}, MarkerCase{ptDiamond, ps3, 5},
                      MarkerCase{ptCircle, ps3, -1}, MarkerCase{ptFullCircle, ps3, -1},
                      MarkerCase{ptRect, ps19, 72}, MarkerCase{ptFullRect, ps19, 361},
                      MarkerCase{ptCross, ps19, 37}, MarkerCase{ptStar, ps19, 37}, MarkerCase{ptRhomb, ps19, 36},
                      MarkerCase{ptDiamond, ps19, 181}, MarkerCase{ptCircle, ps19, -1},
                      MarkerCase{ptFullCircle, ps19, -1}),
    [](const auto& info) {
        return "Type" + std::to_string(int(info.param.type)) + "Size" + std::to_string(int(info.param.size));
    });

TEST_F(GdiCanvasTest, APointFarOutsideTheWindowDrawsNothing)
{
    // The projection saturates these at the ends of the int range; the
    // marker's shift and corners must not wrap round into the window.
    for (const TMapCoordF& far : {At(1e12, 50), At(-1e12, 50), At(50, 1e12), At(50, -1e12)})
        for (const int shift : {-10, 0, 10})
            FCanvas->DrawPoint(far, 0xFF0000FF, ptFullRect, ps19, shift, shift);
    EXPECT_TRUE(Painted().empty());
    FCanvas->DrawPoint(At(50, 50), 0xFF0000FF, ptFullRect, ps1, 0, 0);
    EXPECT_EQ(Painted(), (std::vector<QPoint>{{50, 50}}));
}

struct PenColorCase
{
    const char* name;
    bool saturated, monochrome;
    QRgb expected;
};

void PrintTo(const PenColorCase& c, std::ostream* os) { *os << c.name; }

class PenColors : public GdiCanvasTest, public ::testing::WithParamInterface<PenColorCase>
{
};

TEST_P(PenColors, HalfTransparentRed)
{
    const PenColorCase& c = GetParam();
    FCanvas->SetSaturated(c.saturated);
    FCanvas->SetMonochrome(c.monochrome);
    FCanvas->Pen()->SetColor(0x80FF0000);
    FCanvas->DrawLine(At(10, 20), At(90, 20));
    const std::vector<QPoint> painted = Painted();
    ASSERT_EQ(painted.size(), 80u) << "a flat end: 80 pixels long";
    for (const QPoint& p : painted)
        EXPECT_EQ(qUnpremultiply(FImage.pixel(p)), c.expected) << std::hex << FImage.pixel(p);
}

INSTANTIATE_TEST_SUITE_P(Cases, PenColors,
                         ::testing::Values(PenColorCase{"SaturatedIsOpaqueRed", true, false, 0xFFFF0000},
                                           PenColorCase{"MonochromeIsOpaqueBlack", false, true, 0xFF000000},
                                           PenColorCase{"PlainIsHalfRed", false, false, 0x80FF0000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiCanvasTest, ColourSettingsChangedAfterDrawingTakeEffect)
{
    FCanvas->Pen()->SetColor(0x80FF0000);
    FCanvas->DrawLine(At(10, 20), At(90, 20));
    FCanvas->SetSaturated(true);
    FCanvas->DrawLine(At(10, 30), At(90, 30));
    EXPECT_EQ(FImage.pixel(50, 30), 0xFFFF0000u);
}

TEST_F(GdiCanvasTest, LinesOfFewerThanTwoPointsDrawNothing)
{
    FCanvas->DrawLine(TDynCoordFArray{At(10, 10)});
    FCanvas->DrawPolygon(TDynCoordFArray{At(10, 10)});
    EXPECT_TRUE(Painted().empty());
    FCanvas->DrawPolygon(TDynCoordFArray{At(10, 10), At(20, 10)});
    EXPECT_EQ(Painted().size(), 11u) << "a closed two-point figure";
}

// Antialiased lines keep their points between pixels: a line a quarter of a
// pixel below a row's centre shades that row three times as much as the row
// above it, where whole pixels would shade both alike. Standard quality
// keeps whole pixels.
TEST_F(GdiCanvasTest, AntialiasedLinesKeepTheirPointsBetweenPixels)
{
    FCanvas->SetQuality(rqBest);
    FCanvas->DrawLine(TDynCoordFArray{At(10, 30.25), At(90, 30.25)});
    const int above = qAlpha(FImage.pixel(50, 29)), on = qAlpha(FImage.pixel(50, 30));
    EXPECT_GT(above, 0);
    EXPECT_GT(on, 2 * above) << "row 29: " << above << ", row 30: " << on;
    EXPECT_EQ(qAlpha(FImage.pixel(50, 31)), 0);
    FCanvas->DrawPolygon(TDynCoordFArray{At(10, 60.25), At(40, 60.25), At(40, 80), At(10, 60.25)});
    EXPECT_GT(qAlpha(FImage.pixel(20, 59)), 0);
    EXPECT_GT(qAlpha(FImage.pixel(20, 60)), 2 * qAlpha(FImage.pixel(20, 59))) << "outlines alike";

    FImage.fill(Qt::transparent);
    FCanvas->SetQuality(rqStandard);
    FCanvas->DrawLine(TDynCoordFArray{At(10, 30.25), At(90, 30.25)});
    EXPECT_EQ(qAlpha(FImage.pixel(50, 29)), 0);
    EXPECT_EQ(qAlpha(FImage.pixel(50, 30)), 255);
}

TEST_F(GdiCanvasTest, AHatchSpacingOfOnePixelIsDrawnAtFour)
{
    TMCBrushData b = FCanvas->Brush()->Data();
    b.HatchStyle = hsSimple;
    b.SizeY = b.SizeX = {1, muPixel};
    b.BgColor = 0x00FFFFFF;
    b.FgColor = 0xFF00FF00;
    FCanvas->Brush()->SetData(b);
    FCanvas->FillPolygons(TLines{{At(10.3, 10.3), At(80.3, 10.3), At(80.3, 80.3), At(10.3, 80.3), At(10.3, 10.3)}});
    std::set<int> rows, columns;
    for (const QPoint& p : Painted()) {
        rows.insert(p.y());
        columns.insert(p.x());
    }
    ASSERT_GE(rows.size(), 10u);
    for (auto it = std::next(rows.begin()); it != rows.end(); ++it)
        EXPECT_EQ(*it - *std::prev(it), 4);
    EXPECT_GT(columns.size(), 60u) << "the lines run across the area";
}

TEST_F(GdiCanvasTest, SolidFillWithoutBackgroundPaintsOnlyTheForeground)
{
    FCanvas->Brush()->AssignSolid(0xFF0000FF);
    FCanvas->FillPolygons(TLines{{At(10, 10), At(30, 10), At(30, 30), At(10, 30)}});
    const std::vector<QPoint> painted = Painted();
    ASSERT_FALSE(painted.empty());
    for (const QPoint& p : painted)
        EXPECT_EQ(FImage.pixel(p), 0xFF0000FFu);
    // A hole stays empty.
    FImage.fill(Qt::transparent);
    FCanvas->FillPolygons(TLines{{At(10, 10), At(40, 10), At(40, 40), At(10, 40)},
                                 {At(20, 20), At(30, 20), At(30, 30), At(20, 30)}});
    EXPECT_TRUE(IsPainted(15, 15));
    EXPECT_FALSE(IsPainted(25, 25));
}

TEST_F(GdiCanvasTest, ATwoPointRingWithAnOpaqueBackgroundPaintsNothing)
{
    TMCBrushData b = FCanvas->Brush()->Data();
    b.HatchStyle = hsSimpleCross;
    b.BgColor = 0xFFFFFF00;
    FCanvas->Brush()->SetData(b);
    FCanvas->FillPolygons(TLines{{At(10, 10), At(60, 60)}});
    EXPECT_TRUE(Painted().empty());
}

TEST_F(GdiCanvasTest, ThreePixelTextIsAFaintLineThreePixelsWide)
{
    FCanvas->Font()->Assign("Arial", {3, muPixel}, TMapFontStyles{}, {jhLeft, jvTop}, 0xFF0000FF);
    FCanvas->DrawString(At(20, 50), 0, 1, 0, QStringLiteral("Silnice"));
    const std::vector<QPoint> painted = Painted();
    ASSERT_FALSE(painted.empty());
    std::set<int> rows;
    for (const QPoint& p : painted) {
        rows.insert(p.y());
        EXPECT_EQ(qAlpha(FImage.pixel(p)), 64);
    }
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_GT(Bounds().width(), 5);
}

struct CapCase
{
    const char* name;
    QPoint from, to;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class Caps : public GdiCanvasTest, public ::testing::WithParamInterface<CapCase>
{
};

TEST_P(Caps, PointAlongTheLine)
{
    const CapCase& c = GetParam();
    const QPoint d = (c.to - c.from) / std::max(std::abs(c.to.x() - c.from.x()), std::abs(c.to.y() - c.from.y()));
    const QPoint n(-d.y(), d.x());
    FCanvas->Pen()->SetWidth({2, muPixel});
    FCanvas->DrawLine(At(c.from.x(), c.from.y()), At(c.to.x(), c.to.y()));
    EXPECT_FALSE(IsPainted(c.to.x() + 3 * d.x(), c.to.y() + 3 * d.y())) << "no cap: the line ends";

    FImage.fill(Qt::transparent);
    FCanvas->Pen()->SetEndCap(lcArrow);
    FCanvas->Pen()->SetEndCapZoom({lcwLarge, lchLarge});
    FCanvas->Pen()->SetEndCapShift(lcsCenter);
    FCanvas->DrawLine(At(c.from.x(), c.from.y()), At(c.to.x(), c.to.y()));
    // The arrow's tip lies 4 widths beyond the end, its wings 4 widths back
    // and 4 across; nothing beyond the tip.
    const QPoint tip = c.to + 7 * d;
    EXPECT_TRUE(IsPainted(tip.x(), tip.y()));
    const QPoint wing1 = c.to - 7 * d + 7 * n, wing2 = c.to - 7 * d - 7 * n;
    EXPECT_TRUE(IsPainted(wing1.x(), wing1.y()));
    EXPECT_TRUE(IsPainted(wing2.x(), wing2.y()));
    const QPoint beyond = c.to + 11 * d;
    EXPECT_FALSE(IsPainted(beyond.x(), beyond.y()));
    // The start has no cap.
    const QPoint before = c.from - 3 * d;
    EXPECT_FALSE(IsPainted(before.x(), before.y()));
}

INSTANTIATE_TEST_SUITE_P(Cases, Caps,
                         ::testing::Values(CapCase{"ZeroDegrees", {20, 50}, {70, 50}},
                                           CapCase{"NinetyDegrees", {50, 20}, {50, 70}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiCanvasTest, TriangleDashCapsEndInAPoint)
{
    FCanvas->Pen()->SetWidth({8, muPixel});
    FCanvas->Pen()->SetDashCap(dcTriangle);
    FCanvas->DrawLine(At(20, 50), At(70, 50));
    EXPECT_TRUE(IsPainted(72, 50)) << "the tip beyond the end";
    EXPECT_FALSE(IsPainted(72, 47)) << "narrower than the line";
    EXPECT_TRUE(IsPainted(17, 50));
}

TEST_F(GdiCanvasTest, TwoClipsThreeRestoresBringBothClipsBackAndLogOnce)
{
    karbo::test::LogCapture log;
    FCanvas->Brush()->AssignSolid(0xFF000000);
    const TLines all = {{At(0, 0), At(101, 0), At(101, 101), At(0, 101)}};
    FCanvas->ClipArea({{At(0, 0), At(50, 0), At(50, 101), At(0, 101)}}); // left
    FCanvas->ClipArea({{At(0, 0), At(101, 0), At(101, 50), At(0, 50)}}); // top
    FCanvas->FillPolygons(all);
    EXPECT_TRUE(IsPainted(20, 20));
    EXPECT_FALSE(IsPainted(80, 20));
    EXPECT_FALSE(IsPainted(20, 80));

    FCanvas->ClipRestore();
    FImage.fill(Qt::transparent);
    FCanvas->FillPolygons(all);
    EXPECT_TRUE(IsPainted(20, 80));
    EXPECT_FALSE(IsPainted(80, 20));

    FCanvas->ClipRestore();
    FImage.fill(Qt::transparent);
    FCanvas->FillPolygons(all);
    EXPECT_TRUE(IsPainted(80, 80));

    FCanvas->ClipRestore();
    EXPECT_EQ(log.Lines(mtErr), QStringList{"TMapCanvasGdi: Neodpovídá počet ClipArea a ClipRestore"});
}

TEST_F(GdiCanvasTest, AnEmptyClipAreaChangesNothing)
{
    FCanvas->Brush()->AssignSolid(0xFF000000);
    FCanvas->ClipArea({});
    FCanvas->FillPolygons({{At(0, 0), At(101, 0), At(101, 101), At(0, 101)}});
    EXPECT_TRUE(IsPainted(90, 90));
    karbo::test::LogCapture log;
    FCanvas->ClipRestore();
    EXPECT_TRUE(log.Lines(mtErr).isEmpty());
}

TEST_F(GdiCanvasTest, TestIdentFindsThePaintAndClearsIt)
{
    FCanvas->DrawPoint(At(30, 30), 0xFFFF0000, ptFullRect, ps1, 0, 0);
    EXPECT_FALSE(FCanvas->TestIdent({At(40, 40), At(60, 60), 0}));
    EXPECT_TRUE(FCanvas->TestIdent({At(25, 25), At(35, 35), 0}));
    EXPECT_TRUE(Painted().empty());
    EXPECT_FALSE(FCanvas->TestIdent({At(25, 25), At(35, 35), 0}));
}

// A square of 20 m about the view's centre, turned by the rectangle's angle
// in a view turned by its own; a dot at a point of the square's own frame.
struct IdentTurnCase
{
    const char* name;
    float viewRotation;
    float rectAngle;
    double alongY, alongX; // the dot, from the centre in the square's own axes
    bool inside;
};

void PrintTo(const IdentTurnCase& c, std::ostream* os) { *os << c.name; }

class TestIdentTurned : public GdiCanvasTest, public ::testing::WithParamInterface<IdentTurnCase>
{
};

TEST_P(TestIdentTurned, FindsWhatIsPaintedInTheTurnedSquareOnly)
{
    const IdentTurnCase& c = GetParam();
    FCanvas->Projection()->SetProjection(0.0254, {0, 0}, 1, c.viewRotation);
    const TMapCoordF centre(0, 0);
    const TMapRectF square = InflateRectF(MakeRectF(centre, c.rectAngle), 10, 10);
    TTransformation own;
    own.Rotation(centre, c.rectAngle);
    const TMapCoordF dot = own.T(TMapCoordF(c.alongY, c.alongX));
    ASSERT_EQ(CoordInRect(dot, square), c.inside);
    FCanvas->DrawPoint(dot, 0xFFFF0000, ptFullRect, ps1, 0, 0);
    ASSERT_EQ(Painted().size(), 1u);
    EXPECT_EQ(FCanvas->TestIdent(square), c.inside);
}

// Dots near the corners off the diagonal of the two stored corners, which
// is all a test of those corners' pixels sees of a turned square; dots
// within the square's bounding box but outside the square.
INSTANTIATE_TEST_SUITE_P(
    Cases, TestIdentTurned,
    ::testing::Values(IdentTurnCase{"UprightInside", 0, 0, 8, -8, true},
                      IdentTurnCase{"UprightOutside", 0, 0, 0, 12, false},
                      IdentTurnCase{"TurnedSquareOnTheStoredDiagonal", 0, float(M_PI / 4), 8, 8, true},
                      IdentTurnCase{"TurnedSquareOffTheStoredDiagonal", 0, float(M_PI / 4), 8, -8, true},
                      IdentTurnCase{"TurnedSquareInItsBoxOnly", 0, float(M_PI / 4), 0, 12.5, false},
                      IdentTurnCase{"TurnedViewOffTheStoredDiagonal", float(M_PI / 6), 0, -8, 8, true},
                      IdentTurnCase{"TurnedViewNearAnEdge", float(M_PI / 6), 0, 9, 0, true},
                      IdentTurnCase{"TurnedViewInItsBoxOnly", float(M_PI / 6), 0, 12.5, 0, false},
                      IdentTurnCase{"BothTurnedInside", float(M_PI / 6), float(M_PI / 9), -8, 8, true},
                      IdentTurnCase{"BothTurnedOutside", float(M_PI / 6), float(M_PI / 9), 0, -12.5, false}));

TEST_F(GdiCanvasTest, AHitClearsTheRectanglesBoundingBoxOnly)
{
    FCanvas->DrawPoint(At(30, 30), 0xFFFF0000, ptFullRect, ps1, 0, 0);
    FCanvas->DrawPoint(At(80, 80), 0xFF00FF00, ptFullRect, ps1, 0, 0);
    EXPECT_TRUE(FCanvas->TestIdent({At(25, 25), At(35, 35), 0}));
    EXPECT_EQ(Painted(), (std::vector<QPoint>{{80, 80}}));
    EXPECT_FALSE(FCanvas->TestIdent({At(25, 25), At(35, 35), 0}));
    EXPECT_TRUE(FCanvas->TestIdent({At(75, 75), At(85, 85), 0}));
    EXPECT_TRUE(Painted().empty());
}

TEST_F(GdiCanvasTest, AHitOnATurnedRectangleClearsAllOfIt)
{
    const TMapRectF square = InflateRectF(MakeRectF(At(50, 50), float(M_PI / 4)), 10, 10);
    const auto corners = MapRectToCoords(square);
    FCanvas->Brush()->AssignSolid(0xFF0000FF);
    FCanvas->FillPolygon(TDynCoordFArray(corners.begin(), corners.end()));
    FCanvas->DrawPoint(At(5, 5), 0xFF00FF00, ptFullRect, ps1, 0, 0);
    const size_t painted = Painted().size();
    ASSERT_GT(painted, 350u);
    EXPECT_TRUE(FCanvas->TestIdent(square));
    // The dot far off the square stays for a later test.
    EXPECT_EQ(Painted(), (std::vector<QPoint>{{5, 5}}));
    EXPECT_FALSE(FCanvas->TestIdent(square));
}

struct BoundCase
{
    const char* name;
    THorzJustification horz;
    TVertJustification vert;
    float rotation;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class StringBounds : public GdiCanvasTest, public ::testing::WithParamInterface<BoundCase>
{
};

TEST_P(StringBounds, DrawStringPaintsInsideItsBoundPolygon)
{
    const BoundCase& c = GetParam();
    FCanvas->Font()->Assign("Arial", {14, muPixel}, TMapFontStyles{}, {c.horz, c.vert}, 0xFF000000);
    const QString text = QStringLiteral("Žluťák\nyg");
    FCanvas->DrawString(At(50, 50), c.rotation, 1, 0, text);
    const TDynCoordFArray box = FCanvas->StringBoundPolygon(At(50, 50), c.rotation, 1, 0, text);
    ASSERT_EQ(box.size(), 4);
    QPolygonF poly;
    for (const TMapCoordF& p : box)
        poly << QPointF(50 - p.Y, 50 + p.X);
    // How far a pixel's centre lies outside the box (0 inside).
    const auto distance = [&poly](const QPointF& c) {
        if (poly.containsPoint(c, Qt::WindingFill))
            return 0.0;
        double best = 1e9;
        for (int i = 0; i < 4; ++i) {
            const QPointF a = poly[i], b = poly[(i + 1) % 4];
            const QPointF d = b - a;
            const double t = std::clamp(QPointF::dotProduct(c - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
            const QPointF q = a + t * d - c;
            best = std::min(best, std::hypot(q.x(), q.y()));
        }
        return best;
    };
    const std::vector<QPoint> painted = Painted();
    ASSERT_GT(painted.size(), 30u);
    // The line's anchor is a whole pixel and a pixel is a square: a painted
    // pixel's centre lies within one pixel of the box.
    int outside = 0;
    for (const QPoint& p : painted)
        if (distance(QPointF(p.x() + 0.5, p.y() + 0.5)) > 1.0)
            ++outside;
    EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringBounds,
                         ::testing::Values(BoundCase{"LeftTop", jhLeft, jvTop, 0},
                                           BoundCase{"CenterCenter", jhCenter, jvCenter, 0},
                                           BoundCase{"RightBottom", jhRight, jvBottom, 0},
                                           BoundCase{"LeftBaseLine", jhLeft, jvBaseLine, 0},
                                           BoundCase{"TurnedCenterTop", jhCenter, jvTop, 0.7f},
                                           BoundCase{"TurnedRightBaseLine", jhRight, jvBaseLine, -2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiCanvasTest, OutlinedTextIsFilledAndStroked)
{
    FCanvas->Font()->Assign("Arial", {30, muPixel}, TMapFontStyles{fsBold}, {jhCenter, jvCenter}, {2, muPixel},
                            0xFFFF0000, 0xFF0000FF);
    FCanvas->DrawString(At(50, 50), 0, 1, 0, QStringLiteral("OH"));
    int outline = 0, fill = 0;
    for (const QPoint& p : Painted()) {
        if (FImage.pixel(p) == 0xFFFF0000)
            ++outline;
        if (FImage.pixel(p) == 0xFF0000FF)
            ++fill;
    }
    EXPECT_GT(outline, 50);
    EXPECT_GT(fill, 20);
}

TEST(GdiCanvasDevices, APictureRecordsWhatIsDrawn)
{
    QPicture picture;
    {
        const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromDevice(&picture, 51, 51);
        canvas->Projection()->SetProjection(0.0254, {0, 0}, 1, 0);
        canvas->Pen()->SetColor(0xFF00FF00);
        canvas->DrawLine(TMapCoordF{10, 0}, TMapCoordF{-10, 0});
    }
    QImage image(51, 51, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        picture.play(&p);
    }
    EXPECT_EQ(image.pixel(25, 25), 0xFF00FF00u);
    EXPECT_EQ(qAlpha(image.pixel(25, 10)), 0);
}

TEST(GdiCanvasDevices, AForeignPainterAndProjectionStayTheCallers)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    auto projection = std::make_shared<TMapProjection>(60, 40);
    projection->SetProjection(0.0254, {0, 0}, 1, 0);
    {
        const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromPainter(&painter, projection);
        EXPECT_EQ(canvas->Projection(), projection);
        canvas->DrawPoint({0, 0}, 0xFFFF00FF, ptFullRect, ps1, 0, 0);
    }
    EXPECT_TRUE(painter.isActive()) << "the canvas leaves the painter to its owner";
    painter.end();
    EXPECT_EQ(image.pixel(30, 20), 0xFFFF00FFu);
}

// A page's margin and a sheet's place on it move the painter before the map
// canvas takes it: a picture lands where the canvas's lines do, also when it
// is recorded for a later page.
TEST(GdiCanvasDevices, PicturesOnAMovedPainterStayWithTheLines)
{
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    auto picture = TGdiPicture::Create();
    picture->LoadFromImage(red);
    for (const bool recorded : {false, true}) {
        QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPicture page;
        {
            QPainter painter;
            recorded ? painter.begin(&page) : painter.begin(&image);
            painter.translate(30, 12);
            auto projection = std::make_shared<TMapProjection>(40, 40);
            projection->SetProjection(0.0254, {0, 0}, 1, 0);
            const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromPainter(&painter, projection);
            canvas->SetQuality(rqStandard);
            // Canvas pixels (10, 10) to (30, 30): map Y = 20 - x, X = y - 20.
            canvas->DrawImage(picture, {10, -10}, {-10, -10}, {10, 10}, 0xFFFFFFFF, 0, 0, 1, 255);
            painter.end();
        }
        if (recorded) {
            QPainter player(&image);
            page.play(&player);
        }
        QRect painted;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    painted |= QRect(x, y, 1, 1);
        EXPECT_EQ(painted, QRect(40, 22, 20, 20)) << (recorded ? "recorded" : "direct");
    }
}

TEST_F(GdiCanvasTest, BestQualityAntialiasesStandardDoesNot)
{
    FCanvas->DrawLine(At(10, 10), At(90, 37));
    for (const QPoint& p : Painted())
        EXPECT_EQ(qAlpha(FImage.pixel(p)), 255);
    FImage.fill(Qt::transparent);
    FCanvas->SetQuality(rqBest);
    FCanvas->DrawLine(At(10, 10), At(90, 37));
    int partial = 0;
    for (const QPoint& p : Painted())
        if (qAlpha(FImage.pixel(p)) < 255)
            ++partial;
    EXPECT_GT(partial, 10);
    // A monochrome canvas stays sharp.
    FImage.fill(Qt::transparent);
    FCanvas->SetMonochrome(true);
    FCanvas->SetQuality(rqBest);
    FCanvas->DrawLine(At(10, 10), At(90, 37));
    for (const QPoint& p : Painted())
        EXPECT_EQ(qAlpha(FImage.pixel(p)), 255);
}

TEST_F(GdiCanvasTest, PicturesGoOntoTheirThreeCorners)
{
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    auto picture = TGdiPicture::Create();
    picture->LoadFromImage(red);
    // Upper left (20, 30), upper right (60, 30), lower left (20, 50).
    FCanvas->DrawImage(picture, At(20, 30), At(60, 30), At(20, 50), 0xFFFFFFFF, 0, 0, 1, 255);
    EXPECT_EQ(Bounds(), QRect(20, 30, 40, 20));
    EXPECT_EQ(FImage.pixel(40, 40), 0xFFFF0000u);

    FImage.fill(Qt::transparent);
    FCanvas->DrawImage(picture, At(20, 30), At(60, 30), At(20, 50), 0xFFFFFFFF, 0, 0, 1, 0);
    EXPECT_TRUE(Painted().empty()) << "alpha 0 draws nothing";

    // Half alpha halves the picture's alpha.
    FCanvas->DrawImage(picture, At(20, 30), At(60, 30), At(20, 50), 0xFFFFFFFF, 0, 0, 1, 128);
    EXPECT_NEAR(qAlpha(FImage.pixel(40, 40)), 128, 1);

    // A tint turns the picture grey and adds the colour.
    FImage.fill(Qt::transparent);
    FCanvas->DrawImage(picture, At(20, 30), At(60, 30), At(20, 50), 0xFF000080, 0, 0, 1, 255);
    const QRgb tinted = FImage.pixel(40, 40);
    EXPECT_NEAR(qRed(tinted), 84, 1);   // 0.33 of full red
    EXPECT_NEAR(qGreen(tinted), 84, 1);
    EXPECT_NEAR(qBlue(tinted), 84 + 128, 1);

    // At its natural size, centred on its pixel.
    FImage.fill(Qt::transparent);
    FCanvas->DrawImage(picture, At(50, 50));
    EXPECT_EQ(Bounds(), QRect(45, 45, 10, 10));
}

TEST_F(GdiCanvasTest, CirclesByRadius)
{
    FCanvas->DrawCircle(At(50, 50), 20);
    EXPECT_EQ(Bounds(), QRect(30, 30, 41, 41));
    EXPECT_FALSE(IsPainted(50, 50));
    FImage.fill(Qt::transparent);
    FCanvas->Brush()->AssignSolid(0xFF00FF00);
    FCanvas->FillCircle(At(50, 50), 20);
    EXPECT_TRUE(IsPainted(50, 50));
    EXPECT_FALSE(IsPainted(50, 75));
}

} // namespace

// A device that another painter holds (a redraw reached while the map is
// being painted) cannot be painted by a new canvas: its texts, outlined ones
// too, are measured and drawn without a crash, and nothing of them appears.
TEST(GdiCanvasOnABusyDevice, TextsAreMeasuredAndDrawNothing)
{
    QImage image(101, 101, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter holder(&image);
    const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromDevice(&image, 101, 101);
    ASSERT_TRUE(canvas);
    canvas->Projection()->SetProjection(0.0254, {0, 0}, 1, 0);
    canvas->Font()->Assign("Arial", {8, muPixel}, TMapFontStyles{}, {jhLeft, jvTop}, 0xFF0000FF);
    EXPECT_GT(canvas->StringWidth(QStringLiteral("Nehoda")), 0.f);
    canvas->DrawString({0, 0}, 0, 1, 0, QStringLiteral("Nehoda"));
    canvas->Font()->SetOutlineColor(0xFF00FF00);
    canvas->Font()->SetOutlineWidth({2, muPixel});
    canvas->DrawString({0, 0}, 0, 1, 0, QStringLiteral("Nehoda"));
    holder.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

} // namespace mapcanvasgditest
