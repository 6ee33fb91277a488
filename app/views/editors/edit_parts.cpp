// What the output and effect editors share: the frame round the pages, the
// EQ page, sends on faders and the FADER page of the strip's own layer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "shell/app.h"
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
#include "widgets/looks.h"
#include "widgets/meterstrip.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/preset.h"
#include "resdisk.h"
#include "protocol/strip.h"
#include "views/mixing/nav.h"
#include "shell/textentry.h"
#include "widgets/valuebox.h"
#include "shell/view.h"
#include "widgets/widget.h"

namespace {

// Writes the parameter's formatted text and its percentage bar to one button; edit_eq_show uses it
// for the cut-filter frequency buttons and for every band's FREQ, GAIN and Q cell.
void set_band_button(lv_obj_t *b, uint16_t id)
{
    char tb[PDESC_TEXT_SIZE];
    button_set_text(b, param_format_to(id, tb, sizeof tb));
    button_set_bar(b, param_get_percent(id));
}

} // namespace

// A null object counts as hidden here and as unchecked in edit_checked, so callers can pass strips
// or buttons that were never built.
bool edit_visible(lv_obj_t *o) { return o && !lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }
bool edit_checked(lv_obj_t *o) { return o && lv_obj_has_state(o, LV_STATE_CHECKED); }

// The checkable flag is added before the text, so a checkable button toggles its own CHECKED state
// on click. Handlers such as edit_groups_click and edit_eq_click then read the new state.
lv_obj_t *edit_button(lv_obj_t *parent, const char *text, lv_coord_t w, lv_coord_t h, bool checkable)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_size(b, w, h);
    lv_obj_set_style_text_align(b, LV_TEXT_ALIGN_CENTER, 0);
    if (checkable) lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    button_set_text(b, text);
    return b;
}

lv_obj_t *edit_valuebox(lv_obj_t *parent, const char *title, const char *value, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t *b = valuebox_create(parent);
    lv_obj_set_size(b, w, h);
    valuebox_set_title(b, title);
    valuebox_set_value(b, value);
    return b;
}

lv_obj_t *edit_label(lv_obj_t *parent, const char *text)
{
    lv_obj_t *l = lv_label_create(parent);
    look_white_text(l);
    lv_label_set_text(l, text);
    return l;
}

// Only the level part comes from the dB value; every bit under LEVEL_FLAGS_MASK is taken from old.
// A fader move therefore never changes a send's POS/PRE state.
uint16_t edit_send_word(uint16_t old, float db)
{
    return static_cast<uint16_t>((old & LEVEL_FLAGS_MASK) | (pdesc_value_to_raw(VALUE_TYPE_SEND_LEVEL, db) & LEVEL_PART_MASK));
}

// Takes the pointer by reference and always clears it, so a second call on the same field deletes
// nothing.
void edit_stop_timer(lv_timer_t *&t)
{
    if (t) lv_timer_del(t);
    t = nullptr;
}

// When the timer already runs, only its countdown starts over; the cb, period and user of this
// call are then ignored.
void edit_restart_timer(lv_timer_t *&t, lv_timer_cb_t cb, uint32_t period, void *user)
{
    if (t)
        lv_timer_reset(t);
    else
        t = lv_timer_create(cb, period, user);
}

// The range is inclusive and first > last writes nothing. Each id gets its own preset default, so
// a RESET over eq_on..eq_last also turns the equaliser back to its default on state.
void edit_reset_kinds(int type, int index, int first, int last)
{
    for (int k = first; k <= last; ++k) {
        const uint16_t id = pdesc_param_id(type, index, k);
        param_set(id, preset_default_value(id));
    }
}

// ---- the frame round the pages ----

lv_obj_t *edit_mini_panel(lv_obj_t *parent, const char *title)
{
    // Height 0 with flex grow 1 makes the left column's panels share its height. The panel is
    // clickable but not scrollable, so a tap reaches the panel's handler instead of starting a
    // scroll.
    lv_obj_t *p = lv_obj_create(parent);
    ui_style_box(p, lv_pct(100), 0, 4, LV_OPA_COVER, pal::strip_bg, 4, 1);
    lv_obj_set_style_border_color(p, ui_rgb565(pal::box_border), 0);
    lv_obj_set_flex_grow(p, 1);
    ui_style_flex(p, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 2);
    lv_obj_clear_flag(p, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_flag(p, LV_OBJ_FLAG_CLICKABLE);
    edit_label(p, title);
    return p;
}

// The cut and band values are placeholders until edit_eq_show passes this view as mini. The view
// is not clickable, so it only mirrors the EQ page and takes no drags.
lv_obj_t *edit_peq_mini(lv_obj_t *panel, int bands)
{
    lv_obj_t *v = eqview_create(panel, nullptr, 0, nullptr, 0);
    lv_obj_set_width(v, lv_pct(100));
    lv_obj_set_flex_grow(v, 1);
    eqview_set_compact(v, true);
    lv_obj_clear_flag(v, LV_OBJ_FLAG_CLICKABLE);
    eqview_add_lowcut(v, 23, 0);
    eqview_add_highcut(v, 16000, 0);
    for (int b = 0; b < bands; ++b) eqview_add_band(v, 1000, 0, 1);
    return v;
}

void edit_meter_build(lv_obj_t *parent, lv_obj_t **col, lv_obj_t **meter)
{
    *col = look_box(parent, 44, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    *meter = meterstrip_create(*col);
    lv_obj_set_size(*meter, lv_pct(100), lv_pct(100));
    // The meter spans -128 dB at the bottom to 0 dB at the top.
    meterstrip_set_db(*meter, -128, 0);
}

void edit_vol_build(lv_obj_t *parent, lv_obj_t **vol, lv_obj_t **strip, lv_obj_t **fader, widget_cb_t cb)
{
    // Wide enough for "-119.9dB" in the page's font inside the VOL box.
    lv_obj_t *vcol = look_box(parent, 84, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(vcol, 4, 0);
    *vol = edit_valuebox(vcol, "VOL", "0.0dB", lv_pct(100), 56);
    *strip = chstrip_create(vcol);
    lv_obj_set_width(*strip, lv_pct(100));
    lv_obj_set_flex_grow(*strip, 1);
    // The strip's own name stays empty because VOL carries the strip's name above it
    // (edit_name_show).
    chstrip_set_name(*strip, "");
    *fader = chstrip_state(*strip)->fader;
    fader_set_knob(*fader, res_path("res/common/img_slider_normal.png"));
    // The callback gets null user data, so cb has to find its editor's record by some other route.
    widget_set_callback(*strip, cb, nullptr);
}

// SOLO reads the strip's solo button, which the widget has already toggled. MUTE flips the on
// word: 0 becomes 1 and any other value becomes 0. Every other code, the fader's included, does
// nothing here.
void edit_strip_key(lv_obj_t *strip, uint8_t code, int type, int index)
{
    auto *s = chstrip_state(strip);
    if (code == CHSTRIP_SOLO) {
        strip_solo_set(type, index, edit_checked(s->solo));
    } else if (code == CHSTRIP_MUTE) {
        const uint16_t id = pdesc_param_id(type, index, pdesc_numbering().kind_on);
        param_set(id, param_get(id) == 0 ? 1 : 0);
    }
}

// A send-level focus keeps the flag bits of the word now stored, so a large-fader move changes
// only the level part. Every other value type takes the fader's raw value unchanged.
uint16_t edit_fader_word(const lv_obj_t *fader, uint16_t focus)
{
    const pdesc_value_type_t vt = pdesc_value_type(focus);
    const uint16_t raw = edit_fader_raw(fader, vt);
    if (vt != VALUE_TYPE_SEND_LEVEL) return raw;
    return static_cast<uint16_t>((raw & LEVEL_PART_MASK) | (param_get(focus) & LEVEL_FLAGS_MASK));
}

lv_obj_t *edit_right_build(lv_obj_t *parent)
{
    // 156 px wide with 4 px of padding leaves 148 px for wrapped rows. Two 72-px buttons with one
    // 4-px gap fill that exactly; the group buttons' narrower widths fit four DCAs (4×34+3×4=148)
    // or three mute groups (3×46+2×4=146) per row.
    lv_obj_t *right = look_box(parent, 156, lv_pct(100), LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_style_bg_color(right, ui_rgb565(pal::strip_bg), 0);
    lv_obj_set_style_bg_opa(right, LV_OPA_COVER, 0);
    lv_obj_set_style_pad_all(right, 4, 0);
    lv_obj_set_style_pad_gap(right, 4, 0);
    return right;
}

void edit_right_head(lv_obj_t *right, const char *text)
{
    lv_obj_t *l = edit_label(right, i18n_get_text(text));
    lv_obj_set_width(l, lv_pct(100));
}

void edit_groups_build(lv_obj_t *right, lv_obj_t **dca, int *dca_count, lv_obj_t **mute, int *mute_count, lv_event_cb_t click_cb)
{
    // The counts are clamped to the record's arrays, so a family with more DCAs or mute groups
    // than EDIT_MAX_DCAS / EDIT_MAX_MUTES shows only the first ones.
    const strip_family_t &fam = *strip_layout().family;
    *dca_count = std::min<int>(fam.dcas, EDIT_MAX_DCAS);
    *mute_count = std::min<int>(fam.mute_groups, EDIT_MAX_MUTES);
    char t[12];
    edit_right_head(right, "DCA GROUP");
    for (int g = 0; g < *dca_count; ++g) {
        std::snprintf(t, sizeof t, "%d", g + 1);
        dca[g] = edit_button(right, t, *dca_count > 4 ? 34 : 72, EDIT_RIGHT_BUTTON_H, true); // more than four: narrower
        // Both kinds of group button report to the same click_cb with null user data;
        // edit_groups_click tells them apart by comparing the target with the arrays.
        lv_obj_add_event_cb(dca[g], click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    }
    edit_right_head(right, "MUTE GROUP");
    for (int g = 0; g < *mute_count; ++g) {
        std::snprintf(t, sizeof t, "%d", g + 1);
        mute[g] = edit_button(right, t, *mute_count > 4 ? 46 : 72, EDIT_RIGHT_BUTTON_H, true);
        button_set_scheme(mute[g], 1);
        lv_obj_add_event_cb(mute[g], click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    }
}

// Checks each group button from the stored membership of position pos, so the buttons reflect the
// model rather than earlier clicks.
void edit_groups_show(lv_obj_t *const *dca, int dca_count, lv_obj_t *const *mute, int mute_count, int pos)
{
    for (int g = 0; g < dca_count; ++g) widget_set_checked(dca[g], strip_dca_member(g, pos));
    for (int g = 0; g < mute_count; ++g) widget_set_checked(mute[g], strip_mute_group_member(g, pos));
}

void edit_groups_click(lv_obj_t *t, lv_obj_t *const *dca, int dca_count, lv_obj_t *const *mute, int mute_count, int pos,
                       int partner)
{
    // The button is checkable, so on is its state after this click's toggle. A target that is in
    // neither array changes nothing.
    const bool on = edit_checked(t);
    for (int g = 0; g < dca_count; ++g) {
        if (t != dca[g]) continue;
        strip_dca_member_set(g, pos, on);
        if (partner >= 0) strip_dca_member_set(g, partner, on);
    }
    for (int g = 0; g < mute_count; ++g) {
        if (t != mute[g]) continue;
        strip_mute_group_member_set(g, pos, on);
        if (partner >= 0) strip_mute_group_member_set(g, partner, on);
    }
}

// Uses the family's full counts, not the clamped button counts. It replays four membership kinds
// per DCA from dca_member_kind and five per mute group from the mute numbering's first kind, so
// every listener re-reads them.
void edit_groups_notify()
{
    const strip_family_t &fam = *strip_layout().family;
    const int dca_first = fam.dca_member_kind, mute_first = pdesc_numbering().mute.first_kind;
    for (int d = 0; d < fam.dcas; ++d)
        for (int k = 0; k < 4; ++k) view_notify_param(pdesc_param_id(STRIP_DCA, d, dca_first + k));
    for (int g = 0; g < fam.mute_groups; ++g)
        for (int k = 0; k < 5; ++k) view_notify_param(pdesc_param_id(STRIP_MUTE_GROUP, g, mute_first + k));
}

void edit_name_show(lv_obj_t *vol, lv_obj_t *name_btn, const char *name)
{
    valuebox_set_title(vol, name);
    button_set_text(name_btn, name);
}

// PRESSED clears the flag, and edit_rename_open sets it on a long press. The CLICKED that follows
// a long press then returns here without a popup. The colour popup opens 3 px right of the
// button's right edge, level with its top.
void edit_name_click(lv_event_t *e, uint8_t *long_pressed, lv_obj_t *name_btn, int type, int index)
{
    // A long press renames only: LVGL still reports the click after it.
    if (lv_event_get_code(e) == LV_EVENT_PRESSED) {
        *long_pressed = 0;
        return;
    }
    if (*long_pressed) return;
    lv_area_t a;
    lv_obj_get_coords(name_btn, &a);
    chcolor_popup_open({static_cast<lv_coord_t>(a.x2 + 3), a.y1}, type, index);
}

void edit_name_events(lv_obj_t *name_btn, lv_obj_t *vol, lv_event_cb_t click_cb, lv_event_cb_t rename_cb)
{
    // PRESSED and CLICKED both go to click_cb, which must hand both to edit_name_click so the
    // press can clear the long-press flag before the click is judged.
    lv_obj_add_event_cb(name_btn, click_cb, LV_EVENT_PRESSED, nullptr);
    lv_obj_add_event_cb(name_btn, click_cb, LV_EVENT_CLICKED, nullptr);
    lv_obj_add_event_cb(name_btn, rename_cb, LV_EVENT_LONG_PRESSED, nullptr);
    lv_obj_add_event_cb(vol, rename_cb, LV_EVENT_LONG_PRESSED, nullptr);
}

void edit_rename_open(lv_obj_t *t, lv_obj_t *vol, lv_obj_t *name_btn, uint8_t *long_pressed, int type, int index,
                      textentry_cb_t apply)
{
    *long_pressed = 1;
    // On VOL the keyboard edits the value box's title with the text it shows. On the name button
    // it starts from the stored strip name. TEXTENTRY_EMPTY_OK lets an empty entry reach
    // edit_rename, which turns it into the long name.
    if (t == vol) {
        auto *vb = valuebox_state(vol);
        textentry_open(apply, nullptr, vb->title, 0, TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK, nullptr,
                       lv_label_get_text(vb->title));
    } else {
        char nb[STRIP_NAME_SIZE];
        textentry_open(apply, nullptr, name_btn, 0, TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK, nullptr,
                       strip_name_to(type, index, nb, sizeof nb));
    }
}

void edit_rename(int type, int index, const char *text, lv_obj_t *vol, lv_obj_t *name_btn, edit_faders_t *f)
{
    char nb[STRIP_NAME_SIZE];
    // Null or empty text stores the strip's long name. nb is then reused for the name shown, read
    // back through strip_name_to after the write.
    const char *name = text && *text ? text : strip_long_name_to(type, index, nb, sizeof nb);
    param_set_strip_name(strip_position(type, index), name);
    edit_name_show(vol, name_btn, strip_name_to(type, index, nb, sizeof nb));
    edit_cont_refresh_title();
    // Every visible strip of the FADER page takes its name again from its own reference, not only
    // the renamed one. Hidden or unreferenced strips are skipped.
    for (int i = 0; i < f->count; ++i) {
        int t = 0, x = 0;
        if (edit_visible(f->strips[i]) && edit_strip_ref(f->strips[i], &t, &x))
            chstrip_set_name(f->strips[i], strip_name_to(t, x, nb, sizeof nb));
    }
}

// ---- EQ page ----

void edit_eq_build(edit_eq_page_t *eq, lv_obj_t *parent, int bands, lv_event_cb_t click_cb, void *user)
{
    // Clamped to EDIT_BANDS_OUT, the size of the gain, freq and q arrays; every loop over bands
    // below uses eq->bands.
    eq->bands = std::min(bands, EDIT_BANDS_OUT);
    eq->page = look_box(parent, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(eq->page, 4, 0);
    lv_obj_t *top = look_box(eq->page, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(top, 1);
    lv_obj_set_style_pad_gap(top, 4, 0);
    eq->view = eqview_create(top, nullptr, 0, nullptr, 0);
    lv_obj_set_height(eq->view, lv_pct(100));
    lv_obj_set_flex_grow(eq->view, 1);
    // Starting positions of the cut handles; the real frequencies arrive through edit_eq_show.
    eqview_add_lowcut(eq->view, 20, 0);
    eqview_add_highcut(eq->view, 20000, 0);
    for (int b = 0; b < eq->bands; ++b) eqview_add_band(eq->view, 1000, 0, 1);
    lv_obj_t *col = look_box(top, 96, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(col, 6, 0);
    eq->bypass = edit_button(col, i18n_get_text("BYPASS"), lv_pct(100), 44, true);
    button_set_scheme(eq->bypass, 2);
    eq->reset = edit_button(col, i18n_get_text("RESET"), lv_pct(100), 44, false);
    eq->rta = edit_button(col, "RTA", lv_pct(100), 44, true);
    eq->color = edit_button(col, i18n_get_text("COLOR"), lv_pct(100), 44, false);
    // RTA and COLOR are built in every case but shown only when edit_colour_row() allows.
    widget_show(eq->rta, edit_colour_row());
    widget_show(eq->color, edit_colour_row());

    lv_obj_t *grid = look_box(eq->page, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(grid, 3, 0);
    // Width 0 with flex grow 1 gives every column an equal share of the grid row, whatever its
    // head's length.
    auto column = [&](const char *head) {
        lv_obj_t *c = look_box(grid, 0, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
        lv_obj_set_flex_grow(c, 1);
        lv_obj_set_style_pad_gap(c, 3, 0);
        lv_obj_t *l = edit_label(c, head);
        lv_obj_set_width(l, lv_pct(100));
        lv_obj_set_style_text_align(l, LV_TEXT_ALIGN_CENTER, 0);
        return c;
    };
    // A column with an empty head, followed by three labels 48 px high like the cells, so each row
    // title lines up with its row of buttons.
    auto heads = [&](const char *a, const char *b, const char *c) {
        lv_obj_t *h = column("");
        for (const char *t : {a, b, c}) {
            lv_obj_t *l = edit_label(h, i18n_get_text(t));
            lv_obj_set_size(l, lv_pct(100), 48);
            lv_obj_set_style_text_align(l, LV_TEXT_ALIGN_CENTER, 0);
            lv_obj_set_style_pad_top(l, 14, 0);
        }
    };
    auto cell = [&](lv_obj_t *c, const char *text) {
        lv_obj_t *b = edit_button(c, text, lv_pct(100), 48, false);
        lv_obj_set_style_text_font(b, app_font_get(14, false), 0);
        return b;
    };
    heads("FREQ", "FILTER", "SLOPE");
    lv_obj_t *hp = column("HP");
    eq->hp_freq = cell(hp, "400Hz");
    eq->hp_filter = cell(hp, "BUTTER\nWORTH");
    eq->hp_slope = cell(hp, "12dB");
    lv_obj_t *lp = column("LP");
    eq->lp_freq = cell(lp, "400Hz");
    eq->lp_filter = cell(lp, "BUTTER\nWORTH");
    eq->lp_slope = cell(lp, "12dB");
    heads("FREQ", "GAIN", "Q");
    // Exactly four bands get the LOW..HIGH names; any other count is numbered EQ1, EQ2, ….
    static const char *const four[] = {"LOW", "L MID", "H MID", "HIGH"};
    for (int b = 0; b < eq->bands; ++b) {
        char head[16];
        if (eq->bands == 4)
            std::snprintf(head, sizeof head, "%s", four[b]);
        else
            std::snprintf(head, sizeof head, "EQ%d", b + 1);
        lv_obj_t *c = column(head);
        eq->freq[b] = cell(c, "400Hz");
        eq->gain[b] = cell(c, "0.0dB");
        eq->q[b] = cell(c, "1.00");
    }
    // Only these ten buttons get click_cb; the band cells built above get no click handler here.
    lv_obj_t *const buttons[] = {eq->bypass,    eq->reset,    eq->rta,     eq->color,     eq->hp_freq,
                                 eq->hp_filter, eq->hp_slope, eq->lp_freq, eq->lp_filter, eq->lp_slope};
    for (lv_obj_t *b : buttons) lv_obj_add_event_cb(b, click_cb, LV_EVENT_SHORT_CLICKED, user);
}

bool edit_eq_show(edit_eq_page_t *eq, lv_obj_t *mini, uint16_t id, int kind, int eq_on_kind, int hp_kind)
{
    char tb[PDESC_TEXT_SIZE];
    const uint16_t value = param_get(id);
    lv_obj_t *views[2] = {eq->view, mini};
    // Kinds are compared with hp_kind as base: hp_kind is the low-cut filter word, +1 its
    // frequency, +2 the high-cut filter word and +3 its frequency. BYPASS is checked when the on
    // word is 0.
    if (kind == eq_on_kind) {
        widget_set_checked(eq->bypass, value == 0);
        return true;
    }
    if (kind == hp_kind || kind == hp_kind + 2) {
        const bool hp = kind == hp_kind;
        // The formatted text holds the filter name and, after its terminator, the slope, so one
        // word fills both buttons. The name is copied into 24 bytes, cutting anything longer.
        const char *text = param_format_to(id, tb, sizeof tb);
        const char *second = text + std::strlen(text) + 1;
        char first[24];
        std::snprintf(first, sizeof first, "%s", text);
        button_set_text(hp ? eq->hp_slope : eq->lp_slope, second);
        button_set_text(hp ? eq->hp_filter : eq->lp_filter, first);
        // The mini view may be null, so each view is tested before its cut handle takes the new
        // filter type.
        for (lv_obj_t *v : views)
            if (eqview_handle_t *h = v ? (hp ? eqview_lowcut(v) : eqview_highcut(v)) : nullptr) eqview_handle_set_type(h, value);
        return true;
    }
    if (kind == hp_kind + 1 || kind == hp_kind + 3) {
        const bool hp = kind == hp_kind + 1;
        set_band_button(hp ? eq->hp_freq : eq->lp_freq, id);
        for (lv_obj_t *v : views)
            if (eqview_handle_t *h = v ? (hp ? eqview_lowcut(v) : eqview_highcut(v)) : nullptr)
                eqview_handle_set_freq(h, param_get_value(id));
        return true;
    }
    // Any other kind counts only as an EQ frequency, gain or Q word of a shown band. Other value
    // types, or bands past eq->bands, return false so the caller can try its own handling.
    const pdesc_value_type_t vt = pdesc_value_type(id);
    if (vt < VALUE_TYPE_EQ_FREQ || vt > VALUE_TYPE_EQ_Q) return false;
    const int band = pdesc_eq_band(kind);
    if (band < 0 || band >= eq->bands) return false;
    lv_obj_t *b = vt == VALUE_TYPE_EQ_FREQ ? eq->freq[band] : vt == VALUE_TYPE_EQ_GAIN ? eq->gain[band] : eq->q[band];
    set_band_button(b, id);
    for (lv_obj_t *v : views) {
        eqview_handle_t *h = v ? eqview_band(v, band) : nullptr;
        if (!h) continue;
        if (vt == VALUE_TYPE_EQ_FREQ)
            eqview_handle_set_freq(h, param_get_value(id));
        else if (vt == VALUE_TYPE_EQ_GAIN)
            eqview_handle_set_gain(h, param_get_value(id));
        else
            eqview_handle_set_q(h, param_get_value(id));
    }
    return true;
}

bool edit_eq_click(const edit_eq_page_t *eq, lv_obj_t *t, int type, int index, int eq_on_kind, int eq_last_kind, int hp_kind)
{
    // The filter and slope buttons step the same word (edit_eq_show reads both from it); the
    // step's last argument is 1 for the slope button and 0 for the filter button.
    if (t == eq->hp_filter || t == eq->hp_slope) {
        param_step(pdesc_param_id(type, index, hp_kind), 1, t == eq->hp_slope ? 1 : 0);
    } else if (t == eq->lp_filter || t == eq->lp_slope) {
        param_step(pdesc_param_id(type, index, hp_kind + 2), 1, t == eq->lp_slope ? 1 : 0);
    } else if (t == eq->bypass) {
        // The button has already toggled, so checked (bypassed) writes 0 to the on word and
        // unchecked writes 1.
        param_set(pdesc_param_id(type, index, eq_on_kind), edit_checked(eq->bypass) ? 0 : 1);
    } else if (t == eq->reset) {
        edit_reset_kinds(type, index, eq_on_kind, eq_last_kind);
    } else {
        return false;
    }
    return true;
}

// Kinds are relative to the low-cut filter word: 1 low-cut frequency, 3 high-cut frequency, then
// four per band starting at 5. For example band 2's GAIN is 6+4×2 = 14. The filter and slope
// buttons give -1.
int edit_eq_focus_kind(const edit_eq_page_t *eq, lv_obj_t *obj)
{
    if (obj == eq->hp_freq) return 1;
    if (obj == eq->lp_freq) return 3;
    for (int b = 0; b < eq->bands; ++b) {
        if (obj == eq->freq[b]) return 5 + 4 * b;
        if (obj == eq->gain[b]) return 6 + 4 * b;
        if (obj == eq->q[b]) return 7 + 4 * b;
    }
    return -1;
}

// Only frequency boxes answer a key. For example, with hp_kind 20, kind 29 is 20+5+4×1 and selects
// band 1's FREQ box. A kind matching none returns nullptr.
lv_obj_t *edit_eq_key_box(const edit_eq_page_t *eq, int kind, int hp_kind)
{
    lv_obj_t *box = nullptr;
    if (kind == hp_kind + 1) box = eq->hp_freq;
    if (kind == hp_kind + 3) box = eq->lp_freq;
    for (int b = 0; b < eq->bands; ++b)
        if (kind == hp_kind + 5 + 4 * b) box = eq->freq[b];
    return box;
}

// Encoder 3 steps only the two cut frequencies (1, 3). Encoder 4 steps only band frequencies up to
// last: with last 13, kinds 5, 9 and 13 pass and 6 (a gain) fails. Any other encoder is refused.
bool edit_eq_step_allowed(int encoder, int kind, int last)
{
    if (encoder == 3) return kind == 1 || kind == 3;
    if (encoder == 4) return kind >= 5 && kind <= last && (kind - 5) % 4 == 0;
    return false;
}

// Finds which handle was dragged: the low-cut handle writes relative kind 1 and the high-cut
// handle kind 3, each with its own frequency type. Band b writes kind 5+4b for frequency and the
// next kind for gain. Q is never written from a drag, and an unknown handle is ignored.
void edit_eq_drag(const edit_eq_page_t *eq, lv_obj_t *view, eqview_handle_t *h, int type, int index, int hp_kind)
{
    int kind = -1;
    pdesc_value_type_t vt = VALUE_TYPE_EQ_FREQ;
    if (h == eqview_lowcut(view)) {
        kind = 1;
        vt = VALUE_TYPE_HIGH_PASS_FREQ;
    } else if (h == eqview_highcut(view)) {
        kind = 3;
        vt = VALUE_TYPE_LOW_PASS_FREQ;
    }
    for (int b = 0; b < eq->bands && kind < 0; ++b)
        if (h == eqview_band(view, b)) kind = 5 + 4 * b;
    if (kind < 0) return;
    param_set(pdesc_param_id(type, index, hp_kind + kind), pdesc_value_to_raw(vt, eqview_handle_freq(h)));
    if (vt == VALUE_TYPE_EQ_FREQ)
        param_set(pdesc_param_id(type, index, hp_kind + kind + 1), pdesc_value_to_raw(VALUE_TYPE_EQ_GAIN, eqview_handle_gain(h)));
}

// ---- sends on faders ----

void edit_strip_ref_set(lv_obj_t *strip, int type, int index)
{
    // Packs type into the high bits and index into the low eight, so index must stay below 256.
    // For example type 2, index 5 stores 0x205. A type of 0 or less stores 0, which means no
    // strip.
    lv_obj_set_user_data(strip, reinterpret_cast<void *>(static_cast<uintptr_t>(type > 0 ? (type << 8 | index) : 0)));
}

// A null strip reads as 0. type and index are always written, even when the result is false.
bool edit_strip_ref(lv_obj_t *strip, int *type, int *index)
{
    const auto v = reinterpret_cast<uintptr_t>(strip ? lv_obj_get_user_data(strip) : nullptr);
    *type = static_cast<int>(v >> 8);
    *index = static_cast<int>(v & 0xFF);
    return v != 0;
}

// Counts the layer's entries by walking until strip_layer_entry fails, then reads the last one
// again. A layer out of range returns false without touching type or index.
bool edit_layer_last(int layer, int *type, int *index)
{
    if (layer < 0 || layer >= strip_layer_count()) return false;
    int n = 0, t = 0, i = 0;
    while (strip_layer_entry(layer, n, &t, &i)) ++n;
    return n > 0 && strip_layer_entry(layer, n - 1, type, index);
}

void edit_sends_build(edit_sends_t *s, lv_obj_t *parent, int count, widget_cb_t strip_cb, void *user)
{
    s->area = look_box(parent, lv_pct(100), 0, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_grow(s->area, 1);
    lv_obj_set_style_pad_gap(s->area, 2, 0);
    s->header = look_box(s->area, lv_pct(100), 34, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(s->header, 6, 0);
    lv_obj_set_flex_align(s->header, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    edit_label(s->header, i18n_get_text("SENDS ON FADERS"));
    lv_obj_t *row = look_box(s->area, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(row, 1);
    lv_obj_set_style_pad_gap(row, 3, 0);
    s->count = count;
    s->guarded_id = -1;
    // On a failed allocation count becomes 0, so no strips are built and every later loop over
    // s->count does nothing.
    s->strips = new (std::nothrow) lv_obj_t *[static_cast<size_t>(count)];
    if (!s->strips) s->count = 0;
    for (int i = 0; i < s->count; ++i) {
        lv_obj_t *c = compactstrip_create(row);
        lv_obj_set_height(c, lv_pct(100));
        // Width 0 with grow 1, like the spacers below, so strips and visible spacers share the row
        // in equal parts.
        lv_obj_set_width(c, 0);
        lv_obj_set_flex_grow(c, 1);
        auto *r = compactstrip_state(c);
        button_set_text(r->m, "POS");
        button_set_text(r->s, "PRE");
        widget_set_callback(c, strip_cb, user);
        edit_strip_ref_set(c, 0, 0);
        s->strips[i] = c;
    }
    // All eight spacers start hidden; edit_sends_fill shows enough of them to keep the strips at
    // their usual width.
    for (lv_obj_t *&sp : s->spacers) {
        sp = look_box(row, 0, lv_pct(100), LV_FLEX_FLOW_ROW);
        lv_obj_set_flex_grow(sp, 1);
        widget_show(sp, false);
    }
}

void edit_sends_add_banks(edit_sends_t *s, bool (*stop)(int layer), const char *(*name)(int layer), lv_event_cb_t bank_cb,
                          void *user)
{
    // Adds one bank per layer until stop(l) answers true or the layers run out. The array grows by
    // one per bank, and a failed allocation stops there, keeping the banks already made.
    for (int l = 0; l < strip_layer_count() && !stop(l); ++l) {
        auto **grown = new (std::nothrow) lv_obj_t *[static_cast<size_t>(s->bank_count + 1)];
        if (!grown) return;
        if (s->banks) std::copy(s->banks, s->banks + s->bank_count, grown);
        delete[] s->banks;
        s->banks = grown;
        lv_obj_t *b = edit_button(s->header, name(l), 120, 32, false);
        lv_obj_set_style_text_font(b, app_font_get(14, false), 0);
        // The layer number rides in the button's user data; frame_bank_cb and edit_sends_mark_bank
        // read it back.
        lv_obj_set_user_data(b, reinterpret_cast<void *>(static_cast<intptr_t>(l)));
        lv_obj_add_event_cb(b, bank_cb, LV_EVENT_SHORT_CLICKED, user);
        s->banks[s->bank_count++] = b;
    }
}

void edit_sends_mark_bank(edit_sends_t *s, int row)
{
    // Only the bank whose layer equals row is checked; a row with no bank unchecks them all.
    for (int i = 0; i < s->bank_count; ++i)
        widget_set_checked(s->banks[i], reinterpret_cast<intptr_t>(lv_obj_get_user_data(s->banks[i])) == row);
}

void edit_sends_fill(edit_sends_t *s, int row, int count, int skip, uint8_t *map, int map_size)
{
    // count must not exceed s->count. Strips from count on are never touched, which keeps the
    // trailing fixed strips' sources.
    for (int k = 0; k < count; ++k) {
        widget_show(s->strips[k], false);
        edit_strip_ref_set(s->strips[k], 0, 0);
    }
    for (lv_obj_t *sp : s->spacers) widget_show(sp, false);
    if (map) std::memset(map, 0xFF, static_cast<size_t>(map_size));
    char nb[STRIP_NAME_SIZE];
    int filled = 0, t = 0, i = 0;
    // Entries of type skip and hidden strips take no slot. Filled strips are packed from the left
    // in layer order, and each visible position maps to its strip index.
    for (int e = 0; filled < count && strip_layer_entry(row, e, &t, &i); ++e) {
        if (t == skip || strip_is_hidden(t, i)) continue;
        lv_obj_t *c = s->strips[filled];
        compactstrip_set_name(c, strip_name_to(t, i, nb, sizeof nb));
        edit_strip_ref_set(c, t, i);
        widget_show(c, true);
        const int pos = strip_position(t, i);
        if (map && pos >= 0 && pos < map_size) map[pos] = static_cast<uint8_t>(filled);
        ++filled;
    }
    // Up to seven strips, 8-filled spacers are shown so strips keep an eighth of the row each: 5
    // strips show 3 spacers. Eight or more show none.
    for (int k = 0; filled <= 7 && k < 8 - filled; ++k) widget_show(s->spacers[k], true);
    edit_sends_mark_bank(s, row);
}

// A null obj never matches, even where a strip slot is null.
bool edit_sends_has(const edit_sends_t *s, const lv_obj_t *obj)
{
    for (int i = 0; i < s->count; ++i)
        if (obj && s->strips[i] == obj) return true;
    return false;
}

void edit_send_show(const edit_sends_t *s, lv_obj_t *strip, uint16_t id, uint16_t word)
{
    char tb[PDESC_TEXT_SIZE];
    auto *r = compactstrip_state(strip);
    // PRE is checked when the word's level-on bit is set, POS otherwise, so exactly one of the two
    // is checked.
    const bool pre = pdesc_level_on(word) != 0;
    widget_set_checked(r->s, pre);
    widget_set_checked(r->m, !pre);
    const float db = static_cast<float>(pdesc_raw_to_value(VALUE_TYPE_SEND_LEVEL, word));
    // While this strip's own fader writes id, only the level text follows. Moving the fader would
    // fight the finger dragging it.
    if (s->guarded_id == id) {
        lv_label_set_text(r->level, pdesc_format_value_bare_to(VALUE_TYPE_FADER_LEVEL,
                                                               pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, db), tb, sizeof tb));
        return;
    }
    compactstrip_set_level(strip, db);
}

void edit_send_write(edit_sends_t *s, uint16_t id, uint16_t word)
{
    // guarded_id marks the id only for the length of param_set, so only a change reported during
    // that call leaves the fader in place.
    s->guarded_id = id;
    param_set(id, word);
    s->guarded_id = -1;
}

bool edit_send_press(ui_btngroup_t *group, lv_obj_t *strip, uint8_t code, void (*focus)(ui_btngroup_t *, lv_obj_t *))
{
    // Selecting and focusing happen only when the strip was not yet selected, so pressing the
    // selected strip again does not refocus.
    if (group && ui_btngroup_selected(group) != strip) {
        ui_btngroup_select(group, strip);
        focus(group, strip);
    }
    int type = 0, index = 0;
    // An unreferenced slot returns false. NAME opens the source's own editor and also returns
    // false. Every other code returns true, leaving the caller to act on it, e.g. through
    // edit_send_code.
    if (!edit_strip_ref(strip, &type, &index)) return false;
    if (code != COMPACTSTRIP_NAME) return true;
    surface_goto_strip_edit(type, index);
    return false;
}

void edit_send_code(edit_sends_t *s, lv_obj_t *strip, uint8_t code, uint16_t id, uint16_t word)
{
    auto *r = compactstrip_state(strip);
    // POS clears bit 0x8000 and PRE sets it, leaving the level bits; word 0x8123 becomes 0x0123 on
    // POS. The fader goes through edit_send_word under the guard, so flags survive and the strip's
    // own fader is not moved.
    if (code == COMPACTSTRIP_MUTE)
        param_set(id, static_cast<uint16_t>(word & ~0x8000u));
    else if (code == COMPACTSTRIP_SOLO)
        param_set(id, static_cast<uint16_t>(word | 0x8000u));
    else if (code == COMPACTSTRIP_FADER)
        edit_send_write(s, id, edit_send_word(word, fader_value(r->fader)));
}

void edit_sends_recolour(const edit_sends_t *s)
{
    // Only strips with a reference are recoloured, each from its position's colour word.
    for (int i = 0; i < s->count; ++i) {
        int type = 0, index = 0;
        if (!edit_strip_ref(s->strips[i], &type, &index)) continue;
        auto *r = compactstrip_state(s->strips[i]);
        button_set_color(r->name, chcolor_get(param_get(chcolor_param_id(strip_position(type, index)))));
    }
}

// ---- FADER page ----

void edit_faders_build(edit_faders_t *f, lv_obj_t *parent, int count, const char *fmt, widget_cb_t cb, void *user)
{
    f->page = look_box(parent, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(f->page, 3, 0);
    // The screen's 20-px text cuts names and buttons once a layer's strips
    // share the page fourteen ways.
    lv_obj_set_style_text_font(f->page, app_font_get(16, false), 0);
    // last_type bounds the strip types edit_faders_on_param answers for. map_size comes from the
    // family's positions; if the map cannot be allocated it becomes 0 and the page answers no
    // parameter.
    f->guarded_id = -1;
    f->last_type = STRIP_OUTPUT;
    f->map_size = strip_layout().family->positions;
    f->map = new (std::nothrow) uint8_t[static_cast<size_t>(f->map_size)];
    if (!f->map) f->map_size = 0;
    if (f->map) std::memset(f->map, 0xFF, static_cast<size_t>(f->map_size));
    f->strips = new (std::nothrow) lv_obj_t *[static_cast<size_t>(count)];
    // On a failed allocation count is 0 and no strips are built.
    f->count = f->strips ? count : 0;
    for (int i = 0; i < f->count; ++i) {
        lv_obj_t *s = chstrip_create(f->page);
        lv_obj_set_height(s, lv_pct(100));
        lv_obj_set_width(s, 0);
        lv_obj_set_flex_grow(s, 1);
        chstrip_add_value_label(s);
        // "-119.9dB" on one line in a fourteenth of the page: the smaller
        // font, and a pixel less padding at the sides.
        lv_obj_set_style_text_font(chstrip_state(s)->value, app_font_get(12, false), 0);
        lv_obj_set_style_pad_hor(s, 1, 0);
        // Until a fill names them, strips show fmt numbered from 1.
        chstrip_set_name_fmt(s, fmt, i + 1);
        widget_set_callback(s, cb, user);
        edit_strip_ref_set(s, 0, 0);
        f->strips[i] = s;
    }
    f->spacer = look_box(f->page, 0, lv_pct(100), LV_FLEX_FLOW_ROW);
    widget_show(f->spacer, false);
}

void edit_faders_fill(edit_faders_t *f, int position)
{
    // Every strip is hidden and unreferenced first, so a position whose layer is unknown leaves an
    // empty page.
    if (f->map) std::memset(f->map, 0xFF, static_cast<size_t>(f->map_size));
    for (int i = 0; i < f->count; ++i) {
        widget_show(f->strips[i], false);
        edit_strip_ref_set(f->strips[i], 0, 0);
    }
    widget_show(f->spacer, false);
    const int layer = strip_layer_of_position(position);
    if (layer < 0) return;
    char nb[STRIP_NAME_SIZE];
    int filled = 0, type = 0, index = 0;
    // Bounded by the page's strips: a layer may hold more entries.
    for (int e = 0; filled < f->count && strip_layer_entry(layer, e, &type, &index); ++e) {
        if (strip_is_hidden(type, index)) continue;
        lv_obj_t *s = f->strips[filled];
        chstrip_set_name(s, strip_name_to(type, index, nb, sizeof nb));
        edit_strip_ref_set(s, type, index);
        widget_show(s, true);
        const int pos = strip_position(type, index);
        // When a position appears twice, only its first strip is mapped.
        if (pos >= 0 && pos < f->map_size && f->map[pos] == 0xFF) f->map[pos] = static_cast<uint8_t>(filled);
        ++filled;
    }
    // The spacer's grow of 8-filled keeps strips at an eighth of the page. For example, 3 strips
    // give the spacer a grow of 5.
    if (filled <= 7 && f->spacer) {
        widget_show(f->spacer, true);
        lv_obj_set_flex_grow(f->spacer, static_cast<uint8_t>(8 - filled));
    }
    // Each shown strip's fader, on and solo words are replayed, so the strips get their values
    // through the usual notify path.
    const pdesc_numbering_t &num = pdesc_numbering();
    for (int i = 0; i < filled; ++i) {
        if (!edit_strip_ref(f->strips[i], &type, &index)) continue;
        view_notify_param(pdesc_param_id(type, index, num.kind_fader));
        view_notify_param(pdesc_param_id(type, index, num.kind_on));
        view_notify_param(strip_solo_word(type, index));
    }
}

bool edit_faders_on_param(edit_faders_t *f, uint16_t id, uint16_t value)
{
    // Finds the strip through the position map, then checks that its reference still names the
    // same type and index, so a stale map entry is refused.
    const pdesc_t d = pdesc_get(id);
    if (d.strip_type < STRIP_INPUT || d.strip_type > f->last_type || !f->map) return false;
    const int pos = strip_position(d.strip_type, d.strip_index);
    if (pos < 0 || pos >= f->map_size || f->map[pos] >= f->count) return false;
    lv_obj_t *s = f->strips[f->map[pos]];
    int type = 0, index = 0;
    if (!edit_strip_ref(s, &type, &index) || type != d.strip_type || index != d.strip_index) return false;
    const pdesc_numbering_t &num = pdesc_numbering();
    if (id == pdesc_param_id(type, index, num.kind_on)) {
        chstrip_set_mute(s, value == 0);
    } else if (id == pdesc_param_id(type, index, num.kind_fader)) {
        // The level is left alone when a held fader should stay, or while this page is itself
        // writing that id.
        const bool held = f->held_stays && lv_obj_has_state(chstrip_state(s)->fader, LV_STATE_PRESSED);
        if (!held && !(f->guard && f->guarded_id == id)) chstrip_set_level(s, static_cast<float>(param_get_value(id)));
    } else if (id == strip_solo_word(type, index)) {
        chstrip_set_solo(s, pdesc_level_active(value));
    } else {
        // False for every other word of the strip, so the caller can try its own handling.
        return false;
    }
    return true;
}

void edit_faders_strip_cb(edit_faders_t *f, lv_obj_t *strip, uint8_t code)
{
    int type = 0, index = 0;
    if (!edit_strip_ref(strip, &type, &index)) return;
    // SOLO and MUTE go to edit_strip_key; an unreferenced strip ignores every code.
    if (code != CHSTRIP_FADER) {
        edit_strip_key(strip, code, type, index);
        return;
    }
    auto *s = chstrip_state(strip);
    const uint16_t id = pdesc_param_id(type, index, pdesc_numbering().kind_fader);
    uint16_t word = pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, fader_value(s->fader));
    // With keep_flags the stored word's flag bits are kept and only the level part comes from the
    // fader.
    if (f->keep_flags) word = static_cast<uint16_t>((param_get(id) & LEVEL_FLAGS_MASK) | (word & LEVEL_PART_MASK));
    // guard and guarded_id are set around the write so edit_faders_on_param does not move the
    // fader being dragged.
    f->guard = 1;
    f->guarded_id = id;
    param_set(id, word);
    f->guard = 0;
    f->guarded_id = -1;
}

void edit_faders_rename(edit_faders_t *f, int position, const char *text)
{
    // Positions that are not mapped, including 0xFF entries, rename nothing.
    if (!f->map || position < 0 || position >= f->map_size || f->map[position] >= f->count) return;
    chstrip_set_name(f->strips[f->map[position]], text);
}

void edit_faders_free(edit_faders_t *f)
{
    delete[] f->strips;
    delete[] f->map;
    // Nulled and zeroed, so a second call deletes nothing.
    f->strips = nullptr;
    f->map = nullptr;
    f->count = f->map_size = 0;
}

bool edit_is_group_or_colour(uint16_t id)
{
    // Matches the four DCA membership kinds from dca_member_kind (those edit_groups_notify
    // replays), any mute-group word, or any id between the colour words of positions 0 and
    // positions-1.
    const pdesc_t d = pdesc_get(id);
    const strip_family_t &fam = *strip_layout().family;
    if (d.strip_type == STRIP_DCA && d.kind >= fam.dca_member_kind && d.kind <= fam.dca_member_kind + 3) return true;
    if (d.strip_type == STRIP_MUTE_GROUP) return true;
    const int positions = fam.positions;
    return id >= chcolor_param_id(0) && id <= chcolor_param_id(positions - 1);
}

// ---- the frame's own functions ----

namespace {

uint16_t frame_id(const edit_frame_t *f, int kind) { return pdesc_param_id(f->type, f->index, kind); }

// The bank's layer comes from its user data. Recolouring follows because the refilled strips may
// show other sources.
void frame_bank_cb(lv_event_t *e)
{
    auto *f = static_cast<edit_frame_t *>(lv_event_get_user_data(e));
    edit_frame_fill_sends(f, static_cast<int>(reinterpret_cast<intptr_t>(lv_obj_get_user_data(lv_event_get_current_target(e)))));
    edit_frame_recolour(f);
}

} // namespace

void edit_frame_init(edit_frame_t *f, lv_obj_t *obj, const edit_frame_ops_t *ops, int type, int level_kind,
                     lv_event_cb_t delete_cb)
{
    // index is not set here. The delete callback gets f as its user data, so it can free the
    // record.
    f->ops = ops;
    f->root = obj;
    f->type = type;
    f->level_kind = level_kind;
    f->focus = EDIT_NO_FOCUS;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, f);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 4);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    f->upper = look_box(obj, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    // The upper row takes a grow of 2 against the column's other children; the stack, built next,
    // lives in it.
    lv_obj_set_flex_grow(f->upper, 2);
    lv_obj_set_style_pad_gap(f->upper, 4, 0);
}

void edit_frame_add_stack(edit_frame_t *f)
{
    f->stack = ui_pagestack_create(f->upper);
    lv_obj_set_height(f->stack, lv_pct(100));
    lv_obj_set_flex_grow(f->stack, 1);
}

// f->right must already exist (edit_right_build). Both buttons share click_cb with null user data.
void edit_frame_select_build(edit_frame_t *f, lv_event_cb_t click_cb)
{
    edit_right_head(f->right, "SELECT");
    f->parameters = edit_button(f->right, i18n_get_text("PARAMETERS"), lv_pct(100), EDIT_RIGHT_BUTTON_H, false);
    f->fader_btn = edit_button(f->right, i18n_get_text("FADER"), lv_pct(100), EDIT_RIGHT_BUTTON_H, false);
    lv_obj_add_event_cb(f->parameters, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_add_event_cb(f->fader_btn, click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
}

void edit_frame_focus_level(edit_frame_t *f)
{
    // Clears any selection and puts the large fader on the strip's level word in fader-level mode.
    if (f->group) ui_btngroup_select(f->group, nullptr);
    f->focus = frame_id(f, f->level_kind);
    edit_fader_set_mode(f->fader, VALUE_TYPE_FADER_LEVEL);
    edit_fader_show(f->fader, f->focus);
}

void edit_frame_focus(edit_frame_t *f, lv_obj_t *obj)
{
    // Precedence: a page control's kind, then the editor's own id (focus_id is optional), then a
    // send strip's send, else the level. A send strip without a send leaves EDIT_NO_FOCUS and
    // returns without changing the fader's mode.
    f->focus = EDIT_NO_FOCUS;
    if (const int kind = f->ops->focus_kind(f, obj); kind >= 0) {
        f->focus = frame_id(f, kind);
    } else if (const int other = f->ops->focus_id ? f->ops->focus_id(f, obj) : -1; other >= 0) {
        f->focus = static_cast<uint16_t>(other);
    } else if (edit_sends_has(&f->sends, obj)) {
        const int id = f->ops->send_id(f, obj);
        if (id >= 0) f->focus = static_cast<uint16_t>(id);
    } else {
        f->focus = frame_id(f, f->level_kind);
    }
    if (f->focus == EDIT_NO_FOCUS) return;
    edit_fader_set_mode(f->fader, pdesc_value_type(f->focus), f->ops->fx_type ? f->ops->fx_type(f) : 0);
    // The notify brings the focused word's value to the large fader.
    view_notify_param(f->focus);
}

void edit_frame_mark_select(edit_frame_t *f, bool parameters)
{
    widget_set_checked(f->parameters, parameters);
    widget_set_checked(f->fader_btn, !parameters);
}

void edit_frame_show_page(edit_frame_t *f, lv_obj_t *page, bool parameters, edit_sends_shown_t sends)
{
    // Every page switch drops the selection and goes back to the level. KEEP leaves the sends'
    // header and the meter as they are; SHOW shows both and HIDE hides both.
    ui_pagestack_show(f->stack, page);
    edit_frame_focus_level(f);
    edit_frame_mark_select(f, parameters);
    if (sends == EDIT_SENDS_KEEP) return;
    widget_show(f->sends.header, sends == EDIT_SENDS_SHOW);
    widget_show(f->meter_col, sends == EDIT_SENDS_SHOW);
}

void edit_frame_fill_sends(edit_frame_t *f, int row)
{
    int t = 0, i = 0;
    // An empty or unknown layer, or one past the send layers, leaves the strips as they were.
    if (!edit_layer_last(row, &t, &i) || f->ops->bank_stop(row)) return;
    // The trailing send_fixed strips are left out of the fill, so they keep their source.
    edit_sends_fill(&f->sends, row, f->sends.count - f->send_fixed, f->send_skip, f->send_map, f->send_map_size);
    // A selected send strip may now show another source, so the selection and focus are dropped.
    if (f->group && edit_sends_has(&f->sends, ui_btngroup_selected(f->group))) {
        ui_btngroup_select(f->group, nullptr);
        f->focus = EDIT_NO_FOCUS;
    }
    f->ops->replay_sends(f);
}

void edit_frame_recolour(edit_frame_t *f)
{
    // The name button takes the colour of the edited strip's position; the send strips follow.
    button_set_color(f->name_btn, chcolor_get(param_get(chcolor_param_id(strip_position(f->type, f->index)))));
    edit_sends_recolour(&f->sends);
}

void edit_frame_add_banks(edit_frame_t *f, const char *(*name)(int layer))
{
    edit_sends_add_banks(&f->sends, f->ops->bank_stop, name, frame_bank_cb, f);
}

const char *edit_frame_rename(edit_frame_t *f, int position, const char *text, int *type, int *index, char *buf, size_t size)
{
    // An unknown position returns null. buf must be large enough to hold a long name.
    if (!strip_at_position(position, type, index)) return nullptr;
    const char *name = text && *text ? text : strip_long_name_to(*type, *index, buf, size);
    // Only shows the name: VOL and the name button change only for the editor's own strip. The
    // send strips and the FADER page change wherever they show that strip.
    if (*type == f->type && *index == f->index) edit_name_show(f->vol, f->name_btn, name);
    for (int i = 0; i < f->sends.count; ++i) {
        int t = 0, x = 0;
        if (edit_strip_ref(f->sends.strips[i], &t, &x) && t == *type && x == *index)
            compactstrip_set_name(f->sends.strips[i], name);
    }
    edit_faders_rename(&f->faders, position, name);
    return name;
}

bool edit_frame_may_step(const edit_frame_t *f)
{
    // Needs a group, a selected control and a focus that is neither EDIT_NO_FOCUS nor 0.
    return f->group && ui_btngroup_selected(f->group) && f->focus != EDIT_NO_FOCUS && f->focus != 0;
}

void edit_frame_step(edit_frame_t *f, int16_t delta, uint16_t from)
{
    // When from is the focus, a plain step is enough.
    if (from == f->focus) {
        param_step(f->focus, delta, 0);
        return;
    }
    // Otherwise the value stepped from from is written silently into the focus, and from is
    // notified so the views pick up the change.
    param_set_silent(f->focus, param_step_value(from, delta, 0));
    view_notify_param(from);
}

void edit_frame_free(edit_frame_t *f)
{
    // Frees what the record owns; the LVGL objects are deleted by LVGL itself.
    edit_stop_timer(f->group_timer);
    edit_stop_timer(f->meter_timer);
    ui_btngroup_free(f->group);
    edit_faders_free(&f->faders);
    delete[] f->send_map;
    delete[] f->sends.strips;
    delete[] f->sends.banks;
}
