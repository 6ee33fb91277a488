// Compact strip: name button, "M" and "S", a fader with its level text and
// an optional "L"/"R" column. Codes: 1 name, 2 M, 3 S, 4 fader clicked,
// 5 fader moved, 6 L, 7 R.
#pragma once

#include "lvgl.h"
#include "widgets/widget.h"

enum : uint8_t {
    COMPACTSTRIP_NAME = 1,
    COMPACTSTRIP_MUTE = 2,
    COMPACTSTRIP_SOLO = 3,
    COMPACTSTRIP_FADER_CLICK = 4,
    COMPACTSTRIP_FADER = 5,
    COMPACTSTRIP_LEFT = 6,
    COMPACTSTRIP_RIGHT = 7,
};

struct compactstrip_t {
    lv_obj_t obj;
    widget_cb_t cb;
    void *user;
    lv_obj_t *name;
    lv_obj_t *m;
    lv_obj_t *s;
    lv_obj_t *fader;
    lv_obj_t *level;
    lv_obj_t *lr;
    lv_obj_t *l; // made on demand
    lv_obj_t *r; // made on demand
};

extern const lv_obj_class_t compactstrip_class;
// The compactstrip's record; debug builds stop on another object.
compactstrip_t *compactstrip_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *compactstrip_create(lv_obj_t *parent);
bool compactstrip_is(const lv_obj_t *obj);
void compactstrip_set_name(lv_obj_t *strip, const char *text);
void compactstrip_set_level(lv_obj_t *strip, float db);
void compactstrip_set_mute(lv_obj_t *strip, bool on);
void compactstrip_show_lr(lv_obj_t *strip, bool show);

void compactstrip_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
