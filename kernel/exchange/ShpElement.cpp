/*
 * Converts shapefile records to graphic objects or pile elements and back. A factory picks the
 * record class; for export LoadFromGrf fills FCnt from an object and SaveToData turns it into
 * bytes, for import LoadFromData parses the bytes and SaveToGrf or SaveToPile builds the result.
 * FCnt holds file coordinates, which are converted only on the way from or to the map. The length
 * in the header ties both ways together: SetParts updates it, points are read by it, and
 * SaveToData cuts or pads its bytes to it.
 */
#include "kernel/exchange/ShpElement.h"
#include "kernel/exchange/StoredMapCoords.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/IStream.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/StreamValues.h"
#include "kernel/objects/ObjArcShape.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Graphic object kinds that have a shape.
enum : uint8_t {
    // These are compared with what GetKind returns, so the numbers must stay those the objects
    // report. Kinds missing here, such as 4 and 7, get no record from ShpElementByKind.
    okPoint = 1,
    okLine = 2,
    okArea = 3,
    okEllipse = 5,
    okDimension = 6,
    okGroup = 8,
    okArc = 9,
};

// The fixed bytes of the part records (box, part count, point count) and of
// the multi-point record (box, point count); the bytes of one part start and
// of one point.
constexpr int64_t PartsFixedBytes = 40;
// The box is four 8-byte values, 32 bytes, and one 4-byte count makes 36; the part records have
// two counts, hence 40.
constexpr int64_t MultiPointFixedBytes = 36;
constexpr int64_t PartBytes = 4;
// 64-bit like the other sizes, so that multiplying them by a 32-bit count read from a file cannot
// overflow.
constexpr int64_t CoordBytes = 16;
// The shape type in front of the content, counted in the header's length.
constexpr int64_t ShpKindBytes = 4;

// What the pile point of a point record shows: the graphic kind of a point,
// the first point definition, the first level.
constexpr uint8_t PilePointGrfKind = 1;
constexpr int32_t PilePointDefNumber = 1;
constexpr uint16_t PilePointLevel = 1;
// The radius in metres of the circle that marks a lone multi-point.
constexpr double LonePointRadius = 0.25;

// Counts are checked before anything is read, so a short read cannot happen;
// were it to, the record is refused all the same.
KARBO_DECLARE_EXCEPTION(EShpShortRead, Exception)
[[noreturn]] void ShortRead() { throw EShpShortRead(QStringLiteral("shapefile record ends inside a value")); }
[[noreturn]] void ShortWrite() { throw EShpShortRead(QStringLiteral("shapefile record could not be written")); }

// ---- values ----

void ReadCoord(TStreamReader& R, TShpCoord& C)
{
    // The order of the reads is the byte order of the record; the matching Write function has to
    // keep the same one.
    C.X = R.F64();
    C.Y = R.F64();
}
void WriteCoord(TStreamWriter& W, const TShpCoord& C)
{
    W.F64(C.X);
    W.F64(C.Y);
}
void ReadRect(TStreamReader& R, TShpRect& Rect)
{
    ReadCoord(R, Rect.Pmin);
    ReadCoord(R, Rect.Pmax);
}
void WriteRect(TStreamWriter& W, const TShpRect& Rect)
{
    WriteCoord(W, Rect.Pmin);
    WriteCoord(W, Rect.Pmax);
}

void ReadRecord(TStreamReader& R, TShpElmCntPoint& C) { ReadCoord(R, C.Coord); }
void ReadRecord(TStreamReader& R, TShpElmCntPointM& C)
{
    ReadCoord(R, C.Coord);
    C.Measure = R.F64();
}
void ReadRecord(TStreamReader& R, TShpElmCntPointZ& C)
{
    ReadCoord(R, C.Coord);
    // Z comes before the measure in the record.
    C.Z = R.F64();
    C.Measure = R.F64();
}
void WriteRecord(TStreamWriter& W, const TShpElmCntPoint& C) { WriteCoord(W, C.Coord); }
void WriteRecord(TStreamWriter& W, const TShpElmCntPointM& C)
{
    WriteCoord(W, C.Coord);
    W.F64(C.Measure);
}
void WriteRecord(TStreamWriter& W, const TShpElmCntPointZ& C)
{
    WriteCoord(W, C.Coord);
    W.F64(C.Z);
    W.F64(C.Measure);
}

template <typename TCnt>
QByteArray RecordToBytes(const TCnt& Cnt)
{
    // Gives 16 bytes for a plain point, 24 with a measure and 32 with Z and measure; ReadPoint
    // relies on this size.
    TMemoryIStream s;
    TStreamWriter W(s, ShortWrite);
    WriteRecord(W, Cnt);
    return s.Data();
}

// The part record; false for counts the bytes cannot hold and for part
// starts that leave the points or run backwards.
bool ReadParts(const QByteArray& Data, TShpElmCntPolyLine& Cnt)
{
    // The counts sit in the fixed bytes, so these must be present before the counts can be read.
    if (Data.size() < PartsFixedBytes)
        return false;
    TMemoryIStream s(Data);
    TStreamReader R(s, ShortRead);
    // Parsed into a local record, so a refused one leaves the caller's content as it was.
    TShpElmCntPolyLine c;
    ReadRect(R, c.Rect);
    c.PartCount = R.I32();
    c.CoordCount = R.I32();
    // Tested before the lists are resized, so a false count cannot ask for a huge allocation. 2
    // parts and 5 points need 40 + 8 + 80 = 128 bytes; longer data is accepted, since Z and
    // measure values may follow the points.
    if (c.PartCount < 0 || c.CoordCount < 0
        || PartsFixedBytes + PartBytes * c.PartCount + CoordBytes * c.CoordCount > Data.size())
        return false;
    c.Parts.resize(c.PartCount);
    int32_t previous = 0;
    for (int32_t& start : c.Parts) {
        start = R.I32();
        // With 5 points the starts 0, 3 pass, while 3, 0 and 0, 6 are refused. Equal starts are
        // allowed and mean an empty part, as does a start equal to the point count.
        if (start < previous || start > c.CoordCount)
            return false;
        previous = start;
    }
    c.Coords.resize(c.CoordCount);
    for (TShpCoord& p : c.Coords)
        ReadCoord(R, p);
    Cnt = std::move(c);
    return true;
}

QByteArray PartsToBytes(const TShpElmCntPolyLine& Cnt)
{
    TMemoryIStream s;
    TStreamWriter W(s, ShortWrite);
    WriteRect(W, Cnt.Rect);
    // The counts come from the lists themselves, not from PartCount and CoordCount, so the head
    // always agrees with what follows it.
    W.I32(int32_t(Cnt.Parts.size()));
    W.I32(int32_t(Cnt.Coords.size()));
    for (int32_t start : Cnt.Parts)
        W.I32(start);
    for (const TShpCoord& p : Cnt.Coords)
        WriteCoord(W, p);
    return s.Data();
}

bool ReadMultiPoint(const QByteArray& Data, TShpElmCntMultiPoint& Cnt)
{
    if (Data.size() < MultiPointFixedBytes)
        return false;
    TMemoryIStream s(Data);
    TStreamReader R(s, ShortRead);
    TShpElmCntMultiPoint c;
    ReadRect(R, c.Rect);
    c.CoordCount = R.I32();
    // 3 points need 36 + 48 = 84 bytes; as with parts, bytes after the points are allowed.
    if (c.CoordCount < 0 || MultiPointFixedBytes + CoordBytes * c.CoordCount > Data.size())
        return false;
    c.Coords.resize(c.CoordCount);
    for (TShpCoord& p : c.Coords)
        ReadCoord(R, p);
    Cnt = std::move(c);
    return true;
}

QByteArray MultiPointToBytes(const TShpElmCntMultiPoint& Cnt)
{
    TMemoryIStream s;
    TStreamWriter W(s, ShortWrite);
    WriteRect(W, Cnt.Rect);
    W.I32(int32_t(Cnt.Coords.size()));
    for (const TShpCoord& p : Cnt.Coords)
        WriteCoord(W, p);
    return s.Data();
}

// ---- ring orientation ----

bool OnRing(const TMapCoordF& P, const TDynCoordFArray& Ring)
{
    const qsizetype n = Ring.size();
    // The modulo joins the last point to the first, so the ring need not repeat its first point.
    // An empty ring has no segment and answers false.
    for (qsizetype i = 0; i < n; ++i)
        if (DistanceToAbscissa(P, Ring[i], Ring[(i + 1) % n]) <= GeomTolerance)
            return true;
    return false;
}

// Ring A inside ring B, judged by A's first point off B's outline (rings
// of one area do not cross); a ring lying wholly on B's outline is not
// inside it.
bool RingInside(const TDynCoordFArray& A, const TDynCoordFArray& B)
{
    // Fewer than three points enclose nothing.
    if (B.size() < 3)
        return false;
    // The boxes rule out most pairs cheaply before any point is tested; touching edges still pass,
    // because a hole may touch its outer ring.
    const TMapRectF a = CoordsRect(A, 0), b = CoordsRect(B, 0);
    if (a.P1.Y < b.P1.Y || a.P1.X < b.P1.X || a.P2.Y > b.P2.Y || a.P2.X > b.P2.X)
        return false;
    // A point on B's outline cannot tell inside from outside, so the first one off it decides.
    for (const TMapCoordF& p : A)
        if (!OnRing(p, B))
            return CoordInArea(p, B);
    return false;
}

// Turns every ring so that it runs clockwise in the file's X/Y plane (a
// positive signed area over map coordinates, since the file mirrors both
// axes and swaps them), or the other way when it is a hole: a ring inside
// an odd number of the other rings.
void OrientRings(TLines& Rings)
{
    const qsizetype n = Rings.size();
    // All holes are found before any ring is turned, so the two passes stay independent.
    QList<bool> hole(n, false);
    for (qsizetype i = 0; i < n; ++i) {
        // An outer ring has depth 0, a hole in it 1 and an island in that hole 2; only the odd
        // depth makes a hole.
        int depth = 0;
        for (qsizetype j = 0; j < n; ++j)
            if (j != i && RingInside(Rings[i], Rings[j]))
                ++depth;
        hole[i] = depth % 2 == 1;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const double s = AreaSignedSize(Rings[i]);
        // A zero area leaves the ring as it is. NaN fails every comparison, so it is tested by
        // name, and such a ring is turned unless it is a hole.
        if (hole[i] ? s > 0 : (s < 0 || std::isnan(s)))
            Rings[i] = ReverseCoords(Rings[i]);
    }
}

void CloseRing(TDynCoordFArray& Ring)
{
    // Shapefile rings end on their first point. A ring that already does, or has a single point,
    // gets no second copy.
    if (!Ring.isEmpty() && Ring.last() != Ring.first())
        Ring.append(Ring.first());
}

TPileElements PileLines(int32_t Number, const TLines& Lines)
{
    TPileElements pile;
    pile.reserve(Lines.size());
    for (const TDynCoordFArray& e : Lines) {
        // Each part becomes its own line element, and all of them carry the number of the record.
        auto line = std::make_shared<TPileLine>();
        line->SetNumber(Number);
        line->SetDescription(e);
        line->ClearDisplay();
        pile.append(line);
    }
    return pile;
}

} // namespace

// ---- the base -------------------------------------------------------------------------

TShpElement::TShpElement(TShpKind Kind, int32_t Words, TCoordType aCoordType, TUnitOfMeasureType aUoM)
    : FCoordType(aCoordType), FUoM(aUoM)
{
    // A new element is record 1 until its number is set.
    FHdr.Number.SetValue(1);
    FHdr.CntLength.SetValue(Words);
    FHdr.ShpKind = Kind;
}

int32_t TShpElement::GetCntLength() const
{
    // The header counts 16-bit words and includes the shape type: 10 words are 20 bytes, of which
    // 16 are content. The sum is done in 64 bits, since twice a large length does not fit in 32; a
    // length below 2 words gives a negative result, which callers must expect.
    const int64_t bytes = int64_t(FHdr.CntLength.Value()) * 2 - ShpKindBytes;
    return int32_t(std::clamp<int64_t>(bytes, INT32_MIN, INT32_MAX));
}

// The inverse of GetCntLength: 128 content bytes give (4 + 128) / 2 = 66 words.
void TShpElement::SetContentBytes(int64_t Bytes) { FHdr.CntLength.SetValue(int32_t((ShpKindBytes + Bytes) / 2)); }

TShpElmCnt TShpElement::Fitted(QByteArray Bytes) const
{
    const int32_t n = GetCntLength();
    // No room for content gives an empty result, which also keeps negative sizes from the calls
    // below.
    if (n <= 0)
        return {};
    // The bytes must be exactly as long as the header states, or a reader stepping by that length
    // would lose the next record; the rest is cut off or filled with zeros.
    if (Bytes.size() > n)
        Bytes.truncate(n);
    else if (Bytes.size() < n)
        Bytes.append(QByteArray(n - Bytes.size(), '\0'));
    return Bytes;
}

bool TShpElement::ToMap(const TShpCoord& C, TMapCoordF& P) const
{
    if (!ShpToMapCoord(C, FCoordType, FUoM, P))
        return false;
    // A point may convert and still not be one the map can store, so both tests must pass.
    return StorableMapCoord(P);
}

bool TShpElement::ToMapLines(const TShpElmCntPolyLine& Cnt, TLines& Lines) const
{
    const qsizetype count = Cnt.Coords.size();
    Lines.resize(Cnt.Parts.size());
    for (qsizetype i = 0; i < Cnt.Parts.size(); ++i) {
        // Part i runs up to the start of part i + 1, the last one up to the end: starts 0, 3 over
        // 5 points give points 0 to 2 and 3 to 4. Clamping keeps both ends within the list and the
        // size from going negative.
        const qsizetype from = std::clamp<qsizetype>(Cnt.Parts[i], 0, count);
        const qsizetype to =
            std::clamp<qsizetype>(i + 1 < Cnt.Parts.size() ? Cnt.Parts[i + 1] : count, from, count);
        TDynCoordFArray& e = Lines[i];
        e.resize(to - from);
        // Signs are compared with the first point of the whole record, not of the part. One bad
        // point refuses the record and leaves Lines partly filled, so callers drop it on false.
        for (qsizetype k = from; k < to; ++k)
            // One element in one form of S-JTSK: its points do not change
            // sign (the map would fold them onto each other).
            if (!ToMap(Cnt.Coords[k], e[k - from]) ||
                (FCoordType == ctJTSK && (Cnt.Coords[k].X < 0) != (Cnt.Coords[0].X < 0)))
                return false;
    }
    return true;
}

namespace {

constexpr int32_t StartWords(TShpKind Kind)
{
    // The words of the smallest content plus the shape type: (4 + 16) / 2 = 10, with a measure 14,
    // with Z 18, an empty multi-point (4 + 36) / 2 = 20, and an empty part record (4 + 40) / 2 =
    // 22.
    switch (Kind) {
    case skPoint:
        return 10;
    case skPointM:
        return 14;
    case skPointZ:
        return 18;
    case skMultiPoint:
    case skMultiPointM:
    case skMultiPointZ:
        return 20;
    default:
        return 22;
    }
}

// The content of each class from its bytes and back; the M and Z variants
// of polylines, polygons and multi-points through their plain part.
template <typename TCnt>
bool ReadPoint(const QByteArray& Data, int32_t CntLength, TCnt& Cnt)
{
    // The present values are written out, overlaid with the bytes read and parsed again, so a
    // shorter record keeps the old values of what it lacks. A measured point with 16 content bytes
    // takes its coordinates and leaves its measure alone.
    QByteArray bytes = RecordToBytes(Cnt);
    // The length may exceed neither the record nor the data; a negative one must go before the
    // cast to size_t makes it huge.
    if (CntLength < 0 || CntLength > bytes.size() || CntLength > Data.size())
        return false;
    std::memcpy(bytes.data(), Data.constData(), size_t(CntLength));
    TMemoryIStream s(bytes);
    TStreamReader R(s, ShortRead);
    ReadRecord(R, Cnt);
    return true;
}
bool ReadContent(const QByteArray& Data, int32_t CntLength, TShpElmCntPoint& Cnt)
{
    return ReadPoint(Data, CntLength, Cnt);
}
bool ReadContent(const QByteArray& Data, int32_t CntLength, TShpElmCntPointM& Cnt)
{
    return ReadPoint(Data, CntLength, Cnt);
}
bool ReadContent(const QByteArray& Data, int32_t CntLength, TShpElmCntPointZ& Cnt)
{
    return ReadPoint(Data, CntLength, Cnt);
}
// The length is not needed here, because ReadParts checks the counts against the data itself. The
// M and Z contents bind to their plain base, and the values after the points stay unread.
bool ReadContent(const QByteArray& Data, int32_t, TShpElmCntPolyLine& Cnt) { return ReadParts(Data, Cnt); }
bool ReadContent(const QByteArray& Data, int32_t, TShpElmCntMultiPoint& Cnt) { return ReadMultiPoint(Data, Cnt); }

QByteArray ContentBytes(const TShpElmCntPoint& Cnt) { return RecordToBytes(Cnt); }
QByteArray ContentBytes(const TShpElmCntPointM& Cnt) { return RecordToBytes(Cnt); }
QByteArray ContentBytes(const TShpElmCntPointZ& Cnt) { return RecordToBytes(Cnt); }
QByteArray ContentBytes(const TShpElmCntPolyLine& Cnt) { return PartsToBytes(Cnt); }
QByteArray ContentBytes(const TShpElmCntMultiPoint& Cnt) { return MultiPointToBytes(Cnt); }

} // namespace

void TShpElement::SetParts(const TMapRectF& Rect, const TLines& Lines, TShpElmCntPolyLine& Cnt)
{
    // The box is passed in rather than computed from the lines, so it is written even when there
    // are none.
    Cnt.Rect = MapToShpRect(Rect, FCoordType);
    Cnt.Parts.reserve(Lines.size());
    for (const TDynCoordFArray& e : Lines) {
        // A start is the index of the part's first point, so it is taken before the points are
        // added: lines of 3 and 2 points start at 0 and 3. This needs Cnt to be empty on entry,
        // and callers reset it first.
        Cnt.Parts.append(int32_t(Cnt.Coords.size()));
        for (const TMapCoordF& p : e)
            Cnt.Coords.append(MapToShpCoord(p, FCoordType));
    }
    Cnt.PartCount = int32_t(Cnt.Parts.size());
    Cnt.CoordCount = int32_t(Cnt.Coords.size());
    // SaveToData fits the bytes to this length; without the update a new element would be cut to
    // the 40 bytes it was constructed with.
    SetContentBytes(PartsFixedBytes + PartBytes * Cnt.PartCount + CoordBytes * Cnt.CoordCount);
}

template <typename TCnt, TShpKind Kind>
TShpRecord<TCnt, Kind>::TShpRecord(TCoordType aCoordType, TUnitOfMeasureType aUoM)
    : TShpElement(Kind, StartWords(Kind), aCoordType, aUoM)
{
}

template <typename TCnt, TShpKind Kind>
bool TShpRecord<TCnt, Kind>::LoadFromData(const TShpElmCnt& aData)
{
    // No data is not an error: the content stays as it is.
    if (aData.isEmpty())
        return true;
    // Point records read as many bytes as the header states, so the header must be filled in
    // before this is called.
    return ReadContent(aData, GetCntLength(), FCnt);
}

template <typename TCnt, TShpKind Kind>
TShpElmCnt TShpRecord<TCnt, Kind>::SaveToData() const
{
    return Fitted(ContentBytes(FCnt));
}

// ---- points ---------------------------------------------------------------------------

template <typename TCnt, TShpKind Kind>
TShpRect TShpPointOf<TCnt, Kind>::GetBasicRect() const
{
    // A lone point has a box without extent, so it is widened by 1 on each side in map coordinates
    // and then converted to the file's.
    const TMapCoordF p = ShpToMapCoord(this->FCnt.Coord, this->FCoordType, this->FUoM);
    return MapToShpRect(InflateRectF(TMapRectF{p, p, 0}, 1, 1), this->FCoordType);
}

template <typename TCnt, TShpKind Kind>
void TShpPointOf<TCnt, Kind>::LoadFromGrf(IGrfObject& aGrfObj)
{
    // Plain point records also stand for groups, so any object's origin will do; the M and Z kinds
    // insist on a point object. Only the coordinate is set, so Z and measure keep their values,
    // and the length from the constructor stays right.
    if constexpr (Kind == skPoint)
        this->FCnt.Coord = MapToShpCoord(aGrfObj.GetOrigin(), this->FCoordType);
    else
        this->FCnt.Coord =
            MapToShpCoord(ObjectAs<IObjPoint>(aGrfObj, "the object is no point").GetOrigin(), this->FCoordType);
}

template <typename TCnt, TShpKind Kind>
IGrfObjectPtr TShpPointOf<TCnt, Kind>::SaveToGrf() const
{
    TMapCoordF p;
    // Null tells the caller that the record has no place on the map.
    if (!this->ToMap(this->FCnt.Coord, p))
        return nullptr;
    auto point = NewMapObject<TObjPoint>();
    point->SetOrigin(p);
    point->SetNumber(this->GetNumber());
    return point;
}

template <typename TCnt, TShpKind Kind>
TPileElements TShpPointOf<TCnt, Kind>::SaveToPile() const
{
    // Built through SaveToGrf, so the pile refuses the same records as the object import; an empty
    // list stands for the refusal.
    const IGrfObjectPtr obj = SaveToGrf();
    if (!obj)
        return {};
    auto pile = std::make_shared<TPilePoint>();
    pile->SetGrfKind(PilePointGrfKind);
    pile->SetNumber(this->GetNumber());
    pile->SetDefNumber(PilePointDefNumber);
    pile->SetOrigin(obj->GetOrigin());
    pile->SetLevel(PilePointLevel);
    return {pile};
}

// ---- polylines and polygons -----------------------------------------------------------

template <typename TCnt, TShpKind Kind>
void TShpPolyLineOf<TCnt, Kind>::LoadFromGrf(IGrfObject& aGrfObj)
{
    // An object of another kind, or one without the expected interface, leaves this empty, and the
    // record is then written with its box and no parts.
    TLines lines;
    switch (aGrfObj.GetKind()) {
    case okLine:
        if (const auto* line = dynamic_cast<IObjLine*>(&aGrfObj))
            lines = line->GetElements();
        break;
    case okDimension:
        lines = aGrfObj.BasicContour();
        break;
    case okArc:
        if (const auto* arc = dynamic_cast<IObjArcShape*>(&aGrfObj))
            lines = {arc->Coords()};
        break;
    default:
        break;
    }
    // SetParts appends, so a second load into the same element would otherwise add to the first.
    this->FCnt = TCnt();
    this->SetParts(aGrfObj.Rect(0), lines, this->FCnt);
}

template <typename TCnt, TShpKind Kind>
IGrfObjectPtr TShpPolyLineOf<TCnt, Kind>::SaveToGrf() const
{
    TLines lines;
    // A single point that does not convert refuses the whole polyline rather than dropping a part
    // of it.
    if (!this->ToMapLines(this->FCnt, lines))
        return nullptr;
    auto line = NewMapObject<TObjLine>();
    line->SetElements(lines);
    // Correct has the last word on the line; when it answers false no object is made.
    if (!line->Correct())
        return nullptr;
    line->SetNumber(this->GetNumber());
    return line;
}

template <typename TCnt, TShpKind Kind>
TPileElements TShpPolyLineOf<TCnt, Kind>::SaveToPile() const
{
    // Casting a null pointer gives null again, so a refused record ends in the empty list below.
    const auto line = std::dynamic_pointer_cast<IObjLine>(SaveToGrf());
    if (!line)
        return {};
    return PileLines(this->GetNumber(), line->GetElements());
}

template <typename TCnt, TShpKind Kind>
void TShpPolygonOf<TCnt, Kind>::LoadFromGrf(IGrfObject& aGrfObj)
{
    // The object's own box serves unless an area is cleaned below.
    TMapRectF rect = aGrfObj.Rect(0);
    TLines rings;
    switch (aGrfObj.GetKind()) {
    case okArea:
        // The exported object stays as it is; its copy loses repeated points
        // and the rings that keep fewer than three.
        if (const auto area = std::dynamic_pointer_cast<IObjArea>(aGrfObj.DuplicateGrf())) {
            area->RemDuplPoints();
            rings = area->GetElements();
            // Taken after the repeated points are gone, so that the box belongs to the rings being
            // written.
            rect = area->Rect(0);
        }
        break;
    case okEllipse:
        if (const auto* ellipse = dynamic_cast<IObjArcShape*>(&aGrfObj))
            rings = {ellipse->Coords()};
        break;
    default:
        break;
    }
    // Oriented first and closed after, so the closing points are added to the final order and
    // counted by SetParts: a triangle is written with 4 points.
    OrientRings(rings);
    for (TDynCoordFArray& ring : rings)
        CloseRing(ring);
    this->FCnt = TCnt();
    this->SetParts(rect, rings, this->FCnt);
}

template <typename TCnt, TShpKind Kind>
IGrfObjectPtr TShpPolygonOf<TCnt, Kind>::SaveToGrf() const
{
    TLines rings;
    // As with polylines, one point that does not convert refuses the whole record.
    if (!this->ToMapLines(this->FCnt, rings))
        return nullptr;
    // Rings are taken as read, but a record none of whose rings encloses
    // anything (no part, empty parts, fewer than three distinct points)
    // would be written as an area without a shape.
    if (std::none_of(rings.cbegin(), rings.cend(),
                     [](const TDynCoordFArray& Ring) { return RemoveDuplicateCoordsRing(Ring).size() >= 3; }))
        return nullptr;
    auto area = NewMapObject<tObjArea>();
    area->SetElements(rings);
    area->SetNumber(this->GetNumber());
    return area;
}

template <typename TCnt, TShpKind Kind>
TPileElements TShpPolygonOf<TCnt, Kind>::SaveToPile() const
{
    // Null when the record was refused; the pile then gets nothing, not even outlines.
    const auto area = std::dynamic_pointer_cast<IObjArea>(SaveToGrf());
    if (!area)
        return {};
    const TLines rings = area->GetElements();
    auto fill = std::make_shared<TPileArea>();
    fill->SetNumber(this->GetNumber());
    fill->SetDescription(rings);
    fill->ClearDisplay();
    // The fill with all rings comes first, and the outlines follow as one line per ring.
    TPileElements pile{fill};
    pile.append(PileLines(this->GetNumber(), rings));
    return pile;
}

// ---- multi-points ---------------------------------------------------------------------

template <typename TCnt, TShpKind Kind>
void TShpMultiPointOf<TCnt, Kind>::LoadFromGrf(IGrfObject&)
{
    // Multi-points are only read: the factories by kind and by object never choose them for an
    // export.
    throw EAbstractError(ShpTypeName(Kind) + QStringLiteral(".LoadFromGrf: abstract method"));
}

template <typename TCnt, TShpKind Kind>
IGrfObjectPtr TShpMultiPointOf<TCnt, Kind>::SaveToGrf() const
{
    const QList<TShpCoord>& coords = this->FCnt.Coords;
    TDynCoordFArray points(coords.size());
    // One point that does not convert refuses all of them.
    for (qsizetype i = 0; i < points.size(); ++i)
        if (!this->ToMap(coords[i], points[i]))
            return nullptr;
    if (points.isEmpty())
        return nullptr;
    // A single point becomes a point object; two or more become one line through them in record
    // order.
    if (points.size() == 1) {
        auto point = NewMapObject<TObjPoint>();
        point->SetOrigin(points[0]);
        point->SetNumber(this->GetNumber());
        return point;
    }
    auto line = NewMapObject<TObjLine>();
    line->ElementAdd(points);
    if (!line->Correct())
        return nullptr;
    line->SetNumber(this->GetNumber());
    return line;
}

template <typename TCnt, TShpKind Kind>
TPileElements TShpMultiPointOf<TCnt, Kind>::SaveToPile() const
{
    const IGrfObjectPtr obj = SaveToGrf();
    if (!obj)
        return {};
    // SaveToGrf gives a line or a point, so whatever is not a line here is the lone point, which
    // gets a circle.
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(obj))
        return PileLines(this->GetNumber(), line->GetElements());
    auto circle = std::make_shared<TPileCircle>();
    circle->SetNumber(this->GetNumber());
    circle->SetOrigin(obj->GetOrigin());
    circle->SetRadius(LonePointRadius);
    circle->ClearDisplay();
    // Both the circle and its area go into the pile.
    return {circle, circle->AsArea()};
}

// Every class, with the content it builds on.
#define KARBO_SHP_CLASS(Class, Cnt, Kind)                                                                            \
    template class TShpRecord<Cnt, Kind>;                                                                            \
    template class Class<Cnt, Kind>;
// The templates are defined in this source file, so each class used elsewhere must be instantiated
// here; a new record class without its own line would fail to link.
KARBO_SHP_CLASS(TShpPointOf, TShpElmCntPoint, skPoint)
KARBO_SHP_CLASS(TShpPointOf, TShpElmCntPointM, skPointM)
KARBO_SHP_CLASS(TShpPointOf, TShpElmCntPointZ, skPointZ)
KARBO_SHP_CLASS(TShpPolyLineOf, TShpElmCntPolyLine, skPolyLine)
KARBO_SHP_CLASS(TShpPolyLineOf, TShpElmCntPolyLineM, skPolyLineM)
KARBO_SHP_CLASS(TShpPolyLineOf, TShpElmCntPolyLineZ, skPolyLineZ)
KARBO_SHP_CLASS(TShpPolygonOf, TShpElmCntPolygon, skPolygon)
KARBO_SHP_CLASS(TShpPolygonOf, TShpElmCntPolygonM, skPolygonM)
KARBO_SHP_CLASS(TShpPolygonOf, TShpElmCntPolygonZ, skPolygonZ)
KARBO_SHP_CLASS(TShpMultiPointOf, TShpElmCntMultiPoint, skMultiPoint)
KARBO_SHP_CLASS(TShpMultiPointOf, TShpElmCntMultiPointM, skMultiPointM)
KARBO_SHP_CLASS(TShpMultiPointOf, TShpElmCntMultiPointZ, skMultiPointZ)
#undef KARBO_SHP_CLASS

// ---- factories ------------------------------------------------------------------------

IShpElementPtr ShpElementByType(TShpKind Kind, TCoordType aCoordType, TUnitOfMeasureType aUoM)
{
    // A shape type not listed gives null, so callers must test the answer before using it.
    switch (Kind) {
    case skPoint:
        return std::make_shared<TShpPoint>(aCoordType, aUoM);
    case skPolyLine:
        return std::make_shared<TShpPolyLine>(aCoordType, aUoM);
    case skPolygon:
        return std::make_shared<TShpPolygon>(aCoordType, aUoM);
    case skMultiPoint:
        return std::make_shared<TShpMultiPoint>(aCoordType, aUoM);
    case skPointZ:
        return std::make_shared<TShpPointZ>(aCoordType, aUoM);
    case skPolyLineZ:
        return std::make_shared<TShpPolyLineZ>(aCoordType, aUoM);
    case skPolygonZ:
        return std::make_shared<TShpPolygonZ>(aCoordType, aUoM);
    case skMultiPointZ:
        return std::make_shared<TShpMultiPointZ>(aCoordType, aUoM);
    case skPointM:
        return std::make_shared<TShpPointM>(aCoordType, aUoM);
    case skPolyLineM:
        return std::make_shared<TShpPolyLineM>(aCoordType, aUoM);
    case skPolygonM:
        return std::make_shared<TShpPolygonM>(aCoordType, aUoM);
    case skMultiPointM:
        return std::make_shared<TShpMultiPointM>(aCoordType, aUoM);
    default:
        return nullptr;
    }
}

IShpElementPtr ShpElementByKind(uint8_t GrfKind, TCoordType aCoordType, TUnitOfMeasureType aUoM)
{
    switch (GrfKind) {
    // A group has no outline of its own here and is exported as a point at its origin.
    case okPoint:
    case okGroup:
        return ShpElementByType(skPoint, aCoordType, aUoM);
    case okLine:
    case okDimension:
    case okArc:
        return ShpElementByType(skPolyLine, aCoordType, aUoM);
    case okArea:
    case okEllipse:
        return ShpElementByType(skPolygon, aCoordType, aUoM);
    default:
        return nullptr;
    }
}

IShpElementPtr ShpElementByObject(IGrfObject& aGrfObj, TCoordType aCoordType, TUnitOfMeasureType aUoM)
{
    // Ellipses and arcs are recognized by their interface before the kind number is asked; the
    // kind decides only for the rest, and may still give null.
    if (dynamic_cast<IObjEllipse*>(&aGrfObj))
        return ShpElementByType(skPolygon, aCoordType, aUoM);
    if (dynamic_cast<IObjArc*>(&aGrfObj))
        return ShpElementByType(skPolyLine, aCoordType, aUoM);
    return ShpElementByKind(aGrfObj.GetKind(), aCoordType, aUoM);
}
