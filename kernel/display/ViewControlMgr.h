#pragma once
// The view-control manager: the settings that govern zooming and moving
// the views of the map windows (the scales zooming may reach, the magnifier
// step, the scales at which a view moved to a place or extent is shown, the
// views each window remembers), and the one command that shows what the
// active operating mode works on in the active map window. Settings in
// "Modes\ViewControl"; main thread only.
#include "kernel/base/MapServices.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

class ICfgUniFrame;

struct TViewControlCfg
{
    TMapScaleRange ZoomScaleRange;
    double ZoomKoef = 0;
    bool IntelligentUnzoom = false;
    bool ZoomDestination = false;
    TMapScaleRange ViewScaleRange;
    int32_t MemorySteps = 0;
    bool MemoryPictures = false;
    friend bool operator==(const TViewControlCfg&, const TViewControlCfg&) = default;
};

// The values that every missing key takes.
extern const TViewControlCfg ViewControlCfgDefault;

class TViewControlMgr : public IViewControlMgr
{
public:
    // Every setting is zero until the configuration is loaded.
    TViewControlMgr() = default;

    void SetIntelligentUnzoom(bool Value) override { FCfg.IntelligentUnzoom = Value; }
    void SetZoomDestination(bool Value) override { FCfg.ZoomDestination = Value; }
    bool GetIntelligentUnzoom() override { return FCfg.IntelligentUnzoom; }
    bool GetZoomDestination() override { return FCfg.ZoomDestination; }
    double GetZoomKoef() override { return FCfg.ZoomKoef; }
    TMapScaleRange GetZoomScaleRange() override { return FCfg.ZoomScaleRange; }
    TMapScaleRange GetViewScaleRange() override { return FCfg.ViewScaleRange; }
    int32_t GetMemorySteps() override { return FCfg.MemorySteps; }
    bool GetMemoryPictures() override { return FCfg.MemoryPictures; }
    // The manager has no rights.
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The page "Ovládání výřezu".
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    static void ConfigurationActivated(ICfgUniFrame& UniFrame);
    // Fits the active mode's rectangle, enlarged by 5 %, into the active
    // window within the view scales (unlimited in the definition editor, at
    // least 1:1), redraws the window and remembers the view. Without a
    // running mode, an active window or a rectangle nothing changes.
    void ViewActive() override;

    const TViewControlCfg& Cfg() const { return FCfg; }

private:
    TViewControlCfg FCfg;
};
