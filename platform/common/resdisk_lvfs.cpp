// The toolkit's file-system driver on letter '0', over the file layer.
#include "resdisk_lvgl.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ff.h"
#include "plat_file.h"

namespace {

// fs_dir_read never writes more than this many bytes into fn, counting the leading '/' of a
// directory and the terminator.
constexpr size_t kNameMax = 256; // the toolkit's directory-name buffer

void *fs_open(lv_fs_drv_t *, const char *path, lv_fs_mode_t mode)
{
    if (mode & LV_FS_MODE_WR) return nullptr; // the disk is read-only
    return plat_file_open(path, "rb");
}

lv_fs_res_t fs_close(lv_fs_drv_t *, void *file)
{
    plat_file_close(static_cast<plat_file_t *>(file));
    return LV_FS_RES_OK;
}

lv_fs_res_t fs_read(lv_fs_drv_t *, void *file, void *buf, uint32_t btr, uint32_t *br)
{
    auto *f = static_cast<plat_file_t *>(file);
    // The position before the read tells a short count at the end of the file apart from a failed
    // read: asking 100 bytes with 40 left moves the position and is fine, and reading nothing from
    // exactly the end is fine too.
    long before = plat_file_tell(f);
    size_t n = plat_file_read(buf, 1, btr, f);
    *br = uint32_t(n);
    // A short count at the end of the file is fine; one that did not move is an error.
    return (n == btr || plat_file_tell(f) != before || before == plat_file_size(f)) ? LV_FS_RES_OK : LV_FS_RES_FS_ERR;
}

lv_fs_res_t fs_seek(lv_fs_drv_t *, void *file, uint32_t pos, lv_fs_whence_t whence)
{
    // For SET the 32-bit position is taken unsigned; for CUR and END it is reinterpreted as
    // signed, so 0xFFFFFFF6 from the toolkit becomes -10.
    long offset = whence == LV_FS_SEEK_SET ? long(pos) : long(int32_t(pos));
    return plat_file_seek(static_cast<plat_file_t *>(file), offset, int(whence)) < 0 ? LV_FS_RES_FS_ERR : LV_FS_RES_OK;
}

lv_fs_res_t fs_tell(lv_fs_drv_t *, void *file, uint32_t *pos)
{
    *pos = uint32_t(plat_file_tell(static_cast<plat_file_t *>(file)));
    return LV_FS_RES_OK;
}

void *fs_dir_open(lv_fs_drv_t *, const char *path)
{
    // With nothrow, a failed allocation gives null back to the toolkit as a failed open instead of
    // throwing.
    auto *d = new (std::nothrow) DIR;
    if (d && f_opendir(d, path) != FR_OK) {
        delete d;
        return nullptr;
    }
    return d;
}

// Directories come back with a leading '/'; "" at the end.
lv_fs_res_t fs_dir_read(lv_fs_drv_t *, void *dir, char *fn)
{
    FILINFO info;
    fn[0] = 0;
    if (f_readdir(static_cast<DIR *>(dir), &info) != FR_OK) return LV_FS_RES_FS_ERR;
    // An empty name from f_readdir means the end; fn stays "" so the toolkit sees the end too.
    if (!info.fname[0]) return LV_FS_RES_OK;
    size_t at = 0;
    if (info.fattrib & AM_DIR) fn[at++] = '/';
    // The name is cut to fit: a directory, with its '/', keeps at most 254 characters, a file 255.
    size_t n = std::min(std::strlen(info.fname), kNameMax - 1 - at);
    std::memcpy(fn + at, info.fname, n);
    fn[at + n] = 0;
    return LV_FS_RES_OK;
}

lv_fs_res_t fs_dir_close(lv_fs_drv_t *, void *dir)
{
    auto *d = static_cast<DIR *>(dir);
    // The DIR was allocated by fs_dir_open and is freed whatever f_closedir returns.
    f_closedir(d);
    delete d;
    return LV_FS_RES_OK;
}

lv_fs_drv_t g_drv;

} // namespace

void resdisk_lvfs_init(void)
{
    // g_drv stays static because the toolkit keeps the registered driver's address.
    lv_fs_drv_init(&g_drv);
    g_drv.letter = '0';
    g_drv.open_cb = fs_open;
    g_drv.close_cb = fs_close;
    g_drv.read_cb = fs_read;
    g_drv.seek_cb = fs_seek;
    g_drv.tell_cb = fs_tell;
    g_drv.dir_open_cb = fs_dir_open;
    g_drv.dir_read_cb = fs_dir_read;
    g_drv.dir_close_cb = fs_dir_close;
    lv_fs_drv_register(&g_drv);
}
