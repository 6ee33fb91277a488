/*
 * Computes the CRC-16/MODBUS check through a 256-entry table built at compile time. Each entry is
 * one byte value taken through eight reflected shift-and-xor steps, so the loop needs one lookup
 * per input byte.
 */
#include "protocol/crc16.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> make_table()
{
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; i++) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int b = 0; b < 8; b++) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
        t[i] = c;
    }
    return t;
}

constexpr auto TABLE = make_table();

} // namespace

uint16_t crc16_modbus(const uint8_t *data, size_t len)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < len; i++) crc = static_cast<uint16_t>((crc >> 8) ^ TABLE[(crc ^ data[i]) & 0xFF]);
    return crc;
}
