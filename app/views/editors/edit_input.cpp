// edit_input: the input channel editor. One big fader edits whichever
// parameter the user focused by touching its value box; the pages show the
// main controls, the equaliser, the gate, the compressor and the faders of
// the input's bank.
#include "views/editors/edit_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "widgets/chcolor.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "widgets/compgraph.h"
#include "views/setup/copy_mode.h"
#include "views/editors/edit_common.h"
#include "protocol/edition.h"
#include "views/editors/editors.h"
#include "widgets/eqview.h"
#include "widgets/fader.h"
#include "widgets/gategraph.h"
#include "widgets/grmeter.h"
#include "base/i18n.h"
#include "protocol/link.h"
#include "widgets/looks.h"
#include "widgets/meterstrip.h"
#include "widgets/palette.h"
#include "widgets/pan.h"
#include "protocol/panel.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/pdesc_layout.h"
#include "protocol/preset.h"
#include "protocol/proto.h"
#include "resdisk.h"
#include "protocol/strip.h"
#include "views/mixing/nav.h"
#include "shell/textentry.h"
#include "widgets/valuebox.h"
#include "shell/view.h"
#include "widgets/widget.h"

// The one live editor's state: set in edit_input_create before building and cleared in delete_cb;
// callbacks read it through S() and return when it is null.
edit_input_state_t *edit_input_state;

namespace {

// Input kinds in each numbering.
struct kinds_t {
    // Kind numbers of the input's words in one numbering, each fitting a byte.
    uint8_t hiz, phantom, gate_on, gate_thr, gate_att, gate_dec, gate_hold, gain, phase, on, pan, level;
    uint8_t aux, main, solo, fx, delay;
    uint8_t comp_on, ratio, comp_att, comp_rel, comp_thr, comp_gain;
    uint8_t eq_on, hp_code, hp, lp_code, lp, band; // band: first band's switch
    // The input block's last kind, passed to edit_eq_click as the equaliser's upper bound.
    uint8_t eq_last;
};
constexpr kinds_t kinds_in(const pdesc_numbering_t &n)
{
    // Maps each kind from the 24-channel numbering into numbering n.
    auto k = [&](int kind24) { return uint8_t(pdesc_kind_from_24_in(n, kind24)); };
    return {.hiz = k(KIND_IN_HIZ),
            .phantom = k(KIND_IN_PHANTOM),
            .gate_on = k(KIND_IN_GATE_ON),
            .gate_thr = k(KIND_IN_GATE_THRESHOLD),
            .gate_att = k(KIND_IN_GATE_ATTACK),
            .gate_dec = k(KIND_IN_GATE_DECAY),
            .gate_hold = k(KIND_IN_GATE_HOLD),
            .gain = k(KIND_IN_GAIN),
            .phase = k(KIND_IN_PHASE),
            .on = k(KIND_IN_ON),
            .pan = k(KIND_IN_PAN),
            .level = k(KIND_IN_LEVEL),
            .aux = k(KIND_IN_AUX_SEND),
            .main = k(KIND_IN_MAIN_SEND),
            .solo = k(KIND_IN_SOLO),
            .fx = k(KIND_IN_FX_SEND),
            .delay = k(KIND_IN_DELAY),
            .comp_on = k(KIND_IN_COMP_ON),
            .ratio = k(KIND_IN_COMP_RATIO),
            .comp_att = k(KIND_IN_COMP_ATTACK),
            .comp_rel = k(KIND_IN_COMP_RELEASE),
            .comp_thr = k(KIND_IN_COMP_THRESHOLD),
            .comp_gain = k(KIND_IN_COMP_GAIN),
            .eq_on = k(KIND_IN_EQ_ON),
            .hp_code = k(KIND_IN_HP_FILTER),
            .hp = k(KIND_IN_HP_FREQ),
            .lp_code = k(KIND_IN_LP_FILTER),
            .lp = k(KIND_IN_LP_FREQ),
            .band = k(KIND_IN_EQ_BAND),
            .eq_last = k(KIND_IN_LAST)};
}
// Both tables are built at compile time, entry 0 for the 24-channel numbering and entry 1 for the
// 32-channel one; K() indexes them by g_edition.numbering, so that value must be 0 or 1.
constexpr kinds_t k_kinds[] = {kinds_in(pdesc_layout_for(NUMBERING_ID_24CH)), kinds_in(pdesc_layout_for(NUMBERING_ID_32CH))};

// Record routing, analyser and colour ids.
struct ids_t {
    // Source, destination, input level, play level and play switch each hold one word per track,
    // at their id plus the track.
    uint16_t rec_src, rec_dst, rec_in_level, rec_play_level, rec_play_sw;
    int tracks;
    uint16_t rta, rta_colour;
};

const kinds_t &K() { return k_kinds[g_edition.numbering]; }
// Copied out of the numbering's screen ids on each call.
ids_t I()
{
    const pdesc_screen_ids_t &s = pdesc_numbering().screen;
    return {s.record_source_id, s.record_dest_id, s.record_in_level_id, s.record_play_level_id, s.record_play_switch_id,
            s.record_tracks,    s.rta_id,         s.rta_colour_id};
}

// Centre of the raw pan range; link_click uses 0 and 200 as its two ends.
constexpr uint16_t k_pan_centre = 100;

namespace look {
constexpr uint16_t page_bg = 0x1209;
constexpr uint16_t group_col = pal::strip_bg;
constexpr uint16_t confirm_panel = 0xFCC0;
} // namespace look

edit_input_state_t *S() { return edit_input_state; }

uint16_t id_of(int index, int kind) { return pdesc_param_id(STRIP_INPUT, index, kind); }
// Id of a kind on the input being edited.
uint16_t own(const edit_input_state_t *st, int kind) { return id_of(st->index, kind); }

void clickable(lv_obj_t *o, bool on)
{
    // Used to disable boxes and the pan while they have nothing to edit.
    if (on)
        lv_obj_add_flag(o, LV_OBJ_FLAG_CLICKABLE);
    else
        lv_obj_clear_flag(o, LV_OBJ_FLAG_CLICKABLE);
}

// True for the left input of a stereo pair in the strip layout; its partner is index + 1.
bool pair_left(const edit_input_state_t *st) { return strip_is_stereo_left(STRIP_INPUT, st->index); }
// Mono inputs come first, below mono_inputs; the rest are stereo.
bool is_mono(const edit_input_state_t *st) { return st->index < strip_layout().mono_inputs; }

// ---- sends ----

int send_kind(const edit_input_state_t *st, int slot)
{
    // Slots run AUX sends, then effect sends, then the two main sends: with 14 AUX and 4 effect
    // slots, slot 15 is kind fx + 1, slot 18 is main and slot 19 is main + 1.
    const kinds_t &k = K();
    if (slot < st->aux_count) return k.aux + slot;
    if (slot < st->aux_count + st->fx_count) return k.fx + (slot - st->aux_count);
    return k.main + (slot - st->aux_count - st->fx_count);
}

int send_slot(const edit_input_state_t *st, int kind)
{
    // Inverse of send_kind by search; -1 when no slot sends that kind.
    for (int i = 0; i < st->sends.count; ++i)
        if (send_kind(st, i) == kind) return i;
    return -1;
}

bool is_aux_kind(const edit_input_state_t *st, int kind) { return kind >= K().aux && kind < K().aux + st->aux_count; }

// A send of the left input of a fixed pair that shows the partner's word:
// the main right send, and AUX sends in send mode 2.
bool send_from_partner(const edit_input_state_t *st, int kind)
{
    // Only a pair's left input reads words from its partner.
    if (!pair_left(st)) return false;
    if (kind == K().main + 1) return true;
    // The AUX kind minus the first AUX kind is also the slot whose stereo send mode is read.
    return is_aux_kind(st, kind) && strip_stereo_send_mode(st->index, kind - K().aux) == 2;
}

uint16_t send_source_id(const edit_input_state_t *st, int kind)
{
    // The word a send shows and takes its flags from: the partner's id for those sends, the own id
    // otherwise.
    return send_from_partner(st, kind) ? id_of(st->index + 1, kind) : own(st, kind);
}

// ---- record routing ----

int track_where(uint16_t base, int index)
{
    // Each track word holds an input as a 1-based number; the first track holding index + 1 wins,
    // -1 when none does.
    for (int t = 0; t < I().tracks; ++t)
        if (param_get(static_cast<uint16_t>(base + t)) == index + 1) return t;
    return -1;
}

// Treats every id from the first source word up to the last play switch as a record word.
bool is_record_id(uint16_t id) { return id >= I().rec_src && id < I().rec_play_sw + I().tracks; }

// ---- the big fader ----

uint16_t follow_id(const edit_input_state_t *st)
{
    // For a send the partner holds, the big fader follows the partner's word, while writes still
    // go to the own id (see write_level).
    if (st->focus == EDIT_NO_FOCUS) return EDIT_NO_FOCUS;
    if (pdesc_strip_type(st->focus) == STRIP_INPUT && pdesc_strip_index(st->focus) == st->index &&
        pdesc_value_type(st->focus) == VALUE_TYPE_SEND_LEVEL)
        return send_source_id(st, pdesc_kind(st->focus));
    return st->focus;
}

const edit_input_focus_t *focus_entry(const edit_input_state_t *st, lv_obj_t *obj)
{
    // Linear search of the focus table; null for controls not registered.
    for (int i = 0; i < st->focus_count; ++i)
        if (st->focusable[i].obj == obj) return &st->focusable[i];
    return nullptr;
}

// The box group holds the send strips too, so every focusable control
// answers here.
int focus_kind(const edit_frame_t *f, lv_obj_t *obj)
{
    // Only EDIT_FOCUS_KIND entries carry a kind; the record boxes answer through focus_id.
    const edit_input_focus_t *e = focus_entry(static_cast<const edit_input_state_t *>(f), obj);
    return e && e->what == EDIT_FOCUS_KIND ? e->kind : -1;
}

// The record level of the track the input feeds or is played to.
int focus_id(const edit_frame_t *f, lv_obj_t *obj)
{
    const edit_input_focus_t *e = focus_entry(static_cast<const edit_input_state_t *>(f), obj);
    // The input side finds the input in the source table and edits that track's input level, the
    // play side uses the destination table and play level; if track 1's source word holds 3, input
    // index 2 edits rec_in_level + 1. -1 when not routed.
    if (!e || e->what == EDIT_FOCUS_KIND) return -1;
    const bool in = e->what == EDIT_FOCUS_REC_IN;
    const int t = track_where(in ? I().rec_src : I().rec_dst, f->index);
    return t >= 0 ? (in ? I().rec_in_level : I().rec_play_level) + t : -1;
}

// No send banks: the sends are always the same buses.
const edit_frame_ops_t k_ops = {.focus_kind = focus_kind, .focus_id = focus_id};

void add_focus(edit_input_state_t *st, lv_obj_t *obj, uint8_t what, int kind)
{
    // With the table full or a null control the entry is dropped silently; the kind is cut to a
    // byte like the kinds_t fields.
    if (st->focus_count >= EDIT_INPUT_MAX_FOCUS || !obj) return;
    st->focusable[st->focus_count++] = {obj, what, static_cast<uint8_t>(kind)};
}

// ---- texts ----

void box_text(lv_obj_t *box, uint16_t id)
{
    char tb[PDESC_TEXT_SIZE];
    // Shows the store's formatted text of the word.
    valuebox_set_value(box, param_format_to(id, tb, sizeof tb));
}

void set_btn(lv_obj_t *b, bool on) { widget_set_checked(b, on); }

// A level bar along the bottom of a value box's panel, 0..100; made on first use.
void box_bar(lv_obj_t *box, int percent)
{
    // The bar lives in the box's user data, so that slot must hold nothing else on boxes passed
    // here.
    auto *bar = static_cast<lv_obj_t *>(lv_obj_get_user_data(box));
    if (!bar) {
        bar = lv_obj_create(valuebox_state(box)->panel);
        lv_obj_remove_style_all(bar);
        look_fill(bar, pal::bar_lit);
        // Ignoring layout keeps the panel's flex children where they are; not clickable, so
        // touches reach the box.
        lv_obj_add_flag(bar, LV_OBJ_FLAG_IGNORE_LAYOUT);
        lv_obj_clear_flag(bar, LV_OBJ_FLAG_CLICKABLE);
        lv_obj_set_height(bar, 3);
        lv_obj_align(bar, LV_ALIGN_BOTTOM_LEFT, 0, 0);
        lv_obj_set_user_data(box, bar);
    }
    // The percent is clamped: 130 gives a full-width bar, -5 an empty one.
    lv_obj_set_width(bar, lv_pct(std::clamp(percent, 0, 100)));
}

void send_bus(const edit_input_state_t *st, int slot, int *type, int *index)
{
    // Same slot order as send_kind; the first main slot refers to the main left output, the second
    // to the main right.
    if (slot < st->aux_count) {
        *type = STRIP_OUTPUT;
        *index = slot;
    } else if (slot < st->aux_count + st->fx_count) {
        *type = STRIP_FX;
        *index = slot - st->aux_count;
    } else {
        *type = STRIP_OUTPUT;
        *index = slot == st->aux_count + st->fx_count ? strip_main_left_index() : strip_main_right_index();
    }
}

// A fader or pan the user is dragging keeps its place.
bool under_hand(lv_obj_t *o) { return lv_obj_has_state(o, LV_STATE_PRESSED); }

void show_send(edit_input_state_t *st, int slot, uint16_t word)
{
    // Out-of-range slots, such as the -1 of send_slot, are ignored.
    if (slot < 0 || slot >= st->sends.count) return;
    lv_obj_t *s = st->sends.strips[slot];
    compactstrip_t *c = compactstrip_state(s);
    // A fader being dragged is not moved by the echoes of its own writes.
    if (!under_hand(c->fader)) compactstrip_set_level(s, static_cast<float>(pdesc_raw_to_value(VALUE_TYPE_SEND_LEVEL, word)));
    // The word's on flag means PRE, so exactly one of POS and PRE is lit.
    set_btn(c->m, pdesc_level_on(word) == 0);
    set_btn(c->s, pdesc_level_on(word) != 0);
}

// ---- showing a page ----

void move_fader_to(edit_input_state_t *st, lv_obj_t *slot)
{
    // Moves the big fader column between fader_home and a page's slot; a null slot, or the same
    // parent, leaves it where it is.
    if (slot && lv_obj_get_parent(st->fader_col) != slot) lv_obj_set_parent(st->fader_col, slot);
}

int page_of(const edit_input_state_t *st, lv_obj_t *page)
{
    for (int i = 0; i < EDIT_INPUT_PAGES; ++i)
        if (st->pages[i] == page) return i;
    return -1;
}

// ---- writes ----

void write_level(edit_input_state_t *st)
{
    if (st->focus == EDIT_NO_FOCUS) return;
    const pdesc_value_type_t vt = pdesc_value_type(st->focus);
    // The fader's position turned into a raw word for the focused word's value type.
    uint16_t raw = edit_fader_raw(st->fader, vt);
    // Levels keep their flag bits; a send the partner holds takes the partner's.
    if (vt == VALUE_TYPE_SEND_LEVEL || vt == VALUE_TYPE_FADER_LEVEL)
        raw = static_cast<uint16_t>((param_get(follow_id(st)) & LEVEL_FLAGS_MASK) | (raw & LEVEL_PART_MASK));
    // The write goes to the focused own id even when the fader follows the partner, so the own
    // send takes the partner's flags with the new level.
    edit_guarded_set(&st->guard, st->focus, raw);
}

// Any nonzero value becomes 0; 0 becomes 1.
void toggle(uint16_t id) { param_set(id, param_get(id) == 0 ? 1 : 0); }

void set_pan(int index, uint16_t raw) { param_set(id_of(index, K().pan), raw); }

// ---- the refresh timers ----

void prepost_cb(lv_timer_t *)
{
    edit_input_state_t *st = S();
    if (!st) return;
    // One-shot: it stops itself, so it runs once 50 ms after the latest start_refresh.
    edit_stop_timer(st->refresh_timer);
    const bool stereo = pair_left(st);
    for (int i = 0; i < st->sends.count; ++i) {
        compactstrip_t *c = compactstrip_state(st->sends.strips[i]);
        // L and R buttons appear only on the AUX slots of a pair's left input.
        const bool lr = stereo && i < st->aux_count;
        compactstrip_show_lr(st->sends.strips[i], lr);
        if (!lr || !c->l) continue;
        // The mode is written as L + 2 × R in send_strip_cb: 1 lights only L, 2 only R, any other
        // value both.
        const int mode = strip_stereo_send_mode(st->index, i);
        set_btn(c->l, mode != 2);
        set_btn(c->r, mode != 1);
    }
    edit_groups_show(st->dca, st->dca_count, st->mute, st->mute_count, strip_position(STRIP_INPUT, st->index));
    edit_frame_recolour(st);
}

// Restarting rather than starting makes a burst of changes cost one refresh.
void start_refresh(edit_input_state_t *st) { edit_restart_timer(st->refresh_timer, prepost_cb, 50, nullptr); }

void refresh_rec_source(edit_input_state_t *st)
{
    const ids_t &r = I();
    const int in = track_where(r.rec_src, st->index);
    if (in >= 0) {
        const uint16_t lid = static_cast<uint16_t>(r.rec_in_level + in);
        button_set_text_fmt(st->rec_in_btn, "REC%d\nIN", in + 1);
        // The level word is printed directly as a percent and also drawn as a bar from
        // param_get_percent.
        lv_label_set_text_fmt(st->input_label, "%s\n%d%%", i18n_get_text("INPUT"), static_cast<int>(param_get(lid)));
        box_bar(st->rec_in_box, param_get_percent(lid));
        // Routed: the box can be focused to edit that track's input level.
        clickable(st->rec_in_box, true);
    } else {
        button_set_text(st->rec_in_btn, "REC-\nIN");
        lv_label_set_text_fmt(st->input_label, "%s\n-", i18n_get_text("INPUT"));
        // Not routed: the box takes no touches.
        clickable(st->rec_in_box, false);
    }
    const int out = track_where(r.rec_dst, st->index);
    // The play side needs both a route and a nonzero play switch.
    const bool playing = out >= 0 && param_get(static_cast<uint16_t>(r.rec_play_sw + out)) != 0;
    if (out >= 0 && playing) {
        button_set_text_fmt(st->rec_play_btn, "REC%d\nPLAY", out + 1);
        char t[16];
        std::snprintf(t, sizeof t, "%d%%", static_cast<int>(param_get(static_cast<uint16_t>(r.rec_play_level + out))));
        valuebox_set_value(st->rec_play_box, t);
        clickable(st->rec_play_box, true);
    } else {
        button_set_text(st->rec_play_btn, i18n_get_text("INPUT"));
        char t[32];
        char nb[STRIP_NAME_SIZE];
        std::snprintf(t, sizeof t, "MIC/LINE %s", strip_short_name_to(STRIP_INPUT, st->index, nb, sizeof nb));
        valuebox_set_value(st->rec_play_box, t);
        clickable(st->rec_play_box, false);
        // A focused play box that has just lost its track hands the focus back to the level, so
        // the big fader keeps no target without a word.
        if (ui_btngroup_selected(st->group) == st->rec_play_box) edit_frame_focus_level(st);
    }
    // The PLAY button mirrors the switch, which also undoes a click on an unrouted button.
    widget_set_checked(st->rec_play_btn, out >= 0 && playing);
}

void rec_timer_cb(lv_timer_t *)
{
    edit_input_state_t *st = S();
    if (!st) return;
    edit_stop_timer(st->rec_timer);
    refresh_rec_source(st);
}

void start_rec_refresh(edit_input_state_t *st) { edit_restart_timer(st->rec_timer, rec_timer_cb, 50, nullptr); }

// The meter word packs two signed bytes; half selects the high one.
int8_t meter_byte(uint16_t word, int half) { return static_cast<int8_t>(half ? word >> 8 : word & 0xFF); }

void meter_cb(lv_timer_t *)
{
    edit_input_state_t *st = S();
    if (!st || !link_online) return;
    int half = 0;
    const int id = strip_meter_param(STRIP_INPUT, st->index, &half);
    if (id >= 0) {
        const uint16_t w = param_get(static_cast<uint16_t>(id));
        meterstrip_set_db(st->meter, meter_byte(w, half), 5);
        // A pair's left input shows the partner's level, the other half of the same word, on the
        // right meter.
        if (pair_left(st)) meterstrip_set_db(st->meter_right, meter_byte(w, 1 - half), 5);
        // Asks for a fresh word, which the next tick reads from the store.
        proto_query_param(static_cast<uint16_t>(id));
    }
    int8_t dyn[2] = {0, 0};
    for (int m = 0; m < 2; ++m) {
        int h = 0;
        // Two dynamics meters, chosen by the last argument; for a pair the louder of the word's
        // two halves is shown.
        const int did = strip_input_meter_param(STRIP_INPUT, st->index, &h, m == 0);
        if (did < 0) continue;
        const uint16_t w = param_get(static_cast<uint16_t>(did));
        int8_t v = meter_byte(w, h);
        if (pair_left(st)) v = std::max(v, meter_byte(w, 1 - h));
        dyn[m] = v;
        meterstrip_set_db(st->dyn_meter[m], v, 5);
        proto_query_param(static_cast<uint16_t>(did));
    }
    const double gain = param_get_value(own(st, K().comp_gain));
    // Values 3, -10 and -20 for gain and the two meters give 13 on the 0..40 meter.
    grmeter_set_value(st->gr_bar, static_cast<int32_t>(std::lround(gain + dyn[0] - dyn[1])));
}

void rta_cb(lv_timer_t *)
{
    edit_input_state_t *st = S();
    if (!st) return;
    int32_t levels[EQVIEW_SPECTRUM_BARS] = {};
    // Spectrum only while the RTA word is on and this input is the selected strip; otherwise zero
    // levels are drawn, emptying the display.
    if (param_get(I().rta) != 0 && strip_is_selected(STRIP_INPUT, st->index)) {
        proto_request_spectrum();
        // Each band's status value is turned into a percent; bands beyond either count stay 0.
        for (int b = 0; b < PROTO_BANDS && b < EQVIEW_SPECTRUM_BARS; ++b) levels[b] = strip_meter_percent(proto_status.bands[b]);
    }
    eqview_set_spectrum(st->eq.view, levels, EQVIEW_SPECTRUM_BARS);
}

// ---- handlers ----

void fader_strip_cb(lv_obj_t *, uint8_t code, void *)
{
    edit_input_state_t *st = S();
    if (!st) return;
    // Fader moves write the focused word; other codes act on the input's own words.
    if (code == CHSTRIP_FADER)
        write_level(st);
    else
        edit_strip_key(st->strip, code, STRIP_INPUT, st->index);
}

void bank_strip_cb(lv_obj_t *strip, uint8_t code, void *)
{
    if (edit_input_state_t *st = S()) edit_faders_strip_cb(&st->faders, strip, code);
}

void send_strip_cb(lv_obj_t *strip, uint8_t code, void *)
{
    edit_input_state_t *st = S();
    if (!st) return;
    int slot = -1;
    for (int i = 0; i < st->sends.count; ++i)
        if (st->sends.strips[i] == strip) slot = i;
    // Strips not in the send row stop here, as does any code edit_send_press does not pass on.
    if (slot < 0 || !edit_send_press(st->group, strip, code, edit_input_focus_param)) return;
    const int kind = send_kind(st, slot);
    const uint16_t id = own(st, kind);
    compactstrip_t *c = compactstrip_state(strip);
    switch (code) {
    case COMPACTSTRIP_MUTE: // POS
    case COMPACTSTRIP_SOLO: // PRE
    {
        // POS and PRE clear or set the on flag of the shown word, which may be the partner's, and
        // write it to the own id; the strip is redrawn from the own word at once.
        const uint16_t old = param_get(send_source_id(st, kind));
        edit_guarded_set(&st->guard, id, code == COMPACTSTRIP_SOLO ? pdesc_level_set_on(old) : pdesc_level_clear_on(old));
        show_send(st, slot, param_get(id));
        break;
    }
    case COMPACTSTRIP_FADER:
        // The new level is merged into the shown word's flags.
        param_set(id, edit_send_word(param_get(send_source_id(st, kind)), fader_value(c->fader)));
        break;
    case COMPACTSTRIP_LEFT:
    case COMPACTSTRIP_RIGHT: {
        // Only AUX sends of a pair's left input have L and R.
        if (!pair_left(st) || slot >= st->aux_count) break;
        const int old_mode = strip_stereo_send_mode(st->index, slot);
        const int l = c->l && lv_obj_has_state(c->l, LV_STATE_CHECKED) ? 1 : 0;
        const int r = c->r && lv_obj_has_state(c->r, LV_STATE_CHECKED) ? 1 : 0;
        // The click has already changed the button's checked state, so the states give the new
        // mode: L alone 1, R alone 2, both 3.
        strip_stereo_send_mode_set(st->index, slot, l + 2 * r);
        // Leaving mode 2, where the partner's word was shown, copies that word into the own send
        // so it starts from the value that was shown.
        if (old_mode == 2) param_set(id, param_get(id_of(st->index + 1, kind)));
        break;
    }
    default:
        break;
    }
}

void pan_cb(lv_event_t *e)
{
    edit_input_state_t *st = S();
    if (!st) return;
    // The pan position is turned into a raw word through VALUE_TYPE_PAN.
    param_set(own(st, K().pan), pdesc_value_to_raw(VALUE_TYPE_PAN, pan_value(lv_event_get_target(e))));
}

// A touch on the pan also focuses its box.
void pan_press_cb(lv_event_t *)
{
    edit_input_state_t *st = S();
    // Already selected: nothing is done, so repeated presses do not refocus.
    if (!st || ui_btngroup_selected(st->group) == st->pan_box) return;
    ui_btngroup_select(st->group, st->pan_box);
    edit_input_focus_param(st->group, st->pan_box);
}

void rename_apply(lv_obj_t *, uint16_t, uint8_t, void *, const char *text)
{
    edit_input_state_t *st = S();
    // A cancelled entry (null text) changes nothing.
    if (!st || !text) return;
    edit_rename(STRIP_INPUT, st->index, text, st->vol, st->name_btn, &st->faders);
    char nb[STRIP_NAME_SIZE];
    // Only mono inputs have a channel button to rename.
    if (st->index < st->ch_count) button_set_text(st->ch_btns[st->index], strip_name_to(STRIP_INPUT, st->index, nb, sizeof nb));
}

void long_press_cb(lv_event_t *e)
{
    edit_input_state_t *st = S();
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    // A long press on PAN re-centres it; any other target, the name button or the VOL box, opens
    // the rename.
    if (t == st->pan_box) {
        set_pan(st->index, k_pan_centre);
        return;
    }
    char nb[STRIP_NAME_SIZE];
    // The entry commits on a touch outside, accepts an empty name and opens with the current name.
    textentry_open(rename_apply, nullptr, t, 0, TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK, nullptr,
                   strip_name_to(STRIP_INPUT, st->index, nb, sizeof nb));
}

void ch_btn_cb(lv_event_t *e)
{
    edit_input_state_t *st = S();
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    // Jumps to the editor of the input whose button was pressed.
    for (int i = 0; i < st->ch_count; ++i)
        if (st->ch_btns[i] == t) surface_goto_strip_edit(STRIP_INPUT, i);
}

void ask_phantom(edit_input_state_t *st)
{
    lv_obj_t *visible = ui_pagestack_visible(st->stack);
    // With the question already open return_page is kept; storing it again would point at the
    // question page itself.
    if (visible == st->pages[EDIT_INPUT_CONFIRM]) return;
    st->return_page = visible;
    ui_pagestack_show(st->stack, st->pages[EDIT_INPUT_CONFIRM]);
}

// Off at once; on only after the question.
void phantom_toggle(edit_input_state_t *st)
{
    // Turning phantom power off is written at once.
    if (param_get(own(st, K().phantom)) != 0) {
        param_set(own(st, K().phantom), 0);
    } else {
        // The click has already checked the button; it is unchecked again and lights only when the
        // console echoes the word after YES.
        widget_set_checked(st->phantom, false);
        ask_phantom(st);
    }
}

void answer_phantom(edit_input_state_t *st, bool yes)
{
    if (yes) param_set(own(st, K().phantom), 1);
    // Back to the page shown before the question, through edit_input_show_tab so the big fader and
    // the columns follow; MAIN when none is known.
    const int p = st->return_page ? page_of(st, st->return_page) : EDIT_INPUT_MAIN;
    st->return_page = nullptr;
    edit_input_show_tab(st, p >= 0 ? p : EDIT_INPUT_MAIN);
}

void link_click(edit_input_state_t *st)
{
    // The pair is the even index and the next one, whichever of them is selected: index 5 gives 4
    // and 5.
    const int even = st->index & ~1, odd = even + 1;
    if (strip_input_linked(st->index)) {
        strip_input_link_set(st->index, false);
        // Unlinking centres both pans.
        set_pan(even, k_pan_centre);
        set_pan(odd, k_pan_centre);
    } else {
        copy_channel_input(static_cast<uint8_t>(odd), static_cast<uint8_t>(even));
        // Linking copies between the pair's inputs first, then pans them apart: even hard at 0,
        // odd at 200.
        strip_input_link_set(st->index, true);
        set_pan(even, 0);
        set_pan(odd, 200);
    }
}

void click_cb(lv_event_t *e)
{
    edit_input_state_t *st = S();
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    const kinds_t &k = K();
    // Equaliser buttons are tried first; a click they take ends here.
    if (edit_eq_click(&st->eq, t, STRIP_INPUT, st->index, k.eq_on, k.eq_last, k.hp_code)) return;
    if (t == st->name_btn) {
        lv_area_t a;
        lv_obj_get_coords(t, &a);
        // The colour popup opens at the name button's top-right corner.
        chcolor_popup_open({a.x2, a.y1}, STRIP_INPUT, st->index);
    } else if (t == st->phantom) {
        phantom_toggle(st);
    } else if (t == st->confirm_yes || t == st->confirm_no) {
        answer_phantom(st, t == st->confirm_yes);
    } else if (t == st->phase) {
        toggle(own(st, k.phase));
    } else if (t == st->hiz) {
        const uint16_t id = own(st, k.hiz);
        // HI-Z keeps the word's other bits and sets bit 0 from the button's checked state.
        param_set(id, static_cast<uint16_t>((param_get(id) & ~1u) + (lv_obj_has_state(t, LV_STATE_CHECKED) ? 1 : 0)));
    } else if (t == st->rec_play_btn) {
        const int out = track_where(I().rec_dst, st->index);
        // Without a play route the click only unchecks the button again.
        if (out >= 0)
            toggle(static_cast<uint16_t>(I().rec_play_sw + out));
        else
            widget_set_checked(t, false);
    } else if (t == st->parameters) {
        // Stereo inputs open on the equaliser, mono ones on the main page.
        edit_input_show_tab(st, is_mono(st) ? EDIT_INPUT_MAIN : EDIT_INPUT_EQ);
        edit_frame_focus_level(st);
    } else if (t == st->fader_btn) {
        edit_input_show_tab(st, EDIT_INPUT_BANK);
        edit_frame_focus_level(st);
        edit_faders_fill(&st->faders, strip_position(STRIP_INPUT, st->index));
    } else if (t == st->thumb_eq || t == st->thumb_gate || t == st->thumb_comp) {
        edit_input_show_tab(st, t == st->thumb_eq ? EDIT_INPUT_EQ : t == st->thumb_gate ? EDIT_INPUT_GATE : EDIT_INPUT_COMP);
        edit_frame_focus_level(st);
    } else if (t == st->link_btn) {
        // Link acts only on mono inputs.
        if (is_mono(st)) link_click(st);
    } else if (t == st->copy_btn) {
        edit_input_copy(STRIP_INPUT, st->index);
    } else if (t == st->paste_btn) {
        edit_input_paste(STRIP_INPUT, st->index);
    } else if (t == st->eq.rta) {
        toggle(I().rta);
    } else if (t == st->eq.color) {
        bgcolor_popup_open();
    } else if (t == st->gate_on) {
        toggle(own(st, k.gate_on));
    } else if (t == st->comp_on) {
        toggle(own(st, k.comp_on));
    } else if (t == st->gate_reset) {
        // The reset is given gate_on and gate_hold as its bounds, the compressor's below comp_on
        // and comp_gain.
        edit_reset_kinds(STRIP_INPUT, st->index, k.gate_on, k.gate_hold);
    } else if (t == st->comp_reset) {
        edit_reset_kinds(STRIP_INPUT, st->index, k.comp_on, k.comp_gain);
    } else {
        // A pair's left input passes its partner's position too, so group clicks act on both.
        edit_groups_click(t, st->dca, st->dca_count, st->mute, st->mute_count, strip_position(STRIP_INPUT, st->index),
                          pair_left(st) ? strip_position(STRIP_INPUT, st->index + 1) : -1);
    }
}

int eq_drag_cb(lv_obj_t *view, eqview_handle_t *h, void *)
{
    edit_input_state_t *st = S();
    if (st && h) edit_eq_drag(&st->eq, view, h, STRIP_INPUT, st->index, K().hp_code);
    return 0;
}

// The decay factor nearest to a release time over an attack time.
uint16_t decay_factor(double release, double attack)
{
    static const int factors[] = {2, 4, 6, 8, 16, 32};
    // Nearest of the factors to release over attack, ties kept by the earlier factor; attack 0 or
    // less gives 2. Release 500 and attack 40 give 12.5, which lies 3.5 from 16 and 4.5 from 8, so
    // 16.
    const double want = attack > 0 ? release / attack : factors[0];
    int best = factors[0];
    for (int f : factors)
        if (std::fabs(f - want) < std::fabs(best - want)) best = f;
    return static_cast<uint16_t>(best);
}

void dyn_drag_cb(lv_event_t *e)
{
    edit_input_state_t *st = S();
    if (!st) return;
    lv_obj_t *g = lv_event_get_target(e);
    const kinds_t &k = K();
    if (g == st->comp || g == st->thumb_comp) {
        // Compressor graphs write threshold and ratio only.
        const double thr = compgraph_threshold(g), ratio = compgraph_ratio(g);
        param_set(own(st, k.comp_thr), pdesc_value_to_raw(VALUE_TYPE_COMP_THRESHOLD, thr));
        param_set(own(st, k.ratio), pdesc_value_to_raw(VALUE_TYPE_COMP_RATIO, ratio));
        return;
    }
    // Read everything first: each write's echo redraws the graph.
    const float thr = gategraph_threshold(g);
    const int32_t release = gategraph_release(g);
    const int32_t attack = std::clamp<int32_t>(gategraph_attack(g), 3, 200);
    // Attack is clamped to 3..200 and hold rounded to the nearest 50 within 0..2000: 1234 gives
    // 1250, 2040 gives 2000.
    const int32_t hold = std::clamp<int32_t>((gategraph_hold(g) + 25) / 50 * 50, 0, 2000);
    param_set(own(st, k.gate_thr), pdesc_value_to_raw(VALUE_TYPE_GATE_THRESHOLD, thr));
    param_set(own(st, k.gate_att), static_cast<uint16_t>(attack));
    param_set(own(st, k.gate_hold), static_cast<uint16_t>(hold));
    // Decay is stored as a factor of the attack; show_dyn_gate multiplies it back.
    param_set(own(st, k.gate_dec), decay_factor(release, attack));
}

// ---- building ----

lv_obj_t *text_btn(lv_obj_t *parent, const char *text, lv_coord_t w, lv_coord_t h, bool checkable)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_size(b, w, h);
    button_set_text(b, text);
    if (checkable) lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    // Every text button reports short clicks to click_cb; checkable ones keep their own checked
    // state, which click_cb reads.
    lv_obj_add_event_cb(b, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    return b;
}

lv_obj_t *vbox(lv_obj_t *parent, const char *title, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t *b = valuebox_create(parent);
    lv_obj_set_size(b, w, h);
    valuebox_set_title(b, title);
    return b;
}

lv_obj_t *label(lv_obj_t *parent, const char *text, int size)
{
    lv_obj_t *l = lv_label_create(parent);
    look_white_text(l);
    lv_obj_set_style_text_font(l, app_font_get(size, false), 0);
    lv_obj_set_style_text_align(l, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_text(l, text);
    return l;
}

lv_obj_t *page_box(lv_obj_t *stack)
{
    lv_obj_t *p = lv_obj_create(stack);
    ui_style_box(p, lv_pct(100), lv_pct(100), 6, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_clear_flag(p, LV_OBJ_FLAG_SCROLLABLE);
    // The page joins the stack as it is made.
    ui_pagestack_add(stack, p);
    return p;
}

// A page with its content on the left and the big fader's slot on the right.
lv_obj_t *detail_page(edit_input_state_t *st, int page)
{
    lv_obj_t *p = page_box(st->stack);
    ui_style_flex(p, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 6);
    lv_obj_t *content = look_box(p, 0, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_grow(content, 1);
    lv_obj_set_style_pad_gap(content, 6, 0);
    // Each detail page gets a slot at its right, where edit_input_show_tab puts the big fader.
    st->slots[page] = look_box(p, LV_SIZE_CONTENT, lv_pct(100), LV_FLEX_FLOW_ROW);
    st->pages[page] = p;
    return content;
}

lv_obj_t *arrow(lv_obj_t *parent)
{
    lv_obj_t *img = lv_img_create(parent);
    lv_img_set_src(img, res_path("res/common/img_arrow_right.png"));
    return img;
}

void build_main_page(edit_input_state_t *st)
{
    lv_obj_t *p = page_box(st->stack);
    ui_style_flex(p, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 10);
    st->pages[EDIT_INPUT_MAIN] = p;
    // The main page has no slot: the big fader stays in fader_home there.
    st->slots[EDIT_INPUT_MAIN] = nullptr;

    lv_obj_t *row = look_box(p, lv_pct(100), 80, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(row, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(row, 8, 0);
    st->name_btn = button_create(row);
    lv_obj_set_size(st->name_btn, 110, 70);
    button_set_text(st->name_btn, "CHx");
    edit_text_scrolls(st->name_btn);
    lv_obj_add_event_cb(st->name_btn, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_add_event_cb(st->name_btn, long_press_cb, LV_EVENT_LONG_PRESSED, nullptr);

    st->rec_in_box = vbox(row, "", 90, 70);
    st->input_label = label(valuebox_state(st->rec_in_box)->panel, "INPUT\n50%", 16);
    lv_obj_center(st->input_label);
    arrow(row);
    st->rec_in_btn = button_create(row);
    lv_obj_set_size(st->rec_in_btn, 90, 70);
    button_set_text(st->rec_in_btn, "REC1\nIN");
    // The REC IN button is display only: lit and not clickable.
    lv_obj_add_state(st->rec_in_btn, LV_STATE_CHECKED);
    lv_obj_clear_flag(st->rec_in_btn, LV_OBJ_FLAG_CLICKABLE);
    st->rec_play_btn = text_btn(row, "REC1\nPLAY", 90, 70, true);
    arrow(row);
    st->rec_play_box = vbox(row, i18n_get_text("INPUT"), 110, 70);
    valuebox_set_value(st->rec_play_box, "50%");
    arrow(row);
    label(row, "GAIN", 16);

    lv_obj_t *boxes = look_box(p, lv_pct(100), 90, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(boxes, 8, 0);
    st->gain = vbox(boxes, "GAIN", 100, 80);
    st->delay = vbox(boxes, "DELAY", 100, 80);
    // DELAY is built and focusable but hidden.
    widget_show(st->delay, false);
    st->phase = vbox(boxes, "PHASE", 100, 80);
    lv_obj_add_event_cb(st->phase, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    st->phase_img = lv_img_create(valuebox_state(st->phase)->panel);
    lv_img_set_src(st->phase_img, res_path("res/common/img_phase_positive.png"));
    lv_obj_center(st->phase_img);
    st->phantom = text_btn(boxes, "48v", 100, 80, true);
    button_set_scheme(st->phantom, 1);
    st->hiz = text_btn(boxes, "HI-Z", 100, 80, true);
    st->pan_box = vbox(boxes, "PAN", 220, 80);
    st->pan = pan_create(valuebox_state(st->pan_box)->panel);
    lv_obj_set_size(st->pan, lv_pct(90), 36);
    lv_obj_center(st->pan);
    lv_obj_add_event_cb(st->pan, pan_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    lv_obj_add_event_cb(st->pan, pan_press_cb, LV_EVENT_PRESSED, nullptr);
    lv_obj_add_event_cb(st->pan_box, long_press_cb, LV_EVENT_LONG_PRESSED, nullptr);

    lv_obj_t *thumbs = look_box(p, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(thumbs, 1);
    lv_obj_set_style_pad_gap(thumbs, 8, 0);
    const char *titles[3] = {"PEQ", "GATE", "COMP"};
    lv_obj_t *cols[3];
    for (int i = 0; i < 3; ++i) {
        cols[i] = look_box(thumbs, 0, lv_pct(100), LV_FLEX_FLOW_COLUMN);
        // The equaliser thumbnail gets twice the width of the gate and compressor ones.
        lv_obj_set_flex_grow(cols[i], i == 0 ? 2 : 1);
        lv_obj_set_flex_align(cols[i], LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
        label(cols[i], titles[i], 16);
    }
    st->thumb_eq = eqview_create(cols[0], nullptr, 0, nullptr, 0);
    eqview_set_compact(st->thumb_eq, true);
    st->thumb_gate = gategraph_create(cols[1], nullptr, 0, nullptr, 0);
    gategraph_set_compact(st->thumb_gate, true);
    st->thumb_comp = compgraph_create(cols[2], nullptr, 0, nullptr, 0);
    compgraph_set_compact(st->thumb_comp, true);
    for (lv_obj_t *t : {st->thumb_eq, st->thumb_gate, st->thumb_comp}) {
        lv_obj_set_width(t, lv_pct(100));
        lv_obj_set_flex_grow(t, 1);
        lv_obj_add_flag(t, LV_OBJ_FLAG_CLICKABLE);
        lv_obj_add_event_cb(t, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    }
    // Thumbnails are click targets, not drag targets.
    lv_obj_clear_flag(st->thumb_eq, LV_OBJ_FLAG_SCROLLABLE);
    // The thumbnail's handles are made in the same order as the equaliser page's, so
    // show_own_param reaches both through eqview_lowcut, eqview_highcut and eqview_band.
    eqview_add_lowcut(st->thumb_eq, 20, 0);
    eqview_add_highcut(st->thumb_eq, 20000, 0);
    for (int b = 0; b < 4; ++b) eqview_add_band(st->thumb_eq, 400, 0, 1);
}

void build_eq_page(edit_input_state_t *st)
{
    lv_obj_t *c = detail_page(st, EDIT_INPUT_EQ);
    lv_obj_t *top = look_box(c, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(top, 1);
    lv_obj_set_style_pad_gap(top, 6, 0);
    edit_eq_page_t &eq = st->eq;
    eq.page = st->pages[EDIT_INPUT_EQ];
    // Four bands, the count the edit_eq_* helpers iterate.
    eq.bands = 4;
    eq.view = eqview_create(top, nullptr, 0, nullptr, 0);
    lv_obj_set_height(eq.view, lv_pct(100));
    lv_obj_set_flex_grow(eq.view, 1);
    eqview_add_lowcut(eq.view, 20, 0);
    eqview_add_highcut(eq.view, 20000, 0);
    for (int b = 0; b < eq.bands; ++b) eqview_add_band(eq.view, 400, 0, 1);
    eqview_set_callback(eq.view, eq_drag_cb, nullptr);
    lv_obj_t *btns = look_box(top, 110, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(btns, 6, 0);
    // Four of them beside the view under the navigation bar.
    constexpr lv_coord_t h = 40;
    eq.bypass = text_btn(btns, "BYPASS", 110, h, true);
    button_set_scheme(eq.bypass, 2);
    eq.reset = text_btn(btns, "RESET", 110, h, false);
    eq.rta = text_btn(btns, "RTA", 110, h, true);
    eq.color = text_btn(btns, "COLOR", 110, h, false);
    // RTA and COLOR appear only when edit_colour_row() holds.
    widget_show(eq.rta, edit_colour_row());
    widget_show(eq.color, edit_colour_row());

    lv_obj_t *grid = look_box(c, lv_pct(100), 200, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(grid, 4, 0);
    const char *cols[6] = {"HP", "LP", "LOW", "L MID", "H MID", "HIGH"};
    for (int i = 0; i < 6; ++i) {
        lv_obj_t *col = look_box(grid, 0, lv_pct(100), LV_FLEX_FLOW_COLUMN);
        lv_obj_set_flex_grow(col, 1);
        lv_obj_set_style_pad_gap(col, 4, 0);
        lv_obj_set_flex_align(col, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
        label(col, cols[i], 16);
        // The first two columns are the filters, with frequency, type and slope; the other four
        // are bands 0..3.
        if (i < 2) {
            lv_obj_t *f = vbox(col, "FREQ", lv_pct(100), 54);
            valuebox_set_value(f, "400Hz");
            lv_obj_t *type = text_btn(col, "BUTTER\nWORTH", lv_pct(100), 54, false);
            lv_obj_set_style_text_font(type, app_font_get(12, false), 0);
            lv_obj_t *slope = text_btn(col, "12dB", lv_pct(100), 54, false);
            (i == 0 ? eq.hp_freq : eq.lp_freq) = f;
            (i == 0 ? eq.hp_filter : eq.lp_filter) = type;
            (i == 0 ? eq.hp_slope : eq.lp_slope) = slope;
        } else {
            const int b = i - 2;
            eq.freq[b] = vbox(col, "FREQ", lv_pct(100), 54);
            valuebox_set_value(eq.freq[b], "400Hz");
            eq.gain[b] = vbox(col, "GAIN", lv_pct(100), 54);
            valuebox_set_value(eq.gain[b], "0.0dB");
            eq.q[b] = vbox(col, "Q", lv_pct(100), 54);
            valuebox_set_value(eq.q[b], "1.00");
        }
    }
}

lv_obj_t *dyn_header(lv_obj_t *c, lv_obj_t **graph, bool gate)
{
    lv_obj_t *top = look_box(c, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(top, 1);
    lv_obj_set_style_pad_gap(top, 8, 0);
    *graph = gate ? gategraph_create(top, nullptr, 0, nullptr, 0) : compgraph_create(top, nullptr, 0, nullptr, 0);
    lv_obj_set_size(*graph, 380, lv_pct(100));
    // Dragging either graph writes its words through dyn_drag_cb.
    lv_obj_add_event_cb(*graph, dyn_drag_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    lv_obj_t *btns = look_box(top, 110, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(btns, 6, 0);
    return btns;
}

void build_gate_page(edit_input_state_t *st)
{
    lv_obj_t *c = detail_page(st, EDIT_INPUT_GATE);
    lv_obj_t *btns = dyn_header(c, &st->gate, true);
    st->gate_on = text_btn(btns, "OFF", 110, 50, true);
    button_set_scheme(st->gate_on, 3);
    st->gate_reset = text_btn(btns, "RESET", 110, 50, false);
    lv_obj_t *row = look_box(c, lv_pct(100), 90, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(row, 8, 0);
    st->gate_thr = vbox(row, "THRESHOLD", 130, 80);
    st->gate_att = vbox(row, "ATTACK", 130, 80);
    st->gate_dec = vbox(row, "DECAY", 130, 80);
    st->gate_hold = vbox(row, "HOLD", 130, 80);
}

void build_comp_page(edit_input_state_t *st)
{
    lv_obj_t *c = detail_page(st, EDIT_INPUT_COMP);
    lv_obj_t *btns = dyn_header(c, &st->comp, false);
    st->comp_on = text_btn(btns, "OFF", 110, 50, true);
    button_set_scheme(st->comp_on, 3);
    st->comp_reset = text_btn(btns, "RESET", 110, 50, false);
    // The meters sit in the header row, beside the buttons.
    lv_obj_t *meters = look_box(lv_obj_get_parent(btns), LV_SIZE_CONTENT, lv_pct(100), LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(meters, 4, 0);
    for (int m = 0; m < 2; ++m) {
        st->dyn_meter[m] = meterstrip_create(meters);
        lv_obj_set_height(st->dyn_meter[m], lv_pct(100));
        meterstrip_show_scale(st->dyn_meter[m], m == 0);
    }
    st->gr_bar = grmeter_create(meters);
    lv_obj_set_size(st->gr_bar, 14, lv_pct(100));
    // Range 0..40, starting at 0.
    grmeter_set_range(st->gr_bar, 0, 40);
    grmeter_set_value(st->gr_bar, 0);
    lv_obj_t *row = look_box(c, lv_pct(100), 90, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(row, 8, 0);
    st->comp_gain = vbox(row, "GAIN", 110, 80);
    st->comp_thr = vbox(row, "THRESHOLD", 110, 80);
    st->comp_ratio = vbox(row, "RATIO", 110, 80);
    st->comp_att = vbox(row, "ATTACK", 110, 80);
    st->comp_rel = vbox(row, "RELEASE", 110, 80);
}

void build_bank_page(edit_input_state_t *st)
{
    lv_obj_t *p = page_box(st->stack);
    ui_style_flex(p, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 4);
    st->pages[EDIT_INPUT_BANK] = p;
    edit_faders_t &f = st->faders;
    f.page = p;
    f.guarded_id = -1;
    f.last_type = STRIP_DCA;
    f.held_stays = true;
    f.keep_flags = true;
    // One channel strip per fader of the largest layer, labelled CHn at first.
    for (int i = 0; i < f.count; ++i) {
        lv_obj_t *s = chstrip_create(p);
        lv_obj_set_style_pad_all(s, 4, 0);
        lv_obj_set_height(s, lv_pct(100));
        lv_obj_set_flex_grow(s, 1);
        chstrip_set_name_fmt(s, "CH%d", i + 1);
        fader_set_knob(chstrip_state(s)->fader, res_path("res/common/img_slider_normal.png"));
        widget_set_callback(s, bank_strip_cb, nullptr);
        f.strips[i] = s;
    }
}

void build_confirm_page(edit_input_state_t *st)
{
    lv_obj_t *p = page_box(st->stack);
    st->pages[EDIT_INPUT_CONFIRM] = p;
    lv_obj_t *panel = lv_obj_create(p);
    ui_style_box(panel, lv_pct(70), lv_pct(50), 8, LV_OPA_COVER, look::confirm_panel, 4, 1);
    lv_obj_center(panel);
    ui_style_flex(panel, LV_FLEX_FLOW_ROW_WRAP, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 48);
    lv_obj_t *l = label(panel, i18n_get_text("Are you sure to turn on the phantom power?"), 24);
    lv_obj_set_width(l, lv_pct(100));
    st->confirm_no = text_btn(panel, i18n_get_text("NO"), 120, 60, false);
    st->confirm_yes = text_btn(panel, i18n_get_text("YES"), 120, 60, false);
    // NO starts a new flex track below the question.
    lv_obj_add_flag(st->confirm_no, LV_OBJ_FLAG_FLEX_IN_NEW_TRACK);
}

void build_fader(edit_input_state_t *st, lv_obj_t *parent)
{
    st->fader_home = look_box(parent, LV_SIZE_CONTENT, lv_pct(100), LV_FLEX_FLOW_ROW);
    // fader_home sits in the root row; fader_col inside it is what edit_input_show_tab moves
    // between home and page slots.
    st->fader_col = look_box(st->fader_home, 150, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(st->fader_col, 4, 0);
    st->vol = vbox(st->fader_col, "CH1", lv_pct(100), 64);
    lv_obj_add_event_cb(st->vol, long_press_cb, LV_EVENT_LONG_PRESSED, nullptr);
    lv_obj_t *row = look_box(st->fader_col, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(row, 1);
    lv_obj_set_style_pad_gap(row, 2, 0);
    st->strip = chstrip_create(row);
    lv_obj_set_style_pad_all(st->strip, 4, 0);
    lv_obj_set_height(st->strip, lv_pct(100));
    lv_obj_set_flex_grow(st->strip, 1);
    chstrip_set_name(st->strip, "");
    chstrip_t *s = chstrip_state(st->strip);
    // The strip's own fader is the big fader.
    st->fader = s->fader;
    fader_set_knob(st->fader, res_path("res/common/img_slider_normal.png"));
    widget_set_callback(st->strip, fader_strip_cb, nullptr);
    for (lv_obj_t **m : {&st->meter, &st->meter_right}) {
        *m = meterstrip_create(row);
        lv_obj_set_height(*m, lv_pct(100));
        meterstrip_show_scale(*m, false);
    }
}

void build_group_column(edit_input_state_t *st, lv_obj_t *parent)
{
    lv_obj_t *col = lv_obj_create(parent);
    ui_style_box(col, 130, lv_pct(100), 6, LV_OPA_COVER, look::group_col, 4, 0);
    ui_style_flex(col, LV_FLEX_FLOW_ROW_WRAP, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 4);
    lv_obj_clear_flag(col, LV_OBJ_FLAG_SCROLLABLE);
    auto title = [&](const char *text) {
        lv_obj_t *l = label(col, text, 14);
        lv_obj_set_width(l, lv_pct(100));
        return l;
    };
    auto numbered = [&](lv_obj_t **out, int n) {
        for (int i = 0; i < n; ++i) {
            char t[12];
            std::snprintf(t, sizeof t, "%d", i + 1);
            out[i] = text_btn(col, t, 54, 36, true);
            button_set_scheme(out[i], 2);
        }
    };
    title("DCA GROUP");
    // Group button counts are capped by EDIT_MAX_DCAS and EDIT_MAX_MUTES.
    st->dca_count = std::min<int>(strip_layout().family->dcas, EDIT_MAX_DCAS);
    numbered(st->dca, st->dca_count);
    title("MUTE GROUP");
    st->mute_count = std::min<int>(strip_layout().family->mute_groups, EDIT_MAX_MUTES);
    numbered(st->mute, st->mute_count);
    st->link_label = title("LINK");
    st->link_btn = text_btn(col, "CH1&2", lv_pct(100), 36, true);
    lv_obj_set_style_text_font(st->link_btn, app_font_get(14, false), 0);
    auto picture = [&](const char *text, const char *path, lv_obj_t **lab) {
        *lab = title(text);
        lv_obj_t *b = text_btn(col, "", lv_pct(100), 44, false);
        lv_obj_t *img = lv_img_create(b);
        lv_img_set_src(img, res_path(path));
        lv_obj_center(img);
        return b;
    };
    st->copy_btn = picture("COPY", "res/setting/png_icon_copy.png", &st->copy_label);
    st->paste_btn = picture("PASTE", "res/setting/png_icon_paste.png", &st->paste_label);
    st->select_label = title("SELECT");
    st->parameters = text_btn(col, "PARAMETERS", lv_pct(100), 40, true);
    st->fader_btn = text_btn(col, "FADER", lv_pct(100), 40, true);
    lv_obj_set_style_text_font(st->parameters, app_font_get(14, false), 0);
    lv_obj_add_state(st->parameters, LV_STATE_CHECKED);
}

void build_sends(edit_input_state_t *st, lv_obj_t *parent)
{
    edit_sends_t &sends = st->sends;
    sends.area = look_box(parent, lv_pct(100), 250, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(sends.area, 3, 0);
    sends.guarded_id = -1;
    const auto *fam = strip_layout().family;
    // At most 14 AUX strips; with the effect sends and the two mains the total is capped at
    // EDIT_INPUT_MAX_SENDS.
    st->aux_count = std::min<int>(fam->aux, 14);
    st->fx_count = fam->fx;
    sends.count = std::min(st->aux_count + st->fx_count + 2, EDIT_INPUT_MAX_SENDS);
    for (int i = 0; i < sends.count; ++i) {
        lv_obj_t *s = compactstrip_create(sends.area);
        lv_obj_set_height(s, lv_pct(100));
        // Zero width with flex grow 1 gives every strip an equal share of the row.
        lv_obj_set_width(s, 0);
        lv_obj_set_flex_grow(s, 1);
        lv_obj_set_style_pad_all(s, 2, 0);
        lv_obj_set_style_text_font(s, app_font_get(12, false), 0);
        compactstrip_t *c = compactstrip_state(s);
        // "-119.9" on one line in a twentieth of the row: the strip's
        // smaller font, and a pixel less padding at the sides.
        lv_obj_set_style_text_font(c->level, app_font_get(12, false), 0);
        lv_obj_set_style_pad_hor(s, 1, 0);
        button_set_text(c->m, "POS");
        button_set_text(c->s, "PRE");
        fader_set_table(c->fader, 1);
        fader_set_scale(c->fader, false, 3, 2);
        int type = 0, index = 0;
        send_bus(st, i, &type, &index);
        edit_strip_ref_set(s, type, index);
        widget_set_callback(s, send_strip_cb, nullptr);
        sends.strips[i] = s;
    }
}

void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<edit_input_state_t *>(lv_event_get_user_data(e));
    // Timers are stopped before the state they read is freed.
    for (lv_timer_t **t : {&st->rta_timer, &st->refresh_timer, &st->rec_timer}) edit_stop_timer(*t);
    ui_btngroup_free(st->ch_group);
    edit_frame_free(st);
    if (edit_input_state == st) edit_input_state = nullptr;
    delete st;
}

void edit_input_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) edit_input_state_t{};
    if (!st) return;
    // At least one bank fader, even when every layer is empty.
    st->faders.count = std::max(strip_layer_max_size(), 1);
    st->faders.map_size = strip_layout().family->positions;
    st->faders.strips = new (std::nothrow) lv_obj_t *[static_cast<size_t>(st->faders.count)]();
    st->faders.map = new (std::nothrow) uint8_t[static_cast<size_t>(st->faders.map_size)];
    st->sends.strips = new (std::nothrow) lv_obj_t *[EDIT_INPUT_MAX_SENDS]();
    // If any allocation fails, edit_frame_free gets the partly built state, then it is deleted and
    // no editor exists.
    if (!st->faders.strips || !st->faders.map || !st->sends.strips) {
        edit_frame_free(st);
        delete st;
        return;
    }
    // 0xFF marks positions with no bank strip; edit_input_bank_of returns -1 for them.
    std::memset(st->faders.map, 0xFF, static_cast<size_t>(st->faders.map_size));
    st->ops = &k_ops;
    st->root = obj;
    st->type = STRIP_INPUT;
    st->level_kind = pdesc_numbering().kind_fader;
    st->focus = EDIT_NO_FOCUS;
    // Set before building, since callbacks can run while widgets are made.
    edit_input_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 4, LV_OPA_COVER, look::page_bg, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 4);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);

    st->ch_col = look_box(obj, 64, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(st->ch_col, 2, 0);
    lv_obj_add_flag(st->ch_col, LV_OBJ_FLAG_SCROLLABLE);
    // One button per mono input, capped by EDIT_INPUT_MAX_CH; hidden inputs' buttons are hidden.
    st->ch_count = std::min<int>(strip_layout().mono_inputs, EDIT_INPUT_MAX_CH);
    for (int i = 0; i < st->ch_count; ++i) {
        lv_obj_t *b = button_create(st->ch_col);
        // 16 of them fit whole beside the page under the navigation bar.
        lv_obj_set_size(b, lv_pct(100), 38);
        button_set_text_fmt(b, "CH%d", i + 1);
        lv_obj_set_style_text_font(b, app_font_get(14, false), 0);
        edit_text_scrolls(b);
        lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
        lv_obj_add_event_cb(b, ch_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
        widget_show(b, !strip_is_hidden(STRIP_INPUT, i));
        st->ch_btns[i] = b;
    }
    st->ch_group = ui_btngroup_create(st->ch_btns, static_cast<uint32_t>(st->ch_count));

    lv_obj_t *middle = look_box(obj, 0, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_grow(middle, 1);
    lv_obj_set_style_pad_gap(middle, 4, 0);
    st->stack = ui_pagestack_create(middle);
    lv_obj_set_width(st->stack, lv_pct(100));
    lv_obj_set_flex_grow(st->stack, 1);
    build_main_page(st);
    build_eq_page(st);
    build_gate_page(st);
    build_comp_page(st);
    build_bank_page(st);
    build_confirm_page(st);
    build_sends(st, middle);
    build_fader(st, obj);
    build_group_column(st, obj);

    // The focusable controls and what each edits.
    const kinds_t &k = K();
    // Boxes are entered first and send strips last; the group made below relies on that order.
    add_focus(st, st->vol, EDIT_FOCUS_KIND, k.level);
    add_focus(st, st->gain, EDIT_FOCUS_KIND, k.gain);
    add_focus(st, st->delay, EDIT_FOCUS_KIND, k.delay);
    add_focus(st, st->pan_box, EDIT_FOCUS_KIND, k.pan);
    add_focus(st, st->eq.hp_freq, EDIT_FOCUS_KIND, k.hp);
    add_focus(st, st->eq.lp_freq, EDIT_FOCUS_KIND, k.lp);
    add_focus(st, st->gate_thr, EDIT_FOCUS_KIND, k.gate_thr);
    add_focus(st, st->gate_att, EDIT_FOCUS_KIND, k.gate_att);
    add_focus(st, st->gate_dec, EDIT_FOCUS_KIND, k.gate_dec);
    add_focus(st, st->gate_hold, EDIT_FOCUS_KIND, k.gate_hold);
    add_focus(st, st->rec_in_box, EDIT_FOCUS_REC_IN, 0);
    add_focus(st, st->rec_play_box, EDIT_FOCUS_REC_PLAY, 0);
    for (int b = 0; b < 4; ++b) {
        // Band b's kinds: band + 4b is its switch, + 1 frequency, + 2 gain, + 3 Q.
        add_focus(st, st->eq.freq[b], EDIT_FOCUS_KIND, k.band + 4 * b + 1);
        add_focus(st, st->eq.gain[b], EDIT_FOCUS_KIND, k.band + 4 * b + 2);
        add_focus(st, st->eq.q[b], EDIT_FOCUS_KIND, k.band + 4 * b + 3);
    }
    add_focus(st, st->comp_gain, EDIT_FOCUS_KIND, k.comp_gain);
    add_focus(st, st->comp_thr, EDIT_FOCUS_KIND, k.comp_thr);
    add_focus(st, st->comp_ratio, EDIT_FOCUS_KIND, k.ratio);
    add_focus(st, st->comp_att, EDIT_FOCUS_KIND, k.comp_att);
    add_focus(st, st->comp_rel, EDIT_FOCUS_KIND, k.comp_rel);
    for (int i = 0; i < st->sends.count; ++i) add_focus(st, st->sends.strips[i], EDIT_FOCUS_KIND, send_kind(st, i));
    // 29 fixed entries: six single boxes, four gate, two record, twelve band and five compressor
    // boxes, plus one per send.
    static_assert(EDIT_INPUT_MAX_FOCUS >= 29 + EDIT_INPUT_MAX_SENDS, "every focusable control has a focus entry");
    lv_obj_t *objs[EDIT_INPUT_MAX_FOCUS];
    for (int i = 0; i < st->focus_count; ++i) objs[i] = st->focusable[i].obj;
    // Send strips join the group through their own callback (their children
    // take the clicks).
    const int boxes = st->focus_count - st->sends.count;
    // Only the first focus_count - sends.count entries, the boxes, join the group.
    st->group = ui_btngroup_create(objs, static_cast<uint32_t>(boxes));
    ui_btngroup_set_callback(st->group, edit_input_focus_param);

    // Starts on the main page with the level focused.
    edit_input_show_tab(st, EDIT_INPUT_MAIN);
    edit_frame_focus_level(st);
}

void edit_input_on_leave(lv_obj_t *)
{
    edit_input_state_t *st = S();
    if (!st) return;
    edit_stop_timer(st->meter_timer);
    // Stopping the RTA also hides the spectrum.
    edit_input_stop_rta();
}

void replay(edit_input_state_t *st)
{
    const kinds_t &k = K();
    const pdesc_block_t &blk = pdesc_numbering().input;
    const bool left = pair_left(st);
    // Every kind of the input block goes through view_notify_param so each control redraws from
    // the store; a pair's left input takes the main right send from its partner.
    for (int kind = blk.first_kind; kind <= blk.last_kind; ++kind) {
        if (left && kind == k.main + 1)
            view_notify_param(id_of(st->index + 1, kind));
        else
            view_notify_param(own(st, kind));
    }
    if (left)
        for (int a = 0; a < st->aux_count; ++a) view_notify_param(id_of(st->index + 1, k.aux + a));
    const auto *fam = strip_layout().family;
    // Then DCA and mute membership, the pair mode words (two per pair), link, RTA, colour and all
    // record words.
    for (int d = 0; d < st->dca_count; ++d) view_notify_param(pdesc_param_id(STRIP_DCA, d, fam->dca_member_kind));
    for (int g = 0; g < st->mute_count; ++g) view_notify_param(pdesc_param_id(STRIP_MUTE_GROUP, g, fam->mute_member_kind));
    const strip_layout_t &l = strip_layout();
    for (int p = 0; p < l.pair_count; ++p) {
        view_notify_param(l.pairs[p].mode_word);
        view_notify_param(static_cast<uint16_t>(l.pairs[p].mode_word + 1));
    }
    view_notify_param(fam->link_input_id);
    view_notify_param(I().rta);
    view_notify_param(I().rta_colour);
    view_notify_param(chcolor_param_id(strip_position(STRIP_INPUT, st->index)));
    for (uint16_t id = I().rec_src; id < I().rec_play_sw + I().tracks; ++id) view_notify_param(id);
    // Sends' L/R buttons and the group buttons are redrawn 50 ms later.
    start_refresh(st);
}

void edit_input_on_select(lv_obj_t *, int32_t index)
{
    edit_input_state_t *st = S();
    if (!st || index < 0 || index >= strip_layout().family->inputs) return;
    st->index = index;
    // A phantom question open when another input is chosen is dropped, and the page before it
    // returns with its fader placement.
    if (st->return_page) {
        ui_pagestack_show(st->stack, st->return_page);
        st->return_page = nullptr;
        const int p = page_of(st, ui_pagestack_visible(st->stack));
        edit_input_show_tab(st, p >= 0 ? p : EDIT_INPUT_MAIN);
    }
    char nb[STRIP_NAME_SIZE];
    const char *name = strip_name_to(STRIP_INPUT, index, nb, sizeof nb);
    edit_name_show(st->vol, st->name_btn, name);
    for (int i = 0; i < st->ch_count; ++i) button_set_text(st->ch_btns[i], strip_name_to(STRIP_INPUT, i, nb, sizeof nb));
    for (int i = 0; i < st->sends.count; ++i) {
        int type = 0, bus = 0;
        if (edit_strip_ref(st->sends.strips[i], &type, &bus))
            compactstrip_set_name(st->sends.strips[i], strip_name_to(type, bus, nb, sizeof nb));
    }
    // HI-Z is shown only on the first two inputs.
    widget_show(st->hiz, index <= 1);
    const bool mono = is_mono(st);
    for (lv_obj_t *o :
         {st->phantom, st->gain, st->link_label, st->link_btn, st->copy_label, st->copy_btn, st->paste_label, st->paste_btn})
        widget_show(o, mono);
    // The whole record row follows the mono controls.
    widget_show(lv_obj_get_parent(st->rec_in_box), mono);
    if (mono) {
        const int even = index & ~1;
        // The link button names the pair by display numbers; index 5 names the pair of indices 4
        // and 5.
        button_set_text_fmt(st->link_btn, "CH%d&%d", strip_display_index(STRIP_INPUT, even) + 1,
                            strip_display_index(STRIP_INPUT, even + 1) + 1);
        ui_btngroup_select(st->ch_group, st->ch_btns[index]);
    } else {
        ui_btngroup_select(st->ch_group, nullptr);
    }
    widget_show(st->meter_right, pair_left(st));
    edit_frame_focus_level(st);
    // Bank faders are refilled only while shown; the FADER button fills them when it opens the
    // page.
    if (ui_pagestack_visible(st->stack) == st->pages[EDIT_INPUT_BANK])
        edit_faders_fill(&st->faders, strip_position(STRIP_INPUT, index));
    edit_frame_recolour(st);
    refresh_rec_source(st);
    replay(st);
    if (!st->meter_timer) st->meter_timer = lv_timer_create(meter_cb, 50, nullptr);
    // The spectrum runs only with the colour row: this input is selected and the 70 ms RTA timer
    // made once.
    if (edit_colour_row()) {
        strip_select(STRIP_INPUT, index);
        eqview_set_spectrum_visible(st->eq.view, true);
        if (!st->rta_timer) st->rta_timer = lv_timer_create(rta_cb, 70, nullptr);
    }
}

void show_dyn_gate(edit_input_state_t *st)
{
    const kinds_t &k = K();
    const float thr = static_cast<float>(param_get_value(own(st, k.gate_thr)));
    const auto att = static_cast<int32_t>(param_get_value(own(st, k.gate_att)));
    const auto hold = static_cast<int32_t>(param_get_value(own(st, k.gate_hold)));
    // Release is attack times the decay factor: attack 50 with factor 6 draws 300.
    const auto rel = static_cast<int32_t>(att * param_get_value(own(st, k.gate_dec)));
    for (lv_obj_t *g : {st->gate, st->thumb_gate}) {
        gategraph_set_threshold(g, thr);
        gategraph_set_attack(g, att);
        gategraph_set_hold(g, hold);
        gategraph_set_release(g, rel);
    }
}

void show_dyn_comp(edit_input_state_t *st)
{
    const kinds_t &k = K();
    for (lv_obj_t *g : {st->comp, st->thumb_comp}) {
        compgraph_set_threshold(g, param_get_value(own(st, k.comp_thr)));
        compgraph_set_ratio(g, param_get_value(own(st, k.ratio)));
        compgraph_set_gain(g, param_get_value(own(st, k.comp_gain)));
    }
}

void show_filter_buttons(lv_obj_t *type_btn, lv_obj_t *slope_btn, uint16_t id)
{
    char tb[PDESC_TEXT_SIZE];
    const char *t = param_format_to(id, tb, sizeof tb);
    char type_text[24], slope_text[24];
    std::snprintf(type_text, sizeof type_text, "%s", t);
    // The formatted text holds type and slope as two strings one after the other, split at the
    // first NUL; each is copied into 24 characters, cut if longer.
    std::snprintf(slope_text, sizeof slope_text, "%s", t + std::strlen(t) + 1);
    button_set_text(type_btn, i18n_get_text(type_text));
    button_set_text(slope_btn, slope_text);
}

void show_own_param(edit_input_state_t *st, int kind, uint16_t id, uint16_t value)
{
    char tb[PDESC_TEXT_SIZE];
    const kinds_t &k = K();
    const pdesc_numbering_t &num = pdesc_numbering();
    chstrip_t *fs = chstrip_state(st->strip);
    if (kind == k.hiz) {
        // Only bit 0 of the HI-Z word lights the button.
        set_btn(st->hiz, value & 1);
    } else if (kind == k.phantom) {
        set_btn(st->phantom, value != 0);
    } else if (kind == k.gate_on) {
        set_btn(st->gate_on, value != 0);
        button_set_text(st->gate_on, i18n_get_text(value ? "ON" : "OFF"));
        for (lv_obj_t *g : {st->gate, st->thumb_gate}) {
            if (gategraph_t *gs = gategraph_state(g)) gs->enabled = value != 0;
            lv_obj_invalidate(g);
        }
    } else if (kind == k.gate_thr || kind == k.gate_att || kind == k.gate_dec || kind == k.gate_hold) {
        lv_obj_t *box = kind == k.gate_thr   ? st->gate_thr
                        : kind == k.gate_att ? st->gate_att
                        : kind == k.gate_dec ? st->gate_dec
                                             : st->gate_hold;
        if (kind == k.gate_dec) {
            char t[24];
            std::snprintf(t, sizeof t, "x%s", param_format_to(id, tb, sizeof tb));
            valuebox_set_value(box, t);
        } else {
            box_text(box, id);
        }
        box_bar(box, param_get_percent(id));
        show_dyn_gate(st);
    } else if (kind == k.gain) {
        box_text(st->gain, id);
    } else if (kind == k.phase) {
        lv_img_set_src(st->phase_img,
                       res_path(value ? "res/common/img_phase_negative.png" : "res/common/img_phase_positive.png"));
    } else if (kind == num.virtual_on[0]) {
        chstrip_set_mute(st->strip, value == 0);
    } else if (kind == k.pan) {
        // The pan is not moved while being dragged.
        if (!under_hand(st->pan)) pan_set_value(st->pan, param_get_scaled(id));
    } else if (kind == k.level) {
        box_text(st->vol, id);
    } else if (pdesc_value_type(id) == VALUE_TYPE_SEND_LEVEL && kind != k.solo && kind != k.solo + 1) {
        if (!send_from_partner(st, kind)) show_send(st, send_slot(st, kind), value);
    } else if (kind == k.solo) {
        widget_set_checked(fs->solo, pdesc_level_active(value));
    } else if (kind == k.delay) {
        box_text(st->delay, id);
    } else if (kind == k.comp_on) {
        set_btn(st->comp_on, value != 0);
        button_set_text(st->comp_on, i18n_get_text(value ? "ON" : "OFF"));
        for (lv_obj_t *g : {st->comp, st->thumb_comp}) compgraph_set_enabled(g, value != 0);
    } else if (kind == k.ratio || kind == k.comp_thr || kind == k.comp_gain) {
        box_text(kind == k.ratio ? st->comp_ratio : kind == k.comp_thr ? st->comp_thr : st->comp_gain, id);
        show_dyn_comp(st);
    } else if (kind == k.comp_att || kind == k.comp_rel) {
        lv_obj_t *box = kind == k.comp_att ? st->comp_att : st->comp_rel;
        box_text(box, id);
        box_bar(box, param_get_percent(id));
    } else if (kind == k.eq_on) {
        set_btn(st->eq.bypass, value == 0);
    } else if (kind == k.hp_code || kind == k.lp_code) {
        const bool hp = kind == k.hp_code;
        show_filter_buttons(hp ? st->eq.hp_filter : st->eq.lp_filter, hp ? st->eq.hp_slope : st->eq.lp_slope, id);
        int type = 0, slope = 0;
        // The graph's handle type changes only when pdesc_decode_filter accepts the value; the
        // buttons change regardless.
        if (pdesc_decode_filter(value, hp ? 0 : 1, &type, &slope))
            for (lv_obj_t *v : {st->eq.view, st->thumb_eq}) {
                eqview_handle_t *h = hp ? eqview_lowcut(v) : eqview_highcut(v);
                if (h) eqview_handle_set_type(h, value);
            }
    } else if (kind == k.hp || kind == k.lp) {
        const bool hp = kind == k.hp;
        box_text(hp ? st->eq.hp_freq : st->eq.lp_freq, id);
        for (lv_obj_t *v : {st->eq.view, st->thumb_eq}) {
            eqview_handle_t *h = hp ? eqview_lowcut(v) : eqview_highcut(v);
            if (h) eqview_handle_set_freq(h, param_get_value(id));
        }
    } else if (kind > k.band && kind < k.band + 16 && (kind - k.band) % 4 != 0) {
        // Kinds between band and band + 16 that are not switches: band + 6 gives band 1, part 2,
        // the L MID gain.
        const int b = (kind - k.band) / 4, part = (kind - k.band) % 4;
        lv_obj_t *box = part == 1 ? st->eq.freq[b] : part == 2 ? st->eq.gain[b] : st->eq.q[b];
        box_text(box, id);
        for (lv_obj_t *v : {st->eq.view, st->thumb_eq}) {
            eqview_handle_t *h = eqview_band(v, b);
            if (!h) continue;
            if (part == 1) eqview_handle_set_freq(h, param_get_value(id));
            if (part == 2) eqview_handle_set_gain(h, param_get_value(id));
            if (part == 3) eqview_handle_set_q(h, param_get_value(id));
        }
    }
}

void edit_input_on_param_changed(lv_obj_t *, uint16_t id, uint16_t value, uint8_t)
{
    edit_input_state_t *st = S();
    if (!st) return;
    // The big fader follows follow_id and is not moved while being dragged.
    if (edit_fader_follows(follow_id(st), st->guard, id) && !under_hand(st->fader)) edit_fader_show(st->fader, id);
    // While the bank page is shown every change also goes to its faders.
    if (ui_pagestack_visible(st->stack) == st->pages[EDIT_INPUT_BANK]) edit_faders_on_param(&st->faders, id, value);

    const pdesc_t d = pdesc_get(id);
    const auto *fam = strip_layout().family;
    if (d.strip_type == STRIP_INPUT && d.strip_index == st->index) {
        show_own_param(st, d.kind, id, value);
    } else if (d.strip_type == STRIP_INPUT && pair_left(st) && d.strip_index == st->index + 1) {
        // From the partner only the sends it supplies are drawn.
        if (pdesc_value_type(id) == VALUE_TYPE_SEND_LEVEL && send_from_partner(st, d.kind))
            show_send(st, send_slot(st, d.kind), value);
    } else if (d.strip_type == STRIP_DCA || d.strip_type == STRIP_MUTE_GROUP) {
        // DCA and mute group words restart the refresh.
        start_refresh(st);
    }
    if (is_record_id(id)) {
        start_rec_refresh(st);
    } else if (id == fam->link_input_id) {
        // Link words matter only to mono inputs: pan and its box take no touches while linked, and
        // a new link moves the focus to the level, away from a focused pan.
        if (is_mono(st)) {
            const bool linked = strip_input_linked(st->index);
            const bool was = lv_obj_has_state(st->link_btn, LV_STATE_CHECKED);
            set_btn(st->link_btn, linked);
            clickable(st->pan_box, !linked);
            clickable(st->pan, !linked);
            if (linked && !was) {
                edit_frame_focus_level(st);
            }
        }
    } else if (id == I().rta) {
        set_btn(st->eq.rta, value != 0);
    } else if (id == I().rta_colour) {
        eqview_set_spectrum_color(st->eq.view, bgcolor_color(value));
    } else if (d.strip_type == 0) {
        const strip_layout_t &l = strip_layout();
        bool refresh = false;
        for (int p = 0; p < l.pair_count; ++p) refresh |= id == l.pairs[p].mode_word || id == l.pairs[p].mode_word + 1;
        for (int pos = 0; pos < fam->positions && !refresh; ++pos) refresh = chcolor_param_id(pos) == id;
        if (refresh) start_refresh(st);
    }
}

void edit_input_on_step(lv_obj_t *, uint16_t encoder, int16_t delta)
{
    edit_input_state_t *st = S();
    if (!st || !edit_frame_may_step(st)) return;
    const kinds_t &k = K();
    const bool own_kind = pdesc_strip_type(st->focus) == STRIP_INPUT && pdesc_strip_index(st->focus) == st->index;
    const int kind = own_kind ? pdesc_kind(st->focus) : -1;
    bool allowed = false;
    // Encoder 0 steps anything; 3 and 4 step equaliser kinds, 3 also gain and pan; 5 steps the
    // compressor kinds from ratio to comp_thr.
    switch (encoder) {
    case 0:
        allowed = true;
        break;
    case 3:
    case 4: {
        // The equaliser's kinds counted from the low-cut filter word, up to
        // the last band's Q.
        const int eq_kind = kind >= 0 ? kind - k.hp_code : -1, eq_last = k.band + 15 - k.hp_code;
        allowed = edit_eq_step_allowed(encoder, eq_kind, eq_last) || (encoder == 3 && (kind == k.gain || kind == k.pan));
        break;
    }
    case 5:
        allowed = kind >= k.ratio && kind <= k.comp_thr;
        break;
    default:
        break;
    }
    if (!allowed) return;
    // A linked pan is not stepped.
    if (kind == k.pan && strip_input_linked(st->index)) return;
    // Steps follow_id, the partner's word for sends the partner holds.
    edit_frame_step(st, delta, follow_id(st));
}

void edit_input_on_name_changed(lv_obj_t *, uint8_t position, const char *text)
{
    edit_input_state_t *st = S();
    if (!st) return;
    int type = 0, index = 0;
    char nb[STRIP_NAME_SIZE];
    const char *name = edit_frame_rename(st, position, text, &type, &index, nb, sizeof nb);
    // Keeps the channel buttons' names in step with renamed mono inputs.
    if (name && type == STRIP_INPUT && index < st->ch_count) button_set_text(st->ch_btns[index], name);
}

} // namespace

// ---- shared with other screens ----

int edit_input_bank_of(int position)
{
    edit_input_state_t *st = S();
    // Out-of-range positions and 0xFF entries give -1, as do entries beyond the fader count.
    if (!st || position < 0 || position >= st->faders.map_size || st->faders.map[position] == 0xFF) return -1;
    const int b = st->faders.map[position];
    return b < st->faders.count ? b : -1;
}

void edit_input_show_tab(edit_input_state_t *st, int page)
{
    if (!st || page < 0 || page >= EDIT_INPUT_PAGES) return;
    ui_pagestack_show(st->stack, st->pages[page]);
    const bool home = page == EDIT_INPUT_MAIN;
    // Main, and pages without a slot, keep the fader at home; the channel column shows only on
    // main, the sends hide on the bank page, and select marking is off there.
    if (home || !st->slots[page])
        move_fader_to(st, st->fader_home);
    else
        move_fader_to(st, st->slots[page]);
    widget_show(st->ch_col, home);
    const bool bank = page == EDIT_INPUT_BANK;
    widget_show(st->sends.area, !bank);
    widget_show(st->fader_home, home);
    edit_frame_mark_select(st, !bank);
}

void edit_input_focus_param(ui_btngroup_t *group, lv_obj_t *box)
{
    edit_input_state_t *st = S();
    // Only the box group's callbacks act.
    if (!st || group != st->group) return;
    edit_frame_focus(st, box);
    // A send the partner holds: the big fader shows the partner's word.
    if (const uint16_t shown = follow_id(st); shown != st->focus) view_notify_param(shown);
}

// The 32-channel panels' channel keys.
void edit_input_on_panel_key(int kind)
{
    edit_input_state_t *st = S();
    if (!st) return;
    const kinds_t &k = K();
    // The EQ ON key only opens the equaliser page.
    if (kind == k.eq_on) {
        edit_input_show_tab(st, EDIT_INPUT_EQ);
        return;
    }
    // the four bands' frequencies follow their switches
    const int focusable[] = {k.gate_on,  k.gain, k.pan, k.comp_on,  k.ratio,    k.comp_att, k.comp_rel,
                             k.comp_thr, k.hp,   k.lp,  k.band + 1, k.band + 5, k.band + 9, k.band + 13};
    // Keys outside the list do nothing.
    if (std::find(std::begin(focusable), std::end(focusable), kind) == std::end(focusable)) return;
    const edit_input_focus_t *f = nullptr;
    for (int i = 0; i < st->focus_count && !f; ++i)
        if (st->focusable[i].what == EDIT_FOCUS_KIND && st->focusable[i].kind == kind) f = &st->focusable[i];
    if (!f) return;
    if (kind == k.gate_on)
        for (int p = 0; p < EDIT_INPUT_PAGES; ++p)
            for (lv_obj_t *o = f->obj; o; o = lv_obj_get_parent(o))
                if (o == st->pages[p]) {
                    edit_input_show_tab(st, p);
                    p = EDIT_INPUT_PAGES;
                    break;
                }
    // Selecting the box in the group and focusing it points the big fader at it.
    ui_btngroup_select(st->group, f->obj);
    edit_input_focus_param(st->group, f->obj);
}

int edit_input_current_index()
{
    edit_input_state_t *st = S();
    return st ? st->index : 0;
}

void edit_input_stop_rta()
{
    edit_input_state_t *st = S();
    if (!st) return;
    edit_stop_timer(st->rta_timer);
    eqview_set_spectrum_visible(st->eq.view, false);
}

void edit_input_focus_fader_main()
{
    edit_input_state_t *st = S();
    if (!st) return;
    edit_input_show_tab(st, EDIT_INPUT_MAIN);
    edit_frame_focus_level(st);
}

void edit_input_copy(int type, int index)
{
    int src_type = 0, src_index = -1;
    copy_mode_source(&src_type, &src_index);
    // Pressing COPY on the copy source again cancels copy mode.
    if (src_type == type && src_index == index) {
        copy_mode_cancel();
        return;
    }
    // The left input of a fixed pair is refused as a source.
    if (edit_is_fixed_pair_left(type, index)) {
        copy_mode_stereo_refused();
        copy_mode_cancel();
        return;
    }
    copy_mode_enter(type, index);
}

void edit_input_paste(int type, int index)
{
    int src_type = 0, src_index = -1;
    copy_mode_source(&src_type, &src_index);
    // Pasting needs a source of the same type that is not this strip.
    if (src_type != type || src_index < 0 || src_index == index) return;
    if (edit_is_fixed_pair_left(type, index)) {
        copy_mode_stereo_refused();
        copy_mode_cancel();
        return;
    }
    copy_mode_paste(type, index);
}

void edit_input_on_key(lv_obj_t *obj, uint16_t key)
{
    edit_input_state_t *st = S();
    // The 32-channel panels' phantom key, as on the overview.
    if (key == PANEL_KEY_PHANTOM && g_edition.panel_nav_keys && st && obj == st->root && !pair_left(st)) {
        phantom_toggle(st);
        return;
    }
    if (key != PANEL_KEY_COPY && key != PANEL_KEY_PASTE) return;
    // On other screens copy and paste act on the output editor's current index; on this editor's
    // root, on this input.
    int type = STRIP_OUTPUT, index = edit_output_current_index();
    if (st && obj == st->root) {
        type = STRIP_INPUT;
        index = st->index;
    }
    if (key == PANEL_KEY_COPY)
        edit_input_copy(type, index);
    else
        edit_input_paste(type, index);
}

const view_desc_t edit_input_view = {
    .id = VIEW_EDIT_INPUT,
    .name = "edit_input",
    .create = edit_input_create,
    .on_leave = edit_input_on_leave,
    .on_enter = ui_noop,
    .on_select = edit_input_on_select,
    .on_key = edit_input_on_key,
    .on_step = edit_input_on_step,
    .reserved = ui_noop,
    .on_param_changed = edit_input_on_param_changed,
    .on_name_changed = edit_input_on_name_changed,
};
