// Channel selector: a label between a left and a right arrow; the arrows
// report 0 (left) and 1 (right).
#pragma once

#include "lvgl.h"
#include "widgets/widget.h"

struct chselect_t {
    lv_obj_t obj;
    widget_cb_t cb;
    void *user;
    lv_obj_t *left;
    lv_obj_t *right;
    lv_obj_t *label;
};

extern const lv_obj_class_t chselect_class;
// The chselect's record; debug builds stop on another object.
chselect_t *chselect_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *chselect_create(lv_obj_t *parent);
void chselect_set_text(lv_obj_t *selector, const char *text);

void chselect_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
