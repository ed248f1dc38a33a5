/*
 * Keeps the register of firms: its columns, indices and display settings, the conversion between
 * TWCEFirmRec and the raw record, and the lookups and edits by Id. The column order is the
 * contract that holds it together, because the conversions and the display address columns by
 * position. A table comes from one of the Open overloads, which pass the same fields and indices
 * to OpenRegister. Reading and writing then go through the two conversions, while archiving,
 * seeking and numbering are left to inherited helpers. Tables older than version 1.2 have their
 * data adjusted after a restructuring.
 */
#include "kernel/registers/WCEFirmFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

// The name of the index over the Id column, used wherever a firm is found by its number. FieldId
// names the column itself, and the numbering helpers take both.
const QString IndexId = QStringLiteral("ID");
const QString FieldId = QStringLiteral("Id");

// Names are plain Latin-1 identifiers, while captions carry Czech letters and so have to be read
// as UTF-8.
TidaField F(const char* Name, TidaFieldType Type, int Size, const char* Caption, const char* OldName = "",
            TidaFieldMode Mode = fmData)
{
    return TidaField::Make(QString::fromLatin1(Name), QString::fromLatin1(OldName), Type, Size, Mode,
                           QString::fromUtf8(Caption));
}

// The defaults describe an ordinary column: unchanged type, no linked index, list aggregation and
// editable. The table of wizards then spells out just what differs.
TWizardField W(const char* Name, TWizardVisible Visible, int Width = 0, const char* LinkIndex = "",
               TWizardDataType Type = wtUnchanged, const QString& Params = QString(),
               TAgregationType Agregation = agList, TWizardAlignment Alignment = waDefault, int Position = 0,
               bool ReadOnly = false)
{
    return TWizardField::Make(QString::fromLatin1(Name), Type, Params, Visible, QString::fromLatin1(LinkIndex),
                              false, QString(), Width, Alignment, Agregation, Position, ReadOnly, wfNone, false,
                              QString());
}

} // namespace

// The position in this list is the column number used by RecToRecord, RecordToRec and
// WCEFirmWizards. Inserting or moving a column means changing all of them together, for example Id
// is 1, PSC is 19 and UZIV_ZMENA is 35. Documents stands last, at 36, and is calculated, so the
// conversions can stop before it. The list is built once, on the first call, and shared by
// reference.
const TidaFields& WCEFirmFields()
{
    static const TidaFields fields = MakeIdaFields({
        F("Active", idaBoolean, 0, "Aktivní"),
        F("Id", idaInt32, 0, "Identifikátor"),
        F("Type", idaByte, 0, "Typ firmy"),
        F("IC", idaAnsiString, 10, "IČ firmy"),
        F("DIC", idaAnsiString, 12, "DIČ firmy"),
        F("Nazev", idaAnsiString, 50, "Název firmy"),
        F("ShortName", idaAnsiString, 20, "Zkratka"),
        F("NamePrefix", idaAnsiString, 20, "Titul"),
        F("FirstName", idaAnsiString, 20, "Křestní"),
        F("LastName", idaAnsiString, 20, "Příjmení"),
        F("NameSuffix", idaAnsiString, 20, "Za příjmením"),
        F("RC", idaAnsiString, 10, "Rodné číslo"),
        F("IdDataBox", idaAnsiString, 10, "ID datové schránky"),
        F("Ulice", idaAnsiString, 50, "Ulice"),
        F("DescriptiveNumber", idaAnsiString, 10, "Číslo popisné"),
        F("OrientationNumber", idaAnsiString, 10, "Číslo orientační"),
        F("POBox", idaAnsiString, 10, "P.O.Box"),
        F("Village", idaAnsiString, 50, "Obec", "Obec"),
        F("District", idaAnsiString, 50, "Část obce"),
        F("PSC", idaAnsiString, 6, "PSČ"),
        F("Country", idaAnsiString, 50, "Stát"),
        F("Phone_1", idaAnsiString, 17, "Telefon", "Tel"),
        F("Phone_2", idaAnsiString, 17, "Telefon 2"),
        F("Fax", idaAnsiString, 17, "Fax"),
        F("Email_1", idaAnsiString, 50, "E-mail"),
        F("Email_2", idaAnsiString, 50, "E-mail 2"),
        F("URL", idaAnsiString, 100, "Webová stránka"),
        F("BankName", idaAnsiString, 50, "Název banky"),
        F("BankCode", idaAnsiString, 4, "Kód banky"),
        F("BankAccountPrefix", idaAnsiString, 6, "Předčíslí účtu"),
        F("BankAccountNumber", idaAnsiString, 10, "Číslo účtu"),
        F("Comment", idaAnsiText, 0, "Poznámky"),
        F("DAT_ZAL", idaDateTime, 0, "Datum založení"),
        F("UZIV_ZAL", idaWord32, 0, "Založil"),
        F("DAT_ZMENA", idaDateTime, 0, "Datum aktualizace"),
        F("UZIV_ZMENA", idaWord32, 0, "Aktualizoval"),
        F("Documents", idaInt32, 0, "Připojené dokumenty", "", fmCalculated),
    });
    return fields;
}

// The lookups pass these index names as text, so renaming one here breaks the matching Exist
// method or ReadRec without a compile error. The two person indices hold the same four columns and
// differ in whether the first name or the last name leads the sort.
const TidaIndices& WCEFirmIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexId, "Id", "Identifikátor", true, true, false, false),
        TidaIndex::Make("IC", "IC", "IČ firmy", false, false, false, false),
        TidaIndex::Make("DIC", "DIC", "DIČ firmy", false, false, false, false),
        TidaIndex::Make("RC", "RC", "Rodné číslo", false, false, false, false),
        TidaIndex::Make("FirstName", "FirstName;LastName;NamePrefix;NameSuffix", "Křestní Příjmení", false, false,
                        false, false),
        TidaIndex::Make("LastName", "LastName;FirstName;NamePrefix;NameSuffix", "Příjmení, Křestní", false, false,
                        false, false),
        TidaIndex::Make("NAZEV", "Nazev", "Název", false, false, false, false),
    });
    return indices;
}

// One entry per column in the order of WCEFirmFields, since StoredProcedure picks the entry by the
// field index. Where a link index is given, it repeats a name from WCEFirmIndices, such as NAZEV
// for the column Nazev.
const TWizardFields& WCEFirmWizards()
{
    static const TWizardFields wizards = [] {
        // The numbers before the equals signs are the stored values of Type, so they have to agree
        // with TCompanyType.
        const QString types = QStringLiteral("\"0=Neurčeno\",\"1=Fyzická osoba\",\"2=Fyzická osoba-OSVČ\","
                                             "\"3=Právnická osoba\"");
        return TWizardFields{
            W("Active", wvHide),
            W("Id", wvShow, 0, "ID"),
            W("Type", wvHide, 0, "", wtItems, types),
            W("IC", wvShow, 0, "IC"),
            W("DIC", wvShow, 0, "DIC"),
            W("Nazev", wvShow, 0, "NAZEV"),
            W("ShortName", wvHide),
            W("NamePrefix", wvHide, 70),
            W("FirstName", wvHide, 100, "FirstName"),
            W("LastName", wvHide, 100, "LastName"),
            W("NameSuffix", wvHide, 70),
            W("RC", wvShow, 0, "RC"),
            W("IdDataBox", wvHide),
            W("Ulice", wvShow),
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
            W("Comment", wvHide, 100, "", wtUnchanged, QString(), agList, waLeftJustify),
            W("DAT_ZAL", wvHide, 0, "", wtCreationTime, QString(), agInterval),
            W("UZIV_ZAL", wvHide, 100, "", wtCreationUser, QString(), agCase, waLeftJustify),
            W("DAT_ZMENA", wvHide, 0, "", wtUpdateTime, QString(), agInterval),
            W("UZIV_ZMENA", wvHide, 100, "", wtUpdateUser, QString(), agCase, waLeftJustify),
            W("Documents", wvShow, 20, "", wtDocuments, QString(), agSum, waDefault, 1, true),
        };
    }();
    return wizards;
}

// ---------------------------------------------------------------- opening

IWCEFirmFilePtr TWCEFirmFile::Open(TidaTableOpenOptions Options, TIdaError& Error)
{
    // The error is set in advance, so a caller that gets a null pointer from the interface check
    // below also finds a reason in Error.
    Error = TIdaError(idaNotImplemented);
    // The check has to precede the use of Map and its Asc service in the next step.
    if (!CheckMapInterfaces(QStringLiteral("TWCEFirmFile.Open"), cmiIda | cmiAsc))
        return nullptr;
    return Open(Options, Map->GetAsc()->GetDbProxy(ltGrf), WCEFirmTableName, QString(), Error);
}

// Takes the version and record size of the table from this program's constants and leaves the
// session name empty; the overload below lets the caller supply both the table info and the
// session.
IWCEFirmFilePtr TWCEFirmFile::Open(TidaTableOpenOptions Options, const QString& DatabaseName,
                                   const QString& TableName, const QString& Password, TIdaError& Error)
{
    return OpenRegister<TWCEFirmFile>(QStringLiteral("TWCEFirmFile.Open"), QString(), DatabaseName, TableName,
                                      Password, WCEFirmFields(), WCEFirmIndices(),
                                      RegisterTableInfo(WCEFirmTableVersion, WCEFirmRecordSize), Options, Error);
}

IWCEFirmFilePtr TWCEFirmFile::Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo,
                                   const QString& SessionName, const QString& DatabaseName,
                                   const QString& TableName, const QString& Password, TIdaError& Error)
{
    return OpenRegister<TWCEFirmFile>(QStringLiteral("TWCEFirmFile.Open"), SessionName, DatabaseName, TableName,
                                      Password, WCEFirmFields(), WCEFirmIndices(), TableInfo, Options, Error);
}

// ---------------------------------------------------------------- record memory

void TWCEFirmFile::RecToRecord(const TWCEFirmRec& Rec, void* Record) const
{
    IidaDataSource& t = *FTable;
    // The values stand in column order and the loop writes each to the column of its own position,
    // 0 to 35. A value left out or swapped would shift data into neighbouring columns. An open
    // table is a precondition, as FTable is dereferenced without a test.
    const QVariantList values{Rec.Active,
                              Rec.Id,
                              int(Rec.Type),
                              Rec.IC,
                              Rec.DIC,
                              Rec.Nazev,
                              Rec.ShortName,
                              Rec.PersonName.Prefix,
                              Rec.PersonName.First,
                              Rec.PersonName.Last,
                              Rec.PersonName.Suffix,
                              Rec.RC,
                              Rec.IdDataBox,
                              Rec.Ulice,
                              Rec.DescriptiveNumber,
                              Rec.OrientationNumber,
                              Rec.POBox,
                              Rec.Village,
                              Rec.District,
                              Rec.PSC,
                              Rec.Country,
                              Rec.Phone_1,
                              Rec.Phone_2,
                              Rec.Fax,
                              Rec.Email_1,
                              Rec.Email_2,
                              Rec.URL,
                              Rec.Bank.Name,
                              Rec.Bank.Code,
                              Rec.Bank.AccountPrefix,
                              Rec.Bank.AccountNumber,
                              Rec.Comment,
                              Rec.History.CreationTime,
                              QVariant::fromValue(Rec.History.CreationUser),
                              Rec.History.UpdateTime,
                              QVariant::fromValue(Rec.History.UpdateUser)};
    for (int i = 0; i < values.size(); ++i)
        t.SetValue(Record, i, values[i]);
}

// The reverse of RecToRecord, with the column numbers written out; both have to change together
// with WCEFirmFields. It too needs an open table.
void TWCEFirmFile::RecordToRec(const void* Record, TWCEFirmRec& Rec) const
{
    IidaDataSource& t = *FTable;
    auto s = [&](int i) { return t.GetTrueValue(Record, i).toString(); };
    Rec.Active = t.GetTrueValue(Record, 0).toBool();
    Rec.Id = t.GetTrueValue(Record, 1).toInt();
    // A stored number outside the known types is read as ctNone, so the enum never holds a value
    // without a name. Writing such a firm back then stores ctNone in place of the odd number.
    const int type = t.GetTrueValue(Record, 2).toInt();
    Rec.Type = type >= 0 && type <= int(TCompanyType::ctPO) ? TCompanyType(type) : TCompanyType::ctNone;
    Rec.IC = s(3);
    Rec.DIC = s(4);
    Rec.Nazev = s(5);
    Rec.ShortName = s(6);
    Rec.PersonName.Prefix = s(7);
    Rec.PersonName.First = s(8);
    Rec.PersonName.Last = s(9);
    Rec.PersonName.Suffix = s(10);
    Rec.RC = s(11);
    Rec.IdDataBox = s(12);
    Rec.Ulice = s(13);
    Rec.DescriptiveNumber = s(14);
    Rec.OrientationNumber = s(15);
    Rec.POBox = s(16);
    Rec.Village = s(17);
    Rec.District = s(18);
    Rec.PSC = s(19);
    Rec.Country = s(20);
    Rec.Phone_1 = s(21);
    Rec.Phone_2 = s(22);
    Rec.Fax = s(23);
    Rec.Email_1 = s(24);
    Rec.Email_2 = s(25);
    Rec.URL = s(26);
    Rec.Bank.Name = s(27);
    Rec.Bank.Code = s(28);
    Rec.Bank.AccountPrefix = s(29);
    Rec.Bank.AccountNumber = s(30);
    Rec.Comment = s(31);
    Rec.History.CreationTime = t.GetTrueValue(Record, 32).toDouble();
    Rec.History.CreationUser = t.GetTrueValue(Record, 33).toUInt();
    Rec.History.UpdateTime = t.GetTrueValue(Record, 34).toDouble();
    Rec.History.UpdateUser = t.GetTrueValue(Record, 35).toUInt();
}

// Assigning a fresh record resets each member to its default, so a member added later needs no
// change here.
void TWCEFirmFile::RecordNull(TWCEFirmRec& Rec)
{
    Rec = TWCEFirmRec();
}

// ---------------------------------------------------------------- records

bool TWCEFirmFile::ReadRec(int32_t aId, TWCEFirmRec& aRec, bool WithBlobs)
{
    // Held until the method returns, so it spans the choice of index, the search and the
    // conversion.
    const auto work = Work();
    if (!FTable)
        return false;
    // The index is chosen before the search because the key passed to it is an Id; under another
    // active index it would be compared with the wrong column.
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer rec(FTable);
    // When no firm is found, aRec keeps its former content, so callers must go by the result.
    if (!FTable->RecordFindF({aId}, rec.Data(), WithBlobs))
        return false;
    RecordToRec(rec.Data(), aRec);
    return true;
}

bool TWCEFirmFile::AddRec(const TWCEFirmRec& Rec)
{
    // The inherited helper does the work and calls back the lambda to fill its record buffer. The
    // text describes the operation.
    return AddArchived(Rec, IndexId, QStringLiteral("přidání do databáze firem PKU"), [this](const TWCEFirmRec& R, void* Buffer) { RecToRecord(R, Buffer); });
}

bool TWCEFirmFile::WriteRec(const TWCEFirmRec& Rec, bool aUseArchiv, bool aUseMemoryBeginEnd)
{
    // The firm is found by the Id in Rec, so this method cannot renumber a firm: a changed Id
    // points to another record. Both an edit text and an add text are handed over, along with the
    // caller's choice on archiving.
    return WriteArchived(Rec, {Rec.Id}, IndexId, QStringLiteral("editace v databázi firem PKU"),
                         QStringLiteral("přidání do databáze firem PKU"), aUseArchiv, aUseMemoryBeginEnd, [this](const TWCEFirmRec& R, void* Buffer) { RecToRecord(R, Buffer); });
}

bool TWCEFirmFile::DeleteRec(const TWCEFirmRec& Rec)
{
    // Just the Id of Rec matters here. The documents are removed after the record, so a failed
    // deletion leaves the firm with its documents intact.
    if (!DeleteArchived({Rec.Id}, IndexId, QStringLiteral("vymazání z databáze firem PKU")))
        return false;
    // The firm is gone whatever becomes of its documents.
    DeleteDocs(Rec.Id);
    return true;
}

bool TWCEFirmFile::ExistId(int32_t aId)
{
    // This and the following three lookups differ only in the index and the key; each says whether
    // a match exists and reads no record for the caller.
    return Seek(IndexId, aId);
}

bool TWCEFirmFile::ExistNazev(const QString& aNazev)
{
    return Seek(QStringLiteral("NAZEV"), aNazev);
}

bool TWCEFirmFile::ExistIC(const QString& aIC)
{
    return Seek(QStringLiteral("IC"), aIC);
}

bool TWCEFirmFile::ExistDIC(const QString& aDIC)
{
    return Seek(QStringLiteral("DIC"), aDIC);
}

int32_t TWCEFirmFile::LastNewId()
{
    return LastNewIdOf(IndexId, FieldId);
}

bool TWCEFirmFile::UniqueId(int32_t& oId, QString& LogText)
{
    // The number is requested under the table name followed by \Id, so that different tables keep
    // separate sequences; a table FIRMS would use FIRMS\Id. The proposal from LastNewId is worked
    // out first and passed along, and the result arrives in oId when the call succeeds.
    return SyncNumber(FTableName + QStringLiteral("\\Id"), LastNewId(), oId, LogText);
}

int32_t TWCEFirmFile::FirstFreeId(int32_t StartId)
{
    // Unlike UniqueId, this goes through no SyncNumber call, so the number it returns is not
    // claimed for the caller.
    return FirstFreeIdOf(IndexId, FieldId, StartId);
}

QString TWCEFirmFile::GetNazev(int32_t aId)
{
    TWCEFirmRec rec;
    // An empty result can mean either an unknown firm or a firm without a name. Blobs are not
    // asked for, because the name is an ordinary text column.
    return ReadRec(aId, rec, false) ? rec.Nazev : QString();
}

bool TWCEFirmFile::ClearDb()
{
    const auto work = Work();
    // Without a table the test short-circuits and the result is false.
    return FTable && FTable->Clear();
}

// ---------------------------------------------------------------- repairs and display

void TWCEFirmFile::TableRestructured(IidaTablePtr& Table)
{
    TWCERegisterFile::TableRestructured(Table);
    const TVersion old = Table->GetAuthenticVersion();
    // Versions 0.x and 1.0 to 1.1 go on to the repairs; 1.2 and anything later, such as 2.0,
    // returns here.
    if (!(old.Major < 1 || (old.Major == 1 && old.Minor < 2)))
        return;
    const IidaDatabasePtr db = Table->GetDatabase();
    if (!db)
        return;
    // The table name is quoted as an SQL identifier. In the statements below, arg binds to the
    // literal before the concatenation, so a percent sign in the table name is left alone.
    const QString update = QStringLiteral("UPDATE ") + SqlQuotedIdent(Table->GetName());
    // The order matters. The second statement sets every firm to active and its type to ctNone,
    // and the last two then refine the type, so running it later would erase their work. They
    // compare IC with DIC from its third character: IC 12345678 with DIC CZ12345678 matches and
    // gives ctPO, with another number after the prefix it gives ctFO. Firms without an IC of eight
    // characters or without a DIC stay ctNone. In the first, a PSC of 12345 becomes 123 45, which
    // just fills the column's six characters.
    const QStringList statements{
        // Only codes of five characters without their blank: an empty code
        // would become a lone blank, and one that has its blank would be cut.
        update + QStringLiteral(" SET PSC = SUBSTRING(PSC FROM 1 FOR 3) +' '+ SUBSTRING(PSC FROM 4 FOR 2) WHERE "
                                "(CHAR_LENGTH(PSC)=5) AND (POSITION(' ' IN PSC)=0)"),
        update + QStringLiteral(" SET Active = True, Type = %1").arg(int(TCompanyType::ctNone)),
        update + QStringLiteral(" SET Type = %1 WHERE (CHAR_LENGTH(IC)=8) AND (CHAR_LENGTH(DIC)<>0) AND "
                                "(IC = SubString(DIC FROM 3))")
                     .arg(int(TCompanyType::ctPO)),
        update + QStringLiteral(" SET Type = %1 WHERE (CHAR_LENGTH(IC)=8) AND (CHAR_LENGTH(DIC)<>0) AND "
                                "(IC <> SubString(DIC FROM 3))")
                     .arg(int(TCompanyType::ctFO)),
    };
    // Override cursors exist only in a GUI application; in a console process the cast yields null
    // and the cursor is left alone.
    const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Override cursors form a stack, so the one pushed above has to be popped on every way out, an
    // exception included.
    const auto restore = qScopeGuard([cursor] {
        if (cursor)
            QGuiApplication::restoreOverrideCursor();
    });
    // A failed statement is logged and the following ones still run, so a table can end up partly
    // adjusted. Both texts go into one arg call, which keeps percent signs in the SQL from being
    // taken for placeholders.
    for (const QString& sql : statements)
        if (!db->ExecQuery(Table->GetPassword(), sql, 60000))
            WriteLogLine(mtErr, QStringLiteral("TWCEFirmFile.TableRestructured: %1 - %2")
                                    .arg(sql, db->GetLastErrorText()));
}

void TWCEFirmFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The inherited handling runs first, outside the try block, so its exceptions reach the caller
    // and its value can be replaced below.
    TWCERegisterFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    try {
        if (SameText(FieldName, QStringLiteral("Documents"))) {
            // Column 1 is the Id in WCEFirmFields. Without a table the documents are counted for
            // Id 0.
            Value = DocCount(FTable ? FTable->GetTrueValue(Rec, 1).toInt() : 0);
            return;
        }
        const TWizardFields& wizards = WCEFirmWizards();
        // Indexes outside the list keep the value set by the inherited method; the test also
        // guards the access below.
        if (FieldIndex < 0 || FieldIndex >= wizards.size())
            return;
        CompanyColumnValue(wizards[FieldIndex], FieldName, Value);
    } catch (const std::exception& e) {
        // The failure shows in the cell and in the log instead of leaving this method, so one bad
        // value does not stop the display of the others.
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr,
                     QStringLiteral("TWCEFirmFile.StoredProcedure: Chyba při konverzi položky %1 v souboru %2 - %3")
                         .arg(FieldName, FTableName, QString::fromUtf8(e.what())));
    }
}
