// Stdio-like file functions over the FAT reader.
#include "plat_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ff.h"

// Wraps the FatFs file object so callers see only an opaque handle. plat_file_open allocates it
// and plat_file_close frees it.
struct plat_file_t {
    FIL fil;
};

namespace {

// "0:x" and "x" name the same file.
const char *strip_drive(const char *path) { return (std::strlen(path) > 2 && path[1] == ':') ? path + 2 : path; }

// The first letter picks the base flags, and a '+' as the second or third character ("r+", "rb+")
// adds both read and write. "wb" gives FA_CREATE_ALWAYS | FA_WRITE. An empty or unknown mode gives
// false.
bool mode_flags(const char *mode, BYTE *flags)
{
    switch (mode[0]) {
    case 'r':
        *flags = FA_READ;
        break;
    case 'w':
        *flags = FA_CREATE_ALWAYS | FA_WRITE;
        break;
    case 'a':
        *flags = FA_OPEN_APPEND | FA_WRITE;
        break;
    default:
        return false;
    }
    if (mode[1] == '+' || (mode[1] == 'b' && mode[2] == '+')) *flags |= FA_READ | FA_WRITE;
    return true;
}

// Folds ASCII letters only; bytes of non-ASCII names compare as they are.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool same_text_nocase(const char *a, const char *b)
{
    for (; *a && *b; a++, b++)
        if (lower(*a) != lower(*b)) return false;
    // Equal only when both strings end together, so ".ttf" does not match ".ttfx".
    return *a == *b;
}

} // namespace

plat_file_t *plat_file_open(const char *path, const char *mode)
{
    BYTE flags;
    if (!path || !mode || !mode_flags(mode, &flags)) return nullptr;
    auto *f = new (std::nothrow) plat_file_t;
    if (!f) return nullptr;
    if (f_open(&f->fil, strip_drive(path), flags) != FR_OK) {
        delete f;
        return nullptr;
    }
    return f;
}

size_t plat_file_read(void *buffer, size_t size, size_t n, plat_file_t *file)
{
    if (!file || !buffer || size == 0 || n == 0) return 0;
    // An overflowing size * n is clamped to SIZE_MAX; the loop then stops at end of file.
    size_t want = n > SIZE_MAX / size ? SIZE_MAX : size * n;
    size_t got = 0;
    while (got < want) {
        // f_read takes a UINT count, so large requests go in chunks, and a short chunk means end
        // of file. For size 4, n 3 with 10 bytes left, got is 10 and the result is 2.
        UINT chunk = UINT(std::min<size_t>(want - got, UINT_MAX)), br;
        if (f_read(&file->fil, static_cast<BYTE *>(buffer) + got, chunk, &br) != FR_OK) return 0;
        got += br;
        if (br < chunk) break;
    }
    return got / size;
}

long plat_file_seek(plat_file_t *file, long offset, int whence)
{
    if (!file) return -1;
    long base;
    switch (whence) {
    case 0:
        base = 0;
        break;
    case 1:
        base = long(f_tell(&file->fil));
        break;
    case 2:
        base = long(f_size(&file->fil));
        break;
    default:
        return long(f_tell(&file->fil));
    }
    // Rejects targets below 0 or beyond LONG_MAX; for example, base 100 with offset -150 gives -1.
    if (offset < -base || (offset > 0 && offset > LONG_MAX - base)) return -1;
    long target = base + offset;
    if (f_lseek(&file->fil, FSIZE_t(std::min<long>(target, long(UINT32_MAX)))) != FR_OK) return -1;
    // Returns where FatFs actually moved, which can differ from target.
    return long(f_tell(&file->fil));
}

long plat_file_tell(plat_file_t *file) { return file ? long(f_tell(&file->fil)) : -1; }

long plat_file_size(plat_file_t *file) { return file ? long(f_size(&file->fil)) : -1; }

void plat_file_close(plat_file_t *file)
{
    if (!file) return;
    f_close(&file->fil);
    delete file;
}

size_t plat_file_find_by_ext(const char *dir, const char *ext, char *out, size_t out_size)
{
    if (!dir || !ext || !out || out_size == 0) return 0;
    out[0] = 0;
    DIR d;
    if (f_opendir(&d, dir) != FR_OK) return 0;
    FILINFO info;
    size_t len = 0;
    while (f_readdir(&d, &info) == FR_OK && info.fname[0]) {
        const char *dot = std::strrchr(info.fname, '.');
        // The extension is compared from the last dot, dot included. Folders and names without a
        // dot are skipped.
        if ((info.fattrib & AM_DIR) || !dot || !same_text_nocase(dot, ext)) continue;
        size_t dlen = std::strlen(dir);
        const char *sep = (dlen && dir[dlen - 1] == '/') ? "" : "/";
        size_t need = dlen + std::strlen(sep) + std::strlen(info.fname);
        // The first match ends the search even when it does not fit; out then stays "" and 0 is
        // returned.
        if (need < out_size) {
            std::memcpy(out, dir, dlen);
            std::strcpy(out + dlen, sep);
            std::strcat(out, info.fname);
            len = need;
        }
        break;
    }
    f_closedir(&d);
    return len;
}

uint8_t *plat_file_load(const char *path, size_t *size)
{
    plat_file_t *f = plat_file_open(path, "rb");
    if (!f) return nullptr;
    size_t n = size_t(plat_file_size(f));
    // malloc(1) for an empty file, so success still returns a non-null block.
    auto *data = static_cast<uint8_t *>(std::malloc(n ? n : 1));
    if (data && plat_file_read(data, 1, n, f) != n) {
        std::free(data);
        data = nullptr;
    }
    plat_file_close(f);
    if (data && size) *size = n;
    return data;
}

unsigned long plat_file_stream_read(plat_file_t *file, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    // An offset equal to the size is allowed. Past it, count 0 reports the failed seek as 1.
    if (!file || offset > (unsigned long)plat_file_size(file)) return count ? 0 : 1;
    plat_file_seek(file, long(offset), 0);
    return count ? plat_file_read(buffer, 1, count, file) : 0;
}
