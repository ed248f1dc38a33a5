#include "kernel/layers/address/LayerAdrCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"

namespace {

const QString DisplayFormatKey = QStringLiteral("DisplayFormat");
const QString AutoConnectKey = QStringLiteral("AutoConnect");

const TPointLayerNames& Names()
{
    static const TPointLayerNames n = [] {
        TPointLayerNames c;
        c.MissingPileText = TLayerAdrCfg::MissingPileText;
        c.LabelDrawKey = QStringLiteral("NumberDraw");
        c.LabelSub = QStringLiteral("Number");
        c.LayerItem = QStringLiteral("Layer");
        c.SymbolItem = QStringLiteral("AdrSymbol");
        c.LabelItem = QStringLiteral("AdrNumber");
        c.SymbolText = QStringLiteral("symbol");
        c.LabelText = QStringLiteral("číslo adresy");
        c.SubItemsIdent = true;
        c.SymbolAttributes = QStringLiteral("Atributy symbolu");
        c.LabelAttributes = QStringLiteral("Atributy čísla adresy");
        c.SymbolDrawCaption = QStringLiteral("Kreslení symbolu");
        c.LabelDrawCaption = QStringLiteral("Kreslení čísla adresy");
        c.RenderQualities = {QStringLiteral("společná"), QStringLiteral("standardní")};
        c.RenderQualityWidth = 80;
        return c;
    }();
    return n;
}

} // namespace

const TLayerAdrDefaults& TLayerAdrCfg::Defaults()
{
    static const TLayerAdrDefaults d = [] {
        TLayerAdrDefaults c;
        FillDefaults(c, 1);
        c.DisplayFormat = adfBoth;
        c.AutoConnect = false;
        return c;
    }();
    return d;
}

TLayerAdrCfg::TLayerAdrCfg() : TPointLayerCfgOf(ltAdr, Defaults(), Names()) {}

void TLayerAdrCfg::DoOnCreate()
{
    TPointLayerCfg::DoOnCreate();
    FDisplayFormat = Defaults().DisplayFormat;
    FAutoConnect = Defaults().AutoConnect;
}

void TLayerAdrCfg::LoadOwnKeys(const IMapCfgStorage& Cfg, const QString& Section)
{
    const TLayerAdrDefaults& d = Defaults();
    const int32_t format = Cfg.ReadInteger(Section, DisplayFormatKey, int32_t(d.DisplayFormat));
    FDisplayFormat = format >= adfDN && format <= adfBoth ? TAdrDisplayFormat(format) : d.DisplayFormat;
    FAutoConnect = Cfg.ReadBoolean(Section, AutoConnectKey, d.AutoConnect);
}

void TLayerAdrCfg::SaveOwnKeys(IMapCfgStorage& Cfg, const QString& Section)
{
    Cfg.WriteInteger(Section, DisplayFormatKey, int32_t(FDisplayFormat));
    Cfg.WriteBoolean(Section, AutoConnectKey, FAutoConnect);
}

void TLayerAdrCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const TLayerAdrDefaults& d = Defaults();
    FillCommonRows(Frame);
    Frame.Radio(4, 0, DisplayFormatKey, QStringLiteral("Popis čísla adresy tvoří"), QString(),
                {QStringLiteral("Číslo popisné"), QStringLiteral("Číslo orientační"), QStringLiteral("Oboje")},
                int(d.DisplayFormat));
    FillRenderQualityRow(Frame, 5);
    Frame.Check(6, 0, AutoConnectKey, QStringLiteral("Automatické připojení"),
                QStringLiteral("Nevyžadovat potvrzení pro zadání adresy při tvorbě nebo editaci objektu"),
                d.AutoConnect);
}

bool TLayerAdrCfg::PileMissing() const
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerAdr> layer = AdrLayerOf(layers);
    return !layer || !layer->PileExists();
}
