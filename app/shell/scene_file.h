// Scene files: one scene of the console (its parameter words, stored strip
// names and name) as a JSON text, and the reading of such a text back with
// every check. Knows nothing of dialogs or scrambling.
#pragma once
#include <cstdint>
#include <string>

#include "protocol/proto.h"

struct edition_config_t;

enum scene_file_status_t : uint8_t {
    SCENE_FILE_OK = 0,
    SCENE_FILE_NOT_SCENE,    // not JSON, or "data" is not a string
    SCENE_FILE_BAD,          // missing keys, size or check mismatch
    SCENE_FILE_WRONG_DEVICE, // made by another model
};

// The toast text of a status ("" for SCENE_FILE_OK).
const char *scene_file_message(scene_file_status_t status);

// CRC-16/MODBUS of words[0 .. count-2] as little-endian byte pairs: the
// value the last word must hold.
uint16_t scene_check_word(const uint16_t *words, int count);

// The edition's "magic": CRC-16/MODBUS of its code text then its type text.
uint16_t scene_device_magic(const edition_config_t &edition);

// Recomputes the check word of x, then gives the file's text for scene num
// (1..12); "" when it cannot be built (out of memory).
std::string scene_file_build(scene_xfer_t *x, int num, const edition_config_t &edition);

// Reads a file's text (NUL-terminated) into *out. *out is only written on
// SCENE_FILE_OK, and then wholly: words, lines and name, the check word
// recomputed.
scene_file_status_t scene_file_read(const char *text, const edition_config_t &edition, scene_xfer_t *out);
