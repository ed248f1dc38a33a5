// An ellipse painting itself on rendered images and on the outline canvas:
// filling and outline by draw mode through the canvas's own ellipse calls,
// the transparent fill of map-layer ellipses, user hatches and lines laid
// over the shape's points, the error look of missing definitions, the
// refusals inside definitions, errors that only reach the log, and the
// sample.
#include "ArcDrawSupport.h"
#include "kernel/base/AreaOps.h"
#include "kernel/display/MapCanvasOutline.h"
#include "kernel/objects/ObjEllipse.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace objellipsedrawtest {

using namespace arcdraw;

namespace {

constexpr double Pi = std::numbers::pi;
// Opaque colours laid out as 0xAARRGGBB, so they compare directly with recorded pens and brushes
// and with pixels read back from the image.
constexpr uint32_t Black = 0xFF000000u, Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu;
// Expected for the filling and for the first of the two outline strokes in the select and ident
// modes.
constexpr uint32_t SelectFill = 0xFF00FFFFu;

// Shares one well-known ellipse among the tests: each takes it from NewEllipse, changes only what
// it is about, draws it and examines the calls the canvas recorded.
class EllipseDraw : public TArcDrawTest
{
protected:
    // An ellipse of 60 by 40 m about the view's centre: green filling, a
    // blue outline 2 px wide.
    std::shared_ptr<tObjEllipse> NewEllipse(tDisplayMode Filling = dmStandard, tDisplayMode Outline = dmStandard)
    {
        auto o = NewMapObject<tObjEllipse>();
        // This identifier reappears as 5/4/5/6 in the message that ADrawingErrorIsLoggedOnly
        // expects.
        o->SetIdt(TGrfIdt::Make(5, 4, 5, 6));
        o->SetOrigin(ViewCentre);
        // The axes are unlocked before two different lengths are set; with locked axes the sample
        // test expects both to be equal.
        o->SetLockAxes(false);
        o->SetAxisB(40);
        o->SetAxisA(60);
        o->SetRotation(0.25);
        o->SetDensity(120);
        // The display is edited in a local copy, and the object gets the changes together through
        // SetDisplay.
        TAreaDisplay d = o->GetDisplay();
        d.FillingMode = Filling;
        // Colours are given as indices: 2 is expected on the canvas as Green and the outline's 3
        // as Blue.
        d.FillingFgColor = 2;
        d.OutlineMode = Outline;
        d.OutlineColor = 3;
        d.OutlineWidth = {2, muPixel};
        d.OutlineDashCap = dcTriangle;
        o->SetDisplay(d);
        return o;
    }
    // Gathers the pen colour of every recorded call named What. An empty list means there was no
    // such call, so one comparison checks both number and colours.
    static QList<uint32_t> PenColors(const TArcCanvas& MC, const QString& What)
    {
        QList<uint32_t> r;
        for (const TArcCanvas::TCall& c : MC.Of(What))
            r << c.Pen.Color;
        return r;
    }
    static QList<uint32_t> BrushColors(const TArcCanvas& MC, const QString& What)
    {
        QList<uint32_t> r;
        for (const TArcCanvas::TCall& c : MC.Of(What))
            r << c.Brush.FgColor;
        return r;
    }
};

TEST_F(EllipseDraw, TheStandardLookGoesToTheCanvasEllipseCalls)
{
    auto o = NewEllipse();
    {
        // The canvas lives in its own block, so it is destroyed and has finished with Image before
        // the pixels are read below.
        TArcCanvas MC(&Image);
        o->DrawBody(MC, Cfg, dmNormal);
        // An assertion, not an expectation, because Calls[0] and Calls[1] are indexed next.
        ASSERT_EQ(MC.Names(), (QStringList{QStringLiteral("fillEllipse"), QStringLiteral("ellipse")}));
        EXPECT_EQ(MC.Calls[0].Brush.FgColor, Green);
        EXPECT_EQ(MC.Calls[0].Brush.HatchStyle, hsSolid);
        const TArcCanvas::TCall& Outline = MC.Calls[1];
        EXPECT_EQ(Outline.Pen.Color, Blue);
        EXPECT_EQ(Outline.Pen.Width, (TMapSize{2, muPixel}));
        EXPECT_EQ(Outline.Pen.StartCap, lcNone);
        EXPECT_EQ(Outline.Pen.DashCap, dcTriangle);
        // Filling and outline must both carry the ellipse's own values. They are compared exactly,
        // since they are passed on and not computed.
        for (const TArcCanvas::TCall& c : MC.Calls) {
            EXPECT_EQ(c.Shape.Origin, ViewCentre);
            EXPECT_EQ(c.Shape.AxisB, 40);
            EXPECT_EQ(c.Shape.AxisA, 60);
            EXPECT_EQ(c.Shape.Rotation, 0.25);
            EXPECT_EQ(c.Shape.Density, 120);
        }
    }
    EXPECT_EQ(PixelAt(ViewCentre), Green);
    EXPECT_EQ(qAlpha(PixelAt(TMapCoordF(1090, 1090))), 0) << "outside";
}

// One draw mode with the ellipse's own filling and outline modes, and the colours expected of the
// fillEllipse and ellipse calls in order. An empty list demands that no such call is made.
struct TModeCase
{
    const char* name;
    TDrawMode mode;
    tDisplayMode filling;
    tDisplayMode outline;
    QList<uint32_t> fills;
    QList<uint32_t> outlines;
    uint32_t centre; // the image at the centre afterwards
};
// GoogleTest finds this overload by the argument's type and shows the case's name in place of the
// raw bytes of the structure.
void PrintTo(const TModeCase& c, std::ostream* os) { *os << c.name; }
class EllipseDrawModes : public EllipseDraw, public testing::WithParamInterface<TModeCase>
{
};
TEST_P(EllipseDrawModes, FillsAndOutlinesByMode)
{
    const TModeCase& c = GetParam();
    auto o = NewEllipse(c.filling, c.outline);
    {
        TArcCanvas MC(&Image);
        o->DrawBody(MC, Cfg, c.mode);
        EXPECT_EQ(BrushColors(MC, QStringLiteral("fillEllipse")), c.fills);
        EXPECT_EQ(PenColors(MC, QStringLiteral("ellipse")), c.outlines);
        // mid(0, 1) limits the check to the first stroke: in "select" that is the SelectFill one,
        // while the width of the HighlightOutline stroke after it is left open. Without an outline
        // the loop doesn't run.
        for (const TArcCanvas::TCall& Outline : MC.Of(QStringLiteral("ellipse")).mid(0, 1))
            EXPECT_EQ(Outline.Pen.Width, (TMapSize{2, muPixel})) << "the ellipse's own width";
    }
    EXPECT_EQ(PixelAt(ViewCentre), c.centre);
}
// The rows with dmNone as filling show that the mode can force one: mask fills in Black, select
// and ident in SelectFill. An outline of dmNone stays absent even in select, where neither stroke
// is made.
INSTANTIATE_TEST_SUITE_P(
    Modes, EllipseDrawModes,
    testing::Values(TModeCase{"normal", dmNormal, dmStandard, dmStandard, {Green}, {Blue}, Green},
                    TModeCase{"maskUnfilled", dmMask, dmNone, dmStandard, {Black}, {Blue}, Black},
                    TModeCase{"erase", dmErase, dmStandard, dmStandard, {Background}, {Background}, Background},
                    TModeCase{"select", dmSelect, dmStandard, dmStandard, {SelectFill}, {SelectFill, HighlightOutline},
                              SelectFill},
                    TModeCase{"selectNoOutline", dmSelect, dmNone, dmNone, {SelectFill}, {}, SelectFill},
                    TModeCase{"identUnfilled", dmIdent, dmNone, dmStandard, {SelectFill},
                              {SelectFill, HighlightOutline}, SelectFill},
                    TModeCase{"printNoOutline", dmPrint, dmStandard, dmNone, {Green}, {}, Green}));

// With number 0 no hatch strokes appear; a plain ellipse filling in ErrorRed takes their place and
// the standard outline is still drawn after it.
TEST_F(EllipseDraw, AUserHatchWithoutNumberFillsInTheErrorColour)
{
    auto o = NewEllipse(dmCustom);
    o->SetCustomFillingDefNumber(0);
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(MC.Names(), (QStringList{QStringLiteral("fillEllipse"), QStringLiteral("ellipse")}));
    EXPECT_EQ(BrushColors(MC, QStringLiteral("fillEllipse")), QList<uint32_t>{ErrorRed});
}

TEST_F(EllipseDraw, AUserHatchFillsThePolygonThenATransparentFill)
{
    auto o = NewEllipse(dmCustom, dmNone);
    // Number 6 is one the fixture's definitions can supply, unlike 0 in the test above.
    o->SetCustomFillingDefNumber(6);
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    const QStringList Names = MC.Names();
    ASSERT_EQ(Names.size(), 4) << Names.join(u'|').toStdString();
    EXPECT_EQ(Names[0], QStringLiteral("begin 136"));
    // Only the start of the name is compared; the part after the x is left open.
    EXPECT_TRUE(Names[1].startsWith(QStringLiteral("lines x"))) << Names[1].toStdString();
    EXPECT_EQ(Names[2], QStringLiteral("end"));
    EXPECT_EQ(Names[3], QStringLiteral("fillPolygon"));
    // The closing polygon must run through exactly the points that Coords gives for this canvas's
    // projection, so hatch and transparent fill cover the same shape.
    EXPECT_EQ(MC.Calls.last().Points, o->Coords(*MC.Projection()));
    EXPECT_EQ(MC.Calls.last().Brush.FgColor, Invisible);
}

// The strokes a user hatch makes on the ellipse, with the cell's zooms and
// moves of the display.
QList<TLines> Strokes(const TArcCanvas& MC)
{
    QList<TLines> r;
    for (const TArcCanvas::TCall& c : MC.Of(QStringLiteral("lines")))
        r << c.Lines;
    return r;
}

// Zoom 2 and move 1 are chosen so that the two readings differ: an unzoomed move stays 1, a zoomed
// one would become 2.
TEST_F(EllipseDraw, HatchMovesAreNotZoomed)
{
    auto o = NewEllipse(dmCustom, dmNone);
    o->SetCustomFillingDefNumber(6);
    TAreaDisplay d = o->GetDisplay();
    d.CustomFillingMoveY = 1;
    o->SetDisplay(d);
    Cfg.Obj.HatchZoom = 2;
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    // What the hatch painter makes of the cells zoomed twice (20 m) moved by
    // 1 m, and moved by the zoomed 2 m.
    const auto Expected = [&](double Move) {
        patterns::TProduced Produced;
        CustomHatch(*MC.Projection(), {TLines{o->Coords(*MC.Projection())}}, HatchDef, Produced.Callback(), 0, 2, 2,
                    Move, 0);
        return Produced.Elements();
    };
    const QList<TLines> Drawn = Strokes(MC);
    // Guards against a drawing without strokes, which would leave nothing to compare.
    ASSERT_FALSE(Drawn.isEmpty());
    EXPECT_EQ(Drawn, Expected(1));
    // Proves that the comparison above can tell the moves apart; if both moves gave the same
    // strokes, it would pass for either.
    EXPECT_NE(Drawn, Expected(2));
}

struct TLayerCase
{
    const char* name;
    TLayerType layer;
    bool filled;
};
void PrintTo(const TLayerCase& c, std::ostream* os) { *os << c.name; }
class EllipseLayers : public EllipseDraw, public testing::WithParamInterface<TLayerCase>
{
};
TEST_P(EllipseLayers, AnUnfilledEllipseIsFilledTransparentlyOnlyInMapLayers)
{
    const TLayerCase& c = GetParam();
    // Only the filling is switched off. The outline stays standard, so one ellipse call is
    // expected in every layer, whatever happens to the filling.
    auto o = NewEllipse(dmNone);
    o->SetLayerType(c.layer);
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    // The expected list is either one Invisible filling or nothing, so a second filling or a
    // visible one fails too.
    EXPECT_EQ(BrushColors(MC, QStringLiteral("fillEllipse")), c.filled ? QList<uint32_t>{Invisible} : QList<uint32_t>{});
    EXPECT_EQ(MC.Of(QStringLiteral("ellipse")).size(), 1);
}
INSTANTIATE_TEST_SUITE_P(Layers, EllipseLayers,
                         testing::Values(TLayerCase{"grf", ltGrf, true}, TLayerCase{"sgf", ltSgf, true},
                                         TLayerCase{"ref", ltRef, true}, TLayerCase{"sap", ltSap, true},
                                         TLayerCase{"none", ltNone, false}, TLayerCase{"cad", ltCad, false},
                                         TLayerCase{"wtr", ltWtr, false}));

// The refused line gets no substitute: no outline call is made in any colour, while the filling is
// drawn as usual. A refused hatch, tested next, stops the whole drawing.
TEST_F(EllipseDraw, AUserLineOfADefinitionObjectIsRefusedAndTheFillingStays)
{
    karbo::test::LogCapture Log;
    auto o = NewEllipse(dmStandard, dmCustom);
    o->SetCustomOutlineDefNumber(5);
    o->SetDefinition(gdLineDef);
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(MC.Names(), QStringList{QStringLiteral("fillEllipse")});
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QStringLiteral("Uživatelská čára nesmí být použita v definici!")});
}

TEST_F(EllipseDraw, AUserHatchOfADefinitionObjectAlsoSuppressesTheOutline)
{
    karbo::test::LogCapture Log;
    // The outline is standard and would be allowed by itself, so its absence below comes from the
    // refused hatch.
    auto o = NewEllipse(dmCustom, dmStandard);
    o->SetCustomFillingDefNumber(6);
    o->SetDefinition(gdHatchDef);
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    EXPECT_TRUE(MC.Calls.isEmpty());
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QStringLiteral("Uživatelská šrafa nesmí být použita v definici!")});
}

TEST_F(EllipseDraw, AUserOutlineRunsRoundTheRingThenATransparentOutline)
{
    auto o = NewEllipse(dmNone, dmCustom);
    o->SetCustomOutlineDefNumber(5);
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    const QStringList Names = MC.Names();
    ASSERT_EQ(Names.size(), 4) << Names.join(u'|').toStdString();
    EXPECT_EQ(Names[0], QStringLiteral("begin 135"));
    EXPECT_EQ(Names[2], QStringLiteral("end"));
    EXPECT_EQ(Names[3], QStringLiteral("polygon"));
    EXPECT_EQ(MC.Calls.last().Points, o->Coords(*MC.Projection()));
    EXPECT_EQ(MC.Calls.last().Pen.Color, Invisible);
    // Without a definition: the outline in the error colour, 3 points wide.
    o->SetCustomOutlineDefNumber(77);
    // The same canvas is used again, so the first drawing's calls must go before the names and
    // Calls[0] are checked.
    MC.Calls.clear();
    o->DrawBody(MC, Cfg, dmNormal);
    ASSERT_EQ(MC.Names(), QStringList{QStringLiteral("ellipse")});
    EXPECT_EQ(MC.Calls[0].Pen.Color, ErrorRed);
    // The error look replaces the ellipse's own width of 2 pixels as well as its colour.
    EXPECT_EQ(MC.Calls[0].Pen.Width, (TMapSize{3, muPoint}));
}

// DrawBody must handle the failure itself: nothing is thrown to the caller, no message is shown,
// and not even the standard outline is drawn. The log line joins the object's identifier and the
// error's text.
TEST_F(EllipseDraw, ADrawingErrorIsLoggedOnly)
{
    karbo::test::LogCapture Log;
    TShownMessages Shown;
    Defs->Fail = true;
    auto o = NewEllipse(dmCustom);
    o->SetCustomFillingDefNumber(6);
    TArcCanvas MC(&Image);
    o->DrawBody(MC, Cfg, dmNormal);
    EXPECT_TRUE(MC.Calls.isEmpty());
    EXPECT_EQ(Log.Lines(mtErr), QStringList{QStringLiteral(
                                    "tObjEllipse: Error in Draw (Idt: 5/4/5/6; text: soubor definic nelze otevřít)")});
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
}

TEST_F(EllipseDraw, TheSampleFillsTheView)
{
    // A strip much wider than high, so that free and locked axes give different samples.
    QImage Strip(100, 20, QImage::Format_ARGB32_Premultiplied);
    Strip.fill(Qt::transparent);
    for (const bool Locked : {false, true}) {
        auto o = NewEllipse();
        o->SetLockAxes(Locked);
        TArcCanvas MC(&Strip);
        MC.Projection()->SetProjection(25.4, ViewCentre, 1000, 0);
        o->DrawSample(MC);
        const QList<TArcCanvas::TCall> Fills = MC.Of(QStringLiteral("fillEllipse"));
        ASSERT_EQ(Fills.size(), 1);
        const TArcDescription& d = Fills[0].Shape;
        EXPECT_EQ(d.Origin, ViewCentre);
        // The sample ignores the object's own rotation of 0.25, just as it replaces the axes of 60
        // and 40.
        EXPECT_EQ(d.Rotation, 0);
        // Axes are half lengths, so the free ellipse measures 92 by 16. Locked axes both take the
        // smaller value, 8, which gives a circle.
        EXPECT_DOUBLE_EQ(d.AxisB, Locked ? 8 : 46);
        EXPECT_DOUBLE_EQ(d.AxisA, 8);
    }
}

TEST_F(EllipseDraw, TheOutlineCanvasCollectsTheShape)
{
    auto o = NewEllipse();
    // Angles from 0 to Pi leave half of the ellipse, hence the division by 2 in the expected area.
    o->SetStartAngle(0);
    o->SetEndAngle(Pi);
    TMapCanvasOutline MC(200, 200);
    MC.Projection()->SetProjection(25.4, ViewCentre, 1000, 0);
    o->DrawBody(MC, Cfg, dmNormal);
    const TDynCoordFArray Sector = o->Coords(*MC.Projection());
    // The collected area must match the polygon of Coords almost exactly. Against the true half
    // ellipse, about 3770, 1 % is allowed (about 38), because straight segments only approximate
    // the curve.
    EXPECT_NEAR(MC.Area(), GetAreaSize(Sector), 1e-6);
    EXPECT_NEAR(MC.Area(), Pi * 40 * 60 / 2, 0.01 * Pi * 40 * 60 / 2);
    ASSERT_FALSE(MC.Lines().isEmpty());
    EXPECT_EQ(MC.Lines().first().first(), Sector.first());
}

} // namespace

} // namespace objellipsedrawtest
