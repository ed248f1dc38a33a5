#pragma once
// The map furniture: the north arrow, the scale bar and the location mark.
// Each figure is laid out in a small frame of its own that a transformation
// carries onto the map, and is drawn only through the map canvas, so that it
// looks the same in a window, on a printed page and in a vector export.
// The routines keep no state; they leave the canvas's pen, brush and font as
// they last set them.
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/MapCanvasIntf.h"

#include <QString>
#include <cstdint>

// One step of the scale bar: its length in the units of its table, the
// number of parts the bar is divided into and the label at its end.
struct TScaleRec
{
    float M;
    uint8_t P;
    const char* S;
};

// The circle, the cross and the two-coloured head pointing north (the grid's
// or the astronomical north of the view centre), with "S" and "JTSK" or
// "astr."; an Opacity above 0 shades it in white.
void DrawNorthArrow(IMapCanvas& Canvas, const TMapCoordF& Center, TRoseNorth North, const TMapSize& Size,
                    const TMapSize& PenWidth, uint8_t Opacity);
// A scale bar whose top-right corner is Position, as long as the longest step
// of Units shorter than Width, parallel to the window in any view rotation.
// A unit outside TMapUnit (a damaged stored byte) is logged and nothing drawn.
void DrawScale(IMapCanvas& Canvas, TMapUnit Units, const TMapCoordF& Position, const TMapSize& Width,
               const TMapSize& Height, const TMapSize& PenWidth, const TMapSize& FontSize, uint8_t Opacity);
// A circle with a centre dot; with a Distance (metres) above 0 a pin pointing
// along Direction (radians) to a place outside the view, labelled with the
// distance when ShowLabel. Nothing for a position at (0, 0).
void DrawLocationMark(IMapCanvas& Canvas, const TMapCoordF& Position, const TMapSize& Size, float Direction,
                      double Distance, uint32_t Color, bool ShowLabel);
