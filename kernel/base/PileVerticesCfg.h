#pragma once
// How the vertices of drawn pile elements are marked (map base, DSPS).
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"

struct TPileVerticesCfg
{
    TWindowCheck Draw{};
    TMapScaleRange ScaleRange;
    TPointType Symbol = ptFullCircle;
    TPointSize Size = ps3;
    TPaletteColor Color = 0;
    TOpacity Opacity = 0;
    friend bool operator==(const TPileVerticesCfg&, const TPileVerticesCfg&) = default;
};
