// The resource disk mounted through the FAT reader, and its paths.
#include "resdisk.h"

#include <cstdio>

#include "ff.h"
#include "plat_file.h"

namespace {

constexpr char kDrive = '0';

FATFS g_fs;
char g_path[320]; // shared by res_path and res_font_path

} // namespace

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
