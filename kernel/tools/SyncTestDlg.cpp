// The synchronisation test's dialog: the refusals before it shows, the
// choice of tables, the comparison and the list of differences.
#include "kernel/tools/SyncTestDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/server/gui/ServerGuiIcons.h"
#include "kernel/tools/SyncTestRepair.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// Lets the user compare the synchronised tables of the active layer with the server's copies,
// choose an action for each difference and run the repair. Execute builds the form, and Prepare
// must accept the project before it is shown. FNodes is the shared state: a comparison or a repair
// replaces it, FillTree then rebuilds the tree, and each tree node holds nothing but an index into
// that list. The tree's callbacks and the action handlers go through this index, so the list and
// the tree have to change together, list first.
const QString TSyncTestDlg::ClassName = QStringLiteral("TSyncTestDlg");

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

QString Grouped(int64_t Value) { return FloatToStrGrouped(0, false, double(Value)); }

// Gives the icon number that Prepare puts into its warning text, so psStop leads to "<icon=200>".
// States without a case of their own, psRun among them, get 0; Prepare asks only when the state is
// not psRun.
int StateIcon(TSyncProjectState State)
{
    switch (State) {
    case psStop:
        return 200;
    case psError:
        return 202;
    case psWarning:
        return 491;
    case psStarting:
        return 29;
    case psStopping:
        return 28;
    default:
        return 0;
    }
}

// The list of files draws its items itself, all of one height.
class TFixedItemDelegate : public QStyledItemDelegate
{
public:
    TFixedItemDelegate(int Height, QObject* Parent) : QStyledItemDelegate(Parent), FHeight(Height) {}
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Only the height is replaced; the width stays the one the base class works out from the
        // item's text.
        QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        size.setHeight(FHeight);
        return size;
    }

private:
    int FHeight;
};

// A missing link in the chain Map, administration, rights counts as no right, so the repair is
// refused rather than allowed when a service is not there.
bool UserMayRepair()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(SyncRepairRight);
}

} // namespace

TSyncTestDlg::TSyncTestDlg(QWidget* Owner) : TxForm(Owner)
{
    setWindowTitle(QStringLiteral("Test shodnosti synchronizovaných dat"));
    resize(588, 509);
    setMinimumSize(350, 300);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Soubory"), this));
    FilesEdi = new QComboBox(this);
    FilesEdi->setObjectName(QStringLiteral("FilesEdi"));
    // The combo box does not take ownership of a delegate, so it is passed as the parent too and
    // frees it. A font 16 pixels high gives items of 20.
    FilesEdi->setItemDelegate(new TFixedItemDelegate(FilesEdi->fontMetrics().height() + 4, FilesEdi));
    top->addWidget(FilesEdi, 1);
    CompareBtn = new QPushButton(QStringLiteral("Porovnat"), this);
    CompareBtn->setObjectName(QStringLiteral("CompareBtn"));
    top->addWidget(CompareBtn);
    outer->addLayout(top);

    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    Tree->Header().Columns().Add()->SetText(QStringLiteral("Klient"));
    Tree->Header().Columns().Add()->SetText(QStringLiteral("Server"));
    Tree->Header().Columns().Items(0)->SetWidth(300);
    Tree->Header().Columns().Items(1)->SetWidth(282);
    Tree->Header().SetOptions(Tree->Header().Options() + hoVisible);
    Tree->TreeOptions().SetSelectionOptions(Tree->TreeOptions().SelectionOptions() + toMultiSelect + toFullRowSelect);
    Tree->SetImages(ServerGuiIcons());
    // A scroll area receives its mouse events on the viewport, so the filter has to sit there; on
    // Tree itself eventFilter would not see the clicks.
    Tree->viewport()->installEventFilter(this);
    Tree->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                             QString& CellText) {
        // The bounds check covers the moment when FNodes has been replaced and the tree still
        // holds indices of the previous list. The same test guards the hint and image callbacks. A
        // failed test leaves the text untouched.
        if (const auto* i = Sender->GetNodeData<int>(Node); i && *i >= 0 && *i < FNodes.size())
            CellText = Column == 0 ? FNodes[*i].ClientText : FNodes[*i].ServerText;
    };
    Tree->OnGetHint = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, QString& HintText) {
        if (const auto* i = Sender->GetNodeData<int>(Node); i && *i >= 0 && *i < FNodes.size())
            HintText = Column == 0 ? FNodes[*i].ClientHint : FNodes[*i].ServerHint;
    };
    // The action's image in the first column of a difference.
    Tree->OnGetImageIndex = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind, int Column,
                                   bool&, int& ImageIndex) {
        // Indexed by the value of TSyncRepairAction: none 0, download 347, upload 345, delete 155.
        // The order must follow the enumeration, and a new action needs an entry here.
        static const int Images[] = {0, 347, 345, 155};
        if (const auto* i = Sender->GetNodeData<int>(Node);
            Column == 0 && i && *i >= 0 && *i < FNodes.size() && FNodes[*i].Kind != sdkGroup)
            ImageIndex = Images[FNodes[*i].Action];
    };
    // With this policy the popup is built from the tree's own actions, so the single addAction in
    // addItem supplies both the menu item and its shortcut.
    Tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto addItem = [this](const char* Name, const QString& Caption, const QKeySequence& Key, auto Handler) {
        auto* a = new QAction(Caption, Tree);
        a->setObjectName(QString::fromLatin1(Name));
        a->setShortcut(Key);
        // The shortcut works only while the tree itself has the focus, so Space, Delete or Ctrl+C
        // keep their usual meaning in the other controls. That is also why the handlers return the
        // focus to the tree after filling it.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, Handler);
        Tree->addAction(a);
    };
    addItem("SelectAllMnu", QStringLiteral("Vybrat vše"), QKeySequence(QStringLiteral("Ctrl+A")), [this] {
        for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
            if (!IsGroup(n))
                Tree->SetSelected(n, true);
        UpdateCount();
    });
    addItem("InvertSelectMnu", QStringLiteral("Invertovat výběr"), QKeySequence(QStringLiteral("Ctrl+B")), [this] {
        for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
            if (!IsGroup(n))
                Tree->SetSelected(n, !Tree->Selected(n));
        UpdateCount();
    });
    addItem("DeselectAllMnu", QStringLiteral("Zrušit výběr"), QKeySequence(QStringLiteral("Ctrl+C")), [this] {
        Tree->ClearSelection();
        UpdateCount();
    });
    // The tags 0 to 3 of this and the next three items run in the order of TSyncRepairAction.
    // PopupSyncAction decides what a tag means for a particular node, so one click may affect the
    // selected nodes differently.
    addItem("NonePopup", QStringLiteral("Nedělat nic"), QKeySequence(Qt::Key_Space), [this] { PopupClick(0); });
    addItem("DownloadMnu", QStringLiteral("Stáhnout ze serveru"), QKeySequence(QStringLiteral("Ctrl+Down")),
            [this] { PopupClick(1); });
    addItem("UploadMnu", QStringLiteral("Poslat na server"), QKeySequence(QStringLiteral("Ctrl+Up")),
            [this] { PopupClick(2); });
    addItem("DeleteMnu", QStringLiteral("Vymazat"), QKeySequence(Qt::Key_Delete), [this] { PopupClick(3); });
    outer->addWidget(Tree, 1);

    auto* bottom = new QHBoxLayout;
    CountLbl = new QLabel(QStringLiteral("Vybráno: 0 / 0"), this);
    CountLbl->setObjectName(QStringLiteral("CountLbl"));
    bottom->addWidget(CountLbl, 1);
    SynchronizeBtn = new QPushButton(QStringLiteral("Synchronizovat"), this);
    SynchronizeBtn->setObjectName(QStringLiteral("SynchronizeBtn"));
    SynchronizeBtn->setEnabled(false);
    bottom->addWidget(SynchronizeBtn);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    bottom->addWidget(CancelBtn);
    outer->addLayout(bottom);

    connect(CompareBtn, &QPushButton::clicked, this, [this] { CompareBtnClick(); });
    connect(SynchronizeBtn, &QPushButton::clicked, this, [this] { SynchronizeBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TSyncTestDlg::~TSyncTestDlg() = default;

void TSyncTestDlg::Execute(bool Edit)
{
    // The dialog is freed in every case, also when a check refused it.
    const std::unique_ptr<TSyncTestDlg> dialog(new TSyncTestDlg());
    // Prepare fills the form and reports its own refusals, so nothing more is said here when it
    // returns false.
    if (dialog->Prepare(Edit))
        dialog->DoExecute();
}

// Checks in turn the service, the project, its state and the connected server, and fills the list
// of files only when all of them pass. Each refusal shows a message, except a missing service,
// which ends silently.
bool TSyncTestDlg::Prepare(bool Edit)
{
    FEdit = Edit;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return false;
    FDatabaseName = asc->GetDbProxy(ltGrf);
    // Starts as an error, so a state the call does not set cannot pass for a running project.
    TSyncProjectState state = psError;
    QString message;
    TSyncOnlineInfo online;
    TSyncProjectStat stat;
    TSyncProjectTables tables;
    if (asc->SyncInfo(FDatabaseName, state, message, tables, online, stat) != sisProjectOk) {
        MessageError(QStringLiteral("Synchronizace: ") + message);
        return false;
    }
    const ILayerMgrPtr layers = Map->GetLayers();
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    const QString active = grf ? grf->ActiveTableName() : QString();
    FTables.clear();
    // Keeps the tables whose name part matches the active table, ignoring case. FTables then stays
    // as it is while the form is open, because the positions in FilesEdi are counted from it.
    for (const TSyncProjectTable& t : tables)
        if (NamePartBeforeUnderscore(t.Name).compare(active, Qt::CaseInsensitive) == 0)
            FTables.append(t);
    if (state != psRun) {
        MessageWarning(QStringLiteral("Synchronizace: <icon=") + QString::number(StateIcon(state)) +
                       QStringLiteral(">") + message);
        return false;
    }
    uint32_t server = 0;
    // Kept apart from the id, so that a server whose id is 0 is not taken for no server at all.
    // The first pair whose first member is 0 decides.
    bool found = false;
    for (const TSyncOnlinePair& p : online)
        if (p.first == 0) {
            server = p.second;
            found = true;
            break;
        }
    if (!found) {
        MessageWarning(QStringLiteral("Synchronizace: Nepřipoojen žádný server"));
        return false;
    }
    // When the connected server has this project's own id, there is no second copy to compare
    // with.
    if (asc->ServerId() == server) {
        MessageWarning(QStringLiteral("Synchronizace: Projekt je v módu server"));
        return false;
    }
    const ISysAdminMgrPtr admin = Map->GetSysAdmin();
    const QString serverName = admin ? admin->GetInfo(uikServer, server).Name : QString();
    Tree->Header().Columns().Items(0)->SetText(QStringLiteral("Klient ") + asc->ServerName());
    Tree->Header().Columns().Items(1)->SetText(QStringLiteral("Server ") + serverName);
    FilesEdi->clear();
    // The two fixed entries take positions 0 and 1, so table i stands at position i + 2.
    // CompareBtnClick relies on this offset; another fixed entry would have to change it there as
    // well.
    FilesEdi->addItem(QStringLiteral("Všechny soubory"));
    FilesEdi->addItem(QStringLiteral("Všechny bez DocP"));
    for (const TSyncProjectTable& t : FTables)
        FilesEdi->addItem(t.Name);
    FilesEdi->setCurrentIndex(0);
    UpdateCount();
    return true;
}

void TSyncTestDlg::CompareBtnClick()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return;
    // The comparison keeps a reference to the service, so asc has to outlive it; being declared
    // first, it is destroyed last.
    TSyncTestCompare compare(*asc, FDatabaseName);
    const int item = FilesEdi->currentIndex();
    if (item <= 1) {
        ProgressInit(pmProgress, int(FTables.size()), QStringLiteral("Porovnat soubory"), AbortQuestion);
        // Lives to the end of this block, so the warning about the interruption is still written
        // before the guard goes.
        const TProgressDoneGuard done;
        for (const TSyncProjectTable& t : FTables) {
            // The test is case sensitive and finds the text anywhere in the name, not just at its
            // end.
            if (item == 1 && t.Name.contains(QLatin1String("_DocP")))
                continue;
            compare.CompareTable(t.Name, t.Password);
            ProgressIncrement(1);
            // Asked after the table is done, so an interruption leaves the loop but keeps the
            // differences found so far, and they are shown below.
            if (ProgressInterrupted())
                break;
        }
        if (ProgressInterrupted())
            ProgressWarning(QStringLiteral("Přerušeno uživatelem"));
    } else if (item - 2 < FTables.size()) {
        // Position 3, for example, is FTables[1]. The condition above keeps the index inside the
        // list.
        compare.CompareTable(FTables[item - 2].Name, FTables[item - 2].Password);
    }
    // Copied out because the comparison ends with this method. The list must be in place before
    // FillTree, which stores positions in it.
    FNodes = compare.Nodes;
    FillTree();
    Tree->setFocus();
    UpdateCount();
}

// Also true for a node without a usable index, so callers that get false may use the node's data
// and FNodes at that index without checking again, as StepAction does.
bool TSyncTestDlg::IsGroup(PVirtualNode Node) const
{
    const auto* i = Tree->GetNodeData<int>(Node);
    return !i || *i < 0 || *i >= FNodes.size() || FNodes[*i].Kind == sdkGroup;
}

void TSyncTestDlg::PopupClick(int Tag)
{
    // Works on the whole selection, unlike StepAction, which changes one node. Groups in the
    // selection are passed over.
    for (const PVirtualNode node : Tree->Selection())
        if (const auto* i = Tree->GetNodeData<int>(node); i && *i >= 0 && *i < FNodes.size() &&
                                                          FNodes[*i].Kind != sdkGroup)
            FNodes[*i].Action = PopupSyncAction(FNodes[*i], Tag);
    Tree->update();
    UpdateCount();
}

void TSyncTestDlg::StepAction(PVirtualNode Node)
{
    if (!Node || IsGroup(Node))
        return;
    TSyncTestNodeData& data = FNodes[*Tree->GetNodeData<int>(Node)];
    data.Action = NextSyncAction(data);
    Tree->update();
    Tree->viewport()->update();
}

// Returns the node only when the point hits the action's image of a difference; the other column,
// a group and empty space give null.
PVirtualNode TSyncTestDlg::StateImageNodeAt(const QPoint& Pos) const
{
    const QModelIndex index = Tree->indexAt(Pos);
    if (!index.isValid() || Tree->TreeColumn(index.column()) != 0)
        return nullptr;
    const PVirtualNode node = Tree->NodeOf(index);
    if (!node || IsGroup(node))
        return nullptr;
    // The image stands at the start of the first column's cell, after its
    // margin.
    const QRect cell = Tree->visualRect(index);
    const int image = Tree->iconSize().isValid() ? Tree->iconSize().width()
                                                 : Tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int margin = Tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    // A margin is allowed on both sides of the image: with 16 pixels and a margin of 3, the first
    // 22 pixels of the cell count as the image.
    return Pos.x() >= cell.left() && Pos.x() < cell.left() + image + 2 * margin ? node : nullptr;
}

bool TSyncTestDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Tree && Watched == Tree->viewport() &&
        (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        const PVirtualNode onImage =
            mouse->button() == Qt::LeftButton ? StateImageNodeAt(mouse->position().toPoint()) : nullptr;
        if (Event->type() == QEvent::MouseButtonPress && onImage)
            StepAction(onImage);
        // The press of a double click on the image has stepped already.
        if (Event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton && !onImage)
            StepAction(Tree->FocusedNode());
    }
    // The event goes on to the base class, so a click that stepped an action is not swallowed
    // here.
    return TxForm::eventFilter(Watched, Event);
}

void TSyncTestDlg::SynchronizeBtnClick()
{
    // Asked on every click, apart from FEdit, which only governs whether the button is enabled.
    if (!UserMayRepair()) {
        MessageWarningFmt(QStringLiteral("%s"), {QStringLiteral("Nemáte právo opravovat synchronizaci")});
        return;
    }
    TSyncTestRepair repair(FDatabaseName);
    repair.OnNodeDone = OnRepairNode;
    // The whole list is handed over, groups and unselected nodes included; the selection serves
    // only for setting actions.
    const QList<bool> done = repair.Run(FNodes);
    // The list changes only after the repair's transaction has ended.
    FNodes = SyncNodesLeft(FNodes, done);
    FillTree();
    Tree->setFocus();
    UpdateCount();
}

void TSyncTestDlg::FillTree()
{
    Tree->Clear();
    PVirtualNode group = nullptr;
    // The index is stored as an int, the type every reader asks GetNodeData for; changing one side
    // means changing the other. A list of group, stream, record, group gives two top nodes, the
    // first with two children.
    for (int i = 0; i < FNodes.size(); ++i) {
        if (FNodes[i].Kind == sdkGroup) {
            group = Tree->AddChildren(nullptr, {std::any(i)}).front();
            continue;
        }
        Tree->AddChildren(group, {std::any(i)});
        // Expanded once a child exists, so a group without differences is never touched. A
        // difference ahead of any group lands at the top level.
        if (group)
            Tree->SetExpanded(group, true);
    }
}

// Has to run after each change of the list or the selection made here, as it also decides whether
// the repair can be started. Five nodes with two groups and one selected show 1 / 3.
void TSyncTestDlg::UpdateCount()
{
    int groups = 0;
    for (const TSyncTestNodeData& n : FNodes)
        groups += n.Kind == sdkGroup;
    const int selected = int(Tree->Selection().size());
    CountLbl->setText(QStringLiteral("Vybráno: ") + Grouped(selected) + QStringLiteral(" / ") +
                      Grouped(FNodes.size() - groups));
    SynchronizeBtn->setEnabled(groups > 0 && FEdit);
}

void RegisterSyncTestDlg()
{
    RegisterClassCreator(TSyncTestDlg::ClassName, [](QVariantMap& Params) {
        // Without the Repair parameter the value converts to false, and the form opens for
        // comparing only. The creator returns true even when Prepare refused to show it.
        TSyncTestDlg::Execute(Params.value(QStringLiteral("Repair")).toBool());
        return true;
    });
}
