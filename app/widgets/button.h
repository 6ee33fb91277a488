// Gradient button and flat button: the kit's two plain buttons.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

// Record of both button classes: the base object, then the label and the
// value bar, each made on first use.
struct button_t {
    lv_obj_t obj;
    lv_obj_t *label;
    lv_obj_t *bar;
};

extern const lv_obj_class_t button_class;
extern const lv_obj_class_t flatbutton_class;
// The record of a button (a flat button too); debug builds stop on another
// object.
button_t *button_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *button_create(lv_obj_t *parent);
bool button_is(const lv_obj_t *obj);
// Background colour; the gradient runs to the colour darkened by 127.
void button_set_color(lv_obj_t *button, uint16_t rgb565);
// PRESSED and CHECKED colours: 1 red, 2 orange, 3 green, 4 dark green,
// anything else blue.
void button_set_scheme(lv_obj_t *button, int scheme);
// An empty text hides the label (and makes none when there is none yet).
void button_set_text(lv_obj_t *button, const char *text);
void button_set_text_fmt(lv_obj_t *button, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// A level bar along the bottom edge, 0..100.
void button_set_bar(lv_obj_t *button, int percent);
// The label's text; null while the button has no label.
const char *button_text(const lv_obj_t *button);

lv_obj_t *flatbutton_create(lv_obj_t *parent);
// 1..4 background only; 5..7 background and border; anything else blue with
// a cyan border.
void flatbutton_set_scheme(lv_obj_t *button, int scheme);
void flatbutton_set_bar(lv_obj_t *button, int percent);

// Theme callbacks of the two classes.
void button_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
void flatbutton_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
