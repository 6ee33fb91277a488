/*
 * Tests of the list box, each built by make as a 400x300 list with 10 px padding and 40 px rows of
 * "item N" texts, then pressed and dragged through the fixture while its internal state is read
 * back through st(). Taps arrive through on_tap, which has no user-data parameter, so make points
 * the global taps_log at the running test's log first. Value changes are counted separately
 * through an LV_EVENT_VALUE_CHANGED callback, which lets each test tell a tap from a selection
 * made in code.
 */
#include <string>
#include <vector>

#include "widgets/listbox.h"
#include "widget_fixture.h"

namespace {

// One entry per tap, in the order the callback ran; index and text are kept in step.
struct taps_t {
    std::vector<int32_t> index;
    std::vector<std::string> text;
};
taps_t *taps_log;

// Copies item->text into a std::string, so the log keeps the text as it was when tapped.
void on_tap(lv_obj_t *, int32_t index, listbox_item_t *item)
{
    taps_log->index.push_back(index);
    taps_log->text.push_back(item->text);
}

class List : public WidgetTest {
protected:
    taps_t taps;
    int changes = 0;
    lv_obj_t *list = nullptr;
    static void count(lv_event_t *e) { ++*static_cast<int *>(lv_event_get_user_data(e)); }
    // The callback and row height are set before the items are added, and refresh runs last, so
    // rows are laid out before any touch.
    void make(int items)
    {
        taps_log = &taps;
        list = listbox_create(scr);
        lv_obj_set_pos(list, 100, 100);
        lv_obj_set_size(list, 400, 300);
        lv_obj_set_style_pad_all(list, 10, 0);
        listbox_set_callback(list, on_tap);
        listbox_set_item_height(list, 40);
        lv_obj_add_event_cb(list, count, LV_EVENT_VALUE_CHANGED, &changes);
        // Index -1 appends at the end.
        for (int i = 0; i < items; ++i) listbox_add(list, -1, ("item " + std::to_string(i)).c_str(), nullptr);
        refresh();
    }
    listbox_t *st() { return listbox_state(list); }
    // Screen y of the middle of the row at index, as now scrolled.
    lv_coord_t row_y(int index) { return static_cast<lv_coord_t>(list->coords.y1 + 10 + st()->offset + index * 40 + 20); }
};

} // namespace

TEST_F(List, AddCutsTextsAndInsertsInPlace)
{
    make(0);
    std::string longer(100, 'x');
    EXPECT_EQ(listbox_add(list, -1, "a", nullptr), 0);
    EXPECT_EQ(listbox_add(list, -1, longer.c_str(), nullptr), 1);
    EXPECT_EQ(std::string(listbox_item(list, 1)->text), std::string(63, 'x'));
    EXPECT_EQ(std::string(listbox_item(list, 1)->second), "");
    // Inserting at 0 returns 0 and pushes "a" to index 1.
    EXPECT_EQ(listbox_add(list, 0, "first", nullptr), 0);
    // An index past the end appends: with three items it lands at 3.
    EXPECT_EQ(listbox_add(list, 7, "last", nullptr), 3);
    const char *want[] = {"first", "a", nullptr, "last"};
    listbox_item_t *it = listbox_item(list, 0);
    // The null entry skips the long text, whose cut to 63 characters is checked above.
    for (int i = 0; i < 4; ++i, it = listbox_next(list, it)) {
        ASSERT_NE(it, nullptr);
        if (want[i]) {
            EXPECT_STREQ(it->text, want[i]);
        }
    }
    EXPECT_EQ(it, nullptr);
    for (int i : {-1, 4, 100}) EXPECT_EQ(listbox_item(list, i), nullptr) << i;
    // The selection stays on its item when one is inserted before it.
    listbox_select(list, 1);
    listbox_add(list, 0, "new", nullptr);
    // "a" was selected at index 1; after the insert at 0 it sits at 2.
    EXPECT_EQ(listbox_selected(list), 2);
}

TEST_F(List, TapsSelectItemsNotEmptySpace)
{
    make(3);
    lv_coord_t x = 200;
    touch(x, row_y(1), true);
    touch(x, row_y(1), false);
    ASSERT_EQ(taps.index.size(), 1u);
    EXPECT_EQ(taps.index[0], 1);
    EXPECT_EQ(taps.text[0], "item 1");
    EXPECT_EQ(listbox_selected(list), 1);
    EXPECT_EQ(changes, 1);
    // Below the last item: nothing.
    touch(x, row_y(5), true);
    touch(x, row_y(5), false);
    // Row 5 lies below the three items, so no tap is logged.
    EXPECT_EQ(taps.index.size(), 1u);
    EXPECT_EQ(listbox_selected(list), 1);
    // A move inside the scroll limit is still a tap.
    touch(x, row_y(2), true);
    // A 5 px move stays under the scroll limit: the offset stays 0 and the release still counts as
    // a tap.
    touch(x, static_cast<lv_coord_t>(row_y(2) + 5), true);
    touch(x, static_cast<lv_coord_t>(row_y(2) + 5), false);
    ASSERT_EQ(taps.index.size(), 2u);
    EXPECT_EQ(taps.index[1], 2);
    EXPECT_EQ(st()->offset, 0);
    // Selecting from code reports the change but not a tap.
    listbox_select(list, 0);
    EXPECT_EQ(taps.index.size(), 2u);
    // The count runs 1 from the first tap, 2 from the tap on row 2 and 3 from this call.
    EXPECT_EQ(changes, 3);
    listbox_select(list, 3);
    // Index 3 is past the last item, so the selection stays on 0.
    EXPECT_EQ(listbox_selected(list), 0);
}

TEST_F(List, FlingRunsOnAndStopsAtTheEnd)
{
    make(50);
    // Fifty 40 px rows make 2000 px of content, so end is the lowest offset the list can reach.
    int32_t end = st()->visible_h - 40 * 50;
    lv_coord_t x = 200, y = row_y(5);
    touch(x, y, true);
    for (int i = 1; i <= 6; ++i) touch(x, static_cast<lv_coord_t>(y - i * 30), true);
    EXPECT_TRUE(st()->dragging);
    int32_t at_release = st()->offset;
    EXPECT_LT(at_release, -100);
    touch(x, static_cast<lv_coord_t>(y - 180), false);
    EXPECT_TRUE(taps.index.empty()); // a drag is no tap
    lv_test_run(1100, 20);
    EXPECT_LT(st()->offset, at_release); // momentum carried it on
    EXPECT_GE(st()->offset, end);
    // A long fast fling stops exactly at the end.
    for (int k = 0; k < 8; ++k) {
        touch(x, 390, true);
        for (int i = 1; i <= 7; ++i) touch(x, static_cast<lv_coord_t>(390 - i * 40), true);
        touch(x, 110, false);
        lv_test_run(1100, 20);
    }
    EXPECT_EQ(st()->offset, end);
    // The top row shown is the offset over the row height.
    EXPECT_EQ(st()->first_index, -end / 40);
}

TEST_F(List, PulledPastTheEdgesSpringsBack)
{
    make(3);
    lv_coord_t x = 200, y = row_y(0);
    drag({x, y}, {x, static_cast<lv_coord_t>(y + 120)});
    EXPECT_GT(st()->offset, 0);
    lv_test_run(300, 20);
    EXPECT_EQ(st()->offset, 0);
    // All items fit: pushed up, it comes back to the top.
    drag({x, static_cast<lv_coord_t>(y + 60)}, {x, static_cast<lv_coord_t>(y - 60)});
    EXPECT_LT(st()->offset, 0);
    lv_test_run(600, 20);
    EXPECT_EQ(st()->offset, 0);
}

TEST_F(List, ScrollAndPageOperations)
{
    make(20);
    int32_t vh = st()->visible_h, end = vh - 40 * 20;
    // Row 3 is already visible, so the offset stays.
    listbox_scroll_to(list, 3); // visible: nothing
    EXPECT_EQ(st()->offset, 0);
    listbox_scroll_to(list, 10);
    // Row 10 on top: 10 rows of 40 px give -400.
    EXPECT_EQ(st()->offset, -400);
    EXPECT_EQ(st()->first_index, 10);
    listbox_scroll_to(list, 19);
    EXPECT_EQ(st()->offset, end);
    listbox_page_up(list);
    // One page up from end adds visible_h.
    EXPECT_EQ(st()->offset, end + vh);
    listbox_page_up(list);
    listbox_page_up(list);
    listbox_page_up(list);
    // Further pages stop at 0 rather than going positive.
    EXPECT_EQ(st()->offset, 0);
    listbox_page_down(list);
    EXPECT_EQ(st()->offset, -vh);
    for (int i = 0; i < 5; ++i) listbox_page_down(list);
    EXPECT_EQ(st()->offset, end);
    // An index past the count leaves the offset alone.
    listbox_scroll_to(list, 50); // no such item
    EXPECT_EQ(st()->offset, end);
    listbox_clear(list);
    EXPECT_EQ(listbox_count(list), 0);
    EXPECT_EQ(listbox_selected(list), -1);
    EXPECT_EQ(st()->offset, 0);
    EXPECT_EQ(st()->first_index, -1);
    // The clear is the only value change in this test.
    EXPECT_EQ(changes, 1);
    refresh(); // nothing to draw, no crash
    lv_obj_del(list);
    lv_test_run(300, 20);
}

TEST_F(List, DrawsRowsWithSelection)
{
    make(4);
    listbox_select(list, 1);
    refresh();
    // Sampled 10 px above the row's middle, inside the selected row's fill.
    lv_color_t sel = px(300, static_cast<lv_coord_t>(row_y(1) - 10));
    EXPECT_EQ(sel.full, 0x5C7C);
    EXPECT_NE(px(300, static_cast<lv_coord_t>(row_y(2) - 10)).full, 0x5C7C);
}
