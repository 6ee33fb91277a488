// Read-only FAT12/FAT16 reader offering the FatFs calls the program uses.
// One volume (drive 0), long file names, case-insensitive lookup, UTF-8 names.
// The block device comes from the caller through the functions of diskio.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diskio.h"

using TCHAR = char;
using FSIZE_t = DWORD;

// Result codes, in the published order.
enum FRESULT {
    FR_OK = 0,
    FR_DISK_ERR,
    FR_INT_ERR,
    FR_NOT_READY,
    FR_NO_FILE,
    FR_NO_PATH,
    FR_INVALID_NAME,
    FR_DENIED,
    FR_EXIST,
    FR_INVALID_OBJECT,
    FR_WRITE_PROTECTED,
    FR_INVALID_DRIVE,
    FR_NOT_ENABLED,
    FR_NO_FILESYSTEM,
    FR_MKFS_ABORTED,
    FR_TIMEOUT,
    FR_LOCKED,
    FR_NOT_ENOUGH_CORE,
    FR_TOO_MANY_OPEN_FILES,
    FR_INVALID_PARAMETER,
};

// Open modes. Everything but FA_READ asks for writing, which this reader refuses.
constexpr BYTE FA_READ = 0x01;
constexpr BYTE FA_WRITE = 0x02;
constexpr BYTE FA_OPEN_EXISTING = 0x00;
constexpr BYTE FA_CREATE_NEW = 0x04;
constexpr BYTE FA_CREATE_ALWAYS = 0x08;
constexpr BYTE FA_OPEN_ALWAYS = 0x10;
constexpr BYTE FA_OPEN_APPEND = 0x30;

// Attribute bits of FILINFO::fattrib.
constexpr BYTE AM_RDO = 0x01;
constexpr BYTE AM_HID = 0x02;
constexpr BYTE AM_SYS = 0x04;
constexpr BYTE AM_DIR = 0x10;
constexpr BYTE AM_ARC = 0x20;

constexpr UINT FF_SECTOR_SIZE = 512;
constexpr UINT FF_MAX_LFN = 255;

struct FATFS {
    BYTE fs_type; // 0 not mounted, 1 FAT12, 2 FAT16
    BYTE pdrv;
    WORD id;    // changes on every mount; stale objects are refused
    BYTE csize; // sectors per cluster
    BYTE n_fats;
    WORD n_rootdir;
    DWORD n_fatent; // clusters + 2
    DWORD fsize;    // sectors per FAT
    LBA_t volbase;
    LBA_t fatbase;
    LBA_t dirbase;
    LBA_t database;
    LBA_t winsect; // sector held in win, or ~0
    BYTE win[FF_SECTOR_SIZE];
};

// Where an object (file or directory) is and which cluster was last visited.
struct FF_OBJ {
    FATFS *fs;
    WORD id;
    DWORD sclust; // first cluster; 0 with a directory = the fixed root
    FSIZE_t objsize;
    DWORD cl_index; // chain position of cl_cache
    DWORD cl_cache;
};

struct FIL {
    FF_OBJ obj;
    BYTE flag;
    FSIZE_t fptr;
    LBA_t bufsect; // sector held in buf, or ~0
    BYTE buf[FF_SECTOR_SIZE];
};

struct DIR {
    FF_OBJ obj;
    DWORD index; // next entry to read
};

struct FILINFO {
    FSIZE_t fsize;
    WORD fdate;
    WORD ftime;
    BYTE fattrib;
    TCHAR altname[13];               // the 8.3 name
    TCHAR fname[FF_MAX_LFN * 3 + 1]; // the long name in UTF-8, else the 8.3 name
};

FRESULT f_mount(FATFS *fs, const TCHAR *path, BYTE opt);
FRESULT f_chdrive(const TCHAR *path);
FRESULT f_open(FIL *fp, const TCHAR *path, BYTE mode);
FRESULT f_close(FIL *fp);
FRESULT f_read(FIL *fp, void *buff, UINT btr, UINT *br);
FRESULT f_lseek(FIL *fp, FSIZE_t ofs);
FRESULT f_opendir(DIR *dp, const TCHAR *path);
FRESULT f_closedir(DIR *dp);
FRESULT f_readdir(DIR *dp, FILINFO *fno);
FRESULT f_stat(const TCHAR *path, FILINFO *fno);

inline FSIZE_t f_size(const FIL *fp) { return fp->obj.objsize; }
inline FSIZE_t f_tell(const FIL *fp) { return fp->fptr; }
inline bool f_eof(const FIL *fp) { return fp->fptr >= fp->obj.objsize; }
