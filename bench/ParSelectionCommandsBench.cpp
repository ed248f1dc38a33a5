// The parcel commands over one store: a selection of 10 000 parcels saved
// (copied into a table of the store beside the old saved one, which it then
// replaces) and applied back as a new selection, against the same copy, swap
// and insert-select run by raw SQLite on the same store file; and the link of
// 50 000 parcel area objects with their cadastral records (every link reset,
// each object read and its record found by key and written, one
// transaction), against raw SQLite reading the same objects and updating the
// same rows by key in one transaction. Each prints the ratio of the medians
// of three rounds, measured in the same run.
#include "BenchTiming.h"
#include "ParBenchCadastre.h"
#include "kernel/base/Messages.h"
#include "kernel/layers/parcels/layer/LayerPlotActions.h"
#include "kernel/layers/parcels/layer/SeleLoadPlot.h"
#include "support/AscDouble.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

using namespace parbench;

const int Selected = BenchSize(10000, 100);
// Stays above Selected at both sizes (50000 over 10000, 500 over 100), because main also uses it
// as the limit on how many parcels the selection may hold.
const int Areas = BenchSize(50000, 500);
constexpr int Rounds = 3;

// Gives the same Db whatever layer type is asked for, so everything the commands look up by layer
// lands in one store.
class TBenchAsc : public karbo::test::TAscDouble
{
public:
    QString GetDbProxy(TLayerType) override { return Db; }
};

// Saved as "_SPLOT_B" (replacing the one of the last round), then applied.
qint64 OursSave(tSelectPlotFile& Sele)
{
    QString error;
    if (!TfrmSeleLoadPlot::StoreSelection(Sele, Session, Db, QStringLiteral("_SPLOT_B"), error)) {
        std::fprintf(stderr, "save: %s\n", qPrintable(error));
        return -1;
    }
    // The count is taken after the saved table has been read back, so rows lost on the way show up
    // in main's check. A failed step gives -1, which can never equal Selected.
    if (!Sele.Assign(QStringLiteral("_SPLOT_B")))
        return -1;
    return Sele.Count();
}

// Runs once, outside the timed rounds. The table is TEMP and so exists only on this connection:
// RawSave must be given the same handle. It has to be filled before the link rounds, which begin
// by resetting ID_ENT, the column this range filter relies on.
bool RawSelection(sqlite3* Raw)
{
    const QByteArray create = RawSelectionCreate("CREATE TEMP TABLE sel");
    const QByteArray fill = "INSERT INTO temp.sel SELECT NULL,a.ID_ENT,a.ID,a.KATUZE_KOD,a.KMENOVE_CISLO_PAR,"
                            "a.PODDELENI_CISLA_PAR,a.DIL_PARCELY,a.DRUH_CISLOVANI_PAR,0,0,0,0 FROM PAR AS a "
                            "WHERE a.ID_ENT <= " +
                            QByteArray::number(Selected);
    return ExecRawSql(Raw, "DROP TABLE IF EXISTS temp.sel") && ExecRawSql(Raw, create.constData()) &&
           ExecRawSql(Raw, fill.constData());
}

// The copy is built under the name raw_new first, and the drop and rename then share one
// transaction, so a failure between them can't leave the store without a saved table. The rename
// also frees the name raw_new for the next round's CREATE. INSERT ... SELECT * works by column
// position, so both tables must come from the same RawSelectionCreate column list.
qint64 RawSave(sqlite3* Raw)
{
    const QByteArray create = RawSelectionCreate("CREATE TABLE raw_new");
    if (!ExecRawSql(Raw, create.constData()) || !ExecRawSql(Raw, "INSERT INTO raw_new SELECT * FROM temp.sel") ||
        !ExecRawSql(Raw, "BEGIN") || !ExecRawSql(Raw, "DROP TABLE IF EXISTS raw_saved") ||
        !ExecRawSql(Raw, "ALTER TABLE raw_new RENAME TO raw_saved") || !ExecRawSql(Raw, "COMMIT") ||
        !ExecRawSql(Raw, "BEGIN") || !ExecRawSql(Raw, "DELETE FROM temp.sel") ||
        !ExecRawSql(Raw, "INSERT INTO temp.sel SELECT * FROM raw_saved") || !ExecRawSql(Raw, "COMMIT"))
        return -1;
    sqlite3_stmt* s = nullptr;
    // Stays -1 if the count can't be prepared or stepped; finalizing a null statement does
    // nothing.
    qint64 n = -1;
    if (sqlite3_prepare_v2(Raw, "SELECT count(*) FROM temp.sel", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

qint64 OursLink(TLayerPlotActions& Actions)
{
    if (!Actions.ConnectInfoGr())
        return -1;
    return Actions.FRep;
}

// Every link is set to 0 first because the UPDATE accepts only records whose ID_ENT is 0 or null.
// Without the reset, the second round would find the records still linked and change none. That
// condition also keeps a second object from taking over a record already linked in this round.
qint64 RawLink(sqlite3* Raw)
{
    sqlite3_stmt *read = nullptr, *update = nullptr;
    if (!ExecRawSql(Raw, "BEGIN") || !ExecRawSql(Raw, "UPDATE PAR SET ID_ENT=0") ||
        sqlite3_prepare_v2(Raw, "SELECT * FROM Plot_Obj WHERE Kind = 3 AND Level = 3 ORDER BY Kind, Level, Specif, Number",
                           -1, &read, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(Raw, "UPDATE PAR SET ID_ENT=? WHERE KATUZE_KOD=? AND KMENOVE_CISLO_PAR=? AND "
                                "IFNULL(PODDELENI_CISLA_PAR,0)=0 AND IFNULL(DIL_PARCELY,0)=0 AND DRUH_CISLOVANI_PAR=2 AND "
                                "IFNULL(ID_ENT,0)=0",
                           -1, &update, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw link: %s\n", sqlite3_errmsg(Raw));
        return -1;
    }
    // SELECT * fixes no column order, so the position of Number is looked up by name.
    int number = -1;
    for (int c = 0; c < sqlite3_column_count(read); ++c)
        if (QByteArray(sqlite3_column_name(read, c)).compare("Number", Qt::CaseInsensitive) == 0)
            number = c;
    qint64 n = 0, touched = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        touched += TouchColumns(read);
        const sqlite3_int64 id = sqlite3_column_int64(read, number);
        // The object's number serves as both the link and the parcel number: object 7 sets
        // ID_ENT=7 on the row with KATUZE_KOD 600001 and KMENOVE_CISLO_PAR 7.
        sqlite3_bind_int64(update, 1, id);
        sqlite3_bind_int64(update, 2, 600001);
        sqlite3_bind_int64(update, 3, id);
        if (sqlite3_step(update) != SQLITE_DONE)
            break;
        // Adds 1 for a record found and 0 for none. It must be read before another statement
        // changes rows, and the reset must follow before the next round of binds, which SQLite
        // refuses on a statement still stepped.
        n += sqlite3_changes(Raw);
        sqlite3_reset(update);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(update);
    // Keeps the compiler from dropping the column reads, whose sum is otherwise unused.
    benchmark::DoNotOptimize(touched);
    return ExecRawSql(Raw, "COMMIT") ? n : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const auto layers = std::make_shared<TBenchLayers>();
    layers->Par->Sele = tSelectPlotFile::Create();
    const std::shared_ptr<TidaManager> ida =
        InstallCadastre(dir.path(), layers, {Areas, 200, true}, std::make_shared<TBenchAsc>());
    if (!ida)
        return 1;
    layers->Par->Config->GetSele()->SetMaxSelePlots(Areas);
    // Every question answered yes, every message taken in silence.
    SetMessagePresenter([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool& Checked) {
        Checked = true;
        return true;
    });
    tSelectPlotFile& sele = *layers->Par->Sele;
    // The limit was set above, before these inserts.
    for (int i = 0; i < Selected; ++i)
        if (!sele.Insert(QString::number(9000000 + i))) {
            std::fprintf(stderr, "cannot select parcel %d\n", i);
            return 1;
        }
    sqlite3* raw = OpenRawStore(dir.path(), SQLITE_OPEN_READWRITE);
    if (!raw || !RawSelection(raw))
        return 1;
    std::vector<double> ours, base;
    qint64 nOurs = 0, nBase = 0;
    // Ours and raw take turns, so a slow spell of the machine touches both sides. Each lambda
    // overwrites its count, so the check at the end sees the last round's.
    for (int i = 0; i < Rounds; ++i) {
        ours.push_back(Millis([&] { return nOurs = OursSave(sele); }));
        base.push_back(Millis([&] { return nBase = RawSave(raw); }));
    }
    TLayerPlotActions actions;
    std::vector<double> oursLink, baseLink;
    qint64 nOursLink = 0, nBaseLink = 0;
    for (int i = 0; i < Rounds; ++i) {
        oursLink.push_back(Millis([&] { return nOursLink = OursLink(actions); }));
        baseLink.push_back(Millis([&] { return nBaseLink = RawLink(raw); }));
    }
    sqlite3_close(raw);
    std::printf("Saved parcel selection: %d parcels saved and applied, %lld selected after (raw %lld)\n", Selected,
                static_cast<long long>(nOurs), static_cast<long long>(nBase));
    std::printf("  StoreSelection + Assign %.1f ms, raw SQLite copy, swap and INSERT ... SELECT %.1f ms, ratio %.2f\n",
                Median(ours), Median(base), Median(ours) / Median(base));
    std::printf("Parcel linking: %d area objects, %lld links written (raw %lld)\n", Areas,
                static_cast<long long>(nOursLink), static_cast<long long>(nBaseLink));
    std::printf("  ConnectInfoGr %.1f ms, raw SQLite read and UPDATE by key %.1f ms, ratio %.2f\n", Median(oursLink),
                Median(baseLink), Median(oursLink) / Median(baseLink));
    // Contents are let go while app and dir are still alive; dir deletes its folder when main
    // returns.
    sele.Clear();
    layers->Par->ObjFile->Close();
    layers->Par->ObjFile.reset();
    Map.reset();
    // Exit code 2 means the work done did not match the expected counts, so the printed times
    // can't be compared; 1 is a failed setup.
    return nOurs == Selected && nBase == Selected && nOursLink == Areas && nBaseLink == Areas ? 0 : 2;
}
