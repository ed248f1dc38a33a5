// The administrator logs in, changes his own password through "Systém →
// Změna hesla ...", finds the change in "Systém → Deník uživatelů  ...",
// and opens "Systém → Administrace ...", where he finds himself on the users
// page, adds a group of users on the groups page, grants that group every
// right on the rights page, refreshes the users' information, and closes
// it. The next login of the same installation takes
// the new password only.
#include "journeys/Journey.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/gui/GroupsAdminFrame.h"
#include "kernel/users/gui/JustifFrame.h"
#include "kernel/users/gui/RightsAdminFrame.h"
#include "kernel/users/gui/RightsFrame.h"
#include "kernel/users/gui/SysAdminDlg.h"
#include "kernel/users/gui/UsersAdminFrame.h"
#include "kernel/users/gui/UsersInfoAdminFrame.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
#include "support/EngineSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <gtest/gtest.h>

namespace systemadministrationjourney {

using journey::TJourney;
using journey::TScript;

// Two journeys through the administration. The first runs one TJourney twice, so that the second
// run meets the password this constant set in the first. The other writes the tables of an earlier
// installation into a temporary folder before the program starts and has the program import them.
// The scripts copy the windows' texts as flat lists of cells, mostly after a wait for the cell
// that proves the step done, and the expectations read these copies when the windows are gone.
const QString cChanged = QStringLiteral("Treti-Heslo-2027");

using journey::Cells;
using journey::OpenAdministration;

// Clicks the row of View whose first cell reads Text; false when none does.
bool ClickRow(QAbstractItemView* View, const QString& Text)
{
    // A null View gives a null model, the loop does not start and the answer is false.
    const QAbstractItemModel* model = View ? View->model() : nullptr;
    // Walks the top-level rows alone, as index() gets no parent: a row nested in a tree is not
    // found.
    for (int r = 0; model && r < model->rowCount(); ++r)
        if (model->index(r, 0).data().toString().trimmed() == Text) {
            // visualRect answers in the viewport's coordinates, so the click goes to the viewport
            // and not to the view. Nothing scrolls here; the row has to be in the visible part.
            QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(model->index(r, 0)).center());
            return true;
        }
    return false;
}

// What the first script saw, filled by reference while it runs and judged after it. The defaults
// make a step that was not reached fail its expectation: an empty list contains nothing and an
// empty status does not start with the expected words.
struct TSeen
{
    QString ChangeTitle;
    QString ChangeName;
    bool Changed = false;
    QStringList LogCells;
    QString AdminTitle;
    QString GroupsStatus;
    QStringList GroupCells;
    QString RightsStatus;
    QStringList Holders;
    // The tabs' captions in their order. The script also uses a caption's position here as the
    // index into the dialog's AdminFrames.
    QStringList Pages;
    QStringList UsersCells;
    QStringList InfoCells;
    QString InfoStatus;
};

TEST(SystemAdministrationJourney, AnAdministratorChangesHisPasswordAndSeesItInTheUsersLog)
{
    TJourney j;
    TSeen seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mainUp = J.UntilTrue(QStringLiteral("the main window"), [] { return TJourney::MainWindow() != nullptr; });
        co_await mainUp;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Změna hesla ...")});
        auto changeShown = J.Window(QStringLiteral("Změna hesla uživatele"));
        QWidget* change = co_await changeShown;
        seen.ChangeTitle = change->windowTitle();
        // With the field missing or of another class the name stays empty, and the expectation
        // reports it instead of the script failing here.
        if (auto* name = qobject_cast<QLineEdit*>(TJourney::Control(change, QStringLiteral("edtLoginName"))))
            seen.ChangeName = name->text();
        J.Type(change, QStringLiteral("edtPassword"), QStringLiteral("Nove-Heslo-2026"));
        // Both new fields get the constant that the second run logs in with, so the test cannot
        // drift apart from itself.
        J.Type(change, QStringLiteral("edtNewPassword"), cChanged);
        J.Type(change, QStringLiteral("edtConfirmNewPassword"), cChanged);
        J.Click(change, QStringLiteral("OK"));
        auto done = J.Message(QStringLiteral("Heslo bylo změněno."));
        QWidget* info = co_await done;
        // Set after the message has come, so it stays false when the change was refused.
        seen.Changed = true;
        J.Click(info, QStringLiteral("Ok"));
        // Waits until no modal widget is left, the password dialog behind the message included,
        // because the next step goes to the main menu.
        auto infoGone = J.UntilTrue(QStringLiteral("the message to close"), [] { return !QApplication::activeModalWidget(); });
        co_await infoGone;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Deník uživatelů  ...")});
        auto logShown = J.Window(QStringLiteral("Deník uživatelů"));
        QWidget* log = co_await logShown;
        // The window can be up before its lines are read, so the wait looks for the cell itself
        // and not just for the window.
        auto listed = J.UntilTrue(QStringLiteral("the users log's lines"),
                                  [log] { return Cells(log).contains(QStringLiteral("změna hesla")); });
        co_await listed;
        seen.LogCells = Cells(log);
        J.Key(log, Qt::Key_Escape);
        auto logGone = J.Gone(QStringLiteral("Deník uživatelů"));
        co_await logGone;

        // OpenAdministration fills this through a reference, so it is usable after the co_await
        // and not before. The variable lives in the coroutine's frame and keeps its place while
        // the script is suspended.
        QWidget* admin = nullptr;
        auto adminOpen = OpenAdministration(J, admin);
        co_await adminOpen;
        seen.AdminTitle = admin->windowTitle();
        // Null when the window is of another class. The loop below checks that, and so does the
        // wait for the groups page; after that wait the pointer is used unchecked.
        auto* dialog = qobject_cast<TfrmSysAdmin*>(admin);
        if (dialog)
            for (int i = 0; i < dialog->tbcAdminFrames->PageCount(); ++i)
                seen.Pages << dialog->tbcAdminFrames->Pages(i)->Caption();
        seen.UsersCells = Cells(admin->findChild<TUsersAdminFrame*>());

        // The groups page: a new group through "Přidat ..." lands in its list.
        auto pages = J.UntilTrue(QStringLiteral("the groups page"), [dialog] {
            return dialog && std::any_of(dialog->AdminFrames.begin(), dialog->AdminFrames.end(), [](TAdminFrame* F) {
                       return qobject_cast<TGroupsAdminFrame*>(F) != nullptr;
                   });
        });
        co_await pages;
        // The page is found by its frame's class, so its place among the tabs may change. The wait
        // above has seen such a frame, so the search does not end with -1.
        int groupsPage = -1;
        for (int i = 0; i < dialog->AdminFrames.size(); ++i)
            if (qobject_cast<TGroupsAdminFrame*>(dialog->AdminFrames[i]))
                groupsPage = i;
        dialog->ChangePage(groupsPage);
        auto* groups = qobject_cast<TGroupsAdminFrame*>(dialog->AdminFrames[groupsPage]);
        auto groupsShown = J.UntilTrue(QStringLiteral("the groups page shown"), [groups] { return groups->isVisible(); });
        co_await groupsShown;
        // The same call gives the count of groups here and the count of rights on the rights page,
        // so it has to be read while its page is shown.
        seen.GroupsStatus = dialog->StatusBarText();
        // Clicks the button that the tool bar made for the action, as a person would, instead of
        // triggering the action.
        J.Click(groups->tlbTools->widgetForAction(groups->actAddGroup));
        auto groupShown = J.Window(QStringLiteral("Založení nové skupiny uživatelů"));
        QWidget* group = co_await groupShown;
        J.Type(group, QStringLiteral("edtName"), QStringLiteral("Analytici"));
        J.Type(group, QStringLiteral("edtDescription"), QStringLiteral("Rozbory nehod"));
        J.Click(group, QStringLiteral("OK"));
        auto groupGone = J.Gone(QStringLiteral("Založení nové skupiny uživatelů"));
        co_await groupGone;
        // A closed dialog does not yet mean a refreshed list. The wait proves the group's name,
        // the expectation at the end its description.
        auto listedGroup = J.UntilTrue(QStringLiteral("the new group in the list"),
                                       [groups] { return Cells(groups).contains(QStringLiteral("Analytici")); });
        co_await listedGroup;
        seen.GroupCells = Cells(groups);

        // The rights page: every right granted to the new group.
        const int rightsPage = int(seen.Pages.indexOf(QStringLiteral("Nastavení práv")));
        // A caption that is not found gives -1 and then a null frame. The cast also checks that
        // tab and frame of the same index belong together.
        auto* rights = rightsPage >= 0 ? qobject_cast<TRightsAdminFrame*>(dialog->AdminFrames[rightsPage]) : nullptr;
        // The captured pointer does not change any more: the wait passes at once or not at all,
        // and so keeps the lines below from using a null frame.
        auto rightsThere = J.UntilTrue(QStringLiteral("the rights page"), [rights] { return rights != nullptr; });
        co_await rightsThere;
        dialog->ChangePage(rightsPage);
        // Visible is not enough: the tree must already hold the row that the next click looks for.
        auto rightsShown = J.UntilTrue(QStringLiteral("the rights tree shown"), [rights] {
            return rights->isVisible() && Cells(rights->RightsFrame).contains(QStringLiteral("Všechna práva"));
        });
        co_await rightsShown;
        seen.RightsStatus = dialog->StatusBarText();
        // The result is not looked at; whether the row was hit shows in the grant button, which
        // the script waits for next.
        ClickRow(rights->RightsFrame->trvRights, QStringLiteral("Všechna práva"));
        auto addEnabled = J.UntilTrue(QStringLiteral("the grant button enabled"), [rights] { return rights->sbtAdd->isEnabled(); });
        co_await addEnabled;
        J.Click(rights->sbtAdd);
        auto pickShown = J.Window(QStringLiteral("Vybrat oprávněné uživatele/skupiny"));
        QWidget* pick = co_await pickShown;
        // The list of candidates may fill after the window is shown, and a click before that would
        // find no row.
        auto offered = J.UntilTrue(QStringLiteral("the new group offered"), [pick] {
            return Cells(pick).contains(QStringLiteral("Analytici"));
        });
        co_await offered;
        // The cast is needed to reach the list inside the window; the rows are otherwise seen just
        // as texts through Cells.
        if (auto* form = qobject_cast<TfrmJustif*>(pick))
            ClickRow(form->JustifFrame->vstJustif, QStringLiteral("Analytici"));
        J.Click(pick, QStringLiteral("sbtOK"));
        auto question = J.Message(QStringLiteral("Chcete přidat oprávnění vybranému uživateli/skupině?"));
        QWidget* asked = co_await question;
        J.Click(asked, QStringLiteral("Ano"));
        // Answering the question is not the proof: the grant counts when the group stands among
        // the holders of the right.
        auto granted = J.UntilTrue(QStringLiteral("the group among the holders"), [rights] {
            return Cells(rights->JustifFrame).contains(QStringLiteral("Analytici"));
        });
        co_await granted;
        seen.Holders = Cells(rights->JustifFrame);

        const int infoPage = int(seen.Pages.indexOf(QStringLiteral("Informační soubor")));
        if (dialog && infoPage >= 0)
            dialog->ChangePage(infoPage);
        // The frame is looked up anew at each poll because it may not exist before its page is
        // shown. Once the wait has passed, the lookup below finds it too.
        auto infoShown = J.UntilTrue(QStringLiteral("the users-information page"), [admin] {
            auto* infoFrame = admin->findChild<TUsersInfoAdminFrame*>();
            return infoFrame && infoFrame->isVisible();
        });
        co_await infoShown;
        auto* infoFrame = admin->findChild<TUsersInfoAdminFrame*>();
        J.Click(infoFrame->tlbTools->widgetForAction(infoFrame->A_RefreshUserInfo));
        // The refresh puts at least the administrator and the server there.
        auto refreshed = J.UntilTrue(QStringLiteral("the refreshed users information"), [infoFrame] {
            // Both halves are needed. A status of " Počet záznamů: 0" (with its leading space) is
            // an empty list, but a status not yet set would also differ from it, so there must be
            // cells as well.
            return infoFrame->StatusText() != QStringLiteral(" Počet záznamů: 0") && !Cells(infoFrame).isEmpty();
        });
        co_await refreshed;
        seen.InfoCells = Cells(infoFrame);
        seen.InfoStatus = infoFrame->StatusText();
        J.Click(admin, QStringLiteral("sbtClose"));
        auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
        co_await adminGone;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.ChangeTitle, QStringLiteral("Změna hesla uživatele"));
    EXPECT_EQ(seen.ChangeName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(seen.Changed);
    EXPECT_TRUE(seen.LogCells.contains(QStringLiteral("změna hesla"))) << seen.LogCells.join(u'|').toStdString();
    EXPECT_EQ(seen.AdminTitle, QStringLiteral("Administrace systému"));
    EXPECT_TRUE(seen.GroupsStatus.startsWith(QStringLiteral(" Počet skupin: "))) << seen.GroupsStatus.toStdString();
    EXPECT_TRUE(seen.GroupCells.contains(QStringLiteral("Rozbory nehod"))) << seen.GroupCells.join(u'|').toStdString();
    // An ASSERT, because first() and last() must not be called on an empty list.
    ASSERT_FALSE(seen.Pages.isEmpty());
    EXPECT_EQ(seen.Pages.first(), QStringLiteral("Správa uživatelů"));
    EXPECT_EQ(seen.Pages.last(), QStringLiteral("Informační soubor"));
    // value(2) gives an empty string when there are fewer than three pages, so a missing page
    // fails the comparison without reading past the end.
    EXPECT_EQ(seen.Pages.value(2), QStringLiteral("Nastavení práv"));
    EXPECT_TRUE(seen.RightsStatus.startsWith(QStringLiteral(" Počet definovaných práv: "))) << seen.RightsStatus.toStdString();
    EXPECT_TRUE(seen.Holders.contains(QStringLiteral("Analytici"))) << seen.Holders.join(u'|').toStdString();
    EXPECT_TRUE(seen.UsersCells.contains(QStringLiteral("ADMIN")));
    EXPECT_FALSE(seen.InfoCells.isEmpty());
    EXPECT_TRUE(seen.InfoStatus.startsWith(QStringLiteral(" Počet záznamů: "))) << seen.InfoStatus.toStdString();

    // The same installation again: the new password opens it.
    bool again = false;
    const int second = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(cChanged);
        co_await loggedIn;
        auto mainUp = J.UntilTrue(QStringLiteral("the main window"), [] { return TJourney::MainWindow() != nullptr; });
        co_await mainUp;
        // Reached after the main window is up, so it stays false when the login with the new
        // password does not get through.
        again = true;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(again);
}

// The users table of an earlier installation's configuration database in
// Folder, holding the one user VERA with her rights, beside its empty
// tables of memberships and groups; false when they cannot be made.
bool EarlierInstallation(const QString& Folder)
{
    // A manager of this function's own, gone when it returns, so the program started later works
    // on the finished files with its own.
    TidaManager ida;
    // All later calls name this session, "tool", so nothing can be made without it.
    if (!AddEngineSession(ida, QStringLiteral("tool")))
        return false;
    // The columns are spelled out here, while the other three tables take theirs from shared
    // functions: a later change of the shared definitions leaves this users table as it is.
    const TidaFields fields = MakeIdaFields({
        TidaField::Make("UserID", "", idaWord32, 0, fmData, ""),
        TidaField::Make("LoginName", "", idaAnsiString, 30, fmData, ""),
        TidaField::Make("FirstName", "", idaAnsiString, 30, fmData, ""),
        TidaField::Make("LastName", "", idaAnsiString, 30, fmData, ""),
        TidaField::Make("PersonalNumber", "", idaInt64, 0, fmData, ""),
        TidaField::Make("Description", "", idaAnsiString, 60, fmData, ""),
        TidaField::Make("Administrator", "", idaBoolean, 0, fmData, ""),
    });
    const TidaIndices indices = MakeIdaIndices({TidaIndex::Make("UserID", "UserID", "", true, true, false, false)});
    if (!ida.TableCreate(QStringLiteral("tool"), Folder, cUsersTable, QString(), fields, indices,
                         UsersTableInfo(3, QStringLiteral("Stara")), true, QString()))
        return false;
    // Its other three tables are there, empty.
    const TidaTableInfo rights = RightsTableInfo(3, QStringLiteral("Stara"));
    const TidaTableInfo membership = MembershipTableInfo(3, QStringLiteral("Stara"));
    const TidaTableInfo groups = GroupsTableInfo(3, QStringLiteral("Stara"));
    // The chain stops at the first table that cannot be made. What was made before stays in the
    // folder, which the test's temporary directory removes.
    if (!ida.TableCreate(QStringLiteral("tool"), Folder, cRightsTable, QString(), RightsFields(), RightsIndices(), rights,
                         true, QString()) ||
        !ida.TableCreate(QStringLiteral("tool"), Folder, cMembershipTable, QString(), MembershipFields(),
                         MembershipIndices(), membership, true, QString()) ||
        !ida.TableCreate(QStringLiteral("tool"), Folder, cGroupsTable, QString(), GroupsFields(), GroupsIndices(),
                         groups, true, QString()))
        return false;
    // Opens the table anew for one record and gives false when it cannot be opened or the record
    // is not added. Fields not listed, such as PersonalNumber, keep what the new record holds. The
    // two calls below belong together by number: UserID 12 is VERA, and the rights with ID 12 are
    // hers. They are added only if the user was.
    const auto add = [&](const QString& Table, const QList<QPair<QString, QVariant>>& Values) {
        const IidaTablePtr t = ida.TableOpen(QStringLiteral("tool"), Folder, Table, QString());
        if (!t)
            return false;
        TTableRecord r(t);
        for (const auto& [field, value] : Values)
            r.Set(field, value);
        return t->RecordAdd(r.Data());
    };
    // Věra and her rights, under her identifier there.
    return add(cUsersTable, {{QStringLiteral("UserID"), 12},
                             {QStringLiteral("LoginName"), QStringLiteral("VERA")},
                             {QStringLiteral("FirstName"), QStringLiteral("Věra")},
                             {QStringLiteral("LastName"), QStringLiteral("Malá")},
                             {QStringLiteral("Description"), QStringLiteral("Z dřívějška")}}) &&
           add(cRightsTable, {{QStringLiteral("ID"), 12}, {QStringLiteral("Data"), QStringLiteral("Mapa\\Tisk=True\r\n")}});
}

TEST(SystemAdministrationJourney, AnAdministratorTakesOverTheUsersOfAnEarlierInstallation)
{
    // Declared before the journey, so it is destroyed after it and the folder lasts as long as the
    // program may read it.
    QTemporaryDir old;
    const QString folder = old.filePath(QStringLiteral("cfg"));
    // filePath has only put the name together; the folder itself has to be made before tables can
    // go into it.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(EarlierInstallation(folder));
    // The full path of the store's file, as the open dialog will get it; the dialog takes a file,
    // not the folder.
    const QString store = QDir(folder).filePath(EngineStoreFileName);
    TJourney j;
    QStringList report, before, after;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mainUp = J.UntilTrue(QStringLiteral("the main window"), [] { return TJourney::MainWindow() != nullptr; });
        co_await mainUp;
        QWidget* admin = nullptr;
        auto adminOpen = OpenAdministration(J, admin);
        co_await adminOpen;
        auto* users = admin->findChild<TUsersAdminFrame*>();
        // Taken before the import, so that VERA in the later list can be put down to the import
        // alone.
        before = Cells(users);

        // "Import uživatelů" → "z předchozích verzí systému ...".
        J.Click(users->findChild<QToolButton*>(QStringLiteral("tbtImportUsers")));
        // The menu has to be on the screen before the click below can ask for the item's place in
        // it.
        auto menuShown = J.UntilTrue(QStringLiteral("the import menu"), [users] { return users->mnuImportUsers->isVisible(); });
        co_await menuShown;
        // The click runs after the script suspends: the item opens a modal
        // dialog of its own.
        QTimer::singleShot(0, users->mnuImportUsers, [menu = users->mnuImportUsers, item = users->actImportFromApp] {
            // actionGeometry is in the menu's own coordinates, so the click is sent to the menu.
            // The lambda holds plain copies of the pointers, and with the menu as context it does
            // not run once the menu is destroyed.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        });
        // Any other modal widget casts to null and keeps the wait going, so it ends on the file
        // dialog alone.
        auto fileAsked = J.Until(QStringLiteral("the open dialog"), [] {
            return qobject_cast<TFileDialog*>(QApplication::activeModalWidget());
        });
        QWidget* dialog = co_await fileAsked;
        J.Type(dialog, QStringLiteral("fileNameEdit"), store);
        // Return in the name field confirms the dialog, so no caption of its button has to be
        // known.
        J.Key(TJourney::Control(dialog, QStringLiteral("fileNameEdit")), Qt::Key_Return);
        auto ended = J.UntilTrue(QStringLiteral("the import's report"), [] { return journey::EndedProgressWindow() != nullptr; });
        co_await ended;
        // Asked for again and checked, as the wait hands over no window. The messages are copied
        // before the close button is clicked, while the window surely still has them.
        if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
            for (int i = 0; i < progress->MessageCount(); ++i)
                report << progress->MessageText(i);
            J.Click(progress->sbtClose);
        }
        // The report's end and the refreshed list are separate things, so the list is waited for
        // on its own.
        auto listed = J.UntilTrue(QStringLiteral("the user taken over in the list"),
                                  [users] { return Cells(users).contains(QStringLiteral("VERA")); });
        co_await listed;
        after = Cells(users);
        J.Click(admin, QStringLiteral("sbtClose"));
        auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
        co_await adminGone;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    // Together with the next check this shows a change: a VERA already listed before the import
    // would make the later find worthless.
    EXPECT_FALSE(before.contains(QStringLiteral("VERA")));
    EXPECT_TRUE(after.contains(QStringLiteral("VERA"))) << after.join(u'|').toStdString();
    EXPECT_TRUE(report.join(u'|').contains(QStringLiteral("Import uživatelů úspěšně dokončen."))) << report.join(u'|').toStdString();
}

} // namespace systemadministrationjourney
