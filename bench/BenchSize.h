#pragma once
// The size of a benchmark's run and the check of its work. The test command
// runs every benchmark once at a small size (KARBO_BENCH_SMOKE set; see
// bench/CMakeLists.txt), untimed, to show that its path still does the work
// it measures: a benchmark whose path did less than it reports ends with
// exit code 1 (BenchCheck), which fails the entry.
#include <QtGlobal>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

inline bool BenchSmoke()
{
    return qEnvironmentVariableIsSet("KARBO_BENCH_SMOKE");
}

// Full for a measuring run, Small for the test command's run.
inline int BenchSize(int Full, int Small)
{
    return BenchSmoke() ? Small : Full;
}

// Unless Done, prints the printf-style message on the error stream and ends
// the program with exit code 1.
[[gnu::format(printf, 2, 3)]] inline void BenchCheck(bool Done, const char* Format, ...)
{
    if (Done)
        return;
    std::va_list args;
    va_start(args, Format);
    std::fputs("the benchmark did not do its work: ", stderr);
    std::vfprintf(stderr, Format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::exit(1);
}
