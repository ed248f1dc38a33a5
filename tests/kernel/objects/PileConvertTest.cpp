// Pile elements turned back into graphic objects (every kind, with its
// fields), the application data they carry, a pile area's way there and
// back, a pile point as a group of its symbol's parts or as a cross, and
// the display records made from layers' settings.
#include "kernel/display/MapProjection.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PileElementConvert.h"
#include "kernel/objects/PilePoint.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace pileconverttest {

namespace {

constexpr double Pi = std::numbers::pi;
// Symbol parts are described around the point (Ref, Ref), which a pile point's Placement maps to
// its origin. A part at Ref + 10 therefore lies ten units from the point before zoom and rotation.
constexpr double Ref = TPilePointDef::ReferenceCoord;

// The result is null when the object does not have the wanted interface or class, so an
// ASSERT_TRUE on it reports a conversion to the wrong kind of object before anything is
// dereferenced.
template <class T>
std::shared_ptr<T> As(const IMapObjectPtr& Obj)
{
    return std::dynamic_pointer_cast<T>(Obj);
}

// ExpectPen checks for exactly these values, so change the two together. The width is stored in
// hundredths: 1.5 becomes 150 and comes back exactly, while 0.125 would come back as 0.12 and fail
// the comparison.
void SetPen(IPileDraw& Elm)
{
    Elm.SetDashStyle(dsDashDot);
    Elm.SetWidth({1.5, muPoint});
    Elm.SetColor(2);
    Elm.SetOpacity(100);
}

// Counterpart of SetPen on the object's side. The start cap and the custom definition link are not
// among the values SetPen gives, so they must stand at the default and at empty.
void ExpectPen(const TLineDisplay& d)
{
    EXPECT_EQ(d.LineMode, dmStandard);
    EXPECT_EQ(d.LineDashStyle, dsDashDot);
    EXPECT_EQ(d.LineWidth, (TMapSize{1.5, muPoint}));
    EXPECT_EQ(d.LineColor, 2);
    EXPECT_EQ(d.LineOpacity, 100);
    EXPECT_EQ(d.LineStartCap, DefaultLineDisplay().LineStartCap);
    EXPECT_TRUE(d.CustomDefLink.isEmpty());
}

// One row of the table below. make builds a fresh element when the test runs, className is the
// exact name expected of the object, and check gets the object after the shared checks have passed
// over it.
struct TConvertCase
{
    const char* name;
    std::function<IPileElementPtr()> make;
    const char* className;
    std::function<void(const IMapObjectPtr&)> check;
};
// googletest finds this by argument-dependent lookup and prints the case's name with a failure.
// Without it the parameter would be shown as raw bytes.
void PrintTo(const TConvertCase& c, std::ostream* os) { *os << c.name; }
class PileToObject : public testing::TestWithParam<TConvertCase>
{
};
// Shared path of the cases: build the element, give it an identifier, convert it, check class and
// identifier, then hand the object to the case for the fields of its own kind.
TEST_P(PileToObject, TheObjectTakesTheElementsFields)
{
    const TConvertCase& c = GetParam();
    const IPileElementPtr Elm = c.make();
    // Set here, after make, so that no case has to care for it and any identifier a case sets
    // would be replaced. The last three arguments are level, specif and number, all different so
    // that a swap shows.
    Elm->SetIdt(TGrfIdt::Make(0, 12, 34, 56));
    const IMapObjectPtr Obj = Elm->AsGrfObject();
    ASSERT_TRUE(Obj);
    EXPECT_EQ(Obj->ClassName(), QString::fromUtf8(c.className));
    EXPECT_EQ(Obj->GetLevel(), 12);
    EXPECT_EQ(Obj->GetSpecif(), 34);
    EXPECT_EQ(Obj->GetNumber(), 56);
    c.check(Obj);
}
// No name generator is passed, so the tests are numbered by their place in this list. Inserting a
// case in the middle renumbers the ones after it, which matters to filters that select by number.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PileToObject,
    testing::Values(
        TConvertCase{"line",
                     [] {
                         auto e = std::make_shared<TPileLine>();
                         SetPen(*e);
                         // Coordinates are stored in whole thousandths, so 110.5 is kept as 110500
                         // and 220.25 as 220250. A value with more than three decimals would not
                         // survive the exact comparison below.
                         e->SetDescription({{100, 200}, {110.5, 220.25}, {130, 200}});
                         return e;
                     },
                     "TObjLine",
                     [](const IMapObjectPtr& Obj) {
                         auto l = As<IObjLine>(Obj);
                         ASSERT_TRUE(l);
                         ExpectPen(l->GetDisplay());
                         EXPECT_EQ(l->GetElements(),
                                   (TLines{{TMapCoordF(100, 200), TMapCoordF(110.5, 220.25), TMapCoordF(130, 200)}}));
                     }},
        TConvertCase{"arcAxesApart",
                     [] {
                         auto e = std::make_shared<TPileArc>();
                         SetPen(*e);
                         e->SetOrigin({500, 600});
                         e->SetAxisB(5);
                         // The axes differ by one thousandth, the smallest step the storage holds
                         // (5000 against 5001). Even that must leave the axes unlocked, so the
                         // comparison may not use a coarser tolerance.
                         e->SetAxisA(5.001);
                         e->SetRotation(0.25);
                         e->SetStartAngle(1);
                         // Larger than a full turn (about 6.283) on purpose: the object must get
                         // 7, not the reduced 0.717.
                         e->SetEndAngle(7);
                         return e;
                     },
                     "tObjArc",
                     [](const IMapObjectPtr& Obj) {
                         auto a = As<IObjArc>(Obj);
                         ASSERT_TRUE(a);
                         ExpectPen(a->GetDisplay());
                         const TArcDescription d = a->GetArcDescription();
                         EXPECT_EQ(d.Origin, TMapCoordF(500, 600));
                         EXPECT_FALSE(d.LockAxes);
                         EXPECT_EQ(d.AxisB, 5);
                         EXPECT_EQ(d.AxisA, 5.001);
                         EXPECT_EQ(d.Rotation, 0.25);
                         EXPECT_EQ(d.StartAngle, 1);
                         EXPECT_EQ(d.EndAngle, 7) << "as stored";
                         EXPECT_EQ(d.Density, 0);
                     }},
        TConvertCase{"arcEqualAxes",
                     [] {
                         auto e = std::make_shared<TPileArc>();
                         // Equal axes are what makes the object lock them; a pile arc is given no
                         // such flag. The other fields stay at their defaults because this case
                         // checks the lock alone.
                         e->SetAxisB(5);
                         e->SetAxisA(5);
                         return e;
                     },
                     "tObjArc", [](const IMapObjectPtr& Obj) { EXPECT_TRUE(As<IObjArc>(Obj)->GetLockAxes()); }},
        TConvertCase{"circle",
                     [] {
                         auto e = std::make_shared<TPileCircle>();
                         SetPen(*e);
                         e->SetOrigin({500, 600});
                         // A single radius has to fill both axes, and since a circle has no angles
                         // the object must get the whole sweep from 0 to 2π with its axes locked.
                         e->SetRadius(7.5);
                         return e;
                     },
                     "tObjArc",
                     [](const IMapObjectPtr& Obj) {
                         auto a = As<IObjArc>(Obj);
                         ASSERT_TRUE(a);
                         ExpectPen(a->GetDisplay());
                         const TArcDescription d = a->GetArcDescription();
                         EXPECT_EQ(d.Origin, TMapCoordF(500, 600));
                         EXPECT_TRUE(d.LockAxes);
                         EXPECT_EQ(d.AxisB, 7.5);
                         EXPECT_EQ(d.AxisA, 7.5);
                         EXPECT_EQ(d.Rotation, 0);
                         EXPECT_EQ(d.StartAngle, 0);
                         EXPECT_EQ(d.EndAngle, 2 * Pi);
                     }},
        TConvertCase{"areaWithoutOutline",
                     [] {
                         auto e = std::make_shared<TPileArea>();
                         // Neither ring repeats its first point at the end, and the second must
                         // arrive as the same three points, so the conversion may not close the
                         // rings.
                         e->SetDescription({{{0, 0}, {0, 10}, {10, 10}}, {{2, 2}, {2, 3}, {3, 3}}});
                         e->SetHatchStyle(hsSimpleCross);
                         e->SetHatchSize({4.5, muPixel});
                         e->SetHatchAngle(0.75f);
                         e->SetFgColor(3);
                         e->SetFgOpacity(90);
                         e->SetBgColor(1);
                         e->SetBgOpacity(30);
                         return e;
                     },
                     "tObjArea",
                     [](const IMapObjectPtr& Obj) {
                         auto a = As<IObjArea>(Obj);
                         ASSERT_TRUE(a);
                         const TAreaDisplay d = a->GetDisplay();
                         // A pile area describes a filling and nothing else. An object with an
                         // outline would need pile lines beside the area when converted back.
                         EXPECT_EQ(d.OutlineMode, dmNone);
                         EXPECT_EQ(d.FillingMode, dmStandard);
                         EXPECT_EQ(d.FillingHatchStyle, hsSimpleCross);
                         EXPECT_EQ(d.FillingHatchSize, (TMapSize{4.5, muPixel}));
                         EXPECT_FLOAT_EQ(d.FillingHatchAngle, 0.75f);
                         EXPECT_EQ(d.FillingFgColor, 3);
                         EXPECT_EQ(d.FillingFgOpacity, 90);
                         EXPECT_EQ(d.FillingBgColor, 1);
                         EXPECT_EQ(d.FillingBgOpacity, 30);
                         EXPECT_EQ(a->GetElementCount(), 2);
                         EXPECT_EQ(a->GetElement(1), (TDynCoordFArray{{2, 2}, {2, 3}, {3, 3}}));
                     }},
        TConvertCase{"textWithDefaultOutline",
                     [] {
                         auto e = std::make_shared<TPileText>();
                         e->SetOrigin({300, 400});
                         e->SetRotation(1.5f);
                         e->SetText(QStringLiteral("Žďár"));
                         e->SetFontName(QStringLiteral("Times"));
                         // Stored in hundredths, 3.25 becomes 325 and can be compared exactly. The
                         // proportion and skew pass through thousandths and then float, hence the
                         // float comparisons for them.
                         e->SetHeight({3.25, muPoint});
                         e->SetProportion(0.8);
                         e->SetSkew(0.2);
                         e->SetFontStyle(TMapFontStyles{fsBold});
                         e->SetJustification(TJustification{jhCenter, jvBottom});
                         e->SetColor(3);
                         e->SetOpacity(77);
                         return e;
                     },
                     "TObjText",
                     [](const IMapObjectPtr& Obj) {
                         auto t = As<IObjTextEx>(Obj);
                         ASSERT_TRUE(t);
                         EXPECT_EQ(t->GetDescription().Origin, TMapCoordF(300, 400));
                         EXPECT_FLOAT_EQ(t->GetRotation(), 1.5f);
                         EXPECT_EQ(t->GetText(), QStringLiteral("Žďár"));
                         const TTextDisplay d = t->GetDisplay();
                         EXPECT_EQ(d.FontName, QStringLiteral("Times"));
                         EXPECT_EQ(d.Height, (TMapSize{3.25, muPoint}));
                         EXPECT_FLOAT_EQ(d.Proportion, 0.8f);
                         EXPECT_FLOAT_EQ(d.Skew, 0.2f);
                         EXPECT_EQ(d.FontStyles, TMapFontStyles{fsBold});
                         EXPECT_EQ(d.Justification.Horz, jhCenter);
                         EXPECT_EQ(d.Justification.Vert, jvBottom);
                         EXPECT_EQ(d.FillingColor, 3);
                         EXPECT_EQ(d.FillingOpacity, 77);
                         // A pile text has no outline fields, so the object's outline keeps the
                         // defaults of DefaultTextDisplay. TextCfgToTextDisplay, tested at the
                         // end, sets the outline to zero instead.
                         EXPECT_EQ(d.OutlineWidth, DefaultTextDisplay().OutlineWidth);
                         EXPECT_EQ(d.OutlineColor, DefaultTextDisplay().OutlineColor);
                         EXPECT_EQ(d.OutlineOpacity, DefaultTextDisplay().OutlineOpacity);
                     }},
        TConvertCase{"pointWithoutUnits",
                     [] {
                         auto e = std::make_shared<TPilePoint>();
                         e->SetDefNumber(42);
                         // Different zooms along Y and X, so that exchanging the two would fail
                         // the checks.
                         e->SetYZoom(2.5);
                         e->SetXZoom(0.5);
                         e->SetSkew(0.125);
                         e->SetUnits(muPixel);
                         e->SetOrigin({700, 800});
                         e->SetRotation(0.5f);
                         return e;
                     },
                     "TObjPoint",
                     [](const IMapObjectPtr& Obj) {
                         auto p = As<IObjPoint>(Obj);
                         ASSERT_TRUE(p);
                         EXPECT_EQ(p->GetDefNumber(), 42);
                         EXPECT_FLOAT_EQ(p->GetYZoom(), 2.5f);
                         EXPECT_FLOAT_EQ(p->GetXZoom(), 0.5f);
                         EXPECT_FLOAT_EQ(p->GetSkew(), 0.125f);
                         EXPECT_EQ(p->GetOrigin(), TMapCoordF(700, 800));
                         EXPECT_FLOAT_EQ(p->GetRotation(), 0.5f);
                         // The expected units are read from a newly made point instead of being
                         // written as a constant, so the check still holds if the default units of
                         // the class change.
                         EXPECT_EQ(p->GetUnits(), NewMapObject<TObjPoint>()->GetUnits()) << "units not carried";
                     }}));

// Application data is text: numbers are written in decimal with their sign, and the identifier
// goes through GrfIdtToStr. Both temporary values are set here; an element with nothing set leaves
// just the KindName entry.
TEST(PileToObjectData, TheElementsDescriptionGoesToTheApplicationData)
{
    TPileCircle e;
    e.SetIdt(TGrfIdt::Make(9, 3, 4, 5));
    e.SetTemp1(11);
    e.SetTemp2(-2);
    const auto Obj = As<IGrfObject>(e.AsGrfObject());
    ASSERT_TRUE(Obj);
    EXPECT_EQ(Obj->GetKind(), 9) << "the object's own kind";
    EXPECT_FALSE(Obj->GetAppData(QStringLiteral("KindName")).isEmpty());
    EXPECT_EQ(Obj->GetAppData(QStringLiteral("Idt")), GrfIdtToStr(TGrfIdt::Make(9, 3, 4, 5)));
    EXPECT_EQ(Obj->GetAppData(QStringLiteral("Temp1")), QStringLiteral("11"));
    EXPECT_EQ(Obj->GetAppData(QStringLiteral("Temp2")), QStringLiteral("-2"));
}

TEST(PileToObjectData, APileAreaComesBackFromItsObjectUnchanged)
{
    TPileArea e;
    e.SetLevel(8);
    // Both rings repeat their first point, and that repeated point must survive the way there and
    // back too. The coordinates fit into thousandths, so the rings can be compared without a
    // tolerance.
    e.SetDescription({{{0, 0}, {0, 10.5}, {10, 10}, {0, 0}}, {{2, 2}, {2, 3}, {3, 3}, {2, 2}}});
    e.SetHatchStyle(hsDouble);
    e.SetHatchSize({2, muMeter});
    e.SetHatchAngle(0.3f);
    e.SetFgColor(4);
    e.SetBgOpacity(12);
    const auto Obj = As<IGrfObject>(e.AsGrfObject());
    const TPileElements Back = Obj->AsPileElements();
    // An outline would add pile lines to the list and move the area from the place read below.
    ASSERT_EQ(Back.size(), 1) << "no outline, so no pile lines";
    const auto* Area = dynamic_cast<const TPileArea*>(Back[0].get());
    ASSERT_TRUE(Area);
    EXPECT_EQ(Area->Rings(), e.Rings());
    EXPECT_EQ(Area->GetDisplay(), e.GetDisplay());
    EXPECT_EQ(Area->GetLevel(), 8);
}

// At 25.4 dots per inch a pixel measures one millimetre, and the scale Pixel * 1000 turns that
// millimetre into Pixel metres on the map. With 0.2 the scale is 1:200 and a pixel covers 0.2 m.
IMapProjectionPtr PixelProjection(double Pixel)
{
    IMapProjectionPtr P = TMapProjection::Create(100, 100);
    P->SetProjection(25.4, TMapCoordF(1000, 2000), Pixel * 1000, 0);
    return P;
}

TEST(PilePointGroup, WithoutADefinitionACrossOfFivePixels)
{
    TPilePoint e;
    e.SetIdt(TGrfIdt::Make(0, 6, 7, 8));
    e.SetOrigin({1000, 2000});
    e.SetDefNumber(3);
    const auto Group = As<IObjGroup>(e.AsGrfGroup(*PixelProjection(0.2)));
    ASSERT_TRUE(Group);
    EXPECT_EQ(Group->GetLevel(), 6);
    EXPECT_EQ(Group->GetNumber(), 8);
    ASSERT_EQ(Group->GetObjectCount(), 1);
    const auto Cross = std::dynamic_pointer_cast<IObjLine>(Group->GetObjects()[0]);
    ASSERT_TRUE(Cross);
    const TLines Segments = Cross->GetElements();
    ASSERT_EQ(Segments.size(), 2);
    // The ends are computed from the pixel size, and 0.2 has no exact binary form, so they are
    // compared with a small tolerance.
    const auto Near = [](const TMapCoordF& P, double Y, double X) {
        return std::fabs(P.Y - Y) < 1e-9 && std::fabs(P.X - X) < 1e-9;
    };
    EXPECT_TRUE(Near(Segments[0][0], 1000.5, 2000) && Near(Segments[0][1], 999.5, 2000));
    EXPECT_TRUE(Near(Segments[1][0], 1000, 2000.5) && Near(Segments[1][1], 1000, 1999.5));
    EXPECT_TRUE(SameLineDisplay(Cross->GetDisplay(), DefaultLineDisplay()));
}

// The group must hold the definition's parts in their order, the line first and the circle second,
// each moved by the point's placement. The group itself takes the point's level.
TEST(PilePointGroup, WithADefinitionItsPartsPlacedAtThePoint)
{
    auto Line = std::make_shared<TPileLine>();
    Line->SetDescription({{Ref, Ref}, {Ref + 10, Ref}});
    auto Circle = std::make_shared<TPileCircle>();
    Circle->SetOrigin({Ref, Ref + 5});
    Circle->SetRadius(2);
    auto Def = std::make_shared<TPilePointDef>();
    Def->SetDefNumber(3);
    Def->SetElements({Line, Circle});
    TPilePoint e;
    e.SetLevel(6);
    // The point looks its symbol up in this list by number. Without the list it would become the
    // cross of the previous test, even with the number set.
    e.SetPointDefs({Def});
    e.SetDefNumber(3);
    e.SetOrigin({500, 600});
    e.SetRotation(float(Pi / 2));
    const auto Group = As<IObjGroup>(e.AsGrfGroup(*PixelProjection(0.2)));
    ASSERT_TRUE(Group);
    EXPECT_EQ(Group->GetLevel(), 6);
    ASSERT_EQ(Group->GetObjectCount(), 2);
    const auto PLine = std::dynamic_pointer_cast<IObjLine>(Group->GetObjects()[0]);
    const auto PArc = std::dynamic_pointer_cast<IObjArc>(Group->GetObjects()[1]);
    ASSERT_TRUE(PLine && PArc);
    // Expected places come from the point's own Placement, so the test ties the group to that
    // transformation. The checks against (500, 600) and of the quarter turn are independent of it
    // and would catch an error in Placement itself.
    const TTransformation T = e.Placement(PixelProjection(0.2).get());
    const TDynCoordFArray Placed = PLine->GetElement(0);
    ASSERT_EQ(Placed.size(), 2);
    EXPECT_LT(std::hypot(Placed[0].Y - 500, Placed[0].X - 600), 1e-6);
    EXPECT_LT(std::hypot(Placed[1].Y - T.T(Ref + 10, Ref).Y, Placed[1].X - T.T(Ref + 10, Ref).X), 1e-6);
    // A quarter turn moves the end of the line off the Y axis.
    EXPECT_GT(std::fabs(Placed[1].X - 600), 9);
    EXPECT_LT(std::hypot(PArc->GetOrigin().Y - T.T(Ref, Ref + 5).Y, PArc->GetOrigin().X - T.T(Ref, Ref + 5).X), 1e-6);
    // The circle arrives as an arc with both axes equal to its radius. The zooms were left at
    // their default of 1, so the radius stays 2 and the rotation does not change it.
    EXPECT_NEAR(PArc->GetAxisB(), 2, 1e-9);
    EXPECT_NEAR(PArc->GetAxisA(), 2, 1e-9);
}

// ---- display records from layers' settings ----------------------------------------------

TEST(DisplayConversions, ALineSettingGivesAStandardLineDisplay)
{
    // The record starts with values that differ from a standard line, so the test fails if the
    // conversion just fills in the four settings and leaves the rest as it found it.
    TLineDisplay d;
    d.LineMode = dmNone;
    d.LineStartCap = lcArrow;
    d.CustomDefNumber = 9;
    LineStyleToDisplay(TLineCfg{dsDot, {0.75, muMeter}, 5, 66}, d);
    // What is expected is the default line with four fields replaced; the arrow cap and custom
    // number set above must be gone.
    TLineDisplay Expected = DefaultLineDisplay();
    Expected.LineDashStyle = dsDot;
    Expected.LineWidth = {0.75, muMeter};
    Expected.LineColor = 5;
    Expected.LineOpacity = 66;
    EXPECT_TRUE(SameLineDisplay(d, Expected));
    EXPECT_EQ(d.LineMode, dmStandard);
}

// The record also carries a filling. Its colour 3 differs from the line colour 7, so taking the
// colour from the wrong half of the record would show.
TEST(DisplayConversions, APileAttributeRecordGivesTheSame)
{
    TPileAttr Attr;
    Attr.LineStyle = dsDash;
    Attr.LineWidth = {2, muPixel};
    Attr.LineColor = 7;
    Attr.LineOpacity = 200;
    Attr.FillingUse = true;
    Attr.FillingFgColor = 3;
    TLineDisplay d;
    LineStyleToDisplay2(Attr, d);
    TLineDisplay Expected = DefaultLineDisplay();
    Expected.LineDashStyle = dsDash;
    Expected.LineWidth = {2, muPixel};
    Expected.LineColor = 7;
    Expected.LineOpacity = 200;
    EXPECT_TRUE(SameLineDisplay(d, Expected));
}

// The display takes the font, size, alignment, colour and opacity from the setting. The remaining
// fields checked below get fixed values, whatever the record held before.
TEST(DisplayConversions, ATextSettingGivesATextDisplayWithoutRotationAndMoves)
{
    TTextCfg Cfg;
    Cfg.FontName = QStringLiteral("Verdana");
    Cfg.Height = {9, muPoint};
    Cfg.FontStyles = TMapFontStyles{fsItalic};
    Cfg.Justification = TJustification{jhRight, jvTop};
    Cfg.Rotation = srNone;
    Cfg.MoveY = 4;
    Cfg.MoveX = -3;
    Cfg.Color = 6;
    Cfg.Opacity = 128;
    TTextDisplay d = DefaultTextDisplay();
    // Outline and skew are made non-zero first, so that the zeros expected below prove they were
    // overwritten and not merely left alone.
    d.OutlineWidth = {1, muPoint};
    d.Skew = 0.5f;
    TextCfgToTextDisplay(Cfg, d);
    EXPECT_EQ(d.FontName, QStringLiteral("Verdana"));
    EXPECT_EQ(d.Height, (TMapSize{9, muPoint}));
    EXPECT_EQ(d.FontStyles, TMapFontStyles{fsItalic});
    EXPECT_EQ(d.Justification.Horz, jhRight);
    EXPECT_EQ(d.Justification.Vert, jvTop);
    // No proportion is given in the setting, so the text must come out at its natural width,
    // factor 1.
    EXPECT_EQ(d.Proportion, 1.0f);
    EXPECT_EQ(d.FillingColor, 6);
    EXPECT_EQ(d.FillingOpacity, 128);
    EXPECT_EQ(d.Skew, 0);
    // A zero width together with zero opacity leaves no outline.
    EXPECT_EQ(d.OutlineWidth.Size, 0);
    EXPECT_EQ(d.OutlineColor, 0);
    EXPECT_EQ(d.OutlineOpacity, 0);
}

} // namespace

} // namespace pileconverttest
