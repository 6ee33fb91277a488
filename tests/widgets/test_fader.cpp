/*
 * Tests of the fader widget and its taper tables, which map a value to a position from 0 to 1000
 * per mille and back. The fixture's fader has a knob travel of 400 rows. knob() and row() turn the
 * knob area and a per-mille position into screen points, so drags can be aimed exactly. A global
 * counter tallies value-changed events, which tells user drags, which report, apart from setters,
 * which do not. Other tests switch between built-in tables, integer ranges and custom step tables,
 * and check the fader's scroll flags while a drag runs.
 */
#include <cmath>

#include "widgets/fader.h"
#include "protocol/pdesc.h"
#include "widget_fixture.h"

namespace {

// Global because the callback is registered with no user data. SetUp zeroes it for each test.
int value_events;
void count_changes(lv_event_t *) { ++value_events; }

// A table-A fader whose knob travels 400 rows: each row is 2.5 per mille.
class Fader : public WidgetTest {
protected:
    lv_obj_t *f = nullptr;
    void SetUp() override
    {
        WidgetTest::SetUp();
        f = fader_create(scr);
        lv_obj_set_pos(f, 100, 50);
        lv_obj_set_size(f, 160, 496); // padding 16, knob 64 high
        // Only value-changed events are counted.
        lv_obj_add_event_cb(f, count_changes, LV_EVENT_VALUE_CHANGED, nullptr);
        value_events = 0;
        refresh();
    }
    fader_t *rec() { return fader_state(f); }
    // Screen point of the knob's centre.
    lv_point_t knob()
    {
        lv_area_t a;
        fader_knob_area(f, &a);
        return {static_cast<lv_coord_t>(f->coords.x1 + (a.x1 + a.x2) / 2),
                static_cast<lv_coord_t>(f->coords.y1 + (a.y1 + a.y2) / 2)};
    }
    // Screen row of a per-mille drag position.
    lv_coord_t row(int permille)
    {
        // Per mille 0 is travel_bottom and 1000 is travel_top. With a travel of 400, 500 per mille
        // lies 200 rows above travel_bottom.
        int travel = rec()->travel_bottom - rec()->travel_top;
        return static_cast<lv_coord_t>(f->coords.y1 + rec()->travel_bottom - travel * permille / 1000);
    }
    // Each drag starts on the knob's centre, since a press beside the knob does not move it.
    void drag_to(int permille) { drag(knob(), {knob().x, row(permille)}); }
};

} // namespace

TEST(FaderTable, PositionsOfValuesOnTheStandardTaper)
{
    struct Case {
        float db;
        int32_t pos;
    };
    // On table A, 0 dB sits at 800 and -60 dB at 100. Values past either end clamp to 0 or 1000.
    const Case cases[] = {{0.0f, 800}, {-60, 100}, {-45, 166}, {5, 916}, {-120, 0}, {-200, 0}, {10, 1000}, {30, 1000}};
    for (const Case &c : cases) EXPECT_EQ(fader_table_pos(fader_taper_a, FADER_TAPER_A_POINTS, c.db), c.pos) << c.db;
    // Table B ends at 0 dB.
    EXPECT_EQ(fader_table_pos(fader_taper_b, FADER_TAPER_B_POINTS, 0.0f), 1000);
}

TEST(FaderTable, DegenerateTablesDoNotDivideByZero)
{
    const float one[] = {3.0f};
    const float flat[] = {0.0f, 0.0f, 0.0f, 6.0f};
    // A one-point table has nothing to interpolate, so its position is 0 and its only value holds
    // at any position.
    EXPECT_EQ(fader_table_pos(one, 1, 3.0f), 0);
    EXPECT_EQ(fader_table_pos(nullptr, 0, 1.0f), 0);
    EXPECT_EQ(fader_table_value(one, 1, 700), 3.0f);
    // Equal neighbours: a value between them sits at the lower point.
    int32_t p = fader_table_pos(flat, 4, 0.0f);
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 1000);
    // With four points spread evenly, the last two lie at 666.7 and 1000 per mille. 3 dB is
    // halfway between their values 0 and 6, which gives 833.
    EXPECT_EQ(fader_table_pos(flat, 4, 3.0f), 833);
    // 500 per mille lies between the second and third points, both 0.
    EXPECT_FLOAT_EQ(fader_table_value(flat, 4, 500), 0.0f);
}

TEST_F(Fader, DragFromEndToEndFollowsTheTaper)
{
    ASSERT_GT(rec()->knob_h, 0) << "knob picture not read";
    // 496 rows of height, less 2 × 16 of padding and the 64-row knob, leaves 400 rows of travel.
    ASSERT_EQ(rec()->travel_bottom - rec()->travel_top, 400);
    fader_set_value(f, -120);
    refresh();
    struct Step {
        int permille;
        float db;
    };
    // Points of the table and midpoints between them.
    const Step steps[] = {{800, 0.0f},  {125, -49.15f}, {1000, 10.0f}, {900, 4.3f}, {910, 4.3f + (5 - 4.3f) * 0.6f},
                          {0, -120.0f}, {500, -13.3f}};
    for (const Step &s : steps) {
        int before = value_events;
        drag_to(s.permille);
        EXPECT_NEAR(fader_value(f), s.db, 1e-4) << s.permille;
        // The integer value rounds to nearest, half away from zero, the same as std::lround.
        EXPECT_EQ(fader_value_int(f), static_cast<int32_t>(std::lround(s.db)));
        EXPECT_GT(value_events, before);
        // The release that ends drag() clears dragging.
        EXPECT_FALSE(rec()->dragging);
        refresh();
    }
    EXPECT_EQ(fader_value_int(f), -13);
}

TEST_F(Fader, EveryKindOfTableDraggedToBothEnds)
{
    // Eleven evenly spaced steps from 0 to 1, so 500 per mille lands on the sixth, 0.5.
    static const float steps101[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    struct Case {
        const char *name;
        void (*set)(lv_obj_t *);
        float bottom, middle, top;
        uint8_t mode;
    };
    const Case cases[] = {
        {"table A", [](lv_obj_t *o) { fader_set_table(o, 0); }, -120, -13.3f, 10, FADER_TABLE_A},
        {"table B", [](lv_obj_t *o) { fader_set_table(o, 1); }, -120, -23.3f, 0, FADER_TABLE_B},
        {"step table", [](lv_obj_t *o) { fader_set_custom_table(o, steps101, 11); }, 0, 0.5f, 1.0f, FADER_CUSTOM},
        {"range 0..30", [](lv_obj_t *o) { fader_set_int_range(o, 0, 30); }, 0, 15, 30, FADER_INT},
        {"range -12..12", [](lv_obj_t *o) { fader_set_int_range(o, -12, 12); }, -12, 0, 12, FADER_INT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.set(f);
        EXPECT_EQ(fader_mode(f), c.mode);
        refresh();
        drag_to(1000);
        EXPECT_NEAR(fader_value(f), c.top, 1e-4);
        refresh();
        drag_to(500);
        EXPECT_NEAR(fader_value(f), c.middle, 1e-4);
        refresh();
        drag_to(0);
        EXPECT_NEAR(fader_value(f), c.bottom, 1e-4);
        refresh();
        // Past the ends the value stays at them.
        drag(knob(), {knob().x, static_cast<lv_coord_t>(row(0) + 80)});
        EXPECT_NEAR(fader_value(f), c.bottom, 1e-4);
        EXPECT_EQ(fader_value_int(f), std::lround(c.bottom));
        refresh();
        drag(knob(), {knob().x, static_cast<lv_coord_t>(row(1000) - 80)});
        EXPECT_NEAR(fader_value(f), c.top, 1e-4);
        EXPECT_EQ(fader_value_int(f), std::lround(c.top));
        refresh();
    }
}

TEST_F(Fader, SettersMoveTheKnobWithoutReporting)
{
    fader_set_value(f, -120.0f);
    refresh();
    lv_point_t before = knob();
    fader_set_value(f, 0.0f);
    refresh();
    EXPECT_EQ(fader_pos(f), 800);
    EXPECT_LT(knob().y, before.y);
    fader_set_int_range(f, 0, 30);
    // 45 is clamped to the top of the range, 30.
    fader_set_value(f, 45);
    EXPECT_FLOAT_EQ(fader_value(f), 30.0f);
    EXPECT_EQ(fader_value_int(f), 30);
    fader_set_int_range(f, 5, 5); // refused
    EXPECT_EQ(rec()->int_max, 30);
    fader_set_value(f, -2.5f);
    // -2.5 is clamped to the bottom of the range, 0.
    EXPECT_EQ(fader_value_int(f), 0);
    // None of these setters fired a value-changed event.
    EXPECT_EQ(value_events, 0);
}

TEST_F(Fader, TableValuesOutsideTheTableAreKept)
{
    fader_set_value(f, 25.0f);
    EXPECT_FLOAT_EQ(fader_value(f), 25.0f); // drawn at the top, not clamped
    EXPECT_EQ(fader_pos(f), 1000);
    fader_set_value(f, -0.5f);
    EXPECT_EQ(fader_value_int(f), -1); // half away from zero
}

TEST_F(Fader, APressBesideTheKnobDoesNotMoveIt)
{
    fader_set_value(f, 0.0f);
    refresh();
    lv_point_t k = knob();
    // Presses 100 rows below the knob and drags a further 100. The knob was not taken, so neither
    // the value nor the event count changes.
    drag({k.x, static_cast<lv_coord_t>(k.y + 100)}, {k.x, static_cast<lv_coord_t>(k.y + 200)});
    EXPECT_FLOAT_EQ(fader_value(f), 0.0f);
    EXPECT_EQ(value_events, 0);
}

TEST_F(Fader, ScrollingStopsWhileDraggingAndComesBackWhenThePressIsLost)
{
    lv_obj_t *other = lv_obj_create(scr);
    lv_obj_set_pos(other, 600, 50);
    lv_obj_set_size(other, 100, 100);
    // Without press lock, the press is lost once the pointer slides off the fader.
    lv_obj_clear_flag(f, LV_OBJ_FLAG_PRESS_LOCK);
    refresh();
    lv_point_t k = knob();
    touch(k.x, k.y, true);
    // A 4-row move is enough to start the drag.
    touch(k.x, static_cast<lv_coord_t>(k.y - 4), true);
    EXPECT_TRUE(rec()->dragging);
    // While dragging, the fader clears its scroll flags, so nothing scrolls with the finger.
    EXPECT_FALSE(lv_obj_has_flag(f, LV_OBJ_FLAG_SCROLLABLE));
    EXPECT_FALSE(lv_obj_has_flag(f, LV_OBJ_FLAG_SCROLL_CHAIN_VER));
    touch(620, 60, true); // slides off onto another object: the press is lost
    touch(620, 60, true);
    EXPECT_FALSE(rec()->dragging);
    EXPECT_TRUE(lv_obj_has_flag(f, LV_OBJ_FLAG_SCROLLABLE));
    EXPECT_TRUE(lv_obj_has_flag(f, LV_OBJ_FLAG_SCROLL_CHAIN_VER));
    touch(620, 60, false);
    float v = fader_value(f);
    // The release comes after the press was lost, so the value must stay as it was.
    touch(k.x, static_cast<lv_coord_t>(k.y - 100), false);
    EXPECT_FLOAT_EQ(fader_value(f), v);
}

TEST_F(Fader, RangeAndCustomTablesKeepTheLastBuiltInTicks)
{
    // Table A has 10 marks, and table B has 8 with the last at 1000 per mille.
    EXPECT_EQ(rec()->mark_count, 10);
    fader_set_table(f, 1);
    EXPECT_EQ(rec()->mark_count, 8);
    EXPECT_EQ(rec()->marks[7], 1000);
    fader_set_int_range(f, 0, 30);
    // An integer range keeps the marks of whichever table was set before it.
    EXPECT_EQ(rec()->mark_count, 8);
    fader_set_table(f, 0);
    fader_set_int_range(f, 0, 30);
    EXPECT_EQ(rec()->mark_count, 10);
    EXPECT_EQ(rec()->marks[7], 800); // 0 dB on table A
    const float one[] = {1.0f};
    fader_set_custom_table(f, one, 1); // refused: nothing to spread
    EXPECT_EQ(fader_mode(f), FADER_INT);
}

TEST_F(Fader, MovingOneStepRedrawsOnlyTheFader)
{
    lv_obj_t *other = fader_create(scr);
    lv_obj_set_pos(other, 400, 50);
    refresh();
    lv_point_t k = knob();
    touch(k.x, k.y, true);
    touch(k.x, static_cast<lv_coord_t>(k.y - 2), true);
    lv_disp_t *d = disp;
    // inv_p counts the invalidated areas queued on the display. Areas marked joined were merged
    // into others and are skipped.
    ASSERT_GT(d->inv_p, 0u);
    for (uint16_t i = 0; i < d->inv_p; ++i) {
        if (d->inv_area_joined[i]) continue;
        // Every area left must lie inside the dragged fader, so the second fader is not redrawn.
        EXPECT_TRUE(_lv_area_is_in(&d->inv_areas[i], &f->coords, 0));
    }
    touch(k.x, static_cast<lv_coord_t>(k.y - 2), false);
}

// The step tables of the value types, as the editors hand them over.
TEST_F(Fader, StepTablesOfTheValueTypesDragEndToEnd)
{
    for (pdesc_value_type_t vt : {VALUE_TYPE_INPUT_GAIN, VALUE_TYPE_COMP_THRESHOLD, VALUE_TYPE_COMP_RATIO,
                                  VALUE_TYPE_HIGH_PASS_FREQ, VALUE_TYPE_EQ_GAIN, VALUE_TYPE_EQ_Q}) {
        SCOPED_TRACE(vt);
        const float *t = nullptr;
        // Returns the table's length and points t at its values.
        int n = pdesc_step_table(vt, &t);
        ASSERT_GE(n, 2);
        fader_set_custom_table(f, t, n);
        ASSERT_EQ(fader_mode(f), FADER_CUSTOM);
        refresh();
        drag_to(1000);
        EXPECT_FLOAT_EQ(fader_value(f), t[n - 1]);
        refresh();
        drag_to(0);
        EXPECT_FLOAT_EQ(fader_value(f), t[0]);
        refresh();
        // Where a point falls on a whole row, the drag lands on it exactly.
        int32_t q = 500;
        // s is the table index at 500 per mille, (n-1)/2. For n = 11 it is 5, a whole point. For n
        // = 10 it is 4.5, so the expected value is the mean of points 4 and 5.
        float s = static_cast<float>(n - 1) * 0.5f;
        drag_to(q);
        if (s == static_cast<float>(static_cast<int>(s)))
            EXPECT_FLOAT_EQ(fader_value(f), t[static_cast<int>(s)]);
        else
            EXPECT_FLOAT_EQ(fader_value(f),
                            t[static_cast<int>(s)] + (t[static_cast<int>(s) + 1] - t[static_cast<int>(s)]) * 0.5f);
        refresh();
    }
}
