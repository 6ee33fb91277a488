/*
 * Tests the navigation bar: level bars fed from strip levels, the view manager's route from
 * parameter changes to those bars, the online picture and its click, buttons without a view, and
 * how bars fit their groups. SetUp wires the program, builds one bar on the test screen and
 * records top, the slider step for +10 dB, which the level checks compare against. The global
 * app_navbar is pointed at the bar only by the view-manager test and cleared again in TearDown.
 */
#include "shell/app.h"
#include "shell/discover_dialog.h"
#include "program/program.h"
#include "widgets/navbar.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "shell/view.h"
#include "widget_fixture.h"

namespace {

class NavBar : public WidgetTest {
protected:
    lv_obj_t *bar = nullptr;
    int32_t top = 0;
    void SetUp() override
    {
        WidgetTest::SetUp();
        program_wire();
        bar = navbar_create(scr);
        // top is the step index pdesc gives a fader level of +10 dB; a bar set to +10 dB is
        // expected to read exactly this value.
        top = pdesc_step_index(VALUE_TYPE_FADER_LEVEL, 10.0);
        refresh();
    }
    void TearDown() override
    {
        // Clears the global before the screen is torn down, so it never points at a deleted bar.
        app_navbar = nullptr;
        WidgetTest::TearDown();
    }
    int32_t level(int group, int index) { return lv_slider_get_value(navbar_level_bar(bar, group, index)); }
    // Every bar's value, group by group.
    std::vector<int32_t> all()
    {
        std::vector<int32_t> v;
        for (int g = 0; g < NAVBAR_GROUPS; ++g)
            for (int i = 0; navbar_level_bar(bar, g, i); ++i) v.push_back(level(g, i));
        return v;
    }
};

} // namespace

TEST_F(NavBar, StripsFeedTheirBars)
{
    ASSERT_GT(top, 0);
    EXPECT_EQ(lv_obj_get_height(bar), 64);
    struct Case {
        uint8_t type, index;
        int group, bar; // group -1: no bar
    };
    // Each case maps a strip to the group and bar that shows it: inputs 8 and 15 land on bars 0
    // and 7 of group 1, while inputs 16, 18, 20 and FX 0 and 1 share group 2. Cases with group -1
    // (input 17, input 24, FX 2, DCA 0) must change no bar at all.
    const Case cases[] = {{STRIP_INPUT, 3, 0, 3},   {STRIP_INPUT, 8, 1, 0},  {STRIP_INPUT, 15, 1, 7}, {STRIP_INPUT, 16, 2, 0},
                          {STRIP_INPUT, 18, 2, 1},  {STRIP_FX, 0, 2, 2},     {STRIP_FX, 1, 2, 3},     {STRIP_INPUT, 20, 2, 4},
                          {STRIP_OUTPUT, 7, 3, 7},  {STRIP_OUTPUT, 8, 4, 0}, {STRIP_OUTPUT, 9, 4, 1}, {STRIP_INPUT, 17, -1, 0},
                          {STRIP_INPUT, 24, -1, 0}, {STRIP_FX, 2, -1, 0},    {STRIP_DCA, 0, -1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.index));
        // A snapshot of every bar, so a case without a bar can be checked as touching nothing.
        std::vector<int32_t> before = all();
        navbar_set_level(bar, c.type, c.index, 10.0);
        if (c.group < 0) {
            EXPECT_EQ(all(), before);
            continue;
        }
        EXPECT_EQ(level(c.group, c.bar), top); // +10 dB fills it
        // -120 dB is expected to empty the bar, so each mapped bar is checked at both ends of its
        // range.
        navbar_set_level(bar, c.type, c.index, -120.0);
        EXPECT_EQ(level(c.group, c.bar), 0);
    }
    // A null bar must be accepted; the check is that the call returns.
    navbar_set_level(nullptr, STRIP_INPUT, 0, 0.0); // no bar: nothing
}

TEST_F(NavBar, ParameterChangesReachTheBarsThroughTheViewManager)
{
    app_navbar = bar;
    // Input 3's fader, which the previous test maps to group 0, bar 3.
    uint16_t id = pdesc_param_id(STRIP_INPUT, 3, pdesc_numbering().kind_fader);
    ASSERT_EQ(pdesc_value_type(id), VALUE_TYPE_FADER_LEVEL);
    // Stored values count from LEVEL_UNITY, and the notification is expected to fill the bar just
    // as navbar_set_level does with +10 dB.
    param_store.values[id] = LEVEL_UNITY + 100; // +10 dB
    view_notify_meter(id);
    EXPECT_EQ(level(0, 3), top);
    param_store.values[id] = LEVEL_UNITY;
    view_notify_meter(id);
    EXPECT_EQ(level(0, 3), pdesc_step_index(VALUE_TYPE_FADER_LEVEL, 0.0));
    app_navbar = nullptr;
    param_store.values[id] = 0;
    // With app_navbar null the notification must not reach this bar, so raw value 0 leaves it at
    // the 0 dB step.
    view_notify_meter(id); // without a bar nothing is touched
    EXPECT_EQ(level(0, 3), pdesc_step_index(VALUE_TYPE_FADER_LEVEL, 0.0));
}

TEST_F(NavBar, OnlinePictureShowsTheLinkAndOpensTheDeviceList)
{
    navbar_t *n = navbar_state(bar);
    // The image source is read as a path string; the checks only look for the file name inside it.
    auto src = [&] { return static_cast<const char *>(lv_img_get_src(n->online)); };
    EXPECT_NE(std::string(src()).find("img_offline.png"), std::string::npos);
    navbar_set_online(bar, true);
    EXPECT_NE(std::string(src()).find("img_online.png"), std::string::npos);
    EXPECT_EQ(lv_obj_get_style_img_recolor(n->online, LV_PART_MAIN).full, 0x07E0);
    navbar_set_online(bar, false);
    EXPECT_EQ(lv_obj_get_style_img_recolor(n->online, LV_PART_MAIN).full, 0xF800);
    navbar_set_online(nullptr, true);
    EXPECT_FALSE(discover_dialog_is_open());
    // The click goes to the picture's parent object, which opens the device list.
    click(lv_obj_get_parent(n->online));
    EXPECT_TRUE(discover_dialog_is_open());
}

TEST_F(NavBar, ButtonsThatReachNoViewAreDrawnDisabledAndDoNothing)
{
    navbar_t *n = navbar_state(bar);
    // Every listed button is expected disabled here, and a click must neither check it nor open
    // the device dialog.
    for (lv_obj_t *b : n->button_list) {
        EXPECT_TRUE(lv_obj_has_state(b, LV_STATE_DISABLED));
        click(b);
        EXPECT_FALSE(lv_obj_has_state(b, LV_STATE_CHECKED));
    }
    EXPECT_FALSE(lv_obj_has_state(n->groups[4], LV_STATE_DISABLED)); // "LR" only shows levels
    EXPECT_FALSE(discover_dialog_is_open());
}

// Every level bar stands inside its group's outline, and no row scrolls.
TEST_F(NavBar, EveryBarFitsItsGroup)
{
    // Runs layout first so coords hold final positions.
    refresh();
    for (int g = 0; g < NAVBAR_GROUPS; ++g) {
        lv_obj_t *group = navbar_state(bar)->groups[g];
        for (int i = 0; lv_obj_t *b = navbar_level_bar(bar, g, i); ++i) {
            SCOPED_TRACE(testing::Message() << "group " << g << " bar " << i);
            lv_obj_t *row = lv_obj_get_parent(b);
            EXPECT_GE(b->coords.x1, group->coords.x1);
            EXPECT_LE(b->coords.x2, group->coords.x2);
            EXPECT_LE(b->coords.x2, row->coords.x2);
            // A row whose content reaches past its right edge would report a nonzero right scroll.
            EXPECT_EQ(lv_obj_get_scroll_right(row), 0);
            EXPECT_FALSE(lv_obj_has_flag(row, LV_OBJ_FLAG_SCROLLABLE));
        }
    }
}
