// Union of two overlapping polygons of n vertices each on the sweep line.
#include "BenchSize.h"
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
        // The two rings overlap in a lens: their union is one outline that
        // keeps more than half of each ring's vertices.
        if (u.size() != 1 || u[0].size() < n) {
            state.SkipWithError("the union is not the two rings' one outline");
            break;
        }
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_UnionOfTwoPolygons)
    ->Arg(BenchSize(1000, 100))
    ->Arg(BenchSize(10000, 300))
    ->Arg(BenchSize(100000, 1000))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchSmoke() ? 1e-3 : 4)   // enough runs that the largest size is measured warm, not on fresh pages
    ->Complexity(benchmark::oNLogN);
