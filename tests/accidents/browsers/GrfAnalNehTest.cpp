// The accident analysis browser as the user meets it in the running program,
// offscreen: its caption, configuration name and table, the double click
// that runs the program's "A_DbShow" only when it is enabled, the refresh
// that opens the form again over a refilled table, and a failed preparation.
#include "AnalProgram.h"

#include "accidents/browsers/AnalNehTable.h"
#include "accidents/browsers/GrfAnalNeh.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/grf/LayerGrf.h"

#include <QAction>

namespace grfanalnehtest {

using namespace analprogram;

class AnalNehProgram : public AnalProgramTest
{
protected:
    // The accident tables with their (empty) pedestrians and persons.
    void GenerateAll()
    {
        Generate(TNetSize{});
        for (const tSouboryPol kind : {spChodci, spNasledky})
            ASSERT_TRUE(OpenDetail(kind));
    }
};

class AnalNehForm : public AnalNehProgram
{
};

TEST_F(AnalNehForm, TheFormShowsEveryAccidentUnderItsCaptionAndName)
{
    bool seen = false;
    QStringList shown;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const qsizetype mark = Mark();
        GenerateAll();
        WhenUp([&](QWidget* w) {
            auto* form = dynamic_cast<TfrmBrwAnalNeh*>(w);
            ASSERT_TRUE(form);
            seen = true;
            EXPECT_TRUE(form->windowTitle().startsWith(u("Analýza dat nad nehodami"))) << form->windowTitle().toStdString();
            EXPECT_TRUE(form->CfgSection().contains(u("BrwAnalNeh"))) << form->CfgSection().toStdString();
            EXPECT_EQ(form->tbxNeh, nullptr);
            EXPECT_EQ(form->tbxRefresh->toolTip(), u("Aktualizovat obsah seznamu"));
            EXPECT_EQ(form->IdaBrowser->DataSource()->GetName(), AnalNehTableName(Place().GrfTable));
            EXPECT_EQ(form->IdaBrowser->DataSource()->GetRecordCount(), TNetSize{}.Accidents);
        });
        TfrmBrwAnalNeh::Execute();
        shown = Since(mark);
    }));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

struct TDblClickCase
{
    const char* Name;
    bool Enabled;
    int Runs;
};
void PrintTo(const TDblClickCase& c, std::ostream* os) { *os << c.Name; }
const TDblClickCase DblClickCases[] = {{"Disabled", false, 0}, {"Enabled", true, 1}};

class AnalNehDblClick : public AnalNehProgram, public testing::WithParamInterface<TDblClickCase>
{
};

TEST_P(AnalNehDblClick, ADoubleClickRunsTheRecordViewOnlyWhenItIsEnabled)
{
    int runs = -1;
    ASSERT_TRUE(Run([&](TMapMainForm& Main) {
        GenerateAll();
        IMapActions* actions = Map->GetGUI()->GetActions();
        ASSERT_TRUE(actions);
        QAction* show = actions->Find(u("A_DbShow"));
        if (!show) {
            // The program's record view, where the database actions are not
            // in the registry.
            show = new QAction(u("Prohlížení databáze"), &Main);
            show->setObjectName(u("A_DbShow"));
            actions->RegisterAction(show);
        }
        ASSERT_EQ(actions->Find(u("A_DbShow")), show);
        // Only the count: the record view itself is not under test here.
        QObject::disconnect(show, &QAction::triggered, nullptr, nullptr);
        runs = 0;
        QObject::connect(show, &QAction::triggered, show, [&] { ++runs; });
        WhenUp([&](QWidget* w) {
            auto* form = dynamic_cast<TfrmBrwAnalNeh*>(w);
            ASSERT_TRUE(form);
            const auto& rows = form->IdaBrowser->RootNode()->Children;
            ASSERT_FALSE(rows.empty());
            form->IdaBrowser->SetFocusedNode(rows.front().get());
            show->setEnabled(GetParam().Enabled);
            Q_EMIT form->IdaBrowser->doubleClicked(form->IdaBrowser->currentIndex());
        });
        TfrmBrwAnalNeh::Execute();
    }));
    EXPECT_EQ(runs, GetParam().Runs);
}

INSTANTIATE_TEST_SUITE_P(Actions, AnalNehDblClick, testing::ValuesIn(DblClickCases),
                         [](const testing::TestParamInfo<TDblClickCase>& i) { return std::string(i.param.Name); });

// The refresh closes the form and opens it again over a refilled table:
// rows spoilt behind the table's back come back.
TEST_F(AnalNehForm, TheRefreshOpensTheFormAgainOverARefilledTable)
{
    QList<int> spoilt;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        GenerateAll();
        const QString name = SqlQuotedIdent(AnalNehTableName(Place().GrfTable));
        const auto look = [&] {
            spoilt << Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PricinaNeh = 99").arg(name))[0][0].toInt();
        };
        WhenUp([&](QWidget* w) {
            auto* form = dynamic_cast<TfrmBrwAnalNeh*>(w);
            ASSERT_TRUE(form);
            look();
            WhenUp([&](QWidget*) { look(); }, w);
            ASSERT_TRUE(OtherWriter(QStringLiteral("UPDATE %1 SET PricinaNeh = 99").arg(name)));
            form->tbxRefresh->trigger();
        });
        TfrmBrwAnalNeh::Execute();
    }));
    EXPECT_EQ(spoilt, (QList<int>{0, 0}));
}

// Without the accident table the active file becomes the work "Br_Grf" and
// the missing table is named; no browser comes up.
TEST_F(AnalNehForm, AFailedPreparationActivatesTheWorkFileAndTellsTheError)
{
    bool shown = false;
    QString expected, workTable, activeTable;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        OpenDarad(cUsekSuffix)->Close();
        // The accident table the new file came with is lost.
        const IidaManagerPtr ida = Map->GetIda();
        ASSERT_TRUE(ida->TableDelete(ida->GetDefaultSession(), Place().Database, Table(cNehPolSuffix)));
        expected = u("Soubor %1 nebyl nalezen !").arg(Table(cNehPolSuffix));
        const auto layer = Layer();
        layer->WorkClear();
        QTimer::singleShot(0, [&] {
            if (dynamic_cast<TGrfAnalBrw*>(QApplication::activeModalWidget())) {
                shown = true;
                QApplication::activeModalWidget()->close();
            }
        });
        Messages.clear();
        TfrmBrwAnalNeh::Execute();
        QCoreApplication::processEvents();
        workTable = layer->WorkTableName();
        activeTable = layer->ActiveTableName();
    }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(Messages.value(0), expected) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(activeTable.isEmpty());
    EXPECT_EQ(workTable, activeTable);
}

} // namespace grfanalnehtest
