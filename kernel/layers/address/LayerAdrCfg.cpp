#include "kernel/layers/address/LayerAdrCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/objects/GrfDrawCfg.h"

const QString TLayerAdrCfg::MissingPileText = QStringLiteral("Address_Pile: soubor nenalezen");

namespace {

const QString ScaleRangeKey = QStringLiteral("ScaleRange");
const QString DrawKey = QStringLiteral("Draw");
const QString IdentKey = QStringLiteral("Ident");
const QString SymbolDrawKey = QStringLiteral("SymbolDraw");
const QString NumberDrawKey = QStringLiteral("NumberDraw");
const QString DisplayFormatKey = QStringLiteral("DisplayFormat");
const QString RenderQualityKey = QStringLiteral("RenderQuality");
const QString AutoConnectKey = QStringLiteral("AutoConnect");
const QString SymbolSub = QStringLiteral("Symbol");
const QString NumberSub = QStringLiteral("Number");
const QString LayerItem = QStringLiteral("Layer");
const QString SymbolItem = QStringLiteral("AdrSymbol");
const QString NumberItem = QStringLiteral("AdrNumber");
constexpr TWindowCheck AllWindows = {true, true, true, true};

QString sub(const QString& Section, const QString& Sub)
{
    return Section + QLatin1Char('\\') + Sub;
}

} // namespace

const TLayerAdrDefaults& TLayerAdrCfg::Defaults()
{
    static const TLayerAdrDefaults d = [] {
        TLayerAdrDefaults c;
        c.ScaleRange = TMapScaleRange{0, 5000};
        c.Draw = c.Ident = c.SymbolDraw = c.NumberDraw = AllWindows;
        c.DisplayFormat = adfBoth;
        c.Symbol.Rotation = srNonZeroAngle;
        c.Symbol.Height = TMapSize{3.0, muDynamic};
        c.Symbol.Color = 1;
        c.Symbol.Opacity = 255;
        c.Number.FontName = QStringLiteral("Arial");
        c.Number.Height = TMapSize{3.0, muDynamic};
        c.Number.Justification = TJustification{jhCenter, jvTop};
        c.Number.Rotation = srNonZeroAngle;
        c.Number.MoveY = 0.0;
        c.Number.MoveX = 1.0;
        c.Number.Color = 1;
        c.Number.Opacity = 255;
        c.RenderQuality = lrqCommon;
        c.AutoConnect = false;
        return c;
    }();
    return d;
}

void TLayerAdrCfg::DoOnCreate()
{
    const TLayerAdrDefaults& d = Defaults();
    FScaleRange = d.ScaleRange;
    FDraw = d.Draw;
    FIdent = d.Ident;
    FSymbolDraw = d.SymbolDraw;
    FNumberDraw = d.NumberDraw;
    FDisplayFormat = d.DisplayFormat;
    FRenderQuality = d.RenderQuality;
    FAutoConnect = d.AutoConnect;
    FSymbolCfg = TObjPointCfg::Create(d.Symbol, ltAdr);
    FNumberCfg = TObjTextCfg::Create(d.Number, ltAdr);
}

bool TLayerAdrCfg::GetDraw(TWinID WinID)
{
    return WindowChecked(FDraw, WinID);
}

void TLayerAdrCfg::SetDraw(TWinID WinID, bool Value)
{
    SetWindowChecked(FDraw, WinID, Value);
}

bool TLayerAdrCfg::GetIdent(TWinID WinID)
{
    return WindowChecked(FIdent, WinID);
}

void TLayerAdrCfg::SetIdent(TWinID WinID, bool Value)
{
    SetWindowChecked(FIdent, WinID, Value);
}

bool TLayerAdrCfg::GetSymbolDraw(TWinID WinID) const
{
    return WindowChecked(FSymbolDraw, WinID);
}

void TLayerAdrCfg::SetSymbolDraw(TWinID WinID, bool Value)
{
    SetWindowChecked(FSymbolDraw, WinID, Value);
}

bool TLayerAdrCfg::GetNumberDraw(TWinID WinID) const
{
    return WindowChecked(FNumberDraw, WinID);
}

void TLayerAdrCfg::SetNumberDraw(TWinID WinID, bool Value)
{
    SetWindowChecked(FNumberDraw, WinID, Value);
}

void TLayerAdrCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    const TLayerAdrDefaults& d = Defaults();
    FScaleRange = c.ReadMapScaleRange(Section, ScaleRangeKey, d.ScaleRange);
    FDraw = CfgKeyTable::Read(c, Section, DrawKey, d.Draw);
    FIdent = CfgKeyTable::Read(c, Section, IdentKey, d.Ident);
    FSymbolDraw = CfgKeyTable::Read(c, Section, SymbolDrawKey, d.SymbolDraw);
    FNumberDraw = CfgKeyTable::Read(c, Section, NumberDrawKey, d.NumberDraw);
    const int32_t format = c.ReadInteger(Section, DisplayFormatKey, int32_t(d.DisplayFormat));
    FDisplayFormat = format >= adfDN && format <= adfBoth ? TAdrDisplayFormat(format) : d.DisplayFormat;
    const uint8_t quality = c.ReadByte(Section, RenderQualityKey, uint8_t(d.RenderQuality));
    FRenderQuality = quality <= lrqBest ? TLayerRenderQuality(quality) : d.RenderQuality;
    FAutoConnect = c.ReadBoolean(Section, AutoConnectKey, d.AutoConnect);
    if (FSymbolCfg)
        FSymbolCfg->LoadConfiguration(Cfg, sub(Section, SymbolSub));
    if (FNumberCfg)
        FNumberCfg->LoadConfiguration(Cfg, sub(Section, NumberSub));
}

void TLayerAdrCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    c.WriteMapScaleRange(Section, ScaleRangeKey, FScaleRange);
    CfgKeyTable::Write(c, Section, DrawKey, FDraw);
    CfgKeyTable::Write(c, Section, IdentKey, FIdent);
    CfgKeyTable::Write(c, Section, SymbolDrawKey, FSymbolDraw);
    CfgKeyTable::Write(c, Section, NumberDrawKey, FNumberDraw);
    c.WriteInteger(Section, DisplayFormatKey, int32_t(FDisplayFormat));
    c.WriteByte(Section, RenderQualityKey, uint8_t(FRenderQuality));
    c.WriteBoolean(Section, AutoConnectKey, FAutoConnect);
    if (FSymbolCfg)
        FSymbolCfg->SaveConfiguration(Cfg, sub(Section, SymbolSub));
    if (FNumberCfg)
        FNumberCfg->SaveConfiguration(Cfg, sub(Section, NumberSub));
}

void TLayerAdrCfg::GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    TLayerConfig::GetDrawCfg(SharingName, Table, Cfg);
    if (FNumberCfg)
        Cfg.Obj.LabelCfg = FNumberCfg->GetDisplay();
    if (FSymbolCfg)
        Cfg.Obj.SymbolRotation = FSymbolCfg->GetRotation();
}

// ---- the page --------------------------------------------------------------------------

void TLayerAdrCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    const std::weak_ptr<TLayerAdrCfg> self = weak_from_this();
    Cfg->RegisterFrame(Section, Description,
                       TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) {
                           if (const auto cfg = self.lock())
                               cfg->ConfigurationActivated(Frame);
                       }),
                       LayerTypeCaptions[ltAdr]);
    if (FSymbolCfg)
        FSymbolCfg->RegisterConfiguration(Cfg, sub(Section, SymbolSub),
                                          sub(Description, QStringLiteral("Atributy symbolu")));
    if (FNumberCfg)
        FNumberCfg->RegisterConfiguration(Cfg, sub(Section, NumberSub), QStringLiteral("Atributy čísla adresy"),
                                          sub(Description, QStringLiteral("Atributy čísla adresy")));
}

void TLayerAdrCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const TLayerAdrDefaults& d = Defaults();
    Frame.WindowCheck(0, 0, DrawKey, QStringLiteral("Kreslení"), QString(), d.Draw[0]);
    Frame.WindowCheck(0, 1, IdentKey, QStringLiteral("Identifikace"), QString(), d.Ident[0]);
    Frame.WindowCheck(1, 0, SymbolDrawKey, QStringLiteral("Kreslení symbolu"), QString(), d.SymbolDraw[0]);
    Frame.WindowCheck(2, 0, NumberDrawKey, QStringLiteral("Kreslení čísla adresy"), QString(), d.NumberDraw[0]);
    Frame.ScaleRange(3, 0, ScaleRangeKey, QStringLiteral("Zobrazovat v rozsahu"), QString(), d.ScaleRange);
    Frame.Radio(4, 0, DisplayFormatKey, QStringLiteral("Popis čísla adresy tvoří"), QString(),
                {QStringLiteral("Číslo popisné"), QStringLiteral("Číslo orientační"), QStringLiteral("Oboje")},
                int(d.DisplayFormat));
    Frame.Combo(5, 0, RenderQualityKey, QStringLiteral("Kvalita kresby"), QString(),
                {QStringLiteral("společná"), QStringLiteral("standardní")}, 80, int(d.RenderQuality));
    Frame.Check(6, 0, AutoConnectKey, QStringLiteral("Automatické připojení"),
                QStringLiteral("Nevyžadovat potvrzení pro zadání adresy při tvorbě nebo editaci objektu"),
                d.AutoConnect);
}

// ---- the layer display branch ----------------------------------------------------------

void TLayerAdrCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const std::weak_ptr<TLayerAdrCfg> self = weak_from_this();
    const TWdaValueItems items = TWdaValueItems::Of(self);
    const IldItemPtr layerItem =
        items.Add(RootItem, LayerItem, LayerTypeSigns[ltAdr], LayerTypeCaptions[ltAdr], true, true);
    layerItem->SetTextStyle({fsBold});
    layerItem->SetChangeOrderEnabled(true);
    layerItem->SetCfgFrame(GetCfgSection());

    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerAdr> layer = AdrLayerOf(layers);
    if (!layer || !layer->PileExists()) {
        const IldItemPtr missing = layerItem->AddItem(QString(), QVariant());
        missing->SetText(MissingPileText);
        missing->SetTextColor(0xFFFF0000u);
        missing->SetTextStyle({fsItalic});
        missing->SetDrawVisible(false);
        missing->SetIdentVisible(false);
        missing->SetActiveVisible(false);
        return;
    }
    items.Add(layerItem, SymbolItem, QVariant(), QStringLiteral("symbol"), true, true);
    items.Add(layerItem, NumberItem, QVariant(), QStringLiteral("číslo adresy"), true, true);
}

bool TLayerAdrCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    if (!Item)
        return false;
    if (ActionType == atIdent)
        return WindowChecked(FIdent, WinID);
    if (ActionType != atDraw)
        return false;
    const QString name = Item->Name();
    if (name == LayerItem)
        return WindowChecked(FDraw, WinID);
    if (name == SymbolItem)
        return WindowChecked(FSymbolDraw, WinID);
    if (name == NumberItem)
        return WindowChecked(FNumberDraw, WinID);
    return false;
}

void TLayerAdrCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (!Item)
        return;
    if (ActionType == atIdent) {
        SetWindowChecked(FIdent, WinID, Value);
        return;
    }
    if (ActionType != atDraw)
        return;
    const QString name = Item->Name();
    if (name == LayerItem)
        SetWindowChecked(FDraw, WinID, Value);
    else if (name == SymbolItem)
        SetWindowChecked(FSymbolDraw, WinID, Value);
    else if (name == NumberItem)
        SetWindowChecked(FNumberDraw, WinID, Value);
}
