/*
 * Maps a parameter's value type to the way the big editor fader spreads it, and moves values
 * between that fader and the parameter store. edit_fader_mode_of picks the mode and
 * edit_fader_set_mode configures the fader to match. edit_fader_show then places the fader from
 * the store, and edit_fader_raw reads it back as a raw word. The last two must agree on which
 * types travel as raw words, scaled units or plain values. The guard helpers let a page write a
 * parameter while its own echo leaves the fader alone.
 */
#include "views/editors/edit_common.h"

#include <algorithm>

#include "widgets/button.h"
#include "protocol/edition.h"
#include "widgets/fader.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/strip.h"

namespace {
// The two effect parameters take their range from the effect type, not from the value-type row, so
// each fader path handles them apart.
bool is_fx_param(pdesc_value_type_t value_type)
{
    return value_type == VALUE_TYPE_FX_PARAM1 || value_type == VALUE_TYPE_FX_PARAM2;
}
} // namespace

// The checks run in order: level first, then the two delay types, then any type whose step table
// has at least two points. Every other type, effect parameters included, falls to the integer
// range.
edit_fader_mode_t edit_fader_mode_of(pdesc_value_type_t value_type)
{
    if (value_type == VALUE_TYPE_FADER_LEVEL) return EDIT_FADER_TAPER;
    if (value_type == VALUE_TYPE_INPUT_DELAY || value_type == VALUE_TYPE_OUTPUT_DELAY) return EDIT_FADER_FIXED;
    const float *pts = nullptr;
    if (pdesc_step_table(value_type, &pts) >= 2) return EDIT_FADER_TABLE;
    return EDIT_FADER_INT;
}

void edit_fader_set_mode(lv_obj_t *fader, pdesc_value_type_t value_type, int fx_type)
{
    const float *pts = nullptr;
    int n = 0;
    switch (edit_fader_mode_of(value_type)) {
    case EDIT_FADER_TAPER:
        // A null table of zero points returns the fader to its built-in taper.
        fader_set_custom_table(fader, nullptr, 0);
        break;
    case EDIT_FADER_FIXED:
        // Both delay types share the one tenths table rather than a step table of their own.
        pts = pdesc_tenths_table(&n);
        fader_set_custom_table(fader, pts, n);
        break;
    case EDIT_FADER_TABLE:
        n = pdesc_step_table(value_type, &pts);
        fader_set_custom_table(fader, pts, n);
        break;
    case EDIT_FADER_INT: {
        // Effect parameters always start at 0; their maximum depends on fx_type, which no other
        // type uses.
        if (is_fx_param(value_type)) {
            fader_set_int_range(fader, 0,
                                value_type == VALUE_TYPE_FX_PARAM1 ? pdesc_fx_param1_max(fx_type) : pdesc_fx_param2_max(fx_type));
            break;
        }
        const pdesc_type_row_t &row = pdesc_type_row(value_type);
        fader_set_int_range(fader, row.min, row.max);
        break;
    }
    }
}

// In integer mode the fader holds scaled units, so they become a value first and then a raw word.
// The other modes already hold the value itself.
uint16_t edit_fader_raw(const lv_obj_t *fader, pdesc_value_type_t value_type)
{
    if (fader_mode(fader) == FADER_INT) {
        const int32_t v = fader_value_int(fader);
        // The effect parameters are raw positions in the effect's own range.
        if (is_fx_param(value_type)) return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, 0xFFFF));
        return pdesc_value_to_raw(value_type, pdesc_scaled_to_value(value_type, v));
    }
    return pdesc_value_to_raw(value_type, fader_value(fader));
}

// Mirrors edit_fader_raw. Effect parameters show the raw word and the four listed types show
// scaled units. All others show the plain value.
void edit_fader_show(lv_obj_t *fader, uint16_t id)
{
    const pdesc_value_type_t vt = pdesc_value_type(id);
    if (is_fx_param(vt))
        fader_set_value(fader, static_cast<float>(param_get(id)));
    else if (vt == VALUE_TYPE_GATE_DECAY || vt == VALUE_TYPE_COMP_ATTACK || vt == VALUE_TYPE_COMP_RELEASE ||
             vt == VALUE_TYPE_COMP_GAIN)
        fader_set_value(fader, static_cast<float>(param_get_scaled(id)));
    else
        fader_set_value(fader, static_cast<float>(param_get_value(id)));
}

bool edit_colour_row() { return edition_block.colour_row_enabled && *edition_block.colour_row_enabled; }

// While the guard is 1, edit_fader_follows answers false, so a change reported during this
// param_set does not move the fader.
void edit_guarded_set(uint8_t *guard, uint16_t id, uint16_t raw)
{
    *guard = 1;
    param_set(id, raw);
    *guard = 0;
}

// 0xFFFF means no parameter is focused, so nothing follows.
bool edit_fader_follows(uint16_t focused, uint8_t guard, uint16_t id) { return focused != 0xFFFF && id == focused && !guard; }

bool edit_is_fixed_pair_left(int type, int index) { return type == STRIP_INPUT && strip_is_stereo_left(STRIP_INPUT, index); }

// Giving the label the full button width bounds it, so the circular long mode has a width to
// scroll inside.
void edit_text_scrolls(lv_obj_t *button)
{
    lv_obj_clear_flag(button, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_t *label = button_state(button)->label;
    if (!label) return;
    lv_obj_set_width(label, lv_pct(100));
    lv_label_set_long_mode(label, LV_LABEL_LONG_SCROLL_CIRCULAR);
}
