// Strip and fader-layer model: flat positions, layers, stereo pairs and
// link bits, group memberships, selection, solo, meters and names.
// Everything comes from the edition's constant tables and the store.
// UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/strip_tables.h"

const strip_layout_t &strip_layout(); // the build's

void strip_model_init();

int strip_main_left_index();
int strip_main_right_index();
strip_pos_t strip_position(int type, int index);
bool strip_at_position(int pos, int *type, int *index);
bool strip_is_hidden(int type, int index);
bool strip_exists(int type, int index);

bool strip_layer_entry(int layer, int i, int *type, int *index);
int strip_layer_count();
const char *strip_layer_name(int layer);
int strip_layer_of_position(int pos);
int strip_layer_max_size();
bool strip_layer_on_surface(int layer);
int strip_visible_input_count();
int strip_visible_aux_count();
int strip_display_index(int type, int index);

// The same over an explicit edition (tests and tools).
strip_pos_t strip_position_in(const strip_layout_t &l, int type, int index);
bool strip_at_position_in(const strip_layout_t &l, int pos, int *type, int *index);
int strip_layer_of_position_in(const strip_layout_t &l, int pos);
const char *strip_long_name_in(const strip_layout_t &l, int type, int index, char *buf, size_t size);
const char *strip_short_name_in(const strip_layout_t &l, int type, int index, char *buf, size_t size);

// Stereo pairs, link bits and send modes.
bool strip_is_stereo_left(int type, int index);
bool strip_is_stereo_right(int type, int index);
bool strip_input_linked(int index);
void strip_input_link_set(int index, bool on);
bool strip_aux_linked(int index);
void strip_aux_link_set(int index, bool on);
bool strip_linked(int type, int index);
void strip_link_set(int type, int index, bool on);
bool strip_is_link_right(int type, int index);
int strip_stereo_send_mode(int input, int slot);
void strip_stereo_send_mode_set(int input, int slot, int mode);

// Memberships: bit sets over positions (phantom groups: over inputs).
bool strip_dca_member(int dca, int pos);
void strip_dca_member_set(int dca, int pos, bool on);
bool strip_mute_group_member(int group, int pos);
void strip_mute_group_member_set(int group, int pos, bool on);
bool strip_phantom_group_member(int group, int input);
void strip_phantom_group_member_set(int group, int input, bool on);
void strip_group_bit_set(int type, int group, int kind, int pos, bool on, bool follow_link);

// Selection and solo.
void strip_select(int type, int index);
bool strip_is_selected(int type, int index);
void strip_solo_set(int type, int index, bool on);
void strip_solo_flag_set(int type, int index, bool on);
// The solo word whose level lights the strip's solo button: the one
// strip_solo_set writes for it (main left / right: its own side's word).
// The invalid id for a strip that has none.
uint16_t strip_solo_word(int type, int index);

// Meters: the parameter word holding a strip's reading, -1 for none.
int strip_meter_param(int type, int index, int *half);
int strip_input_meter_param(int type, int index, int *half, bool bank);
int strip_meter_percent(uint8_t reading);
int strip_meter_steps(uint8_t reading);

// Names, written into the caller's buffer and returned; "" for no strip.
// strip_name_to gives the console's name of the strip, else its long name.
constexpr size_t STRIP_NAME_SIZE = 32;
const char *strip_long_name_to(int type, int index, char *buf, size_t size);
const char *strip_short_name_to(int type, int index, char *buf, size_t size);
const char *strip_name_to(int type, int index, char *buf, size_t size);
