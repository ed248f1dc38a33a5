// The drag of the graphic selection mode on a graphic file of 1 000 000
// lines and areas: the rectangle of a tenth of the file's square (about
// 100 000 objects) picked by TLayerGRF::SelectObj and written into the
// layer's selection set by Make, as the mode's release does, against the
// same R*Tree query of the file's rows through the SQLite C API and one
// transaction inserting those identifiers into a table of the same columns
// as the set's, in the same run. Three rounds; in each both sides run one
// after the other so that they meet the same load of the machine. Prints the
// median times and their ratio, and checks once that both sides select the
// same number of objects.
#include "BenchTiming.h"
#include "GrfBenchObjects.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/ident/IdentMgr.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/grffiles/SelectFile.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const int Objects = grfbench::ObjectCount();
const double Side = grfbench::SideFor(Objects);
const QString Table = QStringLiteral("Mapa");
constexpr int Width = 1920, Height = 1080;

struct TBench
{
    grfbench::TDrawnStore Store{Table, 10, Objects, 71};
    grfbench::TDrawnLayer Layer{Table, true};
    TLayerGRFPtr Grf = Layer.Grf;
    grfbench::TRawStore Raw{Store.Dir.path()};
    IMapProjectionPtr Pr;
    TMapRectF Drag;
    sqlite3* Scratch = nullptr;
    sqlite3_stmt* Query = nullptr;
    sqlite3_stmt* Insert = nullptr;

    TBench()
    {
        Map->SetIdent(std::make_shared<TIdentMgr>());
        Grf->SetSelectFile(TSelectFile::Create());
        // The drag spans a tenth of the square, in the middle of the file.
        const double half = Side * std::sqrt(0.1) / 2;
        const TMapCoordF middle(10 + Side / 2, 10 + Side / 2);
        Drag = TMapRectF{TMapCoordF(middle.Y - half, middle.X - half), TMapCoordF(middle.Y + half, middle.X + half), 0};
        auto pr = TMapProjection::Create(Width, Height);
        pr->SetProjection(25.4, middle, 2 * half * 1000 / Height * 1.05, 0);
        Pr = pr;
        const QByteArray sql = "SELECT t.Kind, t.Level, t.Specif, t.Number FROM \"" + Raw.Table + "\" AS t JOIN \"" +
                               Raw.Index +
                               "\" AS r ON t.\"nx$rid\" = r.id WHERE r.x2 >= ?1 AND r.x1 <= ?2 AND r.y2 >= ?3 AND "
                               "r.y1 <= ?4 AND t.Kind < 128";
        if (sqlite3_prepare_v2(Raw.Db, sql.constData(), -1, &Query, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "the raw query was not prepared: %s\n", sqlite3_errmsg(Raw.Db));
            std::exit(1);
        }
        const QByteArray scratch = (Store.Dir.path() + QStringLiteral("/scratch.db")).toUtf8();
        sqlite3_open(scratch.constData(), &Scratch);
        sqlite3_exec(Scratch,
                     "CREATE TABLE Sel (Kind INTEGER, Level INTEGER, Specif INTEGER, Number INTEGER, Clip REAL, "
                     "PRIMARY KEY (Kind, Level, Specif, Number))",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(Scratch, "INSERT INTO Sel VALUES (?1, ?2, ?3, ?4, 1)", -1, &Insert, nullptr);
    }
    ~TBench()
    {
        sqlite3_finalize(Insert);
        sqlite3_finalize(Query);
        sqlite3_close(Scratch);
        Map->SetIdent(nullptr);
    }

    // The mode's release: the pick of the drag, the set made of it.
    double ModeDrag()
    {
        const TGrfIdts found = Grf->SelectObj(0, Pr, Drag);
        Grf->SelectFile()->Make(found);
        return double(found.size());
    }
    // The same rows through the R*Tree, their identifiers written in one
    // transaction into a table emptied first, as Make empties the set.
    double RawDrag()
    {
        sqlite3_exec(Scratch, "BEGIN; DELETE FROM Sel;", nullptr, nullptr, nullptr);
        auto c = [](double v) { return qint64(std::nearbyint(v * 1000)) - GrfRectIndexOffset; };
        sqlite3_bind_int64(Query, 1, c(Drag.P1.X));
        sqlite3_bind_int64(Query, 2, c(Drag.P2.X));
        sqlite3_bind_int64(Query, 3, c(Drag.P1.Y));
        sqlite3_bind_int64(Query, 4, c(Drag.P2.Y));
        long rows = 0;
        while (sqlite3_step(Query) == SQLITE_ROW) {
            for (int i = 0; i < 4; ++i)
                sqlite3_bind_int64(Insert, i + 1, sqlite3_column_int64(Query, i));
            sqlite3_step(Insert);
            sqlite3_reset(Insert);
            ++rows;
        }
        sqlite3_reset(Query);
        sqlite3_exec(Scratch, "COMMIT", nullptr, nullptr, nullptr);
        return double(rows);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    const double mode = bench.ModeDrag();
    const double raw = bench.RawDrag();
    std::printf("selected by the mode %.0f, by the raw query %.0f (rows meeting the rectangle)\n", mode, raw);

    constexpr int Rounds = 3;
    std::vector<double> modeTimes, rawTimes;
    for (int round = 0; round < Rounds; ++round) {
        modeTimes.push_back(Millis([&] { return bench.ModeDrag(); }));
        rawTimes.push_back(Millis([&] { return bench.RawDrag(); }));
        std::printf("round %d: %.1f / %.1f ms (SelectObj + Make / R*Tree + insert)\n", round + 1, modeTimes.back(),
                    rawTimes.back());
    }
    std::printf("%d objects, drag of %.0f m square\n", Objects, bench.Drag.P2.Y - bench.Drag.P1.Y);
    std::printf("%-46s %9.1f ms against %9.1f ms raw: %.2fx\n", "Selection drag (SelectObj, Make)",
                Median(modeTimes), Median(rawTimes), Median(modeTimes) / Median(rawTimes));
    return 0;
}
