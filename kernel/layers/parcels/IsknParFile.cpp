/*
 * Opens the stored parcel table, then finds, converts and deletes the parcels in it. Open works
 * out the field list from what is stored, while Open2 takes it from the caller; both end in
 * OpenFile, where a restructure of an old table leads to TableRestructured and the filling of area
 * names. A lookup chooses an index and fills a record buffer in the table's own layout, which
 * RecToLogicRec turns into a tPar. The active index is shared state, so each lookup and the delete
 * set the one they need first.
 */
#include "kernel/layers/parcels/IsknParFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknRecordRead.h"
#include "platform/engine/SqlLiterals.h"

#include <vector>

namespace {

const QString RegistryCaller = QStringLiteral("TIsknParFile.Open");
const QString IndexId = QStringLiteral("ID");
const QString IndexPlot = QStringLiteral("PAR_PK");
const QString IndexBud = QStringLiteral("BUD_ID");

// A full update of the area names of a large cadastre takes minutes.
constexpr int FillNamesTimeoutMs = 240000;
constexpr int FillNamesInfoSeconds = 10;
// Tables written before the area name was kept in every parcel.
constexpr TVersion LastVersionWithoutNames{3, 3}; // 3.3 (Minor first)

// The one procedure that computes the calculated parcel fields of every
// parcel file of the process; the opens set and clear it.
TidaStoredProcedure& SharedStoredProc()
{
    // Built on first use, so an open during program start cannot meet it before it is constructed.
    static TidaStoredProcedure proc;
    return proc;
}

// The parcel fields the stored table can serve.
TidaFields ServedParFields(const IidaDataSource& Stored)
{
    const TidaFields all = GetIsknFields(btPAR, IsknLongListVersion);
    // GetExistingFields takes the last position to look at, not a count, so size minus one covers
    // the whole list.
    return GetExistingFields(Stored, all, int(all.size()) - 1);
}

// Minor counts just between equal majors: against 3.3, version 2.9 passes, while 3.4 and 4.0 do
// not. Comparing in the order of the structure, Minor first, would put 4.1 before 3.3.
bool OlderOrEqual(TVersion a, TVersion b)
{
    return a.Major < b.Major || (a.Major == b.Major && a.Minor <= b.Minor);
}

} // namespace

// ---------------------------------------------------------------- opening

TidaTableInfo TIsknParFile::TableInfo()
{
    uint32_t owner = 0;
    QString appName;
    if (Map && Map->GetAsc()) {
        owner = Map->GetAsc()->GetAppOwner();
        appName = Map->GetAsc()->GetAppName();
    }
    return TidaTableInfo::Make(ftISKN, TVersion::Make(5, 5), 0, owner, appName);
}

TidaIndices TIsknParFile::ParIndexes()
{
    // The block's five indexes, all of which the parcel file needs.
    return GetIsknIndexes(btPAR);
}

bool TIsknParFile::HasSharedStoredProc() { return bool(SharedStoredProc()); }

IIsknParFilePtr TIsknParFile::Open(const QString& Database, TIdaError& Error, const TidaStoredProcedure& StoredProc,
                                   const QString& Table, TidaTableOpenOptions OpenOptions)
{
    Error = TIdaError(idaError, 0, QStringLiteral("Chyba otevření tabulky"));
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return nullptr;
    // An in-memory open takes its fields from the stored PAR even when Table is given: with Table
    // "TMP", PAR is inspected and TMP is opened.
    const QString inspected = OpenOptions.Contains(ooInMemory) || Table.isEmpty() ? ParTableName : Table;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    TidaFields fields;
    {
        // This opening serves to read the stored field list. It is closed and its pointer released
        // before OpenFile opens a table, so the two do not overlap.
        IidaTablePtr stored = ida->TableOpen(ida->GetDefaultSession(), Database, inspected, QString());
        if (!stored)
            return nullptr;
        // Reached after the stored table has opened, so a failed inspection leaves the shared
        // procedure as it was.
        if (StoredProc)
            SharedStoredProc() = StoredProc;
        fields = ServedParFields(*stored);
        stored->Close();
    }
    return OpenFile(Database, Error, fields, Table, OpenOptions);
}

IIsknParFilePtr TIsknParFile::Open2(const QString& Database, TIdaError& Error, const TidaFields& Fields,
                                    const TidaStoredProcedure& StoredProc, const QString& Table,
                                    TidaTableOpenOptions OpenOptions)
{
    Error = TIdaError(idaError, 0, QStringLiteral("Chyba otevření tabulky"));
    // Assigned before the check, so a call that then fails to open has still replaced the
    // procedure for the whole process.
    SharedStoredProc() = StoredProc;
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return nullptr;
    return OpenFile(Database, Error, Fields, Table, OpenOptions);
}

// Uses Map without testing it: a caller must have passed CheckMapInterfaces with cmiIda, as Open
// and Open2 do.
IIsknParFilePtr TIsknParFile::OpenFile(const QString& Database, TIdaError& Error, const TidaFields& Fields,
                                       const QString& Table, TidaTableOpenOptions OpenOptions)
{
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    // The area names of an old table are filled by TableRestructured while
    // the open restructures it.
    return TIdaFile::Open<TIsknParFile>(ida->GetSession(ida->GetDefaultSession()), Database,
                                        Table.isEmpty() ? ParTableName : Table, QString(), Fields, ParIndexes(),
                                        TableInfo(), OpenOptions, Error);
}

IIsknParFilePtr TIsknParFile::Open3(const QString& Database)
{
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    TIdaError error;
    // The empty field and index lists ask for no definitions of our own. The local error is
    // dropped, so a caller learns of a failure from null alone.
    return TIdaFile::Open<TIsknParFile>(ida->GetSession(ida->GetDefaultSession()), Database, ParTableName,
                                        QString(), TidaFields(), TidaIndices(), TableInfo(),
                                        TidaTableOpenOptions{ooReadOnly, ooTestType}, error);
}

int TIsknParFile::GetRecordSize(const QString& Database)
{
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return 0;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    IidaTablePtr stored = ida->TableOpen(ida->GetDefaultSession(), Database, ParTableName, QString());
    if (!stored)
        return 0;
    const int size = stored->GetRecordSize();
    stored->Close();
    return size;
}

TidaFields TIsknParFile::GetFieldsDef(const QString& Database)
{
    const IIsknParFilePtr file = Open3(Database);
    if (!file)
        return {};
    const IidaDataSourcePtr source = file->GetDataSource();
    return source ? ServedParFields(*source) : TidaFields();
}

void TIsknParFile::TableRestructured(IidaTablePtr&)
{
    if (FOpenOptions.Contains(ooInMemory))
        return;
    // Until the names are filled the table stays marked for this repair,
    // so that the next open tries again.
    if (!FillKatuzeNames())
        KeepRepairPending();
}

void TIsknParFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The base class goes first, so the shared procedure is handed the value that it left.
    TIdaFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (const TidaStoredProcedure& proc = SharedStoredProc())
        proc(Rec, FieldIndex, FieldName, Value);
}

// ---------------------------------------------------------------- operations

TidaTableStateOptions TIsknParFile::GetTableStateOptions()
{
    return FTable ? FTable->GetStateOptions() : TidaTableStateOptions();
}

bool TIsknParFile::FillKatuzeNames()
{
    const auto work = Work();
    if (!FTable)
        return false;
    // A newer table needs no fill; answering true keeps TableRestructured from marking a repair.
    if (!OlderOrEqual(FTable->GetAuthenticVersion(), LastVersionWithoutNames))
        return true;
    MessageInfoFmt(QStringLiteral("Nyní bude probíhat hromadné naplnění názvů katastrů.\n"
                                  "Operace může trvat i několik minut!"),
                   {}, FillNamesInfoSeconds);
    const QString table = SqlQuotedIdent(FTable->GetName());
    // The call of arg puts the table name in both places of %1. The inner one ties the subquery to
    // the parcel being updated; a parcel whose code has no row in katuze gets a null name.
    const QString sql = QStringLiteral("UPDATE %1 SET katuze_name = "
                                       "(SELECT b.nazev FROM katuze b WHERE b.kod = %1.katuze_kod)")
                            .arg(table);
    const IidaQueryPtr done = FTable->GetDatabase()->ExecQuery(QString(), sql, FillNamesTimeoutMs);
    if (!done) {
        MessageError(QStringLiteral("Chyba při restrukturalizaci parcel"));
        return false;
    }
    done->Close();
    return true;
}

// Walks the field definitions, so the columns come in field order. A calculated field counts even
// when the table lacks it, and a field without a predefined column adds nothing.
TWizardFields TIsknParFile::GetParColumns()
{
    TWizardFields result;
    const auto work = Work();
    if (!FTable)
        return result;
    const TWizardFields columns = GetIsknColumns(btPAR);
    for (const TidaField& f : GetIsknFields(btPAR, IsknLongListVersion)) {
        if (f.Mode != fmCalculated && FTable->FieldIndex(f.Name) < 0)
            continue;
        for (const TWizardField& c : columns)
            if (AnsiSameText(c.Name, f.Name)) {
                result << c;
                break;
            }
    }
    return result;
}

// Fields are found by name, so their stored order does not matter. Without a record or a table the
// result is a default tPar, with no other sign of failure.
tPar TIsknParFile::RecToLogicRec(const void* aRec)
{
    tPar r;
    const auto work = Work();
    if (!aRec || !FTable)
        return r;
    const iskn::TFieldReader f(*FTable, aRec);
    f.ReadLeading(r.ID, r);
    f.Read("PKN_ID", r.Pkn_ID);
    f.Read("PAR_TYPE", r.Par_Type);
    f.Read("KATUZE_KOD", r.Katuze_Kod);
    f.Read("KATUZE_KOD_PUV", r.Katuze_Kod_Puv);
    // Three members are named unlike their fields: read them from the
    // fields that hold them, or they would stay empty for ever.
    f.Read("KATUZE_NAME", r.Katuze_Nazev);
    f.Read("DRUH_CISLOVANI_PAR", r.Druh_Cislovani_Par);
    f.Read("KMENOVE_CISLO_PAR", r.Kmenove_Cislo_Par);
    f.Read("ZDPAZE_KOD", r.ZDPaze_Kod);
    f.Read("PODDELENI_CISLA_PAR", r.Poddeleni_Cisla_Par);
    f.Read("DIL_PARCELY", r.Dil_Parcely);
    // Maplis_Kod is another of the three differently named members; DruPozKod below is the last.
    f.Read("MAPLIST_KOD", r.Maplis_Kod);
    f.Read("ZPURVY_KOD", r.Zpurvy_Kod);
    f.Read("DRUPOZ_KOD", r.DruPozKod);
    f.Read("ZPVYPA_KOD", r.ZpVypa_Kod);
    f.Read("TYP_PARCELY", r.Typ_Parcely);
    f.Read("VYMERA_PARCELY", r.Vymera_Parcely);
    f.ReadCurrency("CENA_NEMOVITOSTI", r.Cena_Nemovitosti);
    f.Read("DEFINICNI_BOD_PAR", r.Definicni_Bod_Par);
    f.Read("TEL_ID", r.Tel_Id);
    f.Read("PAR_ID", r.Par_Id);
    f.Read("BUD_ID", r.Bud_Id);
    f.Read("IDENT_BUD", r.Ident_Bud);
    f.Read("SOUCASTI", r.Soucasti);
    f.Read("PS_ID", r.PS_ID);
    f.Read("IDENT_PS", r.Ident_PS);
    f.Read("ID_BLOCK", r.Id_Block);
    f.Read("ID_ENT", r.Id_Ent);
    return r;
}

bool TIsknParFile::GetParRec(const QString& Id, void* aRec, tIdKind IdKind)
{
    const auto work = Work();
    if (!FTable || !aRec)
        return false;
    if (IdKind == ikBUD) {
        // The building index is tested before it is made active; a table that lacks it answers
        // false, just as when no parcel is found.
        if (FTable->IndexIndex(IndexBud) < 0)
            return false;
        FTable->SetActiveIndex(IndexBud);
    } else {
        FTable->SetActiveIndex(IndexId);
    }
    return FTable->RecordFindF({Id}, aRec, true);
}

bool TIsknParFile::GetParRec(const QString& Id, tPar& aRec, tIdKind IdKind)
{
    aRec = tPar();
    const auto work = Work();
    if (!FTable)
        return false;
    // The buffer follows the layout of FTable. The raw overload takes Work again inside this one,
    // and the conversion must come while the buffer still exists.
    TidaRecordBuffer record(FTable);
    if (!GetParRec(Id, record.Data(), IdKind))
        return false;
    aRec = RecToLogicRec(record.Data());
    return true;
}

// Narrows the search by a range on the plot index, then filters what the range cannot separate.
// For area 700001, number 123/4, part 0 and kind 1 it runs from (700001, 123, 4, 0, 1) to (700001,
// 123, 4, 255, 1). Keys compare from left to right, so part 1 of kind 2 lies inside and the kind
// test drops it. When part 0 is not stored but part 3 is, part 3 is the answer; a caller that
// needs the exact part has to compare it.
bool TIsknParFile::GetParRec(const tPlotID& Id, void* aRec, uint8_t Druh_Cislovani_Par, bool ZE)
{
    const auto work = WorkInRange();
    if (!FTable || !aRec)
        return false;
    FTable->SetActiveIndex(IndexPlot);
    // In the key's order: area, stem, subdivision, part, numbering kind.
    const QVariantList low{uint32_t(Id.CadNumber), Id.PlotNumber.Tribe, Id.PlotNumber.Sap, Id.PlotNumber.Part,
                           Druh_Cislovani_Par};
    const QVariantList high{uint32_t(Id.CadNumber), Id.PlotNumber.Tribe, Id.PlotNumber.Sap, 255, Druh_Cislovani_Par};
    if (!FTable->RangeApplyF(low, high))
        return false;
    const QString wanted = ZE ? QStringLiteral("PZE") : QStringLiteral("PKN");
    const int typeField = FTable->FieldIndex(QStringLiteral("PAR_TYPE"));
    const int kindField = FTable->FieldIndex(QStringLiteral("DRUH_CISLOVANI_PAR"));
    if (typeField < 0 || kindField < 0)
        return false;
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        if (!FTable->RecordRead(aRec, true))
            return false;
        // The numbering kind is the key's last field, so the range holds the
        // parts between the two bounds of every kind: a building parcel and
        // a land parcel of the same number are different parcels.
        if (AnsiSameText(FTable->GetTrueValue(aRec, typeField).toString(), wanted) &&
            FTable->GetTrueValue(aRec, kindField).toUInt() == Druh_Cislovani_Par)
            return true;
        // Empties the buffer of the rejected record, so that a walk without a match leaves no
        // wrong parcel with the caller.
        FTable->RecordNull(aRec);
    }
    return false;
}

bool TIsknParFile::GetParRec(const tPlotID& Id, tPar& aRec, uint8_t Druh_Cislovani_Par, bool ZE)
{
    aRec = tPar();
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer record(FTable);
    if (!GetParRec(Id, record.Data(), Druh_Cislovani_Par, ZE))
        return false;
    aRec = RecToLogicRec(record.Data());
    return true;
}

bool TIsknParFile::DeleteParRec(const QString& Id)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    // RecordDelete takes no key and works on the current record, so a failed search must return
    // here or another parcel could be deleted.
    if (!FTable->SeekF({Id}, true))
        return false;
    return FTable->RecordDelete();
}

// The numbering kind is not carried over, so the result alone does not tell a building parcel from
// a land parcel of the same number.
tPlotID TIsknParFile::GetPlotID(const void* aRec)
{
    tPlotID id;
    const auto work = Work();
    if (!FTable || !aRec)
        return id;
    const iskn::TFieldReader f(*FTable, aRec);
    f.Read("KATUZE_KOD", id.CadNumber);
    f.Read("KMENOVE_CISLO_PAR", id.PlotNumber.Tribe);
    f.Read("PODDELENI_CISLA_PAR", id.PlotNumber.Sap);
    f.Read("DIL_PARCELY", id.PlotNumber.Part);
    return id;
}

QString TIsknParFile::GetISKNPlotID(const tPlotID& ID, tDruhCislovaniPar KindNum)
{
    const auto work = Work();
    if (!FTable)
        return QString();
    TidaRecordBuffer record(FTable);
    // With ZE false just PKN records count. The search may settle on a later part than the given
    // one, and the identifier is then that part's.
    if (!GetParRec(ID, record.Data(), uint8_t(KindNum), false))
        return QString();
    return FTable->GetTrueValue(record.Data(), QStringLiteral("ID")).toString();
}
