// Lock dialog: locks the console from the system menu, and covers the whole
// screen while the panel is locked until the console releases it. The lock
// is the protocol engine's; the dialog only shows it and asks.
#include "views/dialogs/lock_dialog.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "shell/textentry.h"
#include "base/ui.h"
#include "widgets/widget.h"

lock_dialog_t *lock_dialog;

namespace {

void delete_cb(lv_event_t *e)
{
    auto *d = static_cast<lock_dialog_t *>(lv_event_get_user_data(e));
    if (lock_dialog == d) lock_dialog = nullptr;
    ui_wipe(d->pwd, sizeof d->pwd);
    delete d;
}

void clear_pwd(lock_dialog_t *d)
{
    ui_wipe(d->pwd, sizeof d->pwd);
    lv_label_set_text(d->field, "");
}

void entry_cb(lv_obj_t *, uint16_t, uint8_t, void *, const char *text) { lock_dialog_entry_apply(text); }

void field_cb(lv_event_t *e)
{
    textentry_open(entry_cb, nullptr, lv_event_get_current_target(e), 0xFFFF,
                   TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK | TEXTENTRY_PASSWORD, nullptr, "");
}

void lock_dialog_btn_cb(lv_event_t *e)
{
    lock_dialog_t *d = lock_dialog;
    if (!d) return;
    if (lv_event_get_current_target(e) == d->cancel) {
        lock_dialog_hide();
        return;
    }
    const bool unlock = lv_obj_has_flag(d->cancel, LV_OBJ_FLAG_HIDDEN);
    proto_send_lock_change(d->pwd, !unlock);
    clear_pwd(d);
    proto_query_param(g_edition.panel_lock_id);
}

lv_obj_t *make_button(lv_obj_t *parent, const char *text)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_size(b, 160, 48);
    button_set_text(b, i18n_get_text(text));
    lv_obj_add_event_cb(b, lock_dialog_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    return b;
}

lock_dialog_t *create()
{
    if (!lv_layer_top()) return nullptr; // no display (yet)
    auto *d = new (std::nothrow) lock_dialog_t{};
    if (!d) return nullptr;
    d->backdrop = lv_obj_create(lv_layer_top());
    ui_style_box(d->backdrop, lv_pct(100), lv_pct(100), 0, LV_OPA_COVER, pal::dialog_backdrop, 0, 0);
    ui_style_flex(d->backdrop, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 16);
    lv_obj_set_style_text_font(d->backdrop, app_font_get(20, false), 0);
    lv_obj_set_style_text_color(d->backdrop, lv_color_white(), 0);
    lv_obj_add_flag(d->backdrop, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_clear_flag(d->backdrop, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_event_cb(d->backdrop, delete_cb, LV_EVENT_DELETE, d);

    lv_obj_t *row = lv_obj_create(d->backdrop);
    ui_style_box(row, LV_SIZE_CONTENT, LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 8);
    lv_obj_clear_flag(row, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE);
    lv_obj_t *name = lv_label_create(row);
    look_white_text(name);
    lv_label_set_text(name, i18n_get_text("Password:"));
    d->field = lv_label_create(row);
    ui_style_box(d->field, 272, LV_SIZE_CONTENT, 4, LV_OPA_COVER, pal::white, 6, 0);
    lv_obj_set_style_text_color(d->field, lv_color_black(), 0);
    lv_label_set_text(d->field, "");
    lv_obj_add_flag(d->field, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(d->field, field_cb, LV_EVENT_SHORT_CLICKED, nullptr);

    row = lv_obj_create(d->backdrop);
    ui_style_box(row, LV_SIZE_CONTENT, LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    lv_obj_clear_flag(row, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE);
    d->first = make_button(row, "Lock");
    d->cancel = make_button(row, "Cancel");
    lv_obj_add_flag(d->backdrop, LV_OBJ_FLAG_HIDDEN); // until shown
    return d;
}

// What was open under the dialog closes without sending: an entry's Enter
// or a click in a picker would otherwise reach a locked console. A factory
// reset already asked for keeps its progress. A press held on the screen
// (a fader being dragged) is let go, and the pointer does nothing more
// until it is released.
void close_open_inputs()
{
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i))
        if (lv_indev_get_type(i) == LV_INDEV_TYPE_POINTER && i->proc.state == LV_INDEV_STATE_PRESSED) lv_indev_wait_release(i);
    view_close_popups();
}

void set_unlock_mode(lock_dialog_t *d, bool unlock)
{
    button_set_text(d->first, i18n_get_text(unlock ? "Unlock" : "Lock"));
    widget_show(d->cancel, !unlock);
}

} // namespace

void lock_dialog_show(bool lock)
{
    if (!lock_dialog) lock_dialog = create();
    lock_dialog_t *d = lock_dialog;
    if (!d) return;
    const bool was_hidden = lv_obj_has_flag(d->backdrop, LV_OBJ_FLAG_HIDDEN);
    lv_obj_clear_flag(d->backdrop, LV_OBJ_FLAG_HIDDEN);
    clear_pwd(d);
    set_unlock_mode(d, !lock);
    lv_obj_move_foreground(d->backdrop);
    if (was_hidden) close_open_inputs();
}

void lock_dialog_entry_apply(const char *text)
{
    lock_dialog_t *d = lock_dialog;
    if (!d || !text) return;
    if (!dialog_pwd_acceptable(text, true)) return;
    snprintf(d->pwd, sizeof d->pwd, "%s", text);
    dialog_pwd_show(d->field, d->pwd);
}

void lock_dialog_hide()
{
    lock_dialog_t *d = lock_dialog;
    // A locked panel keeps its dialog until the console releases the lock.
    if (!d || proto_panel_locked()) return;
    clear_pwd(d);
    lv_obj_add_flag(d->backdrop, LV_OBJ_FLAG_HIDDEN);
}
