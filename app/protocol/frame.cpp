#include "protocol/frame.h"

#include <cstring>

#include "protocol/crc16.h"
#include "protocol/fifo.h"

int proto_frame_build(uint8_t *buf, size_t size, proto_cmd_t cmd, const uint8_t *payload, size_t len)
{
    if (len > PROTO_PAYLOAD_MAX || len + 5 > size) return 0;
    if (len && payload != buf + 3) memmove(buf + 3, payload, len);
    buf[0] = PROTO_FRAME_START;
    buf[1] = static_cast<uint8_t>(len + 3);
    buf[2] = cmd;
    wire_put16(buf + len + 3, crc16_modbus(buf, len + 3));
    return static_cast<int>(len + 5);
}

bool proto_frame_check(const uint8_t *buf, size_t len)
{
    if (len < 5 || buf[0] != PROTO_FRAME_START || buf[1] < 3) return false;
    size_t l = buf[1];
    if (l + 2 > len) return false;
    return crc16_modbus(buf, l) == wire_get16(buf + l);
}

namespace {

// Whether the fifo holds a complete frame with a good check word at offset p;
// its L in *l either way once the length byte is there.
bool frame_at(fifo_t *fifo, int32_t p, uint8_t *scratch, int *l)
{
    uint8_t b;
    if (!fifo_peek(fifo, &b, p + 1)) return false;
    *l = b;
    if (b < 3 || fifo_count(fifo) - p < b + 2) return false;
    fifo_copy_out(fifo, scratch, b + 2, p);
    return crc16_modbus(scratch, b) == wire_get16(scratch + b);
}

} // namespace

int proto_frame_read(fifo_t *fifo, uint8_t *buf, size_t size, bool resync)
{
    uint8_t scratch[PROTO_FRAME_MAX + 2];
    if (!resync) {
        for (;;) {
            uint8_t b;
            while (fifo_peek(fifo, &b, 0) && b != PROTO_FRAME_START) fifo_drop(fifo, 1);
            if (fifo_count(fifo) < 5) return 0;
            fifo_peek(fifo, &b, 1);
            int l = b;
            if (fifo_count(fifo) < l + 2) return 0;
            // Only a frame whose check word holds is dropped whole when it is too
            // large; a false start byte costs one byte, not the frames behind it.
            if (!frame_at(fifo, 0, scratch, &l)) {
                fifo_drop(fifo, 1);
                continue;
            }
            if (static_cast<size_t>(l + 2) > size) {
                fifo_drop(fifo, l + 2);
                return -1;
            }
            memcpy(buf, scratch, l + 2);
            fifo_drop(fifo, l + 2);
            return l + 2;
        }
    }
    int32_t n = fifo_count(fifo);
    for (int32_t p = 0; p < n; p++) {
        uint8_t b;
        fifo_peek(fifo, &b, p);
        if (b != PROTO_FRAME_START) continue;
        if (n < 5) return 0;
        int l = 0;
        if (!frame_at(fifo, p, scratch, &l)) continue;
        if (static_cast<size_t>(l + 2) > size) {
            fifo_drop(fifo, p + l + 2);
            return -1;
        }
        memcpy(buf, scratch, l + 2);
        fifo_drop(fifo, p + l + 2);
        return l + 2;
    }
    return 0;
}

uint16_t byte_swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

void byte_put16(uint8_t *p, uint16_t v) { memcpy(p, &v, 2); }

uint16_t byte_get16(const uint8_t *p)
{
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}
