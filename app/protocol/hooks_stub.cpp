// Stand-ins for what later parts of the program provide. Each is weak, so
// the real function replaces it as soon as it is linked in; each is deleted
// here once its owner has landed.
#include <cstdint>

#include "lock_dialog.h"
#include "network.h"
#include "proto.h"
#include "set_scene.h"
#include "set_sys.h"
#include "surface.h"

#define UI_STAND_IN __attribute__((weak))

// stand-in until the control-surface link lands
UI_STAND_IN void surface_schedule_led_update(uint16_t) {}
UI_STAND_IN int surface_fader_slot_of_param(uint16_t) { return -1; }
UI_STAND_IN void surface_key_event(uint16_t) {}
UI_STAND_IN void surface_fader_event(int, uint16_t) {}
UI_STAND_IN void surface_encoder_event(int, int16_t) {}
UI_STAND_IN void surface_mirror_led(uint16_t) {}
UI_STAND_IN void surface_leds_refresh_all() {}
UI_STAND_IN void surface_faders_refresh() {}
UI_STAND_IN int surface_layer;

// stand-in until the password, lock and factory-reset dialogs land
UI_STAND_IN void lock_dialog_show(bool, bool) {}
UI_STAND_IN void lock_dialog_hide() {}
UI_STAND_IN bool lock_dialog_panel_locked() { return false; }
UI_STAND_IN void passwd_dialog_close() {}
UI_STAND_IN void reset_dialog_close() {}

// stand-in until the system settings page lands
UI_STAND_IN void set_sys_set_devname(const char *) {}
UI_STAND_IN void set_sys_set_fw_ver(const char *) {}

// stand-in until the scene page lands
UI_STAND_IN void set_scene_set_key_lock(bool) {}

// stand-in until the network page lands
UI_STAND_IN void network_on_config(const char *, const char *) {}
UI_STAND_IN void network_on_ssid_list(const char *, int) {}
UI_STAND_IN void network_show_saved() {}

// stand-in until the channel copy engine lands
UI_STAND_IN bool copy_busy = false;
