#pragma once
// The paint manager: draws the layers of a map window in the window's order
// and the small overview map, and owns what every map window and canvas
// draws with: the background, error and conflict colours, the render
// quality, the screen resolution, the zoom of pixel- and point-sized line
// dimensions, the looks of selected, identified and found objects, the layer
// types of the overview map, and the four overlays over a window (grid,
// own position, north arrow and scale bar, drawing report). Settings in
// "Paint" ("Kreslení"); main thread only.
//
// A layer that fails while drawing is written to the log and to the window's
// drawing report, and the next layer is drawn; nothing opens a dialog from
// inside painting.
#include "kernel/base/MapServices.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/GridMgr.h"
#include "kernel/display/LocationMgr.h"
#include "kernel/display/NavigationMgr.h"

struct TPaintCfgRec
{
    uint32_t BackgroundColor = 0;
    uint32_t ErrorColor = 0;
    uint32_t ConflictColor = 0;
    TRenderQuality RenderQuality = rqStandard;
    // ConflictColor takes the place of a colour equal to the background.
    bool ResolveConflict = false;
    // Dots per inch that map windows give their projections.
    double MonitorResolution = 0;
    double PixelZoom = 0;
    double PointZoom = 0;
    friend bool operator==(const TPaintCfgRec&, const TPaintCfgRec&) = default;
};

// The factory settings.
extern const TPaintCfgRec PaintCfgDefault;
// The factory looks of selected, identified and found objects.
extern const THighLightedCfgRec DisplaySelectedDefault;
extern const THighLightedCfgRec DisplayIdentDefault;
extern const THighLightedCfgRec DisplayLocalizationDefault;
// The layer types of the overview map in the factory settings.
extern const TLayerSet PreviewLayersDefault;
// The order in which the overview map is drawn.
extern const TLayerArray PreviewOrder;

class TPaintMgr : public IPaintMgr
{
public:
    // LocationSource: the machine's position sensor; null when it has none.
    static std::shared_ptr<TPaintMgr> Create(const ILocationSourcePtr& LocationSource);
    explicit TPaintMgr(const ILocationSourcePtr& LocationSource);

    bool GetResolveConflict() const override { return FCfg.ResolveConflict; }
    uint32_t GetBackgroundColor() const override { return FCfg.BackgroundColor; }
    uint32_t GetErrorColor() const override { return FCfg.ErrorColor; }
    uint32_t GetConflictColor() const override { return FCfg.ConflictColor; }
    TRenderQuality GetRenderQuality() const override { return FCfg.RenderQuality; }
    void SetBackgroundColor(uint32_t Value) override { FCfg.BackgroundColor = Value; }
    void SetResolveConflict(bool Value) override { FCfg.ResolveConflict = Value; }
    void SetErrorColor(uint32_t Value) override { FCfg.ErrorColor = Value; }
    void SetConflictColor(uint32_t Value) override { FCfg.ConflictColor = Value; }
    void SetRenderQuality(TRenderQuality Value) override { FCfg.RenderQuality = Value; }
    IHighLightedCfgPtr DisplaySelected() const override { return FDisplaySelected; }
    IHighLightedCfgPtr DisplayIdent() const override { return FDisplayIdent; }
    IHighLightedCfgPtr DisplayLocalization() const override { return FDisplayLocalization; }
    std::shared_ptr<IGridMgr> GetGrid() const override { return FGrid; }
    std::shared_ptr<ILocationMgr> GetLocation() const override { return FLocation; }
    std::shared_ptr<INavigationMgr> GetNavigation() const override { return FNavigation; }
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return FDrawingReport; }
    double GetMonitorResolution() const override { return FCfg.MonitorResolution; }
    double GetPixelZoom() const override { return FCfg.PixelZoom; }
    double GetPointZoom() const override { return FCfg.PointZoom; }
    TLayerSet GetPreviewLayers() const override { return FPreviewLayers; }

    // The layers of the registry's layer manager in the window's order, each
    // as its layer's configuration sets the render quality; a layer that
    // answers lrAbort, or the user's abort, ends the drawing.
    void DrawMap(TWinID WinID, IMapCanvas& MapCanvas) override;
    // The layers of Layers in PreviewOrder at the best quality; a layer that
    // answers lrAbort or fails ends it (a failure is logged).
    void DrawPreview(IMapCanvas& MapCanvas, const TLayerSet& Layers) override;
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;
    // Every missing key takes the factory value, never the current one; the
    // overview switches are read and written only for the types the layer
    // manager offers.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The pages of the settings, the highlight looks and the overlays.
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    static void ConfigurationActivated(ICfgUniFrame& UniFrame);
    // One check box per type the layer manager offers for the overview map.
    static void PreviewConfigurationActivated(ICfgUniFrame& UniFrame);

    const TPaintCfgRec& Cfg() const { return FCfg; }
    const std::shared_ptr<TDrawingReportMgr>& DrawingReport() const { return FDrawingReport; }

private:
    TPaintCfgRec FCfg = PaintCfgDefault;
    IHighLightedCfgPtr FDisplaySelected;
    IHighLightedCfgPtr FDisplayIdent;
    IHighLightedCfgPtr FDisplayLocalization;
    std::shared_ptr<TGridMgr> FGrid;
    std::shared_ptr<TLocationMgr> FLocation;
    std::shared_ptr<TNavigationMgr> FNavigation;
    std::shared_ptr<TDrawingReportMgr> FDrawingReport;
    TLayerSet FPreviewLayers;
};
