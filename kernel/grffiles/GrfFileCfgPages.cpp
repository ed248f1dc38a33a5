// The pages of a graphic file's display configuration in the configuration
// tree. Each page is filled anew whenever it is shown, from the file's
// current definitions (levels, palette, themes) fetched through the cache,
// and edits the keys of its own section; its defaults are those of the
// stored form.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/grffiles/GrfFileCfgKeys.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {

using namespace GrfFileCfgKeys;

// The kind numbers handed to CreateDefinition. The result for the first is cast to IObjPalette,
// for the other two to IObjStyleThemes, so a number and its cast have to be changed together.
constexpr uint8_t PaletteDefKind = 130;
constexpr uint8_t StyleThemesDefKind = 140;
constexpr uint8_t LabelThemesDefKind = 141;

// The prefix of the saved selections of a table ("_SAVE_" + table + "_").
const QString SavedSelectionPrefix = QStringLiteral("_SAVE_");

// Joins two path parts with a backslash, so "A" and "Levels" give "A\Levels". It serves both the
// section paths and the descriptions. The section paths must come out exactly as in the stored
// form, or a page would edit keys that are never loaded.
QString Sub(const QString& Section, const QString& Name) { return Section + QLatin1Char('\\') + Name; }

// Fetches a definition through the map's cache. The result is null when there is no map or no
// cache, and the callers turn that into an empty palette or list, so a page can still open without
// them.
std::shared_ptr<INVObject> Definition(TLayerType LayerType, const TIdaFullName& Table, uint8_t Kind)
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    return cache ? cache->CreateDefinition(LayerType, Table, Kind, 0, 0, true) : nullptr;
}

TPalette FilePalette(TLayerType LayerType, const TIdaFullName& Table)
{
    // The cast of a null pointer is null again, so a missing definition and one of another type
    // both end in the default palette.
    const auto palette = std::dynamic_pointer_cast<IObjPalette>(Definition(LayerType, Table, PaletteDefKind));
    return palette ? palette->GetPalette() : TPalette();
}

// "number=name" of every theme of the table, by number.
QStringList ThemeItems(TLayerType LayerType, const TIdaFullName& Style, uint8_t Kind)
{
    // Stays empty when the themes can't be had, and the combo then gets no items.
    QStringList items;
    if (const auto themes = std::dynamic_pointer_cast<IObjStyleThemes>(Definition(LayerType, Style, Kind)))
        themes->ThemesToList(items, 0);
    return items;
}

// Appends to Items without clearing it, because the caller has already put the empty choice in
// front.
void AddDrawMaskItems(const TIdaFullName& Table, QStringList& Items)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    QStringList tables;
    // The saved selections are looked for among the tables of the file's own database, in the
    // default session.
    ida->TableList(ida->GetDefaultSession(), Table.DatabaseName, tables);
    // The underscore at the end closes the table name, so for table ROADS the saved selections of
    // ROADS2 don't match.
    const QString prefix = SavedSelectionPrefix + Table.TableName + QLatin1Char('_');
    for (const QString& name : tables)
        if (name.startsWith(prefix, Qt::CaseInsensitive)) {
            // The rest of the name after the prefix is the mask. For table ROADS the prefix
            // "_SAVE_ROADS_" has 12 characters, so "_save_roads_Main" matches regardless of case
            // and gives the item "Main=Main". Key and shown text are the same, as the mask is
            // stored by its name.
            const QString mask = name.mid(prefix.size());
            Items.append(mask + QLatin1Char('=') + mask);
        }
}

// Turns the choices of a combo or radio group into a list. The texts go through fromUtf8 because
// they hold Czech letters. Their order matters: the controls get an enumeration value as default,
// so the texts have to follow the order of the enumeration.
QStringList Strings(std::initializer_list<const char*> Texts)
{
    QStringList list;
    for (const char* t : Texts)
        list.append(QString::fromUtf8(t));
    return list;
}

} // namespace

// Asked by both RegisterConfiguration and the object page, so that the stationing page and the
// stationing distance appear or stay away together.
bool TGrfFileCfg::UseStationingPages() const { return FLayerType == ltGrf && UseStationing(); }

// Registers the pages under Section without filling them. A page's Fill method runs later, when
// its frame is activated, and that is why the palette, levels and themes seen there are current.
// The object must already be owned by a shared_ptr, as shared_from_this requires.
void TGrfFileCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                        const QString& Description)
{
    if (!Cfg)
        return;
    // The pages hold the configuration, so they open even when its layer
    // let go of it meanwhile.
    const std::shared_ptr<const TGrfFileCfg> self = shared_from_this();
    const QString t = FTable.TableName;
    // The inner handler copies self and Fill, since it outlives this call, while the outer lambda
    // may capture by reference because it is used only here. The call goes through self.get()
    // because shared_ptr has no operator for member pointers.
    const auto uni = [&](const QString& Sec, const QString& Desc, const QString& Caption,
                         void (TGrfFileCfg::*Fill)(ICfgUniFrame&) const) {
        Cfg->RegisterFrame(Sec, Desc, TOnActivateCfgUniFrame([self, Fill](ICfgUniFrame& F) { (self.get()->*Fill)(F); }),
                           Caption);
    };
    // The same for pages that show a tree of items with switches. It is a separate lambda because
    // the frame type and the handler type differ.
    const auto tree = [&](const QString& Sec, const QString& Desc, const QString& Caption,
                          void (TGrfFileCfg::*Fill)(ICfgDrawIdentTreeFrame&) const) {
        Cfg->RegisterFrame(Sec, Desc,
                           TOnActivateDrawIdentTreeFrame([self, Fill](ICfgDrawIdentTreeFrame& F) {
                               (self.get()->*Fill)(F);
                           }),
                           Caption);
    };
    // The main page sits on Section itself, and the others are sub-sections below it.
    uni(Section, Description, QStringLiteral("Nastavení parametrů souboru ") + t,
        &TGrfFileCfg::ConfigurationActivated);
    uni(Sub(Section, SecMonostyle), Sub(Description, QStringLiteral("Jednotný styl")),
        QStringLiteral("Atributy jednotného stylu souboru ") + t, &TGrfFileCfg::MonostyleConfigurationActivated);
    uni(Sub(Section, SecObjectCfg), Sub(Description, QStringLiteral("Kreslení objektů")),
        QStringLiteral("Způsob kreslení objektů souboru ") + t, &TGrfFileCfg::ObjectConfigurationActivated);
    uni(Sub(Section, SecVertices), Sub(Description, QStringLiteral("Vrcholy")),
        QStringLiteral("Způsob zvýraznění vrchlů objektů ") + t, &TGrfFileCfg::VertexConfigurationActivated);
    tree(Sub(Section, SecLevels), Sub(Description, QStringLiteral("Vrstvy")),
         QStringLiteral("Nastavení vrstev souboru ") + t, &TGrfFileCfg::LevelsConfigurationActivated);
    tree(Sub(Section, SecKinds), Sub(Description, QStringLiteral("Druhy")),
         QStringLiteral("Nastavení druhů souboru ") + t, &TGrfFileCfg::KindsConfigurationActivated);
    tree(Sub(Section, SecLabels), Sub(Description, QStringLiteral("Popisky")),
         QStringLiteral("Nastavení popisek souboru ") + t, &TGrfFileCfg::LabelsConfigurationActivated);
    // The text configurations register their own pages. Note the order of the texts: here the
    // caption comes before the description, the reverse of uni and tree.
    FLabelCfg->RegisterConfiguration(Cfg, Sub(Section, SecLabelStyle),
                                     QStringLiteral("Atributy popisek objektů souboru ") + t,
                                     Sub(Description, QStringLiteral("Atributy popisky")));
    // Without the page FStatCfg still exists, and the stored form goes on loading and saving it.
    if (UseStationingPages())
        FStatCfg->RegisterConfiguration(Cfg, Sub(Section, SecStat), QStringLiteral("Atributy staničení ") + t,
                                        Sub(Description, QStringLiteral("Atributy staničení")));
    // Other layer types get no style page, though their active themes are still loaded and saved.
    if (FLayerType == ltGrf || FLayerType == ltSgf || FLayerType == ltSap)
        uni(Sub(Section, SecStyle), Sub(Description, QStringLiteral("Styl")), QStringLiteral("Styly ") + t,
            &TGrfFileCfg::StyleConfigurationActivated);
}

// Fills the main page. The first two numbers of each control are its row and column. The defaults
// are written out here and again in LoadConfiguration, and the two places must agree, or an
// untouched page would show something other than what is in force.
void TGrfFileCfg::ConfigurationActivated(ICfgUniFrame& F) const
{
    F.WindowCheck(0, 0, KeyDraw, QStringLiteral("Kreslení"), QString(), true);
    F.WindowCheck(0, 1, KeyIdent, QStringLiteral("Identifikace"), QString(), true);
    F.WindowCheck(1, 0, KeyLabelDraw, QStringLiteral("Kreslení popisek"), QString(), true);
    // The same default ranges as in LoadConfiguration: {0, 0} for the objects and {0, 10000} for
    // the labels.
    F.ScaleRange(2, 0, KeyScaleRange, QStringLiteral("Zobrazovat v rozsahu"), QString(), {0, 0});
    F.ScaleRange(3, 0, KeyLabelScaleRange, QStringLiteral("Zobrazovat popisky v rozsahu"), QString(), {0, 10000});
    // The first text stands for roLevel, the default, and the second for roKind.
    F.Combo(4, 0, KeyReadingOrder, QStringLiteral("Vykreslovací priorita"),
            QStringLiteral("Vykreslovat v pořadí podle vrstev a druhů nebo podle druhů a vrstev"),
            Strings({"Vrstvy, druhy", "Druhy, vrstvy"}), 110, roLevel);
    // The spreads: whole numbers, no unit text.
    const auto spread = [&F](int Row, int Column, const QString& Key, const char* Caption, const QString& Hint,
                             double Max, double Default) {
        F.Float(Row, Column, Key, QString::fromUtf8(Caption), Hint, 0, Max, 1, 0, 55, QString(), Default);
    };
    // Sizes come in pairs on one row, metres in column 0 and points in column 1. The upper limit
    // is 1000 for metres and 100 for points.
    spread(5, 0, KeyPointSpreadMeters, "Velikost bodů [m]",
           QStringLiteral("Maximální velikost bodových objektů v metrech"), 1000, 5);
    spread(5, 1, KeyPointSpreadPoints, "Velikost bodů [pt]",
           QStringLiteral("Maximální velikost bodových objektů v bodech"), 100, 5);
    spread(6, 0, KeyTextSpreadMeters, "Velikost textů [m]", QString(), 1000, 50);
    spread(6, 1, KeyTextSpreadPoints, "Velikost textů [pt]", QString(), 100, 50);
    spread(7, 0, KeyLineStyleSpreadMeters, "Velikost vzorku čáry [m]",
           QStringLiteral("Maximální velikost vrozku čáry v metrech (pro linii, plochu ...)"), 1000, 2.5);
    spread(7, 1, KeyLineStyleSpreadPoints, "Velikost vzorku čáry [pt]",
           QStringLiteral("Maximální velikost vrozku čáry v bodech (pro linii, plochu ...)"), 100, 5);
    F.Check(8, 0, KeyAcceptExpiried, QStringLiteral("Akceptovat neplatné"),
            QStringLiteral("Kreslit i objekty s vypršelou dobou platnosti"), false);
}

// Fills the page of the uniform style. In rows 1 to 5 a check box in column 0 says whether the
// attribute is overridden, and column 1 holds the value used for it.
void TGrfFileCfg::MonostyleConfigurationActivated(ICfgUniFrame& F) const
{
    // Fetched on each activation, so changes to the file's palette show up when the page is opened
    // again.
    const TPalette palette = FilePalette(FLayerType, FTable);
    const TOwnAttribs d = DefaultObjectCfg().Monostyle.OwnAttribs;
    // A plain false, while LoadConfiguration takes Monostyle.Use from DefaultObjectCfg, so a
    // change to that default has to be made here too.
    F.Check(0, 0, KeyUse, QStringLiteral("Použít"), QString(), false);
    F.Check(1, 0, KeyUseOutlineWidth, QStringLiteral("Tloušťka obrysu"), QString(), d.UseOutlineWidth);
    F.MapSize(1, 1, KeyOutlineWidth, QString(), QString(), msrPositive, d.OutlineWidth);
    F.Check(2, 0, KeyUseOutlineColor, QStringLiteral("Barva obrysu"), QString(), d.UseOutlineColor);
    F.PaletteColor(2, 1, KeyOutlineColorIndex, QString(), QString(), palette, d.OutlineColor);
    F.Check(3, 0, KeyUseOutlineOpacity, QStringLiteral("Sytost obrysu"), QString(), d.UseOutlineOpacity);
    F.Opacity(3, 1, KeyOutlineOpacity, QString(), QString(), d.OutlineOpacity);
    F.Check(4, 0, KeyUseFillingColor, QStringLiteral("Barva výplně"), QString(), d.UseFillingColor);
    F.PaletteColor(4, 1, KeyFillingColorIndex, QString(), QString(), palette, d.FillingColor);
    F.Check(5, 0, KeyUseFillingOpacity, QStringLiteral("Sytost výplně"), QString(), d.UseFillingOpacity);
    F.Opacity(5, 1, KeyFillingOpacity, QString(), QString(), d.FillingOpacity);
    // Two texts for the values up to taOutline, the limit that the stored form accepts.
    F.Combo(6, 0, KeyTextAdaptation, QStringLiteral("Text"), QString(),
            Strings({"pouze výplň (barvou obrysu)", "obrys a výplň"}), 250, d.TextAdaptation);
}

// Fills the page of object drawing. Its defaults come from DefaultObjectCfg, the same source that
// LoadConfiguration uses, so they need no second copy.
void TGrfFileCfg::ObjectConfigurationActivated(ICfgUniFrame& F) const
{
    const TGrfObjectCfg d = DefaultObjectCfg();
    // One row with a magnification between 0.01 and 100. The lower limit keeps zero out, so an
    // object can't be scaled away to nothing from this page.
    const auto zoom = [&F](int Row, const QString& Key, const char* Caption, const char* Hint, double Default) {
        F.Float(Row, 0, Key, QString::fromUtf8(Caption), QString::fromUtf8(Hint), 0.01, 100, 0.1, 1, 80,
                QStringLiteral("x"), Default);
    };
    // One row with a distance between 10 and 1000000 metres. Zero can't be entered, so a spacing
    // chosen here is never empty.
    const auto step = [&F](int Row, const QString& Key, const char* Caption, const char* Hint, double Default) {
        F.Float(Row, 0, Key, QString::fromUtf8(Caption), QString::fromUtf8(Hint), 10, 1000000, 50, 1, 80,
                QStringLiteral("m"), Default);
    };
    zoom(0, KeyPointZoom, "Zvětšení bodů", "Zvětšení bodových objektů", d.PointZoom);
    zoom(1, KeyLineZoom, "Zvětšení tloušťky čar", "Zvětšení tloušťky čar všech objektů", d.LineZoom);
    zoom(2, KeyHatchZoom, "Zvětšení velikosti šraf", "Zvětšení velikosti šraf všech objektů", d.HatchZoom);
    // The texts of this combo and of the choices below are matched to the enumerations by
    // position. A new enumerator needs a text here and a higher limit in the ReadOrdinal call for
    // the same key.
    F.Combo(3, 0, KeySymbolRotation, QStringLiteral("Natočení značek v pohledu"),
            QStringLiteral("Způsob natočení bodových objektů a textů v natočeném pohledu mapy"),
            Strings({"podle natočení objektu", "natočené podle objektu / nenatočené vodorovně",
                     "vodorovně podle výřezu"}),
            285, d.SymbolRotation);
    // Four texts, the last for lmGrfIdtObject, which is the highest mode the stored form accepts.
    F.Combo(4, 0, KeyLabelMode, QStringLiteral("Text popisky"), QStringLiteral("Mód zabrazení obsahu popisky"),
            Strings({"z objektu", "názvy objektů", "identifikátory", "zkr. identifikátory + z objektu"}), 200,
            d.LabelMode);
    F.Radio(5, 0, KeyLabelDisplayMode, QStringLiteral("Atributy popisky"), QStringLiteral("Způsob barvení popisky"),
            Strings({"z konfigurace", "z objektu a stylu"}), d.LabelDisplayMode);
    F.Radio(6, 0, KeyLineLabel, QStringLiteral("Popiska linie"),
            QStringLiteral("Způsob kresby popisky u objektu linie"),
            Strings({"normálně", "podle čáry", "podle čáry když je místo"}), d.LineLabel);
    step(7, KeyLineLabelStep, "Rozestup popisek linie", "Maximální rozestup popisky u objektu linie",
         d.LineLabelStep);
    step(8, KeyLineDirectionArrowStep, "Rozestup směrových šipek",
         "Maximální rozestup šipek pro směrovou orientaci linií", d.LineDirectionArrowStep);
    F.MapSize(9, 0, KeyLineDirectionArrowSize, QStringLiteral("Velikost šipek"),
              QStringLiteral("Velikost šipek pro směrovou orientaci linií"), msrPositive, d.LineDirectionArrowSize);
    F.Check(10, 0, KeyShowUnknownPointDef, QStringLiteral("Kreslit nenalezené definice"),
            QStringLiteral("Krteslit nenalezené definice pomocí symbolické značky (přeškrtlý čtvereček)"),
            d.ShowUnknownPointDef);
    // This is the last row, so leaving it out makes no gap in the page.
    if (UseStationingPages())
        F.Float(11, 0, KeyLineStationingDist, QStringLiteral("Vzdálenost staničení"),
                QStringLiteral("Vzdálenost pro staničení linie"), 1, 100000, 50, 0, 60, QStringLiteral("m"),
                d.LineStationingDist);
}

// Fills the page of vertex marks. KeyDraw and KeyScaleRange here lie under the Vertices section
// and don't touch the file's own switches of the same name.
void TGrfFileCfg::VertexConfigurationActivated(ICfgUniFrame& F) const
{
    const TPalette palette = FilePalette(FLayerType, FTable);
    const TGrfVerticesCfgRec d = DefaultVertices();
    // Off by default, unlike the other drawing switches, and LoadConfiguration reads it with the
    // same default.
    F.WindowCheck(0, 0, KeyDraw, QStringLiteral("Zobrazovat vrcholy"), QString(), false);
    F.ScaleRange(1, 0, KeyScaleRange, QStringLiteral("Rozsah"), QString(), d.ScaleRange);
    F.Combo(2, 0, KeySymbol, QStringLiteral("Symbol"), QString(),
            Strings({"čtverec", "kostka", "křížek", "hvězda", "kosočtverec", "diamant", "kruh", "kolečko"}), 120,
            d.Symbol);
    // The value is the position in the list and not the number shown: "5" is the third text and so
    // has the ordinal 2. The last text belongs to ps19.
    F.Combo(3, 0, KeySize, QStringLiteral("Velikost"), QString(),
            Strings({"1", "3", "5", "7", "9", "11", "13", "15", "17", "19"}), 120, d.Size);
    F.PaletteColor(4, 0, KeyColor, QStringLiteral("Barva"), QString(), palette, d.Color);
    F.Opacity(4, 1, KeyOpacity, QStringLiteral("Krytí"), QString(), d.Opacity);
}

// Fills the page of styles. The themes are looked up in the style table FStyle, whereas the masks
// belong to the file's table FTable.
void TGrfFileCfg::StyleConfigurationActivated(ICfgUniFrame& F) const
{
    // The items have the form "number=name" and the default is given as the text "0", which
    // matches the integer 0 that LoadConfiguration reads for a missing key.
    F.ComboList(0, 0, KeyActiveStyleTheme, QStringLiteral("Aktivní téma stylů"), QString(),
                ThemeItems(FLayerType, FStyle, StyleThemesDefKind), 120, QStringLiteral("0"));
    F.ComboList(1, 0, KeyActiveLabelTheme, QStringLiteral("Aktivní téma popisek"), QString(),
                ThemeItems(FLayerType, FStyle, LabelThemesDefKind), 120, QStringLiteral("0"));
    // The stored form reads and writes the mask keys under the same condition, so for other layers
    // these controls would have no effect.
    if (FLayerType != ltGrf)
        return;
    // The list starts with an empty item equal to the default, which lets the user go back to
    // having no mask.
    QStringList masks{QString()};
    AddDrawMaskItems(FTable, masks);
    F.ComboList(2, 0, KeyActiveDrawMask, QStringLiteral("Aktivní maska kreslení"), QString(), masks, 120,
                QString());
    F.Check(3, 0, KeyDrawMasked, QStringLiteral("Kreslit maskované"),
            QStringLiteral("Kreslit zamaskované objekty jednotným stylem"), true);
}

// Lists the levels and then the level groups as "identifier=name". The levels page and the labels
// page both use it, so their switches carry the same identifiers and LoadConfiguration can match
// them.
QStringList TGrfFileCfg::LevelItems() const
{
    QStringList items;
    // Without a level definition the list is empty and the tree has nothing to show.
    const std::shared_ptr<IObjLevels> def = LevelDefinition(true);
    if (!def)
        return items;
    for (int l = 0; l < def->LevelCount(); ++l) {
        const tGrfLevelRec r = def->GetLevelRec(l);
        items.append(QString::number(r.Number) + QLatin1Char('=') + r.Name);
    }
    for (int g = 0; g < def->GroupCount(); ++g) {
        const tGrfLevelRec r = def->GetGroupRec(g);
        // Levels and groups are numbered separately. The added base keeps them apart in the one
        // list: level 3 has the identifier 3 and group 3 has GrfGroupIdBase + 3.
        items.append(QString::number(r.Number + GrfGroupIdBase) + QLatin1Char('=') + r.Name);
    }
    return items;
}

// Sets up the tree of levels. Both switches default to on, as FindWindowCheck does in
// LoadConfiguration for an identifier without an entry.
void TGrfFileCfg::LevelsConfigurationActivated(ICfgDrawIdentTreeFrame& F) const
{
    F.SetItems(LevelItems());
    F.SetDefaultDraw(true);
    F.SetDefaultIdent(true);
    F.SetLongName(true);
    // An active level can be picked for ltGrf layers only, though the key is loaded and saved for
    // all of them.
    F.SetActiveEnabled(FLayerType == ltGrf);
    F.SetOrderEnabled(true);
}

// Shows the same tree as the levels page but for label drawing alone. Identification, active item
// and order are disabled because the stored form reads nothing but KeyDraw from the Labels
// section.
void TGrfFileCfg::LabelsConfigurationActivated(ICfgDrawIdentTreeFrame& F) const
{
    F.SetItems(LevelItems());
    F.SetDefaultDraw(true);
    F.SetLongName(true);
    F.SetIdentEnabled(false);
    F.SetActiveEnabled(false);
    F.SetOrderEnabled(false);
}

void TGrfFileCfg::KindsConfigurationActivated(ICfgDrawIdentTreeFrame& F) const
{
    QStringList items;
    // The items follow the default order of kinds, not their numbers. The number in front is the
    // identifier under which the switches are stored, and it also indexes GrfKindNames directly,
    // without the shift by one that FCfg.Kinds needs.
    for (uint8_t kind : GrfDefaultKindOrder)
        items.append(QString::number(kind) + QLatin1Char('=') + GrfKindNames[kind]);
    F.SetItems(items);
    F.SetDefaultDraw(true);
    F.SetDefaultIdent(true);
    F.SetLongName(false);
    F.SetActiveEnabled(FLayerType == ltGrf);
    // The order is kept per window under KeyOrder, apart from the switches, so reordering leaves
    // the identifiers alone.
    F.SetOrderEnabled(true);
}
