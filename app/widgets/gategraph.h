// Gate graph: the gate's envelope over time (attack rise to the threshold,
// hold, release fall) with a "D" handle at the end of the attack and a "T"
// handle at the end of the hold; the release end can be dragged too. A drag sends VALUE_CHANGED.
#pragma once

#include <cstdint>

#include "widgets/graphbase.h"
#include "lvgl.h"

struct gategraph_t {
    lv_obj_t obj;
    uint8_t enabled;
    graph_frame_t f;
    double threshold, attack, hold, release;
    lv_point_t pts[4]; // start, attack end, hold end, release end
    int32_t drag_mode; // 0 none, 1 attack, 2 hold, 3 release
};

extern const eqview_grid_t gategraph_default_levels[9];

// Without time records: as many as the level axis has, 0 .. 5000 evenly.
lv_obj_t *gategraph_create(lv_obj_t *parent, const eqview_grid_t *xs, uint32_t nx, const eqview_grid_t *ys, uint32_t ny);
void gategraph_set_compact(lv_obj_t *graph, bool on);
void gategraph_set_threshold(lv_obj_t *graph, float db);
void gategraph_set_attack(lv_obj_t *graph, int32_t v);
void gategraph_set_hold(lv_obj_t *graph, int32_t v);
void gategraph_set_release(lv_obj_t *graph, int32_t v);
float gategraph_threshold(lv_obj_t *graph);
int32_t gategraph_attack(lv_obj_t *graph);
int32_t gategraph_hold(lv_obj_t *graph);
int32_t gategraph_release(lv_obj_t *graph);
extern const lv_obj_class_t gategraph_class;
// The gategraph's record; debug builds stop on another object.
gategraph_t *gategraph_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());
