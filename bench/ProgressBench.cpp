// 1 000 000 steps of a loop reported to the progress service during a
// counted run, beside the same loop without progress, in the same run.
// Prints the ratio: the repaint and the event processing run at most every
// 100 ms, so the reports should cost little (target: within 2x).
#include "kernel/app/ProgressService.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const int Count = BenchSize(1000000, 1000);
constexpr int Rounds = 5;

// A little work per step, the same in both loops.
double Step(int I, double Sum) { return Sum + std::sqrt(double(I) + Sum * 1e-9); }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    std::vector<double> plain, reported;
    for (int round = 0; round < Rounds; ++round) {
        plain.push_back(Millis([] {
            double sum = 0;
            for (int i = 0; i < Count; ++i) {
                sum = Step(i, sum);
                benchmark::DoNotOptimize(sum);
            }
            return sum;
        }));
        // The dialog is shown before and hidden after the measured loop.
        IProgressPtr progress = CreateProgress();
        progress->Execute(Count, QStringLiteral("Měření"), true);
        reported.push_back(Millis([&] {
            double sum = 0;
            for (int i = 0; i < Count; ++i) {
                sum = Step(i, sum);
                benchmark::DoNotOptimize(sum);
                progress->Increment(1);
            }
            return sum;
        }));
        // The dialog counted every step the loop reported.
        BenchCheck(progress->GetValue() == Count, "the progress counted %d of %d steps", progress->GetValue(), Count);
        progress->Terminate();
    }
    const double a = Median(plain);
    const double b = Median(reported);
    std::printf("loop without progress: %.1f ms\nloop with progress:    %.1f ms\nratio: %.2f (target within 2x)\n", a,
                b, b / a);
    return 0;
}
