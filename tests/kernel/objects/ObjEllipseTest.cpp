// The ellipse's own measures and conversions: area, share inside an area,
// overlap, information lines, and the conversions to an area, an arc and
// pile elements. What it shares with the arc is in ObjArcTest.cpp.
#include "ArcTestSupport.h"
#include "LineTestSupport.h"
#include "kernel/base/AreaOps.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/PileElement.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace objellipsetest {

using namespace objtest;
using arctest::Decimals3;

namespace {

constexpr double Pi = std::numbers::pi;
// Y comes before X in TMapCoordF, so the centre is Y = 1000, X = 2000. The hand-written rectangle
// and the far ellipse further down are placed relative to these numbers.
const TMapCoordF Centre(1000, 2000);

// The using-declaration only makes InfoDescription callable from a test. The lines themselves
// still come from tObjEllipse.
class TInfoEllipse : public tObjEllipse
{
public:
    using tObjEllipse::InfoDescription;
};

// Builds an ellipse round Centre, with axis B given before axis A. Start and End both left at 0
// mean the whole ellipse, and a Density of 0 leaves the division automatic. T lets a test ask for
// a derived class such as TInfoEllipse.
template <class T = tObjEllipse>
std::shared_ptr<T> NewEllipse(double B, double A, double Rot = 0, double Start = 0, double End = 0,
                              int Density = 0)
{
    auto o = NewMapObject<T>();
    TArcDescription d;
    d.Origin = Centre;
    d.AxisB = B;
    d.AxisA = A;
    d.Rotation = Rot;
    d.StartAngle = Start;
    d.EndAngle = End;
    // The lock is derived from the axes: 10 and 10 give a locked circle, 4 and 8 an unlocked oval.
    d.LockAxes = A == B;
    d.Density = Density;
    o->SetArcDescription(d);
    return o;
}

// An outline and a filling away from their defaults.
TAreaDisplay Look()
{
    // Values of the same type differ from each other where a mix-up could happen: colours 3, 2 and
    // 1, opacities 200, 100 and 50, zooms 2 and 3. A conversion that swaps two of them therefore
    // fails its test.
    TAreaDisplay d;
    d.OutlineMode = dmCustom;
    d.OutlineDashStyle = dsDash;
    d.OutlineWidth = {0.5, muMeter};
    d.OutlineColor = 3;
    d.OutlineOpacity = 200;
    d.OutlineDashCap = dcRound;
    d.CustomOutlineDefLink = QStringLiteral("L");
    d.CustomOutlineDefNumber = 4;
    d.CustomOutlineZoomWidth = 2;
    d.CustomOutlineZoomLength = 3;
    d.CustomOutlineUnit = muPixel;
    d.CustomOutlineLayout = llFixed;
    d.CustomOutlineOwnAttribs.UseOutlineColor = true;
    d.FillingMode = dmStandard;
    d.FillingHatchStyle = hsNet;
    d.FillingHatchSize = {3, muMeter};
    d.FillingHatchAngle = 0.5f;
    d.FillingFgColor = 2;
    d.FillingFgOpacity = 100;
    d.FillingBgColor = 1;
    d.FillingBgOpacity = 50;
    return d;
}

TEST(ObjEllipse, AreaIsThatOfItsPolygon)
{
    // The measure is that of an inscribed polygon, so it stays a little below the true ellipse.
    // With 3600 divisions and radius 10 the shortfall is about 0.00016 of 314.159, well within the
    // tolerance; a coarse division would not pass.
    EXPECT_NEAR(NewEllipse(10, 10, 0, 0, 0, 3600)->AreaSize(), Pi * 100, 1e-3);
    // Pi times 4 times 8; the rotation of 0.3 must not change the area.
    EXPECT_NEAR(NewEllipse(4, 8, 0.3, 0, 0, 3600)->AreaSize(), Pi * 32, 1e-3);
    // A quarter sector closed through the centre.
    EXPECT_NEAR(NewEllipse(10, 10, 0, 0, Pi / 2, 3600)->AreaSize(), Pi * 25, 1e-3);
    auto o = NewEllipse(4, 8, 0.3, 1, 2, 40);
    // Equality holds even at a coarse density of 40, because both sides measure the same ring of
    // points.
    EXPECT_DOUBLE_EQ(o->AreaSize(), GetAreaSize(o->Coords()));
}

TEST(ObjEllipse, InAreaOfItsOwnPolygonIsWhole)
{
    auto o = NewEllipse(4, 8, 0.3, 0.5, 5, 90);
    EXPECT_NEAR(o->InArea({o->Coords()}), 1, 1e-9);
    // The half X >= 2000 of a whole circle.
    auto c = NewEllipse(10, 10, 0, 0, 0, 360);
    // The rectangle reaches 20 from the centre and the circle only 10, so the edge at X = 2000 is
    // the only one that cuts it.
    EXPECT_NEAR(c->InArea({{TMapCoordF(980, 2000), TMapCoordF(980, 2020), TMapCoordF(1020, 2020),
                            TMapCoordF(1020, 2000)}}),
                0.5, 1e-3);
    // With both axes 0 there is no area to divide by. The result must be a plain 0, and a NaN
    // would fail this comparison.
    EXPECT_EQ(NewEllipse(0, 0)->InArea({o->Coords()}), 0);
}

TEST(ObjEllipse, OverlapIsTheShareInsideTheOther)
{
    auto o = NewEllipse(10, 10, 0, 0, 0, 360);
    EXPECT_NEAR(o->Overlap(*o), 1, 1e-9);
    // A larger half disc holds the half of this one left of its centre.
    auto Half = NewEllipse(20, 20, 0, Pi / 2, 3 * Pi / 2, 360);
    // The share is taken of the object asked, not of the argument. Half of the small circle is 157
    // of its 314; measured against the half disc's 628 the result would be 0.25.
    EXPECT_NEAR(o->Overlap(*Half), 0.5, 1e-3);
    auto Far = NewEllipse(10, 10);
    Far->SetOrigin(TMapCoordF(0, 0));
    // The centres are about 2236 apart and the radii are 10, so nothing is shared.
    EXPECT_EQ(o->Overlap(*Far), 0);
    auto Area = NewMapObject<tObjArea>();
    // An object that is not an ellipse is refused with an exception rather than answered with 0.
    EXPECT_THROW(o->Overlap(*Area), EIntfCastError);
}

TEST(ObjEllipse, InfoDescriptionShowsAreaAndANullPerimeter)
{
    auto o = NewEllipse<TInfoEllipse>(3, 3, 0, 0, 0, 0);
    QStringList Info;
    o->InfoDescription(Info);
    ASSERT_EQ(Info.size(), 10);
    // About the 119 triangles of the centre.
    EXPECT_NEAR(o->AreaSize(), 119 * 9 * std::sin(2 * Pi / 119) / 2, 0.01);
    EXPECT_EQ(Info[0], QString(QStringLiteral("Výměra: ") + Decimals3(o->AreaSize()) + QStringLiteral(" m2")));
    EXPECT_EQ(Info[1], QStringLiteral("Obvod: 0 m"));
    EXPECT_EQ(Info[2], QStringLiteral("Střed: ") + o->CoordText(Centre));
    EXPECT_EQ(Info[3], QStringLiteral("Poloosa B: 3 m"));
    EXPECT_EQ(Info[8], QStringLiteral("Zámek os: ano (kruh)"));
    EXPECT_EQ(Info[9], QStringLiteral("Hustota: automaticky"));
    // Both axes are still 3 here, so the changed text follows the flag and not the equality of the
    // axes.
    o->SetLockAxes(false);
    Info.clear();
    o->InfoDescription(Info);
    EXPECT_EQ(Info[8], QStringLiteral("Zámek os: ne (ovál)"));
}

TEST(ObjEllipse, ItsKindsAreTheAreaDisplaysAndTheArcs)
{
    const TGrfAttrKinds Kinds = NewMapObject<tObjEllipse>()->GetAttrKinds();
    // One expectation serves all the kinds in the loop, so the number of the kind is added to the
    // message to show which one is absent.
    for (const TGrfAttrKind k : {akStyle, akArcAxisB, akArcEndAngle, akLineMode, akLineDashCap, akLineCustomDefLink,
                                 akFillingMode, akFillingCustomTextAdaptation, akCrossOutLineOpacity, akLabelText})
        EXPECT_TRUE(Kinds.Contains(k)) << int(k);
    EXPECT_FALSE(Kinds.Contains(akLineStartCapStyle));
    EXPECT_FALSE(Kinds.Contains(akLabelSymbolRotation));
}

TEST(ObjEllipse, AsAreaTakesPointsLayerTableAndDisplayOnly)
{
    auto o = NewEllipse(4, 8, 0.3, 0.5, 2, 40);
    // The level is the second part, 4 here. The area must not inherit it: the checks at the end
    // expect the area's own kind 3 and level 0.
    o->SetIdt(TGrfIdt::Make(5, 4, 5, 6));
    o->SetLayerType(ltRef);
    o->SetTable(TIdaFullName::Make(QStringLiteral("db"), QStringLiteral("tab"), QString()));
    o->SetDisplay(Look());
    const IObjAreaPtr Area = o->AsArea();
    ASSERT_EQ(Area->GetElementCount(), 1);
    EXPECT_EQ(Area->GetElement(0), o->Coords());
    EXPECT_EQ(Area->GetLayerType(), ltRef);
    EXPECT_EQ(Area->GetTable().TableName, QStringLiteral("tab"));
    EXPECT_TRUE(SameAreaDisplay(Area->GetDisplay(), Look()));
    EXPECT_EQ(Area->GetKind(), 3);
    EXPECT_EQ(Area->GetLevel(), 0);
}

TEST(ObjEllipse, AsArcCarriesTheOutlineButNotTheFilling)
{
    auto o = NewEllipse(4, 8, 0.3, 0.5, 2, 40);
    o->SetIdt(TGrfIdt::Make(5, 4, 5, 6));
    o->SetLayerType(ltRef);
    o->SetDisplay(Look());
    const IObjArcPtr Arc = o->AsArc();
    // Unlike the area, the arc keeps level and the remaining parts of the idt; only the kind
    // changes, from 5 to 9.
    EXPECT_EQ(Arc->GetIdt(), TGrfIdt::Make(9, 4, 5, 6));
    EXPECT_EQ(Arc->GetLayerType(), ltRef);
    TArcDescription Shape = o->GetArcDescription();
    // The ellipse's density of 40 is not handed on. With it set back to 0, the rest of the shape
    // must match in full.
    Shape.Density = 0;
    EXPECT_EQ(Arc->GetArcDescription(), Shape);
    const TLineDisplay d = Arc->GetDisplay();
    EXPECT_EQ(d.LineMode, dmCustom);
    EXPECT_EQ(d.LineDashStyle, dsDash);
    EXPECT_EQ(d.LineWidth, (TMapSize{0.5, muMeter}));
    EXPECT_EQ(d.LineColor, 3);
    EXPECT_EQ(d.LineOpacity, 200);
    EXPECT_EQ(d.LineDashCap, dcRound);
    EXPECT_EQ(d.CustomDefLink, QStringLiteral("L"));
    EXPECT_EQ(d.CustomDefNumber, 4);
    EXPECT_EQ(d.CustomZoomWidth, 2);
    EXPECT_EQ(d.CustomZoomLength, 3);
    EXPECT_EQ(d.CustomLayout, llFixed);
    // Unit and own attributes of the user line stay the arc's defaults.
    EXPECT_EQ(d.CustomUnit, DefaultLineDisplay().CustomUnit);
    EXPECT_TRUE(SameOwnAttribs(d.CustomOwnAttribs, DefaultLineDisplay().CustomOwnAttribs));
}

TEST(ObjEllipse, AsArcNormalisesTheAngles)
{
    auto o = NewEllipse(4, 8);
    TArcDescription d = o->GetArcDescription();
    d.StartAngle = -Pi / 2;
    d.EndAngle = 3 * Pi;
    o->SetArcDescription(d);
    const IObjArcPtr Arc = o->AsArc();
    // A whole turn is added or taken away until the angle fits: -Pi / 2 becomes 3 * Pi / 2, and 3
    // * Pi becomes Pi. The second is compared with a tolerance because of the rounding in the
    // reduction.
    EXPECT_DOUBLE_EQ(Arc->GetStartAngle(), 3 * Pi / 2);
    EXPECT_NEAR(Arc->GetEndAngle(), Pi, 1e-12);
}

struct TPileCase
{
    const char* name;
    tDisplayMode outline;
    tDisplayMode filling;
    // The expected element kinds in their order, so a filling placed before the outline fails as
    // well.
    QList<uint8_t> kinds;
};
// GoogleTest finds this function by the argument's type and prints the case name in place of the
// raw bytes.
void PrintTo(const TPileCase& c, std::ostream* os) { *os << c.name; }
class EllipsePiles : public testing::TestWithParam<TPileCase>
{
};
TEST_P(EllipsePiles, ArcFirstThenArea)
{
    const TPileCase& c = GetParam();
    auto o = NewEllipse(4, 8, 0.3, 0.5, 2, 40);
    o->SetIdt(TGrfIdt::Make(5, 7, 5, 6));
    TAreaDisplay d = Look();
    d.OutlineMode = c.outline;
    d.FillingMode = c.filling;
    o->SetDisplay(d);
    const TPileElements Piles = o->AsPileElements();
    QList<uint8_t> Kinds;
    for (const IPileElementPtr& p : Piles) {
        Kinds << p->GetKind();
        // The level comes from the ellipse's idt, where it is 7.
        EXPECT_EQ(p->GetLevel(), 7);
    }
    EXPECT_EQ(Kinds, c.kinds);
    for (const IPileElementPtr& p : Piles) {
        // The interface decides which values are checked. When neither part is drawn the list is
        // empty, and the comparison of kinds above is the whole test.
        if (const auto* Arc = dynamic_cast<const IPileArc*>(p.get())) {
            EXPECT_EQ(Arc->GetOrigin(), Centre);
            EXPECT_EQ(Arc->GetAxisB(), 4);
            EXPECT_EQ(Arc->GetAxisA(), 8);
            EXPECT_EQ(Arc->GetStartAngle(), 0.5);
            EXPECT_EQ(Arc->GetDashStyle(), dsDash);
            EXPECT_EQ(Arc->GetWidth(), (TMapSize{0.5, muMeter}));
            EXPECT_EQ(Arc->GetColor(), 3);
            EXPECT_EQ(Arc->GetOpacity(), 200);
        } else if (const auto* Area = dynamic_cast<const IPileArea*>(p.get())) {
            ASSERT_EQ(Area->GetDescription().size(), 1);
            const TDynCoordFArray Ring = Area->GetDescription()[0];
            // The sizes must agree before the loop, since the same index is used in both rings.
            // Points are then compared by distance, because the ring need not repeat the
            // coordinates to the last digit.
            ASSERT_EQ(Ring.size(), o->Coords().size());
            for (qsizetype i = 0; i < Ring.size(); ++i)
                EXPECT_LT(std::hypot(Ring[i].Y - o->Coords()[i].Y, Ring[i].X - o->Coords()[i].X), 1e-3);
            EXPECT_EQ(Area->GetHatchStyle(), hsNet);
            EXPECT_EQ(Area->GetHatchSize(), (TMapSize{3, muMeter}));
            EXPECT_NEAR(Area->GetHatchAngle(), 0.5, 1e-4);
            EXPECT_EQ(Area->GetFgColor(), 2);
            EXPECT_EQ(Area->GetFgOpacity(), 100);
            EXPECT_EQ(Area->GetBgColor(), 1);
            EXPECT_EQ(Area->GetBgOpacity(), 50);
        }
    }
}
// A custom mode yields the same kinds as a standard one. Only dmNone takes its element away,
// independently for the outline and the filling.
INSTANTIATE_TEST_SUITE_P(Modes, EllipsePiles,
                         testing::Values(TPileCase{"both", dmStandard, dmStandard, {pkArc, pkArea}},
                                         TPileCase{"userOutline", dmCustom, dmCustom, {pkArc, pkArea}},
                                         TPileCase{"noOutline", dmNone, dmStandard, {pkArea}},
                                         TPileCase{"noFilling", dmStandard, dmNone, {pkArc}},
                                         TPileCase{"neither", dmNone, dmNone, {}}));

} // namespace

} // namespace objellipsetest
