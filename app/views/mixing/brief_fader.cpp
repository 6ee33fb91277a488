// brief_fader: the "FADER" tab. Two pages of channel-level strips, or the
// sends of every source to one AUX or effect bus on faders, with POS/PRE
// and, for stereo inputs feeding an AUX, which halves feed it. The main
// strips and the meter bridge stay in view.
#include <algorithm>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "widgets/chcolor.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "widgets/fader.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "views/mixing/mixing.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/strip.h"
#include "views/mixing/nav.h"
#include "shell/view.h"
#include "widgets/widget.h"

// Builds the FADER tab as a page stack (two level pages and one send page) next to a right column
// of bus buttons and main L/R strips, with the shared meter bridge held below. Each strip and bus
// button carries a packed word (role, strip type, index) in its LVGL user data, and level_map and
// send_map turn a strip position back into the strip that shows it. Choosing a bus in the
// destination group fills the send page and requests its values. Incoming parameter changes are
// routed to show_send and show_level, while strip presses and encoder steps write parameters.
// Every handler reaches the state through brief_fader_state, which create sets and delete_cb
// clears.
brief_fader_state_t *brief_fader_state;

namespace {

// Kind numbers and parameter-id ranges taken from pdesc_numbering. The on and level arrays are
// indexed by strip type minus one in show_level, and ids in mode_first..mode_last or
// colour_first..colour_last trigger a delayed refresh.
struct kinds_t {
    uint8_t in_aux, in_fx, fx_aux;
    uint8_t on[3], level[3];
    uint8_t in_solo, fx_solo, out_solo, out_solo_r;
    uint16_t mode_first, mode_last;
    uint16_t colour_first, colour_last;
};
// Builds a fresh copy on each call; callers bind it to a const reference, which keeps the
// temporary alive until the end of their scope.
kinds_t K()
{
    const pdesc_numbering_t &n = pdesc_numbering();
    const pdesc_screen_ids_t &s = n.screen;
    return {s.in_aux_send_kind,
            s.in_fx_send_kind,
            s.fx_aux_send_kind,
            {n.virtual_on[0], n.virtual_on[1], n.virtual_on[2]},
            {n.virtual_fader[0], n.virtual_fader[1], n.virtual_fader[2]},
            n.virtual_solo[0],
            n.virtual_solo[1],
            n.virtual_solo[2],
            s.out_solo_right_kind,
            s.stereo_mode_first,
            s.stereo_mode_last,
            s.colour_first,
            s.colour_extra_id};
}

// Bit of a send value that marks it PRE: the PRE button sets it, the POS button clears it, and
// show_send lights the buttons from it.
constexpr uint16_t k_pre = 0x8000;
// Delay before stereo-mode or colour changes are redrawn; each new change in those ranges restarts
// it.
constexpr uint32_t k_refresh_ms = 50;
constexpr lv_coord_t k_right_width = 180;
// Marks an empty slot in level_map and send_map, so those maps can point at no more than 255
// strips (indices 0 to 254).
constexpr uint8_t k_none = 0xFF;

// Packs role into bits 8-15, type into 16-23 and index into 24-31, leaving the low byte zero. Role
// is not masked, so it must fit in eight bits. Example: role 1, type 3, index 2 gives 0x02030100.
// Send strips without a source store 0, which callers test as having no word.
uint32_t make_word(int role, int type, int index)
{
    return static_cast<uint32_t>(role) << 8 | static_cast<uint32_t>(type & 0xFF) << 16 |
           static_cast<uint32_t>(index & 0xFF) << 24;
}
int word_role(uint32_t w) { return (w >> 8) & 0xFF; }
int word_type(uint32_t w) { return (w >> 16) & 0xFF; }
int word_index(uint32_t w) { return (w >> 24) & 0xFF; }
// Stores the word as pointer-sized LVGL user data; brief_fader_word reads it back the same way.
void set_word(lv_obj_t *o, uint32_t w) { lv_obj_set_user_data(o, reinterpret_cast<void *>(static_cast<uintptr_t>(w))); }

bool visible(lv_obj_t *o) { return o && !lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }

// A name wider than its button scrolls through it rather than being cut.
void scroll_long_name(lv_obj_t *button)
{
    lv_obj_t *label = button_state(button)->label;
    if (!label) return;
    lv_obj_set_width(label, lv_pct(100));
    lv_label_set_long_mode(label, LV_LABEL_LONG_SCROLL_CIRCULAR);
}

// The bus picked in the destination group: type 3 (AUX) or 2 (FX) and its
// index; false while the level pages are chosen.
bool dest_of(brief_fader_state_t *st, int *type, int *index)
{
    // No selection, or the toggle being selected, means a level page is in use. For any other
    // button, type and index are written even when the result is false.
    lv_obj_t *b = st->dest_group ? ui_btngroup_selected(st->dest_group) : nullptr;
    if (!b || b == st->toggle) return false;
    const uint32_t w = brief_fader_word(b);
    *type = word_type(w);
    *index = word_index(w);
    return *type == STRIP_OUTPUT || *type == STRIP_FX;
}

bool is_pair_left(int type, int index) { return type == STRIP_INPUT && strip_is_stereo_left(STRIP_INPUT, index); }

// Send of a source to a bus; false when the source does not feed it.
bool send_id(int type, int index, int dtype, int d, uint16_t *id)
{
    // Each bus kind is a base kind plus the bus index. Only input to AUX, input to FX and FX to
    // AUX exist; any other pairing, such as FX to FX or an output source, returns false without
    // touching *id.
    const kinds_t &k = K();
    int kind = -1;
    if (type == STRIP_INPUT && dtype == STRIP_OUTPUT)
        kind = k.in_aux + d;
    else if (type == STRIP_INPUT && dtype == STRIP_FX)
        kind = k.in_fx + d;
    else if (type == STRIP_FX && dtype == STRIP_OUTPUT)
        kind = k.fx_aux + d;
    if (kind < 0) return false;
    *id = pdesc_param_id(type, index, kind);
    return *id != pdesc_invalid_id();
}

// A stereo input whose right half alone feeds the AUX: the strip shows and
// writes from the right input's word.
bool right_feeds_alone(int type, int index, int dtype, int d)
{
    // Stereo send modes use bit 0 for the left half and bit 1 for the right (see send_strip_cb),
    // so mode 2 means the right half alone.
    return is_pair_left(type, index) && dtype == STRIP_OUTPUT && strip_stereo_send_mode(index, d) == 2;
}

lv_obj_t *strip_of(const uint8_t *map, const brief_fader_state_t *st, lv_obj_t *const *strips, int count, int pos)
{
    // Returns null for a position outside the map, an empty slot, or an index past count.
    if (pos < 0 || pos >= st->map_size || map[pos] == k_none || map[pos] >= count) return nullptr;
    return strips[map[pos]];
}

// Updates the L/R buttons of stereo input pairs on the send page, and only while an AUX is chosen.
// Mode 0 is shown as 3, both halves; mode 2 checks only R.
void refresh_prepost(brief_fader_state_t *st)
{
    int dtype = 0, d = 0;
    if (!dest_of(st, &dtype, &d) || dtype != STRIP_OUTPUT) return;
    for (int i = 0; i < st->send_count; ++i) {
        lv_obj_t *s = st->sends[i];
        const uint32_t w = brief_fader_word(s);
        const compactstrip_t *c = compactstrip_state(s);
        // Skips hidden or empty strips, any source that is not a stereo left input, and strips
        // that have no L/R buttons.
        if (!visible(s) || !w || !is_pair_left(word_type(w), word_index(w)) || !c->l) continue;
        int mode = strip_stereo_send_mode(word_index(w), d);
        if (mode == 0) mode = 3;
        widget_set_checked(c->l, mode & 1);
        widget_set_checked(c->r, mode & 2);
    }
}

void set_colour(lv_obj_t *strip, int type, int index)
{
    // The colour comes from the channel-colour parameter of the strip's position, passed through
    // chcolor_get.
    const int pos = strip_position(type, index);
    button_set_color(compactstrip_state(strip)->name, chcolor_get(param_get(chcolor_param_id(pos))));
}

void refresh_colours(brief_fader_state_t *st)
{
    for (int i = 0; i < st->level_count; ++i) {
        const uint32_t w = brief_fader_word(st->levels[i]);
        set_colour(st->levels[i], word_type(w), word_index(w));
    }
    // Send strips with word 0 have no source and keep their colour.
    for (int i = 0; i < st->send_count; ++i) {
        const uint32_t w = brief_fader_word(st->sends[i]);
        if (w) set_colour(st->sends[i], word_type(w), word_index(w));
    }
}

// Passes to view_notify_param every id the visible layout depends on: the fader, on and solo of
// each level strip, then the send of each filled send strip to the chosen bus.
void request_values(brief_fader_state_t *st)
{
    const pdesc_numbering_t &num = pdesc_numbering();
    const int mr = strip_main_right_index();
    for (int i = 0; i < st->level_count; ++i) {
        const uint32_t w = brief_fader_word(st->levels[i]);
        const int t = word_type(w), x = word_index(w);
        if (t < STRIP_INPUT || t > STRIP_OUTPUT) continue;
        view_notify_param(pdesc_param_id(t, x, num.kind_fader));
        view_notify_param(pdesc_param_id(t, x, num.kind_on));
        const uint16_t solo = pdesc_param_id(t, x, num.kind_solo);
        // The main right output asks for the id one above its solo word instead.
        view_notify_param(t == STRIP_OUTPUT && x == mr ? static_cast<uint16_t>(solo + 1) : solo);
    }
    int dtype = 0, d = 0;
    if (dest_of(st, &dtype, &d)) {
        for (int i = 0; i < st->send_count; ++i) {
            const uint32_t w = brief_fader_word(st->sends[i]);
            const int t = word_type(w), x = word_index(w);
            uint16_t id = 0;
            if (!w || !send_id(t, x, dtype, d, &id)) continue;
            // When the right half feeds the AUX alone, the strip shows the right input's send, so
            // that id is requested instead.
            if (right_feeds_alone(t, x, dtype, d)) send_id(t, x + 1, dtype, d, &id);
            view_notify_param(id);
        }
    }
    refresh_prepost(st);
}

// Rebuilds the send page for one bus: clears every strip and send_map, gathers the sources, then
// lays them out in source order.
void fill_sends(brief_fader_state_t *st, int dtype, int d)
{
    for (int i = 0; i < st->send_count; ++i) {
        widget_show(st->sends[i], false);
        set_word(st->sends[i], 0);
        compactstrip_show_lr(st->sends[i], false);
    }
    std::memset(st->send_map, k_none, static_cast<size_t>(st->map_size));
    struct src_t {
        int type, index;
    };
    src_t src[BF_MAX_SENDS];
    int n = 0;
    const auto *fam = strip_layout().family;
    // Inputs that exist and are not hidden count once per stereo pair, by their left half. FX
    // returns are added only for an AUX, since send_id has no FX to FX send. Sources stop at
    // send_count.
    for (int i = 0; i < fam->inputs && n < st->send_count; ++i)
        if (strip_exists(STRIP_INPUT, i) && !strip_is_hidden(STRIP_INPUT, i) && !strip_is_stereo_right(STRIP_INPUT, i))
            src[n++] = {STRIP_INPUT, i};
    if (dtype == STRIP_OUTPUT)
        for (int f = 0; f < fam->fx && n < st->send_count; ++f) src[n++] = {STRIP_FX, f};
    char nb[STRIP_NAME_SIZE];
    for (int i = 0; i < n; ++i) {
        lv_obj_t *s = st->sends[i];
        // The first n / 2 sources go on the top row and the rest below; with 21 sources that is 10
        // above and 11 below.
        lv_obj_t *row = st->send_rows[i < n / 2 ? 0 : 1];
        // Reparenting and moving each strip to the last index puts the strips in source order,
        // wherever build_send_page first placed them.
        if (lv_obj_get_parent(s) != row) lv_obj_set_parent(s, row);
        lv_obj_move_to_index(s, -1);
        compactstrip_set_name(s, strip_name_to(src[i].type, src[i].index, nb, sizeof nb));
        set_word(s, make_word(BF_ROLE_SEND, src[i].type, src[i].index));
        // L/R buttons appear only for stereo inputs on an AUX, matching refresh_prepost and the
        // LEFT/RIGHT case in send_strip_cb.
        compactstrip_show_lr(s, dtype == STRIP_OUTPUT && is_pair_left(src[i].type, src[i].index));
        widget_show(s, true);
        const int pos = strip_position(src[i].type, src[i].index);
        // Positions at or beyond map_size get no entry, so show_send cannot find their strip.
        if (pos < st->map_size) st->send_map[pos] = static_cast<uint8_t>(i);
    }
}

// Labels the toggle with the page being shown, using the visible AUX or input count.
void toggle_text(brief_fader_state_t *st, lv_obj_t *page)
{
    if (page == st->page2)
        button_set_text_fmt(st->toggle, "STEREO-FX-AUX%d", strip_visible_aux_count());
    else
        button_set_text_fmt(st->toggle, "CH1-CH%d", strip_visible_input_count());
}

// The toggle flips between the two level pages; when the send page is showing, its first press
// returns to the last level page instead. A bus button refills the send page for that bus, and a
// false dest_of leaves the shown page as it is.
void dest_cb(ui_btngroup_t *group, lv_obj_t *b)
{
    auto *st = static_cast<brief_fader_state_t *>(ui_btngroup_get_user_data(group));
    if (!st) return;
    if (b == st->toggle) {
        lv_obj_t *shown = ui_pagestack_visible(st->stack);
        lv_obj_t *next = shown == st->page1 ? st->page2 : shown == st->page2 ? st->page1 : st->last_level_page;
        ui_pagestack_show(st->stack, next);
        st->last_level_page = next;
        toggle_text(st, next);
    } else {
        int dtype = 0, d = 0;
        if (dest_of(st, &dtype, &d)) {
            ui_pagestack_show(st->stack, st->send_page);
            fill_sends(st, dtype, d);
            request_values(st);
            refresh_colours(st);
        }
    }
    // Clearing the strip selection stops the encoder from acting on a strip of the page just left,
    // because brief_fader_on_step needs a selected strip.
    if (st->strip_group) ui_btngroup_select(st->strip_group, nullptr);
}

void select_in_group(brief_fader_state_t *st, lv_obj_t *strip)
{
    // Selects only on change, so a strip that is already selected is not selected again.
    if (st->strip_group && ui_btngroup_selected(st->strip_group) != strip) ui_btngroup_select(st->strip_group, strip);
}

// Any press on a level strip first selects it for the encoder. Words whose type is outside
// input..output are ignored.
void level_strip_cb(lv_obj_t *strip, uint8_t code, void *)
{
    brief_fader_state_t *st = brief_fader_state;
    if (!st) return;
    select_in_group(st, strip);
    const uint32_t w = brief_fader_word(strip);
    const int t = word_type(w), x = word_index(w);
    if (t < STRIP_INPUT || t > STRIP_OUTPUT) return;
    const pdesc_numbering_t &num = pdesc_numbering();
    switch (code) {
    case COMPACTSTRIP_NAME:
        surface_goto_strip_edit(t, x);
        break;
    case COMPACTSTRIP_MUTE: {
        const uint16_t id = pdesc_param_id(t, x, num.kind_on);
        // The on word is toggled as 0/1: 0 becomes 1 and any other value becomes 0; show_level
        // shows 0 as muted.
        param_set(id, param_get(id) == 0 ? 1 : 0);
        break;
    }
    case COMPACTSTRIP_SOLO:
        // Reads the solo button's checked state, so the value written is the state the press left
        // on the button.
        strip_solo_set(t, x, lv_obj_has_state(compactstrip_state(strip)->s, LV_STATE_CHECKED));
        break;
    case COMPACTSTRIP_FADER: {
        const uint16_t id = pdesc_param_id(t, x, num.kind_fader);
        const uint16_t raw = pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, fader_value(compactstrip_state(strip)->fader));
        // The fader position is converted to a raw value and written only when it differs from the
        // stored one.
        if (raw != param_get(id)) param_set(id, raw);
        break;
    }
    default:
        break;
    }
}

// Acts only while a bus is chosen and the strip's source feeds it.
void send_strip_cb(lv_obj_t *strip, uint8_t code, void *)
{
    brief_fader_state_t *st = brief_fader_state;
    int dtype = 0, d = 0;
    if (!st || !dest_of(st, &dtype, &d)) return;
    select_in_group(st, strip);
    const uint32_t w = brief_fader_word(strip);
    const int t = word_type(w), x = word_index(w);
    uint16_t id = 0;
    if (!w || !send_id(t, x, dtype, d, &id)) return;
    const compactstrip_t *c = compactstrip_state(strip);
    switch (code) {
    case COMPACTSTRIP_MUTE:
    case COMPACTSTRIP_SOLO:
    case COMPACTSTRIP_FADER: {
        // In right-alone mode the current value is read from the right input's send but written to
        // the left's id, so the left word takes over the right's level and flags.
        uint16_t from = id;
        if (right_feeds_alone(t, x, dtype, d)) send_id(t, x + 1, dtype, d, &from);
        uint16_t v = param_get(from);
        // POS clears k_pre and PRE sets it; the fader keeps the LEVEL_FLAGS_MASK bits and replaces
        // the LEVEL_PART_MASK bits. Example: with PRE set, pressing POS writes the same level
        // without the PRE bit.
        if (code == COMPACTSTRIP_MUTE)
            v = static_cast<uint16_t>(v & ~k_pre);
        else if (code == COMPACTSTRIP_SOLO)
            v = static_cast<uint16_t>(v | k_pre);
        else
            v = static_cast<uint16_t>((v & LEVEL_FLAGS_MASK) |
                                      (pdesc_value_to_raw(VALUE_TYPE_SEND_LEVEL, fader_value(c->fader)) & LEVEL_PART_MASK));
        if (v != param_get(id)) param_set(id, v);
        break;
    }
    case COMPACTSTRIP_LEFT:
    case COMPACTSTRIP_RIGHT: {
        // Only stereo inputs with L/R buttons, on an AUX. When the old mode was right-alone, the
        // value is taken from the right send, so the shown level survives the switch.
        if (!is_pair_left(t, x) || dtype != STRIP_OUTPUT || !c->l) break;
        const int old = strip_stereo_send_mode(x, d);
        uint16_t from = id;
        if (old == 2) send_id(t, x + 1, dtype, d, &from);
        const uint16_t v = param_get(from);
        int mode = (lv_obj_has_state(c->l, LV_STATE_CHECKED) ? 1 : 0) | (lv_obj_has_state(c->r, LV_STATE_CHECKED) ? 2 : 0);
        // Neither button checked counts as both halves, mode 3.
        if (mode == 0) mode = 3;
        strip_stereo_send_mode_set(x, d, mode);
        // The level is copied into the left's id, then the buttons are redrawn from the stored
        // mode.
        param_set(id, v);
        refresh_prepost(st);
        break;
    }
    case COMPACTSTRIP_NAME:
        surface_goto_strip_edit(t, x);
        break;
    default:
        break;
    }
}

// Shows a send word on the strip of its source, when the source feeds the
// chosen bus with it.
void show_send(brief_fader_state_t *st, uint16_t id, int type, int index, int dtype, int d)
{
    // A right input's word is shown only when its pair's right half feeds alone, and then on the
    // left strip. A left input in that mode ignores its own word, since the strip shows the
    // right's.
    int src = index;
    if (type == STRIP_INPUT && strip_is_stereo_right(STRIP_INPUT, index)) {
        if (!right_feeds_alone(type, index - 1, dtype, d)) return;
        src = index - 1;
    } else if (right_feeds_alone(type, index, dtype, d)) {
        return;
    }
    uint16_t want = 0;
    // The id must be this source's send to the chosen bus; sends to other buses are dropped.
    if (!send_id(type, index, dtype, d, &want) || want != id) return;
    lv_obj_t *s = strip_of(st->send_map, st, st->sends, st->send_count, strip_position(type, src));
    if (!s) return;
    const uint16_t v = param_get(id);
    const compactstrip_t *c = compactstrip_state(s);
    // PRE lights when k_pre is set and POS otherwise, so exactly one of the two is checked.
    widget_set_checked(c->s, v & k_pre);
    widget_set_checked(c->m, !(v & k_pre));
    compactstrip_set_level(s, static_cast<float>(param_get_value(id)));
}

// Example: the main left output ignores out_solo_r, the main right ignores out_solo, and any other
// output, such as an AUX, takes either kind.
bool is_solo_kind(int type, int index, int kind)
{
    const kinds_t &k = K();
    if (type == STRIP_INPUT) return kind == k.in_solo;
    if (type == STRIP_FX) return kind == k.fx_solo;
    // Outputs carry two solo words (the strip model writes both); each
    // main output answers to its own side's.
    if (kind == k.out_solo) return index != strip_main_right_index();
    if (kind == k.out_solo_r) return index != strip_main_left_index();
    return false;
}

void show_level(brief_fader_state_t *st, uint16_t id, uint16_t value, int type, int index, int kind)
{
    // Only input, FX and output strips are handled, since the on and level kinds are indexed by
    // type minus one.
    if (type < STRIP_INPUT || type > STRIP_OUTPUT) return;
    lv_obj_t *s = strip_of(st->level_map, st, st->levels, st->level_count, strip_position(type, index));
    if (!s) return;
    const kinds_t &k = K();
    // An on word of 0 shows as muted; solo shows whatever pdesc_level_active makes of the value.
    if (kind == k.on[type - 1])
        compactstrip_set_mute(s, value == 0);
    else if (kind == k.level[type - 1])
        compactstrip_set_level(s, static_cast<float>(param_get_value(id)));
    else if (is_solo_kind(type, index, kind))
        widget_set_checked(compactstrip_state(s)->s, pdesc_level_active(value));
}

// One-shot timer: it deletes itself first, even when the view is gone, and clears refresh_timer
// only if that field still holds this timer.
void refresh_timer_cb(lv_timer_t *t)
{
    brief_fader_state_t *st = brief_fader_state;
    lv_timer_del(t);
    if (!st) return;
    if (st->refresh_timer == t) st->refresh_timer = nullptr;
    refresh_prepost(st);
    refresh_colours(st);
}

void brief_fader_on_param_changed(lv_obj_t *, uint16_t id, uint16_t value, uint8_t)
{
    brief_fader_state_t *st = brief_fader_state;
    if (!st) return;
    const kinds_t &k = K();
    // A change in the stereo-mode or colour ranges starts the timer, or restarts it if it is
    // running, so a burst of changes yields one refresh 50 ms after the last one.
    if ((id >= k.mode_first && id <= k.mode_last) || (id >= k.colour_first && id <= k.colour_last)) {
        if (!st->refresh_timer)
            st->refresh_timer = lv_timer_create(refresh_timer_cb, k_refresh_ms, nullptr);
        else
            lv_timer_reset(st->refresh_timer);
    }
    const pdesc_t p = pdesc_get(id);
    int dtype = 0, d = 0;
    // Send values go to show_send only while a bus is chosen; every change still goes to
    // show_level, which filters by kind.
    if (dest_of(st, &dtype, &d) && pdesc_value_type(id) == VALUE_TYPE_SEND_LEVEL)
        show_send(st, id, p.strip_type, p.strip_index, dtype, d);
    show_level(st, id, value, p.strip_type, p.strip_index, p.kind);
}

// Needs a selected strip and a selected destination button, where the toggle counts. Level strips
// step their fader; send strips step their send to the chosen bus.
void brief_fader_on_step(lv_obj_t *, uint16_t, int16_t delta)
{
    brief_fader_state_t *st = brief_fader_state;
    if (!st || !st->strip_group || !ui_btngroup_selected(st->dest_group)) return;
    lv_obj_t *s = ui_btngroup_selected(st->strip_group);
    if (!s || !compactstrip_is(s)) return;
    const uint32_t w = brief_fader_word(s);
    const int t = word_type(w), x = word_index(w);
    if (word_role(w) == BF_ROLE_LEVEL) {
        if (t >= STRIP_INPUT && t <= STRIP_OUTPUT) param_step(pdesc_param_id(t, x, pdesc_numbering().kind_fader), delta, 0);
        return;
    }
    int dtype = 0, d = 0;
    uint16_t id = 0;
    if (!dest_of(st, &dtype, &d) || !send_id(t, x, dtype, d, &id)) return;
    // In right-alone mode the step starts from the right input's send, and the result lands in the
    // left's id.
    if (right_feeds_alone(t, x, dtype, d)) {
        uint16_t right = 0;
        send_id(t, x + 1, dtype, d, &right);
        param_set(id, param_step_value(right, delta, 0));
    } else {
        param_step(id, delta, 0);
    }
}

// Maps a position to the AUX or FX button that names it; other positions have no button.
lv_obj_t *dest_name_target(brief_fader_state_t *st, int pos)
{
    int t = 0, x = 0;
    if (!strip_at_position(pos, &t, &x)) return nullptr;
    if (t == STRIP_OUTPUT && x < st->aux_count) return st->aux_btns[x];
    if (t == STRIP_FX && x < st->fx_count) return st->fx_btns[x];
    return nullptr;
}

// Empty or null text falls back to the strip's long name. The main L/R strips keep their fixed
// labels.
void brief_fader_on_name_changed(lv_obj_t *, uint8_t position, const char *text)
{
    brief_fader_state_t *st = brief_fader_state;
    int t = 0, x = 0;
    if (!st || !strip_at_position(position, &t, &x)) return;
    char nb[STRIP_NAME_SIZE];
    const char *name = text && *text ? text : strip_long_name_to(t, x, nb, sizeof nb);
    lv_obj_t *s = strip_of(st->level_map, st, st->levels, st->level_count, position);
    if (s && s != st->main_l && s != st->main_r) compactstrip_set_name(s, name);
    if (lv_obj_t *b = dest_name_target(st, position)) button_set_text(b, name);
}

// Sets names from strip_name_to for every level strip except main L/R, and for every bus button.
void name_all(brief_fader_state_t *st)
{
    char nb[STRIP_NAME_SIZE];
    for (int i = 0; i < st->level_count; ++i) {
        lv_obj_t *s = st->levels[i];
        if (s == st->main_l || s == st->main_r) continue;
        const uint32_t w = brief_fader_word(s);
        compactstrip_set_name(s, strip_name_to(word_type(w), word_index(w), nb, sizeof nb));
    }
    for (int a = 0; a < st->aux_count; ++a) button_set_text(st->aux_btns[a], strip_name_to(STRIP_OUTPUT, a, nb, sizeof nb));
    for (int f = 0; f < st->fx_count; ++f) button_set_text(st->fx_btns[f], strip_name_to(STRIP_FX, f, nb, sizeof nb));
}

// Runs when the tab is selected: refreshes names and translated captions, takes the shared meter
// bridge into bridge_holder, drops the strip selection and requests current values.
void brief_fader_on_select(lv_obj_t *, int32_t)
{
    brief_fader_state_t *st = brief_fader_state;
    if (!st) return;
    name_all(st);
    lv_label_set_text(st->sel_label, i18n_get_text("PAGE SELECTION"));
    lv_label_set_text(st->sof_label, i18n_get_text("SENDS ON FADERS"));
    lv_obj_t *bridge = meterbridge_get();
    // The meter bridge is one object moved between views; it is reparented only when another
    // parent holds it.
    if (bridge && lv_obj_get_parent(bridge) != st->bridge_holder) lv_obj_set_parent(bridge, st->bridge_holder);
    if (st->strip_group) ui_btngroup_select(st->strip_group, nullptr);
    request_values(st);
    refresh_colours(st);
}

// ---- creation ----

lv_obj_t *add_level_strip(brief_fader_state_t *st, lv_obj_t *row, int type, int index)
{
    // Returns nullptr once level_cap strips exist.
    if (st->level_count >= st->level_cap) return nullptr;
    lv_obj_t *s = compactstrip_create(row);
    lv_obj_set_size(s, 0, lv_pct(100));
    lv_obj_set_flex_grow(s, 1);
    scroll_long_name(compactstrip_state(s)->name);
    set_word(s, make_word(BF_ROLE_LEVEL, type, index));
    widget_set_callback(s, level_strip_cb, nullptr);
    const int pos = strip_position(type, index);
    // Only the first strip at a position enters level_map; later strips at the same position stay
    // in levels but are not updated by position.
    if (pos < st->map_size && st->level_map[pos] == k_none) st->level_map[pos] = static_cast<uint8_t>(st->level_count);
    st->levels[st->level_count++] = s;
    return s;
}

// Counts entries of a layer until strip_layer_entry fails, skipping hidden strips.
int visible_entries(int layer)
{
    int n = 0, t = 0, x = 0;
    for (int e = 0; strip_layer_entry(layer, e, &t, &x); ++e) n += !strip_is_hidden(t, x);
    return n;
}

lv_obj_t *strip_row(lv_obj_t *page)
{
    lv_obj_t *row = look_box(page, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(row, 1);
    lv_obj_set_style_pad_gap(row, 3, 0);
    return row;
}

// Adds a page holding up to two layers starting at first_layer, so page 1 takes layers 0 and 1 and
// page 2 takes layers 2 and 3. Strips for hidden entries are still created, only hidden.
lv_obj_t *level_page(brief_fader_state_t *st, int first_layer, bool pad)
{
    lv_obj_t *page = look_box(st->stack, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(page, 4, 0);
    ui_pagestack_add(st->stack, page);
    // The visible count of layer 0 sets the column count that padding aims for.
    const int columns = visible_entries(0);
    for (int layer = first_layer; layer < first_layer + 2 && layer < strip_layer_count(); ++layer) {
        lv_obj_t *row = strip_row(page);
        int t = 0, x = 0, shown = 0;
        for (int e = 0; strip_layer_entry(layer, e, &t, &x); ++e) {
            if (t < STRIP_INPUT || t > STRIP_OUTPUT) continue;
            lv_obj_t *s = add_level_strip(st, row, t, x);
            if (!s) continue;
            widget_show(s, !strip_is_hidden(t, x));
            shown += !strip_is_hidden(t, x);
        }
        // Spacers keep the columns of the second page under those of the first.
        for (; pad && shown < columns; ++shown) {
            // Example: layer 0 shows 16 strips and a page-2 row shows 12, so four spacers are
            // added.
            lv_obj_t *sp = look_box(row, 0, lv_pct(100), LV_FLEX_FLOW_ROW);
            lv_obj_set_flex_grow(sp, 1);
        }
    }
    return page;
}

// Destination buttons carry a send-role word; dest_of reads their type and index.
lv_obj_t *dest_button(lv_obj_t *parent, int type, int index)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_height(b, 30);
    button_set_scheme(b, 2);
    lv_obj_set_style_text_font(b, app_font_get(14, false), 0);
    char nb[STRIP_NAME_SIZE];
    button_set_text(b, strip_name_to(type, index, nb, sizeof nb));
    scroll_long_name(b);
    set_word(b, make_word(BF_ROLE_SEND, type, index));
    return b;
}

lv_obj_t *caption(lv_obj_t *parent, const char *text)
{
    lv_obj_t *l = lv_label_create(parent);
    lv_obj_set_style_text_font(l, app_font_get(14, false), 0);
    look_white_text(l);
    lv_label_set_text(l, i18n_get_text(text));
    return l;
}

// Builds the right column: PAGE SELECTION with the toggle, SENDS ON FADERS with the bus buttons,
// and the main L/R level strips filling the rest.
void build_right(brief_fader_state_t *st)
{
    const auto *fam = strip_layout().family;
    st->right = look_box(st->upper, k_right_width, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(st->right, 4, 0);

    st->sel_box = look_box(st->right, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(st->sel_box, 2, 0);
    st->sel_label = caption(st->sel_box, "PAGE SELECTION");
    st->toggle = button_create(st->sel_box);
    lv_obj_set_size(st->toggle, lv_pct(100), 36);
    button_set_scheme(st->toggle, 2);
    lv_obj_set_style_text_font(st->toggle, app_font_get(14, false), 0);

    st->sof_box = look_box(st->right, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_style_pad_gap(st->sof_box, 2, 0);
    st->sof_label = caption(st->sof_box, "SENDS ON FADERS");
    lv_obj_set_width(st->sof_label, lv_pct(100));
    // The counts are clamped to the fixed aux_btns and fx_btns arrays.
    st->aux_count = std::min<int>(fam->aux, BF_MAX_AUX);
    st->fx_count = std::min<int>(fam->fx, BF_MAX_FX);
    for (int a = 0; a < st->aux_count; ++a) {
        st->aux_btns[a] = dest_button(st->sof_box, STRIP_OUTPUT, a);
        // Half width puts two AUX buttons on each line; hidden AUX buses get a hidden button.
        lv_obj_set_width(st->aux_btns[a], lv_pct(49));
        widget_show(st->aux_btns[a], !strip_is_hidden(STRIP_OUTPUT, a));
    }
    for (int f = 0; f < st->fx_count; ++f) {
        st->fx_btns[f] = dest_button(st->sof_box, STRIP_FX, f);
        lv_obj_set_width(st->fx_btns[f], 0);
        lv_obj_set_flex_grow(st->fx_btns[f], 1);
        // The first FX button starts a new line, and the FX buttons share that line's width
        // equally.
        if (f == 0) lv_obj_add_flag(st->fx_btns[f], LV_OBJ_FLAG_FLEX_IN_NEW_TRACK);
    }

    lv_obj_t *mains = look_box(st->right, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(mains, 1);
    lv_obj_set_style_pad_gap(mains, 3, 0);
    // The main strips go through add_level_strip, so they appear in levels and level_map and get
    // level updates like any other strip.
    st->main_l = add_level_strip(st, mains, STRIP_OUTPUT, strip_main_left_index());
    st->main_r = add_level_strip(st, mains, STRIP_OUTPUT, strip_main_right_index());
    if (st->main_l) compactstrip_set_name(st->main_l, "L");
    if (st->main_r) compactstrip_set_name(st->main_r, "R");
}

void build_send_page(brief_fader_state_t *st)
{
    st->send_page = look_box(st->stack, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(st->send_page, 4, 0);
    ui_pagestack_add(st->stack, st->send_page);
    // The strips share each row's width: every source stays on screen whole.
    for (lv_obj_t *&row : st->send_rows) row = strip_row(st->send_page);
    // every input and FX return sends to the shown bus
    const strip_family_t &fam = *strip_layout().family;
    // One strip per input and FX return, up to BF_MAX_SENDS; strips start hidden with word 0 until
    // fill_sends assigns them.
    st->send_count = std::min(fam.inputs + fam.fx, BF_MAX_SENDS);
    for (int i = 0; i < st->send_count; ++i) {
        // The first placement alternates rows; fill_sends moves each strip to its final row.
        lv_obj_t *s = compactstrip_create(st->send_rows[i % 2]);
        lv_obj_set_size(s, 0, lv_pct(100));
        lv_obj_set_flex_grow(s, 1);
        const compactstrip_t *c = compactstrip_state(s);
        scroll_long_name(c->name);
        button_set_text(c->m, "POS");
        button_set_text(c->s, "PRE");
        // 19 strips a row in the 32-channel editions: a small font and less
        // padding keep both words whole.
        if (st->send_count > 28) {
            lv_obj_set_style_text_font(lv_obj_get_parent(c->m), &lv_font_montserrat_10, 0);
            lv_obj_set_style_pad_hor(s, 2, 0);
        }
        // The mute and solo buttons serve as POS and PRE here; send_strip_cb gives them that
        // meaning.
        button_set_scheme(c->m, 3);
        button_set_scheme(c->s, 2);
        set_word(s, 0);
        widget_show(s, false);
        widget_set_callback(s, send_strip_cb, nullptr);
        st->sends[i] = s;
    }
}

// Clears the global only if it still points here, then deletes a pending refresh timer and frees
// both groups and all three arrays.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<brief_fader_state_t *>(lv_event_get_user_data(e));
    if (brief_fader_state == st) brief_fader_state = nullptr;
    if (st->refresh_timer) lv_timer_del(st->refresh_timer);
    ui_btngroup_free(st->dest_group);
    ui_btngroup_free(st->strip_group);
    delete[] st->levels;
    delete[] st->level_map;
    delete[] st->send_map;
    delete st;
}

void brief_fader_create(lv_obj_t *obj, view_id_t)
{
    // Arrays are sized by the layout's position count: level_map and send_map are indexed by
    // position, and levels holds at most that many strips. Any failed allocation frees everything
    // and returns with the view empty.
    auto *st = new (std::nothrow) brief_fader_state_t{};
    if (!st) return;
    st->map_size = strip_layout().family->positions;
    st->level_cap = st->map_size;
    // The trailing () zero-initialises levels; the maps are filled with k_none below.
    st->levels = new (std::nothrow) lv_obj_t *[static_cast<size_t>(st->level_cap)]();
    st->level_map = new (std::nothrow) uint8_t[static_cast<size_t>(st->map_size)];
    st->send_map = new (std::nothrow) uint8_t[static_cast<size_t>(st->map_size)];
    if (!st->levels || !st->level_map || !st->send_map) {
        delete[] st->levels;
        delete[] st->level_map;
        delete[] st->send_map;
        delete st;
        return;
    }
    std::memset(st->level_map, k_none, static_cast<size_t>(st->map_size));
    std::memset(st->send_map, k_none, static_cast<size_t>(st->map_size));
    st->root = obj;
    brief_fader_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 8);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);

    st->upper = look_box(obj, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(st->upper, 1);
    lv_obj_set_style_pad_gap(st->upper, 4, 0);
    st->stack = ui_pagestack_create(st->upper);
    lv_obj_set_height(st->stack, lv_pct(100));
    lv_obj_set_flex_grow(st->stack, 1);
    // The stack order is page1, page2, then the send page. Level strips are added in the same
    // order, with main L and R last, from build_right.
    st->page1 = level_page(st, 0, false);
    st->page2 = level_page(st, 2, true);
    build_send_page(st);
    build_right(st);
    // Below the upper row sits a holder sized to the meter bridge; the bridge moves into it in
    // brief_fader_on_select.
    st->bridge_holder = look_box(obj, lv_pct(100), static_cast<lv_coord_t>(meterbridge_height()), LV_FLEX_FLOW_COLUMN);

    // Destination order is toggle, AUX buttons, FX buttons; the clamps in build_right keep nd
    // within the array.
    lv_obj_t *dests[1 + BF_MAX_AUX + BF_MAX_FX];
    uint32_t nd = 0;
    dests[nd++] = st->toggle;
    for (int a = 0; a < st->aux_count; ++a) dests[nd++] = st->aux_btns[a];
    for (int f = 0; f < st->fx_count; ++f) dests[nd++] = st->fx_btns[f];
    st->dest_group = ui_btngroup_create(dests, nd);
    ui_btngroup_set_user_data(st->dest_group, st);
    ui_btngroup_set_callback(st->dest_group, dest_cb);

    // At most 64 level strips join the strip group, plus every send strip; level strips beyond 64
    // cannot be selected for the encoder.
    lv_obj_t *strips[64 + BF_MAX_SENDS];
    uint32_t ns = 0;
    for (int i = 0; i < st->level_count && ns < 64; ++i) strips[ns++] = st->levels[i];
    for (int i = 0; i < st->send_count; ++i) strips[ns++] = st->sends[i];
    st->strip_group = ui_btngroup_create(strips, ns);

    // Starts on page 1 with the toggle selected, so dest_of reports no bus.
    ui_pagestack_show(st->stack, st->page1);
    st->last_level_page = st->page1;
    ui_btngroup_select(st->dest_group, st->toggle);
    toggle_text(st, st->page1);
}

} // namespace

// Recovers the word stored by set_word from the object's LVGL user data.
uint32_t brief_fader_word(lv_obj_t *obj) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lv_obj_get_user_data(obj))); }

// Unlike brief_cont_view, it names no on_enter, on_leave or on_key handler.
const view_desc_t brief_fader_view = {
    .id = VIEW_BRIEF_FADER,
    .name = "brief_fader",
    .create = brief_fader_create,
    .on_select = brief_fader_on_select,
    .on_step = brief_fader_on_step,
    .reserved = ui_noop,
    .on_param_changed = brief_fader_on_param_changed,
    .on_name_changed = brief_fader_on_name_changed,
};
