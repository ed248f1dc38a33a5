/*
 * Runs the two theme managers as modal dialogs over one tree. Execute opens the styles file, reads
 * or creates the theme table into FThemes, takes the lock and shows the dialog; the first show
 * fills the tree from FThemes. Insert, rename and delete change tree nodes alone. OK copies the
 * nodes back into FThemes before the dialog closes, and Execute then writes that object to the
 * file. For style themes it finally looks for style tables whose theme is gone, in the standard
 * and the private file.
 */
#include "kernel/attributes/ObjThemesDlg.h"

#include "kernel/attributes/AttrDlgParts.h"
#include "kernel/attributes/NumberNameTree.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/definitions/gui/DefsDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <limits>

namespace {

// Kind of the tables that hold the styles themselves. The theme tables have kinds of their own,
// given by TableKind, so a scan for this kind does not meet them.
constexpr uint8_t StylesKind = 132;
const QString cStyles = QStringLiteral("Styles");
const QString cPrivateStyles = QStringLiteral("PrivateStyles");

using attrdlg::App;
using attrdlg::Locks;
using attrdlg::Warning;

// The database of the styles file: the one the server names for graphic
// files, where the layer, its cache and the theme tool bars read the
// themes; the layer's working database only when the server names none.
QString StylesDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    QString database = asc ? asc->GetDbProxy(ltGrf) : QString();
    if (database.isEmpty())
        if (const std::shared_ptr<ILayerGRF> layer = GrfLayer())
            database = layer->WorkDatabaseName();
    return database;
}

// Reports a failed open itself, with What naming the file in the message, and returns null.
// Callers therefore just stop on null and show nothing more.
IGrfFilePtr OpenStyles(const QString& What, const QString& Database, const QString& Table)
{
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(Database, Table, QString(), true, error);
    if (!file)
        MessageOpenError(What, Database, Table, error);
    return file;
}

// The style tables of themes that no longer exist: their identifiers and
// the number of styles in them. Theme 0 is no theme and never counted.
QList<TGrfIdt> OrphanStyleTables(IGrfFile& File, const IObjStyleThemes& Themes, int& Count)
{
    // Specif of a style table carries its theme number, which is what ties the table to a theme.
    // The result lists tables while Count adds up the styles in them: two orphaned tables with 3
    // and 5 styles give two identifiers and Count 8.
    QList<TGrfIdt> out;
    Count = 0;
    // The two identifiers bound the scan to the one kind, with theme numbers from 0 up to 65535.
    // The identifiers are just collected here; deleting waits until the read has ended and the
    // user has agreed.
    File.ReadObjects(pmNone, QString(), TGrfIdt::Make(StylesKind, 0, 1, std::numeric_limits<int32_t>::min()),
                     TGrfIdt::Make(StylesKind, std::numeric_limits<uint16_t>::max(),
                                   std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()),
                     QString(), TMapReadProc([&](const IMapObjectPtr& Obj) {
                         const TGrfIdt idt = Obj->GetIdt();
                         // Themes must already hold the edited list, or a theme removed in the
                         // dialog would still count as existing. The kind is checked once more
                         // before an identifier enters a list meant for deletion.
                         if (idt.Kind != StylesKind || idt.Specif <= 0 || Themes.ThemeExists(idt.Specif))
                             return;
                         out << idt;
                         // A table that does not offer IObjStyles is still listed as orphaned, it
                         // just adds nothing to Count.
                         if (auto styles = std::dynamic_pointer_cast<IObjStyles>(Obj))
                             Count += styles->GetStyleCount();
                     }));
    return out;
}

} // namespace

TObjThemesDlg::TObjThemesDlg(TThemeKind Kind, QWidget* Owner) : TxForm(Owner), FKind(Kind)
{
    // The object name doubles as the storage section below, so the style and the label manager
    // remember their placement and column widths apart from each other.
    setObjectName(Kind == tkStyle ? QStringLiteral("ObjStyleThemesDlg") : QStringLiteral("ObjLabelThemesDlg"));
    setWindowTitle(Kind == tkStyle ? QStringLiteral("Správce témat stylů") : QStringLiteral("Správce témat popisek"));
    FormStorage.Section = objectName();
    CreateLayout();
}

TObjThemesDlg::~TObjThemesDlg() = default;

void TObjThemesDlg::CreateLayout()
{
    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    // The callback sorts again by the column the header names at that moment, ascending whatever
    // the header was set to before.
    NumberNameTree::Setup(*Tree, QStringLiteral("Název tématu"), 60, FKind == tkStyle ? 344 : 348,
                          [this] { Tree->SortTree(Tree->Header().SortColumn(), sdAscending); });
    Tree->Column(0)->SetName(QStringLiteral("Number"));
    Tree->Column(0)->SetSortable(true);
    // Typing in the tree searches the sorted column's kind of content: digits for the number, text
    // for the name. A pause of 4000 ms starts a new search.
    Tree->Column(0)->SetIncSearchMode(ismNumber);
    Tree->Column(1)->SetName(QStringLiteral("Name"));
    Tree->Column(1)->SetSortable(true);
    Tree->Column(1)->SetIncSearchMode(ismText);
    Tree->SetIncrementalSearch(isAll);
    Tree->SetIncrementalSearchTimeout(4000);
    // The node's data is the single source of the shown text, so changing TNodeData and repainting
    // is enough to show a new name.
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
        if (const TNodeData* d = Data(Node))
            Text = Column == 0 ? QString::number(d->Number) : d->Name;
    };
    // Nodes are named by theme number, which is unique among the rows this dialog adds, while
    // their places change with sorting.
    Tree->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& NodeName) {
        if (const TNodeData* d = Data(Node))
            NodeName = QString::number(d->Number);
    };
    // Column 1 compares names, and anything else, a missing sort column included, compares
    // numbers. Numbers are compared as integers, so 9 comes before 10, which as text would sort
    // the other way round.
    Tree->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int Column,
                                  int& Result) {
        const TNodeData* a = Data(A);
        const TNodeData* b = Data(B);
        // Without data on either side Result keeps the value the tree passed in.
        if (!a || !b)
            return;
        Result = Column == 1 ? AnsiCompareText(a->Name, b->Name)
                             : (a->Number < b->Number ? -1 : (a->Number > b->Number ? 1 : 0));
    };
    // Selection changes drive the enabled state of the buttons and menu items; the commands do not
    // have to refresh it for a mere click.
    if (QItemSelectionModel* model = Tree->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateStatus(); });
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] { EditBtnClick(); });
    // The header layout is kept in the same section as the form's placement, so both are read and
    // written together.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->LoadHeaderLayout(&Ini, Sec);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->SaveHeaderLayout(&Ini, Sec);
    };

    InsertBtn = NumberNameTree::Button(this, "InsertBtn", QStringLiteral("Přidat téma"), 6);
    EditBtn = NumberNameTree::Button(this, "EditBtn", QStringLiteral("Přejmenovat téma"), 8);
    DeleteBtn = NumberNameTree::Button(this, "DeleteBtn", QStringLiteral("Odebrat téma"), 7);
    ReportBtn = NumberNameTree::Button(this, "ReportBtn", QStringLiteral("Seznam vrstev"), 13);
    connect(InsertBtn, &QPushButton::clicked, this, [this] { InsertBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(ReportBtn, &QPushButton::clicked, this, [this] { ReportBtnClick(); });
    const NumberNameTree::TFrame frame = NumberNameTree::Arrange(*this, *Tree, {InsertBtn, EditBtn, DeleteBtn, ReportBtn});
    OkBtn = frame.Ok;
    CancelBtn = frame.Cancel;
    PopupMnu = frame.Popup;
    stbObjLevels = frame.Status;
    // The order matters: OkBtnClick fills FThemes from the tree before accept ends the modal loop,
    // because Execute saves FThemes as soon as DoExecute returns true.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        OkBtnClick();
        accept();
    });
    InsertMnu = NumberNameTree::Item(PopupMnu, *Tree, "InsertMnu", QStringLiteral("Přidat téma ..."),
                                     QKeySequence(Qt::Key_Insert), {}, [this] { InsertBtnClick(); });
    EditMnu = NumberNameTree::Item(PopupMnu, *Tree, "EditMnu", QStringLiteral("Přejmenovat ..."),
                                   QKeySequence(Qt::Key_F2), {}, [this] { EditBtnClick(); });
    DeleteMnu = NumberNameTree::Item(PopupMnu, *Tree, "DeleteMnu", QStringLiteral("Téma"), QKeySequence(Qt::Key_Delete),
                                     QStringLiteral("Odebrat vrstvu téma"), [this] { DeleteBtnClick(); });
    resize(480, 400);
}

// ---------------------------------------------------------------- running

bool TObjThemesDlg::Execute(TThemeKind Kind)
{
    try {
        // The dialog is made early just to hold FThemes while the checks below run. It is not
        // shown before DoExecute, so each early return leaves without a window having appeared.
        std::unique_ptr<TObjThemesDlg> dialog(Kind == tkStyle ? static_cast<TObjThemesDlg*>(new TObjStyleThemesDlg())
                                                              : new TObjLabelThemesDlg());
        const QString database = StylesDatabase();
        const IGrfFilePtr styles = OpenStyles(QStringLiteral("stylový soubor"), database, cStyles);
        if (!styles)
            return false;
        IGrfFilePtr privateStyles;
        QString cfgDatabase;
        // The private styles are needed only for the style manager's search for orphans at the
        // end. They are opened up front, so a file that cannot be opened stops the command before
        // anything is edited.
        if (Kind == tkStyle) {
            const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
            cfgDatabase = asc ? asc->GetCfgDbName() : QString();
            privateStyles = OpenStyles(QStringLiteral("stylový soubor"), cfgDatabase, cPrivateStyles);
            if (!privateStyles)
                return false;
        }
        const uint8_t kind = TableKind(Kind);
        // The theme table is a single object per kind with zeros in the rest of its identifier.
        // The same four values serve for reading, locking and the cache update, and they must
        // agree.
        const TGrfIdt idt = TGrfIdt::Make(kind, 0, 0, 0);
        dialog->FThemes = std::dynamic_pointer_cast<IObjStyleThemes>(styles->ObjectRead(idt));
        if (!dialog->FThemes) {
            if (!MessageQuestion(QStringLiteral("Soubor neobsahuje tabulku témat.<br>Založit novou?")))
                return false;
            const IMapObjectPtr created = CreateMapObjectByKind(kind);
            dialog->FThemes = std::dynamic_pointer_cast<IObjStyleThemes>(created);
            if (!dialog->FThemes)
                return false;
            created->SetLayerType(ltGrf);
            // The new table goes into the file before the dialog opens, so ObjectReplace later
            // finds an object to replace. Cancelling the dialog afterwards leaves the empty table
            // there.
            if (!styles->ObjectInsert(created, true)) {
                MessageError(styles->GetLastErrorStr());
                return false;
            }
        }
        const ILockMgrPtr locks = Locks();
        // Without a lock manager the editing goes on unlocked. A refused lock returns before the
        // guard below exists, so a lock held by somebody else is not released here.
        if (locks && !locks->Acquire(database, cStyles, idt, QStringLiteral("editace"), false)) {
            Warning(locks->LastMsg());
            return false;
        }
        // Closing in any way releases it, an error on the way included.
        const auto release = qScopeGuard([&] {
            if (locks && !locks->Release(database, cStyles, idt))
                Warning(locks->LastMsg());
        });
        // On cancel nothing is written: the edits lived in the tree, and FThemes is rewritten by
        // OK alone.
        const bool result = dialog->DoExecute();
        if (!result)
            return false;
        // Lives to the end of the block and is destroyed before the lock guard declared above it,
        // so the archive step ends while the theme table is still locked.
        const TDefsArchiveAction step(Kind == tkStyle ? QStringLiteral("změna tématů stylů")
                                                      : QStringLiteral("změna tématů popisek"),
                                      database);
        const auto themesObject = std::dynamic_pointer_cast<IMapObject>(dialog->FThemes);
        if (!themesObject || !styles->ObjectReplace(themesObject, true)) {
            MessageError(styles->GetLastErrorStr());
            return false;
        }
        // The cache is told after a successful replace; told earlier, it could read the old table
        // again.
        if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
            cache->UpdateDefinition(database, cStyles, kind, 0, 0);
        if (Kind == tkStyle) {
            int standardCount = 0;
            int privateCount = 0;
            const QList<TGrfIdt> standard = OrphanStyleTables(*styles, *dialog->FThemes, standardCount);
            // Both files are measured against the one theme table just saved, since the private
            // styles have no theme list of their own here.
            const QList<TGrfIdt> own = OrphanStyleTables(*privateStyles, *dialog->FThemes, privateCount);
            QString question = QStringLiteral("Ve vymazaných tématech jsouu nalezeny standardní (");
            question += QString::number(standardCount);
            question += QStringLiteral(") nebo soukromé (");
            question += QString::number(privateCount);
            question += QStringLiteral(") styly<br>Vymazat je?");
            if (standardCount > 0 && MessageQuestionFmt(QStringLiteral("%s"), {question})) {
                // An empty list opens no file. A failed open has already been reported by
                // OpenStyles and turns the loop into one over an empty list. A failed delete is
                // reported and the remaining tables are still tried.
                const auto wipe = [](const QString& What, const QString& Database, const QString& Table,
                                     const QList<TGrfIdt>& Idts) {
                    if (Idts.isEmpty())
                        return;
                    const IGrfFilePtr file = OpenStyles(What, Database, Table);
                    for (const TGrfIdt& i : file ? Idts : QList<TGrfIdt>())
                        if (!file->ObjectDelete(i))
                            MessageError(file->GetLastErrorStr());
                };
                wipe(QStringLiteral("stylový soubor"), database, cStyles, standard);
                wipe(QStringLiteral("stylový soubor"), cfgDatabase, cPrivateStyles, own);
            }
        }
        return true;
    } catch (const Exception& e) {
        // By the time this handler runs, unwinding has already released the lock through the
        // guard.
        ShowDialogException(e, Kind == tkStyle ? QStringLiteral("TObjStyleThemesDlg")
                                               : QStringLiteral("TObjLabelThemesDlg"));
        return false;
    }
}

void TObjThemesDlg::Register()
{
    // The creators take no notice of the parameters passed to them; the class name alone selects
    // the kind.
    RegisterClassCreator(QStringLiteral("TObjStyleThemesDlg"), [](QVariantMap&) { return Execute(tkStyle); });
    RegisterClassCreator(QStringLiteral("TObjLabelThemesDlg"), [](QVariantMap&) { return Execute(tkLabel); });
}

bool TObjThemesDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TObjThemesDlg::showEvent(QShowEvent* e)
{
    // The tree is filled on the first show only. Filling it again on a later show would rebuild it
    // from FThemes, which does not hold the edits made since.
    TxForm::showEvent(e);
    if (FShownOnce)
        return;
    FShownOnce = true;
    LoadTree();
    Tree->setFocus();
}

// ---------------------------------------------------------------- the tree

TObjThemesDlg::TNodeData* TObjThemesDlg::Data(TVirtualNode* Node) const
{
    // Returns a pointer into the node itself, so writing through it changes the row. It must not
    // be kept past the node's deletion.
    return Tree->GetNodeData<TNodeData>(Node);
}

bool TObjThemesDlg::AppThemeExists(int32_t Number) const
{
    // With no application interface no theme counts as registered, and all rows but theme 0 stay
    // editable.
    const IGrfAppInterfacePtr app = App();
    if (!app)
        return false;
    return FKind == tkStyle ? app->GetStyleThemeExists(Number) : app->GetLabelThemeExists(Number);
}

QList<int32_t> TObjThemesDlg::AppThemeNumbers() const
{
    QList<int32_t> out;
    const IGrfAppInterfacePtr app = App();
    if (!app)
        return out;
    // Styles and labels have separate lists in the application; the kind picks the list here and
    // in AppThemeExists, and both must pick the same one.
    const int count = FKind == tkStyle ? app->GetStyleThemeCount() : app->GetLabelThemeCount();
    for (int i = 0; i < count; ++i)
        out << (FKind == tkStyle ? app->GetStyleThemeRec(i) : app->GetLabelThemeRec(i)).Number;
    return out;
}

void TObjThemesDlg::LoadTree()
{
    // The guard ends the update on an exception too; a tree left in an update would stop
    // refreshing.
    Tree->BeginUpdate();
    const auto end = qScopeGuard([this] { Tree->EndUpdate(); });
    Tree->Clear();
    const IGrfAppInterfacePtr app = App();
    for (int i = 0, n = FThemes ? FThemes->ThemeCount() : 0; i < n; ++i) {
        TGrfThemeRec rec = FThemes->GetThemeRec(i);
        PVirtualNode node = Tree->AddChild(Tree->RootNode());
        // Theme 0 is "no theme": it stays as the table has it.
        if (rec.Number == 0 || AppThemeExists(rec.Number)) {
            // The disabled flag is what protects a row later: rename and delete filter by it, and
            // ProposedNumber skips it. For labels the application's name replaces the stored one,
            // and OK writes that name back to the table.
            node->Disabled = true;
            if (FKind == tkLabel && app && rec.Number != 0)
                rec.Name = app->GetLabelThemeName(rec.Number);
        }
        node->Data = TNodeData{rec.Number, rec.Name};
    }
    Tree->SortTree(Tree->Header().SortColumn(), sdAscending);
    UpdateStatus();
}

void TObjThemesDlg::UpdateStatus()
{
    // Greyed rows count as selected here, so a button can be enabled for them; the commands drop
    // such rows themselves. The total covers all rows: themes 0, 1 and 5 show as 3.
    const int selected = Tree->SelectedCount();
    EditBtn->setEnabled(selected == 1);
    EditMnu->setEnabled(selected == 1);
    DeleteBtn->setEnabled(selected > 0);
    DeleteMnu->setEnabled(selected > 0);
    int count = 0;
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n))
        ++count;
    stbObjLevels->Panels().Items(0)->SetText(QStringLiteral(" Počet témat: ") + QString::number(count));
}

QString TObjThemesDlg::StatusText() const { return stbObjLevels->Panels().Items(0)->Text(); }

void TObjThemesDlg::SelectOnly(TVirtualNode* Node)
{
    // Clearing comes first, otherwise the new row would join the old selection and Rename, which
    // wants one row, would be disabled.
    Tree->ClearSelection();
    Tree->SetSelected(Node, true);
    Tree->SetFocusedNode(Node);
}

int32_t TObjThemesDlg::ProposedNumber()
{
    // Starting at 0 makes the first proposal 1 in an empty tree. With enabled themes 3 and 7 and
    // application themes 8 and 9, the highest is 7, then 8 and 9 are passed over and 10 is
    // proposed.
    int32_t highest = 0;
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n))
        if (const TNodeData* d = Data(n); d && !n->Disabled)
            highest = std::max(highest, d->Number);
    int32_t number = highest + 1;
    const QList<int32_t> registered = AppThemeNumbers();
    while (registered.contains(number))
        ++number;
    return number;
}

// ---------------------------------------------------------------- commands

void TObjThemesDlg::InsertBtnClick()
{
    int32_t number = ProposedNumber();
    QString name;
    {
        TInputEditDlg dialog;
        // Theme 0 is no theme: numbers start at 1.
        dialog.AddInteger(QStringLiteral("Číslo"), 50, number, 1, 65535, 0, QString(), ipRequired);
        dialog.AddString(QStringLiteral("Název"), 150, name, 0, ipRequired | ipFocused);
        if (!dialog.Execute(QStringLiteral("Přidej téma")))
            return;
    }
    // Checked again after the dialog, because the number becomes part of style identifiers, where
    // OrphanStyleTables looks up to 65535.
    if (number < 1 || number > 65535)
        return;
    // Greyed rows take part in the comparison as well, so neither their number nor their name can
    // be used twice. AnsiSameText ignores case: "Roads" collides with "ROADS".
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n)) {
        const TNodeData* d = Data(n);
        if (!d)
            continue;
        if (d->Number == number) {
            Warning(QStringLiteral("Téma s číslem ") + QString::number(number) + QStringLiteral(" již existuje!"));
            return;
        }
        if (AnsiSameText(d->Name, name)) {
            Warning(QStringLiteral("Téma s názvem ") + name + QStringLiteral(" již existuje!"));
            return;
        }
    }
    // A number registered by the application need not have a row in the tree, so the loop above
    // does not find it.
    if (AppThemeNumbers().contains(number)) {
        Warning(QStringLiteral("Téma s číslem ") + QString::number(number) +
                QStringLiteral(" je zaregistováno pro aplikaci!"));
        return;
    }
    PVirtualNode node = Tree->AddChild(Tree->RootNode());
    node->Data = TNodeData{number, name};
    // Sorted first and selected afterwards, so the selection lands on the row at its final place.
    Tree->SortTree(Tree->Header().SortColumn(), sdAscending);
    SelectOnly(node);
    UpdateStatus();
}

void TObjThemesDlg::EditBtnClick()
{
    std::vector<PVirtualNode> selected = Tree->GetSortedSelection(true);
    // Double click and F2 reach this method too, so greyed rows are dropped here and not just by
    // the button state. Exactly one editable row must remain.
    std::erase_if(selected, [](PVirtualNode n) { return n->Disabled; });
    if (selected.size() != 1)
        return;
    TNodeData* d = Data(selected.front());
    if (!d)
        return;
    QString name = d->Name;
    if (!TInputEditDlg::Execute(QStringLiteral("Změnit název téma č. ") + QString::number(d->Number),
                                QStringLiteral("Název"), 200, name, 0, ipRequired))
        return;
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n))
        if (const TNodeData* o = Data(n); o && AnsiSameText(o->Name, name)) {
            Warning(QStringLiteral("Téma s tímto názvem již existuje!"));
            return;
        }
    // Written into the node, not into FThemes. Sorting follows because the name may be the sort
    // column.
    d->Name = name;
    Tree->viewport()->update();
    Tree->SortTree(Tree->Header().SortColumn(), sdAscending);
}

void TObjThemesDlg::DeleteBtnClick()
{
    std::vector<PVirtualNode> selected = Tree->GetSortedSelection(true);
    // Greyed rows in a mixed selection are left out silently, so the count in the question covers
    // just the rows that will go.
    std::erase_if(selected, [](PVirtualNode n) { return n->Disabled; });
    if (selected.empty())
        return;
    QString question;
    if (selected.size() == 1) {
        const TNodeData* d = Data(selected.front());
        question = QStringLiteral("Odebrat téma č. ");
        question += QString::number(d ? d->Number : 0);
        question += QStringLiteral(" - ");
        question += d ? d->Name : QString();
        question += QStringLiteral("?");
    } else {
        question = QStringLiteral("Odebrat vybraná témata (") + QString::number(selected.size()) + QStringLiteral(")?");
    }
    // The text is passed as an argument to "%s", so a percent sign in a theme name is shown and
    // not taken for a format.
    if (!MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    // From the last row to the first, so that a removal does not shift the rows still waiting. The
    // file is untouched until OK.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        Tree->DeleteNode(*it);
    UpdateStatus();
}

void TObjThemesDlg::ReportBtnClick()
{
    THtmlReport report(ReportTitle());
    report.Add(QStringLiteral("<h1>Témata</h1>"));
    report.AddTreeTable(*Tree);
    report.Show();
}

void TObjThemesDlg::OkBtnClick()
{
    if (!FThemes)
        return;
    // The list is rebuilt whole in tree order, greyed rows and theme 0 included; leaving them out
    // would remove them from the table. Only the object in memory changes here, and Execute saves
    // it.
    FThemes->ClearThemes();
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n))
        if (const TNodeData* d = Data(n))
            FThemes->AddTheme(d->Number, d->Name);
}
