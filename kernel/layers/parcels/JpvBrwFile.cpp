#include "kernel/layers/parcels/JpvBrwFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknDefinitionRows.h"
#include "kernel/layers/parcels/IsknOwners.h"
#include "kernel/layers/parcels/IsknRecordRead.h"

using namespace iskn;

namespace {

// ---- the definitions, in field order ---------------------------------------------

const TFieldRow ParPartFields[] = {
    {"JPV_ID", idaAnsiString, 30, fmData, "Unikátní ID JPV"},
    {"PAR_ID_K", idaAnsiString, 30, fmData, "Unikátní ID PAR"},
    {"TEL_ID", idaAnsiString, 30, fmData, "Unikátní ID TEL"},
    {"OPSUB_ID_K", idaAnsiString, 30, fmData, "Unikátní ID OPSUB"},
    {"DATUM_VZNIKU", idaDateTime, 0, fmData, "Datum vzniku"},
    {"TYPRAV_KOD", idaAnsiString, 4, fmData, "Typ právního vztahu"},
    {"TYPRAV_NAZEV", idaAnsiString, 60, fmCalculated, "Název právního vztahu"},
    {"POPIS_PRAVNIHO_VZTAHU", idaAnsiText, 0, fmData, "Popis právního vztahu"},
    {"RIZENI_ID_VZNIKU", idaAnsiString, 30, fmData, "Číslo řízení"},
    {"KATUZE_KOD", idaWord32, 0, fmData, "Kód katastru"},
    {"KATUZE_NAME", idaAnsiString, 48, fmData, "Název katastru"},
    {"DRUH_CISLOVANI_PAR", idaByte, 0, fmData, "Druh číslování"},
    {"KMENOVE_CISLO_PAR", idaInt32, 0, fmData, "Kmen par.čísla"},
    {"PODDELENI_CISLA_PAR", idaWord16, 0, fmData, "Poddělení par.čísla"},
    {"DIL_PARCELY", idaByte, 0, fmData, "Díl par.čísla"},
    {"VYMERA_PARCELY", idaInt32, 0, fmData, "Výměra [m2]"},
    {"DRUPOZ_KOD", idaByte, 0, fmData, "Kód druhu pozemku"},
    {"DRUPOZ_NAME", idaAnsiString, 0, fmCalculated, "Druh pozemku"},
    {"LV", idaInt32, 0, fmData, "List vlastnictví"},
    {"SUBJEKT_NAZEV", idaAnsiString, 150, fmData, "Název subjektu"},
    {"SUBJEKT_ADRESA", idaAnsiString, 200, fmData, "Adresa subjektu"},
    {"SUBJEKT_CHAROS_KOD", idaByte, 0, fmData, "Kód subjektu"},
    {"SUBJEKT_CHAROS_NAME", idaAnsiString, 0, fmCalculated, "Popis subjektu"},
    {"SUBJEKT_RC", idaAnsiString, 10, fmData, "Rodné číslo"},
    {"SUBJEKT_IC", idaWord32, 0, fmData, "IČ"},
    {"LISTIN_ID", idaAnsiString, 30, fmData, "Unikátní ID LISTIN"},
    {"DUL_KOD", idaAnsiString, 3, fmData, "Kód dalších údajů listin"},
    {"DUL_NAZEV", idaAnsiString, 60, fmData, "Název dalších údajů listin"},
    {"TYPLIST_KOD", idaInt32, 0, fmData, "Typ listiny"},
    {"LISTIN_RIZENI_ID", idaAnsiString, 30, fmData, "ID řízení LISTIN"},
    {"LISTIN_DATUM_VYHOTOVENI", idaDateTime, 0, fmData, "Datum vyhotovení"},
    {"TYPLIST_NAZEV", idaAnsiString, 60, fmData, "Název listiny"},
    {"RIZENILST_DATUM", idaDateTime, 0, fmData, "Datum řízení"},
    {"RIZENILST_TYPRIZ_KOD", idaAnsiString, 3, fmData, "Typ řízení (LISTIN)"},
    {"RIZENILST_PORADOVE_CISLO", idaInt32, 0, fmData, "Pořadové číslo řízení (LISTIN)"},
    {"RIZENILST_ROK", idaDate, 0, fmData, "Rok řízení (LISTIN)"},
    {"ZAPIS_RIZENILST", idaAnsiString, 25, fmData, "Zápis řízení (LISTIN)"},
    {"RIZENIJPV_TYPRIZ_KOD", idaAnsiString, 3, fmData, "Typ řízení (JPV)"},
    {"RIZENIJPV_PORADOVE_CISLO", idaInt32, 0, fmData, "Pořadové číslo řízení (JPV)"},
    {"RIZENIJPV_ROK", idaDate, 0, fmData, "Rok řízení (JPV)"},
    {"ZAPIS_RIZENIJPV", idaAnsiString, 25, fmData, "Zápis řízení (JPV)"},
    {"LISTINA", idaAnsiString, 140, fmData, "Listina"},
    {"TPR_KOD", idaInt32, 0, fmData, "Kód předmětu řízení"},
    {"PRE_NAZEV", idaAnsiString, 0, fmCalculated, "Název předmětu řízení"},
    {"VLAPRAVO", idaBoolean, 0, fmData, "Vlastnické právo"},
    {"ID_BLOCK", idaWord32, 0, fmData, "ID bloku gr.popisu"},
    {"ID_ENT", idaWord32, 0, fmData, "ID entity v bloku"},
    {"VLASTNIK", idaAnsiString, 3000, fmCalculated, "Vlastník parcely"},
};

const TColumnRow ParPartColumns[] = {
    {.Name = "JPV_ID", .Visible = wvHide, .Index = "JPV_ID"},
    {.Name = "PAR_ID_K", .Visible = wvHide, .Index = "PAR_ID"},
    {.Name = "TEL_ID", .Visible = wvNever},
    {.Name = "OPSUB_ID_K", .Visible = wvHide, .Index = "OPSUB_ID"},
    {.Name = "DATUM_VZNIKU", .Visible = wvHide},
    {"TYPRAV_KOD", wvShow, 70, waRightJustify, wtIskn, "TYPRAV_KOD"},
    {"TYPRAV_NAZEV", wvShow, 170, waLeftJustify},
    {"POPIS_PRAVNIHO_VZTAHU", wvShow, 250, waLeftJustify},
    {.Name = "RIZENI_ID_VZNIKU", .Visible = wvHide},
    {"KATUZE_KOD", wvShow, 100, waCenter, wtIskn, "PAR_PK"},
    {"KATUZE_NAME", wvShow, 150, waLeftJustify, wtUnchanged, "PAR_NAME", true},
    {.Name = "DRUH_CISLOVANI_PAR", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "KMENOVE_CISLO_PAR", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "PODDELENI_CISLA_PAR", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "DIL_PARCELY", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "VYMERA_PARCELY", .Visible = wvShow},
    {"DRUPOZ_KOD", wvShow, 0, waCenter, wtIskn},
    {"DRUPOZ_NAME", wvShow, 150, waLeftJustify},
    {.Name = "LV", .Visible = wvShow, .Alignment = waCenter, .Index = "LV"},
    {"SUBJEKT_NAZEV", wvShow, 200, waLeftJustify, wtUnchanged, "SUBJEKT_NAZEV"},
    {"SUBJEKT_ADRESA", wvShow, 200, waLeftJustify},
    {"SUBJEKT_CHAROS_KOD", wvShow, 0, waCenter, wtIskn, "SUBJEKT_CHAROS_KOD"},
    {"SUBJEKT_CHAROS_NAME", wvShow, 200, waLeftJustify, wtIskn},
    {"SUBJEKT_RC", wvShow, 150, waLeftJustify, wtUnchanged, "SUBJEKT_RC"},
    {"SUBJEKT_IC", wvShow, 150, waLeftJustify, wtUnchanged, "SUBJEKT_IC"},
    {.Name = "LISTIN_ID", .Visible = wvHide},
    {"DUL_KOD", wvHide, 70, waDefault, wtIskn},
    {"DUL_NAZEV", wvHide, 200, waLeftJustify},
    {.Name = "TYPLIST_KOD", .Visible = wvHide},
    {.Name = "LISTIN_RIZENI_ID", .Visible = wvHide},
    {.Name = "LISTIN_DATUM_VYHOTOVENI", .Visible = wvHide},
    {"TYPLIST_NAZEV", wvShow, 200, waLeftJustify},
    {.Name = "RIZENILST_DATUM", .Visible = wvHide},
    {.Name = "RIZENILST_TYPRIZ_KOD", .Visible = wvHide},
    {.Name = "RIZENILST_PORADOVE_CISLO", .Visible = wvHide},
    {.Name = "RIZENILST_ROK", .Visible = wvHide},
    {"ZAPIS_RIZENILST", wvShow, 150, waLeftJustify},
    {.Name = "RIZENIJPV_TYPRIZ_KOD", .Visible = wvHide},
    {.Name = "RIZENIJPV_PORADOVE_CISLO", .Visible = wvHide},
    {.Name = "RIZENIJPV_ROK", .Visible = wvHide},
    {"ZAPIS_RIZENIJPV", wvShow, 150, waLeftJustify},
    {"LISTINA", wvShow, 200, waLeftJustify},
    {.Name = "TPR_KOD", .Visible = wvShow, .DataType = wtIskn},
    {"PRE_NAZEV", wvShow, 150, waLeftJustify},
    {.Name = "VLAPRAVO", .Visible = wvHide},
    {.Name = "ID_BLOCK", .Visible = wvHide},
    {.Name = "ID_ENT", .Visible = wvHide},
    {.Name = "VLASTNIK", .Visible = wvHide},
};
static_assert(std::size(ParPartFields) == 48 && std::size(ParPartColumns) == 48);

const TFieldRow BudPartFields[] = {
    {"BUD_ID", idaAnsiString, 30, fmData, "Unikátní ID BUD"},
    {"TYPBUD_KOD", idaByte, 0, fmData, "Kód typu budovy"},
    {"TYPBUD_NAZEV", idaAnsiString, 60, fmCalculated, "Typ budovy"},
    {"CASOBCE_KOD", idaInt32, 0, fmData, "Kód části obce"},
    {"CASOBCE_NAZEV", idaAnsiString, 48, fmCalculated, "Část obce"},
    {"CISLO_DOMOVNI", idaWord16, 0, fmData, "Číslo domovní"},
    {"ZPVYBU_KOD", idaWord16, 0, fmData, "Kód způsobu využití"},
    {"ZPVYBU_NAZEV", idaAnsiString, 60, fmCalculated, "Způsob využití"},
    {"TEL_ID_BUD", idaAnsiString, 30, fmData, "Unikátní ID TEL"},
};
const TColumnRow BudPartColumns[] = {
    {.Name = "BUD_ID", .Visible = wvHide},
    {"TYPBUD_KOD", wvShow, 60, waRightJustify, wtIskn},
    {"TYPBUD_NAZEV", wvShow, 150, waLeftJustify},
    {"CASOBCE_KOD", wvShow, 80, waRightJustify, wtIskn},
    {"CASOBCE_NAZEV", wvShow, 150, waLeftJustify},
    {.Name = "CISLO_DOMOVNI", .Visible = wvShow, .Alignment = waCenter},
    {"ZPVYBU_KOD", wvShow, 80, waRightJustify, wtIskn},
    {"ZPVYBU_NAZEV", wvShow, 150, waLeftJustify},
    {.Name = "TEL_ID_BUD", .Visible = wvHide},
};
static_assert(std::size(BudPartFields) == 9 && std::size(BudPartColumns) == 9);

const TFieldRow JedPartFields[] = {
    {"JED_ID", idaAnsiString, 30, fmData, "Unikátní ID JED"},
    {"BUD_ID_JED", idaAnsiString, 30, fmData, "ID budovy"},
    {"TYPJED_KOD", idaByte, 0, fmData, "Kód typu jednotky"},
    {"TYPJED_NAZEV", idaAnsiString, 60, fmCalculated, "Typ jednotky"},
    {"CISLO_JEDNOTKY", idaDouble, 0, fmData, "Číslo jednotky"},
    {"ZPVYJE_KOD", idaWord16, 0, fmData, "Kód využití jednotky"},
    {"ZPVYJE_NAZEV", idaAnsiString, 60, fmCalculated, "Využití jednotky"},
    {"TEL_ID_JED", idaAnsiString, 30, fmData, "ID tělesa"},
    {"PODIL_CITATEL", idaAnsiString, 30, fmData, "Podíl-čitatel"},
    {"PODIL_JMENOVATEL", idaAnsiString, 30, fmData, "Podíl-jmenovatel"},
};
const TColumnRow JedPartColumns[] = {
    {.Name = "JED_ID", .Visible = wvHide},
    {.Name = "BUD_ID_JED", .Visible = wvHide},
    {"TYPJED_KOD", wvShow, 60, waCenter, wtIskn},
    {"TYPJED_NAZEV", wvShow, 150, waLeftJustify},
    {"CISLO_JEDNOTKY", wvShow, 100, waLeftJustify},
    {"ZPVYJE_KOD", wvShow, 60, waCenter, wtIskn},
    {"ZPVYJE_NAZEV", wvShow, 150, waLeftJustify},
    {.Name = "TEL_ID_JED", .Visible = wvHide},
    {"PODIL_CITATEL", wvShow, 100, waLeftJustify},
    {"PODIL_JMENOVATEL", wvShow, 100, waLeftJustify},
};
static_assert(std::size(JedPartFields) == 10 && std::size(JedPartColumns) == 10);

// No index ignores case; the engine keeps that flag only for a key with a
// text field, so the others carry none.
constexpr uint8_t ixCase = 0x80;
const TIndexRow JpvIndexes[] = {
    {"ID", "JPV_ID;PAR_ID_K", "Unikátní ID JPV", ixPrimary | ixUnique | ixCase},
    {"JPV_ID", "JPV_ID", "Unikátní ID JPV", ixCase},
    {"PAR_ID", "PAR_ID_K", "Unikátní ID PAR", ixCase},
    {"OPSUB_ID", "OPSUB_ID_K", "Unikátní ID OPSUB", ixCase},
    {"PAR_PK", "KATUZE_KOD;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY;DRUH_CISLOVANI_PAR", "Číslo parcely", 0},
    {"PAR_NAME", "KATUZE_NAME;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY", "Číslo parcely (Nzv)", ixCase},
    {"LV", "LV;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY", "List vlastnictví", 0},
    {"SUBJEKT_NAZEV", "SUBJEKT_NAZEV", "Název subjektu", ixCase},
    {"SUBJEKT_IC", "SUBJEKT_IC", "IČ", 0},
    {"SUBJEKT_RC", "SUBJEKT_RC", "Rodné číslo", ixCase},
    {"SUBJEKT_CHAROS_KOD", "SUBJEKT_CHAROS_KOD;SUBJEKT_NAZEV", "Typ OS", ixCase},
    {"TYPRAV_KOD", "TYPRAV_KOD", "Typ právního vztahu", ixCase},
};

bool Known(tJpvObject K) { return K == joPAR || K == joBUD || K == joJED; }

std::span<const TFieldRow> LeadingFields(tJpvObject K)
{
    if (K == joBUD)
        return BudPartFields;
    if (K == joJED)
        return JedPartFields;
    return {};
}
std::span<const TColumnRow> LeadingColumns(tJpvObject K)
{
    if (K == joBUD)
        return BudPartColumns;
    if (K == joJED)
        return JedPartColumns;
    return {};
}

tJpvObject GLastJpvObj = joPAR;

bool UserHasRight(const QStringList& Parts)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Parts);
}

QString TableMissing(tBlockType Block) { return QStringLiteral("Chyba otevření tabulky: ") + BlockTypeToStr(Block); }

QString IndexMissing(const QString& Table, const QString& Index)
{
    return Format(QStringLiteral("Tabulka %s neobsahuje index %s !"), {Table, Index});
}

// "V-1234/2015-012": the proceeding's type, number and year and the last
// three characters of its identifier.
QString ZapisRizeni(const QString& Type, int32_t Number, TDateTime Year, const QString& Id)
{
    return Trim(Type) + QLatin1Char('-') + QString::number(Number) + QLatin1Char('/') +
           FormatDateTime(QStringLiteral("yyyy"), Year) + QLatin1Char('-') + Id.right(3);
}

} // namespace

// ---------------------------------------------------------------- definitions

QString JpvObjectToStr(tJpvObject aJpvObj)
{
    switch (aJpvObj) {
    case joPAR: return QStringLiteral("PARCELY");
    case joBUD: return QStringLiteral("BUDOVY");
    case joJED: return QStringLiteral("JEDNOTKY");
    }
    return QString();
}

QString GetJpvTableSuffix(tJpvObject aJpvObj)
{
    switch (aJpvObj) {
    case joPAR: return QLatin1Char('_') + BlockTypeToStr(btPAR);
    case joBUD: return QLatin1Char('_') + BlockTypeToStr(btBUD);
    case joJED: return QLatin1Char('_') + BlockTypeToStr(btJED);
    }
    return QString();
}

QString GetJpvTableName(tJpvObject aJpvObj) { return JpvBrwTablePrefix + GetJpvTableSuffix(aJpvObj); }

tJpvObject JpvObjectOfTable(const QString& TableName)
{
    if (TableName.contains(QLatin1String("_PAR")))
        return joPAR;
    if (TableName.contains(QLatin1String("_BUD")))
        return joBUD;
    return joJED;
}

uint16_t GetJpvRecordSize(tJpvObject aJpvObj)
{
    switch (aJpvObj) {
    case joPAR: return 175;
    case joBUD: return 192;
    case joJED: return 206;
    }
    return 0;
}

void GetJpvFields(tJpvObject aJpvObj, TidaFields& Fields)
{
    Fields.clear();
    if (!Known(aJpvObj))
        return;
    for (const TFieldRow& r : LeadingFields(aJpvObj))
        Fields << MakeField(r);
    for (const TFieldRow& r : ParPartFields)
        Fields << MakeField(r);
    if (aJpvObj == joPAR)
        return;
    for (TidaField& f : Fields)
        if (AnsiSameText(f.Name, u"VLASTNIK")) {
            f.Caption = aJpvObj == joBUD ? QStringLiteral("Vlastník budovy") : QStringLiteral("Vlastník jednotky");
            break;
        }
}

void GetJpvIndices(tJpvObject aJpvObj, TidaIndices& Indices)
{
    Indices.clear();
    if (!Known(aJpvObj))
        return;
    for (const TIndexRow& r : JpvIndexes)
        Indices << TidaIndex::Make(QString::fromLatin1(r.Name), QString::fromLatin1(r.Definition),
                                   QString::fromUtf8(r.Caption), (r.Flags & ixPrimary) != 0,
                                   (r.Flags & ixUnique) != 0, (r.Flags & ixCase) != 0, false);
    if (aJpvObj == joBUD)
        Indices[0].Definition = QStringLiteral("JPV_ID;BUD_ID");
    else if (aJpvObj == joJED)
        Indices[0].Definition = QStringLiteral("JPV_ID;JED_ID");
}

void GetJpvWizardFields(tJpvObject aJpvObj, TWizardFields& Wizards)
{
    Wizards.clear();
    if (!Known(aJpvObj))
        return;
    for (const TColumnRow& r : LeadingColumns(aJpvObj))
        Wizards << MakeColumn(r);
    for (const TColumnRow& r : ParPartColumns)
        Wizards << MakeColumn(r);
}

// ---------------------------------------------------------------- row records

void JpvRowToRecord(IidaDataSource& T, const tJpvBrwRec& R, void* Rec)
{
    auto set = [&](const char* Name, const QVariant& V) {
        const int i = T.FieldIndex(QLatin1String(Name));
        if (i >= 0)
            T.SetValue(Rec, i, V);
    };
    set("JPV_ID", R.Jpv_Id);
    set("PAR_ID_K", R.Par_Id_K);
    set("TEL_ID", R.Tel_Id);
    set("OPSUB_ID_K", R.OpSub_ID_K);
    set("DATUM_VZNIKU", R.Datum_Vzniku);
    set("TYPRAV_KOD", R.TypRav_Kod);
    set("POPIS_PRAVNIHO_VZTAHU", R.Popis_Pravniho_Vztahu);
    set("RIZENI_ID_VZNIKU", R.Rizeni_ID_Vzniku);
    set("KATUZE_KOD", R.Katuze_Kod);
    set("KATUZE_NAME", R.Katuze_Nazev);
    set("DRUH_CISLOVANI_PAR", R.Druh_Cislovani_Par);
    set("KMENOVE_CISLO_PAR", R.Kmenove_Cislo_Par);
    set("PODDELENI_CISLA_PAR", R.Poddeleni_Cisla_Par);
    set("DIL_PARCELY", R.Dil_Parcely);
    set("VYMERA_PARCELY", R.Vymera_Parcely);
    set("DRUPOZ_KOD", R.DruPozKod);
    set("LV", R.LV);
    set("SUBJEKT_NAZEV", R.Subjekt.Nazev);
    set("SUBJEKT_ADRESA", R.Subjekt.Adresa);
    set("SUBJEKT_CHAROS_KOD", R.Subjekt.CharOS_Kod);
    set("SUBJEKT_RC", R.Subjekt.RC);
    set("SUBJEKT_IC", R.Subjekt.IC);
    set("LISTIN_ID", R.Listin_Id);
    set("DUL_KOD", R.Dul_Kod);
    set("DUL_NAZEV", R.Dul_Nazev);
    set("TYPLIST_KOD", R.TypList_Kod);
    set("LISTIN_RIZENI_ID", R.Listin_Rizeni_ID);
    set("LISTIN_DATUM_VYHOTOVENI", R.Listin_Datum_Vyhotoveni);
    set("TYPLIST_NAZEV", R.TypList_Nazev);
    set("RIZENILST_DATUM", R.RizeniLst_Datum);
    set("RIZENILST_TYPRIZ_KOD", R.RizeniLst_TypRiz_Kod);
    set("RIZENILST_PORADOVE_CISLO", R.RizeniLst_Poradove_Cislo);
    set("RIZENILST_ROK", R.RizeniLst_Rok);
    set("ZAPIS_RIZENILST", R.Zapis_RizeniLst);
    set("RIZENIJPV_TYPRIZ_KOD", R.RizeniJpv_TypRiz_Kod);
    set("RIZENIJPV_PORADOVE_CISLO", R.RizeniJpv_Poradove_Cislo);
    set("RIZENIJPV_ROK", R.RizeniJpv_Rok);
    set("ZAPIS_RIZENIJPV", R.Zapis_RizeniJpv);
    set("LISTINA", R.Listina);
    set("TPR_KOD", R.Tpr_Kod);
    set("VLAPRAVO", R.VlaPravo);
    set("ID_BLOCK", R.Id_Block);
    set("ID_ENT", R.Id_Ent);
}

void JpvBudToRecord(IidaDataSource& T, const tJpvBud& R, void* Rec)
{
    T.SetValue(Rec, QStringLiteral("BUD_ID"), R.Bud_Id);
    T.SetValue(Rec, QStringLiteral("TYPBUD_KOD"), R.TypBud_Kod);
    T.SetValue(Rec, QStringLiteral("CASOBCE_KOD"), R.CasObce_Kod);
    T.SetValue(Rec, QStringLiteral("CISLO_DOMOVNI"), R.Cislo_Domovni);
    T.SetValue(Rec, QStringLiteral("ZPVYBU_KOD"), R.ZpVybu_Kod);
    T.SetValue(Rec, QStringLiteral("TEL_ID_BUD"), R.Tel_Id_Bud);
}

void JpvJedToRecord(IidaDataSource& T, const tJpvJed& R, void* Rec)
{
    T.SetValue(Rec, QStringLiteral("JED_ID"), R.Jed_Id);
    T.SetValue(Rec, QStringLiteral("BUD_ID_JED"), R.Bud_Id_Jed);
    T.SetValue(Rec, QStringLiteral("TYPJED_KOD"), R.TypJed_Kod);
    T.SetValue(Rec, QStringLiteral("CISLO_JEDNOTKY"), R.Cislo_Jednotky);
    T.SetValue(Rec, QStringLiteral("ZPVYJE_KOD"), R.ZpVyJe_Kod);
    T.SetValue(Rec, QStringLiteral("TEL_ID_JED"), R.Tel_Id_Jed);
    T.SetValue(Rec, QStringLiteral("PODIL_CITATEL"), R.Podil_Citatel);
    T.SetValue(Rec, QStringLiteral("PODIL_JMENOVATEL"), R.Podil_Jmenovatel);
}

tJpvBrwRec JpvRowFromRecord(IidaDataSource& T, const void* Rec)
{
    tJpvBrwRec r;
    const TFieldReader f(T, Rec);
    f.Read("JPV_ID", r.Jpv_Id);
    f.Read("PAR_ID_K", r.Par_Id_K);
    f.Read("TEL_ID", r.Tel_Id);
    f.Read("OPSUB_ID_K", r.OpSub_ID_K);
    f.Read("DATUM_VZNIKU", r.Datum_Vzniku);
    f.Read("TYPRAV_KOD", r.TypRav_Kod);
    f.Read("POPIS_PRAVNIHO_VZTAHU", r.Popis_Pravniho_Vztahu);
    f.Read("RIZENI_ID_VZNIKU", r.Rizeni_ID_Vzniku);
    f.Read("KATUZE_KOD", r.Katuze_Kod);
    f.Read("KATUZE_NAME", r.Katuze_Nazev);
    f.Read("DRUH_CISLOVANI_PAR", r.Druh_Cislovani_Par);
    f.Read("KMENOVE_CISLO_PAR", r.Kmenove_Cislo_Par);
    f.Read("PODDELENI_CISLA_PAR", r.Poddeleni_Cisla_Par);
    f.Read("DIL_PARCELY", r.Dil_Parcely);
    f.Read("VYMERA_PARCELY", r.Vymera_Parcely);
    f.Read("DRUPOZ_KOD", r.DruPozKod);
    f.Read("LV", r.LV);
    f.Read("SUBJEKT_NAZEV", r.Subjekt.Nazev);
    f.Read("SUBJEKT_ADRESA", r.Subjekt.Adresa);
    f.Read("SUBJEKT_CHAROS_KOD", r.Subjekt.CharOS_Kod);
    f.Read("SUBJEKT_RC", r.Subjekt.RC);
    f.Read("SUBJEKT_IC", r.Subjekt.IC);
    f.Read("LISTIN_ID", r.Listin_Id);
    f.Read("DUL_KOD", r.Dul_Kod);
    f.Read("DUL_NAZEV", r.Dul_Nazev);
    f.Read("TYPLIST_KOD", r.TypList_Kod);
    f.Read("LISTIN_RIZENI_ID", r.Listin_Rizeni_ID);
    f.Read("LISTIN_DATUM_VYHOTOVENI", r.Listin_Datum_Vyhotoveni);
    f.Read("TYPLIST_NAZEV", r.TypList_Nazev);
    f.Read("RIZENILST_DATUM", r.RizeniLst_Datum);
    f.Read("RIZENILST_TYPRIZ_KOD", r.RizeniLst_TypRiz_Kod);
    f.Read("RIZENILST_PORADOVE_CISLO", r.RizeniLst_Poradove_Cislo);
    f.Read("RIZENILST_ROK", r.RizeniLst_Rok);
    f.Read("ZAPIS_RIZENILST", r.Zapis_RizeniLst);
    f.Read("RIZENIJPV_TYPRIZ_KOD", r.RizeniJpv_TypRiz_Kod);
    f.Read("RIZENIJPV_PORADOVE_CISLO", r.RizeniJpv_Poradove_Cislo);
    f.Read("RIZENIJPV_ROK", r.RizeniJpv_Rok);
    f.Read("ZAPIS_RIZENIJPV", r.Zapis_RizeniJpv);
    f.Read("LISTINA", r.Listina);
    f.Read("TPR_KOD", r.Tpr_Kod);
    f.Read("VLAPRAVO", r.VlaPravo);
    f.Read("ID_BLOCK", r.Id_Block);
    f.Read("ID_ENT", r.Id_Ent);
    return r;
}

// ---------------------------------------------------------------- the table file

// The cadastre tables of one run; released when the run ends, whichever way.
struct TJpvBrwFile::TSources
{
    IIsknParFilePtr Par;
    IidaTablePtr Bud;
    IidaTablePtr Jed;
    IidaTablePtr RL;
    IidaTablePtr Sub;
    IidaTablePtr LDU;
    IidaTablePtr DUL;
    IidaTablePtr Listin;
    IidaTablePtr TypLis;
    IidaTablePtr Rizeni;
    IidaTablePtr TypPrav;
    IidaTablePtr Tel;
    IidaTablePtr Jpv;
    bool RightRC = false;

    ~TSources()
    {
        for (IidaTablePtr* t : {&Bud, &Jed, &RL, &Sub, &LDU, &DUL, &Listin, &TypLis, &Rizeni, &TypPrav, &Tel, &Jpv})
            if (*t)
                (*t)->Close();
        if (Par)
            Par->Close();
    }
};

tJpvObject TJpvBrwFile::LastJpvObj() { return GLastJpvObj; }
void TJpvBrwFile::SetLastJpvObj(tJpvObject Value) { GLastJpvObj = Value; }

IJpvBrwFilePtr TJpvBrwFile::Open(tJpvObject aJpvObj, const QString& Database, bool CanCreate, TIdaError& Error,
                                 const TidaStoredProcedure& aStoreProc)
{
    Error = TIdaError(idaError);
    if (!CheckMapInterfaces(QStringLiteral("TJpvBrwFile.Open"), cmiIda))
        return nullptr;
    TidaTableInfo info = TidaTableInfo::Make(ftISKN, TVersion::Make(1, 1), GetJpvRecordSize(aJpvObj));
    const QString table = GetJpvTableName(aJpvObj);
    TidaFields fields;
    TidaIndices indices;
    GetJpvFields(aJpvObj, fields);
    GetJpvIndices(aJpvObj, indices);
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const QString session = ida->GetDefaultSession();
    if (ida->TableExists(session, Database, table)) {
        Error = TIdaError();
    } else if (CanCreate) {
        TidaFields stored;
        for (const TidaField& f : fields)
            if (f.Mode == fmData)
                stored << f;
        const IidaSessionPtr s = ida->SessionOpen(session);
        const bool created = s && s->DatabaseOpen(Database) &&
                             ida->TableCreate(session, Database, table, QString(), stored, indices, info, true,
                                              CreateParams);
        Error = created ? TIdaError() : TIdaError(idaTblCreate);
    } else {
        Error = TIdaError(idaTblExists);
    }
    if (Error.Number != idaNone)
        return nullptr;
    std::shared_ptr<TJpvBrwFile> file = TIdaFile::Open<TJpvBrwFile>(
        ida->GetSession(session), Database, table, QString(), fields, indices, info,
        {ooCanRestructure, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices}, Error);
    if (!file)
        return nullptr;
    file->SetJpvStoredProc(aStoreProc);
    GLastJpvObj = aJpvObj;
    return file;
}

bool TJpvBrwFile::ActualTest(tJpvObject aJpvObj)
{
    if (!Map || !Map->GetIda() || !Map->GetAsc())
        return false;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IAscPtr asc = Map->GetAsc();
    const QString db = asc->GetDbProxy(ltPar);
    const QString session = ida->GetDefaultSession();
    const QString table = GetJpvTableName(aJpvObj);
    if (!ida->TableExists(session, db, table))
        return false;
    {
        const IidaTablePtr t = ida->TableOpen(session, db, table, QString());
        if (!t)
            return false;
        const int count = t->GetRecordCount();
        t->Close();
        if (count <= 0)
            return false;
    }
    static const tBlockType Kinds[] = {btPAR, btBUD, btJED};
    const TDateTime own = asc->GetTableTime(db, table);
    const TDateTime jpv = asc->GetTableTime(db, BlockTypeToStr(btJPV));
    const TDateTime kind = asc->GetTableTime(db, BlockTypeToStr(Kinds[aJpvObj]));
    return !(jpv > own) && !(kind > own);
}

bool TJpvBrwFile::OpenSourceTables(tJpvObject K, TSources& S, QString& LogText)
{
    S.Par = TIsknParFile::Open3(GetDatabaseName());
    if (!S.Par) {
        LogText = QStringLiteral("Chyba otevření tabulky parcel !");
        return false;
    }
    S.Jpv = OpenIsknTable(btJPV, 0, false);
    if (!S.Jpv) {
        LogText = TableMissing(btJPV);
        return false;
    }
    S.Sub = OpenIsknTable(btOPSUB, 0, false);
    if (!S.Sub) {
        LogText = TableMissing(btOPSUB);
        return false;
    }
    if (K == joBUD || K == joJED) {
        const IidaDataSourcePtr par = S.Par->GetDataSource();
        if (!par || par->IndexIndex(QStringLiteral("BUD_ID")) < 0) {
            LogText = IndexMissing(BlockTypeToStr(btPAR), QStringLiteral("BUD_ID"));
            return false;
        }
        const tBlockType block = K == joBUD ? btBUD : btJED;
        const QString index = K == joBUD ? QStringLiteral("BUD_ID") : QStringLiteral("JED_ID");
        IidaTablePtr& own = K == joBUD ? S.Bud : S.Jed;
        own = OpenIsknTable(block, 0, false);
        if (!own) {
            LogText = TableMissing(block);
            return false;
        }
        if (S.Jpv->IndexIndex(index) < 0) {
            LogText = IndexMissing(S.Jpv->GetName(), index);
            return false;
        }
    }
    S.RL = OpenIsknTable(btRL, 0, false);
    S.LDU = OpenIsknTable(btLDU, 0, false);
    S.DUL = OpenIsknTable(btDUL, 0, false);
    S.Listin = OpenIsknTable(btLISTIN, 0, false);
    S.TypLis = OpenIsknTable(btTYPLIS, 0, false);
    S.Rizeni = OpenIsknTable(btRIZENI, 0, false);
    S.TypPrav = OpenIsknTable(btTYPRAV, 0, false);
    S.Tel = OpenIsknTable(btTEL, 0, false);
    S.RightRC = UserHasRight({QStringLiteral("Tools"), QStringLiteral("Par"), QStringLiteral("Info"),
                              QStringLiteral("RC")});
    return true;
}

void TJpvBrwFile::FillSubject(TSources& S, tJpvBrwRec& Row, const QString& OpSubId)
{
    if (OpSubId.isEmpty())
        return;
    tOpSubBase sub;
    if (!tVlaParData::GetOpSub(S.Sub, OpSubId, sub))
        return;
    Row.Subjekt.Adresa = Trim(tVlaParData::SestavitAdresuOpSub(&sub));
    Row.Subjekt.Nazev = Trim(tVlaParData::SestavitJmenoOpSub(&sub, false, S.RightRC, false, true, false, true, false));
    Row.Subjekt.CharOS_Kod = sub.CharOS_Kod;
    Row.Subjekt.RC = sub.Rodne_Cislo;
    Row.Subjekt.IC = sub.ICO;
}

void TJpvBrwFile::FillDocument(TSources& S, tJpvBrwRec& Row, const tJPVBase& R)
{
    // The deed and its further datum.
    if (S.RL && S.RL->IndexIndex(QStringLiteral("JPV_ID")) >= 0) {
        TidaRecordBuffer rl(S.RL);
        if (FindFirst(*S.RL, QStringLiteral("JPV_ID"), R.Id, rl.Data())) {
            const QString listin = rl.Get(QStringLiteral("LISTIN_ID")).toString();
            if (!listin.isEmpty()) {
                Row.Listin_Id = listin;
                if (S.LDU && S.DUL) {
                    TidaRecordBuffer ldu(S.LDU);
                    if (FindFirst(*S.LDU, QStringLiteral("LISTIN_ID"), listin, ldu.Data())) {
                        const QString dul = ldu.Get(QStringLiteral("DUL_KOD")).toString();
                        if (!dul.isEmpty()) {
                            Row.Dul_Kod = dul;
                            TidaRecordBuffer d(S.DUL);
                            if (FindFirst(*S.DUL, QStringLiteral("KOD"), dul, d.Data()))
                                Row.Dul_Nazev = d.Get(QStringLiteral("NAZEV")).toString();
                        }
                    }
                }
            }
        }
    }
    QString deedProceeding;
    if (S.Listin && !Row.Listin_Id.isEmpty()) {
        TidaRecordBuffer l(S.Listin);
        if (FindFirst(*S.Listin, QStringLiteral("ID"), Row.Listin_Id, l.Data())) {
            const TFieldReader f(*S.Listin, l.Data());
            f.Read("TYPLIST_KOD", Row.TypList_Kod);
            f.Read("DATUM_VYHOTOVENI", Row.Listin_Datum_Vyhotoveni);
            f.Read("RIZENI_ID", deedProceeding);
            if (S.TypLis) {
                TidaRecordBuffer t(S.TypLis);
                if (FindFirst(*S.TypLis, QStringLiteral("KOD"), Row.TypList_Kod, t.Data()))
                    Row.TypList_Nazev = t.Get(QStringLiteral("NAZEV")).toString();
            }
        }
    }
    // The proceedings: the deed's and the relation's own.
    if (S.Rizeni) {
        TidaRecordBuffer r(S.Rizeni);
        auto read = [&](const QString& Id, TDateTime* Datum, QString& Type, int32_t& Number, TDateTime& Year,
                        QString& Zapis) {
            if (Id.isEmpty() || !FindFirst(*S.Rizeni, QStringLiteral("ID"), Id, r.Data()))
                return;
            const TFieldReader f(*S.Rizeni, r.Data());
            if (Datum)
                f.Read("DATUM", *Datum);
            f.Read("TYPRIZ_KOD", Type);
            f.Read("PORADOVE_CISLO", Number);
            f.Read("ROK", Year);
            Zapis = ZapisRizeni(Type, Number, Year, Id);
        };
        read(deedProceeding, &Row.RizeniLst_Datum, Row.RizeniLst_TypRiz_Kod, Row.RizeniLst_Poradove_Cislo,
             Row.RizeniLst_Rok, Row.Zapis_RizeniLst);
        read(R.Rizeni_ID_Vzniku, nullptr, Row.RizeniJpv_TypRiz_Kod, Row.RizeniJpv_Poradove_Cislo,
             Row.RizeniJpv_Rok, Row.Zapis_RizeniJpv);
    }
    if (!Row.Dul_Nazev.isEmpty() && !Row.TypList_Nazev.isEmpty()) {
        const QString format = QStringLiteral("d.m.yyyy");
        Row.Listina = Row.TypList_Nazev + QLatin1Char(' ') + Row.Dul_Nazev + QStringLiteral(" ze dne ") +
                      FormatDateTime(format, Row.Listin_Datum_Vyhotoveni) + QLatin1Char('.');
        if (Row.RizeniLst_Datum > 0)
            Row.Listina += QStringLiteral(" Právní účinky vkladu práva ke dni ") +
                           FormatDateTime(format, Row.RizeniLst_Datum) + QLatin1Char('.');
    }
}

tJpvBrwRecs TJpvBrwFile::BuildRows(TSources& S, tJpvObject K, const QString& ObjId, const tPar& P,
                                   const QString& TelId)
{
    tJpvBrwRecs rows;
    tJPVBases relations;
    if (!GetJpvRecs(S.Jpv, ObjId, relations, int(K)) || relations.isEmpty())
        return rows;
    RemoveDuplicateJpv(relations);
    AddSubjectJpvRecs(S.Jpv, relations);
    RemoveDuplicateJpv(relations);
    uint32_t lv = 0;
    if (S.Tel && !TelId.isEmpty())
        GetTelNumber(S.Tel, TelId, lv);
    for (const tJPVBase& r : relations) {
        tJpvBrwRec row;
        row.Jpv_Id = r.Id;
        row.Par_Id_K = P.ID;
        row.Tel_Id = P.Tel_Id;
        row.OpSub_ID_K = r.OpSub_ID_K;
        row.Datum_Vzniku = r.Datum_Vzniku;
        row.TypRav_Kod = r.TypRav_Kod;
        row.Popis_Pravniho_Vztahu = r.Popis_Pravniho_Vztahu;
        row.Rizeni_ID_Vzniku = r.Rizeni_ID_Vzniku;
        row.Katuze_Kod = P.Katuze_Kod;
        row.Katuze_Nazev = P.Katuze_Nazev;
        row.Druh_Cislovani_Par = P.Druh_Cislovani_Par;
        row.Kmenove_Cislo_Par = P.Kmenove_Cislo_Par;
        row.Poddeleni_Cisla_Par = P.Poddeleni_Cisla_Par;
        row.Dil_Parcely = P.Dil_Parcely;
        row.Vymera_Parcely = P.Vymera_Parcely;
        row.DruPozKod = P.DruPozKod;
        row.Id_Block = P.Id_Block;
        row.Id_Ent = P.Id_Ent;
        row.LV = int32_t(lv);
        FillSubject(S, row, r.OpSub_ID_Pro);
        FillDocument(S, row, r);
        int tpr = 0;
        QString name;
        if (S.TypPrav && tIsknCodebook::GetTypJpv(S.TypPrav, r.TypRav_Kod, tpr, name)) {
            row.Tpr_Kod = tpr;
            row.VlaPravo = tpr >= 3 && tpr <= 18;
        }
        rows << row;
    }
    return rows;
}

void TJpvBrwFile::FillRecord(tJpvObject K, const tJpvBrwRec& Row, const IidaTablePtr& SrcTable, const void* Src,
                             const QString& TelId, const QString& ObjId, void* Rec)
{
    IidaDataSource& t = *FTable;
    JpvRowToRecord(t, Row, Rec);
    if (K == joBUD) {
        tJpvBud bud;
        bud.Bud_Id = ObjId;
        if (SrcTable && Src) {
            const TFieldReader f(*SrcTable, Src);
            f.Read("TYPBUD_KOD", bud.TypBud_Kod);
            f.Read("CASOBCE_KOD", bud.CasObce_Kod);
            f.Read("CISLO_DOMOVNI", bud.Cislo_Domovni);
            f.Read("ZPVYBU_KOD", bud.ZpVybu_Kod);
        }
        bud.Tel_Id_Bud = TelId;
        JpvBudToRecord(t, bud, Rec);
    } else if (K == joJED) {
        tJpvJed jed;
        jed.Jed_Id = ObjId;
        if (SrcTable && Src) {
            const TFieldReader f(*SrcTable, Src);
            f.Read("BUD_ID", jed.Bud_Id_Jed);
            f.Read("TYPJED_KOD", jed.TypJed_Kod);
            f.Read("CISLO_JEDNOTKY", jed.Cislo_Jednotky);
            f.Read("ZPVYJE_KOD", jed.ZpVyJe_Kod);
            f.Read("PODIL_CITATEL", jed.Podil_Citatel);
            f.Read("PODIL_JMENOVATEL", jed.Podil_Jmenovatel);
        }
        jed.Tel_Id_Jed = TelId;
        JpvJedToRecord(t, jed, Rec);
    }
}

bool TJpvBrwFile::AddRow(const void* Rec)
{
    if (WriteFault && WriteFault())
        return false;
    return FTable->RecordAdd(Rec);
}

bool TJpvBrwFile::WriteJpvRecord(const void* Rec)
{
    if (WriteFault && WriteFault())
        return false;
    FTable->ActivatePrimaryIndex();
    const int keyFields = FTable->GetIndexFieldCount(FTable->IndexIndex(FTable->GetPrimaryIndexName()));
    if (FTable->Seek(Rec, true, keyFields, rdForward))
        return FTable->RecordModify(Rec, true);
    return FTable->RecordAdd(Rec);
}

namespace {

const char* SaveErrorText(tJpvObject K)
{
    switch (K) {
    case joBUD: return "Chyba uložení záznamu budovy: ";
    case joJED: return "Chyba uložení záznamu jednotky: ";
    default: return "Chyba uložení záznamu parcely: ";
    }
}

} // namespace

TReadResult TJpvBrwFile::ActualTable(QString& LogText)
{
    LogText.clear();
    const tJpvObject K = GLastJpvObj;
    const auto work = Work();
    if (!FTable) {
        LogText = QStringLiteral("Chyba vyprázdnění tabulky listin a právních vztahů !");
        return lrError;
    }
    TSources S;
    if (!OpenSourceTables(K, S, LogText))
        return lrError;
    // The emptying and the whole rebuild are one transaction, so that a run
    // broken off or failing gives the table back as it was.
    TWriteTransaction transaction(FTable);
    if (!transaction.Started() || !FTable->Clear()) {
        LogText = QStringLiteral("Chyba vyprázdnění tabulky listin a právních vztahů !");
        return lrError;
    }
    IidaDataSourcePtr source;
    QString caption;
    switch (K) {
    case joPAR:
        source = S.Par->GetDataSource();
        caption = QStringLiteral("Čtení parcel");
        break;
    case joBUD:
        source = S.Bud;
        caption = QStringLiteral("Čtení budov");
        break;
    case joJED:
        source = S.Jed;
        caption = QStringLiteral("Čtení jednotek");
        break;
    }
    if (!source) {
        LogText = QStringLiteral("Chyba otevření tabulky parcel !");
        return lrError;
    }
    ProgressInit(pmProgress, source->GetRecordCount(), caption, InterruptQuestion);
    TProgressDoneGuard done;
    const IidaDataSourcePtr parSource = S.Par->GetDataSource();
    TidaRecordBuffer srcRec(source);
    std::vector<char> parBuf(size_t(parSource->GetRecordSize()), 0);
    TidaRecordBuffer row(FTable);
    TReadResult result = lrOK;
    try {
        source->ActivatePrimaryIndex();
        bool more = source->First();
        while (more && source->RecordRead(srcRec.Data(), true)) {
            tPar P;
            QString objId;
            QString telId;
            if (K == joPAR) {
                P = S.Par->RecToLogicRec(srcRec.Data());
                objId = P.ID;
                telId = P.Tel_Id;
            } else {
                objId = srcRec.Get(QStringLiteral("ID")).toString();
                telId = srcRec.Get(QStringLiteral("TEL_ID")).toString();
                const QString key = K == joBUD ? objId : srcRec.Get(QStringLiteral("BUD_ID")).toString();
                if (S.Par->GetParRec(key, parBuf.data(), ikBUD))
                    P = S.Par->RecToLogicRec(parBuf.data());
                else
                    ProgressError(QStringLiteral("Nebyla nalezena parcela dle ID BUD/ID_JED: ") + objId);
                parSource->RecordNull(parBuf.data());
            }
            if (!P.ID.isEmpty()) {
                const tJpvBrwRecs rows = BuildRows(S, K, objId, P, telId);
                for (const tJpvBrwRec& r : rows) {
                    FillRecord(K, r, K == joPAR ? nullptr : std::dynamic_pointer_cast<IidaTable>(source),
                               srcRec.Data(), telId, objId, row.Data());
                    if (!AddRow(row.Data()))
                        ProgressError(QString::fromUtf8(SaveErrorText(K)) + ParNumberToStr(P) + QLatin1Char('-') +
                                      (K == joPAR ? r.Jpv_Id : objId));
                    FTable->RecordNull(row.Data());
                }
            }
            source->RecordNull(srcRec.Data());
            if (ProgressInterrupted()) {
                result = lrAbort;
                break;
            }
            ProgressIncrement(1);
            more = source->Next();
        }
    } catch (const std::exception& e) {
        LogText = QString::fromUtf8(e.what());
        result = lrError;
    }
    if (result != lrOK)
        return result; // the transaction rolls back
    if (!transaction.Commit()) {
        LogText = FTable->GetDatabase() ? FTable->GetDatabase()->GetLastErrorText() : QString();
        return lrError;
    }
    return lrOK;
}

bool TJpvBrwFile::RefreshJPVObj(tJpvObject K, const QString& Jpv_Id, const QString& Id, QString& LogText)
{
    (void)Jpv_Id;
    LogText.clear();
    const auto work = Work();
    TSources S;
    if (!FTable || !OpenSourceTables(K, S, LogText))
        return false;
    QString key;
    QString telId;
    IidaTablePtr own = K == joBUD ? S.Bud : K == joJED ? S.Jed : nullptr;
    std::unique_ptr<TidaRecordBuffer> ownRec;
    bool ownFound = false;
    if (K == joPAR) {
        key = Id;
    } else {
        ownRec = std::make_unique<TidaRecordBuffer>(own);
        own->ActivatePrimaryIndex();
        ownFound = own->RecordFindF({Id}, ownRec->Data(), true);
        if (ownFound)
            telId = ownRec->Get(QStringLiteral("TEL_ID")).toString();
        if (K == joBUD)
            key = Id;
        else if (ownFound)
            key = ownRec->Get(QStringLiteral("BUD_ID")).toString();
    }
    if (key.isEmpty()) {
        LogText = QStringLiteral("ID parcely nebylo nalezeno !");
        return false;
    }
    tPar P;
    if (!S.Par->GetParRec(key, P, K == joPAR ? ikPAR : ikBUD)) {
        LogText = QStringLiteral("Záznam parcely nebyl nalezen !");
        return false;
    }
    if (K == joPAR)
        telId = P.Tel_Id;
    const tJpvBrwRecs rows = BuildRows(S, K, Id, P, telId);
    // The rows of one property are written together or not at all.
    TWriteTransaction transaction(FTable);
    TidaRecordBuffer row(FTable);
    bool failed = !transaction.Started();
    for (const tJpvBrwRec& r : rows) {
        if (failed)
            break;
        FillRecord(K, r, ownFound ? own : nullptr, ownFound ? ownRec->Data() : nullptr, telId, Id, row.Data());
        if (!WriteJpvRecord(row.Data())) {
            ProgressError(QString::fromUtf8(SaveErrorText(K)) + ParNumberToStr(P) + QLatin1Char('-') +
                          (K == joBUD ? Id : r.Jpv_Id));
            failed = true;
        }
        FTable->RecordNull(row.Data());
    }
    if (!failed)
        transaction.Commit();
    return true;
}

void TJpvBrwFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    TIdaFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (FStorProc)
        FStorProc(Rec, FieldIndex, QStringLiteral("JPV") + GetJpvTableSuffix(GLastJpvObj) + QLatin1Char('_') + FieldName,
                  Value);
}
