// Stand-ins for what later components provide: each is deleted here when
// its component lands (a second definition then fails the link). Screens
// stand in as descriptors that cannot be shown (no create).
#include "app_hooks.h"
#include "view.h"

#define UI_VIEW_STAND_IN(n) const view_desc_t n##_view = {0, #n}
UI_VIEW_STAND_IN(setting);
UI_VIEW_STAND_IN(set_sys);
