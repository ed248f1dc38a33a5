// A user changes the view of the map: the zoom mode from the "Režimy" menu
// and a click on the map, then the move mode from the menu.
#include "journeys/Journey.h"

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

} // namespace viewjourney
