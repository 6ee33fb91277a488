// The copy page "set_copy": one source and any number of targets among the
// inputs, and the same among the outputs. The copy engine and copy mode it
// shares a file with are declared in copy_mode.h.
#pragma once

#include <cstdint>

#include "lvgl.h"

constexpr int SET_COPY_MAX_TARGETS = 32;
constexpr int SET_COPY_MAX_COLUMNS = 14;

struct set_copy_panel_t {
    int type; // STRIP_INPUT or STRIP_OUTPUT
    lv_obj_t *title, *source_label, *source, *copy, *status, *target_label, *grid;
    lv_obj_t *targets[SET_COPY_MAX_TARGETS];
    int target_count; // the edition's targets, also the source map's capacity
    uint8_t source_map[SET_COPY_MAX_TARGETS];
    int option_count;
    lv_coord_t *col_dsc, *row_dsc;
};

struct set_copy_state_t {
    lv_obj_t *root;
    set_copy_panel_t panels[2]; // inputs, outputs
    lv_timer_t *wait_timer, *layout_timer;
    lv_obj_t *wait_label; // the status label the wait timer reports on
};
extern set_copy_state_t *set_copy_state;

// Copy mode's floating badge (null while copy mode is idle).
lv_obj_t *copy_mode_badge(void);
