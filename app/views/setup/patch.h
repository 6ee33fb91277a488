// The input and output patch pages ("set_input", "set_output"): one engine,
// two runs of patch parameters.
#pragma once

#include <cstdint>
#include <vector>

#include "lvgl.h"
#include "base/ui.h"

struct patch_page_t {
    bool output;
    lv_obj_t *root;
    std::vector<lv_obj_t *> hw;    // hardware channel buttons, in layer order
    std::vector<lv_obj_t *> boxes; // logical channel boxes, the same order
    std::vector<uint8_t> index;    // strip index of channel k
    lv_obj_t *reset;
    ui_btngroup_t *group;
    lv_timer_t *refresh; // one-shot, null while not running
};

extern patch_page_t *set_input_state, *set_output_state;

// The run of patch ids of a page in the build's numbering.
uint16_t patch_first_id(bool output);
int patch_id_count(bool output);

void patch_create(lv_obj_t *obj, bool output);
void patch_on_select(patch_page_t *p);
void patch_on_param_changed(patch_page_t *p, uint16_t id);
void patch_on_name_changed(patch_page_t *p, uint8_t position, const char *name);
void set_input_on_delete(lv_event_t *e);
