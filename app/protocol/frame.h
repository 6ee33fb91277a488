// Console frames: 0x80, L (payload + 3), command, payload, CRC-16/MODBUS of
// the first L bytes, high byte first.
#pragma once
#include <cstddef>
#include <cstdint>

struct fifo_t;

constexpr uint8_t PROTO_FRAME_START = 0x80;
constexpr int PROTO_FRAME_MAX = 256;   // the engine's frame buffer
constexpr int PROTO_PAYLOAD_MAX = 251; // what fits a 256-byte frame
// The read request for parameter 0, which is also the local-service probe.
constexpr uint8_t PROTO_PROBE_FRAME[7] = {0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5};

// A frame's layout, for reading fields of a received frame.
struct proto_frame_t {
    uint8_t start;
    uint8_t len; // payload + 3
    uint8_t cmd;
    uint8_t payload[PROTO_FRAME_MAX - 3];
};

// Writes a frame of len payload bytes into buf; the payload may already lie
// at buf + 3. Gives len + 5, or 0 when it does not fit (nothing written).
int proto_frame_build(uint8_t *buf, size_t size, uint8_t cmd, const uint8_t *payload, size_t len);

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
