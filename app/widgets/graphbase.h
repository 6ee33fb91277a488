// What the compressor and gate graphs share: the axes, the square plot, the
// labels and grid, the filled curve and the round handles.
#pragma once

#include <cstdint>

#include "widgets/eqview.h"
#include "widgets/widget.h"
#include "lvgl.h"

struct graph_frame_t {
    uint8_t compact;
    eqview_grid_t *x, *y;
    int32_t nx, ny;
    int16_t margin[4]; // left, top, right, bottom
    int16_t offset[4]; // space added to make the plot square
    int16_t label_w, label_h, label_gap;
    int16_t plot_x, plot_y, plot_w, plot_h;
    double xmin, xmax, ymin, ymax;
    lv_timer_t *timer; // repaints once, shortly after a drag step
};

// Copies the axes (null or empty: the defaults); false when out of memory.
bool graph_frame_init(graph_frame_t *f, const eqview_grid_t *xs, uint32_t nx, const eqview_grid_t *def_x, uint32_t def_nx,
                      const eqview_grid_t *ys, uint32_t ny, const eqview_grid_t *def_y, uint32_t def_ny);
void graph_frame_free(graph_frame_t *f);
// The look both graphs start with.
void graph_style(lv_obj_t *obj);

// A styled graph of class cls, enabled, with the axes copied; its record G
// begins with lv_obj_t obj, then a graph_frame_t f among its fields. Null
// when out of memory. The caller lays it out and fills it, then calls
// graph_start.
template <typename G>
G *graph_new(const lv_obj_class_t *cls, lv_theme_apply_cb_t theme_cb, lv_obj_t *parent, const eqview_grid_t *xs, uint32_t nx,
             const eqview_grid_t *def_x, uint32_t def_nx, const eqview_grid_t *ys, uint32_t ny, const eqview_grid_t *def_y,
             uint32_t def_ny)
{
    lv_obj_t *obj = widget_create(cls, parent, theme_cb);
    if (!obj) return nullptr;
    G *g = widget_state<G>(obj, cls);
    graph_style(obj);
    g->enabled = 1;
    if (!graph_frame_init(&g->f, xs, nx, def_x, def_nx, ys, ny, def_y, def_ny)) {
        lv_obj_del(obj); // the destructor frees what was copied
        return nullptr;
    }
    return g;
}
// Starts the repaint timer; the graph answers events from then on (a graph
// whose timer is null ignores them).
void graph_start(lv_obj_t *obj, graph_frame_t *f);
// Repaints the graph shortly.
void graph_schedule(graph_frame_t *f);
// For the classes' destructors: frees the axes and the timer.
void graph_destroy(graph_frame_t *f);
// sample: the widest label text; half_bottom: reserve half a label below
// when no x record has a text.
void graph_frame_layout(lv_obj_t *obj, graph_frame_t *f, int32_t w, int32_t h, const char *sample, bool half_bottom);
// v on an axis to plot pixels (0 when the axis or the plot has no extent).
double graph_x(const graph_frame_t *f, double v);
double graph_y(const graph_frame_t *f, double v);
// Plot pixels back to a value.
double graph_x_value(const graph_frame_t *f, int32_t px);
double graph_y_value(const graph_frame_t *f, int32_t py);
// A double to a pixel coordinate (clamped; NaN gives 0).
int16_t graph_px(double v);

// Labels (unless compact) and grid.
void graph_draw_frame(lv_draw_ctx_t *ctx, lv_obj_t *obj, const graph_frame_t *f);
// The curve through pts (object-relative), filled below, inside clip
// (object-relative).
void graph_draw_curve(lv_draw_ctx_t *ctx, lv_obj_t *obj, const lv_point_t *pts, int n, bool enabled, const lv_area_t *clip);
// Handles with their letters (null letter: none drawn).
void graph_draw_handles(lv_draw_ctx_t *ctx, lv_obj_t *obj, const graph_frame_t *f, const lv_point_t *pts,
                        const char *const *letters, int n, bool enabled);
// Whether (x, y) lies in the square drawn for a handle at p.
bool graph_hit(const graph_frame_t *f, lv_point_t p, int32_t x, int32_t y);
// The pointer relative to obj.
void graph_pointer(lv_obj_t *obj, int32_t *x, int32_t *y);
