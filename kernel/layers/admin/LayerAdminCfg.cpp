/*
 * Turns a table of switches, line and label looks, page rows and tree items into the settings of
 * an area layer. The static Definition of a layer supplies the table, which the constructor copies
 * into FDef; DoOnCreate then builds the look objects from it. Loading, saving, page registration
 * and the display tree all walk the same lists, so positions in FChecks, FLines and FTexts have to
 * match those in FDef. Tree switches come back by item name, which ItemCheck turns into an index
 * into FChecks for Check and SetCheck.
 */
#include "kernel/layers/admin/LayerAdminCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/admin/AdminTables.h"

namespace {

using namespace layercfg;

const QString LocalizationModeKey = QStringLiteral("LocalizationMode");


// Spreads one default over the four window slots, so true becomes {true, true, true, true}.
TWindowCheck allWindows(bool Value)
{
    return {Value, Value, Value, Value};
}

// Null while there is no Map, so callers test the result before asking it for a layer.
ILayerMgrPtr layerMgr()
{
    return Map ? Map->GetLayers() : nullptr;
}

} // namespace

TTextCfg TAdminLayerCfg::Label(double Height, TPaletteColor Color)
{
    return layercfg::ArialLabel({Height, muDynamic}, {jhCenter, jvCenter}, srNonZeroAngle, Color);
}

// The positions in Checks are a contract: TOneLevelCfg reads them through its enum as 0 draw, 1
// border, 2 label, 3 identification. Reordering the list without the enum would make the getters
// answer for the wrong switch.
TAdminCfgDef TAdminLayerCfg::OneLevel(TLayerType Layer, const TMapScaleRange& ScaleRange, const TLineCfg& Line,
                                      const TTextCfg& Text, const QString& PileTable, std::function<bool()> PileExists)
{
    // The 0 and 3 after the empty check list are the indexes of "Draw" and "Ident". The later 2,
    // -1, 3 are page rows: the checks take rows 0 and 1, the scale range row 2 and the render
    // quality row 3, with no localization choice.
    TAdminCfgDef d{Layer, ScaleRange, {}, 0, 3, {}, {}, {}, 2, -1, 3, PileTable, std::move(PileExists)};
    d.Checks = {
        {QStringLiteral("Draw"), true, QStringLiteral("Kreslení"), 0, 0},
        {QStringLiteral("BorderDraw"), true, QStringLiteral("Kreslení hranice"), 1, 0},
        {QStringLiteral("LabelDraw"), false, QStringLiteral("Kreslení popisky"), 1, 1},
        {QStringLiteral("Ident"), true, QStringLiteral("Identifikace"), 0, 1},
    };
    d.Lines = {{QStringLiteral("Display"), Line, QStringLiteral("Atributy")}};
    d.Texts = {{QStringLiteral("Label"), Text, QStringLiteral("Popiska"), QStringLiteral("Atributy popisky")}};
    // Either item identifies with the layer's own switch.
    d.Items = {{QStringLiteral("Border"), QStringLiteral("hranice"), -1, 1, 3, false},
               {QStringLiteral("Label"), QStringLiteral("popiska"), -1, 2, 3, false}};
    return d;
}

// Reads the defaults from FDef, as Def has been moved from by the time the body runs. FChecks gets
// one entry per check here, which lets loading and saving index it by FDef.Checks.
TAdminLayerCfg::TAdminLayerCfg(TAdminCfgDef Def) : TLayerConfig(Def.Layer), FDef(std::move(Def))
{
    FScaleRange = FDef.ScaleRange;
    for (const TAdminCheckDef& c : FDef.Checks)
        FChecks << allWindows(c.Default);
}

// Builds the looks in table order, so that FLines[i] belongs to FDef.Lines[i] and FTexts[i] to
// FDef.Texts[i]. Line and Text index these lists without a range test, so they must not be called
// before this has run.
void TAdminLayerCfg::DoOnCreate()
{
    for (const TAdminLineDef& l : FDef.Lines)
        FLines << TObjLineCfg::Create(l.Default, FDef.Layer);
    for (const TAdminTextDef& t : FDef.Texts)
        FTexts << TObjTextCfg::Create(t.Default, FDef.Layer, t.Hidden);
}

// The tests run left to right, so the element is read only once both the index and the window are
// known to be good. An index of -1, meaning no switch, therefore reads as false.
bool TAdminLayerCfg::Check(int Index, TWinID WinID) const
{
    int window = 0;
    return Index >= 0 && Index < FChecks.size() && WinIDIndex(WinID, window) && FChecks[Index][size_t(window)];
}

// Ignores a bad index or window, so a tree item without a switch can be set with no effect.
void TAdminLayerCfg::SetCheck(int Index, TWinID WinID, bool Value)
{
    int window = 0;
    if (Index >= 0 && Index < FChecks.size() && WinIDIndex(WinID, window))
        FChecks[Index][size_t(window)] = Value;
}

// Without a storage the current values stay as they are. The defaults passed along come from the
// table, not from the current values, so a second load does not carry over what an earlier one
// read.
void TAdminLayerCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    FScaleRange = c.ReadMapScaleRange(Section, ScaleRangeKey, FDef.ScaleRange);
    for (int i = 0; i < FDef.Checks.size(); ++i)
        FChecks[i] = CfgKeyTable::Read(c, Section, FDef.Checks[i].Key, allWindows(FDef.Checks[i].Default));
    if (FDef.LocalizationRow >= 0) {
        const uint8_t mode = c.ReadByte(Section, LocalizationModeKey, uint8_t(lmVillage));
        // The stored byte is checked before the cast: 1 gives lmAuto, while 2 or more falls back
        // to lmVillage.
        FLocalizationMode = mode <= lmAuto ? TLocalizationMode(mode) : lmVillage;
    }
    FRenderQuality = ReadRenderQuality(c, Section, lrqCommon);
    for (int i = 0; i < FLines.size(); ++i)
        FLines[i]->LoadConfiguration(Cfg, sub(Section, FDef.Lines[i].Sub));
    for (int i = 0; i < FTexts.size(); ++i)
        FTexts[i]->LoadConfiguration(Cfg, sub(Section, FDef.Texts[i].Sub));
}

void TAdminLayerCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    c.WriteMapScaleRange(Section, ScaleRangeKey, FScaleRange);
    for (int i = 0; i < FDef.Checks.size(); ++i)
        CfgKeyTable::Write(c, Section, FDef.Checks[i].Key, FChecks[i]);
    // Same condition as in loading, so layers without the choice neither read nor write this key.
    if (FDef.LocalizationRow >= 0)
        c.WriteByte(Section, LocalizationModeKey, uint8_t(FLocalizationMode));
    c.WriteByte(Section, RenderQualityKey, uint8_t(FRenderQuality));
    for (int i = 0; i < FLines.size(); ++i)
        FLines[i]->SaveConfiguration(Cfg, sub(Section, FDef.Lines[i].Sub));
    for (int i = 0; i < FTexts.size(); ++i)
        FTexts[i]->SaveConfiguration(Cfg, sub(Section, FDef.Texts[i].Sub));
}

void TAdminLayerCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                           const QString& Description)
{
    if (!Cfg)
        return;
    RegisterPage(*this, *Cfg, Section, Description, LayerTypeCaptions[FDef.Layer]);
    // A look's page must be registered under the very subsection that loading and saving use, or
    // its edits would land where nothing reads them.
    for (int i = 0; i < FLines.size(); ++i)
        FLines[i]->RegisterConfiguration(Cfg, sub(Section, FDef.Lines[i].Sub), sub(Description, FDef.Lines[i].Page));
    for (int i = 0; i < FTexts.size(); ++i)
        FTexts[i]->RegisterConfiguration(Cfg, sub(Section, FDef.Texts[i].Sub), FDef.Texts[i].Caption,
                                         sub(Description, FDef.Texts[i].Page));
}

// The editors are tied to the settings by key alone, so the keys and defaults here have to agree
// with those used in loading.
void TAdminLayerCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    for (const TAdminCheckDef& c : FDef.Checks)
        Frame.WindowCheck(c.Row, c.Column, c.Key, c.Caption, QString(), c.Default);
    Frame.ScaleRange(FDef.ScaleRangeRow, 0, ScaleRangeKey, QStringLiteral("Zobrazovat v rozsahu"), QString(),
                     FDef.ScaleRange);
    // The choices stand in the order of TLocalizationMode: the first is lmVillage (0), the second
    // lmAuto (1).
    if (FDef.LocalizationRow >= 0)
        Frame.Combo(FDef.LocalizationRow, 0, LocalizationModeKey, QStringLiteral("Způsob vyhledávání"),
                    QStringLiteral("vyhledá objekt obce/objekt obce s rozšířenou působností pokud existuje"),
                    {QStringLiteral("obce"), QStringLiteral("obce s rozšířenou působností")}, 200, lmVillage);
    RenderQualityRow(Frame, FDef.RenderQualityRow, lrqCommon);
}

void TAdminLayerCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The handlers hold only a weak reference, so the tree does not keep the settings alive. Once
    // the settings are gone, a load answers false and a save does nothing. The object must be
    // owned by a shared_ptr for the reference to lock at all.
    const std::weak_ptr<TAdminLayerCfg> self = weak_from_this();
    const TWdaLoadValueEvent load = [self](TWdaActionType a, const IldItemPtr& i, TWinID w) {
        const auto cfg = self.lock();
        return cfg && cfg->WDALoadValue(a, i, w);
    };
    const TWdaSaveValueEvent save = [self](TWdaActionType a, const IldItemPtr& i, TWinID w, bool v) {
        if (const auto cfg = self.lock())
            cfg->WDASaveValue(a, i, w, v);
    };
    // All items share the same two handlers; what tells them apart later is the name given here.
    const auto add = [&](const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, const QString& Text,
                         bool Draw, bool Ident) {
        IldItemPtr item = Parent->AddItem(Name, Tag);
        item->SetText(Text);
        item->SetDrawVisible(Draw);
        item->SetIdentVisible(Ident);
        item->SetActiveVisible(false);
        item->SetOnLoadValue(load);
        item->SetOnSaveValue(save);
        return item;
    };
    const IldItemPtr layerItem = LayerItemStyle(
        add(RootItem, LayerItem, LayerTypeSigns[FDef.Layer], LayerTypeCaptions[FDef.Layer], true, true),
        GetCfgSection());

    // Asked each time the branch is built. An empty function counts as a missing table, since
    // calling it would throw. The layer item is kept, but the error item then replaces its parts.
    if (!FDef.PileExists || !FDef.PileExists()) {
        AddPileMissingItem(layerItem, FDef.PileTable + QStringLiteral(": soubor nenalezen"));
        return;
    }
    QList<IldItemPtr> items;
    // A parent is looked up among the items already added, so it has to come earlier in FDef.Items
    // than its children.
    for (const TAdminItemDef& i : FDef.Items)
        items << add(i.Parent < 0 ? layerItem : items[i.Parent], i.Name, QVariant(), i.Text, i.DrawCheck >= 0,
                     i.IdentVisible);
}

// Matches by name and takes the first hit, so names in FDef.Items must be unique and differ from
// "Layer". For the municipalities, "VillageBorder" gives 7 (ckVillageBorderDraw) for atDraw and -1
// for atIdent.
int TAdminLayerCfg::ItemCheck(TWdaActionType ActionType, const IldItemPtr& Item) const
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return -1;
    const QString name = Item->Name();
    const bool draw = ActionType == atDraw;
    if (name == LayerItem)
        return draw ? FDef.DrawCheck : FDef.IdentCheck;
    for (const TAdminItemDef& i : FDef.Items)
        if (i.Name == name)
            return draw ? i.DrawCheck : i.IdentCheck;
    return -1;
}

bool TAdminLayerCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    return Check(ItemCheck(ActionType, Item), WinID);
}

void TAdminLayerCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    SetCheck(ItemCheck(ActionType, Item), WinID, Value);
}

// ---------------------------------------------------------------- the three layers

const TAdminCfgDef& TLayerRegCfg::Definition()
{
    // Built once, on the first call. The lambda is stored rather than run, so the manager is
    // looked up whenever PileExists is called and may appear after the table is built.
    static const TAdminCfgDef d = OneLevel(
        ltReg, TMapScaleRange{10000, 0}, TLineCfg{dsSolid, {10, muDynamic}, 4, 255}, Label(100, 4), admintables::RegionPileTable, [] {
            const ILayerMgrPtr mgr = layerMgr();
            const std::shared_ptr<ILayerReg> layer = mgr ? mgr->GetReg() : nullptr;
            return layer && layer->PileFileExists();
        });
    return d;
}

const TAdminCfgDef& TLayerTwsCfg::Definition()
{
    static const TAdminCfgDef d = OneLevel(
        ltTws, TMapScaleRange{10000, 0}, TLineCfg{dsSolid, {8, muDynamic}, 3, 128}, Label(80, 3), admintables::TownshipPileTable, [] {
            const ILayerMgrPtr mgr = layerMgr();
            const std::shared_ptr<ILayerTws> layer = mgr ? mgr->GetTws() : nullptr;
            return layer && layer->PileFileExists();
        });
    return d;
}

const TAdminCfgDef& TLayerVlgCfg::Definition()
{
    // Filled inside a lambda called on the spot, so the static is complete before anyone can see
    // it. Rows 5, 6 and 7 follow the checks, which take rows 0 to 4.
    static const TAdminCfgDef d = [] {
        TAdminCfgDef v{ltVlg, TMapScaleRange{5000, 600000}, {}, ckDraw, ckIdent, {}, {}, {}, 5, 6, 7,
                       admintables::VillagePileTable, [] {
                           const ILayerMgrPtr mgr = layerMgr();
                           const std::shared_ptr<ILayerVlg> layer = mgr ? mgr->GetVlg() : nullptr;
                           return layer && layer->PileFileExists();
                       }};
        // Must keep the order of the enum in TLayerVlgCfg: "VillageECIdent" is the sixth entry and
        // ckEcIdent is 5. A new check needs its enumerator at the same position.
        v.Checks = {
            {QStringLiteral("Draw"), true, QStringLiteral("Kreslení"), 0, 0},
            {QStringLiteral("Ident"), true, QStringLiteral("Identifikace"), 0, 1},
            {QStringLiteral("VillageECDraw"), true, QStringLiteral("Kreslení obcí s RP"), 1, 0},
            {QStringLiteral("VillageECBorderDraw"), true, QStringLiteral("Kreslení hranic obcí s RP"), 2, 0},
            {QStringLiteral("VillageECLabelDraw"), false, QStringLiteral("Kreslení popisu obcí s RP"), 2, 1},
            {QStringLiteral("VillageECIdent"), true, QStringLiteral("Identifikace obcí s RP"), 1, 1},
            {QStringLiteral("VillageDraw"), true, QStringLiteral("Kreslení obcí"), 3, 0},
            {QStringLiteral("VillageBorderDraw"), true, QStringLiteral("Kreslení hranic obcí"), 4, 0},
            {QStringLiteral("VillageLabelDraw"), false, QStringLiteral("Kreslení popisu obcí"), 4, 1},
            {QStringLiteral("VillageIdent"), true, QStringLiteral("Identifikace obcí"), 3, 1},
        };
        // The order follows lnEC, lnVillage here and txEC, txVillage in the texts below.
        v.Lines = {{QStringLiteral("DisplayVillageEC"), TLineCfg{dsSolid, {5, muDynamic}, 6, 255},
                    QStringLiteral("Atributy obcí s RP")},
                   {QStringLiteral("DisplayVillage"), TLineCfg{dsSolid, {3, muDynamic}, 36, 255},
                    QStringLiteral("Atributy obcí")}};
        v.Texts = {{QStringLiteral("VillageEcLabel"), Label(50, 6), QStringLiteral("Popiska obcí s RP"),
                    QStringLiteral("Atributy popisky")},
                   {QStringLiteral("VillageLabel"), Label(30, 36), QStringLiteral("Popiska obcí"),
                    QStringLiteral("Atributy popisky")}};
        // Parents 0 and 3 are positions in this list, "VillageEC" and "Village"; inserting an item
        // before either shifts them. Borders and labels have no identification switch of their
        // own, hence -1 and a hidden switch.
        v.Items = {
            {QStringLiteral("VillageEC"), QStringLiteral("Obce s rozšířenou působností"), -1, ckEcDraw, ckEcIdent, true},
            {QStringLiteral("VillageECBorder"), QStringLiteral("Hranice obcí s rozšířenou působností"), 0,
             ckEcBorderDraw, -1, false},
            {QStringLiteral("VillageECLabel"), QStringLiteral("Popisky obcí s rozšířenou působností"), 0,
             ckEcLabelDraw, -1, false},
            {QStringLiteral("Village"), QStringLiteral("Obce"), -1, ckVillageDraw, ckVillageIdent, true},
            {QStringLiteral("VillageBorder"), QStringLiteral("Hranice obcí"), 3, ckVillageBorderDraw, -1, false},
            {QStringLiteral("VillageLabel"), QStringLiteral("Popisky obcí"), 3, ckVillageLabelDraw, -1, false},
        };
        return v;
    }();
    return d;
}
