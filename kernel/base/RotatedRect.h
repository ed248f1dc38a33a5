#pragma once
// Rectangles given by two corners in a frame turned by their angle: bounding
// boxes, view extents, selection frames and the frames of texts and pictures.
// P1 is the corner with the smaller values in the rectangle's own frame.
#include "kernel/base/MapTypes.h"
#include "kernel/base/Transformation.h"

#include <array>

TMapRectF MakeRectF(const TMapCoordF& p, float angle);
TMapCoordF RectCentre(const TMapRectF& r);
TMapCoordF RectCentre(const TAbscissa& r);
bool RectFIsNull(const TMapRectF& r);
bool RectFNotNull(const TMapRectF& r);
bool RectIIsNull(const TMapRectI& r);
TMapRectF RotateRect(const TMapRectF& r, const TMapCoordF& c, double newAngle);
TMapRectF RotateRectToAngle(const TMapRectF& r, double newAngle);
double RectSizeY(const TMapRectF& r);
double RectSizeX(const TMapRectF& r);
std::array<TMapCoordF, 4> MapRectToCoords(const TMapRectF& r);
TMapRectF ExtendRectByCoord(const TMapRectF& r, const TMapCoordF& p);
TMapRectF UnionRectF(const TMapRectF& r1, const TMapRectF& r2);
TMapRectI UnionRectI(const TMapRectI& r1, const TMapRectI& r2);
TMapRectF CoordsRect(const TDynCoordFArray& line, float angle);
TMapRectF LinesRect(const TLines& lines, float angle);
bool CoordInRect(const TMapCoordF& p, const TMapRectF& r);
// Both rectangles must have the same angle.
bool RectIntersect(const TMapRectF& r1, const TMapRectF& r2);
TMapRectF GetRectIntersection(const TMapRectF& r1, const TMapRectF& r2);
bool RectInRect(const TMapRectF& r1, const TMapRectF& r2);
TMapRectF InflateRectF(const TMapRectF& r, double dY, double dX);
// The point where the line from the rectangle's centre towards p meets its
// border, in the rectangle's own turned axes; the centre for p at the centre.
TMapCoordF RectBorderPoint(const TMapRectF& r, const TMapCoordF& p);
TMapRectF ScaleRectF(const TMapRectF& r, double k);
TMapRectF GetRectBounds(const TMapRectF& r);
TMapRectF TransformRect(const TMapRectF& r, const TTransformation& tran);
TMapCoordF ClipCoordToRect(const TMapRectF& r, const TMapCoordF& p);
TMapRectF RoundRectCoords(const TMapRectF& r);
TAbscissa RoundRectCoords(const TAbscissa& r);
