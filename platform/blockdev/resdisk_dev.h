// The block device under the FAT reader: the resource disk's image, built
// into the program. It answers the FatFs block-device calls of diskio.h
// (drive 0 only) and calls nothing of the platform layer or the FAT reader.
#pragma once

#include <cstddef>
#include <cstdint>

// The disk's bytes: UI_RESDISK_SECTORS sectors of 512 bytes (4 MB).
size_t resdisk_size(void);
// The image, or null (after printing "RAMDISK ERROR!") when the one built in is short.
uint8_t *resdisk_base(void);
