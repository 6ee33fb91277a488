// set_sys: the system menu and its sub-pages (network, lock and password,
// record and headphone routing, language, version and device name, input
// and output patch).
#include "views/setup/set_sys.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "base/i18n.h"
#include "protocol/kv_reader.h"
#include "views/dialogs/lock_dialog.h"
#include "widgets/palette.h"
#include "plat.h"
#include "protocol/proto.h"
#include "resdisk.h"
#include "shell/textentry.h"
#include "shell/view.h"

set_sys_state_t *set_sys_state;

namespace {

constexpr int k_reset_action = -1;

// Grid order, left to right, top to bottom.
struct menu_row_t {
    const char *label;
    int sub; // set_sys_sub_t, or k_reset_action
};
constexpr menu_row_t k_menu[SET_SYS_MENU_ITEMS] = {
    {.label = "NETWORK", .sub = SET_SYS_NETWORK}, {.label = "RESET", .sub = k_reset_action},
    {.label = "LOCK", .sub = SET_SYS_LOCK},       {.label = "RECORD", .sub = SET_SYS_RECORD},
    {.label = "PHONES", .sub = SET_SYS_PHONES},   {.label = "LANGUAGE", .sub = SET_SYS_LANGUAGE},
    {.label = "VERSION", .sub = SET_SYS_VERSION}, {.label = "INPUT", .sub = SET_SYS_INPUT},
    {.label = "OUTPUT", .sub = SET_SYS_OUTPUT},
};

// Per sub-page: title (empty: none) and the view it embeds (null: none).
struct sub_row_t {
    const char *title;
    const char *view;
};
constexpr sub_row_t k_subs[SET_SYS_SUB_COUNT] = {
    {.title = "NETWORK", .view = "network"},
    {.title = "LOCK", .view = nullptr},
    {.title = "", .view = "set_record"},
    {.title = "HEADPHONE MONITORING SETTINGS", .view = "set_phones"},
    {.title = "LANGUAGE", .view = nullptr},
    {.title = "", .view = nullptr},
    {.title = "INPUT CHANNEL MAPPING", .view = "set_input"},
    {.title = "OUTPUT CHANNEL MAPPING", .view = "set_output"},
};

constexpr const char *k_lang_codes[2] = {"zh-cn", "en"};
constexpr const char *k_lang_names[2] = {"简体中文", "ENGLISH"};
constexpr const char *k_restart_notice =
    "\n请重启软件以使更改生效. \nPlease restart the software for the changes to take effect.\n";
constexpr uint32_t k_toast_ms = 3000;

// Runs on LV_EVENT_DELETE of the root. The global is cleared only if it still points at this
// state, so a newer page instance keeps its pointer. The button group is freed here, and the
// widgets go with the root.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<set_sys_state_t *>(lv_event_get_user_data(e));
    if (set_sys_state == st) set_sys_state = nullptr;
    ui_btngroup_free(st->lang_group);
    delete st;
}

// One short-click handler serves the menu buttons, every close button and the password and lock
// buttons. None of them carry user data, so the sender is found by comparing it with the stored
// objects: menu buttons first, then close buttons, then the two lock-page buttons.
void set_sys_menu_cb(lv_event_t *e)
{
    set_sys_state_t *st = set_sys_state;
    if (!st) return;
    lv_obj_t *btn = lv_event_get_current_target(e);
    for (int i = 0; i < SET_SYS_MENU_ITEMS; ++i) {
        if (btn != st->menu_btns[i]) continue;
        const int sub = k_menu[i].sub;
        // RESET has no sub-page; it opens the reset dialog on the active screen and leaves the
        // menu shown.
        if (sub == k_reset_action) {
            reset_dialog_show(lv_scr_act());
            return;
        }
        set_sys_subpage_t &s = st->subs[sub];
        ui_pagestack_show(st->stack, s.page);
        // The embedded view is switched in again on every open. Pages without a container (lock,
        // language, version) only change the page.
        if (s.cont) view_container_switch(s.cont, s.view_id, 0);
        return;
    }
    // Every close button leads back to the menu page, whichever sub-page it belongs to.
    for (const set_sys_subpage_t &s : st->subs) {
        if (btn == s.close) {
            ui_pagestack_show(st->stack, st->menu);
            return;
        }
    }
    if (btn == st->passwd_btn)
        passwd_dialog_show(st->root);
    else if (btn == st->lock_btn)
        lock_dialog_show(true);
}

// The user data is the state set in build_content. The language is only written to the ini file.
// If that write fails, a toast is shown and the restart notice stays hidden; otherwise the notice
// is shown.
void set_sys_language_cb(ui_btngroup_t *group, lv_obj_t *chosen)
{
    auto *st = static_cast<set_sys_state_t *>(ui_btngroup_get_user_data(group));
    if (!st) return;
    for (int i = 0; i < 2; ++i) {
        if (chosen != st->lang_btns[i]) continue;
        if (plat_ini_set_lang(k_lang_codes[i]) != 0) {
            ui_toast_show(i18n_get_text("SAVE FAIL!"), UI_TOAST_ERROR, k_toast_ms, nullptr, false);
            return;
        }
        lv_obj_clear_flag(st->restart_notice, LV_OBJ_FLAG_HIDDEN);
        // The notice is raised so it draws above the language buttons.
        lv_obj_move_foreground(st->restart_notice);
    }
}

// Ignores everything but the committed text, which goes to set_sys_devname_apply for checking.
void devname_entry_cb(lv_obj_t *, uint16_t, uint8_t, void *, const char *text) { set_sys_devname_apply(text); }

// The entry opens seeded with the label's current text and anchored on the label. The result
// returns through devname_entry_cb.
void set_sys_devname_cb(lv_event_t *e)
{
    lv_obj_t *label = lv_event_get_current_target(e);
    textentry_open(devname_entry_cb, nullptr, label, 0xFFFF, TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK, nullptr,
                   lv_label_get_text(label));
}

// A transparent, content-sized wrapper that neither scrolls nor takes clicks. It is used for
// headers, rows and columns.
lv_obj_t *plain(lv_obj_t *parent)
{
    lv_obj_t *o = lv_obj_create(parent);
    ui_style_box(o, LV_SIZE_CONTENT, LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_clear_flag(o, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE);
    return o;
}

// A sub-page of the stack with its header: the title in the middle, the
// close button at the right.
set_sys_subpage_t set_sys_add_subpage(set_sys_state_t *st, const char *title, lv_coord_t gap)
{
    set_sys_subpage_t s{};
    s.page = lv_obj_create(st->stack);
    ui_pagestack_add(st->stack, s.page);
    ui_style_box(s.page, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(s.page, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, gap);
    lv_obj_clear_flag(s.page, LV_OBJ_FLAG_SCROLLABLE);

    s.header = plain(s.page);
    lv_obj_set_width(s.header, lv_pct(100));
    lv_obj_set_style_pad_hor(s.header, 32, 0);
    s.title = lv_label_create(s.header);
    lv_obj_set_style_text_color(s.title, lv_color_white(), 0);
    lv_obj_set_style_text_font(s.title, app_font_get(32, false), 0);
    lv_label_set_text(s.title, i18n_get_text(title));
    lv_obj_center(s.title);

    s.close = flatbutton_create(s.header);
    lv_obj_set_size(s.close, 64, 64);
    lv_obj_align(s.close, LV_ALIGN_RIGHT_MID, 0, 0);
    // The default and pressed states get the same colours, so pressing does not change the
    // button's look.
    for (lv_style_selector_t sel : {lv_style_selector_t(0), lv_style_selector_t(LV_STATE_PRESSED)}) {
        lv_obj_set_style_bg_color(s.close, ui_rgb565(pal::red), sel);
        lv_obj_set_style_border_color(s.close, ui_rgb565(pal::close_border), sel);
        lv_obj_set_style_border_opa(s.close, LV_OPA_COVER, sel);
    }
    lv_obj_t *img = lv_img_create(s.close);
    lv_img_set_src(img, res_path("res/common/img_close.png"));
    lv_obj_set_style_img_recolor(img, lv_color_white(), 0);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_COVER, 0);
    lv_obj_center(img);
    lv_obj_add_event_cb(s.close, set_sys_menu_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    return s;
}

// If the container cannot be made, cont stays null. set_sys_menu_cb then skips the switch, and
// embedded() reports no view for this page.
void add_container(set_sys_subpage_t &s, const char *view)
{
    s.view_id = view_id_by_name(view);
    s.cont = view_container_create(s.page, &s.view_id, 1);
    if (!s.cont) return;
    lv_obj_set_width(s.cont, lv_pct(100));
    lv_obj_set_flex_grow(s.cont, 1);
}

// Builds a row with a fixed 160 px caption and returns the empty value label that grows into the
// rest of the row.
lv_obj_t *version_row(lv_obj_t *parent, const char *name)
{
    lv_obj_t *row = plain(parent);
    ui_style_box(row, lv_pct(100), 64, 8, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 4);
    lv_obj_t *l = lv_label_create(row);
    lv_obj_set_width(l, 160);
    lv_obj_set_style_text_color(l, lv_color_white(), 0);
    lv_label_set_text(l, i18n_get_text(name));
    lv_obj_t *v = lv_label_create(row);
    lv_obj_set_flex_grow(v, 1);
    lv_label_set_text(v, "");
    return v;
}

// Fills the sub-pages that have their own widgets. It must run after every entry of st->subs
// exists, since it indexes them.
void build_content(set_sys_state_t *st)
{
    // Lock and password.
    lv_obj_t *row = plain(st->subs[SET_SYS_LOCK].page);
    lv_obj_set_width(row, lv_pct(50));
    ui_style_flex(row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    st->passwd_btn = button_create(row);
    st->lock_btn = button_create(row);
    for (lv_obj_t *b : {st->passwd_btn, st->lock_btn}) {
        lv_obj_set_height(b, 64);
        lv_obj_set_flex_grow(b, 1);
        lv_obj_add_event_cb(b, set_sys_menu_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    }
    button_set_text(st->passwd_btn, i18n_get_text("PASSWORD..."));
    button_set_text(st->lock_btn, i18n_get_text("LOCK"));

    // Record: the header floats over the embedded page.
    set_sys_subpage_t &rec = st->subs[SET_SYS_RECORD];
    // IGNORE_LAYOUT takes the header out of the column flex, so the embedded record view starts at
    // the top. move_foreground draws the header above the container, which was created after it.
    lv_obj_add_flag(rec.header, LV_OBJ_FLAG_IGNORE_LAYOUT);
    lv_obj_set_style_pad_top(rec.header, 12, 0);
    lv_obj_move_foreground(rec.header);

    // Language.
    lv_obj_t *lang = st->subs[SET_SYS_LANGUAGE].page;
    row = plain(lang);
    lv_obj_set_width(row, lv_pct(70));
    lv_obj_set_style_pad_all(row, 12, 0);
    ui_style_flex(row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 64);
    for (int i = 0; i < 2; ++i) {
        lv_obj_t *b = flatbutton_create(row);
        lv_obj_set_style_bg_color(b, ui_rgb565(pal::choice_bg), 0);
        lv_obj_set_height(b, 64);
        lv_obj_set_flex_grow(b, 1);
        lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
        button_set_text(b, k_lang_names[i]);
        st->lang_btns[i] = b;
    }
    // The group is kept only if it was created. set_sys_on_enter checks lang_group before
    // selecting.
    st->lang_group = ui_btngroup_create(st->lang_btns, 2);
    if (st->lang_group) {
        ui_btngroup_set_user_data(st->lang_group, st);
        ui_btngroup_set_callback(st->lang_group, set_sys_language_cb);
    }
    st->restart_notice = lv_label_create(lang);
    // The notice stays hidden until a language is picked. Because it ignores the layout, it can
    // sit 120 px below centre without moving the button row.
    lv_obj_add_flag(st->restart_notice, LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_HIDDEN);
    lv_obj_set_style_text_color(st->restart_notice, ui_rgb565(UI_TOAST_ERROR), 0);
    lv_obj_set_style_text_font(st->restart_notice, app_font_get(24, false), 0);
    lv_obj_set_style_text_align(st->restart_notice, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_text(st->restart_notice, k_restart_notice);
    lv_obj_align(st->restart_notice, LV_ALIGN_CENTER, 0, 120);

    // Version and device name.
    lv_obj_t *col = plain(st->subs[SET_SYS_VERSION].page);
    lv_obj_set_width(col, lv_pct(50));
    ui_style_flex(col, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    st->devname = version_row(col, "DEVICE NAME:");
    ui_style_box(st->devname, -1, LV_SIZE_CONTENT, 4, LV_OPA_COVER, pal::white, 6, 0);
    lv_obj_set_style_text_color(st->devname, lv_color_black(), 0);
    // A box of one line: a name wider than it scrolls round.
    lv_label_set_long_mode(st->devname, LV_LABEL_LONG_SCROLL_CIRCULAR);
    // Starts with the model name. set_sys_set_devname replaces it with the console's value.
    lv_label_set_text(st->devname, app_model_name());
    lv_obj_add_flag(st->devname, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(st->devname, set_sys_devname_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    st->fw_ver = version_row(col, "FIRMWARE:");
    lv_obj_set_style_text_color(st->fw_ver, lv_color_white(), 0);
}

// Order of steps: allocate the state, publish the global, hook deletion, build the stack with the
// menu page first, then the sub-pages, then their content, and show the menu. If allocation fails
// the page stays empty, and every callback returns on the null global.
void set_sys_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) set_sys_state_t{};
    if (!st) return;
    st->root = obj;
    set_sys_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_style_text_font(obj, app_font_get(20, false), 0);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    st->stack = ui_pagestack_create(obj);
    lv_obj_set_size(st->stack, lv_pct(100), lv_pct(100));

    st->menu = lv_obj_create(st->stack);
    ui_pagestack_add(st->stack, st->menu);
    lv_obj_clear_flag(st->menu, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_t *grid = plain(st->menu);
    lv_obj_set_style_pad_all(grid, 2, 0);
    // The buttons are all one size, so content tracks are equal ones.
    static const lv_coord_t k_track[] = {LV_GRID_CONTENT, LV_GRID_CONTENT, LV_GRID_CONTENT, LV_GRID_TEMPLATE_LAST};
    lv_obj_set_grid_dsc_array(grid, k_track, k_track);
    lv_obj_set_style_pad_row(grid, 48, 0);
    lv_obj_set_style_pad_column(grid, 48, 0);
    lv_obj_center(grid);
    for (int i = 0; i < SET_SYS_MENU_ITEMS; ++i) {
        lv_obj_t *b = button_create(grid);
        lv_obj_set_size(b, 160, 72);
        // The grid is filled by index: i = 4 ("PHONES") goes to column 4 % 3 = 1, row 4 / 3 = 1.
        lv_obj_set_grid_cell(b, LV_GRID_ALIGN_CENTER, i % 3, 1, LV_GRID_ALIGN_CENTER, i / 3, 1);
        button_set_text(b, i18n_get_text(k_menu[i].label));
        lv_obj_add_event_cb(b, set_sys_menu_cb, LV_EVENT_SHORT_CLICKED, nullptr);
        st->menu_btns[i] = b;
    }

    for (int i = 0; i < SET_SYS_SUB_COUNT; ++i) {
        // Only the input-mapping page gets a 24 px gap between header and content; the others get
        // 12.
        const lv_coord_t gap = i == SET_SYS_INPUT ? 24 : 12;
        st->subs[i] = set_sys_add_subpage(st, k_subs[i].title, gap);
        // VIEW_NONE stays on pages without a view. Pages with a view overwrite it in
        // add_container.
        st->subs[i].view_id = VIEW_NONE;
        if (k_subs[i].view) add_container(st->subs[i], k_subs[i].view);
    }
    build_content(st);
    ui_pagestack_show(st->stack, st->menu);
}

// Closes any password or reset dialog left open and asks the console for the name and firmware
// keys, even when the state is null. It then relabels the menu in the current language, returns to
// the menu, and selects the language button that matches the ini code.
void set_sys_on_enter(lv_obj_t *)
{
    set_sys_state_t *st = set_sys_state;
    passwd_dialog_close();
    reset_dialog_close();
    proto_config_get("DEVNAME=\nFW_VER=\nFW_BUILD=");
    if (!st) return;
    for (int i = 0; i < SET_SYS_MENU_ITEMS; ++i) button_set_text(st->menu_btns[i], i18n_get_text(k_menu[i].label));
    ui_pagestack_show(st->stack, st->menu);
    char lang[16];
    plat_ini_get_lang(lang, sizeof lang);
    lv_obj_t *pick = nullptr;
    for (int i = 0; i < 2; ++i)
        if (std::strcmp(lang, k_lang_codes[i]) == 0) pick = st->lang_btns[i];
    if (st->lang_group) ui_btngroup_select(st->lang_group, pick);
}

// The view embedded in the shown sub-page, if any.
const view_desc_t *embedded(lv_obj_t **obj)
{
    set_sys_state_t *st = set_sys_state;
    if (!st) return nullptr;
    lv_obj_t *shown = ui_pagestack_visible(st->stack);
    for (const set_sys_subpage_t &s : st->subs)
        if (s.page == shown && s.cont) return view_container_current(s.cont, obj);
    return nullptr;
}

// Only the visible embedded view gets parameter changes. Hidden sub-pages and the menu get none.
void set_sys_on_param_changed(lv_obj_t *, uint16_t id, uint16_t value, uint8_t flag)
{
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = embedded(&obj);
    if (d && obj && d->on_param_changed) d->on_param_changed(obj, id, value, flag);
}

// Names are routed the same way as parameters: only to the visible embedded view.
void set_sys_on_name_changed(lv_obj_t *, uint8_t index, const char *text)
{
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = embedded(&obj);
    if (d && obj && d->on_name_changed) d->on_name_changed(obj, index, text);
}

} // namespace

// Both setters do nothing when the page does not exist or the text is null.
void set_sys_set_devname(const char *name)
{
    if (set_sys_state && name) lv_label_set_text(set_sys_state->devname, name);
}

void set_sys_set_fw_ver(const char *version)
{
    if (set_sys_state && version) lv_label_set_text(set_sys_state->fw_ver, version);
}

// The name is checked before anything changes; a refused name leaves both the label and the
// console untouched. The limit is in bytes: a 33-byte name is refused, a 32-byte one passes on to
// kv_value_ok.
void set_sys_devname_apply(const char *text)
{
    set_sys_state_t *st = set_sys_state;
    if (!st || !text) return;
    const char *refused = nullptr;
    if (std::strlen(text) > SET_SYS_DEVNAME_MAX)
        refused = "Device name is too long.";
    else if (!kv_value_ok(text))
        refused = "Line breaks and control characters are not allowed.";
    if (refused) {
        ui_toast_show(i18n_get_text(refused), UI_TOAST_ERROR, k_toast_ms, nullptr, false);
        return;
    }
    lv_label_set_text(st->devname, text);
    // sizeof "DEVNAME=" is 9 with its terminator. 9 + 32 = 41 bytes fit the 8-character prefix, a
    // 32-byte name and the NUL.
    char set[sizeof "DEVNAME=" + SET_SYS_DEVNAME_MAX];
    std::snprintf(set, sizeof set, "DEVNAME=%s", text);
    proto_config_set(set);
}

// Parameter and name changes go on to the embedded view. The other hooks do nothing.
const view_desc_t set_sys_view = {
    .id = VIEW_SET_SYS,
    .name = "set_sys",
    .create = set_sys_create,
    .on_leave = ui_noop,
    .on_enter = set_sys_on_enter,
    .on_select = ui_noop,
    .on_key = ui_noop,
    .on_step = ui_noop,
    .reserved = ui_noop,
    .on_param_changed = set_sys_on_param_changed,
    .on_name_changed = set_sys_on_name_changed,
};
