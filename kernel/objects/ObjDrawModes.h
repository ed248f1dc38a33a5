#pragma once
// What the graphic objects' drawing shares by draw mode.
#include "kernel/objects/GrfTypes.h"

#include <cstdint>

class IMCBrush;
class IMapCanvas;
struct TAreaDisplay;
struct TGrfDrawCfg;

// The mask draws every object in opaque black.
inline constexpr uint32_t OpaqueBlack = 0xFF000000u;

// Identification, location and selection draw an object in the look of the
// mode's highlight setting.
inline bool IsHighlightMode(TDrawMode Mode)
{
    return Mode == dmIdent || Mode == dmLocated || Mode == dmSelect;
}

// The brush of an area's standard filling in Mode: the background colour
// when erasing, opaque black in the mask, the highlight look in the
// highlight modes, else the display's hatch and colours.
void AssignStandardFillingBrush(IMCBrush& Brush, const IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode,
                                const TAreaDisplay& Disp, bool Styled);
