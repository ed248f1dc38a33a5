// The graphic-file layer's report output as the program installs it: a
// request reaches the registered report service as a report over the
// request's table, its caption and template, without a grid.
#include "GrfBrwWorld.h"
#include "kernel/browsers/grf/GrfReportOutput.h"
#include "kernel/layers/grf/LayerGrfReports.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "support/HtmlPages.h"
#include "support/RecordingReport.h"

#include <QFile>

namespace grfreportoutputtest {

using namespace grfbrwtest;

class GrfReportOutput : public GrfBrwWorld
{
protected:
    void TearDown() override
    {
        SetGrfReportOutput(nullptr);
        GrfBrwWorld::TearDown();
    }
};

TEST_F(GrfReportOutput, TheLayersRequestRunsTheBrowsersReportOverItsTable)
{
    MakeFile(4);
    karbo::test::TRecordingReportScope reports;
    InstallGrfReportOutput();
    // What the layer installs is swapped out to be called as the layer calls it.
    const TGrfReportOutput output = SetGrfReportOutput(nullptr);
    ASSERT_TRUE(output);
    TGrfReportRequest request;
    request.Table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    ASSERT_TRUE(request.Table);
    request.Caption = QStringLiteral("Úseky v ruce");
    request.BrowserName = QStringLiteral("Usek");
    request.Template.Make(tacCommon, QStringLiteral("Přehled"), QStringLiteral("<r/>"));
    output(request);
    ASSERT_EQ(reports.Report->Runs.size(), 1);
    const karbo::test::TReportRun& run = reports.Report->Runs[0];
    EXPECT_EQ(run.Args.DataSource, request.Table);
    EXPECT_EQ(run.MainRecords, 4);
    EXPECT_EQ(run.Group, QStringLiteral("Usek"));
    EXPECT_EQ(run.Template, request.Template);
    EXPECT_EQ(reports.Report->Variable(QStringLiteral("Název seznamu")).toString(), QStringLiteral("Úseky v ruce"));
    EXPECT_EQ(reports.Report->Variable(QStringLiteral("Filtr seznamu")).toString(), QStringLiteral("Výběr"));
}

} // namespace grfreportoutputtest

namespace grfreportoutputtest {

// The layer's information over several objects runs the analysis by class
// name; its table ends up in the layer's own report.
class GrfAnalysis : public grfbrwtest::GrfBrwWorld
{
protected:
    void SetUp() override
    {
        GrfBrwWorld::SetUp();
        RegisterGrfAnalysis();
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TAnalyseWizardDlg"), nullptr);
        GrfBrwWorld::TearDown();
    }
    karbo::test::THtmlPagesScope Shown;
    QStringList& Pages = Shown.Pages;
};

TEST_F(GrfAnalysis, TwoObjectsInHandAreAnalysedIntoTheLayersReport)
{
    MakeFile(3);
    Sel()->Make({TGrfIdt::Make(1, 1, 0, 1), TGrfIdt::Make(1, 1, 0, 3)});
    ASSERT_TRUE(IsClassRegistered(QStringLiteral("TAnalyseWizardDlg")));
    Layers->Grf->Info();
    ASSERT_EQ(Pages.size(), 1);
    const QString& page = Pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>Vybrané objekty - "))) << page.toStdString();
    // Grouped by level and kind (shown by their names): one row of the two
    // points and the total.
    EXPECT_TRUE(page.contains(QStringLiteral("<th>Vrstva</th>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<th>Druh</th>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<b>Bod</b></td><th valign=\"top\" align=\"right\">2</th>")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("colspan=\"2\"><b>&#931;</b></th><th valign=\"top\" "
                                             "align=\"right\">2</th>")))
        << page.toStdString();
}

} // namespace grfreportoutputtest
