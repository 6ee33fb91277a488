// brief_channel: the channel overview page. The strips of one fader layer
// as channel cards (or the DCA strips), the MAIN strip, the phantom-power
// confirmation and the meter bridge's frame.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/palette.h"
#include "widgets/button.h"
#include "widgets/chcard.h"
#include "views/setup/copy_mode.h"
#include "widgets/chcolor.h"
#include "widgets/chstrip.h"
#include "views/dialogs/confirm.h"
#include "protocol/edition.h"
#include "widgets/fader.h"
#include "base/i18n.h"
#include "protocol/link.h"
#include "widgets/looks.h"
#include "widgets/meterstrip.h"
#include "views/mixing/mixing.h"
#include "widgets/pan.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/pdesc_layout.h"
#include "resdisk.h"
#include "widgets/sendpanel.h"
#include "protocol/strip.h"
#include "protocol/panel.h"
#include "shell/textentry.h"
#include "shell/view.h"
#include "widgets/widget.h"

// Builds and runs the channel overview page. It shows a two-row grid of channel cards filled from
// one fader layer, or a row of DCA strips when the layer ends in a DCA entry, next to a MAIN
// column, a phantom-power confirm box and the meter bridge's frame. brief_channel_create allocates
// one state, published through brief_channel_state; every callback reads it and returns at once
// when it is null, and delete_cb clears it. On select, layout_layer binds strips to cards and
// fills pos_map (strip position to card slot), and replay announces every relevant parameter so
// on_param_changed paints the page. Card, MAIN and DCA actions write through param_set.
brief_channel_state_t *brief_channel_state;

namespace {

// Kinds the page touches, in each numbering; per-type rows are indexed
// by strip type - 1 (input, FX return, output).
struct kinds_t {
    // Each field is a parameter kind number in the numbering the edition uses; the one-letter g is
    // the gate-on kind, as kinds_in shows.
    uint8_t phantom, g, gain, pan;
    uint8_t aux_send, main_send, fx_send;
    uint8_t in_comp, out_comp;
    // on, level and solo hold the virtual kinds per strip type; entry [2] (outputs) is what the
    // MAIN column and main_solo use.
    uint8_t on[3], level[3], solo[3];
    uint8_t out_solo_r;
    uint8_t ret_aux_send, ret_main_send;
    uint8_t dca_on, dca_level;
    // first and last bound the kinds replay re-announces for a card of each type; the FX row's
    // upper bound comes from fx_second_kind.
    uint8_t first[3], last[3];
    uint8_t dca_first, dca_last;
    uint8_t cut_lo_type[3], cut_lo_freq[3], cut_hi_type[3], cut_hi_freq[3];
};
// Maps the 24-channel kind constants through pdesc_kind_from_24_in for numbering n and copies the
// remaining kinds straight from n's tables. The braces fill kinds_t in field order, so adding a
// field means adding its value at the same place. dca_on is taken as the DCA block's first kind
// and dca_level as the fourth virtual fader.
constexpr kinds_t kinds_in(const pdesc_numbering_t &n)
{
    auto k = [&](int kind24) { return uint8_t(pdesc_kind_from_24_in(n, kind24)); };
    return {k(KIND_IN_PHANTOM),
            k(KIND_IN_GATE_ON),
            k(KIND_IN_GAIN),
            k(KIND_IN_PAN),
            k(KIND_IN_AUX_SEND),
            n.screen.in_main_send_kind,
            n.screen.in_fx_send_kind,
            k(KIND_IN_COMP_ON),
            k(KIND_OUT_COMP_ON),
            {n.virtual_on[0], n.virtual_on[1], n.virtual_on[2]},
            {n.virtual_fader[0], n.virtual_fader[1], n.virtual_fader[2]},
            {n.virtual_solo[0], n.virtual_solo[1], n.virtual_solo[2]},
            n.screen.out_solo_right_kind,
            n.screen.fx_aux_send_kind,
            n.screen.fx_main_send_kind,
            n.dca.first_kind,
            n.virtual_fader[3],
            {n.input.first_kind, n.fx.first_kind, n.output.first_kind},
            {n.input.last_kind, n.fx_second_kind, n.output.last_kind},
            n.dca.first_kind,
            n.dca.last_kind,
            {k(KIND_IN_HP_FILTER), k(KIND_FX_HP_FILTER), k(KIND_OUT_HP_FILTER)},
            {k(KIND_IN_HP_FREQ), k(KIND_FX_HP_FREQ), k(KIND_OUT_HP_FREQ)},
            {k(KIND_IN_LP_FILTER), k(KIND_FX_LP_FILTER), k(KIND_OUT_LP_FILTER)},
            {k(KIND_IN_LP_FREQ), k(KIND_FX_LP_FREQ), k(KIND_OUT_LP_FREQ)}};
}
// Both numberings are resolved at compile time, the 24-channel one first and the 32-channel one
// second.
constexpr kinds_t k_kinds[] = {kinds_in(pdesc_layout_for(NUMBERING_ID_24CH)), kinds_in(pdesc_layout_for(NUMBERING_ID_32CH))};

// g_edition.numbering indexes k_kinds directly, so it must be 0 or 1.
const kinds_t &K() { return k_kinds[g_edition.numbering]; }

// Placeholder bands of a thumbnail until the stored ones arrive.
constexpr int k_demo_bands_in = 4, k_demo_bands_out = 7;
// M and S beside a stereo pair's name.
constexpr lv_coord_t k_name_row_button_width = 20;
// The flag bits of a level word; bit 13 is level.
constexpr uint16_t k_level_flags = 0xC000;

namespace look {
// RGB565 words, passed through ui_rgb565 by build_main and brief_channel_create.
constexpr uint16_t main_panel = 0x1106;
constexpr uint16_t main_border = 0xD6DB;
constexpr uint16_t eq_thumb = 0x1082;
} // namespace look

uint16_t id_of(int type, int index, int kind) { return pdesc_param_id(type, index, kind); }

// Only input strips count as pairs here. FX and output strips never get the pair layout, M and S
// beside the name, the right meter or the partner's send routing.
bool is_pair_left(int type, int index) { return type == STRIP_INPUT && strip_is_stereo_left(STRIP_INPUT, index); }

// Linear search for the slot of a card object; -1 for anything that is not one of the cards, such
// as a DCA strip.
int card_slot(brief_channel_state_t *st, lv_obj_t *card)
{
    for (int i = 0; i < st->card_count; ++i)
        if (st->cards[i] == card) return i;
    return -1;
}

// Null counts as not visible, so callers can pass an empty remembered slot.
bool visible(lv_obj_t *o) { return o && !lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }

void select_strip(ui_btngroup_t *, lv_obj_t *card);

// A stereo pair's card has M and S beside its name; every other card in
// its button column after "48v".
void place_mute_solo(brief_channel_state_t *st, int slot, bool beside_name)
{
    chcard_t *c = chcard_state(st->cards[slot]);
    lv_obj_t *to = beside_name ? st->name_rows[slot] : c->buttons;
    // Nothing happens when the target container is missing or M already sits in it. This function
    // always moves M and S together, so checking M is enough.
    if (!to || lv_obj_get_parent(c->m) == to) return;
    for (lv_obj_t *b : {c->m, c->s}) {
        lv_obj_set_parent(b, to);
        // Beside the name they keep to one letter's width: the pair's name needs the room.
        lv_obj_set_flex_grow(b, beside_name ? 0 : 1);
        lv_obj_set_width(b, beside_name ? k_name_row_button_width : LV_SIZE_CONTENT);
    }
}

// Binds the strips of one layer to cards. It counts entries by probing strip_layer_entry until it
// fails, then sorts them by type. It places them left to right through the grid cells and sets
// each card's parts and labels for its type. An out-of-range layer leaves the page as it was.
void layout_layer(brief_channel_state_t *st, int layer)
{
    if (layer < 0 || layer >= strip_layer_count()) return;
    char nb[STRIP_NAME_SIZE];
    int type = 0, index = 0;
    const int n = [&] {
        int c = 0;
        while (strip_layer_entry(layer, c, &type, &index)) ++c;
        return c;
    }();
    // A layer whose last entry is a DCA is shown as the DCA row, whatever else it holds.
    if (n > 0 && strip_layer_entry(layer, n - 1, &type, &index) && type == STRIP_DCA) {
        for (int i = 0; i < st->dca_count; ++i) chstrip_set_name(st->dcas[i], strip_name_to(STRIP_DCA, i, nb, sizeof nb));
        // No card of the last layer stays selected behind the DCA strips.
        std::memset(st->pos_map, 0xFF, static_cast<size_t>(st->pos_count));
        for (int i = 0; i < st->card_count; ++i) {
            st->card_rec[i] = {};
            lv_obj_clear_state(st->cards[i], LV_STATE_CHECKED);
        }
        widget_show(st->grid, false);
        widget_show(st->dca_row, true);
        return;
    }
    std::memset(st->pos_map, 0xFF, static_cast<size_t>(st->pos_count));
    for (int i = 0; i < st->card_count; ++i) {
        st->card_rec[i] = {};
        chcard_set_stereo(st->cards[i], false);
        // Send panels show only when the edition has no bus-send selector; an output card hides
        // them again below.
        chcard_show_sends(st->cards[i], !g_edition.bus_send_selector);
        // Every send panel is unbound here; only the cards used below get bound again at their own
        // type and index.
        if (chcard_t *c = chcard_state(st->cards[i]); c->sends) sendpanel_set_kind(c->sends, 0, 0);
    }
    struct entry_t {
        int type, index;
    };
    // At most 64 entries are laid out; any beyond that are dropped.
    entry_t entries[64];
    int count = 0;
    for (int i = 0; i < n && count < 64; ++i)
        if (strip_layer_entry(layer, i, &type, &index)) entries[count++] = {type, index};
    // The sort is stable, so strips of one type keep their order in the layer.
    std::stable_sort(entries, entries + count, [](const entry_t &a, const entry_t &b) { return a.type < b.type; });
    int card = 0, cell = 0;
    for (int e = 0; e < count && card < st->card_count; ++e) {
        if (strip_is_hidden(entries[e].type, entries[e].index)) continue;
        // Only the first change of type moves to the second row, and only while still in the
        // first. Example with 8 columns: 4 inputs take cells 0–3, and the outputs after them start
        // at cell 8 (row 1, column 0). If the inputs had filled 10 cells, the outputs would simply
        // go on from cell 10.
        if (entries[e].type != entries[0].type && cell < st->cols) cell = st->cols;
        // Once every cell is taken, the remaining entries get no card; hidden strips are skipped
        // without using a cell.
        if (cell >= st->cols * st->rows) break;
        lv_obj_set_grid_cell(st->cards[card], LV_GRID_ALIGN_STRETCH, static_cast<uint8_t>(cell % st->cols), 1,
                             LV_GRID_ALIGN_STRETCH, static_cast<uint8_t>(cell / st->cols), 1);
        st->card_rec[card] = {1, entries[e].type, entries[e].index};
        const int pos = strip_position(entries[e].type, entries[e].index);
        // Only the first card of a position is mapped, so a position listed twice keeps its first
        // card.
        if (pos >= 0 && pos < st->pos_count && st->pos_map[pos] == 0xFF) st->pos_map[pos] = static_cast<uint8_t>(card);
        ++card;
        ++cell;
    }
    // Every used card is first shown whole with its buttons back in the column, because a card may
    // have served another type or a stereo pair on the last layer. Then each type hides what it
    // lacks.
    for (int i = 0; i < st->card_count; ++i) {
        lv_obj_t *o = st->cards[i];
        const brief_card_t &r = st->card_rec[i];
        widget_show(o, r.used);
        if (!r.used) continue;
        chcard_t *c = chcard_state(o);
        chcard_set_name(o, strip_name_to(r.type, r.index, nb, sizeof nb));
        widget_show(c->info, true);
        widget_show(c->pan_row, true);
        widget_show(c->gain, true);
        widget_show(c->g_label, true);
        widget_show(c->g_dot, true);
        widget_show(c->buttons, true);
        widget_show(c->phantom, true);
        // Output cards name their compressor button COMP, the others just C.
        chcard_set_c_text(o, r.type == STRIP_OUTPUT ? "COMP" : "C");
        place_mute_solo(st, i, false);
        if (c->eq) eqview_reset_demo_bands(c->eq, r.type == STRIP_OUTPUT ? k_demo_bands_out : k_demo_bands_in);
        if (c->sends) sendpanel_set_kind(c->sends, r.type, r.index);
        if (r.type == STRIP_INPUT) {
            // The left card of a stereo input pair stands for both halves: no gain, G or 48V, and
            // M and S move beside the name so the button column can go.
            if (is_pair_left(r.type, r.index)) {
                chcard_set_stereo(o, true);
                widget_show(c->gain, false);
                widget_show(c->g_label, false);
                widget_show(c->g_dot, false);
                widget_show(c->phantom, false);
                place_mute_solo(st, i, true);
                widget_show(c->buttons, false);
            }
        } else if (r.type == STRIP_FX) {
            widget_show(c->info, false);
            widget_show(c->pan_row, false);
            widget_show(c->phantom, false);
        } else {
            widget_show(c->pan_row, false);
            widget_show(c->gain, false);
            widget_show(c->g_label, false);
            widget_show(c->g_dot, false);
            widget_show(c->phantom, false);
            chcard_show_sends(o, false);
        }
    }
    widget_show(st->grid, true);
    widget_show(st->dca_row, false);
}

// Re-announces stored values through view_notify_param so on_param_changed repaints the page. This
// covers every kind from first to last for each used card, every DCA kind, both main halves'
// fader, on and solo words, the two link words and every position's colour.
void replay(brief_channel_state_t *st)
{
    const kinds_t &k = K();
    for (int i = 0; i < st->card_count; ++i) {
        const brief_card_t &r = st->card_rec[i];
        // The type check keeps r.type - 1 inside the three-entry rows of kinds_t.
        if (!r.used || r.type < STRIP_INPUT || r.type > STRIP_OUTPUT) continue;
        for (int kind = k.first[r.type - 1]; kind <= k.last[r.type - 1]; ++kind) view_notify_param(id_of(r.type, r.index, kind));
        // A pair's left card also shows the right partner's aux sends and second main send;
        // on_param_changed forwards those to the left card's send panel.
        if (is_pair_left(r.type, r.index)) {
            for (int a = 0; a < strip_layout().family->aux; ++a)
                view_notify_param(id_of(STRIP_INPUT, r.index + 1, k.aux_send + a));
            view_notify_param(id_of(STRIP_INPUT, r.index + 1, k.main_send + 1));
        }
    }
    for (int d = 0; d < st->dca_count; ++d)
        for (int kind = k.dca_first; kind <= k.dca_last; ++kind) view_notify_param(id_of(STRIP_DCA, d, kind));
    const pdesc_numbering_t &num = pdesc_numbering();
    const int ml = strip_main_left_index(), mr = strip_main_right_index();
    view_notify_param(id_of(STRIP_OUTPUT, ml, num.kind_fader));
    view_notify_param(id_of(STRIP_OUTPUT, ml, num.kind_on));
    view_notify_param(id_of(STRIP_OUTPUT, ml, k.solo[2]));
    view_notify_param(id_of(STRIP_OUTPUT, mr, num.kind_fader));
    view_notify_param(id_of(STRIP_OUTPUT, mr, num.kind_on));
    view_notify_param(id_of(STRIP_OUTPUT, mr, k.out_solo_r));
    view_notify_param(strip_layout().family->link_input_id);
    view_notify_param(strip_layout().family->link_aux_id);
    for (int pos = 0; pos < st->pos_count; ++pos) view_notify_param(chcolor_param_id(pos));
}

// Clears every card's checked state, then checks the group's selected card. When that strip is
// linked, both halves of its pair are checked too. Example: a linked input 5 gives even = 4, so
// the cards of inputs 4 and 5 are checked.
void mark_selection(brief_channel_state_t *st)
{
    lv_obj_t *sel = st->group ? ui_btngroup_selected(st->group) : nullptr;
    for (int i = 0; i < st->card_count; ++i) lv_obj_clear_state(st->cards[i], LV_STATE_CHECKED);
    const int s = sel ? card_slot(st, sel) : -1;
    if (s < 0) return;
    const brief_card_t &r = st->card_rec[s];
    if (r.used && strip_linked(r.type, r.index)) {
        const int even = r.index & ~1;
        for (int i = 0; i < st->card_count; ++i)
            if (st->card_rec[i].used && st->card_rec[i].type == r.type &&
                (st->card_rec[i].index == even || st->card_rec[i].index == even + 1))
                lv_obj_add_state(st->cards[i], LV_STATE_CHECKED);
    }
    lv_obj_add_state(sel, LV_STATE_CHECKED);
}

// Runs both as the button group's callback and directly from on_select. It remembers the card for
// the current layer and marks the selection. It then points the send selector at the strip and
// refreshes the surface LEDs.
void select_strip(ui_btngroup_t *, lv_obj_t *card)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    if (st->layer >= 0 && st->layer < strip_layer_count()) st->remembered[st->layer] = card;
    // When called directly, the group is moved to the card first so that ui_btngroup_selected in
    // mark_selection returns it.
    if (st->group && ui_btngroup_selected(st->group) != card) ui_btngroup_select(st->group, card);
    mark_selection(st);
    sendsel_select_strip(st);
    surface_leds_refresh_all();
}

void toggle_on(int type, int index)
{
    // An on word of 0 becomes 1; any non-zero value becomes 0.
    const uint16_t id = id_of(type, index, pdesc_numbering().kind_on);
    param_set(id, param_get(id) == 0 ? 1 : 0);
}

void ask_phantom(brief_channel_state_t *st, int type, int index)
{
    st->confirm_type = type;
    st->confirm_index = index;
    // Name the channel the answer switches: the card may change under the box.
    char nb[STRIP_NAME_SIZE];
    lv_label_set_text_fmt(st->confirm_label, "%s\n%s", i18n_get_text("Are you sure to turn on the phantom power?"),
                          strip_name_to(type, index, nb, sizeof nb));
    // The box was made with LV_OBJ_FLAG_IGNORE_LAYOUT; moving it to the foreground puts it over
    // the cards.
    widget_show(st->confirm, true);
    lv_obj_move_foreground(st->confirm);
}

void answer_phantom(brief_channel_state_t *st, bool yes)
{
    widget_show(st->confirm, false);
    // Only a yes for a pending input strip writes phantom power. Resetting to -1 afterwards makes
    // a later stray answer do nothing.
    if (yes && st->confirm_type == STRIP_INPUT) param_set(id_of(STRIP_INPUT, st->confirm_index, K().phantom), 1);
    st->confirm_type = -1;
    st->confirm_index = -1;
}

// Turns a send panel event into one send-level write. For inputs the event picks an aux, FX or
// main send (main only 0 or 1); for FX returns an aux or main send. Any other type, an
// out-of-range index or a missing event record writes nothing.
void write_send(brief_channel_state_t *st, int slot, lv_obj_t *panel)
{
    const brief_card_t &r = st->card_rec[slot];
    const sendpanel_event_t *ev = sendpanel_event_record(panel);
    if (!ev) return;
    const kinds_t &k = K();
    const auto *fam = strip_layout().family;
    const int n = ev->index;
    int kind = -1;
    uint16_t flag_source = 0;
    bool from_partner = false;
    if (r.type == STRIP_INPUT) {
        if (ev->group == SENDPANEL_AUX && n < fam->aux)
            kind = k.aux_send + n;
        else if (ev->group == SENDPANEL_FX && n < strip_layout().family->fx)
            kind = k.fx_send + n;
        else if (ev->group == SENDPANEL_MAIN && n < 2) {
            kind = k.main_send + n;
            // Only a pair's left card, and only for its second main send.
            from_partner = n == 1 && is_pair_left(r.type, r.index);
        }
    } else if (r.type == STRIP_FX) {
        if (ev->group == SENDPANEL_AUX && n < fam->aux)
            kind = k.ret_aux_send + n;
        else if (ev->group == SENDPANEL_MAIN && n < 2)
            kind = k.ret_main_send + n;
    }
    if (kind < 0) return;
    const uint16_t id = id_of(r.type, r.index, kind);
    // For that send the flag bits come from the right partner's word, while the write still goes
    // to the left strip's word.
    flag_source = from_partner ? param_get(id_of(r.type, r.index + 1, kind)) : param_get(id);
    const uint16_t level = pdesc_percent_to_value(VALUE_TYPE_SEND_LEVEL, ev->fraction);
    // Example: a stored word 0xC123 and a new level 0x0456 give (0xC000) | (0x0456) = 0xC456.
    // Level bits above bit 13 are dropped.
    param_set(id, static_cast<uint16_t>((flag_source & k_level_flags) | (level & ~k_level_flags)));
}

// Dispatches a card's event code for the strip the card is bound to; unbound cards and unknown
// codes are ignored.
void strip_cb(lv_obj_t *card, uint8_t code, void *)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    const int slot = card_slot(st, card);
    if (slot < 0 || !st->card_rec[slot].used) return;
    const brief_card_t &r = st->card_rec[slot];
    chcard_t *c = chcard_state(card);
    const pdesc_numbering_t &num = pdesc_numbering();
    switch (code) {
    case CHCARD_NAME:
        // Tapping the name opens the editor container at the strip's position.
        home_show(VIEW_EDIT_CONT, strip_position(r.type, r.index));
        break;
    case CHCARD_MUTE:
        toggle_on(r.type, r.index);
        break;
    case CHCARD_SOLO:
        // The S button has already toggled, so its checked state is the solo wanted.
        strip_solo_set(r.type, r.index, lv_obj_has_state(c->s, LV_STATE_CHECKED));
        break;
    case CHCARD_48V:
        if (r.type != STRIP_INPUT) break;
        // Turning phantom off is immediate. Turning it on only asks, and the button is unchecked
        // so the card shows off until the stored value changes.
        if (param_get(id_of(r.type, r.index, K().phantom)) != 0) {
            param_set(id_of(r.type, r.index, K().phantom), 0);
        } else {
            lv_obj_clear_state(c->phantom, LV_STATE_CHECKED);
            ask_phantom(st, r.type, r.index);
        }
        break;
    case CHCARD_FADER:
        // The fader's value is converted to the raw parameter word before the write.
        param_set(id_of(r.type, r.index, num.kind_fader), pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, fader_value(c->fader)));
        break;
    case CHCARD_PAN:
        // Only input cards write pan; the pan row is hidden on the other types.
        if (r.type == STRIP_INPUT)
            param_set(id_of(r.type, r.index, K().pan), pdesc_value_to_raw(VALUE_TYPE_PAN, pan_value(c->pan)));
        break;
    case CHCARD_SEND:
        if (c->sends) write_send(st, slot, c->sends);
        break;
    default:
        break;
    }
}

// Half 0 is main left, whose own solo word is kind k.solo[2]; half 1 is main right, whose own word
// is out_solo_r. Turning on writes pdesc_level_unity of the stored word, turning off writes
// pdesc_level_flags of it. The same strip's word of the other kind is zeroed with
// param_set_silent.
void main_solo(int half, bool on)
{
    // The main outputs' two solo words, from the descriptors of this numbering.
    const kinds_t &k = K();
    const int idx = half == 0 ? strip_main_left_index() : strip_main_right_index();
    const uint16_t own = id_of(STRIP_OUTPUT, idx, half == 0 ? k.solo[2] : k.out_solo_r);
    const uint16_t other = id_of(STRIP_OUTPUT, idx, half == 0 ? k.out_solo_r : k.solo[2]);
    const uint16_t w = param_get(own);
    param_set(own, on ? pdesc_level_unity(w) : pdesc_level_flags(w));
    param_set_silent(other, 0);
}

// Linking main left and right first gives the right half the left's settings.
void link_main(int ml, int mr)
{
    // Unlinking only clears the link; nothing is copied.
    const bool linked = strip_aux_linked(ml);
    if (!linked) copy_channel_output(static_cast<uint8_t>(mr), static_cast<uint8_t>(ml));
    strip_aux_link_set(ml, !linked);
}

// One handler serves the MAIN label, LINK L&R, both M and S buttons and the confirm box's two
// buttons. It tells them apart by the event's current target.
void main_btn_cb(lv_event_t *e)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    const int ml = strip_main_left_index(), mr = strip_main_right_index();
    if (t == st->main_label)
        home_show(VIEW_EDIT_CONT, strip_position(STRIP_OUTPUT, ml));
    else if (t == st->link_lr)
        link_main(ml, mr);
    else if (t == st->main_m[0] || t == st->main_m[1])
        toggle_on(STRIP_OUTPUT, t == st->main_m[0] ? ml : mr);
    else if (t == st->main_s[0] || t == st->main_s[1])
        main_solo(t == st->main_s[0] ? 0 : 1, lv_obj_has_state(t, LV_STATE_CHECKED));
    else if (t == st->confirm_no || t == st->confirm_yes)
        answer_phantom(st, t == st->confirm_yes);
}

void main_fader_cb(lv_event_t *e)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    // Any fader other than main_fader[0] is taken as main right.
    const int idx = t == st->main_fader[0] ? strip_main_left_index() : strip_main_right_index();
    param_set(id_of(STRIP_OUTPUT, idx, pdesc_numbering().kind_fader), pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, fader_value(t)));
}

// Finds the DCA by a linear search over the strips. EDIT opens its editor, OFF flips its on word
// between 0 and 1, and the fader writes its level.
void dca_cb(lv_obj_t *strip, uint8_t code, void *)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    int d = -1;
    for (int i = 0; i < st->dca_count; ++i)
        if (st->dcas[i] == strip) d = i;
    if (d < 0) return;
    if (code == CHSTRIP_ENTER)
        home_show(VIEW_EDIT_CONT, strip_position(STRIP_DCA, d));
    else if (code == CHSTRIP_OFF) {
        const uint16_t id = id_of(STRIP_DCA, d, K().dca_on);
        param_set(id, param_get(id) == 0 ? 1 : 0);
    } else if (code == CHSTRIP_FADER)
        param_set(id_of(STRIP_DCA, d, pdesc_numbering().kind_fader),
                  pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, fader_value(chstrip_state(strip)->fader)));
}

// The entry carries the strip's position, not the card.
void rename_done(lv_obj_t *, uint16_t position, uint8_t, void *, const char *text)
{
    int type = 0, index = 0;
    if (!strip_at_position(position, &type, &index)) return;
    char nb[STRIP_NAME_SIZE];
    // An empty entry stores the strip's long default name. The name is stored before the page
    // check, so a rename that finishes after the page is gone still lands.
    param_set_strip_name(position, text && *text ? text : strip_long_name_to(type, index, nb, sizeof nb));
    // What was stored (whole characters of 31 bytes), on one line as every name shows.
    const char *name = strip_name_to(type, index, nb, sizeof nb);
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    if (type == STRIP_DCA && index < st->dca_count) chstrip_set_name(st->dcas[index], name);
    const int card = brief_channel_card_of(position);
    if (card >= 0) chcard_set_name(st->cards[card], name);
    // The send selector's title may show the renamed strip.
    sendsel_set_title_text(st);
}

// Long-pressing a card's name or a DCA strip's name opens the text entry on that strip's position.
// A card passes its button text and the DCA strip its label text; the DCA variant also ORs its
// index into the flag word.
void name_edit_cb(lv_event_t *e)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    for (int i = 0; i < st->card_count; ++i) {
        const brief_card_t &r = st->card_rec[i];
        if (r.used && chcard_state(st->cards[i])->name == t) {
            textentry_open(rename_done, nullptr, t, strip_position(r.type, r.index),
                           TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK, nullptr, button_text(t));
            return;
        }
    }
    for (int d = 0; d < st->dca_count; ++d) {
        lv_obj_t *label = chstrip_state(st->dcas[d])->name;
        if (label == t)
            textentry_open(rename_done, nullptr, t, strip_position(STRIP_DCA, d),
                           static_cast<uint16_t>(TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK | d), nullptr,
                           lv_label_get_text(t));
    }
}

// M and S buttons of the MAIN column: 48 px tall, checkable, with short clicks going to
// main_btn_cb.
lv_obj_t *main_button(lv_obj_t *parent, const char *text, int scheme)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_size(b, lv_pct(100), 48);
    button_set_scheme(b, scheme);
    button_set_text(b, text);
    lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    lv_obj_add_event_cb(b, main_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    return b;
}

// A 180 px column holds the MAIN label, LINK L&R and two halves. Each half has M, S, a fader and a
// level label, with index 0 left and index 1 right. main_btn_cb, main_fader_cb and
// on_param_changed rely on that order.
void build_main(brief_channel_state_t *st)
{
    lv_obj_t *col = lv_obj_create(st->main_row);
    ui_style_box(col, 180, lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_clear_flag(col, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_t *panel = lv_obj_create(col);
    ui_style_box(panel, lv_pct(100), lv_pct(100), 6, LV_OPA_COVER, look::main_panel, 4, 1);
    lv_obj_set_style_border_color(panel, ui_rgb565(look::main_border), 0);
    lv_obj_set_style_border_opa(panel, 153, 0);
    ui_style_flex(panel, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 8);
    lv_obj_clear_flag(panel, LV_OBJ_FLAG_SCROLLABLE);
    st->main_label = lv_label_create(panel);
    lv_label_set_text(st->main_label, i18n_get_text("MAIN"));
    look_white_text(st->main_label);
    lv_obj_add_flag(st->main_label, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(st->main_label, main_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    st->link_lr = button_create(panel);
    lv_obj_set_size(st->link_lr, lv_pct(100), lv_pct(8));
    lv_obj_set_style_text_font(st->link_lr, app_font_get(20, false), 0);
    button_set_text(st->link_lr, i18n_get_text("LINK L&R"));
    lv_obj_add_flag(st->link_lr, LV_OBJ_FLAG_CHECKABLE);
    lv_obj_add_event_cb(st->link_lr, main_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_t *row = look_box(panel, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(row, 1);
    lv_obj_set_style_pad_gap(row, 4, 0);
    for (int h = 0; h < 2; ++h) {
        lv_obj_t *c = look_box(row, 0, lv_pct(100), LV_FLEX_FLOW_COLUMN);
        lv_obj_set_flex_grow(c, 1);
        lv_obj_set_style_pad_gap(c, 4, 0);
        st->main_m[h] = main_button(c, "M", 1);
        st->main_s[h] = main_button(c, "S", 3);
        st->main_fader[h] = fader_create(c);
        look_strip_fader(st->main_fader[h]);
        lv_obj_set_width(st->main_fader[h], lv_pct(100));
        lv_obj_set_flex_grow(st->main_fader[h], 1);
        fader_set_knob(st->main_fader[h], res_path("res/common/img_slider_small.png"));
        lv_obj_add_event_cb(st->main_fader[h], main_fader_cb, LV_EVENT_VALUE_CHANGED, nullptr);
        st->main_level[h] = lv_label_create(c);
        look_level_label(st->main_level[h]);
        lv_obj_set_width(st->main_level[h], lv_pct(100));
        lv_obj_set_style_text_font(st->main_level[h], app_font_get(16, false), 0);
        lv_label_set_text(st->main_level[h], "0dB");
    }
}

void build_confirm(brief_channel_state_t *st)
{
    // The box's buttons report to main_btn_cb. The flag keeps the cover out of the root's flex
    // layout.
    confirm_box_t c = confirm_box_create(st->root, LV_OBJ_FLAG_IGNORE_LAYOUT, main_btn_cb, nullptr);
    st->confirm = c.cover;
    st->confirm_label = c.label;
    st->confirm_no = c.no;
    st->confirm_yes = c.yes;
    // -1 means no phantom question is pending.
    st->confirm_type = st->confirm_index = -1;
}

// Frees the page's state when its root object is deleted. The global is cleared only if it still
// points to this state. Both timers are deleted first, so neither fires on freed memory.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<brief_channel_state_t *>(lv_event_get_user_data(e));
    if (brief_channel_state == st) brief_channel_state = nullptr;
    if (st->meter_timer) lv_timer_del(st->meter_timer);
    if (st->relabel_timer) lv_timer_del(st->relabel_timer);
    ui_btngroup_free(st->group);
    delete[] st->pos_map;
    delete[] st->remembered;
    delete st;
}

// Builds the page once. Allocation failures of the state or of either array free what was made and
// leave the page empty, with brief_channel_state unset. Every callback then does nothing.
void brief_channel_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) brief_channel_state_t{};
    if (!st) return;
    st->pos_count = strip_layout().family->positions;
    // One byte per strip position, each holding a card slot or 0xFF for none.
    st->pos_map = new (std::nothrow) uint8_t[static_cast<size_t>(st->pos_count)];
    // One remembered card per layer, value-initialised to null.
    st->remembered = new (std::nothrow) lv_obj_t *[static_cast<size_t>(strip_layer_count())]();
    if (!st->pos_map || !st->remembered) {
        delete[] st->pos_map;
        delete[] st->remembered;
        delete st;
        return;
    }
    std::memset(st->pos_map, 0xFF, static_cast<size_t>(st->pos_count));
    st->root = obj;
    brief_channel_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 8);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    st->main_row = look_box(obj, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(st->main_row, 1);
    lv_obj_set_style_pad_gap(st->main_row, 4, 0);

    st->rows = 2;
    // Two rows with enough columns for the longest layer. Example: 16 strips give 8 columns, 17
    // give (17 + 1) / 2 = 9.
    st->cols = (strip_layer_max_size() + 1) / st->rows;
    st->card_count = std::min(strip_layer_max_size(), BRIEF_MAX_CARDS);
    // The column descriptors need cols + 1 entries for the closing LV_GRID_TEMPLATE_LAST.
    for (int i = 0; i < st->cols; ++i) st->col_dsc[i] = LV_GRID_FR(1);
    st->col_dsc[st->cols] = LV_GRID_TEMPLATE_LAST;
    st->row_dsc[0] = st->row_dsc[1] = LV_GRID_FR(1);
    st->row_dsc[2] = LV_GRID_TEMPLATE_LAST;
    st->grid = lv_obj_create(st->main_row);
    ui_style_box(st->grid, 0, lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_flex_grow(st->grid, 1);
    lv_obj_clear_flag(st->grid, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_grid_dsc_array(st->grid, st->col_dsc, st->row_dsc);
    lv_obj_set_style_pad_row(st->grid, 3, 0);
    lv_obj_set_style_pad_column(st->grid, 3, 0);
    for (int i = 0; i < st->card_count; ++i) {
        lv_obj_t *c = chcard_create(st->grid);
        lv_obj_set_style_pad_all(c, 6, 0);
        lv_obj_add_flag(c, LV_OBJ_FLAG_CHECKABLE);
        // The checked state is how mark_selection shows the selected strip, and both halves of a
        // linked pair.
        lv_obj_set_style_bg_color(c, ui_rgb565(pal::strip_selected), LV_STATE_CHECKED);
        lv_obj_set_style_border_color(c, ui_rgb565(pal::strip_selected_border), LV_STATE_CHECKED);
        lv_obj_set_style_border_width(c, 1, LV_STATE_CHECKED);
        lv_obj_set_style_border_opa(c, LV_OPA_COVER, LV_STATE_CHECKED);
        // A starting cell only; layout_layer places each card again for its layer.
        lv_obj_set_grid_cell(c, LV_GRID_ALIGN_STRETCH, static_cast<uint8_t>(i % st->cols), 1, LV_GRID_ALIGN_STRETCH,
                             static_cast<uint8_t>(i / st->cols), 1);
        chcard_show_sends(c, !g_edition.bus_send_selector); // the selector stands in for the sends panels
        chcard_t *cr = chcard_state(c);
        lv_obj_t *ctl = lv_obj_get_parent(cr->name);
        // A new row takes the name's place in its parent and the name moves into it.
        // place_mute_solo can then set M and S beside a pair's name.
        st->name_rows[i] = look_box(ctl, lv_pct(100), lv_pct(15), LV_FLEX_FLOW_ROW);
        lv_obj_set_style_pad_gap(st->name_rows[i], 2, 0);
        lv_obj_set_style_text_font(st->name_rows[i], &lv_font_montserrat_12, 0);
        lv_obj_move_to_index(st->name_rows[i], static_cast<int32_t>(lv_obj_get_index(cr->name)));
        lv_obj_set_parent(cr->name, st->name_rows[i]);
        lv_obj_set_size(cr->name, 0, lv_pct(100));
        lv_obj_set_flex_grow(cr->name, 2);
        // Users name strips in any script: the UI font has their letters.
        lv_obj_set_style_text_font(cr->name, app_font_get(16, false), 0);
        lv_obj_set_style_text_font(cr->level, app_font_get(16, false), 0);
        if (cr->eq) {
            lv_obj_set_style_border_width(cr->eq, 0, 0);
            lv_obj_set_style_bg_color(cr->eq, ui_rgb565(look::eq_thumb), 0);
            lv_obj_set_style_bg_opa(cr->eq, LV_OPA_COVER, 0);
        }
        widget_set_callback(c, strip_cb, nullptr);
        lv_obj_add_event_cb(chcard_state(c)->name, name_edit_cb, LV_EVENT_LONG_PRESSED, nullptr);
        st->cards[i] = c;
    }

    st->dca_row = look_box(st->main_row, 0, lv_pct(100), LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(st->dca_row, 1);
    lv_obj_set_style_pad_gap(st->dca_row, 4, 0);
    // The DCA count is capped by BRIEF_MAX_DCAS; each strip gets EDIT and OFF buttons, and its
    // mute and solo are hidden.
    st->dca_count = std::min<int>(strip_layout().family->dcas, BRIEF_MAX_DCAS);
    for (int d = 0; d < st->dca_count; ++d) {
        lv_obj_t *s = chstrip_create(st->dca_row);
        lv_obj_set_style_pad_all(s, 8, 0);
        lv_obj_set_style_text_font(s, app_font_get(20, false), 0);
        lv_obj_set_height(s, lv_pct(100));
        lv_obj_set_flex_grow(s, 1);
        chstrip_add_enter(s);
        chstrip_add_off(s);
        chstrip_add_value_label(s);
        chstrip_t *r = chstrip_state(s);
        button_set_text(r->enter, i18n_get_text("EDIT"));
        button_set_text(r->off, i18n_get_text("OFF"));
        lv_obj_set_height(r->enter, 48);
        lv_obj_set_height(r->off, 48);
        widget_show(r->mute, false);
        widget_show(r->solo, false);
        fader_set_knob(r->fader, res_path("res/common/img_slider_normal.png"));
        chstrip_set_name_fmt(s, "DCA%d", d + 1);
        widget_set_callback(s, dca_cb, nullptr);
        lv_obj_add_flag(r->name, LV_OBJ_FLAG_CLICKABLE);
        lv_obj_add_event_cb(r->name, name_edit_cb, LV_EVENT_LONG_PRESSED, nullptr);
        st->dcas[d] = s;
    }
    // Hidden until a layer ending in a DCA entry is laid out.
    widget_show(st->dca_row, false);
    build_main(st);
    // Only editions with a bus-send selector create it; on_param_changed feeds it every change.
    if (g_edition.bus_send_selector) st->sendsel = sendsel_create(st, st->main_row);
    build_confirm(st);

    // on_select moves whatever meterbridge_get returns into this frame when it sits elsewhere.
    st->bridge_frame = look_box(obj, lv_pct(100), static_cast<lv_coord_t>(meterbridge_height()), LV_FLEX_FLOW_COLUMN);
    st->bridge = meterbridge_create(st->bridge_frame);

    st->layer = 0;
    // Layer 0 is laid out before the button group exists, so nothing is selected yet; on_select
    // chooses a card later.
    layout_layer(st, 0);
    st->group = ui_btngroup_create(st->cards, static_cast<uint32_t>(st->card_count));
    if (st->group) ui_btngroup_set_callback(st->group, select_strip);
}

void brief_channel_on_enter(lv_obj_t *)
{
    brief_channel_state_t *st = brief_channel_state;
    // Card meters are refreshed every 100 ms while the page is entered; a second enter does not
    // start a second timer.
    if (st && !st->meter_timer) st->meter_timer = lv_timer_create(brief_channel_meter_timer_cb, 100, st);
}

void brief_channel_on_leave(lv_obj_t *)
{
    brief_channel_state_t *st = brief_channel_state;
    if (st && st->meter_timer) {
        lv_timer_del(st->meter_timer);
        st->meter_timer = nullptr;
    }
}

// Moves the meter bridge here and drops any pending phantom question. It then re-lays out the page
// if the layer changed, chooses a card to select and refreshes names. Finally it replays stored
// values so the whole page is repainted.
void brief_channel_on_select(lv_obj_t *, int32_t position)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    lv_obj_t *bridge = meterbridge_get();
    if (bridge && lv_obj_get_parent(bridge) != st->bridge_frame) lv_obj_set_parent(bridge, st->bridge_frame);
    widget_show(st->confirm, false);
    st->confirm_type = st->confirm_index = -1;

    // A valid position picks its own layer. Otherwise the page follows ui_current_layer, and only
    // when that differs from the shown layer; else the cards keep their binding.
    const int L = position >= 0 ? strip_layer_of_position(position) : -1;
    if (L >= 0 || ui_current_layer != st->layer) {
        st->layer = L >= 0 ? L : ui_current_layer;
        if (st->group) ui_btngroup_select(st->group, nullptr);
        layout_layer(st, st->layer);
        for (int i = 0; i < st->card_count; ++i) {
            const brief_card_t &r = st->card_rec[i];
            chcard_t *c = chcard_state(st->cards[i]);
            // Pan is not clickable on a linked input; unused cards, with type 0, always get a
            // clickable pan.
            const bool linked = r.type == STRIP_INPUT && strip_input_linked(r.index);
            if (linked)
                lv_obj_clear_flag(c->pan, LV_OBJ_FLAG_CLICKABLE);
            else
                lv_obj_add_flag(c->pan, LV_OBJ_FLAG_CLICKABLE);
        }
    }
    // Selection falls back in order: the card of the given position, the group's current card, the
    // card remembered for this layer, then the first card if it is used.
    lv_obj_t *sel = nullptr;
    const int card = brief_channel_card_of(position);
    if (card >= 0 && visible(st->cards[card])) sel = st->cards[card];
    if (!sel && st->group) sel = ui_btngroup_selected(st->group);
    if (!sel && st->layer >= 0 && st->layer < strip_layer_count() && visible(st->remembered[st->layer]))
        sel = st->remembered[st->layer];
    if (!sel && st->card_rec[0].used) sel = st->cards[0];
    if (sel)
        select_strip(st->group, sel);
    else
        sendsel_select_strip(st); // nothing to show sends of
    char nb[STRIP_NAME_SIZE];
    for (int i = 0; i < st->card_count; ++i)
        if (st->card_rec[i].used && visible(st->cards[i]))
            chcard_set_name(st->cards[i], strip_name_to(st->card_rec[i].type, st->card_rec[i].index, nb, sizeof nb));
    replay(st);
    surface_leds_refresh_all();
}

// The card's equaliser thumbnail: cut types and frequencies, band frequency,
// gain and Q; false for any other kind.
bool show_thumb_param(lv_obj_t *eq, int t, int kind, uint16_t id, uint16_t value)
{
    const kinds_t &k = K();
    if (kind == k.cut_lo_type[t])
        eqview_handle_set_type(eqview_lowcut(eq), value);
    else if (kind == k.cut_lo_freq[t])
        eqview_handle_set_freq(eqview_lowcut(eq), param_get_value(id));
    else if (kind == k.cut_hi_type[t])
        eqview_handle_set_type(eqview_highcut(eq), value);
    else if (kind == k.cut_hi_freq[t])
        eqview_handle_set_freq(eqview_highcut(eq), param_get_value(id));
    else {
        const int vt = pdesc_value_type(id);
        if (vt != VALUE_TYPE_EQ_FREQ && vt != VALUE_TYPE_EQ_GAIN && vt != VALUE_TYPE_EQ_Q) return false;
        eqview_handle_t *h = eqview_band(eq, pdesc_eq_band(kind));
        if (vt == VALUE_TYPE_EQ_FREQ)
            eqview_handle_set_freq(h, param_get_value(id));
        else if (vt == VALUE_TYPE_EQ_GAIN)
            eqview_handle_set_gain(h, param_get_value(id));
        else
            eqview_handle_set_q(h, param_get_value(id));
    }
    return true;
}

// Paints one parameter on a card; the first matching test wins. Solo is matched by the strip's
// solo word id rather than by kind. Only called with a type from input to output, so t indexes the
// kinds_t rows.
void show_card_param(brief_channel_state_t *st, lv_obj_t *card, int type, int index, int kind, uint16_t id, uint16_t value)
{
    const kinds_t &k = K();
    chcard_t *c = chcard_state(card);
    const int t = type - 1;
    if (type == STRIP_INPUT && kind == k.phantom)
        chcard_set_48v(card, value != 0);
    else if (type == STRIP_INPUT && kind == k.g)
        chcard_set_g(card, value != 0);
    else if (type == STRIP_INPUT && kind == k.gain)
        chcard_set_gain(card, static_cast<float>(param_get_value(id)));
    else if (kind == k.on[t])
        chcard_set_mute(card, value == 0);
    else if (type == STRIP_INPUT && kind == k.pan)
        chcard_set_pan(card, param_get_scaled(id));
    else if (kind == k.level[t])
        chcard_set_level(card, static_cast<float>(param_get_value(id)));
    else if (id == strip_solo_word(type, index))
        chcard_set_solo(card, pdesc_level_active(value));
    else if ((type == STRIP_INPUT && kind == k.in_comp) || (type == STRIP_OUTPUT && kind == k.out_comp))
        chcard_set_c(card, value != 0);
    else if (c->eq && show_thumb_param(c->eq, t, kind, id, value))
        return;
    else if (c->sends && pdesc_value_type(id) == VALUE_TYPE_SEND_LEVEL) {
        // A pair's own second main send is skipped: that slot shows the right partner's second
        // main send, forwarded by on_param_changed.
        if (is_pair_left(type, index) && kind == k.main_send + 1) return;
        sendpanel_on_param(c->sends, id, value);
    }
    (void)st;
}

// Routes one changed parameter to the part of the page that shows it. Every change first goes to
// the send selector. Then it is matched against the right half of an input pair, the main outputs,
// the DCAs or a card, and finally the link and colour words.
void brief_channel_on_param_changed(lv_obj_t *, uint16_t id, uint16_t value, uint8_t)
{
    char tb[PDESC_TEXT_SIZE];
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    const kinds_t &k = K();
    const pdesc_t d = pdesc_get(id);
    const int type = d.strip_type, index = d.strip_index, kind = d.kind;
    const int ml = strip_main_left_index(), mr = strip_main_right_index();
    const auto *fam = strip_layout().family;
    if (st->sendsel) sendpanel_on_param(st->sendsel, id, value);

    // An input whose left neighbour is a stereo left is handled as the right partner. Only its aux
    // sends whose pair send mode is 2 and its second main send reach the left card's send panel.
    // It returns before the link and colour checks.
    if (type == STRIP_INPUT && index > 0 && strip_is_stereo_left(STRIP_INPUT, index - 1)) {
        const int card = brief_channel_card_of(strip_position(STRIP_INPUT, index - 1));
        chcard_t *c = card >= 0 ? chcard_state(st->cards[card]) : nullptr;
        if (!c || !c->sends) return;
        const int n = kind - k.aux_send;
        if ((n >= 0 && n < fam->aux && strip_stereo_send_mode(index - 1, n) == 2) || kind == k.main_send + 1)
            sendpanel_on_param(c->sends, id, value);
        return;
    }
    if (type == STRIP_OUTPUT && (index == ml || index == mr)) {
        const int h = index == ml ? 0 : 1;
        if (kind == k.level[2]) {
            fader_set_value(st->main_fader[h], static_cast<float>(param_get_value(id)));
            lv_label_set_text(st->main_level[h], param_format_to(id, tb, sizeof tb));
        } else if (kind == k.on[2]) {
            // M is lit when the main half's on word is 0.
            widget_set_checked(st->main_m[h], value == 0);
        } else if (id == strip_solo_word(STRIP_OUTPUT, index)) {
            widget_set_checked(st->main_s[h], pdesc_level_active(value));
        }
    } else if (type == STRIP_DCA && index < st->dca_count) {
        chstrip_t *s = chstrip_state(st->dcas[index]);
        if (kind == k.dca_level)
            chstrip_set_level(st->dcas[index], static_cast<float>(param_get_value(id)));
        else if (kind == k.dca_on) {
            // A non-zero DCA on word checks the button and labels it ON.
            widget_set_checked(s->off, value != 0);
            button_set_text(s->off, i18n_get_text(value != 0 ? "ON" : "OFF"));
        }
    } else if (type >= STRIP_INPUT && type <= STRIP_OUTPUT) {
        const int card = brief_channel_card_of(strip_position(type, index));
        if (card >= 0) show_card_param(st, st->cards[card], type, index, kind, id, value);
    }

    // Link words change which cards are checked together. LINK L&R mirrors the aux link of main
    // left.
    if (id == fam->link_aux_id) {
        mark_selection(st);
        widget_set_checked(st->link_lr, strip_aux_linked(ml));
    } else if (id == fam->link_input_id) {
        mark_selection(st);
    } else {
        // A colour word is found by scanning positions; the right half of a stereo pair never
        // recolours a card.
        for (int pos = 0; pos < st->pos_count; ++pos) {
            if (chcolor_param_id(pos) != id) continue;
            int t = 0, i = 0;
            const int card = brief_channel_card_of(pos);
            if (card >= 0 && strip_at_position(pos, &t, &i) && !strip_is_stereo_right(t, i))
                chcard_set_color(st->cards[card], chcolor_get(value));
            break;
        }
    }
}

// An empty name shows the strip's long default name, as rename_done stores.
void brief_channel_on_name_changed(lv_obj_t *, uint8_t position, const char *text)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st) return;
    const int card = brief_channel_card_of(position);
    if (card < 0) return;
    const brief_card_t &r = st->card_rec[card];
    char nb[STRIP_NAME_SIZE];
    chcard_set_name(st->cards[card], text && *text ? text : strip_long_name_to(r.type, r.index, nb, sizeof nb));
    sendsel_set_title_text(st);
}

} // namespace

// Maps a strip position to its card slot. It gives -1 when the page does not exist, when the
// position is out of range or unmapped (0xFF), or when the card is unused. Example: with position
// 3 mapped to slot 2 and that card used, it returns 2.
int brief_channel_card_of(int position)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st || position < 0 || position >= st->pos_count || st->pos_map[position] == 0xFF) return -1;
    const int c = st->pos_map[position];
    return c < st->card_count && st->card_rec[c].used ? c : -1;
}

// Runs on the 100 ms timer. Nothing is drawn while the link is offline. For each visible card it
// reads the word strip_meter_param names and draws signed dB bytes on the card's meters.
void brief_channel_meter_timer_cb(lv_timer_t *)
{
    brief_channel_state_t *st = brief_channel_state;
    if (!st || !link_online) return;
    const pdesc_numbering_t &num = pdesc_numbering();
    for (int i = 0; i < st->card_count; ++i) {
        const brief_card_t &r = st->card_rec[i];
        if (!r.used || !visible(st->cards[i])) continue;
        int half = 0;
        const int id = strip_meter_param(r.type, r.index, &half);
        if (id < 0) continue;
        const uint16_t w = param_get(static_cast<uint16_t>(id));
        // half 0: the low byte
        int8_t b[2] = {static_cast<int8_t>(w & 0xFF), static_cast<int8_t>(w >> 8)};
        auto db = [&](int8_t v) {
            int x = v;
            // With post-fader metering, an output's meter adds its fader level through
            // pdesc_level_db_add. The sum is clamped to the int8 range.
            if (r.type == STRIP_OUTPUT && link_config.meter_post_fader)
                x = pdesc_level_db_add(v, param_get(id_of(r.type, r.index, num.kind_fader)));
            return static_cast<int8_t>(std::clamp(x, -128, 127));
        };
        chcard_t *c = chcard_state(st->cards[i]);
        meterstrip_set_db(c->meter_l, db(b[half & 1]), 10);
        if (is_pair_left(r.type, r.index)) meterstrip_set_db(c->meter_r, db(b[(half + 1) & 1]), 10);
    }
}

// The page's view descriptor: create builds it once, on_enter and on_leave run the meter timer,
// on_select lays out and repaints, and parameter and name changes go to the handlers above.
const view_desc_t brief_channel_view = {
    .id = VIEW_BRIEF_CHANNEL,
    .name = "brief_channel",
    .create = brief_channel_create,
    .on_leave = brief_channel_on_leave,
    .on_enter = brief_channel_on_enter,
    .on_select = brief_channel_on_select,
    .on_key = brief_channel_on_key,
    .on_step = ui_noop,
    .reserved = ui_noop,
    .on_param_changed = brief_channel_on_param_changed,
    .on_name_changed = brief_channel_on_name_changed,
};
