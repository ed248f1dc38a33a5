/*
 * Builds and serves a browser table that joins each legal relation of the land register to the
 * parcel, building or unit it concerns, together with its subject, deed and proceedings. Static
 * lists define the fields, columns and indexes, and buildings and units put their own leading part
 * before the shared one. Open creates or opens the table of one kind; ActualTable then empties and
 * refills it from the cadastre tables, while RefreshJPVObj rewrites the rows of one object. Both
 * go through OpenSourceTables, BuildRows and FillRecord inside one write transaction. The kind
 * opened last is kept in a variable shared by all instances, which ActualTable and StoredProcedure
 * read.
 */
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

// A shown column of Width, sorted by Index where one is named.
constexpr TColumnRow Shown(const char* Name, int Width, TWizardAlignment Alignment, const char* Index = "")
{
    // Index takes the name of an index, not of a field; left empty, the column names no index to
    // sort by.
    return {.Name = Name, .Visible = wvShow, .Width = Width, .Alignment = Alignment, .Index = Index};
}
// A shown code of a code book, its name looked up.
constexpr TColumnRow Code(const char* Name, int Width, TWizardAlignment Alignment, const char* Index = "")
{
    return {.Name = Name, .Visible = wvShow, .Width = Width, .Alignment = Alignment, .DataType = wtIskn,
            .Index = Index};
}

// The part shared by all three kinds: it is the whole table for parcels and follows the leading
// part for buildings and units. Rows written by Calc are computed on display, while the others are
// stored, so moving a row between the two changes the layout of the table on disk.
const TFieldRow ParPartFields[] = {
    Ref("JPV_ID", "Unikátní ID JPV"), Ref("PAR_ID_K", "Unikátní ID PAR"), Ref("TEL_ID", "Unikátní ID TEL"),
    Ref("OPSUB_ID_K", "Unikátní ID OPSUB"), DatumVzniku, TypravKod,
    Calc("TYPRAV_NAZEV", idaAnsiString, "Název právního vztahu", 60), PopisPravnihoVztahu, RizeniIdVzniku,
    KatuzeKod, KatuzeName, DruhCislovaniPar, KmenoveCisloPar, PoddeleniCislaPar, DilParcely, VymeraParcely,
    DrupozKod, DrupozName, Field("LV", idaInt32, "List vlastnictví"), Text("SUBJEKT_NAZEV", 150, "Název subjektu"),
    Text("SUBJEKT_ADRESA", 200, "Adresa subjektu"), Field("SUBJEKT_CHAROS_KOD", idaByte, "Kód subjektu"),
    Calc("SUBJEKT_CHAROS_NAME", idaAnsiString, "Popis subjektu"), Text("SUBJEKT_RC", 10, "Rodné číslo"),
    Field("SUBJEKT_IC", idaWord32, "IČ"), Ref("LISTIN_ID", "Unikátní ID LISTIN"),
    Text("DUL_KOD", 3, "Kód dalších údajů listin"), Text("DUL_NAZEV", 60, "Název dalších údajů listin"),
    Field("TYPLIST_KOD", idaInt32, "Typ listiny"), Ref("LISTIN_RIZENI_ID", "ID řízení LISTIN"),
    Field("LISTIN_DATUM_VYHOTOVENI", idaDateTime, "Datum vyhotovení"), Text("TYPLIST_NAZEV", 60, "Název listiny"),
    Field("RIZENILST_DATUM", idaDateTime, "Datum řízení"), Text("RIZENILST_TYPRIZ_KOD", 3, "Typ řízení (LISTIN)"),
    Field("RIZENILST_PORADOVE_CISLO", idaInt32, "Pořadové číslo řízení (LISTIN)"),
    Field("RIZENILST_ROK", idaDate, "Rok řízení (LISTIN)"), Text("ZAPIS_RIZENILST", 25, "Zápis řízení (LISTIN)"),
    Text("RIZENIJPV_TYPRIZ_KOD", 3, "Typ řízení (JPV)"),
    Field("RIZENIJPV_PORADOVE_CISLO", idaInt32, "Pořadové číslo řízení (JPV)"),
    Field("RIZENIJPV_ROK", idaDate, "Rok řízení (JPV)"), Text("ZAPIS_RIZENIJPV", 25, "Zápis řízení (JPV)"),
    Text("LISTINA", 140, "Listina"), Field("TPR_KOD", idaInt32, "Kód předmětu řízení"),
    Calc("PRE_NAZEV", idaAnsiString, "Název předmětu řízení"), Field("VLAPRAVO", idaBoolean, "Vlastnické právo"),
    IdBlock, Field("ID_ENT", idaWord32, "ID entity v bloku"), Vlastnik,
};

// Same names in the same order as ParPartFields. The Index entries must be names found in
// JpvIndexes, which can differ from the column: PAR_ID_K sorts by PAR_ID, and KATUZE_KOD by
// PAR_PK. KATUZE_NAME carries the default index, so the browser starts in the order of PAR_NAME.
const TColumnRow ParPartColumns[] = {
    {.Name = "JPV_ID", .Visible = wvHide, .Index = "JPV_ID"}, {.Name = "PAR_ID_K", .Visible = wvHide, .Index = "PAR_ID"},
    Never("TEL_ID"), {.Name = "OPSUB_ID_K", .Visible = wvHide, .Index = "OPSUB_ID"}, Hide("DATUM_VZNIKU"),
    Code("TYPRAV_KOD", 70, waRightJustify, "TYPRAV_KOD"), Shown("TYPRAV_NAZEV", 170, waLeftJustify),
    Shown("POPIS_PRAVNIHO_VZTAHU", 250, waLeftJustify), Hide("RIZENI_ID_VZNIKU"),
    Code("KATUZE_KOD", 100, waCenter, "PAR_PK"),
    {.Name = "KATUZE_NAME", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify, .Index = "PAR_NAME",
     .DefaultIndex = true},
    Centered("DRUH_CISLOVANI_PAR"), Centered("KMENOVE_CISLO_PAR"), Centered("PODDELENI_CISLA_PAR"),
    Centered("DIL_PARCELY"), Column("VYMERA_PARCELY", wvShow), Code("DRUPOZ_KOD", 0, waCenter),
    Shown("DRUPOZ_NAME", 150, waLeftJustify), {.Name = "LV", .Visible = wvShow, .Alignment = waCenter, .Index = "LV"},
    Shown("SUBJEKT_NAZEV", 200, waLeftJustify, "SUBJEKT_NAZEV"), Shown("SUBJEKT_ADRESA", 200, waLeftJustify),
    Code("SUBJEKT_CHAROS_KOD", 0, waCenter, "SUBJEKT_CHAROS_KOD"), Code("SUBJEKT_CHAROS_NAME", 200, waLeftJustify),
    Shown("SUBJEKT_RC", 150, waLeftJustify, "SUBJEKT_RC"), Shown("SUBJEKT_IC", 150, waLeftJustify, "SUBJEKT_IC"),
    Hide("LISTIN_ID"), {.Name = "DUL_KOD", .Visible = wvHide, .Width = 70, .DataType = wtIskn},
    Left("DUL_NAZEV", wvHide, 200), Hide("TYPLIST_KOD"), Hide("LISTIN_RIZENI_ID"), Hide("LISTIN_DATUM_VYHOTOVENI"),
    Shown("TYPLIST_NAZEV", 200, waLeftJustify), Hide("RIZENILST_DATUM"), Hide("RIZENILST_TYPRIZ_KOD"),
    Hide("RIZENILST_PORADOVE_CISLO"), Hide("RIZENILST_ROK"), Shown("ZAPIS_RIZENILST", 150, waLeftJustify),
    Hide("RIZENIJPV_TYPRIZ_KOD"), Hide("RIZENIJPV_PORADOVE_CISLO"), Hide("RIZENIJPV_ROK"),
    Shown("ZAPIS_RIZENIJPV", 150, waLeftJustify), Shown("LISTINA", 200, waLeftJustify), Code("TPR_KOD", 0, waDefault),
    Shown("PRE_NAZEV", 150, waLeftJustify), Hide("VLAPRAVO"), Hide("ID_BLOCK"), Hide("ID_ENT"), Hide("VLASTNIK"),
};
// Compares the counts alone. A renamed or swapped row still compiles, so names and order have to
// be kept equal in both lists by hand.
static_assert(std::size(ParPartFields) == 48 && std::size(ParPartColumns) == 48);

// Placed before ParPartFields in one table, so no name here may repeat one from there. That is why
// the building's own TEL_ID is called TEL_ID_BUD: the shared part already has a TEL_ID, which
// holds the parcel's.
const TFieldRow BudPartFields[] = {
    Ref("BUD_ID", "Unikátní ID BUD"), Field("TYPBUD_KOD", idaByte, "Kód typu budovy"),
    Calc("TYPBUD_NAZEV", idaAnsiString, "Typ budovy", 60), Field("CASOBCE_KOD", idaInt32, "Kód části obce"),
    Calc("CASOBCE_NAZEV", idaAnsiString, "Část obce", 48), Field("CISLO_DOMOVNI", idaWord16, "Číslo domovní"),
    Field("ZPVYBU_KOD", idaWord16, "Kód způsobu využití"), Calc("ZPVYBU_NAZEV", idaAnsiString, "Způsob využití", 60),
    Ref("TEL_ID_BUD", "Unikátní ID TEL"),
};
const TColumnRow BudPartColumns[] = {
    Hide("BUD_ID"), Code("TYPBUD_KOD", 60, waRightJustify), Shown("TYPBUD_NAZEV", 150, waLeftJustify),
    Code("CASOBCE_KOD", 80, waRightJustify), Shown("CASOBCE_NAZEV", 150, waLeftJustify), Centered("CISLO_DOMOVNI"),
    Code("ZPVYBU_KOD", 80, waRightJustify), Shown("ZPVYBU_NAZEV", 150, waLeftJustify), Hide("TEL_ID_BUD"),
};
static_assert(std::size(BudPartFields) == 9 && std::size(BudPartColumns) == 9);

// The unit's building and its TEL_ID carry the ending _JED, which keeps the latter apart from the
// parcel's TEL_ID in the shared part. ForEachPartField maps BUD_ID_JED back to the source name
// BUD_ID.
const TFieldRow JedPartFields[] = {
    Ref("JED_ID", "Unikátní ID JED"), Ref("BUD_ID_JED", "ID budovy"), Field("TYPJED_KOD", idaByte, "Kód typu jednotky"),
    Calc("TYPJED_NAZEV", idaAnsiString, "Typ jednotky", 60), Field("CISLO_JEDNOTKY", idaDouble, "Číslo jednotky"),
    Field("ZPVYJE_KOD", idaWord16, "Kód využití jednotky"), Calc("ZPVYJE_NAZEV", idaAnsiString, "Využití jednotky", 60),
    Ref("TEL_ID_JED", "ID tělesa"), Text("PODIL_CITATEL", 30, "Podíl-čitatel"),
    Text("PODIL_JMENOVATEL", 30, "Podíl-jmenovatel"),
};
const TColumnRow JedPartColumns[] = {
    Hide("JED_ID"), Hide("BUD_ID_JED"), Code("TYPJED_KOD", 60, waCenter), Shown("TYPJED_NAZEV", 150, waLeftJustify),
    Shown("CISLO_JEDNOTKY", 100, waLeftJustify), Code("ZPVYJE_KOD", 60, waCenter),
    Shown("ZPVYJE_NAZEV", 150, waLeftJustify), Hide("TEL_ID_JED"), Shown("PODIL_CITATEL", 100, waLeftJustify),
    Shown("PODIL_JMENOVATEL", 100, waLeftJustify),
};
static_assert(std::size(JedPartFields) == 10 && std::size(JedPartColumns) == 10);

// No index ignores case; the engine keeps that flag only for a key with a
// text field, so the others carry none.
const TIndexRow JpvIndexes[] = {
    {"ID", "JPV_ID;PAR_ID_K", "Unikátní ID JPV", ixPrimary | ixUnique | ixCase},
    By("JPV_ID", "Unikátní ID JPV", ixCase),
    {"PAR_ID", "PAR_ID_K", "Unikátní ID PAR", ixCase},
    {"OPSUB_ID", "OPSUB_ID_K", "Unikátní ID OPSUB", ixCase},
    {"PAR_PK", ParNumberKey, "Číslo parcely", 0},
    {"PAR_NAME", ParNameKey, "Číslo parcely (Nzv)", ixCase},
    {"LV", "LV;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY", "List vlastnictví", 0},
    By("SUBJEKT_NAZEV", "Název subjektu", ixCase),
    By("SUBJEKT_IC", "IČ"),
    By("SUBJEKT_RC", "Rodné číslo", ixCase),
    {"SUBJEKT_CHAROS_KOD", "SUBJEKT_CHAROS_KOD;SUBJEKT_NAZEV", "Typ OS", ixCase},
    By("TYPRAV_KOD", "Typ právního vztahu", ixCase),
};

// Rejects numbers cast to the enumeration that match none of its three kinds; the definition
// routines then return empty lists instead of the shared part alone.
bool Known(tJpvObject K) { return K == joPAR || K == joBUD || K == joJED; }

// Empty for parcels, whose table consists of the shared part only.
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

// State shared by all instances: Open sets it after a successful opening and SetLastJpvObj at
// will. ActualTable takes the kind to rebuild from it and StoredProcedure the prefix of the field
// name, so it has to match the table in use when either runs.
tJpvObject GLastJpvObj = joPAR;

// Answers false when the map, its administration service or the rights manager is not there, so a
// missing service counts as a missing right.
bool UserHasRight(const QStringList& Parts)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Parts);
}

QString TableMissing(tBlockType Block) { return QStringLiteral("Chyba otevření tabulky: ") + BlockTypeToStr(Block); }

// The two placeholders are filled in order: PAR and BUD_ID give "Tabulka PAR neobsahuje index
// BUD_ID !".
QString IndexMissing(const QString& Table, const QString& Index)
{
    return Format(QStringLiteral("Tabulka %s neobsahuje index %s !"), {Table, Index});
}

// "V-1234/2015-012": the proceeding's type, number and year and the last
// three characters of its identifier.
QString ZapisRizeni(const QString& Type, int32_t Number, TDateTime Year, const QString& Id)
{
    // QString::right returns the whole text when it has fewer than three characters, so a short
    // identifier is appended complete.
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

// Derived from the block name: btPAR gives "_PAR", btBUD "_BUD" and btJED "_JED". JpvObjectOfTable
// searches table names for these same endings, so the two have to change together.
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
    // Any name containing neither "_PAR" nor "_BUD" counts as the table of units, so this routine
    // cannot be used to tell whether a name belongs to a table of this family.
    return joJED;
}

// Open puts this figure into the table information and asks for a record size test, so adding,
// removing or resizing a stored field means looking at these numbers as well.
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
    // The leading part has to come first, as in GetJpvWizardFields, so that fields and columns run
    // in the same order.
    Fields = MakeFields(LeadingFields(aJpvObj)) + MakeFields(ParPartFields);
    if (aJpvObj == joPAR)
        return;
    // VLASTNIK belongs to the shared part, whose caption is kept for parcels; in the other two
    // tables the owner meant is that of the building or the unit. The names are unique, so the
    // search ends at the first hit.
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
    Indices = MakeIndexes(JpvIndexes);
    // Entry 0 must stay the primary index "ID", as it is changed by position. The key has to pair
    // the relation with the object of the row: two buildings can lead to the same parcel, and with
    // PAR_ID_K in the key the same relation on both would give two equal keys in a unique index.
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
    Wizards = MakeColumns(LeadingColumns(aJpvObj)) + MakeColumns(ParPartColumns);
}

// ---------------------------------------------------------------- row records

namespace {

// Each field of a row with the member that holds it, in field order; Row is
// tJpvBrwRec, const where it is written out.
template <typename Row, typename Each>
void ForEachRowField(Row& R, Each&& F)
{
    // The one place that ties field names to members; JpvRowToRecord and JpvRowFromRecord both
    // walk it, so a new stored field is added here once for both directions. TYPRAV_NAZEV,
    // DRUPOZ_NAME, SUBJEKT_CHAROS_NAME, PRE_NAZEV and VLASTNIK have no line, so neither direction
    // touches them.
    F("JPV_ID", R.Jpv_Id);
    F("PAR_ID_K", R.Par_Id_K);
    F("TEL_ID", R.Tel_Id);
    F("OPSUB_ID_K", R.OpSub_ID_K);
    F("DATUM_VZNIKU", R.Datum_Vzniku);
    F("TYPRAV_KOD", R.TypRav_Kod);
    F("POPIS_PRAVNIHO_VZTAHU", R.Popis_Pravniho_Vztahu);
    F("RIZENI_ID_VZNIKU", R.Rizeni_ID_Vzniku);
    F("KATUZE_KOD", R.Katuze_Kod);
    F("KATUZE_NAME", R.Katuze_Nazev);
    F("DRUH_CISLOVANI_PAR", R.Druh_Cislovani_Par);
    F("KMENOVE_CISLO_PAR", R.Kmenove_Cislo_Par);
    F("PODDELENI_CISLA_PAR", R.Poddeleni_Cisla_Par);
    F("DIL_PARCELY", R.Dil_Parcely);
    F("VYMERA_PARCELY", R.Vymera_Parcely);
    F("DRUPOZ_KOD", R.DruPozKod);
    F("LV", R.LV);
    F("SUBJEKT_NAZEV", R.Subjekt.Nazev);
    F("SUBJEKT_ADRESA", R.Subjekt.Adresa);
    F("SUBJEKT_CHAROS_KOD", R.Subjekt.CharOS_Kod);
    F("SUBJEKT_RC", R.Subjekt.RC);
    F("SUBJEKT_IC", R.Subjekt.IC);
    F("LISTIN_ID", R.Listin_Id);
    F("DUL_KOD", R.Dul_Kod);
    F("DUL_NAZEV", R.Dul_Nazev);
    F("TYPLIST_KOD", R.TypList_Kod);
    F("LISTIN_RIZENI_ID", R.Listin_Rizeni_ID);
    F("LISTIN_DATUM_VYHOTOVENI", R.Listin_Datum_Vyhotoveni);
    F("TYPLIST_NAZEV", R.TypList_Nazev);
    F("RIZENILST_DATUM", R.RizeniLst_Datum);
    F("RIZENILST_TYPRIZ_KOD", R.RizeniLst_TypRiz_Kod);
    F("RIZENILST_PORADOVE_CISLO", R.RizeniLst_Poradove_Cislo);
    F("RIZENILST_ROK", R.RizeniLst_Rok);
    F("ZAPIS_RIZENILST", R.Zapis_RizeniLst);
    F("RIZENIJPV_TYPRIZ_KOD", R.RizeniJpv_TypRiz_Kod);
    F("RIZENIJPV_PORADOVE_CISLO", R.RizeniJpv_Poradove_Cislo);
    F("RIZENIJPV_ROK", R.RizeniJpv_Rok);
    F("ZAPIS_RIZENIJPV", R.Zapis_RizeniJpv);
    F("LISTINA", R.Listina);
    F("TPR_KOD", R.Tpr_Kod);
    F("VLAPRAVO", R.VlaPravo);
    F("ID_BLOCK", R.Id_Block);
    F("ID_ENT", R.Id_Ent);
}


// Each field of the building or unit part of a row: its name in the deeds
// table, its name in the building or unit table it is read from (empty for
// the identifiers the row is keyed with) and the member that holds it.
template <typename Each>
void ForEachPartField(tJpvBud& R, Each&& F)
{
    // An empty source name marks a member that WritePart fills from its arguments and does not
    // read from the building's record. The calculated names of the type, the municipality part and
    // the use are left out.
    F("BUD_ID", "", R.Bud_Id);
    F("TYPBUD_KOD", "TYPBUD_KOD", R.TypBud_Kod);
    F("CASOBCE_KOD", "CASOBCE_KOD", R.CasObce_Kod);
    F("CISLO_DOMOVNI", "CISLO_DOMOVNI", R.Cislo_Domovni);
    F("ZPVYBU_KOD", "ZPVYBU_KOD", R.ZpVybu_Kod);
    F("TEL_ID_BUD", "", R.Tel_Id_Bud);
}
template <typename Each>
void ForEachPartField(tJpvJed& R, Each&& F)
{
    F("JED_ID", "", R.Jed_Id);
    // The one field whose two names differ: read as BUD_ID from the table of units and written as
    // BUD_ID_JED.
    F("BUD_ID_JED", "BUD_ID", R.Bud_Id_Jed);
    F("TYPJED_KOD", "TYPJED_KOD", R.TypJed_Kod);
    F("CISLO_JEDNOTKY", "CISLO_JEDNOTKY", R.Cislo_Jednotky);
    F("ZPVYJE_KOD", "ZPVYJE_KOD", R.ZpVyJe_Kod);
    F("TEL_ID_JED", "", R.Tel_Id_Jed);
    F("PODIL_CITATEL", "PODIL_CITATEL", R.Podil_Citatel);
    F("PODIL_JMENOVATEL", "PODIL_JMENOVATEL", R.Podil_Jmenovatel);
}

// The building or unit part into Rec: its identifier ObjId, its fields from
// the source record Src of SrcTable when there is one, its sheet TelId.
template <typename Part>
void WritePart(IidaDataSource& T, const IidaTablePtr& SrcTable, const void* Src, const QString& ObjId,
               const QString& TelId, QString Part::*Id, QString Part::*Tel, void* Rec)
{
    // Starts with default values, so without a source record the row still gets its identifier and
    // TelId, and the remaining fields of the part are written with those defaults.
    Part part;
    part.*Id = ObjId;
    if (SrcTable && Src) {
        const TFieldReader f(*SrcTable, Src);
        ForEachPartField(part, [&](const char*, const char* From, auto& Member) {
            // Skips the members with an empty source name; these are set from ObjId before the
            // loop and from TelId after it.
            if (*From)
                f.Read(From, Member);
        });
    }
    part.*Tel = TelId;
    ForEachPartField(part, [&](const char* Name, const char*, const auto& Member) {
        T.SetValue(Rec, QString::fromLatin1(Name), Member);
    });
}

} // namespace

void JpvRowToRecord(IidaDataSource& T, const tJpvBrwRec& R, void* Rec)
{
    auto set = [&](const char* Name, const QVariant& V) {
        // A field that T does not have is passed over, so the row can also be written to a data
        // source with fewer fields.
        const int i = T.FieldIndex(QLatin1String(Name));
        if (i >= 0)
            T.SetValue(Rec, i, V);
    };
    ForEachRowField(R, [&](const char* Name, const auto& Member) { set(Name, Member); });
}

// The reverse of JpvRowToRecord. It reads the shared part only; the leading fields of a building
// or unit are not part of the result.
tJpvBrwRec JpvRowFromRecord(IidaDataSource& T, const void* Rec)
{
    tJpvBrwRec r;
    const TFieldReader f(T, Rec);
    ForEachRowField(r, [&](const char* Name, auto& Member) { f.Read(Name, Member); });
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
    // Worked out once per run in OpenSourceTables and handed to the composing of each subject's
    // name.
    bool RightRC = false;

    // Runs on every exit, also when OpenSourceTables stops half way; tables not opened by then are
    // null and skipped. A table added to the struct has to be added to this list too, or it is not
    // closed here.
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

// Opens the table of one kind, creating it first when it is missing and CanCreate is set. Error
// starts as a general error, so the early exit for missing interfaces already reports a failure; a
// null result comes with the reason in Error.
IJpvBrwFilePtr TJpvBrwFile::Open(tJpvObject aJpvObj, const QString& Database, bool CanCreate, TIdaError& Error,
                                 const TidaStoredProcedure& aStoreProc)
{
    Error = TIdaError(idaError);
    // Must precede the use of Map below, which is dereferenced without a further test.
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
        // Only fields of mode fmData exist on disk, so the table is created from them, while the
        // opening further down is given the full list with the calculated ones.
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
        // The table is missing and the caller does not allow it to be created.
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
    // Set only once the file is open, so a failed attempt leaves the previous kind in force.
    GLastJpvObj = aJpvObj;
    return file;
}

// True when the table can be shown without a rebuild: it exists, holds at least one record, and
// neither JPV nor the table of its own kind of object has a later time. An empty table counts as
// out of date, so objects without any relation lead to a rebuild each time.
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
        // Opened just to count the records, and closed again before the table times are asked for.
        t->Close();
        if (count <= 0)
            return false;
    }
    // Indexed by aJpvObj, so the order has to follow the values of tJpvObject.
    static const tBlockType Kinds[] = {btPAR, btBUD, btJED};
    const TDateTime own = asc->GetTableTime(db, table);
    const TDateTime jpv = asc->GetTableTime(db, BlockTypeToStr(btJPV));
    const TDateTime kind = asc->GetTableTime(db, BlockTypeToStr(Kinds[aJpvObj]));
    // Equal times count as current: with JPV and PAR both at 10:00 and this table at 10:00 the
    // answer is true, and with JPV at 10:01 it is false.
    return !(jpv > own) && !(kind > own);
}

// Parcels, JPV and OPSUB are required for all kinds; buildings and units also need their own table
// and two indexes. A failure there sets LogText and returns false, and what is already open is
// closed by the destructor of S.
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
        // A building finds its parcel through this index, and a unit does so by way of its
        // building, so for both kinds the index is needed on the parcel table.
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
        // The relations of a building or unit are looked up in JPV by its own identifier, hence an
        // index of that name is demanded before the run starts.
        if (S.Jpv->IndexIndex(index) < 0) {
            LogText = IndexMissing(S.Jpv->GetName(), index);
            return false;
        }
    }
    // These eight tables are optional. A missing one stays null, and FillDocument and BuildRows
    // test it before use, so the fields it would supply keep their defaults and the run goes on.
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

// With an empty identifier or no matching OPSUB record the row keeps its default subject; that is
// no error, and the row is still written.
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

// Follows the chain from the relation to its deed (RL), the deed's further datum (LDU, DUL), the
// deed itself (LISTIN, TYPLIS) and the proceedings (RIZENI). Each link that is missing leaves its
// fields at their defaults without stopping the later, independent ones. The order matters: LISTIN
// is searched with the identifier taken from RL, and the deed's proceeding with the one taken from
// LISTIN.
void TJpvBrwFile::FillDocument(TSources& S, tJpvBrwRec& Row, const tJPVBase& R)
{
    // The deed and its further datum.
    if (S.RL && S.RL->IndexIndex(QStringLiteral("JPV_ID")) >= 0) {
        TidaRecordBuffer rl(S.RL);
        // One search, one record: a relation with several deeds shows the first one found.
        if (FindFirst(*S.RL, QStringLiteral("JPV_ID"), R.Id, rl.Data())) {
            const QString listin = rl.Get(QStringLiteral("LISTIN_ID")).toString();
            if (!listin.isEmpty()) {
                Row.Listin_Id = listin;
                if (S.LDU && S.DUL) {
                    TidaRecordBuffer ldu(S.LDU);
                    if (FindFirst(*S.LDU, QStringLiteral("LISTIN_ID"), listin, ldu.Data())) {
                        const QString dul = ldu.Get(QStringLiteral("DUL_KOD")).toString();
                        if (!dul.isEmpty()) {
                            // Kept even when DUL has no record for it, so the code can be present
                            // with an empty name.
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
    // Carries the deed's proceeding from the LISTIN record to the search in RIZENI; it stays empty
    // when no deed was found, and that search is then skipped.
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
        // One buffer serves both proceedings. This works because each call copies its values into
        // the row before the next search overwrites the buffer.
        TidaRecordBuffer r(S.Rizeni);
        auto read = [&](const QString& Id, TDateTime* Datum, QString& Type, int32_t& Number, TDateTime& Year,
                        QString& Zapis) {
            if (Id.isEmpty() || !FindFirst(*S.Rizeni, QStringLiteral("ID"), Id, r.Data()))
                return;
            const TFieldReader f(*S.Rizeni, r.Data());
            // Null for the relation's own proceeding, as the table has no field for the date of
            // that one.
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
    // Composed only when both names are known. Names "A" and "B" with a deed of 5 March 2015 give
    // "A B ze dne 5.3.2015."; a proceeding dated 9 March then adds " Právní účinky vkladu práva ke
    // dni 9.3.2015.". A zero date means that no proceeding date was read, and the second sentence
    // is left out.
    if (!Row.Dul_Nazev.isEmpty() && !Row.TypList_Nazev.isEmpty()) {
        const QString format = QStringLiteral("d.m.yyyy");
        Row.Listina = Row.TypList_Nazev + QLatin1Char(' ') + Row.Dul_Nazev + QStringLiteral(" ze dne ") +
                      FormatDateTime(format, Row.Listin_Datum_Vyhotoveni) + QLatin1Char('.');
        if (Row.RizeniLst_Datum > 0)
            Row.Listina += QStringLiteral(" Právní účinky vkladu práva ke dni ") +
                           FormatDateTime(format, Row.RizeniLst_Datum) + QLatin1Char('.');
    }
}

// Makes one row for each relation of the object ObjId. P is the parcel the object stands for or
// was traced to, and TelId the object's own identifier, which for buildings and units can differ
// from the one in P. An object without relations gives an empty list and so no row.
tJpvBrwRecs TJpvBrwFile::BuildRows(TSources& S, tJpvObject K, const QString& ObjId, const tPar& P,
                                   const QString& TelId)
{
    tJpvBrwRecs rows;
    tJPVBases relations;
    if (!GetJpvRecs(S.Jpv, ObjId, relations, int(K)) || relations.isEmpty())
        return rows;
    RemoveDuplicateJpv(relations);
    AddSubjectJpvRecs(S.Jpv, relations);
    // Repeated because AddSubjectJpvRecs works on the list after the first pass. A relation left
    // in twice would give two rows with the same identifier and object, which the unique primary
    // index does not admit.
    RemoveDuplicateJpv(relations);
    // Looked up once, as it is the same for all rows of the object; it stays 0 without the TEL
    // table or an identifier. It comes from TelId, so a building's row shows the sheet of the
    // building, while its TEL_ID field holds the parcel's.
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
        // The subject's name, address and numbers come from OpSub_ID_Pro, whereas the OPSUB_ID_K
        // field set above stores the other side of the relation.
        FillSubject(S, row, r.OpSub_ID_Pro);
        FillDocument(S, row, r);
        int tpr = 0;
        QString name;
        if (S.TypPrav && tIsknCodebook::GetTypJpv(S.TypPrav, r.TypRav_Kod, tpr, name)) {
            row.Tpr_Kod = tpr;
            // Both ends are included: 3 and 18 set the flag, 2 and 19 do not. When the code is not
            // found, the number and the flag keep their defaults.
            row.VlaPravo = tpr >= 3 && tpr <= 18;
        }
        rows << row;
    }
    return rows;
}

// Writes the shared part first and then, for buildings and units, the leading part. For a parcel
// SrcTable, Src, TelId and ObjId are not used, since Row already holds everything.
void TJpvBrwFile::FillRecord(tJpvObject K, const tJpvBrwRec& Row, const IidaTablePtr& SrcTable, const void* Src,
                             const QString& TelId, const QString& ObjId, void* Rec)
{
    IidaDataSource& t = *FTable;
    JpvRowToRecord(t, Row, Rec);
    if (K == joBUD)
        WritePart(t, SrcTable, Src, ObjId, TelId, &tJpvBud::Bud_Id, &tJpvBud::Tel_Id_Bud, Rec);
    else if (K == joJED)
        WritePart(t, SrcTable, Src, ObjId, TelId, &tJpvJed::Jed_Id, &tJpvJed::Tel_Id_Jed, Rec);
}

// Adds without looking for an existing key, which fits ActualTable, where the table has just been
// emptied. WriteFault, when set, can refuse the write before the table is touched.
bool TJpvBrwFile::AddRow(const void* Rec)
{
    if (WriteFault && WriteFault())
        return false;
    return FTable->RecordAdd(Rec);
}

// Stores a row in a table that may already hold it: a record with the same primary key is
// modified, otherwise a new one is added. RefreshJPVObj needs this because it works on a filled
// table.
bool TJpvBrwFile::WriteJpvRecord(const void* Rec)
{
    if (WriteFault && WriteFault())
        return false;
    FTable->ActivatePrimaryIndex();
    // Counted from the index itself, so the search compares the complete key. For "JPV_ID;BUD_ID"
    // that is 2; a shorter key would also match the same relation on another building.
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
    // The kind comes from the shared variable and not from this file, so it has to be that of the
    // table held in FTable.
    const tJpvObject K = GLastJpvObj;
    const auto work = Work();
    if (!FTable) {
        LogText = QStringLiteral("Chyba vyprázdnění tabulky listin a právních vztahů !");
        return lrError;
    }
    // Declared before the transaction and therefore destroyed after it: a rollback is finished
    // before the source tables are closed.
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
    // For parcels this is the same data source as the one being walked; for the other kinds it
    // serves the parcel search, which has a record layout of its own and so needs the separate
    // buffer parBuf.
    const IidaDataSourcePtr parSource = S.Par->GetDataSource();
    TidaRecordBuffer srcRec(source);
    std::vector<char> parBuf(size_t(parSource->GetRecordSize()), 0);
    TidaRecordBuffer row(FTable);
    TReadResult result = lrOK;
    try {
        // The walk follows the primary index of the source. In the parcel case the loop makes no
        // parcel search, so nothing in it moves the position of that table.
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
                // A unit has no direct link to a parcel. For a unit U1 in building B7 the key is
                // B7, and for the building B7 itself it is also B7; both are then searched by the
                // building's identifier.
                const QString key = K == joBUD ? objId : srcRec.Get(QStringLiteral("BUD_ID")).toString();
                if (S.Par->GetParRec(key, parBuf.data(), ikBUD))
                    P = S.Par->RecToLogicRec(parBuf.data());
                else
                    ProgressError(QStringLiteral("Nebyla nalezena parcela dle ID BUD/ID_JED: ") + objId);
                // Cleared after each object, whether or not a parcel was found, so the next search
                // starts from an empty record.
                parSource->RecordNull(parBuf.data());
            }
            // When no parcel was found, P is still default and its ID empty; the object then gets
            // no rows and the walk moves on.
            if (!P.ID.isEmpty()) {
                const tJpvBrwRecs rows = BuildRows(S, K, objId, P, telId);
                for (const tJpvBrwRec& r : rows) {
                    // For parcels the source table is passed as null, because there is no leading
                    // part to read from it.
                    FillRecord(K, r, K == joPAR ? nullptr : std::dynamic_pointer_cast<IidaTable>(source),
                               srcRec.Data(), telId, objId, row.Data());
                    if (!AddRow(row.Data()))
                        ProgressError(QString::fromUtf8(SaveErrorText(K)) + ParNumberToStr(P) + QLatin1Char('-') +
                                      (K == joPAR ? r.Jpv_Id : objId));
                    // The one buffer is used for all rows, so it is emptied before the next one is
                    // filled.
                    FTable->RecordNull(row.Data());
                }
            }
            source->RecordNull(srcRec.Data());
            // Asked once per object, after its rows are written. Stopping here leaves the
            // transaction uncommitted, so the rows written so far vanish with it and the former
            // content returns.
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
    // Reached only after a complete walk. The database's own error text is reported when the
    // commit fails, or an empty one when the table has no database.
    if (!transaction.Commit()) {
        LogText = FTable->GetDatabase() ? FTable->GetDatabase()->GetLastErrorText() : QString();
        return lrError;
    }
    return lrOK;
}

// Rebuilds the rows of the single object Id of kind K, here given by the caller and not taken from
// the shared variable. FTable has to be the table of that kind, since the key and the leading part
// depend on it.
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
        // A missing record matters differently by kind: a unit cannot be traced to its building
        // without it, while a building is its own key and goes on, with just its identifiers in
        // the leading part.
        ownFound = own->RecordFindF({Id}, ownRec->Data(), true);
        if (ownFound)
            telId = ownRec->Get(QStringLiteral("TEL_ID")).toString();
        if (K == joBUD)
            key = Id;
        else if (ownFound)
            key = ownRec->Get(QStringLiteral("BUD_ID")).toString();
    }
    // Happens for an empty Id, and for a unit that was not found or has no building.
    if (key.isEmpty()) {
        LogText = QStringLiteral("ID parcely nebylo nalezeno !");
        return false;
    }
    tPar P;
    // Parcels are searched by their own identifier, buildings and units by that of the building.
    if (!S.Par->GetParRec(key, P, K == joPAR ? ikPAR : ikBUD)) {
        LogText = QStringLiteral("Záznam parcely nebyl nalezen !");
        return false;
    }
    // Known only after the parcel has been read, so it cannot be set together with the key above.
    if (K == joPAR)
        telId = P.Tel_Id;
    // All rows are computed before the transaction starts, which keeps the writing phase short.
    const tJpvBrwRecs rows = BuildRows(S, K, Id, P, telId);
    // The rows of one property are written together or not at all.
    TWriteTransaction transaction(FTable);
    TidaRecordBuffer row(FTable);
    // A transaction that did not start counts as a failure, so the loop ends before the first
    // write. After any failure Commit is not called, and the rows already written are rolled back.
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
    // The inherited routine runs first, so the callback receives the value it set and can replace
    // it.
    TIdaFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    // The callback gets a name that tells the three tables apart: PRE_NAZEV arrives as
    // "JPV_PAR_PRE_NAZEV" for parcels and "JPV_BUD_PRE_NAZEV" for buildings. Code that handles
    // these names depends on this form.
    if (FStorProc)
        FStorProc(Rec, FieldIndex, QStringLiteral("JPV") + GetJpvTableSuffix(GLastJpvObj) + QLatin1Char('_') + FieldName,
                  Value);
}
