// Rectangles drawn by the renderer against a pixel-by-pixel reference: the
// renderer fills solid runs and rows in bulk and works out coverage only
// where an edge is, so every shape, clip and offset must still give the
// pixels the plain per-pixel sum gives.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace {
// A buffer that holds a screen area away from the origin, over a backdrop
// of varied colours (so blending sees more than one background).
struct Canvas {
    // The screen region the buffer covers, possibly with negative coordinates.
    lv_area_t area;
    std::vector<lv_color_t> px;

    // Each pixel's backdrop comes from its coordinates alone, so two canvases over the same area
    // start out equal.
    explicit Canvas(lv_area_t a) : area(a), px((size_t)lv_area_get_width(&a) * lv_area_get_height(&a))
    {
        for (int y = a.y1; y <= a.y2; y++)
            for (int x = a.x1; x <= a.x2; x++) at(x, y).full = (uint16_t)(x * 0x0841u + y * 0x1003u + 0x1234u);
    }
    // Maps screen coordinates into the row-major buffer.
    lv_color_t &at(int x, int y) { return px[(size_t)(y - area.y1) * lv_area_get_width(&area) + (x - area.x1)]; }
};

// Blends each RGB565 channel with rounding of (fg * a + bg * (255 - a)) / 255; for example red 31
// over 0 at a = 128 gives round(15.56) = 16.
uint16_t mix(uint16_t fg, uint16_t bg, uint32_t a)
{
    if (a >= 255) return fg;
    if (a == 0) return bg;
    auto ch = [&](int shift, uint32_t max) {
        uint32_t f = (fg >> shift) & max, b = (bg >> shift) & max;
        return (uint32_t)std::lround((f * a + b * (255 - a)) / 255.0) << shift;
    };
    return (uint16_t)(ch(11, 0x1F) | ch(5, 0x3F) | ch(0, 0x1F));
}

// Coverage of the pixel by a rounded rectangle: full off the corners, and
// by the distance to the corner circle's centre in them.
int cover(const lv_area_t &a, int r, int x, int y)
{
    // Width and height count both edge pixels; an empty or outside case gives 0.
    int w = a.x2 - a.x1 + 1, h = a.y2 - a.y1 + 1;
    if (w <= 0 || h <= 0 || x < a.x1 || x > a.x2 || y < a.y1 || y > a.y2) return 0;
    // The radius is capped at half the shorter side; a 21x21 circle gets 10.
    r = std::clamp(r, 0, std::min(w, h) / 2);
    bool cx_in = x >= a.x1 + r && x <= a.x2 - r, cy_in = y >= a.y1 + r && y <= a.y2 - r;
    // A pixel in the middle band in either direction is fully covered.
    if (cx_in || cy_in) return 255;
    // The corner circle's centre sits r pixels in from the corner, on pixel edges; coverage is r
    // minus the distance to the pixel centre, plus half a pixel, clamped to 0..1. With r = 8 at
    // the corner pixel the distance is hypot(7.5, 7.5) = 10.6, so c = -2.1 and coverage 0.
    double cx = x < a.x1 + r ? a.x1 + r : a.x2 + 1 - r, cy = y < a.y1 + r ? a.y1 + r : a.y2 + 1 - r;
    double c = r - std::hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5;
    return c <= 0 ? 0 : c >= 1 ? 255 : (int)std::lround(c * 255);
}

uint16_t grad(const lv_grad_dsc_t &g, int pos, int size)
{
    // Position becomes a fraction 0..255 over the size; between the two stops the colour is mixed
    // by the distance from the first. With size 30 and pos 15, f = 3825 / 29 = 131.
    int f = size > 1 ? pos * 255 / (size - 1) : 0;
    int mix_ = (f - g.stops[0].frac) * 255 / std::max(g.stops[1].frac - g.stops[0].frac, 1);
    if (f <= g.stops[0].frac) return g.stops[0].color.full;
    if (f >= g.stops[1].frac) return g.stops[1].color.full;
    // lv_color_mix weights its first colour by the mix value, so the second stop goes first.
    return lv_color_mix(g.stops[1].color, g.stops[0].color, (uint8_t)mix_).full;
}

// A shadow: the distance to its rounded core, smoothed over its width.
int shadow_cover(const lv_draw_rect_dsc_t &d, const lv_area_t &a, int r, int x, int y)
{
    // The shadow core is the rectangle moved by the offset and grown by the spread on each side.
    lv_area_t core = {
        (lv_coord_t)(a.x1 + d.shadow_ofs_x - d.shadow_spread), (lv_coord_t)(a.y1 + d.shadow_ofs_y - d.shadow_spread),
        (lv_coord_t)(a.x2 + d.shadow_ofs_x + d.shadow_spread), (lv_coord_t)(a.y2 + d.shadow_ofs_y + d.shadow_spread)};
    int sw = d.shadow_width, half = sw / 2;
    // Beyond half the shadow width outside the core nothing is covered.
    if (x < core.x1 - half || x > core.x2 + half || y < core.y1 - half || y > core.y2 + half) return 0;
    float cw = core.x2 - core.x1 + 1.0f, ch = core.y2 - core.y1 + 1.0f;
    // The core radius is the rectangle's radius plus the spread, capped at half the core's shorter
    // side.
    int cr = std::max(0, std::min<int>(r + d.shadow_spread, (int)std::min(cw, ch) / 2));
    float qx = std::fabs(x + 0.5f - (core.x1 + core.x2 + 1) / 2.0f) - (cw / 2 - cr);
    float qy = std::fabs(y + 0.5f - (core.y1 + core.y2 + 1) / 2.0f) - (ch / 2 - cr);
    // Signed distance to the rounded core: negative inside, zero on its edge.
    float dist = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - cr;
    // The distance maps to a value falling from 1 to 0 across the width, 0.5 on the edge itself;
    // with no width the edge is hard.
    float t = sw > 0 ? 0.5f - dist / sw : (dist <= 0 ? 1.0f : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    // Smoothstep t * t * (3 - 2t) softens the ramp; t = 0.5 gives 127.5, rounded to 128.
    return (int)std::lround(t * t * (3 - 2 * t) * 255);
}

// What one pixel becomes: shadow, background, then border, then outline.
uint16_t reference(const lv_draw_rect_dsc_t &d, const lv_area_t &a, int x, int y, uint16_t under)
{
    int w = a.x2 - a.x1 + 1, h = a.y2 - a.y1 + 1;
    // Radius capped as in cover, before border and outline are built from it.
    int r = std::min<int>(d.radius, std::min(w, h) / 2);
    uint16_t out = under;
    // A shadow is drawn only when it has width or spread.
    if (d.shadow_width > 0 || d.shadow_spread > 0)
        out = mix(d.shadow_color.full, out, (uint32_t)shadow_cover(d, a, r, x, y) * d.shadow_opa / 255);
    if (d.bg_opa > LV_OPA_MIN) {
        uint16_t c = d.bg_grad.dir == LV_GRAD_DIR_VER   ? grad(d.bg_grad, y - a.y1, h)
                     : d.bg_grad.dir == LV_GRAD_DIR_HOR ? grad(d.bg_grad, x - a.x1, w)
                                                        : d.bg_color.full;
        out = mix(c, out, (uint32_t)cover(a, r, x, y) * d.bg_opa / 255);
    }
    // Coverage of the outer shape less that of the inner one, used for border and outline alike.
    auto ring = [&](const lv_area_t &o, int ro, const lv_area_t &i, int ri, lv_color_t c, lv_opa_t opa) {
        uint32_t cov = (uint32_t)cover(o, ro, x, y) * (255u - (uint32_t)cover(i, ri, x, y)) / 255u;
        out = mix(c.full, out, cov * opa / 255);
    };
    if (d.border_width > 0 && d.border_opa > LV_OPA_MIN && d.border_side) {
        // A side without a border pushes the inner edge out past the outer one by the radius plus
        // one, so the ring is empty there.
        int bw = d.border_width, far = r + 1;
        bool l = d.border_side & LV_BORDER_SIDE_LEFT, rt = d.border_side & LV_BORDER_SIDE_RIGHT;
        bool t = d.border_side & LV_BORDER_SIDE_TOP, b = d.border_side & LV_BORDER_SIDE_BOTTOM;
        lv_area_t in = {(lv_coord_t)(l ? a.x1 + bw : a.x1 - far), (lv_coord_t)(t ? a.y1 + bw : a.y1 - far),
                        (lv_coord_t)(rt ? a.x2 - bw : a.x2 + far), (lv_coord_t)(b ? a.y2 - bw : a.y2 + far)};
        // Only a full border gets an inner rounding, its radius less the width; partial ones use a
        // square inner edge.
        ring(a, r, in, d.border_side == LV_BORDER_SIDE_FULL ? std::max(0, r - bw) : 0, d.border_color, d.border_opa);
    }
    if (d.outline_width > 0 && d.outline_opa > LV_OPA_MIN) {
        int p = d.outline_pad, ow = d.outline_width;
        lv_area_t in = {(lv_coord_t)(a.x1 - p), (lv_coord_t)(a.y1 - p), (lv_coord_t)(a.x2 + p), (lv_coord_t)(a.y2 + p)};
        lv_area_t o = {(lv_coord_t)(in.x1 - ow), (lv_coord_t)(in.y1 - ow), (lv_coord_t)(in.x2 + ow), (lv_coord_t)(in.y2 + ow)};
        // The outline's inner edge sits outline_pad outside the box with its rounding grown by the
        // pad; a square box keeps square edges.
        int ri = r > 0 ? r + p : 0;
        ring(o, r > 0 ? ri + ow : 0, in, ri, d.outline_color, d.outline_opa);
    }
    return out;
}

// Allows a difference of one step in each channel.
bool close(uint16_t a, uint16_t b)
{
    auto near = [](int x, int y) { return std::abs(x - y) <= 1; };
    return near(a >> 11, b >> 11) && near((a >> 5) & 0x3F, (b >> 5) & 0x3F) && near(a & 0x1F, b & 0x1F);
}

struct RectCase {
    const char *name;
    lv_area_t rect;
    lv_coord_t radius;
    lv_grad_dir_t grad;
    lv_opa_t bg_opa;
    lv_coord_t border;
    lv_border_side_t sides;
    lv_opa_t border_opa;
    lv_coord_t outline, outline_pad;
    lv_area_t clip; // what a partial redraw lets through
    // Shadow fields default to 0, so cases without a shadow leave them out.
    lv_coord_t shadow = 0, spread = 0, ofs_x = 0, ofs_y = 0;
    lv_opa_t shadow_opa = LV_OPA_COVER;
};

// The buffer covers (-6, -4) .. (69, 51); rectangles may stick out of it.
const lv_area_t kBuf = {-6, -4, 69, 51};
const lv_area_t kAll = kBuf;

// Fields in order: name, rectangle, radius, gradient, background opacity, border width, sides,
// border opacity, outline width and pad, clip, then the optional shadow width, spread, offsets and
// opacity.
const RectCase kCases[] = {
    {"square", {4, 5, 40, 30}, 0, LV_GRAD_DIR_NONE, LV_OPA_COVER, 0, LV_BORDER_SIDE_FULL, 0, 0, 0, kAll},
    {"small radius with a thin border",
     {3, 3, 50, 40},
     3,
     LV_GRAD_DIR_NONE,
     LV_OPA_COVER,
     1,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     0,
     0,
     kAll},
    {"strip cut through a corner",
     {2, 2, 40, 45},
     6,
     LV_GRAD_DIR_NONE,
     LV_OPA_COVER,
     2,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     0,
     0,
     {0, 4, 5, 20}},
    {"large radius, vertical gradient, thick border",
     {5, 6, 44, 35},
     12,
     LV_GRAD_DIR_VER,
     LV_OPA_COVER,
     3,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     0,
     0,
     kAll},
    {"odd circle at half opacity",
     {10, 10, 30, 30},
     LV_RADIUS_CIRCLE,
     LV_GRAD_DIR_NONE,
     LV_OPA_50,
     0,
     LV_BORDER_SIDE_FULL,
     0,
     0,
     0,
     kAll},
    {"even circle with a ring",
     {12, 8, 31, 27},
     LV_RADIUS_CIRCLE,
     LV_GRAD_DIR_NONE,
     LV_OPA_COVER,
     4,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     0,
     0,
     kAll},
    {"horizontal gradient, clipped",
     {1, 2, 60, 30},
     5,
     LV_GRAD_DIR_HOR,
     LV_OPA_COVER,
     0,
     LV_BORDER_SIDE_FULL,
     0,
     0,
     0,
     {3, 1, 58, 12}},
    {"vertical gradient behind a clip",
     {6, 6, 50, 44},
     7,
     LV_GRAD_DIR_VER,
     LV_OPA_70,
     2,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     0,
     0,
     {20, 30, 63, 47}},
    {"top and bottom border",
     {4, 4, 44, 30},
     4,
     LV_GRAD_DIR_NONE,
     LV_OPA_COVER,
     3,
     (lv_border_side_t)(LV_BORDER_SIDE_TOP | LV_BORDER_SIDE_BOTTOM),
     LV_OPA_COVER,
     0,
     0,
     kAll},
    {"left border only", {4, 4, 44, 30}, 8, LV_GRAD_DIR_NONE, LV_OPA_COVER, 2, LV_BORDER_SIDE_LEFT, LV_OPA_COVER, 0, 0, kAll},
    {"right and bottom border, clipped",
     {4, 4, 44, 30},
     5,
     LV_GRAD_DIR_NONE,
     LV_OPA_COVER,
     3,
     (lv_border_side_t)(LV_BORDER_SIDE_RIGHT | LV_BORDER_SIDE_BOTTOM),
     LV_OPA_COVER,
     0,
     0,
     {30, 20, 50, 40}},
    {"border wider than half the box",
     {10, 10, 29, 25},
     4,
     LV_GRAD_DIR_NONE,
     LV_OPA_COVER,
     12,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     0,
     0,
     kAll},
    {"border thicker than the radius",
     {5, 5, 40, 40},
     2,
     LV_GRAD_DIR_NONE,
     LV_OPA_COVER,
     5,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     0,
     0,
     kAll},
    {"see-through border over see-through fill",
     {5, 5, 50, 40},
     6,
     LV_GRAD_DIR_NONE,
     200,
     4,
     LV_BORDER_SIDE_FULL,
     128,
     0,
     0,
     kAll},
    {"hanging off the buffer",
     {-20, -12, 30, 20},
     9,
     LV_GRAD_DIR_VER,
     LV_OPA_COVER,
     2,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     0,
     0,
     kAll},
    {"border only", {8, 8, 40, 30}, 5, LV_GRAD_DIR_NONE, LV_OPA_TRANSP, 2, LV_BORDER_SIDE_FULL, LV_OPA_COVER, 0, 0, kAll},
    {"outline around a rounded box", {12, 12, 40, 34}, 5, LV_GRAD_DIR_NONE, LV_OPA_COVER, 0, LV_BORDER_SIDE_FULL, 0, 3, 2, kAll},
    {"outline around a square box",
     {12, 12, 40, 34},
     0,
     LV_GRAD_DIR_NONE,
     LV_OPA_COVER,
     1,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     2,
     0,
     {0, 0, 30, 20}},
    {"one pixel high", {3, 9, 60, 9}, 4, LV_GRAD_DIR_NONE, LV_OPA_COVER, 0, LV_BORDER_SIDE_FULL, 0, 0, 0, kAll},
    {"one pixel high with an outline: square, the radius gone",
     {3, 22, 60, 22},
     6,
     LV_GRAD_DIR_NONE,
     LV_OPA_COVER,
     0,
     LV_BORDER_SIDE_FULL,
     0,
     2,
     2,
     kAll},
    {"wide box, radius past half its height",
     {2, 12, 65, 27},
     14,
     LV_GRAD_DIR_HOR,
     LV_OPA_COVER,
     3,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     2,
     1,
     kAll},
    {"tall box, radius past half its width",
     {20, 0, 31, 47},
     9,
     LV_GRAD_DIR_VER,
     LV_OPA_70,
     2,
     LV_BORDER_SIDE_FULL,
     LV_OPA_COVER,
     0,
     0,
     kAll},
    {"soft shadow under a see-through box",
     {14, 12, 48, 34},
     6,
     LV_GRAD_DIR_NONE,
     LV_OPA_30,
     0,
     LV_BORDER_SIDE_FULL,
     0,
     0,
     0,
     kAll,
     12,
     0,
     2,
     3},
    {"wide shadow with spread, clipped",
     {10, 10, 40, 30},
     3,
     LV_GRAD_DIR_NONE,
     LV_OPA_TRANSP,
     0,
     LV_BORDER_SIDE_FULL,
     0,
     0,
     0,
     {0, 0, 30, 25},
     20,
     4,
     0,
     0,
     LV_OPA_60},
    {"sharp shadow from spread alone",
     {20, 14, 44, 30},
     0,
     LV_GRAD_DIR_NONE,
     LV_OPA_50,
     0,
     LV_BORDER_SIDE_FULL,
     0,
     0,
     0,
     kAll,
     0,
     3,
     -4,
     5},
    {"shadow of a wide box, radius past half its height",
     {8, 18, 60, 27},
     9,
     LV_GRAD_DIR_NONE,
     LV_OPA_TRANSP,
     0,
     LV_BORDER_SIDE_FULL,
     0,
     0,
     0,
     kAll,
     6,
     2,
     1,
     2},
    {"narrow shadow on a small circle",
     {25, 20, 34, 29},
     LV_RADIUS_CIRCLE,
     LV_GRAD_DIR_NONE,
     LV_OPA_TRANSP,
     0,
     LV_BORDER_SIDE_FULL,
     0,
     0,
     0,
     kAll,
     3,
     0,
     0,
     0},
};

// Fixed colours for each part, with the case's sizes and opacities.
lv_draw_rect_dsc_t dsc_of(const RectCase &c)
{
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    d.radius = c.radius;
    d.bg_color = lv_color_hex(0xE08040);
    d.bg_opa = c.bg_opa;
    d.bg_grad.dir = c.grad;
    d.bg_grad.stops[0].color = lv_color_hex(0x20C0F0);
    d.bg_grad.stops[1].color = lv_color_hex(0xF02060);
    d.border_width = c.border;
    d.border_side = c.sides;
    d.border_opa = c.border_opa;
    d.border_color = lv_color_hex(0x30F030);
    d.outline_width = c.outline;
    d.outline_pad = c.outline_pad;
    d.outline_color = lv_color_hex(0xF0F0F0);
    d.shadow_width = c.shadow;
    d.shadow_spread = c.spread;
    d.shadow_ofs_x = c.ofs_x;
    d.shadow_ofs_y = c.ofs_y;
    d.shadow_opa = c.shadow_opa;
    d.shadow_color = lv_color_hex(0x102040);
    return d;
}

// Draws the case into a fresh canvas and reports the first pixels that differ
// from the reference (empty when none).
std::string diff_against_reference(const RectCase &c, const lv_draw_rect_dsc_t &d)
{
    // Two canvases with the same backdrop: one is drawn on, the other keeps the colours
    // underneath.
    Canvas cv(kBuf);
    Canvas before(kBuf);
    lv_area_t buf_area = kBuf;
    // The clip comes from the case; every pixel outside it must stay exactly as it was.
    lv_draw_ctx_t ctx{cv.px.data(), &buf_area, &c.clip, nullptr};
    lv_draw_rect(&ctx, &d, &c.rect);
    std::string out;
    int bad = 0;
    for (int y = kBuf.y1; y <= kBuf.y2; y++)
        for (int x = kBuf.x1; x <= kBuf.x2; x++) {
            uint16_t under = before.at(x, y).full;
            bool inside = x >= c.clip.x1 && x <= c.clip.x2 && y >= c.clip.y1 && y <= c.clip.y2;
            uint16_t want = inside ? reference(d, c.rect, x, y, under) : under;
            uint16_t got = cv.at(x, y).full;
            // Inside the clip a one-step difference per channel is allowed; outside it the pixel
            // must be unchanged.
            if (inside ? close(got, want) : got == want) continue;
            // Only the first five misses are spelled out; the rest are counted.
            if (bad++ < 5) {
                char line[96];
                snprintf(line, sizeof(line), " (%d,%d) got %04X want %04X;", x, y, got, want);
                out += line;
            }
        }
    if (bad > 5) out += " and " + std::to_string(bad - 5) + " more";
    return out;
}
} // namespace

TEST(RenderRect, ShapesMatchThePerPixelReference)
{
    lv_init();
    for (const RectCase &c : kCases) {
        SCOPED_TRACE(c.name);
        // An empty string means every pixel matched.
        EXPECT_EQ(diff_against_reference(c, dsc_of(c)), "");
    }
    lv_deinit();
}

TEST(RenderRect, ShapesUnderAMaskMatchTheReference)
{
    // A round mask over the middle: every run, solid ones included, must
    // go through it. A mask keeps the radius it was given, so a wide one
    // must limit it by its height.
    const struct {
        const char *name;
        lv_area_t hole;
        lv_coord_t radius;
    } masks[] = {{"round hole", {8, 6, 52, 40}, 14}, {"wide hole, radius past half its height", {2, 14, 66, 29}, 30}};
    lv_init();
    for (const auto &k : masks) {
        SCOPED_TRACE(k.name);
        lv_draw_mask_radius_param_t mp;
        // Not inverted, so the mask keeps the inside of the hole.
        lv_draw_mask_radius_init(&mp, &k.hole, k.radius, false);
        int16_t id = lv_draw_mask_add(&mp, nullptr);
        for (const RectCase &c : kCases) {
            SCOPED_TRACE(c.name);
            lv_draw_rect_dsc_t d = dsc_of(c);
            Canvas cv(kBuf), before(kBuf);
            lv_area_t buf_area = kBuf;
            lv_draw_ctx_t ctx{cv.px.data(), &buf_area, &c.clip, nullptr};
            lv_draw_rect(&ctx, &d, &c.rect);
            int bad = 0;
            for (int y = kBuf.y1; y <= kBuf.y2; y++)
                for (int x = kBuf.x1; x <= kBuf.x2; x++) {
                    bool inside = x >= c.clip.x1 && x <= c.clip.x2 && y >= c.clip.y1 && y <= c.clip.y2;
                    // Only pixels the mask fully hides or fully keeps are checked; partly covered
                    // edge pixels are skipped.
                    int m = cover(k.hole, k.radius, x, y);
                    uint16_t under = before.at(x, y).full, got = cv.at(x, y).full;
                    // Hidden or outside the clip, the backdrop must be unchanged.
                    if (!inside || m == 0) {
                        bad += got != under;
                    } else if (m == 255) {
                        bad += !close(got, reference(d, c.rect, x, y, under));
                    }
                }
            EXPECT_EQ(bad, 0);
        }
        // Removed only after every case has been drawn under it.
        lv_draw_mask_free_param(lv_draw_mask_remove_id(id));
    }
    // No mask may be left behind.
    EXPECT_EQ(lv_draw_mask_get_cnt(), 0);
    lv_deinit();
}

TEST(RenderRect, SolidRunsOfEveryLengthStopAtTheirEnds)
{
    // Runs are filled in blocks; each length must end exactly where it should.
    lv_init();
    for (int w = 1; w <= 40; w++) {
        for (lv_opa_t opa : {LV_OPA_COVER, LV_OPA_50}) {
            SCOPED_TRACE("width " + std::to_string(w) + " opa " + std::to_string(opa));
            // The start 3 + w % 5 moves each run across five offsets so runs begin at different
            // alignments; width 12, for example, covers x 5..16 on rows 7..9.
            RectCase c{"run",
                       {(lv_coord_t)(3 + w % 5), 7, (lv_coord_t)(3 + w % 5 + w - 1), 9},
                       0,
                       LV_GRAD_DIR_NONE,
                       opa,
                       0,
                       LV_BORDER_SIDE_FULL,
                       0,
                       0,
                       0,
                       kAll};
            lv_draw_rect_dsc_t d = dsc_of(c);
            EXPECT_EQ(diff_against_reference(c, d), "");
        }
    }
    lv_deinit();
}
