// A line painting itself on real canvases: the body in each draw mode,
// direction arrows, stationing values, labels along the line, cross-out
// marks, the error look of user lines and the sample of previews.
#include "support/ImageWindowCanvas.h"
#include "DrawFakes.h"
#include "LineTestSupport.h"
#include "kernel/base/Geometry.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/MapProjection.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjLine.h"
#include "support/LogCapture.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace objlinedrawtest {

namespace {

// Opaque ARGB values. The tests expect colour number 1 to come out as Red, 2 as Green and 3 as
// Blue, so these must agree with the palette the fixture provides.
constexpr uint32_t Black = 0xFF000000u, Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu;
constexpr uint32_t Background = 0xFFFFFFF0u, ErrorRed = 0xFFEE0011u, SelectFill = 0xFF00FFFFu;
const TMapCoordF Centre(1000, 1000);

// A GDI canvas over an image that records the calls a line makes, with the
// pen, brush or font in force at each.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    explicit TRecCanvas(QImage* Image) : TImageWindowCanvas(Image)
    {
        SetBkColor(Background);
        SetErrorColor(ErrorRed);
    }
    // Lines and pen are kept by value, because one draw of an object may stroke several times with
    // different pens, as selecting does.
    struct TLinesCall
    {
        TLines Lines;
        TMCPenData Pen;
    };
    struct TFill
    {
        TDynCoordFArray Ring;
        uint32_t Color;
    };
    struct TText
    {
        TMapCoordF Pos;
        float Rotation;
        QString Text;
        TMCFontData Font;
        uint32_t FillingColor;
    };
    // The call is noted before it is passed on to the real GDI drawing, so a test can check both
    // the arguments and the resulting pixels.
    void DrawLines(const TLines& Lines) override
    {
        LinesCalls.append(TLinesCall{Lines, Pen()->Data()});
        TMapCanvasGdi::DrawLines(Lines);
    }
    void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) override
    {
        Segments.append(TLinesCall{{{P1, P2}}, Pen()->Data()});
        TMapCanvasGdi::DrawLine(P1, P2);
    }
    void FillPolygon(const TDynCoordFArray& Ring) override
    {
        Fills.append(TFill{Ring, Brush()->FgColor()});
        TMapCanvasGdi::FillPolygon(Ring);
    }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Texts.append(TText{Pos, Rotation, Text, Font()->Data(), Font()->FillingColor()});
        TMapCanvasGdi::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    void CustomBegin(uint8_t Def) override { Events << QStringLiteral("begin %1").arg(Def); }
    void CustomEnd() override { Events << QStringLiteral("end"); }

    QList<TLinesCall> LinesCalls;
    QList<TLinesCall> Segments;
    QList<TFill> Fills;
    QList<TText> Texts;
    QStringList Events;
};

double Dist(const TMapCoordF& A, const TMapCoordF& B) { return std::hypot(A.Y - B.Y, A.X - B.X); }
TMapCoordF Mid(const TMapCoordF& A, const TMapCoordF& B) { return TMapCoordF((A.Y + B.Y) / 2, (A.X + B.X) / 2); }

// Shared ground of the drawing tests: a 100 m line on a view of 200 m, with settings that fix the
// expected numbers. Marks along the line come out one more than the whole steps in its length,
// spread evenly with half a gap at both ends: 100 / 30 gives 3 + 1 = 4 arrows, 25 m apart, the
// first at 12.5 m.
class LineDraw : public TDrawServicesTest
{
protected:
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        Cfg.Obj.LineDirectionArrowStep = 30;
        Cfg.Obj.LineDirectionArrowSize = {4, muMeter};
        Cfg.Obj.LineStationingDist = 100;
        Cfg.Obj.LineStationingDisplay = DefaultLabelDisplay;
        Cfg.Obj.LineStationingDisplay.Color = 3;
        Cfg.Obj.LabelCfg = DefaultLabelDisplay;
        Cfg.Obj.LabelCfg.Height = {2, muMeter};
        Cfg.Obj.LabelCfg.MoveX = 0;
        Cfg.Obj.LineLabelStep = 1000;
        // QImage doesn't initialise its pixels; cleared ones read as 0, which is how a test
        // recognises an unpainted spot.
        Image.fill(Qt::transparent);
    }

    // A canvas of 200 x 200 pixels of 1 m about the centre.
    std::unique_ptr<TRecCanvas> NewCanvas(float Rotation = 0)
    {
        // All canvases made here paint on the same Image, so a second one in a test adds to the
        // pixels of the first, while its recorded calls start empty.
        auto MC = std::make_unique<TRecCanvas>(&Image);
        MC->Projection()->SetProjection(25.4, Centre, 1000, Rotation);
        return MC;
    }
    // A 100 m line along X through the centre, red, 2 px wide.
    std::shared_ptr<TObjLine> NewLine(TDynCoordFArray Points = {TMapCoordF(1000, 950), TMapCoordF(1000, 1050)})
    {
        auto o = NewMapObject<TObjLine>();
        o->SetIdt(TGrfIdt::Make(2, 12, 0, 7));
        o->ElementAdd(Points);
        o->SetLineColor(1);
        o->SetLineWidth({2, muPixel});
        return o;
    }
    QRgb PixelAt(const TMapCoordF& P) const
    {
        // This repeats the size, centre and scale of NewCanvas with no rotation, so it finds the
        // right pixel just for canvases that aren't turned. The two must be changed together.
        IMapProjectionPtr Pr = TMapProjection::Create(200, 200);
        Pr->SetProjection(25.4, Centre, 1000, 0);
        const QPointF W = Pr->TransformR2W(P);
        return Image.pixel(int(std::floor(W.x())), int(std::floor(W.y())));
    }

    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

// ---- the body ----

TEST_F(LineDraw, TheStandardPenPaintsTheLineOnTheImage)
{
    auto o = NewLine();
    o->SetLineStartCap(lcArrow);
    o->SetLineDashCap(dcRound);
    auto MC = NewCanvas();
    o->DrawBody(*MC, Cfg, dmNormal);
    ASSERT_EQ(MC->LinesCalls.size(), 1);
    // The reference points into the list held by MC, so it must not be used after the reset below.
    const TMCPenData& Pen = MC->LinesCalls[0].Pen;
    EXPECT_EQ(Pen.Color, Red);
    EXPECT_EQ(Pen.Width, (TMapSize{2, muPixel}));
    EXPECT_EQ(Pen.StartCap, lcArrow);
    EXPECT_EQ(Pen.DashCap, dcRound);
    MC.reset();
    EXPECT_EQ(PixelAt(TMapCoordF(1000, 1000)), Red);
    EXPECT_EQ(PixelAt(TMapCoordF(1010, 1000)), 0u);
    // Drawing may adjust its pen but must leave the width stored in the object alone.
    EXPECT_EQ(o->GetLineWidth(), (TMapSize{2, muPixel}));
}

TEST_F(LineDraw, OnADeviceCanvasOnlyThePartNearTheViewIsStroked)
{
    // 2 km long; the enlarged view spans 400 m.
    auto o = NewLine({TMapCoordF(1000, 0), TMapCoordF(1000, 2000)});
    // The view covers X 900 to 1100; doubled about the centre it is 800 to 1200, where the long
    // line is cut.
    auto MC = NewCanvas();
    o->DrawBody(*MC, Cfg, dmNormal);
    ASSERT_EQ(MC->LinesCalls.size(), 1);
    const TDynCoordFArray Drawn = MC->LinesCalls[0].Lines.value(0);
    ASSERT_EQ(Drawn.size(), 2);
    EXPECT_NEAR(Drawn[0].X, 800, 1);
    EXPECT_NEAR(Drawn[1].X, 1200, 1);
    // A line wholly outside draws nothing, arrows neither.
    auto Far = NewLine({TMapCoordF(5000, 5000), TMapCoordF(5000, 5100)});
    // With a direction set, missing fills prove that arrows are skipped as well; a two-way line
    // would have none anyway.
    Far->SetTrafficDirection(tdForward);
    QImage Other(200, 200, QImage::Format_ARGB32_Premultiplied);
    auto MC2 = std::make_unique<TRecCanvas>(&Other);
    MC2->Projection()->SetProjection(25.4, Centre, 1000, 0);
    Far->DrawBody(*MC2, Cfg, dmNormal);
    EXPECT_TRUE(MC2->LinesCalls.isEmpty());
    EXPECT_TRUE(MC2->Fills.isEmpty());
}

TEST_F(LineDraw, SelectDrawsTwiceEraseInTheBackgroundAndNoneNothing)
{
    Paint->SetUse(true);
    auto o = NewLine();
    o->SetTrafficDirection(tdForward);
    auto MC = NewCanvas();
    o->DrawBody(*MC, Cfg, dmSelect);
    // The order counts, since the second stroke lies over the first. The outline is 3 pixels wide
    // although the line has 2.
    ASSERT_EQ(MC->LinesCalls.size(), 2);
    EXPECT_EQ(MC->LinesCalls[0].Pen.Color, SelectFill);
    EXPECT_EQ(MC->LinesCalls[1].Pen.Color, HighlightOutline);
    EXPECT_EQ(MC->LinesCalls[1].Pen.Width, (TMapSize{3, muPixel}));

    auto Erase = NewCanvas();
    o->DrawBody(*Erase, Cfg, dmErase);
    ASSERT_EQ(Erase->LinesCalls.size(), 1);
    EXPECT_EQ(Erase->LinesCalls[0].Pen.Color, Background);
    // Arrows must be erased along with the body, or they would stay behind on the map. The 100 m
    // line has four at a step of 30.
    ASSERT_EQ(Erase->Fills.size(), 4);
    for (const auto& F : Erase->Fills)
        EXPECT_EQ(F.Color, Background);

    o->SetLineMode(dmNone);
    auto None = NewCanvas();
    o->DrawBody(*None, Cfg, dmNormal);
    EXPECT_TRUE(None->LinesCalls.isEmpty());
    EXPECT_TRUE(None->Fills.isEmpty());
    EXPECT_EQ(o->GetLineWidth(), (TMapSize{2, muPixel}));
}

TEST_F(LineDraw, AUserLineWithoutItsDefinitionShowsInTheErrorColour)
{
    auto o = NewLine();
    o->SetLineMode(dmCustom);
    o->SetCustomDefNumber(5);
    auto MC = NewCanvas();
    o->DrawBody(*MC, Cfg, dmNormal);
    ASSERT_EQ(MC->LinesCalls.size(), 1);
    EXPECT_EQ(MC->LinesCalls[0].Pen.Color, ErrorRed);
    EXPECT_EQ(MC->LinesCalls[0].Pen.Width, (TMapSize{3, muPoint}));
}

TEST_F(LineDraw, AUserLineInsideADefinitionIsRefusedWithALogLine)
{
    karbo::test::LogCapture Log;
    auto o = NewLine();
    o->SetLineMode(dmCustom);
    o->SetDefinition(gdLineDef);
    auto MC = NewCanvas();
    o->DrawBody(*MC, Cfg, dmNormal);
    // Unlike a missing definition, this case doesn't fall back to the error pen: nothing is
    // stroked and the log holds this one error.
    EXPECT_TRUE(MC->LinesCalls.isEmpty());
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QStringLiteral("Uživatelská čára nesmí být použita v definici!")});
}

// ---- arrows ----

TEST_F(LineDraw, ArrowsOfAOneWayLine)
{
    const TMapCoordF Start(1000, 950);
    std::array<TDynCoordFArray, 2> Rings;
    for (TTrafficDirection Dir : {tdForward, tdBackward}) {
        auto o = NewLine();
        o->SetTrafficDirection(Dir);
        auto MC = NewCanvas();
        o->DrawBody(*MC, Cfg, dmNormal);
        ASSERT_EQ(MC->Fills.size(), 4) << int(Dir);
        const double Expected[] = {12.5, 37.5, 62.5, 87.5};
        for (int i = 0; i < 4; ++i) {
            // The ring runs from the back edge over one barb to the tip and back over the other
            // barb; it isn't closed by a repeated point.
            const TDynCoordFArray& R = MC->Fills[i].Ring;
            ASSERT_EQ(R.size(), 4);
            EXPECT_EQ(MC->Fills[i].Color, Red) << "arrows take the body's colour";
            // The barbs straddle the mark; the tip lies the arrow's length
            // away along the line, the back edge a quarter of it.
            const TMapCoordF P = Mid(R[1], R[3]);
            EXPECT_NEAR(Dist(P, Start), Expected[i], 1e-6) << i;
            EXPECT_NEAR(P.Y, 1000, 1e-6);
            EXPECT_NEAR(Dist(R[2], P), 4, 1e-6);
            EXPECT_NEAR(Dist(R[0], P), 1, 1e-6);
            EXPECT_NEAR(Dist(R[1], R[3]), 4, 1e-6);
            EXPECT_NEAR(R[2].Y, 1000, 1e-6);
        }
        // tdForward is 1 and tdBackward 2, so subtracting one gives the index into the pair.
        Rings[Dir - 1] = MC->Fills[0].Ring;
    }
    // The two directions point their tips to opposite sides.
    const TMapCoordF P = Mid(Rings[0][1], Rings[0][3]);
    // Offsets of the two tips from the same mark, such as 4 and -4, give a negative product when
    // they lie on opposite sides, whichever direction points which way.
    EXPECT_LT((Rings[0][2].X - P.X) * (Rings[1][2].X - P.X), 0);
    // A two-way line has none.
    auto o = NewLine();
    auto MC = NewCanvas();
    o->DrawBody(*MC, Cfg, dmNormal);
    EXPECT_TRUE(MC->Fills.isEmpty());
}

struct StepCase
{
    const char* name;
    double step;
    TLines elements;
    int arrows;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures rather
// than the raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class LineDrawSteps : public LineDraw, public ::testing::WithParamInterface<StepCase>
{};

TEST_P(LineDrawSteps, MarksOnlyWhereThereIsASegmentAndAStep)
{
    const StepCase& c = GetParam();
    Cfg.Obj.LineDirectionArrowStep = c.step;
    Cfg.Obj.LineLabelStep = c.step;
    Cfg.Obj.LineLabel = llMapped;
    auto o = NewLine();
    o->SetElements(c.elements);
    o->SetTrafficDirection(tdForward);
    o->SetLabelText(0, QStringLiteral("A"));
    o->SetCrossOut(TCrossOut{ckCross, {1, muPixel}, 0, 255});
    auto MC = NewCanvas();
    o->DrawBody(*MC, Cfg, dmNormal);
    o->DrawLabel(*MC, Cfg, dmNormal);
    EXPECT_EQ(MC->Fills.size(), c.arrows);
    EXPECT_EQ(MC->Texts.size(), c.arrows);
}

// A step of zero or less means no marks, and an element without two points has no segment to carry
// one. The tiny step is raised to 1 m, so 100 whole steps plus one make 101 marks; taken literally
// it would ask for about 100 billion.
INSTANTIATE_TEST_SUITE_P(
    Steps, LineDrawSteps,
    ::testing::Values(StepCase{"zero_step", 0, {{{1000, 950}, {1000, 1050}}}, 0},
                      StepCase{"negative_step", -5, {{{1000, 950}, {1000, 1050}}}, 0},
                      // A step below a pixel (1 m here) places one mark per metre.
                      StepCase{"tiny_step_one_pixel", 1e-9, {{{1000, 950}, {1000, 1050}}}, 101},
                      StepCase{"single_point", 30, {{{1000, 950}}}, 0},
                      StepCase{"empty_element", 30, {{}}, 0}),
    karbo::test::CaseName());

// ---- stationing ----

struct StatCase
{
    const char* name;
    TStationing stationing;
    int elements;
    QStringList texts;
    QList<double> fractions; // from the first point
};
void PrintTo(const StatCase& c, std::ostream* os) { *os << c.name; }

class LineDrawStationing : public LineDraw, public ::testing::WithParamInterface<StatCase>
{};

TEST_P(LineDrawStationing, ValuesAtTheirFractions)
{
    const StatCase& c = GetParam();
    // The middle vertex lies at 40 m, off the middle, so values placed per segment and not over
    // the whole 100 m would miss their fractions.
    auto o = NewLine({TMapCoordF(1000, 950), TMapCoordF(1000, 990), TMapCoordF(1000, 1050)});
    if (c.elements == 2)
        o->ElementAdd({TMapCoordF(900, 950), TMapCoordF(900, 960)});
    o->SetStationing(c.stationing);
    auto MC = NewCanvas();
    o->DrawBody(*MC, Cfg, dmNormal);
    QStringList texts;
    for (const auto& T : MC->Texts)
        texts << T.Text;
    EXPECT_EQ(texts, c.texts);
    for (int i = 0; i < MC->Texts.size() && i < c.fractions.size(); ++i) {
        // The default label display moves the value 1 m along X in the
        // frame of the value, which is turned against the direction the
        // stations run.
        const auto& T = MC->Texts[i];
        // Worked for 200 in the range 120 to 480: 80 / 360 of 100 m is 22.22, less 1 gives 21.22.
        // Swapped, it is counted from the other end: 77.78 plus 1 gives 78.78.
        EXPECT_NEAR(T.Pos.X - 950, c.fractions[i] * 100 + (c.stationing.Swap ? 1 : -1), 1e-3) << i;
        EXPECT_NEAR(T.Pos.Y, 1000, 1e-3) << i;
        EXPECT_EQ(T.FillingColor, Blue);
    }
}

// The values are the multiples of LineStationingDist, 100, in the range. The one at the start
// isn't shown but the one at the end is: 100 to 300 gives 200 and 300. Two elements, or a range
// whose ends are equal, give none.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineDrawStationing,
    ::testing::Values(
        StatCase{"from_120_to_480", {false, 120, 480}, 1, {"200", "300", "400"}, {80 / 360.0, 180 / 360.0, 280 / 360.0}},
        StatCase{"swapped", {true, 120, 480}, 1, {"200", "300", "400"}, {1 - 80 / 360.0, 1 - 180 / 360.0, 1 - 280 / 360.0}},
        StatCase{"from_100_to_300", {false, 100, 300}, 1, {"200", "300"}, {0.5, 1.0}},
        StatCase{"two_elements", {false, 100, 300}, 2, {}, {}},
        StatCase{"none", {false, 0, 0}, 1, {}, {}}),
    karbo::test::CaseName());

// ---- labels ----

TEST_F(LineDraw, LabelsAlongTheLineReadUprightOnATurnedView)
{
    Cfg.Obj.LineLabel = llMapped;
    Cfg.Obj.LineLabelStep = 40;
    // Turns of 0, 2 and 4 radians don't fit in one half circle, so a label with a fixed direction
    // would be upside down on at least one of the views.
    for (float Rotation : {0.0f, 2.0f, 4.0f}) {
        auto o = NewLine();
        o->SetLabelText(0, QStringLiteral("Hlavní"));
        auto MC = NewCanvas(Rotation);
        o->DrawLabel(*MC, Cfg, dmNormal);
        ASSERT_EQ(MC->Texts.size(), 3) << Rotation;
        for (const auto& T : MC->Texts) {
            EXPECT_EQ(T.Text, QStringLiteral("Hlavní"));
            // The sum of both rotations is the angle of the text on the screen. Adding a quarter
            // turn moves the upright range of -90 to 90 degrees to 0 to 180, so one upper bound
            // checks it: upside-down text at 180 would give 270 and fail.
            EXPECT_LE(NormalizeAngle(Rotation + T.Rotation + M_PI / 2), M_PI + 1e-6) << Rotation;
            EXPECT_NEAR(T.Pos.Y, 1000, 1e-6);
        }
        EXPECT_NEAR(MC->Texts[1].Pos.X, 1000, 1e-6);
    }
}

TEST_F(LineDraw, LabelsThatDoNotFitTheirRunAreLeftOut)
{
    Cfg.Obj.LineLabel = llMappedSize;
    Cfg.Obj.LineLabelStep = 1000;
    auto o = NewLine({TMapCoordF(1000, 950), TMapCoordF(1000, 960), TMapCoordF(1010, 960), TMapCoordF(1010, 970)});
    // 10 characters at 2 m make 14 m: longer than every straight run of 10 m.
    o->SetLabelText(0, QStringLiteral("Nádražní 1"));
    // One canvas serves all three draws and Texts keeps growing: 0, then 1, then 2 after the short
    // text.
    auto MC = NewCanvas();
    o->DrawLabel(*MC, Cfg, dmNormal);
    EXPECT_TRUE(MC->Texts.isEmpty());
    // Laid along the line without the size test, it gets its place.
    Cfg.Obj.LineLabel = llMapped;
    o->DrawLabel(*MC, Cfg, dmNormal);
    EXPECT_EQ(MC->Texts.size(), 1);
    // A short text fits.
    Cfg.Obj.LineLabel = llMappedSize;
    o->SetLabelText(0, QStringLiteral("A"));
    o->DrawLabel(*MC, Cfg, dmNormal);
    EXPECT_EQ(MC->Texts.size(), 2);
}

// ---- cross-out ----

TEST_F(LineDraw, CrossOutMarksAlongTheLineSizedByTheDrawnWidth)
{
    auto o = NewLine();
    o->SetLineWidth({4, muMeter});
    o->SetCrossOut(TCrossOut{ckSimpleUp, {1, muPixel}, 2, 255});
    auto MC = NewCanvas();
    o->DrawBody(*MC, Cfg, dmNormal);
    // The body is drawn first, as the marks take their size from the width it was drawn with.
    o->DrawCrossOut(*MC, Cfg, dmNormal);
    // Spacing 5 × 4 m on 100 m: five marks, one stroke each.
    ASSERT_EQ(MC->Segments.size(), 5);
    for (int k = 0; k < 5; ++k) {
        const TDynCoordFArray& S = MC->Segments[k].Lines[0];
        EXPECT_NEAR(Mid(S[0], S[1]).X, 950 + (k + 0.5) * 20, 1e-6);
        EXPECT_NEAR(Dist(S[0], S[1]), 1.4 * 4 * std::sqrt(2.0), 1e-6);
        EXPECT_EQ(MC->Segments[k].Pen.Color, Green);
    }
    // Without a body the marks are 2.5 pixels: 40 on the line.
    o->SetLineMode(dmNone);
    auto None = NewCanvas();
    o->DrawBody(*None, Cfg, dmNormal);
    o->DrawCrossOut(*None, Cfg, dmNormal);
    // With a pixel of 1 m the spacing becomes 5 × 2.5 = 12.5 m, and 100 / 12.5 gives eight
    // strokes.
    EXPECT_EQ(None->Segments.size(), 8);
}

// ---- the whole object and the sample ----

TEST_F(LineDraw, TheSampleSpansTheCanvasAtHalfItsHeight)
{
    QImage Small(100, 20, QImage::Format_ARGB32_Premultiplied);
    Small.fill(Qt::transparent);
    TRecCanvas MC(&Small);
    MC.Projection()->SetProjection(25.4, Centre, 1000, 0);
    auto o = NewLine();
    o->SetLabelText(0, QStringLiteral("A"));
    o->DrawSample(MC);
    ASSERT_EQ(MC.LinesCalls.size(), 1);
    const TDynCoordFArray L = MC.LinesCalls[0].Lines[0];
    ASSERT_EQ(L.size(), 2);
    IMapProjection& P = *MC.Projection();
    // The sample keeps 4 pixels free at both ends of the 100 pixel width and runs at 10, half of
    // 20. Comparing in window pixels makes the check independent of the map position.
    EXPECT_EQ(P.TransformR2W(L[0]), QPoint(4, 10));
    EXPECT_EQ(P.TransformR2W(L[1]), QPoint(96, 10));
    EXPECT_TRUE(MC.Texts.isEmpty());
    EXPECT_EQ(o->GetElement(0).first(), TMapCoordF(1000, 950)) << "the line itself stays";
}

} // namespace

} // namespace objlinedrawtest
