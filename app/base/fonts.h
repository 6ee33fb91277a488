// The UI font: FreeType faces of the resource disk's font file, made on
// first use and kept until the end of the run.
#pragma once

#include "lvgl.h"

// The UI font at size 1..64 pixels, made on first use; the theme's text font
// for sizes out of range or when the font cannot be made.
const lv_font_t *app_font_get(int size, bool bold);
void app_fonts_init(void);
// Starts FreeType for the UI font (at most 64 faces); later calls do nothing.
void app_freetype_start(void);
// Destroys the fonts made and stops FreeType (before the toolkit goes down).
void app_fonts_release(void);
