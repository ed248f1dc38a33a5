// An office's year of police accidents in the list window: 20 000 imported
// through the police wizard, the list "Seznamy → Nehody → Nehody pol.
// prezidia ..." opened and run to its last row by Ctrl+End, then
// "Exportovat sestavu" to a CSV file and a dBase table named in the save
// dialog, each read back against the store (every accident, the last one
// last), and once more to CSV interrupted by "Přerušit": the file keeps the
// whole lines written and the run's window says how many of the records it
// holds. The log stays free of errors and warnings.
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"


#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace officelistsjourney {

using journey::TJourney;
using journey::TScript;

constexpr int cAccidents = 20000;

using TExported = journey::TListExport;

struct TSeen
{
    QStringList Import;
    QStringList LastRow;
    // The last row's shown cells, in the order the grid shows them.
    QStringList LastRowShown;
    QStringList Headings;
    TExported Csv, Dbf, Interrupted;
    QString Question;
    QStringList Logged;
};

QStringList RowTexts(QTreeView* Grid, const QModelIndex& At)
{
    QStringList texts;
    if (!At.isValid())
        return texts;
    for (int c = 0; c < Grid->model()->columnCount(); ++c)
        texts << Grid->model()->index(At.row(), c, At.parent()).data().toString().trimmed();
    return texts;
}

TScript Steps(TJourney& J, TSeen& S)
{
    journey::TImportSeen imported;
    auto import = journey::LogInAndImportAYear(J, TJourney::FirstPassword, QStringLiteral("Nove-Heslo-2026"),
                                               cAccidents, imported);
    co_await import;
    S.Import = imported.Report;
    const qsizetype logged = J.LogLines().size();

    QPointer<QWidget> guard;
    auto opened = journey::OpenPoliceList(J, guard);
    co_await opened;
    QWidget* browser = guard;
    QTreeView* grid = journey::ListGrid(browser);
    J.Key(grid, Qt::Key_End, Qt::ControlModifier);
    auto atEnd = J.Pause(1000);
    co_await atEnd;
    S.LastRow = RowTexts(grid, grid->currentIndex());
    S.LastRowShown = journey::ShownRow(grid, grid->currentIndex().row());
    S.Headings = journey::ShownHeadings(grid);

    S.Csv.File = J.File(QStringLiteral("nehody.csv"));
    auto csv = journey::ExportList(J, browser, S.Csv, false);
    co_await csv;
    S.Dbf.File = J.File(QStringLiteral("nehody.dbf"));
    auto dbf = journey::ExportList(J, browser, S.Dbf, false);
    co_await dbf;
    S.Interrupted.File = J.File(QStringLiteral("cast.csv"));
    auto part = journey::ExportList(J, browser, S.Interrupted, true, &S.Question);
    co_await part;

    J.Click(browser, QStringLiteral("Návrat"));
    auto gone = J.UntilTrue(QStringLiteral("the list to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await gone;
    S.Logged = J.LogLines().mid(logged);
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

// The records a dBase table's header counts, and whether its bytes hold Text.
int DbfRecords(const QString& File, const QByteArray& Text, bool& Holds)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    Holds = bytes.contains(Text);
    if (bytes.size() < 8)
        return -1;
    return int(uchar(bytes[4]) | uchar(bytes[5]) << 8 | uchar(bytes[6]) << 16 | uint(uchar(bytes[7])) << 24);
}

TEST(OfficeListsJourney, TheListOfAYearRunsToItsLastRowAndExportsEveryRowOrSaysWhatAnInterruptKept)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return Steps(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(seen.Import.isEmpty());
    // Ctrl+End: the last accident of the store.
    EXPECT_TRUE(seen.LastRow.contains(QStringLiteral("K%1").arg(cAccidents))) << seen.LastRow.join(u'|').toStdString();
    // The CSV file: the shown columns' captions, then one line per accident
    // of the store, the last one last; nothing said, the run was whole.
    const QStringList csv = journey::ExportedLines(seen.Csv.File);
    ASSERT_EQ(csv.size(), cAccidents + 1);
    ASSERT_FALSE(seen.Headings.isEmpty());
    EXPECT_EQ(csv[0].split(u';').size(), seen.Headings.size()) << csv[0].toStdString();
    EXPECT_TRUE(csv[1].split(u';').contains(QStringLiteral("K1"))) << csv[1].toStdString();
    EXPECT_TRUE(csv.last().split(u';').contains(QStringLiteral("K%1").arg(cAccidents))) << csv.last().toStdString();
    // Its cells are those the list shows in its last row, in the same order:
    // its computed columns (the selection, the lock, the documents) and its
    // decoded texts among them; whole numbers without the grid's grouping.
    const QStringList differ = journey::CellsDiffering(seen.LastRowShown, csv.last().split(u';'));
    EXPECT_TRUE(differ.isEmpty()) << differ.join(u'|').toStdString();
    EXPECT_TRUE(seen.Csv.Report.isEmpty() && seen.Csv.Messages.isEmpty())
        << (seen.Csv.Report + seen.Csv.Messages).join(u'|').toStdString();
    // The dBase table: every accident, the last one among them.
    bool holdsLast = false;
    EXPECT_EQ(DbfRecords(seen.Dbf.File, QByteArray("K") + QByteArray::number(cAccidents), holdsLast), cAccidents);
    EXPECT_TRUE(holdsLast);
    EXPECT_TRUE(seen.Dbf.Report.isEmpty() && seen.Dbf.Messages.isEmpty())
        << (seen.Dbf.Report + seen.Dbf.Messages).join(u'|').toStdString();
    // The interrupted export keeps the whole lines written and its window
    // says how many of the list's records the file holds.
    journey::ExpectInterruptedExport(seen.Interrupted, seen.Question, cAccidents, seen.Headings.size());
    // A quiet log from the list's opening on.
    EXPECT_TRUE(seen.Logged.filter(QStringLiteral(" ERR: ")).isEmpty())
        << seen.Logged.filter(QStringLiteral(" ERR: ")).join(u'\n').toStdString();
    EXPECT_TRUE(seen.Logged.filter(QStringLiteral(" WRN: ")).isEmpty())
        << seen.Logged.filter(QStringLiteral(" WRN: ")).join(u'\n').toStdString();
}

} // namespace officelistsjourney
