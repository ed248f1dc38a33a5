// The sections' height profiles built from contour lines: the run over 2 000
// sections and 5 000 contour objects, against reading the same sections,
// their records and the contour objects around each section and its two
// nodes without computing anything, in the same run. Prints the ratio (the
// crossings, node heights, figures and the output table are what the run
// adds to its reads).
#include "AccidentNetBench.h"
#include "BenchTiming.h"
#include "accidents/dialogs/MakeStnContourLineDlg.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/objects/ObjArc.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int Sections = BenchSize(2000, 20);
const int Contours = BenchSize(5000, 50);
constexpr int Rounds = 3;

// A progress window that keeps nothing.
class TQuietProgress : public IProgress
{
public:
    void SetValue(int) override {}
    int GetValue() const override { return 0; }
    // A constant false, so a run that polls this window is never told to stop half-way and the
    // rounds stay comparable.
    bool Interrupted() const override { return false; }
    QString TerminateMsg() const override { return {}; }
    void SetTerminateMsg(const QString&) override {}
    QString Caption() const override { return {}; }
    void SetCaption(const QString&) override {}
    void Execute(int, const QString&, bool) override {}
    void Execute(const QString&, const QString&, bool) override {}
    void ExecuteMultiple(int, const QString&, bool) override {}
    void ExecuteSubProcess(int, const QString&) override {}
    void ShowLog() override {}
    bool LogIsEmpty() const override { return true; }
    void Terminate() override {}
    void Increment(int) override {}
    void IncrementMutliple(int) override {}
    // The negated isEmpty adds 1 for a message with text and 0 for an empty one; the text itself
    // is dropped, and LogIsEmpty goes on answering true.
    void AddMsgToLog(const QString& aText) override { Lines += !aText.isEmpty(); }
    int Lines = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so the variable must be
    // set before that line for the dialog to work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    accidentbench::TNet net(Sections, false);
    using accidentbench::X0;
    using accidentbench::Y0;
    // Contours across the sections every 2 m, each 5 km long, on the 1 m
    // level (2) and, every fifth, the 5 m level (1).
    const IGrfFilePtr contours = net.Store.Open(TMakeStnContourLineDlg::ContourTableName);
    grfbench::WriteLevelsAndPalette(contours, 2);
    // Total Y extent shared out among the rows of contours. With 2 000 sections and 5 000 contours
    // it is 20 000, over 5 000 / 70 = 71.43 rows, which puts the rows 280 apart.
    const double height = 10.0 * Sections;
    grfbench::TStore::Fill(contours, Contours, [&](int i) -> IGrfObjectPtr {
        auto line = NewMapObject<TObjLine>();
        // 70 is a multiple of 5, so a column (i % 70) keeps the same level in each row: columns 0,
        // 5, 10 and so on go to level 1, the others to level 2.
        const uint16_t level = i % 5 == 0 ? 1 : 2;
        const double x = X0 - 20 + (i % 70) * 2.0;
        // The integer division i / 70 gives the row, while 70.0 keeps the fraction of the row
        // count. Contour 80 is row 1, column 10: it starts at Y0 + 80 and x = X0. Each line runs 5
        // past the start of the next row, so a column has no gap between its rows.
        const double y = Y0 - 200 + (i / 70) * (height / (Contours / 70.0));
        line->SetIdt(TGrfIdt::Make(2, level, 0, i + 1));
        line->SetElements({{TMapCoordF(y, x), TMapCoordF(y + height / (Contours / 70.0) + 5, x + 1)}});
        // The height depends on the column alone, 200 to 269, so the pieces of one column carry
        // one height and the ground rises by 1 for each 2 m of X.
        line->SetAppData(QStringLiteral("minZ"), QString::number(200 + i % 70));
        return line;
    });
    {
        TidaSessionConfig cfg;
        cfg.Name = TMakeStnContourLineDlg::LocalSession;
        cfg.DBType = stNexus4;
        cfg.ConnType = ctLocalServer;
        Map->GetIda()->SessionAdd(cfg);
    }
    auto progress = std::make_shared<TQuietProgress>();
    // The hook hands out the same window for each run. It captures the local pointer by reference,
    // so it may be called only while main's variables exist.
    TMakeStnContourLineDlg::MakeProgress = [&] { return progress; };
    QTemporaryDir out;
    const auto sectionDb = std::dynamic_pointer_cast<IDaradDbFile>(net.App->PrimaryWorkDatabase(2, false, false));
    std::vector<double> built, read;
    int64_t objects = 0;
    int32_t sections = 0, profiles = 0;
    for (int round = 0; round < Rounds; ++round) {
        // The dialog is constructed, run and destroyed inside the timed call, so its own set-up
        // counts towards the build time. OKBtnClick is called directly, without showing the
        // dialog, and needs the output folder and the choice of all objects set first.
        built.push_back(Millis([&] {
            TMakeStnContourLineDlg d;
            d.dreVystup->setText(out.path());
            d.AllObjectsRad->setChecked(true);
            d.OKBtnClick();
            sections = d.NLap;
            profiles = d.ZLap;
            return d.ZLap;
        }));
        read.push_back(Millis([&] {
            // Reset in each round, so the printed count is that of one round and not the sum of
            // three.
            objects = 0;
            const QList<uint16_t> levels{2, 1};
            // Counts reads, not distinct contours: an object that lies in the section's rectangle
            // and in both node squares is counted three times.
            auto each = [&](const IGrfObjectPtr&) { ++objects; };
            net.File->ReadObjects(pmNone, QString(), TGrfIdt::Make(2, 2, -2147483647, 0),
                                  TGrfIdt::Make(2, 2, 2147483647, 2147483647), QString(),
                                  [&](const IGrfObjectPtr& Obj) {
                                      TidaRecordBuffer rec(sectionDb->GetDataSource());
                                      sectionDb->Read(Obj->GetIdt(), rec.Data(), true);
                                      contours->ReadObjectsRect(pmNone, QString(), TGrfKinds{2, 3}, levels, roLevel,
                                                                Obj->Rect(0), QString(), TMapSpread(), each);
                                      // The two corners of the section's bounding rectangle serve
                                      // as its nodes here.
                                      for (const TMapCoordF& p :
                                           {Obj->Rect(0).P1, Obj->Rect(0).P2}) {
                                          // A square reaching 100 m to each side of the node, 200
                                          // × 200 m in all; the coordinates go in as Y, then X.
                                          const TMapRectF r{TMapCoordF(p.Y - 100, p.X - 100),
                                                            TMapCoordF(p.Y + 100, p.X + 100), 0};
                                          contours->ReadObjectsRect(pmNone, QString(), TGrfKinds{2, 3}, levels,
                                                                    roLevel, r, QString(), TMapSpread(), each);
                                      }
                                  });
            return objects;
        }));
    }
    const double b = Median(built), r = Median(read);
    std::printf("sections %d, contour objects %d, contour objects read %lld\n", Sections, Contours,
                static_cast<long long>(objects));
    // A zero median for the reads prints a ratio of 0 instead of dividing by it.
    std::printf("profiles built %.1f ms, the same reads %.1f ms, ratio %.2f\n", b, r, r > 0 ? b / r : 0.0);
    // A section that meets no contour has no profile.
    BenchCheck(sections == Sections && profiles > Sections / 2 && objects > 0,
               "%d sections of %d gone through, %d profiles written, %lld contour objects read", sections, Sections,
               profiles, static_cast<long long>(objects));
    return 0;
}
