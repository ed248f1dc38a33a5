// Reads of a graphic file by area: pair by pair of kind and level, each
// through a read by area of the table (IdaAreaRead.h), which the store
// answers from its spatial index, a walk along the index Rect or a plain scan.
#include "kernel/grffiles/GrfFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfRows.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/ida/IdaStoredRow.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

namespace {

constexpr int ReadBlock = 1000;
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

// Map units to stored thousandths, to the nearest, halves to even.
qint64 Thousandths(double v)
{
    return qint64(std::nearbyint(v * 1000));
}

bool NearZero(const TMapRectF& r)
{
    return std::abs(r.P1.Y) < 1e-4 && std::abs(r.P1.X) < 1e-4 && std::abs(r.P2.Y) < 1e-4 && std::abs(r.P2.X) < 1e-4;
}

// Both rectangles axis-parallel with P1 the lower corner; edges count.
bool Meets(const TMapRectF& a, const TMapRectF& b)
{
    return a.P2.Y >= b.P1.Y && a.P1.Y <= b.P2.Y && a.P2.X >= b.P1.X && a.P1.X <= b.P2.X;
}

// Whether a holds all of b, both axis-parallel with P1 the lower corner.
bool Contains(const TMapRectF& a, const TMapRectF& b)
{
    return a.P1.Y <= b.P1.Y && a.P2.Y >= b.P2.Y && a.P1.X <= b.P1.X && a.P2.X >= b.P2.X;
}

// A batch read that answers false ran off the end of its rows, was told to
// stop, or failed in the store.
bool ReadFailed(const IidaTable& Table)
{
    const TidaErrorNumber e = Table.GetLastError().Number;
    return e != idaNone && e != idaTblEof && e != idaTblBof;
}

// The rows of a pair that a rectangle may hold, assuming they spread evenly
// over the pair's extent.
double ExpectedRows(const TMapRectF& r, const TMapRectF& extent, int32_t count)
{
    const double w = extent.P2.X - extent.P1.X, h = extent.P2.Y - extent.P1.Y;
    if (!(w > 0 && h > 0))
        return count;
    const double iw = std::min(r.P2.X, extent.P2.X) - std::max(r.P1.X, extent.P1.X);
    const double ih = std::min(r.P2.Y, extent.P2.Y) - std::max(r.P1.Y, extent.P1.Y);
    return iw <= 0 || ih <= 0 ? 0 : count * (iw * ih) / (w * h);
}

// The stored columns of a graphic file's row as its record: the values the
// row buffer would hold and RowToRec read, without the buffer or a value
// for each field, read straight from the store's row. Made once per read
// from the table's fields, which must be the graphic file's own data fields
// in their order and types, else the read goes through row buffers.
//
// For a drawing only the columns that loading and drawing an object look at
// (DrawnInts and the data: its identity, rectangle, version, the two store
// values that labels may name): a drawn object is thrown away after it is
// drawn, and the store then leaves the history and expiry unread (the
// expiry still decides in the read's condition). The record keeps those as
// a record made anew holds them. A drawing reads one pair at a time, whose
// kind and level every row of it holds (SetPair): those are not read
// either.
class TStoredRec
{
public:
    TStoredRec(const TidaFieldsInfo& Info, bool Drawing) : FDrawing(Drawing)
    {
        const TidaFields& own = TGrfFile::Fields();
        if (Info.size() < Count || own.size() < Count)
            return;
        for (int k = 0; k < Count; ++k) {
            const TidaFieldInfo& f = Info[k];
            if (f.Ignore || f.PhyIndex < 0 || f.Def.DataType != own[k].DataType)
                return;
            FPhy[size_t(k)] = f.PhyIndex;
            FMost = std::max(FMost, f.PhyIndex);
        }
        for (size_t i = 0; i < IntFields.size(); ++i)
            FIntPhy[i] = FPhy[size_t(IntFields[i])];
        for (size_t i = 0; i < DrawnInts.size(); ++i)
            FDrawnPhy[i] = FPhy[size_t(DrawnInts[i])];
        FUsable = true;
    }
    bool Usable() const { return FUsable; }
    void SetPair(uint8_t Kind, uint16_t Level)
    {
        FKind = Kind;
        FLevel = Level;
    }
    // The table's fields the records need (empty: all of them).
    QList<int> Fields() const
    {
        if (!FDrawing)
            return {};
        QList<int> fields(DrawnInts.begin(), DrawnInts.end());
        fields.append(DataField);
        return fields;
    }

    // Row into Rec, its data into Bytes (whose buffer is reused when no
    // stream of an earlier row still holds it) and whether it has data into
    // HasData; false for a row that holds fewer fields than the table.
    bool Make(const IidaStoredRow& Row, TGrfFileRec& Rec, QByteArray& Bytes, bool& HasData) const
    {
        if (Row.FieldCount() <= FMost)
            return false;
        if (FDrawing)
            MakeDrawn(Row, Rec);
        else
            MakeWhole(Row, Rec);
        Rec.Data = nullptr;
        const int data = FPhy[size_t(DataField)];
        HasData = !Row.IsNull(data);
        if (!HasData)
            return true;
        int size = 0;
        const char* p = Row.Bytes(data, size);
        Bytes.resize(size);
        if (size > 0)
            std::memcpy(Bytes.data(), p, size_t(size));
        return true;
    }

private:
    void MakeDrawn(const IidaStoredRow& Row, TGrfFileRec& Rec) const
    {
        std::array<qint64, DrawnInts.size()> in;
        Row.Ints(FDrawnPhy.data(), int(in.size()), in.data());
        Rec.Idt.Kind = FKind;
        Rec.Idt.Level = FLevel;
        PutNumberAndRect(&in[0], Rec);
        PutVersionAndStores(&in[6], Rec);
    }
    void MakeWhole(const IidaStoredRow& Row, TGrfFileRec& Rec) const
    {
        // The whole numbers in one call, in the order of IntFields.
        std::array<qint64, IntFields.size()> in;
        Row.Ints(FIntPhy.data(), int(in.size()), in.data());
        // A time not set (NULL) reads as 0, as the row buffer holds it.
        const auto time = [&](int k) { return Row.Float(FPhy[size_t(k)]); };
        Rec.Idt.Kind = uint8_t(in[0]);
        Rec.Idt.Level = uint16_t(in[1]);
        PutNumberAndRect(&in[2], Rec);
        Rec.History.CreationTime = time(8);
        Rec.History.CreationUser = uint32_t(in[8]);
        Rec.History.UpdateTime = time(10);
        Rec.History.UpdateUser = uint32_t(in[9]);
        Rec.ExpireTime = time(12);
        PutVersionAndStores(&in[10], Rec);
    }
    // Specif, Number and the rectangle, one after another in In.
    static void PutNumberAndRect(const qint64* In, TGrfFileRec& Rec)
    {
        Rec.Idt.Specif = int32_t(In[0]);
        Rec.Idt.Number = int32_t(In[1]);
        Rec.Rect.P1.Y = uint32_t(In[2]);
        Rec.Rect.P1.X = uint32_t(In[3]);
        Rec.Rect.P2.Y = uint32_t(In[4]);
        Rec.Rect.P2.X = uint32_t(In[5]);
    }
    // Version, Store1 and Store2, one after another in In.
    static void PutVersionAndStores(const qint64* In, TGrfFileRec& Rec)
    {
        Rec.Version = TVersion::FromWord(uint16_t(In[0]));
        Rec.Store1 = int32_t(In[1]);
        Rec.Store2 = int32_t(In[2]);
    }

    // Kind, Level, Specif, Number, the rectangle, the history, ExpireTime,
    // Version, Store1, Store2 and Data.
    static constexpr int Count = 17;
    static constexpr int DataField = 16;
    // The fields read as whole numbers: all but the three times and Data.
    static constexpr std::array<int, 13> IntFields{0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 14, 15};
    // Those of a drawing: Specif, Number, the rectangle, Version, Store1 and
    // Store2.
    static constexpr std::array<int, 9> DrawnInts{2, 3, 4, 5, 6, 7, 13, 14, 15};
    std::array<int, Count> FPhy{};
    std::array<int, IntFields.size()> FIntPhy{};
    std::array<int, DrawnInts.size()> FDrawnPhy{};
    int FMost = 0;
    uint8_t FKind = 0;
    uint16_t FLevel = 0;
    bool FDrawing = false;
    bool FUsable = false;
};

// What a drawing read of a pair costs each way, in microseconds per row,
// measured on a file of 250 000 short lines with every column of a row
// fetched. A plain scan passes every row of the file and fetches the pair's
// rows in the area; the spatial index gives every row of the file in the
// area as a candidate, whatever its pair, and looks the pair's rows up; a
// walk along the order index passes every row of the pair and looks up those
// in the area. For one pair holding the whole file the spatial index costs
// as much as the scan at about 5 % of the extent, and the walk more than
// either from a few hundred rows in the area.
constexpr double ScanPerFileRow = 0.09;
constexpr double ScanPerRow = 0.45;
constexpr double SpatialPerCandidate = 1.6;
constexpr double SpatialPerRow = 0.8;
constexpr double WalkPerPairRow = 0.7;
constexpr double WalkPerRow = 4.4;

// The rows an identification holds at most to read all its pairs through
// one search; a wider one reads pair by pair.
constexpr size_t SharedRows = 250000;

// Reads expected to stay this small take all their pairs in one statement.
constexpr double FewRows = 200;
// The rows such a read holds at most; a spot more crowded than that is read
// pair by pair.
constexpr int AtOnceRows = 8000;

// Reads the rows of a graphic file's kinds and levels by area, pair by pair
// in the reading order. Each pair is one read by area of the table with its
// own rectangle (the view widened by the kind's spread); the statistics of
// the pair tell the store what the rectangle covers, so that it can choose
// how to find the rows. The rows a pair gives are the same either way.
class TGrfAreaReader
{
public:
    struct TPair
    {
        uint8_t Kind;
        uint16_t Level;
        TMapRectF R;
        bool Meets;
        // The area covers little of the pair's extent.
        bool Little;
        TidaAreaPass Pass;
    };

    TGrfAreaReader(IidaTable& Table, const IGrfSystemInfo& Info, const QString& TableName, TidaAreaOrder Order,
                   const QString& Filter, TidaTableReadingDirection Direction, const TRecReadProc& ReadProc,
                   const TGrfFileRecProc* RecProc)
        : FTable(Table), FInfo(Info), FTableName(TableName), FFilter(Filter), FReadProc(ReadProc), FRecProc(RecProc)
    {
        FRequest.Spatial = GrfRectIndexDesc();
        FRequest.OrderIndex = QStringLiteral("Rect");
        FRequest.Order = Order;
        FRequest.Filter = Filter;
        FRequest.Direction = Direction;
    }

    void AddPair(uint8_t Kind, uint16_t Level, const TMapRectF& R)
    {
        const TMapRectF extent = FInfo.GetObjRect(Kind, Level);
        const int32_t count = FInfo.GetObjCount(Kind, Level);
        TidaAreaPass pass{{Kind, Level}, Thousandths(R.P1.X), Thousandths(R.P1.Y), Thousandths(R.P2.X),
                          Thousandths(R.P2.Y)};
        const bool meets = Meets(R, extent);
        const bool little = meets && GrfRectCoversLittle(R, extent);
        if (FRequest.Order == aoStore && meets) {
            // The statistics tell how many rows the area may hold, of the
            // pair and of the whole file; the cheapest way is taken. The rows
            // are the same whichever way the store goes.
            const int32_t all = FInfo.GetGlobalCount();
            const double rows = ExpectedRows(R, extent, count);
            const double candidates = ExpectedRows(R, FInfo.GetGlobalRect(), all);
            const double scan = ScanPerFileRow * all + ScanPerRow * rows;
            const double spatial = SpatialPerCandidate * candidates + SpatialPerRow * rows;
            const double walk = WalkPerPairRow * count + WalkPerRow * rows;
            pass.Most = scan < spatial && scan < walk;
            pass.Narrow = !pass.Most && spatial < walk;
            // A drawing read of a pair whose extent lies inside the area
            // tests no row's rectangle (its area left open on every side):
            // should the extent be behind the file, the rows beyond it lie
            // outside the view and its spread, where nothing drawn shows.
            if (pass.Most && Contains(R, extent)) {
                pass.X1 = pass.Y1 = std::numeric_limits<qint64>::min();
                pass.X2 = pass.Y2 = std::numeric_limits<qint64>::max();
            }
        } else {
            pass.Narrow = little;
            pass.Most = count > 0 && qint64(count) * 2 >= qint64(FInfo.GetGlobalCount());
        }
        FPairs.push_back({Kind, Level, R, meets, little, pass});
    }

    // A small read over several pairs (an identification, a pick) takes all
    // of them in one statement and hands the rows on pair by pair: a
    // statement for each would cost more than its rows. Only when every
    // meeting pair is narrow and together they are expected to hold few rows.
    bool FewAcrossPairs() const
    {
        int meeting = 0;
        double expected = 0;
        for (const TPair& p : FPairs)
            if (p.Meets) {
                if (!p.Little)
                    return false;
                ++meeting;
                expected += ExpectedRows(p.R, FInfo.GetObjRect(p.Kind, p.Level), FInfo.GetObjCount(p.Kind, p.Level));
            }
        return meeting > 1 && expected <= FewRows;
    }

    // The meeting pairs through one read: false, nothing handed on, when
    // they hold more than AtOnceRows rows (the reads pair by pair take
    // over). The rows of each pair come in the order of the index Rect, as
    // a read of the pair alone gives them.
    bool ReadTogether(TReadResult& Result)
    {
        TidaAreaRead read = FRequest;
        read.Order = aoIndex;
        // All of them through the spatial index.
        for (const TPair& p : FPairs)
            if (p.Meets) {
                read.Passes.push_back(p.Pass);
                read.Passes.back().Narrow = true;
            }
        const auto close = qScopeGuard([&] { FTable.AreaReadClose(); });
        if (!FTable.AreaReadOpen(read)) {
            Result = lrError;
            return true;
        }
        TRowsAtOnce rows(FTable, AtOnceRows);
        if (!rows.Read(FRequest.Direction)) {
            Result = lrError;
            return true;
        }
        if (rows.Full())
            return false;
        std::vector<std::vector<int>> rowsOf(FPairs.size());
        for (int k = 0; k < rows.Count(); ++k) {
            const void* row = rows.Row(k);
            const auto kind = uint8_t(FTable.GetTrueValue(row, 0).toUInt());
            const auto level = uint16_t(FTable.GetTrueValue(row, 1).toUInt());
            for (size_t i = 0; i < FPairs.size(); ++i)
                if (FPairs[i].Meets && FPairs[i].Kind == kind && FPairs[i].Level == level) {
                    rowsOf[i].push_back(k);
                    break;
                }
        }
        Result = lrOK;
        for (size_t i = 0; i < FPairs.size() && Result == lrOK; ++i) {
            for (const int k : rowsOf[i])
                if (!Hand(rows.Row(k))) {
                    Result = lrAbort;
                    break;
                }
            if (Result == lrOK && !Step())
                Result = lrAbort;
        }
        return true;
    }

    // The meeting pairs through one read of the store's own rows, each held
    // until its pair's turn: the one search of the spatial index serves all
    // of them, where a read of each pair would search it again and pass over
    // the other pairs' entries there. The store gives the rows in its
    // cheapest order; each pair's are then put in the order of the index
    // Rect (the rectangle's lower Y, then the record key, in Direction), as
    // a read of the pair alone gives them, without the store sorting the
    // rows whole. False, nothing handed on, where the store cannot give its
    // stored columns, or where the pairs' statistics expect more than Most
    // rows or more than Most come (the reads pair by pair take over then,
    // holding nothing).
    bool ReadShared(TReadResult& Result, size_t Most)
    {
        TidaAreaRead read = FRequest;
        read.Order = aoStore;
        double expected = 0;
        for (const TPair& p : FPairs)
            if (p.Meets) {
                read.Passes.push_back(p.Pass);
                expected += ExpectedRows(p.R, FInfo.GetObjRect(p.Kind, p.Level), FInfo.GetObjCount(p.Kind, p.Level));
            }
        if (read.Passes.empty() || expected > double(Most))
            return false;
        if (!StoredSource())
            return false;
        const auto close = qScopeGuard([&] { FTable.AreaReadClose(); });
        if (!FTable.AreaReadOpen(read)) {
            Result = lrError;
            return true;
        }
        struct THeld
        {
            TGrfFileRec Rec;
            QByteArray Bytes;
            qint64 Rid = 0;
            bool HasData = false;
        };
        std::vector<THeld> held;
        bool shortRow = false, over = false;
        const auto take = [&](const IidaStoredRow& Row) {
            if (held.size() >= Most) {
                over = true;
                return;
            }
            THeld& h = held.emplace_back();
            h.Rid = Row.Rid();
            if (!FStored->Make(Row, h.Rec, h.Bytes, h.HasData))
                shortRow = true;
        };
        for (;;) {
            int count = 0;
            if (!FTable.RecordsReadStored(ReadBlock, FRequest.Direction, take, count)) {
                if (!ReadFailed(FTable))
                    break;
                WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadRecordsRect (NX: %s) [%s]"),
                                {QStringLiteral("TGrfFile"), FTable.GetLastErrorText(), FTableName});
                Result = lrError;
                return true;
            }
            if (shortRow) {
                WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadRecordsRect (short row) [%s]"),
                                {QStringLiteral("TGrfFile"), FTableName});
                Result = lrError;
                return true;
            }
            if (over)
                return false;
            if (count <= 0)
                break;
        }
        // The rows of each pair, in the index's order.
        std::unordered_map<uint32_t, std::vector<uint32_t>> rowsOf;
        const auto key = [](uint8_t Kind, uint16_t Level) { return uint32_t(Kind) << 16 | Level; };
        for (size_t k = 0; k < held.size(); ++k)
            rowsOf[key(held[k].Rec.Idt.Kind, held[k].Rec.Idt.Level)].push_back(uint32_t(k));
        const bool forward = FRequest.Direction == rdForward;
        for (auto& [pair, rows] : rowsOf)
            std::sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) {
                const THeld& x = held[forward ? a : b];
                const THeld& y = held[forward ? b : a];
                return x.Rec.Rect.P1.Y != y.Rec.Rect.P1.Y ? x.Rec.Rect.P1.Y < y.Rec.Rect.P1.Y : x.Rid < y.Rid;
            });
        Result = lrOK;
        for (const TPair& p : FPairs) {
            if (p.Meets)
                if (const auto it = rowsOf.find(key(p.Kind, p.Level)); it != rowsOf.end())
                    for (const uint32_t k : it->second) {
                        THeld& h = held[k];
                        Hand(h.Rec, h.Bytes, h.HasData);
                        if (!Step()) {
                            Result = lrAbort;
                            return true;
                        }
                    }
            if (!Step()) {
                Result = lrAbort;
                return true;
            }
        }
        return true;
    }

    // The pairs one after another, each through a read of its own.
    TReadResult ReadByPairs(TProgressMode Progress, TGrfReadingOrder ReadingOrder)
    {
        for (const TPair& p : FPairs) {
            if (p.Meets) {
                const QString level = QStringLiteral("vrstva č. ") + QString::number(p.Level);
                const QString caption = ReadingOrder == roLevel ? level + QStringLiteral(" / ") + GrfKindNames[p.Kind]
                                                                : GrfKindNames[p.Kind] + QStringLiteral(" / ") + level;
                const TReadResult r = ReadPair(Progress, caption, p);
                if (r != lrOK)
                    return r;
            }
            if (!Step())
                return lrAbort;
        }
        return lrOK;
    }

    bool Empty() const { return FPairs.empty(); }

private:
    TReadResult ReadPair(TProgressMode Progress, const QString& Caption, const TPair& P)
    {
        TidaAreaRead read = FRequest;
        read.Passes = {P.Pass};
        const auto close = qScopeGuard([&] { FTable.AreaReadClose(); });
        try {
            if (!FTable.AreaReadOpen(read))
                return lrError;
            ProgressInit(Progress, Progress == pmProgress ? FTable.GetRecordCount() : 0, Caption, AbortQuestion);
            const auto done = qScopeGuard([] { ProgressDone(); });
            if (StoredSource()) {
                FStored->SetPair(P.Kind, P.Level);
                return ReadStored();
            }
            const int size = FTable.GetRecordSize();
            std::vector<char> buffer(size_t(ReadBlock) * size_t(size) + 1, '\0');
            int count = 0;
            for (;;) {
                if (!FTable.RecordsRead(buffer.data(), ReadBlock, count, true, FRequest.Direction)) {
                    if (!ReadFailed(FTable))
                        break;
                    WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadRecordsRect (NX: %s) [%s]"),
                                    {QStringLiteral("TGrfFile"), FTable.GetLastErrorText(), FTableName});
                    return lrError;
                }
                if (count <= 0)
                    break;
                const auto release = qScopeGuard([&] {
                    for (int k = 0; k < count; ++k)
                        FTable.RecordNullDynFields(buffer.data() + size_t(k) * size);
                });
                for (int i = 0; i < count; ++i)
                    if (!Hand(buffer.data() + size_t(i) * size))
                        return lrAbort;
            }
            return lrOK;
        } catch (const std::exception& e) {
            WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadRecordsRect (NX: %s; Exception: %s) [%s]"),
                            {QStringLiteral("TGrfFile"), FTable.GetLastErrorText(), QString::fromUtf8(e.what()),
                             FTableName});
            return lrError;
        }
    }

    // Whether the rows go on as records, the table reads its stored rows
    // and their columns can make the records; false for a read through row
    // buffers.
    bool StoredSource()
    {
        if (!FRecProc || !FTable.CanReadStored())
            return false;
        if (!FStored)
            // Only a drawing leaves the rows' order to the store.
            FStored.emplace(FTable.GetFieldsInfo(), FRequest.Order == aoStore);
        return FStored->Usable();
    }

    // The open read's rows straight from the store, block by block: each
    // block's records are taken while the store reads them and handed on
    // after it, so that no drawing runs inside the store's statement.
    TReadResult ReadStored()
    {
        bool shortRow = false;
        int count = 0;
        const auto take = [&](const IidaStoredRow& Row) {
            const size_t k = size_t(count++);
            if (k >= FRecs.size()) {
                FRecs.resize(k + 1);
                FBytes.resize(k + 1);
                FHasData.resize(k + 1);
            }
            bool hasData = false;
            if (!FStored->Make(Row, FRecs[k], FBytes[k], hasData))
                shortRow = true;
            FHasData[k] = hasData;
        };
        for (;;) {
            count = 0;
            int read = 0;
            if (!FTable.RecordsReadStoredFields(ReadBlock, FRequest.Direction, FStored->Fields(), take, read)) {
                if (!ReadFailed(FTable))
                    break;
                WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadRecordsRect (NX: %s) [%s]"),
                                {QStringLiteral("TGrfFile"), FTable.GetLastErrorText(), FTableName});
                return lrError;
            }
            if (shortRow) {
                WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in ReadRecordsRect (short row) [%s]"),
                                {QStringLiteral("TGrfFile"), FTableName});
                return lrError;
            }
            if (read <= 0)
                break;
            for (int k = 0; k < read; ++k) {
                Hand(FRecs[size_t(k)], FBytes[size_t(k)], FHasData[size_t(k)] != 0);
                if (!Step())
                    return lrAbort;
            }
        }
        return lrOK;
    }

    // Hands a record made from a stored row on, its data (when it has any)
    // in a stream over Bytes. The stream of the record before serves again
    // when nobody kept it; Bytes has its buffer back afterwards unless the
    // stream was kept, so that the next block refills the same buffer.
    void Hand(TGrfFileRec& Rec, QByteArray& Bytes, bool HasData)
    {
        Rec.Data.reset();
        if (HasData)
            FLender.LendInto(Bytes, Rec.Data);
        (*FRecProc)(Rec);
        if (HasData)
            FLender.ReturnFrom(Bytes, Rec.Data);
    }

    // Hands a row on and counts it; false when the run was interrupted.
    bool Hand(void* Row)
    {
        if (FRecProc)
            (*FRecProc)(TGrfFile::RowToRec(FTable, Row));
        else
            FReadProc(Row);
        return Step();
    }
    static bool Step()
    {
        ProgressIncrement(1);
        return !ProgressInterrupted();
    }

    IidaTable& FTable;
    const IGrfSystemInfo& FInfo;
    QString FTableName;
    QString FFilter;
    const TRecReadProc& FReadProc;
    const TGrfFileRecProc* FRecProc;
    std::optional<TStoredRec> FStored;
    // The records of the block read last, their data and whether they have
    // any, reused from block to block.
    std::vector<TGrfFileRec> FRecs;
    std::vector<QByteArray> FBytes;
    std::vector<char> FHasData;
    TMemoryIStreamLender FLender;
    TidaAreaRead FRequest;
    std::vector<TPair> FPairs;
};

} // namespace

TReadResult TGrfFile::ReadRecordsRect(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                      const QList<uint16_t>& Levels, TGrfReadingOrder ReadingOrder,
                                      const TMapRectF& Rect, const QString& Filter, const TMapSpread& Spread,
                                      TidaTableReadingDirection Direction, const TRecReadProc& ReadProc)
{
    return ReadByArea(Progress, ProgressCaption, Kinds, Levels, ReadingOrder, Rect, Filter, Spread, Direction,
                      aoIndex, ReadProc);
}

TReadResult TGrfFile::ReadRecordsRectToDraw(const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                            TGrfReadingOrder ReadingOrder, const TMapRectF& Rect,
                                            const QString& Filter, const TMapSpread& Spread,
                                            const TRecReadProc& ReadProc)
{
    return ReadByArea(pmNone, QString(), Kinds, Levels, ReadingOrder, Rect, Filter, Spread, rdForward, aoStore,
                      ReadProc);
}

TReadResult TGrfFile::ReadFileRecsRectToDraw(const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                             TGrfReadingOrder ReadingOrder, const TMapRectF& Rect,
                                             const QString& Filter, const TMapSpread& Spread,
                                             const TGrfFileRecProc& RecProc)
{
    return ReadByArea(pmNone, QString(), Kinds, Levels, ReadingOrder, Rect, Filter, Spread, rdForward, aoStore,
                      TRecReadProc(), &RecProc);
}

TReadResult TGrfFile::ReadIdentRecsRect(const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                        TGrfReadingOrder ReadingOrder, const TMapRectF& Rect, const QString& Filter,
                                        const TMapSpread& Spread, TidaTableReadingDirection Direction,
                                        const TGrfFileRecProc& RecProc)
{
    return ReadByArea(pmNone, QString(), Kinds, Levels, ReadingOrder, Rect, Filter, Spread, Direction, aoIndex,
                      TRecReadProc(), &RecProc, true);
}

TReadResult TGrfFile::ReadByArea(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                 const QList<uint16_t>& Levels, TGrfReadingOrder ReadingOrder, const TMapRectF& Rect,
                                 const QString& Filter, const TMapSpread& Spread,
                                 TidaTableReadingDirection Direction, TidaAreaOrder Order,
                                 const TRecReadProc& ReadProc, const TGrfFileRecProc* RecProc, bool Shared)
{
    const IGrfSystemInfoPtr info = GetSystemInfo();
    if (!info)
        return lrError;
    if (Kinds.isEmpty() || Levels.isEmpty() || NearZero(Rect))
        return lrOK;
    const double most = std::max({Spread.Point, Spread.Text, Spread.LineStyle});
    if (!Meets(InflateRectF(Rect, most, most), info->GetGlobalRect()))
        return lrOK;
    try {
        const auto work = Work();
        if (!FTable)
            return lrError;
        ProgressInit(Progress, int(Kinds.size() * Levels.size()), ProgressCaption, AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        TGrfAreaReader reader(*FTable, *info, FTableName, Order, Filter, Direction, ReadProc, RecProc);
        const int outer = int(ReadingOrder == roLevel ? Levels.size() : Kinds.size());
        const int inner = int(ReadingOrder == roLevel ? Kinds.size() : Levels.size());
        for (int i = 0; i < outer; ++i)
            for (int j = 0; j < inner; ++j) {
                const uint8_t kind = ReadingOrder == roLevel ? Kinds[j] : Kinds[i];
                const uint16_t level = ReadingOrder == roLevel ? Levels[i] : Levels[j];
                const double spread = kind == 1 ? Spread.Point : kind == 4 ? Spread.Text : Spread.LineStyle;
                reader.AddPair(kind, level, InflateRectF(Rect, spread, spread));
            }
        TReadResult r = lrOK;
        if (Shared && Progress == pmNone && RecProc && reader.ReadShared(r, SharedRows))
            return r;
        if (Progress == pmNone && reader.FewAcrossPairs() && reader.ReadTogether(r))
            return r;
        return reader.ReadByPairs(Progress, ReadingOrder);
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Exception in Read (text: %s) [%s]"),
                        {QStringLiteral("TGrfFile"), QString::fromUtf8(e.what()), FTableName});
        return lrError;
    }
}

TReadResult TGrfFile::ReadObjectsRect(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                      const QList<uint16_t>& Levels, TGrfReadingOrder ReadingOrder,
                                      const TMapRectF& Rect, const QString& Filter, const TMapSpread& Spread,
                                      const TGrfReadProc& ReadProc)
{
    return ReadRecordsRect(
        Progress, ProgressCaption, Kinds, Levels, ReadingOrder, Rect, Filter, Spread, rdForward, [&](void* Row) {
            const uint8_t kind = RowKind(*FTable, Row);
            if (kind >= 1 && kind <= 9)
                if (const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(LoadRow(*FTable, Row)))
                    ReadProc(obj);
        });
}
