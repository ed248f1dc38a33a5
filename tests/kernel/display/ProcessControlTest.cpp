// The process control with its clock pinned by the test.
#include "kernel/display/ProcessControl.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/HtmlReport.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace processcontroltest {

namespace {

// Clock steps are integers in nanoseconds, so a fraction of a millisecond has to be written with
// the multiplication first, as in Ms * 4 / 10.
constexpr int64_t Ms = 1000000; // nanoseconds

// The control reads its time through a callback that returns now, so time passes just where a test
// adds to it, and layer times can be compared exactly. The busy flag and the screen cursor are
// shared by the whole program, not owned by pc, which is why they are reset on both sides of each
// test.
class ProcessControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing the flag before the test as well keeps a state left by other code from being
        // taken for the work of Start.
        ResetAppState(2);
        Screen::SetCursor(crDefault);
    }
    void TearDown() override
    {
        ResetAppState(2);
        Screen::SetCursor(crDefault);
    }
    QStringList Info() const
    {
        // This title is not part of Body(): the expected lists below begin with the title of the
        // process itself, as the h1 line.
        THtmlReport report(QStringLiteral("Časový průběh"));
        pc.FillInfo(report);
        return report.Body();
    }

    // Declared before pc, because members are initialised in order of declaration and the callback
    // given to pc reads this value.
    int64_t now = 1000 * Ms;
    int refreshes = 0;
    TProcessControlMgr pc{[this] { return now; }};
};

TEST_F(ProcessControl, StartSetsTheBusyFlagAndHourglassAndStopClearsThem)
{
    // The request is made before Start on purpose, to show that Start drops it.
    pc.SetAbort(true);
    pc.Start(QStringLiteral("Kreslení - okno č. 1"));
    EXPECT_TRUE(pc.GetRunning());
    EXPECT_FALSE(pc.Aborted()); // a new process starts without an abort request
    EXPECT_TRUE(IsAppState(2));
    EXPECT_EQ(Screen::Cursor(), crHourGlass);
    EXPECT_EQ(pc.GetTitle(), QStringLiteral("Kreslení - okno č. 1"));
    pc.Stop();
    EXPECT_FALSE(pc.GetRunning());
    EXPECT_FALSE(IsAppState(2));
    EXPECT_EQ(Screen::Cursor(), crDefault);
}

TEST_F(ProcessControl, EachLayerKeepsItsCountAndTimeWithoutTheDisplayUpdate)
{
    // Every display update takes 5 s; none of it may count in a layer's time.
    pc.SetOnUpdate([this](bool&) { now += 5000 * Ms; });
    pc.Start(QStringLiteral("Kreslení"));
    pc.StartLayer(QStringLiteral("Aplikační soubory"));
    EXPECT_EQ(pc.GetActiveLayerName(), QStringLiteral("Aplikační soubory"));
    pc.Increment(3);
    pc.Increment(2);
    EXPECT_EQ(pc.GetLayerCount(), 5);
    // These 250 ms lie between two StartLayer calls and belong to the first layer; starting the
    // second one closes it with 0.25 s. The 5 s steps of the handler must not show up here.
    now += 250 * Ms;
    pc.StartLayer(QStringLiteral("Katastr"));
    pc.Increment(1);
    now += 750 * Ms;
    pc.Stop();
    ASSERT_EQ(pc.Layers().size(), 2);
    EXPECT_EQ(pc.Layers()[0].Name, QStringLiteral("Aplikační soubory"));
    EXPECT_EQ(pc.Layers()[0].Count, 5);
    EXPECT_DOUBLE_EQ(pc.Layers()[0].Time, 0.25);
    EXPECT_EQ(pc.Layers()[1].Count, 1);
    EXPECT_DOUBLE_EQ(pc.Layers()[1].Time, 0.75);
    // 5 + 1 objects and 0.25 + 0.75 s: the totals are the sums over the layers, although the clock
    // itself ran on by at least one 5 s update.
    EXPECT_EQ(pc.GetTotalCount(), 6);
    EXPECT_DOUBLE_EQ(pc.GetTotalTime(), 1.0);
    // Stop ends the active layer, while the finished rows stay readable.
    EXPECT_TRUE(pc.GetActiveLayerName().isEmpty());
}

TEST_F(ProcessControl, InfoListsTheLayersThatCountedOrTookTimeAndTheAbort)
{
    pc.Start(QStringLiteral("Kreslení - okno č. 2"));
    pc.StartLayer(QStringLiteral("Rastry"));
    // 1000000 * 4 / 10 gives 400000 ns; 4 / 10 computed first would be zero in integers.
    now += Ms * 4 / 10; // 0.0004 s, nothing counted: left out
    pc.StartLayer(QStringLiteral("Ulice"));
    // The report rounds to three decimals, so 0.0006 s prints as 0,001. The total prints as 1,501
    // whether or not the 0.0004 s of the omitted layer are added, as 1.5010 and 1.5006 round
    // alike.
    now += Ms * 6 / 10; // 0.0006 s: listed
    pc.StartLayer(QStringLiteral("Aplikační soubory"));
    pc.Increment(12345);
    now += 1500 * Ms;
    pc.SetAbort(true);
    EXPECT_TRUE(pc.Aborted());
    pc.Stop();
    // The request reads as false once the process has ended, yet the report below still closes
    // with the abort line, so the control has to remember it separately.
    EXPECT_FALSE(pc.Aborted()); // no process runs
    EXPECT_EQ(Info(),
              QStringList({QStringLiteral("<h1>Kreslení - okno č. 2</h1>"), QStringLiteral("<table align=\"center\">"),
                           QStringLiteral("<tr><th>Vrstva</th><th>počet objektů</th><th>čas [sec]</th></tr>"),
                           QStringLiteral("<tr><td>Ulice</td><td align=\"right\">0</td><td align=\"right\">0,001</td>"
                                          "</tr>"),
                           QStringLiteral("<tr><td>Aplikační soubory</td><td align=\"right\">12&nbsp345</td><td "
                                          "align=\"right\">1,5</td></tr>"),
                           QStringLiteral("<tr><th align=\"left\">Celkem</th><th align=\"right\">12&nbsp345</th><th "
                                          "align=\"right\">1,501</th></tr>"),
                           QStringLiteral("</table>"), QStringLiteral("<p><b>Přerušeno uživatelem!</b></p>")}));
}

TEST_F(ProcessControl, StopWithoutALayerAddsNoRow)
{
    // With no StartLayer in between, the report still has its heading, the column titles and a
    // total row of zeros, but no abort line.
    pc.Start(QStringLiteral("Identifikace - okno č. 1"));
    pc.Stop();
    EXPECT_TRUE(pc.Layers().isEmpty());
    EXPECT_EQ(Info(), QStringList({QStringLiteral("<h1>Identifikace - okno č. 1</h1>"),
                                   QStringLiteral("<table align=\"center\">"),
                                   QStringLiteral("<tr><th>Vrstva</th><th>počet objektů</th><th>čas [sec]</th></tr>"),
                                   QStringLiteral("<tr><th align=\"left\">Celkem</th><th align=\"right\">0</th><th "
                                                  "align=\"right\">0</th></tr>"),
                                   QStringLiteral("</table>")}));
}

TEST_F(ProcessControl, TheDisplayIsUpdatedAtMostEveryTenthOfASecondUnlessStopping)
{
    pc.OnRefreshWindow = [this] { ++refreshes; };
    // Outside a process nothing is counted and nothing updated.
    pc.StartLayer(QStringLiteral("Ulice"));
    pc.Increment(5);
    EXPECT_TRUE(pc.GetActiveLayerName().isEmpty());
    EXPECT_EQ(pc.GetLayerCount(), 0);
    EXPECT_EQ(refreshes, 0);

    pc.Start(QStringLiteral("Kreslení"));
    pc.StartLayer(QStringLiteral("Ulice"));
    // Start and the first StartLayer together give one refresh, without waiting for the interval.
    EXPECT_EQ(refreshes, 1);
    // The clock stands still through the loop, so a thousand increments cause no refresh.
    for (int i = 0; i < 1000; ++i)
        pc.Increment(1);
    now += 99 * Ms;
    pc.Increment(1);
    EXPECT_EQ(refreshes, 1);
    // 99 + 1 ms make exactly 100 ms since the last refresh, and the limit itself already counts as
    // due.
    now += 1 * Ms;
    pc.Increment(1);
    EXPECT_EQ(refreshes, 2);
    // 1000 + 1 + 1: increments count whether or not they refresh the display.
    EXPECT_EQ(pc.GetLayerCount(), 1002);
    // No time has passed since the second refresh, so the third one comes from Stop alone.
    pc.Stop(); // forced
    EXPECT_EQ(refreshes, 3);
}

TEST_F(ProcessControl, WaitingEventsRunOnlyWhileTheProcessStillCountsAsRunning)
{
    // A close of the program that waits in the queue must meet the process
    // as running (and be refused), never run inside the stop, after which
    // the caller still goes on with its windows.
    QList<bool> seenRunning;
    // A zero timer runs its callback when events are next processed, not at once. The callback
    // refers to the local list, so each posted event has to run before the test ends.
    const auto post = [&] {
        QTimer::singleShot(0, QCoreApplication::instance(), [&] { seenRunning << IsAppState(asProcess); });
    };
    pc.Start(QStringLiteral("Kreslení"));
    post();
    // StartLayer processes the queue, and the event posted after Start finds the flag raised.
    pc.StartLayer(QStringLiteral("Ulice"));
    EXPECT_EQ(seenRunning, QList<bool>({true}));

    post();
    pc.Stop();
    EXPECT_EQ(seenRunning, QList<bool>({true})) << "an event ran inside the stop";
    // Now the second event gets its turn; the flag is already down, hence the added false.
    QCoreApplication::processEvents();
    EXPECT_EQ(seenRunning, QList<bool>({true, false}));
}

TEST_F(ProcessControl, TheUpdateHandlerMayAskToAbort)
{
    pc.SetOnUpdate([](bool& Abort) { Abort = true; });
    pc.Start(QStringLiteral("Kreslení"));
    // The handler asks to abort each time it is called, so the request is expected with the first
    // StartLayer and not yet after Start.
    EXPECT_FALSE(pc.Aborted());
    pc.StartLayer(QStringLiteral("Ulice"));
    EXPECT_TRUE(pc.Aborted());
    pc.Stop();
    EXPECT_TRUE(Info().contains(QStringLiteral("<p><b>Přerušeno uživatelem!</b></p>")));
}

TEST_F(ProcessControl, InfoShowsTheReportOfTheTimes)
{
    // ShowWindow is a static hook, and its replacement writes into a local variable, so the saved
    // one has to be back before the test returns.
    const auto saved = THtmlReport::ShowWindow;
    QString title;
    THtmlReport::ShowWindow = [&](const QString& Title, const QString&, const QStringList&) { title = Title; };
    pc.Start(QStringLiteral("Kreslení"));
    pc.Stop();
    pc.Info();
    THtmlReport::ShowWindow = saved;
    EXPECT_EQ(title, QStringLiteral("Časový průběh"));
}

} // namespace

} // namespace processcontroltest
