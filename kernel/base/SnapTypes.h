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
