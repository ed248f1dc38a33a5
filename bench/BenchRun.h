#pragma once
// The run of the benchmarks written on Google Benchmark's registry. Google
// Benchmark's own run ends with exit code 0 after a benchmark's
// SkipWithError; this one answers 1 when a run reported an error or no
// benchmark ran, as the benchmarks with a run of their own end when their
// work was not done.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

class TCheckingReporter : public benchmark::ConsoleReporter
{
public:
    int Runs = 0;
    int Errors = 0;

    void ReportRuns(const std::vector<Run>& Reports) override
    {
        for (const Run& r : Reports) {
            ++Runs;
            if (r.error_occurred)
                ++Errors;
        }
        benchmark::ConsoleReporter::ReportRuns(Reports);
    }
};

// Runs the benchmarks the command line selects; the program's exit code.
inline int RunBenchmarksChecked(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TCheckingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Runs == 0) {
        std::fputs("no benchmark ran\n", stderr);
        return 1;
    }
    if (reporter.Errors > 0) {
        std::fprintf(stderr, "%d of %d runs reported an error\n", reporter.Errors, reporter.Runs);
        return 1;
    }
    return 0;
}
