// Console frames: 0x80, L (payload + 3), command, payload, CRC-16/MODBUS of
// the first L bytes, high byte first.
#pragma once
#include <cstddef>
#include <cstdint>

struct fifo_t;

// The commands a frame carries.
enum proto_cmd_t : uint8_t {
    PROTO_CMD_IDENTIFY = 0,
    PROTO_CMD_CALL_SCENE = 1,
    PROTO_CMD_SET = 3,
    PROTO_CMD_SCENE_NAME_GET = 4,
    PROTO_CMD_GET = 6,
    PROTO_CMD_SCENE_NAME_SET = 16,
    PROTO_CMD_SAVE_SCENE = 17,
    PROTO_CMD_CONSOLE_CHANGE = 37,
    PROTO_CMD_DEMO = 38,
    PROTO_CMD_STRIP_NAME_GET = 46,
    PROTO_CMD_STRIP_NAME_SET = 47,
    PROTO_CMD_WIFI_SCAN = 56,
    PROTO_CMD_CONFIG_GET = 57,
    PROTO_CMD_CONFIG_SET = 58,
    PROTO_CMD_SPECTRUM = 70,
    PROTO_CMD_BLOCK_READ = 90,
    PROTO_CMD_BLOCK_WRITE = 91,
    PROTO_CMD_COMMIT = 92,
    PROTO_CMD_STORED_NAME_GET = 93,
    PROTO_CMD_STORED_NAME_SET = 94,
    PROTO_CMD_SURFACE_EVENT = 96,
    PROTO_CMD_SURFACE_OUTPUT = 99,
    PROTO_CMD_STRING_GET = 106,
    PROTO_CMD_STRING_SET = 107,
    PROTO_CMD_MEDIA_STATUS = 113,
    PROTO_CMD_MEDIA_REQUEST = 114,
};

constexpr uint8_t PROTO_FRAME_START = 0x80;
constexpr int PROTO_FRAME_MAX = 256;   // the engine's frame buffer
constexpr int PROTO_PAYLOAD_MAX = 251; // what fits a 256-byte frame
// The read request for parameter 0, which is also the local-service probe.
constexpr uint8_t PROTO_PROBE_FRAME[7] = {0x80, 0x05, PROTO_CMD_GET, 0x00, 0x00, 0x13, 0xC5};

// A frame's layout, for reading fields of a received frame.
struct proto_frame_t {
    uint8_t start;
    uint8_t len; // payload + 3
    uint8_t cmd;
    uint8_t payload[PROTO_FRAME_MAX - 3];
};

// Writes a frame of len payload bytes into buf; the payload may already lie
// at buf + 3. Gives len + 5, or 0 when it does not fit (nothing written).
int proto_frame_build(uint8_t *buf, size_t size, proto_cmd_t cmd, const uint8_t *payload, size_t len);

// True when the len bytes at buf begin with a complete valid frame.
bool proto_frame_check(const uint8_t *buf, size_t len);

// Takes the next valid frame out of fifo into buf: its length, 0 when none
// is complete yet, -1 when a frame too large for buf was dropped. In resync
// mode nothing is dropped while searching, so a valid frame behind a false
// start byte is found.
int proto_frame_read(fifo_t *fifo, uint8_t *buf, size_t size, bool resync);

uint16_t byte_swap16(uint16_t v);
void byte_put16(uint8_t *p, uint16_t v);
uint16_t byte_get16(const uint8_t *p);

// Big-endian wire words.
inline void wire_put16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline uint16_t wire_get16(const uint8_t *p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
