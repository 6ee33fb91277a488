// The default theme's parts shared with the widget classes' own theme code.
#pragma once

#include "lv_private.h"

// Gives an object of one exact class its look; called by the default theme.
typedef void (*lv__theme_class_apply_t)(lv_theme_t *th, lv_obj_t *obj);
// Registers the look of a widget class (the widgets do this once, at start).
void lv__theme_register_class(const lv_obj_class_t *cls, lv__theme_class_apply_t apply);

enum lv__theme_size_t { LV__THEME_SMALL, LV__THEME_MEDIUM, LV__THEME_LARGE };
lv__theme_size_t lv__theme_size_class(const lv_theme_t *th);
lv_coord_t lv__theme_dpx(const lv_theme_t *th, lv_coord_t n);
bool lv__theme_is_dark(const lv_theme_t *th);

// Styles of the default theme that widgets reuse.
struct lv__theme_styles_t {
    lv_style_t scr, card, scrollbar, scrolled, transp;
};
lv__theme_styles_t *lv__theme_styles();
