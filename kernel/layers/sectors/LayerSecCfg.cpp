/*
 * Holds the default looks of the layer and wraps the base's loading and saving so that sizes from
 * a section with the older key are replaced once and the key then disappears.
 */
#include "kernel/layers/sectors/LayerSecCfg.h"

#include "kernel/layers/OlderSizesKey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/sectors/SecFile.h"

namespace {

constexpr double DefaultWidth = 3.0;
constexpr double DefaultHeight = 25.0;
constexpr TPaletteColor DefaultColor = 9;

} // namespace

const TAdminCfgDef& TLayerSecCfg::Definition()
{
    static const TAdminCfgDef d = OneLevel(
        ltSec, TMapScaleRange{100, 400000}, TLineCfg{dsSolid, {DefaultWidth, muDynamic}, DefaultColor, 255},
        Label(DefaultHeight, DefaultColor), sectortables::PileTable, [] {
            // Asked through the map at each call, so the settings hold no pointer to the layer; a
            // missing link in the chain means no pile.
            const ILayerMgrPtr mgr = Map ? Map->GetLayers() : nullptr;
            const std::shared_ptr<ILayerSec> layer = mgr ? mgr->GetSec() : nullptr;
            return layer && layer->GetExistsPileFile();
        });
    return d;
}

void TLayerSecCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TAdminLayerCfg::LoadConfiguration(Cfg, Section);
    // Checked after the base has loaded, or its stored sizes would overwrite the defaults set
    // below.
    if (!Cfg || !Cfg->KeyExists(Section, SymbolScaleKey))
        return;
    Line(0)->SetWidth(TMapSize{DefaultWidth, muDynamic});
    Text(0)->SetHeight(TMapSize{DefaultHeight, muDynamic});
}

void TLayerSecCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TAdminLayerCfg::SaveConfiguration(Cfg, Section);
    // If the key stayed, the next load would reset the sizes just saved.
    if (Cfg)
        DropOlderSizesKey(*Cfg, Section);
}
