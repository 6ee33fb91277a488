// Spinning record with its tonearm (media player); the pictures are loaded
// once and shared.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

struct disc_t {
    lv_obj_t obj;
    int32_t spin;    // 0.1 degree
    int32_t tonearm; // 0.1 degree: 3400 parked, 3600 on the record
    lv_timer_t *timer;
    uint8_t playing;
};

lv_obj_t *disc_create(lv_obj_t *parent);
// Swings the arm onto the record; the record turns once it is there.
void disc_play(lv_obj_t *disc);
// Stops the record at once and swings the arm back; the angle is kept.
void disc_stop(lv_obj_t *disc);
extern const lv_obj_class_t disc_class;
// The disc's record; debug builds stop on another object.
disc_t *disc_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());
// The shared pictures: body, mask, tonearm (null where loading failed).
lv_img_dsc_t **disc_pictures(void);
