/*
 * Models a dimension: measured points A and B, a direction point C for skew ones, a signed offset
 * of the dimension line, and a text pattern. DimensionMeasuredEnd settles where the measured
 * segment ends; the distance, the contour, the rectangles and the transformations build on it and
 * so agree on skew dimensions. A point at (0, 0) counts as unset, and Solution tells whether a
 * dimension line can be placed. The binary loaders must read the fields in the order the savers
 * write them, with branches for older versions. Styles are applied to copies when attributes are
 * read, while writing an attribute changes the object itself.
 */
#include "kernel/objects/ObjDimension.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Variants.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjectFactory.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace {

// Versions 1 and 2 differ in the encoding of the font name alone. Version 0 has no version byte
// and starts with a style name instead.
constexpr uint8_t DimensionDisplayVersion = 2;
// Versions 0 and 1 hold the same fields; besides the version byte, only the encoding of the text
// differs.
constexpr uint8_t DimensionDescriptionVersion = 1;
// Below this, lengths and coordinates count as zero.
constexpr double Tolerance = 1e-4;

// Stores the bits of the float unchanged, so the value comes back exactly, without the rounding
// that a text form would bring.
void WriteF32(TStreamWriter& W, float V) { W.U32(std::bit_cast<uint32_t>(V)); }

// There is no separate flag for a missing point: one that is within the tolerance of zero on both
// axes counts as missing. (0, 5) is set, (0.00005, 0) is not.
bool IsSet(const TMapCoordF& P) { return std::fabs(P.Y) >= Tolerance || std::fabs(P.X) >= Tolerance; }

// Each axis is compared by itself, so two points may differ by the full tolerance on both and
// still match.
bool SamePoint(const TMapCoordF& P, const TMapCoordF& Q)
{
    return std::fabs(P.Y - Q.Y) <= Tolerance && std::fabs(P.X - Q.X) <= Tolerance;
}

QString SizeText(const TMapSize& S) { return VarToStr(MapSizeAttrValue(S)); }

} // namespace

// Indexed by TDimensionUnits, in step with DimensionUnitMeters; a new unit needs an entry at the
// same place in both tables.
const std::array<QString, duKM + 1> DimensionUnitNames = {
    QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("dm"),
    QStringLiteral("m"),  QStringLiteral("hm"), QStringLiteral("km"),
};

// The length of one unit in metres, by which a distance in metres is divided: 12.5 m shown in cm
// is 12.5 / 0.01 = 1250.
const std::array<double, duKM + 1> DimensionUnitMeters = {0.001, 0.01, 0.1, 1, 100, 1000};

// Indexed by TDimensionPlacement: the three upper places from left to right, then the three lower
// ones. The index is also the number stored in both saved forms, so the order must not change.
const std::array<QString, dpRightDown + 1> DimensionPlacementNames = {
    QStringLiteral("vlevo nahoře"), QStringLiteral("uprostřed nahoře"), QStringLiteral("vpravo nahoře"),
    QStringLiteral("vlevo dole"),   QStringLiteral("uprostřed dole"),   QStringLiteral("vpravo dole"),
};

const std::array<QString, dasInner + 1> DimensionArrowStyleNames = {
    QStringLiteral("standardní"),
    QStringLiteral("staré (vnitřní)"),
};

const TDimensionDisplay& DefaultDimensionDisplay()
{
    // Built at the first call, so it is ready even for code that runs while other static objects
    // are still being set up.
    static const TDimensionDisplay d;
    return d;
}

// A plain dimension is measured to B itself. In a skew one, C gives the direction from A, and B is
// projected onto that line: with A (10, 10), B (13, 14) and C (20, 10) the end is (13, 10), and
// the distance is 3 instead of 5.
TMapCoordF DimensionMeasuredEnd(const TDimensionDescription& D)
{
    const TMapCoordF& A = D.PointA;
    const TMapCoordF& C = D.PointC;
    // If C coincides with A, the two give no direction to project on, and the dimension is then
    // measured like a plain one.
    const bool CDiffers = std::fabs(C.Y - A.Y) >= Tolerance || std::fabs(C.X - A.X) >= Tolerance;
    if (D.Skew && IsSet(C) && CDiffers)
        return ProjectCoordOnLine(D.PointB, A, C);
    return D.PointB;
}

bool DimensionSolvable(const TDimensionDescription& D)
{
    // C is not asked for, because a skew dimension without a usable C falls back to B.
    return IsSet(D.PointA) && IsSet(D.PointB) && !(D.PointA == D.PointB);
}

// Along runs from A towards the measured end and Offset goes sideways from that line. With
// LeaderDistance as the offset, Along 0 gives the start of the dimension line and Along equal to
// the distance gives its end.
TMapCoordF DimensionPointAt(const TDimensionDescription& D, double Offset, double Along)
{
    return CoordFromAbscissa(D.PointA, DimensionMeasuredEnd(D), Along, Offset);
}

// ---- values ---------------------------------------------------------------------------

double TObjDimension::GetDistance() const
{
    const double d = CoordDistance(FDescription.PointA, DimensionMeasuredEnd(FDescription));
    // A tiny remainder becomes a plain 0, so callers need no tolerance of their own.
    return d < Tolerance ? 0 : d;
}

QString TObjDimension::GetFinalText() const
{
    // A unit byte beyond the table (set through the attributes, which check
    // no range) shows as metres rather than reading outside it.
    const int Unit = FDisplay.Units <= duKM ? FDisplay.Units : duM;
    QString Result;
    // Each # becomes the number and each $ the unit name; other characters are copied, and there
    // is no way to escape the two. With the text "# $", centimetres, two decimals and 1.5 m, the
    // result is "150.00 cm".
    for (const QChar c : FDescription.Text) {
        if (c == u'#')
            Result += Format(QStringLiteral("%.*f"),
                             {int(FDisplay.DecimalPlaces), GetDistance() / DimensionUnitMeters[Unit]});
        else if (c == u'$')
            Result += DimensionUnitNames[Unit];
        else
            Result += c;
    }
    return Result;
}

// The methods that place the dimension line ask this before they call DimensionPointAt, which
// needs two different points to have a direction.
bool TObjDimension::Solution() const { return DimensionSolvable(FDescription); }

// ---- map object -----------------------------------------------------------------------

void TObjDimension::Clear()
{
    TGrfObject::Clear();
    // Comes after the base's clearing, so that the kind is left at 6.
    FIdt.Kind = 6;
}

void TObjDimension::Assign(const IMapObject& Source)
{
    TGrfObject::Assign(Source);
    const IObjDimension& Src = ObjectAs<IObjDimension>(Source, "the source is no dimension");
    FDisplay = Src.GetDisplay();
    // The interface hands out the description in single values, not as a whole. A new field of
    // TDimensionDescription therefore needs its own line here, or copies lose it.
    FDescription.PointA = Src.GetPointA();
    FDescription.PointB = Src.GetPointB();
    FDescription.PointC = Src.GetPointC();
    FDescription.LeaderDistance = Src.GetLeaderDistance();
    FDescription.Skew = Src.GetSkew();
    FDescription.Text = Src.GetText();
    FDescription.TextPlacement = Src.GetTextPlacement();
}

// ---- stored forms ---------------------------------------------------------------------

void TObjDimension::ClearDisplay()
{
    TGrfObject::ClearDisplay();
    FDisplay = DefaultDimensionDisplay();
}

void TObjDimension::ClearDescription()
{
    TGrfObject::ClearDescription();
    FDescription = TDimensionDescription();
}

bool TObjDimension::ExistDescription()
{
    const TDimensionDescription& d = FDescription;
    // A fresh description serves as the measure, so a dimension with no points still counts as
    // described once its offset, skew, text or placement differs from the defaults.
    const TDimensionDescription Default;
    if (IsSet(d.PointA) || IsSet(d.PointB))
        return true;
    // The direction point alone is no shape.
    return d.LeaderDistance != Default.LeaderDistance || d.Skew != Default.Skew || d.Text != Default.Text
           || d.TextPlacement != Default.TextPlacement;
}

// The section has no field marks: the order and width of the writes are the format, and
// LoadDisplay repeats them one by one. A field added here needs a higher version number and a
// branch in the loader, or older sections would be read out of step.
void TObjDimension::SaveDisplay(IStream& Data)
{
    const TDimensionDisplay& d = FDisplay;
    TStreamWriter W = DynWriter(Data);
    W.U8(DimensionDisplayVersion);
    W.U8(d.Units);
    W.U8(d.DecimalPlaces);
    WriteMapSize(W, d.TextSpace);
    WriteUtf16Text(W, d.FontName);
    WriteMapSize(W, d.FontHeight);
    // The set of styles goes out as a bit mask cut to one byte, which FromMask turns back on
    // loading.
    W.U8(uint8_t(d.FontStyles.ToMask()));
    W.U16(d.FontColor);
    W.U8(d.FontOpacity);
    WriteMapSize(W, d.LeaderRip);
    WriteMapSize(W, d.LeaderLap);
    W.U8(d.LeaderDashStyle);
    WriteMapSize(W, d.LeaderWidth);
    W.U16(d.LeaderColor);
    W.U8(d.LeaderOpacity);
    W.U8(d.ArrowStyle);
    WriteMapSize(W, d.ArrowSize);
    W.U8(d.ArrowDashStyle);
    WriteMapSize(W, d.ArrowWidth);
    W.U16(d.ArrowColor);
    W.U8(d.ArrowOpacity);
}

void TObjDimension::LoadDisplay(IStream& Data)
{
    TSectionReader R(Data, *this);
    // Without a version byte the section begins with the style name, so nothing may be consumed
    // here in that case.
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    // Refused before any display field has changed.
    if (Version > DimensionDisplayVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze zobrazovacích atributů (%1)").arg(Version));
    TDimensionDisplay& d = FDisplay;
    const TDimensionDisplay& Def = DefaultDimensionDisplay();
    const auto Dash = [&](const char* Field) {
        return TMCDashStyle(R.Enum(dsThinestDashDotDot, dsSolid, Field));
    };
    if (Version == 0) {
        // An ordinary object with a style takes its look from the style.
        const QString StyleName = R.AnsiText8();
        SetStyle(0, StyleName);
        // With a style name, nothing more is read and FDisplay stays as it was. An object that is
        // itself a style definition goes on, because its own fields are what the style consists
        // of.
        if (!StyleName.isEmpty() && FDefinition != gdStyle)
            return;
    }
    d.Units = TDimensionUnits(R.Enum(duKM, Def.Units, "Units"));
    d.DecimalPlaces = R.U8();
    d.TextSpace = R.MapSize("TextSpace");
    // The font name is the one field with three forms: short ANSI text in version 0, ANSI text
    // read by AnsiText32 in version 1, and UTF-16 in version 2. From FontHeight on, the versions
    // are read alike.
    if (Version == 0) {
        d.FontName = R.AnsiText8();
        // A byte of the oldest form that nothing uses any more.
        R.Skip(1);
    } else
        d.FontName = Version == 1 ? R.AnsiText32() : R.Utf16Text();
    d.FontHeight = R.MapSize("FontHeight");
    d.FontStyles = TMapFontStyles::FromMask(R.U8());
    d.FontColor = R.U16();
    d.FontOpacity = R.U8();
    d.LeaderRip = R.MapSize("LeaderRip");
    d.LeaderLap = R.MapSize("LeaderLap");
    d.LeaderDashStyle = Dash("LeaderDashStyle");
    d.LeaderWidth = R.MapSize("LeaderWidth");
    d.LeaderColor = R.U16();
    d.LeaderOpacity = R.U8();
    d.ArrowStyle = TDimensionArrowStyle(R.Enum(dasInner, Def.ArrowStyle, "ArrowStyle"));
    d.ArrowSize = R.MapSize("ArrowSize");
    d.ArrowDashStyle = Dash("ArrowDashStyle");
    d.ArrowWidth = R.MapSize("ArrowWidth");
    d.ArrowColor = R.U16();
    d.ArrowOpacity = R.U8();
}

void TObjDimension::SaveDescription(IStream& Data)
{
    const TDimensionDescription& d = FDescription;
    TStreamWriter W = DynWriter(Data);
    W.U8(DimensionDescriptionVersion);
    WriteCoord(W, d.PointA);
    WriteCoord(W, d.PointB);
    // Written for plain dimensions too, since the fixed sequence of fields has no means of leaving
    // one out.
    WriteCoord(W, d.PointC);
    WriteF32(W, d.LeaderDistance);
    W.U8(d.Skew ? 1 : 0);
    WriteUtf16Text(W, d.Text);
    W.U8(d.TextPlacement);
}

void TObjDimension::LoadDescription(IStream& Data)
{
    TSectionReader R(Data, *this);
    // Version 0 again has no byte of its own; its section starts directly with point A.
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    if (Version > DimensionDescriptionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze popisu tvaru (%1)").arg(Version));
    TDimensionDescription& d = FDescription;
    d.PointA = R.Coord();
    d.PointB = R.Coord();
    d.PointC = R.Coord();
    d.LeaderDistance = R.F32();
    d.Skew = R.Bool();
    // The only field whose reading depends on the version.
    d.Text = Version == 0 ? R.AnsiText8() : R.Utf16Text();
    d.TextPlacement = TDimensionPlacement(R.Enum(dpRightDown, TDimensionDescription().TextPlacement, "TextPlacement"));
}

void TObjDimension::SaveDescriptionXML(const IXmlNodePtr& ObjNode)
{
    const TDimensionDescription& d = FDescription;
    const IXmlNodePtr Desc = ObjNode->Write(QStringLiteral("description"), QVariant(), QStringLiteral("grafický popis"));
    XmlWriteCoord(Desc, QStringLiteral("point-a"), d.PointA, QStringLiteral("bod A"));
    XmlWriteCoord(Desc, QStringLiteral("point-b"), d.PointB, QStringLiteral("bod B"));
    // C is left out of a plain dimension, where it has no effect on the measured end, and the
    // loader then takes it as unset.
    if (d.Skew)
        XmlWriteCoord(Desc, QStringLiteral("point-c"), d.PointC, QStringLiteral("bod C"));
    // Written as text with a dot as the decimal sign, to match StrToFloatDefDot in the loader.
    Desc->Write(QStringLiteral("leader-distance"), FloatToStrDot(3, d.LeaderDistance),
                QStringLiteral("vzdálenost vynášecí čáry"));
    Desc->WriteBoolean(QStringLiteral("skew"), d.Skew, QStringLiteral("šikmá kóta"));
    Desc->Write(QStringLiteral("text"), d.Text);
    // The number is stored as it stands, but the name beside it is looked up within bounds: a
    // placement past dpRightDown takes the first name instead of reading beyond the table.
    Desc->WriteInteger(QStringLiteral("text-placement"), d.TextPlacement, QStringLiteral("umístění popisky"),
                       DimensionPlacementNames[d.TextPlacement <= dpRightDown ? d.TextPlacement : dpLeftUp]);
}

void TObjDimension::LoadDescriptionXML(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Desc = ObjNode ? ObjNode->Find(QStringLiteral("description")) : nullptr;
    // Without a description node the object keeps its present shape; with one, all its fields are
    // set anew below.
    if (!Desc)
        return;
    TDimensionDescription& d = FDescription;
    // A point that is not in the node becomes (0, 0), which counts as unset.
    d.PointA = XmlReadCoord(Desc, QStringLiteral("point-a"), 0, TMapCoordF());
    d.PointB = XmlReadCoord(Desc, QStringLiteral("point-b"), 0, TMapCoordF());
    d.PointC = XmlReadCoord(Desc, QStringLiteral("point-c"), 0, TMapCoordF());
    const IXmlNodePtr Leader = Desc->Find(QStringLiteral("leader-distance"));
    // A missing node or a text that is no number gives 0, which puts the dimension line on the
    // measured line itself.
    d.LeaderDistance = Leader ? float(StrToFloatDefDot(VarToStr(Leader->Value()), 0)) : 0.0f;
    d.Skew = Desc->ReadBoolean(QStringLiteral("skew"), 0, true);
    d.Text = VarToStr(Desc->Read(QStringLiteral("text"), 0, QString()));
    const qint64 Placement = Desc->ReadInteger(QStringLiteral("text-placement"), 0, dpLeftUp);
    // Compared at full width before the cast, so a number out of range becomes dpLeftUp and is not
    // cut down to some other placement.
    d.TextPlacement = Placement >= dpLeftUp && Placement <= dpRightDown ? TDimensionPlacement(Placement) : dpLeftUp;
}

// ---- attributes -----------------------------------------------------------------------

TGrfAttrKinds TObjDimension::GetAttrKinds() const
{
    TGrfAttrKinds k{akStyle, akFontName, akFontHeight, akFontStyles, akFontColor, akFontOpacity};
    // Takes each kind between the two ends, so this relies on the order of the enumeration. A kind
    // added between them appears here by itself, but still needs its cases in GetAttributeByKind
    // and SetAttributeByKind.
    for (int i = akDimensionUnits; i <= akDimensionArrowOpacity; ++i)
        k.Include(TGrfAttrKind(i));
    // The cross-out kinds have no cases in the two methods below and are left to TGrfObject.
    for (int i = akCrossOutKind; i <= akCrossOutLineOpacity; ++i)
        k.Include(TGrfAttrKind(i));
    return k;
}

QVariant TObjDimension::GetAttributeByKind(TGrfAttrKind Kind)
{
    // Answered before the display is copied, because the distance belongs to the description,
    // which no style changes.
    if (Kind == akDimensionLeaderDistance)
        return double(FDescription.LeaderDistance);
    TDimensionDisplay d = FDisplay;
    // The style is laid over the local copy, so reading an attribute with its style never writes
    // the style's values into the object.
    if (FAttributeApplyStyle) {
        QString StyleName;
        StyleApplyDisp(AttributeDrawCfg(GetTable()), StyleName, TObjDisplayRef(d));
    }
    switch (Kind) {
    // Enumerations and bytes are widened to int throughout, so the variant holds a plain number.
    case akDimensionUnits: return int(d.Units);
    case akDimensionDecimalPlaces: return int(d.DecimalPlaces);
    case akDimensionTextSpace: return MapSizeAttrValue(d.TextSpace);
    case akDimensionLeaderRip: return MapSizeAttrValue(d.LeaderRip);
    case akDimensionLeaderLap: return MapSizeAttrValue(d.LeaderLap);
    case akDimensionLeaderDashStyle: return int(d.LeaderDashStyle);
    case akDimensionLeaderWidth: return MapSizeAttrValue(d.LeaderWidth);
    case akDimensionLeaderColor: return int(d.LeaderColor);
    case akDimensionLeaderOpacity: return int(d.LeaderOpacity);
    case akDimensionArrowStyle: return int(d.ArrowStyle);
    case akDimensionArrowSize: return MapSizeAttrValue(d.ArrowSize);
    case akDimensionArrowDashStyle: return int(d.ArrowDashStyle);
    case akDimensionArrowWidth: return MapSizeAttrValue(d.ArrowWidth);
    case akDimensionArrowColor: return int(d.ArrowColor);
    case akDimensionArrowOpacity: return int(d.ArrowOpacity);
    case akFontName: return d.FontName;
    case akFontHeight: return MapSizeAttrValue(d.FontHeight);
    case akFontStyles: return FontStylesToVariant(d.FontStyles);
    case akFontColor: return int(d.FontColor);
    case akFontOpacity: return int(d.FontOpacity);
    default: return TGrfObject::GetAttributeByKind(Kind);
    }
}

void TObjDimension::SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value)
{
    TDimensionDisplay& d = FDisplay;
    // A function and not a value, so the conversion runs only in the cases that want a number;
    // font names and sizes do not go through it.
    const auto Int = [&Value] { return VarToInt64(Value); };
    switch (Kind) {
    case akDimensionUnits: d.Units = TDimensionUnits(Int()); break;
    case akDimensionDecimalPlaces: d.DecimalPlaces = uint8_t(Int()); break;
    case akDimensionTextSpace: d.TextSpace = MapSizeFromAttr(Value); break;
    case akDimensionLeaderDistance:
        // The present distance is the fallback, so a text that is no number changes nothing.
        FDescription.LeaderDistance = float(StrToFloatDefDot(VarToStr(Value), FDescription.LeaderDistance));
        break;
    case akDimensionLeaderRip: d.LeaderRip = MapSizeFromAttr(Value); break;
    case akDimensionLeaderLap: d.LeaderLap = MapSizeFromAttr(Value); break;
    case akDimensionLeaderDashStyle: d.LeaderDashStyle = TMCDashStyle(Int()); break;
    case akDimensionLeaderWidth: d.LeaderWidth = MapSizeFromAttr(Value); break;
    case akDimensionLeaderColor: d.LeaderColor = TPaletteColor(Int()); break;
    case akDimensionLeaderOpacity: d.LeaderOpacity = TOpacity(Int()); break;
    case akDimensionArrowStyle: d.ArrowStyle = TDimensionArrowStyle(Int()); break;
    case akDimensionArrowSize: d.ArrowSize = MapSizeFromAttr(Value); break;
    case akDimensionArrowDashStyle: d.ArrowDashStyle = TMCDashStyle(Int()); break;
    case akDimensionArrowWidth: d.ArrowWidth = MapSizeFromAttr(Value); break;
    case akDimensionArrowColor: d.ArrowColor = TPaletteColor(Int()); break;
    case akDimensionArrowOpacity: d.ArrowOpacity = TOpacity(Int()); break;
    case akFontName: d.FontName = VarToStr(Value); break;
    case akFontHeight: d.FontHeight = MapSizeFromAttr(Value); break;
    case akFontStyles: d.FontStyles = VariantToFontStyles(Value); break;
    case akFontColor: d.FontColor = TPaletteColor(Int()); break;
    case akFontOpacity: d.FontOpacity = TOpacity(Int()); break;
    default: TGrfObject::SetAttributeByKind(Kind, Value); break;
    }
}

// Only the outline values are used. The width goes to the leader and arrow lines, and the colour
// and opacity to the text as well, so the whole dimension takes on one look. A value whose Use
// flag is off leaves the fields as they are.
void TObjDimension::SetOwnAttribs(const TOwnAttribs& Value)
{
    TDimensionDisplay& d = FDisplay;
    if (Value.UseOutlineWidth)
        d.LeaderWidth = d.ArrowWidth = Value.OutlineWidth;
    if (Value.UseOutlineColor)
        d.FontColor = d.LeaderColor = d.ArrowColor = Value.OutlineColor;
    if (Value.UseOutlineOpacity)
        d.FontOpacity = d.LeaderOpacity = d.ArrowOpacity = Value.OutlineOpacity;
}

// ---- description lines ----------------------------------------------------------------

void TObjDimension::InfoDisplay(QStringList& Info)
{
    const TDimensionDisplay& d = FDisplay;
    // Like the unit and arrow names below, the dash name is looked up only within the table, since
    // SetAttributeByKind stores the number it is given. A value beyond the table shows as an empty
    // text.
    const auto Dash = [](TMCDashStyle s) { return s <= dsThinestDashDotDot ? DashStyleNames[s] : QString(); };
    const QString Unit = d.Units <= duKM ? DimensionUnitNames[d.Units] : QString();
    const QString Arrow = d.ArrowStyle <= dasInner ? DimensionArrowStyleNames[d.ArrowStyle] : QString();
    Info << QStringLiteral("Jednotky rozměru: ") + Unit
         << QStringLiteral("Desetinná místa rozměru: ") + QString::number(d.DecimalPlaces)
         << QStringLiteral("Vzdálenost textu od vynášecí čáry: ") + SizeText(d.TextSpace) << QString()
         << QStringLiteral("Název písma: ") + d.FontName << QStringLiteral("Výška znaku: ") + SizeText(d.FontHeight)
         << QStringLiteral("Styl: ") + FontStylesToStr(d.FontStyles)
         << QStringLiteral("Barva textu: ") + QString::number(d.FontColor)
         << QStringLiteral("Krytí textu: ") + OpacityToStr(d.FontOpacity) << QString()
         << QStringLiteral("Odtrh vynášecí čáry: ") + SizeText(d.LeaderRip)
         << QStringLiteral("Přesah vynášecí čáry: ") + SizeText(d.LeaderLap)
         << QStringLiteral("Styl vynášecí čáry: ") + Dash(d.LeaderDashStyle)
         << QStringLiteral("Šířka vynášecí čáry: ") + SizeText(d.LeaderWidth)
         << QStringLiteral("Barva vynášecí čáry: ") + QString::number(d.LeaderColor)
         << QStringLiteral("Krytí vynášecí čáry: ") + OpacityToStr(d.LeaderOpacity) << QString()
         << QStringLiteral("  Styl kótovací šipky: ") + Arrow
         << QStringLiteral("  Velikost kótovacích šipek: ") + SizeText(d.ArrowSize)
         << QStringLiteral("  Styl čáry kótovací šipky: ") + Dash(d.ArrowDashStyle)
         << QStringLiteral("  Šířka čáry kótovací šipky: ") + SizeText(d.ArrowWidth)
         << QStringLiteral("  Barva kótovací šipky: ") + QString::number(d.ArrowColor)
         << QStringLiteral("  Krytí kótovací šipky: ") + OpacityToStr(d.ArrowOpacity);
}

void TObjDimension::InfoDescription(QStringList& Info)
{
    const TDimensionDescription& d = FDescription;
    Info << QStringLiteral("   Bod A: ") + CoordText(d.PointA) << QStringLiteral("   Bod B: ") + CoordText(d.PointB);
    // C is listed only where it can take part in the measuring.
    if (d.Skew)
        Info << QStringLiteral("   Šikmá kóta") << QStringLiteral("   Bod C: ") + CoordText(d.PointC);
    Info << QStringLiteral("   Vzdálenost vynášecí čáry: ") + Format(QStringLiteral("%.2f m"), {d.LeaderDistance})
         << QStringLiteral("   Text: ") + d.Text
         << QStringLiteral("   Text: ")
                + (d.TextPlacement <= dpRightDown ? DimensionPlacementNames[d.TextPlacement] : QString());
}

// ---- geometry -------------------------------------------------------------------------

TMapRectF TObjDimension::Rect(float Angle)
{
    const TDimensionDescription& d = FDescription;
    TMapRectF R{TMapCoordF(), TMapCoordF(), Angle};
    // Unset points (0, 0) are left out by the extension.
    R = ExtendRectByCoord(R, d.PointA);
    R = ExtendRectByCoord(R, d.PointB);
    R = ExtendRectByCoord(R, d.PointC);
    // The dimension line can lie outside the points by the leader distance, so both its ends are
    // added. The text and the arrows are not counted in this rectangle.
    if (Solution()) {
        R = ExtendRectByCoord(R, DimensionPointAt(d, d.LeaderDistance, 0));
        R = ExtendRectByCoord(R, DimensionPointAt(d, d.LeaderDistance, GetDistance()));
    }
    return R;
}

TLines TObjDimension::BasicContour()
{
    if (!Solution())
        return {};
    const TDimensionDescription& d = FDescription;
    // One open line: from A to the start of the dimension line, along it, and back to B. In a skew
    // dimension the last side ends at B itself, not at its projection, so it need not be square to
    // the line.
    return {TDynCoordFArray{d.PointA, DimensionPointAt(d, d.LeaderDistance, 0),
                            DimensionPointAt(d, d.LeaderDistance, GetDistance()), d.PointB}};
}

TMapRectF TObjDimension::CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg)
{
    // The direction of the measured segment plus a quarter turn, so the rectangle round the
    // contour turns with the dimension and does not follow the map axes.
    const double Angle =
        DirectionAngle(FDescription.PointA, DimensionMeasuredEnd(FDescription), true) + std::numbers::pi / 2;
    return LinesRect(Contour(Projection, Cfg), float(Angle));
}

double TObjDimension::InArea(const TLines& Area)
{
    const TMapCoordF& A = FDescription.PointA;
    const TMapCoordF& B = FDescription.PointB;
    // Only the straight line from A to B is measured, without regard to skew or the dimension
    // line. With 10 m between the points and 4 m of them inside, the result is 0.4.
    const double L = CoordDistance(A, B);
    // Points that coincide have no length to share out, and the division below would have a zero
    // divisor.
    if (L <= Tolerance)
        return 0;
    return LinesLength(IntersectLinesWithAreas({TDynCoordFArray{A, B}}, Area, iloIntersection)) / L;
}

double TObjDimension::Overlap(IGrfObject& GrfObj)
{
    const IObjDimension& Other = ObjectAs<IObjDimension>(GrfObj, "the object is no dimension");
    const TDimensionDescription& d = FDescription;
    // All or nothing, with the tolerance applied to each point. The order matters: the same
    // dimension with A and B exchanged gives 0. The offset, the text and the look are not
    // compared.
    return SamePoint(Other.GetPointA(), d.PointA) && SamePoint(Other.GetPointB(), d.PointB)
                   && SamePoint(Other.GetPointC(), d.PointC)
               ? 1
               : 0;
}

void TObjDimension::Transformation(const TTransformation& Tran)
{
    TGrfObject::Transformation(Tran);
    // Without a dimension line there is no offset to carry over, and the points stay where they
    // are.
    if (!Solution())
        return;
    TDimensionDescription& d = FDescription;
    // The start of the dimension line, followed like the points, gives the
    // new offset.
    const TMapCoordF S = Tran.T(DimensionPointAt(d, d.LeaderDistance, 0));
    // S had to be taken before this step, as the old line can no longer be worked out once A has
    // moved.
    d.PointA = Tran.T(d.PointA);
    d.PointB = Tran.T(d.PointB);
    // An unset C must stay at (0, 0). A shift would turn it into a set point, and a skew dimension
    // would then be measured in a false direction.
    if (IsSet(d.PointC))
        d.PointC = Tran.T(d.PointC);
    // Comes last because the new line depends on all the moved points. Measuring it afresh covers
    // scale and side: doubling the size turns an offset of 3 into 6, and a mirroring changes its
    // sign.
    d.LeaderDistance = float(SignedDistanceToLine(S, d.PointA, DimensionMeasuredEnd(d)));
}

void TObjDimension::SwapPoints()
{
    if (!Solution())
        return;
    TDimensionDescription& d = FDescription;
    // The end of the dimension line on B's side becomes its start after the exchange, so it has to
    // be noted while the points are still in their old places.
    const TMapCoordF E = DimensionPointAt(d, d.LeaderDistance, GetDistance());
    const TMapCoordF Middle((d.PointA.Y + d.PointB.Y) / 2, (d.PointA.X + d.PointB.X) / 2);
    std::swap(d.PointA, d.PointB);
    // C is reflected through the middle of A and B, which reverses its direction exactly as seen
    // from the new A. With A (10, 10), B (20, 10) and C (12, 18) the middle is (15, 10) and C
    // becomes (18, 2).
    if (IsSet(d.PointC))
        d.PointC = TMapCoordF(2 * Middle.Y - d.PointC.Y, 2 * Middle.X - d.PointC.X);
    // The line now runs the other way, so the offset must change sign for the dimension line to
    // stay in place: in a plain dimension 3 becomes -3.
    d.LeaderDistance = float(SignedDistanceToLine(E, d.PointA, DimensionMeasuredEnd(d)));
}

// Has to name the same kind as Clear.
void RegisterObjDimension() { RegisterMapObjectClass<TObjDimension>(6); }
