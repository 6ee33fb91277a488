// The screens, one descriptor each, and the screens' calls the program
// wires to the layers below at start-up.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "shell/view.h"

// Equaliser view (the channel card shows one).
#include "widgets/eqview.h"

// Link icons of the two containers.
void brief_cont_set_link_icon(bool online);
void edit_cont_set_link_icon(bool online);

// Colour picker of the editors' analyser bars.
void bgcolor_popup_open(void);
void bgcolor_popup_close(void);
// RGB565 colour of a swatch; 18 or more gives swatch 0's.
uint16_t bgcolor_color(uint16_t index);

extern const view_desc_t home_view, brief_cont_view, brief_channel_view, brief_fader_view, edit_cont_view, edit_input_view,
    edit_efx_view, edit_output_view, edit_dca_view, player_view, setting_view, set_scene_view, set_copy_view, set_mute_group_view,
    set_phantom_group_view, set_record_view, set_phones_view, set_monitor_view, network_view, signal_view, lamp_view,
    set_input_view, set_output_view, set_sys_view, factory_mode_view;
