// The quick answer of an identification's hit test against the full one: an
// object the quick answer takes as hit must be hit by the share of it inside
// the search rectangle, and the objects lying wholly inside get the quick
// answer; edges, crossings, zero sizes and the kinds it leaves alone go to
// the full test.
#include "kernel/base/RotatedRect.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace surelyinrecttest {

namespace {

// The share of an object below which identification counts no hit.
constexpr double Nothing = 1e-4;

// The search rectangle of the cases: 100 m square from the origin.
const TMapRectF Search{TMapCoordF(0, 0), TMapCoordF(100, 100), 0};

IGrfObjectPtr Line(const TDynCoordFArray& Points)
{
    auto o = NewMapObject<TObjLine>();
    o->SetElements({Points});
    return o;
}

IGrfObjectPtr Area(const TLines& Rings)
{
    auto o = NewMapObject<tObjArea>();
    for (const TDynCoordFArray& r : Rings)
        o->ElementAdd(r);
    return o;
}

// A closed square ring from (Y, X), Side across.
TDynCoordFArray Square(double Y, double X, double Side)
{
    return {TMapCoordF(Y, X), TMapCoordF(Y, X + Side), TMapCoordF(Y + Side, X + Side), TMapCoordF(Y + Side, X),
            TMapCoordF(Y, X)};
}

IGrfObjectPtr Point(double Y, double X)
{
    auto o = NewMapObject<TObjPoint>();
    o->SetOrigin(TMapCoordF(Y, X));
    return o;
}

IGrfObjectPtr Text(double Y, double X)
{
    auto o = NewMapObject<TObjText>();
    o->SetOrigin(TMapCoordF(Y, X));
    o->SetText(QStringLiteral("Žďár"));
    return o;
}

IGrfObjectPtr Group(const IGrfObjectPtr& Member)
{
    auto o = NewMapObject<tObjGroup>();
    o->ObjectAdd(Member);
    return o;
}

// The full test as the identification runs it: the share of the object
// inside the rectangle's closed outline.
bool FullHit(IGrfObject& Obj, const TMapRectF& Rect)
{
    const auto corners = MapRectToCoords(Rect);
    TDynCoordFArray outline(corners.begin(), corners.end());
    outline.append(corners[0]);
    return Obj.InArea(TLines{outline}) > Nothing;
}

struct TCase
{
    const char* Name;
    std::function<IGrfObjectPtr()> Make;
    bool Quick; // the quick answer tells the hit
    bool Full;  // the full test finds the hit
    float Angle = 0;
};
void PrintTo(const TCase& C, std::ostream* Os) { *Os << C.Name; }

class QuickHit : public ::testing::TestWithParam<TCase>
{
};

TEST_P(QuickHit, QuickAnswerAgreesWithTheFullTest)
{
    const TCase& c = GetParam();
    const IGrfObjectPtr obj = c.Make();
    TMapRectF rect = Search;
    rect.Angle = c.Angle;
    const bool quick = SurelyInRect(*obj, rect);
    const bool full = FullHit(*obj, rect);
    EXPECT_EQ(full, c.Full);
    EXPECT_EQ(quick, c.Quick);
    // The quick answer never finds what the full test would not.
    EXPECT_TRUE(!quick || full);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, QuickHit,
    ::testing::Values(
        TCase{"LineInside", [] { return Line({TMapCoordF(10, 10), TMapCoordF(50, 60), TMapCoordF(20, 90)}); }, true,
              true},
        TCase{"LineTouchingEdge", [] { return Line({TMapCoordF(0, 10), TMapCoordF(50, 60)}); }, false, true},
        TCase{"LineAlongEdge", [] { return Line({TMapCoordF(0, 10), TMapCoordF(0, 60)}); }, false, true},
        TCase{"LineCrossing", [] { return Line({TMapCoordF(50, -50), TMapCoordF(50, 50)}); }, false, true},
        TCase{"LineOutside", [] { return Line({TMapCoordF(200, 200), TMapCoordF(300, 250)}); }, false, false},
        TCase{"LineZeroLength", [] { return Line({TMapCoordF(50, 50), TMapCoordF(50, 50)}); }, false, false},
        TCase{"LineZeroHeight", [] { return Line({TMapCoordF(50, 10), TMapCoordF(50, 90)}); }, true, true},
        TCase{"LineZeroWidth", [] { return Line({TMapCoordF(10, 50), TMapCoordF(90, 50)}); }, true, true},
        TCase{"LineDust", [] { return Line({TMapCoordF(50, 50), TMapCoordF(50, 50.00005)}); }, false, false},
        TCase{"LineInTurnedRect", [] { return Line({TMapCoordF(45, 45), TMapCoordF(55, 55)}); }, false, true,
              0.3f},
        TCase{"AreaInside", [] { return Area({Square(10, 10, 20)}); }, true, true},
        TCase{"AreaWithHoleInside", [] { return Area({Square(10, 10, 50), Square(20, 20, 10)}); }, true, true},
        TCase{"AreaTouchingEdge", [] { return Area({Square(0, 10, 20)}); }, false, true},
        TCase{"AreaCrossing", [] { return Area({Square(-10, 90, 20)}); }, false, true},
        TCase{"AreaOutside", [] { return Area({Square(150, 150, 20)}); }, false, false},
        TCase{"AreaAroundRect", [] { return Area({Square(-10, -10, 120)}); }, false, true},
        TCase{"AreaZeroWidth",
              [] { return Area({{TMapCoordF(10, 50), TMapCoordF(60, 50), TMapCoordF(90, 50), TMapCoordF(10, 50)}}); },
              false, false},
        TCase{"AreaSmallInside", [] { return Area({Square(40, 40, 0.05)}); }, false, true},
        TCase{"PointInside", [] { return Point(40, 60); }, true, true},
        TCase{"PointOnEdge", [] { return Point(0, 60); }, false, true},
        TCase{"PointJustInside", [] { return Point(0.001, 60); }, false, true},
        TCase{"PointOutside", [] { return Point(-1, 60); }, false, false},
        TCase{"TextInside", [] { return Text(70, 30); }, true, true},
        TCase{"TextOnCorner", [] { return Text(100, 100); }, false, true},
        TCase{"TextOutside", [] { return Text(70, 130); }, false, false},
        TCase{"GroupInside", [] { return Group(Line({TMapCoordF(10, 10), TMapCoordF(50, 60)})); }, false, true}),
    [](const auto& I) { return std::string(I.param.Name); });

// Areas wholly inside the search rectangle: the quick answer is the one
// the size of the whole outline gives, however the rings run.
struct TRingCase
{
    const char* Name;
    TLines Rings;
};
void PrintTo(const TRingCase& C, std::ostream* Os) { *Os << C.Name; }

class QuickAreaHit : public ::testing::TestWithParam<TRingCase>
{
};

TEST_P(QuickAreaHit, QuickAnswerIsTheOneOfTheOutlinesSize)
{
    const IGrfObjectPtr obj = Area(GetParam().Rings);
    auto* area = dynamic_cast<tObjArea*>(obj.get());
    ASSERT_TRUE(area);
    EXPECT_EQ(SurelyInRect(*obj, Search), area->AreaSize() >= 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, QuickAreaHit,
    ::testing::Values(
        TRingCase{"Square", {Square(10, 10, 20)}},
        TRingCase{"SquareOpen", {{TMapCoordF(10, 10), TMapCoordF(10, 30), TMapCoordF(30, 30), TMapCoordF(30, 10)}}},
        TRingCase{"Triangle", {{TMapCoordF(10, 10), TMapCoordF(40, 20), TMapCoordF(15, 50), TMapCoordF(10, 10)}}},
        TRingCase{"JustAboveTheSize", {Square(40, 40, 0.11)}},
        TRingCase{"JustBelowTheSize", {Square(40, 40, 0.09)}},
        TRingCase{"TwiceTheSize", {Square(40, 40, 0.15)}},
        // Crossing itself: the lobes turn opposite ways.
        TRingCase{"BowTie", {{TMapCoordF(10, 10), TMapCoordF(30, 30), TMapCoordF(30, 10), TMapCoordF(10, 30),
                              TMapCoordF(10, 10)}}},
        TRingCase{"BowTieLopsided", {{TMapCoordF(10, 10), TMapCoordF(60, 60), TMapCoordF(60, 10),
                                      TMapCoordF(10, 10.2), TMapCoordF(10, 10)}}},
        // Round the same square twice.
        TRingCase{"TwiceAround", {{TMapCoordF(10, 10), TMapCoordF(10, 30), TMapCoordF(30, 30), TMapCoordF(30, 10),
                                   TMapCoordF(10, 10), TMapCoordF(10, 30), TMapCoordF(30, 30), TMapCoordF(30, 10),
                                   TMapCoordF(10, 10)}}},
        // Out along a line and back again: no size at all.
        TRingCase{"SpikeOnly", {{TMapCoordF(10, 10), TMapCoordF(50, 50), TMapCoordF(10, 10)}}},
        TRingCase{"SquareWithSpike", {{TMapCoordF(10, 10), TMapCoordF(10, 30), TMapCoordF(30, 30),
                                       TMapCoordF(60, 60), TMapCoordF(30, 30), TMapCoordF(30, 10),
                                       TMapCoordF(10, 10)}}},
        // Two squares touching at a corner, as one ring.
        TRingCase{"TouchingCorner", {{TMapCoordF(10, 10), TMapCoordF(10, 20), TMapCoordF(20, 20),
                                      TMapCoordF(30, 20), TMapCoordF(30, 30), TMapCoordF(20, 30),
                                      TMapCoordF(20, 20), TMapCoordF(20, 10), TMapCoordF(10, 10)}}},
        TRingCase{"RepeatedPoint", {{TMapCoordF(10, 10), TMapCoordF(10, 30), TMapCoordF(10, 30),
                                     TMapCoordF(30, 30), TMapCoordF(30, 10), TMapCoordF(10, 10)}}},
        TRingCase{"WithHole", {Square(10, 10, 50), Square(20, 20, 10)}},
        TRingCase{"HoleFillingIt", {Square(10, 10, 20), Square(10, 10, 20)}},
        TRingCase{"ManyPoints",
                  {[] {
                      TDynCoordFArray ring;
                      for (int i = 0; i < 40; ++i)
                          ring.append(TMapCoordF(50 + 20 * std::sin(i * M_PI / 20), 50 + 20 * std::cos(i * M_PI / 20)));
                      ring.append(ring.first());
                      return ring;
                  }()}},
        TRingCase{"ThinSliver", {{TMapCoordF(10, 10), TMapCoordF(10, 90), TMapCoordF(10.0002, 50),
                                  TMapCoordF(10, 10)}}}),
    [](const auto& I) { return std::string(I.param.Name); });

} // namespace

} // namespace surelyinrecttest
