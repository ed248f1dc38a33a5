/*
 * Checks how a tree's layout (columns, sorting, focus, expanded nodes, check states) is saved to
 * and loaded from an INI view. LayoutTree builds the same tree each time, so a layout saved from
 * one instance can be loaded into another and compared. The TreeLayout fixture holds the store and
 * reads raw values from it by ident. Many tests load before they save, because the load sets the
 * baseline that decides which column values a later save writes. The last test uses a tree without
 * columns and checks only the width of its single column.
 */
#include "TreeTestSupport.h"

#include "kernel/forms/cfg/CfgStorage.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace treelayouttest {

using namespace karbo::test;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The escaped backslash is a single character in the section's name. Idents inside the section use
// the same separator, after the tree's name.
const QString Section = QStringLiteral("Forms\\Dlg");

// A tree of places with four columns (the last without a name) and check
// boxes on every node, kept through the configuration store's INI view.
class LayoutTree
{
public:
    LayoutTree()
    {
        wireTree(tree);
        tree.SetName("Tree");
        TStringTreeOptions& o = tree.TreeOptions();
        o.SetMiscOptions(o.MiscOptions() + toCheckSupport);
        o.SetSelectionOptions(o.SelectionOptions() + toMultiSelect);
        for (const char* n : {"Obec", "Delka", "Kod", ""}) {
            // The caption stands in for the missing name on the screen only. The column's own name
            // stays empty, so its values are stored under "Col3", made from its index.
            TcrTreeViewColumn* c = addColumn(tree, u(n).isEmpty() ? u("Poznámka") : u(n));
            c->SetName(u(n));
        }
        // Column 0 alone is made sortable. The bad input case that asks for sort column 1 depends
        // on the others being left as they are.
        tree.Column(0)->SetSortable(true);
        tree.Column(3)->SetCheckBox(true);
        tree.Header().SetOptions(tree.Header().Options() + hoVisible);
        addItems(tree, nullptr,
                 {{"Praha", {{"Karlín"}, {"Smíchov", {{"Anděl"}}}}}, {"Brno", {{"Líšeň"}}}, {"Ostrava"}});
        // This has to follow addItems, since it visits the nodes that exist at that moment.
        for (PVirtualNode n = tree.GetFirstNoInit(); n; n = tree.GetNextNoInit(n))
            tree.SetCheckType(n, ctCheckBox);
        tree.resize(400, 300);
        tree.show();
        // The pending show and resize events are handled here, so that a test starts with a tree
        // that is already laid out.
        QApplication::processEvents();
    }
    PVirtualNode node(const char* Text) { return findNode(tree, u(Text)); }

    TcrTreeView tree;
};

class TreeLayout : public ::testing::Test
{
protected:
    // The default is a text that no test stores, so a missing ident can be told from one stored
    // with an empty value.
    QString stored(const QString& Ident) { return store->ReadString(Section, Ident, QStringLiteral("<none>")); }
    // The stored idents under the tree's name, with their values.
    QStringList storedItems()
    {
        QStringList items;
        store->GetSection(Section, items);
        // Sorting makes the comparison independent of the order in which the values were written.
        items.sort();
        return items;
    }
    TCustomIniFile* ini() { return store->IniFileObject(); }

    std::shared_ptr<TCfgStorage> store = TCfgStorage::Create();
};

// Sets one value of each kind, checks the stored text, then loads that text into a second tree.
// Checking both ends matters: a save and a load with the same mistake would still agree with each
// other.
TEST_F(TreeLayout, RoundTripOfEveryKindOfValue)
{
    LayoutTree a;
    // Without this load the save would also write the columns' untouched values, and the check
    // that Obec has no Width would fail.
    a.tree.LoadLayout(ini(), Section, true); // nothing stored: the baseline
    a.tree.SetFocusedColumn(1);
    a.tree.Header().SetSortDirection(sdDescending);
    a.tree.Header().SetSortColumn(0);
    a.tree.Column(1)->SetAlignment(taRightJustify);
    a.tree.Column(1)->SetWidth(77);
    // Moving Kod to the front pushes Obec from position 0 to 1. Obec's position is therefore
    // stored too, although the test never sets it.
    a.tree.Column(2)->SetPosition(0);
    a.tree.Column(3)->SetOptions(a.tree.Column(3)->Options() - coVisible);
    a.tree.Column(3)->SetCheckState(csCheckedNormal);
    a.tree.SetExpanded(a.node("Praha"), true);
    a.tree.SetExpanded(a.node("Smíchov"), true);
    // Karlín lies under Praha, which was expanded above.
    a.tree.SetFocusedNode(a.node("Karlín"));
    a.tree.SetCheckState(a.node("Líšeň"), csCheckedNormal);
    a.tree.SetCheckState(a.node("Ostrava"), csMixedNormal);
    a.tree.SaveLayout(ini(), Section, true);

    EXPECT_EQ(stored("Tree\\FocusedColumn"), "1");
    EXPECT_EQ(stored("Tree\\SortColumn"), "0");
    EXPECT_EQ(stored("Tree\\SortDirection"), "1");
    EXPECT_EQ(stored("Tree\\Columns\\Delka\\Alignment"), "1");
    EXPECT_EQ(stored("Tree\\Columns\\Delka\\Width"), "77");
    EXPECT_EQ(stored("Tree\\Columns\\Kod\\Position"), "0");
    EXPECT_EQ(stored("Tree\\Columns\\Obec\\Position"), "1");
    EXPECT_EQ(stored("Tree\\Columns\\Col3\\Visible"), "False");
    EXPECT_EQ(stored("Tree\\Columns\\Col3\\CheckState"), "2");
    EXPECT_EQ(stored("Tree\\Columns\\Obec\\Width"), "<none>"); // unchanged since the load
    // A node is stored as the path of its names from the root, joined by backslashes.
    EXPECT_EQ(stored("Tree\\FocusedNode"), u("Praha\\Karlín"));
    EXPECT_EQ(stored("Tree\\TopNode"), u("Praha"));
    EXPECT_EQ(stored("Tree\\ExpandedNodes"), u("Praha,Praha\\Smíchov"));
    // Each node is listed in tree order, including those under the collapsed Brno. The numbers are
    // the check state's values: 2 for csCheckedNormal on Líšeň, 4 for csMixedNormal on Ostrava, 0
    // for the rest.
    EXPECT_EQ(stored("Tree\\CheckStates"),
              u("Praha=0,Praha\\Karlín=0,Praha\\Smíchov=0,Praha\\Smíchov\\Anděl=0,Brno=0,Brno\\Líšeň=2,Ostrava=4"));

    // The store's text form carries it to a fresh tree.
    auto copy = TCfgStorage::Create();
    // The second tree reads from a store filled from text alone, so nothing can reach it through
    // objects shared with the first.
    copy->SetIniText(store->GetIniText());
    LayoutTree b;
    b.tree.LoadLayout(copy->IniFileObject(), Section, true);
    EXPECT_EQ(b.tree.FocusedColumn(), 1);
    EXPECT_EQ(b.tree.Header().SortColumn(), 0);
    EXPECT_EQ(b.tree.Header().SortDirection(), sdDescending);
    EXPECT_EQ(b.tree.Column(1)->Alignment(), taRightJustify);
    EXPECT_EQ(b.tree.Column(1)->Width(), 77);
    EXPECT_EQ(b.tree.Column(2)->Position(), 0);
    EXPECT_EQ(b.tree.Column(0)->Position(), 1);
    EXPECT_FALSE(b.tree.Column(3)->Visible());
    EXPECT_EQ(b.tree.Column(3)->CheckState(), csCheckedNormal);
    EXPECT_TRUE(b.tree.Expanded(b.node("Praha")));
    EXPECT_TRUE(b.tree.Expanded(b.node("Smíchov")));
    EXPECT_FALSE(b.tree.Expanded(b.node("Brno")));
    EXPECT_EQ(b.tree.FocusedNode(), b.node("Karlín"));
    // Loading the focused node also selects it, and the count below shows that it is the only one
    // selected.
    EXPECT_TRUE(b.tree.Selected(b.node("Karlín")));
    EXPECT_EQ(b.tree.SelectedCount(), 1);
    EXPECT_EQ(b.tree.TopNode(), b.node("Praha"));
    EXPECT_EQ(b.tree.CheckState(b.node("Líšeň")), csCheckedNormal);
    EXPECT_EQ(b.tree.CheckState(b.node("Ostrava")), csMixedNormal);
}

// A column's key follows its name, so naming a column starts a new set of stored values and leaves
// the old set behind.
TEST_F(TreeLayout, UnnamedColumnKeyMovesWhenTheColumnGetsAName)
{
    LayoutTree t;
    t.tree.LoadHeaderLayout(ini(), Section);
    t.tree.Column(3)->SetWidth(55);
    t.tree.SaveHeaderLayout(ini(), Section);
    EXPECT_EQ(stored("Tree\\Columns\\Col3\\Width"), "55");
    t.tree.Column(3)->SetName("Pozn");
    t.tree.Column(3)->SetWidth(66);
    t.tree.SaveHeaderLayout(ini(), Section);
    EXPECT_EQ(stored("Tree\\Columns\\Pozn\\Width"), "66");
    // The position was not touched, yet it is written, because nothing was stored under the new
    // key before.
    EXPECT_EQ(stored("Tree\\Columns\\Pozn\\Position"), "3");
    // The save does not remove the old key; it keeps the width 55 from the first save.
    EXPECT_EQ(stored("Tree\\Columns\\Col3\\Width"), "55");
}

// The comparison is with the last stored value and not with the first one loaded. The width goes
// from 100 to 150 and back to 100, and the second change must be written as well, or 150 would
// stay in the store.
TEST_F(TreeLayout, WidthChangedBackIsStoredBack)
{
    LayoutTree t;
    t.tree.LoadHeaderLayout(ini(), Section);
    t.tree.Column(1)->SetWidth(150);
    t.tree.SaveHeaderLayout(ini(), Section);
    EXPECT_EQ(stored("Tree\\Columns\\Delka\\Width"), "150");
    t.tree.Column(1)->SetWidth(100);
    t.tree.SaveHeaderLayout(ini(), Section);
    EXPECT_EQ(stored("Tree\\Columns\\Delka\\Width"), "100");
    // And a value that did not change since the last save is not written again.
    store->WriteString(Section, "Tree\\Columns\\Delka\\Width", "1");
    // The planted 1 works as a marker: had the save written the width again, it would have become
    // 100.
    t.tree.SaveHeaderLayout(ini(), Section);
    EXPECT_EQ(stored("Tree\\Columns\\Delka\\Width"), "1");
}

// A dialog's placement section keeps only what its latest save wrote: a
// layout loaded and left as it was must be written again by every save, or
// the next opening finds the default columns.
TEST_F(TreeLayout, AStoredLayoutLeftUnchangedIsWrittenByEverySave)
{
    LayoutTree a;
    // The store is empty here, so this load only sets the baseline; the two changes below are the
    // whole difference from it.
    a.tree.LoadLayout(ini(), Section, true);
    a.tree.Column(1)->SetWidth(77);
    a.tree.Column(3)->SetOptions(a.tree.Column(3)->Options() - coVisible);
    // Each save goes to an empty file of its own, so whatever is found there was written by that
    // very save and cannot be left from an earlier one.
    TMemIniFile first;
    a.tree.SaveHeaderLayout(&first, Section);
    // Saved twice in a row (a close, then the dialog's end): the second save
    // holds the same.
    TMemIniFile second;
    a.tree.SaveHeaderLayout(&second, Section);
    EXPECT_EQ(second.ReadString(Section, u("Tree\\Columns\\Delka\\Width"), u("<none>")), u("77"));
    EXPECT_TRUE(second.ValueExists(Section, u("Tree\\Columns\\Col3\\Visible")));
    // The default is true, so a false result can only come from a stored value.
    EXPECT_FALSE(second.ReadBool(Section, u("Tree\\Columns\\Col3\\Visible"), true));

    // Loaded in the next session and saved without a change.
    LayoutTree b;
    b.tree.LoadHeaderLayout(&second, Section);
    // If the load had failed, the checks below would say nothing about saving, so the test stops
    // here.
    ASSERT_EQ(b.tree.Column(1)->Width(), 77);
    TMemIniFile third;
    b.tree.SaveHeaderLayout(&third, Section);
    EXPECT_EQ(third.ReadString(Section, u("Tree\\Columns\\Delka\\Width"), u("<none>")), u("77"));
    EXPECT_TRUE(third.ValueExists(Section, u("Tree\\Columns\\Col3\\Visible")));
    EXPECT_FALSE(third.ReadBool(Section, u("Tree\\Columns\\Col3\\Visible"), true));
    // What was never stored is still left out.
    EXPECT_EQ(third.ReadString(Section, u("Tree\\Columns\\Obec\\Width"), u("<none>")), u("<none>"));
}

// Nodes are stored by name path, so without the name handler there is nothing to identify them by.
// The header part does not need names and is still saved, as the focused column shows.
TEST_F(TreeLayout, WithoutNodeNamesTheBodyIsNeitherSavedNorLoaded)
{
    LayoutTree t;
    t.tree.OnGetNodeName = nullptr;
    t.tree.SetExpanded(t.node("Praha"), true);
    t.tree.SetFocusedNode(t.node("Brno"));
    t.tree.SaveLayout(ini(), Section, true);
    EXPECT_EQ(stored("Tree\\FocusedColumn"), "0");
    EXPECT_EQ(stored("Tree\\ExpandedNodes"), "<none>");
    EXPECT_EQ(stored("Tree\\FocusedNode"), "<none>");
    EXPECT_EQ(stored("Tree\\CheckStates"), "<none>");

    // Empty paths are planted because nodes without names could be taken for a match. The load
    // must neither expand a node nor move the focus away from Ostrava.
    store->WriteString(Section, "Tree\\ExpandedNodes", "\"\",\"\"");
    store->WriteString(Section, "Tree\\FocusedNode", "");
    store->WriteString(Section, "Tree\\TopNode", "");
    LayoutTree b;
    b.tree.OnGetNodeName = nullptr;
    b.tree.SetFocusedNode(b.node("Ostrava"));
    b.tree.LoadLayout(ini(), Section, true);
    EXPECT_FALSE(b.tree.Expanded(b.node("Praha")));
    EXPECT_FALSE(b.tree.Expanded(b.node("Brno")));
    EXPECT_EQ(b.tree.FocusedNode(), b.node("Ostrava"));
}

// With no load before it there is no baseline, so the save writes values that nobody changed, such
// as width 100 and alignment 0.
TEST_F(TreeLayout, SavingWithoutLoadWritesTheColumnsFully)
{
    LayoutTree t;
    t.tree.Column(2)->SetOptions(t.tree.Column(2)->Options() - coVisible);
    t.tree.SaveHeaderLayout(ini(), Section);
    // The list is in sorted order, as storedItems returns it. It has no Visible line for the
    // hidden Kod and no CheckState line for any column: a false or zero value is left out here. A
    // sort column of -1 means that the tree is not sorted.
    const QStringList expected = {
        "Tree\\Columns\\Col3\\Alignment=0",  "Tree\\Columns\\Col3\\Position=3",
        "Tree\\Columns\\Col3\\Visible=True", "Tree\\Columns\\Col3\\Width=100",
        "Tree\\Columns\\Delka\\Alignment=0", "Tree\\Columns\\Delka\\Position=1",
        "Tree\\Columns\\Delka\\Visible=True", "Tree\\Columns\\Delka\\Width=100",
        "Tree\\Columns\\Kod\\Alignment=0",   "Tree\\Columns\\Kod\\Position=2",
        "Tree\\Columns\\Kod\\Width=100",     "Tree\\Columns\\Obec\\Alignment=0",
        "Tree\\Columns\\Obec\\Position=0",   "Tree\\Columns\\Obec\\Visible=True",
        "Tree\\Columns\\Obec\\Width=100",    "Tree\\FocusedColumn=0",
        "Tree\\SortColumn=-1",               "Tree\\SortDirection=0",
    };
    EXPECT_EQ(storedItems(), expected);
    // A check state other than 0 is written.
    LayoutTree c;
    // The unchanged columns above gave no CheckState line, so a column needs a nonzero state to
    // show that the value can be written.
    c.tree.Column(3)->SetCheckState(csMixedNormal);
    auto other = TCfgStorage::Create();
    c.tree.SaveHeaderLayout(other->IniFileObject(), Section);
    EXPECT_EQ(other->ReadString(Section, "Tree\\Columns\\Col3\\CheckState", "<none>"), "4");
}

// All three columns have 111 stored, but only Obec, which the user can resize, takes it. Delka is
// not resizable and keeps 100, and Kod is the column that is sized automatically.
TEST_F(TreeLayout, WidthIsNotLoadedForFixedOrAutoSizedColumns)
{
    for (const char* key : {"Obec", "Delka", "Kod"})
        store->WriteString(Section, QStringLiteral("Tree\\Columns\\%1\\Width").arg(key), "111");
    LayoutTree t;
    t.tree.Column(1)->SetOptions(t.tree.Column(1)->Options() - coResizable);
    t.tree.Header().SetAutoSizeIndex(2);
    t.tree.Header().SetOptions(t.tree.Header().Options() + hoAutoResize);
    t.tree.LoadHeaderLayout(ini(), Section);
    EXPECT_EQ(t.tree.Column(0)->Width(), 111);
    EXPECT_EQ(t.tree.Column(1)->Width(), 100);
    // The automatic width depends on the space the other columns leave, so the test only says that
    // it is not the stored one.
    EXPECT_NE(t.tree.Column(2)->Width(), 111);
}

TEST_F(TreeLayout, CheckStateItemsWithoutValueOrNodeAreIgnored)
{
    // The items in turn: Brno is checked, Nikde matches no node, Ostrava has no value, Karlín has
    // a value that is not a number, Líšeň is written in another case, and the last item repeats
    // Brno with a different state.
    store->WriteString(Section, "Tree\\CheckStates",
                       u("Brno=2,Nikde=2,Ostrava,\"Praha\\Karlín=abc\",brno\\LÍŠEŇ=2,Brno=0"));
    LayoutTree t;
    // Both nodes start checked, so that the two outcomes differ: Ostrava's item is skipped and it
    // stays checked, while Karlín's is read as 0 and unchecks it.
    t.tree.SetCheckState(t.node("Ostrava"), csCheckedNormal);
    t.tree.SetCheckState(t.node("Karlín"), csCheckedNormal);
    t.tree.LoadBodyLayout(ini(), Section, true);
    EXPECT_EQ(t.tree.CheckState(t.node("Brno")), csCheckedNormal); // the first item of a path counts
    EXPECT_EQ(t.tree.CheckState(t.node("Ostrava")), csCheckedNormal);
    EXPECT_EQ(t.tree.CheckState(t.node("Karlín")), csUncheckedNormal); // not a number: 0
    EXPECT_EQ(t.tree.CheckState(t.node("Líšeň")), csCheckedNormal);    // paths ignore case
    // Without LoadCheckState nothing changes.
    LayoutTree u2;
    u2.tree.LoadBodyLayout(ini(), Section, false);
    EXPECT_EQ(u2.tree.CheckState(u2.node("Brno")), csUncheckedNormal);
}

// One stored value that a load must ignore. A leading "!" in ident means that the rest of it is
// stored in another section, so the tree's own section does not exist.
struct BadInput
{
    const char* name;
    const char* ident;
    const char* value;
};

// GoogleTest calls this to show the parameter in its messages; the name is more useful there than
// the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class TreeLayoutBadInput : public TreeLayout, public ::testing::WithParamInterface<BadInput>
{
};

// The state that a load can change, as text.
QString headerState(LayoutTree& t)
{
    // Three numbers for the header, then one group per column as
    // alignment/position/visible/width/check state. An untouched tree begins with "0 -1 0
    // 0/0/1/100/0".
    QStringList parts;
    parts << QString::number(t.tree.FocusedColumn()) << QString::number(t.tree.Header().SortColumn())
          << QString::number(t.tree.Header().SortDirection());
    for (int i = 0; i < 4; ++i) {
        TcrTreeViewColumn* c = t.tree.Column(i);
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(c->Alignment())
                     .arg(c->Position())
                     .arg(c->Visible())
                     .arg(c->Width())
                     .arg(c->CheckState());
    }
    return parts.join(' ');
}

TEST_P(TreeLayoutBadInput, ChangesNothing)
{
    const BadInput& c = GetParam();
    // For "!Tree\Columns\Obec\Width" the section becomes Jinde, and ident + 1 drops the mark.
    store->WriteString(c.ident[0] == '!' ? QStringLiteral("Jinde") : Section,
                       u(c.ident[0] == '!' ? c.ident + 1 : c.ident), u(c.value));
    LayoutTree t;
    // The state is taken from the same tree just before the load, so the test does not depend on
    // what the defaults are.
    const QString before = headerState(t);
    t.tree.LoadLayout(ini(), Section, true);
    EXPECT_EQ(headerState(t), before);
    // headerState does not cover the nodes; this line is what checks the ExpandedElsewhere case.
    EXPECT_FALSE(t.tree.Expanded(t.node("Praha")));
}

// With four columns the valid indexes and positions are 0 to 3, so 9 and 12 lie outside. Sort
// column 1 exists but is not sortable, and is refused for that reason alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeLayoutBadInput,
    ::testing::Values(BadInput{"WidthNotANumber", "Tree\\Columns\\Obec\\Width", "široký"},
                      BadInput{"NegativeWidth", "Tree\\Columns\\Obec\\Width", "-5"},
                      BadInput{"AlignmentOutOfRange", "Tree\\Columns\\Obec\\Alignment", "7"},
                      BadInput{"VisibleNotABoolean", "Tree\\Columns\\Obec\\Visible", "snad"},
                      BadInput{"PositionOutOfRange", "Tree\\Columns\\Obec\\Position", "9"},
                      BadInput{"FocusedColumnText", "Tree\\FocusedColumn", "x"},
                      BadInput{"FocusedColumnOutOfRange", "Tree\\FocusedColumn", "12"},
                      BadInput{"SortColumnNotSortable", "Tree\\SortColumn", "1"},
                      BadInput{"SortColumnOutOfRange", "Tree\\SortColumn", "9"},
                      BadInput{"SortDirectionOutOfRange", "Tree\\SortDirection", "5"},
                      BadInput{"CheckStateOutOfRange", "Tree\\Columns\\Col3\\CheckState", "17"},
                      BadInput{"MissingSection", "!Tree\\Columns\\Obec\\Width", "222"},
                      BadInput{"ExpandedElsewhere", "!Tree\\ExpandedNodes", "Praha"}));

} // namespace

namespace {

// Expanded paths are compared without case, but the focused node's path must match exactly. Where
// two nodes share a path, the first one is taken.
TEST_F(TreeLayout, PathsMatchExpandedWithoutCaseAndFocusExactly)
{
    store->WriteString(Section, "Tree\\ExpandedNodes", u("PRAHA"));
    store->WriteString(Section, "Tree\\FocusedNode", u("Brno\\líšeň"));
    store->WriteString(Section, "Tree\\TopNode", u("Brno"));
    LayoutTree t;
    // The node is added by hand rather than by addItems, to keep its pointer for the last check.
    PVirtualNode second = t.tree.AddChild(nullptr); // a second node of the same path
    second->Data = TTreeItem("Brno", {{"Líšeň"}});
    t.tree.SetFocusedNode(t.node("Ostrava"));
    // In a tall pane all rows would fit and the top node could not be anything but Praha.
    t.tree.resize(400, 70); // short enough to scroll
    QApplication::processEvents();
    t.tree.LoadBodyLayout(ini(), Section, false);
    EXPECT_TRUE(t.tree.Expanded(t.node("Praha")));
    EXPECT_EQ(t.tree.FocusedNode(), t.node("Ostrava")); // "líšeň" is not "Líšeň"
    EXPECT_EQ(t.tree.TopNode(), t.node("Brno"));        // the first of the two
    store->WriteString(Section, "Tree\\FocusedNode", u("Brno"));
    t.tree.LoadBodyLayout(ini(), Section, false);
    // The same path now matches both Brno nodes, and findNode's result is compared with the focus.
    EXPECT_EQ(t.tree.FocusedNode(), t.node("Brno"));
    EXPECT_NE(t.tree.FocusedNode(), second);
}

} // namespace

// A tree without columns that fits its column (the rights tree): its one
// column spans the pane as the pane widens and is never narrower than the
// widest shown text.
TEST(TreeWithoutColumns, TheColumnSpansThePaneAndHoldsTheWidestText)
{
    TcrTreeView tree;
    wireTree(tree);
    tree.SetFitsMainColumn(true);
    // The backslash is part of this node's text; here it does not separate a path.
    const QString longest = u("Akce\\Nastavení práv uživatelů a skupin v administraci systému");
    addItems(tree, nullptr, {TTreeItem(u("Akce"), {TTreeItem(u("Tisk")), TTreeItem(u("Export"))}), TTreeItem(u("Nástroje"))});
    tree.resize(600, 300);
    tree.show();
    QApplication::processEvents();
    EXPECT_FALSE(tree.header()->isVisible());
    EXPECT_GE(tree.columnWidth(0), tree.viewport()->width());
    tree.resize(900, 300);
    QApplication::processEvents();
    // The pane grew from 600 to 900 pixels, so a column that had kept its first width would fail
    // here.
    EXPECT_GE(tree.columnWidth(0), tree.viewport()->width()) << "the column widens with the pane";
    addItems(tree, nullptr, {TTreeItem(longest)});
    // The pane is made narrower than the text, so the two rules pull apart: spanning the pane
    // would allow a narrow column, while holding the text needs a wider one.
    tree.resize(150, 300);
    QApplication::processEvents();
    const int text = tree.fontMetrics().horizontalAdvance(longest);
    EXPECT_GE(tree.columnWidth(0), text) << "the widest text is whole, the pane scrolls";
    // A column wider than the viewport shows that the text's width won over the pane's.
    EXPECT_GT(tree.columnWidth(0), tree.viewport()->width());
}

} // namespace treelayouttest
