// Media player and recorder page ("player"): the media source, the USB
// disk's folders and files with their cache "playlist.json", transport,
// recorder and Bluetooth. The media link calls its hooks without an object,
// so the page's state is also reachable program-wide.
#pragma once
#include <cstdint>

#include "lvgl.h"

struct media_node_t;

// One media source of the dropdown. type: the source code in the low byte
// (2 player, 5 recorder, 6 Bluetooth, 9 USB audio, 10 digital input), a
// digital input's sub-index in bits 8..15.
struct player_source_t {
    const char *label;
    int type;
    lv_obj_t *panel; // null until the page is built
};

enum player_panel_t {
    PLAYER_PANEL_PLAYER,
    PLAYER_PANEL_RECORDER,
    PLAYER_PANEL_BT,
    PLAYER_PANEL_OPTICAL,
    PLAYER_PANEL_COAX,
    PLAYER_PANELS
};
enum player_button_t { PLAYER_BACK, PLAYER_PG_UP, PLAYER_PG_DN, PLAYER_REPEAT, PLAYER_BUTTONS };

struct player_state_t {
    lv_obj_t *root;
    lv_obj_t *notice; // covers the page while another client holds the unit
    lv_obj_t *stack, *panels[PLAYER_PANELS];
    lv_obj_t *dropdown;
    // Player panel.
    lv_obj_t *buttons[PLAYER_BUTTONS], *button_labels[PLAYER_BUTTONS], *repeat_img;
    lv_obj_t *path, *found, *total, *counters, *refresh, *refresh_img;
    lv_timer_t *spin_timer;
    int32_t angle;                      // of the refresh picture, 0.1 degree
    lv_obj_t *folders, *files, *cached; // the shown and the hidden folder list swap roles
    lv_obj_t *disc, *current, *songs, *format, *elapsed, *total_time, *progress;
    lv_obj_t *prev, *play, *next;
    // Recorder and Bluetooth panels.
    lv_obj_t *rec_state, *rec_time, *rec_button, *rec_label;
    lv_obj_t *bt_label, *bt_prev, *bt_play, *bt_next;

    bool playing;
    uint16_t song_count, current_song;
    uint32_t playing_id; // 0: none
    bool force_reselect;
    uint8_t minutes, seconds, total_minutes, total_seconds;
    uint32_t cached_count;
    bool browsing;
    lv_timer_t *browse_timer;
    uint32_t pending_id;
    lv_timer_t *play_timer;
    int32_t folder_files; // files of the folder being scanned
    int format_shown;     // -1: none yet
    const char *repeat_src;
    // A cached tree is shown only after a short scan found the same first
    // files on the disk: another disk may hold as many songs.
    bool verifying;
    uint32_t verified; // files found equal to the cache so far
    bool rescan;       // the refresh button asks for a scan whatever the count
};

extern player_state_t *player_state;

// The edition's sources, in dropdown order.
player_source_t *player_sources(int *count);
// Source type of the panel the page shows; 0 when none.
int player_get_source();
// Where the cache lives ("playlist.json" in the working folder); tests move it.
void player_set_cache_path(const char *path);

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
