// Stand-ins for what later parts of the program provide. Each is weak, so
// the real function replaces it as soon as it is linked in; each is deleted
// here once its owner has landed.
#include <cstdint>

#include "editors.h"
#include "proto.h"
#include "surface.h"

#define UI_STAND_IN __attribute__((weak))

// stand-in until the channel editors land
UI_STAND_IN void edit_efx_on_panel_key(int) {}
UI_STAND_IN void edit_output_on_panel_key(int) {}
