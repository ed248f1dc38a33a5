// Counts, bulk deletes, the table lock and the palette of a graphic file.
#include "kernel/grffiles/GrfFile.h"

#include "kernel/base/Log.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QScopeGuard>

#include <limits>
#include <vector>

namespace {

// The outermost values of the last two parts of an identifier. Together with levels 0 to 65535
// they make a range between two kinds take in every row of those kinds, negative values included.
constexpr int32_t MinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();

} // namespace

int TGrfFile::GetObjCount()
{
    const auto work = Work();
    return FTable ? FTable->GetRecordCount() : 0;
}

// Counts the rows between two identifiers, both ends included, that also pass Filter. The result
// is 0 for a missing table, a refused range or filter and an exception too, so 0 alone does not
// prove the range empty.
int TGrfFile::Count(const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt, const QString& Filter)
{
    const auto work = Work();
    if (!FTable)
        return 0;
    const QString filterName = QStringLiteral("Filter");
    // Set before the first change to the table, so every way out undoes the range, filter and
    // index. It is destroyed before work, hence the table is put back while still held.
    const auto restore = qScopeGuard([&] {
        FTable->RangeClear();
        FTable->FilterRemove(filterName);
        FTable->ActivatePrimaryIndex();
    });
    try {
        if (!Filter.isEmpty() && !FTable->FilterApply(filterName, Filter))
            return 0;
        FTable->ActivatePrimaryIndex();
        if (!FTable->RangeApplyF(IdtKeyOf(MinIdt), IdtKeyOf(MaxIdt)))
            return 0;
        // The count is taken before the guard drops the range and filter; afterwards it would be
        // that of the whole table.
        return FTable->GetRecordCount();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TGrfFile.Count: %s [%s]"), {QString::fromUtf8(e.what()), FTableName});
        return 0;
    }
}

int TGrfFile::GetNvoCount()
{
    // Kinds 128 to 141, at all levels.
    return Count(TGrfIdt::Make(128, 0, MinInt, MinInt), TGrfIdt::Make(141, 65535, MaxInt, MaxInt), QString());
}

int TGrfFile::GetDefCount()
{
    // Kinds 134 to 136 lie inside 128 to 141, so these rows are in GetNvoCount as well; the two
    // counts must not be added.
    return Count(TGrfIdt::Make(134, 0, MinInt, MinInt), TGrfIdt::Make(136, 65535, MaxInt, MaxInt), QString());
}

int TGrfFile::GetDroCount()
{
    const int all = GetObjCount();
    // What is left after kinds 128 to 141: of 120 rows with 20 such, 100. An empty file needs no
    // second count.
    return all > 0 ? all - GetNvoCount() : all;
}

// No kind is checked here, whereas ReadObjectsSpecif hands on kinds 1 to 9 only, so this count can
// exceed the objects read there.
int TGrfFile::CountSpecif(int32_t Specif, uint16_t Level)
{
    const auto work = Work();
    if (!FTable)
        return 0;
    const auto restore = qScopeGuard([&] {
        FTable->RangeClear();
        FTable->ActivatePrimaryIndex();
    });
    try {
        FTable->SetActiveIndex(QStringLiteral("Specif"));
        const QVariantList low{QVariant(Specif), QVariant(uint(Level))};
        // Level 0 stands for all levels: code 7 with level 0 spans (7, 0) to (7, 65535), with
        // level 3 only (7, 3). Rows of level 0 alone cannot be asked for.
        const QVariantList high{QVariant(Specif), Level == 0 ? QVariant(uint(65535)) : QVariant(uint(Level))};
        if (!FTable->RangeApplyF(low, high))
            return 0;
        return FTable->GetRecordCount();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TGrfFile.CountSpecif: %s [%s]"),
                        {QString::fromUtf8(e.what()), FTableName});
        return 0;
    }
}

bool TGrfFile::DeleteRecordsInternal(const TGrfIdt& Idt1, const TGrfIdt& Idt2, const QString& Filter)
{
    const auto work = Work();
    if (!FTable)
        return false;
    const QString filterName = QStringLiteral("TGrfFile.DeleteRecordsInternal");
    const auto restore = qScopeGuard([&] {
        FTable->FilterRemove(filterName);
        FTable->RangeClear();
        FTable->ActivatePrimaryIndex();
    });
    try {
        FTable->ActivatePrimaryIndex();
        // Taken before any range or filter narrows the table, as the check after the ranged clear
        // needs the count of the whole file.
        const int total = FTable->GetRecordCount();
        if (!(Idt1.IsNull() && Idt2.IsNull()) && !FTable->RangeApplyF(IdtKeyOf(Idt1), IdtKeyOf(Idt2)))
            return false;
        if (!Filter.isEmpty() && !FTable->FilterApply(filterName, Filter))
            return false;
        // The stored statistics lose the deleted rows with them, as they do
        // with a single delete, and the file counts as changed.
        FUpdated = true;
        // Declared after the restoring guard and so destroyed before it: a transaction left
        // without Commit ends while the range and filter are still set.
        TWriteTransaction transaction(FTable);
        if (!transaction.Started())
            return false;
        // The table's clear empties the whole table, or with a range only
        // the range, in one statement; filtered rows go one by one. All or
        // none.
        if (Idt1.IsNull() && Idt2.IsNull() && Filter.isEmpty())
            return FTable->Clear() && EmptyStoredSystemInfo() && transaction.Commit();
        QList<TGrfFileRec> deleted;
        std::vector<char> row(size_t(FTable->GetRecordSize()), 0);
        if (Filter.isEmpty()) {
            // The statistics need the rows: read in one pass, then the range
            // cleared whole. Deleting row by row, each from the range's first
            // row again, grows with the square of the rows.
            bool more = FTable->First();
            for (int n = FTable->GetRecordCount(); n > 0; --n) {
                if (!more || !FTable->RecordRead(row.data(), false))
                    return false;
                deleted.append(RowToRec(*FTable, row.data()));
                FTable->RecordNull(row.data());
                more = FTable->Next();
            }
            if (!deleted.isEmpty()) {
                if (!FTable->Clear())
                    return false;
                // A clear that took more than the range is taken back.
                FTable->RangeClear();
                // With 100 rows in the file and 30 read from the range, exactly 70 must remain.
                // Any other count leaves without Commit.
                if (FTable->GetRecordCount() != total - int(deleted.size()))
                    return false;
            }
            return RemoveFromStoredSystemInfo(deleted) && transaction.Commit();
        }
        for (int n = FTable->GetRecordCount(); n > 0; --n) {
            // The row just deleted is gone from the range, so the first row is the next one to
            // delete. The count taken at the start bounds the loop.
            if (!FTable->First() || !FTable->RecordRead(row.data(), false))
                return false;
            deleted.append(RowToRec(*FTable, row.data()));
            FTable->RecordNull(row.data());
            if (!FTable->RecordDelete())
                return false;
        }
        return RemoveFromStoredSystemInfo(deleted) && transaction.Commit();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in DeleteRecordsInternal (NX: %s) [%s]"),
                        {QStringLiteral("TGrfFile"), QString::fromUtf8(e.what()), FTableName});
        return false;
    }
}

bool TGrfFile::DeleteObjects()
{
    return DeleteRecordsInternal(TGrfIdt(), TGrfIdt(), QString());
}

bool TGrfFile::DeleteObjects(const TGrfIdt& Idt1, const TGrfIdt& Idt2, const QString& Filter)
{
    // Two null identifiers with an empty filter empty the whole file, just as the call without
    // arguments does.
    return DeleteRecordsInternal(Idt1, Idt2, Filter);
}

bool TGrfFile::DeleteDroObjects()
{
    // Kinds 1 to 9 at all levels; rows of kinds 128 to 141, the palette among them, stay.
    return DeleteRecordsInternal(TGrfIdt::Make(1, 0, MinInt, MinInt), TGrfIdt::Make(9, 65535, MaxInt, MaxInt),
                                 QString());
}

bool TGrfFile::TableLock()
{
    const auto work = Work();
    // Work() covers this call only; the table lock stays until TableUnlock. Without a table the
    // answer is false.
    return FTable && FTable->TableLockAcquire();
}

bool TGrfFile::TableUnlock()
{
    const auto work = Work();
    return FTable && FTable->TableLockRelease();
}

TPalette TGrfFile::GetPalette()
{
    // The palette is the one object with kind 130 and zeros elsewhere. A missing object and one of
    // another type both give null here, and so a default palette.
    const auto palette = std::dynamic_pointer_cast<IObjPalette>(ObjectRead(TGrfIdt::Make(130, 0, 0, 0)));
    return palette ? palette->GetPalette() : TPalette();
}
