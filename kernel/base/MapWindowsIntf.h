#pragma once
// The map windows as the code below the application frame sees them: one
// window (its number, its view, its redraws and its view memory) and the list
// of the open windows that the GUI registry serves. Declared here because the
// map furniture, the layers and the kernel managers ask for repaints and move
// views; the windows themselves are built by the application frame.
// Main thread only.
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/SnapTypes.h"

#include <QString>
#include <memory>

// How a view enters a window's view memory.
enum TWindowZoom { wzMark, wzIgnore, wzClear };

class IMapWindow
{
public:
    virtual ~IMapWindow() = default;
    virtual TWinID GetWinID() const = 0;
    // The window's view; setting a view on it does not redraw the window.
    virtual IMapProjectionPtr GetProjection() const = 0;
    // Draws the map layers anew, then the overlays.
    virtual void RedrawMap() = 0;
    // Repaints the overlays over the map already drawn.
    virtual void RedrawModes() = 0;
    // Records the current view in the view memory under Caption and icon.
    virtual void Memory(const QString& Caption, int IconIndex, TWindowZoom Zoom) = 0;
    // Gives the window the input focus.
    virtual void FocusWindow() {}
    // The object drawn under the map point Coord by one of the layers of
    // Layers (the draw order: later layers win); empty when none.
    virtual TSnapInfo QuickInfo(const TMapCoordF& Coord, const TLayerArray& Layers)
    {
        (void)Coord, (void)Layers;
        return {};
    }
};
using IMapWindowPtr = std::shared_ptr<IMapWindow>;

class IMapWindows
{
public:
    virtual ~IMapWindows() = default;
    // The open window of that number; null when it is not open.
    virtual IMapWindowPtr GetWindow(TWinID WinID) const = 0;
    // Null when no window is active.
    virtual IMapWindowPtr GetActiveWindow() const = 0;
    // Every open window repaints its overlays (grid, location, north arrow,
    // scale bar, drawing report, selection and the running mode's drawing)
    // without drawing its map layers again.
    virtual void RedrawModes() = 0;
    // Shows cursor number Cursor over every open window; Immediately: at
    // once, else at the next pointer move.
    virtual void SetCursor(int16_t Cursor, bool Immediately) { (void)Cursor, (void)Immediately; }
};
using IMapWindowsPtr = std::shared_ptr<IMapWindows>;
