/*
 * Defines the layout of the legislative table and carries its records between memory and the
 * database. The field, index and wizard lists are built once and shared; the Open overloads hand
 * them to OpenRegister, which yields the file object. RecToRecord and RecordToRec translate
 * between TWCELegislativeRec and the raw record by one ordered list of names. Changes go through
 * the archiving helpers of the base class, and the numbering methods work on the Id index. For
 * display, StoredProcedure turns codes, users and firms into text.
 */
#include "kernel/registers/WCELegislativeFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"

namespace {

// The index and the field happen to bear the same text but are separate names: IndexId selects the
// order for searching, FieldId tells the numbering helpers which value to read.
const QString IndexId = QStringLiteral("Id");
const QString FieldId = QStringLiteral("Id");

// Names are read as Latin-1 because they are plain ASCII; captions need UTF-8 for their Czech
// letters.
TidaField F(const char* Name, TidaFieldType Type, int Size, const char* Caption, TidaFieldMode Mode = fmData)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, Mode, QString::fromUtf8(Caption));
}

// The defaults serve the plain columns, so a wizard line states only what differs. LinkIndex names
// an index of this table, and an empty one means that no index is named.
TWizardField W(const char* Name, TWizardDataType Type, TWizardVisible Visible, TAgregationType Agregation = agList,
               int Width = 0, const char* LinkIndex = "", TWizardAlignment Alignment = waDefault,
               const QString& Params = QString(), int Position = 0, bool ReadOnly = false)
{
    return TWizardField::Make(QString::fromLatin1(Name), Type, Params, Visible, QString::fromLatin1(LinkIndex), false,
                              QString(), Width, Alignment, Agregation, Position, ReadOnly, wfNone, false, QString());
}

// The stored fields in the order in which both record translators count them. NameFirm and
// Documents are missing because they are calculated. Moving a name here without moving its value
// in RecToRecord and its number in RecordToRec would swap columns silently.
const char* const DataFields[] = {"Id",      "Specif",   "Firm",     "Typ",       "Datum",
                                  "Comment", "DAT_ZAL", "UZIV_ZAL", "DAT_ZMENA", "UZIV_ZMENA"};

} // namespace

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid. The names must agree with DataFields and with the comparisons in StoredProcedure.
const TidaFields& WCELegislativeFields()
{
    static const TidaFields fields = MakeIdaFields({
        F("Id", idaInt32, 0, "Identifikátor"),
        F("Specif", idaAnsiString, 30, "Specifikace"),
        F("Firm", idaInt32, 0, "Firma"),
        F("NameFirm", idaAnsiString, 50, "Název firmy", fmCalculated),
        F("Typ", idaInt32, 0, "Typ dokumentu"),
        F("Datum", idaDateTime, 0, "Datum zpracovani"),
        F("Comment", idaAnsiText, 0, "Poznámky"),
        F("DAT_ZAL", idaDateTime, 0, "Datum založení"),
        F("UZIV_ZAL", idaWord32, 0, "Založil"),
        F("DAT_ZMENA", idaDateTime, 0, "Datum aktualizace"),
        F("UZIV_ZMENA", idaWord32, 0, "Aktualizoval"),
        F("Documents", idaInt32, 0, "Připojené dokumenty", fmCalculated),
    });
    return fields;
}

const TidaIndices& WCELegislativeIndices()
{
    // ExistSpecif searches by the name Spcf and the other lookups by IndexId, so an index renamed
    // here must be renamed there and in the wizard links too.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexId, "Id", "Identifikátor", true, true, false, false),
        TidaIndex::Make("Spcf", "Specif", "Specifikace dokumentu", false, false, false, false),
    });
    return indices;
}

const TWizardFields& WCELegislativeWizards()
{
    // The Typ column names the same code book that StoredProcedure uses for its text, so selection
    // and display draw on one list. Documents is read-only, since its value is a count and not
    // stored data.
    static const TWizardFields wizards{
        W("Id", wtUnchanged, wvShow, agList, 0, "Id"),
        W("Specif", wtUnchanged, wvShow, agList, 0, "Spcf"),
        W("Firm", wtSpecial, wvShow, agCase),
        W("NameFirm", wtUnchanged, wvShow),
        W("Typ", wtCodeBook, wvShow, agCase, 100, "", waLeftJustify, WCELegislativeTypeCodeBook),
        W("Datum", wtUnchanged, wvShow, agInterval),
        W("Comment", wtUnchanged, wvHide, agList, 100, "", waLeftJustify),
        W("DAT_ZAL", wtCreationTime, wvHide, agInterval),
        W("UZIV_ZAL", wtCreationUser, wvHide, agCase, 100, "", waLeftJustify),
        W("DAT_ZMENA", wtUpdateTime, wvHide, agInterval),
        W("UZIV_ZMENA", wtUpdateUser, wvHide, agCase, 100, "", waLeftJustify),
        W("Documents", wtDocuments, wvShow, agSum, 20, "", waDefault, QString(), 1, true),
    };
    return wizards;
}

// ---------------------------------------------------------------- opening

IWCELegislativeFilePtr TWCELegislativeFile::Open(TidaTableOpenOptions Options, TIdaError& Error)
{
    // Set before the interface check so that a null result for a missing interface comes with an
    // error code. Later failures are reported through the same Error by the overload called below.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TWCELegislativeFile.Open"), cmiIda | cmiAsc))
        return nullptr;
    // The database comes from the Asc service, hence the check for cmiAsc above; the table takes
    // its standard name and an empty password.
    return Open(Options, Map->GetAsc()->GetDbProxy(ltGrf), WCELegislativeTableName, QString(), Error);
}

IWCELegislativeFilePtr TWCELegislativeFile::Open(TidaTableOpenOptions Options, const QString& DatabaseName,
                                                 const QString& TableName, const QString& Password, TIdaError& Error)
{
    // Adds the current table version and record size, with an empty session name. A caller that
    // needs another TableInfo uses the longest overload directly.
    return Open(Options, RegisterTableInfo(WCELegislativeTableVersion, WCELegislativeRecordSize), QString(),
                DatabaseName, TableName, Password, Error);
}

IWCELegislativeFilePtr TWCELegislativeFile::Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo,
                                                 const QString& SessionName, const QString& DatabaseName,
                                                 const QString& TableName, const QString& Password, TIdaError& Error)
{
    return OpenRegister<TWCELegislativeFile>(QStringLiteral("TWCELegislativeFile.Open"), SessionName, DatabaseName,
                                             TableName, Password, WCELegislativeFields(), WCELegislativeIndices(),
                                             TableInfo, Options, Error);
}

// ---------------------------------------------------------------- record memory

void TWCELegislativeFile::RecToRecord(const TWCELegislativeRec& R, void* Record) const
{
    // The values stand in the order of DataFields: the fourth, R.Typ, is written under
    // DataFields[3], which is "Typ". Calculated fields get no value.
    const QVariantList values{R.Id,
                              R.Specif,
                              R.Firm,
                              R.Typ,
                              R.Datum,
                              R.Comment,
                              R.History.CreationTime,
                              QVariant::fromValue(R.History.CreationUser),
                              R.History.UpdateTime,
                              QVariant::fromValue(R.History.UpdateUser)};
    // The loop runs by the number of values, so a value added above needs its name in DataFields,
    // or the index would leave the array.
    for (int i = 0; i < values.size(); ++i)
        FTable->SetValue(Record, QString::fromLatin1(DataFields[i]), values[i]);
}

void TWCELegislativeFile::RecordToRec(const void* Record, TWCELegislativeRec& R) const
{
    // The numbers below are positions in DataFields, so v(4) reads "Datum". A QVariant that cannot
    // be converted gives 0 or an empty string instead of an exception.
    const auto v = [&](int i) { return FTable->GetTrueValue(Record, QString::fromLatin1(DataFields[i])); };
    R.Id = v(0).toInt();
    R.Specif = v(1).toString();
    R.Firm = v(2).toInt();
    R.Typ = v(3).toInt();
    R.Datum = v(4).toDouble();
    R.Comment = v(5).toString();
    R.History.CreationTime = v(6).toDouble();
    R.History.CreationUser = v(7).toUInt();
    R.History.UpdateTime = v(8).toDouble();
    R.History.UpdateUser = v(9).toUInt();
}

void TWCELegislativeFile::RecordNull(TWCELegislativeRec& Rec)
{
    // Assigning a fresh record clears the history as well, so nothing of an earlier record remains
    // in a reused variable.
    Rec = TWCELegislativeRec();
}

// ---------------------------------------------------------------- records

bool TWCELegislativeFile::ReadRec(int32_t aId, TWCELegislativeRec& aRec, bool WithBlobs)
{
    // The result of Work() is held until the method returns, so the table check, the search and
    // the translation all happen within its lifetime.
    const auto work = Work();
    if (!FTable)
        return false;
    // The search value is matched against the active index, so the index must be chosen before
    // RecordFindF; an earlier call such as ExistSpecif may have used another one.
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer rec(FTable);
    // When nothing is found, aRec keeps what the caller had in it.
    if (!FTable->RecordFindF({aId}, rec.Data(), WithBlobs))
        return false;
    RecordToRec(rec.Data(), aRec);
    return true;
}

bool TWCELegislativeFile::AddRec(const TWCELegislativeRec& Rec)
{
    // The base class does the adding and calls back for the translation, as only this class knows
    // how a TWCELegislativeRec fills the buffer.
    return AddArchived(Rec, IndexId, QStringLiteral("přidání do databáze legislativních dokumentů PKU"), [this](const TWCELegislativeRec& R, void* Buffer) { RecToRecord(R, Buffer); });
}

bool TWCELegislativeFile::WriteRec(const TWCELegislativeRec& Rec)
{
    // The record is sought by the Id that Rec holds now; a caller who has changed the number does
    // not reach the record under its old one. Both texts are passed because the helper may be
    // asked to describe an edit or an addition.
    return WriteArchived(Rec, {Rec.Id}, IndexId, QStringLiteral("editace v databázi legislativních dokumentů PKU"),
                         QStringLiteral("přidání do databáze legislativních dokumentů PKU"), true, true, [this](const TWCELegislativeRec& R, void* Buffer) { RecToRecord(R, Buffer); });
}

bool TWCELegislativeFile::DeleteRec(const TWCELegislativeRec& Rec)
{
    // The record goes first: if its deletion fails, the method ends here and the linked documents
    // stay untouched.
    if (!DeleteArchived({Rec.Id}, IndexId, QStringLiteral("vymazání z databáze legislativních dokumentů PKU")))
        return false;
    DeleteDocs(Rec.Id);
    return true;
}

bool TWCELegislativeFile::ExistId(int32_t aId)
{
    return Seek(IndexId, aId);
}

bool TWCELegislativeFile::ExistSpecif(const QString& aSpecif)
{
    // The search runs on the Spcf index, which covers the designation alone, so firm and type play
    // no part in the answer.
    return Seek(QStringLiteral("Spcf"), aSpecif);
}

int32_t TWCELegislativeFile::LastNewNum()
{
    return LastNewIdOf(IndexId, FieldId);
}

bool TWCELegislativeFile::UniqueId(int32_t& oId, QString& LogText)
{
    // The number is agreed under a name made of the table and the field, such as LEGISLAT_PKU\Id,
    // so that each table has its own series. LastNewNum supplies the proposal; the agreed number
    // comes back in oId.
    return SyncNumber(FTableName + QStringLiteral("\\Id"), LastNewNum(), oId, LogText);
}

int32_t TWCELegislativeFile::FirstFreeNum(int32_t StartNum)
{
    return FirstFreeIdOf(IndexId, FieldId, StartNum);
}

bool TWCELegislativeFile::ClearDb()
{
    const auto work = Work();
    // Without an open table the right side is not evaluated and the answer is false.
    return FTable && FTable->Clear();
}

void TWCELegislativeFile::OpenFirm()
{
    KeepFirmsOpen();
}

QString TWCELegislativeFile::GetNameFirm(int32_t Firm)
{
    return FirmName(Firm);
}

// ---------------------------------------------------------------- display

void TWCELegislativeFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName,
                                          QVariant& Value)
{
    // The base class goes first; fields not named below keep the value it leaves, and those named
    // are overwritten.
    TWCERegisterFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (!FTable)
        return;
    try {
        TWCELegislativeRec r;
        // The whole record is translated even for one field, because the shown text rests on other
        // stored fields: NameFirm on Firm, Documents on Id.
        RecordToRec(Rec, r);
        const auto is = [&](const char* Name) { return SameText(FieldName, QString::fromLatin1(Name)); };
        if (is("UZIV_ZAL") || is("UZIV_ZMENA")) {
            // One branch serves both user columns; the inner test picks the creator or the last
            // editor.
            Value = UserName(is("UZIV_ZAL") ? r.History.CreationUser : r.History.UpdateUser);
        } else if (is("Typ")) {
            Value = CodeText(WCELegislativeTypeCodeBook, r.Typ);
        } else if (is("NameFirm")) {
            Value = GetNameFirm(r.Firm);
        } else if (is("Documents")) {
            Value = DocCount(r.Id);
        }
    } catch (const std::exception& e) {
        // A standard exception stops here, so one bad value spoils one cell and not the whole
        // listing. The log names the field and the table.
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr,
                     QStringLiteral("TWCELegislativeFile.StoredProcedure: Chyba při konverzi položky %1 v souboru %2 - %3")
                         .arg(FieldName, FTableName, QString::fromUtf8(e.what())));
    }
}
