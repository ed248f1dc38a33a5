// "Invertovat výběr" of the street-section browser over 100 000 sections
// with 50 000 of them selected (every second one), offscreen, against the
// same symmetric difference done on raw SQLite by two statements (add the
// sections the selection lacks, then delete the ones it held) into an
// in-memory table of the same columns and key, on the same store file in
// the same run. Prints the ratio.
#include "kernel/layers/streets/gui/StreetLapDlg.h"
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

const int Laps = BenchSize(100000, 100);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("StreetNet");
// The angle brackets make this no plain SQL identifier, so the statements below put the name in
// double quotes.
const QString SelectName = QStringLiteral("<StreetLap1>");

class TGrf : public ILayerComm
{
public:
    TLayerType GetLayerType() override { return ltGrf; }
};

// Hands the browser the two tables that main opens, whatever the bool argument says. Both pointers
// are empty until then, so they must be filled before the dialog is executed.
class TStn : public ILayerStn
{
public:
    TLayerType GetLayerType() override { return ltStn; }
    std::shared_ptr<IStreetLapFile> StreetLapFile(bool) override { return Laps; }
    std::shared_ptr<IStreetLapFile> SelectStreetLapFile(bool) override { return Selection; }
    int GetBrowserCount() override { return 1; }
    IStreetLapFilePtr Laps;
    IStreetLapFilePtr Selection;
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // A layer type other than these two gets a null pointer.
        return Layer == ltGrf ? Grf : Layer == ltStn ? std::shared_ptr<ILayerComm>(Stn) : nullptr;
    }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
    std::shared_ptr<ILayerComm> Grf = std::make_shared<TGrf>();
    std::shared_ptr<TStn> Stn = std::make_shared<TStn>();
};

bool Exec(sqlite3* Raw, const char* Sql)
{
    if (sqlite3_exec(Raw, Sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "raw SQLite: %s\n", sqlite3_errmsg(Raw));
    return false;
}

// Answers the first column of the first row, or -1 when the statement fails or gives no row.
// Finalizing a null statement does nothing, so the failed prepare needs no branch of its own.
int Count(sqlite3* Raw, const char* Sql)
{
    sqlite3_stmt* s = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(Raw, Sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return n;
}

// The selection of every second section (the even first crossings) on raw
// SQLite; answers the rowid of its last row.
sqlite3_int64 RawPrepare(sqlite3* Raw)
{
    // Emptying the table first lets SQLite number the rows from 1 again. With 100 000 sections the
    // selection takes rowids 1 to 50 000 and the answer is 50 000; a failure answers -1.
    if (!Exec(Raw, "DELETE FROM sel.Sel") ||
        !Exec(Raw, "INSERT INTO sel.Sel SELECT * FROM main.StreetNet_Lap WHERE Crossing1 % 2 = 0"))
        return -1;
    return sqlite3_last_insert_rowid(Raw);
}

// The symmetric difference by two statements: what the selection lacks is
// added, then the rows it held before that the sections have go.
bool RawInvert(sqlite3* Raw, sqlite3_int64 Last)
{
    // The added rows get rowids above Last, here 50 001 to 100 000. The rowid limit in the delete
    // below relies on this: the added rows exist in the section table too, so without the limit
    // they would be deleted with the old ones.
    if (!Exec(Raw, "INSERT INTO sel.Sel SELECT * FROM main.StreetNet_Lap AS l WHERE NOT EXISTS (SELECT 1 FROM "
                   "sel.Sel AS s WHERE s.Crossing1 = l.Crossing1 AND s.Crossing2 = l.Crossing2)"))
        return false;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(Raw,
                           "DELETE FROM sel.Sel WHERE rowid <= ?1 AND EXISTS (SELECT 1 FROM main.StreetNet_Lap AS l "
                           "WHERE l.Crossing1 = Sel.Crossing1 AND l.Crossing2 = Sel.Crossing2)",
                           -1, &s, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int64(s, 1, Last);
    // A DELETE returns no rows, so a completed one answers SQLITE_DONE at the first step.
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    QTemporaryDir dir;
    const std::shared_ptr<TidaManager> ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    const auto layers = std::make_shared<TLayers>();
    Map->SetLayers(layers);
    // Section x joins crossings x and x + 1, so each pair of crossings is unique, and Crossing1 %
    // 2 picks exactly every second section. The integer division x / 50 puts sections 1 to 49 on
    // street 1, 50 to 99 on street 2, and so on.
    if (!ida->TableCreate(Session, Db, StreetLapTableName, QString(), StreetLapFields(), StreetLapIndices(),
                          TStreetLapFile::TableInfo(0, QString()), false, QString()) ||
        !ida->ExecQuery(Session, Db, QString(),
                        QStringLiteral("INSERT INTO StreetNet_Lap (Kind, Level, Specif, Number, StreetNumber, "
                                       "Crossing1, Crossing2, District, Cadaster, Comment) WITH RECURSIVE c(x) AS "
                                       "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT 2, 1, 0, x, "
                                       "1 + x / 50, x, x + 1, 1 + x % 4, 10 + x % 3, 'Úsek ' || x FROM c")
                            .arg(Laps),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    TIdaError error;
    layers->Stn->Laps = TStreetLapFile::Open(Db, StreetLapTableName, error);
    layers->Stn->Selection =
        TStreetLapFile::Open(Session, Db, SelectName, 0, QString(), {ooInMemory, ooCanCreate}, error);
    if (!layers->Stn->Laps || !layers->Stn->Selection) {
        std::fprintf(stderr, "cannot open the tables: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    // Puts the selection back to the even sections. Each round needs it, because the inversion
    // before left the odd ones selected. SELECT * relies on both tables having the same columns in
    // the same order.
    const auto fillSelection = [&] {
        return ida->ExecQuery(Session, Db, QString(), QStringLiteral("DELETE FROM \"%1\"").arg(SelectName), 0) &&
               ida->ExecQuery(Session, Db, QString(),
                              QStringLiteral("INSERT INTO \"%1\" SELECT * FROM StreetNet_Lap WHERE Crossing1 % 2 = 0")
                                  .arg(SelectName),
                              0);
    };

    // A second connection to the same store file; its selection lives in an attached in-memory
    // database. CREATE TABLE AS with WHERE 0 copies the columns but no rows and no indexes, hence
    // the separate unique index on the crossings.
    sqlite3* raw = OpenRawStore(dir.path(), SQLITE_OPEN_READWRITE);
    if (!raw || !Exec(raw, "ATTACH DATABASE ':memory:' AS sel") ||
        !Exec(raw, "CREATE TABLE sel.Sel AS SELECT * FROM main.StreetNet_Lap WHERE 0") ||
        !Exec(raw, "CREATE UNIQUE INDEX sel.SelKey ON Sel (Crossing1, Crossing2)"))
        return 1;

    std::vector<double> form, base;
    int formOdd = 0;
    int rawOdd = 0;
    // Execute below blocks in the dialog's own event loop, so the measuring is queued beforehand
    // and runs inside that loop once the browser is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* browser = qobject_cast<TStreetLapDlg*>(QApplication::activeModalWidget());
        if (!browser)
            return;
        for (int round = 0; round < Rounds; ++round) {
            if (!fillSelection())
                break;
            // trigger runs the connected slots before it returns, so the inversion falls within
            // the timed call; refilling the selection stays outside it.
            form.push_back(Millis([&] {
                browser->InvertAllMnu->trigger();
                return 0;
            }));
            formOdd = layers->Stn->Selection->RecordCount();
            // Only the odd sections may be left.
            const IidaQueryPtr even = ida->ExecQuery(
                Session, Db, QString(),
                QStringLiteral("SELECT Crossing1 FROM \"%1\" WHERE Crossing1 % 2 = 0").arg(SelectName), 0);
            // The count alone would not show that anything happened, since 50 000 sections are
            // selected before and after. Requiring that no even one is left proves the inversion.
            if (!even || even->GetRecordCount() != 0)
                formOdd = -1;
            const sqlite3_int64 last = RawPrepare(raw);
            bool ok = last > 0;
            // A failed preparation skips the inversion and a failed inversion clears ok, so either
            // one ends as -1 in rawOdd.
            base.push_back(Millis([&] { return ok = ok && RawInvert(raw, last); }));
            rawOdd = ok ? Count(raw, "SELECT count(*) FROM sel.Sel WHERE Crossing1 % 2 = 1") : -1;
            // The total must equal the odd count, which rules out even sections left over on this
            // side too.
            if (Count(raw, "SELECT count(*) FROM sel.Sel") != rawOdd)
                rawOdd = -1;
        }
        // Closes the modal dialog, which lets Execute return to main.
        browser->reject();
    });
    TStreetLapDlg::Execute();
    sqlite3_close(raw);
    const int odd = Laps / 2;
    // A round that broke off leaves fewer than three timings, so the size is checked along with
    // the two counts, which come from the last round.
    if (form.size() != size_t(Rounds) || formOdd != odd || rawOdd != odd) {
        std::fprintf(stderr, "the two sides did different work: %d and %d sections selected\n", formOdd, rawOdd);
        return 1;
    }
    std::printf("%-46s browser %8.1f ms  raw SQLite %8.1f ms  ratio %.2f\n",
                "Invertovat výběr over 100000 (50000 selected)", Median(form), Median(base),
                Median(form) / Median(base));
    // The local layers object outlives Map.reset, so the tables are released here by hand to go
    // before the map and its database.
    layers->Stn->Laps.reset();
    layers->Stn->Selection.reset();
    Map.reset();
    return 0;
}
