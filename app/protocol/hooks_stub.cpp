// Stand-ins for what later parts of the program provide. Each is weak, so
// the real function replaces it as soon as it is linked in; each is deleted
// here once its owner has landed.
#include <cstdint>

#include "editors.h"
#include "lock_dialog.h"
#include "network.h"
#include "proto.h"
#include "set_sys.h"
#include "surface.h"

#define UI_STAND_IN __attribute__((weak))

// stand-in until the headphone popup lands
UI_STAND_IN void phones_popup_show() {}
UI_STAND_IN void phones_popup_hide() {}
UI_STAND_IN void phones_popup_set_pinned(bool) {}
UI_STAND_IN bool phones_popup_pinned() { return false; }

// stand-in until the channel editors land
UI_STAND_IN int edit_output_current_index() { return 0; }
UI_STAND_IN int edit_efx_current_index() { return 0; }
UI_STAND_IN int edit_dca_current_index() { return 0; }
UI_STAND_IN void edit_efx_on_panel_key(int) {}
UI_STAND_IN void edit_output_on_panel_key(int) {}
UI_STAND_IN void edit_output_stop_rta() {}

// stand-in until the password, lock and factory-reset dialogs land
UI_STAND_IN void lock_dialog_show(bool, bool) {}
UI_STAND_IN void lock_dialog_hide() {}
UI_STAND_IN bool lock_dialog_panel_locked() { return false; }
UI_STAND_IN void passwd_dialog_close() {}
UI_STAND_IN void reset_dialog_close() {}

// stand-in until the system settings page lands
UI_STAND_IN void set_sys_set_devname(const char *) {}
UI_STAND_IN void set_sys_set_fw_ver(const char *) {}

// stand-in until the network page lands
UI_STAND_IN void network_on_config(const char *, const char *) {}
UI_STAND_IN void network_on_ssid_list(const char *, int) {}
UI_STAND_IN void network_show_saved() {}
