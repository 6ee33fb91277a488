// The device list: a modal popup that searches for consoles of this model,
// lists them, and connects to the checked one or closes for demo mode.
#pragma once

#include "lvgl.h"

// Forgets the console and cancels all requests, then opens the list (or
// brings it to the front) and runs the first search 100 ms later.
void discover_open_dialog(void);
bool discover_dialog_is_open(void);

// The popup's parts, for tests; null while closed.
lv_obj_t *discover_dialog_popup(void);
lv_obj_t *discover_dialog_list(void);
lv_obj_t *discover_dialog_button(const char *english_text); // "Refresh", "Connect", "Demo"
