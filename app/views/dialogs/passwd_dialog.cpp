// Change-password dialog: current, new and confirm password, sent as one
// "CMD=CHGPWD" configuration text; the console's positive reply closes it.
#include <cstdio>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "widgets/button.h"
#include "base/i18n.h"
#include "protocol/kv_reader.h"
#include "views/dialogs/lock_dialog.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/proto.h"
#include "shell/textentry.h"
#include "base/ui.h"

// Null until the first passwd_dialog_show; delete_cb nulls it again when the backdrop is deleted
// with its parent.
passwd_dialog_t *passwd_dialog;

namespace {

// Indexed like fields and pwd: 0 current, 1 new, 2 confirm.
constexpr const char *k_field_names[3] = {"Current Password:", "New Password:", "Confirm Password:"};
constexpr uint32_t k_toast_ms = 3000;

// Wipes all three buffers in one call, since pwd is a single contiguous 3 x 9 byte array, then
// empties every shown field.
void clear_all(passwd_dialog_t *d)
{
    ui_wipe(d->pwd, sizeof d->pwd);
    for (lv_obj_t *f : d->fields) lv_label_set_text(f, "");
}

// Runs when the backdrop is deleted, for example with its parent. It clears the global only if it
// still points at this dialog, and wipes the passwords before the memory is freed.
void delete_cb(lv_event_t *e)
{
    auto *d = static_cast<passwd_dialog_t *>(lv_event_get_user_data(e));
    if (passwd_dialog == d) passwd_dialog = nullptr;
    ui_wipe(d->pwd, sizeof d->pwd);
    delete d;
}

// Treats the tag it receives as the field index and passes it straight on.
void entry_cb(lv_obj_t *, uint16_t, uint8_t tag, void *, const char *text) { passwd_dialog_entry_apply(tag, text); }

void field_cb(lv_event_t *e)
{
    lv_obj_t *field = lv_event_get_current_target(e);
    // The field index 0..2 stored as user data at creation is ORed into the textentry flags passed
    // to textentry_open.
    const auto tag = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(lv_event_get_user_data(e)));
    textentry_open(entry_cb, nullptr, field, 0xFFFF, TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK | TEXTENTRY_PASSWORD | tag,
                   nullptr, "");
}

void passwd_dialog_btn_cb(lv_event_t *e)
{
    passwd_dialog_t *d = passwd_dialog;
    if (!d) return;
    lv_obj_t *btn = lv_event_get_current_target(e);
    if (btn == d->cancel) {
        passwd_dialog_close();
        return;
    }
    // Only new and confirm are compared. Two empty fields count as a match, and a mismatch keeps
    // every typed value so the user can correct one field.
    if (strcmp(d->pwd[1], d->pwd[2]) != 0) {
        ui_toast_show(i18n_get_text("Passwords do not match. Please try again."), UI_TOAST_ERROR, k_toast_ms, nullptr, false);
        return;
    }
    // Each password is at most 8 bytes, so the longest text is 10 + 1 + 4 + 8 + 8 + 8 = 39 bytes
    // plus the NUL, well inside 64.
    char text[64];
    snprintf(text, sizeof text, "CMD=CHGPWD\nPWD=%s\nNEWPWD=%s", d->pwd[0], d->pwd[1]);
    proto_config_set(text);
    // The stack copy holds both passwords in clear, so it is wiped as soon as it has been handed
    // over.
    ui_wipe(text, sizeof text);
    // Sent once; the fields start again empty, whatever the console answers.
    clear_all(d);
}

// Flex grow 1 makes both buttons share the row's width equally.
lv_obj_t *make_button(lv_obj_t *parent, const char *text)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_height(b, 48);
    lv_obj_set_flex_grow(b, 1);
    lv_obj_set_style_pad_hor(b, 16, 0);
    button_set_text(b, i18n_get_text(text));
    lv_obj_add_event_cb(b, passwd_dialog_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    return b;
}

// The dialog struct belongs to its backdrop: delete_cb frees it when the backdrop goes.
// IGNORE_LAYOUT keeps the parent's layout from moving the full-size backdrop, and making it
// clickable keeps touches off the page beneath.
passwd_dialog_t *create(lv_obj_t *parent)
{
    auto *d = new (std::nothrow) passwd_dialog_t{};
    if (!d) return nullptr;
    d->backdrop = lv_obj_create(parent);
    ui_style_box(d->backdrop, lv_pct(100), lv_pct(100), 0, LV_OPA_50, pal::black, 0, 0);
    lv_obj_add_flag(d->backdrop, LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_CLICKABLE);
    lv_obj_clear_flag(d->backdrop, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_event_cb(d->backdrop, delete_cb, LV_EVENT_DELETE, d);

    d->panel = lv_obj_create(d->backdrop);
    ui_style_box(d->panel, LV_SIZE_CONTENT, LV_SIZE_CONTENT, 12, LV_OPA_COVER, pal::dialog_panel, 12, 0);
    ui_style_flex(d->panel, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 16);
    lv_obj_set_style_text_font(d->panel, app_font_get(20, false), 0);
    lv_obj_set_style_text_color(d->panel, lv_color_white(), 0);
    lv_obj_clear_flag(d->panel, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_center(d->panel);

    d->title = lv_label_create(d->panel);
    look_white_text(d->title);
    lv_label_set_text(d->title, i18n_get_text("Change Password"));
    lv_obj_set_style_text_font(d->title, app_font_get(24, false), 0);
    for (int i = 0; i < 3; ++i) {
        lv_obj_t *row = lv_obj_create(d->panel);
        ui_style_box(row, LV_SIZE_CONTENT, LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
        ui_style_flex(row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 8);
        lv_obj_clear_flag(row, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE);
        lv_obj_t *name = lv_label_create(row);
        lv_obj_set_width(name, 200);
        look_white_text(name);
        lv_label_set_text(name, i18n_get_text(k_field_names[i]));
        lv_obj_t *f = lv_label_create(row);
        ui_style_box(f, 272, LV_SIZE_CONTENT, 4, LV_OPA_COVER, pal::white, 6, 0);
        lv_obj_set_style_text_color(f, lv_color_black(), 0);
        lv_label_set_text(f, "");
        lv_obj_add_flag(f, LV_OBJ_FLAG_CLICKABLE);
        // The row index i travels as user data, so field_cb knows which field was tapped.
        lv_obj_add_event_cb(f, field_cb, LV_EVENT_SHORT_CLICKED, reinterpret_cast<void *>(static_cast<uintptr_t>(i)));
        d->fields[i] = f;
    }
    lv_obj_t *row = lv_obj_create(d->panel);
    ui_style_box(row, lv_pct(100), LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    lv_obj_clear_flag(row, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE);
    d->change = make_button(row, "Change Password");
    d->cancel = make_button(row, "Cancel");
    return d;
}

} // namespace

// parent matters only on the first call. Later calls reuse the existing dialog wherever it was
// made, and every opening starts with all three fields empty.
void passwd_dialog_show(lv_obj_t *parent)
{
    if (!passwd_dialog) {
        if (!parent) return;
        passwd_dialog = create(parent);
        if (!passwd_dialog) return;
    }
    clear_all(passwd_dialog);
    lv_obj_clear_flag(passwd_dialog->backdrop, LV_OBJ_FLAG_HIDDEN);
    lv_obj_move_foreground(passwd_dialog->backdrop);
}

void passwd_dialog_entry_apply(int field, const char *text)
{
    passwd_dialog_t *d = passwd_dialog;
    // An unknown field index or a null text is ignored without a toast.
    if (!d || field < 0 || field > 2 || !text) return;
    if (!dialog_pwd_acceptable(text, false)) return;
    // The text has already been checked to be at most 8 bytes, so snprintf copies it whole into
    // the 9-byte buffer.
    snprintf(d->pwd[field], sizeof d->pwd[field], "%s", text);
    dialog_pwd_show(d->fields[field], d->pwd[field]);
}

// The checks run in a fixed order (length, then spaces, then control characters), and only the
// first failing reason is toasted.
bool dialog_pwd_acceptable(const char *text, bool spaces_ok)
{
    const char *refused = nullptr;
    // The console keeps 8 bytes: a letter beyond ASCII takes 2 to 4 of them.
    if (strlen(text) > DIALOG_PWD_MAX)
        refused = "Password length must not exceed 8 bytes.";
    else if (!spaces_ok && strchr(text, ' '))
        refused = "Password cannot contain spaces.";
    else if (!kv_value_ok(text))
        refused = "Line breaks and control characters are not allowed.";
    if (refused) ui_toast_show(i18n_get_text(refused), UI_TOAST_ERROR, k_toast_ms, nullptr, false);
    return !refused;
}

void dialog_pwd_show(lv_obj_t *field, const char *pwd)
{
    char stars[DIALOG_PWD_MAX + 1];
    size_t n = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so "aé" (3
    // bytes) shows "**". At most 8 bytes are read, so stars can never overflow.
    for (size_t i = 0; i < DIALOG_PWD_MAX && pwd[i]; ++i)
        if ((static_cast<unsigned char>(pwd[i]) & 0xC0) != 0x80) stars[n++] = '*';
    stars[n] = 0;
    lv_label_set_text(field, stars);
}

// Hides without deleting, so the next show reuses the same objects; the passwords are wiped first.
void passwd_dialog_close()
{
    passwd_dialog_t *d = passwd_dialog;
    if (!d) return;
    clear_all(d);
    lv_obj_add_flag(d->backdrop, LV_OBJ_FLAG_HIDDEN);
}
