/*
 * Holds the settings of the parcel layer in one record, FCfg, and moves them between the
 * configuration storage, the settings pages and the tree that switches parts of the layer per
 * window. LoadConfiguration fills FCfg with ParDefaults as fallback and SaveConfiguration writes
 * it back under the same sections and keys, which the pages are registered with too. The text,
 * line, building and selection attributes live in objects of their own, made by DoOnCreate;
 * loading, saving and registration pass them a subsection and skip those that are null. WDADefine
 * names the tree items, and WdaCheck later turns such a name and tag back into a switch inside
 * FCfg.
 */
#include "kernel/layers/parcels/LayerParCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/forms/cfg/CfgOrdinal.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/ParRegistry.h"

#include <algorithm>

// The public cadastral viewer of the land registry office; the host may move
// some day, which is why the address is a setting the user can change.
static const QString CadastralViewerHost = QStringLiteral("https://nahlizenidokn.cuzk.cz");

// The %s stays in the text as a placeholder. The host constant must stay defined above this one,
// because objects of one source file are constructed in the order they are written.
const QString TLayerParCfg::DefaultInfoParURL =
    CadastralViewerHost + QStringLiteral("/ZobrazObjekt.aspx?typ=parcela&id=%s");

// Palette numbers indexed by land use category, so the order must follow ParLandUseCaptions.
// Category 2, for example, gets colour 67. If ParLandUseCount grows and no value is added here,
// the new category silently gets 0.
const std::array<TPaletteColor, ParLandUseCount> TLayerParCfg::LandUseColors = {
    15, 38, 67, 52, 70, 81, 21, 40, 9, 36, 14, 106, 12, 33, 22, 46, 23, 47};
// Read by LandUseStyle for page defaults alone. Categories 0 and 12 are the two that start without
// filling there.
const std::array<bool, ParLandUseCount> TLayerParCfg::LandUseFill = {
    false, true, true, true, true, true, true, true, true, true, true, true, false, true, true, true, true, true};

namespace {

using namespace layercfg;

// The key texts are the stored format: load, save and the pages use the same constants, so a
// changed text cuts off values saved under the old one. KeyDraw and KeyIdent recur in several
// sections, and it is the section that tells their switches apart.
const QString KeyScaleRange = QStringLiteral("ScaleRange");
const QString KeyRenderQuality = QStringLiteral("RenderQuality");
const QString KeySourceInfoPar = QStringLiteral("SourceInfoPar");
const QString KeyInfoParURL = QStringLiteral("InfoParURL");
const QString KeyOwnerLen = QStringLiteral("OwnerLen");
const QString KeyShowLstBrw = QStringLiteral("ShowLstBrw");
const QString KeyDraw = QStringLiteral("Draw");
const QString KeyIdent = QStringLiteral("Ident");
const QString KeySeleDraw = QStringLiteral("SeleDraw");
const QString KeyPercentPlot = QStringLiteral("PercentPlot");
// A prefix, completed with a letter of PlotAreaLetters: type 0 is stored as "PlotAreaV", type 1 as
// "PlotAreaO", type 2 as "PlotAreaP".
const QString KeyPlotArea = QStringLiteral("PlotArea");
const QString KeyNumScaleRange = QStringLiteral("NumScaleRange");
const QString KeyLineScaleRange = QStringLiteral("LineScaleRange");
const QString KeyBuildingScaleRange = QStringLiteral("BuildingScaleRange");
const QString KeyAreaScaleRange = QStringLiteral("AreaScaleRange");
// Also a prefix; the category number follows, so category 7 is stored under "Style7".
const QString KeyStyle = QStringLiteral("Style");
// The letters of the area types: "Výplň", "Obrys", "Popis".
const QString PlotAreaLetters[PlotAreaTypeCount] = {QStringLiteral("V"), QStringLiteral("O"), QStringLiteral("P")};

// Subsection names, joined to the layer's section by sub(). SubAttrib is used below four different
// parents, so it means nothing without the parent part.
const QString SubNum = QStringLiteral("NumAttr");
const QString SubLine = QStringLiteral("LineAttr");
const QString SubBuilding = QStringLiteral("Building");
const QString SubArea = QStringLiteral("AreaAttr");
const QString SubAttrib = QStringLiteral("Attrib");
const QString SubShow = QStringLiteral("Show");
const QString SubSele = QStringLiteral("SeleAttrib");

// Item names given by WDADefine and compared by WdaCheck. Several items share ItemTypeDraw or
// ItemUtil and differ by their tag alone, so a name by itself does not identify a switch.
const QString ItemLayer = QStringLiteral("Layer");
const QString ItemNum = QStringLiteral("NumPar");
const QString ItemLine = QStringLiteral("LinePar");
const QString ItemBuilding = QStringLiteral("Building");
const QString ItemArea = QStringLiteral("AreaPar");
const QString ItemTypeDraw = QStringLiteral("TypeDraw");
const QString ItemSele = QStringLiteral("Sele");
const QString ItemUtil = QStringLiteral("Util");

const QString CaptionDraw = QStringLiteral("Zobrazovat");
const QString CaptionIdent = QStringLiteral("Identifikovat");
const QString CaptionRange = QStringLiteral("Zobrazovat v rozsahu");

constexpr TWindowCheck NoWindow = {false, false, false, false};

// Must run before a category is converted to size_t for indexing: -1 would otherwise become a huge
// index.
bool validCategory(int Category)
{
    return Category >= 0 && Category < ParLandUseCount;
}


// Only the first window's value of the default is handed on. A default that differed between
// windows would therefore not come through, which is why the defaults in ParDefaults are uniform
// ones such as AllWindows and NoWindow.
TWindowCheck readCheck(const IMapCfgStorage& Cfg, const QString& S, const QString& K, const TWindowCheck& D)
{
    return Cfg.ReadMapWindowCheck(S, K, D[0]);
}

// Shared base of the area styles. Besides the arguments it fixes what they have in common: filling
// switched on, a hatch size of 8 points and a background with colour and opacity 0.
TPileAttr sizedStyle(TMCDashStyle Line, double LineWidth, TPaletteColor LineColor, TOpacity LineOpacity,
                     TMCHatchStyle Hatch, float Angle, TPaletteColor Fg, TOpacity FgOpacity)
{
    TPileAttr a;
    a.LineStyle = Line;
    a.LineWidth = TMapSize{LineWidth, muPoint};
    a.LineColor = LineColor;
    a.LineOpacity = LineOpacity;
    a.FillingUse = true;
    a.FillingStyle = Hatch;
    a.FillingSize = TMapSize{8.0, muPoint};
    a.FillingAngle = Angle;
    a.FillingFgColor = Fg;
    a.FillingFgOpacity = FgOpacity;
    a.FillingBgColor = 0;
    a.FillingBgOpacity = 0;
    return a;
}

using parregistry::ParLayer;

// Without a registered parcel layer the result is an empty palette, so a page can still be built.
TPalette parPalette()
{
    const ILayerParPtr layer = ParLayer();
    return layer ? layer->DrawPalette(QString()) : TPalette();
}

// Builds lines of the form "3=" plus the caption of category 3. The number in front is the
// category itself and comes back as Item in the default callback of the attribute page, so it must
// stay the array index.
QStringList categoryLines()
{
    QStringList lines;
    for (int n = 0; n < ParLandUseCount; ++n)
        lines << QString::number(n) + QLatin1Char('=') + ParLandUseCaptions[size_t(n)];
    return lines;
}

// The list of a "Show" text, sorted by category. The parser logs a malformed
// text but keeps zeroed entries for the part it could not read, which would
// switch category 0 off everywhere; a text that its own list does not write
// back is therefore dropped whole, and every category keeps its default.
TWindowCheckArray readShowList(const QString& Text)
{
    TWindowCheckArray list;
    StrToWindowChecks(Text, false, list);
    // Compared before the sort: a valid text that lists its categories out of order would not
    // equal its sorted form and would be dropped.
    if (WindowChecksToStr(list) != Text)
        return {};
    // The sort is stable, so two entries for the same category keep the order they had in the
    // text.
    std::stable_sort(list.begin(), list.end(),
                     [](const TWindowCheckRec& A, const TWindowCheckRec& B) { return A.Id < B.Id; });
    return list;
}

} // namespace

// ---- defaults ------------------------------------------------------------------------------

TPileAttr TLayerParCfg::LandUseStyle(int Category, bool PageDefault)
{
    // The common look: a thin outline and a solid fill, both at opacity 38. A category out of
    // range gets exactly this, with fill colour 0.
    TPileAttr a = sizedStyle(dsSolid, 0.6, 0, 38, hsSolid, 0, 0, 38);
    if (validCategory(Category)) {
        a.FillingFgColor = LandUseColors[size_t(Category)];
        // PageDefault decides whether the fill table counts. LandUseStyle(12, true) gives colour
        // 12 with filling off, while LandUseStyle(12, false) gives the same colour with filling
        // on. Loading and ParDefaults use the second form, the default callback of the attribute
        // page the first.
        if (PageDefault)
            a.FillingUse = LandUseFill[size_t(Category)];
    }
    return a;
}

// Built once on the first call and shared by reference afterwards. It copies DefaultInfoParURL, so
// the first call must not come from a static initialiser that may run before the strings of this
// source file are constructed.
const tLayerParCfgRec& TLayerParCfg::ParDefaults()
{
    static const tLayerParCfgRec d = [] {
        tLayerParCfgRec r;
        r.ScaleRange = TMapScaleRange{0, 8000};
        r.RenderQuality = lrqCommon;
        r.InfoPar.SourceInfoPar = siINTERNET;
        r.InfoPar.InfoParURL = DefaultInfoParURL;
        r.InfoPar.OwnerLen = 500;
        r.InfoPar.ShowLstBrw = false;
        r.Draw = AllWindows;
        // The layer's own identify switch starts off, whereas the identify switches of its parts
        // below start on.
        r.Ident = NoWindow;
        r.PlotNumDraw = r.PlotNumIdent = r.PlotLineDraw = r.PlotLineIdent = AllWindows;
        r.BuildingDraw = r.BuildingIdent = r.PlotAreaDraw = r.PlotSeleAreaDraw = r.PlotAreaIdent = AllWindows;
        r.PercentPlot = ppAll;
        r.PlotAreaTypeDraw.fill(AllWindows);
        r.ShowArea.fill(tShowAreaCheck{AllWindows, AllWindows});
        // Parcel numbers have a much narrower range than the rest: a scale of 5000 lies within the
        // 0 to 8000 of lines, buildings and areas but outside the 0 to 1000 of numbers.
        r.NumScaleRange = TMapScaleRange{0, 1000};
        r.LineScaleRange = r.BuildingScaleRange = r.AreaScaleRange = TMapScaleRange{0, 8000};
        // Uses the same call as LoadConfiguration, so the styles here equal the fallback used
        // there; change both together.
        for (int n = 0; n < ParLandUseCount; ++n)
            r.PlotUtilizationStyle[size_t(n)] = LandUseStyle(n, false);
        return r;
    }();
    return d;
}

// A local static, like the other attribute defaults below, so it exists at its first use
// regardless of the order in which global objects are constructed.
const TTextCfg& TLayerParCfg::NumAttrDefault()
{
    static const TTextCfg d = ArialLabel({2.5, muDynamic}, {jhCenter, jvCenter}, srNonZeroAngle, 2);
    return d;
}

const TLineCfg& TLayerParCfg::LineAttrDefault()
{
    // The same width, colour and opacity as the outline in LandUseStyle, so line borders and area
    // outlines look alike by default.
    static const TLineCfg d{dsSolid, TMapSize{0.6, muPoint}, 0, 38};
    return d;
}

const TPileAttr& TLayerParCfg::BuildingAttrDefault()
{
    static const TPileAttr d = sizedStyle(dsSolid, 1.0, 0, 76, hsSolid, 0, 0, 38);
    return d;
}

const TPileAttr& TLayerParCfg::SeleAttrDefault()
{
    // 0.785398 is a quarter of pi, that is 45 degrees in radians, which turns the cross hatch
    // diagonal. Line and hatch share colour 12, the line at opacity 255 and the hatch at 64.
    static const TPileAttr d = sizedStyle(dsSolid, 1.5, 12, 255, hsSimpleCross, 0.785398f, 12, 64);
    return d;
}

// Has to run before loading, saving and registration if the attribute objects are to take part:
// those methods test the pointers and pass over a null one without any message.
void TLayerParCfg::DoOnCreate()
{
    const TPileTypes fillAndOutline{ptFill, ptDraw};
    FNumAttr = TObjTextCfg::Create(NumAttrDefault(), ltPar);
    FLineAttr = TObjLineCfg::Create(LineAttrDefault(), ltPar);
    FBuildingAttr = TPileAttribCfg::Create(BuildingAttrDefault(), QString(), ltPar, fillAndOutline);
    FSele = TPileAttribSeleCfg::Create(SeleAttrDefault(), QString(), ltPar, fillAndOutline, DefMaxSelePlots);
}

// ---- the switches --------------------------------------------------------------------------

#define KARBO_PAR_CHECK(Name, Field)                                                                        \
    bool TLayerParCfg::Get##Name(TWinID Win) const { return WindowChecked(FCfg.Field, Win); }                       \
    bool TLayerParCfg::Set##Name(TWinID Win, bool Value) { return SetWindowChecked(FCfg.Field, Win, Value); }
// Every line expands to a getter and a setter over one field of FCfg. The first argument forms the
// method name, the second names the field, so a mismatch between them compiles and switches the
// wrong thing. Checking the window number is left to WindowChecked and SetWindowChecked.
KARBO_PAR_CHECK(PlotNumDraw, PlotNumDraw)
KARBO_PAR_CHECK(PlotLineDraw, PlotLineDraw)
KARBO_PAR_CHECK(BuildingDraw, BuildingDraw)
KARBO_PAR_CHECK(PlotAreaDraw, PlotAreaDraw)
KARBO_PAR_CHECK(PlotSeleAreaDraw, PlotSeleAreaDraw)
KARBO_PAR_CHECK(PlotNumIdent, PlotNumIdent)
KARBO_PAR_CHECK(PlotLineIdent, PlotLineIdent)
KARBO_PAR_CHECK(BuildingIdent, BuildingIdent)
KARBO_PAR_CHECK(PlotAreaIdent, PlotAreaIdent)
#undef KARBO_PAR_CHECK

TPileAttr TLayerParCfg::GetPlotUtilizationStyle(int Category) const
{
    // An unknown category yields a default-constructed style. The result is a copy, so editing it
    // changes nothing until it is handed to SetPlotUtilizationStyle.
    return validCategory(Category) ? FCfg.PlotUtilizationStyle[size_t(Category)] : TPileAttr();
}

bool TLayerParCfg::SetPlotUtilizationStyle(int Category, const TPileAttr& Value)
{
    // The category is refused before the array is touched, and false tells the caller that nothing
    // was stored. An accepted style stays in memory until SaveConfiguration writes it.
    if (!validCategory(Category))
        return false;
    FCfg.PlotUtilizationStyle[size_t(Category)] = Value;
    return true;
}

bool TLayerParCfg::GetShowAreaDraw(int Category, TWinID Win) const
{
    // The order of the operands matters: the short circuit keeps an invalid category from being
    // used as an index. False therefore means either switched off or no such category.
    return validCategory(Category) && WindowChecked(FCfg.ShowArea[size_t(Category)].Draw, Win);
}

bool TLayerParCfg::SetShowAreaDraw(int Category, TWinID Win, bool Value)
{
    // For an invalid category nothing is written and the result is false; otherwise the result is
    // that of SetWindowChecked.
    return validCategory(Category) && SetWindowChecked(FCfg.ShowArea[size_t(Category)].Draw, Win, Value);
}

bool TLayerParCfg::GetShowAreaIdent(int Category, TWinID Win) const
{
    return validCategory(Category) && WindowChecked(FCfg.ShowArea[size_t(Category)].Ident, Win);
}

bool TLayerParCfg::SetShowAreaIdent(int Category, TWinID Win, bool Value)
{
    return validCategory(Category) && SetWindowChecked(FCfg.ShowArea[size_t(Category)].Ident, Win, Value);
}

bool TLayerParCfg::GetPlotAreaTypeDraw(int Type, TWinID Win) const
{
    // Type counts in the order of PlotAreaLetters: 0 for the fill, 1 for the outline, 2 for the
    // description. The range test must stay in front of the index.
    return Type >= 0 && Type < PlotAreaTypeCount && WindowChecked(FCfg.PlotAreaTypeDraw[size_t(Type)], Win);
}

bool TLayerParCfg::SetPlotAreaTypeDraw(int Type, TWinID Win, bool Value)
{
    return Type >= 0 && Type < PlotAreaTypeCount && SetWindowChecked(FCfg.PlotAreaTypeDraw[size_t(Type)], Win, Value);
}

void TLayerParCfg::GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    // The base class fills the structure first; the palette and the rotation are set afterwards so
    // that its values cannot replace them.
    TLayerConfig::GetDrawCfg(SharingName, Table, Cfg);
    const ILayerParPtr layer = ParLayer();
    // Null when no parcel layer is registered, so users of the structure have to allow for a
    // missing palette.
    Cfg.Palette = layer ? layer->GetDrawPalette() : nullptr;
    // Symbols turn with the parcel number labels. Without the label object the rotation set by the
    // base class stays.
    if (FNumAttr)
        Cfg.Obj.SymbolRotation = FNumAttr->GetRotation();
}

// ---- load and save -------------------------------------------------------------------------

void TLayerParCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a storage FCfg keeps its present values; it is not reset to the defaults.
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    // The fallback of every read is a default, not the value now in FCfg. Loading a section is
    // thus a full replacement, and nothing from a previously loaded section is meant to remain.
    const tLayerParCfgRec& d = ParDefaults();
    // SaveConfiguration and RegisterConfiguration derive the same four paths. All three places
    // must agree, or a page would edit values that loading never reads.
    const QString num = sub(Section, SubNum), line = sub(Section, SubLine), building = sub(Section, SubBuilding),
                  area = sub(Section, SubArea);

    FCfg.ScaleRange = c.ReadMapScaleRange(Section, KeyScaleRange, d.ScaleRange);
    // The limit handed over is one past the last enumerator. An enumerator appended behind lrqBest
    // needs this limit raised, and the same holds for siDATA and ppArea in the other two calls.
    FCfg.RenderQuality = ReadOrdinal(Cfg, Section, KeyRenderQuality, lrqBest + 1, d.RenderQuality);
    FCfg.InfoPar.SourceInfoPar = ReadOrdinal(Cfg, Section, KeySourceInfoPar, siDATA + 1, d.InfoPar.SourceInfoPar);
    FCfg.InfoPar.InfoParURL = c.ReadString(Section, KeyInfoParURL, d.InfoPar.InfoParURL);
    FCfg.InfoPar.OwnerLen = c.ReadWord(Section, KeyOwnerLen, d.InfoPar.OwnerLen);
    FCfg.InfoPar.ShowLstBrw = c.ReadBoolean(Section, KeyShowLstBrw, d.InfoPar.ShowLstBrw);
    FCfg.Draw = readCheck(c, Section, KeyDraw, d.Draw);
    FCfg.Ident = readCheck(c, Section, KeyIdent, d.Ident);

    FCfg.PlotNumDraw = readCheck(c, num, KeyDraw, d.PlotNumDraw);
    FCfg.PlotNumIdent = readCheck(c, num, KeyIdent, d.PlotNumIdent);
    FCfg.PlotLineDraw = readCheck(c, line, KeyDraw, d.PlotLineDraw);
    FCfg.PlotLineIdent = readCheck(c, line, KeyIdent, d.PlotLineIdent);
    FCfg.BuildingDraw = readCheck(c, building, KeyDraw, d.BuildingDraw);
    FCfg.BuildingIdent = readCheck(c, building, KeyIdent, d.BuildingIdent);
    FCfg.PlotAreaDraw = readCheck(c, area, KeyDraw, d.PlotAreaDraw);
    FCfg.PlotSeleAreaDraw = readCheck(c, area, KeySeleDraw, d.PlotSeleAreaDraw);
    FCfg.PlotAreaIdent = readCheck(c, area, KeyIdent, d.PlotAreaIdent);
    FCfg.PercentPlot = ReadOrdinal(Cfg, area, KeyPercentPlot, ppArea + 1, d.PercentPlot);
    for (int t = 0; t < PlotAreaTypeCount; ++t)
        FCfg.PlotAreaTypeDraw[size_t(t)] =
            readCheck(c, area, KeyPlotArea + PlotAreaLetters[t], d.PlotAreaTypeDraw[size_t(t)]);

    FCfg.NumScaleRange = c.ReadMapScaleRange(num, KeyNumScaleRange, d.NumScaleRange);
    FCfg.LineScaleRange = c.ReadMapScaleRange(line, KeyLineScaleRange, d.LineScaleRange);
    FCfg.BuildingScaleRange = c.ReadMapScaleRange(building, KeyBuildingScaleRange, d.BuildingScaleRange);
    FCfg.AreaScaleRange = c.ReadMapScaleRange(area, KeyAreaScaleRange, d.AreaScaleRange);

    // The attribute objects read their own keys, each from the "Attrib" part of its parent
    // section.
    if (FNumAttr)
        FNumAttr->LoadConfiguration(Cfg, sub(num, SubAttrib));
    if (FLineAttr)
        FLineAttr->LoadConfiguration(Cfg, sub(line, SubAttrib));
    if (FBuildingAttr)
        FBuildingAttr->LoadConfiguration(Cfg, sub(building, SubAttrib));

    // Two layouts meet here: the switches of all categories are packed into one text for drawing
    // and one for identifying, while the styles have a key per category in a section of their own.
    const QString show = sub(area, SubShow);
    const TWindowCheckArray drawList = readShowList(c.ReadString(show, KeyDraw, QString()));
    const TWindowCheckArray identList = readShowList(c.ReadString(show, KeyIdent, QString()));
    const QString styles = sub(area, SubAttrib);
    for (int n = 0; n < ParLandUseCount; ++n) {
        const TPileAttr def = LandUseStyle(n, false);
        TPileAttr& style = FCfg.PlotUtilizationStyle[size_t(n)];
        // Set to the default before reading, so that any part the read leaves untouched holds the
        // default and not the style of an earlier load.
        style = def;
        ReadPileAttrFromCfg(Cfg, styles, KeyStyle + QString::number(n), style, def);
        // The last argument is the value for a category that has no entry, so a missing or dropped
        // list leaves the category switched on. The default flags in
        // ShowUtilizationConfigurationActivated say the same and must be kept in step.
        FCfg.ShowArea[size_t(n)].Draw = FindWindowCheck(drawList, n, true);
        FCfg.ShowArea[size_t(n)].Ident = FindWindowCheck(identList, n, true);
    }

    if (FSele)
        FSele->LoadConfiguration(Cfg, sub(area, SubSele));

    // During start-up and login the menus are not built yet; later loads make
    // the search menu follow the definition-point list switch.
    if (!IsAppState(asStarting))
        if (TMapGUI* gui = MapGUI())
            if (auto* menu = dynamic_cast<ILayerPlotMenu*>(gui->FindActionModule(QStringLiteral("LayerPlotActions"))))
                menu->SetMenuPlot();
}

// The mirror of LoadConfiguration: a setting added to one has to be added to the other with the
// same section and key. Without a storage nothing is written.
void TLayerParCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    const QString num = sub(Section, SubNum), line = sub(Section, SubLine), building = sub(Section, SubBuilding),
                  area = sub(Section, SubArea);

    c.WriteMapScaleRange(Section, KeyScaleRange, FCfg.ScaleRange);
    c.WriteByte(Section, KeyRenderQuality, uint8_t(FCfg.RenderQuality));
    c.WriteByte(Section, KeySourceInfoPar, uint8_t(FCfg.InfoPar.SourceInfoPar));
    c.WriteString(Section, KeyInfoParURL, FCfg.InfoPar.InfoParURL);
    c.WriteWord(Section, KeyOwnerLen, FCfg.InfoPar.OwnerLen);
    c.WriteBoolean(Section, KeyShowLstBrw, FCfg.InfoPar.ShowLstBrw);
    c.WriteMapWindowCheck(Section, KeyDraw, FCfg.Draw);
    c.WriteMapWindowCheck(Section, KeyIdent, FCfg.Ident);

    c.WriteMapWindowCheck(num, KeyDraw, FCfg.PlotNumDraw);
    c.WriteMapWindowCheck(num, KeyIdent, FCfg.PlotNumIdent);
    c.WriteMapWindowCheck(line, KeyDraw, FCfg.PlotLineDraw);
    c.WriteMapWindowCheck(line, KeyIdent, FCfg.PlotLineIdent);
    c.WriteMapWindowCheck(building, KeyDraw, FCfg.BuildingDraw);
    c.WriteMapWindowCheck(building, KeyIdent, FCfg.BuildingIdent);
    c.WriteMapWindowCheck(area, KeyDraw, FCfg.PlotAreaDraw);
    c.WriteMapWindowCheck(area, KeySeleDraw, FCfg.PlotSeleAreaDraw);
    c.WriteMapWindowCheck(area, KeyIdent, FCfg.PlotAreaIdent);
    // Written as an integer, whereas the render quality and the data source go out as bytes; all
    // three are read back through ReadOrdinal.
    c.WriteInteger(area, KeyPercentPlot, FCfg.PercentPlot);
    for (int t = 0; t < PlotAreaTypeCount; ++t)
        c.WriteMapWindowCheck(area, KeyPlotArea + PlotAreaLetters[t], FCfg.PlotAreaTypeDraw[size_t(t)]);

    c.WriteMapScaleRange(num, KeyNumScaleRange, FCfg.NumScaleRange);
    c.WriteMapScaleRange(line, KeyLineScaleRange, FCfg.LineScaleRange);
    c.WriteMapScaleRange(building, KeyBuildingScaleRange, FCfg.BuildingScaleRange);
    c.WriteMapScaleRange(area, KeyAreaScaleRange, FCfg.AreaScaleRange);

    if (FNumAttr)
        FNumAttr->SaveConfiguration(Cfg, sub(num, SubAttrib));
    if (FLineAttr)
        FLineAttr->SaveConfiguration(Cfg, sub(line, SubAttrib));
    if (FBuildingAttr)
        FBuildingAttr->SaveConfiguration(Cfg, sub(building, SubAttrib));

    const QString styles = sub(area, SubAttrib);
    TWindowCheckArray drawList, identList;
    // Builds both lists with one entry per category in ascending order, including those that are
    // switched on as by default. The text is made by WindowChecksToStr, the same function
    // readShowList uses to decide whether a text is intact.
    for (int n = 0; n < ParLandUseCount; ++n) {
        WritePileAttrToCfg(Cfg, styles, KeyStyle + QString::number(n), FCfg.PlotUtilizationStyle[size_t(n)]);
        drawList << TWindowCheckRec{n, FCfg.ShowArea[size_t(n)].Draw};
        identList << TWindowCheckRec{n, FCfg.ShowArea[size_t(n)].Ident};
    }
    const QString show = sub(area, SubShow);
    c.WriteString(show, KeyDraw, WindowChecksToStr(drawList));
    c.WriteString(show, KeyIdent, WindowChecksToStr(identList));

    if (FSele)
        FSele->SaveConfiguration(Cfg, sub(area, SubSele));
}

// ---- the pages -------------------------------------------------------------------------

void TLayerParCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // The registry keeps the callbacks, so they hold a weak pointer: a registered page does not
    // keep the configuration alive, and activating one after its end does nothing.
    const std::weak_ptr<TLayerParCfg> self = weak_from_this();
    // Wraps a member function as a page callback. Both captures are by value because the callback
    // outlives this call, and the locked pointer keeps the object alive while the builder runs.
    const auto uni = [self](void (TLayerParCfg::*Builder)(ICfgUniFrame&)) {
        return TOnActivateCfgUniFrame([self, Builder](ICfgUniFrame& Frame) {
            if (const auto cfg = self.lock())
                (cfg.get()->*Builder)(Frame);
        });
    };
    const QString num = sub(Section, SubNum), line = sub(Section, SubLine), building = sub(Section, SubBuilding),
                  area = sub(Section, SubArea);
    // A second set of paths, parallel to the sections: those address the storage, these carry the
    // Czech captions. Both are joined by sub(), so the two trees of pages have the same shape.
    const QString dNum = sub(Description, QStringLiteral("Parcelní čísla")),
                  dLine = sub(Description, QStringLiteral("Liniové hranice")),
                  dBuilding = sub(Description, QStringLiteral("Budovy")),
                  dArea = sub(Description, QStringLiteral("Plošné hranice"));

    Cfg->RegisterFrame(Section, Description, uni(&TLayerParCfg::ConfigurationActivated), LayerTypeCaptions[ltPar]);
    Cfg->RegisterFrame(num, dNum, uni(&TLayerParCfg::NumConfigurationActivated),
                       QStringLiteral("Nastavení parcelních čísel"));
    Cfg->RegisterFrame(line, dLine, uni(&TLayerParCfg::LineConfigurationActivated),
                       QStringLiteral("Nastavení liniových hranic parcel"));
    Cfg->RegisterFrame(building, dBuilding, uni(&TLayerParCfg::BuildingConfigurationActivated),
                       QStringLiteral("Nastavení zobrazení budov"));
    // Takes the page caption ahead of the description path, unlike the line and building calls
    // below, which have no such caption. Both arguments are strings, so swapping them would still
    // compile.
    if (FNumAttr)
        FNumAttr->RegisterConfiguration(Cfg, sub(num, SubAttrib), QStringLiteral("Atributy parcelních čísel"),
                                        sub(dNum, QStringLiteral("Atributy")));
    if (FLineAttr)
        FLineAttr->RegisterConfiguration(Cfg, sub(line, SubAttrib), sub(dLine, QStringLiteral("Atributy")));
    if (FBuildingAttr)
        FBuildingAttr->RegisterConfiguration(Cfg, sub(building, SubAttrib), sub(dBuilding, QStringLiteral("Atributy")));
    Cfg->RegisterFrame(area, dArea, uni(&TLayerParCfg::PlotUtilizationConfigurationActivated),
                       QStringLiteral("Nastavení plošných hranic parcel"));
    // Registered with its own lambda because this page and the next receive other frame types than
    // the one uni() builds callbacks for.
    Cfg->RegisterFrame(sub(area, SubAttrib), sub(dArea, QStringLiteral("Atributy využití")),
                       TOnActivateAttrListFrame([self](ICfgAttrListFrame& Frame) {
                           if (const auto cfg = self.lock())
                               cfg->AreaAttrUtilizationConfigurationActivated(Frame);
                       }),
                       QStringLiteral("Atributy plošné hranice"));
    Cfg->RegisterFrame(sub(area, SubShow), sub(dArea, QStringLiteral("Zobrazení")),
                       TOnActivateDrawIdentTreeFrame([self](ICfgDrawIdentTreeFrame& Frame) {
                           if (const auto cfg = self.lock())
                               cfg->ShowUtilizationConfigurationActivated(Frame);
                       }),
                       QStringLiteral("Zobrazení stylů plošné hranice"));
    if (FSele)
        FSele->RegisterConfiguration(Cfg, sub(area, SubSele), sub(dArea, QStringLiteral("Vybrané parcely")));
}

// Hands the frame keys and defaults, not the values in FCfg, and so do the other page builders.
// Nothing here copies an edited value into FCfg; that is the work of LoadConfiguration.
void TLayerParCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const tLayerParCfgRec& d = ParDefaults();
    Frame.WindowCheck(0, 0, KeyDraw, CaptionDraw, QString(), d.Draw[0]);
    Frame.WindowCheck(0, 1, KeyIdent, CaptionIdent, QString(), d.Ident[0]);
    Frame.ScaleRange(1, 0, KeyScaleRange, CaptionRange, QString(), d.ScaleRange);
    // The names must follow the order of the enumeration, because the default is passed as an
    // enumerator and not as a text. The same applies to the radio choices below.
    Frame.Combo(2, 0, KeyRenderQuality, QStringLiteral("Kvalita kresby"), QString(),
                {LayerRenderQualityNames[0], LayerRenderQualityNames[1], LayerRenderQualityNames[2]}, 95,
                d.RenderQuality);
    Frame.Radio(4, 0, KeySourceInfoPar, QStringLiteral("Zdroj dat parcel"), QString(),
                {QStringLiteral("žádný"), QStringLiteral("internet"), QStringLiteral("databáze")},
                d.InfoPar.SourceInfoPar);
    Frame.Text(5, 0, KeyInfoParURL, QStringLiteral("Adresa dat"),
               QStringLiteral("Internetová adresa, na níž se nacházejí data ISKN"), 100, 390, false,
               d.InfoPar.InfoParURL);
    Frame.Numeric(6, 0, KeyOwnerLen, QStringLiteral("Počet znaků vlastníků"),
                  QStringLiteral("Max. počet znaků pro výstup vlastníků v seznamech a tiskových výstupech"), 100, 3000,
                  100, 70, QString(), d.InfoPar.OwnerLen);
    Frame.Check(8, 0, KeyShowLstBrw, QStringLiteral("Seznam definičních bodů"),
                QStringLiteral("Povolení/zakázání zobrazování seznamu definičních bodů parcel"), d.InfoPar.ShowLstBrw);
}

// KeyDraw and KeyIdent are the same texts as on the layer page. They mean the switches of the
// numbers because this page was registered under the "NumAttr" section.
void TLayerParCfg::NumConfigurationActivated(ICfgUniFrame& Frame)
{
    const tLayerParCfgRec& d = ParDefaults();
    Frame.WindowCheck(0, 0, KeyDraw, CaptionDraw, QString(), d.PlotNumDraw[0]);
    Frame.WindowCheck(0, 1, KeyIdent, CaptionIdent, QString(), d.PlotNumIdent[0]);
    Frame.ScaleRange(1, 0, KeyNumScaleRange, QStringLiteral("Rozsah zobrazení"), QString(), d.NumScaleRange);
}

void TLayerParCfg::LineConfigurationActivated(ICfgUniFrame& Frame)
{
    const tLayerParCfgRec& d = ParDefaults();
    Frame.WindowCheck(0, 0, KeyDraw, CaptionDraw, QString(), d.PlotLineDraw[0]);
    Frame.WindowCheck(0, 1, KeyIdent, CaptionIdent, QString(), d.PlotLineIdent[0]);
    Frame.ScaleRange(1, 0, KeyLineScaleRange, CaptionRange, QString(), d.LineScaleRange);
}

void TLayerParCfg::BuildingConfigurationActivated(ICfgUniFrame& Frame)
{
    const tLayerParCfgRec& d = ParDefaults();
    Frame.WindowCheck(0, 0, KeyDraw, CaptionDraw, QString(), d.BuildingDraw[0]);
    Frame.WindowCheck(0, 1, KeyIdent, CaptionIdent, QString(), d.BuildingIdent[0]);
    Frame.ScaleRange(1, 0, KeyBuildingScaleRange, CaptionRange, QString(), d.BuildingScaleRange);
}

void TLayerParCfg::PlotUtilizationConfigurationActivated(ICfgUniFrame& Frame)
{
    const tLayerParCfgRec& d = ParDefaults();
    Frame.WindowCheck(0, 0, KeyDraw, CaptionDraw, QString(), d.PlotAreaDraw[0]);
    Frame.WindowCheck(0, 1, KeyIdent, CaptionIdent, QString(), d.PlotAreaIdent[0]);
    Frame.WindowCheck(1, 0, KeySeleDraw, QStringLiteral("Zobrazovat selektivní parcely"), QString(),
                      d.PlotSeleAreaDraw[0]);
    // The outline, index 1, comes before the fill, index 0, on this page. Letter and default must
    // be taken with the same index, or a page would show the default of the other type.
    Frame.WindowCheck(2, 0, KeyPlotArea + PlotAreaLetters[1], QStringLiteral("Povolit obrys parcel"),
                      QStringLiteral("Povolí se obtahování parcel dle nastavených atributů"),
                      d.PlotAreaTypeDraw[1][0]);
    Frame.WindowCheck(3, 0, KeyPlotArea + PlotAreaLetters[0], QStringLiteral("Povolit vyplňování parcel"),
                      QStringLiteral("Povolí se vyplňování parcel dle nastavených atributů"),
                      d.PlotAreaTypeDraw[0][0]);
    Frame.ScaleRange(4, 0, KeyAreaScaleRange, CaptionRange, QString(), d.AreaScaleRange);
    Frame.Combo(6, 0, KeyPercentPlot, QStringLiteral("Vyhledání zasažených parcel"),
                QStringLiteral("Kritérium pro posouzení zasažení parcely objektem"),
                QStringList(PercentPlotCaptions.begin(), PercentPlotCaptions.end()), 250, d.PercentPlot);
}

void TLayerParCfg::AreaAttrUtilizationConfigurationActivated(ICfgAttrListFrame& Frame)
{
    Frame.SetItems(categoryLines());
    Frame.SetTypes(TPileTypes{ptFill, ptDraw});
    Frame.SetPalette(parPalette());
    // Captures nothing, so it can be called safely after this object is gone. An item outside the
    // categories leaves Attr as it was; categories 0 and 12 come back with filling off.
    Frame.SetOnDefault([](int32_t Item, TPileAttr& Attr) {
        if (validCategory(Item))
            Attr = LandUseStyle(Item, true);
    });
}

void TLayerParCfg::ShowUtilizationConfigurationActivated(ICfgDrawIdentTreeFrame& Frame)
{
    Frame.SetItems(categoryLines());
    Frame.SetLongName(true);
    Frame.SetActiveEnabled(false);
    Frame.SetOrderEnabled(false);
    // Both defaults are on, matching the fallback that loading uses for a category without an
    // entry.
    Frame.SetDefaultDraw(true);
    Frame.SetDefaultIdent(true);
    Frame.SetDefaultSortBy(TCfgDrawIdentTreeSortBy(0));
}

// ---- the layer display branch ----------------------------------------------------------

void TLayerParCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The items get a weak pointer to this object, as the page callbacks do, so the tree does not
    // prolong its life.
    const TWdaValueItems items = TWdaValueItems::Of(std::weak_ptr<TLayerParCfg>(weak_from_this()));
    const IldItemPtr layerItem =
        items.Add(RootItem, ItemLayer, LayerTypeSigns[ltPar], LayerTypeCaptions[ltPar], true, true);
    layerItem->SetTextStyle({fsBold});
    layerItem->SetChangeOrderEnabled(true);
    layerItem->SetCfgFrame(GetCfgSection());

    // Without a layer or its pile file the layer item itself remains, and a single red note takes
    // the place of the parts.
    const ILayerParPtr layer = ParLayer();
    if (!layer || !layer->GetExistsPileFile()) {
        const IldItemPtr missing = layerItem->AddItem(QString(), QVariant());
        missing->SetText(MissingPileText);
        missing->SetTextColor(0xFFFF0000u);
        missing->SetTextStyle({fsItalic});
        // The note stands for no switch, so its draw, identify and active marks are hidden.
        missing->SetDrawVisible(false);
        missing->SetIdentVisible(false);
        missing->SetActiveVisible(false);
        return;
    }
    const QList<uint16_t> levels = layer->ParLevels();
    // Fixes the order of the items, with the areas, level 3, after the buildings, level 4. The
    // names are references to the constants above, which outlive this local table.
    const struct
    {
        uint16_t Level;
        const QString& Name;
    } classes[] = {{1, ItemNum}, {2, ItemLine}, {4, ItemBuilding}, {3, ItemArea}};
    for (const auto& c : classes) {
        // Parts whose level does not occur in the layer get no item, so their switches keep their
        // values but cannot be reached from the tree.
        if (!levels.contains(c.Level))
            continue;
        const IldItemPtr item = items.Add(layerItem, c.Name, QVariant(), ParGraphicTypeToStr(c.Level), true, true);
        if (c.Level != 3)
            continue;
        // The tag, 0 or 1, is the index into PlotAreaTypeDraw. The last flag is false for these
        // items and for the selective borders because WdaCheck has no identify switch for them.
        items.Add(item, ItemTypeDraw, 0, QStringLiteral("výplň"), true, false);
        items.Add(item, ItemTypeDraw, 1, QStringLiteral("obrys"), true, false);
        items.Add(item, ItemSele, 0, QStringLiteral("selektivní hranice"), true, false);
        for (int n = 0; n < ParLandUseCount; ++n)
            items.Add(item, ItemUtil, n, ParLandUseCaptions[size_t(n)], true, true);
    }
}

// The one place that maps a tree item to a switch, used for both reading and writing. The result
// points into FCfg, so writing through it takes effect at once, and it must not be kept longer
// than this object. Null means that the item has no switch for the action.
TWindowCheck* TLayerParCfg::WdaCheck(TWdaActionType ActionType, const IldItemPtr& Item)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return nullptr;
    const bool draw = ActionType == atDraw;
    const QString name = Item->Name();
    if (name == ItemLayer)
        return draw ? &FCfg.Draw : &FCfg.Ident;
    if (name == ItemNum)
        return draw ? &FCfg.PlotNumDraw : &FCfg.PlotNumIdent;
    if (name == ItemLine)
        return draw ? &FCfg.PlotLineDraw : &FCfg.PlotLineIdent;
    if (name == ItemArea)
        return draw ? &FCfg.PlotAreaDraw : &FCfg.PlotAreaIdent;
    if (name == ItemBuilding)
        return draw ? &FCfg.BuildingDraw : &FCfg.BuildingIdent;
    if (name == ItemSele)
        return draw ? &FCfg.PlotSeleAreaDraw : nullptr;
    // The items matched so far are known by name alone. From here on the tag is an index, and an
    // item whose tag is not a number has no switch.
    bool ok = false;
    const int tag = Item->Tag().toInt(&ok);
    if (!ok)
        return nullptr;
    // The whole chain of conditions belongs to the test before the question mark. Tag 1 with the
    // draw action gives the outline switch; the identify action or a tag out of range gives null.
    if (name == ItemTypeDraw)
        return draw && tag >= 0 && tag < PlotAreaTypeCount ? &FCfg.PlotAreaTypeDraw[size_t(tag)] : nullptr;
    // The tag is the category, so an item with tag 5 leads to ShowArea[5], where drawing and
    // identifying are separate switches.
    if (name == ItemUtil && validCategory(tag))
        return draw ? &FCfg.ShowArea[size_t(tag)].Draw : &FCfg.ShowArea[size_t(tag)].Ident;
    return nullptr;
}

bool TLayerParCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    // An item without a switch reads as off.
    const TWindowCheck* check = WdaCheck(ActionType, Item);
    return check && WindowChecked(*check, WinID);
}

void TLayerParCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    // An item without a switch is passed over silently. The change is made in memory and reaches
    // the storage with the next SaveConfiguration.
    if (TWindowCheck* check = WdaCheck(ActionType, Item))
        SetWindowChecked(*check, WinID, Value);
}
