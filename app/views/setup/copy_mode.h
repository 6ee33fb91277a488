// The channel copy engine and copy mode (the editors' copy and paste keys).
#pragma once

#include <cstdint>

// Copies every setting of source onto target (strips of one type) through
// the parameter store; nothing when target equals source.
void copy_channel_input(uint8_t target, uint8_t source);
void copy_channel_output(uint8_t target, uint8_t source);
void copy_channel_fx(uint8_t target, uint8_t source);

// Copy mode: type 0 and index -1 while no source is marked.
void copy_mode_enter(int type, int index);
void copy_mode_source(int *type, int *index);
void copy_mode_paste(int type, int index);
void copy_mode_cancel();
void copy_mode_stereo_refused();
