// A screen of the toolkit's standard widgets on the full 1280 x 800 display:
// redrawing all of it, and the redraw after a slider moved one step.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "lvgl.h"

namespace {
// The constructor initialises the toolkit, builds the screen and draws its first frame. The
// destructor deinitialises the toolkit, so each benchmark has its own toolkit lifetime.
struct WidgetScreen {
    lv_disp_t *disp = nullptr;
    lv_obj_t *slider = nullptr;

    WidgetScreen()
    {
        lv_init();
        disp = lv_test_disp_create(1280, 800);
        lv_obj_t *scr = lv_scr_act();
        lv_obj_set_flex_flow(scr, LV_FLEX_FLOW_ROW_WRAP);
        lv_obj_set_style_pad_all(scr, 12, 0);
        lv_obj_set_style_pad_gap(scr, 12, 0);
        char buf[32];
        // Twelve groups wrap across the screen. Bars take values 0 to 88 in steps of 8, sliders 0
        // to 77 in steps of 7, and every odd group's switch starts checked.
        for (int i = 0; i < 12; i++) {
            lv_obj_t *btn = lv_btn_create(scr);
            lv_obj_t *label = lv_label_create(btn);
            snprintf(buf, sizeof(buf), "Button %d", i);
            lv_label_set_text(label, buf);
            lv_obj_t *bar = lv_bar_create(scr);
            lv_obj_set_size(bar, 160, 8);
            lv_bar_set_value(bar, i * 8, LV_ANIM_OFF);
            lv_obj_t *sw = lv_switch_create(scr);
            if (i % 2) lv_obj_add_state(sw, LV_STATE_CHECKED);
            lv_obj_t *cb = lv_checkbox_create(scr);
            lv_checkbox_set_text(cb, "DHCP");
            lv_obj_t *s = lv_slider_create(scr);
            lv_obj_set_width(s, 180);
            lv_slider_set_value(s, i * 7, LV_ANIM_OFF);
            // Only the first slider is kept, which starts at value 0, for the slider step
            // benchmark.
            if (!slider) slider = s;
        }
        lv_obj_t *dd = lv_dropdown_create(scr);
        lv_dropdown_set_options(dd, "Line in\nUSB\nBluetooth\nSD card");
        lv_obj_t *list = lv_list_create(scr);
        for (int i = 0; i < 8; i++) {
            snprintf(buf, sizeof(buf), "Network %d", i);
            lv_list_add_btn(list, LV_SYMBOL_WIFI, buf);
        }
        lv_spinner_create(scr, 1000, 60);
        // Settling the layout and drawing once here keeps that first-time cost out of the timed
        // loops.
        lv_obj_update_layout(scr);
        lv_refr_now(disp);
    }
    ~WidgetScreen() { lv_deinit(); }
};

void BM_WidgetScreenFullRedraw(benchmark::State &state)
{
    WidgetScreen w;
    for (auto _ : state) {
        // Without this invalidation the refresh would find nothing dirty and draw nothing.
        lv_obj_invalidate(lv_scr_act());
        lv_refr_now(w.disp);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WidgetScreenFullRedraw)->Unit(benchmark::kMillisecond);

void BM_SliderStepRedraw(benchmark::State &state)
{
    WidgetScreen w;
    int32_t v = 0;
    for (auto _ : state) {
        // The value steps 1, 2, and so on up to 99, then wraps back to 0. Every step differs from
        // the one before, so each refresh has a dirty area to draw.
        v = (v + 1) % 100;
        lv_slider_set_value(w.slider, v, LV_ANIM_OFF);
        lv_refr_now(w.disp);
    }
}
// Timed in microseconds, since only the slider's changed area is redrawn.
BENCHMARK(BM_SliderStepRedraw)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
