// The accident statistics in the running program over a real store: every
// row of the five statistics tables against what SQL computes over the
// accident and detail tables, the tables as a cache of the accidents
// (unchanged requests, clearing, a write by another program, an
// interruption), and the failures.
#include "accidents/browsers/AnalProgram.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/Statistika.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/print/dbreport/DbReport.h"
#include "support/TestSupport.h"
#include "support/PdfTools.h"
#include "kernel/print/dbreport/DbReportExport.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace karbolinexstatistikatest {

using namespace analprogram;

// A row of figures as "slot:typ:class" -> count, killed, severely and
// slightly injured, damage in millions, and the six causes.
using TFigures = QMap<QString, QList<double>>;

// The classes as SQL over one accident "n".
const char* const cCause =
    "CASE WHEN n.DruhNehody = 4 THEN 3 WHEN n.HlavniPriciny BETWEEN 200 AND 299 THEN 1 "
    "WHEN n.HlavniPriciny BETWEEN 300 AND 399 OR n.HlavniPriciny IN (411, 413) THEN 2 "
    "WHEN n.HlavniPriciny BETWEEN 401 AND 410 OR n.HlavniPriciny = 414 THEN 0 WHEN n.HlavniPriciny = 503 THEN 4 "
    "ELSE 5 END";
// The first matching branch wins, so one killed person outweighs the injured and the damage. The
// limits are strict: a damage of 200001 gives class 3, 200000 gives 4, 100001 still 4, and 100000
// gives 5.
const char* const cConsequence =
    "CASE WHEN n.Usmrceno > 0 THEN 0 WHEN n.TezceZraneno > 0 THEN 1 WHEN n.LehceZraneno > 0 THEN 2 "
    "WHEN n.CelkovaSkoda > 200000 THEN 3 WHEN n.CelkovaSkoda > 100000 THEN 4 ELSE 5 END";
// An accident without a date is stored without one (null).
const char* const cHour = "CASE WHEN n.CasPresnost = 2 OR COALESCE(n.Cas, 0) = 0 THEN 24 "
                          "ELSE CAST(strftime('%H', n.Cas + 2415018.5) AS INTEGER) END";
// Adding 2415018.5 turns the day count, which starts at 30 December 1899, into the Julian day that
// strftime expects. %w counts from Sunday as 0; (w + 6) % 7 makes Monday 0 and Sunday 6, so a
// Wednesday goes from 3 to 2. Without a date the class is null and Expected leaves the accident
// out.
const char* const cDay = "CASE WHEN n.Cas > 0 THEN (CAST(strftime('%w', n.Cas + 2415018.5) AS INTEGER) + 6) % 7 END";
// Months run from 0 to 11: "03" becomes 2. An accident without a date has no month and is missing
// from these rows.
const char* const cMonth = "CASE WHEN n.Cas > 0 THEN CAST(strftime('%m', n.Cas + 2415018.5) AS INTEGER) - 1 END";
// Ten classes, 0 to 9. Values 1 to 6 move down by one, but 7 and 8 change places: 7 stays 7 while
// 8 becomes 6. 9 becomes 8, and whatever is left, 0 included, falls into 9.
const char* const cSurface = "CASE WHEN n.StavPovrchu BETWEEN 1 AND 6 THEN n.StavPovrchu - 1 WHEN n.StavPovrchu = 7 "
                             "THEN 7 WHEN n.StavPovrchu = 8 THEN 6 WHEN n.StavPovrchu = 9 THEN 8 ELSE 9 END";
// Eight classes: 1 to 7 become 0 to 6, and a value outside that range, such as 0 or 9, is counted
// in class 7.
const char* const cWeather =
    "CASE WHEN n.PovetrnostniPodminky BETWEEN 1 AND 7 THEN n.PovetrnostniPodminky - 1 ELSE 7 END";
const char* const cVisibility = "CASE WHEN n.Viditelnost BETWEEN 1 AND 7 THEN n.Viditelnost - 1 ELSE 7 END";
// Lokalita 1 is slot 0 and 2 is slot 1. Other values give null: such an accident belongs to
// neither slot but still counts in the district, which the queries add as slot 2.
const char* const cSlot = "CASE n.Lokalita WHEN 1 THEN 0 WHEN 2 THEN 1 END";
// The participant category of a vehicle "v" (null without one).
const char* const cCategory =
    "CASE WHEN v.DruhVozidla IS NULL THEN NULL WHEN v.DruhVozidla IN (0, 1) THEN 11 WHEN v.DruhVozidla = 2 THEN 12 "
    "WHEN v.DruhVozidla = 3 THEN 0 WHEN v.DruhVozidla = 4 THEN 1 WHEN v.DruhVozidla = 5 THEN 2 "
    "WHEN v.DruhVozidla IN (6, 7) THEN 3 WHEN v.DruhVozidla = 8 AND v.Charakteristika = 5 THEN 5 "
    "WHEN v.DruhVozidla = 8 THEN 8 WHEN v.DruhVozidla = 9 THEN 9 WHEN v.DruhVozidla = 10 THEN 7 "
    "WHEN v.DruhVozidla = 11 THEN 6 WHEN v.DruhVozidla = 12 THEN 4 WHEN v.DruhVozidla = 13 THEN 15 "
    "WHEN v.DruhVozidla = 14 THEN 14 WHEN v.DruhVozidla = 15 THEN 13 WHEN v.DruhVozidla = 16 THEN 10 "
    "WHEN v.DruhVozidla = 17 THEN 16 ELSE 17 END";

// Fixture for tests that run inside the program: they generate accidents, ask the interface of the
// layer for a statistic, and compare the stored table with figures that SQL computes independently
// from the same accidents.
class KarbolinexStatistika : public AnalProgramTest
{
protected:
    static std::shared_ptr<TKarbolinexGrfAppInterface> App()
    {
        return std::dynamic_pointer_cast<TKarbolinexGrfAppInterface>(Layer()->App());
    }
    static QString Work() { return Layer()->WorkTableName(); }
    static QString StatTable(TStatKind Kind) { return StatTableName(Kind, Work()); }
    static bool Exists(const QString& Table)
    {
        const IidaManagerPtr ida = Map->GetIda();
        return ida->TableExists(ida->GetDefaultSession(), Place().Database, Table);
    }
    // Gives -1 for a failed request, which keeps it apart from 0, a statistic without rows. The
    // data source is released on return, so the next request has to open the table again.
    static int Compute(TStatKind Kind)
    {
        IidaDataSourcePtr data;
        if (!App()->Statistika(Kind, data))
            return -1;
        return data->GetRecordCount();
    }

    // Accidents of every locality, class and place, with their vehicles,
    // persons and pedestrians.
    void GenerateAccidents(int Count, uint32_t Seed)
    {
        // The seed fixes the whole sequence, so a test sees the same accidents in each run. An
        // added, removed or reordered pick shifts the draws after it and with them the generated
        // data.
        std::mt19937 random(Seed);
        // Gives 0 to n - 1, so n must be above zero. The plain remainder is used because the
        // standard fixes the numbers of mt19937 but not those of its distributions, which may
        // differ between libraries.
        const auto pick = [&](int n) { return int(random() % uint32_t(n)); };
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        const INehodaPolPtr chodci = OpenDetail(spChodci);
        const INehodaPolPtr vozidla = OpenDetail(spVozidla);
        const INehodaPolPtr nasledky = OpenDetail(spNasledky);
        ASSERT_TRUE(accidents && chodci && vozidla && nasledky);
        const IidaDatabasePtr db = accidents->GetDataSource()->GetDatabase();
        // One transaction spans the accidents and their details; they are written together by the
        // commit at the end.
        ASSERT_TRUE(db->TransactionStart(false));
        // Chosen around the limits in cCause: 299 and 300, 410 and 411, 413 and 414 stand on
        // either side of a class change, while 412, 501 or 601 fall through to the last class.
        static const int16_t causes[] = {0,   100, 201, 250, 299, 300, 350, 401, 405, 409, 410,
                                         411, 412, 413, 414, 501, 503, 508, 516, 601};
        for (int i = 1; i <= Count; ++i) {
            TNehodaPolRec n;
            n.Idt = TGrfIdt::Make(1, 10, 0, i);
            // Padded to six digits, so accident 1 is "S000001". The vehicles, persons and
            // pedestrians below carry the same Id, which ties them to the accident.
            n.Id = u("S%1").arg(i, 6, 10, QLatin1Char('0'));
            // 1 and 2 come up in a third of the draws each, 0 and 3 in a sixth each. The latter
            // two have no slot of their own and test that the district counts them nevertheless.
            n.Lokalita = int16_t(std::array{1, 1, 2, 2, 0, 3}[size_t(pick(6))]);
            // About one accident in twelve stays without a date. Days stop at 28 so that they
            // exist in February too. The half minute keeps the time away from a full hour, where
            // rounding could move it to the hour before: a draw of 60 gives 01:00:30.
            if (pick(12) != 0)
                n.Cas = EncodeDate(2019 + pick(5), 1 + pick(12), 1 + pick(28)) + (pick(1440) + 0.5) / 1440.0;
            n.CasPresnost = tCasPresnost(pick(5) == 0 ? cpDen : pick(3) == 0 ? cpHodina : cpMinuta);
            n.DruhNehody = int16_t(pick(9));
            n.Zavineni = int16_t(pick(9));
            n.Alkohol = int16_t(pick(6));
            n.HlavniPriciny = causes[pick(int(std::size(causes)))];
            n.Usmrceno = int16_t(pick(8) == 0 ? 1 + pick(2) : 0);
            n.TezceZraneno = int16_t(pick(3));
            n.LehceZraneno = int16_t(pick(4));
            // Holds the two limits of cConsequence and the values just above them, so a wrong
            // comparison there shows up in the figures.
            n.CelkovaSkoda = std::array{0, 50000, 100000, 100001, 200000, 200001, 900000}[size_t(pick(7))];
            n.StavPovrchu = int16_t(pick(12));
            n.PovetrnostniPodminky = int16_t(pick(10));
            n.Viditelnost = int16_t(pick(10));
            // Few different numbers are drawn, so that many accidents share a place and places tie
            // in their counts. Case 0 sets Red2 alone, 1 and 2 a pair whose second number is one
            // or two higher, 3 sets Red1 alone, and the rest get neither.
            switch (pick(5)) {
            case 0: n.Red2 = 7000 + pick(6); break;
            case 1: case 2: n.Red1 = 10 + pick(4); n.Red2 = n.Red1 + 1 + pick(2); break;
            case 3: n.Red1 = 50 + pick(5); break;
            default: break;
            }
            WriteRec(*accidents, n);
            const int vehicles = pick(4);
            // Vehicle numbers start at 1 without gaps. The participant test looks up vehicles 1
            // and 2 and needs accidents with none, one and more of them.
            for (int k = 1; k <= vehicles; ++k) {
                TVozidloNeh v;
                v.Id = n.Id;
                v.ID_Vozidla = uint8_t(k);
                // Goes up to 19, beyond the 17 that cCategory names, so that its last branch is
                // reached as well.
                v.DataVozidlo.DruhVozidla = int16_t(pick(20));
                // The category depends on this field for DruhVozidla 8 alone: with 5 it is
                // category 5, otherwise 8.
                v.DataVozidlo.Charakteristika = int16_t(pick(2) ? 5 : 1);
                v.DataVozidlo.SkodaNaVozidle = pick(3) * 10000;
                ASSERT_TRUE(vozidla->WriteRec(v));
                // pick(3) is drawn again at each step of the loop. The first person needs a draw
                // of 1 or 2, the second a 2, and a third is impossible, so a vehicle has at most
                // two.
                for (int p = 1; p <= pick(3); ++p) {
                    TNasledkyNeh o;
                    o.Id = n.Id;
                    o.ID_Vozidla = uint8_t(k);
                    o.ID_Nasl = uint8_t(p);
                    o.Osoba.Pohlavi = int16_t(pick(5));
                    o.Osoba.RokNarozeni = uint16_t(pick(6) ? 1930 + pick(100) : 0);
                    o.Osoba.Nasledky = int16_t(pick(5));
                    ASSERT_TRUE(nasledky->WriteRec(o));
                }
            }
            for (int p = 1; p <= pick(3); ++p) {
                TChodciNeh c;
                c.Id = n.Id;
                c.Id_Chod = uint8_t(p);
                c.Osoba.Pohlavi = int16_t(pick(5));
                c.Osoba.RokNarozeni = uint16_t(1940 + pick(80));
                c.Osoba.Nasledky = int16_t(pick(4));
                ASSERT_TRUE(chodci->WriteRec(c));
            }
        }
        ASSERT_TRUE(db->TransactionCommit());
    }

    static QString Acc() { return SqlQuotedIdent(Table(cNehPolSuffix)); }

    // The figures SQL gives per slot and class of Class (null: no class)
    // over the accidents that Where selects, the district over all of them.
    static TFigures Expected(int Typ, const QString& Class, const QString& Where = u("1 = 1"))
    {
        // A comparison is 1 or 0 in SQLite, so SUM(c = 0) counts the accidents of cause 0. The
        // order of the sums has to match the columns that Stored reads.
        const QString sums = u("COUNT(*), SUM(Usmrceno), SUM(TezceZraneno), SUM(LehceZraneno), SUM(CelkovaSkoda), "
                               "SUM(c = 0), SUM(c = 1), SUM(c = 2), SUM(c = 3), SUM(c = 4), SUM(c = 5)");
        const QString rows = QStringLiteral("SELECT %1 AS s, %2 AS g, %3 AS c, n.* FROM %4 n WHERE %5")
                                 .arg(u(cSlot), Class, u(cCause), Acc(), Where);
        TFigures out;
        // The first half groups by slot and drops accidents without one. The second counts them
        // too and labels its rows as slot 2, the district. A null class is left out of both.
        const QString sql = QStringLiteral("SELECT s, g, %1 FROM (%2) x WHERE s IS NOT NULL AND g IS NOT NULL GROUP BY s, g "
                                           "UNION ALL SELECT 2, g, %1 FROM (%2) y WHERE g IS NOT NULL GROUP BY g")
                                .arg(sums, rows);
        for (const QVariantList& r : Rows(sql)) {
            QList<double> f;
            for (qsizetype i = 2; i < r.size(); ++i)
                f << r[i].toDouble();
            // Position 4 is the damage. The accidents hold it in crowns, the statistics table in
            // millions: 900000 becomes 0.9.
            f[4] /= 1000000;
            out.insert(QStringLiteral("%1:%2:%3").arg(r[0].toInt()).arg(Typ).arg(r[1].toInt()), f);
        }
        return out;
    }

    // The figures of the statistics table's rows that counted accidents,
    // with Causes the six cause columns or none.
    static TFigures Stored(TStatKind Kind, const char* ClassColumn, bool Causes)
    {
        // Listed in the order of the sums in Expected, because the figures are compared by
        // position and not by name.
        QString columns = u("PocetDN, Usmrceni, TezkeZraneni, LehkeZraneni, Skody");
        if (Causes)
            columns += u(", Prednost, Rychlost, Predjizdeni, Chodci, BezpVzdal, Jina");
        TFigures out;
        // GROUP BY gives no row for a class without accidents, whereas the table keeps one with
        // zeros. The condition PocetDN > 0 leaves those out, so that both sides have the same
        // keys.
        for (const QVariantList& r : Rows(QStringLiteral("SELECT Lokalita, Typ, %1, %2 FROM %3 WHERE PocetDN > 0")
                                              .arg(u(ClassColumn), columns, SqlQuotedIdent(StatTable(Kind))))) {
            QList<double> f;
            for (qsizetype i = 3; i < r.size(); ++i)
                f << r[i].toDouble();
            out.insert(QStringLiteral("%1:%2:%3").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toInt()), f);
        }
        return out;
    }

    // Drops the cause columns of SQL's figures for a table without them.
    static TFigures WithoutCauses(TFigures F)
    {
        for (QList<double>& f : F)
            f = f.mid(0, 5);
        return F;
    }

    // The keys are compared first, which reveals a missing or surplus class. A key that the table
    // lacks yields an empty list, and the size check stops there before the figures are indexed.
    // The small tolerance allows for the rounding of sums in millions.
    static void ExpectSameFigures(const TFigures& Table, const TFigures& Sql)
    {
        EXPECT_EQ(Table.keys(), Sql.keys());
        for (auto i = Sql.cbegin(); i != Sql.cend(); ++i) {
            const QList<double> t = Table.value(i.key());
            ASSERT_EQ(t.size(), i.value().size()) << i.key().toStdString();
            for (qsizetype k = 0; k < t.size(); ++k)
                EXPECT_NEAR(t[k], i.value()[k], 1e-6) << i.key().toStdString() << " column " << k;
        }
    }

    // Every row's share, severity and index recomputed from the table's
    // own figures of its group.
    static void ExpectDerivedFigures(TStatKind Kind)
    {
        // "Index" is quoted because it is a keyword of SQL.
        const QList<QVariantList> rows =
            Rows(QStringLiteral("SELECT Lokalita, Typ, PocetDN, Usmrceni, TezkeZraneni, LehkeZraneni, Skody, Procento, "
                                "Zavaznost, \"Index\" FROM %1")
                     .arg(SqlQuotedIdent(StatTable(Kind))));
        ASSERT_EQ(rows.size(), StatRowCount(Kind));
        // One entry for each pair of slot and Typ, such as "2:0", holding the five sums in the
        // order of the selected columns. They are needed in full before a share can be checked,
        // hence the two passes over the rows.
        QMap<QString, QList<double>> sums;
        // The weighted harm of one accident on average, with the damage S in millions. Ten
        // accidents with 1 killed, 2 severely and 3 slightly injured and a damage of 0.5 give
        // (1000 + 600 + 270 + 500) / 10 = 237. Without accidents it is 0, which avoids the
        // division.
        const auto severity = [](double N, double U, double T, double L, double S) {
            return N > 0 ? (1000 * U + 300 * T + 90 * L + 1000 * S) / N : 0;
        };
        for (const QVariantList& r : rows) {
            QList<double>& s = sums[r[0].toString() + u':' + r[1].toString()];
            // Fills a new entry with five zeros and changes nothing on later rows of the same
            // group.
            s.resize(5);
            for (int k = 0; k < 5; ++k)
                s[k] += r[2 + k].toDouble();
        }
        for (const QVariantList& r : rows) {
            const QList<double>& s = sums[r[0].toString() + u':' + r[1].toString()];
            const double zav = severity(r[2].toDouble(), r[3].toDouble(), r[4].toDouble(), r[5].toDouble(),
                                        r[6].toDouble());
            // Computed from the sums of the group, not as the mean of its rows, which would give a
            // class with one accident the weight of one with a hundred.
            const double groupZav = severity(s[0], s[1], s[2], s[3], s[4]);
            // The share is in percent of the group: 5 of 20 accidents give 25. The index checked
            // below relates the row's severity to that of its group, so 1 means as severe as the
            // group as a whole.
            EXPECT_NEAR(r[7].toDouble(), s[0] > 0 ? r[2].toDouble() * 100 / s[0] : 0, 1e-9);
            EXPECT_NEAR(r[8].toDouble(), zav, 1e-6);
            EXPECT_NEAR(r[9].toDouble(), groupZav > 0 ? zav / groupZav : 0, 1e-9);
        }
    }
};

TEST_F(KarbolinexStatistika, TheBasicAndTimeRowsAreThoseOfSqlOverTheAccidents)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        GenerateAccidents(700, 11);
        // Three localities times three types of six classes: 3 * 3 * 6 = 54. The time statistic
        // has 25 hours, one of them for an unknown time, 7 days and 12 months: 3 * (25 + 7 + 12) =
        // 132.
        EXPECT_EQ(Compute(skZakladni), 54);
        EXPECT_EQ(Compute(skCasova), 132);
        // The type is part of the key, so the three sets can be put into one map without
        // overwriting each other. The third counts the causes again, over the accidents whose
        // Alkohol is neither 0 nor 2.
        TFigures zak = Expected(0, u(cCause));
        zak.insert(Expected(1, u(cConsequence)));
        zak.insert(Expected(2, u(cCause), u("n.Alkohol NOT IN (0, 2)")));
        ExpectSameFigures(Stored(skZakladni, "Pricina", false), WithoutCauses(zak));
        TFigures cas = Expected(0, u(cHour));
        cas.insert(Expected(1, u(cDay)));
        cas.insert(Expected(2, u(cMonth)));
        ExpectSameFigures(Stored(skCasova, "Cas", true), cas);
        ExpectDerivedFigures(skZakladni);
        ExpectDerivedFigures(skCasova);
        // The district covers every accident, of whatever Lokalita.
        const QList<QVariantList> all = Rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Acc()));
        // In type 0 an accident falls into exactly one cause, because cCause ends in an ELSE. The
        // sum over the district's rows is therefore the number of accidents, without gaps or
        // double counting.
        const QList<QVariantList> district = Rows(
            QStringLiteral("SELECT SUM(PocetDN) FROM %1 WHERE Lokalita = 2 AND Typ = 0").arg(SqlQuotedIdent(StatTable(skZakladni))));
        ASSERT_EQ(all.size(), 1);
        ASSERT_EQ(district.size(), 1);
        EXPECT_EQ(district[0][0].toInt(), all[0][0].toInt());
        EXPECT_EQ(all[0][0].toInt(), 700);
    }));
}

TEST_F(KarbolinexStatistika, TheSituationParticipantAndNetworkRowsAreThoseOfSql)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        GenerateAccidents(600, 23);
        // 10 surfaces, 8 kinds of weather and 8 of visibility in three localities: 3 * (10 + 8 +
        // 8) = 78.
        EXPECT_EQ(Compute(skSituace), 78);
        TFigures sit = Expected(0, u(cSurface));
        sit.insert(Expected(1, u(cWeather)));
        sit.insert(Expected(2, u(cVisibility)));
        ExpectSameFigures(Stored(skSituace, "Situace", true), sit);
        ExpectDerivedFigures(skSituace);

        // The participants: the culprit's and the damaged party's category.
        EXPECT_EQ(Compute(skUcastnik), 99);
        const QString veh = SqlQuotedIdent(Table(cNehVozSuffix));
        // Zavineni decides who is to blame: for 1, 2 and 7 it is the category of vehicle 1, for 3
        // to 6 a fixed category from 18 to 21. A missing vehicle and the remaining values, 0 and 8
        // among those generated, end in 22.
        const QString culprit = QStringLiteral(
            "CASE WHEN n.Zavineni IN (1, 2, 7) THEN COALESCE(k1, 22) WHEN n.Zavineni = 3 THEN 18 "
            "WHEN n.Zavineni = 4 THEN 19 WHEN n.Zavineni = 5 THEN 20 WHEN n.Zavineni = 6 THEN 21 ELSE 22 END");
        // The counterpart of the culprit. With Zavineni 1 and two vehicles the culprit is vehicle
        // 1 and the damaged one vehicle 2; with 3 the culprit is category 18 and vehicle 1 is
        // damaged. DruhNehody 4 puts 18 on this side, except where Zavineni is 3 or 8.
        const QString damaged = QStringLiteral(
            "CASE WHEN n.Zavineni IN (1, 2, 7) THEN (CASE WHEN n.DruhNehody = 4 THEN 18 ELSE COALESCE(k2, 22) END) "
            "WHEN n.Zavineni = 3 THEN COALESCE(k1, 22) "
            "WHEN n.Zavineni IN (0, 4, 5, 6) THEN (CASE WHEN n.DruhNehody = 4 THEN 18 ELSE COALESCE(k1, 22) END) "
            "ELSE 22 END");
        // k1 and k2 are the categories of vehicles 1 and 2, or null when the accident has no such
        // vehicle. Subqueries are used and not a join, so an accident stays one row however many
        // vehicles it has.
        const QString joined =
            QStringLiteral("SELECT %1 AS s, n.*, (SELECT %2 FROM %3 v WHERE v.Id = n.Id AND v.ID_Vozidla = 1) AS k1, "
                           "(SELECT %2 FROM %3 v WHERE v.Id = n.Id AND v.ID_Vozidla = 2) AS k2 FROM %4 n")
                .arg(u(cSlot), u(cCategory), veh, Acc());
        const auto counts = [&](const QString& Class) {
            QMap<QString, int> out;
            // The first half groups by slot and class. In the second the slot is the constant 2,
            // so grouping by the class, its second column, is enough.
            const QString sql = QStringLiteral("SELECT s, %1, COUNT(*) FROM (%2) n WHERE s IS NOT NULL GROUP BY 1, 2 "
                                               "UNION ALL SELECT 2, %1, COUNT(*) FROM (%2) n GROUP BY 2")
                                    .arg(Class, joined);
            for (const QVariantList& r : Rows(sql))
                out.insert(r[0].toString() + u':' + r[1].toString(), r[2].toInt());
            return out;
        };
        // Zero counts are skipped here because the SQL side has no row for a category without
        // accidents.
        const auto stored = [&](const char* Column) {
            QMap<QString, int> out;
            for (const QVariantList& r : Rows(QStringLiteral("SELECT Lokalita, Ucastnik, %1 FROM %2 WHERE Typ = 1 AND %1 > 0")
                                                  .arg(u(Column), SqlQuotedIdent(StatTable(skUcastnik)))))
                out.insert(r[0].toString() + u':' + r[1].toString(), r[2].toInt());
            return out;
        };
        EXPECT_EQ(stored("ViniciPocetDN"), counts(culprit));
        EXPECT_EQ(stored("PoskozeniPocetDN"), counts(damaged));
        // Both sides together hold every killed and injured person of a slot.
        for (const char* pair : {"Usmrceni|Usmrceno", "TezkeZraneni|TezceZraneno", "LehkeZraneni|LehceZraneno"}) {
            // The pair names the column of the statistics table first, without its Vinici or
            // Poskozeni prefix, and then the column of the accidents.
            const QString t = u(pair).section(u'|', 0, 0);
            const QString a = u(pair).section(u'|', 1, 1);
            const QList<QVariantList> sides =
                Rows(QStringLiteral("SELECT Lokalita, SUM(Vinici%1 + Poskozeni%1) FROM %2 WHERE Typ = 0 GROUP BY Lokalita")
                         .arg(t, SqlQuotedIdent(StatTable(skUcastnik))));
            // One row with three sums, matching slots 0 to 2. The third has no condition and so
            // includes accidents whose Lokalita is neither 1 nor 2.
            const QList<QVariantList> sql = Rows(
                QStringLiteral("SELECT COALESCE(SUM(CASE WHEN Lokalita = 1 THEN %1 END), 0), "
                               "COALESCE(SUM(CASE WHEN Lokalita = 2 THEN %1 END), 0), SUM(%1) FROM %2")
                    .arg(a, Acc()));
            ASSERT_EQ(sides.size(), 3);
            ASSERT_EQ(sql.size(), 1);
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(sides[s][1].toInt(), sql[0][s].toInt()) << t.toStdString() << " slot " << s;
        }

        // The network: merged by place, ranked by count, then by the nodes.
        EXPECT_GT(Compute(skRed), 0);
        const QString type = u("CASE WHEN Red1 = 0 THEN 0 WHEN Red2 < 1 THEN 2 ELSE 1 END");
        // The ORDER BY applies to the whole union and sets the expected ranking: within slot and
        // type by falling count, ties by Red1 and then Red2. Accidents that have neither number
        // are left out, as they have no place.
        const QString places =
            QStringLiteral("SELECT %1 AS s, %2 AS t, Red1, Red2, COUNT(*) AS c, SUM(Usmrceno), SUM(CelkovaSkoda) FROM %3 n "
                           "WHERE NOT (Red1 = 0 AND Red2 = 0) AND %1 IS NOT NULL GROUP BY 1, 2, 3, 4 "
                           "UNION ALL SELECT 2, %2, Red1, Red2, COUNT(*), SUM(Usmrceno), SUM(CelkovaSkoda) FROM %3 n "
                           "WHERE NOT (Red1 = 0 AND Red2 = 0) GROUP BY 2, 3, 4 ORDER BY 1, 2, 5 DESC, 3, 4")
                .arg(u(cSlot), type, Acc());
        QStringList expected;
        int poradi = 0;
        QString list;
        for (const QVariantList& r : Rows(places)) {
            const QString l = r[0].toString() + u':' + r[1].toString();
            // The rank starts again at 1 when the slot or the type changes. Places with equal
            // counts do not share a rank but get successive ones, in the order of their numbers.
            poradi = l == list ? poradi + 1 : 1;
            list = l;
            // The network table holds the damage in thousands, unlike the millions of the other
            // statistics: 900000 becomes 900.
            expected << QStringLiteral("%1:%2-%3:%4:%5:%6:%7")
                            .arg(l, r[2].toString(), r[3].toString())
                            .arg(poradi)
                            .arg(r[4].toInt())
                            .arg(r[5].toInt())
                            .arg(r[6].toDouble() / 1000);
        }
        // Read in the order of the stored rank, so a place ranked wrongly makes the two lists
        // differ.
        QStringList table;
        for (const QVariantList& r :
             Rows(QStringLiteral("SELECT Lokalita, Typ, Red1, Red2, Poradi, PocetDN, Usmrceni, Skody FROM %1 "
                                 "ORDER BY Lokalita, Typ, Poradi")
                      .arg(SqlQuotedIdent(StatTable(skRed)))))
            table << QStringLiteral("%1:%2:%3-%4:%5:%6:%7:%8")
                         .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString())
                         .arg(r[4].toInt())
                         .arg(r[5].toInt())
                         .arg(r[6].toInt())
                         .arg(r[7].toDouble());
        EXPECT_EQ(table, expected);
        // Guards against a comparison of two nearly empty lists, which would prove little.
        EXPECT_GT(expected.size(), 20);
    }));
}

TEST_F(KarbolinexStatistika, TheTablesAreACacheOfTheAccidents)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        GenerateAccidents(200, 5);
        const QString table = StatTable(skZakladni);
        EXPECT_EQ(Compute(skZakladni), 54);
        // Kept to tell a table that was served as it stood from one that was written again: an
        // equal time below means that nothing was written.
        const TDateTime computed = TableTime(table);
        EXPECT_GT(computed, 0);
        const TFigures first = Stored(skZakladni, "Pricina", false);
        // Unchanged accidents: the stored rows, nothing written.
        EXPECT_EQ(Compute(skZakladni), 54);
        EXPECT_EQ(TableTime(table), computed);
        EXPECT_EQ(Stored(skZakladni, "Pricina", false), first);

        // Another program adds a killed person to the accidents.
        ASSERT_TRUE(OtherWriter(QStringLiteral("UPDATE %1 SET Usmrceno = Usmrceno + 5 WHERE Lokalita = 1").arg(Acc())));
        EXPECT_EQ(Compute(skZakladni), 54);
        EXPECT_GT(TableTime(table), computed);
        // The expected figures are computed here, after the foreign write, so they include the
        // added persons. Figures taken earlier would match a table that had not been computed
        // again.
        ExpectSameFigures(Stored(skZakladni, "Pricina", false), [&] {
            TFigures zak = Expected(0, u(cCause));
            zak.insert(Expected(1, u(cConsequence)));
            zak.insert(Expected(2, u(cCause), u("n.Alkohol NOT IN (0, 2)")));
            return WithoutCauses(zak);
        }());

        // Clearing forgets all five; the next request computes again.
        EXPECT_EQ(Compute(skCasova), 132);
        App()->StatClear();
        // Two of the tables, the basic and the time one, existed before the clearing. The loop
        // also confirms that no table of another kind is there.
        for (int k = 0; k < StatKindCount; ++k)
            EXPECT_FALSE(Exists(StatTable(TStatKind(k)))) << k;
        EXPECT_EQ(Compute(skZakladni), 54);
        EXPECT_TRUE(Exists(table));
    }));
}

TEST_F(KarbolinexStatistika, AnInterruptedPassLeavesNoTableAndTheNextRequestComputes)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        GenerateAccidents(300, 9);
        for (const TStatKind kind : {skZakladni, skUcastnik, skRed}) {
            {
                // The presenter interrupts the pass. It sits in its own block because it has to be
                // gone before Compute is called below, which must run to its end.
                TProgressPresenterScope scope(std::make_shared<TInterruptAt>(2));
                IidaDataSourcePtr data;
                EXPECT_FALSE(App()->Statistika(kind, data)) << int(kind);
                EXPECT_FALSE(data);
            }
            // A table left half filled could be taken for a finished cache by the next request, so
            // none may remain.
            EXPECT_FALSE(Exists(StatTable(kind))) << int(kind);
            EXPECT_GT(Compute(kind), 0) << int(kind);
            EXPECT_TRUE(Exists(StatTable(kind)));
        }
    }));
}

TEST_F(KarbolinexStatistika, AnEmptyAccidentTableGivesEveryRowWithZeros)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        OpenDarad(cNehPolSuffix)->Close();
        for (const TStatKind kind : {skZakladni, skCasova, skUcastnik, skSituace}) {
            // The participant statistic reads the detail tables as well, so they are opened here
            // along with the empty accident table.
            for (const tSouboryPol d : {spChodci, spVozidla, spNasledky})
                OpenDetail(d)->Close();
            EXPECT_EQ(Compute(kind), StatRowCount(kind));
            // Adding the columns makes one test of several figures; the result is the number of
            // rows with a nonzero sum, and it has to be 0.
            const QList<QVariantList> nonZero =
                Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <> 0")
                         .arg(SqlQuotedIdent(StatTable(kind)), kind == skUcastnik ? u("ViniciPocetDN + PoskozeniPocetDN")
                                                                                   : u("PocetDN + Procento + Zavaznost + \"Index\"")));
            ASSERT_EQ(nonZero.size(), 1);
            EXPECT_EQ(nonZero[0][0].toInt(), 0);
        }
        // The network has a row for a place that occurs and no fixed set of classes, so without
        // accidents it is empty. That is 0, a success, and not the -1 of a failure.
        EXPECT_EQ(Compute(skRed), 0);
    }));
}

TEST_F(KarbolinexStatistika, WithoutTheAccidentOrDetailTablesNoTableIsLeft)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        // The fresh file's accident table is gone, as after a failed creation.
        const IidaManagerPtr ida = Map->GetIda();
        // Deleted behind the back of the open program, so the request meets a missing table and
        // not an empty one, which would give rows of zeros.
        ida->TableDelete(ida->GetDefaultSession(), Place().Database, Table(cNehPolSuffix));
        ASSERT_FALSE(Exists(Table(cNehPolSuffix)));
        qsizetype mark = Mark();
        EXPECT_EQ(Compute(skZakladni), -1);
        EXPECT_FALSE(Exists(StatTable(skZakladni)));
        EXPECT_FALSE(Since(mark).isEmpty());
        // Later requests do not find an empty table to serve.
        EXPECT_EQ(Compute(skZakladni), -1);
        EXPECT_FALSE(Exists(StatTable(skZakladni)));

        // The participants also need the three detail tables.
        OpenDarad(cNehPolSuffix)->Close();
        for (const QString* detail : {&cNehChodSuffix, &cNehVozSuffix, &cNehNaslSuffix})
            ida->TableDelete(ida->GetDefaultSession(), Place().Database, Table(*detail));
        ASSERT_FALSE(Exists(Table(cNehChodSuffix)));
        mark = Mark();
        EXPECT_EQ(Compute(skUcastnik), -1);
        EXPECT_FALSE(Exists(StatTable(skUcastnik)));
        const QStringList said = Since(mark);
        ASSERT_FALSE(said.isEmpty());
        // The message has to name the missing table. The accident table was opened again above, so
        // the detail tables are what is lacking now.
        EXPECT_TRUE(said.join(u"\n").contains(Work() + cNehChodSuffix)) << said.join(u"\n").toStdString();

        mark = Mark();
        IidaDataSourcePtr data;
        // 7 lies beyond the five kinds. The request has to fail with exactly this one message.
        EXPECT_FALSE(App()->Statistika(7, data));
        EXPECT_EQ(Since(mark), QStringList{u("Není implementováno")});
    }));
}

// One line of the table below: a kind, the group its factory template is stored under, the
// locality to filter by, and the title expected on the first page.
struct TTemplateCase
{
    const char* Name;
    TStatKind Kind;
    const char* Group;
    int Lokalita;
    const char* Title;
    const char* Count; // the count column the footer sums
};
// Found by the test library through the argument's type. It prints the name of the case where the
// library would otherwise show the bytes of the struct.
void PrintTo(const TTemplateCase& c, std::ostream* os) { *os << c.Name; }

class KarbolinexStatistikaTemplates : public KarbolinexStatistika, public testing::WithParamInterface<TTemplateCase>
{
};

// The case's factory template prepared over the statistic of its locality,
// as the statistics menu runs it.
void PrepareTemplate(const TTemplateCase& c, TKarbolinexGrfAppInterface& App, IidaDataSourcePtr& Source,
                     TdbReport& Report)
{
    // Source is handed back to the caller, which keeps it for its own checks. The assertions leave
    // this helper alone, so after a failure the caller goes on with a report that was not
    // prepared.
    QString data;
    const ITemplateMgrPtr templates = Map->GetDbTools()->GetTemplate();
    ASSERT_TRUE(templates->Read(tmFastReport, u(c.Group), tacFactory, u("základní sestava"), data));
    ASSERT_TRUE(App.Statistika(c.Kind, Source));
    // Has to precede Prepare, which goes through the rows: without the filter the report would mix
    // the three localities and its sums would be too high.
    ASSERT_TRUE(Source->FilterApply(u("Lokalita"), u("Lokalita=") + QString::number(c.Lokalita)));
    Report.LoadFromXMLText(data);
    // The title prints this caption, which is why the expected titles differ by locality, such as
    // "v obci" for 0 and "mimo obec" for 1.
    Report.Scope.AppVariables = {{u("Filtr"), u("Lokalita"), StatLokalitaCaption(c.Lokalita)}};
    Report.Prepare(Source, false);
}

TEST_P(KarbolinexStatistikaTemplates, TheFactoryTemplatePreviewsTheLocalitysRowsWithTheGroupsSums)
{
    const TTemplateCase& c = GetParam();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        GenerateAccidents(400, 31);
        IidaDataSourcePtr source;
        TdbReport report;
        PrepareTemplate(c, *App(), source, report);
        const auto& pages = report.TextPages();
        ASSERT_FALSE(pages.empty());
        ASSERT_FALSE(pages[0].empty());
        // The title is the first row of the first page. The headings of the network depend on that
        // further down.
        EXPECT_EQ(pages[0][0], QStringList{u(c.Title)});
        // The footers, in group order, with the group's count of the table.
        QStringList footers;
        QStringList headings;
        for (size_t p = 0; p < pages.size(); ++p)
            for (size_t r = 0; r < pages[p].size(); ++r) {
                const QStringList& row = pages[p][r];
                // The templates spell the label of the footer in two ways, spaced out or plain.
                // The group's count is the cell next to it.
                if (row.first() == u("c e l k e m") || row.first() == u("celkem"))
                    footers << row.value(1);
                // Noted as page, row and text, such as "0:1:" followed by the heading, so that the
                // position can be checked later.
                if (row.first().startsWith(u("1. ")) || row.first().startsWith(u("2. ")) ||
                    row.first().startsWith(u("3. ")))
                    headings << QStringLiteral("%1:%2:%3").arg(p).arg(r).arg(row.first());
            }
        QStringList sums;
        QStringList groups;
        // Ordered by Typ, the order in which the groups are printed, so footers and sums can be
        // compared as plain lists.
        for (const QVariantList& r : Rows(QStringLiteral("SELECT Typ, SUM(%1), MIN(TypName) FROM %2 WHERE Lokalita = %3 "
                                                         "GROUP BY Typ ORDER BY Typ")
                                              .arg(u(c.Count), SqlQuotedIdent(StatTable(c.Kind)))
                                              .arg(c.Lokalita))) {
            sums << QString::number(r[1].toInt());
            groups << r[2].toString();
        }
        EXPECT_FALSE(sums.isEmpty());
        EXPECT_EQ(footers, sums);
        EXPECT_EQ(report.RecordCount(), source->GetRecordCount());
        // Every group is headed once at least; the network's each on a page of its own.
        for (const QString& g : groups)
            EXPECT_FALSE(headings.filter(g).isEmpty()) << g.toStdString();
        if (c.Kind == skRed)
            for (const QString& h : headings) {
                // A heading on a new page stands in row 0. On the first page the title takes that
                // row and the heading follows in row 1. The prefix "0:" matches page 0 alone, as
                // page 10 begins with "10:".
                const int row = h.section(u':', 1, 1).toInt();
                EXPECT_EQ(row, h.startsWith(u("0:")) ? 1 : 0) << h.toStdString();
            }
        // The page footer: the date, the time and the page.
        const QStringList& last = pages.back().back();
        // The last page has to carry the highest number, which is the count of the pages.
        EXPECT_EQ(last.value(1), u("Str. ") + QString::number(int(pages.size())));
    }));
}

// A district of some 20 000 accidents: every figure of the statistic fifty
// times that of the 400 generated. In its PDF each line of figures keeps
// its values apart and in order, and each word of the headings stands whole
// and apart: no value is written over its neighbour.
TEST_P(KarbolinexStatistikaTemplates, ADistrictsFiguresAndTheHeadingsFitTheirColumns)
{
    const TTemplateCase& c = GetParam();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        GenerateAccidents(400, 31);
        IidaDataSourcePtr computed;
        // This first request creates the table that is scaled below. The source is released before
        // the update, so the table is not held open by it.
        ASSERT_TRUE(App()->Statistika(c.Kind, computed));
        computed.reset();
        QStringList scaled;
        // The damages five times: a district's hundreds of millions of Kč.
        for (const QString& f : {u("PocetDN"), u("Usmrceni"), u("TezkeZraneni"), u("LehkeZraneni"), u("Skody")})
            for (const QString& side : c.Kind == skUcastnik ? QStringList{u("Vinici"), u("Poskozeni")} : QStringList{QString()})
                scaled << QStringLiteral("%1 = %1 * %2").arg(side + f, f == u("Skody") ? u("5") : u("50"));
        const IidaManagerPtr ida = Map->GetIda();
        // Changes the statistics table directly and leaves the accidents alone. PrepareTemplate
        // asks for the statistic again, finds the accidents unchanged and is served the scaled
        // rows from the cache.
        ida->ExecQuery(ida->GetDefaultSession(), Place().Database, Place().Password,
                       QStringLiteral("UPDATE %1 SET %2").arg(SqlQuotedIdent(StatTable(c.Kind)), scaled.join(u(", "))),
                       60000);
        // Counts the rows whose figure is not divisible by 50. After the scaling there can be
        // none, as 3 has become 150; a row found here means the update did not take effect.
        ASSERT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 % 50 <> 0")
                           .arg(SqlQuotedIdent(StatTable(c.Kind)), c.Kind == skUcastnik ? u("ViniciPocetDN") : u("PocetDN")))
                      .value(0).value(0).toInt(),
                  0)
            << "the figures were not scaled";
        IidaDataSourcePtr source;
        TdbReport report;
        PrepareTemplate(c, *App(), source, report);
        const karbo::test::TempDir dir;
        const QString file = dir.file(u("statistika.pdf"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(ExportDbReport(report, fretPDF));
        out.close();
        // No-break spaces, which may group the digits of a number, become plain ones so that a
        // single pattern fits both. The rows of the report get the same treatment below.
        const QString pdf = karbo::test::PdfPageTexts(file).join(u'\f').replace(QChar(0xA0), u' ');
        ASSERT_FALSE(pdf.isEmpty());
        // Digits, minus, spaces and commas. An empty cell matches too, so a line with blank
        // columns still counts as a line of figures.
        static const QRegularExpression figure(QStringLiteral("^[-0-9 ,]*$"));
        int lines = 0;
        for (const auto& page : report.TextPages())
            for (const QStringList& row : page) {
                QStringList cells;
                for (const QString& cell : row)
                    cells << QString(cell).replace(QChar(0xA0), u' ');
                bool numbers = cells.size() > 1;
                // Starts at 1 because cell 0 is the label. One cell with other characters is
                // enough to treat the row as headings.
                for (int i = 1; i < cells.size(); ++i)
                    numbers = numbers && figure.match(cells[i]).hasMatch();
                if (numbers) {
                    // A line of figures: its label (its letters perhaps
                    // spaced out, "c e l k e m") and values in one line.
                    const QString label = QString(cells[0]).remove(u' ');
                    // Joined with optional spaces, the letters of the label match whether the PDF
                    // text has "celkem" or "c e l k e m".
                    QStringList letters;
                    for (const QChar ch : label)
                        letters << QRegularExpression::escape(QString(ch));
                    QStringList escaped{letters.join(u(" *"))};
                    // A value such as "12 345" is split at its space into two parts. The pattern
                    // asks for at least one space between parts but accepts more, so the gaps
                    // between columns may vary.
                    for (const QString& cell : cells.mid(1))
                        for (const QString& t : cell.split(u' ', Qt::SkipEmptyParts))
                            escaped << QRegularExpression::escape(t);
                    // The whole line has to consist of these parts in this order. Two values
                    // printed over each other would lose the space between them or swap
                    // characters, and the line would not be found.
                    const QRegularExpression line(u("(^|\\n) *") + escaped.join(u(" +")) + u(" *(\\n|$)"));
                    EXPECT_TRUE(pdf.contains(line)) << row.join(u(" | ")).toStdString() << " in:\n" << pdf.toStdString();
                    ++lines;
                } else {
                    // Headings are looked up word by word and not as lines, because a heading may
                    // be broken within its column and its words then stand on different lines.
                    for (const QString& t : cells.join(u' ').split(u' ', Qt::SkipEmptyParts))
                        EXPECT_TRUE(pdf.contains(QRegularExpression(u("(^|\\s)") + QRegularExpression::escape(t) +
                                                                    u("(\\s|$)"))))
                            << t.toStdString() << " of " << row.join(u(" | ")).toStdString() << " in:\n"
                            << pdf.toStdString();
                }
            }
        // Makes sure that rows were recognised as figures at all; otherwise the strict check of
        // the lines would pass without having been applied.
        EXPECT_GT(lines, 3);
    }));
}

// The five kinds with the three localities spread over them. The titles are compared exactly,
// including the trailing space in the first two.
const TTemplateCase TemplateCases[] = {
    {"Zakladni", skZakladni, "stat-zakladni", 0, "Dopravní karbolinex v obci, základní přehledy ", "PocetDN"},
    {"Casova", skCasova, "stat-casova", 0, "Dopravní karbolinex v obci, časové přehledy ", "PocetDN"},
    {"Ucastnik", skUcastnik, "stat-ucstnik", 1, "Dopravní karbolinex mimo obec, nehody podle účastníků",
     "ViniciPocetDN"},
    {"Situace", skSituace, "stat-situace", 2, "Dopravní karbolinex pro celý okres, situace při nehodě", "PocetDN"},
    {"Red", skRed, "stat-red", 2, "Dopravní karbolinex pro celý okres, podle redukované sítě", "PocetDN"},
};

// The name of the case becomes the end of the test's name, such as "/Casova" in place of an index.
// The test library accepts letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Kinds, KarbolinexStatistikaTemplates, testing::ValuesIn(TemplateCases),
                         [](const testing::TestParamInfo<TTemplateCase>& I) { return std::string(I.param.Name); });

} // namespace karbolinexstatistikatest
