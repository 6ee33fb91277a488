// How a display hands its pixels to the driver: in place (direct mode, full
// refresh) or area by area, packed at the area's width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lvgl.h"

namespace {
constexpr lv_coord_t W = 40, H = 30;

// A driver that rebuilds the screen from what it is given, as a real one
// copies the flushed pixels to the panel.
struct Panel {
    lv_disp_drv_t drv{};
    lv_disp_draw_buf_t db{};
    std::vector<lv_color_t> buf;
    std::vector<uint16_t> screen = std::vector<uint16_t>((size_t)W * H, 0x1234);
    std::vector<lv_area_t> flushed;
    bool in_place = false;

    static void flush_cb(lv_disp_drv_t *d, const lv_area_t *a, lv_color_t *px)
    {
        auto *p = static_cast<Panel *>(d->user_data);
        p->flushed.push_back(*a);
        lv_coord_t w = lv_area_get_width(a);
        for (lv_coord_t y = a->y1; y <= a->y2; y++)
            for (lv_coord_t x = a->x1; x <= a->x2; x++) {
                size_t src = p->in_place ? (size_t)y * W + x : (size_t)(y - a->y1) * w + (x - a->x1);
                p->screen[(size_t)y * W + x] = px[src].full;
            }
        lv_disp_flush_ready(d);
    }
};

struct Mode {
    const char *name;
    bool direct, full_refresh;
    uint32_t buf_px;
    bool in_place;
};

class DisplayModes : public ::testing::TestWithParam<Mode> {};
} // namespace

// A red box on a black screen; after a first full frame the box moves and
// only the invalidated areas are flushed. The rebuilt screen must show the
// box at its new place whatever the mode.
TEST_P(DisplayModes, TheDriverSeesEveryPixelWhereItBelongs)
{
    const Mode &m = GetParam();
    lv_init();
    Panel p;
    p.in_place = m.in_place;
    p.buf.assign(m.buf_px, lv_color_white());
    lv_disp_draw_buf_init(&p.db, p.buf.data(), nullptr, m.buf_px);
    lv_disp_drv_init(&p.drv);
    p.drv.hor_res = W;
    p.drv.ver_res = H;
    p.drv.draw_buf = &p.db;
    p.drv.flush_cb = Panel::flush_cb;
    p.drv.direct_mode = m.direct;
    p.drv.full_refresh = m.full_refresh;
    p.drv.user_data = &p;
    lv_disp_t *d = lv_disp_drv_register(&p.drv);
    lv_disp_set_default(d);
    lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
    lv_obj_t *box = lv_obj_create(lv_scr_act());
    lv_obj_remove_style_all(box);
    lv_obj_set_style_bg_opa(box, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(box, lv_color_make(255, 0, 0), 0);
    lv_obj_set_size(box, 7, 5);
    lv_obj_set_pos(box, 3, 2);
    lv_refr_now(d);
    lv_obj_set_pos(box, 21, 17);
    p.flushed.clear();
    lv_refr_now(d);

    const uint16_t red = lv_color_make(255, 0, 0).full;
    int wrong = 0;
    std::string first;
    for (lv_coord_t y = 0; y < H; y++)
        for (lv_coord_t x = 0; x < W; x++) {
            bool in_box = x >= 21 && x < 28 && y >= 17 && y < 22;
            if (p.screen[(size_t)y * W + x] == (in_box ? red : 0)) continue;
            if (!wrong++) first = std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_EQ(wrong, 0) << m.name << ": first wrong pixel at " << first;
    EXPECT_FALSE(p.flushed.empty());
    if (m.full_refresh) {
        EXPECT_EQ(p.flushed.size(), 1u);
        EXPECT_EQ(lv_area_get_size(&p.flushed[0]), (uint32_t)(W * H)) << "a full refresh flushes the whole screen";
    } else {
        uint32_t px = 0;
        for (const lv_area_t &a : p.flushed) px += lv_area_get_size(&a);
        EXPECT_LT(px, (uint32_t)(W * H) / 4) << m.name << ": only the two box places are redrawn";
    }
    lv_deinit(); // before the panel goes
}

INSTANTIATE_TEST_SUITE_P(Toolkit, DisplayModes,
                         ::testing::Values(Mode{"partial_small_buffer", false, false, W * 3, false},
                                           // A buffer as large as the screen is still used area by area.
                                           Mode{"partial_screen_sized_buffer", false, false, W *H, false},
                                           Mode{"direct_mode", true, false, W *H, true},
                                           Mode{"full_refresh", false, true, W *H, true}),
                         [](const ::testing::TestParamInfo<Mode> &i) { return std::string(i.param.name); });
