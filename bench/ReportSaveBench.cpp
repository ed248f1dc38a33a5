// The report's file output against its raster baseline, in the same run:
// 50 A4 pages (one per record of a table of the embedded engine) saved to one
// PDF at 300 dpi, against rasterising the same 50 pages to 300 dpi images
// only. Prints both times (medians of three rounds) and their ratio: what
// the PDF writing adds to the page images it holds.
#include "BenchTiming.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaSession.h"
#include "kernel/print/PreviewReport.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Sets the rows written, the pages the preview must give and the pages rasterised, so a change
// keeps both timed sides on the same work.
constexpr int PageCount = 50;
constexpr int Rounds = 3;

QString Template()
{
    // The branch is 190 by 277 mm, exactly the 210 by 297 mm page less 10 mm on each side, so two
    // records cannot share a page. The second component prints the column called Name, which the
    // table created in main has to keep.
    return QStringLiteral(
        "<report_file version=\"4\"><size><width>210</width><height>297</height></size>"
        "<margins><left>10</left><top>10</top><right>10</right><bottom>10</bottom></margins>"
        "<paper-size>9</paper-size><orientation>1</orientation><branches>"
        "<branch type=\"2\"><size><width>190</width><height>277</height></size><components>"
        "<component type=\"1\"><position><left>5</left><top>5</top></position>"
        "<size><width>120</width><height>10</height></size><caption>Report</caption></component>"
        "<component type=\"3\"><position><left>5</left><top>20</top></position>"
        "<size><width>120</width><height>10</height></size><field_name>Name</field_name></component>"
        "<component type=\"5\"><position><left>5</left><top>35</top></position>"
        "<size><width>60</width><height>10</height></size><data_type>2</data_type></component>"
        "</components></branch></branches></report_file>");
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name while QApplication is being constructed, so it must be set before
    // that; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before the manager and the table, so it is destroyed after them and the folder is
    // not removed under an open database.
    QTemporaryDir dir;
    TidaNexusSession::RegisterDriver();
    auto mgr = std::make_shared<TidaManager>();
    TidaSessionConfig cfg;
    cfg.Name = QStringLiteral("bench");
    cfg.DBType = stNexus4;
    cfg.ConnType = ctLocalServer;
    mgr->SessionAdd(cfg);
    mgr->SessionOpen(QStringLiteral("bench"))->DatabaseCreate(QStringLiteral("data"), {dir.path()});
    const TidaFields fields = MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, ""),
                                             TidaField::Make("Name", "", idaUniString, 40, fmData, "")});
    const TidaIndices indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)});
    IidaTablePtr table = mgr->TableOpen(QStringLiteral("bench"), QStringLiteral("data"), QStringLiteral("Pages"),
                                        QString(), fields, indices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    if (!table)
        return 1;
    std::vector<char> rec(size_t(table->GetRecordSize()), 0);
    for (int i = 0; i < PageCount; ++i) {
        // One buffer serves all rows, so the previous row's values are cleared before the new ones
        // are set.
        table->RecordNull(rec.data());
        table->SetValue(rec.data(), QStringLiteral("Id"), i + 1);
        table->SetValue(rec.data(), QStringLiteral("Name"), QStringLiteral("Record %1").arg(i + 1));
        table->RecordAdd(rec.data());
    }
    table->RecordNull(rec.data());

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    // Zero printer margins leave the template's own 10 mm as the ones that count.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    SetReportPrinter(&printer);
    TcrPreviewReport report;
    report.LoadFromXMLText(Template());
    report.SetDataSource(table);
    report.Preview();
    // With another page count the raster loop and the PDF would not cover the same 50 pages. Exit
    // code 2 tells this from a table that did not open, which gives 1.
    if (report.PageCount() != PageCount)
        return 2;

    std::vector<double> pdf, raster;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    for (int round = 0; round < Rounds; ++round) {
        // The summed widths give the timed block a result that depends on every page image.
        raster.push_back(Millis([&] {
            qint64 sum = 0;
            for (int i = 0; i < PageCount; ++i)
                sum += report.PageImage(i, TcrPreviewReport::FileDpi).width();
            return sum;
        }));
        // Each round saves to the same path, so later rounds write where the first one did.
        pdf.push_back(Millis([&] { return report.SaveToFile(file, 85); }));
    }
    // The median of three is the middle time, so one disturbed round does not move the ratio.
    const double p = Median(pdf), r = Median(raster);
    std::printf("SaveToFile of %d A4 pages to PDF: %.0f ms\n", PageCount, p);
    std::printf("rasterising the same pages at 300 dpi: %.0f ms\n", r);
    std::printf("ratio: %.2f\n", p / r);
    // The printer is a local of main that was handed over by address, so the pointer is withdrawn
    // before it is destroyed.
    SetReportPrinter(nullptr);
    table.reset();
    return 0;
}
