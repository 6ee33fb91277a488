// signal: the console's test-signal generator: on or off, the signal type,
// frequency and volume on one slider, and the buses it feeds.
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "widgets/chstrip.h"
#include "widgets/fader.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "resdisk.h"
#include "views/setup/routing_pages.h"
#include "protocol/strip.h"
#include "shell/view.h"
#include "widgets/widget.h"

signal_state_t *signal_state;

namespace {

// The generator's parameters in one numbering; the run is first..last.
struct ids_t {
    // last is set to the right-feed id, so signal_on_enter walks on through right.
    uint16_t on, type, freq, volume, aux_first, left, right, last;
};
// Any non-zero raw value reads as "fed". This value is what btn_cb writes when a feed is switched
// on.
constexpr uint16_t k_feed_on = 1200; // 0 dB

// Reads the numbering on every call instead of caching it.
ids_t ids()
{
    const pdesc_screen_ids_t &s = pdesc_numbering().screen;
    return {s.signal_on_id,        s.signal_type_id, s.signal_freq_id,  s.signal_volume_id,
            s.signal_aux_first_id, s.signal_left_id, s.signal_right_id, s.signal_right_id};
}

bool is_feed(signal_state_t *st, uint16_t id)
{
    for (int i = 0; i < st->route_count; ++i)
        if (st->route_ids[i] == id) return true;
    return false;
}

// While the generator is off, the type selection and every route check are cleared whatever their
// parameters hold. The frequency knob is also dropped, so the slider stops driving it; a selected
// volume knob stays. While it is on, a type of 1..3 selects types[0..2] and any other value clears
// the selection.
void refresh(signal_state_t *st)
{
    const bool on = param_get(ids().on) != 0;
    widget_set_checked(st->on_off, on);
    button_set_text(st->on_off, i18n_get_text(on ? "ON" : "OFF"));
    if (!on) {
        ui_btngroup_select(st->type_group, nullptr);
        for (int i = 0; i < st->route_count; ++i) widget_set_checked(st->routes[i], false);
        if (st->knob == ids().freq) {
            st->knob = -1;
            ui_btngroup_select(st->knob_group, nullptr);
        }
        return;
    }
    const uint16_t type = param_get(ids().type);
    ui_btngroup_select(st->type_group, type >= 1 && type <= 3 ? st->types[type - 1] : nullptr);
    for (int i = 0; i < st->route_count; ++i) widget_set_checked(st->routes[i], param_get(st->route_ids[i]) != 0);
}

// A one-shot timer: it deletes itself and clears the pointer before refreshing, so
// signal_on_parameter handling can start a new one.
void refresh_timer_cb(lv_timer_t *t)
{
    auto *st = static_cast<signal_state_t *>(t->user_data);
    lv_timer_del(t);
    st->refresh_timer = nullptr;
    refresh(st);
}

// The handler writes parameters only. The button states follow when the changes come back through
// signal_on_param_changed. On/off toggles between 0 and 1; a feed toggles between 0 and k_feed_on.
void btn_cb(lv_event_t *e)
{
    signal_state_t *st = signal_state;
    if (!st) return;
    lv_obj_t *b = lv_event_get_current_target(e);
    if (b == st->on_off) {
        param_set(ids().on, param_get(ids().on) == 0 ? 1 : 0);
        return;
    }
    for (int i = 0; i < st->route_count; ++i)
        if (b == st->routes[i]) param_set(st->route_ids[i], param_get(st->route_ids[i]) != 0 ? 0 : k_feed_on);
}

// If the generator is off, the selection is cleared at once, but the type is still written.
void type_cb(ui_btngroup_t *g, lv_obj_t *obj)
{
    signal_state_t *st = signal_state;
    if (!st) return;
    for (int i = 0; i < 3; ++i) {
        if (obj != st->types[i]) continue;
        // Shown only while the generator runs.
        if (param_get(ids().on) == 0) ui_btngroup_select(g, nullptr);
        param_set(ids().type, static_cast<uint16_t>(i + 1));
    }
}

// The knob becomes the frequency or volume id, or -1 when neither is picked. A step table with at
// least two points is loaded into the fader. view_notify_param then asks for the current value, so
// the slider can follow.
void knob_cb(ui_btngroup_t *, lv_obj_t *obj)
{
    signal_state_t *st = signal_state;
    if (!st) return;
    st->knob = obj == st->freq ? ids().freq : obj == st->volume ? ids().volume : -1;
    if (st->knob < 0) return;
    const float *points = nullptr;
    const int n = pdesc_step_table(pdesc_value_type(static_cast<uint16_t>(st->knob)), &points);
    if (points && n >= 2) fader_set_custom_table(st->slider, points, n);
    view_notify_param(static_cast<uint16_t>(st->knob));
}

// In integer mode the fader position is mapped through pdesc_scaled_to_value. guard is set around
// param_set, so if the change is reported back during the call, signal_on_param_changed leaves the
// fader where the user put it.
void slider_cb(lv_event_t *)
{
    signal_state_t *st = signal_state;
    if (!st || st->knob < 0) return;
    const auto id = static_cast<uint16_t>(st->knob);
    const pdesc_value_type_t vt = pdesc_value_type(id);
    const double value =
        fader_mode(st->slider) == FADER_INT ? pdesc_scaled_to_value(vt, fader_value_int(st->slider)) : fader_value(st->slider);
    st->guard = true;
    param_set(id, pdesc_value_to_raw(vt, value));
    st->guard = false;
}

lv_obj_t *flat(lv_obj_t *parent, const char *text, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t *b = flatbutton_create(parent);
    look_fill(b, pal::setup_button);
    lv_obj_set_size(b, w, h);
    lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    button_set_text(b, text);
    return b;
}

// A pending refresh timer is deleted so it cannot fire with a freed state.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<signal_state_t *>(lv_event_get_user_data(e));
    if (signal_state == st) signal_state = nullptr;
    if (st->refresh_timer) lv_timer_del(st->refresh_timer);
    ui_btngroup_free(st->type_group);
    ui_btngroup_free(st->knob_group);
    delete st;
}

void signal_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) signal_state_t{};
    if (!st) return;
    st->root = obj;
    // -1 means no knob is selected; the slider and encoder do nothing until one is.
    st->knob = -1;
    signal_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 4, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    lv_obj_set_style_text_font(obj, app_font_get(20, false), 0);

    lv_obj_t *top = look_box(obj, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(top, 24, 0);
    lv_obj_set_flex_align(top, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    st->on_off = flat(top, i18n_get_text("OFF"), 64, 64);
    lv_obj_add_event_cb(st->on_off, btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_t *col = look_box(top, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(col, 24, 0);
    lv_obj_t *type_row = look_box(col, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(type_row, 16, 0);
    static const char *const k_types[3] = {"WHITE NOISE", "PINK NOISE", "SINE WAVE"};
    for (int i = 0; i < 3; ++i) st->types[i] = flat(type_row, i18n_get_text(k_types[i]), 160, 64);
    st->type_group = ui_btngroup_create(st->types, 3);
    // Neither group gets user data; the callbacks read signal_state.
    ui_btngroup_set_callback(st->type_group, type_cb);
    lv_obj_t *knob_row = look_box(col, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(knob_row, 16, 0);
    st->freq = flat(knob_row, "", 160, 64);
    // These are fixed texts until signal_on_param_changed formats the real values.
    button_set_text_fmt(st->freq, i18n_get_text("Frequency\n%s"), "1000Hz");
    st->volume = flat(knob_row, "", 160, 64);
    button_set_text_fmt(st->volume, i18n_get_text("Volume\n%s"), "0dB");
    flatbutton_set_scheme(st->volume, 7);
    lv_obj_t *knobs[2] = {st->freq, st->volume};
    st->knob_group = ui_btngroup_create(knobs, 2);
    ui_btngroup_set_callback(st->knob_group, knob_cb);
    st->slider = fader_create(top);
    lv_obj_set_size(st->slider, 80, 320);
    lv_obj_set_style_pad_top(st->slider, 8, 0);
    lv_obj_set_style_pad_bottom(st->slider, 8, 0);
    lv_obj_set_style_text_color(st->slider, ui_rgb565(pal::white), 0);
    fader_set_knob(st->slider, res_path("res/common/img_slider_normal.png"));
    fader_set_int_range(st->slider, 0, 100);
    lv_obj_add_event_cb(st->slider, slider_cb, LV_EVENT_VALUE_CHANGED, nullptr);

    lv_obj_t *routes = look_box(obj, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_style_pad_gap(routes, 8, 0);
    lv_obj_set_flex_align(routes, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    const int aux = strip_layout().family->aux;
    char nb[STRIP_NAME_SIZE];
    // The loop stops two short of SIGNAL_MAX_ROUTES to leave room for LEFT and RIGHT. Hidden
    // outputs still take a slot, so aux a always maps to aux_first + a.
    for (int a = 0; a < aux && st->route_count < SIGNAL_MAX_ROUTES - 2; ++a) {
        lv_obj_t *b = flat(routes, strip_long_name_to(STRIP_OUTPUT, a, nb, sizeof nb), lv_pct(11), 64);
        if (strip_is_hidden(STRIP_OUTPUT, a)) lv_obj_add_flag(b, LV_OBJ_FLAG_HIDDEN);
        st->route_ids[st->route_count] = static_cast<uint16_t>(ids().aux_first + a);
        st->routes[st->route_count++] = b;
    }
    for (int h = 0; h < 2; ++h) {
        lv_obj_t *b = flat(routes, i18n_get_text(h == 0 ? "LEFT" : "RIGHT"), lv_pct(11), 64);
        // LEFT starts a new flex row, so the two main feeds sit below the aux buttons.
        if (h == 0) lv_obj_add_flag(b, LV_OBJ_FLAG_FLEX_IN_NEW_TRACK);
        st->route_ids[st->route_count] = h == 0 ? ids().left : ids().right;
        st->routes[st->route_count++] = b;
    }
    for (int i = 0; i < st->route_count; ++i) lv_obj_add_event_cb(st->routes[i], btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
}

void signal_on_enter(lv_obj_t *)
{
    signal_state_t *st = signal_state;
    if (!st) return;
    // Asks for every id from on through right, then draws from the values already stored.
    for (uint16_t id = ids().on; id <= ids().last; ++id) view_notify_param(id);
    refresh(st);
}

void signal_on_param_changed(lv_obj_t *, uint16_t id, uint16_t, uint8_t)
{
    char tb[PDESC_TEXT_SIZE];
    signal_state_t *st = signal_state;
    if (!st) return;
    // On, type and feed changes restart a 50 ms timer. A burst of changes therefore causes one
    // refresh, 50 ms after the last of them.
    if (id == ids().on || id == ids().type || is_feed(st, id)) {
        if (st->refresh_timer)
            lv_timer_reset(st->refresh_timer);
        else
            st->refresh_timer = lv_timer_create(refresh_timer_cb, 50, st);
    } else if (id == ids().freq) {
        button_set_text_fmt(st->freq, i18n_get_text("Frequency\n%s"), param_format_to(id, tb, sizeof tb));
        flatbutton_set_bar(st->freq, param_get_percent(id));
    } else if (id == ids().volume) {
        button_set_text_fmt(st->volume, i18n_get_text("Volume\n%s"), param_format_to(id, tb, sizeof tb));
        flatbutton_set_bar(st->volume, param_get_percent(id));
    }
    // The fader follows only the selected knob, and only when the change did not come from
    // slider_cb.
    if (st->knob == id && !st->guard) fader_set_value(st->slider, static_cast<float>(param_get_value(id)));
}

void signal_on_step(lv_obj_t *, uint16_t encoder, int16_t delta)
{
    signal_state_t *st = signal_state;
    // Only encoder 0 is used; it steps the selected knob's parameter by delta and is ignored while
    // no knob is selected.
    if (st && encoder == 0 && st->knob >= 0) param_step(static_cast<uint16_t>(st->knob), delta, 0);
}

} // namespace

// Descriptor members not named here are value-initialized.
const view_desc_t signal_view = {
    .id = VIEW_SIGNAL,
    .name = "signal",
    .create = signal_create,
    .on_leave = ui_noop,
    .on_enter = signal_on_enter,
    .on_step = signal_on_step,
    .on_param_changed = signal_on_param_changed,
};
