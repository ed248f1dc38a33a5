// The driver's prompt wait, which the dialogs' benchmarks time a wizard's
// answer by: once what it waits for holds, the script goes on between two
// turns of the program's event loop, before the program handles what was
// posted after the change, not at the driver's next poll. The program runs
// as every journey has it: logged in, its main window up, ended through
// the menu.
#include "journeys/Journey.h"

#include <QApplication>
#include <QMetaObject>
#include <gtest/gtest.h>

#include <memory>

namespace promptwaitjourney {

using journey::TJourney;
using journey::TScript;

// What the program had handled when the prompt wait went on.
enum TStage
{
    sBefore,
    sChanged,
    sNextHandled
};

TScript WaitsPromptly(TJourney& J, TStage& Seen, bool& Through)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;

    // The change comes with one queued call; the call it queues in turn is
    // the next thing the program handles after it.
    auto stage = std::make_shared<TStage>(sBefore);
    QMetaObject::invokeMethod(
        qApp,
        [stage] {
            *stage = sChanged;
            QMetaObject::invokeMethod(qApp, [stage] { *stage = sNextHandled; }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    auto changed = J.UntilTrue(QStringLiteral("the change"), [stage] { return *stage != sBefore; }, 10000);
    changed.Prompt = true;
    co_await changed;
    Seen = *stage;

    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Through = true;
}

TEST(PromptWaitJourney, GoesOnOnceTheChangeHoldsBeforeTheProgramHandlesTheNextEvent)
{
    TJourney J;
    TStage seen = sBefore;
    bool through = false;
    J.Run([&](TJourney& Journey) { return WaitsPromptly(Journey, seen, through); });
    ASSERT_TRUE(through);
    EXPECT_EQ(seen, sChanged);
}

} // namespace promptwaitjourney
