// For tests and reviews: a display that keeps its frame in memory, input
// devices driven step by step, and a PNG dump of a frame.
#pragma once

#include "lv_hal.h"

// A display of w x h with a full-frame buffer in memory (no window); becomes
// the default display. The frame holds what the last refresh drew.
lv_disp_t *lv_test_disp_create(lv_coord_t w, lv_coord_t h);
lv_color_t *lv_test_disp_get_frame(lv_disp_t *disp); // row-major, stride = hor_res
lv_color_t lv_test_disp_get_px(lv_disp_t *disp, lv_coord_t x, lv_coord_t y);
// Writes the display's current frame as an RGB PNG; 0 on success, -1 on failure.
int lv_test_disp_write_png(lv_disp_t *disp, const char *path);
// Writes w x h RGB565 pixels (stride in pixels) as a PNG; 0 or -1.
int lv_test_write_png(const char *path, const lv_color_t *px, lv_coord_t w, lv_coord_t h, lv_coord_t stride);

// An input device whose read callback reports what the test set last.
lv_indev_t *lv_test_indev_create(lv_indev_type_t type);
void lv_test_indev_set_point(lv_indev_t *indev, lv_coord_t x, lv_coord_t y, bool pressed);
void lv_test_indev_set_key(lv_indev_t *indev, uint32_t key, bool pressed);
void lv_test_indev_set_enc(lv_indev_t *indev, int16_t diff, bool pressed);
// Reads the device once now, as its read timer would.
void lv_test_indev_read(lv_indev_t *indev);
// Advances the tick by ms in steps of at most step ms, running lv_timer_handler after each.
void lv_test_run(uint32_t ms, uint32_t step);
