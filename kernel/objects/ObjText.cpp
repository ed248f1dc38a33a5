/*
 * Keeps one map text as two records, FDisplay for its look and FDescription for origin, rotation
 * and wording, and carries them between memory, binary sections, XML, attribute values and
 * information lines. Saving writes the newest layout; loading branches on a version number and
 * brings older layouts into the same records. Some old descriptions also fill part of FDisplay, so
 * the display has to be cleared or loaded before the description. The attribute methods reach
 * single fields by kind. Area and overlap tests treat the text as its origin point, while a
 * transformation also reshapes height, proportion and skew.
 */
#include "kernel/objects/ObjText.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Variants.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/ObjFrame.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjectFactory.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace {

constexpr uint8_t TextDisplayVersion = 5;
constexpr uint8_t TextDescriptionVersion = 4;

// Passes the bit pattern on as an integer, so the value is stored exactly, without rounding, and
// in the byte order U32 uses.
void WriteF32(TStreamWriter& W, float V) { W.U32(std::bit_cast<uint32_t>(V)); }

// Angle is in radians, as FDescription keeps it. The result is for people to read;
// LoadDescriptionXML parses the plain number instead.
QString DegreesText(double Angle) { return FormatAngle(afDeg, 1, true, Angle); }

// Opacity 0 to 255 as whole per cent.
QString OpacityPercent(TOpacity Opacity)
{
    // Dividing by 255.0 keeps the fraction until lround: 128 gives 50.2 and so 50 %, 255 gives 100
    // %, and 1 gives 0.4 and so 0 %.
    return QString::number(std::lround(Opacity / 255.0 * 100)) + QStringLiteral(" %");
}

TJustification ReadJustification(TSectionReader& R)
{
    // Two separate statements fix the reading order, horizontal before vertical, which is the
    // order SaveDisplay writes.
    TJustification j;
    j.Horz = THorzJustification(R.Enum(jhRight, jhLeft, "Justification.Horz"));
    j.Vert = TVertJustification(R.Enum(jvBottom, jvTop, "Justification.Vert"));
    return j;
}

// The oldest display counted the justification from the other side: right
// and bottom first.
TJustification FromOldestJustification(const TJustification& J)
{
    TJustification j = J;
    // Subtracting from the last value mirrors the scale: a stored 0 becomes jhRight and a stored
    // jhRight becomes 0. The input has to lie between 0 and jhRight, or the result is no valid
    // justification; the next line does the same with jvBottom.
    j.Horz = THorzJustification(jhRight - J.Horz);
    j.Vert = TVertJustification(jvBottom - J.Vert);
    return j;
}

} // namespace

const TTextDisplay& DefaultTextDisplay()
{
    // Built on the first call and kept to the end of the program, so the reference stays valid.
    // ExistDisplay compares with this object and ClearDisplay and AssignTextCfg start from it, so
    // all of them share one set of defaults.
    static const TTextDisplay d;
    return d;
}

void TObjText::SetRotation(float Value) { FDescription.Rotation = StoredObjectAngle(Value); }

void TObjText::AssignTextCfg(const TTextCfg& Cfg)
{
    // Starting from the defaults matters because a label display gives no outline, proportion or
    // skew here: the text ends with no outline, proportion 1 and skew 0, whatever it had before.
    // FDescription is not touched.
    FDisplay = DefaultTextDisplay();
    FDisplay.FontName = Cfg.FontName;
    FDisplay.Height = Cfg.Height;
    FDisplay.FontStyles = Cfg.FontStyles;
    FDisplay.Justification = Cfg.Justification;
    FDisplay.FillingColor = Cfg.Color;
    FDisplay.FillingOpacity = Cfg.Opacity;
}

// ---- map object -----------------------------------------------------------------------

void TObjText::Clear()
{
    TGrfObject::Clear();
    // Set after the base has cleared the object, and equal to the number under which
    // RegisterObjText registers the class.
    FIdt.Kind = 4;
}

void TObjText::Assign(const IMapObject& Source)
{
    TGrfObject::Assign(Source);
    // The source is read through the interface, so another class that implements IObjTextEx can be
    // copied as well as a TObjText.
    const IObjTextEx& Src = ObjectAs<IObjTextEx>(Source, "the source is no text");
    FDisplay = Src.GetDisplay();
    FDescription = Src.GetDescription();
}

// ---- stored forms ---------------------------------------------------------------------

void TObjText::ClearDisplay()
{
    TGrfObject::ClearDisplay();
    FDisplay = DefaultTextDisplay();
}

void TObjText::ClearDescription()
{
    TGrfObject::ClearDescription();
    FDescription = tTextDescription();
}

void TObjText::SaveDisplay(IStream& Data)
{
    const TTextDisplay& d = FDisplay;
    TStreamWriter W = DynWriter(Data);
    // The fields that follow must keep the order in which LoadDisplay reads version 5: font with
    // stretch, outline, then filling colour and opacity. A changed layout needs a new version
    // number, since the reader has nothing else to tell layouts apart.
    W.U8(TextDisplayVersion);
    WriteUtf16Text(W, d.FontName);
    WriteMapSize(W, d.Height);
    WriteF32(W, d.Proportion);
    WriteF32(W, d.Skew);
    // The style mask gets a single byte, so the set of styles has to fit in eight bits.
    W.U8(uint8_t(d.FontStyles.ToMask()));
    W.U8(uint8_t(d.Justification.Horz));
    W.U8(uint8_t(d.Justification.Vert));
    WriteMapSize(W, d.OutlineWidth);
    W.U16(d.OutlineColor);
    W.U8(d.OutlineOpacity);
    W.U16(d.FillingColor);
    W.U8(d.FillingOpacity);
}

void TObjText::LoadDisplay(IStream& Data)
{
    TSectionReader R(Data, *this);
    // FVersion must be known before this call. Reading a version byte that an object of null
    // version does not have would shift every later field by one byte.
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    if (Version > TextDisplayVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze zobrazovacích atributů (%1)").arg(Version));
    TTextDisplay& d = FDisplay;
    // These helpers each move R forward, so the branches below must call them in the order the
    // fields are stored.
    const auto Outline = [&] {
        d.OutlineWidth = R.MapSize("OutlineWidth");
        d.OutlineColor = R.U16();
        d.OutlineOpacity = R.U8();
    };
    // Older versions kept fields that are no longer used around the
    // characters' colour.
    const auto OldTail = [&] {
        // The old tail takes 20 bytes: 14 skipped, 2 of colour, 1 of opacity and 3 skipped.
        // Version 5 keeps just the 3 bytes in the middle.
        R.Skip(1 + 9 + 4);
        d.FillingColor = R.U16();
        d.FillingOpacity = R.U8();
        R.Skip(2 + 1);
    };
    // WithStretch is false for layouts without proportion and skew; those two then keep the values
    // FDisplay already holds. Utf16 selects the form of the font name and nothing else.
    const auto Font = [&](bool WithStretch, bool Utf16 = false) {
        d.FontName = Utf16 ? R.Utf16Text() : R.AnsiText32();
        d.Height = R.MapSize("Height");
        if (WithStretch) {
            d.Proportion = R.F32();
            d.Skew = R.F32();
        }
        d.FontStyles = TMapFontStyles::FromMask(R.U8());
        d.Justification = ReadJustification(R);
    };
    if (Version <= 1) {
        // An ordinary object with a style takes its look from the style.
        const QString StyleName = R.AnsiText8();
        // The style is set even when the name is empty. With a name, an object that is not itself
        // a style definition stops after this: nothing more is read and FDisplay keeps what it
        // held, which is the defaults after ClearDisplay.
        SetStyle(0, StyleName);
        if (!StyleName.isEmpty() && FDefinition != gdStyle)
            return;
        if (Version == 0) {
            // This layout cannot go through Font: the name has another stored form, an extra byte
            // follows it and the justification is mirrored. It has no proportion or skew, so both
            // get their neutral values.
            d.FontName = R.AnsiText8();
            R.Skip(1);
            d.Height = R.MapSize("Height");
            d.FontStyles = TMapFontStyles::FromMask(R.U8());
            d.Justification = FromOldestJustification(ReadJustification(R));
            d.Proportion = 1.0f;
            d.Skew = 0.0f;
        } else
            Font(false);
        Outline();
        OldTail();
        return;
    }
    switch (Version) {
    case 2:
        // Proportion and skew are not part of this layout; a description of version 2 or 3
        // supplies them in LoadDescription.
        Font(false);
        Outline();
        OldTail();
        break;
    case 3:
        // Font, height, styles and justification are in the description.
        Outline();
        OldTail();
        break;
    case 4:
        Font(true);
        Outline();
        OldTail();
        break;
    // Serves version 5 only because higher numbers were refused above and lower ones have their
    // own branches. When TextDisplayVersion is raised, 5 needs a case of its own.
    default: // 5
        Font(true, true);
        Outline();
        d.FillingColor = R.U16();
        d.FillingOpacity = R.U8();
        break;
    }
}

void TObjText::SaveDescription(IStream& Data)
{
    const tTextDescription& d = FDescription;
    TStreamWriter W = DynWriter(Data);
    W.U8(TextDescriptionVersion);
    // Version 4 holds nothing of the display, unlike versions 2 and 3, so the two sections can be
    // written independently.
    WriteCoord(W, d.Origin);
    WriteF32(W, d.Rotation);
    WriteUtf16Text(W, d.Text);
}

void TObjText::LoadDescription(IStream& Data)
{
    TSectionReader R(Data, *this);
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    if (Version > TextDescriptionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze popisu tvaru (%1)").arg(Version));
    tTextDescription& d = FDescription;
    if (Version == 0) {
        // The oldest form stores Y before X as plain doubles; later ones go through R.Coord, the
        // counterpart of WriteCoord.
        d.Origin.Y = R.F64();
        d.Origin.X = R.F64();
        d.Rotation = R.F32();
        d.Text = R.AnsiText8();
        return;
    }
    d.Origin = R.Coord();
    d.Rotation = R.F32();
    // Compares with the constant, not with 4. If the constant is raised, version 4 must still be
    // sent this way, or its UTF-16 text would be read as ANSI.
    if (Version == TextDescriptionVersion) {
        d.Text = R.Utf16Text();
        return;
    }
    d.Text = R.AnsiText32();
    if (Version >= 2) {
        R.Skip(1);
        // These values go into the display, so they overwrite what LoadDisplay left there, and a
        // later ClearDisplay would lose them.
        FDisplay.Proportion = R.F32();
        FDisplay.Skew = R.F32();
    }
    if (Version == 3) {
        FDisplay.FontName = R.AnsiText32();
        // The height is stored as a bare number, without units, and is taken as metres on the map.
        FDisplay.Height = TMapSize{R.F32(), muMeter};
        FDisplay.FontStyles = TMapFontStyles::FromMask(R.U8());
        FDisplay.Justification = ReadJustification(R);
    }
}

void TObjText::SaveDescriptionXML(const IXmlNodePtr& ObjNode)
{
    const tTextDescription& d = FDescription;
    const IXmlNodePtr Desc = ObjNode->Write(QStringLiteral("description"), QVariant(), QStringLiteral("grafický popis"));
    XmlWriteCoord(Desc, QStringLiteral("origin"), d.Origin, QStringLiteral("střed"));
    // The value is the angle in radians with three decimals and a decimal point; the degrees are
    // passed along as accompanying text.
    Desc->Write(QStringLiteral("rotation"), FloatToStrDot(3, d.Rotation), QStringLiteral("natočení"),
                DegreesText(d.Rotation));
    Desc->Write(QStringLiteral("text"), d.Text, QStringLiteral("text"));
}

void TObjText::LoadDescriptionXML(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Desc = ObjNode ? ObjNode->Find(QStringLiteral("description")) : nullptr;
    // Without a description node the object keeps its present description; with one, each missing
    // item falls back to its default.
    if (!Desc)
        return;
    const tTextDescription Default;
    tTextDescription& d = FDescription;
    d.Origin = XmlReadCoord(Desc, QStringLiteral("origin"), 0, Default.Origin);
    const IXmlNodePtr Rotation = Desc->Find(QStringLiteral("rotation"));
    // A missing node gives the default rotation, and a value that is not a number gives 0.
    d.Rotation = Rotation ? float(StrToFloatDefDot(VarToStr(Rotation->Value()), 0)) : Default.Rotation;
    d.Text = VarToStr(Desc->Read(QStringLiteral("text"), 0, Default.Text));
}

// ---- attributes -----------------------------------------------------------------------

TGrfAttrKinds TObjText::GetAttrKinds() const
{
    TGrfAttrKinds k{akStyle, akTextDescription, akTextRotation};
    // Takes in every kind from the first to the last by number, so the font kinds must stay
    // adjacent in the enumeration; a kind inserted between them would be reported here too.
    for (int i = akFontName; i <= akFontVertJustification; ++i)
        k.Include(TGrfAttrKind(i));
    for (const TGrfAttrKind Kind : {akLineWidth, akLineColor, akLineOpacity, akFillingFgColor, akFillingFgOpacity})
        k.Include(Kind);
    for (int i = akCrossOutKind; i <= akCrossOutLineOpacity; ++i)
        k.Include(TGrfAttrKind(i));
    return k;
}

QVariant TObjText::GetAttributeByKind(TGrfAttrKind Kind)
{
    switch (Kind) {
    // Text and rotation are answered first because a style changes only the display.
    case akTextDescription: return FDescription.Text;
    case akTextRotation: return double(FDescription.Rotation);
    default: break;
    }
    // The style is applied to a copy, so asking for an attribute never alters FDisplay. As
    // SetAttributeByKind writes to FDisplay itself, a value just set can read back as the style's
    // while FAttributeApplyStyle is on.
    TTextDisplay d = FDisplay;
    if (FAttributeApplyStyle) {
        QString StyleName;
        StyleApplyDisp(AttributeDrawCfg(GetTable()), StyleName, TObjDisplayRef(d));
    }
    switch (Kind) {
    case akFontName: return d.FontName;
    case akFontHeight: return MapSizeAttrValue(d.Height);
    case akFontProportion: return double(d.Proportion);
    case akFontSkew: return double(d.Skew);
    case akFontStyles: return FontStylesToVariant(d.FontStyles);
    case akFontHorzJustification: return int(d.Justification.Horz);
    case akFontVertJustification: return int(d.Justification.Vert);
    case akLineWidth: return MapSizeAttrValue(d.OutlineWidth);
    case akLineColor: return int(d.OutlineColor);
    case akLineOpacity: return int(d.OutlineOpacity);
    case akFillingFgColor: return int(d.FillingColor);
    case akFillingFgOpacity: return int(d.FillingOpacity);
    default: return TGrfObject::GetAttributeByKind(Kind);
    }
}

void TObjText::SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value)
{
    TTextDisplay& d = FDisplay;
    const auto Int = [&Value] { return VarToInt64(Value); };
    // The default counts when the value cannot be read as a number: such input gives rotation 0,
    // proportion 1 or skew 0.
    const auto Num = [&Value](double Default) { return float(StrToFloatDefDot(VarToStr(Value), Default)); };
    switch (Kind) {
    case akTextDescription: FDescription.Text = VarToStr(Value); break;
    case akTextRotation: FDescription.Rotation = Num(tTextDescription().Rotation); break;
    case akFontName: d.FontName = VarToStr(Value); break;
    case akFontHeight: d.Height = MapSizeFromAttr(Value); break;
    case akFontProportion: d.Proportion = Num(1.0); break;
    case akFontSkew: d.Skew = Num(0.0); break;
    case akFontStyles: d.FontStyles = VariantToFontStyles(Value); break;
    case akFontHorzJustification: d.Justification.Horz = THorzJustification(Int()); break;
    case akFontVertJustification: d.Justification.Vert = TVertJustification(Int()); break;
    case akLineWidth: d.OutlineWidth = MapSizeFromAttr(Value); break;
    case akLineColor: d.OutlineColor = TPaletteColor(Int()); break;
    case akLineOpacity: d.OutlineOpacity = TOpacity(Int()); break;
    case akFillingFgColor: d.FillingColor = TPaletteColor(Int()); break;
    case akFillingFgOpacity: d.FillingOpacity = TOpacity(Int()); break;
    default: TGrfObject::SetAttributeByKind(Kind, Value); break;
    }
}

void TObjText::SetOwnAttribs(const TOwnAttribs& Value)
{
    TGrfObject::SetOwnAttribs(Value);
    TTextDisplay& d = FDisplay;
    // Suppose the symbol uses outline colour 5 and filling colour 7. A text without outline gets
    // FillingColor 5, and the 7 is ignored; a text with an outline gets OutlineColor 5 and
    // FillingColor 7. The symbol's outline width is passed over too, so the text stays without
    // outline.
    if (d.OutlineWidth.Size == 0 && Value.TextAdaptation == taNormal) {
        // Without outline the symbol's outline colour is the text's colour.
        if (Value.UseOutlineColor)
            d.FillingColor = Value.OutlineColor;
        if (Value.UseOutlineOpacity)
            d.FillingOpacity = Value.OutlineOpacity;
        return;
    }
    // Reached also by a text of zero outline width when the adaptation is not taNormal; it can
    // gain an outline here.
    if (Value.UseOutlineWidth)
        d.OutlineWidth = Value.OutlineWidth;
    if (Value.UseOutlineColor)
        d.OutlineColor = Value.OutlineColor;
    if (Value.UseOutlineOpacity)
        d.OutlineOpacity = Value.OutlineOpacity;
    if (Value.UseFillingColor)
        d.FillingColor = Value.FillingColor;
    if (Value.UseFillingOpacity)
        d.FillingOpacity = Value.FillingOpacity;
}

void TObjText::ZoomDisplayAttribs(double Zoom)
{
    // Widths in other units do not depend on the map scale and stay as they are. With Zoom 2, 0.5
    // m becomes 1 m.
    if (FDisplay.OutlineWidth.Units == muMeter)
        FDisplay.OutlineWidth.Size *= Zoom;
}

// ---- description lines ----------------------------------------------------------------

void TObjText::InfoDisplay(QStringList& Info)
{
    const TTextDisplay& d = FDisplay;
    const auto Size = [](const TMapSize& S) -> QString { return VarToStr(MapSizeAttrValue(S)); };
    // Takes a factor, so a proportion of 1.5 is shown as 150 per cent. The stated return type
    // makes the sum a finished QString even where Qt's string builder is in use.
    const auto Percent = [](double Fraction) -> QString { return FloatToStrGrouped(1, true, Fraction * 100) + QLatin1Char('%'); };
    Info << QStringLiteral("Název písma: ") + d.FontName << QStringLiteral("Výška znaku: ") + Size(d.Height)
         << QStringLiteral("Roztažení: ") + Percent(d.Proportion) << QStringLiteral("Zkosení: ") + Percent(d.Skew)
         << QStringLiteral("Styl: ") + FontStylesToStr(d.FontStyles)
         << QStringLiteral("Zarovnání: ") + JustificationToStr(d.Justification) << QString()
         << QStringLiteral("Šířka obrysu: ") + Size(d.OutlineWidth)
         << QStringLiteral("Barva obrysu: ") + QString::number(d.OutlineColor)
         << QStringLiteral("Krytí obrysu: ") + OpacityPercent(d.OutlineOpacity)
         << QStringLiteral("Barva vzorku: ") + QString::number(d.FillingColor)
         << QStringLiteral("Krytí vzorku: ") + OpacityPercent(d.FillingOpacity);
}

void TObjText::InfoDescription(QStringList& Info)
{
    const tTextDescription& d = FDescription;
    Info << QStringLiteral("   Text: ") + d.Text << QStringLiteral("   Střed: ") + CoordText(d.Origin)
         << QStringLiteral("   Natočení: ") + DegreesText(d.Rotation);
}

// ---- geometry -------------------------------------------------------------------------

TMapRectF TObjText::Rect(float Angle) { return TMapRectF{FDescription.Origin, FDescription.Origin, Angle}; }

// Only the origin counts: a text whose letters reach into the area while its origin lies outside
// gives 0.
double TObjText::InArea(const TLines& Area) { return CoordInAreas(FDescription.Origin, Area) ? 1 : 0; }

double TObjText::Overlap(IGrfObject& GrfObj)
{
    const TMapCoordF Other = GrfObj.GetOrigin();
    const TMapCoordF& O = FDescription.Origin;
    // Each axis is compared separately and the sizes of the texts play no part. Origins 0.00005
    // apart on both axes give 1; a difference of 0.0002 on either gives 0.
    return std::fabs(Other.Y - O.Y) <= 1e-4 && std::fabs(Other.X - O.X) <= 1e-4 ? 1 : 0;
}

TMapRectF TObjText::CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg)
{
    // The rectangle is taken at the text's own rotation, so it lies along the writing.
    return LinesRect(Contour(Projection, Cfg), FDescription.Rotation);
}

void TObjText::Transformation(const TTransformation& Tran)
{
    TGrfObject::Transformation(Tran);
    tTextDescription& s = FDescription;
    TTextDisplay& d = FDisplay;
    // The frame of characters of unit height followed by Tran. The height
    // stays positive: an upside-down text is turned half round, and a
    // mirror shows as a negative proportion. A text that draws no width
    // has no width axis to follow: it is carried as one of proportion 1 and
    // stays without width, rather than lose its height and rotation.
    const bool flat = d.Proportion == 0;
    // Width and height enter as lengths and return as ZoomY and ZoomX. Height 2 with proportion
    // 1.5 enters as 3 and 2; doubling the scale gives 6 and 4, so the height becomes 4 and the
    // proportion stays 1.5.
    const TObjFrame F = TransformFrame(
        TObjFrame{s.Origin, d.Height.Size * (flat ? 1 : d.Proportion), d.Height.Size, d.Skew, s.Rotation}, Tran,
        true);
    s.Origin = F.Origin;
    s.Rotation = float(F.Rotation);
    d.Skew = float(F.Skew);
    // Testing flat again keeps the substituted proportion of 1 from being stored. A frame that
    // comes back with zero height also gets proportion 0, which avoids dividing by zero.
    d.Proportion = !flat && std::fabs(F.ZoomX) > 0 ? float(F.ZoomY / F.ZoomX) : 0.0f;
    d.Height.Size = F.ZoomX;
}

// Kind 4 must match the one set in Clear.
void RegisterObjText() { RegisterMapObjectClass<TObjText>(4); }
