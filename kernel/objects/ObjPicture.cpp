/*
 * Implements the picture object of kind 7: an image held in memory, a display record (colouring,
 * opacity, border) and a description (source file name, origin, size, rotation, skew). The image
 * lives in FPicture, which the constructor, Clear and Assign keep non-null, so the other methods
 * use it without a check. Binary storage is split into a display and a description section, each
 * with its own version number, and the oldest form keeps the image in the display section. XML
 * storage here covers the description. Attribute access, own attributes of symbols and
 * transformation work on the same two records, and the style is applied to a copy when an
 * attribute is read.
 */
#include "kernel/objects/ObjPicture.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Variants.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/ObjFrame.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjectFactory.h"

#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

// Written by SaveDisplay and the highest number LoadDisplay accepts. A change of the section's
// layout needs a new number and its own case in LoadDisplay, because the default branch there
// reads the current form.
constexpr uint8_t PictureDisplayVersion = 4;
// The description section is numbered apart from the display section, so either layout can change
// without the other.
constexpr uint8_t PictureDescriptionVersion = 2;
// Below this a width, height or origin component counts as none.
constexpr double NoSize = 1e-4;

// Stores the bit pattern of the float unchanged, so no precision is lost; the loaders read these
// fields with F32.
void WriteF32(TStreamWriter& W, float V) { W.U32(std::bit_cast<uint32_t>(V)); }

QString DegreesText(double Angle) { return FormatAngle(afDeg, 1, true, Angle); }

// Maps 0 to 255 onto whole percent: 255 gives "100 %" and 128 gives 50.2, shown as "50 %".
QString OpacityPercent(TOpacity Opacity)
{
    return QString::number(std::lround(Opacity / 255.0 * 100)) + QStringLiteral(" %");
}

// The names of the picture types itUnknown to itIcon.
const std::array<QString, ImagePictureTypeCount> PictureTypeNames{
    QStringLiteral("Prázdný"), QStringLiteral("Bitmap"), QStringLiteral("Png"),  QStringLiteral("Gif"),
    QStringLiteral("Jpeg"),    QStringLiteral("Tiff"),   QStringLiteral("Wmf"),  QStringLiteral("Emf"),
    QStringLiteral("Exif"),    QStringLiteral("Icon")};

} // namespace

// One shared constant instance, built on the first call. Clear, ClearDisplay and the older forms
// in LoadDisplay take their values from it, so they agree on what the default is.
const TPictureDisplay& DefaultPictureDisplay()
{
    static const TPictureDisplay d;
    return d;
}

// Starts with an empty picture rather than a null pointer; the rest of the class calls FPicture
// without testing it.
TObjPicture::TObjPicture() : FPicture(TGdiPicture::Create()) {}

// Hands out the object's own picture, not a copy, so a change made through the pointer changes
// this object.
IPicturePtr TObjPicture::GetPicture() const { return FPicture; }

void TObjPicture::SetRotation(float Value) { FDescription.Rotation = float(NormalizeAngle(Value)); }

// Compares in pixels: the height the image would need for the current proportions, rounded, must
// equal its real height. An image of 400 x 300 drawn 20 wide and 15 high gives 400 * 15 / 20 = 300
// and passes; a height of 15.02 gives 300.4 and still passes, while 15.03 gives 300.6, rounds to
// 301 and fails.
bool TObjPicture::IsAspect()
{
    // With no image or practically no width there is no ratio to compare, so the answer is true;
    // the test also keeps the division below from a zero width.
    if (FPicture->IsEmpty() || std::fabs(FDescription.Width) < NoSize)
        return true;
    return std::lround(FPicture->Width() * double(FDescription.Height) / FDescription.Width) == FPicture->Height();
}

// The width is kept and the height follows from it: an image of 400 x 300 with width 20 gets
// height 15.
void TObjPicture::KeepAspect()
{
    // An image without pixel width would divide by zero, so the size is left as it is.
    if (FPicture->IsEmpty() || FPicture->Width() == 0)
        return;
    FDescription.Height = float(double(FPicture->Height()) / FPicture->Width() * FDescription.Width);
}

// ---- map object -----------------------------------------------------------------------

void TObjPicture::Clear()
{
    TGrfObject::Clear();
    // Must be the number under which RegisterObjPicture registers the class.
    FIdt.Kind = 7;
    FDisplay = DefaultPictureDisplay();
    FDescription = TPictureDescription();
    // Empties the existing picture object instead of replacing it, so pointers obtained earlier
    // from GetPicture see it emptied too.
    FPicture->Clear();
}

void TObjPicture::Assign(const IMapObject& Source)
{
    TGrfObject::Assign(Source);
    const IObjPicture& Src = ObjectAs<IObjPicture>(Source, "the source is no picture");
    FDisplay = Src.GetDisplay();
    FDescription.SrcFileName = Src.GetSrcFileName();
    // GetOrigin is not a const method of the interface, hence the cast on a source that is only
    // read here.
    FDescription.Origin = const_cast<IObjPicture&>(Src).GetOrigin();
    FDescription.Rotation = Src.GetRotation();
    FDescription.Width = Src.GetWidth();
    FDescription.Height = Src.GetHeight();
    FDescription.Skew = Src.GetSkew();
    // The image is duplicated so that later changes to one object do not show in the other. A
    // source without a picture, or one whose copy is no IGdiPicture, leaves an empty picture here
    // and not a null pointer.
    const IPicturePtr From = Src.GetPicture();
    auto Copy = From ? std::dynamic_pointer_cast<IGdiPicture>(From->Duplicate()) : nullptr;
    FPicture = Copy ? Copy : TGdiPicture::Create();
}

// One field that carries something is enough: an object without an image but with a file name or
// an origin still has a description. Origin components below 1e-4 count as zero, while rotation
// and skew are compared exactly.
bool TObjPicture::ExistDescription()
{
    const TPictureDescription& d = FDescription;
    return !FPicture->IsEmpty() || !d.SrcFileName.isEmpty() || std::fabs(d.Origin.Y) >= NoSize
           || std::fabs(d.Origin.X) >= NoSize || d.Rotation != 0 || d.Width > 0 || d.Height > 0 || d.Skew != 0;
}

// ---- stored forms ---------------------------------------------------------------------

void TObjPicture::ClearDisplay()
{
    TGrfObject::ClearDisplay();
    FDisplay = DefaultPictureDisplay();
}

// No bytes means no picture, so an empty array clears the image and is not passed to the image
// loader. The binary loaders and the XML loader all come through here.
void TObjPicture::LoadPictureBytes(const QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        FPicture->Clear();
    else
        FPicture->LoadFromStream(NewMemoryIStream(Bytes));
}

// An empty picture gives an empty array, which LoadPictureBytes turns back into an empty picture.
QByteArray TObjPicture::PictureBytes() const
{
    // The picture writes back the bytes it was loaded from while it is
    // unchanged.
    return FPicture->IsEmpty() ? QByteArray() : IStreamToBytes(FPicture->SaveToStream());
}

// The order and widths of the fields must match the last branch of LoadDisplay, since nothing in
// the section names them.
void TObjPicture::SaveDisplay(IStream& Data)
{
    const TPictureDisplay& d = FDisplay;
    TStreamWriter W = DynWriter(Data);
    W.U8(PictureDisplayVersion);
    W.U8(d.MonochromeUse ? 1 : 0);
    W.U16(d.MonochromeColor);
    WriteF32(W, d.Brightness);
    WriteF32(W, d.Contrast);
    WriteF32(W, d.Gamma);
    W.U8(d.Opacity);
    WriteMapSize(W, d.BorderWidth);
    W.U16(d.BorderColor);
    W.U8(d.BorderOpacity);
}

void TObjPicture::LoadDisplay(IStream& Data)
{
    TSectionReader R(Data, *this);
    // An object with a null FVersion has no version byte in its section; reading one would swallow
    // the first byte of the data, so form 0 is assumed.
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    // A newer form is refused before any field of the display is changed.
    if (Version > PictureDisplayVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze zobrazovacích atributů (%1)").arg(Version));
    TPictureDisplay& d = FDisplay;
    // Forms 0 to 2 store no monochrome colour, brightness or contrast. They are set explicitly so
    // that values from before the load do not survive.
    const auto ResetColours = [&d] {
        d.MonochromeColor = 0;
        d.Brightness = DefaultPictureDisplay().Brightness;
        d.Contrast = DefaultPictureDisplay().Contrast;
    };
    // The border closes the section in every form, in this order.
    const auto Border = [&] {
        d.BorderWidth = R.MapSize("BorderWidth");
        d.BorderColor = R.U16();
        d.BorderOpacity = R.U8();
    };
    switch (Version) {
    // A negative length is read as zero bytes, which clears the picture.
    case 0:
        // The oldest form kept the picture with the display.
        LoadPictureBytes(R.Bytes(std::max<int32_t>(R.I32(), 0)));
        // The file name goes into the description although this is the display section.
        // LoadDescription reads neither image nor name for form 0, so what is set here stays.
        FDescription.SrcFileName = R.AnsiText8();
        d.MonochromeUse = R.Bool();
        ResetColours();
        d.Gamma = R.F32();
        // Form 0 stores no opacity; 255 is fully opaque.
        d.Opacity = 255;
        Border();
        break;
    case 1:
    case 2:
        // Forms 1 and 2 differ only in this field. Form 2 holds a 32-bit number in which -1 means
        // full colour: -1 gives false, 0 or 5 gives true. The number itself is not kept, as
        // ResetColours then sets the colour to 0.
        d.MonochromeUse = Version == 1 ? R.Bool() : R.I32() != -1;
        ResetColours();
        d.Gamma = R.F32();
        d.Opacity = R.U8();
        Border();
        break;
    // Form 3 stores the monochrome colour but not yet brightness and contrast, which take their
    // defaults.
    case 3:
        d.MonochromeUse = R.Bool();
        d.MonochromeColor = R.U16();
        d.Brightness = DefaultPictureDisplay().Brightness;
        d.Contrast = DefaultPictureDisplay().Contrast;
        d.Gamma = R.F32();
        d.Opacity = R.U8();
        Border();
        break;
    // Only 4 can arrive here, because higher numbers were refused above.
    default: // 4
        d.MonochromeUse = R.Bool();
        d.MonochromeColor = R.U16();
        d.Brightness = R.F32();
        d.Contrast = R.F32();
        d.Gamma = R.F32();
        d.Opacity = R.U8();
        Border();
        break;
    }
}

void TObjPicture::SaveDescription(IStream& Data)
{
    const TPictureDescription& d = FDescription;
    // The image bytes are produced before the first write, so a failure in producing them leaves
    // the stream untouched.
    const QByteArray Bytes = PictureBytes();
    TStreamWriter W = DynWriter(Data);
    W.U8(PictureDescriptionVersion);
    // The length precedes the bytes and is 0 for an empty picture, which LoadDescription reads as
    // no image.
    W.I32(int32_t(Bytes.size()));
    W.Bytes(Bytes.constData(), Bytes.size());
    WriteUtf16Text(W, d.SrcFileName);
    WriteCoord(W, d.Origin);
    WriteF32(W, d.Rotation);
    WriteF32(W, d.Width);
    WriteF32(W, d.Height);
    // A filler byte that LoadDescription skips; without it the skew would be read one byte off.
    W.U8(0);
    WriteF32(W, d.Skew);
}

void TObjPicture::LoadDescription(IStream& Data)
{
    TSectionReader R(Data, *this);
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    if (Version > PictureDescriptionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze popisu tvaru (%1)").arg(Version));
    TPictureDescription& d = FDescription;
    // In form 0 the image and file name came with the display section, so they are left alone here
    // and the section begins with the origin.
    if (Version >= 1) {
        const int32_t Count = R.I32();
        // A count of zero or less reads no bytes and clears the image.
        LoadPictureBytes(Count < 1 ? QByteArray() : R.Bytes(Count));
        // Form 1 holds the name as ANSI text, form 2 as UTF-16.
        d.SrcFileName = Version == 1 ? R.AnsiText8() : R.Utf16Text();
    }
    d.Origin = R.Coord();
    d.Rotation = R.F32();
    d.Width = R.F32();
    d.Height = R.F32();
    // Steps over the filler byte between height and skew, present in all forms.
    R.Skip(1);
    d.Skew = R.F32();
}

void TObjPicture::SaveDescriptionXML(const IXmlNodePtr& ObjNode)
{
    const TPictureDescription& d = FDescription;
    const IXmlNodePtr Desc = ObjNode->Write(QStringLiteral("description"), QVariant(), QStringLiteral("grafický popis"));
    // An empty picture writes no element; the loader treats the missing element as no image.
    if (!FPicture->IsEmpty()) {
        const QByteArray Bytes = PictureBytes();
        // The size in the note uses integer division, so it is rounded down: 2,047 bytes show as 1
        // and anything under 1,024 as 0.
        Desc->Write(QStringLiteral("picture"), EncodeBinToText(Bytes), QStringLiteral("obrázek"),
                    QLatin1Char('<') + FloatToStrGrouped(0, false, double(Bytes.size() / 1024))
                        + QStringLiteral(" Kb>"));
    }
    Desc->Write(QStringLiteral("src-file-name"), d.SrcFileName, QStringLiteral("zdrojový soubor"));
    XmlWriteCoord(Desc, QStringLiteral("origin"), d.Origin, QStringLiteral("střed"));
    // The element's value is the stored angle, and that is what the loader reads back; the text in
    // degrees is a note for the reader.
    Desc->Write(QStringLiteral("rotation"), FloatToStrDot(3, d.Rotation), QStringLiteral("natočení"),
                DegreesText(d.Rotation));
    Desc->Write(QStringLiteral("width"), FloatToStrDot(3, d.Width), QStringLiteral("šířka"));
    Desc->Write(QStringLiteral("height"), FloatToStrDot(3, d.Height), QStringLiteral("výška"));
    Desc->Write(QStringLiteral("skew"), FloatToStrDot(3, d.Skew), QStringLiteral("zkosení"));
}

void TObjPicture::LoadDescriptionXML(const IXmlNodePtr& ObjNode)
{
    // A null node or one without "description" leaves the object as it was, including its image.
    const IXmlNodePtr Desc = ObjNode ? ObjNode->Find(QStringLiteral("description")) : nullptr;
    if (!Desc)
        return;
    // Supplies the value of each element that is missing, so a partial description does not keep
    // old values.
    const TPictureDescription Default;
    TPictureDescription& d = FDescription;
    // Unlike the other fields, a missing image is not kept: the empty text clears the current
    // picture.
    const QString Picture = VarToStr(Desc->Read(QStringLiteral("picture"), 0, QString()));
    LoadPictureBytes(Picture.isEmpty() ? QByteArray() : DecodeTextToBytes(Picture));
    // Tells two cases apart: a missing element gives the default, while an element whose text is
    // no number gives 0.
    const auto Number = [&Desc](const char* Name, double Default_) {
        const IXmlNodePtr Node = Desc->Find(QString::fromLatin1(Name));
        return Node ? float(StrToFloatDefDot(VarToStr(Node->Value()), 0)) : float(Default_);
    };
    d.SrcFileName = VarToStr(Desc->Read(QStringLiteral("src-file-name"), 0, Default.SrcFileName));
    d.Origin = XmlReadCoord(Desc, QStringLiteral("origin"), 0, Default.Origin);
    d.Rotation = Number("rotation", Default.Rotation);
    d.Width = Number("width", Default.Width);
    d.Height = Number("height", Default.Height);
    d.Skew = Number("skew", Default.Skew);
}

// ---- attributes -----------------------------------------------------------------------

TGrfAttrKinds TObjPicture::GetAttrKinds() const
{
    // The border has no attribute kinds of its own; it answers to the line kinds for width, colour
    // and opacity.
    TGrfAttrKinds k{akStyle, akLineWidth, akLineColor, akLineOpacity};
    // Relies on the picture kinds being consecutive in the enumeration; a kind inserted between
    // these two ends is reported as supported without further change.
    for (int i = akPictureWidth; i <= akPictureOpacity; ++i)
        k.Include(TGrfAttrKind(i));
    // Takes the whole run from cross-out to label opacity except the rotation of the label symbol.
    for (int i = akCrossOutKind; i <= akLabelOpacity; ++i)
        if (i != akLabelSymbolRotation)
            k.Include(TGrfAttrKind(i));
    return k;
}

QVariant TObjPicture::GetAttributeByKind(TGrfAttrKind Kind)
{
    // The description is answered first because a style changes only the display; these kinds then
    // cost no style lookup.
    const TPictureDescription& s = FDescription;
    switch (Kind) {
    case akPictureSrcFileName: return s.SrcFileName;
    case akPictureWidth: return double(s.Width);
    case akPictureHeight: return double(s.Height);
    case akPictureRotation: return double(s.Rotation);
    case akPictureSkew: return double(s.Skew);
    default: break;
    }
    // The style is applied to a copy, so reading an attribute does not alter the object's own
    // display.
    TPictureDisplay d = FDisplay;
    if (FAttributeApplyStyle) {
        QString StyleName;
        StyleApplyDisp(AttributeDrawCfg(GetTable()), StyleName, TObjDisplayRef(d));
    }
    switch (Kind) {
    case akPictureMonochromeUse: return d.MonochromeUse;
    case akPictureMonochromeColor: return int(d.MonochromeColor);
    case akPictureBrightness: return double(d.Brightness);
    case akPictureContrast: return double(d.Contrast);
    case akPictureGamma: return double(d.Gamma);
    case akPictureOpacity: return int(d.Opacity);
    case akLineWidth: return MapSizeAttrValue(d.BorderWidth);
    case akLineColor: return int(d.BorderColor);
    case akLineOpacity: return int(d.BorderOpacity);
    // Kinds that are neither picture nor border, such as label and cross-out, are left to the base
    // class.
    default: return TGrfObject::GetAttributeByKind(Kind);
    }
}

void TObjPicture::SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value)
{
    // Values go straight into the object's own display. With FAttributeApplyStyle set, reading the
    // attribute back can therefore give the style's value instead of the one just set.
    TPictureDisplay& d = FDisplay;
    TPictureDescription& s = FDescription;
    const auto Int = [&Value] { return VarToInt64(Value); };
    // Text that is no number keeps the current value.
    const auto Num = [&Value](float& Field) { Field = float(StrToFloatDefDot(VarToStr(Value), Field)); };
    switch (Kind) {
    case akPictureSrcFileName: s.SrcFileName = VarToStr(Value); break;
    case akPictureWidth: Num(s.Width); break;
    case akPictureHeight: Num(s.Height); break;
    case akPictureRotation: Num(s.Rotation); break;
    case akPictureSkew: Num(s.Skew); break;
    case akPictureMonochromeUse: d.MonochromeUse = VarToBool(Value); break;
    case akPictureMonochromeColor: d.MonochromeColor = TPaletteColor(Int()); break;
    case akPictureBrightness: Num(d.Brightness); break;
    case akPictureContrast: Num(d.Contrast); break;
    case akPictureGamma: Num(d.Gamma); break;
    case akPictureOpacity: d.Opacity = TOpacity(Int()); break;
    // The counterpart of MapSizeAttrValue in GetAttributeByKind; size and unit travel together in
    // one attribute value.
    case akLineWidth: d.BorderWidth = MapSizeFromAttr(Value); break;
    case akLineColor: d.BorderColor = TPaletteColor(Int()); break;
    case akLineOpacity: d.BorderOpacity = TOpacity(Int()); break;
    default: TGrfObject::SetAttributeByKind(Kind, Value); break;
    }
}

// Maps the attributes of a symbol onto the picture: outline to the border, filling to the
// monochrome colour and the opacity. Apart from MonochromeUse, a field whose Use flag is off keeps
// its value.
void TObjPicture::SetOwnAttribs(const TOwnAttribs& Value)
{
    TPictureDisplay& d = FDisplay;
    if (Value.UseOutlineWidth)
        d.BorderWidth = Value.OutlineWidth;
    if (Value.UseOutlineColor)
        d.BorderColor = Value.OutlineColor;
    if (Value.UseOutlineOpacity)
        d.BorderOpacity = Value.OutlineOpacity;
    // Always: a symbol without a filling colour of its own shows the
    // picture in colour.
    d.MonochromeUse = Value.UseFillingColor;
    if (Value.UseFillingColor)
        d.MonochromeColor = Value.FillingColor;
    if (Value.UseFillingOpacity)
        d.Opacity = Value.FillingOpacity;
}

void TObjPicture::ZoomDisplayAttribs(double Zoom)
{
    // Only a width in metres scales with the map: at zoom 2 a border of 0.5 m becomes 1 m, while
    // one in points keeps its size.
    if (FDisplay.BorderWidth.Units == muMeter)
        FDisplay.BorderWidth.Size *= Zoom;
}

// ---- description lines ----------------------------------------------------------------

void TObjPicture::InfoDisplay(QStringList& Info)
{
    const TPictureDisplay& d = FDisplay;
    // Brightness and contrast are held as fractions, so 0.5 is shown as "50%".
    const auto Percent = [](double Fraction) -> QString { return QString::number(std::lround(Fraction * 100)) + QLatin1Char('%'); };
    Info << QStringLiteral("   Barevné podání: ")
                + (d.MonochromeUse ? QString(QStringLiteral("jednobarevné barvou ") + QString::number(d.MonochromeColor))
                                   : QStringLiteral("barevné"))
         << QStringLiteral("   Jas: ") + Percent(d.Brightness) << QStringLiteral("   Kontrast: ") + Percent(d.Contrast)
         << QStringLiteral("   Gamma: ") + FloatToStr(d.Gamma)
         << QStringLiteral("   Sytost: ") + OpacityPercent(d.Opacity)
         << QStringLiteral("   Rámeček: ") + VarToStr(MapSizeAttrValue(d.BorderWidth))
         << QStringLiteral("   Barva rámečku: ") + QString::number(d.BorderColor)
         << QStringLiteral("   Krytí rámečku: ") + OpacityPercent(d.BorderOpacity);
}

void TObjPicture::InfoDescription(QStringList& Info)
{
    const TPictureDescription& d = FDescription;
    // The type serves as an index into PictureTypeNames below; a value outside itUnknown to itIcon
    // falls back to the first name.
    const TImagePictureType Type = FPicture->ImageType();
    const auto Grouped = [](double Value) -> QString { return FloatToStrGrouped(3, false, Value); };
    Info << QStringLiteral("   Zdroj: ") + d.SrcFileName
         << QStringLiteral("   Typ obrázku: ") + PictureTypeNames[Type >= 0 && Type <= itIcon ? Type : itUnknown]
         << QStringLiteral("   Velikost: ") + FloatToStrGrouped(0, false, FPicture->ImageSize()) + QStringLiteral(" B")
         << QStringLiteral("   Rozměr: ") + QString::number(FPicture->Width()) + QStringLiteral(" x ")
                + QString::number(FPicture->Height()) + QStringLiteral(" px")
         << QStringLiteral("   Střed: ") + CoordText(d.Origin)
         << QStringLiteral("   Natočení: ") + DegreesText(d.Rotation)
         << QStringLiteral("   Šířka: ") + Grouped(d.Width) << QStringLiteral("   Výška: ") + Grouped(d.Height)
         << QStringLiteral("   Zkosení: ") + Grouped(d.Skew);
}

// ---- transformation -------------------------------------------------------------------

void TObjPicture::Transformation(const TTransformation& Tran)
{
    TGrfObject::Transformation(Tran);
    TPictureDescription& d = FDescription;
    // Without a width or height there is no frame to transform, so only the origin moves and the
    // remaining fields stay. The absolute values let a mirrored picture with its negative height
    // through to the full calculation.
    if (std::fabs(d.Width) < NoSize || std::fabs(d.Height) < NoSize) {
        d.Origin = Tran.T(d.Origin);
        return;
    }
    // The frame of the unit picture followed by Tran; a mirror gives a
    // negative height.
    const TObjFrame F = TransformFrame(TObjFrame{d.Origin, d.Width, d.Height, d.Skew, d.Rotation}, Tran, false);
    d.Origin = F.Origin;
    d.Rotation = float(F.Rotation);
    d.Skew = float(F.Skew);
    // ZoomY carries the width and ZoomX the height, as Y runs across the map and X up it; swapping
    // them would exchange the sides of the picture.
    d.Width = float(F.ZoomY);
    d.Height = float(F.ZoomX);
}

// Must run before the object factory is asked for kind 7.
void RegisterObjPicture() { RegisterMapObjectClass<TObjPicture>(7); }
