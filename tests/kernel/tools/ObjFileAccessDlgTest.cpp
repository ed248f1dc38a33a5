// The access rights dialog over a real graphic file with its level table,
// the shared user information of the store (two owners, users and groups,
// a deleted user, a server), the real lock manager holding the table's
// object, and the archive, cache and server client of the registry.
#include "CrossTestWorld.h"

#include "kernel/base/ServiceTypes.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/server/LockMgr.h"
#include "kernel/tools/ObjFileAccessDlg.h"
#include "kernel/users/UsersInfoFile.h"
#include "support/EngineSession.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTemporaryDir>

namespace objfileaccesstest {

using namespace crosstest;

// The server client: the user information in the graphic database, the
// application's owner 7, and the messages posted.
class TAccessAsc : public TCrossAsc
{
public:
    QList<TAscMsgType> Posted;
    QString GetAppModuleProxy(TAppModule) override { return grftest::Db; }
    // The type of the message alone is kept, as the tests ask which messages went out and how
    // many.
    void PostMessage(int32_t, TAscMsgType MsgType, const QString&) override { Posted << MsgType; }
};

class TLockTools : public TToolsDouble
{
public:
    std::shared_ptr<ILockMgr> Locks;
    std::shared_ptr<ILockMgr> GetLock() override { return Locks; }
};

class TAccessApp : public TCrossApp
{
public:
    // Counts how often the cached file access was dropped; storing the table has to do it exactly
    // once.
    int Cleared = 0;
    void FileAccessClear() override { ++Cleared; }
    // Level 4 permits no creation.
    bool GetActionLevelPermited(TDBAction Action, uint16_t Level) override
    {
        // Level 4 is the level Voda of WriteLevels, which therefore shows one action fewer than
        // level 12.
        return !(Level == 4 && Action == dbaCreate);
    }
    void RegisteredFileAccesesList(QStringList& List) override
    {
        // An entry is a number, an equals sign and a path whose first part becomes the group in
        // the tree. The last entry has no number before the sign and must not appear, which leaves
        // two rights under Nehody.
        List << u("501=Nehody\\Tisk protokolu") << u("502=Nehody\\Export") << u("x=vadný řádek");
    }
};

class ObjFileAccess : public CrossTestWorld
{
public:
    void SetUp() override
    {
        CrossTestWorld::SetUp();
        // The class has to be known by its kind before a stored table can be read back as an
        // object, as StoredTable does.
        RegisterMapObjectClass<TObjFileAccess>(TObjFileAccess::Kind);
        ASSERT_TRUE(AddEngineSession(*Store->Ida, u("applic")));
        AccessAsc = std::make_shared<TAccessAsc>();
        Map->SetAsc(AccessAsc);
        App = std::make_shared<TAccessApp>();
        Grf->App = App;
        // Both users' managers work over this one table of locks. With a table each, neither would
        // see what the other holds.
        Temporary = std::make_shared<TLockTable>();
        // The program under test runs as user 11 in session 21; the tests make the rival, user 12
        // in session 22, when they need one.
        Mine = MakeLocks(11, 21);
        Tools = std::make_shared<TLockTools>();
        Tools->Locks = Mine;
        Map->SetDbTools(Tools);
        WriteUsers();
    }
    void TearDown() override
    {
        // The map lets go of the tools before the base fixture takes the rest of the world down.
        Map->SetDbTools(nullptr);
        CrossTestWorld::TearDown();
    }
    // Makes a manager for one user and session over the shared lock table. The callbacks capture
    // the numbers by value, because the manager keeps them after this function has returned. Id 11
    // is named Jan Novák and any other Eva Adamová.
    std::shared_ptr<TLockMgr> MakeLocks(uint32_t User, int32_t Session)
    {
        auto locks = std::make_shared<TLockMgr>(
            Temporary, [User] { return User; },
            [](uint32_t Id) { return Id == 11 ? u("Jan Novák") : u("Eva Adamová"); }, [Session] { return Session; });
        return locks;
    }
    void WriteUsers()
    {
        const IUsersInfoFilePtr file = TUsersInfoFile::Open(false);
        ASSERT_TRUE(file);
        // Fills one record; a delete time other than zero marks the user as deleted.
        const auto rec = [](TUserInfoKind Kind, uint32_t Id, const char* Name, const char* Description, uint32_t Owner,
                            double Deleted = 0) {
            TUserInfoRec r;
            r.Kind = Kind;
            r.ID = Id;
            r.Name = u(Name);
            r.Description = u(Description);
            r.Owner = Owner;
            r.DeleteTime = Deleted;
            return r;
        };
        // Each record serves a check of the users' tree. The small letter of adamová tests that
        // sorting ignores case, Zelený has a delete time and the server is no user, so both must
        // be left out. Čermák belongs to owner 1200, for whom there is no owner record, so that
        // owner can be shown by number alone.
        for (const TUserInfoRec& r :
             {rec(uikUser, 11, "Novák", "Jan", 7), rec(uikUser, 12, "adamová", "Eva", 7),
              rec(uikGroup, 3, "Správci", "", 7), rec(uikUser, 13, "Zelený", "Petr", 7, 44000),
              rec(uikServer, 1, "Server", "", 7), rec(uikOwner, 7, "Okres", "", 7),
              rec(uikUser, 21, "Čermák", "", 1200)})
            ASSERT_TRUE(file->RecordWrite(r));
        // Without a server the shared table only says it could not tell it.
        Shown.clear();
    }
    // Levels 12 and 13 of one group (named in two cases) and level 4.
    void WriteLevels()
    {
        const IGrfFilePtr file = OpenFile();
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        // The backslash parts the group from the level's own name: this one shows as "12 Dálnice"
        // under Silnice, while Voda has no group and stands directly under the actions.
        levels->AddLevel(12, u("Silnice\\Dálnice"));
        levels->AddLevel(13, u("SILNICE\\Okresní"));
        levels->AddLevel(4, u("Voda"));
        ASSERT_TRUE(file->ObjectWrite(levels, false));
    }
    // Opens the file anew on each call, so the result is what was stored and not what a dialog
    // still holds. Null means that the file has no such table.
    IObjFileAccessPtr StoredTable()
    {
        // The table lives under one fixed identity, and the lock and the archive step are checked
        // under the same one.
        return std::dynamic_pointer_cast<IObjFileAccess>(OpenFile()->ObjectRead(TGrfIdt::Make(138, 0, 0, 0)));
    }
    // Returns null when Prepare refuses. Otherwise the dialog is shown without waiting for it, so
    // the test can work its trees and keys while it is open.
    std::unique_ptr<TObjFileAccessDlg> Open()
    {
        auto dialog = std::make_unique<TObjFileAccessDlg>();
        if (!dialog->Prepare(grftest::Db, grftest::Tbl, QString()))
            return nullptr;
        dialog->show();
        return dialog;
    }
    static QString Text(TcrTreeView& Tree, PVirtualNode Node)
    {
        QString text;
        // The text is asked of the tree's own handler, as for painting, so the tests compare what
        // the user would read.
        Tree.OnGetText(&Tree, Node, 0, ttNormal, text);
        return text;
    }
    // The node whose path of texts from the top is Path.
    static PVirtualNode Find(TcrTreeView& Tree, const QStringList& Path)
    {
        // Null stands for the level above the top nodes, so the first part is looked for among
        // them and each further part among the children of the node just found. A part that is not
        // found ends the search with null.
        PVirtualNode parent = nullptr;
        for (const QString& part : Path) {
            PVirtualNode found = nullptr;
            for (PVirtualNode c = parent ? Tree.GetFirstChild(parent) : Tree.GetFirst(); c; c = Tree.GetNextSibling(c))
                if (Text(Tree, c) == part) {
                    found = c;
                    break;
                }
            if (!found)
                return nullptr;
            parent = found;
        }
        return parent;
    }
    // Lists the direct children alone, in the order shown, which lets the tests check sorting as
    // well as content.
    static QStringList Children(TcrTreeView& Tree, PVirtualNode Node)
    {
        QStringList out;
        for (PVirtualNode c = Tree.GetFirstChild(Node); c; c = Tree.GetNextSibling(c))
            out << Text(Tree, c);
        return out;
    }
    // The right of action Action of level 12 and the like.
    static QStringList Actions(TcrTreeView& Tree, PVirtualNode Level)
    {
        return Children(Tree, Level);
    }

    std::shared_ptr<TAccessAsc> AccessAsc;
    std::shared_ptr<TAccessApp> App;
    TLockTablePtr Temporary;
    std::shared_ptr<TLockMgr> Mine;
    std::shared_ptr<TLockTools> Tools;
};

const QStringList TopRight{u("Přístup k souboru")};

TEST_F(ObjFileAccess, RefusalsLeaveTheFileUnchanged)
{
    // The file itself opens, so the refusals that follow have reasons of their own.
    ASSERT_TRUE(OpenFile());
    // No level table.
    EXPECT_FALSE(Open());
    EXPECT_EQ(ShownTexts().value(0), u("Soubor Mapa neobsahuje tabulku vrstev.<br>Založte nejprve vrstvy!"));
    EXPECT_FALSE(StoredTable());
    // The creation declined.
    WriteLevels();
    Shown.clear();
    // The question whether to create the table is answered with no, which must leave the file
    // without one.
    Answer = false;
    EXPECT_FALSE(Open());
    EXPECT_EQ(ShownTexts(), QStringList{u("Soubor Mapa neobsahuje omezení práv.<br>Založit?")});
    EXPECT_FALSE(StoredTable());
    // Created, then the lock refused: another user edits the table.
    Answer = true;
    auto eva = MakeLocks(12, 22);
    // Eva takes the lock on the table's identity before the dialog is opened, so Prepare meets a
    // lock held in another session.
    ASSERT_TRUE(eva->Acquire(grftest::Db, grftest::Tbl, TGrfIdt::Make(138, 0, 0, 0), u("editace"), false));
    Shown.clear();
    EXPECT_FALSE(Open());
    // The first message is the question about creating the table, now answered with yes, and the
    // second names the holder of the lock.
    ASSERT_EQ(ShownTexts().size(), 2);
    EXPECT_TRUE(ShownTexts()[1].contains(u("Eva Adamová"))) << ShownTexts()[1].toStdString();
    // The table made stays.
    EXPECT_TRUE(StoredTable());
    // A file that does not open.
    Shown.clear();
    // Prepare is called directly because Open has the existing file's name built in.
    auto dialog = std::make_unique<TObjFileAccessDlg>();
    EXPECT_FALSE(dialog->Prepare(grftest::Db, u("Neni"), QString()));
    ASSERT_EQ(ShownTexts().size(), 1);
    EXPECT_TRUE(ShownTexts()[0].contains(u("aplikační soubor"))) << ShownTexts()[0].toStdString();
}

TEST_F(ObjFileAccess, LevelsShowUnderTheirGroupsWithTheirActionsToolsAndApplicationRights)
{
    WriteLevels();
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    TcrTreeView& tree = *dialog->RightsTree;
    // The object actions and the tools come first, then the groups that the application
    // registered.
    EXPECT_EQ(Children(tree, Find(tree, TopRight)), (QStringList{u("Akce objektu"), u("Nástroje"), u("Nehody")}));
    // Both levels of the group in one node, named as the first one names it.
    EXPECT_EQ(Children(tree, Find(tree, {u("Přístup k souboru"), u("Akce objektu")})),
              (QStringList{u("4 Voda"), u("Silnice")}));
    EXPECT_EQ(Children(tree, Find(tree, {u("Přístup k souboru"), u("Akce objektu"), u("Silnice")})),
              (QStringList{u("12 Dálnice"), u("13 Okresní")}));
    const PVirtualNode level = Find(tree, {u("Přístup k souboru"), u("Akce objektu"), u("Silnice"), u("12 Dálnice")});
    ASSERT_TRUE(level);
    // One leaf per data-changing action, numbered 12000 + action.
    int leaves = 0;
    // The expected number is worked out from the same table of actions that describes them to the
    // program, so an added action does not break the test. Actions that change no data or have no
    // caption are not counted.
    for (unsigned a = 1; a < DBActionCount; ++a)
        if (DbActionRec(TDBAction(a)).FileAcces == dafReadWrite && !DbActionRec(TDBAction(a)).Caption.isEmpty())
            ++leaves;
    // More than two leaves are needed for the counts to mean something: level 4 loses one, and two
    // granted actions must be fewer than all.
    ASSERT_GT(leaves, 2);
    ASSERT_EQ(int(level->ChildCount()), leaves);
    // What the application does not permit on a level is not offered.
    EXPECT_EQ(int(Find(tree, {u("Přístup k souboru"), u("Akce objektu"), u("4 Voda")})->ChildCount()), leaves - 1);
    const auto* first = tree.GetNodeData<TObjFileAccessDlg::TRightNode>(tree.GetFirstChild(level));
    EXPECT_EQ(first->FileAccessType, fatAction);
    // The number is the level times 1000 plus the action, so the actions of level 12 lie between
    // 12000 and 13000 and cannot meet those of level 13.
    EXPECT_GT(first->Number, 12000);
    EXPECT_LT(first->Number, 13000);
    EXPECT_EQ(Children(tree, Find(tree, {u("Přístup k souboru"), u("Nástroje")})).size(), 10);
    EXPECT_EQ(Children(tree, Find(tree, {u("Přístup k souboru"), u("Nástroje")})).last(), u("Rychlé mazání objektů"));
    EXPECT_EQ(Children(tree, Find(tree, {u("Přístup k souboru"), u("Nehody")})),
              (QStringList{u("Tisk protokolu"), u("Export")}));
    // The users: owner 7 first with its group, then its users by name; the
    // deleted user and the server left out.
    TcrTreeView& users = *dialog->UsersTree;
    QStringList owners;
    for (PVirtualNode n = users.GetFirst(); n; n = users.GetNextSibling(n))
        owners << Text(users, n);
    // The second owner is shown as a number with its thousands parted, as no record gives a name
    // for 1200.
    EXPECT_EQ(owners, (QStringList{u("Okres"), u("1 200")}));
    // The group stands before the users, and adamová before Novák although one begins with a small
    // letter.
    EXPECT_EQ(Children(users, users.GetFirst()), (QStringList{u("Správci"), u("adamová - Eva"), u("Novák - Jan")}));
    EXPECT_TRUE(users.Expanded(users.GetFirst()));
}

TEST_F(ObjFileAccess, ChecksFollowTheFocusedRightAndGrantOnEveryLeafBelowIt)
{
    WriteLevels();
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // The trees cannot be edited until the switch is on, so it comes before any check is set.
    dialog->UseEdi->setChecked(true);
    TcrTreeView& tree = *dialog->RightsTree;
    TcrTreeView& users = *dialog->UsersTree;
    const PVirtualNode level = Find(tree, {u("Přístup k souboru"), u("Akce objektu"), u("Silnice"), u("12 Dálnice")});
    const PVirtualNode a1 = tree.GetFirstChild(level);
    const PVirtualNode a2 = tree.GetNextSibling(a1);
    const PVirtualNode eva = Find(users, {u("Okres"), u("adamová - Eva")});
    const PVirtualNode admins = Find(users, {u("Okres"), u("Správci")});
    ASSERT_TRUE(a1 && a2 && eva && admins);
    // Eva on two actions of the level.
    for (PVirtualNode a : {a1, a2}) {
        // A check always applies to the focused right, so the focus has to move before the user is
        // checked.
        tree.SetFocusedNode(a);
        users.SetCheckState(eva, csCheckedNormal);
    }
    tree.SetFocusedNode(level);
    // Eva has two of the level's actions and the level has more, so her box on the level is
    // neither empty nor full.
    EXPECT_EQ(users.CheckState(eva), csMixedNormal);
    tree.SetFocusedNode(a2);
    EXPECT_EQ(users.CheckState(eva), csCheckedNormal);
    // The group checked on the level: on every action of it.
    tree.SetFocusedNode(level);
    // Checking on a node that is no leaf grants the right on every leaf below it. The count
    // therefore grows by the number of actions and not by one.
    users.SetCheckState(admins, csCheckedNormal);
    const int actions = int(level->ChildCount());
    // Eva's two grants and one of the group for each action make 2 + actions, in the status bar as
    // in the dialog's own count.
    EXPECT_EQ(dialog->StatusBar->text(), u("Počet přiřazených práv: ") + QString::number(2 + actions));
    EXPECT_EQ(dialog->AssignedCount(), 2 + actions);
    // "Odebrat práva" on both selected takes them away on the level.
    users.SetSelected(eva, true);
    users.SetSelected(admins, true);
    ASSERT_TRUE(dialog->RemoveAct->isEnabled());
    // The key works on the selected users and the focused right, which is still the level, so
    // Eva's partial grants go along with the group's full ones.
    QTest::keyClick(&users, Qt::Key_Delete);
    EXPECT_EQ(dialog->AssignedCount(), 0);
    // "Změnit práva" (Space) grants what was unchecked.
    QTest::keyClick(&users, Qt::Key_Space);
    // Both were unchecked after the removal, so each now gets all the actions of the level, Eva
    // included, who had just two before.
    EXPECT_EQ(dialog->AssignedCount(), 2 * actions);
    // The checks live in the dialog until this call carries them over to the table, so it has to
    // come before the table is read.
    dialog->ApplyTable();
    const IObjFileAccessPtr table = dialog->Table();
    const auto* right = tree.GetNodeData<TObjFileAccessDlg::TRightNode>(a1);
    EXPECT_TRUE(table->ExistsUser(fatAction, right->Number, 12));
    EXPECT_TRUE(table->ExistsGroup(fatAction, right->Number, 3));
    EXPECT_TRUE(table->GetUse());
}

TEST_F(ObjFileAccess, TheEditsNeedTheSwitchAFocusedRightAndASelectedUser)
{
    WriteLevels();
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    TcrTreeView& users = *dialog->UsersTree;
    const PVirtualNode eva = Find(users, {u("Okres"), u("adamová - Eva")});
    // The user is selected first, so that the switch alone accounts for the commands being
    // disabled.
    users.SetSelected(eva, true);
    EXPECT_FALSE(dialog->UseEdi->isChecked());
    EXPECT_FALSE(dialog->AddAct->isEnabled());
    EXPECT_FALSE(dialog->UsersTree->isEnabled());
    dialog->UseEdi->setChecked(true);
    // No right has been focused by hand: the dialog opens with one focused, so the switch and the
    // selection are enough.
    EXPECT_TRUE(dialog->AddAct->isEnabled());
    users.ClearSelection();
    EXPECT_FALSE(dialog->AddAct->isEnabled());
    EXPECT_FALSE(dialog->RemoveAct->isEnabled());
}

TEST_F(ObjFileAccess, OkStoresTheTableInOneArchiveStepTellsEveryoneAndFreesTheLock)
{
    WriteLevels();
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    dialog->UseEdi->setChecked(true);
    TcrTreeView& tree = *dialog->RightsTree;
    tree.SetFocusedNode(Find(tree, {u("Přístup k souboru"), u("Nástroje"), u("Paleta")}));
    dialog->UsersTree->SetCheckState(Find(*dialog->UsersTree, {u("Okres"), u("Novák - Jan")}), csCheckedNormal);
    ASSERT_TRUE(Archive);
    // Counted after the dialog has opened, so that whatever creating the table put into the
    // archive does not count as part of the storing.
    const int before = int(Archive->Objs.size());
    // Storing and unlocking are separate calls in this order, so the table is written while its
    // lock is still held.
    ASSERT_TRUE(dialog->Store());
    dialog->Unlock();
    const IObjFileAccessPtr stored = StoredTable();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->GetUse());
    EXPECT_TRUE(stored->ExistsUser(fatTool, fanPalette, 11));
    // One message tells the other clients, and the program's own cache is cleared once, so neither
    // goes on with the old rights.
    EXPECT_EQ(AccessAsc->Posted, QList<TAscMsgType>{mtUpdateFileAccess});
    EXPECT_EQ(App->Cleared, 1);
    ASSERT_EQ(int(Archive->Objs.size()), before + 1);
    EXPECT_EQ(Archive->Objs.last().Idt, TGrfIdt::Make(138, 0, 0, 0));
    // The lock is free for another user now.
    auto eva = MakeLocks(12, 22);
    EXPECT_TRUE(eva->Acquire(grftest::Db, grftest::Tbl, TGrfIdt::Make(138, 0, 0, 0), u("editace"), false));
}

TEST_F(ObjFileAccess, LeavingWithNavratWritesNothingButFreesTheLock)
{
    // The block ends the dialog's life before the lock is tried, so the check covers leaving as a
    // whole.
    WriteLevels();
    {
        auto dialog = Open();
        ASSERT_TRUE(dialog);
        dialog->UseEdi->setChecked(true);
        dialog->reject();
    }
    const IObjFileAccessPtr stored = StoredTable();
    ASSERT_TRUE(stored);
    // The table exists because opening the dialog created it, but the switch turned on in the
    // dialog has not reached it.
    EXPECT_FALSE(stored->GetUse());
    EXPECT_TRUE(AccessAsc->Posted.isEmpty());
    auto eva = MakeLocks(12, 22);
    EXPECT_TRUE(eva->Acquire(grftest::Db, grftest::Tbl, TGrfIdt::Make(138, 0, 0, 0), u("editace"), false));
}

TEST_F(ObjFileAccess, AnExportedFileImportsAsTheSameTableAndAForeignOneChangesNothing)
{
    WriteLevels();
    QTemporaryDir dir;
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    dialog->UseEdi->setChecked(true);
    TcrTreeView& tree = *dialog->RightsTree;
    tree.SetFocusedNode(Find(tree, {u("Přístup k souboru"), u("Nehody")}));
    // Nehody holds the application rights 501 and 502, so this single check makes two grants.
    dialog->UsersTree->SetCheckState(Find(*dialog->UsersTree, {u("Okres"), u("Správci")}), csCheckedNormal);
    const QString file = dir.filePath(u("prava.raf"));
    ASSERT_TRUE(dialog->ExportFile(file));
    // A copy, because the dialog and its table are gone before the comparison.
    const TFileAcceses exported = dialog->Table()->Acceses();

    // The first dialog is dropped without storing, so the second starts from the empty table in
    // the file, and the two grants it shows later can come from the import alone.
    dialog.reset();
    auto second = Open();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->AssignedCount(), 0);
    ASSERT_TRUE(second->ImportFile(file));
    EXPECT_EQ(second->AssignedCount(), 2);
    second->ApplyTable();
    EXPECT_EQ(second->Table()->Acceses(), exported);
    // The switch is part of the exported table, so importing turns it on as well.
    EXPECT_TRUE(second->UseEdi->isChecked());

    // A damaged file and a foreign object are refused and change nothing.
    const QString bad = dir.filePath(u("vadny.raf"));
    // The three contents fail in different ways: a text cut off in the middle, well-formed markup
    // holding another kind of object, and something that is no markup at all.
    for (const QByteArray& content :
         {QByteArray("<Object><Kind>13"), QByteArray("<?xml version=\"1.0\"?><Object Kind=\"128\"/>"),
          QByteArray("neni xml")}) {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        Shown.clear();
        EXPECT_FALSE(second->ImportFile(bad)) << content.toStdString();
        EXPECT_EQ(ShownTexts().size(), 1) << content.toStdString();
        // The two grants of the successful import are still there, so a refused file does not
        // empty the dialog first.
        EXPECT_EQ(second->AssignedCount(), 2) << content.toStdString();
    }
    // An export that cannot be written keeps the older file.
    const QByteArray kept = [&] {
        // The file is local to the lambda and so closed again before the export is tried.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Shown.clear();
    // The folder chybi does not exist, so the writing fails. The earlier export, in the folder
    // above, must keep its bytes.
    EXPECT_FALSE(second->ExportFile(dir.filePath(u("chybi/prava.raf"))));
    EXPECT_EQ(ShownTexts().size(), 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kept);
}

TEST_F(ObjFileAccess, BothTreesShareTheDialogsWidthAndTheirColumnsFillThem)
{
    WriteLevels();
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // One narrow and one wide size, so that a fixed width of a tree or a column would show in at
    // least one of them.
    for (const QSize size : {QSize(620, 460), QSize(1200, 700)}) {
        dialog->resize(size);
        // The layout follows a new size through events, so these have to be handled before the
        // widths are measured.
        QApplication::processEvents();
        for (TcrTreeView* tree : {dialog->RightsTree, dialog->UsersTree}) {
            // Each tree must get more than a third of the width, over 206 pixels of 620 and over
            // 400 of 1200, which leaves room for margins and a divider.
            EXPECT_GT(tree->width(), size.width() / 3) << tree->Name().toStdString();
            // One pixel of tolerance is allowed between the column and the visible width.
            EXPECT_GE(tree->columnWidth(0), tree->viewport()->width() - 1)
                << tree->Name().toStdString() << " at " << size.width();
        }
    }
}

} // namespace objfileaccesstest
