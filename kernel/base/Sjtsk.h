#pragma once
// WGS84 latitude and longitude to the national grid S-JTSK and back: the
// geocentric step, the seven-parameter Helmert change to the Bessel datum and
// the Křovák projection; the inverse is a pattern search over the forward
// conversion. Angles at the interfaces are decimal degrees; nothing raises.
#include "kernel/base/MapTypes.h"

struct TGeocentric
{
    double X = 0;
    double Y = 0;
    double Z = 0;
};

struct TGeodetic
{
    double Latitude = 0;    // radians
    double Longitude = 0;   // radians
    double Height = 0;
};

// The whole Czech Republic in the grid, positive metres: Y 430 000 to
// 910 000, X 930 000 to 1 230 000 (the country with a few kilometres to
// spare). The territory of an application that names none of its own.
inline constexpr TMapRectF SjtskCountryRect{TMapCoordF(430000, 930000), TMapCoordF(910000, 1230000), 0};

// False and the null coordinate outside 40..60 degrees latitude and 5..25
// degrees longitude, or when a step fails.
bool Wgs84ToJtsk(TMapCoordF& p, double latitude, double longitude);
// True when the search converged; the values reached are returned either way.
bool JtskToWgs84(const TMapCoordF& p, double& latitude, double& longitude);
bool Wgs84ToBessel(double& latitude, double& longitude, double& height);
bool Wgs84ToBessel2D(double& latitude, double& longitude);
bool BesselToJtsk(TMapCoordF& p, double latitude, double longitude);
TGeocentric GeodeticToGeocentric(double latitude, double longitude, double height);
TGeocentric Wgs84ToBesselGeocentric(double x, double y, double z);
TGeodetic GeocentricToBessel(double x, double y, double z);
// Radians, for pointing north arrows.
float GetMeridianConvergence(const TMapCoordF& p);
