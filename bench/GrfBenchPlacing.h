#pragma once
// What the benchmarks of the graphic-file layer's placing operations share:
// the transformation mode as a benchmark drives it, one active map window
// that draws nothing, and the real lock manager.
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/server/LockMgr.h"

namespace grfbench {

// The transformation mode as the benchmark drives it: it keeps the objects
// and the finishing call the layer gives it.
class TBenchTranMode : public TOperatingMode, public IOMGrfTran
{
public:
    using TOperatingMode::TOperatingMode;
    void SetTranMode(TTranMode) override {}
    void SetCallBack(const TGrfTranCallBack& Value) override { Done = Value; }
    void SetAllowAcceptObject(bool) override {}
    void Assign(const std::shared_ptr<IMapObjects>& O, const TGrfDrawCfg&, const TMapRectF&) override { Objects = O; }

    TGrfTranCallBack Done;
    IMapObjectsPtr Objects;
};

// The one map window, active, over the middle of the file at 1:10 000; it
// draws nothing and counts the redraws of its selection.
class TBenchWindow : public IMapWindow
{
public:
    IMapProjectionPtr Pr;
    int SelectRedraws = 0;
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return Pr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void RedrawSelect() override { ++SelectRedraws; }
    void DrawObject(const TObjectDraw&, TObjectCanvas, TLayerRenderQuality, bool) override {}
};

class TBenchWindows : public IMapWindows
{
public:
    std::shared_ptr<TBenchWindow> Active = std::make_shared<TBenchWindow>();
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? Active : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
};

class TBenchGui : public IMapGUI
{
public:
    std::shared_ptr<TBenchWindows> Windows = std::make_shared<TBenchWindows>();
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
    void RefreshControls() override {}
};

class TLockTools : public IDbToolsMgr
{
public:
    TLockTablePtr Table = std::make_shared<TLockTable>();
    std::shared_ptr<ILockMgr> Lock = std::make_shared<TLockMgr>(
        Table, [] { return 1u; }, [](uint32_t) { return QStringLiteral("Bench"); }, [] { return 1; },
        std::make_shared<TLockTable>());
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

} // namespace grfbench
