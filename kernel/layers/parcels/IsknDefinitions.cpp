// The definitions of the cadastre's exchange blocks, written down in the
// blocks' order: for each its fields (after the shared leading group where it
// has one), its indexes and, for sixteen blocks, its predefined browser
// columns. The names, types, sizes, modes, captions and orders are those the
// stored tables are compared with; misprints of the published format (STAT
// captioned "Okres", the VLA indexes over TEL_ID) are kept, since stored
// tables carry them.
#include "kernel/layers/parcels/IsknDefinitionRows.h"

namespace iskn {

namespace {

const TFieldRow H7Rows[] = {
    {"ID", idaAnsiString, 30, fmData, "Unikátní ID"},
    {"STAV_DAT", idaByte, 0, fmData, "Stav aktuálnosti"},
    {"DATUM_VZNIKU", idaDateTime, 0, fmData, "Datum vzniku"},
    {"DATUM_ZANIKU", idaDateTime, 0, fmData, "Datum zániku"},
    {"PRIZNAK_KONTEXTU", idaByte, 0, fmData, "Příznak kontextu"},
    {"RIZENI_ID_VZNIKU", idaAnsiString, 30, fmData, "Číslo řízení"},
    {"RIZENI_ID_ZANIKU", idaAnsiString, 30, fmData, "Číslo řízení"},
};

// KATUZE (7)
const TFieldRow KatuzeFields[] = {
    {"KOD", idaWord32, 0, fmData, "Kód katastru"},
    {"OBCE_KOD", idaWord32, 0, fmData, "Kód obce"},
    {"NAZEV", idaAnsiString, 48, fmData, "Název katastru"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"CISLO", idaWord16, 0, fmData, "Pracovní číslo"},
    {"CISELNA_RADA", idaByte, 0, fmData, "Číselná řada"},
};
const TIndexRow KatuzeIndexes[] = {
    {"KOD", "KOD", "Kód katastru", ixPrimary|ixUnique},
    {"OBCE_KOD", "OBCE_KOD", "Kód obce", 0},
    {"NAZEV", "NAZEV", "Název", 0},
};
const TColumnRow KatuzeColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Width = 100, .Alignment = waCenter, .Index = "KOD"},
    {.Name = "OBCE_KOD", .Visible = wvHide, .Alignment = waCenter, .Index = "OBCE_KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 200, .Alignment = waLeftJustify, .Index = "NAZEV"},
    {.Name = "PLATNOST_OD", .Visible = wvNever},
    {.Name = "PLATNOST_DO", .Visible = wvNever},
    {.Name = "CISLO", .Visible = wvHide},
    {.Name = "CISELNA_RADA", .Visible = wvHide},
};

// PAR (43): the seven leading fields, then these
const TFieldRow ParFields[] = {
    {"PKN_ID", idaAnsiString, 30, fmData, "Odkaz na parcelu KN"},
    {"PAR_TYPE", idaAnsiString, 10, fmData, "Typy parcel"},
    {"KATUZE_KOD", idaWord32, 0, fmData, "Kód katastru"},
    {"KATUZE_KOD_PUV", idaWord32, 0, fmData, "Kód původního katastru"},
    {"KATUZE_NAME", idaAnsiString, 48, fmData, "Název katastru"},
    {"DRUH_CISLOVANI_PAR", idaByte, 0, fmData, "Druh číslování"},
    {"KMENOVE_CISLO_PAR", idaInt32, 0, fmData, "Kmen par.čísla"},
    {"ZDPAZE_KOD", idaByte, 0, fmData, "Zdroj evid.parcel v ZE"},
    {"PODDELENI_CISLA_PAR", idaWord16, 0, fmData, "Poddělení par.čísla"},
    {"DIL_PARCELY", idaByte, 0, fmData, "Díl par.čísla"},
    {"MAPLIST_KOD", idaAnsiString, 30, fmData, "Kód map.listu"},
    {"MAPLIST_NAME", idaAnsiString, 100, fmCalculated, "Označení map.listu"},
    {"ZPURVY_KOD", idaByte, 0, fmData, "Určení výměry"},
    {"DRUPOZ_KOD", idaByte, 0, fmData, "Kód druhu pozemku"},
    {"DRUPOZ_NAME", idaAnsiString, 0, fmCalculated, "Druh pozemku"},
    {"ZPVYPA_KOD", idaWord16, 0, fmData, "Kód využití pozemku"},
    {"ZPVYPA_NAME", idaAnsiString, 0, fmCalculated, "Využití pozemku"},
    {"TYP_PARCELY", idaByte, 0, fmData, "Kód typu parcely"},
    {"TYP_PARCELY_NAME", idaAnsiString, 0, fmCalculated, "Typ parcely"},
    {"VYMERA_PARCELY", idaInt32, 0, fmData, "Výměra [m2]"},
    {"PRUNIK_VYMERA", idaDouble, 0, fmCalculated, "Průniková výměra [m2]"},
    {"STREET", idaAnsiString, 64, fmCalculated, "Ulice"},
    {"CENA_NEMOVITOSTI", idaDouble, 0, fmData, "Cena nemovitosti"},
    {"DEFINICNI_BOD_PAR", idaAnsiString, 100, fmData, "Definiční bod"},
    {"TEL_ID", idaAnsiString, 30, fmData, "Odkaz na těleso"},
    {"PAR_ID", idaAnsiString, 30, fmData, "Odkaz na související parcelu"},
    {"BUD_ID", idaAnsiString, 30, fmData, "Odkaz na budovu"},
    {"IDENT_BUD", idaAnsiChar, 0, fmData, "Příznak budovy"},
    {"SOUCASTI", idaAnsiChar, 0, fmData, "Stavba je součástí pozemku"},
    {"PS_ID", idaAnsiString, 30, fmData, "Odkaz na práva stavby"},
    {"IDENT_PS", idaAnsiChar, 0, fmData, "Parcela identifikuje právo stavby"},
    {"SELECT", idaBoolean, 0, fmCalculated, "Výběr"},
    {"ID_BLOCK", idaWord32, 0, fmData, "ID bloku gr.popisu"},
    {"ID_ENT", idaWord32, 0, fmData, "ID objektu"},
    {"VLASTNIK", idaAnsiString, 3000, fmCalculated, "Vlastník parcely"},
    {"LV", idaInt32, 0, fmCalculated, "Číslo LV"},
};
const TIndexRow ParIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"PAR_PK", "KATUZE_KOD;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY;DRUH_CISLOVANI_PAR", "Číslo parcely", 0},
    {"TEL_ID", "TEL_ID", "ID tělesa", 0},
    {"PAR_NAME", "KATUZE_NAME;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY", "Číslo parcely (Nzv)", 0},
    {"BUD_ID", "BUD_ID", "ID budovy", 0},
};
const TColumnRow ParColumns[] = {
    {.Name = "ID", .Visible = wvHide, .Index = "ID"},
    {.Name = "STAV_DAT", .Visible = wvHide},
    {.Name = "DATUM_VZNIKU", .Visible = wvHide},
    {.Name = "DATUM_ZANIKU", .Visible = wvHide},
    {.Name = "PRIZNAK_KONTEXTU", .Visible = wvHide},
    {.Name = "RIZENI_ID_VZNIKU", .Visible = wvHide},
    {.Name = "RIZENI_ID_ZANIKU", .Visible = wvHide},
    {.Name = "PKN_ID", .Visible = wvHide},
    {.Name = "PAR_TYPE", .Visible = wvHide},
    {.Name = "KATUZE_KOD", .Visible = wvShow, .Width = 80, .Alignment = waCenter, .DataType = wtIskn, .Index = "PAR_PK", .DefaultIndex = true},
    {.Name = "KATUZE_KOD_PUV", .Visible = wvHide, .DataType = wtIskn},
    {.Name = "KATUZE_NAME", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify, .Index = "PAR_NAME"},
    {.Name = "DRUH_CISLOVANI_PAR", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "KMENOVE_CISLO_PAR", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "ZDPAZE_KOD", .Visible = wvHide},
    {.Name = "PODDELENI_CISLA_PAR", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "DIL_PARCELY", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "MAPLIST_KOD", .Visible = wvHide, .DataType = wtIskn},
    {.Name = "MAPLIST_NAME", .Visible = wvHide, .Width = 200, .Alignment = waLeftJustify},
    {.Name = "ZPURVY_KOD", .Visible = wvHide},
    {.Name = "DRUPOZ_KOD", .Visible = wvHide, .Alignment = waCenter, .DataType = wtIskn},
    {.Name = "DRUPOZ_NAME", .Visible = wvShow, .Width = 180, .Alignment = waLeftJustify, .DataType = wtIskn},
    {.Name = "ZPVYPA_KOD", .Visible = wvHide, .Alignment = waCenter, .DataType = wtIskn},
    {.Name = "ZPVYPA_NAME", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify, .DataType = wtIskn},
    {.Name = "TYP_PARCELY", .Visible = wvHide, .Alignment = waCenter, .DataType = wtIskn},
    {.Name = "TYP_PARCELY_NAME", .Visible = wvHide, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "VYMERA_PARCELY", .Visible = wvShow},
    {.Name = "PRUNIK_VYMERA", .Visible = wvNever, .ReadOnly = true},
    {.Name = "STREET", .Visible = wvNever, .Width = 150, .Alignment = waLeftJustify, .ReadOnly = true},
    {.Name = "CENA_NEMOVITOSTI", .Visible = wvHide},
    {.Name = "DEFINICNI_BOD_PAR", .Visible = wvHide},
    {.Name = "TEL_ID", .Visible = wvNever},
    {.Name = "PAR_ID", .Visible = wvNever},
    {.Name = "BUD_ID", .Visible = wvNever},
    {.Name = "IDENT_BUD", .Visible = wvHide},
    {.Name = "SOUCASTI", .Visible = wvHide},
    {.Name = "PS_ID", .Visible = wvHide},
    {.Name = "IDENT_PS", .Visible = wvHide},
    {.Name = "ID_BLOCK", .Visible = wvNever},
    {.Name = "ID_ENT", .Visible = wvHide},
    {.Name = "SELECT", .Visible = wvShow, .Width = 20, .DataType = wtSelect, .Agregation = agCase, .Position = 1, .ReadOnly = true},
    {.Name = "VLASTNIK", .Visible = wvHide},
    {.Name = "LV", .Visible = wvHide, .ReadOnly = true},
};

// DRUPOZ (8)
const TFieldRow DrupozFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód druhu"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název druhu"},
    {"ZEMEDELSKA_KULTURA", idaAnsiChar, 0, fmData, "Zemědělská kultura"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"TYPPPD_KOD", idaInt32, 0, fmData, "Typ prostorových dat"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"ZKRATKA", idaAnsiString, 9, fmData, "Zkratka"},
    {"STAVEBNI_PARCELA", idaAnsiChar, 0, fmData, "Stavební parcela"},
};
const TIndexRow DrupozIndexes[] = {
    {"KOD", "KOD", "Kód druhu", ixPrimary|ixUnique},
};
const TColumnRow DrupozColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Alignment = waCenter, .Index = "KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "ZEMEDELSKA_KULTURA", .Visible = wvNever},
    {.Name = "PLATNOST_OD", .Visible = wvNever},
    {.Name = "TYPPPD_KOD", .Visible = wvNever},
    {.Name = "PLATNOST_DO", .Visible = wvNever},
    {.Name = "ZKRATKA", .Visible = wvNever},
    {.Name = "STAVEBNI_PARCELA", .Visible = wvNever},
};

// MAPLIS (5)
const TFieldRow MaplisFields[] = {
    {"ID", idaAnsiString, 30, fmData, "Unikátní ID"},
    {"OZNACENI_MAPOVEHO_LISTU", idaAnsiString, 100, fmData, "Označení map.listu"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"MAPA", idaAnsiString, 5, fmData, "Mapa"},
};
const TIndexRow MaplisIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"OZNACENI", "OZNACENI_MAPOVEHO_LISTU", "Označení", 0},
};
const TColumnRow MaplisColumns[] = {
    {.Name = "ID", .Visible = wvShow, .Width = 80, .Alignment = waCenter, .Index = "ID"},
    {.Name = "OZNACENI_MAPOVEHO_LISTU", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify, .Index = "OZNACENI"},
    {.Name = "PLATNOST_OD", .Visible = wvNever},
    {.Name = "PLATNOST_DO", .Visible = wvNever},
    {.Name = "MAPA", .Visible = wvNever},
};

// ZDPAZE (5)
const TFieldRow ZdpazeFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"ZKRATKA", idaAnsiString, 2, fmData, "Zkratka"},
};
const TIndexRow ZdpazeIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// TEL (10): the seven leading fields, then these
const TFieldRow TelFields[] = {
    {"KATUZE_KOD", idaWord32, 0, fmData, "Kód katastru"},
    {"KATUZE_NAME_T", idaAnsiString, 0, fmCalculated, "Název katastru"},
    {"CISLO_TEL", idaInt32, 0, fmData, "Číslo tělesa"},
};
const TIndexRow TelIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixUnique},
    {"TEL_UK1", "KATUZE_KOD;CISLO_TEL", "Číslo tělesa", ixPrimary},
};
const TColumnRow TelColumns[] = {
    {.Name = "ID", .Visible = wvHide},
    {.Name = "STAV_DAT", .Visible = wvHide},
    {.Name = "DATUM_VZNIKU", .Visible = wvHide},
    {.Name = "DATUM_ZANIKU", .Visible = wvHide},
    {.Name = "PRIZNAK_KONTEXTU", .Visible = wvHide},
    {.Name = "RIZENI_ID_VZNIKU", .Visible = wvHide},
    {.Name = "RIZENI_ID_ZANIKU", .Visible = wvHide},
    {.Name = "KATUZE_KOD", .Visible = wvShow, .Width = 100, .Alignment = waCenter, .DataType = wtIskn},
    {.Name = "KATUZE_NAME_T", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify, .DataType = wtIskn},
    {.Name = "CISLO_TEL", .Visible = wvShow, .Index = "TEL_UK1"},
};

// ZPURVY (4)
const TFieldRow ZpurvyFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow ZpurvyIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// ZPVYPO (6)
const TFieldRow ZpvypoFields[] = {
    {"KOD", idaWord16, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"TYPPPD_KOD", idaInt32, 0, fmData, "Typ prostorových dat"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"ZKRATKA", idaAnsiString, 16, fmData, "Zkratka"},
};
const TIndexRow ZpvypoIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};
const TColumnRow ZpvypoColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Alignment = waCenter, .Index = "KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "PLATNOST_OD", .Visible = wvNever},
    {.Name = "TYPPPD_KOD", .Visible = wvNever},
    {.Name = "PLATNOST_DO", .Visible = wvNever},
    {.Name = "ZKRATKA", .Visible = wvNever},
};

// RIZENI (18)
const TFieldRow RizeniFields[] = {
    {"ID", idaAnsiString, 30, fmData, "Unikátní ID"},
    {"TYPRIZ_KOD", idaAnsiString, 3, fmData, "Typ řízení"},
    {"PORADOVE_CISLO", idaInt32, 0, fmData, "Pořadové číslo"},
    {"ROK", idaDate, 0, fmData, "Rok"},
    {"STAV", idaAnsiString, 20, fmData, "Stav"},
    {"FUNKCE_KOD", idaWord16, 0, fmData, "Funkce"},
    {"TYPOPE_KOD", idaWord16, 0, fmData, "Typ operace"},
    {"FUNKCE_KOD_VYZNAMNA", idaWord16, 0, fmData, "Funkce-významná"},
    {"TYPOPE_KOD_VYZNAMNA", idaWord16, 0, fmData, "Operace-významná"},
    {"UZISYS_USERNAME", idaAnsiString, 30, fmData, "Uživatel"},
    {"UZIROL_NAZEV", idaAnsiString, 30, fmData, "Jméno role"},
    {"OSVOBOZENO", idaAnsiChar, 0, fmData, "Platba"},
    {"HODNOTA_KOLKU", idaInt32, 0, fmData, "Hodnota kolku"},
    {"DATUM", idaDateTime, 0, fmData, "Datum"},
    {"DATUM2", idaDateTime, 0, fmData, "Datum"},
    {"POPIS", idaAnsiText, 0, fmData, "Popis"},
    {"DATUM_UZAVRENI", idaDateTime, 0, fmData, "Datum uzavření"},
    {"PRARES_KOD", idaWord16, 0, fmData, "Kde bylo řízení založeno", LongOnly},
};
const TIndexRow RizeniIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// BUD (16): the seven leading fields, then these
const TFieldRow BudFields[] = {
    {"TYPBUD_KOD", idaByte, 0, fmData, "Typ budovy"},
    {"CASOBCE_KOD", idaInt32, 0, fmData, "Část obce"},
    {"CISLO_DOMOVNI", idaWord16, 0, fmData, "Číslo domovní"},
    {"CENA_NEMOVITOSTI", idaDouble, 0, fmData, "Cena nemovitosti"},
    {"ZPVYBU_KOD", idaWord16, 0, fmData, "Způsob využití"},
    {"TEL_ID", idaAnsiString, 30, fmData, "ID tělesa"},
    {"DOCASNA_STAVBA", idaAnsiChar, 0, fmData, "Dočasná stavba"},
    {"JE_SOUCASTI", idaAnsiChar, 0, fmData, "Stavba je součástí pozemku"},
    {"PS_ID", idaAnsiString, 30, fmData, "ID práva stavby"},
};
const TIndexRow BudIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// TYPPPD (8)
const TFieldRow TypppdFields[] = {
    {"KOD", idaDouble, 0, fmData, "Kód"},
    {"POLOHOPIS", idaAnsiChar, 0, fmData, "Polohopis"},
    {"EDITOVATELNY", idaAnsiChar, 0, fmData, "Editovatelnost"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"VYZNAM", idaAnsiString, 240, fmData, "Význam"},
    {"KRIVKA", idaAnsiChar, 0, fmData, "Přípustnost křivky"},
    {"TYP_PRVKU", idaByte, 0, fmData, "Typ prvku"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow TypppdIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// OBCE (5)
const TFieldRow ObceFields[] = {
    {"KOD", idaWord32, 0, fmData, "Kód"},
    {"OKRESY_KOD", idaWord16, 0, fmData, "Kód okresu"},
    {"NAZEV", idaAnsiString, 48, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow ObceIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// OKRESY (5)
const TFieldRow OkresyFields[] = {
    {"KOD", idaWord16, 0, fmData, "Kód"},
    {"KRAJE_KOD", idaByte, 0, fmData, "Kód kraje"},
    {"NAZEV", idaAnsiString, 32, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow OkresyIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// KRAJE (4)
const TFieldRow KrajeFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 20, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow KrajeIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// TYPRIZ (4)
const TFieldRow TyprizFields[] = {
    {"KOD", idaAnsiString, 3, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 20, fmData, "Název"},
    {"POPIS", idaAnsiText, 0, fmData, "Popis"},
    {"ZPOPLATNENI", idaAnsiChar, 0, fmData, "Zpoplatnění"},
};
const TIndexRow TyprizIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// CASOBC (5)
const TFieldRow CasobcFields[] = {
    {"KOD", idaWord32, 0, fmData, "Kód"},
    {"OBCE_KOD", idaWord32, 0, fmData, "Kód obce"},
    {"NAZEV", idaAnsiString, 48, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow CasobcIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
    {"OBCE_KOD", "OBCE_KOD", "Kód obce", 0},
};
const TColumnRow CasobcColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Width = 90, .Index = "KOD"},
    {.Name = "OBCE_KOD", .Visible = wvShow, .Width = 90, .Index = "OBCE_KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 250, .Alignment = waLeftJustify},
    {.Name = "PLATNOST_OD", .Visible = wvHide},
    {.Name = "PLATNOST_DO", .Visible = wvHide},
};

// TYPBUD (6)
const TFieldRow TypbudFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"ZADANI_CD", idaAnsiChar, 0, fmData, "Povinné zadání čísla"},
    {"ZKRATKA", idaAnsiString, 9, fmData, "Zkratka"},
};
const TIndexRow TypbudIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};
const TColumnRow TypbudColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Width = 70, .Index = "KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 250, .Alignment = waLeftJustify},
    {.Name = "PLATNOST_OD", .Visible = wvHide},
    {.Name = "PLATNOST_DO", .Visible = wvHide},
    {.Name = "ZADANI_CD", .Visible = wvHide},
    {.Name = "ZKRATKA", .Visible = wvHide},
};

// ZPVYBU (5)
const TFieldRow ZpvybuFields[] = {
    {"KOD", idaWord16, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"ZKRATKA", idaAnsiString, 8, fmData, "Zkratka"},
};
const TIndexRow ZpvybuIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};
const TColumnRow ZpvybuColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Width = 80, .Index = "KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 250, .Alignment = waLeftJustify},
    {.Name = "PLATNOST_OD", .Visible = wvHide},
    {.Name = "PLATNOST_DO", .Visible = wvHide},
    {.Name = "ZKRATKA", .Visible = wvHide},
};

// VLA (18): the seven leading fields, then these
const TFieldRow VlaFields[] = {
    {"OPSUB_ID", idaAnsiString, 30, fmData, "ID opr.subjektů"},
    {"TYPRAV_KOD", idaAnsiString, 4, fmData, "Typ právního vztahu"},
    {"TEL_ID", idaAnsiString, 30, fmData, "ID tělesa"},
    {"PODIL_CITATEL", idaAnsiString, 30, fmData, "Podíl-čitatel"},
    {"PODIL_JMENOVATEL", idaAnsiString, 30, fmData, "Podíl-jmenovatel"},
    {"DATUM_VZNIKU2", idaDateTime, 0, fmData, "Datum vzniku2"},
    {"RIZENI_ID_VZNIKU2", idaAnsiString, 30, fmData, "Číslo řízení2"},
    {"PAR_ID", idaAnsiString, 30, fmData, "ID parcely"},
    {"BUD_ID", idaAnsiString, 30, fmData, "ID budovy"},
    {"JED_ID", idaAnsiString, 30, fmData, "ID jednotky"},
    {"PS_ID", idaAnsiString, 30, fmData, "ID práva stavby"},
};
const TIndexRow VlaIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"TEL_ID", "TEL_ID", "Kód obce", 0},
    {"OPSUB_ID", "OPSUB_ID", "Kód oprávněného subjektu", 0},
    {"PAR_ID", "TEL_ID", "Kód parcely", 0},
    {"BUD_ID", "TEL_ID", "Kód budovy", 0},
    {"JED_ID", "TEL_ID", "Kód jednotky", 0},
    {"PS_ID", "TEL_ID", "Kód práva stavby", 0},
};

// TYPRAV (14)
const TFieldRow TypravFields[] = {
    {"KOD", idaAnsiString, 4, fmData, "Kód"},
    {"TPR_KOD", idaInt32, 0, fmData, "Typ řízení"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"VLASTNICTVI", idaAnsiChar, 0, fmData, "Vlastnictví"},
    {"PRO_OS", idaAnsiChar, 0, fmData, "Pro OS"},
    {"PRO_NEMOVITOST", idaAnsiChar, 0, fmData, "Pro nemovitost"},
    {"K_NEMOVITOSTI", idaAnsiChar, 0, fmData, "K nemovitosti"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"SEKCE", idaAnsiChar, 0, fmData, "Sekce instance"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"VLVZTAH", idaByte, 0, fmData, "Vlastnický vztah"},
    {"K_OS", idaAnsiChar, 0, fmData, "K OS"},
    {"PODIL_VERITELE", idaAnsiChar, 0, fmData, "Zápis podílu věřitele"},
    {"PORADI", idaAnsiChar, 0, fmData, "Evidence pořadí na LV", LongOnly},
};
const TIndexRow TypravIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};
const TColumnRow TypravColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Width = 70, .Index = "KOD"},
    {.Name = "TPR_KOD", .Visible = wvHide},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 300, .Alignment = waLeftJustify},
    {.Name = "VLASTNICTVI", .Visible = wvHide},
    {.Name = "PRO_OS", .Visible = wvHide},
    {.Name = "PRO_NEMOVITOST", .Visible = wvHide},
    {.Name = "K_NEMOVITOSTI", .Visible = wvHide},
    {.Name = "PLATNOST_OD", .Visible = wvHide},
    {.Name = "SEKCE", .Visible = wvHide},
    {.Name = "PLATNOST_DO", .Visible = wvHide},
    {.Name = "VLVZTAH", .Visible = wvHide},
    {.Name = "K_OS", .Visible = wvHide},
    {.Name = "PODIL_VERITELE", .Visible = wvHide},
    {.Name = "PORADI", .Visible = wvHide},
};

// TYPPRE (5)
const TFieldRow TyppreFields[] = {
    {"KOD", idaWord32, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"POPIS", idaAnsiText, 0, fmData, "Popis"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow TyppreIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};
const TColumnRow TyppreColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Width = 70, .Index = "KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 250, .Alignment = waLeftJustify},
    {.Name = "PLATNOST_OD", .Visible = wvHide},
    {.Name = "POPIS", .Visible = wvHide},
    {.Name = "PLATNOST_DO", .Visible = wvHide},
};

// OPSUB (34): the seven leading fields, then these
const TFieldRow OpsubFields[] = {
    {"ID_JE_1_PARTNER_BSM", idaAnsiString, 30, fmData, "Odkaz na BSM subjekt"},
    {"ID_JE_2_PARTNER_BSM", idaAnsiString, 30, fmData, "Odkaz na BSM subjekt"},
    {"ID_ZDROJ", idaAnsiString, 30, fmData, "Odkaz na zdroj"},
    {"OPSUB_TYPE", idaAnsiString, 10, fmData, "Typ subjektu"},
    {"CHAROS_KOD", idaByte, 0, fmData, "Rozlišení subjektu"},
    {"CHAROS_NAME", idaAnsiString, 0, fmCalculated, "Rozlišení subjektu"},
    {"ICO", idaWord32, 0, fmData, "IČ"},
    {"DOPLNEK_ICO", idaWord16, 0, fmData, "Doplněk IČ"},
    {"NAZEV", idaAnsiString, 255, fmData, "Obchodní jméno"},
    {"NAZEV_U", idaAnsiString, 255, fmData, "Obchodní jméno"},
    {"RODNE_CISLO", idaAnsiString, 10, fmData, "Rodné číslo"},
    {"TITUL_PRED_JMENEM", idaAnsiString, 35, fmData, "Titul před jménem"},
    {"JMENO", idaAnsiString, 24, fmData, "Jméno"},
    {"JMENO_U", idaAnsiString, 24, fmData, "Jméno"},
    {"PRIJMENI", idaAnsiString, 35, fmData, "Příjmení"},
    {"PRIJMENI_U", idaAnsiString, 35, fmData, "Příjmení"},
    {"TITUL_ZA_JMENEM", idaAnsiString, 10, fmData, "Titul za jménem"},
    {"CISLO_DOMOVNI", idaWord16, 0, fmData, "Číslo popisné"},
    {"CISLO_ORIENTACNI", idaAnsiString, 4, fmData, "Číslo orientační"},
    {"NAZEV_ULICE", idaAnsiString, 32, fmData, "Název ulice"},
    {"CAST_OBCE", idaAnsiString, 48, fmData, "Část obce"},
    {"OBEC", idaAnsiString, 48, fmData, "Obec"},
    {"OKRES", idaAnsiString, 32, fmData, "Okres"},
    {"STAT", idaAnsiString, 23, fmData, "Okres"},
    {"PSC", idaWord32, 0, fmData, "PSČ"},
    {"MESTSKA_CAST", idaAnsiString, 48, fmData, "Městská část", LongOnly},
    {"CP_CE", idaByte, 0, fmData, "Rozlišení č.p. a č.e.", LongOnly},
};
const TIndexRow OpsubIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"ICO", "ICO", "IČO", 0},
    {"RODNE_CISLO", "RODNE_CISLO", "Rodné číslo", 0},
    {"PRIJMENI_JMENO", "PRIJMENI;JMENO", "Příjmení+jméno", 0},
    {"NAZEV", "NAZEV", "Obchodní jméno", 0},
    {"CHAROS_KOD", "CHAROS_KOD;NAZEV;PRIJMENI;JMENO", "Typ OS", 0},
    {"BSM1", "ID_JE_1_PARTNER_BSM", "ID partnera SJM1", 0},
    {"BSM2", "ID_JE_2_PARTNER_BSM", "ID partnera SJM2", 0},
};
const TColumnRow OpsubColumns[] = {
    {.Name = "ID", .Visible = wvHide, .Index = "ID"},
    {.Name = "STAV_DAT", .Visible = wvHide},
    {.Name = "DATUM_VZNIKU", .Visible = wvHide},
    {.Name = "DATUM_ZANIKU", .Visible = wvHide},
    {.Name = "PRIZNAK_KONTEXTU", .Visible = wvHide},
    {.Name = "RIZENI_ID_VZNIKU", .Visible = wvHide},
    {.Name = "RIZENI_ID_ZANIKU", .Visible = wvHide},
    {.Name = "ID_JE_1_PARTNER_BSM", .Visible = wvHide, .Index = "BSM1"},
    {.Name = "ID_JE_2_PARTNER_BSM", .Visible = wvHide, .Index = "BSM2"},
    {.Name = "ID_ZDROJ", .Visible = wvHide},
    {.Name = "OPSUB_TYPE", .Visible = wvHide},
    {.Name = "CHAROS_KOD", .Visible = wvShow, .Alignment = waCenter, .DataType = wtIskn, .Index = "CHAROS_KOD"},
    {.Name = "CHAROS_NAME", .Visible = wvShow, .Width = 200, .Alignment = waLeftJustify, .DataType = wtIskn},
    {.Name = "ICO", .Visible = wvShow, .Alignment = waCenter, .Index = "ICO"},
    {.Name = "DOPLNEK_ICO", .Visible = wvHide, .Alignment = waCenter},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify, .Index = "NAZEV"},
    {.Name = "NAZEV_U", .Visible = wvHide, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "RODNE_CISLO", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify, .Index = "RODNE_CISLO"},
    {.Name = "TITUL_PRED_JMENEM", .Visible = wvHide, .Alignment = waLeftJustify},
    {.Name = "JMENO", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "JMENO_U", .Visible = wvHide, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "PRIJMENI", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify, .Index = "PRIJMENI_JMENO"},
    {.Name = "PRIJMENI_U", .Visible = wvHide, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "TITUL_ZA_JMENEM", .Visible = wvHide, .Alignment = waLeftJustify},
    {.Name = "CISLO_DOMOVNI", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "CISLO_ORIENTACNI", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "NAZEV_ULICE", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "CAST_OBCE", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "OBEC", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "OKRES", .Visible = wvHide, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "STAT", .Visible = wvHide, .Width = 150, .Alignment = waLeftJustify},
    {.Name = "PSC", .Visible = wvShow, .Alignment = waCenter},
    {.Name = "MESTSKA_CAST", .Visible = wvNever},
    {.Name = "CP_CE", .Visible = wvNever},
};

// CHAROS (6)
const TFieldRow CharosFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"OPSUB_TYPE", idaAnsiString, 10, fmData, "Typ subjektu"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"ZKRATKA", idaAnsiString, 3, fmData, "Zkratka"},
};
const TIndexRow CharosIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};
const TColumnRow CharosColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Alignment = waCenter, .Index = "KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 200, .Alignment = waLeftJustify},
    {.Name = "OPSUB_TYPE", .Visible = wvNever},
    {.Name = "PLATNOST_OD", .Visible = wvNever},
    {.Name = "PLATNOST_DO", .Visible = wvNever},
    {.Name = "ZKRATKA", .Visible = wvNever},
};

// RL (14): the seven leading fields, then these
const TFieldRow RlFields[] = {
    {"LISTIN_ID", idaAnsiString, 30, fmData, "ID listin"},
    {"PAR_ID", idaAnsiString, 30, fmData, "ID parcely"},
    {"BUD_ID", idaAnsiString, 30, fmData, "ID budovy"},
    {"JED_ID", idaAnsiString, 30, fmData, "ID jednotky"},
    {"OPSUB_ID", idaAnsiString, 30, fmData, "ID subjektu"},
    {"JPV_ID", idaAnsiString, 30, fmData, "ID jiného práv.vztahu"},
    {"PS_ID", idaAnsiString, 30, fmData, "ID práva stavby"},
};
const TIndexRow RlIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"PAR_ID", "PAR_ID", "ID parcely", 0},
    {"BUD_ID", "BUD_ID", "ID budovy", 0},
    {"JPV_ID", "JPV_ID", "ID právních vztahů", 0},
};

// LISTIN (15)
const TFieldRow ListinFields[] = {
    {"ID", idaAnsiString, 30, fmData, "Unikátní ID"},
    {"TYPLIST_KOD", idaInt32, 0, fmData, "Typ listiny"},
    {"POPIS", idaAnsiText, 0, fmData, "Popis"},
    {"OBSAH", idaAnsiChar, 0, fmData, "Existence obsahu"},
    {"STRAN", idaWord16, 0, fmData, "Počet stran"},
    {"DATUM_VYHOTOVENI", idaDateTime, 0, fmData, "Datum vyhotovení"},
    {"ZHOTOVITEL", idaAnsiString, 60, fmData, "Zhotovitel"},
    {"PORADOVE_CISLO_ZHOTOVITELE", idaInt32, 0, fmData, "Poř.č.zhotovitele"},
    {"ROK_ZHOTOVITELE", idaDate, 0, fmData, "Rok vyhotovení"},
    {"DOPLNENI_ZHOTOVITELE", idaAnsiString, 60, fmData, "J.č.zhotovitele"},
    {"ZKRATKA", idaAnsiString, 10, fmData, "Zkratka"},
    {"RIZENI_ID", idaAnsiString, 30, fmData, "ID řízení"},
    {"ZMENA_PRAV_VZTAHU", idaAnsiChar, 0, fmData, "Změna práv.vztahů"},
    {"DATUM_PRAV_MOCI", idaDateTime, 0, fmData, "Datum právní moci"},
    {"DATUM_VYKONAVATELNOSTI", idaDateTime, 0, fmData, "Datum vykonavatelnosti"},
};
const TIndexRow ListinIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"LISTIN_RIZ", "RIZENI_ID;ZKRATKA;ZHOTOVITEL;TYPLIST_KOD;PORADOVE_CISLO_ZHOTOVITELE;ROK_ZHOTOVITELE;DOPLNENI_ZHOTOVITELE", "Řízení listiny", 0},
};

// TYPLIS (6)
const TFieldRow TyplisFields[] = {
    {"KOD", idaInt32, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"POPIS", idaAnsiText, 0, fmData, "Popis"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"DRUHLIST", idaByte, 0, fmData, "Druh listiny"},
};
const TIndexRow TyplisIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// JED (16): the seven leading fields, then these
const TFieldRow JedFields[] = {
    {"BUD_ID", idaAnsiString, 30, fmData, "ID budovy"},
    {"TYPJED_KOD", idaByte, 0, fmData, "Typ jednotky"},
    {"CISLO_JEDNOTKY", idaDouble, 0, fmData, "Číslo jednotky"},
    {"CENA_NEMOVITOSTI", idaDouble, 0, fmData, "Cena nemovitosti"},
    {"ZPVYJE_KOD", idaWord16, 0, fmData, "Využití jednotky"},
    {"TEL_ID", idaAnsiString, 30, fmData, "ID tělesa"},
    {"PODIL_CITATEL", idaAnsiString, 30, fmData, "Podíl-čitatel"},
    {"PODIL_JMENOVATEL", idaAnsiString, 30, fmData, "Podíl-jmenovatel"},
    {"POPIS", idaAnsiText, 0, fmData, "Popis"},
};
const TIndexRow JedIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"JED_ID", "BUD_ID;CISLO_JEDNOTKY", "ID jednotky", 0},
};

// TYPJED (5)
const TFieldRow TypjedFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"ZKRATKA", idaAnsiString, 7, fmData, "Zkratka"},
};
const TIndexRow TypjedIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};
const TColumnRow TypjedColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Width = 60, .Index = "KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 250, .Alignment = waLeftJustify},
    {.Name = "PLATNOST_OD", .Visible = wvHide},
    {.Name = "PLATNOST_DO", .Visible = wvHide},
    {.Name = "ZKRATKA", .Visible = wvHide},
};

// ZPVYJE (6)
const TFieldRow ZpvyjeFields[] = {
    {"KOD", idaWord16, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"ZKRATKA", idaAnsiString, 7, fmData, "Zkratka"},
    {"DOPLKOD", idaWord16, 0, fmData, "Doplňkový kód"},
};
const TIndexRow ZpvyjeIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};
const TColumnRow ZpvyjeColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Width = 80, .Index = "KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 250, .Alignment = waLeftJustify},
    {.Name = "PLATNOST_OD", .Visible = wvHide},
    {.Name = "PLATNOST_DO", .Visible = wvHide},
    {.Name = "ZKRATKA", .Visible = wvHide},
    {.Name = "DOPLKOD", .Visible = wvHide},
};

// JPV (29): the seven leading fields, then these
const TFieldRow JpvFields[] = {
    {"PAR_ID_PRO", idaAnsiString, 30, fmData, "ID parcely"},
    {"BUD_ID_PRO", idaAnsiString, 30, fmData, "ID budovy"},
    {"JED_ID_PRO", idaAnsiString, 30, fmData, "ID jednotky"},
    {"PAR_ID_K", idaAnsiString, 30, fmData, "ID parcely"},
    {"BUD_ID_K", idaAnsiString, 30, fmData, "ID budovy"},
    {"JED_ID_K", idaAnsiString, 30, fmData, "ID jednotky"},
    {"TYPRAV_KOD", idaAnsiString, 4, fmData, "Typ právního vztahu"},
    {"POPIS_PRAVNIHO_VZTAHU", idaAnsiText, 0, fmData, "Popis právního vztahu"},
    {"TEL_ID", idaAnsiString, 30, fmData, "ID tělesa"},
    {"OPSUB_ID_PRO", idaAnsiString, 30, fmData, "ID subjektu"},
    {"OPSUB_ID_K", idaAnsiString, 30, fmData, "ID subjektu"},
    {"PODIL_POHLEDAVKA", idaAnsiString, 60, fmData, "Podíl věřitele"},
    {"HJPV_ID", idaAnsiString, 30, fmData, "HJPV ID"},
    {"DATUM_VZNIKU2", idaDateTime, 0, fmData, "Datum vzniku2"},
    {"RIZENI_ID_VZNIKU2", idaAnsiString, 30, fmData, "Číslo řízení2"},
    {"OPSUB_ID_2_PRO", idaAnsiString, 30, fmData, "ID subjektu2"},
    {"PS_ID_PRO", idaAnsiString, 30, fmData, "ID práva stavby \"pro\""},
    {"POPIS2", idaAnsiText, 0, fmData, "Doplňkový popis právního vztahu"},
    {"PORADI_CAS", idaDateTime, 0, fmData, "Datum vyjadřující pořadí"},
    {"PORADI_TEXT", idaAnsiText, 0, fmData, "Vyjádření přednostního pořadí"},
    {"DATUM_UKONCENI", idaDateTime, 0, fmData, "Datum ukončení"},
    {"PS_ID_K", idaAnsiString, 30, fmData, "ID práva stavby \"k\"", LongOnly},
};
const TIndexRow JpvIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"PAR_ID", "PAR_ID_K", "ID parcely", 0},
    {"OPSUB_ID", "OPSUB_ID_K", "ID subjektu", 0},
    {"HJPV_ID", "HJPV_ID", "HJPV ID", 0},
    {"OPSUB_ID_2_PRO", "OPSUB_ID_2_PRO", "ID subjektu2", 0},
    {"PS_ID_PRO", "PS_ID_PRO", "PS ID PRO", 0},
    {"BUD_ID", "BUD_ID_K", "ID budovy", 0},
    {"JED_ID", "JED_ID_K", "ID jednotky", 0},
};

// CABU (10): the six leading fields (no ID), then these
const TFieldRow CabuFields[] = {
    {"BUD_ID", idaAnsiString, 30, fmData, "ID budovy"},
    {"TYPBUD_KOD", idaByte, 0, fmData, "Typ budovy"},
    {"CISLO_DOMOVNI", idaWord16, 0, fmData, "Číslo domovní"},
    {"CENA_NEMOVITOSTI", idaDouble, 0, fmData, "Cena nemovitosti"},
};
const TIndexRow CabuIndexes[] = {
    {"AK_CB_PK", "BUD_ID;TYPBUD_KOD;CISLO_DOMOVNI", "ID části budov", ixPrimary|ixUnique},
};

// BDP (9): the six leading fields (no ID), then these
const TFieldRow BdpFields[] = {
    {"PAR_ID", idaAnsiString, 30, fmData, "ID parcely"},
    {"BPEJ_KOD", idaAnsiString, 5, fmData, "Kód bonity"},
    {"VYMERA", idaInt32, 0, fmData, "Výměra"},
};
const TIndexRow BdpIndexes[] = {
    {"BDP_PK", "PAR_ID;BPEJ_KOD", "ID bonity", ixPrimary|ixUnique},
};

// UCAST (20)
const TFieldRow UcastFields[] = {
    {"ID", idaAnsiString, 30, fmData, "Unikátní ID"},
    {"RIZENI_ID", idaAnsiString, 30, fmData, "Číslo řízení"},
    {"DRUH_UCASTNIKA", idaByte, 0, fmData, "Druh účastníka"},
    {"JMENO", idaAnsiString, 24, fmData, "Jméno"},
    {"JMENO_U", idaAnsiString, 24, fmData, "Jméno"},
    {"PRIJMENI", idaAnsiString, 35, fmData, "Příjmení"},
    {"PRIJMENI_U", idaAnsiString, 35, fmData, "Příjmení"},
    {"TITUL_PRED_JMENEM", idaAnsiString, 35, fmData, "Titul před jménem"},
    {"TITUL_ZA_JMENEM", idaAnsiString, 10, fmData, "Titul za jménem"},
    {"RC", idaAnsiString, 10, fmData, "Rodné číslo"},
    {"RODNE_PRIJMENI", idaAnsiString, 35, fmData, "Rodné příjmení"},
    {"RODINNY_STAV", idaByte, 0, fmData, "Rodinný stav"},
    {"OBCHODNI_JMENO", idaAnsiString, 255, fmData, "Obchodní jméno"},
    {"OBCHODNI_JMENO_U", idaAnsiString, 255, fmData, "Obchodní jméno"},
    {"DIC", idaAnsiString, 16, fmData, "DIČ"},
    {"ICO", idaWord32, 0, fmData, "IČO"},
    {"DOPLNEK_ICO", idaWord16, 0, fmData, "Doplněk IČO"},
    {"OVEREN_PODPIS", idaAnsiChar, 0, fmData, "Podpis ověřen"},
    {"OVEREN_PODPIS_RS", idaByte, 0, fmData, "Podpis ověřen proti RS"},
    {"OVEREN_PODPIS_OS", idaByte, 0, fmData, "Podpis ověřen proti OS"},
};
const TIndexRow UcastIndexes[] = {
    {"UCAST_PK", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// RZO (12): the seven leading fields, then these
const TFieldRow RzoFields[] = {
    {"ZPOCHR_KOD", idaWord16, 0, fmData, "Kód ochrany"},
    {"PAR_ID", idaAnsiString, 30, fmData, "ID parcely"},
    {"BUD_ID", idaAnsiString, 30, fmData, "ID budovy"},
    {"JED_ID", idaAnsiString, 30, fmData, "ID jednotky"},
    {"PS_ID", idaAnsiString, 30, fmData, "ID práva stavby"},
};
const TIndexRow RzoIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"PAR_ID", "PAR_ID", "ID parcely", 0},
    {"BUD_ID", "BUD_ID", "ID budovy", 0},
    {"JED_ID", "JED_ID", "ID jednotky", 0},
};

// ZPOCHN (8)
const TFieldRow ZpochnFields[] = {
    {"KOD", idaWord16, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
    {"POZEMEK", idaAnsiChar, 0, fmData, "Ochrana pozemku"},
    {"BUDOVA", idaAnsiChar, 0, fmData, "Ochrana budovy"},
    {"JEDNOTKA", idaAnsiChar, 0, fmData, "Ochrana jednotky"},
    {"NEMOCHR", idaWord16, 0, fmData, "Ochrana nemovitosti"},
};
const TIndexRow ZpochnIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// SOBR (10)
const TFieldRow SobrFields[] = {
    {"ID", idaAnsiString, 30, fmData, "Unikátní ID"},
    {"STAV_DAT", idaByte, 0, fmData, "Stav aktuálnosti"},
    {"KATUZE_KOD", idaWord32, 0, fmData, "Kód katastru"},
    {"CISLO_ZPMZ", idaInt32, 0, fmData, "Číslo ZPMZ"},
    {"CISLO_TL", idaWord16, 0, fmData, "Číslo TL"},
    {"CISLO_BODU", idaDouble, 0, fmData, "Číslo bodu"},
    {"UPLNE_CISLO", idaDouble, 0, fmData, "Úplné číslo bodu"},
    {"SOURADNICE_Y", idaDouble, 0, fmData, "Souradnice Y"},
    {"SOURADNICE_X", idaDouble, 0, fmData, "Souradnice X"},
    {"KODCHB_KOD", idaByte, 0, fmData, "Kvalita bodu"},
};
const TIndexRow SobrIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"CIS_BOD", "KATUZE_KOD;CISLO_ZPMZ;CISLO_TL;CISLO_BODU", "Číslo bodu", 0},
    {"SOURADNICE", "SOURADNICE_Y;SOURADNICE_X", "Souřadnice", 0},
};

// SBP (13): the seven leading fields, then these
const TFieldRow SbpFields[] = {
    {"BP_ID", idaAnsiString, 30, fmData, "ID bodu"},
    {"PORADOVE_CISLO_BODU", idaAnsiString, 30, fmData, "Pořadové číslo bodu"},
    {"OB_ID", idaAnsiString, 30, fmData, "ID obrazu bodu"},
    {"HP_ID", idaAnsiString, 30, fmData, "ID hranice parcely"},
    {"DPM_ID", idaAnsiString, 30, fmData, "ID dalšího prvku mapy"},
    {"PARAMETRY_SPOJENI", idaAnsiText, 0, fmData, "Parametry spojení"},
};
const TIndexRow SbpIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"CIS_BOD", "PORADOVE_CISLO_BODU;DPM_ID;HP_ID;OB_ID", "Číslo bodu", 0},
};

// SBM (10)
const TFieldRow SbmFields[] = {
    {"DATUM_VZNIKU", idaDateTime, 0, fmData, "Datum vzniku"},
    {"DATUM_ZANIKU", idaDateTime, 0, fmData, "Datum zániku"},
    {"PRIZNAK_KONTEXTU", idaByte, 0, fmData, "Příznak kontextu"},
    {"PORADOVE_CISLO_BODU", idaAnsiString, 30, fmData, "Pořadové číslo bodu"},
    {"SOURADNICE_Y", idaDouble, 0, fmData, "Souradnice Y"},
    {"SOURADNICE_X", idaDouble, 0, fmData, "Souradnice X"},
    {"OP_ID", idaAnsiString, 30, fmData, "ID obrazu bodu"},
    {"DPM_ID", idaAnsiString, 30, fmData, "ID dalšího prvku mapy"},
    {"HBPEJ_ID", idaAnsiString, 30, fmData, "ID hranice BPEJ"},
    {"PARAMETRY_SPOJENI", idaAnsiText, 0, fmData, "Parametry spojení"},
};
const TIndexRow SbmIndexes[] = {
    {"CIS_BOD", "PORADOVE_CISLO_BODU;DPM_ID;HBPEJ_ID;OP_ID", "Číslo bodu", ixPrimary|ixUnique},
};

// KODCHB (4)
const TFieldRow KodchbFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow KodchbIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// TYPSOS (4)
const TFieldRow TypsosFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow TypsosIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// HP (10): the seven leading fields, then these
const TFieldRow HpFields[] = {
    {"TYPPPD_KOD", idaInt32, 0, fmData, "Typ prostorových dat"},
    {"PAR_ID_1", idaAnsiString, 30, fmData, "ID parcely"},
    {"PAR_ID_2", idaAnsiString, 30, fmData, "ID parcely"},
};
const TIndexRow HpIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// OB (14): the seven leading fields, then these
const TFieldRow ObFields[] = {
    {"TYPPPD_KOD", idaInt32, 0, fmData, "Typ prostorových dat"},
    {"SOURADNICE_Y", idaDouble, 0, fmData, "Souradnice Y"},
    {"SOURADNICE_X", idaDouble, 0, fmData, "Souradnice X"},
    {"VELIKOST", idaDouble, 0, fmData, "Měřítkový faktor"},
    {"UHEL", idaDouble, 0, fmData, "Úhel natočení"},
    {"BUD_ID", idaAnsiString, 30, fmData, "ID budovy"},
    {"OBRBUD_TYPE", idaAnsiString, 10, fmData, "Typ obrazu budovy"},
};
const TIndexRow ObIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// DPM (16): the seven leading fields, then these
const TFieldRow DpmFields[] = {
    {"TYPPPD_KOD", idaInt32, 0, fmData, "Typ prostorových dat"},
    {"SOURADNICE_Y", idaDouble, 0, fmData, "Souradnice Y"},
    {"SOURADNICE_X", idaDouble, 0, fmData, "Souradnice X"},
    {"TEXT", idaAnsiText, 0, fmData, "Popis"},
    {"VELIKOST", idaDouble, 0, fmData, "Měřítkový faktor"},
    {"UHEL", idaDouble, 0, fmData, "Úhel natočení"},
    {"BP_ID", idaAnsiString, 30, fmData, "ID polohopisu"},
    {"DPM_TYPE", idaAnsiString, 10, fmData, "Typ prvků mapy"},
    {"VZTAZNY_BOD", idaByte, 0, fmData, "Vztažný bod"},
};
const TIndexRow DpmIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// OBBP (16): the seven leading fields, then these
const TFieldRow ObbpFields[] = {
    {"TYPPPD_KOD", idaInt32, 0, fmData, "Typ prostorových dat"},
    {"SOURADNICE_Y", idaDouble, 0, fmData, "Souradnice Y"},
    {"SOURADNICE_X", idaDouble, 0, fmData, "Souradnice X"},
    {"TEXT", idaAnsiText, 0, fmData, "Popis"},
    {"VELIKOST", idaDouble, 0, fmData, "Měřítkový faktor"},
    {"UHEL", idaDouble, 0, fmData, "Úhel natočení"},
    {"BP_ID", idaAnsiString, 30, fmData, "ID polohopisu"},
    {"OBBP_TYPE", idaAnsiString, 10, fmData, "Typ bodového pole"},
    {"VZTAZNY_BOD", idaByte, 0, fmData, "Vztažný bod"},
};
const TIndexRow ObbpIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// HBPEJ (11): the seven leading fields, then these
const TFieldRow HbpejFields[] = {
    {"TYPPPD_KOD", idaInt32, 0, fmData, "Typ prostorových dat"},
    {"BPEJ_KOD_HRANICE_1", idaAnsiString, 5, fmData, "Kód BPEJ"},
    {"BPEJ_KOD_HRANICE_2", idaAnsiString, 5, fmData, "Kód BPEJ"},
    {"KATUZE_KOD", idaWord32, 0, fmData, "Kód katastru"},
};
const TIndexRow HbpejIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// OBPEJ (16): the seven leading fields, then these
const TFieldRow ObpejFields[] = {
    {"TYPPPD_KOD", idaInt32, 0, fmData, "Typ prostorových dat"},
    {"SOURADNICE_Y", idaDouble, 0, fmData, "Souradnice Y"},
    {"SOURADNICE_X", idaDouble, 0, fmData, "Souradnice X"},
    {"TEXT", idaAnsiText, 0, fmData, "Popis"},
    {"VELIKOST", idaDouble, 0, fmData, "Měřítkový faktor"},
    {"UHEL", idaDouble, 0, fmData, "Úhel natočení"},
    {"BPEJ_KOD", idaAnsiString, 5, fmData, "Kód BPEJ"},
    {"KATUZE_KOD", idaWord32, 0, fmData, "Kód katastru"},
    {"VZTAZNY_BOD", idaByte, 0, fmData, "Vztažný bod"},
};
const TIndexRow ObpejIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// OP (16): the seven leading fields, then these
const TFieldRow OpFields[] = {
    {"TYPPPD_KOD", idaInt32, 0, fmData, "Typ prostorových dat"},
    {"SOURADNICE_Y", idaDouble, 0, fmData, "Souradnice Y"},
    {"SOURADNICE_X", idaDouble, 0, fmData, "Souradnice X"},
    {"TEXT", idaAnsiText, 0, fmData, "Popis"},
    {"VELIKOST", idaDouble, 0, fmData, "Měřítkový faktor"},
    {"UHEL", idaDouble, 0, fmData, "Úhel natočení"},
    {"PAR_ID", idaAnsiString, 30, fmData, "ID parcely"},
    {"OPAR_TYPE", idaAnsiString, 10, fmData, "Typ obrazů parcel"},
    {"VZTAZNY_BOD", idaByte, 0, fmData, "Vztažný bod"},
};
const TIndexRow OpIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// RIZKU (2)
const TFieldRow RizkuFields[] = {
    {"KATUZE_KOD", idaWord32, 0, fmData, "Kód katastru"},
    {"RIZENI_ID", idaAnsiString, 30, fmData, "ID řízení"},
};
const TIndexRow RizkuIndexes[] = {
    {"KATUZE_KOD", "KATUZE_KOD", "Kód katastru", ixPrimary},
};

// OBJRIZ (8)
const TFieldRow ObjrizFields[] = {
    {"ID", idaAnsiString, 30, fmData, "ID"},
    {"RIZENI_ID", idaAnsiString, 30, fmData, "ID řízení"},
    {"PAR_ID", idaAnsiString, 30, fmData, "ID parcely"},
    {"BUD_ID", idaAnsiString, 30, fmData, "ID budovy"},
    {"JED_ID", idaAnsiString, 30, fmData, "ID jednotky"},
    {"DATUM_PLOMBY", idaDateTime, 0, fmData, "Datum plomby"},
    {"DATUM_ODSTRANENI_PLOMBY", idaDateTime, 0, fmData, "Datum odstranění plomby"},
    {"PS_ID", idaAnsiString, 30, fmData, "ID práva stavby"},
};
const TIndexRow ObjrizIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"RIZENI_ID", "RIZENI_ID", "ID řízení", 0},
    {"PAR_ID", "PAR_ID", "ID parcely", 0},
    {"BUD_ID", "BUD_ID", "ID budovy", 0},
    {"JED_ID", "JED_ID", "ID jednotky", 0},
};

// PRERIZ (2)
const TFieldRow PrerizFields[] = {
    {"RIZENI_ID", idaAnsiString, 30, fmData, "ID řízení"},
    {"TYPPRE_KOD", idaWord32, 0, fmData, "Kód předmětu řízení"},
};
const TIndexRow PrerizIndexes[] = {
    {"RIZENI_ID", "RIZENI_ID", "ID řízení", ixPrimary},
};

// ADRUC (12)
const TFieldRow AdrucFields[] = {
    {"UCAST_ID", idaAnsiString, 30, fmData, "ID účastníka"},
    {"TYP_ADRESY", idaByte, 0, fmData, "Typ adresy"},
    {"OKRES", idaAnsiString, 32, fmData, "Okres"},
    {"OBEC", idaAnsiString, 48, fmData, "Obec"},
    {"CAST_OBCE", idaAnsiString, 48, fmData, "Část obce"},
    {"CISLO_DOMOVNI", idaWord16, 0, fmData, "Domovní číslo"},
    {"NAZEV_ULICE", idaAnsiString, 48, fmData, "Název ulice"},
    {"CISLO_ORIENTACNI", idaAnsiString, 4, fmData, "Číslo orientační"},
    {"PSC", idaWord32, 0, fmData, "PSČ"},
    {"STAT", idaAnsiString, 23, fmData, "Stát"},
    {"TELEFON", idaAnsiString, 33, fmData, "Telefon"},
    {"FAX", idaAnsiString, 33, fmData, "FAX"},
};
const TIndexRow AdrucIndexes[] = {
    {"UCAST_ID", "UCAST_ID", "Unikátní ID", ixPrimary|ixUnique},
};

// DUL (4)
const TFieldRow DulFields[] = {
    {"KOD", idaAnsiString, 3, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow DulIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};
const TColumnRow DulColumns[] = {
    {.Name = "KOD", .Visible = wvShow, .Width = 70, .Index = "KOD"},
    {.Name = "NAZEV", .Visible = wvShow, .Width = 250, .Alignment = waLeftJustify},
    {.Name = "PLATNOST_OD", .Visible = wvHide},
    {.Name = "PLATNOST_DO", .Visible = wvHide},
};

// LDU (2)
const TFieldRow LduFields[] = {
    {"LISTIN_ID", idaAnsiString, 30, fmData, "ID listiny"},
    {"DUL_KOD", idaAnsiString, 3, fmData, "Kód důležitosti"},
};
const TIndexRow LduIndexes[] = {
    {"LISTIN_ID", "LISTIN_ID", "ID listiny", ixPrimary|ixUnique},
};

// TYPUCA (3)
const TFieldRow TypucaFields[] = {
    {"KOD", idaAnsiString, 2, fmData, "Kód účastníků řízení"},
    {"NAZEV", idaAnsiString, 20, fmData, "Název účastníků řízení"},
    {"POPIS", idaAnsiText, 0, fmData, "Popis"},
};
const TIndexRow TypucaIndexes[] = {
    {"KOD", "KOD", "Kód účastníků řízení", ixPrimary|ixUnique},
};

// UCTYP (2)
const TFieldRow UctypFields[] = {
    {"UCAST_ID", idaAnsiString, 30, fmData, "ID účastníka"},
    {"TYPUCA_KOD", idaAnsiString, 2, fmData, "Kód typu účastníka"},
};
const TIndexRow UctypIndexes[] = {
    {"UCAST_ID", "UCAST_ID", "ID účastníka", ixPrimary},
};

// PS (10): the seven leading fields, then these
const TFieldRow PsFields[] = {
    {"DATUM_PRIJETI", idaDateTime, 0, fmData, "Datum přijetí"},
    {"TEL_ID", idaAnsiString, 30, fmData, "ID tělesa"},
    {"DATUM_UKONCENI", idaDateTime, 0, fmData, "Datum ukončení"},
};
const TIndexRow PsIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// RU (9): the seven leading fields, then these
const TFieldRow RuFields[] = {
    {"PS_ID", idaAnsiString, 30, fmData, "ID práva stavby"},
    {"UCEL_KOD", idaByte, 0, fmData, "Účel práva stavby"},
};
const TIndexRow RuIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
};

// UCEL (4)
const TFieldRow UcelFields[] = {
    {"KOD", idaByte, 0, fmData, "Kód"},
    {"NAZEV", idaAnsiString, 60, fmData, "Název"},
    {"PLATNOST_OD", idaDateTime, 0, fmData, "Zahájení platnosti"},
    {"PLATNOST_DO", idaDateTime, 0, fmData, "Ukončení platnosti"},
};
const TIndexRow UcelIndexes[] = {
    {"KOD", "KOD", "Kód", ixPrimary|ixUnique},
};

// RJPV (11)
const TFieldRow RjpvFields[] = {
    {"ID", idaAnsiString, 30, fmData, "Unikátní ID"},
    {"VERZE", idaAnsiString, 30, fmData, "ID verze"},
    {"STAV_DAT", idaByte, 0, fmData, "Stav aktuálnosti"},
    {"DATUM_VZNIKU", idaDateTime, 0, fmData, "Datum vzniku"},
    {"DATUM_ZANIKU", idaDateTime, 0, fmData, "Datum zániku"},
    {"PRIZNAK_KONTEXTU", idaByte, 0, fmData, "Příznak kontextu"},
    {"RIZENI_ID_VZNIKU", idaAnsiString, 30, fmData, "Číslo řízení"},
    {"RIZENI_ID_ZANIKU", idaAnsiString, 30, fmData, "Číslo řízení"},
    {"HJPV_ID_1", idaAnsiString, 30, fmData, "ID podřízeného právního vztahu"},
    {"HJPV_ID_2", idaAnsiString, 30, fmData, "ID nadřazeného právního vztahu"},
    {"TYPVAZBY_JPV", idaByte, 0, fmData, "Typ vazby JPV"},
};
const TIndexRow RjpvIndexes[] = {
    {"ID", "ID", "Unikátní ID", ixPrimary|ixUnique},
    {"HJPV_ID_1", "HJPV_ID_1", "ID podřízeného vztahu", 0},
    {"HJPV_ID_2", "HJPV_ID_2", "ID nadřazeného vztahu", 0},
};

// The blocks in the order of tBlockType from btKATUZE on.
const TBlockDef Blocks[] = {
    {"KATUZE", "číselník katastrů", hdNone, KatuzeFields, KatuzeIndexes, KatuzeColumns},
    {"PAR", "data parcel", hdH7, ParFields, ParIndexes, ParColumns},
    {"DRUPOZ", "druh pozemku", hdNone, DrupozFields, DrupozIndexes, DrupozColumns},
    {"MAPLIS", "číselník mapových listů", hdNone, MaplisFields, MaplisIndexes, MaplisColumns},
    {"ZDPAZE", "zdroj evidence parcel", hdNone, ZdpazeFields, ZdpazeIndexes, {}},
    {"TEL", "tělesa", hdH7, TelFields, TelIndexes, TelColumns},
    {"ZPURVY", "určení výměry parcely", hdNone, ZpurvyFields, ZpurvyIndexes, {}},
    {"ZPVYPO", "způsob využití", hdNone, ZpvypoFields, ZpvypoIndexes, ZpvypoColumns},
    {"RIZENI", "řízení", hdNone, RizeniFields, RizeniIndexes, {}},
    {"BUD", "nadzemní stavba", hdH7, BudFields, BudIndexes, {}},
    {"TYPPPD", "prvek katastrální mapy", hdNone, TypppdFields, TypppdIndexes, {}},
    {"OBCE", "číselník obcí", hdNone, ObceFields, ObceIndexes, {}},
    {"OKRESY", "číselník okresů", hdNone, OkresyFields, OkresyIndexes, {}},
    {"KRAJE", "číselník krajů", hdNone, KrajeFields, KrajeIndexes, {}},
    {"TYPRIZ", "typy řízení", hdNone, TyprizFields, TyprizIndexes, {}},
    {"CASOBC", "část obce", hdNone, CasobcFields, CasobcIndexes, CasobcColumns},
    {"TYPBUD", "typy budov", hdNone, TypbudFields, TypbudIndexes, TypbudColumns},
    {"ZPVYBU", "způsob využití budov", hdNone, ZpvybuFields, ZpvybuIndexes, ZpvybuColumns},
    {"VLA", "vlastnický vztah", hdH7, VlaFields, VlaIndexes, {}},
    {"TYPRAV", "typ právního vztahu", hdNone, TypravFields, TypravIndexes, TypravColumns},
    {"TYPPRE", "typ předmětu řízení", hdNone, TyppreFields, TyppreIndexes, TyppreColumns},
    {"OPSUB", "oprávněné subjekty", hdH7, OpsubFields, OpsubIndexes, OpsubColumns},
    {"CHAROS", "charakteristika oprávněného subjektu", hdNone, CharosFields, CharosIndexes, CharosColumns},
    {"RL", "vazba mezi nemovitostí a vlastnictvím", hdH7, RlFields, RlIndexes, {}},
    {"LISTIN", "listina jako podklad pro rozhodování", hdNone, ListinFields, ListinIndexes, {}},
    {"TYPLIS", "číselník typu listin", hdNone, TyplisFields, TyplisIndexes, {}},
    {"JED", "byt nebo nebytový prostor", hdH7, JedFields, JedIndexes, {}},
    {"TYPJED", "číselník typů bytových jednotek", hdNone, TypjedFields, TypjedIndexes, TypjedColumns},
    {"ZPVYJE", "způsob využití jednotky", hdNone, ZpvyjeFields, ZpvyjeIndexes, ZpvyjeColumns},
    {"JPV", "jiný právní vztah", hdH7, JpvFields, JpvIndexes, {}},
    {"CABU", "části budov označené čísly popisnými", hdH6, CabuFields, CabuIndexes, {}},
    {"BDP", "bonitní díl parcely", hdH6, BdpFields, BdpIndexes, {}},
    {"UCAST", "účastníci řízení", hdNone, UcastFields, UcastIndexes, {}},
    {"RZO", "způsob ochrany nemovitosti", hdH7, RzoFields, RzoIndexes, {}},
    {"ZPOCHN", "číselník způsobu ochrany nemovitosti", hdNone, ZpochnFields, ZpochnIndexes, {}},
    {"SOBR", "polohopisný bodový prvek", hdNone, SobrFields, SobrIndexes, {}},
    {"SBP", "polohopisný liniový prvek", hdH7, SbpFields, SbpIndexes, {}},
    {"SBM", "nepolohopisný liniový prvek", hdNone, SbmFields, SbmIndexes, {}},
    {"KODCHB", "charakteristika kvality bodu", hdNone, KodchbFields, KodchbIndexes, {}},
    {"TYPSOS", "číselník souřadnicových systémů", hdNone, TypsosFields, TypsosIndexes, {}},
    {"HP", "hranice parcely", hdH7, HpFields, HpIndexes, {}},
    {"OB", "obraz budovy", hdH7, ObFields, ObIndexes, {}},
    {"DPM", "doplňující prvky mapy", hdH7, DpmFields, DpmIndexes, {}},
    {"OBBP", "body bodového pole", hdH7, ObbpFields, ObbpIndexes, {}},
    {"HBPEJ", "hranice ekologické jednotky", hdH7, HbpejFields, HbpejIndexes, {}},
    {"OBPEJ", "textový prvek ekolog.jednotky", hdH7, ObpejFields, ObpejIndexes, {}},
    {"OP", "obraz parcely", hdH7, OpFields, OpIndexes, {}},
    {"RIZKU", "vazba řízení a katastru", hdNone, RizkuFields, RizkuIndexes, {}},
    {"OBJRIZ", "objekty řízení", hdNone, ObjrizFields, ObjrizIndexes, {}},
    {"PRERIZ", "předměty řízení", hdNone, PrerizFields, PrerizIndexes, {}},
    {"ADRUC", "adresy účastníků řízení", hdNone, AdrucFields, AdrucIndexes, {}},
    {"DUL", "další údaje listin", hdNone, DulFields, DulIndexes, DulColumns},
    {"LDU", "vazba listiny-další údaje", hdNone, LduFields, LduIndexes, {}},
    {"TYPUCA", "typy účastníků řízení", hdNone, TypucaFields, TypucaIndexes, {}},
    {"UCTYP", "vazba účastníci-typy účastníků", hdNone, UctypFields, UctypIndexes, {}},
    {"PS", "práva stavby", hdH7, PsFields, PsIndexes, {}},
    {"RU", "přiřazení účelu práva stavby", hdH7, RuFields, RuIndexes, {}},
    {"UCEL", "účel práva stavby", hdNone, UcelFields, UcelIndexes, {}},
    {"RJPV", "vazba k jinému věcnému právu", hdNone, RjpvFields, RjpvIndexes, {}},
};

} // namespace

std::span<const TBlockDef> BlockDefs() { return Blocks; }
std::span<const TFieldRow> HistoryRows() { return H7Rows; }

} // namespace iskn
