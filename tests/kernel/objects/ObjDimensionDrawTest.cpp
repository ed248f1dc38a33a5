// Dimensions constructed and drawn: the extension lines, dimension line, end
// marks and text place for each offset, end-mark style and placement; sizes
// taken by the view's projection; the canvas calls and rendered pixels of
// every draw mode; the invisible marks of an unsolvable dimension; errors
// written to the log only; and the sample of previews.
#include "PointTestSupport.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjDimension.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace objdimensiondrawtest {

using namespace objtest;

namespace {

constexpr double Pi = std::numbers::pi;
// The alpha byte is zero, so a segment in this colour shows up among the recorded calls but leaves
// nothing in the image.
constexpr uint32_t Invisible = 0x00FFFFFFu;
// Colour numbers 1, 2 and 3 come out as Red, Green and Blue. Drawn gives them to the lines, the
// marks and the text, so the colour of one pixel tells which part of the dimension painted it.
constexpr uint32_t Black = 0xFF000000u, Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu;
constexpr uint32_t Background = 0xFFFFFFF0u; // the recording canvas's

// A dimension from (100, 100) along +X: the point at (offset o, along t) is
// (100 - o, 100 + t), the offset counted to the side of decreasing Y.
TMapCoordF At(double Offset, double Along) { return TMapCoordF(100 - Offset, 100 + Along); }

// The case tables hold (offset, along) pairs, which At turns into map coordinates: offset 3, along
// 0 is Y 97, X 100. Y and X are checked apart, so a failure shows the axis that is off.
void ExpectAt(const TMapCoordF& Actual, double Offset, double Along, const char* What)
{
    EXPECT_NEAR(Actual.Y, At(Offset, Along).Y, 1e-6) << What;
    EXPECT_NEAR(Actual.X, At(Offset, Along).X, 1e-6) << What;
}

// With the default length A is (100, 100) and B is (100, 110). Every size here is in metres, so
// DimToPoints gives the same points with or without a projection. The case tables are worked out
// from these numbers (rip 0.5, lap 1, mark size 1, text space 0.5); changing one of them changes
// nearly every expected point.
std::shared_ptr<TObjDimension> Dimension(float LD, double Length = 10)
{
    auto o = NewMapObject<TObjDimension>();
    o->SetPointA(At(0, 0));
    o->SetPointB(At(0, Length));
    o->SetLeaderDistance(LD);
    o->SetLeaderRip(TMapSize{0.5, muMeter});
    o->SetLeaderLap(TMapSize{1, muMeter});
    o->SetArrowSize(TMapSize{1, muMeter});
    o->SetTextSpace(TMapSize{0.5, muMeter});
    return o;
}

// ---- extension and dimension lines ----------------------------------------------------------

struct LeaderCase
{
    const char* name;
    float ld;
    // Selects the branch that moves B off the direction and sets C. The other cases leave C unset.
    bool oblique;
    // (offset, along) of Leader.A, Leader.B, Leader.C: P1 then P2.
    double a[4], b[4], c[4];
};
void PrintTo(const LeaderCase& c, std::ostream* os) { *os << c.name; }

class DimensionLeaders : public ::testing::TestWithParam<LeaderCase>
{};

// Worked for ld_2: the extension lines start at the rip, 0.5, and end at 2 + 1 = 3. The dimension
// line lies at offset 2 and runs from 0 - 1 = -1 to 10 + 1 = 11 along. With a negative distance
// the same numbers appear with the offsets' signs turned.
TEST_P(DimensionLeaders, AreConstructed)
{
    const LeaderCase& c = GetParam();
    auto o = Dimension(c.ld);
    // With S at (2, 0) and E at (2, 4), the level of B is 2 + 3 = 5 away from E. Less the rip that
    // leaves 4.5, so the second line starts at 2 - 4.5 = -2.5, while the first one starts at 0.5
    // as in the straight case.
    if (c.oblique) {
        // B lies 3 m beyond A's side of the direction A-C; it measures 4.
        o->SetPointB(At(-3, 4));
        // C only gives the direction; its distance from A, here 20, enters none of the expected
        // points. It has an effect only together with SetSkew(true).
        o->SetPointC(At(0, 20));
        o->SetSkew(true);
    }
    const TDimensionPoints p = o->DimToPoints(EmptyGrfDrawCfg, nullptr);
    ExpectAt(p.Leader.A.P1, c.a[0], c.a[1], "A.P1");
    ExpectAt(p.Leader.A.P2, c.a[2], c.a[3], "A.P2");
    ExpectAt(p.Leader.B.P1, c.b[0], c.b[1], "B.P1");
    ExpectAt(p.Leader.B.P2, c.b[2], c.b[3], "B.P2");
    ExpectAt(p.Leader.C.P1, c.c[0], c.c[1], "C.P1");
    ExpectAt(p.Leader.C.P2, c.c[2], c.c[3], "C.P2");
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, DimensionLeaders,
    ::testing::Values(
        // From rip beyond A to lap beyond the dimension line, which runs lap
        // beyond both extension lines.
        LeaderCase{"ld_2", 2, false, {0.5, 0, 3, 0}, {0.5, 10, 3, 10}, {2, -1, 2, 11}},
        // v = max(0.3, 1): the extension line starts 0.2 beyond A.
        LeaderCase{"ld_0_8", 0.8f, false, {-0.2, 0, 1.8, 0}, {-0.2, 10, 1.8, 10}, {0.8, -1, 0.8, 11}},
        LeaderCase{"ld_negative_other_side", -2, false, {-0.5, 0, -3, 0}, {-0.5, 10, -3, 10}, {-2, -1, -2, 11}},
        // Zero counts as positive: lap to either side, crossing A.
        LeaderCase{"ld_0_crosses_the_points", 0, false, {-1, 0, 1, 0}, {-1, 10, 1, 10}, {0, -1, 0, 11}},
        // The second extension line runs from E towards the level of B.
        LeaderCase{"oblique_second_line_to_b", 2, true, {0.5, 0, 3, 0}, {-2.5, 4, 3, 4}, {2, -1, 2, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- end marks and text ---------------------------------------------------------------------

struct MarkCase
{
    const char* name;
    float ld;
    TDimensionArrowStyle style;
    TDimensionPlacement placement;
    // (offset, along) of Arrow.A P1, P3 and Arrow.B P1, P3.
    double arrowA[4], arrowB[4];
    // (offset, along) of the text origin. "Up" placements stand at LD + 0.5 and "down" ones at LD
    // - 0.5. Centred texts stand at half the length, 5. Side texts stand beyond the mark by the
    // text space: 1 + 0.5 = 1.5 for strokes, 2 + 0.5 = 2.5 for open heads.
    double text[2];
    // The text grows away from the dimension: one on the left is justified right, one on the right
    // is justified left.
    THorzJustification horz;
    // The text's bottom rests on the origin for "up" and its top hangs from it for "down", also
    // when LD is negative.
    TVertJustification vert;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class DimensionMarks : public ::testing::TestWithParam<MarkCase>
{};

// P2 is the middle point of a mark and P1 and P3 are its ends. A stroke goes one mark size off in
// both directions: from (2, 0) to (1, -1) and (3, 1). An open head goes two mark sizes along and
// half of one to either side: inside from (2, 0) to (1.5, 2) and (2.5, 2), outside to along -2
// instead.
TEST_P(DimensionMarks, AndTextPlace)
{
    const MarkCase& c = GetParam();
    auto o = Dimension(c.ld);
    o->SetArrowStyle(c.style);
    o->SetTextPlacement(c.placement);
    const TDimensionPoints p = o->DimToPoints(EmptyGrfDrawCfg, nullptr);
    ExpectAt(p.Arrow.A.P1, c.arrowA[0], c.arrowA[1], "A.P1");
    // The middle points are not in the case table because neither style nor placement moves them:
    // they stay where the extension lines meet the dimension line.
    ExpectAt(p.Arrow.A.P2, c.ld, 0, "A.P2 is S");
    ExpectAt(p.Arrow.A.P3, c.arrowA[2], c.arrowA[3], "A.P3");
    ExpectAt(p.Arrow.B.P1, c.arrowB[0], c.arrowB[1], "B.P1");
    ExpectAt(p.Arrow.B.P2, c.ld, 10, "B.P2 is E");
    ExpectAt(p.Arrow.B.P3, c.arrowB[2], c.arrowB[3], "B.P3");
    ExpectAt(p.Text.Origin, c.text[0], c.text[1], "text");
    EXPECT_EQ(p.Text.Justification.Horz, c.horz);
    EXPECT_EQ(p.Text.Justification.Vert, c.vert);
}

// LD 2, ts 0.5, as 1, d 10: strokes at 45 degrees for dasStandard; open
// heads inside for centred texts with dasInner and outside otherwise.
INSTANTIATE_TEST_SUITE_P(
    Placements, DimensionMarks,
    ::testing::Values(
        MarkCase{"standard_center_up", 2, dasStandard, dpCenterUp, {1, -1, 3, 1}, {1, 9, 3, 11}, {2.5, 5},
                 jhCenter, jvBottom},
        MarkCase{"standard_left_up", 2, dasStandard, dpLeftUp, {1, -1, 3, 1}, {1, 9, 3, 11}, {2.5, -1.5}, jhRight,
                 jvBottom},
        MarkCase{"standard_right_up", 2, dasStandard, dpRightUp, {1, -1, 3, 1}, {1, 9, 3, 11}, {2.5, 11.5}, jhLeft,
                 jvBottom},
        MarkCase{"standard_left_down", 2, dasStandard, dpLeftDown, {1, -1, 3, 1}, {1, 9, 3, 11}, {1.5, -1.5},
                 jhRight, jvTop},
        MarkCase{"standard_right_down", 2, dasStandard, dpRightDown, {1, -1, 3, 1}, {1, 9, 3, 11}, {1.5, 11.5},
                 jhLeft, jvTop},
        MarkCase{"inner_center_up_inside", 2, dasInner, dpCenterUp, {1.5, 2, 2.5, 2}, {1.5, 8, 2.5, 8}, {2.5, 5},
                 jhCenter, jvBottom},
        MarkCase{"inner_center_down_inside", 2, dasInner, dpCenterDown, {1.5, 2, 2.5, 2}, {1.5, 8, 2.5, 8},
                 {1.5, 5}, jhCenter, jvTop},
        MarkCase{"inner_left_up_outside", 2, dasInner, dpLeftUp, {1.5, -2, 2.5, -2}, {1.5, 12, 2.5, 12},
                 {2.5, -2.5}, jhRight, jvBottom},
        MarkCase{"inner_right_down_outside", 2, dasInner, dpRightDown, {1.5, -2, 2.5, -2}, {1.5, 12, 2.5, 12},
                 {1.5, 12.5}, jhLeft, jvTop},
        // "Up" adds the text space to LD on either side.
        MarkCase{"negative_ld_left_up", -2, dasStandard, dpLeftUp, {-3, -1, -1, 1}, {-3, 9, -1, 11}, {-1.5, -1.5},
                 jhRight, jvBottom}),
    [](const auto& info) { return std::string(info.param.name); });

// Each half of a stroke goes 1.5 along and 1.5 across, so its length is 1.5 * sqrt(2), about 2.12.
// A size other than the helper's 1 shows that the length scales with it.
TEST(DimensionConstruction, StandardStrokesHaveHalfLengthArrowSizeTimesRootTwo)
{
    auto o = Dimension(2);
    o->SetArrowSize(TMapSize{1.5, muMeter});
    const TDimensionPoints p = o->DimToPoints(EmptyGrfDrawCfg, nullptr);
    for (const TDimensionArrow& a : {p.Arrow.A, p.Arrow.B}) {
        EXPECT_NEAR(std::hypot(a.P1.Y - a.P2.Y, a.P1.X - a.P2.X), 1.5 * std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(std::hypot(a.P3.Y - a.P2.Y, a.P3.X - a.P2.X), 1.5 * std::sqrt(2.0), 1e-9);
    }
}

// Angles count from +X through +Y, so -X is pi and -Y is three halves of pi. Both cases keep the
// same distance and sizes; only the direction of the measure changes the rotation.
TEST(DimensionConstruction, TheTextTurnsWithTheMeasure)
{
    auto o = Dimension(2);
    // From B' back to A runs along -X (pi); the text stands a quarter turn
    // less.
    EXPECT_NEAR(o->DimToPoints(EmptyGrfDrawCfg, nullptr).Text.Rotation, Pi / 2, 1e-6);
    o->SetPointB(TMapCoordF(110, 100));
    // Towards -Y: three quarters round, less a quarter.
    EXPECT_NEAR(o->DimToPoints(EmptyGrfDrawCfg, nullptr).Text.Rotation, Pi, 1e-6);
}

// Sizes in points, pixels and dynamic units need a view to become metres. Without one they become
// 0 and no error is raised: the marks shrink to their middle points and the lines end exactly at
// A, S and E. The leader distance is in metres already and keeps its 2.
TEST(DimensionConstruction, WithoutAProjectionPointsAndPixelsCountZero)
{
    auto o = Dimension(2);
    o->SetLeaderRip(TMapSize{5, muPoint});
    o->SetLeaderLap(TMapSize{3, muPixel});
    o->SetArrowSize(TMapSize{2, muPoint});
    o->SetTextSpace(TMapSize{1, muDynamic});
    const TDimensionPoints p = o->DimToPoints(EmptyGrfDrawCfg, nullptr);
    ExpectAt(p.Leader.A.P1, 0, 0, "from A itself");
    ExpectAt(p.Leader.A.P2, 2, 0, "no overshoot");
    ExpectAt(p.Leader.C.P1, 2, 0, "S");
    ExpectAt(p.Leader.C.P2, 2, 10, "E");
    ExpectAt(p.Arrow.A.P1, 2, 0, "no mark");
    ExpectAt(p.Text.Origin, 2, 5, "no text space");
}

// One pixel is 2 m, so the lap of 0.5 px becomes 1 m and the rip of 0.25 px becomes 0.5 m. Those
// are the metre values Dimension sets itself, hence the points equal those of the case ld_2.
TEST(DimensionConstruction, AProjectionTurnsPixelsIntoMetresOfTheView)
{
    // 200 x 200 pixels of 2 m each.
    auto View = TMapProjection::Create(200, 200);
    View->SetProjection(25.4, TMapCoordF(100, 100), 2000, 0);
    auto o = Dimension(2);
    o->SetLeaderLap(TMapSize{0.5, muPixel});
    o->SetLeaderRip(TMapSize{0.25, muPixel});
    const TDimensionPoints p = o->DimToPoints(EmptyGrfDrawCfg, View.get());
    ExpectAt(p.Leader.A.P1, 0.5, 0, "rip 0.5 m");
    ExpectAt(p.Leader.A.P2, 3, 0, "lap 1 m");
    ExpectAt(p.Leader.C.P1, 2, -1, "lap 1 m");
}

// A and B coincide, so there is no direction to construct along. DimToPoints then returns a record
// with zero points and rotation and does not throw, so a caller must tell this apart from a real
// dimension by itself, for instance with Solution.
TEST(DimensionConstruction, AnUnsolvableDimensionGivesTheZeroRecord)
{
    auto o = Dimension(2);
    o->SetPointB(At(0, 0));
    const TDimensionPoints p = o->DimToPoints(EmptyGrfDrawCfg, nullptr);
    for (const TMapCoordF& c : {p.Leader.A.P1, p.Leader.B.P2, p.Leader.C.P1, p.Arrow.A.P2, p.Arrow.B.P3, p.Text.Origin})
        EXPECT_EQ(c, TMapCoordF());
    EXPECT_EQ(p.Text.Rotation, 0);
    EXPECT_EQ(p.Text.Justification.Horz, jhLeft);
    EXPECT_EQ(p.Text.Justification.Vert, jvTop);
}

// ---- drawing ------------------------------------------------------------------------------------

// A view of 200 x 200 pixels of one metre each about (1000, 1000); a
// dimension of 120 m across it with its line 30 m off, red lines, green marks
// and a blue text.
class DimensionDraw : public TDrawServicesTest
{
protected:
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        RegisterGrfObjectClasses();
        // A new QImage holds undefined pixels. Without the fill, Colours could count leftovers as
        // painted ones.
        Image.fill(Qt::transparent);
    }
    // A is at X 940 and B at X 1060, both at Y 1000, so the dimension line lies at Y 970 and runs
    // from X 935 to 1065 with the lap of 5. Widths of 3 px leave a full-coloured core between the
    // smoothed edges, which the pixel checks need. The last number of the identifier, 77, comes
    // back in the expected log line.
    std::shared_ptr<TObjDimension> Drawn()
    {
        auto o = NewMapObject<TObjDimension>();
        o->SetIdt(TGrfIdt::Make(6, 3, 1, 77));
        o->SetPointA(TMapCoordF(1000, 940));
        o->SetPointB(TMapCoordF(1000, 1060));
        o->SetLeaderDistance(30);
        o->SetLeaderLap(TMapSize{5, muMeter});
        o->SetLeaderRip(TMapSize{2, muMeter});
        o->SetLeaderWidth(TMapSize{3, muPixel});
        o->SetLeaderColor(1);
        o->SetArrowSize(TMapSize{8, muMeter});
        o->SetArrowWidth(TMapSize{3, muPixel});
        o->SetArrowColor(2);
        o->SetFontHeight(TMapSize{24, muMeter});
        o->SetFontColor(3);
        o->SetFontStyles(TMapFontStyles{fsBold});
        o->SetTextSpace(TMapSize{2, muMeter});
        return o;
    }
    // How many pixels of each colour the image holds (opaque ones only).
    QMap<uint32_t, int> Colours() const
    {
        QMap<uint32_t, int> Result;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x) {
                const QRgb c = Image.pixel(x, y);
                // Smoothed edge pixels over the transparent ground have a lower alpha and would
                // add a separate entry for each shade.
                if (qAlpha(c) == 255)
                    ++Result[c];
            }
        return Result;
    }
    // The main colour of the pixel where a map point is drawn: 'r', 'g',
    // 'b', or '-' for anything else (edges are smoothed).
    char PixelAt(const TMapCoordF& P, IMapProjection& Projection) const
    {
        // The point must lie inside the image, because QImage::pixel gives no defined result
        // outside it. TransformR2W turns map metres into the pixel position.
        const QRgb c = Image.pixel(Projection.TransformR2W(P));
        if (qAlpha(c) < 200)
            return '-';
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        if (r > 200 && g < 60 && b < 60)
            return 'r';
        if (g > 200 && r < 60 && b < 60)
            return 'g';
        if (b > 200 && r < 60 && g < 60)
            return 'b';
        return '-';
    }

    // Starts transparent through SetUp and is the surface each TTextCanvas of these tests paints
    // on, so its pixels can be read beside the recorded calls.
    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

struct ModeCase
{
    const char* name;
    TDrawMode mode;
    // Expected colours: both kinds of line, then the inside and the outline of the text.
    uint32_t leader, arrow, fill, outline;
    TMapSize outlineWidth;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class DimensionDrawModes : public DimensionDraw, public ::testing::WithParamInterface<ModeCase>
{};

// Checks the order of the calls as well as the colours: two invisible marks, two extension lines
// and the dimension line, then two segments for each end mark. The text is recorded apart, in
// Strings.
TEST_P(DimensionDrawModes, PensAndFont)
{
    const ModeCase& c = GetParam();
    // The three highlight records differ in both colours, so a mode that took the record of
    // another one would fail. The first colour is expected on lines, marks and the text outline,
    // the second one inside the letters.
    Paint->Ident->Rec = THighLightedCfgRec{true, dsSolid, {2, muPixel}, 0xFF010203u, 0xFF0A0B0Cu};
    Paint->Located->Rec = THighLightedCfgRec{true, dsSolid, {2, muPixel}, 0xFF040506u, 0xFF0D0E0Fu};
    Paint->Selected->Rec = THighLightedCfgRec{true, dsSolid, {2, muPixel}, 0xFF070809u, 0xFF101112u};
    auto o = Drawn();
    TTextCanvas MC(&Image);
    o->DrawBody(MC, Cfg, c.mode);
    const QString inv = QStringLiteral("segment ") + ColorHex(Invisible);
    const QString leader = QStringLiteral("segment ") + ColorHex(c.leader);
    const QString arrow = QStringLiteral("segment ") + ColorHex(c.arrow);
    EXPECT_EQ(MC.Calls, (QStringList{inv, inv, leader, leader, leader, arrow, arrow, arrow, arrow}));
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(MC.Strings.size(), 1);
    const TStringCall& s = MC.Strings[0];
    EXPECT_EQ(s.Text, QStringLiteral("120,00 m"));
    EXPECT_EQ(ColorHex(s.FillingColor), ColorHex(c.fill));
    EXPECT_EQ(ColorHex(s.OutlineColor), ColorHex(c.outline));
    EXPECT_EQ(s.OutlineWidth, c.outlineWidth);
    // The mode changes colours and outline only; height and justification stay those of the
    // object.
    EXPECT_EQ(s.Height, (TMapSize{24, muMeter}));
    EXPECT_EQ(s.Justify.Horz, jhCenter);
    EXPECT_EQ(s.Justify.Vert, jvBottom);
}

// Masking blackens the text alone, erasing paints lines, marks and text in the background colour,
// and the highlight modes are the ones that give the text a visible outline, 2 px wide.
INSTANTIATE_TEST_SUITE_P(
    Modes, DimensionDrawModes,
    ::testing::Values(ModeCase{"normal", dmNormal, Red, Green, Blue, Invisible, {0, muMeter}},
                      ModeCase{"print", dmPrint, Red, Green, Blue, Invisible, {0, muMeter}},
                      ModeCase{"mask_text_black", dmMask, Red, Green, Black, Invisible, {0, muMeter}},
                      ModeCase{"erase_background", dmErase, Background, Background, Background, Invisible,
                               {0, muMeter}},
                      ModeCase{"ident", dmIdent, 0xFF010203u, 0xFF010203u, 0xFF0A0B0Cu, 0xFF010203u, {2, muPixel}},
                      ModeCase{"located", dmLocated, 0xFF040506u, 0xFF040506u, 0xFF0D0E0Fu, 0xFF040506u,
                               {2, muPixel}},
                      ModeCase{"select", dmSelect, 0xFF070809u, 0xFF070809u, 0xFF101112u, 0xFF070809u,
                               {2, muPixel}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DimensionDraw, NormalModePaintsRedLinesGreenMarksAndABlueText)
{
    auto o = Drawn();
    // All sizes that place a point are in metres here, so the construction without a projection
    // matches what the canvas draws.
    const TDimensionPoints p = o->DimToPoints(Cfg, nullptr);
    {
        TTextCanvas MC(&Image);
        o->DrawBody(MC, Cfg, dmNormal);
        IMapProjection& View = *MC.Projection();
        // Mid dimension line, mid first extension line, the outer end of a
        // stroke.
        EXPECT_EQ(PixelAt(TMapCoordF(970, 960), View), 'r');
        EXPECT_EQ(PixelAt(TMapCoordF(985, 940), View), 'r');
        // Two thirds of the way from the middle of the mark to its end, about 5.3 m off along each
        // axis. Nearer the middle the red lines cross the stroke.
        const TMapCoordF strokeEnd((p.Arrow.B.P2.Y + 2 * p.Arrow.B.P3.Y) / 3,
                                   (p.Arrow.B.P2.X + 2 * p.Arrow.B.P3.X) / 3);
        EXPECT_EQ(PixelAt(strokeEnd, View), 'g');
    }
    const QMap<uint32_t, int> colours = Colours();
    // Lower bounds only: the exact count depends on smoothing and on the font. QMap::value gives 0
    // for a colour that is absent, which the check for Black relies on.
    EXPECT_GT(colours.value(Red), 200);
    EXPECT_GT(colours.value(Green), 40);
    EXPECT_GT(colours.value(Blue), 40);
    EXPECT_EQ(colours.value(Black), 0);
}

TEST_F(DimensionDraw, MaskModeKeepsTheLineColoursAndPaintsTheTextBlack)
{
    auto o = Drawn();
    {
        TTextCanvas MC(&Image);
        o->DrawBody(MC, Cfg, dmMask);
    }
    const QMap<uint32_t, int> colours = Colours();
    EXPECT_GT(colours.value(Red), 200);
    EXPECT_GT(colours.value(Green), 40);
    EXPECT_GT(colours.value(Black), 40);
    // No blue may remain: the text's own colour has to be replaced, not painted over.
    EXPECT_EQ(colours.value(Blue), 0);
}

TEST_F(DimensionDraw, TheTextStandsAboveTheMiddleOfTheDimensionLine)
{
    auto o = Drawn();
    // A horizontal measure reads along the line, turned a quarter from the
    // map's X axis.
    const TDimensionPoints p = o->DimToPoints(Cfg, nullptr);
    // 32 is the line's 30 m plus 2 m of text space; X 1000 is midway between 940 and 1060.
    EXPECT_NEAR(p.Text.Origin.Y, 1000 - 32, 1e-6);
    EXPECT_NEAR(p.Text.Origin.X, 1000, 1e-6);
    TTextCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    ASSERT_EQ(MC.Strings.size(), 1);
    EXPECT_NEAR(MC.Strings[0].Pos.Y, p.Text.Origin.Y, 1e-6);
    EXPECT_NEAR(MC.Strings[0].Pos.X, p.Text.Origin.X, 1e-6);
    EXPECT_NEAR(MC.Strings[0].Rotation, p.Text.Rotation, 1e-6);
}

TEST_F(DimensionDraw, AnUnsolvableDimensionDrawsOnlyTheTwoInvisibleMarks)
{
    auto o = Drawn();
    // A default point counts as unset, so there is nothing to construct. The marks are still
    // drawn, the second one at the zero point, and the drawing ends there without a text.
    o->SetPointB(TMapCoordF());
    TTextCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    const QString inv = QStringLiteral("segment ") + ColorHex(Invisible);
    EXPECT_EQ(MC.Calls, (QStringList{inv, inv}));
    ASSERT_EQ(MC.Lines.size(), 2);
    EXPECT_EQ(MC.Lines[0], (TDynCoordFArray{TMapCoordF(1000, 940), TMapCoordF(1000, 940)}));
    EXPECT_EQ(MC.Lines[1], (TDynCoordFArray{TMapCoordF(), TMapCoordF()}));
    EXPECT_TRUE(MC.Strings.isEmpty());
}

TEST_F(DimensionDraw, TheInvisibleMarksSitOnBothMeasuredPoints)
{
    auto o = Drawn();
    TTextCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    // Lines holds segments in the order drawn and the marks come first, so they are at indexes 0
    // and 1. Each is a segment of no length, with the measured point at both ends.
    ASSERT_GE(MC.Lines.size(), 2);
    EXPECT_EQ(MC.Lines[0], (TDynCoordFArray{TMapCoordF(1000, 940), TMapCoordF(1000, 940)}));
    EXPECT_EQ(MC.Lines[1], (TDynCoordFArray{TMapCoordF(1000, 1060), TMapCoordF(1000, 1060)}));
}

// The canvas is told to fail. DrawBody has to catch the error itself and log exactly one line with
// the class, the identifier and the error's text; nothing may reach the user as a message. Both
// captures are set up before the call.
TEST_F(DimensionDraw, ADrawingErrorIsLoggedNeverShown)
{
    karbo::test::LogCapture Log;
    TShownMessages Shown;
    auto o = Drawn();
    TTextCanvas MC(&Image);
    MC.Fail = true;
    EXPECT_NO_THROW(o->DrawBody(MC, Cfg, dmNormal));
    EXPECT_EQ(Log.Lines(mtErr),
              QStringList{QStringLiteral("TObjDimension: Error in Draw (Idt: 6/3/1/77; text: písmo chybí)")});
    EXPECT_TRUE(Shown.Texts.isEmpty());
}

// The sample keeps the value of the real dimension, 12.5 m, but draws it on points of its own that
// fit the canvas. The object is only read: its points and placement must be the same afterwards.
TEST_F(DimensionDraw, TheSampleShowsTheSampledValueAcrossTheCanvas)
{
    auto o = Drawn();
    o->SetPointA(TMapCoordF(500, 500));
    o->SetPointB(TMapCoordF(500, 512.5));
    o->SetTextPlacement(dpLeftUp);
    TTextCanvas MC(&Image);
    o->DrawSample(MC);
    ASSERT_EQ(MC.Strings.size(), 1);
    const TStringCall& s = MC.Strings[0];
    EXPECT_EQ(s.Text, QStringLiteral("12,50 m")) << "the sampled dimension's value, not the sample's length";
    IMapProjection& View = *MC.Projection();
    const QPoint at = View.TransformR2W(s.Pos);
    EXPECT_NEAR(at.x(), 100, 1);
    EXPECT_NEAR(at.y(), 100, 1);
    EXPECT_EQ(s.Justify.Horz, jhCenter) << "an upper placement becomes the centre above";
    EXPECT_EQ(s.Justify.Vert, jvBottom);
    // For a view 200 m high the letters are 200 / 2.5 = 80 m.
    EXPECT_NEAR(s.Height.Size, View.ViewHeight() / 2.5, 1e-6);
    // The dimension line runs across the canvas, a quarter of the view's
    // height beyond the marks at 4 pixels from either side.
    ASSERT_GE(MC.Lines.size(), 5);
    const TDynCoordFArray line = MC.Lines[4];
    const QPoint from = View.TransformR2W(line.first()), to = View.TransformR2W(line.last());
    EXPECT_EQ(from.y(), 100);
    EXPECT_EQ(to.y(), 100);
    // The measured points are 200 - 2 * 4 = 192 px apart. The lap adds a quarter of the height at
    // each end, so with a height of 200 the line is 292 px long and runs off both sides. Adding
    // metres to pixels works because a pixel is one metre here.
    EXPECT_NEAR(std::abs(to.x() - from.x()), 192 + 2 * View.ViewHeight() / 4, 1);
    EXPECT_EQ(o->GetPointA(), TMapCoordF(500, 500)) << "the sampled dimension is unchanged";
    EXPECT_EQ(o->GetTextPlacement(), dpLeftUp);
}

// The side of the placement is dropped and its level is kept: right below becomes centre below.
TEST_F(DimensionDraw, ALowerPlacementSamplesBelow)
{
    auto o = Drawn();
    o->SetTextPlacement(dpRightDown);
    TTextCanvas MC(&Image);
    o->DrawSample(MC);
    ASSERT_EQ(MC.Strings.size(), 1);
    EXPECT_EQ(MC.Strings[0].Justify.Horz, jhCenter);
    EXPECT_EQ(MC.Strings[0].Justify.Vert, jvTop);
}

// A style table that knows one dimension style, "Kóty": kilometres, leader
// colour 9, end-mark width 4 px.
class TDimensionStyleTable : public TFakeNVBase, public IObjStyles
{
public:
    // Refused, so a styled value in the test can only have come through StyleApplyDisp.
    bool StyleApply(const QString&, IMapObject&) override { return false; }
    bool StyleApplyDisp(const QString& StyleName, uint8_t Kind, TObjDisplayRef Disp) override
    {
        // As gives null when the display is of another type. The style is matched by type, kind
        // and exact name, and just three fields are written; the others keep what the object had.
        auto* d = Disp.As<TDimensionDisplay>();
        if (!d || Kind != 6 || StyleName != QStringLiteral("Kóty"))
            return false;
        d->Units = duKM;
        d->LeaderColor = 9;
        d->ArrowWidth = TMapSize{4, muPixel};
        return true;
    }
    bool StyleApplyCrossOut(const QString&, uint8_t, TCrossOut&) override { return false; }
    bool StyleApplyLabelDisp(const QString&, uint8_t, TTextCfg&) override { return false; }
};

TEST_F(DimensionDraw, AttributesReportTheStyledDisplayOnlyWhenAsked)
{
    // The table must be in the drawing configuration before the styled attributes are asked for,
    // since the object finds its style by name through it.
    Layers->Grf->GrfCfg->DrawCfg.Styles = std::make_shared<TDimensionStyleTable>();
    auto o = Drawn();
    o->SetStyle(0, QStringLiteral("Kóty"));
    o->SetLeaderDistance(-4);
    EXPECT_EQ(o->GetAttributeByKind(akDimensionUnits), QVariant(int(duM)));
    EXPECT_EQ(o->GetAttributeByKind(akDimensionLeaderColor), QVariant(1));
    // Styled values are worked out on the side: after this call the attributes report kilometres
    // and colour 9 while GetUnits still returns the object's metres. The leader distance belongs
    // to the description, not to the display, so no style touches it.
    o->SetAttributeApplyStyle(true);
    EXPECT_EQ(o->GetAttributeByKind(akDimensionUnits), QVariant(int(duKM)));
    EXPECT_EQ(o->GetAttributeByKind(akDimensionLeaderColor), QVariant(9));
    EXPECT_EQ(o->GetAttributeByKind(akDimensionArrowWidth), QVariant(QStringLiteral("4 px")));
    EXPECT_EQ(o->GetAttributeByKind(akDimensionLeaderDistance), QVariant(-4.0)) << "the description's";
    EXPECT_EQ(o->GetUnits(), duM) << "the object's own display stays";
}

} // namespace

} // namespace objdimensiondrawtest
