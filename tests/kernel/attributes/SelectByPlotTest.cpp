// The selection by land plots on a real store, with the parcel layer's plot
// selection and plot group as doubles holding real areas: OK only with
// selected plots, the browse button by the user's right, an empty plot group,
// the rules over a sliver and an object wholly inside, an object reached
// from two plots stored once with the sum of its shares, intersecting with a
// clipped selection, the stored rule, and a break-off that leaves the
// selection.
#include "SelectGraphicWorld.h"

#include "kernel/attributes/SelectByPlot.h"
#include "kernel/forms/cfg/Progress.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace selectbyplottest {

using namespace selgraphic;

class SelectByPlot : public SelectGraphicWorld
{
public:
    void SetUp() override
    {
        SelectGraphicWorld::SetUp();
        if (HasFatalFailure())
            return;
        // Two plots side by side, the second wider than the objects: object
        // 1 (40..140) lies 0.6 in the first and 0.4 in the second.
        All->Par->Plots = {Rect(801, 0, 0, 100, 100, 3), Rect(802, 100, -10, 160, 110, 3)};
        All->Par->Selection->Plots = 2;
    }
};

TEST_F(SelectByPlot, OkNeedsSelectedPlotsAndTheBrowseButtonTheUsersRight)
{
    All->Par->Selection->Plots = 0;
    TSelectByPlotDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.PocetParcelLb->text(), u("0"));
    EXPECT_FALSE(dlg.OkBtn->isEnabled());
    EXPECT_FALSE(dlg.BrwPlotBtn->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), u("Výběr dle průniku s vybranými parcelami"));

    Admin->RightsReg()->RegisterRight({u("Tools"), u("Par"), u("Plot")}, sgUsers, {u("Nástroje"), u("Parcely"), u("Parcela")});
    TSelectByPlotDlg allowed;
    allowed.show();
    ASSERT_TRUE(allowed.BrwPlotBtn->isEnabled());
    All->Par->BrowserAdds = 3;
    allowed.BrwPlotBtnClick();
    EXPECT_EQ(All->Par->Browsed, 1);
    EXPECT_EQ(allowed.PocetParcelLb->text(), u("3"));
    EXPECT_TRUE(allowed.OkBtn->isEnabled());
}

TEST_F(SelectByPlot, AnEmptyPlotGroupGivesItsErrorAndTheDialogStaysOpen)
{
    All->Par->Plots.clear();
    TSelectByPlotDlg dlg;
    dlg.show();
    dlg.OkBtnClick();
    EXPECT_EQ(ShownTexts(), QStringList{u("Není zadáno grafické omezení parcelami!")});
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(dlg.OkBtn->isEnabled());
    EXPECT_TRUE(dlg.CancelBtn->isEnabled());
    EXPECT_TRUE(dlg.PercentEdi->isEnabled());
    EXPECT_FALSE(Layer->Selection);
}

struct TPlotCase
{
    const char* name;
    int rule;
    QMap<int32_t, double> rows;
};
void PrintTo(const TPlotCase& c, std::ostream* os) { *os << c.name; }

class SelectByPlotRules : public SelectByPlot, public testing::WithParamInterface<TPlotCase>
{
};

TEST_P(SelectByPlotRules, TheObjectsThePlotsCoverByTheRuleAreStoredOnceWithTheirShare)
{
    TSelectByPlotDlg dlg;
    dlg.show();
    dlg.PercentEdi->setCurrentIndex(GetParam().rule);
    dlg.OkBtnClick();
    const QMap<int32_t, double> rows = Rows(Layer->Selection);
    ASSERT_EQ(rows.keys(), GetParam().rows.keys());
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_NEAR(it.value(), GetParam().rows.value(it.key()), 1e-6) << it.key();
    EXPECT_TRUE(Layer->Selection->GetClipped());
}

// Object 1 lies 0.6 in the first plot and 0.4 in the second, object 3
// 0.005 and 0.6, line 5 0.4 and 0.48.
INSTANTIATE_TEST_SUITE_P(Cases, SelectByPlotRules,
                         testing::Values(TPlotCase{"every_one_hit", 0, {{1, 1.0}, {2, 1.0}, {3, 0.605}, {4, 1.0}, {5, 0.88}}},
                                         TPlotCase{"one_percent", 1, {{1, 1.0}, {2, 1.0}, {3, 0.6}, {4, 1.0}, {5, 0.88}}},
                                         TPlotCase{"half", 3, {{1, 0.6}, {2, 1.0}, {3, 0.6}, {4, 1.0}}},
                                         TPlotCase{"whole", 6, {{2, 1.0}, {4, 1.0}}}),
                         [](const testing::TestParamInfo<TPlotCase>& i) { return std::string(i.param.name); });

TEST_F(SelectByPlot, IntersectingWarnsOfClipsAndFindsOnlyTheSelectionsObjects)
{
    const ISelectFilePtr current = Of({1, 6});
    current->SetClipped(true);
    Layer->Selection = current;
    TSelectByPlotDlg dlg;
    dlg.show();
    dlg.ConjunctionRad->setChecked(true);
    dlg.OkBtnClick();
    ASSERT_GE(ShownTexts().size(), 1);
    EXPECT_EQ(ShownTexts().first(), ConjunctionClipWarning);
    const QMap<int32_t, double> rows = Rows(Layer->Selection);
    ASSERT_EQ(rows.keys(), QList<int32_t>{1});
    EXPECT_NEAR(rows[1], 1.0, 1e-6);
}

TEST_F(SelectByPlot, TheRuleComesBackAtTheNextOpening)
{
    {
        TSelectByPlotDlg dlg;
        dlg.show();
        dlg.PercentEdi->setCurrentIndex(5);
        dlg.hide();
    }
    EXPECT_EQ(Cfg->Dyn->ReadInteger(TSelectByPlotDlg::Section, u("Percent"), -1), 5);
    TSelectByPlotDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.PercentEdi->currentIndex(), 5);
}

// A display of the run whose every step is the user's interrupt.
class TInterruptingDialog : public IProgressDialog
{
public:
    void ProgressInit(TProgressMode, int, const QString&, const QString&) override {}
    void ProgressDone() override {}
    void ProgressMessage(const QString&) override {}
    bool ProgressMessagesExists() const override { return false; }
    void ProgressMessagesClear() override {}
    void ProgressIncrement(int) override { ::ProgressInterrupt(); }
    void ProgressSetTo(int) override {}
    void ProgressUpdate() override {}
};
class TInterruptingPresenter : public TProgressPresenter
{
public:
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TInterruptingDialog>(); }
};

TEST_F(SelectByPlot, ABreakOffLeavesTheSelectionAndEnablesTheControlsAgain)
{
    const ISelectFilePtr current = Of({6});
    Layer->Selection = current;
    TSelectByPlotDlg dlg;
    dlg.show();
    {
        TProgressPresenterScope interrupting(std::make_shared<TInterruptingPresenter>());
        dlg.OkBtnClick();
    }
    EXPECT_EQ(Layer->Selection, current);
    EXPECT_EQ(Numbers(Layer->Selection), QList<int32_t>{6});
    EXPECT_TRUE(Shown.isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_TRUE(dlg.OkBtn->isEnabled());
    EXPECT_TRUE(dlg.ConjunctionRad->isEnabled());
    EXPECT_EQ(dlg.result(), 0);
}

TEST_F(SelectByPlot, WithoutAParcelLayerNothingOpens)
{
    All->Par.reset();
    int opened = 0;
    const auto old = TAplikRes::ExecDialog;
    TAplikRes::ExecDialog = [&](QDialog&) { return ++opened, int(QDialog::Rejected); };
    EXPECT_FALSE(TSelectByPlotDlg::Execute());
    EXPECT_EQ(opened, 0);
    All->Par = std::make_shared<TParDouble>();
    EXPECT_FALSE(TSelectByPlotDlg::Execute());
    EXPECT_EQ(opened, 1);
    TAplikRes::ExecDialog = old;
}

} // namespace selectbyplottest
