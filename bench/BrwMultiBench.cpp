// "Vybrat vše" of the multi-selection browser over a table of 100 000
// records into an empty in-memory selection of the same layout, offscreen,
// against raw SQLite copying the same records with one INSERT INTO ...
// SELECT into an in-memory table of the same columns and key, on the same
// store file in the same run. Prints the ratio.
#include "kernel/browsers/gui/BrwMulti.h"
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "platform/engine/Engine.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

// Fills a table once, then in rounds lets the browser and a second, bare connection each copy all
// of it, and compares the medians. The rounds can't run straight from main: a zero-delay timer
// starts them once InternalMultiExecute, called after it is set, runs an event loop with the
// browser open. Each round empties the selection, triggers the browser's action and then calls
// RawCopy, and the last one closes the browser so that main can go on. The times and counts
// gathered by the timer's lambda live in main's locals, which are checked before anything is
// printed.
const int Count = BenchSize(100000, 100);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("SelectData");
const QString Table = QStringLiteral("Items");

// Both tables are opened with these fields and the index below. The column list in RawCopy and the
// one in the fill's INSERT repeat them by hand, so a change here has to be made in those two as
// well.
const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
    TidaField::Make("Kind", "", idaInt32, 0, fmData, "Druh"),
    TidaField::Make("Note", "", idaUniString, 20, fmData, "Poznámka"),
    TidaField::Make("Select", "", idaBoolean, 0, fmData, "Výběr"),
});
const TidaIndices Indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});

TWizardField Column(const char* Name, TWizardDataType Type = wtUnchanged)
{
    TWizardField w;
    w.Name = QString::fromUtf8(Name);
    w.DataType = Type;
    w.Visible = wvShow;
    return w;
}

// The copy on raw SQLite: a fresh in-memory table of the same columns and
// key, filled by one statement. Answers the rows copied, -1 on a failure.
int RawCopy(sqlite3* Raw, double& Ms)
{
    // Without the drop the CREATE below would fail from the second round on. Both statements run
    // before the clock starts, so only the copying of rows is measured.
    sqlite3_exec(Raw, "DROP TABLE IF EXISTS sel.Copy", nullptr, nullptr, nullptr);
    if (sqlite3_exec(Raw,
                     "CREATE TABLE sel.Copy (Id INTEGER PRIMARY KEY, Name TEXT, Kind INTEGER, Note TEXT, "
                     "\"Select\" INTEGER)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return -1;
    int rc = SQLITE_OK;
    // Millis hands back the time, so the statement's result leaves the lambda through rc. Ms is
    // set even when the copy fails; the caller learns of the failure from the -1.
    Ms = Millis([&] {
        rc = sqlite3_exec(Raw, "INSERT INTO sel.Copy SELECT Id, Name, Kind, Note, \"Select\" FROM main.Items", nullptr,
                          nullptr, nullptr);
        return rc;
    });
    // The count belongs to the INSERT that has just run on this connection, so no other statement
    // may come between the two.
    return rc == SQLITE_OK ? sqlite3_changes(Raw) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is built, so the variable has to
    // be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    // Declared before the manager and the tables, so the folder is removed only after they are
    // destroyed.
    QTemporaryDir dir;
    const std::shared_ptr<TidaManager> ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    IidaTablePtr t = ida->TableOpen(Session, Db, Table, QString(), Fields, Indices, TidaTableInfo(), {ooCanCreate},
                                    nullptr, nullptr);
    IidaTablePtr sel = ida->TableOpen(Session, Db, QStringLiteral("<Sel>"), QString(), Fields, Indices,
                                      TidaTableInfo(), {ooCanCreate, ooInMemory}, nullptr, nullptr);
    if (!t || !sel) {
        std::fprintf(stderr, "cannot open the tables: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    // The recursive query counts x from 1 to Count and makes one record of each value: x = 100
    // gives Kind 2 and the note "pozn. 3". Select starts at 0 in every record.
    if (!ida->ExecQuery(Session, Db, QString(),
                        QStringLiteral("INSERT INTO Items (Id, Name, Kind, Note, \"Select\") WITH RECURSIVE c(x) AS "
                                       "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x, "
                                       "'Položka číslo ' || x, x % 7, 'pozn. ' || (x % 97), 0 FROM c")
                            .arg(Count),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }

    sqlite3* raw = nullptr;
    raw = OpenRawStore(dir.path(), SQLITE_OPEN_READWRITE);
    // An attached memory database belongs to this connection alone and lasts until it is closed.
    // RawCopy makes its table there under the name sel.
    sqlite3_exec(raw, "ATTACH DATABASE ':memory:' AS sel", nullptr, nullptr, nullptr);

    const TWizardFields wizards{Column("Id"), Column("Name"), Column("Kind"), Column("Note"),
                                Column("Select", wtSelect)};
    std::vector<double> form, base;
    int marked = 0;
    int copied = 0;
    TbrwMulti browser;
    browser.resize(800, 600);
    // The lambda takes everything by reference, which holds because main stays inside
    // InternalMultiExecute while it runs.
    QTimer::singleShot(0, [&] {
        for (int round = 0; round < Rounds; ++round) {
            // Each round starts from an empty selection, and the clearing stays outside the
            // measured time.
            sel->Clear();
            form.push_back(Millis([&] {
                browser.mniSelectAll->trigger();
                return 0;
            }));
            // The counts are overwritten in each round, so the check after the browser closes sees
            // those of the last one.
            marked = sel->GetRecordCount();
            double ms = 0;
            copied = RawCopy(raw, ms);
            base.push_back(ms);
        }
        // Ends the browser from within, as nobody is there to close it; otherwise
        // InternalMultiExecute would go on waiting.
        browser.reject();
    });
    browser.InternalMultiExecute(t, sel, wizards, QStringLiteral("Items"), QString(), QStringLiteral("Položky"));
    sqlite3_close(raw);
    // The number of times shows whether the timer's lambda ran through all its rounds; a failed
    // RawCopy shows up here as -1 copied.
    if (form.size() != size_t(Rounds) || marked != Count || copied != Count) {
        std::fprintf(stderr, "the two sides did different work: %d marked, %d copied\n", marked, copied);
        return 1;
    }
    std::printf("%-34s browser %8.1f ms  raw SQLite %8.1f ms  ratio %.2f\n", "Vybrat vše over 100000 records",
                Median(form), Median(base), Median(form) / Median(base));
    CloseAndNil(sel);
    CloseAndNil(t);
    return 0;
}
