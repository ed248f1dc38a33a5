/*
 * Lists a container's input controls for the user to reorder by buttons or dragging, and turns the
 * list positions into tab order on OK. Fill gathers the controls, sorts them by their present
 * order and copies each into a tree node; from then on the tree alone holds the order. Moving
 * changes just the tree, and OkClick walks it from the top. Design components take their position
 * as a number, while other widgets are linked pair by pair in Qt's focus chain. The source has to
 * be set before the dialog runs.
 */
#include "kernel/tools/masks/TabOrderDlg.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/tools/masks/MaskDesignComponents.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

std::function<void(TfrmTabOrder&)> TfrmTabOrder::OnShownForTest;

namespace {

struct TTabNode
{
    // A guarded pointer: if the control is destroyed while the dialog is open, it turns null and
    // OkClick passes over it.
    QPointer<QWidget> Control;
    QString Text;
    // The tab order it had when listed: the design component's property, or
    // the windowed control's place in the focus chain.
    int Order = 0;
};

// The windowed controls of Source: focusable child widgets that are not
// design components, their handlers or the container's own parts.
bool isWindowedControl(QWidget* W)
{
    // W may be null: Fill passes the result of its cast unchecked, and children that are no
    // widgets end here.
    if (!W || W->focusPolicy() == Qt::NoFocus || dynamic_cast<TDesigningComponent*>(W) ||
        dynamic_cast<TComponentHandler*>(W))
        return false;
    // Qt gives internal child widgets names with this prefix, for example
    // "qt_scrollarea_viewport".
    return !W->objectName().startsWith(QLatin1String("qt_"));
}

// Where W stands in the focus chain that starts at Source.
int focusChainIndex(QWidget* Source, QWidget* W)
{
    // The widget right after Source has index 0. The chain is a ring, so reaching Source again
    // ends the walk. A widget that was not met gets the number of widgets passed and so sorts
    // behind those that were. The chain may run through other widgets of the window too, so
    // indexes can have gaps.
    int i = 0;
    for (QWidget* n = Source->nextInFocusChain(); n && n != Source; n = n->nextInFocusChain(), ++i)
        if (n == W)
            return i;
    return i;
}

} // namespace

TfrmTabOrder::TfrmTabOrder(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmTabOrder"));
    setWindowTitle(QStringLiteral("Nastavení pořadí komponent"));
    resize(255, 251);
    setMinimumSize(172, 126);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);
    trvTabOrder = new TcrTreeView(this);
    trvTabOrder->SetName(QStringLiteral("trvTabOrder"));
    trvTabOrder->TreeOptions().SetSelectionOptions(TVTSelectionOptions{toMultiSelect, toFullRowSelect});
    TVTPaintOptions paint = trvTabOrder->TreeOptions().PaintOptions();
    paint.Include(toShowHorzGridLines);
    // Fill adds each node directly under the root, so lines and expand buttons would have nothing
    // to show.
    paint.Exclude(toShowRoot);
    paint.Exclude(toShowTreeLines);
    paint.Exclude(toShowButtons);
    trvTabOrder->TreeOptions().SetPaintOptions(paint);
    row->addWidget(trvTabOrder, 1);
    // The buttons stay centred beside the list whatever its height.
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    sbtMoveUp = new QToolButton(this);
    sbtMoveUp->setObjectName(QStringLiteral("sbtMoveUp"));
    sbtMoveUp->setArrowType(Qt::UpArrow);
    sbtMoveDown = new QToolButton(this);
    sbtMoveDown->setObjectName(QStringLiteral("sbtMoveDown"));
    sbtMoveDown->setArrowType(Qt::DownArrow);
    buttons->addWidget(sbtMoveUp);
    buttons->addWidget(sbtMoveDown);
    buttons->addStretch(1);
    row->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Návrat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // The tree asks for the text through this callback; Fill stores just the node data and sets no
    // text itself.
    trvTabOrder->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                                QString& Text) {
        const TTabNode* n = Sender->GetNodeData<TTabNode>(Node);
        Text = n ? n->Text : QString();
    };
    trvTabOrder->OnDragAllowed = [](TCustomVirtualStringTree*, PVirtualNode) { return true; };
    // Only a drag that began in this tree is accepted, and only over a node outside the selection,
    // because the selected block cannot be placed relative to itself.
    trvTabOrder->OnDragOver = [](TCustomVirtualStringTree* Sender, QObject* Source, PVirtualNode Target,
                                 TDropMode) { return Source == Sender && Target && !Sender->Selected(Target); };
    trvTabOrder->OnDragDrop = [this](TCustomVirtualStringTree*, PVirtualNode Target, TDropMode Mode) {
        if (!Target || trvTabOrder->Selected(Target))
            return;
        trvTabOrder->MoveSelection(Target, Mode, false);
        // Moving nodes can leave the selection as it is, so the selection signal cannot be relied
        // on to refresh the buttons.
        UpdateButtons();
    };
    connect(sbtMoveUp, &QToolButton::clicked, this, [this] { MoveUpClick(); });
    connect(sbtMoveDown, &QToolButton::clicked, this, [this] { MoveDownClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    // Nothing has to be undone on cancel, since the source is first changed in OkClick.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateButtons();
}

TfrmTabOrder::~TfrmTabOrder() = default;

bool TfrmTabOrder::Execute(QWidget* aSource)
{
    TfrmTabOrder dialog(DialogOwner());
    // Must come before DoExecute, because BeforeExecute fills the list from the source.
    dialog.SetSource(aSource);
    return dialog.DoExecute();
}

void TfrmTabOrder::BeforeExecute() { Fill(); }

void TfrmTabOrder::FormShown()
{
    if (OnShownForTest)
        OnShownForTest(*this);
}

void TfrmTabOrder::Fill()
{
    // Cleared before the source is checked, so a missing or destroyed source leaves an empty list
    // instead of old rows.
    trvTabOrder->Clear();
    if (!FSource)
        return;
    std::vector<TTabNode> nodes;
    for (QObject* o : MaskComponentsOf(FSource)) {
        if (auto* c = dynamic_cast<TmwInteractiveVisualComponent*>(o))
            nodes.push_back({c, c->Description(), c->TabOrder()});
    }
    // Just direct children are looked at; a control nested in another child widget is not listed.
    for (QObject* o : FSource->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (isWindowedControl(w))
            nodes.push_back({w, w->objectName() + QStringLiteral(": ") + QString::fromLatin1(w->metaObject()->className()),
                             focusChainIndex(FSource, w)});
    }
    // The sort is stable, so equal orders keep the order of gathering: a design component with
    // order 3 stands before a widget with chain index 3.
    std::stable_sort(nodes.begin(), nodes.end(), [](const TTabNode& a, const TTabNode& b) { return a.Order < b.Order; });
    for (const TTabNode& n : nodes)
        trvTabOrder->AddChild(trvTabOrder->RootNode())->Data = n;
    // Fill may run more than once. Without this, each run would add another connection and
    // UpdateButtons would run several times per change.
    disconnect(FSelectionWatch);
    if (QItemSelectionModel* model = trvTabOrder->selectionModel())
        FSelectionWatch = connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

// A control destroyed meanwhile stays in the result as null, so the indexes still match the rows.
QList<QWidget*> TfrmTabOrder::ListedControls()
{
    QList<QWidget*> list;
    for (PVirtualNode n = trvTabOrder->GetFirstChild(trvTabOrder->RootNode()); n; n = trvTabOrder->GetNextSibling(n))
        if (const TTabNode* t = trvTabOrder->GetNodeData<TTabNode>(n))
            list << t->Control.data();
    return list;
}

// An index outside the list, negative ones included, gives an empty string.
QString TfrmTabOrder::NodeText(int Index)
{
    int i = 0;
    for (PVirtualNode n = trvTabOrder->GetFirstChild(trvTabOrder->RootNode()); n; n = trvTabOrder->GetNextSibling(n), ++i)
        if (i == Index)
            return trvTabOrder->GetNodeData<TTabNode>(n)->Text;
    return {};
}

void TfrmTabOrder::SelectNodes(const QList<int>& Indexes)
{
    trvTabOrder->ClearSelection();
    int i = 0;
    for (PVirtualNode n = trvTabOrder->GetFirstChild(trvTabOrder->RootNode()); n; n = trvTabOrder->GetNextSibling(n), ++i)
        if (Indexes.contains(i))
            trvTabOrder->SetSelected(n, true);
    UpdateButtons();
}

void TfrmTabOrder::UpdateButtons()
{
    // The selection is taken in list order, so front is the topmost selected node and back the
    // lowest.
    const std::vector<PVirtualNode> selected = trvTabOrder->GetSortedSelection(true);
    PVirtualNode first = trvTabOrder->GetFirstChild(trvTabOrder->RootNode());
    PVirtualNode last = trvTabOrder->GetLastChild(trvTabOrder->RootNode());
    // The whole selection is judged by its edge: with rows 0 and 2 selected, Up is off because row
    // 0 is already first. An empty selection is tested first, as front needs an element.
    sbtMoveUp->setEnabled(!selected.empty() && selected.front() != first);
    sbtMoveDown->setEnabled(!selected.empty() && selected.back() != last);
    const bool several = selected.size() >= 2;
    sbtMoveUp->setToolTip(several ? QStringLiteral("Přesunout komponenty výše")
                                  : QStringLiteral("Přesunout komponentu výše"));
    sbtMoveDown->setToolTip(several ? QStringLiteral("Přesunout komponenty níže")
                                    : QStringLiteral("Přesunout komponentu níže"));
}

void TfrmTabOrder::MoveUpClick()
{
    const std::vector<PVirtualNode> selected = trvTabOrder->GetSortedSelection(true);
    if (selected.empty())
        return;
    // The target is the row just above the topmost selected one. When that one is already first
    // there is no target and nothing moves.
    if (PVirtualNode target = trvTabOrder->GetPreviousSibling(selected.front()))
        trvTabOrder->MoveSelection(target, dmAbove, false);
    UpdateButtons();
}

void TfrmTabOrder::MoveDownClick()
{
    const std::vector<PVirtualNode> selected = trvTabOrder->GetSortedSelection(true);
    if (selected.empty())
        return;
    // The mirror of MoveUpClick: the lowest selected row decides, and the target is the row after
    // it.
    if (PVirtualNode target = trvTabOrder->GetNextSibling(selected.back()))
        trvTabOrder->MoveSelection(target, dmBelow, false);
    UpdateButtons();
}

void TfrmTabOrder::OkClick()
{
    int position = 0;
    QWidget* previous = nullptr;
    // Qt leaves the chain as it is when the first widget of a pair is the
    // last one before its window; a stand-in at the end keeps every listed
    // control off that place while the chain is rebuilt.
    std::unique_ptr<QWidget> end;
    if (FSource) {
        // It is declared outside this block so that it lives until the method returns, after the
        // last link of the chain is made. Its destructor also takes it off the source's children.
        end = std::make_unique<QWidget>(FSource);
        end->setFocusPolicy(Qt::TabFocus);
    }
    for (QWidget* w : ListedControls()) {
        if (auto* c = dynamic_cast<TmwInteractiveVisualComponent*>(w)) {
            // The setter swaps with the holder of the value, so that as
            // every position is given in turn each ends at its own.
            c->SetTabOrder(position);
        } else if (w) {
            // Pairs are formed between ordinary widgets alone. For the rows A, design component B
            // and C, B gets number 1 and the chain gets the link A to C; the first widget has no
            // predecessor and just starts the chain.
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
        // Counted for each row, null ones too, so a design component's number equals its row.
        ++position;
    }
    accept();
}
