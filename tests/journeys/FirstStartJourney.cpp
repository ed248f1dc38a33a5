// A new user's first start on a fresh installation: the notice of the first
// password, the login dialog in front of everything, the new password the
// first login demands, the news shown once, the main window with its map
// window, a log-out and a login again, and the end through the menu; then a
// second start with the new password.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace firststartjourney {

using journey::TJourney;
using journey::TScript;

const QString cNewPassword = QStringLiteral("Vlastni-Heslo-77");

// The start-up form, where it is still on screen.
bool StartUpFormShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->objectName() == QStringLiteral("frmSplashApp") || w->inherits("TfrmSplashApp")))
            return true;
    return false;
}

// Until the main window is up; the accident application's question at the
// first login whether to create its file is answered yes, as a new user does,
// and the news are read and closed.
TScript UntilLoggedIn(TJourney& J)
{
    for (;;) {
        auto upOrAsked = J.Until(QStringLiteral("the main window, the news or the application file question"),
                                 []() -> QWidget* {
                                     if (QWidget* main = TJourney::MainWindow())
                                         return main;
                                     if (QWidget* news = TJourney::NewsReport())
                                         return news;
                                     QWidget* front = TJourney::FrontWindow();
                                     return TJourney::MessageText(front).contains(
                                                QStringLiteral("Založit aplikační soubor"))
                                                ? front
                                                : nullptr;
                                 });
        QWidget* next = co_await upOrAsked;
        if (next == TJourney::MainWindow())
            co_return;
        if (next == TJourney::NewsReport()) {
            auto newsRead = J.ReadNews(next);
            co_await newsRead;
            continue;
        }
        QPointer<QWidget> question(next);
        J.Click(next, QStringLiteral("Ano"));
        auto answered = J.UntilTrue(QStringLiteral("the question to close"),
                                    [question] { return !question || !question->isVisible(); });
        co_await answered;
    }
}

using journey::EndThroughTheMenu;

int MapWindowCount(TMapMainForm* Main)
{
    int n = 0;
    for (QMdiSubWindow* w : Main->findChildren<QMdiSubWindow*>())
        if (w->isVisible())
            ++n;
    return n;
}

TEST(FirstStartJourney, FromTheFirstStartThroughTheNewPasswordToAnEndThroughTheMenu)
{
    TJourney j;
    QString loginStatus = QStringLiteral("(not seen)");
    bool loginInFront = false, startUpFormOverLogin = true, newPasswordAsked = false;
    int mapWindows = -1, mapWindowsAfterRelogin = -1;
    QStringList newsAtFirstLogin;
    const int code = j.Run([&](TJourney& J) -> TScript {
        // The first start tells where the first password came from.
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));

        auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
        QWidget* login = co_await loginShown;
        loginInFront = TJourney::FrontWindow() == login;
        startUpFormOverLogin = StartUpFormShown();
        if (auto* status = qobject_cast<QLabel*>(TJourney::Control(login, QStringLiteral("StatusPnl"))))
            loginStatus = status->text();
        J.Type(login, QStringLiteral("edtLoginName"), QStringLiteral("ADMIN"));
        J.Type(login, QStringLiteral("edtPassword"), TJourney::FirstPassword);
        J.Click(login, QStringLiteral("OK"));

        // The first password opens the account only with a new one.
        auto changeShown = J.Window(QStringLiteral("Změna hesla uživatele"));
        QWidget* change = co_await changeShown;
        newPasswordAsked = true;
        J.Type(change, QStringLiteral("edtPassword"), TJourney::FirstPassword);
        J.Type(change, QStringLiteral("edtNewPassword"), cNewPassword);
        J.Type(change, QStringLiteral("edtConfirmNewPassword"), cNewPassword);
        J.Click(change, QStringLiteral("OK"));
        auto loggedIn = UntilLoggedIn(J);
        co_await loggedIn;
        auto settled = J.Pause(200);
        co_await settled;
        mapWindows = MapWindowCount(TJourney::MainWindow());
        // A second map window, as a person opens one.
        J.ChooseMenu({QStringLiteral("Okna"), QStringLiteral("Nové okno")});
        auto secondWindow = J.UntilTrue(QStringLiteral("a second map window"),
                                        [&] { return MapWindowCount(TJourney::MainWindow()) == mapWindows + 1; });
        co_await secondWindow;
        ++mapWindows;

        // Log out and in again with the new password.
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Odhlášení uživatele")});
        auto loginAgainShown = J.Window(QStringLiteral("Přihlášení uživatele"));
        QWidget* again = co_await loginAgainShown;
        J.Type(again, QStringLiteral("edtPassword"), cNewPassword);
        J.Click(again, QStringLiteral("OK"));
        newsAtFirstLogin = J.LoginNews;
        auto upAgain = J.UntilMainWindow();
        co_await upAgain;
        auto settledAgain = J.Pause(200);
        co_await settledAgain;
        mapWindowsAfterRelogin = MapWindowCount(TJourney::MainWindow());

        auto endedThroughMenu = EndThroughTheMenu(J);
        co_await endedThroughMenu;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loginInFront) << "the login dialog is the window in front";
    EXPECT_FALSE(startUpFormOverLogin) << "the start-up form stepped back for the login dialog";
    EXPECT_EQ(loginStatus, QString()) << "no error before anything was typed";
    EXPECT_TRUE(newPasswordAsked);
    EXPECT_GE(mapWindows, 1) << "a map window is open after the first login";
    EXPECT_EQ(mapWindowsAfterRelogin, mapWindows) << "the map windows open at the log-out come back";
    // The first login shows every news entry, the newest first; the next
    // login has nothing new to show.
    ASSERT_EQ(newsAtFirstLogin.size(), 1) << "the news come up once at the first login";
    const QString& news = newsAtFirstLogin.first();
    EXPECT_TRUE(news.contains(QStringLiteral("Novinky"))) << news.toStdString();
    const qsizetype newest = news.indexOf(QStringLiteral("Dialog O aplikaci a seznam novinek"));
    const qsizetype oldest = news.indexOf(QStringLiteral("Vestavěný aplikační server nad databází SQLite"));
    EXPECT_GE(oldest, 0) << news.toStdString();
    EXPECT_GT(oldest, newest) << news.toStdString();
    EXPECT_GE(newest, 0) << news.toStdString();
    EXPECT_EQ(j.LoginNews, newsAtFirstLogin) << "no news come up at the login after the log-out";

    // The second start: no notice, the new password alone opens the account.
    bool changeAskedAgain = true;
    const int second = j.Run([&](TJourney& J) -> TScript {
        auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
        QWidget* login = co_await loginShown;
        J.Type(login, QStringLiteral("edtLoginName"), QStringLiteral("ADMIN"));
        J.Type(login, QStringLiteral("edtPassword"), cNewPassword);
        J.Click(login, QStringLiteral("OK"));
        auto upOrChange = J.Until(QStringLiteral("the main window, the news or a password change"), []() -> QWidget* {
            if (QWidget* main = TJourney::MainWindow())
                return main;
            if (QWidget* news = TJourney::NewsReport())
                return news;
            return TJourney::ShownWindow(QStringLiteral("Změna hesla uživatele"));
        });
        QWidget* next = co_await upOrChange;
        changeAskedAgain = next != TJourney::MainWindow() && next != TJourney::NewsReport();
        if (changeAskedAgain)
            co_return;
        auto up = J.UntilMainWindow();
        co_await up;
        auto endedThroughMenu = EndThroughTheMenu(J);
        co_await endedThroughMenu;
    });
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(changeAskedAgain) << "the new password is not to be changed again";
    EXPECT_EQ(j.LoginNews, newsAtFirstLogin) << "the news read once do not come up at the next start";
}

} // namespace firststartjourney
