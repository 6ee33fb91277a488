// Meter strip: a level meter beside a column of 13 dB marks; turns a signed
// dB reading into a meter position through that scale, with an optional
// limit on how fast the bar falls.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

constexpr int METERSTRIP_MARKS = 13;
extern const int8_t meterstrip_scale[METERSTRIP_MARKS]; // -40 .. 14 dB, bottom to top

struct meterstrip_t {
    lv_obj_t obj;
    lv_obj_t *scale; // column of the scale labels
    lv_obj_t *labels[METERSTRIP_MARKS];
    int32_t label_count;
    lv_obj_t *meter_col; // the meter and an empty label below it
    lv_obj_t *meter;
};

extern const lv_obj_class_t meterstrip_class;
// The meterstrip's record; debug builds stop on another object.
meterstrip_t *meterstrip_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *meterstrip_create(lv_obj_t *parent);
void meterstrip_show_scale(lv_obj_t *strip, bool show);
// decay: how far the bar may fall per call, in percent of the travel (0 = at once).
void meterstrip_set_db(lv_obj_t *strip, int8_t db, int decay);
int8_t meterstrip_db(const lv_obj_t *strip);
lv_obj_t *meterstrip_meter(const lv_obj_t *strip);

void meterstrip_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
