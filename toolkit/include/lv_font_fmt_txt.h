// Bitmap fonts in LVGL's text format (as lv_font_conv writes them with
// --format lvgl): glyph bitmaps of 1, 2, 4 or 8 bits per pixel, character
// maps and kerning tables, read by lv_font_get_glyph_dsc_fmt_txt and
// lv_font_get_bitmap_fmt_txt. The built-in Montserrat fonts are such fonts.
#pragma once

#include "lv_draw.h"

#define LVGL_VERSION_MAJOR 8
#define LVGL_VERSION_MINOR 3
#define LVGL_VERSION_PATCH 0
#define LV_VERSION_CHECK(x, y, z) \
    ((x) == LVGL_VERSION_MAJOR && ((y) < LVGL_VERSION_MINOR || ((y) == LVGL_VERSION_MINOR && (z) <= LVGL_VERSION_PATCH)))

#define LV_ATTRIBUTE_LARGE_CONST
#define LV_FONT_DECLARE(font_name) extern const lv_font_t font_name;
#define LV_FONT_FMT_TXT_LARGE 0

typedef struct {
    uint32_t bitmap_index : 20; // start of the glyph's bits in glyph_bitmap
    uint32_t adv_w : 12;        // in 1/16 px
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
} lv_font_fmt_txt_glyph_dsc_t;

typedef enum {
    LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL, // glyph id = start + glyph_id_ofs_list[letter - range_start] (uint8_t)
    LV_FONT_FMT_TXT_CMAP_SPARSE_FULL,  // letters listed in unicode_list, ids in glyph_id_ofs_list (uint16_t)
    LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY, // consecutive ids
    LV_FONT_FMT_TXT_CMAP_SPARSE_TINY,  // letters listed in unicode_list, consecutive ids
} lv_font_fmt_txt_cmap_type_t;

typedef struct {
    uint32_t range_start;
    uint16_t range_length;
    uint16_t glyph_id_start;
    const uint16_t *unicode_list; // sorted offsets from range_start
    const void *glyph_id_ofs_list;
    uint16_t list_length;
    lv_font_fmt_txt_cmap_type_t type;
} lv_font_fmt_txt_cmap_t;

// Kerning by glyph pairs, sorted by (left, right); values in 4.4 fixed point.
typedef struct {
    const void *glyph_ids; // pairs of uint8_t (glyph_ids_size 0) or uint16_t (1)
    const int8_t *values;
    uint32_t pair_cnt : 30;
    uint32_t glyph_ids_size : 2;
} lv_font_fmt_txt_kern_pair_t;

// Kerning by classes (class 0: no kerning); values in 4.4 fixed point.
typedef struct {
    const int8_t *class_pair_values; // left_class_cnt x right_class_cnt
    const uint8_t *left_class_mapping;
    const uint8_t *right_class_mapping;
    uint8_t left_class_cnt;
    uint8_t right_class_cnt;
} lv_font_fmt_txt_kern_classes_t;

typedef enum {
    LV_FONT_FMT_TXT_PLAIN = 0,
    LV_FONT_FMT_TXT_COMPRESSED = 1,
    LV_FONT_FMT_TXT_COMPRESSED_NO_PREFILTER = 1,
} lv_font_fmt_txt_bitmap_format_t;

typedef struct {
    uint32_t last_letter;
    uint32_t last_glyph_id;
} lv_font_fmt_txt_glyph_cache_t;

typedef struct {
    const uint8_t *glyph_bitmap;
    const lv_font_fmt_txt_glyph_dsc_t *glyph_dsc; // index 0 is reserved
    const lv_font_fmt_txt_cmap_t *cmaps;
    const void *kern_dsc; // lv_font_fmt_txt_kern_pair_t or _kern_classes_t
    uint16_t kern_scale;  // 16 = 1.0
    uint16_t cmap_num : 9;
    uint16_t bpp : 4;
    uint16_t kern_classes : 1;
    uint16_t bitmap_format : 2; // only LV_FONT_FMT_TXT_PLAIN is drawn
    lv_font_fmt_txt_glyph_cache_t *cache;
} lv_font_fmt_txt_dsc_t;

bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t *font, lv_font_glyph_dsc_t *dsc_out, uint32_t unicode_letter,
                                   uint32_t unicode_letter_next);
const uint8_t *lv_font_get_bitmap_fmt_txt(const lv_font_t *font, uint32_t unicode_letter);
