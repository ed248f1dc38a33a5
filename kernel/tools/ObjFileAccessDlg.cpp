// The access rights of users and groups to a graphic file: the two trees,
// the check marks that follow the focused right, the edits, and the table
// stored under the lock of its object inside one archive step.
#include "kernel/tools/ObjFileAccessDlg.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/users/UsersInfoFile.h"

#include <QAction>
#include <QCheckBox>
#include <QCollator>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

// The one string serves as object name, as the section of the form's stored settings and as the
// name the class creator is registered under, so changing it affects all three.
const QString TObjFileAccessDlg::ClassName = QStringLiteral("TObjFileAccessDlg");
const QString TObjFileAccessDlg::ArchiveCaption = QStringLiteral("změna přístupových práv");

namespace {

// The position in this list is part of the stored data: BuildRightsTree numbers the tools from 1,
// so "Vrstvy" is right 1 and "Rychlé mazání objektů" is right 10. New captions belong at the end;
// inserting or reordering would attach stored rights to other tools.
const QStringList ToolCaptions{QStringLiteral("Vrstvy"),
                               QStringLiteral("Paleta"),
                               QStringLiteral("Tabulka připojených souborů"),
                               QStringLiteral("Tabulka externích databází"),
                               QStringLiteral("Tabulka úložišť dokumentů"),
                               QStringLiteral("Definice objektu"),
                               QStringLiteral("Křížový test"),
                               QStringLiteral("Obnova z archivu"),
                               QStringLiteral("Test synchronizace"),
                               QStringLiteral("Rychlé mazání objektů")};
// The access table is a single object of the file. Reading, locking, releasing and the cache
// update all use this identifier, and its kind is the one Prepare creates a new table by.
const TGrfIdt AccessIdt = TGrfIdt::Make(138, 0, 0, 0);
// The table of levels, from which the branch of object actions is built.
const TGrfIdt LevelsIdt = TGrfIdt::Make(128, 0, 0, 0);

// Null without a map or its database tools; Prepare and Unlock then skip the locking.
std::shared_ptr<ILockMgr> Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

// A mixed mark does not count as checked, so toggling a partly granted user grants the missing
// rights instead of taking the others away.
bool IsChecked(TCheckState State)
{
    return State == csCheckedNormal || State == csCheckedPressed;
}

using TRightNode = TObjFileAccessDlg::TRightNode;

// The users' tree takes the keys of its popup's items itself: Space,
// Delete and Insert act on every selected node, not on the focused one's
// check box alone.
class TUsersTree : public TcrTreeView
{
public:
    using TcrTreeView::TcrTreeView;
    // The actions belong to the popup menu; the tree merely borrows the pointers.
    QList<QAction*> KeyActions;

protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        // Keys pressed with a modifier pass to the base class.
        for (QAction* a : KeyActions)
            if (Event->modifiers() == Qt::NoModifier && a->shortcut() == QKeySequence(Event->key())) {
                // The key is accepted even if its action is disabled, so that the base tree does
                // not then handle it in its own way.
                if (a->isEnabled())
                    a->trigger();
                Event->accept();
                return;
            }
        TcrTreeView::keyPressEvent(Event);
    }
};

TcrTreeView* MakeTree(QWidget* Parent, const char* Name, const QString& Column, bool Checks)
{
    // Checks also decides the class of the tree: with it a TUsersTree is made, which the
    // constructor relies on when it casts UsersTree.
    auto* tree = Checks ? new TUsersTree(Parent) : new TcrTreeView(Parent);
    tree->SetName(QString::fromLatin1(Name));
    tree->Header().Columns().Add()->SetText(Column);
    // The one column takes the tree's width, which the splitter shares.
    tree->Header().SetOptions(tree->Header().Options() + hoVisible + hoAutoResize);
    tree->Header().SetAutoSizeIndex(0);
    if (Checks) {
        // The new options are added to those already set, so the tree's defaults remain.
        tree->TreeOptions().SetMiscOptions(tree->TreeOptions().MiscOptions() + toCheckSupport);
        tree->TreeOptions().SetSelectionOptions(tree->TreeOptions().SelectionOptions() + toMultiSelect);
    }
    return tree;
}

// The child of Parent that is a group node captioned Caption (without
// regard to case), made when there is none.
PVirtualNode GroupNode(TcrTreeView& Tree, PVirtualNode Parent, const QString& Caption)
{
    // Number 0 marks a node that is no right of its own. A right with the same caption but a
    // number is passed over, so it does not become the parent of others.
    for (PVirtualNode c = Tree.GetFirstChild(Parent); c; c = Tree.GetNextSibling(c))
        if (const auto* d = Tree.GetNodeData<TRightNode>(c);
            d && d->Number == 0 && d->Caption.compare(Caption, Qt::CaseInsensitive) == 0)
            return c;
    TRightNode group;
    group.Caption = Caption;
    return Tree.AddChildren(Parent, {std::any(group)}).front();
}

// The node under the groups of the parts of Path before its last one.
PVirtualNode AddPath(TcrTreeView& Tree, PVirtualNode Parent, const QStringList& Parts, const TRightNode& Leaf)
{
    // With the parts A, B and C the groups A and B are found or made and the leaf goes under B. A
    // single part makes no group, and the leaf goes directly under Parent.
    for (int i = 0; i + 1 < Parts.size(); ++i)
        Parent = GroupNode(Tree, Parent, Parts[i]);
    return Tree.AddChildren(Parent, {std::any(Leaf)}).front();
}

QString UserText(const TUserInfoRec& Rec)
{
    // If one of the two is empty, joining them gives the other alone, without a dangling dash.
    // "USER1" with "Office" gives "USER1 - Office".
    if (Rec.Name.isEmpty() || Rec.Description.isEmpty())
        return Rec.Name + Rec.Description;
    return Rec.Name + QStringLiteral(" - ") + Rec.Description;
}

} // namespace

TObjFileAccessDlg::TObjFileAccessDlg(QWidget* Owner) : TxForm(Owner ? Owner : DialogOwner())
{
    setObjectName(ClassName);
    setWindowTitle(QStringLiteral("Nastavení aktivního přístupu"));
    resize(620, 460);
    FormStorage.Section = ClassName;

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    ImportAct = bar->addAction(QStringLiteral("Importovat ..."));
    ImportAct->setObjectName(QStringLiteral("ImportAct"));
    ImportAct->setToolTip(QStringLiteral("Importovat nastavení přístupu k souboru"));
    ExportAct = bar->addAction(QStringLiteral("Exportovat ..."));
    ExportAct->setObjectName(QStringLiteral("ExportAct"));
    ExportAct->setToolTip(QStringLiteral("Exportovat nastavení přístupu k souboru"));
    outer->addWidget(bar);
    UseEdi = new QCheckBox(QStringLiteral("Omezit aktivní přístup k souboru pouze na tyto uživatele a skupiny"), this);
    UseEdi->setObjectName(QStringLiteral("UseEdi"));
    outer->addWidget(UseEdi);

    auto* split = new QSplitter(Qt::Horizontal, this);
    RightsTree = MakeTree(split, "RightsTree", QStringLiteral("Definovaná práva"), false);
    UsersTree = MakeTree(split, "UsersTree", QStringLiteral("Uživatelé / skupiny"), true);
    split->addWidget(RightsTree);
    split->addWidget(UsersTree);
    outer->addWidget(split, 1);
    RightsTree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                               QString& CellText) {
        if (const auto* d = Sender->GetNodeData<TRightNode>(Node))
            CellText = d->Caption;
    };
    UsersTree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                              QString& CellText) {
        // An owner without a name is shown by its grouped number. That is the case for the heading
        // BuildUsersTree makes until an owner's record replaces it.
        if (const auto* d = Sender->GetNodeData<TUserInfoRec>(Node))
            CellText = d->Kind == uikOwner && d->Name.isEmpty() ? FloatToStrGrouped(0, false, d->Owner) : UserText(*d);
    };
    // The users' marks describe the focused right, so they are recomputed whenever the focus
    // moves.
    RightsTree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        UpdateRights();
        UpdateControls();
    };
    // Both a click on a box and the edits made by SetRights take effect through this handler.
    UsersTree->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { UsersChecked(Node); };
    if (QItemSelectionModel* model = UsersTree->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateControls(); });

    auto* popup = new QMenu(UsersTree);
    ChangeAct = popup->addAction(QStringLiteral("Změnit práva"));
    ChangeAct->setShortcut(Qt::Key_Space);
    RemoveAct = popup->addAction(QStringLiteral("Odebrat práva"));
    RemoveAct->setShortcut(Qt::Key_Delete);
    AddAct = popup->addAction(QStringLiteral("Přidat práva"));
    AddAct->setShortcut(Qt::Key_Insert);
    // The tree dispatches the keys; the items only show them.
    for (QAction* a : {ChangeAct, RemoveAct, AddAct}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        // The cast holds because UsersTree was made above with Checks true.
        static_cast<TUsersTree*>(UsersTree)->KeyActions << a;
    }
    connect(ChangeAct, &QAction::triggered, this, [this] { ChangeRights(); });
    connect(RemoveAct, &QAction::triggered, this, [this] { RemoveRights(); });
    connect(AddAct, &QAction::triggered, this, [this] { AddRights(); });
    UsersTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(UsersTree, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& At) { popup->popup(UsersTree->mapToGlobal(At)); });

    auto* buttons = new QHBoxLayout;
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(StatusBar, 1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);

    // Accepting merely ends the dialog; the table is written afterwards by the second callback in
    // Execute.
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(UseEdi, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(ImportAct, &QAction::triggered, this, [this] {
        // A set ChooseImportFile replaces the file dialog. An empty name, as after a cancelled
        // dialog, imports nothing.
        const QString name = ChooseImportFile ? ChooseImportFile()
                                              : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                                             QStringLiteral("Soubor aplikačních práv (*.raf)"));
        if (!name.isEmpty())
            ImportFile(name);
    });
    connect(ExportAct, &QAction::triggered, this, [this] {
        const QString proposed = FTableName + QStringLiteral(".raf");
        const QString name =
            ChooseExportFile ? ChooseExportFile(proposed)
                             : QFileDialog::getSaveFileName(this, QString(), proposed,
                                                            QStringLiteral("Soubor aplikačních práv (*.raf)"));
        // The suffix is added only when it is missing, in whatever case it is written: "rights"
        // becomes "rights.raf", while "RIGHTS.RAF" stays.
        if (!name.isEmpty())
            ExportFile(name.endsWith(QStringLiteral(".raf"), Qt::CaseInsensitive) ? name
                                                                                   : name + QStringLiteral(".raf"));
    });
}

TObjFileAccessDlg::~TObjFileAccessDlg()
{
    // The lock is released however the dialog ended; Unlock does nothing if none was taken.
    Unlock();
}

bool TObjFileAccessDlg::Execute(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    bool prepared = false;
    bool stored = false;
    TxForm::ExecuteWith<TObjFileAccessDlg>(
        [&](TObjFileAccessDlg& Dialog) { prepared = Dialog.Prepare(DatabaseName, TableName, Password); },
        [&](TObjFileAccessDlg& Dialog) { stored = Dialog.Store(); });
    // A cancelled dialog leaves stored false, so true means that the table was prepared and also
    // written.
    return prepared && stored;
}

// Opens the file, reads its levels, reads or creates the access table, locks it and fills the
// trees, in that order. Each failure has its message or question shown here, so the caller needs
// only the result.
bool TObjFileAccessDlg::Prepare(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    FDatabaseName = DatabaseName;
    FTableName = TableName;
    TIdaError error;
    FObjFile = TGrfFile::Open(DatabaseName, TableName, Password, false, error);
    if (!FObjFile) {
        MessageError(QStringLiteral("Nelze otevřít aplikační soubor ") + DatabaseName + QStringLiteral(" - ") +
                     TableName + QStringLiteral(" (") + IdaErrorToStr(error) + QStringLiteral(")"));
        return false;
    }
    setWindowTitle(windowTitle() + QStringLiteral(" – ") + TableName);
    // The cast gives null both for a missing object and for one of another type. Without levels
    // there is nothing to hang the object actions on, so the dialog does not go on.
    FLevels = std::dynamic_pointer_cast<IObjLevels>(FObjFile->ObjectRead(LevelsIdt));
    if (!FLevels) {
        MessageWarning(QStringLiteral("Soubor ") + TableName +
                       QStringLiteral(" neobsahuje tabulku vrstev.<br>Založte nejprve vrstvy!"));
        return false;
    }
    FObj = std::dynamic_pointer_cast<IObjFileAccess>(FObjFile->ObjectRead(AccessIdt));
    if (!FObj) {
        // Nothing is added to the file without the user's consent; a refusal ends the preparation
        // without an error message.
        if (!MessageQuestion(QStringLiteral("Soubor ") + TableName +
                             QStringLiteral(" neobsahuje omezení práv.<br>Založit?")))
            return false;
        // The new table is inserted into the file at once, so it stays there even if the dialog is
        // cancelled afterwards.
        FObj = std::dynamic_pointer_cast<IObjFileAccess>(CreateMapObjectByKind(138));
        if (FObj)
            FObj->SetLayerType(ltGrf);
        // A failed creation and a failed insertion share the one message.
        if (!FObj || !FObjFile->ObjectInsert(FObj, false)) {
            MessageError(QStringLiteral("Tabulku přístupu k souboru ") + TableName + QStringLiteral(" nelze založit"));
            return false;
        }
    }
    if (const std::shared_ptr<ILockMgr> locks = Locks()) {
        // A refused lock ends the preparation with the lock manager's own message, before any
        // rights are shown.
        if (!locks->Acquire(DatabaseName, TableName, AccessIdt, QStringLiteral("editace"), false)) {
            MessageWarning(locks->LastMsg());
            return false;
        }
        // Set only after a successful Acquire, so Unlock does not release a lock that this dialog
        // does not hold.
        FLocked = true;
    }
    ShowTable();
    return true;
}

void TObjFileAccessDlg::Unlock()
{
    if (!FLocked)
        return;
    // The flag is cleared before the release, so a second call does nothing even if this one
    // fails.
    FLocked = false;
    if (const std::shared_ptr<ILockMgr> locks = Locks())
        if (!locks->Release(FDatabaseName, FTableName, AccessIdt))
            MessageWarning(locks->LastMsg());
}

bool TObjFileAccessDlg::DoExecute()
{
    // FObj is null when the preparation stopped before it had an access table; then there is
    // nothing to edit.
    if (!FObj)
        return false;
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// Rebuilds both trees from FObj and so discards what the nodes held. Prepare calls it for the
// table read, ImportFile for the table loaded.
void TObjFileAccessDlg::ShowTable()
{
    UseEdi->setChecked(FObj->GetUse());
    BuildRightsTree();
    BuildUsersTree();
    // The first node is the root over all rights, so the users' marks begin as a summary of the
    // whole table.
    if (PVirtualNode first = RightsTree->GetFirst()) {
        RightsTree->SetFocusedNode(first);
        RightsTree->SetSelected(first, true);
    }
    if (FObj->GetUse())
        RightsTree->setFocus();
    // Called directly, so the marks and the count are right even if setting the focus above raised
    // no change.
    UpdateRights();
    UpdateControls();
}

// Three kinds of rights hang under one root: actions for each level, the numbered tools, and the
// rights registered by the application. The last kind needs the application interface and is left
// out without it.
void TObjFileAccessDlg::BuildRightsTree()
{
    RightsTree->Clear();
    TRightNode top;
    top.Caption = QStringLiteral("Přístup k souboru");
    const PVirtualNode root = RightsTree->AddChildren(nullptr, {std::any(top)}).front();
    const IGrfAppInterfacePtr app = GrfLayer() ? GrfLayer()->GetApp() : nullptr;
    // Each leaf gets its own lists of users and groups from FObj. Edits change these lists, and
    // FObj stays as it is until ApplyTable writes them back.
    const auto leaf = [this](TFileAccessType Type, int32_t Number, const QString& Caption) {
        TRightNode n;
        n.FileAccessType = Type;
        n.Number = Number;
        n.Caption = Caption;
        n.Users = FObj->Users(Type, Number);
        n.Groups = FObj->Groups(Type, Number);
        return n;
    };

    TRightNode actions;
    actions.Caption = QStringLiteral("Akce objektu");
    const PVirtualNode actionsNode = RightsTree->AddChildren(root, {std::any(actions)}).front();
    for (int i = 0; i < FLevels->LevelCount(); ++i) {
        const tGrfLevelRec level = FLevels->GetLevelRec(i);
        const QStringList parts = level.Name.split(u'\\');
        TRightNode levelNode;
        // The level name is a path: level 7 named "A\B" becomes the node "7 B" under the group
        // "A".
        levelNode.Caption = QString::number(level.Number) + u' ' + parts.last();
        const PVirtualNode n = AddPath(*RightsTree, actionsNode, parts, levelNode);
        // Starts at 1, so action 0 gets no right.
        for (unsigned a = 1; a < DBActionCount; ++a) {
            const TDbActionRec& rec = DbActionRec(TDBAction(a));
            // Actions that do not access the file for reading and writing, or that have no caption
            // to show, are left out.
            if (rec.FileAcces != dafReadWrite || rec.Caption.isEmpty())
                continue;
            // Without an application interface nothing is filtered here, and the actions are
            // offered on every level.
            if (app && !app->GetActionLevelPermited(TDBAction(a), level.Number))
                continue;
            // Level and action are packed into one number: level 7 and action 12 give 7012. Action
            // numbers have to stay below 1000, or they would run into those of the next level. The
            // stored table uses these numbers, so the formula must not change.
            RightsTree->AddChildren(n, {std::any(leaf(fatAction, int32_t(level.Number) * 1000 + int32_t(a), rec.Caption))});
        }
    }
    TRightNode tools;
    tools.Caption = QStringLiteral("Nástroje");
    const PVirtualNode toolsNode = RightsTree->AddChildren(root, {std::any(tools)}).front();
    for (int t = 0; t < ToolCaptions.size(); ++t)
        RightsTree->AddChildren(toolsNode, {std::any(leaf(fatTool, t + 1, ToolCaptions[t]))});
    if (app) {
        QStringList registered;
        app->RegisteredFileAccesesList(registered);
        for (const QString& line : registered) {
            // A registered line reads number=path: "12=Group\Right" gives right 12 with the
            // caption "Right" under the group "Group". Lines without "=", with nothing before it
            // or with text that is no number are skipped.
            const qsizetype eq = line.indexOf(u'=');
            bool ok = false;
            const int32_t number = eq > 0 ? line.left(eq).trimmed().toInt(&ok) : 0;
            if (!ok)
                continue;
            const QStringList parts = line.mid(eq + 1).split(u'\\');
            AddPath(*RightsTree, root, parts, leaf(fatApp, number, parts.last()));
        }
    }
    RightsTree->SetExpanded(root, true);
}

void TObjFileAccessDlg::BuildUsersTree()
{
    UsersTree->Clear();
    TUserInfoRecArray recs;
    const IUsersInfoFilePtr file = TUsersInfoFile::Open(false);
    // After a failed reading the users' tree stays empty, and UpdateRights then finds no nodes to
    // mark.
    if (!file || !file->RecordsRead(recs)) {
        MessageError(QStringLiteral("Chyba při čtení souboru informací o uživatelích"));
        return;
    }
    // Deleted records, servers and operators are not offered for rights.
    recs.removeIf([](const TUserInfoRec& R) {
        return R.DeleteTime > 0 || R.Kind == uikServer || R.Kind == uikOperator;
    });
    // Names are compared by Czech rules without regard to case, so that accented letters and "ch"
    // fall where a Czech reader looks for them.
    QCollator collator(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorting by owner first is what the loop below depends on: it starts a new heading whenever
    // the owner changes, so scattered records of one owner would give several headings.
    std::stable_sort(recs.begin(), recs.end(), [&collator](const TUserInfoRec& A, const TUserInfoRec& B) {
        if (A.Owner != B.Owner)
            return A.Owner < B.Owner;
        if (A.Kind != B.Kind)
            return A.Kind > B.Kind;
        return collator.compare(A.Name, B.Name) < 0;
    });
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const uint32_t appOwner = asc ? asc->GetAppOwner() : 0;
    PVirtualNode ownerNode = nullptr, ownNode = nullptr;
    uint32_t owner = 0;
    for (const TUserInfoRec& rec : recs) {
        // The missing node has to be tested as well: owner starts at 0, so a first record of owner
        // 0 would otherwise seem to continue a heading that does not exist.
        if (!ownerNode || rec.Owner != owner) {
            owner = rec.Owner;
            // A provisional heading holding just the number, so that members have a parent even
            // when their owner has no record.
            TUserInfoRec head;
            head.Kind = uikOwner;
            head.Owner = owner;
            head.ID = owner;
            ownerNode = UsersTree->AddChildren(nullptr, {std::any(head)}).front();
            UsersTree->SetCheckType(ownerNode, ctTriStateCheckBox);
            if (owner == appOwner)
                ownNode = ownerNode;
        }
        // The owner's own record replaces the data of the provisional heading and adds no node.
        // This works wherever the record stands among those of its owner.
        if (rec.Kind == uikOwner) {
            *UsersTree->GetNodeData<TUserInfoRec>(ownerNode) = rec;
            continue;
        }
        const PVirtualNode n = UsersTree->AddChildren(ownerNode, {std::any(rec)}).front();
        UsersTree->SetCheckType(n, ctTriStateCheckBox);
    }
    // The branch of the application's own owner is opened at the start; the others stay folded.
    if (ownNode)
        UsersTree->SetExpanded(ownNode, true);
}

QList<PVirtualNode> TObjFileAccessDlg::LeavesUnder(PVirtualNode Node) const
{
    QList<PVirtualNode> out;
    if (!Node)
        return out;
    // A node without children is its own leaf, so focusing a single right and focusing a branch go
    // through the same code. A null node gives an empty list.
    if (Node->ChildCount() == 0) {
        out << Node;
        return out;
    }
    for (PVirtualNode c = RightsTree->GetFirstChild(Node); c; c = RightsTree->GetNextSibling(c))
        out << LeavesUnder(c);
    return out;
}

void TObjFileAccessDlg::UpdateRights()
{
    const QList<PVirtualNode> leaves = LeavesUnder(RightsTree->FocusedNode());
    // Setting the marks must not count as an edit: while this flag is set UsersChecked returns at
    // once, and the rights stay untouched.
    FUpdateRights = true;
    for (PVirtualNode n = UsersTree->GetFirst(); n; n = UsersTree->GetNext(n)) {
        const auto* rec = UsersTree->GetNodeData<TUserInfoRec>(n);
        if (!rec || rec->Kind == uikOwner)
            continue;
        int granted = 0;
        for (PVirtualNode l : leaves) {
            const auto* right = RightsTree->GetNodeData<TRightNode>(l);
            // Users and groups are kept in separate lists, so the kind of the record decides which
            // one its ID is looked for in.
            const TCardinalDynArray& ids = rec->Kind == uikGroup ? right->Groups : right->Users;
            granted += ids.contains(rec->ID) ? 1 : 0;
        }
        // With five rights under the focused node, a user found in none is unchecked, in all five
        // checked, and in two mixed. Zero is tested first, so without a focused node, where there
        // are no rights to count, the boxes are unchecked.
        UsersTree->SetCheckState(n, granted == 0                      ? csUncheckedNormal
                                    : granted == int(leaves.size()) ? csCheckedNormal
                                                                     : csMixedNormal);
    }
    FUpdateRights = false;
}

void TObjFileAccessDlg::UsersChecked(PVirtualNode Node)
{
    if (FUpdateRights || !Node)
        return;
    // Only a full check grants; any other state takes the rights away.
    const bool grant = IsChecked(UsersTree->CheckState(Node));
    // An owner's box passes its state to its users and groups.
    QList<PVirtualNode> members;
    const auto* rec = UsersTree->GetNodeData<TUserInfoRec>(Node);
    if (rec && rec->Kind == uikOwner && Node->Parent && UsersTree->GetNodeLevel(Node) == 0)
        for (PVirtualNode c = UsersTree->GetFirstChild(Node); c; c = UsersTree->GetNextSibling(c))
            members << c;
    else
        members << Node;
    const QList<PVirtualNode> leaves = LeavesUnder(RightsTree->FocusedNode());
    for (PVirtualNode m : members) {
        const auto* who = UsersTree->GetNodeData<TUserInfoRec>(m);
        if (!who || who->Kind == uikOwner)
            continue;
        for (PVirtualNode l : leaves) {
            auto* right = RightsTree->GetNodeData<TRightNode>(l);
            // A reference into the node's data, so the changes below go directly to the list of
            // that right.
            TCardinalDynArray& ids = who->Kind == uikGroup ? right->Groups : right->Users;
            // The test keeps an ID from being listed twice when part of the branch was already
            // granted. Removal takes out all occurrences.
            if (grant && !ids.contains(who->ID))
                ids.append(who->ID);
            else if (!grant)
                ids.removeAll(who->ID);
        }
    }
    // The marks are computed again from the lists, which also updates the members whose owner's
    // box was clicked.
    UpdateRights();
    UpdateControls();
}

// A Mode above zero grants, below zero removes, and zero reverses the node's present state, where
// a mixed mark counts as not granted.
void TObjFileAccessDlg::SetRights(int Mode)
{
    if (!RightsTree->FocusedNode())
        return;
    for (PVirtualNode n : UsersTree->GetSortedSelection(true)) {
        const bool checked = IsChecked(UsersTree->CheckState(n));
        const bool grant = Mode > 0 || (Mode == 0 && !checked);
        // This changes the box alone; the lists of the rights are edited by UsersChecked, which
        // runs as the tree's check handler.
        UsersTree->SetCheckState(n, grant ? csCheckedNormal : csUncheckedNormal);
    }
}

void TObjFileAccessDlg::AddRights()
{
    SetRights(1);
}
void TObjFileAccessDlg::RemoveRights()
{
    SetRights(-1);
}
void TObjFileAccessDlg::ChangeRights()
{
    SetRights(0);
}

// Counts assignments and not people: one user with three rights adds three. The numbers come from
// the nodes, so edits not yet stored are included.
int TObjFileAccessDlg::AssignedCount() const
{
    int count = 0;
    for (PVirtualNode n = RightsTree->GetFirst(); n; n = RightsTree->GetNext(n))
        if (const auto* d = RightsTree->GetNodeData<TRightNode>(n))
            count += int(d->Users.size() + d->Groups.size());
    return count;
}

void TObjFileAccessDlg::UpdateControls()
{
    const bool use = UseEdi->isChecked();
    RightsTree->setEnabled(use);
    UsersTree->setEnabled(use);
    // Granting and removing need the restriction switched on, a right to act on and at least one
    // selected user or group.
    const bool can = use && RightsTree->FocusedNode() && UsersTree->SelectedCount() > 0;
    AddAct->setEnabled(can);
    RemoveAct->setEnabled(can);
    StatusBar->setText(QStringLiteral("Počet přiřazených práv: ") + QString::number(AssignedCount()));
}

// Rebuilds FObj from the check box and the nodes. Store and ExportFile call it first, so both work
// with what the dialog shows.
void TObjFileAccessDlg::ApplyTable()
{
    // The old content goes entirely, so a stored right that has no node in the tree, for instance
    // one of a level that no longer exists, is not carried over.
    FObj->Clear();
    FObj->SetLayerType(ltGrf);
    FObj->SetUse(UseEdi->isChecked());
    for (PVirtualNode n = RightsTree->GetFirst(); n; n = RightsTree->GetNext(n))
        if (const auto* d = RightsTree->GetNodeData<TRightNode>(n)) {
            FObj->AddUsers(d->FileAccessType, d->Number, d->Users);
            FObj->AddGroups(d->FileAccessType, d->Number, d->Groups);
        }
}

bool TObjFileAccessDlg::Store()
{
    ApplyTable();
    // Declared outside the block so that the archive step is closed before the error message waits
    // for the user.
    bool written = false;
    {
        const TGrfAppArchiveChange change(ArchiveCaption, FDatabaseName);
        written = FObjFile->ObjectReplace(FObj, true);
    }
    if (!written) {
        MessageError(QStringLiteral("Tabulku přístupu k souboru ") + FTableName + QStringLiteral(" nelze uložit"));
        return false;
    }
    // What follows runs only after a successful write: the cached definition is refreshed, the
    // change of access is posted as a message, and the application's remembered file access is
    // dropped. Without these steps the old rights could remain in use.
    if (const std::shared_ptr<IGRFCache> cache = Map ? Map->GetGRFCache() : nullptr)
        cache->UpdateDefinition(FDatabaseName, FTableName, AccessIdt.Kind, AccessIdt.Specif, AccessIdt.Number);
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        asc->PostMessage(0, mtUpdateFileAccess, QString());
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfAppInterfacePtr app = layer->GetApp())
            app->FileAccessClear();
    return true;
}

bool TObjFileAccessDlg::ImportFile(const QString& FileName)
{
    // The file comes from outside: only a whole access table is taken.
    const IXmlDocumentPtr doc = TXmlDocument::Create(QString());
    const IXmlNodePtr root = doc->LoadFromFile(FileName) ? doc->DocumentElement() : nullptr;
    IObjFileAccessPtr loaded;
    // A file that cannot be parsed, an object of another type and an exception during the loading
    // all leave loaded null and end in the same message, with the present table unchanged.
    try {
        loaded = root ? std::dynamic_pointer_cast<IObjFileAccess>(CreateMapObjectFromXml(root)) : nullptr;
    } catch (const std::exception&) {
        loaded.reset();
    }
    if (!loaded) {
        MessageError(QStringLiteral("Soubor ") + FileName + QStringLiteral(" není soubor aplikačních práv"));
        return false;
    }
    // The content is copied into the existing object, and the trees are rebuilt from it, so edits
    // not yet stored are replaced. The graphic file itself changes only when the dialog is
    // accepted and Store runs.
    FObj->Assign(*loaded);
    ShowTable();
    return true;
}

bool TObjFileAccessDlg::ExportFile(const QString& FileName)
{
    // The edits are taken over first, so the exported file holds the rights as shown, not as last
    // stored.
    ApplyTable();
    const IXmlDocumentPtr doc = TXmlDocument::Create(QString());
    doc->SetDocumentElement(FObj->SaveToXML());
    // QSaveFile writes beside the target and replaces it on commit, so an existing file keeps its
    // content if the writing fails.
    QSaveFile file(FileName);
    if (file.open(QIODevice::WriteOnly)) {
        doc->SaveToStream(file);
        if (CommitWritten(file))
            return true;
    }
    // Reached both when the file cannot be opened and when the commit fails; the device's own
    // error text tells them apart.
    MessageError(QStringLiteral("Soubor ") + FileName + QStringLiteral(" nelze zapsat - ") + file.errorString());
    return false;
}

void RegisterObjFileAccessDlg()
{
    RegisterClassCreator(TObjFileAccessDlg::ClassName, [](QVariantMap& Params) {
        // The active file's command and the attached files' menu item.
        if (!ClassEntryAllowed(TObjFileAccessDlg::ClassName, Params,
                               {{QStringLiteral("Tools\\Grf\\ActiveFile\\EditObjFileAccess"),
                                 QStringLiteral("Nemáte oprávnění k editaci přístupu k aplikačnímu souboru"),
                                 {}}}))
            return false;
        // A parameter that was not passed arrives as an empty string, and the opening of the file
        // in Prepare then decides.
        return TObjFileAccessDlg::Execute(Params.value(QStringLiteral("DatabaseName")).toString(),
                                          Params.value(QStringLiteral("TableName")).toString(),
                                          Params.value(QStringLiteral("Password")).toString());
    });
}
