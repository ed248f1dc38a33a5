// The stored statistics of a graphic file (GrfSystemInfo.h): loading them,
// the whole calculation from the rows, their update by every write of the
// file, and their settling before the file closes.
//
// A write updates the stored statistics inside its own transaction, so they
// roll back with it. While a transaction runs the file keeps them in memory
// and writes them once, before the transaction commits; a level that rolls
// back puts back what it changed (KeptLevelEnded). The counts stay exact that way, and so does everything
// an added row widens; what a removed row took away from a kind and level's
// extremes (its rectangle, its greatest height) or from the file's lowest or
// highest version cannot be known without the other rows. The file notes
// where that happened, and before it closes it asks the rows about only
// those: a row that still holds the stored extreme keeps it exact, otherwise
// that one pair is counted again. A replaced row whose new form reaches as
// far takes nothing away. In the pairs that the file wrote rows into, rows
// that reached them past the file (through its table) are found by the
// number of the pair's identifiers, and such a pair is counted again. A
// whole calculation runs only when a write found no statistics to keep.
#include "kernel/grffiles/GrfFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "platform/engine/SqlLiterals.h"

#include <QBuffer>
#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

namespace {

// Time-out of the statistics queries, in milliseconds.
constexpr int CalcQueryTimeoutMs = 300000;
// Rows of the statistics query fetched at once.
constexpr int CalcReadBlock = 1000;
// The obsolete system record that the statistics calculation removes.
const TGrfIdt ObsoleteSystemIdt = TGrfIdt::Make(139, 0, 0, 0);
// The first definition kind.
constexpr uint8_t FirstNvoKind = 128;
// The widest specif and number codes, bounding a pair's identifiers.
constexpr int32_t MinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();
// The rows that the statistics count, as a condition of the statistics queries.
const QString CountedRowsCondition =
    QStringLiteral("(Kind<128) and (RectX1 > 0) and (RectX2 > 0) and (RectY1 > 0) and (RectY2 > 0)");
// The versions of no rows, as the calculation gives them.
const TVersion NoMinVersion = TVersion::Make(255, 255);
const TVersion NoMaxVersion = TVersion::Make(0, 0);

// The age after which the statistics of a file are reloaded, in days.
TDateTime SystemInfoMaxAge(TLayerType LayerType)
{
    switch (LayerType) {
    case ltGrf: return 0;
    case ltSgf: return 1.0 / 1440;
    case ltRef: return 1.0 / 144;
    default: return 1.0 / 24;
    }
}

uint32_t PairKey(uint8_t Kind, uint16_t Level)
{
    return uint32_t(Kind) << 16 | Level;
}

uint32_t RectHeight(const TMapRectI& Rect)
{
    return uint32_t(Rect.P2.Y - Rect.P1.Y);
}

// The stored statistics of the open table; false when it has none (no
// stream, or an empty one) or some of an unknown format.
bool ReadStored(IidaTable& Table, TGrfSystemInfo& Info)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Table.TableStreamRead(GrfSystemInfoStreamName, buffer) || bytes.isEmpty())
        return false;
    TMemoryIStream stream(bytes);
    return Info.LoadFromStream(stream);
}

} // namespace

bool TGrfFile::CountedInSystemInfo(const TGrfFileRec& Rec)
{
    return Rec.Idt.Kind < FirstNvoKind && Rec.Rect.P1.Y > 0 && Rec.Rect.P1.X > 0 && Rec.Rect.P2.Y > 0 &&
           Rec.Rect.P2.X > 0;
}

bool TGrfFile::WriteSystemInfoStream(const IGrfSystemInfo& Info)
{
    const auto stream = std::make_shared<TMemoryIStream>();
    Info.SaveToStream(*stream);
    QByteArray bytes = stream->Data();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return FTable->TableStreamWrite(GrfSystemInfoStreamName, buffer);
}

int TGrfFile::WatchTransaction()
{
    const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
    if (!db)
        return 0;
    if (!FKeptWatch) {
        FKeptWatch = std::make_shared<TTransactionWatch>();
        FKeptWatch->Committing = [this] { return FlushKeptSystemInfo(); };
        FKeptWatch->Ended = [this](int Level, bool Committed) { KeptLevelEnded(Level, Committed); };
    }
    return db->TransactionWatch(FKeptWatch);
}

bool TGrfFile::ReadSystemInfo(TGrfSystemInfo& Info)
{
    const bool watched = WatchTransaction() > 0;
    if (watched && FKept.Info) {
        Info = *FKept.Info;
        return true;
    }
    if (!ReadStored(*FTable, Info))
        return false;
    if (watched)
        FKept.Info = Info;
    return true;
}

bool TGrfFile::KeepSystemInfo(const TGrfSystemInfo& Info)
{
    const int level = WatchTransaction();
    if (level <= 0)
        return WriteSystemInfoStream(Info);
    FKept.Before.try_emplace(level, FKept.Info, FKept.Changed);
    FKept.Info = Info;
    FKept.Changed = true;
    return true;
}

bool TGrfFile::FlushKeptSystemInfo()
{
    if (!FKept.Changed || !FKept.Info || !FTable)
        return true;
    const auto work = Work();
    if (!WriteSystemInfoStream(*FKept.Info)) {
        WriteLogLineFmt(mtErr, QStringLiteral("TGrfFile: statistiky souboru nelze zapsat (%s) [%s]"),
                        {FTable->GetLastErrorText(), FTableName});
        return false;
    }
    FKept.Changed = false;
    return true;
}

void TGrfFile::KeptLevelEnded(int Level, bool Committed)
{
    // The end of the transaction: what was kept is written (Committing) or
    // rolled back with the rows; the next transaction reads anew.
    if (Level <= 1) {
        FKept = TKeptSystemInfo();
        return;
    }
    if (Committed) {
        // What the save point changed now belongs to the level around it.
        if (const auto at = FKept.Before.find(Level); at != FKept.Before.end()) {
            FKept.Before.try_emplace(Level - 1, at->second);
            FKept.Before.erase(at);
        }
        return;
    }
    const auto from = FKept.Before.lower_bound(Level);
    if (from != FKept.Before.end()) {
        FKept.Info = from->second.first;
        FKept.Changed = from->second.second;
        FKept.Before.erase(from, FKept.Before.end());
    }
    // Unchanged statistics are read again: the rolled-back level may have
    // changed the stream past this file.
    if (!FKept.Changed)
        FKept.Info.reset();
}

void TGrfFile::BeforeDestruction()
{
    LeaveKeptSystemInfo();
    TIdaFile::BeforeDestruction();
}

TGrfFile::~TGrfFile() { LeaveKeptSystemInfo(); }

void TGrfFile::LeaveKeptSystemInfo()
{
    // A file that goes while a transaction runs leaves what it kept in the
    // transaction, to commit or roll back with it.
    if (FKept.Changed) {
        try {
            FlushKeptSystemInfo();
        } catch (const std::exception& e) {
            WriteLogLine(mtErr, QStringLiteral("TGrfFile.Destroy: ") + QString::fromUtf8(e.what()));
        }
    }
    FKeptWatch.reset();
    FKept = TKeptSystemInfo();
}

bool TGrfFile::LoadSystemInfoInternal()
{
    FSysInfo.reset();
    FSysReaded = 0;
    if (!FTable)
        return false;
    if (WatchTransaction() > 0 && FKept.Info) {
        FSysInfo = std::make_shared<TGrfSystemInfo>(*FKept.Info);
        FSysReaded = Now();
        FUpdated = false;
        return true;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!FTable->TableStreamRead(GrfSystemInfoStreamName, buffer))
        return false;
    auto info = std::make_shared<TGrfSystemInfo>();
    TMemoryIStream stream(bytes);
    info->LoadFromStream(stream);
    FSysInfo = info;
    FSysReaded = Now();
    FUpdated = false;
    return true;
}

bool TGrfFile::LoadSystemInfo()
{
    const auto work = Work();
    return LoadSystemInfoInternal();
}

IGrfSystemInfoPtr TGrfFile::GetSystemInfo()
{
    // An age of 0 reloads at every request, also within one tick of the clock.
    const TDateTime maxAge = SystemInfoMaxAge(FLayerType);
    if (FUpdated || maxAge <= 0 || Now() - FSysReaded > maxAge)
        LoadSystemInfo();
    return FSysInfo;
}

bool TGrfFile::CountItems(const QString& Condition, TGrfSystemInfoItems& Items, TVersion& MinVersion,
                          TVersion& MaxVersion, const std::function<void(int)>& Step)
{
    const IidaDatabasePtr db = FTable->GetDatabase();
    IidaQueryPtr query =
        db ? db->ExecQuery(
                 FPassword,
                 QStringLiteral(
                     "SELECT Kind, Level, CAST(MAX(RectY2-RectY1) AS DWORD) AS MaxWidth, CAST(MIN(RectY1) AS "
                     "DWORD) AS RectY1, CAST(MIN(RectX1) AS DWORD) AS RectX1, CAST(MAX(RectY2) AS DWORD) AS "
                     "RectY2, CAST(MAX(RectX2) AS DWORD) AS RectX2, CAST(MIN(Version) AS WORD) AS MinVesrion, "
                     "CAST(MAX(Version) AS WORD) AS MaxVesrion, CAST(COUNT(Level) AS BIGINT) AS ObjCount FROM ") +
                     SqlQuotedIdent(FTableName) + QStringLiteral(" WHERE ") + CountedRowsCondition +
                     (Condition.isEmpty() ? QString() : QStringLiteral(" and ") + Condition) +
                     QStringLiteral(" GROUP BY Kind, Level"),
                 CalcQueryTimeoutMs)
           : nullptr;
    if (!query)
        return false;
    const auto close = qScopeGuard([&] { CloseAndNil(query); });
    const int size = query->GetRecordSize();
    std::vector<char> buffer(size_t(size) * CalcReadBlock + 1, 0);
    query->First();
    int count = 0;
    while (query->RecordsRead(buffer.data(), CalcReadBlock, count, false, rdForward)) {
        for (int i = 0; i < count; ++i) {
            const void* row = buffer.data() + size_t(i) * size;
            TGrfSystemInfoItem item;
            item.Kind = uint8_t(query->GetTrueValue(row, 0).toUInt());
            item.Level = uint16_t(query->GetTrueValue(row, 1).toUInt());
            item.MaxWidth = query->GetTrueValue(row, 2).toUInt();
            item.Rect.P1.Y = query->GetTrueValue(row, 3).toUInt();
            item.Rect.P1.X = query->GetTrueValue(row, 4).toUInt();
            item.Rect.P2.Y = query->GetTrueValue(row, 5).toUInt();
            item.Rect.P2.X = query->GetTrueValue(row, 6).toUInt();
            MinVersion = std::min(MinVersion, TVersion::FromWord(uint16_t(query->GetTrueValue(row, 7).toUInt())));
            MaxVersion = std::max(MaxVersion, TVersion::FromWord(uint16_t(query->GetTrueValue(row, 8).toUInt())));
            item.Count = int32_t(query->GetTrueValue(row, 9).toLongLong());
            Items.append(item);
            query->RecordNull(buffer.data() + size_t(i) * size);
        }
        if (Step)
            Step(count);
    }
    return true;
}

void TGrfFile::DropObsoleteSystemRecord()
{
    FTable->ActivatePrimaryIndex();
    if (FTable->SeekF(IdtKeyOf(ObsoleteSystemIdt), true))
        FTable->RecordDelete();
}

void TGrfFile::CalcSystemInfo()
{
    auto info = std::make_shared<TGrfSystemInfo>();
    FSysInfo = info;
    const auto work = Work();
    if (!FTable)
        return;
    TGrfSystemInfoItems items;
    TVersion minVersion = NoMinVersion, maxVersion = NoMaxVersion;
    TWriteTransaction transaction(FTable);
    {
        ProgressInit(pmCursor, 0, QString(), QStringLiteral("Chcete skutečně přerušit průběh?"));
        auto progress = qScopeGuard([] { ProgressDone(); });
        if (!CountItems(QString(), items, minVersion, maxVersion, [](int Count) { ProgressIncrement(Count); })) {
            progress.dismiss();
            ProgressDone();
            MessageErrorFmt(QStringLiteral("TGrfFile.CalcSystemInfo: Chyba při vykonávání SQL dotazu (\"%s\")"),
                            {FTableName});
            return;
        }
    }
    info->Calculate(items, minVersion, maxVersion);
    if (!KeepSystemInfo(*info)) {
        MessageError(QStringLiteral("TGrfFile.CalcSystemInfo: Chyba při zapsání systémové entity"));
        return;
    }
    DropObsoleteSystemRecord();
    if (!transaction.Commit()) {
        MessageError(QStringLiteral("TGrfFile.CalcSystemInfo: Chyba při zapsání systémové entity"));
        return;
    }
    FSysReaded = Now();
    FUpdated = false;
    ForgetLooseStatistics();
}

bool TGrfFile::UpdateStoredSystemInfo(TsiUpdateType Operation, const TGrfFileRec& Rec, const TGrfFileRec* Old)
{
    // A file without stored statistics has none to keep current; one of an
    // unknown format is left to the program that wrote it. Either is
    // calculated whole before the file closes.
    TGrfSystemInfo info;
    if (!ReadSystemInfo(info)) {
        FUntrackedWrites = true;
        return true;
    }
    NoteStoredChange(info, Operation, Rec, Old);
    return KeepSystemInfo(info);
}

bool TGrfFile::RemoveFromStoredSystemInfo(const QList<TGrfFileRec>& Rows)
{
    return NoteStoredRows(utDelete, Rows);
}

bool TGrfFile::AddToStoredSystemInfo(const QList<TGrfFileRec>& Rows)
{
    return NoteStoredRows(utInsert, Rows);
}

bool TGrfFile::NoteStoredRows(TsiUpdateType Operation, const QList<TGrfFileRec>& Rows)
{
    // Read and written once for all the rows, each taken in or out as a
    // single write of it would.
    TGrfSystemInfo info;
    if (!ReadSystemInfo(info)) {
        FUntrackedWrites = true;
        return true;
    }
    for (const TGrfFileRec& rec : Rows)
        if (CountedInSystemInfo(rec))
            NoteStoredChange(info, Operation, rec, nullptr);
    return KeepSystemInfo(info);
}

bool TGrfFile::EmptyStoredSystemInfo()
{
    // An emptied table counts nothing: what a whole calculation gives.
    TGrfSystemInfo info;
    if (!ReadSystemInfo(info)) {
        FUntrackedWrites = true;
        return true;
    }
    info.Calculate({}, NoMinVersion, NoMaxVersion);
    return KeepSystemInfo(info);
}

void TGrfFile::NoteStoredChange(TGrfSystemInfo& info, TsiUpdateType Operation, const TGrfFileRec& Rec,
                                const TGrfFileRec* Old)
{
    if (Operation != utDelete)
        FLoosePairs[PairKey(Rec.Idt.Kind, Rec.Idt.Level)] |= leWritten;
    // The row that leaves: what it held of the stored extremes may be gone.
    const TGrfFileRec* removed = Operation == utDelete ? &Rec : Operation == utModify ? Old : nullptr;
    if (removed) {
        FRemovedRows = FRemovedRows || Operation == utDelete;
        // A replaced row's new form reaching as far as the old one did
        // holds the extreme itself (the update below takes it in).
        const TGrfFileRec* added = Operation == utModify ? &Rec : nullptr;
        const TMapRectI& r = removed->Rect;
        const TGrfSystemInfoItems items = info.GetInfoItems();
        const int i = info.IndexOf(removed->Idt.Kind, removed->Idt.Level);
        if (i >= 0) {
            const TGrfSystemInfoItem& item = items[i];
            uint8_t loose = 0;
            if (r.P1.Y == item.Rect.P1.Y && !(added && added->Rect.P1.Y <= r.P1.Y))
                loose |= leLowY;
            if (r.P1.X == item.Rect.P1.X && !(added && added->Rect.P1.X <= r.P1.X))
                loose |= leLowX;
            if (r.P2.Y == item.Rect.P2.Y && !(added && added->Rect.P2.Y >= r.P2.Y))
                loose |= leHighY;
            if (r.P2.X == item.Rect.P2.X && !(added && added->Rect.P2.X >= r.P2.X))
                loose |= leHighX;
            if (RectHeight(r) == item.MaxWidth && !(added && RectHeight(added->Rect) >= RectHeight(r)))
                loose |= leWidth;
            if (loose)
                FLoosePairs[PairKey(removed->Idt.Kind, removed->Idt.Level)] |= loose;
        }
        FLooseMinVersion = FLooseMinVersion || (removed->Version == info.GetGlobalMinVersion() &&
                                                !(added && added->Version <= removed->Version));
        FLooseMaxVersion = FLooseMaxVersion || (removed->Version == info.GetGlobalMaxVersion() &&
                                                !(added && added->Version >= removed->Version));
    }
    info.Update(Operation, Rec);
}

void TGrfFile::ForgetLooseStatistics()
{
    FLoosePairs.clear();
    FLooseMinVersion = false;
    FLooseMaxVersion = false;
    FRemovedRows = false;
    FUntrackedWrites = false;
}

std::optional<bool> TGrfFile::CountedRowExists(const QString& Condition)
{
    const IidaDatabasePtr db = FTable->GetDatabase();
    IidaQueryPtr query = db ? db->ExecQuery(FPassword,
                                            QStringLiteral("SELECT TOP 1 Kind FROM ") + SqlQuotedIdent(FTableName) +
                                                QStringLiteral(" WHERE ") + CountedRowsCondition +
                                                QStringLiteral(" and ") + Condition,
                                            CalcQueryTimeoutMs)
                            : nullptr;
    if (!query)
        return std::nullopt;
    const auto close = qScopeGuard([&] { CloseAndNil(query); });
    std::vector<char> row(size_t(query->GetRecordSize()), 0);
    const bool found = query->First() && query->RecordRead(row.data(), false);
    query->RecordNull(row.data());
    return found;
}

void TGrfFile::SettleSystemInfo()
{
    if (FUntrackedWrites) {
        CalcSystemInfo();
        return;
    }
    if (FLoosePairs.isEmpty() && !FRemovedRows && !FLooseMinVersion && !FLooseMaxVersion)
        return;
    bool whole = false;
    {
        const auto work = Work();
        TWriteTransaction transaction(FTable);
        TGrfSystemInfo stored;
        whole = !transaction.Started() || !ReadSystemInfo(stored);
        TGrfSystemInfoItems items = stored.GetInfoItems();
        TVersion minVersion = stored.GetGlobalMinVersion(), maxVersion = stored.GetGlobalMaxVersion();
        for (auto it = FLoosePairs.cbegin(); !whole && it != FLoosePairs.cend(); ++it) {
            const uint8_t kind = uint8_t(it.key() >> 16);
            const uint16_t level = uint16_t(it.key() & 0xFFFF);
            const auto at = std::find_if(items.begin(), items.end(), [&](const TGrfSystemInfoItem& Item) {
                return Item.Kind == kind && Item.Level == level;
            });
            const QString pair = QStringLiteral("(Kind=%1) and (Level=%2)").arg(kind).arg(level);
            // A pair keeps its extremes when rows still hold them. The lowest
            // Y is found through the index of kind, level and Y; the
            // greatest height is mostly shared by many rows (objects of a
            // standard size), met early in a walk through the pair. The
            // other coordinates mostly belong to one row each: a walk that
            // misses it costs as much as the count, which goes first then.
            const uint8_t marks = it.value();
            bool count = (marks & (leLowX | leHighY | leHighX)) != 0;
            if (!count && at != items.end()) {
                const auto held = [&](const QString& Condition) {
                    return CountedRowExists(pair + QStringLiteral(" and ") + Condition).value_or(false);
                };
                count = ((marks & leLowY) && !held(QStringLiteral("(RectY1=%1)").arg(at->Rect.P1.Y))) ||
                        ((marks & leWidth) && !held(QStringLiteral("((RectY2-RectY1)=%1)").arg(at->MaxWidth)));
            }
            // The file's own writes into a pair keep its counts and widen
            // its extremes exactly. Rows that reached the pair past the file
            // show as more rows than the statistics count; the identifier
            // index tells their number without reading them.
            if (!count && (marks & leWritten))
                count = Count(TGrfIdt::Make(kind, level, MinInt, MinInt), TGrfIdt::Make(kind, level, MaxInt, MaxInt),
                              QString()) != (at != items.end() ? at->Count : 0);
            // A pair left without rows has already left the statistics.
            if (!count || (at == items.end() && !(marks & leWritten)))
                continue;
            TGrfSystemInfoItems counted;
            if (!CountItems(pair, counted, minVersion, maxVersion)) {
                whole = true;
                break;
            }
            if (at != items.end())
                items.erase(at);
            items.append(counted);
        }
        if (!whole && items.isEmpty()) {
            minVersion = NoMinVersion;
            maxVersion = NoMaxVersion;
        }
        // A stored version that no counted row holds any more is asked of
        // all rows; mostly a row still holds it and is met at once.
        const auto versionHeld = [&](TVersion Version) {
            return CountedRowExists(QStringLiteral("(Version=%1)").arg(Version.ToWord())).value_or(false);
        };
        if (!whole && !items.isEmpty() &&
            ((FLooseMinVersion && !versionHeld(minVersion)) || (FLooseMaxVersion && !versionHeld(maxVersion)))) {
            TGrfSystemInfoItems all;
            minVersion = NoMinVersion;
            maxVersion = NoMaxVersion;
            whole = !CountItems(QString(), all, minVersion, maxVersion);
        }
        if (!whole) {
            std::sort(items.begin(), items.end(), [](const TGrfSystemInfoItem& A, const TGrfSystemInfoItem& B) {
                return std::tie(A.Kind, A.Level) < std::tie(B.Kind, B.Level);
            });
            auto info = std::make_shared<TGrfSystemInfo>();
            info->Calculate(items, minVersion, maxVersion);
            whole = !KeepSystemInfo(*info);
            if (!whole) {
                DropObsoleteSystemRecord();
                whole = !transaction.Commit();
            }
            if (!whole) {
                FSysInfo = info;
                FSysReaded = Now();
                FUpdated = false;
                ForgetLooseStatistics();
            }
        }
    }
    // What could not be settled in part is calculated whole, as before.
    if (whole)
        CalcSystemInfo();
}
