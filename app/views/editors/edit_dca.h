// edit_dca: the DCA groups' page: selector and ON switch per DCA, the
// member grid of the selected DCA and "CLEAR"; a fader strip per DCA.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "base/ui.h"

constexpr int EDIT_DCA_MAX = 8;
constexpr int EDIT_DCA_MAX_MEMBERS = 64;

struct edit_dca_state_t {
    lv_obj_t *root;
    int type;  // always 4
    int index; // DCA selected
    lv_obj_t *stack, *param_page, *fader_page;
    lv_obj_t *selectors[EDIT_DCA_MAX], *ons[EDIT_DCA_MAX];
    int dca_count;
    // Every member button; user data: strip type << 8 | index.
    lv_obj_t *members[EDIT_DCA_MAX_MEMBERS];
    int member_count;
    lv_obj_t *clear;
    ui_btngroup_t *selector_group;
    lv_timer_t *repaint_timer;
    lv_obj_t *param_tab, *fader_tab;
    lv_obj_t *strips[EDIT_DCA_MAX];
    bool long_pressed; // the click after a long press on a selector opens nothing
};
extern edit_dca_state_t *edit_dca_state;
