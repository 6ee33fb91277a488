// The media link's readers: status frames of every kind into the hooks, the
// listing stream cut into records, and the USB scanner building and freeing
// its folder tree from them. Sends go nowhere (no transport).
//
// Byte 0: 1 a scan runs from the start. Then steps of 13 bytes, each one
// status frame (command 113) and one protocol pass's media tick:
//   control: 1 the scanner's request is older than its retry time, 2 the
//     empty-folder wait is over, 4 the console has been silent for 4 s,
//     8 a user request comes first, 16 its pause is over, 32 start a scan,
//     64 stop it
//   12 bytes: bytes 3..14 of the frame
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "protocol/crc16.h"
#include "protocol/edition.h"
#include "protocol/fifo.h"
#include "fuzz_check.h"
#include "protocol/media.h"

namespace {

constexpr size_t STEP = 13;

void check_name(const char *name)
{
    FUZZ_REQUIRE(name != nullptr);
    FUZZ_REQUIRE(memchr(name, 0, MEDIA_NAME_MAX + 1) != nullptr);
}

const media_callbacks_t k_hooks = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](const uint8_t *raw) { FUZZ_REQUIRE(raw != nullptr); },
    [](const media_node_t *folder, const char *name, uint32_t id, uint16_t, bool) {
        FUZZ_REQUIRE(folder != nullptr && media_scan_running());
        check_name(folder->name);
        check_name(name);
        // The player page stops a scan from here when it finds too much.
        if ((id & 0xFF) == 0x5A) media_scan_stop();
    },
    [](uint32_t count, int code) {
        FUZZ_REQUIRE(code >= MEDIA_SCAN_FINISHED && code <= MEDIA_SCAN_NO_MEMORY);
        FUZZ_REQUIRE(count == media_status()->file_count);
    },
    [](const char *name, uint32_t, uint16_t) { check_name(name); },
};

// A frame handed over in a buffer of exactly its length, so that reading
// past it is seen.
void status_frame(const uint8_t *bytes12)
{
    auto *f = static_cast<uint8_t *>(malloc(MEDIA_STATUS_FRAME));
    f[0] = 0x80;
    f[1] = MEDIA_STATUS_FRAME - 2;
    f[2] = 113;
    memcpy(f + 3, bytes12, 12);
    uint16_t crc = crc16_modbus(f, 15);
    f[15] = static_cast<uint8_t>(crc >> 8);
    f[16] = static_cast<uint8_t>(crc);
    media_on_status(f, MEDIA_STATUS_FRAME);
    free(f);
}

void check_state()
{
    const media_status_t &st = *media_status();
    FUZZ_REQUIRE(st.listing != nullptr);
    FUZZ_REQUIRE(fifo_count(st.listing) >= 0 && fifo_count(st.listing) <= MEDIA_LISTING_FIFO);
    check_name(st.record.name);
    if (!st.scanning) {
        FUZZ_REQUIRE(st.root == nullptr && st.current == nullptr && st.live_nodes == 0);
    } else {
        FUZZ_REQUIRE(st.root != nullptr && st.current != nullptr && st.live_nodes >= 1);
        FUZZ_REQUIRE(st.step <= 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    static bool once = [] {
        link_config.link_type = LINK_KIND_NONE;
        media_set_log_level(0);
        return true;
    }();
    (void)once;
    media_init();
    media_set_callbacks(&k_hooks);
    if (len > 0 && (data[0] & 1)) media_scan_start();
    if (len > 0) {
        data++;
        len--;
    }
    for (; len >= STEP; data += STEP, len -= STEP) {
        const uint8_t c = data[0];
        media_status_t &st = *media_status();
        if (c & 32) media_scan_start();
        if (c & 64) media_scan_stop();
        if (c & 8) media_pause();
        if (c & 16) st.user_command_tick -= 2001;
        status_frame(data + 1);
        if (c & 1) st.scan_request_tick -= 2001;
        if (c & 2) st.step2_tick -= 101;
        if (c & 4) st.status_tick -= 4001;
        media_tick();
        check_state();
    }
    media_scan_stop();
    check_state();
    return 0;
}
