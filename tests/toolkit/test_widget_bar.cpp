// Bar and slider: ranges and clamping, no events from setters, animated
// values, drags and taps in LVGL's event order, keys, and the default look.
#include "test_widget_support.h"

using namespace widget_test;

namespace {
class BarTest : public WidgetTest {};

// Each case builds a fresh bar, sets the range and then the value with animation off, and reads
// back the value and both bounds. For example, the range 10..20 with 50 set reads back 20, and the
// range given as 100, 0 reads back as min 0 and max 100, so 30 stays 30.
TEST_F(BarTest, RangeAndValueAreClamped)
{
    struct Case {
        const char *name;
        // min and max go to lv_bar_set_range and set goes to lv_bar_set_value; value, get_min and
        // get_max are the expected reads.
        int32_t min, max, set, value, get_min, get_max;
    } cases[] = {
        {"in range", 0, 100, 40, 40, 0, 100},
        {"above the maximum", 0, 100, 150, 100, 0, 100},
        {"below the minimum", 0, 100, -5, 0, 0, 100},
        {"narrow range", 10, 20, 50, 20, 10, 20},
        {"negative range", -60, -10, -30, -30, -60, -10},
        {"reversed range is put in order", 100, 0, 30, 30, 0, 100},
    };
    for (const Case &c : cases) {
        // All cases share one test body, so the trace tags any failure with the case it came from.
        SCOPED_TRACE(c.name);
        lv_obj_t *bar = lv_bar_create(scr);
        lv_bar_set_range(bar, c.min, c.max);
        lv_bar_set_value(bar, c.set, LV_ANIM_OFF);
        EXPECT_EQ(lv_bar_get_value(bar), c.value);
        EXPECT_EQ(lv_bar_get_min_value(bar), c.get_min);
        EXPECT_EQ(lv_bar_get_max_value(bar), c.get_max);
        // Deleting each bar keeps the cases from seeing one another's objects.
        lv_obj_del(bar);
    }
}

// The value is set before the range shrinks, so reading 50 shows that lv_bar_set_range alone pulls
// a stored value into the new bounds.
TEST_F(BarTest, ShrinkingTheRangeMovesTheValueIn)
{
    lv_obj_t *bar = lv_bar_create(scr);
    lv_bar_set_value(bar, 90, LV_ANIM_OFF);
    lv_bar_set_range(bar, 0, 50);
    EXPECT_EQ(lv_bar_get_value(bar), 50);
}

// None of the value or range setters may send an event to the bar or the slider. This holds with
// animation on or off, and when narrowing the slider's range to 0..15 clamps its 30.
TEST_F(BarTest, ClickableAndSilentSetters)
{
    lv_obj_t *bar = lv_bar_create(scr);
    lv_obj_t *slider = lv_slider_create(scr);
    EXPECT_TRUE(lv_obj_has_flag(bar, LV_OBJ_FLAG_CLICKABLE));
    EXPECT_FALSE(lv_obj_has_flag(bar, LV_OBJ_FLAG_SCROLLABLE));
    EventLog log;
    log.attach(bar);
    log.attach(slider);
    lv_bar_set_value(bar, 30, LV_ANIM_OFF);
    lv_slider_set_value(slider, 30, LV_ANIM_OFF);
    lv_slider_set_range(slider, 0, 15);
    // This value is inside the narrowed range, so after the animation it must read exactly 7 and
    // the maximum must stay 15.
    lv_slider_set_value(slider, 7, LV_ANIM_ON);
    // Time is run forward so the animation started just above can finish; any event it sent would
    // then show up in the log.
    lv_test_run(300, 10);
    // An empty names string means the log recorded no event at all.
    EXPECT_EQ(names(log.codes), "");
    EXPECT_EQ(lv_slider_get_value(slider), 7);
    EXPECT_EQ(lv_slider_get_max_value(slider), 15);
}

// The indicator's drawn length along a horizontal bar.
lv_coord_t indic_width(lv_obj_t *bar) { return lv_area_get_width(&reinterpret_cast<lv_bar_t *>(bar)->indic_area); }

// The value reads as its target at once, while the drawn indicator moves there over the 200 ms
// animation time. The expected lengths are the 200 px width scaled by value over 100: 80 gives 160
// and 25 gives 50. Halfway through, the length is only required to lie strictly between 20 and
// 150.
TEST_F(BarTest, AnimatedValueSlidesToTheTargetAndEndsExactly)
{
    lv_obj_t *bar = lv_bar_create(scr);
    lv_obj_set_size(bar, 200, 10);
    lv_obj_set_style_anim_time(bar, 200, 0);
    // Layout runs first so the bar already has its 200 px width when the animated value starts.
    lv_obj_update_layout(scr);
    lv_bar_set_value(bar, 80, LV_ANIM_ON);
    EXPECT_EQ(lv_bar_get_value(bar), 80) << "the value is the target at once";
    lv_test_run(100, 10);
    // indic_area is read only after a refresh, so it holds the length of the frame just drawn.
    lv_refr_now(disp);
    lv_coord_t mid = indic_width(bar);
    EXPECT_GT(mid, 20);
    EXPECT_LT(mid, 150);
    lv_test_run(200, 10);
    lv_refr_now(disp);
    // The extra 100 ms beyond the animation time makes sure the end has been reached, so the
    // length is exact.
    EXPECT_EQ(indic_width(bar), 160);
    // Without animation it jumps.
    lv_bar_set_value(bar, 25, LV_ANIM_OFF);
    lv_refr_now(disp);
    EXPECT_EQ(indic_width(bar), 50);
}

// Three bars are drawn: a horizontal one half full, a vertical one a quarter full, and a flat one
// with local styles. The horizontal bar is sampled at 25 % (filled) and 75 % (empty). The vertical
// one is sampled at 90 % down (inside the bottom quarter) and 30 % down (empty).
TEST_F(BarTest, DefaultAndProgramLooks)
{
    lv_obj_t *bar = lv_bar_create(scr);
    lv_obj_set_size(bar, 200, 20);
    lv_obj_align(bar, LV_ALIGN_TOP_MID, 0, 20);
    lv_bar_set_value(bar, 50, LV_ANIM_OFF);
    lv_obj_t *vbar = lv_bar_create(scr);
    lv_obj_set_size(vbar, 20, 120);
    lv_obj_align(vbar, LV_ALIGN_LEFT_MID, 20, 0);
    lv_bar_set_value(vbar, 25, LV_ANIM_OFF);
    // The flat look of the program's value bars.
    lv_obj_t *flat = lv_bar_create(scr);
    lv_obj_set_size(flat, 200, 8);
    lv_obj_align(flat, LV_ALIGN_BOTTOM_MID, 0, -20);
    // A zero radius on both the main part and the indicator keeps the exact corner pixels, checked
    // at the end, in plain fill colours.
    lv_obj_set_style_radius(flat, 0, 0);
    lv_obj_set_style_radius(flat, 0, LV_PART_INDICATOR);
    // The colour is built from its raw full value, so the end of the test can compare whole pixel
    // values exactly.
    lv_obj_set_style_bg_color(flat, lv_color_t{.full = 0x39E8}, 0);
    lv_obj_set_style_bg_opa(flat, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(flat, lv_color_t{.full = 0x07E0}, LV_PART_INDICATOR);
    lv_bar_set_value(flat, 50, LV_ANIM_OFF);
    render("bar");

    EXPECT_TRUE(is_bluish(px_in(bar, 0.25f, 0.5f))) << "indicator";
    EXPECT_TRUE(is_pale_blue(px_in(bar, 0.75f, 0.5f))) << "muted track";
    // The default bar's rounded end leaves its very corner showing the white screen.
    EXPECT_TRUE(is_white(px_in(bar, 0.0f, 0.0f))) << "round ends";
    EXPECT_TRUE(is_bluish(px_in(vbar, 0.5f, 0.9f))) << "vertical indicator grows from the bottom";
    EXPECT_TRUE(is_pale_blue(px_in(vbar, 0.5f, 0.3f)));
    // The top-left corner lies in the filled half and must have the indicator's raw value; the
    // bottom-right corner lies in the empty half and must have the track's.
    EXPECT_EQ(lv_test_disp_get_px(disp, flat->coords.x1, flat->coords.y1).full, 0x07E0);
    EXPECT_EQ(lv_test_disp_get_px(disp, flat->coords.x2, flat->coords.y2).full, 0x39E8);
}

/*---------------- slider ----------------*/
class SliderTest : public WidgetTest {
protected:
    // Set either by make or directly by a test; log collects this slider's events.
    lv_obj_t *slider = nullptr;
    EventLog log;
    // Builds a centred w by h slider with no padding, lays it out, logs its events and makes it
    // the target, which later steps use.
    void make(lv_coord_t w, lv_coord_t h)
    {
        slider = lv_slider_create(scr);
        lv_obj_set_size(slider, w, h);
        lv_obj_center(slider);
        // No padding: the track is the whole object, so fractions map to values.
        lv_obj_set_style_pad_all(slider, 0, 0);
        // Layout comes before the steps, so coords are final when fractions are turned into
        // points.
        lv_obj_update_layout(scr);
        log.attach(slider);
        target = slider;
    }
};

// start is set silently before the steps run; vertical swaps width and height; events and value
// are what the steps must produce.
struct SliderCase {
    const char *name;
    bool vertical;
    int32_t start;
    std::vector<Step> steps;
    std::vector<lv_event_code_t> events;
    int32_t value;
};

// Each case checks the exact event sequence and the final value. In "vertical drag down", the
// press at 10 % from the top maps to 90, which equals the start value. No VALUE_CHANGED is sent at
// the press, so the first one follows PRESSING, when the move reaches 20.
TEST_F(SliderTest, TouchesSetTheValueAndReportIt)
{
    constexpr auto P = LV_EVENT_PRESSED, VC = LV_EVENT_VALUE_CHANGED, PG = LV_EVENT_PRESSING, R = LV_EVENT_RELEASED,
                   SC = LV_EVENT_SHORT_CLICKED, C = LV_EVENT_CLICKED;
    const SliderCase cases[] = {
        {"a tap jumps", false, 0, {press(0.25f), release()}, {P, VC, PG, R, SC, C}, 25},
        {"a drag follows the pointer",
         false,
         0,
         {press(0.25f), move(0.5f, 0.5f), move(0.75f, 0.5f), release()},
         {P, VC, PG, VC, VC, R, SC, C},
         75},
        {"a drag past the end stops at the maximum",
         false,
         50,
         {press(0.6f), move(1.0f, 0.5f), release()},
         {P, VC, PG, VC, R, SC, C},
         100},
        {"a tap on the value changes nothing", false, 40, {press(0.4f), release()}, {P, PG, R, SC, C}, 40},
        {"vertical: the top is the maximum", true, 0, {press(0.5f, 0.1f), release()}, {P, VC, PG, R, SC, C}, 90},
        {"vertical drag down", true, 90, {press(0.5f, 0.1f), move(0.5f, 0.8f), release()}, {P, PG, VC, R, SC, C}, 20},
    };
    for (const SliderCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A length of 201 px gives offsets 0..200, two pixels per step of the 0..100 range that
        // the expected values imply, so a press at 0.25 lands on exactly 25.
        make(c.vertical ? 20 : 201, c.vertical ? 201 : 20);
        lv_slider_set_value(slider, c.start, LV_ANIM_OFF);
        play(c.steps);
        EXPECT_EQ(names(log.codes), names(c.events));
        EXPECT_EQ(lv_slider_get_value(slider), c.value);
        // Whatever the steps did, the release must end the drag.
        EXPECT_FALSE(lv_slider_is_dragged(slider));
        lv_obj_del(slider);
        // The log is emptied so the next case's event list starts fresh.
        log = {};
    }
}

// When VALUE_CHANGED arrives during the press, the new value is already stored and the slider
// already reports itself as dragged. The -1 and false defaults make both checks fail if the
// callback never ran.
TEST_F(SliderTest, ValueChangedSeesTheNewValueWhileDragging)
{
    make(201, 20);
    struct Seen {
        int32_t value = -1;
        bool dragged = false;
    } seen;
    lv_obj_add_event_cb(
        slider,
        [](lv_event_t *e) {
            auto *s = static_cast<Seen *>(lv_event_get_user_data(e));
            s->value = lv_slider_get_value(lv_event_get_target(e));
            s->dragged = lv_slider_is_dragged(lv_event_get_target(e));
        },
        LV_EVENT_VALUE_CHANGED, &seen);
    play({press(0.3f)});
    EXPECT_EQ(seen.value, 30);
    EXPECT_TRUE(seen.dragged);
    // The press is ended so the slider does not stay dragged after the test.
    play({release()});
}

// A slider in a page that can scroll is dragged with the pointer leaving it upward, 2 and 4 slider
// heights above it. The page must not scroll. The value follows only x: 0.6 of 201 px gives 60.
TEST_F(SliderTest, DraggingASliderNeverScrollsItsPage)
{
    lv_obj_t *page = lv_obj_create(scr);
    lv_obj_set_size(page, 300, 150);
    lv_obj_center(page);
    lv_obj_t *tall = lv_obj_create(page);
    lv_obj_set_size(tall, 50, 600); // the page can scroll
    slider = lv_slider_create(page);
    lv_obj_set_size(slider, 201, 20);
    // The slider sits at the top-left of the page's content, where the upward moves pass over the
    // page itself.
    lv_obj_set_pos(slider, 0, 0);
    lv_obj_update_layout(scr);
    log.attach(slider);
    target = slider;
    play({press(0.2f, 0.5f), move(0.3f, -2.0f), move(0.6f, -4.0f), release()});
    EXPECT_EQ(lv_obj_get_scroll_y(page), 0);
    EXPECT_EQ(lv_slider_get_value(slider), 60);
    EXPECT_EQ(names(log.codes), "PRESSED VALUE_CHANGED PRESSING VALUE_CHANGED VALUE_CHANGED RELEASED SHORT_CLICKED CLICKED");
}

// Each key changes the value by one and sends exactly one VALUE_CHANGED. The cases run in order on
// the same slider, so the value goes 7 → 8 → 9 → 8 → 7 within the range 0..15.
TEST_F(SliderTest, KeysStepByOne)
{
    make(201, 20);
    // Focus is set first so key events reach the slider.
    focus(slider);
    lv_slider_set_range(slider, 0, 15);
    lv_slider_set_value(slider, 7, LV_ANIM_OFF);
    struct Case {
        uint32_t key;
        int32_t value;
    } cases[] = {{LV_KEY_RIGHT, 8}, {LV_KEY_UP, 9}, {LV_KEY_LEFT, 8}, {LV_KEY_DOWN, 7}};
    for (const Case &c : cases) {
        log = {};
        play({key(c.key)});
        EXPECT_EQ(lv_slider_get_value(slider), c.value) << c.key;
        EXPECT_EQ(names(log.codes), "VALUE_CHANGED") << c.key;
    }
}

// The knob extends past the 6 px track by its padding on both sides. The 1 px idle padding gives 6
// + 2; the 2 px pressed padding gives 6 + 4. The height returns to idle after release.
TEST_F(SliderTest, KnobPaddingGrowsWhilePressed)
{
    make(201, 6);
    lv_obj_set_style_pad_all(slider, 1, LV_PART_KNOB);
    lv_obj_set_style_pad_all(slider, 2, LV_PART_KNOB | LV_STATE_PRESSED);
    lv_slider_set_value(slider, 50, LV_ANIM_OFF);
    auto *s = reinterpret_cast<lv_slider_t *>(slider);
    // right_knob_area is read after a refresh so it matches the drawn frame.
    lv_refr_now(disp);
    lv_coord_t idle = lv_area_get_height(&s->right_knob_area);
    play({press(0.5f)});
    lv_refr_now(disp);
    lv_coord_t pressed = lv_area_get_height(&s->right_knob_area);
    play({release()});
    lv_refr_now(disp);
    EXPECT_EQ(idle, 6 + 2);
    EXPECT_EQ(pressed, 6 + 4);
    EXPECT_EQ(lv_area_get_height(&s->right_knob_area), idle);
}

// The local zero padding that make added is removed again so the theme's own padding shapes the
// default look.
TEST_F(SliderTest, DefaultLookHasTrackIndicatorAndKnob)
{
    make(200, 10);
    lv_obj_remove_local_style_prop(slider, LV_STYLE_PAD_TOP, 0);
    lv_obj_remove_local_style_prop(slider, LV_STYLE_PAD_BOTTOM, 0);
    lv_obj_remove_local_style_prop(slider, LV_STYLE_PAD_LEFT, 0);
    lv_obj_remove_local_style_prop(slider, LV_STYLE_PAD_RIGHT, 0);
    // At 30 on a 200 px slider the indicator ends near x1 + 60: x1 + 20 is in the indicator, x1 +
    // 150 is on the track, and the knob sits around x1 + 60.
    lv_slider_set_value(slider, 30, LV_ANIM_OFF);
    render("slider");
    lv_area_t a = slider->coords;
    lv_coord_t mid = (a.y1 + a.y2) / 2;
    EXPECT_TRUE(is_bluish(px(a.x1 + 20, mid))) << "indicator";
    EXPECT_TRUE(is_pale_blue(px(a.x1 + 150, mid))) << "track";
    lv_coord_t knob_x = a.x1 + 60;
    // Three pixels above the track only the knob is drawn, while the same row at x1 + 150 shows
    // the white screen.
    EXPECT_TRUE(is_bluish(px(knob_x, a.y1 - 3))) << "knob sticks out above the track";
    EXPECT_TRUE(is_white(px(a.x1 + 150, a.y1 - 3)));
}
} // namespace
