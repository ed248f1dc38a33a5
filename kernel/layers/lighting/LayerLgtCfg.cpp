#include "kernel/layers/lighting/LayerLgtCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/objects/GrfDrawCfg.h"

const QString TLayerLgtCfg::MissingPileText = QStringLiteral("Lighting_Pile: soubor nenalezen");
const QString TLayerLgtCfg::LayerItem = QStringLiteral("Layer");
const QString TLayerLgtCfg::SymbolItem = QStringLiteral("Symbol");
const QString TLayerLgtCfg::InventoryNumberItem = QStringLiteral("InventoryNumber");

namespace {

const QString ScaleRangeKey = QStringLiteral("ScaleRange");
const QString DrawKey = QStringLiteral("Draw");
const QString IdentKey = QStringLiteral("Ident");
const QString SymbolDrawKey = QStringLiteral("SymbolDraw");
const QString InventoryNumberDrawKey = QStringLiteral("InventoryNumberDraw");
const QString RenderQualityKey = QStringLiteral("RenderQuality");
const QString SymbolColorModeKey = QStringLiteral("SymbolColorMode");
const QString SymbolSub = QStringLiteral("Symbol");
const QString InventoryNumberSub = QStringLiteral("InventoryNumber");
const QString InventoryNumberCaption = QStringLiteral("Atributy inventárního čísla");
constexpr TWindowCheck AllWindows = {true, true, true, true};

QString sub(const QString& Section, const QString& Sub)
{
    return Section + QLatin1Char('\\') + Sub;
}

} // namespace

const TLayerLgtDefaults& TLayerLgtCfg::Defaults()
{
    static const TLayerLgtDefaults d = [] {
        TLayerLgtDefaults c;
        c.ScaleRange = TMapScaleRange{0, 5000};
        c.Draw = c.Ident = c.SymbolDraw = c.InventoryNumberDraw = AllWindows;
        c.Symbol.Rotation = srNonZeroAngle;
        c.Symbol.Height = TMapSize{3.0, muDynamic};
        c.Symbol.Color = 4;
        c.Symbol.Opacity = 255;
        c.InventoryNumber.FontName = QStringLiteral("Arial");
        c.InventoryNumber.Height = TMapSize{3.0, muDynamic};
        c.InventoryNumber.Justification = TJustification{jhCenter, jvTop};
        c.InventoryNumber.Rotation = srNonZeroAngle;
        c.InventoryNumber.MoveY = 0.0;
        c.InventoryNumber.MoveX = 1.0;
        c.InventoryNumber.Color = 4;
        c.InventoryNumber.Opacity = 255;
        c.RenderQuality = lrqCommon;
        c.SymbolColorMode = lcmCommon;
        return c;
    }();
    return d;
}

void TLayerLgtCfg::DoOnCreate()
{
    const TLayerLgtDefaults& d = Defaults();
    FScaleRange = d.ScaleRange;
    FDraw = d.Draw;
    FIdent = d.Ident;
    FSymbolDraw = d.SymbolDraw;
    FInventoryNumberDraw = d.InventoryNumberDraw;
    FRenderQuality = d.RenderQuality;
    FSymbolColorMode = d.SymbolColorMode;
    FSymbolCfg = TObjPointCfg::Create(d.Symbol, ltLgt);
    FInventoryNumberCfg = TObjTextCfg::Create(d.InventoryNumber, ltLgt);
}

bool TLayerLgtCfg::GetDraw(TWinID WinID)
{
    return WindowChecked(FDraw, WinID);
}

void TLayerLgtCfg::SetDraw(TWinID WinID, bool Value)
{
    SetWindowChecked(FDraw, WinID, Value);
}

bool TLayerLgtCfg::GetIdent(TWinID WinID)
{
    return WindowChecked(FIdent, WinID);
}

void TLayerLgtCfg::SetIdent(TWinID WinID, bool Value)
{
    SetWindowChecked(FIdent, WinID, Value);
}

bool TLayerLgtCfg::GetSymbolDraw(TWinID WinID) const
{
    return WindowChecked(FSymbolDraw, WinID);
}

void TLayerLgtCfg::SetSymbolDraw(TWinID WinID, bool Value)
{
    SetWindowChecked(FSymbolDraw, WinID, Value);
}

bool TLayerLgtCfg::GetInventoryNumberDraw(TWinID WinID) const
{
    return WindowChecked(FInventoryNumberDraw, WinID);
}

void TLayerLgtCfg::SetInventoryNumberDraw(TWinID WinID, bool Value)
{
    SetWindowChecked(FInventoryNumberDraw, WinID, Value);
}

void TLayerLgtCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    const TLayerLgtDefaults& d = Defaults();
    FScaleRange = c.ReadMapScaleRange(Section, ScaleRangeKey, d.ScaleRange);
    FDraw = CfgKeyTable::Read(c, Section, DrawKey, d.Draw);
    FIdent = CfgKeyTable::Read(c, Section, IdentKey, d.Ident);
    FSymbolDraw = CfgKeyTable::Read(c, Section, SymbolDrawKey, d.SymbolDraw);
    FInventoryNumberDraw = CfgKeyTable::Read(c, Section, InventoryNumberDrawKey, d.InventoryNumberDraw);
    const uint8_t quality = c.ReadByte(Section, RenderQualityKey, uint8_t(d.RenderQuality));
    FRenderQuality = quality <= lrqBest ? TLayerRenderQuality(quality) : d.RenderQuality;
    if (FSymbolCfg)
        FSymbolCfg->LoadConfiguration(Cfg, sub(Section, SymbolSub));
    if (FInventoryNumberCfg)
        FInventoryNumberCfg->LoadConfiguration(Cfg, sub(Section, InventoryNumberSub));
    const uint8_t mode = c.ReadByte(Section, SymbolColorModeKey, uint8_t(d.SymbolColorMode));
    FSymbolColorMode = mode <= lcmSelf ? TLgtColorMode(mode) : d.SymbolColorMode;
}

void TLayerLgtCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    c.WriteMapScaleRange(Section, ScaleRangeKey, FScaleRange);
    CfgKeyTable::Write(c, Section, DrawKey, FDraw);
    CfgKeyTable::Write(c, Section, IdentKey, FIdent);
    CfgKeyTable::Write(c, Section, SymbolDrawKey, FSymbolDraw);
    CfgKeyTable::Write(c, Section, InventoryNumberDrawKey, FInventoryNumberDraw);
    c.WriteByte(Section, RenderQualityKey, uint8_t(FRenderQuality));
    if (FSymbolCfg)
        FSymbolCfg->SaveConfiguration(Cfg, sub(Section, SymbolSub));
    if (FInventoryNumberCfg)
        FInventoryNumberCfg->SaveConfiguration(Cfg, sub(Section, InventoryNumberSub));
    c.WriteByte(Section, SymbolColorModeKey, uint8_t(FSymbolColorMode));
}

void TLayerLgtCfg::GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    TLayerConfig::GetDrawCfg(SharingName, Table, Cfg);
    if (FInventoryNumberCfg)
        Cfg.Obj.LabelCfg = FInventoryNumberCfg->GetDisplay();
    if (FSymbolCfg)
        Cfg.Obj.SymbolRotation = FSymbolCfg->GetRotation();
}

// ---- the page --------------------------------------------------------------------------

void TLayerLgtCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    const std::weak_ptr<TLayerLgtCfg> self = weak_from_this();
    Cfg->RegisterFrame(Section, Description,
                       TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) {
                           if (const auto cfg = self.lock())
                               cfg->ConfigurationActivated(Frame);
                       }),
                       LayerTypeCaptions[ltLgt]);
    if (FSymbolCfg)
        FSymbolCfg->RegisterConfiguration(Cfg, sub(Section, SymbolSub),
                                          sub(Description, QStringLiteral("Atributy symbolické značky")));
    if (FInventoryNumberCfg)
        FInventoryNumberCfg->RegisterConfiguration(Cfg, sub(Section, InventoryNumberSub), InventoryNumberCaption,
                                                   sub(Description, InventoryNumberCaption));
}

void TLayerLgtCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const TLayerLgtDefaults& d = Defaults();
    Frame.WindowCheck(0, 0, DrawKey, QStringLiteral("Kreslení"), QString(), d.Draw[0]);
    Frame.WindowCheck(0, 1, IdentKey, QStringLiteral("Identifikace"), QString(), d.Ident[0]);
    Frame.WindowCheck(1, 0, SymbolDrawKey, QStringLiteral("Kreslení symbolických značek"), QString(),
                      d.SymbolDraw[0]);
    Frame.WindowCheck(2, 0, InventoryNumberDrawKey, QStringLiteral("Kreslení inventárních čísel"), QString(),
                      d.InventoryNumberDraw[0]);
    Frame.ScaleRange(3, 0, ScaleRangeKey, QStringLiteral("Zobrazovat v rozsahu"), QString(), d.ScaleRange);
    Frame.Combo(4, 0, RenderQualityKey, QStringLiteral("Kvalita kresby"), QString(),
                {QStringLiteral("společná"), QStringLiteral("standardní"), QStringLiteral("vysoká")}, 100,
                int(d.RenderQuality));
    Frame.Combo(5, 0, SymbolColorModeKey, QStringLiteral("Barva symbolických značek"), QString(),
                {QStringLiteral("společná"), QStringLiteral("vlastní")}, 100, int(d.SymbolColorMode));
}

// ---- the layer display branch ----------------------------------------------------------

void TLayerLgtCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const std::weak_ptr<TLayerLgtCfg> self = weak_from_this();
    const TWdaValueItems items = TWdaValueItems::Of(self);
    const IldItemPtr layerItem =
        items.Add(RootItem, LayerItem, LayerTypeSigns[ltLgt], LayerTypeCaptions[ltLgt], true, true);
    layerItem->SetTextStyle({fsBold});
    layerItem->SetChangeOrderEnabled(true);
    layerItem->SetCfgFrame(GetCfgSection());

    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerLgt> layer = layers ? layers->GetLgt() : nullptr;
    // Without the layer the pile is not known to be missing.
    if (layer && !layer->ExistsPileFile()) {
        const IldItemPtr missing = layerItem->AddItem(QString(), QVariant());
        missing->SetText(MissingPileText);
        missing->SetTextColor(0xFFFF0000u);
        missing->SetTextStyle({fsItalic});
        missing->SetDrawVisible(false);
        missing->SetIdentVisible(false);
        missing->SetActiveVisible(false);
        return;
    }
    items.Add(layerItem, SymbolItem, QVariant(), QStringLiteral("symbolická značka"), true, false);
    items.Add(layerItem, InventoryNumberItem, QVariant(), QStringLiteral("inventární číslo"), true, false);
}

TWindowCheck* TLayerLgtCfg::DrawCheckOf(const IldItemPtr& Item)
{
    const QString name = Item->Name();
    if (name == LayerItem)
        return &FDraw;
    if (name == SymbolItem)
        return &FSymbolDraw;
    if (name == InventoryNumberItem)
        return &FInventoryNumberDraw;
    return nullptr;
}

bool TLayerLgtCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    if (!Item)
        return false;
    if (ActionType == atIdent)
        return WindowChecked(FIdent, WinID);
    const TWindowCheck* check = ActionType == atDraw ? DrawCheckOf(Item) : nullptr;
    return check && WindowChecked(*check, WinID);
}

void TLayerLgtCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (!Item)
        return;
    if (ActionType == atIdent) {
        SetWindowChecked(FIdent, WinID, Value);
        return;
    }
    if (TWindowCheck* check = ActionType == atDraw ? DrawCheckOf(Item) : nullptr)
        SetWindowChecked(*check, WinID, Value);
}
