#include "kernel/base/Sjtsk.h"

#include "kernel/base/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace sjtsktest {

namespace {

double Dms(double d, double m, double s)
{
    return d + m / 60 + s / 3600;
}

struct KnownPoint
{
    const char* place;
    double latitude, longitude;   // WGS84 / ETRS89, degrees
    double y, x;                  // S-JTSK, metres
};

void PrintTo(const KnownPoint& c, std::ostream* os) { *os << c.place; }

// Points whose coordinates in both systems are published. The global
// seven-parameter key is good to about a metre against them.
const KnownPoint KnownPoints[] = {
    // The worked example of the national survey office's transformation service.
    {"Křivoklátsko (ČÚZK example)", Dms(49, 59, 35.91969), Dms(13, 59, 47.88138), 774386.424, 1049151.327},
    // The permanent GNSS station TUBO of the Brno University of Technology.
    {"Brno (TUBO)", Dms(49, 12, 21.20976), Dms(16, 35, 34.20421), 599131.59, 1159442.06},
    // Whole degrees converted by the office's grid transformation (ETRS89).
    {"Rakovnicko (50 N, 14 E)", 50, 14, 774041.354, 1048448.752},
    {"Kutnohorsko (50 N, 15 E)", 50, 15, 703011.898, 1058147.296},
    {"Mladoboleslavsko (50.5 N, 15 E)", 50.5, 15, 695856.537, 1002995.859},
    // Town centres and the western and eastern extreme points, converted with
    // the office's published seven-parameter key for Czechia (EPSG 5239).
    {"Praha", 50.087465, 14.421254, 742809.6271, 1043012.9084},
    {"Brno", 49.195060, 16.606837, 598246.5384, 1160749.3948},
    {"Ostrava", 49.835556, 18.292500, 469891.8032, 1101623.2822},
    {"Aš", 50.223889, 12.195000, 897768.0133, 1003980.8043},
    {"Bílá Voda", 50.443611, 16.901667, 562492.8038, 1024897.8841},
    {"Krásná, western extreme", Dms(50, 15, 8.64819), Dms(12, 5, 26.12779), 904583.8873, 999613.1475},
    {"Bukovec, eastern extreme", Dms(49, 33, 2.10521), Dms(18, 51, 33.31399), 431723.6915, 1136551.2797},
};

} // namespace

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

class SjtskKnownPoints : public ::testing::TestWithParam<KnownPoint>
{
};

TEST_P(SjtskKnownPoints, ForwardWithinTheKeysAccuracy)
{
    const KnownPoint& k = GetParam();
    TMapCoordF p;
    ASSERT_TRUE(Wgs84ToJtsk(p, k.latitude, k.longitude));
    EXPECT_NEAR(p.Y, k.y, 1.0);
    EXPECT_NEAR(p.X, k.x, 1.0);
}

TEST_P(SjtskKnownPoints, InverseFindsThePosition)
{
    const KnownPoint& k = GetParam();
    double lat = 0, lon = 0;
    ASSERT_TRUE(JtskToWgs84(TMapCoordF(k.y, k.x), lat, lon));
    // A metre is about 1e-5 degrees.
    EXPECT_NEAR(lat, k.latitude, 1.5e-5);
    EXPECT_NEAR(lon, k.longitude, 2e-5);
}

TEST_P(SjtskKnownPoints, RoundTripWithinATenthOfAMillimetre)
{
    const KnownPoint& k = GetParam();
    const TMapCoordF start(k.y, k.x);
    double lat = 0, lon = 0;
    ASSERT_TRUE(JtskToWgs84(start, lat, lon));
    TMapCoordF back;
    ASSERT_TRUE(Wgs84ToJtsk(back, lat, lon));
    EXPECT_LT(std::hypot(back.Y - start.Y, back.X - start.X), 0.0001);
}

INSTANTIATE_TEST_SUITE_P(Places, SjtskKnownPoints, ::testing::ValuesIn(KnownPoints));

TEST(Sjtsk, RangeIsInclusiveAndOutsideGivesNull)
{
    TMapCoordF p(5, 5);
    EXPECT_FALSE(Wgs84ToJtsk(p, 39.999, 15));
    EXPECT_TRUE(p.IsNull());
    p = TMapCoordF(5, 5);
    EXPECT_FALSE(Wgs84ToJtsk(p, 50, 25.0001));
    EXPECT_TRUE(p.IsNull());
    EXPECT_TRUE(Wgs84ToJtsk(p, 40, 5));
    EXPECT_TRUE(p.NotNull());
    EXPECT_TRUE(Wgs84ToJtsk(p, 60, 25));
    for (const auto& [lat, lon] : {std::pair{NaN, 15.0}, {50.0, NaN}, {Inf, 15.0}, {50.0, -Inf}}) {
        p = TMapCoordF(5, 5);
        EXPECT_FALSE(Wgs84ToJtsk(p, lat, lon));
        EXPECT_TRUE(p.IsNull());
    }
}

TEST(Sjtsk, InverseOfNullAndUnreachablePoints)
{
    double lat = 7, lon = 7;
    EXPECT_FALSE(JtskToWgs84(TMapCoordF(), lat, lon));
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
    // Far beyond anything the forward conversion reaches: the search runs out
    // of iterations and keeps its last estimate.
    EXPECT_FALSE(JtskToWgs84(TMapCoordF(1e8, 1e8), lat, lon));
    EXPECT_TRUE(std::isfinite(lat));
    EXPECT_TRUE(std::isfinite(lon));
    EXPECT_FALSE(JtskToWgs84(TMapCoordF(NaN, 1e6), lat, lon));
    EXPECT_FALSE(JtskToWgs84(TMapCoordF(Inf, 1e6), lat, lon));
}

TEST(Sjtsk, ChainSteps)
{
    // The equator at Greenwich lies a semi-major axis from the centre; the
    // pole a semi-minor axis.
    TGeocentric g = GeodeticToGeocentric(0, 0, 0);
    EXPECT_NEAR(g.X, 6378137, 1e-6);
    EXPECT_NEAR(g.Y, 0, 1e-6);
    g = GeodeticToGeocentric(std::numbers::pi / 2, 0, 10);
    EXPECT_NEAR(g.Z, 6378137 * 0.9966471893352525 + 10, 1e-3);
    // The Helmert step moves the centre by the datum shift.
    const TGeocentric h = Wgs84ToBesselGeocentric(0, 0, 0);
    EXPECT_DOUBLE_EQ(h.X, -570.69);
    EXPECT_DOUBLE_EQ(h.Y, -85.69);
    EXPECT_DOUBLE_EQ(h.Z, -462.84);
    // Bowring's inverse gives back a position put on the Bessel ellipsoid.
    const double a = 6377397.15508, ba = 0.9966572268184174, e2 = 1 - ba * ba;
    const double phi = 0.87, lam = 0.26, hh = 350;
    const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    const TGeodetic b = GeocentricToBessel((n + hh) * std::cos(phi) * std::cos(lam),
                                           (n + hh) * std::cos(phi) * std::sin(lam),
                                           (n * (1 - e2) + hh) * std::sin(phi));
    EXPECT_NEAR(b.Latitude, phi, 1e-11);
    EXPECT_NEAR(b.Longitude, lam, 1e-12);
    EXPECT_NEAR(b.Height, hh, 1e-3);

    double lat = 50, lon = 15, height = 0;
    ASSERT_TRUE(Wgs84ToBessel(lat, lon, height));
    // The Bessel datum lies about a hundred metres away.
    EXPECT_NEAR(lat, 50, 0.003);
    EXPECT_NEAR(lon, 15, 0.003);
    EXPECT_NE(lat, 50.0);
    double lat2 = 50, lon2 = 15;
    ASSERT_TRUE(Wgs84ToBessel2D(lat2, lon2));
    EXPECT_DOUBLE_EQ(lat2, lat);
    double bad = NaN, keep = 15, hk = 0;
    EXPECT_FALSE(Wgs84ToBessel(bad, keep, hk));
    EXPECT_EQ(keep, 15);

    TMapCoordF p;
    ASSERT_TRUE(BesselToJtsk(p, lat, lon));
    TMapCoordF q;
    ASSERT_TRUE(Wgs84ToJtsk(q, 50, 15));
    EXPECT_TRUE(p == q);
    TMapCoordF r(1, 1);
    EXPECT_FALSE(BesselToJtsk(r, NaN, 15));
    EXPECT_TRUE(r == TMapCoordF(1, 1));
}

TEST(Sjtsk, MeridianConvergence)
{
    EXPECT_EQ(GetMeridianConvergence(TMapCoordF(700000, 0)), 0.0f);
    const double expected = (700000 * 8.257e-6 + 700000 * 2.373 / 1100000) * std::numbers::pi / 180;
    EXPECT_FLOAT_EQ(GetMeridianConvergence(TMapCoordF(700000, 1100000)), float(expected));
    EXPECT_NEAR(GetMeridianConvergence(TMapCoordF(700000, 1100000)), (5.78 + 1.51) * std::numbers::pi / 180, 1e-3);
}

} // namespace sjtsktest
