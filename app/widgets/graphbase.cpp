/*
 * Shared machinery for the graph widgets: a graph_frame_t holds private copies of two axes, a
 * square plot rectangle fitted to the object's size, and a repaint timer. graph_frame_init copies
 * the axes; graph_frame_layout measures the labels, fits the plot and places every grid record in
 * pixels; graph_x and graph_y with their inverses convert between axis values and plot pixels.
 * Drawing runs frame, curve, then handles, translating object-relative coordinates to the screen.
 * graph_start creates the timer that graph_schedule resumes for one repaint, and graph_destroy
 * frees axes and timer together.
 */
#include "widgets/graphbase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "widgets/palette.h"
#include "base/ui.h"
#include "widgets/widget.h"

namespace {

// Allocates at least one record, so an empty axis still yields a non-null pointer, which
// graph_frame_init would otherwise read as out of memory. The count is n only when allocation
// succeeds, and each copied label has its last byte zeroed so it is terminated.
eqview_grid_t *copy_axis(const eqview_grid_t *src, uint32_t n, int32_t *count)
{
    auto *g = static_cast<eqview_grid_t *>(lv_mem_alloc(sizeof(eqview_grid_t) * std::max<uint32_t>(n, 1)));
    *count = g ? static_cast<int32_t>(n) : 0;
    for (uint32_t i = 0; g && i < n; ++i) {
        g[i] = src[i];
        g[i].label[sizeof g[i].label - 1] = 0;
    }
    return g;
}

// Each record's pixel offset is proportional to its value between min and max, rounded to nearest.
// The last of two or more is pinned to size past the first so rounding cannot leave the final grid
// line short; e.g. size 200 over 0..5000 puts 625 at 25 and 5000 at 200.
void positions(eqview_grid_t *g, int32_t n, double min, double max, int32_t size)
{
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0 && i == n - 1)
            g[i].pos = size + g[0].pos;
        else
            g[i].pos = max != min ? static_cast<int32_t>(std::lround(size * (g[i].value - min) / (max - min))) : 0;
    }
}

void line(lv_draw_ctx_t *ctx, uint16_t colour, lv_coord_t x1, lv_coord_t y1, lv_coord_t x2, lv_coord_t y2)
{
    lv_draw_line_dsc_t d;
    lv_draw_line_dsc_init(&d);
    d.color = ui_rgb565(colour);
    d.width = 1;
    d.opa = LV_OPA_COVER;
    lv_point_t a = {x1, y1}, b = {x2, y2};
    lv_draw_line(ctx, &d, &a, &b);
}

// Pausing itself after one invalidate means each graph_schedule gives a single repaint on the
// timer's next run.
void repaint_cb(lv_timer_t *t)
{
    lv_obj_invalidate(static_cast<lv_obj_t *>(t->user_data));
    lv_timer_pause(t);
}

} // namespace

bool graph_frame_init(graph_frame_t *f, const eqview_grid_t *xs, uint32_t nx, const eqview_grid_t *def_x, uint32_t def_nx,
                      const eqview_grid_t *ys, uint32_t ny, const eqview_grid_t *def_y, uint32_t def_ny)
{
    if (!xs || !nx) {
        xs = def_x;
        nx = def_nx;
    }
    if (!ys || !ny) {
        ys = def_y;
        ny = def_ny;
    }
    f->x = copy_axis(xs, nx, &f->nx);
    f->y = copy_axis(ys, ny, &f->ny);
    std::fill(std::begin(f->margin), std::end(f->margin), 2);
    // False if either copy failed; the other may still be allocated and is released by
    // graph_frame_free.
    return f->x && f->y;
}

void graph_frame_free(graph_frame_t *f)
{
    lv_mem_free(f->x);
    lv_mem_free(f->y);
    f->x = f->y = nullptr;
    f->nx = f->ny = 0;
}

// The timer is created running with the object as user data, so its first run about 100 ms later
// repaints once and pauses it.
void graph_start(lv_obj_t *obj, graph_frame_t *f) { f->timer = lv_timer_create(repaint_cb, 100, obj); }

void graph_schedule(graph_frame_t *f) { lv_timer_resume(f->timer); }

void graph_destroy(graph_frame_t *f)
{
    graph_frame_free(f);
    // The null check covers a graph whose graph_start never ran; nulling afterwards makes the
    // event callback ignore later events.
    if (f->timer) lv_timer_del(f->timer);
    f->timer = nullptr;
}

int16_t graph_px(double v)
{
    // Only NaN compares unequal to itself. Other values are clamped to the int16 range and the
    // cast drops the fraction, e.g. 40000.0 gives 32767 and -3.7 gives -3.
    if (!(v == v)) return 0;
    return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

void graph_frame_layout(lv_obj_t *obj, graph_frame_t *f, int32_t w, int32_t h, const char *sample, bool half_bottom)
{
    if (f->compact) {
        f->label_w = f->label_h = f->label_gap = 0;
    } else {
        lv_point_t size;
        lv_txt_get_size(&size, sample, lv_obj_get_style_text_font(obj, LV_PART_MAIN), 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
        f->label_w = size.x;
        f->label_h = size.y;
        f->label_gap = 4;
    }
    int32_t bottom = f->label_h;
    // Only half a label is reserved below when no x record has text, as with the gate graph's
    // default time axis.
    if (half_bottom) {
        bool any = false;
        for (int32_t i = 0; i < f->nx; ++i) any = any || f->x[i].label[0];
        if (!any) bottom = f->label_h / 2;
    }
    std::fill(std::begin(f->offset), std::end(f->offset), 0);
    // The plot starts after left margin, label column and gap; the top keeps half a label so the
    // top y label, centred on its grid line, fits, and the right keeps half a label for the last x
    // label.
    int32_t px = f->margin[0] + f->label_w + f->label_gap;
    int32_t py = f->margin[1] + f->label_h / 2;
    int32_t pw = std::max<int32_t>(0, w - (f->label_h / 2 + f->margin[2] + px));
    int32_t ph = std::max<int32_t>(0, h - (py + bottom + f->margin[3]));
    // The longer side is cut to the shorter and the freed space split, floor half before, rest
    // after, recorded in offset. E.g. w 320, h 240, labels 30 × 16, margins 2, gap 4: px 36, py
    // 10, pw 274, ph 212, freed 62, so px becomes 67 and both sides are 212.
    if (pw > ph) {
        int32_t freed = pw - ph;
        f->offset[0] = static_cast<int16_t>(freed / 2);
        f->offset[2] = static_cast<int16_t>(freed - freed / 2);
        px += freed / 2;
        pw = ph;
    } else if (ph > pw) {
        int32_t freed = ph - pw;
        f->offset[1] = static_cast<int16_t>(freed / 2);
        f->offset[3] = static_cast<int16_t>(freed - freed / 2);
        py += freed / 2;
        ph = pw;
    }
    f->plot_x = static_cast<int16_t>(px);
    f->plot_y = static_cast<int16_t>(py);
    f->plot_w = static_cast<int16_t>(pw);
    f->plot_h = static_cast<int16_t>(ph);
    // Ranges come from the first and last records; an empty axis keeps the previous range.
    if (f->nx) {
        f->xmin = f->x[0].value;
        f->xmax = f->x[f->nx - 1].value;
    }
    if (f->ny) {
        f->ymin = f->y[0].value;
        f->ymax = f->y[f->ny - 1].value;
    }
    positions(f->x, f->nx, f->xmin, f->xmax, pw);
    positions(f->y, f->ny, f->ymin, f->ymax, ph);
    lv_obj_invalidate(obj);
}

double graph_x(const graph_frame_t *f, double v)
{
    return f->xmax != f->xmin ? f->plot_w * (v - f->xmin) / (f->xmax - f->xmin) : 0.0;
}

// Measured upward from the plot's bottom row; callers subtract it from plot_y + plot_h.
double graph_y(const graph_frame_t *f, double v)
{
    return f->ymax != f->ymin ? f->plot_h * (v - f->ymin) / (f->ymax - f->ymin) : 0.0;
}

double graph_x_value(const graph_frame_t *f, int32_t px)
{
    return f->plot_w > 0 ? f->xmin + (px - f->plot_x) * (f->xmax - f->xmin) / f->plot_w : f->xmin;
}

// Inverse of graph_y: the bottom row gives ymin and plot_y gives ymax.
double graph_y_value(const graph_frame_t *f, int32_t py)
{
    return f->plot_h > 0 ? f->ymin + (f->plot_y + f->plot_h - py) * (f->ymax - f->ymin) / f->plot_h : f->ymin;
}

void graph_draw_frame(lv_draw_ctx_t *ctx, lv_obj_t *obj, const graph_frame_t *f)
{
    lv_coord_t ox = obj->coords.x1, oy = obj->coords.y1;
    if (!f->compact) {
        lv_draw_label_dsc_t d;
        lv_draw_label_dsc_init(&d);
        lv_obj_init_draw_label_dsc(obj, LV_PART_CUSTOM_FIRST, &d);
        d.color = ui_rgb565(pal::white);
        // The label start includes offset[0] so labels follow the plot when squaring shifted it
        // right.
        const eqview_text_frame_t t = {f->x,       f->y,       f->nx,     f->ny,     f->offset[0] + f->margin[0],
                                       f->label_w, f->label_h, f->plot_x, f->plot_y, f->plot_h};
        eqview_draw_axis_texts(ctx, obj, &d, &t);
    }
    for (int32_t i = 0; i < f->nx; ++i) {
        bool edge = i == 0 || i == f->nx - 1;
        auto x = static_cast<lv_coord_t>(ox + f->plot_x + f->x[i].pos);
        line(ctx, edge ? pal::graph_edge : pal::graph_grid, x, static_cast<lv_coord_t>(oy + f->plot_y), x,
             static_cast<lv_coord_t>(oy + f->plot_y + f->plot_h));
    }
    for (int32_t i = 0; i < f->ny; ++i) {
        auto y = static_cast<lv_coord_t>(oy + f->plot_y + f->y[i].pos);
        bool last = i > 0 && i == f->ny - 1;
        int32_t x1 = ox + f->plot_x + (last ? 0 : 1), x2 = ox + f->plot_x + f->plot_w + (last ? 1 : 0);
        line(ctx, i == 0 || last ? pal::graph_edge : pal::graph_grid, static_cast<lv_coord_t>(x1), y, static_cast<lv_coord_t>(x2),
             y);
    }
}

void graph_draw_curve(lv_draw_ctx_t *ctx, lv_obj_t *obj, const lv_point_t *pts, int n, bool enabled, const lv_area_t *clip)
{
    // The clip is translated to the screen and intersected with the pass's clip; with no overlap
    // nothing is drawn. The pass's clip is swapped for the intersection and restored at the end so
    // later drawing is not confined to it.
    lv_area_t c = *clip, area;
    ui_area_translate(obj, &c);
    if (!_lv_area_intersect(&area, &c, ctx->clip_area)) return;
    const lv_area_t *saved = ctx->clip_area;
    ctx->clip_area = &area;
    lv_color_t colour = lv_obj_get_style_bg_color(obj, LV_PART_INDICATOR);
    lv_coord_t ox = obj->coords.x1, oy = obj->coords.y1;
    for (int k = 0; k + 1 < n; ++k) {
        lv_point_t a = {static_cast<lv_coord_t>(ox + pts[k].x), static_cast<lv_coord_t>(oy + pts[k].y)};
        lv_point_t b = {static_cast<lv_coord_t>(ox + pts[k + 1].x), static_cast<lv_coord_t>(oy + pts[k + 1].y)};
        if (enabled) {
            lv_draw_line_dsc_t d;
            lv_draw_line_dsc_init(&d);
            d.color = colour;
            d.width = 1;
            d.opa = LV_OPA_COVER;
            lv_draw_line(ctx, &d, &a, &b);
        }
        // Only rightward segments are filled; a vertical or backward one has no area under it.
        if (b.x <= a.x) continue;
        lv_draw_mask_line_param_t m;
        // The line mask keeps pixels below the segment, so the rectangle from its higher end down
        // to the object's bottom is painted only under the line. Stopping at b.x - 1 keeps
        // neighbouring segments from filling the shared column twice; the mask is removed each
        // time so it cannot reach the next segment.
        lv_draw_mask_line_points_init(&m, a.x, a.y, b.x, b.y, LV_DRAW_MASK_LINE_SIDE_BOTTOM);
        int16_t id = lv_draw_mask_add(&m, nullptr);
        lv_draw_rect_dsc_t rd;
        lv_draw_rect_dsc_init(&rd);
        rd.bg_color = colour;
        rd.bg_opa = enabled ? LV_OPA_60 : LV_OPA_30;
        rd.border_width = 0;
        rd.radius = 0;
        lv_area_t under = {a.x, std::min(a.y, b.y), static_cast<lv_coord_t>(b.x - 1), obj->coords.y2};
        lv_draw_rect(ctx, &rd, &under);
        lv_draw_mask_free_param(&m);
        lv_draw_mask_remove_id(id);
    }
    ctx->clip_area = saved;
}

void graph_draw_handles(lv_draw_ctx_t *ctx, lv_obj_t *obj, const graph_frame_t *f, const lv_point_t *pts,
                        const char *const *letters, int n, bool enabled)
{
    if (f->compact) return;
    int32_t half = f->label_h / 2;
    // The plot grown by half a label on each side, so handles sitting on the plot's edges are
    // drawn whole.
    lv_area_t c = {static_cast<lv_coord_t>(f->plot_x - half), static_cast<lv_coord_t>(f->plot_y - half),
                   static_cast<lv_coord_t>(f->plot_x + f->plot_w + half + 1),
                   static_cast<lv_coord_t>(f->plot_y + f->plot_h + half + 1)};
    ui_area_translate(obj, &c);
    lv_area_t area;
    if (!_lv_area_intersect(&area, &c, ctx->clip_area)) return;
    const lv_area_t *saved = ctx->clip_area;
    ctx->clip_area = &area;
    lv_draw_rect_dsc_t rd;
    lv_draw_rect_dsc_init(&rd);
    rd.radius = LV_RADIUS_CIRCLE;
    rd.bg_color = ui_rgb565(pal::black);
    rd.bg_opa = LV_OPA_COVER;
    rd.border_width = 1;
    rd.border_opa = LV_OPA_COVER;
    rd.border_color = lv_palette_main(enabled ? LV_PALETTE_ORANGE : LV_PALETTE_GREY);
    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    lv_obj_init_draw_label_dsc(obj, LV_PART_CUSTOM_FIRST, &ld);
    ld.color = ui_rgb565(pal::white);
    ld.align = LV_TEXT_ALIGN_CENTER;
    // The side is label_h rounded down to even, so the square spans the point ± half inclusive;
    // e.g. label_h 15 gives half 7, side 14, 15 pixels centred on the point.
    int32_t side = f->label_h & ~1;
    for (int i = 0; i < n; ++i) {
        if (!letters[i]) continue;
        lv_area_t sq = {static_cast<lv_coord_t>(pts[i].x - half), static_cast<lv_coord_t>(pts[i].y - half),
                        static_cast<lv_coord_t>(pts[i].x - half + side), static_cast<lv_coord_t>(pts[i].y - half + side)};
        ui_area_translate(obj, &sq);
        lv_draw_rect(ctx, &rd, &sq);
        ui_draw_label_vcenter(ctx, &ld, &sq, letters[i], nullptr);
    }
    ctx->clip_area = saved;
}

bool graph_hit(const graph_frame_t *f, lv_point_t p, int32_t x, int32_t y)
{
    int32_t x1 = p.x - f->label_h / 2, y1 = p.y - f->label_h / 2, side = f->label_h & ~1;
    // The same square as drawn, inclusive on all sides, in object-relative coordinates.
    return x >= x1 && x <= x1 + side && y >= y1 && y <= y1 + side;
}

void graph_pointer(lv_obj_t *obj, int32_t *x, int32_t *y)
{
    lv_point_t p = {0, 0};
    // With no active input device the point stays at the screen origin, giving coordinates left of
    // and above the object.
    if (lv_indev_t *in = lv_indev_get_act()) lv_indev_get_point(in, &p);
    *x = p.x - obj->coords.x1;
    *y = p.y - obj->coords.y1;
}

void graph_style(lv_obj_t *obj)
{
    lv_obj_set_style_pad_all(obj, 0, 0);
    lv_obj_set_style_bg_color(obj, ui_rgb565(pal::black), 0);
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    lv_obj_set_style_radius(obj, 3, 0);
    // The indicator colour is the curve and fill colour graph_draw_curve reads.
    lv_obj_set_style_bg_color(obj, lv_palette_main(LV_PALETTE_LIGHT_BLUE), LV_PART_INDICATOR);
    lv_obj_set_size(obj, 320, 240);
}
