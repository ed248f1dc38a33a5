// The group record dialog offscreen over a real store of the embedded
// server: a new group with members and rights, the validation, an edit and
// its stamps, a removal, a save that fails half way and the history page.
#include "kernel/users/gui/GroupDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/server/AscFixture.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/MembershipList.h"
#include "kernel/users/gui/RightsFrame.h"
#include "UsersStoreFixture.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace groupdlgtest {

using namespace asctest;

// The user with this id is written by the set-up below and belongs to no group until a test puts
// it in one.
constexpr uint32_t PepaId = 50;
constexpr uint32_t GroupId = karbo::test::UsersStore::GroupId;

// A test first arranges the behaviour of the dialog with Answer and then calls TfrmGroup::Execute,
// which runs it. The three fields at the end carry the outcome out of the dialog, and they are
// meaningful only after Execute has returned.
class GroupDlg : public karbo::test::UsersStore
{
protected:
    void SetUp() override
    {
        // The base has to come first, as it provides the store that Sys writes to.
        UsersStore::SetUp();
        TUserRec rec;
        rec.Common.UserID = PepaId;
        rec.Common.LoginName = QStringLiteral("PEPA");
        rec.Common.Name.First = QStringLiteral("Josef");
        rec.Common.Name.Last = QStringLiteral("Novák");
        ASSERT_TRUE(Sys->UsersFile()->RecordWrite(rec));
    }
    // Runs Act on the shown dialog, then presses OK (or Cancel) once.
    void Answer(std::function<void(TfrmGroup&)> Act, bool Ok = true)
    {
        // Cleared here, so that a test can tell afterwards whether a window was opened at all.
        Shown = false;
        // Replaces the modal execution of dialogs, so nothing waits for a user. Act is kept by
        // value because it runs only after Answer has returned. The locals that Act itself
        // captures by reference have to live until Execute is done.
        TAplikRes::ExecDialog = [this, Act, Ok](QDialog& d) {
            auto* form = dynamic_cast<TfrmGroup*>(&d);
            // A dialog of another type is rejected at once and leaves Shown false.
            if (!form)
                return int(QDialog::Rejected);
            Shown = true;
            // The form is really shown and its events handled, as Act may depend on sizes,
            // visibility and focus.
            form->show();
            QApplication::processEvents();
            if (Act)
                Act(*form);
            (Ok ? form->btnOK : form->btnCancel)->click();
            // OK that passes the checks sets a result, so a result still at 0 means that the form
            // refused to close. The hook then returns 2, which is neither Accepted (1) nor
            // Rejected (0).
            StayedOpen = form->result() == 0;
            // The name is copied while the form exists, because the tests look at it only after
            // Execute. It is empty when nothing has the focus.
            FocusAfter = form->focusWidget() ? form->focusWidget()->objectName() : QString();
            return StayedOpen ? 2 : form->result();
        };
    }
    // Adds the items with exactly this text to the selection. A text that is not in the list
    // selects nothing and reports nothing, so the test sees it only by a missing effect.
    static void Select(QListWidget* L, const QString& Text)
    {
        for (int i = 0; i < L->count(); ++i)
            if (L->item(i)->text() == Text)
                L->item(i)->setSelected(true);
    }
    static QStringList Names(const QListWidget* L)
    {
        QStringList out;
        for (int i = 0; i < L->count(); ++i)
            out << L->item(i)->text();
        return out;
    }
    // Searches the rights tree depth first and gives the first match, or null when there is none
    // or the tree is empty. The level is compared too, so that a node of another level with the
    // same action is not taken for the right itself.
    static TVirtualNode* RightNode(TfrmGroup& F, const QString& Name)
    {
        // The lambda calls itself for the children, which needs a named std::function.
        std::function<TVirtualNode*(TVirtualNode*)> walk = [&](TVirtualNode* N) -> TVirtualNode* {
            if (const TRightsNodeData* d = F.RightsFrame->Data(N); d && d->RightAction == Name && d->Level == rlRight)
                return N;
            for (const auto& c : N->Children)
                if (TVirtualNode* hit = walk(c.get()))
                    return hit;
            return nullptr;
        };
        return F.RightsFrame->Root() ? walk(F.RightsFrame->Root()) : nullptr;
    }
    // The id of a group is computed from the application's owner, its name and the name of the
    // group. A test can therefore tell the id of a group in advance, even of one that was never
    // stored.
    uint32_t NewId(const QString& Name)
    {
        TAsc& asc = *Clients[0].Asc;
        return MakeGroupID(asc.GetAppOwner(), asc.GetAppName(), Name);
    }

    bool Shown = false;
    bool StayedOpen = false;
    QString FocusAfter;
};

TEST_F(GroupDlg, ANewGroupStoresItsRecordMembersRightsInformationAndLog)
{
    QString caption;
    Answer([&](TfrmGroup& F) {
        // Taken inside the hook, as the form is not available once Execute has returned.
        caption = F.windowTitle();
        EXPECT_FALSE(F.edtName->isReadOnly());
        // The button follows the selection: it is off while no user is selected and goes on after
        // Select below.
        EXPECT_FALSE(F.sbtAddUsers->isEnabled());
        F.edtName->setText(QStringLiteral("Analytici"));
        F.edtDescription->setText(QStringLiteral("Rozbory nehod"));
        Select(F.lsbUsers, QStringLiteral("Josef Novák"));
        EXPECT_TRUE(F.sbtAddUsers->isEnabled());
        F.sbtAddUsers->click();
        EXPECT_EQ(Names(F.lsbIsMember), QStringList{QStringLiteral("Josef Novák")});
        TVirtualNode* print = RightNode(F, QStringLiteral("Mapa\\Tisk"));
        ASSERT_NE(print, nullptr);
        F.RightsFrame->trvRights->SetCheckState(print, csCheckedNormal);
    });
    // A new group starts with id 0, and Execute puts the computed id in its place.
    uint32_t id = 0;
    ASSERT_TRUE(TfrmGroup::Execute(dmNEW, id));
    EXPECT_EQ(caption, QStringLiteral("Založení nové skupiny uživatelů"));
    EXPECT_EQ(id, NewId(QStringLiteral("Analytici")));
    TGroupRec rec;
    ASSERT_TRUE(Sys->GroupsFile()->RecordRead(id, rec));
    EXPECT_EQ(rec.Name, QStringLiteral("Analytici"));
    EXPECT_EQ(rec.Description, QStringLiteral("Rozbory nehod"));
    EXPECT_EQ(rec.History.CreationUser, AdminId);
    // Equal stamps mark a record that has never been edited. The edit test below relies on the
    // same rule for hiding the update row.
    EXPECT_EQ(rec.History.UpdateTime, rec.History.CreationTime);
    TCardinalDynArray members;
    ASSERT_TRUE(Sys->MembershipFile()->ReadUsers(id, members));
    EXPECT_EQ(members, TCardinalDynArray{PepaId});
    IRightsObjectPtr set;
    ASSERT_TRUE(Sys->RightsMgr()->RightsFile()->ObjectRead(id, set));
    EXPECT_TRUE(set->GetRight(QStringLiteral("Mapa\\Tisk")));
    // A second right that was not ticked shows that the save stores the ticked ones and not the
    // whole tree.
    EXPECT_FALSE(set->GetRight(QStringLiteral("Mapa\\Export")));
    EXPECT_GT(set->GetHistory().CreationTime, 0);
    TUserInfoRec info;
    // The information file keeps its own record of the group. A DeleteTime of 0 means that the
    // group exists, and the removal test finds it filled in.
    ASSERT_TRUE(Sys->InfoFile()->RecordRead(uikGroup, id, info));
    EXPECT_EQ(info.Name, QStringLiteral("Analytici"));
    EXPECT_EQ(info.DeleteTime, 0);
    EXPECT_EQ(LogLines().last(), QStringLiteral("založení skupiny Analytici"));
}

// One refused name of a new group.
struct TRefusal
{
    // Also serves as the suffix of the test name, so it must be unique and made of letters, digits
    // and underscores.
    const char* Name;
    const char* Typed;
    const char* Message;
};
// GoogleTest finds this function by the namespace of its argument. Without it a failure would
// print the bytes of the structure.
void PrintTo(const TRefusal& C, std::ostream* Os) { *Os << C.Name; }

class GroupDlgRefusal : public GroupDlg, public ::testing::WithParamInterface<TRefusal>
{
};

TEST_P(GroupDlgRefusal, ANewGroupNameIsRefusedWithItsMessageAndTheFocusInTheName)
{
    // The whole list is compared before and after, so a refused name can neither add a group nor
    // change one.
    TGroupRecArray before;
    ASSERT_TRUE(Sys->GroupsFile()->RecordsRead(before));
    TScriptedMessages messages;
    Answer([&](TfrmGroup& F) {
        // The member page is in front when OK is pressed, so the case covers a refusal that starts
        // away from the first page.
        F.pgcGroupInfo->SetActivePageIndex(1);
        F.edtName->setText(QString::fromUtf8(GetParam().Typed));
    });
    uint32_t id = 0;
    EXPECT_FALSE(TfrmGroup::Execute(dmNEW, id));
    EXPECT_TRUE(StayedOpen);
    EXPECT_EQ(FocusAfter, QStringLiteral("edtName"));
    EXPECT_EQ(messages.Texts, QStringList{QString::fromUtf8(GetParam().Message)});
    TGroupRecArray all;
    ASSERT_TRUE(Sys->GroupsFile()->RecordsRead(all));
    EXPECT_EQ(all, before);
}

// Two spaces count as an empty name. DISPEČEŘI meets the stored Dispečeři, so groups are compared
// without regard to case. The last one, pepa, meets the login PEPA written by the set-up, so a
// group and a user cannot share a name either.
INSTANTIATE_TEST_SUITE_P(
    Names, GroupDlgRefusal,
    ::testing::Values(TRefusal{"Empty", "  ", "Název skupiny musí být vypněn."},
                      TRefusal{"GroupInOtherCase", "DISPEČEŘI",
                               "Skupina uživatelů se zadaným názvem již existuje.<BR>Zadejte prosím jiný název "
                               "skupiny."},
                      TRefusal{"UsersLogin", "pepa",
                               "Název skupiny je již použit v přihlašovacím jménu uživatele.<BR>Zadejte prosím jiný "
                               "název skupiny."}),
    [](const ::testing::TestParamInfo<TRefusal>& I) { return std::string(I.param.Name); });

TEST_F(GroupDlg, TheNameAndTheDescriptionTakeNoMoreAsOneTypesThanTheirColumnsHoldWhole)
{
    // One character past each limit typed key by key: the edits keep the
    // limit, and the store all of it.
    Answer([&](TfrmGroup& F) {
        QTest::keyClicks(F.edtName, QString(31, u'g'));
        QTest::keyClicks(F.edtDescription, QString(51, u'd'));
    });
    uint32_t id = 0;
    ASSERT_TRUE(TfrmGroup::Execute(dmNEW, id));
    TGroupRec rec;
    ASSERT_TRUE(Sys->GroupsFile()->RecordRead(id, rec));
    // Of 31 typed characters 30 remain, and of 51 in the description 50. Equality with the full 30
    // and 50 also shows that the store cut nothing more.
    EXPECT_EQ(rec.Name, QString(30, u'g'));
    EXPECT_EQ(rec.Description, QString(50, u'd'));
    TUserInfoRec info;
    ASSERT_TRUE(Sys->InfoFile()->RecordRead(uikGroup, id, info));
    EXPECT_EQ(info.Name, rec.Name) << "one name everywhere";
}

TEST_F(GroupDlg, AnEditKeepsTheNameAndTheCreationStampsAndSetsTheUpdate)
{
    TGroupRec before;
    ASSERT_TRUE(Sys->GroupsFile()->RecordRead(GroupId, before));
    // The stamps are set to a known moment in the past, in days with the time as a fraction: 45000
    // is the 15.3.2023 that the dialog shows below. Any stamp made by the edit is then certainly
    // later. Equal creation and update times make the record look never updated.
    before.History.CreationTime = 45000.25;
    before.History.CreationUser = AdminId;
    before.History.UpdateTime = 45000.25;
    ASSERT_TRUE(Sys->GroupsFile()->RecordWrite(before));
    IRightsObjectPtr storedSet;
    ASSERT_TRUE(Sys->RightsMgr()->RightsFile()->ObjectRead(GroupId, storedSet));
    // Copied before the edit, to be compared with the set stored by it.
    const THistoryRec setHistory = storedSet->GetHistory();

    QString caption;
    // Starts as true, so the check for false below also fails if the hook never ran.
    bool updateRowShown = true;
    QString createdShown;
    Answer([&](TfrmGroup& F) {
        caption = F.windowTitle();
        // The id is derived from the name, so a changed name would no longer belong to the id of
        // the stored record.
        EXPECT_TRUE(F.edtName->isReadOnly());
        // isHidden tells whether the widget itself was hidden, while isVisible would also be false
        // for a widget on a page that is not in front.
        updateRowShown = !F.dedLastUpdate->isHidden() && !F.edtUpdateUserName->isHidden();
        createdShown = F.dedCreationDate->text();
        F.edtDescription->setText(QStringLiteral("Noční směna"));
    });
    uint32_t id = GroupId;
    ASSERT_TRUE(TfrmGroup::Execute(dmEDIT, id));
    EXPECT_EQ(caption, QStringLiteral("Oprava údajů skupiny uživatelů"));
    // Never updated since its creation: no update row.
    EXPECT_FALSE(updateRowShown);
    EXPECT_EQ(createdShown, QStringLiteral("15.3.2023")) << "the program's own form of the date";
    TGroupRec after;
    ASSERT_TRUE(Sys->GroupsFile()->RecordRead(GroupId, after));
    EXPECT_EQ(after.Name, before.Name);
    EXPECT_EQ(after.Description, QStringLiteral("Noční směna"));
    EXPECT_EQ(after.History.CreationTime, 45000.25);
    EXPECT_EQ(after.History.CreationUser, AdminId);
    EXPECT_GT(after.History.UpdateTime, 45000.25);
    EXPECT_EQ(after.History.UpdateUser, AdminId);
    IRightsObjectPtr set;
    ASSERT_TRUE(Sys->RightsMgr()->RightsFile()->ObjectRead(GroupId, set));
    // Only the description was edited, yet the set of rights goes through the save as well and
    // must come out with its creation time and its rights intact.
    EXPECT_EQ(set->GetHistory().CreationTime, setHistory.CreationTime);
    EXPECT_TRUE(set->GetRight(QStringLiteral("Mapa\\Tisk")));
    EXPECT_EQ(LogLines().last(), QStringLiteral("aktualizace skupiny Dispečeři"));

    // The second edit finds an updated record and shows its update row.
    Answer([&](TfrmGroup& F) { updateRowShown = !F.dedLastUpdate->isHidden() && !F.edtUpdateUserName->isHidden(); });
    ASSERT_TRUE(TfrmGroup::Execute(dmEDIT, id));
    EXPECT_TRUE(updateRowShown);
}

TEST_F(GroupDlg, AGroupWithoutAStoredSetGetsOneWithAnEmptyCreationStamp)
{
    ASSERT_TRUE(Sys->RightsMgr()->RightsFile()->ObjectDelete(GroupId));
    // An empty action only shows the form and presses OK, so whatever changes in the store is done
    // by the save alone.
    Answer({});
    uint32_t id = GroupId;
    ASSERT_TRUE(TfrmGroup::Execute(dmEDIT, id));
    IRightsObjectPtr set;
    ASSERT_TRUE(Sys->RightsMgr()->RightsFile()->ObjectRead(GroupId, set));
    // The time at which the missing set was first made is unknown, so creation stays at 0 and only
    // the update is stamped. For a new group the creation stamp is filled in.
    EXPECT_EQ(set->GetHistory().CreationTime, 0);
    EXPECT_EQ(set->GetHistory().CreationUser, 0u);
    EXPECT_GT(set->GetHistory().UpdateTime, 0);
}

TEST_F(GroupDlg, ARemovalAsksWithoutAWindowAndTakesTheGroupItsMembersAndItsSet)
{
    // A member is written first, so that the removal has a membership to delete.
    ASSERT_TRUE(Sys->MembershipFile()->WriteUsers(GroupId, {PepaId}));
    TScriptedMessages messages;
    messages.Script = {'N'};
    // The hook is installed only to notice a window. A removal asks by a message and must leave
    // Shown false.
    Answer({});
    uint32_t id = GroupId;
    // Execute returns true even when the answer was no, so the result does not tell whether the
    // group was removed and the store has to be looked at.
    EXPECT_TRUE(TfrmGroup::Execute(dmDELETE, id));
    EXPECT_FALSE(Shown);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Chcete odebrat vybranou skupinu?")});
    EXPECT_TRUE(Sys->GroupsFile()->RecordExists(GroupId));
    EXPECT_TRUE(Sys->MembershipFile()->HasMembers(GroupId));

    messages.Script = {'Y'};
    EXPECT_TRUE(TfrmGroup::Execute(dmDELETE, id));
    EXPECT_FALSE(Shown);
    EXPECT_FALSE(Sys->GroupsFile()->RecordExists(GroupId));
    EXPECT_FALSE(Sys->MembershipFile()->HasMembers(GroupId));
    EXPECT_FALSE(Stored(cRightsTable, GroupId, QStringLiteral("ID")).isValid());
    TUserInfoRec info;
    // The information record outlives the group and gets the time of the removal, so the name
    // behind an old id can still be found.
    ASSERT_TRUE(Sys->InfoFile()->RecordRead(uikGroup, GroupId, info));
    EXPECT_GT(info.DeleteTime, 0);
    EXPECT_EQ(LogLines().last(), QStringLiteral("odebrání skupiny Dispečeři"));
}

TEST_F(GroupDlg, AFailedMemberWriteNamesTheTableAndLeavesNoPartOfTheSave)
{
    // Inserts are refused in the membership table alone. The group and its rights could be
    // written, so their absence below shows that the save holds together as a whole.
    ASSERT_TRUE(Table(cMembershipTable));
    RefuseInserts(cMembershipTable);
    TScriptedMessages messages;
    Answer([&](TfrmGroup& F) {
        F.edtName->setText(QStringLiteral("Analytici"));
        // Without a member there would be no insert into the refused table, and the save would not
        // fail.
        Select(F.lsbUsers, QStringLiteral("Josef Novák"));
        F.sbtAddUsers->click();
    });
    uint32_t id = 0;
    EXPECT_FALSE(TfrmGroup::Execute(dmNEW, id));
    // Asserted, because last must not be called on an empty list.
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_TRUE(messages.Texts.last().startsWith(QStringLiteral("<B>Záznam se nepodařilo zapsat!</B>")));
    EXPECT_TRUE(messages.Texts.last().contains(QStringLiteral("Identifikátor skupiny")));
    EXPECT_TRUE(messages.Texts.last().contains(QStringLiteral("Soubor: <I>Membership</I>")))
        << messages.Texts.last().toStdString();
    // The group never got an id from Execute, so it is computed in the same way in order to look
    // for remains under it. The caller's id has to stay 0.
    const uint32_t analytici = NewId(QStringLiteral("Analytici"));
    EXPECT_FALSE(Sys->GroupsFile()->RecordExists(analytici));
    EXPECT_FALSE(Stored(cRightsTable, analytici, QStringLiteral("ID")).isValid());
    EXPECT_EQ(id, 0u);
}

TEST_F(GroupDlg, ANewMemberOnAnotherClientGetsTheGroupsRightsAtItsPoll)
{
    const auto pepa = SecondClient(PepaId, QStringLiteral("PEPA"), QStringLiteral("Pepovo heslo 7"));
    ASSERT_TRUE(pepa);
    // The user is in no group yet, so the right must be missing at first. Otherwise the check
    // after the poll would prove nothing.
    ASSERT_FALSE(pepa->RightsMgr()->HasRight(QStringLiteral("Mapa\\Tisk")));
    Answer([&](TfrmGroup& F) {
        Select(F.lsbUsers, QStringLiteral("Josef Novák"));
        F.sbtAddUsers->click();
    });
    uint32_t id = GroupId;
    ASSERT_TRUE(TfrmGroup::Execute(dmEDIT, id));
    EXPECT_FALSE(pepa->RightsMgr()->HasRight(QStringLiteral("Mapa\\Tisk"))) << "not before the poll";
    // The second client was added last, so back is its connection. It works with the rights it has
    // loaded until the poll delivers the message about the change.
    Clients.back().Asc->PollMessages();
    EXPECT_TRUE(pepa->RightsMgr()->HasRight(QStringLiteral("Mapa\\Tisk")));
}

TEST_F(GroupDlg, MembersMoveByDraggingAndTheListsFollowTheWidth)
{
    ASSERT_TRUE(Sys->MembershipFile()->WriteUsers(GroupId, {PepaId}));
    QStringList loadedMembers, afterDrop;
    int usersLeft = 0, pageWidth = 0, panelWidth = 0, listWidth = 0;
    Answer([&](TfrmGroup& F) {
        loadedMembers = Names(F.lsbIsMember);
        // A drop from the members list on the users list removes.
        Select(F.lsbIsMember, QStringLiteral("Josef Novák"));
        // The page with the lists is brought to the front and the events are handled before the
        // sizes are read, so that they are those of the finished layout.
        F.pgcGroupInfo->SetActivePageIndex(1);
        F.resize(600, 400);
        QApplication::processEvents();
        usersLeft = F.lsbUsers->x();
        listWidth = F.lsbUsers->width();
        pageWidth = F.lsbUsers->parentWidget()->width();
        panelWidth = F.pnlButtons->width();
        // What the list does once it has accepted a drop from its partner.
        static_cast<TMembershipListWidget*>(F.lsbUsers)->Dropped();
        afterDrop = Names(F.lsbIsMember);
    });
    uint32_t id = GroupId;
    ASSERT_TRUE(TfrmGroup::Execute(dmEDIT, id));
    EXPECT_EQ(loadedMembers, QStringList{QStringLiteral("Josef Novák")});
    EXPECT_TRUE(afterDrop.isEmpty());
    // The button panel stands in the middle with the users list to its right. For a page 580 wide
    // and a panel of 40 the list starts at 290 + 20 + 10 = 320 and is 290 - 20 - 20 = 250 wide, so
    // it ends at 570, 10 short of the edge.
    EXPECT_EQ(usersLeft, pageWidth / 2 + panelWidth / 2 + 10);
    EXPECT_EQ(listWidth, pageWidth / 2 - panelWidth / 2 - 20);
    // Starts with a made-up member, so that an empty result proves the read cleared it.
    TCardinalDynArray members{1};
    ASSERT_TRUE(Sys->MembershipFile()->ReadUsers(GroupId, members));
    EXPECT_TRUE(members.isEmpty());
}

TEST_F(GroupDlg, TheMemberListsAreLaidOutWhenTheirPageShowsAfterAResize)
{
    int members = 0, users = 0, page = 0;
    Answer([&](TfrmGroup& F) {
        F.pgcGroupInfo->SetActivePageIndex(0);
        // The resize happens while the member page is hidden. Its lists can take their final
        // places only when the page is shown, which is why events are handled again after the
        // switch.
        F.resize(900, 600);
        QApplication::processEvents();
        F.pgcGroupInfo->SetActivePageIndex(1);
        QApplication::processEvents();
        page = F.lsbIsMember->parentWidget()->width();
        members = F.lsbIsMember->width();
        users = F.lsbUsers->width();
    });
    uint32_t id = GroupId;
    ASSERT_TRUE(TfrmGroup::Execute(dmEDIT, id));
    // The variables start at 0, so this also fails if the hook never ran. A width over 600 shows
    // that the page followed the resize to 900.
    EXPECT_GT(page, 600);
    // A list is half the page less half the button panel and 20 of margins. The allowance of 60
    // therefore leaves room for a panel of just under 80.
    EXPECT_GT(members, page / 2 - 60) << "half the shown page, not the hidden one's size";
    EXPECT_EQ(users, members);
}

} // namespace groupdlgtest
