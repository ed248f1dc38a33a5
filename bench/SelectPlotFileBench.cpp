// The parcel selection: 10 000 parcels inserted by their register
// identifier (each looked up in "PAR" and its rectangle taken from its area
// object in "Plot_Obj") and then walked by a rectangle that holds them all
// (each object read), against the same work in raw SQLite on the same store
// file: the same look-ups, inserts into an in-memory table of the
// selection's columns and a range select on it. Prints the ratio of the two
// (median of three rounds), measured in the same run. Then "Vybrat vše" of
// the same parcels into the emptied selection by one INSERT ... SELECT
// against the same statement run by raw SQLite into its table.
#include "BenchTiming.h"
#include "ParBenchCadastre.h"
#include "kernel/layers/parcels/SelectAllPlots.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>

namespace {

using namespace parbench;

const int Parcels = BenchSize(10000, 100);
constexpr int Rounds = 3;
// Both walks use this rectangle, so it has to touch every parcel: one lying outside would lower
// the count and the program would end with 2.
const TMapRectF All{TMapCoordF(999000, 699000), TMapCoordF(1010000, 710000)};

// Inserts the parcels and walks them, returning the number of objects handed to the callback, or
// -1 as soon as one insertion fails.
qint64 Ours(const tSelectPlotFilePtr& Sel)
{
    // Each round starts from an empty selection, so the insertions of the round before do not
    // count in this one.
    Sel->Clear();
    for (int i = 0; i < Parcels; ++i)
        if (!Sel->Insert(QString::number(9000000 + i)))
            return -1;
    qint64 n = 0;
    Sel->ReadObjectsRect([&](const IGrfObjectPtr& Obj, void*, bool&) {
        benchmark::DoNotOptimize(Obj->GetIdt().Number);
        ++n;
    }, nullptr, All);
    return n;
}

// The same work on the raw connection. The table temp.sel is left filled afterwards, because
// RawAll reuses it.
qint64 Raw(sqlite3* Raw)
{
    // Dropping the table also drops its indexes, so the same index names can be created again in
    // the next round.
    if (!ExecRawSql(Raw, "DROP TABLE IF EXISTS temp.sel") ||
        !ExecRawSql(Raw, RawSelectionCreate("CREATE TEMP TABLE sel").constData()) ||
        !ExecRawSql(Raw, "CREATE UNIQUE INDEX temp.sel_number ON sel(Number)") ||
        !ExecRawSql(Raw, "CREATE UNIQUE INDEX temp.sel_iskn ON sel(IsknID)") ||
        !ExecRawSql(Raw, "CREATE INDEX temp.sel_plot ON sel(CadNumber, Tribe, Sap, Part, KindNum)") ||
        !ExecRawSql(Raw, "CREATE INDEX temp.sel_rect ON sel(RectY1)"))
        return -1;
    // The pointers start as null because the chain of prepare calls stops at the first failure;
    // sqlite3_finalize below ignores a null statement.
    sqlite3_stmt *par = nullptr, *obj = nullptr, *ins = nullptr, *walk = nullptr, *data = nullptr;
    const auto prepare = [&](const char* Sql, sqlite3_stmt** S) {
        if (sqlite3_prepare_v2(Raw, Sql, -1, S, nullptr) == SQLITE_OK)
            return true;
        std::fprintf(stderr, "cannot prepare %s: %s\n", Sql, sqlite3_errmsg(Raw));
        return false;
    };
    qint64 n = -1;
    // CZ_CI is not a built-in collation of SQLite: it must be registered on this connection, or
    // the statement cannot be prepared and the function returns -1.
    if (prepare("SELECT ID_ENT, KATUZE_KOD, KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, DIL_PARCELY, DRUH_CISLOVANI_PAR "
                "FROM PAR WHERE ID = ? COLLATE CZ_CI",
                &par) &&
        prepare("SELECT RectY1, RectX1, RectY2, RectX2 FROM Plot_Obj WHERE Kind = 3 AND Level = 3 AND Specif = 0 "
                "AND Number = ?",
                &obj) &&
        prepare("INSERT INTO sel (Number, IsknID, CadNumber, Tribe, Sap, Part, KindNum, RectY1, RectX1, RectY2, "
                "RectX2) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                &ins) &&
        prepare("SELECT Number FROM sel WHERE RectY1 BETWEEN ? AND ? AND RectY2 >= ? AND RectY1 <= ? AND RectX2 >= ? "
                "AND RectX1 <= ? ORDER BY RectY1",
                &walk) &&
        prepare("SELECT * FROM Plot_Obj WHERE Kind = 3 AND Level = 3 AND Specif = 0 AND Number = ?", &data)) {
        n = 0;
        for (int i = 0; i < Parcels; ++i) {
            const QByteArray id = QByteArray::number(9000000 + i);
            sqlite3_bind_text(par, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(par) != SQLITE_ROW)
                return -1;
            const sqlite3_int64 number = sqlite3_column_int64(par, 0);
            sqlite3_bind_int64(obj, 1, number);
            // A parcel without an area object is still inserted, with a rectangle of zeros. The
            // walk cannot count it, since its object is read from Plot_Obj again.
            const bool hasObj = sqlite3_step(obj) == SQLITE_ROW;
            sqlite3_bind_int64(ins, 1, number);
            sqlite3_bind_text(ins, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            // Result columns 1 to 5 of the PAR look-up go to parameters 3 to 7, so KATUZE_KOD
            // lands in CadNumber and DRUH_CISLOVANI_PAR in KindNum. The rectangle then takes
            // parameters 8 to 11.
            for (int c = 1; c <= 5; ++c)
                sqlite3_bind_int64(ins, 2 + c, sqlite3_column_int64(par, c));
            for (int c = 0; c < 4; ++c)
                sqlite3_bind_int64(ins, 8 + c, hasObj ? sqlite3_column_int64(obj, c) : 0);
            if (sqlite3_step(ins) != SQLITE_DONE)
                return -1;
            // A statement that has been stepped must be reset before new values can be bound to it
            // in the next pass.
            sqlite3_reset(par);
            sqlite3_reset(obj);
            sqlite3_reset(ins);
        }
        // The stored rectangles are whole thousandths of a map unit: 999000 becomes 999000000.
        const sqlite3_int64 y1 = std::llround(All.P1.Y * 1000), y2 = std::llround(All.P2.Y * 1000);
        const sqlite3_int64 x1 = std::llround(All.P1.X * 1000), x2 = std::llround(All.P2.X * 1000);
        // The first two bounds are the range on the indexed RectY1, the other four the real
        // overlap test. A rectangle may start below y1 and still reach into the area, so the range
        // begins one Side lower; this holds while no parcel extends further than Side along Y.
        const sqlite3_int64 bounds[] = {y1 - sqlite3_int64(Side * 1000), y2, y1, y2, x1, x2};
        for (int c = 0; c < 6; ++c)
            sqlite3_bind_int64(walk, c + 1, bounds[c]);
        qint64 touched = 0;
        while (sqlite3_step(walk) == SQLITE_ROW) {
            sqlite3_bind_int64(data, 1, sqlite3_column_int64(walk, 0));
            if (sqlite3_step(data) == SQLITE_ROW) {
                touched += TouchColumns(data);
                ++n;
            }
            sqlite3_reset(data);
        }
        // Using the sum keeps the compiler from dropping the column reads, which are part of the
        // measured work.
        benchmark::DoNotOptimize(touched);
    }
    for (sqlite3_stmt* s : {par, obj, ins, walk, data})
        sqlite3_finalize(s);
    return n;
}

// "Vybrat vše": every parcel put into the selection by one statement.
qint64 OursAll(const tSelectPlotFilePtr& Sel)
{
    const TSelectAllResult r = SelectAllPlots(*Sel, QStringLiteral("PAR"), PlotObj, Parcels, Parcels, QString(), 0);
    return r.Done ? Sel->Count() : -1;
}

// Needs temp.sel from an earlier call of Raw on the same connection, as temporary tables belong to
// one connection. The indexes stay in place, so their upkeep is timed too.
qint64 RawAll(sqlite3* Raw)
{
    // The INSERT names no columns, so the SELECT must follow the column order of
    // RawSelectionCreate, with NULL for the first one. The LEFT JOIN keeps parcels without an area
    // object.
    if (!ExecRawSql(Raw, "DELETE FROM temp.sel") ||
        !ExecRawSql(Raw, "INSERT INTO temp.sel SELECT NULL,a.ID_ENT,a.ID,a.KATUZE_KOD,a.KMENOVE_CISLO_PAR,"
                         "a.PODDELENI_CISLA_PAR,a.DIL_PARCELY,a.DRUH_CISLOVANI_PAR,b.RectY1,b.RectX1,b.RectY2,"
                         "b.RectX2 FROM PAR AS a LEFT JOIN Plot_Obj AS b ON (b.Kind=3) AND (b.Level=3) AND "
                         "(b.Specif=0) AND (b.Number = a.ID_ENT) WHERE (a.ID_ENT > 0)"))
        return -1;
    // Counts the rows of the INSERT only, not those removed by the DELETE before it.
    return sqlite3_changes(Raw);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const auto layers = std::make_shared<TBenchLayers>();
    const std::shared_ptr<TidaManager> ida = InstallCadastre(dir.path(), layers, {Parcels, 100, false});
    if (!ida)
        return 1;
    layers->Par->ObjFile->Close();
    sqlite3* raw = OpenRawStore(dir.path(), SQLITE_OPEN_READWRITE);
    if (!raw)
        return 1;
    const tSelectPlotFilePtr sel = tSelectPlotFile::Create();
    std::vector<double> ours, base;
    qint64 nOurs = 0, nBase = 0;
    for (int i = 0; i < Rounds; ++i) {
        ours.push_back(Millis([&] { return nOurs = Ours(sel); }));
        base.push_back(Millis([&] { return nBase = Raw(raw); }));
    }
    std::vector<double> oursAll, baseAll;
    qint64 nOursAll = 0, nBaseAll = 0;
    // This loop must come after the first one, whose Raw calls create the table that RawAll fills.
    for (int i = 0; i < Rounds; ++i) {
        oursAll.push_back(Millis([&] { return nOursAll = OursAll(sel); }));
        baseAll.push_back(Millis([&] { return nBaseAll = RawAll(raw); }));
    }
    sel->Clear();
    sqlite3_close(raw);
    std::printf("SelectPlotFile: %d insertions by identifier and a walk over them, %lld walked (raw %lld)\n",
                Parcels, static_cast<long long>(nOurs), static_cast<long long>(nBase));
    std::printf("  tSelectPlotFile %.1f ms, raw SQLite %.1f ms, ratio %.2f\n", Median(ours), Median(base),
                Median(ours) / Median(base));
    std::printf("SelectAllPlots: %d parcels selected by one statement, %lld selected (raw %lld)\n", Parcels,
                static_cast<long long>(nOursAll), static_cast<long long>(nBaseAll));
    std::printf("  SelectAllPlots %.1f ms, raw SQLite INSERT ... SELECT %.1f ms, ratio %.2f\n", Median(oursAll),
                Median(baseAll), Median(oursAll) / Median(baseAll));
    layers->Par->ObjFile.reset();
    // Map is not a local of main, so without this it would keep its hold until after the
    // application object and the temporary directory are gone.
    Map.reset();
    // Comparing with Parcels as well as with each other matters: two failed runs would both give
    // -1 and look equal. A wrong count ends with 2, a failed set-up with 1.
    return nOurs == Parcels && nOurs == nBase && nOursAll == Parcels && nBaseAll == Parcels ? 0 : 2;
}
