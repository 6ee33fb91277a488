// The program's toolkit as the widgets meet it: a 1280 x 800 display in
// memory, a scripted pointer, the resource disk (pictures, UI font) and an
// empty parameter store.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "base/ui_thread.h"
#include "shell/app.h"
#include "lvgl.h"
#include "protocol/param_store.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"

class WidgetTest : public ::testing::Test {
protected:
    lv_disp_t *disp = nullptr;
    lv_indev_t *ptr = nullptr;
    lv_obj_t *scr = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(resdisk_mount(), 0);
        ui_thread_set();
        lv_init();
        disp = lv_test_disp_create(1280, 800);
        ptr = lv_test_indev_create(LV_INDEV_TYPE_POINTER);
        resdisk_lvfs_init();
        app_freetype_start();
        param_store_reset();
        scr = lv_scr_act();
    }
    void TearDown() override
    {
        app_fonts_release();
        lv_deinit();
    }
    // Lays out and draws what is pending.
    void refresh() { lv_refr_now(disp); }
    void touch(lv_coord_t x, lv_coord_t y, bool pressed, uint32_t ms = 10)
    {
        lv_tick_inc(ms);
        lv_test_indev_set_point(ptr, x, y, pressed);
        lv_test_indev_read(ptr);
    }
    // Press at a point, move along to b in steps, release at b.
    void drag(lv_point_t a, lv_point_t b, int steps = 8)
    {
        touch(a.x, a.y, true);
        for (int i = 1; i <= steps; ++i)
            touch(static_cast<lv_coord_t>(a.x + (b.x - a.x) * i / steps), static_cast<lv_coord_t>(a.y + (b.y - a.y) * i / steps),
                  true);
        touch(b.x, b.y, false);
    }
    void click(lv_obj_t *obj)
    {
        refresh();
        lv_area_t a;
        lv_obj_get_coords(obj, &a);
        lv_coord_t x = static_cast<lv_coord_t>((a.x1 + a.x2) / 2), y = static_cast<lv_coord_t>((a.y1 + a.y2) / 2);
        touch(x, y, true);
        touch(x, y, false);
    }
    lv_color_t px(lv_coord_t x, lv_coord_t y) { return lv_test_disp_get_px(disp, x, y); }
};

// Records what a widget's callback received, and the CHECKED state of a
// watched child at that moment.
struct cb_log_t {
    struct call_t {
        lv_obj_t *widget;
        uint8_t code;
        bool checked;
    };
    std::vector<call_t> calls;
    lv_obj_t *watch = nullptr;
    static void record(lv_obj_t *w, uint8_t code, void *user)
    {
        auto *log = static_cast<cb_log_t *>(user);
        log->calls.push_back({w, code, log->watch && lv_obj_has_state(log->watch, LV_STATE_CHECKED)});
    }
};
