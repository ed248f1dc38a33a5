// The journeys' driver waits for a busy program as a person does: a stretch
// in which the program keeps its event loop to itself (a long job on a
// starved machine) does not use up a wait that the screen then meets.
#include "journeys/Journey.h"

#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace busyprogramjourney {

using journey::TJourney;
using journey::TScript;

TEST(BusyProgramJourney, AWaitOutlastsAStretchLongerThanItsLimitInWhichTheProgramKeptItsLoop)
{
    TJourney j;
    bool met = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        // The program keeps its loop for longer than the wait's limit, then
        // answers a moment after.
        bool answered = false;
        QTimer::singleShot(0, [&answered] {
            QThread::msleep(2500);
            QTimer::singleShot(200, [&answered] { answered = true; });
        });
        auto busy = J.UntilTrue(QStringLiteral("the busy program's answer"), [&answered] { return answered; }, 2000);
        co_await busy;
        met = answered;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(met);
}

} // namespace busyprogramjourney
