// Fonts, text, images, files, the draw context, draw descriptors and masks.
#pragma once

#include "lv_core.h"

/*---------------- fonts ----------------*/
typedef struct {
    // Filled by a font's get_glyph_dsc callback for one letter; box_w by box_h is the size of the
    // bitmap from get_glyph_bitmap, ofs_x and ofs_y place that box against the pen position, and
    // adv_w is how far the pen moves on.
    uint16_t adv_w;
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y; // bottom of the box above the base line
    // Bits per pixel of the packed glyph bitmap: each pixel takes bpp bits, so a 10 by 12 box at 4
    // bpp is 480 bits, 60 bytes.
    uint8_t bpp;
    uint8_t is_placeholder : 1;
    const lv_font_t *resolved_font; // the font (or fallback) that has the glyph
} lv_font_glyph_dsc_t;

// subpx below is two bits wide, so it holds 0 to 3; only the no-subpixel value is named here.
enum { LV_FONT_SUBPX_NONE = 0 };
struct _lv_font_t {
    // Returns whether the glyph exists; letter_next is the following letter so the font can adjust
    // spacing between the pair.
    bool (*get_glyph_dsc)(const lv_font_t *, lv_font_glyph_dsc_t *, uint32_t letter, uint32_t letter_next);
    const uint8_t *(*get_glyph_bitmap)(const lv_font_t *, uint32_t letter); // packed at the glyph's bpp
    lv_coord_t line_height;
    lv_coord_t base_line; // distance of the base line from the bottom
    uint8_t subpx : 2;
    int8_t underline_position;
    int8_t underline_thickness;
    // dsc holds format-specific data read only by the two callbacks; fallback is another font that
    // may supply glyphs this one lacks, which is why resolved_font above can differ from the font
    // asked.
    const void *dsc;
    const lv_font_t *fallback;
    void *user_data;
};
bool lv_font_get_glyph_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc_out, uint32_t letter, uint32_t letter_next);
const uint8_t *lv_font_get_glyph_bitmap(const lv_font_t *font, uint32_t letter);
// Width depends on letter_next as well, because pair spacing is part of the glyph descriptor.
uint16_t lv_font_get_glyph_width(const lv_font_t *font, uint32_t letter, uint32_t letter_next);
// Reads the field directly, so font must not be NULL.
static inline lv_coord_t lv_font_get_line_height(const lv_font_t *font) { return font->line_height; }
const lv_font_t *lv_font_default(void);

// FreeType fonts. The file name may carry a drive letter ("0:font/a.ttf"): it
// is then read through the lv_fs driver of that letter.
typedef enum { FT_FONT_STYLE_NORMAL = 0, FT_FONT_STYLE_ITALIC = 1, FT_FONT_STYLE_BOLD = 2 } LV_FT_FONT_STYLE;
// name gives the font file and mem with mem_size give font data already in memory; on success
// lv_ft_font_init writes the new font into font, which is later released with lv_ft_font_destroy.
typedef struct {
    const char *name;
    const void *mem;
    size_t mem_size;
    lv_font_t *font;
    uint16_t weight; // pixel size
    // Holds LV_FT_FONT_STYLE values, which are separate bits, so italic and bold together are 1 |
    // 2 = 3.
    uint16_t style;
} lv_ft_info_t;
// Sets the limits of open faces, sizes and cache bytes; it comes before any lv_ft_font_init, and
// lv_freetype_destroy undoes it.
bool lv_freetype_init(uint16_t max_faces, uint16_t max_sizes, uint32_t max_bytes);
void lv_freetype_destroy(void);
bool lv_ft_font_init(lv_ft_info_t *info);
void lv_ft_font_destroy(lv_font_t *font);

/*---------------- symbols (glyphs of the built-in fonts) ----------------*/
// UTF-8 of Private Use Area code points, FontAwesome glyphs in the built-in
// fonts; LV_SYMBOL_DUMMY has no glyph.
#define LV_SYMBOL_BULLET "\xE2\x80\xA2"
// Each symbol is a multi-byte UTF-8 string, so it joins other literals by adjacency, as in
// LV_SYMBOL_OK " Apply", and the text functions count it as one letter.
#define LV_SYMBOL_AUDIO "\xEF\x80\x81"
#define LV_SYMBOL_VIDEO "\xEF\x80\x88"
#define LV_SYMBOL_LIST "\xEF\x80\x8B"
#define LV_SYMBOL_OK "\xEF\x80\x8C"
#define LV_SYMBOL_CLOSE "\xEF\x80\x8D"
#define LV_SYMBOL_POWER "\xEF\x80\x91"
#define LV_SYMBOL_SETTINGS "\xEF\x80\x93"
#define LV_SYMBOL_HOME "\xEF\x80\x95"
#define LV_SYMBOL_DOWNLOAD "\xEF\x80\x99"
#define LV_SYMBOL_DRIVE "\xEF\x80\x9C"
#define LV_SYMBOL_REFRESH "\xEF\x80\xA1"
#define LV_SYMBOL_MUTE "\xEF\x80\xA6"
#define LV_SYMBOL_VOLUME_MID "\xEF\x80\xA7"
#define LV_SYMBOL_VOLUME_MAX "\xEF\x80\xA8"
#define LV_SYMBOL_IMAGE "\xEF\x80\xBE"
#define LV_SYMBOL_TINT "\xEF\x81\x83"
#define LV_SYMBOL_PREV "\xEF\x81\x88"
#define LV_SYMBOL_PLAY "\xEF\x81\x8B"
#define LV_SYMBOL_PAUSE "\xEF\x81\x8C"
#define LV_SYMBOL_STOP "\xEF\x81\x8D"
#define LV_SYMBOL_NEXT "\xEF\x81\x91"
#define LV_SYMBOL_EJECT "\xEF\x81\x92"
#define LV_SYMBOL_LEFT "\xEF\x81\x93"
#define LV_SYMBOL_RIGHT "\xEF\x81\x94"
#define LV_SYMBOL_PLUS "\xEF\x81\xA7"
#define LV_SYMBOL_MINUS "\xEF\x81\xA8"
#define LV_SYMBOL_EYE_OPEN "\xEF\x81\xAE"
#define LV_SYMBOL_EYE_CLOSE "\xEF\x81\xB0"
#define LV_SYMBOL_WARNING "\xEF\x81\xB1"
#define LV_SYMBOL_SHUFFLE "\xEF\x81\xB4"
#define LV_SYMBOL_UP "\xEF\x81\xB7"
#define LV_SYMBOL_DOWN "\xEF\x81\xB8"
#define LV_SYMBOL_LOOP "\xEF\x81\xB9"
#define LV_SYMBOL_DIRECTORY "\xEF\x81\xBB"
#define LV_SYMBOL_UPLOAD "\xEF\x82\x93"
#define LV_SYMBOL_CALL "\xEF\x82\x95"
#define LV_SYMBOL_CUT "\xEF\x83\x84"
#define LV_SYMBOL_COPY "\xEF\x83\x85"
#define LV_SYMBOL_SAVE "\xEF\x83\x87"
#define LV_SYMBOL_BARS "\xEF\x83\x89"
#define LV_SYMBOL_ENVELOPE "\xEF\x83\xA0"
#define LV_SYMBOL_CHARGE "\xEF\x83\xA7"
#define LV_SYMBOL_PASTE "\xEF\x83\xAA"
#define LV_SYMBOL_BELL "\xEF\x83\xB3"
#define LV_SYMBOL_KEYBOARD "\xEF\x84\x9C"
#define LV_SYMBOL_GPS "\xEF\x84\xA4"
#define LV_SYMBOL_FILE "\xEF\x85\x9B"
#define LV_SYMBOL_WIFI "\xEF\x87\xAB"
#define LV_SYMBOL_BATTERY_FULL "\xEF\x89\x80"
#define LV_SYMBOL_BATTERY_3 "\xEF\x89\x81"
#define LV_SYMBOL_BATTERY_2 "\xEF\x89\x82"
#define LV_SYMBOL_BATTERY_1 "\xEF\x89\x83"
#define LV_SYMBOL_BATTERY_EMPTY "\xEF\x89\x84"
#define LV_SYMBOL_USB "\xEF\x8A\x87"
#define LV_SYMBOL_BLUETOOTH "\xEF\x8A\x93"
#define LV_SYMBOL_TRASH "\xEF\x8B\xAD"
#define LV_SYMBOL_EDIT "\xEF\x8C\x84"
#define LV_SYMBOL_BACKSPACE "\xEF\x95\x9A"
#define LV_SYMBOL_SD_CARD "\xEF\x9F\x82"
#define LV_SYMBOL_NEW_LINE "\xEF\xA2\xA2"
#define LV_SYMBOL_DUMMY "\xEF\xA3\xBF"

/*---------------- text ----------------*/
typedef uint8_t lv_text_flag_t;
// The values are single bits meant to be ORed together, for example LV_TEXT_FLAG_RECOLOR |
// LV_TEXT_FLAG_FIT is 5.
enum { LV_TEXT_FLAG_NONE = 0, LV_TEXT_FLAG_RECOLOR = 1, LV_TEXT_FLAG_EXPAND = 2, LV_TEXT_FLAG_FIT = 4 };
// Writes the width of the widest line to size_res->x and the total height to size_res->y, wrapping
// at max_width; line_space goes only between lines, so 3 lines of a 16 px font with line_space 2
// give 3*16 + 2*2 = 52.
void lv_txt_get_size(lv_point_t *size_res, const char *text, const lv_font_t *font, lv_coord_t letter_space,
                     lv_coord_t line_space, lv_coord_t max_width, lv_text_flag_t flag);
// length counts bytes of txt, not letters; letter_space is added between letters.
lv_coord_t lv_txt_get_width(const char *txt, uint32_t length, const lv_font_t *font, lv_coord_t letter_space,
                            lv_text_flag_t flag);
// Returns how many bytes of txt fit on one line within max_width and writes that line's width to
// used_width; callers step txt forward by the result until it returns 0.
uint32_t _lv_txt_get_next_line(const char *txt, const lv_font_t *font, lv_coord_t letter_space, lv_coord_t max_width,
                               lv_coord_t *used_width, lv_text_flag_t flag);
// Returns the code point at byte offset *i and advances *i past the bytes it used, so a three-byte
// symbol moves *i from 0 to 3.
uint32_t _lv_txt_encoded_next(const char *txt, uint32_t *i); // UTF-8; invalid bytes read as themselves
// Counts letters, not bytes: "a" followed by a three-byte symbol is 4 bytes but 2 letters.
uint32_t _lv_txt_get_encoded_length(const char *txt);

/*---------------- images ----------------*/
typedef uint8_t lv_img_cf_t;
// Values count up from 0, so the last one is 14, which fits the 5-bit cf field of the header that
// can hold up to 31.
enum {
    LV_IMG_CF_UNKNOWN = 0,
    LV_IMG_CF_RAW,
    LV_IMG_CF_RAW_ALPHA,
    LV_IMG_CF_RAW_CHROMA_KEYED,
    LV_IMG_CF_TRUE_COLOR,
    LV_IMG_CF_TRUE_COLOR_ALPHA,
    LV_IMG_CF_TRUE_COLOR_CHROMA_KEYED,
    LV_IMG_CF_INDEXED_1BIT,
    LV_IMG_CF_INDEXED_2BIT,
    LV_IMG_CF_INDEXED_4BIT,
    LV_IMG_CF_INDEXED_8BIT,
    LV_IMG_CF_ALPHA_1BIT,
    LV_IMG_CF_ALPHA_2BIT,
    LV_IMG_CF_ALPHA_4BIT,
    LV_IMG_CF_ALPHA_8BIT,
};
// The fields add up to 5 + 3 + 2 + 11 + 11 = 32 bits, one uint32_t; 11 bits cap w and h at 2047.
typedef struct {
    uint32_t cf : 5;
    uint32_t always_zero : 3;
    uint32_t reserved : 2;
    uint32_t w : 11;
    uint32_t h : 11;
} lv_img_header_t;
// data points to data_size bytes laid out in header.cf for header.w by header.h pixels.
typedef struct {
    lv_img_header_t header;
    uint32_t data_size;
    const uint8_t *data;
} lv_img_dsc_t;
// Declares a descriptor defined elsewhere so its address can be passed where an image source is
// expected; the macro already ends with a semicolon.
#define LV_IMG_DECLARE(var_name) extern const lv_img_dsc_t var_name;
typedef enum { LV_IMG_SRC_VARIABLE, LV_IMG_SRC_FILE, LV_IMG_SRC_SYMBOL, LV_IMG_SRC_UNKNOWN } lv_img_src_t;
// Tells which kind a source pointer is, so a single const void * can carry a descriptor, a file
// path or a symbol string.
lv_img_src_t lv_img_src_get_type(const void *src);
// A row of w pixels needs (w * bits + 7) / 8 bytes, for example 10 pixels at 4 bits take 5 bytes.
uint8_t lv_img_cf_get_px_size(lv_img_cf_t cf); // bits

struct _lv_img_decoder_dsc_t;
typedef struct _lv_img_decoder_t lv_img_decoder_t;
// info_cb reads only the header of src; open_cb fills the decoder descriptor, including img_data;
// close_cb releases whatever open_cb made.
typedef lv_res_t (*lv_img_decoder_info_f_t)(lv_img_decoder_t *, const void *src, lv_img_header_t *header);
typedef lv_res_t (*lv_img_decoder_open_f_t)(lv_img_decoder_t *, struct _lv_img_decoder_dsc_t *dsc);
typedef void (*lv_img_decoder_close_f_t)(lv_img_decoder_t *, struct _lv_img_decoder_dsc_t *dsc);
struct _lv_img_decoder_t {
    lv_img_decoder_info_f_t info_cb;
    lv_img_decoder_open_f_t open_cb;
    lv_img_decoder_close_f_t close_cb;
    void *user_data;
};
// Filled by lv_img_decoder_open for one source and frame; img_data stays valid until the matching
// lv_img_decoder_close.
typedef struct _lv_img_decoder_dsc_t {
    lv_img_decoder_t *decoder;
    const void *src;
    lv_color_t color;
    int32_t frame_id;
    lv_img_src_t src_type;
    lv_img_header_t header;
    const uint8_t *img_data; // whole image, in the header's colour format
    uint32_t time_to_open;
    // Set by a decoder to explain a failed open.
    const char *error_msg;
    void *user_data;
} lv_img_decoder_dsc_t;
// Each successful lv_img_decoder_open must be paired with lv_img_decoder_close on the same dsc.
lv_res_t lv_img_decoder_get_info(const void *src, lv_img_header_t *header);
lv_res_t lv_img_decoder_open(lv_img_decoder_dsc_t *dsc, const void *src, lv_color_t color, int32_t frame_id);
void lv_img_decoder_close(lv_img_decoder_dsc_t *dsc);
// A new decoder starts with its callbacks set through the three setters below.
lv_img_decoder_t *lv_img_decoder_create(void);
void lv_img_decoder_delete(lv_img_decoder_t *decoder);
void lv_img_decoder_set_info_cb(lv_img_decoder_t *d, lv_img_decoder_info_f_t cb);
void lv_img_decoder_set_open_cb(lv_img_decoder_t *d, lv_img_decoder_open_f_t cb);
void lv_img_decoder_set_close_cb(lv_img_decoder_t *d, lv_img_decoder_close_f_t cb);
// Makes PNG sources decodable through the decoder interface above.
void lv_png_init(void);
// new_entry_cnt is a count of cached decoded images, not bytes.
void lv_img_cache_set_size(uint16_t new_entry_cnt);
void lv_img_cache_invalidate_src(const void *src); // NULL drops every entry
// PNG bytes to 8-bit RGBA; *out is freed with lv_mem_free. 0 on success.
unsigned lodepng_decode32(unsigned char **out, unsigned *w, unsigned *h, const unsigned char *in, size_t insize);

/*---------------- files ----------------*/
typedef enum {
    // Only LV_FS_RES_OK is zero, so callers test for nonzero to catch every error.
    LV_FS_RES_OK = 0,
    LV_FS_RES_HW_ERR,
    LV_FS_RES_FS_ERR,
    LV_FS_RES_NOT_EX,
    LV_FS_RES_FULL,
    LV_FS_RES_LOCKED,
    LV_FS_RES_DENIED,
    LV_FS_RES_BUSY,
    LV_FS_RES_TOUT,
    LV_FS_RES_NOT_IMP,
    LV_FS_RES_OUT_OF_MEM,
    LV_FS_RES_INV_PARAM,
    LV_FS_RES_UNKNOWN,
} lv_fs_res_t;
// Modes are bits and can be combined, LV_FS_MODE_WR | LV_FS_MODE_RD being 3.
typedef enum { LV_FS_MODE_WR = 0x01, LV_FS_MODE_RD = 0x02 } lv_fs_mode_t;
typedef enum { LV_FS_SEEK_SET = 0, LV_FS_SEEK_CUR = 1, LV_FS_SEEK_END = 2 } lv_fs_whence_t;
typedef struct _lv_fs_drv_t lv_fs_drv_t;
// letter is matched against the first character of a path such as "0:font/a.ttf"; cache_size is
// the byte size of a read cache per open file, with 0 meaning none. open_cb and dir_open_cb return
// a handle for the other callbacks.
struct _lv_fs_drv_t {
    char letter;
    uint16_t cache_size;
    bool (*ready_cb)(lv_fs_drv_t *drv);
    void *(*open_cb)(lv_fs_drv_t *drv, const char *path, lv_fs_mode_t mode);
    lv_fs_res_t (*close_cb)(lv_fs_drv_t *drv, void *file_p);
    lv_fs_res_t (*read_cb)(lv_fs_drv_t *drv, void *file_p, void *buf, uint32_t btr, uint32_t *br);
    lv_fs_res_t (*write_cb)(lv_fs_drv_t *drv, void *file_p, const void *buf, uint32_t btw, uint32_t *bw);
    lv_fs_res_t (*seek_cb)(lv_fs_drv_t *drv, void *file_p, uint32_t pos, lv_fs_whence_t whence);
    lv_fs_res_t (*tell_cb)(lv_fs_drv_t *drv, void *file_p, uint32_t *pos_p);
    void *(*dir_open_cb)(lv_fs_drv_t *drv, const char *path);
    lv_fs_res_t (*dir_read_cb)(lv_fs_drv_t *drv, void *rddir_p, char *fn);
    lv_fs_res_t (*dir_close_cb)(lv_fs_drv_t *drv, void *rddir_p);
    void *user_data;
};
// file_d is the handle from drv->open_cb and drv is the driver chosen by the path's letter; both
// are set by lv_fs_open and used by every later call until lv_fs_close.
typedef struct {
    void *file_d;
    lv_fs_drv_t *drv;
    void *cache;
} lv_fs_file_t;
typedef struct {
    void *dir_d;
    lv_fs_drv_t *drv;
} lv_fs_dir_t;
void lv_fs_drv_init(lv_fs_drv_t *drv);
void lv_fs_drv_register(lv_fs_drv_t *drv); // the record must outlive its use
lv_fs_drv_t *lv_fs_get_drv(char letter);
bool lv_fs_is_ready(char letter);
// The part of path after the drive letter and colon is what reaches the driver's open_cb.
lv_fs_res_t lv_fs_open(lv_fs_file_t *file_p, const char *path, lv_fs_mode_t mode);
lv_fs_res_t lv_fs_close(lv_fs_file_t *file_p);
// *br receives the bytes actually read, which can be fewer than btr near the end of the file.
lv_fs_res_t lv_fs_read(lv_fs_file_t *file_p, void *buf, uint32_t btr, uint32_t *br);
lv_fs_res_t lv_fs_write(lv_fs_file_t *file_p, const void *buf, uint32_t btw, uint32_t *bw);
lv_fs_res_t lv_fs_seek(lv_fs_file_t *file_p, uint32_t pos, lv_fs_whence_t whence);
lv_fs_res_t lv_fs_tell(lv_fs_file_t *file_p, uint32_t *pos);
lv_fs_res_t lv_fs_dir_open(lv_fs_dir_t *rddir_p, const char *path);
lv_fs_res_t lv_fs_dir_read(lv_fs_dir_t *rddir_p, char *fn);
lv_fs_res_t lv_fs_dir_close(lv_fs_dir_t *rddir_p);
// Writes the letters of the registered drivers into buf and ends them with a NUL, so buf needs one
// byte more than there are drivers.
char *lv_fs_get_letters(char *buf);
// Returns the text after the last dot of fn, pointing into fn rather than copying it.
const char *lv_fs_get_ext(const char *fn);
// Ours, not LVGL's: reads a whole file into a new lv_mem buffer; NULL on any failure.
uint8_t *toolkit_fs_load_file(const char *path, uint32_t *size);

/*---------------- draw context and descriptors ----------------*/
typedef struct _lv_draw_ctx_t {
    // Pixel (x, y) is at index (y - buf_area->y1) * width + (x - buf_area->x1); with x1 100, y1 50
    // and width 200, pixel (105, 52) is index 2 * 200 + 5 = 405.
    void *buf;           // lv_color_t pixels
    lv_area_t *buf_area; // screen area the buffer holds; stride = its width
    // The draw functions write only inside clip_area.
    const lv_area_t *clip_area;
    void *user_data;
} lv_draw_ctx_t;

// Filled by lv_draw_rect_dsc_init or lv_obj_init_draw_rect_dsc; an opa of 0 leaves its layer out,
// such as a transparent border.
typedef struct {
    lv_coord_t radius;
    lv_blend_mode_t blend_mode;
    lv_color_t bg_color;
    lv_grad_dsc_t bg_grad;
    lv_opa_t bg_opa;
    const void *bg_img_src;
    const void *bg_img_symbol_font;
    lv_color_t bg_img_recolor;
    lv_opa_t bg_img_opa;
    lv_opa_t bg_img_recolor_opa;
    uint8_t bg_img_tiled;
    lv_color_t border_color;
    lv_coord_t border_width;
    lv_opa_t border_opa;
    uint8_t border_post : 1;
    lv_border_side_t border_side : 5;
    lv_color_t outline_color;
    lv_coord_t outline_width;
    lv_coord_t outline_pad;
    lv_opa_t outline_opa;
    lv_color_t shadow_color;
    lv_coord_t shadow_width;
    lv_coord_t shadow_ofs_x;
    lv_coord_t shadow_ofs_y;
    lv_coord_t shadow_spread;
    lv_opa_t shadow_opa;
} lv_draw_rect_dsc_t;

// sel_start and sel_end are letter indices of a highlighted range painted with sel_color on
// sel_bg_color; ofs_x and ofs_y shift the text inside its area.
typedef struct {
    const lv_font_t *font;
    uint32_t sel_start;
    uint32_t sel_end;
    lv_color_t color;
    lv_color_t sel_color;
    lv_color_t sel_bg_color;
    lv_coord_t line_space;
    lv_coord_t letter_space;
    lv_coord_t ofs_x;
    lv_coord_t ofs_y;
    lv_opa_t opa;
    lv_base_dir_t bidi_dir;
    lv_text_align_t align;
    lv_text_flag_t flag;
    lv_text_decor_t decor : 3;
    lv_blend_mode_t blend_mode : 3;
} lv_draw_label_dsc_t;
// Stored in sel_start and sel_end to mean that nothing is selected.
#define LV_DRAW_LABEL_NO_TXT_SEL (0xFFFF)
// Passed back on each draw of the same label so drawing can restart from a line already reached
// instead of measuring from the first byte.
typedef struct {
    uint32_t line_start;
    int32_t y;
    int32_t coord_y;
} lv_draw_label_hint_t;

typedef struct {
    lv_color_t color;
    lv_coord_t width;
    lv_coord_t dash_width;
    lv_coord_t dash_gap;
    lv_opa_t opa;
    lv_blend_mode_t blend_mode : 2;
    uint8_t round_start : 1;
    uint8_t round_end : 1;
    uint8_t raw_end : 1;
} lv_draw_line_dsc_t;

// start_angle and end_angle are in degrees; img_src, when set, fills the arc with an image instead
// of color.
typedef struct {
    lv_color_t color;
    lv_coord_t width;
    uint16_t start_angle;
    uint16_t end_angle;
    const void *img_src;
    lv_opa_t opa;
    lv_blend_mode_t blend_mode : 2;
    uint8_t rounded : 1;
} lv_draw_arc_dsc_t;

// angle 900 is a quarter turn; zoom 128 halves and 512 doubles; pivot is measured from the image's
// top-left corner.
typedef struct {
    int16_t angle; // 0.1 degree
    uint16_t zoom; // 256 = 1x
    lv_point_t pivot;
    lv_color_t recolor;
    lv_opa_t recolor_opa;
    lv_opa_t opa;
    lv_blend_mode_t blend_mode : 4;
    int32_t frame_id;
    uint8_t antialias : 1;
} lv_draw_img_dsc_t;

// Call the matching init before setting fields so every unset field gets its default.
void lv_draw_rect_dsc_init(lv_draw_rect_dsc_t *dsc);
void lv_draw_label_dsc_init(lv_draw_label_dsc_t *dsc);
void lv_draw_line_dsc_init(lv_draw_line_dsc_t *dsc);
void lv_draw_arc_dsc_init(lv_draw_arc_dsc_t *dsc);
void lv_draw_img_dsc_init(lv_draw_img_dsc_t *dsc);
// coords and points are absolute screen coordinates; ctx supplies the target buffer and the clip
// area.
void lv_draw_rect(lv_draw_ctx_t *ctx, const lv_draw_rect_dsc_t *dsc, const lv_area_t *coords);
void lv_draw_label(lv_draw_ctx_t *ctx, const lv_draw_label_dsc_t *dsc, const lv_area_t *coords, const char *txt,
                   lv_draw_label_hint_t *hint);
void lv_draw_letter(lv_draw_ctx_t *ctx, const lv_draw_label_dsc_t *dsc, const lv_point_t *pos_p, uint32_t letter);
void lv_draw_line(lv_draw_ctx_t *ctx, const lv_draw_line_dsc_t *dsc, const lv_point_t *point1, const lv_point_t *point2);
void lv_draw_arc(lv_draw_ctx_t *ctx, const lv_draw_arc_dsc_t *dsc, const lv_point_t *center, uint16_t radius,
                 uint16_t start_angle, uint16_t end_angle);
void lv_draw_img(lv_draw_ctx_t *ctx, const lv_draw_img_dsc_t *dsc, const lv_area_t *coords, const void *src);
// Bounding box of a w by h image rotated and zoomed about pivot; with angle 0 and zoom 256 it is
// (0, 0, w - 1, h - 1).
void _lv_img_buf_get_transformed_area(lv_area_t *res, lv_coord_t w, lv_coord_t h, int16_t angle, uint16_t zoom,
                                      const lv_point_t *pivot);

// Descriptors from an object's styles for a part.
void lv_obj_init_draw_rect_dsc(lv_obj_t *obj, uint32_t part, lv_draw_rect_dsc_t *dsc);
void lv_obj_init_draw_label_dsc(lv_obj_t *obj, uint32_t part, lv_draw_label_dsc_t *dsc);
void lv_obj_init_draw_img_dsc(lv_obj_t *obj, uint32_t part, lv_draw_img_dsc_t *dsc);
void lv_obj_init_draw_line_dsc(lv_obj_t *obj, uint32_t part, lv_draw_line_dsc_t *dsc);
void lv_obj_init_draw_arc_dsc(lv_obj_t *obj, uint32_t part, lv_draw_arc_dsc_t *dsc);
// How far the part draws beyond the object's coordinates, for example because of shadow or
// outline.
lv_coord_t lv_obj_calculate_ext_draw_size(lv_obj_t *obj, uint32_t part);

// Handed to handlers of an object's draw-part events, which may read or change the pointed-to
// descriptors before the part is drawn; type, part and id tell which part it is.
typedef struct _lv_obj_draw_part_dsc_t {
    lv_draw_ctx_t *draw_ctx;
    const lv_obj_class_t *class_p;
    uint32_t type;
    lv_area_t *draw_area;
    lv_draw_rect_dsc_t *rect_dsc;
    lv_draw_label_dsc_t *label_dsc;
    lv_draw_line_dsc_t *line_dsc;
    lv_draw_img_dsc_t *img_dsc;
    lv_draw_arc_dsc_t *arc_dsc;
    const lv_point_t *p1;
    const lv_point_t *p2;
    char *text;
    uint32_t text_length;
    uint32_t part;
    uint32_t id;
    lv_coord_t radius;
    int32_t value;
    const void *sub_part_ptr;
} lv_obj_draw_part_dsc_t;

/*---------------- masks ----------------*/
typedef uint8_t lv_draw_mask_res_t;
// TRANSP means the row is fully hidden, FULL_COVER means no change, CHANGED means the buffer now
// holds mixed coverage.
enum { LV_DRAW_MASK_RES_TRANSP, LV_DRAW_MASK_RES_FULL_COVER, LV_DRAW_MASK_RES_CHANGED, LV_DRAW_MASK_RES_UNKNOWN };
typedef uint8_t lv_draw_mask_line_side_t;
enum { LV_DRAW_MASK_LINE_SIDE_LEFT = 0, LV_DRAW_MASK_LINE_SIDE_RIGHT, LV_DRAW_MASK_LINE_SIDE_TOP, LV_DRAW_MASK_LINE_SIDE_BOTTOM };
typedef uint8_t lv_draw_mask_type_t;
enum {
    LV_DRAW_MASK_TYPE_LINE,
    LV_DRAW_MASK_TYPE_ANGLE,
    LV_DRAW_MASK_TYPE_RADIUS,
    LV_DRAW_MASK_TYPE_FADE,
    LV_DRAW_MASK_TYPE_MAP,
    LV_DRAW_MASK_TYPE_POLYGON
};
// lv_draw_mask_add returns LV_MASK_ID_INV when all _LV_MASK_MAX_NUM slots are in use.
#define LV_MASK_ID_INV (-1)
#define _LV_MASK_MAX_NUM 16

// Fills mask_buf (len pixels from abs_x on row abs_y) with coverage, multiplying what is there.
typedef lv_draw_mask_res_t (*lv_draw_mask_xcb_t)(lv_opa_t *mask_buf, lv_coord_t abs_x, lv_coord_t abs_y, lv_coord_t len, void *p);
// Comes first in every mask param so a void * param leads to its callback and type.
typedef struct {
    lv_draw_mask_xcb_t cb;
    lv_draw_mask_type_t type;
} _lv_draw_mask_common_dsc_t;

typedef struct {
    _lv_draw_mask_common_dsc_t dsc;
    struct {
        lv_point_t p1;
        lv_point_t p2;
        lv_draw_mask_line_side_t side : 2;
    } cfg;
} lv_draw_mask_line_param_t;

typedef struct {
    _lv_draw_mask_common_dsc_t dsc;
    struct {
        lv_area_t rect;
        lv_coord_t radius;
        uint8_t outer : 1;
    } cfg;
} lv_draw_mask_radius_param_t;

typedef struct {
    _lv_draw_mask_common_dsc_t dsc;
    struct {
        lv_point_t vertex_p;
        lv_coord_t start_angle;
        lv_coord_t end_angle;
    } cfg;
} lv_draw_mask_angle_param_t;

typedef struct {
    _lv_draw_mask_common_dsc_t dsc;
    struct {
        lv_area_t coords;
        lv_coord_t y_top;
        lv_coord_t y_bottom;
        lv_opa_t opa_top;
        lv_opa_t opa_bottom;
    } cfg;
} lv_draw_mask_fade_param_t;

// Only the pointer is kept, so param must stay alive until removed; masks added with the same
// custom_id are removed together by lv_draw_mask_remove_custom, and both remove functions return
// the param.
int16_t lv_draw_mask_add(void *param, void *custom_id);
void *lv_draw_mask_remove_id(int16_t id);
void *lv_draw_mask_remove_custom(void *custom_id);
void lv_draw_mask_free_param(void *p);
uint8_t lv_draw_mask_get_cnt(void);
bool lv_draw_mask_is_any(const lv_area_t *a);
// Runs every active mask over the same row in turn, so coverages multiply.
lv_draw_mask_res_t lv_draw_mask_apply(lv_opa_t *mask_buf, lv_coord_t abs_x, lv_coord_t abs_y, lv_coord_t len);
void lv_draw_mask_line_points_init(lv_draw_mask_line_param_t *param, lv_coord_t p1x, lv_coord_t p1y, lv_coord_t p2x,
                                   lv_coord_t p2y, lv_draw_mask_line_side_t side);
// angle is in degrees around the point (px, py).
void lv_draw_mask_line_angle_init(lv_draw_mask_line_param_t *param, lv_coord_t px, lv_coord_t py, int16_t angle,
                                  lv_draw_mask_line_side_t side);
// With inv true the area outside the rounded rectangle is kept instead of the inside.
void lv_draw_mask_radius_init(lv_draw_mask_radius_param_t *param, const lv_area_t *rect, lv_coord_t radius, bool inv);
void lv_draw_mask_angle_init(lv_draw_mask_angle_param_t *param, lv_coord_t vertex_x, lv_coord_t vertex_y, lv_coord_t start_angle,
                             lv_coord_t end_angle);
// Opacity goes from opa_top at y_top to opa_bottom at y_bottom; with 255 at row 0 and 0 at row
// 100, row 50 gets roughly half.
void lv_draw_mask_fade_init(lv_draw_mask_fade_param_t *param, const lv_area_t *coords, lv_opa_t opa_top, lv_coord_t y_top,
                            lv_opa_t opa_bottom, lv_coord_t y_bottom);
