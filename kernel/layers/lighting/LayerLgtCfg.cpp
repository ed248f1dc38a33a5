/*
 * Supplies the lighting layer's texts, keys and default values to the shared point-layer
 * configuration and adds one setting of its own, the colour mode of the symbols. The mode starts
 * from the defaults, is loaded and saved under one key beside the common settings, and is offered
 * as a row on the settings page.
 */
#include "kernel/layers/lighting/LayerLgtCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"

namespace {

const QString SymbolColorModeKey = QStringLiteral("SymbolColorMode");

const TPointLayerNames& Names()
{
    // Built on the first call and not at program start, because it copies static strings of
    // TLayerLgtCfg that must have been constructed by then.
    static const TPointLayerNames n = [] {
        const QString inventoryNumberCaption = QStringLiteral("Atributy inventárního čísla");
        TPointLayerNames c;
        c.MissingPileText = TLayerLgtCfg::MissingPileText;
        c.LabelDrawKey = QStringLiteral("InventoryNumberDraw");
        c.LabelSub = QStringLiteral("InventoryNumber");
        c.LayerItem = TLayerLgtCfg::LayerItem;
        c.SymbolItem = TLayerLgtCfg::SymbolItem;
        c.LabelItem = TLayerLgtCfg::InventoryNumberItem;
        c.SymbolText = QStringLiteral("symbolická značka");
        c.LabelText = QStringLiteral("inventární číslo");
        c.SubItemsIdent = false;
        c.SymbolAttributes = QStringLiteral("Atributy symbolické značky");
        c.LabelAttributes = inventoryNumberCaption;
        c.SymbolDrawCaption = QStringLiteral("Kreslení symbolických značek");
        c.LabelDrawCaption = QStringLiteral("Kreslení inventárních čísel");
        c.RenderQualities = {QStringLiteral("společná"), QStringLiteral("standardní"), QStringLiteral("vysoká")};
        c.RenderQualityWidth = 100;
        return c;
    }();
    return n;
}

} // namespace

const TLayerLgtDefaults& TLayerLgtCfg::Defaults()
{
    static const TLayerLgtDefaults d = [] {
        TLayerLgtDefaults c;
        FillDefaults(c, 4);
        c.SymbolColorMode = lcmCommon;
        return c;
    }();
    return d;
}

TLayerLgtCfg::TLayerLgtCfg() : TPointLayerCfgOf(ltLgt, Defaults(), Names()) {}

void TLayerLgtCfg::DoOnCreate()
{
    TPointLayerCfg::DoOnCreate();
    FSymbolColorMode = Defaults().SymbolColorMode;
}

void TLayerLgtCfg::LoadOwnKeys(const IMapCfgStorage& Cfg, const QString& Section)
{
    const TLayerLgtDefaults& d = Defaults();
    const uint8_t mode = Cfg.ReadByte(Section, SymbolColorModeKey, uint8_t(d.SymbolColorMode));
    // The stored byte is checked before the cast: 0 and 1 are valid modes, while a value such as 7
    // falls back to the default and never becomes an undefined mode.
    FSymbolColorMode = mode <= lcmSelf ? TLgtColorMode(mode) : d.SymbolColorMode;
}

void TLayerLgtCfg::SaveOwnKeys(IMapCfgStorage& Cfg, const QString& Section)
{
    Cfg.WriteByte(Section, SymbolColorModeKey, uint8_t(FSymbolColorMode));
}

void TLayerLgtCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    FillCommonRows(Frame);
    FillRenderQualityRow(Frame, 4);
    // The order of the choices must follow TLgtColorMode, since the row works with the position: 0
    // is the common colour, 1 the symbol's own.
    Frame.Combo(5, 0, SymbolColorModeKey, QStringLiteral("Barva symbolických značek"), QString(),
                {QStringLiteral("společná"), QStringLiteral("vlastní")}, 100, int(Defaults().SymbolColorMode));
}

bool TLayerLgtCfg::PileMissing() const
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerLgt> layer = layers ? layers->GetLgt() : nullptr;
    return layer && !layer->ExistsPileFile();
}
