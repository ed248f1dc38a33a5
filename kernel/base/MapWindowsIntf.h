#pragma once
// The map windows as the code below the application frame sees them: one
// window (its number, its view, its redraws and its view memory) and the list
// of the open windows that the GUI registry serves. Declared here because the
// map furniture, the layers and the kernel managers ask for repaints and move
// views; the windows themselves are built by the application frame.
// Main thread only.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/SnapTypes.h"

#include <QString>
#include <functional>
#include <memory>

class IMapCanvas;
enum TLayerRenderQuality : uint8_t;

// How a view enters a window's view memory.
enum TWindowZoom { wzMark, wzIgnore, wzClear };

// The canvas one object is drawn on: identifiable on the map (it enters the
// quick table), erasing its identification, or on the map picture alone.
enum TObjectCanvas : uint8_t { ocIdentifiable, ocErase, ocPlain };

// Paints one object on the canvas given, which carries the window's view.
using TObjectDraw = std::function<void(IMapCanvas&)>;

// The contour of the object that flashes, for the window's projection
// (graphic objects live above the display: the caller wraps theirs).
using TFlashContour = std::function<TLines(IMapProjection& Projection)>;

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
    // The view memory around the current view: steps back and forward, the
    // caption and icon of the step Index (negative back, positive forward),
    // the step back to the view before the last marked zoom (0 when none),
    // and going Index steps (redrawn). A window without memory has none.
    virtual int PrevCount() const { return 0; }
    virtual int NextCount() const { return 0; }
    virtual QString ViewCaption(int Index) const { return (void)Index, QString(); }
    virtual int ViewIconIndex(int Index) const { return (void)Index, -1; }
    virtual int LastZoomIndex() const { return 0; }
    virtual void ViewTo(int Index) { (void)Index; }
    // Gives the window the input focus.
    virtual void FocusWindow() {}
    // The object drawn under the map point Coord by one of the layers of
    // Layers (the draw order: later layers win); empty when none.
    virtual TSnapInfo QuickInfo(const TMapCoordF& Coord, const TLayerArray& Layers)
    {
        (void)Coord, (void)Layers;
        return {};
    }
    // Its view and state under "Windows\" + its number. SetProjection false:
    // only the client size reaches the view; InitRect, when given, is the
    // view to open at instead of the stored one.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, bool SetProjection,
                                   const TMapRectF* InitRect = nullptr)
    {
        (void)Cfg, (void)SetProjection, (void)InitRect;
    }
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg) { (void)Cfg; }
    virtual void RefreshCfg() {}
    // Repaints the highlighted objects over the map already drawn.
    virtual void RedrawSelect() {}
    // Shows cursor number Cursor; Refresh: at once.
    virtual void SetCursor(int16_t Cursor, bool Refresh) { (void)Cursor, (void)Refresh; }
    // Closes the window as the user would; a window may refuse.
    virtual void Close() {}
    // Draws one object into the map picture without drawing the layers:
    // Draw paints it, Quality names the layer's render quality (common: the
    // paint settings'). Refresh: the highlights and the screen follow at once.
    virtual void DrawObject(const TObjectDraw& Draw, TObjectCanvas Canvas, TLayerRenderQuality Quality,
                            bool Refresh)
    {
        (void)Draw, (void)Canvas, (void)Quality, (void)Refresh;
    }
    // Flashes the contour over the map Count times (0: until stopped), one
    // phase every Interval milliseconds.
    virtual void StartFlashing(const TFlashContour& Contour, int Count, int Interval)
    {
        (void)Contour, (void)Count, (void)Interval;
    }
};
using IMapWindowPtr = std::shared_ptr<IMapWindow>;

class IMapWindows
{
public:
    virtual ~IMapWindows() = default;
    // How many windows are open.
    virtual int Count() const { return 0; }
    // The open window of that number; null when it is not open.
    virtual IMapWindowPtr GetWindow(TWinID WinID) const = 0;
    // Puts Window (null: none) into the place of number WinID; the tools
    // that show the open windows follow.
    virtual void SetWindow(TWinID WinID, const IMapWindowPtr& Window) { (void)WinID, (void)Window; }
    // Null when no window is active.
    virtual IMapWindowPtr GetActiveWindow() const = 0;
    // Every open window repaints its overlays (grid, location, north arrow,
    // scale bar, drawing report, selection and the running mode's drawing)
    // without drawing its map layers again.
    virtual void RedrawModes() = 0;
    // Shows cursor number Cursor over every open window; Immediately: at
    // once, else at the next pointer move.
    virtual void SetCursor(int16_t Cursor, bool Immediately) { (void)Cursor, (void)Immediately; }
    // Every open window repaints its highlighted objects.
    virtual void RedrawSelect() {}
    // Reopens the windows that "Windows\N" / "Visible" marks as open (window
    // 0 when none is) and focuses the one "Windows" / "Active" names.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg) { (void)Cfg; }
    // Marks which windows are open, lets each save its state, and keeps the
    // active one's number (0 when none is active).
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg) { (void)Cfg; }
    // Opens the window of number WinID on the view it saved last; null when
    // it is open already, cannot be made, or the list opens no windows.
    virtual IMapWindowPtr Open(TWinID WinID)
    {
        (void)WinID;
        return nullptr;
    }
    // Opens a window with the lowest free number; null when four are open.
    virtual IMapWindowPtr CreateNew(bool SetProjection)
    {
        (void)SetProjection;
        return nullptr;
    }
    virtual void CloseAll() {}
    virtual void ArrangeCascade() {}
    // Side by side, each as tall as the client area.
    virtual void ArrangeTileVertical() {}
    // One under another, each as wide as the client area.
    virtual void ArrangeTileHorizontal() {}
    virtual void UpdateControls() {}
    virtual void RefreshCfg() {}
    // The window of that number became the active one.
    virtual void SetActive(TWinID WinID) { (void)WinID; }
    // The view of the next window opened from the configuration (only that one).
    virtual void SetInitRect(const TMapRectF& Rect) { (void)Rect; }
    // Draws one object into every open window (see IMapWindow::DrawObject).
    virtual void DrawObject(const TObjectDraw& Draw, TObjectCanvas Canvas, TLayerRenderQuality Quality,
                            bool Refresh)
    {
        (void)Draw, (void)Canvas, (void)Quality, (void)Refresh;
    }
};
using IMapWindowsPtr = std::shared_ptr<IMapWindows>;
