// Displays, input devices and the default theme.
#pragma once

#include "lv_draw.h"

/*---------------- display ----------------*/
typedef struct {
    void *buf1;
    void *buf2;
    void *buf_act;
    // Counted in pixels, not bytes: with 2-byte RGB565 colors, a buffer of 800 x 10 pixels has
    // size 8000 but takes 16000 bytes. lv_disp_draw_buf_init likewise takes its size as a pixel
    // count.
    uint32_t size; // pixels
    // volatile makes every read and write of these fields go to memory, so a value stored from
    // another context, such as a flush-complete callback, is seen by code that polls it.
    volatile int flushing;
    volatile int flushing_last;
    // Each one-bit field holds only 0 or 1; storing 2 keeps just the low bit and reads back as 0.
    volatile uint32_t last_area : 1;
    volatile uint32_t last_part : 1;
} lv_disp_draw_buf_t;

// The struct is tagged so its callback members can take a pointer to the driver before the typedef
// name exists. Each callback gets the driver back, and user_data through it.
typedef struct _lv_disp_drv_t {
    lv_coord_t hor_res;
    lv_coord_t ver_res;
    lv_coord_t physical_hor_res;
    lv_coord_t physical_ver_res;
    lv_coord_t offset_x;
    lv_coord_t offset_y;
    lv_disp_draw_buf_t *draw_buf;
    uint32_t direct_mode : 1;
    uint32_t full_refresh : 1;
    uint32_t sw_rotate : 1;
    uint32_t antialiasing : 1;
    // Two unsigned bits hold 0 to 3; a larger value keeps only its low bits, so storing 5 reads
    // back as 1.
    uint32_t rotated : 2;
    uint32_t screen_transp : 1;
    // Ten bits cap dpi at 1023; storing 1100 reads back as 76, because an unsigned bit-field keeps
    // the value modulo 1024.
    uint32_t dpi : 10;
    void (*flush_cb)(struct _lv_disp_drv_t *disp_drv, const lv_area_t *area, lv_color_t *color_p);
    void (*rounder_cb)(struct _lv_disp_drv_t *disp_drv, lv_area_t *area);
    void (*set_px_cb)(struct _lv_disp_drv_t *disp_drv, uint8_t *buf, lv_coord_t buf_w, lv_coord_t x, lv_coord_t y,
                      lv_color_t color, lv_opa_t opa);
    void (*clear_cb)(struct _lv_disp_drv_t *disp_drv, uint8_t *buf, uint32_t size);
    void (*monitor_cb)(struct _lv_disp_drv_t *disp_drv, uint32_t time, uint32_t px);
    void (*wait_cb)(struct _lv_disp_drv_t *disp_drv);
    void (*clean_dcache_cb)(struct _lv_disp_drv_t *disp_drv);
    void (*drv_update_cb)(struct _lv_disp_drv_t *disp_drv);
    lv_color_t color_chroma_key;
    lv_draw_ctx_t *draw_ctx;
    void *user_data;
} lv_disp_drv_t;

// Fixes the length of inv_areas and inv_area_joined in every display struct, so any index into
// them must stay below 32.
#define LV_INV_BUF_SIZE 32
// This forward declaration lets the display hold a theme pointer even though the theme struct is
// defined further down.
struct _lv_theme_t;
struct _lv_disp_t {
    lv_disp_drv_t *driver;
    lv_timer_t *refr_timer;
    struct _lv_theme_t *theme;
    lv_obj_t **screens;
    lv_obj_t *act_scr;
    lv_obj_t *prev_scr;
    lv_obj_t *top_layer;
    lv_obj_t *sys_layer;
    // screens is a bare pointer to pointers, so the length of that array is carried only by this
    // count.
    uint32_t screen_cnt;
    uint8_t del_prev : 1;
    lv_color_t bg_color;
    lv_opa_t bg_opa;
    // inv_areas and inv_area_joined are parallel arrays: entry i of the flags belongs with area i.
    lv_area_t inv_areas[LV_INV_BUF_SIZE];
    uint8_t inv_area_joined[LV_INV_BUF_SIZE];
    uint16_t inv_p;
    uint32_t last_activity_time;
    uint32_t last_refr_px; // pixels redrawn by the last refresh
    uint32_t last_refr_areas;
};

void lv_disp_drv_init(lv_disp_drv_t *driver);
void lv_disp_draw_buf_init(lv_disp_draw_buf_t *draw_buf, void *buf1, void *buf2, uint32_t size_in_px_cnt);
lv_disp_t *lv_disp_drv_register(lv_disp_drv_t *driver);
void lv_disp_drv_update(lv_disp_t *disp, lv_disp_drv_t *new_drv);
void lv_disp_remove(lv_disp_t *disp);
void lv_disp_set_default(lv_disp_t *disp);
lv_disp_t *lv_disp_get_default(void);
lv_disp_t *lv_disp_get_next(lv_disp_t *disp);
lv_coord_t lv_disp_get_hor_res(lv_disp_t *disp);
lv_coord_t lv_disp_get_ver_res(lv_disp_t *disp);
lv_coord_t lv_disp_get_dpi(const lv_disp_t *disp);
lv_coord_t lv_disp_dpx(const lv_disp_t *disp, lv_coord_t n);
lv_coord_t lv_dpx(lv_coord_t n);
void lv_disp_flush_ready(lv_disp_drv_t *disp_drv);
bool lv_disp_flush_is_last(lv_disp_drv_t *disp_drv);
lv_disp_drv_t *lv_disp_drv_use_generic_set_px_cb(lv_disp_drv_t *disp_drv, lv_img_cf_t cf);
lv_obj_t *lv_disp_get_scr_act(lv_disp_t *disp);
lv_obj_t *lv_disp_get_layer_top(lv_disp_t *disp);
lv_obj_t *lv_disp_get_layer_sys(lv_disp_t *disp);
void lv_disp_load_scr(lv_obj_t *scr);
void lv_disp_set_theme(lv_disp_t *disp, struct _lv_theme_t *th);
struct _lv_theme_t *lv_disp_get_theme(lv_disp_t *disp);
void lv_disp_set_bg_color(lv_disp_t *disp, lv_color_t color);
void lv_disp_set_bg_opa(lv_disp_t *disp, lv_opa_t opa);
uint32_t lv_disp_get_inactive_time(const lv_disp_t *disp);
void lv_disp_trig_activity(lv_disp_t *disp);
// These three helpers always act on the default display, so after lv_disp_set_default they read
// from the new one. lv_scr_load instead passes the screen straight to lv_disp_load_scr without
// naming a display.
static inline lv_obj_t *lv_scr_act(void) { return lv_disp_get_scr_act(lv_disp_get_default()); }
static inline lv_obj_t *lv_layer_top(void) { return lv_disp_get_layer_top(lv_disp_get_default()); }
static inline lv_obj_t *lv_layer_sys(void) { return lv_disp_get_layer_sys(lv_disp_get_default()); }
static inline void lv_scr_load(lv_obj_t *scr) { lv_disp_load_scr(scr); }

void _lv_inv_area(lv_disp_t *disp, const lv_area_t *area_p);
void _lv_disp_refr_timer(lv_timer_t *timer);
void lv_refr_now(lv_disp_t *disp);
lv_disp_t *_lv_refr_get_disp_refreshing(void);
void _lv_refr_set_disp_refreshing(lv_disp_t *disp);
void lv_draw_sw_init_ctx(lv_disp_drv_t *drv, lv_draw_ctx_t *draw_ctx);
void lv_draw_sw_deinit_ctx(lv_disp_drv_t *drv, lv_draw_ctx_t *draw_ctx);
// Draws obj and its children into draw_ctx (clip = draw_ctx->clip_area).
void lv_obj_redraw(lv_draw_ctx_t *draw_ctx, lv_obj_t *obj);

/*---------------- input devices ----------------*/
typedef enum {
    // The values count up from 0, so LV_INDEV_TYPE_NONE is 0 and LV_INDEV_TYPE_ENCODER is 4; a
    // zero-filled type field reads as NONE.
    LV_INDEV_TYPE_NONE,
    LV_INDEV_TYPE_POINTER,
    LV_INDEV_TYPE_KEYPAD,
    LV_INDEV_TYPE_BUTTON,
    LV_INDEV_TYPE_ENCODER
} lv_indev_type_t;
typedef enum { LV_INDEV_STATE_RELEASED = 0, LV_INDEV_STATE_PRESSED } lv_indev_state_t;
// RELEASED is 0 and PRESSED is 1. These short aliases expand to the same constants, so code may
// mix both spellings in comparisons.
#define LV_INDEV_STATE_REL LV_INDEV_STATE_RELEASED
#define LV_INDEV_STATE_PR LV_INDEV_STATE_PRESSED

typedef struct {
    lv_point_t point;
    uint32_t key;
    uint32_t btn_id;
    // Signed, so it can carry negative as well as positive counts, from -32768 to 32767 per read.
    int16_t enc_diff;
    lv_indev_state_t state;
    bool continue_reading;
} lv_indev_data_t;

typedef struct _lv_indev_drv_t {
    lv_indev_type_t type;
    // The callback receives its own driver along with the data struct to fill, so it can reach its
    // private state through indev_drv->user_data without a global.
    void (*read_cb)(struct _lv_indev_drv_t *indev_drv, lv_indev_data_t *data);
    void (*feedback_cb)(struct _lv_indev_drv_t *, uint8_t);
    void *user_data;
    lv_disp_t *disp;
    lv_timer_t *read_timer;
    uint8_t scroll_limit;
    uint8_t scroll_throw;
    uint8_t gesture_min_velocity;
    uint8_t gesture_limit;
    // Both times are uint16_t, so neither can exceed 65535.
    uint16_t long_press_time;
    uint16_t long_press_repeat_time;
} lv_indev_drv_t;

typedef struct {
    lv_indev_state_t state;
    uint8_t long_pr_sent : 1;
    uint8_t reset_query : 1;
    uint8_t disabled : 1;
    uint8_t wait_until_release : 1;
    // pointer and keypad overlay the same storage, so writing one view overwrites the other. Only
    // the view that matches the device's type holds meaningful values.
    union {
        struct {
            lv_point_t act_point;
            lv_point_t last_point;
            lv_point_t last_raw_point;
            lv_point_t vect;
            lv_point_t scroll_sum;
            lv_point_t scroll_throw_vect;
            lv_point_t scroll_throw_vect_ori;
            lv_obj_t *act_obj;
            lv_obj_t *last_obj;
            lv_obj_t *scroll_obj;
            lv_obj_t *last_pressed;
            lv_area_t scroll_area;
            lv_point_t gesture_sum;
            // Four bits per direction field hold 0 to 15, so every lv_dir_t value stored here must
            // fit in that range.
            lv_dir_t scroll_dir : 4;
            lv_dir_t gesture_dir : 4;
            uint8_t gesture_sent : 1;
            uint8_t scrolled : 1; // this press became a scroll
            uint8_t throwing : 1; // the scroll goes on after the release
        } pointer;
        struct {
            lv_indev_state_t last_state;
            uint32_t last_key;
        } keypad;
    } types;
    // These unsigned 32-bit stamps wrap to 0 after 4294967295. A difference taken as now minus
    // stamp in uint32_t still comes out right across a single wrap.
    uint32_t pr_timestamp;
    uint32_t longpr_rep_timestamp;
} _lv_indev_proc_t;

// Joins a registered driver with the per-device processing state in proc; lv_indev_drv_register
// returns one of these for a driver.
typedef struct _lv_indev_t {
    lv_indev_drv_t *driver;
    _lv_indev_proc_t proc;
    lv_obj_t *cursor;
    lv_group_t *group;
    const lv_point_t *btn_points;
} lv_indev_t;

void lv_indev_drv_init(lv_indev_drv_t *driver);
lv_indev_t *lv_indev_drv_register(lv_indev_drv_t *driver);
void lv_indev_delete(lv_indev_t *indev);
lv_indev_t *lv_indev_get_next(lv_indev_t *indev);
void lv_indev_read_timer_cb(lv_timer_t *timer);
void lv_indev_enable(lv_indev_t *indev, bool en);
lv_indev_t *lv_indev_get_act(void);
lv_indev_type_t lv_indev_get_type(const lv_indev_t *indev);
void lv_indev_reset(lv_indev_t *indev, lv_obj_t *obj);
void lv_indev_reset_long_press(lv_indev_t *indev);
void lv_indev_set_cursor(lv_indev_t *indev, lv_obj_t *cur_obj);
void lv_indev_set_group(lv_indev_t *indev, lv_group_t *group);
void lv_indev_get_point(const lv_indev_t *indev, lv_point_t *point);
uint32_t lv_indev_get_key(const lv_indev_t *indev);
lv_dir_t lv_indev_get_scroll_dir(const lv_indev_t *indev);
lv_obj_t *lv_indev_get_scroll_obj(const lv_indev_t *indev);
void lv_indev_get_vect(const lv_indev_t *indev, lv_point_t *point);
void lv_indev_wait_release(lv_indev_t *indev);
lv_obj_t *lv_indev_get_obj_act(void);
lv_timer_t *lv_indev_get_read_timer(lv_indev_t *indev);
lv_obj_t *lv_indev_search_obj(lv_obj_t *obj, lv_point_t *point);

/*---------------- themes ----------------*/
struct _lv_theme_t;
// Uses the tag declared just above, because the lv_theme_t typedef is not complete until the
// struct closes.
typedef void (*lv_theme_apply_cb_t)(struct _lv_theme_t *, lv_obj_t *);
typedef struct _lv_theme_t {
    lv_theme_apply_cb_t apply_cb;
    // parent has the same type as the theme itself, so themes can be chained one to another, as
    // lv_theme_set_parent sets.
    struct _lv_theme_t *parent;
    void *user_data;
    lv_disp_t *disp;
    lv_color_t color_primary;
    lv_color_t color_secondary;
    const lv_font_t *font_small;
    const lv_font_t *font_normal;
    const lv_font_t *font_large;
    // Test for dark with flags & 1; only bit 0 is given a meaning here.
    uint32_t flags; // bit 0: dark
} lv_theme_t;
lv_theme_t *lv_theme_get_from_obj(lv_obj_t *obj);
void lv_theme_apply(lv_obj_t *obj);
void lv_theme_set_parent(lv_theme_t *new_theme, lv_theme_t *parent);
void lv_theme_set_apply_cb(lv_theme_t *theme, lv_theme_apply_cb_t apply_cb);
const lv_font_t *lv_theme_get_font_small(lv_obj_t *obj);
const lv_font_t *lv_theme_get_font_normal(lv_obj_t *obj);
const lv_font_t *lv_theme_get_font_large(lv_obj_t *obj);
lv_color_t lv_theme_get_color_primary(lv_obj_t *obj);
lv_color_t lv_theme_get_color_secondary(lv_obj_t *obj);
lv_theme_t *lv_theme_default_init(lv_disp_t *disp, lv_color_t color_primary, lv_color_t color_secondary, bool dark,
                                  const lv_font_t *font);
lv_theme_t *lv_theme_default_get(void);
bool lv_theme_default_is_inited(void);
