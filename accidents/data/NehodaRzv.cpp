/*
 * Keeps the collision places and the accident descriptions in their two tables, and the export
 * dates of the places. Every operation on an open table takes a Work or WorkInRange guard before
 * it touches FTable, and gives false or 0 when FTable is null. Changes of content go through the
 * archiving helpers of apptable, while export dates are written straight to the table. Lookups go
 * by index names, which have to match those in the table definitions.
 */
#include "accidents/data/NehodaRzv.h"

#include "accidents/data/AppTable.h"
#include "kernel/ida/IdaBulkFill.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "platform/engine/SqlLiterals.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace {

using apptable::AddArchived;
using apptable::IdtKey;
using apptable::WriteArchived;

// Index names as the table definitions spell them. IDNEH is defined in both tables, so one
// constant serves both classes.
const QString cIdtIndex = QStringLiteral("Idt");
const QString cIdNehIndex = QStringLiteral("IDNEH");
const QString cExportIndex = QStringLiteral("DAT_EXPORT");
// The identifiers whose export dates one statement sets, and its time-out.
constexpr size_t cDatesPerStatement = 500;
// Applies to each statement on its own, not to the whole call: 300000 ms are five minutes.
constexpr int cDatesTimeoutMs = 300000;

// The index is set before the seek because the key holds values of that index's fields. The table
// is left on this index; nothing here puts the earlier one back.
bool SeekKey(const IidaTablePtr& T, const QString& Index, const QVariantList& Key)
{
    T->SetActiveIndex(Index);
    return T->SeekF(Key, true);
}

} // namespace

// ---------------------------------------------------------------- collision places

INehodaRZVPtr TNehodaRZV::Open(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                               bool CanCreate, TIdaError& Error)
{
    return apptable::OpenTable<TNehodaRZV, INehodaRZV>(Session, DatabaseName, TableName, QString(), CanCreate, tNehodaRzvDef::Fields(),
                                             tNehodaRzvDef::Indices(), cNehodaRzvVersion, cNehodaRzvRecordSize,
                                             cNehodaRzvComment, QString(), Error);
}

bool TNehodaRZV::RecordAdd(const TNehodaRzvRec& aRec)
{
    const auto work = Work();
    return FTable && AddArchived(FTable, FFields, aRec, aRec.Idt);
}

// The lambda gives the helper each record's own identifier, as RecordAdd passes it for a single
// record.
bool TNehodaRZV::RecordsAdd(const QList<TNehodaRzvRec>& Recs)
{
    const auto work = Work();
    return FTable && apptable::AddArchivedAll(FTable, FFields, Recs, [](const TNehodaRzvRec& R) { return R.Idt; });
}

// The row is sought by the identifier inside the record, so a record with a changed Idt addresses
// another row and does not rename the old one.
bool TNehodaRZV::RecordWrite(const TNehodaRzvRec& aRec)
{
    const auto work = Work();
    return FTable && WriteArchived(FTable, FFields, cIdtIndex, IdtKey(aRec.Idt), aRec, aRec.Idt);
}

bool TNehodaRZV::RecordDelete(const TGrfIdt& Idt)
{
    const auto work = Work();
    return FTable && apptable::DeleteArchived(FTable, cIdtIndex, IdtKey(Idt), Idt);
}

// Reads the stored row into a buffer, changes the one field there and writes the buffer back, so
// the other fields keep their stored values.
bool TNehodaRZV::WriteExportDate(const TGrfIdt& Idt, TDateTime aDate)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(cIdtIndex);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF(IdtKey(Idt), rec.Data(), true))
        return false;
    rec.Set(QStringLiteral("Dat_Export"), aDate);
    return FTable->RecordModify(rec.Data(), true);
}

// Groups the identifiers, turns each group into UPDATE statements and compares the affected rows
// with the numbers asked for. Each failure after the start returns without reaching Commit. With
// an empty list no statement runs, and the result depends on Restore and Commit alone.
bool TNehodaRZV::WriteExportDates(const QList<TGrfIdt>& Idts, TDateTime aDate, QString* Why)
{
    const auto work = Work();
    const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
    // The store's own reason, read before a rollback clears it.
    const auto failed = [&](const QString& Reason) {
        if (Why)
            *Why = Reason.isEmpty() ? QStringLiteral("neznámá chyba databáze") : Reason;
        return false;
    };
    if (!db)
        return failed(QStringLiteral("tabulka míst střetu není otevřena"));
    // The numbers of each kind, level and specif, each once and in order:
    // one statement sets the dates of a block of them.
    std::map<std::tuple<uint8_t, uint16_t, int32_t>, std::vector<int32_t>> groups;
    for (const TGrfIdt& idt : Idts)
        groups[{idt.Kind, idt.Level, idt.Specif}].push_back(idt.Number);
    // Declared before the deferral below, so on an early return the deferral is destroyed first,
    // while the transaction still exists.
    TWriteTransaction transaction(db);
    if (!transaction.Started())
        return failed(db->GetLastErrorText());
    // The table's change time is stamped once for all the dates, not for
    // every row.
    TidaChangeTimeDeferral stamps(FTable.get());
    // 17 significant digits bring a double back exactly. The bracket opened at the end keeps the
    // OR terms together under the AND conditions; each statement closes it.
    const QString head = QStringLiteral("UPDATE ") + SqlQuotedIdent(FTable->GetName()) +
                         QStringLiteral(" SET Dat_Export = ") + QString::number(aDate, 'g', 17) +
                         QStringLiteral(" WHERE Kind = %1 AND Level = %2 AND Specif = %3 AND (");
    for (auto& [pair, numbers] : groups) {
        // Duplicates have to go before the counting: a number given twice would add 2 to expected
        // while its row is affected once, and the whole call would fail.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        // A run of consecutive numbers is one range (the numbers of a file
        // mostly follow each other); a range meets as many rows as it holds
        // numbers exactly when every one of them is stored.
        size_t at = 0;
        while (at < numbers.size()) {
            QStringList terms, single;
            size_t expected = 0;
            // Each pass takes one whole run, which adds one range or at most two single numbers,
            // so a statement can reach 501 entries but no more.
            while (at < numbers.size() && size_t(terms.size() + single.size()) < cDatesPerStatement) {
                size_t end = at + 1;
                while (end < numbers.size() && numbers[end] == numbers[end - 1] + 1)
                    ++end;
                // Three or more in a row become a range. For 1, 2, 3, 4, 7, 9, 10 the terms are
                // BETWEEN 1 AND 4 and IN (7,9,10), and expected is 7.
                if (end - at > 2) {
                    terms << QStringLiteral("Number BETWEEN %1 AND %2").arg(numbers[at]).arg(numbers[end - 1]);
                } else {
                    for (size_t i = at; i < end; ++i)
                        single << QString::number(numbers[i]);
                }
                expected += end - at;
                at = end;
            }
            if (!single.isEmpty())
                terms << QStringLiteral("Number IN (") + single.join(QLatin1Char(',')) + QLatin1Char(')');
            const QString sql = head.arg(std::get<0>(pair)).arg(std::get<1>(pair)).arg(std::get<2>(pair)) +
                                terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
            const IidaQueryPtr query = db->ExecQuery(FTable->GetPassword(), sql, cDatesTimeoutMs);
            if (!query)
                return failed(db->GetLastErrorText());
            // A smaller count means that an identifier is not stored. Returning here leaves the
            // earlier statements uncommitted too.
            if (query->GetRowsAffected() != int(expected))
                return failed(QStringLiteral("některé z exportovaných míst střetu již v tabulce %1 není")
                                  .arg(FTable->GetName()));
        }
    }
    // Checked before the commit, so that a failure here still leaves the dates uncommitted.
    if (!stamps.Restore())
        return failed(db->GetLastErrorText());
    QString why;
    if (!transaction.Commit(&why))
        return failed(why);
    return true;
}

bool TNehodaRZV::ExistsMS(const QString& IDNeh)
{
    const auto work = Work();
    return FTable && SeekKey(FTable, cIdNehIndex, {IDNeh});
}

// Counts through a range whose two bounds are 0, the date a record carries until its first export.
// The result is also 0 when the table is not open or the range cannot be set, so 0 alone does not
// prove that everything was exported.
uint32_t TNehodaRZV::NotExportCount()
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(cExportIndex);
    if (!FTable->RangeApplyF({TDateTime(0)}, {TDateTime(0)}))
        return 0;
    return uint32_t(FTable->GetRecordCount());
}

// ---------------------------------------------------------------- descriptions

INehodaPopisPtr TNehodaPopis::Open(const IidaSessionPtr& Session, const QString& DatabaseName,
                                   const QString& TableName, bool CanCreate, TIdaError& Error)
{
    return apptable::OpenTable<TNehodaPopis, INehodaPopis>(Session, DatabaseName, TableName, QString(), CanCreate,
                                                 tNehodaPopisDef::Fields(), tNehodaPopisDef::Indices(),
                                                 cNehodaPopisVersion, cNehodaPopisRecordSize, cNehodaPopisComment,
                                                 cNehodaPopisCreateParams, Error);
}

bool TNehodaPopis::AccidentExists(const QString& aIdNeh)
{
    const auto work = Work();
    return FTable && SeekKey(FTable, cIdNehIndex, {aIdNeh});
}

bool TNehodaPopis::RecordRead(const QString& aIdNeh, tNehodaPopisRec& aRec)
{
    // Cleared before the table is checked, so that nothing of an earlier read stays in aRec even
    // when there is no table.
    aRec = tNehodaPopisRec();
    const auto work = Work();
    return FTable && apptable::ReadByKey(FTable, FFields, cIdNehIndex, {aIdNeh}, aRec);
}

// A description belongs to no graphic object: the archive gets the empty identifier.
bool TNehodaPopis::RecordAdd(const tNehodaPopisRec& aRec)
{
    const auto work = Work();
    return FTable && AddArchived(FTable, FFields, aRec, TGrfIdt());
}

// The case number is the key, so a record with a changed IdNeh addresses another row. The archive
// gets the empty identifier here as well.
bool TNehodaPopis::RecordWrite(const tNehodaPopisRec& aRec)
{
    const auto work = Work();
    return FTable && WriteArchived(FTable, FFields, cIdNehIndex, {aRec.IdNeh}, aRec, TGrfIdt());
}
