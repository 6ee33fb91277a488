// Default parameter image (the factory value of every id) and the preset
// file "preset.bin": 16 identical blocks of the image, each ending in its
// CRC-16/MODBUS, low byte first. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int PRESET_BLOCKS = 16;

// One row of a static default table.
struct param_default_t {
    uint32_t id;
    int16_t value;
};

// Fills buffer[0 .. count-1] with the build's default image; ids at or
// beyond count are skipped.
void preset_build_defaults(uint16_t *buffer, int count);
// The same for edition_records[edition]; nothing for an unknown edition.
void preset_build_defaults_for(int edition, uint16_t *buffer, int count);

// The constant default image of edition_records[edition] and its length;
// null for an unknown edition.
const uint16_t *preset_default_image(int edition, int *count);

// Bytes of one block: 0x3000 (24-channel) or 0x4000 (32-channel).
size_t preset_block_size();
size_t preset_block_size_for(int edition);
// Writes the expected block (block size bytes) into block.
void preset_make_block(int edition, uint8_t *block);

// True when data is exactly the 16 expected blocks of the build.
bool preset_file_image_ok(const uint8_t *data, size_t len);
// Reads the image of one block: 0 and the first count words when len is
// at least a block of the build and its check word is right, else -1 and
// words untouched.
int preset_block_load(const uint8_t *data, size_t len, uint16_t *words, int count);

// Makes path hold the 16 expected blocks: 0 when it already did, 1 when it
// was (re)written, 2 when it holds another edition's intact file, which is
// left to that edition unless claim is set, -1 when it could not be written
// (also when path is not a regular file: read without blocking, never
// replaced). Writes a new file next to it and renames it over, so no
// half-written file is ever left. With 2 and -1, *note (when given) says why
// in one line naming the path; otherwise it is emptied.
int preset_file_sync_path(const char *path, std::string *note = nullptr, bool claim = false);
// The same for name in the system's temporary folder; -1 also when that
// path cannot be made.
int preset_file_sync(const char *name, std::string *note = nullptr, bool claim = false);

// The reset image of the whole store, built once.
void preset_defaults_init();
// The reset image's word for id; 0 beyond the store.
uint16_t preset_default_value(uint16_t id);
