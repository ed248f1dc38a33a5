// The pile file's operations by area: reading a window at the level that
// suits its pixel size, adding an element to every level (tiled, clipped and
// thinned), and changing or deleting the elements of an area in place.
#include "kernel/grffiles/PileFile.h"
#include "kernel/grffiles/PileFileRecord.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Log.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaReadSnapshot.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/ida/IdaWriteTransaction.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString RectFilter = QStringLiteral("Rect");
constexpr int ReadBatch = 1000;

// A map coordinate in thousandths, held inside what 32 bits store: a window
// reaching below 0 or beyond the stored range reads its stored part.
uint32_t Thousandths(double Value)
{
    if (!(Value > 0))
        return 0;
    if (Value >= TPileFile::MaxCoord)
        return UINT32_MAX;
    return PileCoordToI(Value);
}

bool CoordStorable(double Value)
{
    return Value >= 0 && Value <= TPileFile::MaxCoord;
}

void CheckLevels(const TPileReducedLevels& Levels)
{
    if (Levels.isEmpty())
        throw Exception(QStringLiteral("soubor nemá žádnou generalizovanou úroveň"));
}

uint32_t TileSizeOf(const TPileReducedLevel& Level)
{
    if (Level.TileSize == 0)
        throw Exception(QStringLiteral("generalizovaná úroveň má nulovou velikost dlaždice"));
    return Level.TileSize;
}

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

void TPileFile::ApplyRange(uint8_t Level, uint32_t TileSize, const TMapRectF& Bounds)
{
    const int64_t t = TileSize;
    const int64_t y1 = std::max<int64_t>(0, int64_t(Thousandths(Bounds.P1.Y) / 1000) - t);
    const int64_t x1 = std::max<int64_t>(0, int64_t(Thousandths(Bounds.P1.X) / 1000) - t);
    const int64_t y2 = Thousandths(Bounds.P2.Y) / 1000;
    const int64_t x2 = Thousandths(Bounds.P2.X) / 1000;
    if (!FTable->RangeApplyF({QVariant(uint(Level)), QVariant(qint64(y1)), QVariant(qint64(x1))},
                             {QVariant(uint(Level)), QVariant(qint64(y2)), QVariant(qint64(x2))}) ||
        !FTable->FilterApply(RectFilter, QStringLiteral("(X>=%1) and (X<=%2)").arg(x1).arg(x2)))
        throw Exception(FTable->GetLastErrorText());
}

void TPileFile::RemoveRange()
{
    if (!FTable)
        return;
    FTable->FilterRemove(RectFilter);
    FTable->RangeClear();
}

TReadResult TPileFile::Read(TProgressMode Progress, const QString& ProgressCaption, double PixelSize,
                            const TMapRectF& MapRect, const TPileBeforeLevelProc& BeforeLevelProc,
                            const TPileElementProc& ElementProc, const TPileAfterLevelProc& AfterLevelProc)
{
    try {
        if (!ElementProc)
            throw Exception(QStringLiteral("Není vložena metoda ElementProc"));
        const auto work = Work([this] { RemoveRange(); });
        if (!FTable)
            return lrError;
        Flush();
        CheckLevels(FGlobalInfo.ReducedLevels);
        const int c = ChooseLevel(FGlobalInfo.ReducedLevels, PixelSize);
        ApplyRange(uint8_t(c), TileSizeOf(FGlobalInfo.ReducedLevels[c]), GetRectBounds(MapRect));
        ProgressInit(Progress, Progress == pmProgress ? FTable->GetRecordCount() : 0, ProgressCaption, AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        const TPilePointDefs defs = FPointDefs;
        const int size = FTable->GetRecordSize();
        std::vector<char> buffer(size_t(size) * ReadBatch, 0);
        FTable->First();
        int count = 0;
        while (FTable->RecordsRead(buffer.data(), ReadBatch, count, true, rdForward) && count > 0) {
            bool interrupted = false;
            for (int i = 0; i < count; ++i) {
                void* rec = buffer.data() + size_t(size) * size_t(i);
                const auto release = qScopeGuard([&] { FTable->RecordNullDynFields(rec); });
                if (interrupted)
                    continue;
                const QByteArray block = PileRecord::Block(rec);
                if (!block.isEmpty())
                    ReadBlock(block, nullptr, {}, BeforeLevelProc, ElementProc, AfterLevelProc, defs);
                ProgressIncrement(1);
                interrupted = ProgressInterrupted();
            }
            if (interrupted)
                return lrAbort;
        }
        return lrOK;
    } catch (const std::exception& e) {
        WriteLogLine(mtWrn, QStringLiteral("TPileFile.Read: %1").arg(ErrorText(e)));
        return lrError;
    }
}

TReadResult TPileFile::ReadRect(TProgressMode Progress, const QString& ProgressCaption,
                                const QList<uint16_t>& Levels, const TPileKindArray& Kinds, double PixelSize,
                                const TMapRectF& MapRect, const TPileBeforeLevelProc& BeforeLevelProc,
                                const TPileElementProc& ElementProc, const TPileAfterLevelProc& AfterLevelProc,
                                bool Clip)
{
    try {
        if (!ElementProc)
            throw Exception(QStringLiteral("Není vložena metoda ElementProc"));
        // A turned window is read by its bounds: the tiles are not turned.
        const TMapRectF bounds = GetRectBounds(MapRect);
        const TPileElementProc clipped = [&](const IPileElementPtr& e) {
            if (!Clip || RectIntersect(GetRectBounds(e->Rect()), bounds))
                ElementProc(e);
        };
        if (Levels.isEmpty() || Kinds.isEmpty())
            return lrOK;
        const auto work = Work();
        if (!FTable)
            return lrError;
        if (!RectIntersect(bounds, FGlobalInfo.Rect))
            return lrOK;
        Flush();
        CheckLevels(FGlobalInfo.ReducedLevels);
        const int c = ChooseLevel(FGlobalInfo.ReducedLevels, PixelSize);
        const int64_t t = TileSizeOf(FGlobalInfo.ReducedLevels[c]);
        const TMapRectF inside = GetRectIntersection(bounds, FGlobalInfo.Rect);
        const TPilePointDefs defs = Kinds.contains(pkPoint) ? FPointDefs : TPilePointDefs();
        const int64_t b = t * 1000;
        const int64_t row1 = Thousandths(inside.P1.Y) / b, row2 = Thousandths(inside.P2.Y) / b;
        const int64_t col1 = Thousandths(inside.P1.X) / b, col2 = Thousandths(inside.P2.X) / b;
        const int64_t tiles = (row2 - row1 + 1) * (col2 - col1 + 1);
        ProgressInit(Progress, int(std::min<int64_t>(tiles, INT32_MAX)), ProgressCaption, AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        // The tiles that the read cache lacks are fetched in one read of the
        // store, not in one for each tile; it begins at the first such tile,
        // so that a window the cache holds whole costs nothing more. Writes
        // of the connection in between (an element procedure may write) are
        // seen as ever: they end the snapshot.
        std::optional<TidaReadSnapshot> snapshot;
        for (int64_t yi = row1; yi <= row2; ++yi) {
            for (int64_t xi = col1; xi <= col2; ++xi) {
                const uint32_t y = uint32_t(yi * t), x = uint32_t(xi * t);
                QByteArray block;
                if (!CachedBlock(uint8_t(c), y, x, block)) {
                    if (!snapshot)
                        snapshot.emplace(FTable.get());
                    block = FetchBlock(uint8_t(c), y, x);
                }
                if (!block.isEmpty())
                    ReadBlock(block, &Levels, Kinds, BeforeLevelProc, clipped, AfterLevelProc, defs);
                ProgressIncrement(1);
                if (ProgressInterrupted())
                    return lrAbort;
            }
        }
        return lrOK;
    } catch (const std::exception& e) {
        WriteLogLine(mtWrn, QStringLiteral("TPileFile.ReadRect: %1").arg(ErrorText(e)));
        return lrError;
    }
}

bool TPileFile::Write(const IPileElementPtr& Element)
{
    if (!Element)
        return true;
    try {
        const auto work = Work();
        const TMapRectF bounds = GetRectBounds(Element->Rect());
        for (double v : {bounds.P1.Y, bounds.P1.X, bounds.P2.Y, bounds.P2.X})
            if (!CoordStorable(v))
                throw Exception(QStringLiteral("souřadnice %1 je mimo uložitelný rozsah 0 až 4294967,295 m").arg(v));
        CheckLevels(FGlobalInfo.ReducedLevels);
        // Refused before any tile takes a piece of it.
        for (const TPileReducedLevel& level : FGlobalInfo.ReducedLevels) {
            const double t = TileSizeOf(level);
            const int64_t tiles = (int64_t(bounds.P2.Y / t) - int64_t(bounds.P1.Y / t) + 1) *
                                  (int64_t(bounds.P2.X / t) - int64_t(bounds.P1.X / t) + 1);
            if (tiles > MaxTilesPerElement)
                throw Exception(QStringLiteral("element by zasáhl %1 dlaždic (nejvýše %2)")
                                    .arg(tiles)
                                    .arg(MaxTilesPerElement));
        }
        FChanged = true;
        for (int v = 0; v < FGlobalInfo.ReducedLevels.size(); ++v)
            WriteLevel(uint8_t(v), FGlobalInfo.ReducedLevels[v], Element, bounds);
        FGlobalInfo.Rect = RectFIsNull(FGlobalInfo.Rect) ? bounds : UnionRectF(FGlobalInfo.Rect, bounds);
        if (!FGlobalInfo.Kinds.contains(Element->GetKind()))
            FGlobalInfo.Kinds.append(Element->GetKind());
        if (!FGlobalInfo.Levels.contains(Element->GetLevel()))
            FGlobalInfo.Levels.append(Element->GetLevel());
        // The element is in the cache: a store that fails now keeps it
        // there for the next one, and Flush tells.
        if (FCacheBytes > FCacheBudget && FCacheBytes >= FCacheRetryAt)
            FlushCache();
        return true;
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TPileFile.Write: ") + ErrorText(e));
        return false;
    }
}

namespace {

// How far beyond a tile a segment may end and still be handed to the tile's
// clipping: far above the rounding of the crossings, far below a thousandth.
constexpr double SegmentMargin = 1e-6;

// The runs of consecutive segments of a line (segment s from point s to
// s + 1) that each tile of a block of tiles may cut, tile by tile. A
// segment that lies wholly beyond a tile adds nothing to its clipped
// pieces but a break between them, so that clipping the runs gives the
// tile exactly the pieces that clipping the whole line gives it, at a cost
// by the segments the tile meets rather than by all of them.
class TTileSegments
{
public:
    // The pairs of tile and segment that one line may list; a line of
    // many long segments crossing each other over a large block clips the
    // whole line for every tile instead.
    static constexpr int64_t MaxPairs = 4000000;

    TTileSegments(const TDynCoordFArray& Coords, double T, int64_t Row1, int64_t Row2, int64_t Col1, int64_t Col2)
        : FCols(Col2 - Col1 + 1)
    {
        struct TSpan
        {
            int64_t R1, R2, C1, C2;
        };
        std::vector<TSpan> spans;
        spans.reserve(size_t(std::max<qsizetype>(0, Coords.size() - 1)));
        int64_t pairs = 0;
        for (qsizetype s = 0; s + 1 < Coords.size(); ++s) {
            const TMapCoordF &a = Coords[s], &b = Coords[s + 1];
            const TSpan span{std::max(Row1, int64_t(std::floor((std::min(a.Y, b.Y) - SegmentMargin) / T))),
                             std::min(Row2, int64_t(std::floor((std::max(a.Y, b.Y) + SegmentMargin) / T))),
                             std::max(Col1, int64_t(std::floor((std::min(a.X, b.X) - SegmentMargin) / T))),
                             std::min(Col2, int64_t(std::floor((std::max(a.X, b.X) + SegmentMargin) / T)))};
            pairs += std::max<int64_t>(0, span.R2 - span.R1 + 1) * std::max<int64_t>(0, span.C2 - span.C1 + 1);
            if (pairs > MaxPairs)
                return;
            spans.push_back(span);
        }
        FPairs.reserve(size_t(pairs));
        for (size_t s = 0; s < spans.size(); ++s)
            for (int64_t i = spans[s].R1; i <= spans[s].R2; ++i)
                for (int64_t j = spans[s].C1; j <= spans[s].C2; ++j)
                    FPairs.push_back({(i - Row1) * FCols + (j - Col1), int32_t(s)});
        // By tile, and in a tile by segment: the line's order.
        std::sort(FPairs.begin(), FPairs.end());
        FUsable = true;
    }

    // False when the line had too many pairs to list.
    bool Usable() const { return FUsable; }

    // The runs of the tile of Row, Col (relative to the block), each as
    // its points, into Runs (emptied first); none when no segment comes near.
    void Runs(const TDynCoordFArray& Coords, int64_t Row, int64_t Col, TFlatLines& Runs)
    {
        Runs.Clear();
        const int64_t tile = Row * FCols + Col;
        while (FAt < FPairs.size() && FPairs[FAt].Tile < tile)
            ++FAt;
        // Each run is taken whole once its consecutive segments are
        // counted.
        while (FAt < FPairs.size() && FPairs[FAt].Tile == tile) {
            size_t end = FAt + 1;
            while (end < FPairs.size() && FPairs[end].Tile == tile &&
                   FPairs[end].Segment == FPairs[end - 1].Segment + 1)
                ++end;
            const int32_t first = FPairs[FAt].Segment;
            const qsizetype points = qsizetype(end - FAt) + 1;
            Runs.Append(Coords.constData() + first, size_t(points));
            FAt = end;
        }
    }

private:
    struct TPair
    {
        int64_t Tile;
        int32_t Segment;
        bool operator<(const TPair& O) const { return Tile != O.Tile ? Tile < O.Tile : Segment < O.Segment; }
    };
    int64_t FCols;
    std::vector<TPair> FPairs;
    size_t FAt = 0;
    bool FUsable = false;
};

} // namespace

void TPileFile::WriteLevel(uint8_t Level, const TPileReducedLevel& Reduced, const IPileElementPtr& Element,
                           const TMapRectF& Bounds)
{
    const double t = Reduced.TileSize;
    const double p = Reduced.PixelSize;
    const uint8_t kind = Element->GetKind() & 127;
    if (kind == pkText || kind == pkPoint) {
        const TMapCoordF o = Element->GetOrigin();
        // Generalising leaves texts and points as they are: the tile takes
        // the element's stored form from the element itself.
        AddToTile(Level, uint32_t(std::trunc(o.Y / t) * t), uint32_t(std::trunc(o.X / t) * t), Element, p);
        return;
    }
    // Too small to be seen at this level's pixel size.
    if (p > 0 && std::fabs(Bounds.P2.Y - Bounds.P1.Y) < 2.5 * p && std::fabs(Bounds.P2.X - Bounds.P1.X) < 2.5 * p)
        return;
    const int64_t row1 = int64_t(Bounds.P1.Y / t), row2 = int64_t(Bounds.P2.Y / t);
    const int64_t col1 = int64_t(Bounds.P1.X / t), col2 = int64_t(Bounds.P2.X / t);
    // Arcs and circles are cut as the line they are drawn as; that line is
    // made once for all tiles.
    IPileLinePtr asLine;
    if (kind == pkArc)
        asLine = dynamic_cast<const IPileArc&>(*Element).AsLine();
    else if (kind == pkCircle)
        asLine = dynamic_cast<const IPileCircle&>(*Element).AsLine();
    const IPileLine* line = kind == pkLine ? &dynamic_cast<const IPileLine&>(*Element) : asLine.get();
    const bool single = row1 == row2 && col1 == col2;
    TDynCoordFArray coords;
    IPileElementPtr blank;
    IPileLine* blankLine = nullptr;
    std::optional<TTileSegments> segments;
    // The runs of a tile and the clipping's working memory, kept from tile
    // to tile, and the points of one piece.
    TFlatLines runs, scratch;
    TDynCoordFArray piece;
    if (line && !single) {
        coords = line->GetDescription();
        segments.emplace(coords, t, row1, row2, col1, col2);
        if (!segments->Usable())
            segments.reset();
    }
    for (int64_t i = row1; i <= row2; ++i) {
        for (int64_t j = col1; j <= col2; ++j) {
            const TMapRectF tile{TMapCoordF(double(i) * t, double(j) * t), TMapCoordF(double(i + 1) * t, double(j + 1) * t),
                                 0};
            const uint32_t y = uint32_t(i * int64_t(t)), x = uint32_t(j * int64_t(t));
            if (RectInRect(Bounds, tile)) {
                // Only a level that generalises changes the element.
                AddToTile(Level, y, x, p > 0 ? Element->Duplicate() : Element, p);
                continue;
            }
            if (kind == pkArea) {
                IPileElementPtr copy = Element->Duplicate();
                auto area = std::dynamic_pointer_cast<IPileArea>(copy);
                area->SetDescription(ClipAreasToRect(area->GetDescription(), tile));
                AddToTile(Level, y, x, copy, p);
                continue;
            }
            if (!line)
                continue;
            if (segments) {
                segments->Runs(coords, i - row1, j - col1, runs);
            } else {
                if (coords.isEmpty())
                    coords = line->GetDescription();
                runs.Clear();
                runs.Append(coords.constData(), size_t(coords.size()));
            }
            if (runs.Count() == 0)
                continue;
            ClipFlatLinesToRect(runs, tile, scratch);
            for (size_t k = 0; k < runs.Count(); ++k) {
                const auto from = runs.Points.begin() + qsizetype(runs.Begin(k));
                piece.resize(qsizetype(runs.Ends[k] - runs.Begin(k)));
                std::copy(from, from + piece.size(), piece.begin());
                // Every piece is the line's records with its own points: one
                // copy of the line without points takes each piece's points
                // in turn, as the tile takes the piece's stored form at once.
                if (!blank) {
                    blank = line->Duplicate();
                    blank->ClearDescription();
                    blankLine = std::dynamic_pointer_cast<IPileLine>(blank).get();
                }
                blankLine->SetDescription(piece);
                AddToTile(Level, y, x, blank, p);
            }
        }
    }
}

namespace {

// What the heap gives for a request of Bytes: the allocator's chunk of a
// word more, in steps of 16 bytes and of at least 32.
constexpr int64_t HeapChunk(int64_t Bytes)
{
    return std::max<int64_t>(32, (Bytes + 8 + 15) / 16 * 16);
}

// The heap an array of Capacity items of Size bytes takes: Qt's header and
// the items, nothing for an array that holds none.
int64_t ArrayBytes(qsizetype Capacity, int64_t Size)
{
    return Capacity > 0 ? HeapChunk(int64_t(sizeof(QArrayData)) + Size * Capacity) : 0;
}

// An element whose rectangle is the null one at the origin: of a line,
// whose points (in thousandths) are all zero, without turning each into
// metres for its rectangle.
bool NothingToStore(const IPileElement& E)
{
    if ((E.GetKind() & 127) == pkLine)
        if (const auto* l = dynamic_cast<const TPileLine*>(&E))
            return std::all_of(l->Points().begin(), l->Points().end(),
                               [](const TMapCoordI& c) { return c.Y == 0 && c.X == 0; });
    const TMapRectF r = E.Rect();
    return std::fabs(r.P1.Y) < 0.0001 && std::fabs(r.P1.X) < 0.0001 && std::fabs(r.P2.Y) < 0.0001 &&
           std::fabs(r.P2.X) < 0.0001;
}

} // namespace

void TPileFile::AddToTile(uint8_t Level, uint32_t Y, uint32_t X, const IPileElementPtr& Element, double P)
{
    const uint8_t kind = Element->GetKind() & 127;
    if (P > 0) {
        if (auto area = kind == pkArea ? std::dynamic_pointer_cast<IPileArea>(Element) : nullptr) {
            TLines rings;
            for (const TDynCoordFArray& ring : area->GetDescription()) {
                const TDynCoordFArray reduced = ReduceArea(ring, P * P);
                if (std::fabs(GetAreaSize(reduced)) >= 4 * P * P)
                    rings.append(reduced);
            }
            area->SetDescription(rings);
        } else if (kind == pkLine) {
            auto line = std::dynamic_pointer_cast<IPileLine>(Element);
            TDynCoordFArray reduced = ReduceLine(line->GetDescription(), P);
            if (PolylineLength(reduced) < 2 * P)
                reduced.clear();
            line->SetDescription(reduced);
        }
    }
    if (NothingToStore(*Element))
        return;
    // Coded before the tile takes it: an element that cannot be stored is
    // refused here, not by every later store of the cache.
    // Written over the last piece from the start, its size left as it is:
    // a write within the stream's bytes does not resize them. The piece is
    // what lies before the position.
    FPieceStream.Seek(0, IStream::STREAM_SEEK_SET);
    {
        TPileWriter w(FPieceStream);
        w.U8(Element->GetKind());
        w.U16(Element->GetLevel());
    }
    Element->WriteToData(FPieceStream);
    const qsizetype tiles = FCache.capacity(), buckets = FCacheIndex.capacity(), known = FCacheIndex.size();
    TCacheEntry& entry = FCache[TileFind(Level, Y, X)];
    QByteArray& data = entry.Data;
    const qsizetype held = data.capacity();
    // Copied, not shared: a shared buffer would make the next piece's
    // coding allocate the stream's array again from nothing. A new tile's
    // array takes what its piece needs: most tiles hold one.
    const char* piece = FPieceStream.Data().constData();
    const qsizetype pieceSize = qsizetype(FPieceStream.Position());
    if (data.isEmpty())
        data = QByteArray(piece, pieceSize);
    else
        data.append(piece, pieceSize);
    ++entry.Count;
    // The budget stands for the heap the cache takes: the tiles' pieces as
    // their arrays grow, the list of tiles and its index (a byte a bucket
    // and an entry of key and position a tile).
    FCacheBytes += ArrayBytes(data.capacity(), 1) - ArrayBytes(held, 1) +
                   int64_t(FCache.capacity() - tiles) * int64_t(sizeof(TCacheEntry)) +
                   int64_t(FCacheIndex.capacity() - buckets) +
                   int64_t(FCacheIndex.size() - known) * int64_t(sizeof(TCacheKey) + sizeof(int));
    ++FGlobalInfo.Count;
}

TReadResult TPileFile::Modify(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                              const TPileModifyProc& Proc)
{
    if (!Proc) {
        WriteLogLine(mtErr, QStringLiteral("TPileFile.Modify: Není vložena metoda Proc"));
        return lrError;
    }
    return Change(false, Progress, ProgressCaption, MapRect, Proc);
}

TReadResult TPileFile::Delete(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                              const TPileDeleteProc& Proc)
{
    if (!Proc) {
        WriteLogLine(mtErr, QStringLiteral("TPileFile.Delete: Není vložena metoda Proc"));
        return lrError;
    }
    return Change(true, Progress, ProgressCaption, MapRect, Proc);
}

TReadResult TPileFile::Change(bool Deleting, TProgressMode Progress, const QString& ProgressCaption,
                              const TMapRectF& MapRect, const std::function<void(const IPileElementPtr&, bool&)>& Proc)
{
    const QString method = Deleting ? QStringLiteral("TPileFile.Delete: ") : QStringLiteral("TPileFile.Modify: ");
    const int64_t keptCount = FGlobalInfo.Count;
    bool rewritten = false;
    try {
        Flush();
        const auto work = Work([this] { RemoveRange(); });
        if (!FTable)
            return lrError;
        const IidaTablePtr second = std::dynamic_pointer_cast<IidaTable>(FTable->Duplicate());
        if (!second)
            throw Exception(QStringLiteral("druhý kurzor tabulky nelze otevřít"));
        // Every block of the run is rewritten, or none.
        TWriteTransaction transaction(FTable);
        if (!transaction.Started())
            throw Exception(QStringLiteral("transakci nelze zahájit: ") + FTable->GetLastErrorText());
        const TMapRectF bounds = GetRectBounds(MapRect);
        const TPilePointDefs defs = FPointDefs;
        const int levels = int(FGlobalInfo.ReducedLevels.size());
        bool interrupted = false;
        ProgressInit(Progress, levels, ProgressCaption, AbortQuestion);
        const auto outerDone = qScopeGuard([] { ProgressDone(); });
        for (int level = 0; level < levels && !interrupted; ++level) {
            struct TChanged
            {
                PileRecord::TKey Key;
                TPileElements Kept;
            };
            QList<TChanged> changed;
            ApplyRange(uint8_t(level), TileSizeOf(FGlobalInfo.ReducedLevels[level]), bounds);
            {
                ProgressInit(Progress, Progress == pmProgress ? FTable->GetRecordCount() : 0, ProgressCaption,
                             AbortQuestion);
                const auto innerDone = qScopeGuard([] { ProgressDone(); });
                const int size = FTable->GetRecordSize();
                std::vector<char> buffer(size_t(size) * ReadBatch, 0);
                FTable->First();
                int count = 0;
                while (!interrupted && FTable->RecordsRead(buffer.data(), ReadBatch, count, true, rdForward) &&
                       count > 0) {
                    for (int i = 0; i < count; ++i) {
                        void* rec = buffer.data() + size_t(size) * size_t(i);
                        const auto release = qScopeGuard([&] { FTable->RecordNullDynFields(rec); });
                        if (interrupted)
                            continue;
                        TChanged c{PileRecord::Key(rec), {}};
                        bool blockChanged = false;
                        // Whole blocks only: an interrupt never cuts one in two.
                        ReadBlock(
                            PileRecord::Block(rec), nullptr, {}, nullptr,
                            [&](const IPileElementPtr& e) {
                                bool answer = false;
                                Proc(e, answer);
                                if (answer)
                                    blockChanged = true;
                                if (Deleting && answer)
                                    --FGlobalInfo.Count;
                                else
                                    c.Kept.append(e->Duplicate());
                            },
                            nullptr, defs, false);
                        if (blockChanged)
                            changed.append(c);
                        ProgressIncrement(1);
                        interrupted = ProgressInterrupted();
                    }
                }
            }
            RemoveRange();
            for (TChanged& c : changed) {
                rewritten = true;
                if (Deleting && c.Kept.isEmpty()) {
                    if (!second->SeekF(PileRecord::KeyValues(c.Key.Level, c.Key.Y, c.Key.X),
                                       true) ||
                        !second->RecordDelete())
                        throw Exception(QStringLiteral("Chyba při vymazání bloku dat"));
                    continue;
                }
                const QByteArray block = PackBlock(c.Kept, FGlobalInfo.Count);
                if (!StoreBlock(c.Key.Level, c.Key.Y, c.Key.X, second, block))
                    throw Exception(QStringLiteral("Chyba při přepsání bloku dat"));
            }
            ProgressIncrement(1);
            if (ProgressInterrupted())
                interrupted = true;
        }
        if (!transaction.Commit())
            throw Exception(QStringLiteral("transakci nelze potvrdit: ") + FTable->GetLastErrorText());
        // The read cache may hold the blocks as they were.
        if (rewritten)
            ClearReadCache();
        Flush();
        return interrupted ? lrAbort : lrOK;
    } catch (const std::exception& e) {
        // Rolled back: every block as it was, and so the count.
        FGlobalInfo.Count = keptCount;
        ClearReadCache();
        WriteLogLine(mtErr, method + ErrorText(e));
        return lrError;
    }
}
