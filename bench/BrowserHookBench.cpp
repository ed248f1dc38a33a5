// Every cell of 100 000 records read through the browser form's value hook
// (the form shown modelessly over the table, so that its hook sits on the
// data source) beside the same cells read by the data source's GetValue with
// no hook, in the same run over the same records in memory. Prints the ratio.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

const int Count = BenchSize(100000, 100);
constexpr int Rounds = 5;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("HookData");

const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
    TidaField::Make("Kind", "", idaInt32, 0, fmData, "Druh"),
    TidaField::Make("Born", "", idaDate, 0, fmData, "Datum"),
    TidaField::Make("Note", "", idaUniString, 20, fmData, "Poznámka"),
});
const TidaIndices Indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});

TWizardField Column(const char* Name)
{
    TWizardField w;
    w.Name = QString::fromUtf8(Name);
    w.Visible = wvShow;
    return w;
}

// Reads every cell of every record; the sum of the text lengths and numbers
// keeps the reads from being optimised away.
double ReadAll(const IidaTablePtr& T, const std::vector<char>& Recs, int Size)
{
    double sum = 0;
    const int fields = T->GetFieldCount();
    for (int r = 0; r < Count; ++r) {
        const void* rec = Recs.data() + size_t(Size) * size_t(r);
        for (int f = 0; f < fields; ++f) {
            const QVariant v = T->GetValue(rec, f);
            sum += v.typeId() == QMetaType::QString ? double(v.toString().size()) : v.toDouble();
        }
    }
    return sum;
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
    IidaTablePtr t = ida->TableOpen(Session, Db, QStringLiteral("Items"), QString(), Fields, Indices, TidaTableInfo(),
                                    {ooCanCreate}, nullptr, nullptr);
    if (!t || !ida->ExecQuery(Session, Db, QString(),
                              QStringLiteral("INSERT INTO Items (Id, Name, Kind, Born, Note) WITH RECURSIVE c(x) AS "
                                             "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x, "
                                             "'Položka číslo ' || x, x % 7, 40000 + x % 3000, 'pozn. ' || (x % 97) "
                                             "FROM c")
                                  .arg(Count),
                              0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    const int size = t->GetRecordSize();
    std::vector<char> recs(size_t(size) * Count, 0);
    int total = 0;
    t->First();
    // The table hands out its records in batches of its own size.
    for (int read = 1; read > 0 && total < Count; total += read) {
        read = 0;
        t->RecordsRead(recs.data() + size_t(size) * size_t(total), Count - total, read, true, rdForward);
    }
    if (total != Count) {
        std::fprintf(stderr, "read %d records\n", total);
        return 1;
    }

    std::vector<double> plain, hooked;
    double plainSum = 0, hookedSum = 0;
    TBrowserDlg form;
    for (int round = 0; round < Rounds; ++round) {
        plain.push_back(Millis([&] { return plainSum = ReadAll(t, recs, size); }));
        form.Show(t, {Column("Id"), Column("Name"), Column("Kind"), Column("Born"), Column("Note")},
                  QStringLiteral("Items"), QString(), QStringLiteral("Položky"));
        if (!t->GetStoredProc()) {
            std::fprintf(stderr, "the form put no hook on the table\n");
            return 1;
        }
        hooked.push_back(Millis([&] { return hookedSum = ReadAll(t, recs, size); }));
        form.Hide();
    }
    if (plainSum != hookedSum) {
        std::fprintf(stderr, "the two sides read different values\n");
        return 1;
    }
    std::printf("%-36s hook %8.1f ms  GetValue %8.1f ms  ratio %.2f\n", "every cell of 100000 records",
                Median(hooked), Median(plain), Median(hooked) / Median(plain));
    for (int r = 0; r < Count; ++r)
        t->RecordNullDynFields(recs.data() + size_t(size) * size_t(r));
    CloseAndNil(t);
    return 0;
}
