// The analyser colour picker's parts (bgcolor_popup_open, _close and
// bgcolor_color are in views/screens.h): null while it is closed.
#pragma once

#include "lvgl.h"

lv_obj_t *bgcolor_popup_backdrop(void);
lv_obj_t *bgcolor_popup_swatch(int i);
lv_obj_t *bgcolor_popup_tick(void);
int bgcolor_popup_selected(void);
