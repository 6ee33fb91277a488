// The settings pages for groups, routing, monitor level, network and the
// signal generator: their page records, for the pages themselves, their
// tests and their pictures. Each record lives while its page does.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "base/ui.h"

// Mute-group and phantom-group pages: one record layout for both.
constexpr int GROUP_PAGE_MAX_GROUPS = 6;
constexpr int GROUP_PAGE_MAX_SECTIONS = 4;
struct group_section_t {
    lv_obj_t *grid;
    lv_obj_t **buttons; // user data: strip type | index << 8
    int count, rows;
    lv_coord_t *col_dsc, *row_dsc;
};
struct group_page_ops_t;
struct group_page_t {
    lv_obj_t *root;
    const group_page_ops_t *ops;
    bool phantom;
    int groups;
    lv_obj_t *group_btns[GROUP_PAGE_MAX_GROUPS];
    lv_obj_t *switch_btns[GROUP_PAGE_MAX_GROUPS]; // "MUTE" / "ON"
    group_section_t sections[GROUP_PAGE_MAX_SECTIONS];
    int section_count;
    lv_obj_t *all_on, *all_off; // "ALL MUTED" / "UNMUTE", "ALL ON" / "ALL OFF"
    ui_btngroup_t *group;
    int selected; // -1: none
    lv_timer_t *layout_timer, *refresh_timer;
    // Phantom page: a group's power asks first.
    lv_obj_t *confirm, *confirm_label, *confirm_no, *confirm_yes;
    int confirm_group; // -1: none
};
extern group_page_t *set_mute_group_state;
extern group_page_t *set_phantom_group_state;

// Headphone routing.
struct phones_section_t {
    int layer;
    lv_obj_t *row, *header, *pre, *post, *grid;
    lv_obj_t **labels, **pre_btns, **post_btns; // one per layer entry
    int count;
    lv_coord_t *col_dsc;
    lv_coord_t row_dsc[4];
};
struct set_phones_state_t {
    lv_obj_t *root;
    phones_section_t *sections;
    int section_count;
    lv_obj_t *main_label, *main_pre[2], *main_post[2];
    lv_timer_t *refresh_timer;
};
extern set_phones_state_t *set_phones_state;

// Record routing.
constexpr int RECORD_MAX_TRACKS = 32;
struct record_matrix_t {
    lv_obj_t *panel, *title, *matrix, *apply, *recover;
    uint16_t first_id;
    bool mains;
    // A console value no column can show: the row shows no route and
    // APPLY leaves the value alone while the row stays unrouted.
    bool foreign[RECORD_MAX_TRACKS];
};
struct set_record_state_t {
    lv_obj_t *root, *tab_in, *tab_out;
    record_matrix_t in, out;
    int tracks;
    lv_timer_t *refresh_timer;
};
extern set_record_state_t *set_record_state;

// Monitor level.
struct set_monitor_state_t {
    lv_obj_t *root, *vol, *value, *minus, *plus;
    uint16_t id;
    lv_indev_t *repeat_indev; // device whose repeat time was changed
    uint16_t saved_repeat;
};
extern set_monitor_state_t *set_monitor_state;

// Network and Wi-Fi.
constexpr int NETWORK_TEXT_MAX = 64;
struct network_state_t {
    lv_obj_t *root;
    lv_obj_t *lan_dhcp, *lan_values[4], *lan_ok;
    lv_obj_t *ap_box, *sta_box, *wifi_btn, *wifi_img, *stack;
    lv_obj_t *ap_page, *ap_ssid, *ap_key, *ap_ok, *ap_ip, *ap_url;
    lv_obj_t *sta_page, *sta_ssid, *sta_dhcp, *sta_values[4], *sta_ok;
    lv_obj_t *chooser, *chooser_box, *refresh, *list, *chooser_key, *cancel, *join;
    // Passwords: the labels show only "*"s.
    char ap_key_text[NETWORK_TEXT_MAX];
    char chooser_key_text[NETWORK_TEXT_MAX];
};
extern network_state_t *network_state;
// The message panel's label while one is shown (null otherwise).
lv_obj_t *network_message_label(void);

// Signal generator.
constexpr int SIGNAL_MAX_ROUTES = 16;
struct signal_state_t {
    lv_obj_t *root, *on_off;
    lv_obj_t *types[3];
    ui_btngroup_t *type_group;
    lv_obj_t *freq, *volume;
    ui_btngroup_t *knob_group;
    lv_obj_t *slider;
    lv_obj_t *routes[SIGNAL_MAX_ROUTES];
    uint16_t route_ids[SIGNAL_MAX_ROUTES];
    int route_count;
    int32_t knob; // the selected knob's id, -1 none
    bool guard;
    lv_timer_t *refresh_timer;
};
extern signal_state_t *signal_state;

// What the two group pages share (group_page.cpp).
struct group_page_entry_t {
    uint8_t type, index;
};
struct group_page_ops_t {
    const char *switch_text; // "MUTE" / "ON"
    const char *all_on_text, *all_off_text;
    bool (*member)(int group, int type, int index);
    void (*member_set)(int group, int type, int index, bool on);
    uint16_t (*switch_id)(int group);
    // A switch button clicked, its new checked state.
    void (*switch_clicked)(group_page_t *p, int group, bool on);
};
// Builds the page frame into obj: group and switch buttons, then the
// sections (entries, count, colour scheme each), then the "all" buttons.
void group_page_build(group_page_t *p, lv_obj_t *obj, const group_page_ops_t *ops, const group_page_entry_t *const *sections,
                      const int *counts, const int *schemes, int section_count, int rows);
void group_page_refresh(group_page_t *p);
void group_page_show_group(group_page_t *p, int g);
// Starts the 50 ms refresh unless it runs.
void group_page_refresh_later(group_page_t *p);
void group_page_relabel(group_page_t *p);
// Grid rows of an edition's page: the mute page's and the phantom page's.
int group_page_rows(bool phantom);
// Frees the record, its timers, button group and grid arrays.
void group_page_free(group_page_t *p);
