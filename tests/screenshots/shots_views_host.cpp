// The set-up the screens' pictures share: the console's defaults and a root
// view host as start-up makes it.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "views/screens.h"
#include "protocol/edition.h"
#include "protocol/link.h"
#include "views/mixing/mixing.h"
#include "protocol/param_store.h"
#include "program/program.h"
#include "protocol/preset.h"
#include "resdisk_lvgl.h"
#include "shots.h"
#include "base/ui.h"
#include "shell/view.h"

void shots_console_defaults()
{
    // The store is reset first, then the defaults image is built in a buffer of param_count()
    // entries.
    param_store_reset();
    std::vector<uint16_t> image(static_cast<size_t>(param_count()));
    preset_build_defaults(image.data(), param_count());
    // Every parameter id gets its default through param_set_local.
    for (int id = 0; id < param_count(); ++id) param_set_local(static_cast<uint16_t>(id), image[static_cast<size_t>(id)]);
    link_online = false;
}

lv_obj_t *shots_view_host(lv_obj_t *screen, const view_id_t *ids, uint32_t n, lv_obj_t **cont)
{
    program_wire();
    view_register_all();
    res_init_builtin_images();
    lv_obj_t *root = view_host_create(screen);
    // The root covers the whole 1280 x 800 screen on the start-up background colour.
    ui_style_box(root, 1280, 800, 4, LV_OPA_COVER, k_shots_screen_bg, 0, 0);
    lv_obj_t *c = view_container_create(root, ids, n);
    lv_obj_set_size(c, lv_pct(100), lv_pct(100));
    // The one container is the host's only slot.
    view_host_set_slots(root, &c, 1);
    view_set_root(root);
    // cont is optional, and only a non-null pointer receives the container.
    if (cont) *cont = c;
    return root;
}

void shots_start_up(lv_obj_t *screen)
{
    shots_console_defaults();
    // The layer is reset to 0 before the home view is built.
    ui_current_layer = 0;
    const view_id_t home = VIEW_HOME;
    shots_view_host(screen, &home, 1);
}

void shots_add_named(std::string name, lv_obj_t *(*build)(lv_obj_t *), int margin)
{
    // shots_add keeps the pointer.
    static std::deque<std::string> names;
    // A deque does not move its existing strings when it grows at the back, so each c_str pointer
    // given to shots_add stays valid for the whole run.
    names.push_back(std::move(name));
    shots_add({names.back().c_str(), build, margin});
}

void shots_add_edition(const char *name, lv_obj_t *(*build)(lv_obj_t *), int margin)
{
    // For example, "phones_popup" becomes "phones_popup-" followed by the model name.
    shots_add_named(std::string(name) + "-" + g_edition.model_name, build, margin);
}
