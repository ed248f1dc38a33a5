// The lists for choosing users and user information over a real store of
// the embedded server, and the name dialog: what the selection starts with,
// what comes back, that disabled users keep their state, that the copy holds
// no password forms, the kind filter and the lists' images.
#include "kernel/users/gui/UsersBrowsers.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/display/MapInterface.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/server/AscFixture.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/JustifFrame.h"
#include "kernel/users/gui/RightsFrame.h"
#include "kernel/users/RightsObj.h"
#include "support/LogCapture.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/users/gui/UsersBrowser.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/users/GroupsFile.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace usersbrowserstest {

using namespace asctest;

// The two fixed identifiers belong to users that SetUp adds itself. The administrator's identifier
// comes from the server at login, so tests that need it use AdminId and cannot write it into a
// constant case table.
constexpr uint32_t PepaId = 50;
constexpr uint32_t JanaId = 51;

// Runs the choosing lists on a real client. SetUp logs in, adds two users, puts a working
// administration into the global Map and leaves the dialog hook to Answer. A test first calls
// Answer, then the static MultiSelect or Select, and at last checks Shown and the value the call
// gave back.
class UsersBrowsers : public AscFixture
{
protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        AdminId = LoginAdmin(asc);
        // ASSERT leaves SetUp at once when the login failed. The identifier is needed further
        // down, where Sys is activated for this user.
        ASSERT_NE(AdminId, 0u);
        // The rows go straight into the stored table because a password form must really be there.
        // Only then does an empty HPassword in the shown selection prove that the list dropped it,
        // and not merely that nothing was stored.
        for (const auto& [id, login, last] : {std::tuple{PepaId, "PEPA", "Novák"}, std::tuple{JanaId, "JANA", "Malá"}})
            AddRow(cUsersTable, {{"UserID", id}, {"LoginName", login}, {"LastName", QString::fromUtf8(last)},
                                 {"HPassword", "tajny-tvar"}});
        // The previous Map is kept and a new one built from the same client that Sys receives, so
        // the lists and the administration work on one database. Activate comes last, when Map
        // knows the client, the database manager and Sys.
        FSavedMap = Map;
        Map = std::make_shared<TMapInterface>();
        Map->SetAsc(Clients[0].Asc);
        Map->SetIda(Clients[0].Ida);
        Sys = std::make_shared<TSysAdminMgr>(Clients[0].Ida, Clients[0].Asc);
        Map->SetSysAdmin(Sys);
        Sys->Activate(AdminId);
        FSavedExec = TAplikRes::ExecDialog;
    }
    // Undoes SetUp backwards. The hook goes first because the installed function captures this
    // fixture. Map and Sys are let go before AscFixture takes down the client and the database
    // manager they were built with.
    void TearDown() override
    {
        TAplikRes::ExecDialog = FSavedExec;
        Map = FSavedMap;
        Sys.reset();
        AscFixture::TearDown();
    }
    // Adds one record from column and value pairs, past the users' table file. A failed ASSERT
    // returns only from this helper; the test is marked as failed, but the caller runs on.
    void AddRow(const QString& Table, std::initializer_list<std::pair<const char*, QVariant>> Values)
    {
        IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), Clients[0].Asc->GetCfgDbName(), Table, QString());
        ASSERT_TRUE(t) << Table.toStdString();
        TTableRecord r(t);
        for (const auto& v : Values)
            r.Set(QLatin1String(v.first), v.second);
        ASSERT_TRUE(t->RecordAdd(r.Data())) << t->GetLastErrorText().toStdString();
    }
    // What the shown list held, then Act on the form, then OK or Cancel.
    struct TShownList
    {
        QString Caption;
        // Answer's hook appends to the lists and does not clear them, while Caption and Rows are
        // overwritten. A test that opens two dialogs and checks Selection after the second would
        // find the rows of both.
        QList<uint32_t> Selection;
        QStringList Passwords;
        QList<uint32_t> DisabledRows;
        int Rows = 0;
    };
    // Replaces the modal run of the dialog, so it has to be called before the function that opens
    // the list. The hook then runs inside that call and stays installed until the next Answer or
    // TearDown. Key is the identifier's column: UserID for users, ID for the information list.
    void Answer(const QString& Key, bool Ok, std::function<void(TbrwMulti&)> Act = {})
    {
        TAplikRes::ExecDialog = [this, Key, Ok, Act](QDialog& d) {
            // A dialog of another class is answered as cancelled, so an unexpected window makes
            // the tested call fail and does not block the run. Both returns are cast to int
            // because a lambda without a declared return type must return one type everywhere.
            auto* form = dynamic_cast<TbrwMulti*>(&d);
            if (!form)
                return int(QDialog::Rejected);
            // The form is shown and the pending events are handled before anything is read, so
            // work queued by showing it is finished when the rows are counted.
            form->show();
            QApplication::processEvents();
            Shown.Caption = form->windowTitle();
            // The selection table is walked from its first record. A form that gives no such
            // table, or an empty one, simply leaves Selection empty, because the loop's condition
            // checks the pointer before calling First.
            const IidaDataSourcePtr sel = form->SelectTable();
            for (bool more = sel && sel->First(); more; more = sel->Next())
                if (TidaRecordBuffer rec(sel); sel->RecordRead(rec.Data(), false)) {
                    Shown.Selection << sel->GetTrueValue(rec.Data(), Key).toUInt();
                    if (Key == QLatin1String("UserID"))
                        Shown.Passwords << sel->GetTrueValue(rec.Data(), QStringLiteral("HPassword")).toString();
                }
            TidaBrowser* grid = form->IdaBrowser;
            Shown.Rows = grid->RecordCount();
            const IidaDataSourcePtr source = grid->DataSource();
            TidaRecordBuffer row(source);
            // Disabled is a state of the tree node and not of the record, so the nodes are walked
            // here and each node's record is fetched to learn its identifier. The buffer is made
            // for the grid's own source, not for the selection table.
            for (PVirtualNode n = grid->GetFirst(); n; n = grid->GetNext(n))
                if (n->Disabled && grid->GetRecord(n, row.Data()))
                    Shown.DisabledRows << source->GetTrueValue(row.Data(), Key).toUInt();
            // Act runs after the snapshot was taken. Shown therefore describes the list as it
            // opened, and what Act changes can be seen only in the value the tested call gives
            // back.
            if (Act)
                Act(*form);
            return int(Ok ? QDialog::Accepted : QDialog::Rejected);
        };
    }

    uint32_t AdminId = 0;
    std::shared_ptr<TSysAdminMgr> Sys;
    TShownList Shown;
    TShownMessages Messages;

private:
    IMapInterfacePtr FSavedMap;
    std::function<int(QDialog&)> FSavedExec;
};

TEST_F(UsersBrowsers, TheInitialUsersAreMarkedWithoutTheirPasswordFormsAndComeBack)
{
    // Of the two identifiers 51 is stored and 999 is not. The selection opens with 51 alone, and
    // after OK the caller's list is replaced by {51}, so the unknown identifier is gone from it as
    // well.
    QList<uint32_t> users{JanaId, 999};
    Answer(QStringLiteral("UserID"), true);
    ASSERT_TRUE(TbrwUsers::MultiSelect(users));
    EXPECT_EQ(Shown.Caption, QStringLiteral("Seznam uživatelů"));
    EXPECT_EQ(Shown.Selection, QList<uint32_t>{JanaId}) << "an identifier that no longer exists is not copied";
    // The expected list has exactly one empty string: one row was read and its password column was
    // empty, though SetUp stored a value for that user. An empty list would mean that no row had
    // been read at all.
    EXPECT_EQ(Shown.Passwords, QStringList{QString()});
    EXPECT_EQ(users, QList<uint32_t>{JanaId});
}

// With no identifier given nothing is marked, although three users are stored. The hook answers
// Cancel, so MultiSelect returns false and the list passed in stays empty.
TEST_F(UsersBrowsers, AnEmptyInitialListShowsAnEmptySelectionAndCancelKeepsTheCallersList)
{
    QList<uint32_t> users;
    Answer(QStringLiteral("UserID"), false);
    EXPECT_FALSE(TbrwUsers::MultiSelect(users));
    EXPECT_TRUE(Shown.Selection.isEmpty());
    EXPECT_TRUE(users.isEmpty());
}

// Which users start marked, which are disabled, and whether the user marks
// everything in the list.
struct TDisabledCase
{
    const char* Name;
    QList<uint32_t> Initial;
    bool MarkAll;
    // Holds only the identifiers known at compile time. When everything is marked the
    // administrator is chosen too, and the test puts AdminId in front of this list before
    // comparing.
    QList<uint32_t> Expected;
};

// GoogleTest finds this function by the parameter's type and prints the case's name. Without it a
// failure would show the bytes of the structure.
void PrintTo(const TDisabledCase& C, std::ostream* Os) { *Os << C.Name; }

// The parameter comes in through WithParamInterface because UsersBrowsers is already a test
// fixture. TestWithParam would bring in the testing::Test base a second time.
class UsersBrowsersDisabled : public UsersBrowsers, public testing::WithParamInterface<TDisabledCase>
{
};

TEST_P(UsersBrowsersDisabled, ADisabledUserKeepsTheStateHeCameWith)
{
    const TDisabledCase& c = GetParam();
    QList<uint32_t> users = c.Initial;
    // Calls the handler of the select-all command directly, as if the user had chosen it. With
    // {51} at the start the result is the administrator and 51, user 50 staying out; with {50} it
    // is the administrator, 50 and 51.
    Answer(QStringLiteral("UserID"), true, [&](TbrwMulti& Form) {
        if (c.MarkAll)
            Form.mniSelectAllClick();
    });
    ASSERT_TRUE(TbrwUsers::MultiSelect(users, {PepaId}));
    // User 50 is the one disabled row in all three cases, also when he was not in the initial
    // list. Disabling freezes his mark and does not hide him.
    EXPECT_EQ(Shown.DisabledRows, QList<uint32_t>{PepaId});
    QList<uint32_t> expected = c.Expected;
    if (c.MarkAll)
        expected.prepend(AdminId);
    EXPECT_EQ(users, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UsersBrowsersDisabled,
                         testing::Values(TDisabledCase{"InTheInitialList", {PepaId, JanaId}, false, {PepaId, JanaId}},
                                         TDisabledCase{"MarkAllLeavesHimOut", {JanaId}, true, {JanaId}},
                                         TDisabledCase{"MarkAllKeepsHimIn", {PepaId}, true, {PepaId, JanaId}}),
                         [](const testing::TestParamInfo<TDisabledCase>& I) { return std::string(I.param.Name); });

// OK without any action returns the row the list opened on, which is the user passed in. After
// Cancel the variable must keep its value; a different user is used there, so the first answer
// cannot be mistaken for it.
TEST_F(UsersBrowsers, TheSingleChoiceAnswersTheUserTheListStoodOn)
{
    uint32_t user = JanaId;
    Answer(QStringLiteral("UserID"), true);
    EXPECT_TRUE(TbrwUsers::Select(user));
    EXPECT_EQ(user, JanaId);
    Answer(QStringLiteral("UserID"), false);
    uint32_t kept = PepaId;
    EXPECT_FALSE(TbrwUsers::Select(kept));
    EXPECT_EQ(kept, PepaId);
}

TEST_F(UsersBrowsers, TheUsersListsImagesFollowTheDisplayValues)
{
    const IUsersFilePtr users = TUsersFile::Open(false);
    ASSERT_TRUE(users);
    const IidaDataSourcePtr source = users->GetDataSource();
    TidaRecordBuffer rec(source);
    // The key given to the searches below is a user identifier, so the index by UserID is made
    // active first.
    source->SetActiveIndex(QStringLiteral("UserID"));
    ASSERT_TRUE(source->RecordFindF({QVariant::fromValue(AdminId)}, rec.Data(), false));
    // The expected image is derived from the value the source gives for the same record: 70 for
    // true, 0 for false. The test thus ties the picture to the value and does not depend on who is
    // logged in. A column without images, such as LoginName, answers -1.
    EXPECT_EQ(TbrwUsers::CellImage(source, rec.Data(), QStringLiteral("ActiveUser")),
              source->GetTrueValue(rec.Data(), QStringLiteral("ActiveUser")).toBool() ? 70 : 0);
    ASSERT_TRUE(source->RecordFindF({QVariant::fromValue(PepaId)}, rec.Data(), false));
    EXPECT_EQ(TbrwUsers::CellImage(source, rec.Data(), QStringLiteral("IsMember")), 0) << "a member of no group";
    EXPECT_EQ(TbrwUsers::CellImage(source, rec.Data(), QStringLiteral("IndividualRights")), 0);
    EXPECT_EQ(TbrwUsers::CellImage(source, rec.Data(), QStringLiteral("LoginName")), -1);
}

struct TKindsCase
{
    const char* Name;
    QList<TUserInfoKind> Kinds;
    const char* Filter;
};

void PrintTo(const TKindsCase& C, std::ostream* Os) { *Os << C.Name; }

class UsersInfoKinds : public testing::TestWithParam<TKindsCase>
{
};

// KindFilter is a pure function, so these cases run without a server. The server kind alone gives
// "Kind in (2)", users with groups give "Kind in (0;1)" with a semicolon between the numbers, and
// all five kinds give an empty text, since nothing has to be hidden then.
TEST_P(UsersInfoKinds, TheFilterNamesTheShownKinds)
{
    TUserInfoKinds kinds;
    for (TUserInfoKind k : GetParam().Kinds)
        kinds.Include(k);
    EXPECT_EQ(TbrwUsersInfoDlg::KindFilter(kinds), QString::fromUtf8(GetParam().Filter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsersInfoKinds,
    testing::Values(TKindsCase{"Servers", {uikServer}, "Kind in (2)"},
                    TKindsCase{"UsersAndGroups", {uikUser, uikGroup}, "Kind in (0;1)"},
                    TKindsCase{"AllFive", {uikUser, uikGroup, uikServer, uikOwner, uikOperator}, ""}),
    [](const testing::TestParamInfo<TKindsCase>& I) { return std::string(I.param.Name); });

TEST_F(UsersBrowsers, TheInformationListShowsOnlyTheKindAskedForAndReturnsItsEntries)
{
    const IUsersInfoFilePtr info = TUsersInfoFile::Open(false);
    ASSERT_TRUE(info);
    TUserInfoRec server;
    server.Kind = uikServer;
    // Both entries get the same ID and differ in kind alone. If the list ignored the kind, the
    // user's entry would show up beside the server's and be counted below.
    server.ID = PepaId;
    server.Name = QStringLiteral("Server Brno");
    ASSERT_TRUE(info->RecordWrite(server));
    TUserInfoRec user;
    user.Kind = uikUser;
    user.ID = PepaId;
    user.Name = QStringLiteral("Josef Novák");
    ASSERT_TRUE(info->RecordWrite(user));
    QList<uint32_t> ids{PepaId};
    // Starts at -1, and the hook sets it to 0 before counting. A final 0 therefore also proves
    // that the list was opened. The counter holds the visible entries whose kind is not uikServer.
    int kindsShown = -1;
    // Must come before MultiSelect, which reaches the real list only through the function
    // installed here.
    InstallUsersBrowser();
    Answer(QStringLiteral("ID"), true, [&](TbrwMulti& Form) {
        const IidaDataSourcePtr source = Form.IdaBrowser->DataSource();
        TidaRecordBuffer rec(source);
        kindsShown = 0;
        for (bool more = source->First(); more; more = source->Next())
            if (source->RecordRead(rec.Data(), false) &&
                source->GetTrueValue(rec.Data(), QStringLiteral("Kind")).toInt() != int(uikServer))
                ++kindsShown;
    });
    ASSERT_TRUE(TbrwUsersInfo::MultiSelect(uikServer, ids)) << "through the seam start-up installs";
    EXPECT_EQ(Shown.Caption, QStringLiteral("Informační seznam"));
    EXPECT_EQ(kindsShown, 0) << "entries of other kinds are hidden";
    EXPECT_EQ(ids, QList<uint32_t>{PepaId});
    // The filter is gone afterwards.
    const IidaDataSourcePtr all = info->GetDataSource();
    EXPECT_FALSE(all->GetFiltered());
}

// No entry is stored for this test. CellImage works from a record buffer, so one nulled buffer is
// changed column by column and asked again after each change.
TEST_F(UsersBrowsers, TheInformationListsImagesByKindDeletionAndTheActiveUser)
{
    const IUsersInfoFilePtr info = TUsersInfoFile::Open(false);
    ASSERT_TRUE(info);
    const IidaDataSourcePtr source = info->GetDataSource();
    TidaRecordBuffer rec(source);
    source->RecordNull(rec.Data());
    // The position in the array is the numeric value of the kind, so kind 2, the server, must give
    // 158. The column is asked for as "kind" though it was set as "Kind", which also shows that
    // case does not matter in the name.
    const int images[] = {126, 127, 158, 466, 505};
    for (int k = 0; k < 5; ++k) {
        source->SetValue(rec.Data(), QStringLiteral("Kind"), k);
        EXPECT_EQ(TbrwUsersInfoDlg::CellImage(source, rec.Data(), QStringLiteral("kind"), 7), images[k]) << k;
    }
    // The loop left the kind at 4, so it is set back to a user before the ActiveUser image is
    // asked for. The last argument is the logged-in user: 7 matches the entry's ID and gives 70, 8
    // does not and gives 0.
    source->SetValue(rec.Data(), QStringLiteral("Kind"), int(uikUser));
    source->SetValue(rec.Data(), QStringLiteral("ID"), 7u);
    EXPECT_EQ(TbrwUsersInfoDlg::CellImage(source, rec.Data(), QStringLiteral("ActiveUser"), 7), 70);
    EXPECT_EQ(TbrwUsersInfoDlg::CellImage(source, rec.Data(), QStringLiteral("ActiveUser"), 8), 0);
    EXPECT_EQ(TbrwUsersInfoDlg::CellImage(source, rec.Data(), QStringLiteral("DeleteTime"), 7), 0);
    // A null deletion time gave 0 just above; any set time marks the entry as deleted and gives
    // 155.
    source->SetValue(rec.Data(), QStringLiteral("DeleteTime"), 45000.5);
    EXPECT_EQ(TbrwUsersInfoDlg::CellImage(source, rec.Data(), QStringLiteral("DeleteTime"), 7), 155);
}

// --- the name dialog

class UserNameDlg : public testing::Test
{
protected:
    // The dialog needs no server or store, only the installed function that TfrmUserName::Execute
    // goes through. Hence this fixture derives from the plain test class.
    void SetUp() override { InstallUsersBrowser(); }
    void TearDown() override { TAplikRes::ExecDialog = FSavedExec; }
    // Unlike the lists' Answer, this one ends the dialog by clicking its real buttons and returns
    // the form's own result, so the form's handlers take part in the test. The offered titles are
    // noted before Type can change anything.
    void Answer(std::function<void(TfrmUserNameDlg&)> Type, bool Ok)
    {
        TAplikRes::ExecDialog = [this, Type, Ok](QDialog& d) {
            // A cast to a reference throws std::bad_cast when another dialog appears, so a wrong
            // form cannot pass silently.
            auto& form = dynamic_cast<TfrmUserNameDlg&>(d);
            for (int i = 0; i < form.cmbNamePrefix->count(); ++i)
                Prefixes << form.cmbNamePrefix->itemText(i);
            for (int i = 0; i < form.cmbNameSuffix->count(); ++i)
                Suffixes << form.cmbNameSuffix->itemText(i);
            Type(form);
            (Ok ? form.btnOK : form.btnCancel)->click();
            return form.result();
        };
    }
    QStringList Prefixes, Suffixes;

private:
    // Taken when the fixture object is built, that is before SetUp and before any Answer, so
    // TearDown puts back the hook as it was before the test.
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
};

TEST_F(UserNameDlg, OffersTheTitlesKeepsATypedOneAndCutsEachPartAtTwenty)
{
    TUserName name{QStringLiteral("Ing."), QStringLiteral("Jan"), QStringLiteral("Novák"), QString()};
    Answer(
        [](TfrmUserNameDlg& F) {
            F.cmbNamePrefix->setEditText(QStringLiteral("plk."));
            F.edtLastName->clear();
            // The field is emptied first so that the typed letters do not join the old last name.
            // Of the 26 letters typed the dialog keeps 20, the text ending with "t". The first
            // name is not touched and must come back as it was.
            QTest::keyClicks(F.edtLastName, QStringLiteral("Abcdefghijklmnopqrstuvwxyz"));
            F.cmbNameSuffix->setEditText(QStringLiteral("CSc."));
        },
        true);
    ASSERT_TRUE(TfrmUserName::Execute(name)) << "through the seam start-up installs";
    EXPECT_EQ(Prefixes.first(), QStringLiteral("Bc."));
    EXPECT_EQ(Prefixes.last(), QStringLiteral("doc."));
    EXPECT_EQ(Prefixes.size(), 19);
    EXPECT_EQ(Suffixes, (QStringList{QStringLiteral("Ph.D."), QStringLiteral("Th.D."), QStringLiteral("CSc."),
                                     QStringLiteral("DrSc."), QStringLiteral("dr.h.c."), QStringLiteral("DiS."),
                                     QStringLiteral("ml."), QStringLiteral("st.")}));
    EXPECT_EQ(name.Prefix, QStringLiteral("plk."));
    EXPECT_EQ(name.First, QStringLiteral("Jan"));
    EXPECT_EQ(name.Last, QStringLiteral("Abcdefghijklmnopqrst"));
    EXPECT_EQ(name.Suffix, QStringLiteral("CSc."));
}

TEST_F(UserNameDlg, CancelLeavesTheNameAsItWas)
{
    const TUserName before{QStringLiteral("Mgr."), QStringLiteral("Eva"), QStringLiteral("Malá"), QString()};
    TUserName name = before;
    // The first name is really changed before Cancel is clicked. Without an edit the test could
    // not tell a kept name from one that was copied back.
    Answer([](TfrmUserNameDlg& F) { F.edtFirstName->setText(QStringLiteral("Jiná")); }, false);
    EXPECT_FALSE(TfrmUserName::Execute(name));
    EXPECT_EQ(name.FullName(), before.FullName());
}

// --- the justification list

class JustifList : public UsersBrowsers
{
protected:
    // Adds one group with all three users as members. It needs the base SetUp to run first, as the
    // group and the memberships are written through the files of Sys.
    void SetUp() override
    {
        UsersBrowsers::SetUp();
        TGroupRec group;
        group.GroupID = GroupId;
        group.Name = QStringLiteral("Dispečeři");
        ASSERT_TRUE(Sys->GroupsFile()->RecordWrite(group));
        ASSERT_TRUE(Sys->MembershipFile()->WriteUsers(GroupId, {AdminId, PepaId, JanaId}));
    }
    // The top-level texts, and the children's count of each.
    static QStringList Rows(TJustifFrame& F)
    {
        // Walks along the siblings only, so members below a group appear just in its count. The
        // group with three members reads "Dispečeři/3", a user always has "/0" in these tests.
        QStringList rows;
        for (PVirtualNode n = F.vstJustif->GetFirstNoInit(); n; n = F.vstJustif->GetNextSibling(n))
            rows << F.Entry(n)->Text + u'/' + QString::number(n->ChildCount());
        return rows;
    }
    static constexpr uint32_t GroupId = 900;
};

TEST_F(JustifList, UsersComeFirstByNameAndAGroupShowsItsMembersBelowIt)
{
    TJustifFrame frame;
    // The group is given first and the users in reverse order of their names, so the expected
    // order can only come from the frame's own sorting.
    frame.SetJustifications({{GroupId, rkGroup, rvFull}, {PepaId, rkUser, rvPart}, {JanaId, rkUser, rvFull}});
    EXPECT_EQ(Rows(frame), (QStringList{QStringLiteral("Malá/0"), QStringLiteral("Novák/0"),
                                         QStringLiteral("Dispečeři/3")}));
    EXPECT_TRUE(frame.vstJustif->TreeOptions().PaintOptions().Contains(toShowRoot));
    PVirtualNode group = frame.vstJustif->GetFirstNoInit();
    // Two steps from the first node pass both users and arrive at the group, the third top-level
    // row.
    group = frame.vstJustif->GetNextSibling(frame.vstJustif->GetNextSibling(group));
    // The members stand here only because they belong to the group, so they carry rvNone and not
    // the group's full validity.
    for (const auto& child : group->Children) {
        EXPECT_EQ(frame.Entry(child.get())->Kind, rkUser);
        EXPECT_EQ(frame.Entry(child.get())->Validity, rvNone);
    }
    // A member picked under his group is no choice of the list.
    frame.vstJustif->SetSelected(group->Children.front().get(), true);
    EXPECT_EQ(frame.SelectedCount(), 0);
    // The member's mark is removed first. Then the group alone is selected, and Selected returns
    // its entry just as it was passed to SetJustifications.
    frame.vstJustif->ClearSelection();
    frame.vstJustif->SetSelected(group, true);
    EXPECT_EQ(frame.Selected(), (TJustificationArray{{GroupId, rkGroup, rvFull}}));
}

TEST_F(JustifList, UsersOnlyShowNoRootLinesAndAPartialHolderIsGrey)
{
    TJustifFrame frame;
    // The identifier 777 is not stored, so its text is empty and sorts before both names. With no
    // group in the list there is nothing to unfold, and the root lines are switched off.
    frame.SetJustifications({{PepaId, rkUser, rvPart}, {JanaId, rkUser, rvFull}, {777, rkUser, rvFull}});
    EXPECT_FALSE(frame.vstJustif->TreeOptions().PaintOptions().Contains(toShowRoot));
    EXPECT_EQ(Rows(frame).first(), QStringLiteral("/0")) << "a user who cannot be found has an empty text";
    const QPalette& p = frame.vstJustif->palette();
    for (PVirtualNode n = frame.vstJustif->GetFirstNoInit(); n; n = frame.vstJustif->GetNextSibling(n)) {
        const bool full = frame.Entry(n)->Validity == rvFull;
        EXPECT_EQ(frame.TextColor(n), full ? p.color(QPalette::WindowText) : p.color(QPalette::Disabled, QPalette::Text))
            << frame.Entry(n)->Text.toStdString();
    }
}

TEST_F(JustifList, TheDialogReturnsTheChosenEntriesOrNothing)
{
    const TJustificationArray offered{{PepaId, rkUser, rvFull}, {GroupId, rkGroup, rvFull}};
    bool okEnabledAtStart = true;
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TfrmJustif&>(d);
        okEnabledAtStart = form.sbtOK->isEnabled();
        form.sbtCancel->click();
        return form.result();
    };
    // Starts with an entry in it, so the check after Cancel shows that Execute empties the list
    // and does not just leave it alone.
    TJustificationArray chosen{{1, rkUser, rvFull}};
    EXPECT_FALSE(TfrmJustif::Execute(offered, chosen));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(okEnabledAtStart);
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto& form = dynamic_cast<TfrmJustif&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Vybrat oprávněné uživatele/skupiny"));
        TcrTreeView* list = form.JustifFrame->vstJustif;
        list->SetSelected(list->GetFirstNoInit(), true);
        // The dialog opens with OK disabled, and Qt ignores a click on a disabled button. After
        // selecting from code the buttons are therefore updated explicitly. The first node is user
        // 50, because users stand before groups even if the caller offers them otherwise.
        form.UpdateButtons();
        form.sbtOK->click();
        return form.result();
    };
    EXPECT_TRUE(TfrmJustif::Execute(offered, chosen));
    EXPECT_EQ(chosen, (TJustificationArray{{PepaId, rkUser, rvFull}}));
}

// --- the rights tree

class RightsTree : public JustifList
{
protected:
    // Registers three rights and stores who holds them. The backslash separates the levels: two
    // rights share the section Settings\Cfg and one stands at the top. User 50 holds Edit himself
    // and SaveDefault only through his group, user 51 holds nothing of his own.
    void SetUp() override
    {
        JustifList::SetUp();
        const TRightsMgrPtr rights = Sys->RightsMgr();
        // The handler must be set before DoRegisterRights, which is what makes the registration
        // happen. The sets are stored afterwards and name these same rights.
        rights->OnRegister = [](IRightsReg& Reg) {
            Reg.RegisterRight(QStringLiteral("Settings\\Cfg\\Edit"), QStringLiteral("Nastavení\\Konfigurace\\Úpravy"),
                              sgAdministrators);
            Reg.RegisterRight(QStringLiteral("Settings\\Cfg\\SaveDefault"),
                              QStringLiteral("Nastavení\\Konfigurace\\Uložit výchozí"), sgAdministrators);
            Reg.RegisterRight(QStringLiteral("A"), QStringLiteral("Áčko"), sgAdministrators);
        };
        rights->DoRegisterRights();
        Store(PepaId, rkUser, {{"Settings\\Cfg\\Edit", true}, {"Settings\\Cfg\\SaveDefault", false}, {"A", false}});
        Store(JanaId, rkUser, {{"Settings\\Cfg\\Edit", false}, {"Settings\\Cfg\\SaveDefault", false}, {"A", false}});
        Store(GroupId, rkGroup, {{"Settings\\Cfg\\Edit", false}, {"Settings\\Cfg\\SaveDefault", true}, {"A", false}});
    }
    // Writes a complete set for one holder. Refused rights are added as false and not left out,
    // and both the identifier and the kind are set before ObjectWrite, because users and groups
    // are told apart by the kind.
    void Store(uint32_t Id, TRightKind Kind, std::initializer_list<std::pair<const char*, bool>> Rights)
    {
        auto set = TRightsObject::Create();
        set->SetID(Id);
        set->SetKind(Kind);
        for (const auto& [name, on] : Rights)
            set->Add(QString::fromLatin1(name), on);
        ASSERT_TRUE(Sys->RightsMgr()->ObjectWrite(set));
    }
    // The node whose full name is Name.
    static TVirtualNode* Find(TRightsFrame& F, const QString& Name)
    {
        // Searches the tree depth first and returns nullptr when nothing fits. It is a
        // std::function because the lambda calls itself. The root is never returned, even if its
        // name matches, but its children are searched.
        std::function<TVirtualNode*(TVirtualNode*)> walk = [&](TVirtualNode* N) -> TVirtualNode* {
            if (const TRightsNodeData* d = F.Data(N); d && d->RightAction == Name && N != F.Root())
                return N;
            for (const auto& c : N->Children)
                if (TVirtualNode* hit = walk(c.get()))
                    return hit;
            return nullptr;
        };
        return walk(F.Root());
    }
    // A partly checked section counts as not checked, since only csCheckedNormal is accepted.
    static bool On(TVirtualNode* N) { return N->CheckState == csCheckedNormal; }
};

TEST_F(RightsTree, SectionsAndRightsStandUnderAllRightsSortedByTheirCaptions)
{
    TRightsFrame frame;
    frame.SetWorkingMode(rwmAll);
    ASSERT_TRUE(frame.Activate());
    // The holders are read by the first update after the activation.
    frame.Update();
    TVirtualNode* root = frame.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(frame.Data(root)->PartRightDesc, QStringLiteral("Všechna práva"));
    QStringList top;
    for (const auto& c : root->Children)
        top << frame.Data(c.get())->PartRightDesc + u'=' + frame.Data(c.get())->RightAction;
    EXPECT_EQ(top, (QStringList{QStringLiteral("Áčko=A"), QStringLiteral("Nastavení=Settings")}));
    TVirtualNode* cfg = Find(frame, QStringLiteral("Settings\\Cfg"));
    ASSERT_NE(cfg, nullptr);
    ASSERT_EQ(cfg->ChildCount(), 2);
    // "Uložit" before "Úpravy": an accent decides only between otherwise equal texts.
    EXPECT_EQ(frame.Data(cfg->Children[0].get())->PartRightDesc, QStringLiteral("Uložit výchozí"));
    EXPECT_EQ(frame.Data(cfg->Children[1].get())->RightAction, QStringLiteral("Settings\\Cfg\\Edit"));
    EXPECT_EQ(frame.Data(cfg->Children[1].get())->Level, rlRight);
    // Held in part by Pepa: the section says so and lists him.
    const TRightsNodeData* section = frame.Data(cfg);
    // User 50 holds one of the two rights below the section and the group holds the other, so both
    // are listed as partial holders. User 51 has neither of his own and is missing.
    const TJustificationArray holders = section->Justifications();
    EXPECT_TRUE(holders.contains(TJustificationRec{PepaId, rkUser, rvPart}));
    EXPECT_TRUE(holders.contains(TJustificationRec{GroupId, rkGroup, rvPart}));
    EXPECT_FALSE(std::any_of(holders.begin(), holders.end(), [](const TJustificationRec& J) { return J.ID == JanaId; }));
    const TRightsNodeData* edit = frame.Data(Find(frame, QStringLiteral("Settings\\Cfg\\Edit")));
    EXPECT_TRUE(edit->UserExists(PepaId));
    // The system group of administrators holds it too, by default.
    EXPECT_TRUE(edit->Justifications().contains(TJustificationRec{PepaId, rkUser, rvFull}));
    EXPECT_FALSE(edit->Justifications().contains(TJustificationRec{JanaId, rkUser, rvFull}));
    karbo::test::LogCapture log;
    IRightsObjectPtr saved = TRightsObject::Create();
    // Saving makes sense for one user or one group. In rwmAll the call returns false, writes the
    // mode into the log and also clears the pointer, which was deliberately not null here.
    EXPECT_FALSE(frame.SaveToObject(saved));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.Lines().join(u'|').contains(QStringLiteral("SaveToObject, Msg: Cannot call metod on this mode - RightWorkingMode: rwmAll")));
}

TEST_F(RightsTree, AUsersOwnRightsAreCheckedAndAGroupsAreKnownOnTheNode)
{
    TRightsFrame frame;
    frame.SetWorkingMode(rwmUser);
    frame.SetID(PepaId);
    ASSERT_TRUE(frame.Activate());
    TVirtualNode* edit = Find(frame, QStringLiteral("Settings\\Cfg\\Edit"));
    TVirtualNode* save = Find(frame, QStringLiteral("Settings\\Cfg\\SaveDefault"));
    EXPECT_TRUE(On(edit));
    EXPECT_FALSE(On(save)) << "held only through the group";
    EXPECT_TRUE(frame.Data(save)->GroupExists(GroupId));
    // One of the two rights below is checked and the other is not, so the section shows the mixed
    // state. Once both are checked it turns to checked without being set itself.
    EXPECT_EQ(Find(frame, QStringLiteral("Settings\\Cfg"))->CheckState, csMixedNormal);
    // Unchecked and saved: the set says False.
    frame.trvRights->SetCheckState(edit, csUncheckedNormal);
    IRightsObjectPtr set;
    ASSERT_TRUE(frame.SaveToObject(set));
    EXPECT_EQ(set->GetID(), PepaId);
    EXPECT_FALSE(set->GetRight(QStringLiteral("Settings\\Cfg\\Edit")));
    EXPECT_EQ(set->GetCount(), 3) << "every right node once";
    // Every right of the section checked: the section is checked.
    frame.trvRights->SetCheckState(edit, csCheckedNormal);
    frame.trvRights->SetCheckState(save, csCheckedNormal);
    EXPECT_EQ(Find(frame, QStringLiteral("Settings\\Cfg"))->CheckState, csCheckedNormal);
    EXPECT_TRUE(frame.Data(save)->UserExists(PepaId));
    ASSERT_TRUE(frame.SaveToObject(set));
    EXPECT_TRUE(set->GetRight(QStringLiteral("Settings\\Cfg\\SaveDefault")));
}

TEST_F(RightsTree, AGroupsRightsAreCheckedExactlyWhenItHoldsThem)
{
    TRightsFrame frame;
    frame.SetWorkingMode(rwmGroup);
    frame.SetID(GroupId);
    ASSERT_TRUE(frame.Activate());
    EXPECT_FALSE(On(Find(frame, QStringLiteral("Settings\\Cfg\\Edit"))));
    EXPECT_TRUE(On(Find(frame, QStringLiteral("Settings\\Cfg\\SaveDefault"))));
    EXPECT_FALSE(On(Find(frame, QStringLiteral("A"))));
    // Another group afterwards: the tree follows through Update.
    frame.SetID(0);
    // A changed identifier takes effect on the active frame without another Activate. Nothing is
    // stored for group 0, so the right checked a moment ago is cleared.
    EXPECT_FALSE(On(Find(frame, QStringLiteral("Settings\\Cfg\\SaveDefault"))));
}

TEST_F(RightsTree, AnUnassignedIdIsLoggedAndTheFrameWorksWithZero)
{
    karbo::test::LogCapture log;
    TRightsFrame frame;
    frame.SetWorkingMode(rwmUser);
    // SetID is left out on purpose. Activate still succeeds: it logs the undefined identifier and
    // goes on with 0, which then is the single current user of the root.
    ASSERT_TRUE(frame.Activate());
    EXPECT_TRUE(log.Lines().join(u'|').contains(QStringLiteral("LoadRights, Msg: Undefine ID - RightWorkingMode: rwmUser")));
    EXPECT_EQ(frame.Data(frame.Root())->CurrentUsers(), QList<uint32_t>{0});
}

TEST_F(RightsTree, UnreadableListsRaiseAndLeaveTheTreeAsItWas)
{
    const auto saved = Map;
    Map = std::make_shared<TMapInterface>();
    // The frame is built while Map holds an empty interface, and Map is put back right after.
    // Activate must therefore fail on what the frame received when it was built, while the
    // fixture's own Map is whole again for TearDown.
    TRightsFrame frame;
    Map = saved;
    frame.SetWorkingMode(rwmAll);
    try {
        frame.Activate();
        // Reached only when Activate did not throw. Without it the test would pass although the
        // error had been swallowed.
        ADD_FAILURE() << "no exception";
    } catch (const EMsg& e) {
        EXPECT_EQ(e.Msg(), QStringLiteral("Nepodařilo se načíst seznam uživatelů."));
    }
    EXPECT_EQ(frame.Root(), nullptr);
}

TEST(RightsNodeData, ExistsAndTheValiditiesFollowTheCurrentLists)
{
    TRightsNodeData d(nullptr);
    d.Level = rlRight;
    d.SetCurrentUsers({1, 2, 3});
    // Asking about no users answers false in both modes, so an empty list never counts as held.
    EXPECT_FALSE(d.UsersExists({}, false));
    EXPECT_FALSE(d.UsersExists({}, true));
    d.UserAdd(2);
    d.UserAdd(9);
    EXPECT_FALSE(d.UserExists(9)) << "not in the current list";
    // The second argument chooses the mode: false needs every listed user to hold the right, true
    // is content with one. Only user 2 holds it, so {1, 2} gives false in the first mode and true
    // in the second.
    EXPECT_TRUE(d.UsersExists({2}, false));
    EXPECT_FALSE(d.UsersExists({1, 2}, false));
    EXPECT_TRUE(d.UsersExists({1, 2}, true));
    // Users counts through the holders, not through the current list: place 0 is user 2, though he
    // stands second among the current ones. A place past the last holder gives 0.
    EXPECT_EQ(d.Users(0), 2u);
    EXPECT_EQ(d.Users(1), 0u);
    // The validities run parallel to the current list. Setting a longer list keeps user 2 at
    // rvFull and gives the new user 4 rvNone, so the holder count stays 1.
    d.SetCurrentUsers({1, 2, 3, 4});
    EXPECT_EQ(d.UsersValidities, (TRightValidities{rvNone, rvFull, rvNone, rvNone}));
    EXPECT_EQ(d.UserCount(), 1);
}

} // namespace usersbrowserstest
