// Level meter: a vertical bar with fixed green, yellow and red zones, lit
// from the bottom up to its value and black above. It reports nothing.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

struct meter_t {
    lv_obj_t obj;
    lv_img_dsc_t *unlit;
    lv_img_dsc_t *lit;
    int32_t min, max, value;
    int32_t yellow, red; // where the yellow and red zones start
};

lv_obj_t *meter_create(lv_obj_t *parent);
// Ignored unless min < max; the zones follow at 7/12 and 11/12 of the span.
void meter_set_range(lv_obj_t *meter, int32_t min, int32_t max);
// Clamped into the range; redraws only on a change.
void meter_set_value(lv_obj_t *meter, int32_t value);
void meter_range(const lv_obj_t *meter, int32_t *min, int32_t *max);
int32_t meter_value(const lv_obj_t *meter);
extern const lv_obj_class_t meter_class;
// The meter's record; debug builds stop on another object.
meter_t *meter_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());
