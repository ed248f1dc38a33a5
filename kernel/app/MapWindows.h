#pragma once
// The map windows of the main window: at most four, each under its fixed
// number 0 to 3 for as long as it is open, shown as MDI children of the main
// window's client area. The list reopens at the login the windows that were
// open when the program last ended, remembers the active one, arranges them
// and passes commands that concern every window to each open one, in the
// order of their numbers.
//
// The list does not own the windows: the client area does, and a window the
// user closes leaves the list by itself (SetWindow with null). Main thread
// only.
#include "kernel/base/MapWindowsIntf.h"

#include <QPointer>
#include <array>
#include <functional>

class QMdiArea;

class TMapWindows : public IMapWindows
{
public:
    // Makes the window of number WinID, open in the client area; null when
    // no window can be made. Tests put their own windows in.
    using TWindowMaker = std::function<IMapWindowPtr(TWinID WinID)>;

    // Area null: no window can be opened.
    explicit TMapWindows(QMdiArea* Area);
    // The window maker refers to this list.
    TMapWindows(const TMapWindows&) = delete;
    TMapWindows& operator=(const TMapWindows&) = delete;

    void SetWindowMaker(const TWindowMaker& Maker) { FMaker = Maker; }

    int Count() const override;
    // Bit 128 of WinID names the same window.
    IMapWindowPtr GetWindow(TWinID WinID) const override;
    // A number outside 0..3, or a window of another number, changes nothing
    // (a line in the log says so).
    void SetWindow(TWinID WinID, const IMapWindowPtr& Window) override;
    IMapWindowPtr GetActiveWindow() const override;
    TWinID Active() const { return FActive; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg) override;
    void SetCursor(int16_t Cursor, bool Refresh) override;
    void RedrawSelect() override;
    void RedrawModes() override;
    IMapWindowPtr CreateNew(bool SetProjection) override;
    // Opens the window of number WinID on the view it saved last (the
    // window switcher's command); null when it is open already or cannot be
    // made.
    IMapWindowPtr Open(TWinID WinID) override;
    // Every window goes now, also one that would refuse to close.
    void CloseAll() override;
    void ArrangeCascade() override;
    void ArrangeTileVertical() override;
    void ArrangeTileHorizontal() override;
    void UpdateControls() override {}
    void RefreshCfg() override;
    void SetActive(TWinID WinID) override;
    void SetInitRect(const TMapRectF& Rect) override { FInitRect = Rect; }
    const TMapRectF& InitRect() const { return FInitRect; }
    void DrawObject(const TObjectDraw& Draw, TObjectCanvas Canvas, TLayerRenderQuality Quality,
                    bool Refresh) override;

    // The section of window WinID's settings: "Windows\" + WinID.
    static QString Section(TWinID WinID);

private:
    IMapWindowPtr Make(TWinID WinID) const;
    // Passes Call to every open window in the order of their numbers.
    void ForEach(const std::function<void(IMapWindow&)>& Call) const;
    void Tile(bool SideBySide);

    std::array<IMapWindowPtr, WinIDCount> FWin;
    TWinID FActive = 0;
    TMapRectF FInitRect;
    QPointer<QMdiArea> FArea;
    TWindowMaker FMaker;
};

// The user's desktop storage (the configuration manager's); null without one.
IMapCfgStoragePtr DesktopStorage();
