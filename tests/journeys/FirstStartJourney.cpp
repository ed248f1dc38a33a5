// A new user's first start on a fresh installation: the notice of the first
// password, the login dialog in front of everything, the new password the
// first login demands, the main window with its map window, a log-out and a
// login again, and the end through the menu; then a second start with the
// new password.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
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
// first login whether to create its file is answered yes, as a new user does.
TScript UntilLoggedIn(TJourney& J)
{
    QWidget* next = co_await J.Until(QStringLiteral("the main window or the application file question"),
                                     []() -> QWidget* {
                                         if (QWidget* main = TJourney::MainWindow())
                                             return main;
                                         QWidget* front = TJourney::FrontWindow();
                                         return TJourney::MessageText(front).contains(
                                                    QStringLiteral("Založit aplikační soubor"))
                                                    ? front
                                                    : nullptr;
                                     });
    if (next != TJourney::MainWindow()) {
        J.Click(next, QStringLiteral("Ano"));
        co_await J.Until(QStringLiteral("the main window"), [] { return static_cast<QWidget*>(TJourney::MainWindow()); });
    }
}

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
    const int code = j.Run([&](TJourney& J) -> TScript {
        // The first start tells where the first password came from.
        QWidget* notice = co_await J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        J.Click(notice, QStringLiteral("Ok"));

        QWidget* login = co_await J.Window(QStringLiteral("Přihlášení uživatele"));
        loginInFront = TJourney::FrontWindow() == login;
        startUpFormOverLogin = StartUpFormShown();
        if (auto* status = qobject_cast<QLabel*>(TJourney::Control(login, QStringLiteral("StatusPnl"))))
            loginStatus = status->text();
        J.Type(login, QStringLiteral("edtLoginName"), QStringLiteral("ADMIN"));
        J.Type(login, QStringLiteral("edtPassword"), TJourney::FirstPassword);
        J.Click(login, QStringLiteral("OK"));

        // The first password opens the account only with a new one.
        QWidget* change = co_await J.Window(QStringLiteral("Změna hesla uživatele"));
        newPasswordAsked = true;
        J.Type(change, QStringLiteral("edtPassword"), TJourney::FirstPassword);
        J.Type(change, QStringLiteral("edtNewPassword"), cNewPassword);
        J.Type(change, QStringLiteral("edtConfirmNewPassword"), cNewPassword);
        J.Click(change, QStringLiteral("OK"));
        co_await UntilLoggedIn(J);
        co_await J.Pause(200);
        mapWindows = MapWindowCount(TJourney::MainWindow());

        // Log out and in again with the new password.
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Odhlášení uživatele")});
        QWidget* again = co_await J.Window(QStringLiteral("Přihlášení uživatele"));
        J.Type(again, QStringLiteral("edtPassword"), cNewPassword);
        J.Click(again, QStringLiteral("OK"));
        co_await J.Until(QStringLiteral("the main window again"),
                         [] { return static_cast<QWidget*>(TJourney::MainWindow()); });
        co_await J.Pause(200);
        mapWindowsAfterRelogin = MapWindowCount(TJourney::MainWindow());

        // The end through the menu, as a person chooses it.
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        QWidget* question = co_await J.Message(QStringLiteral("Ukončit program?"));
        J.Click(question, QStringLiteral("Ano"));
        co_await J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loginInFront) << "the login dialog is the window in front";
    EXPECT_FALSE(startUpFormOverLogin) << "the start-up form stepped back for the login dialog";
    EXPECT_EQ(loginStatus, QString()) << "no error before anything was typed";
    EXPECT_TRUE(newPasswordAsked);
    EXPECT_GE(mapWindows, 1) << "a map window is open after the first login";
    EXPECT_EQ(mapWindowsAfterRelogin, mapWindows) << "the map windows open at the log-out come back";

    // The second start: no notice, the new password alone opens the account.
    bool changeAskedAgain = true;
    const int second = j.Run([&](TJourney& J) -> TScript {
        QWidget* login = co_await J.Window(QStringLiteral("Přihlášení uživatele"));
        J.Type(login, QStringLiteral("edtLoginName"), QStringLiteral("ADMIN"));
        J.Type(login, QStringLiteral("edtPassword"), cNewPassword);
        J.Click(login, QStringLiteral("OK"));
        QWidget* next = co_await J.Until(QStringLiteral("the main window or a password change"), []() -> QWidget* {
            if (QWidget* main = TJourney::MainWindow())
                return main;
            return TJourney::ShownWindow(QStringLiteral("Změna hesla uživatele"));
        });
        changeAskedAgain = next != TJourney::MainWindow();
        if (changeAskedAgain)
            co_return;
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        QWidget* question = co_await J.Message(QStringLiteral("Ukončit program?"));
        J.Click(question, QStringLiteral("Ano"));
        co_await J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
    });
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(changeAskedAgain) << "the new password is not to be changed again";
}

} // namespace firststartjourney
