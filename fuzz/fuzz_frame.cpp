// Received bytes, as the link pumps them (chunks of up to 320 into the
// 1024-byte receive FIFO), cut into frames the way the protocol pass does:
// normal mode until nothing comes, then resync mode. Every frame that comes
// out must be whole, valid and rebuild to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "fuzz_check.h"
#include "protocol/crc16.h"
#include "protocol/fifo.h"
#include "protocol/frame.h"

namespace {

void check_frame(const uint8_t *buf, int n, size_t size)
{
    FUZZ_REQUIRE(n >= 5 && static_cast<size_t>(n) <= size);
    FUZZ_REQUIRE(proto_frame_check(buf, n));
    FUZZ_REQUIRE(buf[1] + 2 == n);
    uint8_t again[PROTO_FRAME_MAX + 8];
    int m = proto_frame_build(again, sizeof again, proto_cmd_t(buf[2]), buf + 3, n - 5);
    FUZZ_REQUIRE(m == n && memcmp(again, buf, n) == 0);
}

// When the cutter says there is nothing: normal mode has dropped what lies
// before a start byte and left no whole valid frame at the head; resync mode
// leaves none anywhere.
void check_nothing_left(const fifo_t *fifo, bool resync)
{
    uint8_t held[1024];
    int32_t n = fifo_copy_out(fifo, held, sizeof held, 0);
    if (n == 0) return;
    if (!resync) FUZZ_REQUIRE(held[0] == PROTO_FRAME_START);
    for (int32_t p = 0; p < (resync ? n : 1); p++) FUZZ_REQUIRE(!proto_frame_check(held + p, n - p));
}

// One pass of the cutter over what the FIFO holds.
void cut(fifo_t *fifo, uint8_t *buf, size_t size)
{
    for (bool resync : {false, true}) {
        for (;;) {
            int32_t before = fifo_count(fifo);
            int n = proto_frame_read(fifo, buf, size, resync);
            int32_t after = fifo_count(fifo);
            FUZZ_REQUIRE(after <= before);
            if (n == 0) {
                check_nothing_left(fifo, resync);
                if (resync) FUZZ_REQUIRE(after == before);
                break;
            }
            if (n > 0) {
                check_frame(buf, n, size);
                FUZZ_REQUIRE(before - after >= n);
            } else {
                FUZZ_REQUIRE(n == -1 && after < before);
            }
        }
        if (fifo_count(fifo) == 0) break;
    }
}

void run(const uint8_t *data, size_t len, size_t size)
{
    fifo_t *fifo = fifo_create(1024, false);
    FUZZ_REQUIRE(fifo != nullptr);
    uint8_t buf[PROTO_FRAME_MAX + 2];
    // A guard after the caller's size shows any write beyond it.
    memset(buf, 0xA5, sizeof buf);
    for (size_t at = 0; at < len; at += 320) {
        size_t chunk = len - at < 320 ? len - at : 320;
        fifo_write(fifo, data + at, static_cast<int32_t>(chunk)); // a chunk that does not fit is lost
        cut(fifo, buf, size);
        for (size_t i = size; i < sizeof buf; i++) FUZZ_REQUIRE(buf[i] == 0xA5);
    }
    fifo_destroy(fifo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    run(data, len, PROTO_FRAME_MAX);
    // A smaller caller buffer drops the larger frames whole.
    run(data, len, 5 + len % 200);
    return 0;
}
