/*
 * Builds a table of map objects against the parcels they touch and sums or votes over the records
 * of one parcel. Open creates the table and keeps the caller's procedure, which StoredProcedure
 * later calls to fill calculated columns. RecordAdd stores the hits; GetSurface and GetStreet both
 * read them back through ReadParcel, which narrows the table to one parcel. Because the procedure
 * is shared, an Open that brings another one also changes what tables opened earlier show.
 */
#include "kernel/layers/parcels/AreaParFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknDefinitionRows.h"

#include <map>

using namespace iskn;

namespace {

// The procedure of the last successful open that gave one; the hit tables
// of the process share it.
TidaStoredProcedure& SharedStoredProc()
{
    static TidaStoredProcedure proc;
    return proc;
}

const QString IndexId = QStringLiteral("ID");

} // namespace

TidaFields tAreaParFile::Fields()
{
    // RecordAdd and the readers address these columns by name, so a column renamed here must be
    // renamed there too. The Calc columns are not written by RecordAdd; their values come through
    // StoredProcedure.
    return MakeFields({
        Ref("ID", "ID parcely"), Field("Kind", idaByte, "Id obj. - druh"), Field("Level", idaWord16, "Id obj. - vrstva"),
        Field("Specif", idaInt32, "Id obj. - specifikace"), Field("Number", idaInt32, "Id obj. - číslo"),
        Field("Vymera", idaDouble, "Výměra části parcely"), Field("Street", idaInt32, "Číslo ulice"),
        Calc("Street_Name", idaAnsiString, "Název ulice"), KatuzeKod,
        Calc("KATUZE_NAME_A", idaAnsiString, "Název katastru"), Calc("CisloParcely", idaAnsiString, "Číslo parcely"),
        DruhCislovaniPar, KmenoveCisloPar, PoddeleniCislaPar, DilParcely, Ref("TEL_ID", "Odkaz na těleso"),
        Field("LV_AREA", idaInt32, "Číslo LV"), Calc("Vlastnik_A", idaAnsiString, "Vlastník", 3000),
    });
}

TidaIndices tAreaParFile::Indices()
{
    // The object's four numbers alone would not be unique, since one object may hit several
    // parcels. With ID as the last part, an object lying over parcels A and B has two keys, one
    // for each pair.
    return MakeIndexes({{"IDT", "Kind;Level;Specif;Number;ID", "Dle objektu", ixPrimary | ixUnique},
                        By("ID", "Dle ID parcely")});
}

IAreaParFilePtr tAreaParFile::Open(const QString& Table, const TidaStoredProcedure& StoredProc, TIdaError& Error)
{
    // Set before the first check, so that a return for missing interfaces also leaves the caller
    // an error to show.
    Error = TIdaError(idaError, 0, QStringLiteral("Chyba otevření tabulky"));
    if (!CheckMapInterfaces(QStringLiteral("tAreaParFile.Open"), cmiIda | cmiAsc))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IAscPtr asc = Map->GetAsc();
    const TidaTableInfo info = TidaTableInfo::Make(ftISKN, TVersion(), 0, asc->GetAppOwner(), asc->GetAppName());
    const auto file = TIdaFile::Open<tAreaParFile>(ida->GetSession(ida->GetDefaultSession()),
                                                   asc->GetDbProxy(ltPar), Table, QString(), Fields(), Indices(),
                                                   info, {ooInMemory, ooCanCreate, ooTemporary, ooTestType}, Error);
    // An Open without a procedure, or one that fails, leaves the earlier procedure in force.
    if (file && StoredProc)
        SharedStoredProc() = StoredProc;
    return file;
}

void tAreaParFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The base class goes first, so the shared procedure sees its Value and has the last word on
    // it.
    TIdaFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (const TidaStoredProcedure& proc = SharedStoredProc())
        proc(Rec, FieldIndex, FieldName, Value);
}

bool tAreaParFile::RecordAdd(const tAreaParRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer r(FTable);
    r.Set(QStringLiteral("ID"), Rec.ID);
    r.Set(QStringLiteral("Kind"), Rec.Idt.Kind);
    r.Set(QStringLiteral("Level"), Rec.Idt.Level);
    r.Set(QStringLiteral("Specif"), Rec.Idt.Specif);
    r.Set(QStringLiteral("Number"), Rec.Idt.Number);
    r.Set(QStringLiteral("Vymera"), Rec.AreaStr.Vymera);
    r.Set(QStringLiteral("Street"), Rec.AreaStr.Street);
    r.Set(QStringLiteral("KATUZE_KOD"), Rec.Katuze_Kod);
    r.Set(QStringLiteral("DRUH_CISLOVANI_PAR"), Rec.Druh_Cislovani_Par);
    r.Set(QStringLiteral("KMENOVE_CISLO_PAR"), Rec.Kmenove_Cislo_Par);
    r.Set(QStringLiteral("PODDELENI_CISLA_PAR"), Rec.Poddeleni_Cisla_Par);
    r.Set(QStringLiteral("DIL_PARCELY"), Rec.Dil_Parcely);
    r.Set(QStringLiteral("TEL_ID"), Rec.Tel_Id);
    r.Set(QStringLiteral("LV_AREA"), Rec.LV);
    return FTable->RecordAdd(r.Data());
}

void tAreaParFile::ReadParcel(const QString& aID, const std::function<void(const void* Rec)>& Proc)
{
    const auto work = WorkInRange();
    if (!FTable)
        return;
    FTable->SetActiveIndex(IndexId);
    // The same key at both ends leaves just the records of this parcel for First and Next.
    if (!FTable->RangeApplyF({aID}, {aID}))
        return;
    TidaRecordBuffer rec(FTable);
    // The walk ends at the first record that cannot be read. Proc gets the same buffer each time,
    // so it must take what it needs before it returns.
    for (bool more = FTable->First(); more && FTable->RecordRead(rec.Data(), false); more = FTable->Next())
        Proc(rec.Data());
}

double tAreaParFile::GetSurface(const QString& aID)
{
    double sum = 0;
    ReadParcel(aID, [&](const void* Rec) { sum += FTable->GetTrueValue(Rec, QStringLiteral("Vymera")).toDouble(); });
    return sum;
}

int32_t tAreaParFile::GetStreet(const QString& aID)
{
    // Ordered by number, so that among equal counts the smallest street wins.
    std::map<int32_t, int> counts;
    ReadParcel(aID, [&](const void* Rec) {
        if (const int32_t street = FTable->GetTrueValue(Rec, QStringLiteral("Street")).toInt(); street != 0)
            ++counts[street];
    });
    int32_t best = 0;
    int bestCount = 0;
    // Streets 7, 5, 0, 5, 7 give the counts 5:2 and 7:2. Street 5 comes first and becomes best; 7
    // only equals its count, and the strict comparison leaves 5 standing.
    for (const auto& [street, count] : counts)
        if (count > bestCount) {
            best = street;
            bestCount = count;
        }
    return best;
}
