// The main of the benchmarks on Google Benchmark's registry that need no
// application object of their own.
#include "BenchRun.h"

int main(int argc, char** argv)
{
    return RunBenchmarksChecked(argc, argv);
}
