// Slider: a bar with a knob that the user drags; VALUE_CHANGED only for the
// user's changes.
#pragma once

#include "lv_bar.h"

typedef uint8_t lv_slider_mode_t;
// Each slider mode equals the bar mode of the same name, so lv_slider_set_mode hands it to
// lv_bar_set_mode unchanged.
enum {
    LV_SLIDER_MODE_NORMAL = LV_BAR_MODE_NORMAL,
    LV_SLIDER_MODE_SYMMETRICAL = LV_BAR_MODE_SYMMETRICAL,
    LV_SLIDER_MODE_RANGE = LV_BAR_MODE_RANGE,
};

typedef struct {
    // The bar comes first and the bar itself starts with its object, so an lv_slider_t pointer is
    // also a valid lv_bar_t and lv_obj_t pointer; the lv_bar_* calls below rely on that.
    lv_bar_t bar;
    lv_area_t left_knob_area;
    lv_area_t right_knob_area;
    int32_t *value_to_set; // the value a drag moves, NULL when not dragging
    uint8_t dragging : 1;
    // dragging and left_knob_focus are one-bit flags holding 0 or 1.
    uint8_t left_knob_focus : 1;
} lv_slider_t;
extern const lv_obj_class_t lv_slider_class;

lv_obj_t *lv_slider_create(lv_obj_t *parent);
static inline void lv_slider_set_value(lv_obj_t *obj, int32_t value, lv_anim_enable_t anim)
{
    lv_bar_set_value(obj, value, anim);
}
// The left value is the bar's start_value, and lv_slider_get_left_value reads the same field back.
static inline void lv_slider_set_left_value(lv_obj_t *obj, int32_t value, lv_anim_enable_t anim)
{
    lv_bar_set_start_value(obj, value, anim);
}
static inline void lv_slider_set_range(lv_obj_t *obj, int32_t min, int32_t max) { lv_bar_set_range(obj, min, max); }
static inline void lv_slider_set_mode(lv_obj_t *obj, lv_slider_mode_t mode) { lv_bar_set_mode(obj, mode); }
static inline int32_t lv_slider_get_value(const lv_obj_t *obj) { return lv_bar_get_value(obj); }
static inline int32_t lv_slider_get_left_value(const lv_obj_t *obj) { return lv_bar_get_start_value(obj); }
static inline int32_t lv_slider_get_min_value(const lv_obj_t *obj) { return lv_bar_get_min_value(obj); }
static inline int32_t lv_slider_get_max_value(const lv_obj_t *obj) { return lv_bar_get_max_value(obj); }
static inline lv_slider_mode_t lv_slider_get_mode(lv_obj_t *obj) { return lv_bar_get_mode(obj); }
bool lv_slider_is_dragged(const lv_obj_t *obj);
