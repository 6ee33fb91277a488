// The console widgets on the full 1280 x 800 display: a row of 32 channel
// cards (two meter strips each), set against a plain fill of the frame and
// a full redraw of the same screen, measured in the same run.
//  - FaderStep: one card's fader moves one step; the counter only_fader is 1
//    when everything invalidated lies inside that fader.
//  - AllMeters: every meter of the 32 cards changes; x_full_redraw is its
//    cost as a share of a full redraw of the screen (the target: below 0.2).
#include <benchmark/benchmark.h>

#include "bench_fill.h"

#include <chrono>
#include <vector>

#include "shell/app.h"
#include "widgets/chcard.h"
#include "widgets/fader.h"
#include "lvgl.h"
#include "widgets/meterstrip.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"

namespace {

constexpr int k_cards = 32;

struct CardRow {
    lv_disp_t *disp = nullptr;
    std::vector<lv_obj_t *> cards;

    CardRow()
    {
        resdisk_mount();
        lv_init();
        disp = lv_test_disp_create(1280, 800);
        resdisk_lvfs_init();
        app_freetype_start();
        lv_obj_t *scr = lv_scr_act();
        lv_obj_set_style_text_font(scr, app_font_get(20, false), 0);
        lv_obj_set_flex_flow(scr, LV_FLEX_FLOW_ROW_WRAP);
        lv_obj_set_style_pad_all(scr, 4, 0);
        lv_obj_set_style_pad_gap(scr, 0, 0);
        for (int i = 0; i < k_cards; ++i) {
            lv_obj_t *c = chcard_create(scr);
            lv_obj_set_size(c, 1272 / 16, 396);
            chcard_set_name(c, "CH");
            chcard_set_stereo(c, true);
            cards.push_back(c);
        }
        lv_obj_update_layout(scr);
        lv_refr_now(disp);
    }
    ~CardRow()
    {
        app_fonts_release();
        lv_deinit();
    }
    void full_redraw()
    {
        lv_obj_invalidate(lv_scr_act());
        lv_refr_now(disp);
    }
    void meters(int8_t db)
    {
        for (lv_obj_t *c : cards) {
            chcard_t *r = chcard_state(c);
            meterstrip_set_db(r->meter_l, db, 0);
            meterstrip_set_db(r->meter_r, static_cast<int8_t>(db - 3), 0);
        }
        lv_refr_now(disp);
    }
};

void ratios(benchmark::State &state, CardRow &row, double op_ns)
{
    double fill = plain_fill_ns();
    double full = mean_ns([&] { row.full_redraw(); }, 20);
    state.counters["x_plain_fill"] = op_ns / fill;
    state.counters["x_full_redraw"] = op_ns / full;
    state.counters["full_redraw_x_plain_fill"] = full / fill;
}

void BM_CardRowFullRedraw(benchmark::State &state)
{
    CardRow row;
    for (auto _ : state) row.full_redraw();
    double op = mean_ns([&] { row.full_redraw(); }, 20);
    state.counters["x_plain_fill"] = op / plain_fill_ns();
}
BENCHMARK(BM_CardRowFullRedraw)->Unit(benchmark::kMillisecond);

void BM_FaderStep(benchmark::State &state)
{
    CardRow row;
    lv_obj_t *f = chcard_state(row.cards[5])->fader;
    float v = -20.0f;
    bool inside = true;
    auto step = [&] {
        v = v >= 5.0f ? -20.0f : v + 0.1f;
        fader_set_value(f, v);
        for (uint16_t i = 0; i < row.disp->inv_p; ++i)
            if (!row.disp->inv_area_joined[i] && !_lv_area_is_in(&row.disp->inv_areas[i], &f->coords, 0)) inside = false;
        lv_refr_now(row.disp);
    };
    for (auto _ : state) step();
    state.counters["only_fader"] = inside ? 1 : 0;
    ratios(state, row, mean_ns(step, 200));
}
BENCHMARK(BM_FaderStep)->Unit(benchmark::kMicrosecond);

void BM_AllMeters(benchmark::State &state)
{
    CardRow row;
    int8_t db = -30;
    auto change = [&] {
        db = db >= 10 ? -30 : static_cast<int8_t>(db + 4);
        row.meters(db);
    };
    for (auto _ : state) change();
    ratios(state, row, mean_ns(change, 50));
}
BENCHMARK(BM_AllMeters)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
