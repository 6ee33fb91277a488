// The monitor level page: the level it shows, its steps, and the input
// device's long-press repeat time, which it gives back when it is left.
#include <string>

#include "routing_fixture.h"

namespace {

class MonitorPage : public RoutingTest {
protected:
    set_monitor_state_t *page() { return set_monitor_state; }
    uint16_t id() const { return wide() ? 4853 : 2767; }
    std::string value_text() { return lv_label_get_text(page()->value); }
    lv_point_t centre(lv_obj_t *o)
    {
        refresh();
        lv_area_t a;
        lv_obj_get_coords(o, &a);
        return {static_cast<lv_coord_t>((a.x1 + a.x2) / 2), static_cast<lv_coord_t>((a.y1 + a.y2) / 2)};
    }
};

} // namespace

TEST_F(MonitorPage, ShowsTheLevelAndAsksTheConsoleForIt)
{
    char tb[PDESC_TEXT_SIZE];
    param_set_local(id(), 1100);
    show("set_monitor");
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->id, id());
    EXPECT_EQ(value_text(), param_format_to(id(), tb, sizeof tb));
    link->run_for(60);
    bool asked = false;
    for (const sim_frame_t &f : sim().frames_of(PROTO_CMD_GET))
        for (uint16_t w : f.words()) asked |= w == id();
    EXPECT_TRUE(asked);
    console_sets({{id(), 1180}});
    EXPECT_EQ(value_text(), param_format_to(id(), tb, sizeof tb));
    EXPECT_NE(value_text(), "0dB");
}

// "+" and "-" step the shown view (here the page itself) like the wheel;
// console encoders leave it alone.
TEST_F(MonitorPage, ButtonsAndWheelStepTheLevel)
{
    char tb[PDESC_TEXT_SIZE];
    param_set_local(id(), 1100);
    sim().set_value(id(), 1100); // the page asks the console on entering
    show("set_monitor");
    const uint16_t up = param_step_value(id(), 1, 0);
    click(page()->plus);
    EXPECT_EQ(param_get(id()), up);
    EXPECT_EQ(last_sent(sent_sets(), id()), up);
    EXPECT_EQ(value_text(), param_format_to(id(), tb, sizeof tb));
    const uint16_t back = param_step_value(id(), -1, 0);
    click(page()->minus);
    EXPECT_EQ(param_get(id()), back);
    view_table[VIEW_SET_MONITOR]->on_step(page()->root, 1, 1);
    EXPECT_EQ(param_get(id()), back) << "encoder 1 is not the page's";
    const uint16_t down = param_step_value(id(), -1, 0);
    view_table[VIEW_SET_MONITOR]->on_step(page()->root, 0, -1);
    EXPECT_EQ(param_get(id()), down);
}

// Holding "+" repeats every 20 ms; the device's own repeat time returns
// when another page is shown.
TEST_F(MonitorPage, HoldingRepeatsFastUntilThePageIsLeft)
{
    param_set_local(id(), 600);
    sim().set_value(id(), 600);
    show("set_monitor");
    const uint16_t before = ptr->driver->long_press_repeat_time;
    ASSERT_NE(before, 20);
    const lv_point_t p = centre(page()->plus);
    touch(p.x, p.y, true);
    // Past the long press and the first repeat.
    for (int t = 0; t < 600; t += 10) touch(p.x, p.y, true);
    EXPECT_EQ(ptr->driver->long_press_repeat_time, 20);
    const uint16_t at = param_get(id());
    for (int t = 0; t < 200; t += 10) touch(p.x, p.y, true);
    const int steps = static_cast<int>(param_get(id())) - static_cast<int>(at);
    EXPECT_GE(steps, 8) << "about one step per 20 ms";
    touch(p.x, p.y, false);
    show("signal");
    EXPECT_EQ(ptr->driver->long_press_repeat_time, before);
}
