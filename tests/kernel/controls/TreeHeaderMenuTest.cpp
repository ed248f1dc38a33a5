/*
 * Checks the header popup menu of a tree: one checkable item per column, clicked to show or hide
 * that column. A three-column tree is set as the menu's popup component, and the tests change the
 * columns or the options, call RebuildItems and compare the items as one line of text. The rebuild
 * matters, because the tests read the items only after RebuildItems or Popup has run.
 */
#include "TreeTestSupport.h"

#include <QAction>
#include <gtest/gtest.h>

namespace treeheadermenutest {

using namespace karbo::test;

namespace {

class HeaderMenu : public ::testing::Test
{
protected:
    HeaderMenu()
    {
        for (const char* c : {"Obec", "Okres", "Kraj"})
            addColumn(tree, QString::fromUtf8(c));
        tree.Header().SetOptions(tree.Header().Options() + hoVisible);
        menu.SetPopupComponent(&tree);
    }
    QStringList items()
    {
        // An item reads as text, then "+" or "-" for checked, then "!" if disabled: "Okres+!" is a
        // visible column whose item cannot be clicked.
        QStringList r;
        for (QAction* a : menu.actions())
            r << QStringLiteral("%1%2%3").arg(a->text(), a->isChecked() ? "+" : "-", a->isEnabled() ? "" : "!");
        return r;
    }
    void hide(int Column)
    {
        TVirtualTreeColumn* c = tree.Header().Columns().Items(Column);
        c->SetOptions(c->Options() - coVisible);
    }

    // The menu points to the tree, so the tree is declared first and is destroyed last.
    TcrTreeView tree;
    TcrTVHeaderPopupMenu menu;
};

TEST_F(HeaderMenu, DefaultsAllowHidingEveryColumn)
{
    EXPECT_EQ(menu.Options(), (TcrTVHeaderPopupOptions{poAllowHideAll, poShowImages}));
    hide(1);
    hide(2);
    menu.RebuildItems();
    EXPECT_EQ(items().join(' '), "Obec+ Okres- Kraj-");
}

TEST_F(HeaderMenu, LastVisibleColumnCannotBeHiddenWithoutAllowHideAll)
{
    menu.SetOptions({poShowImages});
    menu.RebuildItems();
    EXPECT_EQ(items().join(' '), "Obec+ Okres+ Kraj+");
    hide(0);
    hide(2);
    menu.RebuildItems();
    // Only Okres is still visible, so its item alone is disabled.
    EXPECT_EQ(items().join(' '), "Obec- Okres+! Kraj-");
}

TEST_F(HeaderMenu, TreeWithoutColumnsGivesNoItems)
{
    TcrTreeView bare;
    menu.SetPopupComponent(&bare);
    menu.RebuildItems();
    EXPECT_TRUE(menu.actions().isEmpty());
    // Without a tree the menu does nothing at all.
    menu.SetPopupComponent(nullptr);
    menu.Popup(0, 0);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(HeaderMenu, ItemsFollowPositionsUnlessOriginalOrder)
{
    // The column keeps its index 2; only its place on the screen changes.
    tree.Column(2)->SetPosition(0);
    menu.RebuildItems();
    EXPECT_EQ(items().join(' '), "Kraj+ Obec+ Okres+");
    menu.SetOptions(menu.Options() + poOriginalOrder);
    menu.RebuildItems();
    EXPECT_EQ(items().join(' '), "Obec+ Okres+ Kraj+");
}

TEST_F(HeaderMenu, AddItemHookHidesOrDisables)
{
    std::vector<int> asked;
    menu.OnAddHeaderPopupItem = [&](TCustomVirtualStringTree* Sender, int Column, TAddPopupItemType& Cmd) {
        EXPECT_EQ(Sender, &tree);
        EXPECT_EQ(Cmd, apNormal);
        asked.push_back(Column);
        // Cmd arrives as apNormal and carries the answer back to the menu.
        Cmd = Column == 0 ? apHidden : Column == 1 ? apDisabled : apNormal;
    };
    menu.RebuildItems();
    EXPECT_EQ(items().join(' '), "Okres+! Kraj+");
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    // Column 0 got no item, so the action at 1 belongs to column 2.
    EXPECT_EQ(menu.actions().at(1)->data().toInt(), 2); // the tag is the column index
}

TEST_F(HeaderMenu, ClickShowsOrHidesAndTellsTheTree)
{
    std::vector<std::tuple<TCustomVirtualStringTree*, int, bool>> changes;
    menu.OnColumnChange = [&](TCustomVirtualStringTree* Sender, int Column, bool Visible) {
        changes.emplace_back(Sender, Column, Visible);
    };
    menu.Popup(10, 10);
    EXPECT_TRUE(menu.isVisible());
    menu.actions().at(1)->trigger();
    EXPECT_FALSE(tree.Column(1)->Visible());
    EXPECT_TRUE(tree.header()->isSectionHidden(1));
    // The second click needs an item built from the column's new, hidden state.
    menu.RebuildItems();
    menu.actions().at(1)->trigger();
    EXPECT_TRUE(tree.Column(1)->Visible());
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_tuple(static_cast<TCustomVirtualStringTree*>(&tree), 1, false));
    EXPECT_EQ(changes[1], std::make_tuple(static_cast<TCustomVirtualStringTree*>(&tree), 1, true));
    menu.hide();
}

} // namespace

} // namespace treeheadermenutest
