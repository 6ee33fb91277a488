#pragma once
#include <cstddef>
#include <cstdint>

// CRC-16/MODBUS: reflected polynomial 0xA001, initial 0xFFFF, no final xor.
uint16_t crc16_modbus(const uint8_t *data, size_t len);
