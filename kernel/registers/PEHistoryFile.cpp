/*
 * Keeps the history of asset events of map objects, one row per event, keyed by the four-part
 * object identifier and a running order number. Records pass between memory and table through one
 * list of column names, which the record conversions and the wizard layout share. Public methods
 * open a work bracket, test FTable, choose the index and then seek or set a range. Changes are
 * written to the table first and archived only after they succeed. New order numbers are derived
 * from the last event of the object and confirmed through a synchronised number.
 */
#include "kernel/registers/PEHistoryFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <deque>
#include <limits>

namespace {

const QString IndexId = QStringLiteral("Id");
// The kind of the levels definition of a graphic file.
constexpr uint8_t LevelsKind = 128;
const QString Caller = QStringLiteral("TPEHistoryFile.Open");
// Upper bound of the order part when a range has to take in all later events of one object.
constexpr int32_t MaxOrder = std::numeric_limits<int32_t>::max();

TidaField F(const char* Name, TidaFieldType Type, int Size, const char* Caption)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, fmData, QString::fromUtf8(Caption));
}

// The columns in the order of the record's members.
const char* const Columns[] = {
    "FinishDate",     "Kind",           "Level",          "Specif",        "Number",         "Order",
    "PEType",         "Stav",           "IC",             "Ucs",           "Nks",            "Rok",
    "IdReq",          "Popis",          "TitleDeed1",     "KindTitleDeed1", "TitleDeed2",    "KindTitleDeed2",
    "Prijal",         "Typ_dokladu",    "Kod_pohybu",     "Skupina_majetku", "Inv_cislo",     "Druh_majetku",
    "Klasifikace",    "Tech_nazev",     "Datum_porizeni", "Datum_zarazeni", "Cena_poriz",     "Cena_zustat",
    "Evid_stred",     "DI",             "SU_AU",          "Evid_cislo",    "Zpusob_odpisu",  "Zp_odpisu_rok",
    "Odpis_skupina",  "Doba_uziti",     "Zp_doba_uziti",  "Zbytkova_hod",  "CenaOpravky",    "CenaTransferu",
    "DruhTransferu",  "Comment",        "DAT_ZAL",        "UZIV_ZAL",      "DAT_ZMENA",      "UZIV_ZMENA"};

// The values follow the columns of the index "Id", so this key fits only while that index is
// active. Object 3/12/0/4711 with order 2 gives 3, 12, 0, 4711, 2.
QVariantList Key(const TGrfIdt& Idt, int32_t Order)
{
    return {int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number, Order};
}

// The version and record size given here are what the ooTestVersion and ooTestRecordSize options
// refer to, so a change of the layout concerns these constants as well.
TidaTableInfo HistoryInfo()
{
    return TWCERegisterFile::RegisterTableInfo(PEHistoryTableVersion, PEHistoryRecordSize);
}

} // namespace

// Built once, on the first call. Each name must also stand in Columns with the same spelling,
// because the conversions find their values by name.
const TidaFields& PEHistoryFields()
{
    static const TidaFields fields = MakeIdaFields({
        F("FinishDate", idaDateTime, 0, "Datum provedení operace"),
        F("Kind", idaByte, 0, "Druh"),
        F("Level", idaWord16, 0, "Vrstva"),
        F("Specif", idaInt32, 0, "Specifikace"),
        F("Number", idaInt32, 0, "Číslo objektu"),
        F("Order", idaInt32, 0, "Pořadí"),
        F("PEType", idaByte, 0, "Typ události"),
        F("Stav", idaByte, 0, "Stav přenosu"),
        F("IC", idaAnsiString, 10, "IČ"),
        F("Ucs", idaAnsiString, 15, "Účetní středisko"),
        F("Nks", idaAnsiString, 15, "Nákladové středisko"),
        F("Rok", idaWord16, 0, "Aktuální období - rok"),
        F("IdReq", idaAnsiString, 30, "Id požadavku"),
        F("Popis", idaAnsiString, 50, "Popis operace"),
        F("TitleDeed1", idaAnsiString, 20, "Nábývací titul (smlouva) 1. úrovně"),
        F("KindTitleDeed1", idaInt32, 0, "Druh nábývacího titul 1. úrovně"),
        F("TitleDeed2", idaAnsiString, 20, "Nábývací titul (smlouva) 2. úrovně"),
        F("KindTitleDeed2", idaInt32, 0, "Druh nábývacího titul 2. úrovně"),
        F("Prijal", idaWord32, 0, "Přijal - uživatel"),
        F("Typ_dokladu", idaWord32, 0, "Typ dokladu"),
        F("Kod_pohybu", idaWord32, 0, "Kód pohybu"),
        F("Skupina_majetku", idaWord32, 0, "Kód skupiny majetku"),
        F("Inv_cislo", idaAnsiString, 20, "Id nemovitého objektu"),
        F("Druh_majetku", idaWord32, 0, "Kód druhu majetku"),
        F("Klasifikace", idaAnsiString, 20, "Klasifikace"),
        F("Tech_nazev", idaAnsiString, 100, "Popis (název) majetku"),
        F("Datum_porizeni", idaDateTime, 0, "Datum pořízení"),
        F("Datum_zarazeni", idaDateTime, 0, "Datum zařazení"),
        F("Cena_poriz", idaDouble, 0, "Cena majetku"),
        F("Cena_zustat", idaDouble, 0, "Cena zústatková"),
        F("Evid_stred", idaAnsiString, 15, "Evidenční středisko"),
        F("DI", idaAnsiString, 100, "Identifikace odpovědné osoby původce"),
        F("SU_AU", idaAnsiString, 20, "Syntetický a analytický účet"),
        F("Evid_cislo", idaAnsiString, 20, "Evidenční číslo"),
        F("Zpusob_odpisu", idaWord32, 0, "Typ způsobu odpisu"),
        F("Zp_odpisu_rok", idaWord16, 0, "Rok platnosti způsobu odpisu"),
        F("Odpis_skupina", idaAnsiString, 20, "Účetní odpisová skupina"),
        F("Doba_uziti", idaWord16, 0, "Doba používání majetku"),
        F("Zp_doba_uziti", idaWord16, 0, "Zbývající doba používání majetku"),
        F("Zbytkova_hod", idaDouble, 0, "Zbytková hodnota"),
        F("CenaOpravky", idaDouble, 0, "Cena oprávky"),
        F("CenaTransferu", idaDouble, 0, "Cena transferu"),
        F("DruhTransferu", idaInt32, 0, "Druh transferu"),
        F("Comment", idaAnsiText, 0, "Poznámky"),
        F("DAT_ZAL", idaDateTime, 0, "Datum založení"),
        F("UZIV_ZAL", idaWord32, 0, "Založil"),
        F("DAT_ZMENA", idaDateTime, 0, "Datum aktualizace"),
        F("UZIV_ZMENA", idaWord32, 0, "Aktualizoval"),
    });
    return fields;
}

// "Id", "IDate" and "ITyp" all begin with the four parts of the object identifier, so events of
// one object lie together in each of them and differ only in the last column. "IRq" and "Date"
// search across objects.
const TidaIndices& PEHistoryIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexId, "Kind;Level;Specif;Number;Order", "Identifikátor", true, true, false, false),
        TidaIndex::Make("IDate", "Kind;Level;Specif;Number;FinishDate", "Dle Idt a data", false, false, false,
                        true),
        TidaIndex::Make("ITyp", "Kind;Level;Specif;Number;PEType", "Dle Idt a typu", false, false, false, false),
        TidaIndex::Make("IRq", "IdReq", "Dle Id požadavku", false, false, false, false),
        TidaIndex::Make("Date", "FinishDate", "Dle data", false, false, false, true),
    });
    return indices;
}

const TWizardFields& PEHistoryWizards()
{
    // The layout is put together on the first call and shared afterwards. Each column takes its
    // settings from the special table if it is listed there, otherwise from defaults and the three
    // name lists below.
    static const TWizardFields wizards = [] {
        struct TSpecial
        {
            const char* Name;
            TWizardDataType Type;
            TWizardVisible Visible;
            TAgregationType Agregation;
            int Width;
            const char* LinkIndex;
            TWizardAlignment Alignment;
            const char* Params;
        };
        // The names are compared exactly, including case. A misspelled name raises no error; its
        // column just gets the default layout.
        const TSpecial special[] = {
            {"FinishDate", wtUnchanged, wvShow, agInterval, 70, "IDate", waDefault, ""},
            {"Kind", wtGrfKind, wvShow, agList, 0, "", waDefault, ""},
            {"Level", wtGrfLevel, wvShow, agList, 0, "", waDefault, ""},
            {"Specif", wtGrfSpecif, wvShow, agList, 0, "", waDefault, ""},
            {"Number", wtGrfNumber, wvShow, agList, 0, "", waDefault, ""},
            {"Order", wtUnchanged, wvShow, agList, 0, "Id", waDefault, ""},
            {"PEType", wtItems, wvShow, agCase, 100, "", waLeftJustify,
             "\"0=Příjem\", \"1=Výdej\", \"2=Změna ceny\", \"3=Technické zhodnocení\", \"4=Ostatní změny\""},
            {"Prijal", wtUser, wvHide, agCase, 100, "", waLeftJustify, ""},
            {"Comment", wtUnchanged, wvHide, agList, 100, "", waLeftJustify, ""},
            {"DAT_ZAL", wtCreationTime, wvHide, agInterval, 0, "", waDefault, ""},
            {"UZIV_ZAL", wtCreationUser, wvHide, agCase, 100, "", waLeftJustify, ""},
            {"DAT_ZMENA", wtUpdateTime, wvHide, agInterval, 0, "", waDefault, ""},
            {"UZIV_ZMENA", wtUpdateUser, wvHide, agCase, 100, "", waLeftJustify, ""},
        };
        // These three lists only choose the aggregation of columns that have no entry in the
        // special table; a name standing in both places would follow the special table.
        const QStringList intervals{"Datum_porizeni", "Datum_zarazeni"};
        const QStringList sums{"Cena_poriz", "Cena_zustat", "Zbytkova_hod", "CenaOpravky", "CenaTransferu"};
        const QStringList cases{"Ucs",          "Nks",           "TitleDeed1",      "KindTitleDeed1",
                                "TitleDeed2",   "KindTitleDeed2", "Typ_dokladu",    "Kod_pohybu",
                                "Skupina_majetku", "Druh_majetku", "Klasifikace",   "Evid_stred",
                                "SU_AU",        "Zpusob_odpisu", "DruhTransferu"};
        TWizardFields out;
        int column = 0;
        for (const char* c : Columns) {
            // The counter moves on for each column before the special table is consulted, so the
            // continue below can't upset it. Columns 0 to 6, FinishDate to PEType, become
            // read-only; Stav is column 7 and stays editable. Inserting a column near the start of
            // Columns shifts this border.
            const QString name = QString::fromLatin1(c);
            // Only the identification and the type of an event are fixed.
            const bool readOnly = column++ < 7;
            const TSpecial* s = nullptr;
            for (const TSpecial& x : special)
                if (name == QLatin1String(x.Name))
                    s = &x;
            if (s) {
                out.append(TWizardField::Make(name, s->Type, QString::fromUtf8(s->Params), s->Visible,
                                              QString::fromLatin1(s->LinkIndex), false, QString(), s->Width,
                                              s->Alignment, s->Agregation, 0, readOnly, wfNone, false, QString()));
                continue;
            }
            // The first list that contains the name wins; a column in none of them, such as Popis,
            // falls back to agList.
            const TAgregationType agregation = intervals.contains(name) ? agInterval
                                               : sums.contains(name)    ? agSum
                                               : cases.contains(name)   ? agCase
                                                                        : agList;
            out.append(TWizardField::Make(name, wtUnchanged, QString(), wvShow, QString(), false, QString(), 0,
                                          waDefault, agregation, 0, readOnly, wfNone, false, QString()));
        }
        return out;
    }();
    return wizards;
}

// For working with the history: a missing table may be created and an outdated one restructured.
TidaTableOpenOptions PEHistoryBrowseOptions()
{
    return {ooCanCreate, ooCanRestructure, ooTestVersion, ooTestRecordSize};
}

// Tests only. Without the create and restructure options, opening reports a difference instead of
// changing the database.
TidaTableOpenOptions PEHistoryCheckOptions()
{
    return {ooTestVersion, ooTestRecordSize};
}

// ---------------------------------------------------------------- opening

IPEHistoryFilePtr TPEHistoryFile::Open(TidaTableOpenOptions Options, TIdaError& Error)
{
    // Preset so that each early return below leaves an error behind; OpenRegister gets the same
    // variable for its own result.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(Caller, cmiIda))
        return nullptr;
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf)
        return nullptr;
    // The history lies in the database of the current graphic work file, under that file's table
    // name plus the suffix, and is opened with the same password.
    return OpenRegister<TPEHistoryFile>(Caller, QString(), grf->WorkDatabaseName(),
                                        grf->WorkTableName() + PEHistorySuffix, grf->WorkPassword(),
                                        PEHistoryFields(), PEHistoryIndices(), HistoryInfo(), Options, Error);
}

// Opens the history that belongs to another table of the current work database. TableName comes
// without the suffix, which is appended here, and the password is the caller's, not that of the
// work table.
IPEHistoryFilePtr TPEHistoryFile::Open(TidaTableOpenOptions Options, const QString& TableName, TIdaError& Error,
                                       const QString& Password)
{
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(Caller, cmiIda))
        return nullptr;
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf)
        return nullptr;
    return OpenRegister<TPEHistoryFile>(Caller, QString(), grf->WorkDatabaseName(), TableName + PEHistorySuffix,
                                        Password, PEHistoryFields(), PEHistoryIndices(), HistoryInfo(), Options,
                                        Error);
}

// Takes everything from the caller and doesn't need a graphic layer. TableName is used as it
// stands, so the suffix must already be part of it, and TableInfo replaces the usual version and
// record size.
IPEHistoryFilePtr TPEHistoryFile::Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo,
                                       TIdaError& Error, const QString& Password, const QString& TableName,
                                       const QString& DatabaseName, const QString& SessionName)
{
    return OpenRegister<TPEHistoryFile>(Caller, SessionName, DatabaseName, TableName, Password, PEHistoryFields(),
                                        PEHistoryIndices(), TableInfo, Options, Error);
}

// ---------------------------------------------------------------- record memory

void TPEHistoryFile::RecToRecord(const TPEHistoryRec& R, void* Record) const
{
    // Values and Columns are matched by position alone. A new column has to be inserted at the
    // same place in Columns, here and in RecordToRec; otherwise all values after it land in the
    // wrong columns.
    const QVariantList values{R.FinishDate,
                              int(R.Idt.Kind),
                              int(R.Idt.Level),
                              R.Idt.Specif,
                              R.Idt.Number,
                              R.Order,
                              int(R.PEType),
                              int(R.Stav),
                              R.IC,
                              R.Ucs,
                              R.Nks,
                              int(R.Rok),
                              R.IdReq,
                              R.Popis,
                              R.TitleDeed1,
                              R.KindTitleDeed1,
                              R.TitleDeed2,
                              R.KindTitleDeed2,
                              QVariant::fromValue(R.Prijal),
                              QVariant::fromValue(R.Typ_dokladu),
                              QVariant::fromValue(R.Kod_pohybu),
                              QVariant::fromValue(R.Skupina_majetku),
                              R.Inv_cislo,
                              QVariant::fromValue(R.Druh_majetku),
                              R.Klasifikace,
                              R.Tech_nazev,
                              R.Datum_porizeni,
                              R.Datum_zarazeni,
                              R.Cena_poriz,
                              R.Cena_zustat,
                              R.Evid_stred,
                              R.DI,
                              R.SU_AU,
                              R.Evid_cislo,
                              QVariant::fromValue(R.Zpusob_odpisu),
                              int(R.Zp_odpisu_rok),
                              R.Odpis_skupina,
                              int(R.Doba_uziti),
                              int(R.Zb_Doba_Uziti),
                              R.Zbytkova_hod,
                              R.CenaOpravky,
                              R.CenaTransferu,
                              R.DruhTransferu,
                              R.Comment,
                              R.History.CreationTime,
                              QVariant::fromValue(R.History.CreationUser),
                              R.History.UpdateTime,
                              QVariant::fromValue(R.History.UpdateUser)};
    // The loop runs over the values, so this list must never be longer than Columns, or the index
    // would pass the end of the array. Both now have 48 entries.
    for (int i = 0; i < values.size(); ++i)
        FTable->SetValue(Record, QString::fromLatin1(Columns[i]), values[i]);
}

void TPEHistoryFile::RecordToRec(const void* Record, TPEHistoryRec& R) const
{
    int i = 0;
    // Each call reads the next column, so the order of the assignments below is part of the logic.
    // Every read has its own statement, because two calls within one expression could be evaluated
    // in either order.
    const auto next = [&]() { return FTable->GetTrueValue(Record, QString::fromLatin1(Columns[i++])); };
    R.FinishDate = next().toDouble();
    // The variant yields a wider integer, and the casts cut it to the member's size. The column
    // types are just as narrow: a byte for Kind, 16 bits for Level.
    R.Idt.Kind = uint8_t(next().toUInt());
    R.Idt.Level = uint16_t(next().toUInt());
    R.Idt.Specif = next().toInt();
    R.Idt.Number = next().toInt();
    R.Order = next().toInt();
    R.PEType = uint8_t(next().toUInt());
    R.Stav = uint8_t(next().toUInt());
    R.IC = next().toString();
    R.Ucs = next().toString();
    R.Nks = next().toString();
    R.Rok = uint16_t(next().toUInt());
    R.IdReq = next().toString();
    R.Popis = next().toString();
    R.TitleDeed1 = next().toString();
    R.KindTitleDeed1 = next().toInt();
    R.TitleDeed2 = next().toString();
    R.KindTitleDeed2 = next().toInt();
    R.Prijal = next().toUInt();
    R.Typ_dokladu = next().toUInt();
    R.Kod_pohybu = next().toUInt();
    R.Skupina_majetku = next().toUInt();
    R.Inv_cislo = next().toString();
    R.Druh_majetku = next().toUInt();
    R.Klasifikace = next().toString();
    R.Tech_nazev = next().toString();
    R.Datum_porizeni = next().toDouble();
    R.Datum_zarazeni = next().toDouble();
    R.Cena_poriz = next().toDouble();
    R.Cena_zustat = next().toDouble();
    R.Evid_stred = next().toString();
    R.DI = next().toString();
    R.SU_AU = next().toString();
    R.Evid_cislo = next().toString();
    R.Zpusob_odpisu = next().toUInt();
    R.Zp_odpisu_rok = uint16_t(next().toUInt());
    R.Odpis_skupina = next().toString();
    R.Doba_uziti = uint16_t(next().toUInt());
    // Filled from the column Zp_doba_uziti. The member is spelled differently, and only its
    // position ties the two together.
    R.Zb_Doba_Uziti = uint16_t(next().toUInt());
    R.Zbytkova_hod = next().toDouble();
    R.CenaOpravky = next().toDouble();
    R.CenaTransferu = next().toDouble();
    R.DruhTransferu = next().toInt();
    R.Comment = next().toString();
    R.History.CreationTime = next().toDouble();
    R.History.CreationUser = next().toUInt();
    R.History.UpdateTime = next().toDouble();
    R.History.UpdateUser = next().toUInt();
}

void TPEHistoryFile::RecordNull(TPEHistoryRec& Rec)
{
    const auto work = Work();
    Rec = TPEHistoryRec();
}

// ---------------------------------------------------------------- records

bool TPEHistoryFile::ReadRec(const TGrfIdt& aIdt, int32_t aOrder, bool WithBlobs, TPEHistoryRec& aRec)
{
    // Cleared before the table is touched, so after a false result the caller holds an empty
    // record and not the previous one.
    aRec = TPEHistoryRec();
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF(Key(aIdt, aOrder), rec.Data(), WithBlobs))
        return false;
    RecordToRec(rec.Data(), aRec);
    return true;
}

// Needs an open table and a bracket held by the caller, as AddRec and WriteRec provide. Rec is a
// copy because the creation stamp is written into it; the caller's record doesn't receive that
// stamp.
bool TPEHistoryFile::Insert(TPEHistoryRec Rec, bool ArchiveBlock, bool Archive)
{
    StampCreation(Rec.History);
    TidaRecordBuffer rec(FTable);
    RecToRecord(Rec, rec.Data());
    if (!FTable->RecordAdd(rec.Data()))
        return false;
    // Reached only after the record has been added, so a refused insert leaves no archive entry.
    // The null in place of the old image marks an addition.
    if (Archive)
        TArchiveStep(QStringLiteral("přidání do databáze historie PE"), FDatabaseName, ArchiveBlock)
            .Record(FTable, TGrfIdt(), nullptr, rec.Data());
    return true;
}

// Always adds and never looks for an existing event. The caller must supply a free Order, for
// instance from UniqueOrder.
bool TPEHistoryFile::AddRec(const TPEHistoryRec& Rec, bool ArchiveBlock, bool Archive)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    return Insert(Rec, ArchiveBlock, Archive);
}

bool TPEHistoryFile::WriteRec(const TPEHistoryRec& Rec, bool Archive)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer old(FTable);
    // This search does two jobs: it keeps the old image for the archive and makes the found record
    // current for RecordModify. If the event doesn't exist, it is inserted with a creation stamp
    // instead of an update stamp.
    if (!FTable->RecordFindF(Key(Rec.Idt, Rec.Order), old.Data(), true))
        return Insert(Rec, true, Archive);
    // Only the copy gets the update stamp. All columns are written from it, the creation time and
    // user included, so Rec should come from an earlier read if these are to be kept.
    TPEHistoryRec copy = Rec;
    StampUpdate(copy.History);
    TidaRecordBuffer rec(FTable);
    RecToRecord(copy, rec.Data());
    if (!FTable->RecordModify(rec.Data(), true))
        return false;
    if (Archive)
        TArchiveStep(QStringLiteral("editace v databázi historie PE"), FDatabaseName)
            .Record(FTable, TGrfIdt(), old.Data(), rec.Data());
    return true;
}

bool TPEHistoryFile::DeleteRec(const TPEHistoryRec& Rec, bool Archive)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer old(FTable);
    // The left side must come first: it loads the old image, which can't be read any more after
    // the deletion, and positions the table on the record that RecordDelete removes. An event that
    // isn't found gives false.
    if (!FTable->RecordFindF(Key(Rec.Idt, Rec.Order), old.Data(), true) || !FTable->RecordDelete())
        return false;
    if (Archive)
        TArchiveStep(QStringLiteral("vymazání z databáze historie PE"), FDatabaseName)
            .Record(FTable, TGrfIdt(), old.Data(), nullptr);
    return true;
}

// Works in three stages: copy all events of the object into memory, delete them in one
// transaction, then archive the copies. A failure in the first two leaves the archive untouched.
bool TPEHistoryFile::DeleteRecs(const TGrfIdt& aIdt, bool Archive)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    // Orders given out by NewOrder start at 1, so a range from 0 takes in all of them.
    if (!FTable->RangeApplyF(Key(aIdt, 0), Key(aIdt, MaxOrder)))
        return false;
    // An object without history counts as deleted; neither a transaction nor an archive step is
    // started.
    if (FTable->GetRecordCount() <= 0)
        return true;
    // The images are collected before the first deletion, since the archive needs them afterwards.
    // A deque grows without moving the buffers it already holds. A read error ends the method
    // while the table is still unchanged.
    std::deque<TidaRecordBuffer> stored;
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        stored.emplace_back(FTable);
        if (!FTable->RecordRead(stored.back().Data(), true))
            return false;
    }
    // The history of an object goes whole or not at all.
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db || !db->TransactionStart(false))
        return false;
    bool ok = true;
    // Deletes the first record of the range again and again until the count reaches 0, so no
    // position has to be carried over a deletion. With three events the count goes 3, 2, 1, 0. A
    // failed step ends the loop through ok.
    while (ok && FTable->GetRecordCount() > 0)
        ok = FTable->First() && FTable->RecordDelete();
    // A failed commit may already have ended the transaction, so the rollback is issued only while
    // one is still in progress.
    if (!ok || !db->TransactionCommit()) {
        if (db->TransactionInProgress())
            db->TransactionRollback();
        return false;
    }
    // Archiving waits for the commit, so a deletion that was rolled back never appears in the
    // archive.
    if (Archive) {
        // The caller holds the archive block of the whole deletion.
        TArchiveStep step(QString(), FDatabaseName, false);
        for (TidaRecordBuffer& rec : stored)
            step.Record(FTable, aIdt, rec.Data(), nullptr);
    }
    return true;
}

bool TPEHistoryFile::ExistId(const TGrfIdt& aIdt, int32_t aOrder)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    return FTable->SeekF(Key(aIdt, aOrder), true);
}

// Searches by request identifier across all objects, unlike the other two checks, which ask about
// one object.
bool TPEHistoryFile::ExistIdReq(const QString& aIdReq)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(QStringLiteral("IRq"));
    return FTable->SeekF({aIdReq}, true);
}

// True if the object has had at least one event of this type, whatever its order or date. The key
// must list the identifier parts before the type, as the index "ITyp" does.
bool TPEHistoryFile::ExistPEType(const TGrfIdt& aIdt, uint8_t aPEType)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(QStringLiteral("ITyp"));
    return FTable->SeekF({int(aIdt.Kind), int(aIdt.Level), aIdt.Specif, aIdt.Number, int(aPEType)}, true);
}

bool TPEHistoryFile::ClearDb()
{
    const auto work = Work();
    return FTable && FTable->Clear();
}

// Fetches the event with the highest Order. The caller must hold a WorkInRange bracket and have
// tested FTable, because this method sets a range and doesn't check either. False stands for an
// object without history as well as for a failed read.
bool TPEHistoryFile::LastOfObject(const TGrfIdt& Idt, TPEHistoryRec& Rec)
{
    FTable->SetActiveIndex(IndexId);
    if (!FTable->RangeApplyF(Key(Idt, 0), Key(Idt, MaxOrder)) || !FTable->Last())
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordRead(rec.Data(), false))
        return false;
    RecordToRec(rec.Data(), Rec);
    // Guards against a record of another object. Rec is already overwritten at this point, so
    // callers may use it only when the result is true.
    return Rec.Idt == Idt;
}

// Proposes the order for the next event: 1 for an object without history, otherwise the highest
// order plus one, so 1, 2 and 5 lead to 6. Gaps stay open, but once the highest event is deleted
// its number is proposed again. 0 means that the table couldn't be used.
int32_t TPEHistoryFile::NewOrder(const TGrfIdt& aIdt)
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    TPEHistoryRec last;
    return LastOfObject(aIdt, last) ? last.Order + 1 : 1;
}

// Returns the order of the latest event and its type. With no history the result is 0 and the type
// is tpe_Prijem, so the caller must look at the order to tell this apart from a real event of that
// type.
int32_t TPEHistoryFile::LastPEType_Order(const TGrfIdt& aIdt, uint8_t& aPEType)
{
    aPEType = tpe_Prijem;
    const auto work = WorkInRange();
    TPEHistoryRec last;
    if (!FTable || !LastOfObject(aIdt, last))
        return 0;
    aPEType = last.PEType;
    return last.Order;
}

bool TPEHistoryFile::UniqueOrder(const TGrfIdt& aIdt, int32_t& oOrder, QString& ErrorText)
{
    oOrder = 0;
    int32_t order = 0;
    // The name of the number joins table and object, which gives each object of each history table
    // its own sequence. NewOrder sees only the rows already stored; its value goes in as the
    // proposal, and the order used is the one SyncNumber returns.
    if (!SyncNumber(FTableName + u'\\' + GrfIdtToStr(aIdt), NewOrder(aIdt), order, ErrorText))
        return false;
    // Set only on success; after a failure oOrder stays 0, which is no order given to an event,
    // and ErrorText is left as SyncNumber filled it.
    oOrder = order;
    return true;
}

// ---------------------------------------------------------------- display

void TPEHistoryFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The base class goes first and the branches below replace its value for a few columns. Any
    // other column, and any branch that assigns nothing, keeps what the base class produced.
    TWCERegisterFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (!FTable)
        return;
    // The whole record is decoded for every displayed field, because the branches need typed
    // members such as the identifier and not the text of a single column.
    TPEHistoryRec r;
    RecordToRec(Rec, r);
    const auto is = [&](const char* Name) { return SameText(FieldName, QString::fromLatin1(Name)); };
    if (is("Kind")) {
        // The size test keeps a stored kind beyond the name table from indexing past its end; such
        // a kind is shown as empty.
        Value = r.Idt.Kind < GrfKindNames.size() ? GrfKindNames[r.Idt.Kind] : QString();
    } else if (is("Level")) {
        const ILayerGRFPtr grf = GrfLayer();
        const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
        // The level names come from the levels definition of the current work file. If the layer,
        // the cache or the definition is absent, or the object isn't of the type IObjLevels, the
        // pointer is null and the level is shown as empty, not as a number.
        const auto levels = grf && cache ? std::dynamic_pointer_cast<IObjLevels>(cache->CreateDefinition(
                                               ltGrf, grf->WorkDatabaseName(), grf->WorkTableName(),
                                               grf->WorkPassword(), LevelsKind, 0, 0, false))
                                         : nullptr;
        Value = levels ? levels->GetLevelShortName(r.Idt.Level, QString(), false) : QString();
    } else if (is("Specif")) {
        const ILayerGRFPtr grf = GrfLayer();
        const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
        // Without an application object the mode counts as hidden. That is also why the text
        // branch can use app without testing it again: gsmText can only have come from an existing
        // object. In any other mode the value of the base class stays.
        const int mode = app ? app->GrfSpecifMode() : gsmHide;
        if (mode == gsmHide)
            Value = QString();
        else if (mode == gsmText)
            Value = app->GrfSpecifAsText(r.Idt.Specif);
    } else if (is("UZIV_ZAL") || is("UZIV_ZMENA")) {
        // One branch serves both user columns and picks the creating or the updating user by the
        // field name. Without the administration service the base value remains.
        if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
            Value = admin->GetUserName(is("UZIV_ZAL") ? r.History.CreationUser : r.History.UpdateUser);
    } else if (is("PEType")) {
        // A type without a name keeps the base value, whereas an unknown kind is blanked.
        if (r.PEType < PETypeNames.size())
            Value = PETypeNames[r.PEType];
    }
}
