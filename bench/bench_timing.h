// Timing for the benchmarks: milliseconds of a duration, medians of
// repeated runs, and plain file writes to hold an export's rate against.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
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

// The median time of plain writes of as many bytes to the file, in
// 4096-byte pieces, in milliseconds.
inline double PlainWritesMs(const std::filesystem::path& path, size_t bytes, int rounds = 5) {
    const std::vector<char> data(bytes, 'x');
    return MedianMs(
        [&] {
            FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) return;
            for (size_t at = 0; at < data.size(); at += 4096)
                std::fwrite(data.data() + at, 1, std::min<size_t>(4096, data.size() - at), f);
            std::fclose(f);
        },
        rounds);
}

} // namespace bench
