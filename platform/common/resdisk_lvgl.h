// What the toolkit sees of the resource disk: the file-system driver of
// drive letter '0' and the built-in logo.
#pragma once

#include "lvgl.h"

// The 140 x 36 logo, an in-memory image whose data is its PNG file.
extern lv_img_dsc_t res_logo_img;
// Fills the logo's width and height from its PNG header (after lv_init).
void res_init_builtin_images(void);
// Registers the read-only driver of letter '0' over the mounted disk (after lv_init).
void resdisk_lvfs_init(void);
