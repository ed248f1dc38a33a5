/*
 * Draws the layers of a map window and of the overview map, and carries the paint settings between
 * the user's store, memory and the configuration dialog. Loading, saving and the dialog pages meet
 * only through section and key names, so a key renamed in one place has to be renamed in the
 * others. The settings held in memory steer the drawing, while the overlays and highlight styles
 * keep their own and are handed a section each time. Everything about layers is asked of the
 * global registry at the moment of use, so without a layer manager nothing is drawn and no
 * overview choice is loaded or saved.
 */
#include "kernel/display/PaintMgr.h"

#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/forms/HighLightedCfg.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"

// Filled by position: the three colours have the same form, so swapping two of them, or reordering
// the record's fields, would still compile. Loading and the settings page both take their defaults
// from here, which keeps them in agreement.
const TPaintCfgRec PaintCfgDefault = {0xFFE8E8E8, 0xFFFF0000, 0xFFA9A9A9, rqBest, true, 96.0, 1.0, 1.0};
const THighLightedCfgRec DisplaySelectedDefault = {true, dsSolid, {2, muPoint}, 0xFFFF0000, 0x40FF0000};
const THighLightedCfgRec DisplayIdentDefault = {true, dsSolid, {3, muPoint}, 0xFFFF00FF, 0x40FF00FF};
const THighLightedCfgRec DisplayLocalizationDefault = {true, dsSolid, {3, muPoint}, 0xFF0000FF, 0x400000FF};
// Serves both as the fallback for keys missing from the store and as the factory state of the
// page's check boxes. A type listed here still counts only if the layer manager offers it.
const TLayerSet PreviewLayersDefault{ltDst, ltCad, ltWtr, ltGrn, ltCnt};
// Drawing order of the overview map: a type further to the right is drawn later and so lands over
// those before it. Membership here selects nothing, since DrawPreview skips whatever its caller
// left out of Layers.
const TLayerArray PreviewOrder = MakeLayerArray({ltNone, ltRas, ltWms, ltWtr, ltGrn, ltDig, ltDsp, ltPar, ltVlg,
                                                 ltTws, ltReg, ltCad, ltDst, ltSec, ltCnt, ltStn, ltRdn, ltVid,
                                                 ltLgt, ltAdr, ltRef, ltSgf, ltSap, ltGrf, ltMsh});

namespace {

// Joins with a backslash, so Sub("Paint", "Grid") gives Paint\Grid. Name is read as Latin-1, so it
// suits plain section names but not the Czech captions, which go through SubText.
QString Sub(const QString& Section, const char* Name)
{
    return Section + QLatin1Char('\\') + QLatin1String(Name);
}
QString SubText(const QString& Description, const QString& Text) { return Description + QLatin1Char('\\') + Text; }

// The layer types the registry's layer manager offers for the overview map.
TLayerSet OfferedPreviewLayers()
{
    // Without a registry or layer manager the set is empty. Loading then selects no overview
    // layers, saving leaves their stored keys alone and the page shows no check boxes.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetPreviewLayers() : TLayerSet();
}

} // namespace

std::shared_ptr<TPaintMgr> TPaintMgr::Create(const ILocationSourcePtr& LocationSource)
{
    return std::make_shared<TPaintMgr>(LocationSource);
}

// The highlight styles start from their factory records and not from the store, which is first
// read in LoadConfiguration. Of the overlays, only the location one needs the position source.
TPaintMgr::TPaintMgr(const ILocationSourcePtr& LocationSource)
    : FDisplaySelected(THighLightedCfg::Create(DisplaySelectedDefault)),
      FDisplayIdent(THighLightedCfg::Create(DisplayIdentDefault)),
      FDisplayLocalization(THighLightedCfg::Create(DisplayLocalizationDefault)),
      FGrid(std::make_shared<TGridMgr>()),
      FLocation(TLocationMgr::Create(LocationSource)),
      FNavigation(std::make_shared<TNavigationMgr>()),
      FDrawingReport(std::make_shared<TDrawingReportMgr>())
{
}

void TPaintMgr::DrawMap(TWinID WinID, IMapCanvas& MapCanvas)
{
    // The layer manager is reached through Map, so once it is found Map can be used below without
    // another test. The process control may still be null and is tested at each use.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (!layers)
        return;
    const IProcessControlMgrPtr process = Map->GetProcessControl();
    // Problems that the canvas meets inside a layer show on this window's map.
    TDrawingReportMgr* report = FDrawingReport.get();
    // Has to be a named variable: a temporary would end with this statement and the layers would
    // draw outside the scope. The plain pointer suffices because the scope ends with this call, on
    // the early returns too, while the member keeps the report alive.
    const TDrawingProblemScope problems([report](const QString& Text) { report->Add(Text); });
    for (const TLayerType type : layers->GetDrawOrder(WinID)) {
        // Announced before the layer is looked up, so a type in the draw order is reported even
        // when the manager has no layer for it.
        if (process)
            process->StartLayer(LayerTypeCaptions[type]);
        if (const auto layer = layers->GetLayer(type)) {
            const ILayerConfigPtr cfg = layer->Cfg();
            // Quality is set anew for each layer, otherwise one layer's own choice would carry
            // over to the next. A layer without a configuration, or with the common setting, gets
            // the user's RenderQuality.
            switch (cfg ? cfg->GetRenderQuality() : lrqCommon) {
            case lrqStandard:
                MapCanvas.SetQuality(rqStandard);
                break;
            case lrqBest:
                MapCanvas.SetQuality(rqBest);
                break;
            default:
                MapCanvas.SetQuality(FCfg.RenderQuality);
                break;
            }
            try {
                // An abort ends the whole map, not just this layer; what earlier layers have drawn
                // stays on the canvas.
                if (layer->Draw(twPaint, WinID, MapCanvas) == lrAbort)
                    return;
            } catch (const std::exception& e) {
                // A failing layer costs only itself: the problem is reported under the layer's
                // code and the loop goes on with the next type. Exceptions not derived from
                // std::exception still leave the method.
                ReportDrawingProblem(QStringLiteral("TPaintMgr.DrawMap.") + LayerTypeCodes[type] +
                                     QStringLiteral(": ") + ExceptionText(e));
            }
        }
        // Asked between layers, so a cancel that a layer does not notice itself takes effect once
        // that layer has finished.
        if (process && process->Aborted())
            return;
    }
}

// The caller decides the layers through Layers; FPreviewLayers is not consulted here. The quality
// is fixed for the whole picture, regardless of the user's setting and of each layer's own.
void TPaintMgr::DrawPreview(IMapCanvas& MapCanvas, const TLayerSet& Layers)
{
    MapCanvas.SetQuality(rqBest);
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (!layers)
        return;
    for (const TLayerType type : PreviewOrder) {
        if (!Layers.Contains(type))
            continue;
        const auto layer = layers->GetLayer(type);
        if (!layer)
            continue;
        try {
            if (layer->Preview(MapCanvas) == lrAbort)
                return;
        } catch (const std::exception& e) {
            // The overview repaints often: a dialog here would come back at
            // every repaint, so the failure goes to the log only.
            WriteLogLine(mtErr, QStringLiteral("<B>Neočekávaná chyba v modulu TPaintMgr!</B><BR>Zpráva : ") +
                                    ExceptionText(e));
            // Unlike DrawMap, the first failure ends the overview, so one repaint writes at most
            // one line to the log.
            return;
        }
    }
}

void TPaintMgr::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    // Grid and location are not passed the registry, so an overlay that gains rights has to be
    // added here.
    FDrawingReport->RegisterRights(Rights);
    FNavigation->RegisterRights(Rights);
}

void TPaintMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    const TPaintCfgRec& d = PaintCfgDefault;
    FCfg.BackgroundColor = Cfg->ReadLongWord(Section, QStringLiteral("BackgroundColor"), d.BackgroundColor);
    FCfg.ErrorColor = Cfg->ReadLongWord(Section, QStringLiteral("ErrorColor"), d.ErrorColor);
    FCfg.ConflictColor = Cfg->ReadLongWord(Section, QStringLiteral("ConflictColor"), d.ConflictColor);
    // Read as a plain byte and checked before the cast: a number above rqBest gives the factory
    // quality. The test relies on rqBest being the highest value of the enumeration.
    const uint8_t quality = Cfg->ReadByte(Section, QStringLiteral("RenderQuality"), d.RenderQuality);
    FCfg.RenderQuality = quality <= rqBest ? TRenderQuality(quality) : d.RenderQuality;
    FCfg.ResolveConflict = Cfg->ReadBoolean(Section, QStringLiteral("ResolveConflict"), d.ResolveConflict);
    FCfg.PixelZoom = Cfg->ReadFloat(Section, QStringLiteral("PixelZoom"), d.PixelZoom);
    FCfg.PointZoom = Cfg->ReadFloat(Section, QStringLiteral("PointZoom"), d.PointZoom);
    // Kept in a subsection of its own, the same one at which the calibration page is registered.
    FCfg.MonitorResolution =
        Cfg->ReadFloat(Sub(Section, "MonitorResolution"), QStringLiteral("Value"), d.MonitorResolution);
    // Cleared first because the loop only adds types; without this, a second load would keep
    // layers the user has since switched off.
    FPreviewLayers = {};
    const TLayerSet offered = OfferedPreviewLayers();
    const QString preview = Sub(Section, "PreviewLayers");
    for (int t = 0; t < LayerTypeCount; ++t) {
        const auto type = TLayerType(t);
        if (offered.Contains(type) &&
            Cfg->ReadBoolean(preview, LayerTypeCodes[type], PreviewLayersDefault.Contains(type)))
            FPreviewLayers.Include(type);
    }
    FDisplaySelected->LoadConfiguration(Cfg, Sub(Section, "DisplaySelected"));
    FDisplayIdent->LoadConfiguration(Cfg, Sub(Section, "DisplayIdent"));
    FDisplayLocalization->LoadConfiguration(Cfg, Sub(Section, "DisplayLocalization"));
    FGrid->LoadConfiguration(Cfg, Sub(Section, "Grid"));
    FLocation->LoadConfiguration(Cfg, Sub(Section, "Location"));
    FDrawingReport->LoadConfiguration(Cfg, Sub(Section, "DrawingReport"));
    // Navigation receives the section itself and not a subsection, here as in saving and
    // registering, so its key names must not collide with the paint keys above.
    FNavigation->LoadConfiguration(Cfg, Section);
}

void TPaintMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteLongWord(Section, QStringLiteral("BackgroundColor"), FCfg.BackgroundColor);
    Cfg->WriteLongWord(Section, QStringLiteral("ErrorColor"), FCfg.ErrorColor);
    Cfg->WriteLongWord(Section, QStringLiteral("ConflictColor"), FCfg.ConflictColor);
    Cfg->WriteByte(Section, QStringLiteral("RenderQuality"), FCfg.RenderQuality);
    Cfg->WriteBoolean(Section, QStringLiteral("ResolveConflict"), FCfg.ResolveConflict);
    Cfg->WriteFloat(Section, QStringLiteral("PixelZoom"), FCfg.PixelZoom);
    Cfg->WriteFloat(Section, QStringLiteral("PointZoom"), FCfg.PointZoom);
    Cfg->WriteFloat(Sub(Section, "MonitorResolution"), QStringLiteral("Value"), FCfg.MonitorResolution);
    const TLayerSet offered = OfferedPreviewLayers();
    const QString preview = Sub(Section, "PreviewLayers");
    for (int t = 0; t < LayerTypeCount; ++t) {
        const auto type = TLayerType(t);
        // Types not offered now are left unwritten, so a choice stored earlier for such a layer
        // survives the save. Writing them all would overwrite it with False, as loading never
        // includes an unoffered type.
        if (offered.Contains(type))
            Cfg->WriteBoolean(preview, LayerTypeCodes[type], FPreviewLayers.Contains(type));
    }
    FDisplaySelected->SaveConfiguration(Cfg, Sub(Section, "DisplaySelected"));
    FDisplayIdent->SaveConfiguration(Cfg, Sub(Section, "DisplayIdent"));
    FDisplayLocalization->SaveConfiguration(Cfg, Sub(Section, "DisplayLocalization"));
    FGrid->SaveConfiguration(Cfg, Sub(Section, "Grid"));
    FLocation->SaveConfiguration(Cfg, Sub(Section, "Location"));
    FDrawingReport->SaveConfiguration(Cfg, Sub(Section, "DrawingReport"));
    FNavigation->SaveConfiguration(Cfg, Section);
}

void TPaintMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                      const QString& Description)
{
    if (!Cfg)
        return;
    // The callback is bound to no manager object, so the page can be opened whether or not this
    // one still exists.
    Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&ConfigurationActivated),
                       QStringLiteral("Kreslení"));
    // Its layout belongs to the configuration dialog.
    Cfg->RegisterFrame(Sub(Section, "MonitorResolution"), SubText(Description, QStringLiteral("Rozlišení monitoru")),
                       TOnActivateCfgFrame(), cftResolution, QStringLiteral("Kalibrace rozlišení monitoru"));
    FDisplaySelected->RegisterConfiguration(Cfg, Sub(Section, "DisplaySelected"),
                                            QStringLiteral("Atributy zobrazení vybraných objektů"),
                                            SubText(Description, QStringLiteral("Vybrané objekty")));
    FDisplayIdent->RegisterConfiguration(Cfg, Sub(Section, "DisplayIdent"),
                                         QStringLiteral("Atributy zobrazení identifikovaných objektů"),
                                         SubText(Description, QStringLiteral("Identifikované objekty")));
    FDisplayLocalization->RegisterConfiguration(Cfg, Sub(Section, "DisplayLocalization"),
                                                QStringLiteral("Atributy zobrazení vyhledaných objektů"),
                                                SubText(Description, QStringLiteral("Vyhledané objekty")));
    FGrid->RegisterConfiguration(Cfg, Sub(Section, "Grid"), SubText(Description, QStringLiteral("Mřížka")));
    FLocation->RegisterConfiguration(Cfg, Sub(Section, "Location"), SubText(Description, QStringLiteral("Poloha")));
    FDrawingReport->RegisterConfiguration(Cfg, Sub(Section, "DrawingReport"),
                                          SubText(Description, QStringLiteral("Zprávy")));
    FNavigation->RegisterConfiguration(Cfg, Section, Description);
    // Registered at the subsection that loading reads, where each layer's code is the key.
    Cfg->RegisterFrame(Sub(Section, "PreviewLayers"), SubText(Description, QStringLiteral("Přehledová mapa")),
                       TOnActivateCfgUniFrame(&PreviewConfigurationActivated),
                       QStringLiteral("Mapové vrstvy v přehledové mapě"));
}

// The page describes fields by key, caption and factory value and never touches FCfg. The first
// two numbers place a field: ResolveConflict at 2, 1 stands beside the ConflictColor it governs at
// 2, 0.
void TPaintMgr::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    const TPaintCfgRec& d = PaintCfgDefault;
    UniFrame.McColor(0, 0, QStringLiteral("BackgroundColor"), QStringLiteral("Barva pozadí"),
                     QStringLiteral("Barva pozadí mapového okna"), d.BackgroundColor, false);
    UniFrame.McColor(1, 0, QStringLiteral("ErrorColor"), QStringLiteral("Chybová barva"),
                     QStringLiteral("Barva, která se použije, když není k dispozici paleta"), d.ErrorColor, false);
    UniFrame.McColor(2, 0, QStringLiteral("ConflictColor"), QStringLiteral("Nahradní barva"),
                     QStringLiteral("Barva, která se použije, dojde-li ke schodnosti s barvou pozadí"), d.ConflictColor,
                     false);
    UniFrame.Check(2, 1, QStringLiteral("ResolveConflict"), QStringLiteral("Použít"),
                   QStringLiteral("Pokud dojde ke schodnosti s barvou pozadí použít náhradní barvu"),
                   d.ResolveConflict);
    // The default is passed as the number of the quality, so the order of the two texts has to
    // follow the order of the enumeration.
    UniFrame.Combo(3, 0, QStringLiteral("RenderQuality"), QStringLiteral("Kvalita kreslení"),
                   QStringLiteral("Kvalita vyhlazování čar a fontů"),
                   {QStringLiteral("standardní"), QStringLiteral("vysoká")}, 100, d.RenderQuality);
    UniFrame.Float(4, 0, QStringLiteral("PixelZoom"), QStringLiteral("Pixelové rozměry"),
                   QStringLiteral("Zvětšení pixelových rozměru čar a šraf"), 0.1, 10, 0.1, 1, 60, QStringLiteral("x"),
                   d.PixelZoom);
    UniFrame.Float(4, 1, QStringLiteral("PointZoom"), QStringLiteral("Bodové rozměry"),
                   QStringLiteral("Zvětšení bodových rozměru čar a šraf"), 0.1, 10, 0.1, 1, 60, QStringLiteral("x"),
                   d.PointZoom);
}

void TPaintMgr::PreviewConfigurationActivated(ICfgUniFrame& UniFrame)
{
    const TLayerSet offered = OfferedPreviewLayers();
    // Counts only the offered types, so the page has no gaps: if types 2, 5 and 9 are offered,
    // they take rows 0, 1 and 2.
    int row = 0;
    for (int t = 0; t < LayerTypeCount; ++t) {
        const auto type = TLayerType(t);
        // The page's factory values are those of a new configuration.
        if (offered.Contains(type))
            UniFrame.Check(row++, 0, LayerTypeCodes[type], LayerTypeCaptions[type], QString(),
                           PreviewLayersDefault.Contains(type));
    }
}
