// The scene page and the copy page as the settings page shows them (in the
// right column, under no title bar), and copy mode's badge. Names carry the
// edition.
#include <string>

#include "views/screens.h"
#include "views/setup/copy_mode.h"
#include "protocol/edition.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "resdisk_lvgl.h"
#include "views/setup/set_copy.h"
#include "views/setup/set_scene.h"
#include "shots.h"
#include "protocol/strip.h"
#include "surface/surface.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

// The same colour value the lamp shot uses for its settings backdrop.
constexpr uint16_t settings_bg = 0x2125;

// A view host the size of the settings page's right column showing one page.
lv_obj_t *page_in_column(lv_obj_t *screen, const char *name)
{
    // The link is marked offline and LEDs are reset before the views are built.
    link_online = false;
    view_register_all();
    res_init_builtin_images();
    surface_leds_reset();
    ui_style_box(screen, 1280, 800, 0, LV_OPA_COVER, settings_bg, 0, 0);
    lv_obj_t *root = view_host_create(screen);
    // 1050 by 792, aligned right with a 4 px inset. Centred on the 800 px screen, that leaves (800
    // - 792) / 2 = 4 px above and below, matching the right margin.
    ui_style_box(root, 1050, 792, 0, LV_OPA_COVER, settings_bg, 0, 0);
    lv_obj_align(root, LV_ALIGN_RIGHT_MID, -4, 0);
    const view_id_t id = view_id_by_name(name);
    lv_obj_t *cont = view_container_create(root, &id, 1);
    lv_obj_set_size(cont, lv_pct(100), lv_pct(100));
    view_host_set_slots(root, &cont, 1);
    view_set_root(root);
    // The busy indicator is created before the page is shown.
    ui_busy_create();
    view_show(id, 0);
    return root;
}

lv_obj_t *scene_page(lv_obj_t *screen)
{
    // Twelve names for scenes 1 to 12 (names[n - 1]). Entries 8 and 10 are empty, so two slots
    // have no name. The store is reset first, so nothing from an earlier shot remains.
    static const char *const names[] = {"Sound check", "Act 1", "Act 2",     "Encore", "Speech", "Band full",
                                        "Choir",       "",      "Late show", "",       "Monday", "Default"};
    param_store_reset();
    for (int n = 1; n <= 12; ++n) param_store_scene_name(n, names[n - 1], 31);
    param_set_local(g_edition.current_scene_id, 3);
    set_scene_set_key_lock(true);
    return page_in_column(screen, "set_scene");
}

lv_obj_t *copy_page(lv_obj_t *screen)
{
    param_store_reset();
    lv_obj_t *root = page_in_column(screen, "set_copy");
    set_copy_state_t *st = set_copy_state;
    // Without a page state, the root is still returned with the page untouched.
    if (!st) return root;
    // The first panel gets source item 2 and targets 4, 5 and 9 checked; the second panel gets
    // target 1. The status text shows a copy in progress.
    lv_dropdown_set_selected(st->panels[0].source, 2);
    for (int i : {4, 5, 9}) lv_obj_add_state(st->panels[0].targets[i], LV_STATE_CHECKED);
    lv_obj_add_state(st->panels[1].targets[1], LV_STATE_CHECKED);
    lv_label_set_text(st->panels[0].status, "COPYING...");
    return root;
}

lv_obj_t *copy_badge(lv_obj_t *screen)
{
    param_store_reset();
    ui_style_box(screen, 1280, 800, 0, LV_OPA_COVER, settings_bg, 0, 0);
    // Enters copy mode for input strip 2. The badge itself is returned as the shot's object.
    copy_mode_enter(STRIP_INPUT, 2);
    return copy_mode_badge();
}

struct reg_t {
    reg_t()
    {
        shots_add_edition("set_scene", scene_page);
        shots_add_edition("set_copy", copy_page);
        shots_add_edition("copy_badge", copy_badge, 24);
    }
} g_reg;

} // namespace
