// The protocol engine's receiving half and its start-up: the pass that the
// main loop runs, the dispatcher, replies, configuration texts, scene
// transfer requests and the engine's status. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "protocol/frame.h"
#include "protocol/param_store.h"

struct fifo_t;

constexpr int PROTO_BANDS = 31;

struct proto_status_t {
    uint8_t bands[PROTO_BANDS];
    uint8_t call_done;
    uint8_t save_done;
    uint8_t read_finished;
    uint8_t xfer_area;
    uint8_t xfer_read_index;
    uint16_t xfer_read_start;
    uint8_t block_read_done, string_read_done, stored_name_read_done;
    uint8_t xfer_write_index;
    uint16_t xfer_write_start;
    uint8_t block_write_done, string_write_done, stored_name_write_done, commit_done;
};

extern proto_status_t proto_status;

// The scene transfer buffers the scene page shares with the engine: one
// word per parameter id, 60 stored strip names and the scene name.
struct scene_xfer_t {
    uint16_t words[PARAM_MAX_COUNT];
    char lines[PARAM_STRIP_NAMES][PARAM_NAME_SIZE];
    char name[PARAM_NAME_SIZE];
};
extern scene_xfer_t scene_xfer;

void proto_init();
void proto_poll();
// The engine's receive FIFO (null before proto_init).
fifo_t *proto_rx_fifo();
// Handles one complete frame of len bytes in the frame buffer.
void proto_dispatch(const uint8_t *frame, int len);
void proto_notify_values(const uint8_t *frame, int len, uint8_t from_console);

// The next identify frame is taken as its answer and checked for the model,
// while the request is pending (until the link drops, at most the link's
// offline limit; one that lapses while the link is up is asked again);
// identify frames not asked for are ignored.
void proto_send_identify();

// Whether the console is there (link_online) is decided here alone: every
// read reply marks it heard (proto_link_heard); proto_link_watch, which the
// supervision calls once a second, finds it gone once no read reply came
// for LINK_ONLINE_TIMEOUT_MS, and reports the link's rise or drop since its
// last call. A drop ends every request still waiting for its answer (the
// identify, unlock requests): an answer that comes after it answers nothing.
// While the link is up it gives up the lock requests the console left
// unanswered (PROTO_LOCK_ANSWER_MS).
enum proto_link_edge_t { PROTO_LINK_STEADY, PROTO_LINK_ROSE, PROTO_LINK_DROPPED };
void proto_link_heard();
proto_link_edge_t proto_link_watch();
// The console is gone at once (the device list chose none): the drop takes
// effect now, and its edge is returned for the caller to act on as the
// supervision would; a read reply after it is a new rise.
proto_link_edge_t proto_link_forget();
void proto_request_spectrum();
// 0 when sent, -1 when the text does not fit one frame.
int proto_config_get(const char *text);
void proto_config_get_network();
int proto_config_set(const char *text);
// The panel lock, kept here alone: the lock dialog, the gate for panel
// events and the lock LED all read it. It comes with the console's lock
// word turning on or with the panel's lock key, and is lifted only when the
// console says so: its "OK" to an unlock request sent under this lock in
// this link session, or its lock word turning from locked to unlocked. A
// word that stays 0, a "FAIL", no answer, an answer to a lock request and
// one owed from before a drop or a release lift nothing.
bool proto_panel_locked();
// The console answers a lock request at once. One it has not answered while
// it went on answering reads for this long after the request went out (or
// after the link came back, for one sent before) was lost, or its answer
// was, and is given up. 2 s spans two of the supervision's polls, is far
// more than an answer takes even over Wi-Fi with its retries, and is less
// than a user takes to see nothing happen and type the password again.
constexpr uint32_t PROTO_LOCK_ANSWER_MS = 2000;
// The panel's lock key: locks at once, shows the dialog asking for the
// password, and asks the console to lock ("CMD=FORCELOCK"); nothing while
// the panel is locked.
void proto_lock_panel();
// "CMD=CHGLOCK" with the password: asks the console to lock or to release
// its panel; the console answers these requests in order.
void proto_send_lock_change(const char *password, bool lock);
void proto_send_factory_reset();

void proto_request_block_read(uint8_t area, uint16_t start, uint8_t count);
void proto_request_stored_name(uint8_t area, uint8_t index);
void proto_request_string(uint8_t area);
void proto_send_block_write(uint8_t area, uint16_t start, uint8_t count);
void proto_send_stored_name(uint8_t area, uint8_t index);
void proto_send_string(uint8_t area);
void proto_send_commit(uint8_t area);

void proto_resync_all();
void proto_read_done_reset();
void proto_sets_drained();
void proto_on_scene_done();
void proto_on_wifi_list(const char *names, int count);
// The console's lock word, as read or pushed.
void proto_on_panel_lock(bool locked);
void proto_on_read_finished();
void proto_on_model_check(uint16_t code, uint8_t type, uint8_t rev);
void proto_on_config_reply(const char *text, size_t len);
void proto_on_config_set_reply(const char *text, size_t len);

// The factory-reset guard word the console expects.
constexpr uint16_t PROTO_FACTORY_RESET_GUARD = 0x5AA5;

// Builds a frame in the engine's frame buffer and sends it over the link.
void proto_send_frame(proto_cmd_t cmd, const uint8_t *payload, size_t len);

// Set by the copy engine before its first write; cleared here once the
// store's pending writes have drained.
extern bool copy_busy;
