// System settings page: a menu of nine entries, each opening a sub-page (or
// the factory-reset dialog); five sub-pages embed another view.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "base/ui.h"
#include "protocol/view_ids.h"

enum set_sys_sub_t : uint8_t {
    SET_SYS_NETWORK,
    SET_SYS_LOCK,
    SET_SYS_RECORD,
    SET_SYS_PHONES,
    SET_SYS_LANGUAGE,
    SET_SYS_VERSION,
    SET_SYS_INPUT,
    SET_SYS_OUTPUT,
    SET_SYS_SUB_COUNT,
};

struct set_sys_subpage_t {
    lv_obj_t *page, *header, *title, *close;
    lv_obj_t *cont; // null where no view is embedded
    view_id_t view_id;
};

constexpr int SET_SYS_MENU_ITEMS = 9;
// Device names are at most this many bytes.
constexpr int SET_SYS_DEVNAME_MAX = 32;

struct set_sys_state_t {
    lv_obj_t *root, *stack, *menu;
    lv_obj_t *menu_btns[SET_SYS_MENU_ITEMS];
    set_sys_subpage_t subs[SET_SYS_SUB_COUNT];
    lv_obj_t *passwd_btn, *lock_btn;
    lv_obj_t *lang_btns[2]; // Chinese, English
    ui_btngroup_t *lang_group;
    lv_obj_t *restart_notice;
    lv_obj_t *devname, *fw_ver;
};
extern set_sys_state_t *set_sys_state; // null until the page exists

// The console's "DEVNAME" and "FW_VER"; nothing while the page does not exist.
void set_sys_set_devname(const char *name);
void set_sys_set_fw_ver(const char *version);
// What the user typed as the device name.
void set_sys_devname_apply(const char *text);
