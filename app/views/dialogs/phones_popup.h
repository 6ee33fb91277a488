// Headphone-level popup, raised by the control surface's phones encoder
// and key.
#pragma once

#include "lvgl.h"

void phones_popup_show();
void phones_popup_hide();
void phones_popup_set_pinned(bool on);
bool phones_popup_pinned();
// The popup and its label; null before the first show.
lv_obj_t *phones_popup_obj();
lv_obj_t *phones_popup_label();
