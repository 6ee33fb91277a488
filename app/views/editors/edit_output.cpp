// edit_output: the editor of one output (AUX or main left/right). Level,
// delay, phase, equaliser, compressor, graphic equaliser, groups, link,
// the FADER page of the output's layer and sends on faders, all edited
// through one large fader that follows the focused control.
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
#include "widgets/compgraph.h"
#include "views/setup/copy_mode.h"
#include "views/editors/edit_pages.h"
#include "protocol/edition.h"
#include "views/editors/editors.h"
#include "widgets/eqview.h"
#include "widgets/fader.h"
#include "base/i18n.h"
#include "protocol/link.h"
#include "widgets/looks.h"
#include "widgets/meterstrip.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/proto.h"
#include "resdisk.h"
#include "protocol/strip.h"
#include "widgets/valuebox.h"
#include "shell/view.h"
#include "widgets/widget.h"

// Runs the editor screen for one output strip, whose state lives in the single edit_output_state
// pointer that every callback reads and that is null whenever the screen is gone.
// edit_output_create builds the left column, a page stack (parametric equaliser, compressor,
// graphic equaliser, FADER bank), the meter, the volume strip, the right column and the row of
// send strips, then joins the focusable boxes into one button group. Changes flow back through
// edit_output_on_param_changed, which hands each word to show_own for this output, to show_send
// for an input's or FX's send here, or to the group timer. edit_output_on_select must run before
// the screen shows an output, since it sets the index, replays every word and starts the timers.
// The shared edit_frame helpers drive focus, the large fader and encoder steps through k_ops.
edit_output_state_t *edit_output_state;

namespace {

// The compressor thumbnail's curve.
constexpr uint16_t k_comp_mini_curve = 0xFFE0;

// The KIND_OUT_ constants pass through here before they reach pdesc_param_id; show_own and
// edit_output_on_step get them back with pdesc_kind_to_24.
int ok(int kind) { return pdesc_kind_from_24(kind); }
const pdesc_screen_ids_t &ids() { return pdesc_numbering().screen; }
int in_main_send() { return ids().in_main_send_kind; }
int fx_aux_send() { return ids().fx_aux_send_kind; }
int fx_main_send() { return ids().fx_main_send_kind; }

const strip_family_t &fam() { return *strip_layout().family; }

// Descriptor id of one of this output's words, built from a KIND_OUT_ constant.
uint16_t out_id(edit_output_state_t *st, int kind) { return pdesc_param_id(STRIP_OUTPUT, st->index, ok(kind)); }

bool is_main(int index) { return index == strip_main_left_index() || index == strip_main_right_index(); }
// AUX outputs take indexes 0 to fam().aux - 1; the main pair is matched separately by is_main.
bool is_aux(int index) { return index >= 0 && index < fam().aux; }

// The stereo send-mode words of every pair (two each).
bool is_mode_word(uint16_t id)
{
    // Each pair has two consecutive mode words, mode_word and mode_word + 1, so one compare per
    // word suffices.
    const strip_layout_t &l = strip_layout();
    for (int i = 0; i < l.pair_count; ++i)
        if (id == l.pairs[i].mode_word || id == l.pairs[i].mode_word + 1) return true;
    return false;
}

// The kind an input sends to this output with; -1 when it has none.
int input_send_kind(int output)
{
    // AUX send kinds follow each other from 13, so AUX 2 gives kind 15; main left and right use
    // in_main_send and the kind after it.
    if (is_aux(output)) return 13 + output;
    if (output == strip_main_left_index()) return in_main_send();
    if (output == strip_main_right_index()) return in_main_send() + 1;
    return -1;
}

// Same layout as input_send_kind, for FX strips: AUX kinds start at fx_aux_send, and main right is
// one past main left.
int fx_send_kind(int output)
{
    if (is_aux(output)) return fx_aux_send() + output;
    if (output == strip_main_left_index()) return fx_main_send();
    if (output == strip_main_right_index()) return fx_main_send() + 1;
    return -1;
}

// A left input whose word for this output is kept by its right partner:
// main right, or an AUX the pair sends in mode 2.
bool partner_holds(int input, int output)
{
    // Only the left strip of a stereo input pair can hand its word over; a mono or right strip
    // always keeps its own.
    if (!strip_is_stereo_left(STRIP_INPUT, input)) return false;
    if (output == strip_main_right_index()) return true;
    return is_aux(output) && strip_stereo_send_mode(input, output) == 2;
}

// Returns the send word of strip (type, index) into this output, or -1 for strip types other than
// input and FX or for an output with no send kind.
int send_id_of(int output, int type, int index)
{
    if (type == STRIP_INPUT) {
        const int k = input_send_kind(output);
        return k < 0 ? -1 : pdesc_param_id(STRIP_INPUT, index, k);
    }
    if (type == STRIP_FX) {
        const int k = fx_send_kind(output);
        return k < 0 ? -1 : pdesc_param_id(STRIP_FX, index, k);
    }
    return -1;
}

void start_group_timer(edit_output_state_t *st);

// ---- POS/PRE, L/R and the replay of the sends ----

void refresh_lr(edit_frame_t *st)
{
    // Every strip's L/R buttons are hidden first, so strips that fail a test below stay hidden
    // instead of keeping an earlier strip's state.
    for (int i = 0; i < st->sends.count; ++i) {
        lv_obj_t *s = st->sends.strips[i];
        compactstrip_show_lr(s, false);
        int type = 0, index = 0;
        if (!edit_visible(s) || !edit_strip_ref(s, &type, &index)) continue;
        // L/R only applies to the left input of a stereo pair sending into an AUX.
        if (type != STRIP_INPUT || !strip_is_stereo_left(STRIP_INPUT, index) || !is_aux(st->index)) continue;
        // Bit 1 of the mode is L and bit 2 is R; mode 0 is shown as 3, both lit, the same way
        // send_strip_cb stores a choice with neither button on.
        int mode = strip_stereo_send_mode(index, st->index);
        if (mode == 0) mode = 3;
        compactstrip_show_lr(s, true);
        auto *r = compactstrip_state(s);
        widget_set_checked(r->l, mode & 1);
        widget_set_checked(r->r, mode & 2);
    }
}

// Refreshes every visible send strip by writing its name and re-announcing its send word, so that
// on_param_changed and show_send redraw the level.
void replay_sends(edit_frame_t *st)
{
    char nb[STRIP_NAME_SIZE];
    for (int i = 0; i < st->sends.count; ++i) {
        lv_obj_t *s = st->sends.strips[i];
        int type = 0, index = 0;
        if (!edit_visible(s) || !edit_strip_ref(s, &type, &index)) continue;
        compactstrip_set_name(s, strip_name_to(type, index, nb, sizeof nb));
        const int id = send_id_of(st->index, type, index);
        if (id < 0) continue;
        // When the right partner holds the word, the partner's id with the same kind is announced;
        // show_send then maps it back onto the left strip.
        if (type == STRIP_INPUT && partner_holds(index, st->index))
            view_notify_param(pdesc_param_id(STRIP_INPUT, index + 1, pdesc_kind(static_cast<uint16_t>(id))));
        else
            view_notify_param(static_cast<uint16_t>(id));
    }
    // The L/R buttons are rebuilt last, after all strips have their names.
    refresh_lr(st);
}

bool bank_stop(int layer)
{
    // True when the layer's last strip is an output or a DCA; the frame helpers use this through
    // k_ops.
    int t = 0, i = 0;
    return edit_layer_last(layer, &t, &i) && (t == STRIP_OUTPUT || t == STRIP_DCA);
}

// ---- focus and the large fader ----

int focus_kind(const edit_frame_t *f, lv_obj_t *obj)
{
    // Maps the focused box to its KIND_OUT_ kind, then through ok, returning -1 when the box is
    // not one of this output's own parameters.
    const auto *st = static_cast<const edit_output_state_t *>(f);
    int kind = -1;
    if (obj == st->delay)
        kind = KIND_OUT_DELAY;
    else if (obj == st->comp_gain)
        kind = KIND_OUT_COMP_GAIN;
    else if (obj == st->comp_attack)
        kind = KIND_OUT_COMP_ATTACK;
    else if (obj == st->comp_release)
        kind = KIND_OUT_COMP_RELEASE;
    else if (obj == st->comp_threshold)
        kind = KIND_OUT_COMP_THRESHOLD;
    else if (obj == st->comp_ratio)
        kind = KIND_OUT_COMP_RATIO;
    else if (const int eq_kind = edit_eq_focus_kind(&st->eq, obj); eq_kind >= 0)
        kind = KIND_OUT_HP_FILTER + eq_kind;
    return kind >= 0 ? ok(kind) : -1;
}

// Only compact send strips carry a send word; the volume box and the other boxes return -1.
int send_id(const edit_frame_t *f, lv_obj_t *strip)
{
    int type = 0, index = 0;
    if (!compactstrip_is(strip) || !edit_strip_ref(strip, &type, &index)) return -1;
    return send_id_of(f->index, type, index);
}

// Table handed to edit_frame_init: the focus mapping, send id lookup, bank stop test and send
// replay used by the shared frame code.
const edit_frame_ops_t k_ops = {focus_kind, send_id, nullptr, bank_stop, replay_sends};

// Handles the volume strip's controls; every code other than the fader goes to the shared strip
// key handler for this output.
void fader_cb(lv_obj_t *, uint8_t code, void *)
{
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    if (code != CHSTRIP_FADER) {
        edit_strip_key(st->strip, code, STRIP_OUTPUT, st->index);
        return;
    }
    // With nothing focused the fader writes nowhere.
    if (st->focus == EDIT_NO_FOCUS) return;
    // The fader position becomes the raw word of the focused parameter.
    uint16_t raw = edit_fader_word(st->fader, st->focus);
    const pdesc_t d = pdesc_get(st->focus);
    // A stereo pair's send keeps the flags its right partner holds too.
    if (pdesc_value_type(st->focus) == VALUE_TYPE_SEND_LEVEL && d.strip_type == STRIP_INPUT &&
        partner_holds(d.strip_index, st->index))
        raw |= param_get(pdesc_param_id(STRIP_INPUT, d.strip_index + 1, d.kind)) & LEVEL_FLAGS_MASK;
    // The guard keeps on_param_changed from pushing this same write back onto the fader while it
    // is being dragged.
    edit_guarded_set(&st->guard, st->focus, raw);
}

// ---- clicks ----

void reset_kinds(edit_output_state_t *st, int first, int last) { edit_reset_kinds(STRIP_OUTPUT, st->index, ok(first), ok(last)); }

// Flips a word between 0 and any non-zero value, which becomes 1.
void toggle(uint16_t id) { param_set(id, param_get(id) == 0 ? 1 : 0); }

void link_click(edit_output_state_t *st)
{
    // Linking only exists for AUX outputs; on the main pair the button does nothing.
    if (!is_aux(st->index)) return;
    if (strip_aux_linked(st->index)) {
        strip_link_set(STRIP_OUTPUT, st->index, false);
        return;
    }
    // Clearing bit 0 gives the pair's even member, so index 5 gives the pair 4 and 5, and
    // copy_channel_output runs on those two before the link is set.
    const int even = st->index & ~1;
    copy_channel_output(static_cast<uint8_t>(even + 1), static_cast<uint8_t>(even));
    strip_link_set(STRIP_OUTPUT, st->index, true);
}

// One click handler for every button on the screen; it tells them apart by the event's current
// target.
void click_cb(lv_event_t *e)
{
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    const edit_eq_page_t &eq = st->eq;
    // The equaliser's RESET leaves the graphic equaliser's bands alone.
    if (edit_eq_click(&eq, t, STRIP_OUTPUT, st->index, ok(KIND_OUT_EQ_ON), ok(KIND_OUT_EQ_LAST), ok(KIND_OUT_HP_FILTER))) return;
    if (t == st->phase) {
        toggle(out_id(st, KIND_OUT_PHASE));
    } else if (t == st->peq_panel || t == st->parameters) {
        edit_frame_show_page(st, eq.page, true, EDIT_SENDS_SHOW);
    } else if (t == st->geq_btn) {
        edit_frame_show_page(st, st->geq_page, true, EDIT_SENDS_SHOW);
    } else if (t == st->comp_panel) {
        // The compressor page keeps the send row as it was, while the equaliser pages always show
        // it.
        edit_frame_show_page(st, st->comp_page, true, EDIT_SENDS_KEEP);
    } else if (t == st->fader_btn) {
        // The FADER page hides the sends and fills its bank from this output's strip position.
        edit_frame_show_page(st, st->faders.page, false, EDIT_SENDS_HIDE);
        edit_faders_fill(&st->faders, strip_position(STRIP_OUTPUT, st->index));
    } else if (t == st->link) {
        link_click(st);
    } else if (t == st->copy) {
        edit_input_copy(STRIP_OUTPUT, st->index);
    } else if (t == st->paste) {
        edit_input_paste(STRIP_OUTPUT, st->index);
    } else if (t == eq.rta) {
        toggle(ids().rta_id);
    } else if (t == eq.color) {
        bgcolor_popup_open();
    } else if (t == st->comp_on) {
        toggle(out_id(st, KIND_OUT_COMP_ON));
    } else if (t == st->comp_reset) {
        // RESET on the compressor restores every kind from COMP_ON to COMP_GAIN.
        reset_kinds(st, KIND_OUT_COMP_ON, KIND_OUT_COMP_GAIN);
    } else if (t == st->geq_reset) {
        // Two ranges are reset, GEQ_ON alone and GEQ_BAND to the last kind, so the kinds between
        // them are left as they are.
        reset_kinds(st, KIND_OUT_GEQ_ON, KIND_OUT_GEQ_ON);
        reset_kinds(st, KIND_OUT_GEQ_BAND, KIND_OUT_LAST);
    } else if (t == st->geq_on) {
        toggle(out_id(st, KIND_OUT_GEQ_ON));
    } else {
        // Anything unmatched is taken as a DCA or mute group button for this output's position.
        edit_groups_click(t, st->dca, st->dca_count, st->mute, st->mute_count, strip_position(STRIP_OUTPUT, st->index));
    }
}

void name_click_cb(lv_event_t *e)
{
    // Passes long_pressed along so the shared handler can tell a plain click from the end of a
    // long press.
    if (edit_output_state_t *st = edit_output_state) edit_name_click(e, &st->long_pressed, st->name_btn, STRIP_OUTPUT, st->index);
}

// Called with the text typed in the rename dialog; it updates the strip name, the volume box, the
// name button and the fader bank.
void rename_apply(lv_obj_t *, uint16_t, uint8_t, void *, const char *text)
{
    if (edit_output_state_t *st = edit_output_state)
        edit_rename(STRIP_OUTPUT, st->index, text, st->vol, st->name_btn, &st->faders);
}

void rename_cb(lv_event_t *e)
{
    if (edit_output_state_t *st = edit_output_state)
        edit_rename_open(lv_event_get_current_target(e), st->vol, st->name_btn, &st->long_pressed, STRIP_OUTPUT, st->index,
                         rename_apply);
}

// Dragging a handle on the equaliser graph writes the matching band's words; always returns 0.
int eq_drag_cb(lv_obj_t *view, eqview_handle_t *h, void *)
{
    edit_output_state_t *st = edit_output_state;
    if (st && h) edit_eq_drag(&st->eq, view, h, STRIP_OUTPUT, st->index, ok(KIND_OUT_HP_FILTER));
    return 0;
}

// Dragging the compressor graph writes both threshold and ratio each time, converting the graph's
// values into raw words.
void comp_drag_cb(lv_event_t *)
{
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    param_set(out_id(st, KIND_OUT_COMP_THRESHOLD),
              pdesc_value_to_raw(VALUE_TYPE_COMP_THRESHOLD, compgraph_threshold(st->comp_graph)));
    param_set(out_id(st, KIND_OUT_COMP_RATIO), pdesc_value_to_raw(VALUE_TYPE_COMP_RATIO, compgraph_ratio(st->comp_graph)));
}

void geq_slider_cb(lv_event_t *e)
{
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    // Each slider stores its band number as user data in build_geq; anything outside the band
    // count is ignored.
    const auto b = reinterpret_cast<intptr_t>(lv_obj_get_user_data(t));
    if (b < 0 || b >= EDIT_GEQ_BANDS) return;
    // geq_guard stops show_own from moving this slider back while its own write echoes through
    // on_param_changed.
    st->geq_guard = 1;
    // Each band takes four kinds and its gain sits one past its frequency, so band 2 writes
    // GEQ_FREQ + 9; the slider's -1200 to 1200 range is divided by 100.
    param_set(out_id(st, KIND_OUT_GEQ_FREQ + 1 + 4 * static_cast<int>(b)),
              pdesc_value_to_raw(VALUE_TYPE_EQ2_GAIN, fader_value_int(t) / 100.0));
    st->geq_guard = 0;
}

void send_strip_cb(lv_obj_t *strip, uint8_t code, void *)
{
    edit_output_state_t *st = edit_output_state;
    // The shared press handler deals with focus and returns false when the press is finished
    // there.
    if (!st || !edit_send_press(st->group, strip, code, edit_output_focus_param)) return;
    int type = 0, index = 0;
    edit_strip_ref(strip, &type, &index);
    const int id = edit_output_send_param_id(st, strip);
    if (id < 0) return;
    const bool holds = type == STRIP_INPUT && partner_holds(index, st->index);
    const uint16_t kind = pdesc_kind(static_cast<uint16_t>(id));
    // Reads come from the right partner when it holds the word; writes below still go to the
    // strip's own id.
    const uint16_t source = holds ? pdesc_param_id(STRIP_INPUT, index + 1, kind) : static_cast<uint16_t>(id);
    // Every code except the L and R buttons goes to the shared send handler with the current
    // level.
    if (code != COMPACTSTRIP_LEFT && code != COMPACTSTRIP_RIGHT) {
        edit_send_code(&st->sends, strip, code, static_cast<uint16_t>(id), param_get(source));
        return;
    }
    if (type != STRIP_INPUT || !strip_is_stereo_left(STRIP_INPUT, index) || !is_aux(st->index)) return;
    auto *r = compactstrip_state(strip);
    // The level is read from whichever word held it under the old mode, right partner for mode 2,
    // before the mode changes.
    const int old = strip_stereo_send_mode(index, st->index);
    const uint16_t value = param_get(old == 2 ? pdesc_param_id(STRIP_INPUT, index + 1, kind) : static_cast<uint16_t>(id));
    // L adds 1 and R adds 2; turning both off gives 0, which is stored as 3, so a strip always
    // sends on at least one side.
    int mode = (edit_checked(r->l) ? 1 : 0) + (edit_checked(r->r) ? 2 : 0);
    if (mode == 0) mode = 3;
    strip_stereo_send_mode_set(index, st->index, mode);
    // The carried level is written to the left input's own word once the new mode is set.
    param_set(static_cast<uint16_t>(id), value);
    refresh_lr(st);
}

void bank_strip_cb(lv_obj_t *strip, uint8_t code, void *)
{
    if (edit_output_state_t *st = edit_output_state) edit_faders_strip_cb(&st->faders, strip, code);
}

// ---- timers ----

void group_timer_cb(lv_timer_t *)
{
    // One-shot: it redraws groups, L/R buttons and colours, then stops itself, so a burst of mode
    // or group words within 50 ms causes one redraw.
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    edit_groups_show(st->dca, st->dca_count, st->mute, st->mute_count, strip_position(STRIP_OUTPUT, st->index));
    refresh_lr(st);
    edit_frame_recolour(st);
    edit_stop_timer(st->group_timer);
}

// Restarting on every call pushes the redraw 50 ms past the last change.
void start_group_timer(edit_output_state_t *st) { edit_restart_timer(st->group_timer, group_timer_cb, 50, st); }

void meter_timer_cb(lv_timer_t *)
{
    edit_output_state_t *st = edit_output_state;
    // Nothing is read or queried while the link is offline.
    if (!st || !link_online) return;
    int half = 0;
    // The meter shares a word with another value; half chooses the high byte, otherwise the low
    // byte is used.
    const int id = strip_meter_param(STRIP_OUTPUT, st->index, &half);
    if (id < 0) return;
    const uint16_t w = param_get(static_cast<uint16_t>(id));
    // The byte is a signed dB value, so 0xF6 reads as -10.
    const auto b = static_cast<int8_t>(half ? w >> 8 : w & 0xFF);
    int db = b;
    // In post-fader mode the fader level with trim is added; the sum is clamped back into the
    // signed byte range before display.
    if (link_config.meter_post_fader)
        db = pdesc_level_db_add(b, param_level_with_trim(pdesc_param_id(STRIP_OUTPUT, st->index, pdesc_numbering().kind_fader)));
    meterstrip_set_db(st->meter, static_cast<int8_t>(std::clamp(db, -128, 127)), 5);
    // A fresh value is asked for each tick, so the next tick sees an updated word.
    proto_query_param(static_cast<uint16_t>(id));
}

void rta_timer_cb(lv_timer_t *)
{
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    // Levels start at zero, so with RTA off or this output not selected the spectrum is drawn
    // flat.
    int32_t levels[PROTO_BANDS] = {};
    if (param_get(ids().rta_id) != 0 && strip_is_selected(STRIP_OUTPUT, st->index)) {
        proto_request_spectrum();
        for (int i = 0; i < PROTO_BANDS; ++i) levels[i] = strip_meter_percent(proto_status.bands[i]);
    }
    eqview_set_spectrum(st->eq.view, levels, PROTO_BANDS);
}

// ---- building ----

void build_left(edit_output_state_t *st, lv_obj_t *upper)
{
    // Left column, 180 wide: delay and phase boxes, then the GEQ and name buttons, then the PEQ
    // and compressor thumbnails.
    lv_obj_t *col = look_box(upper, 180, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(col, 4, 0);
    lv_obj_t *r1 = look_box(col, lv_pct(100), 64, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(r1, 4, 0);
    st->delay = edit_valuebox(r1, i18n_get_text("DELAY"), "0ms", 88, 64);
    st->phase = edit_valuebox(r1, i18n_get_text("PHASE"), "", 88, 64);
    // The phase box shows an image instead of text; show_own swaps its source.
    st->phase_img = lv_img_create(valuebox_state(st->phase)->panel);
    lv_img_set_src(st->phase_img, res_path("res/common/img_phase_positive.png"));
    lv_obj_center(st->phase_img);
    lv_obj_t *r2 = look_box(col, lv_pct(100), 64, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(r2, 4, 0);
    st->geq_btn = edit_button(r2, "GEQ", 88, 60, false);
    st->name_btn = flatbutton_create(r2);
    lv_obj_set_size(st->name_btn, 88, 60);
    button_set_text(st->name_btn, "CHx");
    edit_text_scrolls(st->name_btn);
    // The thumbnail panels are clickable and open their pages through click_cb, added in
    // edit_output_create.
    st->peq_panel = edit_mini_panel(col, "PEQ");
    st->peq_mini = edit_peq_mini(st->peq_panel, EDIT_BANDS_OUT);
    st->comp_panel = edit_mini_panel(col, "COMP");
    st->comp_mini = compgraph_create(st->comp_panel, nullptr, 0, nullptr, 0);
    lv_obj_set_width(st->comp_mini, lv_pct(100));
    lv_obj_set_flex_grow(st->comp_mini, 1);
    compgraph_set_compact(st->comp_mini, true);
    lv_obj_set_style_bg_color(st->comp_mini, ui_rgb565(k_comp_mini_curve), LV_PART_INDICATOR);
    // Only its panel takes clicks, so a touch on the compressor thumbnail never reaches the graph.
    lv_obj_clear_flag(st->comp_mini, LV_OBJ_FLAG_CLICKABLE);
}

void build_comp(edit_output_state_t *st)
{
    // The compressor page: a graph that fills spare width, beside a grid of eight cells.
    st->comp_page = look_box(st->stack, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(st->comp_page, 6, 0);
    st->comp_graph = compgraph_create(st->comp_page, nullptr, 0, nullptr, 0);
    lv_obj_set_height(st->comp_graph, lv_pct(100));
    lv_obj_set_flex_grow(st->comp_graph, 1);
    // Dragging the graph writes threshold and ratio through comp_drag_cb.
    lv_obj_add_event_cb(st->comp_graph, comp_drag_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    lv_obj_t *grid = look_box(st->comp_page, 300, lv_pct(100), LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_style_pad_gap(grid, 6, 0);
    // Slot order fixes the grid layout; the fourth cell exists only to keep the grid shape and is
    // hidden below.
    lv_obj_t **slots[] = {&st->comp_on,        &st->comp_reset, &st->comp_gain,   &st->comp_hidden,
                          &st->comp_threshold, &st->comp_ratio, &st->comp_attack, &st->comp_release};
    const char *const texts[] = {"OFF", "RESET", "0.0dB", "", "0.0dB", "1.00", "3.0mS", "10mS"};
    const char *const titles[] = {"", "", "GAIN", "", "THRESHOLD", "RATIO", "ATTACK", "RELEASE"};
    for (int i = 0; i < 8; ++i) {
        lv_obj_t *cell = look_box(grid, 146, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
        lv_obj_set_style_pad_gap(cell, 2, 0);
        edit_label(cell, i18n_get_text(titles[i]));
        *slots[i] = edit_button(cell, i == 1 ? i18n_get_text(texts[i]) : texts[i], lv_pct(100), 56, i == 0);
        if (i == 3) widget_show(cell, false);
        // Only the switch and RESET get click handlers; the value boxes take focus through the
        // button group instead.
        if (i < 2) lv_obj_add_event_cb(*slots[i], click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    }
    button_set_scheme(st->comp_on, 3);
}

void build_geq(edit_output_state_t *st)
{
    // The graphic equaliser page: a header with title, on LED, on switch and RESET, above a row of
    // band sliders.
    st->geq_page = look_box(st->stack, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(st->geq_page, 4, 0);
    lv_obj_t *head = look_box(st->geq_page, lv_pct(100), 44, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(head, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(head, 8, 0);
    st->geq_title = edit_label(head, i18n_get_text("GRAPHIC EQUALIZER"));
    lv_obj_set_flex_grow(st->geq_title, 1);
    st->geq_led = lv_obj_create(head);
    ui_style_box(st->geq_led, 16, 16, 0, LV_OPA_COVER, pal::black, 0, 0);
    st->geq_on = edit_button(head, "OFF", 80, 40, false);
    st->geq_reset = edit_button(head, i18n_get_text("RESET"), 80, 40, false);
    lv_obj_add_event_cb(st->geq_on, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_add_event_cb(st->geq_reset, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_t *body = look_box(st->geq_page, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(body, 1);
    lv_obj_set_style_pad_gap(body, 2, 0);
    // Scale column from +12 to -12; it is built before and after the bands so a scale sits at each
    // side.
    auto scale = [&] {
        lv_obj_t *c = look_box(body, 32, lv_pct(100), LV_FLEX_FLOW_COLUMN); // "-12" whole
        lv_obj_set_flex_align(c, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
        lv_obj_set_style_pad_top(c, 24, 0);
        for (const char *t : {"12", "0", "-12"}) edit_label(c, t);
    };
    scale();
    st->geq_count = EDIT_GEQ_BANDS;
    for (int b = 0; b < EDIT_GEQ_BANDS; ++b) {
        // Width 0 with flex grow 1 shares the body width evenly between the bands.
        lv_obj_t *c = look_box(body, 0, lv_pct(100), LV_FLEX_FLOW_COLUMN);
        lv_obj_set_flex_grow(c, 1);
        lv_obj_set_flex_align(c, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
        lv_obj_set_style_pad_gap(c, 4, 0);
        st->geq_freq[b] = edit_label(c, "Hz");
        lv_obj_set_style_text_font(st->geq_freq[b], app_font_get(12, false), 0);
        lv_obj_t *s = fader_create(c);
        lv_obj_set_width(s, lv_pct(100));
        lv_obj_set_flex_grow(s, 1);
        fader_set_knob(s, res_path("res/common/img_slider_small.png"));
        // Range -1200 to 1200 in hundredths, so 350 is a gain of 3.5.
        fader_set_int_range(s, -1200, 1200);
        fader_set_value(s, 0);
        fader_set_scale(s, false, 3, 1);
        fader_set_track(s, true, 0);
        lv_obj_set_user_data(s, reinterpret_cast<void *>(static_cast<intptr_t>(b)));
        lv_obj_add_event_cb(s, geq_slider_cb, LV_EVENT_VALUE_CHANGED, nullptr);
        st->geq_slider[b] = s;
    }
    scale();
}

void build_right(edit_output_state_t *st, lv_obj_t *upper)
{
    // Right column: group buttons, LINK, copy/paste and the select buttons; edit_output_on_select
    // hides it on the main pair.
    st->right = edit_right_build(upper);
    edit_groups_build(st->right, st->dca, &st->dca_count, st->mute, &st->mute_count, click_cb);
    edit_right_head(st->right, "LINK");
    st->link = edit_button(st->right, "", lv_pct(100), EDIT_RIGHT_BUTTON_H, true);
    lv_obj_t *cp = look_box(st->right, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(cp, 4, 0);
    for (int i = 0; i < 2; ++i) {
        lv_obj_t *c = look_box(cp, 72, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
        edit_label(c, i18n_get_text(i == 0 ? "COPY" : "PASTE"));
        lv_obj_t *b = edit_button(c, "", 72, EDIT_RIGHT_BUTTON_H, false);
        lv_obj_t *img = lv_img_create(b);
        lv_img_set_src(img, res_path(i == 0 ? "res/setting/png_icon_copy.png" : "res/setting/png_icon_paste.png"));
        lv_obj_center(img);
        (i == 0 ? st->copy : st->paste) = b;
    }
    edit_frame_select_build(st, click_cb);
    for (lv_obj_t *b : {st->link, st->copy, st->paste}) lv_obj_add_event_cb(b, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
}

void delete_cb(lv_event_t *e)
{
    // The frame pointer given as user data is this editor's state, so it is cast back down.
    auto *st = static_cast<edit_output_state_t *>(static_cast<edit_frame_t *>(lv_event_get_user_data(e)));
    // The global is only cleared if it still points at this state.
    if (edit_output_state == st) edit_output_state = nullptr;
    edit_frame_free(st);
    edit_stop_timer(st->rta_timer);
    delete st;
}

void edit_output_create(lv_obj_t *obj, view_id_t)
{
    // On allocation failure the screen is left empty and edit_output_state stays as it was.
    auto *st = new (std::nothrow) edit_output_state_t{};
    if (!st) return;
    // Output strips are skipped in the send row, since outputs do not send to each other.
    st->send_skip = STRIP_OUTPUT;
    st->send_map_size = fam().positions;
    st->send_map = new (std::nothrow) uint8_t[static_cast<size_t>(st->send_map_size)];
    if (!st->send_map) {
        delete st;
        return;
    }
    // Every strip position starts unmapped; lookups accept a position only when its byte is below
    // the send count.
    std::memset(st->send_map, 0xFF, static_cast<size_t>(st->send_map_size));
    // Set before any build step, since callbacks fired during building read the global.
    edit_output_state = st;
    edit_frame_init(st, obj, &k_ops, STRIP_OUTPUT, ok(KIND_OUT_LEVEL), delete_cb);
    build_left(st, st->upper);
    // The page stack has to exist before any page is added to it.
    edit_frame_add_stack(st);
    edit_eq_build(&st->eq, st->stack, EDIT_BANDS_OUT, click_cb, nullptr);
    ui_pagestack_add(st->stack, st->eq.page);
    eqview_set_callback(st->eq.view, eq_drag_cb, nullptr);
    build_comp(st);
    ui_pagestack_add(st->stack, st->comp_page);
    build_geq(st);
    ui_pagestack_add(st->stack, st->geq_page);
    edit_faders_build(&st->faders, st->stack, fam().aux, "AUX%d", bank_strip_cb, nullptr);
    ui_pagestack_add(st->stack, st->faders.page);

    edit_meter_build(st->upper, &st->meter_col, &st->meter);
    edit_vol_build(st->upper, &st->vol, &st->strip, &st->fader, fader_cb);
    build_right(st, st->upper);

    const int sends = strip_layer_max_size();
    edit_sends_build(&st->sends, obj, sends, send_strip_cb, nullptr);
    edit_frame_add_banks(st, strip_layer_name);

    // The focus group: VOL, DELAY, cut frequencies, bands, compressor, sends.
    lv_obj_t *members[4 + 3 * EDIT_BANDS_OUT + 6 + 64];
    uint32_t n = 0;
    members[n++] = st->vol;
    members[n++] = st->delay;
    members[n++] = st->eq.hp_freq;
    members[n++] = st->eq.lp_freq;
    for (int b = 0; b < st->eq.bands; ++b) {
        members[n++] = st->eq.gain[b];
        members[n++] = st->eq.freq[b];
        members[n++] = st->eq.q[b];
    }
    for (lv_obj_t *b : {st->comp_gain, st->comp_hidden, st->comp_threshold, st->comp_ratio, st->comp_attack, st->comp_release})
        members[n++] = b;
    // Sends beyond the array's room are left out of the group rather than overflowing it.
    for (int i = 0; i < st->sends.count && n < sizeof members / sizeof members[0]; ++i) members[n++] = st->sends.strips[i];
    st->group = ui_btngroup_create(members, n);
    // Choosing a member in the group moves the large fader's focus to it.
    if (st->group) ui_btngroup_set_callback(st->group, edit_output_focus_param);

    for (lv_obj_t *b : {st->phase, st->peq_panel, st->geq_btn, st->comp_panel})
        lv_obj_add_event_cb(b, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    edit_name_events(st->name_btn, st->vol, name_click_cb, rename_cb);

    // The equaliser page is shown first, with the select marker on and the first send bank filled.
    ui_pagestack_show(st->stack, st->eq.page);
    edit_frame_mark_select(st, true);
    edit_frame_fill_sends(st, 0);
}

// ---- slots ----

void edit_output_on_leave(lv_obj_t *)
{
    // Leaving stops both timers; edit_output_on_select creates them again.
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    edit_stop_timer(st->meter_timer);
    edit_stop_timer(st->rta_timer);
    eqview_set_spectrum_visible(st->eq.view, false);
}

void edit_output_on_select(lv_obj_t *, int32_t index)
{
    edit_output_state_t *st = edit_output_state;
    // Indexes outside the family's output count are ignored, so st->index always names an output.
    if (!st || index < 0 || index >= fam().outputs) return;
    st->index = index;
    edit_frame_focus_level(st);
    edit_frame_recolour(st);
    char nb[STRIP_NAME_SIZE];
    edit_name_show(st->vol, st->name_btn, strip_name_to(STRIP_OUTPUT, index, nb, sizeof nb));
    // Main outputs have no FADER page, link or groups: if the FADER page was up, the equaliser
    // page, sends header and meter come back.
    if (is_main(index)) {
        if (ui_pagestack_visible(st->stack) == st->faders.page) {
            ui_pagestack_show(st->stack, st->eq.page);
            edit_frame_mark_select(st, true);
            widget_show(st->sends.header, true);
            widget_show(st->meter_col, true);
        }
        widget_show(st->right, false);
        button_set_text(st->link, "");
    } else {
        widget_show(st->right, true);
        // The link label names both outputs of the pair; index 3 gives even 2 and the texts for
        // display indexes 2 and 3, plus one.
        const int even = index & ~1;
        button_set_text_fmt(st->link, "AUX%d&%d", strip_display_index(STRIP_OUTPUT, even) + 1,
                            strip_display_index(STRIP_OUTPUT, even + 1) + 1);
    }
    edit_faders_fill(&st->faders, strip_position(STRIP_OUTPUT, index));
    // Announcing every kind makes show_own redraw the whole page for the new index.
    for (int k = KIND_OUT_LEVEL; k <= KIND_OUT_LAST; ++k) view_notify_param(out_id(st, k));
    edit_groups_notify();
    view_notify_param(ids().rta_id);
    view_notify_param(ids().rta_colour_id);
    view_notify_param(fam().link_aux_id);
    replay_sends(st);
    // The meter timer is created only once and runs every 50 ms until leave.
    if (!st->meter_timer) st->meter_timer = lv_timer_create(meter_timer_cb, 50, st);
    // The RTA timer and spectrum are only used when edit_colour_row holds, which also selects this
    // strip.
    if (edit_colour_row()) {
        strip_select(STRIP_OUTPUT, index);
        eqview_set_spectrum_visible(st->eq.view, true);
        if (!st->rta_timer) st->rta_timer = lv_timer_create(rta_timer_cb, 70, st);
    }
}

void edit_output_on_step(lv_obj_t *, uint16_t encoder, int16_t delta)
{
    edit_output_state_t *st = edit_output_state;
    if (!st || !edit_frame_may_step(st)) return;
    const pdesc_t d = pdesc_get(st->focus);
    // KIND_OUT_ comparisons only work on this output's own kinds; for a send the kind is used as
    // it is.
    const int kind = d.strip_type == STRIP_OUTPUT ? pdesc_kind_to_24(d.kind) : d.kind;
    const bool own = d.strip_type == STRIP_OUTPUT;
    // Encoder 0 steps any focus; encoder 5 only steps the compressor kinds from ratio to
    // threshold; other encoders defer to the equaliser's rule.
    bool allowed = encoder == 0;
    if (encoder == 5)
        allowed = own && kind >= KIND_OUT_COMP_RATIO && kind <= KIND_OUT_COMP_THRESHOLD;
    else if (encoder != 0)
        allowed = own && edit_eq_step_allowed(encoder, kind - KIND_OUT_HP_FILTER, KIND_OUT_EQ_LAST - KIND_OUT_HP_FILTER);
    if (!allowed) return;
    const bool partner = d.strip_type == STRIP_INPUT && partner_holds(d.strip_index, st->index);
    // A partner-held send is stepped on the right partner's word.
    edit_frame_step(st, delta, partner ? pdesc_param_id(STRIP_INPUT, d.strip_index + 1, d.kind) : st->focus);
}

void show_send(edit_output_state_t *st, const pdesc_t &d, uint16_t id, uint16_t value)
{
    int type = d.strip_type, index = d.strip_index;
    if (type == STRIP_FX) {
        // A send to a different output is not shown here.
        if (d.kind != fx_send_kind(st->index)) return;
    } else if (type == STRIP_INPUT) {
        if (d.kind != input_send_kind(st->index)) return;
        // A right input shows on its left partner's strip, but only when the partner hands the
        // word to it.
        if (strip_is_stereo_right(STRIP_INPUT, index)) {
            if (!partner_holds(index - 1, st->index)) return;
            --index;
        } else if (partner_holds(index, st->index)) {
            return;
        }
    } else {
        return;
    }
    const int pos = strip_position(type, index);
    // The strip position maps through send_map to a send strip; unmapped or out-of-range entries
    // are ignored.
    if (pos < 0 || pos >= st->send_map_size || st->send_map[pos] >= st->sends.count) return;
    lv_obj_t *s = st->sends.strips[st->send_map[pos]];
    int rt = 0, ri = 0;
    // The strip must still refer to the same strip, since a bank change can leave a map entry
    // pointing at another one.
    if (!edit_strip_ref(s, &rt, &ri) || rt != type || ri != index) return;
    edit_send_show(&st->sends, s, id, value);
}

void show_own(edit_output_state_t *st, int kind, uint16_t id, uint16_t value)
{
    char tb[PDESC_TEXT_SIZE];
    auto *strip = chstrip_state(st->strip);
    switch (kind) {
    case KIND_OUT_LEVEL:
        valuebox_set_value(st->vol, param_format_to(id, tb, sizeof tb));
        break;
    case KIND_OUT_PHASE:
        // An output's phase word is 0 for 180 degrees, unlike an input's.
        lv_img_set_src(st->phase_img,
                       res_path(value == 0 ? "res/common/img_phase_negative.png" : "res/common/img_phase_positive.png"));
        break;
    case KIND_OUT_ON:
        // The strip's mute button is lit when the ON word is 0.
        widget_set_checked(strip->mute, value == 0);
        break;
    case KIND_OUT_DELAY:
        valuebox_set_value(st->delay, param_format_to(id, tb, sizeof tb));
        break;
    case KIND_OUT_COMP_ON:
        widget_set_checked(st->comp_on, value != 0);
        button_set_text(st->comp_on, i18n_get_text(value != 0 ? "ON" : "OFF"));
        compgraph_set_enabled(st->comp_graph, value != 0);
        compgraph_set_enabled(st->comp_mini, value != 0);
        break;
    case KIND_OUT_COMP_RATIO:
    case KIND_OUT_COMP_THRESHOLD:
    case KIND_OUT_COMP_GAIN: {
        lv_obj_t *b = kind == KIND_OUT_COMP_RATIO       ? st->comp_ratio
                      : kind == KIND_OUT_COMP_THRESHOLD ? st->comp_threshold
                                                        : st->comp_gain;
        button_set_text(b, param_format_to(id, tb, sizeof tb));
        button_set_bar(b, param_get_percent(id));
        const double v = param_get_value(id);
        // Both the full graph and the thumbnail are kept in step.
        for (lv_obj_t *g : {st->comp_graph, st->comp_mini}) {
            if (kind == KIND_OUT_COMP_RATIO)
                compgraph_set_ratio(g, v);
            else if (kind == KIND_OUT_COMP_THRESHOLD)
                compgraph_set_threshold(g, v);
            else
                compgraph_set_gain(g, v);
        }
        break;
    }
    case KIND_OUT_COMP_ATTACK:
    case KIND_OUT_COMP_RELEASE: {
        lv_obj_t *b = kind == KIND_OUT_COMP_ATTACK ? st->comp_attack : st->comp_release;
        button_set_text(b, param_format_to(id, tb, sizeof tb));
        button_set_bar(b, param_get_percent(id));
        break;
    }
    case KIND_OUT_GEQ_ON:
        lv_obj_set_style_bg_color(st->geq_led, ui_rgb565(value != 0 ? pal::bar_lit : pal::black), 0);
        button_set_text(st->geq_on, i18n_get_text(value != 0 ? "ON" : "OFF"));
        break;
    default:
        // Equaliser kinds are handled first; what is left is a graphic equaliser frequency or
        // gain.
        if (edit_eq_show(&st->eq, st->peq_mini, id, ok(kind), ok(KIND_OUT_EQ_ON), ok(KIND_OUT_HP_FILTER))) break;
        if (pdesc_value_type(id) == VALUE_TYPE_EQ2_FREQ) {
            const int b = pdesc_eq2_band(ok(kind));
            if (b >= 0 && b < st->geq_count) lv_label_set_text(st->geq_freq[b], param_format_bare_to(id, tb, sizeof tb));
        } else if (pdesc_value_type(id) == VALUE_TYPE_EQ2_GAIN) {
            const int b = pdesc_eq2_band(ok(kind));
            // The slider is not moved while geq_slider_cb is writing it.
            if (b >= 0 && b < st->geq_count && !st->geq_guard)
                fader_set_value(st->geq_slider[b], static_cast<float>(param_get_value(id) * 100.0));
        }
        break;
    }
    // Solo is a word checked apart from the kind switch, since it may not be one of this output's
    // kinds.
    if (id == strip_solo_word(STRIP_OUTPUT, st->index)) widget_set_checked(strip->solo, pdesc_level_active(value));
}

void edit_output_on_param_changed(lv_obj_t *, uint16_t id, uint16_t value, uint8_t)
{
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    // A mode word changes L/R and which strip holds a send, so the timer redraws; nothing else
    // uses it.
    if (is_mode_word(id)) {
        start_group_timer(st);
        return;
    }
    const pdesc_t d = pdesc_get(id);
    // The FADER bank only follows words while its page is visible.
    if (ui_pagestack_visible(st->stack) == st->faders.page) edit_faders_on_param(&st->faders, id, value);
    if (d.strip_type == STRIP_OUTPUT && d.strip_index == st->index) show_own(st, pdesc_kind_to_24(d.kind), id, value);
    if (edit_is_group_or_colour(id)) start_group_timer(st);
    if (d.strip_type == STRIP_INPUT || d.strip_type == STRIP_FX) show_send(st, d, id, value);
    if (id == fam().link_aux_id) widget_set_checked(st->link, strip_aux_linked(st->index));
    if (id == ids().rta_id) {
        // The RTA button lights only when the word is on and the colour row is active.
        const bool on = value != 0 && edit_colour_row();
        widget_set_checked(st->eq.rta, on);
        if (on) strip_select(STRIP_OUTPUT, st->index);
    } else if (id == ids().rta_colour_id) {
        eqview_set_spectrum_color(st->eq.view, bgcolor_color(value));
    }
    // The large fader, unless this page is writing it.
    if (st->focus == EDIT_NO_FOCUS || st->guard) return;
    bool follows = id == st->focus;
    const pdesc_t f = pdesc_get(st->focus);
    // A focused left-input send also follows the right partner's word of the same kind when the
    // partner holds it.
    if (!follows && f.strip_type == STRIP_INPUT && d.strip_type == STRIP_INPUT && d.strip_index == f.strip_index + 1 &&
        d.kind == f.kind && partner_holds(f.strip_index, st->index))
        follows = true;
    if (follows) edit_fader_show(st->fader, id);
}

void edit_output_on_name_changed(lv_obj_t *, uint8_t position, const char *text)
{
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    int type = 0, index = 0;
    if (!strip_at_position(position, &type, &index)) return;
    char nb[STRIP_NAME_SIZE];
    // An empty or null text falls back to the strip's long name.
    const char *name = text && *text ? text : strip_long_name_to(type, index, nb, sizeof nb);
    if (type == STRIP_OUTPUT && index == st->index) edit_name_show(st->vol, st->name_btn, name);
    // Send strips are renamed through send_map only when the position is mapped.
    if (position < st->send_map_size && st->send_map[position] < st->sends.count)
        compactstrip_set_name(st->sends.strips[st->send_map[position]], name);
    edit_faders_rename(&st->faders, position, name);
}

} // namespace

void edit_output_focus_param(ui_btngroup_t *, lv_obj_t *obj)
{
    // Button group callback: moves focus to the chosen box while the editor exists.
    if (edit_output_state_t *st = edit_output_state) edit_frame_focus(st, obj);
}

// Null state gives -1, as does any strip that is not a send.
int edit_output_send_param_id(edit_output_state_t *st, lv_obj_t *strip) { return st ? send_id(st, strip) : -1; }

// The 32-channel panels' channel keys: the compressor's switch and boxes on
// the dynamics page, the equaliser page alone, or its cut and band
// frequencies, focused.
void edit_output_on_panel_key(int kind)
{
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    const struct {
        int kind;
        lv_obj_t *box;
    } dyn[] = {{KIND_OUT_COMP_ON, nullptr},
               {KIND_OUT_COMP_RATIO, st->comp_ratio},
               {KIND_OUT_COMP_ATTACK, st->comp_attack},
               {KIND_OUT_COMP_RELEASE, st->comp_release},
               {KIND_OUT_COMP_THRESHOLD, st->comp_threshold}};
    // COMP_ON opens the compressor page and focuses the level, and the other compressor keys focus
    // their own box.
    for (const auto &d : dyn)
        if (kind == ok(d.kind)) {
            ui_pagestack_show(st->stack, st->comp_page);
            edit_frame_mark_select(st, true);
            if (d.box) {
                ui_btngroup_select(st->group, d.box);
                edit_frame_focus(st, d.box);
            } else {
                edit_frame_focus_level(st);
            }
            return;
        }
    lv_obj_t *box = edit_eq_key_box(&st->eq, kind, ok(KIND_OUT_HP_FILTER));
    // Keys that are neither EQ_ON nor an equaliser box are ignored; EQ_ON just opens the page.
    if (kind != ok(KIND_OUT_EQ_ON) && !box) return;
    edit_frame_show_page(st, st->eq.page, true, EDIT_SENDS_SHOW);
    if (!box) return;
    ui_btngroup_select(st->group, box);
    edit_frame_focus(st, box);
}

// Returns 0 when the editor does not exist.
int edit_output_current_index() { return edit_output_state ? edit_output_state->index : 0; }

// Stops the RTA timer and hides the spectrum without leaving the screen; edit_output_on_select
// restarts it.
void edit_output_stop_rta()
{
    edit_output_state_t *st = edit_output_state;
    if (!st) return;
    edit_stop_timer(st->rta_timer);
    eqview_set_spectrum_visible(st->eq.view, false);
}

// Registers the editor's callbacks; keys are shared with the input editor's handler.
const view_desc_t edit_output_view = {
    .id = VIEW_EDIT_OUTPUT,
    .name = "edit_output",
    .create = edit_output_create,
    .on_leave = edit_output_on_leave,
    .on_select = edit_output_on_select,
    .on_key = edit_input_on_key,
    .on_step = edit_output_on_step,
    .reserved = ui_noop,
    .on_param_changed = edit_output_on_param_changed,
    .on_name_changed = edit_output_on_name_changed,
};
