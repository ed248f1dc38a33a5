// The record count in a list window's status bar over an office's year of
// police accidents: 20 000 imported through the police wizard, the list
// "Seznamy → Nehody → Nehody pol. prezidia ..." opened until it reads
// "Počet záznamů: 20 000", a quick filter on the identifier until it reads
// the filtered count and the total, the filter emptied again; then the list
// closed as soon as its count shows, while the count may still run, and
// closed right after a new filter, the program ended at once. Every step
// leaves the log free of errors and warnings, and the next start opens the
// list with the filter it was left with and counts it.
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "kernel/controls/StatusBar.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPointer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace listcountjourney {

using journey::TJourney;
using journey::TScript;

constexpr int cAccidents = 20000;
const QString cCount = QStringLiteral(" Počet záznamů: ");
const QString cList = QStringLiteral("Nehody pol. prezidia");

// Panel 0 of a list window's status bar as the user reads it.
QString CountPanel(QWidget* Browser)
{
    if (!Browser)
        return QString();
    const auto* bar = Browser->findChild<TcrStatusBar*>(QStringLiteral("stbBaseBrowser"));
    return bar && bar->Panels().Count() > 0 ? bar->Panels().Items(0)->Text() : QString();
}

bool ClickHeader(QTreeView* Grid, const QString& Caption)
{
    for (int c = 0; c < Grid->model()->columnCount(); ++c)
        if (!Grid->isColumnHidden(c) && Grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == Caption) {
            Grid->scrollTo(Grid->model()->index(0, c));
            QHeaderView* header = Grid->header();
            journey::PostClick(header->viewport(), QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                                                          header->height() / 2));
            return true;
        }
    return false;
}

struct TSeen
{
    QStringList Import;
    QString Counted;
    QString Filtered;
    QString Emptied;
    // What the panel read as the list was closed at once after opening.
    QString AtClose;
    QString Reopened;
    QString AtEnd;
    QString NextStart;
    QStringList Logged;
};

// The police list opened, until its status bar reads Expected; Browser gets
// the window and Read what the panel read last.
TScript OpenAndCount(TJourney& J, QPointer<QWidget>& Browser, QString Expected, QString& Read)
{
    auto opened = journey::OpenPoliceList(J, Browser);
    co_await opened;
    const QPointer<QWidget> guard = Browser;
    auto counted = J.UntilTrue(QStringLiteral("the list's count ") + Expected, [guard, Expected, &Read] {
        Read = CountPanel(guard);
        return Read == Expected;
    }, 60000);
    co_await counted;
}

// The quick filter (F2) of the grid's sort column answered with Text.
TScript QuickFilter(TJourney& J, QWidget* Browser, QString Text)
{
    QTreeView* grid = journey::ListGrid(Browser);
    grid->setFocus();
    J.Key(grid, Qt::Key_F2);
    auto asked = J.Window(QStringLiteral("Položka"));
    QWidget* ask = co_await asked;
    J.Type(ask, QStringLiteral("Edi0"), Text);
    J.Click(ask, QStringLiteral("OkBtn"));
    auto answered = J.Gone(QStringLiteral("Položka"));
    co_await answered;
}

TScript Close(TJourney& J, QPointer<QWidget> Browser)
{
    J.Click(Browser, QStringLiteral("Návrat"));
    auto gone = J.UntilTrue(QStringLiteral("the list to close"), [Browser] { return !Browser || !Browser->isVisible(); });
    co_await gone;
}

TScript Steps(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                             [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    journey::TImportSeen imported;
    auto import = journey::ImportPolice(J, false, journey::WriteAccidentsOnAGrid(J, QStringLiteral("rok"), cAccidents),
                                        imported, false, 600000);
    co_await import;
    S.Import = imported.Report;
    const qsizetype logged = J.LogLines().size();

    QPointer<QWidget> browser;
    auto counted = OpenAndCount(J, browser, cCount + QStringLiteral("20 000"), S.Counted);
    co_await counted;
    // Sorted by the identifier, whose quick filter "K1" keeps K1, K10 to
    // K19, K100 to K199 ... K10000 to K19999: 11 111 accidents.
    const QPointer<QWidget> guard = browser;
    QTreeView* grid = journey::ListGrid(browser);
    const QString first = grid->model()->index(0, 0).data().toString();
    ClickHeader(grid, QStringLiteral("1-identifikační kód"));
    auto sorted = J.Pause(500);
    co_await sorted;
    auto filter = QuickFilter(J, browser, QStringLiteral("K1"));
    co_await filter;
    auto filtered = J.UntilTrue(QStringLiteral("the filtered count"), [guard, &S] {
        S.Filtered = CountPanel(guard);
        return S.Filtered == cCount + QStringLiteral("11 111 / 20 000");
    }, 60000);
    co_await filtered;
    auto unfilter = QuickFilter(J, browser, QString());
    co_await unfilter;
    auto emptied = J.UntilTrue(QStringLiteral("the count without the filter"), [guard, &S] {
        S.Emptied = CountPanel(guard);
        return S.Emptied == cCount + QStringLiteral("20 000");
    }, 60000);
    co_await emptied;
    auto closed = Close(J, browser);
    co_await closed;

    // Closed as soon as its count shows, the count not waited for.
    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Nehody"), QStringLiteral("Nehody pol. prezidia ...")});
    auto shown = J.Window(cList);
    QPointer<QWidget> hasty = co_await shown;
    auto showing = J.UntilTrue(QStringLiteral("the count shown"), [hasty, &S] {
        S.AtClose = CountPanel(hasty);
        return !hasty || S.AtClose.startsWith(cCount);
    });
    co_await showing;
    auto closedAtOnce = Close(J, hasty);
    co_await closedAtOnce;

    // Opened again, filtered anew and closed at once, and the program ended
    // right after: the list (a modal window) goes first.
    auto reopened = OpenAndCount(J, browser, cCount + QStringLiteral("20 000"), S.Reopened);
    co_await reopened;
    auto refilter = QuickFilter(J, browser, QStringLiteral("K2"));
    co_await refilter;
    S.AtEnd = CountPanel(browser);
    auto closedAgain = Close(J, browser);
    co_await closedAgain;
    S.Logged = J.LogLines().mid(logged);
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

// The next start: the list opens with the filter it was left with and counts.
TScript NextStart(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(QStringLiteral("Nove-Heslo-2026"), QString());
    co_await loggedIn;
    QPointer<QWidget> browser;
    // "K2": K2, K20 to K29 ... K2000 to K2999, K20000: 1 112 accidents.
    auto counted = OpenAndCount(J, browser, cCount + QStringLiteral("1 112 / 20 000"), S.NextStart);
    co_await counted;
    auto unfilter = QuickFilter(J, browser, QString());
    co_await unfilter;
    auto closed = Close(J, browser);
    co_await closed;
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

TEST(ListCountJourney, TheListCountsTheOfficesYearWithAndWithoutItsFilterAndLetsGoOfItsCountWhenItCloses)
{
    TJourney journey;
    TSeen seen;
    EXPECT_EQ(journey.Run([&](TJourney& J) { return Steps(J, seen); }), 0);
    EXPECT_FALSE(seen.Import.isEmpty());
    EXPECT_EQ(seen.Counted, cCount + QStringLiteral("20 000"));
    EXPECT_EQ(seen.Filtered, cCount + QStringLiteral("11 111 / 20 000"));
    EXPECT_EQ(seen.Emptied, cCount + QStringLiteral("20 000"));
    // Closed at once: the panel said the count or that it was counting.
    EXPECT_TRUE(seen.AtClose == cCount + QStringLiteral("???") || seen.AtClose == cCount + QStringLiteral("20 000"))
        << seen.AtClose.toStdString();
    EXPECT_EQ(seen.Reopened, cCount + QStringLiteral("20 000"));
    EXPECT_TRUE(seen.AtEnd.startsWith(cCount)) << seen.AtEnd.toStdString();
    EXPECT_TRUE(seen.Logged.filter(QStringLiteral(" ERR: ")).isEmpty())
        << seen.Logged.filter(QStringLiteral(" ERR: ")).join(u'\n').toStdString();
    EXPECT_TRUE(seen.Logged.filter(QStringLiteral(" WRN: ")).isEmpty())
        << seen.Logged.filter(QStringLiteral(" WRN: ")).join(u'\n').toStdString();
    // The next start opens the list as it was left and counts it.
    EXPECT_EQ(journey.Run([&](TJourney& J) { return NextStart(J, seen); }), 0);
    EXPECT_EQ(seen.NextStart, cCount + QStringLiteral("1 112 / 20 000"));
    EXPECT_TRUE(journey.LogProblems().isEmpty()) << journey.LogProblems().join(u'\n').toStdString();
}

} // namespace listcountjourney
