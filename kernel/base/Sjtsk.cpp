/*
 * Converts between WGS84 degrees and grid coordinates. Wgs84ToJtsk checks the range, then passes
 * through Wgs84ToBessel2D, which goes by way of geocentric coordinates, and BesselToJtsk.
 * JtskToWgs84 has no formula of its own: it calls Wgs84ToJtsk repeatedly and closes in on the
 * point whose grid position matches. Failures travel as false results, found by testing for finite
 * values.
 */
#include "kernel/base/Sjtsk.h"

#include "kernel/base/Geometry.h"

#include <cmath>

namespace {

constexpr double DegToRad = 0.017453292519943295769;
constexpr double RadToDeg = 57.295779513082320877;

bool Finite(double a, double b = 0, double c = 0)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// The run time's power: exp(ln(base) * exponent); a base that has no
// logarithm is an arithmetic failure of the step.
double Power(double base, double exponent, bool& ok)
{
    // The negated test also catches NaN. The flag is only ever cleared here, so one flag can
    // gather the outcome of several calls.
    if (!(base > 0)) {
        ok = false;
        return 0;
    }
    return std::exp(std::log(base) * exponent);
}

} // namespace

// Takes radians and a height in metres. Here ba is the ratio of the axes and n the radius of
// curvature across the meridian; at latitude 0, longitude 0 and height 0 the result is (6378137,
// 0, 0).
TGeocentric GeodeticToGeocentric(double latitude, double longitude, double height)
{
    constexpr double a = 6378137;
    constexpr double ba = 0.9966471893352525;
    constexpr double e2 = 1 - ba * ba;
    const double s = std::sin(latitude);
    const double n = a / std::sqrt(1 - e2 * s * s);
    return {(n + height) * std::cos(latitude) * std::cos(longitude),
            (n + height) * std::cos(latitude) * std::sin(longitude), (n * (1 - e2) + height) * s};
}

// The rotations are radians so small that each sine is taken as the angle and each cosine as 1.
// Scaling comes before the shift in metres, so the shift itself is not scaled.
TGeocentric Wgs84ToBesselGeocentric(double x, double y, double z)
{
    constexpr double rx = 2.423200589058494e-05;
    constexpr double ry = 7.692829566373674e-06;
    constexpr double rz = 2.55065325768538e-05;
    constexpr double s = 0.999996457;
    return {(x + y * rz - z * ry) * s - 570.69, (y - x * rz + z * rx) * s - 85.69,
            (z + x * ry - y * rx) * s - 462.84};
}

// A closed formula without iteration: theta is an auxiliary latitude and t the tangent of the
// geodetic one. On the polar axis the longitude is 0 / 0, a NaN that Wgs84ToBessel rejects.
TGeodetic GeocentricToBessel(double x, double y, double z)
{
    constexpr double a = 6377397.15508;
    constexpr double ba = 0.9966572268184174;
    constexpr double e2 = 1 - ba * ba;
    constexpr double ab = 1.0033539847919968;
    const double p = std::sqrt(x * x + y * y);
    const double theta = std::atan(z * ab / p);
    const double st = std::sin(theta), ct = std::cos(theta);
    const double t = (z + e2 * ab * a * st * st * st) / (p - a * e2 * ct * ct * ct);
    TGeodetic g;
    g.Latitude = std::atan(t);
    g.Height = std::sqrt(t * t + 1) * (p - a / std::sqrt(1 + (1 - e2) * t * t));
    g.Longitude = 2 * std::atan(y / (p + x));
    return g;
}

// Degrees go in and come out through the same variables, which are written only after success.
bool Wgs84ToBessel(double& latitude, double& longitude, double& height)
{
    if (!Finite(latitude, longitude, height))
        return false;
    const TGeocentric w = GeodeticToGeocentric(latitude * DegToRad, longitude * DegToRad, height);
    const TGeocentric b = Wgs84ToBesselGeocentric(w.X, w.Y, w.Z);
    const TGeodetic g = GeocentricToBessel(b.X, b.Y, b.Z);
    if (!Finite(g.Latitude, g.Longitude, g.Height))
        return false;
    latitude = g.Latitude * RadToDeg;
    longitude = g.Longitude * RadToDeg;
    height = g.Height;
    return true;
}

bool Wgs84ToBessel2D(double& latitude, double& longitude)
{
    // The point is taken to lie on the ellipsoid, and the height that results is dropped.
    double height = 0;
    return Wgs84ToBessel(latitude, longitude, height);
}

bool BesselToJtsk(TMapCoordF& p, double latitude, double longitude)
{
    constexpr double e = 0.081696831215303;
    constexpr double alpha = 1.000597498371542;
    constexpr double k = 1.00685001861538;
    constexpr double sinU0 = 0.863499969506341;
    constexpr double cosU0 = 0.504348889819882;
    constexpr double cosAL0 = 0.907424504992097;
    constexpr double sinAL0 = 0.420215144586493;
    constexpr double n = 0.97992470462083;
    constexpr double rho0 = 12310230.12797036;

    // The steps below run to the end even after a failure; ok and the final test for finite values
    // decide, and p stays untouched on failure.
    bool ok = Finite(latitude, longitude);
    const double c = std::sin(latitude * DegToRad);
    const double t = Power((1 - e * c) / (1 + e * c), e, ok) * (1 + c) * (1 + c) / (1 - c * c);
    const double w = k * Power(t, alpha, ok);
    // Here w is the squared tangent of 45 degrees plus half the latitude on the sphere, which
    // gives its sine directly.
    const double sinU = (w - 1) / (w + 1);
    const double cosU = std::sqrt(1 - sinU * sinU);
    const double v = alpha * longitude * DegToRad;
    // Changes to latitude S and longitude D about the oblique pole of the cone. D is positive west
    // of that pole's meridian, so Y grows westwards, while X grows southwards.
    const double sinS = sinU * sinU0 + cosU * cosU0 * (std::cos(v) * cosAL0 + std::sin(v) * sinAL0);
    const double cosS = std::sqrt(1 - sinS * sinS);
    const double sinD = cosU * (std::cos(v) * sinAL0 - std::sin(v) * cosAL0) / cosS;
    const double d = std::atan(sinD / std::sqrt(1 - sinD * sinD));
    const double rho = rho0 * Power((1 + sinS) / cosS, -n, ok);
    const double eps = n * d;
    const TMapCoordF r(rho * std::sin(eps), rho * std::cos(eps));
    if (!ok || !Finite(r.Y, r.X))
        return false;
    p = r;
    return true;
}

bool Wgs84ToJtsk(TMapCoordF& p, double latitude, double longitude)
{
    p = TMapCoordF();
    // Also false for NaN, because the comparisons are negated as a whole.
    if (!(latitude >= 40 && latitude <= 60 && longitude >= 5 && longitude <= 25))
        return false;
    double lat = latitude, lon = longitude;
    if (!Wgs84ToBessel2D(lat, lon))
        return false;
    TMapCoordF r;
    if (!BesselToJtsk(r, lat, lon))
        return false;
    p = r;
    return true;
}

bool JtskToWgs84(const TMapCoordF& p, double& latitude, double& longitude)
{
    if (p.X == 0 && p.Y == 0) {
        latitude = 0;
        longitude = 0;
        return false;
    }
    // The search starts at 49, 18 and first tries points 3 degrees away on both axes.
    double lat = 49, lon = 18, l = 6, best = 0;
    int counter = 0;
    do {
        const double m = l / 2;
        const double offsets[4][2] = {{-m, -m}, {-m, m}, {m, -m}, {m, m}};
        double dist[4];
        for (int i = 0; i < 4; ++i) {
            TMapCoordF q;
            dist[i] = Wgs84ToJtsk(q, lat + offsets[i][0], lon + offsets[i][1]) ? CoordDistance(q, p) : 1e32;
            // A NaN distance would never compare as larger and would be picked as the nearest.
            if (!std::isfinite(dist[i]))
                dist[i] = 1e32;
        }
        best = 0;
        for (int i = 0; i < 4; ++i) {
            bool notLarger = true;
            for (int j = 0; j < 4; ++j)
                if (j != i && dist[i] > dist[j])
                    notLarger = false;
            // Equal distances each move the centre. If all four points fail with 1e32, their
            // offsets cancel and the centre stays.
            if (notLarger) {
                lat += offsets[i][0];
                lon += offsets[i][1];
                best = dist[i];
            }
        }
        // After a step m the later steps can still add up to 1.5 m, so a wrong choice can be
        // undone; halving would leave no such reserve.
        l *= 0.6;
        counter += 4;
    } while (best >= 0.0001 && counter <= 200);
    latitude = lat;
    longitude = lon;
    // Four is added per round, so true means that a point within 0.0001 was found in at most 49
    // rounds.
    return counter < 200;
}

float GetMeridianConvergence(const TMapCoordF& p)
{
    if (p.X == 0)
        return 0;
    // The sum is in degrees: Y = 700000 and X = 1000000 give 5.78 + 1.66 = 7.44, about 0.13
    // radians.
    return static_cast<float>((p.Y * 8.257e-6 + p.Y * 2.373 / p.X) * DegToRad);
}
