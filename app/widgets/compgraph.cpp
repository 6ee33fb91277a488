/*
 * Draws a compressor transfer curve as three points on a shared graph frame: a start at the first
 * x-axis value, the threshold point, and an end at the last x-axis value. The last two carry
 * handles. update_points turns threshold, ratio and gain into those pixel points, and must run
 * after any change to them or to the frame's layout. While enabled, pressing near the threshold
 * handle drags the threshold sideways, and pressing near the end handle drags the ratio. Each drag
 * move sends LV_EVENT_VALUE_CHANGED, and scrolling is switched off for the drag and restored on
 * release. Setters change a value, recompute the points and redraw.
 */
#include "widgets/compgraph.h"

#include <algorithm>
#include <cmath>

const eqview_grid_t compgraph_default_axis[6] = {{-80, "-80", 0}, {-60, "-60", 0}, {-40, "-40", 0},
                                                 {-20, "-20", 0}, {0, "0", 0},     {20, "20", 0}};

namespace {

// Below the threshold, the curve runs along the line through (-10, gain-10) and (0, gain) in
// pixels, which is a unit dB slope offset by gain. Above it, the rise is the horizontal pixel
// distance divided by ratio, and a ratio of zero or less counts as 1. Example with equal
// dB-per-pixel axes from -80 to 20: threshold -20, ratio 2 and gain 0 give points at -80/-80,
// -20/-20 and 20/0.
void update_points(compgraph_t *g)
{
    const graph_frame_t *f = &g->f;
    double x10 = graph_x(f, -10), y10 = graph_y(f, g->gain - 10);
    double dx = graph_x(f, 0) - x10;
    // A zero-width step would divide by zero, so a slope of 1 is used then.
    double slope = dx != 0 ? (graph_y(f, g->gain) - y10) / dx : 1.0;
    double xs = graph_x(f, f->nx ? f->x[0].value : 0);
    double ys = y10 + slope * (xs - x10);
    double xt = graph_x(f, g->threshold);
    double yt = y10 + slope * (xt - x10);
    double xr = graph_x(f, f->nx ? f->x[f->nx - 1].value : 0);
    double ratio = g->ratio > 0 ? g->ratio : 1.0;
    double yr = yt + (xr - xt) / ratio;
    const double xy[3][2] = {{xs, ys}, {xt, yt}, {xr, yr}};
    for (int i = 0; i < 3; ++i) {
        g->pts[i].x = graph_px(f->plot_x + std::round(xy[i][0]));
        // graph_y counts up from the plot's bottom, so y is flipped into screen rows.
        g->pts[i].y = graph_px(f->plot_y + f->plot_h - std::round(xy[i][1]));
    }
}

void layout(lv_obj_t *obj, compgraph_t *g, int32_t w, int32_t h) { graph_frame_layout(obj, &g->f, w, h, "888", false); }

void draw(lv_event_t *e, lv_obj_t *obj, compgraph_t *g)
{
    lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
    const graph_frame_t *f = &g->f;
    graph_draw_frame(ctx, obj, f);
    // The clip sits one pixel inside the plot's top, left and bottom edges, so the curve is cut
    // there.
    lv_area_t clip = {static_cast<lv_coord_t>(f->plot_x + 1), static_cast<lv_coord_t>(f->plot_y + 1),
                      static_cast<lv_coord_t>(f->plot_x + f->plot_w), static_cast<lv_coord_t>(f->plot_y + f->plot_h - 1)};
    graph_draw_curve(ctx, obj, g->pts, 3, g->enabled, &clip);
    // The start point gets no letter; T marks the threshold handle and R the ratio handle.
    static const char *const letters[3] = {nullptr, "T", "R"};
    graph_draw_handles(ctx, obj, f, g->pts, letters, 3, g->enabled);
}

void pressed(lv_obj_t *obj, compgraph_t *g)
{
    int32_t x, y;
    graph_pointer(obj, &x, &y);
    // The threshold handle is tested first, so where both handles overlap, a press picks the
    // threshold. A press on neither leaves drag_mode at 0.
    if (graph_hit(&g->f, g->pts[1], x, y))
        g->drag_mode = 1;
    else if (graph_hit(&g->f, g->pts[2], x, y))
        g->drag_mode = 2;
    lv_obj_invalidate(obj);
    if (g->drag_mode) {
        graph_schedule(&g->f);
        // With scroll chaining and scrolling off, the drag moves the handle instead of scrolling
        // the graph or its parents.
        lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLL_CHAIN);
        lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    }
}

void pressing(lv_obj_t *obj, compgraph_t *g)
{
    const graph_frame_t *f = &g->f;
    int32_t x, y;
    graph_pointer(obj, &x, &y);
    // The pointer is held inside the plot, with y at least one row below the top edge.
    x = std::clamp<int32_t>(x, f->plot_x, f->plot_x + f->plot_w);
    if (y <= f->plot_y)
        y = f->plot_y + 1;
    else if (y > f->plot_y + f->plot_h)
        y = f->plot_y + f->plot_h;
    if (g->drag_mode == 1) {
        double t = graph_x_value(f, x);
        // The threshold changes only when its value truncated to tenths changes: -20.04 and -20.08
        // both give -200, so that move is skipped.
        if (std::trunc(10 * t) != std::trunc(10 * g->threshold)) {
            g->threshold = t;
            update_points(g);
        }
    } else if (g->drag_mode == 2) {
        // Keeps the pointer at least one row above the threshold point, so dy is never zero or
        // negative.
        if (y >= g->pts[1].y) y = g->pts[1].y - 1;
        double last = f->nx ? f->x[f->nx - 1].value : 0;
        int32_t dx = f->plot_x + static_cast<int32_t>(std::trunc(graph_x(f, last))) - g->pts[1].x;
        int32_t dy = g->pts[1].y - y;
        // The ratio is the horizontal pixels from the threshold point to the axis end, over the
        // vertical pixels dragged above the threshold, truncated to hundredths: dx 100 and dy 40
        // give 2.50. Values under 1 become 1.
        float r = static_cast<float>(dx) / static_cast<float>(dy);
        r = std::trunc(r * 100.0f) / 100.0f;
        if (r < 1.0f)
            r = 1.0f;
        else if (r > 40.0f)
            r = 60.0f;
        if (std::trunc(100.0 * r) != std::trunc(100 * g->ratio)) {
            g->ratio = r;
            update_points(g);
        }
    }
    if (lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr) == LV_RES_OK) // the handler may have deleted the graph
        graph_schedule(&g->f);
}

void compgraph_destructor(const lv_obj_class_t *, lv_obj_t *obj) { graph_destroy(&compgraph_state(obj)->f); }

void compgraph_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&compgraph_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_current_target(e);
    compgraph_t *g = compgraph_state(obj);
    // Events bubbled up from children, and every event while the frame has no timer, stop after
    // the base class.
    if (lv_event_get_target(e) != obj || !g->f.timer) return;
    switch (lv_event_get_code(e)) {
    case LV_EVENT_SIZE_CHANGED:
        layout(obj, g, lv_obj_get_width(obj), lv_obj_get_height(obj));
        update_points(g);
        break;
    case LV_EVENT_DRAW_POST_END:
        draw(e, obj, g);
        break;
    case LV_EVENT_PRESSED:
        if (g->enabled) pressed(obj, g);
        break;
    case LV_EVENT_PRESSING:
        if (g->enabled && g->drag_mode) pressing(obj, g);
        break;
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST: // else the next press anywhere drags the point
        if (!g->enabled) break;
        g->drag_mode = 0;
        lv_obj_invalidate(obj);
        lv_obj_add_flag(obj, LV_OBJ_FLAG_SCROLL_CHAIN);
        lv_obj_add_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
        break;
    default:
        break;
    }
}

} // namespace

const lv_obj_class_t compgraph_class = {
    .base_class = &lv_obj_class,
    .destructor_cb = compgraph_destructor,
    .user_data = WIDGET_CLASS_NAME("compgraph"),
    .event_cb = compgraph_event_cb,
    .instance_size = sizeof(compgraph_t),
};

WIDGET_THEME_CB(compgraph)

compgraph_t *compgraph_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<compgraph_t>(obj, &compgraph_class, at); }

lv_obj_t *compgraph_create(lv_obj_t *parent, const eqview_grid_t *xs, uint32_t nx, const eqview_grid_t *ys, uint32_t ny)
{
    auto *g = graph_new<compgraph_t>(&compgraph_class, compgraph_theme_cb, parent, xs, nx, compgraph_default_axis, 6, ys, ny,
                                     compgraph_default_axis, 6);
    if (!g) return nullptr;
    lv_obj_t *obj = &g->obj;
    // Lays out at 320 x 240 before the real size is known; the next LV_EVENT_SIZE_CHANGED lays it
    // out again.
    layout(obj, g, 320, 240);
    g->threshold = -20.0;
    g->ratio = 2.0;
    g->gain = 0;
    graph_start(obj, &g->f);
    // Points are computed after graph_start, once threshold, ratio and gain hold their starting
    // values of -20 dB, 2 and 0 dB.
    update_points(g);
    return obj;
}

void compgraph_set_compact(lv_obj_t *graph, bool on)
{
    if (compgraph_t *g = compgraph_state(graph)) {
        g->f.compact = on;
        // Lays out again at the current size so the compact flag takes effect.
        layout(graph, g, lv_obj_get_width(graph), lv_obj_get_height(graph));
    }
}

void compgraph_set_enabled(lv_obj_t *graph, bool on)
{
    if (compgraph_t *g = compgraph_state(graph)) {
        g->enabled = on;
        lv_obj_invalidate(graph);
    }
}

// Shared by the three setters through a pointer to member; a failed state lookup leaves the graph
// untouched.
static void set_value(lv_obj_t *graph, double compgraph_t::*field, double v)
{
    if (compgraph_t *g = compgraph_state(graph)) {
        g->*field = v;
        update_points(g);
        lv_obj_invalidate(graph);
    }
}

void compgraph_set_threshold(lv_obj_t *graph, double db) { set_value(graph, &compgraph_t::threshold, db); }

void compgraph_set_ratio(lv_obj_t *graph, double ratio) { set_value(graph, &compgraph_t::ratio, ratio); }

void compgraph_set_gain(lv_obj_t *graph, double db) { set_value(graph, &compgraph_t::gain, db); }

double compgraph_threshold(lv_obj_t *graph)
{
    compgraph_t *g = compgraph_state(graph);
    // Returns 0.0 when the lookup gives no record.
    return g ? g->threshold : 0.0;
}

double compgraph_ratio(lv_obj_t *graph)
{
    compgraph_t *g = compgraph_state(graph);
    return g ? g->ratio : 0.0;
}
