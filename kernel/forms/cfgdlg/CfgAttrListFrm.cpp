/*
 * Fills a tree with groups and items parsed from "number=path" lines, and shows, edits, marks and
 * saves the display attributes of the items. Activate must run before Load, because the attributes
 * live in the tree's nodes and loading only walks the nodes that exist. From then on the nodes are
 * the shared state: the delegate paints from them, EditSelected and ToggleMark change them, and
 * Save writes just the marked items. Groups sit in the same tree but are skipped wherever
 * attributes are read, marked, edited or written.
 */
#include "kernel/forms/cfgdlg/CfgAttrListFrm.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/StyleSamples.h"
#include "kernel/forms/cfgdlg/CfgPageActions.h"
#include "kernel/forms/cfgdlg/CfgPageTree.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Numbers of the tree's columns, not their places on the screen: the constructor gives ColSample
// position 0, so the sample stands left of the text.
constexpr int ColItem = 0;
constexpr int ColSample = 1;
constexpr int MarkedImage = 81;
constexpr int StoredImage = 82;
constexpr int PlainImage = 83;
// The sample's inset in its cell: the mark icon sits in the left part.
constexpr int SampleLeft = 25, SampleTop = 2, SampleRight = 2, SampleBottom = 4;

QString StyleKey(int32_t Number) { return QStringLiteral("Style") + QString::number(Number); }

// Paints the sample column: the item's mark and a sample of its display.
class TAttrSampleDelegate : public QStyledItemDelegate
{
public:
    TAttrSampleDelegate(TCfgAttrListFrm* Page, TcrTreeView* Tree) : QStyledItemDelegate(Tree), FPage(Page), FTree(Tree)
    {
    }

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // An invalid index carries no data, so the base draws the cell's background and selection
        // without text; the mark and the sample then go on top.
        QStyledItemDelegate::paint(Painter, Option, QModelIndex());
        const PVirtualNode node = FTree->NodeOf(Index);
        const TAttrListNode* d = FPage->Node(node);
        if (!d || d->Kind != 1)
            return;
        if (const TBtnImageList* images = SharedButtonImages()) {
            const int image = FPage->MarkImage(node);
            // The icon spans offsets 4 to 20, clear of the sample that starts at SampleLeft (25).
            // In a row 20 pixels high it begins 2 pixels down.
            const QRect icon(Option.rect.left() + 4, Option.rect.top() + (Option.rect.height() - 16) / 2, 16, 16);
            Painter->drawImage(icon, images->GetPicture(image));
        }
        // A cell of 70 by 20 pixels leaves 43 by 14 for the sample. At a width of 27 or less the
        // rectangle is invalid and only the mark is drawn.
        const QRect sample = Option.rect.adjusted(SampleLeft, SampleTop, -SampleRight, -SampleBottom);
        if (sample.isValid()) {
            // The same painter goes on to other cells, so a pen, brush or clip set for this sample
            // must not outlast it.
            Painter->save();
            DrawAttrSample(Painter, sample, d->Attr, false, FPage->GetPalette());
            Painter->restore();
        }
    }

private:
    TCfgAttrListFrm* FPage;
    TcrTreeView* FTree;
};

} // namespace

TCfgAttrListFrm::TCfgAttrListFrm(QWidget* Owner) : TCfgFrame(Owner)
{
    SetCaption(QStringLiteral("Atributy vrstev"));
    HeadPnl->setText(GetCaption());
    resize(500, 420);
    AddCacheActions(Actions);

    Tree = new TcrTreeView(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setGeometry(0, 26, 500, 394);
    TVirtualTreeColumns& columns = Tree->Header().Columns();
    columns.Add();
    columns.Add();
    columns.Items(ColItem)->SetWidth(426);
    columns.Items(ColSample)->SetWidth(70);
    columns.Items(ColSample)->SetPosition(0);
    columns.Items(ColItem)->SetPosition(1);
    TStringTreeOptions& options = Tree->TreeOptions();
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    Tree->SetDefaultNodeHeight(20);
    // A view does not own its column delegates; the tree, passed as the parent, frees this one.
    Tree->setItemDelegateForColumn(Tree->ModelColumn(ColSample), new TAttrSampleDelegate(this, Tree));
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
        Text = Column == ColItem ? ItemText(Node) : QString();
    };
    Tree->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int, TVSTTextType) {
        if (const TAttrListNode* d = this->Node(Node); d && d->Kind == 0) {
            QFont font = Canvas.font();
            font.setBold(true);
            Canvas.setFont(font);
            Canvas.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        }
    };
    // Qt hands the mouse events of a scroll area to its viewport, so a filter on Tree itself would
    // miss the clicks.
    Tree->viewport()->installEventFilter(this);

    TreeMnu = new QMenu(Tree);
    TreeMnu->setObjectName(QStringLiteral("TreeMnu"));
    EditAct = TreeMnu->addAction(QStringLiteral("Editovat atributy"), this, [this] { EditSelected(); });
    EditAct->setToolTip(QStringLiteral("Editovat atributy všech vybraných  položek"));
    SelectAllAct = TreeMnu->addAction(QStringLiteral("Vybrat položky"), this, [this] { SelectItems(allNodes()); });
    InvertSelectionAct =
        TreeMnu->addAction(QStringLiteral("Invertovat výběr"), this, [this] { InvertTreeSelection(Tree); });
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { TreeMnu->popup(Tree->viewport()->mapToGlobal(Pos)); });
}

TCfgAttrListFrm::~TCfgAttrListFrm() = default;

// Rebuilds the tree from FItems. For "5=Lines\Roads" the inner loop makes Lines and below it
// Roads, and only Roads gets the number 5. Lines stays a group numbered 0 until a line such as
// "100000=Lines" finds it by name and fills it in, so a group's line may come after those of its
// items.
void TCfgAttrListFrm::Activate()
{
    TCfgFrame::Activate();
    Tree->BeginUpdate();
    Tree->Clear();
    for (const QString& line : FItems) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        bool ok = false;
        const int32_t number = eq < 0 ? 0 : line.left(eq).trimmed().toInt(&ok);
        // A line without "=", or with something other than an integer before it, leaves ok false;
        // it is logged and the remaining lines still build the tree.
        if (!ok) {
            WriteLogLine(mtWrn, QStringLiteral("TCfgAttrListFrm.Activate: item line skipped: ") + line);
            continue;
        }
        PVirtualNode node = Tree->RootNode();
        for (const QString& level : line.mid(eq + 1).split(QLatin1Char('\\'))) {
            PVirtualNode found = nullptr;
            for (PVirtualNode n = Tree->GetFirstChild(node); n; n = Tree->GetNextSibling(n))
                if (Node(n)->Name.compare(level, Qt::CaseInsensitive) == 0) {
                    found = n;
                    break;
                }
            if (!found) {
                found = Tree->AddChild(node);
                TAttrListNode data;
                data.Name = level;
                found->Data = std::move(data);
            }
            node = found;
        }
        // Lines whose paths differ at most in case end at the same node, and the later one
        // replaces its number.
        TAttrListNode* d = Node(node);
        d->Number = number;
        // 99999 is still an item, 100000 is the first group.
        d->Kind = number >= GroupNumbers ? 0 : 1;
        d->Stored = false;
        d->Marked = false;
        d->Attr = TPileAttr();
        node->Disabled = d->Kind == 0;
    }
    Tree->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int, int& Result) {
        const TAttrListNode* a = Node(A);
        const TAttrListNode* b = Node(B);
        // Groups come before items under the same parent, and within a kind the lower number comes
        // first. Numbers are compared rather than subtracted, so values far apart cannot overflow.
        Result = a->Kind != b->Kind ? a->Kind - b->Kind : a->Number < b->Number ? -1 : a->Number > b->Number ? 1 : 0;
    };
    Tree->SortTree(ColItem, sdAscending);
    for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
        Tree->SetExpanded(n, true);
    Tree->EndUpdate();
}

TPileAttr TCfgAttrListFrm::defaultOf(int32_t Number) const
{
    TPileAttr attr;
    if (FOnDefault)
        FOnDefault(Number, attr);
    return attr;
}

// Load and Default share this and differ only in SetStored. Stored tells whether the loaded
// configuration has the item's key, so Default leaves it as it was. Marks stay untouched too:
// values brought in by Default reach Save only if the item is marked. Cfg must not be null when
// SetStored is true.
void TCfgAttrListFrm::loadValues(const IMapCfgStoragePtr& Cfg, bool SetStored)
{
    const IPileAttrServicesPtr services = PileAttrServices;
    if (!services)
        WriteLogLine(mtWrn, QStringLiteral("TCfgAttrListFrm.Load: no pile-attribute services; defaults shown"));
    for (const PVirtualNode n : allNodes()) {
        TAttrListNode* d = Node(n);
        if (d->Kind != 1)
            continue;
        const TPileAttr def = defaultOf(d->Number);
        // Assigned ahead of the read, so the item shows its default even when the services are
        // absent.
        d->Attr = def;
        if (services)
            services->ReadPileAttrFromCfg(Cfg, GetSection(), StyleKey(d->Number), d->Attr, def);
        if (SetStored)
            d->Stored = Cfg->KeyExists(GetSection(), StyleKey(d->Number));
    }
    Tree->viewport()->update();
}

void TCfgAttrListFrm::Load(const IMapCfgStoragePtr& Cfg) { loadValues(Cfg, true); }

void TCfgAttrListFrm::Default(const IMapCfgStoragePtr& Cfg) { loadValues(Cfg, false); }

// Only sets marks; ToggleMark and Activate are what clear them.
void TCfgAttrListFrm::Select()
{
    for (const PVirtualNode n : allNodes())
        if (TAttrListNode* d = Node(n); d->Kind == 1)
            d->Marked = true;
    Tree->viewport()->update();
}

// Unmarked items add nothing to Cfg, which lets a caller that merges it leave their stored values
// alone. Without the services each marked item is logged and passed over.
void TCfgAttrListFrm::Save(const IMapCfgStoragePtr& Cfg)
{
    const IPileAttrServicesPtr services = PileAttrServices;
    for (const PVirtualNode n : allNodes()) {
        const TAttrListNode* d = Node(n);
        if (d->Kind != 1 || !d->Marked)
            continue;
        if (!services) {
            WriteLogLine(mtErr, QStringLiteral("TCfgAttrListFrm.Save: no pile-attribute services; %1 not saved")
                                    .arg(StyleKey(d->Number)));
            continue;
        }
        services->WritePileAttrToCfg(Cfg, GetSection(), StyleKey(d->Number), d->Attr);
    }
}

QList<PVirtualNode> TCfgAttrListFrm::allNodes() const { return TreeNodes(Tree); }

QList<int32_t> TCfgAttrListFrm::TreeOrder() const { return TreeNumbers<TAttrListNode>(Tree); }

TAttrListNode* TCfgAttrListFrm::Node(PVirtualNode Node) const { return Tree->GetNodeData<TAttrListNode>(Node); }

PVirtualNode TCfgAttrListFrm::FindItem(int32_t Number) const { return FindTreeNumber<TAttrListNode>(Tree, Number); }

QString TCfgAttrListFrm::GroupedNumber(int32_t Number)
{
    QString digits = QString::number(std::abs(int64_t(Number)));
    // Working from the right keeps the remaining positions valid: 1234567 becomes "1234 567" at i
    // = 4 and "1 234 567" at i = 1. The sign is added afterwards so that it is not counted as a
    // digit, and the 64-bit absolute value also covers the lowest int32_t.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return Number < 0 ? QLatin1Char('-') + digits : digits;
}

QString TCfgAttrListFrm::ItemText(PVirtualNode Node) const
{
    const TAttrListNode* d = this->Node(Node);
    if (!d)
        return QString();
    return d->Kind == 1 ? GroupedNumber(d->Number) + QLatin1Char(' ') + d->Name : d->Name;
}

int TCfgAttrListFrm::MarkImage(PVirtualNode Node) const
{
    const TAttrListNode* d = this->Node(Node);
    if (!d || d->Kind != 1)
        return -1;
    return d->Marked ? MarkedImage : d->Stored ? StoredImage : PlainImage;
}

// Clearing a mark keeps the edited attributes in the node: they are still displayed, but Save
// skips them until the item is marked again.
void TCfgAttrListFrm::ToggleMark(PVirtualNode Node)
{
    TAttrListNode* d = this->Node(Node);
    if (!d || d->Kind != 1)
        return;
    d->Marked = !d->Marked;
    Tree->viewport()->update();
}

void TCfgAttrListFrm::SelectItems(const QList<PVirtualNode>& Nodes) { SelectTreeNodes(Tree, Nodes); }

// "Select all" takes in the groups as well; they are dropped here because they have no attributes
// to edit.
QList<PVirtualNode> TCfgAttrListFrm::selectedItems() const
{
    QList<PVirtualNode> nodes;
    for (const PVirtualNode n : Tree->GetSortedSelection(true))
        if (Node(n)->Kind == 1)
            nodes << n;
    return nodes;
}

void TCfgAttrListFrm::EditSelected()
{
    const QList<PVirtualNode> nodes = selectedItems();
    if (nodes.isEmpty())
        return;
    const IPileAttrServicesPtr services = PileAttrServices;
    if (!services) {
        WriteLogLine(mtErr, QStringLiteral("TCfgAttrListFrm.EditSelected: no pile-attribute services"));
        return;
    }
    QList<TPileAttr> attrs;
    for (const PVirtualNode n : nodes)
        attrs << Node(n)->Attr;
    // The dialog starts from the first selected item, with fields worked out over the whole
    // selection. Both go on to ApplyPileAttrFields for each item. If the dialog returns false,
    // neither attributes nor marks change.
    TPileAttr attr = attrs.first();
    TXPileAttr fields = EqualPileAttrFields(attrs);
    if (!services->ExecutePileAttrDlg(GetDescription(), attr, fields, FPalette, FTypes, TPileAttr()))
        return;
    for (const PVirtualNode n : nodes) {
        TAttrListNode* d = Node(n);
        // Marked even if the values come out the same, so that confirming the dialog is enough to
        // have the items written.
        d->Marked = true;
        ApplyPileAttrFields(d->Attr, attr, fields);
    }
    Tree->viewport()->update();
}

// Returning true ends the handling here: a press on the mark toggles it without the tree seeing
// the press, and a double click opens the editor instead of reaching the tree. Event positions and
// visualRect both use viewport coordinates, so they compare directly.
bool TCfgAttrListFrm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != Tree->viewport())
        return false;
    if (Event->type() == QEvent::MouseButtonDblClick) {
        EditSelected();
        return true;
    }
    if (Event->type() != QEvent::MouseButtonPress)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(Event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QModelIndex index = Tree->indexAt(mouse->position().toPoint());
    const PVirtualNode node = Tree->NodeOf(index);
    // The mark icon at the start of the sample cell.
    if (node && Tree->TreeColumn(index.column()) == ColSample &&
        mouse->position().x() < Tree->visualRect(index).left() + SampleLeft) {
        ToggleMark(node);
        return true;
    }
    return false;
}
