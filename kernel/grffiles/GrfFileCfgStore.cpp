// The stored form of a graphic file's display configuration: every setting
// under the owner's section, the level, label and kind switches as
// window-check lists, the two text configurations in sub-sections of their
// own. A missing key reads as its default; a stored number outside its
// enumeration reads as the default too (with a WRN line).
#include "kernel/base/WindowChecks.h"
#include "kernel/forms/cfg/CfgOrdinal.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/grffiles/GrfFileCfgKeys.h"

#include <algorithm>

namespace {

using namespace GrfFileCfgKeys;

// Must join paths in the same way as the function of this name used by the pages, or edited values
// would not be found on loading.
QString Sub(const QString& Section, const QString& Name) { return Section + QLatin1Char('\\') + Name; }

// Reads a list of identifiers with their window checks. A missing key is read as an empty text,
// and the callers then rely on the default passed to FindWindowCheck.
TWindowCheckArray ReadList(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Key)
{
    TWindowCheckArray list;
    StrToWindowChecks(Cfg->ReadString(Section, Key, QString()), true, list);
    return list;
}

void WriteList(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Key,
               const TWindowCheckArray& List)
{
    Cfg->WriteString(Section, Key, WindowChecksToStr(List));
}

// The sub-sections of a configuration's section.
struct TSections
{
    // Builds the paths once for a whole load or save, so that both use the same ones. The label
    // style and stationing sections are not here, because they are handed on to objects that load
    // and save themselves.
    explicit TSections(const QString& Section)
        : Levels(Sub(Section, SecLevels)), Labels(Sub(Section, SecLabels)), Kinds(Sub(Section, SecKinds)),
          Style(Sub(Section, SecStyle)), Mono(Sub(Section, SecMonostyle)), Object(Sub(Section, SecObjectCfg)),
          Vertices(Sub(Section, SecVertices))
    {
    }
    QString Levels, Labels, Kinds, Style, Mono, Object, Vertices;
};

// The key of one window's order, so window 2 gives "Order2".
QString OrderKey(int WinIndex) { return KeyOrder + QString::number(WinIndex); }

} // namespace

// Replaces the settings in FCfg, FObjectCfg and FVertices with the stored ones. Without a storage
// it returns at once and leaves them as they were. The literal defaults repeat those of the pages
// and must be changed together with them.
void TGrfFileCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const TSections sec(Section);
    // Short names that refer into sec, which lives until the end of the method.
    const QString &levels = sec.Levels, &labels = sec.Labels, &kinds = sec.Kinds, &style = sec.Style;
    const QString &mono = sec.Mono, &object = sec.Object, &vertices = sec.Vertices;

    FCfg.ScaleRange = Cfg->ReadMapScaleRange(Section, KeyScaleRange, {0, 0});
    FCfg.LabelScaleRange = Cfg->ReadMapScaleRange(Section, KeyLabelScaleRange, {0, 10000});
    FCfg.Draw = Cfg->ReadMapWindowCheck(Section, KeyDraw, true);
    FCfg.Ident = Cfg->ReadMapWindowCheck(Section, KeyIdent, true);
    FCfg.LabelDraw = Cfg->ReadMapWindowCheck(Section, KeyLabelDraw, true);

    // The entries are those of the levels' draw list; an identifier listed
    // twice keeps its first switches.
    const TWindowCheckArray levelDraw = ReadList(Cfg, levels, KeyDraw);
    // The identification and label lists are only searched for the identifiers of levelDraw. An
    // entry that stands in one of them alone is dropped.
    const TWindowCheckArray levelIdent = ReadList(Cfg, levels, KeyIdent);
    const TWindowCheckArray labelDraw = ReadList(Cfg, labels, KeyDraw);
    // Needed because the loop appends. On a second load the old entries would otherwise stay in
    // front of the new ones.
    FCfg.Levels.clear();
    for (const TWindowCheckRec& r : levelDraw) {
        // Compares with the last entry only, so equal identifiers have to stand next to each
        // other. The identifiers 3, 3, 7 give two entries, and 3 keeps the switches of its first
        // appearance.
        if (!FCfg.Levels.isEmpty() && FCfg.Levels.last().Id == r.Id)
            continue;
        TGrfLevelGroupeCfgRec e;
        e.Id = r.Id;
        // The parent is not stored, so each entry starts with this same value.
        e.Parent = GrfGroupIdBase;
        e.Cfg[lcDraw] = r.Check;
        // An identifier missing from the list counts as switched on, which is also the default of
        // the pages.
        e.Cfg[lcIdent] = FindWindowCheck(levelIdent, r.Id, true);
        e.Cfg[lcLabelDraw] = FindWindowCheck(labelDraw, r.Id, true);
        FCfg.Levels.append(e);
    }
    for (int w = 0; w < WinIDCount; ++w) {
        // One order per window. A missing key gives an empty array.
        FCfg.LevelOrder[w] = Cfg->ReadLongintArray(levels, OrderKey(w), {});
        FCfg.KindOrder[w] = Cfg->ReadByteArray(kinds, OrderKey(w), {});
    }
    const TWindowCheckArray kindDraw = ReadList(Cfg, kinds, KeyDraw);
    const TWindowCheckArray kindIdent = ReadList(Cfg, kinds, KeyIdent);
    // Kinds are numbered from 1 and the array from 0, so kind 1 is in Kinds[0]. The loop goes over
    // the fixed set of kinds and not over the stored list, so each kind gets a value even when the
    // list is empty or holds foreign numbers.
    for (int k = 1; k <= GrfKindCount; ++k) {
        FCfg.Kinds[k - 1].Draw = FindWindowCheck(kindDraw, k, true);
        FCfg.Kinds[k - 1].Ident = FindWindowCheck(kindIdent, k, true);
    }

    FCfg.ActiveStyleTheme = Cfg->ReadInteger(style, KeyActiveStyleTheme, 0);
    FCfg.ActiveLabelTheme = Cfg->ReadInteger(style, KeyActiveLabelTheme, 0);
    // For other layer types the two members keep the values they already had, and
    // SaveConfiguration skips them likewise.
    if (FLayerType == ltGrf) {
        FCfg.ActiveDrawMask = Cfg->ReadString(style, KeyActiveDrawMask, QString());
        FCfg.DrawMasked = Cfg->ReadBoolean(style, KeyDrawMasked, true);
    }
    // The cast keeps the low 16 bits, so a stored 65537 would become level 1. The kind below is
    // cut to 8 bits in the same way.
    FCfg.ActiveLevel = uint16_t(Cfg->ReadInteger(levels, KeyActive, 0));
    // The default is 1 and not 0 because the kinds are numbered from 1.
    FCfg.ActiveKind = uint8_t(Cfg->ReadInteger(kinds, KeyActive, 1));

    // The braces take metres first and points second, the order in which SaveConfiguration names
    // the two members.
    FCfg.Spread.Point = {Cfg->ReadFloat(Section, KeyPointSpreadMeters, 5),
                         Cfg->ReadFloat(Section, KeyPointSpreadPoints, 5)};
    FCfg.Spread.Text = {Cfg->ReadFloat(Section, KeyTextSpreadMeters, 50),
                        Cfg->ReadFloat(Section, KeyTextSpreadPoints, 50)};
    FCfg.Spread.LineStyle = {Cfg->ReadFloat(Section, KeyLineStyleSpreadMeters, 2.5),
                             Cfg->ReadFloat(Section, KeyLineStyleSpreadPoints, 5)};
    // The number before the default is a count, one above the last permitted value. A stored
    // roKind + 1 is thus refused and roLevel is used. An enumerator added after roKind would need
    // a higher count here.
    FCfg.ReadingOrder = ReadOrdinal(Cfg, Section, KeyReadingOrder, roKind + 1, roLevel);
    FCfg.AcceptExpiried = Cfg->ReadBoolean(Section, KeyAcceptExpiried, false);

    const TGrfObjectCfg def = DefaultObjectCfg();
    // d refers to the defaults, while m and a below refer into FObjectCfg, so assigning through
    // them sets the object's own configuration.
    const TOwnAttribs& d = def.Monostyle.OwnAttribs;
    TGrfMonostyleRec& m = FObjectCfg.Monostyle;
    TOwnAttribs& a = m.OwnAttribs;
    m.Use = Cfg->ReadBoolean(mono, KeyUse, def.Monostyle.Use);
    a.UseOutlineWidth = Cfg->ReadBoolean(mono, KeyUseOutlineWidth, d.UseOutlineWidth);
    a.UseOutlineColor = Cfg->ReadBoolean(mono, KeyUseOutlineColor, d.UseOutlineColor);
    a.UseOutlineOpacity = Cfg->ReadBoolean(mono, KeyUseOutlineOpacity, d.UseOutlineOpacity);
    a.UseFillingColor = Cfg->ReadBoolean(mono, KeyUseFillingColor, d.UseFillingColor);
    a.UseFillingOpacity = Cfg->ReadBoolean(mono, KeyUseFillingOpacity, d.UseFillingOpacity);
    // The values are read whether or not their switches are on, so turning an attribute off and on
    // again brings back its former value.
    a.OutlineWidth = Cfg->ReadMapSize(mono, KeyOutlineWidth, d.OutlineWidth);
    a.OutlineColor = TPaletteColor(Cfg->ReadLongWord(mono, KeyOutlineColorIndex, d.OutlineColor));
    a.FillingColor = TPaletteColor(Cfg->ReadLongWord(mono, KeyFillingColorIndex, d.FillingColor));
    a.OutlineOpacity = Cfg->ReadByte(mono, KeyOutlineOpacity, d.OutlineOpacity);
    a.FillingOpacity = Cfg->ReadByte(mono, KeyFillingOpacity, d.FillingOpacity);
    a.TextAdaptation = ReadOrdinal(Cfg, mono, KeyTextAdaptation, taOutline + 1, d.TextAdaptation);

    TGrfObjectCfg& o = FObjectCfg;
    o.PointZoom = Cfg->ReadFloat(object, KeyPointZoom, def.PointZoom);
    o.LineZoom = Cfg->ReadFloat(object, KeyLineZoom, def.LineZoom);
    o.HatchZoom = Cfg->ReadFloat(object, KeyHatchZoom, def.HatchZoom);
    o.SymbolRotation = ReadOrdinal(Cfg, object, KeySymbolRotation, srNone + 1, def.SymbolRotation);
    o.LabelMode = ReadOrdinal(Cfg, object, KeyLabelMode, lmGrfIdtObject + 1, def.LabelMode);
    o.LabelDisplayMode = ReadOrdinal(Cfg, object, KeyLabelDisplayMode, ldmObject + 1, def.LabelDisplayMode);
    o.LineLabel = ReadOrdinal(Cfg, object, KeyLineLabel, llMappedSize + 1, def.LineLabel);
    o.LineLabelStep = Cfg->ReadFloat(object, KeyLineLabelStep, def.LineLabelStep);
    o.LineDirectionArrowStep = Cfg->ReadFloat(object, KeyLineDirectionArrowStep, def.LineDirectionArrowStep);
    o.LineDirectionArrowSize = Cfg->ReadMapSize(object, KeyLineDirectionArrowSize, def.LineDirectionArrowSize);
    // Read for every layer type, although the page offers it only when UseStationingPages holds.
    o.LineStationingDist = Cfg->ReadFloat(object, KeyLineStationingDist, def.LineStationingDist);
    o.ShowUnknownPointDef = Cfg->ReadBoolean(object, KeyShowUnknownPointDef, def.ShowUnknownPointDef);

    const TGrfVerticesCfgRec dv = DefaultVertices();
    FVertices.Draw = Cfg->ReadMapWindowCheck(vertices, KeyDraw, false);
    FVertices.ScaleRange = Cfg->ReadMapScaleRange(vertices, KeyScaleRange, dv.ScaleRange);
    FVertices.Symbol = ReadOrdinal(Cfg, vertices, KeySymbol, ptFullCircle + 1, dv.Symbol);
    FVertices.Size = ReadOrdinal(Cfg, vertices, KeySize, ps19 + 1, dv.Size);
    // Stored as an integer, unlike the colours of the uniform style, which are long words.
    // SaveConfiguration makes the same distinction.
    FVertices.Color = TPaletteColor(Cfg->ReadInteger(vertices, KeyColor, dv.Color));
    FVertices.Opacity = Cfg->ReadByte(vertices, KeyOpacity, dv.Opacity);

    // These two must be loaded before GetDisplay is called below. In the opposite order FObjectCfg
    // would get the displays of the previous state.
    FLabelCfg->LoadConfiguration(Cfg, Sub(Section, SecLabelStyle));
    FStatCfg->LoadConfiguration(Cfg, Sub(Section, SecStat));
    FObjectCfg.LabelCfg = FLabelCfg->GetDisplay();
    FObjectCfg.LineStationingDisplay = FStatCfg->GetDisplay();
}

// Writes the settings under the keys that LoadConfiguration reads, with matching value types. A
// setting added to one of the two methods has to be added to the other. Values equal to the
// defaults are written as well, so later changes to a default don't affect a saved configuration.
void TGrfFileCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const TSections sec(Section);
    const QString &levels = sec.Levels, &labels = sec.Labels, &kinds = sec.Kinds, &style = sec.Style;
    const QString &mono = sec.Mono, &object = sec.Object, &vertices = sec.Vertices;

    Cfg->WriteMapScaleRange(Section, KeyScaleRange, FCfg.ScaleRange);
    Cfg->WriteMapScaleRange(Section, KeyLabelScaleRange, FCfg.LabelScaleRange);
    Cfg->WriteMapWindowCheck(Section, KeyDraw, FCfg.Draw);
    Cfg->WriteMapWindowCheck(Section, KeyIdent, FCfg.Ident);
    Cfg->WriteMapWindowCheck(Section, KeyLabelDraw, FCfg.LabelDraw);

    // The three lists run in parallel with the same identifiers. On loading, the draw list decides
    // which entries exist, so it must hold them all.
    TWindowCheckArray levelDraw, levelIdent, labelDraw;
    for (const TGrfLevelGroupeCfgRec& e : FCfg.Levels) {
        levelDraw.append({e.Id, e.Cfg[lcDraw]});
        levelIdent.append({e.Id, e.Cfg[lcIdent]});
        labelDraw.append({e.Id, e.Cfg[lcLabelDraw]});
    }
    WriteList(Cfg, levels, KeyDraw, levelDraw);
    WriteList(Cfg, levels, KeyIdent, levelIdent);
    WriteList(Cfg, labels, KeyDraw, labelDraw);
    TWindowCheckArray kindDraw, kindIdent;
    // Every kind is written, with its number from 1 up as the identifier, which undoes the shift
    // made on loading.
    for (int k = 1; k <= GrfKindCount; ++k) {
        kindDraw.append({k, FCfg.Kinds[k - 1].Draw});
        kindIdent.append({k, FCfg.Kinds[k - 1].Ident});
    }
    WriteList(Cfg, kinds, KeyDraw, kindDraw);
    WriteList(Cfg, kinds, KeyIdent, kindIdent);
    for (int w = 0; w < WinIDCount; ++w) {
        Cfg->WriteLongintArray(levels, OrderKey(w), FCfg.LevelOrder[w]);
        Cfg->WriteByteArray(kinds, OrderKey(w), FCfg.KindOrder[w]);
    }

    Cfg->WriteInteger(style, KeyActiveStyleTheme, FCfg.ActiveStyleTheme);
    Cfg->WriteInteger(style, KeyActiveLabelTheme, FCfg.ActiveLabelTheme);
    // The same condition as on loading, so for other layer types nothing is written to these two
    // keys.
    if (FLayerType == ltGrf) {
        Cfg->WriteString(style, KeyActiveDrawMask, FCfg.ActiveDrawMask);
        Cfg->WriteBoolean(style, KeyDrawMasked, FCfg.DrawMasked);
    }
    Cfg->WriteInteger(levels, KeyActive, FCfg.ActiveLevel);
    Cfg->WriteInteger(kinds, KeyActive, FCfg.ActiveKind);

    Cfg->WriteFloat(Section, KeyPointSpreadMeters, FCfg.Spread.Point.Meters);
    Cfg->WriteFloat(Section, KeyPointSpreadPoints, FCfg.Spread.Point.Points);
    Cfg->WriteFloat(Section, KeyTextSpreadMeters, FCfg.Spread.Text.Meters);
    Cfg->WriteFloat(Section, KeyTextSpreadPoints, FCfg.Spread.Text.Points);
    Cfg->WriteFloat(Section, KeyLineStyleSpreadMeters, FCfg.Spread.LineStyle.Meters);
    Cfg->WriteFloat(Section, KeyLineStyleSpreadPoints, FCfg.Spread.LineStyle.Points);
    // Enumerations are stored as their ordinal in one byte. Reordering the enumerators would
    // therefore change the meaning of configurations already saved.
    Cfg->WriteByte(Section, KeyReadingOrder, uint8_t(FCfg.ReadingOrder));
    Cfg->WriteBoolean(Section, KeyAcceptExpiried, FCfg.AcceptExpiried);

    const TGrfMonostyleRec& m = FObjectCfg.Monostyle;
    const TOwnAttribs& a = m.OwnAttribs;
    Cfg->WriteBoolean(mono, KeyUse, m.Use);
    Cfg->WriteBoolean(mono, KeyUseOutlineWidth, a.UseOutlineWidth);
    Cfg->WriteBoolean(mono, KeyUseOutlineColor, a.UseOutlineColor);
    Cfg->WriteBoolean(mono, KeyUseOutlineOpacity, a.UseOutlineOpacity);
    Cfg->WriteBoolean(mono, KeyUseFillingColor, a.UseFillingColor);
    Cfg->WriteBoolean(mono, KeyUseFillingOpacity, a.UseFillingOpacity);
    // Written even when the matching switch is off, so the chosen value is not lost.
    Cfg->WriteMapSize(mono, KeyOutlineWidth, a.OutlineWidth);
    Cfg->WriteLongWord(mono, KeyOutlineColorIndex, a.OutlineColor);
    Cfg->WriteLongWord(mono, KeyFillingColorIndex, a.FillingColor);
    Cfg->WriteByte(mono, KeyOutlineOpacity, a.OutlineOpacity);
    Cfg->WriteByte(mono, KeyFillingOpacity, a.FillingOpacity);
    Cfg->WriteByte(mono, KeyTextAdaptation, uint8_t(a.TextAdaptation));

    const TGrfObjectCfg& o = FObjectCfg;
    Cfg->WriteFloat(object, KeyPointZoom, o.PointZoom);
    Cfg->WriteFloat(object, KeyLineZoom, o.LineZoom);
    Cfg->WriteFloat(object, KeyHatchZoom, o.HatchZoom);
    Cfg->WriteByte(object, KeySymbolRotation, uint8_t(o.SymbolRotation));
    Cfg->WriteByte(object, KeyLabelMode, uint8_t(o.LabelMode));
    Cfg->WriteByte(object, KeyLabelDisplayMode, uint8_t(o.LabelDisplayMode));
    Cfg->WriteByte(object, KeyLineLabel, uint8_t(o.LineLabel));
    Cfg->WriteFloat(object, KeyLineLabelStep, o.LineLabelStep);
    Cfg->WriteFloat(object, KeyLineDirectionArrowStep, o.LineDirectionArrowStep);
    Cfg->WriteMapSize(object, KeyLineDirectionArrowSize, o.LineDirectionArrowSize);
    Cfg->WriteFloat(object, KeyLineStationingDist, o.LineStationingDist);
    Cfg->WriteBoolean(object, KeyShowUnknownPointDef, o.ShowUnknownPointDef);

    Cfg->WriteMapWindowCheck(vertices, KeyDraw, FVertices.Draw);
    Cfg->WriteMapScaleRange(vertices, KeyScaleRange, FVertices.ScaleRange);
    Cfg->WriteByte(vertices, KeySymbol, uint8_t(FVertices.Symbol));
    Cfg->WriteByte(vertices, KeySize, uint8_t(FVertices.Size));
    // An integer, to match the ReadInteger call for this key.
    Cfg->WriteInteger(vertices, KeyColor, FVertices.Color);
    Cfg->WriteByte(vertices, KeyOpacity, FVertices.Opacity);

    // LabelCfg and LineStationingDisplay of FObjectCfg are not written above, because loading
    // derives them from these two objects. What has to last must therefore be held in FLabelCfg
    // and FStatCfg.
    FLabelCfg->SaveConfiguration(Cfg, Sub(Section, SecLabelStyle));
    FStatCfg->SaveConfiguration(Cfg, Sub(Section, SecStat));
}
