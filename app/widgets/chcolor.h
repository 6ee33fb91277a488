// Channel colours: the 13-entry colour table and the picker that writes a
// strip's colour parameter.
#pragma once

#include <cstdint>

#include "lvgl.h"

constexpr int CHCOLOR_COUNT = 13;

// Entry index of the table; 13 or more gives entry 0 (no colour chosen).
uint16_t chcolor_get(unsigned index);
// Colour parameter of a strip position; the invalid id above position 63.
uint16_t chcolor_param_id(int position);

// Opens "SELECT CHANNEL COLOR" for a strip, its content's top-left at point
// (screen coordinates).
void chcolor_popup_open(lv_point_t point, int strip_type, int strip_index);
// Closes the picker without choosing a colour.
void chcolor_popup_close(void);
// The full-screen panel while the picker is open, else null.
lv_obj_t *chcolor_popup_panel(void);
// The colour cells (0..11) and the "CLR" button of the open picker.
lv_obj_t *chcolor_popup_cell(int i);
lv_obj_t *chcolor_popup_clear_button(void);
