// Checkbox: a tick box (the INDICATOR part) followed by a text.
#pragma once

#include "lv_hal.h"

typedef struct {
    lv_obj_t obj;
    char *txt;
    uint32_t static_txt : 1;
} lv_checkbox_t;
extern const lv_obj_class_t lv_checkbox_class;

lv_obj_t *lv_checkbox_create(lv_obj_t *parent);
void lv_checkbox_set_text(lv_obj_t *obj, const char *txt); // copies
void lv_checkbox_set_text_static(lv_obj_t *obj, const char *txt);
const char *lv_checkbox_get_text(const lv_obj_t *obj);
