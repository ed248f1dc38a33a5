// The accident sums of the reduced network: DataNehodyUseku for 500 sections
// over 20 000 accidents (both directions of each section, every counter),
// against one "SELECT ... GROUP BY Red1, Red2" with the same counters through
// the SQLite C API on the same store file, in the same run. Prints the ratio
// of the sections' sums to the grouped query.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "platform/engine/Engine.h"

#include <QCoreApplication>
#include <QMap>
#include <QPair>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

// With 500 sections the first nodes are 1 to 500 and the second nodes 1001 to 1500.
const int Sections = BenchSize(500, 10);
const int Accidents = BenchSize(20000, 200);
constexpr int Rounds = 9;
// The second node of section i is i + SecondNode.
constexpr int SecondNode = 1000;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Nehody");
// The table's name is built from this when it is opened, but the grouped query and the fill spell
// out MAPA_NehPol. A change here has to be made in both SQL texts too.
const QString Grf = QStringLiteral("MAPA");

// The counters the sums keep, as SQL over the accident row.
const char* const GroupedSql =
    "SELECT Red1, Red2, COUNT(*), SUM(Usmrceno), SUM(TezceZraneno), SUM(LehceZraneno), SUM(CelkovaSkoda), "
    "SUM(SmerovePomery BETWEEN 4 AND 7), SUM(DruhNehody = 4), SUM(StavPovrchu BETWEEN 3 AND 9), "
    "SUM(RizeniProvozu IN (1, 2)), SUM(MistniUprava IN (1, 2)), SUM(DruhVozidla = 10), "
    "SUM(DruhVozidla = 8 AND Charakteristika = 5), SUM(HlavniPriciny BETWEEN 300 AND 399 OR HlavniPriciny IN "
    "(411, 413)), SUM(SpecifickaMista IN (6, 7)), SUM(Zavineni = 3), SUM(HlavniPriciny BETWEEN 201 AND 209), "
    "SUM(HlavniPriciny BETWEEN 401 AND 414), SUM(HlavniPriciny BETWEEN 501 AND 516), "
    "SUM(HlavniPriciny IN (402, 403)), SUM(HlavniPriciny = 405), SUM(HlavniPriciny = 405 AND DruhNehody = 8), "
    "SUM(HlavniPriciny = 503), SUM(HlavniPriciny = 508), SUM(HlavniPriciny = 401) "
    "FROM MAPA_NehPol GROUP BY Red1, Red2";
// The columns of GroupedSql after Red1 and Red2. A counter added to the query must also raise this
// number and get its place in CountersOf.
constexpr int GroupedCounters = 24;

using TKey = QPair<int, int>;
using TGrouped = QMap<TKey, std::vector<qint64>>;

// Owns the raw connection and the one prepared query. If preparing fails, Grouped stays null and
// Sums returns an empty map, so GroupedOf gives zeros for each section and the comparison in main
// stops the run.
struct TRaw
{
    sqlite3* Db = nullptr;
    sqlite3_stmt* Grouped = nullptr;
    explicit TRaw(const QString& Folder)
    {
        Db = OpenRawStore(Folder);
        if (sqlite3_prepare_v2(Db, GroupedSql, -1, &Grouped, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(Db));
    }
    ~TRaw()
    {
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has an unfinalized one. Finalizing null does nothing.
        sqlite3_finalize(Grouped);
        sqlite3_close(Db);
    }
    TGrouped Sums()
    {
        TGrouped sums;
        while (Grouped && sqlite3_step(Grouped) == SQLITE_ROW) {
            // The lookup creates an empty vector for a new pair. GROUP BY returns each pair once,
            // so the vector ends with exactly GroupedCounters values: columns 2 to 25 land at
            // positions 0 to 23.
            std::vector<qint64>& v = sums[TKey(sqlite3_column_int(Grouped, 0), sqlite3_column_int(Grouped, 1))];
            for (int i = 0; i < GroupedCounters; ++i)
                v.push_back(sqlite3_column_int64(Grouped, 2 + i));
        }
        // Rewinds the statement so that the next call runs the query again from its first row; the
        // check and every round share it.
        if (Grouped)
            sqlite3_reset(Grouped);
        return sums;
    }
};

// The section's sums as the grouped rows of both directions give them.
std::vector<qint64> GroupedOf(const TGrouped& G, int Section)
{
    // Starting from zeros, a direction without accidents adds nothing, and a section with none in
    // either direction still gives a full vector to compare.
    std::vector<qint64> v(GroupedCounters, 0);
    // Section 5 adds the groups (5, 1005) and (1005, 5).
    for (const TKey& k : {TKey(Section, Section + SecondNode), TKey(Section + SecondNode, Section)}) {
        const auto it = G.find(k);
        if (it != G.end())
            for (int i = 0; i < GroupedCounters; ++i)
                v[size_t(i)] += it.value()[size_t(i)];
    }
    return v;
}

// Comparison is by position, so the order here must follow the columns of GroupedSql. The accident
// count has to stay first, since main adds up element 0 as the total.
std::vector<qint64> CountersOf(const TSumNehRec& S)
{
    return {S.PocetDarad,   S.SZ,          S.TZ,         S.LZ,          S.CelkovaSkoda,  S.Krizovatka,
            S.VozidloChodec, S.Mokro,      S.Rizeni,     S.SSZVypnuto,  S.TramMHD,       S.BusMHD,
            S.Predjizdeni,  S.ZasMHD,      S.ZavinenoChodcem, S.Rychlost, S.Prednost,     S.ZpusobJizdy,
            S.DopravniZnaceni, S.OdboceniVlevo, S.TramvajVlevo, S.NedodrzeniVzdalenosti, S.NevRiz, S.Stuj};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietMode = true;
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    TIdaError error;
    // The cast gives null both when opening fails and when the opened object is not an
    // IDaradDbFile, so the one test below covers both cases.
    const auto file = std::dynamic_pointer_cast<IDaradDbFile>(
        TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(), tNehodaPolDef::Indices(),
                           tNehodaPolDef::Wizards(), cNehodaPolVersion, cNehodaPolRecordSize, true, error));
    if (!file) {
        std::fprintf(stderr, "cannot open the table: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    // The rows are written by SQL past this object, so it is closed first; the same object is
    // asked for the sums after the fill.
    file->Close();
    // Filled by one statement: accident x on section x % 500 + 1, every
    // third one in direction II, with codes that vary so that every
    // counter counts some of them.
    if (!ida->ExecQuery(
            Session, Db, QString(),
            QStringLiteral("INSERT INTO MAPA_NehPol (Kind, Level, Specif, Number, Red1, Red2, Id, Usmrceno, "
                           "TezceZraneno, LehceZraneno, CelkovaSkoda, SmerovePomery, DruhNehody, StavPovrchu, "
                           "RizeniProvozu, MistniUprava, DruhVozidla, Charakteristika, HlavniPriciny, "
                           "SpecifickaMista, Zavineni) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                           "FROM c WHERE x < %1) SELECT 1, 10, 0, x, "
                           "CASE WHEN x % 3 = 0 THEN x % %2 + 1 + %3 ELSE x % %2 + 1 END, "
                           "CASE WHEN x % 3 = 0 THEN x % %2 + 1 ELSE x % %2 + 1 + %3 END, "
                           "'N' || x, x % 7 = 0, x % 5 = 0, x % 3, (x % 11) * 1000, x % 9, x % 10, x % 12, "
                           "x % 4, x % 3, 8 + 2 * (x % 2), x % 6, 200 + (x * 37) % 330, x % 8, x % 4 FROM c")
                .arg(Accidents)
                .arg(Sections)
                .arg(SecondNode),
            0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    std::vector<TUsekRec> sections(Sections);
    for (int i = 0; i < Sections; ++i) {
        // The node pairs must match the fill. Accident 3 falls on section 3 % 500 + 1 = 4 and,
        // being divisible by 3, is stored as (1004, 4); accident 4 is stored as (5, 1005). With 20
        // 000 accidents each section gets 40, some in each direction.
        sections[size_t(i)].Red1 = i + 1;
        sections[size_t(i)].Red2 = i + 1 + SecondNode;
        sections[size_t(i)].Length = 100 + i;
        sections[size_t(i)].Tam[iOsobni] = 1000 + i;
    }
    // Calls DataNehodyUseku once per section and keeps the order of sections, so sums[i] belongs
    // to section i + 1.
    auto sumAll = [&] {
        std::vector<TSumNehRec> sums;
        sums.reserve(sections.size());
        for (const TUsekRec& s : sections)
            sums.push_back(file->DataNehodyUseku(s));
        return sums;
    };
    TRaw raw(dir.path());
    // Both sides run once untimed and are compared in full, so no ratio is printed for sums that
    // disagree.
    const TGrouped grouped = raw.Sums();
    const std::vector<TSumNehRec> sums = sumAll();
    qint64 total = 0;
    for (int i = 0; i < Sections; ++i) {
        const std::vector<qint64> mine = CountersOf(sums[size_t(i)]);
        const std::vector<qint64> theirs = GroupedOf(grouped, i + 1);
        if (mine != theirs) {
            std::fprintf(stderr, "the two sums differ for section %d\n", i + 1);
            return 1;
        }
        total += mine[0];
    }
    // The loop above looks only at the pairs of known sections, so an accident stored under
    // another pair would be missed by both sides alike. The total shows such a loss.
    if (total != Accidents) {
        std::fprintf(stderr, "the sums hold %lld accidents\n", (long long)total);
        return 1;
    }
    std::vector<double> tableMs, rawMs;
    for (int round = 0; round < Rounds; ++round) {
        // The raw time includes building the map from the grouped rows, not just running the
        // query.
        rawMs.push_back(Millis([&] { return raw.Sums().size(); }));
        tableMs.push_back(Millis([&] { return sumAll().size(); }));
    }
    // The ratio divides the table's median by the query's: 30 ms against 20 ms prints 1.50, and a
    // value above 1 means the calls per section cost more than the single grouped query.
    std::printf("DataNehodyUseku of 500 sections over 20000 accidents: table %8.2f ms  GROUP BY %8.2f ms  "
                "ratio %.2f\n",
                Median(tableMs), Median(rawMs), Median(tableMs) / Median(rawMs));
    file->Close();
    Map.reset();
    return 0;
}
