// The resource disk: a FAT image built into the program, mounted as drive "0:",
// holding every picture and the UI font.
#pragma once

#include "resdisk_dev.h"

// Mounts the disk as drive "0:" and makes it the current drive: 0, or -1.
int resdisk_mount(void);

// "0:" put in front of a picture path such as "res/common/img_edit.png".
// res_path and res_font_path share one static buffer: the text stays valid
// until the next call of either.
const char *res_path(const char *path);
// "0:font/<name>.ttf", the UI font; "" when the disk holds none.
const char *res_font_path(void);
