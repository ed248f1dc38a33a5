// The administrator logs in and founds a storage of the documentation
// archive from "Nástroje → Archiv dokumentace → Založit nové úložiště ...":
// the name dialog takes the storage's name, the new storage opens in the
// document site browser, and once the browser is left the archive's
// submenu lists it; the program ends through the menu.
#include "journeys/Journey.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace archivestoragejourney {

using journey::TJourney;
using journey::TScript;

// Runs one coroutine from login to program end, suspending at each co_await until the window or
// condition it needs has come. The name typed into the dialog, LAVKY, is the thread through the
// test: it must turn up at the end of the browser's title and again as an item of the archive's
// submenu. Both findings are stored in locals captured by reference and checked after Run returns.
TEST(ArchiveStorageJourney, ANewStorageOpensInTheSiteBrowserAndJoinsTheSubmenu)
{
    TJourney j;
    // Both results start with values the expectations reject, so a script that ends early cannot
    // pass by default.
    QString caption;
    bool listed = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Archiv dokumentace"),
                      QStringLiteral("Založit nové úložiště ...")});
        auto nameAsked = J.Window(QStringLiteral("Založit nové úložiště"));
        QWidget* dialog = co_await nameAsked;
        J.Type(dialog, QStringLiteral("Edi0"), QStringLiteral("LAVKY"));
        J.Click(dialog, QStringLiteral("OkBtn"));
        // Either the browser or a modal message saying the documents cannot be edited may come up
        // first, so the condition accepts both. It looks for the browser first and gives null
        // while neither is there.
        auto browserOrWarning = J.Until(QStringLiteral("the document site browser"), [] {
            if (QWidget* w = TJourney::ShownWindow(QStringLiteral("úložiště dokumentace")))
                return w;
            QWidget* modal = QApplication::activeModalWidget();
            return modal && TJourney::MessageText(modal).contains(QStringLiteral("Dokumenty nelze editovat")) ? modal
                                                                                                           : nullptr;
        });
        QWidget* shown = co_await browserOrWarning;
        // The title tells which of the two came. A message is answered with Return and shown is
        // then replaced by the browser, so the steps below work on the browser in both cases.
        if (!shown->windowTitle().contains(QStringLiteral("úložiště dokumentace"))) {
            J.Key(shown, Qt::Key_Return);
            auto browserShown = J.Window(QStringLiteral("úložiště dokumentace"));
            shown = co_await browserShown;
        }
        // The title is copied before Escape, as the window may no longer exist afterwards.
        caption = shown->windowTitle();
        QPointer<QWidget> guard(shown);
        J.Key(shown, Qt::Key_Escape);
        auto gone = J.UntilTrue(QStringLiteral("the browser to close"), [guard] { return !guard || !guard->isVisible(); });
        co_await gone;
        // Looked up only after the browser has gone; a null result means the submenu has no such
        // item.
        listed = TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("Archiv dokumentace"),
                                     QStringLiteral("LAVKY")}) != nullptr;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    // Only the end of the title is compared, and the full title is printed on failure.
    EXPECT_TRUE(caption.endsWith(QStringLiteral("LAVKY"))) << caption.toStdString();
    EXPECT_TRUE(listed);
}

} // namespace archivestoragejourney
