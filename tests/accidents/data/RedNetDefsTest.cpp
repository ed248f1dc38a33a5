// The definitions of the reduced-network tables against their tables as the
// accident application's documentation gives them, transcribed line by line:
// one text per field, index and browser column, so that a difference names
// the element and the property.
#include "accidents/data/RedNetDefs.h"
#include "kernel/ida/IdaRecord.h"
#include "tests/accidents/data/AppVarsScope.h"
#include "tests/accidents/data/DefinitionLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace rednetdefstest {

namespace {

// ---- the elements as text ----

QString WizardLine(const TWizardField& w)
{
    // Lines is given a formatter that takes one element; this adapter fixes the second argument of
    // WizardColumnLine so that columns can be listed the same way as fields and indexes.
    return WizardColumnLine(w, false);
}

// ---- the documented tables ----

const QStringList cIdtFields{"Kind|idaByte|0|data|Druh|", "Level|idaWord16|0|data|Vrstva|",
                             "Specif|idaInt32|0|data|Specifikace|", "Number|idaInt32|0|data|Číslo objektu|"};
// Shared by the four tables, after their own data fields. The lists are joined when the program
// starts, in the order of their definitions, so a shared list must stand above the lists that use
// it.
const QStringList cHistoryFields{"CreationTime|idaDateTime|0|data|Datum založení|",
                                 "CreationUser|idaWord32|0|data|Založil|",
                                 "UpdateTime|idaDateTime|0|data|Datum aktualizace|",
                                 "UpdateUser|idaWord32|0|data|Aktualizoval|"};
// These three close the field list of each of the four tables. They are calculated, so they count
// as elements in the comparison but add nothing to the record sizes checked further down.
const QStringList cCalcFields{"Select|idaBoolean|0|calc|Výběr|", "Lock|idaUniString|0|calc|Zámek|",
                              "Documents|idaInt32|0|calc|Připojené dokumenty|"};

// The parts add up to the 27 elements the test expects: 4 identifying, 15 of the node itself, 4 of
// history, Position, and 3 calculated. Position is calculated as well, yet it stands before the
// shared calculated fields, and the column list must keep it there.
const QStringList cNodeFields = cIdtFields
                                + QStringList{"District|idaInt32|0|data|Městská část|",
                                              "Cadaster|idaInt32|0|data|Katastr|",
                                              "Red|idaInt32|0|data|Číslo redukované sítě|Qxu",
                                              "CrossingNumber|idaInt32|0|data|Číslo křižovatky|",
                                              "NameCr1|idaAnsiString|40|data|1.název křižovatky|",
                                              "NameCr2|idaAnsiString|40|data|2.název křižovatky|",
                                              "Osobni|idaInt32|0|data|Osobní|",
                                              "Pomala|idaInt32|0|data|Pomalá|",
                                              "Lnv|idaInt32|0|data|LNV|",
                                              "Tnv|idaInt32|0|data|TNV|",
                                              "Bus|idaInt32|0|data|BUS|",
                                              "TramMhd|idaInt32|0|data|Tram MHD|",
                                              "BusMhd|idaInt32|0|data|Bus MHD|",
                                              "Celkem|idaInt32|0|data|Celkem|",
                                              "Comment|idaAnsiText|0|data|Poznámky|"}
                                + cHistoryFields + QStringList{"Position|idaAnsiText|0|calc|Pozice objektu|"}
                                + cCalcFields;

// 4 identifying fields, 23 of the section, 4 of history and 3 calculated give 34. The eight
// traffic counts come twice, the whole set with 1 before the whole set with 2. The comparison is
// exact, so QXU1 here and Qxu1 in the section areas are different texts and must not be evened
// out.
const QStringList cSectionFields = cIdtFields
                                   + QStringList{"Red1|idaInt32|0|data|Redukovaná síť I|QXU1",
                                                 "Red2|idaInt32|0|data|Redukovaná síť II|QXU2",
                                                 "Length|idaInt32|0|data|Délka [m]|",
                                                 "Ulice|idaAnsiString|40|data|Ulice|",
                                                 "Zacatek|idaAnsiString|40|data|Začátek|",
                                                 "Konec|idaAnsiString|40|data|Konec|",
                                                 "Osobni1|idaInt32|0|data|Osobní I|",
                                                 "Pomala1|idaInt32|0|data|Pomalá I|",
                                                 "Lnv1|idaInt32|0|data|LNV I|",
                                                 "Tnv1|idaInt32|0|data|TNV I|",
                                                 "Bus1|idaInt32|0|data|BUS I|",
                                                 "TramMhd1|idaInt32|0|data|Tram MHD I|",
                                                 "BusMhd1|idaInt32|0|data|Bus MHD I|",
                                                 "Celkem1|idaInt32|0|data|Celkem I|",
                                                 "Osobni2|idaInt32|0|data|Osobní II|",
                                                 "Pomala2|idaInt32|0|data|Pomalá II|",
                                                 "Lnv2|idaInt32|0|data|LNV II|",
                                                 "Tnv2|idaInt32|0|data|TNV II|",
                                                 "Bus2|idaInt32|0|data|BUS II|",
                                                 "TramMhd2|idaInt32|0|data|Tram MHD II|",
                                                 "BusMhd2|idaInt32|0|data|Bus MHD II|",
                                                 "Celkem2|idaInt32|0|data|Celkem II|",
                                                 "Comment|idaAnsiText|0|data|Poznámky|"}
                                   + cHistoryFields + cCalcFields;

// 4 + 2 + 4 + 3 = 13 elements: the area table shares the identifying, history and calculated
// fields with the nodes and has just two of its own.
const QStringList cNodeAreaFields = cIdtFields
                                    + QStringList{"Red|idaInt32|0|data|Redukovaná síť|Qxu",
                                                  "Comment|idaAnsiText|0|data|Poznámky|"}
                                    + cHistoryFields + cCalcFields;

// One field more than the node areas, 14 in all, because a section is named by a pair of numbers
// where a node has one.
const QStringList cSectionAreaFields = cIdtFields
                                       + QStringList{"Red1|idaInt32|0|data|Redukovaná síť I|Qxu1",
                                                     "Red2|idaInt32|0|data|Redukovaná síť II|Qxu2",
                                                     "Comment|idaAnsiText|0|data|Poznámky|"}
                                       + cHistoryFields + cCalcFields;

// Appended unchanged to the node and to the section fields for the analysis tables: 32 elements,
// which turn 27 into 59 and 34 into 66. The last two lack the U- prefix and are 16-bit; among the
// others three are doubles and 27 are 32-bit integers, which is what the record size check relies
// on.
const QStringList cAnalFields{"U-PocetDarad|idaInt32|0|data|Počet darad|",
                              "U-SZ|idaInt32|0|data|Smrtelná zranění|",
                              "U-TZ|idaInt32|0|data|Těžká zranění|",
                              "U-LZ|idaInt32|0|data|Lehká zranění|",
                              "U-CelkovaSkoda|idaInt32|0|data|Hmotná škoda|",
                              "U-Intenzita|idaInt32|0|data|Intenzita|",
                              "U-UjeteVozkm|idaDouble|0|data|Ujeté vozkm|",
                              "U-RelNeh|idaDouble|0|data|Rel. neh.|",
                              "U-IZ|idaInt32|0|data|Index závažnosti|",
                              "U-Darad100m|idaDouble|0|data|Darad na 100 m|",
                              "U-Krizovatka|idaInt32|0|data|Křižovatka|",
                              "U-VozidloChodec|idaInt32|0|data|Vozidlo a chodec|",
                              "U-Mokro|idaInt32|0|data|Mokro|",
                              "U-Rizeni|idaInt32|0|data|Řízení|",
                              "U-SSZVypnuto|idaInt32|0|data|SSZ Vypnuto|",
                              "U-TramMHD|idaInt32|0|data|Tram MHD|",
                              "U-BusMHD|idaInt32|0|data|Bus MHD|",
                              "U-ZasMHD|idaInt32|0|data|Zas MHD|",
                              "U-ZavinenoChodcem|idaInt32|0|data|Zaviněno chodcem|",
                              "U-Rychlost|idaInt32|0|data|Rychlost|",
                              "U-Prednost|idaInt32|0|data|Přednost|",
                              "U-Prednost2|idaInt32|0|data|Přednost 2|",
                              "U-Predjizdeni|idaInt32|0|data|Předjíždění|",
                              "U-ZpusobJizdy|idaInt32|0|data|Zpusob jízdy|",
                              "U-DopravniZnaceni|idaInt32|0|data|Dopravní značení|",
                              "U-OdboceniVlevo|idaInt32|0|data|Odbočení vlevo|",
                              "U-TramvajVlevo|idaInt32|0|data|Tramvaj vlevo|",
                              "U-NedodrzeniVzdalenosti|idaInt32|0|data|Nedodržení vzdálenosti|",
                              "U-NevRiz|idaInt32|0|data|Nevěnování se řízení|",
                              "U-Stuj|idaInt32|0|data|Červené světlo|",
                              "Cyklo|idaWord16|0|data|Nehody s cyklistou|",
                              "Nemotor|idaWord16|0|data|Řidič nemotor.vozidla|"};

// The first index of each of the four tables. Its key is the four fields of cIdtFields in the same
// order.
const QString cIdtIndex = QStringLiteral("Idt|Kind;Level;Specif;Number|Číslo objektu|P|U|-|-");
const QStringList cNodeIndexes{cIdtIndex, "Red|Red|Číslo redukované sítě|-|U|-|-",
                               "CrossingNumber|CrossingNumber|Číslo křižovatky|-|-|-|-",
                               "NameCr1|NameCr1|1. název křižovatky|-|-|-|-", "NameCr2|NameCr2|2. název křižovatky|-|-|-|-"};
// The pair of numbers is indexed in both orders, so that a search can start from either number; an
// index on Red1;Red2 alone does not help a search by Red2.
const QStringList cSectionIndexes{cIdtIndex, "Red1|Red1;Red2|Redukovaná síť I|-|U|-|-",
                                  "Red2|Red2;Red1|Redukovaná síť II|-|U|-|-", "Ulice|Ulice|Ulice|-|-|-|-"};
const QStringList cNodeAreaIndexes{cIdtIndex, "Red|Red|Redukovaná síť|-|U|-|-"};
// The same two keys as for the sections, but with captions that show the order of the pair, I-II
// and II-I.
const QStringList cSectionAreaIndexes{cIdtIndex, "Red1|Red1;Red2|Redukovaná síť I-II|-|U|-|-",
                                      "Red2|Red2;Red1|Redukovaná síť II-I|-|U|-|-"};
// Appended to the node and section indexes for the analysis tables, giving 5 + 4 = 9 and 4 + 4 =
// 8. The name in front, for example PocDarad, is what cAnalColumns gives as the sort index of
// U-PocetDarad; the two lists have to agree.
const QStringList cAnalIndexes{"PocDarad|U-PocetDarad|Počet darad|-|-|-|D", "Intenzita|U-Intenzita|Intenzita dopravy|-|-|-|D",
                               "RelNeh|U-RelNeh|Relativní karbolinex|-|-|-|D", "IndexZav|U-IZ|Index závažnosti|-|-|-|D"};

// Columns: name|type|visible|sort index|width|alignment|aggregation|read-only|position|search value.
QStringList IdtColumns(const char* Agg, const char* KindSearch, const char* LevelSearch)
{
    // Builds the four identifying columns, of which Kind and Level differ between the tables in
    // aggregation and search value. IdtColumns("Case", "3", "4") yields
    // "Kind|GrfKind|never||0|default|Case|ro|0|3" and the same for Level with 4 at the end; Specif
    // and Number are fixed.
    return {QStringLiteral("Kind|GrfKind|never||0|default|%1|ro|0|%2").arg(QLatin1String(Agg), QLatin1String(KindSearch)),
            QStringLiteral("Level|GrfLevel|never||0|default|%1|ro|0|%2").arg(QLatin1String(Agg), QLatin1String(LevelSearch)),
            "Specif|GrfSpecif|never||0|default|List|ro|0|0", "Number|GrfNumber|hide|Idt|0|default|List|ro|0|"};
}
// The columns belonging to cHistoryFields, in the same order. All four are hidden and read-only;
// the two times aggregate as an interval, the two users by case.
const QStringList cHistoryColumns{"CreationTime|CreationTime|hide||0|default|Interval|ro|0|",
                                  "CreationUser|CreationUser|hide||100|left|Case|ro|0|",
                                  "UpdateTime|UpdateTime|hide||0|default|Interval|ro|0|",
                                  "UpdateUser|UpdateUser|hide||100|left|Case|ro|0|"};
// These stand at the end of the list but carry the positions 1, 2 and 3, while the other columns
// in these tables have 0. Place in the list and position are separate properties.
const QStringList cCalcColumns{"Select|Select|show||20|default|Case|ro|1|", "Lock|Lock|show||20|default|Case|ro|2|",
                               "Documents|Documents|show||20|default|Sum|ro|3|"};

// Follows cNodeFields element by element, with Position again between the history and the
// calculated columns. The eight traffic counts and the comment can be edited; the numbers and
// names of the crossing are read-only.
const QStringList cNodeColumns = IdtColumns("Case", "1", "1")
                                 + QStringList{"District|District|hide||120|left|Case|ro|0|",
                                               "Cadaster|Cadaster|hide||120|left|Case|ro|0|",
                                               "Red|Unchanged|show|Red|0|default|List|ro|0|",
                                               "CrossingNumber|Crossing1|show|CrossingNumber|0|default|List|ro|0|",
                                               "NameCr1|Unchanged|show|NameCr1|120|left|Case|ro|0|",
                                               "NameCr2|Unchanged|show|NameCr2|120|left|Case|ro|0|",
                                               "Osobni|Unchanged|hide||0|default|Sum|rw|0|",
                                               "Pomala|Unchanged|hide||0|default|Sum|rw|0|",
                                               "Lnv|Unchanged|hide||0|default|Sum|rw|0|",
                                               "Tnv|Unchanged|hide||0|default|Sum|rw|0|",
                                               "Bus|Unchanged|hide||0|default|Sum|rw|0|",
                                               "TramMhd|Unchanged|hide||0|default|Sum|rw|0|",
                                               "BusMhd|Unchanged|hide||0|default|Sum|rw|0|",
                                               "Celkem|Unchanged|hide||0|default|Sum|rw|0|",
                                               "Comment|Unchanged|show||0|default|List|rw|0|"}
                                 + cHistoryColumns
                                 + QStringList{"Position|Unchanged|hide||150|default|List|ro|0|"} + cCalcColumns;

// Makes the 16 traffic columns of a section, which differ in nothing but the name.
QStringList SectionIntensityColumns()
{
    QStringList l;
    // The direction has to be the outer loop: the result runs Osobni1 to Celkem1 and then Osobni2
    // to Celkem2, as in cSectionFields. With the loops swapped it would run Osobni1, Osobni2,
    // Pomala1, and nearly every line would mismatch.
    for (const char* dir : {"1", "2"})
        for (const char* n : {"Osobni", "Pomala", "Lnv", "Tnv", "Bus", "TramMhd", "BusMhd", "Celkem"})
            l << QStringLiteral("%1%2|Unchanged|hide||0|default|Sum|rw|0|").arg(QLatin1String(n), QLatin1String(dir));
    return l;
}

// 4 + 6 + 16 + 1 + 4 + 3 = 34 columns, one for each section field. Unlike in the other three
// tables the comment is hidden here.
const QStringList cSectionColumns = IdtColumns("List", "2", "2")
                                    + QStringList{"Red1|Unchanged|show|Red1|0|default|List|ro|0|",
                                                  "Red2|Unchanged|show|Red2|0|default|List|ro|0|",
                                                  "Length|Unchanged|show||0|default|Sum|rw|0|",
                                                  "Ulice|Unchanged|show|Ulice|0|default|Case|rw|0|",
                                                  "Zacatek|Unchanged|show||0|default|List|rw|0|",
                                                  "Konec|Unchanged|show||0|default|List|rw|0|"}
                                    + SectionIntensityColumns()
                                    + QStringList{"Comment|Unchanged|hide||0|default|List|rw|0|"} + cHistoryColumns
                                    + cCalcColumns;

// The same 13 elements as cNodeAreaFields. Red is read-only and sorts by the index of the same
// name.
const QStringList cNodeAreaColumns = IdtColumns("Case", "3", "3")
                                     + QStringList{"Red|Unchanged|show|Red|0|default|List|ro|0|",
                                                   "Comment|Unchanged|show||0|default|List|rw|0|"}
                                     + cHistoryColumns + cCalcColumns;

// Kind has the search value 3 as in the node areas, and Level 4 tells the two apart. Red1 and Red2
// can be edited here, whereas in the section table they are read-only.
const QStringList cSectionAreaColumns = IdtColumns("Case", "3", "4")
                                        + QStringList{"Red1|Unchanged|show|Red1|0|default|List|rw|0|",
                                                      "Red2|Unchanged|show|Red2|0|default|List|rw|0|",
                                                      "Comment|Unchanged|show||0|default|List|rw|0|"}
                                        + cHistoryColumns + cCalcColumns;

// Goes with cAnalFields line by line, all read-only. Intensity, relative rate and accidents per
// 100 m aggregate as a maximum, the rest as a sum. Four columns name a sort index, the four of
// cAnalIndexes, and U-Prednost2 is the one that is never visible.
const QStringList cAnalColumns{"U-PocetDarad|Unchanged|show|PocDarad|0|default|Sum|ro|0|",
                               "U-SZ|Unchanged|show||0|default|Sum|ro|0|",
                               "U-TZ|Unchanged|show||0|default|Sum|ro|0|",
                               "U-LZ|Unchanged|show||0|default|Sum|ro|0|",
                               "U-CelkovaSkoda|Unchanged|show||0|default|Sum|ro|0|",
                               "U-Intenzita|Unchanged|show|Intenzita|0|default|Max|ro|0|",
                               "U-UjeteVozkm|Unchanged|show||0|default|Sum|ro|0|",
                               "U-RelNeh|Unchanged|show|RelNeh|0|default|Max|ro|0|",
                               "U-IZ|Unchanged|show|IndexZav|0|default|Sum|ro|0|",
                               "U-Darad100m|Unchanged|show||0|default|Max|ro|0|",
                               "U-Krizovatka|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-VozidloChodec|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-Mokro|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-Rizeni|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-SSZVypnuto|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-TramMHD|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-BusMHD|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-ZasMHD|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-ZavinenoChodcem|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-Rychlost|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-Prednost|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-Prednost2|Unchanged|never||0|default|Sum|ro|0|",
                               "U-Predjizdeni|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-ZpusobJizdy|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-DopravniZnaceni|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-OdboceniVlevo|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-TramvajVlevo|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-NedodrzeniVzdalenosti|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-NevRiz|Unchanged|hide||0|default|Sum|ro|0|",
                               "U-Stuj|Unchanged|hide||0|default|Sum|ro|0|",
                               "Cyklo|Unchanged|hide||0|default|Sum|ro|0|",
                               "Nemotor|Unchanged|hide||0|default|Sum|ro|0|"};

// One definition list against its transcription. Actual is a function and not a ready list because
// the captions depend on the variables in force when the definitions are built; calling it inside
// the test lets the test set them first.
struct TDefCase
{
    const char* Name;
    std::function<QStringList()> Actual;
    QStringList Expected;
    // The number of elements, written by hand and not taken from Expected, so that a line left out
    // of the transcription is noticed even if the definitions lack it too.
    int Count;
};

// Prints the case name for a parameter; the struct holds a function and a list, whose raw bytes
// would say nothing.
void PrintTo(const TDefCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RedNetDefinitions : public testing::TestWithParam<TDefCase>
{
};

// With the "zefu" variant every caption is the constant one.
TEST_P(RedNetDefinitions, MatchTheDocumentedTable)
{
    // Must stand before the call of Actual, which reads the variable while it builds the captions.
    // The transcribed tables hold the constant captions, so without it the Red fields and indexes
    // would differ.
    TAppVarsScope vars({{QStringLiteral("zefu"), QStringLiteral("true")}});
    const TDefCase& c = GetParam();
    const QStringList actual = c.Actual();
    // Not fatal, so that after a wrong count the elements are still compared and the first
    // difference shows where one is missing or extra.
    EXPECT_EQ(actual.size(), c.Count);
    // Fatal, because against an incomplete transcription the differences below would say nothing
    // about the definitions.
    ASSERT_EQ(c.Expected.size(), c.Count) << "the transcription itself";
    // Stops at the shorter list, so a wrong count cannot lead to an index past the end. One
    // element missing in the middle shifts the rest, and all later lines may fail; the lowest
    // element number reported is the place to look. The texts are compared as UTF-8 strings, which
    // a failure prints readably.
    for (qsizetype i = 0; i < std::min(actual.size(), c.Expected.size()); ++i)
        EXPECT_EQ(actual[i].toStdString(), c.Expected[i].toStdString()) << "element " << i;
}

// Fields, indexes and columns of the four tables, then the two analysis forms, whose expectations
// are the plain list followed by the analysis list. That order is part of the check: an analysis
// field placed among the plain ones would fail. The case name becomes part of the test name, so it
// must be unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Tables, RedNetDefinitions,
    testing::Values(
        TDefCase{"NodeFields", [] { return Lines(tUzelDef::UzelFieldDef(), FieldLine); }, cNodeFields, 27},
        TDefCase{"NodeIndexes", [] { return Lines(tUzelDef::UzelIndexDef(), IndexLine); }, cNodeIndexes, 5},
        TDefCase{"NodeColumns", [] { return Lines(tUzelDef::UzelWizardDef(), WizardLine); }, cNodeColumns, 27},
        TDefCase{"SectionFields", [] { return Lines(tUsekDef::UsekFieldDef(), FieldLine); }, cSectionFields, 34},
        TDefCase{"SectionIndexes", [] { return Lines(tUsekDef::UsekIndexDef(), IndexLine); }, cSectionIndexes, 4},
        TDefCase{"SectionColumns", [] { return Lines(tUsekDef::UsekWizardDef(), WizardLine); }, cSectionColumns, 34},
        TDefCase{"NodeAreaFields", [] { return Lines(tUzelLokDef::UzelFieldDef(), FieldLine); }, cNodeAreaFields, 13},
        TDefCase{"NodeAreaIndexes", [] { return Lines(tUzelLokDef::UzelIndexDef(), IndexLine); }, cNodeAreaIndexes, 2},
        TDefCase{"NodeAreaColumns", [] { return Lines(tUzelLokDef::UzelWizardDef(), WizardLine); }, cNodeAreaColumns,
                 13},
        TDefCase{"SectionAreaFields", [] { return Lines(tUsekLokDef::UsekFieldDef(), FieldLine); },
                 cSectionAreaFields, 14},
        TDefCase{"SectionAreaIndexes", [] { return Lines(tUsekLokDef::UsekIndexDef(), IndexLine); },
                 cSectionAreaIndexes, 3},
        TDefCase{"SectionAreaColumns", [] { return Lines(tUsekLokDef::UsekWizardDef(), WizardLine); },
                 cSectionAreaColumns, 14},
        TDefCase{"NodeAnalysisFields", [] { return Lines(tUzelDef::UzelFieldDefAnal(), FieldLine); },
                 cNodeFields + cAnalFields, 59},
        TDefCase{"NodeAnalysisIndexes", [] { return Lines(tUzelDef::UzelIndexDefAnal(), IndexLine); },
                 cNodeIndexes + cAnalIndexes, 9},
        TDefCase{"NodeAnalysisColumns", [] { return Lines(tUzelDef::UzelWizardDefAnal(), WizardLine); },
                 cNodeColumns + cAnalColumns, 59},
        TDefCase{"SectionAnalysisFields", [] { return Lines(tUsekDef::UsekFieldDefAnal(), FieldLine); },
                 cSectionFields + cAnalFields, 66},
        TDefCase{"SectionAnalysisIndexes", [] { return Lines(tUsekDef::UsekIndexDefAnal(), IndexLine); },
                 cSectionIndexes + cAnalIndexes, 8},
        TDefCase{"SectionAnalysisColumns", [] { return Lines(tUsekDef::UsekWizardDefAnal(), WizardLine); },
                 cSectionColumns + cAnalColumns, 66}),
    [](const testing::TestParamInfo<TDefCase>& i) { return std::string(i.param.Name); });

// A browser column for every field, in the fields' order, so that the
// browser finds each field's column by position as well as by name.
TEST(RedNetDefinitionsShape, EveryTableHasOneColumnPerFieldInOrder)
{
    TAppVarsScope vars;
    // A table added to the definitions must be added here by hand; nothing else would make this
    // test look at it.
    const std::pair<TidaFields, TWizardFields> tables[] = {
        {tUzelDef::UzelFieldDef(), tUzelDef::UzelWizardDef()},
        {tUsekDef::UsekFieldDef(), tUsekDef::UsekWizardDef()},
        {tUzelLokDef::UzelFieldDef(), tUzelLokDef::UzelWizardDef()},
        {tUsekLokDef::UsekFieldDef(), tUsekLokDef::UsekWizardDef()},
        {tUzelDef::UzelFieldDefAnal(), tUzelDef::UzelWizardDefAnal()},
        {tUsekDef::UsekFieldDefAnal(), tUsekDef::UsekWizardDefAnal()}};
    for (const auto& [fields, columns] : tables) {
        // Protects the indexing of columns below. Being fatal, it ends the whole test, so the
        // tables after the first mismatch in size are not looked at.
        ASSERT_EQ(fields.size(), columns.size());
        for (qsizetype i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i].Name, columns[i].Name);
    }
}

// The record sizes follow from the layouts: a text is one 4-byte reference,
// calculated fields take no room.
TEST(RedNetDefinitionsShape, RecordSizesAndVersionsAreTheDocumentedOnes)
{
    TAppVarsScope vars;
    // The sum of the stored fields without padding: 1 + 2 + 4 + 4 = 11 for the identification, 16
    // for four numbers, 8 for two names, 32 for eight counts, 4 for the comment and 24 for the
    // history make 95. The declared length of 40 of the names does not count.
    EXPECT_EQ(IdaRecordSize(tUzelDef::UzelFieldDef()), 95);
    // 11 for the identification, 12 for Red1, Red2 and Length, 12 for three texts, 64 for sixteen
    // counts, 4 for the comment and 24 for the history.
    EXPECT_EQ(IdaRecordSize(tUsekDef::UsekFieldDef()), 127);
    // 11 + 4 + 4 + 24; the section areas have one more number and come to 47.
    EXPECT_EQ(IdaRecordSize(tUzelLokDef::UzelFieldDef()), 43);
    EXPECT_EQ(IdaRecordSize(tUsekLokDef::UsekFieldDef()), 47);
    // 27 integers and 3 doubles of sums, two 16-bit counts.
    EXPECT_EQ(IdaRecordSize(tUzelDef::UzelFieldDefAnal()), 95 + 136);
    // The added part is the same as for the nodes: 27 * 4 + 3 * 8 + 2 * 2 = 136.
    EXPECT_EQ(IdaRecordSize(tUsekDef::UsekFieldDefAnal()), 127 + 136);
    // The constants are compared with literal numbers, as the computed sizes are above. A stored
    // field added to a definition therefore needs its constant and both expectations changed
    // together; 231 is 95 + 136 and 263 is 127 + 136.
    EXPECT_EQ(cUzelRecordSize, 95);
    EXPECT_EQ(cUsekRecordSize, 127);
    EXPECT_EQ(cUzelLokRecordSize, 43);
    EXPECT_EQ(cUsekLokRecordSize, 47);
    EXPECT_EQ(cUzelAnalRecordSize, 231);
    EXPECT_EQ(cUsekAnalRecordSize, 263);
    // Major number in the high byte: 1.6 is 262.
    EXPECT_EQ(cUsekVersion.ToWord(), 262);
    // 260 is 1 * 256 + 4, so version 1.4; likewise 257 is 1.1 and 258 is 1.2. cUsekDefVersion is a
    // constant apart from cUsekVersion and has its own value, 1.2 against 1.6.
    EXPECT_EQ(cUzelVersion.ToWord(), 260);
    EXPECT_EQ(cUzelLokVersion.ToWord(), 257);
    EXPECT_EQ(cUsekLokVersion.ToWord(), 258);
    EXPECT_EQ(cUzelAnalVersion.ToWord(), 258);
    EXPECT_EQ(cUsekAnalVersion.ToWord(), 258);
    EXPECT_EQ(cUsekDefVersion.ToWord(), 258);
    // _Uzel is also the beginning of _UzelLok, and _Usek of _UsekLok. A name has to be compared by
    // its ending to tell the tables apart; a search for the shorter text anywhere would match
    // both.
    EXPECT_EQ(cUzelSuffix, QStringLiteral("_Uzel"));
    EXPECT_EQ(cUsekSuffix, QStringLiteral("_Usek"));
    EXPECT_EQ(cUzelLokSuffix, QStringLiteral("_UzelLok"));
    EXPECT_EQ(cUsekLokSuffix, QStringLiteral("_UsekLok"));
}

// ---- the caption variant ----

struct TCaptionCase
{
    const char* Name;
    // Variable names with their values. An empty map stands for the case in which no variable is
    // set.
    QMap<QString, QString> Vars;
    // The captions of: node field Red, node index Red, node-area field Red,
    // node-area index Red, section field Red1 and Red2, section index Red1
    // and Red2, section-area field Red1 and Red2, section-area index Red1 and Red2.
    QStringList Captions;
};

void PrintTo(const TCaptionCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Works for field lists and index lists alike, since it needs no more than Name and Caption of the
// element. The name is compared with regard to case and the first match wins.
template <class T>
QString CaptionOf(const QList<T>& Defs, const char* Name)
{
    for (const T& d : Defs)
        if (d.Name == QLatin1String(Name))
            return d.Caption;
    // A visible text instead of an empty one, so that a renamed or missing element shows in the
    // failure and cannot be taken for an element without a caption.
    return QStringLiteral("(none)");
}

class RedNetCaptions : public testing::TestWithParam<TCaptionCase>
{
};

TEST_P(RedNetCaptions, FollowTheVariables)
{
    const TCaptionCase& c = GetParam();
    // Has to be in place before the list below is built, because each CaptionOf call there builds
    // its definitions anew and reads the variables at that moment.
    TAppVarsScope vars(c.Vars);
    // The order is that of TCaptionCase::Captions; the lists are compared by position, so a new
    // entry must go to the same place in both caption constants.
    const QStringList actual{CaptionOf(tUzelDef::UzelFieldDef(), "Red"),
                             CaptionOf(tUzelDef::UzelIndexDef(), "Red"),
                             CaptionOf(tUzelLokDef::UzelFieldDef(), "Red"),
                             CaptionOf(tUzelLokDef::UzelIndexDef(), "Red"),
                             CaptionOf(tUsekDef::UsekFieldDef(), "Red1"),
                             CaptionOf(tUsekDef::UsekFieldDef(), "Red2"),
                             CaptionOf(tUsekDef::UsekIndexDef(), "Red1"),
                             CaptionOf(tUsekDef::UsekIndexDef(), "Red2"),
                             CaptionOf(tUsekLokDef::UsekFieldDef(), "Red1"),
                             CaptionOf(tUsekLokDef::UsekFieldDef(), "Red2"),
                             CaptionOf(tUsekLokDef::UsekIndexDef(), "Red1"),
                             CaptionOf(tUsekLokDef::UsekIndexDef(), "Red2")};
    // The whole list is compared at once; the two checks after it pick single captions by
    // position, 4 for the section field Red1 and 1 for the node index Red, and so need lists of at
    // least five entries.
    EXPECT_EQ(actual, c.Captions);
    // The analysis copies carry the same captions.
    EXPECT_EQ(CaptionOf(tUsekDef::UsekFieldDefAnal(), "Red1"), c.Captions[4]);
    EXPECT_EQ(CaptionOf(tUzelDef::UzelIndexDefAnal(), "Red"), c.Captions[1]);
}

// The captions when neither variable is true. The node-area index has a shorter text than the
// node-area field, Uzel QXU against Číslo uzlu QXU, so the two cannot be merged.
const QStringList cQxuCaptions{"Číslo uzlu QXU", "Číslo uzlu QXU", "Číslo uzlu QXU", "Uzel QXU",
                               "Uzel QXU 1",     "Uzel QXU 2",     "Uzel QXU 1",     "Uzel QXU 2",
                               "Uzel QXU 1",     "Uzel QXU 2",     "Uzel QXU 1",     "Uzel QXU 2"};
const QStringList cConstantCaptions{"Číslo redukované sítě", "Číslo redukované sítě", "Redukovaná síť",
                                    "Redukovaná síť",        "Redukovaná síť I",      "Redukovaná síť II",
                                    "Redukovaná síť I",      "Redukovaná síť II",     "Redukovaná síť I",
                                    "Redukovaná síť II",     "Redukovaná síť I-II",   "Redukovaná síť II-I"};

// Either variable alone is enough to switch to the constant captions, and neither its name nor the
// value true depends on letter case. Any other value, here false and no, counts as not set, and
// unrelated variables change nothing.
INSTANTIATE_TEST_SUITE_P(
    Variants, RedNetCaptions,
    testing::Values(TCaptionCase{"NoVariables", {}, cQxuCaptions},
                    TCaptionCase{"ZefuUpperCaseTrue", {{"zefu", "TRUE"}}, cConstantCaptions},
                    TCaptionCase{"RzvLowerCaseTrue", {{"rzv", "true"}}, cConstantCaptions},
                    TCaptionCase{"VariableNamesInOtherCase", {{"ZEFU", "True"}}, cConstantCaptions},
                    TCaptionCase{"BothFalse", {{"zefu", "false"}, {"rzv", "no"}}, cQxuCaptions},
                    TCaptionCase{"OtherVariablesOnly", {{"export", "slope"}}, cQxuCaptions}),
    [](const testing::TestParamInfo<TCaptionCase>& i) { return std::string(i.param.Name); });

// Without a client in the registry no variable can be read: the QXU captions.
TEST(RedNetCaptionsWithoutClient, AnUnreadableVariableMatchesNothing)
{
    // Map is shared by the whole process, so the present object is kept and put back for the tests
    // that run later.
    const IMapInterfacePtr saved = Map;
    Map = TMapInterface::Create();
    // The caption is taken as a text while the new object is in place, so the comparison can wait
    // until the old one is back.
    const QString caption = CaptionOf(tUsekDef::UsekFieldDef(), "Red1");
    Map = saved;
    EXPECT_EQ(caption, QStringLiteral("Uzel QXU 1"));
}

} // namespace

} // namespace rednetdefstest
