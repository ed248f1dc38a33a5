// The arc and ellipse edit modes painted offscreen: the construction aids
// of a complete shape (foci, the grey polyline with its red vertices, the
// axes), the frame and angle handles of the basic construction, the
// construction points of the three-point one, and the size labels.
#include "EditArcWorld.h"

#include "kernel/base/CommonRoutines.h"

#include <algorithm>

namespace editarcpainttest {

using namespace editarcworld;

namespace {

using TMark = TRecordingCanvas::TMark;
using TSegment = TRecordingCanvas::TSegment;

// Paints an arc or ellipse mode into an offscreen image and checks the markers, lines and texts it
// draws. Shaped or Start gives the mode, Paint replaces Recorded with what that one paint drew,
// and the helpers here then filter that record by position and colour. A few checks also read the
// image itself, through the same window projection that Paint copies to its canvas. Recorded is
// shared state, so a check describes only the latest Paint, and a test that needs an earlier
// picture must examine it before painting again.
class PaintWorld : public ArcMode
{
public:
    // The marks drawn at P in Color.
    QList<TMark> MarksAt(const TMapCoordF& P, uint32_t Color) const
    {
        QList<TMark> out;
        for (const TMark& m : Recorded.Marks)
            if (m.Pos == P && m.Color == Color)
                out << m;
        return out;
    }
    // The colour is the one the pen had when the line was drawn, and the tests use it to tell the
    // groups apart: 0xFFD3D3D3 for the axes, 0xFF808080 for the angle lines. Polylines are
    // recorded separately and don't turn up here, even in the same colour.
    QList<TSegment> SegmentsIn(uint32_t Color) const
    {
        QList<TSegment> out;
        for (const TSegment& s : Recorded.Segments)
            if (s.Color == Color)
                out << s;
        return out;
    }
    // Direction matters: a segment drawn from P2 to P1 doesn't match, so the callers name the
    // centre first.
    static bool HasSegment(const QList<TSegment>& Segments, const TMapCoordF& P1, const TMapCoordF& P2)
    {
        return std::any_of(Segments.begin(), Segments.end(), [&](const TSegment& S) {
            return CoordDistance(S.P1, P1) < 1e-6 && CoordDistance(S.P2, P2) < 1e-6;
        });
    }
    QPoint Pixel(const TMapCoordF& P) const { return Win()->GetProjection()->TransformR2W(P); }
};

class ArcPaint : public PaintWorld, public ::testing::WithParamInterface<TKindCase>
{
};

TEST_P(ArcPaint, ACompleteShapeShowsItsFociPolylineAxesAndHandles)
{
    auto mode = Shaped(GetParam());
    ASSERT_TRUE(mode);
    const QImage image = Paint(mode);
    const TArcDescription d = Shape();
    // The foci lie on the longer semi-axis (AxisA, along X) at √(a² − b²).
    const double f = std::sqrt(d.AxisA * d.AxisA - d.AxisB * d.AxisB);
    // With the semi-axes 50 and 30, f is √(2500 − 900) = 40. The foci therefore fall between the
    // centre and the frame handles, which are black too, and the count of exactly one black mark
    // isn't disturbed by them.
    for (const TMapCoordF& focus : {O + TMapCoordF(0, f), O - TMapCoordF(0, f)}) {
        const QList<TMark> marks = MarksAt(focus, 0xFF000000);
        ASSERT_EQ(marks.size(), 1);
        EXPECT_EQ(marks.first().Type, ptStar);
        const QRgb px = image.pixel(Pixel(focus));
        EXPECT_LT(qGray(px), 0x80) << "a dark star at the focus";
    }
    // The polyline of the window in light grey, its vertices red, the first
    // one larger.
    const IMapProjectionPtr pr = Win()->GetProjection();
    // The curve is asked for with the projection that Paint used, so the two point lists can be
    // compared one to one.
    const TDynCoordFArray line = Obj(mode)->Coords(*pr);
    ASSERT_GT(line.size(), 2);
    const auto grey = std::find_if(Recorded.Polylines.begin(), Recorded.Polylines.end(),
                                   [](const TRecordingCanvas::TPolyline& P) { return P.Color == 0xFFD3D3D3; });
    ASSERT_NE(grey, Recorded.Polylines.end());
    EXPECT_EQ(grey->Points, line);
    ASSERT_EQ(Recorded.MarkSets.size(), 1);
    const QList<TMark>& vertices = Recorded.MarkSets.first();
    ASSERT_EQ(vertices.size(), line.size());
    for (const TMark& m : vertices) {
        EXPECT_EQ(m.Color, 0xFFFF0000u);
        EXPECT_EQ(m.Type, ptFullRect);
        EXPECT_EQ(m.Size, ps3);
    }
    // The larger first vertex is a separate DrawPoint call. The canvas records only outermost
    // calls, so the markers painted inside DrawPoints stay out of Marks and a single entry is left
    // here.
    const QList<TMark> first = MarksAt(line.first(), 0xFFFF0000);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.first().Size, ps5);
    // The axes, a tenth longer than the semi-axes.
    const QList<TSegment> aids = SegmentsIn(0xFFD3D3D3);
    // The count together with the four directions below rules out an extra or doubled line. The
    // ends lie 55 from the centre along X and 33 along Y.
    EXPECT_EQ(aids.size(), 4);
    EXPECT_TRUE(HasSegment(aids, O, O + TMapCoordF(0, 1.1 * d.AxisA)));
    EXPECT_TRUE(HasSegment(aids, O, O + TMapCoordF(1.1 * d.AxisB, 0)));
    EXPECT_TRUE(HasSegment(aids, O, O - TMapCoordF(0, 1.1 * d.AxisA)));
    EXPECT_TRUE(HasSegment(aids, O, O - TMapCoordF(1.1 * d.AxisB, 0)));
    // The centre and the eight frame handles as black vertex markers.
    EXPECT_FALSE(MarksAt(O, 0xFF000000).isEmpty());
    for (int h = 0; h < 8; ++h) {
        const TMapCoordF at = mode->FrameHandles()[size_t(h)];
        const QList<TMark> marks = MarksAt(at, 0xFF000000);
        ASSERT_EQ(marks.size(), 1) << h;
        EXPECT_EQ(marks.first().Type, ptFullRect);
    }
    // Coordinates are written Y first, so handle 1 is at (1020 + 30, 2020 + 50) = (1050, 2070) and
    // handle 5 is the opposite corner, (990, 1970).
    EXPECT_EQ(mode->FrameHandles()[1], O + TMapCoordF(d.AxisB, d.AxisA));
    EXPECT_EQ(mode->FrameHandles()[5], O - TMapCoordF(d.AxisB, d.AxisA));
    // The angle lines reach 100 pixels beyond the curve, in grey.
    const QList<TSegment> angles = SegmentsIn(0xFF808080);
    ASSERT_EQ(angles.size(), 2);
    for (const auto& [t, end] : {std::pair{d.StartAngle, mode->StartAngleHandle()},
                                 std::pair{d.EndAngle, mode->EndAngleHandle()}}) {
        const TMapCoordF p = PointOf(d, t);
        // The length is measured from the centre: the distance to the curve at this angle plus 100
        // pixels converted to map units. The next check puts the handle on the line through the
        // centre and that curve point.
        EXPECT_NEAR(CoordDistance(O, end), CoordDistance(O, p) + 100 * PixelSize(), 1e-6);
        EXPECT_NEAR(DistanceToLineAbs(end, O, p), 0, 1e-6);
        EXPECT_TRUE(HasSegment(angles, O, end));
        // Grey on the white image beyond the curve.
        const QRgb px = image.pixel(Pixel(Along(O, p, 1 + 20 * PixelSize() / CoordDistance(O, p))));
        // The alpha bits are forced on so that only the colour is compared with white. Nearly
        // equal red and blue then show a neutral tone, whatever shade the line's edge is blended
        // to.
        EXPECT_NE(px | 0xFF000000u, 0xFFFFFFFFu);
        EXPECT_NEAR(qRed(px), qBlue(px), 2);
    }
}

TEST_P(ArcPaint, AnIncompleteShapeShowsNoAidsAndKeepsTheHandlesOfTheLastPaint)
{
    auto mode = Shaped(GetParam());
    ASSERT_TRUE(mode);
    const auto handles = mode->FrameHandles();
    const TMapCoordF start = mode->StartAngleHandle();
    // Shaped has already painted the complete shape, which is how the handles read above got their
    // values. A zero semi-axis makes the shape incomplete, and the next paint must leave those
    // handles alone.
    Obj(mode)->SetAxisA(0);
    Paint(mode);
    EXPECT_TRUE(SegmentsIn(0xFFD3D3D3).isEmpty());
    EXPECT_TRUE(SegmentsIn(0xFF808080).isEmpty());
    EXPECT_TRUE(Recorded.MarkSets.isEmpty());
    EXPECT_TRUE(std::none_of(Recorded.Marks.begin(), Recorded.Marks.end(),
                             [](const TMark& M) { return M.Type == ptStar; }));
    EXPECT_EQ(mode->FrameHandles(), handles);
    EXPECT_EQ(mode->StartAngleHandle(), start);
}

TEST_P(ArcPaint, TheThreePointConstructionShowsItsPointsAndNoHandles)
{
    auto mode = Start(GetParam());
    ASSERT_TRUE(mode);
    UseThreePoints(mode);
    const TMapCoordF p[] = {{1000, 2000}, {1030, 2010}, {1010, 2040}};
    Click(mode, p[0]);
    Click(mode, p[1]);
    // Painted between the second and third click, while the shape is still unfinished, so exactly
    // the two points given so far may show.
    const QImage two = Paint(mode);
    for (int i = 0; i < 2; ++i) {
        const QList<TMark> marks = MarksAt(p[i], 0xFF0000FF);
        ASSERT_EQ(marks.size(), 1) << i;
        EXPECT_EQ(marks.first().Type, ptStar);
        EXPECT_EQ(marks.first().Size, ps7);
        const QRgb px = two.pixel(Pixel(p[i]));
        // On the white background blue and red are equal, so a clear surplus of blue can come only
        // from something drawn there.
        EXPECT_GT(qBlue(px), qRed(px) + 0x40) << "a blue star at the point";
    }
    EXPECT_TRUE(MarksAt(p[2], 0xFF0000FF).isEmpty());
    Click(mode, p[2]);
    ASSERT_TRUE(mode->IsActiveRect());
    Paint(mode);
    for (const TMapCoordF& q : p)
        EXPECT_EQ(MarksAt(q, 0xFF0000FF).size(), 1);
    // The circle's aids, without the basic construction's handles.
    EXPECT_EQ(SegmentsIn(0xFFD3D3D3).size(), 4);
    EXPECT_TRUE(SegmentsIn(0xFF808080).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArcPaint, ::testing::Values(ArcCase, EllipseCase),
                         [](const ::testing::TestParamInfo<TKindCase>& I) { return std::string(I.param.Name); });

// ---- size labels ---------------------------------------------------------------------------------------

struct TLabelCase
{
    const char* Name;
    TKindCase Kind;
    TShowSize Size;
    bool Lock;
    double AxisB, AxisA;
    // The labels expected.
    bool Length, LabelB, LabelA, Area;
};

void PrintTo(const TLabelCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Arc rows never expect an area and ellipse rows never a length. Rows with locked axes expect no
// AxisA label, since both semi-axes are the same. Pairs such as 18 and 22 sit on either side of a
// limit of 20 pixels, so they depend on the scale the test sets.
const TLabelCase LabelCases[] = {
    {"ArcAll", ArcCase, ssMedium, false, 30, 50, true, true, true, false},
    {"ArcLockedNoAxisA", ArcCase, ssLarge, true, 40, 40, true, true, false, false},
    // The middle of the arc 20 pixels or nearer the centre: no length.
    {"ArcShortNoLength", ArcCase, ssSmall, true, 18, 18, false, true, false, false},
    {"ArcShortLength", ArcCase, ssSmall, true, 22, 22, true, true, false, false},
    // A semi-axis shorter than its text and 10 pixels: no label.
    {"ArcTiny", ArcCase, ssLarge, true, 8, 8, false, false, false, false},
    {"ArcNone", ArcCase, ssNone, false, 30, 50, false, false, false, false},
    {"EllipseAll", EllipseCase, ssMedium, false, 30, 50, false, true, true, true},
    {"EllipseLocked", EllipseCase, ssSmall, true, 45, 45, false, true, false, true},
    {"EllipseNarrowNoArea", EllipseCase, ssMedium, false, 60, 28, false, true, true, false},
    {"EllipseWideArea", EllipseCase, ssMedium, false, 40, 32, false, true, true, true},
    {"EllipseNone", EllipseCase, ssNone, false, 30, 50, false, false, false, false},
};

class ArcLabels : public PaintWorld, public ::testing::WithParamInterface<std::tuple<TLabelCase, double>>
{
};

TEST_P(ArcLabels, AreWrittenWhereTheyFitAndReadUpright)
{
    const auto& [c, viewRotation] = GetParam();
    const IMapProjectionPtr pr = Win()->GetProjection();
    // Set before Shaped, because that already paints the mode in this projection. The scale also
    // decides which labels fit, as the limits are in pixels and the lengths in map units.
    pr->SetProjection(25.4, O, 1000, float(viewRotation));
    // Shape supplies the centre, angles and lock; its semi-axes are then replaced by those of the
    // row.
    TArcDescription d = Shape(c.Lock);
    d.AxisB = c.AxisB;
    d.AxisA = c.AxisA;
    auto mode = Shaped(c.Kind, d);
    ASSERT_TRUE(mode);
    mode->SetShowSize(c.Size);
    Paint(mode);
    const double rho = pr->Rotation();
    // Length and area are taken from the object itself, so these texts check the formatting and
    // the choice of labels, not the calculation of the values.
    const QString length = FloatToStrGrouped(1, false, mode->GetGrfObject()->LineLength()) + cz(" m");
    const QString b = FloatToStrGrouped(1, false, c.AxisB) + cz(" m");
    const QString a = FloatToStrGrouped(1, false, c.AxisA) + cz(" m");
    const QString area = FloatToStrGrouped(1, false, mode->GetGrfObject()->AreaSize()) + cz(" m²");
    QStringList expected;
    if (c.Length)
        expected << length;
    if (c.LabelB)
        expected << b;
    if (c.LabelA)
        expected << a;
    if (c.Area)
        expected << area;
    // The lists are compared in order, so a missing, an extra or a swapped label fails: length
    // first, then AxisB, AxisA and the area.
    EXPECT_EQ(Recorded.TextList(), expected);
    const double points[] = {0, 7, 10, 14};
    for (const auto& t : Recorded.Texts) {
        EXPECT_TRUE(t.Bold) << t.Text.toStdString();
        // The enum value is the index into the heights, so the order of TShowSize matters here.
        EXPECT_EQ(t.Height, points[c.Size]) << t.Text.toStdString();
        EXPECT_EQ(t.Justify.Horz, jhCenter);
        if (t.Text == area) {
            EXPECT_EQ(t.Pos, O);
            EXPECT_EQ(t.Justify.Vert, jvBottom);
            EXPECT_NEAR(NormalizeAngle(t.Angle + rho), 0, 1e-6);
            continue;
        }
        EXPECT_EQ(t.Justify.Vert, jvCenter);
        // On the screen a label never reads upside down.
        const double onScreen = NormalizeAngle(t.Angle + rho);
        // Adding the view's rotation turns a map angle into a screen angle. With rho 2.5, a text
        // at map angle 0 would stand at 2.5, between π/2 and 3π/2, and read upside down; turned by
        // π it stands at about 5.64 and passes. The small margin admits vertical texts.
        EXPECT_TRUE(onScreen <= Pi / 2 + 1e-6 || onScreen >= 3 * Pi / 2 - 1e-6)
            << t.Text.toStdString() << " at " << onScreen;
    }
    // The semi-axis labels sit half way along them.
    for (const auto& t : Recorded.Texts) {
        // Equal semi-axes give equal texts, which can't be told apart, so such rows skip the
        // position check. For AxisB 30 the label belongs at (1035, 2020), half way from the curve
        // to the centre.
        if (c.LabelB && t.Text == b && b != a) {
            EXPECT_EQ(t.Pos, InterpolateCoord(PointOf(d, Pi / 2), O, 0.5));
        }
        if (c.LabelA && t.Text == a && b != a) {
            EXPECT_EQ(t.Pos, InterpolateCoord(PointOf(d, 0), O, 0.5));
        }
    }
}

// Each of the 11 rows runs in an unturned and a turned view, which makes 22 tests.
INSTANTIATE_TEST_SUITE_P(Cases, ArcLabels,
                         ::testing::Combine(::testing::ValuesIn(LabelCases), ::testing::Values(0.0, 2.5)),
                         [](const ::testing::TestParamInfo<std::tuple<TLabelCase, double>>& I) {
                             // The suffix keeps the two runs of a row apart, as googletest needs
                             // unique names within a suite.
                             return std::string(std::get<0>(I.param).Name) +
                                    (std::get<1>(I.param) == 0 ? "" : "TurnedView");
                         });

} // namespace

} // namespace editarcpainttest
