/*
 * Holds a working copy of a layer's defaults and moves it between the stored configuration, the
 * settings page and the layer-display tree. DoOnCreate makes that copy together with the symbol
 * and label objects; until it runs both pointers are null, and the methods that use them skip
 * them. Loading, saving and the page rows meet only through the key names, so a key changed in one
 * place has to change in the others. The tree works by item name instead: WDADefine names the
 * items, and the value methods find the window switch again through DrawCheckOf.
 */
#include "kernel/layers/PointLayerCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/objects/GrfDrawCfg.h"

namespace {

using namespace layercfg;

const QString SymbolDrawKey = QStringLiteral("SymbolDraw");
const QString SymbolSub = QStringLiteral("Symbol");


} // namespace

// Binds references and copies nothing, so a later change in the Defaults or Names object is seen
// by every method that reads them.
TPointLayerCfg::TPointLayerCfg(TLayerType Type, const TPointLayerDefaults& Defaults, const TPointLayerNames& Names)
    : TSwitchedLayerCfg(Type), FDefaults(Defaults), FNames(Names)
{
}

// Writes only into the structure it is given, so a layer can call it while building its defaults
// and then overwrite single values.
void TPointLayerCfg::FillDefaults(TPointLayerDefaults& Defaults, TPaletteColor Color)
{
    TPointLayerDefaults& c = Defaults;
    c.ScaleRange = TMapScaleRange{0, 5000};
    c.Draw = c.Ident = c.SymbolDraw = c.LabelDraw = AllWindows;
    c.Symbol.Rotation = srNonZeroAngle;
    c.Symbol.Height = TMapSize{3.0, muDynamic};
    c.Symbol.Color = Color;
    c.Symbol.Opacity = 255;
    c.Label = ArialLabel({3.0, muDynamic}, {jhCenter, jvTop}, srNonZeroAngle, Color, 1.0);
    c.RenderQuality = lrqCommon;
}

// The values are copied out of FDefaults, so later edits of the switches never reach the defaults
// that loading and the page rows still refer to.
void TPointLayerCfg::DoOnCreate()
{
    const TPointLayerDefaults& d = FDefaults;
    FScaleRange = d.ScaleRange;
    FDraw = d.Draw;
    FIdent = d.Ident;
    FSymbolDraw = d.SymbolDraw;
    FLabelDraw = d.LabelDraw;
    FRenderQuality = d.RenderQuality;
    FSymbolCfg = TObjPointCfg::Create(d.Symbol, LayerType());
    FLabelCfg = TObjTextCfg::Create(d.Label, LayerType());
}

bool TPointLayerCfg::SymbolDrawn(TWinID WinID) const
{
    return WindowChecked(FSymbolDraw, WinID);
}

void TPointLayerCfg::SetSymbolDrawn(TWinID WinID, bool Value)
{
    SetWindowChecked(FSymbolDraw, WinID, Value);
}

bool TPointLayerCfg::LabelDrawn(TWinID WinID) const
{
    return WindowChecked(FLabelDraw, WinID);
}

void TPointLayerCfg::SetLabelDrawn(TWinID WinID, bool Value)
{
    SetWindowChecked(FLabelDraw, WinID, Value);
}

// Each shared read is handed the layer's default, not the present value, so loading again does not
// fall back on settings held from an earlier section.
void TPointLayerCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    const TPointLayerDefaults& d = FDefaults;
    FScaleRange = c.ReadMapScaleRange(Section, ScaleRangeKey, d.ScaleRange);
    FDraw = CfgKeyTable::Read(c, Section, DrawKey, d.Draw);
    FIdent = CfgKeyTable::Read(c, Section, IdentKey, d.Ident);
    FSymbolDraw = CfgKeyTable::Read(c, Section, SymbolDrawKey, d.SymbolDraw);
    FLabelDraw = CfgKeyTable::Read(c, Section, FNames.LabelDrawKey, d.LabelDraw);
    const uint8_t quality = c.ReadByte(Section, RenderQualityKey, uint8_t(d.RenderQuality));
    // A stored byte beyond the last quality must not be cast into the enum: lrqBest itself is
    // accepted, lrqBest + 1 gives the default. The byte is unsigned, so no lower bound needs
    // testing.
    FRenderQuality = quality <= lrqBest ? TLayerRenderQuality(quality) : d.RenderQuality;
    if (FSymbolCfg)
        FSymbolCfg->LoadConfiguration(Cfg, sub(Section, SymbolSub));
    if (FLabelCfg)
        FLabelCfg->LoadConfiguration(Cfg, sub(Section, FNames.LabelSub));
    // Runs last, so the layer's override already finds the shared settings and both attribute
    // objects loaded.
    LoadOwnKeys(c, Section);
}

void TPointLayerCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    c.WriteMapScaleRange(Section, ScaleRangeKey, FScaleRange);
    CfgKeyTable::Write(c, Section, DrawKey, FDraw);
    CfgKeyTable::Write(c, Section, IdentKey, FIdent);
    CfgKeyTable::Write(c, Section, SymbolDrawKey, FSymbolDraw);
    CfgKeyTable::Write(c, Section, FNames.LabelDrawKey, FLabelDraw);
    c.WriteByte(Section, RenderQualityKey, uint8_t(FRenderQuality));
    if (FSymbolCfg)
        FSymbolCfg->SaveConfiguration(Cfg, sub(Section, SymbolSub));
    if (FLabelCfg)
        FLabelCfg->SaveConfiguration(Cfg, sub(Section, FNames.LabelSub));
    SaveOwnKeys(c, Section);
}

void TPointLayerCfg::GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    // The base fills Cfg first; the label display and the symbol rotation then replace its values.
    // In the other order the base could overwrite them.
    TLayerConfig::GetDrawCfg(SharingName, Table, Cfg);
    if (FLabelCfg)
        Cfg.Obj.LabelCfg = FLabelCfg->GetDisplay();
    if (FSymbolCfg)
        Cfg.Obj.SymbolRotation = FSymbolCfg->GetRotation();
}

// ---- the page --------------------------------------------------------------------------

void TPointLayerCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                           const QString& Description)
{
    if (!Cfg)
        return;
    RegisterPage(*this, *Cfg, Section, Description, LayerTypeCaptions[LayerType()]);
    // The subsections are the ones LoadConfiguration and SaveConfiguration use, which ties the
    // attribute pages to the same stored values.
    if (FSymbolCfg)
        FSymbolCfg->RegisterConfiguration(Cfg, sub(Section, SymbolSub), sub(Description, FNames.SymbolAttributes));
    if (FLabelCfg)
        FLabelCfg->RegisterConfiguration(Cfg, sub(Section, FNames.LabelSub), FNames.LabelAttributes,
                                         sub(Description, FNames.LabelAttributes));
}

void TPointLayerCfg::FillCommonRows(ICfgUniFrame& Frame) const
{
    const TPointLayerDefaults& d = FDefaults;
    // A row takes a single default, so the entry at index 0 speaks for all windows; defaults that
    // differ between windows would not show here.
    Frame.WindowCheck(0, 0, DrawKey, QStringLiteral("Kreslení"), QString(), d.Draw[0]);
    Frame.WindowCheck(0, 1, IdentKey, QStringLiteral("Identifikace"), QString(), d.Ident[0]);
    Frame.WindowCheck(1, 0, SymbolDrawKey, FNames.SymbolDrawCaption, QString(), d.SymbolDraw[0]);
    Frame.WindowCheck(2, 0, FNames.LabelDrawKey, FNames.LabelDrawCaption, QString(), d.LabelDraw[0]);
    Frame.ScaleRange(3, 0, ScaleRangeKey, QStringLiteral("Zobrazovat v rozsahu"), QString(), d.ScaleRange);
}

// Row is the caller's choice, so a layer can put its own rows in between; beside FillCommonRows it
// has to be 4 or more, as rows 0 to 3 are taken.
void TPointLayerCfg::FillRenderQualityRow(ICfgUniFrame& Frame, int Row) const
{
    Frame.Combo(Row, 0, RenderQualityKey, QStringLiteral("Kvalita kresby"), QString(), FNames.RenderQualities,
                FNames.RenderQualityWidth, int(FDefaults.RenderQuality));
}

// ---- the layer display branch ----------------------------------------------------------

void TPointLayerCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The items get a weak pointer, so the tree does not keep the configuration alive through it.
    // The object must already be owned by a shared_ptr, otherwise this pointer is empty.
    const std::weak_ptr<TPointLayerCfg> self = weak_from_this();
    const TWdaValueItems items = TWdaValueItems::Of(self);
    const IldItemPtr layerItem =
        items.Add(RootItem, FNames.LayerItem, LayerTypeSigns[LayerType()], LayerTypeCaptions[LayerType()], true, true);
    layerItem->SetTextStyle({fsBold});
    layerItem->SetChangeOrderEnabled(true);
    layerItem->SetCfgFrame(GetCfgSection());

    if (PileMissing()) {
        const IldItemPtr missing = layerItem->AddItem(QString(), QVariant());
        missing->SetText(FNames.MissingPileText);
        missing->SetTextColor(0xFFFF0000u);
        missing->SetTextStyle({fsItalic});
        missing->SetDrawVisible(false);
        missing->SetIdentVisible(false);
        missing->SetActiveVisible(false);
        // Leaves before the symbol and label items are added, so the layer item carries the notice
        // alone.
        return;
    }
    items.Add(layerItem, FNames.SymbolItem, QVariant(), FNames.SymbolText, true, FNames.SubItemsIdent);
    items.Add(layerItem, FNames.LabelItem, QVariant(), FNames.LabelText, true, FNames.SubItemsIdent);
}

// Returns a pointer into this object, so writing through it changes the setting itself. Item must
// not be null; both callers test it first.
TWindowCheck* TPointLayerCfg::DrawCheckOf(const IldItemPtr& Item)
{
    const QString name = Item->Name();
    if (name == FNames.LayerItem)
        return &FDraw;
    if (name == FNames.SymbolItem)
        return &FSymbolDraw;
    if (name == FNames.LabelItem)
        return &FLabelDraw;
    return nullptr;
}

bool TPointLayerCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    if (!Item)
        return false;
    // Identification is one setting for the whole layer, so the item's name is not looked at: the
    // symbol and label items answer from FIdent too.
    if (ActionType == atIdent)
        return WindowChecked(FIdent, WinID);
    // For example, atDraw on the item named FNames.LabelItem reads FLabelDraw; an unknown name, or
    // an action other than these two, gives false.
    const TWindowCheck* check = ActionType == atDraw ? DrawCheckOf(Item) : nullptr;
    return check && WindowChecked(*check, WinID);
}

void TPointLayerCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (!Item)
        return;
    // Switching identification on a symbol or label item therefore switches it for the whole layer
    // in that window.
    if (ActionType == atIdent) {
        SetWindowChecked(FIdent, WinID, Value);
        return;
    }
    // An unknown item or another action yields null here and the call changes nothing.
    if (TWindowCheck* check = ActionType == atDraw ? DrawCheckOf(Item) : nullptr)
        SetWindowChecked(*check, WinID, Value);
}
