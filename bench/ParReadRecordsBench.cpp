// The parcel-number list's rectangle read: 200 views of 1 km² over 200 000
// labels spread over 200 km², each read through TParFile.ReadRecords (Y range
// on its index, X filter, batches of 1000, every label converted), against
// a prepared SQLite select with the same Y range and X condition on the same
// store file, every column read, in the same run. Prints the ratio of the
// two (median of three rounds).
#include "BenchRegistry.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/ParFile.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

const int Labels = BenchSize(200000, 200);
constexpr int Views = 200;
constexpr int Rounds = 3;
// The origin and spans are in metres, while the table stores millimetres. The largest X, 1020000
// m, becomes 1020000000 and fits 32 bits.
constexpr double OriginY = 500000, OriginX = 1000000; // metres
constexpr double SpanY = 10000, SpanX = 20000;        // 200 km²
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Parcels");

// Writes all labels in one transaction and returns whether the commit succeeded. A failed insert
// ends the filling at once.
bool Fill(TidaManager& Ida)
{
    if (!Ida.TableCreate(Session, Db, PlotLstTableName, QString(), PlotLstFields(), PlotLstIndices(),
                         TParFile::TableInfo(), false, QString()))
        return false;
    IidaTablePtr t = Ida.TableOpen(Session, Db, PlotLstTableName, QString());
    if (!t)
        return false;
    // The fixed seed puts the labels at the same places in every run, so timings of different runs
    // cover the same data.
    QRandomGenerator rnd(242);
    t->GetDatabase()->TransactionStart(false);
    for (int i = 0; i < Labels; ++i) {
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("CadNumber"), 600000 + i % 50);
        rec.Set(QStringLiteral("Tribe"), i + 1);
        rec.Set(QStringLiteral("ISKN_ID"), QString::number(1000000 + i));
        // The random offset is below the span, so Y stays under 510000 m; the cast cuts it to
        // whole millimetres. Y is drawn before X, and swapping the two lines would move every
        // label.
        rec.Set(QStringLiteral("Y"), uint32_t((OriginY + rnd.bounded(SpanY)) * 1000));
        rec.Set(QStringLiteral("X"), uint32_t((OriginX + rnd.bounded(SpanX)) * 1000));
        rec.Set(QStringLiteral("CharAscent"), 2000);
        if (!t->RecordAdd(rec.Data()))
            return false;
    }
    const bool ok = t->GetDatabase()->TransactionCommit();
    t->Close();
    return ok;
}

// The lower corner is drawn from the span less 1000 m, which keeps each square kilometre wholly
// inside the filled area. At 200 000 labels over 200 km² a view holds about 1000, and all views
// together about 200 000.
std::vector<TMapRectF> ViewRects()
{
    std::vector<TMapRectF> v;
    QRandomGenerator rnd(7);
    for (int i = 0; i < Views; ++i) {
        const double y = OriginY + rnd.bounded(SpanY - 1000), x = OriginX + rnd.bounded(SpanX - 1000);
        v.push_back(TMapRectF{{y, x}, {y + 1000, x + 1000}});
    }
    return v;
}

qint64 ReadThroughFile(const IPARFilePtr& File, const std::vector<TMapRectF>& Rects)
{
    qint64 n = 0;
    for (const TMapRectF& r : Rects)
        File->ReadRecords(pmNone, QString(), r, [&](void* Rec) {
            // Using a field of the converted record keeps the compiler from treating the
            // callback's data as unused.
            benchmark::DoNotOptimize(static_cast<tPlotRec*>(Rec)->Point.X);
            ++n;
        });
    return n;
}

// One statement is prepared once and bound anew for each view, so parsing is paid for a single
// time. If preparing fails the result is 0, which main sees as a mismatch as soon as the other
// side has read a label.
qint64 ReadRaw(sqlite3* Raw, const std::vector<TMapRectF>& Rects)
{
    sqlite3_stmt* s = nullptr;
    // Both ranges include their ends, so a label exactly on a view's edge is counted.
    if (sqlite3_prepare_v2(Raw, "SELECT * FROM Plot_Lst WHERE Y BETWEEN ? AND ? AND X >= ? AND X <= ?", -1, &s,
                           nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare: %s\n", sqlite3_errmsg(Raw));
        return 0;
    }
    qint64 n = 0, touched = 0;
    for (const TMapRectF& r : Rects) {
        // The bounds are converted by TParFile's own function, not by a second formula here that
        // might round an edge differently. The parameters follow the order in the statement: both
        // Y bounds, then both X bounds.
        sqlite3_bind_int64(s, 1, TParFile::CoordBound(r.P1.Y));
        sqlite3_bind_int64(s, 2, TParFile::CoordBound(r.P2.Y));
        sqlite3_bind_int64(s, 3, TParFile::CoordBound(r.P1.X));
        sqlite3_bind_int64(s, 4, TParFile::CoordBound(r.P2.X));
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++n;
            touched += TouchColumns(s);
        }
        // Without the reset the next view's bounds could not be bound.
        sqlite3_reset(s);
    }
    // The sum is used here so that reading the columns cannot be optimized away.
    benchmark::DoNotOptimize(touched);
    sqlite3_finalize(s);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the database manager and the file, so the folder is removed only after those
    // locals are gone.
    QTemporaryDir dir;
    const std::shared_ptr<TidaManager> ida = InstallBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    if (!Fill(*ida)) {
        std::fprintf(stderr, "cannot fill the parcel list: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    const IPARFilePtr file = TParFile::Attach(Db, PlotLstTableName);
    sqlite3* raw = OpenRawStore(dir.path());
    if (!file || !raw)
        return 1;
    // Both sides read the same rectangles, built once outside the timing.
    const std::vector<TMapRectF> rects = ViewRects();
    std::vector<double> ours, base;
    qint64 nOurs = 0, nBase = 0;
    for (int i = 0; i < Rounds; ++i) {
        ours.push_back(Millis([&] { return nOurs = ReadThroughFile(file, rects); }));
        base.push_back(Millis([&] { return nBase = ReadRaw(raw, rects); }));
    }
    sqlite3_close(raw);
    std::printf("ReadRecords: %d views of 1 km2 over %d labels, %lld labels read (raw %lld)\n", Views, Labels,
                static_cast<long long>(nOurs), static_cast<long long>(nBase));
    std::printf("  TParFile.ReadRecords %.1f ms, raw SQLite select %.1f ms, ratio %.2f\n", Median(ours),
                Median(base), Median(ours) / Median(base));
    // Map is global and would outlive the locals of main; it is released here while the
    // application object and the folder still exist.
    Map.reset();
    // Equal label counts are the condition for success; a difference gives 2, and a failed setup
    // gave 1 earlier.
    return nOurs == nBase ? 0 : 2;
}
