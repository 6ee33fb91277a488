// Links between the standard widgets and the rest of the toolkit; not public.
#pragma once

#include "lv_private.h"

// Creates and initialises a widget of class cls. Defined next to the
// widgets' theme looks, so that any widget in use brings them along.
lv_obj_t *lv__widget_create(const lv_obj_class_t *cls, lv_obj_t *parent);

// Draws the text (one line, usually a symbol) centred in area with the label
// descriptor, turned by angle (0.1 degree) about the area's centre.
void lv__draw_text_rotated(lv_draw_ctx_t *ctx, const lv_draw_label_dsc_t *dsc, const lv_area_t *area, const char *txt,
                           int16_t angle);

// The object's area less its MAIN padding (a bar's track, a switch's indicator).
void lv__inner_area(const lv_obj_t *obj, lv_area_t *area);
// Grows area by the padding of a part (negative padding shrinks it).
void lv__grow_by_pad(const lv_obj_t *obj, lv_part_t part, lv_area_t *area);
// The largest padding of a part, at least 0 (how far it may stick out).
lv_coord_t lv__max_pad(const lv_obj_t *obj, lv_part_t part);

// Where a value lies along a bar's track of len px, from the track's start
// (left, or bottom when vertical).
int32_t lv__bar_track_pos(const lv_bar_t *bar, int32_t value, int32_t len);
static inline bool lv__bar_is_hor(const lv_obj_t *obj) { return lv_obj_get_width(obj) >= lv_obj_get_height(obj); }

// The label's long modes (lv_label_long.cpp): the text flag its text is
// measured and drawn with, the scroll animation restarted after a change of
// text, size or mode, and the drawing of the text into the content area.
lv_text_flag_t lv__label_text_flag(lv_obj_t *obj);
void lv__label_long_refresh(lv_obj_t *obj);
void lv__label_long_draw(lv_obj_t *obj, lv_draw_ctx_t *ctx, lv_draw_label_dsc_t *dsc, const lv_area_t *content);

// The widget's class instance, checked: NULL when obj is not of that class.
template <typename T> T *lv__as(lv_obj_t *obj, const lv_obj_class_t *cls)
{
    return obj && lv_obj_has_class(obj, cls) ? reinterpret_cast<T *>(obj) : nullptr;
}
template <typename T> const T *lv__as(const lv_obj_t *obj, const lv_obj_class_t *cls)
{
    return obj && lv_obj_has_class(obj, cls) ? reinterpret_cast<const T *>(obj) : nullptr;
}

// Debug builds stop at a widget function given an object of another class
// (or none), naming the function, as LVGL's LV_ASSERT_OBJ does; release
// builds rely on the functions' own checks.
void lv__assert_obj_failed(const lv_obj_t *obj, const lv_obj_class_t *cls, const char *func);
#ifndef NDEBUG
#define LV__ASSERT_OBJ(obj, cls) \
    do { \
        if (!(obj) || !lv_obj_has_class((obj), (cls))) lv__assert_obj_failed((obj), (cls), __func__); \
    } while (0)
#else
#define LV__ASSERT_OBJ(obj, cls) ((void)0)
#endif
