// What the protocol layer reports upward, and who hears it.
#include "program/program.h"
#include "protocol/panel.h"
#include "protocol/proto_ui.h"
#include "shell/app.h"
#include "shell/view.h"
#include "surface/surface.h"
#include "views/dialogs/lock_dialog.h"
#include "views/dialogs/model_notice.h"
#include "views/mixing/nav.h"
#include "views/setup/network.h"
#include "views/setup/set_scene.h"
#include "views/setup/set_sys.h"

namespace {

// The shell-side hooks the protocol layer calls: whether a view is shown, parameter, name and
// scene-name queries, parameter and meter notices, and waking the app.
constexpr proto_shell_hooks_t k_shell_hooks = {
    .view_shown = view_any_shown,
    .view_param = view_console_param,
    .view_name = view_console_name,
    .view_scene_name = view_console_scene_name,
    .notify_param = view_notify_param,
    .notify_meter = view_notify_meter,
    .wake = app_wake,
};

// Hooks to particular screens: lock dialog, network page, system page fields, scene key lock,
// dialog closes and the model notice.
constexpr proto_screen_hooks_t k_screen_hooks = {
    .lock_show = lock_dialog_show,
    .lock_hide = lock_dialog_hide,
    .network_config = network_on_config,
    .network_saved = network_show_saved,
    .network_ssid_list = network_on_ssid_list,
    .devname = set_sys_set_devname,
    .fw_ver = set_sys_set_fw_ver,
    .scene_key_lock = set_scene_set_key_lock,
    .passwd_close = passwd_dialog_close,
    .reset_close = reset_dialog_close,
    .model_notice = model_notice_show,
};

} // namespace

void program_wire_protocol(void)
{
    // Both hook records are namespace-scope constants, so the pointers stay valid for the whole
    // run.
    proto_set_shell_hooks(&k_shell_hooks);
    proto_set_screen_hooks(&k_screen_hooks);
    // The control-surface controller hears the panel and moves the screens.
    panel_set_callbacks(&surface_panel_callbacks);
    // The surface controller's navigation hooks, registered alongside the panel callbacks.
    surface_nav_set_hooks(&surface_nav_hooks);
}
