// "preset.bin": sixteen identical checked blocks of the default image.
#include "protocol/preset.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "protocol/crc16.h"
#include "protocol/edition.h"
#include "plat.h"

namespace {

constexpr size_t BLOCK_MAX = 0x4000;

int build_edition() { return edition_index(g_edition.model_name); }

// data is exactly sixteen copies of block.
bool holds_blocks(const void *data, size_t len, const uint8_t *block, size_t size)
{
    if (!data || !size || len != size * PRESET_BLOCKS) return false;
    for (int b = 0; b < PRESET_BLOCKS; ++b)
        if (std::memcmp(static_cast<const uint8_t *>(data) + size_t(b) * size, block, size) != 0) return false;
    return true;
}

// The editions other than this build's whose intact file data is, named
// in one text ("A", "A and B", "A, B and C"); empty when none. Editions may
// share their defaults, and then the file is each one's.
std::string other_editions_of(const std::string &data)
{
    uint8_t block[BLOCK_MAX];
    std::vector<const char *> names;
    for (int e = 0; e < EDITION_COUNT; ++e) {
        if (e == build_edition() || data.size() != preset_block_size_for(e) * PRESET_BLOCKS) continue;
        preset_make_block(e, block);
        if (holds_blocks(data.data(), data.size(), block, preset_block_size_for(e)))
            names.push_back(edition_records[e].model_name);
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    return text;
}

void say(std::string *note, const std::string &text)
{
    if (note) *note = text;
}

// A new file beside path, filled and flushed, then renamed over it.
int write_blocks(const char *path, const uint8_t *block, size_t size)
{
    auto data = std::make_unique<uint8_t[]>(size * PRESET_BLOCKS);
    for (int b = 0; b < PRESET_BLOCKS; ++b) std::memcpy(data.get() + size_t(b) * size, block, size);
    return plat_write_whole(path, data.get(), size * PRESET_BLOCKS) == 0 ? 1 : -1;
}

// What the user can do about a preset file that cannot be written: in a
// shared temporary folder it is mostly another user's copy.
std::string unwritable_advice(const char *path)
{
    std::string owner;
    if (plat_file_owner(path, &owner) == 1) {
        if (owner.empty()) // not mapped where the program runs: no name to give
            return "it belongs to another user: remove it (as that user or root), or start the program with TMPDIR naming a "
                   "folder of your own";
        const std::string who = owner == "root" ? owner : owner + " or root"; // root can remove any file
        return "it belongs to " + owner + ": remove it (as " + who +
               "), or start the program with TMPDIR naming a folder of your own";
    }
    return "start the program with TMPDIR naming a folder you can write";
}

} // namespace

// Kept with the preset file so that linking the store's start-up brings the
// file functions in with it.
void preset_build_defaults(uint16_t *buffer, int count) { preset_build_defaults_for(build_edition(), buffer, count); }

// The images are constant data; nothing is left to build at start-up.
void preset_defaults_init() {}

uint16_t preset_default_value(uint16_t id)
{
    int count = 0;
    const uint16_t *words = preset_default_image(build_edition(), &count);
    return words && id < count ? words[id] : 0;
}

size_t preset_block_size_for(int edition)
{
    if (edition < 0 || edition >= EDITION_COUNT) return 0;
    return edition_is_32ch(edition_records[edition]) ? 0x4000 : 0x3000;
}

size_t preset_block_size() { return preset_block_size_for(build_edition()); }

void preset_make_block(int edition, uint8_t *block)
{
    size_t size = preset_block_size_for(edition);
    if (!size) return;
    int count = edition_records[edition].param_count;
    uint16_t words[BLOCK_MAX / 2];
    preset_build_defaults_for(edition, words, count);
    std::memset(block, 0, size);
    for (int i = 0; i < count; ++i) {
        block[2 * i] = uint8_t(words[i]);
        block[2 * i + 1] = uint8_t(words[i] >> 8);
    }
    uint16_t crc = crc16_modbus(block, size - 2);
    block[size - 2] = uint8_t(crc);
    block[size - 1] = uint8_t(crc >> 8);
}

bool preset_file_image_ok(const uint8_t *data, size_t len)
{
    uint8_t block[BLOCK_MAX];
    preset_make_block(build_edition(), block);
    return holds_blocks(data, len, block, preset_block_size());
}

int preset_block_load(const uint8_t *data, size_t len, uint16_t *words, int count)
{
    size_t size = preset_block_size();
    if (!data || !words || !size || len < size) return -1;
    uint16_t stored = uint16_t(data[size - 2] | data[size - 1] << 8);
    if (crc16_modbus(data, size - 2) != stored) return -1;
    int n = count < g_edition.param_count ? count : g_edition.param_count;
    for (int i = 0; i < n; ++i) words[i] = uint16_t(data[2 * i] | data[2 * i + 1] << 8);
    return 0;
}

int preset_file_sync_path(const char *path, std::string *note, bool claim)
{
    say(note, "");
    size_t size = preset_block_size();
    if (!path || !*path || !size) return -1;
    uint8_t block[BLOCK_MAX];
    preset_make_block(build_edition(), block);
    std::string data;
    const int rc = plat_read_whole(path, BLOCK_MAX * PRESET_BLOCKS, &data);
    if (rc == -3) {
        say(note, std::string(path) + " is not a regular file; left as it is");
        return -1;
    }
    if (rc == 0 && holds_blocks(data.data(), data.size(), block, size)) return 0;
    // Editions started in turn on one machine would otherwise rewrite each
    // other's file at every start.
    const std::string others = rc == 0 && !claim ? other_editions_of(data) : std::string();
    if (!others.empty()) {
        say(note, std::string(path) + " holds the defaults of " + others + "; left as it is");
        return 2;
    }
    errno = 0;
    if (write_blocks(path, block, size) == 1) return 1;
    const int err = errno;
    say(note, "cannot write " + std::string(path) + (err ? std::string(": ") + std::strerror(err) : std::string()) + "; " +
                  unwritable_advice(path));
    return -1;
}

int preset_file_sync(const char *name, std::string *note, bool claim)
{
    say(note, "");
    char path[4096];
    size_t n = plat_temp_dir(path, sizeof path);
    if (!n || !name || std::strchr(name, '/') || n + std::strlen(name) >= sizeof path) {
        say(note, "no path in the temporary folder for it");
        return -1;
    }
    std::strcat(path, name);
    return preset_file_sync_path(path, note, claim);
}
