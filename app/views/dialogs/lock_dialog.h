// Password, lock and factory-reset dialogs: each made on its first opening
// and kept hidden afterwards. Passwords are held in small buffers that are
// emptied when a dialog opens, after each send and when it closes; fields
// show one "*" per character, never the characters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lvgl.h"

// At most this many bytes a password (and a NUL), as the console keeps it.
constexpr size_t DIALOG_PWD_MAX = 8;
// Whether a typed password may be kept; a refusal is told in a toast.
bool dialog_pwd_acceptable(const char *text, bool spaces_ok);
// Shows one "*" per character of pwd in field.
void dialog_pwd_show(lv_obj_t *field, const char *pwd);
// Seconds the factory-reset dialog waits for the console's answer.
constexpr uint32_t RESET_ANSWER_SECONDS = 30;

// Change-password dialog; fields: 0 current, 1 new, 2 confirm.
struct passwd_dialog_t {
    lv_obj_t *backdrop, *panel, *title;
    lv_obj_t *fields[3];
    lv_obj_t *change, *cancel;
    char pwd[3][DIALOG_PWD_MAX + 1];
};
extern passwd_dialog_t *passwd_dialog; // null until first opened
void passwd_dialog_show(lv_obj_t *parent);
// A typed text for a field: refused with a message when too long, with a
// space or a control character; else kept and shown masked.
void passwd_dialog_entry_apply(int field, const char *text);
void passwd_dialog_close();

// Lock dialog, on the top layer.
struct lock_dialog_t {
    lv_obj_t *backdrop, *field, *first, *cancel;
    char pwd[DIALOG_PWD_MAX + 1];
};
extern lock_dialog_t *lock_dialog;
// lock: the system menu's lock, asking for the password to lock with;
// lock false: the engine reports the panel locked, asking for the password
// to unlock.
void lock_dialog_show(bool lock);
void lock_dialog_entry_apply(const char *text);
// Hides the dialog, unless the panel is locked (proto_panel_locked): only
// the console's release ends that.
void lock_dialog_hide();

// Factory-reset dialog.
struct reset_dialog_t {
    lv_obj_t *backdrop, *panel, *title, *progress, *row, *ok, *cancel;
    lv_timer_t *timer;
    uint32_t counter;
};
extern reset_dialog_t *reset_dialog;
void reset_dialog_show(lv_obj_t *parent);
void reset_dialog_close();
