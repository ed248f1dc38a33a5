// A user prints the map by area: the print mode from the "Režimy" menu shows
// the print area over the map with its tool bar; a drag inside the area
// moves it, the tool bar cuts it into sheets, the preview shows a page for
// the overview and for every sheet, and the menu ends the mode again.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/print/PrintPreview.h"
#include "kernel/print/area/OmPrint.h"

#include <QToolBar>
#include <cmath>
#include <gtest/gtest.h>

namespace printareajourney {

using journey::TJourney;
using journey::TScript;

TMapWindow* ActiveMap()
{
    return TJourney::ActiveMapWindow();
}

std::shared_ptr<TOmPrint> PrintMode()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? std::dynamic_pointer_cast<TOmPrint>(omd->GetRunningMode(omPrint)) : nullptr;
}

QToolBar* PrintBar()
{
    TMapMainForm* main = TJourney::MainWindow();
    if (!main)
        return nullptr;
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        if (bar->windowTitle() == QStringLiteral("Tiskový výstup mapy") && bar->isVisible())
            return bar;
    return nullptr;
}

QWidget* BarButton(const QString& Name)
{
    QToolBar* bar = PrintBar();
    if (!bar)
        return nullptr;
    for (QAction* a : bar->actions())
        if (a->objectName() == Name && a->isEnabled())
            return bar->widgetForAction(a);
    return nullptr;
}

TEST(PrintAreaJourney, TheAreaIsMovedCutIntoSheetsAndPreviewed)
{
    TJourney j;
    TMapCoordF before, after;
    int pages = 0;
    bool ended = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.Until(QStringLiteral("the first map window"), [] { return static_cast<QWidget*>(ActiveMap()); });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;

        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Tisk")});
        auto printing = J.UntilTrue(QStringLiteral("the print mode"), [] { return PrintMode() != nullptr; }, 5000);
        co_await printing;
        auto bar = J.Until(QStringLiteral("the print tool bar"), [] { return static_cast<QWidget*>(PrintBar()); });
        co_await bar;

        // A drag inside the area moves it.
        before = PrintMode()->Data().StretchOrigin;
        const double px = ActiveMap()->GetProjection()->OnePixelSize();
        J.MapDrag(before, before + TMapCoordF(40 * px, 25 * px));
        auto moved = J.UntilTrue(QStringLiteral("the area moved"), [&] {
            const auto mode = PrintMode();
            return mode && !(mode->Data().StretchOrigin == before);
        }, 5000);
        co_await moved;
        after = PrintMode()->Data().StretchOrigin;

        // Sheets over the area, then the preview of their pages.
        auto tiles = J.Until(QStringLiteral("the tiles button"), [] { return BarButton(QStringLiteral("A_PrintTiles")); });
        J.Click(co_await tiles);
        auto cut = J.UntilTrue(QStringLiteral("the tiles cut mode"), [] {
            const auto mode = PrintMode();
            return mode && mode->GetCutMode() == pcmTiles;
        }, 5000);
        co_await cut;
        {
            // Two sheets across the area at the scale chosen.
            const auto mode = PrintMode();
            const double across = (mode->GetPageWidth() - 10) / 1000;
            mode->SetScale(std::ceil(mode->GetTileWidth() / 2 / across));
        }
        auto preview = J.Until(QStringLiteral("the preview button"), [] { return BarButton(QStringLiteral("A_PrintPreview")); });
        J.Click(co_await preview);
        auto shown = J.Window(QStringLiteral("Náhled tiskové sestavy"), 20000);
        QWidget* window = co_await shown;
        QWidget* close = window;
        if (auto* form = qobject_cast<TfrmPrintPreview*>(window)) {
            pages = form->Report() ? form->Report()->PageCount() : 0;
            for (QToolBar* bar : form->findChildren<QToolBar*>())
                if (QWidget* button = bar->widgetForAction(form->actClose))
                    close = button;
        }
        J.Click(close);
        auto closed = J.Gone(QStringLiteral("Náhled tiskové sestavy"));
        co_await closed;

        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Tisk")});
        auto off = J.UntilTrue(QStringLiteral("the print mode ended"), [] { return PrintMode() == nullptr; }, 5000);
        co_await off;
        ended = true;

        auto quit = J.CloseProgram();
        co_await quit;
    });
    EXPECT_EQ(code, 0);
    EXPECT_GT(std::abs(after.Y - before.Y) + std::abs(after.X - before.X), 0.0);
    EXPECT_GT(pages, 1) << "the overview and the sheets";
    EXPECT_TRUE(ended);
}

} // namespace printareajourney
