// The 32-channel panels' channel keys (codes 77..93): each aims at a control
// of the channel being edited, opens its editor and focuses the control, or
// switches one of the channel's settings.
#include "protocol/edition.h"
#include "views/editors/editors.h"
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

// Equaliser sections (switches, filters, bands) reset by key 82.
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
    static const nav_t k_nav[] = {
        /* 79 */ {.input = 49, .fx = 206, .output = 90},
        /* 80 */ {.input = 51, .fx = 208, .output = 92},
        /* 81 */ {.input = k_pan, .fx = k_none, .output = k_none},
        /* 82 */ {.input = k_none, .fx = k_none, .output = k_none},
        /* 83 */ {.input = 46, .fx = 203, .output = 87},
        /* 84 */ {.input = 53, .fx = 210, .output = 94},
        /* 85 */ {.input = 57, .fx = 214, .output = 98},
        /* 86 */ {.input = 61, .fx = 218, .output = 102},
        /* 87 */ {.input = 65, .fx = 222, .output = 106},
        /* 88 */ {.input = k_none, .fx = k_none, .output = k_none},
        /* 89 */ {.input = k_none, .fx = k_none, .output = k_none},
        /* 90 */ {.input = 43, .fx = k_none, .output = 82},
        /* 91 */ {.input = 40, .fx = k_none, .output = 79},
        /* 92 */ {.input = 41, .fx = k_none, .output = 80},
        /* 93 */ {.input = 42, .fx = k_none, .output = 81},
    };
    auto navigate = [](const nav_t &n) { surface_route_edit_key(n.input, n.fx, n.output); };
    int type = 0, index = 0;
    switch (code) {
    case 77:
        if (!surface_edit_input_is_mono()) return;
        surface_current_edit_strip(&type, &index);
        if (!surface_on_edit_input()) surface_goto_strip(strip_position(STRIP_INPUT, index));
        surface_select_by_channel_key(code);
        return;
    case 78:
        if (surface_edit_input_is_mono()) navigate({8, k_none, k_none});
        return;
    case 82:
        reset_eq();
        return;
    case 83:
        if (surface_current_edit_strip(&type, &index) && type >= STRIP_INPUT && type <= STRIP_OUTPUT) {
            const nav_t &n = k_nav[83 - 79];
            toggle(type, index, type == STRIP_INPUT ? n.input : type == STRIP_FX ? n.fx : n.output);
        }
        navigate(k_nav[83 - 79]);
        return;
    case 88:
        if (surface_current_edit_strip(&type, &index) && (type == STRIP_INPUT || type == STRIP_OUTPUT))
            toggle(type, index, type == STRIP_INPUT ? 39 : 78);
        surface_leds_update();
        return;
    case 89:
        if (surface_current_edit_strip(&type, &index) && type == STRIP_INPUT) toggle(type, index, 2);
        surface_leds_update();
        return;
    default:
        if (code >= 79 && code <= 93) navigate(k_nav[code - 79]);
        return;
    }
}
