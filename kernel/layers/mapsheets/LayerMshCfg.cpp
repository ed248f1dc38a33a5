/*
 * Holds the switches and looks of the map-sheet layer and carries them between storage, the
 * configuration pages and the display tree. LoadConfiguration fills FCfg, FDisplay and the label
 * settings, with built-in defaults for missing keys, and SaveConfiguration writes the same keys
 * back. The pages name those keys again, so the three places must stay in step. The tree works on
 * FCfG directly: WDADefine creates the items and ItemSwitch maps each one back to its switch.
 * Scales are addressed by index throughout, and indexes from outside are checked before use.
 */
#include "kernel/layers/mapsheets/LayerMshCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/PileAttrIntf.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/layers/LayerCfgBase.h"

namespace {

using namespace layercfg;

// The key, prefix and section names are part of the stored settings: changing one makes values
// saved earlier unreachable. The item names link WDADefine to ItemSwitch, which compares them as
// text.
const QString CentLabelKey = QStringLiteral("DrawCentLabel");
const QString StylePrefix = QStringLiteral("Style");
const QString DisplaySub = QStringLiteral("Display");
const QString CentLabelSub = QStringLiteral("CentLabelDisplay");
const QString LayerItem = QStringLiteral("Layer");
const QString ScaleItem = QStringLiteral("Scale");
const QString CentLabelItem = QStringLiteral("CentLabel");


// Takes a plain int, so that values from tree tags and page items can be tested before they index
// an array; a negative one is refused too.
bool validScale(int Sc)
{
    return Sc >= 0 && Sc < MapSheetScaleCount;
}

bool flagOf(const TWindowCheck& Check, TWinID WinID)
{
    return WindowChecked(Check, WinID);
}

void setFlag(TWindowCheck& Check, TWinID WinID, bool Value)
{
    SetWindowChecked(Check, WinID, Value);
}

// The grid looks differ only in dash style and palette colour; the width of 0.6 points and full
// opacity are common to them.
TPileAttr lineAttr(TMCDashStyle Style, TPaletteColor Color)
{
    TPileAttr a;
    a.LineStyle = Style;
    a.LineWidth = TMapSize{0.6, muPoint};
    a.LineColor = Color;
    a.LineOpacity = 255;
    return a;
}

// Null while the map or its layer manager does not exist, so callers must test the result.
ILayerMSHPtr mshLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetMsh() : nullptr;
}

} // namespace

// Built once, on first use. Only the 1:50 000 and 1:5 000 scales are switched on, in every window;
// the other scales and the setice names keep their empty checks. The same record supplies the
// defaults shown on the page.
const TMapScaleCfg& TLayerMshCfg::MapSheetDefaults()
{
    static const TMapScaleCfg d = [] {
        TMapScaleCfg c;
        c.Draw = AllWindows;
        c.Ident = AllWindows;
        c.ScaleDraw[ss50000] = c.ScaleDraw[ss5000] = AllWindows;
        c.ScaleIdent[ss50000] = c.ScaleIdent[ss5000] = AllWindows;
        return c;
    }();
    return d;
}

// The entries follow the scale index, so reordering the scales means reordering these. Each colour
// serves two neighbouring scales, solid for the first and dashed for the second: indexes 2 and 3
// both use colour 12.
const std::array<TPileAttr, MapSheetScaleCount>& TLayerMshCfg::MapSheetDisplayDefaults()
{
    static const std::array<TPileAttr, MapSheetScaleCount> d = {
        lineAttr(dsSolid, 9),  lineAttr(dsDash, 9),  lineAttr(dsSolid, 12),
        lineAttr(dsDash, 12), lineAttr(dsSolid, 14), lineAttr(dsDash, 14)};
    return d;
}

const TTextCfg& TLayerMshCfg::MapSheetCentLabelDefault()
{
    static const TTextCfg d = ArialLabel({100, muDynamic}, {jhCenter, jvCenter}, srObject, 9);
    return d;
}

// FCentLabel is null until this has run, which is why loading, saving and registering test it.
void TLayerMshCfg::DoOnCreate()
{
    FCentLabel = TObjTextCfg::Create(MapSheetCentLabelDefault(), ltMsh, TObjTextHidden{thHideMove});
}

// A scale out of range reads as switched off, and the matching setter ignores it, so neither
// reaches past the array.
bool TLayerMshCfg::GetScaleDraw(TWinID Win, TMapSheetScale Sc) const
{
    return validScale(Sc) && flagOf(FCfg.ScaleDraw[Sc], Win);
}

void TLayerMshCfg::SetScaleDraw(TWinID Win, TMapSheetScale Sc, bool Value)
{
    if (validScale(Sc))
        setFlag(FCfg.ScaleDraw[Sc], Win, Value);
}

bool TLayerMshCfg::GetScaleIdent(TWinID Win, TMapSheetScale Sc) const
{
    return validScale(Sc) && flagOf(FCfg.ScaleIdent[Sc], Win);
}

void TLayerMshCfg::SetScaleIdent(TWinID Win, TMapSheetScale Sc, bool Value)
{
    if (validScale(Sc))
        setFlag(FCfg.ScaleIdent[Sc], Win, Value);
}

// Returns a copy, so changing it does not alter the settings. A scale out of range gives a
// default-constructed look.
TPileAttr TLayerMshCfg::GetDisplay(TMapSheetScale Sc) const
{
    return validScale(Sc) ? FDisplay[Sc] : TPileAttr();
}

bool TLayerMshCfg::GetCentLabelDraw(TWinID Win) const
{
    return flagOf(FCfg.CentLabelDraw, Win);
}

void TLayerMshCfg::SetCentLabelDraw(TWinID Win, bool Value)
{
    setFlag(FCfg.CentLabelDraw, Win, Value);
}

// Without storage the current settings stay as they are. Otherwise each value is replaced, by the
// stored one or by its default, so nothing from an earlier load remains.
void TLayerMshCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    const TMapScaleCfg& d = MapSheetDefaults();
    ReadRangeAndSwitches(c, Section, d);
    for (int s = 0; s < MapSheetScaleCount; ++s) {
        FCfg.ScaleDraw[s] = CfgKeyTable::Read(c, Section, DrawKey + MapSheetScaleName[s], d.ScaleDraw[s]);
        FCfg.ScaleIdent[s] = CfgKeyTable::Read(c, Section, IdentKey + MapSheetScaleName[s], d.ScaleIdent[s]);
    }
    FCfg.CentLabelDraw = CfgKeyTable::Read(c, Section, CentLabelKey, d.CentLabelDraw);
    const QString display = sub(Section, DisplaySub);
    for (int s = 0; s < MapSheetScaleCount; ++s) {
        // The default goes in first so that the scale has its built-in look even when no attribute
        // service is there to read the stored one. With the service, scale 3 is read under the
        // prefix Style3.
        FDisplay[s] = MapSheetDisplayDefaults()[s];
        if (PileAttrServices)
            PileAttrServices->ReadPileAttrFromCfg(Cfg, display, StylePrefix + QString::number(s), FDisplay[s],
                                                  MapSheetDisplayDefaults()[s]);
    }
    if (FCentLabel)
        FCentLabel->LoadConfiguration(Cfg, sub(Section, CentLabelSub));
}

// The counterpart of LoadConfiguration, with the same keys and subsections. Line looks are written
// only when the attribute service exists; the switches do not depend on it.
void TLayerMshCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    WriteRangeAndSwitches(c, Section);
    for (int s = 0; s < MapSheetScaleCount; ++s) {
        CfgKeyTable::Write(c, Section, DrawKey + MapSheetScaleName[s], FCfg.ScaleDraw[s]);
        CfgKeyTable::Write(c, Section, IdentKey + MapSheetScaleName[s], FCfg.ScaleIdent[s]);
    }
    CfgKeyTable::Write(c, Section, CentLabelKey, FCfg.CentLabelDraw);
    const QString display = sub(Section, DisplaySub);
    if (PileAttrServices)
        for (int s = 0; s < MapSheetScaleCount; ++s)
            PileAttrServices->WritePileAttrToCfg(Cfg, display, StylePrefix + QString::number(s), FDisplay[s]);
    if (FCentLabel)
        FCentLabel->SaveConfiguration(Cfg, sub(Section, CentLabelSub));
}

// ---- the pages -------------------------------------------------------------------------

void TLayerMshCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // The registered callbacks can outlive this object, so they hold a weak pointer and do nothing
    // once it is gone. A shared one would keep the settings alive for as long as the registration.
    // The object must already be owned by a shared pointer here, as Create arranges.
    const std::weak_ptr<TLayerMshCfg> self = weak_from_this();
    Cfg->RegisterFrame(Section, Description,
                       TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) {
                           if (const auto cfg = self.lock())
                               cfg->ConfigurationActivated(Frame);
                       }),
                       LayerTypeCaptions[ltMsh]);
    Cfg->RegisterFrame(sub(Section, DisplaySub), sub(Description, QStringLiteral("Atributy listů")),
                       TOnActivateAttrListFrame([self](ICfgAttrListFrame& Frame) {
                           if (const auto cfg = self.lock())
                               cfg->ConfigurationDisplayActivated(Frame);
                       }),
                       QStringLiteral("Atributy mapových listů"));
    // The label settings register a page of their own, under the subsection from which
    // LoadConfiguration reads them.
    if (FCentLabel)
        FCentLabel->RegisterConfiguration(Cfg, sub(Section, CentLabelSub), QStringLiteral("Atributy popisky"),
                                          sub(Description, QStringLiteral("Atributy zobrazení popisky setice")));
}

// Column 0 holds drawing and column 1 identification. Each row offers a single default, taken from
// the first window's entry, which stands for the other windows as long as the defaults treat all
// windows alike.
void TLayerMshCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const TMapScaleCfg& d = MapSheetDefaults();
    Frame.WindowCheck(0, 0, DrawKey, QStringLiteral("Kreslení"), QString(), d.Draw[0]);
    Frame.WindowCheck(0, 1, IdentKey, QStringLiteral("Identifikace"), QString(), d.Ident[0]);
    for (int s = 0; s < MapSheetScaleCount; ++s) {
        Frame.WindowCheck(1 + s, 0, DrawKey + MapSheetScaleName[s],
                          QStringLiteral("Kreslení ") + MapSheetScaleCaption[s], QString(), d.ScaleDraw[s][0]);
        Frame.WindowCheck(1 + s, 1, IdentKey + MapSheetScaleName[s],
                          QStringLiteral("Identifikace ") + MapSheetScaleCaption[s], QString(), d.ScaleIdent[s][0]);
    }
    // The fixed rows 7 to 9 rely on six scales filling rows 1 to 6; one more scale would collide
    // with row 7.
    Frame.WindowCheck(7, 0, CentLabelKey, QStringLiteral("Kreslení názvů setic"), QString(), d.CentLabelDraw[0]);
    Frame.ScaleRange(8, 0, ScaleRangeKey, QStringLiteral("Zobrazovat v rozsahu"), QString(), d.ScaleRange);
    RenderQualityRow(Frame, 9, d.RenderQuality);
}

void TLayerMshCfg::ConfigurationDisplayActivated(ICfgAttrListFrame& Frame)
{
    QStringList items;
    // Each entry is the index, an equals sign and the caption. The index ties the entry to its
    // Style key and comes back as Item when the default is requested.
    for (int s = 0; s < MapSheetScaleCount; ++s)
        items << QString::number(s) + QLatin1Char('=') + MapSheetScaleCaption[s];
    Frame.SetItems(items);
    Frame.SetTypes(TPileTypes{ptDraw});
    // Line colours are palette indexes, so the page needs the layer's own palette to show them.
    // Without the layer it gets an empty one.
    const ILayerMSHPtr layer = mshLayer();
    Frame.SetPalette(layer ? layer->DrawPalette(QString()) : TPalette());
    // Captures nothing, so it stays valid after this object is gone. An unknown item leaves Attr
    // unchanged.
    Frame.SetOnDefault([](int32_t Item, TPileAttr& Attr) {
        if (validScale(Item))
            Attr = MapSheetDisplayDefaults()[size_t(Item)];
    });
}

// ---- the layer display branch ----------------------------------------------------------

void TLayerMshCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const std::weak_ptr<TLayerMshCfg> self = weak_from_this();
    const TWdaValueItems items = TWdaValueItems::Of(self);
    const auto add = [&items](const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, const QString& Text,
                              bool Draw, bool Ident) { return items.Add(Parent, Name, Tag, Text, Draw, Ident); };
    const IldItemPtr layerItem = AddLayerItem(items, RootItem, ltMsh, true, GetCfgSection());

    const ILayerMSHPtr layer = mshLayer();
    // Without the setice table there is nothing to switch by scale, so the branch gets a single
    // line saying so in place of the scale and label items.
    if (!layer || !layer->ExistsCentFile()) {
        AddPileMissingItem(layerItem, MissingFileText);
        return;
    }
    // The scale items share one name and differ by their tag, the scale index, which ItemSwitch
    // reads back.
    for (int s = MapSheetScaleCount - 1; s >= 0; --s)
        add(layerItem, ScaleItem, s, MapSheetScaleCaption[s], true, true);
    // Setice names are drawn but never identified, so this item offers only the drawing switch,
    // and ItemSwitch returns null for the other.
    add(layerItem, CentLabelItem, QVariant(), QStringLiteral("Popiska setice"), true, false);
}

// The pointer leads into FCfg, so a write through it changes the live settings, and it is valid
// only as long as this object. Null means that the item has no such switch, as for an unknown name
// or a scale item whose tag is not a valid index.
TWindowCheck* TLayerMshCfg::ItemSwitch(const IldItem& Item, bool Draw)
{
    const QString name = Item.Name();
    if (name == LayerItem)
        return Draw ? &FCfg.Draw : &FCfg.Ident;
    if (name == ScaleItem) {
        bool ok = false;
        const int s = Item.Tag().toInt(&ok);
        if (!ok || !validScale(s))
            return nullptr;
        return Draw ? &FCfg.ScaleDraw[s] : &FCfg.ScaleIdent[s];
    }
    if (name == CentLabelItem)
        return Draw ? &FCfg.CentLabelDraw : nullptr;
    return nullptr;
}

// Loading and saving both find the switch through ItemSwitch, so an item cannot show one setting
// and change another.
bool TLayerMshCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    return LoadItemSwitch(ActionType, Item, WinID, [this](const IldItem& I, bool Draw) { return ItemSwitch(I, Draw); });
}

void TLayerMshCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    SaveItemSwitch(ActionType, Item, WinID, Value, [this](const IldItem& I, bool Draw) { return ItemSwitch(I, Draw); });
}
