// File-system drivers by drive letter and the lv_fs calls over them.
#include <vector>

#include "lv_private.h"

namespace {
// Registered drivers in registration order. Only the pointers are stored, so each driver struct
// must stay alive while it is registered or until lv__fs_deinit.
std::vector<lv_fs_drv_t *> drivers;

// Only paths in letter-colon form select a driver: "S:img/a.png" yields the driver for 'S', while
// "img/a.png", "S" or an empty string yields null.
lv_fs_drv_t *driver_for(const char *path)
{
    if (!path || !path[0] || path[1] != ':') return nullptr;
    return lv_fs_get_drv(path[0]);
}
} // namespace

void lv_fs_drv_init(lv_fs_drv_t *drv) { memset(drv, 0, sizeof(*drv)); }

// Any driver already using this letter is dropped first. At most one driver per letter stays in
// the list, and a re-registered letter moves to the end.
void lv_fs_drv_register(lv_fs_drv_t *drv)
{
    std::erase_if(drivers, [drv](lv_fs_drv_t *d) { return d->letter == drv->letter; });
    drivers.push_back(drv);
}

void lv__fs_deinit() { drivers.clear(); }

lv_fs_drv_t *lv_fs_get_drv(char letter)
{
    for (lv_fs_drv_t *d : drivers)
        if (d->letter == letter) return d;
    return nullptr;
}

bool lv_fs_is_ready(char letter)
{
    lv_fs_drv_t *d = lv_fs_get_drv(letter);
    // A driver without ready_cb counts as ready. A letter with no driver is never ready.
    return d && (!d->ready_cb || d->ready_cb(d));
}

lv_fs_res_t lv_fs_open(lv_fs_file_t *f, const char *path, lv_fs_mode_t mode)
{
    if (!f) return LV_FS_RES_INV_PARAM;
    // The handle is cleared before any check. A failed open leaves drv null, so a later close or
    // read on it returns LV_FS_RES_INV_PARAM instead of calling a driver.
    memset(f, 0, sizeof(*f));
    if (!path) return LV_FS_RES_INV_PARAM;
    lv_fs_drv_t *d = driver_for(path);
    if (!d) return LV_FS_RES_NOT_EX;
    if (d->ready_cb && !d->ready_cb(d)) return LV_FS_RES_HW_ERR;
    if (!d->open_cb) return LV_FS_RES_NOT_IMP;
    // The driver gets the path without its two-character drive prefix, e.g. "img/a.png" for
    // "S:img/a.png".
    void *h = d->open_cb(d, path + 2, mode);
    // Both a null pointer and the all-ones pointer count as a failed open.
    if (!h || h == (void *)-1) return LV_FS_RES_UNKNOWN;
    f->drv = d;
    f->file_d = h;
    return LV_FS_RES_OK;
}

lv_fs_res_t lv_fs_close(lv_fs_file_t *f)
{
    if (!f || !f->drv) return LV_FS_RES_INV_PARAM;
    // The handle is cleared even when close_cb fails or is missing, so a second close returns
    // LV_FS_RES_INV_PARAM.
    lv_fs_res_t r = f->drv->close_cb ? f->drv->close_cb(f->drv, f->file_d) : LV_FS_RES_NOT_IMP;
    f->drv = nullptr;
    f->file_d = nullptr;
    return r;
}

lv_fs_res_t lv_fs_read(lv_fs_file_t *f, void *buf, uint32_t btr, uint32_t *br)
{
    if (br) *br = 0;
    if (!f || !f->drv || !buf) return LV_FS_RES_INV_PARAM;
    if (!f->drv->read_cb) return LV_FS_RES_NOT_IMP;
    uint32_t n = 0;
    lv_fs_res_t r = f->drv->read_cb(f->drv, f->file_d, buf, btr, &n);
    // The reported count is clamped to btr, so it never exceeds what buf was said to hold.
    if (br) *br = LV_MIN(n, btr);
    return r;
}

lv_fs_res_t lv_fs_write(lv_fs_file_t *f, const void *buf, uint32_t btw, uint32_t *bw)
{
    if (bw) *bw = 0;
    if (!f || !f->drv || !buf) return LV_FS_RES_INV_PARAM;
    if (!f->drv->write_cb) return LV_FS_RES_NOT_IMP;
    uint32_t n = 0;
    lv_fs_res_t r = f->drv->write_cb(f->drv, f->file_d, buf, btw, &n);
    if (bw) *bw = n;
    return r;
}

lv_fs_res_t lv_fs_seek(lv_fs_file_t *f, uint32_t pos, lv_fs_whence_t whence)
{
    if (!f || !f->drv) return LV_FS_RES_INV_PARAM;
    return f->drv->seek_cb ? f->drv->seek_cb(f->drv, f->file_d, pos, whence) : LV_FS_RES_NOT_IMP;
}

lv_fs_res_t lv_fs_tell(lv_fs_file_t *f, uint32_t *pos)
{
    if (!f || !f->drv || !pos) return LV_FS_RES_INV_PARAM;
    return f->drv->tell_cb ? f->drv->tell_cb(f->drv, f->file_d, pos) : LV_FS_RES_NOT_IMP;
}

lv_fs_res_t lv_fs_dir_open(lv_fs_dir_t *dir, const char *path)
{
    memset(dir, 0, sizeof(*dir));
    lv_fs_drv_t *d = driver_for(path);
    if (!d) return LV_FS_RES_NOT_EX;
    if (!d->dir_open_cb) return LV_FS_RES_NOT_IMP;
    void *h = d->dir_open_cb(d, path + 2);
    if (!h || h == (void *)-1) return LV_FS_RES_UNKNOWN;
    dir->drv = d;
    dir->dir_d = h;
    return LV_FS_RES_OK;
}

lv_fs_res_t lv_fs_dir_read(lv_fs_dir_t *dir, char *fn)
{
    if (!dir->drv) return LV_FS_RES_INV_PARAM;
    // The name is emptied first, so a driver that returns without writing leaves "" rather than
    // the previous entry's name.
    fn[0] = 0;
    return dir->drv->dir_read_cb ? dir->drv->dir_read_cb(dir->drv, dir->dir_d, fn) : LV_FS_RES_NOT_IMP;
}

lv_fs_res_t lv_fs_dir_close(lv_fs_dir_t *dir)
{
    if (!dir->drv) return LV_FS_RES_INV_PARAM;
    lv_fs_res_t r = dir->drv->dir_close_cb ? dir->drv->dir_close_cb(dir->drv, dir->dir_d) : LV_FS_RES_NOT_IMP;
    dir->drv = nullptr;
    return r;
}

char *lv_fs_get_letters(char *buf)
{
    size_t i = 0;
    // Writes one letter per registered driver, in list order, then a terminator, so buf needs room
    // for the driver count plus one.
    for (lv_fs_drv_t *d : drivers) buf[i++] = d->letter;
    buf[i] = 0;
    return buf;
}

const char *lv_fs_get_ext(const char *fn)
{
    const char *dot = strrchr(fn, '.');
    const char *slash = strrchr(fn, '/');
    // Only a dot after the last slash counts. "x.png" gives "png", while "a.b/c" and "name." both
    // give "".
    if (!dot || (slash && dot < slash)) return "";
    return dot + 1;
}

// The whole file lands in a buffer from lv_mem_alloc, which the caller frees with lv_mem_free.
// size stays zero on every failure.
uint8_t *toolkit_fs_load_file(const char *path, uint32_t *size)
{
    if (size) *size = 0;
    lv_fs_file_t f;
    if (lv_fs_open(&f, path, LV_FS_MODE_RD) != LV_FS_RES_OK) return nullptr;
    const uint32_t limit = 64u << 20; // no picture or font is this large
    std::vector<uint8_t> data;
    uint8_t chunk[16384];
    for (;;) {
        uint32_t br = 0;
        if (lv_fs_read(&f, chunk, sizeof(chunk), &br) != LV_FS_RES_OK) {
            lv_fs_close(&f);
            return nullptr;
        }
        data.insert(data.end(), chunk, chunk + br);
        // 64 << 20 is 67108864 bytes. The check runs after each append, so at most one chunk past
        // the limit is ever buffered.
        if (data.size() > limit) {
            lv_fs_close(&f);
            return nullptr;
        }
        // A short read ends the loop: a 20000-byte file arrives as 16384 then 3616 bytes. A file
        // whose size is an exact multiple of the chunk ends on a zero-byte read.
        if (br < sizeof(chunk)) break;
    }
    lv_fs_close(&f);
    auto *out = (uint8_t *)lv_mem_alloc(data.size());
    if (!out) return nullptr;
    if (!data.empty()) memcpy(out, data.data(), data.size());
    if (size) *size = (uint32_t)data.size();
    return out;
}
