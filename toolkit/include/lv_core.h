// Basic types, memory, lists, time, styles, objects, classes, events, groups.
#pragma once

#include <stdarg.h>
#include <stdbool.h>
#include <stddef.h>
#include <inttypes.h>
#include <stdint.h>
#include <string.h>

#include "lv_style_props.h"

/*---------------- build-wide settings ----------------*/
#define LV_COLOR_DEPTH 16
// Colours are kept in plain order, with no byte swap of the 16-bit value.
#define LV_COLOR_16_SWAP 0
#define LV_DPI_DEF 130
// The refresh and input-read periods are in milliseconds, as are the long-press delay (400) and
// its repeat interval (100).
#define LV_DISP_DEF_REFR_PERIOD 30
#define LV_INDEV_DEF_READ_PERIOD 10
#define LV_INDEV_DEF_SCROLL_LIMIT 10
#define LV_INDEV_DEF_SCROLL_THROW 10
#define LV_INDEV_DEF_LONG_PRESS_TIME 400
#define LV_INDEV_DEF_LONG_PRESS_REP_TIME 100
#define LV_USE_USER_DATA 1
#define LV_DRAW_COMPLEX 1
#define LV_COLOR_SCREEN_TRANSP 1
// Zoom counts in 1/256 steps, so 256 means unscaled and 512 double size.
#define LV_IMG_ZOOM_NONE 256

/*---------------- results, coordinates ----------------*/
typedef uint8_t lv_res_t;
// Functions returning lv_res_t use 0 for the invalid result and 1 for OK, so a result can be
// tested as a boolean.
enum { LV_RES_INV = 0, LV_RES_OK };

typedef int16_t lv_coord_t;
// Bit 13 tags special coordinates (percentages and LV_SIZE_CONTENT); plain coordinates must stay
// within -8191..8191 so they never carry it.
#define _LV_COORD_TYPE_SHIFT 13
#define _LV_COORD_TYPE_SPEC (1 << _LV_COORD_TYPE_SHIFT)
#define LV_COORD_MAX ((1 << _LV_COORD_TYPE_SHIFT) - 1)
#define LV_COORD_MIN (-LV_COORD_MAX)
#define LV_COORD_SET_SPEC(x) ((lv_coord_t)((x) | _LV_COORD_TYPE_SPEC))
// Clears the 13 payload bits and requires what is left to be exactly the tag bit, so negative
// plain values, whose high bits are all set, never count as special: -1 masks to -8192, not 8192.
#define LV_COORD_IS_SPEC(x) ((((x) & ~LV_COORD_MAX) == _LV_COORD_TYPE_SPEC))
// Payload 2001 sits just past the percentage range, so LV_COORD_IS_PCT rejects it.
#define LV_SIZE_CONTENT LV_COORD_SET_SPEC(2001)
// Percentages 0..1000 are stored as the payload itself and negative ones as 1000 - x: LV_PCT(50)
// gives 0x2000 | 50 = 8242, LV_PCT(-20) stores 1020. A positive input above 1000 would read back
// as negative, so x stays within -1000..1000.
#define LV_PCT(x) ((x) < 0 ? LV_COORD_SET_SPEC(1000 - (x)) : LV_COORD_SET_SPEC(x))
#define LV_COORD_IS_PCT(x) (LV_COORD_IS_SPEC(x) && ((x)&LV_COORD_MAX) <= 2000)
// Undoes the encoding: payload 1020 gives 1000 - 1020 = -20, payload 50 gives 50, payload 1000
// gives 1000.
#define LV_COORD_GET_PCT(x) (((x)&LV_COORD_MAX) > 1000 ? 1000 - ((x)&LV_COORD_MAX) : ((x)&LV_COORD_MAX))
// 0x7FFF is the largest lv_coord_t, above LV_COORD_MAX, so no ordinary coordinate equals it.
#define LV_RADIUS_CIRCLE 0x7FFF
// Function form of LV_PCT, with the same -1000..1000 range.
static inline lv_coord_t lv_pct(lv_coord_t x) { return LV_PCT(x); }

typedef struct {
    lv_coord_t x, y;
} lv_point_t;
// Both corners are inside the area.
typedef struct {
    lv_coord_t x1, y1, x2, y2;
} lv_area_t;

void lv_area_set(lv_area_t *a, lv_coord_t x1, lv_coord_t y1, lv_coord_t x2, lv_coord_t y2);
void lv_area_copy(lv_area_t *dst, const lv_area_t *src);
// Inclusive corners add 1: x1 = 10, x2 = 19 gives 10, and x2 = x1 - 1 gives 0; the result is cast
// back to int16, so wider spans wrap.
static inline lv_coord_t lv_area_get_width(const lv_area_t *a) { return (lv_coord_t)(a->x2 - a->x1 + 1); }
static inline lv_coord_t lv_area_get_height(const lv_area_t *a) { return (lv_coord_t)(a->y2 - a->y1 + 1); }
// Returned as uint32_t because width times height can exceed 16 bits.
uint32_t lv_area_get_size(const lv_area_t *a);
bool _lv_area_intersect(lv_area_t *res, const lv_area_t *a1, const lv_area_t *a2);
void _lv_area_join(lv_area_t *res, const lv_area_t *a1, const lv_area_t *a2);
bool _lv_area_is_point_on(const lv_area_t *a, const lv_point_t *p, lv_coord_t radius);
bool _lv_area_is_on(const lv_area_t *a1, const lv_area_t *a2);
bool _lv_area_is_in(const lv_area_t *in, const lv_area_t *holder, lv_coord_t radius);
void lv_area_move(lv_area_t *a, lv_coord_t dx, lv_coord_t dy);
void lv_area_increase(lv_area_t *a, lv_coord_t w_extra, lv_coord_t h_extra);

typedef uint8_t lv_align_t;
enum {
    LV_ALIGN_DEFAULT = 0,
    LV_ALIGN_TOP_LEFT,
    LV_ALIGN_TOP_MID,
    LV_ALIGN_TOP_RIGHT,
    LV_ALIGN_BOTTOM_LEFT,
    LV_ALIGN_BOTTOM_MID,
    LV_ALIGN_BOTTOM_RIGHT,
    LV_ALIGN_LEFT_MID,
    LV_ALIGN_RIGHT_MID,
    LV_ALIGN_CENTER,
    LV_ALIGN_OUT_TOP_LEFT,
    LV_ALIGN_OUT_TOP_MID,
    LV_ALIGN_OUT_TOP_RIGHT,
    LV_ALIGN_OUT_BOTTOM_LEFT,
    LV_ALIGN_OUT_BOTTOM_MID,
    LV_ALIGN_OUT_BOTTOM_RIGHT,
    LV_ALIGN_OUT_LEFT_TOP,
    LV_ALIGN_OUT_LEFT_MID,
    LV_ALIGN_OUT_LEFT_BOTTOM,
    LV_ALIGN_OUT_RIGHT_TOP,
    LV_ALIGN_OUT_RIGHT_MID,
    LV_ALIGN_OUT_RIGHT_BOTTOM,
};

// Directions are single bits that combine: LV_DIR_HOR is LEFT | RIGHT (3), LV_DIR_VER is TOP |
// BOTTOM (12), LV_DIR_ALL all four (15).
typedef uint8_t lv_dir_t;
enum {
    LV_DIR_NONE = 0,
    LV_DIR_LEFT = 1,
    LV_DIR_RIGHT = 2,
    LV_DIR_TOP = 4,
    LV_DIR_BOTTOM = 8,
    LV_DIR_HOR = 3,
    LV_DIR_VER = 12,
    LV_DIR_ALL = 15,
};

/*---------------- colours and opacity ----------------*/
typedef union {
    // RGB565 with blue in the lowest five bits; lv_color_make fills full directly as red << 11 |
    // green << 5 | blue, which matches these fields on compilers that allocate bit-fields from the
    // low bit.
    struct {
        uint16_t blue : 5;
        uint16_t green : 6;
        uint16_t red : 5;
    } ch;
    uint16_t full;
} lv_color_t;

// Opacity runs 0..255, and each LV_OPA_n is n percent of 255 rounded down: LV_OPA_50 is 127
// (127.5), LV_OPA_10 is 25 (25.5).
typedef uint8_t lv_opa_t;
enum {
    LV_OPA_TRANSP = 0,
    LV_OPA_0 = 0,
    LV_OPA_10 = 25,
    LV_OPA_20 = 51,
    LV_OPA_30 = 76,
    LV_OPA_40 = 102,
    LV_OPA_50 = 127,
    LV_OPA_60 = 153,
    LV_OPA_70 = 178,
    LV_OPA_80 = 204,
    LV_OPA_90 = 229,
    LV_OPA_100 = 255,
    LV_OPA_COVER = 255,
};
#define LV_OPA_MIN 2
#define LV_OPA_MAX 253

static inline lv_color_t lv_color_make(uint8_t r, uint8_t g, uint8_t b)
{
    lv_color_t c;
    // Keeps the top 5, 6 and 5 bits of each channel: r = 0xFF, g = 0x80, b = 0x00 gives 31 << 11 |
    // 32 << 5 | 0 = 0xFC00.
    c.full = (uint16_t)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return c;
}
// Takes 0xRRGGBB; the casts drop any top byte.
static inline lv_color_t lv_color_hex(uint32_t c) { return lv_color_make((uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c); }
static inline lv_color_t lv_color_hex3(uint32_t c)
{
    // Each nibble of 0xRGB is multiplied by 17, so 0xF becomes 0xFF and 0x8 becomes 0x88.
    return lv_color_make((uint8_t)(((c >> 8) & 0xF) * 17), (uint8_t)(((c >> 4) & 0xF) * 17), (uint8_t)((c & 0xF) * 17));
}
static inline lv_color_t lv_color_white(void)
{
    lv_color_t c;
    c.full = 0xFFFF;
    return c;
}
static inline lv_color_t lv_color_black(void)
{
    lv_color_t c;
    c.full = 0;
    return c;
}
// The raw 16-bit value, returned unchanged at this depth.
static inline uint16_t lv_color_to16(lv_color_t c) { return c.full; }
static inline uint32_t lv_color_to32(lv_color_t c)
{
    // Widens each channel to 8 bits with rounding: red 31 gives (31 * 263 + 7) >> 5 = 255 and 0
    // gives 0; green 63 gives (63 * 259 + 3) >> 6 = 255.
    uint32_t r = ((uint32_t)c.ch.red * 263 + 7) >> 5, g = ((uint32_t)c.ch.green * 259 + 3) >> 6,
             b = ((uint32_t)c.ch.blue * 263 + 7) >> 5;
    // Alpha is always fully opaque.
    return 0xFF000000u | r << 16 | g << 8 | b;
}
static inline uint8_t lv_color_brightness(lv_color_t c)
{
    uint32_t v = lv_color_to32(c);
    // The weights 54 + 183 + 19 sum to 256, so shifting by 8 keeps the result within 0..255: white
    // gives 255 and black 0.
    return (uint8_t)((((v >> 16) & 0xFF) * 54 + ((v >> 8) & 0xFF) * 183 + (v & 0xFF) * 19) >> 8);
}
// Mixes c1 into c2: mix 255 gives c1, 0 gives c2.
lv_color_t lv_color_mix(lv_color_t c1, lv_color_t c2, uint8_t mix);
lv_color_t lv_color_darken(lv_color_t c, lv_opa_t lvl);
lv_color_t lv_color_lighten(lv_color_t c, lv_opa_t lvl);
lv_color_t lv_color_change_lightness(lv_color_t c, lv_opa_t lvl);

// A colour filter a style may carry (`color_filter_dsc`); drawing passes each
// colour of the part through filter_cb with the style's `color_filter_opa`.
struct _lv_color_filter_dsc_t;
// The callback receives the descriptor itself, so it can reach user_data.
typedef lv_color_t (*lv_color_filter_cb_t)(const struct _lv_color_filter_dsc_t *, lv_color_t, lv_opa_t);
typedef struct _lv_color_filter_dsc_t {
    lv_color_filter_cb_t filter_cb;
    void *user_data;
} lv_color_filter_dsc_t;
void lv_color_filter_dsc_init(lv_color_filter_dsc_t *dsc, lv_color_filter_cb_t cb);

typedef enum {
    LV_PALETTE_RED,
    LV_PALETTE_PINK,
    LV_PALETTE_PURPLE,
    LV_PALETTE_DEEP_PURPLE,
    LV_PALETTE_INDIGO,
    LV_PALETTE_BLUE,
    LV_PALETTE_LIGHT_BLUE,
    LV_PALETTE_CYAN,
    LV_PALETTE_TEAL,
    LV_PALETTE_GREEN,
    LV_PALETTE_LIGHT_GREEN,
    LV_PALETTE_LIME,
    LV_PALETTE_YELLOW,
    LV_PALETTE_AMBER,
    LV_PALETTE_ORANGE,
    LV_PALETTE_DEEP_ORANGE,
    LV_PALETTE_BROWN,
    LV_PALETTE_BLUE_GREY,
    LV_PALETTE_GREY,
    // _LV_PALETTE_LAST is the number of palette colours (19); LV_PALETTE_NONE lies outside that
    // range.
    _LV_PALETTE_LAST,
    LV_PALETTE_NONE = 0xFF,
} lv_palette_t;
lv_color_t lv_palette_main(lv_palette_t p);
lv_color_t lv_palette_lighten(lv_palette_t p, uint8_t lvl); // lvl 1..5
lv_color_t lv_palette_darken(lv_palette_t p, uint8_t lvl);  // lvl 1..4

/*---------------- memory and linked lists ----------------*/
void *lv_mem_alloc(size_t size);
void lv_mem_free(void *p);
void *lv_mem_realloc(void *p, size_t size);

// The heap is the system's, grown on demand: total_size is what is in use
// now, so nothing counts as free; max_used is the peak.
typedef struct {
    uint32_t total_size;
    uint32_t free_cnt;
    uint32_t free_size;
    uint32_t free_biggest_size;
    uint32_t used_cnt;
    uint32_t max_used;
    uint8_t used_pct;
    uint8_t frag_pct;
} lv_mem_monitor_t;
void lv_mem_monitor(lv_mem_monitor_t *mon_p);

/*---------------- formatting and logging ----------------*/
#define LV_PRId32 PRId32
// These are the standard <inttypes.h> macros, so lv_snprintf(buf, n, "%" LV_PRIu32, v) prints a
// uint32_t on any target.
#define LV_PRIu32 PRIu32
#define LV_PRIx32 PRIx32
#define LV_PRIX32 PRIX32
// The attributes let the compiler check arguments against the format: the format is argument 3 and
// values start at 4; in the va_list form, 0 means only the format string itself is checked.
int lv_snprintf(char *buffer, size_t count, const char *format, ...) __attribute__((format(printf, 3, 4)));
int lv_vsnprintf(char *buffer, size_t count, const char *format, va_list va) __attribute__((format(printf, 3, 0)));

// Levels rise in severity; each macro below is active only when LV_LOG_LEVEL is at or below its
// level.
typedef int8_t lv_log_level_t;
#define LV_LOG_LEVEL_TRACE 0
#define LV_LOG_LEVEL_INFO 1
#define LV_LOG_LEVEL_WARN 2
#define LV_LOG_LEVEL_ERROR 3
#define LV_LOG_LEVEL_USER 4
#define LV_LOG_LEVEL_NONE 5
#ifndef LV_LOG_LEVEL
// The default keeps WARN, ERROR, USER and LV_LOG active; defining LV_LOG_LEVEL before including
// this header changes that.
#define LV_LOG_LEVEL LV_LOG_LEVEL_WARN
#endif
// Log lines go to the registered callback only (none: nowhere).
typedef void (*lv_log_print_g_cb_t)(const char *buf);
void lv_log_register_print_cb(lv_log_print_g_cb_t print_cb);
// Hands format's text, with no header, to the callback.
void lv_log(const char *format, ...) __attribute__((format(printf, 1, 2)));
void _lv_log_add(lv_log_level_t level, const char *file, int line, const char *func, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
#if LV_LOG_LEVEL <= LV_LOG_LEVEL_TRACE
#define LV_LOG_TRACE(...) _lv_log_add(LV_LOG_LEVEL_TRACE, __FILE__, __LINE__, __func__, __VA_ARGS__)
#else
// A disabled level becomes an empty do-while, so the macro still forms one statement after an if
// or else, and its arguments are never evaluated.
#define LV_LOG_TRACE(...) \
    do { \
    } while (0)
#endif
#if LV_LOG_LEVEL <= LV_LOG_LEVEL_INFO
#define LV_LOG_INFO(...) _lv_log_add(LV_LOG_LEVEL_INFO, __FILE__, __LINE__, __func__, __VA_ARGS__)
#else
#define LV_LOG_INFO(...) \
    do { \
    } while (0)
#endif
#if LV_LOG_LEVEL <= LV_LOG_LEVEL_WARN
#define LV_LOG_WARN(...) _lv_log_add(LV_LOG_LEVEL_WARN, __FILE__, __LINE__, __func__, __VA_ARGS__)
#else
#define LV_LOG_WARN(...) \
    do { \
    } while (0)
#endif
#if LV_LOG_LEVEL <= LV_LOG_LEVEL_ERROR
#define LV_LOG_ERROR(...) _lv_log_add(LV_LOG_LEVEL_ERROR, __FILE__, __LINE__, __func__, __VA_ARGS__)
#else
#define LV_LOG_ERROR(...) \
    do { \
    } while (0)
#endif
#if LV_LOG_LEVEL <= LV_LOG_LEVEL_USER
#define LV_LOG_USER(...) _lv_log_add(LV_LOG_LEVEL_USER, __FILE__, __LINE__, __func__, __VA_ARGS__)
#else
#define LV_LOG_USER(...) \
    do { \
    } while (0)
#endif
#if LV_LOG_LEVEL < LV_LOG_LEVEL_NONE
// LV_LOG stays active at every level except NONE.
#define LV_LOG(...) lv_log(__VA_ARGS__)
#else
#define LV_LOG(...) \
    do { \
    } while (0)
#endif

// Nodes are handled as raw bytes, so one list type serves any payload size.
typedef uint8_t lv_ll_node_t;
typedef struct {
    uint32_t n_size;
    lv_ll_node_t *head;
    lv_ll_node_t *tail;
} lv_ll_t;
void _lv_ll_init(lv_ll_t *ll, uint32_t node_size);
void *_lv_ll_ins_head(lv_ll_t *ll);
void *_lv_ll_ins_tail(lv_ll_t *ll);
void _lv_ll_remove(lv_ll_t *ll, void *node); // unlinks; the caller frees with lv_mem_free
void _lv_ll_clear(lv_ll_t *ll);
void *_lv_ll_get_head(const lv_ll_t *ll);
void *_lv_ll_get_tail(const lv_ll_t *ll);
void *_lv_ll_get_next(const lv_ll_t *ll, const void *node);
void *_lv_ll_get_prev(const lv_ll_t *ll, const void *node);
uint32_t _lv_ll_get_len(const lv_ll_t *ll);
// The next node is fetched from i only after the body runs, so the body must not remove or free i;
// i needs a type the void * results can be assigned to.
#define _LV_LL_READ(list, i) for (i = _lv_ll_get_head(list); i != NULL; i = _lv_ll_get_next(list, i))

/*---------------- time ----------------*/
void lv_init(void);
void lv_deinit(void);
bool lv_is_initialized(void);
// The tick: by default advanced by lv_tick_inc; a custom millisecond source
// (the program's monotonic clock) replaces it with toolkit_tick_set_cb, our
// stand-in for LVGL's LV_TICK_CUSTOM setting.
void lv_tick_inc(uint32_t tick_period);
void toolkit_tick_set_cb(uint32_t (*cb)(void));
uint32_t lv_tick_get(void);
uint32_t lv_tick_elaps(uint32_t prev_tick);

struct _lv_timer_t;
typedef void (*lv_timer_cb_t)(struct _lv_timer_t *);
typedef struct _lv_timer_t {
    uint32_t period;
    uint32_t last_run;
    lv_timer_cb_t timer_cb;
    void *user_data;
    int32_t repeat_count; // -1 = forever
    uint32_t paused : 1;
} lv_timer_t;
uint32_t lv_timer_handler(void);
lv_timer_t *lv_timer_create(lv_timer_cb_t cb, uint32_t period, void *user_data);
lv_timer_t *lv_timer_create_basic(void);
void lv_timer_del(lv_timer_t *t);
void lv_timer_pause(lv_timer_t *t);
void lv_timer_resume(lv_timer_t *t);
void lv_timer_set_cb(lv_timer_t *t, lv_timer_cb_t cb);
void lv_timer_set_period(lv_timer_t *t, uint32_t period);
void lv_timer_ready(lv_timer_t *t);
void lv_timer_set_repeat_count(lv_timer_t *t, int32_t repeat_count);
void lv_timer_reset(lv_timer_t *t);
void lv_timer_enable(bool en);
lv_timer_t *lv_timer_get_next(lv_timer_t *t);

typedef void (*lv_async_cb_t)(void *);
lv_res_t lv_async_call(lv_async_cb_t cb, void *user_data);
lv_res_t lv_async_call_cancel(lv_async_cb_t cb, void *user_data);

/*---------------- animations ----------------*/
typedef uint8_t lv_anim_enable_t;
// LV_ANIM_OFF is 0, so false works in its place.
enum { LV_ANIM_OFF = 0, LV_ANIM_ON };
// 0xFFFF is the largest value repeat_cnt (uint16_t) holds, just as 0xFFFFFFFF fills a uint32_t.
#define LV_ANIM_REPEAT_INFINITE 0xFFFF
#define LV_ANIM_PLAYTIME_INFINITE 0xFFFFFFFF
// LV_ANIM_RESOLUTION equals 1 << LV_ANIM_RES_SHIFT (1024), so scaling by the resolution can be
// done with a shift.
#define LV_ANIM_RESOLUTION 1024
#define LV_ANIM_RES_SHIFT 10

struct _lv_anim_t;
typedef int32_t (*lv_anim_path_cb_t)(const struct _lv_anim_t *);
typedef void (*lv_anim_exec_xcb_t)(void *, int32_t);
typedef void (*lv_anim_custom_exec_cb_t)(struct _lv_anim_t *, int32_t);
typedef void (*lv_anim_ready_cb_t)(struct _lv_anim_t *);
typedef void (*lv_anim_start_cb_t)(struct _lv_anim_t *);
typedef int32_t (*lv_anim_get_value_cb_t)(struct _lv_anim_t *);
typedef void (*lv_anim_deleted_cb_t)(struct _lv_anim_t *);

typedef struct _lv_anim_t {
    void *var;
    lv_anim_exec_xcb_t exec_cb;
    lv_anim_start_cb_t start_cb;
    lv_anim_ready_cb_t ready_cb;
    lv_anim_deleted_cb_t deleted_cb;
    lv_anim_get_value_cb_t get_value_cb;
    void *user_data;
    lv_anim_path_cb_t path_cb;
    int32_t start_value;
    int32_t current_value;
    int32_t end_value;
    int32_t time;
    int32_t act_time; // negative while the delay runs
    uint32_t playback_delay;
    uint32_t playback_time;
    uint32_t repeat_delay;
    uint16_t repeat_cnt;
    uint8_t early_apply : 1;
    uint8_t playback_now : 1;
    uint8_t run_round : 1;
    uint8_t start_cb_called : 1;
} lv_anim_t;

void lv_anim_init(lv_anim_t *a);
static inline void lv_anim_set_var(lv_anim_t *a, void *var) { a->var = var; }
static inline void lv_anim_set_exec_cb(lv_anim_t *a, lv_anim_exec_xcb_t cb) { a->exec_cb = cb; }
// The unsigned time is cast to int32_t, so values above INT32_MAX turn negative.
static inline void lv_anim_set_time(lv_anim_t *a, uint32_t t) { a->time = (int32_t)t; }
// The delay is stored negated in act_time: set_delay(a, 200) leaves act_time = -200 and
// lv_anim_get_delay reads back 200. It overwrites whatever act_time held.
static inline void lv_anim_set_delay(lv_anim_t *a, uint32_t d) { a->act_time = -(int32_t)d; }
static inline void lv_anim_set_values(lv_anim_t *a, int32_t s, int32_t e)
{
    a->start_value = s;
    // current_value starts at the start value, so it is already valid before the first step.
    a->current_value = s;
    a->end_value = e;
}
static inline void lv_anim_set_custom_exec_cb(lv_anim_t *a, lv_anim_custom_exec_cb_t cb)
{
    // var points at the animation itself and the custom callback is stored under the plain type,
    // so a call exec_cb(var, value) hands the lv_anim_t in as the first argument; a later
    // lv_anim_set_var or lv_anim_set_exec_cb undoes this pairing.
    a->var = a;
    a->exec_cb = (lv_anim_exec_xcb_t)cb;
}
static inline void lv_anim_set_path_cb(lv_anim_t *a, lv_anim_path_cb_t cb) { a->path_cb = cb; }
static inline void lv_anim_set_start_cb(lv_anim_t *a, lv_anim_start_cb_t cb) { a->start_cb = cb; }
static inline void lv_anim_set_get_value_cb(lv_anim_t *a, lv_anim_get_value_cb_t cb) { a->get_value_cb = cb; }
static inline void lv_anim_set_ready_cb(lv_anim_t *a, lv_anim_ready_cb_t cb) { a->ready_cb = cb; }
static inline void lv_anim_set_deleted_cb(lv_anim_t *a, lv_anim_deleted_cb_t cb) { a->deleted_cb = cb; }
static inline void lv_anim_set_playback_time(lv_anim_t *a, uint32_t t) { a->playback_time = t; }
static inline void lv_anim_set_playback_delay(lv_anim_t *a, uint32_t d) { a->playback_delay = d; }
static inline void lv_anim_set_repeat_count(lv_anim_t *a, uint16_t n) { a->repeat_cnt = n; }
static inline void lv_anim_set_repeat_delay(lv_anim_t *a, uint32_t d) { a->repeat_delay = d; }
static inline void lv_anim_set_early_apply(lv_anim_t *a, bool en) { a->early_apply = en; }
static inline void lv_anim_set_user_data(lv_anim_t *a, void *u) { a->user_data = u; }
static inline void *lv_anim_get_user_data(lv_anim_t *a) { return a->user_data; }
// Once act_time is 0 or more, the delay has passed and 0 is returned.
static inline uint32_t lv_anim_get_delay(lv_anim_t *a) { return a->act_time < 0 ? (uint32_t)-a->act_time : 0; }
lv_anim_t *lv_anim_start(const lv_anim_t *a);
bool lv_anim_del(void *var, lv_anim_exec_xcb_t exec_cb);
void lv_anim_del_all(void);
lv_anim_t *lv_anim_get(void *var, lv_anim_exec_xcb_t exec_cb);
uint16_t lv_anim_count_running(void);
uint32_t lv_anim_speed_to_time(uint32_t speed, int32_t start, int32_t end);
int32_t lv_anim_path_linear(const lv_anim_t *a);
int32_t lv_anim_path_ease_in(const lv_anim_t *a);
int32_t lv_anim_path_ease_out(const lv_anim_t *a);
int32_t lv_anim_path_ease_in_out(const lv_anim_t *a);
int32_t lv_anim_path_overshoot(const lv_anim_t *a);
int32_t lv_anim_path_bounce(const lv_anim_t *a);
int32_t lv_anim_path_step(const lv_anim_t *a);

/*---------------- maths ----------------*/
#define LV_TRIGO_SIN_MAX 32767
#define LV_TRIGO_SHIFT 15
int16_t lv_trigo_sin(int16_t angle); // degrees
// Cosine is sine shifted by 90 degrees: lv_trigo_cos(0) is lv_trigo_sin(90).
static inline int16_t lv_trigo_cos(int16_t angle) { return lv_trigo_sin((int16_t)(angle + 90)); }
uint32_t lv_bezier3(uint32_t t, uint32_t u0, uint32_t u1, uint32_t u2, uint32_t u3);
int32_t lv_map(int32_t x, int32_t min_in, int32_t max_in, int32_t min_out, int32_t max_out);
// These macros evaluate their arguments more than once, so an argument with side effects (x++, a
// call) runs twice. LV_CLAMP takes min first, then the value, then max: LV_CLAMP(0, 300, 255)
// gives 255.
#define LV_MIN(a, b) ((a) < (b) ? (a) : (b))
#define LV_MAX(a, b) ((a) > (b) ? (a) : (b))
#define LV_CLAMP(min, val, max) (LV_MAX(min, (LV_MIN(val, max))))
#define LV_ABS(x) ((x) > 0 ? (x) : (-(x)))
#define LV_UNUSED(x) ((void)x)

/*---------------- fonts (type only; see lv_draw.h) ----------------*/
struct _lv_font_t;
typedef struct _lv_font_t lv_font_t;
extern const lv_font_t lv_font_montserrat_8, lv_font_montserrat_10, lv_font_montserrat_12, lv_font_montserrat_14,
    lv_font_montserrat_16, lv_font_montserrat_18, lv_font_montserrat_20, lv_font_montserrat_22, lv_font_montserrat_24;
#define LV_FONT_DEFAULT (&lv_font_montserrat_14)

/*---------------- styles ----------------*/
typedef uint8_t lv_grad_dir_t;
enum { LV_GRAD_DIR_NONE = 0, LV_GRAD_DIR_VER, LV_GRAD_DIR_HOR };
typedef uint8_t lv_dither_mode_t;
enum { LV_DITHER_NONE = 0, LV_DITHER_ORDERED, LV_DITHER_ERR_DIFF };
typedef uint8_t lv_blend_mode_t;
enum {
    LV_BLEND_MODE_NORMAL = 0,
    LV_BLEND_MODE_ADDITIVE,
    LV_BLEND_MODE_SUBTRACTIVE,
    LV_BLEND_MODE_MULTIPLY,
    LV_BLEND_MODE_REPLACE
};
typedef uint8_t lv_border_side_t;
enum {
    LV_BORDER_SIDE_NONE = 0,
    LV_BORDER_SIDE_BOTTOM = 1,
    LV_BORDER_SIDE_TOP = 2,
    LV_BORDER_SIDE_LEFT = 4,
    LV_BORDER_SIDE_RIGHT = 8,
    LV_BORDER_SIDE_FULL = 15,
    LV_BORDER_SIDE_INTERNAL = 16,
};
typedef uint8_t lv_text_decor_t;
enum { LV_TEXT_DECOR_NONE = 0, LV_TEXT_DECOR_UNDERLINE = 1, LV_TEXT_DECOR_STRIKETHROUGH = 2 };
typedef uint8_t lv_text_align_t;
enum { LV_TEXT_ALIGN_AUTO = 0, LV_TEXT_ALIGN_LEFT, LV_TEXT_ALIGN_CENTER, LV_TEXT_ALIGN_RIGHT };
typedef uint8_t lv_base_dir_t;
enum { LV_BASE_DIR_LTR = 0, LV_BASE_DIR_RTL = 1, LV_BASE_DIR_AUTO = 2 };

// A gradient holds at most two stops; stops_count says how many are in use.
#define LV_GRADIENT_MAX_STOPS 2
typedef struct {
    lv_color_t color;
    // frac is a uint8_t, so a stop's position runs 0..255.
    uint8_t frac;
} lv_gradient_stop_t;
typedef struct {
    lv_gradient_stop_t stops[LV_GRADIENT_MAX_STOPS];
    uint8_t stops_count;
    // dir and dither get 3 bits each, room for values up to 7.
    lv_grad_dir_t dir : 3;
    lv_dither_mode_t dither : 3;
} lv_grad_dsc_t;

typedef enum {
    LV_FLEX_ALIGN_START,
    LV_FLEX_ALIGN_END,
    LV_FLEX_ALIGN_CENTER,
    LV_FLEX_ALIGN_SPACE_EVENLY,
    LV_FLEX_ALIGN_SPACE_AROUND,
    LV_FLEX_ALIGN_SPACE_BETWEEN,
} lv_flex_align_t;
// Flex flows are built from bits: bit 0 column, bit 2 wrap, bit 3 reverse, with bit 1 unused;
// LV_FLEX_FLOW_COLUMN_WRAP_REVERSE is 1 | 4 | 8 = 13.
#define _LV_FLEX_COLUMN (1 << 0)
#define _LV_FLEX_WRAP (1 << 2)
#define _LV_FLEX_REVERSE (1 << 3)
typedef enum {
    LV_FLEX_FLOW_ROW = 0x00,
    LV_FLEX_FLOW_COLUMN = _LV_FLEX_COLUMN,
    LV_FLEX_FLOW_ROW_WRAP = _LV_FLEX_WRAP,
    LV_FLEX_FLOW_ROW_REVERSE = _LV_FLEX_REVERSE,
    LV_FLEX_FLOW_ROW_WRAP_REVERSE = _LV_FLEX_WRAP | _LV_FLEX_REVERSE,
    LV_FLEX_FLOW_COLUMN_WRAP = _LV_FLEX_COLUMN | _LV_FLEX_WRAP,
    LV_FLEX_FLOW_COLUMN_REVERSE = _LV_FLEX_COLUMN | _LV_FLEX_REVERSE,
    LV_FLEX_FLOW_COLUMN_WRAP_REVERSE = _LV_FLEX_COLUMN | _LV_FLEX_WRAP | _LV_FLEX_REVERSE,
} lv_flex_flow_t;
typedef enum {
    LV_GRID_ALIGN_START,
    LV_GRID_ALIGN_CENTER,
    LV_GRID_ALIGN_END,
    LV_GRID_ALIGN_STRETCH,
    LV_GRID_ALIGN_SPACE_EVENLY,
    LV_GRID_ALIGN_SPACE_AROUND,
    LV_GRID_ALIGN_SPACE_BETWEEN,
} lv_grid_align_t;
// Fractional tracks sit just below LV_COORD_MAX: LV_GRID_FR(1) is 8092, and _LV_GRID_IS_FR accepts
// only values above 8091, so x must be 1..99. LV_GRID_FR(100) would equal LV_GRID_TEMPLATE_LAST
// (8191), and LV_GRID_CONTENT (8090) is never read as a fraction.
#define LV_GRID_FR(x) (LV_COORD_MAX - 100 + (x))
#define LV_GRID_CONTENT (LV_COORD_MAX - 101)
#define LV_GRID_TEMPLATE_LAST (LV_COORD_MAX)
#define _LV_GRID_IS_FR(x) ((x) > LV_COORD_MAX - 100)
enum { LV_LAYOUT_NONE = 0, LV_LAYOUT_FLEX = 1, LV_LAYOUT_GRID = 2 };

// One value holds a number, a pointer or a colour; which member means anything depends on the
// property's kind.
typedef union {
    int32_t num;
    const void *ptr;
    lv_color_t color;
} lv_style_value_t;

typedef uint16_t lv_style_prop_t;
// LV_STYLE_PROP_TABLE from lv_style_props.h calls its argument once per property with the
// lower-case name, the upper-case name, the C type and the kind (NUM, COLOR or PTR) among its
// arguments; here each property becomes an enum constant.
#define LV_STYLE_X_ENUM(n, N, T, K, D, F) LV_STYLE_##N,
enum {
    LV_STYLE_PROP_INV = 0,
    _LV_STYLE_PROP_FIRST_MINUS_ONE = 0,
    // _LV_STYLE_PROP_FIRST_MINUS_ONE resets the count to 0, so the first table property gets 1
    // while LV_STYLE_PROP_INV keeps 0; _LV_STYLE_NUM_BUILT_IN_PROPS then comes out one past the
    // last property.
    LV_STYLE_PROP_TABLE(LV_STYLE_X_ENUM) _LV_STYLE_NUM_BUILT_IN_PROPS,
    LV_STYLE_PROP_ANY = 0xFFFF,
};
#undef LV_STYLE_X_ENUM

typedef struct {
    lv_style_prop_t prop;
    lv_style_value_t value;
} lv_style_entry_t;
// entries is an array with cnt slots used out of cap allocated.
typedef struct {
    lv_style_entry_t *entries;
    uint16_t cnt;
    uint16_t cap;
    // Property ids 64 apart share a bit (3 and 67 both use bit 3), so a set bit only means "maybe
    // here" and the entries must still be searched; a clear bit rules the property out.
    uint64_t has; // bit (prop % 64) for each property ever set: a quick "not here"
} lv_style_t;

typedef uint32_t lv_part_t;
typedef uint16_t lv_state_t;
// Parts and states share one enumeration so that selectors like
// LV_PART_INDICATOR | LV_STATE_CHECKED combine without warnings.
enum {
    // A selector keeps the state in the low 16 bits and the part in bits 16..23, so
    // LV_PART_INDICATOR | LV_STATE_CHECKED is 0x020001.
    LV_PART_MAIN = 0x000000,
    LV_PART_SCROLLBAR = 0x010000,
    LV_PART_INDICATOR = 0x020000,
    LV_PART_KNOB = 0x030000,
    LV_PART_SELECTED = 0x040000,
    LV_PART_ITEMS = 0x050000,
    LV_PART_TICKS = 0x060000,
    LV_PART_CURSOR = 0x070000,
    LV_PART_CUSTOM_FIRST = 0x080000,
    LV_PART_ANY = 0x0F0000,
    LV_STATE_DEFAULT = 0x0000,
    LV_STATE_CHECKED = 0x0001,
    LV_STATE_FOCUSED = 0x0002,
    LV_STATE_FOCUS_KEY = 0x0004,
    LV_STATE_EDITED = 0x0008,
    LV_STATE_HOVERED = 0x0010,
    LV_STATE_PRESSED = 0x0020,
    LV_STATE_SCROLLED = 0x0040,
    LV_STATE_DISABLED = 0x0080,
    // User states take the top four bits, leaving bits 8..11 free.
    LV_STATE_USER_1 = 0x1000,
    LV_STATE_USER_2 = 0x2000,
    LV_STATE_USER_3 = 0x4000,
    LV_STATE_USER_4 = 0x8000,
    LV_STATE_ANY = 0xFFFF,
};
typedef uint32_t lv_style_selector_t;

void lv_style_init(lv_style_t *style);
void lv_style_reset(lv_style_t *style);
void lv_style_set_prop(lv_style_t *style, lv_style_prop_t prop, lv_style_value_t value);
lv_res_t lv_style_get_prop(const lv_style_t *style, lv_style_prop_t prop, lv_style_value_t *value);
bool lv_style_remove_prop(lv_style_t *style, lv_style_prop_t prop);
bool lv_style_is_empty(const lv_style_t *style);
lv_style_value_t lv_style_prop_get_default(lv_style_prop_t prop);
void lv_style_set_size(lv_style_t *style, lv_coord_t value);
void lv_style_set_pad_all(lv_style_t *style, lv_coord_t value);
void lv_style_set_pad_hor(lv_style_t *style, lv_coord_t value);
void lv_style_set_pad_ver(lv_style_t *style, lv_coord_t value);
void lv_style_set_pad_gap(lv_style_t *style, lv_coord_t value);

// Turns a value of any property type into a style value.
static inline lv_style_value_t _lv_style_num(int32_t v)
{
    lv_style_value_t s;
    s.num = v;
    return s;
}
static inline lv_style_value_t _lv_style_col(lv_color_t v)
{
    lv_style_value_t s;
    // Zeroing num first means the union bytes the 16-bit colour does not cover are 0, not leftover
    // stack contents, so two equal colours also compare equal as num.
    s.num = 0;
    s.color = v;
    return s;
}
static inline lv_style_value_t _lv_style_ptr(const void *v)
{
    lv_style_value_t s;
    s.ptr = v;
    return s;
}
// The property table's kind column picks one of these by token pasting, as _LV_STYLE_TO_##K and
// _LV_STYLE_FROM_##K.
#define _LV_STYLE_TO_NUM(v) _lv_style_num((int32_t)(v))
#define _LV_STYLE_TO_COLOR(v) _lv_style_col(v)
#define _LV_STYLE_TO_PTR(v) _lv_style_ptr(v)
#define _LV_STYLE_FROM_NUM(T, v) ((T)(v).num)
// The colour form ignores T, since the member already has the colour type.
#define _LV_STYLE_FROM_COLOR(T, v) ((v).color)
#define _LV_STYLE_FROM_PTR(T, v) ((T)(v).ptr)

// Generates one lv_style_set_<name> per table property, converting the value by its kind before
// handing it to lv_style_set_prop.
#define LV_STYLE_X_SETTER(n, N, T, K, D, F) \
    static inline void lv_style_set_##n(lv_style_t *style, T value) \
    { \
        lv_style_set_prop(style, LV_STYLE_##N, _LV_STYLE_TO_##K(value)); \
    }
LV_STYLE_PROP_TABLE(LV_STYLE_X_SETTER)
#undef LV_STYLE_X_SETTER

/*---------------- objects ----------------*/
struct _lv_obj_t;
typedef struct _lv_obj_t lv_obj_t;
struct _lv_obj_class_t;
typedef struct _lv_obj_class_t lv_obj_class_t;
struct _lv_group_t;
typedef struct _lv_group_t lv_group_t;
struct _lv_disp_t;
typedef struct _lv_disp_t lv_disp_t;

// Bits 20..22 are unused; LAYOUT_1/2 and WIDGET_1/2 are shared bits whose meaning depends on the
// layout or widget, which is why LV_OBJ_FLAG_FLEX_IN_NEW_TRACK equals LV_OBJ_FLAG_LAYOUT_1.
typedef uint32_t lv_obj_flag_t;
enum {
    LV_OBJ_FLAG_HIDDEN = 1u << 0,
    LV_OBJ_FLAG_CLICKABLE = 1u << 1,
    LV_OBJ_FLAG_CLICK_FOCUSABLE = 1u << 2,
    LV_OBJ_FLAG_CHECKABLE = 1u << 3,
    LV_OBJ_FLAG_SCROLLABLE = 1u << 4,
    LV_OBJ_FLAG_SCROLL_ELASTIC = 1u << 5,
    LV_OBJ_FLAG_SCROLL_MOMENTUM = 1u << 6,
    LV_OBJ_FLAG_SCROLL_ONE = 1u << 7,
    LV_OBJ_FLAG_SCROLL_CHAIN_HOR = 1u << 8,
    LV_OBJ_FLAG_SCROLL_CHAIN_VER = 1u << 9,
    // Both chain bits at once, 0x300.
    LV_OBJ_FLAG_SCROLL_CHAIN = (1u << 8) | (1u << 9),
    LV_OBJ_FLAG_SCROLL_ON_FOCUS = 1u << 10,
    LV_OBJ_FLAG_SCROLL_WITH_ARROW = 1u << 11,
    LV_OBJ_FLAG_SNAPPABLE = 1u << 12,
    LV_OBJ_FLAG_PRESS_LOCK = 1u << 13,
    LV_OBJ_FLAG_EVENT_BUBBLE = 1u << 14,
    LV_OBJ_FLAG_GESTURE_BUBBLE = 1u << 15,
    LV_OBJ_FLAG_ADV_HITTEST = 1u << 16,
    LV_OBJ_FLAG_IGNORE_LAYOUT = 1u << 17,
    LV_OBJ_FLAG_FLOATING = 1u << 18,
    LV_OBJ_FLAG_OVERFLOW_VISIBLE = 1u << 19,
    LV_OBJ_FLAG_LAYOUT_1 = 1u << 23,
    LV_OBJ_FLAG_LAYOUT_2 = 1u << 24,
    LV_OBJ_FLAG_WIDGET_1 = 1u << 25,
    LV_OBJ_FLAG_WIDGET_2 = 1u << 26,
    LV_OBJ_FLAG_USER_1 = 1u << 27,
    LV_OBJ_FLAG_USER_2 = 1u << 28,
    LV_OBJ_FLAG_USER_3 = 1u << 29,
    LV_OBJ_FLAG_USER_4 = 1u << 30,
    LV_OBJ_FLAG_FLEX_IN_NEW_TRACK = LV_OBJ_FLAG_LAYOUT_1,
};

typedef uint8_t lv_scrollbar_mode_t;
enum { LV_SCROLLBAR_MODE_OFF, LV_SCROLLBAR_MODE_ON, LV_SCROLLBAR_MODE_ACTIVE, LV_SCROLLBAR_MODE_AUTO };
typedef uint8_t lv_scroll_snap_t;
enum { LV_SCROLL_SNAP_NONE, LV_SCROLL_SNAP_START, LV_SCROLL_SNAP_END, LV_SCROLL_SNAP_CENTER };

typedef struct {
    lv_style_t *style;
    // 24 bits hold a whole selector: the part in bits 16..23 and the state in bits 0..15.
    uint32_t selector : 24;
    uint32_t is_local : 1;
    uint32_t is_trans : 1;
} _lv_obj_style_t;

// An event callback as added to an object (LVGL names it only by its tag).
struct _lv_event_dsc_t;

// Rarely needed parts of an object, allocated on first use.
typedef struct {
    // children points to child_cnt entries.
    lv_obj_t **children;
    uint32_t child_cnt;
    lv_group_t *group_p;
    struct _lv_event_dsc_t **event_dsc;
    // event_dsc_cnt is a uint8_t, so the count it can record tops out at 255.
    uint8_t event_dsc_cnt;
    lv_point_t scroll;
    lv_coord_t ext_click_pad;
    lv_coord_t ext_draw_size;
    // Each bit-field fits its enum: two bits for the four scrollbar modes and the four snap
    // values, four bits for lv_dir_t up to LV_DIR_ALL (15).
    lv_scrollbar_mode_t scrollbar_mode : 2;
    lv_scroll_snap_t scroll_snap_x : 2;
    lv_scroll_snap_t scroll_snap_y : 2;
    lv_dir_t scroll_dir : 4;
} _lv_obj_spec_attr_t;

struct _lv_obj_t {
    const lv_obj_class_t *class_p;
    lv_obj_t *parent;
    _lv_obj_spec_attr_t *spec_attr;
    _lv_obj_style_t *styles;
    void *user_data;
    lv_area_t coords;
    lv_obj_flag_t flags;
    lv_state_t state;
    uint16_t layout_inv : 1;
    uint16_t scr_layout_inv : 1;
    uint16_t skip_trans : 1;
    // Six bits, so style_cnt can count at most 63 styles.
    uint16_t style_cnt : 6;
    uint16_t h_layout : 1;
    uint16_t w_layout : 1;
    uint16_t being_deleted : 1;
};

lv_obj_t *lv_obj_create(lv_obj_t *parent);
void lv_obj_del(lv_obj_t *obj);
void lv_obj_clean(lv_obj_t *obj);
void lv_obj_del_delayed(lv_obj_t *obj, uint32_t delay_ms);
void lv_obj_del_async(lv_obj_t *obj);
void lv_obj_del_anim_ready_cb(lv_anim_t *a);
bool lv_obj_is_valid(const lv_obj_t *obj);

void lv_obj_set_parent(lv_obj_t *obj, lv_obj_t *parent);
void lv_obj_swap(lv_obj_t *obj1, lv_obj_t *obj2);
void lv_obj_move_to_index(lv_obj_t *obj, int32_t index);
void lv_obj_move_foreground(lv_obj_t *obj);
void lv_obj_move_background(lv_obj_t *obj);
lv_obj_t *lv_obj_get_screen(const lv_obj_t *obj);
lv_disp_t *lv_obj_get_disp(const lv_obj_t *obj);
lv_obj_t *lv_obj_get_parent(const lv_obj_t *obj);
lv_obj_t *lv_obj_get_child(const lv_obj_t *obj, int32_t id);
uint32_t lv_obj_get_child_cnt(const lv_obj_t *obj);
uint32_t lv_obj_get_index(const lv_obj_t *obj);
typedef enum { LV_OBJ_TREE_WALK_NEXT, LV_OBJ_TREE_WALK_SKIP_CHILDREN, LV_OBJ_TREE_WALK_END } lv_obj_tree_walk_res_t;
typedef lv_obj_tree_walk_res_t (*lv_obj_tree_walk_cb_t)(lv_obj_t *, void *);
void lv_obj_tree_walk(lv_obj_t *start_obj, lv_obj_tree_walk_cb_t cb, void *user_data);

void lv_obj_add_flag(lv_obj_t *obj, lv_obj_flag_t f);
void lv_obj_clear_flag(lv_obj_t *obj, lv_obj_flag_t f);
void lv_obj_add_state(lv_obj_t *obj, lv_state_t state);
void lv_obj_clear_state(lv_obj_t *obj, lv_state_t state);
// Stored straight into the object; no event or refresh follows.
static inline void lv_obj_set_user_data(lv_obj_t *obj, void *user_data) { obj->user_data = user_data; }
static inline void *lv_obj_get_user_data(lv_obj_t *obj) { return obj->user_data; }
bool lv_obj_has_flag(const lv_obj_t *obj, lv_obj_flag_t f);
bool lv_obj_has_flag_any(const lv_obj_t *obj, lv_obj_flag_t f);
lv_state_t lv_obj_get_state(const lv_obj_t *obj);
bool lv_obj_has_state(const lv_obj_t *obj, lv_state_t state);
lv_group_t *lv_obj_get_group(const lv_obj_t *obj);
void lv_obj_allocate_spec_attr(lv_obj_t *obj);

// Geometry
void lv_obj_set_pos(lv_obj_t *obj, lv_coord_t x, lv_coord_t y);
void lv_obj_set_x(lv_obj_t *obj, lv_coord_t x);
void lv_obj_set_y(lv_obj_t *obj, lv_coord_t y);
void lv_obj_set_size(lv_obj_t *obj, lv_coord_t w, lv_coord_t h);
void lv_obj_set_width(lv_obj_t *obj, lv_coord_t w);
void lv_obj_set_height(lv_obj_t *obj, lv_coord_t h);
void lv_obj_set_content_width(lv_obj_t *obj, lv_coord_t w);
void lv_obj_set_content_height(lv_obj_t *obj, lv_coord_t h);
void lv_obj_set_layout(lv_obj_t *obj, uint32_t layout);
bool lv_obj_is_layout_positioned(const lv_obj_t *obj);
void lv_obj_mark_layout_as_dirty(lv_obj_t *obj);
void lv_obj_update_layout(const lv_obj_t *obj);
void lv_obj_set_align(lv_obj_t *obj, lv_align_t align);
void lv_obj_align(lv_obj_t *obj, lv_align_t align, lv_coord_t x_ofs, lv_coord_t y_ofs);
void lv_obj_align_to(lv_obj_t *obj, const lv_obj_t *base, lv_align_t align, lv_coord_t x_ofs, lv_coord_t y_ofs);
// Aligns to LV_ALIGN_CENTER with no offset.
static inline void lv_obj_center(lv_obj_t *obj) { lv_obj_align(obj, LV_ALIGN_CENTER, 0, 0); }
void lv_obj_get_coords(const lv_obj_t *obj, lv_area_t *coords);
lv_coord_t lv_obj_get_x(const lv_obj_t *obj);
lv_coord_t lv_obj_get_x2(const lv_obj_t *obj);
lv_coord_t lv_obj_get_y(const lv_obj_t *obj);
lv_coord_t lv_obj_get_y2(const lv_obj_t *obj);
lv_coord_t lv_obj_get_x_aligned(const lv_obj_t *obj);
lv_coord_t lv_obj_get_y_aligned(const lv_obj_t *obj);
lv_coord_t lv_obj_get_width(const lv_obj_t *obj);
lv_coord_t lv_obj_get_height(const lv_obj_t *obj);
lv_coord_t lv_obj_get_content_width(const lv_obj_t *obj);
lv_coord_t lv_obj_get_content_height(const lv_obj_t *obj);
void lv_obj_get_content_coords(const lv_obj_t *obj, lv_area_t *area);
lv_coord_t lv_obj_get_self_width(const lv_obj_t *obj);
lv_coord_t lv_obj_get_self_height(const lv_obj_t *obj);
bool lv_obj_refresh_self_size(lv_obj_t *obj);
void lv_obj_refr_pos(lv_obj_t *obj);
void lv_obj_move_to(lv_obj_t *obj, lv_coord_t x, lv_coord_t y);
void lv_obj_move_children_by(lv_obj_t *obj, lv_coord_t x_diff, lv_coord_t y_diff, bool ignore_floating);
void lv_obj_invalidate_area(const lv_obj_t *obj, const lv_area_t *area);
void lv_obj_invalidate(const lv_obj_t *obj);
bool lv_obj_area_is_visible(const lv_obj_t *obj, lv_area_t *area);
bool lv_obj_is_visible(const lv_obj_t *obj);
void lv_obj_set_ext_click_area(lv_obj_t *obj, lv_coord_t size);
void lv_obj_get_click_area(const lv_obj_t *obj, lv_area_t *area);
bool lv_obj_hit_test(lv_obj_t *obj, const lv_point_t *point);
void lv_obj_refresh_ext_draw_size(lv_obj_t *obj);
lv_coord_t _lv_obj_get_ext_draw_size(const lv_obj_t *obj);

// Scrolling
void lv_obj_set_scrollbar_mode(lv_obj_t *obj, lv_scrollbar_mode_t mode);
void lv_obj_set_scroll_dir(lv_obj_t *obj, lv_dir_t dir);
void lv_obj_set_scroll_snap_x(lv_obj_t *obj, lv_scroll_snap_t align);
void lv_obj_set_scroll_snap_y(lv_obj_t *obj, lv_scroll_snap_t align);
lv_scrollbar_mode_t lv_obj_get_scrollbar_mode(const lv_obj_t *obj);
lv_dir_t lv_obj_get_scroll_dir(const lv_obj_t *obj);
lv_coord_t lv_obj_get_scroll_x(const lv_obj_t *obj);
lv_coord_t lv_obj_get_scroll_y(const lv_obj_t *obj);
lv_coord_t lv_obj_get_scroll_top(lv_obj_t *obj);
lv_coord_t lv_obj_get_scroll_bottom(lv_obj_t *obj);
lv_coord_t lv_obj_get_scroll_left(lv_obj_t *obj);
lv_coord_t lv_obj_get_scroll_right(lv_obj_t *obj);
void lv_obj_scroll_by(lv_obj_t *obj, lv_coord_t dx, lv_coord_t dy, lv_anim_enable_t anim_en);
void lv_obj_scroll_by_bounded(lv_obj_t *obj, lv_coord_t dx, lv_coord_t dy, lv_anim_enable_t anim_en);
void lv_obj_scroll_to(lv_obj_t *obj, lv_coord_t x, lv_coord_t y, lv_anim_enable_t anim_en);
void lv_obj_scroll_to_x(lv_obj_t *obj, lv_coord_t x, lv_anim_enable_t anim_en);
void lv_obj_scroll_to_y(lv_obj_t *obj, lv_coord_t y, lv_anim_enable_t anim_en);
void lv_obj_scroll_to_view(lv_obj_t *obj, lv_anim_enable_t anim_en);
void lv_obj_scroll_to_view_recursive(lv_obj_t *obj, lv_anim_enable_t anim_en);
bool lv_obj_is_scrolling(const lv_obj_t *obj);
void lv_obj_get_scrollbar_area(lv_obj_t *obj, lv_area_t *hor, lv_area_t *ver);
void lv_obj_scrollbar_invalidate(lv_obj_t *obj);
void lv_obj_readjust_scroll(lv_obj_t *obj, lv_anim_enable_t anim_en);

/*---------------- classes ----------------*/
typedef enum { LV_OBJ_CLASS_EDITABLE_INHERIT, LV_OBJ_CLASS_EDITABLE_TRUE, LV_OBJ_CLASS_EDITABLE_FALSE } lv_obj_class_editable_t;
typedef enum {
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_TRUE,
    LV_OBJ_CLASS_GROUP_DEF_FALSE
} lv_obj_class_group_def_t;

struct _lv_event_t;
typedef struct _lv_event_t lv_event_t;
typedef void (*lv_obj_class_event_cb_t)(const lv_obj_class_t *class_p, lv_event_t *e);

struct _lv_obj_class_t {
    const lv_obj_class_t *base_class;
    void (*constructor_cb)(const lv_obj_class_t *class_p, lv_obj_t *obj);
    void (*destructor_cb)(const lv_obj_class_t *class_p, lv_obj_t *obj);
    void *user_data;
    lv_obj_class_event_cb_t event_cb;
    lv_coord_t width_def;
    lv_coord_t height_def;
    uint32_t editable : 2;
    uint32_t group_def : 2;
    // 16 bits cap an instance at 65535 bytes; editable and group_def take 2 bits each, enough for
    // their three-value enums.
    uint32_t instance_size : 16;
};
extern const lv_obj_class_t lv_obj_class;

lv_obj_t *lv_obj_class_create_obj(const lv_obj_class_t *class_p, lv_obj_t *parent);
void lv_obj_class_init_obj(lv_obj_t *obj);
bool lv_obj_is_editable(lv_obj_t *obj);
bool lv_obj_is_group_def(lv_obj_t *obj);
bool lv_obj_check_type(const lv_obj_t *obj, const lv_obj_class_t *class_p);
bool lv_obj_has_class(const lv_obj_t *obj, const lv_obj_class_t *class_p);
const lv_obj_class_t *lv_obj_get_class(const lv_obj_t *obj);

/*---------------- events ----------------*/
typedef enum {
    LV_EVENT_ALL = 0,
    LV_EVENT_PRESSED,
    LV_EVENT_PRESSING,
    LV_EVENT_PRESS_LOST,
    LV_EVENT_SHORT_CLICKED,
    LV_EVENT_LONG_PRESSED,
    LV_EVENT_LONG_PRESSED_REPEAT,
    LV_EVENT_CLICKED,
    LV_EVENT_RELEASED,
    LV_EVENT_SCROLL_BEGIN,
    LV_EVENT_SCROLL_END,
    LV_EVENT_SCROLL,
    LV_EVENT_GESTURE,
    LV_EVENT_KEY,
    LV_EVENT_FOCUSED,
    LV_EVENT_DEFOCUSED,
    LV_EVENT_LEAVE,
    LV_EVENT_HIT_TEST,
    LV_EVENT_COVER_CHECK,
    LV_EVENT_REFR_EXT_DRAW_SIZE,
    LV_EVENT_DRAW_MAIN_BEGIN,
    LV_EVENT_DRAW_MAIN,
    LV_EVENT_DRAW_MAIN_END,
    LV_EVENT_DRAW_POST_BEGIN,
    LV_EVENT_DRAW_POST,
    LV_EVENT_DRAW_POST_END,
    LV_EVENT_DRAW_PART_BEGIN,
    LV_EVENT_DRAW_PART_END,
    LV_EVENT_VALUE_CHANGED,
    LV_EVENT_INSERT,
    LV_EVENT_REFRESH,
    LV_EVENT_READY,
    LV_EVENT_CANCEL,
    LV_EVENT_DELETE,
    LV_EVENT_CHILD_CHANGED,
    LV_EVENT_CHILD_CREATED,
    LV_EVENT_CHILD_DELETED,
    LV_EVENT_SCREEN_UNLOAD_START,
    LV_EVENT_SCREEN_LOAD_START,
    LV_EVENT_SCREEN_LOADED,
    LV_EVENT_SCREEN_UNLOADED,
    LV_EVENT_SIZE_CHANGED,
    LV_EVENT_STYLE_CHANGED,
    LV_EVENT_LAYOUT_CHANGED,
    LV_EVENT_GET_SELF_SIZE,
    _LV_EVENT_LAST,
    // LV_EVENT_PREPROCESS is bit 7, above every code (_LV_EVENT_LAST is 45), so it can be ORed
    // onto a code without clashing.
    LV_EVENT_PREPROCESS = 0x80,
} lv_event_code_t;

typedef void (*lv_event_cb_t)(lv_event_t *e);

struct _lv_event_t {
    lv_obj_t *target;
    lv_obj_t *current_target;
    lv_event_code_t code;
    void *user_data;
    void *param;
    lv_event_t *prev;
    uint8_t deleted : 1;
    uint8_t stop_processing : 1;
    uint8_t stop_bubbling : 1;
};

struct _lv_event_dsc_t {
    lv_event_cb_t cb;
    void *user_data;
    lv_event_code_t filter;
};

lv_res_t lv_event_send(lv_obj_t *obj, lv_event_code_t event_code, void *param);
lv_res_t lv_obj_event_base(const lv_obj_class_t *class_p, lv_event_t *e);
lv_obj_t *lv_event_get_target(lv_event_t *e);
lv_obj_t *lv_event_get_current_target(lv_event_t *e);
lv_event_code_t lv_event_get_code(lv_event_t *e);
void *lv_event_get_param(lv_event_t *e);
void *lv_event_get_user_data(lv_event_t *e);
void lv_event_stop_bubbling(lv_event_t *e);
void lv_event_stop_processing(lv_event_t *e);
uint32_t lv_event_register_id(void);
struct _lv_event_dsc_t *lv_obj_add_event_cb(lv_obj_t *obj, lv_event_cb_t event_cb, lv_event_code_t filter, void *user_data);
bool lv_obj_remove_event_cb(lv_obj_t *obj, lv_event_cb_t event_cb);
bool lv_obj_remove_event_cb_with_user_data(lv_obj_t *obj, lv_event_cb_t event_cb, const void *user_data);
bool lv_obj_remove_event_dsc(lv_obj_t *obj, struct _lv_event_dsc_t *event_dsc);
void *lv_obj_get_event_user_data(lv_obj_t *obj, lv_event_cb_t event_cb);
struct _lv_indev_t;
struct _lv_indev_t *lv_event_get_indev(lv_event_t *e);
uint32_t lv_event_get_key(lv_event_t *e);
struct _lv_draw_ctx_t;
struct _lv_draw_ctx_t *lv_event_get_draw_ctx(lv_event_t *e);
struct _lv_obj_draw_part_dsc_t;
struct _lv_obj_draw_part_dsc_t *lv_event_get_draw_part_dsc(lv_event_t *e);
const lv_area_t *lv_event_get_old_size(lv_event_t *e);
lv_anim_t *lv_event_get_scroll_anim(lv_event_t *e);
void lv_event_set_ext_draw_size(lv_event_t *e, lv_coord_t size);
void lv_event_set_cover_res(lv_event_t *e, uint8_t res);
typedef struct {
    lv_point_t *point;
    bool res;
} lv_hit_test_info_t;
lv_hit_test_info_t *lv_event_get_hit_test_info(lv_event_t *e);

/*---------------- object styles ----------------*/
void lv_obj_add_style(lv_obj_t *obj, lv_style_t *style, lv_style_selector_t selector);
void lv_obj_remove_style(lv_obj_t *obj, lv_style_t *style, lv_style_selector_t selector);
static inline void lv_obj_remove_style_all(lv_obj_t *obj) { lv_obj_remove_style(obj, NULL, LV_PART_ANY | LV_STATE_ANY); }
void lv_obj_report_style_change(lv_style_t *style);
void lv_obj_refresh_style(lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop);
void lv_obj_enable_style_refresh(bool en);
lv_style_value_t lv_obj_get_style_prop(const lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop);
void lv_obj_set_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_value_t value, lv_style_selector_t selector);
lv_res_t lv_obj_get_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_value_t *value, lv_style_selector_t selector);
bool lv_obj_remove_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_selector_t selector);
lv_opa_t lv_obj_get_style_opa_recursive(const lv_obj_t *obj, lv_part_t part);
// The low 16 bits are the state: 0x020001 gives 0x0001.
static inline lv_state_t lv_obj_style_get_selector_state(lv_style_selector_t s) { return (lv_state_t)(s & 0xFFFF); }
// Bits 16..23 are the part: 0x020001 gives 0x020000.
static inline lv_part_t lv_obj_style_get_selector_part(lv_style_selector_t s) { return s & 0xFF0000; }

// For each table property, generates lv_obj_set_style_<name>, which stores a local value under a
// selector, and lv_obj_get_style_<name>, which turns lv_obj_get_style_prop's result back into the
// property's C type.
#define LV_STYLE_X_OBJ(n, N, T, K, D, F) \
    static inline void lv_obj_set_style_##n(lv_obj_t *obj, T value, lv_style_selector_t selector) \
    { \
        lv_obj_set_local_style_prop(obj, LV_STYLE_##N, _LV_STYLE_TO_##K(value), selector); \
    } \
    static inline T lv_obj_get_style_##n(const lv_obj_t *obj, uint32_t part) \
    { \
        return _LV_STYLE_FROM_##K(T, lv_obj_get_style_prop(obj, part, LV_STYLE_##N)); \
    }
LV_STYLE_PROP_TABLE(LV_STYLE_X_OBJ)
#undef LV_STYLE_X_OBJ

// Colours as drawn: passed through the part's colour filter when it has one.
lv_style_value_t _lv_obj_style_apply_color_filter(const lv_obj_t *obj, uint32_t part, lv_style_value_t v);
// Filtered getters exist only for the ten colour properties listed below; any other colour is read
// unfiltered through its lv_obj_get_style_<name>.
#define LV_STYLE_X_FILTERED(n, N) \
    static inline lv_color_t lv_obj_get_style_##n##_filtered(const lv_obj_t *obj, uint32_t part) \
    { \
        return _lv_obj_style_apply_color_filter(obj, part, lv_obj_get_style_prop(obj, part, LV_STYLE_##N)).color; \
    }
LV_STYLE_X_FILTERED(bg_color, BG_COLOR)
LV_STYLE_X_FILTERED(bg_grad_color, BG_GRAD_COLOR)
LV_STYLE_X_FILTERED(bg_img_recolor, BG_IMG_RECOLOR)
LV_STYLE_X_FILTERED(border_color, BORDER_COLOR)
LV_STYLE_X_FILTERED(outline_color, OUTLINE_COLOR)
LV_STYLE_X_FILTERED(shadow_color, SHADOW_COLOR)
LV_STYLE_X_FILTERED(img_recolor, IMG_RECOLOR)
LV_STYLE_X_FILTERED(line_color, LINE_COLOR)
LV_STYLE_X_FILTERED(arc_color, ARC_COLOR)
LV_STYLE_X_FILTERED(text_color, TEXT_COLOR)
#undef LV_STYLE_X_FILTERED

void lv_obj_set_style_size(lv_obj_t *obj, lv_coord_t value, lv_style_selector_t selector);
void lv_obj_set_style_pad_all(lv_obj_t *obj, lv_coord_t value, lv_style_selector_t selector);
void lv_obj_set_style_pad_hor(lv_obj_t *obj, lv_coord_t value, lv_style_selector_t selector);
void lv_obj_set_style_pad_ver(lv_obj_t *obj, lv_coord_t value, lv_style_selector_t selector);
void lv_obj_set_style_pad_gap(lv_obj_t *obj, lv_coord_t value, lv_style_selector_t selector);
lv_text_align_t lv_obj_calculate_style_text_align(const lv_obj_t *obj, lv_part_t part, const char *txt);

/*---------------- flex and grid ----------------*/
void lv_obj_set_flex_flow(lv_obj_t *obj, lv_flex_flow_t flow);
void lv_obj_set_flex_align(lv_obj_t *obj, lv_flex_align_t main_place, lv_flex_align_t cross_place, lv_flex_align_t track_place);
void lv_obj_set_flex_grow(lv_obj_t *obj, uint8_t grow);
void lv_style_set_flex_align_all(lv_style_t *style, lv_flex_align_t main_place, lv_flex_align_t cross_place,
                                 lv_flex_align_t track_place);
void lv_obj_set_grid_dsc_array(lv_obj_t *obj, const lv_coord_t col_dsc[], const lv_coord_t row_dsc[]);
void lv_obj_set_grid_align(lv_obj_t *obj, lv_grid_align_t column_align, lv_grid_align_t row_align);
void lv_obj_set_grid_cell(lv_obj_t *obj, lv_grid_align_t column_align, uint8_t col_pos, uint8_t col_span,
                          lv_grid_align_t row_align, uint8_t row_pos, uint8_t row_span);
// Both bodies are empty, so no setup is needed before flex or grid is used here.
static inline void lv_flex_init(void) {}
static inline void lv_grid_init(void) {}

/*---------------- groups ----------------*/
typedef enum {
    // Codes follow ASCII control codes where one exists: BACKSPACE 8, NEXT 9 (tab), ENTER 10 (line
    // feed), ESC 27, DEL 127; the arrows use 17..20, HOME and END 2 and 3. The window driver's
    // test expects VK_PRIOR and VK_NEXT to give PREV and NEXT.
    LV_KEY_UP = 17,
    LV_KEY_DOWN = 18,
    LV_KEY_RIGHT = 19,
    LV_KEY_LEFT = 20,
    LV_KEY_ESC = 27,
    LV_KEY_DEL = 127,
    LV_KEY_BACKSPACE = 8,
    LV_KEY_ENTER = 10,
    LV_KEY_NEXT = 9,
    LV_KEY_PREV = 11,
    LV_KEY_HOME = 2,
    LV_KEY_END = 3,
} lv_key_t;

typedef void (*lv_group_focus_cb_t)(lv_group_t *);
typedef void (*lv_group_edge_cb_t)(lv_group_t *, bool);
// obj_focus is an lv_obj_t **, the type of a node's payload in obj_ll.
struct _lv_group_t {
    lv_ll_t obj_ll; // nodes hold lv_obj_t *
    lv_obj_t **obj_focus;
    lv_group_focus_cb_t focus_cb;
    lv_group_edge_cb_t edge_cb;
    void *user_data;
    // Four one-bit flags share one byte.
    uint8_t frozen : 1;
    uint8_t editing : 1;
    uint8_t refocus_policy : 1;
    uint8_t wrap : 1;
};
lv_group_t *lv_group_create(void);
void lv_group_del(lv_group_t *group);
void lv_group_set_default(lv_group_t *group);
lv_group_t *lv_group_get_default(void);
void lv_group_add_obj(lv_group_t *group, lv_obj_t *obj);
void lv_group_remove_obj(lv_obj_t *obj);
void lv_group_remove_all_objs(lv_group_t *group);
void lv_group_focus_obj(lv_obj_t *obj);
void lv_group_focus_next(lv_group_t *group);
void lv_group_focus_prev(lv_group_t *group);
void lv_group_focus_freeze(lv_group_t *group, bool en);
lv_res_t lv_group_send_data(lv_group_t *group, uint32_t c);
void lv_group_set_focus_cb(lv_group_t *group, lv_group_focus_cb_t focus_cb);
void lv_group_set_editing(lv_group_t *group, bool edit);
void lv_group_set_wrap(lv_group_t *group, bool en);
lv_obj_t *lv_group_get_focused(const lv_group_t *group);
bool lv_group_get_editing(const lv_group_t *group);
uint32_t lv_group_get_obj_count(lv_group_t *group);
