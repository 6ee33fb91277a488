// The mixing screens as start-up shows them, every layer of the overview.
// Built once per edition (see CMakeLists.txt); names carry the edition.
#include <string>
#include <vector>

#include "app_hooks.h"
#include "edition.h"
#include "link.h"
#include "mixing.h"
#include "param_store.h"
#include "preset.h"
#include "resdisk_lvgl.h"
#include "shots.h"
#include "strip.h"
#include "surface.h"
#include "ui.h"
#include "view.h"

namespace {

// The root view host of start-up with home shown at a layer.
lv_obj_t *overview(lv_obj_t *screen, int layer)
{
    param_store_reset();
    // The console's defaults.
    std::vector<uint16_t> image(static_cast<size_t>(param_count()));
    preset_build_defaults(image.data(), param_count());
    for (int id = 0; id < param_count(); ++id) param_set_local(static_cast<uint16_t>(id), image[static_cast<size_t>(id)]);
    link_online = false;
    ui_current_layer = 0;
    view_register_all();
    res_init_builtin_images();
    lv_obj_t *root = view_host_create(screen);
    ui_style_box(root, 1280, 800, 4, LV_OPA_COVER, 0x1209, 0, 0);
    const int32_t home = 1;
    lv_obj_t *cont = view_container_create(root, &home, 1);
    lv_obj_set_size(cont, lv_pct(100), lv_pct(100));
    view_host_set_slots(root, &cont, 1);
    view_set_root(root);
    surface_goto_strip(0);
    if (layer > 0 && layer < strip_layer_count() && brief_cont_state) {
        ui_current_layer = layer;
        home_show(2, layer);
        brief_cont_show(3, -1);
    }
    return nullptr;
}

template <int L> lv_obj_t *layer_shot(lv_obj_t *screen) { return overview(screen, L); }

struct reg_t {
    reg_t()
    {
        static std::vector<std::string> names;
        lv_obj_t *(*const fns[])(lv_obj_t *) = {layer_shot<0>, layer_shot<1>, layer_shot<2>,
                                                layer_shot<3>, layer_shot<4>, layer_shot<5>};
        const int n = strip_layer_count() < 6 ? strip_layer_count() : 6;
        names.reserve(6);
        for (int l = 0; l < n; ++l) {
            names.push_back(std::string("overview-") + UI_SHOTS_EDITION + "-" + std::to_string(l + 1));
            shots_add({names.back().c_str(), fns[l], 0});
        }
    }
} g_reg;

} // namespace
