// What a console sends, end to end: the bytes go through the receive FIFO in
// the link's chunks, frames are cut as the protocol pass cuts them, every
// frame is dispatched into a fresh parameter store and status record, then
// one protocol pass runs the senders over what the frames left behind.
// Sends go nowhere (no transport); toasts and the model notice are drawn on a
// display in memory.
//
// The first 8 input bytes are the requests in flight when the bytes arrive
// (replies are only taken when they match one), the rest is what arrives:
//   0 flags: 1 panel take-over, 2 serial link, 4 scene call, 8 scene save,
//     16 block read, 32 stored-name read, 64 string read, 128 block write
//   1 scene (1..16)  2 transfer area  3-4 start id  5 count (0..60)
//   6 stored-name index
//   7 flags: 1 stored-name write, 2 commit, 4 string write, 8 read
//     everything, 16 a write of id start (within the store) to value count
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "protocol/edition.h"
#include "protocol/fifo.h"
#include "protocol/frame.h"
#include "fuzz_check.h"
#include "lvgl.h"
#include "lv_testing.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"

namespace {

link_config_t saved_link;
debug_options_t saved_debug;

void setup_once()
{
    static bool done;
    if (done) return;
    done = true;
    lv_init();
    FUZZ_REQUIRE(lv_test_disp_create(1280, 800) != nullptr);
    atexit(lv_deinit); // the display is not a leak of the inputs
    link_config.link_type = LINK_KIND_NONE;
    saved_link = link_config;
    saved_debug = debug_options;
}

// A frame handed over in a buffer of exactly its length, so that reading
// past it is seen.
void dispatch_copy(const uint8_t *frame, int n)
{
    auto *copy = static_cast<uint8_t *>(malloc(n));
    memcpy(copy, frame, n);
    proto_dispatch(copy, n);
    free(copy);
}

constexpr size_t STATE_BYTES = 8;

void set_requests(const uint8_t *s)
{
    const uint8_t f = s[0], more = s[7];
    const uint8_t scene = static_cast<uint8_t>(s[1] % PARAM_SCENES + 1), area = s[2], count = s[5] % 61;
    const uint16_t start = static_cast<uint16_t>(s[3] << 8 | s[4]);
    debug_options.take_over_panel = f & 1;
    if (f & 2) link_config.link_type = LINK_KIND_SERIAL;
    if (f & 4) proto_call_scene(scene);
    if (f & 8) proto_save_scene(scene);
    if (f & 16) proto_request_block_read(area, start, count);
    if (f & 32) proto_request_stored_name(area, s[6]);
    if (f & 64) proto_request_string(area);
    if (f & 128) proto_send_block_write(area, start, count);
    if (more & 1) proto_send_stored_name(area, s[6]);
    if (more & 2) proto_send_commit(area);
    if (more & 4) proto_send_string(area);
    if (more & 8) proto_query_everything();
    if (more & 16) param_set(static_cast<uint16_t>(start % param_count()), s[5]);
}

void cut_and_dispatch(fifo_t *fifo)
{
    uint8_t buf[PROTO_FRAME_MAX];
    for (bool resync : {false, true}) {
        for (;;) {
            int n = proto_frame_read(fifo, buf, sizeof buf, resync);
            if (n == 0) break;
            if (n > 0) dispatch_copy(buf, n);
        }
        if (fifo_count(fifo) == 0) break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    setup_once();
    // The model check stops the link for good; every input starts anew.
    link_config = saved_link;
    debug_options = saved_debug;
    proto_init();
    fifo_t *fifo = proto_rx_fifo();
    FUZZ_REQUIRE(fifo != nullptr);
    uint8_t state[STATE_BYTES] = {};
    memcpy(state, data, len < STATE_BYTES ? len : STATE_BYTES);
    set_requests(state);
    data += len < STATE_BYTES ? len : STATE_BYTES;
    len -= len < STATE_BYTES ? len : STATE_BYTES;

    for (size_t at = 0; at < len; at += 320) {
        size_t chunk = len - at < 320 ? len - at : 320;
        fifo_write(fifo, data + at, static_cast<int32_t>(chunk));
        cut_and_dispatch(fifo);
    }
    proto_poll();

    for (const auto &name : param_store.scene_names) FUZZ_REQUIRE(memchr(name, 0, sizeof name) != nullptr);
    for (const auto &name : param_store.strip_names) FUZZ_REQUIRE(memchr(name, 0, sizeof name) != nullptr);
    for (const auto &line : scene_xfer.lines) FUZZ_REQUIRE(memchr(line, 0, sizeof line) != nullptr);
    FUZZ_REQUIRE(memchr(scene_xfer.name, 0, sizeof scene_xfer.name) != nullptr);

    // Notices and toasts pile up on the layers; clear them between inputs.
    lv_obj_clean(lv_layer_sys());
    return 0;
}
