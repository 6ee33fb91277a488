// Arc, spinner and line: values mapped to angles, drags along the arc, the
// spinner's endless turn, and the looks.
#include <cmath>

#include "test_widget_support.h"

using namespace widget_test;

namespace {
class ArcTest : public WidgetTest {};

TEST_F(ArcTest, ValueSetsTheIndicatorAngles)
{
    // The mode and value set, and the indicator angles then expected.
    struct Case {
        const char *name;
        lv_arc_mode_t mode;
        int16_t value;
        uint16_t start, end;
    } cases[] = {
        {"minimum", LV_ARC_MODE_NORMAL, 0, 135, 135},
        {"middle", LV_ARC_MODE_NORMAL, 50, 135, 270},
        {"maximum wraps past 360", LV_ARC_MODE_NORMAL, 100, 135, 45},
        {"above the maximum is clamped", LV_ARC_MODE_NORMAL, 300, 135, 45},
        {"symmetrical below the middle", LV_ARC_MODE_SYMMETRICAL, 0, 135, 270},
        {"symmetrical above the middle", LV_ARC_MODE_SYMMETRICAL, 100, 270, 45},
        {"reverse grows from the end", LV_ARC_MODE_REVERSE, 50, 270, 45},
    };
    lv_obj_t *arc = lv_arc_create(scr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lv_arc_set_mode(arc, c.mode);
        // The background runs from 135 to 45 degrees, a 270-degree span over values 0 to 100;
        // value 50 gives 135 + 135 = 270, and value 100 gives 405, reported as 45.
        lv_arc_set_value(arc, c.value);
        EXPECT_EQ(lv_arc_get_angle_start(arc), c.start);
        EXPECT_EQ(lv_arc_get_angle_end(arc), c.end);
    }
    // The last case set 50, and clamping in an earlier case did not keep 300.
    EXPECT_EQ(lv_arc_get_value(arc), 50);
}

TEST_F(ArcTest, DragAlongTheArcSetsTheValue)
{
    lv_obj_t *arc = lv_arc_create(scr);
    lv_obj_set_size(arc, 150, 150);
    lv_obj_center(arc);
    // Zero padding puts the ring at the edges of the 150 by 150 box.
    lv_obj_set_style_pad_all(arc, 0, 0);
    lv_obj_update_layout(scr);
    target = arc;
    EventLog log;
    log.attach(arc);
    struct Case {
        const char *name;
        std::vector<Step> steps;
        const char *events;
        int16_t value;
    } cases[] = {
        {"top is the middle",
         {press(0.5f, 0.0f), release()},
         "PRESSED VALUE_CHANGED PRESSING RELEASED SHORT_CLICKED CLICKED",
         50},
        {"right side", {press(1.0f, 0.5f), release()}, "PRESSED VALUE_CHANGED PRESSING RELEASED SHORT_CLICKED CLICKED", 83},
        {"the gap at the bottom changes nothing",
         {press(0.5f, 1.0f), release()},
         "PRESSED PRESSING RELEASED SHORT_CLICKED CLICKED",
         83},
        {"a drag into the gap sticks to the near end",
         {press(0.0f, 0.5f), move(0.3f, 1.0f), release()},
         "PRESSED VALUE_CHANGED PRESSING VALUE_CHANGED RELEASED SHORT_CLICKED CLICKED",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared so that each case's event string covers only its own steps.
        log = {};
        play(c.steps);
        EXPECT_EQ(names(log.codes), c.events);
        EXPECT_EQ(lv_arc_get_value(arc), c.value);
    }
}

TEST_F(ArcTest, SpinnerTurnsEndlesslyAndIsNotClickable)
{
    // The spinner is given a 1000 ms turn and a 60-degree arc.
    lv_obj_t *sp = lv_spinner_create(scr, 1000, 60);
    lv_obj_center(sp);
    lv_obj_update_layout(scr);
    EXPECT_FALSE(lv_obj_has_flag(sp, LV_OBJ_FLAG_CLICKABLE));
    EXPECT_EQ(lv_obj_get_width(sp), LV_DPI_DEF);
    EXPECT_EQ(lv_obj_get_height(sp), LV_DPI_DEF);
    EXPECT_EQ(lv_arc_get_bg_angle_start(sp), 0);
    EXPECT_EQ(lv_arc_get_bg_angle_end(sp), 360);
    uint16_t seen[4];
    // The end angle is sampled every 250 ms, a quarter of the spinner's period.
    for (uint16_t &s : seen) {
        lv_test_run(250, 10);
        s = lv_arc_get_angle_end(sp);
    }
    // The head advances about a quarter turn each quarter period (a restart
    // may lose a step) and keeps going.
    for (int i = 0; i < 4; i++) EXPECT_NEAR((seen[i] + 360 - seen[(i + 3) % 4]) % 360, 90, 12) << i;
    lv_test_run(3000, 50);
    uint16_t a = lv_arc_get_angle_end(sp);
    lv_test_run(100, 10);
    // 100 ms of a 1000 ms turn is 36 degrees.
    EXPECT_NEAR((lv_arc_get_angle_end(sp) + 360 - a) % 360, 36, 8) << "still turning after several periods";
    render("spinner");
    // Busy ring: the primary-coloured head and the grey rest.
    int blue = 0, grey = 0;
    for (int a = 0; a < 360; a += 5) {
        // The sampling radius reaches the middle of the ring: half the default size minus half the
        // arc width.
        double r = LV_DPI_DEF / 2.0 - lv_obj_get_style_arc_width(sp, 0) / 2.0;
        lv_coord_t cx = (sp->coords.x1 + sp->coords.x2) / 2, cy = (sp->coords.y1 + sp->coords.y2) / 2;
        Rgb c = px((lv_coord_t)std::lround(cx + r * std::cos(a * M_PI / 180)),
                   (lv_coord_t)std::lround(cy + r * std::sin(a * M_PI / 180)));
        blue += is_bluish(c);
        // Light neutral greys, with r equal to g and between 200 and 240, also count as the grey
        // rest.
        grey += is_grey(c) || (c.r > 200 && c.r < 240 && c.r == c.g);
    }
    EXPECT_GT(blue, 3);
    EXPECT_GT(grey, 20);
    lv_obj_del(sp);
    lv_test_run(100, 10); // its animations went with it
}

TEST_F(ArcTest, ArcLookHasTrackIndicatorAndKnob)
{
    lv_obj_t *arc = lv_arc_create(scr);
    lv_obj_set_size(arc, 150, 150);
    lv_obj_center(arc);
    lv_arc_set_value(arc, 50);
    render("arc");
    lv_coord_t cx = (arc->coords.x1 + arc->coords.x2) / 2;
    lv_coord_t w = lv_obj_get_style_arc_width(arc, 0);
    lv_coord_t pad = lv_obj_get_style_pad_top(arc, 0);
    // Value 50 fills the indicator from 135 to 270 degrees, which covers the left point at 180.
    EXPECT_TRUE(is_bluish(px((lv_coord_t)(arc->coords.x1 + pad + w / 2), (arc->coords.y1 + arc->coords.y2) / 2)))
        << "indicator on the left";
    // The bottom, at 90 degrees, lies in the gap between 45 and 135.
    EXPECT_TRUE(is_white(px(cx, (lv_coord_t)(arc->coords.y2 - pad - w / 2)))) << "the gap at the bottom";
    // The right point, at 0 degrees, lies on the track past the indicator's 270-degree end.
    Rgb right = px((lv_coord_t)(arc->coords.x2 - pad - w / 2), (arc->coords.y1 + arc->coords.y2) / 2);
    EXPECT_FALSE(is_bluish(right)) << "the track after the value";
    EXPECT_FALSE(is_white(right));
}

class LineTest : public WidgetTest {};

TEST_F(LineTest, SizedToItsPointsAndDrawnThroughThem)
{
    static const lv_point_t pts[] = {{0, 0}, {100, 0}, {100, 40}};
    lv_obj_t *line = lv_line_create(scr);
    lv_line_set_points(line, pts, 3);
    lv_obj_set_style_line_width(line, 3, 0);
    lv_obj_set_style_line_color(line, lv_color_hex(0xFF0000), 0);
    lv_obj_set_pos(line, 50, 50);
    lv_obj_update_layout(scr);
    // The widest point is at 100 and the highest at 40; adding the line width of 3 gives 103 by
    // 43.
    EXPECT_EQ(lv_obj_get_width(line), 103);
    EXPECT_EQ(lv_obj_get_height(line), 43);
    EXPECT_FALSE(lv_obj_has_flag(line, LV_OBJ_FLAG_CLICKABLE));
    render("line");
    // (100, 51) lies on the first, horizontal segment, 50 from the line's left edge at x 50.
    EXPECT_GT(px(100, 51).r, 200);
    EXPECT_LT(px(100, 51).g, 80);
    // (151, 70) lies on the vertical segment at x 150.
    EXPECT_GT(px(151, 70).r, 200);
    // A point inside the corner lies on neither segment.
    EXPECT_TRUE(is_white(px(100, 70)));
    lv_line_set_y_invert(line, true);
    render("line_inverted");
    EXPECT_TRUE(is_white(px(100, 51)));
    // Inverted, the first segment moves to the bottom row, y 50 + 42, since the height is 43.
    EXPECT_GT(px(100, 50 + 42).r, 200) << "the first segment at the bottom";
}
} // namespace
