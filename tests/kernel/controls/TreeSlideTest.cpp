// Rows that slide through a window of a longer list, and rows added at once:
// what the nodes hold afterwards, what the view is told and what it shows.
#include "TreeTestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace treeslidetest {

using namespace karbo::test;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Wraps each text as a TTreeItem in a std::any, because nodeText asks the node for data of exactly
// that type.
std::vector<std::any> items(std::initializer_list<const char*> Texts)
{
    std::vector<std::any> r;
    for (const char* t : Texts)
        r.emplace_back(TTreeItem(t));
    return r;
}

QStringList texts(TcrTreeView& Tree, const std::vector<PVirtualNode>& Nodes)
{
    QStringList r;
    for (PVirtualNode n : Nodes)
        r << nodeText(&Tree, n);
    return r;
}

// What the view reads through its model, row by row.
QString viewOrder(TcrTreeView& Tree)
{
    QStringList r;
    for (int i = 0; i < Tree.model()->rowCount(); ++i)
        r << Tree.model()->index(i, 0).data().toString();
    return r.join(QLatin1Char(' '));
}

// A shown one-column tree of N0 … N5 that records the texts of freed nodes
// and every structural signal of its model.
class TreeSlide : public testing::Test
{
protected:
    // The hooks are set before the rows are added, and the spies are made last, so that filling
    // and showing the tree leaves their counts at zero.
    void SetUp() override
    {
        wireTree(tree);
        // The text is read while the node is being freed, so this also checks that its data is
        // still there at that moment. The list keeps the order of freeing.
        tree.OnFreeNode = [this](TCustomVirtualStringTree*, PVirtualNode Node) {
            freed << nodeText(&tree, Node);
        };
        addItems(tree, nullptr, {"N0", "N1", "N2", "N3", "N4", "N5"});
        tree.resize(300, 400);
        tree.show();
        QApplication::processEvents();
        QAbstractItemModel* m = tree.model();
        // The order counts: rowsInserted comes first, and a later test reads it as structural[0].
        for (const char* s : {SIGNAL(rowsInserted(QModelIndex, int, int)), SIGNAL(rowsRemoved(QModelIndex, int, int)),
                              SIGNAL(rowsMoved(QModelIndex, int, int, QModelIndex, int)),
                              SIGNAL(layoutChanged(QList<QPersistentModelIndex>, QAbstractItemModel::LayoutChangeHint)),
                              SIGNAL(modelReset())})
            structural.push_back(std::make_unique<QSignalSpy>(m, s));
        changed = std::make_unique<QSignalSpy>(m, SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>)));
    }
    // Zero means that the view was told of no inserted, removed or moved row, no new layout and no
    // reset.
    int structuralSignals() const
    {
        int n = 0;
        for (const auto& s : structural)
            n += int(s->count());
        return n;
    }
    // Gives the node at a place among the top-level rows. Index must be below their number, and
    // the pointer stays owned by the tree.
    PVirtualNode row(int Index) { return tree.RootNode()->Children[size_t(Index)].get(); }

    TcrTreeView tree;
    QStringList freed;
    std::vector<std::unique_ptr<QSignalSpy>> structural;
    std::unique_ptr<QSignalSpy> changed;
};

TEST_F(TreeSlide, ForwardDropsTheFirstRowsAndKeepsEveryHandleOnItsRow)
{
    // Handles taken before the slide, to tell afterwards whether a node moved or just its content
    // did.
    PVirtualNode third = row(2), last = row(5);
    tree.SetCheckType(row(3), ctCheckBox);
    tree.SetCheckState(row(3), csCheckedNormal);
    tree.SetFocusedNode(last);
    tree.SetSelected(last, true);
    // Setting the check box, focus and selection may report changed data as well, and the count
    // below is for the slide alone.
    changed->clear();

    const std::vector<PVirtualNode> added = tree.SlideChildren(nullptr, items({"A", "B"}), true);

    // One order is read from the nodes, the other through the model; both have to agree after the
    // slide.
    EXPECT_EQ(treeOrder(tree), u("N2 N3 N4 N5 A B"));
    EXPECT_EQ(viewOrder(tree), u("N2 N3 N4 N5 A B"));
    EXPECT_EQ(texts(tree, added), QStringList({u("A"), u("B")}));
    // The returned handles are the last two places of the list, now filled with A and B.
    EXPECT_EQ(added, std::vector<PVirtualNode>({row(4), row(5)}));
    EXPECT_EQ(freed, QStringList({u("N0"), u("N1")}));
    // Handles are places: the third row now shows what was the fifth.
    EXPECT_EQ(row(2), third);
    EXPECT_EQ(nodeText(&tree, third), u("N4"));
    // The check box went with its row's content; the new rows have none.
    EXPECT_EQ(tree.CheckType(row(1)), ctCheckBox);
    EXPECT_EQ(tree.CheckState(row(1)), csCheckedNormal);
    EXPECT_EQ(tree.CheckType(row(3)), ctNone);
    EXPECT_EQ(tree.CheckType(row(5)), ctNone);
    // The focus and the selection stay on the last row, which shows B.
    EXPECT_EQ(tree.FocusedNode(), last);
    EXPECT_TRUE(tree.Selected(last));
    EXPECT_EQ(tree.SelectedCount(), 1);
    EXPECT_EQ(tree.Text(tree.FocusedNode(), -1), u("B"));
    // The view heard of changed data only and still finds its rows.
    EXPECT_EQ(structuralSignals(), 0);
    // One dataChanged stands for the whole slide, not one for each row.
    EXPECT_EQ(changed->count(), 1);
    QApplication::processEvents();
    // Goes from node to rectangle and back to the node, which works only if the view's geometry
    // still matches the model.
    const QRect r = tree.visualRect(tree.IndexOf(row(4)));
    EXPECT_EQ(tree.NodeOf(tree.indexAt(r.center())), row(4));
}

TEST_F(TreeSlide, BackwardDropsTheLastRowsAndPutsTheNewOnesFirstInOrder)
{
    const std::vector<PVirtualNode> added = tree.SlideChildren(nullptr, items({"X", "Y", "Z"}), false);
    EXPECT_EQ(treeOrder(tree), u("X Y Z N0 N1 N2"));
    EXPECT_EQ(viewOrder(tree), u("X Y Z N0 N1 N2"));
    EXPECT_EQ(added, std::vector<PVirtualNode>({row(0), row(1), row(2)}));
    // Rows leave from the end backwards, N5 first, while the new ones keep the order in which they
    // were given.
    EXPECT_EQ(freed, QStringList({u("N5"), u("N4"), u("N3")}));
    EXPECT_EQ(structuralSignals(), 0);
    // Sliding back by the whole window replaces every row.
    tree.SlideChildren(nullptr, items({"P0", "P1", "P2", "P3", "P4", "P5"}), false);
    EXPECT_EQ(treeOrder(tree), u("P0 P1 P2 P3 P4 P5"));
    // Three rows from the first slide and six from this one make nine.
    EXPECT_EQ(freed.size(), 9);
    EXPECT_EQ(tree.RootNodeCount(), 6);
}

TEST_F(TreeSlide, MoreRowsThanThereAreReplaceTheWholeList)
{
    PVirtualNode n0 = row(0);
    // Seven rows do not fit into six places, so here the view does hear of structural changes and
    // the first place gets a new node.
    tree.SlideChildren(nullptr, items({"A", "B", "C", "D", "E", "F", "G"}), true);
    EXPECT_EQ(treeOrder(tree), u("A B C D E F G"));
    EXPECT_EQ(viewOrder(tree), u("A B C D E F G"));
    EXPECT_EQ(freed.size(), 6);
    EXPECT_GT(structuralSignals(), 0);
    EXPECT_NE(row(0), n0);
}

TEST_F(TreeSlide, RowsWithChildrenAreAddedAndDeletedAsNodes)
{
    addItems(tree, row(3), {"C0", "C1"});
    tree.SetExpanded(row(3), true);
    PVirtualNode n3 = row(3);
    // Adding C0 and C1 already raised rowsInserted, which must not count for the slide.
    for (auto& s : structural)
        s->clear();
    tree.SlideChildren(nullptr, items({"A", "B"}), true);
    EXPECT_EQ(treeOrder(tree), u("N2 N3 C0 C1 N4 N5 A B"));
    // The model is asked for its top-level rows, so C0 and C1 are missing here though treeOrder
    // lists them.
    EXPECT_EQ(viewOrder(tree), u("N2 N3 N4 N5 A B"));
    // The node keeps its content and its children; the view its expansion.
    EXPECT_EQ(row(1), n3);
    EXPECT_EQ(n3->ChildCount(), 2);
    EXPECT_TRUE(tree.Expanded(n3));
    EXPECT_EQ(freed, QStringList({u("N0"), u("N1")}));
    EXPECT_GT(structuralSignals(), 0);
}

TEST_F(TreeSlide, NewRowsThatGetChildrenOnInitShowThem)
{
    tree.OnInitNode = [](TCustomVirtualStringTree* Sender, PVirtualNode, PVirtualNode Node,
                         TVirtualNodeInitStates& States) {
        const auto* t = Sender->GetNodeData<TTreeItem>(Node);
        // Only the node with the text P asks for children. The two made below it by count carry no
        // TTreeItem, which is why t is tested first.
        if (t && t->Text == u("P"))
            States.Include(ivsHasChildren);
    };
    tree.OnInitChildren = [](TCustomVirtualStringTree*, PVirtualNode, int& Count) { Count = 2; };
    const std::vector<PVirtualNode> added = tree.SlideChildren(nullptr, items({"P"}), true);
    PVirtualNode p = added.front();
    // The place that P takes over was in use before, so the slide has to run OnInitNode for the
    // new content; otherwise P would show no children.
    EXPECT_TRUE(tree.model()->hasChildren(tree.IndexOf(p)));
    tree.SetExpanded(p, true);
    QApplication::processEvents();
    ASSERT_EQ(p->ChildCount(), 2);
    EXPECT_TRUE(tree.isExpanded(tree.IndexOf(p)));
    EXPECT_TRUE(tree.visualRect(tree.IndexOf(p->Children[1].get())).isValid());
}

TEST_F(TreeSlide, AnEditOfTheSlidingRowsIsCancelled)
{
    tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() + TVTMiscOptions{toEditable});
    int written = 0;
    tree.OnNewText = [&](TCustomVirtualStringTree*, PVirtualNode, int, const QString&) { ++written; };
    // The edit is on N4. After a slide by one that place shows N5, so accepting the text would
    // write it to the wrong row.
    ASSERT_TRUE(tree.EditNode(row(4), -1));
    ASSERT_TRUE(tree.IsEditing());
    tree.SlideChildren(nullptr, items({"A"}), true);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(written, 0);
    EXPECT_EQ(treeOrder(tree), u("N1 N2 N3 N4 N5 A"));
}

TEST_F(TreeSlide, NothingToSlideChangesNothing)
{
    // An empty list returns no handles, frees nothing and does not even report changed data.
    EXPECT_TRUE(tree.SlideChildren(nullptr, {}, true).empty());
    EXPECT_EQ(treeOrder(tree), u("N0 N1 N2 N3 N4 N5"));
    EXPECT_EQ(changed->count(), 0);
    EXPECT_TRUE(freed.isEmpty());
}

TEST_F(TreeSlide, AddedChildrenHoldTheirDataWhenTheViewHearsOfThem)
{
    QStringList seen;
    // Reads the texts inside the signal, so a node whose data came after rowsInserted would show
    // up empty. It looks at top-level rows whatever the parent is, hence seen is checked before D
    // goes under N0.
    QObject::connect(tree.model(), &QAbstractItemModel::rowsInserted, &tree,
                     [&](const QModelIndex&, int First, int Last) {
                         for (int i = First; i <= Last; ++i)
                             seen << nodeText(&tree, row(i));
                     });
    const std::vector<PVirtualNode> added = tree.AddChildren(nullptr, items({"A", "B", "C"}));
    EXPECT_EQ(seen, QStringList({u("A"), u("B"), u("C")}));
    // Three rows added at once are announced by a single rowsInserted.
    EXPECT_EQ(structural[0]->count(), 1);
    EXPECT_EQ(texts(tree, added), QStringList({u("A"), u("B"), u("C")}));
    EXPECT_EQ(viewOrder(tree), u("N0 N1 N2 N3 N4 N5 A B C"));
    // Under a node whose children were never made, those are made first.
    int asked = 0;
    tree.OnInitChildren = [&](TCustomVirtualStringTree*, PVirtualNode, int& Count) {
        ++asked;
        Count = 1;
    };
    PVirtualNode parent = row(0);
    // Marks the node as having children without making them. AddChildren then has to ask for the
    // count first: one child from the hook, then D as the second, at index 1.
    tree.SetHasChildren(parent, true);
    tree.AddChildren(parent, items({"D"}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(nodeText(&tree, parent->Children[1].get()), u("D"));
}

} // namespace

} // namespace treeslidetest
