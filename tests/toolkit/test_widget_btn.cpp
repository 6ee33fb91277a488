// Button: pointer interactions in LVGL's event order, the long-press repeat
// time changed at run time, and the default look (plain, pressed, checked).
#include "test_widget_support.h"

using namespace widget_test;

namespace {
// Before each test, a 120 by 50 button with a centred "OK" label is centred on the screen, logged,
// made the target and laid out.
class BtnTest : public WidgetTest {
protected:
    lv_obj_t *btn = nullptr;
    EventLog log;
    void SetUp() override
    {
        WidgetTest::SetUp();
        btn = lv_btn_create(scr);
        lv_obj_set_size(btn, 120, 50);
        lv_obj_center(btn);
        lv_obj_t *label = lv_label_create(btn);
        lv_label_set_text(label, "OK");
        lv_obj_center(label);
        log.attach(btn);
        target = btn;
        lv_obj_update_layout(scr);
    }
};

// checkable sets or clears LV_OBJ_FLAG_CHECKABLE before the steps; checked_after is the CHECKED
// state expected after them.
struct Interaction {
    const char *name;
    bool checkable;
    std::vector<Step> steps;
    std::vector<lv_event_code_t> events;
    bool checked_after;
};

// All cases reuse one button, so each one clears CHECKED, sets the flag and empties the log first.
// In the long-press case, 600 ms brings LONG_PRESSED and one repeat, and SHORT_CLICKED is left
// out. In the checkable cases, VALUE_CHANGED falls between PRESSING and RELEASED.
TEST_F(BtnTest, InteractionsSendLvglsEventsInOrder)
{
    const Interaction cases[] = {
        {"tap",
         false,
         {press(), release()},
         {LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_RELEASED, LV_EVENT_SHORT_CLICKED, LV_EVENT_CLICKED},
         false},
        {"long press still clicks, not short-clicks",
         false,
         {press(), wait(600), release()},
         {LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_LONG_PRESSED, LV_EVENT_LONG_PRESSED_REPEAT, LV_EVENT_RELEASED,
          LV_EVENT_CLICKED},
         false},
        {"checkable toggles before the program's RELEASED",
         true,
         {press(), release()},
         {LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_VALUE_CHANGED, LV_EVENT_RELEASED, LV_EVENT_SHORT_CLICKED,
          LV_EVENT_CLICKED},
         true},
        {"checkable twice ends unchecked",
         true,
         {press(), release(), press(), release()},
         {LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_VALUE_CHANGED, LV_EVENT_RELEASED, LV_EVENT_SHORT_CLICKED,
          LV_EVENT_CLICKED, LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_VALUE_CHANGED, LV_EVENT_RELEASED,
          LV_EVENT_SHORT_CLICKED, LV_EVENT_CLICKED},
         false},
    };
    for (const Interaction &c : cases) {
        SCOPED_TRACE(c.name);
        log = {};
        lv_obj_clear_state(btn, LV_STATE_CHECKED);
        if (c.checkable)
            lv_obj_add_flag(btn, LV_OBJ_FLAG_CHECKABLE);
        else
            lv_obj_clear_flag(btn, LV_OBJ_FLAG_CHECKABLE);
        play(c.steps);
        EXPECT_EQ(names(log.codes), names(c.events));
        EXPECT_EQ(lv_obj_has_state(btn, LV_STATE_CHECKED), c.checked_after);
        // No interaction may leave the button in the pressed state.
        EXPECT_FALSE(lv_obj_has_state(btn, LV_STATE_PRESSED));
    }
}

// log.states holds the object's state for each logged event, index for index with log.codes.
TEST_F(BtnTest, PressedStateIsSetInPressedAndGoneInReleased)
{
    play({press(), release()});
    // An ASSERT stops the test here, so states[0] is read only when events were logged.
    ASSERT_GE(log.codes.size(), 3u);
    EXPECT_TRUE(log.states[0] & LV_STATE_PRESSED);
    for (size_t i = 0; i < log.codes.size(); i++)
        if (log.codes[i] == LV_EVENT_RELEASED) {
            EXPECT_FALSE(log.states[i] & LV_STATE_PRESSED);
        }
}

TEST_F(BtnTest, RepeatTimeSetAtRunTimeSpeedsUpRepeats)
{
    play({press(), wait(1000), release()});
    // With the driver's own repeat time, a one-second hold gives between 4 and 7 repeats.
    int slow = log.repeats;
    // The driver field is changed on the fly; the next hold must already use the 20 ms repeat.
    pointer->driver->long_press_repeat_time = 20;
    log = {};
    play({press(), wait(1000), release()});
    EXPECT_GE(slow, 4);
    EXPECT_LE(slow, 7);
    EXPECT_GE(log.repeats, 3 * slow); // every 20 ms (read every 10 ms) against every 100 ms
}

// The second button has no size set, so its size comes from its label plus the theme's padding.
TEST_F(BtnTest, ButtonDoesNotScrollItsContent)
{
    EXPECT_FALSE(lv_obj_has_flag(btn, LV_OBJ_FLAG_SCROLLABLE));
    EXPECT_TRUE(lv_obj_has_flag(btn, LV_OBJ_FLAG_CLICKABLE));
    lv_obj_t *free_btn = lv_btn_create(scr);
    lv_obj_t *label = lv_label_create(free_btn);
    lv_label_set_text(label, "Longer text");
    lv_obj_update_layout(scr);
    // Sized to the label plus the theme's padding.
    EXPECT_GT(lv_obj_get_width(free_btn), lv_obj_get_width(label));
    EXPECT_GT(lv_obj_get_height(free_btn), lv_obj_get_height(label));
}

TEST_F(BtnTest, DefaultLookPressedAndChecked)
{
    render("btn");
    Rgb body = px_in(btn, 0.1f, 0.5f);
    EXPECT_TRUE(is_bluish(body)) << body.r << "," << body.g << "," << body.b;
    // White text on the primary colour somewhere in the middle.
    bool white = false;
    lv_area_t a;
    lv_obj_get_coords(lv_obj_get_child(btn, 0), &a);
    for (lv_coord_t y = a.y1; y <= a.y2; y++)
        for (lv_coord_t x = a.x1; x <= a.x2; x++) white |= is_white(px(x, y));
    EXPECT_TRUE(white);
    // Rounded corners: the very corner shows the screen.
    EXPECT_TRUE(is_white(px_in(btn, 0, 0)));

    // Pressed: darker, even over a colour of the program's own, and grown.
    lv_obj_set_style_bg_color(btn, lv_color_hex(0x00C000), 0);
    render("btn_green");
    Rgb green = px_in(btn, 0.1f, 0.5f);
    lv_obj_add_state(btn, LV_STATE_PRESSED);
    // Time is run forward so the pressed look is fully in place before the render.
    lv_test_run(300, 10);
    render("btn_pressed");
    Rgb pressed = px_in(btn, 0.1f, 0.5f);
    // Pressed must darken the program's own colour by more than 10 in green, yet keep green above
    // 100.
    EXPECT_LT(pressed.g, green.g - 10);
    EXPECT_GT(pressed.g, 100);
    lv_obj_get_coords(btn, &a);
    // This samples the pixel just left of the button's coords at mid height. It can only be green
    // if the pressed drawing reaches past the button's area.
    Rgb outside = px(a.x1 - 1, (a.y1 + a.y2) / 2);
    EXPECT_GT(outside.g, outside.r + 40) << "the pressed button grows past its area";

    // Checked: the secondary colour (red) when the program set none.
    lv_obj_remove_local_style_prop(btn, LV_STYLE_BG_COLOR, 0);
    // PRESSED is cleared so the render shows only the checked look.
    lv_obj_clear_state(btn, LV_STATE_PRESSED);
    lv_obj_add_state(btn, LV_STATE_CHECKED);
    render("btn_checked");
    Rgb checked = px_in(btn, 0.1f, 0.5f);
    // Red must exceed blue by more than 60 for the checked colour to count as red.
    EXPECT_GT(checked.r, checked.b + 60);
}
} // namespace
