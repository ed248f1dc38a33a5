// The DSPS layer's pages in the configuration editor and its branch of the
// layer display tree, with the handlers that map the tree's switches onto
// the configuration.
#include "kernel/layers/dsps/LayerDspCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/PileLayerPages.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/objects/PileTypes.h"

namespace {

using namespace layercfg;


} // namespace

// ---- the pages ---------------------------------------------------------------------------

void TLayerDspCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    // The palette only feeds the colour pickers: the pile is not made for it.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // Done before Cfg is tested, so the palette is refreshed even when there is nothing to
    // register with. If the pile can't be opened, FPalette keeps its former content and the pages
    // are registered all the same.
    if (ida) {
        TIdaError error;
        if (const IPileFilePtr pile = TPileFile::Open(ida->GetSession(QStringLiteral("applic")), DspsDatabase(),
                                                      dspstables::PileTable, QString(), false, error)) {
            FPalette = pile->GetPalette();
            pile->Close();
        }
    }
    if (!Cfg)
        return;
    // The registered handlers hold only a weak reference, so they don't keep the configuration
    // alive. A page opened after its end is simply left unfilled.
    const std::weak_ptr<TLayerDspCfg> self = weak_from_this();
    // Turns a filling method into a handler. The frame's type is left open, so one helper serves
    // the uniform, tree and attribute list pages; Fill must accept the frame type of the handler
    // it is wrapped in.
    const auto bind = [self](auto Fill) {
        return [self, Fill](auto& Frame) {
            if (const auto cfg = self.lock())
                (cfg.get()->*Fill)(Frame);
        };
    };
    Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(bind(&TLayerDspCfg::ConfigurationActivated)),
                       QStringLiteral("DSPS"));
    Cfg->RegisterFrame(sub(Section, QStringLiteral("Vertices")), sub(Description, QStringLiteral("Vrcholy")),
                       TOnActivateCfgUniFrame(bind(&TLayerDspCfg::VerticesActivated)),
                       QStringLiteral("Zvýraznění vrcholů"));
    // The uniform style keeps its place whatever section the caller gives.
    if (FMonoStyle)
        FMonoStyle->RegisterConfiguration(Cfg, QStringLiteral("Layers\\DSP\\Monostyle"),
                                          QStringLiteral("Atributy jednotného stylu"),
                                          QStringLiteral("Mapové vrstvy\\DSPS\\Jednotný styl"));
    Cfg->RegisterFrame(sub(Section, QStringLiteral("Levels")), sub(Description, QStringLiteral("Vrstvy")),
                       TOnActivateDrawIdentTreeFrame(bind(&TLayerDspCfg::LevelsConfigurationActivated)),
                       QStringLiteral("Nastavení vrstev"));
    Cfg->RegisterFrame(sub(Section, QStringLiteral("Types")), sub(Description, QStringLiteral("Prvky")),
                       TOnActivateDrawIdentTreeFrame(bind(&TLayerDspCfg::TypesConfigurationActivated)),
                       QStringLiteral("Nastavení prvků"));
    Cfg->RegisterFrame(sub(Section, QStringLiteral("LevelStyle")), sub(Description, QStringLiteral("Atributy vrstev")),
                       TOnActivateAttrListFrame(bind(&TLayerDspCfg::LevelStyleConfigurationActivated)),
                       QStringLiteral("Styl kresby vrstev"));
}

void TLayerDspCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    // The page gets the defaults, not the current values. One switch stands for all windows, which
    // is enough because the default arrays are uniform: Draw[0] is true and Ident[0] false, like
    // the rest of their rows.
    const TDspCfgRec& d = Defaults();
    pilepages::FillLayerPage(Frame, d.Draw[0], d.Ident[0], d.ScaleRange, d.RenderQuality);
    // The key must stay the same as the one LoadConfiguration reads and SaveConfiguration writes.
    Frame.Check(3, 0, QStringLiteral("AutoEC"), QStringLiteral("Automaticky doplňovat ev.číslo"),
                QStringLiteral("Automaticky doplňovat evidenční číslo číslem akce"), d.AutoEC);
}

void TLayerDspCfg::VerticesActivated(ICfgUniFrame& Frame)
{
    pilepages::FillVerticesPage(Frame, Defaults().Vertices, FPalette);
}

void TLayerDspCfg::LevelsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    // The items are taken when the page is opened, so they show the tree of the latest load; after
    // a failed opening of the code table there are none.
    pilepages::FillDrawIdentTreePage(Frame, FCfg.Levels.Items(), false, sbNumber);
}

void TLayerDspCfg::TypesConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    pilepages::FillDrawIdentTreePage(Frame, pilepages::TypeItems(), true, sbNumber);
}

void TLayerDspCfg::LevelStyleConfigurationActivated(ICfgAttrListFrame& Frame)
{
    // The default style is the one LoadConfiguration hands to ReadStyles, so the page and the
    // loaded record agree on levels without a style of their own.
    pilepages::FillLevelStylePage(Frame, FCfg.Levels.Items(), FPalette, LevelStyleDefault());
}

// ---- the layer display branch ------------------------------------------------------------------

void TLayerDspCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const std::weak_ptr<TLayerDspCfg> self = weak_from_this();
    const TWdaValueItems items = TWdaValueItems::Of(self);
    const std::shared_ptr<ILayerDsps> layer = DspLayer();
    // Without a layer or its object file the layer item is still added, but with both flags false,
    // and the branch ends there without children.
    const bool exists = layer && layer->ExistsObjFile();
    const IldItemPtr layerItem = layercfg::LayerItemStyle(
        items.Add(RootItem, QStringLiteral("Layer"), QStringLiteral("DSP"), QStringLiteral("DSPS"), exists, exists),
        GetCfgSection());
    if (!exists)
        return;

    // Vertices can be drawn but not identified, hence true and false; ItemSwitch accordingly
    // returns null for their identification.
    items.Add(layerItem, QStringLiteral("Vertex"), QVariant(), QStringLiteral("Vrcholy"), true, false);

    // A mere heading with neither switch. ItemSwitch doesn't know its name and returns null for
    // it, and the same holds for the heading of the types.
    const IldItemPtr levelsItem =
        items.Add(layerItem, QStringLiteral("Levels"), QVariant(), QStringLiteral("Vrstvy"), false, false);
    // The tree adds the items itself but receives the same load and save handlers as the others,
    // so their switches also end in this configuration.
    FCfg.Levels.AddDisplayItems(levelsItem, items.Load, items.Save);

    const IldItemPtr typesItem =
        items.Add(layerItem, QStringLiteral("Types"), QVariant(), QStringLiteral("Druh prvku"), false, false);
    // The id is what ItemSwitch later uses as the index into Types, so it must equal the position
    // of the name.
    for (int t = 0; t < int(PileTypeNames.size()); ++t)
        items.Add(typesItem, QStringLiteral("Type"), t, PileTypeNames[size_t(t)], true, true)->SetId(t);
}

// The pointer leads straight into the record, so writing through it changes the setting at once.
// Use it immediately and don't keep it, as the next load rebuilds the level nodes. Null means that
// the item has no such switch.
TWindowCheck* TLayerDspCfg::ItemSwitch(const IldItem& Item, bool Draw)
{
    const QString name = Item.Name();
    const int index = Item.Id();
    // Works for level nodes and type rows alike, since both have the members Draw and Ident.
    const auto of = [Draw](auto& Row) { return Draw ? &Row.Draw : &Row.Ident; };
    if (name == QStringLiteral("Layer"))
        return Draw ? &FCfg.Draw : &FCfg.Ident;
    if (name == QStringLiteral("Level")) {
        // The id is a position in the node list, where the groups follow the levels: with 10
        // levels, id 12 is the third group. The range is checked because the tree may have been
        // reloaded with fewer nodes since the item was made.
        QList<TPileLevelNode>& nodes = FCfg.Levels.Nodes();
        return index >= 0 && index < nodes.size() ? of(nodes[index]) : nullptr;
    }
    if (name == QStringLiteral("Type"))
        return index >= 0 && index < int(FCfg.Types.size()) ? of(FCfg.Types[size_t(index)]) : nullptr;
    if (name == QStringLiteral("Vertex"))
        return Draw ? &FCfg.Vertices.Draw : nullptr;
    return nullptr;
}

bool TLayerDspCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    // Reading and writing both find the switch through ItemSwitch, so a new kind of item needs to
    // be added only there to work in both directions.
    return layercfg::LoadItemSwitch(ActionType, Item, WinID,
                                    [this](const IldItem& I, bool Draw) { return ItemSwitch(I, Draw); });
}

void TLayerDspCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    layercfg::SaveItemSwitch(ActionType, Item, WinID, Value,
                             [this](const IldItem& I, bool Draw) { return ItemSwitch(I, Draw); });
}
