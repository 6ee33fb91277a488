// Stand-ins for what later parts of the program provide. Each is weak, so
// the real function replaces it as soon as it is linked in; each is deleted
// here once its owner has landed.
#include <cstdint>

#include "editors.h"
#include "proto.h"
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
