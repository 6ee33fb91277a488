/*
 * Times three paths of the protocol engine. The first cuts a prebuilt stream of frames out of a
 * FIFO and dispatches each one. The second runs one idle protocol pass with no transport. The
 * third re-reads every parameter through a link fixture. The first two set the link type to none
 * for their run and put UDP back afterwards.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "console_sim.h"
#include "protocol/edition.h"
#include "protocol/fifo.h"
#include "protocol/frame.h"
#include "protocol/link.h"
#include "link_fixture.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"

namespace {

// Read replies, console changes, set acknowledgements and some garbage.
std::vector<uint8_t> mixed_frames(int *frames)
{
    std::vector<uint8_t> buf;
    *frames = 0;
    for (int i = 0; buf.size() < 900; i++) {
        std::vector<uint8_t> p;
        for (int k = 0; k < 10; k++) {
            uint16_t id = static_cast<uint16_t>(100 + i * 10 + k);
            // Each entry is four bytes: the id's high and low bytes, then 0x04 and 0xB0.
            p.insert(p.end(), {uint8_t(id >> 8), uint8_t(id), 0x04, 0xB0});
        }
        uint8_t cmd = i % 3 == 0 ? PROTO_CMD_GET : i % 3 == 1 ? PROTO_CMD_SET : PROTO_CMD_SPECTRUM;
        if (cmd == PROTO_CMD_SPECTRUM) p = {0, 4, 1, 2, 3, 4};
        auto f = sim_build(cmd, p);
        buf.insert(buf.end(), f.begin(), f.end());
        buf.push_back(0x11); // a stray byte between frames
        ++*frames;
    }
    return buf;
}

void BM_CutAndDispatch(benchmark::State &state)
{
    link_config.link_type = LINK_KIND_NONE;
    proto_init();
    int frames = 0;
    std::vector<uint8_t> buf = mixed_frames(&frames);
    fifo_t *fifo = fifo_create(1024, false);
    uint8_t frame[PROTO_FRAME_MAX];
    for (auto _ : state) {
        fifo_write(fifo, buf.data(), static_cast<int32_t>(buf.size()));
        // A result of 0 ends the pass. Negative results are skipped without dispatch, so only
        // whole frames reach proto_dispatch.
        for (int n; (n = proto_frame_read(fifo, frame, sizeof frame, false)) != 0;)
            if (n > 0) proto_dispatch(frame, n);
    }
    // For example, 1000 iterations over a buffer holding 24 frames report 24000 items.
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * frames), benchmark::Counter::kIsRate);
    fifo_destroy(fifo);
    link_config.link_type = LINK_KIND_UDP;
}
BENCHMARK(BM_CutAndDispatch);

void BM_IdlePass(benchmark::State &state)
{
    link_config.link_type = LINK_KIND_NONE;
    proto_init();
    link_open();
    for (auto _ : state) proto_poll();
    link_close();
    link_config.link_type = LINK_KIND_UDP;
}
BENCHMARK(BM_IdlePass);

void BM_FullReread(benchmark::State &state)
{
    link_fixture fx;
    for (auto _ : state) {
        proto_query_all();
        // Each iteration waits for the store's pending reads to clear, giving up after the bound
        // of 10000.
        fx.run_until([] { return !param_store.reads_pending; }, 10000);
    }
    state.counters["words"] = param_count();
}
// Five fixed iterations, because one full re-read is slow.
BENCHMARK(BM_FullReread)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
