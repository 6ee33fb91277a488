// One picture of the screenshot program: build() makes its objects on a
// fresh 1280 x 800 screen and returns the object whose area is saved (null:
// the whole screen). Files add their pictures with SHOT.
#pragma once

#include <cstdint>
#include <string>

#include "lvgl.h"
#include "protocol/view_ids.h"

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

// What the screens' pictures share (shots_views_host.cpp).
// The ground of start-up's root view host.
constexpr uint16_t k_shots_screen_bg = 0x1209;
// The console's default image in a fresh store, no console linked.
void shots_console_defaults();
// A root view host filling the screen on the window's ground, its one
// container holding the views ids; views show in it from now on. Returns
// the host; *cont gets the container when asked.
lv_obj_t *shots_view_host(lv_obj_t *screen, const view_id_t *ids, uint32_t n, lv_obj_t **cont = nullptr);
// Start-up's screens: the console's defaults and the root host with home,
// nothing shown yet.
void shots_start_up(lv_obj_t *screen);
// Adds a picture whose name is made at run time (kept for the run).
void shots_add_named(std::string name, lv_obj_t *(*build)(lv_obj_t *), int margin = 0);
// Adds a screen's picture as "<name>-<edition of the build>".
void shots_add_edition(const char *name, lv_obj_t *(*build)(lv_obj_t *), int margin = 0);
