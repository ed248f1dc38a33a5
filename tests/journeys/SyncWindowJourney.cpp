// The administrator logs in and shows the synchronisation window from the
// "Zobrazit" menu: it answers at once with the project's state in its
// status panel and offers its three pages; the same menu item hides it
// again and the program ends through the menu.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/server/gui/TwSync.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace syncwindowjourney {

using journey::TJourney;
using journey::TScript;

// Drives one run of the program and copies what the synchronisation window shows into locals,
// which the expectations read after the run. This lookup searches the main window's children
// afresh each time and gives null while there is no main window or no such child, so a wait can
// poll it. The menu item works as a toggle, so the second choice has to come after the window was
// seen visible.
TTwSync* SyncWindow()
{
    TMapMainForm* main = TJourney::MainWindow();
    return main ? main->findChild<TTwSync*>() : nullptr;
}

TEST(SyncWindowJourney, TheSynchronisationWindowShowsFromTheViewMenu)
{
    TJourney j;
    QString message;
    QString hint;
    QStringList pages;
    int stateImage = -1;
    bool hidden = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        // The script answers this notice itself before it turns to the login.
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;

        J.ChooseMenu({QStringLiteral("Zobrazit"), QStringLiteral("Synchronizace")});
        // Until hands over the widget it found, where UntilTrue just ends. A hidden window counts
        // as not found, because it may exist before it is shown.
        auto shown = J.Until(QStringLiteral("the window \"Synchronizace\""), []() -> QWidget* {
            TTwSync* w = SyncWindow();
            return w && w->isVisible() ? w : nullptr;
        });
        // The lambda above returns a TTwSync or null and the wait ends on a window, so the static
        // cast holds.
        auto* window = static_cast<TTwSync*>(co_await shown);
        message = window->ClientMsgEdi->text();
        hint = window->ClientMsgEdi->toolTip();
        // A missing property would convert to 0, which is not among the accepted images, so it
        // fails the check as the initial -1 does.
        stateImage = window->ClientModeIco->property("ImageIndex").toInt();
        for (int i = 0; i < window->PageControl->count(); ++i)
            pages << window->PageControl->tabText(i);

        J.ChooseMenu({QStringLiteral("Zobrazit"), QStringLiteral("Synchronizace")});
        // The guard turns null if the window is destroyed, so the wait ends for a hidden and for a
        // deleted window and does not touch a dead one.
        QPointer<TTwSync> guard(window);
        auto gone = J.UntilTrue(QStringLiteral("the window to hide"), [guard] { return !guard || !guard->isVisible(); });
        co_await gone;
        hidden = true;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Uživatelé"), QStringLiteral("Tabulky"), QStringLiteral("Statistika")}));
    // Whatever the server answers, the window shows a state and its message.
    EXPECT_TRUE((QList<int>{200, 199, 202, 491, 29, 28}).contains(stateImage)) << stateImage;
    EXPECT_FALSE(message.isEmpty());
    EXPECT_NE(message, QStringLiteral("Zpráva")) << "the state message replaces the design caption";
    // The tool tip keeps the line breaks that the one-line panel cannot show: a hint of "a\r\nb"
    // has to appear as "a b".
    EXPECT_EQ(message, QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    EXPECT_TRUE(hidden);
}

} // namespace syncwindowjourney
