#include "kernel/layers/parcels/AreaParFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <map>

namespace {

// The procedure of the last successful open that gave one; the hit tables
// of the process share it.
TidaStoredProcedure& SharedStoredProc()
{
    static TidaStoredProcedure proc;
    return proc;
}

TidaField F(const char* Name, TidaFieldType Type, uint16_t Size, const char* Caption,
            TidaFieldMode Mode = fmData)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, Mode, QString::fromUtf8(Caption));
}

const QString IndexId = QStringLiteral("ID");

} // namespace

TidaFields tAreaParFile::Fields()
{
    return {
        F("ID", idaAnsiString, 30, "ID parcely"),
        F("Kind", idaByte, 0, "Id obj. - druh"),
        F("Level", idaWord16, 0, "Id obj. - vrstva"),
        F("Specif", idaInt32, 0, "Id obj. - specifikace"),
        F("Number", idaInt32, 0, "Id obj. - číslo"),
        F("Vymera", idaDouble, 0, "Výměra části parcely"),
        F("Street", idaInt32, 0, "Číslo ulice"),
        F("Street_Name", idaAnsiString, 0, "Název ulice", fmCalculated),
        F("KATUZE_KOD", idaWord32, 0, "Kód katastru"),
        F("KATUZE_NAME_A", idaAnsiString, 0, "Název katastru", fmCalculated),
        F("CisloParcely", idaAnsiString, 0, "Číslo parcely", fmCalculated),
        F("DRUH_CISLOVANI_PAR", idaByte, 0, "Druh číslování"),
        F("KMENOVE_CISLO_PAR", idaInt32, 0, "Kmen par.čísla"),
        F("PODDELENI_CISLA_PAR", idaWord16, 0, "Poddělení par.čísla"),
        F("DIL_PARCELY", idaByte, 0, "Díl par.čísla"),
        F("TEL_ID", idaAnsiString, 30, "Odkaz na těleso"),
        F("LV_AREA", idaInt32, 0, "Číslo LV"),
        F("Vlastnik_A", idaAnsiString, 3000, "Vlastník", fmCalculated),
    };
}

TidaIndices tAreaParFile::Indices()
{
    return {
        TidaIndex::Make(QStringLiteral("IDT"), QStringLiteral("Kind;Level;Specif;Number;ID"),
                        QStringLiteral("Dle objektu"), true, true, false, false),
        TidaIndex::Make(IndexId, QStringLiteral("ID"), QStringLiteral("Dle ID parcely"), false, false, false, false),
    };
}

IAreaParFilePtr tAreaParFile::Open(const QString& Table, const TidaStoredProcedure& StoredProc, TIdaError& Error)
{
    Error = TIdaError(idaError, 0, QStringLiteral("Chyba otevření tabulky"));
    if (!CheckMapInterfaces(QStringLiteral("tAreaParFile.Open"), cmiIda | cmiAsc))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IAscPtr asc = Map->GetAsc();
    const TidaTableInfo info = TidaTableInfo::Make(ftISKN, TVersion(), 0, asc->GetAppOwner(), asc->GetAppName());
    const auto file = TIdaFile::Open<tAreaParFile>(ida->GetSession(ida->GetDefaultSession()),
                                                   asc->GetDbProxy(ltPar), Table, QString(), Fields(), Indices(),
                                                   info, {ooInMemory, ooCanCreate, ooTemporary, ooTestType}, Error);
    if (file && StoredProc)
        SharedStoredProc() = StoredProc;
    return file;
}

void tAreaParFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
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
    if (!FTable->RangeApplyF({aID}, {aID}))
        return;
    TidaRecordBuffer rec(FTable);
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
    for (const auto& [street, count] : counts)
        if (count > bestCount) {
            best = street;
            bestCount = count;
        }
    return best;
}
