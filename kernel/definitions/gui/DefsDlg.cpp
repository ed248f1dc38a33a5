/*
 * Manages the definitions of one graphic file: one tab per kind, a tree of rows, a preview, and
 * actions that change the stored records. Open has to succeed before the dialog runs; the first
 * show loads the settings and fills the tree. The actions read definitions afresh from the file,
 * write them back, bring the shared cache into line and mostly finish with UpdateTree, which
 * rebuilds the rows and finds the focus again by FDefNumber. FUpdating silences the tab, focus and
 * selection handlers while the dialog itself changes the controls. DefsTree and TDefsArchiveAction
 * also serve the import dialog.
 */
#include "kernel/definitions/gui/DefsDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/ReadOnlyList.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/definitions/DefsFile.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/gui/DefImportDlg.h"
#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QAction>
#include <QActionEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// The three values are consecutive, and the tabs stand in the same order, so a tab's index is its
// kind minus PointKind: 135 - 134 = 1 is the tab of lines. TabChange, SetDefKind and LoadSettings
// rely on this.
constexpr uint8_t PointKind = 134;
constexpr uint8_t LineKind = 135;
constexpr uint8_t HatchKind = 136;

const QString NumberTakenText = QStringLiteral("Definice s tímto číslem již existuje!");
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

// A tool-bar item showing its own caption or hint instead of its action's:
// a tool button takes its action's texts again on every change of the
// action (enabling included), so the item's own are put back each time.
class TOwnTextButton : public QToolButton
{
public:
    TOwnTextButton(QWidget* Parent, QAction* Action, const QString& Caption, const QString& Hint)
        : QToolButton(Parent), FCaption(Caption), FHint(Hint)
    {
        setDefaultAction(Action);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        ApplyOwnTexts();
    }

protected:
    void actionEvent(QActionEvent* Event) override
    {
        QToolButton::actionEvent(Event);
        ApplyOwnTexts();
    }

private:
    // An empty text means that the action's own one stays.
    void ApplyOwnTexts()
    {
        if (!FCaption.isEmpty())
            setText(FCaption);
        if (!FHint.isEmpty())
            setToolTip(FHint);
    }

    QString FCaption;
    QString FHint;
};

IMapCfgStoragePtr UserCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

IGRFCachePtr Cache()
{
    return Map ? Map->GetGRFCache() : nullptr;
}

// Null when there is no tools manager; Unlocked then treats the definitions as unlocked.
ILockMgrPtr Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

// Texts are the program's or the user's, shown as they are.
void Warning(const QString& Text) { MessageWarningFmt(QStringLiteral("%s"), {Text}); }
void Error(const QString& Text) { MessageErrorFmt(QStringLiteral("%s"), {Text}); }
bool Question(const QString& Text) { return MessageQuestionFmt(QStringLiteral("%s"), {Text}); }

// Without a hint the tool tip repeats the caption and the status tip stays empty. Tag is kept in
// the action's data and carries the angle of a rotation or the direction of a flip.
QAction* NewAction(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint, int Tag = 0)
{
    auto* a = new QAction(Caption, Owner);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint.isEmpty() ? Caption : Hint);
    a->setStatusTip(Hint);
    a->setData(Tag);
    return a;
}

} // namespace

// ---------------------------------------------------------------- the trees

namespace DefsTree {

// Gives a tree its columns and callbacks for rows of TDefsRow. The caller fills in the nodes and
// handles focus and selection itself.
void Setup(TcrTreeView& Tree, const QString& SizeUnits)
{
    MakeReadOnlyList(Tree, true);

    TVTHeader& header = Tree.Header();
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Include(hoShowSortGlyphs);
    header.SetOptions(headerOptions);
    struct TCol
    {
        const char16_t* Caption;
        int Width;
        TAlignment Align;
        bool Sortable;
    };
    // The order has to match colNumber, colName, colCount and colSize, by which the callbacks
    // below tell the columns apart. The columns that are not sortable here are also the ones the
    // compare and header handlers ignore.
    const TCol cols[] = {{u"Číslo", 60, taRightJustify, true},
                         {u"Název", 200, taLeftJustify, true},
                         {u"Počet prvků", 80, taRightJustify, false},
                         {u"Rozměry", 120, taLeftJustify, false}};
    for (const TCol& c : cols) {
        header.Columns().Add();
        TcrTreeViewColumn* column = Tree.Column(header.Columns().Count() - 1);
        column->SetText(QString::fromUtf16(c.Caption));
        column->SetWidth(c.Width);
        column->SetAlignment(c.Align);
        column->SetSortable(c.Sortable);
    }

    // The units are captured by value, because the callback is used long after the caller's string
    // may be gone.
    Tree.OnGetText = [SizeUnits](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                                 QString& CellText) {
        const TDefsRow* row = Row(*Sender, Node);
        if (!row)
            return;
        switch (Column) {
        case colNumber:
            CellText = QString::number(row->Number);
            break;
        case colName:
            CellText = row->Name;
            break;
        case colCount:
            CellText = QString::number(row->ObjectCount);
            break;
        case colSize:
            CellText = Format(QStringLiteral("%.2f x %.2f %s"), {row->Width, row->Height, SizeUnits});
            break;
        default:
            break;
        }
    };
    // Missing data and the other columns compare as equal. The numbers are compared and not
    // subtracted: they may span the whole 32-bit range, and 2000000000 minus -2000000000 would
    // overflow.
    Tree.OnCompareNodes = [](TCustomVirtualStringTree* Sender, PVirtualNode Node1, PVirtualNode Node2, int Column,
                             int& Result) {
        const TDefsRow* a = Row(*Sender, Node1);
        const TDefsRow* b = Row(*Sender, Node2);
        Result = 0;
        if (!a || !b)
            return;
        if (Column == colNumber)
            Result = a->Number < b->Number ? -1 : (a->Number > b->Number ? 1 : 0);
        else if (Column == colName)
            Result = AnsiCompareText(a->Name, b->Name);
    };
    // The handler is stored in the tree it points to, so the pointer lives as long as the handler
    // does.
    TcrTreeView* tree = &Tree;
    Tree.OnHeaderClick = [tree](TCustomVirtualStringTree*, int Column) {
        // Only the number and the name sort; the header reports the left button only.
        if (Column != colNumber && Column != colName)
            return;
        TVTHeader& h = tree->Header();
        // The header keeps the chosen column, and UpdateTree sorts by it again after each reload.
        // The direction is taken from the header and not decided here.
        h.SetSortColumn(Column);
        h.SetMainColumn(Column);
        tree->SetFocusedColumn(Column);
        tree->SortTree(Column, h.SortDirection());
    };
}

// Accepts a null node, so callers can pass the focused node without testing it first. The pointer
// leads into the tree's own data and must not be used after the tree is cleared.
TDefsRow* Row(TCustomVirtualStringTree& Tree, TVirtualNode* Node)
{
    return Node ? Tree.GetNodeData<TDefsRow>(Node) : nullptr;
}

// Returns copies in the order shown, so loops over them are not disturbed when the tree is rebuilt
// or the selection changes.
QList<TDefsRow> Rows(TcrTreeView& Tree, bool SelectedOnly)
{
    QList<TDefsRow> out;
    for (PVirtualNode node = Tree.GetFirst(); node; node = Tree.GetNext(node))
        if (!SelectedOnly || Tree.Selected(node))
            if (const TDefsRow* row = Row(Tree, node))
                out.append(*row);
    return out;
}

// Leaves Def unset; the import dialog adds it, while the manager reads definitions by number when
// it needs them.
TDefsRow RowOf(const IObjDef& Def)
{
    TDefsRow row;
    row.Number = Def.GetNumber();
    row.Name = Def.GetDefName();
    row.ObjectCount = Def.GetObjectCount();
    row.Width = Def.DefWidth();
    row.Height = Def.DefHeight();
    return row;
}

// Builds an object that uses the definition, not the definition itself: a point, a line in custom
// mode, or an area with custom filling and no outline, so that nothing but the hatch is drawn. An
// unknown kind gives null.
IGrfObjectPtr SampleObject(uint8_t Kind, int32_t Number, const QString& Database, const QString& Table,
                           const QString& Password)
{
    IGrfObjectPtr obj;
    switch (Kind) {
    case PointKind: {
        auto p = NewMapObject<TObjPoint>();
        p->SetDefNumber(Number);
        obj = p;
        break;
    }
    case LineKind: {
        auto l = NewMapObject<TObjLine>();
        l->SetLineMode(dmCustom);
        l->SetCustomDefNumber(Number);
        l->SetCustomLayout(llStretched);
        obj = l;
        break;
    }
    case HatchKind: {
        auto a = NewMapObject<tObjArea>();
        a->SetOutlineMode(dmNone);
        a->SetFillingMode(dmCustom);
        a->SetCustomFillingDefNumber(Number);
        obj = a;
        break;
    }
    default:
        return nullptr;
    }
    // A number alone does not identify a definition; the table and the layer type say where it
    // belongs.
    obj->SetTable(TIdaFullName::Make(Database, Table, Password));
    obj->SetLayerType(ltGrf);
    return obj;
}

// The leading space lets the result be appended straight to a caption, as the import dialog does
// with its title. An unknown kind adds nothing.
QString KindSuffix(uint8_t Kind)
{
    switch (Kind) {
    case PointKind:
        return QStringLiteral(" bodových objektů");
    case LineKind:
        return QStringLiteral(" uživatelských čar");
    case HatchKind:
        return QStringLiteral(" uživatelských šraf");
    default:
        return {};
    }
}

} // namespace DefsTree

// ---------------------------------------------------------------- archive

TDefsArchiveAction::TDefsArchiveAction(const QString& Caption, const QString& Database)
    : FArchive(Map ? Map->GetArchive() : nullptr)
{
    // The action is opened here and closed by the destructor, so the methods that create this
    // object can return early without closing it. Without an archive manager both ends do nothing.
    if (FArchive)
        FArchive->MemoryBegin(Caption, {Database}, 0, 0);
}

TDefsArchiveAction::~TDefsArchiveAction()
{
    if (!FArchive)
        return;
    // An exception leaving a destructor would terminate the program, so it is logged instead.
    try {
        FArchive->MemoryEnd();
    } catch (const Exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TDefsDlg: ") + e.Message());
    }
}

// ---------------------------------------------------------------- dialog

const QString TDefsDlg::Section = QStringLiteral("DefsDlg");

TDefsDlg::TDefsDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("DefsDlg"));
    setWindowTitle(QStringLiteral("Správce definic"));
    resize(640, 560);
    FormStorage.Section = Section;
    // The actions come first, because CreateLayout places them on the tool bar and in the menus.
    CreateActions();
    CreateLayout();
}

TDefsDlg::~TDefsDlg() = default;

void TDefsDlg::CreateActions()
{
    A_Find = NewAction(this, "A_Find", QStringLiteral("Vyhledat"), QStringLiteral("Vyhledat definici podle vzhledu"));
    A_Insert = NewAction(this, "A_Insert", QStringLiteral("Přidat definici"), QStringLiteral("Přidat vybranou definici"));
    A_Edit =
        NewAction(this, "A_Edit", QStringLiteral("Editovat definici"), QStringLiteral("Editovat vybranou definici"));
    A_Copy = NewAction(this, "A_Copy", QStringLiteral("Kopírovat definici"),
                       QStringLiteral("Kopírovat vybranou definici"));
    A_Delete =
        NewAction(this, "A_Delete", QStringLiteral("Vymazat definice"), QStringLiteral("Vymazat vybrané definice"));
    A_Rename = NewAction(this, "A_Rename", QStringLiteral("Přejmenovat definici"),
                         QStringLiteral("Přejmenovat vybrané definici"));
    A_Report = NewAction(this, "A_Report", QStringLiteral("Seznam definic"), QStringLiteral("Seznam definic"));
    A_Import = NewAction(this, "A_Import", QStringLiteral("Importovat definice"),
                         QStringLiteral("Importovat definice ze souboru "));
    A_ExportAll = NewAction(this, "A_ExportAll", QStringLiteral("Všechy "),
                            QStringLiteral("Exportovat všechny definice do souoru"));
    A_ExportSelected = NewAction(this, "A_ExportSelected", QStringLiteral("Vybrané"),
                                 QStringLiteral("Exportovat vybrané definice do souoru"));
    A_GrfAttribsEdit = NewAction(this, "A_GrfAttribsEdit", QStringLiteral("Editace grafických atributů ..."), QString());
    A_Resize =
        NewAction(this, "A_Resize", QStringLiteral("Změna velikosti"), QStringLiteral("Změna velikosti celé definice"));
    A_Rotate90 = NewAction(this, "A_Rotate90", QStringLiteral("o 90 °"), QStringLiteral("Natočit celou definici o 90°"), 90);
    A_Rotate180 =
        NewAction(this, "A_Rotate180", QStringLiteral("o 180°"), QStringLiteral("Natočit celou definici o 180°"), 180);
    A_Rotate270 =
        NewAction(this, "A_Rotate270", QStringLiteral("o 270°"), QStringLiteral("Nato4it celou definici o 270°"), 270);
    A_FlipHorizontal = NewAction(this, "A_FlipHorizontal", QStringLiteral("horizontálně"),
                                 QStringLiteral("Převrátit celou definici horizontálně"), 0);
    A_FlipVertical = NewAction(this, "A_FlipVertical", QStringLiteral("vertikálně"),
                               QStringLiteral("Převrátit celou definici vertikálně"), 1);

    connect(A_Find, &QAction::triggered, this, [this] { A_FindExecute(); });
    connect(A_Insert, &QAction::triggered, this, [this] { A_InsertExecute(); });
    connect(A_Edit, &QAction::triggered, this, [this] { A_EditExecute(); });
    connect(A_Copy, &QAction::triggered, this, [this] { A_CopyExecute(); });
    connect(A_Delete, &QAction::triggered, this, [this] { A_DeleteExecute(); });
    connect(A_Rename, &QAction::triggered, this, [this] { A_RenameExecute(); });
    connect(A_Report, &QAction::triggered, this, [this] { A_ReportExecute(); });
    connect(A_Import, &QAction::triggered, this, [this] { A_ImportExecute(); });
    connect(A_ExportAll, &QAction::triggered, this, [this] { A_ExportExecute(false); });
    connect(A_ExportSelected, &QAction::triggered, this, [this] { A_ExportExecute(true); });
    connect(A_GrfAttribsEdit, &QAction::triggered, this, [this] { actEditGrfAttrExecute(); });
    connect(A_Resize, &QAction::triggered, this, [this] { A_ResizeExecute(); });
    // One handler serves the three rotations and reads the angle from the action's data; the two
    // flips below work the same way with 0 and 1.
    for (QAction* a : {A_Rotate90, A_Rotate180, A_Rotate270})
        connect(a, &QAction::triggered, this, [this, a] { A_RotateExecute(a->data().toInt()); });
    for (QAction* a : {A_FlipHorizontal, A_FlipVertical})
        connect(a, &QAction::triggered, this, [this, a] { A_FlipExecute(a->data().toInt()); });
}

void TDefsDlg::CreateLayout()
{
    // The tool bar's own items: some texts differ from their actions'.
    auto item = [this](QAction* Action, const QString& Caption, const QString& Hint) {
        auto* b = new TOwnTextButton(ToolBar, Action, Caption, Hint);
        ToolBar->addWidget(b);
        return b;
    };
    // The new menu is handed back through the reference, so the member is set before the caller
    // names and fills it. The dialog owns the menu.
    auto submenu = [this](const QString& Caption, const QString& Hint, QMenu*& Menu) {
        Menu = new QMenu(Caption, this);
        Menu->setToolTip(Hint);
        Menu->setToolTipsVisible(true);
        return Menu;
    };

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    item(A_Find, {}, {});
    item(A_Insert, {}, QStringLiteral("Přidat novou definici"));
    item(A_Edit, QStringLiteral("Editovat vybranou definici"), {});
    item(A_Copy, QStringLiteral("Kopírovat vybranou definici"), {});
    item(A_Delete, QStringLiteral("Vymazat vybrané definice"), {});
    item(A_Rename, {}, QStringLiteral("Přejmenovat vybranou definici"));
    submenu(QStringLiteral("Nástroje"), QStringLiteral("Nástroje"), ToolsMenu);
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    ToolsMenu->addAction(A_GrfAttribsEdit);
    ToolsMenu->addAction(A_Resize);
    submenu(QStringLiteral("Natočit"), QStringLiteral("Natočit vybrané definice"), RotateMenu);
    RotateMenu->setObjectName(QStringLiteral("RotateMenu"));
    RotateMenu->addActions({A_Rotate90, A_Rotate180, A_Rotate270});
    ToolsMenu->addMenu(RotateMenu);
    submenu(QStringLiteral("Zrcadlit"), QStringLiteral("Zrcadlit"), FlipMenu);
    FlipMenu->setObjectName(QStringLiteral("FlipMenu"));
    FlipMenu->addActions({A_FlipHorizontal, A_FlipVertical});
    ToolsMenu->addMenu(FlipMenu);
    ToolBar->addAction(ToolsMenu->menuAction());
    item(A_Report, {}, {});
    item(A_Import, {}, {});
    submenu(QStringLiteral("Exportovat definice"), QStringLiteral("Exportovat definice"), ExportMenu);
    ExportMenu->setObjectName(QStringLiteral("ExportMenu"));
    ExportMenu->addActions({A_ExportAll, A_ExportSelected});
    ToolBar->addAction(ExportMenu->menuAction());

    // The order of the tabs is the order of the kind constants.
    TabControl = new QTabBar(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    TabControl->addTab(QStringLiteral("Bodové objekty"));
    TabControl->addTab(QStringLiteral("Uživatelské čáry"));
    TabControl->addTab(QStringLiteral("Uživatelské šrafy"));
    // Connected after the tabs are added on purpose: a QTabBar makes its first tab current and
    // reports that, which would reach TabChange before the tree exists.
    connect(TabControl, &QTabBar::currentChanged, this, [this](int Index) { TabChange(Index); });

    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    DefsTree::Setup(*Tree, QStringLiteral("m"));
    Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { FocusChange(); };
    if (QItemSelectionModel* model = Tree->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { RefreshActions(); });
    // A double click bypasses the action, so its enabled state is tested here to follow the same
    // rule as the menu and the tool bar.
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] {
        if (A_Edit->isEnabled())
            A_EditExecute();
    });
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addActions({A_Insert, A_Edit, A_Copy, A_Delete, A_Rename, A_Report, A_Import});
    PopupMenu->addMenu(ExportMenu);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { PopupMenu->popup(Tree->viewport()->mapToGlobal(Pos)); });

    // The column layout travels with the placement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->LoadHeaderLayout(&Ini, Sec);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->SaveHeaderLayout(&Ini, Sec);
    };

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    Preview = TxFrame::Create<TGrfPreviewFrame>(PageControl);
    Preview->setObjectName(QStringLiteral("Preview"));
    PageControl->addTab(Preview, QStringLiteral("Ukázka"));
    Memo = new QPlainTextEdit(PageControl);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    PageControl->addTab(Memo, QStringLiteral("Popis"));

    StatusBar = new TcrStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->Panels().Add()->SetAutoWidth(true);

    CloseBtn = new QPushButton(QStringLiteral("Zavřít"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    // Changes are written by the actions as they happen, so closing has nothing to confirm and
    // simply rejects.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(ToolBar);
    main->addWidget(TabControl);
    main->addWidget(Tree, 3);
    main->addWidget(PageControl, 2);
    main->addLayout(buttons);
    main->addWidget(StatusBar);
}

void TDefsDlg::Execute(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    // The dialog runs only if Open succeeded. Exceptions from either step are shown here and do
    // not reach the caller.
    try {
        std::unique_ptr<TDefsDlg> dialog(new TDefsDlg());
        if (dialog->Open(DatabaseName, TableName, Password))
            dialog->DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TDefsDlg"));
    }
}

void TDefsDlg::Register()
{
    RegisterClassCreator(QStringLiteral("TDefsDlg"), [](QVariantMap& Params) {
        // The active file's command (with the attached files' menu item) and
        // the styles file's command, which opens the styles table only.
        if (!ClassEntryAllowed(QStringLiteral("TDefsDlg"), Params,
                               {{QStringLiteral("Tools\\Grf\\ActiveFile\\EditDefs"),
                                 QStringLiteral("Nemáte oprávnění k editaci definic aplikačního souboru"),
                                 {}},
                                {QStringLiteral("Tools\\Grf\\Styles\\EditStyleDefs"),
                                 QStringLiteral("Nemáte oprávnění k editaci definic souboru stylů"),
                                 {{QStringLiteral("TableName"), QStringLiteral("Styles")}}}}))
            return false;
        // Execute returns nothing, so the creator reports true once entry was allowed, also when
        // the user then declined to create the file.
        Execute(Params.value(QStringLiteral("DatabaseName")).toString(),
                Params.value(QStringLiteral("TableName")).toString(),
                Params.value(QStringLiteral("Password")).toString());
        return true;
    });
    RegisterClassCreator(QStringLiteral("TDefImportDlg"), [](QVariantMap& Params) {
        TDefImportDlg::Execute(uint8_t(Params.value(QStringLiteral("DefKind")).toInt()),
                               Params.value(QStringLiteral("FileName")).toString(),
                               Params.value(QStringLiteral("DatabaseName")).toString(),
                               Params.value(QStringLiteral("TableName")).toString(),
                               Params.value(QStringLiteral("Password")).toString());
        return true;
    });
}

bool TDefsDlg::Open(const QString& DatabaseName, const QString& TableName, const QString& Password)
{
    // Has to be asked before the file is opened, because TGrfFile::Open is told to create a
    // missing one. Afterwards a new file could not be told from an old one, and the palette below
    // depends on that.
    const bool existed = TGrfFile::Exists(DatabaseName, TableName);
    if (!existed &&
        !Question(QStringLiteral("Tabulka definic ") + TableName + QStringLiteral(" neexistuje.<br>Založit?")))
        return false;
    FDatabaseName = DatabaseName;
    FTableName = TableName;
    FPassword = Password;
    setWindowTitle(QStringLiteral("Správce definic - ") + TableName);
    TIdaError error;
    FObjFile = TGrfFile::Open(DatabaseName, TableName, Password, true, error);
    if (!FObjFile) {
        MessageOpenError(QStringLiteral("aplikační soubor"), DatabaseName, TableName, error);
        return false;
    }
    // A newly founded file gets a default palette. Failing to write it is reported but does not
    // stop the dialog, as the file itself is open.
    if (!existed) {
        auto palette = NewMapObject<TObjPalette>();
        palette->SetLayerType(ltGrf);
        palette->LoadDefault();
        if (!FObjFile->ObjectInsert(palette, true))
            Error(QStringLiteral("Chyba při zápisu palety"));
    }
    return true;
}

bool TDefsDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TDefsDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // Runs once, at the first show. LoadSettings also fills the tree, so this is where the rows
    // normally appear for the first time.
    if (!FSettingsLoaded) {
        FSettingsLoaded = true;
        LoadSettings();
    }
}

void TDefsDlg::done(int r)
{
    // A dialog that ends without having been shown has loaded nothing and must not overwrite the
    // stored kind and number.
    if (FSettingsLoaded)
        SaveSettings();
    TxForm::done(r);
}

void TDefsDlg::resizeEvent(QResizeEvent* e)
{
    TxForm::resizeEvent(e);
    // Allows for a resize that arrives before CreateLayout has made the tree.
    if (Tree)
        Tree->viewport()->update();
}

void TDefsDlg::LoadSettings()
{
    const IMapCfgStoragePtr cfg = UserCfg();
    int kind = cfg ? cfg->ReadInteger(Section, QStringLiteral("DefKind"), PointKind) : PointKind;
    // A stored value that is none of the three kinds falls back to points, which keeps the tab
    // index below within 0 to 2.
    if (kind != PointKind && kind != LineKind && kind != HatchKind)
        kind = PointKind;
    Tree->SetFocusedColumn(Tree->Header().MainColumn());
    // Switching the tab would otherwise call TabChange, which resets the number and loads the tree
    // too early.
    FUpdating = true;
    FDefKind = uint8_t(kind);
    TabControl->setCurrentIndex(kind - PointKind);
    FUpdating = false;
    FDefNumber = cfg ? cfg->ReadInteger(Section, QStringLiteral("DefNumber"), 0) : 0;
    // Starts out equal to the stored number, until FocusChange sees a single selected row.
    FFirstSelected = FDefNumber;
    if (cfg)
        Preview->LoadConfiguration(cfg, Section);
    // Comes last, because it reads the rows of FDefKind and looks for FDefNumber among them.
    UpdateTree();
}

void TDefsDlg::SaveSettings()
{
    const IMapCfgStoragePtr cfg = UserCfg();
    if (!cfg)
        return;
    cfg->WriteInteger(Section, QStringLiteral("DefKind"), FDefKind);
    cfg->WriteInteger(Section, QStringLiteral("DefNumber"), FDefNumber);
    Preview->SaveConfiguration(cfg, Section);
}

void TDefsDlg::SetDefKind(uint8_t Kind)
{
    if (Kind < PointKind || Kind > HatchKind)
        return;
    // The tab bar reports only real changes. If the tab is already current, TabChange is called
    // directly so that the rows are still reloaded; otherwise the signal does it. Either way they
    // are loaded once.
    if (TabControl->currentIndex() == Kind - PointKind)
        TabChange(Kind - PointKind);
    else
        TabControl->setCurrentIndex(Kind - PointKind);
}

void TDefsDlg::TabChange(int Index)
{
    if (FUpdating)
        return;
    // Qt uses -1 for no current tab; the clamp turns that into 0, the points.
    FDefKind = uint8_t(PointKind + std::clamp(Index, 0, 2));
    // Numbers count within a kind, so the old one means nothing after the switch. With -1 normally
    // matching no row, UpdateTree focuses the first one, and FocusChange then stores its number.
    FDefNumber = -1;
    FFirstSelected = -1;
    UpdateTree();
}

// The key of a definition of the current kind. The same number under another kind is a different
// key.
TGrfIdt TDefsDlg::Idt(int32_t Number) const
{
    return TGrfIdt::Make(FDefKind, 0, 0, Number);
}

// Rebuilds the rows from the file. Callers choose the row to focus by setting FDefNumber
// beforehand; a multiple selection is not kept, since just the focused row is selected afterwards.
void TDefsDlg::UpdateTree()
{
    // Clearing and filling the tree moves the focus. Without the flag FocusChange would overwrite
    // FDefNumber before it is looked up below.
    FUpdating = true;
    Tree->BeginUpdate();
    Tree->Clear();
    if (FObjFile) {
        // The limits cover every 32-bit number, negative ones included, of the current kind.
        FObjFile->ReadObjects(pmNone, QString(), Idt(std::numeric_limits<int32_t>::min()),
                              Idt(std::numeric_limits<int32_t>::max()), QString(),
                              TMapReadProc([this](const IMapObjectPtr& Obj) {
                                  // Objects that are not definitions are skipped. Just the
                                  // displayed values are kept, not the definition.
                                  if (const auto def = std::dynamic_pointer_cast<IObjDef>(Obj))
                                      Tree->AddChild(Tree->RootNode())->Data = DefsTree::RowOf(*def);
                              }));
    }
    TVTHeader& header = Tree->Header();
    // Sorting by name is the default only while no column is set; a restored or clicked column
    // stays.
    if (header.SortColumn() < 0) {
        header.SetSortColumn(DefsTree::colName);
        header.SetMainColumn(DefsTree::colName);
        Tree->SetFocusedColumn(DefsTree::colName);
    }
    Tree->EndUpdate();
    Tree->SortTree(header.SortColumn(), header.SortDirection());

    PVirtualNode focus = nullptr;
    for (PVirtualNode node = Tree->GetFirst(); node; node = Tree->GetNext(node))
        if (const TDefsRow* row = DefsTree::Row(*Tree, node); row && row->Number == FDefNumber)
            focus = node;
    // Falls back to the first row when the number is gone, for example after a deletion. An empty
    // tree leaves no focus at all.
    if (!focus)
        focus = Tree->GetFirst();
    if (focus) {
        Tree->SetFocusedNode(focus);
        Tree->SetSelected(focus, true);
        Tree->ScrollIntoView(focus);
    }
    // The handlers were silent until now, so both are called by hand, once, on the finished tree.
    FUpdating = false;
    FocusChange();
    RefreshActions();
}

// Selects the rows with these numbers. The focus goes to the row of the first number in the list,
// or, if that one is missing, to the topmost match. With no match the selection is empty and the
// focus is not moved.
void TDefsDlg::SelectNumbers(const QList<int32_t>& Numbers)
{
    FUpdating = true;
    Tree->ClearSelection();
    PVirtualNode first = nullptr;
    for (PVirtualNode node = Tree->GetFirst(); node; node = Tree->GetNext(node))
        if (const TDefsRow* row = DefsTree::Row(*Tree, node); row && Numbers.contains(row->Number)) {
            Tree->SetSelected(node, true);
            // For the numbers 7, 3 and rows shown as 3, 7 the loop first takes 3 and then replaces
            // it by 7. Shown as 7, 3, the row 7 is taken and 3 does not replace it.
            if (!first || row->Number == Numbers.first())
                first = node;
        }
    if (first)
        Tree->SetFocusedNode(first);
    FUpdating = false;
    FocusChange();
    RefreshActions();
}

QList<TDefsRow> TDefsDlg::Rows() const
{
    return DefsTree::Rows(*Tree, false);
}

QString TDefsDlg::StatusText() const
{
    return StatusBar->Panels().Items(0)->Text();
}

// Keeps FDefNumber at the focused row. FFirstSelected follows only while a single row is selected,
// so it still names the earlier row once the selection grows; actEditGrfAttrExecute puts that one
// first.
void TDefsDlg::FocusChange()
{
    if (FUpdating)
        return;
    if (const TDefsRow* row = DefsTree::Row(*Tree, Tree->FocusedNode())) {
        FDefNumber = row->Number;
        if (Tree->SelectedCount() == 1)
            FFirstSelected = row->Number;
    }
    RefreshPreview();
}

void TDefsDlg::RefreshPreview()
{
    const TDefsRow* row = DefsTree::Row(*Tree, Tree->FocusedNode());
    // Cleared before anything else, so the description of the previous row cannot remain when the
    // new one is not found.
    Memo->clear();
    if (!row) {
        Preview->Preview(nullptr);
        return;
    }
    try {
        Preview->Preview(DefsTree::SampleObject(FDefKind, row->Number, FDatabaseName, FTableName, FPassword));
    } catch (const Exception& e) {
        // A failed drawing is logged and the description is still looked up.
        WriteLogLine(mtErr, QStringLiteral("TDefsDlg.RefreshPreview: ") + e.Message());
    }
    const IGRFCachePtr cache = Cache();
    // The description comes from the cache's definition, because the row holds no definition of
    // its own. Without a cache the memo stays empty.
    const auto def = cache ? std::dynamic_pointer_cast<IObjDef>(cache->CreateDefinition(
                                 ltGrf, FDatabaseName, FTableName, FPassword, FDefKind, 0, row->Number, false))
                           : nullptr;
    if (def) {
        QStringList info;
        def->Info(info, true);
        Memo->setPlainText(info.join(QLatin1Char('\n')));
    }
}

// Edit, copy and rename read the focused row and therefore need exactly one selected; the bulk
// actions need at least one. The report and the full export depend on the number of rows.
void TDefsDlg::RefreshActions()
{
    if (FUpdating)
        return;
    const int selected = Tree->SelectedCount();
    const int rows = Tree->RootNode()->ChildCount();
    const TDefsRow* focused = DefsTree::Row(*Tree, Tree->FocusedNode());
    const bool line = FDefKind == LineKind;
    A_Find->setEnabled(selected > 0);
    A_Insert->setEnabled(true);
    A_Edit->setEnabled(selected == 1);
    A_Copy->setEnabled(selected == 1);
    A_Delete->setEnabled(selected > 0);
    A_Rename->setEnabled(selected == 1);
    A_Report->setEnabled(rows > 0);
    A_Import->setEnabled(true);
    A_ExportAll->setEnabled(rows > 0);
    A_ExportSelected->setEnabled(selected > 0);
    // A single definition without objects has no attributes to edit. With several selected their
    // object counts are not looked at.
    A_GrfAttribsEdit->setEnabled((selected == 1 && focused && focused->ObjectCount > 0) || selected > 1);
    A_Resize->setEnabled(selected > 0);
    A_Rotate90->setEnabled(selected > 0);
    // Quarter turns are hidden for lines; the half turn remains for all three kinds.
    A_Rotate90->setVisible(!line);
    A_Rotate180->setEnabled(selected > 0);
    A_Rotate270->setEnabled(selected > 0);
    A_Rotate270->setVisible(!line);
    A_FlipHorizontal->setEnabled(selected > 0);
    A_FlipVertical->setEnabled(selected > 0);
    ExportMenu->setEnabled(rows > 0);
    // The tool bar and the context menu show the menu through this action, so it is switched along
    // with the menu.
    ExportMenu->menuAction()->setEnabled(rows > 0);
    QString text = QStringLiteral(" Počet definic: ");
    // With 2 of 15 rows selected the text is " Počet definic: 2 / 15", with none " Počet definic:
    // 15".
    if (selected > 0)
        text += QString::number(selected) + QStringLiteral(" / ");
    StatusBar->Panels().Items(0)->SetText(text + QString::number(rows));
}

// ---------------------------------------------------------------- helpers

IObjDefPtr TDefsDlg::ReadDef(int32_t Number)
{
    // Null without a file, when the record cannot be read, or when it is not a definition. The
    // bulk actions report that and go on to the next row.
    return FObjFile ? std::dynamic_pointer_cast<IObjDef>(FObjFile->ObjectRead(Idt(Number))) : nullptr;
}

// Looks within the current kind only, so a line and a hatch may share a number.
bool TDefsDlg::NumberTaken(int32_t Number)
{
    return FObjFile && FObjFile->ObjectExists(Idt(Number));
}

bool TDefsDlg::Unlocked(int32_t Number)
{
    // Without a lock manager there are no locks to respect, and the definition counts as unlocked.
    const ILockMgrPtr locks = Locks();
    return !locks || locks->Unlocked(FDatabaseName, FTableName, Idt(Number), true);
}

// Number and Name serve both as the values offered and as the answer. The whole 32-bit range is
// accepted, zero and negative numbers included.
bool TDefsDlg::AskNumberName(const QString& Caption, int32_t& Number, QString& Name)
{
    TInputEditDlg dialog;
    dialog.AddInteger(QStringLiteral("číslo"), 80, Number, std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(), 1, QString(), ipRequired);
    dialog.AddString(QStringLiteral("název"), 250, Name, 255, ipRequired);
    return dialog.Execute(Caption);
}

// Repeats the question until the number is free or the user cancels. Number and Name keep what was
// typed from one round to the next.
bool TDefsDlg::AskFreeNumberName(const QString& Caption, int32_t& Number, QString& Name)
{
    for (;;) {
        if (!AskNumberName(Caption, Number, Name))
            return false;
        if (!NumberTaken(Number))
            return true;
        // Asked again with what was typed: only the number has to change.
        Warning(NumberTakenText);
    }
}

// The editor is started by its registered class name with the parameters in a map. Callers take
// true as the sign to reload the tree.
bool TDefsDlg::RunEditor(int32_t Number, const QString& Name)
{
    QVariantMap params{{QStringLiteral("DatabaseName"), FDatabaseName},
                       {QStringLiteral("TableName"), FTableName},
                       {QStringLiteral("DefName"), Name},
                       {QStringLiteral("DefNumber"), Number},
                       {QStringLiteral("DefKind"), FDefKind},
                       {QStringLiteral("Password"), FPassword}};
    return RunClassCreator(QStringLiteral("TObjDefDlg"), params, QStringLiteral("TDefsDlg"));
}

// An empty result means cancelled; callers then stop without a message.
QString TDefsDlg::AskFileName(bool Save)
{
    QFileDialog dialog(this);
    dialog.setObjectName(Save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Mapové definice (*.def)"));
    // The option is a negative one: false keeps Qt's question before an existing file is
    // overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(QStringLiteral("*.def"));
    if (TAplikRes::ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// ---------------------------------------------------------------- actions

void TDefsDlg::A_FindExecute()
{
    QVariantMap params{{QStringLiteral("DatabaseName"), FDatabaseName},
                       {QStringLiteral("TableName"), FTableName},
                       {QStringLiteral("Password"), FPassword},
                       {QStringLiteral("DefKind"), FDefKind},
                       {QStringLiteral("DefNumber"), FDefNumber}};
    if (!RunClassCreator(QStringLiteral("TDefSelectDlg"), params, QStringLiteral("TDefsDlg")))
        return;
    // The search dialog returns its choice in the same map, under DefNumber. If that key is
    // missing, the current number stays.
    FDefNumber = params.value(QStringLiteral("DefNumber"), FDefNumber).toInt();
    UpdateTree();
}

void TDefsDlg::A_InsertExecute()
{
    if (!FObjFile)
        return;
    // Opened before the number is looked for and the editor run, so it spans the whole operation.
    // On cancel the destructor closes it.
    TDefsArchiveAction archive(QStringLiteral("tvorba definice"), FDatabaseName);
    QString reason;
    int32_t number = FObjFile->UniqueIdtNumber(Idt(0), reason);
    // 0 is the sign of failure here, with the cause in reason.
    if (number == 0) {
        Error(reason);
        return;
    }
    QString name;
    if (!AskFreeNumberName(QStringLiteral("Přidat novou definici?"), number, name))
        return;
    // Nothing is written in this method: the number and the name are only passed to the editor.
    // When it reports false, the tree is left as it is.
    if (RunEditor(number, name)) {
        FDefNumber = number;
        UpdateTree();
    }
}

void TDefsDlg::A_EditExecute()
{
    const TDefsRow* row = DefsTree::Row(*Tree, Tree->FocusedNode());
    if (!row)
        return;
    TDefsArchiveAction archive(QStringLiteral("editace definice"), FDatabaseName);
    // An existing definition is opened by its number, and the name is passed empty. The row points
    // into the tree, so it must not be used after UpdateTree.
    if (RunEditor(row->Number, QString()))
        UpdateTree();
}

void TDefsDlg::A_CopyExecute()
{
    const TDefsRow* row = DefsTree::Row(*Tree, Tree->FocusedNode());
    if (!row || !FObjFile)
        return;
    TDefsArchiveAction archive(QStringLiteral("kopírování definice"), FDatabaseName);
    const IObjDefPtr def = ReadDef(row->Number);
    if (!def) {
        Error(GrfIdtToStr(Idt(row->Number)) + QStringLiteral(" nejde načíst!"));
        return;
    }
    int32_t number = FObjFile->FreeIdtNumber(Idt(0));
    QString name = def->GetDefName();
    if (!AskFreeNumberName(QStringLiteral("Zkopírovat definici?"), number, name))
        return;
    // The definition was read just for this copy. Giving it a new number and inserting it makes a
    // second record, and the original stays untouched in the file.
    def->SetNumber(number);
    def->SetDefName(name);
    if (!FObjFile->ObjectInsert(def, true)) {
        Error(def->GetObjectName() + QStringLiteral(" nelze zapsat!"));
        return;
    }
    FDefNumber = number;
    UpdateTree();
}

// Renames a definition and, if the number differs, moves it to the new one. It works solely from
// its arguments and does not check whether NewNumber is free, so the caller has to.
bool TDefsDlg::MoveDefinition(const IGrfFilePtr& File, uint8_t Kind, int32_t OldNumber, int32_t NewNumber,
                              const QString& Name)
{
    if (!File)
        return false;
    const TGrfIdt oldIdt = TGrfIdt::Make(Kind, 0, 0, OldNumber);
    const auto def = std::dynamic_pointer_cast<IObjDef>(File->ObjectRead(oldIdt));
    if (!def)
        return false;
    def->SetDefName(Name);
    // With the number unchanged there is one record to write, so no transaction is needed.
    if (NewNumber == OldNumber)
        return File->ObjectReplace(def, true);
    // The new record first, the old one after, both or neither.
    const auto table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    if (!table)
        return false;
    // Every return before Commit leaves the transaction uncommitted, so a failed deletion also
    // undoes the insertion before it.
    TWriteTransaction transaction(table);
    if (!transaction.Started())
        return false;
    def->SetNumber(NewNumber);
    if (!File->ObjectInsert(def, true) || !File->ObjectDelete(oldIdt))
        return false;
    return transaction.Commit();
}

void TDefsDlg::A_RenameExecute()
{
    const TDefsRow* row = DefsTree::Row(*Tree, Tree->FocusedNode());
    if (!row || !FObjFile)
        return;
    // Copied because the number is needed to the end, while the row belongs to the tree.
    const int32_t oldNumber = row->Number;
    // Checked before the user is asked, so nobody types a new name for a definition that is
    // locked.
    if (!Unlocked(oldNumber)) {
        const ILockMgrPtr locks = Locks();
        Warning(GrfIdtToStr(Idt(oldNumber)) + QStringLiteral(" je uzamčeno jiným uživatelem: ") +
                (locks ? locks->LastMsg() : QString()));
        return;
    }
    TDefsArchiveAction archive(QStringLiteral("přesunutí/přejmenování definice"), FDatabaseName);
    int32_t number = oldNumber;
    QString name = row->Name;
    if (!AskNumberName(QStringLiteral("Přesunout/přejmenovat definici?"), number, name))
        return;
    // The number is tested only if it changed, since the definition's own number always counts as
    // taken. Unlike inserting and copying, a collision ends the action instead of asking again.
    if (number != oldNumber && NumberTaken(number)) {
        Warning(NumberTakenText);
        return;
    }
    if (!MoveDefinition(FObjFile, FDefKind, oldNumber, number, name))
        Error(GrfIdtToStr(Idt(oldNumber)) + QStringLiteral(" nelze zapsat!"));
    // The cache is told about the old number, under which it may still hold the definition with
    // its former name.
    if (const IGRFCachePtr cache = Cache())
        cache->UpdateDefinition(FDatabaseName, FTableName, FDefKind, 0, oldNumber);
    FDefNumber = number;
    UpdateTree();
}

void TDefsDlg::A_DeleteExecute()
{
    // A copy of the selection, so the loop works with the rows the user confirmed.
    const QList<TDefsRow> rows = DefsTree::Rows(*Tree, true);
    if (rows.isEmpty() || !FObjFile)
        return;
    // A single definition is named by number and name; for more of them the question gives just
    // the count.
    const QString question =
        rows.size() == 1 ? QString(QStringLiteral("Smazat definici č. ") + QString::number(rows[0].Number) +
                                   QStringLiteral(" - ") + rows[0].Name + u'?')
                         : QString(QStringLiteral("Smazat vybrané definice (") + QString::number(rows.size()) +
                                   QStringLiteral(")?"));
    if (!Question(question))
        return;
    TDefsArchiveAction archive(QStringLiteral("smazat definici"), FDatabaseName);
    {
        ProgressInit(pmProgress, int(rows.size()), QStringLiteral("Mazání definic"), AbortQuestion);
        // The guard lives in an inner block, so the progress has ended before UpdateTree rebuilds
        // the rows, also after an interruption.
        TProgressDoneGuard done;
        for (const TDefsRow& row : rows) {
            const IObjDefPtr def = ReadDef(row.Number);
            // A definition that cannot be read, is locked or cannot be deleted is reported and
            // passed over; the others are still processed.
            if (!def) {
                ProgressError(GrfIdtToStr(Idt(row.Number)) + QStringLiteral(" chyba při čtení ze souboru"));
                continue;
            }
            if (!Unlocked(row.Number)) {
                ProgressWarning(def->GetObjectName() + QStringLiteral(" je uzamčeno jiným uživatelem"));
                continue;
            }
            if (!FObjFile->ObjectDelete(def->GetIdt())) {
                ProgressError(def->GetObjectName() + QStringLiteral(" nelze vymazat"));
                continue;
            }
            // Reached only after the record was really deleted, so the cache does not drop a
            // definition the file still has.
            if (const IGRFCachePtr cache = Cache())
                cache->DeleteDefinition(FDatabaseName, FTableName, FDefKind, 0, row.Number);
            ProgressIncrement(1);
            if (ProgressInterrupted())
                break;
        }
    }
    UpdateTree();
}

// The common path of resizing, rotating and flipping: read, check the lock, change, write back,
// drop from the cache. Change receives a definition freshly read from the file and must not alter
// its number, since the record is replaced under its own key.
void TDefsDlg::ChangeSelected(const QString& ArchiveCaption, const QString& ProgressCaption,
                              const std::function<void(IObjDef&)>& Change)
{
    const QList<TDefsRow> rows = DefsTree::Rows(*Tree, true);
    if (rows.isEmpty() || !FObjFile)
        return;
    TDefsArchiveAction archive(ArchiveCaption, FDatabaseName);
    {
        ProgressInit(pmProgress, int(rows.size()), ProgressCaption, AbortQuestion);
        TProgressDoneGuard done;
        for (const TDefsRow& row : rows) {
            const IObjDefPtr def = ReadDef(row.Number);
            if (!def) {
                ProgressError(GrfIdtToStr(Idt(row.Number)) + QStringLiteral(" chyba při čtení ze souboru"));
                continue;
            }
            if (!Unlocked(row.Number)) {
                ProgressWarning(def->GetObjectName() + QStringLiteral(" je uzamčeno jiným uživatelem"));
                continue;
            }
            Change(*def);
            if (!FObjFile->ObjectReplace(def, true)) {
                ProgressError(def->GetObjectName() + QStringLiteral(" nelze zapsat"));
                continue;
            }
            // The cached definition has the old shape now. It is dropped rather than altered, so
            // the next use has to fetch the new one.
            if (const IGRFCachePtr cache = Cache())
                cache->DeleteDefinition(FDatabaseName, FTableName, FDefKind, 0, row.Number);
            ProgressIncrement(1);
            if (ProgressInterrupted())
                break;
        }
    }
    // The size columns may have changed, so the rows are built again.
    UpdateTree();
}

void TDefsDlg::A_ResizeExecute()
{
    if (Tree->SelectedCount() == 0)
        return;
    double first = 1;
    double second = 1;
    const bool line = FDefKind == LineKind;
    TInputEditDlg dialog;
    // The two factors are labelled by kind: length and width for a line, width and height for the
    // others. Entering 2 and 1 calls Resize(2, 1) on each selected definition.
    dialog.AddFloat(line ? QStringLiteral("délka") : QStringLiteral("šířka"), 80, first, 2, 0.01, 1000, 0.1,
                    QStringLiteral("x"), ipRequired);
    dialog.AddFloat(line ? QStringLiteral("šířka") : QStringLiteral("výška"), 80, second, 2, 0.01, 1000, 0.1,
                    QStringLiteral("x"), ipRequired);
    if (!dialog.Execute(QStringLiteral("Změnit rozměry vybraných definic")))
        return;
    ChangeSelected(QStringLiteral("úprava rozměrů definice"), QStringLiteral("Změna rozměrů"),
                   [first, second](IObjDef& Def) { Def.Resize(first, second); });
}

void TDefsDlg::A_RotateExecute(int Tag)
{
    if (Tree->SelectedCount() == 0)
        return;
    if (!Question(QStringLiteral("Otočit vybrané definice o ") + QString::number(Tag) + QStringLiteral("°?")))
        return;
    // Tag is the angle in degrees. Other values than the three would leave the definition
    // unchanged, though it would still be written back.
    ChangeSelected(QStringLiteral("natočení definice"), QStringLiteral("Natočení"), [Tag](IObjDef& Def) {
        if (Tag == 90)
            Def.Rotate90();
        else if (Tag == 180)
            Def.Rotate180();
        else if (Tag == 270)
            Def.Rotate270();
    });
}

void TDefsDlg::A_FlipExecute(int Tag)
{
    if (Tree->SelectedCount() == 0)
        return;
    if (!Question(QStringLiteral("Převrátit vybrané definice ") +
                  (Tag == 1 ? QStringLiteral("vertikálně") : QStringLiteral("horizontálně")) + u'?'))
        return;
    // 0 flips horizontally, as set in CreateActions; everything else flips vertically.
    ChangeSelected(QStringLiteral("zrcadlení definice"), QStringLiteral("Převrácení"), [Tag](IObjDef& Def) {
        if (Tag == 0)
            Def.FlipHorizontal();
        else
            Def.FlipVertical();
    });
}

void TDefsDlg::actEditGrfAttrExecute()
{
    // The list starts with FFirstSelected, followed by the rest in the order shown: with 8 first
    // selected and the rows 3, 8, 12 it becomes 8, 3, 12. If that row is no longer selected, the
    // first loop adds nothing and the order shown remains.
    QList<int32_t> numbers;
    const QList<TDefsRow> rows = DefsTree::Rows(*Tree, true);
    for (const TDefsRow& row : rows)
        if (row.Number == FFirstSelected)
            numbers.append(row.Number);
    for (const TDefsRow& row : rows)
        if (row.Number != FFirstSelected)
            numbers.append(row.Number);
    if (numbers.isEmpty())
        return;
    QVariantList list;
    for (int32_t n : numbers)
        list.append(n);
    TDefsArchiveAction archive(QStringLiteral("úprava atributů definice"), FDatabaseName);
    QVariantMap params{{QStringLiteral("DatabaseName"), FDatabaseName},
                       {QStringLiteral("TableName"), FTableName},
                       {QStringLiteral("DefNumbers"), list},
                       {QStringLiteral("DefKind"), FDefKind},
                       {QStringLiteral("Password"), FPassword}};
    // Renews the preview and the description without rebuilding the tree, so a multiple selection
    // survives.
    if (RunClassCreator(QStringLiteral("TfrmGrfAttrDef"), params, QStringLiteral("TDefsDlg")))
        RefreshPreview();
}

void TDefsDlg::A_ReportExecute()
{
    THtmlReport report(windowTitle());
    report.Add(QStringLiteral("<h1>") + windowTitle() + QStringLiteral("</h1>"));
    report.AddTreeTable(*Tree);
    report.Show();
}

void TDefsDlg::A_ImportExecute()
{
    const QString file = AskFileName(false);
    if (file.isEmpty())
        return;
    TDefImportDlg::Execute(FDefKind, file, FDatabaseName, FTableName, FPassword);
    // Execute does not say whether something was imported, so the rows are reloaded in any case.
    UpdateTree();
}

void TDefsDlg::A_ExportExecute(bool SelectedOnly)
{
    const QList<TDefsRow> rows = DefsTree::Rows(*Tree, SelectedOnly);
    if (rows.isEmpty())
        return;
    QString file = AskFileName(true);
    if (file.isEmpty())
        return;
    // Done after the dialog, because the user may type a name without the extension.
    file = DefsFileNameWithExtension(file);
    // The document is built in memory and the file is written once, after the loop.
    const IXmlDocumentPtr doc = NewDefsDocument();
    const IGRFCachePtr cache = Cache();
    {
        ProgressInit(pmProgress, int(rows.size()), QStringLiteral("Exportovat definice"), AbortQuestion);
        TProgressDoneGuard done;
        for (const TDefsRow& row : rows) {
            // The cache's definitions are shared; what is written is only read.
            IObjDefPtr def = cache ? std::dynamic_pointer_cast<IObjDef>(cache->CreateDefinition(
                                         ltGrf, FDatabaseName, FTableName, FPassword, FDefKind, 0, row.Number, true))
                                   : ReadDef(row.Number);
            // A definition that cannot be obtained is left out of the document, and the export
            // goes on.
            if (def)
                AddDefToDocument(doc, *def);
            ProgressIncrement(1);
            if (ProgressInterrupted())
                break;
        }
    }
    // Also after an interruption: what was done is a whole document.
    if (!SaveDefsDocument(doc, file))
        Error(QStringLiteral("Soubor ") + file + QStringLiteral(" nelze zapsat!"));
}
