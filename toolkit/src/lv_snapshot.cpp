// Off-screen drawing: the pixel writers of the image formats a private
// display can draw into (RGB565, and RGB565 followed by an alpha byte).
#include <vector>

#include "lv_snapshot.h"

namespace {
uint16_t mix565(lv_color_t fg, uint16_t bg, uint32_t a)
{
    lv_color_t b;
    b.full = bg;
    return lv_color_mix(fg, b, (uint8_t)a).full;
}

// Each pixel takes two bytes, low byte first, so with buf_w 10 the pixel (3, 2) starts at byte (2
// * 10 + 3) * 2 = 46. At LV_OPA_MAX or above the colour is written outright; below it, the colour
// is mixed with the stored one at weight opa.
void set_px_true_color(lv_disp_drv_t *, uint8_t *buf, lv_coord_t buf_w, lv_coord_t x, lv_coord_t y, lv_color_t color,
                       lv_opa_t opa)
{
    uint8_t *p = buf + ((size_t)y * buf_w + x) * 2;
    uint16_t old = (uint16_t)(p[0] | p[1] << 8);
    uint16_t v = opa >= LV_OPA_MAX ? color.full : mix565(color, old, opa);
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

// Paints colour at opa over what the pixel holds, alpha included: where the
// image is still transparent the new colour shows at its own opacity.
void set_px_true_color_alpha(lv_disp_drv_t *, uint8_t *buf, lv_coord_t buf_w, lv_coord_t x, lv_coord_t y, lv_color_t color,
                             lv_opa_t opa)
{
    // Each pixel takes three bytes: the two colour bytes, low byte first, then the alpha byte.
    // With buf_w 10 the pixel (3, 2) starts at byte 69.
    uint8_t *p = buf + ((size_t)y * buf_w + x) * 3;
    uint32_t bg_a = p[2];
    // A pixel that has never been painted has nothing to blend with, so it takes the colour
    // unmixed and the stroke's own opacity as its alpha. A nearly opaque stroke sets alpha to 255.
    if (opa >= LV_OPA_MAX || bg_a == 0) {
        p[0] = (uint8_t)color.full;
        p[1] = (uint8_t)(color.full >> 8);
        p[2] = opa >= LV_OPA_MAX ? 255 : opa;
        return;
    }
    // Alpha of one layer over another: with bg_a 128 and opa 128, (127 * 127) / 255 = 63, so out_a
    // is 192. Whenever bg_a is above 0, out_a is at least opa + 1.
    uint32_t out_a = 255 - (255 - bg_a) * (255 - opa) / 255;
    uint16_t old = (uint16_t)(p[0] | p[1] << 8);
    // The new colour's share is opa / out_a, which is 128 * 255 / 192 = 170 in the example above.
    // It stays below 255 because out_a exceeds opa.
    uint16_t v = mix565(color, old, opa * 255 / out_a);
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)out_a;
}
} // namespace

// A null driver is returned unchanged. Formats other than the two handled here clear set_px_cb, so
// lv__blend_via_set_px returns false for that display.
lv_disp_drv_t *lv_disp_drv_use_generic_set_px_cb(lv_disp_drv_t *drv, lv_img_cf_t cf)
{
    if (!drv) return drv;
    switch (cf) {
    case LV_IMG_CF_TRUE_COLOR:
        drv->set_px_cb = set_px_true_color;
        break;
    case LV_IMG_CF_TRUE_COLOR_ALPHA:
        drv->set_px_cb = set_px_true_color_alpha;
        break;
    default:
        drv->set_px_cb = nullptr;
        break; // drawn as plain RGB565
    }
    return drv;
}

bool lv__blend_via_set_px(lv_draw_ctx_t *ctx, int32_t x, int32_t y, int32_t n, lv_color_t color, const lv_color_t *colors,
                          const lv_opa_t *mask, lv_opa_t opa)
{
    lv_disp_t *d = lv__disp_get_refreshing();
    lv_disp_drv_t *drv = d ? d->driver : nullptr;
    if (!drv || !drv->set_px_cb) return false;
    // Pixels are addressed relative to the top-left corner of buf_area, and a row is as wide as
    // that area.
    const lv_area_t *b = ctx->buf_area;
    lv_coord_t w = lv_area_get_width(b);
    auto *buf = static_cast<uint8_t *>(ctx->buf);
    for (int32_t i = 0; i < n; i++) {
        // Coverage is scaled by opa: mask 128 with opa 255 gives 128, and mask 255 with opa 128
        // also gives 128.
        uint32_t a = mask ? (uint32_t)mask[i] * opa / 255 : opa;
        // Pixels with no coverage are skipped, so their colour and alpha bytes stay as they are.
        if (a == 0) continue;
        drv->set_px_cb(drv, buf, w, (lv_coord_t)(x + i - b->x1), (lv_coord_t)(y - b->y1), colors ? colors[i] : color,
                       (lv_opa_t)a);
    }
    return true;
}

/*---------------- transformed objects ----------------*/
namespace {
// lv__obj_is_transformed answers false for this object, so redrawing it inside its own layer draws
// it plainly instead of starting another layer. Nested transformed objects save it and restore it.
const lv_obj_t *layering; // the object being drawn into its layer

// The transform as passed to the image drawer: angle in 0..3599, zoom in 1..65535, and the pivot
// relative to the object.
struct Transform {
    int16_t angle;
    uint16_t zoom;
    lv_point_t pivot;
};

Transform transform_of(const lv_obj_t *obj)
{
    // The C++ % keeps the sign of the dividend, so -900 % 3600 is -900, and the next line turns it
    // into 2700.
    int32_t angle = lv_obj_get_style_transform_angle(obj, LV_PART_MAIN) % 3600;
    int32_t zoom = lv_obj_get_style_transform_zoom(obj, LV_PART_MAIN);
    return {(int16_t)(angle < 0 ? angle + 3600 : angle),
            (uint16_t)LV_CLAMP(1, zoom, 0xFFFF),
            {lv_obj_get_style_transform_pivot_x(obj, LV_PART_MAIN), lv_obj_get_style_transform_pivot_y(obj, LV_PART_MAIN)}};
}
} // namespace

// A zoom style of 0 is clamped to 1 here, the same way transform_of clamps it, so it counts as
// transformed.
bool lv__obj_is_transformed(const lv_obj_t *obj)
{
    if (obj == layering || lv_obj_has_class(obj, &lv_img_class)) return false;
    // Asked for every object drawn: only the two properties that decide.
    if (lv_obj_get_style_transform_angle(obj, LV_PART_MAIN) % 3600 != 0) return true;
    int32_t zoom = lv_obj_get_style_transform_zoom(obj, LV_PART_MAIN);
    return LV_CLAMP(1, zoom, 0xFFFF) != LV_IMG_ZOOM_NONE;
}

lv_coord_t lv__obj_transform_ext(lv_obj_t *obj)
{
    if (!lv__obj_is_transformed(obj)) return 0;
    Transform t = transform_of(obj);
    lv_coord_t w = lv_obj_get_width(obj), h = lv_obj_get_height(obj);
    lv_area_t a;
    _lv_img_buf_get_transformed_area(&a, w, h, t.angle, t.zoom, &t.pivot);
    // The turned area is relative to the object's top-left corner. If it spans x from -21 to 120
    // on an object 100 wide, the overhang is max(21, 120 - 99) = 21, and one more is added.
    // Negative overhangs end up as 0.
    lv_coord_t ext = LV_MAX(LV_MAX(-a.x1, -a.y1), LV_MAX(a.x2 - (w - 1), a.y2 - (h - 1)));
    return (lv_coord_t)LV_MAX(ext + 1, 0);
}

void lv__obj_redraw_transformed(lv_draw_ctx_t *ctx, lv_obj_t *obj)
{
    // The outer value is kept so that an enclosing layer's object is excluded again once this
    // object's layer is finished.
    const lv_obj_t *outer = layering;
    layering = obj;
    lv_coord_t ext = _lv_obj_get_ext_draw_size(obj);
    lv_area_t area = {(lv_coord_t)(obj->coords.x1 - ext), (lv_coord_t)(obj->coords.y1 - ext), (lv_coord_t)(obj->coords.x2 + ext),
                      (lv_coord_t)(obj->coords.y2 + ext)};
    lv_coord_t w = lv_area_get_width(&area), h = lv_area_get_height(&area);
    if (w <= 0 || h <= 0 || w > 2047 || h > 2047) { // beyond an image's size: drawn unturned
        lv_obj_redraw(ctx, obj);
        // Restored on this path too; without it, the object would stay excluded from transforming
        // in later frames.
        layering = outer;
        return;
    }
    // Zero-filled, so every pixel starts with alpha 0, and the first paint on it goes through the
    // unmixed branch of set_px_true_color_alpha.
    std::vector<uint8_t> px((size_t)w * h * 3, 0);
    // A private driver and display sized to the layer, with a transparent screen and the alpha
    // pixel writer. The display has only its driver set.
    lv_disp_drv_t drv;
    lv_disp_drv_init(&drv);
    drv.hor_res = w;
    drv.ver_res = h;
    drv.screen_transp = 1;
    lv_disp_drv_use_generic_set_px_cb(&drv, LV_IMG_CF_TRUE_COLOR_ALPHA);
    lv_disp_t disp{};
    disp.driver = &drv;
    lv_draw_ctx_t layer;
    lv_draw_sw_init_ctx(&drv, &layer);
    layer.buf = px.data();
    layer.buf_area = &area;
    layer.clip_area = &area;
    // While the object draws, the private display is the refreshing one, so the draws go to its
    // pixel writer into px. The previous display is put back right after.
    lv_disp_t *prev = _lv_refr_get_disp_refreshing();
    _lv_refr_set_disp_refreshing(&disp);
    // Because layering is obj, this call draws the object and its children without a transform.
    lv_obj_redraw(&layer, obj);
    _lv_refr_set_disp_refreshing(prev);
    lv_draw_sw_deinit_ctx(&drv, &layer);
    layering = outer;

    lv_img_dsc_t img{};
    img.header.cf = LV_IMG_CF_TRUE_COLOR_ALPHA;
    img.header.w = (uint32_t)w;
    img.header.h = (uint32_t)h;
    img.data_size = (uint32_t)px.size();
    img.data = px.data();
    Transform t = transform_of(obj);
    lv_draw_img_dsc_t d;
    lv_draw_img_dsc_init(&d);
    d.angle = t.angle;
    d.zoom = t.zoom;
    // The layer's origin lies ext pixels left of and above the object's corner, so the pivot is
    // shifted by ext.
    d.pivot = {(lv_coord_t)(t.pivot.x + ext), (lv_coord_t)(t.pivot.y + ext)};
    lv_draw_img(ctx, &d, &area, &img);
    // Both img and px are locals. Dropping any cached entry keyed on img keeps a stale pointer
    // from outliving them.
    lv_img_cache_invalidate_src(&img); // the layer dies here
}
