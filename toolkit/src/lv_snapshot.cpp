// Off-screen drawing: the pixel writers of the image formats a private
// display can draw into (RGB565, and RGB565 followed by an alpha byte).
#include "lv_snapshot.h"

namespace {
uint16_t mix565(lv_color_t fg, uint16_t bg, uint32_t a)
{
    lv_color_t b;
    b.full = bg;
    return lv_color_mix(fg, b, (uint8_t)a).full;
}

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
void set_px_true_color_alpha(lv_disp_drv_t *, uint8_t *buf, lv_coord_t buf_w, lv_coord_t x, lv_coord_t y,
                             lv_color_t color, lv_opa_t opa)
{
    uint8_t *p = buf + ((size_t)y * buf_w + x) * 3;
    uint32_t bg_a = p[2];
    if (opa >= LV_OPA_MAX || bg_a == 0) {
        p[0] = (uint8_t)color.full;
        p[1] = (uint8_t)(color.full >> 8);
        p[2] = opa >= LV_OPA_MAX ? 255 : opa;
        return;
    }
    uint32_t out_a = 255 - (255 - bg_a) * (255 - opa) / 255;
    uint16_t old = (uint16_t)(p[0] | p[1] << 8);
    uint16_t v = mix565(color, old, opa * 255 / out_a);
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)out_a;
}
} // namespace

lv_disp_drv_t *lv_disp_drv_use_generic_set_px_cb(lv_disp_drv_t *drv, lv_img_cf_t cf)
{
    if (!drv) return drv;
    switch (cf) {
    case LV_IMG_CF_TRUE_COLOR: drv->set_px_cb = set_px_true_color; break;
    case LV_IMG_CF_TRUE_COLOR_ALPHA: drv->set_px_cb = set_px_true_color_alpha; break;
    default: drv->set_px_cb = nullptr; break; // drawn as plain RGB565
    }
    return drv;
}

bool lv__blend_via_set_px(lv_draw_ctx_t *ctx, int32_t x, int32_t y, int32_t n, lv_color_t color,
                          const lv_color_t *colors, const lv_opa_t *mask, lv_opa_t opa)
{
    lv_disp_t *d = lv__disp_get_refreshing();
    lv_disp_drv_t *drv = d ? d->driver : nullptr;
    if (!drv || !drv->set_px_cb) return false;
    const lv_area_t *b = ctx->buf_area;
    lv_coord_t w = lv_area_get_width(b);
    auto *buf = static_cast<uint8_t *>(ctx->buf);
    for (int32_t i = 0; i < n; i++) {
        uint32_t a = mask ? (uint32_t)mask[i] * opa / 255 : opa;
        if (a == 0) continue;
        drv->set_px_cb(drv, buf, w, (lv_coord_t)(x + i - b->x1), (lv_coord_t)(y - b->y1), colors ? colors[i] : color,
                       (lv_opa_t)a);
    }
    return true;
}
