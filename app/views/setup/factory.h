// The factory test page ("factory_mode").
#pragma once

#include "lvgl.h"

struct view_desc_t;

struct factory_mode_state_t {
    lv_obj_t *root;
    lv_obj_t *open, *close; // every fader and send to 0 dB, or to 0
};

extern factory_mode_state_t *factory_mode_state;
