// Media player and recorder page. Stand-ins in app/shell/hooks_stub_shell.cpp
// until the page lands.
#pragma once
#include <cstdint>

struct media_node_t;

// Source type of the panel the page shows; 0 when none.
int player_get_source();

// The media link's hooks.
void player_on_usb_plug_in();
void player_on_usb_pull_out();
void player_on_play_device(uint8_t source);
void player_on_record_state(uint8_t state);
void player_on_bt_state(bool connected, bool playing);
void player_on_play_status(uint16_t songs, uint16_t current, uint8_t minutes, uint8_t seconds, uint8_t format, bool repeat_one);
void player_on_play_time(uint8_t seconds, uint8_t total_minutes, uint8_t total_seconds, uint32_t a, uint32_t file_id);
void player_on_play_state(const uint8_t *status);
void player_on_scan_item(const media_node_t *folder, const char *name, uint32_t id, uint16_t item, bool new_folder);
void player_on_scan_done(uint32_t found, int code);
