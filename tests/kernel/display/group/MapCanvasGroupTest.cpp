// The group canvas: what is drawn on it becomes plain graphic objects of one
// table, level and palette, with dashes and hatches split into pieces when
// asked; through the registered maker the graphic objects list the objects
// their drawing consists of.
#include "kernel/display/group/MapCanvasGroup.h"

#include "kernel/base/Polyline.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjText.h"
#include "support/LogCapture.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace mapcanvasgrouptest {

namespace {

// Draws on a TMapCanvasGroup and examines the objects it collects. A test sets pen, brush or font,
// calls the drawing methods and then asks Objects() for the list, which Kinds reduces to numbers
// for a first check before As casts single objects for their details. Most tests use a scale at
// which a pixel is one metre, so expected lengths and areas can be worked out by hand. The last
// ones let real map objects draw themselves, through the registered maker or directly, and compare
// the outcome with the source object or with a raster drawing.
constexpr uint32_t Black = 0xFF000000u, Red = 0xFFFF0000u, Blue = 0xFF0000FFu;
constexpr uint16_t Level = 7;
// One typographic point on paper at 1:1000, in metres.
constexpr double PointMetres = 25.4 / 72;

const TIdaFullName Table{QStringLiteral("Mapy"), QStringLiteral("Silnice_01"), QStringLiteral("heslo")};

TPalette TestPalette()
{
    // The order is part of the tests, since objects store a position in this list and not a
    // colour: black is 0, red 1, green 2, blue 3 and white 4.
    return {TPaletteRec{Black, QStringLiteral("černá")}, TPaletteRec{Red, QStringLiteral("červená")},
            TPaletteRec{0xFF00FF00u, QStringLiteral("zelená")}, TPaletteRec{Blue, QStringLiteral("modrá")},
            TPaletteRec{0xFFFFFFFFu, QStringLiteral("bílá")}};
}

void SetPen(IMapCanvas& MC, TMCDashStyle Dash, const TMapSize& Width, uint32_t Color)
{
    // No caps at either end and flat dash caps, so nothing sticks out beyond a dash and a band's
    // area is simply its length times its width.
    MC.Pen()->Assign(Dash, Width, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard,
                     lchStandard, lcsCenter, dcFlat);
}

// A new group canvas at 1:Scale with one pixel a millimetre on paper (at
// 1:1000 a pixel is a metre), centred on the map origin.
std::unique_ptr<TMapCanvasGroup> NewGroup(bool DashSplit, bool HatchSplit, double Scale = 1000)
{
    RegisterGrfObjectClasses();
    auto G = std::make_unique<TMapCanvasGroup>(Table, TestPalette(), Level, DashSplit, HatchSplit);
    G->Projection()->SetProjection(25.4, TMapCoordF(0, 0), Scale, 0);
    return G;
}

QList<int> Kinds(const TGrfObjects& Objects)
{
    // The kinds met in these tests are 2 for a line, 3 for an area, 4 for a text, 5 for an
    // ellipse, 7 for a picture and 9 for an arc. The order is that of drawing, so a comparison
    // checks number, type and sequence at once.
    QList<int> r;
    for (const IGrfObjectPtr& O : Objects)
        r << O->GetKind();
    return r;
}

template <class I>
std::shared_ptr<I> As(const IGrfObjectPtr& O)
{
    // Gives null when the object does not implement the interface.
    return std::dynamic_pointer_cast<I>(O);
}

struct TExtent
{
    // The limits start inside out, so the first point sets both ends. If there are no points at
    // all, the minimum stays above the maximum.
    double MinY = 1e300, MaxY = -1e300, MinX = 1e300, MaxX = -1e300;
};

TExtent ExtentOf(const TLines& Lines)
{
    TExtent e;
    for (const TDynCoordFArray& L : Lines)
        for (const TMapCoordF& P : L) {
            e.MinY = std::min(e.MinY, P.Y);
            e.MaxY = std::max(e.MaxY, P.Y);
            e.MinX = std::min(e.MinX, P.X);
            e.MaxX = std::max(e.MaxX, P.X);
        }
    return e;
}

// The area a ring encloses (shoelace), exact for any coordinates.
double RingArea(const TDynCoordFArray& Ring)
{
    double a = 0;
    for (qsizetype i = 0; i < Ring.size(); ++i) {
        const TMapCoordF& P = Ring[i];
        // The modulo joins the last point to the first, so an open ring counts as closed, and a
        // ring that repeats its first point gives the same area. For the 10 m square the four
        // terms are 0, 100, 100 and 0, which halved make 100.
        const TMapCoordF& Q = Ring[(i + 1) % Ring.size()];
        a += P.Y * Q.X - Q.Y * P.X;
    }
    return std::fabs(a) / 2;
}

// Deliberately an open ring: the first point is not repeated, so closing it is left to the code
// that uses it.
const TDynCoordFArray Square10{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// ---- the edge cases ----

struct EdgeCase
{
    const char* name;
    // Switches dash splitting for the canvas; hatch splitting stays off in all these cases.
    bool dashSplit;
    // Starts with a solid black pen one pixel wide and a solid red brush; a case that needs
    // something else sets it here.
    std::function<void(IMapCanvas&)> draw;
    // The expected kinds in drawing order; an empty list means that the drawing must leave no
    // object behind.
    QList<int> kinds;
    // Further checks of the objects made; may be empty.
    std::function<void(const TGrfObjects&)> check;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class EdgeCases : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(EdgeCases, ObjectsMade)
{
    const EdgeCase& c = GetParam();
    auto G = NewGroup(c.dashSplit, false);
    SetPen(*G, dsSolid, {1, muPixel}, Black);
    G->Brush()->AssignSolid(Red);
    c.draw(*G);
    const TGrfObjects Objects = G->Objects();
    EXPECT_EQ(Kinds(Objects), c.kinds);
    // Calling an empty std::function throws, so cases without further checks have to be skipped
    // here.
    if (c.check)
        c.check(Objects);
}

const TDynCoordFArray Line20{{0, 0}, {20, 0}};

INSTANTIATE_TEST_SUITE_P(
    GroupCanvas, EdgeCases,
    ::testing::Values(
        EdgeCase{"OnePointLine", false, [](IMapCanvas& MC) { MC.DrawLine(TDynCoordFArray{{1, 1}}); }, {}, {}},
        EdgeCase{"TransparentPenLine", false,
                 [](IMapCanvas& MC) {
                     // Only the alpha byte is zero and the red is still there, so what suppresses
                     // the line is the opacity and not a missing colour.
                     MC.Pen()->SetColor(0x00FF0000u);
                     MC.DrawLine(Line20);
                 },
                 {},
                 {}},
        EdgeCase{"TransparentPenRing", false,
                 [](IMapCanvas& MC) {
                     MC.Pen()->SetColor(0x00000000u);
                     MC.DrawPolygon(Square10);
                 },
                 {},
                 {}},
        EdgeCase{"TransparentPenArcEllipseCircle", true,
                 [](IMapCanvas& MC) {
                     // Wide and dashed with splitting on: with an opaque colour these outlines
                     // would be cut into bands. The transparent pen has to win over the splitting.
                     SetPen(MC, dsDash, {2, muMeter}, 0x00FF0000u);
                     MC.DrawArc({0, 0}, 5, 5, 0, 0, 1, 0);
                     MC.DrawEllipse({0, 0}, 5, 3, 0, 0, 0, 0);
                     MC.DrawCircle({0, 0}, 4);
                 },
                 {},
                 {}},
        EdgeCase{"TransparentBrushFills", false,
                 [](IMapCanvas& MC) {
                     MC.Brush()->AssignSolid(clNoColor);
                     MC.FillPolygon(Square10);
                     MC.FillEllipse({0, 0}, 5, 3, 0, 0, 0, 0);
                     MC.FillCircle({0, 0}, 4);
                 },
                 {},
                 {}},
        EdgeCase{"SolidPointLineWithDashSplitStaysALine", true,
                 [](IMapCanvas& MC) {
                     // Splitting leaves a solid line alone when its width is measured on paper.
                     // The next case has the same line with a width in metres, and there it does
                     // become an area.
                     SetPen(MC, dsSolid, {2, muPoint}, Black);
                     MC.DrawLine(Line20);
                 },
                 {2},
                 [](const TGrfObjects& O) {
                     EXPECT_EQ(As<IObjLine>(O[0])->GetLineWidth(), (TMapSize{2, muPoint}));
                 }},
        EdgeCase{"SolidMetreLineWithDashSplitIsOneBand", true,
                 [](IMapCanvas& MC) {
                     // A band of 20 m by 2 m, which is where the expected area of 40 comes from.
                     SetPen(MC, dsSolid, {2, muMeter}, Black);
                     MC.DrawLine(Line20);
                 },
                 {3},
                 [](const TGrfObjects& O) { EXPECT_NEAR(As<IObjArea>(O[0])->AreaSize(), 40, 1e-6); }},
        EdgeCase{"DashedMetreLineIsABandPerDash", true,
                 [](IMapCanvas& MC) {
                     // Dashes of 6 m every 10 m: 0-6 and 10-16; the third
                     // would begin beyond the end at 18 m.
                     SetPen(MC, dsDash, {2, muMeter}, Black);
                     MC.DrawLine(TDynCoordFArray{{0, 0}, {18, 0}});
                 },
                 {3, 3},
                 {}},
        EdgeCase{"DashedLineWithoutSplittingIsALine", false,
                 [](IMapCanvas& MC) {
                     SetPen(MC, dsDash, {2, muMeter}, Black);
                     MC.DrawLine(Line20);
                 },
                 {2},
                 [](const TGrfObjects& O) { EXPECT_EQ(As<IObjLine>(O[0])->GetLineDashStyle(), dsDash); }},
        EdgeCase{"FillThenOutlineOfTheSameRingsIsOneArea", false,
                 [](IMapCanvas& MC) {
                     MC.FillPolygon(Square10);
                     // The outline repeats exactly the rings just filled, so it is added to the
                     // existing area instead of making a second one.
                     MC.DrawPolygon(Square10);
                 },
                 {3},
                 [](const TGrfObjects& O) {
                     const auto A = As<IObjArea>(O[0]);
                     EXPECT_EQ(A->GetFillingMode(), dmStandard);
                     EXPECT_EQ(A->GetOutlineMode(), dmStandard);
                 }},
        EdgeCase{"FillThenOutlineOfOtherRingsIsTwoAreas", false,
                 [](IMapCanvas& MC) {
                     MC.FillPolygon(Square10);
                     // One coordinate differs, 11 instead of 10, and that is enough to keep the
                     // outline out of the filled area.
                     MC.DrawPolygon(TDynCoordFArray{{0, 0}, {10, 0}, {10, 11}, {0, 10}});
                 },
                 {3, 3},
                 [](const TGrfObjects& O) {
                     EXPECT_EQ(As<IObjArea>(O[0])->GetOutlineMode(), dmNone);
                     EXPECT_EQ(As<IObjArea>(O[1])->GetFillingMode(), dmNone);
                     EXPECT_EQ(As<IObjArea>(O[1])->GetOutlineMode(), dmStandard);
                 }},
        EdgeCase{"ASecondOutlineOfTheSameRingsIsASecondArea", false,
                 [](IMapCanvas& MC) {
                     MC.FillPolygon(Square10);
                     MC.DrawPolygon(Square10);
                     SetPen(MC, dsSolid, {3, muPixel}, Blue);
                     // The filled area already received its outline from the call before, so this
                     // one makes an area of its own. The first keeps black, index 0, and the new
                     // one has blue, index 3.
                     MC.DrawPolygon(Square10);
                 },
                 {3, 3},
                 [](const TGrfObjects& O) {
                     EXPECT_EQ(As<IObjArea>(O[0])->GetOutlineColor(), 0);
                     EXPECT_EQ(As<IObjArea>(O[1])->GetOutlineColor(), 3);
                 }},
        EdgeCase{"ImagesAndPointsAddNothing", false,
                 [](IMapCanvas& MC) {
                     auto P = TGdiPicture::Create();
                     QImage I(2, 2, QImage::Format_ARGB32);
                     I.fill(Qt::red);
                     P->LoadFromBitmap(I);
                     // DrawImage leaves nothing in the group, in contrast to DrawPicture, which
                     // makes a picture object from the same kind of source.
                     MC.DrawImage(P, {0, 0}, {10, 0}, {0, 10}, 0xFFFFFFFFu, 0, 0, 1, 255);
                     MC.DrawImage(P, {0, 0});
                     MC.DrawPoint({0, 0}, Black, ptFullCircle, ps5, 0, 0);
                     MC.DrawPoints(TDynCoordFArray{{0, 0}, {1, 1}}, Black, ptCross, ps7, 1, 1);
                 },
                 {},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroupCanvas, TheListGrowsBy8_16_32AndHandsOutExactlyTheObjectsAdded)
{
    auto G = NewGroup(false, false);
    SetPen(*G, dsSolid, {1, muPixel}, Black);
    EXPECT_EQ(G->Capacity(), 0);
    QList<qsizetype> Capacities;
    for (int i = 0; i < 33; ++i) {
        G->DrawLine(TDynCoordFArray{{double(i), 0}, {double(i), 5}});
        Capacities << G->Capacity();
    }
    // These are count and value pairs: eight entries of 8, eight of 16, sixteen of 32 and a single
    // 64. The capacity thus doubles on adding the 9th, 17th and 33rd object.
    const QList<qsizetype> Expected = QList<qsizetype>(8, 8) + QList<qsizetype>(8, 16) + QList<qsizetype>(16, 32) +
                                      QList<qsizetype>{64};
    EXPECT_EQ(Capacities, Expected);
    const TGrfObjects Objects = G->Objects();
    ASSERT_EQ(Objects.size(), 33);
    // The first coordinate of a line is its number in the loop, so this proves that order survives
    // the three enlargements, and the size check above that the spare places are not handed out.
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(As<IObjLine>(Objects[i])->GetElementFirstCoord(0), TMapCoordF(i, 0)) << i;
    // Clearing also gives up the reserved places: the capacity returns to 0 and not just the
    // count.
    G->Clear();
    EXPECT_TRUE(G->Objects().isEmpty());
    EXPECT_EQ(G->Capacity(), 0);
    // Clearing with a colour starts over as well.
    G->DrawLine(Line20);
    G->Clear(Red);
    EXPECT_TRUE(G->Objects().isEmpty());
}

TEST(GroupCanvas, EveryObjectCarriesTheTableAndTheLevel)
{
    TGrfObjects All;
    // The unsplit pass supplies the arc and the ellipse outline as objects of their own, whereas
    // the split pass turns dashes and hatches into many small pieces. Those pieces must carry
    // table and level just like whole objects.
    for (const bool Split : {false, true}) {
        auto G = NewGroup(Split, Split);
        SetPen(*G, dsDash, {1, muMeter}, Black);
        G->Brush()->Assign(hsSimpleCross, {2, muMeter}, {2, muMeter}, {}, {}, 0, Red, Blue);
        G->DrawLine(Line20);
        G->FillPolygon(Square10);
        G->DrawPolygon(Square10);
        G->DrawArc({0, 0}, 5, 5, 0, 0, 2, 0);
        G->FillEllipse({0, 0}, 5, 3, 0, 0, 0, 0);
        G->DrawEllipse({0, 0}, 5, 3, 0, 0, 0, 0);
        G->DrawString({1, 1}, 0, 1, 0, QStringLiteral("Nehoda"));
        auto P = TGdiPicture::Create();
        QImage I(2, 2, QImage::Format_ARGB32);
        I.fill(Qt::blue);
        P->LoadFromBitmap(I);
        G->DrawPicture(P, {0, 0}, 4, 4, 0, 0, 0xFFFFFFFFu, 0, 0, 1, 255);
        // The list shares ownership of the objects, so they stay valid although the canvas is
        // destroyed at the end of each round.
        All += G->Objects();
    }
    // Both passes make every kind; the split one many bands and hatch lines.
    EXPECT_GT(All.size(), 20);
    for (const int Kind : {2, 3, 4, 5, 7, 9})
        EXPECT_TRUE(Kinds(All).contains(Kind)) << Kind;
    for (const IGrfObjectPtr& O : All) {
        EXPECT_EQ(O->GetTable(), Table) << O->ClassName().toStdString();
        EXPECT_EQ(O->GetLevel(), Level) << O->ClassName().toStdString();
    }
}

// ---- colours ----

struct ColourCase
{
    const char* name;
    uint32_t color;
    // The position of the nearest entry in TestPalette, which ignores alpha; the alpha byte is
    // expected separately as the opacity.
    TPaletteColor index;
    TOpacity opacity;
    // For 0x64F0F0F0 this is 100 * 16777216 + 15790320 = 1693511920. It is kept as application
    // data because index and opacity alone cannot give the exact colour back.
    const char* argb; // the decimal text of the colour
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class Colours : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(Colours, NearestPaletteEntryWithOpacityAndExactArgbInTheApplicationData)
{
    const ColourCase& c = GetParam();
    const QString Argb = QString::fromLatin1(c.argb);
    auto G = NewGroup(false, false);
    SetPen(*G, dsSolid, {1, muPixel}, c.color);
    // Foreground and background have the same colour here, as have both colours of the font below,
    // so one case row serves for all of them.
    G->Brush()->Assign(hsSimple, {6, muPoint}, {6, muPoint}, {}, {}, 0, c.color, c.color);
    G->Font()->Assign(QStringLiteral("Arial"), {2, muMeter}, {}, {}, {1, muPoint}, c.color, c.color);
    G->DrawLine(Line20);
    G->FillPolygon(Square10);
    G->DrawArc({0, 0}, 5, 5, 0, 0, 2, 0);
    G->DrawEllipse({0, 0}, 5, 3, 0, 0, 0, 0);
    G->DrawString({0, 0}, 0, 1, 0, QStringLiteral("Křižovatka"));
    const TGrfObjects O = G->Objects();
    // Has to hold before the casts below, which pick the objects by position: line, area, arc,
    // ellipse, text.
    ASSERT_EQ(Kinds(O), (QList<int>{2, 3, 9, 5, 4}));

    const auto Line = As<IObjLine>(O[0]);
    EXPECT_EQ(Line->GetLineColor(), c.index);
    EXPECT_EQ(Line->GetLineOpacity(), c.opacity);
    EXPECT_EQ(Line->GetAppData(QStringLiteral("LineColor")), Argb);

    const auto Fill = As<IObjArea>(O[1]);
    EXPECT_EQ(Fill->GetFillingFgColor(), c.index);
    EXPECT_EQ(Fill->GetFillingFgOpacity(), c.opacity);
    EXPECT_EQ(Fill->GetFillingBgColor(), c.index);
    EXPECT_EQ(Fill->GetFillingBgOpacity(), c.opacity);
    EXPECT_EQ(Fill->GetAppData(QStringLiteral("FillingFgColor")), Argb);
    EXPECT_EQ(Fill->GetAppData(QStringLiteral("FillingBgColor")), Argb);

    const auto Arc = As<IObjArc>(O[2]);
    EXPECT_EQ(Arc->GetLineColor(), c.index);
    EXPECT_EQ(Arc->GetLineOpacity(), c.opacity);
    EXPECT_EQ(Arc->GetAppData(QStringLiteral("LineColor")), Argb);

    const auto Ellipse = As<IObjEllipse>(O[3]);
    EXPECT_EQ(Ellipse->GetOutlineColor(), c.index);
    EXPECT_EQ(Ellipse->GetOutlineOpacity(), c.opacity);
    EXPECT_EQ(Ellipse->GetAppData(QStringLiteral("OutlineColor")), Argb);

    const auto Text = As<IObjTextEx>(O[4]);
    EXPECT_EQ(Text->GetOutlineColor(), c.index);
    EXPECT_EQ(Text->GetOutlineOpacity(), c.opacity);
    EXPECT_EQ(Text->GetFillingColor(), c.index);
    EXPECT_EQ(Text->GetFillingOpacity(), c.opacity);
    EXPECT_EQ(Text->GetAppData(QStringLiteral("OutlineColor")), Argb);
    EXPECT_EQ(Text->GetAppData(QStringLiteral("FillingColor")), Argb);
}

// The rows cover a colour between two entries, one near white and one near blue. White is off by
// 15 in each channel; the blue one is 16, 16 and 31 away from its entry but 224 from black in the
// last channel alone.
INSTANTIATE_TEST_SUITE_P(GroupCanvas, Colours,
                         ::testing::Values(
                             // Nearer red (63, 16, 16 away) than black (192, 16, 16).
                             ColourCase{"BetweenBlackAndRed", 0xFFC01010u, 1, 255, "4290777104"},
                             ColourCase{"NearWhiteAtAlpha100", 0x64F0F0F0u, 4, 100, "1693511920"},
                             ColourCase{"NearBlueAtAlpha100", 0x641010E0u, 3, 100, "1678774496"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GroupCanvas, AnOutlineTakesTheNearestEntryAndKeepsTheExactColour)
{
    auto G = NewGroup(false, false);
    SetPen(*G, dsDashDot, {1.5, muPoint}, 0xFF1010E0u);
    // Both rings go in with one call and so end up as two elements of a single area. Nothing was
    // filled before, which is why the filling mode is expected to be dmNone.
    G->DrawPolygons(TLines{Square10, {{2, 2}, {4, 2}, {4, 4}}});
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), QList<int>{3});
    const auto A = As<IObjArea>(O[0]);
    EXPECT_EQ(A->GetElementCount(), 2);
    EXPECT_EQ(A->GetFillingMode(), dmNone);
    EXPECT_EQ(A->GetOutlineMode(), dmStandard);
    EXPECT_EQ(A->GetOutlineDashStyle(), dsDashDot);
    EXPECT_EQ(A->GetOutlineWidth(), (TMapSize{1.5, muPoint}));
    EXPECT_EQ(A->GetOutlineColor(), 3);
    EXPECT_EQ(A->GetOutlineOpacity(), 255);
    EXPECT_EQ(A->GetAppData(QStringLiteral("OutlineColor")), QStringLiteral("4279242976"));
}

// ---- lines ----

TEST(GroupCanvas, ALineKeepsItsPenWidthUnitsAndCaps)
{
    auto G = NewGroup(false, false);
    // Start and end cap differ in type, width, length and shift, so that swapping the two ends or
    // losing one of these settings would show.
    G->Pen()->Assign(dsDot, {3, muPoint}, Red, lcFillArrow, lcwLarge, lchSmall, lcsOuther, lcCircle, lcwSmall,
                     lchLarge, lcsInner, dcRound);
    G->DrawLine(TDynCoordFArray{{0, 0}, {5, 5}, {10, 0}});
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), QList<int>{2});
    const auto L = As<IObjLine>(O[0]);
    EXPECT_EQ(L->GetElements(), (TLines{{{0, 0}, {5, 5}, {10, 0}}}));
    EXPECT_EQ(L->GetLineMode(), dmStandard);
    EXPECT_EQ(L->GetLineDashStyle(), dsDot);
    EXPECT_EQ(L->GetLineWidth(), (TMapSize{3, muPoint}));
    EXPECT_EQ(L->GetLineColor(), 1);
    EXPECT_EQ(L->GetLineStartCap(), lcFillArrow);
    EXPECT_EQ(L->GetLineStartCapZoom(), (TMCLineCapZoom{lcwLarge, lchSmall}));
    EXPECT_EQ(L->GetLineStartCapShift(), lcsOuther);
    EXPECT_EQ(L->GetLineEndCap(), lcCircle);
    EXPECT_EQ(L->GetLineEndCapZoom(), (TMCLineCapZoom{lcwSmall, lchLarge}));
    EXPECT_EQ(L->GetLineEndCapShift(), lcsInner);
    EXPECT_EQ(L->GetLineDashCap(), dcRound);
}

// ---- dash splitting ----

struct DashBandCase
{
    const char* name;
    TMapSize width;
    // At 1:1000 a pixel is a metre and a point is 25.4 / 72 = 0.3528 m, so two points come to
    // about 0.706 m and three pixels to 3 m.
    double metres; // the width on the map
};

void PrintTo(const DashBandCase& c, std::ostream* os) { *os << c.name; }

class DashBands : public ::testing::TestWithParam<DashBandCase>
{
};

// Dash lengths are multiples of the pen width, so the same picture is expected at every width,
// only scaled by W. The three units show that pixels and points are converted to map metres before
// the line is cut.
TEST_P(DashBands, AThickDashLineTenWidthsLongGivesThreeBands)
{
    const DashBandCase& c = GetParam();
    const double W = c.metres;
    auto G = NewGroup(true, false);
    SetPen(*G, dsThickDash, c.width, Blue);
    G->DrawLine(TDynCoordFArray{{0, 0}, {10 * W, 0}});
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), (QList<int>{3, 3, 3}));
    // Dashes of 3 widths and gaps of 1: 0-3, 4-7 and 8 to the end at 10.
    const double Dashes[3][2] = {{0, 3}, {4, 7}, {8, 10}};
    for (int i = 0; i < 3; ++i) {
        const auto A = As<IObjArea>(O[i]);
        ASSERT_EQ(A->GetElementCount(), 1);
        const TExtent E = ExtentOf(A->GetElements());
        // The line runs along Y from 0, so Y gives the start and end of a dash and X its half
        // width on either side of the line.
        EXPECT_NEAR(E.MinY, Dashes[i][0] * W, 1e-9) << i;
        EXPECT_NEAR(E.MaxY, Dashes[i][1] * W, 1e-9) << i;
        EXPECT_NEAR(E.MinX, -W / 2, 1e-9) << i;
        EXPECT_NEAR(E.MaxX, W / 2, 1e-9) << i;
        // The factor W appears twice, once for the length and once for the width. With W = 2 the
        // dashes have 12, 12 and 8 square metres; the last is shorter because the line ends inside
        // it.
        EXPECT_NEAR(RingArea(A->GetElement(0)), (Dashes[i][1] - Dashes[i][0]) * W * W, 1e-9) << i;
        // The stroke has become a filled shape: the pen's blue is now the solid filling, and an
        // outline would make the band wider than the line.
        EXPECT_EQ(A->GetOutlineMode(), dmNone);
        EXPECT_EQ(A->GetFillingMode(), dmStandard);
        EXPECT_EQ(A->GetFillingHatchStyle(), hsSolid);
        EXPECT_EQ(A->GetFillingFgColor(), 3);
        EXPECT_EQ(A->GetFillingFgOpacity(), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(GroupCanvas, DashBands,
                         ::testing::Values(DashBandCase{"TwoMetres", {2, muMeter}, 2},
                                           DashBandCase{"TwoPoints", {2, muPoint}, 2 * PointMetres},
                                           DashBandCase{"ThreePixels", {3, muPixel}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GroupCanvas, AnOpenRingIsClosedAndSplitAlongItsWholePerimeter)
{
    auto G = NewGroup(true, false);
    SetPen(*G, dsThickDash, {2, muMeter}, Black);
    // 40 m round: dashes of 6 m begin every 8 m, five of them; without
    // closing only 30 m and four.
    G->DrawPolygon(Square10);
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), (QList<int>{3, 3, 3, 3, 3}));
    double Area = 0;
    for (const IGrfObjectPtr& A : O) {
        Area += As<IObjArea>(A)->AreaSize();
        const TExtent E = ExtentOf(As<IObjArea>(A)->GetElements());
        // The band reaches half the pen width, 1 m, to either side of the ring, so the 10 m square
        // may grow to the range from -1 to 11.
        EXPECT_GE(E.MinY, -1 - 1e-9);
        EXPECT_LE(E.MaxY, 11 + 1e-9);
        EXPECT_GE(E.MinX, -1 - 1e-9);
        EXPECT_LE(E.MaxX, 11 + 1e-9);
    }
    // Five dashes of 6 m, 2 m wide, are 60 square metres. Dashes that bend around a corner do not
    // change the sum, because a square outer corner adds as much as the inner one loses.
    EXPECT_NEAR(Area, 5 * 6 * 2, 1e-6);
}

// Bands are offsets of the dash simplified within a centimetre, so along a
// curve they keep to the exact band within about that.
constexpr double CurveTolerance = 0.01;

TEST(GroupCanvas, AnArcIsSplitAlongItsCurve)
{
    auto G = NewGroup(true, false);
    SetPen(*G, dsThickDash, {2, muMeter}, Black);
    // Half a circle of 6.5 m radius is 20.4 m long: dashes 0-6, 8-14, 16-20.4.
    const double R = 6.5;
    G->DrawArc({0, 0}, R, R, 0, 0, std::numbers::pi, 720);
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), (QList<int>{3, 3, 3}));
    double Area = 0;
    for (const IGrfObjectPtr& A : O) {
        Area += As<IObjArea>(A)->AreaSize();
        for (const TMapCoordF& P : As<IObjArea>(A)->GetElement(0)) {
            const double D = std::hypot(P.Y, P.X);
            // The band lies between the radii 5.5 and 7.5, half the pen width on each side of the
            // curve. Its edges are simplified, so the limits are widened by the tolerance.
            EXPECT_GT(D, R - 1 - CurveTolerance);
            EXPECT_LT(D, R + 1 + CurveTolerance);
        }
    }
    // The dashes measure 6, 6 and 4.42 m, together about 32.8 square metres at 2 m width. Both
    // long edges may be off by the tolerance over the length of the arc, which allows some 0.41.
    EXPECT_NEAR(Area, 2 * (6 + 6 + (std::numbers::pi * R - 16)), 2 * 20.4 * CurveTolerance);
}

TEST(GroupCanvas, ADashedEllipseIsSplitAlongItsClosedCurve)
{
    auto G = NewGroup(true, false);
    SetPen(*G, dsThickDash, {1, muMeter}, Black);
    // A circle of 20π m: dashes of 3 m every 4 m, the sixteenth ending at
    // 62.8 m.
    const double R = 10;
    // Equal start and end angles stand for the whole closed curve, not for an arc of no length.
    G->DrawEllipse({0, 0}, R, R, 0, 0, 0, 720);
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), QList<int>(16, 3));
    double Area = 0;
    for (const IGrfObjectPtr& A : O)
        Area += As<IObjArea>(A)->AreaSize();
    // Fifteen full dashes make 45 m, and the sixteenth begins at 60 m and is cut off at the end of
    // the curve after 2.83 m. At 1 m width the metres are also the square metres.
    EXPECT_NEAR(Area, 1 * (15 * 3 + (2 * std::numbers::pi * R - 60)), 62.8 * CurveTolerance);
}

TEST(GroupCanvas, ADashedLineOfNoWidthStaysALine)
{
    auto G = NewGroup(true, false);
    // Dash lengths follow from the width, so a width of zero gives neither a length to cut nor a
    // band to fill. The line must be kept whole, with its dash style.
    SetPen(*G, dsDash, {0, muPoint}, Black);
    G->DrawLine(Line20);
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), QList<int>{2});
    EXPECT_EQ(As<IObjLine>(O[0])->GetLineDashStyle(), dsDash);
}

// ---- hatch splitting ----

TEST(GroupCanvas, ASplitSimpleCrossIsOnePixelLinesAlongTheGridInsideTheArea)
{
    // At 1:500 a pixel is half a metre: the grid of 4 px has 2 m cells.
    auto G = NewGroup(false, true, 500);
    G->Brush()->Assign(hsSimpleCross, {4, muPixel}, {1, muPixel}, {}, {}, 0, Blue, Red);
    // The square begins at 1 m while the lines are expected at even metres, so the grid is
    // anchored to the map and not to the corner of the area. The red background makes no object
    // either: the eight hatch lines are all there is.
    G->FillPolygon(TDynCoordFArray{{1, 1}, {9, 1}, {9, 9}, {1, 9}});
    const TGrfObjects O = G->Objects();
    // Grid lines at 2, 4, 6 and 8 m each way.
    ASSERT_EQ(Kinds(O), QList<int>(8, 2));
    for (const IGrfObjectPtr& Obj : O) {
        const auto L = As<IObjLine>(Obj);
        EXPECT_EQ(L->GetLineMode(), dmStandard);
        EXPECT_EQ(L->GetLineDashStyle(), dsSolid);
        EXPECT_EQ(L->GetLineWidth(), (TMapSize{1, muPixel}));
        EXPECT_EQ(L->GetLineColor(), 3);
        EXPECT_EQ(L->GetLineOpacity(), 255);
        ASSERT_EQ(L->GetElementCount(), 1);
        const TDynCoordFArray E = L->GetElement(0);
        ASSERT_EQ(E.size(), 2);
        EXPECT_NEAR(PolylineLength(E), 8, 1e-9);
        // Equal Y at both ends means that the line runs along X, and the other coordinate is then
        // the one that has to sit on the grid.
        const bool AlongX = std::fabs(E[0].Y - E[1].Y) < 1e-9;
        const double Fixed = AlongX ? E[0].Y : E[0].X;
        // std::remainder takes the nearest multiple, so 3.9999999999 gives a tiny negative number.
        // With fmod it would give almost 2 and fail.
        EXPECT_NEAR(std::remainder(Fixed, 2), 0, 1e-9);
        for (const TMapCoordF& P : E) {
            EXPECT_GE(std::min(P.Y, P.X), 1 - 1e-9);
            EXPECT_LE(std::max(P.Y, P.X), 9 + 1e-9);
        }
    }
}

TEST(GroupCanvas, ASplitBandHatchIsSolidAreas)
{
    auto G = NewGroup(false, true, 500);
    // The alpha byte 0xC8 is the 200 expected as opacity below. The blue background again leaves
    // no object, for all pieces are checked to be red.
    G->Brush()->Assign(hs25Width, {4, muPixel}, {4, muPixel}, {}, {}, 0, 0xC8FF0000u, Blue);
    G->FillPolygon(TDynCoordFArray{{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    const TGrfObjects O = G->Objects();
    ASSERT_FALSE(O.isEmpty());
    double Area = 0;
    for (const IGrfObjectPtr& Obj : O) {
        const auto A = As<IObjArea>(Obj);
        ASSERT_TRUE(A) << Obj->ClassName().toStdString();
        EXPECT_EQ(A->GetOutlineMode(), dmNone);
        EXPECT_EQ(A->GetFillingMode(), dmStandard);
        EXPECT_EQ(A->GetFillingHatchStyle(), hsSolid);
        EXPECT_EQ(A->GetFillingFgColor(), 1);
        EXPECT_EQ(A->GetFillingFgOpacity(), 200);
        // The pieces are cut at the edge of the polygon; none may reach beyond the 8 m square.
        const TExtent E = ExtentOf(A->GetElements());
        EXPECT_GE(std::min(E.MinY, E.MinX), -1e-9);
        EXPECT_LE(std::max(E.MaxY, E.MaxX), 8 + 1e-9);
        Area += A->AreaSize();
    }
    // A quarter of every 2 m cell.
    EXPECT_NEAR(Area, 64 * 0.25, 1e-6);
}

TEST(GroupCanvas, WithoutSplittingOneAreaKeepsHatchStyleSizeAndAngle)
{
    auto G = NewGroup(false, false);
    // In contrast to the split hatches, an unsplit area keeps its background: white is index 4,
    // and the alpha byte 0x80 becomes the opacity 128.
    G->Brush()->Assign(hs25Width, {6, muPoint}, {3, muPoint}, {}, {}, 0.5f, Red, 0x80FFFFFFu);
    G->FillPolygons(TLines{Square10, {{2, 2}, {4, 2}, {4, 4}}});
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), QList<int>{3});
    const auto A = As<IObjArea>(O[0]);
    EXPECT_EQ(A->GetElementCount(), 2);
    EXPECT_EQ(A->GetOutlineMode(), dmNone);
    EXPECT_EQ(A->GetFillingMode(), dmStandard);
    EXPECT_EQ(A->GetFillingHatchStyle(), hs25Width);
    EXPECT_EQ(A->GetFillingHatchSize(), (TMapSize{6, muPoint}));
    EXPECT_FLOAT_EQ(A->GetFillingHatchAngle(), 0.5f);
    EXPECT_EQ(A->GetFillingFgColor(), 1);
    EXPECT_EQ(A->GetFillingBgColor(), 4);
    EXPECT_EQ(A->GetFillingBgOpacity(), 128);
}

TEST(GroupCanvas, ASplitHatchedEllipseIsHatchedInsideItsCurve)
{
    auto G = NewGroup(false, true, 500);
    G->Brush()->Assign(hsSimple, {2, muPixel}, {2, muPixel}, {}, {}, 0, Black, clNoColor);
    G->FillEllipse({0, 0}, 5, 5, 0, 0, 0, 720);
    const TGrfObjects O = G->Objects();
    ASSERT_FALSE(O.isEmpty());
    for (const IGrfObjectPtr& Obj : O) {
        // The transparent background and the simple hatch leave lines only, so a null here would
        // mean that a piece of another kind got in.
        const auto L = As<IObjLine>(Obj);
        ASSERT_TRUE(L);
        // Hatches are clipped to the millimetre.
        for (const TMapCoordF& P : L->GetElement(0))
            EXPECT_LE(std::hypot(P.Y, P.X), 5 + 1e-3);
    }
}

// ---- ellipses and circles ----

TEST(GroupCanvas, AnEllipseFilledThenOutlinedIsOneEllipse)
{
    auto G = NewGroup(false, false);
    G->Brush()->Assign(hsDouble, {4, muPoint}, {4, muPoint}, {}, {}, 0.25f, Red, clNoColor);
    SetPen(*G, dsDash, {1, muPoint}, Blue);
    G->FillEllipse({100, 200}, 5, 3, 0.3, 0.5, 2.5, 90);
    // Repeats all the values of the fill, and that is what lets the outline join the filled
    // ellipse. The later call changes one half-axis from 3 to 4 and gets an object of its own.
    G->DrawEllipse({100, 200}, 5, 3, 0.3, 0.5, 2.5, 90);
    // Objects() can be asked in the middle of drawing: the canvas goes on collecting, and the
    // second call returns the first ellipse together with the new one.
    TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), QList<int>{5});
    const auto E = As<IObjEllipse>(O[0]);
    const TArcDescription D = E->GetArcDescription();
    EXPECT_EQ(D.Origin, TMapCoordF(100, 200));
    // The first radius passed is stored as AxisB and the second as AxisA. The two differ on
    // purpose, so that an exchange would be noticed.
    EXPECT_EQ(D.AxisB, 5);
    EXPECT_EQ(D.AxisA, 3);
    EXPECT_EQ(D.Rotation, 0.3);
    EXPECT_EQ(D.StartAngle, 0.5);
    EXPECT_EQ(D.EndAngle, 2.5);
    EXPECT_EQ(D.Density, 90);
    EXPECT_FALSE(D.LockAxes);
    EXPECT_EQ(E->GetFillingMode(), dmStandard);
    EXPECT_EQ(E->GetFillingHatchStyle(), hsDouble);
    EXPECT_EQ(E->GetFillingHatchSize(), (TMapSize{4, muPoint}));
    EXPECT_FLOAT_EQ(E->GetFillingHatchAngle(), 0.25f);
    EXPECT_EQ(E->GetFillingFgColor(), 1);
    // The brush was given clNoColor as its background, which is stored as an opacity of zero.
    EXPECT_EQ(E->GetFillingBgOpacity(), 0);
    EXPECT_EQ(E->GetOutlineMode(), dmStandard);
    EXPECT_EQ(E->GetOutlineDashStyle(), dsDash);
    EXPECT_EQ(E->GetOutlineWidth(), (TMapSize{1, muPoint}));
    EXPECT_EQ(E->GetOutlineColor(), 3);
    // Another shape is an ellipse of its own, outlined only.
    G->DrawEllipse({100, 200}, 5, 4, 0.3, 0.5, 2.5, 90);
    O = G->Objects();
    ASSERT_EQ(Kinds(O), (QList<int>{5, 5}));
    EXPECT_EQ(As<IObjEllipse>(O[1])->GetFillingMode(), dmNone);
    EXPECT_EQ(As<IObjEllipse>(O[1])->GetOutlineMode(), dmStandard);
}

TEST(GroupCanvas, ACircleIsAnArcWithEqualAxesAndAFilledCircleAnEllipse)
{
    auto G = NewGroup(false, false);
    G->Pen()->Assign(dsSolid, {2, muPixel}, Red, lcArrow, lcwLarge, lchLarge, lcsCenter, lcNone, lcwStandard,
                     lchStandard, lcsCenter, dcFlat);
    G->Brush()->AssignSolid(Blue);
    G->DrawCircle({10, 20}, 4);
    // The outline came first this time, and the fill does not join it: an arc and an ellipse are
    // made. Merging is shown here only for a fill followed by its outline.
    G->FillCircle({10, 20}, 4);
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), (QList<int>{9, 5}));
    const TArcDescription Arc = As<IObjArc>(O[0])->GetArcDescription();
    EXPECT_EQ(Arc.Origin, TMapCoordF(10, 20));
    EXPECT_EQ(Arc.AxisA, 4);
    EXPECT_EQ(Arc.AxisB, 4);
    // Circles come with locked axes, unlike the ellipses above, and with both angles 0 for the
    // full turn.
    EXPECT_TRUE(Arc.LockAxes);
    EXPECT_EQ(Arc.Rotation, 0);
    EXPECT_EQ(Arc.StartAngle, 0);
    EXPECT_EQ(Arc.EndAngle, 0);
    EXPECT_EQ(Arc.Density, 0);
    EXPECT_EQ(As<IObjArc>(O[0])->GetLineMode(), dmStandard);
    EXPECT_EQ(As<IObjArc>(O[0])->GetLineWidth(), (TMapSize{2, muPixel}));
    EXPECT_EQ(As<IObjArc>(O[0])->GetLineColor(), 1);
    const TArcDescription Disc = As<IObjEllipse>(O[1])->GetArcDescription();
    EXPECT_EQ(Disc.AxisA, 4);
    EXPECT_EQ(Disc.AxisB, 4);
    EXPECT_TRUE(Disc.LockAxes);
    EXPECT_EQ(As<IObjEllipse>(O[1])->GetOutlineMode(), dmNone);
    EXPECT_EQ(As<IObjEllipse>(O[1])->GetFillingFgColor(), 3);
}

TEST(GroupCanvas, AnArcKeepsItsShape)
{
    auto G = NewGroup(false, false);
    SetPen(*G, dsSolid, {1, muPoint}, Black);
    // All the numbers differ, so two parameters that change places on their way into the
    // description cannot cancel out.
    G->DrawArc({-5, 7}, 6, 2, 1.0, 0.25, 4.0, 200);
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), QList<int>{9});
    const TArcDescription D = As<IObjArc>(O[0])->GetArcDescription();
    EXPECT_EQ(D.Origin, TMapCoordF(-5, 7));
    EXPECT_EQ(D.AxisB, 6);
    EXPECT_EQ(D.AxisA, 2);
    EXPECT_EQ(D.Rotation, 1.0);
    EXPECT_EQ(D.StartAngle, 0.25);
    EXPECT_EQ(D.EndAngle, 4.0);
    EXPECT_EQ(D.Density, 200);
    EXPECT_FALSE(D.LockAxes);
}

// ---- texts and pictures ----

TEST(GroupCanvas, ATextKeepsItsPlacementStyleAndItsHeightInMetres)
{
    auto G = NewGroup(false, false);
    TMapFontStyles Styles;
    Styles.Include(fsBold);
    Styles.Include(fsItalic);
    // Only the height is turned into metres: 10 points at 1:1000 are 3.528 m. The outline width
    // stays at 0.5 points. Of the two colours the first goes to the outline and the second to the
    // filling.
    G->Font()->Assign(QStringLiteral("Tahoma"), {10, muPoint}, Styles, {jhCenter, jvBaseLine}, {0.5, muPoint},
                      Black, Red);
    G->DrawString({12, 34}, 0.75f, 1.5f, 0.2f, QStringLiteral("Přechod pro chodce"));
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), QList<int>{4});
    const auto T = As<IObjTextEx>(O[0]);
    const tTextDescription D = T->GetDescription();
    EXPECT_EQ(D.Origin, TMapCoordF(12, 34));
    EXPECT_FLOAT_EQ(D.Rotation, 0.75f);
    EXPECT_EQ(D.Text, QStringLiteral("Přechod pro chodce"));
    EXPECT_FLOAT_EQ(T->GetProportion(), 1.5f);
    EXPECT_FLOAT_EQ(T->GetSkew(), 0.2f);
    EXPECT_EQ(T->GetFontName(), QStringLiteral("Tahoma"));
    EXPECT_EQ(T->GetHeight().Units, muMeter);
    EXPECT_NEAR(T->GetHeight().Size, 10 * PointMetres, 1e-9);
    EXPECT_EQ(T->GetFontStyles(), Styles);
    EXPECT_EQ(T->GetJustification(), (TJustification{jhCenter, jvBaseLine}));
    EXPECT_EQ(T->GetOutlineWidth(), (TMapSize{0.5, muPoint}));
    EXPECT_EQ(T->GetOutlineColor(), 0);
    EXPECT_EQ(T->GetFillingColor(), 1);
}

IGdiPicturePtr ThreeByTwo()
{
    QImage I(3, 2, QImage::Format_ARGB32);
    // Six different colours in a picture that is not square, so a mirrored, turned or shifted copy
    // would not compare equal.
    const QRgb Pixels[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(255, 255, 255)};
    // Column is i % 3 and row is i / 3: pixel 4, for example, goes to column 1 of row 1.
    for (int i = 0; i < 6; ++i)
        I.setPixel(i % 3, i / 3, Pixels[i]);
    auto P = TGdiPicture::Create();
    P->LoadFromBitmap(I);
    return P;
}

TEST(GroupCanvas, APictureKeepsItsOwnPixelsAndItsPlacement)
{
    auto G = NewGroup(false, false);
    const IGdiPicturePtr Source = ThreeByTwo();
    // Taken before Source is cleared. This QImage holds its own reference to the pixels, so it
    // remains valid for the comparison.
    const QImage Expected = Source->Image()->convertToFormat(QImage::Format_ARGB32);
    G->DrawPicture(Source, {50, 60}, 30, 20, 0.1, 0.4, 0xFFFFFFFFu, 0.2f, 0.3f, 1.5f, 128);
    // Opaque white as the colour, as in the call before, leaves the picture in its own colours;
    // any other, like this blue, is expected to switch on the monochrome mode with the nearest
    // palette entry, here index 3.
    G->DrawPicture(Source, {0, 0}, 3, 2, 0, 0, 0xFF0000F0u, 0, 0, 1, 255);
    // The objects hold copies: the drawn picture may go.
    Source->Clear();
    const TGrfObjects O = G->Objects();
    ASSERT_EQ(Kinds(O), (QList<int>{7, 7}));
    const auto P = As<IObjPicture>(O[0]);
    const auto Image = std::dynamic_pointer_cast<IGdiPicture>(P->GetPicture());
    ASSERT_TRUE(Image);
    ASSERT_NE(Image->Image(), nullptr);
    EXPECT_EQ(Image->Image()->convertToFormat(QImage::Format_ARGB32), Expected);
    EXPECT_EQ(P->GetOrigin(), TMapCoordF(50, 60));
    EXPECT_FLOAT_EQ(P->GetWidth(), 30);
    EXPECT_FLOAT_EQ(P->GetHeight(), 20);
    EXPECT_FLOAT_EQ(P->GetSkew(), 0.1f);
    EXPECT_FLOAT_EQ(P->GetRotation(), 0.4f);
    EXPECT_FALSE(P->GetMonochromeUse());
    EXPECT_FLOAT_EQ(P->GetBrightness(), 0.2f);
    EXPECT_FLOAT_EQ(P->GetContrast(), 0.3f);
    EXPECT_FLOAT_EQ(P->GetGamma(), 1.5f);
    EXPECT_EQ(P->GetOpacity(), 128);
    const auto Mono = As<IObjPicture>(O[1]);
    EXPECT_TRUE(Mono->GetMonochromeUse());
    EXPECT_EQ(Mono->GetMonochromeColor(), 3);
}

// ---- through the registered maker ----

// Puts back the maker that was registered before.
class MakerGuard
{
public:
    // Remembers whatever is registered at construction, so a guard must be declared before
    // RegisterMapCanvasGroup is called. Being a destructor's work, the restoring also happens when
    // an ASSERT leaves the test early.
    MakerGuard() : FOld(MapCanvasGroupMaker()) {}
    ~MakerGuard() { SetMapCanvasGroupMaker(FOld); }
    // A copy would put the old maker back a second time, at whatever moment it was destroyed.
    MakerGuard(const MakerGuard&) = delete;
    MakerGuard& operator=(const MakerGuard&) = delete;

private:
    TMapCanvasGroupMaker FOld;
};

TEST(GroupCanvas, ContourObjectsOfALineAreItsBodyAsPlainObjects)
{
    const MakerGuard Guard;
    RegisterMapCanvasGroup();
    RegisterGrfObjectClasses();
    karbo::test::LogCapture Log;
    auto Line = NewMapObject<TObjLine>();
    Line->SetTable(Table);
    Line->SetLevel(12);
    Line->ElementAdd(TDynCoordFArray{{0, 0}, {30, 0}, {30, 40}});
    Line->ElementAdd(TDynCoordFArray{{-5, -5}, {-20, -5}});
    Line->SetLineDashStyle(dsDashDot);
    Line->SetLineWidth({3, muPoint});
    Line->SetStatDraw(false);
    IMapProjectionPtr Pr = TMapProjection::Create(400, 300);
    Pr->SetProjection(25.4, TMapCoordF(0, 0), 1000, 0);
    const TGrfObjects O = Line->ContourObjects(*Pr, true, false);
    // Each element is drawn as a line of its own.
    ASSERT_EQ(Kinds(O), (QList<int>{2, 2}));
    for (int i = 0; i < 2; ++i) {
        const auto L = As<IObjLine>(O[i]);
        // The dash style survives and each result is one line with the element's own points, so
        // nothing was cut into bands here.
        EXPECT_EQ(L->GetElements(), TLines{Line->GetElement(i)}) << i;
        EXPECT_EQ(L->GetLineDashStyle(), dsDashDot);
        EXPECT_EQ(L->GetTable(), Table);
        EXPECT_EQ(L->GetLevel(), 12);
        // Without a draw configuration the line draws in the canvas's error
        // colour, opaque red.
        EXPECT_EQ(L->GetAppData(QStringLiteral("LineColor")), QStringLiteral("4294901760"));
    }
    EXPECT_TRUE(Log.Lines(mtErr).isEmpty()) << Log.Lines(mtErr).join(QLatin1Char('\n')).toStdString();
}

TEST(GroupCanvas, TheRegisteredMakerDrawsInTheGivenViewWithTheGivenSwitches)
{
    const MakerGuard Guard;
    RegisterMapCanvasGroup();
    RegisterGrfObjectClasses();
    // At 1:500 a point is half of what it is at 1:1000.
    IMapProjectionPtr Pr = TMapProjection::Create(640, 480);
    Pr->SetProjection(25.4, TMapCoordF(500, 500), 500, 0.3f);
    auto Text = NewMapObject<TObjText>();
    Text->SetTable(Table);
    Text->SetLevel(3);
    Text->SetOrigin({510, 490});
    Text->SetText(QStringLiteral("Obec"));
    Text->SetHeight({10, muPoint});
    const TGrfObjects O = Text->ContourObjects(*Pr, true, false);
    ASSERT_EQ(Kinds(O), QList<int>{4});
    EXPECT_EQ(As<IObjTextEx>(O[0])->GetHeight().Units, muMeter);
    // At 1:500 a point covers 25.4 / 72 / 2 = 0.176 m, so the text is 1.764 m high. The value is
    // right only if the canvas works in the scale of the projection handed to ContourObjects.
    EXPECT_NEAR(As<IObjTextEx>(O[0])->GetHeight().Size, 10 * PointMetres / 2, 1e-9);
    EXPECT_EQ(O[0]->GetLevel(), 3);

    // Calls the maker directly, as this is the way to turn both splitting switches on and see that
    // they reach the canvas.
    const std::unique_ptr<IMapCanvasGroup> Split = MapCanvasGroupMaker()(*Pr, Table, TestPalette(), 3, true, true);
    ASSERT_TRUE(Split);
    SetPen(Split->Canvas(), dsSolid, {1, muMeter}, Black);
    Split->Canvas().DrawLine(Line20);
    Split->Canvas().Brush()->Assign(hsSimple, {1, muMeter}, {1, muMeter}, {}, {}, 0, Red, clNoColor);
    Split->Canvas().FillPolygon(Square10);
    const QList<int> SplitKinds = Kinds(Split->Objects());
    // One band for the line, then only hatch lines.
    ASSERT_GT(SplitKinds.size(), 2);
    EXPECT_EQ(SplitKinds[0], 3);
    // Counts the lines: all objects but the first must be of kind 2, so the hatch has left no area
    // behind.
    EXPECT_EQ(SplitKinds.count(2), SplitKinds.size() - 1);
}

// ---- a real use ----

// The painted pixels of Image.
QList<QPoint> Painted(const QImage& Image)
{
    QList<QPoint> r;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (qAlpha(Image.pixel(x, y)) != 0)
                r << QPoint(x, y);
    return r;
}

// The pixels of A that have no painted pixel of B within one pixel.
int Uncovered(const QImage& A, const QImage& B)
{
    int n = 0;
    for (const QPoint& P : Painted(A)) {
        bool Near = false;
        for (int dy = -1; dy <= 1 && !Near; ++dy)
            for (int dx = -1; dx <= 1 && !Near; ++dx) {
                const QPoint Q = P + QPoint(dx, dy);
                // The bounds are tested first, because neighbours of a pixel at the edge fall
                // outside the image and QImage must not be asked for them. Once a neighbour is
                // found, the conditions of both loops end the search.
                Near = B.rect().contains(Q) && qAlpha(B.pixel(Q)) != 0;
            }
        if (!Near)
            ++n;
    }
    return n;
}

TEST(GroupCanvas, BandsOfADashedLineCoverThePixelsOfTheLine)
{
    RegisterGrfObjectClasses();
    // A quarter of a metre a pixel: the 2 m line is 8 pixels wide.
    const double Scale = 250;
    const TMapCoordF Centre(1000, 1000);
    auto Line = NewMapObject<TObjLine>();
    // The line is 80 m by 30 m, about 85.44 m long, and fits in the window of 100 m by 50 m.
    // Dashes begin at 0, 10 and so on up to 80 m, which makes nine, the last one 5.44 m long.
    Line->ElementAdd(TDynCoordFArray{{1040, 985}, {960, 1015}});
    Line->SetLineDashStyle(dsDash);
    Line->SetLineWidth({2, muMeter});
    Line->SetLineStartCap(lcNone);
    Line->SetLineEndCap(lcNone);
    Line->SetLineDashCap(dcFlat);
    Line->SetStatDraw(false);
    TGrfDrawCfg Cfg;
    Cfg.Obj.LineZoom = 1;

    QImage Original(400, 200, QImage::Format_ARGB32_Premultiplied);
    Original.fill(Qt::transparent);
    {
        auto MC = TMapCanvasGdi::CreateFromImage(&Original);
        // All the canvases in this test get the same resolution, centre and scale; otherwise the
        // pictures could not be compared pixel by pixel.
        MC->Projection()->SetProjection(25.4, Centre, Scale, 0);
        Line->DrawBody(*MC, Cfg, dmNormal);
    }

    TMapCanvasGroup G(Table, TestPalette(), Level, true, false);
    G.Projection()->SetProjection(25.4, Centre, Scale, 0);
    // The same object draws itself here with the same configuration as on the raster canvas, so a
    // difference between the pictures can only come from the bands.
    Line->DrawBody(G, Cfg, dmNormal);
    const TGrfObjects Bands = G.Objects();
    // 85.4 m of dashes of 6 m every 10 m.
    ASSERT_EQ(Bands.size(), 9);

    QImage FromBands(400, 200, QImage::Format_ARGB32_Premultiplied);
    FromBands.fill(Qt::transparent);
    {
        auto MC = TMapCanvasGdi::CreateFromImage(&FromBands);
        MC->Projection()->SetProjection(25.4, Centre, Scale, 0);
        MC->Brush()->AssignSolid(Black);
        for (const IGrfObjectPtr& B : Bands) {
            ASSERT_EQ(B->GetKind(), 3);
            MC->FillPolygons(As<IObjArea>(B)->GetElements());
        }
    }
    // Two empty pictures would cover each other perfectly, so this makes sure that something was
    // drawn. About 53.4 m at 4 pixels a metre and 8 pixels wide are some 1700 pixels.
    const int Pixels = int(Painted(Original).size());
    // Some 53 m of dashes 8 pixels wide.
    EXPECT_GT(Pixels, 1500);
    // Both directions are needed: this one finds dashes that are missing or too short, the next
    // one bands that reach beyond the original line.
    EXPECT_EQ(Uncovered(Original, FromBands), 0);
    EXPECT_EQ(Uncovered(FromBands, Original), 0);
}

} // namespace

} // namespace mapcanvasgrouptest
