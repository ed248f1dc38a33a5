#pragma once
// The two short construction modes that the snapping manager starts and
// ends: the intersection of two picked segments and the middle between two
// picked points. Each holds what the user picked first while the second
// pick is awaited. A mode class takes the interface beside its operating-mode
// base; the manager finds it by a cast of the running mode. Main thread only.
#include "kernel/base/MapTypes.h"

// The intersection construction (omIntersection): its first segment.
class IOMIntersection
{
public:
    virtual ~IOMIntersection() = default;
    virtual void SetAbcissa(const TAbscissa& Value) = 0;
    virtual TAbscissa GetAbcissa() = 0;
};

// The interpolation construction (omInterpolation): its first point.
class IOMInterpolation
{
public:
    virtual ~IOMInterpolation() = default;
    virtual void SetPoint(const TMapCoordF& Value) = 0;
    virtual TMapCoordF GetPoint() = 0;
};
