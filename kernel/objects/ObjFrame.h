#pragma once
// The frame of the objects placed at one point (point symbols, texts,
// pictures): their local unit axes carried into the map by an origin, a zoom
// along each axis, a skew and a rotation. A transformation of such an object
// is its frame followed by the transformation, taken apart again into the
// same parts. Pure functions; any thread.
#include "kernel/base/MapTypes.h"
#include "kernel/base/Transformation.h"

struct TObjFrame
{
    TMapCoordF Origin;
    double ZoomY = 1;
    double ZoomX = 1;
    double Skew = 0;
    // Radians.
    double Rotation = 0;
};

// Frame followed by Tran, taken apart: the rotation brought into 0 to 2 pi
// and a mirror shown as a negative ZoomX. With UprightX a frame whose X axis
// came out reversed is turned half round instead (the rotation then grows by
// pi, past 2 pi perhaps), so that ZoomX stays positive and a mirror shows as
// a negative ZoomY.
TObjFrame TransformFrame(const TObjFrame& Frame, const TTransformation& Tran, bool UprightX);

// An object's angle as stored: brought into 0 to 2 pi, and 0 within the step
// of a 4-byte float of either end (such an angle is no turn at all).
float StoredObjectAngle(double Angle);
