// Spinner: an arc that turns endlessly (busy indicator).
#pragma once

#include "lv_arc.h"

typedef struct {
    lv_arc_t arc;
    uint32_t time;       // ms per turn
    uint32_t arc_length; // degrees
} lv_spinner_t;
extern const lv_obj_class_t lv_spinner_class;

lv_obj_t *lv_spinner_create(lv_obj_t *parent, uint32_t time, uint32_t arc_length);
