// The 32-channel panels' channel keys (PANEL_KEY_PHANTOM to
// PANEL_KEY_RELEASE): each aims at a control of the channel being edited,
// opens its editor and focuses the control, or switches one of the
// channel's settings.
#include <algorithm>
#include <iterator>

#include "protocol/edition.h"
#include "views/editors/editors.h"
#include "protocol/panel.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/preset.h"
#include "protocol/strip.h"
#include "surface/surface.h"

namespace {

// The kind a key aims at in each editor; -1: none there.
struct nav_t {
    int input, fx, output;
};

constexpr int k_none = -1;
constexpr int k_pan = 11;

// Equaliser sections (switches, filters, bands) reset by PANEL_KEY_EQ_RESET.
struct range_t {
    int type, first, last;
};
constexpr range_t k_eq_ranges[] = {{.type = STRIP_INPUT, .first = 46, .last = 71},
                                   {.type = STRIP_FX, .first = 203, .last = 228},
                                   {.type = STRIP_OUTPUT, .first = 87, .last = 120}};

void toggle(int type, int index, int kind)
{
    const uint16_t id = pdesc_param_id(type, index, kind);
    if (id == pdesc_invalid_id()) return;
    param_set(id, param_get(id) == 0 ? 1 : 0);
}

void reset_eq()
{
    int type = 0, index = 0;
    if (!surface_current_edit_strip(&type, &index)) return;
    for (const range_t &r : k_eq_ranges) {
        if (r.type != type) continue;
        const uint16_t first = pdesc_param_id(type, index, r.first), last = pdesc_param_id(type, index, r.last);
        if (first == pdesc_invalid_id() || last == pdesc_invalid_id()) return;
        for (uint32_t id = first; id <= last; ++id)
            param_set(static_cast<uint16_t>(id), preset_default_value(static_cast<uint16_t>(id)));
    }
}

} // namespace

bool surface_current_edit_strip(int *type, int *index)
{
    if (surface_on_edit_input()) {
        *type = STRIP_INPUT, *index = edit_input_current_index();
    } else if (surface_on_edit_efx()) {
        *type = STRIP_FX, *index = edit_efx_current_index();
    } else if (surface_on_edit_output()) {
        *type = STRIP_OUTPUT, *index = edit_output_current_index();
    } else {
        return sendsel_selected(type, index);
    }
    return true;
}

bool surface_edit_input_is_mono()
{
    int type = 0, index = 0;
    return surface_current_edit_strip(&type, &index) && type == STRIP_INPUT && !strip_is_stereo_left(STRIP_INPUT, index);
}

void surface_route_edit_key(int input_kind, int fx_kind, int output_kind)
{
    int type = 0, index = 0;
    if (surface_on_edit_input() && input_kind != k_none) {
        type = STRIP_INPUT, index = edit_input_current_index();
    } else if (surface_on_edit_efx() && fx_kind != k_none) {
        type = STRIP_FX, index = edit_efx_current_index();
    } else if (surface_on_edit_output() && output_kind != k_none) {
        type = STRIP_OUTPUT, index = edit_output_current_index();
    } else if (!sendsel_selected(&type, &index)) {
        surface_leds_update();
        return;
    }
    // Pan is not steered on a linked input.
    if (type == STRIP_INPUT && input_kind == k_pan && strip_linked(STRIP_INPUT, index)) return;
    surface_goto_strip_edit(type, index);
    if (type == STRIP_INPUT)
        edit_input_on_panel_key(input_kind);
    else if (type == STRIP_FX)
        edit_efx_on_panel_key(fx_kind);
    else if (type == STRIP_OUTPUT)
        edit_output_on_panel_key(output_kind);
    surface_leds_update();
}

void surface_panel_nav_key(uint16_t code)
{
    struct key_nav_t {
        uint16_t key;
        nav_t nav;
    };
    static const key_nav_t k_nav[] = {
        {PANEL_KEY_GAIN, {.input = 8, .fx = k_none, .output = k_none}},
        {PANEL_KEY_HIGH_PASS, {.input = 49, .fx = 206, .output = 90}},
        {PANEL_KEY_LOW_PASS, {.input = 51, .fx = 208, .output = 92}},
        {PANEL_KEY_PAN, {.input = k_pan, .fx = k_none, .output = k_none}},
        {PANEL_KEY_EQ_ON, {.input = 46, .fx = 203, .output = 87}},
        {PANEL_KEY_EQ_BAND1, {.input = 53, .fx = 210, .output = 94}},
        {PANEL_KEY_EQ_BAND2, {.input = 57, .fx = 214, .output = 98}},
        {PANEL_KEY_EQ_BAND3, {.input = 61, .fx = 218, .output = 102}},
        {PANEL_KEY_EQ_BAND4, {.input = 65, .fx = 222, .output = 106}},
        {PANEL_KEY_THRESHOLD, {.input = 43, .fx = k_none, .output = 82}},
        {PANEL_KEY_RATIO, {.input = 40, .fx = k_none, .output = 79}},
        {PANEL_KEY_ATTACK, {.input = 41, .fx = k_none, .output = 80}},
        {PANEL_KEY_RELEASE, {.input = 42, .fx = k_none, .output = 81}},
    };
    const auto row = std::find_if(std::begin(k_nav), std::end(k_nav), [code](const key_nav_t &r) { return r.key == code; });
    const nav_t *nav = row == std::end(k_nav) ? nullptr : &row->nav;
    auto navigate = [nav] {
        if (nav) surface_route_edit_key(nav->input, nav->fx, nav->output);
    };
    int type = 0, index = 0;
    switch (code) {
    case PANEL_KEY_PHANTOM:
        if (!surface_edit_input_is_mono()) return;
        surface_current_edit_strip(&type, &index);
        if (!surface_on_edit_input()) surface_goto_strip(strip_position(STRIP_INPUT, index));
        surface_select_by_channel_key(code);
        return;
    case PANEL_KEY_GAIN:
        if (surface_edit_input_is_mono()) navigate();
        return;
    case PANEL_KEY_EQ_RESET:
        reset_eq();
        return;
    case PANEL_KEY_EQ_ON:
        if (surface_current_edit_strip(&type, &index) && type >= STRIP_INPUT && type <= STRIP_OUTPUT)
            toggle(type, index, type == STRIP_INPUT ? nav->input : type == STRIP_FX ? nav->fx : nav->output);
        navigate();
        return;
    case PANEL_KEY_COMP_ON:
        if (surface_current_edit_strip(&type, &index) && (type == STRIP_INPUT || type == STRIP_OUTPUT))
            toggle(type, index, type == STRIP_INPUT ? 39 : 78);
        surface_leds_update();
        return;
    case PANEL_KEY_GATE_ON:
        if (surface_current_edit_strip(&type, &index) && type == STRIP_INPUT) toggle(type, index, 2);
        surface_leds_update();
        return;
    default:
        navigate();
        return;
    }
}
