// The settings frame with the edition's tabs, the system menu and its
// sub-pages, and the password, lock and factory-reset dialogs. Built once per
// edition (VX32-KTR too, for its lamp tab: the frame only there).
#include <string>
#include <string_view>
#include <vector>

#include "app_hooks.h"
#include "link.h"
#include "lock_dialog.h"
#include "mixing.h"
#include "param_store.h"
#include "preset.h"
#include "resdisk_lvgl.h"
#include "set_sys.h"
#include "setting.h"
#include "shots.h"
#include "surface.h"
#include "ui.h"
#include "view.h"

namespace {

// Start-up's root host with the settings frame open on its system page.
void open_settings(lv_obj_t *screen)
{
    param_store_reset();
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
    surface_goto_settings();
    lv_obj_update_layout(screen);
}

void sub_page(int menu_item) { lv_event_send(set_sys_state->menu_btns[menu_item], LV_EVENT_SHORT_CLICKED, nullptr); }

lv_obj_t *frame(lv_obj_t *s)
{
    open_settings(s);
    return nullptr;
}
lv_obj_t *network(lv_obj_t *s)
{
    open_settings(s);
    sub_page(0);
    return nullptr;
}
lv_obj_t *lock(lv_obj_t *s)
{
    open_settings(s);
    sub_page(2);
    return nullptr;
}
lv_obj_t *record(lv_obj_t *s)
{
    open_settings(s);
    sub_page(3);
    return nullptr;
}
lv_obj_t *phones(lv_obj_t *s)
{
    open_settings(s);
    sub_page(4);
    return nullptr;
}
lv_obj_t *language(lv_obj_t *s)
{
    open_settings(s);
    sub_page(5);
    ui_btngroup_select(set_sys_state->lang_group, set_sys_state->lang_btns[1]);
    lv_obj_clear_flag(set_sys_state->restart_notice, LV_OBJ_FLAG_HIDDEN);
    return nullptr;
}
lv_obj_t *version(lv_obj_t *s)
{
    open_settings(s);
    sub_page(6);
    set_sys_set_devname("FOH MIXER");
    set_sys_set_fw_ver("1.0.0");
    return nullptr;
}
lv_obj_t *input(lv_obj_t *s)
{
    open_settings(s);
    sub_page(7);
    return nullptr;
}
lv_obj_t *output(lv_obj_t *s)
{
    open_settings(s);
    sub_page(8);
    return nullptr;
}
lv_obj_t *passwd(lv_obj_t *s)
{
    open_settings(s);
    sub_page(2);
    passwd_dialog_show(set_sys_state->root);
    passwd_dialog_entry_apply(0, "1234");
    passwd_dialog_entry_apply(1, "abcdefgh");
    return nullptr;
}
lv_obj_t *lock_dialog_lock(lv_obj_t *s)
{
    open_settings(s);
    lock_dialog_show(true, false);
    lock_dialog_entry_apply("1234");
    return nullptr;
}
lv_obj_t *lock_dialog_unlock(lv_obj_t *s)
{
    open_settings(s);
    lock_dialog_show(false, false);
    return nullptr;
}
lv_obj_t *reset_ask(lv_obj_t *s)
{
    open_settings(s);
    reset_dialog_show(s);
    return nullptr;
}
lv_obj_t *reset_counting(lv_obj_t *s)
{
    open_settings(s);
    reset_dialog_show(s);
    lv_event_send(reset_dialog->ok, LV_EVENT_SHORT_CLICKED, nullptr);
    return nullptr;
}

struct reg_t {
    reg_t()
    {
        struct item_t {
            const char *name;
            lv_obj_t *(*build)(lv_obj_t *);
        };
        static const item_t k_items[] = {
            {"setting", frame},
            {"set_sys-network", network},
            {"set_sys-lock", lock},
            {"set_sys-record", record},
            {"set_sys-phones", phones},
            {"set_sys-language", language},
            {"set_sys-version", version},
            {"set_sys-input", input},
            {"set_sys-output", output},
            {"passwd_dialog", passwd},
            {"lock_dialog-lock", lock_dialog_lock},
            {"lock_dialog-unlock", lock_dialog_unlock},
            {"reset_dialog", reset_ask},
            {"reset_dialog-counting", reset_counting},
        };
        // VX32-KTR differs from NEXOR32 only in its tabs.
        const bool frame_only = std::string_view(UI_SHOTS_EDITION) == "VX32-KTR";
        static std::vector<std::string> names;
        names.reserve(std::size(k_items));
        for (const item_t &it : k_items) {
            if (frame_only && it.build != frame) continue;
            names.push_back(std::string(it.name) + "-" + UI_SHOTS_EDITION);
            shots_add({names.back().c_str(), it.build, 0});
        }
    }
} g_reg;

} // namespace
