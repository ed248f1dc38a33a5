#pragma once
// Ellipses, circles, arcs and sectors as polylines, the parameter of a point
// on an ellipse, and an ellipse or arc carried through an affine map. An
// ellipse is its centre C, the semi-axis RX along its own X axis (turned by
// Rot), RY along its own Y axis; its point of parameter t is
// C + Rot(Rot)(RX cos t, RY sin t). An arc runs from Start to End with growing
// t; Start = End = 0 is the full ellipse.
#include "kernel/base/MapTypes.h"
#include "kernel/base/Transformation.h"

TMapCoordF EllipseCoord(const TMapCoordF& c, double ry, double rx, double sinRot, double cosRot, double t);
TMapCoordF EllipsePoint(const TMapCoordF& c, double ry, double rx, double rot, double t);
// 0 < t <= 2*pi: the end of the RX semi-axis gives 2*pi.
double EllipseAngleOfPoint(const TMapCoordF& c, const TMapCoordF& p, double ry, double rx, double rot);
int ArcSegmentCount(double ry, double rx, double step);
int ArcSegmentCountByRadius(double ry, double rx, double step);
void ArcToCoords(const TMapCoordF& c, int count, TDynCoordFArray& coords, double ry, double rx, double rot,
                 double start, double end, double step);
// A partial arc closed through the centre; a full ellipse is left as it is.
void EllipseSectorToCoords(const TMapCoordF& c, int count, TDynCoordFArray& coords, double ry, double rx,
                           double rot, double start, double end, double step);
// Afterwards RY is the larger semi-axis whenever the two differ.
void TransformEllipse(TMapCoordF& c, double& ry, double& rx, double& rot, double& start, double& end,
                      const TTransformation& t);
