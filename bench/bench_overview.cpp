// The channel overview of a 32-channel edition (NEXOR32) on the full 1280 x
// 800 display, with the meter bridge, set against a plain fill of the frame
// measured in the same run.
//  - OverviewFullRedraw: the whole screen drawn again; x_plain_fill is its
//    cost as a multiple of the plain fill.
//  - OverviewMeters: one meter tick with every meter moving (new readings in
//    the store, the cards' and the bridge's timers, the redraw); core_share
//    is the share of one core taken at the console's meter rate (one tick
//    per 100 ms).
#include <benchmark/benchmark.h>

#include "bench_fill.h"

#include "overview_fixture.h"

namespace {

constexpr double k_ticks_per_second = 10.0; // the meter timers' 100 ms

struct Overview : overview_fixture {
    // Every reading moves: up in steps, then down again.
    void meter_tick(int8_t db)
    {
        for (uint16_t id : meter_ids)
            param_set_local(id, static_cast<uint16_t>((static_cast<uint8_t>(db) << 8) | static_cast<uint8_t>(db - 2)));
        brief_channel_meter_timer_cb(nullptr);
        meterbridge_timer_cb(nullptr);
        lv_refr_now(disp);
    }
};

void BM_OverviewFullRedraw(benchmark::State &state)
{
    Overview ov;
    for (auto _ : state) ov.full_redraw();
    const double op = mean_ns([&] { ov.full_redraw(); }, 20);
    state.counters["x_plain_fill"] = op / plain_fill_ns();
}
BENCHMARK(BM_OverviewFullRedraw)->Unit(benchmark::kMillisecond);

void BM_OverviewMeters(benchmark::State &state)
{
    Overview ov;
    int8_t db = -40;
    auto tick = [&] {
        db = db >= 12 ? -40 : static_cast<int8_t>(db + 4);
        ov.meter_tick(db);
    };
    for (auto _ : state) tick();
    const double op = mean_ns(tick, 50);
    state.counters["core_share"] = op * k_ticks_per_second / 1e9;
    state.counters["x_plain_fill"] = op / plain_fill_ns();
    state.counters["meter_words"] = static_cast<double>(ov.meter_ids.size());
}
BENCHMARK(BM_OverviewMeters)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
