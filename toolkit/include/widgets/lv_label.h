// Label: a text object sized to its text.
#pragma once

#include "lv_hal.h"

typedef uint8_t lv_label_long_mode_t;
// The long modes take the values 0 to 4 in the order listed, so a zeroed long_mode means
// LV_LABEL_LONG_WRAP.
enum { LV_LABEL_LONG_WRAP, LV_LABEL_LONG_DOT, LV_LABEL_LONG_SCROLL, LV_LABEL_LONG_SCROLL_CIRCULAR, LV_LABEL_LONG_CLIP };
#define LV_LABEL_POS_LAST 0xFFFF

typedef struct {
    lv_obj_t obj;
    char *text;
    lv_label_long_mode_t long_mode;
    // static_txt and recolor are one-bit fields, so each holds only 0 or 1, and assigning a wider
    // value keeps just its lowest bit.
    uint8_t static_txt : 1;
    uint8_t recolor : 1;
} lv_label_t;
extern const lv_obj_class_t lv_label_class;

lv_obj_t *lv_label_create(lv_obj_t *parent);
void lv_label_set_text(lv_obj_t *obj, const char *text); // copies; NULL redraws the current text
void lv_label_set_text_fmt(lv_obj_t *obj, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void lv_label_set_text_static(lv_obj_t *obj, const char *text);
void lv_label_set_long_mode(lv_obj_t *obj, lv_label_long_mode_t long_mode);
void lv_label_set_recolor(lv_obj_t *obj, bool en);
char *lv_label_get_text(const lv_obj_t *obj);
lv_label_long_mode_t lv_label_get_long_mode(const lv_obj_t *obj);
