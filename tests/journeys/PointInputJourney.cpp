// A user measures from a point and types the next one: the measuring mode
// from the "Režimy" menu and a click on the map, then "Přesné zadání" from
// the "Zobrazit" menu, the increments typed in, and the confirm button; the
// measured line gets the typed point. And the next point constructed: the
// crossing of two circles from the "Režimy" menu, clicked on the map and
// accepted from the menu, reaches the measuring as its next point. And the
// following of a drawn line started from the menu over the measuring: the
// measured line is taken over and given back when the mode ends.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/OmGeodetic.h"
#include "kernel/display/OmMeasureDistance.h"
#include "kernel/display/TwPrecissionInput.h"

#include <QComboBox>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

namespace pointinputjourney {

using journey::TJourney;
using journey::TScript;

// Looks the mode up afresh at every call, so the waiting conditions can poll it. Null is an
// ordinary answer: there is no map, or the mode is not running, or what runs under that number is
// of another type.
std::shared_ptr<TOmMeasureDistance> Measuring()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? std::dynamic_pointer_cast<TOmMeasureDistance>(omd->GetRunningMode(omMeasureDistance)) : nullptr;
}

// The script runs as a coroutine inside Run and leaves its findings in the locals of the test. The
// fatal ASSERT macros return from the function they stand in, which a coroutine does not allow, so
// the checks stand after Run.
TEST(PointInputJourney, TheNextPointOfTheMeasuringTypedAsIncrements)
{
    TJourney j;
    TDynCoordFArray points;
    // Holds what the last poll of the confirm button saw; it is printed when the number of points
    // is wrong.
    QString state;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp =
            J.Until(QStringLiteral("the first map window"), [] { return static_cast<QWidget*>(TJourney::ActiveMapWindow()); });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;

        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Měření")});
        auto measuring = J.UntilTrue(QStringLiteral("the measuring mode"), [] { return Measuring() != nullptr; }, 5000);
        co_await measuring;
        const TMapWindow* map = TJourney::ActiveMapWindow();
        // The click is chosen in window pixels and turned into map coordinates by the projection
        // of the window, so it falls into the shown part of the map wherever that lies.
        const TMapCoordF first = map->GetProjection()->TransformWF2R(TPointF{200, 150});
        J.MapClick(first);
        // The increments need a point to count from, so the typing waits until the first click has
        // really been measured.
        auto clicked = J.UntilTrue(QStringLiteral("the first measured point"),
                                   [] { return Measuring() && Measuring()->GetPoints().size() == 1; }, 5000);
        co_await clicked;

        J.ChooseMenu({QStringLiteral("Zobrazit"), QString::fromUtf8("Přesné zadání")});
        // findChild also finds a window that exists but is hidden, so visibility is asked for as
        // well before the edits are touched.
        auto shown = J.Until(QString::fromUtf8("the window \"Přesné zadání\""), [] {
            TMapMainForm* main = TJourney::MainWindow();
            auto* w = main ? main->findChild<TTwPrecissionInput*>() : nullptr;
            return w && w->isVisible() ? static_cast<QWidget*>(w) : nullptr;
        });
        auto* window = static_cast<TTwPrecissionInput*>(co_await shown);
        // In this mode the two numbers are increments from the last point. The checks at the end
        // expect A to go into Y and B into X.
        window->ModeEdi->setCurrentIndex(TTwPrecissionInput::imRelative);
        // The docked window is not the active one offscreen, so its edits do
        // not take the selecting keys: the person empties them first.
        window->edtA->clear();
        window->edtB->clear();
        J.Type(window, QStringLiteral("edtA"), QStringLiteral("10"));
        auto typedA = J.Pause(100);
        co_await typedA;
        J.Type(window, QStringLiteral("edtB"), QStringLiteral("-5"));
        // The condition has a side effect: every poll rewrites state with the reference point, the
        // computed point, the button and both texts, so a failure shows why the button stayed
        // disabled or what was really computed.
        auto confirmable = J.Until(QStringLiteral("the confirm button enabled"), [window, &state]() -> QWidget* {
            // The toolbar makes the button for the action; the result is null if the action has no
            // widget there, which the condition treats as not ready yet.
            QWidget* button = window->ToolBar->widgetForAction(window->A_PIMake);
            const TMapCoordF p = window->ComputePoint();
            state = QStringLiteral("AC %1 %2 P %3 %4 make %5 button %6 A '%7' B '%8'")
                        .arg(window->AC().Y, 0, 'f', 3).arg(window->AC().X, 0, 'f', 3).arg(p.Y, 0, 'f', 3)
                        .arg(p.X, 0, 'f', 3).arg(window->A_PIMake->isEnabled()).arg(button != nullptr)
                        .arg(window->edtA->text(), window->edtB->text());
            return button && button->isEnabled() ? button : nullptr;
        });
        QWidget* confirm = co_await confirmable;
        J.Click(confirm);
        auto added = J.UntilTrue(QStringLiteral("the typed point measured"),
                                 [] { return Measuring() && Measuring()->GetPoints().size() == 2; }, 5000);
        co_await added;
        // Taken while the mode still runs, because the program is closed before the checks are
        // made.
        points = Measuring()->GetPoints();

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    // Fatal, so that the indexes 0 and 1 below are not read from a shorter array.
    ASSERT_EQ(points.size(), 2) << state.toStdString();
    // Differences are compared, not places, so the position of the map does not matter: from a
    // first point (Y, X) the second must lie at (Y + 10, X - 5).
    EXPECT_NEAR(points[1].Y - points[0].Y, 10, 1e-6);
    EXPECT_NEAR(points[1].X - points[0].X, -5, 1e-6);
}

// Works as Measuring does. A null result after the construction has been seen running also serves
// as the sign that the mode has ended.
std::shared_ptr<TOMGeodetic> Geodetic()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? std::dynamic_pointer_cast<TOMGeodetic>(omd->GetRunningMode(omGeodetic)) : nullptr;
}

// The solution is read from the construction before it is accepted and then compared with the
// second measured point, so the test needs no coordinates of its own for the crossing.
TEST(PointInputJourney, TheNextPointOfTheMeasuringConstructedFromTwoCircles)
{
    TJourney j;
    TDynCoordFArray points;
    TMapCoordF solution;
    bool ended = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp =
            J.Until(QStringLiteral("the first map window"), [] { return static_cast<QWidget*>(TJourney::ActiveMapWindow()); });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;
        const IMapProjectionPtr pr = TJourney::ActiveMapWindow()->GetProjection();
        // Lets the clicks below be given in window pixels, where the geometry of the circles is
        // easy to follow; the lambda keeps its own copy of the projection pointer.
        const auto at = [pr](float U, float V) { return pr->TransformWF2R(TPointF{U, V}); };

        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Měření")});
        auto measuring = J.UntilTrue(QStringLiteral("the measuring mode"), [] { return Measuring() != nullptr; }, 5000);
        co_await measuring;
        J.MapClick(at(100, 100));
        auto clicked = J.UntilTrue(QStringLiteral("the first measured point"),
                                   [] { return Measuring() && Measuring()->GetPoints().size() == 1; }, 5000);
        co_await clicked;

        J.ChooseMenu({QStringLiteral("Režimy"), QString::fromUtf8("Průnik dvou kružnic")});
        // The mode and its kind are both checked, as the geodetic mode offers more than one
        // construction.
        auto constructing = J.UntilTrue(QStringLiteral("the geodetic mode with two circles"), [] {
            return Geodetic() && Geodetic()->GetGeodeticMode() == gmCirclesIntersection;
        }, 5000);
        co_await constructing;
        // Centres 60 pixels apart, both radii 40 pixels.
        int placed = 0;
        // The points come in pairs, a centre and a point on its circle: (150,150) with (190,150),
        // then (210,150) with (210,190). The distance of 60 is less than the 80 of both radii
        // together, so the circles cross twice, at U = 180 and V about 123.5 or 176.5.
        for (const QPoint& p : {QPoint(150, 150), QPoint(190, 150), QPoint(210, 150), QPoint(210, 190)}) {
            J.MapClick(at(float(p.x()), float(p.y())));
            ++placed;
            // The index runs one ahead of the points placed: 2 after the first click, 5 after the
            // fourth. Waiting for it keeps a click from coming before the previous one was taken.
            // The lambda copies placed, so it compares with the count of its own step.
            auto step = J.UntilTrue(QStringLiteral("the construction's next step"),
                                    [placed] { return Geodetic() && Geodetic()->MemoryIndex() == placed + 1; }, 5000);
            co_await step;
        }
        auto solved = J.UntilTrue(QStringLiteral("a solution"), [] { return Geodetic() && Geodetic()->CanAccept(); },
                                  5000);
        co_await solved;
        // Must be read before the mode is ended from the menu, as Geodetic() gives null
        // afterwards.
        solution = Geodetic()->GetSolution();

        J.ChooseMenu({QStringLiteral("Režimy"), QString::fromUtf8("Ukončit reřim")});
        // Three things must hold together: the construction is gone, the measuring still runs, and
        // it has gained exactly one point.
        auto delivered = J.UntilTrue(QStringLiteral("the constructed point measured"),
                                     [] { return !Geodetic() && Measuring() && Measuring()->GetPoints().size() == 2; },
                                     5000);
        co_await delivered;
        ended = true;
        points = Measuring()->GetPoints();

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ended);
    ASSERT_EQ(points.size(), 2);
    EXPECT_NEAR(points[1].Y, solution.Y, 1e-6);
    EXPECT_NEAR(points[1].X, solution.X, 1e-6);
}

// Starts the following over a measuring of one point, then cancels it, and checks the line on both
// sides of the change.
TEST(PointInputJourney, FollowingStartedFromTheMenuTakesAndGivesBackTheMeasuredLine)
{
    TJourney j;
    // Starts at a value no line count can have, so a mode that was never read is told apart from
    // one that took no line.
    int taken = -1;
    TDynCoordFArray back;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp =
            J.Until(QStringLiteral("the first map window"), [] { return static_cast<QWidget*>(TJourney::ActiveMapWindow()); });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;
        const IMapProjectionPtr pr = TJourney::ActiveMapWindow()->GetProjection();
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Měření")});
        auto measuring = J.UntilTrue(QStringLiteral("the measuring mode"), [] { return Measuring() != nullptr; }, 5000);
        co_await measuring;
        J.MapClick(pr->TransformWF2R(TPointF{120, 120}));
        auto clicked = J.UntilTrue(QStringLiteral("the first measured point"),
                                   [] { return Measuring() && Measuring()->GetPoints().size() == 1; }, 5000);
        co_await clicked;

        J.ChooseMenu({QStringLiteral("Režimy"), QString::fromUtf8("Následovat linii")});
        // Asks for the active mode, not just a running one, because the measuring it was started
        // over comes back on top later.
        auto following = J.UntilTrue(QStringLiteral("the follow-contour mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() == omFollowContour;
        }, 5000);
        co_await following;
        // Map and its modes need no test here, since the wait above ended with both present. If
        // the cast fails, taken stays -1 and the check below reports it.
        if (const auto f = std::dynamic_pointer_cast<IOMFollowContour>(Map->GetOMD()->GetRunningMode(omFollowContour)))
            taken = f->GetLineCount();
        // Cancelled: every way of ending gives the line back alike.
        J.ChooseMenu({QStringLiteral("Režimy"), QString::fromUtf8("Přerušit režim")});
        // Once the measuring is active again, Measuring() can be used without a test for the
        // points read next.
        auto ended = J.UntilTrue(QStringLiteral("the measuring on top again"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() == omMeasureDistance;
        }, 5000);
        co_await ended;
        back = Measuring()->GetPoints();

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(taken, 1);
    // The single clicked point must come back once, neither lost nor doubled by the handing over.
    EXPECT_EQ(back.size(), 1);
}

} // namespace pointinputjourney
