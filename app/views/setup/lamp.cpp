// lamp: the console lamp of the 32-channel editions, an on/off switch and
// its brightness.
#include <cstdio>
#include <initializer_list>
#include <new>

#include "views/screens.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

// Per-page state, allocated in lamp_create and freed by lamp_delete_cb when the page object is
// deleted. The callbacks reach it through event user data or through the page's user data.
struct lamp_state_t {
    lv_obj_t *page;
    lv_obj_t *label;
    lv_obj_t *sw;
    lv_obj_t *slider;
};

void lamp_delete_cb(lv_event_t *e) { delete static_cast<lamp_state_t *>(lv_event_get_user_data(e)); }

// Sends whichever control changed: the switch as 1 or 0, and the slider as its current value cast
// to uint16_t. Events from any other object are ignored.
void lamp_change_cb(lv_event_t *e)
{
    auto *st = static_cast<lamp_state_t *>(lv_event_get_user_data(e));
    lv_obj_t *t = lv_event_get_target(e);
    if (t == st->sw)
        param_set(g_edition.lamp_switch_id, lv_obj_has_state(t, LV_STATE_CHECKED) ? 1 : 0);
    else if (t == st->slider)
        param_set(g_edition.lamp_brightness_id, static_cast<uint16_t>(lv_slider_get_value(t)));
}

// Builds a transparent, non-scrolling flex row that is 90% of the parent's width and as tall as
// its content, with its children centred and spaced by gap.
lv_obj_t *row(lv_obj_t *parent, int16_t gap)
{
    lv_obj_t *r = lv_obj_create(parent);
    ui_style_box(r, 0, 0, 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_size(r, lv_pct(90), LV_SIZE_CONTENT);
    ui_style_flex(r, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, gap);
    lv_obj_clear_flag(r, LV_OBJ_FLAG_SCROLLABLE);
    return r;
}

lv_obj_t *number(lv_obj_t *parent, int32_t v)
{
    // 16 bytes hold any int32_t in decimal, such as -2147483648, which is 11 characters plus the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
    lv_obj_t *l = lv_label_create(parent);
    look_white_text(l);
    lv_label_set_text(l, text);
    return l;
}

lamp_state_t *state_of(lv_obj_t *obj) { return static_cast<lamp_state_t *>(lv_obj_get_user_data(obj)); }

void lamp_create(lv_obj_t *obj, view_id_t)
{
    // If allocation fails, the page stays empty and its user data is never set here, so
    // lamp_on_param_changed finds no state and does nothing.
    auto *st = new (std::nothrow) lamp_state_t{};
    if (!st) return;
    st->page = obj;
    lv_obj_set_user_data(obj, st);
    lv_obj_add_event_cb(obj, lamp_delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, 0, 0, 4, LV_OPA_TRANSP, 0, -1, -1);
    lv_obj_set_size(obj, lv_pct(100), lv_pct(100));
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);

    lv_obj_t *top = row(obj, 12);
    st->label = lv_label_create(top);
    look_white_text(st->label);
    lv_label_set_text(st->label, i18n_get_text("LAMP"));
    st->sw = lv_switch_create(top);

    // The slider's range and both end labels come from the brightness parameter's descriptor row.
    // For example, a row with min 0 and max 100 shows "0", the slider, then "100".
    const pdesc_type_row_t &range = pdesc_row(g_edition.lamp_brightness_id);
    lv_obj_t *bottom = row(obj, 24);
    number(bottom, range.min);
    st->slider = lv_slider_create(bottom);
    lv_obj_set_height(st->slider, 24);
    lv_obj_set_flex_grow(st->slider, 1);
    lv_slider_set_range(st->slider, range.min, range.max);
    for (lv_part_t part : {LV_PART_INDICATOR, LV_PART_KNOB}) {
        lv_obj_set_style_bg_color(st->slider, ui_rgb565(pal::lamp), part);
        lv_obj_set_style_bg_opa(st->slider, LV_OPA_COVER, part);
    }
    number(bottom, range.max);

    // Both controls share one handler, which tells them apart by the event target.
    lv_obj_add_event_cb(st->sw, lamp_change_cb, LV_EVENT_VALUE_CHANGED, st);
    lv_obj_add_event_cb(st->slider, lamp_change_cb, LV_EVENT_VALUE_CHANGED, st);
}

void lamp_on_enter(lv_obj_t *)
{
    view_notify_param(g_edition.lamp_switch_id);
    view_notify_param(g_edition.lamp_brightness_id);
}

// Applies a value reported for a lamp parameter; any other id is ignored. Setting the slider value
// or the switch state from code does not raise LV_EVENT_VALUE_CHANGED, so these updates are not
// sent back through lamp_change_cb.
void lamp_on_param_changed(lv_obj_t *obj, uint16_t id, uint16_t value, uint8_t)
{
    lamp_state_t *st = state_of(obj);
    if (!st) return;
    if (id == g_edition.lamp_brightness_id) {
        lv_slider_set_value(st->slider, value, LV_ANIM_OFF);
    } else if (id == g_edition.lamp_switch_id) {
        bool on = value != 0;
        // The switch is touched only when the reported state differs from what it shows.
        if (on != lv_obj_has_state(st->sw, LV_STATE_CHECKED)) {
            if (on)
                lv_obj_add_state(st->sw, LV_STATE_CHECKED);
            else
                lv_obj_clear_state(st->sw, LV_STATE_CHECKED);
        }
    }
}

} // namespace

const view_desc_t lamp_view = {
    .id = VIEW_LAMP,
    .name = "lamp",
    .create = lamp_create,
    .on_leave = ui_noop,
    .on_enter = lamp_on_enter,
    .on_step = ui_noop,
    .reserved = ui_noop,
    .on_param_changed = lamp_on_param_changed,
};
