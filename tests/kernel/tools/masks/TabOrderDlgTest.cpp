// The tab-order dialog over a mask page offscreen: what it lists, how the
// buttons move the selection, and what OK and Cancel leave.
#include "kernel/controls/CrTreeView.h"
#include "kernel/tools/masks/MaskWizard.h"
#include "kernel/tools/masks/TabOrderDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace taborderdlgtest {

// Decodes a literal as UTF-8, so that the Czech captions and tooltips compared below keep their
// diacritics.
QString u(const char* s) { return QString::fromUtf8(s); }

// A designer page with a label, three edits, a picture, a check box and a
// documentation button, their tab orders as created.
struct Page
{
    Page()
    {
        W.SetMode(mmWizard);
        W.resize(500, 300);
        // The order of this list fixes both the indexes and the names used by the tests: 1, 2 and
        // 4 are Edit1, Edit2 and Edit3, 5 is CheckBox1 and 6 is Documentation1. Adding a type in
        // the middle shifts the later ones.
        for (TmwComponentType t : {mwctLabel, mwctEdit, mwctEdit, mwctPicture, mwctEdit, mwctCheckBox, mwctDocumentation})
            All << dynamic_cast<TmwCustomComponent*>(W.ComponentAdd(t));
    }
    // The cast gives null for a component that is not interactive, and the callers use the result
    // at once, so Index has to name an input component.
    TmwInteractiveVisualComponent* V(int Index) const
    {
        return dynamic_cast<TmwInteractiveVisualComponent*>(All.at(Index));
    }
    TcrMaskWizard W;
    QList<TmwCustomComponent*> All;
};

// Works for mask components only. A plain widget would cast to null here, which is why the
// container test below compares NodeText instead.
QStringList Names(const QList<QWidget*>& Controls)
{
    QStringList names;
    for (QWidget* c : Controls)
        names << dynamic_cast<TmwCustomComponent*>(c)->Name();
    return names;
}

TEST(TabOrderDlg, ListsTheInputComponentsByTabOrderWithoutLabelsAndPictures)
{
    Page p;
    // The second edit goes first.
    p.V(2)->SetTabOrder(0);
    TfrmTabOrder d;
    // The dialog is filled without being executed: the source is set first, BeforeExecute follows,
    // and the list is read after both.
    d.SetSource(p.W.ActiveMaskPage());
    d.BeforeExecute();
    EXPECT_EQ(Names(d.ListedControls()),
              (QStringList{u("Edit2"), u("Edit1"), u("Edit3"), u("CheckBox1"), u("Documentation1")}));
    EXPECT_EQ(d.NodeText(0), p.V(2)->Description());
    EXPECT_EQ(d.windowTitle(), u("Nastavení pořadí komponent"));
    EXPECT_FALSE(d.sbtMoveUp->isEnabled()) << "nothing selected";
    EXPECT_FALSE(d.sbtMoveDown->isEnabled());
}

TEST(TabOrderDlg, TheButtonsMoveTheSelectionKeepingItsOrder)
{
    Page p;
    TfrmTabOrder d;
    d.SetSource(p.W.ActiveMaskPage());
    d.BeforeExecute();
    d.SelectNodes({0});
    EXPECT_FALSE(d.sbtMoveUp->isEnabled()) << "the first node cannot go up";
    EXPECT_TRUE(d.sbtMoveDown->isEnabled());
    EXPECT_EQ(d.sbtMoveUp->toolTip(), u("Přesunout komponentu výše"));
    // Nodes 0 and 2 are Edit1 and Edit3, with the unselected Edit2 between them. The tooltip
    // changes to the plural as soon as more than one node is selected.
    d.SelectNodes({0, 2});
    EXPECT_EQ(d.sbtMoveUp->toolTip(), u("Přesunout komponenty výše"));
    EXPECT_EQ(d.sbtMoveDown->toolTip(), u("Přesunout komponenty níže"));
    // Moving closes the gap in the selection. From Edit1, Edit2, Edit3, CheckBox1, Documentation1
    // the selected pair lands as one block behind CheckBox1, the node that followed the last
    // selected one.
    d.sbtMoveDown->click();
    EXPECT_EQ(Names(d.ListedControls()),
              (QStringList{u("Edit2"), u("CheckBox1"), u("Edit1"), u("Edit3"), u("Documentation1")}));
    d.MoveDownClick();
    EXPECT_EQ(Names(d.ListedControls()),
              (QStringList{u("Edit2"), u("CheckBox1"), u("Documentation1"), u("Edit1"), u("Edit3")}));
    EXPECT_FALSE(d.sbtMoveDown->isEnabled()) << "the last one selected is the last node";
    d.MoveUpClick();
    EXPECT_EQ(Names(d.ListedControls()),
              (QStringList{u("Edit2"), u("CheckBox1"), u("Edit1"), u("Edit3"), u("Documentation1")}));
}

TEST(TabOrderDlg, OkGivesEveryComponentItsListPositionAndCancelNothing)
{
    Page p;
    const QList<int> before = {p.V(1)->TabOrder(), p.V(2)->TabOrder(), p.V(4)->TabOrder(), p.V(5)->TabOrder(),
                               p.V(6)->TabOrder()};
    // The hook gets the shown dialog and has to press a button itself, as that is what ends
    // Execute.
    TfrmTabOrder::OnShownForTest = [](TfrmTabOrder& d) {
        d.SelectNodes({0, 2});
        d.MoveDownClick();
        d.btnCancel->click();
    };
    EXPECT_FALSE(TfrmTabOrder::Execute(p.W.ActiveMaskPage()));
    EXPECT_EQ((QList<int>{p.V(1)->TabOrder(), p.V(2)->TabOrder(), p.V(4)->TabOrder(), p.V(5)->TabOrder(),
                          p.V(6)->TabOrder()}),
              before);

    QList<QWidget*> listed;
    TfrmTabOrder::OnShownForTest = [&listed](TfrmTabOrder& d) {
        d.SelectNodes({0, 2});
        d.MoveDownClick();
        // The order is taken before OK, while the dialog exists. The widgets belong to the page,
        // so the pointers stay usable after Execute returns.
        listed = d.ListedControls();
        d.btnOK->click();
    };
    EXPECT_TRUE(TfrmTabOrder::Execute(p.W.ActiveMaskPage()));
    // The hook is static and captures a local of this test by reference, so it must not outlive
    // the test.
    TfrmTabOrder::OnShownForTest = nullptr;
    ASSERT_EQ(listed.size(), 5);
    for (int i = 0; i < listed.size(); ++i)
        EXPECT_EQ(dynamic_cast<TmwInteractiveVisualComponent*>(listed.at(i))->TabOrder(), i) << i;
}

TEST(TabOrderDlg, WindowedControlsOfAPlainContainerAreOrderedToo)
{
    QWidget box;
    auto* a = new QLineEdit(&box);
    a->setObjectName(QStringLiteral("edtA"));
    auto* b = new QLineEdit(&box);
    b->setObjectName(QStringLiteral("edtB"));
    TfrmTabOrder::OnShownForTest = [](TfrmTabOrder& d) {
        // A widget that is no mask component is shown as its object name and class name.
        EXPECT_EQ(d.NodeText(0), u("edtA: QLineEdit"));
        d.SelectNodes({1});
        d.MoveUpClick();
        EXPECT_EQ(d.NodeText(0), u("edtB: QLineEdit"));
        d.btnOK->click();
    };
    EXPECT_TRUE(TfrmTabOrder::Execute(&box));
    TfrmTabOrder::OnShownForTest = nullptr;
    // Qt keeps the focus chain as a ring through the container. With edtB moved up it has to run
    // box, edtB, edtA and back to box.
    EXPECT_EQ(box.nextInFocusChain(), b);
    EXPECT_EQ(b->nextInFocusChain(), a);
    EXPECT_EQ(a->nextInFocusChain(), &box) << "the chain is closed again";
}

} // namespace taborderdlgtest
