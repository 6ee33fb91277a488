// The local mirror of the console: one word per parameter id, scene and
// strip names, with the read and write marks and retry bytes that the
// senders work through. Main thread only.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "protocol/pdesc_layout.h"

constexpr int PARAM_MAX_COUNT = std::max(pdesc_layout_24.count, pdesc_layout_32.count);
constexpr int PARAM_MAX_BITMAP = (PARAM_MAX_COUNT + 31) / 32; // 32-bit words of marks for it
constexpr int PARAM_SCENES = 16;
constexpr int PARAM_STRIP_NAMES = 60;
constexpr int PARAM_NAME_SIZE = 32; // 31 characters and NUL
constexpr int PARAM_SURFACE_SLOTS = 64;
constexpr int PROTO_MAX_PER_FRAME = 60; // ids or pairs per frame, slots per walk

// One byte per request slot: bits 0-2 passes until the next send, bits 3-5
// sends left; bits 6-7 are kept as they are.
using proto_retry_t = uint8_t;

constexpr proto_retry_t proto_retry_schedule(proto_retry_t b) { return static_cast<proto_retry_t>((b & 0xC0) | 0x20); }
constexpr proto_retry_t proto_retry_clear(proto_retry_t b) { return static_cast<proto_retry_t>(b & 0xC0); }
constexpr int proto_retry_sends(proto_retry_t b) { return (b >> 3) & 7; }
// A read still unanswered after its fourth send starts another four; its
// next send comes six passes after its last.
constexpr proto_retry_t proto_retry_renew(proto_retry_t b) { return static_cast<proto_retry_t>((b & 0xC0) | 0x24); }
// One sender pass over a slot with sends left: true when it is due now.
bool proto_retry_step(proto_retry_t *b);

// A set of request slots: marks, a flag that some may be set, retry bytes.
template <int WORDS, int SLOTS> struct proto_marks_t {
    uint32_t bits[WORDS];
    bool pending;
    proto_retry_t retry[SLOTS];
};

struct param_store_t {
    uint16_t values[PARAM_MAX_COUNT];
    uint32_t write_marks[PARAM_MAX_BITMAP];
    bool writes_pending;
    uint32_t scene_call_pending;
    uint32_t read_marks[PARAM_MAX_BITMAP];
    bool reads_pending;
    proto_retry_t write_retry[PARAM_MAX_COUNT];
    proto_retry_t read_retry[PARAM_MAX_COUNT];
    uint8_t scene_call_countdown, scene_call_tries;
    uint8_t scene_save_countdown, scene_save_tries;
    uint32_t scene_save_pending;
    proto_marks_t<2, PARAM_SURFACE_SLOTS> surface;
    uint16_t motor_positions[PARAM_SURFACE_SLOTS];
    proto_marks_t<1, PARAM_SCENES> scene_name_reads; // bit n-1 = scene n
    proto_marks_t<1, PARAM_SCENES> scene_name_writes;
    proto_marks_t<2, PARAM_STRIP_NAMES> strip_name_reads; // bit i = position i
    proto_marks_t<2, PARAM_STRIP_NAMES> strip_name_writes;
    char scene_names[PARAM_SCENES][PARAM_NAME_SIZE];
    char strip_names[PARAM_STRIP_NAMES][PARAM_NAME_SIZE];
};

extern param_store_t param_store;
// Set while param_set_linked applies a write that must not reach the views.
extern bool param_no_notify;

// Number of words of the build's store.
int param_count();
inline bool param_in_store(uint32_t id) { return id < static_cast<uint32_t>(param_count()); }
bool param_is_meter_id(uint16_t id);

// Empties the store: every word 0, every mark and name cleared.
void param_store_reset();

uint16_t param_get(uint16_t id);
void param_set_local(uint16_t id, uint16_t value);
void param_write(uint16_t id, uint16_t value);
void param_set_linked(uint16_t id, uint16_t value, int notify);
void param_set(uint16_t id, uint16_t value);
void param_set_silent(uint16_t id, uint16_t value);
// Queues a motor-fader slot's position (value AND 0x3FFF) for sending.
void param_queue_motor(int slot, uint16_t value);

bool param_write_marked(uint16_t id);
bool param_read_marked(uint16_t id);

// Read requests.
void proto_query_param(uint16_t id);
void proto_query_range(uint16_t first, uint16_t last);
void proto_query_all();
void proto_query_scene_names();
void proto_query_strip_names();
void proto_query_everything();
void proto_cancel_all();
// Drops every word and name read: the link is down, and the next link-up
// reads everything again.
void proto_cancel_reads();

// Scenes and names.
void proto_call_scene(uint32_t n);
void proto_save_scene(uint32_t n);
uint32_t proto_scene_call_pending();
uint32_t proto_scene_save_pending();
const char *param_scene_name(int n);
const char *param_strip_name_slot(int pos);
void param_set_scene_name(int n, const char *text);
void param_set_strip_name(int pos, const char *text);
// Stores a name received from the console (no marks set).
void param_store_scene_name(int n, const char *text, size_t len);
void param_store_strip_name(int pos, const char *text, size_t len);

// Senders, one frame at most per call.
void proto_send_set_now(uint16_t id, uint16_t value);
void proto_send_queries();
void proto_send_sets();
void proto_send_surface_faders();
void proto_send_scene_call();
void proto_send_scene_save();
void proto_send_scene_name_queries();
void proto_send_scene_name_sets();
void proto_send_strip_name_queries();
void proto_send_strip_name_sets();
