// The software renderer's core: blending into RGB565, masks, rectangles,
// lines and arcs.
#include <cmath>
#include <vector>

#include "lv_private.h"
#include "lv_snapshot.h"

namespace {
// Blends two RGB565 pixels channel by channel, each staying in its own 5 or 6 bits: fg is weighted
// by a and bg by 255 - a, a being a weight out of 255, with 128 added for rounding. A weight of
// 255 or more returns fg unchanged and 0 returns bg, so those ends skip the arithmetic.
inline uint16_t mix565(uint16_t fg, uint16_t bg, uint32_t a)
{
    if (a >= 255) return fg;
    if (a == 0) return bg;
    uint32_t ia = 255 - a;
    uint32_t r = (((fg >> 11) * a + (bg >> 11) * ia + 128) * 0x8081u) >> 23;
    uint32_t g = ((((fg >> 5) & 0x3F) * a + ((bg >> 5) & 0x3F) * ia + 128) * 0x8081u) >> 23;
    uint32_t b = (((fg & 0x1F) * a + (bg & 0x1F) * ia + 128) * 0x8081u) >> 23;
    return (uint16_t)(r << 11 | g << 5 | b);
}

// mix565 with the colour and its weight fixed for a whole run: the foreground
// share is worked out once (same rounding).
struct Mixer {
    // r, g and b hold each foreground channel times a plus the rounding term, so each call adds
    // only the background share; for weights 1 to 254 the result matches mix565 exactly.
    uint32_t r, g, b, ia;
    Mixer(uint16_t fg, uint32_t a)
        : r((fg >> 11) * a + 128), g(((fg >> 5) & 0x3F) * a + 128), b((fg & 0x1F) * a + 128), ia(255 - a)
    {
    }
    uint16_t operator()(uint16_t bg) const
    {
        uint32_t rr = ((r + (bg >> 11) * ia) * 0x8081u) >> 23;
        uint32_t gg = ((g + ((bg >> 5) & 0x3F) * ia) * 0x8081u) >> 23;
        uint32_t bb = ((b + (bg & 0x1F) * ia) * 0x8081u) >> 23;
        return (uint16_t)(rr << 11 | gg << 5 | bb);
    }
};

// A run of one colour. Fixed-size blocks vectorise even at -O2; a long run
// ends with a block overlapping the one before, a short one in halving steps.
template <int N> inline void fill_block(uint16_t *p, uint16_t c)
{
    for (int i = 0; i < N; i++) p[i] = c;
}

// Runs of 16 or more are filled in 16-pixel blocks, the last moved back to end at n: for n = 21
// blocks start at 0 and 5, rewriting pixels 5..15 with the same colour. Shorter runs follow the
// set bits of n, so 13 is 8 + 4 + 1; n of 0 writes nothing.
inline void fill16(uint16_t *p, int32_t n, uint16_t c)
{
    if (n >= 16) {
        int32_t i = 0;
        for (; i + 16 <= n; i += 16) fill_block<16>(p + i, c);
        if (i < n) fill_block<16>(p + n - 16, c);
        return;
    }
    if (n & 8) fill_block<8>(p, c), p += 8;
    if (n & 4) fill_block<4>(p, c), p += 4;
    if (n & 2) fill_block<2>(p, c), p += 2;
    if (n & 1) *p = c;
}

// param points at the caller's mask descriptor and is NULL in a free slot; custom_id groups masks
// for lv_draw_mask_remove_custom.
struct MaskEntry {
    void *param;
    void *custom_id;
};
// The slot index is the id lv_draw_mask_add returns; slots can be freed in any order, so active
// ones need not be contiguous.
MaskEntry masks[_LV_MASK_MAX_NUM];
uint8_t mask_cnt; // entries in use, asked for on every span

// Clips a span to the clip area and the buffer; false when nothing is left.
bool clip_span(lv_draw_ctx_t *ctx, lv_coord_t y, int32_t *x1, int32_t *x2)
{
    const lv_area_t *c = ctx->clip_area, *b = ctx->buf_area;
    if (!ctx->buf || !b) return false;
    // With no clip area only the buffer limits the span.
    if (c && (y < c->y1 || y > c->y2)) return false;
    if (y < b->y1 || y > b->y2) return false;
    if (c) {
        *x1 = LV_MAX(*x1, (int32_t)c->x1);
        *x2 = LV_MIN(*x2, (int32_t)c->x2);
    }
    *x1 = LV_MAX(*x1, (int32_t)b->x1);
    *x2 = LV_MIN(*x2, (int32_t)b->x2);
    return *x1 <= *x2;
}

// The buffer holds rows of buf_area's width, one 16-bit pixel each; x and y must lie inside
// buf_area, which clip_span or blend_rect has already ensured.
inline uint16_t *px_at(lv_draw_ctx_t *ctx, int32_t x, int32_t y)
{
    const lv_area_t *b = ctx->buf_area;
    return (uint16_t *)ctx->buf + (size_t)(y - b->y1) * lv_area_get_width(b) + (x - b->x1);
}

// One scratch row per thread, reused by every span; a pointer into it stays valid only until the
// next with_masks call.
thread_local std::vector<lv_opa_t> mask_tmp;

// Multiplies the span's coverage by the active masks; false when nothing shows.
bool with_masks(int32_t x1, lv_coord_t y, int32_t n, const lv_opa_t **m)
{
    if (!lv_draw_mask_get_cnt()) return true;
    mask_tmp.resize((size_t)n);
    if (*m)
        memcpy(mask_tmp.data(), *m, (size_t)n);
    else
        memset(mask_tmp.data(), 0xFF, (size_t)n);
    lv_draw_mask_res_t res = lv_draw_mask_apply(mask_tmp.data(), (lv_coord_t)x1, y, (lv_coord_t)n);
    if (res == LV_DRAW_MASK_RES_TRANSP) return false;
    // Untouched by every mask: the span keeps its own (or no) coverage.
    if (res != LV_DRAW_MASK_RES_FULL_COVER) *m = mask_tmp.data();
    return true;
}
} // namespace

// Fills len pixels of row y with one colour at opa, optionally scaled by coverage indexed from x.
// Spans at or below half of LV_OPA_MIN are dropped. After clipping, the mask is advanced by the
// columns cut on the left, so each entry still matches its pixel. A set_px hook that takes the
// span ends the work there. Pixels with coverage 0 are left alone, and coverage and opa combine as
// their product out of 255: 128 and 128 give 64.
void lv__blend_span(lv_draw_ctx_t *ctx, lv_coord_t x, lv_coord_t y, lv_coord_t len, lv_color_t color, lv_opa_t opa,
                    const lv_opa_t *mask)
{
    if (opa <= LV_OPA_MIN / 2 || len <= 0) return;
    int32_t x1 = x, x2 = x + len - 1;
    if (!clip_span(ctx, y, &x1, &x2)) return;
    int32_t n = x2 - x1 + 1;
    const lv_opa_t *m = mask ? mask + (x1 - x) : nullptr;
    if (!with_masks(x1, y, n, &m)) return;
    if (lv__blend_via_set_px(ctx, x1, y, n, color, nullptr, m, opa)) return;
    uint16_t *p = px_at(ctx, x1, y);
    uint16_t c = color.full;
    if (!m) {
        if (opa >= LV_OPA_MAX) {
            fill16(p, n, c);
        } else {
            Mixer mix(c, opa);
            for (int32_t i = 0; i < n; i++) p[i] = mix(p[i]);
        }
        return;
    }
    if (opa >= LV_OPA_MAX) {
        for (int32_t i = 0; i < n; i++)
            if (m[i]) p[i] = mix565(c, p[i], m[i]);
    } else {
        for (int32_t i = 0; i < n; i++)
            if (m[i]) p[i] = mix565(c, p[i], (uint32_t)m[i] * opa / 255);
    }
}

// Like lv__blend_span with a colour per pixel: colors and opas are both indexed from x and
// advanced together when the span is clipped on the left. Opaque spans without coverage are copied
// byte for byte, so colors must be in the buffer's 16-bit format.
void lv__blend_px_span(lv_draw_ctx_t *ctx, lv_coord_t x, lv_coord_t y, lv_coord_t len, const lv_color_t *colors,
                       const lv_opa_t *opas, lv_opa_t opa)
{
    if (opa <= LV_OPA_MIN / 2 || len <= 0) return;
    int32_t x1 = x, x2 = x + len - 1;
    if (!clip_span(ctx, y, &x1, &x2)) return;
    int32_t n = x2 - x1 + 1, off = x1 - x;
    const lv_opa_t *m = opas ? opas + off : nullptr;
    if (!with_masks(x1, y, n, &m)) return;
    const lv_color_t *c = colors + off;
    if (lv__blend_via_set_px(ctx, x1, y, n, lv_color_black(), c, m, opa)) return;
    uint16_t *p = px_at(ctx, x1, y);
    if (!m && opa >= LV_OPA_MAX) {
        memcpy(p, c, (size_t)n * sizeof(*p));
        return;
    }
    if (m && opa >= LV_OPA_MAX) {
        for (int32_t i = 0; i < n; i++)
            if (m[i]) p[i] = mix565(c[i].full, p[i], m[i]);
        return;
    }
    for (int32_t i = 0; i < n; i++) {
        uint32_t a = m ? (uint32_t)m[i] * opa / 255 : opa;
        p[i] = mix565(c[i].full, p[i], a);
    }
}

namespace {
lv_color_t grad_color(const lv_grad_dsc_t *g, int32_t pos, int32_t size);

// The colour of each row of a solid rectangle: one colour, or a vertical
// gradient over the rows of its own area.
struct RowColour {
    lv_color_t color;
    const lv_grad_dsc_t *grad = nullptr;
    int32_t y0 = 0, h = 0;
    lv_color_t at(int32_t y) const { return grad ? grad_color(grad, y - y0, h) : color; }
};

// A solid rectangle: clipped and checked once, then filled row by row; with
// masks or a pixel writer it goes span by span.
void blend_rect(lv_draw_ctx_t *ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RowColour &rc, lv_opa_t opa)
{
    if (x1 > x2 || y1 > y2 || opa <= LV_OPA_MIN / 2) return;
    const lv_area_t *c = ctx->clip_area, *b = ctx->buf_area;
    if (!ctx->buf || !b) return;
    if (c) {
        x1 = LV_MAX(x1, (int32_t)c->x1), x2 = LV_MIN(x2, (int32_t)c->x2);
        y1 = LV_MAX(y1, (int32_t)c->y1), y2 = LV_MIN(y2, (int32_t)c->y2);
    }
    x1 = LV_MAX(x1, (int32_t)b->x1), x2 = LV_MIN(x2, (int32_t)b->x2);
    y1 = LV_MAX(y1, (int32_t)b->y1), y2 = LV_MIN(y2, (int32_t)b->y2);
    if (x1 > x2 || y1 > y2) return;
    int32_t n = x2 - x1 + 1;
    lv_disp_t *d = lv__disp_get_refreshing();
    if (mask_cnt || (d && d->driver && d->driver->set_px_cb)) {
        for (int32_t y = y1; y <= y2; y++)
            lv__blend_span(ctx, (lv_coord_t)x1, (lv_coord_t)y, (lv_coord_t)n, rc.at(y), opa, nullptr);
        return;
    }
    size_t stride = (size_t)lv_area_get_width(b);
    uint16_t *p = px_at(ctx, x1, y1);
    if (opa >= LV_OPA_MAX) {
        for (int32_t y = y1; y <= y2; y++, p += stride) fill16(p, n, rc.at(y).full);
        return;
    }
    for (int32_t y = y1; y <= y2; y++, p += stride) {
        Mixer mix(rc.at(y).full, opa);
        for (int32_t i = 0; i < n; i++) p[i] = mix(p[i]);
    }
}

void blend_rect(lv_draw_ctx_t *ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, lv_color_t color, lv_opa_t opa)
{
    blend_rect(ctx, x1, y1, x2, y2, RowColour{color}, opa);
}
} // namespace

/*---------------- masks ----------------*/
int16_t lv_draw_mask_add(void *param, void *custom_id)
{
    for (int16_t i = 0; i < _LV_MASK_MAX_NUM; i++) {
        if (!masks[i].param) {
            masks[i] = {param, custom_id};
            mask_cnt++;
            return i;
        }
    }
    return LV_MASK_ID_INV;
}

// Ids out of range return NULL. The count drops only for a slot that was in use, so removing an id
// a second time leaves it alone.
void *lv_draw_mask_remove_id(int16_t id)
{
    if (id < 0 || id >= _LV_MASK_MAX_NUM) return nullptr;
    void *p = masks[id].param;
    if (p) mask_cnt--;
    masks[id] = {nullptr, nullptr};
    return p;
}

// Frees every slot with this custom_id and returns the param of the last one freed, or NULL if
// none matched.
void *lv_draw_mask_remove_custom(void *custom_id)
{
    void *p = nullptr;
    for (auto &m : masks)
        if (m.param && m.custom_id == custom_id) {
            p = m.param;
            m = {nullptr, nullptr};
            mask_cnt--;
        }
    return p;
}

// Nothing to release: only pointers to the caller's descriptors are held.
void lv_draw_mask_free_param(void *p) {}

uint8_t lv_draw_mask_get_cnt(void) { return mask_cnt; }

// The area is not looked at; any registered mask counts.
bool lv_draw_mask_is_any(const lv_area_t *a) { return lv_draw_mask_get_cnt() > 0; }

void lv__draw_mask_deinit()
{
    for (auto &m : masks) m = {nullptr, nullptr};
    mask_cnt = 0;
}

// Runs the masks in slot order, each scaling buf in place, and the first one reporting TRANSP ends
// the call. FULL_COVER comes back only when no mask changed anything, and then buf is as it came.
lv_draw_mask_res_t lv_draw_mask_apply(lv_opa_t *buf, lv_coord_t x, lv_coord_t y, lv_coord_t len)
{
    bool changed = false;
    for (auto &m : masks) {
        if (!m.param) continue;
        // param must start with the common descriptor holding cb, which every init function below
        // fills in as dsc.
        auto *common = static_cast<_lv_draw_mask_common_dsc_t *>(m.param);
        lv_draw_mask_res_t r = common->cb(buf, x, y, len, m.param);
        if (r == LV_DRAW_MASK_RES_TRANSP) return r;
        changed |= r == LV_DRAW_MASK_RES_CHANGED;
    }
    return changed ? LV_DRAW_MASK_RES_CHANGED : LV_DRAW_MASK_RES_FULL_COVER;
}

namespace {
// Coverage 0..1 to opacity 0..255, clamped and rounded: 0.5 gives 128.
inline lv_opa_t cov_to_opa(float c) { return c <= 0 ? 0 : c >= 1 ? 255 : (lv_opa_t)(c * 255.0f + 0.5f); }

// Scales each pixel by how far its centre lies on the kept side of the line through p1 and p2,
// ramping over one pixel: a centre 0.3 px below the line with SIDE_BOTTOM gets 0.8, so 204. TOP
// and BOTTOM measure vertically, LEFT and RIGHT horizontally; a vertical line with TOP or BOTTOM,
// or a horizontal one with LEFT or RIGHT, keeps full coverage. Returns TRANSP only when the whole
// span ends at 0.
lv_draw_mask_res_t line_mask_cb(lv_opa_t *buf, lv_coord_t x, lv_coord_t y, lv_coord_t len, void *p)
{
    auto *lp = static_cast<lv_draw_mask_line_param_t *>(p);
    float x1 = lp->cfg.p1.x, y1 = lp->cfg.p1.y, x2 = lp->cfg.p2.x, y2 = lp->cfg.p2.y;
    auto side = lp->cfg.side;
    bool any = false;
    for (lv_coord_t i = 0; i < len; i++) {
        float px = x + i + 0.5f, py = y + 0.5f, cov = 1.0f;
        if (side == LV_DRAW_MASK_LINE_SIDE_TOP || side == LV_DRAW_MASK_LINE_SIDE_BOTTOM) {
            if (x1 != x2) {
                // The 0.5 moves the line through its end pixels' centres, as px and py are pixel
                // centres too.
                float ly = y1 + (px - x1) * (y2 - y1) / (x2 - x1) + 0.5f;
                float d = py - ly; // > 0 below the line
                cov = side == LV_DRAW_MASK_LINE_SIDE_BOTTOM ? d + 0.5f : 0.5f - d;
            }
        } else if (y1 != y2) {
            float lx = x1 + (py - y1) * (x2 - x1) / (y2 - y1) + 0.5f;
            float d = px - lx; // > 0 right of the line
            cov = side == LV_DRAW_MASK_LINE_SIDE_RIGHT ? d + 0.5f : 0.5f - d;
        }
        lv_opa_t o = cov_to_opa(cov);
        buf[i] = (lv_opa_t)((uint32_t)buf[i] * o / 255);
        any |= buf[i] != 0;
    }
    return any ? LV_DRAW_MASK_RES_CHANGED : LV_DRAW_MASK_RES_TRANSP;
}
} // namespace

namespace {
// Radius minus distance from the centre with a half-pixel ramp: centres within r - 0.5 are full,
// those beyond r + 0.5 empty.
inline lv_opa_t corner_cov(int32_t r, float dx, float dy) { return cov_to_opa(r - std::sqrt(dx * dx + dy * dy) + 0.5f); }

// Coverage of a corner square by its quarter circle, indexed by the distance
// in pixels from the circle's centre along each axis; kept per radius (the
// small ones every screen uses over and over).
constexpr int32_t kCornerCacheMax = 64;
// Built lazily per thread for radii 1 to 64; entry j * r + i is the coverage at i + 0.5 across and
// j + 0.5 down from the centre. Other radii return NULL, and callers then work the coverage out
// directly.
const lv_opa_t *corner_table(int32_t r)
{
    if (r <= 0 || r > kCornerCacheMax) return nullptr;
    thread_local std::vector<lv_opa_t> tables[kCornerCacheMax + 1];
    std::vector<lv_opa_t> &t = tables[r];
    if (t.empty()) {
        t.resize((size_t)(r * r));
        for (int32_t j = 0; j < r; j++)
            for (int32_t i = 0; i < r; i++) t[(size_t)(j * r + i)] = corner_cov(r, i + 0.5f, j + 0.5f);
    }
    return t.data();
}
} // namespace

// Coverage of one row by a rounded rectangle, antialiased at the corners.
void lv__rrect_row(lv_opa_t *out, int32_t x, int32_t len, int32_t y, const lv_area_t *a, int32_t r)
{
    // Fills len values for pixels x..x+len-1 of row y; rows outside the area, or an empty area,
    // give all zeros, and the radius is clamped to half the shorter side. For area x 0..9 with r =
    // 3 on its top row: ky = 2, pixels 0..2 look up kx 2, 1, 0, pixels 3..6 are 255, pixels 7..9
    // look up kx 0, 1, 2.
    int32_t w = lv_area_get_width(a), h = lv_area_get_height(a);
    if (y < a->y1 || y > a->y2 || w <= 0 || h <= 0) {
        memset(out, 0, (size_t)len);
        return;
    }
    r = LV_MIN(r, LV_MIN(w, h) / 2);
    r = LV_MAX(r, 0);
    bool corner_row = y < a->y1 + r || y > a->y2 - r;
    int32_t edge = corner_row ? r : 0; // pixels of each end that need coverage
    // Distance from the corner circle's centre row: 0 next to it, r - 1 at the edge.
    int32_t ky = y < a->y1 + r ? a->y1 + r - 1 - y : y - (a->y2 + 1 - r);
    const lv_opa_t *tab = corner_row ? corner_table(r) : nullptr;
    auto corner = [&](int32_t kx) { return tab ? tab[ky * r + kx] : corner_cov(r, kx + 0.5f, ky + 0.5f); };
    // Runs along the row: outside, left corner, solid, right corner, outside.
    int32_t end = x + len;
    auto upto = [&](int32_t px) { return LV_MAX(x, LV_MIN(px, end)); };
    int32_t l0 = upto(a->x1), l1 = upto(a->x1 + edge), r0 = upto(a->x2 + 1 - edge), r1 = upto(a->x2 + 1);
    // Stops the two corner runs overlapping when the corners meet in a narrow shape.
    l1 = LV_MIN(l1, r0);
    memset(out, 0, (size_t)(l0 - x));
    for (int32_t px = l0; px < l1; px++) out[px - x] = corner(a->x1 + r - 1 - px);
    if (r0 > l1) memset(out + (l1 - x), 255, (size_t)(r0 - l1));
    for (int32_t px = LV_MAX(r0, l1); px < r1; px++) out[px - x] = corner(px - (a->x2 + 1 - r));
    memset(out + (r1 - x), 0, (size_t)(end - r1));
}

namespace {
lv_draw_mask_res_t radius_mask_cb(lv_opa_t *buf, lv_coord_t x, lv_coord_t y, lv_coord_t len, void *p)
{
    auto *rp = static_cast<lv_draw_mask_radius_param_t *>(p);
    // Most rows of a clipped child lie wholly inside the straight part of the
    // shape: nothing to mask there, so the span stays a plain copy.
    const lv_area_t &a = rp->cfg.rect;
    // The quick test uses the clamped radius: on straight rows the whole width is inside, on
    // corner rows only x1 + r to x2 - r. A span inside that region is untouched by an inner mask
    // and zeroed by an outer one; any other span gets the row's coverage, inverted when outer.
    int32_t r = LV_MAX(0, LV_MIN(rp->cfg.radius, LV_MIN(lv_area_get_width(&a), lv_area_get_height(&a)) / 2));
    bool straight_row = y >= a.y1 + r && y <= a.y2 - r;
    int32_t in1 = straight_row ? a.x1 : a.x1 + r, in2 = straight_row ? a.x2 : a.x2 - r;
    if (y >= a.y1 && y <= a.y2 && x >= in1 && x + len - 1 <= in2) {
        if (!rp->cfg.outer) return LV_DRAW_MASK_RES_FULL_COVER;
        memset(buf, 0, (size_t)len);
        return LV_DRAW_MASK_RES_TRANSP;
    }
    thread_local std::vector<lv_opa_t> row;
    row.resize((size_t)len);
    lv__rrect_row(row.data(), x, len, y, &rp->cfg.rect, rp->cfg.radius);
    bool any = false;
    for (lv_coord_t i = 0; i < len; i++) {
        uint32_t c = rp->cfg.outer ? 255 - row[i] : row[i];
        buf[i] = (lv_opa_t)(buf[i] * c / 255);
        any |= buf[i] != 0;
    }
    return any ? LV_DRAW_MASK_RES_CHANGED : LV_DRAW_MASK_RES_TRANSP;
}

// Opacity goes linearly from opa_top at y_top to opa_bottom at y_bottom and holds beyond them;
// only columns inside coords are scaled. Always reports CHANGED, even at full opacity.
lv_draw_mask_res_t fade_mask_cb(lv_opa_t *buf, lv_coord_t x, lv_coord_t y, lv_coord_t len, void *p)
{
    auto *fp = static_cast<lv_draw_mask_fade_param_t *>(p);
    int32_t opa;
    if (y <= fp->cfg.y_top)
        opa = fp->cfg.opa_top;
    else if (y >= fp->cfg.y_bottom)
        opa = fp->cfg.opa_bottom;
    else
        opa = lv_map(y, fp->cfg.y_top, fp->cfg.y_bottom, fp->cfg.opa_top, fp->cfg.opa_bottom);
    for (lv_coord_t i = 0; i < len; i++) {
        int32_t px = x + i;
        if (px < fp->cfg.coords.x1 || px > fp->cfg.coords.x2) continue;
        buf[i] = (lv_opa_t)(buf[i] * opa / 255);
    }
    return LV_DRAW_MASK_RES_CHANGED;
}

// Keeps pixels whose direction from the vertex lies from start to end, in degrees from the +x axis
// with y growing downwards. Both angles are first brought into 0..359, negatives included; a start
// above the end wraps through 0, so 300 to 60 keeps 300..360 and 0..60.
lv_draw_mask_res_t angle_mask_cb(lv_opa_t *buf, lv_coord_t x, lv_coord_t y, lv_coord_t len, void *p)
{
    auto *ap = static_cast<lv_draw_mask_angle_param_t *>(p);
    int32_t s = ((ap->cfg.start_angle % 360) + 360) % 360, e = ((ap->cfg.end_angle % 360) + 360) % 360;
    for (lv_coord_t i = 0; i < len; i++) {
        float dx = x + i + 0.5f - (ap->cfg.vertex_p.x + 0.5f), dy = y + 0.5f - (ap->cfg.vertex_p.y + 0.5f);
        float ang = std::atan2(dy, dx) * 180.0f / (float)M_PI;
        if (ang < 0) ang += 360;
        bool in = s <= e ? (ang >= s && ang <= e) : (ang >= s || ang <= e);
        if (!in) buf[i] = 0;
    }
    return LV_DRAW_MASK_RES_CHANGED;
}
} // namespace

void lv_draw_mask_line_points_init(lv_draw_mask_line_param_t *p, lv_coord_t p1x, lv_coord_t p1y, lv_coord_t p2x, lv_coord_t p2y,
                                   lv_draw_mask_line_side_t side)
{
    memset(p, 0, sizeof(*p));
    p->dsc.cb = line_mask_cb;
    p->dsc.type = LV_DRAW_MASK_TYPE_LINE;
    p->cfg.p1 = {p1x, p1y};
    p->cfg.p2 = {p2x, p2y};
    p->cfg.side = side;
}

// line_mask_cb uses only the line through the two points, so the second point just has to lie
// along angle and differ from the first.
void lv_draw_mask_line_angle_init(lv_draw_mask_line_param_t *p, lv_coord_t px, lv_coord_t py, int16_t angle,
                                  lv_draw_mask_line_side_t side)
{
    lv_coord_t p2x = (lv_coord_t)(px + (lv_trigo_cos(angle) >> 5));
    lv_coord_t p2y = (lv_coord_t)(py + (lv_trigo_sin(angle) >> 5));
    lv_draw_mask_line_points_init(p, px, py, p2x, p2y, side);
}

// inv sets outer, so the mask then keeps what lies outside the rounded rectangle.
void lv_draw_mask_radius_init(lv_draw_mask_radius_param_t *p, const lv_area_t *rect, lv_coord_t radius, bool inv)
{
    memset(p, 0, sizeof(*p));
    p->dsc.cb = radius_mask_cb;
    p->dsc.type = LV_DRAW_MASK_TYPE_RADIUS;
    p->cfg.rect = *rect;
    p->cfg.radius = radius;
    p->cfg.outer = inv;
}

void lv_draw_mask_angle_init(lv_draw_mask_angle_param_t *p, lv_coord_t vx, lv_coord_t vy, lv_coord_t s, lv_coord_t e)
{
    memset(p, 0, sizeof(*p));
    p->dsc.cb = angle_mask_cb;
    p->dsc.type = LV_DRAW_MASK_TYPE_ANGLE;
    p->cfg.vertex_p = {vx, vy};
    p->cfg.start_angle = s;
    p->cfg.end_angle = e;
}

// coords limits the columns that fade; y_top and y_bottom are absolute rows.
void lv_draw_mask_fade_init(lv_draw_mask_fade_param_t *p, const lv_area_t *coords, lv_opa_t opa_top, lv_coord_t y_top,
                            lv_opa_t opa_bottom, lv_coord_t y_bottom)
{
    memset(p, 0, sizeof(*p));
    p->dsc.cb = fade_mask_cb;
    p->dsc.type = LV_DRAW_MASK_TYPE_FADE;
    p->cfg.coords = *coords;
    p->cfg.opa_top = opa_top;
    p->cfg.y_top = y_top;
    p->cfg.opa_bottom = opa_bottom;
    p->cfg.y_bottom = y_bottom;
}

/*---------------- rectangles ----------------*/
void lv_draw_rect_dsc_init(lv_draw_rect_dsc_t *d)
{
    // Starts from zero, then sets a white background, black border, shadow and recolour, full
    // opacity throughout and all border sides. Widths stay 0, so lv_draw_rect draws no border,
    // outline or shadow until they are set; the gradient gets two stops, white then black, while
    // its direction stays zero.
    memset(d, 0, sizeof(*d));
    d->bg_color = lv_color_white();
    d->bg_grad.stops[0].color = lv_color_white();
    d->bg_grad.stops[1].color = lv_color_black();
    d->bg_grad.stops[1].frac = 0xFF;
    d->bg_grad.stops_count = 2;
    d->border_color = lv_color_black();
    d->shadow_color = lv_color_black();
    d->bg_img_recolor = lv_color_black();
    d->bg_opa = LV_OPA_COVER;
    d->bg_img_opa = LV_OPA_COVER;
    d->outline_opa = LV_OPA_COVER;
    d->border_opa = LV_OPA_COVER;
    d->shadow_opa = LV_OPA_COVER;
    d->border_side = LV_BORDER_SIDE_FULL;
}

namespace {
// Per-thread coverage rows shared by every shape below; each user resizes them to its clipped
// width first.
thread_local std::vector<lv_opa_t> row_a, row_b;

// Rows of the area that are both drawn and inside the clip.
bool rows_of(lv_draw_ctx_t *ctx, const lv_area_t *a, lv_area_t *out)
{
    // A NULL clip area draws nothing.
    if (!ctx->clip_area) return false;
    return _lv_area_intersect(out, a, ctx->clip_area);
}

// Maps pos within size to 0..255 and blends between the first two stops, solid before the first
// and after the second. With size 101 and stops at 0 and 255, pos 50 gives 127, nearly halfway. A
// size of 0 or 1 always maps to position 0.
lv_color_t grad_color(const lv_grad_dsc_t *g, int32_t pos, int32_t size)
{
    int32_t f = size > 1 ? pos * 255 / (size - 1) : 0;
    int32_t s0 = g->stops[0].frac, s1 = g->stops[1].frac;
    if (f <= s0) return g->stops[0].color;
    if (f >= s1) return g->stops[1].color;
    int32_t mix = (f - s0) * 255 / LV_MAX(s1 - s0, 1);
    return lv_color_mix(g->stops[1].color, g->stops[0].color, (uint8_t)mix);
}

// The radius lv__rrect_row really uses for this area.
int32_t fit_radius(const lv_area_t *a, int32_t r)
{
    return LV_MAX(0, LV_MIN(r, LV_MIN(lv_area_get_width(a), lv_area_get_height(a)) / 2));
}

// The part of row y that a rounded rectangle covers fully (r from
// fit_radius); the rest of a->x1..x2 needs coverage, and only on corner rows.
void solid_run(const lv_area_t *a, int32_t r, int32_t y, int32_t *s1, int32_t *s2)
{
    // With r = 0 no row is a corner row, so the whole width is solid.
    bool corner = y < a->y1 + r || y > a->y2 - r;
    *s1 = corner ? a->x1 + r : a->x1;
    *s2 = corner ? a->x2 - r : a->x2;
}

// Rows clear of the corners are filled in one blend_rect call, and the row loop jumps over that
// band; the other rows split into left edge, solid middle and right edge, only the edges taking
// coverage from lv__rrect_row. A horizontal gradient precomputes one colour per clipped column and
// empties the band, so every row goes through the loop. With radius 0 the band is the whole
// clipped area.
void draw_bg(lv_draw_ctx_t *ctx, const lv_draw_rect_dsc_t *d, const lv_area_t *a, int32_t r)
{
    lv_area_t draw;
    if (!rows_of(ctx, a, &draw)) return;
    int32_t len = lv_area_get_width(&draw);
    row_a.resize((size_t)len);
    bool grad = d->bg_grad.dir != LV_GRAD_DIR_NONE;
    bool hor = grad && d->bg_grad.dir == LV_GRAD_DIR_HOR;
    int32_t h = lv_area_get_height(a), w = lv_area_get_width(a);
    int32_t rr = fit_radius(a, r);
    thread_local std::vector<lv_color_t> hcols;
    if (hor) {
        hcols.resize((size_t)len);
        for (int32_t i = 0; i < len; i++) hcols[(size_t)i] = grad_color(&d->bg_grad, draw.x1 + i - a->x1, w);
    }
    // Rows off the corners are one solid rectangle (a horizontal gradient
    // goes row by row).
    int32_t band1 = LV_MAX(a->y1 + rr, draw.y1), band2 = LV_MIN(a->y2 - rr, draw.y2);
    if (hor) band2 = band1 - 1;
    RowColour rc{d->bg_color};
    if (grad && !hor) rc = {d->bg_color, &d->bg_grad, a->y1, h};
    blend_rect(ctx, draw.x1, band1, draw.x2, band2, rc, d->bg_opa);
    for (int32_t y = draw.y1; y <= draw.y2; y++) {
        if (y == band1 && band1 <= band2) {
            // Jump to the band's last row; the loop's increment then resumes just below it.
            y = band2;
            continue;
        }
        // A vertical gradient takes the colour from the row's place in the whole rectangle.
        lv_color_t c = grad && !hor ? grad_color(&d->bg_grad, y - a->y1, h) : d->bg_color;
        auto piece = [&](int32_t x1, int32_t x2, bool edge) {
            if (x1 > x2) return;
            int32_t n = x2 - x1 + 1;
            const lv_opa_t *m = nullptr;
            if (edge) {
                lv__rrect_row(row_a.data(), x1, n, y, a, rr);
                m = row_a.data();
            }
            if (hor)
                lv__blend_px_span(ctx, (lv_coord_t)x1, (lv_coord_t)y, (lv_coord_t)n, hcols.data() + (x1 - draw.x1), m, d->bg_opa);
            else
                lv__blend_span(ctx, (lv_coord_t)x1, (lv_coord_t)y, (lv_coord_t)n, c, d->bg_opa, m);
        };
        int32_t s1, s2;
        solid_run(a, rr, y, &s1, &s2);
        piece(draw.x1, LV_MIN(s1 - 1, draw.x2), true);
        piece(LV_MAX(s1, draw.x1), LV_MIN(s2, draw.x2), false);
        piece(LV_MAX(s2 + 1, draw.x1), draw.x2, true);
    }
}

// A ring between an outer and an inner rounded rectangle. Coverage is worked
// out only beside the inner shape's solid run and on the outer's corner rows.
void draw_ring(lv_draw_ctx_t *ctx, const lv_area_t *outer, int32_t ro, const lv_area_t *inner, int32_t ri, lv_color_t color,
               lv_opa_t opa)
{
    lv_area_t draw;
    if (!rows_of(ctx, outer, &draw)) return;
    int32_t len = lv_area_get_width(&draw);
    row_a.resize((size_t)len);
    row_b.resize((size_t)len);
    ro = fit_radius(outer, ro);
    // An inner area without width or height means no hole, so the outer shape is filled.
    bool has_inner = lv_area_get_width(inner) > 0 && lv_area_get_height(inner) > 0;
    if (has_inner) ri = fit_radius(inner, ri);
    auto outer_piece = [&](int32_t x1, int32_t x2, int32_t y, bool edge) {
        if (x1 > x2) return;
        int32_t n = x2 - x1 + 1;
        if (edge) lv__rrect_row(row_a.data(), x1, n, y, outer, ro);
        lv__blend_span(ctx, (lv_coord_t)x1, (lv_coord_t)y, (lv_coord_t)n, color, opa, edge ? row_a.data() : nullptr);
    };
    auto ring_piece = [&](int32_t x1, int32_t x2, int32_t y) {
        if (x1 > x2) return;
        int32_t n = x2 - x1 + 1;
        lv__rrect_row(row_a.data(), x1, n, y, outer, ro);
        lv__rrect_row(row_b.data(), x1, n, y, inner, ri);
        bool any = false;
        for (int32_t i = 0; i < n; i++) {
            // Ring coverage is the outer coverage times what the inner shape leaves open: 255
            // outer with 64 inner gives 191.
            row_a[(size_t)i] = (lv_opa_t)((uint32_t)row_a[(size_t)i] * (255u - row_b[(size_t)i]) / 255u);
            any |= row_a[(size_t)i] != 0;
        }
        if (any) lv__blend_span(ctx, (lv_coord_t)x1, (lv_coord_t)y, (lv_coord_t)n, color, opa, row_a.data());
    };
    // Bands of rows where neither shape has a corner are drawn as rectangles:
    // above the inner shape, beside it (two sides), below it.
    struct Band {
        int32_t y1, y2;
    } bands[3];
    int32_t oy1 = LV_MAX(outer->y1 + ro, draw.y1), oy2 = LV_MIN(outer->y2 - ro, draw.y2);
    if (!has_inner) {
        bands[0] = {oy1, oy2};
        bands[1] = bands[2] = {1, 0};
    } else {
        bands[0] = {oy1, LV_MIN(oy2, inner->y1 - 1)};
        // The side band also leaves out the inner shape's corner rows, which need coverage.
        bands[1] = {LV_MAX(oy1, inner->y1 + ri), LV_MIN(oy2, inner->y2 - ri)};
        bands[2] = {LV_MAX(oy1, inner->y2 + 1), oy2};
    }
    for (int k = 0; k < 3; k++) {
        const Band &b = bands[k];
        if (b.y1 > b.y2) continue;
        if (k == 1) {
            blend_rect(ctx, outer->x1, b.y1, LV_MIN(outer->x2, inner->x1 - 1), b.y2, color, opa);
            blend_rect(ctx, LV_MAX(outer->x1, inner->x2 + 1), b.y1, outer->x2, b.y2, color, opa);
        } else {
            blend_rect(ctx, outer->x1, b.y1, outer->x2, b.y2, color, opa);
        }
    }
    for (int32_t y = draw.y1; y <= draw.y2; y++) {
        bool banded = false;
        // A row that starts a non-empty band jumps to that band's end, since bands were drawn
        // above.
        for (const Band &b : bands)
            if (y == b.y1 && b.y1 <= b.y2) {
                y = b.y2;
                banded = true;
            }
        if (banded) continue;
        int32_t s1, s2;
        // Rows above or below the inner shape are plain outer rows.
        if (!has_inner || y < inner->y1 || y > inner->y2) {
            solid_run(outer, ro, y, &s1, &s2);
            outer_piece(draw.x1, LV_MIN(s1 - 1, draw.x2), y, true);
            outer_piece(LV_MAX(s1, draw.x1), LV_MIN(s2, draw.x2), y, false);
            outer_piece(LV_MAX(s2 + 1, draw.x1), draw.x2, y, true);
            continue;
        }
        // Nothing shows over the inner shape's solid run.
        solid_run(inner, ri, y, &s1, &s2);
        ring_piece(draw.x1, LV_MIN(s1 - 1, draw.x2), y);
        ring_piece(LV_MAX(s2 + 1, draw.x1), draw.x2, y);
    }
}

void draw_border(lv_draw_ctx_t *ctx, const lv_draw_rect_dsc_t *d, const lv_area_t *a, int32_t r)
{
    // The inner area is a shrunk by border_width on bordered sides and pushed r + 1 past a on the
    // others, so the ring is empty there: bottom only, width 2, no radius, a = 0,0..99,49 gives
    // inner -1,-1..100,47 and only rows 48 and 49 are drawn. Partial borders square the inner
    // corners; a full border uses r - border_width, not below 0.
    int32_t bw = d->border_width;
    lv_area_t in = *a;
    if (d->border_side & LV_BORDER_SIDE_LEFT) in.x1 += bw;
    if (d->border_side & LV_BORDER_SIDE_RIGHT) in.x2 -= bw;
    if (d->border_side & LV_BORDER_SIDE_TOP) in.y1 += bw;
    if (d->border_side & LV_BORDER_SIDE_BOTTOM) in.y2 -= bw;
    // Sides without a border extend the inner area past the outer one.
    lv_area_t inner = in;
    if (!(d->border_side & LV_BORDER_SIDE_LEFT)) inner.x1 -= (lv_coord_t)(r + 1);
    if (!(d->border_side & LV_BORDER_SIDE_RIGHT)) inner.x2 += (lv_coord_t)(r + 1);
    if (!(d->border_side & LV_BORDER_SIDE_TOP)) inner.y1 -= (lv_coord_t)(r + 1);
    if (!(d->border_side & LV_BORDER_SIDE_BOTTOM)) inner.y2 += (lv_coord_t)(r + 1);
    int32_t ri = LV_MAX(0, r - bw);
    if (d->border_side != LV_BORDER_SIDE_FULL) ri = 0;
    draw_ring(ctx, a, r, &inner, ri, d->border_color, d->border_opa);
}

void draw_shadow(lv_draw_ctx_t *ctx, const lv_draw_rect_dsc_t *d, const lv_area_t *a, int32_t r)
{
    // The core is the rectangle moved by the shadow offset and grown by the spread, and the drawn
    // area reaches half the shadow width further. Coverage is a smoothstep of the signed distance
    // to the rounded core over the shadow width: 128 on the core's edge, 255 half a width inside,
    // 0 half a width outside. A width of 0 gives a hard edge.
    int32_t sw = d->shadow_width;
    lv_area_t core = *a;
    lv_area_move(&core, d->shadow_ofs_x, d->shadow_ofs_y);
    core.x1 -= d->shadow_spread;
    core.y1 -= d->shadow_spread;
    core.x2 += d->shadow_spread;
    core.y2 += d->shadow_spread;
    int32_t half = sw / 2;
    lv_area_t ext = {(lv_coord_t)(core.x1 - half), (lv_coord_t)(core.y1 - half), (lv_coord_t)(core.x2 + half),
                     (lv_coord_t)(core.y2 + half)};
    lv_area_t draw;
    if (!rows_of(ctx, &ext, &draw)) return;
    int32_t len = lv_area_get_width(&draw);
    row_a.resize((size_t)len);
    int32_t cr = LV_MIN(r + d->shadow_spread, LV_MIN(lv_area_get_width(&core), lv_area_get_height(&core)) / 2);
    cr = LV_MAX(cr, 0);
    float mid_x = (core.x1 + core.x2 + 1) / 2.0f, mid_y = (core.y1 + core.y2 + 1) / 2.0f;
    float half_w = lv_area_get_width(&core) / 2.0f, half_h = lv_area_get_height(&core) / 2.0f;
    auto cover = [&](int32_t x, int32_t y) {
        // Signed distance to the rounded core, smoothed over the shadow width.
        float px = x + 0.5f, py = y + 0.5f;
        float qx = std::fabs(px - mid_x) - (half_w - cr);
        float qy = std::fabs(py - mid_y) - (half_h - cr);
        float ox = LV_MAX(qx, 0.0f), oy = LV_MAX(qy, 0.0f);
        float dist = std::sqrt(ox * ox + oy * oy) + LV_MIN(LV_MAX(qx, qy), 0.0f) - cr;
        float t = sw > 0 ? 0.5f - dist / (float)sw : (dist <= 0 ? 1.0f : 0.0f);
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        return cov_to_opa(t * t * (3 - 2 * t));
    };
    // Deep inside the core (a pixel's margin past where the smoothing ends)
    // the shadow is solid: those runs skip the distance.
    float inset = LV_MIN(0.0f, cr - sw / 2.0f) - 1.0f;
    auto edge = [&](int32_t x1, int32_t x2, int32_t y) {
        if (x1 > x2) return;
        for (int32_t x = x1; x <= x2; x++) row_a[(size_t)(x - x1)] = cover(x, y);
        lv__blend_span(ctx, (lv_coord_t)x1, (lv_coord_t)y, (lv_coord_t)(x2 - x1 + 1), d->shadow_color, d->shadow_opa,
                       row_a.data());
    };
    for (int32_t y = draw.y1; y <= draw.y2; y++) {
        float qy = std::fabs(y + 0.5f - mid_y) - (half_h - cr);
        int32_t s1 = draw.x2 + 1, s2 = draw.x2;
        // Only rows deep enough inside vertically get a solid run; its columns solve qx <= inset
        // for x.
        if (qy <= inset) {
            float reach = half_w - cr + inset; // |x + 0.5 - mid_x| <= reach
            s1 = LV_MAX(draw.x1, (int32_t)std::ceil(mid_x - reach - 0.5f));
            s2 = LV_MIN(draw.x2, (int32_t)std::floor(mid_x + reach - 0.5f));
            if (s1 > s2) s1 = draw.x2 + 1, s2 = draw.x2;
        }
        edge(draw.x1, s1 - 1, y);
        if (s1 <= s2)
            lv__blend_span(ctx, (lv_coord_t)s1, (lv_coord_t)y, (lv_coord_t)(s2 - s1 + 1), d->shadow_color, d->shadow_opa,
                           nullptr);
        edge(s2 + 1, draw.x2, y);
    }
}

// Symbol sources are drawn as text in bg_img_recolor, centred in the rectangle; other sources need
// decoder info and a nonzero size. A single image is centred and may overhang: width 100 with a
// 30-pixel image starts at a->x1 + 35. Tiles start at the top left corner, are clipped to the
// rectangle and the clip, and those wholly above or left of the clip are skipped.
void draw_bg_img(lv_draw_ctx_t *ctx, const lv_draw_rect_dsc_t *d, const lv_area_t *a)
{
    lv_img_src_t t = lv_img_src_get_type(d->bg_img_src);
    if (t == LV_IMG_SRC_SYMBOL) {
        lv_draw_label_dsc_t ld;
        lv_draw_label_dsc_init(&ld);
        ld.font = d->bg_img_symbol_font ? (const lv_font_t *)d->bg_img_symbol_font : LV_FONT_DEFAULT;
        ld.color = d->bg_img_recolor;
        ld.opa = d->bg_img_opa;
        lv_point_t sz;
        lv_txt_get_size(&sz, (const char *)d->bg_img_src, ld.font, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
        lv_area_t ta;
        ta.x1 = (lv_coord_t)(a->x1 + lv_area_get_width(a) / 2 - sz.x / 2);
        ta.x2 = (lv_coord_t)(ta.x1 + sz.x - 1);
        ta.y1 = (lv_coord_t)(a->y1 + lv_area_get_height(a) / 2 - sz.y / 2);
        ta.y2 = (lv_coord_t)(ta.y1 + sz.y - 1);
        lv_draw_label(ctx, &ld, &ta, (const char *)d->bg_img_src, nullptr);
        return;
    }
    lv_img_header_t h;
    if (lv_img_decoder_get_info(d->bg_img_src, &h) != LV_RES_OK || h.w == 0 || h.h == 0) return;
    lv_draw_img_dsc_t id;
    lv_draw_img_dsc_init(&id);
    id.opa = d->bg_img_opa;
    id.recolor = d->bg_img_recolor;
    id.recolor_opa = d->bg_img_recolor_opa;
    if (d->bg_img_tiled) { // repeated from the top left corner, within the rectangle
        lv_area_t clip;
        if (!_lv_area_intersect(&clip, ctx->clip_area, a)) return;
        const lv_area_t *old = ctx->clip_area;
        ctx->clip_area = &clip;
        for (int32_t y = a->y1; y <= clip.y2; y += (int32_t)h.h) {
            if (y + (int32_t)h.h <= clip.y1) continue;
            for (int32_t x = a->x1; x <= clip.x2; x += (int32_t)h.w) {
                if (x + (int32_t)h.w <= clip.x1) continue;
                lv_area_t ta = {(lv_coord_t)x, (lv_coord_t)y, (lv_coord_t)(x + h.w - 1), (lv_coord_t)(y + h.h - 1)};
                lv_draw_img(ctx, &id, &ta, d->bg_img_src);
            }
        }
        ctx->clip_area = old;
        return;
    }
    lv_area_t ia;
    ia.x1 = (lv_coord_t)(a->x1 + lv_area_get_width(a) / 2 - h.w / 2);
    ia.y1 = (lv_coord_t)(a->y1 + lv_area_get_height(a) / 2 - h.h / 2);
    ia.x2 = (lv_coord_t)(ia.x1 + h.w - 1);
    ia.y2 = (lv_coord_t)(ia.y1 + h.h - 1);
    lv_draw_img(ctx, &id, &ia, d->bg_img_src);
}
} // namespace

void lv_draw_rect(lv_draw_ctx_t *ctx, const lv_draw_rect_dsc_t *d, const lv_area_t *coords)
{
    // Nothing is drawn without a context, a buffer, or a positive width and height.
    if (!ctx || !ctx->buf || lv_area_get_width(coords) <= 0 || lv_area_get_height(coords) <= 0) return;
    int32_t r = d->radius;
    int32_t short_side = LV_MIN(lv_area_get_width(coords), lv_area_get_height(coords));
    // The radius is capped at half the shorter side: 40x20 with radius 100 uses 10.
    r = LV_MIN(r, short_side / 2);
    // A shadow needs visible opacity and a width or spread; an offset alone draws nothing.
    if (d->shadow_width > 0 || d->shadow_spread > 0 || d->shadow_ofs_x || d->shadow_ofs_y)
        if (d->shadow_opa > LV_OPA_MIN && (d->shadow_width > 0 || d->shadow_spread > 0)) draw_shadow(ctx, d, coords, r);
    // Layers go shadow, background, background image, border, outline, each over the one before.
    if (d->bg_opa > LV_OPA_MIN) draw_bg(ctx, d, coords, r);
    if (d->bg_img_src && d->bg_img_opa > LV_OPA_MIN) draw_bg_img(ctx, d, coords);
    if (d->border_width > 0 && d->border_opa > LV_OPA_MIN && d->border_side) draw_border(ctx, d, coords, r);
    // The outline is a ring outline_pad outside the rectangle and outline_width thick; with a
    // radius its corners are r + pad inside and r + pad + width outside, otherwise both are
    // square.
    if (d->outline_width > 0 && d->outline_opa > LV_OPA_MIN) {
        int32_t pad = d->outline_pad, ow = d->outline_width;
        lv_area_t in = {(lv_coord_t)(coords->x1 - pad), (lv_coord_t)(coords->y1 - pad), (lv_coord_t)(coords->x2 + pad),
                        (lv_coord_t)(coords->y2 + pad)};
        lv_area_t out = {(lv_coord_t)(in.x1 - ow), (lv_coord_t)(in.y1 - ow), (lv_coord_t)(in.x2 + ow), (lv_coord_t)(in.y2 + ow)};
        int32_t ri = r > 0 ? r + pad : 0;
        draw_ring(ctx, &out, r > 0 ? ri + ow : 0, &in, ri, d->outline_color, d->outline_opa);
    }
}

/*---------------- lines and arcs ----------------*/
void lv_draw_line_dsc_init(lv_draw_line_dsc_t *d)
{
    // A 1-pixel opaque black line, solid, with flat ends.
    memset(d, 0, sizeof(*d));
    d->width = 1;
    d->opa = LV_OPA_COVER;
    d->color = lv_color_black();
}

void lv_draw_line(lv_draw_ctx_t *ctx, const lv_draw_line_dsc_t *d, const lv_point_t *p1, const lv_point_t *p2)
{
    // Horizontal and vertical lines are filled as rectangles, the only path that dashes; other
    // angles take coverage per pixel from the distance to the segment, within a box padded by the
    // width.
    if (!ctx || !ctx->buf || d->width <= 0 || d->opa <= LV_OPA_MIN) return;
    int32_t w = d->width;
    int32_t dash = d->dash_width > 0 && d->dash_gap > 0 ? d->dash_width + d->dash_gap : 0;
    if (p1->y == p2->y || p1->x == p2->x) {
        bool hor = p1->y == p2->y;
        lv_area_t a;
        // The thickness splits around the line: width 3 spans -1..+1, width 4 spans -1..+2.
        int32_t lo = -(w - 1) / 2, hi = w / 2;
        if (hor)
            a = {(lv_coord_t)LV_MIN(p1->x, p2->x), (lv_coord_t)(p1->y + lo), (lv_coord_t)LV_MAX(p1->x, p2->x),
                 (lv_coord_t)(p1->y + hi)};
        else
            a = {(lv_coord_t)(p1->x + lo), (lv_coord_t)LV_MIN(p1->y, p2->y), (lv_coord_t)(p1->x + hi),
                 (lv_coord_t)LV_MAX(p1->y, p2->y)};
        // Round ends on a straight line extend it by half the width at both ends as square caps;
        // raw_end turns this off.
        if (d->raw_end == 0 && (d->round_start || d->round_end)) {
            if (hor) {
                a.x1 -= (lv_coord_t)(w / 2);
                a.x2 += (lv_coord_t)(w / 2);
            } else {
                a.y1 -= (lv_coord_t)(w / 2);
                a.y2 += (lv_coord_t)(w / 2);
            }
        }
        lv_area_t draw;
        if (!rows_of(ctx, &a, &draw)) return;
        int32_t len = lv_area_get_width(&draw);
        row_a.resize((size_t)len);
        for (int32_t y = draw.y1; y <= draw.y2; y++) {
            const lv_opa_t *mask = nullptr;
            if (dash) {
                for (int32_t i = 0; i < len; i++) {
                    int32_t along = hor ? draw.x1 + i : y;
                    // The dash phase follows the coordinate along the line modulo dash_width +
                    // dash_gap, made non-negative: with width 4 and gap 2, positions 0..3 are
                    // drawn, 4..5 skipped, and -1 falls at phase 5.
                    row_a[(size_t)i] = (along % dash + dash) % dash < d->dash_width ? 255 : 0;
                }
                mask = row_a.data();
            }
            lv__blend_span(ctx, draw.x1, (lv_coord_t)y, (lv_coord_t)len, d->color, d->opa, mask);
        }
        return;
    }
    // Any other angle: coverage from the distance to the segment.
    float ax = p1->x + 0.5f, ay = p1->y + 0.5f, bx = p2->x + 0.5f, by = p2->y + 0.5f;
    float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy, half = w / 2.0f;
    lv_area_t a = {(lv_coord_t)(LV_MIN(p1->x, p2->x) - w), (lv_coord_t)(LV_MIN(p1->y, p2->y) - w),
                   (lv_coord_t)(LV_MAX(p1->x, p2->x) + w), (lv_coord_t)(LV_MAX(p1->y, p2->y) + w)};
    lv_area_t draw;
    if (!rows_of(ctx, &a, &draw)) return;
    int32_t len = lv_area_get_width(&draw);
    row_a.resize((size_t)len);
    for (int32_t y = draw.y1; y <= draw.y2; y++) {
        bool any = false;
        for (int32_t i = 0; i < len; i++) {
            float px = draw.x1 + i + 0.5f, py = y + 0.5f;
            // t projects the pixel centre onto the segment, 0 at p1 and 1 at p2; outside 0..1 a
            // flat end cuts at the end point, while a round end keeps the distance to that end
            // point.
            float t = ((px - ax) * dx + (py - ay) * dy) / l2;
            float cov;
            float tc = t < 0 ? 0 : t > 1 ? 1 : t;
            float qx = ax + tc * dx - px, qy = ay + tc * dy - py;
            float dist = std::sqrt(qx * qx + qy * qy);
            if ((t < 0 && !d->round_start) || (t > 1 && !d->round_end)) {
                // Flat ends: cut at the end points.
                float along = t < 0 ? -t * std::sqrt(l2) : (t - 1) * std::sqrt(l2);
                float perp = std::fabs((px - ax) * dy - (py - ay) * dx) / std::sqrt(l2);
                // At a flat end coverage is the smaller of the side ramp and the ramp past the end
                // point.
                cov = LV_MIN(half - perp + 0.5f, 0.5f - along);
            } else {
                cov = half - dist + 0.5f;
            }
            row_a[(size_t)i] = cov_to_opa(cov);
            any |= row_a[(size_t)i] != 0;
        }
        if (any) lv__blend_span(ctx, draw.x1, (lv_coord_t)y, (lv_coord_t)len, d->color, d->opa, row_a.data());
    }
}

void lv_draw_arc_dsc_init(lv_draw_arc_dsc_t *d)
{
    memset(d, 0, sizeof(*d));
    d->width = 1;
    d->opa = LV_OPA_COVER;
    d->color = lv_color_black();
}

// Draws a ring of the given thickness around center, limited to angles from start to end,
// clockwise from +x since y grows downwards. Equal angles draw nothing; a difference that is a
// nonzero multiple of 360, such as 0 to 360, draws the full ring without the angle test. A width
// reaching the radius fills the disc.
void lv_draw_arc(lv_draw_ctx_t *ctx, const lv_draw_arc_dsc_t *d, const lv_point_t *center, uint16_t radius, uint16_t start_angle,
                 uint16_t end_angle)
{
    if (!ctx || !ctx->buf || d->opa <= LV_OPA_MIN || d->width <= 0 || radius == 0) return;
    int32_t s = start_angle % 360, e = end_angle % 360;
    bool full = start_angle != end_angle && (end_angle - start_angle) % 360 == 0;
    if (start_angle == end_angle) return;
    float cx = center->x + 0.5f, cy = center->y + 0.5f, ro = radius, ri = (float)LV_MAX(0, radius - d->width);
    lv_area_t a = {(lv_coord_t)(center->x - radius), (lv_coord_t)(center->y - radius), (lv_coord_t)(center->x + radius),
                   (lv_coord_t)(center->y + radius)};
    lv_area_t draw;
    if (!rows_of(ctx, &a, &draw)) return;
    int32_t len = lv_area_get_width(&draw);
    row_a.resize((size_t)len);
    // Round caps are circles of half the thickness centred on the middle radius at each end angle.
    float mid = (ro + ri) / 2.0f, half = (ro - ri) / 2.0f;
    float end_pts[2][2];
    int32_t angs[2] = {s, e};
    for (int k = 0; k < 2; k++) {
        float rad = angs[k] * (float)M_PI / 180.0f;
        end_pts[k][0] = cx + std::cos(rad) * mid;
        end_pts[k][1] = cy + std::sin(rad) * mid;
    }
    for (int32_t y = draw.y1; y <= draw.y2; y++) {
        bool any = false;
        for (int32_t i = 0; i < len; i++) {
            float px = draw.x1 + i + 0.5f - cx, py = y + 0.5f - cy;
            float dist = std::sqrt(px * px + py * py);
            // Coverage is the smaller of the outer and inner ramps, each one pixel wide.
            float cov = LV_MIN(ro - dist + 0.5f, dist - ri + 0.5f);
            if (!full) {
                float ang = std::atan2(py, px) * 180.0f / (float)M_PI;
                if (ang < 0) ang += 360;
                bool in = s <= e ? (ang >= s && ang <= e) : (ang >= s || ang <= e);
                if (!in) cov = 0;
                // Caps can add coverage outside the angle range, which is how the ends get
                // rounded.
                if (d->rounded) {
                    for (auto &ep : end_pts) {
                        float ex = draw.x1 + i + 0.5f - ep[0], ey = y + 0.5f - ep[1];
                        cov = LV_MAX(cov, half - std::sqrt(ex * ex + ey * ey) + 0.5f);
                    }
                }
            }
            row_a[(size_t)i] = cov_to_opa(cov);
            any |= row_a[(size_t)i] != 0;
        }
        if (any) lv__blend_span(ctx, draw.x1, (lv_coord_t)y, (lv_coord_t)len, d->color, d->opa, row_a.data());
    }
}
