// The FAT reader over a damaged disk image: the input is laid over the
// resource disk in memory (the rest zero), mounted through the real
// block-device port, every directory walked, every file looked up by its long
// and short name, read, sought and loaded through the file layer, and the
// font lookup run as start-up does.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "ff.h"
#include "plat_file.h"
#include "resdisk.h"

namespace {

// Bounds keep one input fast; a damaged disk may describe endless trees.
constexpr int kMaxDepth = 4;
constexpr int kMaxEntries = 64;
constexpr UINT kMaxRead = 64 * 1024;

uint8_t scratch[kMaxRead];

void read_file(const std::string &path)
{
    FIL f;
    if (f_open(&f, path.c_str(), FA_READ) != FR_OK) return;
    FSIZE_t size = f_size(&f);
    UINT got = 0;
    if (f_read(&f, scratch, kMaxRead, &got) == FR_OK) FUZZ_REQUIRE(got <= kMaxRead && got <= size);
    FUZZ_REQUIRE(f_tell(&f) <= size);
    f_lseek(&f, size / 2);
    FUZZ_REQUIRE(f_tell(&f) <= size);
    f_read(&f, scratch, 700, &got);
    f_lseek(&f, size + 1000);
    FUZZ_REQUIRE(f_tell(&f) <= size);
    f_read(&f, scratch, 1, &got);
    f_close(&f);

    plat_file_t *pf = plat_file_open(path.c_str(), "rb");
    if (!pf) return;
    long psize = plat_file_size(pf);
    plat_file_seek(pf, -10, 2);
    plat_file_read(scratch, 3, 7, pf);
    FUZZ_REQUIRE(plat_file_tell(pf) >= 0 && plat_file_tell(pf) <= psize);
    plat_file_stream_read(pf, 5, scratch, 100);
    plat_file_stream_read(pf, static_cast<unsigned long>(psize) + 1, scratch, 0);
    plat_file_close(pf);
    // What FreeType asks for the font (small files only: one input stays fast).
    if (size <= kMaxRead) {
        size_t n = 0;
        if (uint8_t *data = plat_file_load(path.c_str(), &n)) {
            FUZZ_REQUIRE(n == size);
            free(data);
        }
    }
}

void walk(const std::string &dir, int depth, int *budget)
{
    DIR d;
    if (f_opendir(&d, dir.c_str()) != FR_OK) return;
    static FILINFO info;
    while (*budget > 0 && f_readdir(&d, &info) == FR_OK && info.fname[0]) {
        --*budget;
        FUZZ_REQUIRE(strlen(info.fname) < sizeof info.fname && strlen(info.altname) < sizeof info.altname);
        std::string base = dir.empty() || dir.back() == '/' || dir.back() == ':' ? dir : dir + "/";
        std::string path = base + info.fname;
        std::string alt = base + info.altname;
        FILINFO st;
        f_stat(path.c_str(), &st);
        if (info.fattrib & AM_DIR) {
            if (depth < kMaxDepth && strcmp(info.fname, ".") != 0 && strcmp(info.fname, "..") != 0) walk(path, depth + 1, budget);
            DIR sub;
            if (f_opendir(&sub, alt.c_str()) == FR_OK) f_closedir(&sub);
        } else {
            read_file(path);
            if (info.altname[0]) read_file(alt);
        }
    }
    f_closedir(&d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    static size_t dirty = 0; // bytes of the disk the previous input wrote
    uint8_t *disk = resdisk_base();
    FUZZ_REQUIRE(disk != nullptr);
    size_t n = len < resdisk_size() ? len : resdisk_size();
    memcpy(disk, data, n);
    if (dirty > n) memset(disk + n, 0, dirty - n);
    dirty = n;

    if (resdisk_mount() != 0) return 0;
    int budget = kMaxEntries;
    walk("0:", 0, &budget);
    walk("0:/", 0, &budget);
    char out[300];
    plat_file_find_by_ext("0:font", ".TTF", out, sizeof out);
    plat_file_find_by_ext("0:", ".png", out, 8);
    const char *font = res_font_path();
    if (font[0]) read_file(font);
    read_file(res_path("res/common/img_edit.png"));
    read_file("0:res\\..\\font");
    return 0;
}
