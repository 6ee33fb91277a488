/*
 * Draws a gate envelope as four points (start, attack end, hold end, release end) over a time and
 * level frame, and lets the user drag three of them. gategraph_create copies the axes through
 * graph_new, lays out at 320 × 240, sets the default values and only then calls graph_start;
 * before that the event callback ignores everything. Each setter or drag step stores a double
 * field, recomputes pts through update_points and redraws. A press picks the drag mode, each
 * PRESSING step turns the clamped pointer into values, and release or press-lost clears the mode.
 */
#include "widgets/gategraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

const eqview_grid_t gategraph_default_levels[9] = {{-80, "-80", 0}, {-70, "-70", 0}, {-60, "-60", 0},
                                                   {-50, "-50", 0}, {-40, "-40", 0}, {-30, "-30", 0},
                                                   {-20, "-20", 0}, {-10, "-10", 0}, {0, "0", 0}};

namespace {

int32_t trunc_px(double v) { return graph_px(std::trunc(v)); }

// Attack is placed at time 10 × attack on the threshold row. Hold end and release end are each
// found by turning the previous point's truncated column back into a time and adding hold or
// release, so rounding adds up along the chain. graph_y counts up from the bottom, so it is
// subtracted from the bottom row.
void update_points(gategraph_t *g)
{
    const graph_frame_t *f = &g->f;
    int32_t bottom = f->plot_y + f->plot_h;
    int32_t level = bottom - trunc_px(graph_y(f, g->threshold));
    int32_t xd = f->plot_x + trunc_px(graph_x(f, 10 * g->attack));
    int32_t xt = f->plot_x + trunc_px(graph_x(f, graph_x_value(f, xd) + g->hold));
    int32_t xr = f->plot_x + trunc_px(graph_x(f, graph_x_value(f, xt) + g->release));
    const int32_t xy[4][2] = {{f->plot_x, bottom}, {xd, level}, {xt, level}, {xr, bottom}};
    for (int i = 0; i < 4; ++i) g->pts[i] = {graph_px(xy[i][0]), graph_px(xy[i][1])};
}

void layout(lv_obj_t *obj, gategraph_t *g, int32_t w, int32_t h) { graph_frame_layout(obj, &g->f, w, h, "8888", true); }

void draw(lv_event_t *e, lv_obj_t *obj, gategraph_t *g)
{
    lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
    const graph_frame_t *f = &g->f;
    graph_draw_frame(ctx, obj, f);
    lv_area_t clip = {f->plot_x, static_cast<lv_coord_t>(f->plot_y + 1), static_cast<lv_coord_t>(f->plot_x + f->plot_w - 1),
                      static_cast<lv_coord_t>(f->plot_y + f->plot_h - 1)};
    graph_draw_curve(ctx, obj, g->pts, 4, g->enabled, &clip);
    // Only the attack and hold ends get a drawn handle; the start and release end have null
    // letters.
    static const char *const letters[4] = {nullptr, "D", "T", nullptr};
    graph_draw_handles(ctx, obj, f, g->pts, letters, 4, g->enabled);
}

// Takes the first of points 1 to 3 whose handle square holds the pointer; the release end is
// tested though no handle is drawn there. With no hit, drag_mode stays 0, so PRESSING does
// nothing.
void pressed(lv_obj_t *obj, gategraph_t *g)
{
    int32_t x, y;
    graph_pointer(obj, &x, &y);
    for (int i = 1; i <= 3; ++i)
        if (graph_hit(&g->f, g->pts[i], x, y)) {
            g->drag_mode = i;
            break;
        }
    graph_schedule(&g->f);
    lv_obj_invalidate(obj);
}

void pressing(lv_obj_t *obj, gategraph_t *g)
{
    const graph_frame_t *f = &g->f;
    int32_t x, y;
    graph_pointer(obj, &x, &y);
    // The upper bound is kept at least plot_x, so a zero-width plot never gives clamp a maximum
    // below its minimum.
    x = std::clamp<int32_t>(x, f->plot_x, std::max<int32_t>(f->plot_x, f->plot_x + f->plot_w - 1));
    y = std::clamp<int32_t>(y, f->plot_y, f->plot_y + f->plot_h);
    double t = graph_x_value(f, x), level = graph_y_value(f, y);
    switch (g->drag_mode) {
    case 1:
        // Dividing by 10 undoes the scaling in update_points; the hold end follows because its
        // column comes from the attack end.
        g->attack = t / 10;
        g->threshold = level;
        break;
    case 2:
        g->threshold = level;
        // Measured from the previous point's current column and kept at least 2, so dragging left
        // of that point cannot give a zero or negative span.
        g->hold = std::max(2.0, t - graph_x_value(f, g->pts[1].x));
        break;
    case 3:
        g->release = std::max(2.0, t - graph_x_value(f, g->pts[2].x));
        break;
    default:
        return;
    }
    update_points(g);
    // A VALUE_CHANGED handler may delete the object, so the frame is touched only when the send
    // reports it still valid.
    if (lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr) == LV_RES_OK) graph_schedule(&g->f);
}

void gategraph_destructor(const lv_obj_class_t *, lv_obj_t *obj) { graph_destroy(&gategraph_state(obj)->f); }

void gategraph_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&gategraph_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_current_target(e);
    gategraph_t *g = gategraph_state(obj);
    // Ignores events bubbled from children, and every event while the timer is null (before
    // graph_start or after graph_destroy).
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
        pressed(obj, g);
        break;
    case LV_EVENT_PRESSING:
        pressing(obj, g);
        break;
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST: // else the next press anywhere drags the point
        g->drag_mode = 0;
        lv_obj_invalidate(obj);
        break;
    default:
        break;
    }
}

template <typename T> void set_value(lv_obj_t *graph, double gategraph_t::*field, T v)
{
    if (gategraph_t *g = gategraph_state(graph)) {
        g->*field = static_cast<double>(v);
        update_points(g);
        lv_obj_invalidate(graph);
    }
}

// Rounds half away from zero and clamps into the int32 range before the cast, so a huge double
// cannot overflow it; e.g. 79.5 gives 80. A null state gives 0.
int32_t rounded(lv_obj_t *graph, double gategraph_t::*field)
{
    gategraph_t *g = gategraph_state(graph);
    if (!g) return 0;
    return static_cast<int32_t>(std::clamp(std::round(g->*field), -2147483648.0, 2147483647.0));
}

} // namespace

const lv_obj_class_t gategraph_class = {
    .base_class = &lv_obj_class,
    .destructor_cb = gategraph_destructor,
    .user_data = WIDGET_CLASS_NAME("gategraph"),
    .event_cb = gategraph_event_cb,
    .instance_size = sizeof(gategraph_t),
};

WIDGET_THEME_CB(gategraph)

gategraph_t *gategraph_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<gategraph_t>(obj, &gategraph_class, at); }

lv_obj_t *gategraph_create(lv_obj_t *parent, const eqview_grid_t *xs, uint32_t nx, const eqview_grid_t *ys, uint32_t ny)
{
    if (!ys || !ny) {
        ys = gategraph_default_levels;
        ny = 9;
    }
    // Default time records: ny of them at 5000 × i / (ny - 1) in integer arithmetic with empty
    // labels, e.g. nine levels give 0, 625, 1250 … 5000. The vector need only live until graph_new
    // copies it.
    std::vector<eqview_grid_t> times;
    if (!xs || !nx) {
        for (uint32_t i = 0; i < ny; ++i)
            times.push_back(
                {ny > 1 ? static_cast<double>(5000 * static_cast<int32_t>(i) / static_cast<int32_t>(ny - 1)) : 0.0, "", 0});
        xs = times.data();
        nx = ny;
    }
    auto *g = graph_new<gategraph_t>(&gategraph_class, gategraph_theme_cb, parent, xs, nx, xs, nx, ys, ny, ys, ny);
    if (!g) return nullptr;
    lv_obj_t *obj = &g->obj;
    // Layout must come before update_points, which reads the plot size and axis ranges; 320 × 240
    // matches the size graph_style sets.
    layout(obj, g, 320, 240);
    g->threshold = -40;
    g->attack = 80;
    g->hold = 1000;
    g->release = 1500;
    graph_start(obj, &g->f);
    update_points(g);
    return obj;
}

void gategraph_set_compact(lv_obj_t *graph, bool on)
{
    if (gategraph_t *g = gategraph_state(graph)) {
        g->f.compact = on;
        layout(graph, g, lv_obj_get_width(graph), lv_obj_get_height(graph));
    }
}

void gategraph_set_threshold(lv_obj_t *graph, float db) { set_value(graph, &gategraph_t::threshold, db); }

void gategraph_set_attack(lv_obj_t *graph, int32_t v) { set_value(graph, &gategraph_t::attack, v); }

void gategraph_set_hold(lv_obj_t *graph, int32_t v) { set_value(graph, &gategraph_t::hold, v); }

void gategraph_set_release(lv_obj_t *graph, int32_t v) { set_value(graph, &gategraph_t::release, v); }

float gategraph_threshold(lv_obj_t *graph)
{
    gategraph_t *g = gategraph_state(graph);
    return g ? static_cast<float>(g->threshold) : 0.0f;
}

int32_t gategraph_attack(lv_obj_t *graph) { return rounded(graph, &gategraph_t::attack); }

int32_t gategraph_hold(lv_obj_t *graph) { return rounded(graph, &gategraph_t::hold); }

int32_t gategraph_release(lv_obj_t *graph) { return rounded(graph, &gategraph_t::release); }
