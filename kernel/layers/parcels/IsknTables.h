#pragma once
// The vocabulary of the cadastre's exchange blocks: one table per block of the
// public land register's exchange format, named after its block, with fixed
// field, index and browser-column definitions; the kinds of parcel numbering;
// the logical records the cadastre routines read the tables into; and the
// routines that derive field and column lists for a table as it is stored.
//
// Constant data and routines without state: any thread.
#include "kernel/base/DateTime.h"
#include "kernel/base/IdaDefs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class IidaDataSource;

// The blocks; a table is named by the value's name without "bt".
enum tBlockType : uint8_t {
    btNone, btKATUZE, btPAR, btDRUPOZ, btMAPLIS, btZDPAZE, btTEL, btZPURVY, btZPVYPO, btRIZENI, btBUD,
    btTYPPPD, btOBCE, btOKRESY, btKRAJE, btTYPRIZ, btCASOBC, btTYPBUD, btZPVYBU, btVLA, btTYPRAV, btTYPPRE,
    btOPSUB, btCHAROS, btRL, btLISTIN, btTYPLIS, btJED, btTYPJED, btZPVYJE, btJPV, btCABU, btBDP, btUCAST,
    btRZO, btZPOCHN, btSOBR, btSBP, btSBM, btKODCHB, btTYPSOS, btHP, btOB, btDPM, btOBBP, btHBPEJ, btOBPEJ,
    btOP, btRIZKU, btOBJRIZ, btPRERIZ, btADRUC, btDUL, btLDU, btTYPUCA, btUCTYP, btPS, btRU, btUCEL, btRJPV
};
constexpr int IsknBlockCount = btRJPV; // blocks without btNone

enum tDruhCislovaniPar : uint8_t { dcNone, dcStavebni, dcPozemkova };

// The format version from which the long field lists of RIZENI, TYPRAV,
// OPSUB and JPV apply.
constexpr uint16_t IsknLongListVersion = 280;

// The currency type of the run time: a 64-bit count of ten-thousandths.
using TCurrency = int64_t;
// A stored double as currency, rounded to the nearest ten-thousandth, ties
// to even.
TCurrency DoubleToCurrency(double Value);

// ---- logical records (the fields in the order the tables store them; the
// history of a register record, stored after its identifier, in the base) --

// The history of a register record, stored after its identifier: data state,
// dates of creation and end, context flag and the proceedings that created
// and ended the record.
struct tHistory
{
    uint8_t Stav_Dat = 0;
    TDateTime Datum_Vzniku = 0;
    TDateTime Datum_Zaniku = 0;
    uint8_t Priznak_Kontextu = 0;
    QString Rizeni_ID_Vzniku;
    QString Rizeni_ID_Zaniku;
    bool operator==(const tHistory&) const = default;
};

struct tKatuze
{
    uint32_t Kod = 0;
    uint32_t Obce_Kod = 0;
    QString Nazev;
    TDateTime Platnost_Od = 0;
    TDateTime Platnost_Do = 0;
    uint16_t Cislo = 0;
    uint8_t Ciselna_Rada = 0;
    bool operator==(const tKatuze&) const = default;
};
using tKatuzeRecs = QList<tKatuze>;

struct tPar : tHistory
{
    QString ID;
    QString Pkn_ID;
    QString Par_Type;
    uint32_t Katuze_Kod = 0;
    uint32_t Katuze_Kod_Puv = 0;
    QString Katuze_Nazev;
    uint8_t Druh_Cislovani_Par = 0;
    int32_t Kmenove_Cislo_Par = 0;
    uint8_t ZDPaze_Kod = 0;
    uint16_t Poddeleni_Cisla_Par = 0;
    uint8_t Dil_Parcely = 0;
    QString Maplis_Kod;
    uint8_t Zpurvy_Kod = 0;
    uint8_t DruPozKod = 0;
    uint16_t ZpVypa_Kod = 0;
    uint8_t Typ_Parcely = 0;
    int32_t Vymera_Parcely = 0;
    TCurrency Cena_Nemovitosti = 0;
    QString Definicni_Bod_Par;
    QString Tel_Id;
    QString Par_Id;
    QString Bud_Id;
    QChar Ident_Bud;
    QChar Soucasti;
    QString PS_ID;
    QChar Ident_PS;
    uint32_t Id_Block = 0;
    uint32_t Id_Ent = 0;
    bool operator==(const tPar&) const = default;
};

struct tRizeni
{
    QString Id;
    QString TypRiz_Kod;
    int32_t Poradove_Cislo = 0;
    TDateTime Rok = 0;
    QString Stav;
    uint16_t Funkce_Kod = 0;
    uint16_t TypOpe_Kod = 0;
    uint16_t Funkce_Kod_Vyznamna = 0;
    uint16_t TypOpe_Kod_Vyznamna = 0;
    QString UziSys_UserName;
    QString UziRol_Nazev;
    QChar Osvobozeno;
    int32_t Hodnota_Kolku = 0;
    TDateTime Datum = 0;
    TDateTime Datum2 = 0;
    QString Popis;
    TDateTime Datum_UZavreni = 0;
    uint16_t PraRes_Kod = 0;
    bool operator==(const tRizeni&) const = default;
};

struct tBud : tHistory
{
    QString Id;
    uint8_t TypBud_Kod = 0;
    int32_t CasObce_Kod = 0;
    uint16_t Cislo_Domovni = 0;
    TCurrency Cena_Nemovitosti = 0;
    uint16_t ZpVybu_Kod = 0;
    QString Tel_Id;
    QChar Docasna_Stavba;
    QChar Je_Soucasti;
    QString PS_ID;
    bool operator==(const tBud&) const = default;
};

struct tObce
{
    uint32_t Kod = 0;
    uint16_t Okresy_Kod = 0;
    QString Nazev;
    TDateTime Platnost_Od = 0;
    TDateTime Platnost_Do = 0;
    bool operator==(const tObce&) const = default;
};

struct tVla : tHistory
{
    QString Id;
    QString OpSub_ID;
    QString TyPrav_Kod;
    QString Tel_ID;
    QString Podil_Citatel;
    QString Podil_Jmenovatel;
    TDateTime Datum_Vzniku2 = 0;
    QString Rizeni_ID_Vzniku2;
    QString Par_ID;
    QString Bud_ID;
    QString Jed_ID;
    QString PS_ID;
    bool operator==(const tVla&) const = default;
};
using tVlas = QList<tVla>;

struct tVlaId
{
    QString OpSub;
    QString TyPrav;
    int64_t PodilCit = 0;
    int64_t PodilJme = 0;
    bool operator==(const tVlaId&) const = default;
};
using tVlaIds = QList<tVlaId>;

// The stored fields of OPSUB up to PSC, in their stored order.
struct tOpSubBase : tHistory
{
    QString Id;
    QString Id_je_1_partner_BSM;
    QString Id_je_2_partner_BSM;
    QString Id_Zdroj;
    QString OpSub_Type;
    uint8_t CharOS_Kod = 0;
    uint32_t ICO = 0;
    uint16_t Doplnek_ICO = 0;
    QString Nazev;
    QString Nazev_U;
    QString Rodne_Cislo;
    QString Titul_pred_jmenem;
    QString Jmeno;
    QString Jmeno_U;
    QString Prijmeni;
    QString Prijmeni_U;
    QString Titul_za_jmenem;
    uint16_t Cislo_domovni = 0;
    QString Cislo_orientacni;
    QString Nazev_ulice;
    QString Cast_Obce;
    QString Obec;
    QString Okres;
    QString Stat;
    uint32_t PSC = 0;
    bool operator==(const tOpSubBase&) const = default;
};
constexpr int OpSubBaseFieldCount = 31;
using pOpSubBase = tOpSubBase*;
using tOpSubBases = QList<tOpSubBase>;

struct tRL : tHistory
{
    QString Id;
    QString Listin_Id;
    QString Par_Id;
    QString Bud_Id;
    QString Jed_Id;
    QString OpSub_Id;
    QString JPV_Id;
    QString PS_ID;
    bool operator==(const tRL&) const = default;
};

struct tListin
{
    QString Id;
    int32_t TypList_Kod = 0;
    QString Popis;
    QChar Obsah;
    uint16_t Stran = 0;
    TDateTime Datum_Vyhotoveni = 0;
    QString Zhotovitel;
    int32_t Poradove_Cislo_Zhotovitele = 0;
    TDateTime Rok_Zhotovitele = 0;
    QString Doplneni_Zhotovitele;
    QString Zkratka;
    QString Rizeni_ID;
    QChar Zmena_Prav_Vztahu;
    TDateTime Datum_Prav_Moci = 0;
    TDateTime Datum_Vykonavatelnosti = 0;
    bool operator==(const tListin&) const = default;
};

struct tTypLis
{
    int32_t Kod = 0;
    QString Nazev;
    TDateTime Platnost_Od = 0;
    QString Popis;
    TDateTime Platnost_Do = 0;
    uint8_t DruhList = 0;
    bool operator==(const tTypLis&) const = default;
};

struct tJPVBase : tHistory
{
    QString Id;
    QString Par_ID_Pro;
    QString Bud_ID_Pro;
    QString Jed_ID_Pro;
    QString Par_ID_K;
    QString Bud_ID_K;
    QString Jed_ID_K;
    QString TypRav_Kod;
    QString Popis_Pravniho_Vztahu;
    QString Tel_ID;
    QString OpSub_ID_Pro;
    QString OpSub_ID_K;
    bool operator==(const tJPVBase&) const = default;
};
using tJPVBases = QList<tJPVBase>;

struct tDUL
{
    QString Kod;
    QString Nazev;
    TDateTime Platnost_Od = 0;
    TDateTime Platnost_Do = 0;
    bool operator==(const tDUL&) const = default;
};

struct tLDU
{
    QString Listin_Id;
    QString DUL_Kod;
    bool operator==(const tLDU&) const = default;
};

using tLongIDs = QStringList;

// ---- block and numbering vocabulary --------------------------------------

QString BlockTypeToStr(tBlockType Block);
// The first block whose table name equals Text without regard to case;
// btNone for none and for an empty text.
tBlockType StrToBlockType(const QString& Text);
QString BlockTypeCaption(tBlockType Block);
QString DruhCislovaniParToStr(tDruhCislovaniPar Kind);
int DruhCislovaniParToInt(tDruhCislovaniPar Kind);
bool IsDruhCislovaniPar(uint8_t Value);

// ---- definitions (each a fresh list) ------------------------------------

// The block's fields: the short lists of RIZENI, TYPRAV, OPSUB and JPV
// below IsknLongListVersion, the long ones from it on. Block is a stored
// byte: only its low seven bits count; empty for btNone and beyond btRJPV.
TidaFields GetIsknFields(uint8_t Block, uint16_t Version);
// The fields a block's table is opened and tested with (always the short
// lists), with the select field appended when AddSelect is set.
TidaFields GetIsknTableFields(uint8_t Block, bool AddSelect);
// As GetIsknTableFields, by table name; "TYP_PARCELY" is the parcel-type
// list that the special selection builds.
TidaFields GetIsknTableFieldsByName(const QString& Table, bool AddSelect);
// Fields with the calculated "Select" (Picture) appended.
TidaFields AddSelectField(const TidaFields& Fields);
TidaIndices GetIsknIndexes(uint8_t Block);
TidaIndices GetIsknTableIndexesByName(const QString& Table);
// The OPSUB lists that fit a stored OPSUB table of FieldCount fields: the
// short one for exactly 31, the long one for any other count.
TidaFields GetOpsubFields(int FieldCount);
TWizardFields GetOpsubColumns(int FieldCount);
// The predefined browser columns of a block; empty for the blocks without.
TWizardFields GetIsknColumns(tBlockType Block);
// The selection column the browsers add.
TWizardField SelectColumn();
// The columns 0 to Last followed by the selection column; empty when Last
// is negative.
TWizardFields AddSelectColumn(const TWizardFields& Columns, int Last);
// For each field of Table in its order, the first of Columns (0 to Last)
// of the same name without regard to case; fields without one are skipped.
TWizardFields GetColumnsForTable(const IidaDataSource& Table, const TWizardFields& Columns, int Last);
// One column per field of Table: texts of AnsiString three times their
// size wide, a "Select" field as the selection column, and the index of the
// field's name as its sort index.
TWizardFields GetColumnsFromTable(const IidaDataSource& Table);
// Of Fields (0 to Last): every calculated one and every stored one that
// Table has, in their order.
TidaFields GetExistingFields(const IidaDataSource& Table, const TidaFields& Fields, int Last);
