// The block-device functions the FAT reader runs on, over the built-in image.
#include "resdisk_dev.h"

#include <cstdio>
#include <cstring>

#include "diskio.h"
#include "resdisk_data.h"

namespace {

constexpr UINT kSectorSize = 512;
constexpr LBA_t kSectorCount = UI_RESDISK_SECTORS; // the size the disk was built with

uint8_t *g_disk; // set by disk_initialize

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
        std::fputs("RAMDISK ERROR!\n", stderr); // below the log: the platform never calls up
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
