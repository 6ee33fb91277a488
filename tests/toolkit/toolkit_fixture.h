// A fresh toolkit per test: an in-memory display and step-driven input.
#pragma once

#include <gtest/gtest.h>

#include "lvgl.h"

class ToolkitTest : public ::testing::Test {
protected:
    lv_disp_t *disp = nullptr;
    lv_indev_t *ptr = nullptr;

    void SetUp() override { start(320, 240); }
    void TearDown() override { lv_deinit(); }

    void start(lv_coord_t w, lv_coord_t h)
    {
        lv_init();
        disp = lv_test_disp_create(w, h);
        ptr = lv_test_indev_create(LV_INDEV_TYPE_POINTER);
    }
    // Redraws what is invalid now.
    void refresh() { lv_refr_now(disp); }
    lv_color_t px(lv_coord_t x, lv_coord_t y) { return lv_test_disp_get_px(disp, x, y); }
    // One pointer read at (x, y) after ms milliseconds.
    void touch(lv_coord_t x, lv_coord_t y, bool pressed, uint32_t ms = 10)
    {
        lv_tick_inc(ms);
        lv_test_indev_set_point(ptr, x, y, pressed);
        lv_test_indev_read(ptr);
    }
    // A plain object without theme styles at a fixed place.
    lv_obj_t *plain(lv_obj_t *parent, lv_coord_t x, lv_coord_t y, lv_coord_t w, lv_coord_t h)
    {
        lv_obj_t *o = lv_obj_create(parent);
        lv_obj_remove_style_all(o);
        lv_obj_set_pos(o, x, y);
        lv_obj_set_size(o, w, h);
        return o;
    }
};
