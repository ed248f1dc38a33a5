// The record count in a list window's status bar over an office's year of
// police accidents: 20 000 imported through the police wizard, the list
// "Seznamy → Nehody → Nehody pol. prezidia ..." opened until it reads
// "Počet záznamů: 20 000", a quick filter on the identifier until it reads
// the filtered count and the total, the filter emptied again; then the list
// closed as soon as its count shows, while the count may still run, and
// closed right after a new filter, the program ended at once. Every step
// leaves the log free of errors and warnings, and the next start opens the
// list with the filter it was left with and counts it. On a database server
// the same list counts, and the server restarted as the user filters anew
// while the list is open: the program says so and ends by itself, the panel
// never reads anything but a count, "???" or "err", and the next start
// counts the list.
#include "journeys/Journey.h"
#include "journeys/PgTwoPrograms.h"
#include "journeys/PoliceFiles.h"

#include "kernel/app/MapMainForm.h"
#include "support/PgCluster.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>


namespace listcountjourney {

using journey::TJourney;
using journey::TScript;

constexpr int cAccidents = 20000;
const QString cCount = QStringLiteral(" Počet záznamů: ");
const QString cList = QStringLiteral("Nehody pol. prezidia");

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

// Until the list's status bar reads Expected; Read gets what it read last.
journey::TWait UntilCount(TJourney& J, QPointer<QWidget> Browser, QString Expected, QString& Read)
{
    return J.UntilTrue(QStringLiteral("the list's count ") + Expected, [Browser, Expected, &Read] {
        Read = journey::ListCount(Browser);
        return Read == Expected;
    }, 60000);
}

// The police list opened, until its status bar reads Expected; Browser gets
// the window and Read what the panel read last.
TScript OpenAndCount(TJourney& J, QPointer<QWidget>& Browser, QString Expected, QString& Read)
{
    auto opened = journey::OpenPoliceList(J, Browser);
    co_await opened;
    auto counted = UntilCount(J, Browser, Expected, Read);
    co_await counted;
}

TScript Close(TJourney& J, QPointer<QWidget> Browser)
{
    J.Click(Browser, QStringLiteral("Návrat"));
    auto gone = J.UntilTrue(QStringLiteral("the list to close"), [Browser] { return !Browser || !Browser->isVisible(); });
    co_await gone;
}

// The police list opened until it counts the year, sorted by the
// identifier and filtered by its quick filter "K1", which keeps K1, K10 to
// K19, K100 to K199 ... K10000 to K19999: until it counts those 11 111 of
// the 20 000. Counted and Filtered get what the panel read.
TScript CountAndFilter(TJourney& J, QPointer<QWidget>& Browser, QString& Counted, QString& Filtered)
{
    auto counted = OpenAndCount(J, Browser, cCount + QStringLiteral("20 000"), Counted);
    co_await counted;
    journey::ClickHeading(journey::ListGrid(Browser), QStringLiteral("1-identifikační kód"));
    auto sorted = J.Pause(500);
    co_await sorted;
    auto filter = journey::QuickFilter(J, Browser, QStringLiteral("K1"));
    co_await filter;
    auto filtered = UntilCount(J, Browser, cCount + QStringLiteral("11 111 / 20 000"), Filtered);
    co_await filtered;
}

TScript Steps(TJourney& J, TSeen& S)
{
    journey::TImportSeen imported;
    auto import = journey::LogInAndImportAYear(J, TJourney::FirstPassword, QStringLiteral("Nove-Heslo-2026"),
                                               cAccidents, imported);
    co_await import;
    S.Import = imported.Report;
    const qsizetype logged = J.LogLines().size();

    QPointer<QWidget> browser;
    auto filtered = CountAndFilter(J, browser, S.Counted, S.Filtered);
    co_await filtered;
    auto unfilter = journey::QuickFilter(J, browser, QString());
    co_await unfilter;
    auto emptied = UntilCount(J, browser, cCount + QStringLiteral("20 000"), S.Emptied);
    co_await emptied;
    auto closed = Close(J, browser);
    co_await closed;

    // Closed as soon as it shows, again and again, the count not begun or
    // not ended: each count goes without a trace, and the program's own
    // statements meanwhile are not cut short by it.
    for (int round = 0; round < 5; ++round) {
        J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Nehody"), QStringLiteral("Nehody pol. prezidia ...")});
        auto appeared = J.Window(cList);
        QPointer<QWidget> gone = co_await appeared;
        auto closedSoon = Close(J, gone);
        co_await closedSoon;
    }
    // Closed as soon as its count shows.
    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Nehody"), QStringLiteral("Nehody pol. prezidia ...")});
    auto shown = J.Window(cList);
    QPointer<QWidget> hasty = co_await shown;
    auto showing = J.UntilTrue(QStringLiteral("the count shown"), [hasty, &S] {
        S.AtClose = journey::ListCount(hasty);
        return !hasty || S.AtClose.startsWith(cCount);
    });
    co_await showing;
    auto closedAtOnce = Close(J, hasty);
    co_await closedAtOnce;

    // Opened again, filtered anew and closed at once, and the program ended
    // right after: the list (a modal window) goes first.
    auto reopened = OpenAndCount(J, browser, cCount + QStringLiteral("20 000"), S.Reopened);
    co_await reopened;
    auto refilter = journey::QuickFilter(J, browser, QStringLiteral("K2"));
    co_await refilter;
    S.AtEnd = journey::ListCount(browser);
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
    auto unfilter = journey::QuickFilter(J, browser, QString());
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

// ---- on a database server

// The program whose server is restarted is a second process of this test
// binary, as the program ends itself when its server goes away.
const char* const cRestartedTest =
    "ListCountJourney.DISABLED_TheProgramWhoseServerIsRestartedWhileItsListCounts";

// The panel's texts, each once, as they come.
void NotePanel(QWidget* Browser, QStringList& Seen)
{
    const QString text = journey::ListCount(Browser);
    if (!text.isEmpty() && !Seen.contains(text))
        Seen << text;
}

// The list of the office's year on the server, counted with the quick
// filter "K1" it keeps for the next start.
TScript CountOnTheServer(TJourney& J, QStringList& Import, QString& Counted, QString& Filtered)
{
    journey::TImportSeen imported;
    auto import = journey::LogInAndImportAYear(J, TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"),
                                               cAccidents, imported);
    co_await import;
    Import = imported.Report;
    QPointer<QWidget> browser;
    auto filtered = CountAndFilter(J, browser, Counted, Filtered);
    co_await filtered;
    auto closed = Close(J, browser);
    co_await closed;
    auto ended = J.CloseProgram();
    co_await ended;
}

// The administrator's second program: the list open and counted, marked
// "listed"; as the server goes away it filters anew ("K2"), and every
// message it shows is marked "told", the panel's texts "panel" and the
// log's problems "problems", until the program ends itself.
TEST(ListCountJourney, DISABLED_TheProgramWhoseServerIsRestartedWhileItsListCounts)
{
    const QString folder = qEnvironmentVariable(journey::cPgPeerFolder);
    ASSERT_FALSE(folder.isEmpty()) << "run by the server journey, which names " << journey::cPgPeerFolder;
    TJourney j;
    ASSERT_TRUE(journey::TakeConnectionFile(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), QStringLiteral("Spravce-Heslo-2026"), QString());
        co_await loggedIn;
        QPointer<QWidget> browser;
        QString read;
        auto counted = OpenAndCount(J, browser, cCount + QStringLiteral("11 111 / 20 000"), read);
        co_await counted;
        journey::MarkReached(folder, QStringLiteral("listed"), read);
        const QPointer<QWidget> guard = browser;
        QStringList panel, told;
        auto refilter = journey::QuickFilter(J, browser, QStringLiteral("K2"));
        co_await refilter;
        for (;;) {
            auto next = J.UntilTrue(QStringLiteral("a message"), [guard, &panel] {
                NotePanel(guard, panel);
                return !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
            }, 120000);
            co_await next;
            QWidget* box = QApplication::activeModalWidget();
            told << TJourney::MessageText(box);
            journey::MarkReached(folder, QStringLiteral("panel"), panel.join(u'\n'));
            journey::MarkReached(folder, QStringLiteral("told"), told.join(QStringLiteral("\n|\n")));
            journey::MarkReached(folder, QStringLiteral("problems"), J.LogProblems().join(u'\n'));
            J.Key(box, Qt::Key_Return);
            auto confirmed = J.Pause(300);
            co_await confirmed;
        }
    });
    ADD_FAILURE() << "the program went on without its server";
}

TEST(ListCountJourney, OnAServerTheListCountsAndAServerRestartedWhileItCountsEndsTheProgramInOrder)
{
    KARBO_REQUIRE_PG();
    TJourney journey;
    journey::TTwoProgramServer server(journey, QStringLiteral("lc"));
    ASSERT_EQ(server.SetupCode, 0);
    const QString& folder = server.Folder;
    QStringList import;
    QString counted, filtered;
    EXPECT_EQ(journey.Run([&](TJourney& J) { return CountOnTheServer(J, import, counted, filtered); }), 0);
    EXPECT_FALSE(import.isEmpty());
    EXPECT_EQ(counted, cCount + QStringLiteral("20 000"));
    EXPECT_EQ(filtered, cCount + QStringLiteral("11 111 / 20 000"));

    // His second program counts the list; the database administrator
    // restarts the server as it filters anew.
    QProcess& peer = server.Peer;
    journey::StartSecondProgram(peer, cRestartedTest);
    bool listed = false;
    for (int i = 0; i < 1200 && peer.state() != QProcess::NotRunning && !listed; ++i) {
        listed = journey::WasReached(folder, QStringLiteral("listed"));
        if (!listed)
            QTest::qWait(100);
    }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(listed && TPgCluster::Get().Restart());
    peer.waitForFinished(120000);
    const auto [peerCode, peerOutput] = journey::EndPeer(peer);
    EXPECT_EQ(journey::ReachedText(folder, QStringLiteral("listed")), cCount + QStringLiteral("11 111 / 20 000"));
    // Told in Czech that the server went away, and ended by itself.
    const QString told = journey::ReachedText(folder, QStringLiteral("told"));
    EXPECT_TRUE(told.contains(QStringLiteral("spojení se serverem bylo ztraceno"))) << told.toStdString();
    EXPECT_EQ(peerCode, TMapMainForm::EnforcedEndStatus) << peerOutput.right(20000).toStdString();
    // The panel read a count, that it counted, or that the count failed.
    static const QRegularExpression shown(
        QStringLiteral("^ Počet záznamů: ([0-9 ]+|\\?\\?\\?|err)( / ([0-9 ]+|\\?\\?\\?|err))?$"));
    const QStringList panel = journey::ReachedText(folder, QStringLiteral("panel")).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_FALSE(panel.isEmpty());
    for (const QString& text : panel)
        EXPECT_TRUE(shown.match(text).hasMatch()) << text.toStdString();
    // Its log names the lost connection, never the count.
    const QString problems = journey::ReachedText(folder, QStringLiteral("problems"));
    EXPECT_FALSE(problems.contains(QStringLiteral("RecordCounter"))) << problems.toStdString();

    // The next start: the list counts on the server that is back.
    QString next;
    const int againCode = journey.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), QStringLiteral("Spravce-Heslo-2026"), QString());
        co_await loggedIn;
        QPointer<QWidget> browser;
        auto recounted = OpenAndCount(J, browser, cCount + QStringLiteral("11 111 / 20 000"), next);
        co_await recounted;
        auto closed = Close(J, browser);
        co_await closed;
        auto ended = J.CloseProgram();
        co_await ended;
    });
    EXPECT_EQ(againCode, 0);
    EXPECT_EQ(next, cCount + QStringLiteral("11 111 / 20 000"));
    if (HasFailure())
        ADD_FAILURE() << "the second program's problems:\n" << problems.toStdString() << "\nits output:\n"
                      << peerOutput.right(20000).toStdString();
}

} // namespace listcountjourney
