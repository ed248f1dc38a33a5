// A user changes the view of the map: the zoom mode from the "Režimy" menu
// and a click on the map, the view tool bar's move by its key, the move mode
// from the menu, and a step back through the view history by its key.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/display/MapWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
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

bool ViewBarShown()
{
    TMapMainForm* main = TJourney::MainWindow();
    if (!main)
        return false;
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        if (bar->windowTitle() == QStringLiteral("Ovládání pohledu") && bar->isVisible())
            return true;
    return false;
}

TEST(ViewJourney, ZoomByAClickMoveByAKeyAndStepBack)
{
    TJourney j;
    bool barShown = false;
    double before = 0, zoomed = 0, back = 0;
    bool moved = false;
    QString lastCaption;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.Until(QStringLiteral("the first map window"), [] { return static_cast<QWidget*>(ActiveMap()); });
        TMapWindow* map = static_cast<TMapWindow*>(co_await mapUp);
        auto settled = J.Pause(300);
        co_await settled;
        barShown = ViewBarShown();
        before = map->GetProjection()->Scale();

        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
        auto zoomMode = J.Pause(100);
        co_await zoomMode;
        J.Click(map);
        auto zoomedIn = J.UntilTrue(QStringLiteral("the map zoomed in"),
                                    [&] { return map->GetProjection()->Scale() < before * 0.75; }, 5000);
        co_await zoomedIn;
        zoomed = map->GetProjection()->Scale();

        const TMapCoordF centre = map->GetProjection()->Center();
        J.Key(map, Qt::Key_Right, Qt::ControlModifier);
        auto movedRight = J.UntilTrue(QStringLiteral("the view moved right"), [&] {
            const TMapCoordF c = map->GetProjection()->Center();
            return std::hypot(c.Y - centre.Y, c.X - centre.X) > 1;
        }, 5000);
        co_await movedRight;
        moved = true;
        lastCaption = map->ViewCaption(-1);

        // Back to the zoomed view, then the zoom mode off again.
        J.Key(map, Qt::Key_Backspace, Qt::ShiftModifier);
        auto stepped = J.UntilTrue(QStringLiteral("the step back"), [&] {
            const TMapCoordF c = map->GetProjection()->Center();
            return std::hypot(c.Y - centre.Y, c.X - centre.X) < 0.01;
        }, 5000);
        co_await stepped;
        back = map->GetProjection()->Scale();
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Posun výřezu")});
        auto moveMode = J.Pause(100);
        co_await moveMode;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(barShown) << "the view tool bar is shown";
    EXPECT_NEAR(zoomed, before / 2, before * 0.01);
    EXPECT_TRUE(moved);
    EXPECT_EQ(lastCaption, QStringLiteral("posunout doprava"));
    EXPECT_DOUBLE_EQ(back, zoomed);
}

} // namespace viewjourney
