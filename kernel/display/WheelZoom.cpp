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

TMapCoordF WheelViewCenter(const TMapCoordF& Center, const TMapCoordF& Move, double Factor, double Ratio)
{
    const TMapCoordF zoomed = WheelViewCenter(Center, Move, Factor);
    // A pan alone keeps no point in place: its centre stands.
    if (std::fabs(Factor - 1) < 1e-9 || !(Ratio > 0) || std::fabs(Ratio - Factor) < 1e-12)
        return zoomed;
    // The point in place F: zoomed = F - (F - Center) / Factor.
    const double k = Factor / (Factor - 1);
    const TMapCoordF fixed{(zoomed.Y - Center.Y / Factor) * k, (zoomed.X - Center.X / Factor) * k};
    return TMapCoordF{fixed.Y - (fixed.Y - Center.Y) / Ratio, fixed.X - (fixed.X - Center.X) / Ratio};
}
