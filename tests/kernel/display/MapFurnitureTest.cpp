/*
 * Exercises the drawing of a scale bar, a north arrow and a location mark by letting the draw
 * functions work on a canvas that stores figures in lists instead of painting them. The lists fill
 * in drawing order, so an index such as Fills[0] stands for a certain figure, and a change in the
 * order of drawing shows up as a failure. Expected sizes come from the canvas's own projection,
 * which turns pixels into map metres. One scale bar test instead paints into a real image and
 * measures the dark pixels, and another captures the log and counts dialogs.
 */
#include "kernel/base/Geometry.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/display/MapCanvas.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapFurniture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mapfurnituretest {

namespace {

constexpr double Pi = std::numbers::pi;

struct TRecordedString
{
    TMapCoordF Pos;
    float Rotation;
    QString Text;
    TJustification Justify;
};

// One ring with the brush colour as 0xAARRGGBB; the top byte is the opacity that the shading tests
// look at.
struct TRecordedFill
{
    TDynCoordFArray Ring;
    uint32_t Color;
};

struct TRecordedCircle
{
    TMapCoordF Origin;
    double Radius;
    uint32_t Color;
    bool Filled;
};

// Records every figure with the colour it was drawn in. 400 x 300 pixels at
// 96 dpi and 1:1000 unless a test sets another view.
class RecordingCanvas : public TMapCanvas
{
public:
    // At this scale a pixel covers 1000 * 0.0254 / 96 = 0.2646 m, so the view spans about 105.8 x
    // 79.4 m around Center. Rotation is in radians.
    explicit RecordingCanvas(float Rotation = 0, const TMapCoordF& Center = {0, 0}) : TMapCanvas(400, 300)
    {
        Projection()->SetProjection(96, Center, 1000, Rotation);
    }
    using TMapCanvas::DrawLine;
    using TMapCanvas::FillPolygon;
    using TMapCanvas::FillPolygons;

    // An override hides the base overloads of the same name, which is why the using declarations
    // above bring them back. Lines and outlines are stored as bare points, without pen colour.
    void DrawLine(const TDynCoordFArray& Line) override { Lines.append(Line); }
    void DrawPolygon(const TDynCoordFArray& Line) override { Outlines.append(Line); }
    // Stores one entry per ring, not per call, so the fill counts in the tests are counts of
    // rings. The brush colour is read at once because the drawing code may change the brush before
    // the next figure.
    void FillPolygons(const TLines& Rings) override
    {
        for (const TDynCoordFArray& r : Rings)
            Fills.append({r, Brush()->FgColor()});
    }
    void DrawCircle(const TMapCoordF& Origin, double Radius) override
    {
        Circles.append({Origin, Radius, Pen()->Color(), false});
    }
    void FillCircle(const TMapCoordF& Origin, double Radius) override
    {
        Circles.append({Origin, Radius, Brush()->FgColor(), true});
    }
    // The two unnamed sizes are dropped. Justification is not an argument, so it is taken from the
    // font as it is set at the moment of the call.
    void DrawString(const TMapCoordF& Pos, float Rotation, float, float, const QString& Text) override
    {
        Strings.append({Pos, Rotation, Text, Font()->Justify()});
    }
    void DrawImage(const IPicturePtr&, const TMapCoordF&, const TMapCoordF&, const TMapCoordF&, uint32_t, float,
                   float, float, uint8_t) override
    {
    }
    // Images leave no trace in the lists, so Empty() says nothing about them.
    void DrawImage(const IPicturePtr&, const TMapCoordF&) override {}

    bool Empty() const
    {
        return Lines.isEmpty() && Outlines.isEmpty() && Fills.isEmpty() && Circles.isEmpty() && Strings.isEmpty();
    }
    QStringList Texts() const
    {
        QStringList r;
        for (const TRecordedString& s : Strings)
            r << s.Text;
        return r;
    }
    // Map to window pixels, for checks on what is left, right, above or below on the screen, where
    // pixel Y grows downwards.
    TPointF Pixel(const TMapCoordF& P) const { return Projection()->TransformR2WF(P); }

    TLines Lines;
    TLines Outlines;
    QList<TRecordedFill> Fills;
    QList<TRecordedCircle> Circles;
    QList<TRecordedString> Strings;
};

// Length in map metres, independent of the view's rotation.
double Distance(const TMapCoordF& A, const TMapCoordF& B) { return std::hypot(A.Y - B.Y, A.X - B.X); }

const TMapSize BarHeight{20, muPixel};
const TMapSize Thin{1, muPixel};
const TMapSize Font{8, muPixel};
// Coordinates are given as Y, then X. Y grows to the west and X to the south, so in an unturned
// view a larger Y lies further left and a larger X further down.
const TMapCoordF Corner{-50, -30};

// ---------------------------------------------------------------- scale bar

struct StepCase
{
    const char* Name;
    TMapUnit Units;
    TMapSize Width;
    const char* Label;
    int Parts;
    double Length; // metres at 1:1000 and 96 dpi
    // Text expected before the "0" and the end label; null means that no such text is drawn.
    const char* Middle;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is reported by its name
// instead of as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.Name; }

class ScaleSteps : public ::testing::TestWithParam<StepCase>
{
};

// Ground length of one pixel, about 0.2646 m; a point is 1/72 inch and gives about 0.3528 m.
constexpr double PixelMetres = 1000 * 0.0254 / 96;
constexpr double PointMetres = 1000 * 0.0254 / 72;

TEST_P(ScaleSteps, TakeTheLongestStepShorterThanTheWidth)
{
    const StepCase& c = GetParam();
    RecordingCanvas canvas;
    DrawScale(canvas, c.Units, Corner, c.Width, BarHeight, Thin, Font, 0);

    // Without shading: the band, then one fill per part.
    ASSERT_EQ(canvas.Fills.size(), 1 + c.Parts);
    EXPECT_EQ(canvas.Fills[0].Color, 0xFFFFFFFFu);
    for (int i = 1; i <= c.Parts; ++i)
        EXPECT_EQ(canvas.Fills[i].Color, 0xFF000000u);
    const TDynCoordFArray& band = canvas.Fills[0].Ring;
    // The tolerance is relative above one metre and absolute below it: 5 m for the 5000 km bar,
    // but one micrometre for the 1 mm bar.
    EXPECT_NEAR(Distance(band[0], band[1]), c.Length, 1e-6 * std::max(1.0, c.Length));
    // The band starts at the right end, the corner's Y, and grows west.
    EXPECT_NEAR(band[0].Y, Corner.Y, 1e-9);
    EXPECT_GT(band[1].Y, band[0].Y);

    QStringList expected;
    if (c.Middle)
        expected << QString::fromUtf8(c.Middle);
    expected << QStringLiteral("0") << QString::fromUtf8(c.Label);
    EXPECT_EQ(canvas.Texts(), expected);
    // Counted from the end because the middle text, when there is one, comes first and shifts the
    // indices.
    const TRecordedString& zero = canvas.Strings[canvas.Strings.size() - 2];
    const TRecordedString& label = canvas.Strings.last();
    EXPECT_EQ(zero.Justify, (TJustification{jhLeft, jvBottom}));
    EXPECT_EQ(label.Justify, (TJustification{jhRight, jvBottom}));
    EXPECT_NEAR(Distance(zero.Pos, label.Pos), c.Length, 1e-6 * std::max(1.0, c.Length));
}

// The step must be strictly shorter than the width: 100 m gives 50 m, and 100.001 m gives 100 m. A
// width given in other units is converted first, so 120 pixels are 31.75 m and give 25 m. Below
// the first step the smallest bar is still drawn, and a huge width stops at the largest step. The
// number of parts follows the step: 50 m has five parts of 10 m, 200 m has four of 50 m.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleSteps,
    ::testing::Values(
        StepCase{"metres_100_gives_50", muMeter, {100, muMeter}, "50 m", 5, 50, "1 : 1 000"},
        StepCase{"metres_just_over_100", muMeter, {100.001, muMeter}, "100 m", 5, 100, "1 : 1 000"},
        StepCase{"metres_250_gives_200", muMeter, {250, muMeter}, "200 m", 4, 200, "1 : 1 000"},
        StepCase{"metres_1mm_gives_1mm", muMeter, {0.001, muMeter}, "1 mm", 5, 0.001, "1 : 1 000"},
        StepCase{"metres_below_1mm", muMeter, {0.0002, muMeter}, "1 mm", 5, 0.001, "1 : 1 000"},
        StepCase{"metres_huge", muMeter, {1e9, muMeter}, "5000 km", 5, 5000000, "1 : 1 000"},
        StepCase{"metres_width_in_pixels", muMeter, {120, muPixel}, "25 m", 5, 25, "1 : 1 000"},
        StepCase{"pixels_120", muPixel, {120, muPixel}, "100 px", 5, 100 * PixelMetres, "pixely"},
        StepCase{"pixels_below_first", muPixel, {5, muPixel}, "10 px", 5, 10 * PixelMetres, "pixely"},
        StepCase{"points_60", muPoint, {60, muPoint}, "50 pt", 5, 50 * PointMetres, "tisk. body"},
        StepCase{"points_250", muPoint, {250, muPoint}, "200 pt", 4, 200 * PointMetres, "tisk. body"},
        StepCase{"dynamic_3m", muDynamic, {3, muMeter}, "2 dyn", 2, 2, nullptr},
        StepCase{"dynamic_below_first", muDynamic, {0.5, muMeter}, "1 dyn", 1, 1, nullptr}));

TEST(ScaleBar, OpacityShadesBehindTheBarOnlyAboveZero)
{
    RecordingCanvas shaded;
    DrawScale(shaded, muMeter, Corner, {100, muMeter}, BarHeight, Thin, Font, 128);
    // The shade, the band and five parts. Opacity 128 becomes the alpha byte 0x80 of the first
    // fill.
    ASSERT_EQ(shaded.Fills.size(), 7);
    EXPECT_EQ(shaded.Fills[0].Color, 0x80FFFFFFu);
    RecordingCanvas bare;
    DrawScale(bare, muMeter, Corner, {100, muMeter}, BarHeight, Thin, Font, 0);
    EXPECT_EQ(bare.Fills.size(), 6);
    // At zero the shade is left out altogether, not drawn with zero alpha, so all the remaining
    // fills are opaque.
    for (const TRecordedFill& f : bare.Fills)
        EXPECT_EQ(f.Color >> 24, 0xFFu);
}

TEST(ScaleBar, PartsAlternateFromTheUpperHalfAtTheRightEnd)
{
    RecordingCanvas canvas;
    DrawScale(canvas, muMeter, Corner, {100, muMeter}, BarHeight, Thin, Font, 0);
    const double h = canvas.Projection()->MapSize(BarHeight);
    for (int i = 0; i < 5; ++i) {
        const TDynCoordFArray& part = canvas.Fills[1 + i].Ring;
        // Even parts start at 0.4 of the bar height and odd ones at 0.5. With h = 5.29 m that is
        // 2.12 m and 2.65 m below the corner. A width of 100 m gives the 50 m bar, hence the 10 m
        // shift in Y for each part.
        EXPECT_NEAR(part[0].X, Corner.X + h * (0.4 + 0.1 * (i % 2)), 1e-9) << i;
        EXPECT_NEAR(part[0].Y, Corner.Y + 10.0 * i, 1e-9) << i;
    }
    // Five parts filled and outlined, and the band outlined.
    EXPECT_EQ(canvas.Outlines.size(), 6);
    EXPECT_EQ(canvas.Lines.size(), 2);
}

TEST(ScaleBar, StaysParallelToTheWindowInATurnedView)
{
    const float turn = float(Pi / 6);
    RecordingCanvas canvas(turn, {-100, -200});
    DrawScale(canvas, muMeter, {-100, -200}, {100, muMeter}, BarHeight, Thin, Font, 0);
    for (const TRecordedFill& f : canvas.Fills) {
        // The corners run right to left along the bar and then down.
        const TPointF p0 = canvas.Pixel(f.Ring[0]), p1 = canvas.Pixel(f.Ring[1]), p2 = canvas.Pixel(f.Ring[2]);
        EXPECT_NEAR(p0.Y, p1.Y, 1e-2);
        EXPECT_LT(p1.X, p0.X);
        EXPECT_NEAR(p1.X, p2.X, 1e-2);
        EXPECT_GT(p2.Y, p1.Y);
    }
    // The text angle must cancel the view's rotation, so that the labels stay level along with the
    // bar.
    for (const TRecordedString& s : canvas.Strings)
        EXPECT_NEAR(s.Rotation + canvas.Projection()->Rotation(), 0, 1e-6) << s.Text.toStdString();
}

// The black pixels' bounding box of a bar drawn at the view centre.
QRect RenderedBar(float Rotation)
{
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block releases the canvas before the pixels are read. The bar's right end sits at
        // the view centre, which is pixel (150, 100) and does not move when the view turns.
        const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(96, {-100, -200}, 1000, Rotation);
        DrawScale(*canvas, muPixel, {-100, -200}, {120, muPixel}, {30, muPixel}, Thin, {10, muPixel}, 0);
    }
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only opaque, nearly black pixels count, which leaves out the transparent background,
            // the white fills and pale edge pixels.
            if (qAlpha(p) == 255 && qRed(p) < 64 && qGreen(p) < 64 && qBlue(p) < 64)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

TEST(ScaleBar, RendersTheSameUprightBarInATurnedView)
{
    const QRect upright = RenderedBar(0);
    const QRect turned = RenderedBar(float(Pi / 6));
    // 100 pixels long, and not 100 * cos 30 + 30 * sin 30 as a turned bar.
    EXPECT_NEAR(upright.width(), 101, 3);
    EXPECT_NEAR(turned.width(), upright.width(), 2);
    // Tilted by 30 degrees, the bar's length alone would add 100 * sin 30 = 50 pixels of height.
    EXPECT_NEAR(turned.height(), upright.height(), 2);
    EXPECT_NEAR(turned.right(), 150, 2);
}

TEST(ScaleBar, UnitOutsideTheEnumerationIsLoggedAndDrawsNothing)
{
    karbo::test::LogCapture log;
    int dialogs = 0;
    // Stands in for the message dialogs and counts them: the error must reach the log without a
    // dialog being shown.
    TMessagePresenterScope presenter([&dialogs](TAniDialogType, TMsgAlign, const QString&, const QString&, int,
                                                bool, bool, bool&) {
        ++dialogs;
        return true;
    });
    RecordingCanvas canvas;
    // Full opacity makes the test stricter, since not even the shade may be drawn before the units
    // are rejected.
    DrawScale(canvas, static_cast<TMapUnit>(7), Corner, {100, muMeter}, BarHeight, Thin, Font, 255);
    EXPECT_TRUE(canvas.Empty());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("DrawScale: neznámé jednotky")});
}

// -------------------------------------------------------------- north arrow

TEST(NorthArrow, UprightWithJtskInAnUnturnedView)
{
    RecordingCanvas canvas;
    const TMapCoordF c{-20, 30};
    DrawNorthArrow(canvas, c, rnJTSK, {40, muPixel}, Thin, 0);
    const double s = canvas.Projection()->MapSize(TMapSize{40, muPixel});
    // No shading: only the outline circle, then the two halves of the head.
    ASSERT_EQ(canvas.Circles.size(), 1);
    EXPECT_FALSE(canvas.Circles[0].Filled);
    EXPECT_NEAR(canvas.Circles[0].Radius, s / 2, 1e-9);
    ASSERT_EQ(canvas.Fills.size(), 2);
    EXPECT_EQ(canvas.Fills[0].Color, 0xFF000000u);
    EXPECT_EQ(canvas.Fills[1].Color, 0xFFFFFFFFu);
    // The tip points up the window: north, X smaller.
    const TMapCoordF tip = canvas.Fills[0].Ring[2];
    EXPECT_NEAR(tip.Y, c.Y, 1e-9);
    EXPECT_NEAR(tip.X, c.X - s / 2, 1e-9);
    const TPointF pc = canvas.Pixel(c), pt = canvas.Pixel(tip);
    EXPECT_NEAR(pt.X, pc.X, 1e-3);
    EXPECT_LT(pt.Y, pc.Y);
    // The black half lies east: right on the screen.
    EXPECT_LT(canvas.Fills[0].Ring[0].Y, c.Y);
    EXPECT_EQ(canvas.Texts(), (QStringList{QStringLiteral("S"), QStringLiteral("JTSK")}));
    for (const TRecordedString& t : canvas.Strings)
        EXPECT_EQ(t.Rotation, 0.0f);
    EXPECT_EQ(canvas.Lines.size(), 4);
}

TEST(NorthArrow, AstronomicalTurnsByTheConvergenceOfTheViewCentre)
{
    const TMapCoordF view{-740000, -1050000};
    RecordingCanvas canvas(0, view);
    // The arrow sits near the window's top left corner, away from the view centre, while the
    // expected angle is computed for the centre.
    const TMapCoordF c = canvas.Projection()->TransformWF2R({30, 30});
    DrawNorthArrow(canvas, c, rnAstronomical, {40, muPixel}, Thin, 200);
    const float g = GetMeridianConvergence(view);
    // Makes sure the convergence is large enough here that an unturned arrow could not pass the
    // checks below.
    ASSERT_GT(std::fabs(g), 0.01f);
    const double s = canvas.Projection()->MapSize(TMapSize{40, muPixel});

    ASSERT_EQ(canvas.Circles.size(), 2);
    EXPECT_TRUE(canvas.Circles[0].Filled);
    EXPECT_EQ(canvas.Circles[0].Color, 0xC8FFFFFFu);
    const TMapCoordF tip = canvas.Fills[0].Ring[2];
    EXPECT_NEAR(Distance(tip, c), s / 2, 1e-6);
    // The tip has turned away from grid north by g.
    const double angle = std::atan2(tip.Y - c.Y, c.X - tip.X);
    EXPECT_NEAR(std::fabs(angle), std::fabs(g), 1e-5);
    EXPECT_EQ(canvas.Texts(), (QStringList{QStringLiteral("S"), QStringLiteral("astr.")}));
    for (const TRecordedString& t : canvas.Strings)
        EXPECT_EQ(t.Rotation, g);
}

// ------------------------------------------------------------ location mark

TEST(LocationMark, UnsetPositionDrawsNothing)
{
    RecordingCanvas canvas;
    DrawLocationMark(canvas, {0, 0}, {10, muPixel}, 1, 500, 0xFF0000FF, true);
    // Coordinates within a fraction of a millimetre of zero count as unset too, whether or not a
    // distance is given.
    DrawLocationMark(canvas, {0.00005, -0.00005}, {10, muPixel}, 0, 0, 0xFF0000FF, true);
    EXPECT_TRUE(canvas.Empty());
}

TEST(LocationMark, AtDistanceZeroIsACircleWithACentreDot)
{
    RecordingCanvas canvas;
    const TMapCoordF p{-10, 20};
    DrawLocationMark(canvas, p, {10, muPixel}, 0.3f, 0, 0xC0112233, true);
    const double r = canvas.Projection()->MapSize(TMapSize{10, muPixel}) / 2;
    ASSERT_EQ(canvas.Circles.size(), 3);
    EXPECT_TRUE(canvas.Circles[0].Filled);
    // The disc is filled at half the opacity of the given colour, 0xC0 becoming 0x60, while
    // outline and dot keep the full value.
    EXPECT_EQ(canvas.Circles[0].Color, 0x60112233u);
    EXPECT_NEAR(canvas.Circles[0].Radius, r, 1e-9);
    EXPECT_FALSE(canvas.Circles[1].Filled);
    EXPECT_EQ(canvas.Circles[1].Color, 0xC0112233u);
    EXPECT_TRUE(canvas.Circles[2].Filled);
    EXPECT_EQ(canvas.Circles[2].Color, 0xC0112233u);
    EXPECT_NEAR(canvas.Circles[2].Radius, r / 2, 1e-9);
    // Distance zero leaves out both the pin and the label, even though a direction is passed and
    // the last argument is true.
    EXPECT_TRUE(canvas.Fills.isEmpty());
    EXPECT_TRUE(canvas.Strings.isEmpty());
    EXPECT_EQ(canvas.Pen()->Width(), (TMapSize{1, muPixel}));
}

TEST(LocationMark, PinPointsAlongTheDirection)
{
    RecordingCanvas canvas;
    const TMapCoordF p{-10, 20};
    const float direction = 1.1f;
    DrawLocationMark(canvas, p, {10, muPixel}, direction, 1500, 0xFF00FF00, false);
    const double r = canvas.Projection()->MapSize(TMapSize{10, muPixel}) / 2;
    ASSERT_EQ(canvas.Fills.size(), 1);
    const TDynCoordFArray& pin = canvas.Fills[0].Ring;
    // Eleven arc points followed by the tip, which closes the ring.
    ASSERT_EQ(pin.size(), 12);
    EXPECT_EQ(canvas.Outlines, TLines{pin});
    const TMapCoordF tip = pin.last();
    EXPECT_NEAR(Distance(tip, p), 1.5 * r, 1e-9);
    // Every arc point keeps at least 60 degrees away from the tip's side.
    for (int i = 0; i < 11; ++i) {
        EXPECT_NEAR(Distance(pin[i], p), r, 1e-9);
        // Cosine of the angle at the centre between an arc point and the tip, from the dot product
        // divided by both lengths, r and 1.5 r. At most 0.5 means at least 60 degrees.
        const double cosine = ((pin[i].Y - p.Y) * (tip.Y - p.Y) + (pin[i].X - p.X) * (tip.X - p.X)) / (r * 1.5 * r);
        EXPECT_LE(cosine, 0.5 + 1e-9) << i;
    }
    EXPECT_TRUE(canvas.Strings.isEmpty());
    // With a pin, the centre dot is the only circle left; the pin replaces the disc and its
    // outline.
    ASSERT_EQ(canvas.Circles.size(), 1);
    EXPECT_NEAR(canvas.Circles[0].Radius, r / 2, 1e-9);
}

TEST(LocationMark, DistanceLabelIsNeverUpsideDown)
{
    // Six view rotations times 48 directions, 7.5 degrees apart from -180 degrees, so that the
    // point where the text flips is crossed in differently turned views.
    for (double view : {0.0, Pi / 6, Pi / 2, 2.0, 3.5, 5.9}) {
        for (int step = 0; step < 48; ++step) {
            const float direction = float(step * Pi / 24 - Pi);
            RecordingCanvas canvas{float(view)};
            const TMapCoordF p{-10, 20};
            DrawLocationMark(canvas, p, {10, muPixel}, direction, 1500, 0xFF00FF00, true);
            ASSERT_EQ(canvas.Strings.size(), 1);
            const TRecordedString& label = canvas.Strings[0];
            EXPECT_EQ(label.Text, QStringLiteral("1,5 km"));
            // On the screen the text runs at the view's plus its own angle,
            // clockwise; it reads upright while that points rightwards.
            const double screen = canvas.Projection()->Rotation() + label.Rotation;
            // Text running exactly up or down has a cosine of zero, which rounding may push
            // slightly negative, hence the small margin.
            EXPECT_GE(std::cos(screen), -1e-6) << "view " << view << " direction " << direction;
            // Opposite the tip, at twice the radius.
            const double r = canvas.Projection()->MapSize(TMapSize{10, muPixel}) / 2;
            EXPECT_NEAR(Distance(label.Pos, p), 2 * r, 1e-6);
            // The tip is 1.5 r from the centre and the label 2 r, so the distance reaches 3.5 r
            // only if they lie on opposite sides in one line.
            EXPECT_NEAR(Distance(label.Pos, canvas.Fills[0].Ring.last()), 3.5 * r, 1e-6);
        }
    }
}

} // namespace

} // namespace mapfurnituretest
