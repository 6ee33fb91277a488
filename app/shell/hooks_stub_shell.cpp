// Stand-ins for functions of components that are not built yet. They are
// weak, so the real function replaces its stand-in as soon as it is linked
// in; each is deleted here once its component has landed.
#include "app_hooks.h"

#define UI_STAND_IN __attribute__((weak))

UI_STAND_IN void preset_file_sync(const char *) {}
UI_STAND_IN bool link_wait_datacenter(void) { return false; }
UI_STAND_IN void media_set_log_level(int) {}
