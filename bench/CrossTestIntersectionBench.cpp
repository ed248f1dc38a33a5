// The cross test's overlap test "GrfIntersection" in list mode
// (TCrossTestDlg.OkBtnClick on the graphic page) over a file of 5 000 and
// one of 20 000 areas of one kind and level, placed at random at the same
// density, so that each area has about as many neighbours in both. Each
// area's candidates come from the file's spatial read of its rectangle; the
// time should grow about with the count (a ratio near 4), while comparing
// every pair would give 16. Three rounds each, the medians and their ratio.
#include "BenchFileLayer.h"
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/tools/CrossTestDlg.h"
#include "../tests/support/ProgressLines.h"
#include "../tests/support/SysAdminDouble.h"

#include "kernel/controls/PageControl.h"

#include <QApplication>
#include <QRadioButton>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rounds = 3;
constexpr uint16_t Level = 1;
// The side of the squares and the area of the map each one gets on average.
constexpr double Side = 20;
constexpr double ShareOfMap = 2500;
// The two files' counts.
const int Fewer = BenchSize(5000, 100);
const int More = BenchSize(20000, 400);

using TBenchLayers = TBenchFileLayers<TGrfAppInterface>;

// Count squares at random over a map as large as the count asks.
void Fill(const IGrfFilePtr& File, int Count)
{
    auto levels = NewMapObject<TObjLevels>();
    levels->AddLevel(Level, QStringLiteral("Plochy"));
    File->ObjectWrite(levels, false);
    const double extent = std::sqrt(Count * ShareOfMap);
    std::mt19937 random{uint32_t(Count)};
    std::uniform_real_distribution<double> at(0, extent);
    for (int n = 1; n <= Count; ++n) {
        const double y = 1000 + at(random);
        const double x = 2000 + at(random);
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(TGrfIdt::Make(3, Level, 0, n));
        area->SetElements({{TMapCoordF(y, x), TMapCoordF(y, x + Side), TMapCoordF(y + Side, x + Side),
                            TMapCoordF(y + Side, x)}});
        if (!File->ObjectInsert(area, false)) {
            std::fprintf(stderr, "area %d not inserted: %s\n", n, qPrintable(File->GetLastErrorStr()));
            std::exit(1);
        }
    }
}

int Run()
{
    TCrossTestDlg dialog;
    dialog.Init();
    dialog.show();
    dialog.PageControl->SetTabIndex(0);
    dialog.SetTestUse(dialog.TestIndex(QStringLiteral("GrfIntersection")), true);
    dialog.ListChk->setChecked(true);
    dialog.OkBtnClick();
    dialog.hide();
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("Bench"));
    RegisterGrfObjectClasses();
    RegisterMapObjectClass<TObjLevels>(128);
    auto layers = std::make_shared<TBenchLayers>();
    layers->Grf->Db = store.Db;
    Map->SetLayers(layers);
    Map->SetSysAdmin(std::make_shared<karbo::test::TSysAdminDouble>(5));

    // The run's list, to show what it found.
    const auto lines = std::make_shared<karbo::test::TProgressLines>();
    const TProgressPresenterScope progress(lines);
    std::vector<double> medians;
    for (const int count : {Fewer, More}) {
        layers->Grf->Table = QStringLiteral("PLOCHY%1").arg(count);
        Fill(layers->Grf->ActiveFile(false), count);
        std::vector<double> times;
        for (int round = 0; round < Rounds; ++round) {
            times.push_back(Millis([] { return Run(); }));
            std::printf("%d areas, round %d: %.1f ms\n", count, round + 1, times.back());
        }
        medians.push_back(Median(times));
        int reported = 0;
        QString tested;
        for (const QString& line : lines->Lines) {
            if (line.contains(QStringLiteral("Průnik s objekt")))
                ++reported;
            if (line.startsWith(QStringLiteral("Testováno")))
                tested = line;
        }
        std::printf("%d areas: %s, %d overlaps reported in the last round\n", count, qPrintable(tested),
                    reported / Rounds);
        // At this density about every second area overlaps another.
        BenchCheck(!tested.isEmpty() && reported / Rounds > count / 10, "the test of %d areas reported %d overlaps: %s",
                   count, reported / Rounds, qPrintable(tested));
        lines->Lines.clear();
    }
    std::printf("%-40s %d areas %9.1f ms, %d areas %9.1f ms: ratio %.2f (all pairs would give 16)\n",
                "GrfIntersection list", Fewer, medians[0], More, medians[1], medians[1] / medians[0]);
    Map->SetLayers(nullptr);
    return 0;
}
