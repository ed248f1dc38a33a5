// The administrator on a fresh installation opens the list of the street
// laps linked to the reduced network's sections from the menu "Seznamy":
// the browser comes up empty under its caption, is closed again, and the
// program ends through the menu.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace reducednetworkjourney {

using journey::TJourney;
using journey::TScript;

const QString cBrowserCaption = QStringLiteral("Úseky silniční sítě připojené k úsekům QXU");

TEST(ReducedNetworkJourney, TheLinkedStreetLapsAreListedFromTheMenu)
{
    TJourney j;
    bool itemEnabled = false;
    bool browserShown = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;

        const QStringList path = {QStringLiteral("Seznamy"), QStringLiteral("Úseky QXU ...")};
        auto itemReady = J.UntilTrue(QStringLiteral("the menu item of the linked laps"), [&] {
            QAction* item = TJourney::MenuItem(path);
            return item && item->isEnabled();
        });
        co_await itemReady;
        itemEnabled = true;
        J.ChooseMenu(path);
        auto browserUp = J.Window(cBrowserCaption);
        QWidget* browser = co_await browserUp;
        browserShown = browser != nullptr;
        J.Click(browser, QStringLiteral("Návrat"));
        auto browserGone = J.Gone(cBrowserCaption);
        co_await browserGone;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(itemEnabled) << "the command is there once its browser is";
    EXPECT_TRUE(browserShown);
}

} // namespace reducednetworkjourney
