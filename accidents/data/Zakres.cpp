/*
 * Defines the sketch table and carries out its row operations on top of the apptable helpers.
 * Single rows are found by the graphic identifier through index "Idt", while questions about a
 * whole accident go through index "Id", which starts with the accident's number. Methods that
 * switch to "Id" or set a range put "Idt" back and clear the range before they return, so the next
 * call starts from a known state. TZakresRec moves values to and from a row in the order of the
 * stored fields.
 */
#include "accidents/data/Zakres.h"

#include "accidents/data/AppTable.h"
#include "accidents/data/TableDefParts.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"

#include <deque>
#include <limits>

const QString cZakresSuffix = QStringLiteral("_NehZak");
const QString cZakresComment = QStringLiteral("Zákres");

namespace {

using namespace tabdef;
using namespace rowvalues;
using apptable::IdtKey;

const QString cIdtIndex = QStringLiteral("Idt");
const QString cIdIndex = QStringLiteral("Id");
// Upper end of the Id ranges below, so that no Id of an accident falls above them.
constexpr int32_t cMaxId = std::numeric_limits<int32_t>::max();

} // namespace

// ---------------------------------------------------------------- definitions

TidaFields tZakresDef::Fields()
{
    // The stored fields must keep the order in which TZakresRec::Values and SetValues handle them:
    // identifier, Id, Popis, Zobrazit, history. Select is calculated and has no value there, so 4
    // + 3 + 4 values stand against 12 fields.
    TidaFields f = IdtFields();
    f << F("Id", idaInt32, "Číslo objektu zákresu") << F("Popis", idaAnsiString, "Popis objektu zákresu", "", 64)
      << F("Zobrazit", idaBoolean, "Zobrazit popis objektu zákresu") << HistoryFields()
      << Calc("Select", idaBoolean, "Výběr");
    return f;
}

TidaIndices tZakresDef::Indices()
{
    // The key order lets one index serve several questions: Specif alone covers an accident,
    // Specif with Zobrazit true only its shown objects, and these come sorted by Id. It is not
    // unique, so two rows may share a number.
    return {IdtIndex(), I("Id", "Specif;Zobrazit;Id", "Číslo objektu zákresu"),
            I("Popis", "Specif;Popis", "Popis objektu zákresu")};
}

const TWizardFields& tZakresDef::Wizards()
{
    static const TWizardFields wizards = [] {
        TWizardFields w = IdtColumns(agList, "", "");
        // W has no parameter for the default index, so this column is built apart and changed
        // before it joins the list.
        TWizardField id = W("Id", wtUnchanged, wvShow, agList, false, "Id");
        id.DefaultIndex = true;
        w << id << W("Popis", wtUnchanged, wvShow, agList, false, "Popis")
          << W("Zobrazit", wtUnchanged, wvShow, agList, false) << HistoryColumns()
          << W("Select", wtSelect, wvShow, agCase, true, "", 20, waDefault, "", 1);
        return w;
    }();
    return wizards;
}

QVariantList TZakresRec::Values() const
{
    QVariantList v;
    AddIdt(v, Idt);
    v << Id << Popis << Zobrazit;
    AddHistory(v, History);
    return v;
}

bool TZakresRec::SetValues(const QVariantList& V)
{
    // The reader hands out values one after another, so these calls must follow the order of
    // Values exactly. The members are overwritten even when the final check fails.
    TValueReader r(V);
    r.Idt(Idt);
    Id = r.Int();
    Popis = r.Text();
    Zobrazit = r.Bool();
    r.History(History);
    return r.Complete();
}

// ---------------------------------------------------------------- the table

bool TZakresFile::Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                       const QString& Password, bool CanCreate, bool ShowError, IZakresFilePtr& Result)
{
    Result.reset();
    TIdaError error;
    try {
        // Without a map or a database manager the session stays null and is passed on as such.
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        IidaSessionPtr session;
        if (ida)
            session = ida->GetSession(SessionName.isEmpty() ? ida->GetDefaultSession() : SessionName);
        Result = apptable::OpenTable<TZakresFile, IZakresFile>(session, DatabaseName, TableName, Password, CanCreate,
                                                               tZakresDef::Fields(), tZakresDef::Indices(),
                                                               cZakresVersion, cZakresRecordSize, cZakresComment,
                                                               QString(), error);
    } catch (const std::exception& e) {
        // An exception leaves no half-opened table behind: the caller gets null, and the error
        // goes on to the message below.
        Result.reset();
        error = ExceptionToIdaError(e);
    }
    if (!Result && ShowError)
        MessageOpenTableError(DatabaseName, TableName, error);
    return bool(Result);
}

bool TZakresFile::Read(const TGrfIdt& Idt, TZakresRec& Rec)
{
    // Cleared first, so that every failure leaves Rec empty, not holding the row of an earlier
    // call.
    Rec = TZakresRec();
    const auto work = Work();
    return FTable && apptable::ReadByKey(FTable, FFields, cIdtIndex, IdtKey(Idt), Rec);
}

bool TZakresFile::Add(const TZakresRec& Rec)
{
    const auto work = Work();
    return FTable && apptable::AddArchived(FTable, FFields, Rec, Rec.Idt);
}

bool TZakresFile::Write(const TZakresRec& Rec)
{
    const auto work = Work();
    // Rec.Idt is both the search key and the identifier given to the archive. A caller who changes
    // it addresses another row rather than renumbering the old one.
    return FTable && apptable::WriteArchived(FTable, FFields, cIdtIndex, IdtKey(Rec.Idt), Rec, Rec.Idt);
}

bool TZakresFile::Delete(const TGrfIdt& Idt)
{
    const auto work = Work();
    return FTable && apptable::DeleteArchived(FTable, cIdtIndex, IdtKey(Idt), Idt);
}

bool TZakresFile::ExistsZakres(int32_t Nehoda)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(cIdIndex);
    TidaRecordBuffer rec(FTable);
    // Only the first key field is bounded, so shown and hidden rows both count; one readable row
    // is enough.
    const bool found =
        FTable->RangeApplyF({Nehoda}, {Nehoda}) && FTable->First() && FTable->RecordRead(rec.Data(), false);
    FTable->RangeClear();
    FTable->SetActiveIndex(cIdtIndex);
    return found;
}

bool TZakresFile::ExistsZakresId(int32_t Nehoda, int32_t Id)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(cIdIndex);
    // The key has true for Zobrazit, so a hidden object with the same number does not count as
    // taken.
    const bool found = FTable->SeekF({Nehoda, true, Id}, true);
    FTable->SetActiveIndex(cIdtIndex);
    return found;
}

int32_t TZakresFile::NextFreeZakresId(int32_t Nehoda)
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(cIdIndex);
    int32_t result = 0;
    // Rows are sorted by Id within the range, so the last one holds the highest number. Shown
    // objects 1, 2 and 5 give 6; the gap at 3 is not filled.
    if (FTable->RangeApplyF({Nehoda, true, 0}, {Nehoda, true, cMaxId}) && FTable->Last()) {
        TidaRecordBuffer rec(FTable);
        if (FTable->RecordRead(rec.Data(), false))
            result = rec.Get(QStringLiteral("Id")).toInt() + 1;
    }
    FTable->RangeClear();
    FTable->SetActiveIndex(cIdtIndex);
    return result;
}

bool TZakresFile::DeleteZakres(int32_t Nehoda)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db)
        return false;
    // Inside a caller's transaction the rows go with it; otherwise this
    // deletion is a transaction of its own.
    const bool own = !db->TransactionInProgress();
    if (own && !db->TransactionStart(false))
        return false;
    // Common exit for failures after the start. It undoes only a transaction begun here; inside a
    // caller's transaction it just returns false, and the rollback is left to the caller.
    const auto rollback = [&] {
        if (own && db->TransactionInProgress())
            db->TransactionRollback();
        FTable->RangeClear();
        FTable->SetActiveIndex(cIdtIndex);
        return false;
    };

    FTable->SetActiveIndex(cIdIndex);
    // The bounds run from false to true in Zobrazit, which takes in hidden and shown rows alike.
    if (!FTable->RangeApplyF({Nehoda, false, 0}, {Nehoda, true, cMaxId}))
        return rollback();
    const int count = FTable->GetRecordCount();
    if (count < 0)
        return rollback();
    // A deque does not move its elements when it grows at the end, so buffers already filled stay
    // where they are.
    std::deque<TidaRecordBuffer> rows;
    QList<TGrfIdt> idts;
    // All rows are read before the first is deleted, because deleting while stepping through the
    // range would disturb First and Next. The buffers keep the old contents for the archive.
    for (int i = 0; i < count; ++i) {
        if (!(i == 0 ? FTable->First() : FTable->Next()))
            return rollback();
        TidaRecordBuffer& rec = rows.emplace_back(FTable);
        TZakresRec values;
        if (!FTable->RecordRead(rec.Data(), true) || !ReadRow(FFields, rec.Data(), values))
            return rollback();
        idts << values.Idt;
    }
    for (const TGrfIdt& idt : idts) {
        // SeekF takes a key of the active index, and the identifier key belongs to "Idt", not to
        // the index used for the range.
        FTable->SetActiveIndex(cIdtIndex);
        if (!FTable->SeekF(IdtKey(idt), true) || !FTable->RecordDelete())
            return rollback();
    }
    if (own && !db->TransactionCommit())
        return rollback();
    FTable->RangeClear();
    FTable->SetActiveIndex(cIdtIndex);
    // The archive hears of the rows once they are gone for good.
    QList<const void*> old;
    // These pointers lead into the buffers of rows, which must live until the archive call
    // returns.
    for (TidaRecordBuffer& rec : rows)
        old << rec.Data();
    ArchiveMemoryDbArray(FTable, QList<TGrfIdt>(idts.size()), old);
    return true;
}
