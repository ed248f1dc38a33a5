/*
 * Keeps the settings of the sharing layer: switches and order of the sharings for each window and
 * a configuration for each graphic file. In memory a sharing is addressed by its index in the
 * layer, in storage by a key computed from its name, so stored settings survive a change of
 * indexes. LoadConfiguration keeps the stored form in separate fields, and SharingsChanged
 * translates it into FCfg, which can be repeated when the layer's list changes. The display branch
 * reads and writes FCfg through the WDA methods, which identify sharings by name.
 */
#include "kernel/layers/sharing/LayerSgfCfg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/sharing/SgfDefinition.h"
#include "kernel/objects/ObjectFactory.h"

namespace {

using namespace layercfg;

// The window number is appended, giving "Order0", "Order1" and so on.
const QString OrderKey = QStringLiteral("Order");
// These two names let the WDA methods tell the layer's item from the items of single sharings.
const QString LayerItem = QStringLiteral("Layer");
const QString SharingItem = QStringLiteral("Sharing");

constexpr uint8_t PaletteKind = 130;
constexpr uint8_t StylesKind = 132;
constexpr uint8_t LinkTableKind = 133;
// The stored flags of a sharing sit under its key cut to six digits.
constexpr uint32_t FlagKeyModulo = 1000000;

// Loading, saving and the page of the sharings all build their section here, so they meet at the
// same stored values.
QString sub(const QString& Section)
{
    return Section + QLatin1Char('\\') + TLayerSgfCfg::SharingSub;
}

// A window without an index gives -1: its order is then neither stored nor read, and the sharings
// follow the layer's order.
int orderIndex(TWinID WinID)
{
    int i = -1;
    return WinIDIndex(WinID, i) ? i : -1;
}

} // namespace

ILayerSgfPtr TLayerSgfCfg::Layer() const
{
    // The layer is held weakly, as it owns this configuration in turn. When the reference is empty
    // or expired, the layer manager is asked instead.
    if (const ILayerSgfPtr layer = FLayer.lock())
        return layer;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerSgf>(layers->GetLayer(ltSgf)) : nullptr;
}

TLayerSgfSharingCfg* TLayerSgfCfg::SharingAt(int Sharing)
{
    // Null for an index out of range, including the -1 of an unknown name: reading a switch then
    // gives false and writing one does nothing. The pointer is valid only until the list changes.
    return Sharing >= 0 && Sharing < FCfg.Sharing.size() ? &FCfg.Sharing[Sharing] : nullptr;
}

const TLayerSgfSharingCfg* TLayerSgfCfg::SharingAt(int Sharing) const
{
    return Sharing >= 0 && Sharing < FCfg.Sharing.size() ? &FCfg.Sharing[Sharing] : nullptr;
}

bool TLayerSgfCfg::GetSharingDraw(int Sharing, TWinID WinID) const
{
    const TLayerSgfSharingCfg* s = SharingAt(Sharing);
    return s && WindowChecked(s->Draw, WinID);
}

bool TLayerSgfCfg::GetSharingIdent(int Sharing, TWinID WinID) const
{
    const TLayerSgfSharingCfg* s = SharingAt(Sharing);
    return s && WindowChecked(s->Ident, WinID);
}

void TLayerSgfCfg::SetSharingDraw(int Sharing, TWinID WinID, bool Value)
{
    if (TLayerSgfSharingCfg* s = SharingAt(Sharing))
        SetWindowChecked(s->Draw, WinID, Value);
}

void TLayerSgfCfg::SetSharingIdent(int Sharing, TWinID WinID, bool Value)
{
    if (TLayerSgfSharingCfg* s = SharingAt(Sharing))
        SetWindowChecked(s->Ident, WinID, Value);
}

QList<int> TLayerSgfCfg::GetSharingOrder(TWinID WinID) const
{
    const int count = int(FCfg.Sharing.size());
    QList<int> order;
    const int w = orderIndex(WinID);
    // The stored order is filtered while reading, then missing sharings are appended. With four
    // sharings and the order 2, 5, 2, 0 the unknown 5 and the second 2 drop out, and the result is
    // 2, 0, 1, 3.
    if (w >= 0)
        for (int i : FCfg.Order[size_t(w)])
            if (i >= 0 && i < count && !order.contains(i))
                order << i;
    for (int i = 0; i < count; ++i)
        if (!order.contains(i))
            order << i;
    return order;
}

void TLayerSgfCfg::SetSharingOrder(TWinID WinID, const QList<int>& Order)
{
    const int w = orderIndex(WinID);
    // Stored unchecked; GetSharingOrder drops unknown and repeated indexes on reading.
    if (w >= 0)
        FCfg.Order[size_t(w)] = Order;
}

int TLayerSgfCfg::GetSharingIndex(const QString& Name) const
{
    const ILayerSgfPtr layer = Layer();
    return layer ? layer->GetInfoIndex(Name) : -1;
}

IGrfFileCfgPtr TLayerSgfCfg::GetSharingFileCfg(int Sharing, int File) const
{
    const TLayerSgfSharingCfg* s = SharingAt(Sharing);
    return s && File >= 0 && File < s->FileCfg.size() ? s->FileCfg[File] : nullptr;
}

int TLayerSgfCfg::GetSharingFileIndex(int Sharing, const QString& TableName) const
{
    const TLayerSgfSharingCfg* s = SharingAt(Sharing);
    if (!s)
        return -1;
    int found = -1;
    // The loop runs to the end, so of several files with the same table name the last one is
    // found.
    for (int i = 0; i < s->FileCfg.size(); ++i)
        if (s->FileCfg[i] && SameText(s->FileCfg[i]->GetTableName(), TableName))
            found = i;
    return found;
}

bool TLayerSgfCfg::FindFile(const QString& SharingName, const QString& TableName, int& FileIndex,
                            int& SharingIndex) const
{
    // Both results are set even on failure: an unknown sharing gives -1 for both, an unknown table
    // only for the file.
    SharingIndex = GetSharingIndex(SharingName);
    FileIndex = SharingIndex >= 0 ? GetSharingFileIndex(SharingIndex, TableName) : -1;
    return SharingIndex >= 0 && FileIndex >= 0;
}

void TLayerSgfCfg::GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    // The result is reset first, so after an early return the caller has an empty configuration
    // with just the table, not values of the previous file.
    Cfg = EmptyGrfDrawCfg;
    Cfg.Table = Table;
    int file = -1, sharing = -1;
    if (!FindFile(SharingName, Table.TableName, file, sharing))
        return;
    const IGrfFileCfgPtr fileCfg = GetSharingFileCfg(sharing, file);
    if (!fileCfg)
        return;
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    // Without a cache this gives null, and so do the casts below; the drawing configuration then
    // simply lacks these parts.
    const auto definition = [&](const TIdaFullName& Of, uint8_t Kind, int32_t Specif) {
        return cache ? cache->CreateDefinition(ltGrf, Of, Kind, Specif, 0, true) : nullptr;
    };
    Cfg.Palette = std::dynamic_pointer_cast<IObjPalette>(definition(fileCfg->GetTable(), PaletteKind, 0));
    Cfg.LinkTable = std::dynamic_pointer_cast<IObjLinkTable>(definition(fileCfg->GetTable(), LinkTableKind, 0));
    // The styles have their own palette and link table, taken from the style table and kept apart
    // from those of the graphic file. Without a style table these fields stay empty.
    if (!fileCfg->GetStyleTableName().isEmpty()) {
        const TIdaFullName styles = fileCfg->GetStyle();
        Cfg.LabelTheme = fileCfg->GetActiveLabelTheme();
        // Must be set before DefaultStyles, whose definition is requested for this theme.
        Cfg.StyleTheme = fileCfg->GetActiveStyleTheme();
        Cfg.StylesPalette = std::dynamic_pointer_cast<IObjPalette>(definition(styles, PaletteKind, 0));
        Cfg.StylesLinkTable = std::dynamic_pointer_cast<IObjLinkTable>(definition(styles, LinkTableKind, 0));
        // Styles is a newly created object, unlike DefaultStyles from the cache. If its creation
        // fails, only this field stays null and the rest is still filled.
        try {
            Cfg.Styles = std::dynamic_pointer_cast<IObjStyles>(CreateMapObjectByKind(StylesKind));
        } catch (const std::exception&) {
            Cfg.Styles.reset();
        }
        Cfg.DefaultStyles = std::dynamic_pointer_cast<IObjStyles>(definition(styles, StylesKind, Cfg.StyleTheme));
    }
    // Set with or without a style table.
    Cfg.Obj = fileCfg->GetObjectCfg();
}

void TLayerSgfCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    // A default record supplies the values for settings missing in the storage.
    const TLayerSgfCfgRec d;
    ReadRangeAndSwitches(c, Section, d);

    const QString subsection = sub(Section);
    // Switches and orders are only kept in their stored form here, since the sharings they belong
    // to may not be loaded yet.
    StrToWindowChecks(c.ReadString(subsection, DrawKey, QString()), true, FStoredDraw);
    StrToWindowChecks(c.ReadString(subsection, IdentKey, QString()), true, FStoredIdent);
    for (int w = 0; w < WinIDCount; ++w)
        FStoredOrder[size_t(w)] = c.ReadLongintArray(subsection, OrderKey + QString::number(w), {});
    // Applies the stored values to the sharings known now. If the layer has none yet, its
    // activation calls this method again.
    SharingsChanged();
}

void TLayerSgfCfg::SharingsChanged()
{
    const ILayerSgfPtr layer = Layer();
    const int count = layer ? layer->GetInfoCount() : 0;
    // Everything is rebuilt from the stored form. Switches changed since the last load are kept
    // only if they are saved and loaded around the call, as TLayerSgf::OnUpdateInfo does.
    FCfg.Sharing.clear();
    // Holds the full key of each sharing at its index, for translating the stored orders below.
    QList<uint32_t> keys;
    for (int i = 0; i < count; ++i) {
        TLayerSgfSharingCfg s;
        const uint32_t key = Sgf::SharingKey(layer->GetInfoName(i));
        keys << key;
        // The switches are found by the shortened key: 4123456789 is looked up as 456789. A
        // sharing without a stored entry, such as a new one, starts switched off.
        s.Draw = FindWindowCheck(FStoredDraw, int32_t(key % FlagKeyModulo), false);
        s.Ident = FindWindowCheck(FStoredIdent, int32_t(key % FlagKeyModulo), false);
        if (const IMapCfgStoragePtr def = layer->GetInfoCfg(i)) {
            // One style table serves all graphic files of the sharing.
            const Sgf::TSgfTableRef style = Sgf::SupportTable(*def, Sgf::skStyle);
            const int files = Sgf::GraphicFileCount(*def);
            for (int f = 0; f < files; ++f) {
                const Sgf::TSgfTableRef file = Sgf::GraphicFile(*def, f);
                const auto fileCfg = TGrfFileCfg::Create(ltSgf, file.DatabaseName, file.TableName, file.Password,
                                                         style.DatabaseName, style.TableName, style.Password);
                // The settings of a file come from the sharing's definition, not from the user's
                // storage; the section number is the file's index.
                fileCfg->LoadConfiguration(def, Sgf::FileSection + QString::number(f));
                fileCfg->Update();
                s.FileCfg << fileCfg;
            }
        }
        // Added even without a definition, so that an index here means the same sharing as in the
        // layer.
        FCfg.Sharing << s;
    }
    for (int w = 0; w < WinIDCount; ++w) {
        QList<int>& order = FCfg.Order[size_t(w)];
        order.clear();
        // Orders hold the full key as a signed number: 4123456789 is stored as -171510507 and the
        // cast restores it. Keys of sharings no longer present are skipped, and new sharings are
        // appended later by GetSharingOrder.
        for (int32_t stored : FStoredOrder[size_t(w)]) {
            const int index = int(keys.indexOf(uint32_t(stored)));
            if (index >= 0 && !order.contains(index))
                order << index;
        }
    }
}

void TLayerSgfCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    WriteRangeAndSwitches(c, Section);

    // The keys are computed from the layer's current names, so the layer must still hold the list
    // from which FCfg was built.
    const ILayerSgfPtr layer = Layer();
    QList<uint32_t> keys;
    TWindowCheckArray draw, ident;
    for (int i = 0; i < FCfg.Sharing.size(); ++i) {
        const uint32_t key = layer ? Sgf::SharingKey(layer->GetInfoName(i)) : 0;
        keys << key;
        // Shortened in the same way as in SharingsChanged, otherwise the switches would not be
        // found on loading.
        draw << TWindowCheckRec{int32_t(key % FlagKeyModulo), FCfg.Sharing[i].Draw};
        ident << TWindowCheckRec{int32_t(key % FlagKeyModulo), FCfg.Sharing[i].Ident};
    }
    const QString subsection = sub(Section);
    c.WriteString(subsection, DrawKey, WindowChecksToStr(draw));
    c.WriteString(subsection, IdentKey, WindowChecksToStr(ident));
    for (int w = 0; w < WinIDCount; ++w) {
        TIntegerDynArray order;
        // GetSharingOrder returns only indexes below the number of sharings, so each has its key.
        // The complete order is written, including sharings the user never moved.
        for (int i : GetSharingOrder(TWinID(w)))
            order << int32_t(keys[i]);
        c.WriteLongintArray(subsection, OrderKey + QString::number(w), order);
    }
}

// ---- the pages -------------------------------------------------------------------------

void TLayerSgfCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // The callbacks hold the configuration weakly, so a registered page does not keep it alive and
    // does nothing after its end.
    const std::weak_ptr<TLayerSgfCfg> self = weak_from_this();
    Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) {
                           if (const auto cfg = self.lock())
                               cfg->ConfigurationActivated(Frame);
                       }),
                       LayerTypeCaptions[ltSgf]);
    // Registered under the section where SaveConfiguration writes the switches of the sharings.
    Cfg->RegisterFrame(sub(Section), Description + QLatin1Char('\\') + SharingsDescription,
                       TOnActivateDrawIdentTreeFrame([self](ICfgDrawIdentTreeFrame& Frame) {
                           if (const auto cfg = self.lock())
                               cfg->SharingsConfigurationActivated(Frame);
                       }),
                       QStringLiteral("Nastavení jednotlivých sdílení"));
}

void TLayerSgfCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    // The defaults come from the same record type that LoadConfiguration uses, so the page and
    // loading agree on them.
    const TLayerSgfCfgRec d;
    SwitchAndRangeRows(Frame, d.Draw[0], d.Ident[0], d.ScaleRange);
    RenderQualityRow(Frame, 2, d.RenderQuality);
}

void TLayerSgfCfg::SharingsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    QStringList items;
    if (const ILayerSgfPtr layer = Layer())
        for (int i = 0; i < layer->GetInfoCount(); ++i) {
            const QString name = layer->GetInfoName(i);
            // Each item has the form "456789=Roads". The number must be shortened like the stored
            // key, as it links the row with its switches.
            items << QString::number(Sgf::SharingKey(name) % FlagKeyModulo) + QLatin1Char('=') + name;
        }
    Frame.SetItems(items);
    // Off by default, like a sharing without a stored entry in SharingsChanged.
    Frame.SetDefaultDraw(false);
    Frame.SetDefaultIdent(false);
    Frame.SetLongName(false);
    Frame.SetActiveEnabled(false);
    // The order is not changed on this page but in the display branch, see WDADefine.
    Frame.SetOrderEnabled(false);
    Frame.SetDefaultSortBy(sbName);
}

// ---- the layer display branch ----------------------------------------------------------

void TLayerSgfCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const std::weak_ptr<TLayerSgfCfg> self = weak_from_this();
    const TWdaValueItems items = TWdaValueItems::Of(self);
    const IldItemPtr layerItem = items.Add(RootItem, LayerItem, LayerTypeSigns[ltSgf], LayerTypeCaptions[ltSgf],
                                           true, true);
    layerItem->SetTextStyle({fsBold});
    layerItem->SetChangeOrderEnabled(true);
    // The order handlers belong to the layer's item, the parent of the sharings; WDALoadOrder and
    // WDASaveOrder ignore other items.
    layerItem->SetOnLoadOrder(WdaLoadOrderOf(self));
    layerItem->SetOnSaveOrder(WdaSaveOrderOf(self));
    layerItem->SetCfgFrame(GetCfgSection());
    if (const ILayerSgfPtr layer = Layer())
        for (int i = 0; i < layer->GetInfoCount(); ++i) {
            const QString name = layer->GetInfoName(i);
            // The name serves as tag and caption. The WDA methods find the index by the tag at
            // each call, so an item does not depend on a fixed index.
            const IldItemPtr item = items.Add(layerItem, SharingItem, name, name, true, true);
            item->SetChangeOrderEnabled(true);
        }
}

bool TLayerSgfCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return false;
    const bool draw = ActionType == atDraw;
    if (Item->Name() == LayerItem)
        return draw ? GetDraw(WinID) : GetIdent(WinID);
    if (Item->Name() == SharingItem) {
        // An unknown name gives -1, for which both switches read as false.
        const int index = GetSharingIndex(Item->Tag().toString());
        return draw ? GetSharingDraw(index, WinID) : GetSharingIdent(index, WinID);
    }
    return false;
}

void TLayerSgfCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return;
    const bool draw = ActionType == atDraw;
    if (Item->Name() == LayerItem) {
        if (draw)
            SetDraw(WinID, Value);
        else
            SetIdent(WinID, Value);
    } else if (Item->Name() == SharingItem) {
        // For a sharing that is gone the index is -1 and the setters change nothing.
        const int index = GetSharingIndex(Item->Tag().toString());
        if (draw)
            SetSharingDraw(index, WinID, Value);
        else
            SetSharingIdent(index, WinID, Value);
    }
}

TWdaOrder TLayerSgfCfg::WDALoadOrder(const IldItemPtr& Item, TWinID WinID)
{
    TWdaOrder order;
    const ILayerSgfPtr layer = Layer();
    if (!Item || Item->Name() != LayerItem || !layer)
        return order;
    // The order is passed on as names, the form in which WDASaveOrder takes it back.
    for (int i : GetSharingOrder(WinID))
        order << layer->GetInfoName(i);
    return order;
}

void TLayerSgfCfg::WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order)
{
    if (!Item || Item->Name() != LayerItem)
        return;
    QList<int> indexes;
    // A name no longer known adds -1 to the list; GetSharingOrder leaves it out when the order is
    // read.
    for (const QVariant& name : Order)
        indexes << GetSharingIndex(name.toString());
    SetSharingOrder(WinID, indexes);
}
