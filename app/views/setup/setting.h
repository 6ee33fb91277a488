// The settings page: a column of tabs, one per row of the edition's tab
// table, beside a title bar and a container with the tab's page.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "base/ui.h"
#include "protocol/view_ids.h"

constexpr int SETTING_MAX_TABS = 8;

struct setting_state_t {
    lv_obj_t *root, *heading_row, *heading;
    lv_obj_t *tabs[SETTING_MAX_TABS], *tab_lines[SETTING_MAX_TABS], *tab_labels[SETTING_MAX_TABS];
    const char *titles[SETTING_MAX_TABS]; // translated
    view_id_t ids[SETTING_MAX_TABS];
    uint32_t tab_count;
    lv_obj_t *title_bar, *title;
    lv_obj_t *cont;
    ui_btngroup_t *group;
};
extern setting_state_t *setting_state; // null until the page exists
