/*
 * Builds the default settings of two area layers from one recipe. CadCfgDefinition() sets the
 * scale range, line and label look, and each Definition() calls it once and keeps the result in a
 * static. The pile test passed along is a callback that looks up the map and layer when it runs,
 * so the definition itself needs no open map.
 */
#include "kernel/layers/cadaster/CadCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/cadaster/CadTables.h"

TAdminCfgDef CadCfgDefinition(TLayerType Layer, TPaletteColor Color, const QString& PileTable,
                              std::function<bool()> PileExists)
{
    TAdminCfgDef d = TAdminLayerCfg::OneLevel(Layer, TMapScaleRange{100, 400000},
                                              TLineCfg{dsSolid, {3, muDynamic}, Color, 255},
                                              TAdminLayerCfg::Label(20, Color), PileTable, std::move(PileExists));
    // The labels sit on their areas: the page offers no offset.
    d.Texts[0].Hidden = {thHideMove};
    return d;
}

const TAdminCfgDef& TLayerCadCfg::Definition()
{
    static const TAdminCfgDef d = CadCfgDefinition(ltCad, 0, cadtables::CadasterPileTable, [] {
        const ILayerMgrPtr mgr = Map ? Map->GetLayers() : nullptr;
        const std::shared_ptr<ILayerCad> layer = mgr ? mgr->GetCad() : nullptr;
        // A missing map, manager or layer counts as no pile file.
        return layer && layer->ExistsPileFile();
    });
    return d;
}

const TAdminCfgDef& TLayerDstCfg::Definition()
{
    static const TAdminCfgDef d = CadCfgDefinition(ltDst, 5, cadtables::DistrictPileTable, [] {
        const ILayerMgrPtr mgr = Map ? Map->GetLayers() : nullptr;
        const std::shared_ptr<ILayerDst> layer = mgr ? mgr->GetDst() : nullptr;
        return layer && layer->ExistsPileFile();
    });
    return d;
}
