// set_monitor: the monitor (headphone) level with "-" and "+" buttons. The
// buttons step whatever the shown view steps, as the wheel does.
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "views/setup/routing_pages.h"
#include "shell/view.h"
#include "widgets/widget.h"

// The one live monitor page. Button callbacks reach it through this pointer, and delete_cb clears
// it.
set_monitor_state_t *set_monitor_state;

namespace {

// Repeat interval forced on an input device while a step button is held.
constexpr uint16_t k_fast_repeat_ms = 20;

// Forwards a step of delta to whichever view is current, through its on_step with encoder 0. A
// view without on_step gets nothing.
void step_shown(int16_t delta)
{
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    if (d && obj && d->on_step) d->on_step(obj, 0, delta);
}

// Restores the repeat time saved from the device taken over in step_repeat_cb. Does nothing when
// no device was taken.
void restore_repeat(set_monitor_state_t *st)
{
    if (!st->repeat_indev) return;
    st->repeat_indev->driver->long_press_repeat_time = st->saved_repeat;
    st->repeat_indev = nullptr;
}

// A single tap steps +1 on the plus button and -1 on any other.
void step_cb(lv_event_t *e)
{
    set_monitor_state_t *st = set_monitor_state;
    if (!st) return;
    step_shown(lv_event_get_current_target(e) == st->plus ? 1 : -1);
}

// On the first repeat from a device, its own repeat time is saved and replaced by
// k_fast_repeat_ms. A different device first has the earlier device's time restored, so only one
// device is altered at a time.
void step_repeat_cb(lv_event_t *e)
{
    set_monitor_state_t *st = set_monitor_state;
    if (!st) return;
    lv_indev_t *indev = lv_indev_get_act();
    // The device keeps the fast repeat only while the page is shown.
    if (indev && indev != st->repeat_indev) {
        restore_repeat(st);
        st->repeat_indev = indev;
        st->saved_repeat = indev->driver->long_press_repeat_time;
    }
    if (indev) indev->driver->long_press_repeat_time = k_fast_repeat_ms;
    step_shown(lv_event_get_current_target(e) == st->plus ? 1 : -1);
}

// Step button made from a plain object with a centred label. A short click steps once, and each
// long-press repeat steps again.
lv_obj_t *step_button(lv_obj_t *parent, const char *text)
{
    lv_obj_t *b = lv_obj_create(parent);
    lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_size(b, 96, 64);
    look_fill(b, pal::step_button);
    look_fill(b, pal::step_pressed, LV_STATE_PRESSED);
    lv_obj_set_style_border_width(b, 2, 0);
    lv_obj_set_style_border_color(b, ui_rgb565(pal::setup_button), 0);
    lv_obj_set_style_border_opa(b, LV_OPA_COVER, 0);
    lv_obj_t *l = lv_label_create(b);
    lv_label_set_text(l, text);
    look_white_text(l);
    lv_obj_center(l);
    lv_obj_add_event_cb(b, step_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_add_event_cb(b, step_repeat_cb, LV_EVENT_LONG_PRESSED_REPEAT, nullptr);
    return b;
}

// The device's repeat time is restored before the state is freed, so a held device does not keep
// the fast rate.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<set_monitor_state_t *>(lv_event_get_user_data(e));
    if (set_monitor_state == st) set_monitor_state = nullptr;
    restore_repeat(st);
    delete st;
}

void set_monitor_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) set_monitor_state_t{};
    if (!st) return;
    st->root = obj;
    // The parameter id this page shows and steps, taken from the edition.
    st->id = g_edition.monitor_level_id;
    set_monitor_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    lv_obj_set_style_text_font(obj, app_font_get(24, false), 0);
    lv_obj_t *row = look_box(obj, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(row, 16, 0);
    lv_obj_set_flex_align(row, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    st->vol = lv_label_create(row);
    lv_label_set_text(st->vol, i18n_get_text("VOL:"));
    look_white_text(st->vol);
    st->value = lv_label_create(row);
    lv_obj_set_width(st->value, 96);
    lv_obj_set_style_text_color(st->value, ui_rgb565(pal::bar_lit), 0);
    // Placeholder text until the notification in on_enter formats the real level.
    lv_label_set_text(st->value, "0dB");
    lv_obj_t *buttons = look_box(obj, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(buttons, 24, 0);
    st->minus = step_button(buttons, "-");
    st->plus = step_button(buttons, "+");
}

// Queries the console for the level, then runs the local notification for the same id so the label
// shows the stored value meanwhile.
void set_monitor_on_enter(lv_obj_t *)
{
    set_monitor_state_t *st = set_monitor_state;
    if (!st) return;
    proto_query_param(st->id);
    view_notify_param(st->id);
}

// Leaving the page returns any taken device to its saved repeat time.
void set_monitor_on_leave(lv_obj_t *)
{
    if (set_monitor_state) restore_repeat(set_monitor_state);
}

// Only encoder 0 moves the level; other encoders are ignored.
void set_monitor_on_step(lv_obj_t *, uint16_t encoder, int16_t delta)
{
    if (set_monitor_state && encoder == 0) param_step(set_monitor_state->id, delta, 0);
}

void set_monitor_on_param_changed(lv_obj_t *, uint16_t id, uint16_t, uint8_t)
{
    char tb[PDESC_TEXT_SIZE];
    set_monitor_state_t *st = set_monitor_state;
    // Formats the value through its parameter description, and only for the monitor id.
    if (st && id == st->id) lv_label_set_text(st->value, param_format_to(id, tb, sizeof tb));
}

} // namespace

const view_desc_t set_monitor_view = {
    .id = VIEW_SET_MONITOR,
    .name = "set_monitor",
    .create = set_monitor_create,
    .on_leave = set_monitor_on_leave,
    .on_enter = set_monitor_on_enter,
    .on_select = ui_noop,
    .on_key = ui_noop,
    .on_step = set_monitor_on_step,
    .on_param_changed = set_monitor_on_param_changed,
};
