#pragma once
// The scale test of the layers' drawing and identification: an upper bound
// of 0 leaves that side open.
#include "kernel/base/CanvasTypes.h"

namespace layerscale {

inline bool InScaleRange(const TMapScaleRange& Range, double Scale)
{
    return Range.Min <= Scale && (Range.Max == 0 || Scale <= Range.Max);
}

// The test of the layers that hide themselves only beyond a bound: the
// opposite of InScaleRange but for a scale that is not a number, which no
// bound excludes.
inline bool OutOfScaleRange(const TMapScaleRange& Range, double Scale)
{
    return Range.Min > Scale || (Range.Max != 0 && Scale > Range.Max);
}

} // namespace layerscale
