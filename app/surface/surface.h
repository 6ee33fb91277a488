// The control-surface link: panel keys, encoders and motor faders reach the
// screens; the panel's LEDs and motor faders follow the interface's state.
// UI thread only.
#pragma once
#include <cstdint>

// The layer the panel shows; the channel overview's layer is
// ui_current_layer (kept by the containers).
extern int surface_layer;
extern int ui_current_layer;

// Panel events (command 96).
void surface_key_event(uint16_t code);
void surface_fader_event(int slot, uint16_t position);
void surface_encoder_event(int encoder, int16_t delta);

// LEDs: LED n is bit n % 16 of word n / 16.
void surface_led_set(int led, bool on);
void surface_led_set_force(int led, bool on);
bool surface_led_get(int led);
uint16_t surface_led_word(int word);
void surface_leds_flush(void);
void surface_leds_reset(void);
void surface_leds_update(void);
void surface_leds_compute(bool force);
void surface_leds_refresh_all(void);
void surface_media_leds_update(void);
void surface_schedule_led_update(uint16_t id);
// Panel state mirror (command-96 pairs with id 0).
void surface_mirror_led(uint16_t value);

// Motor faders.
int surface_fader_slot_of_param(uint16_t id);
int surface_fader_param(int slot);
void surface_faders_refresh(void);
void surface_fader_set(int slot, uint16_t position);
void surface_fader_clear_dirty(int slot);

// Navigation onto the screens.
void surface_goto_strip_edit(int type, int index);
void surface_goto_strip(int position);
void surface_goto_media(int source);
void surface_goto_settings(void);
bool surface_on_edit_input(void);
bool surface_on_edit_output(void);
bool surface_on_edit_efx(void);
bool surface_on_edit_dca(void);
bool surface_on_player(void);
bool surface_on_setting(void);
bool surface_on_overview(void);

// Group actions and the channel keys.
void surface_clear_all_solo(void);
void surface_set_all_on(bool on);
bool surface_strip_key(int row, int type, int index);
void surface_select_by_channel_key(uint16_t code);

// Scene blink after a scene key (key 0..5): 5 s, keys ignored meanwhile.
void surface_scene_blink_start(int key);
bool surface_scene_blinking(void);
// The 32-channel editions' navigation keys onto the shown editor.
void surface_panel_nav_key(uint16_t code);
// The strip the shown editor edits, else the overview selector's strip.
bool surface_current_edit_strip(int *type, int *index);
// That strip is an input and not the left half of a fixed stereo pair.
bool surface_edit_input_is_mono(void);
// Opens the aimed strip's editor and focuses the kind (-1: none there).
void surface_route_edit_key(int input_kind, int fx_kind, int output_kind);
