/*
 * Keeps the drawing and identification settings of the road-network layer, with their defaults,
 * stored form, configuration pages and display-tree switches. FCfg holds the plain values, while
 * separate display objects hold the line, point and text attributes. DoOnCreate must run first,
 * because loading, saving, page registration and GetDrawCfg use the display objects without
 * testing them. Pages, loading and saving build the same section paths, so a change to one path
 * has to be made in all three. The tree switches work directly on FCfg.
 */
#include "kernel/layers/roads/cfg/LayerRdnCfg.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/networks/NetLayers.h"

namespace {

using R = TLayerRdnCfgRec;

// These names must stay above Keys: objects in one source file are initialised in order of
// definition, and Keys reads them while it is built.
const QString RoadlapSub = QStringLiteral("Roadlap");
const QString JunctionSub = QStringLiteral("Junction");

// The plain settings in their stored order; the render quality, a byte of
// its own, comes first.
const TCfgKey<R> Keys[] = {
    {{}, QStringLiteral("Draw"), &R::Draw},
    {{}, QStringLiteral("Ident"), &R::Ident},
    {RoadlapSub, QStringLiteral("Draw"), &R::RoadLapDraw},
    {RoadlapSub, QStringLiteral("Ident"), &R::RoadLapIdent},
    {RoadlapSub, QStringLiteral("LineDraw"), &R::RoadLapLineDraw},
    {RoadlapSub, QStringLiteral("LabelDraw"), &R::RoadLapLabelDraw},
    {RoadlapSub, QStringLiteral("StatDraw"), &R::RoadLapStatDraw},
    {RoadlapSub, QStringLiteral("ArrowDraw"), &R::RoadLapArrowDraw},
    {RoadlapSub, QStringLiteral("LineScaleRange"), &R::RoadLapLineScaleRange},
    {RoadlapSub, QStringLiteral("LabelScaleRange"), &R::RoadLapLabelScaleRange},
    {RoadlapSub, QStringLiteral("ArrowSize"), &R::RoadLapArrowSize},
    {JunctionSub, QStringLiteral("Draw"), &R::JunctionDraw},
    {JunctionSub, QStringLiteral("Ident"), &R::JunctionIdent},
    {JunctionSub, QStringLiteral("SymbolDraw"), &R::JunctionSymbolDraw},
    {JunctionSub, QStringLiteral("LabelDraw"), &R::JunctionLabelDraw},
    {JunctionSub, QStringLiteral("SymbolScaleRange"), &R::JunctionSymbolScaleRange},
    {JunctionSub, QStringLiteral("LabelScaleRange"), &R::JunctionLabelScaleRange},
};

// Nested calls build deeper paths, such as Section\Roadlap\Class\II for rcMotorWay2. The pages'
// caption paths are joined the same way.
QString sub(const QString& Section, const QString& Name) { return Section + QLatin1Char('\\') + Name; }

// The offsets come in as Y, then X, and are handed on as X, then Y. In text(7, jhLeft, jvCenter,
// srObject, -2, 0, 9) MoveY is therefore -2, MoveX is 0 and the colour is 9.
TTextCfg text(double Height, THorzJustification Horz, TVertJustification Vert, TSymbolRotation Rotation,
              double MoveY, double MoveX, TPaletteColor Color)
{
    return layercfg::ArialLabel({Height, muDynamic}, {Horz, Vert}, Rotation, Color, MoveX, MoveY);
}

} // namespace

TLayerRdnCfg::TLayerRdnCfg() : TLayerConfig(ltRdn) {}

std::shared_ptr<ILayerRdn> TLayerRdnCfg::rdnLayer()
{
    return netlayers::RdnLayer();
}

// The one source of default values for a new configuration, for the fallbacks when loading and for
// most defaults shown on the pages. A new field of the record needs a value here as well as a row
// in Keys.
TLayerRdnCfgRec TLayerRdnCfg::DefaultRec()
{
    TLayerRdnCfgRec r;
    const TWindowCheck all{true, true, true, true};
    r.RenderQuality = lrqCommon;
    r.Draw = r.Ident = all;
    r.RoadLapDraw = r.RoadLapIdent = r.RoadLapLineDraw = r.RoadLapLabelDraw = r.RoadLapStatDraw =
        r.RoadLapArrowDraw = all;
    r.RoadLapLineScaleRange = {0, 0};
    r.RoadLapLabelScaleRange = {0, 100000};
    r.RoadLapArrowSize = {10, muDynamic};
    r.JunctionDraw = r.JunctionIdent = r.JunctionSymbolDraw = all;
    // Junction labels are the one drawing switch not set to all; the junction page passes false as
    // its default to match.
    r.JunctionLabelDraw = {};
    r.JunctionSymbolScaleRange = {0, 100000};
    r.JunctionLabelScaleRange = {0, 50000};
    return r;
}

void TLayerRdnCfg::DoOnCreate()
{
    FCfg = DefaultRec();
    // Line width in points and palette colour, indexed by TRoadClass: rcHighWay (1) gets 1.8 and
    // colour 11, rcMotorWay3 (5) gets 1.2 and colour 4. A class added to the enum without a pair
    // here would compile and silently get zeros.
    static const std::pair<double, TPaletteColor> lines[RdnRoadClassCount] = {{0.6, 0}, {1.8, 11}, {1.8, 0},
                                                                              {1.2, 12}, {1.2, 9}, {1.2, 4}};
    for (int c = 0; c < RdnRoadClassCount; ++c)
        FRoadlapDisplay[size_t(c)] =
            TObjLineCfg::Create(TLineCfg{dsSolid, {lines[c].first, muPoint}, lines[c].second, 255}, ltRdn);
    // Both road-lap texts turn with the object and hide the rotation setting, unlike the junction
    // label below, which hides nothing.
    FRoadlapLabelDisplay = TObjTextCfg::Create(text(10, jhCenter, jvTop, srObject, 0, 2, 0), ltRdn,
                                               TObjTextHidden{thHideRotation});
    FRoadlapStatDisplay = TObjTextCfg::Create(text(7, jhLeft, jvCenter, srObject, -2, 0, 9), ltRdn,
                                              TObjTextHidden{thHideRotation});
    // Symbol size and palette colour, indexed by TJunctionCharacter: jsFlyowerCrossing (3) gets 15
    // and colour 12, jcFerry (6) gets 20 and colour 1.
    static const std::pair<double, TPaletteColor> points[JunctionCharacterCount] = {
        {10, 0}, {10, 14}, {10, 14}, {15, 12}, {15, 12}, {10, 14}, {20, 1}, {20, 1},
        {20, 2}, {20, 12}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}};
    for (int c = 0; c < JunctionCharacterCount; ++c)
        FJunctionDisplay[size_t(c)] = TObjPointCfg::Create(
            TPointCfg{srNonZeroAngle, {points[c].first, muDynamic}, points[c].second, 255}, ltRdn);
    FJunctionLabelDisplay = TObjTextCfg::Create(text(10, jhCenter, jvTop, srNonZeroAngle, 0, 2, 0), ltRdn);
}

// Changes the layer-wide switch, the same field the tree's "Layer" item works on; the switches of
// laps and junctions keep their values.
void TLayerRdnCfg::SetDraw(TWinID WinID, bool Value) { netcfg::SetFlag(FCfg.Draw, WinID, Value); }

void TLayerRdnCfg::SetIdent(TWinID WinID, bool Value) { netcfg::SetFlag(FCfg.Ident, WinID, Value); }

IObjPointCfgPtr TLayerRdnCfg::JunctionDisplay(TJunctionCharacter Character) const
{
    // The enum is a byte that may come from stored data, so values past the table are possible: 14
    // is the last valid one, and 15 gives null. Callers must be ready for null.
    return Character < JunctionCharacterCount ? FJunctionDisplay[Character] : nullptr;
}

IObjLineCfgPtr TLayerRdnCfg::RoadlapDisplay(TRoadClass Class) const
{
    // The same guard for classes, where 5 is the last valid index.
    return Class < RdnRoadClassCount ? FRoadlapDisplay[Class] : nullptr;
}

// ---- the stored form ------------------------------------------------------------------------

void TLayerRdnCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a storage the current values stay as they are.
    if (!Cfg)
        return;
    // Fallbacks come from fresh defaults, not from the current FCfg, so a quality missing in the
    // storage does not keep the value of an earlier load.
    const TLayerRdnCfgRec def = DefaultRec();
    const uint8_t quality = Cfg->ReadByte(Section, QStringLiteral("RenderQuality"), def.RenderQuality);
    // The byte is checked before the cast, so a stored value above lrqBest becomes the default
    // instead of an enum value with no meaning.
    FCfg.RenderQuality = quality <= lrqBest ? TLayerRenderQuality(quality) : def.RenderQuality;
    LoadCfgKeys<R>(*Cfg, Section, Keys, def, FCfg);
    const QString lap = sub(Section, RoadlapSub);
    const QString junction = sub(Section, JunctionSub);
    // Starts at class 0, which saving skips. Class 1 is read from Section\Roadlap\Class\D.
    for (int c = 0; c < RdnRoadClassCount; ++c)
        FRoadlapDisplay[size_t(c)]->LoadConfiguration(Cfg, sub(sub(lap, QStringLiteral("Class")),
                                                               RdnRoadClassCodes[size_t(c)]));
    FRoadlapLabelDisplay->LoadConfiguration(Cfg, sub(lap, QStringLiteral("Label")));
    FRoadlapStatDisplay->LoadConfiguration(Cfg, sub(lap, QStringLiteral("Stat")));
    // The section ends in the character's code, not its number: jcOver (5) is read from
    // Section\Junction\Character\1.
    for (int c = 0; c < JunctionCharacterCount; ++c)
        FJunctionDisplay[size_t(c)]->LoadConfiguration(Cfg, sub(sub(junction, QStringLiteral("Character")),
                                                                JunctionCharacterCodes[size_t(c)]));
    FJunctionLabelDisplay->LoadConfiguration(Cfg, sub(junction, QStringLiteral("Label")));
}

void TLayerRdnCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // Written on its own because the quality has no row in Keys.
    Cfg->WriteByte(Section, QStringLiteral("RenderQuality"), FCfg.RenderQuality);
    // Loading walks the same table, so a row added to Keys is both stored and read with no further
    // code here.
    SaveCfgKeys<R>(*Cfg, Section, Keys, FCfg);
    const QString lap = sub(Section, RoadlapSub);
    const QString junction = sub(Section, JunctionSub);
    // Class 0 and character 0 always come from their defaults.
    for (int c = rcHighWay; c < RdnRoadClassCount; ++c)
        FRoadlapDisplay[size_t(c)]->SaveConfiguration(Cfg, sub(sub(lap, QStringLiteral("Class")),
                                                               RdnRoadClassCodes[size_t(c)]));
    FRoadlapLabelDisplay->SaveConfiguration(Cfg, sub(lap, QStringLiteral("Label")));
    FRoadlapStatDisplay->SaveConfiguration(Cfg, sub(lap, QStringLiteral("Stat")));
    // Starts at 1, in step with the pages, which offer no character 0 either.
    for (int c = jcLevelCrossing; c < JunctionCharacterCount; ++c)
        FJunctionDisplay[size_t(c)]->SaveConfiguration(Cfg, sub(sub(junction, QStringLiteral("Character")),
                                                                JunctionCharacterCodes[size_t(c)]));
    FJunctionLabelDisplay->SaveConfiguration(Cfg, sub(junction, QStringLiteral("Label")));
}

void TLayerRdnCfg::GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    // The base class fills Cfg first; the assignments below must follow it, or it could overwrite
    // this layer's values.
    TLayerConfig::GetDrawCfg(SharingName, Table, Cfg);
    Cfg.Obj.LabelDisplayMode = ldmObject;
    Cfg.Obj.LineLabel = llMappedSize;
    // This distance and those for arrows and stationing are fixed here; they have no key in the
    // storage and no row on a page.
    Cfg.Obj.LineLabelStep = 5000.0;
    Cfg.Obj.LineDirectionArrowStep = 500.0;
    // The arrow size and the stationing style are the two values taken from the user's settings.
    // They are read at each call, so a Cfg filled earlier does not follow a later change.
    Cfg.Obj.LineDirectionArrowSize = FCfg.RoadLapArrowSize;
    Cfg.Obj.LineStationingDist = 500.0;
    Cfg.Obj.LineStationingDisplay = FRoadlapStatDisplay->GetDisplay();
}

// ---- the configuration pages ----------------------------------------------------------------

void TLayerRdnCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // The registry keeps the page callbacks and may outlive this object. A weak pointer neither
    // prolongs its life nor dangles: once the object is gone, the callback does nothing. The
    // object must be owned by a shared_ptr, or the pointer is empty from the start and the pages
    // stay blank.
    const std::weak_ptr<const TLayerRdnCfg> self = weak_from_this();
    // Wraps a page-filling method as a callback that locks the object for the duration of the
    // call.
    const auto uni = [self](void (TLayerRdnCfg::*Fill)(ICfgUniFrame&) const) {
        return TOnActivateCfgUniFrame([self, Fill](ICfgUniFrame& Frame) {
            if (const auto cfg = self.lock())
                (cfg.get()->*Fill)(Frame);
        });
    };
    // Two paths run side by side from here: the section, which must equal the one used for loading
    // and saving, and the caption path, which the user sees.
    const QString lap = sub(Section, RoadlapSub);
    const QString lapPath = sub(Description, QStringLiteral("Úseky"));
    const QString junction = sub(Section, JunctionSub);
    const QString junctionPath = sub(Description, QStringLiteral("Uzly"));

    Cfg->RegisterFrame(Section, Description, uni(&TLayerRdnCfg::ConfigurationActivated), LayerTypeCaptions[ltRdn]);
    Cfg->RegisterFrame(lap, lapPath, uni(&TLayerRdnCfg::RoadlapConfigurationActivated),
                       QStringLiteral("Úseky silniční sítě"));
    FRoadlapLabelDisplay->RegisterConfiguration(Cfg, sub(lap, QStringLiteral("Label")),
                                                QStringLiteral("Atributy zobrazení textu"),
                                                sub(lapPath, QStringLiteral("Atributy popisek")));
    FRoadlapStatDisplay->RegisterConfiguration(Cfg, sub(lap, QStringLiteral("Stat")),
                                               QStringLiteral("Atributy zobrazení textu"),
                                               sub(lapPath, QStringLiteral("Atributy staničení")));
    // Class 0 gets no page because SaveConfiguration does not write it, so an edit would be lost.
    // Captions read "1. Dálnice" and so on, numbered by enum value.
    for (int c = rcHighWay; c < RdnRoadClassCount; ++c)
        FRoadlapDisplay[size_t(c)]->RegisterConfiguration(
            Cfg, sub(sub(lap, QStringLiteral("Class")), RdnRoadClassCodes[size_t(c)]),
            sub(sub(lapPath, QStringLiteral("Třída silnice")),
                QString::number(c) + QStringLiteral(". ") + RdnRoadClassNames[size_t(c)]));
    Cfg->RegisterFrame(junction, junctionPath, uni(&TLayerRdnCfg::JunctionConfigurationActivated),
                       QStringLiteral("Uzly silniční sítě"));
    // Character 0 is left out for the same reason as class 0. Numbers are padded to two digits,
    // from "01. " to "14. ", so the captions also sort correctly as text.
    for (int c = jcLevelCrossing; c < JunctionCharacterCount; ++c)
        FJunctionDisplay[size_t(c)]->RegisterConfiguration(
            Cfg, sub(sub(junction, QStringLiteral("Character")), JunctionCharacterCodes[size_t(c)]),
            sub(sub(junctionPath, QStringLiteral("Charakter")),
                QStringLiteral("%1. ").arg(c, 2, 10, QLatin1Char('0')) + JunctionCharacterNames[size_t(c)]));
    FJunctionLabelDisplay->RegisterConfiguration(Cfg, sub(junction, QStringLiteral("Label")),
                                                 QStringLiteral("Atributy popisky uzlu"),
                                                 sub(junctionPath, QStringLiteral("Atributy popisky")));
}

void TLayerRdnCfg::ConfigurationActivated(ICfgUniFrame& Frame) const
{
    // Only the default quality is passed in; the layer page's rows themselves are built by the
    // shared helper.
    netcfg::LayerPageRows(Frame, DefaultRec().RenderQuality);
}

void TLayerRdnCfg::RoadlapConfigurationActivated(ICfgUniFrame& Frame) const
{
    // The key names below repeat those of the Roadlap rows in Keys and must stay equal to them.
    // Ranges and arrow size take their defaults from this record, but the true of each window
    // check is written by hand and has to follow DefaultRec.
    const TLayerRdnCfgRec def = DefaultRec();
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Kreslení úseků"), QString(), true);
    Frame.WindowCheck(0, 1, QStringLiteral("Ident"), QStringLiteral("Identifikace úseků"), QString(), true);
    Frame.WindowCheck(1, 0, QStringLiteral("LineDraw"), QStringLiteral("Kreslení symbolů"), QString(), true);
    Frame.WindowCheck(1, 1, QStringLiteral("LabelDraw"), QStringLiteral("Kreslení popisek"), QString(), true);
    Frame.WindowCheck(2, 0, QStringLiteral("StatDraw"), QStringLiteral("Kreslení staničení"), QString(), true);
    Frame.WindowCheck(2, 1, QStringLiteral("ArrowDraw"), QStringLiteral("Kreslení směrových šipek"), QString(),
                      true);
    Frame.ScaleRange(3, 0, QStringLiteral("LineScaleRange"), QStringLiteral("Zobrazovat úseky v rozsahu"), QString(),
                     def.RoadLapLineScaleRange);
    Frame.ScaleRange(4, 0, QStringLiteral("LabelScaleRange"), QStringLiteral("Zobrazovat popisky v rozsahu"),
                     QString(), def.RoadLapLabelScaleRange);
    Frame.MapSize(5, 0, QStringLiteral("ArrowSize"), QStringLiteral("Směrové šipky"), QString(), TCfgMapSizeRange(2),
                  def.RoadLapArrowSize);
}

void TLayerRdnCfg::JunctionConfigurationActivated(ICfgUniFrame& Frame) const
{
    // The same pairing with the Junction rows of Keys applies here.
    const TLayerRdnCfgRec def = DefaultRec();
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Kreslení uzlů"), QString(), true);
    Frame.WindowCheck(0, 1, QStringLiteral("Ident"), QStringLiteral("Identifikace uzlů"), QString(), true);
    Frame.WindowCheck(1, 0, QStringLiteral("SymbolDraw"), QStringLiteral("Kreslení symbolů"), QString(), true);
    // False because DefaultRec leaves junction labels out of the switches it turns on.
    Frame.WindowCheck(1, 1, QStringLiteral("LabelDraw"), QStringLiteral("Kreslení popisek"), QString(), false);
    Frame.ScaleRange(2, 0, QStringLiteral("SymbolScaleRange"), QStringLiteral("Zobrazovat uzly v rozsahu"), QString(),
                     def.JunctionSymbolScaleRange);
    Frame.ScaleRange(3, 0, QStringLiteral("LabelScaleRange"), QStringLiteral("Zobrazovat popisky v rozsahu"),
                     QString(), def.JunctionLabelScaleRange);
}

// ---- the layer display tree -------------------------------------------------------------------

void TLayerRdnCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // Not const, unlike the pointer used for the pages, because the tree's items also write values
    // back.
    const std::weak_ptr<TLayerRdnCfg> self = weak_from_this();
    const TWdaValueItems items = TWdaValueItems::Of(self);
    const std::shared_ptr<ILayerRdn> layer = rdnLayer();
    // False when the layer is unavailable as well as when it has no object file. The layer item is
    // added in both cases, but the items below it are not.
    const bool objects = layer && layer->ExistsObjFile();
    const IldItemPtr layerItem = netcfg::AddLayerItem(items, RootItem, ltRdn, objects, GetCfgSection());
    if (!objects)
        return;
    // The item names are the keys itemCheck looks up, so a name changed here must change there
    // too. The last argument is true only for the two groups, laps and junctions, which are also
    // the ones with an entry in idents.
    const IldItemPtr lap = items.Add(layerItem, QStringLiteral("Roadlap"), QVariant(), QStringLiteral("úseky"), true,
                                     true);
    items.Add(lap, QStringLiteral("RoadlapLine"), QVariant(), QStringLiteral("spojnice"), true, false);
    items.Add(lap, QStringLiteral("RoadlapLabel"), QVariant(), QStringLiteral("názvy silnic"), true, false);
    items.Add(lap, QStringLiteral("RoadlapStat"), QVariant(), QStringLiteral("staničení"), true, false);
    const IldItemPtr junction =
        items.Add(layerItem, QStringLiteral("Junction"), QVariant(), QStringLiteral("uzly"), true, true);
    items.Add(junction, QStringLiteral("JunctionSymbol"), QVariant(), QStringLiteral("symbol"), true, false);
    items.Add(junction, QStringLiteral("JunctionLabel"), QVariant(), QStringLiteral("popisky"), true, false);
}

// Finds the switch behind a tree item as a pointer into FCfg, so reading and writing share one
// lookup. For drawing, "RoadlapStat" leads to FCfg.RoadLapStatDraw.
TWindowCheck* TLayerRdnCfg::itemCheck(TWdaActionType ActionType, const IldItemPtr& Item)
{
    static const netcfg::TItemSwitch<R> draws[] = {
        {"Layer", &R::Draw},
        {"Roadlap", &R::RoadLapDraw},
        {"RoadlapLine", &R::RoadLapLineDraw},
        {"RoadlapLabel", &R::RoadLapLabelDraw},
        {"RoadlapStat", &R::RoadLapStatDraw},
        {"Junction", &R::JunctionDraw},
        {"JunctionSymbol", &R::JunctionSymbolDraw},
        {"JunctionLabel", &R::JunctionLabelDraw},
    };
    // Identification is switched per layer and per group only; parts such as "RoadlapLine" have no
    // entry.
    static const netcfg::TItemSwitch<R> idents[] = {
        {"Layer", &R::Ident},
        {"Roadlap", &R::RoadLapIdent},
        {"Junction", &R::JunctionIdent},
    };
    return netcfg::ItemCheck(FCfg, ActionType, Item, draws, idents);
}

bool TLayerRdnCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    return netcfg::LoadSwitch(itemCheck(ActionType, Item), WinID);
}

void TLayerRdnCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    // Changes FCfg in memory only; the value reaches the storage when SaveConfiguration runs.
    netcfg::SaveSwitch(itemCheck(ActionType, Item), WinID, Value);
}
