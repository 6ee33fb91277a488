// Pan: the horizontal balance control, -100 (left) .. 100 (right), with a
// dead zone round the centre. User drags send VALUE_CHANGED to the pan; the
// setter never does.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

struct pan_t {
    lv_obj_t obj;
    int16_t track_x1, track_y1, track_x2, track_y2; // screen, of the last drawing
    int32_t min, max, value;
    uint8_t dragging;
};

extern const lv_obj_class_t pan_class;
// The pan's record; debug builds stop on another object.
pan_t *pan_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *pan_create(lv_obj_t *parent);
void pan_set_value(lv_obj_t *pan, int32_t v);
int32_t pan_value(const lv_obj_t *pan);

void pan_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
