// Redraw cost of a mixing-screen-like scene on the toolkit's software
// renderer: a full 1280 x 800 frame, and one fader moved. Each reports its
// time as "fills": a multiple of a plain fill of the whole RGB565 frame
// measured in the same run, so the figure holds on any machine. Both are
// timed in the thread's CPU time, which a busy shared machine disturbs far
// less than the wall clock ("fills_wall" gives the wall-clock ratio).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "lvgl.h"

namespace {
struct Times {
    double cpu, wall;
};

Times now()
{
    timespec c, w;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
    clock_gettime(CLOCK_MONOTONIC, &w);
    return {c.tv_sec + c.tv_nsec * 1e-9, w.tv_sec + w.tv_nsec * 1e-9};
}

constexpr int kW = 1280, kH = 800;

// The baseline: one 16-bit value written per pixel of the frame. The fixed
// count lets the compiler vectorise it at -O2 as well as at -O3.
void plain_fill(std::vector<uint16_t> &fb, uint16_t v)
{
    uint16_t *p = fb.data();
    for (size_t i = 0; i < (size_t)kW * kH; i++) p[i] = v;
    benchmark::ClobberMemory();
}

// Median of a few plain fills, in seconds; the median shrugs off a busy
// neighbour on a shared machine.
Times plain_fill_seconds()
{
    static std::vector<uint16_t> fb((size_t)kW * kH);
    std::vector<double> cpu, wall;
    for (int i = 0; i < 41; i++) {
        Times t0 = now();
        plain_fill(fb, (uint16_t)(0x1234 + i));
        benchmark::DoNotOptimize(fb.data());
        Times t1 = now();
        cpu.push_back(t1.cpu - t0.cpu);
        wall.push_back(t1.wall - t0.wall);
    }
    auto median = [](std::vector<double> &v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return {median(cpu), median(wall)};
}

// Runs the timed loop and reports the mean step as plain fills (measured
// before and after the loop, to follow the machine's load).
template <class F> void run_in_fills(benchmark::State &state, F step)
{
    Times before = plain_fill_seconds();
    Times spent{0, 0};
    for (auto _ : state) {
        Times t0 = now();
        step();
        Times t1 = now();
        spent.cpu += t1.cpu - t0.cpu;
        spent.wall += t1.wall - t0.wall;
    }
    Times after = plain_fill_seconds();
    double n = (double)state.iterations();
    double fill_cpu = (before.cpu + after.cpu) / 2, fill_wall = (before.wall + after.wall) / 2;
    if (n > 0 && fill_cpu > 0) state.counters["fills"] = spent.cpu / n / fill_cpu;
    if (n > 0 && fill_wall > 0) state.counters["fills_wall"] = spent.wall / n / fill_wall;
}

void BM_PlainFill(benchmark::State &state)
{
    std::vector<uint16_t> fb((size_t)kW * kH);
    uint16_t v = 0;
    for (auto _ : state) plain_fill(fb, v++);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)fb.size() * 2);
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMicrosecond);

struct Scene {
    lv_disp_t *disp = nullptr;
    std::vector<lv_obj_t *> knobs;
    std::vector<uint8_t> icon_px;
    lv_img_dsc_t icon{};
};

lv_obj_t *box(lv_obj_t *parent, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t *o = lv_obj_create(parent);
    lv_obj_remove_style_all(o);
    lv_obj_set_size(o, w, h);
    lv_obj_clear_flag(o, LV_OBJ_FLAG_SCROLLABLE);
    return o;
}

void build(Scene *s)
{
    lv_init();
    s->disp = lv_test_disp_create(kW, kH);
    lv_obj_t *scr = lv_scr_act();
    lv_obj_set_style_bg_color(scr, lv_color_hex(0x102030), 0);
    lv_obj_set_flex_flow(scr, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_all(scr, 4, 0);
    lv_obj_set_style_pad_column(scr, 4, 0);
    // A 24 x 24 icon with alpha.
    s->icon_px.resize(24 * 24 * 3);
    for (int i = 0; i < 24 * 24; i++) {
        s->icon_px[i * 3] = 0xE0;
        s->icon_px[i * 3 + 1] = 0x07;
        s->icon_px[i * 3 + 2] = (uint8_t)(i % 24 < 12 ? 255 : 128);
    }
    s->icon.header.cf = LV_IMG_CF_TRUE_COLOR_ALPHA;
    s->icon.header.w = 24;
    s->icon.header.h = 24;
    s->icon.data_size = (uint32_t)s->icon_px.size();
    s->icon.data = s->icon_px.data();
    for (int ch = 0; ch < 16; ch++) {
        lv_obj_t *strip = box(scr, 74, 790);
        lv_obj_set_style_bg_opa(strip, LV_OPA_COVER, 0);
        lv_obj_set_style_bg_color(strip, lv_color_hex(0x202830), 0);
        lv_obj_set_style_border_width(strip, 2, 0);
        lv_obj_set_style_border_color(strip, lv_color_hex(0x506070), 0);
        lv_obj_set_style_radius(strip, 6, 0);
        lv_obj_set_style_pad_all(strip, 4, 0);
        lv_obj_set_style_pad_row(strip, 4, 0);
        lv_obj_set_flex_flow(strip, LV_FLEX_FLOW_COLUMN);
        lv_obj_set_style_text_color(strip, lv_color_white(), 0);
        lv_obj_t *name = lv_label_create(strip);
        lv_label_set_text_fmt(name, "CH %d", ch + 1);
        lv_obj_t *img = lv_img_create(strip);
        lv_img_set_src(img, &s->icon);
        for (const char *t : {"MUTE", "SOLO", "EQ", "DYN"}) {
            lv_obj_t *b = box(strip, 64, 40);
            lv_obj_set_style_bg_opa(b, LV_OPA_COVER, 0);
            lv_obj_set_style_bg_color(b, lv_color_t{.full = 0x5AEB}, 0);
            lv_obj_set_style_bg_grad_color(b, lv_color_t{.full = 0x3186}, 0);
            lv_obj_set_style_bg_grad_dir(b, LV_GRAD_DIR_VER, 0);
            lv_obj_set_style_radius(b, 4, 0);
            lv_obj_t *l = lv_label_create(b);
            lv_label_set_text(l, t);
            lv_obj_center(l);
        }
        // Level bar: track with an indicator.
        lv_obj_t *bar = box(strip, 64, 8);
        lv_obj_set_style_bg_opa(bar, LV_OPA_COVER, 0);
        lv_obj_set_style_bg_color(bar, lv_color_t{.full = 0x39E8}, 0);
        lv_obj_t *ind = box(bar, 20 + ch * 2, 8);
        lv_obj_set_style_bg_opa(ind, LV_OPA_COVER, 0);
        lv_obj_set_style_bg_color(ind, lv_color_t{.full = 0x07E0}, 0);
        // Fader: track and knob.
        lv_obj_t *fader = box(strip, 64, 420);
        lv_obj_t *track = box(fader, 6, 400);
        lv_obj_align(track, LV_ALIGN_CENTER, 0, 0);
        lv_obj_set_style_bg_opa(track, LV_OPA_COVER, 0);
        lv_obj_set_style_bg_color(track, lv_color_black(), 0);
        lv_obj_t *knob = box(fader, 50, 30);
        lv_obj_set_style_bg_opa(knob, LV_OPA_COVER, 0);
        lv_obj_set_style_bg_color(knob, lv_color_hex(0xC0C0C0), 0);
        lv_obj_set_style_bg_grad_color(knob, lv_color_hex(0x606060), 0);
        lv_obj_set_style_bg_grad_dir(knob, LV_GRAD_DIR_VER, 0);
        lv_obj_set_style_radius(knob, 3, 0);
        lv_obj_align(knob, LV_ALIGN_TOP_MID, 0, 100 + ch * 10);
        s->knobs.push_back(knob);
        lv_obj_t *val = lv_label_create(strip);
        lv_label_set_text(val, "-12.5");
    }
    lv_refr_now(s->disp);
}

void BM_FullFrame(benchmark::State &state)
{
    Scene s;
    build(&s);
    run_in_fills(state, [&] {
        lv_obj_invalidate(lv_scr_act());
        lv_refr_now(s.disp);
    });
    state.counters["px_per_frame"] = s.disp->last_refr_px;
    lv_deinit();
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

void BM_OneFaderMoved(benchmark::State &state)
{
    Scene s;
    build(&s);
    lv_coord_t y = 100;
    run_in_fills(state, [&] {
        y = (lv_coord_t)(y == 100 ? 140 : 100);
        lv_obj_align(s.knobs[5], LV_ALIGN_TOP_MID, 0, y);
        lv_refr_now(s.disp);
    });
    state.counters["px_per_frame"] = s.disp->last_refr_px;
    state.counters["areas"] = s.disp->last_refr_areas;
    lv_deinit();
}
BENCHMARK(BM_OneFaderMoved)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
