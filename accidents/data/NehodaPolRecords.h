#pragma once
// Rows of the police accident tables in memory (NehodaPolDefs.h). Like the
// reduced-network records they travel value by value in the order of the
// stored fields: Values gives that order, SetValues takes it, and ReadRow /
// WriteRow of RedNetRecords.h do it on a record buffer of the database layer.
//
// The accident identification code is a single-byte text of 15 characters:
// a record holds it as windows-1250 can carry it (a character without a
// byte becomes "?", the rest is cut off).
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/UserRecords.h"

#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <string_view>

// The length of the identification code.
inline constexpr int cNehodaIdLength = 15;
// Id as the single-byte field holds it.
QString NehodaId(const QString& Id);

// The vehicle items of the police form (44 to 58).
struct TDataVozidlo
{
    int16_t DruhVozidla = 0;
    int16_t VyrobniZnacka = 0;
    int16_t RokVyroby = 0;
    int16_t Charakteristika = 0;
    int16_t Smyk = 0;
    int16_t PoNehode = 0;
    int16_t UnikHmot = 0;
    int16_t ZpusobVyprosteni = 0;
    int16_t SmerJizdy = 0;
    int32_t SkodaNaVozidle = 0;
    int16_t KategorieRidice = 0;
    int16_t StavRidice = 0;
    int16_t VnejsiOvlivneni = 0;

    bool operator==(const TDataVozidlo&) const = default;
};

// The personal items of a pedestrian or of a person in a vehicle.
struct TOsobaNeh
{
    int16_t Pohlavi = 0;
    uint16_t RokNarozeni = 0;
    int16_t StatniPrislus = 0;
    int16_t PoskytnutiPomoci = 0;
    int16_t Nasledky = 0;

    bool operator==(const TOsobaNeh&) const = default;
};

// An identification code as the store holds it, for codes compared as the
// store compares them, byte for byte: no case folded, no length cut. A text
// and other bytes of the same content are different codes; a NULL is none
// and equals no code.
struct TStoredCode
{
    std::string_view Bytes;
    bool Text = false;
    bool Null = true;
};

class IidaStoredRow;
// The code in the field Field (its place in the row) of a stored row.
TStoredCode StoredCode(const IidaStoredRow& Row, int Field);

// The accident row.
struct TNehodaPolRec
{
    TGrfIdt Idt;
    int32_t Red1 = 0; // 0 for an accident in the node Red2
    int32_t Red2 = 0;
    TStreetLap StreetLap;
    int32_t Street = 0;
    int32_t District = 0;
    int32_t Cadaster = 0;
    bool GrfObj = false;
    QString Id;
    double Cas = 0; // TDateTime
    tCasPresnost CasPresnost = cpMinuta;
    int16_t Lokalita = 0;
    int32_t KodObce = 0;
    int16_t DruhNehody = 0;
    int16_t DruhSrazky = 0;
    int16_t DruhPrekazky = 0;
    int16_t Charakter = 0;
    int16_t Zavineni = 0;
    int16_t Alkohol = 0;
    int16_t HlavniPriciny = 0;
    int16_t Usmrceno = 0;
    int16_t TezceZraneno = 0;
    int16_t LehceZraneno = 0;
    int32_t CelkovaSkoda = 0;
    int16_t DruhPovrchu = 0;
    int16_t StavPovrchu = 0;
    int16_t StavKomunikace = 0;
    int16_t PovetrnostniPodminky = 0;
    int16_t Viditelnost = 0;
    int16_t RozhledovePomery = 0;
    int16_t DeleniKomunikace = 0;
    int16_t SituovaniNehody = 0;
    int16_t RizeniProvozu = 0;
    int16_t MistniUprava = 0;
    int16_t SpecifickaMista = 0;
    int16_t SmerovePomery = 0;
    int16_t PocetVozidel = 0;
    int16_t MistoNehody = 0;
    int16_t DruhKomunikace = 0;
    int16_t CisloKomunikace = 0;
    float KilometrNehody = 0;
    int16_t DruhKrizKomunikace = 0;
    TDataVozidlo Vozidlo; // one vehicle of the accident
    THistoryRec History;

    // The injury extent of an accident, an item of the code book "pZraneni":
    // 1 with a person killed, else 2 with one seriously injured, else 3 with
    // one lightly injured, else 4 when nobody was; 0 for a negative count.
    static int GetRozsahZraneni(int16_t Usmrceno, int16_t TezceZraneno, int16_t LehceZraneno);
    int GetRozsahZraneni() const { return GetRozsahZraneni(Usmrceno, TezceZraneno, LehceZraneno); }

    QVariantList Values() const;
    // Reads as many values as the row has, in order; false when too few.
    bool SetValues(const QVariantList& V);
    bool operator==(const TNehodaPolRec&) const = default;
};

// A pedestrian row.
struct TChodciNeh
{
    QString Id;
    uint8_t Id_Chod = 0;
    int16_t KategorieChod = 0;
    int16_t StavChodce = 0;
    int16_t ChovaniChodce = 0;
    int16_t SituaceNeh = 0;
    TOsobaNeh Osoba;

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
    bool operator==(const TChodciNeh&) const = default;
};

// A vehicle row.
struct TVozidloNeh
{
    QString Id;
    uint8_t ID_Vozidla = 0;
    TDataVozidlo DataVozidlo;

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
    bool operator==(const TVozidloNeh&) const = default;
};

// A consequence row: a person of a vehicle.
struct TNasledkyNeh
{
    QString Id;
    uint8_t ID_Vozidla = 0;
    uint8_t ID_Nasl = 0;
    int16_t OznacOsoby = 0;
    int16_t BlizsiOznacOsoby = 0;
    TOsobaNeh Osoba;

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
    bool operator==(const TNasledkyNeh&) const = default;
};

// A vehicle of the joined row with the persons in it.
struct TVozNaslNeh
{
    TVozidloNeh Voz;
    std::array<TNasledkyNeh, cSpojNasledkyVozidla> Nasl;

    bool operator==(const TVozNaslNeh&) const = default;
};

// An accident joined with its first pedestrians, vehicles and persons, as
// the accident browser shows them in one row.
struct TSpojNehodaPolRec
{
    TNehodaPolRec NehodaZakl;
    std::array<TChodciNeh, cSpojChodci> Chod;
    std::array<TVozNaslNeh, cSpojVozidla> Voz_Nasl;

    // 299 fields: the accident's, then per pedestrian, per vehicle and per
    // person of a vehicle those of its table, numbered by appended digits.
    static TidaFields GetFieldDef();
    // The accident's indexes.
    static TidaIndices GetIndexDef();
    // The columns of the fields, numbered the same way; the accident's
    // position, selection, lock and documents are never shown.
    static TWizardFields GetWizardDef();

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
    bool operator==(const TSpojNehodaPolRec&) const = default;
};

// The reduced-network section of an accident in the analysis row.
struct TUsekAnal
{
    QString Ulice;
    QString Zacatek;
    QString Konec;
    int32_t Delka = 0;
    int32_t Intenzita = 0;

    bool operator==(const TUsekAnal&) const = default;
};

struct tChodNehAnal
{
    int16_t ChodKat = 0;
    int16_t ChodPohl = 0;
    uint8_t ChodVek = 0;
    uint16_t RokNarozeni = 0;
    int16_t Nasledky = 0;
    tStavOsoby StavChod = soNONE;

    bool operator==(const tChodNehAnal&) const = default;
};

struct tOsobaNehAnal
{
    int16_t OznacOsoby = 0;
    int16_t Pohlavi = 0;
    uint16_t RokNarozeni = 0;
    int16_t Nasledky = 0;
    uint8_t OsobaVek = 0;
    tStavOsoby StavOsoby = soNONE;

    bool operator==(const tOsobaNehAnal&) const = default;
};

struct tVozNehAnal
{
    int16_t DruhVozidla = 0;
    int32_t SkodaNaVozidle = 0;
    tUcastnik Ucastnik = ucCHODEC;
    std::array<tOsobaNehAnal, cAnalOsobyVozidla> OsobyVoz;

    bool operator==(const tVozNehAnal&) const = default;
};

// The analysis row (tNehodaPolDef::AnalFields).
struct TAnalNehodaPolRec
{
    TNehodaPolRec NehodaZakl;
    TUsekAnal Usek;
    tPricinaNeh PricinaNeh = pnRYCHLOST;
    double DatumNeh = 0; // TDateTime, the date
    double CasNeh = 0;   // TDateTime, the time of day
    tDenTydne DenNeh = dtNONE;
    tMesic MesicNeh = msNONE;
    std::array<tChodNehAnal, cSpojChodci> ChodciNeh;
    std::array<tVozNehAnal, cSpojVozidla> VozNeh;

    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
    bool operator==(const TAnalNehodaPolRec&) const = default;
};
