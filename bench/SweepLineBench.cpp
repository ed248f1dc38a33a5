// Union of two overlapping polygons of n vertices each on the sweep line.
#include "kernel/base/AreaOps.h"
#include "kernel/base/Geometry.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
// A wavy ring of n vertices about a centre, in millimetres of the grid.
TDynCoordFArray Ring(int n, double cy, double cx, double radius)
{
    TDynCoordFArray r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double d = radius * (1 + 0.02 * std::sin(7 * a));
        r.append(RoundCoord(TMapCoordF(cy + d * std::sin(a), cx + d * std::cos(a))));
    }
    return r;
}
} // namespace

static void BM_UnionOfTwoPolygons(benchmark::State& state)
{
    const int n = int(state.range(0));
    const TLines a = {Ring(n, 1100000, 700000, 5000)};
    const TLines b = {Ring(n, 1102000, 703000, 5000)};
    for (auto _ : state) {
        const TLines u = IntersectAreas(a, b, iaoUnion);
        benchmark::DoNotOptimize(u.size());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_UnionOfTwoPolygons)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4)   // enough runs that the largest size is measured warm, not on fresh pages
    ->Complexity(benchmark::oNLogN);
