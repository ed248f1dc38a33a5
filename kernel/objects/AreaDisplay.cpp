/*
 * Holds the outline and filling display of an area object in one record, FDisplay, and copies,
 * compares, stores, lists and edits it. SaveDisplay writes a single current form, while
 * LoadDisplay also reads the older numbered forms and brings their dash and hatch codes over to
 * today's styles. Attribute access by kind covers the record's fields and passes other kinds on to
 * TGrfObject. Both the outline and the filling have a mode that picks between a standard and a
 * custom part; the fields of the part not in use stay in the record and are saved with it.
 */
#include "kernel/objects/AreaDisplay.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Log.h"
#include "kernel/base/Variants.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectCast.h"

#include <bit>
#include <cmath>

namespace {

// SaveDisplay writes this number and LoadDisplay refuses a higher one. Several branches of
// LoadDisplay test for exactly 7, for the text form and the place of the own attributes, so
// raising the number means going through those tests as well.
constexpr uint8_t AreaDisplayVersion = 7;

// The angles are in radians, as FillingHatchAngle is, because ConvertLegacyHatch adds them to it
// directly.
constexpr float Quarter = 0.7853982f;      // pi / 4 as stored
constexpr float Half = 1.5707964f;         // pi / 2
constexpr float ThreeQuarters = 2.3561945f; // 3 pi / 4
constexpr double Diag = 0.7092198581560284;  // 1 / 1.41
// Half of Diag, for the rows whose pattern size shrinks to about 35 percent.
constexpr double HalfDiag = 0.3546099290780142;

// The hatch codes of the older stored forms, by code.
const TLegacyHatch LegacyHatches[] = {
    {hsSolid, 0, 0, 0},                                                                         // 0
    {hsSimple, 0, Half, 0},           {hsSimple, 0, 0, 0},                                      // 1, 2
    {hsSimple, Diag, Quarter, 0},     {hsSimple, Diag, ThreeQuarters, 0},                       // 3, 4
    {hsSimpleCross, 0, 0, 0},         {hsSimpleCross, Diag, Quarter, 0},                        // 5, 6
    {hsSolid, 0, 0, 12.75},           {hsSolid, 0, 0, 25.5},     {hsSolid, 0, 0, 51},           // 7-9
    {hsSolid, 0, 0, 63.75},           {hsSolid, 0, 0, 76.5},     {hsSolid, 0, 0, 102},          // 10-12
    {hsSolid, 0, 0, 127.5},           {hsSolid, 0, 0, 153},      {hsSolid, 0, 0, 204},          // 13-15
    {hsSolid, 0, 0, 191.25},          {hsSolid, 0, 0, 204},      {hsSolid, 0, 0, 229.5},        // 16-18
    {hs25Width, Diag, Quarter, 0},    {hs25Width, Diag, ThreeQuarters, 0},                      // 19, 20
    {hs50Width, HalfDiag, Quarter, 0}, {hs50Width, HalfDiag, ThreeQuarters, 0},                 // 21, 22
    {hs50Width, Diag, Quarter, 0},    {hs50Width, Diag, ThreeQuarters, 0},                      // 23, 24
    {hs25Width, 0.5, Half, 0},        {hs25Width, 0.5, 0, 0},                                   // 25, 26
    {hs50Width, 0.25, Half, 0},       {hs50Width, 0.25, 0, 0},                                  // 27, 28
    {hs50Width, 0.5, Half, 0},        {hs50Width, 0.5, 0, 0},                                   // 29, 30
    {hsDash, Diag, Quarter, 0},       {hsDash, Diag, ThreeQuarters, 0},                         // 31, 32
    {hsDash, 0, 0, 0},                {hsDash, 0, Half, 0},                                     // 33, 34
    {hsSimpleDash, 0, Half, 0},       {hsSimpleDash, 0, 0, 0},                                  // 35, 36
    {hsWave, 0, Quarter, 0},          {hsWave, 0, 0, 0},                                        // 37, 38
    {hsBrick, 0, Quarter, 0},         {hsBrick, 0, 0, 0},                                       // 39, 40
    {hs50WidthCross, 0, Quarter, 0},  {hs50WidthCross, 0, 0, 0},                                // 41, 42
    {hsSnake, 0, Quarter, 0},         {hsSnake, 0, 0, 0},                                       // 43, 44
    {hsPlus, 0, Quarter, 0},          {hsPlus, 0, 0, 0},                                        // 45, 46
    {hsNet, 0, Quarter, 0},           {hsNet, 0, 0, 0},                                         // 47, 48
    {hs25WidthCross, 0.5, 0, 0},                                                                // 49
    {hs50WidthCross, 0.25, 0, 0},     {hs50WidthCross, 0.5, 0, 0},                              // 50, 51
    {hsRect, 0, Quarter, 0},          {hsRect, 0, 0, 0},                                        // 52, 53
};
// The code is the row's index, so a row lost or added in the middle would shift the meaning of the
// codes after it. The assertion catches a changed count, but not a changed order.
static_assert(std::size(LegacyHatches) == 54);

// The unit is used as an index into MapUnitSigns, so it has to be a valid TMapUnit.
QString SizeText(const TMapSize& s) { return FloatToStrDot(3, s.Size) + QLatin1Char(' ') + MapUnitSigns[s.Units]; }
QString ZoomText(double z) { return FloatToStrGrouped(2, false, z) + QStringLiteral(" x"); }
QString AngleText(double a) { return FormatAngle(afDeg, 1, true, a); }

// Stores the bit pattern of the float unchanged, so a saved value is not rounded on its way
// through text or a wider type.
void WriteF32(TStreamWriter& W, float V) { W.U32(std::bit_cast<uint32_t>(V)); }

} // namespace

// Looks a code up by position. For a code outside 0 to 53 it returns false and leaves Row as the
// caller set it, so the result has to be tested before Row is used.
bool LegacyHatchRow(int Code, TLegacyHatch& Row)
{
    if (Code < 0 || Code >= int(std::size(LegacyHatches)))
        return false;
    Row = LegacyHatches[Code];
    return true;
}

// Compares field by field and exactly, without a tolerance for floats. ExistDisplay relies on it,
// so a field added to TAreaDisplay must be added here too, or an object that differs only in that
// field would count as having the default display.
bool SameAreaDisplay(const TAreaDisplay& A, const TAreaDisplay& B)
{
    const auto same = SameOwnAttribs;
    return A.OutlineMode == B.OutlineMode && A.OutlineDashStyle == B.OutlineDashStyle
           && A.OutlineWidth == B.OutlineWidth && A.OutlineColor == B.OutlineColor
           && A.OutlineOpacity == B.OutlineOpacity && A.OutlineDashCap == B.OutlineDashCap
           && A.CustomOutlineDefLink == B.CustomOutlineDefLink && A.CustomOutlineDefNumber == B.CustomOutlineDefNumber
           && A.CustomOutlineZoomWidth == B.CustomOutlineZoomWidth
           && A.CustomOutlineZoomLength == B.CustomOutlineZoomLength && A.CustomOutlineUnit == B.CustomOutlineUnit
           && A.CustomOutlineLayout == B.CustomOutlineLayout
           && same(A.CustomOutlineOwnAttribs, B.CustomOutlineOwnAttribs) && A.FillingMode == B.FillingMode
           && A.FillingHatchStyle == B.FillingHatchStyle && A.FillingHatchSize == B.FillingHatchSize
           && A.FillingHatchAngle == B.FillingHatchAngle && A.FillingFgColor == B.FillingFgColor
           && A.FillingFgOpacity == B.FillingFgOpacity && A.FillingBgColor == B.FillingBgColor
           && A.FillingBgOpacity == B.FillingBgOpacity && A.CustomFillingDefLink == B.CustomFillingDefLink
           && A.CustomFillingDefNumber == B.CustomFillingDefNumber
           && A.CustomFillingZoomWidth == B.CustomFillingZoomWidth
           && A.CustomFillingZoomHeight == B.CustomFillingZoomHeight && A.CustomFillingMoveY == B.CustomFillingMoveY
           && A.CustomFillingMoveX == B.CustomFillingMoveX && A.CustomFillingUnit == B.CustomFillingUnit
           && A.CustomFillingAngle == B.CustomFillingAngle
           && same(A.CustomFillingOwnAttribs, B.CustomFillingOwnAttribs);
}

// One shared instance, built on the first call and holding the initial values of TAreaDisplay. It
// serves as the cleared state, as the yardstick of ExistDisplay and as the source of fallback
// values in SetAttributeByKind.
const TAreaDisplay& DefaultAreaDisplay()
{
    static const TAreaDisplay d;
    return d;
}

// Copies the base part first and then the whole display record, read through the IObjAreaDisplay
// interface, so the source may be of another class as long as it offers that interface.
void tObjAreaDisplay::Assign(const IMapObject& Source)
{
    TGrfObject::Assign(Source);
    FDisplay = ObjectAs<IObjAreaDisplay>(Source, "the source carries no area display").GetDisplay();
}

void tObjAreaDisplay::ClearDisplay()
{
    TGrfObject::ClearDisplay();
    FDisplay = DefaultAreaDisplay();
}

// True as soon as one field differs from the defaults, even a field of a part that the current
// mode does not use.
bool tObjAreaDisplay::ExistDisplay() { return !SameAreaDisplay(FDisplay, DefaultAreaDisplay()); }

// Writes every field whatever the modes are, so the inactive part survives a save and load. The
// order is the file format: LoadDisplay reads version 7 in exactly this sequence, and a change on
// one side without the other would misread everything after it.
void tObjAreaDisplay::SaveDisplay(IStream& Data)
{
    const TAreaDisplay& d = FDisplay;
    TStreamWriter W = DynWriter(Data);
    W.U8(AreaDisplayVersion);
    W.U8(d.OutlineMode);
    W.U8(d.OutlineDashStyle);
    WriteMapSize(W, d.OutlineWidth);
    W.U16(d.OutlineColor);
    W.U8(d.OutlineOpacity);
    W.U8(d.OutlineDashCap);
    WriteUtf16Text(W, d.CustomOutlineDefLink);
    W.I32(d.CustomOutlineDefNumber);
    WriteF32(W, d.CustomOutlineZoomWidth);
    WriteF32(W, d.CustomOutlineZoomLength);
    W.U8(d.CustomOutlineUnit);
    W.U8(d.CustomOutlineLayout);
    WriteOwnAttribs(W, d.CustomOutlineOwnAttribs);
    W.U8(d.FillingMode);
    W.U8(d.FillingHatchStyle);
    WriteMapSize(W, d.FillingHatchSize);
    WriteF32(W, d.FillingHatchAngle);
    W.U16(d.FillingFgColor);
    W.U8(d.FillingFgOpacity);
    W.U16(d.FillingBgColor);
    W.U8(d.FillingBgOpacity);
    WriteUtf16Text(W, d.CustomFillingDefLink);
    W.I32(d.CustomFillingDefNumber);
    WriteF32(W, d.CustomFillingZoomWidth);
    WriteF32(W, d.CustomFillingZoomHeight);
    // MoveY goes before MoveX, and LoadDisplay reads them in the same order.
    WriteF32(W, d.CustomFillingMoveY);
    WriteF32(W, d.CustomFillingMoveX);
    W.U8(d.CustomFillingUnit);
    WriteF32(W, d.CustomFillingAngle);
    WriteOwnAttribs(W, d.CustomFillingOwnAttribs);
}

// Turns an older hatch code into a current style and adjusts the size, angle and foreground
// opacity that are already in FDisplay. It must run once, after those fields are read, because it
// scales and adds to what it finds there; a second run would apply the factors again.
void tObjAreaDisplay::ConvertLegacyHatch(int Code)
{
    TAreaDisplay& d = FDisplay;
    TLegacyHatch Row{};
    if (!LegacyHatchRow(Code, Row)) {
        // An unknown code does not stop the load: the style becomes solid, and the size, angle and
        // opacity keep their stored values.
        WriteLogLineFmt(mtWrn, QStringLiteral("%s: hatch code %d of an older form is unknown; solid used"),
                        {ClassName(), Code});
        d.FillingHatchStyle = hsSolid;
        return;
    }
    // A factor of 0 means that the size stays as stored. Otherwise the result is rounded to one
    // decimal: code 3 with size 2 gives 0.709 * 2 * 10 = 14.18, rounded to 14, so the new size is
    // 1.4.
    if (Row.SizeFactor > 0)
        d.FillingHatchSize.Size = std::nearbyint(Row.SizeFactor * d.FillingHatchSize.Size * 10) / 10;
    // The row's angle is added to the stored one, so a pattern that was already turned keeps its
    // own turn. The sum is not brought back into a single full circle.
    d.FillingHatchAngle += Row.Angle;
    // The factor is a share of 255, and 0 means no change. Code 13 has 127.5, so a stored opacity
    // of 200 becomes 200 * 127.5 / 255 = 100.
    if (Row.OpacityFactor > 0)
        d.FillingFgOpacity = TOpacity(std::nearbyint(d.FillingFgOpacity * Row.OpacityFactor / 255));
    d.FillingHatchStyle = Row.Style;
}

// Reads versions 0 to 7 straight into FDisplay. The lambdas below each read one part of the record
// and hold the differences between versions; the end of the method decides which of them run. A
// field that the stored version lacks keeps the value it had before the call.
void tObjAreaDisplay::LoadDisplay(IStream& Data)
{
    TSectionReader R(Data, *this);
    // With a null FVersion the data has no version byte of its own and counts as version 0, so no
    // byte may be consumed here; otherwise the style name that follows would be read one byte off.
    const uint8_t version = FVersion.IsNull() ? 0 : R.U8();
    // The layout of a higher version is not known, so nothing after its number can be read and the
    // load ends with an exception.
    if (version > AreaDisplayVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze zobrazovacích atributů (%1)").arg(version));
    TAreaDisplay& d = FDisplay;
    const bool shortText = version < 2;
    // Texts have three stored forms: AnsiText8 in versions 0 and 1, AnsiText32 in 2 to 6, and
    // Utf16Text in 7.
    const auto text = [&] { return version == 7 ? R.Utf16Text() : shortText ? R.AnsiText8() : R.AnsiText32(); };
    // Enum takes the highest allowed value first and the lowest second, here and in the calls
    // below.
    const auto mode = [&](const char* Field) { return tDisplayMode(R.Enum(dmCustom, dmStandard, Field)); };
    // Own attributes as stored before version 7: versions 4 to 6 hold only the outline colour with
    // its flag and the outline opacity. Before version 4 there are three bytes that are passed
    // over, and Own stays unchanged.
    const auto readOwnPart = [&](TOwnAttribs& Own) {
        if (version < 4) {
            R.Skip(3);
            return;
        }
        Own.UseOutlineColor = R.Bool();
        Own.OutlineColor = R.U16();
        Own.OutlineOpacity = R.U8();
    };
    const auto outlineStandard = [&] {
        if (version == 0) {
            // Version 0 stores an index into LegacyDashStyles instead of a style. The upper bound
            // is the table's last index, so it follows the table when rows are added.
            const uint8_t code = R.Enum(uint8_t(std::size(LegacyDashStyles) - 1), 0, "OutlineDashStyle");
            d.OutlineDashStyle = LegacyDashStyles[code];
        } else
            d.OutlineDashStyle = TMCDashStyle(R.Enum(dsThinestDashDotDot, dsSolid, "OutlineDashStyle"));
        // Versions before 7 have one more byte here and another after the dash cap. Neither is
        // used, but both must be skipped to keep the following fields aligned.
        if (version < 7)
            R.Skip(1);
        d.OutlineWidth = R.MapSize("OutlineWidth");
        d.OutlineColor = R.U16();
        d.OutlineOpacity = R.U8();
        d.OutlineDashCap = TMCDashCapStyle(R.Enum(dcTriangle, dcFlat, "OutlineDashCap"));
        if (version < 7)
            R.Skip(1);
    };
    const auto outlineCustom = [&] {
        d.CustomOutlineDefLink = text();
        d.CustomOutlineDefNumber = R.I32();
        // Up to version 6 the own attributes stand between the definition number and the zooms;
        // version 7 has them at the end of the part. The two reads are therefore in different
        // places, and only one of them runs.
        if (version < 7)
            readOwnPart(d.CustomOutlineOwnAttribs);
        d.CustomOutlineZoomWidth = R.F32();
        d.CustomOutlineZoomLength = R.F32();
        // The unit is stored from version 4 on; for older data CustomOutlineUnit is left as it
        // was.
        if (version >= 4)
            d.CustomOutlineUnit = TMapUnit(R.Enum(muDynamic, muMeter, "CustomOutlineUnit"));
        d.CustomOutlineLayout = TLineLayout(R.Enum(llStretched, llTrim, "CustomOutlineLayout"));
        if (version == 7)
            d.CustomOutlineOwnAttribs = R.OwnAttribs("CustomOutlineOwnAttribs");
    };
    const auto fillingStandard = [&] {
        // Older forms hold a hatch code of their own, which the table
        // converts; it is no style of today until then.
        const int legacyHatch = version < 6 ? R.U8() : -1;
        if (version >= 6)
            d.FillingHatchStyle = TMCHatchStyle(R.Enum(hsBrick, hsSolid, "FillingHatchStyle"));
        d.FillingHatchSize = R.MapSize("FillingHatchSize");
        d.FillingHatchAngle = R.F32();
        d.FillingFgColor = R.U16();
        d.FillingFgOpacity = R.U8();
        d.FillingBgColor = R.U16();
        d.FillingBgOpacity = R.U8();
        // The conversion comes last because it works on the size, angle and opacity just read.
        // From version 6 on the style was read directly, and the -1 in legacyHatch is not used.
        if (version < 6)
            ConvertLegacyHatch(legacyHatch);
    };
    const auto fillingCustom = [&] {
        d.CustomFillingDefLink = text();
        d.CustomFillingDefNumber = R.I32();
        if (version < 7)
            readOwnPart(d.CustomFillingOwnAttribs);
        d.CustomFillingZoomWidth = R.F32();
        d.CustomFillingZoomHeight = R.F32();
        // The shifts appear in version 5, one version after the unit below, so version 4 data has
        // a unit but no shifts.
        if (version >= 5) {
            d.CustomFillingMoveY = R.F32();
            d.CustomFillingMoveX = R.F32();
        }
        if (version >= 4)
            d.CustomFillingUnit = TMapUnit(R.Enum(muDynamic, muMeter, "CustomFillingUnit"));
        d.CustomFillingAngle = R.F32();
        if (version == 7)
            d.CustomFillingOwnAttribs = R.OwnAttribs("CustomFillingOwnAttribs");
    };

    // Versions 0 to 2 store only the part that the mode selects, and nothing for a mode that is
    // neither standard nor custom. For example, a version 2 outline in custom mode is the mode
    // byte followed by the custom fields, with no standard fields between them.
    if (version <= 2) {
        if (version < 2) {
            // An ordinary object with a style takes its display from the style.
            const QString name = R.AnsiText8();
            // The name is handed on even when it is empty. A style definition, or an object
            // without a style name, then reads its own display below.
            SetStyle(0, name);
            if (!name.isEmpty() && FDefinition != gdStyle)
                return;
        }
        d.OutlineMode = mode("OutlineMode");
        if (d.OutlineMode == dmStandard)
            outlineStandard();
        else if (d.OutlineMode == dmCustom)
            outlineCustom();
        d.FillingMode = mode("FillingMode");
        if (d.FillingMode == dmStandard)
            fillingStandard();
        else if (d.FillingMode == dmCustom)
            fillingCustom();
        return;
    }
    // From version 3 on both parts follow each mode, standard before custom, so all four readers
    // run whatever the mode is.
    d.OutlineMode = mode("OutlineMode");
    outlineStandard();
    outlineCustom();
    d.FillingMode = mode("FillingMode");
    fillingStandard();
    fillingCustom();
}

// Lists both the standard and the custom part, whichever is in use. The modes, dash styles, caps,
// units and layout index their name tables directly, so they must lie within their enumerations;
// the hatch style is shown as a number.
void tObjAreaDisplay::InfoDisplay(QStringList& Info)
{
    const TAreaDisplay& d = FDisplay;
    const auto add = [&Info](const char* Head, const QString& Value) { Info.append(QString::fromUtf8(Head) + Value); };
    add("Mód obrysu: ", DisplayModeNames[d.OutlineMode]);
    add("Standardní obrys", QString());
    add("  Vzorek čáry: ", DashStyleNames[d.OutlineDashStyle]);
    add("  Šířka obrysu: ", SizeText(d.OutlineWidth));
    add("  Barva vzoru: ", QString::number(d.OutlineColor));
    add("  Krytí vzoru: ", OpacityToStr(d.OutlineOpacity));
    add("  Tvar pera: ", DashCapStyleNames[d.OutlineDashCap]);
    add("Uživatelský obrys", QString());
    add("  Identifikátor připojeného souboru: ", d.CustomOutlineDefLink);
    add("  Index uživatelské čáry: ", QString::number(d.CustomOutlineDefNumber));
    add("  Zvětšení šířky čáry: ", ZoomText(d.CustomOutlineZoomWidth));
    add("  Zvětšení délky elementu čáry: ", ZoomText(d.CustomOutlineZoomLength));
    add("  Jednotky: ", MapUnitNames[d.CustomOutlineUnit]);
    add("  Mapování běžného úseku na čáru: ", LineLayoutNames[d.CustomOutlineLayout]);
    OwnAttribsToStrings(d.CustomOutlineOwnAttribs, Info);
    add("", QString());
    add("Mód výplně: ", DisplayModeNames[d.FillingMode]);
    add("Standardní výplň", QString());
    add("  Vzorek výplně: ", QString::number(int(d.FillingHatchStyle)));
    add("  Velikost vzorku: ", SizeText(d.FillingHatchSize));
    add("  Úhel natočení vzorku: ", AngleText(d.FillingHatchAngle));
    add("  Barva vzorku: ", QString::number(d.FillingFgColor));
    add("  Krytí vzorku: ", OpacityToStr(d.FillingFgOpacity));
    add("  Barva pozadí: ", QString::number(d.FillingBgColor));
    add("  Krytí pozadí: ", OpacityToStr(d.FillingBgOpacity));
    add("Uživatelská výplň", QString());
    add("  Identifikátor připojeného souboru: ", d.CustomFillingDefLink);
    add("  Index uživatelské šrafy: ", QString::number(d.CustomFillingDefNumber));
    add("  Zvětšení šířky elementu šrafy: ", ZoomText(d.CustomFillingZoomWidth));
    add("  Zvětšení výšky elementu šrafy: ", ZoomText(d.CustomFillingZoomHeight));
    add("  Posun šrafy doleva: ", FloatToStrGrouped(3, false, d.CustomFillingMoveY));
    add("  Posun šrafy dolů : ", FloatToStrGrouped(3, false, d.CustomFillingMoveX));
    add("  Jednotky: ", MapUnitNames[d.CustomFillingUnit]);
    add("  Natočení šrafy: ", AngleText(d.CustomFillingAngle));
    OwnAttribsToStrings(d.CustomFillingOwnAttribs, Info);
}

// The kinds this object offers. The two loops depend on the order of TGrfAttrKind: a kind inserted
// between their ends is offered automatically and then needs handling in GetAttributeByKind and
// SetAttributeByKind, or in the base class.
TGrfAttrKinds tObjAreaDisplay::GetAttrKinds() const
{
    TGrfAttrKinds k{akStyle,         akLineMode,          akLineDashStyle,     akLineWidth,
                    akLineColor,     akLineOpacity,       akLineDashCap,       akCrossOutKind,
                    akCrossOutLineWidth, akCrossOutLineColor, akCrossOutLineOpacity};
    for (int i = akLineCustomDefLink; i <= akFillingCustomTextAdaptation; ++i)
        k.Include(TGrfAttrKind(i));
    // The label kinds are taken as a range with the symbol rotation left out.
    for (int i = akLabelText; i <= akLabelOpacity; ++i)
        if (i != akLabelSymbolRotation)
            k.Include(TGrfAttrKind(i));
    return k;
}

// Returns enumerations, colours and opacities as int and floats as double. With
// FAttributeApplyStyle set, the answer is the display after the style is applied, so it can differ
// from what SetAttributeByKind stored.
QVariant tObjAreaDisplay::GetAttributeByKind(TGrfAttrKind Kind)
{
    // Kinds outside the display range leave early, which spares them the copy of the record and
    // the work of applying a style.
    if (Kind < akLineMode || Kind > akFillingCustomTextAdaptation)
        return TGrfObject::GetAttributeByKind(Kind);
    // Works on a copy because StyleApplyDisp changes the record it is given; the object's own
    // display must not take over the style's values just by being read.
    TAreaDisplay d = FDisplay;
    if (FAttributeApplyStyle) {
        QString StyleName;
        StyleApplyDisp(AttributeDrawCfg(GetTable()), StyleName, TObjDisplayRef(d));
    }
    const TOwnAttribs& lo = d.CustomOutlineOwnAttribs;
    const TOwnAttribs& fo = d.CustomFillingOwnAttribs;
    switch (Kind) {
    case akLineMode: return int(d.OutlineMode);
    case akLineDashStyle: return int(d.OutlineDashStyle);
    case akLineWidth: return MapSizeAttrValue(d.OutlineWidth);
    case akLineColor: return int(d.OutlineColor);
    case akLineOpacity: return int(d.OutlineOpacity);
    case akLineDashCap: return int(d.OutlineDashCap);
    case akLineCustomDefLink: return d.CustomOutlineDefLink;
    case akLineCustomDefNumber: return int(d.CustomOutlineDefNumber);
    case akLineCustomZoomWidth: return double(d.CustomOutlineZoomWidth);
    case akLineCustomZoomLength: return double(d.CustomOutlineZoomLength);
    // The zoom locks are not fields of the record: they always read as true, and setting them goes
    // to the base class.
    case akLineCustomZoomLock: return true;
    case akLineCustomUnit: return int(d.CustomOutlineUnit);
    case akLineCustomLayout: return int(d.CustomOutlineLayout);
    case akLineCustomOwnOutlineWidth: return OwnAttribValue(lo, oaOutlineWidth);
    case akLineCustomOwnOutlineColor: return OwnAttribValue(lo, oaOutlineColor);
    case akLineCustomOwnOutlineOpacity: return OwnAttribValue(lo, oaOutlineOpacity);
    case akLineCustomOwnFillingColor: return OwnAttribValue(lo, oaFillingColor);
    case akLineCustomOwnFillingOpacity: return OwnAttribValue(lo, oaFillingOpacity);
    case akLineCustomTextAdaptation: return int(lo.TextAdaptation);
    case akFillingMode: return int(d.FillingMode);
    case akFillingHatchStyle: return int(d.FillingHatchStyle);
    case akFillingHatchSize: return MapSizeAttrValue(d.FillingHatchSize);
    case akFillingHatchAngle: return double(d.FillingHatchAngle);
    case akFillingFgColor: return int(d.FillingFgColor);
    case akFillingFgOpacity: return int(d.FillingFgOpacity);
    case akFillingBgColor: return int(d.FillingBgColor);
    case akFillingBgOpacity: return int(d.FillingBgOpacity);
    case akFillingCustomDefLink: return d.CustomFillingDefLink;
    case akFillingCustomDefNumber: return int(d.CustomFillingDefNumber);
    case akFillingCustomZoomWidth: return double(d.CustomFillingZoomWidth);
    case akFillingCustomZoomHeight: return double(d.CustomFillingZoomHeight);
    case akFillingCustomZoomLock: return true;
    case akFillingCustomMoveY: return double(d.CustomFillingMoveY);
    case akFillingCustomMoveX: return double(d.CustomFillingMoveX);
    case akFillingCustomUnit: return int(d.CustomFillingUnit);
    case akFillingCustomAngle: return double(d.CustomFillingAngle);
    case akFillingCustomOwnOutlineWidth: return OwnAttribValue(fo, oaOutlineWidth);
    case akFillingCustomOwnOutlineColor: return OwnAttribValue(fo, oaOutlineColor);
    case akFillingCustomOwnOutlineOpacity: return OwnAttribValue(fo, oaOutlineOpacity);
    case akFillingCustomOwnFillingColor: return OwnAttribValue(fo, oaFillingColor);
    case akFillingCustomOwnFillingOpacity: return OwnAttribValue(fo, oaFillingOpacity);
    case akFillingCustomTextAdaptation: return int(fo.TextAdaptation);
    default: return TGrfObject::GetAttributeByKind(Kind);
    }
}

// Writes into the object's own record, with no regard to FAttributeApplyStyle or to the current
// mode, so a custom field can be set while the standard part is in use.
void tObjAreaDisplay::SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value)
{
    TAreaDisplay& d = FDisplay;
    const TAreaDisplay& def = DefaultAreaDisplay();
    const auto i = [&Value] { return int(VarToInt64(Value)); };
    // Takes the number by way of text and falls back to the given default when the text is no
    // number: an unreadable zoom width becomes the default zoom width and does not turn into zero.
    const auto f = [&Value](float Default) { return float(StrToFloatDefDot(VarToStr(Value), Default)); };
    TOwnAttribs& lo = d.CustomOutlineOwnAttribs;
    TOwnAttribs& fo = d.CustomFillingOwnAttribs;
    switch (Kind) {
    case akLineMode: d.OutlineMode = tDisplayMode(i()); break;
    case akLineDashStyle: d.OutlineDashStyle = TMCDashStyle(i()); break;
    case akLineWidth: d.OutlineWidth = MapSizeFromAttr(Value); break;
    case akLineColor: d.OutlineColor = TPaletteColor(i()); break;
    case akLineOpacity: d.OutlineOpacity = TOpacity(i()); break;
    case akLineDashCap: d.OutlineDashCap = TMCDashCapStyle(i()); break;
    case akLineCustomDefLink: d.CustomOutlineDefLink = VarToStr(Value); break;
    case akLineCustomDefNumber: d.CustomOutlineDefNumber = i(); break;
    case akLineCustomZoomWidth: d.CustomOutlineZoomWidth = f(def.CustomOutlineZoomWidth); break;
    case akLineCustomZoomLength: d.CustomOutlineZoomLength = f(def.CustomOutlineZoomLength); break;
    case akLineCustomUnit: d.CustomOutlineUnit = TMapUnit(i()); break;
    case akLineCustomLayout: d.CustomOutlineLayout = TLineLayout(i()); break;
    case akLineCustomOwnOutlineWidth: SetOwnAttribValue(lo, oaOutlineWidth, Value); break;
    case akLineCustomOwnOutlineColor: SetOwnAttribValue(lo, oaOutlineColor, Value); break;
    case akLineCustomOwnOutlineOpacity: SetOwnAttribValue(lo, oaOutlineOpacity, Value); break;
    case akLineCustomOwnFillingColor: SetOwnAttribValue(lo, oaFillingColor, Value); break;
    case akLineCustomOwnFillingOpacity: SetOwnAttribValue(lo, oaFillingOpacity, Value); break;
    case akLineCustomTextAdaptation: lo.TextAdaptation = TTextAdaptation(i()); break;
    case akFillingMode: d.FillingMode = tDisplayMode(i()); break;
    case akFillingHatchStyle: d.FillingHatchStyle = TMCHatchStyle(i()); break;
    case akFillingHatchSize: d.FillingHatchSize = MapSizeFromAttr(Value); break;
    case akFillingHatchAngle: d.FillingHatchAngle = f(def.FillingHatchAngle); break;
    case akFillingFgColor: d.FillingFgColor = TPaletteColor(i()); break;
    case akFillingFgOpacity: d.FillingFgOpacity = TOpacity(i()); break;
    case akFillingBgColor: d.FillingBgColor = TPaletteColor(i()); break;
    case akFillingBgOpacity: d.FillingBgOpacity = TOpacity(i()); break;
    case akFillingCustomDefLink: d.CustomFillingDefLink = VarToStr(Value); break;
    case akFillingCustomDefNumber: d.CustomFillingDefNumber = i(); break;
    case akFillingCustomZoomWidth: d.CustomFillingZoomWidth = f(def.CustomFillingZoomWidth); break;
    case akFillingCustomZoomHeight: d.CustomFillingZoomHeight = f(def.CustomFillingZoomHeight); break;
    // The two shifts are converted directly, without the fallback to a default that the zooms and
    // angles have.
    case akFillingCustomMoveY: d.CustomFillingMoveY = float(VarToFloat(Value)); break;
    case akFillingCustomMoveX: d.CustomFillingMoveX = float(VarToFloat(Value)); break;
    case akFillingCustomUnit: d.CustomFillingUnit = TMapUnit(i()); break;
    case akFillingCustomAngle: d.CustomFillingAngle = f(def.CustomFillingAngle); break;
    case akFillingCustomOwnOutlineWidth: SetOwnAttribValue(fo, oaOutlineWidth, Value); break;
    case akFillingCustomOwnOutlineColor: SetOwnAttribValue(fo, oaOutlineColor, Value); break;
    case akFillingCustomOwnOutlineOpacity: SetOwnAttribValue(fo, oaOutlineOpacity, Value); break;
    case akFillingCustomOwnFillingColor: SetOwnAttribValue(fo, oaFillingColor, Value); break;
    case akFillingCustomOwnFillingOpacity: SetOwnAttribValue(fo, oaFillingOpacity, Value); break;
    case akFillingCustomTextAdaptation: fo.TextAdaptation = TTextAdaptation(i()); break;
    default: TGrfObject::SetAttributeByKind(Kind, Value); break;
    }
}

// Scales only sizes given in meters; sizes in other units keep their value. With Zoom 2, an
// outline width of 0.5 in muMeter becomes 1, while the same 0.5 in another unit stays. For the
// custom parts the unit decides about both zoom factors together; shifts and angles are not
// touched.
void tObjAreaDisplay::ZoomDisplayAttribs(double Zoom)
{
    TAreaDisplay& d = FDisplay;
    if (d.OutlineWidth.Units == muMeter)
        d.OutlineWidth.Size *= Zoom;
    if (d.CustomOutlineUnit == muMeter) {
        d.CustomOutlineZoomWidth = float(d.CustomOutlineZoomWidth * Zoom);
        d.CustomOutlineZoomLength = float(d.CustomOutlineZoomLength * Zoom);
    }
    if (d.FillingHatchSize.Units == muMeter)
        d.FillingHatchSize.Size *= Zoom;
    if (d.CustomFillingUnit == muMeter) {
        d.CustomFillingZoomWidth = float(d.CustomFillingZoomWidth * Zoom);
        d.CustomFillingZoomHeight = float(d.CustomFillingZoomHeight * Zoom);
    }
}

// Lays the own attributes over the display, each value only when its Use flag is set. Standard
// parts take the values into their plain fields, custom parts merge them into their own
// attributes, and a part in another mode is left alone.
void tObjAreaDisplay::SetOwnAttribs(const TOwnAttribs& Value)
{
    TAreaDisplay& d = FDisplay;
    // Tells MergeOwnAttribs whether the target is an ordinary object or some other definition,
    // such as a style.
    const bool ordinary = FDefinition == gdObject;
    if (d.OutlineMode == dmStandard) {
        // A width given from outside also makes the line solid, replacing the dash style that was
        // set.
        if (Value.UseOutlineWidth) {
            d.OutlineDashStyle = dsSolid;
            d.OutlineWidth = Value.OutlineWidth;
        }
        if (Value.UseOutlineColor)
            d.OutlineColor = Value.OutlineColor;
        if (Value.UseOutlineOpacity)
            d.OutlineOpacity = Value.OutlineOpacity;
    } else if (d.OutlineMode == dmCustom)
        MergeOwnAttribs(d.CustomOutlineOwnAttribs, Value, ordinary);
    if (d.FillingMode == dmStandard) {
        // A patterned hatch takes the outline values as its foreground and the filling values as
        // its background. A solid one shows its foreground, so the filling values go there and the
        // outline values are not used. With outline colour 5 and filling colour 9, a pattern gets
        // foreground 5 and background 9, while a solid filling gets foreground 9 and keeps its
        // background.
        if (d.FillingHatchStyle != hsSolid) {
            if (Value.UseOutlineColor)
                d.FillingFgColor = Value.OutlineColor;
            if (Value.UseOutlineOpacity)
                d.FillingFgOpacity = Value.OutlineOpacity;
            if (Value.UseFillingColor)
                d.FillingBgColor = Value.FillingColor;
            if (Value.UseFillingOpacity)
                d.FillingBgOpacity = Value.FillingOpacity;
        } else {
            if (Value.UseFillingColor)
                d.FillingFgColor = Value.FillingColor;
            if (Value.UseFillingOpacity)
                d.FillingFgOpacity = Value.FillingOpacity;
        }
    } else if (d.FillingMode == dmCustom)
        MergeOwnAttribs(d.CustomFillingOwnAttribs, Value, ordinary);
}

// Reports the definitions that the display refers to, 135 going with the outline and 136 with the
// filling. Only parts in custom mode are reported; a link left in an unused custom part is passed
// over, although SaveDisplay still stores it.
void tObjAreaDisplay::ChangeDefs(const TChangeDefsCallBack& CallBack, void* Cookie, bool& Abort)
{
    if (!CallBack)
        return;
    if (FDisplay.OutlineMode == dmCustom)
        CallBack(135, FDisplay.CustomOutlineDefLink, FDisplay.CustomOutlineDefNumber, Cookie, Abort);
    if (FDisplay.FillingMode == dmCustom)
        CallBack(136, FDisplay.CustomFillingDefLink, FDisplay.CustomFillingDefNumber, Cookie, Abort);
}
