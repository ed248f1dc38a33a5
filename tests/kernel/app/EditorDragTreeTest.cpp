// The trees of the tool-bar and shortcut editors: which drags they take and
// which handler a drop reaches.
#include "kernel/app/ActionTree.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace editordragtreetest {

namespace {

// Where the drag starts. srcNone becomes a null source, which is what Qt reports for a drag from
// another program.
enum TSource : uint8_t { srcSelf, srcPartner, srcStranger, srcNone };

// One row of the table: how the tree is set up, where the drag comes from and what has to happen.
// Accepted is expected of Accepts and of Drop alike.
struct TDragCase
{
    // Also the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* Name;
    bool MovesOwnNodes;
    bool HasPartner;
    TSource Source;
    bool Accepted;
    // The handler the drop reaches: "own", "partner" or none.
    const char* Handler;
};

void PrintTo(const TDragCase& c, std::ostream* os) { *os << c.Name; }

class EditorDragTree : public testing::TestWithParam<TDragCase>
{
};

TEST_P(EditorDragTree, TakesOnlyItsOwnAndItsPartnersNodes)
{
    const TDragCase& c = GetParam();
    QWidget window;
    TEditorDragTree tree(&window, c.MovesOwnNodes);
    QWidget partner(&window);
    QWidget stranger(&window);
    // The partner widget exists in every case and only the link to it is optional. In
    // PartnerNotSetYet the drag comes from that widget while Partner is unset, so it is refused
    // like a stranger's.
    if (c.HasPartner)
        tree.Partner = &partner;
    // The tree takes ownership of the item when it is added, so the test never deletes it.
    auto* target = new QTreeWidgetItem(QStringList{QStringLiteral("cíl")});
    tree.addTopLevelItem(target);
    // Collects the handlers in the order they run, so a wrong one, a missing one or a second call
    // all show up in the one comparison at the end.
    QStringList reached;
    tree.OnOwnDrop = [&](QTreeWidgetItem* Target, TBarDropPlace Place) {
        EXPECT_EQ(Target, target);
        EXPECT_EQ(Place, bdpBelow);
        reached << QStringLiteral("own");
    };
    tree.OnPartnerDrop = [&](QTreeWidgetItem* Target, TBarDropPlace Place) {
        EXPECT_EQ(Target, target);
        EXPECT_EQ(Place, bdpBelow);
        reached << QStringLiteral("partner");
    };
    const QObject* source = c.Source == srcSelf      ? static_cast<QObject*>(&tree)
                            : c.Source == srcPartner ? static_cast<QObject*>(&partner)
                            : c.Source == srcStranger ? static_cast<QObject*>(&stranger)
                                                      : nullptr;

    EXPECT_EQ(tree.Accepts(source), c.Accepted);
    EXPECT_EQ(tree.Drop(source, target, bdpBelow), c.Accepted);
    // An empty Handler starts with the terminating zero and gives an empty list, not a list
    // holding one empty string.
    const QStringList expected = *c.Handler ? QStringList{QString::fromLatin1(c.Handler)} : QStringList();
    EXPECT_EQ(reached, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, EditorDragTree,
    testing::Values(TDragCase{"OwnNodeMoves", true, true, srcSelf, true, "own"},
                    TDragCase{"OwnNodeRefusedInASourceTree", false, true, srcSelf, false, ""},
                    TDragCase{"PartnersNode", true, true, srcPartner, true, "partner"},
                    TDragCase{"PartnersNodeInASourceTree", false, true, srcPartner, true, "partner"},
                    TDragCase{"StrangersNode", true, true, srcStranger, false, ""},
                    TDragCase{"FromAnotherProgram", true, true, srcNone, false, ""},
                    TDragCase{"FromAnotherProgramWithoutPartner", false, false, srcNone, false, ""},
                    TDragCase{"PartnerNotSetYet", true, false, srcPartner, false, ""}),
    [](const testing::TestParamInfo<TDragCase>& Info) { return std::string(Info.param.Name); });

TEST(EditorDragTreeHandlers, ADropWithoutAHandlerIsTakenAndChangesNothing)
{
    QWidget window;
    TEditorDragTree tree(&window, true);
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("a")}));
    // Acceptance depends on the source alone. With OnOwnDrop unset the answer is still true, and
    // the node stays as it was, because moving it is the handler's work.
    EXPECT_TRUE(tree.Drop(&tree, tree.topLevelItem(0), bdpOn));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("a"));
}

} // namespace

} // namespace editordragtreetest
