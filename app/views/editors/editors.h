// What the channel editors and the channel overview tell the control
// surface and each other.
#pragma once

#include <cstdint>

#include "lvgl.h"

// The strip each editor shows; 0 when its page does not exist.
int edit_input_current_index();
int edit_output_current_index();
int edit_efx_current_index();
int edit_dca_current_index();
// The strip marked in the overview's bus-send selector; false for none.
bool sendsel_selected(int *type, int *index);

// Shared by the input and output editors (the view's on_key slot, keys 53
// copy and 54 paste, and their COPY / PASTE buttons), on strip (type, index).
void edit_input_on_key(lv_obj_t *obj, uint16_t key);
void edit_input_copy(int type, int index);
void edit_input_paste(int type, int index);
// Stop the analyser feeds; nothing while the page does not exist.
void edit_input_stop_rta();
// The editor header's name button: the input editor's main page with the
// big fader on the channel level; nothing while the page does not exist.
void edit_input_focus_fader_main();
void edit_output_stop_rta();
// The editor header's title after a rename (the editor container).
void edit_cont_refresh_title();

// The 32-channel panels' channel keys: focus the control editing a kind
// (-1 or a kind the editor has no control for: nothing).
void edit_input_on_panel_key(int kind);
void edit_efx_on_panel_key(int kind);
void edit_output_on_panel_key(int kind);
// The editor container's header follows a renamed strip.
void edit_cont_refresh_title();
