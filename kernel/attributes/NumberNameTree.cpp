/*
 * Configures a tree control for numbered, named entries and supplies the edits on a tree of groups
 * and levels. The free functions run once while a dialog is being built: Setup gives the tree its
 * two columns, then Button, Arrange and Item put the controls around it. TLevelTree keeps no list
 * of its own; a TLevelNode in each tree node is the whole state, and lookups walk the tree again
 * on every call. Install has to run before the tree can show, sort or drag such nodes. Sorting
 * reads its column from the header, so a header click stores the column first and only then asks
 * for a new sort.
 */
#include "kernel/attributes/NumberNameTree.h"

#include "kernel/base/AnsiText.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QMenu>
#include <QFont>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace NumberNameTree {

void SetupList(TcrTreeView& Tree)
{
    // Each option set is fetched into a local, changed and set back. A change to the local alone
    // has no effect on the tree until the matching Set call.
    TStringTreeOptions& options = Tree.TreeOptions();
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    selection.Include(toRightClickSelect);
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    // A double click is left free for the dialogs to use as a command, so it must not fold or
    // unfold a group as well.
    misc.Exclude(toToggleOnDblClick);
    options.SetMiscOptions(misc);
    TVTAutoOptions autoOptions = options.AutoOptions();
    autoOptions.Include(toAutoSort);
    options.SetAutoOptions(autoOptions);

    TVTHeader& header = Tree.Header();
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Include(hoVisible);
    headerOptions.Include(hoShowSortGlyphs);
    header.SetOptions(headerOptions);
}

void Setup(TcrTreeView& Tree, const QString& NameCaption, int NumberWidth, int NameWidth,
           const std::function<void()>& Resort)
{
    SetupList(Tree);
    TVTHeader& header = Tree.Header();
    TVirtualTreeColumn* number = header.Columns().Add();
    number->SetText(QStringLiteral("Číslo"));
    number->SetWidth(NumberWidth);
    number->SetAlignment(taRightJustify);
    TVirtualTreeColumn* name = header.Columns().Add();
    name->SetText(NameCaption);
    name->SetWidth(NameWidth);
    // The sort column is an index into the columns in the order they were added: 0 is the number,
    // 1 the name. The column tests in TLevelTree::Install rely on the same order.
    header.SetSortColumn(0);
    header.SetSortDirection(sdAscending);
    TcrTreeView* tree = &Tree;
    // The handler outlives this call, so it keeps a pointer to the tree and its own copy of Resort
    // rather than references to the parameters.
    Tree.OnHeaderClick = [tree, Resort](TCustomVirtualStringTree*, int Column) {
        // A click outside the columns, or on the column already sorted by, does nothing. A second
        // click on the same header therefore does not reverse the order, which stays ascending.
        if (Column < 0 || Column == tree->Header().SortColumn())
            return;
        // The column must be stored before Resort runs, because TLevelTree::Resort reads it back
        // from the header.
        tree->Header().SetSortColumn(Column);
        tree->SetFocusedColumn(Column);
        if (Resort)
            Resort();
    };
}

QPushButton* Button(QWidget* Owner, const char* Name, const QString& Hint, int Image)
{
    auto* b = new QPushButton(Owner);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    b->setStatusTip(Hint);
    if (const TBtnImageList* images = SharedButtonImages())
        b->setIcon(images->GetIcon(Image));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then press
    // a focused side button instead of the default "OK".
    b->setAutoDefault(false);
    return b;
}

QAction* Item(QMenu* Menu, TcrTreeView& Tree, const char* Name, const QString& Caption, const QKeySequence& Key,
              const QString& Hint, const std::function<void()>& Run)
{
    QAction* a = Menu->addAction(Caption);
    a->setObjectName(QString::fromLatin1(Name));
    a->setShortcut(Key);
    // With this context the key works only while a widget that holds the action, or a child of it,
    // has the focus. That is why the action is also added to the tree below; in the closed menu
    // alone the key would not fire.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // An empty Hint falls back to the caption for the tooltip, while the status tip stays empty.
    a->setToolTip(Hint.isEmpty() ? Caption : Hint);
    a->setStatusTip(Hint);
    QObject::connect(a, &QAction::triggered, Menu, Run);
    Tree.addAction(a);
    return a;
}

TFrame Arrange(QDialog& Owner, TcrTreeView& Tree, const QList<QPushButton*>& Side)
{
    TFrame f;
    f.Ok = new QPushButton(QStringLiteral("OK"), &Owner);
    f.Ok->setObjectName(QStringLiteral("OkBtn"));
    f.Ok->setDefault(true);
    f.Cancel = new QPushButton(QStringLiteral("Návrat"), &Owner);
    f.Cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(f.Cancel, &QPushButton::clicked, &Owner, &QDialog::reject);
    f.Popup = new QMenu(&Owner);
    f.Popup->setObjectName(QStringLiteral("PopupMnu"));
    Tree.setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda below outlives this function, so it captures plain pointers and not f, which is a
    // local returned by value.
    TcrTreeView* tree = &Tree;
    QMenu* popup = f.Popup;
    // A scroll area reports the menu position in viewport coordinates, so it is mapped from the
    // viewport and not from the tree widget, whose origin lies above the header.
    QObject::connect(&Tree, &QWidget::customContextMenuRequested, popup,
                     [tree, popup](const QPoint& Pos) { popup->popup(tree->viewport()->mapToGlobal(Pos)); });
    f.Status = new TcrStatusBar(&Owner);
    f.Status->setObjectName(QStringLiteral("stbObjLevels"));
    f.Status->Panels().Add()->SetAutoWidth(true);

    auto* tools = new QVBoxLayout;
    for (QPushButton* b : Side)
        tools->addWidget(b);
    tools->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(&Tree, 1);
    body->addLayout(tools);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(f.Ok);
    buttons->addWidget(f.Cancel);
    // Installing the main layout on Owner also makes Owner the parent of the widgets in the nested
    // layouts, so the tree and the side buttons are owned by the dialog from here on.
    auto* main = new QVBoxLayout(&Owner);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(body, 1);
    main->addLayout(buttons);
    main->addWidget(f.Status);
    return f;
}

// ---- the tree of groups and levels

void TLevelTree::Install(const std::function<QString(int Number)>& NumberText)
{
    TStringTreeOptions& options = FTree.TreeOptions();
    TVTPaintOptions paint = options.PaintOptions();
    paint.Include(toShowTreeLines);
    paint.Include(toShowButtons);
    paint.Include(toShowRoot);
    paint.Include(toShowDropmark);
    options.SetPaintOptions(paint);
    // The main column carries the indentation, lines and expand buttons, so the hierarchy is drawn
    // at the names and the numbers stay aligned.
    FTree.Header().SetMainColumn(1);
    // The handlers set here capture this object, so it has to exist for as long as the tree may
    // call them.
    FTree.OnGetText = [this, NumberText](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                         QString& Text) {
        if (const TLevelNode* d = Data(Node))
            Text = Column == 0 ? NumberText(d->Number) : d->Name;
    };
    FTree.OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int, TVSTTextType) {
        if (const TLevelNode* d = Data(Node); d && d->Kind == Group) {
            QFont f = Canvas.font();
            f.setBold(true);
            Canvas.setFont(f);
        }
    };
    // The search text is the bare number, without the formatting NumberText adds for display, so
    // typed digits can be matched directly.
    FTree.OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& NodeName) {
        if (const TLevelNode* d = Data(Node))
            NodeName = QString::number(d->Number);
    };
    // The kind decides before the column does: group 9 comes before level 2 even when sorting by
    // number. Nodes without data leave Result as it was passed in.
    FTree.OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int Column,
                                  int& Result) {
        const TLevelNode* a = Data(A);
        const TLevelNode* b = Data(B);
        if (!a || !b)
            return;
        if (a->Kind != b->Kind)
            Result = a->Kind == Group ? -1 : 1;
        else if (Column == 1)
            Result = AnsiCompareText(a->Name, b->Name);
        else
            Result = a->Number < b->Number ? -1 : (a->Number > b->Number ? 1 : 0);
    };
    FTree.OnDragAllowed = [this](TCustomVirtualStringTree*, PVirtualNode) { return DragAllowed(); };
    // Every position is accepted while hovering; Drop itself skips the moves that make no sense.
    FTree.OnDragOver = [](TCustomVirtualStringTree*, QObject*, PVirtualNode, TDropMode) { return true; };
    FTree.OnDragDrop = [this](TCustomVirtualStringTree*, PVirtualNode Target, TDropMode Mode) { Drop(Target, Mode); };
}

TLevelNode* TLevelTree::Data(TVirtualNode* Node) const
{
    return FTree.GetNodeData<TLevelNode>(Node);
}

// Climbs from the node to the root and prepends each name, so level C in group B in group A gives
// "A\B\C". The root node is not part of the path.
QString TLevelTree::FullName(TVirtualNode* Node) const
{
    QStringList parts;
    for (PVirtualNode n = Node; n && n != FTree.RootNode(); n = n->Parent)
        if (const TLevelNode* d = Data(n))
            parts.prepend(d->Name);
    return parts.join(u'\\');
}

// Kind is part of the key, because groups and levels are numbered separately: group 5 and level 5
// can exist side by side.
TVirtualNode* TLevelTree::Find(TTreeLevel Kind, int Number) const
{
    for (PVirtualNode n = FTree.GetFirstNoInit(); n; n = FTree.GetNextNoInit(n))
        if (const TLevelNode* d = Data(n); d && d->Kind == Kind && d->Number == Number)
            return n;
    return nullptr;
}

// Returns the next number to use, not the last one used: with 3 and 7 in the tree the result is 8,
// and the gaps are not filled. There is no upper limit here, so callers compare the result with
// their own.
int TLevelTree::LastNumber(TTreeLevel Kind) const
{
    int last = 0;
    for (PVirtualNode n = FTree.GetFirstNoInit(); n; n = FTree.GetNextNoInit(n))
        if (const TLevelNode* d = Data(n); d && d->Kind == Kind)
            last = std::max(last, d->Number);
    return last + 1;
}

int TLevelTree::LevelCount() const
{
    int levels = 0;
    for (PVirtualNode n = FTree.GetFirstNoInit(); n; n = FTree.GetNextNoInit(n))
        if (const TLevelNode* d = Data(n); d && d->Kind == Level)
            ++levels;
    return levels;
}

TVirtualNode* TLevelTree::Add(TVirtualNode* Parent, TTreeLevel Kind, const QString& Name, int Number)
{
    PVirtualNode node = FTree.AddChild(Parent ? Parent : FTree.RootNode());
    node->Data = TLevelNode{Kind, Name, Number};
    return node;
}

// With nothing selected the result is the tree's root node, never null, so callers can expand it
// or add to it without a check.
TVirtualNode* TLevelTree::InsertParent() const
{
    const std::vector<PVirtualNode> selected = FTree.GetSortedSelection(true);
    if (selected.empty())
        return FTree.RootNode();
    PVirtualNode first = selected.front();
    const TLevelNode* d = Data(first);
    return d && d->Kind == Level ? first->Parent : first;
}

// The focus moves along with the selection, so that keyboard movement continues from this node.
void TLevelTree::SelectOnly(TVirtualNode* Node)
{
    FTree.ClearSelection();
    FTree.SetSelected(Node, true);
    FTree.SetFocusedNode(Node);
}

QString TLevelTree::DeleteQuestion() const
{
    const std::vector<PVirtualNode> selected = FTree.GetSortedSelection(true);
    if (selected.empty())
        return QString();
    // Several nodes are only counted; a single one is named in full, for example "Odebrat vrstvu
    // č. 12 - A?".
    if (selected.size() > 1)
        return QStringLiteral("Odebrat vybrané vrstvy / skupiny (") + QString::number(selected.size()) +
               QStringLiteral(")?");
    const TLevelNode* d = Data(selected.front());
    if (!d)
        return QString();
    QString question = QStringLiteral("Odebrat ");
    question += d->Kind == Level ? QStringLiteral("vrstvu") : QStringLiteral("skupinu");
    question += QStringLiteral(" č. ") + QString::number(d->Number);
    question += QStringLiteral(" - ") + d->Name;
    question += QStringLiteral("?");
    return question;
}

void TLevelTree::DeleteSelected()
{
    const std::vector<PVirtualNode> selected = FTree.GetSortedSelection(true);
    // Deepest first, so that a node deleted with its ancestor is never touched again.
    std::vector<PVirtualNode> nodes = selected;
    // Deleting a group takes its descendants with it, so a selected node below another selected
    // node is dropped from the list; its pointer would dangle otherwise. With group G and its
    // level L both selected, only G remains. The test reads the untouched copy in selected, since
    // nodes is being rearranged meanwhile.
    std::erase_if(nodes, [&](PVirtualNode n) {
        return std::any_of(selected.begin(), selected.end(),
                           [&](PVirtualNode a) { return a != n && FTree.HasAsParent(n, a); });
    });
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        FTree.DeleteNode(*it);
}

bool TLevelTree::DragAllowed() const
{
    const std::vector<PVirtualNode> selected = FTree.GetSortedSelection(true);
    if (selected.empty())
        return false;
    if (selected.size() == 1)
        return true;
    return std::none_of(selected.begin(), selected.end(), [this](PVirtualNode n) {
        const TLevelNode* d = Data(n);
        return d && d->Kind == Group;
    });
}

// Moves the topmost selected nodes; whatever is below them travels along. A selected node inside
// another selected one is left out, so it keeps its place in its group.
void TLevelTree::Drop(TVirtualNode* Target, int Mode)
{
    const std::vector<PVirtualNode> selected = FTree.GetSortedSelection(true);
    std::vector<PVirtualNode> moving;
    for (PVirtualNode n : selected)
        if (std::none_of(selected.begin(), selected.end(),
                         [&](PVirtualNode a) { return a != n && FTree.HasAsParent(n, a); }))
            moving.push_back(n);
    if (moving.empty())
        return;
    const TLevelNode* t = Target ? Data(Target) : nullptr;
    // Above and below both mean "beside the target", since the final order comes from the sort.
    // Only a drop on a group itself, or on empty space, adds children.
    const bool after = Target && (t && (t->Kind == Level || Mode == dmAbove || Mode == dmBelow));
    PVirtualNode anchor = Target;
    bool first = true;
    for (PVirtualNode n : moving) {
        // A node cannot be moved next to itself or into its own subtree; such nodes are skipped
        // and the rest still move.
        if (n == Target || (Target && FTree.HasAsParent(Target, n)))
            continue;
        // Only the first node needs the child mode; each later one goes after its predecessor,
        // which keeps the selection's order. Dropping A and B on group G makes A the last child of
        // G and then puts B after A.
        if (first && !after)
            FTree.MoveTo(n, Target ? Target : FTree.RootNode(), amAddChildLast, false);
        else
            FTree.MoveTo(n, anchor, amInsertAfter, false);
        anchor = n;
        first = false;
    }
    // The group that received the nodes is opened so they stay visible. The root is left out, as
    // it is not a node the user can fold.
    if (anchor && anchor->Parent && anchor->Parent != FTree.RootNode())
        FTree.SetExpanded(anchor->Parent, true);
    // The sort settles the order among siblings again, so what a drop really changes is the
    // parent, and with it the full name.
    Resort();
}

void TLevelTree::Resort()
{
    FTree.SortTree(FTree.Header().SortColumn() < 0 ? 0 : FTree.Header().SortColumn(), sdAscending);
}

// Compares each node with its later siblings only, so a pair is tested once. For siblings "a",
// "b", "A" the result is "A", the later of the pair. Equal names in different groups do not count,
// because their full names differ.
TVirtualNode* TLevelTree::RepeatedName(bool SameKindOnly) const
{
    for (PVirtualNode n = FTree.GetFirstNoInit(); n; n = FTree.GetNextNoInit(n)) {
        const TLevelNode* d = Data(n);
        if (!d)
            continue;
        for (PVirtualNode s = FTree.GetNextSibling(n); s; s = FTree.GetNextSibling(s)) {
            const TLevelNode* o = Data(s);
            if (o && (!SameKindOnly || o->Kind == d->Kind) && AnsiSameText(o->Name, d->Name))
                return s;
        }
    }
    return nullptr;
}

} // namespace NumberNameTree
