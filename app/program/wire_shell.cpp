// What the shell and the widgets report upward, and who hears it: the
// screens the view manager shows, and the screens' parts of link state and
// navigation.
#include "program/program.h"
#include "protocol/media.h"
#include "shell/app.h"
#include "shell/discover_dialog.h"
#include "shell/view.h"
#include "surface/surface.h"
#include "views/mixing/mixing.h"
#include "views/mixing/player.h"
#include "views/dialogs/lock_dialog.h"
#include "views/screens.h"
#include "widgets/navbar.h"

namespace {

// Each screen's descriptor with its view id under id_24ch and id_32ch; lamp_view has VIEW_NONE
// under id_24ch, and the input, output, system and factory pages take separate ids in the two
// columns.
const view_reg_t k_screens[] = {
    {.desc = &home_view, .id_24ch = VIEW_HOME, .id_32ch = VIEW_HOME},
    {.desc = &brief_cont_view, .id_24ch = VIEW_BRIEF_CONT, .id_32ch = VIEW_BRIEF_CONT},
    {.desc = &brief_channel_view, .id_24ch = VIEW_BRIEF_CHANNEL, .id_32ch = VIEW_BRIEF_CHANNEL},
    {.desc = &brief_fader_view, .id_24ch = VIEW_BRIEF_FADER, .id_32ch = VIEW_BRIEF_FADER},
    {.desc = &edit_cont_view, .id_24ch = VIEW_EDIT_CONT, .id_32ch = VIEW_EDIT_CONT},
    {.desc = &edit_input_view, .id_24ch = VIEW_EDIT_INPUT, .id_32ch = VIEW_EDIT_INPUT},
    {.desc = &edit_efx_view, .id_24ch = VIEW_EDIT_EFX, .id_32ch = VIEW_EDIT_EFX},
    {.desc = &edit_output_view, .id_24ch = VIEW_EDIT_OUTPUT, .id_32ch = VIEW_EDIT_OUTPUT},
    {.desc = &edit_dca_view, .id_24ch = VIEW_EDIT_DCA, .id_32ch = VIEW_EDIT_DCA},
    {.desc = &player_view, .id_24ch = VIEW_PLAYER, .id_32ch = VIEW_PLAYER},
    {.desc = &setting_view, .id_24ch = VIEW_SETTING, .id_32ch = VIEW_SETTING},
    {.desc = &set_scene_view, .id_24ch = VIEW_SET_SCENE, .id_32ch = VIEW_SET_SCENE},
    {.desc = &set_copy_view, .id_24ch = VIEW_SET_COPY, .id_32ch = VIEW_SET_COPY},
    {.desc = &set_mute_group_view, .id_24ch = VIEW_SET_MUTE_GROUP, .id_32ch = VIEW_SET_MUTE_GROUP},
    {.desc = &set_phantom_group_view, .id_24ch = VIEW_SET_PHANTOM_GROUP, .id_32ch = VIEW_SET_PHANTOM_GROUP},
    {.desc = &set_record_view, .id_24ch = VIEW_SET_RECORD, .id_32ch = VIEW_SET_RECORD},
    {.desc = &set_phones_view, .id_24ch = VIEW_SET_PHONES, .id_32ch = VIEW_SET_PHONES},
    {.desc = &set_monitor_view, .id_24ch = VIEW_SET_MONITOR, .id_32ch = VIEW_SET_MONITOR},
    {.desc = &network_view, .id_24ch = VIEW_NETWORK, .id_32ch = VIEW_NETWORK},
    {.desc = &signal_view, .id_24ch = VIEW_SIGNAL, .id_32ch = VIEW_SIGNAL},
    {.desc = &lamp_view, .id_24ch = VIEW_NONE, .id_32ch = VIEW_LAMP},
    {.desc = &set_input_view, .id_24ch = VIEW_SET_INPUT, .id_32ch = VIEW_SET_INPUT_32CH},
    {.desc = &set_output_view, .id_24ch = VIEW_SET_OUTPUT, .id_32ch = VIEW_SET_OUTPUT_32CH},
    {.desc = &set_sys_view, .id_24ch = VIEW_SET_SYS, .id_32ch = VIEW_SET_SYS_32CH},
    {.desc = &factory_mode_view, .id_24ch = VIEW_FACTORY_MODE, .id_32ch = VIEW_FACTORY_MODE_32CH},
};

// The link state is shown on both control pages, so each gets the same online flag.
void set_link_icons(bool online)
{
    brief_cont_set_link_icon(online);
    edit_cont_set_link_icon(online);
}

// Only the link-icon callback is filled; the other members are left value-initialised.
const app_callbacks_t k_app = {
    .link_icon = set_link_icons,
};

// What the screens open over themselves. A factory reset already asked for
// keeps its progress.
void close_screen_popups()
{
    bgcolor_popup_close();
    passwd_dialog_close();
    // A reset dialog whose timer already runs is left open so its progress continues.
    if (reset_dialog && !reset_dialog->timer) reset_dialog_close();
}

// Popups close through close_screen_popups; strip names go to the send-select handler.
const view_callbacks_t k_views = {
    .close_popups = close_screen_popups,
    .strip_name = sendsel_on_strip_name,
};

// The navbar's device-list button opens the discovery dialog.
const navbar_callbacks_t k_navbar = {
    .open_device_list = discover_open_dialog,
};

// What the media link reports reaches the player page.
const media_callbacks_t k_player = {
    .usb_disk_plugged = player_on_usb_plug_in,
    .usb_disk_pulled = player_on_usb_pull_out,
    .usb_audio_plugged = ui_noop<>,
    .usb_audio_pulled = ui_noop<>,
    .source_changed = player_on_play_device,
    .play_state_changed = player_on_record_state,
    .bt_state = player_on_bt_state,
    .track_info = player_on_play_status,
    .progress = player_on_play_time,
    .raw_status = player_on_play_state,
    .file_found = player_on_scan_item,
    .scan_done = player_on_scan_done,
    .now_playing = ui_noop<const char *, uint32_t, uint16_t>,
};

} // namespace

void program_wire_shell(void)
{
    // The count comes from the array's size, so adding a row needs no other change.
    view_set_screens(k_screens, sizeof k_screens / sizeof k_screens[0]);
    view_set_callbacks(&k_views);
    app_set_callbacks(&k_app);
    navbar_set_callbacks(&k_navbar);
    // Every record passed here is a namespace-scope constant, so the stored pointers outlive the
    // registration.
    media_set_callbacks(&k_player);
}
