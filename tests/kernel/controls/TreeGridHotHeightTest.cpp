// The tree's grid lines and hot row as they are rendered, and row heights
// changed with the mouse on a row's lower edge.
#include "kernel/controls/CrTreeView.h"
#include "TreeTestSupport.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace treegridhotheighttest {

using karbo::test::addItems;
using karbo::test::nodeText;
using karbo::test::TTreeItem;
using karbo::test::wireTree;

QString u(const char* s) { return QString::fromUtf8(s); }

// Shows three rows 20 pixels high under two columns 120 pixels wide. The fixed sample points of
// the tests, such as x 60 and 180, rely on these sizes.
class TreeLook : public testing::Test
{
protected:
    void SetUp() override
    {
        Tree.resize(320, 200);
        for (const char* caption : {"Název", "Hodnota"})
            karbo::test::addColumn(Tree, u(caption), 120);
        Tree.Header().SetOptions(Tree.Header().Options() + hoVisible);
        Tree.SetDefaultNodeHeight(20);
        wireTree(Tree);
        addItems(Tree, nullptr,
                 {TTreeItem("Alfa", {}, u("1")), TTreeItem("Beta", {}, u("2")), TTreeItem("Gama", {}, u("3"))});
        Tree.show();
        QCoreApplication::processEvents();
    }
    PVirtualNode Row(const char* Text) { return karbo::test::findNode(Tree, u(Text)); }
    QRect RowRect(const char* Text) { return Tree.visualRect(Tree.IndexOf(Row(Text), 0)); }
    // Adds to the options already set and takes none away, so the tree's defaults stay in force.
    void SetPaint(std::initializer_list<TVTPaintOption> Add)
    {
        TVTPaintOptions paint = Tree.TreeOptions().PaintOptions();
        for (TVTPaintOption o : Add)
            paint.Include(o);
        Tree.TreeOptions().SetPaintOptions(paint);
    }
    void SetMisc(std::initializer_list<TVTMiscOption> Add)
    {
        TVTMiscOptions misc = Tree.TreeOptions().MiscOptions();
        for (TVTMiscOption o : Add)
            misc.Include(o);
        Tree.TreeOptions().SetMiscOptions(misc);
    }
    QImage Render()
    {
        QImage image(Tree.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        Tree.viewport()->render(&image);
        return image;
    }
    // The x of the last pixel that belongs to the column. A column that starts at 0 and is 120
    // wide gives 119, the next one 239.
    int ColumnBorder(int Column)
    {
        return Tree.header()->sectionViewportPosition(Column) + Tree.header()->sectionSize(Column) - 1;
    }

    TcrTreeView Tree;
};

struct TGridCase
{
    const char* Name;
    std::vector<TVTPaintOption> Options;
    bool Horizontal;
    bool Vertical;
    // Whether the vertical lines go on below the last row, down the empty part of the viewport.
    bool Full;
};

void PrintTo(const TGridCase& c, std::ostream* os) { *os << c.Name; }

class TreeGridLines : public TreeLook, public testing::WithParamInterface<TGridCase>
{
};

TEST_P(TreeGridLines, AreDrawnInGrey)
{
    const TGridCase& c = GetParam();
    TVTPaintOptions paint = Tree.TreeOptions().PaintOptions();
    for (TVTPaintOption o : c.Options)
        paint.Include(o);
    Tree.TreeOptions().SetPaintOptions(paint);
    // Both rendering and measuring come after the options are set, as the picture depends on them.
    const QImage image = Render();
    const QRgb grey = QColor(128, 128, 128).rgb();
    const QRect beta = RowRect("Beta");
    const QRect gama = RowRect("Gama");
    // The row's lower edge, in both columns.
    EXPECT_EQ(image.pixel(60, beta.bottom()) == grey, c.Horizontal);
    // x 60 and 180 are the middles of the two columns, away from the vertical lines, so grey here
    // can only come from the horizontal one.
    EXPECT_EQ(image.pixel(180, beta.bottom()) == grey, c.Horizontal);
    // One pixel higher must not be grey: the line is a single pixel thick.
    EXPECT_NE(image.pixel(60, beta.bottom() - 1), grey);
    // The border between the columns inside a row and below the last one.
    EXPECT_EQ(image.pixel(ColumnBorder(0), beta.center().y()) == grey, c.Vertical);
    EXPECT_EQ(image.pixel(ColumnBorder(1), beta.center().y()) == grey, c.Vertical);
    // 30 pixels below the last row there is no cell left, so a line here is not part of any row.
    EXPECT_EQ(image.pixel(ColumnBorder(0), gama.bottom() + 30) == grey, c.Full);
    EXPECT_NE(image.pixel(ColumnBorder(0) - 1, beta.center().y()), grey);
}

// Extending the lines needs the vertical lines themselves: toFullVertGridLines alone draws
// nothing, not even below the rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeGridLines,
    testing::Values(TGridCase{"None", {}, false, false, false},
                    TGridCase{"Horizontal", {toShowHorzGridLines}, true, false, false},
                    TGridCase{"Vertical", {toShowVertGridLines}, false, true, false},
                    TGridCase{"FullVertical", {toShowVertGridLines, toFullVertGridLines}, false, true, true},
                    TGridCase{"FullWithoutVerticalDrawsNone", {toFullVertGridLines}, false, false, false},
                    TGridCase{"Both", {toShowHorzGridLines, toShowVertGridLines}, true, true, false}));

TEST_F(TreeLook, TheHotRowIsUnderlinedUntilThePointerLeaves)
{
    SetPaint({toHotTrack});
    // Taken before the pointer enters, as the reference both for the difference and for the final
    // comparison.
    const QImage plain = Render();
    const QRect beta = RowRect("Beta");
    QTest::mouseMove(Tree.viewport(), beta.center());
    EXPECT_EQ(Tree.HotNode(), Row("Beta"));
    const QImage hot = Render();
    // What changed is one line under Beta's text, nowhere else.
    int changed = 0;
    std::map<int, int> perLine;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != hot.pixel(x, y)) {
                // A changed pixel outside Beta's row ends the test at once, which keeps the
                // underline from spilling into its neighbours.
                ASSERT_GE(y, beta.top());
                ASSERT_LE(y, beta.bottom());
                ++changed;
                ++perLine[y];
            }
    const int textWidth = QFontMetrics(Tree.font()).horizontalAdvance(u("Beta"));
    int longest = 0;
    for (const auto& [y, n] : perLine)
        longest = std::max(longest, n);
    // The line with the most changes is taken as the underline. Two thirds of the text width is
    // enough, so a text 30 pixels wide needs 20 changed pixels; pixels that had the same colour
    // before do not count as changed.
    EXPECT_GE(longest, textWidth * 2 / 3);
    // Another row takes it over, leaving takes it away.
    QTest::mouseMove(Tree.viewport(), RowRect("Gama").center());
    EXPECT_EQ(Tree.HotNode(), Row("Gama"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Tree.viewport(), &leave);
    EXPECT_EQ(Tree.HotNode(), nullptr);
    // Comparing the whole image also catches remains of the underline in Gama, the row that was
    // hot last.
    EXPECT_EQ(Render(), plain);
}

// Hot tracking is off unless asked for, so the same move that makes Beta hot above must have no
// effect here.
TEST_F(TreeLook, WithoutHotTrackingNothingIsHot)
{
    QTest::mouseMove(Tree.viewport(), RowRect("Beta").center());
    EXPECT_EQ(Tree.HotNode(), nullptr);
}

TEST_F(TreeLook, DraggingALowerEdgeResizesThatRowAndADoubleClickRestoresIt)
{
    SetMisc({toNodeHeightResize, toNodeHeightDblClickResize});
    const QRect before = RowRect("Beta");
    ASSERT_EQ(before.height(), 20);
    // The last pixel line of the row serves as the grip, at an x well inside the first column.
    const QPoint edge(40, before.bottom());
    QTest::mousePress(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(Tree.viewport(), edge + QPoint(0, 5));
    // The height follows the total distance from the press: 20 plus 10 gives 30. If the two moves
    // were added up, it would be 35.
    QTest::mouseMove(Tree.viewport(), edge + QPoint(0, 10));
    QTest::mouseRelease(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(0, 10));
    EXPECT_EQ(Tree.NodeHeight(Row("Beta")), 30);
    EXPECT_EQ(RowRect("Beta").height(), 30);
    EXPECT_EQ(RowRect("Alfa").height(), 20);
    EXPECT_EQ(RowRect("Gama").height(), 20);
    // The rows below must move down without a gap or an overlap. QRect::bottom() is the last line
    // inside the row, hence the 1.
    EXPECT_EQ(RowRect("Gama").top(), RowRect("Beta").bottom() + 1);
    // Pulled far up, the row keeps one pixel.
    const QPoint newEdge(40, RowRect("Beta").bottom());
    QTest::mousePress(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, newEdge);
    // 30 minus 60 would be negative, so the height has to stop at 1; a row of height 0 could not
    // be gripped again.
    QTest::mouseMove(Tree.viewport(), newEdge - QPoint(0, 60));
    QTest::mouseRelease(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, newEdge - QPoint(0, 60));
    EXPECT_EQ(Tree.NodeHeight(Row("Beta")), 1);
    // Gives the row a height of its own that differs from the default, so that the double click
    // has something to undo.
    Tree.SetNodeHeight(Row("Beta"), 30);
    QTest::mouseDClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, RowRect("Beta").bottom()));
    // 0 means that the node has no height of its own, and the row falls back to the default of 20.
    EXPECT_EQ(Tree.NodeHeight(Row("Beta")), 0);
    EXPECT_EQ(RowRect("Beta").height(), 20);
    EXPECT_EQ(RowRect("Alfa").height(), 20);
}

// Repeats the drag and the double click with neither resize option set, at the same spot on the
// edge. The node must not get a height of its own, so NodeHeight stays 0 and the row stays at 20.
TEST_F(TreeLook, WithoutTheOptionsTheEdgeIsAnOrdinaryClick)
{
    const QPoint edge(40, RowRect("Beta").bottom());
    QTest::mousePress(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(Tree.viewport(), edge + QPoint(0, 10));
    QTest::mouseRelease(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(0, 10));
    QTest::mouseDClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    EXPECT_EQ(Tree.NodeHeight(Row("Beta")), 0);
    EXPECT_EQ(RowRect("Beta").height(), 20);
}

} // namespace treegridhotheighttest
