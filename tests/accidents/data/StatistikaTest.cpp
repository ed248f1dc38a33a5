// The accident statistics without a store: the classes of one accident as
// the rows it lands in, the participants of the edge cases, the places of
// the reduced network, and the rows of a pass over no accidents.
#include "accidents/data/Statistika.h"

#include "kernel/base/DateTime.h"
#include "kernel/ida/IdaRecord.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace statistikatest {

namespace {

// Feeds accident records built in memory to the collectors of StatCollector and checks the rows
// they give. Each pass adds the accidents, calls Finish and then reads Rows, whose columns are
// addressed by position. The grouped statistics have a fixed set of rows, repeated for slot 0 (the
// municipality), slot 1 and slot 2 (the district), while the rows of the reduced network arise
// from the places of the accidents. The participant tests also fill a TStatDetails with vehicles,
// occupants and pedestrians under the accident's identifier N1, and the collector reads it through
// a pointer.
QString u(const char* s) { return QString::fromUtf8(s); }

// Column positions of the rows of the grouped statistics.
constexpr int cLokalita = 0, cTyp = 1, cClass = 3, cPocet = 6;

// The starting point from which the cases change a few values. Unchanged, it has no injuries and
// no damage and lands in cause class 5 and outcome class 5; by time it is hour 10, day 2 (Monday
// is 0) and month 5 (January is 0).
TNehodaPolRec Accident(int16_t Lokalita = 1)
{
    TNehodaPolRec n;
    n.Id = QStringLiteral("N1");
    n.Lokalita = Lokalita;
    n.Cas = EncodeDateTime(2023, 6, 14, 10, 30, 0, 0); // a Wednesday
    n.HlavniPriciny = 100;
    return n;
}

// "slot:typ:class" of every row that counted the accidents.
QSet<QString> Counted(TStatKind Kind, const QList<TNehodaPolRec>& Accidents)
{
    // Works for the grouped kinds, where column 6 is the count; the network rows keep theirs in
    // column 10 and have RedRows. Finish has to come before Rows. Rows with a zero count are
    // dropped, and the set forgets their order.
    const auto c = StatCollector(Kind);
    for (const TNehodaPolRec& n : Accidents)
        c->Add(n);
    c->Finish();
    QSet<QString> out;
    for (const QVariantList& r : c->Rows())
        if (r[cPocet].toInt() > 0)
            out << QStringLiteral("%1:%2:%3").arg(r[cLokalita].toInt()).arg(r[cTyp].toInt()).arg(r[cClass].toInt());
    return out;
}

// The same rows in the accident's slot and in the district.
QSet<QString> InBoth(int Slot, const QStringList& TypClass)
{
    // For slot 0 and "1:5" this gives "0:1:5" and "2:1:5", since an accident of a locality counts
    // in the district as well.
    QSet<QString> out;
    for (const QString& tc : TypClass)
        out << QString::number(Slot) + u':' + tc << QStringLiteral("2:") + tc;
    return out;
}

struct TClassCase
{
    const char* Name;
    TStatKind Kind;
    std::function<void(TNehodaPolRec&)> Change;
    // The complete set of rows with a count above 0, so a row too many fails the case just as a
    // missing one does.
    QSet<QString> Rows;
};
void PrintTo(const TClassCase& c, std::ostream* os) { *os << c.Name; }

const TClassCase ClassCases[] = {
    {"KilledWithDamage500000IsOnlyKilled", skZakladni,
     [](TNehodaPolRec& n) {
         // One killed decides the outcome class: the severe injury and the damage of 500000 add no
         // further row in group 1. Cause 201 gives cause class 1.
         n.Usmrceno = 1;
         n.TezceZraneno = 1;
         n.CelkovaSkoda = 500000;
         n.HlavniPriciny = 201;
     },
     InBoth(0, {u("0:1"), u("1:0")})},
    {"NoInjuriesDamage200000", skZakladni, [](TNehodaPolRec& n) { n.CelkovaSkoda = 200000; },
     InBoth(0, {u("0:5"), u("1:4")})},
    {"NoInjuriesDamage200001", skZakladni, [](TNehodaPolRec& n) { n.CelkovaSkoda = 200001; },
     InBoth(0, {u("0:5"), u("1:3")})},
    {"NoInjuriesDamage100000", skZakladni, [](TNehodaPolRec& n) { n.CelkovaSkoda = 100000; },
     InBoth(0, {u("0:5"), u("1:5")})},
    {"SlightlyInjured", skZakladni, [](TNehodaPolRec& n) { n.LehceZraneno = 2; }, InBoth(0, {u("0:5"), u("1:2")})},
    {"Alcohol1InAllThreeGroups", skZakladni,
     [](TNehodaPolRec& n) {
         // Alkohol 1 adds a row in a third group, typ 2, beside the cause and outcome rows. With
         // Alkohol 2, in the next case, that row is absent.
         n.Alkohol = 1;
         n.HlavniPriciny = 305;
     },
     InBoth(0, {u("0:2"), u("1:5"), u("2:2")})},
    {"Alcohol2NotAmongAlcohol", skZakladni, [](TNehodaPolRec& n) { n.Alkohol = 2; }, InBoth(0, {u("0:5"), u("1:5")})},
    {"PedestrianKindWhateverCause", skZakladni,
     [](TNehodaPolRec& n) {
         // Cause 201 alone would give class 1, as in the first case; DruhNehody 4 overrides it and
         // gives class 3.
         n.DruhNehody = 4;
         n.HlavniPriciny = 201;
     },
     InBoth(0, {u("0:3"), u("1:5")})},
    {"Priority410And414", skZakladni, [](TNehodaPolRec& n) { n.HlavniPriciny = 414; }, InBoth(0, {u("0:0"), u("1:5")})},
    {"Distance503OutsideMunicipality", skZakladni,
     [](TNehodaPolRec& n) {
         n.HlavniPriciny = 503;
         // Lokalita 2 is slot 1, so the rows expected are those of slots 1 and 2 and none of the
         // municipality.
         n.Lokalita = 2;
     },
     InBoth(1, {u("0:4"), u("1:5")})},
    {"OtherLokalitaOnlyInDistrict", skZakladni, [](TNehodaPolRec& n) { n.Lokalita = 0; },
     {u("2:0:5"), u("2:1:5")}},
    {"At235950ToTheMinuteHour23", skCasova,
     [](TNehodaPolRec& n) { n.Cas = EncodeDate(2023, 12, 16) + (23 * 3600 + 59 * 60 + 50) / 86400.0; },
     InBoth(0, {u("0:23"), u("1:5"), u("2:11")})},
    {"At235959_6RoundsToHour0OfTheSameDay", skCasova,
     [](TNehodaPolRec& n) { n.Cas = EncodeDate(2023, 12, 16) + (86399.6) / 86400.0; },
     InBoth(0, {u("0:0"), u("1:5"), u("2:11")})},
    {"PrecisionDayIsHour24", skCasova, [](TNehodaPolRec& n) { n.CasPresnost = cpDen; },
     InBoth(0, {u("0:24"), u("1:2"), u("2:5")})},
    {"PrecisionHourKeepsTheHour", skCasova, [](TNehodaPolRec& n) { n.CasPresnost = cpHodina; },
     InBoth(0, {u("0:10"), u("1:2"), u("2:5")})},
    {"NoDateIsHour24AndNoDayNorMonth", skCasova, [](TNehodaPolRec& n) { n.Cas = 0; }, InBoth(0, {u("0:24")})},
    {"Surface8SnowWeather3Visibility7", skSituace,
     [](TNehodaPolRec& n) {
         // Weather 3 and visibility 7 give classes 2 and 6, one less than their values. The
         // surface does not follow that rule throughout: 8 gives class 6, 7 gives class 7 and 9
         // gives class 8.
         n.StavPovrchu = 8;
         n.PovetrnostniPodminky = 3;
         n.Viditelnost = 7;
     },
     InBoth(0, {u("0:6"), u("1:2"), u("2:6")})},
    {"Surface7OilOthersUnknown", skSituace,
     [](TNehodaPolRec& n) {
         n.StavPovrchu = 7;
         n.PovetrnostniPodminky = 8;
         n.Viditelnost = 0;
     },
     InBoth(0, {u("0:7"), u("1:7"), u("2:7")})},
    {"Surface9SuddenChange", skSituace,
     [](TNehodaPolRec& n) {
         n.StavPovrchu = 9;
         n.PovetrnostniPodminky = 1;
         n.Viditelnost = 1;
     },
     InBoth(0, {u("0:8"), u("1:0"), u("2:0")})},
};

class StatistikaClasses : public testing::TestWithParam<TClassCase>
{
};

TEST_P(StatistikaClasses, OneAccidentCountsInTheRowsOfItsClasses)
{
    const TClassCase& c = GetParam();
    // A fresh accident for each case, so no change carries over from one case to another.
    TNehodaPolRec n = Accident();
    c.Change(n);
    EXPECT_EQ(Counted(c.Kind, {n}), c.Rows);
}

// The case names become parts of the test names, so they must be unique and made of ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StatistikaClasses, testing::ValuesIn(ClassCases),
                         [](const testing::TestParamInfo<TClassCase>& I) { return std::string(I.param.Name); });

TEST(Statistika, APassOverNoAccidentsGivesEveryRowWithZeroFigures)
{
    for (const TStatKind kind : {skZakladni, skCasova, skUcastnik, skSituace}) {
        TStatDetails details;
        const auto c = StatCollector(kind, &details);
        // No accident is added, so the rows checked below exist without any input; an empty table
        // would fail the size check.
        c->Finish();
        const QList<QVariantList> rows = c->Rows();
        ASSERT_EQ(rows.size(), StatRowCount(kind)) << int(kind);
        const TidaFields fields = StatFields(kind);
        for (const QVariantList& r : rows) {
            ASSERT_EQ(r.size(), fields.size());
            // Every figure after the heading and class columns is 0.
            for (qsizetype i = 6; i < r.size(); ++i)
                EXPECT_EQ(r[i].toDouble(), 0) << int(kind) << " " << fields[i].Name.toStdString();
        }
    }
    // Three slots of equal size: 54 = 3 × 18, 132 = 3 × 44, 99 = 3 × 33 and 78 = 3 × 26. The 44 of
    // the time statistics are 25 hour classes (0 to 24), 7 days and 12 months.
    EXPECT_EQ(StatRowCount(skZakladni), 54);
    EXPECT_EQ(StatRowCount(skCasova), 132);
    EXPECT_EQ(StatRowCount(skUcastnik), 99);
    EXPECT_EQ(StatRowCount(skSituace), 78);
    // The network has no fixed classes, so without an accident there is no place and no row.
    EXPECT_TRUE(StatCollector(skRed)->Rows().isEmpty());
}

TEST(Statistika, TheDerivedFiguresComeFromTheGroupsSums)
{
    // Two accidents of cause "rychlost", one of "přednost", in the municipality.
    TNehodaPolRec a = Accident();
    a.HlavniPriciny = 201;
    a.Usmrceno = 1;
    a.CelkovaSkoda = 2000000;
    TNehodaPolRec b = Accident();
    b.HlavniPriciny = 202;
    b.LehceZraneno = 3;
    TNehodaPolRec c = Accident();
    c.HlavniPriciny = 401;
    c.TezceZraneno = 1;
    const auto s = StatCollector(skZakladni);
    for (const TNehodaPolRec& n : {a, b, c})
        s->Add(n);
    s->Finish();
    const QList<QVariantList> rows = s->Rows();
    // Rows come ordered by slot, group and class, so within the first group of the municipality
    // the index equals the cause class: 401 gives 0, 201 and 202 give 1. The heading is asserted
    // first, so that the figures are not read from another class.
    const QVariantList& rychlost = rows[1];
    const QVariantList& prednost = rows[0];
    ASSERT_EQ(rychlost[5].toString(), u("rychlost"));
    EXPECT_EQ(rychlost[6].toInt(), 2);
    // Two of the group's three accidents, in percent.
    EXPECT_DOUBLE_EQ(rychlost[7].toDouble(), 200.0 / 3);
    // The damage is shown in millions: 2000000 becomes 2.0.
    EXPECT_DOUBLE_EQ(rychlost[11].toDouble(), 2.0);
    // (1000 × 1 + 90 × 3 + 1000 × 2) / 2 and the group's (1000 + 300 + 270 + 2000) / 3.
    EXPECT_DOUBLE_EQ(rychlost[12].toDouble(), 3270.0 / 2);
    // The index is the severity of the class over that of its group: 1635 / 1190, about 1.37, is
    // worse than the average. Below, a single severe injury weighs 300, and 300 / 1190 is about
    // 0.25.
    EXPECT_DOUBLE_EQ(rychlost[13].toDouble(), (3270.0 / 2) / (3570.0 / 3));
    EXPECT_DOUBLE_EQ(prednost[12].toDouble(), 300.0);
    EXPECT_DOUBLE_EQ(prednost[13].toDouble(), 300.0 / (3570.0 / 3));
    // A class without accidents has no severity and no index.
    EXPECT_EQ(rows[2][12].toDouble(), 0);
    EXPECT_EQ(rows[2][13].toDouble(), 0);
}

// ---- participants -------------------------------------------------------------

// Column positions of a participant row.
constexpr int cVPocet = 6, cVUsm = 8, cVTz = 9, cVSkody = 11, cPPocet = 13, cPUsm = 15, cPTz = 16, cPSkody = 18;

// In the tests below Nasledky 1 stands for a person killed and 2 for one severely injured. Born is
// narrowed to 16 bits, and 0 means that the year is not known.
TOsobaNeh Person(int16_t Pohlavi, int Born, int16_t Nasledky = 0)
{
    TOsobaNeh o;
    o.Pohlavi = Pohlavi;
    o.RokNarozeni = uint16_t(Born);
    o.Nasledky = Nasledky;
    return o;
}

// The identifier must equal that of Accident(), because it ties the vehicle to its accident. Index
// 1 is the vehicle that the driver tests expect as culprit.
TVozidloNeh Vehicle(int Index, int16_t Druh, int32_t Skoda = 0, int16_t Charakteristika = 0)
{
    TVozidloNeh v;
    v.Id = QStringLiteral("N1");
    v.ID_Vozidla = uint8_t(Index);
    v.DataVozidlo.DruhVozidla = Druh;
    v.DataVozidlo.SkodaNaVozidle = Skoda;
    v.DataVozidlo.Charakteristika = Charakteristika;
    return v;
}

// Vehicle names the vehicle the person sat in, Index the person within it; the default 1 is the
// first person, whose age decides the age class.
TNasledkyNeh Occupant(int Vehicle, const TOsobaNeh& O, int Index = 1)
{
    TNasledkyNeh n;
    n.Id = QStringLiteral("N1");
    n.ID_Vozidla = uint8_t(Vehicle);
    n.ID_Nasl = uint8_t(Index);
    n.Osoba = O;
    return n;
}

TChodciNeh Pedestrian(int Index, const TOsobaNeh& O)
{
    TChodciNeh c;
    c.Id = QStringLiteral("N1");
    c.Id_Chod = uint8_t(Index);
    c.Osoba = O;
    return c;
}

// The municipality's row of the group (0 age, 1 category) and class.
QVariantList UcastnikRow(const QList<QVariantList>& Rows, int Typ, int Class)
{
    for (const QVariantList& r : Rows)
        if (r[0].toInt() == 0 && r[1].toInt() == Typ && r[3].toInt() == Class)
            return r;
    // The callers index the result directly, so they must ask for a class that the table has; rows
    // with zero counts are found too.
    return {};
}

// The rows whose culprit (Side 0) or damaged (Side 1) count is above 0, as
// "typ:class".
QSet<QString> Sides(const QList<QVariantList>& Rows, int Side)
{
    // Looks at the municipality alone. The two sides of an accident are counted in separate
    // columns of the same rows, so one row can appear for both.
    QSet<QString> out;
    for (const QVariantList& r : Rows)
        if (r[0].toInt() == 0 && r[Side == 0 ? cVPocet : cPPocet].toInt() > 0)
            out << QStringLiteral("%1:%2").arg(r[1].toInt()).arg(r[3].toInt());
    return out;
}

// The collector works with the address of D, so D must be filled beforehand and outlive the pass;
// here the collector ends with the function.
QList<QVariantList> UcastnikRows(const TNehodaPolRec& N, const TStatDetails& D)
{
    const auto c = StatCollector(skUcastnik, &D);
    c->Add(N);
    c->Finish();
    return c->Rows();
}

TEST(StatistikaUcastnik, ADriverCausedAccidentTakesVehicleOneAsCulpritAndVehicleTwoAsDamaged)
{
    TNehodaPolRec n = Accident();
    n.Zavineni = 1;
    // Totals of the whole accident. The damaged side gets what the culprit's side leaves: 2 − 1 =
    // 1 severely injured and 100000 − 30000 = 70000 of damage, which is 0.07 million, although
    // vehicle 2 itself records no damage and no injury.
    n.TezceZraneno = 2;
    n.CelkovaSkoda = 100000;
    TStatDetails d;
    d.AddVozidlo(Vehicle(1, 3, 30000));
    d.AddVozidlo(Vehicle(2, 5));
    // The driver of vehicle 1, a man born 30 years before (k = 31), severely injured.
    d.AddNasledky(Occupant(1, Person(1, 1993, 2)));
    // A second person in the culprit's vehicle, with Nasledky 1. The age class still follows
    // person 1, and the culprit's killed figure below stays 0.
    d.AddNasledky(Occupant(1, Person(2, 1950, 1), 2));
    // The first person of vehicle 2, a woman born 20 years before (k = 21).
    d.AddNasledky(Occupant(2, Person(2, 2003)));
    const QList<QVariantList> rows = UcastnikRows(n, d);
    // k is the year of the accident less the year of birth plus 1. The driver's 31 gives age class
    // 2, and the woman's 21 gives class 5 on the other side. Vehicle kinds 3 and 5 give categories
    // 0 and 2.
    EXPECT_EQ(Sides(rows, 0), (QSet<QString>{u("0:2"), u("1:0")}));
    EXPECT_EQ(Sides(rows, 1), (QSet<QString>{u("0:5"), u("1:2")}));
    const QVariantList culprit = UcastnikRow(rows, 1, kOsobni);
    EXPECT_EQ(culprit[cVTz].toInt(), 1);
    EXPECT_EQ(culprit[cVUsm].toInt(), 0);
    EXPECT_DOUBLE_EQ(culprit[cVSkody].toDouble(), 0.03);
    const QVariantList damaged = UcastnikRow(rows, 1, kNakladni);
    EXPECT_EQ(damaged[cPTz].toInt(), 1);
    EXPECT_DOUBLE_EQ(damaged[cPSkody].toDouble(), 0.07);
    // Each side's share is of the slot's accidents.
    EXPECT_DOUBLE_EQ(culprit[7].toDouble(), 100.0);
}

TEST(StatistikaUcastnik, APedestrianAccidentTakesPedestrianOneAsDamaged)
{
    TNehodaPolRec n = Accident();
    n.Zavineni = 2;
    n.DruhNehody = 4;
    TStatDetails d;
    d.AddVozidlo(Vehicle(1, 13));
    // A second vehicle is present, yet the damaged side is expected to be the pedestrian and not
    // this one.
    d.AddVozidlo(Vehicle(2, 3));
    d.AddChodec(Pedestrian(1, Person(2, 2013)));
    const QList<QVariantList> rows = UcastnikRows(n, d);
    // Vehicle 1 has no occupant, so the culprit's age is unknown, class 9. The pedestrian, with k
    // = 2023 − 2013 + 1 = 11, is in the children's class 0, and category 18 is that of
    // pedestrians.
    EXPECT_EQ(Sides(rows, 0), (QSet<QString>{u("0:9"), u("1:15")}));
    EXPECT_EQ(Sides(rows, 1), (QSet<QString>{u("0:0"), u("1:18")}));
}

TEST(StatistikaUcastnik, APedestrianCulpritCountsThePedestriansKilled)
{
    TNehodaPolRec n = Accident();
    n.Zavineni = 3;
    n.Usmrceno = 2;
    TStatDetails d;
    // Both pedestrians are killed. The culprit is still one participant, so the count is 1, but
    // both deaths go to that side, and 2 − 2 leaves none for the bus.
    d.AddChodec(Pedestrian(1, Person(1, 1960, 1)));
    d.AddChodec(Pedestrian(2, Person(2, 1961, 1)));
    d.AddVozidlo(Vehicle(1, 8, 0, 5));
    d.AddNasledky(Occupant(1, Person(1, 1980)));
    const QList<QVariantList> rows = UcastnikRows(n, d);
    const QVariantList culprit = UcastnikRow(rows, 1, kChodec);
    EXPECT_EQ(culprit[cVPocet].toInt(), 1);
    EXPECT_EQ(culprit[cVUsm].toInt(), 2);
    const QVariantList damaged = UcastnikRow(rows, 1, kBusMhd);
    EXPECT_EQ(damaged[cPPocet].toInt(), 1);
    EXPECT_EQ(damaged[cPUsm].toInt(), 0);
    // The culprit is 64 in 2023, the driver of the bus 44.
    EXPECT_EQ(Sides(rows, 0), (QSet<QString>{u("0:4"), u("1:18")}));
    EXPECT_EQ(Sides(rows, 1), (QSet<QString>{u("0:3"), u("1:5")}));
}

struct TVekCase
{
    const char* Name;
    double Cas;
    TOsobaNeh Osoba;
    TStatVek Vek;
};
void PrintTo(const TVekCase& c, std::ostream* os) { *os << c.Name; }

// Defined ahead of VekCases, which copies it: globals of one source file are initialised in order,
// and a later definition would give the cases 0, which means no date.
const double c2023 = EncodeDate(2023, 3, 1);
// With k = 2023 − birth year + 1, a man's k of 14 is still vDo15 and 15 is already vM1625; 60 is
// vM4160 and 61 is vMnad60. A birth in 2024 gives k = 0 and counts as a child, one in 2025 gives
// −1 and is unknown. Sex 3 and 4 lead to vDo15 whatever the year, and sex 5 to vNezadano.
const TVekCase VekCases[] = {
    {"Woman30YearsBeforeIsK31", c2023, Person(2, 1993), vZ2640},
    {"Man14YearsBeforeIsK15", c2023, Person(1, 2009), vM1625},
    {"Man15YearsBeforeIsK16", c2023, Person(1, 2008), vM1625},
    {"Boy13YearsBeforeIsK14", c2023, Person(1, 2010), vDo15},
    {"Man60", c2023, Person(1, 1964), vM4160},
    {"Man61", c2023, Person(1, 1963), vMnad60},
    {"Woman62", c2023, Person(2, 1962), vZnad60},
    {"Sex3WhateverTheAge", c2023, Person(3, 1930), vDo15},
    {"Sex4WhateverTheAge", c2023, Person(4, 1990), vDo15},
    {"Sex5IsUnknown", c2023, Person(5, 1990), vNezadano},
    {"BornInTheNextYearIsK0", c2023, Person(1, 2024), vDo15},
    {"BornTwoYearsAfterIsUnknown", c2023, Person(1, 2025), vNezadano},
    {"NoBirthYear", c2023, Person(1, 0), vNezadano},
    {"NoDate", 0, Person(1, 1990), vNezadano},
};

class StatistikaVek : public testing::TestWithParam<TVekCase>
{
};

TEST_P(StatistikaVek, TheAgeClassOfAPerson)
{
    const TVekCase& c = GetParam();
    EXPECT_EQ(int(StatVek(c.Cas, c.Osoba)), int(c.Vek));
}

INSTANTIATE_TEST_SUITE_P(Cases, StatistikaVek, testing::ValuesIn(VekCases),
                         [](const testing::TestParamInfo<TVekCase>& I) { return std::string(I.param.Name); });

TEST(StatistikaUcastnik, TheBusIsOfTheCityWithCharacteristic5Only)
{
    // The same DruhVozidla 8 falls into two categories, and Charakteristika decides which.
    EXPECT_EQ(StatKategorie(Vehicle(1, 8, 0, 5).DataVozidlo), kBusMhd);
    EXPECT_EQ(StatKategorie(Vehicle(1, 8, 0, 4).DataVozidlo), kBusJiny);
    EXPECT_EQ(StatKategorie(Vehicle(1, 1).DataVozidlo), kMalyMoto);
    EXPECT_EQ(StatKategorie(Vehicle(1, 7).DataVozidlo), kNaklPriv);
    EXPECT_EQ(StatKategorie(Vehicle(1, 18).DataVozidlo), kJineVoz);
}

// ---- the reduced network -------------------------------------------------------

TNehodaPolRec Placed(int32_t Red1, int32_t Red2, int16_t Lokalita = 1)
{
    // The two numbers also fix the group of the place: 0 and a number is a crossing (typ 0), two
    // numbers are a section (typ 1), a number and 0 is the third group (typ 2), and two zeros are
    // no place at all.
    TNehodaPolRec n = Accident(Lokalita);
    n.Red1 = Red1;
    n.Red2 = Red2;
    return n;
}

// "slot:typ:Red1-Red2:Poradi:PocetDN" of every row in order.
QStringList RedRows(const QList<TNehodaPolRec>& Accidents, TStatRedNames Names = {})
{
    // No details are needed, so the pointer is null, and by default no name functions are given
    // either. The list keeps the order of the rows, which the ranking tests depend on.
    const auto c = StatCollector(skRed, nullptr, Names);
    for (const TNehodaPolRec& n : Accidents)
        c->Add(n);
    c->Finish();
    QStringList out;
    for (const QVariantList& r : c->Rows())
        out << QStringLiteral("%1:%2:%3-%4:%5:%6")
                   .arg(r[0].toInt())
                   .arg(r[1].toInt())
                   .arg(r[3].toInt())
                   .arg(r[4].toInt())
                   .arg(r[5].toInt())
                   .arg(r[10].toInt());
    return out;
}

TEST(StatistikaRed, SectionsRankByCountThenByTheirNodes)
{
    // 10-12 has two accidents and takes rank 1 although 10-11 has the smaller nodes. The district
    // repeats the ranking of the municipality because all three accidents lie there.
    EXPECT_EQ(RedRows({Placed(10, 11), Placed(10, 12), Placed(10, 12)}),
              (QStringList{u("0:1:10-12:1:2"), u("0:1:10-11:2:1"), u("2:1:10-12:1:2"), u("2:1:10-11:2:1")}));
    // With equal counts the first node decides, then the second, both as numbers. Ranks run on as
    // 1, 2, 3 instead of being shared, and 20-5 keeps its orientation.
    EXPECT_EQ(RedRows({Placed(20, 5), Placed(10, 30), Placed(10, 12)}),
              (QStringList{u("0:1:10-12:1:1"), u("0:1:10-30:2:1"), u("0:1:20-5:3:1"), u("2:1:10-12:1:1"),
                           u("2:1:10-30:2:1"), u("2:1:20-5:3:1")}));
}

TEST(StatistikaRed, EveryLocalisedAccidentCountsInItsLocalityAndTheDistrictOnly)
{
    // Node 7 has one accident in slot 0 and one in slot 1, so the district shows 2. The accident
    // at 8-0 has Lokalita 3 and appears in the district alone; the two without a place appear
    // nowhere.
    EXPECT_EQ(RedRows({Placed(0, 7), Placed(0, 7, 2), Placed(8, 0, 3), Placed(0, 0), Placed(0, 0, 2)}),
              (QStringList{u("0:0:0-7:1:1"), u("1:0:0-7:1:1"), u("2:0:0-7:1:2"), u("2:2:8-0:1:1")}));
}

TEST(StatistikaRed, ThePlacesAreNumberedAndNamedFromTheNetwork)
{
    // The collector asks these functions for the record of a place by its numbers and composes the
    // name from it.
    TStatRedNames names;
    names.Uzel = [](int32_t Red) {
        TUzelRec n;
        n.Red = Red;
        n.NameCr1 = Red == 7001 ? u("Name1") : u("Jen jedna");
        // An empty second name must leave the first one alone, without the " x " that joins the
        // two names of node 7001.
        n.NameCr2 = Red == 7001 ? u("Name2") : QString();
        return n;
    };
    names.Usek = [](int32_t Red1, int32_t Red2) {
        TUsekRec s;
        s.Red1 = Red1;
        s.Red2 = Red2;
        s.Ulice = u("Ulice");
        s.Zacatek = u("Začátek");
        s.Konec = u("Konec");
        return s;
    };
    TNehodaPolRec crossing = Placed(0, 7001);
    crossing.CelkovaSkoda = 12500;
    crossing.Usmrceno = 1;
    crossing.HlavniPriciny = 401;
    const auto c = StatCollector(skRed, nullptr, names);
    for (const TNehodaPolRec& n : {crossing, Placed(1200, 1300), Placed(44, 0)})
        c->Add(n);
    c->Finish();
    const QList<QVariantList> rows = c->Rows();
    // Three places, each in the municipality and in the district. The municipality's rows come
    // first, in the order of the groups: crossing, section, third group.
    ASSERT_EQ(rows.size(), 6);
    const auto texts = [](const QVariantList& V) {
        QStringList out;
        for (const QVariant& v : V)
            out << v.toString();
        return out;
    };
    // Columns 6 to 9 are the number as text, its label, the name and its label; the number is
    // shown with its thousands set apart.
    EXPECT_EQ(texts(rows[0].mid(6, 4)),
              (QStringList{u("7 001"), u("Číslo křižovatky"), u("Name1 x Name2"), u("Název křižovatky")}));
    EXPECT_EQ(rows[0][2].toString(), u("1. křižovatky"));
    EXPECT_DOUBLE_EQ(rows[0][14].toDouble(), 12.5);
    // (1000 × 1 + 12.5) / 1: the damage counts in thousands.
    EXPECT_DOUBLE_EQ(rows[0][15].toDouble(), 1012.5);
    EXPECT_EQ(rows[0][16].toInt(), 1);
    EXPECT_EQ(texts(rows[1].mid(6, 4)),
              (QStringList{u("1 200 - 1 300"), u("Číslo úseku"), u("Ulice (Začátek - Konec)"), u("Název úseku")}));
    EXPECT_EQ(rows[1][2].toString(), u("2. sledované úseky"));
    EXPECT_EQ(texts(rows[2].mid(6, 4)),
              (QStringList{u("44"), u("Číslo blízké lokality"), u("Jen jedna"), u("Název lokality")}));
    EXPECT_EQ(rows[2][2].toString(), u("3. nesledované úsekyt"));
}

TEST(Statistika, TheTablesHaveTheirColumnsRecordSizesAndKeys)
{
    // Kinds, field counts and keys are parallel lists read with one index, so a new kind needs an
    // entry in each of them and a larger loop limit.
    const TStatKind kinds[] = {skZakladni, skCasova, skUcastnik, skSituace, skRed};
    const int fields[] = {14, 20, 20, 20, 22};
    const char* keys[] = {"Pricina=Lokalita;Typ;Pricina", "Cas=Lokalita;Typ;Cas", "Ucastnik=Lokalita;Typ;Ucastnik",
                          "Cas=Lokalita;Typ;Situace", "Cas=Lokalita;Typ;Poradi"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StatFields(kinds[i]).size(), fields[i]) << i;
        // The record sizes the tables are described with are those of their layout.
        EXPECT_EQ(IdaRecordSize(StatFields(kinds[i])), StatRecordSize(kinds[i])) << i;
        const TidaIndices idx = StatIndices(kinds[i]);
        // Asserted before idx[0] is read, since an empty list has no first element.
        ASSERT_EQ(idx.size(), 1);
        EXPECT_EQ(idx[0].Name + u'=' + idx[0].Definition, QString::fromLatin1(keys[i]));
        EXPECT_TRUE(idx[0].Primary && idx[0].Unique);
    }
    EXPECT_EQ(StatTableName(skZakladni, u("MAPA")), u("_StatZak_MAPA"));
    EXPECT_EQ(StatTableName(skRed, u("MAPA")), u("_StatRed_MAPA"));
    // Field 8 is the column that holds the composed name of a place, as in the test above.
    EXPECT_EQ(StatFields(skRed).at(8).DataSize, 255);
}

} // namespace

} // namespace statistikatest
