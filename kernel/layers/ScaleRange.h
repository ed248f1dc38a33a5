#pragma once
// The scale test of the layers' drawing and identification: an upper bound
// of 0 leaves that side open.
#include "kernel/base/CanvasTypes.h"

#include <optional>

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

// The scale of Projection when the layer of the configuration Cfg (its
// GetDraw and GetScaleRange) draws in the window WinID; nothing without
// the configuration or the projection, when the window does not draw the
// layer, or beyond its scale range.
template <class TCfgPtr, class TProjectionPtr, class TWindow>
std::optional<double> DrawnScale(const TCfgPtr& Cfg, const TProjectionPtr& Projection, TWindow WinID)
{
    if (!Cfg || !Projection)
        return std::nullopt;
    const double scale = Projection->Scale();
    if (!Cfg->GetDraw(WinID) || OutOfScaleRange(Cfg->GetScaleRange(), scale))
        return std::nullopt;
    return scale;
}

} // namespace layerscale
