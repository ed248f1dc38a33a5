// Wrong passwords at the login dialog of the built-in server. Ten of them
// make ADMIN wait; "Konec" and a new start over the same data folder do not
// end the wait, the server's clock moved past it does. With
// "WrongLoginLockMinutes=0" (set by "/setup") a second administrator is
// locked for good while ADMIN, the last administrator who could unlock him,
// only waits, is told so at his next login and unlocks him in "Systém →
// Administrace ..."; the owner of the data folder unlocks an account with
// "karbolinex /setup /unlock LOGIN". The users' log names every wrong login,
// lock and unlock.
#include "journeys/Journey.h"
#include "journeys/UsersLogSteps.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/controls/PageControl.h"
#include "kernel/base/DateTime.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/users/gui/SysAdminDlg.h"
#include "kernel/users/gui/UserDlg.h"
#include "kernel/users/gui/UsersAdminFrame.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/gui/ImportFromAD.h"
#include "platform/appserver/AccountRules.h"
#include "support/SlapdServer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <atomic>
#include <gtest/gtest.h>

namespace accountwaitjourney {

using journey::Cells;
using journey::ReadUsersLog;
using journey::TJourney;
using journey::TScript;

// ADMIN's password after the first run of each test; LogInAsUser also hands it on as the new
// password when its caller names none.
const QString cAdminPassword = QStringLiteral("Nove-Heslo-2026");
const QString cSecond = QStringLiteral("SPRAVCE2");
const QString cSecondPassword = QStringLiteral("Druhy-Spravce-2026");

// The machine's clock moved on by Offset: the server's "now" as the test
// sets it, while the program's timers go on.
class TMovedClock : public IClock
{
public:
    // The offset is added to the real time, so the moved clock still runs on: with Offset at
    // 960000 it is sixteen minutes ahead and stays so. Offset is atomic, so a read on another
    // thread than the test's is well defined.
    qint64 UtcMSecsSinceEpoch() const override { return QDateTime::currentMSecsSinceEpoch() + Offset; }
    std::atomic<qint64> Offset{0};
};

// One try at the login dialog shown: the name and the password typed, "OK";
// Answer gets what the dialog shown next says.
TScript TryLogin(TJourney& J, QString Name, QString Password, QString& Answer)
{
    auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
    QWidget* login = co_await loginShown;
    // A refusal brings up another dialog with the same title, so the one typed into must be told
    // from its successor. The QPointer turns null when the old dialog is destroyed; the raw
    // pointer serves from then on as an address that must not be followed.
    QPointer<QWidget> before(login);
    J.Type(login, QStringLiteral("edtLoginName"), Name);
    J.Type(login, QStringLiteral("edtPassword"), Password);
    J.Click(login, QStringLiteral("OK"));
    // Answer is written while the script is polled, so the caller's string must outlive the await.
    auto answered = J.Until(QStringLiteral("the login's answer"), [before, login, &Answer]() -> QWidget* {
        auto* again = qobject_cast<TfrmAppLogin*>(TJourney::ShownWindow(QStringLiteral("Přihlášení uživatele")));
        // Polling goes on while no login dialog is shown, while the old one still is, or while the
        // new one has no text yet. Testing "before" first matters: once the old dialog is
        // destroyed, a new one may get the same address, and comparing addresses alone would then
        // wait for ever. A login that succeeds shows no such dialog, so this step suits tries that
        // are expected to be refused.
        if (!again || (before && again == login) || again->StatusPnl->text().isEmpty())
            return nullptr;
        Answer = again->StatusPnl->text();
        return again;
    });
    co_await answered;
}

// Count wrong passwords for Name, then the right one; Answer gets what the
// dialog says to it.
TScript WrongThenRight(TJourney& J, QString Name, int Count, QString Right, QString& Answer)
{
    // With Count 10 the passwords end in 0 to 9. Each must get the plain refusal, also those typed
    // after the account is already locked: a wrong password does not tell that there is a lock.
    for (int i = 0; i < Count; ++i) {
        QString refused;
        auto tried = TryLogin(J, Name, QStringLiteral("spatne-heslo-%1").arg(i), refused);
        co_await tried;
        EXPECT_EQ(refused, LoginRuleAnswer(TLoginRule::Refused).Text) << i;
    }
    // The right password is what brings out the state of the account, so this try has to come last
    // and its answer is left to the caller to judge.
    auto last = TryLogin(J, Name, Right, Answer);
    co_await last;
}

// "Konec" of the login dialog.
TScript EndAtLogin(TJourney& J)
{
    auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
    QWidget* login = co_await loginShown;
    J.Click(login, QStringLiteral("sbtCancel"));
    // The script ends when the dialog has gone, not at the click, so the run is not left with the
    // dialog still open.
    auto gone = J.Gone(QStringLiteral("Přihlášení uživatele"));
    co_await gone;
}

// The login as Name, ADMIN's new password when one is asked for.
TScript LogInAsUser(TJourney& J, QString Name, QString Password, QString NewPassword = cAdminPassword)
{
    // There is no co_await here, so this is a plain function that returns the script of the shared
    // step; the caller awaits it like the other steps.
    return journey::LogInAs(J, Name, Password, NewPassword);
}

// "Systém → Administrace ..." closed by "Zavřít".
TScript CloseAdministration(TJourney& J, QWidget* Admin)
{
    J.Click(Admin, QStringLiteral("sbtClose"));
    // Waiting for the window to go keeps the next step, mostly the end of the program, from
    // starting while the administration is still open.
    auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
    co_await adminGone;
}

// The program's log lines of errors and warnings about accounts, their
// logins and the users' log.
QStringList Complaints(const TJourney& J)
{
    QStringList out;
    // A line is taken when it carries one of the two levels and one of the three words. The
    // comparison minds upper and lower case: a warning with "Účet" is taken, one that has just
    // "účet" and neither of the other words is not.
    for (const QString& l : J.LogLines())
        if ((l.contains(QStringLiteral(" ERR: ")) || l.contains(QStringLiteral(" WRN: "))) &&
            (l.contains(QStringLiteral("Účet")) || l.contains(QStringLiteral("přihlášení")) ||
             l.contains(QStringLiteral("uživatelského logu"))))
            out << l;
    return out;
}

// Runs the program's entry inside the test process, as "karbolinex /setup" followed by Arguments
// would, and returns its exit code. The tests call it between runs, not while one is going on.
int RunSetup(const QStringList& Arguments)
{
    QList<QByteArray> args{QByteArray("karbolinex"), QByteArray("/setup")};
    for (const QString& a : Arguments)
        args << a.toUtf8();
    // The pointers lead into the byte arrays held by args, so args must be complete before they
    // are taken and must live until the entry returns. The non-const data() gives writable bytes,
    // as the entry's parameter type asks for.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    // The closing null follows the convention for main and is not counted: one argument gives a
    // count of 3 and a vector of 4 pointers.
    argv.push_back(nullptr);
    return MapProgramEntry(int(args.size()), argv.data());
}

TEST(AccountWaitJourney, TheWaitAfterTenWrongPasswordsHoldsAcrossARestart)
{
    TJourney j;
    // The test keeps its own share of the clock, so a script can move Offset in the middle of a
    // run while the scoped clock is in force.
    const auto clock = std::make_shared<TMovedClock>();
    TScopedClock moved(clock);
    QString waiting, stillWaiting;
    QStringList logCells;
    // One Run is one start of the program. This first one replaces ADMIN's initial password, and
    // the later runs log in with the new one.
    const int first = j.Run([&](TJourney& J) -> TScript {
        auto in = J.LogIn(TJourney::FirstPassword, cAdminPassword);
        co_await in;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    ASSERT_EQ(first, 0);
    // Nobody logs in during this run. What counts is the text the dialog gave to the right
    // password, compared after the run.
    j.Run([&](TJourney& J) -> TScript {
        auto tries = WrongThenRight(J, QStringLiteral("ADMIN"), 10, cAdminPassword, waiting);
        co_await tries;
        auto ended = EndAtLogin(J);
        co_await ended;
    });
    // The right password follows straight after the tenth wrong one, so the full fifteen minutes
    // are still to go and the whole text can be compared.
    EXPECT_EQ(waiting, LoginRuleAnswer(TLoginRule::TemporarilyLocked, 15).Text);
    const int third = j.Run([&](TJourney& J) -> TScript {
        // The clock has not been moved yet: the new start must still find the wait in force, even
        // for the right password.
        auto again = TryLogin(J, QStringLiteral("ADMIN"), cAdminPassword, stillWaiting);
        co_await again;
        // A quarter of an hour later the account opens.
        clock->Offset = 16 * 60 * 1000;
        // The offset is 16 * 60 * 1000 = 960000 ms, one minute more than the wait of 15. The
        // dialog left by the refused try is still up, and the login goes on in it without another
        // start.
        auto in = LogInAsUser(J, QStringLiteral("ADMIN"), cAdminPassword);
        co_await in;
        auto logRead = ReadUsersLog(J, QStringLiteral("chybné přihlášení (10.)"), logCells);
        co_await logRead;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(third, 0);
    // Some time has passed since the lock, so the minutes left need not be 15 any more. That is
    // why just the part before the first full stop is compared.
    EXPECT_TRUE(stillWaiting.startsWith(LoginRuleAnswer(TLoginRule::TemporarilyLocked, 1).Text.section(u'.', 0, 0)))
        << stillWaiting.toStdString();
    EXPECT_NE(stillWaiting, LoginRuleAnswer(TLoginRule::Refused).Text) << "the new start still waits";
    // QStringList::contains looks for a whole cell, not a part of one, so these texts must match
    // the log to the last character.
    for (const QString& line : {QStringLiteral("chybné přihlášení (10.)"), QStringLiteral("chybné přihlášení (5.)"),
                                QStringLiteral("účet dočasně zablokován na 15 min.")})
        EXPECT_TRUE(logCells.contains(line)) << line.toStdString() << "\n" << logCells.join(u'|').toStdString();
    EXPECT_TRUE(logCells.contains(QStringLiteral("Správce"))) << "the account the lines are about";
    // A temporary wait must leave no error or warning about accounts in the program's log, unlike
    // the lasting lock of the next test.
    EXPECT_TRUE(Complaints(j).isEmpty()) << Complaints(j).join(u'\n').toStdString();
}

// Opens the user dialog of Login on the users page, sets its box "Účet
// zablokován" to Lock and confirms.
TScript EditUser(TJourney& J, TfrmSysAdmin* Admin, QString Login, bool Lock)
{
    auto* users = Admin->findChild<TUsersAdminFrame*>();
    // The list may still be filling when the page opens, and the search below goes through the
    // rows once, so the login must be there first.
    auto listed = J.UntilTrue(QStringLiteral("the user in the list"), [users, Login] { return Cells(users->brwUsers).contains(Login); });
    co_await listed;
    QAbstractItemView* view = users->brwUsers;
    const QAbstractItemModel* model = view->model();
    // The login's column is not assumed; the cells are searched for the trimmed text. The click
    // goes to the viewport because visualRect gives viewport coordinates.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data().toString().trimmed() == Login)
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(r, c)).center());
    // A non-zero user says just that some row has the focus. That it is the right one is checked
    // by the login name in the dialog opened next.
    auto focused = J.UntilTrue(QStringLiteral("the user's row focused"), [users] { return users->FocusedUser() != 0; });
    co_await focused;
    // The toolbar's own button for the action is clicked, so the step goes the way a user would
    // and does not trigger the action directly.
    J.Click(users->tlbTools->widgetForAction(users->actEditUser));
    auto editShown = J.Window(QStringLiteral("Oprava údajů uživatele"));
    QWidget* edit = co_await editShown;
    auto* user = qobject_cast<TfrmUser*>(edit);
    EXPECT_EQ(user->edtLoginName->text(), Login);
    // A click toggles the box, so it is made only when the state differs: for a locked account and
    // Lock false, one click; for an account already unlocked, none. The point 8 pixels from the
    // left edge hits the box itself, not the middle of the wide row.
    if (user->chbLockAccount->isChecked() != Lock)
        QTest::mouseClick(user->chbLockAccount, Qt::LeftButton, {}, QPoint(8, user->chbLockAccount->height() / 2));
    // "OK" must not come before the box has changed, or the old state would be confirmed.
    auto set = J.UntilTrue(QStringLiteral("„Účet zablokován“ set"), [user, Lock] { return user->chbLockAccount->isChecked() == Lock; });
    co_await set;
    J.Click(edit, QStringLiteral("OK"));
    auto editGone = J.Gone(QStringLiteral("Oprava údajů uživatele"));
    co_await editGone;
}

TEST(AccountWaitJourney, TheLastAdministratorWaitsWhereASecondIsLockedUntilUnlocked)
{
    TJourney j;
    // Wrong passwords lock the accounts.
    j.ExpectInLog(QStringLiteral("po 5 chybných přihlášeních"));
    const auto clock = std::make_shared<TMovedClock>();
    TScopedClock moved(clock);
    // The setting is made before the first start, so it holds for all the runs of this test.
    ASSERT_EQ(RunSetup({QStringLiteral("WrongLoginLockMinutes=0")}), 0);
    // ADMIN makes a second administrator, who sets his password.
    const int first = j.Run([&](TJourney& J) -> TScript {
        auto in = J.LogIn(TJourney::FirstPassword, cAdminPassword);
        co_await in;
        QWidget* admin = nullptr;
        auto open = journey::OpenAdministration(J, admin);
        co_await open;
        auto* users = admin->findChild<TUsersAdminFrame*>();
        J.Click(users->tlbTools->widgetForAction(users->actAddUser));
        auto userShown = J.Window(QStringLiteral("Založení nového uživatele"));
        QWidget* user = co_await userShown;
        J.Type(user, QStringLiteral("edtLoginName"), cSecond);
        J.Type(user, QStringLiteral("cbeName"), QStringLiteral("Druhý Správce"));
        auto* dialog = qobject_cast<TfrmUser*>(user);
        // Both fields are read back before going on, so "OK" is not pressed on a half-filled
        // dialog.
        auto typed = J.UntilTrue(QStringLiteral("the login and the name typed"), [dialog] {
            return dialog->edtLoginName->text() == cSecond && !dialog->cbeName->text().isEmpty();
        });
        co_await typed;
        dialog->pgcUserInfo->SetActivePageIndex(2);
        // The box lies on a page that has just been made active; a click before it is visible
        // would miss it.
        auto boxShown = J.UntilTrue(QStringLiteral("„Administrátorské oprávnění“"), [dialog] { return dialog->chbAdministrator->isVisible(); });
        co_await boxShown;
        // A click on the box itself, at the start of the row it spans.
        QTest::mouseClick(dialog->chbAdministrator, Qt::LeftButton, {}, QPoint(8, dialog->chbAdministrator->height() / 2));
        auto ticked = J.UntilTrue(QStringLiteral("the administrator's box ticked"), [dialog] { return dialog->chbAdministrator->isChecked(); });
        co_await ticked;
        J.Click(user, QStringLiteral("OK"));
        auto userGone = J.Gone(QStringLiteral("Založení nového uživatele"));
        co_await userGone;
        auto adminClosed = CloseAdministration(J, admin);
        co_await adminClosed;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    ASSERT_EQ(first, 0);
    const int second = j.Run([&](TJourney& J) -> TScript {
        // The new account was given no password, so its first login passes an empty one, and
        // cSecondPassword is what it sets when asked for a new one.
        auto in = LogInAsUser(J, cSecond, QString(), cSecondPassword);
        co_await in;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    ASSERT_EQ(second, 0);
    // Ten wrong passwords each: the second administrator is locked, ADMIN,
    // the last one who could unlock him, waits.
    QString secondLocked, adminWaits;
    j.Run([&](TJourney& J) -> TScript {
        // The order matters. With the second administrator locked first, ADMIN is the last one who
        // can unlock anybody when his own wrong tries begin. The other way round, the second could
        // still unlock him and the rule for the last administrator would not apply.
        auto locked = WrongThenRight(J, cSecond, 10, cSecondPassword, secondLocked);
        co_await locked;
        auto waits = WrongThenRight(J, QStringLiteral("ADMIN"), 10, cAdminPassword, adminWaits);
        co_await waits;
        auto ended = EndAtLogin(J);
        co_await ended;
    });
    EXPECT_EQ(secondLocked, LoginRuleAnswer(TLoginRule::Locked).Text);
    // ADMIN gets a wait of 15 minutes although the installation's setting is 0.
    EXPECT_EQ(adminWaits, LoginRuleAnswer(TLoginRule::TemporarilyLocked, 15).Text);
    // After the wait ADMIN is told why he waited and unlocks the second.
    QStringList told, logCells;
    const int fourth = j.Run([&](TJourney& J) -> TScript {
        // Moved before the login, past ADMIN's wait. The offset is not set back, so the remaining
        // runs also work sixteen minutes ahead.
        clock->Offset = 16 * 60 * 1000;
        auto in = LogInAsUser(J, QStringLiteral("ADMIN"), cAdminPassword);
        co_await in;
        // Copied right after the login, so that messages from the later steps of this run are not
        // among them.
        told = J.LoginMessages;
        QWidget* admin = nullptr;
        auto open = journey::OpenAdministration(J, admin);
        co_await open;
        auto unlocked = EditUser(J, qobject_cast<TfrmSysAdmin*>(admin), cSecond, false);
        co_await unlocked;
        auto adminClosed = CloseAdministration(J, admin);
        co_await adminClosed;
        // Read after the unlocking, as the line looked for, which ends with the login name, does
        // not exist before it.
        auto logRead = ReadUsersLog(J, QStringLiteral("odblokování účtu ") + cSecond, logCells);
        co_await logRead;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(fourth, 0);
    // Here a part of a message is looked for, so the list is joined first; contains on the list
    // itself would ask for a whole message.
    EXPECT_TRUE(told.join(u'|').contains(QStringLiteral("Účet ADMIN je posledním účtem administrátora")))
        << told.join(u'|').toStdString();
    // The lock comes at the fifth wrong password, yet the tenth is logged with its number:
    // counting goes on after the lock.
    for (const QString& line : {QStringLiteral("účet zablokován po 5 chybných přihlášeních"),
                                QStringLiteral("poslední administrátor: jen dočasná blokace"),
                                QStringLiteral("chybné přihlášení (10.)")})
        EXPECT_TRUE(logCells.contains(line)) << line.toStdString() << "\n" << logCells.join(u'|').toStdString();
    // Unlocked, he logs in; locked again, the owner of the data folder
    // unlocks him with "/setup /unlock".
    QString lockedAgain;
    const int fifth = j.Run([&](TJourney& J) -> TScript {
        auto in = LogInAsUser(J, cSecond, cSecondPassword);
        co_await in;
        auto out = journey::EndThroughTheMenu(J);
        co_await out;
    });
    EXPECT_EQ(fifth, 0);
    j.Run([&](TJourney& J) -> TScript {
        // Five wrong passwords are enough here, as the lock falls on the fifth; the sixth try,
        // with the right password, must be told of the lock.
        auto locked = WrongThenRight(J, cSecond, 5, cSecondPassword, lockedAgain);
        co_await locked;
        auto ended = EndAtLogin(J);
        co_await ended;
    });
    EXPECT_EQ(lockedAgain, LoginRuleAnswer(TLoginRule::Locked).Text);
    // An unlock that names an unknown account, or none, must end with a non-zero exit code. Both
    // come before the valid call, while the account is still locked.
    EXPECT_NE(RunSetup({QStringLiteral("/unlock"), QStringLiteral("NEZNAMY")}), 0) << "an unknown account";
    EXPECT_NE(RunSetup({QStringLiteral("/unlock")}), 0) << "no account named";
    EXPECT_EQ(RunSetup({QStringLiteral("/unlock"), cSecond}), 0);
    // The exit code of "/unlock" alone does not show that the account is open; this login does.
    const int last = j.Run([&](TJourney& J) -> TScript {
        auto in = LogInAsUser(J, cSecond, cSecondPassword);
        co_await in;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(last, 0);
    // What the log says is the locks', nothing else.
    for (const QString& line : Complaints(j))
        EXPECT_TRUE(line.contains(QStringLiteral("chybných přihlášeních"))) << line.toStdString();
}

// A directory of 200 people, one of them Bohumil Kratochvíl.
QString DirectoryOf200()
{
    // Entries are separated by an empty line, and a parent stands before its children, because a
    // directory takes an entry only under one that exists.
    QString ldif = QStringLiteral(
        "dn: dc=karbo,dc=test\nobjectClass: dcObject\nobjectClass: organization\no: karbo\ndc: karbo\n\n"
        "dn: ou=people,dc=karbo,dc=test\nobjectClass: organizationalUnit\nou: people\n\n");
    for (int i = 1; i <= 200; ++i) {
        const bool he = i == 137;
        // The number is padded to three digits: i = 7 gives "ucet007".
        const QString uid = he ? QStringLiteral("kratochvil") : QStringLiteral("ucet%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString cn = he ? QStringLiteral("Bohumil Kratochvíl") : QStringLiteral("Jana Dvořáková%1").arg(i);
        // The object class requires a surname, taken as all that follows the first space of the
        // common name: "Jana Dvořáková7" gives "Dvořáková7". The three values are filled in by one
        // arg call, which puts the first one in both places of %1.
        ldif += QStringLiteral("dn: uid=%1,ou=people,dc=karbo,dc=test\nobjectClass: inetOrgPerson\nuid: %1\ncn: %2\n"
                               "sn: %3\n\n")
                    .arg(uid, cn, cn.section(u' ', 1));
    }
    return ldif;
}

TEST(AccountWaitJourney, AnImportedAccountsFirstPasswordNeedsTheInstallationsLeastLength)
{
    karbo::test::SlapdServer directory(DirectoryOf200());
    // The client's environment below takes its values from the directory, so nothing further makes
    // sense unless the server has started.
    ASSERT_TRUE(directory.Started()) << directory.Error().toStdString();
    karbo::test::LdapClientEnvironment env(directory.PlainUri(), QLatin1String(karbo::test::SlapdServer::Base),
                                           directory.CaFile());
    TJourney j;
    QStringList report;
    QString found, refused;
    int listed = 0;
    const int first = j.Run([&](TJourney& J) -> TScript {
        auto in = J.LogIn(TJourney::FirstPassword, cAdminPassword);
        co_await in;
        QWidget* adminWindow = nullptr;
        auto open = journey::OpenAdministration(J, adminWindow);
        co_await open;
        auto* users = adminWindow->findChild<TUsersAdminFrame*>();
        J.Click(users->findChild<QToolButton*>(QStringLiteral("tbtImportUsers")));
        auto menuShown = J.UntilTrue(QStringLiteral("the import menu"), [users] { return users->mnuImportUsers->isVisible(); });
        co_await menuShown;
        // The click is posted to the event loop, not made here, so the script reaches its wait for
        // the directory's window even if the click does not return before that window closes. With
        // the menu as the timer's context, the click is dropped should the menu be destroyed
        // first.
        QTimer::singleShot(0, users->mnuImportUsers, [menu = users->mnuImportUsers, item = users->actImportFromActiveDirectory] {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        });
        // The window counts as ready when it holds at least 200 accounts, so a partly filled tree
        // is not imported. The exact number is compared after the run, which would also show
        // surplus ones.
        auto shown = J.Until(QStringLiteral("the directory's accounts"), []() -> QWidget* {
            auto* d = qobject_cast<TfrmImportFromActiveDirectory*>(TJourney::ShownWindow(QStringLiteral("Active Directory")));
            return d && d->trvUsers->RootNode()->ChildCount() >= 200 ? d : nullptr;
        });
        auto* import = qobject_cast<TfrmImportFromActiveDirectory*>(co_await shown);
        listed = int(import->trvUsers->RootNode()->ChildCount());
        J.Click(import->sbtStart);
        // The limit of 120000 ms gives the import two minutes.
        auto ended = J.UntilTrue(QStringLiteral("the import's report"), [] { return journey::EndedProgressWindow() != nullptr; },
                                 120000);
        co_await ended;
        if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
            // The messages are copied before the window is closed, as they are read from the
            // window itself.
            for (int i = 0; i < progress->MessageCount(); ++i)
                report << progress->MessageText(i);
            J.Click(progress->sbtClose);
        }
        // More than 200 means the imported accounts together with ADMIN, who was there before: 201
        // at the least.
        auto imported = J.UntilTrue(QStringLiteral("the imported accounts in the list"),
                                    [users] { return users->brwUsers->DataSource()->GetRecordCount() > 200; });
        co_await imported;
        // Part of his name typed: his row takes the focus.
        J.Type(users, QStringLiteral("edtFind"), QStringLiteral("kratoch"));
        // The search field moves the current row some time after the typing, so the cells of that
        // row are polled until one equals the login. With no current row the loop does not run and
        // the wait goes on.
        auto focused = J.UntilTrue(QStringLiteral("his row focused"), [users, &found] {
            const QModelIndex at = users->brwUsers->currentIndex();
            for (int c = 0; at.isValid() && c < users->brwUsers->model()->columnCount(); ++c)
                if (const QString cell = users->brwUsers->model()->index(at.row(), c).data().toString().trimmed();
                    cell == QStringLiteral("kratochvil"))
                    found = cell;
            return !found.isEmpty();
        });
        co_await focused;
        // His account logs in by password: the system login off, the
        // password cleared.
        J.Click(users->tlbTools->widgetForAction(users->actEditUser));
        auto editShown = J.Window(QStringLiteral("Oprava údajů uživatele"));
        QWidget* edit = co_await editShown;
        auto* user = qobject_cast<TfrmUser*>(edit);
        EXPECT_EQ(user->edtLoginName->text(), QStringLiteral("kratochvil"));
        if (user->chbSystemLogin->isChecked())
            QTest::mouseClick(user->chbSystemLogin, Qt::LeftButton, {}, QPoint(8, user->chbSystemLogin->height() / 2));
        auto off = J.UntilTrue(QStringLiteral("the system login off"), [user] { return !user->chbSystemLogin->isChecked(); });
        co_await off;
        // The switch from the system login is confirmed before the password is cleared, which is a
        // separate action on the same focused row.
        J.Click(edit, QStringLiteral("OK"));
        auto editGone = J.Gone(QStringLiteral("Oprava údajů uživatele"));
        co_await editGone;
        J.Click(users->tlbTools->widgetForAction(users->actDeletePassword));
        auto asked = J.Message(QStringLiteral("Chcete vymazat heslo"));
        QWidget* question = co_await asked;
        J.Click(question, QStringLiteral("Ano"));
        auto cleared = J.Message(QStringLiteral("Heslo bylo vymazáno."));
        QWidget* done = co_await cleared;
        J.Key(done, Qt::Key_Return);
        // The administration window may itself be the active modal one, so waiting for no modal
        // window at all might never end; its return to the front counts as well.
        auto doneGone = J.UntilTrue(QStringLiteral("the message to close"), [] { return !QApplication::activeModalWidget() ||
                                                                                        qobject_cast<TfrmSysAdmin*>(QApplication::activeModalWidget()); });
        co_await doneGone;
        auto adminClosed = CloseAdministration(J, adminWindow);
        co_await adminClosed;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    ASSERT_EQ(first, 0);
    EXPECT_EQ(listed, 200);
    EXPECT_TRUE(report.join(u'|').contains(QStringLiteral("Importovaní uživatelé (200)"))) << report.join(u'|').toStdString();
    EXPECT_EQ(found, QStringLiteral("kratochvil"));
    // His first login: "x" refused with the length, a long one taken.
    const int second = j.Run([&](TJourney& J) -> TScript {
        auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
        QWidget* login = co_await loginShown;
        J.Type(login, QStringLiteral("edtLoginName"), QStringLiteral("kratochvil"));
        // The password was cleared, so an empty one is accepted here and leads to the dialog that
        // asks for a new one.
        J.Type(login, QStringLiteral("edtPassword"), QString());
        J.Click(login, QStringLiteral("OK"));
        auto changeShown = J.Window(QStringLiteral("Změna hesla"));
        QWidget* change = co_await changeShown;
        QPointer<QWidget> before(change);
        J.Type(change, QStringLiteral("edtNewPassword"), QStringLiteral("x"));
        J.Type(change, QStringLiteral("edtConfirmNewPassword"), QStringLiteral("x"));
        J.Click(change, QStringLiteral("OK"));
        // The same waiting as in TryLogin: the change dialog is of the login dialog's class and is
        // told from it by its title, and a refusal shows a new one with the reason in its status
        // text.
        auto again = J.Until(QStringLiteral("the change refused"), [before, change, &refused]() -> QWidget* {
            auto* next = qobject_cast<TfrmAppLogin*>(TJourney::ShownWindow(QStringLiteral("Změna hesla")));
            if (!next || (before && next == change) || next->StatusPnl->text().isEmpty())
                return nullptr;
            refused = next->StatusPnl->text();
            return next;
        });
        QWidget* changeAgain = co_await again;
        J.Type(changeAgain, QStringLiteral("edtNewPassword"), QStringLiteral("Kratochvil-2026"));
        J.Type(changeAgain, QStringLiteral("edtConfirmNewPassword"), QStringLiteral("Kratochvil-2026"));
        QPointer<QWidget> taken(changeAgain);
        J.Click(changeAgain, QStringLiteral("OK"));
        // The dialog may be destroyed or just hidden. Its going does not yet prove that the
        // password was taken, since a refusal replaces the dialog too; the login awaited next
        // does.
        auto changeGone = J.UntilTrue(QStringLiteral("the change taken"), [taken] { return !taken || !taken->isVisible(); });
        co_await changeGone;
        auto up = J.UntilLoggedIn(QString(), QStringLiteral("Kratochvil-2026"));
        co_await up;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(second, 0);
    // The expected text is built from the constant, not from a number written here, so it follows
    // a change of the least length.
    EXPECT_EQ(refused, LoginRuleAnswer(TLoginRule::TooShort, cForcedPasswordLength).Text);
}

} // namespace accountwaitjourney
