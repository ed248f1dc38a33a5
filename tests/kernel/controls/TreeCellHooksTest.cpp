// The tree's per-node height hook and its after-cell-paint hook, seen as a
// user sees them: rows laid out by the view at the heights the hook gives,
// and cells rendered into an image with what the hook painted over them.
#include "kernel/base/Messages.h"
#include "kernel/controls/CrTreeView.h"
#include "support/TestSupport.h"
#include "TreeTestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace treecellhookstest {

namespace {

using karbo::test::addItems;
using karbo::test::nodeText;
using karbo::test::TTreeItem;
using karbo::test::wireTree;

QString u(const char* s) { return QString::fromUtf8(s); }

// A shown two-column tree of three rows "A", "B", "C".
class TreeHooks : public testing::Test
{
protected:
    void SetUp() override
    {
        Tree.resize(300, 200);
        for (const char* caption : {"Vlastnost", "Hodnota"}) {
            auto* c = Tree.Header().Columns().Add();
            c->SetText(u(caption));
            c->SetWidth(140);
        }
        Tree.Header().SetOptions(Tree.Header().Options() + hoVisible);
        Tree.SetDefaultNodeHeight(22);
        wireTree(Tree);
        addItems(Tree, nullptr, {TTreeItem("A", {}, u("a")), TTreeItem("B", {}, u("b")), TTreeItem("C", {}, u("c"))});
        Tree.show();
        QCoreApplication::processEvents();
    }
    PVirtualNode Row(const char* Text)
    {
        for (PVirtualNode n = Tree.GetFirst(); n; n = Tree.GetNext(n))
            if (nodeText(&Tree, n) == u(Text))
                return n;
        return nullptr;
    }
    int RowHeight(const char* Text) { return Tree.visualRect(Tree.IndexOf(Row(Text), 0)).height(); }
    // The tree as it shows, one pixel per viewport pixel.
    QImage Render()
    {
        QImage image(Tree.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        Tree.viewport()->render(&image);
        return image;
    }

    TcrTreeView Tree;
};

// A row's height as the hook gives it.
struct THeightCase
{
    const char* Name;
    int OwnHeight;   // the node's own height, 0 for the default
    int HookHeight;  // what the hook answers for "B" (-1: no hook)
    int Expected;
};

void PrintTo(const THeightCase& c, std::ostream* os) { *os << c.Name; }

class TreeHeights : public TreeHooks, public testing::WithParamInterface<THeightCase>
{
};

TEST_P(TreeHeights, TheRowTakesTheHeightTheHookGives)
{
    const THeightCase& c = GetParam();
    TStringTreeOptions& options = Tree.TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + toVariableNodeHeight);
    Row("B")->NodeHeight = c.OwnHeight;
    int asked = 0;
    int given = -1;
    if (c.HookHeight >= 0)
        Tree.OnMeasureItem = [&](TCustomVirtualStringTree*, PVirtualNode Node, int& Height) {
            ++asked;
            if (nodeText(&Tree, Node) == u("B")) {
                given = Height;
                Height = c.HookHeight;
            }
        };
    Tree.doItemsLayout();
    QCoreApplication::processEvents();
    EXPECT_EQ(RowHeight("B"), c.Expected);
    // The other rows keep the default height.
    EXPECT_EQ(RowHeight("A"), 22);
    EXPECT_EQ(RowHeight("C"), 22);
    if (c.HookHeight >= 0) {
        EXPECT_GT(asked, 0);
        // The hook is handed the node's own height, or the default.
        EXPECT_EQ(given, c.OwnHeight > 0 ? c.OwnHeight : 22);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TreeHeights,
                         testing::Values(THeightCase{"NoHookDefault", 0, -1, 22},
                                         THeightCase{"NoHookOwnHeight", 30, -1, 30},
                                         THeightCase{"HookHatchRow", 0, 46, 46},
                                         THeightCase{"HookOverridesOwn", 30, 40, 40},
                                         THeightCase{"HookZeroKeepsOnePixel", 0, 0, 1}),
                         [](const testing::TestParamInfo<THeightCase>& i) { return std::string(i.param.Name); });

TEST_F(TreeHooks, AHeightHookThatThrowsLeavesTheDefaultHeight)
{
    TStringTreeOptions& options = Tree.TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + toVariableNodeHeight);
    Tree.OnMeasureItem = [](TCustomVirtualStringTree*, PVirtualNode, int&) { throw EMsg(u("Chyba výšky")); };
    QStringList shown;
    TMessagePresenterScope presenter{[&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                         bool, bool&) {
        shown << Msg;
        return true;
    }};
    Tree.doItemsLayout();
    QCoreApplication::processEvents();
    EXPECT_EQ(RowHeight("B"), 22);
    // The failure is shown once, from the event loop.
    EXPECT_EQ(shown, QStringList{u("Chyba výšky")});
}

TEST_F(TreeHooks, AfterCellPaintDrawsOverTheCellItWasGiven)
{
    QList<QString> cells;
    Tree.OnAfterCellPaint = [&](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                                const QRect& CellRect) {
        cells << nodeText(&Tree, Node) + QString::number(Column);
        // The handler's own pen and brush stay with its cell.
        Canvas.setPen(Qt::NoPen);
        Canvas.setBrush(QColor(200, 0, 0));
        if (nodeText(&Tree, Node) == u("B") && Column == 1)
            Canvas.drawRect(CellRect.adjusted(2, 2, -2, -2));
    };
    const QImage image = Render();
    for (const char* cell : {"A0", "A1", "B0", "B1", "C0", "C1"})
        EXPECT_TRUE(cells.contains(u(cell))) << cell;
    const QRect b1 = Tree.visualRect(Tree.IndexOf(Row("B"), 1));
    const QRect b0 = Tree.visualRect(Tree.IndexOf(Row("B"), 0));
    const QRect c1 = Tree.visualRect(Tree.IndexOf(Row("C"), 1));
    EXPECT_EQ(image.pixelColor(b1.center()), QColor(200, 0, 0));
    // Neither the other column of the row nor the next row is touched.
    EXPECT_NE(image.pixelColor(QPoint(b0.right() - 4, b0.center().y())), QColor(200, 0, 0));
    EXPECT_NE(image.pixelColor(c1.center()), QColor(200, 0, 0));
}

TEST_F(TreeHooks, AfterCellPaintComesAfterTheCellsText)
{
    // The hook covers the whole value cell of "A": its text "a" must not show
    // through, which it would if the text were drawn after the hook.
    Tree.OnAfterCellPaint = [&](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                                const QRect& CellRect) {
        if (nodeText(&Tree, Node) == u("A") && Column == 1)
            Canvas.fillRect(CellRect, QColor(0, 120, 0));
    };
    const QImage image = Render();
    const QRect a1 = Tree.visualRect(Tree.IndexOf(Row("A"), 1));
    int other = 0;
    for (int x = a1.left(); x <= a1.right(); ++x)
        for (int y = a1.top(); y <= a1.bottom(); ++y)
            if (image.pixelColor(x, y) != QColor(0, 120, 0))
                ++other;
    EXPECT_EQ(other, 0);
    // Without the hook the text is there.
    Tree.OnAfterCellPaint = nullptr;
    const QImage plain = Render();
    int dark = 0;
    for (int x = a1.left(); x <= a1.right(); ++x)
        for (int y = a1.top(); y <= a1.bottom(); ++y)
            if (qGray(plain.pixel(x, y)) < 128)
                ++dark;
    EXPECT_GT(dark, 0);
}

} // namespace

} // namespace treecellhookstest
