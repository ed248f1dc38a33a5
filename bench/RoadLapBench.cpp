// The road network's lap lists: RoadLaps for every road and JunctionShoulder
// for every junction of a table of 50 000 laps (500 roads of 100 laps, lap x
// from junction x to junction x + 1), against one prepared SELECT per key
// range through the SQLite C API on the same store file (two for a
// junction: the laps that start there, then those that end there), in the
// same run. Prints the ratio of the table's lists to the raw queries.
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

// Must stay a multiple of Roads and at least 1234: the check in main expects exactly Laps / Roads
// laps on a road (100 for 50 000, 10 for 5 000) and two laps at junction 1234.
const int Laps = BenchSize(50000, 5000);
constexpr int Roads = 500;
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("RoadNet");

// Has to give the same names as the INSERT in main, 'R' || (x % 500), which run from R0 to R499;
// lap 507 belongs to R7.
QString RoadName(int Road) { return QStringLiteral("R%1").arg(Road); }

// The baseline: its own SQLite connection with three statements prepared once, so the timed runs
// only bind, step and reset. It returns the same list type as the table, which lets main compare
// the two directly.
struct TRaw
{
    // Hides the database name constant Db inside this struct.
    sqlite3* Db = nullptr;
    sqlite3_stmt* Road = nullptr;
    sqlite3_stmt* Starts = nullptr;
    sqlite3_stmt* Ends = nullptr;
    explicit TRaw(const QString& Folder)
    {
        Db = OpenRawStore(Folder);
        // Append reads these columns by position, 0 to 7, so the order here and there must change
        // together.
        const QByteArray columns = "SELECT Kind, Level, Specif, Number, Junction1, Junction2, RoadNumber, RoadClass "
                                   "FROM RoadNet_Lap WHERE ";
        // CZ_CI is not built into SQLite, so the connection must already know it or this statement
        // cannot be prepared. The sort order matters too, because main compares the lists element
        // by element.
        const QByteArray road = columns + QByteArray("RoadNumber = ?1 COLLATE CZ_CI ORDER BY RoadNumber COLLATE CZ_CI, "
                                                     "RoadOrder, Junction1, Junction2");
        const QByteArray starts = columns + QByteArray("Junction1 = ?1 ORDER BY Junction1, Junction2");
        const QByteArray ends = columns + QByteArray("Junction2 = ?1 ORDER BY Junction2, Junction1");
        sqlite3_prepare_v2(Db, road.constData(), -1, &Road, nullptr);
        sqlite3_prepare_v2(Db, starts.constData(), -1, &Starts, nullptr);
        sqlite3_prepare_v2(Db, ends.constData(), -1, &Ends, nullptr);
    }
    ~TRaw()
    {
        // SQLite refuses to close a connection that still has unfinalized statements, so these go
        // first.
        sqlite3_finalize(Road);
        sqlite3_finalize(Starts);
        sqlite3_finalize(Ends);
        sqlite3_close(Db);
    }
    // Adds to the list without clearing it, which is how Shoulder joins two queries into one
    // answer.
    static void Append(sqlite3_stmt* S, TRoadLapsInfo& Laps)
    {
        while (sqlite3_step(S) == SQLITE_ROW) {
            TRoadLapInfo info;
            info.Idt = TGrfIdt::Make(uint8_t(sqlite3_column_int(S, 0)), uint16_t(sqlite3_column_int(S, 1)),
                                     sqlite3_column_int(S, 2), sqlite3_column_int(S, 3));
            info.RoadLap = MakeRoadLap(sqlite3_column_int(S, 4), sqlite3_column_int(S, 5));
            // SQLite's text pointer is valid only until the next step, so the text is copied into
            // the QString here.
            info.RoadNumber = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(S, 6)),
                                                sqlite3_column_bytes(S, 6));
            info.RoadClass = TRoadClass(sqlite3_column_int(S, 7));
            Laps.append(info);
        }
        // A statement that has been stepped must be reset before a new value can be bound to it.
        sqlite3_reset(S);
    }
    TRoadLapsInfo RoadLaps(const QString& Road)
    {
        TRoadLapsInfo laps;
        const QByteArray text = Road.toUtf8();
        // The parameter hides the statement of the same name, hence this->. The length is in UTF-8
        // bytes, not characters.
        sqlite3_bind_text(this->Road, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        Append(this->Road, laps);
        return laps;
    }
    TRoadLapsInfo Shoulder(int Junction)
    {
        TRoadLapsInfo laps;
        // Starting laps come before ending ones: junction 1234 gives lap 1234 (1234 to 1235), then
        // lap 1233 (1233 to 1234).
        sqlite3_bind_int(Starts, 1, Junction);
        Append(Starts, laps);
        sqlite3_bind_int(Ends, 1, Junction);
        Append(Ends, laps);
        return laps;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietMode = true;
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    // TRoadLapFile::Open below is given only a database and a table name, so the default session
    // and the map's database manager are set beforehand.
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    if (!ida->TableCreate(Session, Db, RoadLapTableName, QString(), RoadLapFields(), RoadLapIndices(),
                          TRoadLapFile::TableInfo(0, QString()), false, QString())) {
        std::fprintf(stderr, "cannot create the table: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    // Filled by one statement: adding the laps one by one is not measured.
    if (!ida->ExecQuery(Session, Db, QString(),
                        QStringLiteral("INSERT INTO RoadNet_Lap (Kind, Level, Specif, Number, Junction1, Junction2, "
                                       "RoadNumber, RoadClass, RoadOrder, Length, MapLength) WITH RECURSIVE "
                                       "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT 2, 5, 0, "
                                       "x, x, x + 1, 'R' || (x % %2), 3, x, 100.0, 99.0 FROM c")
                            .arg(Laps)
                            .arg(Roads),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    TIdaError error;
    const IRoadLapFilePtr file = TRoadLapFile::Open(Db, RoadLapTableName, error);
    if (!file) {
        std::fprintf(stderr, "cannot open the table: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    TRaw raw(dir.path());
    TRoadLapsInfo laps;
    file->RoadLaps(RoadName(7), laps);
    TRoadLapsInfo shoulder;
    file->JunctionShoulder(1234, shoulder);
    // Checked before timing, since a ratio means nothing if the answers differ. With 50 000 laps,
    // R7 holds laps 7, 507 and so on to 49 507, which makes 100.
    if (laps.size() != Laps / Roads || laps != raw.RoadLaps(RoadName(7)) || shoulder.size() != 2 ||
        shoulder != raw.Shoulder(1234)) {
        std::fprintf(stderr, "the two reads answer differently (%lld laps, %lld arms)\n", (long long)laps.size(),
                     (long long)shoulder.size());
        return 1;
    }
    auto tableRun = [&] {
        long long n = 0;
        TRoadLapsInfo list;
        for (int r = 0; r < Roads; ++r) {
            file->RoadLaps(RoadName(r), list);
            n += list.size();
        }
        // Lap x ends at junction x + 1, so there is one junction more than laps; the first and the
        // last have a single lap each.
        for (int j = 1; j <= Laps + 1; ++j) {
            file->JunctionShoulder(j, list);
            n += list.size();
        }
        return n;
    };
    // Asks for the same keys in the same order as tableRun. Each lap is read once by its road and
    // twice by its junctions, 150 000 entries for 50 000 laps.
    auto rawRun = [&] {
        long long n = 0;
        for (int r = 0; r < Roads; ++r)
            n += raw.RoadLaps(RoadName(r)).size();
        for (int j = 1; j <= Laps + 1; ++j)
            n += raw.Shoulder(j).size();
        return n;
    };
    std::vector<double> tableMs, rawMs;
    for (int round = 0; round < Rounds; ++round) {
        tableMs.push_back(Millis(tableRun));
        rawMs.push_back(Millis(rawRun));
    }
    std::printf("RoadLaps of %d roads and JunctionShoulder of %d junctions over %d laps: table %8.2f ms  "
                "raw SQLite %8.2f ms  ratio %.2f\n",
                Roads, Laps + 1, Laps, Median(tableMs), Median(rawMs), Median(tableMs) / Median(rawMs));
    // The table is closed while the map and its database manager still exist. The raw connection
    // closes when main returns, before the temporary folder declared ahead of it is removed.
    file->Close();
    Map.reset();
    return 0;
}
