// The rights page of the administration offscreen over a real store of the
// embedded server: the holders of a right and of a section, grants and
// withdrawals (one transaction, a failed write changes nothing), rights
// files exported and imported, the automatic grant and the page's layout.
#include "kernel/users/gui/RightsAdminFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/ImportFromAD.h"
#include "kernel/users/gui/JustifFrame.h"
#include "kernel/users/gui/RightsFrame.h"
#include "UsersStoreFixture.h"
#include "support/ProgressLines.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace rightsadminframetest {

using karbo::test::TInterruptingLines;
using karbo::test::TProgressLines;

constexpr uint32_t GroupId = karbo::test::UsersStore::GroupId;
constexpr uint32_t PepaId = 50;
constexpr uint32_t JanaId = 51;
constexpr uint32_t KarelId = 52;
// OtherGroupId has no row until a test calls AddGroup with it, so that group's first rights set
// has to be inserted as a new row.
constexpr uint32_t OtherGroupId = 901;
const QString cPrint = QStringLiteral("Mapa\\Tisk");
const QString cExport = QStringLiteral("Mapa\\Export");
// cPrint and cExport both lie below this path, so a grant or withdrawal on the section has to
// reach both of them.
const QString cSection = QStringLiteral("Mapa");

// Settings held in memory. GetDyn hands out the same storage on each call, so an answer remembered
// during one click is found by the next one. A new fixture object brings a new storage, so nothing
// carries over between tests.
class TDynCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
};

// The page under test over a store with three users, with its folder, file, justification and
// progress dialogs replaced. A test sets Folder or File, calls AnswerPick, triggers a button or
// action, then compares the stored sets, the progress lines and the message texts.
class RightsAdmin : public karbo::test::UsersStore
{
protected:
    void SetUp() override
    {
        // The base goes first: Map and Sys are used by the lines below it.
        UsersStore::SetUp();
        // The optional questions keep their switch in the user's settings.
        Map->SetCfg(Cfg);
        AddUser(PepaId, "PEPA", "Novák");
        AddUser(JanaId, "JANA", "Dvořáková");
        AddUser(KarelId, "KAREL", "Svoboda");
        // SelectFolder is static and outlives the fixture. The old function is kept because the
        // replacement captures this and must not stay behind after the test.
        FSavedFolder = TRightsAdminFrame::SelectFolder;
        TRightsAdminFrame::SelectFolder = [this](QWidget*, const QString& Caption) {
            FolderCaption = Caption;
            return Folder;
        };
        // The presenter is in place before the page is shown, so all progress output of the page
        // lands in Progress->Lines.
        FProgress = std::make_unique<TProgressPresenterScope>(Progress);
        // The users are written before this call, so the page starts with them. Rows that a test
        // adds later need Frame->Update(). The width of 700 is used again by the layout test.
        Frame = ShowFrame<TRightsAdminFrame>(Host, 700, 450);
        ASSERT_TRUE(Frame);
    }
    void TearDown() override
    {
        // The page goes before the store it works on. Frame is a plain pointer and must not be
        // used after this.
        Host.reset();
        FProgress.reset();
        TRightsAdminFrame::SelectFolder = FSavedFolder;
        // The hook is static too, and the test that sets it captures its own locals by reference,
        // which no longer exist at this point.
        TInputEditDlg::OnShownForTest = nullptr;
        UsersStore::TearDown();
    }
    // ASSERT_TRUE leaves only this helper: the test is marked as failed, but its caller runs on.
    // The same holds for AddGroup, Focus and WriteFile.
    void AddUser(uint32_t Id, const char* Login, const char* Last)
    {
        TUserRec rec;
        rec.Common.UserID = Id;
        rec.Common.LoginName = QString::fromUtf8(Login);
        rec.Common.Name.Last = QString::fromUtf8(Last);
        ASSERT_TRUE(Sys->UsersFile()->RecordWrite(rec));
    }
    void AddGroup(uint32_t Id, const QString& Name)
    {
        TGroupRec group;
        group.GroupID = Id;
        group.Name = Name;
        ASSERT_TRUE(Sys->GroupsFile()->RecordWrite(group));
    }
    // Searches depth first from the tree's root node and returns the first node whose action
    // matches without regard to case, or null. A node without data cannot match, but its children
    // are still searched.
    TVirtualNode* Node(const QString& RightAction) const
    {
        std::function<TVirtualNode*(TVirtualNode*)> find = [&](TVirtualNode* N) -> TVirtualNode* {
            const TRightsNodeData* d = Frame->RightsFrame->Data(N);
            if (d && d->RightAction.compare(RightAction, Qt::CaseInsensitive) == 0)
                return N;
            for (const auto& c : N->Children)
                if (TVirtualNode* hit = find(c.get()))
                    return hit;
            return nullptr;
        };
        return find(Frame->RightsFrame->trvRights->RootNode());
    }
    // Makes one node both focused and the sole selected one, then calls the page's handler
    // directly so that the holders list follows. A null string stands for the root of the rights
    // frame; any other text must name an existing node.
    void Focus(const QString& RightAction)
    {
        TcrTreeView* tree = Frame->RightsFrame->trvRights;
        TVirtualNode* n = RightAction.isNull() ? Frame->RightsFrame->Root() : Node(RightAction);
        ASSERT_TRUE(n) << RightAction.toStdString();
        tree->ClearSelection();
        tree->SetFocusedNode(n);
        tree->SetSelected(n, true);
        Frame->FocusedNodeChanged();
    }
    // The holders in the justification list, with their validities.
    TJustificationArray Holders() const { return Frame->JustifFrame->Justifications(); }
    // The validity is part of the record looked for. To show that somebody is no holder at all, a
    // test therefore asks twice, once with rvFull and once with rvPart.
    static bool Holds(const TJustificationArray& List, uint32_t Id, TRightKind Kind, TRightValidity Validity)
    {
        return List.contains(TJustificationRec{Id, Kind, Validity});
    }
    // The justification dialog answered with the entries of Pick chosen; the
    // offered entries are kept.
    void AnswerPick(QList<QPair<uint32_t, TRightKind>> Pick)
    {
        // One handler serves both the file dialog and the justification dialog, since an export or
        // import opens one after the other. It stays installed for later clicks until another
        // AnswerPick replaces it. Pick is captured by value because the caller's list is a
        // temporary.
        TAplikRes::ExecDialog = [this, Pick](QDialog& d) {
            if (auto* f = dynamic_cast<TFileDialog*>(&d)) {
                // The proposed name has to be read before selectFile replaces it with the test's
                // own path.
                Proposed = f->FileName();
                f->selectFile(File);
                return int(QDialog::Accepted);
            }
            auto* form = dynamic_cast<TfrmJustif*>(&d);
            // A dialog of another kind is cancelled, so an unexpected one cannot block the test.
            if (!form)
                return int(QDialog::Rejected);
            // The entries are kept before anything is selected, so a test can check what was
            // offered even when nothing is picked.
            Offered = form->JustifFrame->Justifications();
            TcrTreeView* list = form->JustifFrame->vstJustif;
            for (PVirtualNode n = list->GetFirstNoInit(); n; n = list->GetNextSibling(n))
                if (const TJustifFrame::TEntry* e = form->JustifFrame->Entry(n))
                    if (Pick.contains(qMakePair(e->ID, e->Kind)))
                        list->SetSelected(n, true);
            form->UpdateButtons();
            // With OK disabled the dialog counts as cancelled. This is the path of an empty Pick,
            // as in the test where everyone already holds the right.
            if (!form->sbtOK->isEnabled())
                return int(QDialog::Rejected);
            form->sbtOK->click();
            return form->result();
        };
    }
    // The stored set as it is in the table; null without one.
    IRightsObjectPtr StoredSet(uint32_t Id) const
    {
        // Reads the table through RightsFile and not through the manager's ObjectRead. The
        // difference matters for a set with few items: here only the stored items are counted,
        // while the manager's read also answers for the rights that the set does not contain.
        IRightsObjectPtr set;
        if (!Sys->RightsMgr()->RightsFile()->ObjectRead(Id, set))
            return nullptr;
        return set;
    }
    static QString Text(const QString& FileName)
    {
        QFile f(FileName);
        // A file that cannot be opened gives an empty text, so the checks for its content fail
        // with a readable message.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    void WriteFile(const QString& FileName, const QByteArray& Bytes)
    {
        // The file is closed, and so flushed, when f goes out of scope. The page can read the
        // whole content right after the call.
        QFile f(FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }

    std::shared_ptr<TDynCfg> Cfg = std::make_shared<TDynCfg>();
    std::shared_ptr<TProgressLines> Progress = std::make_shared<TProgressLines>();
    TAplikRes Res;
    std::unique_ptr<QWidget> Host;
    TRightsAdminFrame* Frame = nullptr;
    QTemporaryDir Temp;
    // Folder and File are the answers that a test gives to the dialogs; FolderCaption and Proposed
    // record what the page showed in them.
    QString Folder, FolderCaption, File, Proposed;
    TJustificationArray Offered;

private:
    std::unique_ptr<TProgressPresenterScope> FProgress;
    decltype(TRightsAdminFrame::SelectFolder) FSavedFolder;
};

// ------------------------------------------------------- page and buttons

TEST_F(RightsAdmin, TheButtonsFollowTheSelectionsAndTheStatusCountsTheRegisteredRights)
{
    EXPECT_EQ(Frame->Caption(), QStringLiteral("Nastavení práv"));
    // The number comes from the registry, so registering another right does not break the test. At
    // least two are expected, the print and the export.
    const int registered = Sys->RightsMgr()->Registry().GetCount();
    EXPECT_GE(registered, 2);
    EXPECT_EQ(Frame->StatusText(), QStringLiteral(" Počet definovaných práv: ") + QString::number(registered));
    EXPECT_EQ(Frame->lblRights->text(), QStringLiteral("Definovaná práva"));
    EXPECT_EQ(Frame->lblJustification->text(), QStringLiteral("Oprávnění"));
    EXPECT_EQ(Frame->RightsFrame->WorkingMode(), rwmAll);
    QStringList tools;
    // Separators are turned into "|" so that one comparison covers the texts, their order and the
    // dividers between them.
    for (QAction* a : Frame->tlbTools->actions())
        tools << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(tools, (QStringList{QStringLiteral("Importovat ..."), QStringLiteral("|"),
                                  QStringLiteral("Exportovat ..."), QStringLiteral("|"),
                                  QStringLiteral("Nastavení ...")}));
    EXPECT_EQ(Frame->actExportRights->toolTip(), QStringLiteral("Exportování práv uživatelů a skupin"));

    EXPECT_FALSE(Frame->sbtAdd->isEnabled());
    EXPECT_FALSE(Frame->sbtRemove->isEnabled());
    Focus(cPrint);
    EXPECT_TRUE(Frame->sbtAdd->isEnabled());
    EXPECT_FALSE(Frame->sbtRemove->isEnabled()) << "no holder selected yet";
    TcrTreeView* list = Frame->JustifFrame->vstJustif;
    // The list has an entry here because the fixture's group holds cPrint in full.
    ASSERT_TRUE(list->GetFirstNoInit());
    list->SetSelected(list->GetFirstNoInit(), true);
    // The selection was made in code, so the test asks for the refresh of the buttons itself.
    Frame->UpdateButtons();
    EXPECT_TRUE(Frame->sbtRemove->isEnabled());
    // The holder stays selected in the other list; losing the selected right is enough to disable
    // adding.
    Frame->RightsFrame->trvRights->ClearSelection();
    Frame->UpdateButtons();
    EXPECT_FALSE(Frame->sbtAdd->isEnabled());
}

TEST_F(RightsAdmin, ASectionShowsAPartialHolderAndARightItsFullHolders)
{
    Focus(cPrint);
    EXPECT_TRUE(Holds(Holders(), GroupId, rkGroup, rvFull));
    EXPECT_FALSE(Holds(Holders(), PepaId, rkUser, rvFull));
    Focus(cExport);
    // Only the id is compared, so the group may not appear with any kind or validity.
    for (const TJustificationRec& j : Holders())
        EXPECT_NE(j.ID, GroupId) << "the group does not hold the export";
    Focus(cSection);
    // The group holds the print but not the export, one of the two rights below the section, hence
    // rvPart.
    EXPECT_TRUE(Holds(Holders(), GroupId, rkGroup, rvPart));
}

// ------------------------------------------------------- grant, withdrawal

TEST_F(RightsAdmin, GrantingASectionOffersThePartialHolderAndWritesEveryRightBelowIt)
{
    // Pepa starts without a row, so the grant has to create his set as well as complete the
    // group's.
    ASSERT_FALSE(StoredSet(PepaId)) << "Pepa has no set of his own yet";
    Focus(cSection);
    AnswerPick({{PepaId, rkUser}, {GroupId, rkGroup}});
    TScriptedMessages messages;
    // Only one answer is scripted, for the single question expected in the whole test.
    messages.Script = {'Y'};
    Frame->sbtAdd->click();
    // The same group is rvPart in the page's own list. The dialog offers it with rvFull, the
    // validity it would have after the grant.
    EXPECT_TRUE(Holds(Offered, GroupId, rkGroup, rvFull)) << "a partial holder is offered";
    EXPECT_TRUE(Holds(Offered, PepaId, rkUser, rvFull));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts.first(), QStringLiteral("Chcete přidat oprávnění vybraným uživatelům/skupinám?"));
    for (uint32_t id : {PepaId, GroupId}) {
        const IRightsObjectPtr set = StoredSet(id);
        ASSERT_TRUE(set) << id;
        EXPECT_TRUE(set->GetRight(cPrint)) << id;
        EXPECT_TRUE(set->GetRight(cExport)) << id;
    }
    // The change is recorded under the administrator who made it, not under the user who received
    // the right.
    EXPECT_EQ(StoredSet(PepaId)->GetHistory().UpdateUser, AdminId);
    EXPECT_TRUE(Frame->Changed());
    EXPECT_TRUE(Holds(Holders(), GroupId, rkGroup, rvFull)) << "the section is now held in full";
    EXPECT_TRUE(Holds(Holders(), PepaId, rkUser, rvFull));

    // The answer was remembered with the switch: the question is not asked
    // again and its Yes applies.
    Focus(cExport);
    AnswerPick({{JanaId, rkUser}});
    Frame->sbtAdd->click();
    EXPECT_EQ(messages.Texts.size(), 1);
    ASSERT_TRUE(StoredSet(JanaId));
    EXPECT_TRUE(StoredSet(JanaId)->GetRight(cExport));
    EXPECT_FALSE(StoredSet(JanaId)->GetRight(cPrint)) << "a right alone changes only itself";
}

TEST_F(RightsAdmin, AGrantReachesTheOtherClientAtItsPoll)
{
    const auto pepa = SecondClient(PepaId, QStringLiteral("PEPA"), QStringLiteral("Pepovo heslo 7"));
    ASSERT_TRUE(pepa);
    ASSERT_FALSE(pepa->RightsMgr()->HasRight(cPrint));
    // The page is refreshed after the second client was set up, so its lists match the store
    // before the pick.
    Frame->Update();
    Focus(cPrint);
    AnswerPick({{PepaId, rkUser}});
    TScriptedMessages messages;
    messages.Script = {'Y'};
    Frame->sbtAdd->click();
    EXPECT_FALSE(pepa->RightsMgr()->HasRight(cPrint)) << "not before the poll";
    // Clients.back() is the client that SecondClient added. Its rights change only when it
    // collects its messages, so the check before this line must still see the old state.
    Clients.back().Asc->PollMessages();
    EXPECT_TRUE(pepa->RightsMgr()->HasRight(cPrint));
}

TEST_F(RightsAdmin, WithdrawingASectionWritesFalseForEveryRightBelowIt)
{
    StoreRights(PepaId, rkUser, {{"Mapa\\Tisk", true}, {"Mapa\\Export", true}});
    // The set was written straight into the store, past the page, which has to read it again
    // before Pepa can appear among the holders.
    Frame->Update();
    Focus(cSection);
    TcrTreeView* list = Frame->JustifFrame->vstJustif;
    // The count proves that the list shows Pepa exactly once, and that the click below really has
    // something to withdraw.
    int picked = 0;
    for (PVirtualNode n = list->GetFirstNoInit(); n; n = list->GetNextSibling(n))
        if (const TJustifFrame::TEntry* e = Frame->JustifFrame->Entry(n); e && e->Kind == rkUser && e->ID == PepaId) {
            list->SetSelected(n, true);
            ++picked;
        }
    ASSERT_EQ(picked, 1);
    Frame->UpdateButtons();
    TScriptedMessages messages;
    messages.Script = {'N'};
    Frame->sbtRemove->click();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts.first(), QStringLiteral("Chcete odebrat oprávnění vybranému uživateli/skupině?"));
    EXPECT_TRUE(StoredSet(PepaId)->GetRight(cPrint)) << "No changes nothing";
    // After the No, Pepa's entry is still selected, so the same button is pressed again with no
    // new pick.
    messages.Script = {'Y'};
    Frame->sbtRemove->click();
    // Pepa keeps his row: the withdrawal writes False into the set and does not delete it, so a
    // set is still read here.
    const IRightsObjectPtr set = StoredSet(PepaId);
    EXPECT_FALSE(set->GetRight(cPrint));
    EXPECT_FALSE(set->GetRight(cExport));
    EXPECT_FALSE(Holds(Holders(), PepaId, rkUser, rvFull));
    EXPECT_FALSE(Holds(Holders(), PepaId, rkUser, rvPart));
}

TEST_F(RightsAdmin, ANodeHeldByEveryoneInFullOffersNothingToPick)
{
    // The ids are read from the tables, so the users and groups that the base fixture created are
    // covered along with Pepa, Jana and Karel.
    TCardinalDynArray users, groups;
    ASSERT_TRUE(Sys->UsersFile()->GetUsers(users));
    ASSERT_TRUE(Sys->GroupsFile()->GetGroups(groups));
    for (uint32_t id : users)
        StoreRights(id, rkUser, {{"Mapa\\Tisk", true}});
    for (uint32_t id : groups)
        StoreRights(id, rkGroup, {{"Mapa\\Tisk", true}});
    Frame->Update();
    Focus(cPrint);
    AnswerPick({});
    // A dummy entry is put in first. The list is empty afterwards only if the dialog was really
    // opened and offered nobody; a dialog that never came up would leave the dummy there.
    Offered = {{1, rkUser, rvFull}};
    Frame->sbtAdd->click();
    EXPECT_TRUE(Offered.isEmpty());
}

TEST_F(RightsAdmin, AGrantWhoseSecondWriteFailsShowsAnErrorAndChangesNoSet)
{
    // The False values give Pepa a row of his own, so his grant is an update. This must come
    // before RefuseInserts, which would refuse the new row.
    StoreRights(PepaId, rkUser, {{"Mapa\\Tisk", false}, {"Mapa\\Export", false}});
    AddGroup(OtherGroupId, QStringLiteral("Analytici"));
    Frame->Update();
    // Pepa's set is rewritten, the new group's would be a new row: the store
    // refuses it.
    RefuseInserts(cRightsTable);
    Focus(cPrint);
    AnswerPick({{PepaId, rkUser}, {OtherGroupId, rkGroup}});
    TScriptedMessages messages;
    messages.Script = {'Y'};
    Frame->sbtAdd->click();
    // The first text is the confirmation, the second the error.
    ASSERT_EQ(messages.Texts.size(), 2);
    const QString error = messages.Texts.last();
    EXPECT_TRUE(error.startsWith(QStringLiteral("<B>Oprávnění se nepodařilo zapsat!</B>"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Právo: <I>Mapa\\Tisk</I>"))) << error.toStdString();
    // The error names the group, the target whose write was refused, and not Pepa, whose write had
    // gone through before the whole was undone.
    EXPECT_TRUE(error.contains(QStringLiteral("Skupina uživatelů: <I>"))) << error.toStdString();
    EXPECT_FALSE(StoredSet(PepaId)->GetRight(cPrint)) << "the first write was taken back";
    EXPECT_FALSE(StoredSet(OtherGroupId));
    EXPECT_FALSE(Frame->Changed());
    EXPECT_FALSE(Holds(Holders(), PepaId, rkUser, rvFull));
}

// ------------------------------------------------------------ rights files

TEST_F(RightsAdmin, ExportingOneUserProposesHisLoginAndListsEveryRegisteredRight)
{
    // Only two rights are stored, but the loop below expects a line for each registered one: the
    // export follows the registry, not the stored items.
    StoreRights(PepaId, rkUser, {{"Mapa\\Tisk", true}, {"Mapa\\Export", false}});
    File = Temp.filePath(QStringLiteral("pepa-prava.rgt"));
    AnswerPick({{PepaId, rkUser}});
    Frame->actExportRights->trigger();
    EXPECT_EQ(Proposed, QStringLiteral("PEPA.rgt"));
    const QString text = Text(File);
    // The line end is part of the check: each item is written as path=True or path=False and
    // closed by CR and LF.
    EXPECT_TRUE(text.contains(QStringLiteral("Mapa\\Tisk=True\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Mapa\\Export=False\r\n"))) << text.toStdString();
    const TRegRightsObject& reg = Sys->RightsMgr()->Registry();
    for (int i = 0; i < reg.GetCount(); ++i)
        EXPECT_TRUE(text.contains(reg.GetActionIdx(i) + u'=')) << reg.GetActionIdx(i).toStdString();
    // The whole list is compared, so an extra error line would fail the test too.
    EXPECT_EQ(Progress->Lines, QStringList{QStringLiteral("<icon=40> Export práv úspěšně dokončen.")});
}

TEST_F(RightsAdmin, ExportIntoAFolderNamesTheFilesSafelyAndReportsOnlyTheEntriesThatFail)
{
    StoreRights(PepaId, rkUser, {{"Mapa\\Tisk", true}});
    StoreRights(JanaId, rkUser, {{"Mapa\\Export", true}});
    AddGroup(OtherGroupId, QStringLiteral("a/b"));
    StoreRights(OtherGroupId, rkGroup, {{"Mapa\\Tisk", true}});
    Folder = Temp.filePath(QStringLiteral("prava"));
    ASSERT_TRUE(QDir().mkpath(Folder));
    WriteFile(QDir(Folder).filePath(QStringLiteral("PEPA.rgt")), "stary obsah");
    // Several entries lead to the question for a folder, one entry to the question for a file.
    // This is why Folder is set here and File is not.
    AnswerPick({{PepaId, rkUser}, {JanaId, rkUser}, {OtherGroupId, rkGroup}});
    Frame->actExportRights->trigger();
    EXPECT_EQ(FolderCaption, QStringLiteral("Výběr adresáře pro uložení souborů práv ..."));
    EXPECT_TRUE(Text(QDir(Folder).filePath(QStringLiteral("PEPA.rgt"))).contains(QStringLiteral("Mapa\\Tisk=True")))
        << "overwritten without asking";
    EXPECT_TRUE(Text(QDir(Folder).filePath(QStringLiteral("JANA.rgt"))).contains(QStringLiteral("Mapa\\Export=True")));
    // The slash in the group's name "a/b" becomes an underscore, so the file lies directly in the
    // chosen folder and not in a subfolder "a".
    EXPECT_TRUE(QFile::exists(QDir(Folder).filePath(QStringLiteral("a_b.rgt"))));
    EXPECT_FALSE(QFile::exists(QDir(Folder).filePath(QStringLiteral("a/b.rgt"))));
    EXPECT_EQ(Progress->Lines, QStringList{QStringLiteral("<icon=40> Export práv úspěšně dokončen.")});

    // Jana's file cannot be written (a folder stands in its place) and Karel
    // has no stored set: both are errors, Pepa's file is still written.
    Progress->Lines.clear();
    ASSERT_TRUE(QFile::remove(QDir(Folder).filePath(QStringLiteral("JANA.rgt"))));
    ASSERT_TRUE(QDir().mkpath(QDir(Folder).filePath(QStringLiteral("JANA.rgt"))));
    // The file of the first export is removed, otherwise its existence at the end would not prove
    // that the second export wrote it.
    ASSERT_TRUE(QFile::remove(QDir(Folder).filePath(QStringLiteral("PEPA.rgt"))));
    ASSERT_FALSE(StoredSet(KarelId));
    // The order given here does not set the order of the export, because the handler selects the
    // entries as it walks the list.
    AnswerPick({{KarelId, rkUser}, {JanaId, rkUser}, {PepaId, rkUser}});
    Frame->actExportRights->trigger();
    // Two errors and nothing else: the message about success is left out once an entry has failed.
    ASSERT_EQ(Progress->Lines.size(), 2) << Progress->Lines.join(u'\n').toStdString();
    EXPECT_TRUE(Progress->Lines.join(u'\n').contains(QStringLiteral("Objekt se nepodařilo přečíst!")));
    EXPECT_TRUE(Progress->Lines.join(u'\n').contains(QStringLiteral("JANA.rgt")));
    EXPECT_TRUE(QFile::exists(QDir(Folder).filePath(QStringLiteral("PEPA.rgt"))));
}

TEST_F(RightsAdmin, AnImportedExportReproducesTheGrantsOfEveryRegisteredRight)
{
    StoreRights(PepaId, rkUser, {{"Mapa\\Tisk", true}, {"Mapa\\Export", false}});
    // Jana's values are the exact opposite of Pepa's, so equal sets after the import can come only
    // from the file.
    StoreRights(JanaId, rkUser, {{"Mapa\\Tisk", false}, {"Mapa\\Export", true}});
    // Taken before the import, to show that rewriting the set changes the last update but keeps
    // its creation time.
    const TDateTime janaCreated = StoredSet(JanaId)->GetHistory().CreationTime;
    File = Temp.filePath(QStringLiteral("pepa.rgt"));
    AnswerPick({{PepaId, rkUser}});
    Frame->actExportRights->trigger();
    Progress->Lines.clear();
    // File still holds the path of the export, so the import dialog returns the file that was just
    // written.
    AnswerPick({{JanaId, rkUser}});
    Frame->actImportRights->trigger();
    EXPECT_EQ(Progress->Lines, QStringList{QStringLiteral("<icon=40> Import práv úspěšně dokončen.")});
    IRightsObjectPtr pepa, jana;
    // Both sets are read through the manager so that all registered rights can be compared,
    // including those that neither set was given above.
    ASSERT_TRUE(Sys->RightsMgr()->ObjectRead(PepaId, rkUser, pepa));
    ASSERT_TRUE(Sys->RightsMgr()->ObjectRead(JanaId, rkUser, jana));
    const TRegRightsObject& reg = Sys->RightsMgr()->Registry();
    for (int i = 0; i < reg.GetCount(); ++i)
        EXPECT_EQ(jana->GetRight(reg.GetActionIdx(i)), pepa->GetRight(reg.GetActionIdx(i)))
            << reg.GetActionIdx(i).toStdString();
    EXPECT_EQ(jana->GetHistory().CreationTime, janaCreated) << "the stored set's creation is kept";
    EXPECT_EQ(jana->GetHistory().UpdateUser, AdminId);
    EXPECT_FALSE(Frame->Changed()) << "an import does not mark the page";
}

TEST_F(RightsAdmin, AFileOfOneItemStoresThatItemAndTheOtherRightsFollowTheDefaults)
{
    StoreRights(PepaId, rkUser, {{"Mapa\\Tisk", true}, {"Mapa\\Export", true}});
    File = Temp.filePath(QStringLiteral("jedno.rgt"));
    WriteFile(File, "Settings\\Cfg\\Edit=True\r\n");
    AnswerPick({{PepaId, rkUser}});
    Frame->actImportRights->trigger();
    const IRightsObjectPtr raw = StoredSet(PepaId);
    ASSERT_TRUE(raw);
    // The import replaces the set as a whole. Pepa had two items; after a file with one line just
    // that one is stored, and the print and export are gone from the row.
    EXPECT_EQ(raw->GetCount(), 1) << raw->GetText().toStdString();
    EXPECT_TRUE(raw->GetRight(QStringLiteral("Settings\\Cfg\\Edit")));
    IRightsObjectPtr read;
    ASSERT_TRUE(Sys->RightsMgr()->ObjectRead(PepaId, rkUser, read));
    // The print is no longer stored, so its value comes from the automatic grant: True when that
    // is on, False when it is off.
    EXPECT_EQ(read->GetRight(cPrint), Sys->RightsMgr()->AutoGainRights()) << "a user's default";
}

TEST_F(RightsAdmin, AnInterruptedImportWritesOnlyTheFirstTarget)
{
    auto interrupting = std::make_shared<TInterruptingLines>(1);
    // This scope lies over the fixture's presenter and ends with the test body, before TearDown
    // releases the outer one.
    TProgressPresenterScope scope(interrupting);
    File = Temp.filePath(QStringLiteral("tisk.rgt"));
    WriteFile(File, "Mapa\\Tisk=True\r\n");
    AnswerPick({{KarelId, rkUser}, {PepaId, rkUser}, {JanaId, rkUser}});
    Frame->actImportRights->trigger();
    // The sum is checked and not a certain user, since the order of the targets follows the list.
    // None of the three has a set before the import, so each stored set found was written by it.
    int written = 0;
    for (uint32_t id : {KarelId, PepaId, JanaId})
        written += StoredSet(id) ? 1 : 0;
    EXPECT_EQ(written, 1);
    // last() must not be called on an empty list, so this check has to stop the test first.
    ASSERT_FALSE(interrupting->Lines.isEmpty());
    EXPECT_TRUE(interrupting->Lines.last().endsWith(QStringLiteral("Import práv přerušen.")))
        << interrupting->Lines.last().toStdString();
}

TEST_F(RightsAdmin, AFileThatCannotBeLoadedWritesNothing)
{
    StoreRights(PepaId, rkUser, {{"Mapa\\Tisk", true}});
    // A folder of that name exists, but holds no set to read.
    File = Temp.filePath(QStringLiteral("slozka.rgt"));
    ASSERT_TRUE(QDir().mkpath(File));
    AnswerPick({{PepaId, rkUser}});
    TScriptedMessages messages;
    Frame->actImportRights->trigger();
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_TRUE(messages.Texts.last().contains(QStringLiteral("se nepodařilo načíst"))) << messages.Texts.last().toStdString();
    EXPECT_TRUE(StoredSet(PepaId)->GetRight(cPrint));
    // The load fails before the first target, so the error comes as a message and the progress
    // window gets no line.
    EXPECT_TRUE(Progress->Lines.isEmpty());
}

// ------------------------------------------------------- setting, layout

TEST_F(RightsAdmin, TheAutomaticGrantIsKeptByTheServerAsAnoOrNe)
{
    // The test turns the current value round and does not assume a default. With before false, the
    // box is ticked and the server is expected to hold "Ano"; with before true, "Ne".
    const bool before = Sys->RightsMgr()->AutoGainRights();
    QString title, caption;
    // The hook runs while trigger() below is still waiting for the dialog. The locals captured by
    // reference are therefore alive, and the OK click is what lets trigger() return.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& Dlg) {
        title = Dlg.windowTitle();
        auto* box = qobject_cast<QCheckBox*>(Dlg.RowControl(0));
        ASSERT_TRUE(box);
        for (const QLabel* label : Dlg.findChildren<QLabel*>())
            caption += label->text() + u'|';
        box->setChecked(!before);
        Dlg.OkBtn()->click();
    };
    Frame->actCfg->trigger();
    EXPECT_EQ(title, QStringLiteral("Nastavení práv"));
    EXPECT_TRUE(caption.contains(QStringLiteral("Automaticky přidělit nově vzniklé právo"))) << caption.toStdString();
    EXPECT_EQ(Sys->RightsMgr()->AutoGainRights(), !before);
    const IAscPtr asc = Clients[0].Asc;
    EXPECT_EQ(asc->GetKeyValue(asc->GetAppName() + QStringLiteral("\\AutoGainRights")),
              before ? QStringLiteral("Ne") : QStringLiteral("Ano"));
    // The new client becomes Clients[1]. A second manager built on it has to get the value from
    // the server, as it shares no memory with Sys.
    TAsc& other = NewClient();
    ASSERT_NE(LoginAdmin(other), 0u);
    TSysAdminMgr second(Clients[1].Ida, Clients[1].Asc);
    second.Activate(AdminId);
    EXPECT_EQ(second.RightsMgr()->AutoGainRights(), !before);
}

TEST_F(RightsAdmin, TheTreeKeepsItsWidthInTheFramesSection)
{
    // Loading with no storage and an empty section has to be tolerated; the frame must still
    // accept a real configuration afterwards.
    Frame->LoadConfiguration(nullptr, QString());
    const auto cfg = TMapCfgStorage::Create();
    // The section is built from the name passed to LoadConfiguration, then the page's class, then
    // the class of the inner frame.
    cfg->WriteInteger(QStringLiteral("SysAdmin\\TRightsAdminFrame\\TRightsFrame"), QStringLiteral("Width"), 230);
    Frame->LoadConfiguration(cfg, QStringLiteral("SysAdmin"));
    // The layout has to be processed before the splitter reports its new sizes.
    QApplication::processEvents();
    EXPECT_EQ(Frame->grcRightsSplitter->sizes().value(0), 230);
    Frame->grcRightsSplitter->setSizes({260, 700 - 260});
    const auto saved = TMapCfgStorage::Create();
    Frame->SaveConfiguration(saved, QStringLiteral("SysAdmin"));
    // The saved value is compared with the splitter's actual size and not with 260, because a
    // splitter may adjust the sizes it is given.
    EXPECT_EQ(saved->ReadInteger(QStringLiteral("SysAdmin\\TRightsAdminFrame\\TRightsFrame"), QStringLiteral("Width"), 0),
              Frame->grcRightsSplitter->sizes().value(0));
    EXPECT_GE(Frame->minimumWidth(), 400);
}

TEST_F(RightsAdmin, SetsThatCannotBeReadAreAnErrorAndThePageStays)
{
    // The store loses its rights table under the running program.
    QDirIterator stores(Dir.file(QStringLiteral("data")), {EngineStoreFileName}, QDir::Files,
                        QDirIterator::Subdirectories);
    int dropped = 0;
    while (stores.hasNext()) {
        const QFileInfo store(stores.next());
        // The folder can hold several store files; only the one with the rights table is changed,
        // and the count below insists on exactly one.
        if (karbo::test::StoreHasTable(store.filePath(), cRightsTable)) {
            // The manager's own access to the table is closed before the file is changed from
            // outside.
            Sys->RightsMgr()->RightsFile()->Close();
            StoreFileExec(store.path(), QStringLiteral("DROP TABLE \"Rights\""));
            ++dropped;
        }
    }
    ASSERT_EQ(dropped, 1);
    TScriptedMessages messages;
    Frame->Update();
    // Update is expected to report the failed read and return, so the test can go on to look at
    // the page.
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_TRUE(messages.Texts.first().contains(QStringLiteral("Objekt se nepodařilo přečíst!")))
        << messages.Texts.first().toStdString();
    EXPECT_TRUE(Frame->isVisible()) << "the page stays open";
}

struct TNameCase
{
    const char* name;
    const char* given;
    const char* file;
};
// Found by the test library through the argument's namespace, so a failed case is printed by its
// name and not as raw bytes.
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.name; }

// No store or window is needed here, because the function under test is static and works on the
// name alone.
class RightsFileName : public testing::TestWithParam<TNameCase>
{
};

TEST_P(RightsFileName, StaysInsideTheChosenFolder)
{
    EXPECT_EQ(TRightsAdminFrame::RightsFileName(QString::fromUtf8(GetParam().given)), QString::fromUtf8(GetParam().file));
}

// Slash and backslash each become an underscore, so "..\x" gives ".._x.rgt", where the dots are
// harmless inside a longer name. A name of just ".." has both dots replaced and gives "__.rgt".
// The test names come from the name field, since the library allows no slashes or dots in them.
INSTANTIATE_TEST_SUITE_P(Cases, RightsFileName,
                         testing::Values(TNameCase{"Plain", "Dispečeři", "Dispečeři.rgt"},
                                         TNameCase{"Slash", "a/b", "a_b.rgt"},
                                         TNameCase{"Backslash", "..\\x", ".._x.rgt"},
                                         TNameCase{"DotDot", "..", "__.rgt"}),
                         [](const testing::TestParamInfo<TNameCase>& i) { return std::string(i.param.name); });

} // namespace rightsadminframetest
