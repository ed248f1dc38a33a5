#pragma once
// Display records shared by the map layers and the drawing routines: the
// uniform display of pile-file elements, the spread of symbols and texts
// beyond an object's own rectangle, and the north the map rose shows.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Set.h"

// The north of the north arrow: the grid's axis or the astronomical north.
enum TRoseNorth : uint8_t { rnJTSK, rnAstronomical };

// One extent as a ground distance and as printer points; the larger counts.
struct TSpread
{
    double Meters = 0;
    double Points = 0;
    friend bool operator==(const TSpread&, const TSpread&) = default;
};

// The largest extent of point symbols, texts and line-style patterns.
struct TSpreadCfg
{
    TSpread Point;
    TSpread Text;
    TSpread LineStyle;
    friend bool operator==(const TSpreadCfg&, const TSpreadCfg&) = default;
};

// The groups of a uniform display: area filling, lines and outlines, texts.
enum TPileType : uint8_t { ptFill, ptDraw, ptText };
using TPileTypes = TSet<TPileType, 8>;

// One uniform display of pile-file elements: lines, area filling and texts.
// Colours are palette indices, each with its own opacity.
struct TPileAttr
{
    TMCDashStyle LineStyle = dsSolid;
    TMapSize LineWidth;
    TPaletteColor LineColor = 0;
    TOpacity LineOpacity = 0;
    bool FillingUse = false;
    TMCHatchStyle FillingStyle = hsSolid;
    TMapSize FillingSize;
    float FillingAngle = 0;
    TPaletteColor FillingFgColor = 0;
    TOpacity FillingFgOpacity = 0;
    TPaletteColor FillingBgColor = 0;
    TOpacity FillingBgOpacity = 0;
    float TextZoom = 0;
    TPaletteColor TextColor = 0;
    TOpacity TextOpacity = 0;
    friend bool operator==(const TPileAttr&, const TPileAttr&) = default;
};
