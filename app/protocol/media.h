// The media-player link: the console's player and recorder are driven with
// command-114 requests, their state is tracked from command-113 status
// frames, and the USB scanner walks the disk's folders over the same link.
// UI thread only.
#pragma once
#include <cstdint>

struct fifo_t;

// One request item on the wire: value low byte first, then the tag.
struct media_item_t {
    uint8_t value_lo, value_hi, tag;
};
static_assert(sizeof(media_item_t) == 3);

constexpr media_item_t media_item(uint16_t value, uint8_t tag)
{
    return {.value_lo = static_cast<uint8_t>(value), .value_hi = static_cast<uint8_t>(value >> 8), .tag = tag};
}

constexpr int MEDIA_NAME_MAX = 126; // bytes of a name, NUL not counted
constexpr int MEDIA_LISTING_FIFO = 512;
constexpr int MEDIA_RECORD_MAX = 256;  // a longer record is never waited for
constexpr int MEDIA_RECORD_MIN_N = 10; // the fixed fields up to the id
constexpr int MEDIA_STATUS_FRAME = 17;

// Status byte 3 values with bit 7 set.
constexpr uint8_t MEDIA_STATUS_PROGRESS = 0x80;
constexpr uint8_t MEDIA_STATUS_LISTING = 0x82;
constexpr uint8_t MEDIA_LISTING_START = 0xAA;

enum media_source_t : uint8_t {
    MEDIA_SOURCE_NONE = 0,
    MEDIA_SOURCE_PLAYER = 2,
    MEDIA_SOURCE_RECORDER = 5,
    MEDIA_SOURCE_BLUETOOTH = 6,
};
enum : uint8_t { MEDIA_DEVICE_USB_DISK = 2, MEDIA_DEVICE_USB_AUDIO = 4 };
enum : uint8_t { MEDIA_PLAY_IDLE = 1, MEDIA_PLAY_PLAYING = 2, MEDIA_PLAY_RECORDING = 5 };

// How a scan ended.
enum media_scan_end_t : int {
    MEDIA_SCAN_FINISHED = 0,
    MEDIA_SCAN_STOPPED = 1,
    MEDIA_SCAN_NO_REPLY = 2,
    MEDIA_SCAN_NO_MEMORY = 3,
};

// One folder of the scanner's tree.
struct media_node_t {
    media_node_t *parent, *first_child, *next_sibling;
    uint32_t id;
    uint16_t item;
    char name[MEDIA_NAME_MAX + 1];
};

// The last listing record decoded.
struct media_record_t {
    uint8_t kind; // 0 now playing, 2 empty folder, other: an item
    bool is_file, last, utf16;
    uint16_t item;
    uint32_t id;
    char name[MEDIA_NAME_MAX + 1];
};

struct media_status_t {
    uint8_t device_state, source, play_state;
    bool usb_disk, usb_audio;
    bool bt_connected, bt_playing;
    uint32_t status_tick; // last status frame of any kind
    fifo_t *listing;
    media_record_t record;
    // Scanner: the folders on the path being walked and those still to visit.
    bool scanning;
    media_node_t *root, *current, *last_child;
    uint8_t step; // 0 first item of a folder, 1 next item, 2 after an empty folder
    uint32_t step2_tick;
    uint8_t wait;
    bool new_folder;
    uint32_t file_count;
    uint8_t retries;
    uint32_t scan_request_tick;
    uint16_t query_item; // item of the last query-item request
    int32_t live_nodes;
    bool user_command;
    uint32_t user_command_tick;
    uint32_t request_tick, send_tick;
    uint16_t song_count;      // the console's, from the last player status
    uint16_t scan_song_count; // the song count when the last scan ended; 0: none since the disk came
};

// The player page's hooks; any may be null.
struct media_callbacks_t {
    void (*usb_disk_plugged)();
    void (*usb_disk_pulled)();
    void (*usb_audio_plugged)();
    void (*usb_audio_pulled)();
    void (*source_changed)(uint8_t source);
    void (*play_state_changed)(uint8_t state);
    void (*bt_state)(bool connected, bool playing);
    // bytes 8..9 and 10..11 (low byte first), 12, 13, 14's high nibble,
    // 14's low nibble == 8
    void (*track_info)(uint16_t a, uint16_t b, uint8_t c, uint8_t d, uint8_t e, bool f);
    void (*progress)(uint8_t a, uint8_t b, uint8_t c, uint32_t d, uint32_t e);
    void (*raw_status)(const uint8_t *bytes3_to_14);
    void (*file_found)(const media_node_t *folder, const char *name, uint32_t id, uint16_t item, bool new_folder);
    void (*scan_done)(uint32_t count, int end_code);
    void (*now_playing)(const char *name, uint32_t id, uint16_t item);
};

void media_init();
void media_set_callbacks(const media_callbacks_t *table);
// Which of the link's lines reach the program's log ("-log6951"): 0 none,
// 1 errors, 2 warnings too (the start), 3 all.
void media_set_log_level(int level);

// The protocol pass's entries: a command-113 frame, and every pass.
void media_on_status(const uint8_t *frame, int len);
void media_tick();

media_status_t *media_status();
uint8_t media_get_device_state();
uint8_t media_get_source();
uint8_t media_get_play_state();
bool media_bt_connected();
bool media_bt_playing();
bool media_scan_running();
const char *media_source_name(int code);

// Requests.
void media_send(const media_item_t *items, int count);
void media_select_player();
void media_select_recorder();
void media_select_bluetooth();
void media_select_usb_audio();
void media_select_digital_in(int n);
void media_play();
void media_pause();
void media_prev_track();
void media_next_track();
void media_bt_play_pause();
void media_toggle_repeat();
void media_record_start();
void media_send_fs_op5();
void media_play_file(uint32_t id);

void media_scan_start();
void media_scan_stop();
// Whether the disk needs a new scan to match the console's song count: not
// when the last scan already ended on this count (one that found more or
// fewer files than the console counts would otherwise start again forever).
bool media_scan_wanted(uint16_t song_count, uint32_t cached_files);

bool media_owner_is_us();
void media_owner_claim(bool on);
