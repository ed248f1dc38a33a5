// The HTML report of a browser table: AddBrowserTable over 100 000 records
// of 8 columns of an engine table and the page written as windows-1250,
// against reading the same data source and appending the same cells to a
// QString written through the windows-1250 table, in the same run. Prints the
// ratio.
#include "kernel/forms/HtmlReport.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaReportGrid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// The fill inserts the ids 1 to Count, so this number fixes the rows both sides read.
const int Count = BenchSize(100000, 100);
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("ReportData");

// Plain pairs the i-th column of ColumnsOf with the value of field i, so the columns have to come
// in the order of the fields, with none left out.
const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
    TidaField::Make("Born", "", idaDate, 0, fmData, "Datum"),
    TidaField::Make("Amount", "", idaDouble, 0, fmData, "Škoda"),
    TidaField::Make("Persons", "", idaInt32, 0, fmData, "Osob"),
    TidaField::Make("Note", "", idaUniString, 30, fmData, "Poznámka"),
    TidaField::Make("Street", "", idaUniString, 30, fmData, "Ulice"),
    TidaField::Make("Km", "", idaDouble, 0, fmData, "Km"),
});
const TidaIndices Indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)});

// True only when the file opens and takes every byte. Truncate empties an existing file first, so
// each round rewrites the page of the round before.
bool WriteFile(const QString& Path, const QByteArray& Data)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Data) == Data.size();
}

// The plain way: one pass over the source, each row numbered and each
// cell's text encoded and appended in the same cell markup as the report's,
// the text written through the windows-1250 table.
[[gnu::noinline]] qint64 Plain(const IidaDataSourcePtr& Source, const QString& Path)
{
    // The opening tag of each column's cell is built once, before the rows, so the loop only
    // appends it. Any alignment other than right or center becomes left.
    QStringList cellStart;
    for (const THtmlReportColumn& c : TidaReportGrid::ColumnsOf(*Source, {}))
        cellStart << QStringLiteral("<td align=\"%1\" valign=\"top\">")
                         .arg(c.Alignment == waRightJustify ? QStringLiteral("right")
                                                             : c.Alignment == waCenter ? QStringLiteral("center")
                                                                                       : QStringLiteral("left"));
    QString page;
    // One buffer serves the whole pass; its dynamic fields are nulled before each read brings in
    // the next record.
    TidaRecordBuffer record(Source);
    int row = 0;
    // First already stands on the first record, hence the loop that tests at its end. An empty
    // source leaves the page empty; a failed read ends the pass and the rows gathered so far are
    // still written.
    if (Source->First())
        do {
            Source->RecordNullDynFields(record.Data());
            if (!Source->RecordRead(record.Data(), false))
                break;
            page += QStringLiteral("<tr>\r\n<th valign=\"top\">") + QString::number(++row) +
                    QStringLiteral("</th>\r\n");
            for (int i = 0; i < cellStart.size(); ++i)
                page += cellStart[i] + EncodeXmlEntities(Source->GetValueAsString(record.Data(), i), false) +
                        QStringLiteral("</td>\r\n");
            page += QStringLiteral("</tr>\r\n");
        } while (Source->Next());
    // The page is encoded in one go after the last row. The result counts encoded bytes, and only
    // table rows, since no page head is written here.
    const QByteArray bytes = AnsiEncode(page);
    WriteFile(Path, bytes);
    return bytes.size();
}

[[gnu::noinline]] qint64 Report(const IidaDataSourcePtr& Source, const QString& Path)
{
    // Grid and report are built anew at each call, so their construction counts in the measured
    // time along with the encoding and the write.
    TidaReportGrid grid(Source, TidaReportGrid::ColumnsOf(*Source, {}), false);
    THtmlReport report(QStringLiteral("Nehody – přehled"));
    report.AddBrowserTable(grid, true);
    const QByteArray bytes =
        THtmlReport::EncodePage(report.PageLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    WriteFile(Path, bytes);
    return bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    // Declared before the manager and the table, so the folder is removed only after the pointers
    // to them are gone.
    QTemporaryDir dir;
    const std::shared_ptr<TidaManager> ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    IidaTablePtr t = ida->TableOpen(Session, Db, QStringLiteral("Accidents"), QString(), Fields, Indices,
                                    TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    // The query runs only when the table opened. For x = 1234 it stores Born 41234, Amount 1542.5,
    // Persons 4, Street 'Žižkova 34' and Km 23.4. The blank after each modulo sign keeps arg from
    // taking it for a place marker; only %1 is replaced. The <, > and & in Note give the entity
    // encoding work in every row.
    if (!t || !ida->ExecQuery(Session, Db, QString(),
                              QStringLiteral("INSERT INTO Accidents (Id, Name, Born, Amount, Persons, Note, Street, Km) "
                                             "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                                             "x < %1) SELECT x, 'Řidič číslo ' || x, 40000 + x % 3000, x * 1.25, "
                                             "x % 5, 'střet s <chodcem> & zvěří', 'Žižkova ' || (x % 200), "
                                             "(x % 1000) / 10.0 FROM c")
                                  .arg(Count),
                              0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }
    const QString plainPath = dir.filePath(QStringLiteral("plain.htm"));
    const QString reportPath = dir.filePath(QStringLiteral("report.htm"));
    constexpr int Rounds = 3;
    std::vector<double> plain, report;
    qint64 plainBytes = 0, reportBytes = 0;
    // The sides take turns, so a slow spell of the machine is less likely to fall on one of them
    // alone; with three rounds the median is the middle run.
    for (int round = 0; round < Rounds; ++round) {
        plain.push_back(Millis([&] { return plainBytes = Plain(t, plainPath); }));
        report.push_back(Millis([&] { return reportBytes = Report(t, reportPath); }));
    }
    std::printf("page of %d records x 8 columns: %lld bytes plain, %lld bytes report\n", Count, plainBytes,
                reportBytes);
    // The ratio is report over plain: 300 ms against 200 ms prints 1.50.
    std::printf("AddBrowserTable and page write: plain %8.1f ms  report %8.1f ms  ratio %.2f\n", Median(plain),
                Median(report), Median(report) / Median(plain));
    CloseAndNil(t);
    return 0;
}
