// Button: a clickable, non-scrolling object sized to its content.
#pragma once

#include "lv_hal.h"

typedef struct {
    lv_obj_t obj;
} lv_btn_t;
extern const lv_obj_class_t lv_btn_class;

lv_obj_t *lv_btn_create(lv_obj_t *parent);
