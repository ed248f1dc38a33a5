// The record browser over a table of 1 000 000 records, offscreen: 1 000
// Page Down and 1 000 Down steps through the control (each step at the
// window's edge reads on), against the same rows read by raw SQLite keyset
// queries (the next page, or the next record, after the last key shown) on
// the same store file in the same run. Prints the ratio of each kind of step
// and of both together.
#include "kernel/ida/gui/IdaBrowser.h"
#include "BenchTiming.h"
#include "BenchRawStore.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "platform/engine/Engine.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

const int Count = BenchSize(1000000, 1000);
// Steps of each kind in one round, the same for the browser and the raw side.
const int Steps = BenchSize(1000, 10);
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("BrowseData");
const QString Table = QStringLiteral("Accidents");

// RawPage takes its key from column 0 and the final check reads field 0, so Id has to stay first
// both here and in the raw SELECT.
const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Num", "", idaInt32, 0, fmData, "Pořadí"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
    TidaField::Make("Born", "", idaDate, 0, fmData, "Datum"),
    TidaField::Make("Note", "", idaUniString, 20, fmData, "Poznámka"),
});
const TidaIndices Indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});

// The rows after key Last through the C API: Rows of them and one more, as
// the browser reads one beyond the edge to know whether more follow. Every
// column of every row is fetched. Returns the last key of the page.
[[gnu::noinline]] qint64 RawPage(sqlite3_stmt* S, qint64 Last, int Rows, double& Sum)
{
    // The limit is one row more than the page. With Last = 25 and Rows = 25 the rows 26 to 51 are
    // fetched.
    sqlite3_bind_int64(S, 1, Last);
    sqlite3_bind_int(S, 2, Rows + 1);
    const int n = sqlite3_column_count(S);
    int row = 0;
    while (sqlite3_step(S) == SQLITE_ROW) {
        // The key of the extra row is not taken: in that example 50 is returned and the next page
        // starts with 51 again. When no row follows, Last comes back unchanged.
        if (++row <= Rows)
            Last = sqlite3_column_int64(S, 0);
        // Summing makes SQLite deliver each value. Asking for the UTF-16 length makes it convert
        // the text to the form a QString holds; a null adds 0.
        for (int k = 0; k < n; ++k)
            Sum += sqlite3_column_type(S, k) == SQLITE_TEXT ? sqlite3_column_bytes16(S, k)
                                                             : sqlite3_column_double(S, k);
    }
    // A statement has to be reset before new values can be bound to it at the next call.
    sqlite3_reset(S);
    return Last;
}

void Key(QWidget* W, int K)
{
    // sendEvent returns only after the control has handled the key, so the work done in the
    // handler falls within the measured time, and the event may live on the stack.
    QKeyEvent e(QEvent::KeyPress, K, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TidaNexusSession::RegisterDriver();
    const auto ida = std::make_shared<TidaManager>();
    TidaSessionConfig cfg;
    cfg.Name = Session;
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    ida->SessionAdd(cfg);
    if (!ida->SessionOpen(Session)->DatabaseCreate(Db, {dir.path()})) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    IidaTablePtr t = ida->TableOpen(Session, Db, Table, QString(), Fields, Indices, TidaTableInfo(), {ooCanCreate},
                                    nullptr, nullptr);
    if (!t) {
        std::fprintf(stderr, "cannot open the table: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    if (!ida->ExecQuery(Session, Db, QString(),
                        QStringLiteral("INSERT INTO Accidents (Id, Num, Name, Born, Note) WITH RECURSIVE c(x) AS "
                                       "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x, %1 - x, "
                                       "'Nehoda číslo ' || x, 40000 + x % 3000, 'pozn. ' || (x % 97) FROM c")
                            .arg(Count),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }

    // The window owns the browser as its child and outlives the table pointer's closing below,
    // which is why the browser is deactivated first.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new TidaBrowser(&window);
    layout->addWidget(browser);
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    browser->Activate(t, {}, true);
    browser->RestoreDefaultHeaderLayout();
    browser->ChangeIndex(QString());
    // The count of rows shown also becomes the page size of the raw side, so a change of the
    // window's size changes the work of both. With fewer than two rows there is no page to step
    // through.
    const int rows = browser->RootNodeCount();
    if (rows < 2) {
        std::fprintf(stderr, "the browser shows %d rows\n", rows);
        return 1;
    }

    sqlite3* raw = nullptr;
    raw = OpenRawStore(dir.path());
    sqlite3_stmt* next = nullptr;
    // Prepared once, outside the measured spans; the rounds only bind, step and reset it.
    if (sqlite3_prepare_v2(raw, "SELECT Id, Num, Name, Born, Note FROM Accidents WHERE Id > ?1 ORDER BY Id LIMIT ?2",
                           -1, &next, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw query: %s\n", sqlite3_errmsg(raw));
        return 1;
    }

    constexpr int Rounds = 5;
    std::vector<double> rawPage, rawDown, brPage, brDown;
    qint64 rawLast = 0;
    int lastShown = 0;
    for (int round = 0; round < Rounds; ++round) {
        // Both sides start from the first window, its last row focused.
        Key(browser, Qt::Key_Home);
        // One press fewer than the rows shown: with 25 rows, 24 presses bring the focus from the
        // first to the last, so the first measured key already steps past the edge.
        for (int i = 1; i < rows; ++i)
            Key(browser, Qt::Key_Down);
        double sum = 0;
        // This untimed page brings the raw key to the last row of the first window, where the
        // browser's focus stands.
        qint64 key = RawPage(next, 0, rows, sum);
        rawPage.push_back(Millis([&] {
            for (int i = 0; i < Steps; ++i)
                key = RawPage(next, key, rows, sum);
            return sum;
        }));
        // A page of one row: two rows are read and the key moves by one, going on from where the
        // raw pages ended.
        rawDown.push_back(Millis([&] {
            for (int i = 0; i < Steps; ++i)
                key = RawPage(next, key, 1, sum);
            return sum;
        }));
        brPage.push_back(Millis([&] {
            for (int i = 0; i < Steps; ++i)
                Key(browser, Qt::Key_PageDown);
            return browser->RootNodeCount();
        }));
        brDown.push_back(Millis([&] {
            for (int i = 0; i < Steps; ++i)
                Key(browser, Qt::Key_Down);
            return browser->RootNodeCount();
        }));
        // The ids have no gaps, so with 25 rows shown and 1 000 steps of each kind the raw key
        // ends at 25 + 25 000 + 1 000 = 26 025. Printed beside the browser's last record, it shows
        // whether both sides went equally far.
        rawLast = key;
        // The buffer is sized by the browser and zeroed before the selected record is put in; its
        // dynamic fields are nulled once the id has been taken.
        std::vector<char> rec(size_t(browser->RecordSize()), 0);
        browser->GetSelected(rec.data());
        lastShown = t->GetValue(rec.data(), 0).toInt();
        t->RecordNullDynFields(rec.data());
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(next);
    sqlite3_close(raw);
    std::printf("%d rows shown; last key: raw %lld, browser %d\n", rows, rawLast, lastShown);
    auto report = [](const char* what, double side, double base) {
        std::printf("%-28s browser %8.1f ms  raw SQLite %8.1f ms  ratio %.2f\n", what, side, base, side / base);
    };
    report("1000 Page Down", Median(brPage), Median(rawPage));
    report("1000 Down", Median(brDown), Median(rawDown));
    // The two kinds are added round by round before the median is taken, which can differ from
    // adding the medians: pages of 1, 2, 9 and downs of 5, 1, 1 give sums of 6, 3, 10 and the
    // median 6, not 2 + 1.
    std::vector<double> brAll, rawAll;
    for (int i = 0; i < Rounds; ++i) {
        brAll.push_back(brPage[size_t(i)] + brDown[size_t(i)]);
        rawAll.push_back(rawPage[size_t(i)] + rawDown[size_t(i)]);
    }
    report("both", Median(brAll), Median(rawAll));
    browser->Deactivate();
    CloseAndNil(t);
    return 0;
}
