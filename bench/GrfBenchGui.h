#pragma once
// The map GUI of the benchmarks whose layer actions want a map window: one
// active window of the benchmarks' picture size that draws nothing, so that
// an action starts as it does beside the user's map window and the measured
// work is the layer's own.
#include "GrfBenchViews.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/display/MapProjection.h"

namespace grfbench {

class TWindow : public IMapWindow
{
public:
    IMapProjectionPtr Pr = TMapProjection::Create(Width, Height);
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return Pr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void RedrawSelect() override {}
    void DrawObject(const TObjectDraw&, TObjectCanvas, TLayerRenderQuality, bool) override {}
};

class TWindows : public IMapWindows
{
public:
    IMapWindowPtr Active = std::make_shared<TWindow>();
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? Active : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    void RedrawSelect() override {}
};

class TGui : public IMapGUI
{
public:
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
    void RefreshControls() override {}
};

// Installs a TGui in the map for its lifetime.
struct TGuiScope
{
    TGuiScope() { Map->SetGUI(std::make_shared<TGui>()); }
    ~TGuiScope() { Map->SetGUI(nullptr); }
    TGuiScope(const TGuiScope&) = delete;
    TGuiScope& operator=(const TGuiScope&) = delete;
};

} // namespace grfbench
