// A user logs in and makes a graphic file active; "Seznamy → Majetková
// evidence" holds the code books and the history overview. "Přehled historie
// majetkové evidence ..." opens the overview of the file's (still empty)
// history, which he closes; the batch setting under "Nástroje → Majetková
// evidence" is there but disabled, its form not being in the program yet.
#include "journeys/Journey.h"

#include "kernel/gui/MapGUI.h"

#include <QAction>
#include <gtest/gtest.h>

namespace assetregisterjourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

const QString ReviewTitle = QStringLiteral("Přehled historie majetkové evidence");

struct TSeen
{
    QString Title;
    bool CodeBookThere = false;
    bool BatchThere = false;
    bool BatchEnabled = true;
};

TScript AssetRegister(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto created = CreateGraphicFile(J, QStringLiteral("MAJETEK"));
    co_await created;

    S.CodeBookThere = TJourney::MenuItem({QStringLiteral("Seznamy"), QStringLiteral("Majetková evidence"),
                                          QStringLiteral("Číselníky"), QStringLiteral("Typ dokladu")}) != nullptr;
    const QAction* batch =
        TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("Majetková evidence"),
                            QStringLiteral("Dávkové nastavení majetkové evidence"), QStringLiteral("Změna ceny")});
    S.BatchThere = batch != nullptr;
    S.BatchEnabled = batch && batch->isEnabled();

    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Majetková evidence"),
                  QStringLiteral("Přehled historie majetkové evidence ...")});
    auto shown = J.Window(ReviewTitle);
    QWidget* browser = co_await shown;
    S.Title = browser->windowTitle();
    J.Key(browser, Qt::Key_Escape);
    auto closed = J.Gone(ReviewTitle);
    co_await closed;

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(AssetRegisterJourney, AUserOpensTheHistoryOverviewFromTheBrowsersMenu)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return AssetRegister(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.Title, ReviewTitle);
    EXPECT_TRUE(seen.CodeBookThere);
    EXPECT_TRUE(seen.BatchThere);
    EXPECT_FALSE(seen.BatchEnabled);
}

} // namespace assetregisterjourney
