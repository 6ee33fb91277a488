// Stand-ins for what later parts of the program provide. Each is weak, so
// the real function replaces it as soon as it is linked in; each is deleted
// here once its owner has landed.
#include <cstdint>

#include "editors.h"
#include "lock_dialog.h"
#include "proto.h"
#include "set_sys.h"
#include "surface.h"

#define UI_STAND_IN __attribute__((weak))

// stand-in until the channel editors land
UI_STAND_IN void edit_efx_on_panel_key(int) {}
UI_STAND_IN void edit_output_on_panel_key(int) {}

// stand-in until the password, lock and factory-reset dialogs land
UI_STAND_IN void lock_dialog_show(bool, bool) {}
UI_STAND_IN void lock_dialog_hide() {}
UI_STAND_IN bool lock_dialog_panel_locked() { return false; }
UI_STAND_IN void passwd_dialog_close() {}
UI_STAND_IN void reset_dialog_close() {}

// stand-in until the system settings page lands
UI_STAND_IN void set_sys_set_devname(const char *) {}
UI_STAND_IN void set_sys_set_fw_ver(const char *) {}
