/*
 * Keeps the drawing and labelling settings of the street layer and moves them between memory, a
 * keyed configuration storage and an XML document. Plain settings are rows in tables that pair a
 * key with a member of the settings record, and loading, saving and the XML form walk the same
 * tables, so their names and order agree. Line, point and text displays, and the styles per road
 * class and communication type, are handled beside the tables at fixed places. DoOnCreate has to
 * run before loading, saving or exporting, since these use the display objects without a null
 * check. The list of type styles follows the layer's own list of types, and loading refreshes it
 * before reading any style.
 */
#include "kernel/layers/streets/cfg/LayerStnCfg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PileAttrIntf.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/networks/NetLayers.h"

#include <span>
#include <type_traits>
#include <variant>

// Indexed by lap type. The texts name both storage sub-sections and XML nodes, as in
// Streetlap\StreetlapNN and Streetlap-StreetlapNN, so changing one cuts off the displays already
// stored under it.
const std::array<QString, StreetLapTypeCount> StreetLapTypeKeys = {QStringLiteral("Streetlap"),
                                                                    QStringLiteral("StreetlapNN")};
const std::array<QString, StreetLapTypeCount> StreetLapTypeCaptions = {QStringLiteral("Spojnice"),
                                                                        QStringLiteral("Spojnice NN")};
const std::array<QString, StreetLapTypeCount> StreetLapTypeLowerCaptions = {QStringLiteral("spojnice"),
                                                                             QStringLiteral("spojnice NN")};
// Like the lap keys, these are part of the stored form: they end the section name of each crossing
// display and its XML node name, as in Crossing-Intermediate.
const std::array<QString, CrossingTypeCount> CrossingTypeKeys = {QStringLiteral("Crossing"),
                                                                  QStringLiteral("Intermediate")};
const std::array<QString, CrossingTypeCount> CrossingTypeCaptions = {QStringLiteral("Křižovatka"),
                                                                      QStringLiteral("Vložený bod")};
const std::array<QString, CrossingTypeCount> CrossingTypeGenitives = {QStringLiteral("křižovatky"),
                                                                       QStringLiteral("vloženého bodu")};
// A sign's position is the ordinal of the part it stands for, because the conversions cast the
// index to the enumeration. Reordering this list or the enumeration alone would change what stored
// texts mean.
const QStringList StreetLapCompoundSigns = {QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("K")};
const QStringList StreetLapCompoundCaptions = {QStringLiteral("Jméno ulice"), QStringLiteral("Číslo ulice"),
                                               QStringLiteral("Číslo komunikace")};
// N and C also occur among the lap signs, so a stored text does not tell which set it belongs to
// and has to be parsed with the matching function.
const QStringList CrossingCompoundSigns = {QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("S")};
const QStringList CrossingCompoundCaptions = {QStringLiteral("Jméno křižovatky"), QStringLiteral("Číslo uzlu"),
                                              QStringLiteral("Ramena")};
const QStringList StreetLapHighlightCaptions = {QStringLiteral("Nezvýrazňovat"), QStringLiteral("Dle třídy"),
                                                QStringLiteral("Dle typu")};

namespace {

// Builds a fully opaque line style with its width in points. Color is an index into the layer's
// palette, not an RGB value; xmlStyle resolves it.
TPileAttr lineStyle(TMCDashStyle Style, double Width, TPaletteColor Color)
{
    TPileAttr a;
    a.LineStyle = Style;
    a.LineWidth = {Width, muPoint};
    a.LineColor = Color;
    a.LineOpacity = 255;
    return a;
}

// The parts come out in the order of Signs, whatever order they were included in. With the lap
// signs, a compound holding the first and third parts gives "N, K"; an empty compound gives an
// empty text.
template <class E, class TCompound>
QString compoundToStr(const TCompound& Value, const QStringList& Signs)
{
    QStringList parts;
    for (int i = 0; i < Signs.size(); ++i)
        if (Value.Contains(E(i)))
            parts << Signs[i];
    return parts.join(QStringLiteral(", "));
}

// Reverses compoundToStr: "N, K" splits into "N" and " K", trimming removes the blank after the
// comma, and the ordinals 0 and 2 are included. A part that matches no sign is passed over without
// an error, and so is the single empty part that an empty text splits into.
template <class E, class TCompound>
TCompound strToCompound(const QString& Text, const QStringList& Signs)
{
    TCompound result;
    for (const QString& part : Text.split(QLatin1Char(',')))
        for (int i = 0; i < Signs.size(); ++i)
            if (SameText(part.trimmed(), Signs[i]))
                result.Include(E(i));
    return result;
}

// Lists the windows that are switched on, one digit each: windows 0 and 2 give "02", and none
// gives an empty text. One character per window holds only while the window numbers stay below 10.
QString windowCheckToStr(const TWindowCheck& Check)
{
    QString text;
    for (int w = 0; w < WinIDCount; ++w)
        if (Check[size_t(w)])
            text += QChar(u'0' + w);
    return text;
}

// These names build the storage sections, and through the key tables they also start the XML
// names, so a change here alters both forms.
const QString StreetlapSub = QStringLiteral("Streetlap");
const QString CrossingSub = QStringLiteral("Crossing");
const QString OwnLabelSub = QStringLiteral("OwnLabel");
const QString ClassSub = QStringLiteral("CommunicationClass");
const QString TypeSub = QStringLiteral("CommunicationType");
const QString StylePrefix = QStringLiteral("Style");

// Without the attribute services the style is set to Default instead of keeping its earlier value,
// so a load does not leave a style from the previous configuration behind.
void readStyle(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Name, TPileAttr& Attr,
               const TPileAttr& Default)
{
    if (PileAttrServices)
        PileAttrServices->ReadPileAttrFromCfg(Cfg, Section, Name, Attr, Default);
    else
        Attr = Default;
}

// Without the attribute services nothing is written and a style already in the storage stays as it
// was.
void writeStyle(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Name, const TPileAttr& Attr)
{
    if (PileAttrServices)
        PileAttrServices->WritePileAttrToCfg(Cfg, Section, Name, Attr);
}

// ---- the XML form ----

void xmlLine(const IXmlNodePtr& Node, const IObjLineCfg& Line)
{
    // The colour goes out as the display holds it, unlike in xmlStyle, which looks the index up in
    // the palette first.
    Node->WriteInteger(QStringLiteral("DashStyle"), Line.GetDashStyle());
    Node->WriteStr(QStringLiteral("Width"), TMapCfgStorage::MapSizeToStr(Line.GetWidth()));
    Node->WriteInteger(QStringLiteral("Color"), Line.GetColor());
    Node->WriteInteger(QStringLiteral("Opacity"), Line.GetOpacity());
}

void xmlText(const IXmlNodePtr& Node, const IObjTextCfg& Text)
{
    Node->WriteStr(QStringLiteral("FontName"), Text.GetFontName());
    Node->WriteStr(QStringLiteral("Height"), TMapCfgStorage::MapSizeToStr(Text.GetHeight()));
    Node->WriteStr(QStringLiteral("FontStyles"), TObjTextCfg::FontStylesToStr(Text.GetFontStyle()));
    Node->WriteInteger(QStringLiteral("JustificationHorz"), Text.GetJustification().Horz);
    Node->WriteInteger(QStringLiteral("JustificationVert"), Text.GetJustification().Vert);
    Node->WriteInteger(QStringLiteral("Color"), Text.GetColor());
    Node->WriteInteger(QStringLiteral("Opacity"), Text.GetOpacity());
}

void xmlPoint(const IXmlNodePtr& Node, const IObjPointCfg& Point)
{
    Node->WriteInteger(QStringLiteral("Color"), Point.GetColor());
    Node->WriteInteger(QStringLiteral("Opacity"), Point.GetOpacity());
    Node->WriteInteger(QStringLiteral("Rotation"), Point.GetRotation());
    // Only the number of the height is written, without its unit; a height of 2.5 muDynamic
    // appears as 2.5. The widths and text heights above go through MapSizeToStr instead.
    Node->WriteFloat(QStringLiteral("Height"), Point.GetHeight().Size);
}

// A class's or type's style; its colour is the palette entry's red, green
// and blue under the style's opacity, empty for an index outside the palette.
void xmlStyle(const IXmlNodePtr& Node, const TPileAttr& Style, const TPalette& Palette)
{
    Node->WriteInteger(QStringLiteral("DashStyle"), Style.LineStyle);
    Node->WriteStr(QStringLiteral("Width"), TMapCfgStorage::MapSizeToStr(Style.LineWidth));
    // The index is tested before the palette is read, so an empty palette gives every style an
    // empty Color. Otherwise opacity fills the top byte: opacity 255 over the entry 0x102030 gives
    // 0xFF102030, or 4279246896. That exceeds a signed 32-bit integer, and the unsigned arithmetic
    // with the cast to qint64 keeps it positive.
    if (Style.LineColor < Palette.size())
        Node->WriteInteger(QStringLiteral("Color"), qint64((uint32_t(Style.LineOpacity) << 24) |
                                                           (Palette[Style.LineColor].Color & 0xFFFFFFu)));
    else
        Node->WriteStr(QStringLiteral("Color"), QString());
    Node->WriteInteger(QStringLiteral("Opacity"), Style.LineOpacity);
}

// ---- the plain settings ----

// The highest stored ordinal of each enumeration; a larger stored byte reads
// as the default.
constexpr uint8_t lastOrdinal(TLayerRenderQuality) { return lrqBest; }
// The argument's value is not used; its type picks the overload. An enumeration added to the key
// tables needs its own overload here, and a new last enumerator has to be named here or it will
// read back as the default.
constexpr uint8_t lastOrdinal(TStreetLapTypeHighlight) { return shCommType; }

// The byte is compared with the highest ordinal before the cast, so a number with no enumerator
// does not get into the record. A stored byte one above shCommType, for example, gives Default.
template <class E>
    requires std::is_enum_v<E>
E readKey(const IMapCfgStorage& Cfg, const QString& Section, const QString& Key, E Default)
{
    const uint8_t value = Cfg.ReadByte(Section, Key, Default);
    return value <= lastOrdinal(Default) ? E(value) : Default;
}
// The default travels as text too, so a missing key passes through the same parser as a stored
// one. A stored text in which no sign is recognised yields a compound with nothing included, not
// Default.
TStreetLapCompound readKey(const IMapCfgStorage& Cfg, const QString& Section, const QString& Key,
                           const TStreetLapCompound& Default)
{
    return StrToStreetLapCompound(Cfg.ReadString(Section, Key, StreetLapCompoundToStr(Default)));
}
TCrossingCompound readKey(const IMapCfgStorage& Cfg, const QString& Section, const QString& Key,
                          const TCrossingCompound& Default)
{
    return StrToCrossingCompound(Cfg.ReadString(Section, Key, CrossingCompoundToStr(Default)));
}
// Takes the remaining types: flags, window checks, scale ranges and sizes. The constraint keeps
// enumerations out, so they cannot bypass the range check above.
template <class T>
    requires(!std::is_enum_v<T>)
T readKey(const IMapCfgStorage& Cfg, const QString& Section, const QString& Key, const T& Default)
{
    return CfgKeyTable::Read(Cfg, Section, Key, Default);
}

// Stores the bare ordinal, which readKey turns back into the enumerator. Existing enumerators
// therefore have to keep their numbers, or saved configurations change their meaning.
template <class E>
    requires std::is_enum_v<E>
void writeKey(IMapCfgStorage& Cfg, const QString& Section, const QString& Key, E Value)
{
    Cfg.WriteByte(Section, Key, Value);
}
void writeKey(IMapCfgStorage& Cfg, const QString& Section, const QString& Key, const TStreetLapCompound& Value)
{
    Cfg.WriteString(Section, Key, StreetLapCompoundToStr(Value));
}
void writeKey(IMapCfgStorage& Cfg, const QString& Section, const QString& Key, const TCrossingCompound& Value)
{
    Cfg.WriteString(Section, Key, CrossingCompoundToStr(Value));
}
// Each type has to be written by the counterpart of the overload that reads it; this one pairs
// with the CfgKeyTable branch of readKey.
template <class T>
    requires(!std::is_enum_v<T>)
void writeKey(IMapCfgStorage& Cfg, const QString& Section, const QString& Key, const T& Value)
{
    CfgKeyTable::Write(Cfg, Section, Key, Value);
}

// The XML form writes the same values, the window checks and ranges as
// their texts and the enumerations as numbers.
template <class E>
    requires std::is_enum_v<E>
void xmlKey(const IXmlNodePtr& Root, const QString& Name, E Value)
{
    Root->WriteInteger(Name, Value);
}
// Unlike readKey and writeKey, this set has no general fallback for types that are not
// enumerations. A new kind of setting needs its own overload here.
void xmlKey(const IXmlNodePtr& Root, const QString& Name, bool Value) { Root->WriteBoolean(Name, Value); }
void xmlKey(const IXmlNodePtr& Root, const QString& Name, const TWindowCheck& Value)
{
    Root->WriteStr(Name, windowCheckToStr(Value));
}
void xmlKey(const IXmlNodePtr& Root, const QString& Name, const TMapScaleRange& Value)
{
    Root->WriteStr(Name, ScaleRangeToStr(Value));
}
void xmlKey(const IXmlNodePtr& Root, const QString& Name, const TMapSize& Value)
{
    Root->WriteStr(Name, TMapCfgStorage::MapSizeToStr(Value));
}
void xmlKey(const IXmlNodePtr& Root, const QString& Name, const TStreetLapCompound& Value)
{
    Root->WriteStr(Name, StreetLapCompoundToStr(Value));
}
void xmlKey(const IXmlNodePtr& Root, const QString& Name, const TCrossingCompound& Value)
{
    Root->WriteStr(Name, CrossingCompoundToStr(Value));
}

// One plain setting: its sub-section of the layer's section (empty for the
// section itself), its key and the member that holds it. The XML form names
// it by the sub-section and the key joined by a dash.
using R = TLayerStnCfgRec;
struct TStnKey
{
    QString Sub;
    QString Key;
    // Holds a pointer to a member, not a value, so one row serves both the loaded record and the
    // record of defaults. The member's type selects the readKey, writeKey or xmlKey overload; a
    // setting of a type already listed needs only a new table row.
    std::variant<bool R::*, TWindowCheck R::*, TMapScaleRange R::*, TMapSize R::*, TLayerRenderQuality R::*,
                 TStreetLapTypeHighlight R::*, TStreetLapCompound R::*, TCrossingCompound R::*>
        Field;

    // The row for the lap lines gives "Streetlap-LineDraw", while a row without a sub-section
    // gives just "Draw". The prefix keeps apart the several settings that share the key Draw.
    QString xmlName() const { return Sub.isEmpty() ? Key : Sub + QLatin1Char('-') + Key; }
};

// The plain settings in their stored order, which the XML form keeps too:
// the displays and styles of the laps follow the first part, those of the
// crossings the second, the display of the own labels the last.
const TStnKey LapKeys[] = {
    {{}, QStringLiteral("RenderQuality"), &R::RenderQuality},
    {{}, QStringLiteral("AutoConnect"), &R::AutoConnect},
    {{}, QStringLiteral("Draw"), &R::Draw},
    {{}, QStringLiteral("Ident"), &R::Ident},
    {StreetlapSub, QStringLiteral("Draw"), &R::StreetlapDraw},
    {StreetlapSub, QStringLiteral("Ident"), &R::StreetlapIdent},
    {StreetlapSub, QStringLiteral("LineDraw"), &R::StreetlapLineDraw},
    {StreetlapSub, QStringLiteral("LabelDraw"), &R::StreetlapLabelDraw},
    {StreetlapSub, QStringLiteral("LineScaleRange"), &R::StreetlapLineScaleRange},
    {StreetlapSub, QStringLiteral("LabelScaleRange"), &R::StreetlapLabelScaleRange},
    {StreetlapSub, QStringLiteral("LabelShowNoname"), &R::StreetlapLabelShowNoname},
    {StreetlapSub, QStringLiteral("StreetlapTypeHighlight"), &R::StreetLapTypeHighlight},
    {StreetlapSub, QStringLiteral("LabelCompound"), &R::StreetlapLabelCompound},
    {StreetlapSub, QStringLiteral("ArrowSize"), &R::StreetlapArrowSize},
};
// The rows follow the stored order and are not grouped by sub-section: the Draw key of the own
// labels stands among those of the crossings. Its scale range is in OwnLabelKeys, so both tables
// are needed to cover that sub-section.
const TStnKey CrossingKeys[] = {
    {CrossingSub, QStringLiteral("Draw"), &R::CrossingDraw},
    {CrossingSub, QStringLiteral("Ident"), &R::CrossingIdent},
    {CrossingSub, QStringLiteral("SymbolDraw"), &R::CrossingSymbolDraw},
    {CrossingSub, QStringLiteral("LabelDraw"), &R::CrossingLabelDraw},
    {OwnLabelSub, QStringLiteral("Draw"), &R::OwnLabelDraw},
    {CrossingSub, QStringLiteral("SymbolScaleRange"), &R::CrossingSymbolScaleRange},
    {CrossingSub, QStringLiteral("LabelScaleRange"), &R::CrossingLabelScaleRange},
    {CrossingSub, QStringLiteral("LabelCompound"), &R::CrossingLabelCompound},
};
const TStnKey OwnLabelKeys[] = {
    {OwnLabelSub, QStringLiteral("ScaleRange"), &R::OwnLabelScaleRange},
};

// A missing key takes the value of Default.
void loadKeys(const IMapCfgStorage& Cfg, const QString& Section, std::span<const TStnKey> Keys, const R& Default,
              R& Rec)
{
    for (const TStnKey& k : Keys) {
        // Worked out anew for each row, because neighbouring rows may belong to different
        // sub-sections.
        const QString section = CfgKeySection(Section, k.Sub);
        // The visitor is instantiated for each member type in the variant. The same member pointer
        // picks the fallback from Default and the target in Rec, so the two cannot get out of
        // step.
        std::visit([&](auto Member) { Rec.*Member = readKey(Cfg, section, k.Key, Default.*Member); }, k.Field);
    }
}

void saveKeys(IMapCfgStorage& Cfg, const QString& Section, std::span<const TStnKey> Keys, const R& Rec)
{
    // Each row goes to writeKey without a comparison with the defaults, so a value that equals its
    // default is handed to the storage as well.
    for (const TStnKey& k : Keys) {
        const QString section = CfgKeySection(Section, k.Sub);
        std::visit([&](auto Member) { writeKey(Cfg, section, k.Key, Rec.*Member); }, k.Field);
    }
}

// The settings become direct children of Root; the sub-section survives only as the prefix of the
// name, not as a nested node.
void xmlKeys(const IXmlNodePtr& Root, std::span<const TStnKey> Keys, const R& Rec)
{
    for (const TStnKey& k : Keys)
        std::visit([&](auto Member) { xmlKey(Root, k.xmlName(), Rec.*Member); }, k.Field);
}

} // namespace

// A style's position in the table is the ordinal of its class, so the table has to follow the
// order of the enumeration. Ordinal 1 gives a solid line of 2.0 points in palette colour 11, and
// ordinal 7 a thick dashed one of 1.0 point in colour 13. A class past the end gets the style of
// ccUnknown instead of reading outside the array.
TPileAttr CommunicationClassDefaultStyle(TCommunicationClass Class)
{
    static const std::array<TPileAttr, RoadClassCount> defaults = {
        lineStyle(dsSolid, 1.0, 12),        lineStyle(dsSolid, 2.0, 11),   lineStyle(dsSolid, 2.0, 0),
        lineStyle(dsSolid, 2.0, 12),        lineStyle(dsSolid, 2.0, 9),    lineStyle(dsSolid, 2.0, 4),
        lineStyle(dsSolid, 1.0, 13),        lineStyle(dsThickDash, 1.0, 13), lineStyle(dsDashDot, 1.0, 13),
        lineStyle(dsThickDot, 1.0, 13),     lineStyle(dsSolid, 1.0, 6),    lineStyle(dsThickDashDot, 1.0, 6),
        lineStyle(dsDash, 1.0, 6),          lineStyle(dsSolid, 2.0, 13),
    };
    return Class < RoadClassCount ? defaults[Class] : defaults[ccUnknown];
}

// Used for a code that is not in the list, for a code new to the list and for a listed type with
// no stored style, so all three look alike.
TPileAttr CommunicationTypeDefaultStyle() { return lineStyle(dsSolid, 1.2, 0); }

QString StreetLapCompoundToStr(const TStreetLapCompound& Value)
{
    // The enumeration is given explicitly because it cannot be deduced from the arguments; it has
    // to be the one the sign list was laid out for.
    return compoundToStr<TStreetLapCompoundType>(Value, StreetLapCompoundSigns);
}
TStreetLapCompound StrToStreetLapCompound(const QString& Text)
{
    return strToCompound<TStreetLapCompoundType, TStreetLapCompound>(Text, StreetLapCompoundSigns);
}
QString CrossingCompoundToStr(const TCrossingCompound& Value) { return compoundToStr<TCrossingCompoundType>(Value, CrossingCompoundSigns); }
TCrossingCompound StrToCrossingCompound(const QString& Text)
{
    return strToCompound<TCrossingCompoundType, TCrossingCompound>(Text, CrossingCompoundSigns);
}

TLayerStnCfg::TLayerStnCfg() : TLayerConfig(ltStn) {}

// The result may be null, and both callers here test it before use.
std::shared_ptr<ILayerStn> TLayerStnCfg::stnLayer()
{
    return netlayers::StnLayer();
}

// Without a layer the palette is empty, and the XML form then writes the class and type styles
// with an empty Color.
TPalette TLayerStnCfg::layerPalette()
{
    const std::shared_ptr<ILayerStn> layer = stnLayer();
    return layer ? layer->DrawPalette(QString()) : TPalette();
}

// Calls are nested for deeper levels: the class styles lie in
// Section\Streetlap\CommunicationClass.
QString TLayerStnCfg::sub(const QString& Section, const QString& Name)
{
    return Section + QLatin1Char('\\') + Name;
}

// LoadConfiguration takes the value of each missing key from here, so a change of a default also
// changes how existing configurations without that key load.
TLayerStnCfgRec TLayerStnCfg::DefaultRec()
{
    TLayerStnCfgRec r;
    const TWindowCheck all{true, true, true, true};
    r.RenderQuality = lrqCommon;
    r.AutoConnect = false;
    r.Draw = r.Ident = all;
    r.StreetlapDraw = r.StreetlapIdent = r.StreetlapLineDraw = r.StreetlapLabelDraw = all;
    r.CrossingDraw = r.CrossingIdent = r.CrossingSymbolDraw = r.CrossingLabelDraw = all;
    // Own labels start switched off in the windows, while the other window checks start switched
    // on.
    r.OwnLabelDraw = {};
    // The upper limits differ by kind: at 8000 the lap lines (25000) and crossing symbols (10000)
    // are within their ranges, but the labels (5000) are not.
    r.StreetlapLineScaleRange = {0, 25000};
    r.StreetlapLabelScaleRange = {0, 5000};
    r.StreetlapLabelShowNoname = true;
    r.StreetLapTypeHighlight = shCommClass;
    r.StreetlapLabelCompound = TStreetLapCompound{scStreetName};
    r.StreetlapArrowSize = {3.0, muDynamic};
    r.CrossingSymbolScaleRange = {0, 10000};
    r.CrossingLabelScaleRange = {0, 5000};
    r.CrossingLabelCompound = TCrossingCompound{ccNumber};
    r.OwnLabelScaleRange = {0, 5000};
    return r;
}

// Creates the objects that the load, save and XML methods dereference directly, so it has to come
// before them. The values given here are the starting look, in force until a configuration is
// loaded.
void TLayerStnCfg::DoOnCreate()
{
    FStreetlapDisplay[ctLap] = TObjLineCfg::Create(TLineCfg{dsSolid, {1.0, muPoint}, 9, 255}, ltStn);
    FStreetlapDisplay[ctNN] = TObjLineCfg::Create(TLineCfg{dsSolid, {1.0, muPoint}, 12, 255}, ltStn);
    // The three label displays share the typeface and the centred, top justification; they differ
    // in height, unit, rotation and MoveX.
    const auto text = [](double Height, TMapUnit Units, TSymbolRotation Rotation, double MoveX) {
        return layercfg::ArialLabel({Height, Units}, {jhCenter, jvTop}, Rotation, 0, MoveX);
    };
    FStreetlapLabelDisplay =
        TObjTextCfg::Create(text(4.0, muDynamic, srObject, 1.0), ltStn, TObjTextHidden{thHideRotation});
    FCrossingDisplay[ctCrossing] = TObjPointCfg::Create(TPointCfg{srNonZeroAngle, {2.5, muDynamic}, 14, 255}, ltStn);
    FCrossingDisplay[ctIntermediate] =
        TObjPointCfg::Create(TPointCfg{srNonZeroAngle, {2.5, muDynamic}, 10, 255}, ltStn);
    FCrossingLabelDisplay = TObjTextCfg::Create(text(4.0, muDynamic, srNonZeroAngle, 1.0), ltStn);
    // The height is in muMeter, whereas the other two labels use muDynamic. MoveX is 0, and the
    // move setting is hidden.
    FOwnLabelDisplay = TObjTextCfg::Create(text(5.0, muMeter, srObject, 0), ltStn, TObjTextHidden{thHideMove});
    // Gives each class a usable style before any load. Type styles are not set up here, as their
    // codes come from the layer and are filled in by UpdateCommType.
    for (int c = 0; c < RoadClassCount; ++c)
        FStreetlapClassDisplay[size_t(c)] = CommunicationClassDefaultStyle(TCommunicationClass(c));
}

// These four accessors work directly on FRec, so a flag changed through a setter is what the next
// save or XML export writes.
bool TLayerStnCfg::GetDraw(TWinID WinID) { return flag(FRec.Draw, WinID); }
void TLayerStnCfg::SetDraw(TWinID WinID, bool Value) { netcfg::SetFlag(FRec.Draw, WinID, Value); }
bool TLayerStnCfg::GetIdent(TWinID WinID) { return flag(FRec.Ident, WinID); }
void TLayerStnCfg::SetIdent(TWinID WinID, bool Value) { netcfg::SetFlag(FRec.Ident, WinID, Value); }

// Null for a type outside the array, so a caller passing an unchecked type has to test the result.
IObjLineCfgPtr TLayerStnCfg::GetStreetlapDisplay(TStreetLapType LapType) const
{
    return LapType < StreetLapTypeCount ? FStreetlapDisplay[LapType] : nullptr;
}

IObjPointCfgPtr TLayerStnCfg::GetCrossingDisplay(TCrossingType CrossingType) const
{
    return CrossingType < CrossingTypeCount ? FCrossingDisplay[CrossingType] : nullptr;
}

// Size is written only on success; on false the caller's value is untouched. False covers a number
// outside the enumeration as well as a display not yet created.
bool TLayerStnCfg::GetCrossingSymbolSize(int32_t CrossingType, TMapSize& Size) const
{
    // The number arrives as a plain signed integer, so both ends are tested before it is cast to
    // the enumeration.
    if (CrossingType < 0 || CrossingType >= CrossingTypeCount)
        return false;
    const IObjPointCfgPtr display = GetCrossingDisplay(TCrossingType(CrossingType));
    if (!display)
        return false;
    Size = display->GetHeight();
    return true;
}

// A class out of range gets the built-in style of ccUnknown, not the one currently set for
// ccUnknown in the array.
TPileAttr TLayerStnCfg::GetStreetlapClassDisplay(TCommunicationClass Class) const
{
    return Class < RoadClassCount ? FStreetlapClassDisplay[Class] : CommunicationClassDefaultStyle(ccUnknown);
}

// The first entry with the code wins, as in UpdateCommType, which matters when the list holds a
// code twice. Before the list is filled, each code gets the default style.
TPileAttr TLayerStnCfg::GetStreetLapCommTypeDisplay(int32_t Code) const
{
    for (const TStreetLapCommTypeRec& t : FStreetLapCommType)
        if (t.Code == Code)
            return t.Display;
    return CommunicationTypeDefaultStyle();
}

void TLayerStnCfg::UpdateCommType()
{
    // Without a layer there are no lines, so the list ends up empty and the styles held in it are
    // dropped.
    const std::shared_ptr<ILayerStn> layer = stnLayer();
    const QStringList lines = layer ? layer->CommunicationTypeList() : QStringList();
    // Each style stays with its code, wherever the code now stands in the
    // list; a code new to the list starts from the type default.
    QList<TStreetLapCommTypeRec> types;
    types.reserve(lines.size());
    for (const QString& line : lines) {
        TStreetLapCommTypeRec t;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        bool ok = false;
        // A line "12=Name" gives the code 12 and the name "Name". A line without an equals sign is
        // taken as a code alone, with an empty name.
        t.Code = (eq >= 0 ? line.left(eq) : line).trimmed().toInt(&ok);
        // A code that is not a number is filed under 0, and so shares its style with a real code
        // 0.
        if (!ok)
            t.Code = 0;
        // Only the first equals sign separates: "3=a=b" gives the name "a=b". The name is not
        // trimmed, unlike the code.
        t.Name = eq >= 0 ? line.mid(eq + 1) : QString();
        t.Display = CommunicationTypeDefaultStyle();
        for (const TStreetLapCommTypeRec& old : FStreetLapCommType)
            if (old.Code == t.Code) {
                t.Display = old.Display;
                break;
            }
        types.append(t);
    }
    // Replaced only after the loop, because the loop still looks up the old styles in the member
    // list.
    FStreetLapCommType = types;
}

// ---- the stored form ------------------------------------------------------------------------

void TLayerStnCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // Has to precede the reading of type styles below, which goes through the codes in the list; a
    // stored style whose code is not listed is not read.
    UpdateCommType();
    const TLayerStnCfgRec def = DefaultRec();
    const QString lap = sub(Section, StreetlapSub);
    const QString crossing = sub(Section, CrossingSub);
    const QString own = sub(Section, OwnLabelSub);

    loadKeys(*Cfg, Section, LapKeys, def, FRec);
    for (int t = 0; t < StreetLapTypeCount; ++t)
        FStreetlapDisplay[size_t(t)]->LoadConfiguration(Cfg, sub(lap, StreetLapTypeKeys[size_t(t)]));
    FStreetlapLabelDisplay->LoadConfiguration(Cfg, sub(lap, QStringLiteral("Label")));
    const QString classes = sub(lap, ClassSub);
    // The key ends in the ordinal of the class, Style0 for the first, so the order of the classes
    // is part of the stored form.
    for (int c = 0; c < RoadClassCount; ++c)
        readStyle(Cfg, classes, StylePrefix + QString::number(c), FStreetlapClassDisplay[size_t(c)],
                  CommunicationClassDefaultStyle(TCommunicationClass(c)));
    const QString types = sub(lap, TypeSub);
    // Keyed by code, not by position: code 12 is read from Style12 wherever it stands in the list.
    // Entries with the same code therefore read the same key.
    for (TStreetLapCommTypeRec& t : FStreetLapCommType)
        readStyle(Cfg, types, StylePrefix + QString::number(t.Code), t.Display, CommunicationTypeDefaultStyle());

    loadKeys(*Cfg, Section, CrossingKeys, def, FRec);
    for (int t = 0; t < CrossingTypeCount; ++t)
        FCrossingDisplay[size_t(t)]->LoadConfiguration(Cfg, sub(crossing, CrossingTypeKeys[size_t(t)]));
    FCrossingLabelDisplay->LoadConfiguration(Cfg, sub(crossing, QStringLiteral("Label")));
    loadKeys(*Cfg, Section, OwnLabelKeys, def, FRec);
    FOwnLabelDisplay->LoadConfiguration(Cfg, sub(own, QStringLiteral("Display")));
}

void TLayerStnCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // Sections and keys mirror those in LoadConfiguration; a name changed in only one of the two
    // would make the setting load as its default.
    const QString lap = sub(Section, StreetlapSub);
    const QString crossing = sub(Section, CrossingSub);
    const QString own = sub(Section, OwnLabelSub);

    saveKeys(*Cfg, Section, LapKeys, FRec);
    for (int t = 0; t < StreetLapTypeCount; ++t)
        FStreetlapDisplay[size_t(t)]->SaveConfiguration(Cfg, sub(lap, StreetLapTypeKeys[size_t(t)]));
    FStreetlapLabelDisplay->SaveConfiguration(Cfg, sub(lap, QStringLiteral("Label")));
    const QString classes = sub(lap, ClassSub);
    for (int c = 0; c < RoadClassCount; ++c)
        writeStyle(Cfg, classes, StylePrefix + QString::number(c), FStreetlapClassDisplay[size_t(c)]);
    const QString types = sub(lap, TypeSub);
    // Writes the codes now in the list, without refreshing it from the layer. A style stored
    // earlier for a code no longer listed is neither rewritten nor removed here.
    for (const TStreetLapCommTypeRec& t : FStreetLapCommType)
        writeStyle(Cfg, types, StylePrefix + QString::number(t.Code), t.Display);

    saveKeys(*Cfg, Section, CrossingKeys, FRec);
    for (int t = 0; t < CrossingTypeCount; ++t)
        FCrossingDisplay[size_t(t)]->SaveConfiguration(Cfg, sub(crossing, CrossingTypeKeys[size_t(t)]));
    FCrossingLabelDisplay->SaveConfiguration(Cfg, sub(crossing, QStringLiteral("Label")));
    saveKeys(*Cfg, Section, OwnLabelKeys, FRec);
    FOwnLabelDisplay->SaveConfiguration(Cfg, sub(own, QStringLiteral("Display")));
}

IXmlDocumentPtr TLayerStnCfg::SaveConfigToXMLDoc()
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("stn-config"));
    const IXmlNodePtr root = doc->DocumentElement();
    xmlKeys(root, LapKeys, FRec);
    // Write is given an empty value just to obtain the node, which xmlLine then fills with the
    // display's properties.
    for (int t = 0; t < StreetLapTypeCount; ++t)
        xmlLine(root->Write(QStringLiteral("Streetlap-") + StreetLapTypeKeys[size_t(t)], QVariant()),
                *FStreetlapDisplay[size_t(t)]);
    xmlText(root->Write(QStringLiteral("Streetlap-Label"), QVariant()), *FStreetlapLabelDisplay);

    // Fetched once and used for the class and type styles alike, so their colours are resolved
    // against the same palette.
    const TPalette palette = layerPalette();
    const IXmlNodePtr classes = root->Write(QStringLiteral("Streetlap-CommunicationClass"), QVariant());
    // Starts at ccHighWayI, whereas the storage loops start at 0, so a class ordered before it
    // gets no node. Classes are identified by their sign here, not by the ordinal used in the
    // storage keys.
    for (int c = ccHighWayI; c < RoadClassCount; ++c) {
        const IXmlNodePtr node = classes->Write(QStringLiteral("Class"), QVariant());
        node->WriteAttribute(QStringLiteral("Sign"), RoadClassCodes[size_t(c)]);
        xmlStyle(node, FStreetlapClassDisplay[size_t(c)], palette);
    }
    // With no types the whole element is left out; the class element above is written regardless.
    if (!FStreetLapCommType.isEmpty()) {
        const IXmlNodePtr types = root->Write(QStringLiteral("Streetlap-CommunicationType"), QVariant());
        for (const TStreetLapCommTypeRec& t : FStreetLapCommType) {
            const IXmlNodePtr node = types->Write(QStringLiteral("Type"), QVariant());
            node->WriteAttribute(QStringLiteral("Code"), QString::number(t.Code));
            xmlStyle(node, t.Display, palette);
        }
    }

    xmlKeys(root, CrossingKeys, FRec);
    for (int t = 0; t < CrossingTypeCount; ++t)
        xmlPoint(root->Write(QStringLiteral("Crossing-") + CrossingTypeKeys[size_t(t)], QVariant()),
                 *FCrossingDisplay[size_t(t)]);
    xmlText(root->Write(QStringLiteral("Crossing-Label"), QVariant()), *FCrossingLabelDisplay);
    // Comes after the crossing displays to keep the order of the stored form, which is why the own
    // labels' scale range has a table of its own.
    xmlKeys(root, OwnLabelKeys, FRec);
    xmlText(root->Write(QStringLiteral("OwnLabel-Display"), QVariant()), *FOwnLabelDisplay);
    return doc;
}

void TLayerStnCfg::GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg)
{
    // The base class goes first so that the assignments below override whatever it put into these
    // fields. Of these values only the arrow size comes from the settings; the label modes and the
    // two steps are fixed.
    TLayerConfig::GetDrawCfg(SharingName, Table, Cfg);
    Cfg.Obj.LabelDisplayMode = ldmObject;
    Cfg.Obj.LineLabel = llMappedSize;
    Cfg.Obj.LineLabelStep = 1000.0;
    Cfg.Obj.LineDirectionArrowStep = 100.0;
    Cfg.Obj.LineDirectionArrowSize = FRec.StreetlapArrowSize;
}
