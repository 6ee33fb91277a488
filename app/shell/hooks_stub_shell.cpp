// Stand-ins for what later components provide: each is deleted here when
// its component lands (a second definition then fails the link). Screens
// stand in as descriptors that cannot be shown (no create).
#include "app_hooks.h"
#include "player.h"
#include "view.h"

int player_get_source() { return 0; }
void player_on_usb_plug_in() {}
void player_on_usb_pull_out() {}
void player_on_play_device(uint8_t) {}
void player_on_record_state(uint8_t) {}
void player_on_bt_state(bool, bool) {}
void player_on_play_status(uint16_t, uint16_t, uint8_t, uint8_t, uint8_t, bool) {}
void player_on_play_time(uint8_t, uint8_t, uint8_t, uint32_t, uint32_t) {}
void player_on_play_state(const uint8_t *) {}
void player_on_scan_item(const media_node_t *, const char *, uint32_t, uint16_t, bool) {}
void player_on_scan_done(uint32_t, int) {}

#define UI_VIEW_STAND_IN(n) const view_desc_t n##_view = {0, #n}
UI_VIEW_STAND_IN(player);
UI_VIEW_STAND_IN(set_scene);
UI_VIEW_STAND_IN(set_copy);
UI_VIEW_STAND_IN(set_mute_group);
UI_VIEW_STAND_IN(set_phantom_group);
UI_VIEW_STAND_IN(set_record);
UI_VIEW_STAND_IN(set_phones);
UI_VIEW_STAND_IN(set_monitor);
UI_VIEW_STAND_IN(network);
UI_VIEW_STAND_IN(signal);
UI_VIEW_STAND_IN(set_input);
UI_VIEW_STAND_IN(set_output);
UI_VIEW_STAND_IN(factory_mode);
