// The colours of the console widgets (RGB565), each named once. Screens use
// the same names.
#pragma once

#include <cstdint>

namespace pal {

// Buttons and bars.
constexpr uint16_t button_top = 0x5AEB; // also "no colour chosen"
constexpr uint16_t button_bottom = 0x3186;
constexpr uint16_t blue = 0x34DF, blue_dark = 0x020F;
constexpr uint16_t red = 0xE002, red_dark = 0x7800;
constexpr uint16_t orange = 0xF4C0, orange_dark = 0x6A40;
constexpr uint16_t green = 0x156C, green_dark = 0x0286;
constexpr uint16_t teal = 0x2567, teal_dark = 0x0300;
constexpr uint16_t cyan_border = 0x061E;
constexpr uint16_t moss = 0x12E3, moss_border = 0x1E26;
constexpr uint16_t plum = 0x8050, plum_border = 0xC8D9;
constexpr uint16_t gold = 0xE505, gold_border = 0xFEE5;
constexpr uint16_t bar_track = 0x39E8;
constexpr uint16_t bar_lit = 0x07E0;

// Value box.
constexpr uint16_t box_border = 0x52CB;
constexpr uint16_t highlight = 0xFCC0; // value box pressed, send sliders
constexpr uint16_t box_panel = 0x39E8;
constexpr uint16_t box_panel_on = 0x146A;

// Strips, cards, selector.
constexpr uint16_t strip_bg = 0x1988;
constexpr uint16_t strip_selected = 0x2ACF, strip_selected_border = 0x4D3A;
constexpr uint16_t card_border = 0xD6DB;
constexpr uint16_t dot_g = 0x1FA0, dot_c = 0xD040;
constexpr uint16_t eq_bg = 0x2104;
constexpr uint16_t selector_on = 0x0377;

// Gain-reduction meter.
constexpr uint16_t gr_track = 0x6000, gr_lit = 0xC800;

// Fader and pan.
constexpr uint16_t fader_track = 0x0000, fader_fill = 0x57EF, fader_ticks = 0xB5B6;
constexpr uint16_t pan_track = 0x9CD3, pan_bar = 0xF81F, pan_knob = 0xFFFF;

// Level meters.
constexpr uint16_t meter_green = 0x0406, meter_yellow = 0xBD20, meter_red = 0xD0A2;
constexpr uint16_t meter_off = 0x0000;
constexpr uint16_t scale_text = 0xC618;

// Sends panel.
constexpr uint16_t group_top = 0x4A49, group_bottom = 0x2945;
constexpr uint16_t send_on = 0x56E8;

// Colour picker.
constexpr uint16_t popup_bg = 0x1082, popup_border = 0x8410;

// Navigation bar.
constexpr uint16_t navbar_bg = 0x4208, navbar_border = 0xA514, navbar_rule = 0x630C;
constexpr uint16_t online = 0x07E0, offline = 0xF800;

// Equaliser view.
constexpr uint16_t eq_grid_edge = 0x738E, eq_grid = 0x4A49, eq_zero_line = 0x3186;
constexpr uint16_t eq_lowcut = 0xF800, eq_highcut = 0x001F, eq_band = 0xFB37, eq_dragged = 0x07E0;
constexpr uint16_t eq_own_curve = 0x4A49, eq_spectrum = 0x041F;

// Compressor and gate graphs.
constexpr uint16_t graph_edge = 0x630C, graph_grid = 0x4208;

// List, routing matrix, title panel.
constexpr uint16_t list_selected = 0x5C7C;
constexpr uint16_t matrix_line = 0xCE59, matrix_dot = 0xF800, matrix_selected = 0xFFE0;
constexpr uint16_t title_bar = 0x0780;

// Lamp page: the brightness slider.
constexpr uint16_t lamp = 0xFFE0;

// Settings pages.
constexpr uint16_t setup_button = 0x52CB; // buttons and their borders
constexpr uint16_t confirm_panel = 0xFCC0;
constexpr uint16_t step_button = 0x39E8, step_pressed = 0xFA08;
constexpr uint16_t field = 0xFFFF, field_disabled = 0x8410;
constexpr uint16_t note_text = 0xA514;
constexpr uint16_t message_bg = 0x4208;
constexpr uint16_t ssid_entry = 0x3186, ssid_checked = 0x0580;
// Settings page, system page and their dialogs.
constexpr uint16_t setting_bg = 0x2125, setting_tab_on = 0x032F, setting_rule = 0x4A49;
constexpr uint16_t dialog_panel = 0x2104, dialog_backdrop = 0x3186;
constexpr uint16_t close_border = 0xF802;
constexpr uint16_t choice_bg = 0x52CB;

constexpr uint16_t white = 0xFFFF, black = 0x0000;

} // namespace pal
