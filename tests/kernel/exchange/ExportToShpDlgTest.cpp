// The shapefile export wizard offscreen over a real graphic file active in
// the real graphic-file layer: the destination mask and the sample names,
// when emptying is offered, the code page list, a selection without shapes,
// a run through the dialog, and the layer's export hook reaching it.
#include "ExportShpFixture.h"

#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/shp/ExportToShpDlg.h"
#include "kernel/forms/ClassCreators.h"

#include <QFile>
#include <QLabel>
#include <QToolButton>

#include <ostream>

namespace exporttoshpdlgtest {

using namespace exportshptest;

namespace {

// The dialog runs inside Execute, so a test cannot act on it from outside. Each test here hangs a
// callback on the static OnShownForTest hook, which presses the buttons while Execute is still
// running, and checks the results after it has returned.
class ExportToShpDlg : public ExportShpFixture
{
public:
    // The source Tbl active in the layer with a point, a line and two texts.
    void SetUp() override
    {
        ExportShpFixture::SetUp();
        // The arguments after the level are the object numbers, which other tests rely on: the
        // point is number 1 on level 1, the line number 2 on level 3, the texts numbers 3 and 4 on
        // level 2. A change here shifts the file names by level, the identifiers put into the
        // selection and the count of warnings.
        Source({PointObj(1, 1, M(0, 0)), LineObj(3, 2, {{M(0, 0), M(9, 9)}}), TextObj(2, 3), TextObj(2, 4)});
        Files->List.append({true, Tbl, QString()});
        Files->Active = 0;
        Layer->Activate();
    }
    void TearDown() override
    {
        // The hook is static and would outlive the test, while its callbacks hold references to
        // the test's locals. Clearing it here covers a test that ended before its own reset.
        TfrmProcessing::OnShownForTest = nullptr;
        ExportShpFixture::TearDown();
    }
    // Runs the dialog over Tbl; Answer acts once it shows. A dialog the
    // answer leaves open is cancelled and the test fails.
    bool Run(const std::function<void(TfrmExportToShp&)>& Answer)
    {
        bool leftOpen = false;
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
            // The cast is to a reference, so a form of another class throws instead of being
            // driven as this dialog.
            auto& d = dynamic_cast<TfrmExportToShp&>(Form);
            Answer(d);
            // An answer ends with Cancel or with a run that closes the dialog. If it did neither,
            // Cancel is pressed here so that Execute can return, and the failure is reported
            // afterwards.
            if (d.isVisible()) {
                leftOpen = true;
                d.sbtCancel->click();
            }
        };
        const bool result = TfrmExport::Execute<TfrmExportToShp>(Db, Tbl, QString());
        TfrmProcessing::OnShownForTest = nullptr;
        EXPECT_FALSE(leftOpen) << "the answer left the dialog open";
        return result;
    }
    static int ActivePage(const TfrmExportToShp& d) { return d.pgcProcessingOptions->ActivePageIndex(); }
    static QStringList Memo(const TfrmExportToShp& d) { return d.mmoSample->toPlainText().split(u'\n'); }
    // One byte is enough, since the tests that use it depend on the file's name and not on its
    // content.
    static void Touch(const QString& FileName) { karbo::test::WriteFileBytes(FileName, "x"); }
};

TEST_F(ExportToShpDlg, ShowsTheDestinationAsAMaskWithSampleNames)
{
    QStringList memoPlain, memoLevels;
    QString mask, title, sectionTitle, filter;
    // These start as the opposite of what is expected, so a callback that never ran fails the
    // checks below.
    bool codePageEnabled = true;
    int codePageIndex = 0;
    const bool done = Run([&](TfrmExportToShp& d) {
        title = d.windowTitle();
        filter = d.svdDestFile->Filter();
        codePageEnabled = d.cbxCodePage->isEnabled();
        codePageIndex = d.cbxCodePage->currentIndex();
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        sectionTitle = d.sttDestFile->text();
        d.cbeDestFileName->setText(OutFile(u("base.shp")));
        // The edit does not give back what was set: base.shp reads as base*.shp, the star standing
        // where the shape and level parts go.
        mask = d.cbeDestFileName->text();
        memoPlain = Memo(d);
        d.chbExportByLevels->setChecked(true);
        // Read straight after the tick, with no page change between, so the sample has to follow
        // the check box at once.
        memoLevels = Memo(d);
        d.sbtCancel->click();
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(title, u("Export do souboru formátu shapefile"));
    EXPECT_EQ(sectionTitle, u("Volba prefixu cílového souboru"));
    EXPECT_EQ(filter, u("AutoCAD shapefile (*.shp)|*.shp|All files (*.*)|*.*"));
    EXPECT_FALSE(codePageEnabled);
    EXPECT_EQ(codePageIndex, -1);
    EXPECT_EQ(mask, OutFile(u("base*.shp")));
    EXPECT_EQ(memoPlain, QStringList({u("Ukázka cílových souborů"), u("base_point.shp"), u("base_polygon.shp"),
                                      u("base_polyline.shp")}));
    // The names are in text order, which puts level 12 before level 5. The levels are samples and
    // not those of the source, whose line is on level 3.
    EXPECT_EQ(memoLevels,
              QStringList({u("Ukázka cílových souborů"), u("base_point_1.shp"), u("base_point_12.shp"),
                           u("base_point_5.shp"), u("base_polygon_1.shp"), u("base_polygon_2.shp"),
                           u("base_polyline_2.shp"), u("base_polyline_31.shp"), u("base_polyline_8.shp")}));
}

struct TClearCase
{
    const char* Name;
    // Files in the output folder.
    QStringList Existing;
    bool Enabled;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const TClearCase& c, std::ostream* os) { *os << c.Name; }

class ClearOffered : public ExportToShpDlg, public testing::WithParamInterface<TClearCase>
{
};

TEST_P(ClearOffered, OnlyWhenAFileOfTheExportsNamesExists)
{
    for (const QString& f : GetParam().Existing)
        Touch(OutFile(f));
    // Starts as the wrong answer, so the test cannot pass without the callback having read the
    // box.
    bool enabled = !GetParam().Enabled;
    Run([&](TfrmExportToShp& d) {
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        d.cbeDestFileName->setText(OutFile(u("base.shp")));
        enabled = d.chbClearDestFile->isEnabled();
        d.sbtCancel->click();
    });
    EXPECT_EQ(enabled, GetParam().Enabled);
}

// A name counts when the prefix is followed by an underscore and a shape, with or without a level:
// base_polyline_12.shp does, baseline_point.shp does not. The bare base.shp is not a name the
// export writes, and a table without its .shp is not enough.
const TClearCase ClearCases[] = {
    {"nothing", {}, false},
    {"point_file", {u("base_point.shp")}, true},
    {"level_file", {u("base_polyline_12.shp")}, true},
    {"destination_itself", {u("base.shp")}, false},
    {"other_prefix", {u("baseline_point.shp")}, false},
    {"table_only", {u("base_point.dbf")}, false},
};
// GoogleTest allows only letters, digits and underscores in these names and needs them unique,
// which binds the Name of every case.
INSTANTIATE_TEST_SUITE_P(Cases, ClearOffered, testing::ValuesIn(ClearCases),
                         [](const testing::TestParamInfo<TClearCase>& i) { return std::string(i.param.Name); });

TEST_F(ExportToShpDlg, ASelectionOfTextsOnlyStaysOnTheFirstPage)
{
    const ISelectFilePtr selection = Layer->SelectFile();
    ASSERT_TRUE(selection);
    // Kind 4, level 2, number 3: the first of the two texts from SetUp.
    selection->Insert(TGrfIdt::Make(4, 2, 0, 3), 1);
    selection->Insert(TGrfIdt::Make(4, 2, 0, 4), 1);
    int pageAfter = -1;
    Run([&](TfrmExportToShp& d) {
        // A failed ASSERT leaves just this lambda, not the test. The dialog then stays open and
        // Run cancels it.
        ASSERT_TRUE(d.rbtSelectedObjects->isChecked());
        d.sbtNext->click();
        pageAfter = ActivePage(d);
        d.sbtCancel->click();
    });
    EXPECT_EQ(pageAfter, 0);
    EXPECT_EQ(ShownOf(dtWRN), QStringList{u("Zvolené objekty nelze exportovat do souboru shapefile!")});

    // With a point among them the page opens.
    selection->Insert(TGrfIdt::Make(1, 1, 0, 1), 1);
    // The warning of the first run would otherwise still be listed and fail the last check.
    Shown.clear();
    Run([&](TfrmExportToShp& d) {
        d.sbtNext->click();
        pageAfter = ActivePage(d);
        d.sbtCancel->click();
    });
    EXPECT_EQ(pageAfter, 1);
    EXPECT_TRUE(ShownOf(dtWRN).isEmpty());
}

TEST_F(ExportToShpDlg, RunsTheExportWithThePagesOptions)
{
    const bool done = Run([&](TfrmExportToShp& d) {
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        d.cbeDestFileName->setText(OutFile(u("base.shp")));
        d.chbExportByLevels->setChecked(true);
        d.cbxCoordType->setCurrentIndex(1);
        // The second Next starts the export, and the dialog must be gone when it returns. There is
        // no Cancel here, as Run would otherwise report it left open.
        d.sbtNext->click();
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(ShownOf(dtINF), QStringList{u("Export úspěšně dokončen.")});
    // Split by levels, the point of level 1 and the line of level 3 go to files ending in _1 and
    // _3.
    EXPECT_TRUE(QFile::exists(OutFile(u("base_point_1.shp"))));
    EXPECT_TRUE(QFile::exists(OutFile(u("base_polyline_3.shp"))));
    // Texts have no shape: their warnings are in the run's list.
    EXPECT_EQ(Warnings().size(), 2);
    const QString out = karbo::test::ExpectGdalReads(OutFile(u("base_point_1.shp")), 1);
    EXPECT_TRUE(out.contains(u("POINT (14."))) << out.toStdString();
    // The options went to the configuration beside the dialog.
    EXPECT_TRUE(Cfg->Dyn->ReadBoolean(u("TfrmExportToShp\\Controller"), u("ExportByLevels"), false));
    // What is stored is the plain name base.shp, not the mask base*.shp that the edit shows.
    EXPECT_EQ(Cfg->Dyn->ReadString(u("TfrmExportToShp\\Controller"), u("DestFileName"), QString()),
              OutFile(u("base.shp")));
}

TEST_F(ExportToShpDlg, TheLayersExportReachesTheRegisteredDialog)
{
    TfrmExportToShp::Register();
    // The registration outlasts the test body, so a destructor takes it back on every way out, a
    // failed ASSERT or an exception included.
    struct TUnregister
    {
        ~TUnregister() { TfrmExportToShp::Unregister(); }
    } unregister;
    QString caption;
    // The hook is set directly because Run would call Execute itself, and here the layer has to
    // open the dialog.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
        caption = Form.windowTitle();
        auto& d = dynamic_cast<TfrmExportToShp&>(Form);
        d.rbtAllObjects->setChecked(true);
        d.sbtNext->click();
        d.cbeDestFileName->setText(OutFile(u("hook.shp")));
        d.sbtNext->click();
    };
    Layer->ExportToShp();
    TfrmProcessing::OnShownForTest = nullptr;
    EXPECT_EQ(caption, u("Export do souboru formátu shapefile"));
    // The layer's announcement around the dialog, the run's within it.
    const QString begin = u("begin %1").arg(int(dbaShpExport)), end = u("end %1").arg(int(dbaShpExport));
    EXPECT_EQ(ShpApp->Calls, QStringList({begin, begin, end, end}));
    EXPECT_TRUE(QFile::exists(OutFile(u("hook_point.shp"))));
    EXPECT_TRUE(QFile::exists(OutFile(u("hook_polyline.dbf"))));
}

// Without the user's right the layer's export, which reaches the dialog by
// its class name, opens nothing and says why.
TEST_F(ExportToShpDlg, WithoutTheUsersRightTheRegisteredDialogDoesNotOpen)
{
    // Registered all the same, so that the missing right is what keeps the dialog shut and not an
    // unknown class name.
    TfrmExportToShp::Register();
    struct TUnregister
    {
        ~TUnregister() { TfrmExportToShp::Unregister(); }
    } unregister;
    Rights->Granted.removeAll(u("Tools\\Grf\\ActiveFile\\Export\\Shp"));
    bool opened = false;
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
        opened = true;
        // Should the dialog open after all, it is closed at once, so the test fails instead of
        // waiting for an answer.
        Form.close();
    };
    Layer->ExportToShp();
    TfrmProcessing::OnShownForTest = nullptr;
    EXPECT_FALSE(opened);
    EXPECT_EQ(ShownOf(dtWRN), QStringList{u("Nemáte oprávnění ke spuštění akce „Export do souboru formátu shapefile“.")});
    EXPECT_FALSE(QFile::exists(OutFile(u("hook_point.shp"))));
}

} // namespace

} // namespace exporttoshpdlgtest
