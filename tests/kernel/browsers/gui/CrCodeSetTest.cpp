// The code-set tree offscreen over code books in a real store, read through
// the thread's code-book reference.
#include "kernel/browsers/gui/CrCodeSet.h"

#include "CodePickerWorld.h"
#include "kernel/browsers/BrowserFakes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace crcodesettest {

using codepicker_world::CodePickerWorld;
using codepicker_world::RedPixels;

namespace {

// A code book with a plain caption, with a code that has no bit in a set.
const QString Kinds = QStringLiteral("Druhy");
// A code book whose caption is a path: it gets a node of its own.
const QString Regions = QStringLiteral("Kraje");

// Fills two books whose codes overlap: 1 and 2 exist in both, so a mix-up of the books' sets shows
// as a wrong checked item. Regions nests 21, 22 and 23 under 2, which gives the tree a group with
// children.
class CrCodeSetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Open());
        World.Put(Kinds, Kinds,
                  {{1, 0, 1, QStringLiteral("osobní")},
                   {2, 0, 2, QStringLiteral("nákladní")},
                   {3, 0, 3, QStringLiteral("autobus")},
                   {70, 0, 4, QStringLiteral("tramvaj")}});
        World.Put(Regions, QStringLiteral("Územní\\Kraje"),
                  {{1, 0, 1, QStringLiteral("Praha")},
                   {2, 0, 2, QStringLiteral("Morava")},
                   {21, 2, 1, QStringLiteral("Brno")},
                   {22, 2, 2, QStringLiteral("Zlín"), false},
                   {23, 2, 3, QStringLiteral("Olomouc")}});
    }

    // The node of a text, searched through the whole tree.
    static PVirtualNode Find(TcrCodeSet& Tree, const QString& Text)
    {
        // GetNext goes through all levels. The stored text is compared, not the displayed one,
        // since a collapsed group's displayed text also lists its checked items.
        for (PVirtualNode n = Tree.GetFirst(); n; n = Tree.GetNext(n))
            if (Tree.NodeData(n)->Text == Text)
                return n;
        // The failure is recorded before null is returned, so a misspelt or missing text fails the
        // test by name.
        ADD_FAILURE() << "no node " << Text.toStdString();
        return nullptr;
    }

    static QStringList TopTexts(TcrCodeSet& Tree)
    {
        QStringList texts;
        // A null parent stands for the invisible root, so these are the nodes of the first level.
        for (PVirtualNode n = Tree.GetFirstChild(nullptr); n; n = Tree.GetNextSibling(n))
            texts << Tree.NodeData(n)->Text;
        return texts;
    }

    static QString Hint(TcrCodeSet& Tree, PVirtualNode Node)
    {
        return Tree.TreeModel()->data(Tree.IndexOf(Node), Qt::ToolTipRole).toString();
    }

    CodePickerWorld World;
};

TEST_F(CrCodeSetTest, EachCodeBookKeepsItsOwnSet)
{
    TcrCodeSet tree;
    tree.SetCodeBookNames({Kinds, Regions});
    // Bit n stands for code n: 2 + 8 is codes 1 and 3 here, and 6 = 2 + 4 below is codes 1 and 2.
    tree.SetCodeSet((1 << 1) | (1 << 3));
    tree.SetCodeSets(Regions, 6);
    EXPECT_EQ(tree.CodeSets(Regions), 6);
    // The call without a name works on the first book of the list, here Kinds, and writing Regions
    // must not disturb it.
    EXPECT_EQ(tree.CodeSet(), (1 << 1) | (1 << 3));
    EXPECT_EQ(tree.CodeSets(Kinds), tree.CodeSet());
    EXPECT_EQ(tree.CodeTextSet(), QStringLiteral(";1;3;"));
    EXPECT_EQ(tree.ChosenCodes(Regions), (TInt64DynArray{1, 2}));
    // The chosen codes show checked in their own code book only.
    EXPECT_EQ(tree.CheckState(Find(tree, QStringLiteral("autobus"))), csCheckedNormal);
    // Code 2 is chosen in Regions only, so Morava is checked and nákladní, code 2 of Kinds, is
    // not.
    EXPECT_EQ(tree.CheckState(Find(tree, QStringLiteral("nákladní"))), csUncheckedNormal);
    EXPECT_EQ(tree.CheckState(Find(tree, QStringLiteral("Morava"))), csCheckedNormal);
}

TEST_F(CrCodeSetTest, NamesOutsideTheListReadZeroAndAreNotWritten)
{
    TcrCodeSet tree;
    tree.SetCodeBookName(Regions);
    // Kinds isn't in the tree's list, so both writes must be dropped and must not land in Regions
    // either.
    tree.SetParentCodes(Kinds, 2);
    tree.SetCodeSets(Kinds, 6);
    EXPECT_EQ(tree.ParentCodes(Kinds), 0);
    EXPECT_EQ(tree.CodeSets(Kinds), 0);
    EXPECT_EQ(tree.CodeSet(), 0);
    // Names compare without regard to case.
    tree.SetParentCodes(QStringLiteral("KRAJE"), 2);
    EXPECT_EQ(tree.ParentCode(), 2);
    EXPECT_EQ(TopTexts(tree), QStringList{QStringLiteral("Kraje")});
    PVirtualNode book = tree.GetFirst();
    QStringList items;
    for (PVirtualNode n = tree.GetFirstChild(book); n; n = tree.GetNextSibling(n))
        items << tree.NodeData(n)->Text;
    // Parent code 2 makes the children of Morava the first level under the book's node. The
    // inactive Zlín stays in the list, unlike in the picker.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Brno"), QStringLiteral("Zlín"), QStringLiteral("Olomouc")}));
}

TEST_F(CrCodeSetTest, CodesOutsideTheSetRangeSetNoBitAndLogOnce)
{
    TcrCodeSet tree;
    tree.SetCodeBookName(Kinds);
    // Code 70 is an item of the book, so the text set can hold it, but it lies beyond the bits of
    // CodeSet, which therefore returns bit 1 alone, value 2.
    tree.SetCodeTextSet(QStringLiteral(";1;70;"));
    EXPECT_EQ(tree.CodeTextSet(), QStringLiteral(";1;70;"));
    // The capture starts just before the read, so the one error line comes from CodeSet and not
    // from the setup.
    karbo::test::LogCapture log;
    EXPECT_EQ(tree.CodeSet(), 2);
    EXPECT_EQ(log.Lines(mtErr).size(), 1);
    EXPECT_EQ(tree.CheckState(Find(tree, QStringLiteral("tramvaj"))), csCheckedNormal);
}

TEST_F(CrCodeSetTest, TextSetKeepsOnlyExistingCodes)
{
    TcrCodeSet tree;
    tree.SetCodeBookName(Kinds);
    // 3 is an item, x is no number and 4 is not in the book, which has 1, 2, 3 and 70, so ";3;" is
    // left.
    tree.SetCodeTextSet(QStringLiteral(";3;x;4;"));
    EXPECT_EQ(tree.CodeTextSet(), QStringLiteral(";3;"));
    QStringList checked;
    for (PVirtualNode n = tree.GetFirst(); n; n = tree.GetNext(n))
        if (tree.CheckState(n) == csCheckedNormal)
            checked << tree.NodeData(n)->Text;
    EXPECT_EQ(checked, QStringList{QStringLiteral("autobus")});
}

TEST_F(CrCodeSetTest, PathCaptionGetsItsOwnRootNode)
{
    TcrCodeSet tree;
    tree.SetCodeBookNames({Kinds, Regions});
    // The plain caption of Kinds puts its items straight on the first level; the path of Regions
    // makes a node named after its last part.
    EXPECT_EQ(TopTexts(tree), (QStringList{QStringLiteral("osobní"), QStringLiteral("nákladní"),
                                           QStringLiteral("autobus"), QStringLiteral("tramvaj"),
                                           QStringLiteral("Kraje")}));
    PVirtualNode book = Find(tree, QStringLiteral("Kraje"));
    EXPECT_EQ(Hint(tree, book), QStringLiteral("Územní\\Kraje"));
    EXPECT_EQ(tree.CheckType(book), ctTriStateCheckBox);
    EXPECT_EQ(tree.NodeData(tree.GetFirstChild(book))->Text, QStringLiteral("Praha"));
    // An item's hint is its code book's caption.
    EXPECT_EQ(Hint(tree, Find(tree, QStringLiteral("Brno"))), QStringLiteral("Územní\\Kraje"));
    EXPECT_TRUE(tree.TreeOptions().PaintOptions().Contains(toShowRoot));
    EXPECT_TRUE(tree.TreeOptions().MiscOptions().Contains(toCheckSupport));
}

struct EmptyCase {
    const char* name;
    // Empty means no code-book reference at all; otherwise it is the name given to the tree.
    QString book;
    QString text;
    QString hint;
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class CrCodeSetEmpty : public CrCodeSetTest, public testing::WithParamInterface<EmptyCase>
{
};

TEST_P(CrCodeSetEmpty, ShowsOneInvalidNode)
{
    const EmptyCase& c = GetParam();
    // The application registers one code book that has no items.
    auto app = std::make_shared<TFakeApp>();
    // The store has no such book, so the caption "Prázdný číselník" in the expected hint can come
    // only from this registration.
    app->Books = {{QStringLiteral("Prázdný"), QString(), QStringLiteral("Prázdný číselník"), 0, 9, 1}};
    auto grf = std::make_shared<TFakeGrf>();
    grf->App = app;
    auto layers = std::make_shared<TFakeLayers>();
    layers->Grf = grf;
    // Set before the tree is made, so that the tree finds the application when it builds its
    // nodes.
    Map->SetLayers(layers);
    if (c.book.isEmpty())
        CodeBookThreadMgr.reset();
    TcrCodeSet tree;
    // Without a reference the filled book Kinds is asked for, so the message is due to the missing
    // reference and not to an empty book.
    tree.SetCodeBookName(c.book.isEmpty() ? Kinds : c.book);
    tree.SetCodeTextSet(QStringLiteral(";1;"));
    ASSERT_EQ(tree.RootNodeCount(), 1);
    PVirtualNode node = tree.GetFirst();
    EXPECT_EQ(tree.Text(node, -1), c.text);
    EXPECT_EQ(Hint(tree, node), c.hint);
    EXPECT_FALSE(tree.NodeData(node)->Valid);
    // The requested code 1 is dropped, because no item could be read for it.
    EXPECT_EQ(tree.CodeTextSet(), QString());
    // Drawn in red.
    tree.resize(300, 100);
    tree.show();
    EXPECT_GT(RedPixels(tree.viewport()->grab().toImage()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrCodeSetEmpty,
    testing::Values(EmptyCase{"NoReference", QString(), QStringLiteral("chybí propojení na databázi"),
                              QStringLiteral("Chyba: není zadáno propojení s databází číselníku - obraťte se na "
                                             "programátora!")},
                    EmptyCase{"Registered", QStringLiteral("Prázdný"), QStringLiteral("číselník nenaplněn!"),
                              QStringLiteral("Číselník \"Prázdný číselník\" neobsahuje ani jedinou položku!")},
                    EmptyCase{"Unknown", QStringLiteral("Nic"), QStringLiteral("číselník nedefinován!"),
                              QStringLiteral("Chyba: číselník \"Nic\" není nadefinován - obraťte se na "
                                             "programátora!")}),
    [](const testing::TestParamInfo<EmptyCase>& i) { return std::string(i.param.name); });

TEST_F(CrCodeSetTest, CollapsedGroupListsItsCheckedItems)
{
    TcrCodeSet tree;
    tree.SetCodeBookName(Regions);
    // Both codes are children of Morava, two levels below the book's node, so both collapsed
    // ancestors name them.
    tree.SetCodeTextSet(QStringLiteral(";21;23;"));
    PVirtualNode book = Find(tree, QStringLiteral("Kraje"));
    PVirtualNode moravia = Find(tree, QStringLiteral("Morava"));
    EXPECT_EQ(tree.Text(moravia, -1), QStringLiteral("Morava (Brno, Olomouc)"));
    EXPECT_EQ(tree.Text(book, -1), QStringLiteral("Kraje (Brno, Olomouc)"));
    // An expanded node shows its children itself, so the list in brackets goes.
    tree.SetExpanded(moravia, true);
    EXPECT_EQ(tree.Text(moravia, -1), QStringLiteral("Morava"));
    // Nothing checked below: the bare text.
    tree.SetCodeTextSet(QString());
    EXPECT_EQ(tree.Text(Find(tree, QStringLiteral("Morava")), -1), QStringLiteral("Morava"));
}

TEST_F(CrCodeSetTest, CheckingALeafChangesItsSetAndRaisesOnChecked)
{
    TcrCodeSet tree;
    tree.SetCodeBookNames({Kinds, Regions});
    QStringList checkedEvents;
    // The handler notes the node's text on each event, which gives the order of the events as well
    // as their number.
    tree.OnChecked = [&](TCustomVirtualStringTree*, PVirtualNode Node) {
        checkedEvents << tree.NodeData(Node)->Text;
    };
    tree.SetCheckState(Find(tree, QStringLiteral("Brno")), csCheckedNormal);
    tree.SetCheckState(Find(tree, QStringLiteral("nákladní")), csCheckedNormal);
    EXPECT_EQ(tree.ChosenCodes(Regions), TInt64DynArray{21});
    // nákladní is code 2, so its bit is 1 << 2 = 4.
    EXPECT_EQ(tree.CodeSet(), 4);
    tree.SetCheckState(Find(tree, QStringLiteral("nákladní")), csUncheckedNormal);
    EXPECT_EQ(tree.CodeSet(), 0);
    EXPECT_EQ(checkedEvents,
              (QStringList{QStringLiteral("Brno"), QStringLiteral("nákladní"), QStringLiteral("nákladní")}));
}

TEST_F(CrCodeSetTest, CheckingANodeWithChildrenChangesNoSet)
{
    TcrCodeSet tree;
    tree.SetCodeBookName(Regions);
    tree.SetCodeTextSet(QStringLiteral(";1;"));
    int events = 0;
    tree.OnChecked = [&](TCustomVirtualStringTree*, PVirtualNode) { ++events; };
    // Both nodes have children, one an item and one the book's own node. Neither may write to a
    // set, so code 1 must survive.
    tree.SetCheckState(Find(tree, QStringLiteral("Morava")), csCheckedNormal);
    tree.SetCheckState(Find(tree, QStringLiteral("Kraje")), csUncheckedNormal);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(tree.CodeTextSet(), QStringLiteral(";1;"));
}

TEST_F(CrCodeSetTest, InactiveItemIsDisabled)
{
    TcrCodeSet tree;
    tree.SetCodeBookName(Regions);
    // The inactive item keeps its node but loses the enabled flag, so it is shown and can't be
    // operated.
    PVirtualNode zlin = Find(tree, QStringLiteral("Zlín"));
    EXPECT_FALSE(tree.TreeModel()->flags(tree.IndexOf(zlin)) & Qt::ItemIsEnabled);
    EXPECT_TRUE(tree.TreeModel()->flags(tree.IndexOf(Find(tree, QStringLiteral("Brno")))) & Qt::ItemIsEnabled);
}

TEST_F(CrCodeSetTest, ReadOnlyStaysAfterARebuild)
{
    TcrCodeSet tree;
    tree.SetCodeBookName(Kinds);
    tree.SetReadOnly(true);
    tree.SetCodeSet(2);
    tree.Update();
    EXPECT_TRUE(tree.TreeOptions().MiscOptions().Contains(toReadOnly));
    PVirtualNode bus = Find(tree, QStringLiteral("autobus"));
    // A click on a box of a read-only tree changes nothing.
    EXPECT_FALSE(tree.TreeModel()->setData(tree.IndexOf(bus), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(tree.CodeSet(), 2);
    tree.SetReadOnly(false);
    EXPECT_TRUE(tree.TreeModel()->setData(tree.IndexOf(bus), Qt::Checked, Qt::CheckStateRole));
    // The box of autobus, code 3, adds 1 << 3 = 8 to the 2 that was there.
    EXPECT_EQ(tree.CodeSet(), 2 | 8);
}

} // namespace

} // namespace crcodesettest
