// edit_dca: the DCA groups. PARAM: a selector and an ON switch per DCA, the
// member grid of the selected DCA and "CLEAR"; FADER: one strip per DCA.
#include "views/editors/edit_dca.h"

#include <algorithm>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "widgets/chstrip.h"
#include "views/editors/edit_common.h"
#include "protocol/edition.h"
#include "views/editors/editors.h"
#include "widgets/fader.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "resdisk.h"
#include "protocol/strip.h"
#include "protocol/panel.h"
#include "views/mixing/nav.h"
#include "shell/textentry.h"
#include "shell/view.h"

// The live DCA page state. It is set by edit_dca_create and cleared by delete_cb; every callback
// returns when it is null.
edit_dca_state_t *edit_dca_state;

namespace {

// Parameter kinds the page uses. The colour bounds are parameter ids, not kinds, and are compared
// with id directly.
struct kinds_t {
    uint8_t on, level, member_first, member_last, replay_first, replay_last;
    uint16_t colour_first, colour_last;
};
// Rebuilt on each call from the numbering and the family. The member kinds are four in a row,
// starting at the family's dca_member_kind. Replay covers the DCA's whole kind range.
kinds_t K()
{
    const pdesc_numbering_t &n = pdesc_numbering();
    const uint8_t member = strip_layout().family->dca_member_kind;
    return {n.dca.first_kind,      n.virtual_fader[3],  member, uint8_t(member + 3), n.dca.first_kind, n.dca.last_kind,
            n.screen.colour_first, n.screen.colour_last};
}

// Changes arriving within this delay share one repaint, since repaint_later creates no second
// timer while one is pending.
constexpr uint32_t k_repaint_ms = 50;
// rename_cb ORs the DCA index into these flags when it opens the text entry.
constexpr uint16_t k_rename_flags = TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK;
constexpr lv_coord_t k_tab_height = 44;

uint16_t dca_id(int d, int kind) { return pdesc_param_id(STRIP_DCA, d, kind); }

// Member buttons store type << 8 | index. Example: type 2, index 5 is stored as 517, and 517 >> 8
// = 2, 517 & 0xFF = 5.
int ref_of(lv_obj_t *o) { return static_cast<int>(reinterpret_cast<intptr_t>(lv_obj_get_user_data(o))); }

void show(lv_obj_t *o, bool on)
{
    if (on)
        lv_obj_clear_flag(o, LV_OBJ_FLAG_HIDDEN);
    else
        lv_obj_add_flag(o, LV_OBJ_FLAG_HIDDEN);
}

int index_in(lv_obj_t *const *objs, int n, lv_obj_t *o)
{
    for (int i = 0; i < n; ++i)
        if (objs[i] == o) return i;
    return -1;
}

void set_on_button(lv_obj_t *b, bool on)
{
    widget_set_checked(b, on);
    button_set_text(b, i18n_get_text(on ? "ON" : "OFF"));
}

// Selects the current DCA's selector. It sets both ON buttons per DCA, the PARAM page one and the
// FADER strip's OFF. It then checks each member button by its membership in the selected DCA;
// index starts at 0 from value-initialisation.
void repaint(edit_dca_state_t *st)
{
    if (st->index >= 0 && st->index < st->dca_count) ui_btngroup_select(st->selector_group, st->selectors[st->index]);
    for (int d = 0; d < st->dca_count; ++d) {
        const bool on = param_get(dca_id(d, K().on)) != 0;
        set_on_button(st->ons[d], on);
        set_on_button(chstrip_state(st->strips[d])->off, on);
    }
    for (int i = 0; i < st->member_count; ++i) {
        const int r = ref_of(st->members[i]);
        widget_set_checked(st->members[i], strip_dca_member(st->index, strip_position(r >> 8, r & 0xFF)));
    }
}

// The timer deletes itself, so it fires once. The pointer is cleared only if it still names this
// timer.
void repaint_timer_cb(lv_timer_t *t)
{
    lv_timer_del(t);
    edit_dca_state_t *st = edit_dca_state;
    if (!st) return;
    if (st->repaint_timer == t) st->repaint_timer = nullptr;
    repaint(st);
}

void repaint_later(edit_dca_state_t *st)
{
    if (!st->repaint_timer) st->repaint_timer = lv_timer_create(repaint_timer_cb, k_repaint_ms, nullptr);
}

// Any nonzero value counts as on; the write is always 0 or 1.
void toggle_on(int d)
{
    const uint16_t id = dca_id(d, K().on);
    param_set(id, param_get(id) == 0 ? 1 : 0);
}

// Handles, in order: the two tabs, CLEAR, the ON buttons, then the member buttons. A member button
// is checkable, so its checked state already shows the new membership when this runs.
void click_cb(lv_event_t *e)
{
    edit_dca_state_t *st = edit_dca_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    if (t == st->param_tab || t == st->fader_tab) {
        const bool param = t == st->param_tab;
        widget_set_checked(st->param_tab, param);
        widget_set_checked(st->fader_tab, !param);
        ui_pagestack_show(st->stack, param ? st->param_page : st->fader_page);
        return;
    }
    if (t == st->clear) {
        // CLEAR zeroes all four member kinds of the selected DCA, then repaints the grid.
        for (int kind = K().member_first; kind <= K().member_last; ++kind) param_set(dca_id(st->index, kind), 0);
        repaint(st);
        return;
    }
    const int on = index_in(st->ons, st->dca_count, t);
    if (on >= 0) {
        toggle_on(on);
        // Only the pressed button is redrawn here; repaint sets the FADER page's OFF button.
        set_on_button(t, param_get(dca_id(on, K().on)) != 0);
        return;
    }
    if (index_in(st->members, st->member_count, t) >= 0) {
        const int r = ref_of(t), type = r >> 8, index = r & 0xFF;
        const bool in = lv_obj_has_state(t, LV_STATE_CHECKED);
        strip_dca_member_set(st->index, strip_position(type, index), in);
        // A stereo pair has one button for its left input, so the right input, index + 1, gets the
        // same membership.
        if (type == STRIP_INPUT && strip_is_stereo_left(STRIP_INPUT, index))
            strip_dca_member_set(st->index, strip_position(type, index + 1), in);
    }
}

// After a long press the release is swallowed and the current selector reselected, so the
// highlight stays put. Otherwise the chosen DCA opens through surface_goto_strip_edit.
void selector_cb(ui_btngroup_t *, lv_obj_t *sel)
{
    edit_dca_state_t *st = edit_dca_state;
    if (!st) return;
    // A long press renames; its release must not switch the page under the entry.
    if (st->long_pressed) {
        st->long_pressed = false;
        if (st->index >= 0 && st->index < st->dca_count) ui_btngroup_select(st->selector_group, st->selectors[st->index]);
        return;
    }
    const int d = index_in(st->selectors, st->dca_count, sel);
    if (d < 0) return;
    surface_goto_strip_edit(STRIP_DCA, d);
    surface_leds_refresh_all();
}

// The tag carries the DCA index; indexes past the family's DCA count are ignored. Empty text
// restores the long name.
void rename_apply(lv_obj_t *, uint16_t, uint8_t tag, void *, const char *text)
{
    const int d = tag;
    if (d >= strip_layout().family->dcas) return;
    char nb[STRIP_NAME_SIZE];
    const int pos = strip_position(STRIP_DCA, d);
    param_set_strip_name(pos, text && *text ? text : strip_long_name_to(STRIP_DCA, d, nb, sizeof nb));
    // What was stored (whole characters of 31 bytes), on one line as every name shows.
    const char *name = strip_name_to(STRIP_DCA, d, nb, sizeof nb);
    edit_dca_state_t *st = edit_dca_state;
    if (st && d < st->dca_count) {
        button_set_text(st->selectors[d], name);
        chstrip_set_name(st->strips[d], name);
        // Clears the renamed button's check and empties the group. The current DCA's selector is
        // then reselected, so only it stays highlighted.
        lv_obj_clear_state(st->selectors[d], LV_STATE_CHECKED);
        ui_btngroup_select(st->selector_group, nullptr);
        if (st->index >= 0 && st->index < st->dca_count) ui_btngroup_select(st->selector_group, st->selectors[st->index]);
    }
    edit_cont_refresh_title();
}

// long_pressed is raised before the entry opens, so selector_cb swallows the release that follows.
// The PRESSED handler lowers it at the start of each press.
void rename_cb(lv_event_t *e)
{
    edit_dca_state_t *st = edit_dca_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    const int d = index_in(st->selectors, st->dca_count, t);
    if (d < 0) return;
    st->long_pressed = true;
    textentry_open(rename_apply, nullptr, t, static_cast<uint16_t>(strip_position(STRIP_DCA, d)),
                   static_cast<uint16_t>(k_rename_flags | d), nullptr, button_text(t));
}

// A fader move writes the level as a raw fader-level word; OFF toggles the DCA's ON parameter.
void strip_cb(lv_obj_t *strip, uint8_t code, void *)
{
    edit_dca_state_t *st = edit_dca_state;
    if (!st) return;
    const int d = index_in(st->strips, st->dca_count, strip);
    if (d < 0) return;
    if (code == CHSTRIP_FADER)
        param_set(dca_id(d, K().level), pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, fader_value(chstrip_state(strip)->fader)));
    else if (code == CHSTRIP_OFF)
        toggle_on(d);
}

lv_obj_t *plain_button(lv_obj_t *parent, const char *text, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_size(b, w, h);
    button_set_text(b, text);
    edit_text_scrolls(b);
    lv_obj_add_event_cb(b, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    return b;
}

// Stops at EDIT_DCA_MAX_MEMBERS and returns null, so callers skip sizing. A hidden strip still
// gets a button, only hidden.
lv_obj_t *member_button(edit_dca_state_t *st, lv_obj_t *row, int type, int index, lv_coord_t w, lv_coord_t h)
{
    if (st->member_count >= EDIT_DCA_MAX_MEMBERS) return nullptr;
    char nb[STRIP_NAME_SIZE];
    lv_obj_t *b = plain_button(row, strip_long_name_to(type, index, nb, sizeof nb), w, h);
    lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    button_set_scheme(b, 2);
    lv_obj_set_user_data(b, reinterpret_cast<void *>(static_cast<intptr_t>(type << 8 | index)));
    show(b, !strip_is_hidden(type, index));
    st->members[st->member_count++] = b;
    return b;
}

lv_obj_t *member_row(lv_obj_t *parent)
{
    lv_obj_t *row = look_box(parent, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(row, 4, 0);
    return row;
}

// Four DCAs: the mono inputs in two rows, the stereo inputs and
// effect returns, the AUX outputs.
void build_members_24(edit_dca_state_t *st, lv_obj_t *grid)
{
    // Mono inputs split into rows of mono / 2, at least 1. Example: 16 mono inputs give 2 rows of
    // 8; 9 give per_row = 4, so rows of 4, 4 and 1.
    const strip_layout_t &l = strip_layout();
    const int mono = l.mono_inputs, per_row = std::max(1, mono / 2);
    lv_obj_t *row = nullptr;
    for (int i = 0; i < mono; ++i) {
        if (i % per_row == 0) row = member_row(grid);
        if (lv_obj_t *b = member_button(st, row, STRIP_INPUT, i, 0, 52)) lv_obj_set_flex_grow(b, 1);
    }
    row = member_row(grid);
    for (int p = 0; p < l.pair_count; ++p)
        if (lv_obj_t *b = member_button(st, row, STRIP_INPUT, l.pairs[p].left, 90, 52)) lv_obj_set_style_min_width(b, 106, 0);
    for (int f = 0; f < l.family->fx; ++f)
        if (lv_obj_t *b = member_button(st, row, STRIP_FX, f, 90, 52)) lv_obj_set_style_min_width(b, 106, 0);
    row = member_row(grid);
    for (int a = 0; a < l.family->aux; ++a)
        if (lv_obj_t *b = member_button(st, row, STRIP_OUTPUT, a, 0, 52)) lv_obj_set_flex_grow(b, 1);
}

// Eight DCAs: a row per layer of inputs, effect returns or outputs.
void build_members_32(edit_dca_state_t *st, lv_obj_t *grid)
{
    // Layers that are empty or start with a DCA get no row. Hidden strips get no button here at
    // all, and entries outside STRIP_INPUT..STRIP_OUTPUT are skipped.
    for (int layer = 0; layer < strip_layer_count(); ++layer) {
        int t = 0, x = 0;
        if (!strip_layer_entry(layer, 0, &t, &x) || t == STRIP_DCA) continue;
        lv_obj_t *row = member_row(grid);
        lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW_WRAP);
        for (int e = 0; strip_layer_entry(layer, e, &t, &x); ++e)
            if (t >= STRIP_INPUT && t <= STRIP_OUTPUT && !strip_is_hidden(t, x)) member_button(st, row, t, x, 78, 44);
    }
}

// Eight DCAs take lower buttons, narrower strips and a member row per
// fader layer; four leave room for the larger ones.
bool eight_dcas(const edit_dca_state_t *st) { return st->dca_count > 4; }

// The heads row is exactly dca_count buttons of 120 plus a 6 gap wide, so the selectors fill one
// line. The first ON button forces a new track, so the ONs sit on a second line under them.
// Example: 4 DCAs give 504.
void build_param_page(edit_dca_state_t *st)
{
    const lv_coord_t h = eight_dcas(st) ? 44 : 52;
    lv_obj_t *page = st->param_page;
    lv_obj_t *heads = look_box(page, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_width(heads, (120 + 6) * st->dca_count);
    lv_obj_set_style_pad_gap(heads, 6, 0);
    for (int d = 0; d < st->dca_count; ++d) {
        st->selectors[d] = button_create(heads);
        lv_obj_set_size(st->selectors[d], 120, h);
        lv_obj_add_flag(st->selectors[d], LV_OBJ_FLAG_CHECKABLE);
        button_set_text_fmt(st->selectors[d], "DCA%d", d + 1);
        edit_text_scrolls(st->selectors[d]);
        lv_obj_add_event_cb(st->selectors[d], rename_cb, LV_EVENT_LONG_PRESSED, nullptr);
        // Each new press clears the flag a previous long press may have left.
        lv_obj_add_event_cb(
            st->selectors[d],
            [](lv_event_t *) {
                if (edit_dca_state) edit_dca_state->long_pressed = false;
            },
            LV_EVENT_PRESSED, nullptr);
    }
    for (int d = 0; d < st->dca_count; ++d) {
        st->ons[d] = plain_button(heads, "ON", 120, h);
        lv_obj_add_flag(st->ons[d], LV_OBJ_FLAG_CHECKABLE);
        button_set_scheme(st->ons[d], 3);
        if (d == 0) lv_obj_add_flag(st->ons[d], LV_OBJ_FLAG_FLEX_IN_NEW_TRACK);
    }
    lv_obj_t *grid = look_box(page, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(grid, 4, 0);
    if (eight_dcas(st))
        build_members_32(st, grid);
    else
        build_members_24(st, grid);
    st->clear = plain_button(page, i18n_get_text("CLEAR"), 180, h);
}

// One channel strip per DCA with OFF and a value label; mute and solo are hidden.
void build_fader_page(edit_dca_state_t *st)
{
    lv_obj_t *row = look_box(st->fader_page, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(row, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START);
    lv_obj_set_style_pad_gap(row, 8, 0);
    for (int d = 0; d < st->dca_count; ++d) {
        lv_obj_t *s = chstrip_create(row);
        lv_obj_set_style_pad_all(s, 8, 0);
        lv_obj_set_style_text_font(s, app_font_get(20, false), 0);
        lv_obj_set_size(s, eight_dcas(st) ? 130 : 180, lv_pct(100));
        chstrip_add_off(s);
        chstrip_add_value_label(s);
        chstrip_t *r = chstrip_state(s);
        lv_obj_set_height(r->off, 48);
        button_set_text(r->off, i18n_get_text("OFF"));
        show(r->mute, false);
        show(r->solo, false);
        fader_set_knob(r->fader, res_path("res/common/img_slider_normal.png"));
        chstrip_set_name_fmt(s, "DCA%d", d + 1);
        widget_set_callback(s, strip_cb, nullptr);
        st->strips[d] = s;
    }
}

// The pending repaint timer is deleted so it cannot fire on freed state. The global is cleared
// only if it still points here.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<edit_dca_state_t *>(lv_event_get_user_data(e));
    if (edit_dca_state == st) edit_dca_state = nullptr;
    if (st->repaint_timer) lv_timer_del(st->repaint_timer);
    ui_btngroup_free(st->selector_group);
    delete st;
}

void edit_dca_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) edit_dca_state_t{};
    if (!st) return;
    st->root = obj;
    st->type = STRIP_DCA;
    // The DCA count is clamped to EDIT_DCA_MAX, the size of the page's arrays.
    st->dca_count = std::min<int>(strip_layout().family->dcas, EDIT_DCA_MAX);
    edit_dca_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 8);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);

    lv_obj_t *title = lv_label_create(obj);
    lv_obj_set_style_text_font(title, app_font_get(24, false), 0);
    look_white_text(title);
    lv_label_set_text(title, i18n_get_text("DCA GROUP"));
    // The floating tabs sit level with the title: the pages start below them.
    lv_obj_set_style_min_height(title, k_tab_height, 0);

    st->stack = ui_pagestack_create(obj);
    lv_obj_set_width(st->stack, lv_pct(100));
    lv_obj_set_flex_grow(st->stack, 1);
    st->param_page = look_box(st->stack, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(st->param_page, 12, 0);
    ui_pagestack_add(st->stack, st->param_page);
    st->fader_page = look_box(st->stack, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_ROW);
    ui_pagestack_add(st->stack, st->fader_page);
    build_param_page(st);
    build_fader_page(st);

    lv_obj_t *tabs = look_box(obj, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(tabs, 4, 0);
    lv_obj_add_flag(tabs, LV_OBJ_FLAG_FLOATING);
    lv_obj_align(tabs, LV_ALIGN_TOP_RIGHT, 0, 0);
    st->param_tab = plain_button(tabs, i18n_get_text("PARAM"), LV_SIZE_CONTENT, k_tab_height);
    st->fader_tab = plain_button(tabs, i18n_get_text("FADER"), LV_SIZE_CONTENT, k_tab_height);
    for (lv_obj_t *t : {st->param_tab, st->fader_tab}) {
        lv_obj_set_style_min_width(t, 120, 0);
        lv_obj_add_flag(t, LV_OBJ_FLAG_CHECKABLE);
        button_set_scheme(t, 2);
    }
    widget_set_checked(st->param_tab, true);

    // Comes after build_param_page, which fills the selectors array the group takes.
    st->selector_group = ui_btngroup_create(st->selectors, static_cast<uint32_t>(st->dca_count));
    ui_btngroup_set_callback(st->selector_group, selector_cb);
    ui_pagestack_show(st->stack, st->param_page);
}

// Refreshes the selector, strip and member texts with the short names, though member buttons were
// built with long names.
void edit_dca_on_enter(lv_obj_t *)
{
    edit_dca_state_t *st = edit_dca_state;
    if (!st) return;
    char nb[STRIP_NAME_SIZE];
    for (int d = 0; d < st->dca_count; ++d) {
        button_set_text(st->selectors[d], strip_name_to(STRIP_DCA, d, nb, sizeof nb));
        chstrip_set_name(st->strips[d], strip_name_to(STRIP_DCA, d, nb, sizeof nb));
    }
    for (int i = 0; i < st->member_count; ++i) {
        const int r = ref_of(st->members[i]);
        button_set_text(st->members[i], strip_name_to(r >> 8, r & 0xFF, nb, sizeof nb));
    }
}

// An index outside 0..dca_count-1 keeps the current DCA. Every DCA's kinds from replay_first to
// replay_last are then asked to notify again.
void edit_dca_on_select(lv_obj_t *, int32_t index)
{
    edit_dca_state_t *st = edit_dca_state;
    if (!st) return;
    if (index >= 0 && index < st->dca_count) st->index = index;
    char nb[STRIP_NAME_SIZE];
    for (int d = 0; d < st->dca_count; ++d) button_set_text(st->selectors[d], strip_name_to(STRIP_DCA, d, nb, sizeof nb));
    repaint(st);
    for (int d = 0; d < st->dca_count; ++d)
        for (int kind = K().replay_first; kind <= K().replay_last; ++kind) view_notify_param(dca_id(d, kind));
}

// A DCA level moves its strip's fader at once. Any other DCA parameter, or an id in the colour
// range, schedules a deferred repaint.
void edit_dca_on_param_changed(lv_obj_t *, uint16_t id, uint16_t, uint8_t)
{
    edit_dca_state_t *st = edit_dca_state;
    if (!st) return;
    const pdesc_t p = pdesc_get(id);
    if (p.strip_type == STRIP_DCA && p.kind == K().level && p.strip_index < st->dca_count)
        chstrip_set_level(st->strips[p.strip_index], static_cast<float>(param_get_value(id)));
    else if (p.strip_type == STRIP_DCA || (id >= K().colour_first && id <= K().colour_last))
        repaint_later(st);
}

// Only DCAs the page shows are renamed; empty text falls back to the long name.
void edit_dca_on_name_changed(lv_obj_t *, uint8_t position, const char *text)
{
    edit_dca_state_t *st = edit_dca_state;
    int type = 0, d = 0;
    if (!st || !strip_at_position(position, &type, &d) || type != STRIP_DCA || d >= st->dca_count) return;
    char nb[STRIP_NAME_SIZE];
    const char *name = text && *text ? text : strip_long_name_to(STRIP_DCA, d, nb, sizeof nb);
    button_set_text(st->selectors[d], name);
    chstrip_set_name(st->strips[d], name);
}

} // namespace

int edit_dca_current_index() { return edit_dca_state ? edit_dca_state->index : 0; }

// No key, step or leave handlers are set for this page.
const view_desc_t edit_dca_view = {
    .id = VIEW_EDIT_DCA,
    .name = "edit_dca",
    .create = edit_dca_create,
    .on_enter = edit_dca_on_enter,
    .on_select = edit_dca_on_select,
    .reserved = ui_noop,
    .on_param_changed = edit_dca_on_param_changed,
    .on_name_changed = edit_dca_on_name_changed,
};
