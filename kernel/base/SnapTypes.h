#pragma once
// What snapping hands around: the kind of a snapped point and the object an
// outline belongs to, shared by the window canvas that registers outlines,
// the snap manager that keeps them and the modes that take snapped points.
// QtCore only.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Set.h"

#include <QString>
#include <cstdint>

// What a snap looks for: a vertex, the nearer end of a segment, the middle of
// a segment, the nearest point of a line, the crossing of two lines, the
// origin of an object, the intersection of two picked lines, the middle
// between two picked vertices.
enum TSnapMode : uint8_t {
    smPoint,
    smNearest,
    smCenter,
    smLine,
    smCross,
    smOrigin,
    smIntersection,
    smInterpolation
};

constexpr unsigned SnapModeCount = unsigned(smInterpolation) + 1;

// Whether point, user line and user hatch definitions are drawn decomposed,
// so that their details can be snapped to.
struct TSnapDismountDef
{
    bool Point = false;
    bool Line = true;
    bool Hatch = false;
};

enum TSnapType : uint8_t {
    stUnknown,
    stClick,
    stGrid,
    stPrecissionInput,
    stGpsNmea,
    stGpsInput,
    stGeodetic,
    stLocation
};

constexpr unsigned SnapTypeCount = unsigned(stLocation) + 1;
using TSnapTypes = TSet<TSnapType, SnapTypeCount>;

// The object that a snap outline or a window's quick-table entry describes.
struct TSnapInfo
{
    TLayerType Layer = ltNone;
    QString TableName;
    TGrfIdt Idt;
    TMapCoordF Origin;
};
