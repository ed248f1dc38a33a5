#pragma once
// What a map window asks of the services that draw highlighted objects over
// its map: the graphic-file layer its selection, the location search the
// objects it found. A service offers it next to its own interface; a window
// finds it by a cast and draws nothing when it is missing.
#include "kernel/base/MapTypes.h"

class IMapCanvas;

// The graphic-file layer's selection of the active file, drawn in window WinID.
class IGrfSelectDraw
{
public:
    virtual ~IGrfSelectDraw() = default;
    virtual void DrawSelect(TWinID WinID, IMapCanvas& MapCanvas) = 0;
};

// The objects the location search holds.
class ILocalizationDraw
{
public:
    virtual ~ILocalizationDraw() = default;
    virtual bool HasFoundObjects() = 0;
    virtual void DrawFoundObjects(TWinID WinID, IMapCanvas& MapCanvas) = 0;
};
