// The administrator makes an account and a group in "Systém → Administrace
// ...", gives each a right by its whole name in the rights tree, makes the
// user a member of the group and locks his account. The locked user's login
// is refused with the lock's own message; the administrator unlocks him and
// he logs in, where the right he was given shows in his menu. The status bar
// and the users' log name the administrator by his name. Every dialog of the
// administration is looked at on two screens, 1024 × 768 and 1600 × 1000, on
// each of its pages, at the size it opens with and filling the screen: no
// tree or list is narrower than the first word of its longest entry.
#include "journeys/Journey.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/gui/GroupDlg.h"
#include "kernel/users/gui/GroupsAdminFrame.h"
#include "kernel/users/gui/JustifFrame.h"
#include "kernel/users/gui/RightsAdminFrame.h"
#include "kernel/users/gui/RightsFrame.h"
#include "kernel/users/gui/SysAdminDlg.h"
#include "kernel/users/gui/UserDlg.h"
#include "kernel/users/gui/UsersAdminFrame.h"
#include "kernel/users/gui/UsersAdminPages.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/users/gui/ImportFromAD.h"
#include "platform/appserver/AccountRules.h"
#include "support/SlapdServer.h"
#include "tests/kernel/users/DirectoryFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace accountadministrationjourney {

using journey::Cells;
using journey::StatusUser;
using karbo::test::LdapClientEnvironment;
using karbo::test::SlapdServer;
using journey::TJourney;
using journey::TScript;

const QString cAdminPassword = QStringLiteral("Nove-Heslo-2026");
const QString cUserPassword = QStringLiteral("Kovar-Heslo-2026");
const QString cLogin = QStringLiteral("KOVAR");
const QString cName = QStringLiteral("Petr Kovář");
const QString cGroup = QStringLiteral("Analytici");
// The rights given, by the names the tree shows, along their paths.
const QStringList cUserRight = {QStringLiteral("Všechna práva"), QStringLiteral("Systém"),
                                QStringLiteral("Deník uživatelů")};

// ---- what the screen shows

// The first word of an entry.
QString FirstWord(const QString& Text)
{
    return Text.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
}

// Each tree and list shown in Window that is narrower than the first word of
// its longest entry (with the entry's indentation, check box and picture):
// "object: word needs n px, has m px".
QStringList NarrowViews(QWidget* Window)
{
    QStringList narrow;
    for (QAbstractItemView* view : Window->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!view->isVisible() || !model)
            continue;
        auto* tree = qobject_cast<QTreeView*>(view);
        const QFontMetrics fm(view->font());
        const int check = view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 4;
        int need = 0;
        QString longest;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& Parent, int Depth) {
            for (int r = 0; r < model->rowCount(Parent); ++r) {
                const QModelIndex i = model->index(r, 0, Parent);
                const QString word = FirstWord(i.data().toString());
                int w = fm.horizontalAdvance(word);
                if (tree)
                    w += tree->indentation() * (Depth + (tree->rootIsDecorated() ? 1 : 0));
                if (i.data(Qt::CheckStateRole).isValid())
                    w += check;
                if (!i.data(Qt::DecorationRole).isNull())
                    w += view->iconSize().isValid() ? view->iconSize().width() : 16;
                if (w > need) {
                    need = w;
                    longest = word;
                }
                walk(i, Depth + 1);
            }
        };
        walk(QModelIndex(), 0);
        int has = view->viewport()->width();
        if (tree && tree->columnWidth(0) > 0)
            has = std::min(has, tree->columnWidth(0));
        if (need > has)
            narrow << QStringLiteral("%1 (%2): „%3“ needs %4 px, has %5 px")
                          .arg(view->objectName(), QString::fromLatin1(view->metaObject()->className()), longest)
                          .arg(need)
                          .arg(has);
    }
    return narrow;
}

// The page controls of Window, the administration's own first.
QList<TcrPageControl*> PageControls(QWidget* Window)
{
    return Window->findChildren<TcrPageControl*>();
}

// Looks at every page of the dialog, first at the size it opened with, then
// filling a screen of Screen (the main window made that size too); the
// views found too narrow go to Narrow, named by the dialog, page and size.
// Ends on the page the dialog showed.
TScript LookAtEveryPage(TJourney& J, QWidget* Dialog, QSize Screen, QStringList& Narrow)
{
    QPointer<QWidget> dialog(Dialog);
    auto* admin = qobject_cast<TfrmSysAdmin*>(Dialog);
    const QList<TcrPageControl*> controls = PageControls(Dialog);
    TcrPageControl* pages = admin ? admin->tbcAdminFrames : controls.value(0);
    const int start = pages ? pages->ActivePageIndex() : 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            if (TMapMainForm* main = TJourney::MainWindow())
                main->resize(Screen);
            Dialog->resize(Screen.boundedTo(Dialog->maximumSize()).expandedTo(Dialog->minimumSize()));
        }
        const int count = pages ? pages->PageCount() : 1;
        for (int p = 0; p < count; ++p) {
            if (pages) {
                if (admin)
                    admin->ChangePage(p);
                else
                    pages->SetActivePageIndex(p);
            }
            auto laidOut = J.Pause(150);
            co_await laidOut;
            if (!dialog)
                co_return;
            const QString where = QStringLiteral("%1 / %2 at %3 × %4")
                                      .arg(Dialog->windowTitle(), pages ? pages->Pages(p)->Caption() : QString())
                                      .arg(Dialog->width())
                                      .arg(Dialog->height());
            for (const QString& n : NarrowViews(Dialog))
                Narrow << where + QStringLiteral(": ") + n;
        }
    }
    if (pages) {
        if (admin)
            admin->ChangePage(start);
        else
            pages->SetActivePageIndex(start);
    }
    auto back = J.Pause(50);
    co_await back;
}

// Clicks the row of View that has a cell reading Text; false when none does.
bool ClickRowWith(QAbstractItemView* View, const QString& Text)
{
    const QAbstractItemModel* model = View ? View->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data().toString().trimmed() == Text) {
                View->scrollTo(model->index(r, c));
                QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->visualRect(model->index(r, c)).center());
                return true;
            }
    return false;
}

// The row of the tree at the end of Path (row texts from the top, whole).
PVirtualNode TreeRow(TcrTreeView* Tree, const QStringList& Path)
{
    PVirtualNode row = nullptr;
    for (const QString& text : Path) {
        if (row)
            Tree->SetExpanded(row, true);
        PVirtualNode found = nullptr;
        for (PVirtualNode n = row ? Tree->GetFirstChild(row) : Tree->GetFirst(); n && !found;
             n = row ? Tree->GetNextSibling(n) : Tree->GetNext(n))
            if (Tree->Text(n, 0) == text)
                found = n;
        if (!found)
            return nullptr;
        row = found;
    }
    return row;
}

// What a person sees of a right in the tree: its text and whether the cell
// is wide enough for all of it.
struct TRightSeen
{
    QString Text;
    int TextWidth = 0;
    int CellWidth = 0;
    int ColumnWidth = 0;
    bool Checked = false;
};

TRightSeen SeeRight(TcrTreeView* Tree, PVirtualNode Row)
{
    TRightSeen s;
    if (!Tree || !Row)
        return s;
    s.Text = Tree->Text(Row, 0);
    s.TextWidth = QFontMetrics(Tree->font()).horizontalAdvance(s.Text);
    const QRect cell = Tree->GetDisplayRect(Row, 0);
    // The text's room: from the cell's start to the pane's visible edge.
    s.CellWidth = std::min(cell.right(), Tree->viewport()->width()) - cell.left();
    s.ColumnWidth = Tree->columnWidth(0);
    s.Checked = Row->CheckState == csCheckedNormal || Row->CheckState == csCheckedPressed;
    return s;
}

// Ticks the right at Path in the rights tree of Window's page "Nastavení
// práv" with a click on its row and the space bar, as a person does.
TScript GiveRight(TJourney& J, QWidget* Window, TcrPageControl* Pages, QStringList Path, TRightSeen& Seen)
{
    for (int p = 0; p < Pages->PageCount(); ++p)
        if (Pages->Pages(p)->Caption() == QStringLiteral("Nastavení práv"))
            Pages->SetActivePageIndex(p);
    auto* frame = Window->findChild<TRightsFrame*>();
    auto treeShown = J.UntilTrue(QStringLiteral("the rights tree with „%1“").arg(Path.last()), [frame, Path] {
        return frame && frame->trvRights->isVisible() && TreeRow(frame->trvRights, Path) != nullptr;
    });
    co_await treeShown;
    TcrTreeView* tree = frame->trvRights;
    PVirtualNode row = TreeRow(tree, Path);
    tree->ScrollIntoView(row);
    auto scrolled = J.Pause(100);
    co_await scrolled;
    const QRect cell = tree->GetDisplayRect(row, 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
    J.Key(tree, Qt::Key_Space);
    auto ticked = J.UntilTrue(QStringLiteral("„%1“ ticked").arg(Path.last()), [tree, Path] {
        const PVirtualNode r = TreeRow(tree, Path);
        return r && (r->CheckState == csCheckedNormal || r->CheckState == csCheckedPressed);
    });
    co_await ticked;
    Seen = SeeRight(tree, TreeRow(tree, Path));
}

// "Systém → Administrace ...", once its users page lists the administrator
// (also when the list opens at a user after him).
TScript OpenAdministration(TJourney& J, TfrmSysAdmin*& Admin)
{
    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Administrace ...")});
    auto adminShown = J.Window(QStringLiteral("Administrace systému"));
    QWidget* admin = co_await adminShown;
    auto usersListed = J.UntilTrue(QStringLiteral("the users page's list"), [admin] {
        auto* users = admin->findChild<TUsersAdminFrame*>();
        const QStringList cells = users ? Cells(users->brwUsers) : QStringList();
        return cells.contains(QStringLiteral("ADMIN"));
    });
    co_await usersListed;
    Admin = qobject_cast<TfrmSysAdmin*>(admin);
}

// "Zavřít" of the administration, once it has gone.
TScript CloseAdministration(TJourney& J, TfrmSysAdmin* Admin)
{
    J.Click(Admin, QStringLiteral("sbtClose"));
    auto adminGone = J.Gone(QStringLiteral("Administrace systému"));
    co_await adminGone;
}

// Shows the administration's page of the frame class F.
template <class F>
F* ShowPage(TfrmSysAdmin* Admin)
{
    for (int i = 0; i < Admin->AdminFrames.size(); ++i)
        if (auto* f = qobject_cast<F*>(Admin->AdminFrames[i])) {
            Admin->ChangePage(i);
            return f;
        }
    return nullptr;
}

// Opens the user dialog for the user's row (Edit), looks at its pages, sets
// "Účet zablokován" to Lock and confirms.
TScript SetLock(TJourney& J, TfrmSysAdmin* Admin, QSize Screen, bool Lock, QStringList& Narrow)
{
    auto* users = ShowPage<TUsersAdminFrame>(Admin);
    auto usersShown = J.UntilTrue(QStringLiteral("the users page"), [users] { return users && users->isVisible(); });
    co_await usersShown;
    QAbstractItemView* view = users->brwUsers;
    ClickRowWith(view, cLogin);
    auto focused = J.UntilTrue(QStringLiteral("the user's row focused"), [users, view] {
        const QModelIndex at = view->currentIndex();
        if (users->FocusedUser() == 0 || !at.isValid())
            return false;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->index(at.row(), c).data().toString().trimmed() == cLogin)
                return true;
        return false;
    });
    co_await focused;
    J.Click(users->tlbTools->widgetForAction(users->actEditUser));
    auto editShown = J.Window(QStringLiteral("Oprava údajů uživatele"));
    QWidget* edit = co_await editShown;
    auto looked = LookAtEveryPage(J, edit, Screen, Narrow);
    co_await looked;
    auto* user = qobject_cast<TfrmUser*>(edit);
    EXPECT_EQ(user->edtLoginName->text(), cLogin) << "the dialog of the user clicked";
    user->pgcUserInfo->SetActivePageIndex(0);
    // A click on the box itself, at the start of the row it spans.
    if (user->chbLockAccount->isChecked() != Lock)
        QTest::mouseClick(user->chbLockAccount, Qt::LeftButton, {}, QPoint(8, user->chbLockAccount->height() / 2));
    auto set = J.UntilTrue(QStringLiteral("„Účet zablokován“ set"),
                           [user, Lock] { return user->chbLockAccount->isChecked() == Lock; });
    co_await set;
    J.Click(edit, QStringLiteral("OK"));
    auto editGone = J.Gone(QStringLiteral("Oprava údajů uživatele"));
    co_await editGone;
}

// The rights page: the holders of the right at Path, and the dialog that
// picks new holders looked at and cancelled.
TScript LookAtRightsPage(TJourney& J, TfrmSysAdmin* Admin, QSize Screen, QStringList Path, QStringList& Holders,
                         QStringList& Narrow)
{
    auto* rights = ShowPage<TRightsAdminFrame>(Admin);
    auto rightsShown = J.UntilTrue(QStringLiteral("the rights tree shown"), [rights, Path] {
        return rights && rights->isVisible() && TreeRow(rights->RightsFrame->trvRights, Path) != nullptr;
    });
    co_await rightsShown;
    TcrTreeView* tree = rights->RightsFrame->trvRights;
    tree->ScrollIntoView(TreeRow(tree, Path));
    auto scrolled = J.Pause(100);
    co_await scrolled;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->GetDisplayRect(TreeRow(tree, Path), 0).center());
    auto held = J.UntilTrue(QStringLiteral("the right's holders"), [rights] {
        return rights->sbtAdd->isEnabled() && !Cells(rights->JustifFrame).isEmpty();
    });
    co_await held;
    Holders = Cells(rights->JustifFrame);
    J.Click(rights->sbtAdd);
    auto pickShown = J.Window(QStringLiteral("Vybrat oprávněné uživatele/skupiny"));
    QWidget* pick = co_await pickShown;
    auto offered = J.UntilTrue(QStringLiteral("the holders offered"), [pick] { return !Cells(pick).isEmpty(); });
    co_await offered;
    auto looked = LookAtEveryPage(J, pick, Screen, Narrow);
    co_await looked;
    J.Click(pick, QStringLiteral("sbtCancel"));
    auto pickGone = J.Gone(QStringLiteral("Vybrat oprávněné uživatele/skupiny"));
    co_await pickGone;
}

// "Systém → Deník uživatelů  ...": its cells, once a line names the
// administrator; closed again.
TScript ReadUsersLog(TJourney& J, QStringList& LogCells)
{
    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Deník uživatelů  ...")});
    auto logShown = J.Window(QStringLiteral("Deník uživatelů"));
    QWidget* log = co_await logShown;
    auto listed = J.UntilTrue(QStringLiteral("the users log's lines"),
                              [log] { return Cells(log).contains(QStringLiteral("Správce")); }, 5000);
    co_await listed;
    LogCells = Cells(log);
    J.Key(log, Qt::Key_Escape);
    auto logGone = J.Gone(QStringLiteral("Deník uživatelů"));
    co_await logGone;
}

struct TSeen
{
    QString AdminStatus;
    QStringList LogCells;
    QStringList UsersCells;
    TRightSeen UserRight;
    TRightSeen GroupRight;
    QStringList GroupRightPath;
    QStringList Members;
    QStringList Holders;
    QString Refused;
    QStringList HoldersAgain;
    QStringList MembersAgain;
    QString UserStatus;
    bool UserHasLog = false;
    QStringList UserLogCells;
    QStringList Narrow;
};

TEST(AccountAdministrationJourney, AnAdministratorLocksAndUnlocksAUserWithRightsGivenByName)
{
    TJourney j;
    TSeen seen;
    const QSize small(1024, 768), large(1600, 1000);

    // The administrator on the smaller screen: the user, the group, their
    // rights, the membership and the lock.
    const int first = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword, cAdminPassword);
        co_await loggedIn;
        TJourney::MainWindow()->resize(small);
        auto named = J.UntilTrue(QStringLiteral("the status bar naming the user"), [] { return !StatusUser().isEmpty(); });
        co_await named;
        seen.AdminStatus = StatusUser();

        TfrmSysAdmin* admin = nullptr;
        auto adminOpen = OpenAdministration(J, admin);
        co_await adminOpen;
        auto adminLooked = LookAtEveryPage(J, admin, small, seen.Narrow);
        co_await adminLooked;

        // The user, with the right to read the users' log.
        auto* users = ShowPage<TUsersAdminFrame>(admin);
        auto usersShown = J.UntilTrue(QStringLiteral("the users page"), [users] { return users && users->isVisible(); });
        co_await usersShown;
        J.Click(users->tlbTools->widgetForAction(users->actAddUser));
        auto userShown = J.Window(QStringLiteral("Založení nového uživatele"));
        QWidget* user = co_await userShown;
        J.Type(user, QStringLiteral("edtLoginName"), cLogin);
        J.Type(user, QStringLiteral("cbeName"), cName);
        auto userLooked = LookAtEveryPage(J, user, small, seen.Narrow);
        co_await userLooked;
        auto userRight = GiveRight(J, user, qobject_cast<TfrmUser*>(user)->pgcUserInfo, cUserRight, seen.UserRight);
        co_await userRight;
        J.Click(user, QStringLiteral("OK"));
        auto userGone = J.Gone(QStringLiteral("Založení nového uživatele"));
        co_await userGone;
        auto added = J.UntilTrue(QStringLiteral("the new user in the list"),
                                 [users] { return Cells(users).contains(cLogin); });
        co_await added;
        seen.UsersCells = Cells(users);

        // The group, with the user as its member and a right of its own:
        // the first right of the first section after "Systém", by its name.
        auto* groups = ShowPage<TGroupsAdminFrame>(admin);
        auto groupsShown = J.UntilTrue(QStringLiteral("the groups page"), [groups] { return groups && groups->isVisible(); });
        co_await groupsShown;
        J.Click(groups->tlbTools->widgetForAction(groups->actAddGroup));
        auto groupShown = J.Window(QStringLiteral("Založení nové skupiny uživatelů"));
        QWidget* groupWindow = co_await groupShown;
        auto* group = qobject_cast<TfrmGroup*>(groupWindow);
        J.Type(groupWindow, QStringLiteral("edtName"), cGroup);
        J.Type(groupWindow, QStringLiteral("edtDescription"), QStringLiteral("Rozbory nehod"));
        auto groupLooked = LookAtEveryPage(J, groupWindow, small, seen.Narrow);
        co_await groupLooked;
        group->pgcGroupInfo->SetActivePageIndex(1);
        auto offered = J.UntilTrue(QStringLiteral("the user offered as a member"), [group] {
            return group->lsbUsers->isVisible() && !group->lsbUsers->findItems(cName, Qt::MatchContains).isEmpty();
        });
        co_await offered;
        {
            QListWidgetItem* item = group->lsbUsers->findItems(cName, Qt::MatchContains).first();
            QTest::mouseClick(group->lsbUsers->viewport(), Qt::LeftButton, {},
                              group->lsbUsers->visualItemRect(item).center());
        }
        auto addEnabled = J.UntilTrue(QStringLiteral("the member button enabled"), [group] { return group->sbtAddUsers->isEnabled(); });
        co_await addEnabled;
        J.Click(group->sbtAddUsers);
        auto member = J.UntilTrue(QStringLiteral("the user among the members"), [group] {
            return !group->lsbIsMember->findItems(cName, Qt::MatchContains).isEmpty();
        });
        co_await member;
        for (int i = 0; i < group->lsbIsMember->count(); ++i)
            seen.Members << group->lsbIsMember->item(i)->text();
        {
            // The group's right: the first one of the section after "Systém".
            group->pgcGroupInfo->SetActivePageIndex(2);
            auto treeShown = J.UntilTrue(QStringLiteral("the group's rights tree"),
                                         [group] { return group->RightsFrame->trvRights->isVisible(); });
            co_await treeShown;
            TcrTreeView* tree = group->RightsFrame->trvRights;
            PVirtualNode root = TreeRow(tree, {QStringLiteral("Všechna práva")});
            tree->SetExpanded(root, true);
            for (PVirtualNode s = tree->GetFirstChild(root); s; s = tree->GetNextSibling(s))
                if (tree->Text(s, 0) != QStringLiteral("Systém") && tree->GetFirstChild(s) &&
                    !tree->GetFirstChild(tree->GetFirstChild(s))) {
                    seen.GroupRightPath = {QStringLiteral("Všechna práva"), tree->Text(s, 0),
                                           tree->Text(tree->GetFirstChild(s), 0)};
                    break;
                }
        }
        if (seen.GroupRightPath.isEmpty())
            seen.GroupRightPath = cUserRight;
        auto groupRight = GiveRight(J, groupWindow, group->pgcGroupInfo, seen.GroupRightPath, seen.GroupRight);
        co_await groupRight;
        J.Click(groupWindow, QStringLiteral("OK"));
        auto groupGone = J.Gone(QStringLiteral("Založení nové skupiny uživatelů"));
        co_await groupGone;

        // The rights page names the user among the right's holders.
        auto rightsLooked = LookAtRightsPage(J, admin, small, cUserRight, seen.Holders, seen.Narrow);
        co_await rightsLooked;

        // The lock.
        auto locked = SetLock(J, admin, small, true, seen.Narrow);
        co_await locked;
        auto adminClosed = CloseAdministration(J, admin);
        co_await adminClosed;

        auto logRead = ReadUsersLog(J, seen.LogCells);
        co_await logRead;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(seen.AdminStatus, QStringLiteral("Správce"));
    EXPECT_TRUE(seen.LogCells.contains(QStringLiteral("Správce"))) << seen.LogCells.join(u'|').toStdString();
    for (const QString& c : seen.LogCells)
        EXPECT_FALSE(c.startsWith(QStringLiteral("neznámý"))) << c.toStdString();
    EXPECT_TRUE(seen.UsersCells.contains(cLogin));
    // The rights as the trees show them: whole names, wide enough, ticked.
    for (const auto& [right, path] : {std::pair{seen.UserRight, cUserRight}, std::pair{seen.GroupRight, seen.GroupRightPath}}) {
        EXPECT_EQ(right.Text, path.last());
        EXPECT_TRUE(right.Checked) << right.Text.toStdString();
        EXPECT_GE(right.CellWidth, right.TextWidth) << right.Text.toStdString();
        EXPECT_GE(right.ColumnWidth, right.TextWidth) << right.Text.toStdString();
    }
    EXPECT_NE(seen.GroupRightPath, cUserRight) << "a right of another section than the user's";
    EXPECT_TRUE(std::any_of(seen.Members.begin(), seen.Members.end(), [](const QString& m) { return m.contains(cName); }))
        << seen.Members.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(seen.Holders.begin(), seen.Holders.end(), [](const QString& h) { return h.contains(cName) || h == cLogin; }))
        << seen.Holders.join(u'|').toStdString();

    // The locked user tries; the administrator logs in instead on the larger
    // screen, looks at the group and unlocks the user.
    const int second = j.Run([&](TJourney& J) -> TScript {
        auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
        QWidget* login = co_await loginShown;
        J.Type(login, QStringLiteral("edtLoginName"), cLogin);
        J.Type(login, QStringLiteral("edtPassword"), QString());
        J.Click(login, QStringLiteral("OK"));
        auto refused = J.Until(QStringLiteral("the login refused"), [&seen]() -> QWidget* {
            auto* again = qobject_cast<TfrmAppLogin*>(TJourney::ShownWindow(QStringLiteral("Přihlášení uživatele")));
            if (again && !again->StatusPnl->text().isEmpty()) {
                seen.Refused = again->StatusPnl->text();
                return again;
            }
            return nullptr;
        });
        login = co_await refused;
        J.Type(login, QStringLiteral("edtLoginName"), QStringLiteral("ADMIN"));
        auto adminIn = J.LogIn(cAdminPassword);
        co_await adminIn;
        TJourney::MainWindow()->resize(large);
        TfrmSysAdmin* admin = nullptr;
        auto adminOpen = OpenAdministration(J, admin);
        co_await adminOpen;
        auto adminLooked = LookAtEveryPage(J, admin, large, seen.Narrow);
        co_await adminLooked;

        auto* groups = ShowPage<TGroupsAdminFrame>(admin);
        auto groupsShown = J.UntilTrue(QStringLiteral("the groups page"), [groups] {
            return groups && groups->isVisible() && Cells(groups).contains(cGroup);
        });
        co_await groupsShown;
        ClickRowWith(groups->brwGroups, cGroup);
        auto groupFocused = J.Pause(100);
        co_await groupFocused;
        J.Click(groups->tlbTools->widgetForAction(groups->actEditGroup));
        auto groupShown = J.Window(QStringLiteral("Oprava údajů skupiny uživatelů"));
        QWidget* groupWindow = co_await groupShown;
        auto* group = qobject_cast<TfrmGroup*>(groupWindow);
        auto groupLooked = LookAtEveryPage(J, groupWindow, large, seen.Narrow);
        co_await groupLooked;
        for (int i = 0; group && i < group->lsbIsMember->count(); ++i)
            seen.MembersAgain << group->lsbIsMember->item(i)->text();
        J.Click(groupWindow, QStringLiteral("btnCancel"));
        auto groupGone = J.Gone(QStringLiteral("Oprava údajů skupiny uživatelů"));
        co_await groupGone;

        auto rightsLooked = LookAtRightsPage(J, admin, large, seen.GroupRightPath, seen.HoldersAgain, seen.Narrow);
        co_await rightsLooked;
        auto unlocked = SetLock(J, admin, large, false, seen.Narrow);
        co_await unlocked;
        auto adminClosed = CloseAdministration(J, admin);
        co_await adminClosed;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(second, 0);
    EXPECT_EQ(seen.Refused, LoginRuleAnswer(TLoginRule::Locked).Text);
    EXPECT_TRUE(std::any_of(seen.MembersAgain.begin(), seen.MembersAgain.end(),
                            [](const QString& m) { return m.contains(cName); }))
        << seen.MembersAgain.join(u'|').toStdString();
    EXPECT_TRUE(seen.HoldersAgain.contains(cGroup)) << seen.HoldersAgain.join(u'|').toStdString();

    // Unlocked, the user logs in, sets his own password, is named in the
    // status bar, and reads the users' log by the right he was given.
    const int third = j.Run([&](TJourney& J) -> TScript {
        auto loginShown = J.Window(QStringLiteral("Přihlášení uživatele"));
        QWidget* login = co_await loginShown;
        J.Type(login, QStringLiteral("edtLoginName"), cLogin);
        auto loggedIn = J.LogIn(QString(), cUserPassword);
        co_await loggedIn;
        auto named = J.UntilTrue(QStringLiteral("the status bar naming the user"), [] { return !StatusUser().isEmpty(); });
        co_await named;
        seen.UserStatus = StatusUser();
        QAction* log = TJourney::MenuItem({QStringLiteral("Systém"), QStringLiteral("Deník uživatelů  ...")});
        seen.UserHasLog = log && log->isVisible() && log->isEnabled();
        if (seen.UserHasLog) {
            auto logRead = ReadUsersLog(J, seen.UserLogCells);
            co_await logRead;
        }
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(third, 0);
    EXPECT_EQ(seen.UserStatus, cName);
    EXPECT_TRUE(seen.UserHasLog) << "the right given in the tree";
    for (const QString& c : seen.UserLogCells)
        EXPECT_FALSE(c.startsWith(QStringLiteral("neznámý"))) << c.toStdString();
    EXPECT_TRUE(seen.Narrow.isEmpty()) << seen.Narrow.join(u'\n').toStdString();
}

// "Import uživatelů" → "ze služby Active Directory ..." of the users page:
// the import's dialog once its list is filled.
TScript OpenDirectoryImport(TJourney& J, TUsersAdminFrame* Users, TfrmImportFromActiveDirectory*& Import)
{
    J.Click(Users->findChild<QToolButton*>(QStringLiteral("tbtImportUsers")));
    auto menuShown = J.UntilTrue(QStringLiteral("the import menu"), [Users] { return Users->mnuImportUsers->isVisible(); });
    co_await menuShown;
    // The click runs after the script suspends: the item opens a modal
    // dialog of its own.
    QTimer::singleShot(0, Users->mnuImportUsers, [menu = Users->mnuImportUsers, item = Users->actImportFromActiveDirectory] {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    auto shown = J.Until(QStringLiteral("the directory's accounts"), []() -> QWidget* {
        auto* d = qobject_cast<TfrmImportFromActiveDirectory*>(TJourney::ShownWindow(QStringLiteral("Active Directory")));
        return d && d->trvUsers->RootNode()->ChildCount() > 0 ? d : nullptr;
    });
    Import = qobject_cast<TfrmImportFromActiveDirectory*>(co_await shown);
}

// The accounts of the import's list with "+" for a ticked one, in order.
QStringList Ticked(TfrmImportFromActiveDirectory* Import)
{
    QStringList out;
    for (const auto& n : Import->trvUsers->RootNode()->Children)
        out << Import->Account(n.get())->LoginName() + (n->CheckState == csCheckedNormal ? u"+" : u"");
    return out;
}

struct TDirectorySeen
{
    QString Header;
    QStringList Before;
    QStringList AfterSpace;
    QStringList Report;
    QString Hint;
    QString AdminHint;
    QStringList Narrow;
};

TEST(AccountAdministrationJourney, AnAdministratorImportsAccountsOfTheDirectoryAndLearnsTheyCannotLogInYet)
{
    SlapdServer directory(karbo::test::DirectoryLdif());
    ASSERT_TRUE(directory.Started()) << directory.Error().toStdString();
    LdapClientEnvironment env(directory.PlainUri(), QLatin1String(SlapdServer::Base), directory.CaFile());
    TJourney j;
    TDirectorySeen seen;
    const QSize small(1024, 768), large(1600, 1000);
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword, cAdminPassword);
        co_await loggedIn;
        TJourney::MainWindow()->resize(small);
        TfrmSysAdmin* admin = nullptr;
        auto adminOpen = OpenAdministration(J, admin);
        co_await adminOpen;
        auto* users = ShowPage<TUsersAdminFrame>(admin);

        // Looked at on the smaller screen and left with "Návrat".
        TfrmImportFromActiveDirectory* import = nullptr;
        auto firstOpen = OpenDirectoryImport(J, users, import);
        co_await firstOpen;
        auto looked = LookAtEveryPage(J, import, small, seen.Narrow);
        co_await looked;
        J.Click(import->sbtCancel);
        auto cancelled = J.Gone(QStringLiteral("Active Directory"));
        co_await cancelled;

        // On the larger screen: the header, the boxes, the space bar.
        auto secondOpen = OpenDirectoryImport(J, users, import);
        co_await secondOpen;
        auto lookedLarge = LookAtEveryPage(J, import, large, seen.Narrow);
        co_await lookedLarge;
        seen.Header = import->trvUsers->header()->isVisible()
                          ? import->trvUsers->model()->headerData(0, Qt::Horizontal).toString()
                          : QString();
        seen.Before = Ticked(import);
        // "batch" is the operator's account: a click on its row and the
        // space bar leave it out.
        TcrTreeView* tree = import->trvUsers;
        for (const auto& n : tree->RootNode()->Children)
            if (import->Account(n.get())->LoginName() == QStringLiteral("batch"))
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->GetDisplayRect(n.get(), 1).center());
        J.Key(tree, Qt::Key_Space);
        auto unticked = J.UntilTrue(QStringLiteral("„batch“ left out"),
                                    [import] { return Ticked(import).contains(QStringLiteral("batch")); });
        co_await unticked;
        seen.AfterSpace = Ticked(import);
        J.Click(import->sbtStart);
        auto ended = J.UntilTrue(QStringLiteral("the import's report"), [] { return journey::EndedProgressWindow() != nullptr; });
        co_await ended;
        if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
            for (int i = 0; i < progress->MessageCount(); ++i)
                seen.Report << progress->MessageText(i);
            J.Click(progress->sbtClose);
        }
        auto listed = J.UntilTrue(QStringLiteral("the imported accounts in the users' list"),
                                  [users] { return Cells(users->brwUsers).contains(QStringLiteral("svoboda")); });
        co_await listed;
        // The hint a person reads over each account's row.
        const QAbstractItemModel* model = users->brwUsers->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString cell = model->index(r, c).data().toString().trimmed();
                if (cell == QStringLiteral("svoboda"))
                    seen.Hint = model->index(r, c).data(Qt::ToolTipRole).toString();
                if (cell == QStringLiteral("ADMIN"))
                    seen.AdminHint = model->index(r, c).data(Qt::ToolTipRole).toString();
            }
        auto adminClosed = CloseAdministration(J, admin);
        co_await adminClosed;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.Header, QStringLiteral("Přihlašovací jméno"));
    EXPECT_EQ(seen.Before, (QStringList{"a*+", "ab+", "batch+", "novak+", "svoboda+"}));
    EXPECT_EQ(seen.AfterSpace, (QStringList{"a*+", "ab+", "batch", "novak+", "svoboda+"}));
    EXPECT_TRUE(seen.Report.join(u'|').contains(QStringLiteral("Importovaní uživatelé (4)"))) << seen.Report.join(u'|').toStdString();
    EXPECT_EQ(seen.Hint, usersadmin::SystemLoginHint());
    EXPECT_FALSE(seen.AdminHint.contains(usersadmin::SystemLoginHint()));
    EXPECT_TRUE(seen.Narrow.isEmpty()) << seen.Narrow.join(u'\n').toStdString();
}

} // namespace accountadministrationjourney
