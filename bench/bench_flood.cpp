// A console pushing changes (command 37) at a steady rate over loopback UDP
// into the real link, protocol pass and store.
//  - PushFlood: the pass alone, with a stand-in for drawing; reports how
//    many pushes never reached the store and the longest main-loop pass.
//  - PushFloodOverview: the real main loop step over the channel overview
//    of "NEXOR32", whose faders the pushes move, while a user taps the main
//    "M" button every 250 ms. Reports lost pushes, how long a tap's set
//    frame took to leave (`tap_ms_*`) and to reach the console
//    (`tap_console_ms_max`), and how long the store stayed stale once the
//    flood ended (`stale_ms`, `stale_ids` left when it gave up after 30 s).
//    The flood ends with a fast fade of the same ids. A loop slowed in
//    every step (`step_ms`), with a small socket buffer, shows whether what
//    the socket dropped (`socket_drops`) was read again (`rereads`) and
//    whether the faders end up showing the console's values
//    (`shown_stale`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "console_sim.h"
#include "plat_net.h"
#include "protocol/edition.h"
#include "protocol/link.h"
#include "link_fixture.h"
#include "lv_testing.h"
#include "overview_fixture.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "plat.h"
#include "protocol/proto.h"
#include "widgets/chcard.h"
#include "widgets/fader.h"

namespace {

using clock_type = std::chrono::steady_clock;

std::atomic<uint64_t> echoed;

// Every console change that reaches the dispatcher is echoed back.
void count_echo(const uint8_t *data, size_t len)
{
    if (len > 2 && data[2] == PROTO_CMD_CONSOLE_CHANGE) echoed.fetch_add(1, std::memory_order_relaxed);
}

// Plain parameters: stored, shown, and with no side effect on the link.
std::vector<uint16_t> plain_ids(size_t n)
{
    const edition_config_t &e = g_edition;
    std::vector<uint16_t> ids;
    for (uint32_t id = 1; id < e.param_count && ids.size() < n; id++) {
        auto i = static_cast<uint16_t>(id);
        if (param_is_meter_id(i) || i == e.last_id || i == e.panel_lock_id || i == e.current_scene_id) continue;
        ids.push_back(i);
    }
    return ids;
}

void spin_for(std::chrono::microseconds d)
{
    auto end = clock_type::now() + d;
    while (clock_type::now() < end) {
    }
}

// Args: pushes a second; milliseconds of drawing the toolkit spends in a
// main-loop pass when it redraws (every 30 ms), 0 for none.
void BM_PushFlood(benchmark::State &state)
{
    const int rate = static_cast<int>(state.range(0));
    const auto draw = std::chrono::milliseconds(state.range(1));
    const int seconds = 2;
    const int total = rate * seconds;

    link_fixture fx;
    proto_send_identify();
    fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; });
    fx.run_for(50);
    std::vector<uint16_t> ids = plain_ids(1000);
    link_send_tap = count_echo;

    double lost_sum = 0, worst_pass_ms = 0, worst_proto_ms = 0;
    uint32_t dropped_before = link_rx_dropped;
    for (auto _ : state) {
        echoed = 0;
        std::atomic<bool> done{false};
        std::thread pusher([&] {
            auto start = clock_type::now();
            for (int k = 0; k < total;) {
                // Sent in bursts of what is due each 0.5 ms.
                auto due_at = start + std::chrono::microseconds(static_cast<int64_t>(k) * 1000000 / rate);
                std::this_thread::sleep_until(due_at);
                int due = static_cast<int>(
                    std::chrono::duration_cast<std::chrono::microseconds>(clock_type::now() - start).count() * rate / 1000000);
                for (; k <= due && k < total; k++) {
                    uint16_t id = ids[static_cast<size_t>(k) % ids.size()];
                    fx.sim().push_change({{id, static_cast<uint16_t>(k / ids.size() + 1)}});
                }
            }
            done = true;
        });
        auto last_draw = clock_type::now();
        auto quiet_since = clock_type::time_point::max();
        while (true) {
            auto t0 = clock_type::now();
            if (draw.count() > 0 && t0 - last_draw >= std::chrono::milliseconds(30)) {
                spin_for(draw);
                last_draw = t0;
            }
            auto t1 = clock_type::now();
            proto_poll();
            auto t2 = clock_type::now();
            worst_proto_ms = std::max(worst_proto_ms, std::chrono::duration<double, std::milli>(t2 - t1).count());
            worst_pass_ms = std::max(worst_pass_ms, std::chrono::duration<double, std::milli>(t2 - t0).count());
            if (done && quiet_since == clock_type::time_point::max()) quiet_since = t2;
            if (done && t2 - quiet_since > std::chrono::milliseconds(300)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200)); // the wait on the wake semaphore
        }
        pusher.join();
        lost_sum += static_cast<double>(total) - static_cast<double>(echoed.load());
    }
    link_send_tap = nullptr;
    state.counters["pushes"] = total;
    state.counters["lost"] = lost_sum / static_cast<double>(state.iterations());
    state.counters["ring_drops"] = link_rx_dropped - dropped_before;
    state.counters["worst_pass_ms"] = worst_pass_ms;
    state.counters["worst_proto_pass_ms"] = worst_proto_ms;
}
BENCHMARK(BM_PushFlood)
    ->ArgNames({"pushes_per_s", "draw_ms"})
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({20000, 15})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Pushes one change per datagram, ids in turn, at rate a second for the given
// time; each value differs from the one before.
class pusher_t {
public:
    pusher_t(console_sim &sim, const std::vector<uint16_t> &ids, int rate, int seconds)
        : total_(rate * seconds), thread_([this, &sim, ids, rate] {
              auto start = clock_type::now();
              for (int k = 0; k < total_ && !stop_;) {
                  std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<int64_t>(k) * 1000000 / rate));
                  int due = static_cast<int>(
                      std::chrono::duration_cast<std::chrono::microseconds>(clock_type::now() - start).count() * rate / 1000000);
                  for (; k <= due && k < total_; k++) {
                      uint16_t id = ids[static_cast<size_t>(k) % ids.size()];
                      sim.push_change({{id, static_cast<uint16_t>(200 + (k / ids.size()) % 1100)}});
                  }
              }
              done_ = true;
          })
    {
    }
    ~pusher_t()
    {
        stop_ = true;
        thread_.join();
    }
    bool done() const { return done_; }
    int total() const { return total_; }

private:
    int total_;
    std::atomic<bool> stop_{false}, done_{false};
    std::thread thread_;
};

std::atomic<uint16_t> tap_id;
std::atomic<int64_t> tap_sent_ns;      // steady clock, 0 = not yet
std::atomic<uint64_t> other_set_pairs; // set pairs not from a tap: pushes written back
std::atomic<uint64_t> read_frames_sent;
std::atomic<uint64_t> first_word_reads; // each full re-read begins with word 0

void watch_frames(const uint8_t *data, size_t len)
{
    count_echo(data, len);
    if (len > 2 && data[2] == PROTO_CMD_GET) {
        read_frames_sent++;
        for (size_t i = 3; i + 2 <= len - 2; i += 2)
            if ((data[i] << 8 | data[i + 1]) == 0) first_word_reads++;
    }
    if (len < 9 || data[2] != PROTO_CMD_SET) return;
    for (size_t i = 3; i + 4 <= len - 2; i += 4) {
        if ((data[i] << 8 | data[i + 1]) != tap_id)
            other_set_pairs++;
        else if (tap_sent_ns == 0)
            tap_sent_ns = clock_type::now().time_since_epoch().count();
    }
}

double ms_between(clock_type::time_point a, clock_type::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The main loop's step; under a flood every datagram posts the wake
// semaphore, so its wait ends at once and is left out.
void main_loop_step()
{
    lv_timer_handler();
    proto_poll();
}

// Args: pushes a second, seconds of flood, milliseconds of work added to
// every redraw (a slower display or a busier machine) and to every step
// (a trace, a loaded machine), the link socket's receive buffer in KiB (0:
// the link's own; a small one drops at the socket while the ring has room).
void BM_PushFloodOverview(benchmark::State &state)
{
    const int rate = static_cast<int>(state.range(0));
    const int seconds = static_cast<int>(state.range(1));
    static std::chrono::milliseconds extra_draw;
    extra_draw = std::chrono::milliseconds(state.range(2));
    const auto extra_step = std::chrono::milliseconds(state.range(3));
    const int rcvbuf_kib = static_cast<int>(state.range(4));
    const uint16_t fade_steps = 60;

    link_fixture fx;
    overview_fixture ov(false);
    toolkit_tick_set_cb(plat_tick_ms);
    lv_indev_t *touch = lv_test_indev_create(LV_INDEV_TYPE_POINTER);
    lv_timer_t *slow = lv_timer_create([](lv_timer_t *) { spin_for(extra_draw); }, LV_DISP_DEF_REFR_PERIOD, nullptr);
    proto_send_identify();
    fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; });
    for (int i = 0; i < 10; i++) main_loop_step();

    // The faders and pans of every card shown, and the main faders.
    std::vector<uint16_t> ids;
    std::vector<std::pair<lv_obj_t *, uint16_t>> faders;
    const brief_channel_state_t *st = brief_channel_state;
    for (int c = 0; c < st->card_count; c++) {
        if (!st->card_rec[c].used) continue;
        const brief_card_t &r = st->card_rec[c];
        ids.push_back(pdesc_param_id(r.type, r.index, g_edition.kind_level));
        faders.emplace_back(chcard_state(st->cards[c])->fader, ids.back());
        if (r.type == STRIP_INPUT) ids.push_back(pdesc_param_id(r.type, r.index, 11));
    }
    const pdesc_numbering_t &num = pdesc_numbering();
    ids.push_back(num.main_left_fader_id);
    faders.emplace_back(st->main_fader[0], ids.back());
    ids.push_back(num.main_right_fader_id);
    faders.emplace_back(st->main_fader[1], ids.back());
    lv_area_t m;
    lv_obj_get_coords(st->main_m[0], &m);
    const lv_coord_t tap_x = static_cast<lv_coord_t>((m.x1 + m.x2) / 2), tap_y = static_cast<lv_coord_t>((m.y1 + m.y2) / 2);
    tap_id = pdesc_param_id(STRIP_OUTPUT, strip_main_left_index(), g_edition.kind_on);
    link_send_tap = watch_frames;

    std::vector<double> tap_ms, tap_console_ms;
    other_set_pairs = 0;
    read_frames_sent = 0;
    first_word_reads = 0;
    double lost = 0, stale_ms = 0, stale_ids = 0, worst_step_ms = 0, shown_stale = 0;
    const uint32_t dropped_before = link_rx_dropped;
    const int sock = fx.udp_socket();
    if (rcvbuf_kib > 0) plat_net_set_rcvbuf(sock, rcvbuf_kib * 1024);
    const uint32_t socket_drops_before = plat_net_rx_drops(sock);
    for (auto _ : state) {
        echoed = 0;
        auto next_tap = clock_type::now() + std::chrono::milliseconds(100);
        clock_type::time_point pressed_at{}, released_at{};
        bool pressed = false, waiting = false;
        auto finish_tap = [&] {
            // The console's log shows when the set frame arrived there.
            for (const sim_frame_t &f : fx.sim().frames_of(PROTO_CMD_SET)) {
                std::vector<uint16_t> w = f.words();
                for (size_t i = 0; i + 1 < w.size(); i += 2)
                    if (w[i] == tap_id && f.at >= released_at) {
                        tap_console_ms.push_back(ms_between(released_at, f.at));
                        i = w.size();
                    }
            }
            fx.sim().clear_log();
        };
        auto step = [&] {
            auto t0 = clock_type::now();
            if (!pressed && !waiting && t0 >= next_tap) {
                lv_test_indev_set_point(touch, tap_x, tap_y, true);
                pressed = true;
                pressed_at = t0;
            } else if (pressed && t0 - pressed_at >= std::chrono::milliseconds(40)) {
                lv_test_indev_set_point(touch, tap_x, tap_y, false);
                pressed = false;
                waiting = true;
                released_at = t0;
                tap_sent_ns = 0;
            }
            if (extra_step.count() > 0) spin_for(extra_step);
            main_loop_step();
            auto t1 = clock_type::now();
            worst_step_ms = std::max(worst_step_ms, ms_between(t0, t1));
            if (waiting && tap_sent_ns != 0) {
                tap_ms.push_back(ms_between(released_at, clock_type::time_point(clock_type::duration(tap_sent_ns.load()))));
                waiting = false;
                next_tap = t1 + std::chrono::milliseconds(250);
            } else if (waiting && t1 - released_at > std::chrono::seconds(10)) {
                tap_ms.push_back(ms_between(released_at, t1)); // never sent
                waiting = false;
                next_tap = t1;
            }
            if (!waiting && t1 - released_at > std::chrono::milliseconds(100) && released_at != clock_type::time_point{}) {
                finish_tap();
                released_at = {};
            }
        };
        {
            pusher_t pusher(fx.sim(), ids, rate, seconds);
            while (!pusher.done()) step();
            // Then the console sends 60 steps of a fade of them all as fast
            // as it can: a small socket buffer drops much of it.
            for (uint16_t v = 1; v <= fade_steps; v++)
                for (uint16_t id : ids) fx.sim().push_change({{id, static_cast<uint16_t>(100 + v)}});
            // Until the store holds what the console holds.
            auto end = clock_type::now();
            auto stale = [&] {
                int n = 0;
                for (uint16_t id : ids) n += param_get(id) != fx.sim().value(id);
                return n;
            };
            while (stale() > 0 && clock_type::now() - end < std::chrono::seconds(30)) step();
            stale_ms = ms_between(end, clock_type::now());
            stale_ids = stale();
            // A fader shows the console's value when the store holds it and
            // the fader shows the store.
            shown_stale = 0;
            for (auto [fader, id] : faders)
                shown_stale +=
                    param_get(id) != fx.sim().value(id) || fader_value(fader) != static_cast<float>(param_get_value(id));
            lost += static_cast<double>(pusher.total()) + static_cast<double>(fade_steps * ids.size()) -
                    static_cast<double>(echoed.load());
        }
        while (waiting || pressed) step();
        finish_tap();
    }
    link_send_tap = nullptr;
    lv_timer_del(slow);
    toolkit_tick_set_cb(nullptr);

    std::sort(tap_ms.begin(), tap_ms.end());
    auto at = [&](double q) {
        return tap_ms.empty() ? -1.0 : tap_ms[static_cast<size_t>(q * static_cast<double>(tap_ms.size() - 1))];
    };
    state.counters["pushes"] = static_cast<double>(rate * seconds) + static_cast<double>(fade_steps * ids.size());
    state.counters["lost"] = lost / static_cast<double>(state.iterations());
    state.counters["ring_drops"] = link_rx_dropped - dropped_before;
    state.counters["socket_drops"] = plat_net_rx_drops(sock) - socket_drops_before;
    state.counters["rereads"] = static_cast<double>(first_word_reads.load());
    state.counters["shown_stale"] = shown_stale;
    state.counters["taps"] = static_cast<double>(tap_ms.size());
    state.counters["tap_ms_median"] = at(0.5);
    state.counters["tap_ms_max"] = at(1.0);
    state.counters["tap_console_ms_max"] =
        tap_console_ms.empty() ? -1.0 : *std::max_element(tap_console_ms.begin(), tap_console_ms.end());
    state.counters["stale_ms"] = stale_ms;
    state.counters["stale_ids"] = stale_ids;
    state.counters["worst_step_ms"] = worst_step_ms;
    state.counters["written_back"] = static_cast<double>(other_set_pairs.load());
    state.counters["read_frames"] = static_cast<double>(read_frames_sent.load());
}
BENCHMARK(BM_PushFloodOverview)
    ->ArgNames({"pushes_per_s", "seconds", "extra_draw_ms", "step_ms", "rcvbuf_kib"})
    ->Args({20000, 10, 0, 0, 0})
    ->Args({20000, 10, 40, 0, 0})
    ->Args({20000, 10, 100, 0, 0})
    ->Args({20000, 30, 40, 0, 0})
    ->Args({20000, 30, 0, 100, 0})
    ->Args({20000, 30, 0, 100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
