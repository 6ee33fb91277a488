/*
 * Tests the pan control, whose value runs from -100 to 100: dragging around a dead zone at the
 * centre, the setter's clamping without events, and the bar drawn outward from the centre. SetUp
 * places a 300 by 60 pan and counts its VALUE_CHANGED events in a file-level counter, reset after
 * the handler is added. at() turns a fraction of the half track into a screen x, so cases are
 * written in track fractions rather than pixels.
 */
#include "widgets/pan.h"
#include "widget_fixture.h"

namespace {

// File-level because the event callback gets no test object; SetUp zeroes it for each test.
int value_events;
void count_changes(lv_event_t *) { ++value_events; }

class Pan : public WidgetTest {
protected:
    lv_obj_t *p = nullptr;
    void SetUp() override
    {
        WidgetTest::SetUp();
        p = pan_create(scr);
        lv_obj_set_pos(p, 100, 100);
        lv_obj_set_size(p, 300, 60);
        lv_obj_add_event_cb(p, count_changes, LV_EVENT_VALUE_CHANGED, nullptr);
        value_events = 0;
        refresh();
    }
    pan_t *rec() { return pan_state(p); }
    // Screen x at a fraction of the half track from the centre.
    lv_coord_t at(double fraction)
    {
        // track_x2 is inclusive, so a track from 10 to 209 has centre 110 and half width 100, and
        // at(0.5) gives 110 + 50 + 0.5, truncated to 160.
        double mid = (rec()->track_x1 + rec()->track_x2 + 1) * 0.5;
        double half = (rec()->track_x2 - rec()->track_x1 + 1) * 0.5;
        // Adding ±0.5 before truncation rounds half away from zero on both sides of the centre.
        return static_cast<lv_coord_t>(mid + fraction * half + (fraction < 0 ? -0.5 : 0.5));
    }
};

} // namespace

TEST_F(Pan, DragsAroundTheDeadZone)
{
    ASSERT_GT(rec()->track_x2, rec()->track_x1) << "track not drawn";
    lv_coord_t y = static_cast<lv_coord_t>((rec()->track_y1 + rec()->track_y2) / 2);
    struct Case {
        double fraction;
        int32_t value;
    };
    // Half a step outside the dead zone's edge already counts; inside it is 0.
    const Case cases[] = {{0.5, 50}, {0.05, 0}, {-0.05, 0}, {0.12, 12}, {-0.5, -50}, {1.0, 100}, {1.6, 100}, {-3.0, -100}};
    for (const Case &c : cases) {
        // Each drag starts at +0.5 and moves to the case's spot, so a dead-zone case checks that
        // moving back into it returns the value to 0.
        touch(at(0.5), y, true);
        touch(at(c.fraction), y, true);
        touch(at(c.fraction), y, false);
        // a pixel is about one step of the value
        EXPECT_NEAR(pan_value(p), c.value, c.value % 100 ? 1 : 0) << c.fraction;
        refresh();
    }
    EXPECT_GT(value_events, 0);
}

TEST_F(Pan, SetterClampsAndDoesNotReport)
{
    // Values past either end clamp to ±100, and no VALUE_CHANGED is raised by the setter.
    pan_set_value(p, 250);
    EXPECT_EQ(pan_value(p), 100);
    pan_set_value(p, -101);
    EXPECT_EQ(pan_value(p), -100);
    EXPECT_EQ(value_events, 0);
}

TEST_F(Pan, BarGrowsFromTheCentreTowardsTheValue)
{
    lv_coord_t y = static_cast<lv_coord_t>((rec()->track_y1 + rec()->track_y2) / 2);
    lv_coord_t mid = static_cast<lv_coord_t>((rec()->track_x1 + rec()->track_x2 + 1) / 2);
    lv_coord_t right = at(0.6), left = at(-0.6);
    // The 16-bit colours the display holds for the filled bar and the bare track.
    const uint16_t bar = 0xF81F, track = 0x9CD3;
    pan_set_value(p, 90);
    refresh();
    EXPECT_EQ(px(right, y).full, bar);
    EXPECT_EQ(px(left, y).full, track);
    pan_set_value(p, -90);
    refresh();
    EXPECT_EQ(px(left, y).full, bar);
    EXPECT_EQ(px(right, y).full, track);
    pan_set_value(p, 0);
    refresh();
    EXPECT_EQ(px(left, y).full, track);
    EXPECT_EQ(px(right, y).full, track);
    // At 0 even the centre column is not bar-coloured.
    EXPECT_NE(px(mid, y).full, bar);
}
