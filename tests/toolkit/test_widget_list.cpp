// List: buttons with and without icons, text items, checkable entries,
// dragging the list versus tapping an entry, clean, scrolling an entry into
// view, and the look.
#include "test_widget_support.h"

using namespace widget_test;

namespace {
// Fixture with a 200 × 200 list in the middle of the screen.
class ListTest : public WidgetTest {
protected:
    lv_obj_t *list = nullptr;
    void SetUp() override
    {
        WidgetTest::SetUp();
        list = lv_list_create(scr);
        lv_obj_set_size(list, 200, 200);
        lv_obj_center(list);
    }
    void fill(int n)
    {
        char buf[32];
        for (int i = 0; i < n; i++) {
            snprintf(buf, sizeof(buf), "Network %d", i);
            // Every entry gets no icon and is made checkable, so a tap toggles LV_STATE_CHECKED.
            lv_obj_add_flag(lv_list_add_btn(list, nullptr, buf), LV_OBJ_FLAG_CHECKABLE);
        }
        lv_obj_update_layout(scr);
    }
};

TEST_F(ListTest, EntriesHoldTheirParts)
{
    lv_obj_t *plain = lv_list_add_btn(list, nullptr, "SSID one");
    lv_obj_t *icon = lv_list_add_btn(list, LV_SYMBOL_WIFI, "SSID two");
    lv_obj_t *bare = lv_list_add_btn(list, LV_SYMBOL_OK, nullptr);
    lv_obj_t *text = lv_list_add_text(list, "Devices");
    lv_obj_update_layout(scr);
    struct Case {
        lv_obj_t *item;
        const lv_obj_class_t *cls;
        uint32_t children;
        const char *text;
    } cases[] = {
        {plain, &lv_list_btn_class, 1, "SSID one"},
        {icon, &lv_list_btn_class, 2, "SSID two"},
        {bare, &lv_list_btn_class, 1, ""},
        {text, &lv_list_text_class, 0, nullptr},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(lv_obj_check_type(c.item, c.cls));
        EXPECT_EQ(lv_obj_get_child_cnt(c.item), c.children);
        if (c.text) {
            EXPECT_STREQ(lv_list_get_btn_text(list, c.item), c.text);
        }
        EXPECT_EQ(lv_obj_get_width(c.item), lv_obj_get_content_width(list)) << "full width";
    }
    EXPECT_TRUE(lv_obj_check_type(lv_obj_get_child(plain, 0), &lv_label_class)) << "child 0 is the text";
    EXPECT_TRUE(lv_obj_check_type(lv_obj_get_child(icon, 0), &lv_img_class));
    EXPECT_STREQ(lv_label_get_text(text), "Devices");
    // Entries stack top to bottom in the order added.
    EXPECT_LT(plain->coords.y2, icon->coords.y1 + 1);
    EXPECT_LT(icon->coords.y2, bare->coords.y1 + 1);
    // A second label added by the program does not hide the text.
    lv_label_set_text(lv_label_create(plain), "-70 dBm");
    // After a second label is added, the button's text is still the first label's.
    EXPECT_STREQ(lv_list_get_btn_text(list, plain), "SSID one");
}

TEST_F(ListTest, TapTogglesAnEntryButADragOnlyScrolls)
{
    fill(12);
    lv_obj_t *item = lv_obj_get_child(list, 1);
    EventLog log;
    log.attach(item);
    // The gesture helpers take positions as fractions of target, so these presses land on the
    // second entry.
    target = item;
    play({press(0.5f, 0.5f), release()});
    EXPECT_EQ(names(log.codes), "PRESSED PRESSING VALUE_CHANGED RELEASED SHORT_CLICKED CLICKED");
    EXPECT_TRUE(lv_obj_has_state(item, LV_STATE_CHECKED));

    log = {};
    lv_coord_t y_before = item->coords.y1;
    // Moves the touch upward by one and then three times the entry's height. That is a drag, so
    // the list scrolls and the entry does not toggle, staying checked from the tap.
    play({press(0.5f, 0.5f), move(0.5f, -1.0f), move(0.5f, -3.0f), release()});
    EXPECT_GT(lv_obj_get_scroll_y(list), 0);
    EXPECT_LT(item->coords.y1, y_before);
    EXPECT_TRUE(lv_obj_has_state(item, LV_STATE_CHECKED)) << "a scroll does not toggle";
    for (lv_event_code_t c : log.codes) {
        EXPECT_NE(c, LV_EVENT_CLICKED);
        EXPECT_NE(c, LV_EVENT_VALUE_CHANGED);
    }
}

TEST_F(ListTest, CleanEmptiesAndScrollToViewShowsAnEntry)
{
    fill(12);
    // An index of -1 counts from the end, giving the last entry.
    lv_obj_t *last = lv_obj_get_child(list, -1);
    lv_area_t view;
    lv_obj_get_coords(list, &view);
    EXPECT_GT(last->coords.y2, view.y2) << "starts below the visible part";
    // Scrolls at once without animation. The layout update then moves the children's coords, which
    // are compared with the list's box saved in view.
    lv_obj_scroll_to_view(last, LV_ANIM_OFF);
    lv_obj_update_layout(scr);
    EXPECT_LE(last->coords.y2, view.y2);
    EXPECT_GE(last->coords.y1, view.y1);
    // Deletes every entry; the list can still be filled afterwards.
    lv_obj_clean(list);
    EXPECT_EQ(lv_obj_get_child_cnt(list), 0u);
    fill(2);
    EXPECT_EQ(lv_obj_get_child_cnt(list), 2u);
}

TEST_F(ListTest, LookOfEntriesAndTheProgramsFrame)
{
    fill(3);
    lv_obj_add_state(lv_obj_get_child(list, 1), LV_STATE_CHECKED);
    render("list");
    lv_obj_t *first = lv_obj_get_child(list, 0), *checked = lv_obj_get_child(list, 1);
    EXPECT_TRUE(is_white(px_in(first, 0.95f, 0.5f)));
    // The entry's last pixel row is grey, which is the bottom border.
    EXPECT_TRUE(is_grey(px(first->coords.x2 - 4, first->coords.y2))) << "bottom border";
    EXPECT_TRUE(is_bluish(px_in(checked, 0.95f, 0.5f))) << "checked entry";
    EXPECT_TRUE(is_grey(px((list->coords.x1 + list->coords.x2) / 2, list->coords.y1))) << "frame";

    // The program's device list: transparent, border 1 at 102.
    lv_obj_set_style_bg_opa(list, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(list, 1, 0);
    // 102 of 255 is 40 % opacity. Black at 40 % over the white screen gives about 255 × 0.6 = 153,
    // inside the 130 to 170 window below.
    lv_obj_set_style_border_opa(list, 102, 0);
    lv_obj_set_style_border_color(list, lv_color_black(), 0);
    render("list_program");
    Rgb edge = px(list->coords.x1, (list->coords.y1 + list->coords.y2) / 2);
    EXPECT_GT(edge.r, 130);
    EXPECT_LT(edge.r, 170) << "a 40 % black line";
    // The three entries do not fill the 200 px list. Near its bottom the transparent background
    // lets the white screen show.
    EXPECT_TRUE(is_white(px(list->coords.x1 + 50, list->coords.y2 - 3))) << "the screen shows through below the entries";
}
} // namespace
