#include "protocol/proto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "protocol/edition.h"
#include "protocol/fifo.h"
#include "protocol/frame.h"
#include "base/i18n.h"
#include "base/log.h"
#include "base/ui.h"
#include "protocol/kv_reader.h"
#include "protocol/link.h"
#include "protocol/media.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "plat.h"
#include "protocol/preset.h"
#include "protocol/proto_ui.h"
#include "protocol/panel.h"
#include "base/utf8.h"

proto_status_t proto_status;
scene_xfer_t scene_xfer;

namespace {

constexpr int RX_FIFO_SIZE = 8192;
// Time a pass may spend cutting received frames before it lets the screen
// have its turn; what is left waits in the ring for the next pass. A pass
// may take as long as the rest of the main loop took since the last one
// (within these bounds), so a flood is kept up with while drawing is slow
// and the screen and the user still get half of the time.
constexpr uint32_t RX_BUDGET_MS = 10;
constexpr uint32_t RX_BUDGET_MAX_MS = 40;
constexpr int CONFIG_GET_MAX = PROTO_PAYLOAD_MAX;
constexpr int CONFIG_SET_MAX = 249;
constexpr uint16_t COLOUR_GREEN = 0x07E0;
constexpr uint16_t COLOUR_RED = 0xF800;
constexpr int LOCK_OWED_MAX = 16;
constexpr uint8_t PROBE_ANSWER[9] = {0x80, 0x07, PROTO_CMD_GET, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x13};

struct engine_t {
    fifo_t *rx_fifo;
    uint8_t rx_frame[PROTO_FRAME_MAX];
    uint32_t last_sender_run;
    uint32_t last_pass_end;
    bool catch_up_wanted;   // received bytes were lost: read everything again
    int catch_up_last = -1; // last word of the catch-up under way, -1 when none
    bool prev_reads_pending, prev_writes_pending;
    bool read_done_handled;
    bool identify_asked; // the next identify frame answers our own request
    uint32_t identify_at;
    bool link_up; // as the supervision last found it
    struct {
        bool locked; // what the dialog, the panel gate and the lock LED show
        bool word;   // the console's lock word as last heard
        // Turns at every rise and drop of the link, every lock and release
        // and every rise of the word: an answer speaks for the turn its
        // request went out in.
        uint32_t turn = 1;
        // "CMD=CHGLOCK" requests not answered yet, oldest first: the turn
        // of an unlock request sent while the link was up, else 0 (its
        // answer lifts nothing), and when it went out. Answers carry no id,
        // only their order: an answer that comes after its request was
        // given up, comes twice, or is swapped with another is taken for
        // the next request's.
        struct {
            uint32_t turn, sent_at;
        } owed[LOCK_OWED_MAX];
        int owed_first, owed_count;
        int owed_lost;    // the oldest requests, pushed out when full: owed before the rest
        uint32_t lost_at; // when the last of those went out
        uint32_t link_rose_at;
    } lock;
};
engine_t engine;

void clear_mark(uint32_t *bits, proto_retry_t *retry, int slot)
{
    bits[slot >> 5] &= ~(1u << (slot & 31));
    retry[slot] = proto_retry_clear(retry[slot]);
}

// A name acknowledgement carries only the position: while a rename made
// after the last send has not gone out yet, the answer is to an older name.
bool name_unsent(proto_retry_t retry) { return (retry & 0x3F) == proto_retry_schedule(0); }

// Pairs of a value, set or surface frame: (L - 3) / 4 of them.
int pair_count(const uint8_t *frame) { return (frame[1] - 3) / 4; }
uint16_t pair_id(const uint8_t *frame, int i) { return wire_get16(frame + 3 + 4 * i); }
uint16_t pair_value(const uint8_t *frame, int i) { return wire_get16(frame + 5 + 4 * i); }

// A read's answer may have left the console before the user changed the
// word: the user's value, still to be written, is kept.
bool answer_is_stale(uint16_t id, bool answer) { return answer && param_write_marked(id); }

void store_values(const uint8_t *frame, int len, bool answer)
{
    if (len < 9) return;
    param_store_t &s = param_store;
    for (int i = 0, n = pair_count(frame); i < n; i++) {
        uint16_t id = pair_id(frame, i);
        if (!param_in_store(id)) continue;
        if (!answer_is_stale(id, answer)) param_set_local(id, pair_value(frame, i));
        clear_mark(s.read_marks, s.read_retry, id);
    }
}

void on_read_reply(const uint8_t *frame, int len)
{
    proto_link_heard();
    if (link_config.link_type == LINK_KIND_SERIAL && len == 7) {
        if (memcmp(frame, PROTO_PROBE_FRAME, sizeof PROTO_PROBE_FRAME) == 0) link_send(PROBE_ANSWER, sizeof PROBE_ANSWER);
        return;
    }
    proto_notify_values(frame, len, 0);
    const param_store_t &s = param_store;
    if (!s.writes_pending && !s.scene_call_pending && !s.scene_save_pending) proto_report(proto_shell_hooks().wake);
}

void on_console_change(const uint8_t *frame, int len)
{
    link_send(frame, static_cast<size_t>(len));
    proto_notify_values(frame, len, 1);
    if (!debug_options.take_over_panel || len < 9) return;
    for (int i = 0, n = pair_count(frame); i < n; i++) {
        uint16_t id = pair_id(frame, i);
        if (!param_in_store(id) || pdesc_value_type(id) != VALUE_TYPE_FADER_LEVEL) continue;
        param_queue_motor(surface_fader_slot_of_param(id), pair_value(frame, i));
    }
}

void on_set_ack(const uint8_t *frame, int len)
{
    if (len < 9) return;
    param_store_t &s = param_store;
    for (int i = 0, n = pair_count(frame); i < n; i++) {
        uint16_t id = pair_id(frame, i);
        if (param_in_store(id) && s.values[id] == pair_value(frame, i)) clear_mark(s.write_marks, s.write_retry, id);
    }
}

void on_surface_ack(const uint8_t *frame)
{
    param_store_t &s = param_store;
    for (int i = 0, n = pair_count(frame); i < n; i++) {
        int slot = pair_id(frame, i) - g_edition.surface_output_base;
        if (slot < 0 || slot >= g_edition.motor_slots) continue;
        if (s.motor_positions[slot] == pair_value(frame, i)) clear_mark(s.surface.bits, s.surface.retry, slot);
    }
}

void on_surface_events(const uint8_t *frame, int len)
{
    link_send(frame, static_cast<size_t>(len));
    const edition_config_t &e = g_edition;
    for (int i = 0, n = pair_count(frame); i < n; i++) {
        uint16_t id = pair_id(frame, i);
        uint16_t v = pair_value(frame, i);
        if (id == e.panel_key_id)
            surface_key_event(v);
        else if (edition_in_range(id, e.panel_fader_ids))
            surface_fader_event(id - e.panel_fader_ids.first, v);
        else if (edition_in_range(id, e.panel_encoder_ids))
            surface_encoder_event(id - e.panel_encoder_ids.first, static_cast<int16_t>(v));
        else if (e.panel_led_mirror_id >= 0 && id == e.panel_led_mirror_id)
            surface_mirror_led(v);
    }
}

void on_scene_confirmed(uint32_t &pending, uint8_t &tries, uint8_t &countdown, uint8_t &done)
{
    pending = 0;
    tries = 0;
    countdown = 0;
    done = 1;
    proto_on_scene_done();
}

void on_wifi_list(const uint8_t *payload, int plen)
{
    // Hand on only the names that really end inside the frame.
    char names[PROTO_FRAME_MAX];
    int bytes = plen - 1;
    memcpy(names, payload + 1, bytes);
    names[bytes] = 0;
    int count = 0;
    for (int p = 0; count < payload[0] && p < bytes; count++) {
        const char *end = static_cast<const char *>(memchr(names + p, 0, bytes - p));
        if (!end) break;
        p = static_cast<int>(end - names) + 1;
    }
    proto_on_wifi_list(names, count);
}

void send_config(proto_cmd_t cmd, const char *text, size_t max)
{
    size_t n = strlen(text);
    if (n <= max) proto_send_frame(cmd, reinterpret_cast<const uint8_t *>(text), n);
}

// Reads again every word the user is not changing (a pending write is
// confirmed by its acknowledgement), after received bytes were lost. Gives
// the last word asked for, -1 when none.
int catch_up_read()
{
    const param_store_t &s = param_store;
    int last = -1;
    for (int id = 0; id < param_count(); id++) {
        if (s.write_marks[id >> 5] >> (id & 31) & 1u) continue;
        proto_query_param(static_cast<uint16_t>(id));
        if (param_read_marked(static_cast<uint16_t>(id))) last = id;
    }
    return last;
}

void run_senders(uint32_t now)
{
    engine.last_sender_run = now;
    proto_send_sets();
    proto_send_surface_faders();
    proto_send_scene_call();
    proto_send_scene_save();
    proto_send_scene_name_queries();
    proto_send_scene_name_sets();
    proto_send_strip_name_queries();
    proto_send_strip_name_sets();
}

bool our_model(uint16_t code, uint8_t type)
{
    return code == parse_uint(g_edition.device_code_text) && type == parse_uint(g_edition.device_type_text);
}

// Only the answer to our own request judges the model: another model's
// identify at any other time, even from the console's address, is noted
// and the session goes on. A request not answered within the link's own
// offline limit, or across a drop of the link, has lapsed: a later
// identify answers nothing.
bool identify_pending() { return engine.identify_asked && plat_tick_ms() - engine.identify_at < LINK_ONLINE_TIMEOUT_MS; }

void on_identify(uint16_t code, uint8_t type, uint8_t rev)
{
    if (identify_pending()) {
        engine.identify_asked = false;
        proto_on_model_check(code, type, rev);
    } else if (!our_model(code, type)) {
        log_print(LOG_WARN, "identify of another model (device %u, type %u) not asked for: ignored", static_cast<unsigned>(code),
                  static_cast<unsigned>(type));
    }
}

void next_lock_turn()
{
    if (++engine.lock.turn == 0) engine.lock.turn = 1;
}

void owe_lock_answer(uint32_t turn)
{
    auto &l = engine.lock;
    const uint32_t now = plat_tick_ms();
    if (l.owed_count == LOCK_OWED_MAX) {
        l.lost_at = l.owed[l.owed_first].sent_at;
        l.owed_first = (l.owed_first + 1) % LOCK_OWED_MAX;
        l.owed_count--;
        l.owed_lost++;
    }
    l.owed[(l.owed_first + l.owed_count) % LOCK_OWED_MAX] = {turn, now};
    l.owed_count++;
}

// Seen by the supervision while the link is up: a request the console has
// not answered though a read reply came the deadline after it went out (or
// after the link came back) will never be answered.
void give_up_lost_lock_requests()
{
    auto &l = engine.lock;
    const uint32_t heard = link_last_read_tick;
    auto lapsed = [&](uint32_t since) {
        return static_cast<int32_t>(heard - since) >= static_cast<int32_t>(PROTO_LOCK_ANSWER_MS);
    };
    if (!engine.link_up || !lapsed(l.link_rose_at)) return;
    if (l.owed_lost > 0 && lapsed(l.lost_at)) l.owed_lost = 0;
    while (l.owed_count > 0 && lapsed(l.owed[l.owed_first].sent_at)) {
        l.owed_lost = 0; // older still
        l.owed_first = (l.owed_first + 1) % LOCK_OWED_MAX;
        l.owed_count--;
    }
}

// The turn of the request an answer settles; 0 when it may lift nothing
// (a lock request, one sent while the link was down, one pushed out of the
// queue, or an answer to nothing asked).
uint32_t settle_lock_answer()
{
    auto &l = engine.lock;
    if (l.owed_lost > 0) {
        l.owed_lost--;
        return 0;
    }
    if (l.owed_count == 0) return 0;
    const uint32_t turn = l.owed[l.owed_first].turn;
    l.owed_first = (l.owed_first + 1) % LOCK_OWED_MAX;
    l.owed_count--;
    return turn;
}

// Also when the console's word turns 1 under the key's lock: it took a
// lock of its own, which answers owed from before do not speak of.
void hold_panel()
{
    next_lock_turn();
    if (engine.lock.locked) return;
    engine.lock.locked = true;
    proto_report(proto_screen_hooks().lock_show, false);
    surface_leds_update();
}

// Faders moved on the locked panel did nothing: the motors go back in step
// with the mix, and the lock LED goes dark.
void release_panel()
{
    if (!engine.lock.locked) return;
    engine.lock.locked = false;
    next_lock_turn();
    proto_report(proto_screen_hooks().lock_hide);
    surface_leds_refresh_all();
    surface_faders_refresh();
}

void read_frames()
{
    for (bool resync : {false, true}) {
        for (;;) {
            int n = proto_frame_read(engine.rx_fifo, engine.rx_frame, sizeof engine.rx_frame, resync);
            if (n == 0) break;
            if (n > 0) proto_dispatch(engine.rx_frame, n);
        }
        if (fifo_count(engine.rx_fifo) == 0) break;
    }
}

} // namespace

fifo_t *proto_rx_fifo() { return engine.rx_fifo; }

void proto_init()
{
    fifo_destroy(engine.rx_fifo);
    engine = engine_t{};
    proto_report(proto_screen_hooks().lock_hide); // the engine knows no lock now, nor does the dialog
    param_store_reset();
    preset_build_defaults(param_store.values, param_count());
    proto_status = proto_status_t{};
    for (int n = 1; n <= PARAM_SCENES; n++) snprintf(param_store.scene_names[n - 1], PARAM_NAME_SIZE, "Scene%d", n);
    engine.rx_fifo = fifo_create(RX_FIFO_SIZE, false);
    media_init();
}

void proto_poll()
{
    if (!engine.rx_fifo) return;
    uint32_t now = plat_tick_ms();
    // An identify whose answer was lost lapses; while the link is up the
    // model is still unchecked, so it is asked again.
    if (engine.identify_asked && now - engine.identify_at >= LINK_ONLINE_TIMEOUT_MS) {
        engine.identify_asked = false;
        if (engine.link_up) proto_send_identify();
    }
    // The user's changes leave before whatever waits to be received.
    if (now - engine.last_sender_run >= 20) run_senders(now);

    const uint32_t budget = std::clamp(now - engine.last_pass_end, RX_BUDGET_MS, RX_BUDGET_MAX_MS);
    while (link_poll_rx(engine.rx_fifo) > 0) {
        read_frames();
        if (plat_tick_ms() - now >= budget) break;
    }
    if (link_rx_take_loss()) engine.catch_up_wanted = true;

    const param_store_t &s = param_store;
    if (engine.prev_reads_pending && !s.reads_pending) proto_on_read_finished();
    if (engine.prev_writes_pending && !s.writes_pending) proto_sets_drained();
    // One catch-up at a time: losses during it are read again after it.
    // Reads go out in id order, so it is through once its last word is no
    // longer asked for; other reads, such as the meters that a slow loop
    // asks for before every pass, must not hold the next one back.
    if (engine.catch_up_last >= 0 && !param_read_marked(static_cast<uint16_t>(engine.catch_up_last))) engine.catch_up_last = -1;
    if (engine.catch_up_wanted && engine.catch_up_last < 0) {
        engine.catch_up_wanted = false;
        engine.catch_up_last = catch_up_read();
    }
    engine.prev_reads_pending = s.reads_pending;
    engine.prev_writes_pending = s.writes_pending;

    proto_send_queries();
    media_tick();
    engine.last_pass_end = plat_tick_ms();
}

void proto_dispatch(const uint8_t *frame, int len)
{
    if (len < 5 || frame[1] + 2 != len) return;
    const uint8_t *p = frame + 3;
    const int plen = frame[1] - 3;
    param_store_t &s = param_store;
    proto_status_t &st = proto_status;
    switch (frame[2]) {
    case PROTO_CMD_IDENTIFY:
        if (len >= 10) on_identify(wire_get16(p + 1), p[3], p[4]);
        break;
    case PROTO_CMD_CALL_SCENE:
        if (plen >= 1 && p[0] != 0 && p[0] == s.scene_call_pending) {
            uint32_t n = s.scene_call_pending;
            on_scene_confirmed(s.scene_call_pending, s.scene_call_tries, s.scene_call_countdown, st.call_done);
            proto_query_all();
            log_print(LOG_INFO, "call scene %u success!", static_cast<unsigned>(n));
        }
        break;
    case PROTO_CMD_SAVE_SCENE:
        // Only the reply for the scene being saved confirms it.
        if (plen >= 1 && p[0] != 0 && p[0] == s.scene_save_pending) {
            on_scene_confirmed(s.scene_save_pending, s.scene_save_tries, s.scene_save_countdown, st.save_done);
            log_print(LOG_INFO, "save scene success!");
        }
        break;
    case PROTO_CMD_SET:
        on_set_ack(frame, len);
        break;
    case PROTO_CMD_GET:
        store_values(frame, len, true);
        on_read_reply(frame, len);
        break;
    case PROTO_CMD_CONSOLE_CHANGE:
        store_values(frame, len, false);
        on_console_change(frame, len);
        break;
    case PROTO_CMD_SCENE_NAME_GET:
        if (plen >= 1 && p[0] >= 1 && p[0] <= PARAM_SCENES) {
            clear_mark(s.scene_name_reads.bits, s.scene_name_reads.retry, p[0] - 1);
            param_store_scene_name(p[0], reinterpret_cast<const char *>(p + 1), plen - 1);
            proto_report(proto_shell_hooks().view_scene_name, p[0], param_scene_name(p[0]));
        }
        break;
    case PROTO_CMD_SCENE_NAME_SET:
        if (plen >= 1 && p[0] >= 1 && p[0] <= 32) {
            int slot = p[0] - 1;
            if (slot < PARAM_SCENES && name_unsent(s.scene_name_writes.retry[slot])) break;
            s.scene_name_writes.bits[0] &= ~(1u << slot);
            if (slot < PARAM_SCENES) s.scene_name_writes.retry[slot] = proto_retry_clear(s.scene_name_writes.retry[slot]);
        }
        break;
    case PROTO_CMD_STRIP_NAME_GET:
        if (plen >= 1 && p[0] < PARAM_STRIP_NAMES) {
            clear_mark(s.strip_name_reads.bits, s.strip_name_reads.retry, p[0]);
            param_store_strip_name(p[0], reinterpret_cast<const char *>(p + 1), plen - 1);
            proto_report(proto_shell_hooks().view_name, p[0], param_strip_name_slot(p[0]));
        }
        break;
    case PROTO_CMD_STRIP_NAME_SET:
        if (plen >= 1 && p[0] < 64) {
            if (p[0] < PARAM_STRIP_NAMES && name_unsent(s.strip_name_writes.retry[p[0]])) break;
            s.strip_name_writes.bits[p[0] >> 5] &= ~(1u << (p[0] & 31));
            if (p[0] < PARAM_STRIP_NAMES) s.strip_name_writes.retry[p[0]] = proto_retry_clear(s.strip_name_writes.retry[p[0]]);
        }
        break;
    case PROTO_CMD_WIFI_SCAN:
        if (plen >= 1) on_wifi_list(p, plen);
        break;
    case PROTO_CMD_CONFIG_GET:
        if (plen >= 1) proto_on_config_reply(reinterpret_cast<const char *>(p), plen);
        break;
    case PROTO_CMD_CONFIG_SET:
        if (plen >= 1) proto_on_config_set_reply(reinterpret_cast<const char *>(p), plen);
        break;
    case PROTO_CMD_SPECTRUM:
        if (plen >= 2 && p[1] != 0 && plen >= 2 + p[1])
            for (int i = 0; i < p[1] && p[0] + i < PROTO_BANDS; i++) st.bands[p[0] + i] = p[2 + i];
        break;
    case PROTO_CMD_BLOCK_READ:
        if (plen >= 4 && plen >= 4 + 2 * p[1] && p[0] == st.xfer_area && wire_get16(p + 2) == st.xfer_read_start) {
            int start = wire_get16(p + 2);
            for (int i = 0; i < p[1] && start + i < param_count(); i++) scene_xfer.words[start + i] = wire_get16(p + 4 + 2 * i);
            st.block_read_done = 1;
        }
        break;
    case PROTO_CMD_BLOCK_WRITE:
        if (plen >= 4 && p[0] == st.xfer_area && wire_get16(p + 2) == st.xfer_write_start) st.block_write_done = 1;
        break;
    case PROTO_CMD_COMMIT:
        if (plen >= 1 && p[0] == st.xfer_area) st.commit_done = 1;
        break;
    case PROTO_CMD_STORED_NAME_GET:
        if (plen >= 2 && p[0] == st.xfer_area && p[1] == st.xfer_read_index && p[1] < PARAM_STRIP_NAMES) {
            utf8_copy(scene_xfer.lines[p[1]], PARAM_NAME_SIZE, reinterpret_cast<const char *>(p + 2), plen - 2);
            st.stored_name_read_done = 1;
        }
        break;
    case PROTO_CMD_STORED_NAME_SET:
        if (plen >= 2 && p[0] == st.xfer_area && p[1] == st.xfer_write_index) st.stored_name_write_done = 1;
        break;
    case PROTO_CMD_SURFACE_EVENT:
        on_surface_events(frame, len);
        break;
    case PROTO_CMD_SURFACE_OUTPUT:
        on_surface_ack(frame);
        break;
    case PROTO_CMD_STRING_GET:
        if (plen >= 1 && p[0] == st.xfer_area) {
            utf8_copy(scene_xfer.name, PARAM_NAME_SIZE, reinterpret_cast<const char *>(p + 1), plen - 1);
            st.string_read_done = 1;
        }
        break;
    case PROTO_CMD_STRING_SET:
        if (plen >= 1 && p[0] == st.xfer_area) st.string_write_done = 1;
        break;
    case PROTO_CMD_MEDIA_STATUS:
        media_status()->status_tick = plat_tick_ms();
        media_on_status(frame, len);
        break;
    default:
        break;
    }
}

void proto_notify_values(const uint8_t *frame, int len, uint8_t from_console)
{
    if (len < 9) return;
    const edition_config_t &e = g_edition;
    // The end of a read, the panel lock and a scene change are the link's
    // own business; only the view calls wait for a shown view.
    const proto_shell_hooks_t &shell = proto_shell_hooks();
    bool shown = shell.view_shown && shell.view_shown();
    for (int i = 0, n = pair_count(frame); i < n; i++) {
        uint16_t id = pair_id(frame, i);
        uint16_t v = pair_value(frame, i);
        if (id == e.last_id) {
            proto_status.read_finished = 1;
        } else if (param_is_meter_id(id)) {
            continue;
        } else if (id == e.panel_lock_id) {
            proto_on_panel_lock(v != 0);
        } else if (!param_in_store(id) || answer_is_stale(id, !from_console)) {
            continue;
        }
        if (from_console && id == e.current_scene_id) proto_resync_all();
        if (!shown) continue;
        proto_report(shell.view_param, id, v, from_console);
        if (pdesc_value_type(id) == VALUE_TYPE_FADER_LEVEL) proto_report(shell.notify_meter, id);
    }
}

void proto_send_identify()
{
    uint8_t zero = 0;
    engine.identify_asked = true;
    engine.identify_at = plat_tick_ms();
    proto_send_frame(PROTO_CMD_IDENTIFY, &zero, 1);
}

void proto_request_spectrum()
{
    const uint8_t p[2] = {0, PROTO_BANDS};
    proto_send_frame(PROTO_CMD_SPECTRUM, p, 2);
}

int proto_config_get(const char *text)
{
    if (!text || strlen(text) > CONFIG_GET_MAX) return -1;
    send_config(PROTO_CMD_CONFIG_GET, text, CONFIG_GET_MAX);
    return 0;
}

void proto_config_get_network()
{
    proto_config_get("ETH_DHCP=\nETH_IP=\nETH_NETMASK=\nETH_GATEWAY=\nETH_DNS=\n");
    proto_config_get("AP_SSID=\nAP_KEY=\nSTA_SSID=\nSTA_KEY=\nAPIP=\nDOMAIN=\n");
    proto_config_get("WIFI_MODE=\nWIFI_DHCP=\nWIFI_IP=\nWIFI_NETMASK=\nWIFI_GATEWAY=\nWIFI_DNS=\nWIFI_STATE=\n");
}

int proto_config_set(const char *text)
{
    if (!text || strlen(text) > CONFIG_SET_MAX) return -1;
    send_config(PROTO_CMD_CONFIG_SET, text, CONFIG_SET_MAX);
    return 0;
}

void proto_link_heard()
{
    link_last_read_tick = plat_tick_ms();
    link_online = true;
}

proto_link_edge_t proto_link_watch()
{
    if (link_online && plat_tick_ms() - link_last_read_tick >= LINK_ONLINE_TIMEOUT_MS) link_online = false;
    if (link_online == engine.link_up) {
        give_up_lost_lock_requests();
        return PROTO_LINK_STEADY;
    }
    engine.link_up = link_online;
    next_lock_turn();
    if (engine.link_up) {
        engine.lock.link_rose_at = plat_tick_ms();
        return PROTO_LINK_ROSE;
    }
    engine.identify_asked = false;
    return PROTO_LINK_DROPPED;
}

proto_link_edge_t proto_link_forget()
{
    link_online = false;
    return proto_link_watch();
}

bool proto_panel_locked() { return engine.lock.locked; }

void proto_lock_panel()
{
    if (engine.lock.locked) return;
    hold_panel();
    proto_config_set("CMD=FORCELOCK\nLOCK=ON");
    proto_query_param(g_edition.panel_lock_id);
}

void proto_send_lock_change(const char *password, bool lock)
{
    char text[48];
    snprintf(text, sizeof text, "CMD=CHGLOCK\nPWD=%s\nLOCK=%s", password ? password : "", lock ? "ON" : "OFF");
    if (proto_config_set(text) == 0) owe_lock_answer(!lock && engine.link_up ? engine.lock.turn : 0);
    ui_wipe(text, sizeof text);
}

void proto_send_factory_reset() { proto_send_set_now(g_edition.factory_reset_id, PROTO_FACTORY_RESET_GUARD); }

void proto_request_block_read(uint8_t area, uint16_t start, uint8_t count)
{
    proto_status.xfer_area = area;
    proto_status.xfer_read_start = start;
    proto_status.block_read_done = 0;
    uint8_t p[4] = {area, count};
    wire_put16(p + 2, start);
    proto_send_frame(PROTO_CMD_BLOCK_READ, p, sizeof p);
}

void proto_request_stored_name(uint8_t area, uint8_t index)
{
    proto_status.xfer_area = area;
    proto_status.xfer_read_index = index;
    proto_status.stored_name_read_done = 0;
    const uint8_t p[2] = {area, index};
    proto_send_frame(PROTO_CMD_STORED_NAME_GET, p, sizeof p);
}

void proto_request_string(uint8_t area)
{
    proto_status.xfer_area = area;
    proto_status.string_read_done = 0;
    proto_send_frame(PROTO_CMD_STRING_GET, &area, 1);
}

void proto_send_block_write(uint8_t area, uint16_t start, uint8_t count)
{
    proto_status.xfer_area = area;
    proto_status.xfer_write_start = start;
    proto_status.block_write_done = 0;
    if (4 + 2 * count > PROTO_PAYLOAD_MAX) return;
    uint8_t p[PROTO_PAYLOAD_MAX] = {area, count};
    wire_put16(p + 2, start);
    for (int i = 0; i < count; i++) {
        int id = start + i;
        wire_put16(p + 4 + 2 * i, id < param_count() ? scene_xfer.words[id] : 0);
    }
    proto_send_frame(PROTO_CMD_BLOCK_WRITE, p, 4 + 2 * count);
}

void proto_send_stored_name(uint8_t area, uint8_t index)
{
    proto_status.xfer_area = area;
    proto_status.xfer_write_index = index;
    proto_status.stored_name_write_done = 0;
    if (index >= PARAM_STRIP_NAMES) return;
    uint8_t p[2 + PARAM_NAME_SIZE] = {area, index};
    size_t n = strnlen(scene_xfer.lines[index], PARAM_NAME_SIZE - 1);
    memcpy(p + 2, scene_xfer.lines[index], n);
    proto_send_frame(PROTO_CMD_STORED_NAME_SET, p, 2 + n);
}

void proto_send_string(uint8_t area)
{
    proto_status.xfer_area = area;
    proto_status.string_write_done = 0;
    uint8_t p[1 + PARAM_NAME_SIZE] = {area};
    size_t n = strnlen(scene_xfer.name, PARAM_NAME_SIZE - 1);
    memcpy(p + 1, scene_xfer.name, n);
    proto_send_frame(PROTO_CMD_STRING_SET, p, 1 + n);
}

void proto_send_commit(uint8_t area)
{
    proto_status.xfer_area = area;
    proto_status.commit_done = 0;
    proto_send_frame(PROTO_CMD_COMMIT, &area, 1);
}

void proto_resync_all()
{
    proto_cancel_all();
    proto_query_all();
    proto_query_scene_names();
}

void proto_read_done_reset() { engine.read_done_handled = false; }

bool copy_busy;

void proto_sets_drained() { copy_busy = false; }

void proto_on_scene_done() {}

void proto_on_wifi_list(const char *names, int count) { proto_report(proto_screen_hooks().network_ssid_list, names, count); }

void proto_on_panel_lock(bool locked)
{
    // Only a change says something: a 0 that was 0 before is no answer to
    // an unlock request, and a 1 still read after the console's "OK" does
    // not lock again.
    const bool was = engine.lock.word;
    engine.lock.word = locked;
    if (locked && !was)
        hold_panel();
    else if (!locked && was)
        release_panel();
}

void proto_on_read_finished()
{
    if (!proto_status.read_finished) {
        engine.read_done_handled = false;
        return;
    }
    if (engine.read_done_handled) return;
    engine.read_done_handled = true;
    log_print(LOG_INFO, "read finished!");
    surface_leds_refresh_all();
    surface_faders_refresh();
    proto_config_get("DEVNAME=");
    proto_config_get("CMD=SCENEKEYLOCK\nSCENEKEYLOCK=\n");
    proto_query_strip_names();
}

void proto_on_model_check(uint16_t code, uint8_t type, uint8_t rev)
{
    if (our_model(code, type)) return;
    debug_options.no_reconnect = 1;
    link_config.heartbeat_enabled = 0;
    debug_options.no_online_lock = 1;
    link_console_addr = 0;
    link_close(); // its receive thread and socket end now, not at exit
    link_config.link_type = LINK_KIND_STOPPED;
    proto_report(proto_screen_hooks().model_notice);
}

void proto_on_config_reply(const char *text, size_t len)
{
    kv_reader_t *r = kv_open(text, len);
    if (!r) return;
    char key[64];
    char value[64];
    while (kv_next(r, key, sizeof key, value, sizeof value)) {
        if (strcmp(key, "DEVNAME") == 0) {
            const char *model = g_edition.model_name;
            if (strcmp(value, "unnamed") == 0 && strcmp(model, "unnamed") != 0) {
                char set[64];
                snprintf(set, sizeof set, "DEVNAME=%s", model);
                proto_config_set(set);
                snprintf(value, sizeof value, "%s", model);
            }
            proto_report(proto_screen_hooks().devname, value);
        } else if (strcmp(key, "FW_VER") == 0) {
            proto_report(proto_screen_hooks().fw_ver, value);
        } else if (strcmp(key, "FW_BUILD") == 0 || strcmp(key, "LAYER") == 0) {
        } else if (strcmp(key, "SCENEKEYLOCK") == 0) {
            proto_report(proto_screen_hooks().scene_key_lock, strcmp(value, "ON") == 0);
        } else {
            proto_report(proto_screen_hooks().network_config, key, value);
        }
    }
    kv_close(r);
}

void proto_on_config_set_reply(const char *text, size_t len)
{
    kv_reader_t *r = kv_open(text, len);
    if (!r) return;
    char cmd[64];
    char value[64];
    if (!kv_find(r, "CMD", cmd, sizeof cmd)) {
        if (len < 7 || memcmp(text, "DEVNAME", 7) != 0) proto_report(proto_screen_hooks().network_saved);
    } else {
        bool ok = kv_find(r, "RESULT", value, sizeof value) && strcmp(value, "OK") == 0;
        if (strcmp(cmd, "CHGPWD") == 0) {
            if (ok) {
                proto_toast(i18n_get_text("CHANGE PASSWORD SUCCESS!"), COLOUR_GREEN, 1500);
                proto_report(proto_screen_hooks().passwd_close);
            } else {
                proto_toast(i18n_get_text("CHANGE PASSWORD FAIL!"), COLOUR_RED, 1500);
            }
        } else if (strcmp(cmd, "CHGLOCK") == 0) {
            // Answers come in order: this one is to the oldest request still
            // owed. The "OK" to an unlock request sent under this lock and
            // link session releases it whatever the word says (the console
            // may never have taken it); an answer owed from before a drop
            // or a release speaks of a lock that is gone.
            const uint32_t turn = settle_lock_answer();
            if (!ok)
                proto_toast(i18n_get_text("fail!"), COLOUR_RED, 1500);
            else if (turn != 0 && turn == engine.lock.turn)
                release_panel();
        } else if (strcmp(cmd, "RESET") == 0) {
            if (ok) {
                proto_toast(i18n_get_text("Factory settings restored successfully!\nThe device will restart automatically."),
                            COLOUR_GREEN, 5000);
                proto_report(proto_screen_hooks().reset_close);
            }
        } else if (strcmp(cmd, "SCENEKEYLOCK") == 0) {
            kv_find(r, "SCENEKEYLOCK", value, sizeof value);
            proto_report(proto_screen_hooks().scene_key_lock, strcmp(value, "ON") == 0);
        }
    }
    kv_close(r);
}
