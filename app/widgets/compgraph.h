// Compressor graph: the static transfer curve (output over input level)
// with a "T" handle at the threshold knee and an "R" handle at the right
// end. A drag sends VALUE_CHANGED to the graph, the setters never do.
#pragma once

#include <cstdint>

#include "widgets/graphbase.h"
#include "lvgl.h"

struct compgraph_t {
    lv_obj_t obj;
    uint8_t enabled;
    graph_frame_t f;
    double threshold, ratio, gain;
    lv_point_t pts[3]; // start, knee, end (object-relative)
    int32_t drag_mode; // 0 none, 1 threshold, 2 ratio
};

extern const eqview_grid_t compgraph_default_axis[6];

lv_obj_t *compgraph_create(lv_obj_t *parent, const eqview_grid_t *xs, uint32_t nx, const eqview_grid_t *ys, uint32_t ny);
void compgraph_set_compact(lv_obj_t *graph, bool on);
void compgraph_set_enabled(lv_obj_t *graph, bool on);
void compgraph_set_threshold(lv_obj_t *graph, double db);
void compgraph_set_ratio(lv_obj_t *graph, double ratio);
void compgraph_set_gain(lv_obj_t *graph, double db);
double compgraph_threshold(lv_obj_t *graph);
double compgraph_ratio(lv_obj_t *graph);
extern const lv_obj_class_t compgraph_class;
// The compgraph's record; debug builds stop on another object.
compgraph_t *compgraph_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());
