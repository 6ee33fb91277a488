// Title panel of the editor header: a title over a row of thin level bars.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

struct titlepanel_t {
    lv_obj_t obj;
    lv_obj_t *title;
    lv_obj_t **bars;
    int32_t nbars;
    lv_obj_t *row;
};

extern const lv_obj_class_t titlepanel_class;
// The titlepanel's record; debug builds stop on another object.
titlepanel_t *titlepanel_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *titlepanel_create(lv_obj_t *parent);
void titlepanel_set_title(lv_obj_t *panel, const char *text);
// Replaces the bars by n new ones (none for n < 1).
void titlepanel_set_bar_count(lv_obj_t *panel, int32_t n);
// Both ignored for an index outside the bars.
void titlepanel_set_bar(lv_obj_t *panel, int32_t i, int32_t value);
void titlepanel_hide_bar(lv_obj_t *panel, int32_t i, bool hidden);

void titlepanel_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
