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

// The kind a key aims at in each editor, as the 24-channel numbering
// names it; -1: none there.
struct nav_t {
    // The fields hold 24-channel kind numbers, which pass through real_kind before use; k_none
    // marks a key with no target in that editor.
    int input, fx, output;
};

// real_kind leaves this as it is, so surface_route_edit_key can still test for it after mapping.
constexpr int k_none = -1;

// The build's kind of a 24-channel kind; k_none stays none.
int real_kind(int kind24) { return kind24 == k_none ? k_none : pdesc_kind_from_24(kind24); }

// Equaliser sections (switches, filters, bands) reset by PANEL_KEY_EQ_RESET.
struct range_t {
    int type, first, last;
};
// Each range's parameter ids are taken as contiguous from first to last. The input range runs from
// EQ on to the input's last kind.
constexpr range_t k_eq_ranges[] = {{.type = STRIP_INPUT, .first = KIND_IN_EQ_ON, .last = KIND_IN_LAST},
                                   {.type = STRIP_FX, .first = KIND_FX_EQ_ON, .last = KIND_FX_EQ_LAST},
                                   {.type = STRIP_OUTPUT, .first = KIND_OUT_EQ_ON, .last = KIND_OUT_EQ_LAST}};

void toggle(int type, int index, int kind)
{
    const uint16_t id = pdesc_param_id(type, index, kind);
    // Kinds this build lacks give the invalid id and are ignored. Any non-zero value toggles to 0.
    if (id == pdesc_invalid_id()) return;
    param_set(id, param_get(id) == 0 ? 1 : 0);
}

void reset_eq()
{
    int type = 0, index = 0;
    // Works on the strip the editor shows, or else on the overview selector's strip, and does
    // nothing when there is neither.
    if (!surface_current_edit_strip(&type, &index)) return;
    for (const range_t &r : k_eq_ranges) {
        // Only the range for the strip's own type applies, and DCAs match none.
        if (r.type != type) continue;
        const uint16_t first = pdesc_param_id(type, index, real_kind(r.first));
        const uint16_t last = pdesc_param_id(type, index, real_kind(r.last));
        // If either end of the range is missing in this build, nothing is reset.
        if (first == pdesc_invalid_id() || last == pdesc_invalid_id()) return;
        // The counter is 32-bit so that a last id of 65535 ends the loop instead of wrapping to 0.
        // Each id goes back to its preset default.
        for (uint32_t id = first; id <= last; ++id)
            param_set(static_cast<uint16_t>(id), preset_default_value(static_cast<uint16_t>(id)));
    }
}

} // namespace

bool surface_current_edit_strip(int *type, int *index)
{
    // Editors are checked in the order input, FX, output. The DCA editor and other screens fall
    // back to the overview's selector.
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
    // An editor is used only when the key aims at something in it. Otherwise, or with no editor
    // shown, the overview selector's strip is used, and with none the LEDs are just refreshed.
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
    if (type == STRIP_INPUT && input_kind == real_kind(KIND_IN_PAN) && strip_linked(STRIP_INPUT, index)) return;
    // The editor is opened before its panel-key call so the kind is focused in the editor now
    // shown. The kind can be k_none when the strip came from the selector. The linked-pan return
    // above leaves the LEDs as they are.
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
    // Bands are four kinds apart and each key aims at the word after the band's switch: band 2
    // aims at KIND_IN_EQ_BAND + 5, and its switch is at + 4.
    static const key_nav_t k_nav[] = {
        {PANEL_KEY_GAIN, {.input = KIND_IN_GAIN, .fx = k_none, .output = k_none}},
        {PANEL_KEY_HIGH_PASS, {.input = KIND_IN_HP_FREQ, .fx = KIND_FX_HP_FREQ, .output = KIND_OUT_HP_FREQ}},
        {PANEL_KEY_LOW_PASS, {.input = KIND_IN_LP_FREQ, .fx = KIND_FX_LP_FREQ, .output = KIND_OUT_LP_FREQ}},
        {PANEL_KEY_PAN, {.input = KIND_IN_PAN, .fx = k_none, .output = k_none}},
        {PANEL_KEY_EQ_ON, {.input = KIND_IN_EQ_ON, .fx = KIND_FX_EQ_ON, .output = KIND_OUT_EQ_ON}},
        // a band key aims at the band's frequency, the word after its switch
        {PANEL_KEY_EQ_BAND1, {.input = KIND_IN_EQ_BAND + 1, .fx = KIND_FX_EQ_BAND + 1, .output = KIND_OUT_EQ_BAND + 1}},
        {PANEL_KEY_EQ_BAND2, {.input = KIND_IN_EQ_BAND + 5, .fx = KIND_FX_EQ_BAND + 5, .output = KIND_OUT_EQ_BAND + 5}},
        {PANEL_KEY_EQ_BAND3, {.input = KIND_IN_EQ_BAND + 9, .fx = KIND_FX_EQ_BAND + 9, .output = KIND_OUT_EQ_BAND + 9}},
        {PANEL_KEY_EQ_BAND4, {.input = KIND_IN_EQ_BAND + 13, .fx = KIND_FX_EQ_BAND + 13, .output = KIND_OUT_EQ_BAND + 13}},
        {PANEL_KEY_THRESHOLD, {.input = KIND_IN_COMP_THRESHOLD, .fx = k_none, .output = KIND_OUT_COMP_THRESHOLD}},
        {PANEL_KEY_RATIO, {.input = KIND_IN_COMP_RATIO, .fx = k_none, .output = KIND_OUT_COMP_RATIO}},
        {PANEL_KEY_ATTACK, {.input = KIND_IN_COMP_ATTACK, .fx = k_none, .output = KIND_OUT_COMP_ATTACK}},
        {PANEL_KEY_RELEASE, {.input = KIND_IN_COMP_RELEASE, .fx = k_none, .output = KIND_OUT_COMP_RELEASE}},
    };
    // Keys missing from the table get a null nav, and navigate then does nothing.
    const auto row = std::find_if(std::begin(k_nav), std::end(k_nav), [code](const key_nav_t &r) { return r.key == code; });
    const nav_t *nav = row == std::end(k_nav) ? nullptr : &row->nav;
    auto navigate = [nav] {
        if (nav) surface_route_edit_key(real_kind(nav->input), real_kind(nav->fx), real_kind(nav->output));
    };
    int type = 0, index = 0;
    switch (code) {
    case PANEL_KEY_PHANTOM:
        // Phantom works only for a mono input. Off the input editor it first moves to that input's
        // position, then hands the code to the channel-key path, which gives it to the shown view
        // when no row claims it.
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
        // nav is non-null here because EQ_ON is in the table. The switch is flipped first, and
        // then the editor is opened on it.
        if (surface_current_edit_strip(&type, &index) && type >= STRIP_INPUT && type <= STRIP_OUTPUT)
            toggle(type, index, real_kind(type == STRIP_INPUT ? nav->input : type == STRIP_FX ? nav->fx : nav->output));
        navigate();
        return;
    case PANEL_KEY_COMP_ON:
        // The compressor and gate keys only flip their switch and refresh the LEDs, without
        // opening an editor.
        if (surface_current_edit_strip(&type, &index) && (type == STRIP_INPUT || type == STRIP_OUTPUT))
            toggle(type, index, real_kind(type == STRIP_INPUT ? KIND_IN_COMP_ON : KIND_OUT_COMP_ON));
        surface_leds_update();
        return;
    case PANEL_KEY_GATE_ON:
        if (surface_current_edit_strip(&type, &index) && type == STRIP_INPUT) toggle(type, index, real_kind(KIND_IN_GATE_ON));
        surface_leds_update();
        return;
    default:
        // The remaining table keys open the control they aim at; keys outside the table do
        // nothing.
        navigate();
        return;
    }
}
