// Gain-reduction meter: a bar that grows downwards from the top edge.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

struct grmeter_t {
    lv_obj_t obj;
    int32_t min, max, value;
};

extern const lv_obj_class_t grmeter_class;
// The grmeter's record; debug builds stop on another object.
grmeter_t *grmeter_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *grmeter_create(lv_obj_t *parent);
// Ignored unless min < max; clamps the value, no redraw.
void grmeter_set_range(lv_obj_t *meter, int32_t min, int32_t max);
// Clamped; redraws only when the value changes.
void grmeter_set_value(lv_obj_t *meter, int32_t v);
int32_t grmeter_value(const lv_obj_t *meter);

void grmeter_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
