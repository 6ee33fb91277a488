// eqview_dump: writes the equaliser view's responses for a table of bands
// and every cut-filter code, one line per sampled plot column:
//   kind code freq gain q column_freq value_in_0.01dB
// eqview_curve_check.py computes the same filters another way and compares.
#include <cstdio>

#include "widgets/eqview.h"
#include "lvgl.h"

namespace {

void dump(lv_obj_t *view, const eqview_handle_t *h, const char *kind, int code, double f, double g, double q)
{
    const int16_t *curve = nullptr;
    int n = eqview_handle_curve(h, &curve);
    for (int i = 0; i < n; i += 9) {
        double col = eqview_point_freq(view, i, nullptr, nullptr, true);
        std::printf("%s %d %.17g %.17g %.17g %.17g %d\n", kind, code, f, g, q, col, curve[i]);
    }
}

} // namespace

int main()
{
    lv_init();
    lv_test_disp_create(1280, 800);
    lv_obj_t *view = eqview_create(lv_scr_act(), nullptr, 0, nullptr, 0);
    lv_obj_set_size(view, 900, 300);
    lv_obj_update_layout(view);

    static const double bands[][3] = {{19.7, 12, 0.3}, {50, -12, 1},    {223.6, 6.5, 0.7}, {1000, 3, 2},
                                      {4472, -7.3, 5}, {12000, 12, 10}, {20000, -12, 0.5}, {440, 0.1, 1.4}};
    for (const auto &b : bands) {
        eqview_reset_demo_bands(view, 0);
        eqview_add_band(view, b[0], b[1], b[2]);
        eqview_recompute(view);
        dump(view, eqview_band(view, 0), "band", 0, b[0], b[1], b[2]);
    }
    static const double cut_freqs[] = {40, 1000, 9000};
    for (int code = 8; code <= 63; ++code) {
        if (code >= 32 && code <= 39) continue; // not filter codes
        for (double f : cut_freqs) {
            lv_obj_t *v = eqview_create(lv_scr_act(), nullptr, 0, nullptr, 0);
            lv_obj_set_size(v, 900, 300);
            lv_obj_update_layout(v);
            bool hp = (code & 1) == 0;
            if (hp)
                eqview_add_lowcut(v, f, code);
            else
                eqview_add_highcut(v, f, code);
            eqview_recompute(v);
            dump(v, hp ? eqview_lowcut(v) : eqview_highcut(v), hp ? "hp" : "lp", code, f, 0, 0);
            lv_obj_del(v);
        }
    }
    lv_obj_del(view);
    lv_deinit();
    return 0;
}
