/*
 * Chains a placed object's frame with a transformation and reads the parts back by sending unit
 * vectors through the result, undoing each part before measuring the next.
 */
#include "kernel/objects/ObjFrame.h"

#include "kernel/base/Geometry.h"

#include <cmath>
#include <numbers>

TObjFrame TransformFrame(const TObjFrame& Frame, const TTransformation& Tran, bool UprightX)
{
    TTransformation P;
    P.Make(Frame.Origin, Frame.ZoomY, Frame.ZoomX, Frame.Skew, Frame.Rotation);
    P.Product(Tran);
    TObjFrame Result;
    Result.Origin = P.T(0, 0);
    // With the origin moved to zero, the images of the unit vectors are pure directions.
    P.Move(-Result.Origin.Y, -Result.Origin.X);
    const TMapCoordF UnitY = P.T(1, 0);
    // A turn by a carries the unit Y vector to (cos a, -sin a).
    Result.Rotation = NormalizeAngle(FullArcTan2(-UnitY.X, UnitY.Y));
    P.Rotation(TMapCoordF(), -Result.Rotation);
    if (UprightX && P.T(0, 1).X < 0) {
        Result.Rotation += std::numbers::pi;
        P.Rotation(TMapCoordF(), std::numbers::pi);
    }
    const TMapCoordF UnitX = P.T(0, 1);
    Result.Skew = std::fabs(UnitX.X) > 0 ? UnitX.Y / UnitX.X : 0.0;
    // The zooms are read only once the skew is gone.
    P.Skew(TMapCoordF(), -float(Result.Skew));
    Result.ZoomY = P.T(1, 0).Y;
    Result.ZoomX = P.T(0, 1).X;
    return Result;
}

float StoredObjectAngle(double Angle)
{
    constexpr double FloatStep = 5e-7;
    const double a = NormalizeAngle(Angle);
    // An angle of -1e-7 normalizes to just under 2 pi and is stored as 0.
    return a < FloatStep || a > 2 * std::numbers::pi - FloatStep ? 0.0f : float(a);
}
