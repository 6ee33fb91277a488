/*
 * Builds the compact strip: a flex column of a name button, a row holding the "M" and "S" toggles,
 * a growing box with the fader, and a level label. A hidden "L"/"R" column floats over the fader's
 * left edge. Every child routes its events to one handler, which turns the sender and the event
 * code into a COMPACTSTRIP_ code and calls widget_report on the strip. A size-change handler
 * stacks the toggles and shrinks the fonts when the strip gets narrow. The L and R buttons are
 * built only on the first compactstrip_show_lr call.
 */
#include "widgets/compactstrip.h"

#include <initializer_list>

#include "base/fonts.h"
#include "widgets/button.h"
#include "widgets/chstrip.h"
#include "widgets/fader.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/pdesc.h"
#include "resdisk.h"
#include "widgets/widget.h"

WIDGET_CB_HEAD_CHECK(compactstrip_t);

namespace {

// The fader reports moves as COMPACTSTRIP_FADER and clicks as COMPACTSTRIP_FADER_CLICK. On a short
// click, any sender other than the name, M, S or L counts as R.
void child_cb(lv_event_t *e)
{
    lv_obj_t *strip = static_cast<lv_obj_t *>(lv_event_get_user_data(e));
    compactstrip_t *s = compactstrip_state(strip);
    lv_obj_t *t = lv_event_get_current_target(e);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_VALUE_CHANGED:
        if (t == s->fader) widget_report(strip, COMPACTSTRIP_FADER);
        break;
    case LV_EVENT_CLICKED:
        if (t == s->fader) widget_report(strip, COMPACTSTRIP_FADER_CLICK);
        break;
    case LV_EVENT_SHORT_CLICKED:
        widget_report(strip, t == s->name ? COMPACTSTRIP_NAME
                             : t == s->m  ? COMPACTSTRIP_MUTE
                             : t == s->s  ? COMPACTSTRIP_SOLO
                             : t == s->l  ? COMPACTSTRIP_LEFT
                                          : COMPACTSTRIP_RIGHT);
        break;
    default:
        break;
    }
}

// Zero width with a flex grow of 1 lets the two toggles share the row's width equally; fit swaps
// width and height when the row becomes a column.
lv_obj_t *toggle(lv_obj_t *row, lv_obj_t *strip, const char *text, int scheme)
{
    lv_obj_t *b = button_create(row);
    lv_obj_set_size(b, 0, lv_pct(100));
    lv_obj_set_flex_grow(b, 1);
    lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
    button_set_scheme(b, scheme);
    button_set_text(b, text);
    lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    lv_obj_add_event_cb(b, child_cb, LV_EVENT_SHORT_CLICKED, strip);
    return b;
}

// The parent is the lr column, so the record's lr must already exist; compactstrip_create makes
// it. The buttons are full column width, 18 px high, square, borderless and faintly filled, and
// turn fully opaque when pressed or checked.
lv_obj_t *lr_button(lv_obj_t *strip, const char *text)
{
    lv_obj_t *b = flatbutton_create(compactstrip_state(strip)->lr);
    lv_obj_set_style_text_font(b, &lv_font_montserrat_12, 0);
    lv_obj_set_size(b, lv_pct(100), 18);
    lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    lv_obj_set_style_bg_opa(b, LV_OPA_30, 0);
    lv_obj_set_style_bg_opa(b, LV_OPA_COVER, LV_STATE_PRESSED);
    lv_obj_set_style_bg_opa(b, LV_OPA_COVER, LV_STATE_CHECKED);
    lv_obj_set_style_border_width(b, 0, 0);
    lv_obj_set_style_border_width(b, 0, LV_STATE_PRESSED);
    lv_obj_set_style_border_width(b, 0, LV_STATE_CHECKED);
    lv_obj_set_style_radius(b, 0, 0);
    button_set_text(b, text);
    lv_obj_add_event_cb(b, child_cb, LV_EVENT_SHORT_CLICKED, strip);
    return b;
}

void compactstrip_event_cb(const lv_obj_class_t *, lv_event_t *e) { widget_event_base_only(&compactstrip_class, e); }

// Too narrow for "M" and "S" (or "POS" and "PRE") side by side: they stack,
// and the texts get smaller.
constexpr lv_coord_t k_narrow_width = 64;

// Switches layout only when narrowness and the row's current flow disagree, so repeated size
// events change nothing. Example: a strip resized from 76 to 60 px is narrow. The row becomes a 20
// %-high column, M and S become full width with zero height and share the column by flex grow, and
// the strip's font drops from 16 to 12. Growing back to 64 px or more undoes each step.
void fit(lv_obj_t *obj)
{
    compactstrip_t *s = compactstrip_state(obj);
    const bool narrow = lv_obj_get_width(obj) < k_narrow_width;
    lv_obj_t *row = lv_obj_get_parent(s->m);
    if (narrow == (lv_obj_get_style_flex_flow(row, 0) == LV_FLEX_FLOW_COLUMN)) return;
    lv_obj_set_flex_flow(row, narrow ? LV_FLEX_FLOW_COLUMN : LV_FLEX_FLOW_ROW);
    lv_obj_set_height(row, lv_pct(narrow ? 20 : 12));
    for (lv_obj_t *b : {s->m, s->s}) {
        if (narrow)
            lv_obj_set_size(b, lv_pct(100), 0);
        else
            lv_obj_set_size(b, 0, lv_pct(100));
    }
    lv_obj_set_style_text_font(obj, app_font_get(narrow ? 12 : 16, false), 0);
}

void size_cb(lv_event_t *e) { fit(lv_event_get_target(e)); }

} // namespace

const lv_obj_class_t compactstrip_class = {
    .base_class = &widget_cb_class,
    .user_data = WIDGET_CLASS_NAME("compactstrip"),
    .event_cb = compactstrip_event_cb,
    .width_def = 76,
    .height_def = 274,
    .instance_size = sizeof(compactstrip_t),
};

compactstrip_t *compactstrip_state(const lv_obj_t *obj, widget_at_t at)
{
    return widget_state<compactstrip_t>(obj, &compactstrip_class, at);
}

WIDGET_THEME_CB(compactstrip)

bool compactstrip_is(const lv_obj_t *obj) { return obj && lv_obj_check_type(obj, &compactstrip_class); }

lv_obj_t *compactstrip_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&compactstrip_class, parent, compactstrip_theme_cb);
    if (!obj) return nullptr;
    compactstrip_t *s = compactstrip_state(obj);
    look_strip_panel(obj);
    lv_obj_set_style_pad_all(obj, 4, 0);
    lv_obj_set_style_text_font(obj, app_font_get(16, false), 0);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(obj, 4, 0);

    s->name = button_create(obj);
    lv_obj_set_size(s->name, lv_pct(100), lv_pct(13));
    // A short strip still shows its name's whole line.
    lv_obj_set_style_min_height(s->name, lv_font_get_line_height(app_font_get(16, false)), 0);
    lv_obj_clear_flag(s->name, LV_OBJ_FLAG_SCROLLABLE);
    button_set_text(s->name, "CHx");
    // A long name scrolls round.
    lv_obj_t *name = widget_state<button_t>(s->name, &button_class)->label;
    lv_obj_set_width(name, lv_pct(100));
    lv_label_set_long_mode(name, LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_obj_add_event_cb(s->name, child_cb, LV_EVENT_SHORT_CLICKED, obj);

    // Starts as a 12 %-high row, the wide layout; fit switches it once a size change reports a
    // narrow width.
    lv_obj_t *row = look_box(obj, lv_pct(100), lv_pct(12), LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(row, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(row, 2, 0);
    lv_obj_set_style_text_font(row, &lv_font_montserrat_12, 0);
    s->m = toggle(row, obj, "M", 1);
    s->s = toggle(row, obj, "S", 3);

    lv_obj_t *box = lv_obj_create(obj);
    look_holder(box);
    lv_obj_set_width(box, lv_pct(100));
    lv_obj_set_flex_grow(box, 1);
    s->fader = fader_create(box);
    look_strip_fader(s->fader);
    look_white_text(s->fader);
    lv_obj_set_style_text_font(s->fader, app_font_get(10, false), 0);
    fader_set_knob(s->fader, res_path("res/common/img_slider_small.png"));
    fader_set_scale(s->fader, true, 4, 4);
    fader_set_track(s->fader, true, 4);
    fader_set_highlight(s->fader, 8, true, false);
    // The fader sends both value changes and clicks here, and child_cb tells them apart by event
    // code.
    lv_obj_add_event_cb(s->fader, child_cb, LV_EVENT_VALUE_CHANGED, obj);
    lv_obj_add_event_cb(s->fader, child_cb, LV_EVENT_CLICKED, obj);

    // The level on a line of its own under the fader, clear of the knob.
    s->level = lv_label_create(obj);
    look_level_label(s->level);
    lv_obj_set_style_pad_ver(s->level, 2, 0);
    lv_obj_set_width(s->level, lv_pct(100));
    lv_obj_set_style_text_font(s->level, app_font_get(14, false), 0);
    lv_label_set_text(s->level, "0.0");

    // The L/R column is a child of the fader, hidden and kept out of the flex layout, so it
    // overlays the fader without moving its content.
    s->lr = look_box(s->fader, 24, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(s->lr, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START);
    lv_obj_set_style_pad_gap(s->lr, 2, 0);
    lv_obj_add_flag(s->lr, static_cast<lv_obj_flag_t>(LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT));
    // From the fader's own left edge: its padding leaves too little room in
    // a narrow strip.
    lv_obj_align(s->lr, LV_ALIGN_TOP_LEFT, static_cast<lv_coord_t>(-lv_obj_get_style_pad_left(s->fader, LV_PART_MAIN)), 0);
    // Registered last, once the M/S row exists, because fit reaches the row through the M button's
    // parent.
    lv_obj_add_event_cb(obj, size_cb, LV_EVENT_SIZE_CHANGED, nullptr);
    return obj;
}

void compactstrip_set_name(lv_obj_t *strip, const char *text) { button_set_text(compactstrip_state(strip)->name, text); }

void compactstrip_set_level(lv_obj_t *strip, float db)
{
    char tb[PDESC_TEXT_SIZE];
    compactstrip_t *s = compactstrip_state(strip);
    fader_set_value(s->fader, db);
    // Formats through pdesc_format_value_bare_to, not widget_level_text_to as the tall strip does,
    // after the same dB-to-raw conversion.
    lv_label_set_text(s->level, pdesc_format_value_bare_to(VALUE_TYPE_FADER_LEVEL, pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, db),
                                                           tb, sizeof tb));
}

// Only mute has a setter; S, L and R change checked state only through their own clicks.
void compactstrip_set_mute(lv_obj_t *strip, bool on) { widget_set_checked(compactstrip_state(strip)->m, on); }

void compactstrip_show_lr(lv_obj_t *strip, bool show)
{
    compactstrip_t *s = compactstrip_state(strip);
    // L and R are built together on the first call, even a call that hides the column, and stack
    // in that order from top to bottom.
    if (!s->l) {
        s->l = lr_button(strip, "L");
        s->r = lr_button(strip, "R");
    }
    widget_show(s->lr, show);
}
