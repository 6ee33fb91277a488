// The lamp page, in the editions that have a lamp.
#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "shots.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

lv_obj_t *lamp_shot(lv_obj_t *screen)
{
    param_store_reset();
    param_set_local(5198, 1);
    param_set_local(5199, 9);
    view_register_all();
    lv_obj_t *root = view_host_create(screen);
    ui_style_box(root, 1000, 640, 4, LV_OPA_COVER, 0x2125, 0, 0); // the settings page behind it
    static const view_id_t id = VIEW_LAMP;
    lv_obj_t *cont = view_container_create(root, &id, 1);
    lv_obj_set_size(cont, lv_pct(100), lv_pct(100));
    view_host_set_slots(root, &cont, 1);
    view_set_root(root);
    view_show(id, VIEW_NO_ARG);
    return root;
}

struct reg_t {
    reg_t()
    {
        if (g_edition.lamp_brightness_id) shots_add({"lamp", lamp_shot, 0});
    }
} g_reg;

} // namespace
