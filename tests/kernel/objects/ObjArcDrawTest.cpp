// An arc painting itself: the standard pen through the canvas's DrawArc in
// each draw mode (no caps), a user line along the curve with its hit line,
// the error look of a missing definition, the refusal inside definitions,
// errors that only reach the log, cross-out marks and the sample.
#include "ArcDrawSupport.h"
#include "kernel/objects/ObjArc.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace objarcdrawtest {

using namespace arcdraw;

namespace {

constexpr double Pi = std::numbers::pi;
// Colours are 0xAARRGGBB, both opaque. Red is what line colour 1 of the arc under test resolves
// to.
constexpr uint32_t Red = 0xFFFF0000u, SelectFill = 0xFF00FFFFu;

// Republishes LLineWidth, so that the tests can read the width DrawBody leaves in the object for
// later steps.
class TProbeArc : public tObjArc
{
public:
    using tObjArc::LLineWidth;
};

class ArcDraw : public TArcDrawTest
{
protected:
    // A circle of 50 m about the view's centre, red, 2 px wide, with caps
    // in its display that an arc does not draw.
    std::shared_ptr<TProbeArc> NewArc(double Start = 0, double End = 0)
    {
        auto o = NewMapObject<TProbeArc>();
        o->SetIdt(TGrfIdt::Make(9, 4, 5, 6));
        o->SetOrigin(ViewCentre);
        // A cleared arc has locked axes, so this call sets AxisA to 50 as well. The first test
        // checks both values on the recorded shape.
        o->SetAxisB(50);
        // Equal zero angles, the defaults, stand for the whole curve and not for an empty arc.
        o->SetStartAngle(Start);
        o->SetEndAngle(End);
        // A density other than 0 fixes the number of vertices, so the points do not depend on the
        // canvas's scale.
        o->SetDensity(90);
        o->SetLineColor(1);
        o->SetLineWidth({2, muPixel});
        o->SetLineStartCap(lcArrow);
        o->SetLineEndCap(lcArrow);
        // Unlike the two end caps, the dash cap does reach the pen, so it needs a value that shows
        // it was passed on.
        o->SetLineDashCap(dcRound);
        return o;
    }
};

TEST_F(ArcDraw, TheStandardPenGoesToDrawArcWithoutCaps)
{
    auto o = NewArc(0, Pi);
    {
        // The canvas both records its calls and paints into Image. The block ends its life before
        // the pixels are read below.
        TArcCanvas MC(&Image);
        o->DrawBody(MC, Cfg, dmNormal);
        ASSERT_EQ(MC.Names(), QStringList{QStringLiteral("arc")});
        const TArcCanvas::TCall& c = MC.Calls[0];
        EXPECT_EQ(c.Pen.Color, Red);
        EXPECT_EQ(c.Pen.Width, (TMapSize{2, muPixel}));
        EXPECT_EQ(c.Pen.StartCap, lcNone);
        EXPECT_EQ(c.Pen.EndCap, lcNone);
        EXPECT_EQ(c.Pen.DashCap, dcRound);
        EXPECT_EQ(c.Shape.Origin, ViewCentre);
        EXPECT_EQ(c.Shape.AxisB, 50);
        EXPECT_EQ(c.Shape.AxisA, 50);
        EXPECT_EQ(c.Shape.EndAngle, Pi);
        EXPECT_EQ(c.Shape.Density, 90);
    }
    EXPECT_EQ(o->LLineWidth, (TMapSize{2, muPixel}));
    // The half from parameter 0 (along X) to pi: painted at +X, not at -Y.
    const QRgb OnCurve = PixelAt(TMapCoordF(1000, 1050));
    // The edge of the stroke may be only partly covered, so any alpha above zero will do. Green
    // and blue must still add up to zero, because the only ink is red.
    EXPECT_GT(qAlpha(OnCurve), 0);
    EXPECT_EQ(qGreen(OnCurve) + qBlue(OnCurve), 0);
    EXPECT_EQ(qAlpha(PixelAt(TMapCoordF(950, 1000))), 0);
}

// The colors are the expected pens in the order of drawing: one entry for a plain pass, two where
// a highlight pass follows the first.
struct TModeCase
{
    const char* name;
    TDrawMode mode;
    QList<uint32_t> colors;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TModeCase& c, std::ostream* os) { *os << c.name; }
class ArcDrawModes : public ArcDraw, public testing::WithParamInterface<TModeCase>
{
};
TEST_P(ArcDrawModes, PenColoursByMode)
{
    const TModeCase& c = GetParam();
    auto o = NewArc();
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, c.mode);
    QList<uint32_t> Colors;
    for (const TArcCanvas::TCall& Call : MC.Of(QStringLiteral("arc")))
        Colors << Call.Pen.Color;
    EXPECT_EQ(Colors, c.colors);
    // The list above holds only the arc calls. Comparing the total as well proves that nothing
    // else was drawn in any mode.
    EXPECT_EQ(MC.Calls.size(), c.colors.size());
    // The object's own line is 2 px wide, so a second pen of 3 px cannot be that width passed
    // through.
    if (c.colors.size() == 2) {
        EXPECT_EQ(MC.Calls[1].Pen.Width, (TMapSize{3, muPixel})) << "the highlight pen";
    }
}
INSTANTIATE_TEST_SUITE_P(Modes, ArcDrawModes,
                         testing::Values(TModeCase{"normal", dmNormal, {Red}}, TModeCase{"print", dmPrint, {Red}},
                                         TModeCase{"mask", dmMask, {Red}}, TModeCase{"erase", dmErase, {Background}},
                                         TModeCase{"select", dmSelect, {SelectFill, HighlightOutline}},
                                         TModeCase{"ident", dmIdent, {SelectFill, HighlightOutline}},
                                         TModeCase{"located", dmLocated, {SelectFill, HighlightOutline}}));

TEST_F(ArcDraw, AUserLineRunsAlongTheCurveThenAnInvisibleHitLine)
{
    auto o = NewArc(0, Pi);
    o->SetLineMode(dmCustom);
    o->SetCustomDefNumber(5);
    o->SetCustomZoomWidth(1.5);
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    const QStringList Names = MC.Names();
    // Names folds the run of strokes into the single entry "lines x...", while Of returns each
    // stroke by itself. That is why four names go with at least fifteen strokes below.
    ASSERT_EQ(Names.size(), 4) << Names.join(u'|').toStdString();
    EXPECT_EQ(Names[0], QStringLiteral("begin 135"));
    EXPECT_TRUE(Names[1].startsWith(QStringLiteral("lines x"))) << Names[1].toStdString();
    EXPECT_EQ(Names[2], QStringLiteral("end"));
    EXPECT_EQ(Names[3], QStringLiteral("line"));
    // The last call retraces the whole curve with an invisible pen, so the gaps between the
    // pattern's strokes are covered too. Its 3 pt width does not depend on the pattern's 3 m.
    const TArcCanvas::TCall& Hit = MC.Calls.last();
    EXPECT_EQ(Hit.Points, o->Coords(*MC.Projection()));
    EXPECT_EQ(Hit.Pen.Color, Invisible);
    EXPECT_EQ(Hit.Pen.Width, (TMapSize{3, muPoint}));
    EXPECT_EQ(Hit.Pen.DashCap, dcFlat);
    // The pattern's width: 2 m of the definition times the zoom.
    EXPECT_EQ(o->LLineWidth, (TMapSize{3, muMeter}));
    // Half a circle of 50 m holds 15 sections of 10 m and a piece (their
    // strokes cut where the curve's chords meet), each lying on the curve.
    const QList<TArcCanvas::TCall> Strokes = MC.Of(QStringLiteral("lines"));
    // pi * 50 is about 157 m, which leaves some 7 m after 15 sections. Cuts at the chords can only
    // add strokes, hence a lower bound and not an exact count.
    EXPECT_GE(Strokes.size(), 15);
    // The points lie on chords, not on the true circle. At density 90 a chord spans about 4
    // degrees and dips at most 50 * (1 - cos 2°), about 0.03 m, inside the circle, which the
    // tolerance of 0.1 m admits.
    for (const TArcCanvas::TCall& s : Strokes)
        for (const TMapCoordF& p : s.Points)
            EXPECT_NEAR(std::hypot(p.Y - ViewCentre.Y, p.X - ViewCentre.X), 50, 0.1);
}

TEST_F(ArcDraw, AMissingUserLineShowsInTheErrorColour)
{
    auto o = NewArc();
    o->SetLineMode(dmCustom);
    o->SetCustomDefNumber(9);
    TArcCanvas MC(&Image);
    // Select mode normally gives two passes. The error look replaces both with one arc, and its
    // width also ends up in LLineWidth.
    o->DrawBody(MC, Cfg, dmSelect);
    ASSERT_EQ(MC.Names(), QStringList{QStringLiteral("arc")});
    EXPECT_EQ(MC.Calls[0].Pen.Color, ErrorRed);
    EXPECT_EQ(MC.Calls[0].Pen.Width, (TMapSize{3, muPoint}));
    EXPECT_EQ(o->LLineWidth, (TMapSize{3, muPoint}));
}

TEST_F(ArcDraw, AUserLineInsideADefinitionIsRefusedInTheLog)
{
    karbo::test::LogCapture Log;
    // Each kind of definition must add its own line to the log, so the expected list below holds
    // the same text twice.
    for (const TGrfDefinition Def : {gdLineDef, gdHatchDef}) {
        auto o = NewArc();
        o->SetLineMode(dmCustom);
        o->SetCustomDefNumber(5);
        o->SetDefinition(Def);
        TArcCanvas MC(&Image);
        o->DrawBody(MC, Cfg, dmNormal);
        EXPECT_TRUE(MC.Calls.isEmpty());
    }
    EXPECT_EQ(Log.Lines(mtErr), QStringList(2, QStringLiteral("Uživatelská čára nesmí být použita v definici!")));
}

TEST_F(ArcDraw, ADrawingErrorIsLoggedOnly)
{
    karbo::test::LogCapture Log;
    TShownMessages Shown;
    // Makes the source of definitions fail while the line is being drawn. DrawBody must catch the
    // error itself, since an exception leaving it would fail the test.
    Defs->Fail = true;
    auto o = NewArc();
    o->SetLineMode(dmCustom);
    o->SetCustomDefNumber(5);
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    EXPECT_TRUE(MC.Calls.isEmpty());
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QStringLiteral(
                                    "tObjArc: Error in Draw (Idt: 9/4/5/6; text: soubor definic nelze otevřít)")});
    // The error is in the log but no message is shown to the user, so one bad object cannot
    // interrupt the painting with a dialog.
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
}

TEST_F(ArcDraw, CrossOutMarksAreSpacedByTwoAndAHalfWidths)
{
    auto o = NewArc();
    o->SetLineWidth({2, muMeter});
    TCrossOut Cross = o->GetCrossOut();
    Cross.Kind = ckSimpleUp;
    Cross.LineWidth = {0.1, muPoint};
    o->SetCrossOut(Cross);
    TArcCanvas MC(&Image);
    // Pixels of 0.1 m: the drawn width of 2 m is the largest of the three.
    MC.Projection()->SetProjection(25.4, ViewCentre, 100, 0);
    // The body comes first so that the object knows its drawn width. Its calls are then cleared,
    // which leaves only the marks to be counted.
    o->DrawBody(MC, Cfg, dmNormal);
    MC.Calls.clear();
    o->DrawCrossOut(MC, Cfg, dmNormal);
    const QList<TArcCanvas::TCall> Marks = MC.Of(QStringLiteral("segment"));
    // The circle is about 314 m long and the marks are 5 m apart, so some 60 are expected. The
    // bound keeps the loops below from passing on an empty list.
    ASSERT_GT(Marks.size(), 10);
    QList<TMapCoordF> Centres;
    // With a width of 2 m the square's side is 2.8 m and its diagonal about 3.96 m.
    for (const TArcCanvas::TCall& m : Marks) {
        // One diagonal of a square of 1.4 widths.
        EXPECT_NEAR(std::hypot(m.Points[1].Y - m.Points[0].Y, m.Points[1].X - m.Points[0].X), 2.8 * std::sqrt(2.0),
                    1e-6);
        Centres << TMapCoordF((m.Points[0].Y + m.Points[1].Y) / 2, (m.Points[0].X + m.Points[1].X) / 2);
    }
    // Marks 5 m apart along the curve subtend 0.1 rad at a radius of 50 m, so the chord between
    // centres is 100 * sin(0.05), about 4.998 m, within the tolerance.
    for (qsizetype i = 1; i < Centres.size(); ++i) {
        const double Chord = std::hypot(Centres[i].Y - Centres[i - 1].Y, Centres[i].X - Centres[i - 1].X);
        EXPECT_NEAR(Chord, 5, 0.05) << i;
    }
}

TEST_F(ArcDraw, TheSampleIsCentredInTheView)
{
    QImage Strip(100, 20, QImage::Format_ARGB32_Premultiplied);
    Strip.fill(Qt::transparent);
    for (const bool Locked : {false, true}) {
        auto o = NewArc(0.5, 2);
        o->SetLockAxes(Locked);
        // Set after the lock, because locking moves the rotation into the angles and leaves zero.
        // The sample must come out unrotated all the same.
        o->SetRotation(1);
        o->SetLabelText(0, QStringLiteral("popis"));
        TArcCanvas MC(&Strip);
        MC.Projection()->SetProjection(25.4, ViewCentre, 1000, 0);
        o->DrawSample(MC);
        const QList<TArcCanvas::TCall> Arcs = MC.Of(QStringLiteral("arc"));
        ASSERT_EQ(Arcs.size(), 1);
        const TArcDescription& d = Arcs[0].Shape;
        EXPECT_EQ(d.Origin, ViewCentre);
        EXPECT_EQ(d.Rotation, 0);
        // A pixel is one metre here, so half the strip measures 50 by 10 m. The unlocked arc
        // stretches to 46 by 8 m, while the locked one must stay a circle and takes the smaller
        // value for both semi-axes.
        EXPECT_DOUBLE_EQ(d.AxisB, Locked ? 8 : 46);
        EXPECT_DOUBLE_EQ(d.AxisA, 8);
        EXPECT_EQ(MC.Calls.size(), 1) << "no label, nothing else";
    }
}

} // namespace

} // namespace objarcdrawtest
