// Switch: a checkable track whose knob slides to the right when CHECKED.
#pragma once

#include "lv_hal.h"

#define LV_SWITCH_ANIM_STATE_END 256
#define LV_SWITCH_ANIM_STATE_INV -1

typedef struct {
    lv_obj_t obj;
    int32_t anim_state; // knob travel while it slides, LV_SWITCH_ANIM_STATE_INV otherwise
} lv_switch_t;
extern const lv_obj_class_t lv_switch_class;

lv_obj_t *lv_switch_create(lv_obj_t *parent);
