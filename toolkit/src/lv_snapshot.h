// Off-screen drawing: the software renderer hands pixels to the refreshing
// display's pixel writer (set_px_cb) when it has one, so that a private
// display can draw into an image of another colour format.
#pragma once

#include "lv_private.h"

// Blends n pixels from (x, y) (screen coordinates, already clipped) through
// the refreshing display's set_px_cb: one colour, or colors[i] when colors
// is set; coverage mask[i] (NULL = full) times opa. False, doing nothing,
// when that display has no pixel writer.
bool lv__blend_via_set_px(lv_draw_ctx_t *ctx, int32_t x, int32_t y, int32_t n, lv_color_t color, const lv_color_t *colors,
                          const lv_opa_t *mask, lv_opa_t opa);

// Objects turned or zoomed by their transform styles (images excepted: they
// turn their picture themselves) are drawn, children included, into a layer
// that is then drawn turned about the style's pivot.
bool lv__obj_is_transformed(const lv_obj_t *obj);
// How far a transformed object reaches past its area (0 when it is not).
lv_coord_t lv__obj_transform_ext(lv_obj_t *obj);
void lv__obj_redraw_transformed(lv_draw_ctx_t *ctx, lv_obj_t *obj);
