// The control surface's state that the link and the screens share: the
// panel map of the edition's family, the LED words and their sending, the
// scene keys' blink, the layer the panel shows and the motor faders. What
// the panel's keys and encoders do, and the LEDs that follow the screens,
// belong to the controller above (app/surface), which registers for them
// at start-up. UI thread only.
#pragma once
#include <cstdint>

// Key codes and LEDs of one panel family.
struct panel_map_t {
    uint16_t key_prev, key_next, key_play, key_player, key_recorder, key_bluetooth, key_phones, key_settings;
    uint16_t key_layer_first, key_layer_last, key_scene_first, key_clear_solo, key_lock, key_all_off, key_all_on;
    uint16_t key_nav_first, key_nav_last; // first > last: none
    // Channel keys: per row the first strip key and the main-left key.
    uint16_t row_first[3], row_main[3];
    // LEDs.
    uint8_t led_on[2], led_phones, led_locked, led_setting, led_player;
    uint8_t led_select, led_select_stride, led_select_main_left, led_select_main_right;
    uint8_t led_scene_base;   // + scene 1..6
    uint8_t led_layers[5][8]; // 0-terminated (LED 0 is never a layer LED)
    uint8_t led_off, led_solo, led_strip_stride;
    uint8_t led_main_left_off, led_main_left_solo, led_main_right_off, led_main_right_solo;
    uint8_t led_playing, led_recording, led_bluetooth, led_media_player;
    // The channel being edited (0: the panel has none): lit while the switch
    // is on, the equaliser's while it is off.
    uint8_t led_edit_phantom, led_edit_gate, led_edit_comp, led_edit_eq_off;
};

const panel_map_t &panel_map();

// A key held long: the code with this bit set.
constexpr uint16_t PANEL_KEY_LONG = 0x8000;

// Keys the map above does not route, which the screens and the channel-key
// navigation take: the 24-channel panels' copy and paste keys, and the
// 32-channel panels' keys for the channel being edited.
enum panel_key_t : uint16_t {
    PANEL_KEY_COPY = 53,
    PANEL_KEY_PASTE = 54,
    PANEL_KEY_PHANTOM = 77,
    PANEL_KEY_GAIN = 78,
    PANEL_KEY_HIGH_PASS = 79,
    PANEL_KEY_LOW_PASS = 80,
    PANEL_KEY_PAN = 81,
    PANEL_KEY_EQ_RESET = 82,
    PANEL_KEY_EQ_ON = 83,
    PANEL_KEY_EQ_BAND1 = 84,
    PANEL_KEY_EQ_BAND2 = 85,
    PANEL_KEY_EQ_BAND3 = 86,
    PANEL_KEY_EQ_BAND4 = 87,
    PANEL_KEY_COMP_ON = 88,
    PANEL_KEY_GATE_ON = 89,
    PANEL_KEY_THRESHOLD = 90,
    PANEL_KEY_RATIO = 91,
    PANEL_KEY_ATTACK = 92,
    PANEL_KEY_RELEASE = 93,
};

// The layer the panel shows (its strips, LEDs and motor faders); the
// screens keep it in step with the overview's.
extern int surface_layer;

// What the controller does with the panel's keys and encoders, and the LEDs
// it sets from what the screens show; unregistered entries do nothing.
struct panel_callbacks_t {
    void (*key_event)(uint16_t code);
    void (*encoder_event)(int encoder, int16_t delta);
    // Sets every LED that follows the screens and the model; force marks
    // them to be sent even when unchanged.
    void (*leds_compute)(bool force);
    void (*media_leds_update)();
};
void panel_set_callbacks(const panel_callbacks_t *table);

// Panel events (command 96).
void surface_key_event(uint16_t code);
void surface_fader_event(int slot, uint16_t position);
void surface_encoder_event(int encoder, int16_t delta);
// Panel state mirror (command-96 pairs with id 0).
void surface_mirror_led(uint16_t value);
// The panel is locked (the engine's lock, see proto_panel_locked). Every
// panel event and the lock LED go by this one test.
bool surface_panel_locked(void);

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
// Lights the current scene's LED.
void surface_scene_led(bool force);

// Scene blink after a scene key (key 0..5): 5 s, keys ignored meanwhile.
void surface_scene_blink_start(int key);
bool surface_scene_blinking(void);

// Entry i of the panel's layer; false past its end.
bool surface_entry(int i, int *type, int *index);
// Slot of a strip in the panel's layer, -1 when it is not there.
int surface_entry_of(int type, int index);

// Motor faders.
int surface_fader_slot_of_param(uint16_t id);
int surface_fader_param(int slot);
void surface_faders_refresh(void);
void surface_fader_set(int slot, uint16_t position);
void surface_fader_clear_dirty(int slot);
