#pragma once
// The module routines through which the system uses the sweep line: each runs
// the usual sequence of calls on a fresh engine and keeps nothing.
#include "kernel/base/SweepLine.h"

bool CoordInArea(const TMapCoordF& p, const TDynCoordFArray& contour);
bool CoordInAreas(const TMapCoordF& p, const TLines& areas);
TLines IntersectLinesWithAreas(const TLines& lines, const TLines& areas, TIntersectLineOperator op);
TCrosses GetLinesCrossings(const TLines& linesA, const TLines& linesB);
TLines IntersectAreas(const TLines& areasA, const TLines& areasB, TIntersectAreaOperator op);
double GetAreaSize(const TDynCoordFArray& contour);
double GetAreasSize(const TLines& areas);
// A good place for a label or definition point inside the area, from an
// (N + 1) x (N + 1) grid over its bounding box; N >= 1, a negative N leaves P null.
void FindAreaInnerPoint(const TLines& areas, int n, TMapCoordF& p);
// Shoelace area of one contour, positive when it turns from +X towards +Y.
double AreaSignedSize(const TDynCoordFArray& contour);
