// Toolkit functions every screen uses: style shortcuts, button groups, page
// stacks, geometry helpers, the toast, the busy overlay, run-later calls and
// the hand-over slot of an imported scene file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lvgl.h"

// RGB565 number to a toolkit colour.
static inline lv_color_t ui_rgb565(uint16_t v)
{
    lv_color_t c;
    c.full = v;
    return c;
}

// Size, padding, background, radius and border in one call. w, h >= 0 set
// the size; a negative w or h sets the flex grow to -w (-h) instead. A
// negative pad or radius leaves it alone.
void ui_style_box(lv_obj_t *obj, int16_t w, int16_t h, int16_t pad, uint8_t bg_opa, uint16_t bg_color, int16_t radius,
                  int16_t border_width);
// Flex layout; gap >= 0 sets the row and column gap.
void ui_style_flex(lv_obj_t *obj, lv_flex_flow_t flow, lv_flex_align_t main_align, lv_flex_align_t cross_align,
                   lv_flex_align_t track_align, int16_t gap);

// Exclusive button group: a click checks its button and unchecks the last.
struct ui_btngroup_t;
typedef void (*ui_btngroup_cb_t)(ui_btngroup_t *group, lv_obj_t *obj);
ui_btngroup_t *ui_btngroup_create(lv_obj_t *const *objs, uint32_t n);
void ui_btngroup_select(ui_btngroup_t *group, lv_obj_t *obj);
lv_obj_t *ui_btngroup_selected(const ui_btngroup_t *group);
void ui_btngroup_set_callback(ui_btngroup_t *group, ui_btngroup_cb_t fn);
void ui_btngroup_set_user_data(ui_btngroup_t *group, void *p);
void *ui_btngroup_get_user_data(const ui_btngroup_t *group);
// Adds objects; a null list or n = 0 unbinds everything instead.
void ui_btngroup_rebind(ui_btngroup_t *group, lv_obj_t *const *objs, uint32_t n);
void ui_btngroup_free(ui_btngroup_t *group);

// Page stack: one visible page out of several.
lv_obj_t *ui_pagestack_create(lv_obj_t *parent);
int ui_pagestack_add(lv_obj_t *stack, lv_obj_t *page);
void ui_pagestack_show(lv_obj_t *stack, lv_obj_t *page);
void ui_pagestack_show_index(lv_obj_t *stack, uint32_t i);
lv_obj_t *ui_pagestack_visible(lv_obj_t *stack);

// Closes every drop-down list open under root (its list lies on the screen,
// over whatever comes next); nothing is picked.
void ui_close_lists(lv_obj_t *root);

// Geometry for widgets that draw themselves.
void ui_area_translate(const lv_obj_t *obj, lv_area_t *area);
void ui_area_to_rel(const lv_obj_t *obj, lv_point_t *point);
bool ui_area_contains(const lv_area_t *area, lv_coord_t x, lv_coord_t y);

// Draws text vertically centred in area (same x range, one line high).
void ui_draw_label_vcenter(lv_draw_ctx_t *draw_ctx, const lv_draw_label_dsc_t *dsc, const lv_area_t *area, const char *text,
                           lv_draw_label_hint_t *hint);

// Size follower: objects that take the width and/or height of a master.
enum : uint8_t { UI_FOLLOW_WIDTH = 1, UI_FOLLOW_HEIGHT = 2 };
struct ui_sizefollow_t;
ui_sizefollow_t *ui_sizefollow_create(lv_obj_t *master);
void ui_sizefollow_add(ui_sizefollow_t *follower, lv_obj_t *obj, uint8_t flags);
void ui_sizefollow_free(ui_sizefollow_t *follower);

// Images in memory: RGB565 (2 bytes a pixel) or RGB565 with alpha (3).
lv_img_dsc_t *ui_img_buf_create(lv_coord_t w, lv_coord_t h, bool alpha);
void ui_img_buf_free(lv_img_dsc_t *img);
// Drawing into such an image: the toolkit's draw functions (and
// lv_obj_redraw) on the returned context paint the image, whose top-left is
// (0, 0) in screen coordinates. One at a time: null while another is open,
// or for an image of another format. ui_snapshot_render ends it.
lv_draw_ctx_t *ui_snapshot_create(lv_img_dsc_t *img);
void ui_snapshot_render(lv_draw_ctx_t *ctx);
// PNG bytes to an image with alpha; null when they are no PNG.
lv_img_dsc_t *ui_img_from_png(const uint8_t *bytes, size_t size);
// A picture file read and decoded whole; null when it cannot be.
lv_img_dsc_t *ui_img_load_file(const char *path);

// Toast colours.
enum : uint16_t { UI_TOAST_ERROR = 0xF800, UI_TOAST_OK = 0x07E0, UI_TOAST_HINT = 0xFFE0 };
// Clears a secret's buffer; the compiler may not drop it as a dead store.
void ui_wipe(void *p, size_t n);

// Shows an already translated text for duration_ms in the given font (the
// 16-pixel UI font when null); a modal toast swallows touches meanwhile.
lv_obj_t *ui_toast_show(const char *text, uint16_t colour, uint32_t duration_ms, const lv_font_t *font, bool modal);
void ui_toast_hide(void);
// The toast's layer and label (null before the first toast).
lv_obj_t *ui_toast_layer(void);
lv_obj_t *ui_toast_label(void);

// Busy overlay: made once at start-up, hidden; the scene page shows it.
void ui_busy_create(void);
lv_obj_t *ui_busy_panel(void);
lv_obj_t *ui_busy_label(void);

// Calls fn(a, b) once, ms from now. With an owner, deleting the owner first
// cancels the call.
typedef void (*ui_later_fn_t)(void *a, void *b);
void ui_run_later(ui_later_fn_t fn, void *a, void *b, uint32_t ms);
void ui_run_later_for(lv_obj_t *owner, ui_later_fn_t fn, void *a, void *b, uint32_t ms);
// Drops every call still waiting (the program is ending).
void ui_run_later_cancel_all(void);

// Imported-scene slot: the import worker stores a copy of the file's text
// (null clears); the scene page takes it (and then owns it, free()).
void app_scene_import_set(const char *text);
char *app_scene_import_take(void);
