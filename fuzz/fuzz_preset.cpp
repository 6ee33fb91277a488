// "preset.bin" as the temporary folder may hold it: checked, each block
// loaded, and now and then synced on disk, every answer compared with what
// the bytes say. The first input byte picks the file: bit 0 clear, the rest
// of the input is the file; set, the build's own 16 blocks with the rest of
// the input as edits (bit 1: the 3 bytes after it give the file's length,
// then 3-byte offsets each with a new byte value), which reaches the paths
// that a random file never does.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "protocol/crc16.h"
#include "protocol/edition.h"
#include "fuzz_check.h"
#include "protocol/param_store.h"
#include "protocol/preset.h"

namespace {

uint32_t get24(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16; }
uint16_t le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::vector<uint8_t> expected_file()
{
    size_t bs = preset_block_size();
    std::vector<uint8_t> block(bs), file;
    preset_make_block(edition_index(g_edition.model_name), block.data());
    for (int b = 0; b < PRESET_BLOCKS; b++) file.insert(file.end(), block.begin(), block.end());
    return file;
}

// Into one buffer kept from run to run: a fresh 196 KB allocation per run
// would cost more than the reader.
void make_file(const uint8_t *data, size_t len, const std::vector<uint8_t> &good, std::vector<uint8_t> &file)
{
    if (len == 0 || !(data[0] & 1)) {
        file.assign(data + (len ? 1 : 0), data + len);
        return;
    }
    file = good;
    size_t at = 1;
    if ((data[0] & 2) && len >= 4) {
        file.resize(get24(data + 1) % (good.size() + 64), 0);
        at = 4;
    }
    for (; at + 4 <= len && !file.empty(); at += 4) file[get24(data + at) % file.size()] = data[at + 3];
}

void check_block_load(const std::vector<uint8_t> &file, size_t off)
{
    size_t bs = preset_block_size();
    int count = g_edition.param_count;
    // Whole-array compares: a check per word would cost more than the reader.
    static uint16_t words[PARAM_MAX_COUNT], want[PARAM_MAX_COUNT];
    memset(words, 0xA5, sizeof words);
    memset(want, 0xA5, sizeof want);
    const uint8_t *p = file.data() + off;
    size_t len = file.size() - off;
    bool good = len >= bs && crc16_modbus(p, bs - 2) == le16(p + bs - 2);
    int r = preset_block_load(p, len, words, count);
    FUZZ_REQUIRE(r == (good ? 0 : -1));
    if (good)
        for (int i = 0; i < count; i++) want[i] = le16(p + 2 * i);
    FUZZ_REQUIRE(memcmp(words, want, sizeof words) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    static const std::vector<uint8_t> good = expected_file();
    static const std::string path = "fuzz_preset_" + std::to_string(getpid()) + ".bin";
    static std::vector<uint8_t> file, back;
    make_file(data, len, good, file);
    size_t bs = preset_block_size();

    bool ok = preset_file_image_ok(file.data(), file.size());
    FUZZ_REQUIRE(ok == (file == good));
    check_block_load(file, 0);
    if (file.size() >= bs) check_block_load(file, file.size() - bs);

    // Syncing writes 16 blocks and syncs the disk: every 64th run only (the
    // first too, so that a saved input replays it).
    static unsigned runs;
    if (runs++ % 64 == 0) {
        FILE *f = fopen(path.c_str(), "wb");
        FUZZ_REQUIRE(f != nullptr);
        FUZZ_REQUIRE(fwrite(file.data(), 1, file.size(), f) == file.size());
        fclose(f);
        int r = preset_file_sync_path(path.c_str(), nullptr, true); // another edition's file too
        FUZZ_REQUIRE(r == (ok ? 0 : 1));
        f = fopen(path.c_str(), "rb");
        FUZZ_REQUIRE(f != nullptr);
        back.resize(good.size() + 1);
        size_t n = fread(back.data(), 1, back.size(), f);
        fclose(f);
        back.resize(n);
        FUZZ_REQUIRE(back == good);
        unlink(path.c_str());
    }
    return 0;
}
