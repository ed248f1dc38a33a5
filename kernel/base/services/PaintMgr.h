#pragma once
// The paint manager and the looks of highlighted objects.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/services/MapCfgService.h"

#include <QString>
#include <cstdint>
#include <memory>

class ICfgReg;
class IRightsReg;
class IMapCanvas;
class IGridMgr;
class ILocationMgr;
class INavigationMgr;
class IDrawingReportMgr;

// The look of one kind of highlighted objects (selected, identified, found),
// made from a default record by its owner. Reads and writes act on the
// current settings only.
class IHighLightedCfg
{
public:
    virtual ~IHighLightedCfg() = default;
    virtual bool GetUse() const = 0;
    virtual void SetUse(bool Value) = 0;
    virtual THighLightedCfgRec GetCfg() const = 0;
    virtual void SetCfg(const THighLightedCfgRec& Value) = 0;
    virtual uint32_t GetFillingColor() const = 0;
    virtual TMCDashStyle GetOutlineDashStyle() const = 0;
    virtual uint32_t GetOutlineColor() const = 0;
    virtual TMapSize GetOutlineWidth() const = 0;
    virtual void SetFillingColor(uint32_t Value) = 0;
    virtual void SetOutlineDashStyle(TMCDashStyle Value) = 0;
    virtual void SetOutlineColor(uint32_t Value) = 0;
    virtual void SetOutlineWidth(const TMapSize& Value) = 0;
    // Every key missing from the section reads as the default record's value.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    // Its page in the configuration dialog, editing the keys of Section; a
    // look that offers no page registers none.
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Caption, const QString& Description)
    {
        (void)Cfg, (void)Section, (void)Caption, (void)Description;
    }
};
using IHighLightedCfgPtr = std::shared_ptr<IHighLightedCfg>;

// Paint manager: draws the map of a window.
class IPaintMgr : public IMapCfgService
{
public:
    virtual ~IPaintMgr() = default;
    // The looks of selected, identified and located objects; null from a
    // manager that keeps none (nothing is highlighted then).
    virtual IHighLightedCfgPtr DisplaySelected() const { return nullptr; }
    virtual IHighLightedCfgPtr DisplayIdent() const { return nullptr; }
    virtual IHighLightedCfgPtr DisplayLocalization() const { return nullptr; }
    // The colour rules and quality that every map canvas starts with; a
    // service that keeps no settings answers the defaults of the paint
    // configuration.
    virtual bool GetResolveConflict() const { return true; }
    virtual uint32_t GetBackgroundColor() const { return 0xFFE8E8E8; }
    // The colour of objects whose palette colour is not available.
    virtual uint32_t GetErrorColor() const { return 0xFFFF0000; }
    // Takes the place of a colour equal to the background.
    virtual uint32_t GetConflictColor() const { return 0xFFA9A9A9; }
    virtual TRenderQuality GetRenderQuality() const { return rqBest; }
    virtual void SetBackgroundColor(uint32_t Value) { (void)Value; }
    virtual void SetResolveConflict(bool Value) { (void)Value; }
    virtual void SetErrorColor(uint32_t Value) { (void)Value; }
    virtual void SetConflictColor(uint32_t Value) { (void)Value; }
    virtual void SetRenderQuality(TRenderQuality Value) { (void)Value; }
    // The overlays drawn over a map window; null from a manager without them.
    virtual std::shared_ptr<IGridMgr> GetGrid() const { return nullptr; }
    virtual std::shared_ptr<ILocationMgr> GetLocation() const { return nullptr; }
    virtual std::shared_ptr<INavigationMgr> GetNavigation() const { return nullptr; }
    virtual std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const { return nullptr; }
    // The screen's dots per inch that map windows give their projections.
    virtual double GetMonitorResolution() const { return 96; }
    // Multipliers of the pixel- and point-sized dimensions of lines and hatches.
    virtual double GetPixelZoom() const { return 1; }
    virtual double GetPointZoom() const { return 1; }
    // The layer types drawn in the overview map.
    virtual TLayerSet GetPreviewLayers() const { return {}; }
    // Draws the layers of window WinID in the window's order.
    virtual void DrawMap(TWinID WinID, IMapCanvas& MapCanvas) { (void)WinID, (void)MapCanvas; }
    // Draws the layers of the types Layers into the overview map.
    virtual void DrawPreview(IMapCanvas& MapCanvas, const TLayerSet& Layers) { (void)MapCanvas, (void)Layers; }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
};
using IPaintMgrPtr = std::shared_ptr<IPaintMgr>;
