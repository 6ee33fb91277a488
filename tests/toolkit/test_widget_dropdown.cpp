// Dropdown: options text, silent selection setters, opening and closing with
// the pointer (on the dropdown, an option or elsewhere) and with keys, the
// list's life apart from the dropdown, and the look with the turned arrow.
#include "test_widget_support.h"

using namespace widget_test;

namespace {
// Short names keep the expected event lists readable.
constexpr auto P = LV_EVENT_PRESSED, PG = LV_EVENT_PRESSING, VC = LV_EVENT_VALUE_CHANGED, R = LV_EVENT_RELEASED,
               SC = LV_EVENT_SHORT_CLICKED, C = LV_EVENT_CLICKED, READY = LV_EVENT_READY, CANCEL = LV_EVENT_CANCEL;

// Before each test, a dropdown with four options sits near the top of the screen, logged and made
// the target.
class DropdownTest : public WidgetTest {
protected:
    lv_obj_t *dd = nullptr;
    EventLog log;
    void SetUp() override
    {
        WidgetTest::SetUp();
        dd = lv_dropdown_create(scr);
        lv_obj_align(dd, LV_ALIGN_TOP_MID, 0, 20);
        lv_dropdown_set_options(dd, "Line in\nUSB\nBluetooth\nSD card");
        lv_obj_update_layout(scr);
        log.attach(dd);
        target = dd;
    }
    // Middle of option i in the open list.
    lv_point_t option_point(uint16_t i)
    {
        // The point is found from the list's first child, the options label. It takes one line
        // pitch per option and half a line into the row. With a 20 px line and 5 px spacing,
        // option 2 is at label y1 + 50 + 10.
        lv_obj_t *list = lv_dropdown_get_list(dd);
        lv_obj_t *label = lv_obj_get_child(list, 0);
        lv_coord_t lh = lv_font_get_line_height(lv_obj_get_style_text_font(list, 0));
        lv_coord_t sp = lv_obj_get_style_text_line_space(list, 0);
        return {(lv_coord_t)((list->coords.x1 + list->coords.x2) / 2), (lv_coord_t)(label->coords.y1 + i * (lh + sp) + lh / 2)};
    }
    // This reads the list's HIDDEN flag, so it needs a list to exist.
    bool list_shown() { return !lv_obj_has_flag(lv_dropdown_get_list(dd), LV_OBJ_FLAG_HIDDEN); }
};

// The cases run in order on the same dropdown, each starting from the previous one's options.
// After "only", adding "last" at the end keeps index 0. Adding "first" at 0 moves the selection to
// 1 and still names "only". Clearing leaves count 0 and an empty string. Adding at 5 to no options
// gives that one option.
TEST_F(DropdownTest, OptionsAndSilentSelection)
{
    // Eight bytes hold seven characters plus the terminator, which is why the long option reads
    // back as "a very ".
    char buf[8];
    struct Case {
        const char *name;
        std::function<void()> act;
        uint16_t cnt, sel;
        const char *sel_str;
    } cases[] = {
        {"set options", [&] { lv_dropdown_set_options(dd, "A\nBB\nCCC"); }, 3, 0, "A"},
        {"select", [&] { lv_dropdown_set_selected(dd, 2); }, 3, 2, "CCC"},
        {"select past the end picks the last", [&] { lv_dropdown_set_selected(dd, 9); }, 3, 2, "CCC"},
        {"new options select the first", [&] { lv_dropdown_set_options(dd, "only"); }, 1, 0, "only"},
        {"add at the end", [&] { lv_dropdown_add_option(dd, "last", LV_DROPDOWN_POS_LAST); }, 2, 0, "only"},
        {"add before the selection keeps it", [&] { lv_dropdown_add_option(dd, "first", 0); }, 3, 1, "only"},
        {"clear", [&] { lv_dropdown_clear_options(dd); }, 0, 0, ""},
        {"add to none", [&] { lv_dropdown_add_option(dd, "one", 5); }, 1, 0, "one"},
        {"static options", [&] { lv_dropdown_set_options_static(dd, "x\ny"); }, 2, 0, "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(lv_dropdown_get_option_cnt(dd), c.cnt);
        EXPECT_EQ(lv_dropdown_get_selected(dd), c.sel);
        lv_dropdown_get_selected_str(dd, buf, sizeof(buf));
        EXPECT_STREQ(buf, c.sel_str);
    }
    lv_dropdown_set_options(dd, "first\nonly\nlast");
    EXPECT_STREQ(lv_dropdown_get_options(dd), "first\nonly\nlast");
    EXPECT_EQ(lv_dropdown_get_option_index(dd, "last"), 2);
    // Only a whole option matches, so a prefix gives -1.
    EXPECT_EQ(lv_dropdown_get_option_index(dd, "las"), -1);
    lv_dropdown_set_options(dd, "a very long option text");
    lv_dropdown_get_selected_str(dd, buf, sizeof(buf));
    EXPECT_STREQ(buf, "a very "); // cut to the buffer
    EXPECT_EQ(names(log.codes), "") << "setters send nothing";
}

// The cases run in order on one dropdown, and the open state and selection carry from one to the
// next. A tap on an option gives only CANCEL and VALUE_CHANGED, because the press lands on the
// list, not on the dropdown. Choosing the already selected option still sends VALUE_CHANGED.
// CHECKED must track whether the list is open in every case.
TEST_F(DropdownTest, PointerOpensChoosesAndCloses)
{
    struct Case {
        const char *name;
        std::function<void()> act;
        std::vector<lv_event_code_t> events;
        bool open;
        uint16_t sel;
    } cases[] = {
        {"a tap opens",
         [&] {
             play({press(), release()});
         },
         {P, PG, READY, R, SC, C},
         true,
         0},
        {"a tap on an option chooses it",
         [&] {
             lv_point_t p = option_point(2);
             tap_at(p.x, p.y);
         },
         {CANCEL, VC},
         false,
         2},
        {"reopen",
         [&] {
             play({press(), release()});
         },
         {P, PG, READY, R, SC, C},
         true,
         2},
        {"choosing the same option reports it again",
         [&] {
             lv_point_t p = option_point(2);
             tap_at(p.x, p.y);
         },
         {CANCEL, VC},
         false,
         2},
        {"reopen",
         [&] {
             play({press(), release()});
         },
         {P, PG, READY, R, SC, C},
         true,
         2},
        {"a tap on the dropdown closes it",
         [&] {
             play({press(), release()});
         },
         {P, PG, CANCEL, R, SC, C},
         false,
         2},
        {"reopen",
         [&] {
             play({press(), release()});
         },
         {P, PG, READY, R, SC, C},
         true,
         2},
        {"a press elsewhere closes it", [&] { tap_at(10, 300); }, {CANCEL}, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log = {};
        c.act();
        EXPECT_EQ(names(log.codes), names(c.events));
        EXPECT_EQ(lv_dropdown_is_open(dd), c.open);
        EXPECT_EQ(list_shown(), c.open);
        EXPECT_EQ(lv_obj_has_state(dd, LV_STATE_CHECKED), c.open) << "CHECKED while open";
        EXPECT_EQ(lv_dropdown_get_selected(dd), c.sel);
    }
}

// While the list is open, a tap on a button elsewhere closes the dropdown, and the button still
// gets its full click sequence.
TEST_F(DropdownTest, APressElsewhereStillReachesItsTarget)
{
    lv_obj_t *btn = lv_btn_create(scr);
    lv_obj_align(btn, LV_ALIGN_BOTTOM_LEFT, 10, -10);
    lv_obj_update_layout(scr);
    EventLog btn_log;
    btn_log.attach(btn);
    lv_dropdown_open(dd);
    lv_coord_t x = (btn->coords.x1 + btn->coords.x2) / 2, y = (btn->coords.y1 + btn->coords.y2) / 2;
    tap_at(x, y);
    EXPECT_FALSE(lv_dropdown_is_open(dd));
    EXPECT_EQ(names(btn_log.codes), "PRESSED PRESSING RELEASED SHORT_CLICKED CLICKED");
}

// With room below, the list starts one pixel under the dropdown, left-aligned and as wide. Moved
// to the bottom, it ends one pixel above the dropdown.
TEST_F(DropdownTest, ListOpensBelowOrAboveWhereThereIsRoom)
{
    lv_dropdown_open(dd);
    lv_obj_t *list = lv_dropdown_get_list(dd);
    // The list is laid out before its coords are read.
    lv_obj_update_layout(list);
    EXPECT_EQ(list->coords.y1, dd->coords.y2 + 1);
    EXPECT_EQ(list->coords.x1, dd->coords.x1);
    EXPECT_EQ(lv_obj_get_width(list), lv_obj_get_width(dd));
    // The list is closed before the move, so the next open places it afresh.
    lv_dropdown_close(dd);
    lv_obj_align(dd, LV_ALIGN_BOTTOM_MID, 0, -10);
    lv_obj_update_layout(scr);
    lv_dropdown_open(dd);
    lv_obj_update_layout(list);
    EXPECT_EQ(list->coords.y2, dd->coords.y1 - 1);
}

// The cases run in order on one focused dropdown. DOWN on a closed dropdown opens it (READY)
// without moving the selection; further DOWN and UP keys move it. ENTER closes and reports the
// choice 1. After the list is reopened and moved to 2, ESC closes it and the selection goes back
// to 1.
TEST_F(DropdownTest, KeysMoveTheChoiceAndConfirmOrCancel)
{
    focus(dd);
    struct Case {
        uint32_t key;
        bool open;
        uint16_t sel;
        const char *events;
    } cases[] = {
        {LV_KEY_DOWN, true, 0, "READY"},
        {LV_KEY_DOWN, true, 1, ""},
        {LV_KEY_DOWN, true, 2, ""},
        {LV_KEY_UP, true, 1, ""},
        {LV_KEY_ENTER, false, 1, "CANCEL VALUE_CHANGED"},
        {LV_KEY_DOWN, true, 1, "READY"},
        {LV_KEY_DOWN, true, 2, ""},
        {LV_KEY_ESC, false, 1, "CANCEL CANCEL"}, // the keypad's, then the closing list's
    };
    for (const Case &c : cases) {
        log = {};
        play({key(c.key)});
        // The trace is set after the key is played but still tags the checks below.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lv_dropdown_is_open(dd), c.open);
        EXPECT_EQ(lv_dropdown_get_selected(dd), c.sel);
        // The keypad's ENTER also presses and releases: keep only the dropdown's own events.
        std::vector<lv_event_code_t> own;
        // Only VALUE_CHANGED, READY and CANCEL are kept, so pointer-like events from the keypad do
        // not enter the comparison.
        for (lv_event_code_t e : log.codes)
            if (e == VC || e == READY || e == CANCEL) own.push_back(e);
        EXPECT_EQ(names(own), c.events);
    }
}

// Deleting the list closes the dropdown, and the next open builds a new list. The screen then
// holds exactly the dropdown and its list. Deleting the dropdown removes both, and run time
// afterwards must not touch either.
TEST_F(DropdownTest, ListAndDropdownMayDieInEitherOrder)
{
    lv_dropdown_open(dd);
    // The list is a child of the dropdown's screen, as in LVGL 8.3.
    EXPECT_EQ(lv_obj_get_parent(lv_dropdown_get_list(dd)), scr);
    // Nothing is placed on the top layer.
    EXPECT_EQ(lv_obj_get_child_cnt(lv_layer_top()), 0u);
    lv_obj_del(lv_dropdown_get_list(dd));
    EXPECT_FALSE(lv_dropdown_is_open(dd));
    lv_dropdown_open(dd); // a new list
    EXPECT_TRUE(lv_dropdown_is_open(dd));
    EXPECT_EQ(lv_obj_get_child_cnt(scr), 2u);
    lv_obj_del(dd); // takes its list along
    EXPECT_EQ(lv_obj_get_child_cnt(scr), 0u);
    // Time runs after both objects are gone, so any timer still tied to them would run here.
    lv_test_run(50, 10); // no timer of the dead dropdown runs
}

// After the dropdown moves to a padded second screen, its list opens as a child of that screen.
// The list lines up with the dropdown's absolute coords, not its padded position.
TEST_F(DropdownTest, ListFollowsTheDropdownToAnotherScreenAndSitsBelowIt)
{
    lv_obj_t *other = lv_obj_create(nullptr);
    lv_obj_set_style_pad_all(other, 15, 0); // positions count from the content box
    lv_obj_set_parent(dd, other);
    lv_disp_load_scr(other);
    lv_obj_update_layout(other);
    lv_dropdown_open(dd);
    lv_obj_t *list = lv_dropdown_get_list(dd);
    EXPECT_EQ(lv_obj_get_parent(list), other);
    EXPECT_EQ(list->coords.x1, dd->coords.x1);
    EXPECT_EQ(list->coords.y1, dd->coords.y2 + 1);
    // Deleting the screen takes the dropdown and its list with it.
    lv_obj_del(other);
}

// Where the arrow is widest, from the top of its ink (0) to the bottom (1).
float arrow_widest_at(lv_disp_t *disp, lv_obj_t *dd)
{
    // Only the 21 columns ending at the content's right edge are scanned, where the arrow is
    // drawn.
    lv_area_t c;
    lv_obj_get_content_coords(dd, &c);
    // first and last are the top and bottom rows with dark ink, and widest is the first row
    // reaching the largest run.
    int first = -1, last = -1, widest = -1, best = 0;
    for (lv_coord_t y = dd->coords.y1; y <= dd->coords.y2; y++) {
        int x1 = -1, x2 = -1;
        for (lv_coord_t x = (lv_coord_t)(c.x2 - 20); x <= c.x2; x++)
            if (rgb(lv_test_disp_get_px(disp, x, y)).r < 128) {
                if (x1 < 0) x1 = x;
                x2 = x;
            }
        if (x1 < 0) continue;
        int n = x2 - x1 + 1;
        if (first < 0) first = y;
        last = y;
        if (n > best) best = n, widest = y;
    }
    // Ink on rows 10..16 that is widest at row 10 gives 0, and widest at 16 gives 1. Fewer than
    // two ink rows give -1.
    return last > first ? (float)(widest - first) / (float)(last - first) : -1.0f;
}

TEST_F(DropdownTest, LookClosedAndOpenWithTheArrowTurned)
{
    lv_dropdown_set_selected(dd, 1);
    // An angle of 1800 (a half turn in LVGL's tenths of a degree) applies only in CHECKED, the
    // state the dropdown holds while open.
    lv_obj_set_style_transform_angle(dd, 1800, LV_PART_INDICATOR | LV_STATE_CHECKED);
    render("dropdown_closed");
    // The centre must be either the white background or dark text.
    EXPECT_TRUE(is_white(px_in(dd, 0.5f, 0.5f)) || px_in(dd, 0.5f, 0.5f).r < 128);
    bool text = false;
    // The left half of the middle row is scanned for dark text pixels.
    for (lv_coord_t x = dd->coords.x1; x < (dd->coords.x1 + dd->coords.x2) / 2; x++)
        text |= px(x, (dd->coords.y1 + dd->coords.y2) / 2).r < 128;
    EXPECT_TRUE(text) << "the selected option's text";
    float closed = arrow_widest_at(disp, dd);
    EXPECT_GE(closed, 0.0f) << "the arrow";
    EXPECT_LT(closed, 0.5f) << "pointing down: widest at the top";

    lv_dropdown_open(dd);
    render("dropdown_open");
    EXPECT_GT(arrow_widest_at(disp, dd), 0.5f) << "turned while open: widest at the bottom";

    // Samples are taken 40 px right of each row's centre: the selected option 1 must be bluish and
    // option 3 white.
    lv_point_t sel = option_point(1), other = option_point(3);
    EXPECT_TRUE(is_bluish(px(sel.x + 40, sel.y))) << "the selected row";
    EXPECT_TRUE(is_white(px(other.x + 40, other.y)));
    // The program's list style: almost opaque, thin border, square corners.
    lv_obj_t *list = lv_dropdown_get_list(dd);
    // At opacity 229 of 255, a black list lets about 26 of the white screen's 255 through, inside
    // the expected 5..40.
    lv_obj_set_style_bg_opa(list, 229, 0);
    lv_obj_set_style_border_width(list, 1, 0);
    lv_obj_set_style_radius(list, 0, 0);
    lv_obj_set_style_bg_color(list, lv_color_black(), 0);
    render("dropdown_styled");
    // One pixel in from the bottom-left corner lies just inside the 1 px border, and with a zero
    // radius it is filled.
    Rgb corner = px(list->coords.x1 + 1, list->coords.y2 - 1);
    EXPECT_LT(corner.r, 40);
    EXPECT_GT(corner.r, 5) << "the screen shows a little through";
}
} // namespace
