/*
 * Keeps the price table, whose records have no number of their own but are identified by seven
 * values together. IdentifyingValues puts these in the order of the main index, and reading,
 * testing, writing and deleting all search with them. A change of the identification itself goes
 * through ReplaceRec, which deletes and adds in one transaction and archives only after the
 * commit. StoredProcedure makes the display texts. At the end stands a sorted string list,
 * independent of the table, that holds a multiple selection.
 */
#include "kernel/registers/WCEPriceFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"

#include <algorithm>

namespace {

// The name of the index over all seven identifying fields; each search for a single price runs on
// it.
const QString IndexIdPrice = QStringLiteral("IdPrice");

TidaField F(const char* Name, TidaFieldType Type, int Size, const char* Caption, TidaFieldMode Mode = fmData)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, Mode, QString::fromUtf8(Caption));
}

// Takes no Params, unlike a wizard line that names a code book: the code book of Operation depends
// on the record and cannot be given once for the column.
TWizardField W(const char* Name, TWizardDataType Type, TWizardVisible Visible, TAgregationType Agregation = agList,
               int Width = 0, const char* LinkIndex = "", TWizardAlignment Alignment = waDefault, int Position = 0,
               bool ReadOnly = false)
{
    return TWizardField::Make(QString::fromLatin1(Name), Type, QString(), Visible, QString::fromLatin1(LinkIndex),
                              false, QString(), Width, Alignment, Agregation, Position, ReadOnly, wfNone, false,
                              QString());
}

// The data fields in the order of the record's values.
const char* const DataFields[] = {"Type",         "Firm",     "Level",    "Operation", "Linkage",
                                  "NameCodebook", "Value",    "PriceBySlope", "PriceUM1", "PriceUM2",
                                  "PriceUM3",     "Comment",  "DAT_ZAL",  "UZIV_ZAL",  "DAT_ZMENA",
                                  "UZIV_ZMENA"};

// The order must be that of the fields of the IdPrice index, since values are matched to fields by
// position. Type and level are widened to int so that the variants hold ordinary integers.
QVariantList IdentifyingValues(uint8_t WCEType, const TWCE_IdPriceRec& Id)
{
    return {int(WCEType), Id.Firm, int(Id.Level), Id.Operation, Id.Linkage, Id.NameCodebook, Id.Value};
}

} // namespace

const TidaFields& WCEPriceFields()
{
    // Id, NameFirm, NameLevel and Select are calculated, so they are absent from DataFields. The
    // first three get their text in StoredProcedure; Select has no branch there and keeps what the
    // base class gives.
    static const TidaFields fields = MakeIdaFields({
        F("Id", idaAnsiString, 40, "Identifikátor záznamu", fmCalculated),
        F("Type", idaByte, 0, "Typ události"),
        F("Firm", idaInt32, 0, "Firma"),
        F("NameFirm", idaAnsiString, 50, "Název firmy", fmCalculated),
        F("Level", idaWord16, 0, "Vrstva"),
        F("NameLevel", idaAnsiString, 80, "Název vrstvy", fmCalculated),
        F("Operation", idaInt32, 0, "Operace"),
        F("Linkage", idaBoolean, 0, "Vazba na číselník"),
        F("NameCodebook", idaAnsiString, 32, "Jméno číselníku"),
        F("Value", idaInt32, 0, "Hodnota číselníku"),
        F("PriceBySlope", idaBoolean, 0, "Ceny jsou samostatné pro jednotlivé svažitosti"),
        F("PriceUM1", idaDouble, 0, "Cena za měrnou jednotku [Kč]"),
        F("PriceUM2", idaDouble, 0, "Cena za měrnou jednotku v svaž.2 [Kč]"),
        F("PriceUM3", idaDouble, 0, "Cena za měrnou jednotku v svaž.3 [Kč]"),
        F("Comment", idaAnsiText, 0, "Poznámky"),
        F("DAT_ZAL", idaDateTime, 0, "Datum založení"),
        F("UZIV_ZAL", idaWord32, 0, "Založil"),
        F("DAT_ZMENA", idaDateTime, 0, "Datum aktualizace"),
        F("UZIV_ZMENA", idaWord32, 0, "Aktualizoval"),
        F("Select", idaBoolean, 0, "Výběr", fmCalculated),
    });
    return fields;
}

const TidaIndices& WCEPriceIndices()
{
    // The field list of the first index fixes the order used by IdentifyingValues. FirmLv holds
    // the first three of the same fields and so groups the prices of one type, firm and level.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexIdPrice, "Type;Firm;Level;Operation;Linkage;NameCodebook;Value", "Id ceny", true, true,
                        false, false),
        TidaIndex::Make("Firm", "Firm", "Dle firmy", false, false, false, false),
        TidaIndex::Make("FirmLv", "Type;Firm;Level", "Dle typu, firmy a vrstvy", false, false, false, false),
    });
    return indices;
}

const TWizardFields& WCEPriceWizards()
{
    // The link names must match the indices above: Id is tied to IdPrice, Firm to Firm and Level
    // to FirmLv. Id and Select are read-only, having no stored field behind them.
    static const TWizardFields wizards{
        W("Id", wtUnchanged, wvShow, agList, 150, "IdPrice", waDefault, 0, true),
        W("Type", wtUnchanged, wvShow, agCase),
        W("Firm", wtSpecial, wvShow, agCase, 0, "Firm"),
        W("NameFirm", wtUnchanged, wvShow),
        W("Level", wtGrfLevel, wvShow, agCase, 0, "FirmLv"),
        W("NameLevel", wtUnchanged, wvShow),
        W("Operation", wtUnchanged, wvShow, agCase, 100, "", waLeftJustify),
        W("Linkage", wtUnchanged, wvHide, agCase),
        W("NameCodebook", wtUnchanged, wvHide, agCase),
        W("Value", wtUnchanged, wvHide, agCase),
        W("PriceBySlope", wtUnchanged, wvHide, agCase),
        W("PriceUM1", wtUnchanged, wvShow, agSum),
        W("PriceUM2", wtUnchanged, wvHide, agSum),
        W("PriceUM3", wtUnchanged, wvHide, agSum),
        W("Comment", wtUnchanged, wvHide, agList, 100, "", waLeftJustify),
        W("DAT_ZAL", wtCreationTime, wvHide, agInterval),
        W("UZIV_ZAL", wtCreationUser, wvHide, agCase, 100, "", waLeftJustify),
        W("DAT_ZMENA", wtUpdateTime, wvHide, agInterval),
        W("UZIV_ZMENA", wtUpdateUser, wvHide, agCase, 100, "", waLeftJustify),
        W("Select", wtSelect, wvNever, agList, 20, "", waDefault, 1, true),
    };
    return wizards;
}

// All seven parts are written even when empty or 0, so a part keeps its place. Type 1, firm 5,
// level 12, operation 3, linked to value 7 of a code book ABC gives "1/5/12/3/1/ABC/7".
QString WCEPriceKeyText(uint8_t WCEType, const TWCE_IdPriceRec& IdPrice)
{
    return QString::number(WCEType) + u'/' + QString::number(IdPrice.Firm) + u'/' + QString::number(IdPrice.Level) +
           u'/' + QString::number(IdPrice.Operation) + u'/' + (IdPrice.Linkage ? u'1' : u'0') + u'/' +
           IdPrice.NameCodebook + u'/' + QString::number(IdPrice.Value);
}

// ---------------------------------------------------------------- opening

IWCEPriceFilePtr TWCEPriceFile::Open(TidaTableOpenOptions Options, TIdaError& Error)
{
    // Gives the null result of a failed interface check an error code; the overload called below
    // reports its own result in the same variable.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TWCEPriceFile.Open"), cmiIda | cmiAsc))
        return nullptr;
    // The standard table is opened with the current version and record size, in the database the
    // Asc service names for ltGrf.
    return Open(Options, RegisterTableInfo(WCEPriceTableVersion, WCEPriceRecordSize), QString(),
                Map->GetAsc()->GetDbProxy(ltGrf), WCEPriceTableName, QString(), Error);
}

IWCEPriceFilePtr TWCEPriceFile::Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo,
                                     const QString& SessionName, const QString& DatabaseName,
                                     const QString& TableName, const QString& Password, TIdaError& Error)
{
    return OpenRegister<TWCEPriceFile>(QStringLiteral("TWCEPriceFile.Open"), SessionName, DatabaseName, TableName,
                                       Password, WCEPriceFields(), WCEPriceIndices(), TableInfo, Options, Error);
}

TGrfIdt TWCEPriceFile::LockIdt(uint8_t WCEType, const TWCE_IdPriceRec& IdPrice)
{
    // Prices whose key numbers are equal share one lock, so the lock stands for the number and not
    // for the seven values themselves.
    return TGrfIdt::Make(0, 0, 0, int32_t(WCEPriceKey(WCEType, IdPrice)));
}

// ---------------------------------------------------------------- record memory

void TWCEPriceFile::RecToRecord(const TWCEPriceRec& R, void* Record) const
{
    // The order is that of DataFields. The three prices take positions 8 to 10, on which the loop
    // in RecordToRec relies.
    const QVariantList values{int(R.WCEType),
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
                              R.Comment,
                              R.History.CreationTime,
                              QVariant::fromValue(R.History.CreationUser),
                              R.History.UpdateTime,
                              QVariant::fromValue(R.History.UpdateUser)};
    // Each value is paired with its name by position; the two lists must have the same length and
    // order, 16 entries each.
    for (int i = 0; i < values.size(); ++i)
        FTable->SetValue(Record, QString::fromLatin1(DataFields[i]), values[i]);
}

void TWCEPriceFile::RecordToRec(const void* Record, TWCEPriceRec& R) const
{
    // The numbers passed to v are positions in DataFields, so inserting a field means renumbering
    // all the lines after it.
    const auto v = [&](int i) { return FTable->GetTrueValue(Record, QString::fromLatin1(DataFields[i])); };
    // The table hands back a wider number than the record keeps; the cast returns it to the single
    // byte that was stored.
    R.WCEType = uint8_t(v(0).toUInt());
    R.IdPrice.Firm = v(1).toInt();
    R.IdPrice.Level = uint16_t(v(2).toUInt());
    R.IdPrice.Operation = v(3).toInt();
    R.IdPrice.Linkage = v(4).toBool();
    R.IdPrice.NameCodebook = v(5).toString();
    R.IdPrice.Value = v(6).toInt();
    R.SpecifPrice.PriceBySlope = v(7).toBool();
    // Price[0] comes from position 8, PriceUM1, and Price[2] from position 10, PriceUM3.
    for (int i = 0; i < 3; ++i)
        R.SpecifPrice.Price[size_t(i)] = v(8 + i).toDouble();
    R.Comment = v(11).toString();
    R.History.CreationTime = v(12).toDouble();
    R.History.CreationUser = v(13).toUInt();
    R.History.UpdateTime = v(14).toDouble();
    R.History.UpdateUser = v(15).toUInt();
}

void TWCEPriceFile::RecordNull(TWCEPriceRec& Rec)
{
    // The type returns to WCETypeWorking and not to an unset value, as that is the default of the
    // record.
    Rec = TWCEPriceRec();
}

// ---------------------------------------------------------------- records

bool TWCEPriceFile::Find(uint8_t WCEType, const TWCE_IdPriceRec& IdPrice, void* Record, bool WithBlobs)
{
    // FTable is used unchecked, so callers test it first, while holding the result of Work(). The
    // index is set each time because the position of the values has a meaning only on IdPrice.
    FTable->SetActiveIndex(IndexIdPrice);
    return FTable->RecordFindF(IdentifyingValues(WCEType, IdPrice), Record, WithBlobs);
}

bool TWCEPriceFile::ReadRec(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice, bool WithBlobs, TWCEPriceRec& oRec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    // A price that is not found leaves oRec as it was.
    if (!Find(aWCEType, aIdPrice, rec.Data(), WithBlobs))
        return false;
    RecordToRec(rec.Data(), oRec);
    return true;
}

bool TWCEPriceFile::ExistIdPrice(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexIdPrice);
    // Only the presence matters here, so the index is searched without a record buffer and without
    // loading the comment.
    return FTable->SeekF(IdentifyingValues(aWCEType, aIdPrice), true);
}

bool TWCEPriceFile::AddRec(const TWCEPriceRec& Rec)
{
    // The lambda gives the base class the one step it cannot do itself, filling the raw buffer
    // from a TWCEPriceRec.
    return AddArchived(Rec, IndexIdPrice, QStringLiteral("přidání do databáze cen PKU"), [this](const TWCEPriceRec& R, void* Buffer) { RecToRecord(R, Buffer); });
}

bool TWCEPriceFile::WriteRec(const TWCEPriceRec& Rec, bool aUseArchiv, bool aUseMemoryBeginEnd)
{
    // The price is sought under the identification Rec holds now. If one of the seven values was
    // changed, the old record would not be found this way; ReplaceRec takes both versions for that
    // case. Unlike the legislative file, the caller decides about archiving and the block.
    return WriteArchived(Rec, IdentifyingValues(Rec.WCEType, Rec.IdPrice), IndexIdPrice,
                         QStringLiteral("editace v databázi cen PKU"), QStringLiteral("přidání do databáze cen PKU"),
                         aUseArchiv, aUseMemoryBeginEnd, [this](const TWCEPriceRec& R, void* Buffer) { RecToRecord(R, Buffer); });
}

bool TWCEPriceFile::DeleteRec(const TWCEPriceRec& Rec)
{
    // Only the identifying values of Rec count; its prices and comment may be out of date without
    // affecting which record is deleted.
    return DeleteArchived(IdentifyingValues(Rec.WCEType, Rec.IdPrice), IndexIdPrice,
                          QStringLiteral("vymazání z databáze cen PKU"));
}

// Runs in a fixed order: start the transaction, read the old record, prepare the new one, delete,
// add, commit, archive. A return before the commit leaves both changes uncommitted.
bool TWCEPriceFile::ReplaceRec(const TWCEPriceRec& Old, const TWCEPriceRec& New)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The transaction belongs to the database, which is reached through the table interface. If
    // the cast fails, a null database is passed on, and Started decides whether the work goes
    // ahead.
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(FTable);
    TWriteTransaction transaction(table ? table->GetDatabase() : nullptr);
    if (!transaction.Started())
        return false;
    TidaRecordBuffer old(FTable);
    // Find serves two purposes: it fetches the old content, comment included, for the archive, and
    // it sets the current record, which RecordDelete relies on because it takes no key.
    if (!Find(Old.WCEType, Old.IdPrice, old.Data(), true))
        return false;
    TWCEPriceRec copy = New;
    // New is constant, so the update stamp goes into a copy; the caller's record does not receive
    // the new time and user. The creation data are those the caller supplied in New.
    StampUpdate(copy.History);
    TidaRecordBuffer rec(FTable);
    // The new record is encoded before anything is deleted, so an exception during the translation
    // comes while the old price still stands.
    RecToRecord(copy, rec.Data());
    // The archive's step records nothing until the transaction holds both
    // changes: a rolled-back replacement leaves no trace in it either.
    if (!FTable->RecordDelete())
        return false;
    // An empty function object tests as false, so nothing is called unless a hook was set. It runs
    // inside the open transaction, after the deletion.
    if (OnReplaceWrite)
        OnReplaceWrite();
    // Chosen again before the addition, since the hook may have used the table under another
    // index.
    FTable->SetActiveIndex(IndexIdPrice);
    if (!FTable->RecordAdd(rec.Data()))
        return false;
    // When the commit fails, the method ends before an archive step exists, so the archive does
    // not show a change that the table lacks.
    if (!transaction.Commit())
        return false;
    // One step holds both entries under the text for an edit. The first has only an old content, a
    // deletion; the second only a new one, an addition.
    TArchiveStep step(QStringLiteral("editace v databázi cen PKU"), FDatabaseName);
    step.Record(FTable, TGrfIdt(), old.Data(), nullptr);
    step.Record(FTable, TGrfIdt(), nullptr, rec.Data());
    return true;
}

bool TWCEPriceFile::ClearDb()
{
    const auto work = Work();
    // A table that is not open gives false, without a call to Clear.
    return FTable && FTable->Clear();
}

// ---------------------------------------------------------------- firms

void TWCEPriceFile::OpenFirm()
{
    KeepFirmsOpen();
}

QString TWCEPriceFile::GetNameFirm(int32_t Firm)
{
    return FirmName(Firm);
}

// ---------------------------------------------------------------- display

void TWCEPriceFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The base class runs first and its value stands for each field without a branch below, the
    // three prices among them.
    TWCERegisterFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (!FTable)
        return;
    try {
        TWCEPriceRec r;
        // Every branch needs decoded fields, and Id needs all seven identifying ones, so the
        // record is translated once before the choice.
        RecordToRec(Rec, r);
        // The comparison ignores case, so a field name may arrive in any mixture of capitals.
        const auto is = [&](const char* Name) { return SameText(FieldName, QString::fromLatin1(Name)); };
        if (is("Id")) {
            Value = WCEPriceKeyText(r.WCEType, r.IdPrice);
        } else if (is("UZIV_ZAL") || is("UZIV_ZMENA")) {
            Value = UserName(is("UZIV_ZAL") ? r.History.CreationUser : r.History.UpdateUser);
        } else if (is("Type")) {
            // The bound is checked before the list is indexed; a type without a name is shown as
            // its number, so unknown data stay readable.
            Value = r.WCEType < WCETypeNames.size() ? WCETypeNames[r.WCEType] : QString::number(r.WCEType);
        } else if (is("Operation")) {
            // The code book is picked by type and level, so the same operation number can have
            // different texts on two levels.
            Value = CodeText(WCEOperationCodeBook(r.WCEType, r.IdPrice.Level), r.IdPrice.Operation);
        } else if (is("NameFirm")) {
            Value = GetNameFirm(r.IdPrice.Firm);
        } else if (is("NameLevel")) {
            // The name starts out empty and is shown as it stands after the call, whose result is
            // not examined.
            QString name;
            WCELevelName(r.IdPrice.Level, name);
            Value = name;
        }
    } catch (const std::exception& e) {
        // The cell shows a fixed mark in place of its value and the listing goes on; the cause is
        // written to the log with the field and the table.
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr,
                     QStringLiteral("TWCEPriceFile.StoredProcedure: Chyba při konverzi položky %1 v souboru %2 - %3")
                         .arg(FieldName, FTableName, QString::fromUtf8(e.what())));
    }
}

// ---------------------------------------------------------------- selection list

qsizetype TSeleStringList::Position(const QString& Polozka, bool& Found) const
{
    // The order used here must be the one the list is kept in, or the binary search would miss
    // present strings. With "ab", "CD", "ef", looking for "cd" gives 1 and Found true, "b" gives 1
    // and false, "x" gives 3 and false.
    const auto less = [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; };
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), Polozka, less);
    // The end is tested first, as there is no string to compare when Polozka sorts after all the
    // others.
    Found = it != FItems.end() && it->compare(Polozka, Qt::CaseInsensitive) == 0;
    return it - FItems.begin();
}

bool TSeleStringList::Existuje(const QString& Polozka) const
{
    bool found = false;
    Position(Polozka, found);
    return found;
}

// A string already present, even in other capitals, is not added again and keeps its first
// spelling. The answer is true in both cases, so it does not tell whether the list grew.
bool TSeleStringList::Vloz(const QString& Polozka)
{
    bool found = false;
    // Inserting at the position found keeps the list sorted without a separate sort. The order is
    // by text, so "10" stands before "9".
    const qsizetype at = Position(Polozka, found);
    if (!found)
        FItems.insert(at, Polozka);
    return true;
}

// Two calls with the same string cancel out, as with a mark clicked on and off. The result is true
// either way; Existuje tells the state afterwards.
bool TSeleStringList::Zmena(const QString& Polozka)
{
    bool found = false;
    const qsizetype at = Position(Polozka, found);
    if (found)
        FItems.removeAt(at);
    else
        FItems.insert(at, Polozka);
    return true;
}

// Removing a missing string changes nothing and still returns true, so callers need not ask first.
bool TSeleStringList::Vymaz(const QString& Polozka)
{
    bool found = false;
    const qsizetype at = Position(Polozka, found);
    if (found)
        FItems.removeAt(at);
    return true;
}
