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

// The constructions of the geodetic mode (omGeodetic): none chosen, the
// crossing of two circles, of a circle and a shifted line, a station and
// offset along a line, the crossing of two shifted lines. Stored as a byte
// ("GeodeticMode" of its tool bar).
enum TGeodeticMode : uint8_t {
    gmNone,
    gmCirclesIntersection,
    gmCircleLineIntersection,
    gmVerticalLine,
    gmParalelLinesIntersection
};

// The geodetic mode as its tool bar drives it: the construction, the two
// values typed in and the solution that the mode hands to the mode beneath.
class IOMGeodetic
{
public:
    virtual ~IOMGeodetic() = default;
    // Another construction clears the points as one undo step; the same
    // one again changes nothing.
    virtual void SetGeodeticMode(TGeodeticMode Value) = 0;
    virtual TGeodeticMode GetGeodeticMode() const = 0;
    virtual bool GetShowDistances() const = 0;
    virtual void SetShowDistances(bool Value) = 0;
    // The first and second value of the construction (a radius, a station
    // or an offset); a radius that is not positive is ignored.
    virtual double GetRA() const = 0;
    virtual void SetRA(double Value) = 0;
    virtual double GetRB() const = 0;
    virtual void SetRB(double Value) = 0;
    // The constructed point; the null coordinate when there is none.
    virtual TMapCoordF GetSolution() const = 0;
    // Whether each value has been given (typed or defined by a click).
    virtual bool GetIA() const = 0;
    virtual bool GetIB() const = 0;
};

// The follow-contour mode (omFollowContour) as its tool bar drives it: the
// flavour (as far as possible, or stopping at each junction) and the
// candidate branches at the end of the line built so far.
class IOMFollowContour
{
public:
    virtual ~IOMFollowContour() = default;
    virtual bool GetGoFar() const = 0;
    virtual int GetSolCount() const = 0;
    virtual int GetLineCount() const = 0;
    virtual int GetSolIndex() const = 0;
    // Stores the flag only.
    virtual void SetGoFar(bool Value) = 0;
    // The branch further left, the walk along the selected one, the branch
    // further right, the last point taken back.
    virtual void Left() = 0;
    virtual void Go() = 0;
    virtual void Right() = 0;
    virtual void DeleteLastLine() = 0;
};
