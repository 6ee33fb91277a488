// The settings frame with the edition's tabs, the system menu and its
// sub-pages, and the password, lock and factory-reset dialogs. Drawn once per
// edition (VX32-KTR too, for its lamp tab: the frame only there).
#include <string>
#include <string_view>

#include "views/screens.h"
#include "protocol/edition.h"
#include "views/dialogs/lock_dialog.h"
#include "views/mixing/mixing.h"
#include "views/setup/set_sys.h"
#include "views/setup/setting.h"
#include "shots.h"
#include "surface/surface.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

// Start-up's root host with the settings frame open on its system page.
void open_settings(lv_obj_t *screen)
{
    shots_start_up(screen);
    surface_goto_settings();
    lv_obj_update_layout(screen);
}

void sub_page(int menu_item) { lv_event_send(set_sys_state->menu_btns[menu_item], LV_EVENT_SHORT_CLICKED, nullptr); }

lv_obj_t *frame(lv_obj_t *s)
{
    open_settings(s);
    return nullptr;
}
// The system page with its menu item picked.
template <int Item> lv_obj_t *menu_item(lv_obj_t *s)
{
    open_settings(s);
    sub_page(Item);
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
    lock_dialog_show(true);
    lock_dialog_entry_apply("1234");
    return nullptr;
}
lv_obj_t *lock_dialog_unlock(lv_obj_t *s)
{
    open_settings(s);
    lock_dialog_show(false);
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
            {"set_sys-network", menu_item<0>},
            {"set_sys-lock", menu_item<2>},
            {"set_sys-record", menu_item<3>},
            {"set_sys-phones", menu_item<4>},
            {"set_sys-language", language},
            {"set_sys-version", version},
            {"set_sys-input", menu_item<7>},
            {"set_sys-output", menu_item<8>},
            {"passwd_dialog", passwd},
            {"lock_dialog-lock", lock_dialog_lock},
            {"lock_dialog-unlock", lock_dialog_unlock},
            {"reset_dialog", reset_ask},
            {"reset_dialog-counting", reset_counting},
        };
        // VX32-KTR differs from NEXOR32 only in its tabs.
        const bool frame_only = std::string_view(g_edition.model_name) == "VX32-KTR";
        for (const item_t &it : k_items)
            if (!frame_only || it.build == frame) shots_add_edition(it.name, it.build);
    }
} g_reg;

} // namespace
