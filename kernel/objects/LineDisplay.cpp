/*
 * Holds an object's line display in FDisplay and carries it between streams, attribute values and
 * the information text. The standard and the custom line have separate fields, and LineMode says
 * which of them is in force. SaveDisplay writes the one current section layout; LoadDisplay first
 * tries a per-thread memo and otherwise runs ReadDisplaySection, which understands versions 0 to
 * 6. SameLineDisplay serves both ExistDisplay and the memo, so a new field has to be added there
 * as well as to saving and reading, or its changes go unnoticed.
 */
#include "kernel/objects/LineDisplay.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Variants.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectCast.h"

#include <QVarLengthArray>
#include <bit>
#include <cstring>

const std::array<QString, 3> DisplayModeNames = {QStringLiteral("nezobrazovat"), QStringLiteral("standardní"),
                                                 QStringLiteral("uživatelský")};
const std::array<QString, 3> LineLayoutNames = {QStringLiteral("oříznutá"), QStringLiteral("přizpůsobená"),
                                                QStringLiteral("natažená")};

namespace {

// Written by SaveDisplay as the first byte. A changed layout needs a higher number and a reading
// case of its own, as the default case of ReadDisplaySection reads what SaveDisplay writes now.
// Version 0 is never stored: it stands for an object whose FVersion is null.
constexpr uint8_t LineDisplayVersion = 6;

} // namespace

// The position is the code stored by versions 0 and 1, so the order is part of the file format and
// must not change. Styles 4, 8 and 12 have no old code: code 4 gives style 5 and code 12 gives
// style 15.
const std::array<TMCDashStyle, 13> LegacyDashStyles = {
    TMCDashStyle(0), TMCDashStyle(1),  TMCDashStyle(2),  TMCDashStyle(3),  TMCDashStyle(5),
    TMCDashStyle(6), TMCDashStyle(7),  TMCDashStyle(9),  TMCDashStyle(10), TMCDashStyle(11),
    TMCDashStyle(13), TMCDashStyle(14), TMCDashStyle(15)};

// Values count even when their use flag is off: two records that both leave the filling colour
// unused still differ if the stored colours do.
bool SameOwnAttribs(const TOwnAttribs& A, const TOwnAttribs& B)
{
    return A.UseOutlineWidth == B.UseOutlineWidth && A.UseOutlineColor == B.UseOutlineColor
           && A.UseOutlineOpacity == B.UseOutlineOpacity && A.UseFillingColor == B.UseFillingColor
           && A.UseFillingOpacity == B.UseFillingOpacity && A.OutlineWidth == B.OutlineWidth
           && A.OutlineColor == B.OutlineColor && A.OutlineOpacity == B.OutlineOpacity
           && A.FillingColor == B.FillingColor && A.FillingOpacity == B.FillingOpacity
           && A.TextAdaptation == B.TextAdaptation;
}

namespace {

TOwnAttribs MakeDefaultOwnAttribs()
{
    TOwnAttribs a;
    a.OutlineWidth = TMapSize{1.0, muPixel};
    a.OutlineOpacity = 255;
    a.FillingOpacity = 255;
    return a;
}

TMCLineCapZoom ReadCapZoom(TSectionReader& R)
{
    TMCLineCapZoom z;
    z.Width = TMCLineCapWidth(R.Enum(lcwLarge, lcwStandard, "LineCapZoom.Width"));
    z.Height = TMCLineCapHeight(R.Enum(lchLarge, lchStandard, "LineCapZoom.Height"));
    return z;
}

void WriteCapZoom(TStreamWriter& W, const TMCLineCapZoom& Z)
{
    W.U8(uint8_t(Z.Width));
    W.U8(uint8_t(Z.Height));
}

} // namespace

// The zooms are compared exactly, as floats. A NaN zoom is unequal even to itself, so such a
// display always counts as existing and never matches the memo.
bool SameLineDisplay(const TLineDisplay& A, const TLineDisplay& B)
{
    return A.LineMode == B.LineMode && A.CustomDefLink == B.CustomDefLink && A.CustomDefNumber == B.CustomDefNumber
           && A.CustomZoomWidth == B.CustomZoomWidth && A.CustomZoomLength == B.CustomZoomLength
           && A.CustomUnit == B.CustomUnit && A.CustomLayout == B.CustomLayout
           && SameOwnAttribs(A.CustomOwnAttribs, B.CustomOwnAttribs) && A.LineDashStyle == B.LineDashStyle
           && A.LineWidth == B.LineWidth && A.LineColor == B.LineColor && A.LineOpacity == B.LineOpacity
           && A.LineStartCap == B.LineStartCap && A.LineStartCapZoom == B.LineStartCapZoom
           && A.LineStartCapShift == B.LineStartCapShift && A.LineEndCap == B.LineEndCap
           && A.LineEndCapZoom == B.LineEndCapZoom && A.LineEndCapShift == B.LineEndCapShift
           && A.LineDashCap == B.LineDashCap;
}

const TOwnAttribs& DefaultOwnAttribs()
{
    // Built once, on the first call, even if several threads arrive together; a namespace constant
    // could still be unset when another file's static initialiser needs it.
    static const TOwnAttribs d = MakeDefaultOwnAttribs();
    return d;
}

const TLineDisplay& DefaultLineDisplay()
{
    static const TLineDisplay d = [] {
        TLineDisplay r;
        r.CustomOwnAttribs = DefaultOwnAttribs();
        return r;
    }();
    return d;
}

// The width goes out as text with its unit, the others as numbers with -1 for not used. 0 could
// not serve for that, being a colour and an opacity in its own right.
QVariant OwnAttribValue(const TOwnAttribs& A, TOwnAttribItem Item)
{
    switch (Item) {
    case oaOutlineWidth:
        return MapSizeToStr(OwnWidthToAttr(A.UseOutlineWidth, A.OutlineWidth));
    case oaOutlineColor:
        return A.UseOutlineColor ? QVariant(int(A.OutlineColor)) : QVariant(-1);
    case oaOutlineOpacity:
        return A.UseOutlineOpacity ? QVariant(int(A.OutlineOpacity)) : QVariant(-1);
    case oaFillingColor:
        return A.UseFillingColor ? QVariant(int(A.FillingColor)) : QVariant(-1);
    case oaFillingOpacity:
        return A.UseFillingOpacity ? QVariant(int(A.FillingOpacity)) : QVariant(-1);
    }
    return QVariant();
}

void SetOwnAttribValue(TOwnAttribs& A, TOwnAttribItem Item, const QVariant& Value)
{
    if (Item == oaOutlineWidth) {
        // A is passed for its flag, and its OutlineWidth as the size to fill. "0.5 px" becomes
        // size 0.5 with unit byte 3, which sets the flag and stores TMapUnit 2.
        AttrToOwnWidth(StrToMapSize(VarToStr(Value)), A, A.OutlineWidth);
        return;
    }
    const qint64 v = VarToInt64(Value);
    const bool use = v >= 0;
    // A negative number switches the value off and puts the default back in its place, so no
    // leftover makes the record differ in SameOwnAttribs. Opacity 128 is stored as used; -1 clears
    // the flag and stores 255.
    const TOwnAttribs& d = DefaultOwnAttribs();
    switch (Item) {
    case oaOutlineColor:
        A.UseOutlineColor = use;
        A.OutlineColor = use ? TPaletteColor(v) : d.OutlineColor;
        break;
    case oaOutlineOpacity:
        A.UseOutlineOpacity = use;
        A.OutlineOpacity = use ? TOpacity(v) : d.OutlineOpacity;
        break;
    case oaFillingColor:
        A.UseFillingColor = use;
        A.FillingColor = use ? TPaletteColor(v) : d.FillingColor;
        break;
    case oaFillingOpacity:
        A.UseFillingOpacity = use;
        A.FillingOpacity = use ? TOpacity(v) : d.FillingOpacity;
        break;
    case oaOutlineWidth:
        break;
    }
}

// ---- TObjLineDisplay ----------------------------------------------------------------

void TObjLineDisplay::Assign(const IMapObject& Source)
{
    TGrfObject::Assign(Source);
    FDisplay = ObjectAs<IObjLineDisplay>(Source, "the source carries no line display").GetDisplay();
}

void TObjLineDisplay::ClearDisplay()
{
    TGrfObject::ClearDisplay();
    FDisplay = DefaultLineDisplay();
}

// Measured against the defaults: an object whose fields were set back to them one by one counts as
// having no display of its own.
bool TObjLineDisplay::ExistDisplay() { return !SameLineDisplay(FDisplay, DefaultLineDisplay()); }

// The order of the calls is the version 6 layout and has to match the default case of
// ReadDisplaySection step by step. Both the standard and the custom fields are written whatever
// LineMode is, so the part not in force survives a save.
void TObjLineDisplay::SaveDisplay(IStream& Data)
{
    const TLineDisplay& d = FDisplay;
    TStreamWriter W = DynWriter(Data);
    W.U8(LineDisplayVersion);
    W.U8(d.LineMode);
    W.U8(d.LineDashStyle);
    WriteMapSize(W, d.LineWidth);
    W.U16(d.LineColor);
    W.U8(d.LineOpacity);
    W.U8(d.LineStartCap);
    WriteCapZoom(W, d.LineStartCapZoom);
    W.U8(d.LineStartCapShift);
    W.U8(d.LineEndCap);
    WriteCapZoom(W, d.LineEndCapZoom);
    W.U8(d.LineEndCapShift);
    W.U8(d.LineDashCap);
    WriteUtf16Text(W, d.CustomDefLink);
    W.I32(d.CustomDefNumber);
    W.U32(std::bit_cast<uint32_t>(d.CustomZoomWidth));
    W.U32(std::bit_cast<uint32_t>(d.CustomZoomLength));
    W.U8(d.CustomUnit);
    W.U8(d.CustomLayout);
    WriteOwnAttribs(W, d.CustomOwnAttribs);
}

namespace {

// The last line display section read in full on this thread, with the
// display it was read over and the display it gave. A redraw loads one
// object after another, and the lines of a map mostly share their display
// byte for byte.
struct TDisplaySectionMemo
{
    bool Valid = false;
    // Part of the key because a section need not set each field: version 3 in standard mode leaves
    // the custom fields alone, so its result depends on the display underneath.
    TLineDisplay Before;
    TLineDisplay After;
    QByteArray Bytes;
};

TDisplaySectionMemo& DisplayMemo()
{
    // One memo per thread, so loading on several threads needs no lock here and no thread sees
    // another's entry.
    thread_local TDisplaySectionMemo memo;
    return memo;
}

} // namespace

void TObjLineDisplay::LoadDisplay(IStream& Data)
{
    // Only sections of version 3 on are remembered: older ones name a style
    // that the object takes as well. The same bytes read over the same
    // display give the same display, so a section that repeats the last one
    // is passed over.
    TDisplaySectionMemo& memo = DisplayMemo();
    if (!FVersion.IsNull() && memo.Valid && SameLineDisplay(FDisplay, memo.Before)) {
        // Matching these n bytes is enough. From version 3 on the path through ReadDisplaySection
        // depends on the section's own bytes, so a section that starts with them also ends with
        // them.
        const qsizetype n = memo.Bytes.size();
        // A stream in memory is compared in place.
        if (TMemoryIStream* memory = Data.AsMemory()) {
            // A hit leaves the stream after the n bytes, as a full read would; a miss goes back to
            // start for the read below.
            const int64_t start = memory->Position();
            const char* here = memory->Take(n);
            if (here && std::memcmp(here, memo.Bytes.constData(), size_t(n)) == 0) {
                FDisplay = memo.After;
                return;
            }
            memory->Seek(start, IStream::STREAM_SEEK_SET);
        } else {
            const int64_t start = Data.Seek(0, IStream::STREAM_SEEK_CUR);
            // Up to 128 bytes stay on the stack; a longer section takes heap memory. A short read
            // counts as a miss.
            QVarLengthArray<char, 128> bytes(n);
            if (Data.Read(bytes.data(), n) == n &&
                std::memcmp(bytes.data(), memo.Bytes.constData(), size_t(n)) == 0) {
                FDisplay = memo.After;
                return;
            }
            Data.Seek(start, IStream::STREAM_SEEK_SET);
        }
    }
    // Version 0 calls SetStyle while it reads, which the memo could not repeat, so it is neither
    // looked up nor stored.
    if (FVersion.IsNull()) {
        TSectionReader R(Data, *this);
        ReadDisplaySection(R);
        return;
    }
    // Copied now, since the read writes straight into FDisplay and the memo needs what was there
    // before.
    const TLineDisplay before = FDisplay;
    const int64_t start = Data.Seek(0, IStream::STREAM_SEEK_CUR);
    int warnings = 0;
    {
        TSectionReader R(Data, *this);
        ReadDisplaySection(R);
        warnings = R.Warnings();
    }
    const int64_t end = Data.Seek(0, IStream::STREAM_SEEK_CUR);
    // Needed for the test end < size below. A section that ends exactly where the stream does
    // cannot be told from one cut short, so it is not remembered either.
    const int64_t size = Data.Seek(0, IStream::STREAM_SEEK_END);
    Data.Seek(start, IStream::STREAM_SEEK_SET);
    // Read from the bytes again, because ReadDisplaySection keeps the version to itself. Versions
    // 1 and 2 set a style as well and are left out.
    uint8_t version = 0;
    // A section that logged a value out of range, or that the stream ended
    // in (its missing values read as zeros), is read again every time.
    if (warnings == 0 && end < size && end - start <= 1024 && Data.Read(&version, 1) == 1 && version >= 3) {
        // The version byte has already been taken from the stream, so it is put in by hand and the
        // read fetches one byte less: for a section of 60 bytes, 59 from index 1.
        QByteArray bytes(qsizetype(end - start), Qt::Uninitialized);
        bytes[0] = char(version);
        if (Data.Read(bytes.data() + 1, end - start - 1) == end - start - 1) {
            // The entry changes only once the bytes are complete, so a failed read leaves the
            // former one whole.
            memo.Valid = true;
            memo.Before = before;
            memo.After = FDisplay;
            memo.Bytes = bytes;
        }
    }
    // Back to the end of the section, whether it was stored or not: what follows in the stream is
    // read from here.
    Data.Seek(end, IStream::STREAM_SEEK_SET);
}

void TObjLineDisplay::ReadDisplaySection(TSectionReader& R)
{
    // A null FVersion means there is no version byte; taking one would eat the start of the style
    // name.
    const uint8_t version = FVersion.IsNull() ? 0 : R.U8();
    // Refused before FDisplay is touched, as a higher number means a layout this code cannot
    // follow.
    if (version > LineDisplayVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze zobrazovacích atributů (%1)").arg(version));
    // The fields are filled in place. What a version does not hold keeps its earlier value unless
    // a default is set below.
    TLineDisplay& d = FDisplay;

    const auto readMode = [&] { d.LineMode = tDisplayMode(R.Enum(dmCustom, dmStandard, "LineMode")); };
    const auto readDash = [&](bool Legacy) {
        if (!Legacy) {
            d.LineDashStyle = TMCDashStyle(R.Enum(dsThinestDashDotDot, dsSolid, "LineDashStyle"));
            return;
        }
        // The limit is the last index of the table, 12, which keeps the lookup inside it.
        const uint8_t code = R.Enum(uint8_t(std::size(LegacyDashStyles) - 1), 0, "LineDashStyle");
        d.LineDashStyle = LegacyDashStyles[code];
    };
    const auto readCap = [&](const char* Field) { return TMCLineCapStyle(R.Enum(lcFillRightFlag, lcNone, Field)); };
    const auto readShift = [&](const char* Field) { return TMcLineCapShift(R.Enum(lcsOuther, lcsCenter, Field)); };
    // Dash, width, colour, opacity, both caps with zoom and shift, dash cap:
    // the standard part of versions 1 to 4 (version 0 has no cap zooms or
    // shifts).
    const auto readStandard = [&](bool LegacyDash, bool CapDetails) {
        readDash(LegacyDash);
        // Sections before version 6 have a byte here, and another after the dash cap, that is not
        // used; SaveDisplay writes neither. Both skips are needed to keep the fields after them in
        // step.
        if (version < 6)
            R.Skip(1);
        d.LineWidth = R.MapSize("LineWidth");
        d.LineColor = R.U16();
        d.LineOpacity = R.U8();
        d.LineStartCap = readCap("LineStartCap");
        if (CapDetails) {
            d.LineStartCapZoom = ReadCapZoom(R);
            d.LineStartCapShift = readShift("LineStartCapShift");
        } else {
            // Set outright, as otherwise the zoom and shift of the display read over would stay.
            d.LineStartCapZoom = {lcwStandard, lchStandard};
            d.LineStartCapShift = lcsCenter;
        }
        d.LineEndCap = readCap("LineEndCap");
        if (CapDetails) {
            d.LineEndCapZoom = ReadCapZoom(R);
            d.LineEndCapShift = readShift("LineEndCapShift");
        } else {
            d.LineEndCapZoom = {lcwStandard, lchStandard};
            d.LineEndCapShift = lcsCenter;
        }
        d.LineDashCap = TMCDashCapStyle(R.Enum(dcTriangle, dcFlat, "LineDashCap"));
        if (version < 6)
            R.Skip(1);
    };
    const auto readLayout = [&] { d.CustomLayout = TLineLayout(R.Enum(llStretched, llTrim, "CustomLayout")); };
    const auto readZooms = [&] {
        d.CustomZoomWidth = R.F32();
        d.CustomZoomLength = R.F32();
    };
    // The user part of versions 1 to 4: link, number, three unused bytes,
    // zooms and layout.
    const auto readCustom = [&](bool ShortLink) {
        // Versions 1 and 2 hold the link as AnsiText8, versions 3 and 4 as AnsiText32; the wrong
        // form would put the number and the zooms out of step.
        d.CustomDefLink = ShortLink ? R.AnsiText8() : R.AnsiText32();
        d.CustomDefNumber = R.I32();
        R.Skip(3);
        readZooms();
        readLayout();
    };
    // Versions 0 to 2 start with the style name of theme 0; an ordinary
    // object with a style takes its display from the style.
    const auto readStyleName = [&] {
        const QString name = R.AnsiText8();
        SetStyle(0, name);
        // True means that display fields follow. A style definition has them even with a name; for
        // another object with a name nothing more is read and FDisplay stays as it was.
        return name.isEmpty() || FDefinition == gdStyle;
    };

    switch (version) {
    case 0:
        if (!readStyleName())
            return;
        readMode();
        readStandard(true, false);
        return;
    case 1:
    case 2:
    case 3:
        // The version test comes first so that version 3, which has no style name, does not read
        // one.
        if (version < 3 && !readStyleName())
            return;
        readMode();
        // Only the part that the mode uses is in the stream; with dmNone nothing follows. From
        // version 4 on both parts are present whatever the mode.
        if (d.LineMode == dmStandard)
            readStandard(version == 1, true);
        else if (d.LineMode == dmCustom)
            readCustom(version < 3);
        return;
    case 4:
        readMode();
        readStandard(false, true);
        readCustom(false);
        return;
    case 5: {
        readMode();
        readStandard(false, true);
        d.CustomDefLink = R.AnsiText32();
        d.CustomDefNumber = R.I32();
        TOwnAttribs& own = d.CustomOwnAttribs;
        // Version 5 has one flag, one colour and one opacity, which go to outline and filling
        // alike: flag set, colour 7 and opacity 128 give both of them colour 7 and opacity 128.
        own.UseOutlineColor = R.Bool();
        own.OutlineColor = R.U16();
        own.OutlineOpacity = R.U8();
        own.UseFillingColor = own.UseOutlineColor;
        own.FillingColor = own.OutlineColor;
        own.FillingOpacity = own.OutlineOpacity;
        readZooms();
        d.CustomUnit = TMapUnit(R.Enum(muDynamic, muMeter, "CustomUnit"));
        readLayout();
        return;
    }
    default:
        readMode();
        readStandard(false, true);
        d.CustomDefLink = R.Utf16Text();
        d.CustomDefNumber = R.I32();
        readZooms();
        d.CustomUnit = TMapUnit(R.Enum(muDynamic, muMeter, "CustomUnit"));
        readLayout();
        d.CustomOwnAttribs = R.OwnAttribs("CustomOwnAttribs");
        return;
    }
}

void TObjLineDisplay::InfoDisplay(QStringList& Info)
{
    const TLineDisplay& d = FDisplay;
    const auto add = [&Info](const char* Head, const QString& Value) { Info.append(QString::fromUtf8(Head) + Value); };
    // The return type is spelled out because, with Qt's string builder turned on, a deduced one
    // would be an unfinished concatenation that refers to temporaries already gone.
    const auto size = [](const TMapSize& s) -> QString { return FloatToStrDot(3, s.Size) + QLatin1Char(' ') + MapUnitSigns[s.Units]; };
    const auto zoom = [](double z) -> QString { return FloatToStrGrouped(2, false, z) + QStringLiteral(" x"); };
    const auto capLines = [&](const char* First, TMCLineCapStyle Cap, const TMCLineCapZoom& Zoom,
                              TMcLineCapShift Shift) {
        add(First, LineCapStyleNames[Cap]);
        add("  Protažení rozšíření čepičky: ", LineCapWidthNames[Zoom.Width] + QStringLiteral(", ")
                                                   + LineCapHeightNames[Zoom.Height]);
        add("  Umístění čepičky: ", LineCapShiftNames[Shift]);
    };
    add("Mód obrysu: ", DisplayModeNames[d.LineMode]);
    add("Standardní čára", QString());
    add("  Vzorek čáry: ", DashStyleNames[d.LineDashStyle]);
    add("  Šířka obrysu: ", size(d.LineWidth));
    add("  Barva vzoru: ", QString::number(d.LineColor));
    add("  Krytí vzoru: ", OpacityToStr(d.LineOpacity));
    capLines("  Tvar čepičky začátku čáry: ", d.LineStartCap, d.LineStartCapZoom, d.LineStartCapShift);
    capLines("  Tvar čepičky konce čáry: ", d.LineEndCap, d.LineEndCapZoom, d.LineEndCapShift);
    add("  Tvar pera: ", DashCapStyleNames[d.LineDashCap]);
    add("Uživatelská čára", QString());
    add("  Identifikátor připojeného souboru: ", d.CustomDefLink);
    add("  Index uživatelské čáry: ", QString::number(d.CustomDefNumber));
    add("  Zvětšení šířky čáry: ", zoom(d.CustomZoomWidth));
    add("  Zvětšení délky elementu čáry: ", zoom(d.CustomZoomLength));
    add("  Jednotky: ", MapUnitNames[d.CustomUnit]);
    add("  Mapování běžného úseku na čáru: ", LineLayoutNames[d.CustomLayout]);
    OwnAttribsToStrings(d.CustomOwnAttribs, Info);
}

TGrfAttrKinds TObjLineDisplay::GetAttrKinds() const
{
    TGrfAttrKinds k{akStyle, akCrossOutKind, akCrossOutLineWidth, akCrossOutLineColor, akCrossOutLineOpacity};
    // Runs over the enumeration, so a kind added between the two ends is offered at once and needs
    // a case in GetAttributeByKind and SetAttributeByKind.
    for (int i = akLineMode; i <= akLineCustomTextAdaptation; ++i)
        k.Include(TGrfAttrKind(i));
    for (int i = akLabelText; i <= akLabelOpacity; ++i)
        if (i != akLabelSymbolRotation)
            k.Include(TGrfAttrKind(i));
    return k;
}

QVariant TObjLineDisplay::GetAttributeByKind(TGrfAttrKind Kind)
{
    if (Kind < akLineMode || Kind > akLineCustomTextAdaptation)
        return TGrfObject::GetAttributeByKind(Kind);
    // A copy, because the style may be laid over it: the caller then sees the styled values while
    // FDisplay keeps the object's own.
    TLineDisplay d = FDisplay;
    if (FAttributeApplyStyle) {
        QString StyleName;
        StyleApplyDisp(AttributeDrawCfg(GetTable()), StyleName, TObjDisplayRef(d));
    }
    switch (Kind) {
    case akLineMode: return int(d.LineMode);
    case akLineDashStyle: return int(d.LineDashStyle);
    case akLineWidth: return MapSizeAttrValue(d.LineWidth);
    case akLineColor: return int(d.LineColor);
    case akLineOpacity: return int(d.LineOpacity);
    case akLineStartCapStyle: return int(d.LineStartCap);
    case akLineStartCapZoom: return int(d.LineStartCapZoom.Both());
    case akLineStartCapShift: return int(d.LineStartCapShift);
    case akLineEndCapStyle: return int(d.LineEndCap);
    case akLineEndCapZoom: return int(d.LineEndCapZoom.Both());
    case akLineEndCapShift: return int(d.LineEndCapShift);
    case akLineDashCap: return int(d.LineDashCap);
    case akLineCustomDefLink: return d.CustomDefLink;
    case akLineCustomDefNumber: return int(d.CustomDefNumber);
    case akLineCustomZoomWidth: return double(d.CustomZoomWidth);
    case akLineCustomZoomLength: return double(d.CustomZoomLength);
    case akLineCustomZoomLock: return true;
    case akLineCustomUnit: return int(d.CustomUnit);
    case akLineCustomLayout: return int(d.CustomLayout);
    case akLineCustomOwnOutlineWidth: return OwnAttribValue(d.CustomOwnAttribs, oaOutlineWidth);
    case akLineCustomOwnOutlineColor: return OwnAttribValue(d.CustomOwnAttribs, oaOutlineColor);
    case akLineCustomOwnOutlineOpacity: return OwnAttribValue(d.CustomOwnAttribs, oaOutlineOpacity);
    case akLineCustomOwnFillingColor: return OwnAttribValue(d.CustomOwnAttribs, oaFillingColor);
    case akLineCustomOwnFillingOpacity: return OwnAttribValue(d.CustomOwnAttribs, oaFillingOpacity);
    case akLineCustomTextAdaptation: return int(d.CustomOwnAttribs.TextAdaptation);
    default: return QVariant();
    }
}

void TObjLineDisplay::SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value)
{
    // Works on FDisplay itself, not on a styled copy. LineMode changes only through its own kind:
    // setting a custom link does not switch to the custom line.
    TLineDisplay& d = FDisplay;
    const auto i = [&Value] { return int(VarToInt64(Value)); };
    switch (Kind) {
    case akLineMode: d.LineMode = tDisplayMode(i()); break;
    case akLineDashStyle: d.LineDashStyle = TMCDashStyle(i()); break;
    case akLineWidth: d.LineWidth = MapSizeFromAttr(Value); break;
    case akLineColor: d.LineColor = TPaletteColor(i()); break;
    case akLineOpacity: d.LineOpacity = TOpacity(i()); break;
    case akLineStartCapStyle: d.LineStartCap = TMCLineCapStyle(i()); break;
    case akLineStartCapZoom: d.LineStartCapZoom = TMCLineCapZoom::FromBoth(uint16_t(i())); break;
    case akLineStartCapShift: d.LineStartCapShift = TMcLineCapShift(i()); break;
    case akLineEndCapStyle: d.LineEndCap = TMCLineCapStyle(i()); break;
    case akLineEndCapZoom: d.LineEndCapZoom = TMCLineCapZoom::FromBoth(uint16_t(i())); break;
    case akLineEndCapShift: d.LineEndCapShift = TMcLineCapShift(i()); break;
    case akLineDashCap: d.LineDashCap = TMCDashCapStyle(i()); break;
    case akLineCustomDefLink: d.CustomDefLink = VarToStr(Value); break;
    case akLineCustomDefNumber: d.CustomDefNumber = i(); break;
    // Text that is not a number gives a zoom of 1.0, while "2.5" gives 2.5.
    case akLineCustomZoomWidth: d.CustomZoomWidth = float(StrToFloatDefDot(VarToStr(Value), 1.0)); break;
    case akLineCustomZoomLength: d.CustomZoomLength = float(StrToFloatDefDot(VarToStr(Value), 1.0)); break;
    case akLineCustomUnit: d.CustomUnit = TMapUnit(i()); break;
    case akLineCustomLayout: d.CustomLayout = TLineLayout(i()); break;
    case akLineCustomOwnOutlineWidth: SetOwnAttribValue(d.CustomOwnAttribs, oaOutlineWidth, Value); break;
    case akLineCustomOwnOutlineColor: SetOwnAttribValue(d.CustomOwnAttribs, oaOutlineColor, Value); break;
    case akLineCustomOwnOutlineOpacity: SetOwnAttribValue(d.CustomOwnAttribs, oaOutlineOpacity, Value); break;
    case akLineCustomOwnFillingColor: SetOwnAttribValue(d.CustomOwnAttribs, oaFillingColor, Value); break;
    case akLineCustomOwnFillingOpacity: SetOwnAttribValue(d.CustomOwnAttribs, oaFillingOpacity, Value); break;
    case akLineCustomTextAdaptation: d.CustomOwnAttribs.TextAdaptation = TTextAdaptation(i()); break;
    default: TGrfObject::SetAttributeByKind(Kind, Value); break;
    }
}

void TObjLineDisplay::ZoomDisplayAttribs(double Zoom)
{
    // Only widths in map metres grow with the zoom. With Zoom 2 a width of 0.5 m becomes 1 m, and
    // one of 3 px stays 3 px.
    if (FDisplay.LineWidth.Units == muMeter)
        FDisplay.LineWidth.Size *= Zoom;
    // One unit governs both custom zooms, so they are scaled together or not at all.
    if (FDisplay.CustomUnit == muMeter) {
        FDisplay.CustomZoomWidth = float(FDisplay.CustomZoomWidth * Zoom);
        FDisplay.CustomZoomLength = float(FDisplay.CustomZoomLength * Zoom);
    }
}

void TObjLineDisplay::SetOwnAttribs(const TOwnAttribs& Value)
{
    switch (FDisplay.LineMode) {
    case dmStandard:
        // A new width also makes the line solid. The standard line has no filling fields, so the
        // filling values are passed over here.
        if (Value.UseOutlineWidth) {
            FDisplay.LineDashStyle = dsSolid;
            FDisplay.LineWidth = Value.OutlineWidth;
        }
        if (Value.UseOutlineColor)
            FDisplay.LineColor = Value.OutlineColor;
        if (Value.UseOutlineOpacity)
            FDisplay.LineOpacity = Value.OutlineOpacity;
        break;
    case dmCustom:
        // For an ordinary object the flags are replaced, so a filling colour it had is no longer
        // used if Value sets only the outline colour. For other definitions, such as a style,
        // Value is added to what is there.
        MergeOwnAttribs(FDisplay.CustomOwnAttribs, Value, FDefinition == gdObject);
        break;
    case dmNone:
        break;
    }
}

void TObjLineDisplay::ChangeDefs(const TChangeDefsCallBack& CallBack, void* Cookie, bool& Abort)
{
    // Kind 135 is that of line definitions; a link kept while another mode is in force is not
    // reported. Link and number go in by reference, so what the callback changes is in the object
    // at once. The callback is tested because calling an empty std::function throws.
    if (FDisplay.LineMode == dmCustom && CallBack)
        CallBack(135, FDisplay.CustomDefLink, FDisplay.CustomDefNumber, Cookie, Abort);
}
