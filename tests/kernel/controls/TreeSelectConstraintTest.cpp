// The level and sibling constraints of a multi-selection, under the user's
// Ctrl clicks, Shift ranges and select all, and under selection by code.
#include "kernel/controls/CrTreeView.h"
#include "TreeTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace treeselectconstrainttest {

using karbo::test::addItems;
using karbo::test::nodeText;
using karbo::test::TTreeItem;
using karbo::test::wireTree;

QString u(const char* s) { return QString::fromUtf8(s); }

enum TConstraint { cNone, cLevel, cSibling };
enum TGesture { gCtrlClick, gShiftRange, gSelectAll, gCtrlA };

struct TConstraintCase
{
    const char* Name;
    TConstraint Constraint;
    TGesture Gesture;
    const char* Selected; // in tree order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Reports then show the case's name instead of its raw bytes.
void PrintTo(const TConstraintCase& c, std::ostream* os) { *os << c.Name; }

class TreeConstraints : public testing::TestWithParam<TConstraintCase>
{
protected:
    void SetUp() override
    {
        Tree.resize(300, 300);
        // Seven rows of 20 px take 140 of the 300 px, so once A and B are expanded the centre that
        // At() computes for a row lies inside the viewport.
        Tree.SetDefaultNodeHeight(20);
        wireTree(Tree);
        //  A        (level 0)
        //    A1, A2 (level 1, children of A)
        //  B
        //    B1, B2 (level 1, children of B)
        //  C
        addItems(Tree, nullptr,
                 {TTreeItem("A", {TTreeItem("A1"), TTreeItem("A2")}), TTreeItem("B", {TTreeItem("B1"), TTreeItem("B2")}),
                  TTreeItem("C")});
        Tree.SetExpanded(Row("A"), true);
        Tree.SetExpanded(Row("B"), true);
        Tree.show();
        QCoreApplication::processEvents();
    }
    // Adds to the options the tree already has. toMultiSelect goes in for cNone too, since the
    // Ctrl and Shift cases need several selected nodes. The set is a copy and takes effect through
    // SetSelectionOptions.
    void Constrain(TConstraint Constraint)
    {
        TVTSelectionOptions o = Tree.TreeOptions().SelectionOptions();
        o.Include(toMultiSelect);
        if (Constraint == cLevel)
            o.Include(toLevelSelectConstraint);
        if (Constraint == cSibling)
            o.Include(toSiblingSelectConstraint);
        Tree.TreeOptions().SetSelectionOptions(o);
    }
    PVirtualNode Row(const char* Text) { return karbo::test::findNode(Tree, u(Text)); }
    QPoint At(const char* Text) { return Tree.visualRect(Tree.IndexOf(Row(Text), 0)).center(); }
    QString SelectedTexts()
    {
        QStringList texts;
        // The selection comes back in tree order, not click order: B1, C and A2 clicked after A1
        // still read "A1 A2 B1 C".
        for (PVirtualNode n : Tree.GetSortedSelection(true))
            texts << nodeText(&Tree, n);
        return texts.join(QLatin1Char(' '));
    }

    TcrTreeView Tree;
};

TEST_P(TreeConstraints, KeepTheSelectionToTheFirstSelectedNode)
{
    const TConstraintCase& c = GetParam();
    Constrain(c.Constraint);
    // The plain click makes A1 the node that the others are measured against: level 1, parent A.
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, At("A1"));
    ASSERT_EQ(SelectedTexts(), u("A1"));
    switch (c.Gesture) {
    case gCtrlClick:
        // B1 shares the level of A1 but not its parent, C shares neither, A2 both. A2 comes last
        // to show that a refused click leaves the earlier selection in place.
        QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::ControlModifier, At("B1"));
        QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::ControlModifier, At("C"));
        QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::ControlModifier, At("A2"));
        break;
    case gShiftRange:
        // The range runs over A1 A2 B B1 B2. Under cLevel B drops out of the middle while B1 and
        // B2 beyond it stay; under cSibling A1 A2 remain.
        QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::ShiftModifier, At("B2"));
        break;
    case gSelectAll:
        Tree.selectAll();
        break;
    case gCtrlA:
        QTest::keyClick(&Tree, Qt::Key_A, Qt::ControlModifier);
        break;
    }
    EXPECT_EQ(SelectedTexts(), u(c.Selected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeConstraints,
    testing::Values(TConstraintCase{"NoneCtrlClick", cNone, gCtrlClick, "A1 A2 B1 C"},
                    TConstraintCase{"LevelCtrlClick", cLevel, gCtrlClick, "A1 A2 B1"},
                    TConstraintCase{"SiblingCtrlClick", cSibling, gCtrlClick, "A1 A2"},
                    TConstraintCase{"NoneShiftRange", cNone, gShiftRange, "A1 A2 B B1 B2"},
                    TConstraintCase{"LevelShiftRange", cLevel, gShiftRange, "A1 A2 B1 B2"},
                    TConstraintCase{"SiblingShiftRange", cSibling, gShiftRange, "A1 A2"},
                    TConstraintCase{"NoneSelectAll", cNone, gSelectAll, "A A1 A2 B B1 B2 C"},
                    TConstraintCase{"LevelSelectAll", cLevel, gSelectAll, "A1 A2 B1 B2"},
                    TConstraintCase{"SiblingSelectAll", cSibling, gSelectAll, "A1 A2"},
                    TConstraintCase{"LevelCtrlA", cLevel, gCtrlA, "A1 A2 B1 B2"},
                    TConstraintCase{"SiblingCtrlA", cSibling, gCtrlA, "A1 A2"}));

// Gives the tests without a parameter a suite of their own on the same tree and helpers. They must
// not call GetParam(), which has no value in a TEST_F.
class TreeConstraintsByCode : public TreeConstraints
{
};

TEST_F(TreeConstraintsByCode, ANodeOfAnotherGroupStartsTheSelectionAnew)
{
    Constrain(cLevel);
    Tree.SetSelected(Row("A1"), true);
    Tree.SetSelected(Row("B2"), true);
    EXPECT_EQ(SelectedTexts(), u("A1 B2"));
    // C is on level 0, A1 and B2 on level 1. A Ctrl click on such a node is refused, but
    // SetSelected drops the old selection and makes C the anchor.
    Tree.SetSelected(Row("C"), true);
    EXPECT_EQ(SelectedTexts(), u("C"));
    EXPECT_EQ(Tree.SelectionAnchor(), Row("C"));
    // Once the selection is empty the next click starts it.
    Tree.ClearSelection();
    EXPECT_EQ(Tree.SelectionAnchor(), nullptr);
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, At("B"));
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::ControlModifier, At("A"));
    // B set the level to 0, so A could join and B1, on level 1, is refused.
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::ControlModifier, At("B1"));
    EXPECT_EQ(SelectedTexts(), u("A B"));
}

TEST_F(TreeConstraintsByCode, DeletingTheAnchorLetsTheNextSelectionStart)
{
    Constrain(cSibling);
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, At("B1"));
    // The anchor must not outlive its node. A1 and A2 have another parent than B1, so the clicks
    // that follow show that a new group can start.
    Tree.DeleteNode(Row("B1"));
    EXPECT_EQ(Tree.SelectionAnchor(), nullptr);
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, At("A2"));
    QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::ControlModifier, At("A1"));
    EXPECT_EQ(SelectedTexts(), u("A1 A2"));
}

} // namespace treeselectconstrainttest
