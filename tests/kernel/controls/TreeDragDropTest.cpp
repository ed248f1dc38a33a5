// Dragging rows inside a tree with the mouse, as a user does it: a press on
// a row, moves over the viewport and the release over a target row, with the
// drop mark the tree draws meanwhile.
#include "kernel/controls/CrTreeView.h"
#include "TreeTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace treedragdroptest {

using karbo::test::addItems;
using karbo::test::nodeText;
using karbo::test::TTreeItem;
using karbo::test::wireTree;

QString u(const char* s) { return QString::fromUtf8(s); }

using karbo::test::treeOrder;

// Places within a row at which the pointer is put: one pixel inside the upper edge, the middle,
// and one pixel inside the lower edge. The tree is expected to turn them into dmAbove, dmOnNode
// and dmBelow.
enum TWhere { wAbove, wOn, wBelow };

// A group may not go into its own subtree.
class TRuleTree : public TcrTreeView
{
protected:
    // Refuses a target that is itself selected or lies beneath a selected node, before the base
    // class is asked. With B dragged onto B2, B2 has B as a parent and the answer is false.
    // Without this a group could be moved into itself.
    bool DoDragOver(QObject* Source, PVirtualNode Target, TDropMode Mode) override
    {
        for (PVirtualNode n : GetSortedSelection(false))
            if (Target == n || HasAsParent(Target, n))
                return false;
        return TcrTreeView::DoDragOver(Source, Target, Mode);
    }
};

// Holds a tree that starts in the order A B B1 B2 C D, with handlers that count, record and, on
// request, refuse. The test sets the refusals first, then calls DragTo, checks the state during
// the drag, and ends it with Release.
class TreeDrag : public testing::Test
{
protected:
    void SetUp() override
    {
        Tree.resize(300, 240);
        Tree.SetDefaultNodeHeight(20);
        wireTree(Tree);
        addItems(Tree, nullptr,
                 {TTreeItem("A"), TTreeItem("B", {TTreeItem("B1"), TTreeItem("B2")}), TTreeItem("C"),
                  TTreeItem("D")});
        // B1 and B2 must be visible, because the pointer positions are computed from the
        // rectangles of the rows.
        Tree.SetExpanded(Row("B"), true);
        Tree.OnDragAllowed = [this](TCustomVirtualStringTree*, PVirtualNode Node) {
            ++Asked;
            return nodeText(&Tree, Node) != RefusedDrag;
        };
        // Records the mode before deciding, so OverModes also contains the questions that were
        // answered with a refusal.
        Tree.OnDragOver = [this](TCustomVirtualStringTree* Sender, QObject* Source, PVirtualNode Target,
                                 TDropMode Mode) {
            EXPECT_EQ(Source, Sender);
            OverModes.push_back(Mode);
            return nodeText(&Tree, Target) != RefusedTarget;
        };
        // The move is made by this handler. Drops therefore tells whether a drop arrived, and the
        // tree order tells what MoveSelection did with it.
        Tree.OnDragDrop = [this](TCustomVirtualStringTree*, PVirtualNode Target, TDropMode Mode) {
            Drops.push_back(Mode);
            Tree.MoveSelection(Target, Mode, false);
        };
        // The tree is shown and its events processed so that the rows are laid out before a test
        // asks for their rectangles.
        Tree.show();
        QCoreApplication::processEvents();
    }
    PVirtualNode Row(const char* Text) { return karbo::test::findNode(Tree, u(Text)); }
    // In viewport coordinates, the same ones the mouse events below are sent in.
    QRect RowRect(const char* Text) { return Tree.visualRect(Tree.IndexOf(Row(Text), 0)); }
    // For a row from y 40 to 59 this gives 41 for above, 49 for on and 58 for below.
    static QPoint PointIn(const QRect& R, TWhere Where)
    {
        const int x = R.left() + 20;
        switch (Where) {
        case wAbove:
            return QPoint(x, R.top() + 1);
        case wBelow:
            return QPoint(x, R.bottom() - 1);
        case wOn:
            break;
        }
        return QPoint(x, R.center().y());
    }
    // Presses on From's row and moves onto the place in To's row; the
    // release is left to the caller.
    void DragTo(const char* From, const char* To, TWhere Where)
    {
        // Moves the press from the middle of the row to about 20 pixels from its left end, near
        // the column that PointIn uses.
        const QPoint start = RowRect(From).center() - QPoint(RowRect(From).width() / 2 - 20, 0);
        QTest::mousePress(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // The first move has to exceed the start distance, or it would still count as part of a
        // click: with a distance of 10 it goes 12 pixels down. The second move then picks the
        // target.
        QTest::mouseMove(Tree.viewport(), start + QPoint(0, QApplication::startDragDistance() + 2));
        QTest::mouseMove(Tree.viewport(), PointIn(RowRect(To), Where));
    }
    void Release(const char* To, TWhere Where)
    {
        QTest::mouseRelease(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, PointIn(RowRect(To), Where));
        QCoreApplication::processEvents();
    }
    QImage Render()
    {
        QImage image(Tree.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        Tree.viewport()->render(&image);
        return image;
    }

    TRuleTree Tree;
    // Matches no caption, so by default nothing is refused.
    QString RefusedDrag = QStringLiteral("none");
    QString RefusedTarget = QStringLiteral("none");
    int Asked = 0;
    std::vector<TDropMode> OverModes;
    std::vector<TDropMode> Drops;
};

struct TDropCase
{
    const char* Name;
    const char* From;
    const char* To;
    TWhere Where;
    const char* RefusedDrag;
    const char* RefusedTarget;
    // Modes that OnDragDrop is expected to receive, in order; empty if the drop must not reach it.
    std::vector<TDropMode> Drops;
    // The whole tree after the release, children following their parent. A refused drag must leave
    // the starting order.
    const char* Order;
};

void PrintTo(const TDropCase& c, std::ostream* os) { *os << c.Name; }

class TreeDrops : public TreeDrag, public testing::WithParamInterface<TDropCase>
{
};

TEST_P(TreeDrops, MoveAsTheDropModeSays)
{
    const TDropCase& c = GetParam();
    // Both refusals are set before the mouse moves, since the handlers read them while the drag is
    // running.
    RefusedDrag = u(c.RefusedDrag);
    RefusedTarget = u(c.RefusedTarget);
    DragTo(c.From, c.To, c.Where);
    Release(c.To, c.Where);
    EXPECT_EQ(Drops, c.Drops);
    EXPECT_EQ(treeOrder(Tree), u(c.Order));
    // The drag state must be gone after every release, whether the drop was accepted or refused.
    EXPECT_FALSE(Tree.IsDragging());
    EXPECT_EQ(Tree.DropTargetNode(), nullptr);
}

// Dropping on a node depends on the direction: A dragged down onto C lands after it, D dragged up
// onto A lands before it. Above and below do not depend on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeDrops,
    testing::Values(TDropCase{"AboveC", "A", "C", wAbove, "", "", {dmAbove}, "B B1 B2 A C D"},
                    TDropCase{"OnCAfterIt", "A", "C", wOn, "", "", {dmOnNode}, "B B1 B2 C A D"},
                    TDropCase{"BelowC", "A", "C", wBelow, "", "", {dmBelow}, "B B1 B2 C A D"},
                    TDropCase{"OnABeforeIt", "D", "A", wOn, "", "", {dmOnNode}, "D A B B1 B2 C"},
                    TDropCase{"BelowA", "D", "A", wBelow, "", "", {dmBelow}, "A D B B1 B2 C"},
                    TDropCase{"RefusedByDragOver", "A", "C", wOn, "", "C", {}, "A B B1 B2 C D"},
                    TDropCase{"RefusedByDragAllowed", "D", "A", wOn, "D", "", {}, "A B B1 B2 C D"},
                    TDropCase{"GroupOntoItsOwnChild", "B", "B2", wBelow, "", "", {}, "A B B1 B2 C D"}));

TEST_F(TreeDrag, ARefusedDragNeverAsksForATarget)
{
    RefusedDrag = u("D");
    DragTo("D", "A", wOn);
    EXPECT_FALSE(Tree.IsDragging());
    EXPECT_TRUE(OverModes.empty());
    Release("A", wOn);
    // The refusal holds for the whole gesture: two moves and a release ask OnDragAllowed just
    // once.
    EXPECT_EQ(Asked, 1);
}

TEST_F(TreeDrag, TheDropModeFollowsThePointer)
{
    DragTo("A", "C", wAbove);
    EXPECT_TRUE(Tree.IsDragging());
    EXPECT_EQ(Tree.DropTargetNode(), Row("C"));
    EXPECT_EQ(Tree.DropMode(), dmAbove);
    // The pointer stays in the row of C and the button stays down, so only the height within the
    // row can change the mode.
    QTest::mouseMove(Tree.viewport(), PointIn(RowRect("C"), wOn));
    EXPECT_EQ(Tree.DropMode(), dmOnNode);
    QTest::mouseMove(Tree.viewport(), PointIn(RowRect("C"), wBelow));
    EXPECT_EQ(Tree.DropMode(), dmBelow);
    EXPECT_TRUE(Tree.DropAccepted());
    Release("C", wBelow);
}

struct TMarkCase
{
    const char* Name;
    TWhere Where;
    // When false, the drag still runs and has a target, but no mark may be drawn for it.
    bool ShowDropmark;
};

void PrintTo(const TMarkCase& c, std::ostream* os) { *os << c.Name; }

class TreeDropMarks : public TreeDrag, public testing::WithParamInterface<TMarkCase>
{
};

TEST_P(TreeDropMarks, AreDrawnWhereTheDropGoes)
{
    const TMarkCase& c = GetParam();
    TVTPaintOptions paint = Tree.TreeOptions().PaintOptions();
    if (c.ShowDropmark)
        paint.Include(toShowDropmark);
    else
        paint.Exclude(toShowDropmark);
    // The set was changed in a local variable, so it takes effect only when handed back to the
    // tree.
    Tree.TreeOptions().SetPaintOptions(paint);
    DragTo("A", "C", c.Where);
    ASSERT_TRUE(Tree.IsDragging());
    const QImage image = Render();
    const QRgb mark = Tree.palette().color(QPalette::Highlight).rgb();
    const QRect r = RowRect("C");
    const int x = Tree.viewport()->width() - 3; // beyond the text
    const bool above = c.ShowDropmark && c.Where == wAbove;
    const bool below = c.ShowDropmark && c.Where == wBelow;
    const bool on = c.ShowDropmark && c.Where == wOn;
    // Above and below are bars two pixels thick inside the row's edge. On is a frame one pixel
    // thick, so it shows at the top, the bottom and x 0 but not on the second line. The middle of
    // the row stays free in all three.
    EXPECT_EQ(image.pixel(x, r.top()) == mark, above || on);
    EXPECT_EQ(image.pixel(x, r.top() + 1) == mark, above);
    EXPECT_EQ(image.pixel(x, r.bottom()) == mark, below || on);
    EXPECT_EQ(image.pixel(x, r.bottom() - 1) == mark, below);
    EXPECT_EQ(image.pixel(0, r.center().y()) == mark, on);
    EXPECT_FALSE(image.pixel(x, r.center().y()) == mark);
    Release("C", c.Where);
    // Gone after the drop.
    EXPECT_NE(Render().pixel(x, RowRect("C").top() + 1), mark);
}

INSTANTIATE_TEST_SUITE_P(Cases, TreeDropMarks,
                         testing::Values(TMarkCase{"Above", wAbove, true}, TMarkCase{"On", wOn, true},
                                         TMarkCase{"Below", wBelow, true}, TMarkCase{"AboveHidden", wAbove, false},
                                         TMarkCase{"OnHidden", wOn, false}, TMarkCase{"BelowHidden", wBelow, false}));

TEST_F(TreeDrag, ACollapsedTargetOpensWhileThePointerRestsOnIt)
{
    for (const bool autoExpand : {false, true}) {
        // Collapsed again in each round, so that both start from the same state.
        Tree.SetExpanded(Row("B"), false);
        TVTAutoOptions options = Tree.TreeOptions().AutoOptions();
        if (autoExpand)
            options.Include(toAutoDropExpand);
        else
            options.Exclude(toAutoDropExpand);
        Tree.TreeOptions().SetAutoOptions(options);
        // With no delay the opening is due as soon as events are processed, so the few rounds
        // below suffice without waiting.
        Tree.SetAutoExpandDelay(0);
        DragTo("A", "B", wOn);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(Tree.Expanded(Row("B")), autoExpand);
        // Refused only now, after the expansion was checked, so that the release moves nothing and
        // the second round finds the same tree.
        RefusedTarget = u("B");
        Release("B", wOn);
        RefusedTarget = u("none");
    }
    EXPECT_TRUE(Drops.empty());
}

TEST_F(TreeDrag, AClickWithoutMovingSelectsAndDropsNothing)
{
    const QPoint p = RowRect("C").center();
    // Press and release fall on the same point, so the start distance is never reached and no drag
    // begins.
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_TRUE(Tree.Selected(Row("C")));
    EXPECT_FALSE(Tree.IsDragging());
    EXPECT_TRUE(Drops.empty());
}

} // namespace treedragdroptest
