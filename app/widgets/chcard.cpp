/*
 * Builds a channel card: a row whose inner box holds a meter and fader column beside a control
 * column. The control column holds the name button, gain label, G and C dots, three toggles, a
 * compact equaliser view, pan and level label. The card derives from widget_cb_class and keeps
 * pointers to its children in chcard_t. Touches on children go to child_cb, which turns the
 * touched child into a CHCARD_ code and reports it through widget_report on the card. The
 * chcard_set_ functions write children directly, and none of them calls widget_report. The sends
 * panel is created only when it is first shown.
 */
#include "widgets/chcard.h"

#include <cstdio>

#include "widgets/eqview.h"
#include "widgets/button.h"
#include "widgets/chstrip.h"
#include "widgets/fader.h"
#include "widgets/looks.h"
#include "widgets/meterstrip.h"
#include "widgets/palette.h"
#include "widgets/pan.h"
#include "protocol/pdesc.h"
#include "resdisk.h"
#include "widgets/sendpanel.h"
#include "widgets/widget.h"

WIDGET_CB_HEAD_CHECK(chcard_t);

namespace {

// chcard_set_c_text compares the C label's text width against this width to decide whether the
// column must grow.
constexpr lv_coord_t k_indicators_width = 32; // "G" and "C" each beside their dot

// The user data is always the card. A value change from the fader first rewrites the level label
// and then reports. A value change from the pan only reports, and any other value change is
// ignored. Every other event here is a short click. Those are registered only on name, phantom, M
// and S, so the final fallback means the 48v toggle.
void child_cb(lv_event_t *e)
{
    char tb[PDESC_TEXT_SIZE];
    lv_obj_t *card = static_cast<lv_obj_t *>(lv_event_get_user_data(e));
    chcard_t *c = chcard_state(card);
    lv_obj_t *t = lv_event_get_current_target(e);
    if (lv_event_get_code(e) == LV_EVENT_VALUE_CHANGED) {
        if (t == c->fader) {
            // The label is updated before the report, so a callback that reads it sees the new
            // level.
            lv_label_set_text(c->level, widget_level_text_to(fader_value(c->fader), tb, sizeof tb));
            widget_report(card, CHCARD_FADER);
        } else if (t == c->pan) {
            widget_report(card, CHCARD_PAN);
        }
        return;
    }
    widget_report(card, t == c->name ? CHCARD_NAME : t == c->m ? CHCARD_MUTE : t == c->s ? CHCARD_SOLO : CHCARD_48V);
}

// The panel's parent is the card, because chcard_show_sends creates it there. Only slider moves
// are reported.
void chcard_sends_cb(lv_obj_t *panel, sendpanel_event_t *ev, void *, float)
{
    if (ev->kind == SENDPANEL_SLIDER_MOVED) widget_report(lv_obj_get_parent(panel), CHCARD_SEND);
}

// Each toggle fills the row height and shares the width equally with the others. Checkable lets
// LVGL keep its on/off state. Reports come on short clicks, so a long press does not report.
lv_obj_t *toggle(lv_obj_t *row, lv_obj_t *card, const char *text, int scheme)
{
    lv_obj_t *b = button_create(row);
    lv_obj_set_height(b, lv_pct(100));
    lv_obj_set_flex_grow(b, 1);
    button_set_scheme(b, scheme);
    button_set_text(b, text);
    lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    lv_obj_add_event_cb(b, child_cb, LV_EVENT_SHORT_CLICKED, card);
    return b;
}

// A 14 by 10 px dot that is black when unchecked and shows `on` when checked. It is checkable but
// not clickable, so only the chcard_set_g and chcard_set_c setters change it.
lv_obj_t *dot(lv_obj_t *parent, uint16_t on)
{
    lv_obj_t *d = lv_obj_create(parent);
    lv_obj_remove_style_all(d);
    lv_obj_set_size(d, 14, 10);
    look_fill(d, pal::black);
    look_fill(d, on, LV_STATE_CHECKED);
    lv_obj_clear_flag(d, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_flag(d, LV_OBJ_FLAG_CHECKABLE);
    return d;
}

lv_obj_t *small_label(lv_obj_t *parent, const char *text)
{
    lv_obj_t *l = lv_label_create(parent);
    look_white_text(l);
    lv_label_set_text(l, text);
    return l;
}

// Reaches into the meterstrip record to restyle its scale and narrow the bar to 8 px, with a
// display range of -120 to 0 dB.
lv_obj_t *card_meter(lv_obj_t *pair)
{
    lv_obj_t *m = meterstrip_create(pair);
    meterstrip_t *r = widget_state<meterstrip_t>(m, &meterstrip_class);
    lv_obj_set_style_text_font(m, &lv_font_montserrat_8, 0);
    lv_obj_set_height(m, lv_pct(100));
    lv_obj_clear_flag(r->scale, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_style_bg_opa(r->scale, LV_OPA_TRANSP, LV_PART_SCROLLBAR);
    lv_obj_set_width(r->meter, 8);
    meterstrip_set_db(m, -120, 0);
    return m;
}

void chcard_event_cb(const lv_obj_class_t *, lv_event_t *e) { widget_event_base_only(&chcard_class, e); }

} // namespace

// The record starts with obj, cb and user to suit widget_cb_class. Default card size is 140 by
// 272.
const lv_obj_class_t chcard_class = {
    .base_class = &widget_cb_class,
    .user_data = WIDGET_CLASS_NAME("chcard"),
    .event_cb = chcard_event_cb,
    .width_def = 140,
    .height_def = 272,
    .instance_size = sizeof(chcard_t),
};

chcard_t *chcard_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<chcard_t>(obj, &chcard_class, at); }

WIDGET_THEME_CB(chcard)

lv_obj_t *chcard_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&chcard_class, parent, chcard_theme_cb);
    if (!obj) return nullptr;
    chcard_t *c = chcard_state(obj);
    lv_obj_set_style_pad_all(obj, 6, 0);
    look_fill(obj, pal::strip_bg);
    lv_obj_set_style_border_color(obj, ui_rgb565(pal::card_border), 0);
    lv_obj_set_style_border_width(obj, 1, 0);
    lv_obj_set_style_border_opa(obj, LV_OPA_60, 0);
    lv_obj_set_style_radius(obj, 4, 0);
    lv_obj_set_style_clip_corner(obj, true, 0);
    // A row, so a sends panel created later sits beside inner.
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(obj, 4, 0);

    // Inner takes the full width until sends appear. Then both get grow 1 and split the width.
    c->inner = look_box(obj, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(c->inner, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(c->inner, 4, 0);

    lv_obj_t *meters = look_box(c->inner, LV_SIZE_CONTENT, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    // The meters column grows into whatever the 71% control column leaves.
    lv_obj_set_flex_grow(meters, 1);
    lv_obj_set_flex_align(meters, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    // Meters take half the column height, and the fader box below grows into the rest.
    lv_obj_t *pair = look_box(meters, LV_SIZE_CONTENT, lv_pct(50), LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(pair, 1, 0);
    // A stereo pair is wider than a narrow card's column; kept within it, the
    // column's centring leaves the fader wholly inside.
    lv_obj_set_style_max_width(pair, lv_pct(100), 0);
    // Room for every scale mark, the fader gives way on a short card.
    lv_obj_set_style_min_height(pair, METERSTRIP_MARKS * lv_font_get_line_height(&lv_font_montserrat_8), 0);
    c->meter_l = card_meter(pair);
    c->meter_r = card_meter(pair);
    // Hidden until chcard_set_stereo turns it on.
    lv_obj_add_flag(c->meter_r, LV_OBJ_FLAG_HIDDEN);
    lv_obj_t *fbox = lv_obj_create(meters);
    look_holder(fbox);
    lv_obj_set_width(fbox, lv_pct(100));
    lv_obj_set_flex_grow(fbox, 1);
    c->fader = fader_create(fbox);
    look_strip_fader(c->fader);
    fader_set_knob(c->fader, res_path("res/common/img_slider_smallest.png"));
    fader_set_scale(c->fader, false, 4, 0);
    fader_set_track(c->fader, true, 0);
    fader_set_highlight(c->fader, 8, true, false);
    // The card is passed as user data so child_cb can find its record.
    lv_obj_add_event_cb(c->fader, child_cb, LV_EVENT_VALUE_CHANGED, obj);

    lv_obj_t *ctl = look_box(c->inner, lv_pct(71), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(ctl, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(ctl, 8, 0);

    c->name = button_create(ctl);
    lv_obj_set_size(c->name, lv_pct(100), lv_pct(15));
    // A non-empty placeholder makes sure the label exists, because the next lines read its pointer
    // and button_set_text creates no label for empty text.
    button_set_text(c->name, "CHx");
    // A name wider than the button scrolls through it rather than being cut.
    lv_obj_t *name_label = widget_state<button_t>(c->name, &button_class)->label;
    // A fixed width gives the circular scroll a frame. Without it the label would grow with its
    // text.
    lv_obj_set_width(name_label, lv_pct(100));
    lv_label_set_long_mode(name_label, LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_obj_add_event_cb(c->name, child_cb, LV_EVENT_SHORT_CLICKED, obj);

    c->info = look_box(ctl, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(c->info, LV_FLEX_ALIGN_SPACE_AROUND, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(c->info, 4, 0);
    lv_obj_set_style_text_font(c->info, &lv_font_montserrat_12, 0);
    lv_obj_clear_flag(c->info, LV_OBJ_FLAG_SCROLLABLE);
    // A two-line label, "GAIN" over the value, in the same form that chcard_set_gain writes.
    c->gain = small_label(c->info, "GAIN\n-119.9dB");
    c->indicators = look_box(c->info, k_indicators_width, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_flex_align(c->indicators, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_column(c->indicators, 3, 0);
    lv_obj_set_style_pad_row(c->indicators, 0, 0);
    look_white_text(c->indicators);
    c->g_label = small_label(c->indicators, "G");
    c->g_dot = dot(c->indicators, pal::dot_g);
    c->c_label = small_label(c->indicators, "C");
    c->c_dot = dot(c->indicators, pal::dot_c);

    c->buttons = look_box(ctl, lv_pct(100), lv_pct(12), LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(c->buttons, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(c->buttons, 2, 0);
    lv_obj_set_style_text_font(c->buttons, &lv_font_montserrat_12, 0);
    // Schemes set the checked colour: red (1) for 48v and M, green (3) for S.
    c->phantom = toggle(c->buttons, obj, "48v", 1);
    lv_obj_clear_flag(c->phantom, LV_OBJ_FLAG_SCROLLABLE);
    c->m = toggle(c->buttons, obj, "M", 1);
    c->s = toggle(c->buttons, obj, "S", 3);

    lv_obj_t *eqbox = lv_obj_create(ctl);
    look_holder(eqbox);
    lv_obj_set_width(eqbox, lv_pct(100));
    lv_obj_set_flex_grow(eqbox, 1);
    // eqview_create may return null. All eq styling is guarded, so the card is still built without
    // it.
    c->eq = eqview_create(eqbox, nullptr, 0, nullptr, 0);
    if (c->eq) {
        lv_obj_set_style_radius(c->eq, 4, 0);
        lv_obj_set_style_clip_corner(c->eq, true, 0);
        lv_obj_set_style_bg_color(c->eq, ui_rgb565(pal::eq_bg), 0);
        lv_obj_set_style_bg_opa(c->eq, LV_OPA_TRANSP, 0);
        lv_obj_set_style_border_color(c->eq, lv_color_white(), 0);
        lv_obj_set_style_border_width(c->eq, 1, 0);
        lv_obj_set_style_border_opa(c->eq, LV_OPA_30, 0);
        eqview_set_compact(c->eq, true);
        eqview_set_curve_color(c->eq, lv_palette_main(LV_PALETTE_BLUE).full);
        eqview_set_line(c->eq, false);
        eqview_set_curve_opa(c->eq, LV_OPA_80);
        lv_obj_set_size(c->eq, lv_pct(100), lv_pct(100));
        // Display only. Touches on the curve do nothing.
        lv_obj_clear_flag(c->eq, LV_OBJ_FLAG_CLICKABLE);
        lv_obj_center(c->eq);
        // A fixed demo curve. No other function in this file changes these bands.
        eqview_add_demo_bands(c->eq, 4);
        eqview_add_lowcut(c->eq, 23, 8);
        eqview_add_highcut(c->eq, 16000, 9);
    }

    c->pan_row = look_box(ctl, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(c->pan_row, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(c->pan_row, 2, 0);
    lv_obj_clear_flag(c->pan_row, LV_OBJ_FLAG_SCROLLABLE);
    c->pan = pan_create(c->pan_row);
    lv_obj_set_size(c->pan, lv_pct(100), LV_SIZE_CONTENT);
    lv_obj_clear_flag(c->pan, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_event_cb(c->pan, child_cb, LV_EVENT_VALUE_CHANGED, obj);

    // Starts as "0dB". Both fader moves and chcard_set_level rewrite it through
    // widget_level_text_to.
    c->level = lv_label_create(ctl);
    look_level_label(c->level);
    lv_obj_set_size(c->level, lv_pct(90), LV_SIZE_CONTENT);
    lv_label_set_text(c->level, "0dB");
    return obj;
}

// Once the card is built, the name label exists, so empty text hides it rather than leaving no
// label.
void chcard_set_name(lv_obj_t *card, const char *text) { button_set_text(chcard_state(card)->name, text); }

// Sets the name button's plain-state gradient. Pressed and checked keep the default scheme.
void chcard_set_color(lv_obj_t *card, uint16_t rgb565) { button_set_color(chcard_state(card)->name, rgb565); }

void chcard_set_gain(lv_obj_t *card, float db)
{
    char num[24];
    // The number is formatted first. For example, -6 gives "-6.0", and the label reads "GAIN" over
    // "-6.0dB".
    std::snprintf(num, sizeof num, "%.1f", static_cast<double>(db));
    lv_label_set_text_fmt(chcard_state(card)->gain, "GAIN\n%sdB", num);
}

// The dot's checked state picks its colour, black or pal::dot_g.
void chcard_set_g(lv_obj_t *card, bool on) { widget_set_checked(chcard_state(card)->g_dot, on); }

void chcard_set_c(lv_obj_t *card, bool on) { widget_set_checked(chcard_state(card)->c_dot, on); }

// Measures the new text in the label's own font, with no letter or line spacing and no width
// limit.
void chcard_set_c_text(lv_obj_t *card, const char *text)
{
    chcard_t *c = chcard_state(card);
    lv_label_set_text(c->c_label, text);
    lv_point_t size;
    lv_txt_get_size(&size, text, lv_obj_get_style_text_font(c->c_label, LV_PART_MAIN), 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    // Cut at both ends in the narrow column; as wide as the row then needs.
    lv_obj_set_width(c->indicators, size.x > k_indicators_width ? LV_SIZE_CONTENT : k_indicators_width);
}

void chcard_set_48v(lv_obj_t *card, bool on) { widget_set_checked(chcard_state(card)->phantom, on); }

void chcard_set_mute(lv_obj_t *card, bool on) { widget_set_checked(chcard_state(card)->m, on); }

void chcard_set_solo(lv_obj_t *card, bool on) { widget_set_checked(chcard_state(card)->s, on); }

void chcard_set_pan(lv_obj_t *card, int32_t value) { pan_set_value(chcard_state(card)->pan, value); }

// Moves the fader and rewrites the label together, so they always show the same level.
void chcard_set_level(lv_obj_t *card, float db)
{
    char tb[PDESC_TEXT_SIZE];
    chcard_t *c = chcard_state(card);
    fader_set_value(c->fader, db);
    lv_label_set_text(c->level, widget_level_text_to(db, tb, sizeof tb));
}

// In stereo the right meter appears and the left meter's scale is hidden, so the pair fits the
// column. In mono the scale shows again.
void chcard_set_stereo(lv_obj_t *card, bool on)
{
    chcard_t *c = chcard_state(card);
    widget_show(c->meter_r, on);
    meterstrip_show_scale(c->meter_l, !on);
}

// Hiding before the panel exists does nothing. Once created, the panel is only shown or hidden and
// never deleted. Hidden objects take no flex space, so inner gets the full width back.
void chcard_show_sends(lv_obj_t *card, bool show)
{
    chcard_t *c = chcard_state(card);
    if (!c->sends) {
        if (!show) return;
        c->sends = sendpanel_create(card);
        lv_obj_set_flex_grow(c->inner, 1);
        lv_obj_set_flex_grow(c->sends, 1);
        lv_obj_set_height(c->sends, lv_pct(100));
        sendpanel_set_callback(c->sends, chcard_sends_cb, nullptr);
    }
    widget_show(c->sends, show);
}
