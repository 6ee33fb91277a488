// Switch and checkbox: clicks toggle CHECKED and report VALUE_CHANGED before
// the program's RELEASED; code-set states stay silent; texts; default looks
// and the checkbox's radio look made only with styles.
#include "test_widget_support.h"

using namespace widget_test;

namespace {
// Short aliases so each expected sequence in the table fits on one line.
constexpr auto P = LV_EVENT_PRESSED, PG = LV_EVENT_PRESSING, VC = LV_EVENT_VALUE_CHANGED, R = LV_EVENT_RELEASED,
               SC = LV_EVENT_SHORT_CLICKED, C = LV_EVENT_CLICKED, LP = LV_EVENT_LONG_PRESSED, LPR = LV_EVENT_LONG_PRESSED_REPEAT;

// One scripted interaction: the CHECKED state set before it, the steps, the events EventLog should
// record in order (PRESSING and LONG_PRESSED_REPEAT at most once per press) and the CHECKED state
// expected after it.
struct ToggleCase {
    const char *name;
    bool checked_before;
    std::vector<Step> steps;
    std::vector<lv_event_code_t> events;
    bool checked_after;
};

// In the long-press case, SHORT_CLICKED is absent and LONG_PRESSED comes before VALUE_CHANGED. In
// the last case, move(3, 3) points past the right and bottom edges, and no PRESS_LOST is expected
// before the pointer comes back.
const ToggleCase toggle_cases[] = {
    {"tap checks", false, {press(), release()}, {P, PG, VC, R, SC, C}, true},
    {"tap unchecks", true, {press(), release()}, {P, PG, VC, R, SC, C}, false},
    {"long press toggles too", false, {press(), wait(600), release()}, {P, PG, LP, LPR, VC, R, C}, true},
    {"pressing off and back on still toggles (press lock)",
     false,
     {press(), move(3.0f, 3.0f), move(0.5f, 0.5f), release()},
     {P, PG, VC, R, SC, C},
     true},
};

class ToggleTest : public WidgetTest, public ::testing::WithParamInterface<const char *> {
protected:
    lv_obj_t *make()
    {
        std::string w = GetParam();
        // Any parameter other than "switch" gives a checkbox.
        return w == "switch" ? lv_switch_create(scr) : lv_checkbox_create(scr);
    }
};

TEST_P(ToggleTest, ClicksToggleCheckedInLvglsOrder)
{
    // Each case builds a fresh object and deletes it at the end, so neither state nor the log
    // carries over to the next case.
    for (const ToggleCase &c : toggle_cases) {
        SCOPED_TRACE(c.name);
        lv_obj_t *obj = make();
        lv_obj_center(obj);
        // The layout must be final before play() maps the steps' fractions to pixels through
        // target's coordinates.
        lv_obj_update_layout(scr);
        // The state is set before the log is attached, so nothing from it can reach the log.
        if (c.checked_before) lv_obj_add_state(obj, LV_STATE_CHECKED);
        EventLog log;
        log.attach(obj);
        target = obj;
        play(c.steps);
        // The logs are compared as name strings, so a failure prints both sequences readably.
        EXPECT_EQ(names(log.codes), names(c.events));
        EXPECT_EQ(lv_obj_has_state(obj, LV_STATE_CHECKED), c.checked_after);
        // VALUE_CHANGED already sees the new state.
        for (size_t i = 0; i < log.codes.size(); i++)
            if (log.codes[i] == VC) {
                // states holds the target's state at the time of each logged event, so this checks
                // the state VALUE_CHANGED saw.
                EXPECT_EQ((log.states[i] & LV_STATE_CHECKED) != 0, c.checked_after);
            }
        lv_obj_del(obj);
    }
}

// Adding and then clearing CHECKED from code, with time run after each, must leave the log empty.
TEST_P(ToggleTest, StateSetByCodeSendsNothing)
{
    lv_obj_t *obj = make();
    EventLog log;
    log.attach(obj);
    lv_obj_add_state(obj, LV_STATE_CHECKED);
    lv_test_run(200, 10);
    lv_obj_clear_state(obj, LV_STATE_CHECKED);
    lv_test_run(200, 10);
    EXPECT_EQ(names(log.codes), "");
}

INSTANTIATE_TEST_SUITE_P(Widgets, ToggleTest, ::testing::Values("switch", "checkbox"));

/*---------------- switch ----------------*/
class SwitchTest : public WidgetTest {};

// x of the middle of the white knob on the switch's middle row, or -1.
lv_coord_t knob_x(WidgetTest *t, lv_disp_t *disp, lv_obj_t *sw)
{
    // Scans the middle row and returns the midpoint between the first and last white pixel, or -1
    // if the row has none.
    lv_coord_t y = (sw->coords.y1 + sw->coords.y2) / 2, first = -1, last = -1;
    for (lv_coord_t x = sw->coords.x1; x <= sw->coords.x2; x++) {
        if (is_white(rgb(lv_test_disp_get_px(disp, x, y)))) {
            if (first < 0) first = x;
            last = x;
        }
    }
    (void)t;
    return first < 0 ? -1 : (first + last) / 2;
}

TEST_F(SwitchTest, KnobSlidesToTheCheckedEnd)
{
    lv_obj_t *sw = lv_switch_create(scr);
    lv_obj_center(sw);
    lv_obj_update_layout(scr);
    // The default size of a switch.
    EXPECT_EQ(lv_obj_get_width(sw), 52);
    EXPECT_EQ(lv_obj_get_height(sw), 30);
    render("switch_off");
    lv_coord_t mid = (sw->coords.x1 + sw->coords.x2) / 2;
    lv_coord_t off = knob_x(this, disp, sw);
    EXPECT_GT(off, sw->coords.x1);
    EXPECT_LT(off, mid);
    // While unchecked, the knob sits left of the middle, so 80 % across shows the bare track.
    Rgb track = px_in(sw, 0.8f, 0.5f);
    EXPECT_TRUE(is_grey(track)) << track.r << "," << track.g << "," << track.b;

    // Set by code: at the right end at once.
    lv_obj_add_state(sw, LV_STATE_CHECKED);
    // A state set by code is drawn at the right end in the very next render, with no sliding.
    render("switch_on");
    lv_coord_t on = knob_x(this, disp, sw);
    EXPECT_GT(on, mid);
    EXPECT_TRUE(is_bluish(px_in(sw, 0.2f, 0.5f)));

    // A click slides it back over the animation time.
    lv_obj_set_style_anim_time(sw, 200, 0);
    target = sw;
    // This tap goes straight to the middle of the switch instead of through play(), so the run
    // after the release can be 100 ms.
    lv_test_indev_set_point(pointer, (lv_coord_t)mid, (lv_coord_t)((sw->coords.y1 + sw->coords.y2) / 2), true);
    lv_test_run(20, 5);
    lv_test_indev_set_point(pointer, (lv_coord_t)mid, (lv_coord_t)((sw->coords.y1 + sw->coords.y2) / 2), false);
    lv_test_run(100, 5);
    render("switch_sliding");
    lv_coord_t sliding = knob_x(this, disp, sw);
    EXPECT_LT(sliding, on);
    EXPECT_GT(sliding, off);
    lv_test_run(300, 10);
    render("switch_back");
    EXPECT_EQ(knob_x(this, disp, sw), off);
}

/*---------------- checkbox ----------------*/
class CheckboxTest : public WidgetTest {};

TEST_F(CheckboxTest, TextIsCopiedOrKeptAndSizesTheBox)
{
    lv_obj_t *cb = lv_checkbox_create(scr);
    EXPECT_STREQ(lv_checkbox_get_text(cb), "Check box");
    char buf[16] = "DHCP";
    // set_text copies the text, so overwriting buf afterwards leaves the checkbox showing "DHCP".
    lv_checkbox_set_text(cb, buf);
    strcpy(buf, "XXXX");
    EXPECT_STREQ(lv_checkbox_get_text(cb), "DHCP");
    lv_obj_update_layout(scr);
    lv_coord_t w_short = lv_obj_get_width(cb);
    static const char longer[] = "Station mode";
    lv_checkbox_set_text_static(cb, longer);
    // set_text_static keeps the given pointer, so this compares pointers, not characters.
    EXPECT_EQ(lv_checkbox_get_text(cb), longer);
    lv_obj_update_layout(scr);
    EXPECT_GT(lv_obj_get_width(cb), w_short);
    const lv_font_t *font = lv_obj_get_style_text_font(cb, 0);
    EXPECT_GE(lv_obj_get_height(cb), lv_font_get_line_height(font));
    // A null text reads back as an empty string.
    lv_checkbox_set_text(cb, nullptr);
    EXPECT_STREQ(lv_checkbox_get_text(cb), "");
}

// Counts white pixels inside an area shrunk by inset.
int whites_in(WidgetTest *t, lv_disp_t *disp, lv_area_t a, lv_coord_t inset)
{
    // Counts white pixels in the area with inset taken off every side. For example, a 22 px square
    // with inset 3 scans its middle 16 × 16 pixels.
    int n = 0;
    (void)t;
    for (lv_coord_t y = a.y1 + inset; y <= a.y2 - inset; y++)
        for (lv_coord_t x = a.x1 + inset; x <= a.x2 - inset; x++) n += is_white(rgb(lv_test_disp_get_px(disp, x, y)));
    return n;
}

// The checkboxes sit at y = 20, 80 and 140, all at x = 20. The dark screen colour set below lets
// white parts of the markers and screen showing through stand out.
TEST_F(CheckboxTest, MarkerLooksAndRadioLook)
{
    lv_obj_t *cb = lv_checkbox_create(scr);
    lv_obj_align(cb, LV_ALIGN_TOP_LEFT, 20, 20);
    lv_obj_t *checked = lv_checkbox_create(scr);
    lv_obj_align(checked, LV_ALIGN_TOP_LEFT, 20, 80);
    lv_obj_add_state(checked, LV_STATE_CHECKED);
    // The radio look: a round indicator with a thick white border and no mark.
    lv_obj_t *radio = lv_checkbox_create(scr);
    lv_obj_align(radio, LV_ALIGN_TOP_LEFT, 20, 140);
    lv_obj_set_style_radius(radio, LV_RADIUS_CIRCLE, LV_PART_INDICATOR);
    lv_obj_set_style_border_width(radio, 8, LV_PART_INDICATOR);
    lv_obj_set_style_border_color(radio, lv_color_white(), LV_PART_INDICATOR);
    lv_obj_set_style_pad_all(radio, 6, LV_PART_INDICATOR);
    // Removing the checked indicator's background image removes the tick, so only the fill and the
    // white border remain.
    lv_obj_set_style_bg_img_src(radio, nullptr, LV_PART_INDICATOR | LV_STATE_CHECKED);
    lv_obj_add_state(radio, LV_STATE_CHECKED);
    lv_obj_set_style_bg_color(scr, lv_color_hex(0x404040), 0);
    render("checkbox");

    const lv_font_t *font = lv_obj_get_style_text_font(cb, 0);
    // Assumes a square marker whose side is one text line plus the indicator's padding on both
    // sides. For example, a 16 px line with 3 px padding gives a 22 px side.
    lv_coord_t side = lv_font_get_line_height(font) + 2 * lv_obj_get_style_pad_left(cb, LV_PART_INDICATOR);
    lv_area_t m = {cb->coords.x1, cb->coords.y1, (lv_coord_t)(cb->coords.x1 + side - 1), (lv_coord_t)(cb->coords.y1 + side - 1)};
    // One pixel below the marker's top edge, in its middle column, lies the border.
    EXPECT_TRUE(is_bluish(px(m.x1 + side / 2, m.y1 + 1))) << "border in the primary colour";
    EXPECT_TRUE(is_white(px(m.x1 + side / 2, m.y1 + side / 2))) << "white inside";
    // Dark text after the marker.
    bool text = false;
    // Any pixel with red below 120, right of the marker and inside the checkbox, counts as text.
    for (lv_coord_t x = m.x2 + 2; x <= cb->coords.x2; x++)
        for (lv_coord_t y = cb->coords.y1; y <= cb->coords.y2; y++) text |= px(x, y).r < 120;
    EXPECT_TRUE(text);

    lv_area_t mc = m;
    // Both checkboxes have the same marker, so m only needs shifting by the offset between their
    // corners.
    lv_area_move(&mc, (lv_coord_t)(checked->coords.x1 - cb->coords.x1), (lv_coord_t)(checked->coords.y1 - cb->coords.y1));
    EXPECT_TRUE(is_bluish(px(mc.x1 + 3, mc.y1 + side / 2))) << "filled when checked";
    EXPECT_GT(whites_in(this, disp, mc, 3), 5) << "the tick";

    // 12 is the 6 px indicator padding set on the radio, counted on both sides.
    lv_coord_t rside = lv_font_get_line_height(font) + 12;
    lv_area_t mr = {radio->coords.x1, radio->coords.y1, (lv_coord_t)(radio->coords.x1 + rside - 1),
                    (lv_coord_t)(radio->coords.y1 + rside - 1)};
    // 2 px below the top, in the middle column, lies within the 8 px white border.
    EXPECT_TRUE(is_white(px(mr.x1 + rside / 2, mr.y1 + 2))) << "white ring";
    // The corner of the bounding square lies outside the circle, so it must show the dark screen.
    EXPECT_FALSE(is_white(px(mr.x1, mr.y1))) << "round: the corner shows the screen";
    // An inset of 9 skips the 8 px border, so any white pixel left would be a mark.
    EXPECT_EQ(whites_in(this, disp, mr, 9), 0) << "no mark in the middle";
    EXPECT_TRUE(is_bluish(px(mr.x1 + rside / 2, mr.y1 + rside / 2)));
}
} // namespace
