// Stand-ins for what later components provide: each is deleted here when
// its component lands (a second definition then fails the link). Screens
// stand in as descriptors that cannot be shown (no create).
#include "app_hooks.h"
#include "view.h"

void surface_leds_reset(void) {}
void surface_goto_media(int) {}

void edit_cont_set_link_icon(bool) {}

void media_set_log_level(int) {}

void bgcolor_popup_close(void) {}

#define UI_VIEW_STAND_IN(n) const view_desc_t n##_view = {0, #n}
UI_VIEW_STAND_IN(brief_fader);
UI_VIEW_STAND_IN(edit_cont);
UI_VIEW_STAND_IN(edit_input);
UI_VIEW_STAND_IN(edit_efx);
UI_VIEW_STAND_IN(edit_output);
UI_VIEW_STAND_IN(edit_dca);
UI_VIEW_STAND_IN(player);
UI_VIEW_STAND_IN(setting);
UI_VIEW_STAND_IN(set_scene);
UI_VIEW_STAND_IN(set_copy);
UI_VIEW_STAND_IN(set_mute_group);
UI_VIEW_STAND_IN(set_phantom_group);
UI_VIEW_STAND_IN(set_record);
UI_VIEW_STAND_IN(set_phones);
UI_VIEW_STAND_IN(set_monitor);
UI_VIEW_STAND_IN(network);
UI_VIEW_STAND_IN(signal);
UI_VIEW_STAND_IN(lamp);
UI_VIEW_STAND_IN(set_input);
UI_VIEW_STAND_IN(set_output);
UI_VIEW_STAND_IN(set_sys);
UI_VIEW_STAND_IN(factory_mode);
