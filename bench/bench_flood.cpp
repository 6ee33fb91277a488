// A console pushing changes (command 37) at a steady rate over loopback UDP
// into the real link, protocol pass and store. Reports how many pushes never
// reached the store and the longest main-loop pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "console_sim.h"
#include "edition.h"
#include "link.h"
#include "link_fixture.h"
#include "param_store.h"
#include "proto.h"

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

} // namespace

BENCHMARK_MAIN();
