// An installation on a PostgreSQL server of its own: the database
// administrator's "/setup" with a connection file that names the server, the
// administrator's first login with its password change, a new user made in
// "Systém → Administrace ...", and that user's first login, which asks him for
// his own password.
#include "journeys/Journey.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/users/gui/UsersAdminFrame.h"
#include "support/PgCluster.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QToolBar>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pgserverjourney {

using journey::TJourney;
using journey::TScript;

using journey::Cells;

// The connection file as the remote server's section of the README gives it.
void WriteConnectionFile(TJourney& J, const QString& Database, const QString& ConnectUser)
{
    QFile f(J.File(QStringLiteral("karbolinex.asc")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[Connection]\naddress=127.0.0.1\nport=%1\ndatabase=%2\nconnect-user=%3\n")
                .arg(TPgCluster::Get().Info().Port)
                .arg(Database, ConnectUser)
                .toUtf8());
}

// The login dialog answered as User (his name typed over the one offered).
TScript LogInAs(TJourney& J, QString User, QString Password, QString NewPassword)
{
    auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
    QWidget* login = co_await loginShown;
    J.Type(login, QStringLiteral("edtLoginName"), User);
    auto typed = J.UntilTrue(QStringLiteral("the login name typed"), [login, User] {
        auto* name = qobject_cast<QLineEdit*>(TJourney::Control(login, QStringLiteral("edtLoginName")));
        return name && name->text() == User;
    });
    co_await typed;
    auto loggedIn = J.LogIn(Password, NewPassword);
    co_await loggedIn;
}

struct TSeen
{
    int SetupCode = -1;
    QString ConnectionFile;
    QFile::Permissions FileMode;
    QStringList AdminLoginMessages;
    QStringList UsersCells;
    QStringList SessionCells;
    QStringList NewUserLoginMessages;
    QString AdminStatus;
    QString NewUserStatus;
    QString NewUserWindow;
};

TEST(PgServerJourney, TheAdministratorProvisionsTheServerAddsAUserWhoSetsHisOwnPasswordAtTheFirstLogin)
{
    KARBO_REQUIRE_PG();
    TJourney j;
    const QString database = QStringLiteral("karbolinex_j%1").arg(getpid());
    WriteConnectionFile(j, database, QStringLiteral("karbolinex_connect_j%1").arg(getpid()));
    TSeen seen;
    // The database administrator's one command: "/setup" as the server's
    // owner, whose login libpq's variables give.
    {
        const TPgConnectInfo owner = TPgCluster::Get().Info();
        qputenv("PGUSER", owner.User.toUtf8());
        qputenv("PGPASSWORD", owner.Password.toUtf8());
        QByteArray program("karbolinex"), setup("/setup");
        char* argv[] = {program.data(), setup.data(), nullptr};
        seen.SetupCode = MapProgramEntry(2, argv);
        qunsetenv("PGUSER");
        qunsetenv("PGPASSWORD");
    }
    ASSERT_EQ(seen.SetupCode, 0);
    {
        QFile f(j.File(QStringLiteral("karbolinex.asc")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        seen.ConnectionFile = QString::fromUtf8(f.readAll());
        seen.FileMode = f.permissions();
    }
    EXPECT_TRUE(seen.ConnectionFile.contains(QStringLiteral("connect-password="))) << seen.ConnectionFile.toStdString();
    EXPECT_EQ(seen.FileMode & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // The administrator: his first password, changed at once; then the new
    // user "NOVAK" through the administration's "Přidat".
    const int adminCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword, QStringLiteral("Spravce-Heslo-2026"));
        co_await loggedIn;
        seen.AdminLoginMessages = J.LoginMessages;
        auto adminNamed = J.UntilTrue(QStringLiteral("the status bar naming the user"),
                                      [] { return !journey::StatusUser().isEmpty(); });
        co_await adminNamed;
        seen.AdminStatus = journey::StatusUser();
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Administrace ...")});
        auto adminShown = J.Window(QStringLiteral("Administrace systému"));
        QWidget* admin = co_await adminShown;
        auto listed = J.UntilTrue(QStringLiteral("the users page's list"), [admin] {
            auto* users = admin->findChild<TUsersAdminFrame*>();
            return users && Cells(users).contains(QStringLiteral("ADMIN"));
        });
        co_await listed;
        auto* users = admin->findChild<TUsersAdminFrame*>();
        J.Click(users->tlbTools->widgetForAction(users->actAddUser));
        auto userShown = J.Window(QStringLiteral("Založení nového uživatele"));
        QWidget* user = co_await userShown;
        J.Type(user, QStringLiteral("edtLoginName"), QStringLiteral("NOVAK"));
        J.Type(user, QStringLiteral("cbeName"), QStringLiteral("Jan Novak"));
        J.Click(user, QStringLiteral("OK"));
        auto userGone = J.Gone(QStringLiteral("Založení nového uživatele"));
        co_await userGone;
        auto added = J.UntilTrue(QStringLiteral("the new user in the list"),
                                 [users] { return Cells(users).contains(QStringLiteral("NOVAK")); });
        co_await added;
        seen.UsersCells = Cells(users);
        J.Key(admin, Qt::Key_Escape);
        auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
        co_await adminGone;
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Aktivní relace ...")});
        auto sessionsShown = J.Window(QStringLiteral("Aktivní relace"));
        QWidget* sessions = co_await sessionsShown;
        auto named = J.UntilTrue(QStringLiteral("the sessions with the administrator's name"), [&seen, sessions] {
            seen.SessionCells = Cells(sessions);
            return seen.SessionCells.contains(QStringLiteral("ADMIN"));
        });
        co_await named;
        J.Key(sessions, Qt::Key_Escape);
        auto sessionsGone = J.Gone(QStringLiteral("Aktivní relace"));
        co_await sessionsGone;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(adminCode, 0);
    EXPECT_TRUE(seen.UsersCells.contains(QStringLiteral("NOVAK")));
    EXPECT_TRUE(seen.SessionCells.contains(QStringLiteral("ADMIN"))) << seen.SessionCells.join(u'|').toStdString();
    EXPECT_FALSE(seen.SessionCells.contains(QStringLiteral("Uživatel nepřihlášen")));
    // The remote server names its administrator from the first login.
    EXPECT_EQ(seen.AdminStatus, QStringLiteral("Správce"));

    // The new user's first login: no password, the program asks for his own.
    j.LoginMessages.clear();
    const int userCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("NOVAK"), QString(), QStringLiteral("Novak-Heslo-2026"));
        co_await loggedIn;
        seen.NewUserLoginMessages = J.LoginMessages;
        auto userNamed = J.UntilTrue(QStringLiteral("the status bar naming the user"),
                                     [] { return !journey::StatusUser().isEmpty(); });
        co_await userNamed;
        seen.NewUserStatus = journey::StatusUser();
        seen.NewUserWindow = TJourney::MainWindow() ? TJourney::MainWindow()->windowTitle() : QString();
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(userCode, 0);
    EXPECT_FALSE(seen.NewUserWindow.isEmpty());
    EXPECT_EQ(seen.NewUserStatus, QStringLiteral("Jan Novak")) << "the new user's information was written";

    // The password he chose is his: the next login takes it, and asks for
    // no change again.
    bool asked = false;
    const int againCode = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInAs(J, QStringLiteral("NOVAK"), QStringLiteral("Novak-Heslo-2026"), QString());
        co_await loggedIn;
        asked = TJourney::ShownWindow(QStringLiteral("Změna hesla")) != nullptr;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(againCode, 0);
    EXPECT_FALSE(asked);
}

} // namespace pgserverjourney
