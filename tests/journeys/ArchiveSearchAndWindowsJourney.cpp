// The administrator tidies the archive of changes, looks for a coordinate and
// works in a maximised map window: the archive is packed from the tools menu
// and says so, the move of old actions is asked for and cancelled, the search
// of an S-JTSK coordinate is asked for and cancelled, and the maximised map
// window's buttons on the menu bar restore it; then the end.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace archivesearchandwindowsjourney {

using journey::TJourney;
using journey::TScript;

QMdiSubWindow* FirstMapWindow()
{
    TMapMainForm* main = TJourney::MainWindow();
    return main && !main->MdiArea()->subWindowList().isEmpty() ? main->MdiArea()->subWindowList().first() : nullptr;
}

QToolButton* MenuBarButton(const QString& Name)
{
    TMapMainForm* main = TJourney::MainWindow();
    for (QMenuBar* bar : main ? main->findChildren<QMenuBar*>() : QList<QMenuBar*>())
        if (auto* b = bar->findChild<QToolButton*>(Name); b && b->isVisible())
            return b;
    return nullptr;
}

TEST(ArchiveSearchAndWindowsJourney, PackTheArchiveLookForACoordinateAndRestoreAMaximisedWindow)
{
    TJourney j;
    bool packed = false, moveAsked = false, coordAsked = false, buttonsShown = false, restored = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return FirstMapWindow() != nullptr; });
        co_await mapWindowUp;

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Archiv"), QStringLiteral("Pakování archivu")});
        auto packedShown = J.Message(QStringLiteral("Archiv byl stlačen."));
        QWidget* packedMsg = co_await packedShown;
        packed = true;
        J.Click(packedMsg, QStringLiteral("Ok"));
        // Nothing of the run stays behind the message.
        auto packedGone = J.UntilTrue(QStringLiteral("the message and the progress to close"),
                                      [] { return TJourney::FrontWindow() == TJourney::MainWindow(); });
        co_await packedGone;

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Archiv"), QStringLiteral("Vyjmutí akcí do jiné tabulky")});
        auto moveShown = J.Window(QStringLiteral("Přesunout archivní záznamy"));
        QWidget* move = co_await moveShown;
        moveAsked = true;
        J.Click(move, QStringLiteral("CancelBtn"));
        auto moveGone = J.Gone(QStringLiteral("Přesunout archivní záznamy"));
        co_await moveGone;

        J.ChooseMenu({QStringLiteral("Vyhledat"), QStringLiteral("Vyhledat souřadnici"), QStringLiteral("JTSK ...")});
        auto coordShown = J.Window(QStringLiteral("Najdi souřadnici JTSK"));
        QWidget* coord = co_await coordShown;
        coordAsked = true;
        J.Click(coord, QStringLiteral("CancelBtn"));
        auto coordGone = J.Gone(QStringLiteral("Najdi souřadnici JTSK"));
        co_await coordGone;

        FirstMapWindow()->showMaximized();
        auto buttonsUp = J.UntilTrue(QStringLiteral("the window's buttons on the menu bar"), [] {
            return MenuBarButton(QStringLiteral("MdiRestoreButton")) && MenuBarButton(QStringLiteral("MdiSystemButton"));
        });
        co_await buttonsUp;
        buttonsShown = true;
        J.Click(MenuBarButton(QStringLiteral("MdiRestoreButton")));
        auto restoredUp = J.UntilTrue(QStringLiteral("the window restored"), [] {
            return FirstMapWindow() && !FirstMapWindow()->isMaximized() &&
                   !MenuBarButton(QStringLiteral("MdiRestoreButton"));
        });
        co_await restoredUp;
        restored = true;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(packed);
    EXPECT_TRUE(moveAsked);
    EXPECT_TRUE(coordAsked);
    EXPECT_TRUE(buttonsShown);
    EXPECT_TRUE(restored);
}

} // namespace archivesearchandwindowsjourney
