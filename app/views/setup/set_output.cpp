// set_output: logical outputs patched to the hardware outputs (the engine
// lives with set_input).
#include "views/screens.h"
#include "views/setup/patch.h"
#include "shell/view.h"

namespace {

// Returns the state patch_create stored as the root's user data.
patch_page_t *page_of(lv_obj_t *obj) { return static_cast<patch_page_t *>(lv_obj_get_user_data(obj)); }

// Each entry point forwards to the shared patch engine in set_input.cpp with output = true.
void set_output_create(lv_obj_t *obj, view_id_t) { patch_create(obj, true); }
void set_output_on_select(lv_obj_t *obj, int32_t) { patch_on_select(page_of(obj)); }
void set_output_on_param_changed(lv_obj_t *obj, uint16_t id, uint16_t, uint8_t) { patch_on_param_changed(page_of(obj), id); }
void set_output_on_name_changed(lv_obj_t *obj, uint8_t position, const char *name)
{
    patch_on_name_changed(page_of(obj), position, name);
}

} // namespace

// Registers the output patch page; enter and leave do nothing.
const view_desc_t set_output_view = {
    .id = VIEW_SET_OUTPUT,
    .name = "set_output",
    .create = set_output_create,
    .on_leave = ui_noop,
    .on_enter = ui_noop,
    .on_select = set_output_on_select,
    .on_param_changed = set_output_on_param_changed,
    .on_name_changed = set_output_on_name_changed,
};
