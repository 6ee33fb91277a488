// Block-device functions the FAT reader calls; the block device below it
// supplies them. The FAT reader takes its integer types from here.
#pragma once

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LBA_t = DWORD;

using DSTATUS = BYTE;

enum DRESULT {
    RES_OK = 0,
    RES_ERROR,
    RES_WRPRT,
    RES_NOTRDY,
    RES_PARERR,
};

constexpr DSTATUS STA_NOINIT = 0x01;
constexpr DSTATUS STA_NODISK = 0x02;
constexpr DSTATUS STA_PROTECT = 0x04;

// disk_ioctl commands
constexpr BYTE CTRL_SYNC = 0;
constexpr BYTE GET_SECTOR_COUNT = 1;
constexpr BYTE GET_SECTOR_SIZE = 2;
constexpr BYTE GET_BLOCK_SIZE = 3;

DSTATUS disk_initialize(BYTE pdrv);
DSTATUS disk_status(BYTE pdrv);
DRESULT disk_read(BYTE pdrv, BYTE *buff, LBA_t sector, UINT count);
DRESULT disk_write(BYTE pdrv, const BYTE *buff, LBA_t sector, UINT count);
DRESULT disk_ioctl(BYTE pdrv, BYTE cmd, void *buff);
