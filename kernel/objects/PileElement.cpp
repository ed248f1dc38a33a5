/*
 * Implements the stored, drawn and tested behaviour of lines, arcs, circles and areas, and the
 * part they share. Coordinates stay in stored integers and are turned into metres when geometry is
 * asked for; arcs and circles become polylines at that point. Drawing first sets the canvas pen or
 * brush from the display record, then sends the geometry. Storage runs through the base class,
 * which writes the tags and calls the derived class for its description and display, after that
 * class has checked its counts. Reading is the same exchange driven by the tags found in the data.
 */
#include "kernel/objects/PileElement.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DgnTypes.h"
#include "kernel/base/EllipticArc.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/PilePoint.h"

#include <algorithm>
#include <cmath>

namespace {

// The tags of the stored parts.
enum : uint8_t {
    tagDescription = 1,
    tagDisplay = 2,
    tagIdt = 3,
    tagDgn = 4,
    tagNumber = 5,
    tagAppData = 6,
    tagTemp = 7,
    tagEnd = 254,
};

// The counts of the stored form are 16-bit.
constexpr int64_t MaxPileCount = 65535;


TDynCoordFArray CoordsF(const TDynCoordIArray& Points)
{
    TDynCoordFArray result;
    result.reserve(Points.size());
    for (const TMapCoordI& p : Points)
        result.append(PileCoordF(p));
    return result;
}

// Anything finer than a thousandth of a metre is lost here, so copies between elements of one
// class take the stored points directly where they can instead of passing through metres.
TDynCoordIArray CoordsI(const TDynCoordFArray& Points)
{
    TDynCoordIArray result;
    result.reserve(Points.size());
    for (const TMapCoordF& p : Points)
        result.append(PileCoordI(p));
    return result;
}

// Reads Count points, each 8 bytes; false when the data cannot hold them.
bool ReadPoints(TPileReader& R, int64_t Count, TDynCoordIArray& Points)
{
    // Checked before the resize, so that a damaged count cannot cause a large allocation and
    // Points keeps its old content on failure. Count is 64-bit, so the product cannot overflow:
    // 65535 points ask for 524280 bytes.
    if (Count * 8 > R.Left())
        return false;
    Points.resize(Count);
    for (TMapCoordI& p : Points)
        p = R.CoordI();
    return true;
}

void WritePoints(TPileWriter& W, const TDynCoordIArray& Points)
{
    // The cast relies on CheckStorable having refused longer lists beforehand: 65536 points would
    // be written as a count of 0.
    W.U16(uint16_t(Points.size()));
    // A run of points at a time rather than a write of each coordinate:
    // a block packs millions of points.
    constexpr qsizetype Run = 64;
    uint8_t bytes[Run * 8];
    // 150 points go out as runs of 64, 64 and 22, that is 512, 512 and 176 bytes.
    for (qsizetype at = 0; at < Points.size(); at += Run) {
        const qsizetype n = std::min(Run, Points.size() - at);
        uint8_t* b = bytes;
        for (qsizetype i = at; i < at + n; ++i) {
            // Y goes before X, each as four bytes with the lowest first; a negative value keeps
            // its two's complement pattern, so -2 becomes FE FF FF FF. ReadPoints takes the pairs
            // back through CoordI, so order and width must not change on one side alone.
            for (const uint32_t v : {Points[i].Y, Points[i].X}) {
                b[0] = uint8_t(v);
                b[1] = uint8_t(v >> 8);
                b[2] = uint8_t(v >> 16);
                b[3] = uint8_t(v >> 24);
                b += 4;
            }
        }
        W.Bytes(bytes, n * 8);
    }
}

// The pen of the stroked elements: their dash, width and colour with
// plain caps.
void AssignPen(IMapCanvas& MC, const TPileDrawDisplay& Disp, const TMapSize& Width, uint32_t Color)
{
    MC.Pen()->Assign(Disp.DashStyle, Width, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard,
                     lchStandard, lcsCenter, dcFlat);
}

// True when the axis-parallel extent Box (angle 0) cannot meet Rect: a cheap
// first test before clipping, touching counts as meeting.
bool Apart(const TMapRectF& Box, const TMapRectF& Rect)
{
    // A turned rectangle is replaced by its axis-parallel bounds. These may be larger than the
    // rectangle, so the test may let a distant element through to the clipping but does not reject
    // one that meets it.
    const TMapRectF r = AngleIsNull(Rect.Angle) ? Rect : GetRectBounds(Rect);
    // The two corners may come in either order, hence the minimum and maximum on both axes.
    const double y1 = std::min(r.P1.Y, r.P2.Y), y2 = std::max(r.P1.Y, r.P2.Y);
    const double x1 = std::min(r.P1.X, r.P2.X), x2 = std::max(r.P1.X, r.P2.X);
    // With a box ending at X 10 and a rectangle starting at 10.00005, the limit is 9.99995 and the
    // two still count as meeting.
    constexpr double Tolerance = 1e-4;
    return std::max(Box.P1.Y, Box.P2.Y) < y1 - Tolerance || std::min(Box.P1.Y, Box.P2.Y) > y2 + Tolerance ||
           std::max(Box.P1.X, Box.P2.X) < x1 - Tolerance || std::min(Box.P1.X, Box.P2.X) > x2 + Tolerance;
}

bool AnyPiece(const TDynCoordFArray& Line, const TMapRectF& Rect)
{
    return !ClipLineToRect(Line, Rect).isEmpty();
}

// The line and the area that a curve becomes: its identifier and DGN kind,
// the curve's pen for the line, the default filling for the area.
std::shared_ptr<IPileLine> LineFrom(const IPileDraw& Curve, const TDynCoordFArray& Points)
{
    // Level, specif and number travel inside the identifier. Application data and the two Temp
    // values are not carried over.
    auto line = std::make_shared<TPileLine>();
    line->SetIdt(Curve.GetIdt());
    line->SetDgnKind(Curve.GetDgnKind());
    line->SetDisplay(Curve.GetDisplay());
    line->SetDescription(Points);
    return line;
}

std::shared_ptr<IPileArea> AreaFrom(const IPileDraw& Curve, const TDynCoordFArray& Ring)
{
    auto area = std::make_shared<TPileArea>();
    area->SetIdt(Curve.GetIdt());
    area->SetDgnKind(Curve.GetDgnKind());
    area->SetDescription({Ring});
    return area;
}

} // namespace

// ---- the base ----------------------------------------------------------------------

IPileElementPtr PileElementCreate(uint8_t Kind)
{
    // The top bit is ignored: kind 130 gives 130 AND 127 = 2, a TPileLine, whose own GetKind then
    // returns 2 and not 130.
    switch (Kind & 127) {
    case pkArea: return std::make_shared<TPileArea>();
    case pkLine: return std::make_shared<TPileLine>();
    case pkArc: return std::make_shared<TPileArc>();
    case pkCircle: return std::make_shared<TPileCircle>();
    case pkText: return std::make_shared<TPileText>();
    case pkPoint: return std::make_shared<TPilePoint>();
    default:
        // The message is the program's own, spelling included.
        MessageError(QStringLiteral("PileElemenentCreate: neznámý druh elementu"));
        return nullptr;
    }
}

uint32_t PaletteColor(const IMapCanvas& MC, const TPalette& Palette, TOpacity Opacity, TPaletteColor ColorIndex)
{
    return PaletteIndexToColor(MC, Palette, ColorIndex, Opacity);
}

void TPileElement::Clear()
{
    // The kind is constant and survives. The two virtual calls at the end reset the records that
    // the derived class holds, so a new class must reset all of its data in them.
    FIdt = TGrfIdt();
    FDgnKind = 0;
    FAppData.reset();
    FTemp[0] = FTemp[1] = 0;
    ClearDisplay();
    ClearDescription();
}

void TPileElement::Assign(const IPileElement& Elm)
{
    // No class check is made here. The derived versions call SameClass before they come to this
    // method, so an element of another class is refused before anything has been changed.
    FIdt = Elm.GetIdt();
    FDgnKind = Elm.GetDgnKind();
    if (const IStreamPtr data = Elm.GetAppData()) {
        // The length is found by seeking to the end, and the stream must be rewound before the
        // read. This moves the position of the source's stream, which others may share.
        const int64_t size = data->Seek(0, IStream::STREAM_SEEK_END);
        data->Seek(0, IStream::STREAM_SEEK_SET);
        QByteArray bytes(qsizetype(std::max<int64_t>(size, 0)), '\0');
        const int64_t read = size > 0 ? data->Read(bytes.data(), size) : 0;
        bytes.truncate(qsizetype(std::max<int64_t>(read, 0)));
        // The copy gets a stream of its own, so the two elements do not share a read position.
        FAppData = std::make_shared<TMemoryIStream>(bytes);
    }
    FTemp[0] = Elm.GetTemp1();
    FTemp[1] = Elm.GetTemp2();
}

IPileElementPtr TPileElement::Duplicate() const
{
    // Assign is virtual, so the copy made for the same kind takes over the derived class's records
    // as well as the common ones.
    IPileElementPtr copy = PileElementCreate(FKind);
    if (copy)
        copy->Assign(*this);
    return copy;
}

bool TPileElement::UnknownVersion(const char* Reader, uint16_t Version) const
{
    // The two-argument call fills %1 and %2 together, and the next one fills the lowest place
    // left, %3. The result is false so that a reader can report and stop in one return statement.
    MessageError(QStringLiteral("%1.%2: neznámá verze elementů%3")
                     .arg(QLatin1String(ClassName()), QLatin1String(Reader))
                     .arg(Version));
    return false;
}

bool TPileElement::CountBeyondData(const char* Reader, int64_t Count) const
{
    MessageError(QStringLiteral("%1.%2: počet %3 přesahuje uložená data")
                     .arg(QLatin1String(ClassName()), QLatin1String(Reader))
                     .arg(Count));
    return false;
}

bool TPileElement::ReadFromData(IStream& Data, uint16_t Version)
{
    // Parts are accepted in whatever order they come, and a repeated part overwrites the earlier
    // one. A part that is absent sets nothing, so the element should be new or cleared before it
    // is read into.
    TPileReader r(Data);
    for (;;) {
        const uint8_t tag = r.U8();
        switch (tag) {
        case tagDescription:
            if (!ReadDescription(r, Version))
                return false;
            break;
        case tagDisplay:
            if (!ReadDisplay(r, Version))
                return false;
            break;
        case tagIdt:
            if (Version > PileElementVersion)
                return UnknownVersion("ReadGrfIdt", Version);
            FIdt.Kind = r.U8();
            FIdt.Level = r.U16();
            FIdt.Specif = r.I32();
            FIdt.Number = r.I32();
            break;
        case tagDgn:
            if (Version > PileElementVersion)
                return UnknownVersion("ReadDgn", Version);
            FDgnKind = r.U8();
            break;
        case tagNumber:
            if (Version > PileElementVersion) {
                MessageError(QStringLiteral("%1.ReadNumber: nepodporováno ve verzi %2")
                                 .arg(QLatin1String(ClassName()))
                                 .arg(Version));
                return false;
            }
            // Replaces the number alone; kind, level and specif stay as they are. WriteToData does
            // not produce this part, since it stores the number within the identifier.
            FIdt.Number = r.I32();
            // Version 0 kept 8 bytes, of which the first 4 are the number.
            if (Version == 0)
                r.U32();
            break;
        case tagAppData: {
            if (Version > PileElementVersion)
                return UnknownVersion("ReadAppData", Version);
            const int32_t count = r.I32();
            // The count is tested against the bytes left before the buffer is allocated; a
            // negative one is refused as well.
            if (count < 0 || count > r.Left())
                return CountBeyondData("ReadAppData", count);
            if (count > 0) {
                QByteArray bytes(count, '\0');
                r.Bytes(bytes.data(), count);
                FAppData = std::make_shared<TMemoryIStream>(bytes);
            }
            break;
        }
        case tagTemp:
            if (Version > PileElementVersion)
                return UnknownVersion("ReadTemp", Version);
            FTemp[0] = r.I32();
            FTemp[1] = r.I32();
            break;
        case tagEnd:
            return true;
        default:
            // Parts carry no length in front, so an unknown one cannot be skipped and the rest of
            // the record cannot be read.
            MessageError(QStringLiteral("TPileElement.ReadFromData: unknown part"));
            return false;
        }
    }
}

void TPileElement::WriteToData(IStream& Data) const
{
    // Comes before the first byte, because the counts are later cut to 16 bits and a record begun
    // in the stream is not taken back.
    CheckStorable();
    TPileWriter w(Data);
    // Parts still at their defaults are left out, which a new element restores by itself. A new
    // line without points is therefore stored as the single byte 254.
    if (ExistsDescription()) {
        w.U8(tagDescription);
        WriteDescription(w);
    }
    if (ExistsDisplay()) {
        w.U8(tagDisplay);
        WriteDisplay(w);
    }
    // The level alone does not make an identifier worth storing.
    if (FIdt.Kind != 0 || FIdt.Specif != 0 || FIdt.Number != 0) {
        // Twelve bytes in all: the tag, then 1, 2, 4 and 4 bytes, in the order in which
        // ReadFromData takes them.
        w.U8(tagIdt);
        w.U8(FIdt.Kind);
        w.U16(FIdt.Level);
        w.I32(FIdt.Specif);
        w.I32(FIdt.Number);
    }
    if (FDgnKind != 0) {
        w.U8(tagDgn);
        w.U8(FDgnKind);
    }
    if (FAppData) {
        const int64_t size = FAppData->Seek(0, IStream::STREAM_SEEK_END);
        if (size > 0) {
            if (size > INT32_MAX)
                throw EPileWriteError(QStringLiteral("Aplikační data elementu jsou větší než 2 GB"));
            FAppData->Seek(0, IStream::STREAM_SEEK_SET);
            QByteArray bytes(qsizetype(size), '\0');
            const int64_t read = FAppData->Read(bytes.data(), size);
            // The stored count is that of the bytes really obtained, so that count and content
            // agree even after a short read.
            bytes.truncate(qsizetype(std::max<int64_t>(read, 0)));
            w.U8(tagAppData);
            w.I32(int32_t(bytes.size()));
            w.Bytes(bytes.constData(), bytes.size());
        }
    }
    if (FTemp[0] != 0 || FTemp[1] != 0) {
        w.U8(tagTemp);
        w.I32(FTemp[0]);
        w.I32(FTemp[1]);
    }
    w.U8(tagEnd);
}

void TPileElement::Draw(IMapCanvas& MC, const TPalette& Palette) const
{
    // Must come first: it sets the pen or brush with which the geometry is then drawn.
    DrawDisplay(MC, Palette);
    DrawDescription(MC);
}

bool TPileElement::TestDescription(IMapCanvas& MC, const TMapRectF& Rect) const
{
    // The plain geometric test answers first, without a projection. Only when it fails is the
    // element drawn on the canvas for identification, with whatever pen or brush is set there,
    // since DrawDisplay is not called.
    if (InRect(Rect, nullptr))
        return true;
    DrawDescription(MC);
    return MC.TestIdent(Rect);
}

void TPileElement::AssignToGrfObject(IGrfObject& Obj) const
{
    Obj.SetLevel(FIdt.Level);
    Obj.SetSpecif(FIdt.Specif);
    Obj.SetNumber(FIdt.Number);
    const int kind = FKind & 127;
    // A kind beyond the name table takes entry 0 and the filling type, so the tables are not read
    // past their end.
    const QString kindName = kind < PileKindCount ? PileKindNames[kind] : PileKindNames[0];
    const TPileType type = kind < PileKindCount ? PileKindTypes[kind] : ptFill;
    Obj.SetAppData(QStringLiteral("KindName"), kindName + QStringLiteral(" (") + PileTypeNames[type] + u')');
    if (FIdt.Kind != 0 || FIdt.Specif != 0 || FIdt.Number != 0)
        Obj.SetAppData(QStringLiteral("Idt"), GrfIdtToStr(FIdt));
    if (FDgnKind != 0)
        Obj.SetAppData(QStringLiteral("DgnKindName"), DgnElementTypeNames[FDgnKind]);
    if (FTemp[0] != 0 || FTemp[1] != 0) {
        Obj.SetAppData(QStringLiteral("Temp1"), QString::number(FTemp[0]));
        Obj.SetAppData(QStringLiteral("Temp2"), QString::number(FTemp[1]));
    }
}

// ---- stroked elements -------------------------------------------------------------

void TPileDraw::Assign(const IPileElement& Elm)
{
    // Checked before the base copies anything: a refused element leaves this one unchanged.
    const IPileDraw& draw = SameClass<IPileDraw>(Elm);
    TPileElement::Assign(Elm);
    FDisp = draw.GetDisplay();
}

bool TPileDraw::ReadDisplay(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion) {
        // The draw display of every stroked kind names the line's reader.
        MessageError(QStringLiteral("TPileLine.ReadDisplay: neznámá verze elementů%1").arg(Version));
        return false;
    }
    FDisp.Read(R);
    return true;
}

void TPileDraw::DrawDisplay(IMapCanvas& MC, const TPalette& Palette) const
{
    AssignPen(MC, FDisp, PileSizeF(FDisp.Width), PaletteColor(MC, Palette, FDisp.Opacity, FDisp.Color));
}

void TPileDraw::DrawDisplayDef(IMapCanvas& MC, const TPalette& Palette, const TMapSize& Zoom) const
{
    // The stored width only scales the zoom, and its own units are dropped in favour of those of
    // Zoom: a width of 0.25 with a zoom of 2 metres gives a pen of 0.5 metres.
    AssignPen(MC, FDisp, TMapSize{PileSizeF(FDisp.Width).Size * Zoom.Size, Zoom.Units},
              PaletteColor(MC, Palette, FDisp.Opacity, FDisp.Color));
}

// Line.

TDynCoordFArray TPileLine::GetDescription() const
{
    return CoordsF(FDesc);
}

void TPileLine::SetDescription(const TDynCoordFArray& Value)
{
    FDesc = CoordsI(Value);
}

void TPileLine::Assign(const IPileElement& Elm)
{
    const IPileLine& line = SameClass<IPileLine>(Elm);
    TPileDraw::Assign(Elm);
    // The stored points as they are, shared until either side changes
    // them, rather than turned into metres and back.
    if (const auto* same = dynamic_cast<const TPileLine*>(&Elm))
        FDesc = same->FDesc;
    else
        SetDescription(line.GetDescription());
}

TMapRectF TPileLine::Rect() const
{
    return CoordsRect(GetDescription(), 0);
}

void TPileLine::DrawDescription(IMapCanvas& MC) const
{
    MC.DrawLine(FDesc);
}

void TPileLine::DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const
{
    MC.DrawLine(TransformCoordsI(FDesc, Tran));
}

// The parameter hides the method of the same name, so the extent has to be asked for as
// TPileLine::Rect(). A line without points lies in no rectangle.
bool TPileLine::InRect(const TMapRectF& Rect, const IMapProjection*) const
{
    // Most lines of a pile lie far from a small rectangle: their extent
    // rejects them before any clipping.
    if (FDesc.isEmpty() || Apart(TPileLine::Rect(), Rect))
        return false;
    return AnyPiece(GetDescription(), Rect);
}

bool TPileLine::ReadDescription(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion)
        return UnknownVersion("ReadDescription", Version);
    const uint16_t count = R.U16();
    if (!ReadPoints(R, count, FDesc))
        return CountBeyondData("ReadDescription", count);
    return true;
}

void TPileLine::WriteDescription(TPileWriter& W) const
{
    WritePoints(W, FDesc);
}

void TPileLine::CheckStorable() const
{
    // 65535 points still fit the 16-bit count; one more raises the error.
    if (FDesc.size() > MaxPileCount)
        throw EPileWriteError(QStringLiteral("Linie o %1 bodech nelze uložit (nejvýše %2)")
                                  .arg(FDesc.size())
                                  .arg(MaxPileCount));
}

// Arc.

TDynCoordFArray TPileArc::GetLine() const
{
    // Axes and origin are converted to metres, while the angles are passed as stored. The points
    // are computed anew on each call, also for the extent, the drawing and the rectangle test, so
    // a caller that needs them repeatedly should keep the result.
    const double b = GetAxisB(), a = GetAxisA();
    TDynCoordFArray coords;
    ArcToCoords(GetOrigin(), ArcSegmentCount(b, a, 1.0), coords, b, a, FDesc.Rotation, FDesc.StartAngle,
                FDesc.EndAngle, 1.0);
    return coords;
}

std::shared_ptr<IPileLine> TPileArc::AsLine() const
{
    return LineFrom(*this, GetLine());
}

std::shared_ptr<IPileArea> TPileArc::AsArea() const
{
    // The ring holds the points of the curve alone; the centre is not added, so a partial arc does
    // not become a sector.
    return AreaFrom(*this, GetLine());
}

void TPileArc::Assign(const IPileElement& Elm)
{
    const IPileArc& arc = SameClass<IPileArc>(Elm);
    TPileDraw::Assign(Elm);
    FDesc = arc.GetDescription();
}

TMapRectF TPileArc::Rect() const
{
    return CoordsRect(GetLine(), 0);
}

void TPileArc::DrawDescription(IMapCanvas& MC) const
{
    MC.DrawLine(GetLine());
}

void TPileArc::DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const
{
    MC.DrawLine(TransformCoords(GetLine(), Tran));
}

bool TPileArc::InRect(const TMapRectF& Rect, const IMapProjection*) const
{
    return AnyPiece(GetLine(), Rect);
}

bool TPileArc::ExistsDescription() const
{
    // The two descriptions are compared through PileRecordBytes, so a difference that does not
    // show in those bytes leaves the part unstored.
    return PileRecordBytes(FDesc) != PileRecordBytes(TPileArcDescription());
}

bool TPileArc::ReadDescription(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion)
        return UnknownVersion("ReadDescription", Version);
    FDesc.Read(R);
    return true;
}

// Circle.

TDynCoordFArray TPileCircle::GetLine() const
{
    const double r = GetRadius();
    TDynCoordFArray coords;
    // A circle is an arc with equal axes, no rotation and a full turn from 0 to 2π.
    ArcToCoords(GetOrigin(), ArcSegmentCount(r, r, 1.0), coords, r, r, 0, 0, 2 * M_PI, 1.0);
    return coords;
}

std::shared_ptr<IPileLine> TPileCircle::AsLine() const
{
    return LineFrom(*this, GetLine());
}

std::shared_ptr<IPileArea> TPileCircle::AsArea() const
{
    return AreaFrom(*this, GetLine());
}

void TPileCircle::Assign(const IPileElement& Elm)
{
    const IPileCircle& circle = SameClass<IPileCircle>(Elm);
    TPileDraw::Assign(Elm);
    FDesc = circle.GetDescription();
}

TMapRectF TPileCircle::Rect() const
{
    const TMapCoordF c = GetOrigin();
    const double r = GetRadius();
    // Taken from centre and radius without building the rim: a centre at Y 100, X 200 with radius
    // 5 gives Y 95 to 105 and X 195 to 205.
    return InflateRectF(TMapRectF{c, c, 0}, r, r);
}

void TPileCircle::DrawDescription(IMapCanvas& MC) const
{
    // Small circles are drawn as circles and give their centre to snapping;
    // from 2 m up the polyline of the rim is drawn.
    if (GetRadius() < 2.0) {
        MC.DrawCircle(GetOrigin(), GetRadius());
        // Only a window canvas takes snapping points; on another canvas the cast gives null and
        // the circle is just drawn.
        if (auto* window = dynamic_cast<IMapCanvasWindow*>(&MC))
            window->SnapPoint(FDesc.Origin);
    } else {
        MC.DrawLine(GetLine());
    }
}

void TPileCircle::DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const
{
    // Uses the rim's points whatever the radius, unlike DrawDescription, because each point is
    // transformed by itself. No snapping point is given.
    MC.DrawLine(TransformCoords(GetLine(), Tran));
}

bool TPileCircle::InRect(const TMapRectF& Rect, const IMapProjection*) const
{
    // Tests the rim, not the disc: a rectangle lying wholly inside the circle without reaching the
    // rim gives false.
    return AnyPiece(GetLine(), Rect);
}

bool TPileCircle::ReadDescription(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion)
        return UnknownVersion("ReadDescription", Version);
    FDesc.Read(R);
    return true;
}

// ---- area -------------------------------------------------------------------------------

TLines TPileArea::GetDescription() const
{
    TLines rings;
    rings.reserve(FDesc.size());
    for (const TDynCoordIArray& ring : FDesc)
        rings.append(CoordsF(ring));
    return rings;
}

void TPileArea::SetDescription(const TLines& Value)
{
    FDesc.clear();
    FDesc.reserve(Value.size());
    for (const TDynCoordFArray& ring : Value)
        FDesc.append(CoordsI(ring));
}

void TPileArea::Assign(const IPileElement& Elm)
{
    const IPileArea& area = SameClass<IPileArea>(Elm);
    TPileElement::Assign(Elm);
    FDisp = area.GetDisplay();
    // The stored rings are taken over directly, without the way through metres; another
    // implementation of the interface has to go through its description.
    if (const auto* same = dynamic_cast<const TPileArea*>(&Elm))
        FDesc = same->FDesc;
    else
        SetDescription(area.GetDescription());
}

TMapRectF TPileArea::Rect() const
{
    return LinesRect(GetDescription(), 0);
}

void TPileArea::DrawDisplay(IMapCanvas& MC, const TPalette& Palette) const
{
    const TMapSize size = PileSizeF(FDisp.HatchSize);
    // One stored size serves both hatch sizes, and both offsets are zero. The angle is held in
    // ten-thousandths of a radian, so 15708 stands for 1.5708, a quarter turn.
    MC.Brush()->Assign(FDisp.HatchStyle, size, size, TMapSize{0, muMeter}, TMapSize{0, muMeter},
                       float(PileAngleF(FDisp.HatchAngle)), PaletteColor(MC, Palette, FDisp.FgOpacity, FDisp.FgColor),
                       PaletteColor(MC, Palette, FDisp.BgOpacity, FDisp.BgColor));
}

void TPileArea::DrawDisplayDef(IMapCanvas& MC, const TPalette& Palette, const TMapSize& Zoom) const
{
    const TMapSize size{PileSizeF(FDisp.HatchSize).Size * Zoom.Size, Zoom.Units};
    MC.Brush()->Assign(FDisp.HatchStyle, size, size, TMapSize{0, muMeter}, TMapSize{0, muMeter},
                       float(PileAngleF(FDisp.HatchAngle)), PaletteColor(MC, Palette, FDisp.FgOpacity, FDisp.FgColor),
                       PaletteColor(MC, Palette, FDisp.BgOpacity, FDisp.BgColor));
}

void TPileArea::DrawDescription(IMapCanvas& MC) const
{
    // All rings go in one call, so that the canvas receives the area as one figure and not as
    // separate polygons.
    MC.FillPolygons(FDesc);
}

void TPileArea::DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const
{
    MC.FillPolygons(TransformLinesI(FDesc, Tran));
}

bool TPileArea::InRect(const TMapRectF& Rect, const IMapProjection*) const
{
    if (FDesc.isEmpty() || Apart(TPileArea::Rect(), Rect))
        return false;
    // Decides by the size of the common area in square metres, so contact along an edge, which
    // passes the extent test, gives false here. An overlap of 0.02 by 0.02 is 0.0004 and counts;
    // one of 0.005 by 0.01 is 0.00005 and does not.
    return GetAreasSize(ClipAreasToRect(GetDescription(), Rect)) > 1e-4;
}

bool TPileArea::ReadDescription(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion)
        return UnknownVersion("ReadDescription", Version);
    // The ring count is tested before the list is allocated: 1000 rings need at least 2000 bytes,
    // so with 1500 left the record is refused.
    const uint16_t rings = R.U16();
    // Every ring holds at least its 2-byte count.
    if (int64_t(rings) * 2 > R.Left())
        return CountBeyondData("ReadDescription", rings);
    // Rings are read into a local list and moved into the element at the end, so a bad count in a
    // later ring leaves the element's previous rings whole.
    TLinesI desc(rings);
    for (TDynCoordIArray& ring : desc) {
        const uint16_t count = R.U16();
        if (!ReadPoints(R, count, ring))
            return CountBeyondData("ReadDescription", count);
    }
    FDesc = std::move(desc);
    return true;
}

bool TPileArea::ReadDisplay(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion)
        return UnknownVersion("ReadDisplay", Version);
    FDisp.Read(R);
    return true;
}

void TPileArea::WriteDescription(TPileWriter& W) const
{
    // This cast and the one in WritePoints both depend on CheckStorable, which tests the number of
    // rings and the points of each ring.
    W.U16(uint16_t(FDesc.size()));
    for (const TDynCoordIArray& ring : FDesc)
        WritePoints(W, ring);
}

void TPileArea::CheckStorable() const
{
    if (FDesc.size() > MaxPileCount)
        throw EPileWriteError(QStringLiteral("Plochu o %1 obvodech nelze uložit (nejvýše %2)")
                                  .arg(FDesc.size())
                                  .arg(MaxPileCount));
    for (const TDynCoordIArray& ring : FDesc)
        if (ring.size() > MaxPileCount)
            throw EPileWriteError(QStringLiteral("Obvod plochy o %1 bodech nelze uložit (nejvýše %2)")
                                      .arg(ring.size())
                                      .arg(MaxPileCount));
}
