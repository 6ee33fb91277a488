// Value box: a title over a value panel; screens put texts, pictures or a
// pan into the panel and add their own handlers to the box.
#pragma once

#include "lvgl.h"
#include "widgets/widget.h"

struct valuebox_t {
    lv_obj_t obj;
    lv_obj_t *title_row;
    lv_obj_t *title;
    lv_obj_t *panel;
    lv_obj_t *value;
};

extern const lv_obj_class_t valuebox_class;
// The valuebox's record; debug builds stop on another object.
valuebox_t *valuebox_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *valuebox_create(lv_obj_t *parent);
void valuebox_set_title(lv_obj_t *box, const char *text);
// An empty text hides the value label.
void valuebox_set_value(lv_obj_t *box, const char *text);

void valuebox_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
