#pragma once
// The accident statistics of a work graphic file: five kinds, each computed
// in one pass over all police accidents into a fixed set of counters per
// locality, then written as the rows of a statistics table beside the
// accident tables ("_StatZak_", "_StatCas_", "_StatUca_", "_StatSit_",
// "_StatRed_" followed by the work table's name).
//
// This header gives what the computation is made of and what can be tested
// without a store: the classes (cause, consequence, hour, weekday, month,
// age, participant, surface, weather, visibility, place of the reduced
// network), the table definitions and the collectors that take accidents one
// by one and give the table's rows. The statistics frame that keeps the
// tables as a cache and writes them is the application interface's
// (accidents/app).
//
// Localities: an accident of Lokalita 1 counts in the municipality slot, one
// of Lokalita 2 outside municipalities; the district slot holds both and
// also every accident of another Lokalita, so that the district figures cover
// every accident of the file.
//
// Main thread only where a collector reads the detail tables or the reduced
// network; the classes themselves are plain functions.
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/IdaDefs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IidaFile;
class INehodaPol;

enum TStatKind : uint8_t { skZakladni, skCasova, skUcastnik, skSituace, skRed };
inline constexpr int StatKindCount = skRed + 1;

enum TStatLokalita : uint8_t { slObec, slMimoObec, slOkres };
inline constexpr int StatLokalitaCount = slOkres + 1;

enum TStatPricinaNehody : uint8_t { spnPrednost, spnRychlost, spnPredjizdeni, spnChodci, spnBezpVzdal, spnJina };
inline constexpr int StatPricinaCount = spnJina + 1;

enum TStatNasledekNehody : uint8_t {
    dnSUsmrcenim, dnSTezkymZranenim, dnSLehkymZranenim, dnHSnad200t, dnHS100_200t, dnHSdo100t
};

// Hour classes 0 to 23, and the one of an unknown hour.
inline constexpr int StatHodinaCount = 25;
inline constexpr int StatHodinaNeudano = 24;
inline constexpr int StatDenCount = 7;
inline constexpr int StatMesicCount = 12;

enum TStatVek : uint8_t { vDo15, vM1625, vM2640, vM4160, vMnad60, vZ1625, vZ2640, vZ4160, vZnad60, vNezadano };
inline constexpr int StatVekCount = vNezadano + 1;

enum TStatKategorie : uint8_t {
    kOsobni, kOsobniPriv, kNakladni, kNaklPriv, kSpecialni, kBusMhd, kTrolejbus, kTramvaj, kBusJiny, kTraktor,
    kVlak, kMalyMoto, kMotocykl, kNemotorove, kPotah, kKolo, kNezjistUjel, kJineVoz, kChodec, kZvireZver,
    kJinyUcastnik, kZavadaKom, kJineZavineni
};
inline constexpr int StatKategorieCount = kJineZavineni + 1;

enum TStatPovrch : uint8_t {
    pSuchy, pSuchySpina, pMokry, pBlato, pNalediPosyp, pNalediNeposyp, pSnih, pOlej, pNahlaZmena, pJine
};
enum TStatPovetrPodminky : uint8_t {
    ppNeztizene, ppMlha, ppMrholeni, ppDest, ppSnezeni, ppNaledi, ppNarazovyVytr, ppJine
};
enum TStatViditelnost : uint8_t {
    vDen, vDenSoumrSvit, vDenZtiz, vNocVO, vNocVOZtPod, vNocBezVO, vNocBezVOZtPod, vJine
};

enum TStatRedTyp : uint8_t { rtKrizovatka, rtUsek, rtNeslUsek };
inline constexpr int StatRedTypCount = rtNeslUsek + 1;

// ---- classes ---------------------------------------------------------------

// The slot of an accident's Lokalita: 1 the municipality, 2 outside
// municipalities, -1 for any other value (the district only).
int StatSlot(int16_t Lokalita);
// The cause class, first match: kind 4 (with a pedestrian) whatever the
// cause, then the main cause's ranges.
TStatPricinaNehody StatPricinaNehody(int16_t HlavniPriciny, int16_t DruhNehody);
TStatNasledekNehody StatNasledek(const TNehodaPolRec& Rec);
// Whether the accident counts among those under the influence of alcohol.
bool StatAlkohol(const TNehodaPolRec& Rec);
// The hour class: 24 when only the day is known or the accident has no
// date, else the hour of the second of the day rounded (ties to even).
int StatHodina(const TNehodaPolRec& Rec);
// Monday 0 to Sunday 6, and the month 0 to 11; -1 without a date.
int StatDen(const TNehodaPolRec& Rec);
int StatMesic(const TNehodaPolRec& Rec);
// The age class of a person of an accident of the time Cas: unknown without
// a date, a birth year or a known sex; a person born after the accident's
// year is of unknown age too.
TStatVek StatVek(double Cas, const TOsobaNeh& Osoba);
TStatKategorie StatKategorie(const TDataVozidlo& Vozidlo);
TStatPovrch StatPovrch(int16_t StavPovrchu);
TStatPovetrPodminky StatPovetrPodminky(int16_t PovetrnostniPodminky);
TStatViditelnost StatViditelnost(int16_t Viditelnost);
// The type of a place of the reduced network by the accident's key.
TStatRedTyp StatRedTyp(int32_t Red1, int32_t Red2);

// ---- tables ----------------------------------------------------------------

inline constexpr TVersion cStatVersion{0, 1}; // 1.0

// "_StatZak_" ... "_StatRed_" + the work table.
QString StatTableName(TStatKind Kind, const QString& WorkTable);
TidaFields StatFields(TStatKind Kind);
TidaIndices StatIndices(TStatKind Kind);
// 72, 96, 104, 96, 96.
int StatRecordSize(TStatKind Kind);
// The rows every pass writes (54, 132, 99, 78); -1 for the reduced network,
// which writes one per place.
int StatRowCount(TStatKind Kind);
// The locality's caption: "v obci", "mimo obec", "pro celý okres".
QString StatLokalitaCaption(int Lokalita);

// ---- figures ---------------------------------------------------------------

// The figures of a row: counts and damage summed over its accidents, and the
// derived share, severity and index.
struct TStatFigures
{
    int32_t PocetDN = 0;
    double Procento = 0;
    int32_t Usmrceni = 0;
    int32_t TezkeZraneni = 0;
    int32_t LehkeZraneni = 0;
    double Skody = 0;
    double Zavaznost = 0;
    double Index = 0;
    // Accidents by cause class (the time, situation and network rows).
    std::array<int32_t, StatPricinaCount> Pricina{};

    // Counts, injuries, damage and causes of Other added to these.
    void Add(const TStatFigures& Other);
    // (1000 × killed + 300 × severely + 90 × slightly injured + DamageFactor
    // × damage) / accidents; 0 without accidents.
    double Severity(double DamageFactor) const;
};

// ---- collectors ------------------------------------------------------------

// Takes every accident of a pass, then gives the table's rows, each as the
// values of its stored fields in order. Finish runs once, after the last
// accident and before Rows.
class TStatCollector
{
public:
    virtual ~TStatCollector() = default;
    virtual void Add(const TNehodaPolRec& Rec) = 0;
    virtual void Finish() = 0;
    virtual QList<QVariantList> Rows() const = 0;
};

// The details of the accidents that the participant statistic reads: vehicles
// 1 and 2, the first person of each, and the pedestrians, read in one pass
// over each detail table. Load reads of each row only its key and the columns
// the statistic counts (kind and characteristic of a vehicle and its damage;
// sex, birth year and consequence of a person): the others are 0.
class TStatDetails
{
public:
    // False, with nothing kept, when a table cannot be read whole.
    bool Load(INehodaPol& Chodci, INehodaPol& Vozidla, INehodaPol& Nasledky);

    // The row of that number; false when the accident has none.
    bool Vozidlo(const QString& Id, int Index, TVozidloNeh& Rec) const;
    bool Nasledky(const QString& Id, int Vozidlo, TNasledkyNeh& Rec) const;
    bool Chodec(const QString& Id, TChodciNeh& Rec) const;
    // The consequence codes of every pedestrian of the accident.
    QList<int16_t> ChodciNasledky(const QString& Id) const;

    // Keeps what the statistic needs of a row (the tests' and the loader's way in).
    void AddChodec(const TChodciNeh& Rec);
    void AddVozidlo(const TVozidloNeh& Rec);
    void AddNasledky(const TNasledkyNeh& Rec);

private:
    struct TAccident
    {
        std::array<bool, 2> HasVozidlo{};
        std::array<TVozidloNeh, 2> Vozidla;
        std::array<bool, 2> HasOsoba{};
        std::array<TNasledkyNeh, 2> Osoby;
        bool HasChodec = false;
        TChodciNeh Chodec;
        QList<int16_t> ChodciNasledky;
    };
    // The accident of Id. While Load reads, the rows of an accident come one
    // after another (each table in its key's order): it is found once for them.
    TAccident& AccidentOf(const QString& Id);

    QHash<QString, TAccident> FAccidents;
    bool FLoading = false;
    QString FLastId;
    TAccident* FLast = nullptr;
};

// The names of the places of the reduced network.
struct TStatRedNames
{
    std::function<TUzelRec(int32_t Red)> Uzel;
    std::function<TUsekRec(int32_t Red1, int32_t Red2)> Usek;
};

// Hands every accident of the accident table to the collector of Kind in
// one pass, with the progress of kind Progress captioned "Statistika":
// lrOK after the last one, lrAbort when the user interrupted the pass,
// lrError when the table could not be read. Only the columns the kind looks
// at are read; the others of the records handed on are 0.
TReadResult StatReadAccidents(IidaFile& Accidents, TStatKind Kind, TStatCollector& Collector, TProgressMode Progress);

// The collector of a kind of the statistic. The participant statistic reads
// Details (which must outlive it), the reduced network Names.
std::unique_ptr<TStatCollector> StatCollector(TStatKind Kind, const TStatDetails* Details = nullptr,
                                              const TStatRedNames& Names = {});
