// The yes/no question a page asks before switching phantom power on.
#pragma once

#include "lvgl.h"

struct confirm_box_t {
    lv_obj_t *cover, *label, *no, *yes;
};

// A hidden, dimmed cover over parent (flag: how it stays out of parent's
// layout) with a panel holding the question's label and NO / YES buttons;
// each button calls cb with user when SHORT_CLICKED.
confirm_box_t confirm_box_create(lv_obj_t *parent, lv_obj_flag_t flag, lv_event_cb_t cb, void *user);
