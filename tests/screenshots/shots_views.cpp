// The mixing screens as start-up shows them, every layer of the overview.
// Built once per edition (see CMakeLists.txt); names carry the edition.
#include <string>

#include "protocol/edition.h"
#include "views/mixing/mixing.h"
#include "shots.h"
#include "protocol/strip.h"
#include "surface/surface.h"

namespace {

// The root view host of start-up with home shown at a layer.
lv_obj_t *overview(lv_obj_t *screen, int layer)
{
    shots_start_up(screen);
    surface_goto_strip(0);
    if (layer > 0 && layer < strip_layer_count() && brief_cont_state) {
        ui_current_layer = layer;
        home_show(VIEW_BRIEF_CONT, layer);
        brief_cont_show(VIEW_BRIEF_CHANNEL, -1);
    }
    return nullptr;
}

template <int L> lv_obj_t *layer_shot(lv_obj_t *screen) { return overview(screen, L); }

struct reg_t {
    reg_t()
    {
        lv_obj_t *(*const fns[])(lv_obj_t *) = {layer_shot<0>, layer_shot<1>, layer_shot<2>,
                                                layer_shot<3>, layer_shot<4>, layer_shot<5>};
        const int n = strip_layer_count() < 6 ? strip_layer_count() : 6;
        for (int l = 0; l < n; ++l)
            shots_add_named(std::string("overview-") + g_edition.model_name + "-" + std::to_string(l + 1), fns[l]);
    }
} g_reg;

} // namespace
