// The graphic-file layer's report output as the program installs it: a
// request reaches the registered report service as a report over the
// request's table, its caption and template, without a grid.
#include "GrfBrwWorld.h"
#include "kernel/browsers/grf/GrfReportOutput.h"
#include "kernel/layers/grf/LayerGrfReports.h"
#include "support/RecordingReport.h"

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
