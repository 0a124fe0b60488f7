// Timing for the benchmarks: milliseconds of a duration and medians of
// repeated runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median time of rounds calls of f, in milliseconds.
template <class F> double MedianMs(F&& f, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        f();
        times.push_back(Ms(Clock::now() - t0));
    }
    return Median(times);
}

} // namespace bench
