// What the channel editors share: the one big fader that edits the focused
// parameter (its mode follows the value type), the write guard round the
// page's own writes, copy mode's rules for the copy and paste keys, and
// the small switches every page uses.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "protocol/pdesc.h"

// How the big fader spreads a value type over its travel.
enum edit_fader_mode_t : uint8_t {
    EDIT_FADER_TAPER = 0, // the built-in dB taper (levels)
    EDIT_FADER_TABLE = 1, // the value type's step table
    EDIT_FADER_FIXED = 2, // the 0.0..10.0 tenths table
    EDIT_FADER_INT = 3,   // the type's minimum..maximum in scaled units
};

edit_fader_mode_t edit_fader_mode_of(pdesc_value_type_t value_type);
// Puts the fader into the value type's mode; fx_type: the effect type whose
// range the two effect parameters (28, 29) take.
void edit_fader_set_mode(lv_obj_t *fader, pdesc_value_type_t value_type, int fx_type = 0);
// The fader's position as a raw word of the value type (level flags not
// included).
uint16_t edit_fader_raw(const lv_obj_t *fader, pdesc_value_type_t value_type);
// Moves the fader to the stored value of id (scaled for the integer types
// whose scale is not 1).
void edit_fader_show(lv_obj_t *fader, uint16_t id);

// A write the page makes itself: the guard is set for the one param_set
// call, so the page's own echo leaves the control under the finger alone.
void edit_guarded_set(uint8_t *guard, uint16_t id, uint16_t raw);
// Whether a change of id may move the big fader focused on focused.
bool edit_fader_follows(uint16_t focused, uint8_t guard, uint16_t id);

// The analyser switch is meaningful: the edition has the colour row.
bool edit_colour_row();

// The left input of a fixed stereo pair (copy and paste refuse it).
bool edit_is_fixed_pair_left(int type, int index);

// A button's text stays on one line and scrolls round when it does not fit;
// the button itself never scrolls.
void edit_text_scrolls(lv_obj_t *button);
