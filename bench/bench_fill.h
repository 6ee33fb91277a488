// What the drawing benchmarks measure themselves against: a plain fill of the
// whole 1280 x 800 RGB565 frame, timed in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

// Mean nanoseconds of fn over n calls.
template <class F> double mean_ns(F fn, int n)
{
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) fn();
    std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - t0;
    return d.count() / n;
}

// One 16-bit value written per pixel of the frame; the fixed count lets the
// compiler vectorise it as it would a real fill.
inline double plain_fill_ns()
{
    constexpr size_t kPixels = 1280 * 800;
    static std::vector<uint16_t> fb(kPixels);
    uint16_t v = 0x1234;
    return mean_ns(
        [&] {
            uint16_t *p = fb.data();
            for (size_t i = 0; i < kPixels; i++) p[i] = v;
            v++;
            benchmark::ClobberMemory();
        },
        50);
}
