// The main window on a small screen and the map under the bars that come
// with a mode. A user on a screen narrower than the menu and the status
// bar at their own widths finds the main window within the screen, reaches
// the menus the bar has no room for through its extension button and
// opens "Nápověda → O aplikaci ..." there. A user draws a point, chooses
// "Objekt → Tvorba objektu": the creation tool bars appear at the bottom
// of the main window, and the map stays where it was (the same centre,
// scale and picture size, the point on the same pixel); after the mode the
// map is as before.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace steadyviewjourney {

using journey::TJourney;
using journey::TScript;

QMenuBar* MenuBar()
{
    TMapMainForm* main = TJourney::MainWindow();
    return main ? main->findChild<QMenuBar*>(QStringLiteral("MainMenuBar")) : nullptr;
}

// The main menu's titles, as a person reads them.
QStringList Titles(const QList<QAction*>& Actions)
{
    QStringList titles;
    for (QAction* a : Actions)
        if (a->isVisible() && !a->isSeparator() && a->menu())
            titles << TJourney::Plain(a->text());
    return titles;
}

struct TNarrow
{
    QRect Screen;
    QRect Frame;
    int StatusBarRight = 0;
    int MainWidth = 0;
    QStringList All, OnTheBar, InTheExtension;
    bool ExtensionShown = false;
    QString AboutTitle;
};

// The bar's extension button clicked: its menu lists the titles the bar
// has no room for; "Nápověda → O aplikaci ..." chosen there by the keyboard,
// the window read and closed.
// The login on a fresh installation, until the first map window is there.
TScript LogInToTheMap(TJourney& J)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
}

TScript OpenHelpThroughTheExtension(TJourney& J, QToolButton* Extension, TNarrow& S)
{
    J.Click(Extension);
    auto opened = J.Until(QStringLiteral("the menu bar's extension menu"), []() -> QWidget* {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return popup && popup->isVisible() ? popup : nullptr;
    });
    auto* popup = static_cast<QMenu*>(co_await opened);
    S.InTheExtension = Titles(popup->actions());
    QAction* help = nullptr;
    for (QAction* a : popup->actions())
        if (TJourney::Plain(a->text()) == QStringLiteral("Nápověda"))
            help = a;
    if (!help) {
        J.Key(popup, Qt::Key_Escape);
        co_return;
    }
    popup->setActiveAction(help);
    J.Key(popup, Qt::Key_Right);
    auto helpOpen = J.Until(QStringLiteral("the menu „Nápověda“"), [help]() -> QWidget* {
        return help->menu()->isVisible() ? help->menu() : nullptr;
    });
    co_await helpOpen;
    for (QAction* a : help->menu()->actions())
        if (TJourney::Plain(a->text()) == QStringLiteral("O aplikaci ..."))
            help->menu()->setActiveAction(a);
    J.Key(help->menu(), Qt::Key_Return);
    auto aboutShown = J.Window(QStringLiteral("O aplikaci"));
    QWidget* about = co_await aboutShown;
    S.AboutTitle = about->windowTitle();
    J.Click(about, QStringLiteral("Zavřít"));
    auto aboutGone = J.Gone(QStringLiteral("O aplikaci"));
    co_await aboutGone;
}

TEST(SteadyViewJourney, OnANarrowScreenTheWindowFitsAndEveryMenuIsAtHand)
{
    TJourney j;
    TNarrow s;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto up = LogInToTheMap(J);
        co_await up;
        auto settled = J.Pause(500);
        co_await settled;
        TMapMainForm* main = TJourney::MainWindow();
        s.Screen = main->screen()->availableGeometry();
        s.Frame = main->frameGeometry();
        s.MainWidth = main->width();
        s.StatusBarRight = main->statusBar()->geometry().right();
        QMenuBar* bar = MenuBar();
        // The titles without room are behind the bar's extension button.
        auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        const int room = extension && extension->isVisible() ? extension->x() : bar->width();
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->menu()) {
                s.All << TJourney::Plain(a->text());
                const QRect at = bar->actionGeometry(a);
                if (!at.isEmpty() && at.left() >= 0 && at.right() < room)
                    s.OnTheBar << TJourney::Plain(a->text());
            }
        s.ExtensionShown = extension && extension->isVisible();
        if (s.ExtensionShown) {
            auto menusSeen = OpenHelpThroughTheExtension(J, extension, s);
            co_await menusSeen;
        }
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    // The journeys' screen is narrower than the menu and the status bar at
    // their own widths together with the window's other parts (884 pixels).
    ASSERT_LT(s.Screen.width(), 884);
    EXPECT_TRUE(s.Screen.contains(s.Frame)) << "frame " << s.Frame.width() << "x" << s.Frame.height() << " on "
                                            << s.Screen.width() << "x" << s.Screen.height();
    EXPECT_LT(s.StatusBarRight, s.MainWidth);
    // Every menu is on the bar or behind its extension button.
    ASSERT_TRUE(s.ExtensionShown) << s.OnTheBar.join(u',').toStdString();
    EXPECT_FALSE(s.InTheExtension.isEmpty());
    EXPECT_EQ(s.OnTheBar + s.InTheExtension, s.All)
        << (s.OnTheBar + s.InTheExtension).join(u',').toStdString() << " / " << s.All.join(u',').toStdString();
    EXPECT_EQ(s.AboutTitle, QStringLiteral("O aplikaci"));
}

struct TView
{
    TMapCoordF Centre;
    double Scale = 0;
    // The view's size in pixels and the point's pixel, as "x, y".
    QString Client;
    QString Pixel;
    int Redraws = 0;
    int Height = 0;
};

TView ViewNow(const TMapCoordF& At)
{
    TView v;
    TMapWindow* w = TJourney::ActiveMapWindow();
    v.Centre = w->GetProjection()->Center();
    v.Scale = w->GetProjection()->Scale();
    v.Client = QStringLiteral("%1, %2").arg(w->GetProjection()->ClientWidth()).arg(w->GetProjection()->ClientHeight());
    const QPoint pixel = TJourney::MapPixel(At);
    v.Pixel = QStringLiteral("%1, %2").arg(pixel.x()).arg(pixel.y());
    v.Redraws = w->RedrawCount();
    v.Height = w->height();
    return v;
}

// The bars at the bottom of the main window that a person sees.
int BottomBars()
{
    TMapMainForm* main = TJourney::MainWindow();
    int n = 0;
    for (QToolBar* bar : main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isVisible() && !bar->isWindow() && main->toolBarArea(bar) == Qt::BottomToolBarArea)
            ++n;
    return n;
}

// A moment for the window to settle, then the view and the bottom bars as
// they are.
TScript LookAtTheView(TJourney& J, TMapCoordF At, TView& View, int& Bars)
{
    auto settled = J.Pause(300);
    co_await settled;
    View = ViewNow(At);
    Bars = BottomBars();
}

TEST(SteadyViewJourney, TheBarsOfTheCreationModeLeaveTheMapWhereItWas)
{
    TJourney j;
    TView before, during, after;
    int barsBefore = -1, barsDuring = -1, barsAfter = -1;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto up = LogInToTheMap(J);
        co_await up;
        auto created = journey::CreateGraphicFile(J, QStringLiteral("KLID"));
        co_await created;
        TMapCoordF at;
        auto drawn = journey::DrawPointOfOwnLevel(J, QStringLiteral("KLID"), at);
        co_await drawn;
        auto lookedBefore = LookAtTheView(J, at, before, barsBefore);
        co_await lookedBefore;
        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
        auto creating = J.UntilTrue(QStringLiteral("the creation mode with its bars"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() == omEditPoint && BottomBars() > 0;
        });
        co_await creating;
        auto lookedDuring = LookAtTheView(J, at, during, barsDuring);
        co_await lookedDuring;
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
        auto ended = J.UntilTrue(QStringLiteral("the bars gone"), [] { return BottomBars() == 0; });
        co_await ended;
        auto lookedAfter = LookAtTheView(J, at, after, barsAfter);
        co_await lookedAfter;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(barsBefore, 0);
    EXPECT_GT(barsDuring, 0);
    EXPECT_EQ(barsAfter, 0);
    // The window is shorter by the bars, the view is not.
    EXPECT_LT(during.Height, before.Height);
    for (const TView* v : {&during, &after}) {
        EXPECT_NEAR(v->Centre.X, before.Centre.X, 1e-6);
        EXPECT_NEAR(v->Centre.Y, before.Centre.Y, 1e-6);
        EXPECT_DOUBLE_EQ(v->Scale, before.Scale);
        EXPECT_EQ(v->Client, before.Client);
        EXPECT_EQ(v->Pixel, before.Pixel);
    }
    // The bars' coming redrew nothing.
    EXPECT_EQ(during.Redraws, before.Redraws);
    EXPECT_EQ(after.Height, before.Height);
}

} // namespace steadyviewjourney
