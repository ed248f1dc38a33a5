// Conversion of a million WGS84 positions spread over the country to S-JTSK.
#include "BenchSize.h"
#include "kernel/base/Sjtsk.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

// Builds the positions before the timed loop, so an iteration measures only the conversions and
// the summing of X.
static void BM_Wgs84ToJtskMillion(benchmark::State& state)
{
    const int n = BenchSize(1000000, 1000);
    std::vector<std::pair<double, double>> pos;
    pos.reserve(n);
    // Multiplying in 64 bits matters: 999999 * 104729 overflows a 32-bit int. With n = 1000000, i
    // = 1 lands near 48.619, 12.812.
    for (int i = 0; i < n; ++i)
        pos.emplace_back(48.6 + 2.4 * ((int64_t(i) * 7919) % n) / double(n), 12.1 + 6.8 * ((int64_t(i) * 104729) % n) / double(n));
    for (auto _ : state) {
        double sum = 0;
        for (const auto& [lat, lon] : pos) {
            TMapCoordF p;
            Wgs84ToJtsk(p, lat, lon);
            sum += p.X;
        }
        benchmark::DoNotOptimize(sum);
        // One NaN or infinite X leaves the whole sum non-finite, so a single test per iteration
        // suffices.
        if (!std::isfinite(sum) || sum == 0) {
            state.SkipWithError("the positions were not converted");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Wgs84ToJtskMillion)->Unit(benchmark::kMillisecond);
