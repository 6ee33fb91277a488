// set_output: logical outputs patched to the hardware outputs (the engine
// lives with set_input).
#include "shell/app_hooks.h"
#include "views/setup/patch.h"
#include "shell/view.h"

namespace {

patch_page_t *page_of(lv_obj_t *obj) { return static_cast<patch_page_t *>(lv_obj_get_user_data(obj)); }

void set_output_create(lv_obj_t *obj, int32_t) { patch_create(obj, true); }
void set_output_on_select(lv_obj_t *obj, int32_t) { patch_on_select(page_of(obj)); }
void set_output_on_param_changed(lv_obj_t *obj, uint16_t id, uint16_t, uint8_t) { patch_on_param_changed(page_of(obj), id); }
void set_output_on_name_changed(lv_obj_t *obj, uint8_t position, const char *name)
{
    patch_on_name_changed(page_of(obj), position, name);
}

} // namespace

const view_desc_t set_output_view = {
    28,
    "set_output",
    set_output_create,
    ui_noop,
    ui_noop,
    set_output_on_select,
    nullptr,
    nullptr,
    nullptr,
    set_output_on_param_changed,
    set_output_on_name_changed,
    nullptr,
};
