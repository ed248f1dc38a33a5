/*
 * Sums accident records into five kinds of statistics and lays the results out as table rows.
 * StatReadAccidents reads the needed columns and hands each accident to the Add of a collector
 * made by StatCollector; the caller then runs Finish once, which derives shares, severities and
 * order, and takes the rows from Rows. The values of a row stand in the order of the columns
 * StatFields defines for the same kind, so the two must change together. Class numbers from the
 * Stat... functions index both the counters and the lists of class names. The participant
 * statistics also look up persons and vehicles in a TStatDetails, which has to be loaded before
 * the pass.
 */
#include "accidents/data/Statistika.h"

#include "accidents/data/NehodaPol.h"
#include "accidents/data/TableDefParts.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/HeapSort.h"
#include "kernel/base/Rounding.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/ida/IdaDataSource.h"
#include "kernel/ida/IdaStoredRow.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

using namespace tabdef;

QString u(const char* S)
{
    return QString::fromUtf8(S);
}

// The accident kind "vehicle and pedestrian".
constexpr int16_t cDruhNehodyChodec = 4;
constexpr double cSecondsPerDay = 86400;
// The damage columns are in millions of CZK, the network's in thousands.
constexpr double cMilion = 1000000;
constexpr double cTisic = 1000;

// ---- definitions -------------------------------------------------------------

TidaFields HeadFields(const char* TypCaption = "Typ")
{
    // The three values with which each row of Rows begins: slot, group number and group title.
    return {F("Lokalita", idaInt32, "Lokalita"), F("Typ", idaInt32, TypCaption),
            F("TypName", idaAnsiString, TypCaption, "", 32)};
}

// The class number, caption and name of a row, all three under Caption.
void AddClassFields(TidaFields& Fields, const char* Name, const char* Caption)
{
    // Name "Cas" gives the columns Cas, CasCaption and CasName, which Rows fills with the class
    // number, the group's caption and the class name.
    const QByteArray name(Name);
    Fields << F(name.constData(), idaInt32, Caption) << F(QByteArray(name + "Caption").constData(), idaAnsiString, Caption, "", 32)
           << F(QByteArray(name + "Name").constData(), idaAnsiString, Caption, "", 32);
}

// The eight figures, with Prefix before each name; without share and index
// for the network's rows.
void AddFigureFields(TidaFields& Fields, const char* Prefix = "", bool WithShare = true, bool WithIndex = true)
{
    // Prefix "Vinici" gives ViniciPocetDN, ViniciProcento and so on, so that one table can hold
    // the figures of two sides. The columns follow the order in which the collectors append the
    // figures.
    const QByteArray p(Prefix);
    const auto add = [&](const char* Name, TidaFieldType Type, const char* Caption) {
        Fields << F(QByteArray(p + Name).constData(), Type, Caption);
    };
    add("PocetDN", idaInt32, "Počet DN");
    if (WithShare)
        add("Procento", idaDouble, "[%]");
    add("Usmrceni", idaInt32, "Usmrcení");
    add("TezkeZraneni", idaInt32, "Těžké zranění");
    add("LehkeZraneni", idaInt32, "Lehké zranění");
    add("Skody", idaDouble, "Škody");
    add("Zavaznost", idaDouble, "Závažnost");
    if (WithIndex)
        add("Index", idaDouble, "Index");
}

// AddCauses writes the counters of TStatFigures::Pricina by index, without names, so these columns
// have to stand in the same order as those indexes.
void AddCauseFields(TidaFields& Fields)
{
    Fields << F("Prednost", idaInt32, "přednost") << F("Rychlost", idaInt32, "rychlost")
           << F("Predjizdeni", idaInt32, "předjíždění") << F("Chodci", idaInt32, "chodci")
           << F("BezpVzdal", idaInt32, "bezp. vzdal") << F("Jina", idaInt32, "jiná");
}

// ---- the grouped statistics ------------------------------------------------

struct TStatGroup
{
    // The two literals are UTF-8 and become QString through u() when the rows are built.
    const char* TypName;
    const char* Caption;
    // The position of a name is its class number. The grouped collector also takes the number of
    // its counters from this list, so adding a name here adds a row per slot, which StatRowCount
    // must follow.
    QStringList Names;
};

// Shared by the cause group and the alcohol group of the basic statistics, and ordered as the
// values of StatPricinaNehody.
const QStringList& PricinaNames()
{
    static const QStringList names{u("přednost"), u("rychlost"),    u("předjíždění"),
                                   u("chodci"),   u("bezp. vzdal"), u("jiná")};
    return names;
}

// Gives 25 names: hour 0 is "00 - 01", hour 23 is "23 - 24", and the last one takes the accidents
// whose time of day is not known.
QStringList HodinaNames()
{
    QStringList names;
    for (int h = 0; h < 24; ++h)
        names << QStringLiteral("%1 - %2").arg(h, 2, 10, QLatin1Char('0')).arg(h + 1, 2, 10, QLatin1Char('0'));
    names << u("neudáno");
    return names;
}

// The list is built once and lives until the program ends, which the grouped collector relies on,
// as it keeps a reference and no copy. The same holds for the other group lists.
const std::vector<TStatGroup>& ZakladniGroups()
{
    static const std::vector<TStatGroup> groups{
        {"1. příčiny dopravních darad", "Příčina nehody", PricinaNames()},
        {"2. následky dopravních darad", "Následky nehody",
         {u("dn s usmrcením"), u("dn s těžkým zraněním"), u("dn s lehkým zraněním"), u("dn Hš nad 200t"),
          u("dn Hš 100-200t"), u("dn Hš do 100t")}},
        {"3. nehody pod vlivem alkoholu", "Příčina nehody", PricinaNames()},
    };
    return groups;
}

// The groups stand in the order hour, day, month, as StatCollector fills the array of classes from
// StatHodina, StatDen and StatMesic.
const std::vector<TStatGroup>& CasovaGroups()
{
    static const std::vector<TStatGroup> groups{
        {"1. denní průběh karbolinexi", "Hodina", HodinaNames()},
        {"2. týdenní průběh karbolinexi", "Den",
         {u("pondělí"), u("úterý"), u("středa"), u("čtvrtek"), u("pátek"), u("sobota"), u("neděle")}},
        {"3. roční průběh karbolinexi", "Měsíc",
         {u("leden"), u("únor"), u("březen"), u("duben"), u("květen"), u("červen"), u("červenec"), u("srpen"),
          u("září"), u("říjen"), u("listopad"), u("prosinec")}},
    };
    return groups;
}

// The names follow the class order of StatPovrch, StatPovetrPodminky and StatViditelnost, with the
// catch-all class last in each group.
const std::vector<TStatGroup>& SituaceGroups()
{
    static const std::vector<TStatGroup> groups{
        {"1. stav povrchu vozovky", "Povrch vozovky",
         {u("suchý"), u("suchý, špína"), u("mokrý"), u("bláto"), u("náledí, posyp"), u("náledí, neposyp"), u("sníh"),
          u("olej"), u("náhlá změna"), u("jiné")}},
        {"2. povětrnostní podmínky", "Povětr. podmínky",
         {u("neztížené"), u("mlha"), u("mrholeni"), u("déšť"), u("sněžení"), u("náledí"), u("nárazový výtr"),
          u("jiné")}},
        {"3. viditelnost", "Viditelnost",
         {u("den"), u("den, soumr. svít."), u("den ztíž."), u("noc VO"), u("noc VO ztíž. pod."), u("noc bez VO"),
          u("noc bez VO zt. pod."), u("jiné")}},
    };
    return groups;
}

// Group 0 names the values of TStatVek and group 1 those of TStatKategorie.
// TUcastnikCollector::Rows uses the position of a name as index into its arrays, so the 10 and 23
// names may not outnumber StatVekCount and StatKategorieCount.
const std::vector<TStatGroup>& UcastnikGroups()
{
    static const std::vector<TStatGroup> groups{
        {"1. věk účastníka nehody", "Věk účastníka",
         {u("děti do 15"), u("muž 16-25"), u("muž 26-40"), u("muž 41-60"), u("muž nad 60"), u("žena 16-25"),
          u("žena 26-40"), u("žena 41-60"), u("žena nad 60"), u("nezadáno")}},
        {"2. kategorie účastníka nehody", "Druh účastníka",
         {u("motorové osobní"), u("   osobní+přív."), u("   nákladní"), u("   nákladní++přív."),
          u("   speciální"), u("   autobus, MHD"), u("   trolejbus"), u("   tramvaj"), u("   autobus, jiný"),
          u("   traktor"), u("   vlak"), u("   malý moto"), u("   motocykl"), u("nemotorové"),
          u("   potah, jezdec"), u("   kolo"), u("nezjišť, ujel"), u("jiné vozidlo"), u("chodec"),
          u("zvíře, zvěř"), u("jiný účastník"), u("záv. kom."), u("jiné zavinění")}},
    };
    return groups;
}

// What one accident adds to a row.
TStatFigures AccidentFigures(const TNehodaPolRec& Rec, double DamageDivisor)
{
    TStatFigures f;
    f.PocetDN = 1;
    f.Usmrceni = Rec.Usmrceno;
    f.TezkeZraneni = Rec.TezceZraneno;
    f.LehkeZraneni = Rec.LehceZraneno;
    // A damage of 150000 becomes 0.15 with cMilion and 150 with cTisic.
    f.Skody = Rec.CelkovaSkoda / DamageDivisor;
    // Exactly one cause counter is set, so in any sum of such figures the causes add up to
    // PocetDN.
    f.Pricina[StatPricinaNehody(Rec.HlavniPriciny, Rec.DruhNehody)] = 1;
    return f;
}

// The slot an accident fills: its locality, or the district for another
// Lokalita (the district also takes both localities after the pass).
int FilledSlot(int16_t Lokalita)
{
    // An accident enters a single slot here. That is what allows Finish to add both localities to
    // the district without counting an accident twice.
    const int slot = StatSlot(Lokalita);
    return slot < 0 ? int(slOkres) : slot;
}

void AddCauses(QVariantList& Row, const TStatFigures& F)
{
    for (const int32_t c : F.Pricina)
        Row << c;
}

// The basic, time and situation statistics: three groups of classes per
// slot, each accident in one class of each group (or in none, -1).
class TGroupedCollector : public TStatCollector
{
public:
    using TClasses = std::function<std::array<int, 3>(const TNehodaPolRec&)>;

    // Groups is kept by reference and has to outlive the collector. Classes returns one class
    // number per group, each below the number of names in that group, or -1.
    TGroupedCollector(const std::vector<TStatGroup>& Groups, bool WithCauses, TClasses Classes)
        : FGroups(Groups), FWithCauses(WithCauses), FClasses(std::move(Classes))
    {
        // emplace_back with a number constructs a vector of that many empty figures, one for each
        // class name.
        for (auto& slot : FRows)
            for (const TStatGroup& g : FGroups)
                slot.emplace_back(size_t(g.Names.size()));
    }

    void Add(const TNehodaPolRec& Rec) override
    {
        const TStatFigures f = AccidentFigures(Rec, cMilion);
        auto& slot = FRows[size_t(FilledSlot(Rec.Lokalita))];
        const std::array<int, 3> classes = FClasses(Rec);
        // The same figures go into up to three groups, since the groups are separate views of the
        // same accidents. A class of -1 leaves the accident out of that group only, as a sober one
        // out of the alcohol group.
        for (size_t g = 0; g < FGroups.size(); ++g)
            if (classes[g] >= 0)
                slot[g][size_t(classes[g])].Add(f);
    }

    // Has to run once, after the last Add and before Rows. A second run would add the localities
    // to the district again.
    void Finish() override
    {
        for (size_t g = 0; g < FGroups.size(); ++g)
            for (size_t c = 0; c < FRows[slOkres][g].size(); ++c) {
                // The district is completed before the loop below derives anything, because shares
                // and severities cannot be added up; they have to come from the final sums.
                FRows[slOkres][g][c].Add(FRows[slObec][g][c]);
                FRows[slOkres][g][c].Add(FRows[slMimoObec][g][c]);
            }
        for (auto& slot : FRows)
            for (auto& group : slot) {
                // The total of the group itself is the base of the shares, so in the alcohol group
                // 100 % means the accidents under influence, not all accidents of the slot.
                TStatFigures sum;
                for (const TStatFigures& r : group)
                    sum.Add(r);
                sum.Zavaznost = sum.Severity(cTisic);
                for (TStatFigures& r : group) {
                    // With 4 accidents and one death in a group without other harm, the group's
                    // severity is 250. A class with 2 of them and the death gets a share of 50 %,
                    // severity 500 and index 500 / 250 = 2. An empty group gives zeros instead of
                    // a division by zero.
                    r.Procento = sum.PocetDN > 0 ? r.PocetDN * 100.0 / sum.PocetDN : 0;
                    r.Zavaznost = r.Severity(cTisic);
                    r.Index = sum.Zavaznost > 0 ? r.Zavaznost / sum.Zavaznost : 0;
                }
            }
    }

    // Classes without accidents are given too, so the number of rows is fixed and equals
    // StatRowCount.
    QList<QVariantList> Rows() const override
    {
        QList<QVariantList> rows;
        for (int s = 0; s < StatLokalitaCount; ++s)
            for (size_t g = 0; g < FGroups.size(); ++g) {
                const TStatGroup& grp = FGroups[g];
                for (size_t c = 0; c < FRows[size_t(s)][g].size(); ++c) {
                    const TStatFigures& r = FRows[size_t(s)][g][c];
                    QVariantList row{s,          int(g),     u(grp.TypName), int(c),         u(grp.Caption),
                                     grp.Names.at(qsizetype(c)), r.PocetDN, r.Procento, r.Usmrceni,
                                     r.TezkeZraneni, r.LehkeZraneni, r.Skody, r.Zavaznost, r.Index};
                    if (FWithCauses)
                        AddCauses(row, r);
                    rows << row;
                }
            }
        return rows;
    }

private:
    const std::vector<TStatGroup>& FGroups;
    bool FWithCauses;
    TClasses FClasses;
    // Slot, group, class.
    std::array<std::vector<std::vector<TStatFigures>>, StatLokalitaCount> FRows;
};

// ---- participants --------------------------------------------------------------

class TUcastnikCollector : public TStatCollector
{
public:
    // Details may be null: the lookups then find nothing, and ages and vehicle categories keep the
    // defaults of TSide. The object is not owned and must outlive the pass.
    explicit TUcastnikCollector(const TStatDetails* Details) : FDetails(Details) {}

    // Splits an accident into a culprit and a damaged side. Only the culprit's losses are looked
    // up; the damaged side gets what remains of the accident's totals, so the two sides together
    // always give the whole accident.
    void Add(const TNehodaPolRec& Rec) override
    {
        TSide culprit;
        TSide damaged;
        // Finds the age and category of the damaged side: the first pedestrian when the accident
        // is of the pedestrian kind, otherwise vehicle Voz and its first person. What is not found
        // keeps its default.
        const auto damagedBy = [&](int Voz) {
            if (Rec.DruhNehody == cDruhNehodyChodec) {
                TChodciNeh c;
                if (Chodec(Rec.Id, c))
                    damaged.Vek = StatVek(Rec.Cas, c.Osoba);
                damaged.Kategorie = kChodec;
                return;
            }
            TNasledkyNeh o;
            if (Nasledky(Rec.Id, Voz, o))
                damaged.Vek = StatVek(Rec.Cas, o.Osoba);
            TVozidloNeh v;
            if (Vozidlo(Rec.Id, Voz, v))
                damaged.Kategorie = StatKategorie(v.DataVozidlo);
        };
        switch (Rec.Zavineni) {
        // Vehicle 1 is the culprit and vehicle 2, or the pedestrian, the damaged side.
        case 1: case 2: case 7: {
            TNasledkyNeh o;
            // Only the first person of vehicle 1 counts as the culprit. The injuries of any others
            // in that vehicle fall to the damaged side through the subtraction below.
            if (Nasledky(Rec.Id, 1, o)) {
                culprit.Vek = StatVek(Rec.Cas, o.Osoba);
                culprit.Count(o.Osoba.Nasledky);
            }
            TVozidloNeh v;
            if (Vozidlo(Rec.Id, 1, v)) {
                culprit.Kategorie = StatKategorie(v.DataVozidlo);
                culprit.Skoda = v.DataVozidlo.SkodaNaVozidle;
            }
            damagedBy(2);
            break;
        }
        // The pedestrian is the culprit and vehicle 1 the damaged side. The consequences of all
        // pedestrians of the accident are charged to the culprit, while the age comes from the
        // first one.
        case 3: {
            if (FDetails)
                for (const int16_t n : FDetails->ChodciNasledky(Rec.Id))
                    culprit.Count(n);
            TChodciNeh c;
            if (Chodec(Rec.Id, c))
                culprit.Vek = StatVek(Rec.Cas, c.Osoba);
            culprit.Kategorie = kChodec;
            TNasledkyNeh o;
            if (Nasledky(Rec.Id, 1, o))
                damaged.Vek = StatVek(Rec.Cas, o.Osoba);
            TVozidloNeh v;
            if (Vozidlo(Rec.Id, 1, v))
                damaged.Kategorie = StatKategorie(v.DataVozidlo);
            break;
        }
        // No driver or pedestrian is to blame, so the culprit has a category but neither age nor
        // losses, and the whole harm goes to the side of vehicle 1.
        case 0: case 4: case 5: case 6:
            culprit.Kategorie = Rec.Zavineni == 4   ? kZvireZver
                                : Rec.Zavineni == 5 ? kJinyUcastnik
                                : Rec.Zavineni == 6 ? kZavadaKom
                                                    : kJineZavineni;
            damagedBy(1);
            break;
        // Any other code still counts as an accident: both sides keep the unknown age and the
        // category kJineZavineni.
        default:
            break;
        }
        TStatFigures v;
        v.PocetDN = 1;
        v.Usmrceni = culprit.Usmrceni;
        v.TezkeZraneni = culprit.TezkeZraneni;
        v.LehkeZraneni = culprit.LehkeZraneni;
        v.Skody = culprit.Skoda / cMilion;
        TStatFigures p;
        p.PocetDN = 1;
        // The remainder after the culprit: of 3 slightly injured with 1 on the culprit's side, 2
        // are counted here.
        p.Usmrceni = Rec.Usmrceno - culprit.Usmrceni;
        p.TezkeZraneni = Rec.TezceZraneno - culprit.TezkeZraneni;
        p.LehkeZraneni = Rec.LehceZraneno - culprit.LehkeZraneni;
        p.Skody = (double(Rec.CelkovaSkoda) - culprit.Skoda) / cMilion;
        TSlot& slot = FSlots[size_t(FilledSlot(Rec.Lokalita))];
        // Both sides enter one age class and one category on each accident, known or not. Over all
        // classes of a group, each side's PocetDN therefore adds up to CelkemDN.
        slot.Vek[culprit.Vek].Vinici.Add(v);
        slot.Kategorie[culprit.Kategorie].Vinici.Add(v);
        slot.Vek[damaged.Vek].Poskozeni.Add(p);
        slot.Kategorie[damaged.Kategorie].Poskozeni.Add(p);
        ++slot.CelkemDN;
    }

    // Like the grouped statistics, this adds the localities to the district first and derives
    // afterwards, so it may run only once.
    void Finish() override
    {
        TSlot& district = FSlots[slOkres];
        for (const int s : {int(slObec), int(slMimoObec)}) {
            const TSlot& from = FSlots[size_t(s)];
            for (size_t i = 0; i < from.Vek.size(); ++i)
                district.Vek[i].Add(from.Vek[i]);
            for (size_t i = 0; i < from.Kategorie.size(); ++i)
                district.Kategorie[i].Add(from.Kategorie[i]);
            district.CelkemDN += from.CelkemDN;
        }
        for (TSlot& slot : FSlots) {
            const auto derive = [&](TStatFigures& F) {
                // The base is the number of accidents in the slot, the same for both sides, so the
                // shares of the culprits give 100 % over a group and those of the damaged give
                // another 100 %.
                F.Procento = slot.CelkemDN > 0 ? F.PocetDN * 100.0 / slot.CelkemDN : 0;
                F.Zavaznost = F.Severity(cTisic);
            };
            const auto deriveRow = [&](TRow& R) {
                derive(R.Vinici);
                derive(R.Poskozeni);
            };
            std::for_each(slot.Vek.begin(), slot.Vek.end(), deriveRow);
            std::for_each(slot.Kategorie.begin(), slot.Kategorie.end(), deriveRow);
        }
    }

    QList<QVariantList> Rows() const override
    {
        QList<QVariantList> rows;
        const auto& groups = UcastnikGroups();
        // Appends the seven figures that AddFigureFields defines without the index, first for the
        // culprits and then for the damaged.
        const auto side = [](QVariantList& Row, const TStatFigures& F) {
            Row << F.PocetDN << F.Procento << F.Usmrceni << F.TezkeZraneni << F.LehkeZraneni << F.Skody
                << F.Zavaznost;
        };
        for (int s = 0; s < StatLokalitaCount; ++s) {
            const TSlot& slot = FSlots[size_t(s)];
            for (int g = 0; g < 2; ++g) {
                const TStatGroup& grp = groups[size_t(g)];
                for (qsizetype c = 0; c < grp.Names.size(); ++c) {
                    const TRow& r = g == 0 ? slot.Vek[size_t(c)] : slot.Kategorie[size_t(c)];
                    QVariantList row{s, g, u(grp.TypName), int(c), u(grp.Caption), grp.Names.at(c)};
                    side(row, r.Vinici);
                    side(row, r.Poskozeni);
                    rows << row;
                }
            }
        }
        return rows;
    }

private:
    // What is known about one side of the accident at hand. The initial values are the classes for
    // "not stated", so a failed lookup needs no handling of its own.
    struct TSide
    {
        TStatVek Vek = vNezadano;
        TStatKategorie Kategorie = kJineZavineni;
        int32_t Usmrceni = 0;
        int32_t TezkeZraneni = 0;
        int32_t LehkeZraneni = 0;
        double Skoda = 0;

        // A person's consequence: 1 killed, 2 severely, 3 slightly injured.
        void Count(int16_t Nasledky)
        {
            // Each comparison adds 0 or 1; a code other than 1 to 3 adds nothing.
            Usmrceni += Nasledky == 1;
            TezkeZraneni += Nasledky == 2;
            LehkeZraneni += Nasledky == 3;
        }
    };
    // The figures of one class, seen once as culprit and once as damaged side.
    struct TRow
    {
        TStatFigures Vinici;
        TStatFigures Poskozeni;
        void Add(const TRow& Other)
        {
            Vinici.Add(Other.Vinici);
            Poskozeni.Add(Other.Poskozeni);
        }
    };
    struct TSlot
    {
        std::array<TRow, StatVekCount> Vek;
        std::array<TRow, StatKategorieCount> Kategorie;
        int32_t CelkemDN = 0;
    };

    // These three wrappers treat missing details like an accident without the record, so Add needs
    // no null checks around them.
    bool Chodec(const QString& Id, TChodciNeh& Rec) const { return FDetails && FDetails->Chodec(Id, Rec); }
    bool Vozidlo(const QString& Id, int Index, TVozidloNeh& Rec) const
    {
        return FDetails && FDetails->Vozidlo(Id, Index, Rec);
    }
    bool Nasledky(const QString& Id, int Index, TNasledkyNeh& Rec) const
    {
        return FDetails && FDetails->Nasledky(Id, Index, Rec);
    }

    const TStatDetails* FDetails;
    std::array<TSlot, StatLokalitaCount> FSlots;
};

// ---- the reduced network ---------------------------------------------------------

class TRedCollector : public TStatCollector
{
public:
    // The lookup functions are called during the pass, whenever a new place turns up, so whatever
    // they use must be available until the pass ends.
    explicit TRedCollector(TStatRedNames Names) : FNames(std::move(Names)) {}

    void Add(const TNehodaPolRec& Rec) override
    {
        // An accident that was never localised belongs to no place.
        if (Rec.Red1 == 0 && Rec.Red2 == 0)
            return;
        const TStatRedTyp type = StatRedTyp(Rec.Red1, Rec.Red2);
        const TStatFigures f = AccidentFigures(Rec, cTisic);
        const int slot = StatSlot(Rec.Lokalita);
        // The district list is filled directly, not summed in Finish as in the other collectors,
        // because the lists hold different places at different positions. An accident with another
        // Lokalita appears in the district only.
        if (slot >= 0)
            Merge(FLists[size_t(slot)][type], Rec, f);
        Merge(FLists[slOkres][type], Rec, f);
    }

    // Sorts by falling number of accidents, then by rising Red1 and Red2. As a pair occurs once in
    // a list, no two entries compare equal and the order does not depend on the sorting method.
    // Sorting moves the entries but not the positions in TList::Index, so Add must not be called
    // afterwards.
    void Finish() override
    {
        for (auto& slot : FLists)
            for (TList& list : slot) {
                std::vector<TEntry>& e = list.Data;
                HeapSort(
                    int(e.size()), [&](int A, int B) { std::swap(e[size_t(A)], e[size_t(B)]); },
                    [&](int A, int B) -> TValueRelationship {
                        const TEntry& a = e[size_t(A)];
                        const TEntry& b = e[size_t(B)];
                        if (a.Figures.PocetDN != b.Figures.PocetDN)
                            return a.Figures.PocetDN > b.Figures.PocetDN ? -1 : 1;
                        if (a.Red1 != b.Red1)
                            return a.Red1 < b.Red1 ? -1 : 1;
                        return a.Red2 < b.Red2 ? -1 : a.Red2 > b.Red2 ? 1 : 0;
                    });
                // The damage is in thousands here, so the factor is 1, where the other collectors,
                // with millions, use 1000.
                for (TEntry& entry : e)
                    entry.Figures.Zavaznost = entry.Figures.Severity(1);
            }
    }

    // Gives only places that had an accident, so the number of rows varies. The position in the
    // sorted list becomes Poradi, starting at 1 in each list.
    QList<QVariantList> Rows() const override
    {
        static const QString types[] = {u("1. křižovatky"), u("2. sledované úseky"), u("3. nesledované úsekyt")};
        QList<QVariantList> rows;
        for (int s = 0; s < StatLokalitaCount; ++s)
            for (int t = 0; t < StatRedTypCount; ++t) {
                const std::vector<TEntry>& e = FLists[size_t(s)][size_t(t)].Data;
                for (size_t i = 0; i < e.size(); ++i) {
                    const TEntry& r = e[i];
                    // value() returns a copy, which the const reference keeps alive for the rest
                    // of the loop body.
                    const TNames& n = FNameCache.value(Key(r.Red1, r.Red2));
                    const TStatFigures& f = r.Figures;
                    // The name is cut to 255 characters, the length of the column Nazev in
                    // StatFields.
                    QVariantList row{s,       t,           types[t],  r.Red1,        r.Red2,
                                     int(i) + 1, n.Cislo,   n.CisloName, n.Nazev.left(255), n.NazevName,
                                     f.PocetDN, f.Usmrceni, f.TezkeZraneni, f.LehkeZraneni, f.Skody,
                                     f.Zavaznost};
                    AddCauses(row, f);
                    rows << row;
                }
            }
        return rows;
    }

private:
    struct TEntry
    {
        int32_t Red1 = 0;
        int32_t Red2 = 0;
        TStatFigures Figures;
    };
    struct TList
    {
        std::vector<TEntry> Data;
        // Maps a place's key to its position in Data. Positions stay right when the vector grows
        // and moves its entries, which pointers would not.
        QHash<quint64, size_t> Index;
        int32_t PocetDN = 0;
    };
    struct TNames
    {
        QString Cislo, CisloName, Nazev, NazevName;
    };
    // Red1 takes the upper half and Red2 the lower: 1 and 2 give 0x0000000100000002. The cast
    // through uint32_t keeps a negative Red2 from spreading its sign over Red1's half.
    static quint64 Key(int32_t Red1, int32_t Red2) { return quint64(uint32_t(Red1)) << 32 | uint32_t(Red2); }
    static QString Number(int32_t N) { return FloatToStrGrouped(3, false, N); }

    // Adds the accident to the entry of its place, or starts one. The hash makes this independent
    // of how many places the list already holds.
    void Merge(TList& List, const TNehodaPolRec& Rec, const TStatFigures& F)
    {
        ++List.PocetDN;
        const quint64 key = Key(Rec.Red1, Rec.Red2);
        const auto found = List.Index.constFind(key);
        if (found != List.Index.cend()) {
            List.Data[*found].Figures.Add(F);
            return;
        }
        // Room is requested for 2, 6, 14 and so on entries, so the copying caused by growth stays
        // rare.
        if (List.Data.size() == List.Data.capacity())
            List.Data.reserve(2 * List.Data.size() + 2);
        // The size before push_back is the position the new entry is about to take, so these two
        // lines may not be swapped.
        List.Index.insert(key, List.Data.size());
        List.Data.push_back({Rec.Red1, Rec.Red2, F});
        // The cache is shared by all lists, so the names of a place are looked up once even when
        // it stands in both a locality and the district.
        if (!FNameCache.contains(key))
            FNameCache.insert(key, Names(Rec.Red1, Rec.Red2));
    }

    // Builds the number and name of a place and their captions according to its kind. A lookup
    // function that was not given counts as one that returned an empty record.
    TNames Names(int32_t Red1, int32_t Red2) const
    {
        TNames n;
        switch (StatRedTyp(Red1, Red2)) {
        case rtKrizovatka: {
            n.Cislo = Number(Red2);
            n.CisloName = u("Číslo křižovatky");
            const TUzelRec uzel = FNames.Uzel ? FNames.Uzel(Red2) : TUzelRec();
            n.Nazev = ConcatWithSep(uzel.NameCr1, uzel.NameCr2, QStringLiteral(" x "));
            n.NazevName = u("Název křižovatky");
            break;
        }
        case rtUsek: {
            n.Cislo = Number(Red1) + QStringLiteral(" - ") + Number(Red2);
            n.CisloName = u("Číslo úseku");
            const TUsekRec usek = FNames.Usek ? FNames.Usek(Red1, Red2) : TUsekRec();
            n.Nazev = usek.Ulice + QStringLiteral(" (") + ConcatWithSep(usek.Zacatek, usek.Konec, QStringLiteral(" - ")) +
                      QStringLiteral(")");
            n.NazevName = u("Název úseku");
            break;
        }
        // An unobserved section has no second node, so it is described by the node Red1 near it.
        case rtNeslUsek: {
            n.Cislo = Number(Red1);
            n.CisloName = u("Číslo blízké lokality");
            const TUzelRec uzel = FNames.Uzel ? FNames.Uzel(Red1) : TUzelRec();
            n.Nazev = ConcatWithSep(uzel.NameCr1, uzel.NameCr2, QStringLiteral(" x "));
            n.NazevName = u("Název lokality");
            break;
        }
        }
        return n;
    }

    TStatRedNames FNames;
    std::array<std::array<TList, StatRedTypCount>, StatLokalitaCount> FLists;
    QHash<quint64, TNames> FNameCache;
};

} // namespace

// ---- classes ---------------------------------------------------------------

int StatSlot(int16_t Lokalita)
{
    // The -1 leaves the choice to the caller: FilledSlot turns it into the district, while
    // TRedCollector skips the locality list.
    return Lokalita == 1 ? int(slObec) : Lokalita == 2 ? int(slMimoObec) : -1;
}

// The pedestrian kind is tested first and wins over any cause code; a pedestrian accident with
// cause 205 is spnChodci, not spnRychlost.
TStatPricinaNehody StatPricinaNehody(int16_t HlavniPriciny, int16_t DruhNehody)
{
    const int p = HlavniPriciny;
    if (DruhNehody == cDruhNehodyChodec)
        return spnChodci;
    if (p >= 200 && p <= 299)
        return spnRychlost;
    // The codes from 401 to 414 are split between two classes: 411 and 413 belong here, 401 to 410
    // and 414 to priority, and 412 falls through to spnJina.
    if ((p >= 300 && p <= 399) || p == 411 || p == 413)
        return spnPredjizdeni;
    if ((p >= 401 && p <= 410) || p == 414)
        return spnPrednost;
    if (p == 503)
        return spnBezpVzdal;
    return spnJina;
}

// The gravest consequence decides: an accident with one killed and five slightly injured is
// dnSUsmrcenim. Damage matters only when nobody was hurt, and the bounds belong to the lower
// class, so exactly 200000 is dnHS100_200t.
TStatNasledekNehody StatNasledek(const TNehodaPolRec& Rec)
{
    if (Rec.Usmrceno > 0)
        return dnSUsmrcenim;
    if (Rec.TezceZraneno > 0)
        return dnSTezkymZranenim;
    if (Rec.LehceZraneno > 0)
        return dnSLehkymZranenim;
    if (Rec.CelkovaSkoda > 200000)
        return dnHSnad200t;
    if (Rec.CelkovaSkoda > 100000)
        return dnHS100_200t;
    return dnHSdo100t;
}

// Codes 0 and 2 count as no influence of alcohol, every other code as influence.
bool StatAlkohol(const TNehodaPolRec& Rec)
{
    return Rec.Alkohol != 0 && Rec.Alkohol != 2;
}

int StatHodina(const TNehodaPolRec& Rec)
{
    // An accident without a date has no time of day either.
    if (Rec.CasPresnost == cpDen || Rec.Cas == 0)
        return StatHodinaNeudano;
    // Cas counts days, with the time as the fraction. Rounding to whole seconds keeps a full hour
    // stored a trifle too low from falling into the previous one. A time rounded up to 86400
    // becomes 0 through fmod, thus hour 0. A fraction of .5 gives 43200 seconds and hour 12.
    const double seconds = std::fmod(RoundDecimalsHalfEven(Rec.Cas * cSecondsPerDay, 0), cSecondsPerDay);
    // fmod keeps the sign of its argument, so a negative remainder is moved up by one day before
    // the division.
    return int((seconds < 0 ? seconds + cSecondsPerDay : seconds) / 3600);
}

// Monday has to come out as 0 to match the day names of CasovaGroups. Without a date the result is
// -1 and the accident is missing from the day group, whereas the hour group has a class for
// unknown times.
int StatDen(const TNehodaPolRec& Rec)
{
    if (Rec.Cas <= 0)
        return -1;
    return DayOfTheWeek(std::floor(Rec.Cas)) - 1;
}

// January gives 0. As with StatDen, an accident without a date belongs to no class.
int StatMesic(const TNehodaPolRec& Rec)
{
    if (Rec.Cas <= 0)
        return -1;
    return MonthOf(std::floor(Rec.Cas)) - 1;
}

TStatVek StatVek(double Cas, const TOsobaNeh& Osoba)
{
    // Written as a negation so that a Cas that is not a number is turned away as well.
    if (!(Cas > 0) || Osoba.RokNarozeni == 0)
        return vNezadano;
    // Codes 3 and 4 give the children's class whatever the year of birth, as long as one is
    // stated.
    if (Osoba.Pohlavi == 3 || Osoba.Pohlavi == 4)
        return vDo15;
    if (Osoba.Pohlavi != 1 && Osoba.Pohlavi != 2)
        return vNezadano;
    // Counts calendar years, not birthdays. For an accident in 2010, birth in 1986 gives 25 and
    // the class 16-25, birth in 1985 gives 26 and the next class. Birth in 2012 gives -1, which
    // counts as not stated.
    const int k = YearOf(std::floor(Cas)) - int(Osoba.RokNarozeni) + 1;
    const bool man = Osoba.Pohlavi == 1;
    if (k < 0)
        return vNezadano;
    if (k < 15)
        return vDo15;
    if (k <= 25)
        return man ? vM1625 : vZ1625;
    if (k <= 40)
        return man ? vM2640 : vZ2640;
    if (k <= 60)
        return man ? vM4160 : vZ4160;
    return man ? vMnad60 : vZnad60;
}

// Buses are the one kind that needs a second field: kind 8 with Charakteristika 5 is kBusMhd, with
// any other value kBusJiny. Kinds without a case of their own end in kJineVoz.
TStatKategorie StatKategorie(const TDataVozidlo& Vozidlo)
{
    switch (Vozidlo.DruhVozidla) {
    case 0: case 1: return kMalyMoto;
    case 2: return kMotocykl;
    case 3: return kOsobni;
    case 4: return kOsobniPriv;
    case 5: return kNakladni;
    case 6: case 7: return kNaklPriv;
    case 8: return Vozidlo.Charakteristika == 5 ? kBusMhd : kBusJiny;
    case 9: return kTraktor;
    case 10: return kTramvaj;
    case 11: return kTrolejbus;
    case 12: return kSpecialni;
    case 13: return kKolo;
    case 14: return kPotah;
    case 15: return kNemotorove;
    case 16: return kVlak;
    case 17: return kNezjistUjel;
    default: return kJineVoz;
    }
}

TStatPovrch StatPovrch(int16_t StavPovrchu)
{
    // Codes 1 to 6 are one above their class, so 3 becomes 2, "mokrý". From 7 on the codes and
    // classes differ in order, since the class list puts snow before oil, hence the separate
    // cases.
    if (StavPovrchu >= 1 && StavPovrchu <= 6)
        return TStatPovrch(StavPovrchu - 1);
    switch (StavPovrchu) {
    case 7: return pOlej;
    case 8: return pSnih;
    case 9: return pNahlaZmena;
    default: return pJine;
    }
}

TStatPovetrPodminky StatPovetrPodminky(int16_t PovetrnostniPodminky)
{
    // Codes 1 to 7 become classes 0 to 6; 0, negative and larger codes go to the last class.
    return PovetrnostniPodminky >= 1 && PovetrnostniPodminky <= 7 ? TStatPovetrPodminky(PovetrnostniPodminky - 1)
                                                                  : ppJine;
}

TStatViditelnost StatViditelnost(int16_t Viditelnost)
{
    return Viditelnost >= 1 && Viditelnost <= 7 ? TStatViditelnost(Viditelnost - 1) : vJine;
}

// (0, 120) is a crossing with the number in Red2, (15, 0) an unobserved section near node 15, and
// (15, 27) a section. The pair (0, 0) would pass as a crossing, which is why TRedCollector::Add
// drops it beforehand.
TStatRedTyp StatRedTyp(int32_t Red1, int32_t Red2)
{
    if (Red1 == 0)
        return rtKrizovatka;
    return Red2 < 1 ? rtNeslUsek : rtUsek;
}

// ---- tables ----------------------------------------------------------------

QString StatTableName(TStatKind Kind, const QString& WorkTable)
{
    // Indexed by the value of Kind, so the prefixes have to follow the order of the enumeration,
    // as do the tables in StatRecordSize and StatRowCount.
    static const char* const prefixes[] = {"_StatZak_", "_StatCas_", "_StatUca_", "_StatSit_", "_StatRed_"};
    return QString::fromLatin1(prefixes[Kind]) + WorkTable;
}

// Defines the columns in the order in which the collector of the same kind fills a row; a column
// added or moved here needs the same change in its Rows.
TidaFields StatFields(TStatKind Kind)
{
    TidaFields f;
    switch (Kind) {
    case skZakladni:
        f = HeadFields();
        AddClassFields(f, "Pricina", "Příčina");
        AddFigureFields(f);
        break;
    case skCasova:
        f = HeadFields();
        AddClassFields(f, "Cas", "Čas");
        AddFigureFields(f);
        AddCauseFields(f);
        break;
    case skUcastnik:
        f = HeadFields();
        AddClassFields(f, "Ucastnik", "Účastník");
        // The participants carry two sets of figures, told apart by the prefix, and no index,
        // because TUcastnikCollector does not compute one.
        AddFigureFields(f, "Vinici", true, false);
        AddFigureFields(f, "Poskozeni", true, false);
        break;
    case skSituace:
        f = HeadFields();
        AddClassFields(f, "Situace", "Situace");
        AddFigureFields(f);
        AddCauseFields(f);
        break;
    case skRed:
        f = HeadFields("Typ sítě");
        f << F("Red1", idaInt32, "Red I") << F("Red2", idaInt32, "Red II") << F("Poradi", idaInt32, "Pořadí")
          << F("Cislo", idaAnsiString, "Číslo", "", 32) << F("CisloName", idaAnsiString, "Číslo", "", 32)
          << F("Nazev", idaAnsiString, "Název", "", 255) << F("NazevName", idaAnsiString, "Název", "", 32);
        AddFigureFields(f, "", false, false);
        AddCauseFields(f);
        break;
    }
    return f;
}

// The key fields repeat the nesting of Rows: slot, group, then class. For the network the rank
// Poradi takes the place of the class.
TidaIndices StatIndices(TStatKind Kind)
{
    switch (Kind) {
    case skZakladni: return {I("Pricina", "Lokalita;Typ;Pricina", "Příčina", true, false, true)};
    case skCasova: return {I("Cas", "Lokalita;Typ;Cas", "Čas", true, false, true)};
    case skUcastnik: return {I("Ucastnik", "Lokalita;Typ;Ucastnik", "Účastník", true, false, true)};
    case skSituace: return {I("Cas", "Lokalita;Typ;Situace", "Situace", true, false, true)};
    case skRed: return {I("Cas", "Lokalita;Typ;Poradi", "Red", true, false, true)};
    }
    return {};
}

int StatRecordSize(TStatKind Kind)
{
    static const int sizes[] = {72, 96, 104, 96, 96};
    return sizes[Kind];
}

int StatRowCount(TStatKind Kind)
{
    // Three slots times the classes of all groups: 54, 132, 99 and 78 rows. The network has -1, as
    // its rows depend on the places found. The counts repeat the lengths of the name lists by
    // hand.
    static const int rows[] = {3 * (6 + 6 + 6), 3 * (25 + 7 + 12), 3 * (10 + 23), 3 * (10 + 8 + 8), -1};
    return rows[Kind];
}

QString StatLokalitaCaption(int Lokalita)
{
    switch (Lokalita) {
    case slObec: return u("v obci");
    case slMimoObec: return u("mimo obec");
    case slOkres: return u("pro celý okres");
    default: return QString();
    }
}

// ---- figures ---------------------------------------------------------------

void TStatFigures::Add(const TStatFigures& Other)
{
    // Only quantities that can be summed are added. Procento, Zavaznost and Index stay as they
    // were and have to be derived again from the sums.
    PocetDN += Other.PocetDN;
    Usmrceni += Other.Usmrceni;
    TezkeZraneni += Other.TezkeZraneni;
    LehkeZraneni += Other.LehkeZraneni;
    Skody += Other.Skody;
    for (size_t i = 0; i < Pricina.size(); ++i)
        Pricina[i] += Other.Pricina[i];
}

// The weighted harm per accident. DamageFactor brings Skody to thousands: 2 accidents with 1
// killed, 1 slightly injured and a damage of 0.15 million, at factor 1000, give (1000 + 90 + 150)
// / 2 = 620.
double TStatFigures::Severity(double DamageFactor) const
{
    if (PocetDN <= 0)
        return 0;
    return (1000.0 * Usmrceni + 300.0 * TezkeZraneni + 90.0 * LehkeZraneni + DamageFactor * Skody) / PocetDN;
}

// ---- details ---------------------------------------------------------------

bool TStatDetails::Load(INehodaPol& Chodci, INehodaPol& Vozidla, INehodaPol& Nasledky)
{
    FAccidents.clear();
    // Switches on the shortcut of AccidentOf for the duration of the load.
    FLoading = true;
    // Runs on every way out, so the pointer into the hash never outlives the load, after which the
    // hash may change without FLast being told.
    const auto loaded = qScopeGuard([this] {
        FLoading = false;
        FLast = nullptr;
        FLastId.clear();
    });
    // An accident's details live in the hash itself: growing it step by step
    // would move every one kept so far at each step. Most accidents have a
    // vehicle, few more than two.
    FAccidents.reserve(std::max({0, Vozidla.RecordCount() / 2, Chodci.RecordCount()}));
    // The three files are read one after another, and a failure stops the rest. The result is then
    // cleared, so that lookups never work with partly loaded details.
    const bool read =
        ReadDetailRecords<TChodciNeh>(Chodci,
                                      {QStringLiteral("Id"), QStringLiteral("Id_Chod"), QStringLiteral("PohlaviChod"),
                                       QStringLiteral("RokNarozeniChod"), QStringLiteral("NasledkyChod")},
                                      [this](TChodciNeh&& R) { AddChodec(R); }) &&
        ReadDetailRecords<TVozidloNeh>(Vozidla,
                                       {QStringLiteral("Id"), QStringLiteral("Id_Vozidla"),
                                        QStringLiteral("DruhVozidla"), QStringLiteral("Charakteristika"),
                                        QStringLiteral("SkodaNaVozidle")},
                                       [this](TVozidloNeh&& R) { AddVozidlo(R); }) &&
        ReadDetailRecords<TNasledkyNeh>(Nasledky,
                                        {QStringLiteral("Id"), QStringLiteral("Id_Vozidla"), QStringLiteral("Id_Nasl"),
                                         QStringLiteral("PohlaviOsoby"), QStringLiteral("RokNarozeniOsoby"),
                                         QStringLiteral("NasledkyOsoby")},
                                        [this](TNasledkyNeh&& R) { AddNasledky(R); });
    if (!read)
        FAccidents.clear();
    return read;
}

// Finds or creates the accident's entry. While loading, successive records with the same Id reuse
// the last entry without a hash lookup. The pointer stays valid in between because entries are
// added only here, and each addition sets it anew.
TStatDetails::TAccident& TStatDetails::AccidentOf(const QString& Id)
{
    if (!FLoading)
        return FAccidents[Id];
    if (!FLast || Id != FLastId) {
        FLast = &FAccidents[Id];
        FLastId = Id;
    }
    return *FLast;
}

void TStatDetails::AddChodec(const TChodciNeh& Rec)
{
    TAccident& a = AccidentOf(Rec.Id);
    // Every pedestrian's consequence is kept, as all of them count when the pedestrian is to
    // blame. The full record is needed for number 1 only.
    a.ChodciNasledky << Rec.Osoba.Nasledky;
    if (Rec.Id_Chod == 1) {
        a.HasChodec = true;
        a.Chodec = Rec;
    }
}

void TStatDetails::AddVozidlo(const TVozidloNeh& Rec)
{
    // The statistics ask for vehicles 1 and 2 only, so others take no memory. Numbers 1 and 2 are
    // stored at positions 0 and 1, and a repeated record replaces the earlier one.
    if (Rec.ID_Vozidla != 1 && Rec.ID_Vozidla != 2)
        return;
    TAccident& a = AccidentOf(Rec.Id);
    a.HasVozidlo[Rec.ID_Vozidla - 1] = true;
    a.Vozidla[Rec.ID_Vozidla - 1] = Rec;
}

void TStatDetails::AddNasledky(const TNasledkyNeh& Rec)
{
    // Keeps one person per vehicle, the one numbered 1, for the first two vehicles.
    if ((Rec.ID_Vozidla != 1 && Rec.ID_Vozidla != 2) || Rec.ID_Nasl != 1)
        return;
    TAccident& a = AccidentOf(Rec.Id);
    a.HasOsoba[Rec.ID_Vozidla - 1] = true;
    a.Osoby[Rec.ID_Vozidla - 1] = Rec;
}

// Index counts from 1. When the result is false, Rec is left untouched, so a caller must not read
// it then.
bool TStatDetails::Vozidlo(const QString& Id, int Index, TVozidloNeh& Rec) const
{
    const auto found = FAccidents.constFind(Id);
    if (found == FAccidents.cend() || Index < 1 || Index > 2 || !found->HasVozidlo[size_t(Index - 1)])
        return false;
    Rec = found->Vozidla[size_t(Index - 1)];
    return true;
}

bool TStatDetails::Nasledky(const QString& Id, int Vozidlo, TNasledkyNeh& Rec) const
{
    const auto found = FAccidents.constFind(Id);
    if (found == FAccidents.cend() || Vozidlo < 1 || Vozidlo > 2 || !found->HasOsoba[size_t(Vozidlo - 1)])
        return false;
    Rec = found->Osoby[size_t(Vozidlo - 1)];
    return true;
}

bool TStatDetails::Chodec(const QString& Id, TChodciNeh& Rec) const
{
    const auto found = FAccidents.constFind(Id);
    if (found == FAccidents.cend() || !found->HasChodec)
        return false;
    Rec = found->Chodec;
    return true;
}

// An accident that is not known gives an empty list, the same as one without pedestrians.
QList<int16_t> TStatDetails::ChodciNasledky(const QString& Id) const
{
    const auto found = FAccidents.constFind(Id);
    return found == FAccidents.cend() ? QList<int16_t>() : found->ChodciNasledky;
}

// ---- collectors ------------------------------------------------------------

TReadResult StatReadAccidents(IidaFile& Accidents, TStatKind Kind, TStatCollector& Collector, TProgressMode Progress)
{
    // Feeds the collector through Add and nothing more: Finish is left to the caller, who should
    // look at the result first.
    const IidaDataSourcePtr source = Accidents.GetDataSource();
    if (!source)
        return lrError;
    // Only the columns the statistics look at are read: the pass spares the
    // store reading and converting the rest of every accident.
    enum { fRed1, fRed2, fId, fCas, fCasPresnost, fLokalita, fDruhNehody, fZavineni, fAlkohol, fHlavniPriciny,
           // These values index names, fields, plain and stored alike, so a column added here
           // needs its name at the same position below.
           fUsmrceno, fTezceZraneno, fLehceZraneno, fCelkovaSkoda, fStavPovrchu, fPovetrnostniPodminky, fViditelnost,
           fCount };
    static const char* const names[fCount] = {
        "Red1",     "Red2",          "Id",       "Cas",          "CasPresnost",  "Lokalita",
        "DruhNehody", "Zavineni",    "Alkohol",  "HlavniPriciny", "Usmrceno",    "TezceZraneno",
        "LehceZraneno", "CelkovaSkoda", "StavPovrchu", "PovetrnostniPodminky", "Viditelnost"};
    // The columns each kind needs besides the locality, cause and figures.
    const auto used = [Kind](int F) {
        switch (F) {
        case fRed1: case fRed2: return Kind == skRed;
        case fId: case fZavineni: return Kind == skUcastnik;
        case fCas: return Kind == skCasova || Kind == skUcastnik;
        case fCasPresnost: return Kind == skCasova;
        case fAlkohol: return Kind == skZakladni;
        case fStavPovrchu: case fPovetrnostniPodminky: case fViditelnost: return Kind == skSituace;
        default: return true;
        }
    };
    // A -1 marks a column that the kind does not use; the readers below turn it into 0.
    QList<int> fields(fCount, -1);
    QList<int> read;
    for (int f = 0; f < fCount; ++f) {
        if (!used(f))
            continue;
        fields[f] = source->FieldIndex(QString::fromLatin1(names[f]));
        // A missing column fails the whole pass, but only if the kind uses it: a table without
        // Alkohol can still serve the time statistics.
        if (fields[f] < 0)
            return lrError;
        read << fields[f];
    }
    IidaDataSource& s = *source;
    // A column the kind does not read stays 0.
    const auto value = [&](const void* Rec, int F) { return fields[F] < 0 ? QVariant(0) : s.GetTrueValue(Rec, fields[F]); };
    // A column of a plain number is read from the record as it is, without a
    // variant per value; one the reader may not see (concealed) goes the
    // variant's way, which gives it as empty.
    const auto* data = dynamic_cast<const TidaDataSource*>(&s);
    // An entry stays null for a column that is unused, concealed or marked Ignore, or when the
    // source is no TidaDataSource. Its values then come through value().
    std::array<const TidaFieldInfo*, fCount> plain{};
    for (int f = 0; f < fCount; ++f)
        if (data && fields[f] >= 0 && !data->ConcealedFields().contains(fields[f]) &&
            !data->GetFieldsInfo()[fields[f]].Ignore)
            plain[size_t(f)] = &data->GetFieldsInfo()[fields[f]];
    const auto place = [&](const void* Rec, int F) {
        return static_cast<const char*>(Rec) + plain[size_t(F)]->LogOffset;
    };
    // The accident of a row whatever reads its columns: Int, UInt, Float and
    // Text of a column as the record's reader gives them (0 or empty for a
    // column the kind does not read).
    const auto make = [&](const auto& Int, const auto& UInt, const auto& Float, const auto& Text) {
        TNehodaPolRec n;
        n.Red1 = Int(fRed1);
        n.Red2 = Int(fRed2);
        // The numeric readers give 0 for an unused column themselves, but the text reader for
        // stored rows would follow a null pointer, so the test is needed here.
        if (fields[fId] >= 0)
            n.Id = Text(fId);
        n.Cas = Float(fCas);
        n.CasPresnost = tCasPresnost(UInt(fCasPresnost));
        n.Lokalita = int16_t(Int(fLokalita));
        n.DruhNehody = int16_t(Int(fDruhNehody));
        n.Zavineni = int16_t(Int(fZavineni));
        n.Alkohol = int16_t(Int(fAlkohol));
        n.HlavniPriciny = int16_t(Int(fHlavniPriciny));
        n.Usmrceno = int16_t(Int(fUsmrceno));
        n.TezceZraneno = int16_t(Int(fTezceZraneno));
        n.LehceZraneno = int16_t(Int(fLehceZraneno));
        n.CelkovaSkoda = Int(fCelkovaSkoda);
        n.StavPovrchu = int16_t(Int(fStavPovrchu));
        n.PovetrnostniPodminky = int16_t(Int(fPovetrnostniPodminky));
        n.Viditelnost = int16_t(Int(fViditelnost));
        return n;
    };
    const QString caption = QStringLiteral("Statistika");
    auto* file = dynamic_cast<TIdaFile*>(&Accidents);
    // The rows as the store holds them, where it hands them so and every
    // column read is of a kind read so: the same values without a record
    // buffer.
    std::array<const TidaFieldInfo*, fCount> stored{};
    bool storable = file && data;
    for (int f = 0; storable && f < fCount; ++f)
        if (fields[f] >= 0) {
            stored[size_t(f)] = &data->GetFieldsInfo()[fields[f]];
            // A single column that cannot be read so ends the loop and sends the whole pass
            // through the record buffer.
            storable = IdaStoredFieldReadable(*stored[size_t(f)]);
        }
    if (storable) {
        const IidaStoredRow* row = nullptr;
        // The direct read is tried first and the variant is the fallback. An unused column has no
        // entry in stored and returns the initial 0.
        const auto integer = [&](int F) {
            int v = 0;
            if (!stored[size_t(F)] || IdaStoredFieldInt(*stored[size_t(F)], *row, v))
                return v;
            return IdaStoredFieldValue(*stored[size_t(F)], *row).toInt();
        };
        const auto unsignedOf = [&](int F) {
            int v = 0;
            if (!stored[size_t(F)] || IdaStoredFieldInt(*stored[size_t(F)], *row, v))
                return uint(v);
            return IdaStoredFieldValue(*stored[size_t(F)], *row).toUInt();
        };
        const auto real = [&](int F) {
            double v = 0;
            if (!stored[size_t(F)] || IdaStoredFieldFloat(*stored[size_t(F)], *row, v))
                return v;
            return IdaStoredFieldValue(*stored[size_t(F)], *row).toDouble();
        };
        const auto text = [&](int F) { return IdaStoredFieldValue(*stored[size_t(F)], *row).toString(); };
        bool readStored = false;
        const TReadResult result = file->ReadRecordsStored(
            Progress, caption, rdForward,
            [&](const IidaStoredRow& Row) {
                // The readers see the current row through this pointer, so it must be set before
                // make calls them.
                row = &Row;
                Collector.Add(make(integer, unsignedOf, real, text));
            },
            readStored, nullptr, read);
        // readStored tells whether the rows were handed out this way. If not, the pass is made
        // again below, which is right only as long as no row has reached the collector; otherwise
        // accidents would count twice.
        if (readStored)
            return result;
    }
    // The same set of readers for a record buffer; rec plays the part that row has above.
    const void* rec = nullptr;
    const auto integer = [&](int F) {
        int v = 0;
        if (plain[size_t(F)] && GetIdaFieldInt(plain[size_t(F)]->Def, place(rec, F), v))
            return v;
        return value(rec, F).toInt();
    };
    const auto unsignedOf = [&](int F) {
        int v = 0;
        if (plain[size_t(F)] && GetIdaFieldInt(plain[size_t(F)]->Def, place(rec, F), v))
            return uint(v);
        return value(rec, F).toUInt();
    };
    const auto real = [&](int F) {
        double v = 0;
        if (plain[size_t(F)] && GetIdaFieldFloat(plain[size_t(F)]->Def, place(rec, F), v))
            return v;
        return value(rec, F).toDouble();
    };
    const auto text = [&](int F) { return value(rec, F).toString(); };
    const TRecReadProc proc = [&](void* Rec) {
        rec = Rec;
        Collector.Add(make(integer, unsignedOf, real, text));
    };
    // A TIdaFile is told which columns to fetch. Any other file delivers its records through the
    // general interface.
    if (file)
        return file->ReadRecordsFields(Progress, caption, QString(), read, rdForward, proc);
    return Accidents.ReadRecords(Progress, caption, QString(), false, rdForward, proc);
}

// Details matters only for the participants and Names only for the network; the other kinds ignore
// both.
std::unique_ptr<TStatCollector> StatCollector(TStatKind Kind, const TStatDetails* Details, const TStatRedNames& Names)
{
    switch (Kind) {
    case skZakladni:
        return std::make_unique<TGroupedCollector>(ZakladniGroups(), false, [](const TNehodaPolRec& R) {
            const int p = StatPricinaNehody(R.HlavniPriciny, R.DruhNehody);
            // The third group repeats the cause for accidents under the influence of alcohol. For
            // the others -1 keeps them out of it, while they still count in the first two groups.
            return std::array<int, 3>{p, int(StatNasledek(R)), StatAlkohol(R) ? p : -1};
        });
    case skCasova:
        return std::make_unique<TGroupedCollector>(CasovaGroups(), true, [](const TNehodaPolRec& R) {
            return std::array<int, 3>{StatHodina(R), StatDen(R), StatMesic(R)};
        });
    case skSituace:
        return std::make_unique<TGroupedCollector>(SituaceGroups(), true, [](const TNehodaPolRec& R) {
            return std::array<int, 3>{int(StatPovrch(R.StavPovrchu)), int(StatPovetrPodminky(R.PovetrnostniPodminky)),
                                      int(StatViditelnost(R.Viditelnost))};
        });
    case skUcastnik: return std::make_unique<TUcastnikCollector>(Details);
    case skRed: return std::make_unique<TRedCollector>(Names);
    }
    // Reached only by a value outside the enumeration; the caller then gets no collector.
    return nullptr;
}
