/*
 * Stores street certificates of two types, decrees and approvals, in one table keyed by type and
 * Id. Both Open overloads go through the shared table definition and finish in Opened, which sets
 * up the column settings and attaches the table of linked documents. Records pass between
 * TCertificateRec and the raw record buffer through RecToRecord and RecordToRec. The operations
 * take a work guard, position the table by index and then read, change or delete. StoredProcedure
 * turns stored codes into the text shown to the user.
 */
#include "kernel/layers/streets/CertificateFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/networks/NetLayers.h"

#include <limits>

using namespace streetnet;

namespace {

// The table's columns in the order of its definition.
enum TCertificateField : int {
    // These values serve as field indexes into the record, so the order must match
    // CertificateFields and CertificateWizards. A column inserted in one place alone shifts each
    // one after it.
    cfCertificateType, cfId, cfReferenceNumber, cfAuthority, cfDivision, cfDescription, cfPlace, cfDate,
    cfComment, cfCreationTime, cfCreationUser, cfUpdateTime, cfUpdateUser, cfDocuments
};

// Both names must match the index names in CertificateIndices, because SetActiveIndex looks the
// index up by them.
const QString IndexId = QStringLiteral("Id");
const QString IndexReferenceNumber = QStringLiteral("ReferenceNumber");

// How many identifiers a new certificate tries before it gives up: each
// clash means another session added one of the type in the meantime.
constexpr int InsertAttempts = 100;

// Built on the first call and then shared by both Open overloads.
const TTableAccess<TCertificateFile>& Access()
{
    static const TTableAccess<TCertificateFile> access{QStringLiteral("TCertificateFile.Open"), CertificateFields(),
                                                       CertificateIndices(), &TCertificateFile::TableInfo,
                                                       IdaTableChecks({ooCanCreate})};
    return access;
}

// The text of the item "value=text" of the comma list whose value is Value;
// "???" for none.
QString ItemsText(const QString& Params, const QString& Value)
{
    // With the items "0=Rozhodnutí" and "1=Kolaudace", the value "1" gives "Kolaudace". The
    // comparison is on text, and only the first equals sign splits, so a text may contain further
    // ones.
    for (const QString& item : CommaTextToList(Params))
        if (item.section(u'=', 0, 0) == Value)
            return item.section(u'=', 1);
    return QStringLiteral("???");
}

using netlayers::StnLayer;

} // namespace

// Whatever is not ctApproval is named as a decree, here and in CertificateTypeNames.
QString CertificateTypeName(TCertificateType Type)
{
    return Type == ctApproval ? QStringLiteral("kolaudace") : QStringLiteral("rozhodnutí");
}

// The plural form used after a noun or a count; in Czech it differs from the singular for the
// approval but not for the decree.
QString CertificateTypeNames(TCertificateType Type)
{
    return Type == ctApproval ? QStringLiteral("kolaudací") : QStringLiteral("rozhodnutí");
}

// The type is part of the identifier because Ids are numbered separately for each type: type 1
// with Id 7 gives Make(0, 0, 1, 7), distinct from Id 7 of type 0.
TGrfIdt CertificateDocIdt(TCertificateType Type, uint32_t Id) { return TGrfIdt::Make(0, 0, int(Type), int32_t(Id)); }

// ---------------------------------------------------------------- definition

const TidaFields& CertificateFields()
{
    // Documents is a calculated field: RecToRecord and RecordToRec leave it out, and
    // StoredProcedure supplies its value by counting.
    static const TidaFields fields = MakeIdaFields({
        Field("CertificateType", "", idaByte, 0, fmData, "Typ dokumentu"),
        Field("Id", "", idaWord32, 0, fmData, "Identifikátor"),
        Field("ReferenceNumber", "", idaAnsiString, 40, fmData, "Číslo jednací"),
        Field("Authority", "", idaInt32, 0, fmData, "Název úřadu"),
        Field("Division", "", idaInt32, 0, fmData, "Odbor"),
        Field("Description", "", idaAnsiString, 100, fmData, "Popis listiny"),
        Field("Place", "", idaAnsiString, 100, fmData, "Místo"),
        Field("Date", "", idaDate, 0, fmData, "Datum vydání"),
        Field("Comment", "", idaAnsiText, 0, fmData, "Poznámka"),
        Field("CreationTime", "", idaDateTime, 0, fmData, "Datum založení"),
        Field("CreationUser", "", idaWord32, 0, fmData, "Založil"),
        Field("UpdateTime", "", idaDateTime, 0, fmData, "Datum změny"),
        Field("UpdateUser", "", idaWord32, 0, fmData, "Změnil"),
        Field("Documents", "", idaInt32, 0, fmCalculated, "Připojené dokumenty"),
    });
    return fields;
}

const TidaIndices& CertificateIndices()
{
    // Each index begins with CertificateType, so one type forms an unbroken range; GetLastId
    // depends on this. An Id or reference number alone does not identify a certificate.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("Id", "CertificateType;Id", "Identifikátor", false, true, false, false),
        TidaIndex::Make("ReferenceNumber", "CertificateType;ReferenceNumber", "Číslo jednací", true, true, false,
                        false),
        TidaIndex::Make("Place", "CertificateType;Place", "Místo", false, false, false, false),
    });
    return indices;
}

const TWizardFields& CertificateWizards()
{
    // One entry for each field in field order, because StoredProcedure picks the entry by field
    // index. The item list in the first entry is what ItemsText translates with, so a new
    // certificate type needs its text added there.
    static const TWizardFields columns = Columns({
        {"CertificateType", wtItems, wvNever, "", 0, waDefault, agList, wfNone, false, 0, true,
         "\"0=Rozhodnutí\",\"1=Kolaudace\""},
        {"Id", wtUnchanged, wvNever, "", 0, waDefault, agList, wfNone, false, 0, true},
        {"ReferenceNumber", wtUnchanged, wvShow, "ReferenceNumber", 0, waDefault, agList},
        {"Authority", wtStnAuthority, wvShow, "", 0, waDefault, agList},
        {"Division", wtStnDivision, wvShow, "", 0, waDefault, agList},
        {"Description", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Place", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Date", wtUnchanged, wvShow, "", 0, waDefault, agList},
        {"Comment", wtUnchanged, wvHide, "", 0, waDefault, agList},
        {"CreationTime", wtCreationTime, wvHide, "", 0, waDefault, agInterval},
        {"CreationUser", wtCreationUser, wvHide, "", 0, waDefault, agCase},
        {"UpdateTime", wtUpdateTime, wvHide, "", 0, waDefault, agInterval},
        {"UpdateUser", wtUpdateUser, wvHide, "", 0, waDefault, agCase},
        {"Documents", wtDocuments, wvShow, "", 20, waDefault, agSum, wfNone, false, 1, true},
    });
    return columns;
}

// ---------------------------------------------------------------- opening

ICertificateFilePtr TCertificateFile::Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error)
{
    // Opened may run only on a table that did open, since it needs its session, database and table
    // name. On failure the result is null.
    const std::shared_ptr<TCertificateFile> file = OpenWithAsc(Access(), DatabaseName, TableName, Error);
    if (file)
        file->Opened();
    return file;
}

ICertificateFilePtr TCertificateFile::Open(const QString& SessionName, const QString& DatabaseName,
                                           const QString& TableName, uint32_t Owner, const QString& AppName,
                                           TidaTableOpenOptions Options, TIdaError& Error)
{
    const std::shared_ptr<TCertificateFile> file =
        Access().Open(SessionName, DatabaseName, TableName, Owner, AppName, Options, Error);
    if (file)
        file->Opened();
    return file;
}

void TCertificateFile::Opened()
{
    // Each file object gets its own copy of the column settings, which StoredProcedure then
    // consults.
    FWizards = CertificateWizards();
    // The documents live in a companion table in the same database, named after this one: for a
    // table "Cert" it is "Cert_Doc".
    FDocFile = TDocumentLinkFile::Attach(GetSessionName(), FDatabaseName, FTableName + QStringLiteral("_Doc"),
                                         QString());
}

TidaTableInfo TCertificateFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    // Version and record size describe the layout in CertificateFields, so a change of the columns
    // has to be carried into these constants too.
    return TidaTableInfo::Make(ftStnCertificate, CertificateTableVersion, CertificateRecordSize, Owner, AppName);
}

void TCertificateFile::Close()
{
    TIdaFile::Close();
    FDocFile.reset();
}

// ---------------------------------------------------------------- record memory

void TCertificateFile::RecToRecord(const TCertificateRec& Rec, void* Record) const
{
    // Dereferenced without a test: the callers check FTable before they convert a record.
    IidaDataSource& t = *FTable;
    t.SetValue(Record, cfCertificateType, int(Rec.CertificateType));
    // The Id is wrapped as an unsigned 32-bit value, so identifiers above 2147483647 are not
    // turned negative on the way.
    t.SetValue(Record, cfId, QVariant::fromValue(Rec.Id));
    t.SetValue(Record, cfReferenceNumber, Rec.ReferenceNumber);
    t.SetValue(Record, cfAuthority, Rec.Authority);
    t.SetValue(Record, cfDivision, Rec.Division);
    t.SetValue(Record, cfDescription, Rec.Description);
    t.SetValue(Record, cfPlace, Rec.Place);
    t.SetValue(Record, cfDate, Rec.Date);
    t.SetValue(Record, cfComment, Rec.Comment);
    // The history is passed with its first column only, so the creation and update columns must
    // stay together and in this order.
    WriteHistory(t, Record, cfCreationTime, Rec.History);
}

void TCertificateFile::RecordToRec(const void* Record, TCertificateRec& Rec) const
{
    IidaDataSource& t = *FTable;
    // The stored number is cast as it is, with no check that it is a known type.
    Rec.CertificateType = TCertificateType(t.GetTrueValue(Record, cfCertificateType).toUInt());
    Rec.Id = t.GetTrueValue(Record, cfId).toUInt();
    Rec.ReferenceNumber = t.GetTrueValue(Record, cfReferenceNumber).toString();
    Rec.Authority = t.GetTrueValue(Record, cfAuthority).toInt();
    Rec.Division = t.GetTrueValue(Record, cfDivision).toInt();
    Rec.Description = t.GetTrueValue(Record, cfDescription).toString();
    Rec.Place = t.GetTrueValue(Record, cfPlace).toString();
    Rec.Date = t.GetTrueValue(Record, cfDate).toDouble();
    Rec.Comment = t.GetTrueValue(Record, cfComment).toString();
    ReadHistory(t, Record, cfCreationTime, Rec.History);
}

// ---------------------------------------------------------------- operations

uint32_t TCertificateFile::GetLastId(TCertificateType Type)
{
    // Despite its name, the method returns the next Id to use: the highest one of the type plus
    // one. Ids 1, 2 and 7 give 8, so gaps are not refilled. Zero means failure.
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(IndexId);
    // The range covers one type and starts at 1, so a record with Id 0 is not counted.
    if (!FTable->RangeApplyF({int(Type), 1u}, {int(Type), std::numeric_limits<uint32_t>::max()}))
        return 0;
    TidaRecordBuffer scratch(FTable);
    // A type with no certificates yet starts at 1.
    if (!FTable->Last() || !FTable->RecordRead(scratch.Data(), false))
        return 1;
    // At the highest 32-bit Id the sum wraps to 0, which RecordInsert treats as a failure.
    return FTable->GetTrueValue(scratch.Data(), cfId).toUInt() + 1;
}

bool TCertificateFile::Find(const QString& Index, const QVariantList& Key, TCertificateRec& Rec)
{
    // The guard is held for the whole read, and a closed table gives false.
    const auto work = Work();
    return FTable && ReadRecord(FTable, Index, Key, Rec,
                                [this](const void* Record, TCertificateRec& Out) { RecordToRec(Record, Out); });
}

bool TCertificateFile::Seek(const QString& Index, const QVariantList& Key)
{
    // Takes no guard of its own, so callers must hold one. The false result for a missing table is
    // also what lets RecordDelete use FTable after it without a further test.
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    return FTable->SeekF(Key, true);
}

bool TCertificateFile::RecordRead(TCertificateType Type, uint32_t Id, TCertificateRec& Rec)
{
    // Rec is reset before the search and given the key, so data from an earlier read does not
    // linger when nothing is found.
    Rec = TCertificateRec();
    Rec.CertificateType = Type;
    Rec.Id = Id;
    return Find(IndexId, {int(Type), QVariant::fromValue(Id)}, Rec);
}

bool TCertificateFile::RecordRead(TCertificateType Type, const QString& ReferenceNumber, TCertificateRec& Rec)
{
    Rec = TCertificateRec();
    Rec.CertificateType = Type;
    Rec.ReferenceNumber = ReferenceNumber;
    return Find(IndexReferenceNumber, {int(Type), ReferenceNumber}, Rec);
}

bool TCertificateFile::RecordWrite(const TCertificateRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer record(FTable);
    RecToRecord(Rec, record.Data());
    // Type and Id decide between changing and adding. A record whose Id was altered by the caller
    // is therefore written as another certificate, and the one under the old Id stays.
    if (Seek(IndexId, {int(Rec.CertificateType), QVariant::fromValue(Rec.Id)}))
        return FTable->RecordModify(record.Data(), true);
    return FTable->RecordAdd(record.Data());
}

bool TCertificateFile::RecordInsert(TCertificateRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // Works on a copy, so the caller's record changes only on success, when it receives the Id
    // really stored.
    TCertificateRec rec = Rec;
    for (int attempt = 0; attempt < InsertAttempts; ++attempt) {
        TidaRecordBuffer record(FTable);
        RecToRecord(rec, record.Data());
        // The insert refuses a key that exists: nothing of another session
        // is ever overwritten.
        if (FTable->RecordAdd(record.Data())) {
            Rec = rec;
            return true;
        }
        // Only a taken identifier is worth another try; a taken reference
        // number or a failing store is the caller's failure.
        if (!Seek(IndexId, {int(rec.CertificateType), QVariant::fromValue(rec.Id)}))
            return false;
        // If Id 5 is taken and the highest is 7, the next attempt uses 8. GetLastId takes its own
        // guard inside the one held here, so guards have to nest.
        const uint32_t next = GetLastId(rec.CertificateType);
        if (next == 0)
            return false;
        rec.Id = next;
    }
    return false;
}

bool TCertificateFile::RecordDelete(TCertificateType Type, uint32_t Id)
{
    const auto work = Work();
    // RecordDelete takes no key and acts on the record Seek has just found; the order matters, and
    // a missing certificate gives false with nothing deleted.
    return Seek(IndexId, {int(Type), QVariant::fromValue(Id)}) && FTable->RecordDelete();
}

bool TCertificateFile::RecordExists(TCertificateType Type, uint32_t Id)
{
    const auto work = Work();
    return Seek(IndexId, {int(Type), QVariant::fromValue(Id)});
}

bool TCertificateFile::RecordExists(TCertificateType Type, const QString& ReferenceNumber)
{
    const auto work = Work();
    return Seek(IndexReferenceNumber, {int(Type), ReferenceNumber});
}

bool TCertificateFile::RecordsRead(TCertificateType Type, const QList<uint32_t>& Ids, TCertificateRecs& Recs)
{
    Recs.clear();
    Recs.reserve(Ids.size());
    // Recs lines up with Ids one to one: Ids 4, 9 and 4 give three records, and a certificate that
    // is not found still keeps its place. The result does not tell whether each one was found.
    for (uint32_t id : Ids) {
        TCertificateRec rec;
        RecordRead(Type, id, rec);
        Recs << rec;
    }
    return true;
}

bool TCertificateFile::Clear(TCertificateTypes Types)
{
    // Both types together mean the whole table, so the general Clear is used in place of a filter.
    // With the empty set handled next, exactly one type is left below.
    if (Types.Count() == 2)
        return Clear();
    if (Types.IsEmpty())
        return true;
    const int type = Types.Contains(ctDecree) ? ctDecree : ctApproval;
    const auto work = Work();
    return FTable && DeleteFiltered(*FTable, QStringLiteral("TCertificateFile.Clear"),
                                    QStringLiteral("(CertificateType = %1)").arg(type));
}

// ---------------------------------------------------------------- value hook

void TCertificateFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // Value comes in as stored and leaves as display text. An index without column settings, or a
    // closed table, leaves it untouched.
    if (FieldIndex < 0 || FieldIndex >= FWizards.size() || !FTable)
        return;
    try {
        switch (FWizards[FieldIndex].DataType) {
        case wtUnchanged:
        case wtCreationTime:
        case wtUpdateTime:
            break;
        case wtItems:
            Value = ItemsText(FWizards[FieldIndex].Params, Value.toString());
            break;
        case wtCreationUser:
        case wtUpdateUser:
            // Both user columns go through the same conversion, since each holds a user number.
            CommonValue(QStringLiteral("creationuser"), Value);
            break;
        case wtStnAuthority:
            // Without the street network layer the plain number stays as the value; the same goes
            // for the division.
            if (const auto stn = StnLayer())
                Value = stn->GetNameAuthority(Value.toInt());
            break;
        case wtStnDivision:
            if (const auto stn = StnLayer())
                Value = stn->GetNameDivision(Value.toInt());
            break;
        case wtDocuments:
            // The column has no stored value to start from, so the count is looked up by the type
            // and Id read from the record itself.
            Value = CountDocs(FDocFile,
                              CertificateDocIdt(TCertificateType(FTable->GetTrueValue(Rec, cfCertificateType).toUInt()),
                                                FTable->GetTrueValue(Rec, cfId).toUInt()));
            break;
        default:
            // A data type given to a column in CertificateWizards but not handled here becomes
            // visible in the output.
            Value = QStringLiteral("not implemented");
            break;
        }
    } catch (...) {
        // No exception leaves the hook: the failing value shows as an error, and the log names the
        // column and the table.
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr, QStringLiteral("TCertificateFile.StoredProcedure: Chyba při konverzi položky ") +
                                FieldName + QStringLiteral(" v souboru ") + FTableName);
    }
}
