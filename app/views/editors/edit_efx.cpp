// edit_efx: the editor of one effect return. Effect type and its two
// parameters (with TAP for the delays), the return's equaliser, level,
// groups, the FADER page of its layer and sends on faders, edited through
// one large fader that follows the focused control.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "widgets/chcolor.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "views/editors/edit_pages.h"
#include "protocol/edition.h"
#include "views/editors/editors.h"
#include "widgets/eqview.h"
#include "widgets/fader.h"
#include "base/i18n.h"
#include "protocol/link.h"
#include "widgets/looks.h"
#include "widgets/meterstrip.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/proto.h"
#include "protocol/strip.h"
#include "widgets/valuebox.h"
#include "shell/view.h"
#include "widgets/widget.h"

// The one live editor's state: set by edit_efx_create before any widget is built and cleared by
// delete_cb, so every callback below starts by checking it for null.
edit_efx_state_t *edit_efx_state;
// Tick of the latest TAP press, read and overwritten by tap_press; being global, it outlives the
// editor and whichever return is chosen.
uint32_t edit_efx_tap_tick;

namespace {

// Maps a KIND_FX_* constant, counted in the 24-channel numbering, to the kind of the numbering in
// use; unfk maps back, so a stored kind can be compared with KIND_FX_* constants.
int fk(int kind) { return pdesc_kind_from_24(kind); }
int unfk(int kind) { return pdesc_kind_to_24(kind); }
// First input kind of the effect sends: an input's send to return r is kind in_fx_send() + r.
int in_fx_send() { return pdesc_numbering().screen.in_fx_send_kind; }
const strip_family_t &fam() { return *strip_layout().family; }
// Parameter id of a kind, given in the 24-channel numbering, on the return being edited.
uint16_t fx_id(edit_efx_state_t *st, int kind) { return pdesc_param_id(STRIP_FX, st->index, fk(kind)); }

// Where each return's stored type settings lie: five words per position,
// position p at base + 5 * p (0: none).
uint16_t type_block_base(int fx)
{
    // Returns outside 0..fx-1, and returns whose table entry is 0, get no block. The base is
    // placed so position 1 starts one word after the table's id: with an entry of 1000 the base is
    // 996, position 1 reads from 1001 and position 3 from 1011.
    const uint16_t block = fx >= 0 && fx < fam().fx ? pdesc_numbering().screen.fx_type_block_ids[fx] : 0;
    return block ? static_cast<uint16_t>(block + 1 - 5) : 0;
}

// FX returns 2 and 4 list types 17..32.
int type_offset(int fx) { return (fx & 1) ? 16 : 0; }

// Which types get the TAP button; the range depends on the return's parity, since odd returns use
// types 17..32.
bool is_delay_type(int fx, int type)
{
    if (fx & 1) return type >= 22 && type <= 25;
    return type >= 6 && type <= 10;
}

// Longest tap interval, in milliseconds, that tap_press keeps for a type: 340 for types 6, 7, 22
// and 23, 675 for every other type.
int tap_cap(int type) { return type == 6 || type == 7 || type == 22 || type == 23 ? 340 : 675; }

// The send of a strip's source that this page shows; -1 for none.
int send_id(const edit_frame_t *st, lv_obj_t *strip)
{
    int type = 0, index = 0;
    if (!edit_strip_ref(strip, &type, &index)) return -1;
    // Output strips count only as AUX buses and the two main outputs; the id is the return's
    // AUX-send kind plus the output index, and the mains use the same sum with their own indices.
    if (type == STRIP_OUTPUT) {
        const bool counts = index < fam().aux || index == strip_main_left_index() || index == strip_main_right_index();
        return counts ? pdesc_param_id(STRIP_FX, st->index, fk(KIND_FX_AUX_SEND) + index) : -1;
    }
    // An input strip shows its own send to this return, one of fam().fx consecutive kinds from
    // in_fx_send(); every other strip type has no send on this page.
    if (type == STRIP_INPUT && st->index < fam().fx) return pdesc_param_id(STRIP_INPUT, index, in_fx_send() + st->index);
    return -1;
}

// The return's type word as stored, already including the +16 of odd returns.
int current_type(const edit_frame_t *st) { return param_get(pdesc_param_id(STRIP_FX, st->index, fk(KIND_FX_TYPE))); }

void set_tap(edit_efx_state_t *st)
{
    button_set_text(st->tap, "TAP");
    // The button is shown only while the stored type is one of this return's delay types; its text
    // is set again on each call.
    widget_show(st->tap, is_delay_type(st->index, current_type(st)));
}

void param_focus_range(edit_efx_state_t *st)
{
    // Effect parameter ranges depend on the type, so when the big fader edits PARAM1 or PARAM2 its
    // mode is reloaded with the current type; any other focus is left as it is. Runs after every
    // type change.
    if (st->focus == fx_id(st, KIND_FX_PARAM1))
        edit_fader_set_mode(st->fader, VALUE_TYPE_FX_PARAM1, current_type(st));
    else if (st->focus == fx_id(st, KIND_FX_PARAM2))
        edit_fader_set_mode(st->fader, VALUE_TYPE_FX_PARAM2, current_type(st));
}

// ---- sends ----

void replay_sends(edit_frame_t *st)
{
    char nb[STRIP_NAME_SIZE];
    // Redraws the send strips from the parameter store: each visible input or output strip is
    // renamed and its send id goes through view_notify_param, the same path as a change from the
    // console. Hidden strips and strips of other types are skipped.
    for (int i = 0; i < st->sends.count; ++i) {
        lv_obj_t *s = st->sends.strips[i];
        int type = 0, index = 0;
        if (!edit_visible(s) || !edit_strip_ref(s, &type, &index)) continue;
        if (type != STRIP_INPUT && type != STRIP_OUTPUT) continue;
        compactstrip_set_name(s, strip_name_to(type, index, nb, sizeof nb));
        const int id = send_id(st, s);
        if (id >= 0) view_notify_param(static_cast<uint16_t>(id));
    }
}

bool bank_stop(int layer)
{
    // A layer counts as a bank stop when its last entry is a DCA strip; false when the layer has
    // no last entry.
    int t = 0, i = 0;
    return edit_layer_last(layer, &t, &i) && t == STRIP_DCA;
}

// The bank that holds the stereo input (the last two inputs) is named for it.
const char *bank_name(int layer)
{
    // Only the left input of the stereo pair is looked for; a layer holding it gets the translated
    // STEREO text, any other keeps its own name.
    const int stereo = fam().inputs - 2;
    int t = 0, i = 0;
    for (int e = 0; strip_layer_entry(layer, e, &t, &i); ++e)
        if (t == STRIP_INPUT && i == stereo) return i18n_get_text("STEREO");
    return strip_layer_name(layer);
}

// ---- focus and the large fader ----

int focus_kind(const edit_frame_t *f, lv_obj_t *obj)
{
    // Which parameter kind a control edits: PARAM1, PARAM2, or an equaliser control offset from
    // the high-pass filter kind; -1 for anything else.
    const auto *st = static_cast<const edit_efx_state_t *>(f);
    if (obj == st->param1) return fk(KIND_FX_PARAM1);
    if (obj == st->param2) return fk(KIND_FX_PARAM2);
    const int eq_kind = edit_eq_focus_kind(&st->eq, obj);
    return eq_kind >= 0 ? fk(KIND_FX_HP_FILTER + eq_kind) : -1;
}

// Positional, so the order must follow the fields of edit_frame_ops_t.
const edit_frame_ops_t k_ops = {focus_kind, send_id, current_type, bank_stop, replay_sends};

void fader_cb(lv_obj_t *, uint8_t code, void *)
{
    edit_efx_state_t *st = edit_efx_state;
    if (!st) return;
    // Keys of the big strip other than its fader act on this return's own words; a fader move
    // writes the focused word through the guard, with the fader's value converted for that id, and
    // does nothing while nothing is focused.
    if (code != CHSTRIP_FADER)
        edit_strip_key(st->strip, code, STRIP_FX, st->index);
    else if (st->focus != EDIT_NO_FOCUS)
        edit_guarded_set(&st->guard, st->focus, edit_fader_word(st->fader, st->focus));
}

// ---- effect types ----

void write_type_list(edit_efx_state_t *st)
{
    char tb[PDESC_TEXT_SIZE];
    // Each label is "position. type name", the name being the text of type p + 1 plus the return's
    // offset; on the second return the first button reads "1. " and type 17's text.
    for (int p = 0; p < EDIT_FX_TYPES; ++p)
        button_set_text_fmt(
            st->type_btn[p], "%d. %s", p + 1,
            pdesc_format_value_to(VALUE_TYPE_FX_TYPE, static_cast<uint16_t>(p + 1 + type_offset(st->index)), tb, sizeof tb));
}

void type_cb(ui_btngroup_t *, lv_obj_t *obj)
{
    edit_efx_state_t *st = edit_efx_state;
    if (!st) return;
    int p = 0;
    // The position is 1-based; 0 means the object is not one of the type buttons, and nothing is
    // written.
    for (int i = 0; i < EDIT_FX_TYPES; ++i)
        if (st->type_btn[i] == obj) p = i + 1;
    if (p == 0) return;
    const uint16_t pos_id = fx_id(st, KIND_FX_POSITION);
    // The new position is stored locally, sent at once and redrawn.
    param_set_local(pos_id, static_cast<uint16_t>(p));
    proto_send_set_now(pos_id, static_cast<uint16_t>(p));
    view_notify_param(pos_id);
    // The console keeps each type's last settings; show them without sending.
    const uint16_t base = type_block_base(st->index);
    // Without a settings block only the position changes.
    if (base) {
        const auto at = static_cast<uint16_t>(base + 5 * p);
        // The stored type is counted from 1 on every return, so the odd returns' offset is added
        // back; with p = 3 the words at base + 15, + 16 and + 17 give type, PARAM1 and PARAM2.
        const uint16_t type = static_cast<uint16_t>(param_get(at) + type_offset(st->index));
        const uint16_t p1 = param_get(static_cast<uint16_t>(at + 1)), p2 = param_get(static_cast<uint16_t>(at + 2));
        // type_guard stops show_type, run by the type's notification, from asking the console for
        // the parameter words just filled in.
        st->type_guard = 1;
        param_set_local(fx_id(st, KIND_FX_TYPE), type);
        view_notify_param(fx_id(st, KIND_FX_TYPE));
        param_set_local(fx_id(st, KIND_FX_PARAM1), p1);
        view_notify_param(fx_id(st, KIND_FX_PARAM1));
        param_set_local(fx_id(st, KIND_FX_PARAM2), p2);
        view_notify_param(fx_id(st, KIND_FX_PARAM2));
        st->type_guard = 0;
    }
    param_focus_range(st);
    set_tap(st);
}

void tap_press(edit_efx_state_t *st)
{
    const uint32_t now = lv_tick_get();
    // Unsigned subtraction stays right when the tick counter wraps.
    const uint32_t interval = now - edit_efx_tap_tick;
    // The tick is stored before any check, so a first press, or one after a long pause, only
    // starts the timing.
    edit_efx_tap_tick = now;
    // Intervals over 999 ms are not taken as taps.
    if (interval > 999) return;
    const int type = current_type(st);
    if (!is_delay_type(st->index, type)) return;
    // The word takes the capped interval divided by 5: 500 ms on type 8 stays 500 and writes 100;
    // 400 ms on type 6 is capped to 340 and writes 68.
    const uint32_t ms = std::min<uint32_t>(interval, static_cast<uint32_t>(tap_cap(type)));
    param_set(fx_id(st, KIND_FX_PARAM1), static_cast<uint16_t>(ms / 5));
}

// ---- clicks ----

void click_cb(lv_event_t *e)
{
    edit_efx_state_t *st = edit_efx_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    // EFFECT TYPES and PARAMETERS open the effect page with the send strips shown; the PEQ panel
    // keeps them as they are; FADER hides them and fills the bank that holds this return.
    if (t == st->types_btn || t == st->parameters) {
        edit_frame_show_page(st, st->fx_page, true, EDIT_SENDS_SHOW);
    } else if (t == st->peq_panel) {
        edit_frame_show_page(st, st->eq.page, true, EDIT_SENDS_KEEP);
    } else if (t == st->fader_btn) {
        edit_frame_show_page(st, st->faders.page, false, EDIT_SENDS_HIDE);
        edit_faders_fill(&st->faders, strip_position(STRIP_FX, st->index));
    } else if (t == st->tap) {
        tap_press(st);
    } else if (!edit_eq_click(&st->eq, t, STRIP_FX, st->index, fk(KIND_FX_EQ_ON), fk(KIND_FX_EQ_LAST), fk(KIND_FX_HP_FILTER))) {
        edit_groups_click(t, st->dca, st->dca_count, st->mute, st->mute_count, strip_position(STRIP_FX, st->index));
    }
}

void name_click_cb(lv_event_t *e)
{
    if (edit_efx_state_t *st = edit_efx_state) edit_name_click(e, &st->long_pressed, st->name_btn, STRIP_FX, st->index);
}

void rename_apply(lv_obj_t *, uint16_t, uint8_t, void *, const char *text)
{
    if (edit_efx_state_t *st = edit_efx_state) edit_rename(STRIP_FX, st->index, text, st->vol, st->name_btn, &st->faders);
}

void rename_cb(lv_event_t *e)
{
    // Opens the text entry for this return's name; rename_apply writes the result through
    // edit_rename, which also gets VOL, the name button and the bank faders.
    if (edit_efx_state_t *st = edit_efx_state)
        edit_rename_open(lv_event_get_current_target(e), st->vol, st->name_btn, &st->long_pressed, STRIP_FX, st->index,
                         rename_apply);
}

int eq_drag_cb(lv_obj_t *view, eqview_handle_t *h, void *)
{
    edit_efx_state_t *st = edit_efx_state;
    // Handle drags are written as equaliser words of this return, counted from its high-pass
    // filter kind; a call without a handle is ignored, and 0 is always returned.
    if (st && h) edit_eq_drag(&st->eq, view, h, STRIP_FX, st->index, fk(KIND_FX_HP_FILTER));
    return 0;
}

void send_strip_cb(lv_obj_t *strip, uint8_t code, void *)
{
    edit_efx_state_t *st = edit_efx_state;
    // edit_send_press decides whether the code goes on; strips with no send for this return (-1)
    // are then ignored.
    if (!st || !edit_send_press(st->group, strip, code, edit_efx_focus_param)) return;
    const int id = send_id(st, strip);
    if (id < 0) return;
    const auto sid = static_cast<uint16_t>(id);
    edit_send_code(&st->sends, strip, code, sid, param_get(sid));
}

void bank_strip_cb(lv_obj_t *strip, uint8_t code, void *)
{
    if (edit_efx_state_t *st = edit_efx_state) edit_faders_strip_cb(&st->faders, strip, code);
}

// ---- timers ----

void group_timer_cb(lv_timer_t *)
{
    edit_efx_state_t *st = edit_efx_state;
    if (!st) return;
    // One-shot: on_param_changed restarts it for group or colour words, so a burst of them costs
    // one redraw of the group buttons and colours; the timer stops itself.
    edit_groups_show(st->dca, st->dca_count, st->mute, st->mute_count, strip_position(STRIP_FX, st->index));
    edit_frame_recolour(st);
    edit_stop_timer(st->group_timer);
}

void meter_timer_cb(lv_timer_t *)
{
    edit_efx_state_t *st = edit_efx_state;
    // Runs every 50 ms, and only while the link is online.
    if (!st || !link_online) return;
    int half = 0;
    const int id = strip_meter_param(STRIP_FX, st->index, &half);
    if (id < 0) return;
    const uint16_t w = param_get(static_cast<uint16_t>(id));
    // The meter word packs two signed bytes and half picks the high one; the query afterwards asks
    // for a fresh word, which a later tick reads from the store.
    meterstrip_set_db(st->meter, static_cast<int8_t>(half ? w >> 8 : w & 0xFF), 5);
    proto_query_param(static_cast<uint16_t>(id));
}

// ---- building ----

void build_left(edit_efx_state_t *st)
{
    // Left column: name button, EFFECT TYPES button and the PEQ miniature.
    lv_obj_t *col = look_box(st->upper, 180, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(col, 4, 0);
    st->name_btn = flatbutton_create(col);
    lv_obj_set_size(st->name_btn, lv_pct(100), 80);
    button_set_text(st->name_btn, "CHx");
    edit_text_scrolls(st->name_btn);
    st->types_btn = edit_button(col, i18n_get_text("EFFECT\nTYPES"), lv_pct(100), 80, false);
    st->peq_panel = edit_mini_panel(col, "PEQ");
    st->peq_mini = edit_peq_mini(st->peq_panel, EDIT_BANDS_FX);
}

void build_fx_page(edit_efx_state_t *st)
{
    st->fx_page = look_box(st->stack, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(st->fx_page, 6, 0);
    lv_obj_t *row = look_box(st->fx_page, lv_pct(100), 80, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(row, 6, 0);
    st->param1 = edit_valuebox(row, "PARAM1", "-", 0, lv_pct(100));
    lv_obj_set_flex_grow(st->param1, 1);
    st->param2 = edit_valuebox(row, "PARAM2", "-", 0, lv_pct(100));
    lv_obj_set_flex_grow(st->param2, 1);
    st->tap = edit_button(row, "TAP", 120, lv_pct(100), false);
    button_set_scheme(st->tap, 2);
    // TAP gets its handler here; EFFECT TYPES and the PEQ panel get theirs in edit_efx_create.
    lv_obj_add_event_cb(st->tap, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_t *grid = look_box(st->fx_page, lv_pct(100), 0, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_flex_grow(grid, 1);
    lv_obj_set_style_pad_gap(grid, 6, 0);
    for (int p = 0; p < EDIT_FX_TYPES; ++p) {
        // In the wrapping grid, buttons 24% wide and 23% high sit four to a row.
        st->type_btn[p] = edit_button(grid, "", lv_pct(24), lv_pct(23), true);
        lv_obj_set_style_text_font(st->type_btn[p], app_font_get(16, false), 0);
        button_set_scheme(st->type_btn[p], 3);
    }
    // If the group cannot be made, the type buttons get no callback and type_cb never runs.
    st->type_group = ui_btngroup_create(st->type_btn, EDIT_FX_TYPES);
    if (st->type_group) ui_btngroup_set_callback(st->type_group, type_cb);
}

void build_right(edit_efx_state_t *st, lv_obj_t *area)
{
    st->right = edit_right_build(area);
    edit_groups_build(st->right, st->dca, &st->dca_count, st->mute, &st->mute_count, click_cb);
    edit_frame_select_build(st, click_cb);
}

void delete_cb(lv_event_t *e)
{
    // The user data is the edit_frame_t that edit_frame_init registered; the global is cleared
    // first so no later callback reaches the freed state.
    auto *st = static_cast<edit_efx_state_t *>(static_cast<edit_frame_t *>(lv_event_get_user_data(e)));
    if (edit_efx_state == st) edit_efx_state = nullptr;
    edit_frame_free(st);
    ui_btngroup_free(st->type_group);
    delete st;
}

void edit_efx_create(lv_obj_t *obj, view_id_t)
{
    // Value-initialised, so every pointer and counter starts null or zero; on allocation failure
    // no editor exists.
    auto *st = new (std::nothrow) edit_efx_state_t{};
    if (!st) return;
    // The returns' own sends are skipped; the two fixed send strips are the main outputs.
    st->send_skip = STRIP_FX;
    st->send_fixed = 2; // the main outputs
    // Set before building, since callbacks can run while the widgets are made.
    edit_efx_state = st;
    edit_frame_init(st, obj, &k_ops, STRIP_FX, fk(KIND_FX_LEVEL), delete_cb);
    build_left(st);
    edit_frame_add_stack(st);
    build_fx_page(st);
    // Page order in the stack: effect page, equaliser, faders.
    ui_pagestack_add(st->stack, st->fx_page);
    edit_eq_build(&st->eq, st->stack, EDIT_BANDS_FX, click_cb, nullptr);
    ui_pagestack_add(st->stack, st->eq.page);
    eqview_set_callback(st->eq.view, eq_drag_cb, nullptr);
    // The editor of an effect return has no analyser.
    widget_show(st->eq.rta, false);
    widget_show(st->eq.color, false);
    edit_faders_build(&st->faders, st->stack, 8, "CH%d", bank_strip_cb, nullptr);
    ui_pagestack_add(st->stack, st->faders.page);

    edit_meter_build(st->upper, &st->meter_col, &st->meter);

    // As wide as the VOL column and the right column side by side.
    lv_obj_t *area = look_box(st->upper, LV_SIZE_CONTENT, lv_pct(100), LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(area, 4, 0);
    edit_vol_build(area, &st->vol, &st->strip, &st->fader, fader_cb);
    build_right(st, area);

    // Two strips more than the largest layer, for the main outputs at the end.
    edit_sends_build(&st->sends, obj, strip_layer_max_size() + 2, send_strip_cb, nullptr);
    edit_frame_add_banks(st, bank_name);
    // The last two send strips are the main outputs, always.
    char nb[STRIP_NAME_SIZE];
    // With fewer than two strips none are assigned to the mains.
    for (int h = 0; h < 2 && st->sends.count >= 2; ++h) {
        lv_obj_t *s = st->sends.strips[st->sends.count - 2 + h];
        const int out = h == 0 ? strip_main_left_index() : strip_main_right_index();
        edit_strip_ref_set(s, STRIP_OUTPUT, out);
        compactstrip_set_name(s, strip_name_to(STRIP_OUTPUT, out, nb, sizeof nb));
    }

    // Room for VOL, the two parameters, the two cut frequencies, three controls per band and up to
    // 64 send strips; the send loop stops when the array is full.
    lv_obj_t *members[3 + 2 + 3 * EDIT_BANDS_FX + 64];
    uint32_t n = 0;
    for (lv_obj_t *b : {st->vol, st->param1, st->param2, st->eq.hp_freq, st->eq.lp_freq}) members[n++] = b;
    for (int b = 0; b < st->eq.bands; ++b)
        for (lv_obj_t *o : {st->eq.gain[b], st->eq.freq[b], st->eq.q[b]}) members[n++] = o;
    for (int i = 0; i < st->sends.count && n < sizeof members / sizeof members[0]; ++i) members[n++] = st->sends.strips[i];
    // All focusable controls, send strips last, in one group whose selection goes to
    // edit_efx_focus_param.
    st->group = ui_btngroup_create(members, n);
    if (st->group) ui_btngroup_set_callback(st->group, edit_efx_focus_param);

    lv_obj_add_event_cb(st->types_btn, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_add_event_cb(st->peq_panel, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    edit_name_events(st->name_btn, st->vol, name_click_cb, rename_cb);

    // Opens on the effect page, with the sends filled from the first bank.
    ui_pagestack_show(st->stack, st->fx_page);
    edit_frame_mark_select(st, true);
    edit_frame_fill_sends(st, 0);
}

// ---- slots ----

void edit_efx_on_leave(lv_obj_t *)
{
    // Only the meter timer stops; on_select starts it again.
    if (edit_efx_state_t *st = edit_efx_state) edit_stop_timer(st->meter_timer);
}

void edit_efx_on_select(lv_obj_t *, int32_t index)
{
    edit_efx_state_t *st = edit_efx_state;
    // Indices outside the returns are ignored and the previous return stays shown.
    if (!st || index < 0 || index >= fam().fx) return;
    st->index = index;
    edit_frame_focus_level(st);
    edit_faders_fill(&st->faders, strip_position(STRIP_FX, index));
    // The type list depends on the return's parity, so it is rewritten on each selection.
    write_type_list(st);
    set_tap(st);
    edit_frame_recolour(st);
    char nb[STRIP_NAME_SIZE];
    edit_name_show(st->vol, st->name_btn, strip_name_to(STRIP_FX, index, nb, sizeof nb));
    // Up to the return's last kind: later kinds map to no parameter.
    for (int k = KIND_FX_LEVEL; k <= KIND_FX_POSITION; ++k) view_notify_param(fx_id(st, k));
    replay_sends(st);
    edit_groups_notify();
    // Made once; it survives later selections and stops only on leave.
    if (!st->meter_timer) st->meter_timer = lv_timer_create(meter_timer_cb, 50, st);
}

void edit_efx_on_step(lv_obj_t *, uint16_t encoder, int16_t delta)
{
    edit_efx_state_t *st = edit_efx_state;
    if (!st || !edit_frame_may_step(st)) return;
    const pdesc_t d = pdesc_get(st->focus);
    const bool own = d.strip_type == STRIP_FX && d.strip_index == st->index;
    // Encoder 0 always steps the focus; other encoders step only an equaliser word of this return
    // that edit_eq_step_allowed accepts for that encoder, kinds counted from the high-pass filter.
    const bool allowed = encoder == 0 || (own && edit_eq_step_allowed(encoder, unfk(d.kind) - KIND_FX_HP_FILTER,
                                                                      KIND_FX_EQ_LAST - KIND_FX_HP_FILTER));
    if (allowed) edit_frame_step(st, delta, st->focus);
}

void show_type(edit_efx_state_t *st, uint16_t value)
{
    int p = value;
    // Odd returns report types 17..32; taking 16 off maps them to buttons 1..16, and any value
    // outside 1..16 clears the selection.
    if ((st->index & 1) && p > 16) p -= 16;
    if (st->type_group) ui_btngroup_select(st->type_group, p >= 1 && p <= 16 ? st->type_btn[p - 1] : nullptr);
    valuebox_set_title(st->param1, pdesc_fx_param1_name(value));
    valuebox_set_title(st->param2, pdesc_fx_param2_name(value));
    // The parameter words change meaning with the type, so the console is asked for them again,
    // unless type_cb is filling them locally.
    if (!st->type_guard)
        for (int k = KIND_FX_PARAM1; k <= KIND_FX_PARAM_LAST; ++k) proto_query_param(fx_id(st, k));
    set_tap(st);
    param_focus_range(st);
}

// kind: the real kind of this numbering.
void show_own(edit_efx_state_t *st, int kind, uint16_t id, uint16_t value)
{
    char tb[PDESC_TEXT_SIZE];
    auto *strip = chstrip_state(st->strip);
    // AUX sends are the fam().aux kinds from the AUX-send kind; the main sends are the main-send
    // kind and the next.
    const bool aux_send = kind >= fk(KIND_FX_AUX_SEND) && kind < fk(KIND_FX_AUX_SEND) + fam().aux;
    const bool main_send = kind == fk(KIND_FX_MAIN_SEND) || kind == fk(KIND_FX_MAIN_SEND) + 1;
    if (kind == fk(KIND_FX_LEVEL)) {
        valuebox_set_value(st->vol, param_format_to(id, tb, sizeof tb));
    } else if (kind == fk(KIND_FX_ON)) {
        // An ON word of 0 lights the strip's mute.
        widget_set_checked(strip->mute, value == 0);
    } else if (kind == fk(KIND_FX_TYPE)) {
        show_type(st, value);
    } else if (kind == fk(KIND_FX_PARAM1) || kind == fk(KIND_FX_PARAM2)) {
        valuebox_set_value(kind == fk(KIND_FX_PARAM1) ? st->param1 : st->param2, param_format_to(id, tb, sizeof tb));
    } else if (aux_send || main_send) {
        // Main send words concern only the last two strips, the fixed main outputs; AUX send words
        // are matched against every strip.
        const int first = main_send ? std::max(st->sends.count - 2, 0) : 0;
        for (int i = first; i < st->sends.count; ++i)
            if (send_id(st, st->sends.strips[i]) == id) edit_send_show(&st->sends, st->sends.strips[i], id, value);
    } else {
        edit_eq_show(&st->eq, st->peq_mini, id, kind, fk(KIND_FX_EQ_ON), fk(KIND_FX_HP_FILTER));
    }
    // Checked after the dispatch, whichever branch ran above.
    if (id == strip_solo_word(STRIP_FX, st->index)) widget_set_checked(strip->solo, pdesc_level_active(value));
}

void edit_efx_on_param_changed(lv_obj_t *, uint16_t id, uint16_t value, uint8_t)
{
    edit_efx_state_t *st = edit_efx_state;
    if (!st) return;
    const pdesc_t d = pdesc_get(id);
    // While the faders page is shown every change also goes to the bank strips.
    if (ui_pagestack_visible(st->stack) == st->faders.page) edit_faders_on_param(&st->faders, id, value);
    if (d.strip_type == STRIP_FX && d.strip_index == st->index) show_own(st, d.kind, id, value);
    // An input's send to any return may reach here; send_id matches only visible strips showing
    // this return's send.
    if (d.strip_type == STRIP_INPUT && d.kind >= in_fx_send() && d.kind < in_fx_send() + fam().fx)
        for (int i = 0; i < st->sends.count; ++i)
            if (edit_visible(st->sends.strips[i]) && send_id(st, st->sends.strips[i]) == id)
                edit_send_show(&st->sends, st->sends.strips[i], id, value);
    // Group and colour words are batched through the 50 ms one-shot.
    if (edit_is_group_or_colour(id)) edit_restart_timer(st->group_timer, group_timer_cb, 50, st);
    // The big fader redraws when edit_fader_follows accepts this id for the focused word and the
    // guard.
    if (edit_fader_follows(st->focus, st->guard, id)) edit_fader_show(st->fader, id);
}

void edit_efx_on_name_changed(lv_obj_t *, uint8_t position, const char *text)
{
    edit_efx_state_t *st = edit_efx_state;
    if (!st) return;
    int type = 0, index = 0;
    char nb[STRIP_NAME_SIZE];
    // type, index and the name buffer are filled by edit_frame_rename and not used further here.
    edit_frame_rename(st, position, text, &type, &index, nb, sizeof nb);
}

} // namespace

void edit_efx_focus_param(ui_btngroup_t *, lv_obj_t *obj)
{
    // Callback of the focus group: the chosen control becomes the big fader's target.
    if (edit_efx_state_t *st = edit_efx_state) edit_frame_focus(st, obj);
}

// The 32-channel panels' channel keys: 203 the equaliser page alone; the
// cut and band frequencies on that page, focused.
void edit_efx_on_panel_key(int kind)
{
    edit_efx_state_t *st = edit_efx_state;
    if (!st) return;
    lv_obj_t *box = edit_eq_key_box(&st->eq, kind, fk(KIND_FX_HP_FILTER));
    // EQ ON with no box only opens the equaliser page; other kinds without a box are ignored.
    if (kind != fk(KIND_FX_EQ_ON) && !box) return;
    edit_frame_show_page(st, st->eq.page, true, EDIT_SENDS_KEEP);
    if (!box) return;
    // Selecting the box in the group and focusing it points the big fader at it.
    ui_btngroup_select(st->group, box);
    edit_frame_focus(st, box);
}

// 0 when no editor exists.
int edit_efx_current_index() { return edit_efx_state ? edit_efx_state->index : 0; }

const view_desc_t edit_efx_view = {
    .id = VIEW_EDIT_EFX,
    .name = "edit_efx",
    .create = edit_efx_create,
    .on_leave = edit_efx_on_leave,
    .on_select = edit_efx_on_select,
    .on_step = edit_efx_on_step,
    .reserved = ui_noop,
    .on_param_changed = edit_efx_on_param_changed,
    .on_name_changed = edit_efx_on_name_changed,
};
