/*
 * Keeps the video layer's settings in one record, FCfg, and serves them to the store, the settings
 * pages, the drawing and the layer-display tree. Defaults supplies the starting values, the
 * fallback for each key that is read and the defaults shown on the pages. Loading and saving use
 * the same sections and keys as the pages, so the three have to change together. The look of the
 * mark that shows the video's progress lives in a separate object, FMarkCfg, which loads, saves
 * and registers itself under its own subsection. Palettes and link tables are not stored here but
 * requested from the definition cache when needed.
 */
#include "kernel/layers/video/LayerVidCfg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <algorithm>

namespace {

using namespace layercfg;

// The two kinds are requests to the definition cache. The result is cast to the matching
// interface, so a definition of another type ends up as null and not as a wrong object.
constexpr uint8_t PaletteKind = 130;
constexpr uint8_t LinkTableKind = 133;

// Subsections below the layer's own section. Load, save and page registration all build their
// paths from these names, so renaming one leaves the values stored under the old name unread.
const QString SubViewer = QStringLiteral("VideoViewer");
const QString SubMark = QStringLiteral("MarkAttr");
const QString SubLine = QStringLiteral("AttribLine");
const QString SubPoint = QStringLiteral("AttribPoint");

// A renamed key makes values stored earlier read as their defaults, and a key used by a page has
// to match the one used by load and save.
const QString KeyActVidMgrName = QStringLiteral("ActVidMgrName");
const QString KeyStyle = QStringLiteral("Style");
const QString KeyDirectShow = QStringLiteral("DirectShow");
const QString KeyAcceptFilter = QStringLiteral("AcceptFilter");
const QString KeyLineDashStyle = QStringLiteral("LineDashStyle");
const QString KeyLineWidth = QStringLiteral("LineWidth");
const QString KeyLineColor = QStringLiteral("LineColor");
const QString KeyLineOpacity = QStringLiteral("LineOpacity");
const QString KeyLineDrawCap = QStringLiteral("LineDrawCap");
// The line page's spelling of the same key; the store does not tell case.
const QString KeyLineDrawCapPage = QStringLiteral("LineDrawcap");
const QString KeyDefNumber = QStringLiteral("DefNumber");
const QString KeyXZoom = QStringLiteral("XZoom");
const QString KeyYZoom = QStringLiteral("YZoom");
const QString KeyOperating = QStringLiteral("Operating");
const QString KeyWindowlessVideo = QStringLiteral("WindowlessVideo");
const QString KeyStretchToFit = QStringLiteral("StretchToFit");
const QString KeyAutoPlay = QStringLiteral("AutoPlay");
const QString KeyContinuousVideoShifting = QStringLiteral("ContinuousVideoShifting");
const QString KeyStepCount = QStringLiteral("Step\\Count");
const QString KeyStepUnits = QStringLiteral("Step\\Units");
const QString KeyShowList = QStringLiteral("ShowList");
const QString KeyContraViewDateInterval = QStringLiteral("ContraViewDateInterval");
const QString KeyContraViewDistance = QStringLiteral("ContraViewDistance");
const QString KeyAutoShiftView = QStringLiteral("AutoShiftView");
const QString KeyMarkRefreshRate = QStringLiteral("MarkRefreshRate");


// A stored number beyond the enumeration reads as the default.
template <class E>
E readEnum(const IMapCfgStorage& Cfg, const QString& Section, const QString& Key, E Last, E Default, bool AsByte)
{
    // AsByte has to match the way SaveConfiguration writes the key: the style, the viewer's
    // operating mode and the step units are written as bytes, the dash style as an integer.
    const int32_t value =
        AsByte ? int32_t(Cfg.ReadByte(Section, Key, uint8_t(Default))) : Cfg.ReadInteger(Section, Key, int32_t(Default));
    // With Last at 1, a stored 0 or 1 is kept, while 2 or -1 gives Default. This relies on
    // enumerators that run from zero without gaps; a value added at the end of an enumeration also
    // needs a new Last at the call.
    return value >= 0 && value <= int32_t(Last) ? E(value) : Default;
}

// Empty without a map or its Asc service. LoadConfiguration takes an empty name as a sign that the
// active manager cannot be confirmed.
QString videoDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltVid) : QString();
}

// Null without a map or a cache. The callers' dynamic casts pass that null on, so each of them has
// to cope with a missing definition.
std::shared_ptr<INVObject> definition(const TIdaFullName& Of, uint8_t Kind)
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    return cache ? cache->CreateDefinition(ltVid, Of, Kind, 0, 0, false) : nullptr;
}

// Palette of the definition table shared by the whole layer, null when it is not available.
// GetDrawCfg then builds a default palette, while the line page goes on with an empty one.
IObjPalettePtr videoDefPalette()
{
    return std::dynamic_pointer_cast<IObjPalette>(
        definition(MakeIdaFullName(videoDatabase(), VideoDefTableName, QString()), PaletteKind));
}

ILayerVIDPtr videoLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerVID>(layers->GetLayer(ltVid)) : nullptr;
}

} // namespace

const tLayerVidCfgRec& TLayerVidCfg::Defaults()
{
    // Built once, at the first call, and then handed out by reference, so the references held by
    // the other methods stay valid. Changing a value here also changes the meaning of every store
    // that lacks the key.
    static const tLayerVidCfgRec d = [] {
        tLayerVidCfgRec c;
        c.ScaleRange = TMapScaleRange{0, 20000};
        c.RenderQuality = lrqCommon;
        c.Draw = c.Ident = AllWindows;
        c.VideoViewer.Operating = vvoApp;
        c.VideoViewer.WindowlessVideo = true;
        c.VideoViewer.StretchToFit = false;
        c.VideoViewer.AutoPlay = true;
        c.VideoViewer.ContinuousVideoShifting = true;
        // The viewer page labels the units ms and fr in the order of the enumeration, so the
        // default step is 330 milliseconds.
        c.VideoViewer.Step = TVideoStep{330, suTime};
        c.VideoViewer.ShowList = true;
        c.VideoViewer.ContraViewDateInterval = 3;
        c.VideoViewer.ContraViewDistance = 15;
        c.MarkAttr.DefNumber = TVidObjPointCfg::DefaultDefNumber;
        c.MarkAttr.PointCfg = TPointCfg{srNonZeroAngle, TMapSize{3.0, muDynamic}, 36, 255};
        tVideoAttribute& a = c.VideoAttribute;
        a.Style = vsLine;
        a.DirectShow = false;
        a.AcceptFilter = false;
        a.LineAtr.LineDashStyle = dsSolid;
        a.LineAtr.LineWidth = TMapSize{2.0, muMeter};
        a.LineAtr.LineColor = 30;
        a.LineAtr.LineOpacity = 255;
        // The arrows are set at both ends although LineDrawCap is off by default. The cap shapes
        // come from here alone, and the stored switch is the part a user can change.
        a.LineAtr.LineStartCap = lcTriangleArrow;
        a.LineAtr.LineStartCapZoom = TMCLineCapZoom{};
        a.LineAtr.LineStartCapShift = lcsInner;
        a.LineAtr.LineEndCap = lcTriangleArrow;
        a.LineAtr.LineEndCapZoom = TMCLineCapZoom{};
        a.LineAtr.LineEndCapShift = lcsInner;
        a.LineAtr.LineDashCap = dcFlat;
        a.LineAtr.LineDrawCap = false;
        a.PointAtr = tVideoPointAtr{0, 1.0f, 1.0f};
        c.AutoShiftView = false;
        c.MarkRefreshRate = 50;
        return c;
    }();
    return d;
}

void TLayerVidCfg::DoOnCreate()
{
    FCfg = Defaults();
    // Created from the same defaults as FCfg.MarkAttr, but with a life of its own: later loads and
    // saves of the mark go through this object. The other methods test it for null before use.
    FMarkCfg = TVidObjPointCfg::Create(Defaults().MarkAttr.PointCfg, VideoDefTableName, ltVid);
}

// ---- the stored form ------------------------------------------------------------------

void TLayerVidCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a store the present settings stay as they are; they are not reset to the defaults.
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    // Each read falls back to the default and not to the present value, so a load replaces the
    // earlier settings and does not merge with them.
    const tLayerVidCfgRec& d = Defaults();
    ReadRangeAndSwitches(c, Section, d);
    FCfg.ActVidMgrName = c.ReadString(Section, KeyActVidMgrName, d.ActVidMgrName);
    if (!FCfg.ActVidMgrName.isEmpty()) {
        // A manager whose table was deleted since is no longer active.
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        const QString database = videoDatabase();
        // The name is also dropped when the check cannot be made, that is without the database
        // manager or the database name. A name that survives this test therefore belonged to an
        // existing table at the time of loading.
        if (!ida || database.isEmpty() ||
            !ida->TableExists(ida->GetDefaultSession(), database, FCfg.ActVidMgrName))
            FCfg.ActVidMgrName.clear();
    }
    tVideoAttribute& a = FCfg.VideoAttribute;
    const tVideoAttribute& da = d.VideoAttribute;
    a.Style = readEnum(c, Section, KeyStyle, vsPoint, da.Style, true);
    a.DirectShow = c.ReadBoolean(Section, KeyDirectShow, da.DirectShow);
    // Starting from the whole default record matters, because the reads below fill only five of
    // its fields; without it the others would keep whatever they held before the load.
    a.AcceptFilter = c.ReadBoolean(Section, KeyAcceptFilter, da.AcceptFilter);
    // Caps, their zooms and shifts have no keys: they always hold the defaults.
    a.LineAtr = da.LineAtr;
    const QString line = sub(Section, SubLine);
    a.LineAtr.LineDashStyle = readEnum(c, line, KeyLineDashStyle, dsThinestDashDotDot, da.LineAtr.LineDashStyle, false);
    a.LineAtr.LineWidth = c.ReadMapSize(line, KeyLineWidth, da.LineAtr.LineWidth);
    a.LineAtr.LineColor = TPaletteColor(c.ReadInteger(line, KeyLineColor, da.LineAtr.LineColor));
    // The clamp comes before the cast, so a stored 300 becomes 255 and -5 becomes 0 and neither is
    // narrowed to some unrelated opacity.
    a.LineAtr.LineOpacity = TOpacity(std::clamp(c.ReadInteger(line, KeyLineOpacity, da.LineAtr.LineOpacity), 0, 255));
    a.LineAtr.LineDrawCap = c.ReadBoolean(line, KeyLineDrawCap, da.LineAtr.LineDrawCap);
    const QString point = sub(Section, SubPoint);
    a.PointAtr.DefNumber = c.ReadInteger(point, KeyDefNumber, da.PointAtr.DefNumber);
    a.PointAtr.XZoom = float(c.ReadFloat(point, KeyXZoom, da.PointAtr.XZoom));
    a.PointAtr.YZoom = float(c.ReadFloat(point, KeyYZoom, da.PointAtr.YZoom));
    TVideoViewer& v = FCfg.VideoViewer;
    const TVideoViewer& dv = d.VideoViewer;
    const QString viewer = sub(Section, SubViewer);
    v.Operating = readEnum(c, viewer, KeyOperating, vvoWMP, dv.Operating, true);
    v.WindowlessVideo = c.ReadBoolean(viewer, KeyWindowlessVideo, dv.WindowlessVideo);
    v.StretchToFit = c.ReadBoolean(viewer, KeyStretchToFit, dv.StretchToFit);
    v.AutoPlay = c.ReadBoolean(viewer, KeyAutoPlay, dv.AutoPlay);
    v.ContinuousVideoShifting = c.ReadBoolean(viewer, KeyContinuousVideoShifting, dv.ContinuousVideoShifting);
    v.Step.Count = c.ReadLongWord(viewer, KeyStepCount, dv.Step.Count);
    v.Step.Units = readEnum(c, viewer, KeyStepUnits, suFrame, dv.Step.Units, true);
    v.ShowList = c.ReadBoolean(viewer, KeyShowList, dv.ShowList);
    v.ContraViewDateInterval = c.ReadByte(viewer, KeyContraViewDateInterval, dv.ContraViewDateInterval);
    v.ContraViewDistance = c.ReadInteger(viewer, KeyContraViewDistance, dv.ContraViewDistance);
    FCfg.AutoShiftView = c.ReadBoolean(Section, KeyAutoShiftView, d.AutoShiftView);
    // The viewer's timer runs with this period: an older or hand-edited
    // value of 0 would make it spin.
    FCfg.MarkRefreshRate = std::clamp(c.ReadInteger(Section, KeyMarkRefreshRate, d.MarkRefreshRate),
                                      MinMarkRefreshRate, MaxMarkRefreshRate);
    // The mark reads its own subsection of the same store, which keeps its keys apart from the
    // layer's, DefNumber for example.
    if (FMarkCfg)
        FMarkCfg->LoadConfiguration(Cfg, sub(Section, SubMark));
    // Comes last so that whatever the layer takes from this configuration is already the newly
    // loaded value. The layer may not exist yet when settings are loaded; the step is then
    // skipped.
    if (const ILayerVIDPtr layer = videoLayer())
        layer->SetFilterVideoLap();
}

// Mirror of LoadConfiguration: each value goes to the section and key, and with the type, that the
// load reads. A new setting needs a line in both methods and an entry in Defaults. Cap shapes,
// their zooms and shifts are left out on purpose of the load, which takes them from the defaults.
void TLayerVidCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    WriteRangeAndSwitches(c, Section);
    c.WriteString(Section, KeyActVidMgrName, FCfg.ActVidMgrName);
    const tVideoAttribute& a = FCfg.VideoAttribute;
    c.WriteByte(Section, KeyStyle, uint8_t(a.Style));
    c.WriteBoolean(Section, KeyDirectShow, a.DirectShow);
    c.WriteBoolean(Section, KeyAcceptFilter, a.AcceptFilter);
    const QString line = sub(Section, SubLine);
    // Written as an integer, unlike the other enumerations here, because the load reads this key
    // with AsByte false.
    c.WriteInteger(line, KeyLineDashStyle, int32_t(a.LineAtr.LineDashStyle));
    c.WriteMapSize(line, KeyLineWidth, a.LineAtr.LineWidth);
    c.WriteInteger(line, KeyLineColor, a.LineAtr.LineColor);
    c.WriteInteger(line, KeyLineOpacity, a.LineAtr.LineOpacity);
    c.WriteBoolean(line, KeyLineDrawCap, a.LineAtr.LineDrawCap);
    const QString point = sub(Section, SubPoint);
    c.WriteInteger(point, KeyDefNumber, a.PointAtr.DefNumber);
    c.WriteFloat(point, KeyXZoom, a.PointAtr.XZoom);
    c.WriteFloat(point, KeyYZoom, a.PointAtr.YZoom);
    const TVideoViewer& v = FCfg.VideoViewer;
    const QString viewer = sub(Section, SubViewer);
    c.WriteByte(viewer, KeyOperating, uint8_t(v.Operating));
    c.WriteBoolean(viewer, KeyWindowlessVideo, v.WindowlessVideo);
    c.WriteBoolean(viewer, KeyStretchToFit, v.StretchToFit);
    c.WriteBoolean(viewer, KeyAutoPlay, v.AutoPlay);
    c.WriteBoolean(viewer, KeyContinuousVideoShifting, v.ContinuousVideoShifting);
    c.WriteLongWord(viewer, KeyStepCount, v.Step.Count);
    c.WriteByte(viewer, KeyStepUnits, uint8_t(v.Step.Units));
    c.WriteBoolean(viewer, KeyShowList, v.ShowList);
    c.WriteByte(viewer, KeyContraViewDateInterval, v.ContraViewDateInterval);
    c.WriteInteger(viewer, KeyContraViewDistance, v.ContraViewDistance);
    c.WriteBoolean(Section, KeyAutoShiftView, FCfg.AutoShiftView);
    c.WriteInteger(Section, KeyMarkRefreshRate, FCfg.MarkRefreshRate);
    if (FMarkCfg)
        FMarkCfg->SaveConfiguration(Cfg, sub(Section, SubMark));
}

// ---- the drawing configuration ---------------------------------------------------------

void TLayerVidCfg::GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    // The base method runs first because the lines below replace parts of its result; called
    // later, it could overwrite the object settings and the palette again.
    TLayerConfig::GetDrawCfg(SharingName, Table, Cfg);
    // The object settings of a graphic file nobody configured: sizes as
    // stored (zoom 1), no monostyle; the empty record's zero zooms would draw
    // every track as a hairline.
    Cfg.Obj = TGrfFileCfg::DefaultObjectCfg();
    Cfg.Palette = videoDefPalette();
    // Without the shared definition file (an installation that has none yet)
    // the tracks take the default colours, as a new track file has them; no
    // palette at all would draw every track in the error colour.
    if (!Cfg.Palette) {
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault();
        Cfg.Palette = palette;
    }
    // The palette comes from the shared definition table, but the link table belongs to the table
    // being drawn. With no table name there is nothing to look up, and LinkTable stays as the base
    // method left it.
    if (!Table.TableName.isEmpty())
        Cfg.LinkTable = std::dynamic_pointer_cast<IObjLinkTable>(definition(Table, LinkTableKind));
}

// ---- the pages ---------------------------------------------------------------------------

void TLayerVidCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // The page callbacks are kept by the registry and can outlive this object. The weak pointer
    // neither prolongs its life nor dangles: once the configuration is gone, lock returns null and
    // opening the page adds no rows.
    const std::weak_ptr<TLayerVidCfg> self = weak_from_this();
    // This helper captures by reference, which is fine because it runs only inside this method.
    // The callback it registers is stored for later and therefore copies what it needs, the weak
    // pointer and the method pointer.
    const auto page = [&](const QString& PageSection, const QString& Path, const QString& PageCaption,
                          void (TLayerVidCfg::*Activate)(ICfgUniFrame&)) {
        Cfg->RegisterFrame(PageSection, Path,
                           TOnActivateCfgUniFrame([self, Activate](ICfgUniFrame& Frame) {
                               if (const auto cfg = self.lock())
                                   ((*cfg).*Activate)(Frame);
                           }),
                           PageCaption);
    };
    page(Section, Description, Caption, &TLayerVidCfg::BaseConfigurationActivate);
    const QString viewer = QStringLiteral("Video prohlížeč");
    page(sub(Section, SubViewer), sub(Description, viewer), viewer, &TLayerVidCfg::VideoViewerActivate);
    // The mark builds its own pages, so it is given the section and the path in the tree instead
    // of going through the helper. The section has to be the one used for its load and save.
    if (FMarkCfg)
        FMarkCfg->RegisterConfiguration(Cfg, sub(Section, SubMark),
                                        sub(Description, QStringLiteral("Atributy značky průběhu videa")));
    const QString line = QStringLiteral("Atributy linie");
    page(sub(Section, SubLine), sub(Description, line), line, &TLayerVidCfg::VideoAttribLineActivate);
    const QString point = QStringLiteral("Atributy bodu");
    page(sub(Section, SubPoint), sub(Description, point), point, &TLayerVidCfg::VideoAttribPointActivate);
}

void TLayerVidCfg::BaseConfigurationActivate(ICfgUniFrame& Frame)
{
    const tLayerVidCfgRec& d = Defaults();
    layercfg::SwitchAndRangeRows(Frame, d.Draw[0], d.Ident[0], d.ScaleRange);
    layercfg::RenderQualityRow(Frame, 2, d.RenderQuality);
    // The default is passed as the number of the enumerator, so the captions have to follow the
    // order of the enumeration: line first, point second.
    Frame.Radio(4, 0, KeyStyle, QStringLiteral("Způsob zobrazení"), QString(),
                {QStringLiteral("zobrazovat linií"), QStringLiteral("zobrazovat bodem")}, int(d.VideoAttribute.Style));
    Frame.Check(5, 0, KeyDirectShow, QStringLiteral("Přímé volání video prohlížeče"),
                QStringLiteral("Po identifikaci objektu se ihned volá video prohlížeč"), d.VideoAttribute.DirectShow);
    Frame.Check(6, 0, KeyAcceptFilter, QStringLiteral("Akceptovat filtr video úseků"),
                QStringLiteral("Filtr video úseků se akceptuje pro kresbu a identifikaci"),
                d.VideoAttribute.AcceptFilter);
    Frame.Check(7, 0, KeyAutoShiftView, QStringLiteral("Automatické zaměřování video značky"), QString(),
                d.AutoShiftView);
    // The number is a period, so a larger value means a rarer refresh: the default of 50 ms gives
    // 20 refreshes a second. The limits are those LoadConfiguration clamps to, so a value entered
    // here is not altered by the next load.
    Frame.Numeric(8, 0, KeyMarkRefreshRate, QStringLiteral("Obnovovací frekvence pozice značky"), QString(),
                  MinMarkRefreshRate, MaxMarkRefreshRate, 10, 80, QStringLiteral("[ms]"), d.MarkRefreshRate);
}

void TLayerVidCfg::VideoViewerActivate(ICfgUniFrame& Frame)
{
    const TVideoViewer& d = Defaults().VideoViewer;
    // As with the display style, the position of a caption stands for the enumerator's value; a
    // new mode needs its caption at the same place and a new last value in LoadConfiguration.
    Frame.Combo(0, 0, KeyOperating, QStringLiteral("Ovládání"), QStringLiteral("Způsob ovládání prohlížeče"),
                {QStringLiteral("Aplikační"), QStringLiteral("Windows media player")}, 160, int(d.Operating));
    Frame.Check(1, 0, KeyWindowlessVideo, QStringLiteral("Přizpůsobit okno velikosti videa"),
                QStringLiteral("Přizpůsobí okno prohlížeče velikosti videa"), d.WindowlessVideo);
    Frame.Check(2, 0, KeyStretchToFit, QStringLiteral("Přizpůsobovat velikost videa oknu"),
                QStringLiteral("Přizpůsobuje velikost videa oknu prohlížeče"), d.StretchToFit);
    Frame.Check(3, 0, KeyAutoPlay, QStringLiteral("Automatické přehrávání videa"), QString(), d.AutoPlay);
    Frame.Check(4, 0, KeyContinuousVideoShifting, QStringLiteral("Plynulé posouvání videa"), QString(),
                d.ContinuousVideoShifting);
    Frame.Numeric(5, 0, KeyStepCount, QStringLiteral("Krokování videa"), QString(), 1, 10000, 100, 80, QString(),
                  int(d.Step.Count));
    // Shares row 5 with the step count and takes the next column, which is why it has no caption.
    // Count and units are separate keys and nothing here converts between them: 330 with ms
    // switched to fr becomes 330 frames.
    Frame.Combo(5, 1, KeyStepUnits, QString(), QString(), {QStringLiteral("ms"), QStringLiteral("fr")}, 50,
                int(d.Step.Units));
    Frame.Check(6, 0, KeyShowList, QStringLiteral("Zobrazit seznam videí"), QString(), d.ShowList);
    // A tolerance to both sides, as the hint says: the default of 3 spans seven dates, from three
    // days before to three days after. The upper limit of 30 fits the byte in which the value is
    // stored.
    Frame.Numeric(7, 0, KeyContraViewDateInterval, QStringLiteral("Datum protisměrného videa ±"),
                  QStringLiteral("Při vyhledávání protisměrného videa akceptuje datum ± zadaný počet dnů"), 0, 30, 5,
                  80, QStringLiteral("dny"), d.ContraViewDateInterval);
    Frame.Numeric(8, 0, KeyContraViewDistance, QStringLiteral("Odstup protisměrného videa"),
                  QStringLiteral("Při zobrazování protisměrného videa posune zobrazovaný pohled o zadaný počet metrů "
                                 "zpět"),
                  0, 100, 5, 80, QStringLiteral("m"), d.ContraViewDistance);
}

void TLayerVidCfg::VideoAttribLineActivate(ICfgUniFrame& Frame)
{
    const tVideoLineAtr& d = Defaults().VideoAttribute.LineAtr;
    const IObjPalettePtr palette = videoDefPalette();
    Frame.DashStyle(0, 0, KeyLineDashStyle, QStringLiteral("Styl čáry"), QString(), d.LineDashStyle);
    Frame.MapSize(1, 0, KeyLineWidth, QStringLiteral("Šířka čáry"), QString(), msrPositive, d.LineWidth);
    // The stored colour is an index, so the page needs the palette to show it. When the definition
    // table gives none, an empty palette is passed and the remaining rows are still built.
    Frame.PaletteColor(2, 0, KeyLineColor, QStringLiteral("Barva čáry"), QString(),
                       palette ? palette->GetPalette() : TPalette(), d.LineColor);
    Frame.Opacity(2, 1, KeyLineOpacity, QStringLiteral("Sytost"), QString(), d.LineOpacity);
    Frame.Check(3, 0, KeyLineDrawCapPage, QStringLiteral("Zobrazovat směr videa"), QString(), d.LineDrawCap);
}

void TLayerVidCfg::VideoAttribPointActivate(ICfgUniFrame& Frame)
{
    const tVideoPointAtr& d = Defaults().VideoAttribute.PointAtr;
    QStringList names;
    try {
        // Entries have the form key=name, and the part after the first equals sign is kept whole:
        // "3=Mark=A" gives "Mark=A". An entry without the sign gives an empty name but still takes
        // its place, so later positions do not shift.
        for (const QString& entry : TVidObjPointCfg::ReadPointDefNames(ltVid, VideoDefTableName))
            names << entry.section(QLatin1Char('='), 1);
    } catch (const std::exception&) {
        // A definition table that cannot be read offers no names.
    }
    // DefNumber is passed as a position in the list, like the defaults of the other combos, so the
    // order in which the names were read matters. After a failed read the row is still made, with
    // whatever names were collected.
    Frame.Combo(0, 0, KeyDefNumber, QStringLiteral("Název definice"), QString(), names, 200, d.DefNumber);
    Frame.Float(1, 0, KeyXZoom, QStringLiteral("Koeficient zvětšení šířky"), QString(), 0.1, 20.0, 0.1, 1, 50,
                QString(), d.XZoom);
    Frame.Float(2, 0, KeyYZoom, QStringLiteral("Koeficient zvětšení výšky"), QString(), 0.1, 20.0, 0.1, 1, 50,
                QString(), d.YZoom);
}

// ---- the layer-display tree ---------------------------------------------------------------

void TLayerVidCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    const std::weak_ptr<TLayerVidCfg> self = weak_from_this();
    const ILayerVIDPtr layer = videoLayer();
    // No layer and no active manager are treated alike. The result goes into both flags of the
    // tree item, so the item is still added without a manager, but with the two flags false.
    const bool active = layer && layer->ActiveVideoMgr();
    // The item gets a weak pointer to this configuration, so the tree does not keep it alive.
    const IldItemPtr item =
        TWdaValueItems::Of(self).Add(RootItem, LayerItem, LayerTypeSigns[ltVid], Caption, active, active);
    item->SetTextStyle({fsBold});
    item->SetChangeOrderEnabled(true);
    // Ties the item to the configuration's own section, the key by which settings pages are
    // registered.
    item->SetCfgFrame(GetCfgSection());
}

// The layer adds a single item to the tree, so the action type and the window settle the value and
// Item is not needed. An action other than drawing and identification reads as false.
bool TLayerVidCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    (void)Item;
    switch (ActionType) {
    case atDraw:
        return GetDraw(WinID);
    case atIdent:
        return GetIdent(WinID);
    default:
        return false;
    }
}

// Counterpart of WDALoadValue, with the same two actions for one window at a time. Another action
// type changes nothing, which agrees with its reading as false.
void TLayerVidCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    (void)Item;
    if (ActionType == atDraw)
        SetDraw(WinID, Value);
    else if (ActionType == atIdent)
        SetIdent(WinID, Value);
}
