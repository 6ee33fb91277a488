// The input channel editor, every page, as the editor container shows it
// (its header above left out). Names carry the edition.
#include <string>

#include "views/screens.h"
#include "views/editors/edit_input.h"
#include "protocol/edition.h"
#include "resdisk_lvgl.h"
#include "shots.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

lv_obj_t *editor(lv_obj_t *screen, int page)
{
    shots_console_defaults();
    view_register_all();
    res_init_builtin_images();
    // The host is built here by hand rather than through shots_view_host, without calling
    // program_wire.
    lv_obj_t *root = view_host_create(screen);
    // The host is 1280 x 720, not the full 1280 x 800 screen.
    ui_style_box(root, 1280, 720, 0, LV_OPA_COVER, k_shots_screen_bg, 0, 0);
    const view_id_t id = VIEW_EDIT_INPUT;
    lv_obj_t *cont = view_container_create(root, &id, 1);
    lv_obj_set_size(cont, lv_pct(100), lv_pct(100));
    view_host_set_slots(root, &cont, 1);
    view_set_root(root);
    view_show(VIEW_EDIT_INPUT, 0);
    edit_input_state_t *st = edit_input_state;
    if (st) {
        // Pages are switched only when the editor's state exists; the bank page also presses the
        // fader button.
        edit_input_show_tab(st, page);
        if (page == EDIT_INPUT_BANK) {
            lv_event_send(st->fader_btn, LV_EVENT_SHORT_CLICKED, nullptr);
        }
    }
    // Returning the root makes the saved picture the root's area rather than the whole screen.
    return root;
}

template <int P> lv_obj_t *page_shot(lv_obj_t *screen) { return editor(screen, P); }

struct reg_t {
    reg_t()
    {
        static const char *const pages[] = {"main", "eq", "gate", "comp", "bank", "confirm"};
        lv_obj_t *(*const fns[])(lv_obj_t *) = {page_shot<0>, page_shot<1>, page_shot<2>,
                                                page_shot<3>, page_shot<4>, page_shot<5>};
        // Names take the form edit_input-<model name>-<page>, where the page name at position p
        // goes with page_shot<p>.
        for (int p = 0; p < 6; ++p) shots_add_named(std::string("edit_input-") + g_edition.model_name + "-" + pages[p], fns[p]);
    }
} g_reg;

} // namespace
