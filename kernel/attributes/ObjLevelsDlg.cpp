/*
 * Runs the editor of a graphic file's level table, from opening and locking the file to writing
 * the table back. Execute reads the table into FObj, and the first show turns its full names into
 * a tree of groups and levels. Insert, rename, delete and drag change only that tree; OkBtnClick
 * clears the levels and groups of FObj and refills them from it, after which Execute replaces the
 * object in the file. The choice of application sections is different, as it changes FObj at once.
 * Node handling is delegated to TLevelTree in FLevels, which works on the same tree control.
 */
#include "kernel/attributes/ObjLevelsDlg.h"

#include "kernel/attributes/AttrDlgParts.h"
#include "kernel/attributes/NumberNameTree.h"
#include "kernel/definitions/gui/DefsDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The lock, the read, the object factory and the cache update must all name the same kind, so they
// share this constant.
constexpr uint8_t LevelsKind = 128;
// The largest value of uint16_t, the type OkBtnClick casts numbers to; 65536 would wrap to 0
// there.
constexpr int MaxNumber = 65535;
const QChar Backslash = u'\\';

TGrfIdt LevelsIdt() { return TGrfIdt::Make(LevelsKind, 0, 0, 0); }

using attrdlg::App;
using attrdlg::Locks;
using attrdlg::Warning;

// The levels the application registered, in registration order.
QList<TGrfAppLevelRec> AppLevels()
{
    // Without an application interface the list is empty. A record that cannot be fetched is
    // skipped, so a position in this list need not equal the application's own index.
    QList<TGrfAppLevelRec> out;
    const IGrfAppInterfacePtr app = App();
    if (!app)
        return out;
    for (int i = 0, n = app->GetLevelCount(); i < n; ++i) {
        TGrfAppLevelRec rec;
        if (app->GetLevelRec(i, rec))
            out << rec;
    }
    return out;
}

bool HasBackslash(const QString& Name) { return Name.contains(Backslash); }

} // namespace

// Only the controls are built here. Execute sets FObj after construction, so the tree is filled
// later, in showEvent.
TObjLevelsDlg::TObjLevelsDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("ObjLevelsDlg"));
    setWindowTitle(QStringLiteral("Správce grafických vrstev"));
    FormStorage.Section = QStringLiteral("ObjLevelsDlg");
    CreateLayout();
}

TObjLevelsDlg::~TObjLevelsDlg() = default;

void TObjLevelsDlg::CreateLayout()
{
    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    // The callback reaches FLevels, which is created on the next line; that is early enough, since
    // it runs only on a header click.
    NumberNameTree::Setup(*Tree, QStringLiteral("Název vrstvy"), 70, 260, [this] { Resort(); });
    FLevels = std::make_unique<NumberNameTree::TLevelTree>(*Tree);
    FLevels->Install([](int Number) { return FloatToStrGrouped(3, false, Number); });
    // UpdateStatus uses the buttons, menu items and status bar created further down, so nothing
    // may change the selection before this method has finished.
    if (QItemSelectionModel* model = Tree->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateStatus(); });
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] { EditBtnClick(); });

    // The tree's layout travels with the placement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->LoadLayout(&Ini, Sec, true);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->SaveLayout(&Ini, Sec, true);
    };

    const auto button = [this](const char* Name, const QString& Hint, int Image) {
        return NumberNameTree::Button(this, Name, Hint, Image);
    };
    InsertLevelBtn = button("InsertLevelBtn", QStringLiteral("Přidat vrstvu"), 6);
    InsertGroupeBtn = button("InsertGroupeBtn", QStringLiteral("Přidat skupinu vrstev"), 77);
    EditBtn = button("EditBtn", QStringLiteral("Přejmenovat vrstvu / skupinu vrstev"), 8);
    DeleteBtn = button("DeleteBtn", QStringLiteral("Odebrat vrstvu / skupinu vrstev"), 7);
    ReportBtn = button("ReportBtn", QStringLiteral("Seznam vrstev"), 13);
    RequiredBtn = button("RequiredBtn", QStringLiteral("Upravit vrstvy požadované aplikací"), 26);
    connect(InsertLevelBtn, &QPushButton::clicked, this, [this] { InsertLevelBtnClick(); });
    connect(InsertGroupeBtn, &QPushButton::clicked, this, [this] { InsertGroupeBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(ReportBtn, &QPushButton::clicked, this, [this] { ReportBtnClick(); });
    connect(RequiredBtn, &QPushButton::clicked, this, [this] { RequiredBtnClick(); });

    const NumberNameTree::TFrame frame = NumberNameTree::Arrange(
        *this, *Tree, {InsertLevelBtn, InsertGroupeBtn, EditBtn, DeleteBtn, ReportBtn, RequiredBtn});
    // The members are taken over from the frame before the menu items are made, because the item
    // helper below adds to PopupMnu.
    OkBtn = frame.Ok;
    CancelBtn = frame.Cancel;
    PopupMnu = frame.Popup;
    stbObjLevels = frame.Status;
    // The dialog closes only when OkBtnClick agrees; a repeated name or a "no" to its question
    // keeps it open with the edits intact.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (OkBtnClick())
            accept();
    });
    const auto item = [this](const char* Name, const QString& Caption, const QKeySequence& Key, const QString& Hint,
                             const std::function<void()>& Run) {
        return NumberNameTree::Item(PopupMnu, *Tree, Name, Caption, Key, Hint, Run);
    };
    // The menu items call the same methods as the side buttons, so a change to a command applies
    // to both.
    InsertLevelMnu = item("InsertLevelMnu", QStringLiteral("Přidat vrstvu ..."), QKeySequence(Qt::Key_Insert), {},
                          [this] { InsertLevelBtnClick(); });
    InsertGroupeMnu = item("InsertGroupeMnu", QStringLiteral("Přidat skupinu ..."),
                           QKeySequence(Qt::SHIFT | Qt::Key_Insert), {}, [this] { InsertGroupeBtnClick(); });
    EditMnu = item("EditMnu", QStringLiteral("Přejmenovat ..."), QKeySequence(Qt::Key_F2),
                   QStringLiteral("Přejmenovat vrstvu / skupinu"), [this] { EditBtnClick(); });
    DeleteMnu = item("DeleteMnu", QStringLiteral("Odebrat"), QKeySequence(Qt::Key_Delete), {},
                     [this] { DeleteBtnClick(); });
    resize(420, 420);
}

// ---------------------------------------------------------------- running

bool TObjLevelsDlg::Execute(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    try {
        std::unique_ptr<TObjLevelsDlg> dialog(new TObjLevelsDlg());
        dialog->FDatabaseName = DatabaseName;
        dialog->FTableName = TableName;
        TIdaError error;
        dialog->FObjFile = TGrfFile::Open(DatabaseName, TableName, Password, false, error);
        // Nothing is locked yet at this point, so a plain return is enough.
        if (!dialog->FObjFile) {
            MessageOpenError(QStringLiteral("aplikační soubor"), DatabaseName, TableName, error);
            return false;
        }
        // The lock comes before the read: what the dialog shows cannot be
        // changed by another user until it is written back.
        const ILockMgrPtr locks = Locks();
        // Only a refused lock stops the dialog; with no lock manager at all, editing goes on
        // without one.
        if (locks && !locks->Acquire(DatabaseName, TableName, LevelsIdt(), QStringLiteral("editace"), false)) {
            Warning(locks->LastMsg());
            return false;
        }
        // Created only after the lock was obtained, so a refused lock is never released. From here
        // on every way out, including an exception, releases it; on the normal path that comes
        // after the write and the refresh of the controls.
        const auto release = qScopeGuard([&] {
            if (locks && !locks->Release(DatabaseName, TableName, LevelsIdt()))
                Warning(locks->LastMsg());
        });
        // The cast gives null both when nothing was read and when the object is of another type;
        // both cases lead to the offer to create a table.
        dialog->FObj = std::dynamic_pointer_cast<IObjLevels>(dialog->FObjFile->ObjectRead(LevelsIdt()));
        if (!dialog->FObj) {
            if (!MessageQuestion(QStringLiteral("Soubor neobsahuje tabulku vrstev.<br>Založit novou?")))
                return false;
            dialog->FObj = std::dynamic_pointer_cast<IObjLevels>(CreateMapObjectByKind(LevelsKind));
            // The new table is inserted before the dialog is shown, and cancelling the dialog
            // later does not take it out again.
            if (!dialog->FObj || !dialog->FObjFile->ObjectInsert(dialog->FObj, true)) {
                MessageError(dialog->FObjFile->GetLastErrorStr());
                return false;
            }
        }
        dialog->FObj->SetLayerType(ltGrf);
        dialog->setWindowTitle(dialog->windowTitle() + QStringLiteral(" – ") + TableName);
        bool result = dialog->DoExecute();
        if (result) {
            // The archive step lives until the end of this block, so the replacement below happens
            // within its lifetime.
            const TDefsArchiveAction step(QStringLiteral("změna grafických vrstev"), DatabaseName);
            // A failed write turns the result to false and skips the cache update, but the
            // controls are still refreshed below.
            if (!dialog->FObjFile->ObjectReplace(dialog->FObj, true)) {
                MessageError(dialog->FObjFile->GetLastErrorStr());
                result = false;
            } else {
                // The cache is told only after the file holds the new table; told earlier, it
                // could pick up the old definition again.
                if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
                    cache->UpdateDefinition(DatabaseName, TableName, LevelsKind, 0, 0);
                // What the file's levels permit was remembered: a new level
                // serves every command at once.
                if (const IGrfAppInterfacePtr app = App())
                    app->FileAccessClear();
            }
        }
        // The dialog goes, along with its references to the file and the table, before the
        // controls refresh. The result is already in a local, so nothing below needs the dialog.
        dialog.reset();
        if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
            gui->RefreshControls();
        return result;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TObjLevelsDlg"));
        return false;
    }
}

void TObjLevelsDlg::Register()
{
    // The permission check comes before Execute, so a refused user never opens or locks the file.
    // A missing parameter arrives as an empty string.
    RegisterClassCreator(QStringLiteral("TObjLevelsDlg"), [](QVariantMap& Params) {
        // The active file's command and the attached files' menu item.
        if (!ClassEntryAllowed(QStringLiteral("TObjLevelsDlg"), Params,
                               {{QStringLiteral("Tools\\Grf\\ActiveFile\\EditObjLevels"),
                                 QStringLiteral("Nemáte oprávnění k editaci vrstev aplikačního souboru"),
                                 {}}}))
            return false;
        return Execute(Params.value(QStringLiteral("DatabaseName")).toString(),
                       Params.value(QStringLiteral("TableName")).toString(),
                       Params.value(QStringLiteral("Password")).toString());
    });
}

bool TObjLevelsDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TObjLevelsDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // A dialog can be shown more than once, for example after being hidden. Loading again would
    // rebuild the tree from FObj and lose the edits, which live only in the tree until OK.
    if (FShownOnce)
        return;
    FShownOnce = true;
    LoadTree();
    Tree->setFocus();
    // The level count is taken from the tree, so this has to follow LoadTree.
    UpdateStatus();
}

void TObjLevelsDlg::done(int r) { TxForm::done(r); }

void TObjLevelsDlg::resizeEvent(QResizeEvent* e)
{
    TxForm::resizeEvent(e);
    if (Tree)
        Tree->viewport()->update();
}

// ---------------------------------------------------------------- the tree

TObjLevelsDlg::TNodeData* TObjLevelsDlg::Data(TVirtualNode* Node) const
{
    return FLevels->Data(Node);
}

QString TObjLevelsDlg::FullName(TVirtualNode* Node) const
{
    return FLevels->FullName(Node);
}

TVirtualNode* TObjLevelsDlg::FindNode(TTreeLevel Kind, int Number) const
{
    return FLevels->Find(Kind, Number);
}

TVirtualNode* TObjLevelsDlg::AddNode(TVirtualNode* Parent, TTreeLevel Kind, const QString& Name, int Number)
{
    return FLevels->Add(Parent, Kind, Name, Number);
}

// Finds or creates one folder directly below Parent, where null means the top. Names are compared
// without regard to case, so "Roads" and "ROADS" share a group. Number is used only for a new
// group; Added tells the caller which case it was.
TVirtualNode* TObjLevelsDlg::GroupChild(TVirtualNode* Parent, const QString& Name, int Number, bool& Added)
{
    Added = false;
    PVirtualNode parent = Parent ? Parent : Tree->RootNode();
    // Only a group is a folder: a level of the same name stays a level.
    for (const auto& child : parent->Children)
        if (const TNodeData* d = Data(child.get()); d && d->Kind == Group && AnsiSameText(d->Name, Name))
            return child.get();
    Added = true;
    return AddNode(parent, Group, Name, Number);
}

// Rebuilds the tree from the full names in FObj. For "A\B\C" the loop finds or creates group A,
// then group B in it, and the rest, C, becomes the level. A name without a backslash gives a level
// at the top.
void TObjLevelsDlg::LoadTree()
{
    Tree->BeginUpdate();
    // Pairs with BeginUpdate on every way out, including the early return when there is no table.
    const auto end = qScopeGuard([this] { Tree->EndUpdate(); });
    Tree->Clear();
    if (!FObj)
        return;
    QHash<uint16_t, bool> synced;
    for (const TGrfAppLevelRec& rec : AppLevels())
        synced.insert(rec.Number, rec.LevelSync);
    for (int i = 0, n = FObj->LevelCount(); i < n; ++i) {
        const tGrfLevelRec rec = FObj->GetLevelRec(i);
        QString rest = rec.Name;
        QString path;
        PVirtualNode current = Tree->RootNode();
        QList<PVirtualNode> touched;
        for (qsizetype at = rest.indexOf(Backslash); at >= 0; at = rest.indexOf(Backslash)) {
            const QString part = rest.left(at);
            rest = rest.mid(at + 1);
            // The path grows with each part, "A" and then "A\B", because the table looks up a
            // group's number by its full path and not by its last name.
            path = path.isEmpty() ? part : path + Backslash + part;
            bool added = false;
            current = GroupChild(current, part, FObj->GetGroupNumber(path), added);
            // GroupChild may return a group made by an earlier level, so the spelling and the
            // number are set again; the last level passing through a group decides how it is
            // written.
            if (TNodeData* d = Data(current)) {
                d->Name = part;
                d->Number = FObj->GetGroupNumber(path);
            }
            touched << current;
        }
        touched << AddNode(current, Level, rest, rec.Number);
        // A level the application keeps in step is disabled together with every group on its path.
        // If A\B\C is synchronised, A and B are disabled too, even when they also hold other
        // levels.
        if (synced.value(rec.Number, false))
            for (PVirtualNode t : touched)
                t->Disabled = true;
    }
    Resort();
}

void TObjLevelsDlg::Resort()
{
    FLevels->Resort();
}

int TObjLevelsDlg::LastNumber(TTreeLevel TreeLevel)
{
    return FLevels->LastNumber(TreeLevel);
}

// Runs on each selection change and is also called after inserting or deleting, because the level
// count can change without the selection telling. Rename needs exactly one node, delete at least
// one.
void TObjLevelsDlg::UpdateStatus()
{
    const int selected = Tree->SelectedCount();
    EditBtn->setEnabled(selected == 1);
    EditMnu->setEnabled(selected == 1);
    DeleteBtn->setEnabled(selected > 0);
    DeleteMnu->setEnabled(selected > 0);
    stbObjLevels->Panels().Items(0)->SetText(QStringLiteral(" Počet vrstev: ") +
                                             QString::number(FLevels->LevelCount()));
}

QString TObjLevelsDlg::StatusText() const { return stbObjLevels->Panels().Items(0)->Text(); }

void TObjLevelsDlg::SelectOnly(TVirtualNode* Node)
{
    FLevels->SelectOnly(Node);
}

TVirtualNode* TObjLevelsDlg::InsertParent()
{
    return FLevels->InsertParent();
}

// Number and Name carry the proposal in and the answer out. The number is limited to 1 up to
// MaxNumber, so 0 is free to mean "nothing to propose".
bool TObjLevelsDlg::AskNumberName(const QString& Caption, int& Number, QString& Name)
{
    TInputEditDlg dialog;
    dialog.AddInteger(QStringLiteral("Číslo"), 50, Number, 1, MaxNumber, 0, QString(), ipRequired);
    dialog.AddString(QStringLiteral("Název"), 150, Name, 0, ipRequired | ipFocused);
    // No number to propose: the field starts empty rather than at the bound.
    if (Number == 0)
        if (QWidget* row = dialog.RowControl(0)) {
            // The row's control may be the edit itself or a widget that contains it, so both are
            // tried. If neither gives an edit, the field keeps its value.
            auto* edit = qobject_cast<QLineEdit*>(row);
            if (!edit)
                edit = row->findChild<QLineEdit*>();
            if (edit)
                edit->clear();
        }
    return dialog.Execute(Caption);
}

// ---------------------------------------------------------------- commands

void TObjLevelsDlg::EditBtnClick()
{
    // A double click comes here directly, without the enabled state of the button, so the
    // selection is checked again; the first node in tree order is edited.
    const std::vector<PVirtualNode> selected = Tree->GetSortedSelection(true);
    if (selected.empty())
        return;
    PVirtualNode node = selected.front();
    TNodeData* d = Data(node);
    if (!d)
        return;
    // Only the name of a level can be changed. Its number is what OkBtnClick uses to match the
    // file's object counts with the table, so a new number would look like a removed level.
    if (d->Kind == Level) {
        QString name = d->Name;
        if (!TInputEditDlg::Execute(QStringLiteral("Změnit název vrstvy č. ") + QString::number(d->Number),
                                    QStringLiteral("Název"), 200, name, 0, ipRequired))
            return;
        // The backslash separates the parts of a full name: a level named "A\B" would be loaded
        // next time as level B in group A.
        if (HasBackslash(name)) {
            Warning(QStringLiteral("V názvu vrstvy nesmí být znak \"\\\""));
            return;
        }
        d->Name = name;
    } else {
        int number = d->Number;
        QString name = d->Name;
        if (!AskNumberName(QStringLiteral("Změnit název skupiny"), number, name))
            return;
        if (HasBackslash(name)) {
            Warning(QStringLiteral("V názvu skupiny vrstev nesmí být znak \"\\\""));
            return;
        }
        // Group numbers are unique across the whole tree, not just within one folder. Finding the
        // edited node itself is fine; it means the number was kept.
        if (PVirtualNode other = FindNode(Group, number); other && other != node) {
            Warning(QStringLiteral("Skupina vrstev se číslem ") + QString::number(number) +
                    QStringLiteral(" již existuje!"));
            return;
        }
        // Both values are stored only after all checks have passed, so a refused answer leaves the
        // node as it was.
        d->Number = number;
        d->Name = name;
    }
    // The node's data was changed in place, which the tree does not notice, so a repaint is
    // requested.
    Tree->viewport()->update();
    Resort();
    Tree->setFocus();
}

void TObjLevelsDlg::InsertGroupeBtnClick()
{
    // LastNumber already returns the next number: with 65535 in use it gives 65536, which is over
    // the limit, and the proposal becomes 0.
    const int last = LastNumber(Group);
    // Past the last number nothing is proposed; the field stays required.
    int number = last > MaxNumber ? 0 : last;
    QString name;
    // A refused answer is asked for again with what was typed.
    for (;;) {
        if (!AskNumberName(QStringLiteral("Přidat skupinu grafických vrstev"), number, name))
            return;
        if (HasBackslash(name))
            Warning(QStringLiteral("V názvu skupiny vrstev nesmí být znak \"\\\""));
        else if (FindNode(Group, number))
            Warning(QStringLiteral("Skupina vrstev se číslem ") + QString::number(number) +
                    QStringLiteral(" již existuje!"));
        else
            break;
    }
    // The parent comes from the current selection, so it must be determined before SelectOnly
    // replaces that selection with the new node.
    PVirtualNode parent = InsertParent();
    PVirtualNode node = AddNode(parent, Group, name, number);
    // The parent is opened first, so that the new node is visible when it is selected.
    Tree->SetExpanded(parent, true);
    SelectOnly(node);
    Resort();
    Tree->setFocus();
    UpdateStatus();
}

// Proposes a number used neither by a level in the tree nor by an application level, even one that
// is not in the tree. With levels 1, 2 and 5 and application level 6 the result is 7. When the top
// of the range is used up, the second loop takes the first gap, here 3. The result is 0 when no
// number is left.
int TObjLevelsDlg::FreeLevelNumber() const
{
    QSet<int> taken;
    for (const TGrfAppLevelRec& rec : AppLevels())
        taken << rec.Number;
    const auto free = [&](int Number) { return !taken.contains(Number) && !FindNode(Level, Number); };
    // After the last level of the file, else the first gap.
    for (int n = FLevels->LastNumber(Level); n <= MaxNumber; ++n)
        if (free(n))
            return n;
    for (int n = 1; n <= MaxNumber; ++n)
        if (free(n))
            return n;
    return 0;
}

void TObjLevelsDlg::InsertLevelBtnClick()
{
    int number = FreeLevelNumber();
    QString name;
    // A refused answer is asked for again with what was typed.
    for (;;) {
        if (!AskNumberName(QStringLiteral("Přidej grafickou vrstvu"), number, name))
            return;
        // The user may type a different number from the one proposed, so the application's numbers
        // are checked again. A level already in the tree is reported first, whether or not it
        // belongs to the application.
        bool application = false;
        for (const TGrfAppLevelRec& rec : AppLevels())
            application = application || rec.Number == number;
        if (HasBackslash(name))
            Warning(QStringLiteral("V názvu vrstvy nesmí být znak \"\\\""));
        else if (FindNode(Level, number))
            Warning(QStringLiteral("Vrstva s číslem ") + QString::number(number) + QStringLiteral(" již existuje!"));
        else if (application)
            Warning(QStringLiteral("Vrstva s číslem ") + QString::number(number) +
                    QStringLiteral(" je zaregistována pro aplikaci!"));
        else
            break;
    }
    PVirtualNode parent = InsertParent();
    // The node exists only in the tree for now; FObj learns of it when OkBtnClick writes the
    // table.
    PVirtualNode node = AddNode(parent, Level, name, number);
    Tree->SetExpanded(parent, true);
    SelectOnly(node);
    Resort();
    Tree->setFocus();
    UpdateStatus();
}

void TObjLevelsDlg::DeleteBtnClick()
{
    const QString question = FLevels->DeleteQuestion();
    // The question contains names typed by the user, so it is passed as an argument of "%s"; a
    // percent sign in a name is then not read as a format. An empty question means nothing is
    // selected.
    if (question.isEmpty() || !MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    FLevels->DeleteSelected();
    UpdateStatus();
}

void TObjLevelsDlg::ReportBtnClick()
{
    THtmlReport report(QStringLiteral("Aplikační vrstvy"));
    report.Add(QStringLiteral("<h1>Aplikační vrstvy</h1>"));
    // The table is made from the tree as it stands, so edits not yet confirmed appear in the
    // report.
    report.AddTreeTable(*Tree);
    report.Show();
}

void TObjLevelsDlg::RequiredBtnClick()
{
    const QList<TGrfAppLevelRec> levels = AppLevels();
    if (levels.isEmpty()) {
        Warning(QStringLiteral("Nejsou registrovány žádné aplikační vrstvy"));
        return;
    }
    const IGrfAppInterfacePtr app = App();
    const TGrfAppLevelSectionRecs sections = app ? app->LevelSections() : TGrfAppLevelSectionRecs();
    // The rows point into this array: it never grows while they live.
    std::unique_ptr<bool[]> values(new bool[size_t(sections.size()) + 1]);
    {
        // The dialog sits in its own block, so it is gone before the array its rows refer to, and
        // before the tree is changed.
        TInputEditDlg dialog;
        for (int i = 0; i < sections.size(); ++i) {
            values[size_t(i)] = FObj && FObj->SectionExists(sections[i].Section);
            dialog.AddCheck(sections[i].Name, values[size_t(i)], 0);
        }
        // Cancelling here leaves both the sections and the tree untouched, since the ticks have
        // only reached the array.
        if (!dialog.Execute(QStringLiteral("Oddíly aplikačních vrstev")))
            return;
    }
    // The sections go straight into FObj and do not wait for OkBtnClick. They are still written
    // only after OK, because Execute calls ObjectReplace for a confirmed dialog alone.
    for (int i = 0; i < sections.size(); ++i) {
        if (values[size_t(i)])
            FObj->SectionAdd(sections[i].Section);
        else
            FObj->SectionDelete(sections[i].Section);
    }
    Tree->BeginUpdate();
    const auto end = qScopeGuard([this] { Tree->EndUpdate(); });
    // Each registered level is first removed and then, if its section is chosen, added again under
    // its registered name. A level that was renamed or moved by hand therefore returns to its
    // registered place.
    for (const TGrfAppLevelRec& rec : levels) {
        if (PVirtualNode node = FindNode(Level, rec.Number)) {
            PVirtualNode parent = node->Parent;
            Tree->DeleteNode(node);
            // Groups left empty by the removal go as well, from the inside out: if C was the only
            // level in A\B, first B goes and then A. The next parent is read before the node is
            // deleted, as its pointer is invalid afterwards.
            while (parent && parent != Tree->RootNode() && parent->ChildCount() == 0) {
                PVirtualNode up = parent->Parent;
                Tree->DeleteNode(parent);
                parent = up;
            }
        }
        // A level of an unticked section stays removed.
        if (!FObj->SectionExists(rec.Section))
            continue;
        QString rest = rec.Name;
        PVirtualNode current = Tree->RootNode();
        for (qsizetype at = rest.indexOf(Backslash); at >= 0; at = rest.indexOf(Backslash)) {
            const QString part = rest.left(at);
            rest = rest.mid(at + 1);
            bool added = false;
            // The proposed number is worked out for every part but used only when the group is
            // new; an existing group keeps its number.
            current = GroupChild(current, part, LastNumber(Group), added);
            // Only groups created here are disabled; those that were there before keep their
            // state, as they may hold the user's own levels.
            if (added)
                current->Disabled = true;
        }
        AddNode(current, Level, rest, rec.Number)->Disabled = true;
    }
    // Nodes were deleted and added above, so the buttons and the level count are brought up to
    // date from a clean selection.
    Tree->ClearSelection();
    Resort();
    UpdateStatus();
}

// Checks the tree, writes it to FObj and warns about objects in removed levels. Returns true when
// the dialog may close. The check for repeated names comes before anything is cleared, so a
// refusal there leaves FObj unchanged.
bool TObjLevelsDlg::OkBtnClick()
{
    // Siblings of one kind must differ; a level beside a group of its name is
    // what the table holds for a level named like a folder.
    if (PVirtualNode s = FLevels->RepeatedName(true)) {
        const TNodeData* o = Data(s);
        Warning((o->Kind == Level ? QStringLiteral("Vrstva") : QStringLiteral("Skupina")) +
                QStringLiteral(" s názvem ") + o->Name + QStringLiteral(" se opakuje!"));
        // The repeated node is selected, so the user can rename it at once.
        SelectOnly(s);
        Tree->setFocus();
        return false;
    }
    // The table is refilled from scratch, so deleted nodes vanish from it without being tracked.
    // Calling this again after a "no" below is harmless for the same reason.
    FObj->ClearLevels();
    FObj->ClearGroupes();
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n)) {
        const TNodeData* d = Data(n);
        if (!d)
            continue;
        // Groups and levels go to separate lists, each under its full path, which LoadTree later
        // splits again to rebuild the folders.
        if (d->Kind == Group)
            FObj->AddGroup(uint16_t(d->Number), FullName(n));
        else
            FObj->AddLevel(uint16_t(d->Number), FullName(n));
    }
    const IGrfSystemInfoPtr info = FObjFile ? FObjFile->GetSystemInfo() : nullptr;
    // Without the system information the objects in removed levels cannot be counted; the user
    // gets a message and the OK still stands.
    if (!info) {
        MessageError(QStringLiteral("Nenalezeny systémové informace o souboru!"));
        return true;
    }
    int64_t sum = 0;
    QList<uint16_t> removed;
    // FObj must already be refilled here, because a level missing from it is what counts as
    // removed. Several items may name the same level: counts of 10 and 5 for level 4 add up to 15,
    // while 4 is listed once.
    for (const TGrfSystemInfoItem& item : info->GetInfoItems()) {
        if (FObj->GetLevelExists(item.Level))
            continue;
        sum += item.Count;
        if (!removed.contains(item.Level))
            removed << item.Level;
    }
    // Removed levels without objects need no question.
    if (sum <= 0)
        return true;
    QStringList numbers;
    for (uint16_t l : removed)
        numbers << QString::number(l);
    const QString question =
        Format(QStringLiteral("Ve vymazaných vrstvách (%s) je nalezeno %d objektů!<br>"),
               {numbers.join(QStringLiteral(", ")), int(sum)}) +
        QStringLiteral("Pokračovat?");
    // A "no" keeps the dialog open. FObj already holds the new table then, but Execute writes it
    // to the file only if the dialog is confirmed later.
    return MessageQuestionFmt(QStringLiteral("%s"), {question});
}

// ---------------------------------------------------------------- dragging

bool TObjLevelsDlg::DragAllowed()
{
    return FLevels->DragAllowed();
}

// A drop only moves nodes, so the level count in the status bar stays right. The new full names
// reach the table when OkBtnClick walks the tree.
void TObjLevelsDlg::DropSelection(TVirtualNode* Target, int Mode)
{
    FLevels->Drop(Target, Mode);
}
