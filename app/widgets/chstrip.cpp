/*
 * Builds the tall channel strip as a flex column: a name label, MUTE and SOLO buttons, and a
 * growing box holding the fader. ENTER, OFF and the level text are added later on demand at fixed
 * places in the column. Every button and the fader route their events to one handler, which maps
 * the sending child to a CHSTRIP_ code and calls widget_report on the strip. Setters write state
 * into the children without reporting. The level text, when present, follows the fader both when
 * the user moves it and when chstrip_set_level is called. Two helpers shared with other widgets
 * live here too: checked-state toggling and fader level formatting.
 */
#include "widgets/chstrip.h"

#include <cstdarg>

#include "base/fonts.h"
#include "widgets/button.h"
#include "widgets/fader.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/pdesc.h"
#include "resdisk.h"
#include "widgets/widget.h"

WIDGET_CB_HEAD_CHECK(chstrip_t);

namespace {

// Buttons arrive here on a short click and the fader on a value change. A click from any button
// other than ENTER, OFF or MUTE is reported as SOLO.
void child_cb(lv_event_t *e)
{
    char tb[PDESC_TEXT_SIZE];
    lv_obj_t *strip = static_cast<lv_obj_t *>(lv_event_get_user_data(e));
    chstrip_t *s = chstrip_state(strip);
    lv_obj_t *t = lv_event_get_current_target(e);
    if (lv_event_get_code(e) == LV_EVENT_VALUE_CHANGED) {
        if (t != s->fader) return; // a toggle button's own state change
        // The level text is rewritten before the report, so the strip's callback already sees the
        // new text.
        if (s->value) lv_label_set_text(s->value, widget_level_text_to(fader_value(s->fader), tb, sizeof tb));
        widget_report(strip, CHSTRIP_FADER);
        return;
    }
    uint8_t code = t == s->enter ? CHSTRIP_ENTER : t == s->off ? CHSTRIP_OFF : t == s->mute ? CHSTRIP_MUTE : CHSTRIP_SOLO;
    widget_report(strip, code);
}

// The text goes through i18n_get_text before it reaches the button, and checkable buttons flip
// CHECKED by themselves when clicked.
lv_obj_t *strip_button(lv_obj_t *strip, const char *text, int scheme, bool checkable)
{
    lv_obj_t *b = button_create(strip);
    lv_obj_set_size(b, lv_pct(100), 32);
    button_set_scheme(b, scheme);
    button_set_text(b, i18n_get_text(text));
    if (checkable) lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    lv_obj_add_event_cb(b, child_cb, LV_EVENT_SHORT_CLICKED, strip);
    return b;
}

void chstrip_event_cb(const lv_obj_class_t *, lv_event_t *e) { widget_event_base_only(&chstrip_class, e); }

} // namespace

const lv_obj_class_t chstrip_class = {
    .base_class = &widget_cb_class,
    .user_data = WIDGET_CLASS_NAME("chstrip"),
    .event_cb = chstrip_event_cb,
    .width_def = 84,
    .height_def = 420,
    .instance_size = sizeof(chstrip_t),
};

chstrip_t *chstrip_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<chstrip_t>(obj, &chstrip_class, at); }

WIDGET_THEME_CB(chstrip)

void widget_set_checked(lv_obj_t *obj, bool on)
{
    // Returns at once for a null object, so chstrip_set_off before chstrip_add_off changes
    // nothing. It also does nothing when the state already matches.
    if (!obj || lv_obj_has_state(obj, LV_STATE_CHECKED) == on) return;
    if (on)
        lv_obj_add_state(obj, LV_STATE_CHECKED);
    else
        lv_obj_clear_state(obj, LV_STATE_CHECKED);
}

const char *widget_level_text_to(float db, char *buf, size_t size)
{
    // The dB value goes through the fader-level raw conversion first, so the text shows what the
    // formatter makes of that raw value.
    return pdesc_format_value_to(VALUE_TYPE_FADER_LEVEL, pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, db), buf, size);
}

lv_obj_t *chstrip_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&chstrip_class, parent, chstrip_theme_cb);
    if (!obj) return nullptr;
    chstrip_t *s = chstrip_state(obj);
    look_strip_panel(obj);
    lv_obj_set_style_pad_all(obj, 2, 0);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(obj, 8, 0);

    s->name = lv_label_create(obj);
    lv_obj_set_style_pad_top(s->name, 8, 0);
    look_white_text(s->name);
    lv_obj_set_width(s->name, lv_pct(100));
    lv_obj_set_style_text_align(s->name, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_long_mode(s->name, LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_label_set_text(s->name, "CH");

    // Children are created in display order: name, MUTE, SOLO, fader box. The on-demand parts are
    // later moved in relative to these.
    s->mute = strip_button(obj, "MUTE", 1, true);
    s->solo = strip_button(obj, "SOLO", 2, true);

    s->fader_box = lv_obj_create(obj);
    look_holder(s->fader_box);
    lv_obj_set_width(s->fader_box, lv_pct(100));
    lv_obj_set_flex_grow(s->fader_box, 1);
    s->fader = fader_create(s->fader_box);
    look_strip_fader(s->fader);
    look_white_text(s->fader);
    lv_obj_set_style_text_font(s->fader, app_font_get(10, false), 0);
    fader_set_knob(s->fader, res_path("res/common/img_slider_small.png"));
    fader_set_scale(s->fader, true, 3, 1);
    fader_set_track(s->fader, true, 0);
    fader_set_highlight(s->fader, 8, true, false);
    lv_obj_add_event_cb(s->fader, child_cb, LV_EVENT_VALUE_CHANGED, obj);
    return obj;
}

void chstrip_add_enter(lv_obj_t *strip)
{
    chstrip_t *s = chstrip_state(strip);
    if (s->enter) return;
    s->enter = strip_button(strip, "ENTER", 0, false);
    // Inserted right after the name: with the name at index 0, ENTER moves from the end to index
    // 1, pushing MUTE to 2.
    lv_obj_move_to_index(s->enter, static_cast<int32_t>(lv_obj_get_index(s->name) + 1));
}

void chstrip_add_off(lv_obj_t *strip)
{
    chstrip_t *s = chstrip_state(strip);
    if (s->off) return;
    s->off = strip_button(strip, "OFF", 3, true);
    // Takes MUTE's current index, so OFF lands just above MUTE whether or not ENTER exists. After
    // ENTER has been added, the column reads name, ENTER, OFF, MUTE, SOLO.
    lv_obj_move_to_index(s->off, static_cast<int32_t>(lv_obj_get_index(s->mute)));
}

void chstrip_add_value_label(lv_obj_t *strip)
{
    char tb[PDESC_TEXT_SIZE];
    chstrip_t *s = chstrip_state(strip);
    // Each add call builds its part only once; a repeat call returns early.
    if (s->value) return;
    s->value = lv_label_create(strip);
    look_level_label(s->value);
    // 90 % wide, up to the whole strip for a text that needs it: "-119.9dB"
    // stays on one line in a narrow strip.
    lv_obj_set_size(s->value, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_min_width(s->value, lv_pct(90), 0);
    lv_obj_set_style_max_width(s->value, lv_pct(100), 0);
    // Starts from the fader's current level, so the text is right before the first change.
    lv_label_set_text(s->value, widget_level_text_to(fader_value(s->fader), tb, sizeof tb));
    lv_obj_move_to_index(s->value, static_cast<int32_t>(lv_obj_get_index(s->fader_box) + 1));
}

void chstrip_set_name(lv_obj_t *strip, const char *text)
{
    lv_obj_t *n = chstrip_state(strip)->name;
    bool empty = !text || !*text;
    // Null and an empty string both count as empty. The label is then cleared and hidden, and the
    // next non-empty name shows it again.
    lv_label_set_text(n, empty ? "" : text);
    widget_show(n, !empty);
}

void chstrip_set_name_fmt(lv_obj_t *strip, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    // Hands chstrip_set_name to widget_set_text_v together with the caller's format and arguments.
    widget_set_text_v(strip, chstrip_set_name, fmt, ap);
    va_end(ap);
}

void chstrip_set_off(lv_obj_t *strip, bool on) { widget_set_checked(chstrip_state(strip)->off, on); }

void chstrip_set_mute(lv_obj_t *strip, bool on) { widget_set_checked(chstrip_state(strip)->mute, on); }

void chstrip_set_solo(lv_obj_t *strip, bool on) { widget_set_checked(chstrip_state(strip)->solo, on); }

void chstrip_set_level(lv_obj_t *strip, float db)
{
    char tb[PDESC_TEXT_SIZE];
    chstrip_t *s = chstrip_state(strip);
    // Moves the fader and refreshes the text, but this function itself does not call
    // widget_report.
    fader_set_value(s->fader, db);
    if (s->value) lv_label_set_text(s->value, widget_level_text_to(db, tb, sizeof tb));
}
