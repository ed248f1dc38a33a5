// The map base's pages in the configuration editor and its branch of the
// layer display tree, with the handlers that map the tree's switches onto
// the configuration.
#include "kernel/layers/mapbase/LayerDigCfg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/PileLayerPages.h"
#include "kernel/objects/PileTypes.h"

namespace {

using namespace layercfg;


// A window number outside the array counts as switched off. The range test stands first in the &&,
// so the array is not indexed with a bad number.
bool flagOf(const TWindowCheck& Check, TWinID WinID)
{
    return WinID < WinIDCount && Check[size_t(WinID)];
}

// Changes one window's switch in place. A number out of range is ignored, and the caller gets no
// sign that nothing was stored.
void setFlag(TWindowCheck& Check, TWinID WinID, bool Value)
{
    if (WinID < WinIDCount)
        Check[size_t(WinID)] = Value;
}

} // namespace

// ---- the pages -------------------------------------------------------------------------

void TLayerDigCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // The registered pages hold only a weak reference, so they neither keep the configuration
    // alive nor call into a destroyed one. This object must already be owned by a shared_ptr here:
    // otherwise weak_from_this gives an empty pointer and every page stays unfilled.
    const std::weak_ptr<TLayerDigCfg> self = weak_from_this();
    // Wraps a member function as a page callback. The frame's type is deduced at the call, so one
    // helper serves the uniform, tree and attribute list frames alike, and the locked pointer
    // holds the object for as long as the page is being filled.
    const auto bind = [self](auto Fill) {
        return [self, Fill](auto& Frame) {
            if (const auto cfg = self.lock())
                (cfg.get()->*Fill)(Frame);
        };
    };
    Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(bind(&TLayerDigCfg::ConfigurationActivated)),
                       LayerTypeCaptions[ltDig]);
    Cfg->RegisterFrame(sub(Section, QStringLiteral("Vertices")), sub(Description, QStringLiteral("Vrcholy")),
                       TOnActivateCfgUniFrame(bind(&TLayerDigCfg::VerticesConfigurationActivated)),
                       QStringLiteral("Zvýraznění vrcholů"));
    // The uniform style keeps its place whatever section the caller gives.
    if (FMonoStyle)
        FMonoStyle->RegisterConfiguration(Cfg, QStringLiteral("Layers\\") + LayerTypeSigns[ltDig] +
                                                   QStringLiteral("\\Monostyle"),
                                          QStringLiteral("Atributy jednotného stylu"),
                                          QStringLiteral("Mapové vrstvy\\") + LayerTypeCaptions[ltDig] +
                                              QStringLiteral("\\Jednotný styl"));
    Cfg->RegisterFrame(sub(Section, QStringLiteral("Files")), sub(Description, QStringLiteral("Soubory")),
                       TOnActivateDrawIdentTreeFrame(bind(&TLayerDigCfg::FilesConfigurationActivated)),
                       QStringLiteral("Nastavení souborů"));
    Cfg->RegisterFrame(sub(Section, QStringLiteral("Levels")), sub(Description, QStringLiteral("Vrstvy")),
                       TOnActivateDrawIdentTreeFrame(bind(&TLayerDigCfg::LevelsConfigurationActivated)),
                       QStringLiteral("Nastavení vrstev"));
    Cfg->RegisterFrame(sub(Section, QStringLiteral("Types")), sub(Description, QStringLiteral("Druhy prvků")),
                       TOnActivateDrawIdentTreeFrame(bind(&TLayerDigCfg::TypesConfigurationActivated)),
                       QStringLiteral("Nastavení druhů prvků"));
    Cfg->RegisterFrame(sub(Section, QStringLiteral("LevelStyle")), sub(Description, QStringLiteral("Atributy vrstev")),
                       TOnActivateAttrListFrame(bind(&TLayerDigCfg::LevelStyleConfigurationActivated)),
                       QStringLiteral("Styl kresby vrstev"));
}

// The page has a single pair of switches, while the settings keep one per window, so entry 0 of
// the defaults stands for them here.
void TLayerDigCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const TDigCfgRec& d = Defaults();
    pilepages::FillLayerPage(Frame, d.Draw[0], d.Ident[0], d.ScaleRange, d.RenderQuality);
}

void TLayerDigCfg::VerticesConfigurationActivated(ICfgUniFrame& Frame)
{
    // There may be no layer to take colours from. The page is then filled with an empty palette
    // instead of being skipped.
    const ILayerDIGPtr layer = DigLayer();
    pilepages::FillVerticesPage(Frame, Defaults().Vertices, layer ? layer->Palette() : TPalette());
}

void TLayerDigCfg::FilesConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    QStringList items;
    // Each item is the file's id and name joined by an equals sign: id 3 named "north" becomes
    // "3=north". The page sorts them by name, while levels and kinds are sorted by number.
    for (const TDigCfgFile& f : FCfg.Files)
        items << QString::number(f.Id) + QLatin1Char('=') + f.Name;
    pilepages::FillDrawIdentTreePage(Frame, items, false, sbName);
}

void TLayerDigCfg::LevelsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    pilepages::FillDrawIdentTreePage(Frame, FCfg.Levels.Items(), true, sbNumber);
}

void TLayerDigCfg::TypesConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    pilepages::FillDrawIdentTreePage(Frame, pilepages::TypeItems(), true, sbNumber);
}

void TLayerDigCfg::LevelStyleConfigurationActivated(ICfgAttrListFrame& Frame)
{
    // As on the vertices page, a missing layer means an empty palette. The level names come from
    // this configuration and do not need the layer.
    const ILayerDIGPtr layer = DigLayer();
    pilepages::FillLevelStylePage(Frame, FCfg.Levels.Items(), layer ? layer->Palette() : TPalette(),
                                  LevelStyleDefault());
}

// ---- the layer display branch --------------------------------------------------------------

void TLayerDigCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The tree's items keep the load and save handlers, so these too get only a weak reference to
    // the configuration.
    const std::weak_ptr<TLayerDigCfg> self = weak_from_this();
    const TWdaLoadValueEvent load = WdaLoadValueOf(self);
    const TWdaSaveValueEvent save = WdaSaveValueOf(self);
    const TWdaValueItems items{load, save};
    const auto add = [&items](const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, const QString& Text,
                              bool Draw, bool Ident) { return items.Add(Parent, Name, Tag, Text, Draw, Ident); };
    const ILayerDIGPtr layer = DigLayer();
    // The layer's own switches are offered only when the layer exists and has at least one file
    // attached. The items below are added in either case.
    const bool files = layer && layer->InfoCount() > 0;
    // The item returned here is the parent of all the others, so it has to be made first.
    const IldItemPtr layerItem = layercfg::LayerItemStyle(
        add(RootItem, QStringLiteral("Layer"), LayerTypeSigns[ltDig], LayerTypeCaptions[ltDig], files, files),
        GetCfgSection());

    // Vertex marks can be drawn but not identified, hence no identification switch. The load and
    // save handlers keep the same rule.
    add(layerItem, QStringLiteral("Vertex"), QString(), QStringLiteral("Vrcholy"), true, false);

    const IldItemPtr filesItem = add(layerItem, QStringLiteral("Files"), QVariant(), QStringLiteral("Soubory"),
                                     true, true);
    // The tag carries the file's stored id, but the item's Id is its position in FCfg.Files, and
    // the handlers index the list with that position. A file with id 17 at the head of the list
    // has tag 17 and Id 0. Reordering the list while the tree is in use would make its switches
    // act on other files.
    for (int i = 0; i < FCfg.Files.size(); ++i) {
        const IldItemPtr file = add(filesItem, QStringLiteral("File"), FCfg.Files[i].Id, FCfg.Files[i].Name, true, true);
        file->SetId(i);
    }

    const IldItemPtr levelsItem =
        add(layerItem, QStringLiteral("Levels"), QVariant(), QStringLiteral("Vrstvy"), true, true);
    // The handlers look for items named "Level" whose Id is a position in FCfg.Levels, so the
    // items added here have to follow that form.
    FCfg.Levels.AddDisplayItems(levelsItem, load, save);

    const IldItemPtr typesItem =
        add(layerItem, QStringLiteral("Types"), QVariant(), QStringLiteral("Druh prvku"), true, true);
    // For element kinds the tag and the Id are the same number, the position in PileTypeNames,
    // which the handlers use to index FCfg.Types.
    for (int t = 0; t < int(PileTypeNames.size()); ++t)
        add(typesItem, QStringLiteral("Type"), t, PileTypeNames[size_t(t)], true, true)->SetId(t);
}

// Finds the switch by the item's name and, for files, levels and kinds, by its Id as an index. An
// action other than drawing or identification, an unknown name or an index out of range gives
// false.
bool TLayerDigCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return false;
    const bool draw = ActionType == atDraw;
    const QString name = Item->Name();
    const int index = Item->Id();
    if (name == QStringLiteral("Layer"))
        return flagOf(draw ? FCfg.Draw : FCfg.Ident, WinID);
    // The index is checked on every call, because the list may have become shorter since the tree
    // was built.
    if (name == QStringLiteral("File"))
        return index >= 0 && index < FCfg.Files.size() &&
               flagOf(draw ? FCfg.Files[index].Draw : FCfg.Files[index].Ident, WinID);
    if (name == QStringLiteral("Level"))
        return index >= 0 && index < FCfg.Levels.size() &&
               flagOf(draw ? FCfg.Levels[index].Draw : FCfg.Levels[index].Ident, WinID);
    if (name == QStringLiteral("Type"))
        return index >= 0 && index < int(FCfg.Types.size()) &&
               flagOf(draw ? FCfg.Types[size_t(index)].Draw : FCfg.Types[size_t(index)].Ident, WinID);
    // An identification query for the vertices is answered with false, as there is no such
    // setting.
    if (name == QStringLiteral("Vertex"))
        return draw && flagOf(FCfg.Vertices.Draw, WinID);
    // The group items "Files", "Levels" and "Types" end here too: the names tested above are the
    // singular ones.
    return false;
}

// The mirror of WDALoadValue: names, index checks and refused actions must stay the same in both,
// or the tree would show a value other than the one it stored. It changes FCfg in memory only.
void TLayerDigCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return;
    const bool draw = ActionType == atDraw;
    const QString name = Item->Name();
    const int index = Item->Id();
    // Both branches of the conditional are lvalues of one type, so setFlag gets a reference to the
    // chosen member itself and not to a copy.
    if (name == QStringLiteral("Layer"))
        setFlag(draw ? FCfg.Draw : FCfg.Ident, WinID, Value);
    else if (name == QStringLiteral("File")) {
        if (index >= 0 && index < FCfg.Files.size())
            setFlag(draw ? FCfg.Files[index].Draw : FCfg.Files[index].Ident, WinID, Value);
    } else if (name == QStringLiteral("Level")) {
        if (index >= 0 && index < FCfg.Levels.size())
            setFlag(draw ? FCfg.Levels[index].Draw : FCfg.Levels[index].Ident, WinID, Value);
    } else if (name == QStringLiteral("Type")) {
        if (index >= 0 && index < int(FCfg.Types.size()))
            setFlag(draw ? FCfg.Types[size_t(index)].Draw : FCfg.Types[size_t(index)].Ident, WinID, Value);
    } else if (name == QStringLiteral("Vertex") && draw)
        setFlag(FCfg.Vertices.Draw, WinID, Value);
}
