// The map base's pages in the configuration editor and its branch of the
// layer display tree, with the handlers that map the tree's switches onto
// the configuration.
#include "kernel/layers/mapbase/LayerDigCfg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/objects/PileTypes.h"

namespace {

QString sub(const QString& Section, const QString& Sub)
{
    return Section + QLatin1Char('\\') + Sub;
}

const QStringList SymbolNames = {
    QStringLiteral("čtverec"), QStringLiteral("kostka"),      QStringLiteral("křížek"), QStringLiteral("hvězda"),
    QStringLiteral("kosočtverec"), QStringLiteral("diamant"), QStringLiteral("kruh"),   QStringLiteral("kolečko")};
const QStringList SizeNames = {QStringLiteral("1"),  QStringLiteral("3"),  QStringLiteral("5"),  QStringLiteral("7"),
                               QStringLiteral("9"),  QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("15"),
                               QStringLiteral("17"), QStringLiteral("19")};

bool flagOf(const TWindowCheck& Check, TWinID WinID)
{
    return WinID < WinIDCount && Check[size_t(WinID)];
}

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
    const std::weak_ptr<TLayerDigCfg> self = weak_from_this();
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

void TLayerDigCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const TDigCfgRec& d = Defaults();
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Zobrazovat"), QString(), d.Draw[0]);
    Frame.WindowCheck(0, 1, QStringLiteral("Ident"), QStringLiteral("Identifikovat"), QString(), d.Ident[0]);
    Frame.ScaleRange(1, 0, QStringLiteral("ScaleRange"), QStringLiteral("Zobrazovat v rozsahu"), QString(),
                     d.ScaleRange);
    Frame.Combo(2, 0, QStringLiteral("RenderQuality"), QStringLiteral("Kvalita kresby"), QString(),
                {LayerRenderQualityNames[0], LayerRenderQualityNames[1], LayerRenderQualityNames[2]}, 100,
                d.RenderQuality);
}

void TLayerDigCfg::VerticesConfigurationActivated(ICfgUniFrame& Frame)
{
    const TPileVerticesCfg& d = Defaults().Vertices;
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Zvýrazňovat vrcholy"), QString(), d.Draw[0]);
    Frame.ScaleRange(1, 0, QStringLiteral("ScaleRange"), QStringLiteral("Rozsah"), QString(), d.ScaleRange);
    Frame.Combo(2, 0, QStringLiteral("Symbol"), QStringLiteral("Symbol"), QString(), SymbolNames, 120, d.Symbol);
    Frame.Combo(3, 0, QStringLiteral("Size"), QStringLiteral("Velikost"), QString(), SizeNames, 120, d.Size);
    const ILayerDIGPtr layer = DigLayer();
    Frame.PaletteColor(4, 0, QStringLiteral("Color"), QStringLiteral("Barva"), QString(),
                       layer ? layer->Palette() : TPalette(), d.Color);
    Frame.Opacity(4, 1, QStringLiteral("Opacity"), QStringLiteral("Krytí"), QString(), d.Opacity);
}

void TLayerDigCfg::FilesConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    QStringList items;
    for (const TDigCfgFile& f : FCfg.Files)
        items << QString::number(f.Id) + QLatin1Char('=') + f.Name;
    Frame.SetItems(items);
    Frame.SetLongName(false);
    Frame.SetActiveEnabled(false);
    Frame.SetOrderEnabled(false);
    Frame.SetDefaultDraw(true);
    Frame.SetDefaultIdent(true);
    Frame.SetDefaultSortBy(sbName);
}

void TLayerDigCfg::LevelsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    Frame.SetItems(FCfg.Levels.Items());
    Frame.SetLongName(true);
    Frame.SetActiveEnabled(false);
    Frame.SetOrderEnabled(false);
    Frame.SetDefaultDraw(true);
    Frame.SetDefaultIdent(true);
    Frame.SetDefaultSortBy(sbNumber);
}

void TLayerDigCfg::TypesConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    QStringList items;
    for (int t = 0; t < int(PileTypeNames.size()); ++t)
        items << QString::number(t) + QLatin1Char('=') + PileTypeNames[size_t(t)];
    Frame.SetItems(items);
    Frame.SetLongName(true);
    Frame.SetActiveEnabled(false);
    Frame.SetOrderEnabled(false);
    Frame.SetDefaultDraw(true);
    Frame.SetDefaultIdent(true);
    Frame.SetDefaultSortBy(sbNumber);
}

void TLayerDigCfg::LevelStyleConfigurationActivated(ICfgAttrListFrame& Frame)
{
    Frame.SetItems(FCfg.Levels.Items());
    Frame.SetTypes(TPileTypes{ptFill, ptDraw, ptText});
    const ILayerDIGPtr layer = DigLayer();
    Frame.SetPalette(layer ? layer->Palette() : TPalette());
    Frame.SetOnDefault([](int32_t, TPileAttr& Attr) { Attr = LevelStyleDefault(); });
}

// ---- the layer display branch --------------------------------------------------------------

void TLayerDigCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const std::weak_ptr<TLayerDigCfg> self = weak_from_this();
    const TWdaLoadValueEvent load = WdaLoadValueOf(self);
    const TWdaSaveValueEvent save = WdaSaveValueOf(self);
    const TWdaValueItems items{load, save};
    const auto add = [&items](const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, const QString& Text,
                              bool Draw, bool Ident) { return items.Add(Parent, Name, Tag, Text, Draw, Ident); };
    const ILayerDIGPtr layer = DigLayer();
    const bool files = layer && layer->InfoCount() > 0;
    const IldItemPtr layerItem =
        add(RootItem, QStringLiteral("Layer"), LayerTypeSigns[ltDig], LayerTypeCaptions[ltDig], files, files);
    layerItem->SetTextStyle({fsBold});
    layerItem->SetChangeOrderEnabled(true);
    layerItem->SetCfgFrame(GetCfgSection());

    add(layerItem, QStringLiteral("Vertex"), QString(), QStringLiteral("Vrcholy"), true, false);

    const IldItemPtr filesItem = add(layerItem, QStringLiteral("Files"), QVariant(), QStringLiteral("Soubory"),
                                     true, true);
    for (int i = 0; i < FCfg.Files.size(); ++i) {
        const IldItemPtr file = add(filesItem, QStringLiteral("File"), FCfg.Files[i].Id, FCfg.Files[i].Name, true, true);
        file->SetId(i);
    }

    const IldItemPtr levelsItem =
        add(layerItem, QStringLiteral("Levels"), QVariant(), QStringLiteral("Vrstvy"), true, true);
    FCfg.Levels.AddDisplayItems(levelsItem, load, save);

    const IldItemPtr typesItem =
        add(layerItem, QStringLiteral("Types"), QVariant(), QStringLiteral("Druh prvku"), true, true);
    for (int t = 0; t < int(PileTypeNames.size()); ++t)
        add(typesItem, QStringLiteral("Type"), t, PileTypeNames[size_t(t)], true, true)->SetId(t);
}

bool TLayerDigCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return false;
    const bool draw = ActionType == atDraw;
    const QString name = Item->Name();
    const int index = Item->Id();
    if (name == QStringLiteral("Layer"))
        return flagOf(draw ? FCfg.Draw : FCfg.Ident, WinID);
    if (name == QStringLiteral("File"))
        return index >= 0 && index < FCfg.Files.size() &&
               flagOf(draw ? FCfg.Files[index].Draw : FCfg.Files[index].Ident, WinID);
    if (name == QStringLiteral("Level"))
        return index >= 0 && index < FCfg.Levels.size() &&
               flagOf(draw ? FCfg.Levels[index].Draw : FCfg.Levels[index].Ident, WinID);
    if (name == QStringLiteral("Type"))
        return index >= 0 && index < int(FCfg.Types.size()) &&
               flagOf(draw ? FCfg.Types[size_t(index)].Draw : FCfg.Types[size_t(index)].Ident, WinID);
    if (name == QStringLiteral("Vertex"))
        return draw && flagOf(FCfg.Vertices.Draw, WinID);
    return false;
}

void TLayerDigCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return;
    const bool draw = ActionType == atDraw;
    const QString name = Item->Name();
    const int index = Item->Id();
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
