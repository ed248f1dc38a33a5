// Point symbols drawn from point definitions: the definition found through
// the cache, the placement (zooms, point zoom, skew, the three rotation
// modes), parameters with their placeholders, own attributes, the mark of a
// missing definition in every mode, the window canvas's bracket and snap
// point, border mode, the sample, the symbol as a group.
#include "LineTestSupport.h"
#include "PointTestSupport.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace objpointdrawtest {

using namespace objtest;

namespace {

constexpr double Pi = std::numbers::pi;
// Opaque ARGB values, listed in the order of the colour numbers the tests use: 0 is drawn black, 1
// red, 2 green and 3 blue. The cross with colours 2 and 3 is therefore expected in green and blue,
// and the hook with colour 0 in black.
constexpr uint32_t Black = 0xFF000000u, Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu;
constexpr uint32_t PaintError = 0xFFFF0000u; // the paint service's default error colour

// A configuration whose coordinate format is an open field, so a test can change it between two
// drawings of the same point. Angles are reported in degrees throughout.
class TFormatCfg : public ICfgMgr
{
public:
    TCoordFormat GetCoordFormat() override { return Format; }
    TMapAngleFormat GetAngleFormat() override { return afDeg; }
    TCoordFormat Format = cfJTSKm;
};

// A view of 200 x 200 pixels of one metre each about (1000, 1000).
class PointDraw : public TDrawServicesTest
{
protected:
    void SetUp() override
    {
        TDrawServicesTest::SetUp();
        RegisterGrfObjectClasses();
        Map->SetGRFCache(Defs);
        // The table name becomes part of the key the cache is asked for: number 5 in this table is
        // looked up as DB\Defs:5.
        Cfg.Table = TIdaFullName::Make(QStringLiteral("DB"), QStringLiteral("Defs"), QString());
        Cfg.Obj.PointZoom = 1;
        // A new QImage has undefined pixels. The tests that expect alpha 0 where nothing was drawn
        // depend on this fill.
        Image.fill(Qt::transparent);
        // A cross of two lines along the axes, one unit each way, and a
        // square area of half a unit in the first quarter.
        Cross->Parts << DefLine({D(-1, 0), D(1, 0)}, 2) << DefLine({D(0, -1), D(0, 1)}, 2)
                     << DefArea({D(0.25, 0.25), D(0.25, 0.75), D(0.75, 0.75), D(0.75, 0.25)}, 2, 3);
        // Four different extents, so that a border with two sides swapped or mirrored cannot pass
        // the rectangle test.
        Cross->Left = 2;
        Cross->Right = 1;
        Cross->Top = 3;
        Cross->Bottom = 4;
        Defs->Defs.insert(5, Cross);
        // A single segment from the centre one unit along Y and one along X.
        Hook->Parts << DefLine({D(1, 0), D(0, 0), D(0, 1)}, 0);
        // The hook has arms of equal length but a fixed point order: the end along Y, the centre,
        // the end along X. The placement tests read the three points by index, so a changed order
        // here would break them.
        Defs->Defs.insert(6, Hook);
    }
    std::shared_ptr<TObjPoint> Point(int32_t Def = 5)
    {
        // The default origin is the centre of the view, so expected coordinates are 1000 plus or
        // minus the symbol's own offset.
        auto p = NewMapObject<TObjPoint>();
        p->SetOrigin(TMapCoordF(1000, 1000));
        p->SetDefNumber(Def);
        return p;
    }
    // The point's drawing cfg comes from the graphic-file layer.
    void UseLayerCfg(TObjPoint& p)
    {
        // Needed by calls that take no drawing cfg, such as Border, DrawSample and AsGroup. Cfg is
        // assigned as it stands at this moment, so a test that changes it later must assign it to
        // the layer again.
        p.SetLayerType(ltGrf);
        Layers->Grf->GrfCfg->DrawCfg = Cfg;
    }

    std::shared_ptr<TPointDefCache> Defs = std::make_shared<TPointDefCache>();
    std::shared_ptr<TFakePointDef> Cross = std::make_shared<TFakePointDef>();
    std::shared_ptr<TFakePointDef> Hook = std::make_shared<TFakePointDef>();
    QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
};

// The first coordinate is Y and the second X, as in the constructor of TMapCoordF. The axis name
// in the message tells which of the two failed.
void ExpectNear(const TMapCoordF& A, const TMapCoordF& B, double Eps = 1e-6)
{
    EXPECT_NEAR(A.Y, B.Y, Eps) << "Y";
    EXPECT_NEAR(A.X, B.X, Eps) << "X";
}

// Checks the whole order of calls: the bracket opens, the two lines come, then the area as a fill
// followed by its outline, the bracket closes, and the snap point is given last. The snap point is
// in thousandths, so 1000.5 and 999.25 become 1000500 and 999250.
TEST_F(PointDraw, TheSymbolIsDrawnAtTheOriginInsideTheWindowBracket)
{
    auto p = Point();
    p->SetOrigin(TMapCoordF(1000.5, 999.25));
    TRecordingCanvas MC(&Image);
    p->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(MC.Calls, (QStringList{QStringLiteral("custom-begin 134"), QStringLiteral("lines ff00ff00"),
                                     QStringLiteral("lines ff00ff00"), QStringLiteral("fills ff0000ff"),
                                     QStringLiteral("polygons ff00ff00"), QStringLiteral("custom-end"),
                                     QStringLiteral("snap 1000500 999250")}));
    // Must stop the test on failure, because the lines below index into the list.
    ASSERT_GE(MC.Lines.size(), 2);
    ExpectNear(MC.Lines[0].first(), TMapCoordF(999.5, 999.25));
    ExpectNear(MC.Lines[0].last(), TMapCoordF(1001.5, 999.25));
    EXPECT_EQ(Defs->DefsAsked, QStringList{QStringLiteral("DB\\Defs:5")});
    // The cached definition is never changed: its copy was drawn.
    EXPECT_EQ(*Cross->Copies, 1);
    // The first point is still -1 in the definition's own coordinates, although it was drawn at
    // 1000.5 - 1 = 999.5.
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(Cross->Parts[0])->GetElement(0).first(), D(-1, 0));
}

TEST_F(PointDraw, TheAreaPartIsPaintedOnTheImage)
{
    auto p = Point();
    p->SetZoomWidth(20);
    p->SetZoomHeight(20);
    {
        // The canvas lives in its own block so that it is gone before the pixels of the image are
        // read.
        TRecordingCanvas MC(&Image);
        p->DrawBody(MC, Cfg, dmNormal);
    }
    // The area spans 5 to 15 m from the origin in both axes.
    auto P = TMapProjection::Create(200, 200);
    // The same view as the fixture describes, built separately to find the pixel that belongs to a
    // ground coordinate.
    P->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, 0);
    EXPECT_EQ(Image.pixel(P->TransformR2W(TMapCoordF(1010, 1010))), Blue);
    // The mirror place of the area across the X axis. The cross's lines run along the axes and do
    // not reach it, so a painted pixel here would mean a mirrored symbol.
    EXPECT_EQ(qAlpha(Image.pixel(P->TransformR2W(TMapCoordF(990, 1010)))), 0);
}

// The points reuse one copy, so anything left in it by one point would show in the next. Point a
// sets a colour and a width, b a zoom, and c nothing; b comes again at the end to show that its
// zoom is applied once and not on top of the earlier drawing.
TEST_F(PointDraw, PointsOfOneDefinitionShareOneCopyPutBackForEach)
{
    auto a = Point(6);
    a->SetOrigin(TMapCoordF(1010, 1000));
    a->SetParameter(QStringLiteral("colour"), QStringLiteral("3"));
    a->SetAttributeByKind(akPointOwnOutlineWidth, QStringLiteral("4 px"));
    auto b = Point(6);
    b->SetOrigin(TMapCoordF(990, 1000));
    b->SetZoomWidth(2);
    auto c = Point(6);
    TRecordingCanvas MC(&Image);
    for (const auto& p : {a, b, c, b})
        p->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(*Hook->Copies, 1) << "one copy, put back for each point";
    // Each point at its own place, in its own colour and width.
    const QStringList lines = MC.Calls.filter(QStringLiteral("lines"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("lines ") + ColorHex(Blue), QStringLiteral("lines ") + ColorHex(Black),
                                  QStringLiteral("lines ") + ColorHex(Black),
                                  QStringLiteral("lines ") + ColorHex(Black)}));
    ASSERT_EQ(MC.Lines.size(), 4);
    // First point of the hook for each drawing: a gives 1010 + 1 = 1011, b gives 990 + 1 * 2 =
    // 992, c gives 1000 + 1 = 1001, and b once more 992.
    ExpectNear(MC.Lines[0][0], TMapCoordF(1011, 1000));
    ExpectNear(MC.Lines[1][0], TMapCoordF(992, 1000));
    ExpectNear(MC.Lines[2][0], TMapCoordF(1001, 1000));
    ExpectNear(MC.Lines[3][0], TMapCoordF(992, 1000));
    auto defLine = std::dynamic_pointer_cast<IObjLine>(Hook->Parts[0]);
    EXPECT_EQ(defLine->GetElement(0).first(), D(1, 0));
    EXPECT_EQ(defLine->GetLineColor(), 0);
    // Point a drew with 4 pixels of its own; the definition keeps its 1 pixel.
    EXPECT_EQ(defLine->GetLineWidth(), (TMapSize{1, muPixel}));
    // A definition whose parts changed is copied afresh.
    Hook->Parts[0] = DefLine({D(0, 0), D(0, 2)}, 1);
    // The same point is drawn again after the definition's part was replaced. Its last point must
    // now lie at 1000 + 2 along X, which a stale copy of the old hook would miss.
    c->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(*Hook->Copies, 2);
    ExpectNear(MC.Lines.last().last(), TMapCoordF(1000, 1002));
}

// ---- placement ----

struct PlaceCase
{
    // The cases below are initialised by position, so the order of the fields must not change
    // without changing them too.
    const char* name;
    // Run on the point and on the fixture's cfg before drawing. GoogleTest builds a new fixture
    // for each case, so a changed cfg does not reach the next one.
    std::function<void(TObjPoint&, TGrfDrawCfg&)> set;
    float viewRotation;
    // Where the hook's three points land, relative to the origin.
    TMapCoordF y, centre, x;
};
// GoogleTest finds this function by its name and prints the case with it instead of dumping the
// bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PointPlacement : public PointDraw, public ::testing::WithParamInterface<PlaceCase>
{};

// The recorded lines are in ground coordinates, so turning the view does not change them by
// itself. It shows only where the rotation mode makes the symbol upright, and then as a turn of
// the hook against the view.
TEST_P(PointPlacement, TheHookLands)
{
    auto p = Point(6);
    GetParam().set(*p, Cfg);
    TPlainRecordingCanvas MC(&Image);
    MC.Projection()->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, GetParam().viewRotation);
    p->DrawBody(MC, Cfg, dmNormal);
    ASSERT_EQ(MC.Lines.size(), 1);
    const TDynCoordFArray L = MC.Lines[0];
    ASSERT_EQ(L.size(), 3);
    const TMapCoordF O(1000, 1000);
    ExpectNear(L[0] - O, GetParam().y);
    ExpectNear(L[1] - O, GetParam().centre);
    ExpectNear(L[2] - O, GetParam().x);
}

// The expected hook after a turn by a radians, in (Y, X) order. For a quarter turn the Y end (1,
// 0) goes to (0, -1) and the X end (0, 1) goes to (1, 0). Name and setter are left empty for
// Rotated to fill.
const auto Turned = [](double a) {
    return PlaceCase{"", nullptr, 0, TMapCoordF(std::cos(a), -std::sin(a)), TMapCoordF(), TMapCoordF(std::sin(a), std::cos(a))};
};
// Expected is the angle of the symbol on the ground. An upright symbol in a view turned by 0.3 has
// -0.3 here, one that keeps its own angle has that angle.
PlaceCase Rotated(const char* Name, std::function<void(TObjPoint&, TGrfDrawCfg&)> Set, float View, double Expected)
{
    PlaceCase c = Turned(Expected);
    c.name = Name;
    c.set = std::move(Set);
    c.viewRotation = View;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointPlacement,
    ::testing::Values(
        PlaceCase{"plain", [](TObjPoint&, TGrfDrawCfg&) {}, 0, TMapCoordF(1, 0), TMapCoordF(), TMapCoordF(0, 1)},
        PlaceCase{"zooms_and_point_zoom",
                  [](TObjPoint& p, TGrfDrawCfg& c) {
                      // The factors multiply: along Y 2 * 1.5 * 2 = 6, along X 0.5 * 4 * 2 = 4.
                      // The values differ so that width and height cannot be exchanged unnoticed.
                      p.SetYZoom(2);
                      p.SetZoomWidth(1.5f);
                      p.SetXZoom(0.5f);
                      p.SetZoomHeight(4);
                      c.Obj.PointZoom = 2;
                  },
                  0, TMapCoordF(6, 0), TMapCoordF(), TMapCoordF(0, 4)},
        PlaceCase{"pixels_through_the_projection",
                  [](TObjPoint& p, TGrfDrawCfg&) {
                      // A size in pixels is turned into metres by the view. One pixel is one metre
                      // here, so a width of 10 pixels gives 10 m along Y and the untouched height
                      // still gives 1 m.
                      p.SetUnits(muPixel);
                      p.SetZoomWidth(10);
                  },
                  0, TMapCoordF(10, 0), TMapCoordF(), TMapCoordF(0, 1)},
        PlaceCase{"skew", [](TObjPoint& p, TGrfDrawCfg&) { p.SetSkew(0.5f); }, 0, TMapCoordF(1, 0), TMapCoordF(),
                  TMapCoordF(0.5, 1)},
        Rotated("object_rotation", [](TObjPoint& p, TGrfDrawCfg&) { p.SetRotation(float(Pi / 2)); }, 0.3f, Pi / 2),
        Rotated("non_zero_mode_zero_angle_upright",
                [](TObjPoint&, TGrfDrawCfg& c) { c.Obj.SymbolRotation = srNonZeroAngle; }, 0.3f, -0.3),
        Rotated("non_zero_mode_keeps_its_angle",
                [](TObjPoint& p, TGrfDrawCfg& c) {
                    // Only a zero angle is made upright in this mode. With 0.5 set, the symbol
                    // stays at 0.5 on the ground although the view is turned by 0.3.
                    p.SetRotation(0.5f);
                    c.Obj.SymbolRotation = srNonZeroAngle;
                },
                0.3f, 0.5),
        Rotated("none_mode_always_upright",
                [](TObjPoint& p, TGrfDrawCfg& c) {
                    // The point's own angle is dropped in this mode: the result is -0.3, the same
                    // as for a point with no rotation.
                    p.SetRotation(float(Pi / 4));
                    c.Obj.SymbolRotation = srNone;
                },
                0.3f, -0.3)),
    karbo::test::CaseName());

// ---- a missing definition ----

struct MarkCase
{
    const char* name;
    TDrawMode mode;
    // Just the calls between the opening and the closing of the bracket; the tests add the bracket
    // and the snap point themselves.
    QStringList calls;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class PointMissingMark : public PointDraw, public ::testing::WithParamInterface<MarkCase>
{};

// The bracket and the snap point are the same in every listed mode and only the drawing between
// them differs: an outline with two segments, or a single fill in the mask.
TEST_P(PointMissingMark, ByMode)
{
    Paint->SetUse(true);
    Cfg.Obj.ShowUnknownPointDef = true;
    auto p = Point(99); // not in the table
    TRecordingCanvas MC(&Image);
    p->DrawBody(MC, Cfg, GetParam().mode);
    QStringList expected{QStringLiteral("custom-begin 134")};
    expected << GetParam().calls << QStringLiteral("custom-end") << QStringLiteral("snap 1000000 1000000");
    EXPECT_EQ(MC.Calls, expected);
    // The square is 14 x 20 pixels of one metre.
    ASSERT_FALSE(MC.Lines.isEmpty());
    // The first recorded line is the square itself in each of these modes, so its size can be
    // checked without regard to the mode.
    const TMapRectF R = CoordsRect(MC.Lines[0], 0);
    EXPECT_NEAR(R.P2.Y - R.P1.Y, 14, 1e-9);
    EXPECT_NEAR(R.P2.X - R.P1.X, 20, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PointMissingMark,
    ::testing::Values(
        MarkCase{"normal_error_colour", dmNormal,
                 {"polygon " + ColorHex(PaintError), "segment " + ColorHex(PaintError),
                  "segment " + ColorHex(PaintError)}},
        MarkCase{"print_error_colour", dmPrint,
                 {"polygon " + ColorHex(PaintError), "segment " + ColorHex(PaintError),
                  "segment " + ColorHex(PaintError)}},
        MarkCase{"erase_background", dmErase, {"polygon fffffff0", "segment fffffff0", "segment fffffff0"}},
        MarkCase{"mask_black_filled_square", dmMask, {"fill ff000000"}},
        MarkCase{"select_highlight_pen", dmSelect,
                 {"polygon " + ColorHex(HighlightOutline), "segment " + ColorHex(HighlightOutline),
                  "segment " + ColorHex(HighlightOutline)}}),
    karbo::test::CaseName());

TEST_F(PointDraw, TheMarkIsPaintedInTheErrorColourAndTurnsWithThePoint)
{
    Cfg.Obj.ShowUnknownPointDef = true;
    auto p = Point(99); // not in the table
    // The zoom applies to the mark as well: 14 * 2 = 28 along Y and 20 along X, which the quarter
    // turn then exchanges.
    p->SetZoomWidth(2);
    p->SetRotation(float(Pi / 2));
    {
        TRecordingCanvas MC(&Image);
        p->DrawBody(MC, Cfg, dmMask);
        const TMapRectF R = CoordsRect(MC.Lines[0], 0);
        // Turned a quarter (a 4-byte angle): 20 across and 28 along X.
        EXPECT_NEAR(R.P2.Y - R.P1.Y, 20, 1e-5);
        EXPECT_NEAR(R.P2.X - R.P1.X, 28, 1e-5);
    }
    auto P = TMapProjection::Create(200, 200);
    P->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, 0);
    // The turned mark reaches 10 m from the origin along Y and 14 m along X. An offset of (5, 10)
    // is inside it, and (15, 10) is outside along Y.
    EXPECT_EQ(Image.pixel(P->TransformR2W(TMapCoordF(1005, 1010))), Black);
    EXPECT_EQ(qAlpha(Image.pixel(P->TransformR2W(TMapCoordF(1015, 1010)))), 0);
}

TEST_F(PointDraw, WithoutTheMarkOnlyTheSnapPoint)
{
    auto p = Point(99); // not in the table
    TRecordingCanvas MC(&Image);
    // The setting of the mark is left as the fixture has it. An unknown number then draws nothing,
    // yet the bracket is still opened and closed and the point can still be snapped to.
    p->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(MC.Calls, (QStringList{QStringLiteral("custom-begin 134"), QStringLiteral("custom-end"),
                                     QStringLiteral("snap 1000000 1000000")}));
}

TEST_F(PointDraw, PartsOfDefinitionsAndGroupMembersDrawNoBracket)
{
    auto p = Point();
    // A point that is itself part of a definition draws nothing at all, while a member of a group
    // draws its symbol.
    p->SetDefinition(gdPointDef);
    TRecordingCanvas MC(&Image);
    p->DrawBody(MC, Cfg, dmNormal);
    EXPECT_TRUE(MC.Calls.isEmpty());
    p->SetDefinition(gdGroup);
    p->DrawBody(MC, Cfg, dmNormal);
    // The canvas is the same one as above, so the count holds only because the first drawing
    // recorded nothing. The four calls are two lines, a fill and an outline.
    EXPECT_EQ(MC.Calls.size(), 4) << "the parts without bracket or snap point";
}

TEST_F(PointDraw, ADrawingErrorIsLoggedAndTheBracketClosed)
{
    // Created before any drawing, so that the messages of both points below are caught.
    karbo::test::LogCapture Log;
    auto bad = std::make_shared<TFakePointDef>();
    bad->Parts << nullptr << DefLine({D(0, 0), D(1, 0)}, 0);
    Defs->Defs.insert(7, bad);
    auto p = Point(7);
    p->SetIdt(TGrfIdt::Make(1, 2, 3, 4));
    // An empty place among the parts is skipped.
    TRecordingCanvas MC(&Image);
    p->DrawBody(MC, Cfg, dmNormal);
    // Bracket, the one real line, end of bracket and snap point: the null part adds no call and
    // does not stop the parts after it.
    EXPECT_EQ(MC.Calls.size(), 4) << MC.Calls.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Log.Lines(mtErr).isEmpty());

    // A definition whose copy is no definition fails the drawing.
    class TBrokenDef : public TFakePointDef
    {
    public:
        // Returns a map object of the wrong class, a point where a definition is expected.
        IMapObjectPtr Duplicate() const override { return NewMapObject<TObjPoint>(); }
    };
    Defs->Defs.insert(8, std::make_shared<TBrokenDef>());
    auto q = Point(8);
    q->SetIdt(TGrfIdt::Make(1, 2, 3, 5));
    TRecordingCanvas MC2(&Image);
    q->DrawBody(MC2, Cfg, dmNormal);
    // After the failure the bracket is still closed, which keeps the canvas calls paired, but no
    // snap point is given.
    EXPECT_EQ(MC2.Calls, (QStringList{QStringLiteral("custom-begin 134"), QStringLiteral("custom-end")}));
    ASSERT_EQ(Log.Lines(mtErr).size(), 1);
    // The identifier in the message is that of the second point, ending in 5, so the log leads to
    // the object that failed.
    EXPECT_TRUE(Log.Lines(mtErr)[0].startsWith(QStringLiteral("TObjPoint: Error in Draw (Idt: 1/2/3/5; text: ")))
        << Log.Lines(mtErr)[0].toStdString();
}

// ---- parameters and own attributes ----

TEST_F(PointDraw, ParametersFillTheirPlaceholders)
{
    auto Formats = std::make_shared<TFormatCfg>();
    Map->SetCfg(Formats);
    auto p = Point();
    p->SetOrigin(TMapCoordF(2500.125, 1250.55));
    // The third number answers the placeholder #specif and the fourth #number, as the expected
    // text for n shows.
    p->SetIdt(TGrfIdt::Make(1, 0, 12345, 1234567));
    // One placeholder is the beginning of the other. #originX must be replaced as a whole and not
    // as #origin followed by a stray X.
    p->SetParameter(QStringLiteral("x"), QStringLiteral("#originX/#origin"));
    p->SetParameter(QStringLiteral("y"), QStringLiteral("#originY"));
    p->SetParameter(QStringLiteral("n"), QStringLiteral("#number;#specif"));
    // Placeholders are matched by case, so #ORIGINX stays in the text as written.
    p->SetParameter(QStringLiteral("r"), QStringLiteral("#rotation #ORIGINX"));
    TPlainRecordingCanvas MC(&Image);
    p->DrawBody(MC, Cfg, dmNormal);
    const QString origin = FormatCoord(TMapCoordF(2500.125, 1250.55), cfJTSKm, QStringLiteral("[%s, %s]"));
    // In whole metres the X of 1250.55 is rounded to 1 251 and the Y of 2500.125 to 2 500. Numbers
    // are written with their thousands grouped.
    EXPECT_EQ(*Cross->Applied, (QStringList{QStringLiteral("x=1 251/") + origin, QStringLiteral("y=2 500"),
                                            QStringLiteral("n=1 234 567;12 345"),
                                            QStringLiteral("r=0 ° #ORIGINX")}));
    // Emptied so that the first entry read below comes from the second drawing.
    Cross->Applied->clear();
    // The point is not touched, only the format. The new text shows that placeholders are filled
    // at each drawing and the result is not kept in the parameter.
    Formats->Format = cfJTSKmm;
    p->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(Cross->Applied->value(0).section(QLatin1Char('/'), 0, 0), QStringLiteral("x=1 250,550"));
}

TEST_F(PointDraw, OwnColoursComeFromTheLayersPaletteOthersFromTheDefinitionFile)
{
    // This palette has black at number 1 where the layer's has red, which lets the test tell which
    // of the two was used.
    Cache->Palettes.insert(QStringLiteral("Defs"), std::make_shared<TFakePalette>(
                                                       QList<uint32_t>{Black, Black, Blue, Green}));
    auto p = Point(6);
    {
        TRecordingCanvas MC(&Image);
        p->DrawBody(MC, Cfg, dmNormal);
        // Entry 0 is the opening of the bracket. Reading with value gives an empty string instead
        // of running out of range if nothing was drawn.
        EXPECT_EQ(MC.Calls.value(1), QStringLiteral("lines ") + ColorHex(Black));
    }
    p->SetAttributeByKind(akPointOwnOutlineColor, 1);
    TRecordingCanvas MC(&Image);
    p->DrawBody(MC, Cfg, dmNormal);
    EXPECT_EQ(MC.Calls.value(1), QStringLiteral("lines ") + ColorHex(Red));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(Hook->Parts[0])->GetLineColor(), 0) << "the definition stays";
}

class TLinks : public TFakeNVBase, public IObjLinkTable
{
public:
    TIdaFullName LinkTable(const QString& LinkName) override
    {
        // One link is known; any other name gets an empty table name.
        return LinkName == QLatin1String("Znacky") ? TIdaFullName::Make(QStringLiteral("DB2"), QStringLiteral("Z"), QString())
                                                   : TIdaFullName();
    }
};

// A style table whose style "Velký" shows definition 6 three times wider.
class TPointStyles : public TFakeNVBase, public IObjStyles
{
public:
    bool StyleApply(const QString&, IMapObject&) override { return false; }
    bool StyleApplyDisp(const QString& Name, uint8_t Kind, TObjDisplayRef Disp) override
    {
        tPointDisplay* d = Disp.As<tPointDisplay>();
        // Any other style, kind or sort of display is refused and left as it was. On success just
        // the number and the width are changed, so the rest of the display stays the point's own.
        if (Name != QStringLiteral("Velký") || Kind != 1 || !d)
            return false;
        d->DefNumber = 6;
        d->ZoomWidth = 3;
        return true;
    }
    bool StyleApplyCrossOut(const QString&, uint8_t, TCrossOut&) override { return false; }
    bool StyleApplyLabelDisp(const QString&, uint8_t, TTextCfg&) override { return false; }
};

TEST_F(PointDraw, TheDefinitionsTableComesThroughTheLinkOrTheStyle)
{
    Cfg.LinkTable = std::make_shared<TLinks>();
    auto p = Point();
    p->SetDefLink(QStringLiteral("Znacky"));
    EXPECT_EQ(p->Def(Cfg), Cross);
    p->SetDefLink(QStringLiteral("Jiny"));
    EXPECT_EQ(p->Def(Cfg), nullptr) << "an unknown link gives no table";
    // One entry after two lookups: with the unknown link the cache was not asked at all.
    EXPECT_EQ(Defs->DefsAsked, QStringList{QStringLiteral("DB2\\Z:5")});

    // A style gives the display: the definition and its zoom.
    auto Styles = std::make_shared<TPointStyles>();
    Cfg.Styles = Styles;
    auto StylesPalette = std::make_shared<TFakePalette>(QList<uint32_t>{Red, Red, Red});
    // Definitions used by a style are looked up in the table of the styles palette, not in that of
    // the drawing cfg, hence the key DB\Styly:6 at the end.
    StylesPalette->SetTable(TIdaFullName::Make(QStringLiteral("DB"), QStringLiteral("Styly"), QString()));
    Cfg.StylesPalette = StylesPalette;
    // The point names no definition itself, so the hook can come only from the style. Its width of
    // 3 puts the Y end at 1000 + 3.
    auto q = Point(0);
    q->SetStyle(0, QStringLiteral("Velký"));
    TPlainRecordingCanvas MC(&Image);
    q->DrawBody(MC, Cfg, dmNormal);
    ASSERT_EQ(MC.Lines.size(), 1) << Defs->DefsAsked.join(QLatin1Char(' ')).toStdString();
    ExpectNear(MC.Lines[0][0], TMapCoordF(1003, 1000));
    EXPECT_EQ(Defs->DefsAsked.last(), QStringLiteral("DB\\Styly:6"));
}

TEST_F(PointDraw, AttributesReportTheStyledDisplayWhenAsked)
{
    Cfg.Styles = std::make_shared<TPointStyles>();
    // Reading an attribute takes no cfg, so the styles have to be reachable through the layer.
    Layers->Grf->GrfCfg->DrawCfg = Cfg;
    auto p = Point(5);
    p->SetStyle(0, QStringLiteral("Velký"));
    EXPECT_EQ(p->GetAttributeByKind(akPointDefNumber), QVariant(5));
    // Switches reading from the point's own values to those after the style. It affects what is
    // reported and does not write the style into the point.
    p->SetAttributeApplyStyle(true);
    EXPECT_EQ(p->GetAttributeByKind(akPointDefNumber), QVariant(6));
    EXPECT_EQ(p->GetAttributeByKind(akPointZoomWidth), QVariant(3.0));
    EXPECT_EQ(p->GetDefNumber(), 5) << "the object keeps its own";
}

TEST_F(PointDraw, TheCrossOutEnclosesTheSymbolTurnedWithThePoint)
{
    auto p = Point(6);
    UseLayerCfg(*p);
    p->SetZoomWidth(4);
    p->SetZoomHeight(2);
    // A local variable that hides the fixture's definition of the same name.
    TCrossOut Cross = DefaultCrossOut;
    Cross.Kind = ckCross;
    p->SetCrossOut(Cross);
    TRecordingCanvas MC(&Image);
    p->DrawCrossOut(MC, Cfg, dmNormal);
    ASSERT_EQ(MC.Lines.size(), 2);
    // The hook spans 4 m along Y and 2 m along X from the origin; the cross
    // runs over its rectangle enlarged 1.2 times.
    const TMapRectF R = LinesRect(MC.Lines, 0);
    // The zoomed hook is 4 by 2, and 1.2 times that gives 4.8 by 2.4.
    EXPECT_NEAR(R.P2.Y - R.P1.Y, 4.8, 1e-6);
    EXPECT_NEAR(R.P2.X - R.P1.X, 2.4, 1e-6);
}

// ---- a point that names no definition ----

// What is imported or drawn without a symbol is a dot where it lies, not the
// mark of a missing definition, whatever the setting of that mark.
class PointWithoutDefinition : public PointDraw, public ::testing::WithParamInterface<MarkCase>
{};

TEST_P(PointWithoutDefinition, IsADotByMode)
{
    Paint->SetUse(true);
    // The same calls are expected with the setting off and on, since it concerns numbers that are
    // not found and not a point without a number.
    for (const bool markMissing : {false, true}) {
        Cfg.Obj.ShowUnknownPointDef = markMissing;
        auto p = Point(0);
        TRecordingCanvas MC(&Image);
        p->DrawBody(MC, Cfg, GetParam().mode);
        QStringList expected{QStringLiteral("custom-begin 134")};
        expected << GetParam().calls << QStringLiteral("custom-end") << QStringLiteral("snap 1000000 1000000");
        EXPECT_EQ(MC.Calls, expected) << markMissing;
    }
    EXPECT_TRUE(Defs->DefsAsked.isEmpty()) << "number 0 asks for no definition";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PointWithoutDefinition,
    ::testing::Values(MarkCase{"normal_black", dmNormal, {"fill ff000000", "polygon ff000000"}},
                      MarkCase{"erase_background", dmErase, {"fill fffffff0", "polygon fffffff0"}},
                      MarkCase{"mask_filled", dmMask, {"fill ff000000"}},
                      MarkCase{"select_highlight", dmSelect,
                               {"fill " + ColorHex(HighlightOutline), "polygon " + ColorHex(HighlightOutline)}}),
    karbo::test::CaseName());

// The dot is small; its frame, which picks and transforms it, is the mark's
// square, so that the frame's handles stay apart from its middle.
TEST_F(PointDraw, BorderWithoutADefinitionOfItsOwnIsTheMarksSquare)
{
    auto p = Point(0);
    UseLayerCfg(*p);
    auto P = TMapProjection::Create(200, 200);
    // The square has a size in pixels, so the view must be set: 14 by 20 pixels of one metre give
    // 7 m and 10 m on either side of the origin.
    P->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, 0);
    const TDynCoordFArray B = p->Border(*P);
    ASSERT_EQ(B.size(), 5);
    ExpectNear(B[0], TMapCoordF(993, 990));
    ExpectNear(B[2], TMapCoordF(1007, 1010));
    // The outline is closed by repeating its first corner, which makes five points of four
    // corners.
    EXPECT_EQ(B[0], B[4]);
    // The contour, which frames it for the transformation, is the same.
    const TMapRectF R = LinesRect(p->Contour(*P, Cfg), 0);
    ExpectNear(R.P1, TMapCoordF(993, 990));
    ExpectNear(R.P2, TMapCoordF(1007, 1010));
}

// ---- border, sample, group ----

TEST_F(PointDraw, BorderIsTheSymbolsRectangle)
{
    auto p = Point();
    UseLayerCfg(*p);
    // Widens the rectangle along Y only; the extents along X stay at 3 and 4.
    p->SetZoomWidth(2);
    // The projection is left as created, because the symbol's size is in ground units and does not
    // depend on the scale of the view.
    const TDynCoordFArray B = p->Border(*TMapProjection::Create(200, 200));
    ASSERT_EQ(B.size(), 5);
    const TMapCoordF O(1000, 1000);
    // Right 1 and Left 2 along Y (times 2), Top 3 and Bottom 4 along X.
    ExpectNear(B[0] - O, TMapCoordF(-2, -3));
    ExpectNear(B[1] - O, TMapCoordF(4, -3));
    ExpectNear(B[2] - O, TMapCoordF(4, 4));
    ExpectNear(B[3] - O, TMapCoordF(-2, 4));
    ExpectNear(B[4] - O, TMapCoordF(-2, -3));
}

TEST_F(PointDraw, BorderWithoutADefinitionIsTheMarksSquare)
{
    // The frame is given although the setting that draws the mark has not been switched on, so a
    // point that shows nothing can still be framed.
    auto p = Point(99); // not in the table
    UseLayerCfg(*p);
    auto P = TMapProjection::Create(200, 200);
    P->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, 0);
    const TDynCoordFArray B = p->Border(*P);
    ASSERT_EQ(B.size(), 5);
    ExpectNear(B[0], TMapCoordF(993, 990));
    ExpectNear(B[2], TMapCoordF(1007, 1010));
    EXPECT_EQ(B[0], B[4]);
}

TEST_F(PointDraw, TheSampleIsCentredAndNeverEnlarged)
{
    auto p = Point(6);
    UseLayerCfg(*p);
    // Far outside the view. The sample must ignore the origin and appear in the middle all the
    // same.
    p->SetOrigin(TMapCoordF(5000, 7000));
    {
        // A hook of 1 m in a view of 200 m stays at 95 %.
        TPlainRecordingCanvas MC(&Image);
        p->DrawSample(MC);
        ASSERT_EQ(MC.Lines.size(), 1);
        const TDynCoordFArray L = MC.Lines[0];
        EXPECT_NEAR(L[0].Y - L[1].Y, 0.95, 1e-6);
        // The hook's rectangle (0..1 along both axes) has its centre on
        // the view's.
        ExpectNear(TMapCoordF((L[0].Y + L[1].Y) / 2, (L[1].X + L[2].X) / 2), TMapCoordF(1000, 1000));
    }
    // A hook of 1000 m shrinks to 95 % of the view.
    p->SetZoomWidth(1000);
    // Both arms become 1000 m, five times the view, and are reduced to 0.95 * 200 = 190 m.
    p->SetZoomHeight(1000);
    TPlainRecordingCanvas MC(&Image);
    p->DrawSample(MC);
    ASSERT_EQ(MC.Lines.size(), 1);
    // The zooms are 4-byte floats.
    EXPECT_NEAR(MC.Lines[0][0].Y - MC.Lines[0][1].Y, 0.95 * 200, 1e-4);
    // The reduction is made for the drawing alone; the zoom stored in the point keeps its value.
    EXPECT_EQ(p->GetYZoom(), 1.0f) << "the point itself is not changed";
}

TEST_F(PointDraw, AsGroupPlacesTheDefinitionsParts)
{
    auto p = Point();
    UseLayerCfg(*p);
    p->SetNumber(31);
    p->SetZoomWidth(3);
    p->SetRotation(float(Pi));
    Cfg.Obj.PointZoom = 10; // not applied
    // Assigned again, because UseLayerCfg ran before the point zoom was changed and the layer
    // would otherwise not have the 10 that the test expects to be ignored.
    Layers->Grf->GrfCfg->DrawCfg = Cfg;
    auto P = TMapProjection::Create(200, 200);
    const IObjGroupPtr g = p->AsGroup(*P);
    EXPECT_EQ(g->GetKind(), 8);
    EXPECT_EQ(g->GetNumber(), 31);
    ASSERT_EQ(g->GetObjectCount(), 3);
    auto line = std::dynamic_pointer_cast<IObjLine>(g->GetObjects()[0]);
    // The first point -1 is widened to -3 and turned by half a circle to +3, giving 1003. With the
    // point zoom applied it would lie at 1030.
    ExpectNear(line->GetElement(0).first(), TMapCoordF(1003, 1000));
    ExpectNear(line->GetElement(0).last(), TMapCoordF(997, 1000));
    // The parts become group members, the state in which a point draws without a bracket or a snap
    // point.
    EXPECT_EQ(line->GetDefinition(), gdGroup);
    EXPECT_TRUE(Cross->Applied->isEmpty());
    // Without a definition the group is empty.
    EXPECT_EQ(Point(0)->AsGroup(*P)->GetObjectCount(), 0);
}

} // namespace

} // namespace objpointdrawtest
