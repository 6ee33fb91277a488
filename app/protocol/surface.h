// The control-surface link: panel keys, encoders, motor faders and LEDs.
// Stand-ins in hooks_stub.cpp until the control-surface link lands.
#pragma once
#include <cstdint>

void surface_schedule_led_update(uint16_t id);
// The motor-fader slot showing a fader level id, or -1.
int surface_fader_slot_of_param(uint16_t id);
void surface_key_event(uint16_t value);
void surface_fader_event(int slot, uint16_t value);
void surface_encoder_event(int encoder, int16_t delta);
void surface_mirror_led(uint16_t value);
void surface_leds_refresh_all();
void surface_faders_refresh();
