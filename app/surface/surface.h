// The control-surface controller: what the panel's keys and encoders do on
// the screens, and the LEDs that follow what the screens show. The panel's
// state (LEDs, motor faders, layer) is the protocol's (protocol/panel.h);
// this controller registers for its events at start-up. UI thread only.
#pragma once
#include <cstdint>

#include "protocol/panel.h"
#include "views/mixing/nav.h"

// What the controller registers: the panel's events and LEDs, and the
// screens' navigation.
extern const panel_callbacks_t surface_panel_callbacks;
extern const surface_nav_hooks_t surface_nav_hooks;

// Navigation onto the screens.
void surface_goto_settings(void);
// The player page of the media tab, handed the source to select.
void surface_show_media(int source);
bool surface_on_edit_input(void);
bool surface_on_edit_output(void);
bool surface_on_edit_efx(void);
bool surface_on_edit_dca(void);
bool surface_on_setting(void);
bool surface_on_overview(void);

// Group actions and the channel keys.
void surface_clear_all_solo(void);
void surface_set_all_on(bool on);
bool surface_strip_key(int row, int type, int index);
void surface_select_by_channel_key(uint16_t code);

// The 32-channel editions' navigation keys onto the shown editor.
void surface_panel_nav_key(uint16_t code);
// The strip the shown editor edits, else the overview selector's strip.
bool surface_current_edit_strip(int *type, int *index);
// That strip is an input and not the left half of a fixed stereo pair.
bool surface_edit_input_is_mono(void);
// Opens the aimed strip's editor and focuses the kind (-1: none there).
void surface_route_edit_key(int input_kind, int fx_kind, int output_kind);
