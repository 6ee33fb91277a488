/*
 * Holds every parameter's value with per-id bit marks for pending reads and writes, each backed by
 * a retry byte that proto_retry_step counts down. A local change goes through param_write, which
 * stores the value, schedules the LED recompute, marks the write, and in take-over mode queues the
 * motor fader. Query functions mark reads and cancel functions clear them. Scene and strip names
 * keep their own mark sets, filled by proto_query_* and param_set_*_name. Scene call and save each
 * hold one pending number with three tries.
 */
#include "protocol/param_store.h"

#include <algorithm>
#include <cstring>

#include "protocol/edition.h"
#include "protocol/pdesc.h"
#include "protocol/proto.h"
#include "protocol/panel.h"
#include "protocol/proto_ui.h"
#include "base/utf8.h"

param_store_t param_store;
bool param_no_notify;

namespace {

// Slot 70 is bit 6 of word 2.
void mark(uint32_t *bits, int slot) { bits[slot >> 5] |= 1u << (slot & 31); }
bool marked(const uint32_t *bits, int slot) { return bits[slot >> 5] >> (slot & 31) & 1; }

template <typename M> void marks_schedule(M &m, int slot)
{
    mark(m.bits, slot);
    m.pending = true;
    m.retry[slot] = proto_retry_schedule(m.retry[slot]);
}

template <typename M> void marks_clear_all(M &m)
{
    memset(m.bits, 0, sizeof m.bits);
    m.pending = false;
}

// Meter ids stay unread while meters are not wanted.
bool read_allowed(uint16_t id)
{
    // Meter reads are skipped while spectrum is disabled, a scene call is pending, or the panel is
    // locked.
    if (!param_is_meter_id(id)) return true;
    return !debug_options.no_spectrum && !param_store.scene_call_pending && !proto_panel_locked();
}

} // namespace

bool proto_retry_step(proto_retry_t *b)
{
    // The low 3 bits are a countdown. While it is nonzero it only decrements, and no send is due.
    int countdown = *b & 7;
    if (countdown) {
        *b = static_cast<proto_retry_t>((*b & ~7) | (countdown - 1));
        return false;
    }
    int sends = proto_retry_sends(*b) - 1;
    *b = sends > 0 ? static_cast<proto_retry_t>((*b & 0xC0) | (sends << 3) | 5) : proto_retry_clear(*b);
    return true;
}

int param_count() { return g_edition.param_count; }

bool param_is_meter_id(uint16_t id)
{
    for (const auto &r : g_edition.meter_ids)
        if (edition_in_range(id, r)) return true;
    return false;
}

void param_store_reset() { memset(&param_store, 0, sizeof param_store); }

uint16_t param_get(uint16_t id) { return param_in_store(id) ? param_store.values[id] : 0; }

// Changes only the local copy and the LED recompute; nothing is marked for sending.
void param_set_local(uint16_t id, uint16_t value)
{
    if (!param_in_store(id)) return;
    param_store.values[id] = value;
    surface_schedule_led_update(id);
}

void param_queue_motor(int slot, uint16_t value)
{
    if (slot < 0 || slot >= g_edition.motor_slots) return;
    // Motor positions are 14 bits; an out-of-range slot, such as -1 for a fader not shown, is
    // dropped.
    param_store.motor_positions[slot] = value & 0x3FFF;
    marks_schedule(param_store.surface, slot);
}

void param_write(uint16_t id, uint16_t value)
{
    // The invalid id means "no parameter": a screen that got it writes nothing.
    if (!param_in_store(id) || id == g_edition.invalid_id) return;
    param_set_local(id, value);
    mark(param_store.write_marks, id);
    param_store.writes_pending = true;
    param_store.write_retry[id] = proto_retry_schedule(param_store.write_retry[id]);
    if (debug_options.take_over_panel && pdesc_value_type(id) == VALUE_TYPE_FADER_LEVEL)
        param_queue_motor(surface_fader_slot_of_param(id), value);
}

void param_set(uint16_t id, uint16_t value) { param_set_linked(id, value, 1); }
void param_set_silent(uint16_t id, uint16_t value) { param_set_linked(id, value, 0); }

bool param_write_marked(uint16_t id) { return param_in_store(id) && marked(param_store.write_marks, id); }
bool param_read_marked(uint16_t id) { return param_in_store(id) && marked(param_store.read_marks, id); }

void proto_query_param(uint16_t id) { proto_query_range(id, id); }

void proto_query_range(uint16_t first, uint16_t last)
{
    // The last id is clamped to the store's end; a first id above it marks nothing.
    int end = std::min<int>(last, param_count() - 1);
    for (int id = first; id <= end; id++) {
        // The retry byte is scheduled even for a meter read that is not allowed now; such an id is
        // left unmarked.
        param_store.read_retry[id] = proto_retry_schedule(param_store.read_retry[id]);
        if (!read_allowed(static_cast<uint16_t>(id))) continue;
        mark(param_store.read_marks, id);
        param_store.reads_pending = true;
    }
}

void proto_query_all()
{
    // Pending local writes are dropped and every id is reread.
    memset(param_store.write_marks, 0, sizeof param_store.write_marks);
    proto_query_range(0, static_cast<uint16_t>(param_count() - 1));
    proto_read_done_reset();
    proto_status.read_finished = 0;
}

void proto_query_scene_names()
{
    for (int i = 0; i < PARAM_SCENES; i++) marks_schedule(param_store.scene_name_reads, i);
}

void proto_query_strip_names()
{
    for (int i = 0; i < PARAM_STRIP_NAMES; i++) marks_schedule(param_store.strip_name_reads, i);
}

void proto_query_everything()
{
    proto_query_all();
    proto_query_scene_names();
    proto_query_strip_names();
}

void proto_cancel_all()
{
    // The last id keeps its marks: its reply ends a full read.
    int last = param_count() - 1;
    bool last_read = marked(param_store.read_marks, last);
    bool last_write = marked(param_store.write_marks, last);
    memset(param_store.read_marks, 0, sizeof param_store.read_marks);
    memset(param_store.write_marks, 0, sizeof param_store.write_marks);
    if (last_read) mark(param_store.read_marks, last);
    if (last_write) mark(param_store.write_marks, last);
    param_store.reads_pending = false;
    param_store.writes_pending = false;
    marks_clear_all(param_store.scene_name_reads);
    marks_clear_all(param_store.scene_name_writes);
    marks_clear_all(param_store.strip_name_reads);
    marks_clear_all(param_store.strip_name_writes);
}

void proto_cancel_reads()
{
    memset(param_store.read_marks, 0, sizeof param_store.read_marks);
    // The panel-lock id goes out on its retry byte alone.
    for (proto_retry_t &r : param_store.read_retry) r = proto_retry_clear(r);
    param_store.reads_pending = false;
    marks_clear_all(param_store.scene_name_reads);
    marks_clear_all(param_store.strip_name_reads);
}

void proto_call_scene(uint32_t n)
{
    // A new call replaces any pending call, whereas proto_save_scene ignores a new save while one
    // is pending.
    param_store.scene_call_pending = n;
    param_store.scene_call_tries = 3;
    param_store.scene_call_countdown = 0;
    proto_status.call_done = 0;
}

void proto_save_scene(uint32_t n)
{
    if (param_store.scene_save_pending) return;
    param_store.scene_save_pending = n;
    param_store.scene_save_tries = 3;
    param_store.scene_save_countdown = 0;
    proto_status.save_done = 0;
}

uint32_t proto_scene_call_pending() { return param_store.scene_call_pending; }
uint32_t proto_scene_save_pending() { return param_store.scene_save_pending; }

const char *param_scene_name(int n) { return n >= 1 && n <= PARAM_SCENES ? param_store.scene_names[n - 1] : ""; }

const char *param_strip_name_slot(int pos) { return pos >= 0 && pos < PARAM_STRIP_NAMES ? param_store.strip_names[pos] : ""; }

// Stores a name read from the console, truncated by utf8_copy to PARAM_NAME_SIZE; no write is
// marked, unlike param_set_scene_name.
void param_store_scene_name(int n, const char *text, size_t len)
{
    if (n >= 1 && n <= PARAM_SCENES) utf8_copy(param_store.scene_names[n - 1], PARAM_NAME_SIZE, text, len);
}

void param_store_strip_name(int pos, const char *text, size_t len)
{
    if (pos >= 0 && pos < PARAM_STRIP_NAMES) utf8_copy(param_store.strip_names[pos], PARAM_NAME_SIZE, text, len);
}

void param_set_scene_name(int n, const char *text)
{
    if (n < 1 || n > PARAM_SCENES || !text) return;
    param_store_scene_name(n, text, strlen(text));
    marks_schedule(param_store.scene_name_writes, n - 1);
}

void param_set_strip_name(int pos, const char *text)
{
    if (pos < 0 || pos >= PARAM_STRIP_NAMES || !text) return;
    param_store_strip_name(pos, text, strlen(text));
    marks_schedule(param_store.strip_name_writes, pos);
}
