#pragma once
// The display records of the elements that layers draw from their own data
// (not from graphic files): how their points, lines and areas look. The text
// record is TTextCfg (GrfTypes.h), shared with the objects' labels. Colours
// are indexes into the palette of the table the layer draws.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"

struct TPointCfg
{
    TSymbolRotation Rotation = srObject;
    TMapSize Height;
    TPaletteColor Color = 0;
    TOpacity Opacity = 0;
    friend bool operator==(const TPointCfg&, const TPointCfg&) = default;
};

struct TLineCfg
{
    TMCDashStyle DashStyle = dsSolid;
    TMapSize Width;
    TPaletteColor Color = 0;
    TOpacity Opacity = 0;
    friend bool operator==(const TLineCfg&, const TLineCfg&) = default;
};

struct TAreaCfg
{
    TMCHatchStyle HatchStyle = hsSolid;
    TMapSize HatchSize;
    float HatchAngle = 0; // radians
    TPaletteColor FgColor = 0;
    TOpacity FgOpacity = 0;
    TPaletteColor BgColor = 0;
    TOpacity BgOpacity = 0;
    friend bool operator==(const TAreaCfg&, const TAreaCfg&) = default;
};
