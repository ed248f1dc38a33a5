/*
 * Stores and reads the events of graphic objects, one table row per event, and turns the stored
 * codes into display text. The Open overloads choose the database and table and hand over the
 * field, index and version descriptions. Every method that touches rows takes a work object first,
 * then tests FTable, then selects an index, because lookups and ranges depend on the active index.
 * RecToRecord and RecordToRec translate rows through one shared list of field names, so that list
 * and both methods must change together. Single and grouped changes are archived only once the
 * table has accepted them.
 */
#include "kernel/registers/WCEHistoryFile.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Paths.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <deque>
#include <limits>

namespace {

const QString IndexId = QStringLiteral("Id");
// Upper end of the Order part when all events of one object are selected; no stored order can lie
// above it.
constexpr int32_t MaxOrder = std::numeric_limits<int32_t>::max();

// Names are plain ASCII and go through Latin-1, but captions hold Czech letters in UTF-8. Reading
// those as Latin-1 would split each accented letter into two wrong characters.
TidaField F(const char* Name, TidaFieldType Type, int Size, const char* Caption, TidaFieldMode Mode = fmData)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, Mode, QString::fromUtf8(Caption));
}

// Fills the arguments that are the same for all columns of this table, so the list below states
// only what differs. The defaults mean width 0, no linked index, editable and default alignment.
TWizardField W(const char* Name, TWizardVisible Visible, TWizardDataType Type, TAgregationType Agregation,
               int Width = 0, const char* LinkIndex = "", bool ReadOnly = false,
               TWizardAlignment Alignment = waDefault, const char* Params = "")
{
    return TWizardField::Make(QString::fromLatin1(Name), Type, QString::fromLatin1(Params), Visible,
                              QString::fromLatin1(LinkIndex), false, QString(), Width, Alignment, Agregation, 0,
                              ReadOnly, wfNone, false, QString());
}

// The data fields in the order of the record's members.
const char* const DataFields[] = {
    "FinishDate", "Type",         "Kind",         "Level",         "Specif",        "Number",
    "Order",      "Firm",         "PLevel",       "Operation",     "Linkage",       "NameCodebook",
    "Value",      "PriceBySlope", "PriceUM1",     "PriceUM2",      "PriceUM3",      "CountUM1",
    "CountUM2",   "CountUM3",     "UnitMeasure",  "TotalPrice",    "Pohyb",         "Performer",
    "SourceFinance", "LegislativeDoc", "TransferEU", "TransferOther", "DateMaintainable", "Comment",
    "DAT_ZAL",    "UZIV_ZAL",     "DAT_ZMENA",    "UZIV_ZMENA"};

} // namespace

const TidaFields& WCEHistoryFields()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. ObjectName and Exist are fmCalculated: they are absent from DataFields, are never
    // written by RecToRecord, and get their values in StoredProcedure. A renamed field must also
    // be renamed in DataFields, the index expressions, the wizards and StoredProcedure, which all
    // find it by its text.
    static const TidaFields fields = MakeIdaFields({
        F("FinishDate", idaDateTime, 0, "Datum provedení operace"),
        F("Type", idaByte, 0, "Typ události"),
        F("Kind", idaByte, 0, "Druh"),
        F("Level", idaWord16, 0, "Vrstva"),
        F("Specif", idaInt32, 0, "Specifikace"),
        F("Number", idaInt32, 0, "Číslo objektu"),
        F("ObjectName", idaUniText, 0, "Název objektu", fmCalculated),
        F("Order", idaInt32, 0, "Pořadí"),
        F("Exist", idaBoolean, 0, "Existující objekt", fmCalculated),
        F("Firm", idaInt32, 0, "Firma"),
        F("PLevel", idaWord16, 0, "Pasportní vrstva"),
        F("Operation", idaInt32, 0, "Operace"),
        F("Linkage", idaBoolean, 0, "Vazba na číselník"),
        F("NameCodebook", idaAnsiString, 32, "Jméno číselníku"),
        F("Value", idaInt32, 0, "Hodnota číselníku"),
        F("PriceBySlope", idaBoolean, 0, "Ceny jsou samostatné pro jednotlivé svažitosti"),
        F("PriceUM1", idaDouble, 0, "Cena za měrnou jednotku [Kč]"),
        F("PriceUM2", idaDouble, 0, "Cena za měrnou jednotku v svaž.2 [Kč]"),
        F("PriceUM3", idaDouble, 0, "Cena za měrnou jednotku v svaž.3 [Kč]"),
        F("CountUM1", idaDouble, 0, "Počet měrných jednotek [ks,m,m2]"),
        F("CountUM2", idaDouble, 0, "Počet měrných jednotek v svaž.2 [ks,m,m2]"),
        F("CountUM3", idaDouble, 0, "Počet měrných jednotek v svaž.3 [ks,m,m2]"),
        F("UnitMeasure", idaByte, 0, "Měrná jednotka"),
        F("TotalPrice", idaDouble, 0, "Celková cena [Kč]"),
        F("Pohyb", idaAnsiString, 20, "Pohyb do/z"),
        F("Performer", idaAnsiString, 50, "Pracovník, který provedl údálost"),
        F("SourceFinance", idaInt32, 0, "Zdroj financování"),
        F("LegislativeDoc", idaInt32, 0, "Legislativní dokument"),
        F("TransferEU", idaDouble, 0, "Cena transféru EU"),
        F("TransferOther", idaDouble, 0, "Cena transféru ostatní"),
        F("DateMaintainable", idaDateTime, 0, "Datum konce udržitelnosti"),
        F("Comment", idaAnsiText, 0, "Poznámky"),
        F("DAT_ZAL", idaDateTime, 0, "Datum založení"),
        F("UZIV_ZAL", idaWord32, 0, "Založil"),
        F("DAT_ZMENA", idaDateTime, 0, "Datum aktualizace"),
        F("UZIV_ZMENA", idaWord32, 0, "Aktualizoval"),
    });
    return fields;
}

const TidaIndices& WCEHistoryIndices()
{
    // The column order of "Id" is the order in which Key() lists its values. "IDate" has the same
    // first five columns but ends in FinishDate, which is what ExistIdPrice needs to pick an
    // object's events of one date.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexId, "Type;Kind;Level;Specif;Number;Order", "Identifikátor", true, true, false, false),
        TidaIndex::Make("IDate", "Type;Kind;Level;Specif;Number;FinishDate", "Dle Idt a data", false, false, false,
                        true),
        TidaIndex::Make("Date", "FinishDate", "Dle data", false, false, false, true),
        TidaIndex::Make("TDate", "Type;FinishDate", "Dle typu a data", false, false, false, true),
        TidaIndex::Make("PLOP", "PLevel;Operation", "Dle vrstvy a operace", false, false, false, false),
        TidaIndex::Make("TPLOP", "Type;PLevel;Operation", "Dle typu,vrstvy a operace", false, false, false, false),
    });
    return indices;
}

const TWizardFields& WCEHistoryWizards()
{
    // The linked index names "IDate" and "Id" must exist in WCEHistoryIndices. The code book named
    // for SourceFinance is the same one StoredProcedure reads for its text, so the two have to be
    // changed together.
    static const TWizardFields wizards{
        W("FinishDate", wvShow, wtUnchanged, agInterval, 70, "IDate", true),
        W("Type", wvShow, wtUnchanged, agCase, 0, "", true),
        W("Kind", wvHide, wtGrfKind, agList, 0, "", true),
        W("Level", wvHide, wtGrfLevel, agList, 0, "", true),
        W("Specif", wvHide, wtGrfSpecif, agList, 0, "", true),
        W("Number", wvHide, wtGrfNumber, agList, 0, "", true),
        W("ObjectName", wvShow, wtUnchanged, agList, 150),
        W("Order", wvShow, wtUnchanged, agList, 0, "Id", true),
        W("Exist", wvHide, wtUnchanged, agCase, 100, "", true),
        W("Firm", wvShow, wtSpecial, agCase),
        W("PLevel", wvNever, wtUnchanged, agList),
        W("Operation", wvShow, wtUnchanged, agCase, 100, "", false, waLeftJustify),
        W("Linkage", wvHide, wtUnchanged, agCase),
        W("NameCodebook", wvHide, wtUnchanged, agCase),
        W("Value", wvHide, wtUnchanged, agCase),
        W("PriceBySlope", wvHide, wtUnchanged, agCase),
        W("PriceUM1", wvShow, wtUnchanged, agSum),
        W("PriceUM2", wvHide, wtUnchanged, agSum),
        W("PriceUM3", wvHide, wtUnchanged, agSum),
        W("CountUM1", wvShow, wtUnchanged, agSum),
        W("CountUM2", wvHide, wtUnchanged, agSum),
        W("CountUM3", wvHide, wtUnchanged, agSum),
        W("UnitMeasure", wvShow, wtUnchanged, agCase),
        W("TotalPrice", wvShow, wtUnchanged, agSum),
        W("Pohyb", wvHide, wtUnchanged, agList),
        W("Performer", wvHide, wtUnchanged, agList),
        W("SourceFinance", wvShow, wtCodeBook, agCase, 100, "", false, waLeftJustify, "PKUZDROJFINANCOVANI"),
        W("LegislativeDoc", wvHide, wtSpecial, agCase),
        W("TransferEU", wvShow, wtUnchanged, agSum),
        W("TransferOther", wvShow, wtUnchanged, agSum),
        W("DateMaintainable", wvShow, wtUnchanged, agInterval),
        W("Comment", wvHide, wtUnchanged, agList, 100, "", false, waLeftJustify),
        W("DAT_ZAL", wvHide, wtCreationTime, agInterval),
        W("UZIV_ZAL", wvHide, wtCreationUser, agCase, 100, "", false, waLeftJustify),
        W("DAT_ZMENA", wvHide, wtUpdateTime, agInterval),
        W("UZIV_ZMENA", wvHide, wtUpdateUser, agCase, 100, "", false, waLeftJustify),
    };
    return wizards;
}

// ---------------------------------------------------------------- opening

namespace {

TidaTableInfo HistoryInfo()
{
    // Ties the table version to its record size for the two Open overloads that work through the
    // graphic-file layer; the third takes the caller's TableInfo.
    return TWCERegisterFile::RegisterTableInfo(WCEHistoryTableVersion, WCEHistoryRecordSize);
}

} // namespace

IWCEHistoryFilePtr TWCEHistoryFile::Open(TidaTableOpenOptions Options, TIdaError& Error)
{
    // Set before the checks, so that a null result from a missing interface or layer still comes
    // with an error code.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TWCEHistoryFile.Open"), cmiIda))
        return nullptr;
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf)
        return nullptr;
    // The history lies beside the work file under its name plus the suffix: for a work table "ABC"
    // this opens "ABC_HPKU" with the work file's password.
    return OpenRegister<TWCEHistoryFile>(QStringLiteral("TWCEHistoryFile.Open"), QString(), grf->WorkDatabaseName(),
                                         grf->WorkTableName() + WCEHistorySuffix, grf->WorkPassword(),
                                         WCEHistoryFields(), WCEHistoryIndices(), HistoryInfo(), Options, Error);
}

IWCEHistoryFilePtr TWCEHistoryFile::Open(TidaTableOpenOptions Options, const QString& TableName,
                                         const QString& Password, TIdaError& Error)
{
    // As in the overload above, the early returns below leave this code with the caller.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TWCEHistoryFile.Open"), cmiIda))
        return nullptr;
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf)
        return nullptr;
    // Only the database comes from the layer; table and password are the caller's. TableName must
    // come without the suffix, since "ABC_HPKU" would become "ABC_HPKU_HPKU".
    return OpenRegister<TWCEHistoryFile>(QStringLiteral("TWCEHistoryFile.Open"), QString(), grf->WorkDatabaseName(),
                                         TableName + WCEHistorySuffix, Password, WCEHistoryFields(),
                                         WCEHistoryIndices(), HistoryInfo(), Options, Error);
}

IWCEHistoryFilePtr TWCEHistoryFile::Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo,
                                         const QString& SessionName, const QString& DatabaseName,
                                         const QString& TableName, const QString& Password, TIdaError& Error)
{
    // No suffix is added and the graphic-file layer is not consulted, so the caller gives the full
    // table name.
    return OpenRegister<TWCEHistoryFile>(QStringLiteral("TWCEHistoryFile.Open"), SessionName, DatabaseName,
                                         TableName, Password, WCEHistoryFields(), WCEHistoryIndices(), TableInfo,
                                         Options, Error);
}

// ---------------------------------------------------------------- record memory

void TWCEHistoryFile::RecToRecord(const TWCEHistoryRec& R, void* Record) const
{
    // The position in this list selects the field: value 7 is IdPrice.Firm and DataFields[7] is
    // "Firm". The casts turn the narrow integers into ordinary int variants, while fromValue keeps
    // the user number's own type.
    const QVariantList values{R.FinishDate,
                              int(R.WCEType),
                              int(R.Idt.Kind),
                              int(R.Idt.Level),
                              R.Idt.Specif,
                              R.Idt.Number,
                              R.Order,
                              R.IdPrice.Firm,
                              int(R.IdPrice.Level),
                              R.IdPrice.Operation,
                              R.IdPrice.Linkage,
                              R.IdPrice.NameCodebook,
                              R.IdPrice.Value,
                              R.SpecifPrice.PriceBySlope,
                              R.SpecifPrice.Price[0],
                              R.SpecifPrice.Price[1],
                              R.SpecifPrice.Price[2],
                              R.CountUnitsMeasure[0],
                              R.CountUnitsMeasure[1],
                              R.CountUnitsMeasure[2],
                              int(R.UnitMeasure),
                              R.TotalPrice,
                              R.Pohyb,
                              R.Performer,
                              R.SourceFinance,
                              R.LegislativeDoc,
                              R.TransferEU,
                              R.TransferOther,
                              R.DateMaintainable,
                              R.Comment,
                              R.History.CreationTime,
                              QVariant::fromValue(R.History.CreationUser),
                              R.History.UpdateTime,
                              QVariant::fromValue(R.History.UpdateUser)};
    // The loop is bounded by the values, not by the names, so a value added above needs its name
    // in DataFields at the same position. Both lists hold 34 entries.
    for (int i = 0; i < values.size(); ++i)
        FTable->SetValue(Record, QString::fromLatin1(DataFields[i]), values[i]);
}

void TWCEHistoryFile::RecordToRec(const void* Record, TWCEHistoryRec& R) const
{
    int i = 0;
    // Each call reads the next name in DataFields, so the statements below must stay in that order
    // and each field must be read exactly once. Swapping two lines would put values in the wrong
    // members without any error. GetTrueValue must not lead back to StoredProcedure, which itself
    // calls this method.
    const auto next = [&]() { return FTable->GetTrueValue(Record, QString::fromLatin1(DataFields[i++])); };
    R.FinishDate = next().toDouble();
    R.WCEType = uint8_t(next().toUInt());
    R.Idt.Kind = uint8_t(next().toUInt());
    R.Idt.Level = uint16_t(next().toUInt());
    R.Idt.Specif = next().toInt();
    R.Idt.Number = next().toInt();
    R.Order = next().toInt();
    R.IdPrice.Firm = next().toInt();
    R.IdPrice.Level = uint16_t(next().toUInt());
    R.IdPrice.Operation = next().toInt();
    R.IdPrice.Linkage = next().toBool();
    R.IdPrice.NameCodebook = next().toString();
    R.IdPrice.Value = next().toInt();
    R.SpecifPrice.PriceBySlope = next().toBool();
    // Takes positions 14 to 16, PriceUM1 to PriceUM3; the loop over the counts then takes 17 to
    // 19. The arrays must keep three elements each, or all later fields shift.
    for (double& p : R.SpecifPrice.Price)
        p = next().toDouble();
    for (double& c : R.CountUnitsMeasure)
        c = next().toDouble();
    R.UnitMeasure = uint8_t(next().toUInt());
    R.TotalPrice = next().toDouble();
    R.Pohyb = next().toString();
    R.Performer = next().toString();
    R.SourceFinance = next().toInt();
    R.LegislativeDoc = next().toInt();
    R.TransferEU = next().toDouble();
    R.TransferOther = next().toDouble();
    R.DateMaintainable = next().toDouble();
    R.Comment = next().toString();
    R.History.CreationTime = next().toDouble();
    R.History.CreationUser = next().toUInt();
    R.History.UpdateTime = next().toDouble();
    R.History.UpdateUser = next().toUInt();
}

void TWCEHistoryFile::RecordNull(TWCEHistoryRec& Rec)
{
    // Replaces the whole record, so nothing of an earlier event remains in it.
    Rec = TWCEHistoryRec();
}

// ---------------------------------------------------------------- records

QVariantList TWCEHistoryFile::Key(uint8_t Type, const TGrfIdt& Idt, int32_t Order)
{
    // Values for the six columns of index "Id", in their order. For type 1, object (2, 3, 0, 57)
    // and order 4 the list is 1, 2, 3, 0, 57, 4.
    return {int(Type), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number, Order};
}

bool TWCEHistoryFile::ApplyObjectRange(uint8_t Type, const TGrfIdt& Idt)
{
    // The index must be active before the range is applied, because the key values are meant for
    // its columns. The range runs from order 0 to MaxOrder, so an event with a negative order
    // would not be found through it.
    FTable->SetActiveIndex(IndexId);
    return FTable->RangeApplyF(Key(Type, Idt, 0), Key(Type, Idt, MaxOrder));
}

bool TWCEHistoryFile::ReadRec(uint8_t aWCEType, const TGrfIdt& aIdt, int32_t aOrder, TWCEHistoryRec& aRec,
                              bool WithBlobs)
{
    // The record is reset and given the requested key before the lookup, so on failure the caller
    // holds an empty event that already has its type, object and order. aIdt must not refer to a
    // member of aRec, as this reset would overwrite it before it is used.
    aRec = TWCEHistoryRec();
    aRec.WCEType = aWCEType;
    aRec.Idt = aIdt;
    aRec.Order = aOrder;
    // Held until the method returns, so the table calls below all take place under it. FTable is
    // tested only afterwards.
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF(Key(aWCEType, aIdt, aOrder), rec.Data(), WithBlobs))
        return false;
    RecordToRec(rec.Data(), aRec);
    return true;
}

bool TWCEHistoryFile::AddRec(const TWCEHistoryRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The creation stamp goes into a copy; the caller's record stays as it was and does not show
    // the stored stamp.
    TWCEHistoryRec copy = Rec;
    StampCreation(copy.History);
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer rec(FTable);
    RecToRecord(copy, rec.Data());
    if (!FTable->RecordAdd(rec.Data()))
        return false;
    // Runs only after the row was added. The null old record marks an addition; WriteRec passes
    // both old and new, DeleteRec only the old one.
    TArchiveStep(QString(), FDatabaseName, false).Record(FTable, Rec.Idt, nullptr, rec.Data());
    return true;
}

bool TWCEHistoryFile::WriteRec(const TWCEHistoryRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer old(FTable);
    // The stored row is read with its blobs, since it becomes the old side of the archive step. If
    // the key is not there, the event is added instead, with a creation stamp and not an update
    // stamp. The key comes from Rec itself, so changing an event's order here adds a second event
    // and leaves the first in place.
    if (!FTable->RecordFindF(Key(Rec.WCEType, Rec.Idt, Rec.Order), old.Data(), true))
        return AddRec(Rec);
    TWCEHistoryRec copy = Rec;
    StampUpdate(copy.History);
    TidaRecordBuffer rec(FTable);
    RecToRecord(copy, rec.Data());
    if (!FTable->RecordModify(rec.Data(), true))
        return false;
    TArchiveStep(QString(), FDatabaseName, false).Record(FTable, Rec.Idt, old.Data(), rec.Data());
    return true;
}

bool TWCEHistoryFile::DeleteRec(const TWCEHistoryRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer old(FTable);
    // RecordDelete takes no key and works on the row the table stands on, so the find has to come
    // first. It also fills the buffer that the archive needs once the row is gone.
    if (!FTable->RecordFindF(Key(Rec.WCEType, Rec.Idt, Rec.Order), old.Data(), true) || !FTable->RecordDelete())
        return false;
    TArchiveStep(QString(), FDatabaseName, false).Record(FTable, Rec.Idt, old.Data(), nullptr);
    return true;
}

TWCEHistoryRecs TWCEHistoryFile::ReadRecs(uint8_t aWCEType, const TGrfIdt& aIdt, bool WithBlobs)
{
    TWCEHistoryRecs out;
    // Methods that set a range take WorkInRange(), those that look up a single key take Work(). A
    // new method that calls ApplyObjectRange should follow the same split.
    const auto work = WorkInRange();
    // An unavailable table, a failed range and an object without events all give an empty list, so
    // the caller cannot tell them apart.
    if (!FTable || !ApplyObjectRange(aWCEType, aIdt))
        return out;
    TidaRecordBuffer rec(FTable);
    // Index "Id" is active, so the events come out by rising Order.
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        // One buffer serves all rows; clearing it keeps values of the previous event from staying
        // behind.
        FTable->RecordNull(rec.Data());
        if (!FTable->RecordRead(rec.Data(), WithBlobs))
            break;
        TWCEHistoryRec r;
        RecordToRec(rec.Data(), r);
        out.append(r);
    }
    return out;
}

bool TWCEHistoryFile::DeleteRecs(uint8_t aWCEType, const TGrfIdt& aIdt)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyObjectRange(aWCEType, aIdt))
        return false;
    // Having nothing to delete counts as success, and no transaction is started for it.
    if (FTable->GetRecordCount() <= 0)
        return true;
    // The stored records first, whole, for the archive.
    std::deque<TidaRecordBuffer> stored;
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        // Each row gets its own buffer, because all of them are needed after the rows are gone. A
        // deque grows at its end without moving the buffers already in it.
        stored.emplace_back(FTable);
        // A row that cannot be read stops the method before the transaction starts, so nothing has
        // been deleted yet.
        if (!FTable->RecordRead(stored.back().Data(), true))
            return false;
    }
    // The events of the object go together or none does.
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db || !db->TransactionStart(false))
        return false;
    bool ok = true;
    // Each deletion shrinks the range, so the loop goes back to the first row instead of stepping
    // on. With three events the count goes 3, 2, 1 and the loop ends at 0. A failed step ends it
    // early with ok false.
    while (ok && FTable->GetRecordCount() > 0)
        ok = FTable->First() && FTable->RecordDelete();
    // After a failed deletion the commit is not even tried. A failed commit lands here too, and
    // since it may have ended the transaction already, the rollback first asks whether one is
    // still in progress.
    if (!ok || !db->TransactionCommit()) {
        if (db->TransactionInProgress())
            db->TransactionRollback();
        return false;
    }
    // Created after the commit, so a rolled-back deletion leaves no trace in the archive. All
    // events of the object share this one step.
    TArchiveStep step(QString(), FDatabaseName, false);
    for (TidaRecordBuffer& rec : stored)
        step.Record(FTable, aIdt, rec.Data(), nullptr);
    return true;
}

bool TWCEHistoryFile::ExistId(uint8_t aWCEType, const TGrfIdt& aIdt, int32_t aOrder)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    // Looks only for the key and reads no row, which makes it lighter than ReadRec when just the
    // presence matters.
    return FTable->SeekF(Key(aWCEType, aIdt, aOrder), true);
}

bool TWCEHistoryFile::ExistIdPrice(uint8_t aWCEType, const TGrfIdt& aIdt, TDateTime aFinishDate,
                                   const TWCE_IdPriceRec& aIdPrice)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(QStringLiteral("IDate"));
    const QVariantList key{int(aWCEType), int(aIdt.Kind), int(aIdt.Level), aIdt.Specif, aIdt.Number, aFinishDate};
    // The same key at both ends keeps only the events whose FinishDate equals aFinishDate exactly;
    // a date that differs just in its time of day does not match.
    if (!FTable->RangeApplyF(key, key))
        return false;
    TidaRecordBuffer rec(FTable);
    // Several events of an object may fall on the same date, so the rows are compared one after
    // another until one has the wanted price identifier.
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        FTable->RecordNull(rec.Data());
        if (!FTable->RecordRead(rec.Data(), false))
            return false;
        TWCEHistoryRec r;
        RecordToRec(rec.Data(), r);
        if (r.IdPrice == aIdPrice)
            return true;
    }
    return false;
}

bool TWCEHistoryFile::ClearDb()
{
    const auto work = Work();
    // Empties the table for all objects and types, and unlike DeleteRecs it writes no archive
    // step.
    return FTable && FTable->Clear();
}

int32_t TWCEHistoryFile::NewOrder(uint8_t aWCEType, const TGrfIdt& aIdt)
{
    const auto work = WorkInRange();
    // The last row of the range has the highest order. With orders 1, 2 and 5 the result is 6, so
    // gaps are not filled; with no events it is 1.
    if (!FTable || !ApplyObjectRange(aWCEType, aIdt) || !FTable->Last())
        return 1;
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordRead(rec.Data(), false))
        return 1;
    TWCEHistoryRec r;
    RecordToRec(rec.Data(), r);
    return r.Idt == aIdt ? r.Order + 1 : 1;
}

double TWCEHistoryFile::GetSumTotalPrice(uint8_t aWCEType, const TGrfIdt& aIdt)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyObjectRange(aWCEType, aIdt))
        return 0;
    double sum = 0;
    TidaRecordBuffer rec(FTable);
    // Adds up the stored TotalPrice of the object's events of this type, reading just that field
    // instead of decoding the whole row. No events give 0.
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        FTable->RecordNull(rec.Data());
        if (FTable->RecordRead(rec.Data(), false))
            sum += FTable->GetTrueValue(rec.Data(), QStringLiteral("TotalPrice")).toDouble();
    }
    return sum;
}

bool TWCEHistoryFile::UniqueOrder(uint8_t aWCEType, const TGrfIdt& aIdt, int32_t& oOrder, QString& LogText)
{
    // Stays 0 unless a number was really obtained; orders from NewOrder start at 1 for a new
    // object.
    oOrder = 0;
    // Table, type and object together name the number series, so each object counts separately for
    // each type. Type 2 in "ABC_HPKU" gives a key that starts with "ABC_HPKU\2\" and ends in the
    // object's text.
    const QString key = FTableName + u'\\' + QString::number(aWCEType) + u'\\' + GrfIdtToStr(aIdt);
    int32_t order = 0;
    // NewOrder reads the table and supplies the starting value, while the number handed out is the
    // one SyncNumber returns in order.
    if (!SyncNumber(key, NewOrder(aWCEType, aIdt), order, LogText))
        return false;
    oOrder = order;
    return true;
}

// ---------------------------------------------------------------- display

bool TWCEHistoryFile::ObjectExists(const TGrfIdt& Idt)
{
    // Remembers the answer for the last object only, which pays off when neighbouring rows belong
    // to the same object. The answer is not refreshed while the same object is asked for again.
    // FStoredValid is needed because the initial FStoredIdt could equal a real request.
    if (FStoredValid && Idt == FStoredIdt)
        return FStoredExist;
    // The work file is fetched on first need and then kept for the life of this object.
    if (!FStoredFile)
        if (const ILayerGRFPtr grf = GrfLayer())
            FStoredFile = grf->WorkFile(false);
    // Without a work file no object counts as existing. FStoredFile stays empty, so a later
    // question about another object tries to fetch it again.
    if (!FStoredFile) {
        FStoredIdt = TGrfIdt();
        FStoredExist = false;
        FStoredValid = true;
        return false;
    }
    // Counts only questions that reach the work file, not answers from the remembered value.
    ++FExistenceQueries;
    FStoredIdt = Idt;
    FStoredExist = FStoredFile->ObjectExists(Idt);
    FStoredValid = true;
    return FStoredExist;
}

void TWCEHistoryFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The base class goes first; the branches below then replace Value for their own fields, and
    // fields without a branch keep what the base left.
    TWCERegisterFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (!FTable)
        return;
    TWCEHistoryRec r;
    // The whole row is decoded for whichever field is asked, because a text often depends on other
    // members: Operation needs the type and the price level, ObjectName the full identifier.
    RecordToRec(Rec, r);
    const auto is = [&](const char* Name) { return SameText(FieldName, QString::fromLatin1(Name)); };
    // Returns an empty text when the map, its tools or the code books are not available.
    const auto codeText = [](const QString& Book, int64_t Code) {
        const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
        const std::shared_ptr<ICodeBookMgr> books = tools ? tools->GetCodeBook() : nullptr;
        return books ? books->GetText(Book, Code) : QString();
    };
    if (is("Kind")) {
        // The bound check protects the name table from unknown codes. An unknown kind shows as
        // empty text, while an unknown Type or UnitMeasure shows its number.
        Value = r.Idt.Kind < GrfKindNames.size() ? GrfKindNames[r.Idt.Kind] : QString();
    } else if (is("Level") || is("PLevel")) {
        // Both columns are named from the same level list: Level is the object's own, PLevel the
        // one in its price identifier.
        const uint16_t level = is("Level") ? r.Idt.Level : r.IdPrice.Level;
        const ILayerGRFPtr grf = GrfLayer();
        const std::shared_ptr<IObjLevels> levels = grf ? grf->WorkLevelObj() : nullptr;
        Value = levels ? levels->GetLevelShortName(level, QString(), false) : QString();
    } else if (is("Specif")) {
        const ILayerGRFPtr grf = GrfLayer();
        const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
        // A missing application counts as gsmHide, so the branch that calls app is reached only
        // when it exists. In any mode other than hide and text, Value stays as the base class left
        // it.
        const int mode = app ? app->GrfSpecifMode() : gsmHide;
        if (mode == gsmHide)
            Value = QString();
        else if (mode == gsmText)
            Value = app->GrfSpecifAsText(r.Idt.Specif);
    } else if (is("ObjectName")) {
        const ILayerGRFPtr grf = GrfLayer();
        // The layer is asked with the part of the table name before the underscore, because the
        // name of this table carries the history suffix.
        Value = grf ? grf->ObjectName(NamePartBeforeUnderscore(FTableName), r.Idt) : QString();
    } else if (is("UZIV_ZAL") || is("UZIV_ZMENA")) {
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        // Without an administration manager the value from the base class remains.
        if (admin)
            Value = admin->GetUserName(is("UZIV_ZAL") ? r.History.CreationUser : r.History.UpdateUser);
    } else if (is("Type")) {
        // A type beyond the name table is shown as its number, so the row can still be told apart.
        Value = r.WCEType < WCETypeNames.size() ? WCETypeNames[r.WCEType] : QString::number(r.WCEType);
    } else if (is("UnitMeasure")) {
        Value = r.UnitMeasure < WCEUnitMeasureNames.size() ? WCEUnitMeasureNames[r.UnitMeasure]
                                                           : QString::number(r.UnitMeasure);
    } else if (is("Operation")) {
        // The code book is chosen by event type and price level together, so the same operation
        // number can have different texts in different rows.
        Value = codeText(WCEOperationCodeBook(r.WCEType, r.IdPrice.Level), r.IdPrice.Operation);
    } else if (is("SourceFinance")) {
        Value = codeText(QStringLiteral("PKUZDROJFINANCOVANI"), r.SourceFinance);
    } else if (is("Exist")) {
        // Goes through the remembered answer, so drawing consecutive rows of one object asks the
        // work file once.
        Value = ObjectExists(r.Idt);
    }
}
