/*
 * Implements the map object of kind 1: a symbol, chosen by a definition link and number, placed at
 * one origin with rotation, two magnifications, skew and a list of "name=value" parameters. How
 * the symbol looks is kept in FDisplay, where it lies in FDescription and FParams, and each part
 * has its own binary and XML form. The binary loaders read a version byte and branch on it, while
 * the savers write the newest version only. Old display versions also carry parameters,
 * magnifications or skew, so LoadDisplay writes into the description too, and some old description
 * versions leave those values as they find them. The attribute methods give access to the same
 * fields by kind, and the geometry treats the object as a bare point.
 */
#include "kernel/objects/ObjPoint.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/Variants.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjFrame.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjectFactory.h"

#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

// Raise this together with a new branch in LoadDisplay: SaveDisplay writes the number, and the
// loader rejects anything above it.
constexpr uint8_t PointDisplayVersion = 8;
constexpr uint8_t PointDescriptionVersion = 7;
// Stored parameters: at least their count of one or four bytes.
constexpr int64_t MinShortText = 1;
// Also used for the UTF-16 parameters of the description.
constexpr int64_t MinLongText = 4;

// Stores the float's bit pattern, so the value is written without rounding.
void WriteF32(TStreamWriter& W, float V) { W.U32(std::bit_cast<uint32_t>(V)); }

// Takes a fraction, not a percentage: 1.25 is shown as 125.
QString Percent(int Decimals, bool PadZeros, double Fraction)
{
    return FloatToStrGrouped(Decimals, PadZeros, Fraction * 100) + QStringLiteral(" %");
}

QString DegreesText(double Angle) { return FormatAngle(afDeg, 1, true, Angle); }

} // namespace

// The zooms are compared exactly, so the smallest difference makes two displays unequal.
bool SamePointDisplay(const tPointDisplay& A, const tPointDisplay& B)
{
    return A.DefLink == B.DefLink && A.DefNumber == B.DefNumber && A.ZoomWidth == B.ZoomWidth
           && A.ZoomHeight == B.ZoomHeight && A.Units == B.Units && SameOwnAttribs(A.OwnAttribs, B.OwnAttribs);
}

const tPointDisplay& DefaultPointDisplay()
{
    static const tPointDisplay d;
    return d;
}

// ---- parameters -----------------------------------------------------------------------

QString TObjPoint::GetParameterName(int Index) const
{
    // An index out of range gives an empty name. The name ends at the first equals sign, so
    // "A=B=C" has the name "A" and the value "B=C"; an item without the sign is all name.
    if (Index < 0 || Index >= FParams.size())
        return QString();
    const QString& Item = FParams[Index];
    const qsizetype Eq = Item.indexOf(QLatin1Char('='));
    return Eq < 0 ? Item : Item.left(Eq);
}

QString TObjPoint::GetParameter(const QString& Name) const
{
    // The first item of that name wins. A missing parameter and an item without an equals sign
    // both give an empty string, so the caller cannot tell them apart.
    for (int i = 0; i < FParams.size(); ++i)
        if (GetParameterName(i) == Name) {
            const QString& Item = FParams[i];
            const qsizetype Eq = Item.indexOf(QLatin1Char('='));
            return Eq < 0 ? QString() : Item.mid(Eq + 1);
        }
    return QString();
}

void TObjPoint::SetParameter(const QString& Name, const QString& Value)
{
    // An empty value removes the parameter, and a new name goes to the end of the list. Only the
    // first item of the name is touched.
    for (int i = 0; i < FParams.size(); ++i)
        if (GetParameterName(i) == Name) {
            if (Value.isEmpty())
                FParams.removeAt(i);
            else
                FParams[i] = Name + QLatin1Char('=') + Value;
            // Leaving at once matters after removeAt, which has shifted the items behind i.
            return;
        }
    if (!Value.isEmpty())
        FParams.append(Name + QLatin1Char('=') + Value);
}

void TObjPoint::SetRotation(float Value) { FDescription.Rotation = StoredObjectAngle(Value); }

// ---- map object -----------------------------------------------------------------------

void TObjPoint::Clear()
{
    TGrfObject::Clear();
    // The same number under which RegisterObjPoint enters the class in the factory.
    FIdt.Kind = 1;
    // Neither ClearDisplay nor ClearDescription resets FAlter, so it is done here.
    FAlter = TMapCoordF();
}

void TObjPoint::Assign(const IMapObject& Source)
{
    TGrfObject::Assign(Source);
    const IObjPoint* Src = &ObjectAs<IObjPoint>(Source, "the source is no point");
    FDisplay = Src->GetDisplay();
    // GetOrigin is not a const method, hence the cast; the source is only read.
    FDescription.Origin = const_cast<IObjPoint*>(Src)->GetOrigin();
    FDescription.Rotation = Src->GetRotation();
    FDescription.YZoom = Src->GetYZoom();
    FDescription.XZoom = Src->GetXZoom();
    FDescription.Skew = Src->GetSkew();
    // The list is built aside and stored after the loop, so assigning an object to itself does not
    // change FParams while it is being read. Parameters with an empty value are not carried over.
    QStringList Items;
    for (int i = 0; i < Src->GetParameterCount(); ++i) {
        const QString Name = Src->GetParameterName(i);
        const QString Value = Src->GetParameter(Name);
        if (!Value.isEmpty())
            Items.append(Name + QLatin1Char('=') + Value);
    }
    FParams = Items;
    FAlter = Src->GetAlter();
}

// ---- stored forms ---------------------------------------------------------------------

void TObjPoint::ClearDisplay()
{
    TGrfObject::ClearDisplay();
    FDisplay = DefaultPointDisplay();
}

void TObjPoint::ClearDescription()
{
    TGrfObject::ClearDescription();
    FDescription = tPointDescription();
    // The parameters belong to the description, although display versions 0 to 4 can store them.
    FParams.clear();
}

void TObjPoint::SaveDisplay(IStream& Data)
{
    const tPointDisplay& d = FDisplay;
    TStreamWriter W = DynWriter(Data);
    // The order of the writes is the format: it must match the PointDisplayVersion branch of
    // LoadDisplay field by field.
    W.U8(PointDisplayVersion);
    WriteUtf16Text(W, d.DefLink);
    W.I32(d.DefNumber);
    WriteF32(W, d.ZoomWidth);
    WriteF32(W, d.ZoomHeight);
    W.U8(uint8_t(d.Units));
    WriteOwnAttribs(W, d.OwnAttribs);
}

void TObjPoint::ReadOwnType(uint8_t Code)
{
    TOwnAttribs& a = FDisplay.OwnAttribs;
    // Starts from the defaults, so a code other than 1 or 2 leaves the default attributes. Code 1
    // only clears the filling's opacity; code 2 also switches on the outline's own width and
    // colour.
    a = DefaultOwnAttribs();
    if (Code == 1 || Code == 2)
        a.FillingOpacity = 0; // a symbol without filling
    if (Code == 2) {
        a.UseOutlineWidth = true;
        a.UseOutlineColor = true;
    }
}

void TObjPoint::ReadCrossOutCode(uint8_t Code)
{
    // Three old codes fold into ckCross, and an unknown code keeps the default cross-out instead
    // of failing the load.
    FCrossOut = DefaultCrossOut;
    switch (Code) {
    case 1: FCrossOut.Kind = ckSimpleUp; break;
    case 2: FCrossOut.Kind = ckSimpleDown; break;
    case 3:
    case 4:
    case 5: FCrossOut.Kind = ckCross; break;
    default: break;
    }
}

void TObjPoint::LoadDisplay(IStream& Data)
{
    TSectionReader R(Data, *this);
    // An object without a stored version has no version byte here; reading one would shift all the
    // fields that follow.
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    if (Version > PointDisplayVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze zobrazovacích atributů (%1)").arg(Version));
    tPointDisplay& d = FDisplay;
    // For the versions that store no zooms: the definition's own size, in metres.
    const auto ZoomReset = [&d] {
        d.ZoomWidth = 1.0f;
        d.ZoomHeight = 1.0f;
        d.Units = muMeter;
    };
    // Appends without clearing FParams, unlike its namesake in LoadDescription. The count is 16
    // bits wide here, and the texts have either a long or a short length prefix.
    const auto Params = [&](bool LongText) {
        const int n = R.Count(R.U16(), LongText ? MinLongText : MinShortText);
        for (int i = 0; i < n; ++i)
            FParams.append(LongText ? R.AnsiText32() : R.AnsiText8());
    };
    const auto Units = [&R] { return TMapUnit(R.Enum(muDynamic, muMeter, "Units")); };

    // The parameters move within these versions. Versions 0 to 2 keep them inside the symbol
    // block, so they are read only with that block; versions 3 and 4 keep them after it for
    // anything but a style, even when the symbol block is absent. Version 4 alone has the long
    // texts.
    if (Version <= 4) {
        // An ordinary object with a style takes its symbol from the style.
        const QString StyleName = R.AnsiText8();
        SetStyle(0, StyleName);
        // With a style name on an ordinary object the stream holds no link, number or codes, so
        // none may be read.
        if (StyleName.isEmpty() || FDefinition == gdStyle) {
            d.DefLink = R.AnsiText8();
            d.DefNumber = R.I32();
            if (Version >= 1)
                ReadOwnType(R.U8());
            if (Version >= 2)
                ReadCrossOutCode(R.U8());
            if (Version <= 2)
                Params(false);
        }
        ZoomReset();
        if (Version >= 3 && FDefinition != gdStyle)
            Params(Version == 4);
        return;
    }
    // Handled apart, because its link is UTF-16 text while versions 5 to 7 share an ANSI link and
    // a number.
    if (Version == PointDisplayVersion) {
        d.DefLink = R.Utf16Text();
        d.DefNumber = R.I32();
        d.ZoomWidth = R.F32();
        d.ZoomHeight = R.F32();
        d.Units = Units();
        d.OwnAttribs = R.OwnAttribs("OwnAttribs");
        return;
    }
    // The common start of versions 5 to 7; what follows differs by version.
    d.DefLink = R.AnsiText32();
    d.DefNumber = R.I32();
    switch (Version) {
    // Holds the two codes only, so the zooms are reset rather than read.
    case 5:
        ReadOwnType(R.U8());
        ReadCrossOutCode(R.U8());
        ZoomReset();
        break;
    case 6:
        // The zooms of a style are its display's; an ordinary object kept
        // its magnifications here.
        if (FDefinition == gdStyle) {
            d.ZoomWidth = R.F32();
            d.ZoomHeight = R.F32();
            FDescription.YZoom = 1.0f;
            FDescription.XZoom = 1.0f;
        } else {
            d.ZoomWidth = 1.0f;
            d.ZoomHeight = 1.0f;
            // Written into the description from the display section. A description of version 5
            // does not overwrite them, so clearing the description between the two loads would
            // lose them.
            FDescription.YZoom = R.F32();
            FDescription.XZoom = R.F32();
        }
        d.Units = Units();
        // The skew sits between the units and the codes in this version only, and it too belongs
        // to the description.
        FDescription.Skew = R.F32();
        ReadOwnType(R.U8());
        ReadCrossOutCode(R.U8());
        break;
    // As version 6 without the skew, and the zooms are the display's for styles and ordinary
    // objects alike.
    default: // 7
        d.ZoomWidth = R.F32();
        d.ZoomHeight = R.F32();
        d.Units = Units();
        ReadOwnType(R.U8());
        ReadCrossOutCode(R.U8());
        break;
    }
}

void TObjPoint::SaveDescription(IStream& Data)
{
    const tPointDescription& d = FDescription;
    TStreamWriter W = DynWriter(Data);
    // The order must match the version 7 path of LoadDescription: origin, rotation, Y before X
    // magnification, skew, then the counted parameters.
    W.U8(PointDescriptionVersion);
    WriteCoord(W, d.Origin);
    WriteF32(W, d.Rotation);
    WriteF32(W, d.YZoom);
    WriteF32(W, d.XZoom);
    WriteF32(W, d.Skew);
    W.I32(int32_t(FParams.size()));
    for (const QString& Item : FParams)
        WriteUtf16Text(W, Item);
}

void TObjPoint::LoadDescription(IStream& Data)
{
    TSectionReader R(Data, *this);
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    if (Version > PointDescriptionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze popisu tvaru (%1)").arg(Version));
    tPointDescription& d = FDescription;
    const auto Params = [&](bool Utf16) {
        // Parameters stored here replace those the display section may have brought. Versions 0 to
        // 3 never call this and so keep the display's.
        FParams.clear();
        const int n = R.Count(R.I32(), MinLongText);
        for (int i = 0; i < n; ++i)
            FParams.append(Utf16 ? R.Utf16Text() : R.AnsiText32());
    };
    // Origin and rotation open the section in every version.
    d.Origin = R.Coord();
    d.Rotation = R.F32();
    switch (Version) {
    case 0:
    case 1:
    case 2:
        // The oldest forms hold the height's magnification first.
        d.XZoom = R.F32();
        d.YZoom = R.F32();
        // Version 1 has one extra byte after the magnifications, which is passed over.
        if (Version == 1)
            R.Skip(1);
        d.Skew = 0;
        break;
    // Has no magnifications or skew of its own: the three fields keep their values, such as those
    // read by display version 6.
    case 5:
        Params(false);
        break;
    default: // 3, 4, 6, 7
        d.YZoom = R.F32();
        d.XZoom = R.F32();
        d.Skew = R.F32();
        // Version 3 ends with the skew. Versions 4 and 6 hold ANSI parameters, version 7 UTF-16
        // ones.
        if (Version != 3)
            Params(Version == 7);
        break;
    }
}

void TObjPoint::SaveDescriptionXML(const IXmlNodePtr& ObjNode)
{
    const tPointDescription& d = FDescription;
    const IXmlNodePtr Desc = ObjNode->Write(QStringLiteral("description"), QVariant(), QStringLiteral("grafický popis"));
    XmlWriteCoord(Desc, QStringLiteral("origin"), d.Origin, QStringLiteral("střed"));
    // The stored value is in radians; the degrees are passed along as readable text.
    Desc->Write(QStringLiteral("rotation"), FloatToStrDot(5, d.Rotation), QStringLiteral("natočení"),
                DegreesText(d.Rotation));
    const auto Factor = [&Desc](const char* Name, double Value, const char* Caption) {
        Desc->Write(QString::fromLatin1(Name), FloatToStrDot(5, Value), QString::fromUtf8(Caption),
                    Percent(1, true, Value));
    };
    Factor("YZoom", d.YZoom, "zvětšení v Y");
    Factor("XZoom", d.XZoom, "zvětšení v Z");
    Factor("Skew", d.Skew, "zkorení");
    if (FParams.isEmpty())
        return;
    const IXmlNodePtr Params = Desc->Write(QStringLiteral("parameters"), QVariant(), QStringLiteral("parametry"));
    for (int i = 0; i < FParams.size(); ++i) {
        const QString Name = GetParameterName(i);
        // Skips the name and the equals sign: "A=5" gives "5", and an item without the sign gives
        // an empty value.
        Params->Write(Name, FParams[i].mid(Name.size() + 1));
    }
}

void TObjPoint::LoadDescriptionXML(const IXmlNodePtr& ObjNode)
{
    // A null node or a missing description leaves the object as it was.
    const IXmlNodePtr Desc = ObjNode ? ObjNode->Find(QStringLiteral("description")) : nullptr;
    if (!Desc)
        return;
    tPointDescription& d = FDescription;
    // Default stands in for an absent node.
    const auto Number = [&Desc](const char* Name, double Default) {
        const IXmlNodePtr Node = Desc->Find(QString::fromLatin1(Name));
        return Node ? StrToFloatDefDot(VarToStr(Node->Value()), 0) : Default;
    };
    d.Origin = XmlReadCoord(Desc, QStringLiteral("origin"), 0, TMapCoordF());
    d.Rotation = float(Number("rotation", 0));
    d.YZoom = float(Number("YZoom", 1));
    d.XZoom = float(Number("XZoom", 1));
    d.Skew = float(Number("Skew", 0));
    // The display's attribute form carries the parameters as well: an item
    // of the same name is replaced, so a round trip does not repeat them.
    if (const IXmlNodePtr Params = Desc->Find(QStringLiteral("parameters")))
        for (int i = 0; i < Params->ChildCount(); ++i) {
            const IXmlNodePtr Item = Params->GetChildNodes(i);
            // An item with an empty value removes the parameter of that name, as SetParameter
            // does.
            SetParameter(Item->Name(), VarToStr(Item->Value()));
        }
}

namespace {
// Saving and loading both run over this list, so a kind added here is handled on both sides.
constexpr std::array<TGrfAttrKind, 2> SymbolZooms{akPointZoomWidth, akPointZoomHeight};
} // namespace

void TObjPoint::SaveDisplayXML(const IXmlNodePtr& ObjNode)
{
    // Must come first: the node "display" is looked up right after it and used without a null
    // test.
    TGrfObject::SaveDisplayXML(ObjNode);
    const IXmlNodePtr Display = ObjNode->Find(QStringLiteral("display"));
    for (const TGrfAttrKind Kind : SymbolZooms)
        Display->Write(GrfAttrDef(Kind).Name, GetAttributeByKind(Kind), GrfAttrDef(Kind).Caption);
}

void TObjPoint::LoadDisplayXML(const IXmlNodePtr& ObjNode)
{
    TGrfObject::LoadDisplayXML(ObjNode);
    const IXmlNodePtr Display = ObjNode ? ObjNode->Find(QStringLiteral("display")) : nullptr;
    if (!Display)
        return;
    // A zoom missing from the XML keeps its present value.
    for (const TGrfAttrKind Kind : SymbolZooms)
        if (Display->Find(GrfAttrDef(Kind).Name))
            SetAttributeByKind(Kind, Display->Read(GrfAttrDef(Kind).Name, 0, GetAttributeByKind(Kind)));
}

// ---- attributes -----------------------------------------------------------------------

TGrfAttrKinds TObjPoint::GetAttrKinds() const
{
    TGrfAttrKinds k{akStyle};
    // The loops run over enum values, so a kind inserted between the two ends joins the set by
    // itself. The label symbol's rotation is left out on purpose of the second range.
    for (int i = akPointDefLink; i <= akPointTextAdaptation; ++i)
        k.Include(TGrfAttrKind(i));
    for (int i = akCrossOutKind; i <= akLabelOpacity; ++i)
        if (i != akLabelSymbolRotation)
            k.Include(TGrfAttrKind(i));
    return k;
}

QVariant TObjPoint::GetAttributeByKind(TGrfAttrKind Kind)
{
    // Other kinds go to the base class before any style is worked out.
    if (Kind < akPointDefLink || Kind > akPointTextAdaptation)
        return TGrfObject::GetAttributeByKind(Kind);
    // The style is applied to a copy, so reading an attribute never changes the stored display.
    // The description's values below come straight from the object, with no style involved.
    tPointDisplay d = FDisplay;
    if (FAttributeApplyStyle) {
        QString StyleName;
        StyleApplyDisp(AttributeDrawCfg(GetTable()), StyleName, TObjDisplayRef(d));
    }
    const tPointDescription& s = FDescription;
    switch (Kind) {
    case akPointDefLink: return d.DefLink;
    case akPointDefNumber: return int(d.DefNumber);
    case akPointYZoom: return double(s.YZoom);
    case akPointXZoom: return double(s.XZoom);
    case akPointZoomWidth: return double(d.ZoomWidth);
    case akPointZoomHeight: return double(d.ZoomHeight);
    case akPointUnit: return int(d.Units);
    case akPointRotation: return double(s.Rotation);
    case akPointSkew: return double(s.Skew);
    case akPointParams: return ListToCommaText(FParams);
    case akPointOwnOutlineWidth: return OwnAttribValue(d.OwnAttribs, oaOutlineWidth);
    case akPointOwnOutlineColor: return OwnAttribValue(d.OwnAttribs, oaOutlineColor);
    case akPointOwnOutlineOpacity: return OwnAttribValue(d.OwnAttribs, oaOutlineOpacity);
    case akPointOwnFillingColor: return OwnAttribValue(d.OwnAttribs, oaFillingColor);
    case akPointOwnFillingOpacity: return OwnAttribValue(d.OwnAttribs, oaFillingOpacity);
    case akPointTextAdaptation: return int(d.OwnAttribs.TextAdaptation);
    default: return TGrfObject::GetAttributeByKind(Kind);
    }
}

void TObjPoint::SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value)
{
    tPointDisplay& d = FDisplay;
    tPointDescription& s = FDescription;
    const auto Int = [&Value] { return VarToInt64(Value); };
    // Numbers pass through text; Default is what unreadable text yields.
    const auto Num = [&Value](double Default) { return float(StrToFloatDefDot(VarToStr(Value), Default)); };
    switch (Kind) {
    case akPointDefLink: d.DefLink = VarToStr(Value); break;
    case akPointDefNumber: d.DefNumber = int32_t(Int()); break;
    case akPointYZoom: s.YZoom = Num(1.0); break;
    case akPointXZoom: s.XZoom = Num(1.0); break;
    case akPointZoomWidth: d.ZoomWidth = Num(1.0); break;
    case akPointZoomHeight: d.ZoomHeight = Num(1.0); break;
    case akPointUnit: d.Units = TMapUnit(Int()); break;
    // Unreadable text keeps the present rotation, whereas the magnifications and zooms fall back
    // to 1 and the skew to 0.
    case akPointRotation: s.Rotation = Num(s.Rotation); break;
    case akPointSkew: s.Skew = Num(0.0); break;
    // Replaces the whole list, unlike SetParameter, which changes one item.
    case akPointParams: FParams = CommaTextToList(VarToStr(Value)); break;
    case akPointOwnOutlineWidth: SetOwnAttribValue(d.OwnAttribs, oaOutlineWidth, Value); break;
    case akPointOwnOutlineColor: SetOwnAttribValue(d.OwnAttribs, oaOutlineColor, Value); break;
    case akPointOwnOutlineOpacity: SetOwnAttribValue(d.OwnAttribs, oaOutlineOpacity, Value); break;
    case akPointOwnFillingColor: SetOwnAttribValue(d.OwnAttribs, oaFillingColor, Value); break;
    case akPointOwnFillingOpacity: SetOwnAttribValue(d.OwnAttribs, oaFillingOpacity, Value); break;
    case akPointTextAdaptation: d.OwnAttribs.TextAdaptation = TTextAdaptation(Int()); break;
    default: TGrfObject::SetAttributeByKind(Kind, Value); break;
    }
}

void TObjPoint::SetOwnAttribs(const TOwnAttribs& Value)
{
    // The last argument tells the merge whether this is an ordinary object or a style.
    MergeOwnAttribs(FDisplay.OwnAttribs, Value, FDefinition == gdObject);
}

void TObjPoint::ChangeDefs(const TChangeDefsCallBack& CallBack, void* Cookie, bool& Abort)
{
    // Without a callback nothing happens and Abort stays as it was.
    if (CallBack)
        CallBack(134, FDisplay.DefLink, FDisplay.DefNumber, Cookie, Abort);
}

// ---- description lines ----------------------------------------------------------------

void TObjPoint::InfoDisplay(QStringList& Info)
{
    const tPointDisplay& d = FDisplay;
    // Units above muDynamic are shown under the metre's name, which keeps the index inside
    // MapUnitNames.
    Info << QStringLiteral("Index definičního souboru: ") + d.DefLink
         << QStringLiteral("Číslo definice: ") + QString::number(d.DefNumber)
         << QStringLiteral("Zvětšení šířky definice: ") + Percent(3, false, d.ZoomWidth)
         << QStringLiteral("Zvětšení výšky definice: ") + Percent(3, false, d.ZoomHeight)
         << QStringLiteral("Jednotky: ") + MapUnitNames[d.Units <= muDynamic ? d.Units : muMeter]
         << QStringLiteral("Vlastní atributy:");
    OwnAttribsToStrings(d.OwnAttribs, Info);
}

void TObjPoint::InfoDescription(QStringList& Info)
{
    const tPointDescription& d = FDescription;
    Info << QStringLiteral("Střed: ") + CoordText(d.Origin) << QStringLiteral("Natočení: ") + DegreesText(d.Rotation)
         << QStringLiteral("Zvětšení v Y: ") + Percent(3, false, d.YZoom)
         << QStringLiteral("Zvětšení v X: ") + Percent(3, false, d.XZoom)
         << QStringLiteral("Zkosení: ") + Percent(1, false, d.Skew);
    if (FParams.isEmpty())
        return;
    Info << QString() << QStringLiteral("Parametry:");
    // Numbered from 1 for the reader, while GetParameterName counts from 0.
    for (int i = 0; i < FParams.size(); ++i)
        Info << QString::number(i + 1) + QStringLiteral(": ") + FParams[i];
}

// ---- geometry -------------------------------------------------------------------------

TMapRectF TObjPoint::Rect(float Angle) { return TMapRectF{FDescription.Origin, FDescription.Origin, Angle}; }

// A point has no size, so its share is all or nothing: 1 or 0, never between.
double TObjPoint::InArea(const TLines& Area) { return CoordInAreas(FDescription.Origin, Area) ? 1 : 0; }

double TObjPoint::Overlap(IGrfObject& GrfObj)
{
    // Works with a graphic object of any class, as only the origin is asked for. Each axis is
    // tested by itself: offsets of 0.00005 in both give 1, an offset of 0.0002 in either gives 0.
    const TMapCoordF Other = GrfObj.GetOrigin();
    const TMapCoordF& O = FDescription.Origin;
    return std::fabs(Other.Y - O.Y) <= 1e-4 && std::fabs(Other.X - O.X) <= 1e-4 ? 1 : 0;
}

TMapRectF TObjPoint::CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg)
{
    // Rect gives a mere point, so the cross-out is sized from the drawn contour instead, in a
    // rectangle turned with the symbol.
    return LinesRect(Contour(Projection, Cfg), FDescription.Rotation);
}

void TObjPoint::Transformation(const TTransformation& Tran)
{
    TGrfObject::Transformation(Tran);
    tPointDescription& d = FDescription;
    // The point's frame (definition offsets into the map) followed by Tran;
    // a mirror gives a negative XZoom.
    const TObjFrame F = TransformFrame(TObjFrame{d.Origin, d.YZoom, d.XZoom, d.Skew, d.Rotation}, Tran, false);
    d.Origin = F.Origin;
    // Goes through the setter, so that the new angle is brought into its stored form; the other
    // parts are only narrowed to float.
    SetRotation(float(F.Rotation));
    d.Skew = float(F.Skew);
    d.YZoom = float(F.ZoomY);
    d.XZoom = float(F.ZoomX);
}

// Until this has run, the factory does not know kind 1 through this class.
void RegisterObjPoint() { RegisterMapObjectClass<TObjPoint>(1); }
