// Internal links between the toolkit's modules; not part of the public API.
#pragma once

#include "lvgl.h"

// Module lifetime, called by lv_init / lv_deinit.
void lv__timer_init();
void lv__timer_deinit();
void lv__anim_init();
void lv__anim_deinit();
void lv__disp_deinit_all();
void lv__indev_deinit_all();
void lv__group_deinit_all();
void lv__fs_deinit();
void lv__img_deinit();
void lv__font_deinit();
void lv__theme_deinit();
void lv__draw_mask_deinit();

// Objects.
void lv__obj_free_styles(lv_obj_t *obj);
bool lv__style_prop_is_inherited(lv_style_prop_t prop);
bool lv__style_prop_affects_layout(lv_style_prop_t prop);
bool lv__style_prop_affects_ext_draw(lv_style_prop_t prop);
void lv__obj_style_changed(lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop);
// Registers a new parentless object as a screen of disp (whole display area).
void lv__disp_add_screen(lv_disp_t *disp, lv_obj_t *scr);
void lv__draw_clip_corners_reset();
void lv__obj_layout_run(lv_obj_t *scr);
void lv__obj_pos_refresh_tree(lv_obj_t *obj);
void lv__obj_scroll_draw(lv_draw_ctx_t *ctx, lv_obj_t *obj);
lv_coord_t lv__obj_content_size(lv_obj_t *obj, bool width);
void lv__obj_readjust_after_layout(lv_obj_t *obj);
// Moves the content by (dx, dy) and sends SCROLL; no range check.
lv_res_t lv__obj_scroll_by_raw(lv_obj_t *obj, lv_coord_t dx, lv_coord_t dy);

// Removes what input devices, groups and animations keep of an object about to die.
void lv__indev_obj_deleted(lv_obj_t *obj);
void lv__anim_obj_deleted(lv_obj_t *obj);

// Display and refresh.
lv_disp_t *lv__disp_get_refreshing();

// Software drawing helpers.
// Blends a span of len pixels at (x, y) in screen coordinates: colour at opa,
// with an optional coverage mask (NULL = full), clipped by the context's clip
// area and multiplied by the active masks.
void lv__blend_span(lv_draw_ctx_t *ctx, lv_coord_t x, lv_coord_t y, lv_coord_t len, lv_color_t color, lv_opa_t opa,
                    const lv_opa_t *mask);
// Blends a span of per-pixel colours (and optional per-pixel opacities).
void lv__blend_px_span(lv_draw_ctx_t *ctx, lv_coord_t x, lv_coord_t y, lv_coord_t len, const lv_color_t *colors,
                       const lv_opa_t *opas, lv_opa_t opa);
void lv__draw_glyph_bitmap(lv_draw_ctx_t *ctx, const lv_area_t *box, const uint8_t *bitmap, lv_color_t color, lv_opa_t opa);
// The built-in font whose symbols stand in for those a font lacks (the largest
// whose line fits in the font's line).
const lv_font_t *lv__symbol_font_for(const lv_font_t *base);
// A glyph's bitmap as one opacity byte per pixel (box_w x box_h); a packed one
// is unpacked into a buffer kept until the next call.
const uint8_t *lv__glyph_opa(const lv_font_glyph_dsc_t *g, const uint8_t *bitmap);
