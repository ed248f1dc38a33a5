// The basic selection dialog on a real store: the checks of OK with their
// warnings, pages and focus; the kept check states of the level groups; a
// level 0 ticked alone; the date boxes ticked by their editors only once the
// dialog shows; Space over several nodes; the combining choices without a
// current selection.
#include "SelectWorld.h"
#include "kernel/attributes/SelectBasic.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/CrTreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace selectbasicdlgtest {

using namespace seltest;

namespace {

// The node of Tree whose text is Text; null when none.
PVirtualNode NodeOf(TcrTreeView* Tree, const QString& Text)
{
    // The node's data is fetched first and a node without data is skipped, so the text is read
    // only from real data. The first match in tree order wins.
    for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
        if (const TSelectNode* node = TSelectBasicDlg::Node(Tree, n); node && node->Text == Text)
            return n;
    return nullptr;
}

// Both checked states count, the pressed one too, while a partly ticked (mixed) node does not.
// Text must be in the tree, because NodeOf's null would go straight into CheckState.
bool Ticked(TcrTreeView* Tree, const QString& Text)
{
    const TCheckState s = Tree->CheckState(NodeOf(Tree, Text));
    return s == csCheckedNormal || s == csCheckedPressed;
}

class SelectBasicDialog : public SelectWorld
{
protected:
    void SetUp() override
    {
        SelectWorld::SetUp();
        // The levels repeat with period five, so fifty objects give ten for each entry of Levels;
        // the number in the question about level 0 rests on this.
        Fill(50);
    }
    // A dialog shown as the program shows it.
    std::unique_ptr<TSelectBasicDlg> ShowDialog()
    {
        auto dlg = std::make_unique<TSelectBasicDlg>();
        dlg->show();
        // Delivers the events queued by show(), so that a test starts from a dialog that has
        // finished showing.
        QCoreApplication::processEvents();
        return dlg;
    }
};

// ---------------------------------------------------------------- OK checks

struct TOkCase
{
    const char* name;
    // A pointer to a member, because the table of cases is built before there is a dialog; the
    // test binds it to its own one.
    TcrTreeView* TSelectBasicDlg::*tree;
    const char* warning;
    QWidget* TSelectBasicDlg::*page;
};
void PrintTo(const TOkCase& c, std::ostream* os) { *os << c.name; }

class SelectBasicOkChecks : public SelectBasicDialog, public testing::WithParamInterface<TOkCase>
{
};

TEST_P(SelectBasicOkChecks, AnUntickedTreeWarnsOnItsPageWithTheFocusOnItAndSelectsNothing)
{
    const TOkCase& c = GetParam();
    const auto dlg = ShowDialog();
    // The other page is current, so that the check has to turn to its own.
    dlg->PageControl->setCurrentWidget(dlg.get()->*c.page == dlg->BasicSht ? dlg->HistorySht : dlg->BasicSht);
    TcrTreeView* tree = dlg.get()->*c.tree;
    tree->SetCheckState(tree->GetFirst(), csUncheckedNormal);
    // The pointer is kept, not the contents: the check at the end shows that the layer still holds
    // the very same set object.
    const ISelectFilePtr before = Layer->Selection;
    dlg->OkBtn->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownTexts(), QStringList{QString::fromUtf8(c.warning)});
    // value(0) gives a default entry when nothing was shown, so a missing warning fails the check
    // instead of stopping the program.
    EXPECT_EQ(Shown.value(0).Kind, dtWRN);
    EXPECT_EQ(dlg->PageControl->currentWidget(), dlg.get()->*c.page);
    // Without an active window the application has no focus widget, as can happen on a test
    // machine; the dialog's own focus widget is compared then.
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : dlg->focusWidget(), tree);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Layer->Selection, before);
}

// The two user trees share page and warning, so only the focus check tells which of them was found
// unticked.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectBasicOkChecks,
    testing::Values(TOkCase{"no_kind", &TSelectBasicDlg::KindTree, "Není vybrán žádný druh!", &TSelectBasicDlg::BasicSht},
                    TOkCase{"no_level", &TSelectBasicDlg::LevelTree, "Není vybrána žádná vrstva!",
                            &TSelectBasicDlg::BasicSht},
                    TOkCase{"no_creating_user", &TSelectBasicDlg::CreationUsersTree, "Není vybrán žádný uživatel!",
                            &TSelectBasicDlg::HistorySht},
                    TOkCase{"no_updating_user", &TSelectBasicDlg::UpdateUsersTree, "Není vybrán žádný uživatel!",
                            &TSelectBasicDlg::HistorySht}),
    [](const testing::TestParamInfo<TOkCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- trees

TEST_F(SelectBasicDialog, ALevelZeroTickedAloneSelectsTheObjectsOfLevelZero)
{
    const auto dlg = ShowDialog();
    // The root and the groups are unticked as well, so the single tick that follows stands under
    // an unticked parent and the state has to be collected from the level itself.
    for (PVirtualNode n = dlg->LevelTree->GetFirst(); n; n = dlg->LevelTree->GetNext(n))
        dlg->LevelTree->SetCheckState(n, csUncheckedNormal);
    dlg->LevelTree->SetCheckState(NodeOf(dlg->LevelTree, QStringLiteral("0 Nulová")), csCheckedNormal);
    const TSelectTreeState levels = dlg->State().Levels;
    EXPECT_TRUE(levels.Mixed);
    // Level 0 is a real id here: a state that took zero for "no level" would give an empty list.
    EXPECT_EQ(levels.Ids, QList<int32_t>{0});
    dlg->OkBtn->click();
    QSet<int32_t> expected;
    for (int i = 0; i < 50; ++i)
        if (Levels[i % 5] == 0)
            expected << i + 1;
    EXPECT_EQ(SelectionNumbers(Layer->Selection), expected);
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Nalezeno 10 objektů. Ustavit je jako nový výběr?")});
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(SelectBasicDialog, EachLevelGroupGetsBackItsOwnCheckStateAtTheNextShow)
{
    {
        const auto dlg = ShowDialog();
        dlg->LevelTree->SetCheckState(NodeOf(dlg->LevelTree, QStringLiteral("Doprava")), csUncheckedNormal);
        // The dialog is hidden and then destroyed at the end of the block, so whatever the second
        // one shows must come from a state kept outside the object.
        dlg->hide();
    }
    const auto dlg = ShowDialog();
    EXPECT_FALSE(Ticked(dlg->LevelTree, QStringLiteral("Doprava")));
    EXPECT_FALSE(Ticked(dlg->LevelTree, QStringLiteral("1 Silnice")));
    EXPECT_TRUE(Ticked(dlg->LevelTree, QStringLiteral("Voda")));
    EXPECT_TRUE(Ticked(dlg->LevelTree, QStringLiteral("4 Jezera")));
    EXPECT_TRUE(Ticked(dlg->LevelTree, QStringLiteral("0 Nulová")));
    // Level 1 is gone together with its group although only the group was unticked; the levels
    // outside that group are still listed.
    EXPECT_EQ(dlg->State().Levels.Ids, (QList<int32_t>{0, 3, 4}));
}

TEST_F(SelectBasicDialog, TheEditorsTickTheirDateBoxOnlyOnceTheDialogShows)
{
    TSelectBasicDlg dlg;
    dlg.CreationDateFromEdi->SetDate(Jan1st2020 + 3);
    dlg.UpdateTimeToEdi->SetTime(0.5);
    EXPECT_FALSE(dlg.CreationFromChk->isChecked());
    EXPECT_FALSE(dlg.UpdateToChk->isChecked());
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg.CreationFromChk->isChecked()) << "showing ticks nothing";
    // Other values than before the show, so that both calls are real changes: day 3 becomes day 4
    // and noon (0.5) becomes 18:00 (0.75).
    dlg.CreationDateFromEdi->SetDate(Jan1st2020 + 4);
    dlg.UpdateTimeToEdi->SetTime(0.75);
    EXPECT_TRUE(dlg.CreationFromChk->isChecked());
    EXPECT_TRUE(dlg.UpdateToChk->isChecked());
    EXPECT_FALSE(dlg.CreationToChk->isChecked());
    EXPECT_FALSE(dlg.UpdateFromChk->isChecked());
}

TEST_F(SelectBasicDialog, SpaceSetsEverySelectedNodeToTheOppositeOfTheFocusedOne)
{
    const auto dlg = ShowDialog();
    TcrTreeView* tree = dlg->KindTree;
    const QStringList names{GrfKindNames[2], GrfKindNames[5], GrfKindNames[7]};
    // The focused node is ticked, another selected one is not.
    tree->SetCheckState(NodeOf(tree, names[1]), csUncheckedNormal);
    tree->ClearSelection();
    for (const QString& n : names)
        tree->SetSelected(NodeOf(tree, n), true);
    // The focused node decides for the whole selection. It is ticked, so Space unticks all three;
    // toggling each node by itself would tick names[1], which was unticked before.
    tree->SetFocusedNode(NodeOf(tree, names[0]));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(tree, &space);
    for (const QString& n : names)
        EXPECT_FALSE(Ticked(tree, n)) << n.toStdString();
    EXPECT_TRUE(Ticked(tree, GrfKindNames[1]));
    // Now the focused node is unticked, so the same key ticks all three. sendEvent does not take
    // the event over, which lets the one on the stack be sent twice.
    QApplication::sendEvent(tree, &space);
    for (const QString& n : names)
        EXPECT_TRUE(Ticked(tree, n)) << n.toStdString();
}

TEST_F(SelectBasicDialog, AddingAndIntersectingWaitForACurrentSelection)
{
    // A set that exists but holds nothing: the combining choices must look at the number of
    // objects, not just at whether there is a set.
    Layer->Selection = SetOf({});
    {
        const auto dlg = ShowDialog();
        EXPECT_FALSE(dlg->DisjunctionRad->isEnabled());
        EXPECT_FALSE(dlg->ConjunctionRad->isEnabled());
        EXPECT_TRUE(dlg->NewRad->isChecked());
    }
    Layer->Selection = SetOf({4});
    const auto dlg = ShowDialog();
    EXPECT_TRUE(dlg->DisjunctionRad->isEnabled());
    EXPECT_TRUE(dlg->ConjunctionRad->isEnabled());
}

} // namespace

} // namespace selectbasicdlgtest
