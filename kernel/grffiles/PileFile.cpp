// The pile file's table, its three streams, the write cache and the read
// cache, and the operations on the whole file (flush, clear, recount).
#include "kernel/grffiles/PileFile.h"
#include "kernel/grffiles/PileFileRecord.h"

#include "kernel/base/Log.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaBulkFill.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/ida/IdaWriteTransaction.h"

#include <QBuffer>
#include <QtEndian>
#include <QScopeGuard>
#include <algorithm>
#include <cstring>

using namespace PileRecord;

namespace {

const QString FieldLevel = QStringLiteral("Level");
const QString FieldY = QStringLiteral("Y");
const QString FieldX = QStringLiteral("X");
const QString FieldData = QStringLiteral("Data");
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// Rows that RecalcGlobalInfo reads in one call; its buffer holds this many whole records.
constexpr int ReadBatch = 1000;
// New tiles added to the store in one call.
constexpr int AddBatch = 200;
// From this many tiles on, a store holds the table's change-time stamping
// and stamps it once at the end: a look-up per row costs more than dropping
// and making the stamping again, which a store of a few tiles (an edit)
// would pay for nothing.
constexpr int StampOnceFrom = 1000;

} // namespace

const QString TPileFile::GlobInfoStreamName = QStringLiteral("GLOB-INFO");
const QString TPileFile::PaletteStreamName = QStringLiteral("PALETTE");
const QString TPileFile::PointDefsStreamName = QStringLiteral("POINT-DEFS");

const TidaFields& TPileFile::Fields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(FieldLevel, QString(), idaByte, 0, fmData, QStringLiteral("Úroveň")),
        TidaField::Make(FieldY, QString(), idaWord32, 0, fmData, QStringLiteral("Y")),
        TidaField::Make(FieldX, QString(), idaWord32, 0, fmData, QStringLiteral("X")),
        TidaField::Make(FieldData, QString(), idaBlob, 0, fmData, QStringLiteral("Data")),
    });
    return fields;
}

const TidaIndices& TPileFile::Indices()
{
    // One tile is one record, identified by these three fields together. PutKey fills them before
    // each look-up, and FlushCache sorts its tiles in the same order.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("Id"), QStringLiteral("Level;Y;X"), QString(), true, true, false, false),
    });
    return indices;
}

namespace {

TidaTableOpenOptions PileOpenOptions(bool CanCreate)
{
    TidaTableOpenOptions o = IdaTableChecks({ooCanRestructure});
    // Restructuring is allowed on each opening, creating the table only when the caller asks for
    // it.
    if (CanCreate)
        o.Include(ooCanCreate);
    return o;
}

} // namespace

IPileFilePtr TPileFile::Attach(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                               const QString& Password, bool CanCreate)
{
    return TIdaFile::Attach<TPileFile>(Session, DatabaseName, TableName, Password, Fields(), Indices(),
                                       TidaTableInfo::Make(TableType, TableVersion, TableRecordSize),
                                       PileOpenOptions(CanCreate));
}

IPileFilePtr TPileFile::Open(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                             const QString& Password, bool CanCreate, TIdaError& Error)
{
    return TIdaFile::Open<TPileFile>(Session, DatabaseName, TableName, Password, Fields(), Indices(),
                                     TidaTableInfo::Make(TableType, TableVersion, TableRecordSize),
                                     PileOpenOptions(CanCreate), Error);
}

TPileReducedLevels TPileFile::DefaultReducedLevels()
{
    return {TPileReducedLevel{100, 0, 0.0}, TPileReducedLevel{250, 0, 0.5}};
}

int TPileFile::ChooseLevel(const TPileReducedLevels& Levels, double PixelSize)
{
    // Picks the coarsest level that is still no coarser than PixelSize. With pixel sizes 0, 0.5
    // and 2, a request for 1 gives level 1 and a request for 0.3 gives level 0. The levels need
    // not be sorted; of two equal ones the first wins. Level 0 is the fallback, also for an empty
    // list.
    int chosen = 0;
    for (int i = 1; i < Levels.size(); ++i)
        if (Levels[i].PixelSize <= PixelSize && Levels[i].PixelSize > Levels[chosen].PixelSize)
            chosen = i;
    return chosen;
}

// ---------------------------------------------------------------- opening and streams

void TPileFile::ResetGlobalInfo()
{
    FGlobalInfo = TPileFileGlobalInfo();
    FGlobalInfo.ReducedLevels = DefaultReducedLevels();
}

bool TPileFile::ReadStream(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    if (!FTable)
        return false;
    // The stream is looked up in the table's list first, so a missing one is an ordinary false and
    // no read is tried.
    QStringList names;
    FTable->TableStreamList(names);
    if (!names.contains(Name, Qt::CaseInsensitive))
        return false;
    QBuffer buffer(&Bytes);
    buffer.open(QIODevice::ReadWrite);
    return FTable->TableStreamRead(Name, buffer);
}

bool TPileFile::WriteStream(const QString& Name, const QByteArray& Bytes)
{
    if (!FTable)
        return false;
    // QBuffer takes a pointer to a modifiable array, which the constant parameter cannot give. The
    // copy shares its bytes with the original, so it costs little.
    QByteArray copy = Bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return FTable->TableStreamWrite(Name, buffer);
}

void TPileFile::AfterOpen()
{
    LoadStreams();
}

void TPileFile::LoadStreams()
{
    // Sets the defaults before anything is read, so a table without the information stream still
    // has its reduced levels.
    ResetGlobalInfo();
    QByteArray bytes;
    if (ReadStream(GlobInfoStreamName, bytes)) {
        TMemoryIStream s(bytes);
        ReadPileInfo(s, FGlobalInfo);
    }
    if (ReadStream(PaletteStreamName, bytes)) {
        TMemoryIStream s(bytes);
        ReadPalette(s, FPalette);
    } else {
        SetDefaultPalette(FPalette);
    }
    // Emptied before the early return below, so that a reload from a table without the stream
    // keeps no definitions of the previous state.
    FPointDefs.clear();
    if (!ReadStream(PointDefsStreamName, bytes))
        return;
    TMemoryIStream s(bytes);
    TPileReader r(s);
    const uint16_t version = r.U16();
    // A newer format is refused as a whole and the list stays empty; reading it by the old layout
    // would give wrong definitions.
    if (version > BlockVersion) {
        WriteLogLine(mtErr, QStringLiteral("TPileFile.GetPointDefs: Neznámá verze bodových definic souboru ") +
                                FDatabaseName + u'\\' + FTableName);
        return;
    }
    const int count = r.U16();
    // The stored count is only an upper bound. If it says 5 and the data end after 3, those 3 are
    // kept; a definition that cannot be read also ends the loop and keeps the ones before it.
    for (int i = 0; i < count && r.Left() > 0; ++i) {
        auto def = std::make_shared<TPilePointDef>();
        if (!def->ReadFromData(s, version))
            break;
        FPointDefs.append(def);
    }
}

QByteArray TPileFile::PointDefsBytes(const TPilePointDefs& Defs)
{
    // The count is stored in 16 bits, so a longer list would be written with a wrapped number.
    // SetPointDefs catches the exception and answers false.
    if (Defs.size() > 65535)
        throw EPileWriteError(QStringLiteral("Bodových definic je %1 (nejvýše 65535)").arg(Defs.size()));
    TMemoryIStream s;
    TPileWriter w(s);
    w.U16(BlockVersion);
    w.U16(uint16_t(Defs.size()));
    for (const IPilePointDefPtr& d : Defs)
        d->WriteToData(s);
    return s.Data();
}

TPileFileGlobalInfo TPileFile::GetGlobalInfo()
{
    const auto work = Work();
    return FGlobalInfo;
}

TPalette TPileFile::GetPalette()
{
    const auto work = Work();
    return FPalette;
}

bool TPileFile::SetPalette(const TPalette& Value)
{
    const auto work = Work();
    if (!FTable)
        return false;
    try {
        TMemoryIStream s;
        WritePalette(s, Value);
        // The palette in memory is replaced only after the stream was written, so a failure leaves
        // GetPalette answering the former one.
        if (!WriteStream(PaletteStreamName, s.Data()))
            return false;
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TPileFile.SetPalette: ") + QString::fromUtf8(e.what()));
        return false;
    }
    FPalette = Value;
    return true;
}

TPilePointDefs TPileFile::GetPointDefs()
{
    const auto work = Work();
    // The caller gets its own list, but the definitions in it are shared with the file: changing
    // one changes it for both.
    return FPointDefs;
}

bool TPileFile::SetPointDefs(TPilePointDefs& Value)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The caller's own list is sorted, and stays sorted even when the write below fails.
    // Definitions with the same number keep their order.
    std::stable_sort(Value.begin(), Value.end(), [](const IPilePointDefPtr& A, const IPilePointDefPtr& B) {
        return A->GetDefNumber() < B->GetDefNumber();
    });
    try {
        if (!WriteStream(PointDefsStreamName, PointDefsBytes(Value)))
            return false;
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TPileFile.SetPointDefs: ") + QString::fromUtf8(e.what()));
        return false;
    }
    FPointDefs = Value;
    return true;
}

// ---------------------------------------------------------------- the caches

void TPileFile::ClearReadCache()
{
    for (TReadSlot& slot : FReadCache)
        slot = TReadSlot();
    // The next FetchBlock starts again at the first slot.
    FReadCacheCount = 0;
}

int TPileFile::ReadCacheUsed() const
{
    // Counts the filled slots, because FReadCacheCount counts fetches and runs on past the size of
    // the cache.
    return int(std::count_if(FReadCache.begin(), FReadCache.end(), [](const TReadSlot& s) { return s.Valid; }));
}

QByteArray TPileFile::FindBlock(uint8_t Level, uint32_t Y, uint32_t X)
{
    QByteArray block;
    FindBlock(Level, Y, X, block);
    return block;
}

bool TPileFile::FindBlock(uint8_t Level, uint32_t Y, uint32_t X, QByteArray& Block)
{
    // One key buffer serves every look-up: a window of tiles or a run of
    // writes allocates none for each key.
    const size_t size = size_t(FTable->GetRecordSize());
    // The buffer is made again only when the record size differs. Since it is shared, one look-up
    // must be finished before the next one fills in its key.
    if (FFindRec.size() != size)
        FFindRec.assign(size, 0);
    PutKey(FFindRec.data(), Level, Y, X);
    Block.clear();
    // FlushCache modifies or deletes the record at the cursor right after this call, so the search
    // has to run on FTable itself.
    return FFindBlob.Find(FTable, FFindRec.data(), 3, Block);
}

// True with an empty Block means that the tile was fetched before and no data were found for it,
// which spares a second look-up. Elements still waiting in the write cache are not seen here.
bool TPileFile::CachedBlock(uint8_t Level, uint32_t Y, uint32_t X, QByteArray& Block) const
{
    for (const TReadSlot& slot : FReadCache)
        if (slot.Valid && slot.Level == Level && slot.Y == Y && slot.X == X) {
            Block = slot.Data;
            return true;
        }
    return false;
}

QByteArray TPileFile::FetchBlock(uint8_t Level, uint32_t Y, uint32_t X)
{
    // The slots are used in a ring, so when all are filled the oldest fetch is overwritten. The
    // key is not searched for among the slots, so CachedBlock should be asked first; otherwise one
    // tile may take several slots.
    TReadSlot& slot = FReadCache[size_t(FReadCacheCount % ReadCacheSize)];
    slot.Valid = true;
    slot.Level = Level;
    slot.Y = Y;
    slot.X = X;
    slot.Data = FindBlock(Level, Y, X);
    ++FReadCacheCount;
    return slot.Data;
}

bool TPileFile::StoreBlock(uint8_t Level, uint32_t Y, uint32_t X, const IidaTablePtr& Table, const QByteArray& Block)
{
    TidaRecordBuffer rec(Table);
    PutKey(rec.Data(), Level, Y, X);
    // A key look-up stands the cursor on the tile's record, and answers a
    // new tile with "not found" rather than an error raised and caught.
    const bool found = Table->RecordFind(rec.Data(), false, 3);
    // An empty block means that the tile is to go. Deleting a tile that is not in the table counts
    // as success.
    if (Block.isEmpty())
        return !found || Table->RecordDelete();
    PutKey(rec.Data(), Level, Y, X);
    rec.Set(FieldData, QVariant::fromValue(NewMemoryIStream(Block)));
    return found ? Table->RecordModify(rec.Data(), true) : Table->RecordAdd(rec.Data());
}

// Answers the tile's position in FCache and appends an empty entry when there is none. The
// position holds only until the cache is emptied.
int TPileFile::TileFind(uint8_t Level, uint32_t Y, uint32_t X)
{
    // The pieces of a line come tile after tile: the tile of the last piece
    // is asked for again and again.
    if (FLastTile >= 0 && FLastTile < FCache.size()) {
        // FLastTile may be left over from a cache emptied since, so both its range and the key are
        // checked before it is used.
        const TCacheEntry& last = FCache[FLastTile];
        if (last.Level == Level && last.Y == Y && last.X == X)
            return FLastTile;
    }
    // Y takes the upper 32 bits and X the lower: Y 2 and X 5 give 2 * 4294967296 + 5 = 8589934597.
    // The level no longer fits and is a separate part of the key.
    const TCacheKey key{(uint64_t(Y) << 32) | X, Level};
    const auto it = FCacheIndex.constFind(key);
    if (it != FCacheIndex.constEnd())
        return FLastTile = it.value();
    TCacheEntry entry;
    entry.Level = Level;
    entry.Y = Y;
    entry.X = X;
    FCache.append(entry);
    FCacheIndex.insert(key, int(FCache.size() - 1));
    return FLastTile = int(FCache.size() - 1);
}

void TPileFile::CachedElements(const TCacheEntry& Entry, TPileElements& Elements,
                               std::vector<QByteArrayView>& Forms) const
{
    // An entry's data are its elements one after another: one byte of kind, two bytes of level,
    // then the stored form. No length is kept, so the next element starts where reading the last
    // one ended.
    TMemoryIStream s(Entry.Data);
    TPileReader r(s);
    while (s.Left() > 0) {
        const uint8_t kind = r.U8();
        const uint16_t level = r.U16();
        IPileElementPtr e = PileElementCreate(kind);
        if (!e)
            throw Exception(QStringLiteral("element druhu %1 v mezipaměti nelze vytvořit").arg(kind));
        // The top bit of the kind is masked out, so pkPoint with that bit set is handled as a
        // point too. Points get their definitions before their data are read.
        if ((kind & 127) == pkPoint)
            if (auto point = std::dynamic_pointer_cast<IPilePoint>(e))
                point->SetPointDefs(FPointDefs);
        e->SetLevel(level);
        const int64_t from = s.Position();
        // After an unreadable element the start of the next one is unknown, so the whole entry is
        // given up. The exception makes FlushCache roll back.
        if (!e->ReadFromData(s, BlockVersion))
            throw Exception(QStringLiteral("element druhu %1 v mezipaměti nelze přečíst").arg(kind));
        Elements.append(e);
        // The view points into Entry.Data and copies nothing, so the entry must stay unchanged
        // until the block is packed.
        Forms.emplace_back(Entry.Data.constData() + from, qsizetype(s.Position() - from));
    }
}

// Merges the cached elements of each tile with its stored block and writes all tiles in one
// transaction: either the whole cache reaches the table and is emptied, or the cache stays for a
// later try.
bool TPileFile::FlushCache()
{
    if (!FTable)
        return false;
    if (FCache.isEmpty())
        return true;
    // In key order the store's index is walked forwards rather than at
    // random, tile after tile.
    std::vector<int> order(size_t(FCache.size()));
    for (int i = 0; i < FCache.size(); ++i)
        order[size_t(i)] = i;
    // Positions are sorted, not the entries, because FCacheIndex and FLastTile refer to entries by
    // position and must still be right if the store fails.
    std::sort(order.begin(), order.end(), [this](int A, int B) {
        const TCacheEntry &a = FCache[A], &b = FCache[B];
        return std::tie(a.Level, a.Y, a.X) < std::tie(b.Level, b.Y, b.X);
    });
    const int64_t count = FGlobalInfo.Count;
    bool ok = false;
    try {
        TWriteTransaction transaction(FTable);
        // If the transaction does not start, the loop and the commit are passed over and the
        // failure branch below runs.
        ok = transaction.Started();
        // Held inside the transaction: its rollback gives the stamping back.
        TidaChangeTimeDeferral stamps(ok && FCache.size() >= StampOnceFrom ? FTable.get() : nullptr);
        // Inside the transaction nobody else adds a tile: a table empty now
        // (the first store of an import into a new pile) has none of the
        // cache's tiles, and a look-up of each would only answer so.
        const bool empty = ok && FTable->GetRecordCount() == 0;
        TidaRecordBuffer rec(FTable);
        // New tiles go in together: the store takes many rows in one
        // statement at little more than the cost of one.
        const size_t recordSize = size_t(FTable->GetRecordSize());
        std::vector<char> added;
        int addedCount = 0;
        // Sends the collected rows and then releases their data whether or not that succeeded.
        // Setting the count to 0 keeps releaseNew from releasing them again.
        const auto addNew = [&] {
            if (addedCount == 0)
                return true;
            const bool done = FTable->RecordsAdd(added.data(), addedCount);
            for (int k = 0; k < addedCount; ++k)
                FTable->RecordNullDynFields(added.data() + recordSize * size_t(k));
            addedCount = 0;
            return done;
        };
        // Covers rows that were collected but never sent, when a later tile failed or threw.
        const auto releaseNew = qScopeGuard([&] {
            for (int k = 0; k < addedCount; ++k)
                FTable->RecordNullDynFields(added.data() + recordSize * size_t(k));
        });
        for (int i : order) {
            if (!ok)
                break;
            const TCacheEntry& e = FCache[i];
            // The stored elements first, then the new ones, as they came.
            QByteArray stored;
            const bool found = !empty && FindBlock(e.Level, e.Y, e.X, stored);
            QByteArray block;
            // More than 3 bytes means that something follows the kind and the level, which take
            // bytes 0 to 2.
            if (stored.isEmpty() && e.Count == 1 && e.Data.size() > 3) {
                // A new tile of one element (most tiles of a sparse
                // drawing) has its block from the element's stored form.
                uint16_t level = 0;
                // The level may lie at an odd address, so it is copied rather than read through a
                // pointer. It is little endian: the bytes 05 01 give 261.
                std::memcpy(&level, e.Data.constData() + 1, 2);
                block = OneElementBlock(uint8_t(e.Data[0]), qFromLittleEndian(level), e.Data, 3);
            } else {
                TPileElements all;
                // The cached elements' stored forms are known; those of a
                // stored block are coded again.
                std::vector<QByteArrayView> forms;
                if (!stored.isEmpty())
                    ReadBlock(
                        stored, nullptr, {}, nullptr, [&all](const IPileElementPtr& p) { all.append(p->Duplicate()); },
                        nullptr, FPointDefs, false);
                // Empty views stand for the elements of the stored block, so that forms and
                // elements match by position. With 4 stored and 2 cached elements, places 0 to 3
                // are empty and CachedElements appends 4 and 5.
                forms.resize(size_t(all.size()));
                CachedElements(e, all, forms);
                block = all.isEmpty() ? QByteArray() : PackBlock(all, FGlobalInfo.Count, &forms);
            }
            // The look-up left the cursor on the tile's record.
            if (block.isEmpty()) {
                // No elements are left for the tile: its record is deleted if there is one,
                // otherwise nothing needs doing.
                ok = !found || FTable->RecordDelete();
                continue;
            }
            if (!found) {
                added.resize(recordSize * size_t(addedCount + 1));
                // Taken anew after each resize, which may move the whole buffer.
                char* r = added.data() + recordSize * size_t(addedCount);
                std::memset(r, 0, recordSize);
                PutKey(r, e.Level, e.Y, e.X);
                FTable->SetValue(r, FieldData, QVariant::fromValue(NewMemoryIStream(block)));
                ++addedCount;
                // With 450 new tiles, two calls here add 200 each and the call after the loop adds
                // the last 50.
                if (addedCount == AddBatch)
                    ok = addNew();
                continue;
            }
            PutKey(rec.Data(), e.Level, e.Y, e.X);
            rec.Set(FieldData, QVariant::fromValue(NewMemoryIStream(block)));
            ok = FTable->RecordModify(rec.Data(), true);
            // The record buffer serves the next tile too, so this tile's data are released first.
            FTable->RecordNullDynFields(rec.Data());
        }
        // The order matters: the remaining rows go in first, then the stamping is restored, and
        // only then is the transaction committed. A failure at one step skips those after it.
        ok = ok && addNew();
        ok = ok && stamps.Restore();
        ok = ok && transaction.Commit();
        if (!ok)
            WriteLogLine(mtErr, QStringLiteral("TPileFile.FlushCache: bloky dat nelze uložit (%1), zůstávají v paměti")
                                    .arg(FTable->GetLastErrorText()));
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TPileFile.FlushCache: ") + QString::fromUtf8(e.what()));
        ok = false;
    }
    if (!ok) {
        // Rolled back: the cache keeps every element, the count as it was.
        FGlobalInfo.Count = count;
        // Set one whole budget above what is held: with 70 bytes in the cache and a budget of 64,
        // it becomes 134.
        FCacheRetryAt = FCacheBytes + FCacheBudget;
        return false;
    }
    // Emptied to no capacity: what the budget no longer counts is not held.
    FCache = QList<TCacheEntry>();
    FCacheIndex.clear();
    FCacheBytes = 0;
    FCacheRetryAt = 0;
    // The read cache may hold the blocks as they were.
    ClearReadCache();
    return true;
}

bool TPileFile::Flush()
{
    if (!FChanged)
        return true;
    // Clear, Close and RecalcGlobalInfo already hold Work() when they call this, so it has to
    // allow nesting.
    const auto work = Work();
    // The tiles go before the file information, whose count may change while they are packed. If
    // only the information then fails, FChanged stays set and the next call writes just that, as
    // the cache is already empty.
    if (!FlushCache())
        return false;
    ClearReadCache();
    try {
        TMemoryIStream s;
        WritePileInfo(s, FGlobalInfo);
        if (!WriteStream(GlobInfoStreamName, s.Data())) {
            WriteLogLine(mtErr, QStringLiteral("TPileFile.Flush: informace o souboru nelze uložit"));
            return false;
        }
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TPileFile.Flush: ") + QString::fromUtf8(e.what()));
        return false;
    }
    FChanged = false;
    return true;
}

void TPileFile::Discard()
{
    const auto work = Work();
    FCache = QList<TCacheEntry>();
    FCacheIndex.clear();
    FCacheBytes = 0;
    FCacheRetryAt = 0;
    FLastTile = -1;
    ClearReadCache();
    FChanged = false;
    // The information in memory may already include the dropped elements, so it is read back from
    // the table.
    LoadStreams();
}

bool TPileFile::Clear(const TPileReducedLevels& ReducedLevels)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FGlobalInfo = TPileFileGlobalInfo();
    FCache = QList<TCacheEntry>();
    FCacheIndex.clear();
    FCacheBytes = 0;
    FCacheRetryAt = 0;
    if (!FTable->Clear())
        return false;
    ClearReadCache();
    FGlobalInfo.ReducedLevels = ReducedLevels;
    // The cache is empty here, so without this mark Flush would return at once and the new levels
    // would not be stored.
    FChanged = true;
    return Flush();
}

TReadResult TPileFile::RecalcGlobalInfo(TProgressMode Progress, const QString& ProgressCaption)
{
    const TPileFileGlobalInfo kept = FGlobalInfo;
    try {
        const auto work = Work();
        // Elements still in the cache are in no block yet and would be missed by the count, so
        // they are stored first.
        if (!FTable || !Flush())
            return lrError;
        FGlobalInfo.Rect = TMapRectF();
        FGlobalInfo.Kinds.clear();
        FGlobalInfo.Levels.clear();
        FGlobalInfo.Count = 0;
        bool interrupted = false;
        {
            // The table's records are counted only when the progress display needs a total.
            ProgressInit(Progress, Progress == pmProgress ? FTable->GetRecordCount() : 0, ProgressCaption,
                         AbortQuestion);
            const auto done = qScopeGuard([] { ProgressDone(); });
            const int size = FTable->GetRecordSize();
            std::vector<char> buffer(size_t(size) * ReadBatch, 0);
            FTable->First();
            int count = 0;
            while (!interrupted && FTable->RecordsRead(buffer.data(), ReadBatch, count, true, rdForward) && count > 0) {
                for (int i = 0; i < count; ++i) {
                    void* rec = buffer.data() + size_t(size) * size_t(i);
                    const auto release = qScopeGuard([&] { FTable->RecordNullDynFields(rec); });
                    // After an interruption the rest of the batch is still walked, so that the
                    // data of each record read are released.
                    if (interrupted)
                        continue;
                    const TKey key = Key(rec);
                    // A tile whose level is not in the list has no known size. It adds nothing to
                    // the rectangle, but its elements are still counted.
                    if (key.Level < FGlobalInfo.ReducedLevels.size()) {
                        const double t = FGlobalInfo.ReducedLevels[key.Level].TileSize;
                        // The key is the tile's lower corner: Y 300 and X 500 with a tile size of
                        // 100 cover 300 to 400 and 500 to 600. The file's rectangle is therefore
                        // exact to whole tiles only.
                        const TMapRectF tile{TMapCoordF(key.Y, key.X), TMapCoordF(key.Y + t, key.X + t), 0};
                        // The first tile replaces the null rectangle; a union with it could
                        // stretch the result to the origin.
                        FGlobalInfo.Rect = RectFIsNull(FGlobalInfo.Rect) ? tile : UnionRectF(FGlobalInfo.Rect, tile);
                    }
                    uint16_t version = 0;
                    // The head table gives kind, level and count of a block's parts, so no element
                    // has to be decoded.
                    for (const TPileHeadPart& part : ReadHeadTable(Block(rec), version)) {
                        if (!FGlobalInfo.Kinds.contains(part.Kind))
                            FGlobalInfo.Kinds.append(part.Kind);
                        if (!FGlobalInfo.Levels.contains(part.Level))
                            FGlobalInfo.Levels.append(part.Level);
                        FGlobalInfo.Count += part.Count;
                    }
                    ProgressIncrement(1);
                    interrupted = ProgressInterrupted();
                }
            }
        }
        if (interrupted) {
            FGlobalInfo = kept;
            return lrAbort;
        }
        FChanged = true;
        return Flush() ? lrOK : lrError;
    } catch (const std::exception& e) {
        FGlobalInfo = kept;
        WriteLogLine(mtErr, QStringLiteral("TPileFile.RecalcGlobalInfo: ") + QString::fromUtf8(e.what()));
        return lrError;
    }
}

void TPileFile::Close()
{
    ClearReadCache();
    // Flush needs the open table, so it runs before the base class closes it.
    if (FTable || FChanged) {
        const auto work = Work();
        if (!Flush())
            WriteLogLine(mtErr, QStringLiteral("TPileFile.Close: neuložené změny souboru ") +
                                    FormatIdaName(FDatabaseName, FTableName) + QStringLiteral(" zůstaly v paměti"));
    }
    TIdaFile::Close();
}

void TPileFile::BeforeDestruction()
{
    // What was written reaches the table also when nobody closed the file.
    if (FChanged) {
        // An exception is caught and logged here so that the base class's part below still runs.
        try {
            const auto work = Work();
            if (!Flush())
                WriteLogLine(mtErr, QStringLiteral("TPileFile.Destroy: změny souboru ") +
                                        FormatIdaName(FDatabaseName, FTableName) + QStringLiteral(" nelze uložit"));
        } catch (const std::exception& e) {
            WriteLogLine(mtErr, QStringLiteral("TPileFile.Destroy: ") + QString::fromUtf8(e.what()));
        }
    }
    TIdaFile::BeforeDestruction();
}
