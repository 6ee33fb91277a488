// The senders: each walks its marks from slot 0 upwards and sends at most
// one frame per call.
#include <cstdio>
#include <cstring>

#include "protocol/edition.h"
#include "protocol/frame.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "protocol/id_names.h"

namespace {

// Sending has its own buffer, so a reply sent while a received frame is
// being handled never overwrites that frame.
uint8_t tx_frame[PROTO_FRAME_MAX];
uint8_t *const tx_payload = tx_frame + 3;

// What a walk does with a slot after its fourth send. A write gives up on
// it. A read asks on until it is answered or the link goes down: it stays
// marked but is passed over, and such reads start four sends more once no
// slot has sends left, so that reads never answered hold up no others.
enum class spent_t { drop, keep };

void renew_marks(const uint32_t *bits, proto_retry_t *retry, int slots)
{
    for (int slot = 0; slot < slots; slot++)
        if (bits[slot >> 5] >> (slot & 31) & 1) retry[slot] = proto_retry_renew(retry[slot]);
}

// Steps every marked slot with sends left from slot 0 upwards, ends the
// slots that run out as `spent` says and hands each due slot to take, until
// `visits` reaches 60 or 60 slots were taken. Gives true when it reached the
// end and no mark is left.
template <typename Take>
bool walk_marks(uint32_t *bits, int words, proto_retry_t *retry, int slots, int visits, spent_t spent, Take take)
{
    int taken = 0;
    bool left = false;
    bool live = visits > 0; // a slot stepped before the walk
    for (int w = 0; w < words; w++) {
        uint32_t word = bits[w];
        for (int b = 0; b < 32 && (word >> b); b++) {
            if (!(word >> b & 1)) continue;
            int slot = w * 32 + b;
            if (slot >= slots) {
                bits[w] &= ~(1u << b);
                continue;
            }
            if (!proto_retry_sends(retry[slot])) continue;
            live = true;
            if (visits >= PROTO_MAX_PER_FRAME || taken >= PROTO_MAX_PER_FRAME) return false;
            bool due = proto_retry_step(&retry[slot]);
            if (spent == spent_t::drop && !proto_retry_sends(retry[slot])) bits[w] &= ~(1u << b);
            visits++;
            if (due) {
                take(slot);
                taken++;
            }
        }
        if (bits[w]) left = true;
    }
    if (left && !live) renew_marks(bits, retry, slots);
    return !left;
}

// Name senders: one request for the first due name.
template <typename M, typename Send> void send_first_due_name(M &m, int slots, spent_t spent, Send send)
{
    if (!m.pending) return;
    bool any = false;
    for (uint32_t w : m.bits) any |= w != 0;
    if (!any) {
        m.pending = false;
        return;
    }
    int found = -1;
    bool live = false;
    for (int slot = 0; slot < static_cast<int>(sizeof m.bits * 8) && found < 0; slot++) {
        uint32_t &w = m.bits[slot >> 5];
        if (!(w >> (slot & 31) & 1)) continue;
        if (slot >= slots) {
            w &= ~(1u << (slot & 31));
            continue;
        }
        if (!proto_retry_sends(m.retry[slot])) continue;
        live = true;
        bool due = proto_retry_step(&m.retry[slot]);
        if (spent == spent_t::drop && !proto_retry_sends(m.retry[slot])) w &= ~(1u << (slot & 31));
        if (due) found = slot;
    }
    if (found >= 0)
        send(found);
    else if (!live)
        renew_marks(m.bits, m.retry, slots);
}

void send_name(proto_cmd_t cmd, uint8_t number, const char *name)
{
    size_t n = strlen(name);
    tx_payload[0] = number;
    memcpy(tx_payload + 1, name, n);
    proto_send_frame(cmd, tx_payload, n + 1);
}

// Scene call and save: three tries, 101 sender runs apart. After the last
// try the request stays pending for one more wait, so that the reply to it
// can still confirm it.
void send_scene_request(proto_cmd_t cmd, uint32_t &pending, uint8_t &tries, uint8_t &countdown)
{
    if (!pending) return;
    if (countdown) {
        countdown--;
        return;
    }
    if (!tries) {
        pending = 0;
        return;
    }
    countdown = 100;
    tries--;
    uint8_t n = static_cast<uint8_t>(pending);
    proto_send_frame(cmd, &n, 1);
}

} // namespace

void proto_send_frame(proto_cmd_t cmd, const uint8_t *payload, size_t len)
{
    int n = proto_frame_build(tx_frame, sizeof tx_frame, cmd, payload, len);
    if (n > 0) link_send(tx_frame, static_cast<size_t>(n));
}

void proto_send_set_now(uint16_t id, uint16_t value)
{
    uint8_t p[4];
    wire_put16(p, id);
    wire_put16(p + 2, value);
    proto_send_frame(PROTO_CMD_SET, p, sizeof p);
}

void proto_send_queries()
{
    param_store_t &s = param_store;
    if (!s.reads_pending) return;
    int n = 0;
    int visits = 0;
    uint16_t lock = g_edition.panel_lock_id;
    if (proto_retry_sends(s.read_retry[lock])) {
        bool due = proto_retry_step(&s.read_retry[lock]);
        visits = 1;
        if (due) wire_put16(tx_payload + 2 * n++, lock);
    }
    bool drained = walk_marks(s.read_marks, g_edition.bitmap_words, s.read_retry, param_count(), visits, spent_t::keep,
                              [&](int id) { wire_put16(tx_payload + 2 * n++, static_cast<uint16_t>(id)); });
    if (drained) s.reads_pending = false;
    if (n) proto_send_frame(PROTO_CMD_GET, tx_payload, 2 * n);
}

void proto_send_sets()
{
    param_store_t &s = param_store;
    if (!s.writes_pending) return;
    int n = 0;
    bool drained = walk_marks(s.write_marks, g_edition.bitmap_words, s.write_retry, param_count(), 0, spent_t::drop, [&](int id) {
        uint16_t v = s.values[id];
        if (debug_options.print_friendly_writes) {
            if (n == 0) printf("##\n");
            printf("  %s(%u) --> hex: %04X    dec: %u\n", app_id_name(static_cast<uint16_t>(id)), id, v, v);
        }
        wire_put16(tx_payload + 4 * n, static_cast<uint16_t>(id));
        wire_put16(tx_payload + 4 * n + 2, v);
        n++;
    });
    if (drained) s.writes_pending = false;
    if (n) proto_send_frame(PROTO_CMD_SET, tx_payload, 4 * n);
}

void proto_send_surface_faders()
{
    param_store_t &s = param_store;
    if (!s.surface.pending) return;
    if (!s.surface.bits[0] && !s.surface.bits[1]) {
        s.surface.pending = false;
        return;
    }
    int n = 0;
    walk_marks(s.surface.bits, 2, s.surface.retry, PARAM_SURFACE_SLOTS, 0, spent_t::drop, [&](int slot) {
        uint16_t v = slot < g_edition.motor_slots ? s.motor_positions[slot] : 0;
        wire_put16(tx_payload + 4 * n, static_cast<uint16_t>(g_edition.surface_output_base + slot));
        wire_put16(tx_payload + 4 * n + 2, v);
        n++;
    });
    if (n) proto_send_frame(PROTO_CMD_SURFACE_OUTPUT, tx_payload, 4 * n);
}

void proto_send_scene_call()
{
    param_store_t &s = param_store;
    send_scene_request(PROTO_CMD_CALL_SCENE, s.scene_call_pending, s.scene_call_tries, s.scene_call_countdown);
}

void proto_send_scene_save()
{
    param_store_t &s = param_store;
    send_scene_request(PROTO_CMD_SAVE_SCENE, s.scene_save_pending, s.scene_save_tries, s.scene_save_countdown);
}

void proto_send_scene_name_queries()
{
    send_first_due_name(param_store.scene_name_reads, PARAM_SCENES, spent_t::keep, [](int slot) {
        uint8_t n = static_cast<uint8_t>(slot + 1);
        proto_send_frame(PROTO_CMD_SCENE_NAME_GET, &n, 1);
    });
}

void proto_send_scene_name_sets()
{
    send_first_due_name(param_store.scene_name_writes, PARAM_SCENES, spent_t::drop, [](int slot) {
        send_name(PROTO_CMD_SCENE_NAME_SET, static_cast<uint8_t>(slot + 1), param_store.scene_names[slot]);
    });
}

void proto_send_strip_name_queries()
{
    send_first_due_name(param_store.strip_name_reads, PARAM_STRIP_NAMES, spent_t::keep, [](int slot) {
        uint8_t pos = static_cast<uint8_t>(slot);
        proto_send_frame(PROTO_CMD_STRIP_NAME_GET, &pos, 1);
    });
}

void proto_send_strip_name_sets()
{
    send_first_due_name(param_store.strip_name_writes, PARAM_STRIP_NAMES, spent_t::drop, [](int slot) {
        send_name(PROTO_CMD_STRIP_NAME_SET, static_cast<uint8_t>(slot), param_store.strip_names[slot]);
    });
}
