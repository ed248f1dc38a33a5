/*
 * Holds the settings of a thematic area layer and carries them between storage, the settings pages
 * and the layer display tree. The water and green classes add only a table and the way to their
 * layer; the shared class does the rest by walking that table. The switches, scale range and
 * render quality live in FCfg, the styles in FDisplay and FLabel, which DoOnCreate fills in table
 * order, so that a table index is also a list index. Storage and pages build their key names from
 * the same table entries and must stay in step.
 */
#include "kernel/layers/thematic/ThemCfg.h"

#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/OlderSizesKey.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerThematic.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/forms/cfg/CfgStorage.h"

namespace {

using namespace layercfg;

const QString LayerItem = QStringLiteral("Layer");
// This is the name of a tree item; LabelSub below has the same text but is the start of a storage
// sub-section, such as "LabelRiver". They can change independently only if they stay two
// constants.
const QString LabelItem = QStringLiteral("Label");
const QString LabelDrawKey = QStringLiteral("LabelDraw");
const QString LabelSub = QStringLiteral("Label");
// The space at the end matters, because the description of the level type is appended directly:
// "Popisky říčních toků".
const QString LabelsCaption = QStringLiteral("Popisky ");


// Guards the LevelDraw index, which would otherwise be read or written out of bounds; -1 and 3 are
// both refused.
bool validType(int LevelType)
{
    return LevelType >= 0 && LevelType < ThemLevelTypeCount;
}

TAreaCfg solidArea(TPaletteColor Fg, TOpacity FgOpacity)
{
    // The default fills differ only in foreground colour and opacity. The background opacity is 0.
    TAreaCfg a;
    a.HatchStyle = hsSolid;
    a.HatchSize = {6.0, muPoint};
    a.HatchAngle = 0;
    a.FgColor = Fg;
    a.FgOpacity = FgOpacity;
    a.BgColor = 0;
    a.BgOpacity = 0;
    return a;
}

TTextCfg label(TPaletteColor Color, double Height)
{
    TTextCfg t = ArialLabel({Height, muDynamic}, {jhCenter, jvCenter}, srNonZeroAngle, Color);
    // Assigning the set replaces whatever styles ArialLabel chose, leaving italic alone.
    t.FontStyles = {fsItalic};
    return t;
}

} // namespace

// ---- the tables of the layers ----------------------------------------------------------

const TThemCfgTable& TLayerWtrCfg::WtrTable()
{
    // The configuration keeps a reference to this table, so it has to be static. The level types
    // must follow TWtrLevelType and the area styles TWtrLevelStyle, since both are picked by
    // index: level 23 is type 0, "River", with style 1, "AttribU". The keys are also part of the
    // stored names, so renaming "River" would orphan saved values under "DrawRiver" and
    // "LabelRiver".
    static const TThemCfgTable t{
        ltWtr,
        {{{QStringLiteral("River"), QStringLiteral("Říční toky"), QStringLiteral("říčních toků"), label(84, 15.0)},
          {QStringLiteral("Brook"), QStringLiteral("Říčky, potoky"), QStringLiteral("říček, potoků"), label(84, 7.0)},
          {QStringLiteral("Lake"), QStringLiteral("Jezera, rybníky"), QStringLiteral("jezer, rybníků"),
           label(84, 10.0)}}},
        {{QStringLiteral("AttribG"), QStringLiteral("Povrchové vedení"), solidArea(84, 128)},
         {QStringLiteral("AttribU"), QStringLiteral("Zakryté vedení"), solidArea(86, 64)}},
        false,
        QStringLiteral("Water_Pile: soubor nenalezen")};
    return t;
}

std::shared_ptr<ILayerThemPile> TLayerWtrCfg::Layer() const
{
    // Either the map or its layer manager may be absent; the result is then null, which WDADefine
    // accepts.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetWtr() : nullptr;
}

const TThemCfgTable& TLayerGrnCfg::GrnTable()
{
    // With the per-type flag set, one index serves both lists, so the area styles must stand in
    // the same order as the level types: "AttribField" is third because "Field" is.
    static const TThemCfgTable t{
        ltGrn,
        {{{QStringLiteral("Wood"), QStringLiteral("Les"), QStringLiteral("lesů"), label(71, 10.0)},
          {QStringLiteral("Greenery"), QStringLiteral("Louky, sady, zahrady"), QStringLiteral("luk, sadů, zahrad"),
           label(63, 10.0)},
          {QStringLiteral("Field"), QStringLiteral("Hospodářská půda"), QStringLiteral("hospodářské půdy"),
           label(46, 10.0)}}},
        {{QStringLiteral("AttribWood"), QStringLiteral("Atributy lesů"), solidArea(71, 128)},
         {QStringLiteral("AttribGreenery"), QStringLiteral("Atributy luk, sadů, zahrad"), solidArea(54, 128)},
         {QStringLiteral("AttribField"), QStringLiteral("Atributy hospodářské půdy"), solidArea(40, 128)}},
        true,
        // The missing letter is how the text has always read.
        QStringLiteral("Green_Pile: soubor nenlezen")};
    return t;
}

std::shared_ptr<ILayerThemPile> TLayerGrnCfg::Layer() const
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrn() : nullptr;
}

// ---- the object ----------------------------------------------------------------------

TThemCfgRec TLayerThemCfg::Defaults()
{
    // The same record serves as the starting state, as the fallback when loading and as the
    // default shown on the settings page, so a change here reaches all three.
    TThemCfgRec r;
    r.ScaleRange = {0, 0};
    r.Draw = r.Ident = r.LabelDraw = AllWindows;
    // The loop variable has to be a reference, or the switches in the record would keep their
    // initial values.
    for (TWindowCheck& c : r.LevelDraw)
        c = AllWindows;
    r.RenderQuality = lrqCommon;
    return r;
}

TLayerThemCfg::TLayerThemCfg(const TThemCfgTable& Table)
    : TSwitchedRecordCfg(Table.Type, Defaults()), FTable(Table)
{
}

void TLayerThemCfg::DoOnCreate()
{
    // The styles are appended, so this must run once per object: a second run would double the
    // lists and break the match between list index and table index. Until it has run the lists are
    // empty, and the style getters return null.
    for (const TThemAreaStyle& s : FTable.AreaStyles)
        FDisplay << TObjAreaCfg::Create(s.Default, FTable.Type);
    for (const TThemLevelType& t : FTable.LevelTypes)
        FLabel << TObjTextCfg::Create(t.Label, FTable.Type, TObjTextHidden{thHideMove});
}

bool TLayerThemCfg::GetLabelDraw(TWinID WinID)
{
    return WindowChecked(FCfg.LabelDraw, WinID);
}

void TLayerThemCfg::SetLabelDraw(TWinID WinID, bool Value)
{
    SetWindowChecked(FCfg.LabelDraw, WinID, Value);
}

bool TLayerThemCfg::GetLevelDraw(TWinID WinID, int LevelType)
{
    // A level type outside the range counts as not drawn; the index is used only after the test.
    return validType(LevelType) && WindowChecked(FCfg.LevelDraw[size_t(LevelType)], WinID);
}

void TLayerThemCfg::SetLevelDraw(TWinID WinID, int LevelType, bool Value)
{
    // A level type outside the range is ignored without notice.
    if (validType(LevelType))
        SetWindowChecked(FCfg.LevelDraw[size_t(LevelType)], WinID, Value);
}

IObjAreaCfgPtr TLayerThemCfg::GetDisplay(int Style)
{
    // The bound is the length of the list, not the number of level types: water has styles 0 and
    // 1, green 0 to 2.
    return Style >= 0 && Style < FDisplay.size() ? FDisplay[Style] : nullptr;
}

IObjTextCfgPtr TLayerThemCfg::GetLabelDisplay(int LevelType)
{
    return LevelType >= 0 && LevelType < FLabel.size() ? FLabel[LevelType] : nullptr;
}

// ---- loading and saving ------------------------------------------------------------------

void TLayerThemCfg::LoadAreaStyle(const IMapCfgStoragePtr& Cfg, const QString& Section, int Style)
{
    // The per-type loop runs to ThemLevelTypeCount whatever the length of the style list, so a
    // table with fewer styles is caught here. Style itself must not be negative.
    if (Style < FDisplay.size())
        FDisplay[Style]->LoadConfiguration(Cfg, sub(Section, FTable.AreaStyles[Style].Sub));
}

void TLayerThemCfg::SaveAreaStyle(const IMapCfgStoragePtr& Cfg, const QString& Section, int Style)
{
    if (Style < FDisplay.size())
        FDisplay[Style]->SaveConfiguration(Cfg, sub(Section, FTable.AreaStyles[Style].Sub));
}

void TLayerThemCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a storage the current settings stay as they are.
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    // The fallback handed to each read is the default and not the present value, so loading does
    // not carry over switches from an earlier section.
    const TThemCfgRec d = Defaults();
    FCfg.ScaleRange = c.ReadMapScaleRange(Section, ScaleRangeKey, d.ScaleRange);
    FCfg.Draw = CfgKeyTable::Read(c, Section, DrawKey, d.Draw);
    FCfg.Ident = CfgKeyTable::Read(c, Section, IdentKey, d.Ident);
    FCfg.LabelDraw = CfgKeyTable::Read(c, Section, LabelDrawKey, d.LabelDraw);
    FCfg.RenderQuality = ReadRenderQuality(c, Section, d.RenderQuality);
    // Here the styles are not tied to the level types, so they get a loop of their own length: two
    // for water against three types. The other case is handled inside the loop over the types.
    if (!FTable.AreaPerType)
        for (int s = 0; s < FDisplay.size(); ++s)
            LoadAreaStyle(Cfg, Section, s);
    // Asked once for the whole section, as the mark concerns the labels of all level types.
    const bool oldHeights = c.KeyExists(Section, SymbolScaleKey);
    for (int t = 0; t < ThemLevelTypeCount; ++t) {
        const TThemLevelType& type = FTable.LevelTypes[size_t(t)];
        // The key joins the common draw key and the key of the type, such as "River".
        // SaveConfiguration and the settings page form it the same way.
        FCfg.LevelDraw[size_t(t)] = CfgKeyTable::Read(c, Section, DrawKey + type.Key, d.LevelDraw[size_t(t)]);
        if (FTable.AreaPerType)
            LoadAreaStyle(Cfg, Section, t);
        if (t < FLabel.size()) {
            FLabel[t]->LoadConfiguration(Cfg, sub(Section, LabelSub + type.Key));
            // Must follow the loading of the label, which would otherwise bring the old height
            // back. Only the height is reset, to 15.0 for "River" and 7.0 for "Brook"; the other
            // label settings stay as loaded.
            if (oldHeights)
                FLabel[t]->SetHeight(type.Label.Height);
        }
    }
}

void TLayerThemCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    // Covers the scale range and the draw switches, which LoadConfiguration reads singly; the
    // remaining members follow one by one.
    SaveRangeAndDraw(c, Section, FCfg);
    CfgKeyTable::Write(c, Section, IdentKey, FCfg.Ident);
    CfgKeyTable::Write(c, Section, LabelDrawKey, FCfg.LabelDraw);
    // The number of the enumerator is what gets stored, so renumbering the enumeration would
    // change the meaning of saved settings.
    c.WriteByte(Section, RenderQualityKey, uint8_t(FCfg.RenderQuality));
    if (!FTable.AreaPerType)
        for (int s = 0; s < FDisplay.size(); ++s)
            SaveAreaStyle(Cfg, Section, s);
    // Mirrors the loop in LoadConfiguration. Keys and sub-sections have to be the same in both, or
    // a saved value is not found again.
    for (int t = 0; t < ThemLevelTypeCount; ++t) {
        const TThemLevelType& type = FTable.LevelTypes[size_t(t)];
        CfgKeyTable::Write(c, Section, DrawKey + type.Key, FCfg.LevelDraw[size_t(t)]);
        if (FTable.AreaPerType)
            SaveAreaStyle(Cfg, Section, t);
        if (t < FLabel.size())
            FLabel[t]->SaveConfiguration(Cfg, sub(Section, LabelSub + type.Key));
    }
}

// ---- the pages -------------------------------------------------------------------------

void TLayerThemCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                          const QString& Description)
{
    if (!Cfg)
        return;
    RegisterPage(*this, *Cfg, Section, Description, LayerTypeCaptions[FTable.Type]);
    // The style pages use the sub-sections that loading and saving use, so a page edits the same
    // stored values. All area styles come first here, whether or not they belong to a level type.
    for (int s = 0; s < FDisplay.size(); ++s)
        FDisplay[s]->RegisterConfiguration(Cfg, sub(Section, FTable.AreaStyles[s].Sub),
                                           sub(Description, FTable.AreaStyles[s].Description));
    for (int t = 0; t < FLabel.size(); ++t) {
        const TThemLevelType& type = FTable.LevelTypes[size_t(t)];
        // The caption serves twice, as the title of the label page and as the last part of its
        // tree path.
        const QString caption = LabelsCaption + type.LabelDescription;
        FLabel[t]->RegisterConfiguration(Cfg, sub(Section, LabelSub + type.Key), caption, sub(Description, caption));
    }
}

void TLayerThemCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const TThemCfgRec d = Defaults();
    // The page passes keys rather than members of FCfg, so these must be the keys that
    // LoadConfiguration reads. Only the first window's default is handed over for each switch.
    Frame.WindowCheck(0, 0, DrawKey, QStringLiteral("Kreslení"), QString(), d.Draw[0]);
    Frame.WindowCheck(0, 1, IdentKey, QStringLiteral("Identifikace"), QString(), d.Ident[0]);
    for (int t = 0; t < ThemLevelTypeCount; ++t) {
        const TThemLevelType& type = FTable.LevelTypes[size_t(t)];
        // Level types take rows 1 to 3. The rows 4, 5 and 6 below are fixed numbers, so a fourth
        // level type would collide with the label switch unless they move too.
        Frame.WindowCheck(1 + t, 0, DrawKey + type.Key, type.Caption, QString(), d.LevelDraw[size_t(t)][0]);
    }
    Frame.WindowCheck(4, 0, LabelDrawKey, QStringLiteral("Kreslení popisek"), QString(), d.LabelDraw[0]);
    Frame.ScaleRange(5, 0, ScaleRangeKey, QStringLiteral("Zobrazovat v rozsahu"), QString(), d.ScaleRange);
    RenderQualityRow(Frame, 6, d.RenderQuality);
}

// ---- the layer display branch ----------------------------------------------------------

void TLayerThemCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The tree items get a weak reference, so they do not keep the configuration alive. It is
    // usable only when the object is owned by a shared pointer; otherwise it is empty.
    const std::weak_ptr<TLayerThemCfg> self = weak_from_this();
    const TWdaValueItems items = TWdaValueItems::Of(self);
    const std::shared_ptr<ILayerThemPile> layer = Layer();
    // The cast gives null for a null layer as well as for one that is not an area layer, and the
    // data then count as absent.
    const auto area = std::dynamic_pointer_cast<ILayerThemArea>(layer);
    const bool dataExists = area && area->ExistsDataFile();
    const IldItemPtr layerItem = AddLayerItem(items, RootItem, FTable.Type, dataExists, GetCfgSection());
    // Without the pile file the layer item stays in the tree, but it gets the missing-file text in
    // place of the switches for level types and labels.
    if (!layer || !layer->ExistsPileFile()) {
        AddPileMissingItem(layerItem, FTable.PileMissingText, QString());
        return;
    }
    // The key of the type becomes the name of the item, by which LevelTypeOfItem later finds the
    // type again.
    for (const TThemLevelType& type : FTable.LevelTypes)
        items.Add(layerItem, type.Key, QString(), type.Caption, true, false);
    items.Add(layerItem, LabelItem, QString(), QStringLiteral("Popisky"), true, false);
}

int TLayerThemCfg::LevelTypeOfItem(const QString& Name) const
{
    // The comparison is exact, including case: "Brook" gives 1, while "Label" and "brook" give -1.
    for (int t = 0; t < ThemLevelTypeCount; ++t)
        if (FTable.LevelTypes[size_t(t)].Key == Name)
            return t;
    return -1;
}

bool TLayerThemCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    if (!Item)
        return false;
    const QString name = Item->Name();
    // The layer item is the only one that answers for both drawing and identification.
    if (name == LayerItem && ActionType == atDraw)
        return WindowChecked(FCfg.Draw, WinID);
    if (name == LayerItem && ActionType == atIdent)
        return WindowChecked(FCfg.Ident, WinID);
    // From here on only drawing is left; any other action on a label or level type item reads as
    // switched off.
    if (ActionType != atDraw)
        return false;
    if (name == LabelItem)
        return WindowChecked(FCfg.LabelDraw, WinID);
    const int t = LevelTypeOfItem(name);
    // An unknown name gives -1 and reads as off; the test comes first so that -1 is never used as
    // an index.
    return t >= 0 && WindowChecked(FCfg.LevelDraw[size_t(t)], WinID);
}

void TLayerThemCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (!Item)
        return;
    const QString name = Item->Name();
    // Follows the same cases as WDALoadValue, so that a value set here reads back from the same
    // switch. Only FCfg changes; storage is written by SaveConfiguration.
    if (name == LayerItem && ActionType == atDraw)
        SetWindowChecked(FCfg.Draw, WinID, Value);
    else if (name == LayerItem && ActionType == atIdent)
        SetWindowChecked(FCfg.Ident, WinID, Value);
    else if (ActionType == atDraw && name == LabelItem)
        SetWindowChecked(FCfg.LabelDraw, WinID, Value);
    else if (ActionType == atDraw)
        if (const int t = LevelTypeOfItem(name); t >= 0)
            SetWindowChecked(FCfg.LevelDraw[size_t(t)], WinID, Value);
}
