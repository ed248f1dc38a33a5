#include "kernel/display/WheelZoom.h"

#include "kernel/base/Transformation.h"

#include <cmath>

TMapCoordF WheelStepMove(const TMapCoordF& Center, const TMapCoordF& Move, const TMapCoordF& Pointer, bool Up,
                         double Zoom)
{
    // Where the centre's picture is now, and its distance from the pointer.
    const TMapCoordF e{Center.Y + Move.Y, Center.X + Move.X};
    const double dy = e.Y - Pointer.Y, dx = e.X - Pointer.X;
    const double d = std::hypot(dy, dx);
    if (d < 0.0001)
        return TMapCoordF{Pointer.Y - Center.Y, Pointer.X - Center.X};
    const double k = (Up ? d * Zoom : d / Zoom) / d;
    return TMapCoordF{Pointer.Y + dy * k - Center.Y, Pointer.X + dx * k - Center.X};
}

TMapCoordF WheelViewCenter(const TMapCoordF& Center, const TMapCoordF& Move, double Factor)
{
    TTransformation t;
    t.Zoom(Center, Factor, Factor);
    t.Move(Move);
    t.Inversion();
    return t.T(Center);
}
