/*
 * Draws the map of the active window on a print canvas with the settings held in FCfg, and loads,
 * stores and offers those settings for editing. PrintMap sets up the canvas, draws the layers in
 * their order, then the found and the selected objects, all under one tracked process.
 * LoadConfiguration and SaveConfiguration move FCfg from and to a section of the storage, and
 * CfgActivate builds the controls for the same values. The three share the key constants below, so
 * a new setting needs a key, a read, a write and a control.
 */
#include "kernel/print/PrintMgr.h"

#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowDrawIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QScopeGuard>

namespace {

// These texts are the names under which the values are stored. Changing one cuts the setting off
// from the values already saved under the old name.
const QString KeyBackgroundColor = QStringLiteral("BackgroundColor");
const QString KeyErrorColor = QStringLiteral("ErrorColor");
const QString KeyConflictColor = QStringLiteral("ConflictColor");
const QString KeyResolveConflict = QStringLiteral("ResolveConflict");
const QString KeySaturated = QStringLiteral("Saturated");
const QString KeyMonochrome = QStringLiteral("Monochrome");
const QString KeyBorderSize = QStringLiteral("BorderSize");
const QString KeyBorderColor = QStringLiteral("BorderColor");
const QString KeyBorderFillingHatchStyle = QStringLiteral("BorderFillingHatchStyle");
const QString KeyBorderFillingColor = QStringLiteral("BorderFillingColor");
const QString KeyTileBorderSize = QStringLiteral("TileBorderSize");
const QString KeyTileBorderColor = QStringLiteral("TileBorderColor");
const QString KeyTileOverSize = QStringLiteral("TileOverSize");
const QString KeyTilePreview = QStringLiteral("TilePreview");
const QString KeyShowSelected = QStringLiteral("ShowSelected");
const QString KeyShowLocalized = QStringLiteral("ShowLocalized");
const QString KeyRenderQuality = QStringLiteral("RenderQuality");
const QString KeyPixelZoom = QStringLiteral("PixelZoom");
const QString KeyPointZoom = QStringLiteral("PointZoom");

// Each step may be missing, and the result is then null. A window that is not null therefore also
// proves that Map is set, which PrintMap relies on.
IMapWindowPtr ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const std::shared_ptr<IMapWindows> windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

// The layer's own choice wins over the common quality. A layer without a configuration, or with a
// value other than the two named here, takes Common.
TRenderQuality LayerQuality(const ILayerConfigPtr& Cfg, TRenderQuality Common)
{
    switch (Cfg ? Cfg->GetRenderQuality() : lrqCommon) {
    case lrqStandard:
        return rqStandard;
    case lrqBest:
        return rqBest;
    default:
        return Common;
    }
}

} // namespace

void TPrintMgr::PrintMap(IMapCanvas& MapCanvas)
{
    const IMapWindowPtr window = ActiveWindow();
    // Without an active window the canvas is left untouched and no process is started.
    if (!window)
        return;
    const TWinID winId = window->GetWinID();
    // The canvas gets its colors and zooms before the first layer draws. They hold for the whole
    // print; only the quality is set again, layer by layer.
    MapCanvas.SetBkColor(FCfg.BackgroundColor);
    MapCanvas.SetErrorColor(FCfg.ErrorColor);
    MapCanvas.SetConflictColor(FCfg.ConflictColor);
    MapCanvas.SetResolveConflict(FCfg.ResolveConflict);
    MapCanvas.SetMonochrome(FCfg.Monochrome);
    MapCanvas.SetSaturated(FCfg.Saturated);
    MapCanvas.SetQuality(FCfg.RenderQuality);
    MapCanvas.SetPixelZoom(FCfg.PixelZoom);
    MapCanvas.SetPointZoom(FCfg.PointZoom);

    // Map is used without a check from here on, since ActiveWindow found a window through it. The
    // process control itself may be missing, so every use of it is guarded.
    const IProcessControlMgrPtr process = Map->GetProcessControl();
    // Window numbers start at 0 inside the program and at 1 for the user: the window with the id 0
    // is announced as number 1.
    if (process)
        process->Start(QStringLiteral("Tisk - okno č. %1").arg(int(winId) + 1));
    // A layer that raises must not leave a tracked process running: the
    // tool bars stay disabled while one runs.
    const auto stop = qScopeGuard([&process] {
        if (process)
            process->Stop();
    });
    const ILayerMgrPtr layers = Map->GetLayers();
    if (layers) {
        for (const TLayerType type : layers->GetDrawOrder(winId)) {
            // Announced before the layer is looked up, so a type in the draw order that has no
            // layer is reported too and then skipped.
            if (process)
                process->StartLayer(LayerTypeCaptions[type]);
            const auto layer = layers->GetLayer(type);
            if (!layer)
                continue;
            // Set anew for each layer, so one layer's choice does not carry over to the next: with
            // a common rqStandard, a layer set to lrqBest draws in rqBest and a following layer
            // without a choice of its own is back at rqStandard.
            MapCanvas.SetQuality(LayerQuality(layer->Cfg(), FCfg.RenderQuality));
            // Only lrAbort ends the loop; after any other result the next layer is drawn. The
            // break leaves just the layers, not the method.
            if (layer->Draw(twPrint, winId, MapCanvas) == lrAbort)
                break;
        }
    }
    // The found and the selected objects are the point of many prints: they
    // are drawn also after the user stopped the layers.
    if (FCfg.ShowLocalized) {
        // The cast gives null both when there is no localization and when it does not offer
        // ILocalizationDraw; the found objects are then left out without an error.
        const auto found = std::dynamic_pointer_cast<ILocalizationDraw>(Map->GetLocalization());
        if (found && found->HasFoundObjects()) {
            if (process)
                process->StartLayer(QStringLiteral("Vyhledané objekty"));
            found->DrawFoundObjects(winId, MapCanvas);
        }
    }
    if (FCfg.ShowSelected) {
        const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
        const auto grfDraw = std::dynamic_pointer_cast<IGrfSelectDraw>(grf);
        // A null grf makes grfDraw null too, so testing grfDraw first also covers the calls on
        // grf. The order of the conditions matters.
        if (grfDraw && grf->IsActiveFile() && grf->SelectCount() > 0) {
            if (process)
                process->StartLayer(QStringLiteral("Vybrané objekty"));
            grfDraw->DrawSelect(winId, MapCanvas);
        }
    }
}

// Without a storage the settings in use stay as they are, and no defaults are set.
void TPrintMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const TPrintCfgRec& d = PrintCfgDefault;
    // The values are gathered in a local record and reach FCfg only by the last assignment. A read
    // that throws halfway leaves the former settings whole instead of a mix of old and new.
    TPrintCfgRec c;
    c.BackgroundColor = Cfg->ReadColor(Section, KeyBackgroundColor, d.BackgroundColor);
    c.ErrorColor = Cfg->ReadColor(Section, KeyErrorColor, d.ErrorColor);
    c.ConflictColor = Cfg->ReadColor(Section, KeyConflictColor, d.ConflictColor);
    c.ResolveConflict = Cfg->ReadBoolean(Section, KeyResolveConflict, d.ResolveConflict);
    c.Saturated = Cfg->ReadBoolean(Section, KeySaturated, d.Saturated);
    c.Monochrome = Cfg->ReadBoolean(Section, KeyMonochrome, d.Monochrome);
    c.BorderSize = Cfg->ReadMapSize(Section, KeyBorderSize, d.BorderSize);
    c.BorderColor = Cfg->ReadColor(Section, KeyBorderColor, d.BorderColor);
    // Read as a full integer, because the record keeps the style in one byte and a plain cast
    // would wrap: 300 would become 44 and pass for a valid style. A value outside 0 to 255 gives
    // the default instead.
    const int32_t hatch = Cfg->ReadInteger(Section, KeyBorderFillingHatchStyle, d.BorderFillingHatchStyle);
    c.BorderFillingHatchStyle = hatch >= 0 && hatch <= 255 ? uint8_t(hatch) : d.BorderFillingHatchStyle;
    c.BorderFillingColor = Cfg->ReadColor(Section, KeyBorderFillingColor, d.BorderFillingColor);
    c.TileBorderSize = Cfg->ReadMapSize(Section, KeyTileBorderSize, d.TileBorderSize);
    c.TileBorderColor = Cfg->ReadColor(Section, KeyTileBorderColor, d.TileBorderColor);
    c.TileOverSize = Cfg->ReadFloat(Section, KeyTileOverSize, d.TileOverSize);
    c.TilePreview = Cfg->ReadBoolean(Section, KeyTilePreview, d.TilePreview);
    c.ShowSelected = Cfg->ReadBoolean(Section, KeyShowSelected, d.ShowSelected);
    c.ShowLocalized = Cfg->ReadBoolean(Section, KeyShowLocalized, d.ShowLocalized);
    // A stored quality the canvas does not know would reach it as garbage.
    const uint8_t quality = Cfg->ReadByte(Section, KeyRenderQuality, uint8_t(d.RenderQuality));
    // The byte has no sign, so only the upper bound needs a test. The test treats rqBest as the
    // highest quality; a higher one added to TRenderQuality would be replaced by the default here
    // until the bound is moved.
    c.RenderQuality = quality <= rqBest ? TRenderQuality(quality) : d.RenderQuality;
    c.PixelZoom = Cfg->ReadFloat(Section, KeyPixelZoom, d.PixelZoom);
    c.PointZoom = Cfg->ReadFloat(Section, KeyPointZoom, d.PointZoom);
    FCfg = c;
}

// Each value is written with the counterpart of the call that LoadConfiguration reads it with, the
// hatch style as an integer and the quality as a byte. Changing the type on one side means
// changing it on the other. All settings are written, also those equal to their defaults.
void TPrintMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    Cfg->WriteColor(Section, KeyBackgroundColor, FCfg.BackgroundColor);
    Cfg->WriteColor(Section, KeyErrorColor, FCfg.ErrorColor);
    Cfg->WriteColor(Section, KeyConflictColor, FCfg.ConflictColor);
    Cfg->WriteBoolean(Section, KeyResolveConflict, FCfg.ResolveConflict);
    Cfg->WriteBoolean(Section, KeySaturated, FCfg.Saturated);
    Cfg->WriteBoolean(Section, KeyMonochrome, FCfg.Monochrome);
    Cfg->WriteMapSize(Section, KeyBorderSize, FCfg.BorderSize);
    Cfg->WriteColor(Section, KeyBorderColor, FCfg.BorderColor);
    Cfg->WriteInteger(Section, KeyBorderFillingHatchStyle, FCfg.BorderFillingHatchStyle);
    Cfg->WriteColor(Section, KeyBorderFillingColor, FCfg.BorderFillingColor);
    Cfg->WriteMapSize(Section, KeyTileBorderSize, FCfg.TileBorderSize);
    Cfg->WriteColor(Section, KeyTileBorderColor, FCfg.TileBorderColor);
    Cfg->WriteFloat(Section, KeyTileOverSize, FCfg.TileOverSize);
    Cfg->WriteBoolean(Section, KeyTilePreview, FCfg.TilePreview);
    Cfg->WriteBoolean(Section, KeyShowSelected, FCfg.ShowSelected);
    Cfg->WriteBoolean(Section, KeyShowLocalized, FCfg.ShowLocalized);
    Cfg->WriteByte(Section, KeyRenderQuality, uint8_t(FCfg.RenderQuality));
    Cfg->WriteFloat(Section, KeyPixelZoom, FCfg.PixelZoom);
    Cfg->WriteFloat(Section, KeyPointZoom, FCfg.PointZoom);
}

// Works from PrintCfgDefault alone and does not touch FCfg, so the values passed here are the
// defaults and not the settings in use. The keys tie the controls to the stored values. The first
// two numbers of the calls form a pair that does not repeat in this method; a new control should
// take a free one.
void TPrintMgr::CfgActivate(ICfgUniFrame& Frame)
{
    const TPrintCfgRec& d = PrintCfgDefault;
    Frame.McColor(0, 0, KeyBackgroundColor, QStringLiteral("Barva pozadí"), QStringLiteral("Barva pozadí mapového okna"),
                  d.BackgroundColor, false);
    Frame.McColor(1, 0, KeyErrorColor, QStringLiteral("Chybová barva"),
                  QStringLiteral("Barva, která se použije, když není k dispozici paleta"), d.ErrorColor, false);
    Frame.McColor(2, 0, KeyConflictColor, QStringLiteral("Náhradní barva"),
                  QStringLiteral("Barva, která se použije, dojde-li ke schodností s barvou pozadí"), d.ConflictColor,
                  false);
    Frame.Check(2, 1, KeyResolveConflict, QStringLiteral("Použít"),
                QStringLiteral("Pokud dojde ke schodnosti s barvou pozadí použít náhradní barvu"), d.ResolveConflict);
    Frame.Check(3, 0, KeyMonochrome, QStringLiteral("Černobílý tisk"), QStringLiteral("Černobílý / barevný tisk"),
                d.Monochrome);
    Frame.Check(3, 1, KeySaturated, QStringLiteral("Syté barvy"), QStringLiteral("Zakázat průhledné barvy"),
                d.Saturated);
    Frame.MapSize(4, 0, KeyBorderSize, QStringLiteral("Rámeček oblasti"),
                  QStringLiteral("Velikost rámečku tiskové oblasti"), msrZeroPositive, d.BorderSize);
    Frame.McColor(5, 0, KeyBorderColor, QStringLiteral("Barva rámečku oblasti"),
                  QStringLiteral("Barva rámečku tiskové oblasti"), d.BorderColor, true);
    // The record keeps the style as a plain byte, so it is cast to the enumeration that the
    // control takes.
    Frame.HatchStyle(6, 0, KeyBorderFillingHatchStyle, QStringLiteral("Vzorek výplně oblasti"),
                     QStringLiteral("Vzorek výplně tiskové oblasti"), TMCHatchStyle(d.BorderFillingHatchStyle));
    Frame.McColor(7, 0, KeyBorderFillingColor, QStringLiteral("Barva výplně oblasti"),
                  QStringLiteral("Barva výplně tiskové oblasti"), d.BorderFillingColor, true);
    Frame.MapSize(8, 0, KeyTileBorderSize, QStringLiteral("Rámeček dlaždice"),
                  QStringLiteral("Velikost rámečku tiskové dlaždice"), msrZeroPositive, d.TileBorderSize);
    Frame.McColor(9, 0, KeyTileBorderColor, QStringLiteral("Barva rámečku dlaždice"),
                  QStringLiteral("Barva rámečku a čísla pořadí tiskové dlaždice"), d.TileBorderColor, true);
    Frame.Float(10, 0, KeyTileOverSize, QStringLiteral("Přesah dlaždice"), QStringLiteral("Přesah dlaždicového tisku"),
                0, 1000, 5, 1, 60, QStringLiteral("mm"), d.TileOverSize);
    Frame.Check(10, 1, KeyTilePreview, QStringLiteral("Klad listů"), QStringLiteral("Klad listů"), d.TilePreview);
    Frame.Check(11, 0, KeyShowSelected, QStringLiteral("Vybrané objekty"), QStringLiteral("Zvýraznit vybrané objekty"),
                d.ShowSelected);
    Frame.Check(11, 1, KeyShowLocalized, QStringLiteral("Vyhledané objekty"),
                QStringLiteral("Zvýraznit vyhledané objekty"), d.ShowLocalized);
    // The default is passed as a TRenderQuality value, so the texts have to stand in the order of
    // that enumeration. LoadConfiguration turns the stored number straight back into it.
    Frame.Combo(12, 0, KeyRenderQuality, QStringLiteral("Kvalita kreslení"),
                QStringLiteral("Kvalita vyhlazování čar a fontů"),
                {QStringLiteral("standardní"), QStringLiteral("vysoká")}, 100, d.RenderQuality);
    // This control and the next one carry the same numbers and differ in their key: PixelZoom and
    // PointZoom are kept apart and reach the canvas through separate calls in PrintMap.
    Frame.Float(13, 0, KeyPixelZoom, QStringLiteral("Pixelové rozměry"),
                QStringLiteral("Zvětšení pixelových rozměru čar a šraf"), 0.1, 10, 0.1, 1, 60, QStringLiteral("x"),
                d.PixelZoom);
    Frame.Float(13, 1, KeyPointZoom, QStringLiteral("Bodové rozměry"),
                QStringLiteral("Zvětšení bodových rozměru čar a šraf"), 0.1, 10, 0.1, 1, 60, QStringLiteral("x"),
                d.PointZoom);
}

void TPrintMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                      const QString& Description)
{
    // Without a registry nothing is registered. The callback is passed with no TPrintMgr object
    // bound to it, so the registration does not depend on how long one lives. Section should be
    // the one given to LoadConfiguration and SaveConfiguration, so that the page and the print
    // work on the same values.
    if (Reg)
        Reg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&TPrintMgr::CfgActivate),
                           QStringLiteral("Tisk"));
}
