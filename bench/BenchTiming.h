#pragma once
// The timing of the benchmarks: one measured call in milliseconds, and the
// median of several rounds, which a loaded machine disturbs least.
#include "BenchSize.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

template <typename F>
double Millis(F&& f)
{
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(f());
    return t.nsecsElapsed() / 1e6;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
