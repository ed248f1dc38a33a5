// The figures of a section's height profile computed by hand from their
// definitions: stations and order, repeated points, the altitude at a
// station, the largest slopes and gradients, the 15 m windows and the
// length with the height.
#include "kernel/layers/streets/StnContourLineProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace stncontourlineprofiletest {

namespace {

// A point of a straight section along X, Shift metres from its start.
tPointContourLineRec Pt(uint16_t Shift, uint16_t Altitude)
{
    tPointContourLineRec p;
    p.Point = TMapCoordF(0, Shift);
    p.Shift = Shift;
    p.Altitude = Altitude;
    return p;
}

TEST(StnProfileFigures, OfAClimbAndADescentFromTheirDefinitions)
{
    // 250 m at 0, 254 m at 40 m, 248 m at 70 m and at 100 m.
    const tPointContourLine profile{Pt(0, 250), Pt(40, 254), Pt(70, 248), Pt(100, 248)};
    tStnContourLineRec r;
    ProfileStatistics(profile, 100, r);
    EXPECT_EQ(r.MinAltitude, 248);
    EXPECT_EQ(r.MaxAltitude, 254);
    // atan(4 / 40) = 5.71° and atan(6 / 30) = 11.31°.
    EXPECT_EQ(r.MaxGradient, 6);
    EXPECT_EQ(r.MaxDownGradien, 11);
    // 6 / hypot(30, 6) × 100 = 19.6116 %.
    EXPECT_FLOAT_EQ(r.Slope, 19.61f);
    // The steepest 15 m window holds the descent of 6 m: 6 / hypot(15, 6)
    // × 100 = 37.14 %.
    EXPECT_EQ(r.Slope15, 37);
    // hypot(40, 4) + hypot(30, 6) + 30 = 40.1995 + 30.5941 + 30.
    EXPECT_NEAR(ProfileLength3D(profile, 100), 100.79362, 1e-5);
}

TEST(StnProfileFigures, AFlatProfileHasNoSlopes)
{
    const tPointContourLine profile{Pt(0, 300), Pt(80, 300)};
    tStnContourLineRec r;
    ProfileStatistics(profile, 80, r);
    EXPECT_EQ(r.MinAltitude, 300);
    EXPECT_EQ(r.MaxAltitude, 300);
    EXPECT_EQ(r.MaxGradient, 0);
    EXPECT_EQ(r.MaxDownGradien, 0);
    EXPECT_EQ(r.Slope, 0);
    EXPECT_EQ(r.Slope15, 0);
    EXPECT_DOUBLE_EQ(ProfileLength3D(profile, 80.5), 80.5);
}

TEST(StnProfileFigures, ALengthBeyondTheLastPointIsAddedFlat)
{
    // hypot(10, 2) + (25.5 − 10).
    EXPECT_NEAR(ProfileLength3D({Pt(0, 100), Pt(10, 102)}, 25.5), std::hypot(10.0, 2.0) + 15.5, 1e-9);
    EXPECT_DOUBLE_EQ(ProfileLength3D({Pt(3, 100)}, 25.5), 25.5);
}

// Slope15 of sections whose figures are worked out by hand.
struct TWindowCase
{
    const char* Name;
    tPointContourLine Profile;
    double Length;
    int Expected;
};
void PrintTo(const TWindowCase& c, std::ostream* os) { *os << c.Name; }

class StnProfileSlope15 : public testing::TestWithParam<TWindowCase>
{
};

TEST_P(StnProfileSlope15, IsTheSteepestWindow)
{
    EXPECT_EQ(Slope15(GetParam().Profile, GetParam().Length), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, StnProfileSlope15,
    testing::Values(
        // Under 15 m: the whole length, 2 / hypot(10, 2) = 19.61 %.
        TWindowCase{"ShortTakesItsLength", {Pt(0, 100), Pt(10, 102)}, 10, 20},
        // 20 m: windows from 0, 1, 2, 3 and 4 m, then 5 m to the end. A rise
        // at the first metre is in the window from 0 m: 3 / hypot(15, 3).
        TWindowCase{"TwentyMetresFirstWindow", {Pt(0, 100), Pt(1, 103), Pt(20, 103)}, 20, 20},
        // A rise in the last metre only reaches the last window (5 to 20 m).
        TWindowCase{"TwentyMetresLastWindow", {Pt(0, 100), Pt(19, 100), Pt(20, 103)}, 20, 20},
        // 20.6 m: the last window runs from 5 m to the end, 15.6 m long:
        // 3 / hypot(15.6, 3) = 18.88 % (a window of 15 m would give 19.61 %).
        TWindowCase{"LastWindowToTheEnd", {Pt(0, 100), Pt(20, 103)}, 20.6, 19},
        // A descent counts as much as a climb.
        TWindowCase{"Descent", {Pt(0, 103), Pt(10, 100)}, 10, 29}),
    [](const testing::TestParamInfo<TWindowCase>& i) { return std::string(i.param.Name); });

TEST(StnProfileFigures, TheAltitudeAtAStation)
{
    const tPointContourLine p{Pt(10, 200), Pt(40, 210), Pt(70, 205)};
    EXPECT_EQ(AltitudeAtStation(p, 0), 200);
    EXPECT_EQ(AltitudeAtStation(p, 500), 200) << "before the first point";
    EXPECT_EQ(AltitudeAtStation(p, 1000), 200);
    EXPECT_EQ(AltitudeAtStation(p, 3999), 200);
    EXPECT_EQ(AltitudeAtStation(p, 4000), 210);
    EXPECT_EQ(AltitudeAtStation(p, 6999), 210);
    EXPECT_EQ(AltitudeAtStation(p, 7000), 205);
    EXPECT_EQ(AltitudeAtStation(p, 900000), 205) << "beyond the last point";
    EXPECT_EQ(AltitudeAtStation({}, 100), 0);
}

TEST(StnProfileFigures, PointsGetTheirStationsInOrder)
{
    const TDynCoordFArray line{TMapCoordF(0, 0), TMapCoordF(0, 30), TMapCoordF(40, 30)};
    tPointContourLine p;
    for (const auto& [y, x, alt] : {std::tuple{20.0, 30.0, 3}, std::tuple{0.0, 12.4, 1}, std::tuple{0.0, 12.6, 2},
                                    std::tuple{0.0, -5.0, 0}}) {
        tPointContourLineRec r;
        r.Point = TMapCoordF(y, x);
        r.Altitude = uint16_t(alt);
        p << r;
    }
    SortProfileByStation(p, line);
    ASSERT_EQ(p.size(), 4);
    QList<int> shifts, altitudes;
    for (const tPointContourLineRec& r : p) {
        shifts << r.Shift;
        altitudes << r.Altitude;
    }
    // 30 + 20 along the bend; 12.4 and 12.6 round to 12 and 13; before the
    // start 0.
    EXPECT_EQ(shifts, (QList<int>{0, 12, 13, 50}));
    EXPECT_EQ(altitudes, (QList<int>{0, 1, 2, 3}));
}

TEST(StnProfileFigures, RepeatedPointsCollapse)
{
    tPointContourLine p{Pt(0, 100), Pt(10, 105), Pt(10, 105), Pt(20, 110)};
    RemoveRepeatedPoints(p);
    EXPECT_EQ(p, (tPointContourLine{Pt(0, 100), Pt(10, 105), Pt(20, 110)}));
    // One point left gets the last again: a profile has two points.
    tPointContourLine same{Pt(5, 100), Pt(5, 100), Pt(5, 100)};
    RemoveRepeatedPoints(same);
    EXPECT_EQ(same, (tPointContourLine{Pt(5, 100), Pt(5, 100)}));
    // Two points stay as they are.
    tPointContourLine two{Pt(5, 100), Pt(5, 100)};
    RemoveRepeatedPoints(two);
    EXPECT_EQ(two.size(), 2);
}

} // namespace

} // namespace stncontourlineprofiletest
