// The accident analysis table in the running program: every accident's row
// against what SQL computes over the accident, section, node and detail
// tables; the edge cases of one accident each; the cache over its six
// sources; the interrupted refill and the failures. The details that the
// refill and the participant statistic read by their columns only, against
// the same rows read whole.
#include "AnalProgram.h"

#include "accidents/browsers/AnalNehTable.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/data/Statistika.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaStoredRow.h"
#include "kernel/ida/IdaValuesAdd.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QTimeZone>

#include <limits>

namespace analnehtabletest {

using namespace analprogram;

// The accident analysis table of a place.
std::unique_ptr<TAnalTable> MakeAccidents(const TAnalPlace& Place)
{
    // Passed as a function to the shared checks of the cache and of the missing tables, which make
    // the table themselves when they need it.
    return std::make_unique<TAnalNehTable>(Place);
}

class AnalNehTest : public AnalProgramTest
{
public:
    // A pedestrian whose remaining values follow from its order K, so neighbours differ: K = 1
    // gives Pohlavi 2 and Nasledky 1, K = 2 gives 1 and 2, and K = 4 gives 1 and 0.
    static TChodciNeh Chodec(const QString& Id, int K, int16_t Kat, uint16_t Rok)
    {
        TChodciNeh c;
        c.Id = Id;
        c.Id_Chod = uint8_t(K);
        c.KategorieChod = Kat;
        c.Osoba.Pohlavi = int16_t(K % 2 + 1);
        c.Osoba.RokNarozeni = Rok;
        c.Osoba.Nasledky = int16_t(K % 4);
        return c;
    }
    static TVozidloNeh Vozidlo(const QString& Id, int K, int16_t Druh, int32_t Skoda = 0)
    {
        TVozidloNeh v;
        v.Id = Id;
        v.ID_Vozidla = uint8_t(K);
        v.DataVozidlo.DruhVozidla = Druh;
        v.DataVozidlo.SkodaNaVozidle = Skoda;
        return v;
    }
    // A person of vehicle Voz. Nasledky repeats by threes with K, so K = 3 gives 0, while Pohlavi
    // is 1 for everyone until FillTheOtherDetailColumns spreads it.
    static TNasledkyNeh Osoba(const QString& Id, int Voz, int K, int16_t Oznac, uint16_t Rok = 1980)
    {
        TNasledkyNeh o;
        o.Id = Id;
        o.ID_Vozidla = uint8_t(Voz);
        o.ID_Nasl = uint8_t(K);
        o.OznacOsoby = Oznac;
        o.Osoba.Pohlavi = 1;
        o.Osoba.RokNarozeni = Rok;
        o.Osoba.Nasledky = int16_t(K % 3);
        return o;
    }

    // Pedestrians and persons for the generated accidents, and times: every
    // seventh accident has none, the others whole minutes of 1990 to 2030.
    void GenerateDetails(uint32_t Seed)
    {
        // The standard fixes the sequence of this generator for a given seed, and pick uses a
        // plain remainder rather than a library distribution, so a seed gives the same numbers on
        // every platform.
        std::mt19937 random(Seed);
        const auto pick = [&](int n) { return int(random() % uint32_t(n)); };
        const INehodaPolPtr chodci = OpenDetail(spChodci);
        const INehodaPolPtr nasledky = OpenDetail(spNasledky);
        ASSERT_TRUE(chodci && nasledky);
        const QString accidents = SqlQuotedIdent(Table(cNehPolSuffix));
        for (const QVariantList& r : Rows(QStringLiteral("SELECT Id FROM %1").arg(accidents))) {
            const QString id = r[0].toString();
            // From 0 to 5 pedestrians, so some accidents have none and some have more than the
            // three that an analysis row takes. They are numbered from 1 without gaps.
            const int count = pick(6);
            for (int k = 1; k <= count; ++k)
                ASSERT_TRUE(chodci->WriteRec(Chodec(id, k, int16_t(pick(9)), uint16_t(pick(3) ? 1930 + pick(90) : 0))));
        }
        // The vehicles are already in their table, so Generate has to run before this method. Each
        // vehicle gets 0 to 6 persons, where a row has room for four.
        for (const QVariantList& r :
             Rows(QStringLiteral("SELECT Id, ID_Vozidla FROM %1").arg(SqlQuotedIdent(Table(cNehVozSuffix))))) {
            const int count = pick(7);
            for (int k = 1; k <= count; ++k)
                ASSERT_TRUE(nasledky->WriteRec(Osoba(r[0].toString(), r[1].toInt(), k, int16_t(1 + pick(3)))));
        }
        // The day and the minute are both derived from Number. Number 1 gives day 32874 + 7919 =
        // 40793 and minute 37, that is 0:37, and Number 7 gives 0, an accident without a time. The
        // days stay below 32874 + 14600.
        ASSERT_TRUE(OtherWriter(QStringLiteral("UPDATE %1 SET Cas = CASE WHEN Number % 7 = 0 THEN 0 ELSE "
                                               "32874 + (Number * 7919) % 14600 + ((Number * 37) % 1440) / 1440.0 END")
                                    .arg(accidents)));
    }

    // Every column of the detail tables holds values of its own, those that
    // the refill and the statistic leave unread too: neither may depend on them.
    static bool FillTheOtherDetailColumns()
    {
        const auto q = [](const QString& Suffix) { return SqlQuotedIdent(Table(Suffix)); };
        // The three updates are chained, so the first that fails ends the work and the result is
        // false. The damage differs by accident and vehicle: for N000001 and vehicle 1 it is (1 *
        // 37 + 1 * 11) % 500 = 48. PohlaviOsoby runs from 1 to 4, and person 3 gets 4.
        return OtherWriter(QStringLiteral("UPDATE %1 SET StavChod = 2, ChovaniChod = 3, SituaceNeh = 4, "
                                                       "StatniPrislChod = 5, PoskytnutiPomChod = 1")
                                            .arg(q(cNehChodSuffix))) &&
               OtherWriter(QStringLiteral("UPDATE %1 SET SkodaNaVozidle = (CAST(substr(Id, 2) AS INTEGER) * 37 + Id_Vozidla * 11) "
                                                       "% 500, Charakteristika = (CAST(substr(Id, 2) AS INTEGER) + Id_Vozidla) % 6, VyrobniZnacka = 7, "
                                                       "RokVyroby = 1999, Smyk = 1, KategorieRidice = 2")
                                            .arg(q(cNehVozSuffix))) &&
               OtherWriter(QStringLiteral("UPDATE %1 SET BlizsiOznacOsoby = 2, StatniPrislOsoby = 3, "
                                                       "PoskytnutiPomOsoby = 1, PohlaviOsoby = 1 + Id_Nasl % 4")
                                            .arg(q(cNehNaslSuffix)));
    }
    // Opens the analysis table, refilling it when it is out of date or when Refresh asks for it.
    // The caller closes the file it gets. A failure is recorded together with the error text, and
    // the null pointer is still returned, so callers assert on it.
    static IDbFilePtr Prepare(TAnalNehTable& Table, bool Refresh)
    {
        QString error;
        IDbFilePtr anal = Table.Prepare(Refresh, error);
        EXPECT_TRUE(anal) << error.toStdString();
        return anal;
    }
    // Prepares the table of the active file and closes it; whether it opened.
    static bool Filled()
    {
        // With Refresh false this fills the table only when the cache doesn't hold. Tests of the
        // cache call it first to have a filled table to start from.
        TAnalNehTable table(Place());
        const IDbFilePtr anal = Prepare(table, false);
        if (anal)
            anal->Close();
        return anal != nullptr;
    }
    // Already quoted for SQL. Calls that want the bare name, such as TableTime and
    // IndexDefinitions, take AnalNehTableName directly.
    static QString AnalName() { return SqlQuotedIdent(AnalNehTableName(Place().GrfTable)); }
    // Turns rows into lines that a failure message can show. NULL is written as a word, so it
    // doesn't look like an empty text, and the numbers are compared by their text, whatever type
    // the query returned.
    static QStringList Texts(const QList<QVariantList>& Rows)
    {
        QStringList out;
        for (const QVariantList& r : Rows) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << (v.isNull() ? QStringLiteral("null") : v.toString());
            out << cells.join(u'|');
        }
        return out;
    }
};

// ---------------------------------------------------------------- every row

TEST_F(AnalNehTest, EveryAccidentEqualsWhatSqlComputes)
{
    QStringList shown;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const qsizetype mark = Mark();
        // Collects the messages on every way out of the lambda, also when an ASSERT leaves it
        // early, so the check after Run sees them in each case.
        const auto said = qScopeGuard([&] { shown = Since(mark); });
        TNetSize size;
        size.Accidents = 400;
        Generate(size);
        // After Generate, since the details are attached to the accidents and vehicles found in
        // the tables.
        GenerateDetails(5);
        TAnalNehTable table(Place());
        IDbFilePtr anal = Prepare(table, false);
        ASSERT_TRUE(anal);
        // Refresh was false, yet the table must report a refill: nothing had filled it before.
        EXPECT_TRUE(table.Refilled());
        anal->Close();
        const auto q = [](const QString& Suffix) { return SqlQuotedIdent(Table(Suffix)); };
        // For each direction the sum of Osobni and Pomala, or Celkem where that sum is 0, and then
        // both directions added. With 300 and 400 one way, and 0 and 0 with Celkem 500 the other,
        // it is 1200.
        const QString sectionIntensity =
            QStringLiteral("(CASE WHEN s.Osobni1 + s.Pomala1 = 0 THEN s.Celkem1 ELSE s.Osobni1 + s.Pomala1 END) + "
                           "(CASE WHEN s.Osobni2 + s.Pomala2 = 0 THEN s.Celkem2 ELSE s.Osobni2 + s.Pomala2 END)");
        // The same rule for a node, which has no directions. When the left join found no section,
        // the section's expression is NULL and COALESCE in the query passes on to this one, and
        // from here to 0 when there is no node either.
        const QString nodeIntensity =
            QStringLiteral("CASE WHEN z.Osobni + z.Pomala = 0 THEN z.Celkem ELSE z.Osobni + z.Pomala END");
        // The same rows computed by SQL alone. The cause goes by the first condition met:
        // HlavniPriciny 411 gives 1, 409 gives 2, and DruhNehody 4 counts only when no main cause
        // matched. Adding 2415018.5 turns the stored day into a Julian day, and the shift of the
        // weekday makes Sunday (0 + 6) % 7 + 1 = 7 and Monday 1. The section joins only when Red1
        // and Red2 are both set; otherwise the node does, by the one that is. Pedestrians and
        // vehicles are counted up to 3.
        const QList<QVariantList> expected = Rows(
            QStringLiteral(
                "SELECT n.Id, CASE WHEN n.HlavniPriciny BETWEEN 200 AND 299 THEN 0 "
                "WHEN n.HlavniPriciny BETWEEN 300 AND 399 OR n.HlavniPriciny IN (411, 413) THEN 1 "
                "WHEN n.HlavniPriciny BETWEEN 401 AND 405 OR n.HlavniPriciny = 409 THEN 2 "
                "WHEN n.HlavniPriciny = 503 THEN 3 WHEN n.DruhNehody = 4 THEN 4 ELSE 5 END, "
                "CASE WHEN n.Cas > 0 THEN CAST(n.Cas AS INTEGER) END, "
                "CASE WHEN n.Cas > 0 THEN CAST(ROUND((n.Cas - CAST(n.Cas AS INTEGER)) * 1440) AS INTEGER) END, "
                "CASE WHEN n.Cas > 0 THEN (CAST(strftime('%w', n.Cas + 2415018.5) AS INTEGER) + 6) % 7 + 1 END, "
                "CASE WHEN n.Cas > 0 THEN CAST(strftime('%m', n.Cas + 2415018.5) AS INTEGER) END, "
                "COALESCE(s.Ulice, ''), COALESCE(s.Zacatek, z.NameCr1, ''), COALESCE(s.Konec, z.NameCr2, ''), "
                "COALESCE(s.Length, 0), COALESCE(%1, %2, 0), "
                "MIN((SELECT COUNT(*) FROM %3 c WHERE c.Id = n.Id), 3), "
                "MIN((SELECT COUNT(*) FROM %4 v WHERE v.Id = n.Id), 3) "
                "FROM %5 n LEFT JOIN %6 s ON n.Red1 <> 0 AND n.Red2 <> 0 AND s.Red1 = n.Red1 AND s.Red2 = n.Red2 "
                "LEFT JOIN %7 z ON (n.Red1 = 0 OR n.Red2 = 0) AND z.Red = CASE WHEN n.Red1 <> 0 THEN n.Red1 "
                "ELSE n.Red2 END ORDER BY n.Id")
                .arg(sectionIntensity, nodeIntensity, q(cNehChodSuffix), q(cNehVozSuffix), q(cNehPolSuffix),
                     q(cUsekSuffix), q(cUzelSuffix)));
        // Times are compared as whole minutes, which keeps the rounding of a day's fraction out of
        // the result. The comparisons with 0 yield 1 or 0 in SQLite, so their sum is the number of
        // slots taken. COALESCE treats a missing and an empty street text alike, as the expected
        // query does.
        const QList<QVariantList> actual = Rows(
            QStringLiteral("SELECT Id, PricinaNeh, DatumNeh, CAST(ROUND(CasNeh * 1440) AS INTEGER), DenNeh, MesicNeh, "
                           "COALESCE(\"U-Ulice\", ''), COALESCE(\"U-Zacatek\", ''), COALESCE(\"U-Konec\", ''), "
                           "COALESCE(\"U-Delka\", 0), COALESCE(\"U-Intenzita\", 0), "
                           "(StavChod1 <> 0) + (StavChod2 <> 0) + (StavChod3 <> 0), "
                           "(DruhVozidla1 <> 0) + (DruhVozidla2 <> 0) + (DruhVozidla3 <> 0) "
                           "FROM %1 ORDER BY Id")
                .arg(AnalName()));
        // Checked first, because the loop below stops at the end of the shorter list.
        ASSERT_EQ(actual.size(), size.Accidents);
        const QStringList want = Texts(expected);
        const QStringList got = Texts(actual);
        for (qsizetype i = 0; i < want.size() && i < got.size(); ++i)
            EXPECT_EQ(got[i], want[i]);
        // The generated data reach every part of the row.
        const auto count = [&](const char* Where) {
            // Counts the rows of the analysis table that meet a condition. The thresholds below
            // make sure that the comparison above wasn't made over data that never reach a given
            // part of the row.
            return Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(AnalName(), u(Where)))[0][0].toInt();
        };
        EXPECT_GT(count("DatumNeh IS NULL"), 10);
        EXPECT_GT(count("\"U-Ulice\" <> ''"), 10);
        // A node's name with no section length: accidents that took their place from the node
        // table.
        EXPECT_GT(count("\"U-Zacatek\" LIKE 'Křižovatka%' AND COALESCE(\"U-Delka\", 0) = 0"), 10);
        EXPECT_GT(count("StavChod3 <> 0"), 10);
        // The fourth person of the first vehicle, the last slot a vehicle has.
        EXPECT_GT(count("StavOsoby14 <> 0"), 3);
        EXPECT_GT(count("PricinaNeh = 4"), 3);
    }));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

// The accident's own columns of an analysis row go by their kind (integers
// without a variant): they store what their variants read from the same row
// store, over values that other writers leave: beyond their fields' width,
// negative, NULL, reals and texts in integer columns, Czech and too long codes.
struct TOwnCase
{
    const char* Name;
    // The SET list of an UPDATE that puts unusual values into the accidents before they are read.
    // Empty means that the generated rows are left as they are.
    const char* Change;
};

void PrintTo(const TOwnCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// BeyondTheirWidth goes past the usual integer sizes: 70000 doesn't fit in 16 bits, 300 in 8, and
// 5000000000 and -3000000000 in 32. RealsAndTexts relies on SQLite keeping a real or a text in an
// integer column when it can't be turned into an integer without loss.
const TOwnCase OwnCases[] = {
    {"AsGenerated", ""},
    {"BeyondTheirWidth", "Zavineni = 70000 + Number, CasPresnost = 300, Red1 = 5000000000, CelkovaSkoda = -3000000000"},
    {"NegativeAndNull", "DruhNehody = -5, HlavniPriciny = NULL, Usmrceno = NULL, Cas = NULL, Red2 = -1"},
    {"RealsAndTexts", "Zavineni = 2.7, DruhNehody = '12', Lokalita = 'x', CasPresnost = 1.5, Cas = '45000.25'"},
    {"CzechAndLongCodes", "Id = 'Ř' || Number || 'žluťoučký kůň úpěl', GrfObj = 7"},
};

class AnalNehOwn : public AnalNehTest, public testing::WithParamInterface<TOwnCase>
{
};

TEST_P(AnalNehOwn, TheAccidentsColumnsGoneByKindStoreWhatTheirVariantsStore)
{
    const TOwnCase& c = GetParam();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        TNetSize size;
        size.Accidents = 40;
        Generate(size);
        const QString accidents = SqlQuotedIdent(Table(cNehPolSuffix));
        // An empty change would make an invalid UPDATE, so it is skipped. Otherwise two rows of
        // three are changed, and the untouched ones stay between them in the same pass.
        if (*c.Change) {
            ASSERT_TRUE(OtherWriter(QStringLiteral("UPDATE %1 SET %2 WHERE Number % 3 <> 0").arg(accidents, u(c.Change))));
        }
        const IDaradDbFilePtr source = OpenDarad(cNehPolSuffix);
        ASSERT_TRUE(source);
        // The read of stored rows is called on the concrete class, so the file behind the
        // interface has to be a TIdaFile.
        auto* file = dynamic_cast<TIdaFile*>(source.get());
        ASSERT_NE(file, nullptr);
        const TidaFieldsInfo& info = source->GetDataSource()->GetFieldsInfo();
        // The precondition of both conversions below: the fields must be readable from a stored
        // row.
        ASSERT_TRUE(StoredRowValuesReadable(info));
        QList<QVariantList> variants;
        std::vector<TidaAddRow> kinds;
        // Set by the read to tell whether it really went over stored rows. The test insists on it,
        // as otherwise the two conversions would not have been exercised.
        bool readStored = false;
        ASSERT_EQ(file->ReadRecordsStored(pmNone, QString(), rdForward,
                                          [&](const IidaStoredRow& Row) {
                                              // Both forms are taken from the same row in the same
                                              // callback, so any later difference comes from the
                                              // conversion and not from two reads.
                                              ReadStoredRowValues(info, Row, variants.emplace_back());
                                              AppendStoredRowValues(info, Row, kinds.emplace_back());
                                          },
                                          readStored),
                  lrOK);
        ASSERT_TRUE(readStored);
        ASSERT_EQ(variants.size(), 40);
        const TAnalPlace p = Place();
        // Opens a separate table with the accidents' own fields, indices and version, so both
        // copies store their values under the same column definitions. The lambda returns a value
        // and so can't ASSERT; the check follows after both calls.
        const auto open = [&](const QString& Name) {
            TIdaError error;
            const IDbFilePtr t = TDaradDbFile::Open(p.Database, p.GrfTable, Name, p.Password, tNehodaPolDef::Fields(),
                                                    tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(),
                                                    cNehodaPolVersion, cNehodaPolRecordSize, true, error);
            EXPECT_TRUE(t) << IdaErrorToStr(error).toStdString();
            return t;
        };
        const IDbFilePtr asVariants = open(QStringLiteral("OwnAsVariants"));
        const IDbFilePtr byKind = open(QStringLiteral("OwnByKind"));
        ASSERT_TRUE(asVariants && byKind);
        const auto table = [](const IDbFilePtr& F) { return std::dynamic_pointer_cast<IidaTable>(F->GetDataSource()); };
        ASSERT_TRUE(table(asVariants) && table(byKind));
        // The only difference between the two tables: one is written from variants, the other from
        // values kept by kind.
        ASSERT_TRUE(IdaRecordsAddValues(*table(asVariants), variants));
        ASSERT_TRUE(IdaRecordsAddRows(*table(byKind), kinds));
        asVariants->Close();
        byKind->Close();
        QStringList columns;
        // Only the data fields are compared. Each is paired with its typeof, because SQLite holds
        // 1 and 1.0 to be equal, and only the type tells that one way stored an integer and the
        // other a real.
        for (const TidaFieldInfo& f : info)
            if (f.Def.Mode == fmData)
                columns << QStringLiteral("%1, typeof(%1)").arg(SqlQuotedIdent(f.Def.Name));
        // Filling in the columns leaves %2 in the text as the place for the table's name, which
        // apart fills for each of the two tables.
        const QString select = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u", "));
        // Counts the rows of A that B lacks. EXCEPT treats two NULLs as equal, as this comparison
        // needs, but it works one way only and drops duplicates. That is why it is asked in both
        // directions and the number of rows is checked besides.
        const auto apart = [&](const QString& A, const QString& B) {
            return Rows(QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)")
                            .arg(select.arg(SqlQuotedIdent(A)), select.arg(SqlQuotedIdent(B))))[0][0]
                .toInt();
        };
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM \"OwnByKind\""))[0][0].toInt(), 40);
        EXPECT_EQ(apart(QStringLiteral("OwnAsVariants"), QStringLiteral("OwnByKind")), 0);
        EXPECT_EQ(apart(QStringLiteral("OwnByKind"), QStringLiteral("OwnAsVariants")), 0);
    }));
}

INSTANTIATE_TEST_SUITE_P(Changes, AnalNehOwn, testing::ValuesIn(OwnCases),
                         [](const testing::TestParamInfo<TOwnCase>& i) { return std::string(i.param.Name); });

TEST_F(AnalNehTest, TheDetailColumnsOfEveryRowEqualTheDetailTablesJoined)
{
    QStringList shown;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const qsizetype mark = Mark();
        const auto said = qScopeGuard([&] { shown = Since(mark); });
        TNetSize size;
        size.Accidents = 300;
        Generate(size);
        GenerateDetails(11);
        // Run before the table is filled, so that the refill meets details with every column
        // occupied.
        ASSERT_TRUE(FillTheOtherDetailColumns());
        TAnalNehTable table(Place());
        // Refresh is true, so the fill takes place regardless of the cache.
        IDbFilePtr anal = Prepare(table, true);
        ASSERT_TRUE(anal);
        anal->Close();
        const auto q = [](const QString& Suffix) { return SqlQuotedIdent(Table(Suffix)); };
        // The expected columns, the analysis columns and the joins grow together in the loops
        // below. The two column lists must keep the same order, since the rows are compared as
        // whole lines.
        QStringList want, got, joins;
        // The generated persons of a vehicle are numbered from 1 without gaps,
        // so its j-th person in key order is the one numbered j.
        for (int k = 1; k <= 3; ++k) {
            want << QStringLiteral("c%1.KategorieChod, c%1.PohlaviChod, c%1.RokNarozeniChod, c%1.NasledkyChod, "
                                   "v%1.DruhVozidla, v%1.SkodaNaVozidle")
                        .arg(k);
            got << QStringLiteral("ChodKat%1, ChodPohl%1, RokNarozeni%1, Nasledky%1, DruhVozidla%1, SkodaNaVozidle%1")
                       .arg(k);
            // One join for pedestrian k and one for vehicle k. Left joins keep the accidents that
            // have fewer details or none, so each accident gives exactly one expected row.
            joins << QStringLiteral("LEFT JOIN %1 c%2 ON c%2.Id = n.Id AND c%2.Id_Chod = %2 LEFT JOIN %3 v%2 ON "
                                    "v%2.Id = n.Id AND v%2.Id_Vozidla = %2")
                         .arg(q(cNehChodSuffix))
                         .arg(k)
                         .arg(q(cNehVozSuffix));
            for (int j = 1; j <= 4; ++j) {
                // A person counts only through an existing vehicle, so a person whose vehicle
                // isn't there gives NULL. The two digits of a name are the vehicle and the person:
                // o23 is the third person of vehicle 2, to be found in Pohlavi23 and its
                // neighbours.
                want << QStringLiteral("CASE WHEN v%1.Id IS NULL THEN NULL ELSE o%1%2.OznacOsoby END, "
                                       "CASE WHEN v%1.Id IS NULL THEN NULL ELSE o%1%2.PohlaviOsoby END, "
                                       "CASE WHEN v%1.Id IS NULL THEN NULL ELSE o%1%2.RokNarozeniOsoby END, "
                                       "CASE WHEN v%1.Id IS NULL THEN NULL ELSE o%1%2.NasledkyOsoby END")
                            .arg(k)
                            .arg(j);
                got << QStringLiteral("OznacOsoby%1%2, Pohlavi%1%2, RokNarozeni%1%2, Nasledky%1%2").arg(k).arg(j);
                joins << QStringLiteral("LEFT JOIN %1 o%2%3 ON o%2%3.Id = n.Id AND o%2%3.Id_Vozidla = %2 AND "
                                        "o%2%3.Id_Nasl = %3")
                             .arg(q(cNehNaslSuffix))
                             .arg(k)
                             .arg(j);
            }
        }
        const QList<QVariantList> expected =
            Rows(QStringLiteral("SELECT n.Id, %1 FROM %2 n %3 ORDER BY n.Id")
                     .arg(want.join(u", "), q(cNehPolSuffix), joins.join(u' ')));
        const QList<QVariantList> actual =
            Rows(QStringLiteral("SELECT Id, %1 FROM %2 ORDER BY Id").arg(got.join(u", "), AnalName()));
        // The accidents were given by count, so a missing or doubled row shows here, before the
        // line by line comparison.
        ASSERT_EQ(actual.size(), size.Accidents);
        const QStringList e = Texts(expected);
        const QStringList a = Texts(actual);
        ASSERT_EQ(a.size(), e.size());
        for (qsizetype i = 0; i < e.size(); ++i)
            EXPECT_EQ(a[i], e[i]);
        // Every kind of detail reaches the rows, the damages too.
        const auto count = [&](const char* Where) {
            return Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(AnalName(), u(Where)))[0][0].toInt();
        };
        EXPECT_GT(count("ChodKat2 IS NOT NULL"), 10);
        EXPECT_GT(count("SkodaNaVozidle2 > 0"), 10);
        // Osoba writes 1 for everyone, while the update gives person 3 the value 1 + 3 % 4 = 4. A
        // value above 1 therefore shows that the refill read the updated details.
        EXPECT_GT(count("Pohlavi23 > 1"), 3);
    }));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

// The participant statistic of details read whole: every row of the three
// tables converted and handed to the statistic's own AddChodec, AddVozidlo
// and AddNasledky, as the store gives them.
TStatDetails WholeDetails(INehodaPol& Chodci, INehodaPol& Vozidla, INehodaPol& Nasledky)
{
    TStatDetails d;
    // Reads a whole detail table forward, turning each record into the values of all its fields.
    // The result is true only when the read reached its end with lrOK, so an incomplete read fails
    // the test instead of giving a smaller statistic.
    const auto read = [](INehodaPol& File, const std::function<void(const QVariantList&)>& Each) {
        const TidaFields fields = File.GetDataSource()->GetFieldList();
        return File.ReadRecords(pmNone, QString(), QString(), false, rdForward,
                                [&](void* Rec) { Each(ReadRowValues(fields, Rec)); }) == lrOK;
    };
    EXPECT_TRUE(read(Chodci, [&](const QVariantList& V) {
        TChodciNeh r;
        // The conversion has to succeed for each row. Otherwise the reference would be counted
        // from a record only partly set.
        EXPECT_TRUE(r.SetValues(V));
        d.AddChodec(r);
    }));
    EXPECT_TRUE(read(Vozidla, [&](const QVariantList& V) {
        TVozidloNeh r;
        EXPECT_TRUE(r.SetValues(V));
        d.AddVozidlo(r);
    }));
    EXPECT_TRUE(read(Nasledky, [&](const QVariantList& V) {
        TNasledkyNeh r;
        EXPECT_TRUE(r.SetValues(V));
        d.AddNasledky(r);
    }));
    return d;
}

TEST_F(AnalNehTest, TheParticipantStatisticOfTheDetailsLoadedEqualsThatOfTheRowsReadWhole)
{
    QStringList shown;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const qsizetype mark = Mark();
        const auto said = qScopeGuard([&] { shown = Since(mark); });
        TNetSize size;
        size.Accidents = 300;
        Generate(size);
        GenerateDetails(13);
        ASSERT_TRUE(FillTheOtherDetailColumns());
        const INehodaPolPtr chodci = OpenDetail(spChodci);
        const INehodaPolPtr vozidla = OpenDetail(spVozidla);
        const INehodaPolPtr nasledky = OpenDetail(spNasledky);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        ASSERT_TRUE(chodci && vozidla && nasledky && accidents);
        TStatDetails loaded;
        // The way under test: Load reads the same three open files that WholeDetails then reads in
        // full.
        ASSERT_TRUE(loaded.Load(*chodci, *vozidla, *nasledky));
        const TStatDetails whole = WholeDetails(*chodci, *vozidla, *nasledky);
        // Runs the accidents through a new collector over the given details. The pass over the
        // accidents is the same for both calls, so a difference can come only from the details.
        // The collector gets their address, so they must live as long as it does.
        const auto rows = [&](const TStatDetails& D) {
            const auto c = StatCollector(skUcastnik, &D);
            EXPECT_EQ(StatReadAccidents(*accidents, skUcastnik, *c, pmNone), lrOK);
            // Finish closes the counting and has to come before the rows are taken.
            c->Finish();
            return c->Rows();
        };
        const QList<QVariantList> want = rows(whole);
        const QList<QVariantList> got = rows(loaded);
        ASSERT_EQ(got.size(), want.size());
        qint64 counted = 0;
        for (qsizetype i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i], want[i]) << "row " << i;
            // The counts are added up over all rows. Two statistics full of zeros would be equal
            // too, so the sum has to be above 0.
            counted += want[i].value(6).toLongLong();
        }
        // The rows count something: the fixture reaches the statistic.
        EXPECT_GT(counted, 0);
    }));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

// Every kind's pass reads only the columns it counts, as plain numbers from
// the record: its rows equal those of the same collector handed each accident
// read whole and converted as the store gives it.
TEST_F(AnalNehTest, EveryStatisticOfTheColumnsReadEqualsThatOfTheAccidentsReadWhole)
{
    QStringList shown;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const qsizetype mark = Mark();
        const auto said = qScopeGuard([&] { shown = Since(mark); });
        TNetSize size;
        size.Accidents = 300;
        Generate(size);
        GenerateDetails(13);
        ASSERT_TRUE(FillTheOtherDetailColumns());
        const INehodaPolPtr chodci = OpenDetail(spChodci);
        const INehodaPolPtr vozidla = OpenDetail(spVozidla);
        const INehodaPolPtr nasledky = OpenDetail(spNasledky);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        ASSERT_TRUE(chodci && vozidla && nasledky && accidents);
        TStatDetails details;
        // Loaded once and shared by the collectors of all five kinds below.
        ASSERT_TRUE(details.Load(*chodci, *vozidla, *nasledky));
        const TidaFields fields = accidents->GetDataSource()->GetFieldList();
        for (const TStatKind kind : {skZakladni, skCasova, skSituace, skUcastnik, skRed}) {
            // The collector fed by the pass that reads only the columns its kind needs.
            const auto read = StatCollector(kind, &details);
            ASSERT_EQ(StatReadAccidents(*accidents, kind, *read, pmNone), lrOK) << int(kind);
            read->Finish();
            // A second collector of the same kind, because a collector adds up what it is given.
            // This one gets whole accidents, converted from all the fields of the record.
            const auto whole = StatCollector(kind, &details);
            ASSERT_EQ(accidents->ReadRecords(pmNone, QString(), QString(), false, rdForward,
                                             [&](void* Rec) {
                                                 TNehodaPolRec n;
                                                 EXPECT_TRUE(n.SetValues(ReadRowValues(fields, Rec)));
                                                 whole->Add(n);
                                             }),
                      lrOK);
            whole->Finish();
            const QList<QVariantList> want = whole->Rows();
            const QList<QVariantList> got = read->Rows();
            ASSERT_EQ(got.size(), want.size()) << int(kind);
            qint64 counted = 0;
            // The rows of skRed have their count in column 10, those of the other kinds in column
            // 6.
            const int countColumn = kind == skRed ? 10 : 6;
            for (qsizetype i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i], want[i]) << "kind " << int(kind) << " row " << i;
                counted += want[i].value(countColumn).toLongLong();
            }
            // The rows count something: the fixture reaches every statistic.
            EXPECT_GT(counted, 0) << int(kind);
        }
    }));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

// ---------------------------------------------------------------- edge cases

// The records of one case; the accident "E1" is the one looked at.
class TEdge
{
public:
    // Keeps references only, so the four files must stay open as long as this object is used.
    TEdge(IDaradDbFile& Nehody, INehodaPol& Chodci, INehodaPol& Vozidla, INehodaPol& Nasledky)
        : FNehody(Nehody), FChodci(Chodci), FVozidla(Vozidla), FNasledky(Nasledky)
    {
    }
    // The accident gets its number and Id first and Set runs afterwards, so a case can replace
    // even those. The record is laid into a row buffer by the file's own field list and written as
    // a whole. A failed ASSERT leaves this method, not the test.
    void Nehoda(const char* Id, const std::function<void(TNehodaPolRec&)>& Set)
    {
        TNehodaPolRec n;
        n.Idt = TGrfIdt::Make(1, 10, 0, ++FNumber);
        n.Id = u(Id);
        Set(n);
        const IidaDataSourcePtr s = FNehody.GetDataSource();
        TidaRecordBuffer row(s);
        ASSERT_TRUE(WriteRow(s->GetFieldList(), n, row.Data()));
        ASSERT_TRUE(FNehody.Write(row.Data()));
    }
    void Chodec(const TChodciNeh& c) { ASSERT_TRUE(FChodci.WriteRec(c)); }
    void Vozidlo(const TVozidloNeh& v) { ASSERT_TRUE(FVozidla.WriteRec(v)); }
    void Osoba(const TNasledkyNeh& o) { ASSERT_TRUE(FNasledky.WriteRec(o)); }

private:
    IDaradDbFile& FNehody;
    INehodaPol& FChodci;
    INehodaPol& FVozidla;
    INehodaPol& FNasledky;
    // Raised before use, so the first accident of each TEdge has number 1. The count knows nothing
    // of accidents already in the file.
    int FNumber = 0;
};

// A time of the accident: the date and the minute of the day.
double Cas(int Year, int Month, int Day, int Hour, int Minute)
{
    // Whole days plus the minute as a fraction of 1440: 18:45 is minute 1125, so the 31st of
    // December 2023 at that time is 45291 + 0.78125. The case expects 45291 and 1125 back from
    // their separate columns.
    return EncodeDate(Year, Month, Day) + (Hour * 60 + Minute) / 1440.0;
}

struct TEdgeCase
{
    const char* Name;
    // Writes the accident and its details through the TEdge it gets. The section and the node are
    // already there, set up by the test.
    std::function<void(TEdge&)> Arrange;
    // Column and the value of E1's row ("null": SQL NULL; a column left
    // empty holds 0, an empty text or, for a date, NULL); no columns: no row.
    QList<std::pair<const char*, const char*>> Expect;
    // A line the progress list must hold; empty: the list stays empty.
    const char* ProgressLine = "";
};
void PrintTo(const TEdgeCase& c, std::ostream* os) { *os << c.Name; }

using H = AnalNehTest;
const TEdgeCase EdgeCases[] = {
    {"FivePedestrians",
     [](TEdge& e) {
         e.Nehoda("E1", [](TNehodaPolRec&) {});
         // Five pedestrians for three slots: the categories 11, 12 and 13 are kept in the order of
         // their keys, and 14 and 15 find no place.
         for (int k = 1; k <= 5; ++k)
             e.Chodec(H::Chodec(u("E1"), k, int16_t(10 + k), 0));
     },
     {{"ChodKat1", "11"}, {"ChodKat2", "12"}, {"ChodKat3", "13"}, {"StavChod3", "3"}}},
    {"SixPersons",
     [](TEdge& e) {
         e.Nehoda("E1", [](TNehodaPolRec&) {});
         e.Vozidlo(H::Vozidlo(u("E1"), 1, 3));
         // Six persons for the four slots of a vehicle. OznacOsoby equals the order, so the value
         // 4 in slot 14 shows that the first four were taken.
         for (int k = 1; k <= 6; ++k)
             e.Osoba(H::Osoba(u("E1"), 1, k, int16_t(k)));
     },
     {{"OznacOsoby11", "1"}, {"OznacOsoby14", "4"}, {"StavOsoby14", "3"}, {"DruhVozidla2", "0"},
      {"StavOsoby21", "0"}}},
    {"TimeZero",
     [](TEdge& e) { e.Nehoda("E1", [](TNehodaPolRec& n) { n.Cas = 0; }); },
     {{"DatumNeh IS NULL", "1"}, {"CasNeh", "0"}, {"DenNeh", "0"}, {"MesicNeh", "0"}, {"PricinaNeh", "5"}}},
    {"SundayInDecember",
     [](TEdge& e) { e.Nehoda("E1", [](TNehodaPolRec& n) { n.Cas = Cas(2023, 12, 31, 18, 45); }); },
     {{"DenNeh", "7"}, {"MesicNeh", "12"}, {"DatumNeh", "45291"}, {"CAST(ROUND(CasNeh * 1440) AS INTEGER)", "1125"}}},
    {"MondayInJanuary",
     [](TEdge& e) { e.Nehoda("E1", [](TNehodaPolRec& n) { n.Cas = Cas(2024, 1, 1, 0, 0); }); },
     {{"DenNeh", "1"}, {"MesicNeh", "1"}, {"CAST(ROUND(CasNeh * 1440) AS INTEGER)", "0"}}},
    {"SectionAccident",
     [](TEdge& e) {
         // 501 and 502 are the ends of the section the test lays out, so its street, ends, length
         // of 800 and intensity come into the row.
         e.Nehoda("E1", [](TNehodaPolRec& n) {
             n.Red1 = 501;
             n.Red2 = 502;
         });
     },
     {{"\"U-Ulice\"", "Dlouhá"}, {"\"U-Zacatek\"", "Od mostu"}, {"\"U-Konec\"", "K nádraží"}, {"\"U-Delka\"", "800"},
      {"\"U-Intenzita\"", "1500"}}},
    {"NodeAccident",
     [](TEdge& e) { e.Nehoda("E1", [](TNehodaPolRec& n) { n.Red2 = 601; }); },
     {{"COALESCE(\"U-Ulice\", '')", ""}, {"\"U-Zacatek\"", "Hlavní"}, {"\"U-Konec\"", "Boční"}, {"COALESCE(\"U-Delka\", 0)", "0"},
      {"\"U-Intenzita\"", "700"}}},
    {"PedestrianCulprit",
     [](TEdge& e) {
         // With Zavineni 3 the first pedestrian alone is marked as the culprit: StavChod1 is 1,
         // and the second one gets 3.
         e.Nehoda("E1", [](TNehodaPolRec& n) {
             n.Zavineni = 3;
             n.DruhNehody = 4;
         });
         e.Chodec(H::Chodec(u("E1"), 1, 1, 0));
         e.Chodec(H::Chodec(u("E1"), 2, 1, 0));
     },
     {{"StavChod1", "1"}, {"StavChod2", "3"}, {"StavChod3", "0"}, {"PricinaNeh", "4"}}},
    {"DriverCulprit",
     [](TEdge& e) {
         // With Zavineni 1 the culprit's mark 2 goes to the first person of the first vehicle. The
         // others get 3, even the first person of vehicle 2, and although all three have the same
         // OznacOsoby 1.
         e.Nehoda("E1", [](TNehodaPolRec& n) { n.Zavineni = 1; });
         e.Vozidlo(H::Vozidlo(u("E1"), 1, 3));
         e.Vozidlo(H::Vozidlo(u("E1"), 2, 3));
         e.Osoba(H::Osoba(u("E1"), 1, 1, 1));
         e.Osoba(H::Osoba(u("E1"), 1, 2, 1));
         e.Osoba(H::Osoba(u("E1"), 2, 1, 1));
     },
     {{"StavOsoby11", "2"}, {"StavOsoby12", "3"}, {"StavOsoby21", "3"}}},
    {"PassengerFirstIsNoCulprit",
     [](TEdge& e) {
         // The first person here has OznacOsoby 2, so the mark of the culprit isn't given by
         // position alone: the state is 3.
         e.Nehoda("E1", [](TNehodaPolRec& n) { n.Zavineni = 2; });
         e.Vozidlo(H::Vozidlo(u("E1"), 1, 3));
         e.Osoba(H::Osoba(u("E1"), 1, 1, 2));
     },
     {{"StavOsoby11", "3"}, {"Ucastnik1", "3"}}},
    {"AgesInThePinnedYear",
     [](TEdge& e) {
         // The clock stands in 2026. Born in 1990 gives 36 and born in 2026 gives 0. A birth year
         // of 0 and one in the future, 2030, both give 0 rather than a huge or a negative age.
         e.Nehoda("E1", [](TNehodaPolRec&) {});
         e.Chodec(H::Chodec(u("E1"), 1, 1, 2026));
         e.Chodec(H::Chodec(u("E1"), 2, 1, 0));
         e.Chodec(H::Chodec(u("E1"), 3, 1, 1990));
         e.Vozidlo(H::Vozidlo(u("E1"), 1, 13));
         e.Osoba(H::Osoba(u("E1"), 1, 1, 1, 2026));
         e.Osoba(H::Osoba(u("E1"), 1, 2, 2, 0));
         e.Osoba(H::Osoba(u("E1"), 1, 3, 2, 2030));
     },
     {{"ChodVek1", "0"}, {"ChodVek2", "0"}, {"ChodVek3", "36"}, {"OsobaVek11", "0"}, {"OsobaVek12", "0"},
      {"OsobaVek13", "0"}, {"Ucastnik1", "1"}}},
    {"NoParticipants",
     [](TEdge& e) {
         // A vehicle without persons keeps its kind, 10, but its participant is 11, the same as
         // for a slot with no vehicle.
         e.Nehoda("E1", [](TNehodaPolRec&) {});
         e.Vozidlo(H::Vozidlo(u("E1"), 1, 10));
     },
     {{"Ucastnik1", "11"}, {"DruhVozidla1", "10"}, {"StavOsoby11", "0"}}},
    {"EmptyVehicleSlotsHaveNoParticipant",
     [](TEdge& e) {
         // Only the first slot is filled. Its participant follows the vehicle and its driver, and
         // the two empty slots must give 11.
         e.Nehoda("E1", [](TNehodaPolRec&) {});
         e.Vozidlo(H::Vozidlo(u("E1"), 1, 3));
         e.Osoba(H::Osoba(u("E1"), 1, 1, 1));
     },
     {{"Ucastnik1", "3"}, {"Ucastnik2", "11"}, {"Ucastnik3", "11"}, {"DruhVozidla2", "0"}}},
    {"NoVehiclesNoParticipants",
     [](TEdge& e) { e.Nehoda("E1", [](TNehodaPolRec&) {}); },
     {{"Ucastnik1", "11"}, {"Ucastnik2", "11"}, {"Ucastnik3", "11"}}},
    // The damage as the store keeps it, in Kč, as the accident lists show it.
    {"DamageAsStored",
     [](TEdge& e) {
         // The amount must come through unchanged, with no scaling and no rounding.
         e.Nehoda("E1", [](TNehodaPolRec&) {});
         e.Vozidlo(H::Vozidlo(u("E1"), 1, 3, 20000000));
     },
     {{"SkodaNaVozidle1", "20000000"}}},
    {"DamageLargestStored",
     [](TEdge& e) {
         // The largest value a 32-bit signed integer holds must pass without overflow. A second
         // accident follows, and the test also requires that no error line was told.
         e.Nehoda("E1", [](TNehodaPolRec&) {});
         e.Vozidlo(H::Vozidlo(u("E1"), 1, 3, std::numeric_limits<int32_t>::max()));
         e.Nehoda("E2", [](TNehodaPolRec&) {});
     },
     {{"SkodaNaVozidle1", "2147483647"}}},
};

class AnalNehEdge : public AnalNehTest, public testing::WithParamInterface<TEdgeCase>
{
};

// Sets up one section, one node and the case's own records, fills the table and reads the row of
// E1 column by column. No network is generated, so the accidents are just those the case writes.
TEST_P(AnalNehEdge, TheRowOfTheAccidentIsAsExpected)
{
    const TEdgeCase& c = GetParam();
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        TProgressPresenterScope progress(lines);
        // Ages depend on the current year, so the clock is fixed for the whole run.
        TScopedClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()));
        const IDaradDbFilePtr nodes = OpenDarad(cUzelSuffix);
        const IDaradDbFilePtr sections = OpenDarad(cUsekSuffix);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        const INehodaPolPtr chodci = OpenDetail(spChodci);
        const INehodaPolPtr vozidla = OpenDetail(spVozidla);
        const INehodaPolPtr nasledky = OpenDetail(spNasledky);
        ASSERT_TRUE(nodes && sections && accidents && chodci && vozidla && nasledky);
        // Joins 501 and 502 with a length of 800, the section that the section case refers to.
        TUsekRec s = Section(1, 501, 502, 800, 1000);
        s.Ulice = u("Dlouhá");
        s.Zacatek = u("Od mostu");
        s.Konec = u("K nádraží");
        WriteRec(*sections, s);
        TUzelRec n = Node(1, 601);
        n.NameCr1 = u("Hlavní");
        n.NameCr2 = u("Boční");
        // 300 + 400 is the intensity of 700 that the node case expects.
        n.Intenzit[iOsobni] = 300;
        n.Intenzit[iPomala] = 400;
        WriteRec(*nodes, n);
        TEdge edge(*accidents, *chodci, *vozidla, *nasledky);
        c.Arrange(edge);
        TAnalNehTable table(Place());
        IDbFilePtr anal = Prepare(table, false);
        ASSERT_TRUE(anal);
        anal->Close();
        const QString where = QStringLiteral(" FROM %1 WHERE Id = 'E1'").arg(AnalName());
        // A case without expected columns says that E1 must have no row, while exactly one other
        // accident does.
        if (c.Expect.isEmpty()) {
            EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*)") + where)[0][0].toInt(), 0);
            EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(AnalName()))[0][0].toInt(), 1);
        }
        for (const auto& [column, value] : c.Expect) {
            // The first part of an expectation is put into the query as it stands, so it may be an
            // expression such as DatumNeh IS NULL and not only a column's name.
            const QList<QVariantList> r = Rows(QStringLiteral("SELECT %1").arg(u(column)) + where);
            ASSERT_EQ(r.size(), 1) << column;
            EXPECT_EQ(Texts(r).value(0), u(value)) << column;
        }
    }));
    // Only lines with this word count as errors. The ordinary lines of the progress don't disturb
    // the check.
    const QStringList errors = lines->Lines.filter(u("Chyba"));
    if (*c.ProgressLine) {
        ASSERT_EQ(errors.size(), 1) << lines->Lines.join(u'|').toStdString();
        EXPECT_TRUE(errors[0].endsWith(u(c.ProgressLine))) << errors[0].toStdString();
    } else {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalNehEdge, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<TEdgeCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- the cache

TEST_F(AnalNehTest, ATableNewerThanItsSourcesIsShownWithoutARefill)
{
    // Starts at -1, so a run that never reaches the second opening can't pass for an empty table.
    int rows = -1;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        GenerateDetails(3);
        // Fills the table, opens it again and hands back the number of rows, which must be that of
        // the generated accidents.
        rows = RowsOfASecondOpening(MakeAccidents);
    }));
    EXPECT_EQ(rows, TNetSize{}.Accidents);
}

// One write for each of the six source tables, with %1 standing for the table. The suffix is kept
// by its address, so the test below can tell which source it has by comparing pointers.
const TSourceCase SourceCases[] = {
    {"Sections", &cUsekSuffix, "UPDATE %1 SET Length = Length + 1 WHERE Red1 = 102"},
    {"Nodes", &cUzelSuffix, "UPDATE %1 SET NameCr2 = 'jinak' WHERE Red = 103"},
    {"Accidents", &cNehPolSuffix, "UPDATE %1 SET CelkovaSkoda = CelkovaSkoda + 1 WHERE Id = 'N000001'"},
    {"Pedestrians", &cNehChodSuffix, "DELETE FROM %1"},
    {"Vehicles", &cNehVozSuffix, "UPDATE %1 SET DruhVozidla = 13"},
    {"Persons", &cNehNaslSuffix, "UPDATE %1 SET OznacOsoby = 9"},
};

class AnalNehSource : public AnalNehTest, public testing::WithParamInterface<TSourceCase>
{
};

// A write of any one source by another program makes the next opening
// refill, and the refilled table shows the write.
TEST_P(AnalNehSource, AWriteByAnotherProgramMakesTheNextOpeningRefill)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        // Gives the pedestrian and person tables rows, so that the writes to them have something
        // to change.
        GenerateDetails(9);
        ASSERT_TRUE(Filled());
        // Has a column for each write that the rows can show: the section's length in U-Delka, the
        // node's name in U-Konec, the deleted pedestrians in ChodKat1, vehicle kind 13 in
        // Ucastnik1 = 1 and the persons in OznacOsoby11.
        const QString fingerprint =
            QStringLiteral("SELECT COUNT(*), TOTAL(\"U-Delka\"), COUNT(ChodKat1), SUM(Ucastnik1 = 1), "
                           "TOTAL(OznacOsoby11), SUM(\"U-Konec\" = 'jinak'), TOTAL(\"U-Intenzita\") FROM %1")
                .arg(AnalName());
        const QStringList before = Texts(Rows(fingerprint));
        // Makes the write of this case and checks that the next opening refills. The same query
        // afterwards shows whether the new values got into the table.
        ExpectARefillAfter(GetParam(), MakeAccidents);
        // The accident's own change is no column of the fingerprint.
        if (GetParam().Suffix != &cNehPolSuffix) {
            EXPECT_NE(Texts(Rows(fingerprint)), before);
        }
    }));
}

INSTANTIATE_TEST_SUITE_P(Sources, AnalNehSource, testing::ValuesIn(SourceCases),
                         [](const testing::TestParamInfo<TSourceCase>& i) { return std::string(i.param.Name); });

TEST_F(AnalNehTest, AnInterruptedRefillKeepsTheOldRowsAndTheNextOpeningRefills)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        GenerateDetails(4);
        const QString name = AnalNehTableName(Place().GrfTable);
        ASSERT_TRUE(Filled());
        const QString all = QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(AnalName());
        // The rows, the time of the table and its indexes are all noted before anything changes,
        // since an interrupted refill may disturb none of them.
        const QStringList before = Texts(Rows(all));
        const TDateTime filled = TableTime(name);
        const QStringList indexes = IndexDefinitions(name);
        EXPECT_EQ(indexes.size(), tNehodaPolDef::AnalIndices().size());
        {
            // The block lets go of the source files before the refill begins.
            const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
            const INehodaPolPtr chodci = OpenDetail(spChodci), vozidla = OpenDetail(spVozidla),
                                nasledky = OpenDetail(spNasledky);
            ASSERT_TRUE(accidents && chodci && vozidla && nasledky);
            TEdge edge(*accidents, *chodci, *vozidla, *nasledky);
            // One more accident, which makes the sources newer than the table. TEdge would give it
            // number 1, so the case sets 9001 instead.
            edge.Nehoda("X9001", [](TNehodaPolRec& n) { n.Idt.Number = 9001; });
        }
        {
            TProgressPresenterScope scope(std::make_shared<TInterruptAt>(3));
            TAnalNehTable table(Place());
            QString error;
            // An interruption gives no file but no error text either, which is how a caller tells
            // it from a failure.
            EXPECT_FALSE(table.Prepare(true, error));
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        }
        EXPECT_EQ(Texts(Rows(all)), before);
        // The old time has to stay: with a newer one the table would look up to date, and the new
        // accident would be missing from then on.
        EXPECT_EQ(TableTime(name), filled);
        EXPECT_EQ(IndexDefinitions(name), indexes);
        TAnalNehTable table(Place());
        // Refresh is false here, so it is the cache that must notice the newer source and refill.
        IDbFilePtr anal = Prepare(table, false);
        ASSERT_TRUE(anal);
        EXPECT_TRUE(table.Refilled());
        EXPECT_EQ(anal->RecordCount(), TNetSize{}.Accidents + 1);
        anal->Close();
        // A completed refill must also leave the same indexes in place.
        EXPECT_EQ(IndexDefinitions(name), indexes);
    }));
}

// ---------------------------------------------------------------- failures

TEST_F(AnalNehTest, ARefusedRowIsToldByTheAccidentAndTheOthersAreWritten)
{
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        GenerateDetails(6);
        // The first fill creates the table that the trigger is attached to.
        ASSERT_TRUE(Filled());
        // Makes the store refuse one accident's row with an error, while the others pass.
        ASSERT_TRUE(OtherWriter(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON %1 WHEN NEW.Id = "
                                               "'N000007' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(AnalName())));
        // In force only from here, so the lines come from the second fill and not from the first.
        TProgressPresenterScope scope(lines);
        TAnalNehTable table(Place());
        // The sources haven't changed since the first fill, so the refill has to be forced. One
        // refused row must not end it: a file is still returned, one row short.
        IDbFilePtr anal = Prepare(table, true);
        ASSERT_TRUE(anal);
        EXPECT_EQ(anal->RecordCount(), TNetSize{}.Accidents - 1);
        anal->Close();
    }));
    const QStringList told = lines->Lines.filter(u("Chyba zápisu záznamu: "));
    // Exactly one line, so the refusal is told once and for the refused accident only.
    ASSERT_EQ(told.size(), 1) << lines->Lines.join(u'|').toStdString();
    EXPECT_TRUE(told[0].endsWith(u("Chyba zápisu záznamu: N000007"))) << told[0].toStdString();
}

class AnalNehMissing : public AnalNehTest, public testing::WithParamInterface<TMissingCase>
{
};

TEST_P(AnalNehMissing, AMissingTableIsNamed)
{
    QString error;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        // The shared check opens the analysis for a place where a table is missing and returns the
        // error, which must name that table by its suffix.
        error = MissingTableError(GetParam().WithSections, MakeAccidents);
    }));
    EXPECT_EQ(error, u("Soubor Jiny%1 nebyl nalezen !").arg(*GetParam().Missing));
}

INSTANTIATE_TEST_SUITE_P(Tables, AnalNehMissing, testing::ValuesIn(MissingCases),
                         [](const testing::TestParamInfo<TMissingCase>& i) { return std::string(i.param.Name); });

// A detail table that cannot be opened ends the fill with its error and
// keeps the old rows.
TEST_F(AnalNehTest, AMissingDetailTableEndsTheFillWithItsError)
{
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        // The detail table the new file came with is lost.
        const IidaManagerPtr ida = Map->GetIda();
        // The table is deleted after the data were generated, and the next line makes sure it is
        // really gone; otherwise the fill would succeed and the test would say nothing.
        ASSERT_TRUE(ida->TableDelete(ida->GetDefaultSession(), Place().Database, Table(cNehChodSuffix)));
        ASSERT_FALSE(ida->TableExists(ida->GetDefaultSession(), Place().Database, Table(cNehChodSuffix)));
        TAnalNehTable table(Place());
        QString error;
        // In contrast to an interruption, the null pointer comes here with an error text, and the
        // text holds the name of the lost table.
        EXPECT_FALSE(table.Prepare(false, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(Table(cNehChodSuffix))) << error.toStdString();
    }));
}

} // namespace analnehtabletest
