// The resource disk and the block-device functions the FAT reader runs on.
#include "resdisk.h"

#include <cstdio>
#include <cstring>

#include "diskio.h"
#include "plat_file.h"
#include "resdisk_data.h"

namespace {

constexpr UINT kSectorSize = 512;
constexpr LBA_t kSectorCount = 5120;
constexpr char kDrive = '0';

uint8_t *g_disk; // set by disk_initialize
FATFS g_fs;
char g_path[320]; // shared by res_path and res_font_path

DRESULT check_range(BYTE drive, LBA_t sector, UINT count)
{
    if (drive != 0 || sector >= kSectorCount || uint64_t(sector) + count > kSectorCount) return RES_PARERR;
    return g_disk ? RES_OK : RES_NOTRDY;
}

} // namespace

size_t resdisk_size(void) { return size_t(kSectorCount) * kSectorSize; }

uint8_t *resdisk_base(void)
{
    if (size_t(resdisk_image_end - resdisk_image_begin) < resdisk_size()) {
        std::printf("RAMDISK ERROR!\n");
        return nullptr;
    }
    return resdisk_image_begin;
}

DSTATUS disk_initialize(BYTE drive)
{
    if (drive != 0) return STA_NOINIT;
    g_disk = resdisk_base();
    return g_disk ? 0 : STA_NOINIT;
}

DSTATUS disk_status(BYTE) { return 0; }

DRESULT disk_read(BYTE drive, BYTE *buffer, LBA_t sector, UINT count)
{
    if (DRESULT r = check_range(drive, sector, count); r != RES_OK) return r;
    std::memcpy(buffer, g_disk + size_t(sector) * kSectorSize, size_t(count) * kSectorSize);
    return RES_OK;
}

// Changes live in memory only; nothing in the program writes to the disk.
DRESULT disk_write(BYTE drive, const BYTE *buffer, LBA_t sector, UINT count)
{
    if (DRESULT r = check_range(drive, sector, count); r != RES_OK) return r;
    std::memcpy(g_disk + size_t(sector) * kSectorSize, buffer, size_t(count) * kSectorSize);
    return RES_OK;
}

DRESULT disk_ioctl(BYTE drive, BYTE command, void *buffer)
{
    if (drive != 0) return RES_PARERR;
    switch (command) {
    case CTRL_SYNC:
        return RES_OK;
    case GET_SECTOR_COUNT:
        *static_cast<DWORD *>(buffer) = kSectorCount;
        return RES_OK;
    case GET_SECTOR_SIZE:
        *static_cast<WORD *>(buffer) = kSectorSize;
        return RES_OK;
    case GET_BLOCK_SIZE:
        *static_cast<DWORD *>(buffer) = 1;
        return RES_OK;
    default:
        return RES_PARERR;
    }
}

int resdisk_mount(void)
{
    char drive[4];
    std::snprintf(drive, sizeof drive, "%d:", kDrive - '0');
    if (f_mount(&g_fs, drive, 1) != FR_OK) return -1;
    return f_chdrive(drive) == FR_OK ? 0 : -1;
}

const char *res_path(const char *path)
{
    std::snprintf(g_path, sizeof g_path, "%c:%s", kDrive, path ? path : "");
    return g_path;
}

const char *res_font_path(void)
{
    char dir[8];
    std::snprintf(dir, sizeof dir, "%c:font", kDrive);
    if (!plat_file_find_by_ext(dir, ".ttf", g_path, sizeof g_path)) g_path[0] = 0;
    return g_path;
}
