// One picture of the screenshot program: build() makes its objects on a
// fresh 1280 x 800 screen and returns the object whose area is saved (null:
// the whole screen). Files add their pictures with SHOT.
#pragma once

#include "lvgl.h"

struct shot_t {
    const char *name; // docs/screens/<name>.png
    lv_obj_t *(*build)(lv_obj_t *screen);
    int margin; // pixels kept round the object
};

void shots_add(const shot_t &shot);

struct shots_registrar_t {
    explicit shots_registrar_t(const shot_t &shot) { shots_add(shot); }
};
#define SHOT_CAT2(a, b) a##b
#define SHOT_CAT(a, b) SHOT_CAT2(a, b)
#define SHOT(name, margin, fn) static shots_registrar_t SHOT_CAT(shot_reg_, __LINE__)({name, fn, margin})

// A row of holders on the screen, each w x h with a caption-free gap.
lv_obj_t *shots_row(lv_obj_t *screen);
lv_obj_t *shots_cell(lv_obj_t *row, lv_coord_t w, lv_coord_t h);
