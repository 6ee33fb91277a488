// The mixing screens as start-up shows them, every layer of the overview.
// Built once per edition (see CMakeLists.txt); names carry the edition.
#include <cstring>
#include <string>

#include "base/fonts.h"
#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "views/mixing/mixing.h"
#include "shots.h"
#include "protocol/strip.h"
#include "shell/view.h"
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

// The console names a strip.
void console_names(int type, int index, const char *name)
{
    const int pos = strip_position(type, index);
    param_store_strip_name(pos, name, std::strlen(name));
    view_console_name(static_cast<uint8_t>(pos), param_strip_name_slot(pos));
}

// Users' names in German, Greek and Chinese on the cards of the first stereo
// pair's layer, the pair picked (the bus-send selector's title), AUX1's name
// on the selector's first item.
lv_obj_t *names_shot(lv_obj_t *screen)
{
    shots_start_up(screen);
    int pair = -1;
    for (int i = 0; i < strip_layout().family->inputs && pair < 0; ++i)
        if (strip_exists(STRIP_INPUT, i) && strip_is_stereo_left(STRIP_INPUT, i)) pair = i;
    if (pair < 0) return nullptr;
    console_names(STRIP_INPUT, pair, "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1");
    const char *names[] = {
        "\xC3\x84rger",
        "\xE6\xB7\xB1\xE5\xB1\x82\xE7\x9B\xAE\xE5\xBD\x95",
        "Gr\xC3\xB6\xC3\x9F"
        "e",
        "\xCE\xA6\xCF\x89\xCE\xBD\xCE\xAE \xE4\xBA\xBA\xE5\xA3\xB0",
        "\xE9\xBC\x93\xE7\xBB\x84\xE5\xB7\xA6",
    };
    const int layer = strip_layer_of_position(strip_position(STRIP_INPUT, pair));
    int type = 0, index = 0, n = 0;
    for (int i = 0; strip_layer_entry(layer, i, &type, &index) && n < 5; ++i)
        if (!(type == STRIP_INPUT && index == pair) && !strip_is_stereo_right(type, index))
            console_names(type, index, names[n++]);
    console_names(STRIP_OUTPUT, 0, names[4]);
    surface_goto_strip(strip_position(STRIP_INPUT, pair));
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
        shots_add_named(std::string("overview-names-") + g_edition.model_name, names_shot);
    }
} g_reg;

} // namespace
