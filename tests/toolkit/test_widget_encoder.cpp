// The encoder on the editable widgets (a click enters editing, turns edit,
// the widget's own click leaves it), and the advanced hit tests of the
// slider's knob and the arc's ring.
#include "test_widget_support.h"

using namespace widget_test;

namespace {
// Fixture that adds an encoder input device to the base fixture. Its helpers set the encoder's
// state and then run the timers, so the input is read before the test checks anything.
class EncoderTest : public WidgetTest {
public:
    lv_indev_t *enc = nullptr;
    lv_obj_t *other = nullptr;
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The encoder only sends keys to the objects in the group it is bound to, so it is bound
        // to the fixture's group right after it is created.
        enc = lv_test_indev_create(LV_INDEV_TYPE_ENCODER);
        lv_indev_set_group(enc, group);
    }
    // A press held for 30 ms, in 5 ms steps, then a release. This is far shorter than the 600 ms
    // that long_press holds, so the input counts as a click.
    void click()
    {
        lv_test_indev_set_enc(enc, 0, true);
        lv_test_run(30, 5);
        lv_test_indev_set_enc(enc, 0, false);
        lv_test_run(30, 5);
    }
    void long_press()
    {
        lv_test_indev_set_enc(enc, 0, true);
        lv_test_run(600, 5);
        lv_test_indev_set_enc(enc, 0, false);
        lv_test_run(30, 5);
    }
    // Sends n detents with the button up: a positive n turns right, a negative n turns left. The
    // press state is reset to false, so a turn never counts as a click.
    void turn(int16_t n)
    {
        lv_test_indev_set_enc(enc, n, false);
        lv_test_run(30, 5);
    }
    // A second member so that leaving editing has somewhere to go.
    void add_with_neighbour(lv_obj_t *obj)
    {
        // The two members are 180 px apart vertically, so they do not overlap.
        lv_obj_set_pos(obj, 20, 20);
        other = lv_btn_create(scr);
        lv_obj_set_pos(other, 20, 200);
        // Because of this order, one detent right from obj focuses other, and one detent left
        // brings the focus back to obj.
        lv_group_add_obj(group, obj);
        lv_group_add_obj(group, other);
        lv_group_focus_obj(obj);
        // Lays out the screen so that coordinates and hit areas are valid before any input
        // arrives.
        lv_obj_update_layout(scr);
    }
};
} // namespace

TEST_F(EncoderTest, SliderEditsByOneStepPerDetentAndAClickEndsEditing)
{
    lv_obj_t *s = lv_slider_create(scr);
    lv_slider_set_value(s, 10, LV_ANIM_OFF);
    add_with_neighbour(s);
    // Each row runs its action, if there is one, then its turn, and then checks the editing flag,
    // the slider value and which object has the focus. Traced values: the slider starts at 10,
    // three detents right give 13, and one left gives 12.
    struct Step {
        const char *what;
        void (EncoderTest::*act)();
        int16_t turn;
        bool editing;
        int32_t value;
        // A pointer to a fixture member. It is read through this at check time, so it picks up the
        // neighbour that add_with_neighbour created.
        lv_obj_t *EncoderTest::*focused; // nullptr: the slider
    } steps[] = {
        {"turn while navigating moves the focus", nullptr, 1, false, 10, &EncoderTest::other},
        {"and back", nullptr, -1, false, 10, nullptr},
        {"a click enters editing", &EncoderTest::click, 0, true, 10, nullptr},
        {"three detents right", nullptr, 3, true, 13, nullptr},
        {"one left", nullptr, -1, true, 12, nullptr},
        {"a click leaves editing", &EncoderTest::click, 0, false, 12, nullptr},
        {"turns navigate again", nullptr, 1, false, 12, &EncoderTest::other},
    };
    for (const Step &st : steps) {
        SCOPED_TRACE(st.what);
        // Calls the member function pointer on the fixture, for example click.
        if (st.act) (this->*st.act)();
        if (st.turn) turn(st.turn);
        EXPECT_EQ(lv_group_get_editing(group), st.editing);
        EXPECT_EQ(lv_slider_get_value(s), st.value);
        EXPECT_EQ(lv_group_get_focused(group), st.focused ? this->*st.focused : s);
    }
}

TEST_F(EncoderTest, ArcLeavesEditingOnAClickAndALongPressTogglesEditing)
{
    lv_obj_t *a = lv_arc_create(scr);
    lv_arc_set_value(a, 50);
    add_with_neighbour(a);
    click();
    EXPECT_TRUE(lv_group_get_editing(group));
    // In editing, each detent changes the value by one: 50 plus 2 gives 52.
    turn(2);
    EXPECT_EQ(lv_arc_get_value(a), 52);
    click();
    EXPECT_FALSE(lv_group_get_editing(group));
    // A long press on an editable object toggles editing and clicks nothing.
    long_press();
    EXPECT_TRUE(lv_group_get_editing(group));
    EXPECT_FALSE(lv_obj_has_state(a, LV_STATE_PRESSED));
    // A second long press turns editing off again.
    long_press();
    EXPECT_FALSE(lv_group_get_editing(group));
}

TEST_F(EncoderTest, DropdownOpensOnAClickMovesWithTurnsAndChoosesOnTheNext)
{
    // Four options, with indices 0 to 3 and option 0 selected at the start.
    lv_obj_t *dd = lv_dropdown_create(scr);
    lv_dropdown_set_options(dd, "A\nB\nC\nD");
    add_with_neighbour(dd);
    EventLog log;
    log.attach(dd);
    click();
    EXPECT_TRUE(lv_group_get_editing(group));
    EXPECT_TRUE(lv_dropdown_is_open(dd));
    // While the list is open, turns move the highlight: 0 plus 2 gives 2, then minus 1 gives 1.
    // The click at the next step selects index 1, "B".
    turn(2);
    EXPECT_TRUE(lv_dropdown_is_open(dd));
    turn(-1);
    click();
    EXPECT_FALSE(lv_dropdown_is_open(dd));
    EXPECT_FALSE(lv_group_get_editing(group));
    EXPECT_EQ(lv_dropdown_get_selected(dd), 1);
    int changes = 0;
    // A bool adds 1 or 0, so this counts the VALUE_CHANGED codes in the log. The log holds every
    // event since attach, yet there must be exactly one.
    for (lv_event_code_t c : log.codes) changes += c == LV_EVENT_VALUE_CHANGED;
    EXPECT_EQ(changes, 1);
    // Leaving editing by a long press drops the choice being made.
    click();
    // The highlight moves from 1 to 3. The long press then closes the list without choosing, so
    // index 1 stays selected.
    turn(2);
    EXPECT_TRUE(lv_dropdown_is_open(dd));
    long_press();
    EXPECT_FALSE(lv_dropdown_is_open(dd));
    EXPECT_EQ(lv_dropdown_get_selected(dd), 1);
}

// With LV_OBJ_FLAG_ADV_HITTEST a slider takes presses on its knob only, the
// knob grown by the extended click area.
TEST_F(WidgetTest, SliderWithAdvancedHitTestTakesPressesOnItsKnobOnly)
{
    lv_obj_t *s = lv_slider_create(scr);
    lv_obj_set_size(s, 200, 10);
    lv_obj_set_pos(s, 100, 100);
    lv_slider_set_value(s, 50, LV_ANIM_OFF);
    lv_obj_add_flag(s, LV_OBJ_FLAG_ADV_HITTEST);
    // Grows the area that takes presses by 6 px on each side. With the flag set, that is the
    // knob's area.
    lv_obj_set_ext_click_area(s, 6);
    lv_refr_now(disp); // places the knob
    lv_area_t k;
    lv_obj_get_coords(s, &k); // the knob sits at the middle
    // At value 50 on the default range, the knob sits at the middle of the bar. For example, a bar
    // from (100,100) to (299,109) gives kx 199 and ky 104.
    lv_coord_t kx = (lv_coord_t)((k.x1 + k.x2) / 2), ky = (lv_coord_t)((k.y1 + k.y2) / 2);
    struct Case {
        const char *where;
        lv_coord_t x, y;
        bool hit;
    } cases[] = {
        {"knob centre", kx, ky, true},
        {"bar away from the knob", (lv_coord_t)(k.x1 + 10), ky, false},
        {"just beside the knob, inside the extended area", (lv_coord_t)(kx + 12), ky, true},
        {"below the bar, under the knob", kx, (lv_coord_t)(k.y2 + 4), true},
        {"far right end", (lv_coord_t)(k.x2 - 2), ky, false},
    };
    for (const Case &c : cases) {
        lv_point_t p{c.x, c.y};
        EXPECT_EQ(lv_obj_hit_test(s, &p), c.hit) << c.where;
    }
    // Without the flag the whole bar takes presses.
    lv_obj_clear_flag(s, LV_OBJ_FLAG_ADV_HITTEST);
    // This is the same point that missed in the "bar away from the knob" case; without the flag it
    // hits.
    lv_point_t p{(lv_coord_t)(k.x1 + 10), ky};
    EXPECT_TRUE(lv_obj_hit_test(s, &p));
}

TEST_F(WidgetTest, ArcWithAdvancedHitTestIgnoresPressesOffItsRing)
{
    lv_obj_t *a = lv_arc_create(scr);
    // Removes the theme's styles, so the only drawn part is a ring 10 px wide and the numbers in
    // the cases depend only on the size.
    lv_obj_remove_style_all(a);
    lv_obj_set_style_arc_width(a, 10, 0);
    lv_obj_set_size(a, 100, 100);
    lv_obj_set_pos(a, 50, 50);
    lv_obj_add_flag(a, LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_ADV_HITTEST);
    lv_obj_update_layout(scr);
    // Centre (100, 100), outer radius 50, ring 40..50 and the extended click area.
    struct Case {
        const char *where;
        lv_coord_t x, y;
        bool hit;
    } cases[] = {
        {"centre", 100, 100, false},
        {"inside the ring", 100, 75, false},
        {"on the ring, top", 100, 55, true},
        {"on the ring, left", 54, 100, true},
        {"box corner outside the circle", 52, 52, false},
    };
    // Worked distances from (100,100): (100,75) is 25 away, inside the ring; (100,55) is 45 and
    // (54,100) is 46, both on the ring; (52,52) is about 68, beyond the radius of 50.
    for (const Case &c : cases) {
        lv_point_t p{c.x, c.y};
        EXPECT_EQ(lv_obj_hit_test(a, &p), c.hit) << c.where;
    }
    // Without the flag the plain box test is used, so the centre of the circle hits.
    lv_obj_clear_flag(a, LV_OBJ_FLAG_ADV_HITTEST);
    lv_point_t centre{100, 100};
    EXPECT_TRUE(lv_obj_hit_test(a, &centre)) << "without the flag the box takes presses";
}
