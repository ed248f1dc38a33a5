/*
 * Keeps summary figures of a graphic file's objects: a count, bounding rectangle and greatest
 * width per kind and level, and above them a global rectangle, count, version range and the sets
 * of kinds and levels present. Calculate replaces everything from complete figures, and Update
 * then adjusts them row by row. A deletion lowers counts but does not shrink the rectangles or
 * widths of items that remain, so these are outer bounds until the next Calculate. SaveToStream
 * and LoadFromStream must handle the same fields in the same order.
 */
#include "kernel/grffiles/GrfSystemInfo.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/StreamValues.h"


#include <algorithm>

const QString GrfSystemInfoStreamName = QStringLiteral("SystemInfo");

namespace {

// The only format of the stream.
constexpr uint8_t StreamFormatVersion = 0;
// Kinds recorded in the kind set.
constexpr uint8_t MaxIncludedKind = 15;

TMapRectF RectIToF(const TMapRectI& r)
{
    return TMapRectF{CoordIToF(r.P1), CoordIToF(r.P2), 0};
}

// Handed to the stream writer as its failure handler; it throws, so a failed save leaves
// SaveToStream by an exception.
[[noreturn]] void ShortWrite()
{
    throw Exception(QStringLiteral("TGrfSystemInfo: zápis do proudu selhal"));
}

TMapRectI RectFToI(const TMapRectF& r)
{
    return TMapRectI{CoordFToI(r.P1), CoordFToI(r.P2)};
}

// The union of the item and row rectangles: an all-zero rectangle is empty
// and gives way to the other one.
TMapRectI UnionWithRow(const TMapRectI& Own, const TMapRectI& Row)
{
    // Without this case the first row of a new item, say from 5000 to 6000, would give a rectangle
    // reaching from 0 to 6000.
    return RectIIsNull(Own) ? Row : UnionRectI(Own, Row);
}

// Y goes before X in each stored corner, and ReadRect relies on that order.
void WriteRect(TStreamWriter& W, const TMapRectI& R)
{
    W.U32(R.P1.Y);
    W.U32(R.P1.X);
    W.U32(R.P2.Y);
    W.U32(R.P2.X);
}

TMapRectI ReadRect(TStreamReader& R)
{
    TMapRectI r;
    r.P1.Y = R.U32();
    r.P1.X = R.U32();
    r.P2.Y = R.U32();
    r.P2.X = R.U32();
    return r;
}

// A stored count limited to the elements whose first byte the stream still
// holds: a truncated last element is zero-filled, a damaged count never
// allocates beyond the stream.
int32_t BoundedCount(TStreamReader& R, int32_t Count, int ElementSize)
{
    if (Count <= 0)
        return 0;
    // Rounds up to whole elements: with 5 bytes left and 2-byte elements, a count of 100 becomes
    // (5 + 1) / 2 = 3, the third being half present.
    return int32_t(std::min<int64_t>(Count, (R.Left() + ElementSize - 1) / ElementSize));
}

} // namespace

void TGrfSystemInfo::Clear()
{
    FGlobalRect = TMapRectI();
    FGlobalCount = 0;
    // The range starts inverted, so the first row that Update adds sets both ends to its own
    // version.
    FGlobalMinVersion = TVersion::Make(255, 255);
    FGlobalMaxVersion = TVersion::Make(0, 0);
    FIncudedKinds.Clear();
    FIncudedLevels.clear();
    FSysInfo.clear();
    FCalculTime = 0;
    FUpdateCount = 0;
    FUpdateTime = 0;
}

int TGrfSystemInfo::IndexOf(uint8_t Kind, uint16_t Level) const
{
    // The position found holds only until the next Update, which may move the last item into a
    // freed slot.
    for (int i = 0; i < FSysInfo.size(); ++i)
        if (FSysInfo[i].Kind == Kind && FSysInfo[i].Level == Level)
            return i;
    return -1;
}

TMapRectF TGrfSystemInfo::GetGlobalRect() const { return RectIToF(FGlobalRect); }

double TGrfSystemInfo::GetObjWidth(uint8_t Kind, uint16_t Level) const
{
    const int i = IndexOf(Kind, Level);
    // The width is kept in whole thousandths: 2500 gives 2.5.
    return i < 0 ? 0.0 : FSysInfo[i].MaxWidth / 1000.0;
}

TMapRectF TGrfSystemInfo::GetObjRect(uint8_t Kind, uint16_t Level) const
{
    const int i = IndexOf(Kind, Level);
    return i < 0 ? TMapRectF() : RectIToF(FSysInfo[i].Rect);
}

int32_t TGrfSystemInfo::GetObjCount(uint8_t Kind, uint16_t Level) const
{
    const int i = IndexOf(Kind, Level);
    return i < 0 ? 0 : FSysInfo[i].Count;
}

int32_t TGrfSystemInfo::GetLevelCount(uint16_t Level) const
{
    return SumCounts([Level](const TGrfSystemInfoItem& Item) { return Item.Level == Level; });
}

int32_t TGrfSystemInfo::GetKindCount(uint8_t Kind) const
{
    return SumCounts([Kind](const TGrfSystemInfoItem& Item) { return Item.Kind == Kind; });
}

void TGrfSystemInfo::IncludeKindLevel(uint8_t Kind, uint16_t Level)
{
    // Kinds above 15 stay out of the set, which is stored as a 16-bit mask, but their items still
    // count in the totals.
    if (Kind <= MaxIncludedKind)
        FIncudedKinds.Include(Kind);
    // A new level goes to the end, so the callers sort the list afterwards.
    if (!FIncudedLevels.contains(Level))
        FIncudedLevels.append(Level);
}

// Rebuilds the global rectangle, the count and both sets from FSysInfo alone, which must therefore
// be assigned first. The versions and times are left to Calculate.
void TGrfSystemInfo::Recalculate()
{
    TMapRectF global;
    FGlobalCount = 0;
    FIncudedKinds.Clear();
    FIncudedLevels.clear();
    for (const TGrfSystemInfoItem& item : FSysInfo) {
        global = UnionRectF(global, RectIToF(item.Rect));
        FGlobalCount += item.Count;
        IncludeKindLevel(item.Kind, item.Level);
    }
    FGlobalRect = RectFToI(global);
    std::sort(FIncudedLevels.begin(), FIncudedLevels.end());
}

void TGrfSystemInfo::Calculate(const TGrfSystemInfoItems& SysInfo, TVersion MinVersion, TVersion MaxVersion)
{
    FSysInfo = SysInfo;
    Recalculate();
    FGlobalMinVersion = MinVersion;
    FGlobalMaxVersion = MaxVersion;
    FCalculTime = Now();
    // Update counts from here, so FUpdateCount tells how many row changes came after the last full
    // calculation.
    FUpdateCount = 0;
    FUpdateTime = 0;
}

void TGrfSystemInfo::Update(TsiUpdateType Operation, const TGrfFileRec& Rec)
{
    int i = IndexOf(Rec.Idt.Kind, Rec.Idt.Level);
    // An unknown pair gets an empty item first. For utDelete its count becomes max(0 - 1, 0) = 0,
    // so the same call drops it again below.
    if (i < 0) {
        TGrfSystemInfoItem item;
        item.Kind = Rec.Idt.Kind;
        item.Level = Rec.Idt.Level;
        FSysInfo.append(item);
        i = int(FSysInfo.size()) - 1;
    }
    // The reference is taken after the append, which may move the items in memory.
    TGrfSystemInfoItem& item = FSysInfo[i];
    if (Operation == utDelete) {
        item.Count = std::max(item.Count - 1, 0);
        if (item.Count == 0) {
            // The last item fills the gap, so the order of the items is not kept. The reference
            // item must not be used after the removal.
            FSysInfo[i] = FSysInfo.last();
            FSysInfo.removeLast();
        }
        FGlobalCount = std::max(FGlobalCount - 1, 0);
        // Only when no object remains can the bounds and sets be emptied without going through the
        // rows.
        if (FGlobalCount == 0) {
            FGlobalRect = TMapRectI();
            FIncudedKinds.Clear();
            FIncudedLevels.clear();
        }
    } else {
        // The width is the row rectangle's extent in Y, and here it can only grow.
        item.MaxWidth = std::max(item.MaxWidth, uint32_t(Rec.Rect.P2.Y - Rec.Rect.P1.Y));
        item.Rect = UnionWithRow(item.Rect, Rec.Rect);
        // Only an insert raises the counts; a change of an existing row just widens the bounds and
        // the version range.
        if (Operation == utInsert) {
            ++item.Count;
            ++FGlobalCount;
        }
        FGlobalRect = UnionWithRow(FGlobalRect, Rec.Rect);
        FGlobalMinVersion = std::min(FGlobalMinVersion, Rec.Version);
        FGlobalMaxVersion = std::max(FGlobalMaxVersion, Rec.Version);
        IncludeKindLevel(Rec.Idt.Kind, Rec.Idt.Level);
        std::sort(FIncudedLevels.begin(), FIncudedLevels.end());
    }
    ++FUpdateCount;
    FUpdateTime = Now();
}

void TGrfSystemInfo::SaveToStream(IStream& Data) const
{
    TStreamWriter W(Data, &ShortWrite);
    W.U8(StreamFormatVersion);
    WriteRect(W, FGlobalRect);
    W.I32(FGlobalCount);
    W.U16(uint16_t(FIncudedKinds.ToMask()));
    W.I32(int32_t(FIncudedLevels.size()));
    for (uint16_t level : FIncudedLevels)
        W.U16(level);
    W.I32(int32_t(FSysInfo.size()));
    for (const TGrfSystemInfoItem& item : FSysInfo) {
        W.U8(item.Kind);
        // Holds the place of the byte that LoadFromStream reads into Wc; zero is written whatever
        // the item has there.
        W.U8(0);
        W.U16(item.Level);
        W.U32(item.MaxWidth);
        WriteRect(W, item.Rect);
        W.I32(item.Count);
    }
    W.F64(FCalculTime);
    W.I32(FUpdateCount);
    W.F64(FUpdateTime);
    W.U16(FGlobalMinVersion.ToWord());
    W.U16(FGlobalMaxVersion.ToWord());
}

bool TGrfSystemInfo::LoadFromStream(IStream& Data)
{
    // A field that the stream ends inside is zero-filled, so that a short
    // stream leaves zeros.
    TStreamReader R(Data, nullptr, TEndOfData::ZeroFill);
    const uint8_t version = R.U8();
    // Checked before any member is assigned, so an unknown version leaves the object as it was.
    if (version != StreamFormatVersion) {
        WriteLogLine(mtErr, QStringLiteral("TGrfSystemInfo: Unknown object version ") + QString::number(version));
        return false;
    }
    FGlobalRect = ReadRect(R);
    FGlobalCount = R.I32();
    FIncudedKinds = TDroKinds::FromMask(R.U16());
    // The stored count is read before BoundedCount asks what is left, so the limit covers just the
    // bytes that follow it.
    const int32_t levels = BoundedCount(R, R.I32(), 2);
    FIncudedLevels.clear();
    FIncudedLevels.reserve(levels);
    for (int32_t i = 0; i < levels; ++i)
        FIncudedLevels.append(R.U16());
    const int32_t items = BoundedCount(R, R.I32(), TGrfSystemInfoItem::StoredSize);
    FSysInfo.clear();
    FSysInfo.reserve(items);
    for (int32_t i = 0; i < items; ++i) {
        TGrfSystemInfoItem item;
        item.Kind = R.U8();
        item.Wc = R.U8();
        item.Level = R.U16();
        item.MaxWidth = R.U32();
        item.Rect = ReadRect(R);
        item.Count = R.I32();
        FSysInfo.append(item);
    }
    FCalculTime = R.F64();
    FUpdateCount = R.I32();
    FUpdateTime = R.F64();
    // The versions close the stream; one that ends earlier gives versions made from zero words,
    // not the inverted range that Clear sets.
    FGlobalMinVersion = TVersion::FromWord(R.U16());
    FGlobalMaxVersion = TVersion::FromWord(R.U16());
    return true;
}
