#pragma once
// The police accident tables beside the accident graphic file: the accident
// (one row per accident, a point on level 10) in the table with the suffix
// "_NehPol", and its details in three tables named after the graphic file's
// table: the pedestrians ("_NehChod"), the vehicles ("_NehVoz") and, per
// vehicle, the persons with their consequences ("_NehNasl"). Item numbers
// in the captions are those of the police accident form; most items are
// codes of the code books "p5a" .. "p59b" (AccidentAppDefs.h).
//
// Besides the tables this gives the analysis definition (the accident with
// its section, date parts, three pedestrians and three vehicles of four
// persons) and the enumerations whose texts its browser shows.
//
// The accident definitions follow the "zefu" variant, asked of the
// application variables for every element copied (AppVariants.h): main
// thread only.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/Records.h"

#include <QString>
#include <cstdint>

extern const QString cNehPolSuffix;  // "_NehPol"
extern const QString cNehChodSuffix; // "_NehChod"
extern const QString cNehVozSuffix;  // "_NehVoz"
extern const QString cNehNaslSuffix; // "_NehNasl"
// The comment in the header of the detail tables.
extern const QString cSouborPolComment; // "Popis darad"

inline constexpr TVersion cNehodaPolVersion{13, 1};     // 1.13
inline constexpr TVersion cNehodaPolAnalVersion{2, 1}; // 1.2
inline constexpr TVersion cSouborPolDefVersion{0, 1}; // 1.0, every detail table

// How many details of an accident the joined and analysis rows hold.
inline constexpr int cSpojChodci = 3;          // pedestrians
inline constexpr int cSpojVozidla = 3;         // vehicles
inline constexpr int cSpojNasledkyVozidla = 5; // persons per vehicle, joined row
inline constexpr int cAnalOsobyVozidla = 4;    // persons per vehicle, analysis row

// Bytes of a row in memory, a text counting as one 4-byte reference.
inline constexpr int cNehodaPolRecordSize = 173;
inline constexpr int cDataVozidloSize = 28;
inline constexpr int cChodciNehRecordSize = 23;
inline constexpr int cVozidloNehRecordSize = 33;
inline constexpr int cNasledkyNehRecordSize = 20;
inline constexpr int cSpojNehodaPolRecordSize =
    cNehodaPolRecordSize + cSpojChodci * cChodciNehRecordSize
    + cSpojVozidla * (cVozidloNehRecordSize + cSpojNasledkyVozidla * cNasledkyNehRecordSize); // 641
// The section (three texts, length, intensity), cause, date, time, day, month,
// then 10 bytes per pedestrian and per person, 7 per vehicle.
inline constexpr int cAnalNehodaPolRecordSize = cNehodaPolRecordSize + 3 * 4 + 2 * 4 + 1 + 8 + 8 + 1 + 1
                                                + cSpojChodci * 10
                                                + cSpojVozidla * (7 + cAnalOsobyVozidla * 10);

// The detail tables.
enum tSouboryPol : uint8_t { spNasledky, spChodci, spVozidla };

// How precisely the time of an accident is known.
enum tCasPresnost : uint8_t { cpMinuta, cpHodina, cpDen };

// The enumerations of the analysis row.
enum tPricinaNeh : uint8_t { pnRYCHLOST, pnPREDJIZDENI, pnPREDNOST, pnVZDALENOST, pnCHODEC, pnNONE };
enum tDenTydne : uint8_t { dtNONE, dtPO, dtUT, dtST, dtCT, dtPA, dtSO, dtNE };
enum tMesic : uint8_t {
    msNONE, msLEDEN, msUNOR, msBREZEN, msDUBEN, msKVETEN, msCERVEN, msCERVENEC, msSRPEN, msZARI, msRIJEN,
    msLISTOPAD, msPROSINEC
};
enum tStavOsoby : uint8_t { soNONE, soVINIKCHOD, soVINIKRID, soPOSKOZENY, soJINY };
enum tUcastnik : uint8_t {
    ucCHODEC, ucCYKLO, ucMOTOCYKLO, ucOSOBNI, ucNAKL, ucTRAKTOR, ucAUTOBUS, ucTROLEJBUS, ucTRAMVAJ, ucVLAK,
    ucOSTATNI, ucNONE
};

// The texts the browser shows for them; a value outside the members gives
// the empty text.
QString PricinaNehText(tPricinaNeh Value);
QString DenTydneText(tDenTydne Value);
QString MesicText(tMesic Value);
QString StavOsobyText(tStavOsoby Value);
QString UcastnikText(tUcastnik Value);
QString CasPresnostText(tCasPresnost Value);

// The accident table: 71 fields, 4 indexes, 71 columns; the analysis
// definition 180, 8, 180. Fresh arrays, the caller owns them.
struct tNehodaPolDef
{
    static TidaFields Fields();
    static TidaIndices Indices();
    static TWizardFields Wizards();
    static TidaFields AnalFields();
    static TidaIndices AnalIndices();
    static TWizardFields AnalWizards();
};

// One detail table: its fields, its single primary index and the columns of
// its browser, its version and record size. Any other value gives empty
// arrays, the empty version and 0.
TidaFields SouborPolFieldDef(tSouboryPol Soubor);
TidaIndices SouborPolIndexDef(tSouboryPol Soubor);
TWizardFields SouborPolWizardDef(tSouboryPol Soubor);
TVersion SouborPolVersion(tSouboryPol Soubor);
int SouborPolRecordSize(tSouboryPol Soubor);
