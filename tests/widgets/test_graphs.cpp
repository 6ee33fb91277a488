#include <cmath>
#include <vector>

#include "widgets/compgraph.h"
#include "widgets/gategraph.h"
#include "widget_fixture.h"

namespace {

class Graphs : public WidgetTest {
protected:
    int changes = 0;
    static void count(lv_event_t *e) { ++*static_cast<int *>(lv_event_get_user_data(e)); }
    lv_obj_t *comp(bool compact = false)
    {
        lv_obj_t *g = compgraph_create(scr, nullptr, 0, nullptr, 0);
        lv_obj_set_pos(g, 100, 100);
        lv_obj_set_size(g, 360, 300);
        if (compact) compgraph_set_compact(g, true);
        lv_obj_add_event_cb(g, count, LV_EVENT_VALUE_CHANGED, &changes);
        refresh();
        return g;
    }
    lv_obj_t *gate()
    {
        lv_obj_t *g = gategraph_create(scr, nullptr, 0, nullptr, 0);
        lv_obj_set_pos(g, 100, 100);
        lv_obj_set_size(g, 360, 300);
        lv_obj_add_event_cb(g, count, LV_EVENT_VALUE_CHANGED, &changes);
        refresh();
        return g;
    }
    lv_point_t scr_pt(lv_obj_t *g, lv_point_t p)
    {
        return {static_cast<lv_coord_t>(g->coords.x1 + p.x), static_cast<lv_coord_t>(g->coords.y1 + p.y)};
    }
};

} // namespace

TEST_F(Graphs, CompressorCurveSitsOnTheGrid)
{
    lv_obj_t *g = comp();
    compgraph_t *s = compgraph_state(g);
    const graph_frame_t &f = s->f;
    EXPECT_EQ(f.plot_w, f.plot_h); // square
    EXPECT_GT(f.offset[0] + f.offset[2], 0);
    // Knee on the -20 crossing, end at output 0 dB on the right edge (the y
    // records count from the top, so -20 out is the line of record 2).
    EXPECT_EQ(s->pts[1].x, f.plot_x + f.x[3].pos);
    EXPECT_NEAR(s->pts[1].y, f.plot_y + f.y[2].pos, 1);
    EXPECT_EQ(s->pts[2].x, f.plot_x + f.plot_w);
    EXPECT_NEAR(s->pts[2].y, f.plot_y + f.y[1].pos, 1);
    // Make-up gain lifts the whole curve.
    compgraph_set_gain(g, 20);
    EXPECT_NEAR(s->pts[1].y, f.plot_y + f.y[1].pos, 1);
    compgraph_set_gain(g, 0);
    compgraph_set_ratio(g, 1);
    EXPECT_NEAR(s->pts[2].y, f.plot_y + f.y[0].pos, 1);
    EXPECT_EQ(changes, 0); // setters never report
}

TEST_F(Graphs, DraggingTheThresholdKnee)
{
    lv_obj_t *g = comp();
    compgraph_t *s = compgraph_state(g);
    const graph_frame_t &f = s->f;
    lv_point_t knee = scr_pt(g, s->pts[1]);
    lv_coord_t x40 = static_cast<lv_coord_t>(g->coords.x1 + f.plot_x + f.x[2].pos);
    touch(knee.x, knee.y, true);
    EXPECT_EQ(s->drag_mode, 1);
    EXPECT_FALSE(lv_obj_has_flag(g, LV_OBJ_FLAG_SCROLLABLE));
    touch(x40, knee.y, true);
    EXPECT_NEAR(compgraph_threshold(g), -40, 0.5);
    int before = changes;
    double kept = compgraph_threshold(g);
    touch(x40, static_cast<lv_coord_t>(knee.y + 3), true); // same column: under 0.1 dB
    EXPECT_EQ(changes, before + 1);
    EXPECT_DOUBLE_EQ(compgraph_threshold(g), kept);
    touch(static_cast<lv_coord_t>(g->coords.x1 - 40), knee.y, true); // beyond the edge
    EXPECT_DOUBLE_EQ(compgraph_threshold(g), -80);
    touch(static_cast<lv_coord_t>(g->coords.x2 + 40), knee.y, true);
    EXPECT_DOUBLE_EQ(compgraph_threshold(g), 20);
    touch(static_cast<lv_coord_t>(g->coords.x2 + 40), knee.y, false);
    EXPECT_EQ(s->drag_mode, 0);
    EXPECT_TRUE(lv_obj_has_flag(g, LV_OBJ_FLAG_SCROLLABLE));
}

TEST_F(Graphs, DraggingTheRatioHandle)
{
    lv_obj_t *g = comp();
    compgraph_t *s = compgraph_state(g);
    lv_point_t knee = s->pts[1];
    int32_t dx = s->f.plot_x + s->f.plot_w - knee.x;
    ASSERT_GT(dx, 40);
    struct Case {
        int32_t finger_y; // object-relative
        double want;
    };
    const Case cases[] = {
        {knee.y, 60.0},         // on the knee's row: dx, over 40
        {knee.y + 30, 60.0},    // below it: the same
        {knee.y - dx, 1.0},     // where unity meets the right edge
        {knee.y - 2 * dx, 1.0}, // steeper than unity
        {knee.y - dx / 4, std::trunc(100.0f * static_cast<float>(dx) / static_cast<float>(dx / 4)) / 100.0},
    };
    for (const Case &c : cases) {
        compgraph_set_ratio(g, 2);
        lv_point_t end = scr_pt(g, s->pts[2]);
        touch(end.x, end.y, true);
        ASSERT_EQ(s->drag_mode, 2);
        touch(end.x, static_cast<lv_coord_t>(g->coords.y1 + c.finger_y), true);
        EXPECT_NEAR(compgraph_ratio(g), c.want, 0.005) << c.finger_y;
        touch(end.x, static_cast<lv_coord_t>(g->coords.y1 + c.finger_y), false);
    }
}

TEST_F(Graphs, DisabledCompressorIgnoresTouchCompactStillHits)
{
    lv_obj_t *g = comp();
    compgraph_set_enabled(g, false);
    lv_point_t knee = scr_pt(g, compgraph_state(g)->pts[1]);
    drag(knee, {static_cast<lv_coord_t>(knee.x + 40), knee.y});
    EXPECT_DOUBLE_EQ(compgraph_threshold(g), -20);
    EXPECT_EQ(changes, 0);
    lv_obj_t *c = comp(true);
    compgraph_t *s = compgraph_state(c);
    EXPECT_EQ(s->f.label_h, 0);
    compgraph_set_threshold(c, -20); // points follow the compact layout
    lv_point_t k = scr_pt(c, s->pts[1]);
    touch(k.x, k.y, true);
    EXPECT_EQ(s->drag_mode, 1);
    touch(k.x, k.y, false);
}

TEST_F(Graphs, GateDragsKeepTheirLimits)
{
    lv_obj_t *g = gate();
    gategraph_t *s = gategraph_state(g);
    // Default time axis: 9 records 0 .. 5000 without labels.
    ASSERT_EQ(s->f.nx, 9);
    EXPECT_DOUBLE_EQ(s->f.x[1].value, 625);
    EXPECT_DOUBLE_EQ(s->f.xmax, 5000);
    lv_coord_t far_left = static_cast<lv_coord_t>(g->coords.x1 - 50);
    // Attack end to the far left bottom: attack 0, threshold -80.
    lv_point_t d = scr_pt(g, s->pts[1]);
    drag(d, {far_left, static_cast<lv_coord_t>(g->coords.y2 + 50)});
    EXPECT_EQ(gategraph_attack(g), 0);
    EXPECT_FLOAT_EQ(gategraph_threshold(g), -80);
    // Hold end and release end dragged left of their start: 2 at least.
    gategraph_set_threshold(g, -40);
    lv_point_t t = scr_pt(g, s->pts[2]);
    drag(t, {far_left, t.y});
    EXPECT_EQ(gategraph_hold(g), 2);
    lv_point_t r = scr_pt(g, s->pts[3]);
    drag(r, {far_left, r.y});
    EXPECT_EQ(gategraph_release(g), 2);
    EXPECT_GT(changes, 0);
    // Hold follows the time axis: the hold end to 2500 ms.
    gategraph_set_attack(g, 0);
    gategraph_set_hold(g, 1000);
    t = scr_pt(g, s->pts[2]);
    lv_coord_t x2500 = static_cast<lv_coord_t>(g->coords.x1 + s->f.plot_x + s->f.x[4].pos);
    drag(t, {x2500, t.y});
    EXPECT_NEAR(gategraph_hold(g), 2500, 5000.0 / s->f.plot_w + 1);
}

TEST_F(Graphs, DegenerateAxesAndSizes)
{
    // A one-record level axis, equal time ends and a zero-size plot: no
    // division by zero, points stay finite, drags do not crash.
    const eqview_grid_t level[] = {{-40, "-40", 0}};
    const eqview_grid_t times[] = {{100, "", 0}, {100, "", 0}};
    lv_obj_t *g = gategraph_create(scr, times, 2, level, 1);
    lv_obj_t *c = compgraph_create(scr, level, 1, level, 1);
    for (lv_obj_t *o : {g, c}) {
        lv_obj_set_pos(o, 200, 200);
        lv_obj_set_size(o, 300, 300);
        refresh();
        lv_point_t p = {350, 350};
        drag(p, {360, 340});
        lv_obj_set_size(o, 2, 2);
        refresh();
        drag(p, {360, 340});
    }
    gategraph_set_release(g, 100000);
    compgraph_set_ratio(c, 0);
    refresh();
    // The points stay at the plot corner instead of flying off.
    for (const lv_point_t &p : gategraph_state(g)->pts) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100) << p.x << "," << p.y;
    }
    for (const lv_point_t &p : compgraph_state(c)->pts) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100) << p.x << "," << p.y;
    }
    lv_test_run(300, 20);
    lv_obj_del(g);
    lv_obj_del(c);
    lv_test_run(300, 20);
}

TEST_F(Graphs, CurveAreaIsFilledAndHandlesDrawn)
{
    lv_obj_t *g = comp();
    compgraph_t *s = compgraph_state(g);
    refresh();
    // Under the curve near the right edge: the fill; above it: black.
    lv_point_t end = scr_pt(g, s->pts[2]);
    lv_color_t under = px(static_cast<lv_coord_t>(end.x - 10), static_cast<lv_coord_t>(end.y + 20));
    lv_color_t above = px(static_cast<lv_coord_t>(end.x - 10), static_cast<lv_coord_t>(end.y - 30));
    EXPECT_NE(under.full, 0x0000);
    EXPECT_EQ(above.full, 0x0000);
    compgraph_set_enabled(g, false);
    refresh();
    EXPECT_NE(px(static_cast<lv_coord_t>(end.x - 10), static_cast<lv_coord_t>(end.y + 20)).full, under.full);
}
