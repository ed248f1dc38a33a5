#pragma once
// Colours and palettes of the map: ARGB helpers, the built-in palette of
// graphic files and its lookups, the Czech names of colours, and the display
// computations that turn settings into map units and scales.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/MapCanvasIntf.h"

#include <QString>
#include <cstdint>

// The colour with its top byte replaced by Alpha.
constexpr uint32_t ColorWithAlpha(uint32_t Color, uint8_t Alpha)
{
    return (Color & 0x00FFFFFFu) | (static_cast<uint32_t>(Alpha) << 24);
}
constexpr uint8_t ColorAlpha(uint32_t Color) { return static_cast<uint8_t>(Color >> 24); }
constexpr uint8_t ColorRed(uint32_t Color) { return static_cast<uint8_t>(Color >> 16); }
constexpr uint8_t ColorGreen(uint32_t Color) { return static_cast<uint8_t>(Color >> 8); }
constexpr uint8_t ColorBlue(uint32_t Color) { return static_cast<uint8_t>(Color); }
// Equal red, green and blue, whatever the alpha.
constexpr bool SameColorRGB(uint32_t A, uint32_t B) { return ((A ^ B) & 0x00FFFFFFu) == 0; }

// The 120 built-in entries.
void SetDefaultPalette(TPalette& Palette);
// The first 16 built-in entries.
void SetBasicPalette(TPalette& Palette);
// The entry's colour, or the canvas's error colour for an index beyond the
// palette, with Alpha.
uint32_t PaletteIndexToColor(const IMapCanvas& Canvas, const TPalette& Palette, TPaletteColor Index, uint8_t Alpha);
// The entry nearest in red, green and blue (the first of equals); 0 for an
// empty palette.
TPaletteColor NearestPaletteIndex(uint32_t Color, const TPalette& Palette);
// The Czech name of the first named colour equal in RGB, or "".
QString ColorToName(uint32_t Color);

// The angle at which a symbol is drawn: its own, or upright on the screen
// for srNone and, for srNonZeroAngle, when its own angle is zero.
double SymbolRotationAngle(const IMapCanvas& Canvas, TSymbolRotation Rotation, double Angle);
// Each extent as metres of the projection: the larger of its two forms.
TMapSpread SpreadToMapUnits(const TSpreadCfg& Spread, const IMapProjection& Projection);
// The larger of the polygon's span of Y per Width and its span of X per
// Height, times Factor and at least Minimum; Minimum when Width or Height
// is below 0.0001.
TMapScale ScaleToFit(const TDynCoordFArray& Polygon, double Width, double Height, double Factor,
                     TMapScale Minimum);
