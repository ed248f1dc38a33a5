// An analyst imports a police file of 20 000 accidents into a fresh
// installation through the import dialog, opens the police accident list
// ("Seznamy → Nehody → Nehody pol. prezidia ..."), picks its first row and
// prints the list menu's "Výpis sestavy" from the report window's "Tisknout"
// to a PDF file chosen in the print dialog. The PDF, read by pdfinfo and
// pdftotext, holds every column the list shows under its whole heading, every
// row in each part of the columns (the last accident among them), the row
// numbers whole, the totals without "Chyba!", on as many pages as its rows
// fill; the report shows and prints in some hundreds of megabytes, not
// gigabytes; the program ends through its menu with a log free of errors
// and warnings.
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "support/PdfTools.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>
#include <iostream>


namespace policelistreportjourney {

using journey::ChooseToolMenu;
using journey::PostClick;
using journey::TJourney;
using journey::TScript;

constexpr int cAccidents = 20000;

struct TSeen
{
    QStringList Import;
    // The captions of the columns the list shows, left to right.
    QStringList Headings;
    QString ReportTitle;
    QString Pdf;
    QStringList Logged;
    // The program's peak resident memory in kB from "Výpis sestavy" until
    // the report shows, and from "Tisknout" until the PDF is printed.
    qint64 ShowPeak = 0;
    qint64 PrintPeak = 0;
};

// The peak resident memory of the process in kB since it was last reset.
qint64 PeakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts the next peak from the memory resident now.
void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The report window in front: the HTML list with its page.
QWidget* ReportWindow()
{
    QWidget* w = QApplication::activeModalWidget();
    return w && w->findChild<QTextBrowser*>() && w->findChild<QWidget*>(QStringLiteral("ReportBtn")) ? w : nullptr;
}

TScript Steps(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                             [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    const qsizetype logged = J.LogLines().size();

    // The accidents on a grid of 5 m around the middle of the national grid.
    QList<journey::TPoliceAccident> accidents;
    for (int i = 0; i < cAccidents; ++i)
        accidents << journey::TPoliceAccident{QStringLiteral("P%1").arg(i + 1),
                                              TMapCoordF(740000 + (i % 200) * 5, 1045000 + (i / 200) * 5)};
    journey::TImportSeen imported;
    auto import = journey::ImportPolice(
        J, false,
        journey::WriteImport(J, QStringLiteral("nehody"), journey::TPoliceForm::Single,
                             journey::AccidentGrid(journey::TPoliceForm::Single, accidents)),
        imported, false, 600000);
    co_await import;
    S.Import = imported.Report;

    QPointer<QWidget> guard;
    auto opened = journey::OpenPoliceList(J, guard);
    co_await opened;
    QWidget* browser = guard;
    QTreeView* grid = journey::ListGrid(browser);
    S.Headings = journey::ShownHeadings(grid);
    PostClick(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
    auto picked = J.Pause(200);
    co_await picked;

    ResetPeakMemory();
    auto listChosen = ChooseToolMenu(J, browser, QStringLiteral("ListMnu"), QStringLiteral("Výpis sestavy"));
    co_await listChosen;
    auto reportShown = J.Until(QStringLiteral("the list report"), [] { return ReportWindow(); }, 600000);
    QWidget* report = co_await reportShown;
    S.ShowPeak = PeakMemory();
    S.ReportTitle = report->windowTitle();
    QPointer<QWidget> reportGuard(report);
    ResetPeakMemory();

    // "Tisknout", the PDF file of the print dialog's printers, its name typed.
    J.Click(report, QStringLiteral("ReportBtn"));
    auto dialogShown = J.Until(QStringLiteral("the print dialog"),
                               [] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); });
    QWidget* dialog = co_await dialogShown;
    if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
        QTimer::singleShot(0, printers, [printers] {
            for (int i = 0; i < printers->count(); ++i)
                if (printers->itemText(i).contains(QStringLiteral("PDF")))
                    printers->setCurrentIndex(i);
        });
    auto chosen = J.Pause(100);
    co_await chosen;
    S.Pdf = J.File(QStringLiteral("nehody.pdf"));
    J.Type(dialog, QStringLiteral("filename"), S.Pdf);
    J.Key(dialog, Qt::Key_Return);
    auto printed = J.UntilTrue(QStringLiteral("the PDF printed"), [reportGuard, pdf = S.Pdf] {
        return reportGuard && QApplication::activeModalWidget() == reportGuard && QFileInfo(pdf).size() > 0;
    }, 900000);
    co_await printed;
    S.PrintPeak = PeakMemory();
    J.Click(report, QStringLiteral("CancelBtn"));
    auto reportGone = J.UntilTrue(QStringLiteral("the report to close"),
                                  [reportGuard] { return !reportGuard || !reportGuard->isVisible(); });
    co_await reportGone;
    J.Click(browser, QStringLiteral("Návrat"));
    auto gone = J.UntilTrue(QStringLiteral("the list to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await gone;
    S.Logged = J.LogLines().mid(logged);
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

TEST(PoliceListReportJourney, TheListOf20000AccidentsPrintsToPdfWithEveryColumnAndRow)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return Steps(J, seen); });
    EXPECT_EQ(code, 0);
    std::cout << "peak resident memory: report shown " << seen.ShowPeak / 1024 << " MB, printed "
              << seen.PrintPeak / 1024 << " MB" << std::endl;
    // Read whole, the page took some three gigabytes to show and more to
    // print; read in pieces, a fifth of that and some four tenths.
    EXPECT_GT(seen.ShowPeak, 0);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's allocator wraps every block of the document's
    // many small ones in guard zones and keeps freed blocks in quarantine:
    // there the resident size measures the sanitizer (four to five times the
    // program's), and only the report's content is held.
    EXPECT_LT(seen.ShowPeak, 1024 * 1024);
    EXPECT_LT(seen.PrintPeak, 1792 * 1024);
#endif
    // The import reported its run.
    EXPECT_FALSE(seen.Import.isEmpty());
    ASSERT_FALSE(seen.Headings.isEmpty());
    ASSERT_TRUE(QFileInfo(seen.Pdf).size() > 0);
    const int pages = karbo::test::PdfPages(seen.Pdf);
    // The pages in the order the page draws them, ligatures as letters.
    const QStringList pageTexts = karbo::test::Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), seen.Pdf,
                                                                                    QStringLiteral("-")})
                                      .normalized(QString::NormalizationForm_KC)
                                      .split(u'\f');
    ASSERT_GE(pageTexts.size(), pages);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString text = pageTexts.join(u' ').replace(blanks, QStringLiteral(" "));
    // Every column the list shows, under its whole heading.
    for (const QString& h : seen.Headings)
        EXPECT_TRUE(text.contains(QLatin1Char(' ') + h + QLatin1Char(' '))) << h.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Chyba!")));
    // The columns in parts, each part with every row: its row numbers whole
    // (the last of them once in each part) and its totals.
    const int parts = int(text.count(QRegularExpression(QStringLiteral("Sloupce \\d+–\\d+ z %1").arg(seen.Headings.size()))));
    EXPECT_GE(parts, 1);
    EXPECT_EQ(int(text.count(QStringLiteral(" Celkem "))), parts);
    EXPECT_EQ(int(text.count(QStringLiteral(" %1 ").arg(cAccidents))), parts);
    // Each page holds rows; the accidents' numbers run on from page to page,
    // each once, the last one among them.
    static const QRegularExpression id(QStringLiteral("(?:^|\\s)P(\\d+)(?=\\s)"));
    QList<int> ids;
    int blankPages = 0;
    for (int p = 0; p < pages; ++p) {
        if (pageTexts[p].trimmed().isEmpty())
            ++blankPages;
        for (auto m = id.globalMatch(pageTexts[p]); m.hasNext();)
            ids << m.next().captured(1).toInt();
    }
    EXPECT_EQ(blankPages, 0);
    ASSERT_EQ(ids.size(), cAccidents);
    for (int i = 0; i < cAccidents; ++i)
        ASSERT_EQ(ids[i], i + 1) << "row " << i + 1;
    // Every page an A4 sheet, across when the columns ask for it.
    const QList<QSizeF> sizes = karbo::test::PdfPageSizes(seen.Pdf);
    ASSERT_EQ(sizes.size(), pages);
    EXPECT_NEAR(std::max(sizes.first().width(), sizes.first().height()), 842, 2);
    EXPECT_NEAR(std::min(sizes.first().width(), sizes.first().height()), 595, 2);
    // What the report window titled, and a quiet log from the import on.
    EXPECT_TRUE(seen.ReportTitle.contains(QStringLiteral("Nehody pol. prezidia"))) << seen.ReportTitle.toStdString();
    EXPECT_TRUE(seen.Logged.filter(QStringLiteral(" ERR: ")).isEmpty())
        << seen.Logged.filter(QStringLiteral(" ERR: ")).join(u'\n').toStdString();
    EXPECT_TRUE(seen.Logged.filter(QStringLiteral(" WRN: ")).isEmpty())
        << seen.Logged.filter(QStringLiteral(" WRN: ")).join(u'\n').toStdString();
}

} // namespace policelistreportjourney
