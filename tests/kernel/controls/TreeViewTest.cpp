/*
 * Exercises the tree view from its nodes through the Qt model to the painted pixels. Each test
 * builds its own tree, sets hooks and options, fills it, and then drives it by code or by
 * synthetic mouse, key and wheel events. Hooks go in before the first access to a node, because
 * nodes are initialised on demand and a hook set later would miss that. Tests that read geometry
 * or pixels give the tree a size and show or grab it first, since rectangles and scroll ranges
 * depend on the layout.
 */
#include "TreeTestSupport.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace treeviewtest {

using namespace karbo::test;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Makes the items N0 to N(Count-1) without children; a Count of 0 gives an empty list. The tests
// find nodes by these texts, so they have to be unique.
std::vector<TTreeItem> flat(int Count)
{
    std::vector<TTreeItem> items;
    for (int i = 0; i < Count; ++i)
        items.emplace_back(QStringLiteral("N%1").arg(i));
    return items;
}

TEST(VirtualTree, NodesAreMadeOnDemand)
{
    TcrTreeView tree;
    int initNodes = 0, initChildren = 0;
    tree.OnInitNode = [&](TCustomVirtualStringTree*, PVirtualNode Parent, PVirtualNode Node,
                          TVirtualNodeInitStates& States) {
        ++initNodes;
        // Parent is null for top-level nodes, so the tree gets two levels. If every node claimed
        // children, a walk that initialises nodes would find three more below each one without
        // end.
        if (!Parent)
            States.Include(ivsHasChildren);
        Node->CheckType = ctCheckBox;
    };
    tree.OnInitChildren = [&](TCustomVirtualStringTree*, PVirtualNode, int& Count) {
        ++initChildren;
        Count = 3;
    };
    // Setting the count makes four nodes but initialises none of them.
    tree.SetRootNodeCount(4);
    EXPECT_EQ(initNodes, 0);
    // ForSubtree walks only what is made, initialising nothing.
    int visited = 0;
    tree.ForSubtree(tree.GetFirstNoInit(), [&](PVirtualNode) { ++visited; });
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(initNodes, 0);

    // GetFirst, unlike GetFirstNoInit, initialises the node it returns, and that one alone. Asking
    // for its child count then runs OnInitChildren.
    PVirtualNode first = tree.GetFirst();
    EXPECT_EQ(initNodes, 1);
    EXPECT_EQ(tree.ChildCount(first), 3);
    EXPECT_EQ(initChildren, 1);
    EXPECT_EQ(tree.GetNodeLevel(tree.GetFirstChild(first)), 1);
    // A second look makes nothing again.
    EXPECT_EQ(tree.ChildCount(first), 3);
    EXPECT_EQ(initChildren, 1);
    // The model must report the same three children that the tree made.
    EXPECT_EQ(tree.TreeModel()->rowCount(tree.IndexOf(first)), 3);
}

TEST(VirtualTree, ForSubtreeGoesInTreeOrder)
{
    TcrTreeView tree;
    wireTree(tree);
    addItems(tree, nullptr, {{"A", {{"A1", {{"A1a"}}}, {"A2"}}}, {"B"}});
    QStringList seen;
    // The start node is visited too, then its children depth first. B is outside the subtree and
    // must not appear.
    tree.ForSubtree(findNode(tree, "A"), [&](PVirtualNode n) { seen << nodeText(&tree, n); });
    EXPECT_EQ(seen.join(' '), "A A1 A1a A2");
}

TEST(VirtualTree, GetNextDescendantAndRootParent)
{
    TcrTreeView tree;
    wireTree(tree);
    addItems(tree, nullptr, {{"A", {{"A1", {{"A1a"}}}, {"A2"}}}, {"B"}});
    PVirtualNode a = findNode(tree, "A");
    // The first argument bounds the walk, the second is the current node; passing the same node
    // for both gives its first child.
    EXPECT_EQ(tree.GetNextDescendant(a, a), findNode(tree, "A1"));
    // A1a has no child and no sibling, so the search climbs to A1 and takes its sibling A2.
    EXPECT_EQ(tree.GetNextDescendant(a, findNode(tree, "A1a")), findNode(tree, "A2"));
    // The climb reaches the parent: nothing further below it.
    EXPECT_EQ(tree.GetNextDescendant(a, findNode(tree, "A2")), nullptr);
    // The same start as above, but bounded by the root, so the climb may pass A and reach B.
    EXPECT_EQ(tree.GetNextDescendant(tree.RootNode(), findNode(tree, "A2")), findNode(tree, "B"));
    // Gives the ancestor on level 0; a node already on that level is its own answer.
    EXPECT_EQ(tree.GetRootParentNode(findNode(tree, "A1a")), a);
    EXPECT_EQ(tree.GetRootParentNode(findNode(tree, "B")), findNode(tree, "B"));
}

TEST(VirtualTree, IsUpdatingFollowsTheBracket)
{
    TcrTreeView tree;
    EXPECT_FALSE(tree.IsUpdating());
    tree.BeginUpdate();
    tree.BeginUpdate();
    tree.EndUpdate();
    // Two BeginUpdate calls against one EndUpdate: the tree counts the nesting, and the inner end
    // must not finish the outer update.
    EXPECT_TRUE(tree.IsUpdating());
    tree.EndUpdate();
    EXPECT_FALSE(tree.IsUpdating());
    tree.EndUpdate(); // one too many changes nothing
    EXPECT_FALSE(tree.IsUpdating());
}

// One move on the rows N0 to N5: the nodes selected beforehand, the target (null for none), the
// drop mode and the resulting tree order.
struct MoveCase
{
    const char* name;
    std::vector<const char*> selected;
    const char* target;
    TDropMode mode;
    const char* expected;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveSelectionTable : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveSelectionTable, MovesAsTheModeSays)
{
    const MoveCase& c = GetParam();
    TcrTreeView tree;
    wireTree(tree);
    TStringTreeOptions& o = tree.TreeOptions();
    // Several cases select two nodes, which needs toMultiSelect. The reference is to the tree's
    // own options, so setting them acts at once.
    o.SetSelectionOptions(o.SelectionOptions() + toMultiSelect);
    addItems(tree, nullptr, flat(6));
    for (const char* s : c.selected)
        tree.SetSelected(findNode(tree, s), true);
    tree.MoveSelection(c.target ? findNode(tree, c.target) : nullptr, c.mode, false);
    EXPECT_EQ(treeOrder(tree), c.expected);
}

// A target that is itself selected stops the whole move. dmOnNode puts the nodes after the target
// when they come from above it (N1 and N3 on N4) and before it when they come from below (N5 on
// N1). Without a target they go to the end. Where two nodes move, their order is pinned as well:
// below N4 they stay N1 N3, but above N4, below N0 and at the end they become N3 N1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveSelectionTable,
    ::testing::Values(MoveCase{"NothingSelected", {}, "N4", dmAbove, "N0 N1 N2 N3 N4 N5"},
                      MoveCase{"TargetSelected", {"N1", "N4"}, "N4", dmBelow, "N0 N1 N2 N3 N4 N5"},
                      MoveCase{"Above", {"N1", "N3"}, "N4", dmAbove, "N0 N2 N3 N1 N4 N5"},
                      MoveCase{"Below", {"N1", "N3"}, "N4", dmBelow, "N0 N2 N4 N1 N3 N5"},
                      MoveCase{"OnNode", {"N1", "N3"}, "N4", dmOnNode, "N0 N2 N4 N1 N3 N5"},
                      MoveCase{"OnNodeFromBelow", {"N5"}, "N1", dmOnNode, "N0 N5 N1 N2 N3 N4"},
                      MoveCase{"Nowhere", {"N1", "N3"}, nullptr, dmNowhere, "N0 N2 N4 N5 N3 N1"},
                      MoveCase{"BelowFirst", {"N1", "N3"}, "N0", dmBelow, "N0 N3 N1 N2 N4 N5"}));

TEST(VirtualTree, MoveKeepsChildrenAndRejectsOwnSubtree)
{
    TcrTreeView tree;
    wireTree(tree);
    addItems(tree, nullptr, {{"A", {{"A1"}, {"A2"}}}, {"B"}});
    // A node cannot go below its own child, as that would cut the branch off from the root. The
    // call is expected to change nothing.
    tree.MoveTo(findNode(tree, "A"), findNode(tree, "A1"), amAddChildLast, false);
    EXPECT_EQ(treeOrder(tree), "A A1 A2 B");
    tree.MoveTo(findNode(tree, "A"), findNode(tree, "B"), amAddChildFirst, false);
    EXPECT_EQ(treeOrder(tree), "B A A1 A2");
    // A is now on level 1 below B, so A1 is on level 2.
    EXPECT_EQ(tree.GetNodeLevel(findNode(tree, "A1")), 2);
    // With true as the last argument just the children of A move, to the level of B, and A stays
    // behind empty. The tree order reads the same as before, so the level and HasChildren have to
    // tell the difference.
    tree.MoveTo(findNode(tree, "A"), findNode(tree, "B"), amInsertAfter, true);
    EXPECT_EQ(treeOrder(tree), "B A A1 A2");
    EXPECT_EQ(tree.GetNodeLevel(findNode(tree, "A1")), 0);
    EXPECT_FALSE(tree.HasChildren(findNode(tree, "A")));
}

TEST(VirtualTree, TriStateChecksPropagate)
{
    TcrTreeView tree;
    wireTree(tree);
    TStringTreeOptions& o = tree.TreeOptions();
    o.SetMiscOptions(o.MiscOptions() + toCheckSupport);
    addItems(tree, nullptr, {{"A", {{"A1"}, {"A2"}}}});
    // The parent and both children get the tri-state type, since the test follows the state
    // through all three in both directions.
    for (const char* t : {"A", "A1", "A2"})
        tree.SetCheckType(findNode(tree, t), ctTriStateCheckBox);
    tree.SetCheckState(findNode(tree, "A1"), csCheckedNormal);
    // One of two children checked makes the parent mixed, both make it checked. Setting the parent
    // then goes the other way and unchecks both children.
    EXPECT_EQ(tree.CheckState(findNode(tree, "A")), csMixedNormal);
    tree.SetCheckState(findNode(tree, "A2"), csCheckedNormal);
    EXPECT_EQ(tree.CheckState(findNode(tree, "A")), csCheckedNormal);
    tree.SetCheckState(findNode(tree, "A"), csUncheckedNormal);
    EXPECT_EQ(tree.CheckState(findNode(tree, "A1")), csUncheckedNormal);
    EXPECT_EQ(tree.CheckState(findNode(tree, "A2")), csUncheckedNormal);
    // The model shows the state in the main column.
    EXPECT_EQ(tree.TreeModel()->data(tree.IndexOf(findNode(tree, "A")), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // A check that arrives through the model, as from the view, must end in the node's own state.
    tree.TreeModel()->setData(tree.IndexOf(findNode(tree, "A1")), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(tree.CheckState(findNode(tree, "A1")), csCheckedNormal);
}

TEST(VirtualTree, SortByCompareHook)
{
    TcrTreeView tree;
    wireTree(tree);
    addItems(tree, nullptr, {{"c"}, {"a", {{"z"}, {"y"}}}, {"b"}});
    tree.OnCompareNodes = [](TCustomVirtualStringTree* t, PVirtualNode a, PVirtualNode b, int, int& r) {
        // The sign of the result decides, as with QString::compare: below zero puts the first node
        // first.
        r = nodeText(t, a).compare(nodeText(t, b));
    };
    tree.SetFocusedNode(findNode(tree, "c"));
    // Column -1 stands for sorting without a column. The children of a are sorted as well, from z
    // y to y z, and the focus stays on its node while that node changes place.
    tree.SortTree(-1, sdAscending);
    EXPECT_EQ(treeOrder(tree), "a y z b c");
    EXPECT_EQ(tree.FocusedNode(), findNode(tree, "c"));
    tree.SortTree(-1, sdDescending);
    EXPECT_EQ(treeOrder(tree), "c b a z y");
}

TEST(VirtualTree, EditLinkHandsTheNewText)
{
    TcrTreeView tree;
    wireTree(tree);
    TStringTreeOptions& o = tree.TreeOptions();
    o.SetMiscOptions(o.MiscOptions() + toEditable);
    addItems(tree, nullptr, flat(3));
    tree.resize(300, 200);
    // Shown first, so that the editor opens over a row that has a place in the viewport.
    tree.show();
    QString got;
    PVirtualNode gotNode = nullptr;
    tree.OnNewText = [&](TCustomVirtualStringTree*, PVirtualNode n, int, const QString& t) {
        gotNode = n;
        got = t;
    };
    PVirtualNode n1 = findNode(tree, "N1");
    ASSERT_TRUE(tree.EditNode(n1, -1));
    // The built-in editor is a child of the viewport and is found by its object name, so that name
    // is part of what this test relies on.
    auto* edit = tree.viewport()->findChild<QLineEdit*>("TreeEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "N1");
    edit->setText(u("Nový"));
    // Return accepts the text: the editing ends and OnNewText gets the node and the text. The hook
    // here just records them, so the node still reads N1 afterwards.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(gotNode, n1);
    EXPECT_EQ(got, u("Nový"));

    // Esc cancels: no new text.
    got.clear();
    ASSERT_TRUE(tree.EditNode(n1, -1));
    edit = tree.viewport()->findChild<QLineEdit*>("TreeEdit");
    edit->setText("x");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_TRUE(got.isEmpty());

    // A read-only tree edits nothing.
    o.SetMiscOptions(o.MiscOptions() + toReadOnly);
    EXPECT_FALSE(tree.EditNode(n1, -1));
}

TEST(VirtualTree, CustomEditorLinkIsAsked)
{
    // An edit link that does no editing and logs the calls it gets, so that their order can be
    // compared as one string. The methods that return a bool answer true, which lets the edit go
    // on.
    class TLink : public IVTEditLink
    {
    public:
        QStringList calls;
        // The comma operator logs the call first and then returns true.
        bool BeginEdit() override { return calls << "Begin", true; }
        bool CancelEdit() override { return calls << "Cancel", true; }
        bool EndEdit() override { return calls << "End", true; }
        QRect GetBounds() override { return bounds; }
        bool PrepareEdit(TCustomVirtualStringTree*, PVirtualNode, int Column) override
        {
            calls << QStringLiteral("Prepare%1").arg(Column);
            return true;
        }
        void ProcessMessage(QEvent*) override { calls << "Message"; }
        void SetBounds(const QRect& R) override
        {
            bounds = R;
            calls << "Bounds";
        }
        QRect bounds;
    };
    TcrTreeView tree;
    wireTree(tree);
    TStringTreeOptions& o = tree.TreeOptions();
    o.SetMiscOptions(o.MiscOptions() + toEditable);
    addColumn(tree, "A");
    addColumn(tree, "B");
    addItems(tree, nullptr, flat(2));
    auto link = std::make_shared<TLink>();
    // The test keeps its own shared pointer to the link, so the log can still be read after the
    // tree has finished the edit.
    tree.OnCreateEditor = [&](TCustomVirtualStringTree*, PVirtualNode, int, IVTEditLinkPtr& l) { l = link; };
    ASSERT_TRUE(tree.EditNode(tree.GetFirst(), 1));
    // The key goes to the tree, not to an editor, and during an edit the tree has to pass it to
    // the link. One key click counts as one Message.
    QTest::keyClick(&tree, Qt::Key_A);
    EXPECT_TRUE(tree.EndEditNode());
    // The bounds are set before BeginEdit, so an editor already has its place when it appears. An
    // accepted edit ends with End and brings no Cancel.
    EXPECT_EQ(link->calls.join(' '), "Prepare1 Bounds Begin Message End");
    EXPECT_EQ(link->GetBounds(), tree.GetDisplayRect(tree.GetFirst(), 1));
}

TEST(VirtualTree, BackgroundOfRequiredAndReadOnlyTrees)
{
    TcrTreeView tree;
    tree.resize(120, 80);
    tree.SetRootNodeCount(1);
    tree.show();
    // A point 5 px from the lower right corner, clear of the single row at the top, so the colour
    // read there is the bare background.
    const QPoint empty(tree.viewport()->width() - 5, tree.viewport()->height() - 5);
    // Grabs anew on each call, so the colour reflects the options set just before.
    auto background = [&] { return tree.viewport()->grab().toImage().pixelColor(empty); };
    EXPECT_EQ(background(), TColorToQColor(clWindow));
    tree.SetRequired(true);
    EXPECT_EQ(background(), QColor(255, 255, 231));
    TStringTreeOptions& o = tree.TreeOptions();
    o.SetMiscOptions(o.MiscOptions() + toReadOnly);
    // The tree is still required here, so the read-only colour takes precedence over the required
    // one.
    EXPECT_EQ(background(), QColor(235, 235, 235));
}

TEST(VirtualTree, WheelScrollsOnePage)
{
    TcrTreeView tree;
    wireTree(tree);
    addColumn(tree, "A", 2000);
    tree.Header().SetOptions(tree.Header().Options() + hoVisible);
    // Three hundred rows and a column of 2000 px give both scroll bars a range to move in. The
    // asserts below stop the test if they do not, as the page steps would then prove nothing.
    addItems(tree, nullptr, flat(300));
    tree.resize(200, 200);
    tree.show();
    QApplication::processEvents();
    QScrollBar* v = tree.verticalScrollBar();
    QScrollBar* h = tree.horizontalScrollBar();
    ASSERT_GT(v->maximum(), 2 * v->pageStep());
    ASSERT_GT(h->maximum(), 0);
    auto wheel = [&](int Delta, Qt::KeyboardModifiers Modifiers) {
        const QPointF at(50, 50);
        // One wheel notch is an angle delta of 120, and a negative one scrolls down. The pixel
        // delta stays empty, as with a plain mouse wheel.
        QWheelEvent e(at, tree.viewport()->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton, Modifiers,
                      Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the scroll bars can be read right after the call.
        QApplication::sendEvent(tree.viewport(), &e);
    };
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(v->value(), v->pageStep());
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(v->value(), 2 * v->pageStep());
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(v->value(), v->pageStep());
    wheel(-120, Qt::ShiftModifier);
    // With Shift the same notch scrolls sideways, by a page or as far as the range goes, and the
    // vertical position stays put.
    EXPECT_EQ(h->value(), qMin(h->maximum(), h->pageStep()));
    EXPECT_EQ(v->value(), v->pageStep());
}

TEST(VirtualTree, HookThatRaisesShowsTheErrorAndLeavesTheTreeUsable)
{
    QStringList shown;
    // While the scope lives, messages come here instead of a dialog that would wait for a user.
    // Only errors are collected; other kinds are answered and dropped.
    TMessagePresenterScope presenter([&](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int,
                                         bool, bool, bool&) {
        if (Kind == dtERR)
            shown << Msg;
        return true;
    });
    TcrTreeView tree;
    wireTree(tree);
    addItems(tree, nullptr, flat(5));
    // Replaces the hook from wireTree. The text is already filled in when N2 throws, so the check
    // below also shows that a half-done answer is not used.
    tree.OnGetText = [](TCustomVirtualStringTree* t, PVirtualNode n, int, TVSTTextType, QString& Text) {
        Text = nodeText(t, n);
        if (Text == "N2")
            throw Exception(QStringLiteral("Text se nepodařilo načíst"));
    };
    tree.resize(200, 200);
    tree.show();
    // Painted twice, because the first failure must not keep the tree from painting again.
    tree.viewport()->grab();
    tree.viewport()->grab();
    QApplication::processEvents();
    // At least one, since how often the hook runs depends on how often the view asks for the text.
    ASSERT_GE(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(u("Text se nepodařilo načíst")));
    // The model gives nothing for that node and the rest stays readable.
    EXPECT_FALSE(tree.TreeModel()->data(tree.IndexOf(findNode(tree, "N2"))).isValid());
    EXPECT_EQ(tree.TreeModel()->data(tree.IndexOf(findNode(tree, "N3"))).toString(), "N3");
    EXPECT_EQ(tree.RootNodeCount(), 5);
    tree.SetFocusedNode(findNode(tree, "N4"));
    EXPECT_EQ(tree.FocusedNode(), findNode(tree, "N4"));
}

TEST(VirtualTree, CaptionFontsOfSortableAndHumbleColumns)
{
    TcrTreeView tree;
    TcrTreeViewColumn* plain = addColumn(tree, "Plain");
    TcrTreeViewColumn* sortable = addColumn(tree, "Sortable");
    TcrTreeViewColumn* humble = addColumn(tree, "Humble");
    TcrTreeViewColumn* both = addColumn(tree, "Both");
    sortable->SetSortable(true);
    humble->SetHumble(true);
    both->SetSortable(true);
    both->SetHumble(true);
    // Reads the caption font as the header would, through the model's FontRole.
    auto font = [&](int c) { return tree.TreeModel()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>(); };
    EXPECT_FALSE(font(plain->Index()).bold());
    EXPECT_FALSE(font(plain->Index()).italic());
    EXPECT_TRUE(font(sortable->Index()).bold());
    EXPECT_FALSE(font(sortable->Index()).italic());
    EXPECT_TRUE(font(humble->Index()).italic());
    EXPECT_TRUE(font(both->Index()).bold() && font(both->Index()).italic());
    // Sortable adds click and focus, and keeps them through later option sets.
    EXPECT_FALSE(plain->Options().Contains(coAllowClick));
    EXPECT_TRUE(sortable->Options().Contains(coAllowClick));
    // The new set names neither click nor focus, yet both must be there afterwards because the
    // column is still sortable.
    sortable->SetOptions({coVisible});
    EXPECT_TRUE(sortable->Options().Contains(coAllowClick));
    EXPECT_TRUE(sortable->Options().Contains(coAllowFocus));
    // Turning sorting off does not take the click option back.
    sortable->SetSortable(false);
    EXPECT_TRUE(sortable->Options().Contains(coAllowClick));
}

// Pins the values a new tree starts with. Other tests build on them: hoVisible is not among the
// header options, so tests that need a visible header add it themselves.
TEST(VirtualTree, DefaultsAtCreation)
{
    TcrTreeView tree;
    EXPECT_EQ(tree.DefaultNodeHeight(), 19);
    EXPECT_EQ(tree.IncrementalSearch(), isNone);
    EXPECT_EQ(tree.IncrementalSearchStart(), ssAlwaysStartOver);
    EXPECT_EQ(tree.IncrementalSearchTimeout(), 5000);
    EXPECT_TRUE(tree.IncrementalSearchShowHint());
    EXPECT_TRUE(tree.IncSearchHintBox()->isHidden());
    EXPECT_TRUE(tree.IncSearchHintBox()->font().bold());
    EXPECT_EQ(tree.Header().Options(), (TVTHeaderOptions{hoColumnResize, hoDrag, hoShowImages, hoShowSortGlyphs}));
    EXPECT_EQ(tree.Header().Style(), hsPlates);
    EXPECT_TRUE(tree.TreeOptions().StringOptions().Contains(toAutoAcceptEditChange));
    EXPECT_TRUE(tree.TreeOptions().SelectionOptions().IsEmpty());
    EXPECT_TRUE(tree.TreeOptions().AutoOptions().Contains(toAutoTristateTracking));
    // A new column takes focus and can be resized but does not react to clicks, which is why
    // SetSortable has to add coAllowClick.
    TcrTreeViewColumn* c = addColumn(tree, "A");
    EXPECT_EQ(c->IncSearchMode(), ismNone);
    EXPECT_FALSE(c->Options().Contains(coAllowClick));
    EXPECT_TRUE(c->Options().Contains(coAllowFocus));
    EXPECT_TRUE(c->Options().Contains(coResizable));
}

} // namespace

namespace {

TEST(VirtualTree, HeaderCheckBoxToggles)
{
    TcrTreeView tree;
    TcrTreeViewColumn* c = addColumn(tree, "Vybrat", 120);
    addColumn(tree, "Obec", 120);
    c->SetCheckBox(true);
    tree.Header().SetOptions(tree.Header().Options() + hoVisible);
    tree.resize(300, 200);
    tree.show();
    QApplication::processEvents();
    std::vector<int> checked;
    // Records the column of each toggle made by a click.
    tree.OnColumnChecked = [&](TCustomVirtualStringTree*, int Column) { checked.push_back(Column); };
    // The check box reaches the header as a pixmap under DecorationRole, so a null pixmap would
    // mean that no box is drawn.
    EXPECT_FALSE(tree.TreeModel()->headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>().isNull());
    const int y = tree.header()->height() / 2;
    // 4 px from the left edge and at half the header's height lies on the box of the first column.
    QTest::mouseClick(tree.header()->viewport(), Qt::LeftButton, {}, QPoint(4, y));
    EXPECT_EQ(c->CheckState(), csCheckedNormal);
    // Set by code, so it must not call OnColumnChecked. The click that follows turns mixed into
    // unchecked, not into checked.
    c->SetCheckState(csMixedNormal);
    QTest::mouseClick(tree.header()->viewport(), Qt::LeftButton, {}, QPoint(4, y));
    EXPECT_EQ(c->CheckState(), csUncheckedNormal);
    // Away from the box, and in a column without one, nothing toggles.
    QTest::mouseClick(tree.header()->viewport(), Qt::LeftButton, {}, QPoint(100, y));
    QTest::mouseClick(tree.header()->viewport(), Qt::LeftButton, {}, QPoint(124, y));
    EXPECT_EQ(c->CheckState(), csUncheckedNormal);
    // Two entries for the two clicks on the box; neither SetCheckState nor the clicks beside it
    // added one.
    EXPECT_EQ(checked, (std::vector<int>{0, 0}));
}

TEST(VirtualTree, PaintTextAndImagesReachOtherCanvases)
{
    TcrTreeView tree;
    wireTree(tree);
    addItems(tree, nullptr, flat(2));
    tree.OnPaintText = [](TCustomVirtualStringTree* t, QPainter& Canvas, PVirtualNode n, int, TVSTTextType) {
        if (nodeText(t, n) == "N1") {
            QFont f = Canvas.font();
            f.setBold(true);
            Canvas.setFont(f);
            Canvas.setPen(Qt::red);
        }
    };
    tree.OnGetImageIndex = [](TCustomVirtualStringTree* t, PVirtualNode n, TVTImageKind Kind, int Column, bool&,
                              int& Index) { Index = Kind == ikNormal && Column == -1 ? t->GetNodeLevel(n) + 3 : 9; };
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter p(&image);
    p.setPen(Qt::black);
    // Runs OnPaintText on a painter of the caller's. N0 goes first because the font and pen set
    // for N1 stay on this painter.
    tree.GetNodePaitText(findNode(tree, "N0"), p, -1, ttNormal);
    EXPECT_FALSE(p.font().bold());
    tree.GetNodePaitText(findNode(tree, "N1"), p, -1, ttNormal);
    EXPECT_TRUE(p.font().bold());
    EXPECT_EQ(p.pen().color(), QColor(Qt::red));
    // N1 is on level 0, so the normal image is 0 + 3 = 3, while the state image falls to 9.
    EXPECT_EQ(tree.GetNodeImageIndex(findNode(tree, "N1"), -1, ikNormal), 3);
    EXPECT_EQ(tree.GetNodeImageIndex(findNode(tree, "N1"), -1, ikState), 9);
}

TEST(VirtualTree, MultiLineNodesGrow)
{
    TcrTreeView tree;
    wireTree(tree);
    TStringTreeOptions& o = tree.TreeOptions();
    // Without variable node heights the rows would share one height and the long text could not
    // make its row taller.
    o.SetMiscOptions(o.MiscOptions() + toVariableNodeHeight);
    addColumn(tree, "Popis", 80);
    addItems(tree, nullptr, {{"krátký"}, {"velmi dlouhý popis nehody na křižovatce, který se do sloupce nevejde"}});
    // Only the last node is multi-line. Its text is far wider than the 80 px column and has to
    // wrap.
    tree.SetMultiLine(tree.GetLast(), true);
    tree.resize(200, 300);
    tree.show();
    QApplication::processEvents();
    const int single = tree.GetDisplayRect(tree.GetFirst(), 0).height();
    EXPECT_EQ(single, 19);
    // More than twice the default height of 19 px, so the row must exceed 38 px. The exact height
    // depends on the font and is left open.
    EXPECT_GT(tree.GetDisplayRect(tree.GetLast(), 0).height(), 2 * single);
}

} // namespace

namespace {

TEST(VirtualTree, AutoSizeColumnTakesTheRestOfTheWidth)
{
    TcrTreeView tree;
    tree.Header().SetOptions(tree.Header().Options() + hoVisible + hoAutoResize);
    // The index is set while there is no column yet and has to take hold once the second one is
    // added.
    tree.Header().SetAutoSizeIndex(1);
    for (const char* c : {"A", "B", "C"})
        addColumn(tree, c, 100);
    tree.resize(500, 200);
    tree.show();
    QApplication::processEvents();
    QHeaderView* h = tree.header();
    EXPECT_EQ(h->sectionSize(0), 100);
    EXPECT_EQ(h->sectionSize(2), 100);
    // The two other columns keep their 100 px each, and the second takes what is left of the
    // viewport.
    EXPECT_EQ(h->sectionSize(1), tree.viewport()->width() - 200);
    // A fixed column cannot be resized by the user; the others can.
    TVirtualTreeColumn* c = tree.Header().Columns().Items(2);
    // Takes one option out of the set and keeps the others. The header has to follow at once,
    // without being shown again.
    c->SetOptions(c->Options() - coResizable);
    EXPECT_EQ(h->sectionResizeMode(2), QHeaderView::Fixed);
    EXPECT_EQ(h->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(h->sectionResizeMode(1), QHeaderView::Stretch);
}

TEST(VirtualTree, InitNodeMayExpandAndSelect)
{
    TcrTreeView tree;
    tree.OnInitNode = [](TCustomVirtualStringTree*, PVirtualNode Parent, PVirtualNode Node,
                         TVirtualNodeInitStates& States) {
        // Index counts among siblings, so the test for a null Parent is needed: the second child
        // below this node has index 1 too and would otherwise also ask for children.
        if (!Parent && Node->Index == 1)
            States += TVirtualNodeInitStates{ivsHasChildren, ivsExpanded, ivsSelected};
    };
    tree.OnInitChildren = [](TCustomVirtualStringTree*, PVirtualNode, int& Count) { Count = 2; };
    tree.SetRootNodeCount(3);
    tree.resize(200, 200);
    tree.show();
    QApplication::processEvents();
    QApplication::processEvents();
    // Taken straight from the root's children, because GetFirst and its like could initialise
    // nodes themselves. The states checked below should come from showing the tree.
    PVirtualNode second = tree.RootNode()->Children[1].get();
    EXPECT_TRUE(tree.Expanded(second));
    EXPECT_TRUE(tree.Selected(second));
    EXPECT_EQ(second->ChildCount(), 2);
    // The first row was initialised without any state, so it must not have gained children from
    // its neighbour.
    EXPECT_FALSE(tree.HasChildren(tree.GetFirst()));
}

} // namespace

namespace {

// Check boxes follow the header's main column: shown, clickable and toggled
// there, nowhere else.
TEST(VirtualTree, CheckBoxesSitInTheMainColumn)
{
    TcrTreeView tree;
    wireTree(tree);
    addColumn(tree, "Obec", 120);
    addColumn(tree, "Vybrat", 60);
    tree.Header().SetOptions(tree.Header().Options() + hoVisible);
    TStringTreeOptions& o = tree.TreeOptions();
    o.SetMiscOptions(o.MiscOptions() + toCheckSupport);
    addItems(tree, nullptr, flat(3));
    for (PVirtualNode n = tree.GetFirst(); n; n = tree.GetNext(n))
        tree.SetCheckType(n, ctCheckBox);
    std::vector<QString> toggled;
    tree.OnChecked = [&](TCustomVirtualStringTree* Sender, PVirtualNode Node) {
        toggled.push_back(nodeText(Sender, Node));
    };
    PVirtualNode n1 = findNode(tree, "N1");
    TVirtualTreeModel* model = tree.TreeModel();
    // Asks the model for the flags of N1, which decide whether the view lets the user toggle a box
    // in that column.
    const auto checkable = [&](int Column) {
        return model->flags(tree.IndexOf(n1, Column)).testFlag(Qt::ItemIsUserCheckable);
    };
    EXPECT_TRUE(checkable(0));
    EXPECT_FALSE(checkable(1));

    // Moving the main column takes the box along: column 0 loses its flag and its check state,
    // column 1 gains both.
    tree.Header().SetMainColumn(1);
    EXPECT_EQ(tree.Header().MainColumn(), 1);
    EXPECT_FALSE(checkable(0));
    EXPECT_TRUE(checkable(1));
    EXPECT_FALSE(model->data(tree.IndexOf(n1, 0), Qt::CheckStateRole).isValid());
    EXPECT_EQ(model->data(tree.IndexOf(n1, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // A check sent to another column changes nothing.
    EXPECT_FALSE(model->setData(tree.IndexOf(n1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(tree.CheckState(n1), csUncheckedNormal);
    EXPECT_TRUE(toggled.empty());

    // A real click on the box of the second column toggles the node.
    tree.resize(300, 200);
    tree.show();
    QApplication::processEvents();
    const QRect cell = tree.visualRect(tree.IndexOf(n1, 1));
    // Asks the style where it draws the indicator instead of assuming a position, so the click
    // hits the box under any style. The feature flag has to be set, since the layout reserves room
    // for a box only then.
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = cell;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_EQ(tree.CheckState(n1), csCheckedNormal);
    // Exactly one entry, from the real click.
    EXPECT_EQ(toggled, (std::vector<QString>{u("N1")}));
    EXPECT_EQ(model->data(tree.IndexOf(n1, 1), Qt::CheckStateRole).toInt(), Qt::Checked);

    // A main column that the header does not have leaves the boxes in the first.
    tree.Header().SetMainColumn(5);
    EXPECT_TRUE(checkable(0));
    EXPECT_FALSE(checkable(1));
}

TEST(VirtualTree, PaintHooksSeeEveryCellAndRow)
{
    TcrTreeView tree;
    wireTree(tree);
    addColumn(tree, "A", 80);
    addColumn(tree, "B", 80);
    tree.Header().SetOptions(tree.Header().Options() + hoVisible);
    addItems(tree, nullptr, flat(3));
    std::map<QString, int> cells;
    std::vector<QString> rows;
    tree.OnBeforeCellPaint = [&](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node, int Column,
                                 const QRect& CellRect) {
        // The key is the text followed by the column, so "N01" is node N0 in column 1. A missing
        // key starts from zero.
        ++cells[nodeText(Sender, Node) + QString::number(Column)];
        // The background painted here stays under the text.
        if (nodeText(Sender, Node) == u("N2"))
            Canvas.fillRect(CellRect, QColor(0xB9, 0xDC, 0xFF));
    };
    tree.OnAfterItemPaint = [&](TCustomVirtualStringTree* Sender, QPainter&, PVirtualNode Node, const QRect& ItemRect) {
        rows.push_back(nodeText(Sender, Node));
        // The rectangle spans the whole row, not one cell: two columns of 80 px make at least 160.
        EXPECT_GE(ItemRect.width(), 160);
    };
    tree.resize(300, 200);
    // Grabs the whole tree with its header, so viewport positions have to be mapped to the tree
    // before a pixel is read.
    const QImage image = tree.grab().toImage();
    // At least once per cell, as the view is free to paint more often. Looking up a cell that was
    // not painted gives 0 and fails.
    for (const char* cell : {"N00", "N01", "N10", "N11", "N20", "N21"})
        EXPECT_GE(cells[u(cell)], 1) << cell;
    EXPECT_NE(std::find(rows.begin(), rows.end(), u("N0")), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), u("N2")), rows.end());
    const QRect r2 = tree.visualRect(tree.IndexOf(findNode(tree, "N2"), 1));
    // 3 px from the right edge of the 80 px cell, beyond the short text, where the colour filled
    // in by the hook must still show.
    const QPoint at = tree.viewport()->mapTo(&tree, QPoint(r2.right() - 3, r2.center().y()));
    // The image is in device pixels and the point in logical ones, so on a scaled screen it has to
    // be multiplied by the ratio.
    EXPECT_EQ(image.pixelColor(at * image.devicePixelRatio()), QColor(0xB9, 0xDC, 0xFF));
}

TEST(VirtualTree, NodeHintIsTheCellsToolTip)
{
    TcrTreeView tree;
    tree.SetRootNodeCount(2);
    QList<int> columns;
    tree.OnGetHint = [&](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, QString& Hint) {
        // Logged before the node is tested, so the asks for both rows are counted.
        columns << Column;
        if (Node == Sender->GetFirst())
            Hint = u("první řádek");
    };
    PVirtualNode first = tree.GetFirst();
    EXPECT_EQ(tree.TreeModel()->data(tree.IndexOf(first), Qt::ToolTipRole).toString(), u("první řádek"));
    // An empty hint shows no tool tip at all.
    EXPECT_FALSE(tree.TreeModel()->data(tree.IndexOf(tree.GetNext(first)), Qt::ToolTipRole).isValid());
    // One ask for each row, and column -1 because the tree has no header columns.
    EXPECT_EQ(columns, (QList<int>{-1, -1}));
    // Without the hook the model must give no tool tip and must not call the empty function.
    tree.OnGetHint = nullptr;
    EXPECT_FALSE(tree.TreeModel()->data(tree.IndexOf(first), Qt::ToolTipRole).isValid());
}

} // namespace

} // namespace treeviewtest
