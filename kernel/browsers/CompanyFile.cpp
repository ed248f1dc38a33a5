/*
 * Stores companies and persons of several code books in one table and finds them by id, name,
 * public id, IC or RC. Fields and grid columns are defined in one common order, and RecToRecord
 * and RecordToRec use those positions to move a TCompanyRec to and from raw memory. Whole-record
 * reads and deletes let KeyOf choose the index from what is filled in, while the short getters
 * pick values from the shared FScratch. Single-record writes and deletes also go to the archive
 * when there is one. Tables of older versions are repaired in one transaction after restructuring.
 */
#include "kernel/browsers/CompanyFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

namespace {

// The top of the 32-bit Id, used as the upper bound of ranges that take in a whole code book.
constexpr uint32_t MaxId = 4294967295u;
// Two users adding in the same millisecond draw the same identifier; the
// second draws again, a bounded number of times.
constexpr int NewIdAttempts = 5;

// CompanyWizards links its columns to indices by the same texts, typed out there, so a renamed
// index has to be changed in both places.
const QString IndexId = QStringLiteral("Id");
const QString IndexName = QStringLiteral("Name");
const QString IndexFirstName = QStringLiteral("FirstName");
const QString IndexPublicID = QStringLiteral("PublicID");
const QString IndexIC = QStringLiteral("IC");
const QString IndexRC = QStringLiteral("RC");

// Captions hold Czech letters and are read as UTF-8; the field names are plain ASCII, for which
// Latin-1 is enough.
TidaField F(const char* Name, TidaFieldType Type, int Size, const char* Caption, TidaFieldMode Mode = fmData)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, Mode, QString::fromUtf8(Caption));
}

// The defaults describe a plain column, so the lists below state just what differs. Among the
// company columns, Name alone is marked as the default index.
TWizardField W(const char* Name, TWizardVisible Visible, TWizardDataType Type = wtUnchanged, int Width = 0,
               const char* LinkIndex = "", bool DefaultIndex = false, const QString& Params = QString(),
               TAgregationType Agregation = agList, int Position = 0, bool ReadOnly = false)
{
    return TWizardField::Make(QString::fromLatin1(Name), Type, Params, Visible, QString::fromLatin1(LinkIndex),
                              DefaultIndex, QString(), Width, waDefault, Agregation, Position, ReadOnly, wfNone,
                              false, QString());
}

} // namespace

// The place in this list is the field number, which RecToRecord, RecordToRec, AddWithNewId,
// ExistsOnly and Clear write as bare figures: Id is 3, Comment is 36. CompanyWizards follows the
// same order. A field put in between shifts what comes after it, and those places have to move
// along. Select at 41 is calculated; the stored fields are 0 to 40.
const TidaFields& CompanyFields()
{
    static const TidaFields fields = MakeIdaFields({
        F("CodeBookName", idaUniString, 32, "Jméno číselníku"),
        F("CodeBookCaption", idaUniString, 64, "Popis číselníku"),
        F("Active", idaBoolean, 0, "Aktivní"),
        F("Id", idaWord32, 0, "ID"),
        F("Type", idaByte, 0, "Typ firmy"),
        F("Name", idaUniString, 200, "Název"),
        F("ShortName", idaUniString, 20, "Zkratka"),
        F("NamePrefix", idaUniString, 20, "Titul"),
        F("FirstName", idaUniString, 20, "Křestní"),
        F("LastName", idaUniString, 20, "Příjmení"),
        F("NameSuffix", idaUniString, 20, "Za příjmením"),
        F("PublicID", idaWord32, 0, "Veřejné ID"),
        F("MainId", idaWord32, 0, "Odkaz na Id hlavní firmy"),
        F("IC", idaUniString, 10, "IČ"),
        F("RC", idaUniString, 10, "Rodné číslo"),
        F("Birthday", idaDate, 0, "Datum narození"),
        F("DIC", idaUniString, 12, "DIČ"),
        F("IdDataBox", idaUniString, 10, "ID datové schránky"),
        F("Street", idaUniString, 50, "Ulice"),
        F("DescriptiveNumber", idaUniString, 10, "Číslo popisné"),
        F("OrientationNumber", idaUniString, 10, "Číslo orientační"),
        F("POBox", idaUniString, 10, "P.O.Box"),
        F("Village", idaUniString, 50, "Obec"),
        F("District", idaUniString, 50, "Část obce"),
        F("PSC", idaUniString, 6, "PSČ"),
        F("Country", idaUniString, 50, "Stát"),
        F("Phone_1", idaUniString, 17, "Telefon"),
        F("Phone_2", idaUniString, 17, "Telefon 2"),
        F("Fax", idaUniString, 17, "Fax"),
        F("Email_1", idaUniString, 50, "E-mail"),
        F("Email_2", idaUniString, 50, "E-mail 2"),
        F("URL", idaUniString, 100, "Webová stránka"),
        F("BankName", idaUniString, 50, "Název banky"),
        F("BankCode", idaUniString, 4, "Kód banky"),
        F("BankAccountPrefix", idaUniString, 6, "Předčíslí účtu"),
        F("BankAccountNumber", idaUniString, 10, "Číslo účtu"),
        F("Comment", idaUniText, 0, "Poznámky"),
        F("CreationTime", idaDateTime, 0, "Datum založení"),
        F("CreationUser", idaWord32, 0, "Založil"),
        F("UpdateTime", idaDateTime, 0, "Datum změny"),
        F("UpdateUser", idaWord32, 0, "Změnil"),
        F("Select", idaBoolean, 0, "Výběr", fmCalculated),
    });
    return fields;
}

// The keys all start with CodeBookName, so lookups and ranges stay within one code book. Key
// values are matched by place, so callers have to list them in the order given here; for the
// FirstName index that is first name, last name, prefix, suffix.
const TidaIndices& CompanyIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexId, "CodeBookName;Id", "ID", true, true, false, false),
        TidaIndex::Make(IndexName, "CodeBookName;Name", "Název", false, false, false, false),
        TidaIndex::Make(IndexFirstName, "CodeBookName;FirstName;LastName;NamePrefix;NameSuffix", "Křestní Příjmení",
                        false, false, false, false),
        TidaIndex::Make("LastName", "CodeBookName;LastName;FirstName;NamePrefix;NameSuffix", "Příjmení, Křestní",
                        false, false, false, false),
        TidaIndex::Make(IndexPublicID, "CodeBookName;PublicID", "Veřejné ID", false, false, false, false),
        TidaIndex::Make(IndexIC, "CodeBookName;IC", "IČ", false, false, false, false),
        TidaIndex::Make(IndexRC, "CodeBookName;RC", "Rodné číslo", false, false, false, false),
    });
    return indices;
}

// Built once, on the first call, and shared afterwards. StoredProcedure picks an entry by field
// index, so the order must stay that of CompanyFields, with the hidden columns kept in their
// places.
const TWizardFields& CompanyWizards()
{
    static const TWizardFields wizards = [] {
        // The type column gets its choices as comma text, where item 2 reads "2=" and the name at
        // place 2 of CompanyTypeNames. The quotes keep a name with a comma or a blank in one
        // piece. CompanyColumnValue splits the text again to turn a stored number into its name.
        QStringList types;
        for (int i = 0; i < int(CompanyTypeNames.size()); ++i)
            types << u'"' + QString::number(i) + u'=' + CompanyTypeNames[size_t(i)] + u'"';
        return TWizardFields{
            W("CodeBookName", wvNever),
            W("CodeBookCaption", wvNever),
            W("Active", wvHide),
            W("Id", wvNever),
            W("Type", wvHide, wtItems, 0, "", false, types.join(u',')),
            W("Name", wvShow, wtUnchanged, 0, "Name", true),
            W("ShortName", wvHide),
            W("NamePrefix", wvHide, wtUnchanged, 70),
            W("FirstName", wvHide, wtUnchanged, 100, "FirstName"),
            W("LastName", wvHide, wtUnchanged, 100, "LastName"),
            W("NameSuffix", wvHide, wtUnchanged, 70),
            W("PublicID", wvNever),
            W("MainId", wvNever, wtUnchanged, 0, "", false, QString(), agList, 0, true),
            W("IC", wvShow, wtUnchanged, 0, "IC"),
            W("RC", wvShow, wtUnchanged, 0, "RC"),
            W("Birthday", wvHide),
            W("DIC", wvHide),
            W("IdDataBox", wvHide),
            W("Street", wvShow),
            W("DescriptiveNumber", wvShow),
            W("OrientationNumber", wvShow),
            W("POBox", wvHide),
            W("Village", wvShow),
            W("District", wvHide),
            W("PSC", wvShow),
            W("Country", wvHide),
            W("Phone_1", wvShow),
            W("Phone_2", wvHide),
            W("Fax", wvHide),
            W("Email_1", wvShow),
            W("Email_2", wvHide),
            W("URL", wvHide),
            W("BankName", wvHide),
            W("BankCode", wvHide),
            W("BankAccountPrefix", wvHide),
            W("BankAccountNumber", wvHide),
            W("Comment", wvHide),
            W("CreationTime", wvHide, wtCreationTime, 0, "", false, QString(), agInterval),
            W("CreationUser", wvHide, wtCreationUser, 0, "", false, QString(), agCase),
            W("UpdateTime", wvHide, wtUpdateTime, 0, "", false, QString(), agInterval),
            W("UpdateUser", wvHide, wtUpdateUser, 0, "", false, QString(), agCase),
            W("Select", wvNever, wtSelect, 20, "", false, QString(), agList, 1, true),
        };
    }();
    return wizards;
}

// Code has the same width of 4 as BankCode in CompanyFields, so a code taken from here fits into a
// company record.
const TidaFields& BankFields()
{
    static const TidaFields fields = MakeIdaFields({
        F("Code", idaUniString, 4, "BANIS kód"),
        F("Name", idaUniString, 80, "Název"),
        F("Swift", idaUniString, 11, "SWIFT kód"),
    });
    return fields;
}

// No code book leads these keys, unlike those of the company table: a bank table is a single list.
const TidaIndices& BankIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("Code", "Code", "BANIS kód", true, true, false, false),
        TidaIndex::Make("Name", "Name", "Název", false, true, false, false),
        TidaIndex::Make("Swift", "Swift", "SWIFT kód", false, false, false, false),
    });
    return indices;
}

const TWizardFields& BankWizards()
{
    static const TWizardFields wizards{W("Code", wvShow, wtUnchanged, 50, "Code"),
                                       W("Name", wvShow, wtUnchanged, 320, "Name"),
                                       W("Swift", wvHide, wtUnchanged, 0, "Swift")};
    return wizards;
}

// Gives no owner and no application name, in contrast to TCompanyFile::TableInfo.
TidaTableInfo BankTableInfo()
{
    return TidaTableInfo::Make(ftUndetermined, TVersion::Make(1, 0), 12);
}

// Builds a text block with one entry per line in a fixed order; CR LF ends each line, the last one
// included. Street, village and account are put together from their parts before they are handed
// to AddStampLine.
QString AsStamp(const TCompanyRec& Rec)
{
    QStringList lines;
    AddStampLine(QString(), Rec.Name, lines);
    AddStampLine(QString(), Rec.PersonName.FullName(), lines);
    AddStampLine(QStringLiteral("IČ"), Rec.IC, lines);
    AddStampLine(QStringLiteral("r.č."), Rec.RC, lines);
    AddStampLine(QStringLiteral("DIČ"), Rec.DIC, lines);
    AddStampLine(QStringLiteral("box"), Rec.IdDataBox, lines);
    QString street = Rec.Street;
    // The house numbers are joined to the street and are left out when there is none. Street
    // "Dlouhá" with 12 and 5 gives "Dlouhá 12/5".
    if (!street.isEmpty()) {
        if (!Rec.DescriptiveNumber.isEmpty())
            street += u' ' + Rec.DescriptiveNumber;
        if (!Rec.OrientationNumber.isEmpty())
            street += u'/' + Rec.OrientationNumber;
    }
    AddStampLine(QString(), street, lines);
    QString village = Rec.Village;
    // A district stands behind its village, as in "Lhota - Dolní", and is dropped when no village
    // is given.
    if (!village.isEmpty() && !Rec.District.isEmpty())
        village += QStringLiteral(" - ") + Rec.District;
    AddStampLine(QString(), village, lines);
    AddStampLine(QStringLiteral("PSČ"), Rec.PSC.trimmed(), lines);
    AddStampLine(QStringLiteral("tel."), Rec.Phone_1, lines);
    AddStampLine(QStringLiteral("tel."), Rec.Phone_2, lines);
    AddStampLine(QStringLiteral("fax"), Rec.Fax, lines);
    AddStampLine(QStringLiteral("mail"), Rec.Email_1, lines);
    AddStampLine(QStringLiteral("mail"), Rec.Email_2, lines);
    AddStampLine(QStringLiteral("www"), Rec.URL, lines);
    QString account;
    // A bank code without number and prefix prints nothing. Prefix 19, number 123 and code 4567
    // give 19-123/4567; without the prefix the result is 123/4567.
    if (!Rec.Bank.AccountNumber.isEmpty() || !Rec.Bank.AccountPrefix.isEmpty()) {
        if (!Rec.Bank.AccountPrefix.isEmpty())
            account = Rec.Bank.AccountPrefix + u'-';
        account += Rec.Bank.AccountNumber;
        if (!Rec.Bank.Code.isEmpty())
            account += u'/' + Rec.Bank.Code;
    }
    AddStampLine(QStringLiteral("č.ú"), account, lines);
    QString result;
    for (const QString& line : lines)
        result += line + QStringLiteral("\r\n");
    return result;
}

// ---------------------------------------------------------------- creation

TidaTableInfo TCompanyFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftCompany, CompanyTableVersion, CompanyRecordSize, Owner, AppName);
}

namespace {

// The rights to create and to restructure go on top of the checks. The first Open and Attach use
// this set.
TidaTableOpenOptions CompanyOpenOptions()
{
    return IdaTableChecks({ooCanCreate, ooCanRestructure});
}

} // namespace

// Fills in the default session and the application's owner and name, and leaves the opening to the
// full form of Open.
ICompanyFilePtr TCompanyFile::Open(const QString& DatabaseName, const QString& TableName, const QString& Password,
                                   TIdaError& Error)
{
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TCompanyFile.Open"), cmiAsc | cmiIda))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    return Open(Map->GetIda()->GetDefaultSession(), DatabaseName, TableName, Password, asc->GetAppOwner(),
                asc->GetAppName(), CompanyOpenOptions(), Error);
}

// Differs from the first Open in the options: the checks are passed without the rights to create
// and to restructure, for a table that has to exist in its present form already.
ICompanyFilePtr TCompanyFile::PublicOpen(const QString& DatabaseName, const QString& TableName,
                                         const QString& Password, TIdaError& Error)
{
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TCompanyFile.Open"), cmiAsc | cmiIda))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    return Open(Map->GetIda()->GetDefaultSession(), DatabaseName, TableName, Password, asc->GetAppOwner(),
                asc->GetAppName(), IdaTableChecks(), Error);
}

// The form that does the opening for the other two. It needs the database manager alone, since
// owner and application name come from the caller.
ICompanyFilePtr TCompanyFile::Open(const QString& Session, const QString& Database, const QString& TableName,
                                   const QString& Password, uint32_t Owner, const QString& AppName,
                                   TidaTableOpenOptions OpenOptions, TIdaError& Error)
{
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TCompanyFile.Open"), cmiIda))
        return nullptr;
    try {
        // Cleared once the interfaces are known to be there, so that idaNotImplemented does not
        // linger into the opening itself.
        Error = TIdaError();
        return TIdaFile::Open<TCompanyFile>(Map->GetIda()->GetSession(Session), Database, TableName, Password,
                                            CompanyFields(), CompanyIndices(), TableInfo(Owner, AppName), OpenOptions,
                                            Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// Has no Error to fill, so a missing interface shows as a null result alone.
ICompanyFilePtr TCompanyFile::Attach(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    if (!CheckMapInterfaces(QStringLiteral("TCompanyFile.Attach"), cmiAsc | cmiIda))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return TIdaFile::Attach<TCompanyFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName,
                                          Password, CompanyFields(), CompanyIndices(),
                                          TableInfo(asc->GetAppOwner(), asc->GetAppName()), CompanyOpenOptions());
}

// ---------------------------------------------------------------- record memory

void TCompanyFile::RecToRecord(const TCompanyRec& Rec, void* Record) const
{
    // Writes fields 0 to 40 by position and must stay the mirror of RecordToRec. Id goes in as it
    // is; for a new record that is 0, and AddWithNewId puts the drawn number over it. Needs FTable
    // open, so it is called inside a work bracket.
    IidaDataSource& t = *FTable;
    t.SetValue(Record, 0, Rec.CodeBookName);
    t.SetValue(Record, 1, Rec.CodeBookCaption);
    t.SetValue(Record, 2, Rec.Active);
    t.SetValue(Record, 3, QVariant::fromValue(Rec.Id));
    t.SetValue(Record, 4, int(Rec.Type));
    t.SetValue(Record, 5, Rec.Name);
    t.SetValue(Record, 6, Rec.ShortName);
    t.SetValue(Record, 7, Rec.PersonName.Prefix);
    t.SetValue(Record, 8, Rec.PersonName.First);
    t.SetValue(Record, 9, Rec.PersonName.Last);
    t.SetValue(Record, 10, Rec.PersonName.Suffix);
    t.SetValue(Record, 11, QVariant::fromValue(Rec.PublicID));
    t.SetValue(Record, 12, QVariant::fromValue(Rec.MainId));
    t.SetValue(Record, 13, Rec.IC);
    t.SetValue(Record, 14, Rec.RC);
    t.SetValue(Record, 15, Rec.Birthday);
    t.SetValue(Record, 16, Rec.DIC);
    t.SetValue(Record, 17, Rec.IdDataBox);
    t.SetValue(Record, 18, Rec.Street);
    t.SetValue(Record, 19, Rec.DescriptiveNumber);
    t.SetValue(Record, 20, Rec.OrientationNumber);
    t.SetValue(Record, 21, Rec.POBox);
    t.SetValue(Record, 22, Rec.Village);
    t.SetValue(Record, 23, Rec.District);
    t.SetValue(Record, 24, Rec.PSC);
    t.SetValue(Record, 25, Rec.Country);
    t.SetValue(Record, 26, Rec.Phone_1);
    t.SetValue(Record, 27, Rec.Phone_2);
    t.SetValue(Record, 28, Rec.Fax);
    t.SetValue(Record, 29, Rec.Email_1);
    t.SetValue(Record, 30, Rec.Email_2);
    t.SetValue(Record, 31, Rec.URL);
    t.SetValue(Record, 32, Rec.Bank.Name);
    t.SetValue(Record, 33, Rec.Bank.Code);
    t.SetValue(Record, 34, Rec.Bank.AccountPrefix);
    t.SetValue(Record, 35, Rec.Bank.AccountNumber);
    t.SetValue(Record, 36, Rec.Comment);
    t.SetValue(Record, 37, Rec.History.CreationTime);
    t.SetValue(Record, 38, QVariant::fromValue(Rec.History.CreationUser));
    t.SetValue(Record, 39, Rec.History.UpdateTime);
    t.SetValue(Record, 40, QVariant::fromValue(Rec.History.UpdateUser));
}

// Rec is overwritten field by field, and nothing of its former content is meant to survive. A
// field added to TCompanyRec but not here would keep the value of the previous record in FScratch,
// which is reused from one lookup to the next.
void TCompanyFile::RecordToRec(const void* Record, TCompanyRec& Rec) const
{
    IidaDataSource& t = *FTable;
    auto s = [&](int i) { return t.GetTrueValue(Record, i).toString(); };
    Rec.CodeBookName = s(0);
    Rec.CodeBookCaption = s(1);
    Rec.Active = t.GetTrueValue(Record, 2).toBool();
    Rec.Id = t.GetTrueValue(Record, 3).toUInt();
    const int type = t.GetTrueValue(Record, 4).toInt();
    // A type byte outside the four types reads as "not stated".
    Rec.Type = type >= int(TCompanyType::ctNone) && type <= int(TCompanyType::ctPO) ? TCompanyType(type)
                                                                                 : TCompanyType::ctNone;
    Rec.Name = s(5);
    Rec.ShortName = s(6);
    Rec.PersonName.Prefix = s(7);
    Rec.PersonName.First = s(8);
    Rec.PersonName.Last = s(9);
    Rec.PersonName.Suffix = s(10);
    Rec.PublicID = t.GetTrueValue(Record, 11).toUInt();
    Rec.MainId = t.GetTrueValue(Record, 12).toUInt();
    Rec.IC = s(13);
    Rec.RC = s(14);
    Rec.Birthday = t.GetTrueValue(Record, 15).toDouble();
    Rec.DIC = s(16);
    Rec.IdDataBox = s(17);
    Rec.Street = s(18);
    Rec.DescriptiveNumber = s(19);
    Rec.OrientationNumber = s(20);
    Rec.POBox = s(21);
    Rec.Village = s(22);
    Rec.District = s(23);
    Rec.PSC = s(24);
    Rec.Country = s(25);
    Rec.Phone_1 = s(26);
    Rec.Phone_2 = s(27);
    Rec.Fax = s(28);
    Rec.Email_1 = s(29);
    Rec.Email_2 = s(30);
    Rec.URL = s(31);
    Rec.Bank.Name = s(32);
    Rec.Bank.Code = s(33);
    Rec.Bank.AccountPrefix = s(34);
    Rec.Bank.AccountNumber = s(35);
    Rec.Comment = s(36);
    Rec.History.CreationTime = t.GetTrueValue(Record, 37).toDouble();
    Rec.History.CreationUser = t.GetTrueValue(Record, 38).toUInt();
    Rec.History.UpdateTime = t.GetTrueValue(Record, 39).toDouble();
    Rec.History.UpdateUser = t.GetTrueValue(Record, 40).toUInt();
}

// ---------------------------------------------------------------- records

bool TCompanyFile::KeyOf(const TCompanyRec& Rec, QString& Index, QVariantList& Key)
{
    // The first filled field decides, in the order Id, Name, PublicID, IC, RC, and the later ones
    // are ignored. A record with Id 0, no name and PublicID 7 is sought by its code book and 7.
    // With nothing filled there is no key, and the callers give up before they open the table.
    if (Rec.Id != 0) {
        Index = IndexId;
        Key = {Rec.CodeBookName, QVariant::fromValue(Rec.Id)};
    } else if (!Rec.Name.isEmpty()) {
        Index = IndexName;
        Key = {Rec.CodeBookName, Rec.Name};
    } else if (Rec.PublicID != 0) {
        Index = IndexPublicID;
        Key = {Rec.CodeBookName, QVariant::fromValue(Rec.PublicID)};
    } else if (!Rec.IC.isEmpty()) {
        Index = IndexIC;
        Key = {Rec.CodeBookName, Rec.IC};
    } else if (!Rec.RC.isEmpty()) {
        Index = IndexRC;
        Key = {Rec.CodeBookName, Rec.RC};
    } else {
        return false;
    }
    return true;
}

// Rec is both the question and the answer: its filled field picks the index, and a hit overwrites
// the whole of it. On a miss it stays as it was.
bool TCompanyFile::RecordRead(TCompanyRec& Rec, bool WithBlobs)
{
    QString index;
    QVariantList key;
    if (!KeyOf(Rec, index, key))
        return false;
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(index);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF(key, rec.Data(), WithBlobs))
        return false;
    RecordToRec(rec.Data(), Rec);
    return true;
}

// Expects FTable open and Record filled apart from field 3, as RecordWrite leaves them. On success
// Rec.Id and Record both carry the new number; once the attempts have failed both are set back to
// 0, so the caller can try again with the same record.
bool TCompanyFile::AddWithNewId(TCompanyRec& Rec, void* Record)
{
    // The identifier is drawn and the record added in one write transaction:
    // a second writer that drew the same one meets the unique key and draws again.
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db)
        return false;
    uint32_t previous = 0;
    for (int attempt = 0; attempt < NewIdAttempts; ++attempt) {
        // A transaction that cannot start ends the attempts, since drawing another number would
        // not help.
        if (!db->TransactionStart(false))
            break;
        uint32_t id = 0;
        FTable->SetActiveIndex(IndexId);
        // Numbers found in the table are passed over before anything is written. previous lives
        // outside the attempts, so a number that collided is made known to the next draw.
        do {
            id = GetUniqueNumber(previous);
            previous = id;
        } while (FTable->SeekF({Rec.CodeBookName, QVariant::fromValue(id)}, true));
        FTable->SetValue(Record, 3, QVariant::fromValue(id));
        // The commit is part of the condition: Rec does not get the number before the record is
        // stored for good.
        if (FTable->RecordAdd(Record) && db->TransactionCommit()) {
            Rec.Id = id;
            return true;
        }
        // Taken before the rollback, which could replace the last error.
        const TIdaError error = FTable->GetLastError();
        if (db->TransactionInProgress())
            db->TransactionRollback();
        // A key violation means that another writer was faster, and a new number can cure that.
        // Other errors end the attempts.
        if (error.DbResult != nxeKeyViolation)
            break;
    }
    FTable->SetValue(Record, 3, 0u);
    Rec.Id = 0;
    return false;
}

// Replaces the record of the same code book and Id, or adds one. Rec is not const because a record
// added with Id 0 gets its new number back in it.
bool TCompanyFile::RecordWrite(TCompanyRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    // old receives the stored state, blobs included, for the archive. rec holds the new values
    // before the search, so the two need separate buffers.
    TidaRecordBuffer old(FTable);
    TidaRecordBuffer rec(FTable);
    RecToRecord(Rec, rec.Data());
    // The archive is optional; without a registry or an archive the write goes on and just leaves
    // no trace there.
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (FTable->RecordFindF({Rec.CodeBookName, QVariant::fromValue(Rec.Id)}, old.Data(), true)) {
        if (!FTable->RecordModify(rec.Data(), true))
            return false;
        if (archive)
            archive->MemoryDb(FTable, TGrfIdt(), old.Data(), rec.Data());
        return true;
    }
    bool added = false;
    // Id 0 asks for a new number. Another Id that is not in the table is kept as given.
    if (Rec.Id == 0)
        added = AddWithNewId(Rec, rec.Data());
    else
        added = FTable->RecordAdd(rec.Data());
    // The null in place of the old record marks an addition, as a null new record marks a removal
    // in RecordDelete. By now rec holds the drawn number, because AddWithNewId wrote it into the
    // same memory.
    if (added && archive)
        archive->MemoryDb(FTable, TGrfIdt(), nullptr, rec.Data());
    return added;
}

// Unlike RecordWrite it adds nothing: a missing record gives false. It goes by code book and Id
// without KeyOf, so a record with Id 0 is not sought by its name instead.
bool TCompanyFile::RecordModify(const TCompanyRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer old(FTable);
    if (!FTable->RecordFindF({Rec.CodeBookName, QVariant::fromValue(Rec.Id)}, old.Data(), true))
        return false;
    TidaRecordBuffer rec(FTable);
    RecToRecord(Rec, rec.Data());
    if (!FTable->RecordModify(rec.Data(), true))
        return false;
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryDb(FTable, TGrfIdt(), old.Data(), rec.Data());
    return true;
}

// Goes by KeyOf, so without an Id the name or a later field picks the record; a call removes a
// single one. The record is read with its blobs before it is deleted, since the archive is given
// its content afterwards.
bool TCompanyFile::RecordDelete(const TCompanyRec& Rec)
{
    QString index;
    QVariantList key;
    if (!KeyOf(Rec, index, key))
        return false;
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(index);
    TidaRecordBuffer old(FTable);
    if (!FTable->RecordFindF(key, old.Data(), true) || !FTable->RecordDelete())
        return false;
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryDb(FTable, TGrfIdt(), old.Data(), nullptr);
    return true;
}

bool TCompanyFile::RecordExists(const TCompanyRec& Rec)
{
    QString index;
    QVariantList key;
    return KeyOf(Rec, index, key) && SeekKey(index, key);
}

// Counts Ids from 1 up, so a record with Id 0 is left out, whereas Clear and ReadRecords start
// their ranges at 0.
int TCompanyFile::RecordCount(const QString& CodeBookName)
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(IndexId);
    if (!FTable->RangeApplyF({CodeBookName, 1u}, {CodeBookName, MaxId}))
        return 0;
    return std::max(FTable->GetRecordCount(), 0);
}

// Counts over the code books together. Here -1 tells a table that cannot open from an empty one;
// the count for a single code book gives 0 in both cases.
int TCompanyFile::RecordCount()
{
    const auto work = Work();
    return FTable ? FTable->GetRecordCount() : -1;
}

// Works in two passes: the ids in the range are gathered first and the records deleted afterwards,
// so that deleting does not disturb the walk. The archive is not told about these deletions,
// unlike in RecordDelete.
bool TCompanyFile::Clear(const QString& CodeBookName)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    if (!FTable->RangeApplyF({CodeBookName, 0u}, {CodeBookName, MaxId}))
        return false;
    std::vector<uint32_t> ids;
    TidaRecordBuffer rec(FTable);
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        // The buffer serves the whole walk, so it is emptied before the next record is read into
        // it.
        FTable->RecordNull(rec.Data());
        if (FTable->RecordRead(rec.Data(), false))
            ids.push_back(FTable->GetTrueValue(rec.Data(), 3).toUInt());
    }
    // The range has served its purpose once the ids are known; the deletions below find their
    // records by the full key on the same index.
    FTable->RangeClear();
    // The whole code book goes or nothing does.
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db || !db->TransactionStart(false))
        return false;
    bool ok = true;
    // The first record that cannot be found or deleted stops the loop, and the rollback below
    // brings back those deleted before it.
    for (size_t i = 0; ok && i < ids.size(); ++i) {
        FTable->RecordNull(rec.Data());
        ok = FTable->RecordFindF({CodeBookName, QVariant::fromValue(ids[i])}, rec.Data(), false) &&
             FTable->RecordDelete();
    }
    if (ok && db->TransactionCommit())
        return true;
    // A failed commit may have ended the transaction already, hence the test before the rollback.
    if (db->TransactionInProgress())
        db->TransactionRollback();
    return false;
}

bool TCompanyFile::Clear()
{
    const auto work = Work();
    return FTable && FTable->Clear();
}

// ---------------------------------------------------------------- lookups

bool TCompanyFile::FindScratch(const QString& Index, const QVariantList& Key)
{
    // Leaves the hit in FScratch, which the getters share, so its content lasts until the next
    // hit. After a miss the former record is still there, so callers have to go by the answer. No
    // bracket is opened here; the caller must hold one.
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF(Key, rec.Data(), false))
        return false;
    RecordToRec(rec.Data(), FScratch);
    return true;
}

// Without OnlyActive a direct find on the key is enough. With it, the first record of that key may
// be inactive and a later one active, so the range of equal keys is filtered and the first record
// left gives the Id. Id is 0 whenever the answer is false.
bool TCompanyFile::ExistsOnly(const QString& Index, const QVariantList& Key, bool OnlyActive, uint32_t& Id)
{
    Id = 0;
    const auto work = Work();
    if (!FTable)
        return false;
    if (!OnlyActive) {
        if (!FindScratch(Index, Key))
            return false;
        Id = FScratch.Id;
        return true;
    }
    FTable->SetActiveIndex(Index);
    // Set up before the range and the filter are applied, so that a failure halfway leaves neither
    // of them on. Left on, they would hide the other records from later lookups.
    const auto cleanup = qScopeGuard([this] {
        FTable->FilterRemove(QStringLiteral("Active"));
        FTable->RangeClear();
    });
    if (!FTable->RangeApplyF(Key, Key) || !FTable->FilterApply(QStringLiteral("Active"), QStringLiteral("Active = True")))
        return false;
    if (FTable->GetRecordCount() <= 0 || !FTable->First())
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordRead(rec.Data(), false))
        return false;
    Id = FTable->GetTrueValue(rec.Data(), 3).toUInt();
    return true;
}

// Existence is settled by the seek, without reading a record, so FScratch stays as it was.
bool TCompanyFile::SeekKey(const QString& Index, const QVariantList& Key)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    return FTable->SeekF(Key, true);
}

bool TCompanyFile::IdExists(const QString& CodeBookName, uint32_t Id)
{
    return SeekKey(IndexId, {CodeBookName, QVariant::fromValue(Id)});
}

// The short form asks among active and inactive records alike and drops the Id. It goes through
// FindScratch, so a hit replaces the content of FScratch; the short forms for person name, IC and
// RC do the same.
bool TCompanyFile::NameExists(const QString& CodeBookName, const QString& Name)
{
    uint32_t id = 0;
    return NameExists(CodeBookName, Name, false, id);
}

bool TCompanyFile::NameExists(const QString& CodeBookName, const QString& Name, bool OnlyActive, uint32_t& Id)
{
    return ExistsOnly(IndexName, {CodeBookName, Name}, OnlyActive, Id);
}

bool TCompanyFile::PersonNameExists(const QString& CodeBookName, const TUserName& PersonName)
{
    uint32_t id = 0;
    return PersonNameExists(CodeBookName, PersonName, false, id);
}

bool TCompanyFile::PersonNameExists(const QString& CodeBookName, const TUserName& PersonName, bool OnlyActive,
                                    uint32_t& Id)
{
    const QVariantList full{CodeBookName, PersonName.First, PersonName.Last, PersonName.Prefix, PersonName.Suffix};
    // The full key asks for the suffix exactly, so an empty one matches records without a suffix.
    // That holds when inactive records count too, or when a suffix is given.
    if (!OnlyActive || !PersonName.Suffix.isEmpty())
        return ExistsOnly(IndexFirstName, full, OnlyActive, Id);
    // Any suffix: the range holds the first four key fields alone, so that
    // a suffix sorting after any bound text still falls in it.
    return ExistsOnly(IndexFirstName, {CodeBookName, PersonName.First, PersonName.Last, PersonName.Prefix}, true, Id);
}

bool TCompanyFile::PublicIDExists(const QString& CodeBookName, uint32_t PublicID)
{
    return SeekKey(IndexPublicID, {CodeBookName, QVariant::fromValue(PublicID)});
}

bool TCompanyFile::ICExists(const QString& CodeBookName, const QString& IC)
{
    uint32_t id = 0;
    return ICExists(CodeBookName, IC, false, id);
}

bool TCompanyFile::ICExists(const QString& CodeBookName, const QString& IC, bool OnlyActive, uint32_t& Id)
{
    return ExistsOnly(IndexIC, {CodeBookName, IC}, OnlyActive, Id);
}

bool TCompanyFile::RCExists(const QString& CodeBookName, const QString& RC)
{
    uint32_t id = 0;
    return RCExists(CodeBookName, RC, false, id);
}

bool TCompanyFile::RCExists(const QString& CodeBookName, const QString& RC, bool OnlyActive, uint32_t& Id)
{
    return ExistsOnly(IndexRC, {CodeBookName, RC}, OnlyActive, Id);
}

// Forms the whole body of a getter, so nothing can follow it there. OTHERWISE is evaluated after a
// miss alone, which spares building a text that is not needed. KEY stands in parentheses at each
// use, since the preprocessor would take the commas of a braced list for separators of arguments.
// The result is made before the bracket closes, while FScratch still holds this hit.
#define KARBO_LOOKUP(INDEX, KEY, FOUND, OTHERWISE)                                                                     \
    const auto work = Work();                                                                                          \
    return FindScratch(INDEX, KEY) ? (FOUND) : (OTHERWISE)

// 0 stands for "not found" here and in the two getters below, in line with RecordWrite, where Id 0
// means a record without a number.
uint32_t TCompanyFile::GetIdFromName(const QString& CodeBookName, const QString& Name)
{
    KARBO_LOOKUP(IndexName, (QVariantList{CodeBookName, Name}), FScratch.Id, 0u);
}

uint32_t TCompanyFile::GetIdFromPublicID(const QString& CodeBookName, uint32_t PublicID)
{
    KARBO_LOOKUP(IndexPublicID, (QVariantList{CodeBookName, QVariant::fromValue(PublicID)}), FScratch.Id, 0u);
}

uint32_t TCompanyFile::GetIdFromIC(const QString& CodeBookName, const QString& IC)
{
    KARBO_LOOKUP(IndexIC, (QVariantList{CodeBookName, IC}), FScratch.Id, 0u);
}

// An Id that is set but unknown gives NotFound as a format filled with that number; Id 0 counts as
// nothing entered and gives an empty text. The other getters with NotFound keep the same rule for
// their own key, such as an empty IC or a PublicID of 0.
QString TCompanyFile::GetName(const QString& CodeBookName, uint32_t Id, const QString& NotFound)
{
    KARBO_LOOKUP(IndexId, (QVariantList{CodeBookName, QVariant::fromValue(Id)}), FScratch.Name,
                 Id == 0 ? QString() : Format(NotFound, {TVarRec(int64_t(Id))}));
}

QString TCompanyFile::GetNameFromPersonName(const QString& CodeBookName, const TUserName& PersonName,
                                            const QString& NotFound)
{
    // Needed twice after a miss: to see whether a name was given at all, and as the argument of
    // the NotFound text.
    const QString full = PersonName.FullName();
    KARBO_LOOKUP(IndexFirstName,
                 (QVariantList{CodeBookName, PersonName.First, PersonName.Last, PersonName.Prefix, PersonName.Suffix}),
                 FScratch.Name, full.isEmpty() ? QString() : Format(NotFound, {TVarRec(full)}));
}

QString TCompanyFile::GetNameFromPublicID(const QString& CodeBookName, uint32_t PublicID, const QString& NotFound)
{
    KARBO_LOOKUP(IndexPublicID, (QVariantList{CodeBookName, QVariant::fromValue(PublicID)}), FScratch.Name,
                 PublicID == 0 ? QString() : Format(NotFound, {TVarRec(int64_t(PublicID))}));
}

QString TCompanyFile::GetNameFromIC(const QString& CodeBookName, const QString& IC, const QString& NotFound)
{
    KARBO_LOOKUP(IndexIC, (QVariantList{CodeBookName, IC}), FScratch.Name,
                 IC.isEmpty() ? QString() : Format(NotFound, {TVarRec(IC)}));
}

QString TCompanyFile::GetNameFromRC(const QString& CodeBookName, const QString& RC, const QString& NotFound)
{
    KARBO_LOOKUP(IndexRC, (QVariantList{CodeBookName, RC}), FScratch.Name,
                 RC.isEmpty() ? QString() : Format(NotFound, {TVarRec(RC)}));
}

// Default comes back exactly as given, without the formatting that NotFound gets in GetName. The
// same holds for the getters with Default that follow.
QString TCompanyFile::GetShortName(const QString& CodeBookName, uint32_t Id, const QString& Default)
{
    KARBO_LOOKUP(IndexId, (QVariantList{CodeBookName, QVariant::fromValue(Id)}), FScratch.ShortName, Default);
}

QString TCompanyFile::GetPersonName(const QString& CodeBookName, uint32_t Id, const QString& Default)
{
    KARBO_LOOKUP(IndexId, (QVariantList{CodeBookName, QVariant::fromValue(Id)}), FScratch.PersonName.FullName(),
                 Default);
}

QString TCompanyFile::GetIC(const QString& CodeBookName, uint32_t Id, const QString& Default)
{
    KARBO_LOOKUP(IndexId, (QVariantList{CodeBookName, QVariant::fromValue(Id)}), FScratch.IC, Default);
}

QString TCompanyFile::GetICFromPublicID(const QString& CodeBookName, uint32_t PublicID, const QString& Default)
{
    KARBO_LOOKUP(IndexPublicID, (QVariantList{CodeBookName, QVariant::fromValue(PublicID)}), FScratch.IC, Default);
}

QString TCompanyFile::GetICFromName(const QString& CodeBookName, const QString& Name, const QString& Default)
{
    KARBO_LOOKUP(IndexName, (QVariantList{CodeBookName, Name}), FScratch.IC, Default);
}

// 0 is the answer both for an unknown Id and for a record that has no public id.
uint32_t TCompanyFile::GetPublicID(const QString& CodeBookName, uint32_t Id)
{
    KARBO_LOOKUP(IndexId, (QVariantList{CodeBookName, QVariant::fromValue(Id)}), FScratch.PublicID, 0u);
}

#undef KARBO_LOOKUP

// Adds the code books of this table to List as name=caption lines without clearing it, so the
// lists of several files can be merged. A line of the same name, compared with case, takes the
// caption found here. If one name occurs with two captions, the row read later wins.
bool TCompanyFile::GetCodeBookList(QStringList* List)
{
    if (!List)
        return false;
    const auto work = Work();
    const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
    if (!db)
        return false;
    const IidaQueryPtr q = db->ExecQuery(FPassword,
                                         QStringLiteral("SELECT CodeBookName, CodeBookCaption FROM ") +
                                             SqlQuotedIdent(FTableName) +
                                             QStringLiteral(" GROUP BY CodeBookName, CodeBookCaption"),
                                         60000);
    if (!q)
        return false;
    TidaRecordBuffer rec(q);
    for (bool more = q->First(); more; more = q->Next()) {
        q->RecordNull(rec.Data());
        // A row that cannot be read ends the walk; the lines gathered up to then stay and the call
        // still answers true.
        if (!q->RecordRead(rec.Data(), false))
            break;
        const QString name = q->GetTrueValue(rec.Data(), 0).toString();
        const QString caption = q->GetTrueValue(rec.Data(), 1).toString();
        bool replaced = false;
        // The part before the first "=" is the name. With the line "A=Old" in List, a row of A and
        // New turns it into "A=New" and nothing is appended.
        for (QString& line : *List)
            if (line.section(u'=', 0, 0) == name) {
                line = name + u'=' + caption;
                replaced = true;
            }
        if (!replaced)
            List->append(name + u'=' + caption);
    }
    return true;
}

// Narrows the table to one code book and leaves the walk, the filter and the progress display to
// the base class.
TReadResult TCompanyFile::ReadRecords(TProgressMode Progress, const QString& ProgressCaption,
                                      const QString& CodeBookName, const QString& Filter, const TRecReadProc& Proc)
{
    const auto work = WorkInRange();
    if (!FTable)
        return lrError;
    // The bounds below are a code book and an Id, so they rely on the primary index having that
    // key.
    FTable->ActivatePrimaryIndex();
    if (!FTable->RangeApplyF({CodeBookName, 0u}, {CodeBookName, MaxId}))
        return lrError;
    return TIdaFile::ReadRecords(Progress, ProgressCaption, FTable, Filter, true, rdForward, Proc);
}

// ---------------------------------------------------------------- repairs

namespace {

// Major decides first, and Minor counts just between equal majors: 1.3 and 0.9 are older than 1.4,
// while 1.4 itself and 2.0 are not.
bool Older(TVersion V, int Major, int Minor)
{
    return V.Major < Major || (V.Major == Major && V.Minor < Minor);
}

// A postal code of exactly five digits, in the dialect the engines share.
QString FiveDigits()
{
    // Length alone would also accept "60 20", so the loop adds a digit test for places 1 to 5; SQL
    // counts characters from 1.
    QString condition = QStringLiteral("CHAR_LENGTH(PSC)=5");
    for (int i = 1; i <= 5; ++i)
        condition += QStringLiteral(" AND SUBSTRING(PSC FROM %1 FOR 1) BETWEEN '0' AND '9'").arg(i);
    return condition;
}

} // namespace

void TCompanyFile::TableRestructured(IidaTablePtr& Table)
{
    TIdaFile::TableRestructured(Table);
    const TVersion old = Table->GetAuthenticVersion();
    // Tables of 1.6 and later need none of these repairs. Earlier ones get the steps they lack:
    // 1.3 has the postal codes, the types and the IC steps done, 1.5 the IC steps alone.
    if (!Older(old, 1, 6))
        return;
    const QString update = QStringLiteral("UPDATE ") + SqlQuotedIdent(Table->GetName());
    QStringList statements;
    // 60200 becomes 602 00, which fills the six characters of the field. The result is no longer
    // five long, so a second run would pass it by.
    if (Older(old, 1, 4))
        // Only postal codes still without their blank: one that has it, or is
        // empty, stays as it is.
        statements << update +
                          QStringLiteral(" SET PSC = SUBSTRING(PSC FROM 1 FOR 3) +' '+ SUBSTRING(PSC FROM 4 FOR 2)"
                                         " WHERE ") +
                          FiveDigits();
    // Has to stand before the statements below: it has no condition and sets the type of the whole
    // table to ctNone, which would wipe out the types they work out.
    if (Older(old, 1, 5))
        statements << update + QStringLiteral(" SET Active = True, Type = %1").arg(int(TCompanyType::ctNone));
    // An IC longer than 8 characters goes to RC. For one of exactly 8, the DIC decides: its text
    // from the third character on is compared with the IC. IC 12345678 with DIC CZ12345678 gives
    // ctPO, and with DIC CZ1234567890 it gives ctFO; without a DIC the type is left alone.
    statements << update + QStringLiteral(" SET IC='', RC=IC WHERE CHAR_LENGTH(IC)>8")
               << update + QStringLiteral(" SET Type = %1 WHERE (CHAR_LENGTH(IC)=8) AND (DIC <> '') AND (IC = "
                                          "SubString(DIC FROM 3))")
                               .arg(int(TCompanyType::ctPO))
               << update + QStringLiteral(" SET Type = %1 WHERE (CHAR_LENGTH(IC)=8) AND (DIC <> '') AND (IC <> "
                                          "SubString(DIC FROM 3))")
                               .arg(int(TCompanyType::ctFO));
    // The repairs of one open are one unit: a statement that fails undoes
    // them all and leaves them for the next open.
    const IidaDatabasePtr db = Table->GetDatabase();
    // No statement has run at this point, so there is nothing to undo, just the repair to keep for
    // later.
    if (!db || !db->TransactionStart(false)) {
        KeepRepairPending();
        return;
    }
    ProgressInit(pmCursor, 0, QString(), QStringLiteral("Chcete skutečně přerušit průběh?"));
    // Ends the progress display on the returns inside the loop as well as at the end of the
    // method.
    TProgressDoneGuard progressDone;
    for (const QString& sql : statements) {
        const IidaQueryPtr q = db->ExecQuery(Table->GetPassword(), sql, 60000);
        // A null query is the sign of a failed statement. The log line is written before the
        // rollback, while the last error is still that of the statement.
        if (!q) {
            WriteLogLine(mtErr, QStringLiteral("TCompanyFile.TableRestructured: %1 - %2")
                                    .arg(sql, db->GetLastErrorText()));
            db->TransactionRollback();
            KeepRepairPending();
            return;
        }
    }
    // The repairs count as done just when the commit succeeds. A failed one may have closed the
    // transaction by itself, so that is tested before the rollback.
    if (!db->TransactionCommit()) {
        if (db->TransactionInProgress())
            db->TransactionRollback();
        KeepRepairPending();
    }
}

// Turns a stored value into the one to display, according to the column's data type. Value is
// input and output at once, so a case that does not touch it shows the stored value.
void CompanyColumnValue(const TWizardField& Column, const QString& FieldName, QVariant& Value)
{
    switch (Column.DataType) {
    case wtUnchanged:
        if (SameText(FieldName, QStringLiteral("RC"))) {
            const QString rc = Value.toString();
            // An empty value stays empty instead of turning into a bare separator.
            if (!rc.isEmpty())
                Value = QString(rc.left(6) + u'\\' + rc.mid(6, 4));
        }
        break;
    case wtItems: {
        const QString name = Value.toString();
        QString text = QStringLiteral("???");
        for (const QString& line : CommaTextToList(Column.Params))
            if (line.section(u'=', 0, 0) == name) {
                // Takes what follows the first "=" to the end, so a name that itself contains "="
                // stays whole.
                text = line.section(u'=', 1);
                break;
            }
        Value = text;
        break;
    }
    // These values pass unchanged; naming their types here keeps them from falling into the
    // default case.
    case wtCreationTime:
    case wtUpdateTime:
    case wtSelect:
        break;
    case wtCreationUser:
    case wtUpdateUser:
        // Replaces the user's number with the name. Without the user administration the number
        // itself is shown.
        if (const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr)
            Value = sysAdmin->GetUserName(Value.toUInt());
        break;
    default:
        // Reached by a data type that has no case above, so a column of such a type is recognised
        // by this text.
        Value = QStringLiteral("not implemented");
        break;
    }
}

void TCompanyFile::StoredProcedure(const void*, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    const TWizardFields& wizards = CompanyWizards();
    // An index outside the column list leaves Value as it came. The test also guards the access by
    // index below.
    if (FieldIndex < 0 || FieldIndex >= wizards.size())
        return;
    try {
        CompanyColumnValue(wizards[FieldIndex], FieldName, Value);
    } catch (const std::exception& e) {
        // A standard exception does not leave this method: the value turns into a visible mark,
        // and the cause goes to the log with the names of the field and the table.
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr, QStringLiteral("TCompanyFile.StoredProcedure: Chyba při konverzi položky %1 v souboru %2 - %3")
                                .arg(FieldName, FTableName, QString::fromUtf8(e.what())));
    }
}
