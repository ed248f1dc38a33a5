// The administrator logs in and looks into the archive of changes from
// "Nástroje → Archiv": the action browser lists the archived actions, the
// record browser the archived changes; each closes with Escape and the
// program ends through the menu.
#include "journeys/Journey.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace archivebrowsersjourney {

using journey::TJourney;
using journey::TScript;

// Drives the program with a coroutine that acts, then suspends at co_await until the awaited
// window or state is there, so the next step has something to act on. The notice is answered
// before the login, and the menus are used only once a map window is active. The script collects
// the browsers' titles in captions by reference, and the expectations read them after Run has
// returned.
TEST(ArchiveBrowsersJourney, BothArchiveBrowsersOpenFromTheToolsMenu)
{
    TJourney j;
    QStringList captions;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;

        // Each pair holds the menu item and the window title awaited after it; the trailing " ..."
        // belongs to the menu text alone.
        for (const auto& [item, title] : {std::pair{QStringLiteral("Archiv akcí ..."), QStringLiteral("Archiv akcí")},
                                          std::pair{QStringLiteral("Archiv změn ..."), QStringLiteral("Archiv změn")}}) {
            J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Archiv"), item});
            auto browserShown = J.Window(title);
            QWidget* browser = co_await browserShown;
            captions << browser->windowTitle();
            // Escape may delete the browser; QPointer then turns null, where the raw pointer would
            // dangle.
            QPointer<QWidget> guard(browser);
            J.Key(browser, Qt::Key_Escape);
            // Deleted and merely hidden both count as closed.
            auto gone =
                J.UntilTrue(QStringLiteral("the browser to close"), [guard] { return !guard || !guard->isVisible(); });
            co_await gone;
        }

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    // The whole list is compared, so a missing, repeated or swapped title fails.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Archiv akcí"), QStringLiteral("Archiv změn")}));
}

} // namespace archivebrowsersjourney
