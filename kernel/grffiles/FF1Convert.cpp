// Entities of an older graphic file turned into graphic objects of the
// current form: identifier and attributes, the display bytes, centimetres
// into metres and each kind's body. Bodies are read only as far as their
// stored length reaches; an entity too short for its kind converts to
// nothing.
#include "kernel/grffiles/FF1GrfFile.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/Radix50.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/ObjectFactory.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// Bounds the member loops of ConvertGroup and ConvertPointDef, which otherwise run until a read
// fails.
constexpr int MaxMembers = 10000;
// Larger files are no raster images of the old format.
constexpr qint64 MaxPictureBytes = 256ll * 1024 * 1024;
// The font the old files named through a reference into the old program's
// memory, which nothing can read back.
const QString FF1FontName = QStringLiteral("Arial");

// Builds the value from little-endian bytes, so it depends on neither the host's byte order nor
// alignment: 2C 01 00 00 gives 300. Going through uint8_t stops a negative char from filling the
// upper bits. There is no bounds check, here or in the readers below, so the caller must have
// tested the length first.
int32_t i32(const QByteArray& B, int Pos)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(uint8_t(B[Pos + i])) << (8 * i);
    return int32_t(u);
}

uint16_t u16(const QByteArray& B, int Pos) { return uint16_t(uint8_t(B[Pos]) | (uint8_t(B[Pos + 1]) << 8)); }

uint8_t u8(const QByteArray& B, int Pos) { return uint8_t(B[Pos]); }

// NaN and infinity come back as 0, so a damaged body cannot carry them into angles or zooms.
double f64(const QByteArray& B, int Pos)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= uint64_t(uint8_t(B[Pos + i])) << (8 * i);
    double d;
    std::memcpy(&d, &u, sizeof d);
    return std::isfinite(d) ? d : 0.0;
}

// A 24-bit value whose top bit is a sign flag.
int32_t s24(const QByteArray& B, int Pos)
{
    const uint32_t v = uint32_t(uint8_t(B[Pos])) | uint32_t(uint8_t(B[Pos + 1])) << 8 |
                       uint32_t(uint8_t(B[Pos + 2])) << 16;
    // Sign and magnitude, not two's complement: 0x80000A is -10, and 0x800000 is plain 0.
    const int32_t m = int32_t(v & 0x7FFFFF);
    return (v & 0x800000) ? -m : m;
}

// A stored point in metres.
TMapCoordF coord(int32_t X, int32_t Y) { return TMapCoordF(std::abs(double(Y)) / 100.0, std::abs(double(X)) / 100.0); }

// X is stored before Y, four bytes each in centimetres. The signs are dropped by coord, so X
// -12345 and Y 67890 become 123.45 m and 678.90 m; code that needs a sign has to look at the raw
// integers.
TMapCoordF coordAt(const QByteArray& B, int Pos) { return coord(i32(B, Pos), i32(B, Pos + 4)); }

// Code 0 and codes above 4 fall back to a solid line.
TMCDashStyle dashOf(int Code)
{
    switch (Code) {
    case 1: return dsThickDash;
    case 2: return dsThickDot;
    case 3: return dsDashDot;
    case 4: return dsThickDashDotDot;
    default: return dsSolid;
    }
}

TMapSize pixels(double V) { return TMapSize{V, muPixel}; }
TMapSize meters(double V) { return TMapSize{V, muMeter}; }

// The description's 16 stored bytes: length byte, then up to 15 bytes.
QByteArray popis16(const tObjectVarRec& E)
{
    // Raw bytes are preferred when the record has them; otherwise the same layout is rebuilt from
    // the text, so "AB" becomes 2, 'A', 'B' and thirteen zeros. Either way the result is 16 bytes
    // long, which lets callers read numbers at fixed positions in it without a length test.
    if (E.TextPopisData.size() == 16)
        return E.TextPopisData;
    QByteArray b(16, '\0');
    b[0] = char(E.TextPopis.size());
    for (int i = 0; i < E.TextPopis.size() && i < 15; ++i)
        b[1 + i] = E.TextPopis[i];
    return b;
}

QString popisText(const tObjectVarRec& E) { return FF1OldSpecif(AnsiToWideStr(E.TextPopis)); }

QString countedText(const QByteArray& B, int Pos, int Max)
{
    if (Pos >= B.size())
        return QString();
    // The length byte is not taken at its word: it is cut to the field's width and to the bytes
    // that remain. With 20 bytes, Pos 17 and a stored length of 12, two characters are read.
    const int n = std::min<int>({uint8_t(B[Pos]), Max, int(B.size()) - Pos - 1});
    return AnsiToWideStr(B.mid(Pos + 1, n));
}

// A packed file date and time (date in the high word); false when it names
// no valid moment.
bool dosDateTime(uint32_t Packed, TDateTime& Result)
{
    // Seconds are stored halved, so a time word of 0x6C30 means 13:33:32. The bit fields can also
    // hold a month or day of 0 or an hour above 23, which is why the encoding may be refused;
    // ConvertIdt then uses the current time.
    const uint32_t date = Packed >> 16, time = Packed & 0xFFFF;
    const int year = 1980 + int(date >> 9), month = int((date >> 5) & 15), day = int(date & 31);
    const int hour = int(time >> 11), minute = int((time >> 5) & 63), second = int(time & 31) * 2;
    return TryEncodeDateTime(year, month, day, hour, minute, second, 0, Result);
}

// All four bounds must be positive and in order. Equal bounds pass, so an exactly horizontal or
// vertical line is still accepted.
bool validBounds(const tXMezniBody& M)
{
    return M.Xk > 0 && M.Yk > 0 && M.Xp > 0 && M.Yp > 0 && M.Xk >= M.Xp && M.Yk >= M.Yp;
}

int64_t gidOf(const tObjectVarRec& E)
{
    // 0 stands for no gid. A zero in the first link means none even when the second link is set.
    if (!E.StatusBit(ff1sbExtDB) || E.TablExtDB[0].Link == 0)
        return 0;
    // The second link is the high half: links 5 and 1 give 4294967301.
    return int64_t(E.TablExtDB[1].Link) * (int64_t(1) << 32) + int64_t(E.TablExtDB[0].Link);
}

void labelAndDescription(const tObjectVarRec& E, IGrfObject& Obj)
{
    auto oldTextDesc = [&] {
        QStringList parts;
        // The bytes are written as decimal numbers, "2;65;66;0;..." for the text "AB", so binary
        // content survives in a text attribute.
        for (const char c : popis16(E))
            parts << QString::number(uint8_t(c));
        Obj.SetAppData(QStringLiteral("OldTextDesc"), parts.join(QLatin1Char(';')));
    };
    // With this flag the 16 bytes are binary data rather than text, so they are kept as numbers
    // and the label is left blank. If a minimum height is flagged too, the first four bytes are
    // centimetres rounded to whole metres: 12345 gives "123".
    if (E.StatusBit(ff1sbDescriptionData)) {
        oldTextDesc();
        Obj.SetLabelText(0, QString());
        if (E.StatusBit(ff1sbMinHeight))
            Obj.SetAppData(QStringLiteral("minZ"), QString::number(std::llround(i32(popis16(E), 0) / 100.0)));
        return;
    }
    const QString label = popisText(E);
    Obj.SetLabelText(0, label);
    // A description that yields no label although it holds bytes is still kept in raw form, so its
    // content is not lost.
    if (label.isEmpty() && !E.TextPopis.isEmpty())
        oldTextDesc();
}

// The ratio of height to width of "W" in the font, measured at a fixed 96
// dpi so that it does not depend on the screen.
double letterRatio(const QString& FontName, TMapFontStyles Styles)
{
    // The one-pixel image only carries the resolution: 3780 dots per metre is about 96 dpi. The
    // metrics would otherwise follow the default screen.
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    QFont font(FontName);
    font.setPointSizeF(10);
    font.setBold(Styles.Contains(fsBold));
    font.setItalic(Styles.Contains(fsItalic));
    const QFontMetricsF metrics(font, &device);
    const double width = metrics.horizontalAdvance(QLatin1Char('W'));
    return width > 0 ? metrics.height() / width : 1.0;
}

TMapFontStyles fontStylesOf(uint8_t Bits)
{
    TMapFontStyles styles;
    // Relies on the enumerators from fsBold to fsStrikeOut being consecutive and equal to the
    // stored bit numbers; reordering the enumeration would change how old files are read.
    for (int b = fsBold; b <= fsStrikeOut; ++b)
        if (Bits & (1 << b))
            styles.Include(TMapFontStyle(b));
    return styles;
}

// The colour reference (red in the low byte) as its index in the basic
// palette of 16 colours; 0 when it is none of them.
int basicColorIndex(uint32_t ColorRef)
{
    // Loaded on the first call and shared by later ones.
    static const std::shared_ptr<TObjPalette> basic = [] {
        auto p = std::make_shared<TObjPalette>();
        p->LoadDefault16();
        return p;
    }();
    // Swaps red and blue, so a stored pure red 0x0000FF becomes 0xFF0000. The lookup then adds
    // full opacity, and a negative result for a colour not found is raised to 0.
    const uint32_t rgb = (ColorRef & 0xFF) << 16 | (ColorRef & 0xFF00) | ((ColorRef >> 16) & 0xFF);
    return std::max(basic->ColorIndex(0xFF000000u | rgb), 0);
}

} // namespace

// The place of a rotated text's origin on the text, per axis.
enum tTextPosition : uint8_t { LeftText, CenterText, RightText, TopText, BottomText };

// The converters call this right after creating an object, and some read the result back:
// ConvertLine compares the converted Specif with the number, and ConvertSpecialPoint tests the
// Specif for 0. The stored Specif is also kept as an attribute beside the converted one.
void TFF1GrfFile::ConvertIdt(const tObjectVarRec& E, const IMapObjectPtr& Obj)
{
    Obj->SetLevel(E.Id.Vrstva);
    const auto grf = std::dynamic_pointer_cast<IGrfObject>(Obj);
    if (grf && E.Id.Druh == 254 && E.StatusBit(ff1sbIsHole))
        grf->SetAppData(QStringLiteral("Hole"), QStringLiteral("1"));
    if (grf)
        grf->SetAppData(QStringLiteral("SavedFFSpecif"), FF1SavedSpecif(E.Id.Specif));
    QString oldSpecif;
    Obj->SetSpecif(FF1SpecifNumber(E.Id.Druh, E.StatusBit(ff1sbEncodedSpecif), E.Id.Specif, FEncodeSpec, oldSpecif));
    if (grf && !oldSpecif.isEmpty())
        grf->SetAppData(QStringLiteral("OldSpecif"), oldSpecif);
    Obj->SetNumber(E.Id.Cislo);
    if (grf) {
        // Has to follow the setting of level, Specif and number, since it records the identifier
        // as it stands at this moment.
        grf->AddIdtHistory(Obj->GetIdt());
        // Kind 249 keeps its converted Specif and number in the two stores; other kinds keep their
        // old kind number, which the new object's type does not tell, as 249 and 255 both become
        // lines.
        if (E.Id.Druh == 249) {
            grf->SetStore1(Obj->GetSpecif());
            grf->SetStore2(Obj->GetNumber());
        } else {
            grf->SetStore1(E.Id.Druh);
        }
    }
    TDateTime time = 0;
    if (!dosDateTime(E.DTime, time))
        time = Now();
    Obj->SetCreationTime(time);
    Obj->SetUpdateTime(time);
}

// Picks the converter by the old kind. Kinds 240 and 241 give nothing here, because they are
// members that ConvertPointDef and ConvertGroup look up themselves. Callers must expect null for
// records with state 255, unknown kinds and failed conversions.
IMapObjectPtr TFF1GrfFile::GetGrfObj(const tObjectVarRec* aObj)
{
    if (!aObj || aObj->Stav == 255)
        return nullptr;
    switch (aObj->Id.Druh) {
    case 242: return ConvertPointDef(*aObj);
    case 243: case 253: return ConvertPoint(*aObj);
    case 244: return ConvertGroup(*aObj, nullptr);
    case 245: return ConvertDimension(*aObj);
    case 246: return ConvertArc(*aObj);
    case 247: return ConvertSpecialPoint(*aObj);
    case 248: return ConvertPicture(*aObj);
    case 249: case 255: return ConvertLine(*aObj);
    case 251: return ConvertText(*aObj);
    case 254: return ConvertArea(*aObj, nullptr);
    default: return nullptr;
    }
}

// For callers that already hold the dependent records: Telo supplies a group's members or an
// area's holes, so these are not read from the file. Kind 253 gives nothing in this form, and the
// remaining kinds ignore Telo.
IMapObjectPtr TFF1GrfFile::GetGrfObj(const tObjectVarRec* aObj, const tObjPtrs& Telo)
{
    if (!aObj || aObj->Stav == 255)
        return nullptr;
    switch (aObj->Id.Druh) {
    case 244: return ConvertGroup(*aObj, &Telo);
    case 253: return nullptr;
    case 254: return ConvertArea(*aObj, &Telo);
    default: return GetGrfObj(aObj);
    }
}

IMapObjectPtr TFF1GrfFile::ConvertLine(const tObjectVarRec& E)
{
    if (!validBounds(E.Meze))
        return nullptr;
    TLines parts;
    const QList<SourType> points = E.Points();
    for (const SourType& p : points) {
        const bool start = E.Id.Druh == 255 && p.X < 0 && p.Y < 0;
        // In kind 255 a point with both coordinates negative opens a new part, and coord then
        // removes the signs. Points (-100,-200), (300,400), (-500,-600) make one part of two
        // points and one of a single point. In other kinds signs have no such meaning and all
        // points form one part.
        if (parts.isEmpty() || start)
            parts.append(TDynCoordFArray());
        parts.last().append(coord(p.X, p.Y));
    }
    parts.removeIf([](const TDynCoordFArray& Part) { return Part.isEmpty(); });
    if (parts.isEmpty())
        return nullptr;
    auto line = NewMapObject<TObjLine>();
    ConvertIdt(E, line);
    // Has to wait for ConvertIdt, because it compares the converted Specif and not the stored one.
    if (E.Id.Druh == 249 && line->GetSpecif() == line->GetNumber())
        return nullptr;
    // One byte holds two values: 0x24 is style 4 with width code 2, drawn 3 pixels wide.
    const int style = E.DispHdr.SpcTyp & 15, widthCode = E.DispHdr.SpcTyp >> 4;
    // Styles 4 and 7 are closed figures stored without their closing point, so the first point of
    // the last part is repeated. This must happen before the elements are handed over and checked.
    if (style == 4 || style == 7)
        parts.last().append(parts.last().first());
    line->SetElements(parts);
    if (!line->Correct())
        return nullptr;
    TLineDisplay d = line->GetDisplay();
    double width = 1;
    if (style == 6 || style == 7) {
        // Styles 6 and 7 take their look from a custom definition. The stored pattern counts from
        // 0 and definitions from 1, hence the added 1. The width stays at 1 pixel, as the width
        // code is not used here.
        d.LineMode = dmCustom;
        d.CustomDefNumber = E.DispHdr.Vzorek + 1;
        d.LineDashStyle = dsSolid;
    } else {
        d.LineMode = dmStandard;
        width = widthCode + 1;
        d.LineDashStyle = dashOf(E.DispHdr.Vzorek);
    }
    d.LineColor = E.DispHdr.Barva;
    d.LineWidth = pixels(width);
    d.LineOpacity = 255;
    line->SetDisplay(d);
    labelAndDescription(E, *line);
    line->SetGid(gidOf(E));
    return line;
}

namespace {

// Common form of the sixteen packed area styles. Outline and Filling hold 0 for none, 1 for
// standard and 2 for custom; ConvertArea chooses the display modes from them. Angle is in degrees.
struct TFF1AreaDisp
{
    int Outline = 0, Filling = 0, Dash = 0, OutlineColor = 0, OutlineWidth = 1, Hatch = 0, FillColor = 0, Angle = 0;
};

TFF1AreaDisp areaDisplayOf(const tObjectVarRec& E)
{
    const int style = E.DispHdr.SpcTyp & 15, wc = E.DispHdr.SpcTyp >> 4;
    const int s0 = E.SpecDisp[0], s1 = E.SpecDisp[1], c2 = E.SpecDisp[2] & 15, c2h = E.SpecDisp[2] >> 4;
    // The outline colour is split: its low four bits are in the upper half of SpcTyp, its high
    // four in the upper half of SpecDisp[2]. SpcTyp 0x52 with SpecDisp[2] 0x13 gives style 2,
    // colour 5 + 16 * 1 = 21 and an outline width of 3 + 1 = 4.
    const int e = wc + 16 * c2h, g = E.DispHdr.Vzorek, h = E.DispHdr.Barva;
    TFF1AreaDisp a;
    auto set = [&](int o, int f, int d, int oc, int w, int gg, int hh, int an) {
        a = TFF1AreaDisp{o, f, d, oc, w, gg, hh, an};
    };
    switch (style) {
    case 0: set(0, 1, 0, 0, 1, g, h, 0); break;
    case 1: set(1, 1, 0, e, 3, g, h, 0); break;
    case 2: case 3: case 4: case 5: set(1, 1, style - 2, e, c2 + 1, g, h, 0); break;
    case 6: set(1, 0, 1, e, 3, 0, 0, 0); break;
    case 7: case 8: case 9: case 10: set(1, 0, style - 7, e, c2 + 1, 0, 0, 0); break;
    case 11: s0 == 0 ? set(2, 0, 0, e, 1, 0, 0, 0) : set(2, 1, 0, e, 1, g, h, 0); break;
    // Styles 12 and 14 have a custom filling, with no outline when s1 is 0 and otherwise dash code
    // s1 - 1. Styles 14 and 15 add 256 to the angle to reach the larger ones: s0 of 44 then means
    // 300 degrees.
    case 12: s1 == 0 ? set(0, 2, 0, 0, 1, 0, h, s0) : set(1, 2, s1 - 1, e, c2 + 1, 0, h, s0); break;
    case 13: set(2, 2, 0, e, 1, 0, h, s0); break;
    case 14: s1 == 0 ? set(0, 2, 0, 0, 1, 0, h, s0 + 256) : set(1, 2, s1 - 1, e, c2 + 1, 0, h, s0 + 256); break;
    default: set(2, 2, 0, e, 1, 0, h, s0 + 256); break;
    }
    return a;
}

// Used for outer rings and holes alike. Removing duplicates matters to ConvertArea, which takes
// the direction of the first side from the first two points.
TDynCoordFArray ringOf(const tObjectVarRec& E)
{
    TDynCoordFArray ring;
    for (const SourType& p : E.Points())
        ring.append(coord(p.X, p.Y));
    return RemoveDuplicateCoords(ring);
}

} // namespace

IMapObjectPtr TFF1GrfFile::ConvertArea(const tObjectVarRec& E, const tObjPtrs* Telo)
{
    if (!validBounds(E.Meze))
        return nullptr;
    auto area = NewMapObject<tObjArea>();
    ConvertIdt(E, area);
    const TDynCoordFArray ring = ringOf(E);
    // Besides refusing degenerate areas, this guarantees the ring[0] and ring[1] that the filling
    // angle below depends on.
    if (ring.size() < 3)
        return nullptr;
    TLines elements{ring};
    const TFF1AreaDisp a = areaDisplayOf(E);
    TAreaDisplay d = area->GetDisplay();
    d.FillingFgOpacity = 255;
    d.OutlineOpacity = 255;
    d.FillingHatchSize = pixels(1);
    if (a.Filling == 0) {
        d.FillingMode = dmNone;
    } else if (a.Filling == 1) {
        d.FillingMode = dmStandard;
        // The pattern is a stored number, so it is limited before the cast; a code of 40 becomes
        // 23.
        d.FillingHatchStyle = TMCHatchStyle(std::clamp(a.Hatch, 0, 23));
    } else {
        d.FillingMode = dmCustom;
        d.CustomFillingDefNumber = E.DispHdr.Vzorek + 1;
        d.FillingHatchStyle = TMCHatchStyle(0);
        // The stored angle is the old file's, from the first side of the
        // area; the custom filling's is from the east.
        const TMapCoordF v = ring[0];
        const double theta = AngleOf3Points(TMapCoordF(v.Y - 10, v.X), v, ring[1], false);
        // A stored angle of 30 degrees with theta at 90 degrees gives 30 + 360 - 90 = 300 degrees,
        // kept in radians.
        d.CustomFillingAngle = float(a.Angle * Pi / 180 + 2 * Pi - theta);
    }
    d.FillingFgColor = TPaletteColor(a.FillColor);
    double width = 1;
    if (a.Outline == 0) {
        d.OutlineMode = dmNone;
    } else if (a.Outline == 1) {
        d.OutlineMode = dmStandard;
        d.OutlineDashStyle = dashOf(a.Dash);
        width = a.OutlineWidth;
    } else {
        d.OutlineMode = dmCustom;
        d.CustomOutlineDefNumber = E.DispHdr.Vzorek + 1;
        d.OutlineDashStyle = dsSolid;
    }
    d.OutlineWidth = pixels(width);
    d.OutlineColor = TPaletteColor(a.OutlineColor);
    area->SetDisplay(d);
    area->SetLabelText(0, popisText(E));
    // Holes handed in by the caller take precedence over reading them through the index; with
    // neither, the area keeps just its outer ring. That ring must stay first in the elements, with
    // the holes after it.
    if (E.StatusBit(ff1sbHasHoles)) {
        tObjPtrs holes;
        if (Telo)
            holes = *Telo;
        else if (FFGrfIdx)
            ReadHoles(E, holes);
        for (const pObjectVarRec& hole : holes)
            if (hole)
                elements.append(ringOf(*hole));
    }
    area->SetElements(elements);
    labelAndDescription(E, *area);
    area->SetGid(gidOf(E));
    return area;
}

IMapObjectPtr TFF1GrfFile::ConvertText(const tObjectVarRec& E)
{
    constexpr int HeaderBytes = 29;
    const QByteArray& b = E.BodyObj;
    // For bodies of this kind PocetBodu counts bytes. Both it and the real buffer must cover the
    // header, since the readers below do not check positions themselves.
    if (!validBounds(E.Meze) || E.PocetBodu < HeaderBytes || b.size() < HeaderBytes)
        return nullptr;
    auto text = NewMapObject<TObjText>();
    ConvertIdt(E, text);
    TTextDisplay d = text->GetDisplay();
    d.FontName = FF1FontName;
    d.FontStyles = fontStylesOf(u8(b, 22));
    // The stored size is treated as a letter width in centimetres, while the display wants a
    // height: 300 with a ratio of 1.5 gives 4.5 m. The styles must be set first, because bold and
    // italic change the ratio.
    d.Height = meters(i32(b, 12) / 100.0 * letterRatio(d.FontName, d.FontStyles));
    const uint8_t posX = u8(b, 26), posY = u8(b, 27);
    // The two axes share one enumeration, so 1 means the centre on both. A vertical centre becomes
    // the base line, and unknown values fall back to left and top.
    d.Justification.Horz = posX == CenterText ? jhCenter : posX == RightText ? jhRight : jhLeft;
    d.Justification.Vert = posY == CenterText ? jvBaseLine : posY == BottomText ? jvBottom : jvTop;
    d.OutlineWidth = pixels(1);
    d.FillingColor = E.DispHdr.Barva;
    d.FillingOpacity = 255;
    d.OutlineColor = E.DispHdr.Barva;
    d.OutlineOpacity = 255;
    text->SetDisplay(d);
    // The smallest of the stored length, the declared body and the real buffer wins: a length byte
    // of 40 in a body of 49 bytes leaves 20 characters.
    const int count = std::min<int>({u8(b, 28), int(E.PocetBodu) - HeaderBytes, int(b.size()) - HeaderBytes});
    // The stored angle is in whole degrees and turns the other way, so 90 becomes 270 degrees
    // before conversion to radians.
    text->SetDescription(tTextDescription{coordAt(b, 0), float(NormalizeAngle(2 * Pi - u16(b, 16) * Pi / 180)),
                                          AnsiToWideStr(b.mid(HeaderBytes, std::max(count, 0)))});
    labelAndDescription(E, *text);
    text->SetGid(gidOf(E));
    return text;
}

IMapObjectPtr TFF1GrfFile::ConvertDimension(const tObjectVarRec& E)
{
    // The body is a fixed record whose fields lie at unaligned positions up to byte 141; one
    // length test covers every read below.
    constexpr int Size = 142;
    const QByteArray& b = E.BodyObj;
    if (E.PocetBodu < Size || b.size() < Size)
        return nullptr;
    auto dim = NewMapObject<TObjDimension>();
    ConvertIdt(E, dim);
    // Indexed by the stored unit code. Codes 4 and 5 share one unit, and a code above 6 falls back
    // to duM instead of reading past the table.
    static const TDimensionUnits units[] = {duMM, duDM, duCM, duM, duhM, duhM, duKM};
    const uint8_t jednotky = u8(b, 36);
    dim->SetUnits(jednotky <= 6 ? units[jednotky] : duM);
    dim->SetDecimalPlaces(u8(b, 37));
    dim->SetTextSpace(meters(i32(b, 71) / 100.0));
    dim->SetFontName(FF1FontName);
    dim->SetFontHeight(meters(i32(b, 81) / 100.0));
    dim->SetFontColor(u8(b, 80));
    dim->SetFontOpacity(255);
    dim->SetLeaderRip(meters(i32(b, 87) / 100.0));
    dim->SetLeaderLap(meters(i32(b, 94) / 100.0));
    dim->SetLeaderDashStyle(dsSolid);
    dim->SetLeaderWidth(pixels(u8(b, 91)));
    dim->SetLeaderColor(u8(b, 92));
    const uint8_t arrows = u8(b, 98);
    // The old numbering differs from the new: 0 and 1 become style 1, and 2 becomes style 0.
    // Larger codes leave the new object's own style.
    if (arrows < 2)
        dim->SetArrowStyle(TDimensionArrowStyle(1));
    else if (arrows == 2)
        dim->SetArrowStyle(TDimensionArrowStyle(0));
    dim->SetArrowSize(meters(i32(b, 99) / 100.0));
    dim->SetArrowDashStyle(dsSolid);
    dim->SetArrowWidth(pixels(u8(b, 103)));
    dim->SetArrowColor(u8(b, 104));
    dim->SetArrowOpacity(255);
    dim->SetPointA(coordAt(b, 0));
    dim->SetPointB(coordAt(b, 8));
    dim->SetPointC(coordAt(b, 16));
    dim->SetLeaderDistance(float(-i32(b, 24) / 100.0));
    dim->SetSkew(u8(b, 107) == 0);
    dim->SetText(countedText(b, 38, 32));
    const uint8_t turn = u8(b, 85), place = u8(b, 86);
    // Below the line the sides are exchanged: place 1 is left when turn is 0 but right when turn
    // is 1. Other combinations keep the object's default placement.
    if (turn == 0 && place <= 2)
        dim->SetTextPlacement(place == 0 ? dpCenterUp : place == 1 ? dpLeftUp : dpRightUp);
    else if (turn == 1 && place <= 2)
        dim->SetTextPlacement(place == 0 ? dpCenterDown : place == 1 ? dpRightDown : dpLeftDown);
    labelAndDescription(E, *dim);
    dim->SetGid(gidOf(E));
    // Comes after the points, distance and skew have been set; a dimension that cannot be solved
    // from them is dropped.
    if (!dim->Solution())
        return nullptr;
    return dim;
}

IMapObjectPtr TFF1GrfFile::ConvertArc(const tObjectVarRec& E)
{
    constexpr int Size = 48;
    const QByteArray& b = E.BodyObj;
    if (E.PocetBodu < Size || b.size() < Size)
        return nullptr;
    const uint8_t spc = E.DispHdr.SpcTyp;
    // Bit 1 of SpcTyp strokes the curve, bit 2 fills it, bit 4 selects a custom line and counts
    // only with bit 1, and the upper half is the width less one. So 0x23 is a filled ellipse with
    // a standard outline of 3 pixels. A nonzero byte 41 makes an ellipse even without a filling.
    const bool ellipse = (spc & 2) || u8(b, 41) != 0;
    const bool stroked = spc & 1, custom = stroked && (spc & 4);
    const tDisplayMode mode = !stroked ? dmNone : custom ? dmCustom : dmStandard;
    const int32_t defNumber = E.DispHdr.Vzorek + 1;
    const TMCDashStyle dash = custom ? dsSolid : dashOf(E.DispHdr.Vzorek);
    const TMapSize width = pixels(custom ? 1 : (spc >> 4) + 1);

    TArcDescription desc;
    desc.LockAxes = u8(b, 40) == 0 || u8(b, 40) == 2;
    desc.Origin = coordAt(b, 0);
    // The axes are stored in the opposite order: the second value is axis A, the first axis B.
    desc.AxisA = i32(b, 12) / 100.0;
    desc.AxisB = i32(b, 8) / 100.0;
    desc.Rotation = NormalizeAngle(2 * Pi - f64(b, 16) * Pi / 180);
    const double s = f64(b, 24), w = f64(b, 32);
    // The file holds a start and a signed sweep in degrees, turning the other way from a zero 90
    // degrees off. Start 0 with sweep 90 gives a1 = 90 and a2 = 0, so the arc runs from 0 to 90.
    // Start 90 with sweep -90 gives a1 = 0 and a2 = 90, and the exchange below yields the same
    // arc.
    const double a1 = NormalizeAngle((90 - s) * Pi / 180), a2 = NormalizeAngle((90 - (s + w)) * Pi / 180);
    desc.EndAngle = w > 0 ? a1 : a2;
    desc.StartAngle = w > 0 ? a2 : a1;

    std::shared_ptr<IGrfObject> obj;
    if (ellipse) {
        auto el = NewMapObject<tObjEllipse>();
        ConvertIdt(E, el);
        TAreaDisplay d = el->GetDisplay();
        d.OutlineMode = mode;
        if (stroked) {
            d.CustomOutlineDefNumber = custom ? defNumber : d.CustomOutlineDefNumber;
            d.OutlineDashStyle = dash;
            d.OutlineWidth = width;
            d.OutlineColor = E.DispHdr.Barva;
            d.OutlineOpacity = 255;
        }
        if (spc & 2) {
            d.FillingMode = dmStandard;
            d.FillingHatchStyle = TMCHatchStyle(u8(b, 47));
            d.FillingHatchSize = pixels(1);
            d.FillingFgColor = u8(b, 46);
            d.FillingFgOpacity = 255;
        } else {
            d.FillingMode = dmNone;
        }
        el->SetDisplay(d);
        el->SetArcDescription(desc);
        obj = el;
    } else {
        auto arc = NewMapObject<tObjArc>();
        ConvertIdt(E, arc);
        TLineDisplay d = arc->GetDisplay();
        d.LineMode = mode;
        if (stroked) {
            d.CustomDefNumber = custom ? defNumber : d.CustomDefNumber;
            d.LineDashStyle = dash;
            d.LineWidth = width;
            d.LineColor = E.DispHdr.Barva;
            d.LineOpacity = 255;
        }
        arc->SetDisplay(d);
        arc->SetArcDescription(desc);
        obj = arc;
    }
    labelAndDescription(E, *obj);
    obj->SetGid(gidOf(E));
    return obj;
}

IMapObjectPtr TFF1GrfFile::ConvertSpecialPoint(const tObjectVarRec& E)
{
    constexpr int Size = 78;
    const QByteArray& b = E.BodyObj;
    if (E.PocetBodu < Size || b.size() < Size)
        return nullptr;
    const uint8_t form = u8(b, 0), sizeMode = u8(b, 73), variant = u8(b, 75);
    int32_t defNumber = 0;
    // Form, size mode and variant together choose one of six definitions; form 1 ignores the
    // variant. Any other combination is refused before an object is made.
    if (form == 1 && sizeMode <= 1)
        defNumber = sizeMode == 0 ? 4 : 2;
    else if (form == 0 && sizeMode == 0)
        defNumber = variant != 0 ? 6 : 3;
    else if (form == 0 && sizeMode == 1)
        defNumber = variant != 0 ? 5 : 1;
    else
        return nullptr;
    auto point = NewMapObject<TObjPoint>();
    ConvertIdt(E, point);
    // Without Specif encoding a point may end up with Specif 0; such points all get the same
    // number, computed from a fixed name.
    if (!FEncodeSpec && point->GetSpecif() == 0)
        point->SetSpecif(int32_t(ElfHash(QByteArrayLiteral("BODSPEC"))));
    point->SetDefLink(QStringLiteral("BodSpec"));
    point->SetDefNumber(defNumber);
    point->SetParameter(QStringLiteral("OutlineColor"), QString::number(basicColorIndex(uint32_t(i32(b, 1)))));
    point->SetParameter(QStringLiteral("FillingColor"), QString::number(basicColorIndex(uint32_t(i32(b, 5)))));
    point->SetParameter(QStringLiteral("TextColor"), QString::number(basicColorIndex(uint32_t(i32(b, 9)))));
    QString text = countedText(b, 17, 12);
    // The text is held in four slots of 13 bytes, a length and up to 12 characters, starting at
    // 17. Empty lines after the first are skipped without leaving a gap, while an empty first line
    // still leaves a leading line break if another follows.
    for (const int pos : {30, 43, 56}) {
        const QString line = countedText(b, pos, 12);
        if (!line.isEmpty())
            text += QStringLiteral("\r\n") + line;
    }
    point->SetParameter(QStringLiteral("Text"), text);
    point->SetParameter(QStringLiteral("FillingOpacity"), u8(b, 74) != 0 ? QStringLiteral("0") : QStringLiteral("255"));
    point->SetOrigin(coord(E.Meze.Xk, E.Meze.Yk));
    const double size = i32(b, 69);
    // In size mode 0 the size is multiplied by the stored word and divided by 50, so 2 with 1000
    // gives 40. In mode 1 it is centimetres, so 250 gives 2.5.
    const float zoom = float(sizeMode == 0 ? size * u16(b, 76) / 50.0 : size / 100.0);
    point->SetXZoom(zoom);
    point->SetYZoom(zoom);
    labelAndDescription(E, *point);
    point->SetGid(gidOf(E));
    return point;
}

IMapObjectPtr TFF1GrfFile::ConvertPoint(const tObjectVarRec& E)
{
    auto point = NewMapObject<TObjPoint>();
    ConvertIdt(E, point);
    // Kind 253 is placed from its bounds alone, unturned and at zoom 1, so it needs no body; kind
    // 243 goes on to require one.
    if (E.Id.Druh == 253) {
        point->SetOrigin(coord(E.Meze.Xp, E.Meze.Yp));
        point->SetXZoom(1);
        point->SetYZoom(1);
        point->SetRotation(0);
        labelAndDescription(E, *point);
        point->SetGid(gidOf(E));
        return point;
    }
    constexpr int Size = 54;
    const QByteArray& b = E.BodyObj;
    if (E.PocetBodu < Size || b.size() < Size)
        return nullptr;
    const uint16_t link = u16(b, 52);
    // Link 7 becomes "LINK7"; with link 0 the object's own definition link stays.
    if (link != 0)
        point->SetDefLink(QStringLiteral("LINK") + QString::number(link));
    point->SetDefNumber(i32(b, 0));
    point->SetOrigin(coordAt(b, 4));
    const double rotation = -f64(b, 12) * Pi / 180;
    point->SetRotation(float(rotation));
    // Zooms below 1, including the 0 that f64 returns for an invalid number, are raised to 1.
    point->SetXZoom(float(std::max(f64(b, 28), 1.0)));
    point->SetYZoom(float(std::max(f64(b, 20), 1.0)));
    point->SetLabelText(0, QString());
    // With both flags set the description bytes describe the label: two signed 24-bit offsets in
    // centimetres, then an angle in hundredths of a degree, where 4500 turns it by 45 degrees
    // against the point's rotation. The text is decoded from the definition number, which
    // therefore has to be set already.
    if (E.StatusBit(ff1sbCellName) && E.StatusBit(ff1sbDescriptionData)) {
        const QByteArray p = popis16(E);
        point->SetLabelText(0, Radix50ToStr(point->GetDefNumber()));
        point->SetLabelRotation(0, float(rotation - i32(p, 6) / 100.0 * Pi / 180));
        point->SetLabelMove(0, TMapCoordF(s24(p, 3) / 100.0, s24(p, 0) / 100.0));
    } else {
        labelAndDescription(E, *point);
    }
    if (E.DispHdr.SpcTyp & 8) {
        TCrossOut cross = point->GetCrossOut();
        cross.Kind = ckCross;
        point->SetCrossOut(cross);
    }
    point->SetGid(gidOf(E));
    return point;
}

IMapObjectPtr TFF1GrfFile::ConvertPicture(const tObjectVarRec& E)
{
    const QByteArray& b = E.BodyObj.left(E.PocetBodu);
    const QString name = countedText(b, 0, 255);
    // The name comes from the data: it is looked for only inside the folder
    // the caller named, never through an absolute path or "..".
    if (name.isEmpty() || FPictureFolder.isEmpty())
        return nullptr;
    // Backslashes are replaced explicitly because fromNativeSeparators converts them only on
    // Windows, and the stored names may contain them on any platform.
    const QString portable = QDir::fromNativeSeparators(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // The colon test also catches drive prefixes, which isAbsolutePath does not recognise on every
    // platform. The ".." test compares whole path parts, so a name such as "a..b.bmp" is accepted.
    if (QDir::isAbsolutePath(portable) || portable.contains(QLatin1Char(':')) ||
        portable.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return nullptr;
    const QDir folder(FPictureFolder);
    const QFileInfo file(folder.filePath(portable));
    // Canonical paths have links resolved, so a subfolder linked to somewhere outside the root
    // fails the prefix test. The added slash keeps a neighbour such as "pics2" from matching
    // "pics". An empty root means that the folder does not exist.
    const QString root = QFileInfo(FPictureFolder).canonicalFilePath();
    if (root.isEmpty() || !file.exists() || !file.isFile() || file.isSymLink() || file.size() > MaxPictureBytes ||
        !file.canonicalFilePath().startsWith(root + QLatin1Char('/')))
        return nullptr;
    auto picture = NewMapObject<TObjPicture>();
    ConvertIdt(E, picture);
    try {
        // A file that cannot be loaded costs just this picture; the exception does not reach the
        // caller.
        picture->GetPicture()->LoadFromFile(file.filePath());
    } catch (const std::exception&) {
        return nullptr;
    }
    picture->SetSrcFileName(file.fileName());
    picture->SetOrigin(coord(E.Meze.Xp, E.Meze.Yp));
    picture->SetRotation(0);
    picture->SetSkew(0);
    float width = 10, height = 10;
    // The size is read only if the body reaches byte 79 and bit 64 is set; otherwise it stays 10
    // by 10. Bit 128 multiplies by 100, so a stored 700 can mean 70000, more than 16 bits hold.
    if (b.size() >= 80 && (u8(b, 75) & 64)) {
        width = u16(b, 76);
        height = u16(b, 78);
        if (u8(b, 75) & 128) {
            width *= 100;
            height *= 100;
        }
    }
    picture->SetWidth(width);
    picture->SetHeight(height);
    picture->SetGid(gidOf(E));
    return picture;
}

// Takes a copy because the kind is overwritten with the member's real one; the caller's record
// keeps its 240 or 241. Kinds without a case give null, which both callers skip, so groups and
// pictures are not converted as members.
IMapObjectPtr TFF1GrfFile::ConvertMember(tObjectVarRec Member)
{
    const uint8_t kind = FF1MemberKind(Member);
    Member.Id.Druh = kind;
    switch (kind) {
    case 245: return ConvertDimension(Member);
    case 246: return ConvertArc(Member);
    case 247: return ConvertSpecialPoint(Member);
    case 251: return ConvertText(Member);
    case 254: return ConvertArea(Member, nullptr);
    case 255: return ConvertLine(Member);
    default: return nullptr;
    }
}

IMapObjectPtr TFF1GrfFile::ConvertGroup(const tObjectVarRec& E, const tObjPtrs* Telo)
{
    auto group = NewMapObject<tObjGroup>();
    ConvertIdt(E, group);
    labelAndDescription(E, *group);
    tObjPtrs members;
    if (Telo) {
        for (const pObjectVarRec& m : *Telo)
            if (m && m->Id.Druh == 241)
                members << m;
    } else if (FFGrfIdx) {
        // Members are numbered from the group's number: group 12 has 12001, 12002 and so on, and
        // the first number that cannot be read ends the search. The product is formed in 64 bits
        // because a group number of 3000000 would already overflow 32.
        for (int i = 1; i <= MaxMembers; ++i) {
            // Member numbers outside 32 bits cannot be stored: none follow.
            const int64_t number = int64_t(E.Id.Cislo) * 1000 + i;
            if (number < INT32_MIN || number > INT32_MAX)
                break;
            tIdHdr id = E.Id;
            id.Druh = 241;
            id.Cislo = int32_t(number);
            auto m = std::make_shared<tObjectVarRec>();
            if (!ObjectRead(id, *m))
                break;
            members << m;
        }
    }
    for (const pObjectVarRec& m : members) {
        if (m->Stav == 255)
            continue;
        // Members that do not convert are left out, and the group is returned even if none remain.
        if (const auto obj = std::dynamic_pointer_cast<IGrfObject>(ConvertMember(*m)))
            group->ObjectAdd(obj);
    }
    labelAndDescription(E, *group);
    group->SetGid(gidOf(E));
    return group;
}

IMapObjectPtr TFF1GrfFile::ConvertPointDef(const tObjectVarRec& E)
{
    auto def = NewMapObject<tObjPointDef>();
    def->SetNumber(E.Id.Cislo);
    def->SetDefName(AnsiToWideStr(E.TextPopis));
    TMapCoordF reference;
    QList<IGrfObjectPtr> objects;
    if (FFGrfIdx) {
        for (int i = 1; i <= MaxMembers; ++i) {
            tIdHdr id;
            id.Druh = 240;
            // The members of one definition share a Specif derived from its number and are counted
            // from 1 until a read fails.
            id.Specif = FF1EncodeNumberSpecif(E.Id.Cislo);
            id.Cislo = i;
            tObjectVarRec m;
            if (!ObjectRead(id, m))
                break;
            const QByteArray p = popis16(m);
            // Taken before the kind is tested, so a member that is not converted still supplies
            // the reference point; the last member read decides. Signs are kept here, unlike in
            // coord.
            reference = TMapCoordF(i32(p, 5) / 100.0, i32(p, 1) / 100.0);
            const uint8_t kind = FF1MemberKind(m);
            if (kind != 246 && kind != 251 && kind != 254 && kind != 255)
                continue;
            if (const auto obj = std::dynamic_pointer_cast<IGrfObject>(ConvertMember(m)))
                objects << obj;
        }
    }
    def->SetVersion(TVersion::FromWord(256));
    TTransformation shift;
    // Moves the reference point to the origin. This is done in a second pass because the reference
    // is final only when all members have been read.
    shift.Move(-reference.Y, -reference.X);
    for (const IGrfObjectPtr& obj : objects) {
        obj->Transformation(shift);
        def->ObjectAdd(obj);
    }
    return def;
}
