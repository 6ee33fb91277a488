// Factory-reset dialog: asks, sends the reset write and counts the seconds
// until the console's answer closes it; without an answer in
// RESET_ANSWER_SECONDS it gives up and says so.
#include <cstdio>
#include <new>

#include "shell/app.h"
#include "widgets/button.h"
#include "base/i18n.h"
#include "views/dialogs/lock_dialog.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/proto.h"
#include "base/ui.h"

// Null until the first reset_dialog_show; delete_cb nulls it again when the backdrop is deleted.
reset_dialog_t *reset_dialog;

namespace {

// The progress text gets one update, and counter one step, per tick.
constexpr uint32_t k_tick_ms = 1000;
constexpr uint32_t k_gave_up_toast_ms = 5000;

void stop_timer(reset_dialog_t *d)
{
    if (d->timer) lv_timer_del(d->timer);
    d->timer = nullptr;
}

// The timer is stopped before the struct is freed, so its callback cannot run on freed memory.
void delete_cb(lv_event_t *e)
{
    auto *d = static_cast<reset_dialog_t *>(lv_event_get_user_data(e));
    if (reset_dialog == d) reset_dialog = nullptr;
    stop_timer(d);
    delete d;
}

void reset_dialog_timer_cb(lv_timer_t *t)
{
    reset_dialog_t *d = reset_dialog;
    // Ignores a stray timer that is no longer the dialog's current one.
    if (!d || d->timer != t) return;
    // counter shows 0 on the immediate first tick and reaches 30 after thirty more ticks, so the
    // dialog gives up about 30 s after OK, closing first and then toasting.
    if (d->counter >= RESET_ANSWER_SECONDS) {
        reset_dialog_close();
        ui_toast_show(i18n_get_text("No answer from the console. Factory reset not confirmed."), UI_TOAST_ERROR,
                      k_gave_up_toast_ms, nullptr, false);
        return;
    }
    char text[160];
    snprintf(text, sizeof text, i18n_get_text("Factory reset in progress...\nPlease wait for a few seconds.(%u)"),
             static_cast<unsigned>(d->counter));
    lv_label_set_text(d->progress, text);
    d->counter++;
}

void reset_dialog_btn_cb(lv_event_t *e)
{
    reset_dialog_t *d = reset_dialog;
    if (!d) return;
    if (lv_event_get_current_target(e) == d->cancel) {
        reset_dialog_close();
        return;
    }
    // OK swaps the question and buttons for the progress text, so the buttons cannot be pressed
    // again while the reset is pending.
    lv_obj_clear_flag(d->progress, LV_OBJ_FLAG_HIDDEN);
    lv_obj_add_flag(d->title, LV_OBJ_FLAG_HIDDEN);
    lv_obj_add_flag(d->row, LV_OBJ_FLAG_HIDDEN);
    proto_send_factory_reset();
    // An existing timer is kept as it is, so its count is not restarted.
    if (d->timer) return;
    d->counter = 0;
    d->timer = lv_timer_create(reset_dialog_timer_cb, k_tick_ms, nullptr);
    // Marked ready so the first progress text appears on the next timer pass rather than a second
    // later.
    if (d->timer) lv_timer_ready(d->timer);
}

lv_obj_t *make_button(lv_obj_t *parent, const char *text)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_height(b, 48);
    lv_obj_set_flex_grow(b, 1);
    button_set_text(b, i18n_get_text(text));
    lv_obj_add_event_cb(b, reset_dialog_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    return b;
}

// The struct is owned by its backdrop and freed by delete_cb; the backdrop is full-size and
// clickable, and IGNORE_LAYOUT keeps it out of the parent's layout.
reset_dialog_t *create(lv_obj_t *parent)
{
    auto *d = new (std::nothrow) reset_dialog_t{};
    if (!d) return nullptr;
    d->backdrop = lv_obj_create(parent);
    ui_style_box(d->backdrop, lv_pct(100), lv_pct(100), 0, LV_OPA_COVER, pal::dialog_backdrop, 0, 0);
    lv_obj_add_flag(d->backdrop, LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_CLICKABLE);
    lv_obj_clear_flag(d->backdrop, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_event_cb(d->backdrop, delete_cb, LV_EVENT_DELETE, d);

    d->panel = lv_obj_create(d->backdrop);
    ui_style_box(d->panel, 560, LV_SIZE_CONTENT, 12, LV_OPA_COVER, pal::dialog_panel, 12, 0);
    ui_style_flex(d->panel, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 32);
    lv_obj_set_style_text_font(d->panel, app_font_get(24, false), 0);
    lv_obj_set_style_text_color(d->panel, lv_color_white(), 0);
    lv_obj_clear_flag(d->panel, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_center(d->panel);

    d->title = lv_label_create(d->panel);
    look_white_text(d->title);
    lv_label_set_text(d->title, i18n_get_text("Restore Factory Settings?"));
    d->progress = lv_label_create(d->panel);
    look_white_text(d->progress);
    lv_obj_set_style_text_align(d->progress, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_text(d->progress, i18n_get_text("Factory reset in progress...\nPlease wait a moment."));
    lv_obj_add_flag(d->progress, LV_OBJ_FLAG_HIDDEN);

    d->row = lv_obj_create(d->panel);
    ui_style_box(d->row, lv_pct(80), LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(d->row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    lv_obj_clear_flag(d->row, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE);
    lv_obj_set_style_text_font(d->row, app_font_get(20, false), 0);
    d->ok = make_button(d->row, "OK");
    d->cancel = make_button(d->row, "CANCEL");
    return d;
}

} // namespace

// parent is used only on the first call; each call returns the dialog to its question view with
// the progress text hidden.
void reset_dialog_show(lv_obj_t *parent)
{
    if (!reset_dialog) {
        if (!parent) return;
        reset_dialog = create(parent);
        if (!reset_dialog) return;
    }
    reset_dialog_t *d = reset_dialog;
    lv_obj_clear_flag(d->title, LV_OBJ_FLAG_HIDDEN);
    lv_obj_clear_flag(d->row, LV_OBJ_FLAG_HIDDEN);
    lv_obj_add_flag(d->progress, LV_OBJ_FLAG_HIDDEN);
    lv_obj_clear_flag(d->backdrop, LV_OBJ_FLAG_HIDDEN);
    lv_obj_move_foreground(d->backdrop);
}

// Stops the countdown and hides the dialog without deleting it; counter is zeroed again on the
// next OK.
void reset_dialog_close()
{
    reset_dialog_t *d = reset_dialog;
    if (!d) return;
    stop_timer(d);
    lv_obj_add_flag(d->backdrop, LV_OBJ_FLAG_HIDDEN);
}
