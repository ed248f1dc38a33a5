// A user changes the view of the map: the zoom mode from the "Režimy" menu
// and a click on the map, then the move mode from the menu; a scale typed
// under the scale button keeps the middle of the view.
#include "journeys/Journey.h"
#include "journeys/WmsJourneySupport.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/display/MapWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"
#include <cmath>
#include <gtest/gtest.h>

namespace viewjourney {

using journey::TJourney;
using journey::TScript;

TMapWindow* ActiveMap()
{
    TMapMainForm* main = TJourney::MainWindow();
    QMdiSubWindow* sub = main ? main->MdiArea()->activeSubWindow() : nullptr;
    if (!sub && main && !main->MdiArea()->subWindowList().isEmpty())
        sub = main->MdiArea()->subWindowList().first();
    return sub ? sub->findChild<TMapWindow*>() : nullptr;
}

TEST(ViewJourney, ZoomByAClickAndTheMoveModeFromTheMenu)
{
    TJourney j;
    double before = 0, zoomed = 0;
    bool moved = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.Until(QStringLiteral("the first map window"), [] { return static_cast<QWidget*>(ActiveMap()); });
        TMapWindow* map = static_cast<TMapWindow*>(co_await mapUp);
        auto settled = J.Pause(300);
        co_await settled;
        before = map->GetProjection()->Scale();

        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
        auto zoomMode = J.Pause(100);
        co_await zoomMode;
        J.Click(map);
        auto zoomedIn = J.UntilTrue(QStringLiteral("the map zoomed in"),
                                    [&] { return map->GetProjection()->Scale() < before * 0.99; }, 5000);
        co_await zoomedIn;
        zoomed = map->GetProjection()->Scale();

        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Posun výřezu")});
        auto moveMode = J.UntilTrue(QStringLiteral("the move mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() == omMoveView;
        }, 5000);
        co_await moveMode;
        moved = true;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    // Zoomed in by the factor, held at the largest scale the settings allow.
    EXPECT_GT(zoomed, 0);
    EXPECT_LT(zoomed, before);
    EXPECT_TRUE(moved) << "the move mode runs";
}

// A scale typed into "Vlastní" under the scale button changes the scale
// about the middle of the view: what the user looked at stays in the middle.
TEST(ViewJourney, AScaleTypedIntoTheScaleMenuKeepsTheMiddleOfTheView)
{
    TJourney j;
    TMapCoordF before, after;
    double scale = 0;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.Until(QStringLiteral("the first map window"), [] { return static_cast<QWidget*>(ActiveMap()); });
        TMapWindow* map = static_cast<TMapWindow*>(co_await mapUp);
        auto settled = J.Pause(300);
        co_await settled;
        // First a notch of the wheel, as a user comes near: it zooms about
        // the pointer and leaves the middle of the view where the stretched
        // picture had it.
        const double first = map->GetProjection()->Scale();
        J.MapWheel(map->GetProjection()->Center(), 1);
        auto zoomed = J.UntilTrue(QStringLiteral("the map zoomed in a notch"),
                                  [map, first] { return map->GetProjection()->Scale() < first; }, 10000);
        co_await zoomed;
        auto drawnFirst = J.Pause(300);
        co_await drawnFirst;
        before = map->GetProjection()->Center();
        auto typed = journey::ShowScale(J, 1000);
        co_await typed;
        auto drawn = J.Pause(300);
        co_await drawn;
        after = TJourney::ActiveMapWindow()->GetProjection()->Center();
        scale = TJourney::ActiveMapWindow()->GetProjection()->Scale();

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(scale, 1000, 1);
    // Within a tenth of a millimetre on the screen at 1 : 1 000.
    EXPECT_NEAR(after.Y, before.Y, 0.1);
    EXPECT_NEAR(after.X, before.X, 0.1);
}

} // namespace viewjourney
