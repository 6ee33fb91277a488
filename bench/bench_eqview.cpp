// The equaliser view on the full 1280 x 800 display: one handle step (a band
// moved one column) recomputed and redrawn, every band on and both cuts at
// their steepest, measured against one main-loop pass (at most 20 ms of
// waiting) and a plain fill of the frame in the same run.
//  - x_main_loop_pass: the step's cost as a share of 20 ms (target: below 1)
//  - x_plain_fill: the step's cost against a plain fill of the frame
//  - all_handles_x_plain_fill: every handle recomputed (a layout) likewise
#include <benchmark/benchmark.h>

#include "bench_fill.h"

#include <chrono>

#include "shell/app.h"
#include "widgets/eqview.h"
#include "lvgl.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"

namespace {

constexpr double main_loop_pass_ns = 20e6;

struct EqScreen {
    lv_disp_t *disp = nullptr;
    lv_obj_t *view = nullptr;

    EqScreen()
    {
        resdisk_mount();
        lv_init();
        disp = lv_test_disp_create(1280, 800);
        resdisk_lvfs_init();
        app_freetype_start();
        lv_obj_t *scr = lv_scr_act();
        lv_obj_set_style_text_font(scr, app_font_get(16, false), 0);
        view = eqview_create(scr, nullptr, 0, nullptr, 0);
        lv_obj_set_pos(view, 10, 10);
        lv_obj_set_size(view, 1260, 780);
        eqview_add_lowcut(view, 60, 26); // 48 dB, four sections
        eqview_add_highcut(view, 12000, 27);
        const double bands[][3] = {{80, 4, 1}, {250, -3, 2}, {1000, 5, 0.7}, {4000, -6, 3}, {8000, 2, 1}, {15000, 3, 0.5}};
        for (const auto &b : bands) eqview_add_band(view, b[0], b[1], b[2]);
        eqview_set_spectrum_visible(view, true);
        lv_obj_update_layout(view);
        eqview_recompute(view);
        lv_refr_now(disp);
    }
    ~EqScreen()
    {
        app_fonts_release();
        lv_deinit();
    }
};

void BM_EqHandleStep(benchmark::State &state)
{
    EqScreen s;
    eqview_handle_t *band = eqview_band(s.view, 2);
    int col = eqview_point_count(s.view) / 2, dir = 1;
    auto step = [&] {
        col += dir;
        if (col > eqview_point_count(s.view) - 10 || col < 10) dir = -dir;
        eqview_handle_set_freq(band, eqview_point_freq(s.view, col, nullptr, nullptr, true));
        eqview_recompute(s.view);
        lv_refr_now(s.disp);
    };
    for (auto _ : state) step();
    double op = mean_ns(step, 100);
    double fill = plain_fill_ns();
    double all = mean_ns(
        [&] {
            lv_obj_set_width(s.view, static_cast<lv_coord_t>(lv_obj_get_width(s.view) == 1260 ? 1259 : 1260));
            lv_obj_update_layout(s.view);
            lv_refr_now(s.disp);
        },
        20);
    state.counters["x_main_loop_pass"] = op / main_loop_pass_ns;
    state.counters["x_plain_fill"] = op / fill;
    state.counters["all_handles_x_plain_fill"] = all / fill;
}
BENCHMARK(BM_EqHandleStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
