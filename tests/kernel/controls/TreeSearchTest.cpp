/*
 * Checks the incremental search of a tree: typed keys build a search text, move the focus to a
 * matching node and show the text in a hint box. SearchTree provides a text column and a number
 * column and sends real key events, so the tests go through the tree's own key handling. Tables
 * cover what each key sequence finds and which actions end a search. Single tests cover the search
 * timer, the start node and direction, scrolling, and the Esc key inside a dialog. Misses are
 * observed through a beep handler that counts.
 */
#include "TreeTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace treesearchtest {

using namespace karbo::test;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A tree of Czech place names with a number column, searched with the keys
// a user types.
class SearchTree
{
public:
    SearchTree()
    {
        wireTree(tree);
        tree.SetName("Tree");
        name = addColumn(tree, u("Obec"));
        name->SetIncSearchMode(ismText);
        length = addColumn(tree, u("Délka"));
        // The mode belongs to the column, so the focused column decides how a typed text is
        // compared.
        length->SetIncSearchMode(ismNumber);
        tree.Header().SetOptions(tree.Header().Options() + hoVisible);
        tree.SetIncrementalSearch(isAll);
        // The last text of each item is its number column. "abc" and "x" are there on purpose as
        // values that are not numbers.
        addItems(tree, nullptr,
                 {{"Brno", {}, "2"}, {"Řevnice", {}, "1,50"}, {"Říčany", {}, "abc"}, {"Ostrava", {}, "3,25"},
                  {"Čáslav", {}, "x"}});
        tree.SetFocusedColumn(0);
        tree.resize(300, 300);
        tree.show();
        QApplication::processEvents();
        // Nothing focused or selected until a search finds something.
        tree.SetFocusedNode(nullptr);
        tree.ClearSelection();
    }

    void type(const QString& Keys)
    {
        for (QChar c : Keys) {
            // Qt's key codes for letters equal the upper case character's code, so "b" is sent as
            // Qt::Key_B. The text sent along keeps the typed case, and the search buffer shows
            // that case.
            const Qt::Key key = c == u'\b' ? Qt::Key_Backspace : Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Click, &tree, key, QString(c), Qt::NoModifier);
        }
    }
    // With no focused node this is expected to be empty; the table rows for a miss rely on it.
    QString focused() { return nodeText(&tree, tree.FocusedNode()); }
    QColor hintColor() const { return tree.IncSearchHintBox()->palette().color(QPalette::WindowText); }

    TcrTreeView tree;
    TcrTreeViewColumn* name = nullptr;
    TcrTreeViewColumn* length = nullptr;
};

// One typed sequence with its expected end state. The beeps are counted over all the keys, not
// just the last one.
struct SearchCase
{
    const char* name;
    int column;
    const char* keys;
    const char* focused; // "" none
    int beeps;
    const char* buffer;
    const char* hint;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchTable : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(SearchTable, TypedKeys)
{
    const SearchCase& c = GetParam();
    int beeps = 0;
    // The handler is set before any key is typed, so that no beep is lost.
    TBeepHandlerScope scope([&] { ++beeps; });
    SearchTree t;
    t.tree.SetFocusedColumn(c.column);
    t.type(u(c.keys));
    EXPECT_EQ(t.focused(), u(c.focused));
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(t.tree.SearchBuffer(), u(c.buffer));
    EXPECT_EQ(t.tree.IncSearchHintBox()->text(), u(c.hint));
    // Rows that find nothing have no node to check for selection.
    if (!QString(u(c.focused)).isEmpty()) {
        EXPECT_EQ(t.tree.SelectedCount(), 1);
        EXPECT_TRUE(t.tree.Selected(t.tree.FocusedNode()));
    }
}

// Each key searches anew. For "čx" and Backspace, "č" finds Čáslav, "čx" misses and beeps once,
// and the shortened "č" is found again. For "3,250" the texts "3", "3," and "3,2" beep, then
// "3,25" and "3,250" both equal 3,25. A refused key, such as "ö" or a letter in the number column,
// neither beeps nor enters the buffer.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTable,
    ::testing::Values(SearchCase{"SmallR", 0, "ř", "Řevnice", 0, "ř", "Obec: \"ř\""},
                      SearchCase{"CapitalR", 0, "Ř", "Řevnice", 0, "Ř", "Obec: \"Ř\""},
                      SearchCase{"TwoLetters", 0, "ří", "Říčany", 0, "ří", "Obec: \"ří\""},
                      SearchCase{"CaseIgnored", 0, "OST", "Ostrava", 0, "OST", "Obec: \"OST\""},
                      SearchCase{"UmlautRefused", 0, "ö", "", 0, "", ""},
                      SearchCase{"Miss", 0, "q", "", 1, "q", "Obec: \"q\""},
                      SearchCase{"BackspaceOnEmpty", 0, "\b", "", 0, "", ""},
                      SearchCase{"BackspaceSearchesAgain", 0, "čx\b", "Čáslav", 1, "č", "Obec: \"č\""},
                      // "1" and "1," are no value of the column: each beeps.
                      SearchCase{"NumberWithComma", 1, "1,5", "Řevnice", 2, "1,5", "Délka: 1,5"},
                      SearchCase{"NumberRefusesLetters", 1, "a", "", 0, "", ""},
                      SearchCase{"TwoNonNumbersNeverMatch", 1, "-", "", 1, "-", "Délka: -"},
                      SearchCase{"WholeNumber", 1, "3,250", "Ostrava", 3, "3,250", "Délka: 3,250"}));

// After "b" finds Brno, "bx" matches nothing: the miss beeps and colours the hint but leaves the
// found node focused and selected.
TEST(IncrementalSearch, MissKeepsFocusAndSelectionAndTurnsTheHintRed)
{
    int beeps = 0;
    TBeepHandlerScope scope([&] { ++beeps; });
    SearchTree t;
    t.type("b");
    EXPECT_EQ(t.focused(), "Brno");
    EXPECT_EQ(t.hintColor(), TColorToQColor(clWindowText));
    t.type("x");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(t.focused(), "Brno");
    EXPECT_EQ(t.tree.SelectedCount(), 1);
    EXPECT_TRUE(t.tree.Selected(findNode(t.tree, "Brno")));
    EXPECT_EQ(t.hintColor(), QColor(Qt::red));
}

TEST(IncrementalSearch, HintNamesTheFocusedColumnNotTheSortColumn)
{
    SearchTree t;
    t.length->SetSortable(true);
    // The tree is sorted by column 1 while column 0 has the focus, so the hint's text shows which
    // of the two was used.
    t.tree.Header().SetSortColumn(1);
    t.type("o");
    EXPECT_EQ(t.tree.IncSearchHintBox()->text(), u("Obec: \"o\""));
    EXPECT_TRUE(t.tree.IncSearchHintBox()->isVisible());
    // The box sits 10 pixels from the left and bottom of the client area.
    const QRect box = t.tree.IncSearchHintBox()->geometry();
    const QRect client = t.tree.viewport()->geometry();
    EXPECT_EQ(box.left(), client.left() + 10);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. For a
    // client area from 0 to 300 the box must end at 290.
    EXPECT_EQ(box.bottom() + 1, client.bottom() + 1 - 10);
}

TEST(IncrementalSearch, ExpiryHidesTheBoxOnly)
{
    SearchTree t;
    t.type("b");
    EXPECT_TRUE(t.tree.SearchTimer().isActive());
    EXPECT_EQ(t.tree.SearchTimer().interval(), 5000);
    // The handler is called directly, so the test need not wait the five seconds.
    t.tree.HandleSearchTimer();
    EXPECT_FALSE(t.tree.SearchTimer().isActive());
    EXPECT_FALSE(t.tree.IncSearchHintBox()->isVisible());
    EXPECT_TRUE(t.tree.IsIncrementalSearching());
    EXPECT_EQ(t.tree.SearchBuffer(), "b");
    t.type("r");
    // The buffer outlived the hint box: the new key is appended to "b" and does not start a new
    // search text.
    EXPECT_EQ(t.tree.SearchBuffer(), "br");
    EXPECT_TRUE(t.tree.IncSearchHintBox()->isVisible());
    EXPECT_EQ(t.focused(), "Brno");
}

// One action that must end a running search. The action gets the tree as an argument, because each
// test builds its own.
struct EndCase
{
    const char* name;
    std::function<void(SearchTree&)> act;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class SearchEnd : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(SearchEnd, EndsTheSearch)
{
    SearchTree t;
    t.type("o");
    // Without a running search the checks below would pass for an action that does nothing.
    ASSERT_TRUE(t.tree.IsIncrementalSearching());
    GetParam().act(t);
    EXPECT_FALSE(t.tree.IsIncrementalSearching());
    EXPECT_TRUE(t.tree.SearchBuffer().isEmpty());
    EXPECT_FALSE(t.tree.SearchTimer().isActive());
    EXPECT_FALSE(t.tree.IncSearchHintBox()->isVisible());
}

void key(SearchTree& t, Qt::Key k) { QTest::keyClick(&t.tree, k); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchEnd,
    ::testing::Values(EndCase{"Tab", [](SearchTree& t) { key(t, Qt::Key_Tab); }},
                      EndCase{"Esc", [](SearchTree& t) { key(t, Qt::Key_Escape); }},
                      EndCase{"PageUp", [](SearchTree& t) { key(t, Qt::Key_PageUp); }},
                      EndCase{"PageDown", [](SearchTree& t) { key(t, Qt::Key_PageDown); }},
                      EndCase{"Home", [](SearchTree& t) { key(t, Qt::Key_Home); }},
                      EndCase{"End", [](SearchTree& t) { key(t, Qt::Key_End); }},
                      EndCase{"Up", [](SearchTree& t) { key(t, Qt::Key_Up); }},
                      EndCase{"Down", [](SearchTree& t) { key(t, Qt::Key_Down); }},
                      EndCase{"Left", [](SearchTree& t) { key(t, Qt::Key_Left); }},
                      EndCase{"Right", [](SearchTree& t) { key(t, Qt::Key_Right); }},
                      EndCase{"MousePress",
                              [](SearchTree& t) {
                                  // The tree is a scroll area, so mouse events have to be sent to
                                  // its viewport and not to the tree itself.
                                  QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
                              }},
                      EndCase{"FocusedColumn", [](SearchTree& t) { t.tree.SetFocusedColumn(1); }}));

TEST(IncrementalSearch, AlwaysStartOverScansOnceWithoutWrapping)
{
    SearchTree t;
    QStringList compared;
    t.tree.OnIncrementalSearch = [&](TCustomVirtualStringTree* s, PVirtualNode n, const QString&, int& r) {
        compared << nodeText(s, n);
        // A nonzero result means no match, so the scan never stops early and the list holds each
        // node it visits.
        r = 1;
    };
    // The focus is put in the middle to show that the scan still begins at the first node.
    t.tree.SetFocusedNode(findNode(t.tree, "Říčany"));
    t.type("z");
    EXPECT_EQ(compared.join(' '), u("Brno Řevnice Říčany Ostrava Čáslav"));
    // Backwards it starts at the last node.
    compared.clear();
    t.tree.SetSearchDirection(sdBackward);
    t.type("z");
    EXPECT_EQ(compared.join(' '), u("Čáslav Ostrava Říčany Řevnice Brno"));
}

// From Ostrava the search goes on past Čáslav and wraps to Brno, without a beep. The text "bq"
// matches no node, so that search ends with one beep and the focus stays.
TEST(IncrementalSearch, FocusedNodeStartWrapsAroundOnce)
{
    int beeps = 0;
    TBeepHandlerScope scope([&] { ++beeps; });
    SearchTree t;
    t.tree.SetIncrementalSearchStart(ssFocusedNode);
    t.tree.SetFocusedNode(findNode(t.tree, "Ostrava"));
    t.type("b");
    EXPECT_EQ(t.focused(), "Brno");
    EXPECT_EQ(beeps, 0);
    t.type("q");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(t.focused(), "Brno");
}

TEST(IncrementalSearch, NothingWithoutSearchOrMode)
{
    SearchTree t;
    t.tree.SetIncrementalSearch(isNone);
    t.type("b");
    EXPECT_FALSE(t.tree.IsIncrementalSearching());
    EXPECT_EQ(t.tree.FocusedNode(), nullptr);
    t.tree.SetIncrementalSearch(isAll);
    // The tree's search is on again, so now only the column's mode can stop it.
    t.name->SetIncSearchMode(ismNone);
    t.type("b");
    EXPECT_FALSE(t.tree.IsIncrementalSearching());
    EXPECT_FALSE(t.tree.SearchTimer().isActive());
}

} // namespace

namespace {

TEST(IncrementalSearch, ScrollingHidesTheBoxOnly)
{
    SearchTree t;
    // The 200 extra rows do not fit a pane 300 pixels high, which gives the scroll bar room to
    // move.
    addItems(t.tree, nullptr, std::vector<TTreeItem>(200, TTreeItem("Zlín")));
    QApplication::processEvents();
    t.type("b");
    ASSERT_TRUE(t.tree.IncSearchHintBox()->isVisible());
    // Brno is the first node, so after the search the bar has room to move down by 40.
    t.tree.verticalScrollBar()->setValue(t.tree.verticalScrollBar()->value() + 40);
    EXPECT_FALSE(t.tree.IncSearchHintBox()->isVisible());
    EXPECT_TRUE(t.tree.IsIncrementalSearching());
    EXPECT_EQ(t.tree.SearchBuffer(), "b");
}

// Esc ends a search, but with no search running the key must go on to the parent, where a dialog
// can use it to close.
TEST(IncrementalSearch, EscStillReachesTheDialog)
{
    QWidget dialog;
    TcrTreeView* tree = new TcrTreeView(&dialog);
    tree->SetIncrementalSearch(isAll);
    bool reached = false;
    class TEscWatch : public QObject
    {
    public:
        explicit TEscWatch(bool& Reached) : FReached(Reached) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                FReached = true;
            // Returning false lets the event continue, so the filter only watches.
            return false;
        }
        // A reference to the test's own flag, which is declared before the watcher and so outlives
        // it.
        bool& FReached;
    } watch(reached);
    dialog.installEventFilter(&watch);
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_TRUE(reached);
}

} // namespace

} // namespace treesearchtest
