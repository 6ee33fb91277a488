// Stand-ins for what later parts of the program provide. Each is weak, so
// the real function replaces it as soon as it is linked in; each is deleted
// here once its owner has landed.
#include <cstdint>

#include "copy_mode.h"
#include "editors.h"
#include "lock_dialog.h"
#include "proto.h"
#include "set_scene.h"
#include "set_sys.h"
#include "surface.h"

#ifdef _WIN32
// PE objects cannot offer weak definitions to the linker: there a stand-in
// left beside its real function fails the link.
#define UI_STAND_IN
#else
#define UI_STAND_IN __attribute__((weak))
#endif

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

// stand-in until the scene page lands
UI_STAND_IN void set_scene_set_key_lock(bool) {}
UI_STAND_IN bool set_scene_key_recall(int) { return false; }
UI_STAND_IN bool set_scene_key_save(int) { return false; }
UI_STAND_IN bool set_scene_key_locked() { return false; }

// stand-in until the channel copy engine lands
UI_STAND_IN bool copy_busy = false;
UI_STAND_IN void copy_channel_input(uint8_t, uint8_t) {}
UI_STAND_IN void copy_channel_output(uint8_t, uint8_t) {}
UI_STAND_IN void copy_channel_fx(uint8_t, uint8_t) {}
UI_STAND_IN void copy_mode_enter(int, int) {}
UI_STAND_IN void copy_mode_source(int *type, int *index) { *type = 0, *index = -1; }
UI_STAND_IN void copy_mode_paste(int, int) {}
UI_STAND_IN void copy_mode_cancel() {}
UI_STAND_IN void copy_mode_stereo_refused() {}
