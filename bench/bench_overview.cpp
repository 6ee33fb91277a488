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

#include <chrono>
#include <set>
#include <vector>

#include "app.h"
#include "app_hooks.h"
#include "link.h"
#include "lvgl.h"
#include "mixing.h"
#include "param_store.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "strip.h"
#include "surface.h"
#include "ui.h"
#include "view.h"

namespace {

constexpr double k_ticks_per_second = 10.0; // the meter timers' 100 ms

struct Overview {
    lv_disp_t *disp = nullptr;
    std::vector<uint16_t> meter_ids;

    Overview()
    {
        resdisk_mount();
        lv_init();
        disp = lv_test_disp_create(1280, 800);
        resdisk_lvfs_init();
        app_freetype_start();
        param_store_reset();
        view_register_all();
        res_init_builtin_images();
        lv_obj_t *root = view_host_create(lv_scr_act());
        ui_style_box(root, 1280, 800, 4, LV_OPA_COVER, 0x1209, 0, 0);
        const int32_t home = 1;
        lv_obj_t *cont = view_container_create(root, &home, 1);
        lv_obj_set_size(cont, lv_pct(100), lv_pct(100));
        view_host_set_slots(root, &cont, 1);
        view_set_root(root);
        surface_goto_strip(0);
        link_online = true;
        std::set<uint16_t> ids;
        for (int i = 0; i < meterbridge_chan_count; ++i) {
            int half = 0;
            int id = strip_meter_param(meterbridge_chan_table[i].type, meterbridge_chan_table[i].index, &half);
            if (id >= 0) ids.insert(static_cast<uint16_t>(id));
        }
        meter_ids.assign(ids.begin(), ids.end());
        lv_obj_update_layout(lv_scr_act());
        lv_refr_now(disp);
    }
    ~Overview()
    {
        view_set_root(nullptr);
        link_online = false;
        app_fonts_release();
        lv_deinit();
    }
    void full_redraw()
    {
        lv_obj_invalidate(lv_scr_act());
        lv_refr_now(disp);
    }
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
