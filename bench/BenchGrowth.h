#pragma once
// One measured run of a benchmark's own path at the size it was given, for
// the growth benchmark (GrowthBench.cpp), which starts the benchmark at
// several sizes and compares the time per record and the peak memory.
//
// The peak is the process's resident high-water mark, set back just before
// the run, so that what the benchmark made beforehand (its generated input,
// its filled store) is counted only as far as it stays resident.
#include "BenchTiming.h"
#include "support/ProcessMemory.h"

#include <cstdio>
#include <functional>

namespace grfbench {

// The argument that asks a benchmark for its one measured run.
inline constexpr const char* OnceArgument = "once";

// Runs Run (which answers the records it handled) once and prints the line
// GrowthBench reads: "once <records> <ms> <peak kB>". 1 when the run handled
// another number of records than Records.
inline int RunOnce(int Records, const std::function<int()>& Run)
{
    const bool reset = karbo::test::ResetPeakResident();
    int handled = 0;
    const double ms = Millis([&] { return handled = Run(); });
    const long long peak = karbo::test::PeakResidentKb();
    if (handled != Records) {
        std::fprintf(stderr, "the run handled %d of %d records\n", handled, Records);
        return 1;
    }
    std::printf("once %d %.1f %lld%s\n", Records, ms, peak, reset ? "" : " whole-process");
    return 0;
}

} // namespace grfbench
