#pragma once
// The bottom layer of the plane geometry on S-JTSK coordinates. X is the first
// axis and Y the second in every formula; angles are radians measured from +X
// towards +Y; lengths below 0.0001 m count as zero; the null coordinate stands
// for "no point". Nothing here raises: degenerate input gives 0 or null.
#include "kernel/base/MapTypes.h"

constexpr double GeomTolerance = 0.0001;

// Points and vectors
double CoordDistance(const TMapCoordF& a, const TMapCoordF& b);
TMapCoordF MoveCoord(const TMapCoordF& p, double dY, double dX);
TMapCoordF InterpolateCoord(const TMapCoordF& a, const TMapCoordF& b, double t);
TMapCoordF InterpolateCoordSingle(const TMapCoordF& a, const TMapCoordF& b, double t);
TMapCoordF ScaleCoord(const TMapCoordF& v, float k);
TMapCoordF UnitVector(const TMapCoordF& a, const TMapCoordF& b);
// The point Along from A towards B, shifted by Side along the normal (u.Y, -u.X).
TMapCoordF CoordFromAbscissa(const TMapCoordF& a, const TMapCoordF& b, double along, double side);
TMapCoordF PolarCoord(const TMapCoordF& p, float angle, double distance);
void SwapCoords(TMapCoordF& a, TMapCoordF& b);
TAbscissa MakeAbscissa(const TMapCoordF& a, const TMapCoordF& b);
// Both values rounded to whole thousandths (millimetres), halves to even.
TMapCoordF RoundCoord(const TMapCoordF& p);
// A copy with every point rounded as RoundCoord does, at any sign and size.
TDynCoordFArray RoundCoordsToThousandths(const TDynCoordFArray& coords);
// Metres to whole millimetres and back; they round trip from
// -2 147 483.648 m to 2 147 483.647 m (halves of a millimetre to even).
TMapCoordF CoordIToF(const TMapCoordI& p);
TMapCoordI CoordFToI(const TMapCoordF& p);

// Lines, segments and perpendiculars
double SignedDistanceToLine(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b);
double DistanceToLineAbs(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b);
double StationOnAbscissa(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b);
double DistanceToAbscissa(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b);
TMapCoordF NearestCoordOnAbscissa(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b);
TMapCoordF ProjectCoordOnLine(const TMapCoordF& p, const TMapCoordF& a, const TMapCoordF& b);
// A.Y must differ from B.Y.
double XAtY(const TMapCoordF& a, const TMapCoordF& b, double y);
TMapCoordF StraightLinesIntersection(const TAbscissa& l1, const TAbscissa& l2);
// 0 no common point; 1 one crossing in P; 2 a collinear overlap P..Q running
// the same way; 3 an overlap running opposite ways.
int AbscissaeIntersection(const TAbscissa& s1, const TAbscissa& s2, TMapCoordF& p, TMapCoordF& q);
TMapCoordF CirclesIntersection(const TMapCoordF& a, const TMapCoordF& b, bool side, double ra, double rb);
TMapCoordF LineCircleIntersection(const TMapCoordF& c, const TAbscissa& s, bool side, double r);
// A crossing point of the circle about C with radius R and the straight line
// through L: Side true the one further along L.P1 -> L.P2, false the other (a
// touching line gives its one point for both). Null when R <= 0, when the
// circle misses the line, when a coordinate of C, L.P1 or L.P2 is not above 0
// (national-grid coordinates are positive), or when L's points are closer
// than GeomTolerance.
TMapCoordF CircleLineIntersection(const TMapCoordF& c, const TAbscissa& l, bool side, double r);

// Angles
double NormalizeAngle(double angle);
bool AngleIsNull(double angle);
double SnapAngle(double angle, double step, double tolerance);
float AngleOf3Points(const TMapCoordF& a, const TMapCoordF& v, const TMapCoordF& b, bool side);
float DirectionAngle(const TMapCoordF& p, const TMapCoordF& q, bool side);
float AbscissaAngle(const TAbscissa& s, bool side);
double FullArcTan2(double y, double x);
double RadToAngleFormat(TMapAngleFormat format, double angle);
double AngleFormatToRad(TMapAngleFormat format, double value);
