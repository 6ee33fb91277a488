// Keypads, groups, scrolling to view and scrollbars.
#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace {
// Set by a test to point at its own local vector before any logging object receives an event,
// because key_log is a plain callback with no capture, and its user data already carries the tag.
std::vector<std::string> *klog;
// Records each key as "tag:KEY<code>", and each click, focus or cancel as "tag:<name>". Every
// other event code is dropped, so a step's expected log lists only these four kinds; for example,
// defocusing is never logged. The key code is written in decimal, so 'x' logs as KEY120.
void key_log(lv_event_t *e)
{
    // The user data is the C string given at registration, "a" or "b".
    auto *tag = static_cast<const char *>(lv_event_get_user_data(e));
    switch (lv_event_get_code(e)) {
    case LV_EVENT_KEY:
        klog->push_back(std::string(tag) + ":KEY" + std::to_string(lv_event_get_key(e)));
        break;
    case LV_EVENT_CLICKED:
        klog->push_back(std::string(tag) + ":CLICKED");
        break;
    case LV_EVENT_FOCUSED:
        klog->push_back(std::string(tag) + ":FOCUSED");
        break;
    case LV_EVENT_CANCEL:
        klog->push_back(std::string(tag) + ":CANCEL");
        break;
    default:
        break;
    }
}
} // namespace

TEST_F(ToolkitTest, KeypadDrivesTheGroupAndReachesNothingWithoutOne)
{
    std::vector<std::string> log;
    klog = &log;
    lv_indev_t *kp = lv_test_indev_create(LV_INDEV_TYPE_KEYPAD);
    // Both objects sit on the active screen and are not yet in any group.
    lv_obj_t *a = lv_obj_create(lv_scr_act()), *b = lv_obj_create(lv_scr_act());
    lv_obj_add_event_cb(a, key_log, LV_EVENT_ALL, (void *)"a");
    lv_obj_add_event_cb(b, key_log, LV_EVENT_ALL, (void *)"b");
    // Sends one full keystroke: a press, then a release, with a read after each so the input
    // device sees both states rather than only the last one set.
    auto key = [&](uint32_t k) {
        lv_test_indev_set_key(kp, k, true);
        lv_test_indev_read(kp);
        lv_test_indev_set_key(kp, k, false);
        lv_test_indev_read(kp);
    };
    // Sent while the keypad has no group, so no object can receive it and the log must stay empty.
    key('x');
    EXPECT_TRUE(log.empty()) << "no group: keys reach nothing";
    lv_group_t *g = lv_group_create();
    lv_group_add_obj(g, a);
    lv_group_add_obj(g, b);
    // From here on, keys go to the group's focused member. That is a, added first, as the 'x' step
    // confirms by logging on a.
    lv_indev_set_group(kp, g);
    // The steps run in order and each depends on the focus left by the one before. NEXT moves
    // focus from a to b, ENTER and ESC then land on b, and PREV brings focus back to a for LEFT.
    // The step table expects LEFT to log as KEY20.
    struct {
        uint32_t key;
        std::vector<std::string> want;
    } steps[] = {
        {'x', {"a:KEY120"}},        {LV_KEY_NEXT, {"b:FOCUSED"}}, {LV_KEY_ENTER, {"b:CLICKED"}},
        {LV_KEY_ESC, {"b:CANCEL"}}, {LV_KEY_PREV, {"a:FOCUSED"}}, {LV_KEY_LEFT, {"a:KEY20"}},
    };
    for (auto &s : steps) {
        // Cleared before every step, so each comparison sees only that key's events.
        log.clear();
        key(s.key);
        EXPECT_EQ(log, s.want) << s.key;
    }
    // Focus reached a through a keypad, so a holds the key-focus state as well as the plain
    // focused state.
    EXPECT_TRUE(lv_obj_has_state(a, LV_STATE_FOCUSED));
    EXPECT_TRUE(lv_obj_has_state(a, LV_STATE_FOCUS_KEY));
    EXPECT_FALSE(lv_obj_has_state(b, LV_STATE_FOCUSED));
    lv_obj_del(a); // deleting the focused object moves the focus on
    EXPECT_EQ(lv_group_get_focused(g), b);
}

TEST_F(ToolkitTest, ScrollToViewAndScrollbarsOfOverflowingContent)
{
    // With ten children 30 high stacked in a column, the content is taller than the 100-high list,
    // so it overflows at the bottom only.
    lv_obj_t *list = lv_obj_create(lv_scr_act());
    lv_obj_set_size(list, 120, 100);
    lv_obj_set_flex_flow(list, LV_FLEX_FLOW_COLUMN);
    lv_obj_t *last = nullptr;
    for (int i = 0; i < 10; i++) {
        last = lv_obj_create(list);
        lv_obj_set_size(last, 60, 30);
    }
    // Lays out the list so that the coordinates and scroll extents read below reflect the flex
    // placement.
    lv_obj_update_layout(list);
    EXPECT_GT(lv_obj_get_scroll_bottom(list), 0);
    lv_area_t hor, ver;
    // The overflow is vertical only, so the default automatic mode gives the vertical bar an area
    // and leaves the horizontal one empty.
    lv_obj_get_scrollbar_area(list, &hor, &ver);
    EXPECT_GT(lv_area_get_size(&ver), 0u) << "AUTO shows the bar of an overflowing list";
    EXPECT_EQ(lv_area_get_size(&hor), 0u);
    EXPECT_LE(ver.x2, list->coords.x2);
    // With animation off, the scroll is complete when the call returns, so the positions can be
    // checked at once.
    lv_obj_scroll_to_view(last, LV_ANIM_OFF);
    lv_area_t content;
    lv_obj_get_content_coords(list, &content);
    EXPECT_LE(last->coords.y2, content.y2);
    EXPECT_GE(last->coords.y1, content.y1);
    // The last child now sits at the bottom edge of the content box, so nothing is left below to
    // scroll to.
    EXPECT_EQ(lv_obj_get_scroll_bottom(list), 0);
    // Recorded here to show that there is content above that can be scrolled back over.
    lv_coord_t top = lv_obj_get_scroll_top(list);
    // A positive y moves the content back towards its start. The bounded form stops at the start
    // instead of going past it, so 10000 ends at a scroll_y of 0.
    lv_obj_scroll_by_bounded(list, 0, 10000, LV_ANIM_OFF);
    EXPECT_EQ(lv_obj_get_scroll_y(list), 0) << "bounded at the start";
    EXPECT_GT(top, 0);
    // Turning the mode off removes the bar even though the list still overflows.
    lv_obj_set_scrollbar_mode(list, LV_SCROLLBAR_MODE_OFF);
    lv_obj_get_scrollbar_area(list, &hor, &ver);
    EXPECT_EQ(lv_area_get_size(&ver), 0u);
}

TEST_F(ToolkitTest, GroupOfOnlyHiddenObjectsKeepsItsFocusOnNext)
{
    // Both members are hidden, so the group has nothing it can move focus to.
    lv_obj_t *enc_obj = lv_obj_create(lv_scr_act());
    lv_obj_add_flag(enc_obj, LV_OBJ_FLAG_HIDDEN);
    lv_obj_t *other = lv_obj_create(lv_scr_act());
    lv_obj_add_flag(other, LV_OBJ_FLAG_HIDDEN);
    lv_group_t *g = lv_group_create();
    lv_group_add_obj(g, enc_obj);
    lv_group_add_obj(g, other);
    // enc_obj got focus when it was added first. A next move with no visible member must return
    // and keep that focus.
    lv_group_focus_next(g); // must not spin
    EXPECT_EQ(lv_group_get_focused(g), enc_obj);
    // Removing the focused member leaves only a hidden one, so the group reports no focus at all.
    lv_group_remove_obj(enc_obj);
    EXPECT_EQ(lv_group_get_focused(g), nullptr) << "nothing focusable is left";
}

// Focus moves past hidden members; at either end it wraps round only when
// wrapping is on.
TEST_F(ToolkitTest, GroupFocusWrapsOnlyWhenWrappingIsOn)
{
    // start and end are indexes into the four objects o[0]..o[3], and moves is read one character
    // at a time. As a trace, "round trip with wrapping" goes 0→1→3→0→1, skipping the hidden o[2]
    // and wrapping from 3 to 0.
    struct Case {
        const char *what;
        bool wrap;
        int start;
        const char *moves; // n = next, p = prev
        int end;
    } cases[] = {
        {"next from the last wraps", true, 3, "n", 0},          {"prev from the first wraps", true, 0, "p", 3},
        {"next from the last stays", false, 3, "n", 3},         {"prev from the first stays", false, 0, "p", 0},
        {"next skips the hidden one", false, 1, "n", 3},        {"many nexts stop at the end", false, 0, "nnnnn", 3},
        {"many prevs stop at the start", false, 3, "ppppp", 0}, {"round trip with wrapping", true, 0, "nnnn", 1},
    };
    for (const Case &c : cases) {
        lv_group_t *g = lv_group_create();
        lv_obj_t *o[4];
        for (lv_obj_t *&x : o) {
            x = lv_obj_create(lv_scr_act());
            lv_group_add_obj(g, x);
        }
        // o[2] is hidden in every case, so a move from 1 goes straight to 3 and back.
        lv_obj_add_flag(o[2], LV_OBJ_FLAG_HIDDEN);
        lv_group_set_wrap(g, c.wrap);
        // Sets the starting focus explicitly, replacing the focus the group gave o[0] on
        // insertion.
        lv_group_focus_obj(o[c.start]);
        for (const char *m = c.moves; *m; m++) {
            if (*m == 'n')
                lv_group_focus_next(g);
            else
                lv_group_focus_prev(g);
        }
        EXPECT_EQ(lv_group_get_focused(g), o[c.end]) << c.what;
        // Each case builds its own group and objects. Deleting the group and cleaning the screen
        // keeps one case from affecting the next.
        lv_group_del(g);
        lv_obj_clean(lv_scr_act());
    }
}
