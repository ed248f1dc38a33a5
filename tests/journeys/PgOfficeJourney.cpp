// An office's police accidents on a PostgreSQL server of its own: the
// server provisioned through "/setup", the administrator's first login, the
// police import through its wizard, the list "Seznamy → Nehody → Nehody pol.
// prezidia ..." run to its last row by Ctrl+End and exported to CSV; the
// file holds every accident of the server, the last one last, and the log
// stays free of errors and warnings.
#include "journeys/Journey.h"
#include "journeys/PgTwoPrograms.h"
#include "journeys/PoliceFiles.h"

#include "kernel/base/AnsiText.h"
#include "support/PgCluster.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QPointer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace pgofficejourney {

using journey::TJourney;
using journey::TScript;

constexpr int cAccidents = 2000;

struct TSeen
{
    QStringList Import;
    QStringList LastRow;
    journey::TListExport Csv;
    QStringList Problems;
};

TScript Steps(TJourney& J, TSeen& S)
{
    journey::TImportSeen imported;
    auto import = journey::LogInAndImportAYear(J, TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"),
                                               cAccidents, imported);
    co_await import;
    S.Import = imported.Report;

    QPointer<QWidget> browser;
    auto opened = journey::OpenPoliceList(J, browser);
    co_await opened;
    QTreeView* grid = journey::ListGrid(browser);
    J.Key(grid, Qt::Key_End, Qt::ControlModifier);
    const QString last = QStringLiteral("K%1").arg(cAccidents);
    auto atEnd = J.UntilTrue(QStringLiteral("the last accident current"), [grid, &S, last] {
        S.LastRow.clear();
        const QModelIndex at = grid->currentIndex();
        if (at.isValid())
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                S.LastRow << grid->model()->index(at.row(), c, at.parent()).data().toString().trimmed();
        return S.LastRow.contains(last);
    });
    co_await atEnd;

    S.Csv.File = J.File(QStringLiteral("nehody.csv"));
    auto csv = journey::ExportList(J, browser, S.Csv, false, nullptr);
    co_await csv;
    J.Click(browser, QStringLiteral("Návrat"));
    auto gone = J.UntilTrue(QStringLiteral("the list to close"), [browser] { return !browser || !browser->isVisible(); });
    co_await gone;
    S.Problems = J.LogProblems();
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

TEST(PgOfficeJourney, AnOfficesAccidentsImportedOnTheServerRunToTheLastRowAndExportEveryOne)
{
    KARBO_REQUIRE_PG();
    TJourney journey;
    journey::TTwoProgramServer server(journey, QStringLiteral("of"));
    ASSERT_EQ(server.SetupCode, 0);
    TSeen seen;
    EXPECT_EQ(journey.Run([&](TJourney& J) { return Steps(J, seen); }), 0);
    EXPECT_FALSE(seen.Import.isEmpty());
    EXPECT_TRUE(seen.LastRow.contains(QStringLiteral("K%1").arg(cAccidents))) << seen.LastRow.join(u'|').toStdString();
    QFile f(seen.Csv.File);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList csv = AnsiDecode(f.readAll()).split(QStringLiteral("\r\n"));
    if (!csv.isEmpty() && csv.last().isEmpty())
        csv.removeLast();
    ASSERT_EQ(csv.size(), cAccidents + 1);
    EXPECT_TRUE(csv[1].split(u';').contains(QStringLiteral("K1"))) << csv[1].toStdString();
    EXPECT_TRUE(csv.last().split(u';').contains(QStringLiteral("K%1").arg(cAccidents))) << csv.last().toStdString();
    EXPECT_TRUE(seen.Csv.Report.isEmpty() && seen.Csv.Messages.isEmpty())
        << (seen.Csv.Report + seen.Csv.Messages).join(u'|').toStdString();
    // A quiet log from the first login on.
    EXPECT_TRUE(seen.Problems.isEmpty()) << seen.Problems.join(u'\n').toStdString();
}

} // namespace pgofficejourney
