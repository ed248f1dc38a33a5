/*
 * Links street laps to the reduced section they belong to, in a table whose two indexes serve
 * opposite questions: "Lap" finds the section of a lap, "Red" gathers the laps of a section.
 * LapsOf and DeleteSection make "Red" the active index, and LapsOf and ReplaceLaps set "Lap" again
 * when they are done. ReplaceLaps builds on both: it reads the old rows, deletes them, adds the
 * new ones, and tells the archive only after all of that has succeeded.
 */
#include "accidents/data/QxuLap.h"

#include "accidents/data/AppTable.h"
#include "accidents/data/TableDefParts.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <algorithm>
#include <deque>
#include <utility>

using namespace tabdef;

namespace {

const QString cLapIndex = QStringLiteral("Lap");
const QString cRedIndex = QStringLiteral("Red");

} // namespace

const QString cQxuSuffix = QStringLiteral("_Qxu");

QVariantList TQxuLapRec::Values() const
{
    // Values meet fields by position, so this order, that of SetValues and that of
    // tQxuLapDef::Fields must change together.
    return {Red1, Red2, Lap.Crossing1, Lap.Crossing2};
}

bool TQxuLapRec::SetValues(const QVariantList& V)
{
    rowvalues::TValueReader r(V);
    Red1 = r.Int();
    Red2 = r.Int();
    Lap.Crossing1 = r.Int();
    Lap.Crossing2 = r.Int();
    return r.Complete();
}

TidaFields tQxuLapDef::Fields()
{
    // Four 32-bit integers make the 16 bytes of cQxuLapRecordSize; a field added here changes that
    // constant too.
    return {F("Red1", idaInt32, "Redukovaný uzel I", "Qxu1"), F("Red2", idaInt32, "Redukovaná uzel II", "Qxu2"),
            F("Lap1", idaInt32, "Uzel I"), F("Lap2", idaInt32, "Uzel II")};
}

TidaIndices tQxuLapDef::Indices()
{
    return {I("Lap", "Lap1;Lap2", "Uliční úsek", true, false, true), I("Red", "Red1;Red2", "Redukovaný úsek")};
}

TWizardFields tQxuLapDef::Wizards()
{
    return {W("Red1", wtUnchanged, wvShow, agList, false, "Red"), W("Red2", wtUnchanged, wvShow, agList, false),
            W("Lap1", wtUnchanged, wvShow, agList, false, "Lap"), W("Lap2", wtUnchanged, wvShow, agList, false)};
}

IQxuLapFilePtr TQxuLapFile::Open(const IidaSessionPtr& Session, const QString& Database, const QString& Table,
                                 bool CanCreate, TIdaError& Error)
{
    return apptable::OpenTable<TQxuLapFile, IQxuLapFile>(Session, Database, Table, QString(), CanCreate,
                                                         tQxuLapDef::Fields(), tQxuLapDef::Indices(), cQxuLapVersion,
                                                         cQxuLapRecordSize, QString(), QString(), Error);
}

bool TQxuLapFile::FindLap(const TStreetLap& Lap, TQxuLapRec& Rec)
{
    // Kept in a named local so that it lasts until the method returns; an unnamed temporary would
    // end with this statement.
    const auto work = Work();
    return FTable && apptable::ReadByKey(FTable, FFields, cLapIndex, {Lap.Crossing1, Lap.Crossing2}, Rec);
}

TQxuLapRecs TQxuLapFile::LapsOf(int32_t Red1, int32_t Red2)
{
    const auto work = Work();
    TQxuLapRecs result;
    if (!FTable)
        return result;
    FTable->SetActiveIndex(cRedIndex);
    TidaRecordBuffer row(FTable);
    // The same key as lower and upper bound keeps the walk to one direction: (3, 8) does not bring
    // the rows of (8, 3).
    if (FTable->RangeApplyF({Red1, Red2}, {Red1, Red2}) && FTable->First()) {
        do {
            TQxuLapRec r;
            if (FTable->RecordRead(row.Data(), false) && ReadRow(FFields, row.Data(), r))
                result << r;
        } while (FTable->Next());
    }
    FTable->RangeClear();
    FTable->SetActiveIndex(cLapIndex);
    // All these rows share one "Red" key, which says nothing of their laps, so (5, 9), (2, 7), (5,
    // 3) are put here into the order (2, 7), (5, 3), (5, 9).
    std::sort(result.begin(), result.end(), [](const TQxuLapRec& A, const TQxuLapRec& B) {
        return std::pair(A.Lap.Crossing1, A.Lap.Crossing2) < std::pair(B.Lap.Crossing1, B.Lap.Crossing2);
    });
    return result;
}

bool TQxuLapFile::DeleteSection(int32_t Red1, int32_t Red2)
{
    // FTable must be set, which ReplaceLaps tests beforehand; "Red" stays active on return.
    FTable->SetActiveIndex(cRedIndex);
    TidaRecordBuffer row(FTable);
    // The key is looked up anew after each deletion until no row answers, so a section without
    // rows counts as success.
    while (FTable->RecordFindF({Red1, Red2}, row.Data(), false))
        if (!FTable->RecordDelete())
            return false;
    return true;
}

bool TQxuLapFile::ReplaceLaps(int32_t Red1, int32_t Red2, const TQxuLapRecs& Laps)
{
    const auto work = Work();
    if (!FTable)
        return false;
    const TQxuLapRecs old = LapsOf(Red1, Red2) + LapsOf(Red2, Red1);
    const IidaDatabasePtr db = FTable->GetDatabase();
    // A transaction already running is neither committed nor rolled back here; after a false
    // return its owner has to undo it.
    const bool own = db && !db->TransactionInProgress();
    if (own && !db->TransactionStart(false))
        return false;
    // The old rows go first, since a lap that stays in the section would otherwise collide with
    // its own row in the unique index.
    bool ok = DeleteSection(Red1, Red2) && DeleteSection(Red2, Red1);
    // A deque does not move its elements when it grows at the end, so the filled buffers stay in
    // place for the archive pass below.
    std::deque<TidaRecordBuffer> added;
    for (const TQxuLapRec& lap : Laps) {
        if (!ok)
            break;
        const TQxuLapRec rec{Red1, Red2, lap.Lap};
        added.emplace_back(FTable);
        ok = WriteRow(FFields, rec, added.back().Data()) && FTable->RecordAdd(added.back().Data());
    }
    FTable->SetActiveIndex(cLapIndex);
    if (own) {
        if (ok)
            ok = db->TransactionCommit();
        else
            db->TransactionRollback();
    }
    if (!ok)
        return false;
    // The archive hears of the change once it is in the table: the old rows
    // as deleted, the new ones as added.
    for (const TQxuLapRec& rec : old) {
        TidaRecordBuffer row(FTable);
        if (WriteRow(FFields, rec, row.Data()))
            ArchiveMemoryDb(FTable, TGrfIdt(), row.Data(), nullptr);
    }
    for (TidaRecordBuffer& row : added)
        ArchiveMemoryDb(FTable, TGrfIdt(), nullptr, row.Data());
    return true;
}
