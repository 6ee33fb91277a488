// Event order of presses and clicks, deletion inside handlers, handler lists.
#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace {
// Collects named events and the states a handler saw; pressed_in_pressed starts false and
// pressed_in_released true, so a PRESSED or RELEASED that never arrives fails its check.
struct Log {
    std::vector<std::string> events;
    bool pressed_in_pressed = false, pressed_in_released = true, checked_in_released = false;
};

// Names only the codes the tests compare; every other code gives nullptr and stays out of the
// logs.
const char *name(lv_event_code_t c)
{
    switch (c) {
    case LV_EVENT_PRESSED:
        return "PRESSED";
    case LV_EVENT_PRESSING:
        return "PRESSING";
    case LV_EVENT_PRESS_LOST:
        return "PRESS_LOST";
    case LV_EVENT_SHORT_CLICKED:
        return "SHORT_CLICKED";
    case LV_EVENT_LONG_PRESSED:
        return "LONG_PRESSED";
    case LV_EVENT_LONG_PRESSED_REPEAT:
        return "REPEAT";
    case LV_EVENT_CLICKED:
        return "CLICKED";
    case LV_EVENT_RELEASED:
        return "RELEASED";
    case LV_EVENT_VALUE_CHANGED:
        return "VALUE_CHANGED";
    default:
        return nullptr;
    }
}

// Also records the PRESSED and CHECKED states as seen inside the handler. PRESSING is dropped
// because it comes at every pressed read, so its count would follow the hold length.
void record(lv_event_t *e)
{
    auto *log = static_cast<Log *>(lv_event_get_user_data(e));
    lv_obj_t *t = lv_event_get_target(e);
    lv_event_code_t c = lv_event_get_code(e);
    if (c == LV_EVENT_PRESSED) log->pressed_in_pressed = lv_obj_has_state(t, LV_STATE_PRESSED);
    if (c == LV_EVENT_RELEASED) {
        log->pressed_in_released = lv_obj_has_state(t, LV_STATE_PRESSED);
        log->checked_in_released = lv_obj_has_state(t, LV_STATE_CHECKED);
    }
    const char *n = name(c);
    if (n && c != LV_EVENT_PRESSING) log->events.push_back(n);
}

struct PressCase {
    const char *what;
    bool checkable;
    uint32_t hold_ms; // how long the press lasts, in 10 ms reads
    std::vector<std::string> expected;
};
} // namespace

class PressOrder : public ToolkitTest, public ::testing::WithParamInterface<PressCase> {};

// Holds the press for hold_ms/10 + 1 pressed reads (6 for 50, 46 for 450, 66 for 650), releases
// it, and compares the named events with the expected order.
TEST_P(PressOrder, EventsComeInLvglOrder)
{
    const PressCase &c = GetParam();
    lv_obj_t *b = plain(lv_scr_act(), 10, 10, 50, 50);
    if (c.checkable) lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    Log log;
    lv_obj_add_event_cb(b, record, LV_EVENT_ALL, &log);
    lv_obj_update_layout(b);
    for (uint32_t t = 0; t <= c.hold_ms; t += 10) touch(20, 20, true);
    touch(20, 20, false);
    EXPECT_EQ(log.events, c.expected) << c.what;
    EXPECT_TRUE(log.pressed_in_pressed) << "PRESSED state is set before the program's PRESSED handlers";
    EXPECT_FALSE(log.pressed_in_released) << "PRESSED state is gone in RELEASED handlers";
    EXPECT_EQ(log.checked_in_released, c.checkable) << "CHECKED toggles before the program's RELEASED handlers";
}

// VALUE_CHANGED appears only for checkable objects, just before RELEASED; SHORT_CLICKED appears
// only when no long press came before the release.
INSTANTIATE_TEST_SUITE_P(
    Presses, PressOrder,
    ::testing::Values(
        PressCase{"short tap", false, 50, {"PRESSED", "RELEASED", "SHORT_CLICKED", "CLICKED"}},
        PressCase{"short tap, checkable", true, 50, {"PRESSED", "VALUE_CHANGED", "RELEASED", "SHORT_CLICKED", "CLICKED"}},
        PressCase{"long press", false, 450, {"PRESSED", "LONG_PRESSED", "RELEASED", "CLICKED"}},
        PressCase{"long press, checkable", true, 450, {"PRESSED", "LONG_PRESSED", "VALUE_CHANGED", "RELEASED", "CLICKED"}},
        PressCase{
            "long press with repeats", false, 650, {"PRESSED", "LONG_PRESSED", "REPEAT", "REPEAT", "RELEASED", "CLICKED"}}));

TEST_F(ToolkitTest, RepeatIntervalFollowsTheDriverSetting)
{
    lv_obj_t *b = plain(lv_scr_act(), 10, 10, 50, 50);
    Log log;
    // Registered for REPEAT alone, so each logged entry is one repeat.
    lv_obj_add_event_cb(b, record, LV_EVENT_LONG_PRESSED_REPEAT, &log);
    ptr->driver->long_press_repeat_time = 20;
    lv_obj_update_layout(b);
    // 61 pressed reads, 0 to 600 ms in steps of 10.
    for (uint32_t t = 0; t <= 400 + 200; t += 10) touch(20, 20, true);
    touch(20, 20, false);
    // 200 ms of repeats at a 20 ms interval (strictly longer than 20 ms between two).
    EXPECT_GE(log.events.size(), 5u);
    EXPECT_LE(log.events.size(), 10u);
}

// With scrolling off, dragging from 20,20 to 200,200 scrolls nothing; the object keeps the press
// off its area, gets no PRESS_LOST, and the release still clicks it.
TEST_F(ToolkitTest, PressMovedOffKeepsTheObjectAndClicksWithPressLock)
{
    lv_obj_t *b = plain(lv_scr_act(), 10, 10, 50, 50);
    lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
    Log log;
    lv_obj_add_event_cb(b, record, LV_EVENT_ALL, &log);
    lv_obj_update_layout(b);
    touch(20, 20, true);
    touch(200, 200, true);
    touch(200, 200, false);
    std::vector<std::string> want = {"PRESSED", "RELEASED", "SHORT_CLICKED", "CLICKED"};
    EXPECT_EQ(log.events, want);
}

// Letting go of a held press: after wait_release the pointer, still down and
// moved on over another object, reaches nothing until it is released; the
// release tells the held object (PRESS_LOST, its PRESSED state gone), and
// the next press acts again.
TEST_F(ToolkitTest, WaitReleaseLetsGoOfTheHeldPressAtTheRelease)
{
    lv_obj_t *held = plain(lv_scr_act(), 10, 10, 50, 50);
    lv_obj_t *other = plain(lv_scr_act(), 100, 100, 50, 50);
    Log log, other_log;
    lv_obj_add_event_cb(held, record, LV_EVENT_ALL, &log);
    lv_obj_add_event_cb(other, record, LV_EVENT_ALL, &other_log);
    lv_obj_update_layout(lv_scr_act());
    // Two reads over held give only PRESSED, as PRESSING is not logged.
    touch(20, 20, true);
    touch(25, 25, true);
    ASSERT_EQ(log.events, std::vector<std::string>{"PRESSED"});
    log.events.clear();

    // From here on the held press must reach nothing: neither the moves over other nor the release
    // below may click either object.
    lv_indev_wait_release(ptr);
    touch(30, 30, true);
    touch(120, 120, true);
    touch(125, 125, true);
    EXPECT_TRUE(log.events.empty()) << "the press goes on to nothing";
    EXPECT_TRUE(lv_obj_has_state(held, LV_STATE_PRESSED));
    // The release tells held PRESS_LOST alone, with no RELEASED and no click.
    touch(125, 125, false);
    EXPECT_EQ(log.events, std::vector<std::string>{"PRESS_LOST"});
    EXPECT_FALSE(lv_obj_has_state(held, LV_STATE_PRESSED));
    EXPECT_TRUE(other_log.events.empty());

    // A fresh press on other acts normally.
    touch(120, 120, true);
    touch(120, 120, false);
    EXPECT_EQ(other_log.events, (std::vector<std::string>{"PRESSED", "RELEASED", "SHORT_CLICKED", "CLICKED"}));

    // Asked for while the pointer is up, the wait ends at the next read.
    other_log.events.clear();
    lv_indev_wait_release(ptr);
    // This released read ends the wait, so the press after it clicks other.
    touch(120, 120, false);
    touch(120, 120, true);
    touch(120, 120, false);
    EXPECT_EQ(other_log.events, (std::vector<std::string>{"PRESSED", "RELEASED", "SHORT_CLICKED", "CLICKED"}));
}

// A list scrolled when the wait comes: its item lost the press when the
// scroll began and hears of it no more; at the release the scroll ends as
// any other: an elastic pull springs back, a glide runs out in range, the
// list is no longer SCROLLED and hears SCROLL_END once.
TEST_F(ToolkitTest, WaitReleaseEndsTheScrollAndLosesThePressOnce)
{
    // from and to are the finger's y: down from 10 to 90 pulls the list past its top, up from 90
    // to 10 scrolls it on.
    struct step_t {
        const char *what;
        lv_coord_t from, to; // the finger's way down the list, y
    } const cases[] = {
        {"pulled past its top", 10, 90},
        {"moving down the list", 90, 10},
    };
    for (const step_t &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *list = plain(lv_scr_act(), 0, 0, 100, 100);
        lv_obj_t *item = plain(list, 0, 0, 100, 300);
        lv_obj_clear_flag(item, LV_OBJ_FLAG_SCROLLABLE);
        Log log;
        int ends = 0;
        lv_obj_add_event_cb(item, record, LV_EVENT_ALL, &log);
        lv_obj_add_event_cb(
            list, [](lv_event_t *e) { ++*static_cast<int *>(lv_event_get_user_data(e)); }, LV_EVENT_SCROLL_END, &ends);
        lv_obj_update_layout(list);
        const int dir = c.to > c.from ? 1 : -1;
        // Moves 10 px per read and stops one step short of to, which the next read reaches: 10,
        // 20, ..., 90 is nine reads.
        for (lv_coord_t y = c.from; y != c.to; y = static_cast<lv_coord_t>(y + 10 * dir)) touch(50, y, true);
        touch(50, c.to, true);
        ASSERT_TRUE(lv_obj_has_state(list, LV_STATE_SCROLLED));
        if (dir > 0) {
            ASSERT_LT(lv_obj_get_scroll_y(list), 0) << "pulled past its edge";
        }

        // The wait comes mid-scroll; then one more pressed read, the release, and 200 released
        // reads for the spring back or glide.
        lv_indev_wait_release(ptr);
        touch(50, c.to, true);
        touch(50, c.to, false);
        for (int k = 0; k < 200; k++) touch(50, c.to, false); // a glide runs out
        // The item hears nothing after losing the press; unlike the plain drag in the next test,
        // no RELEASED follows.
        EXPECT_EQ(log.events, (std::vector<std::string>{"PRESSED", "PRESS_LOST"}));
        EXPECT_FALSE(lv_obj_has_state(list, LV_STATE_SCROLLED));
        EXPECT_EQ(ends, 1);
        EXPECT_GE(lv_obj_get_scroll_y(list), 0);
        EXPECT_GE(lv_obj_get_scroll_bottom(list), 0);
        // Deleting the list also removes its item, so the next case starts on an empty screen.
        lv_obj_del(list);
    }
}

// The item gets PRESSED, then PRESS_LOST once the drag turns into a scroll, then RELEASED, but no
// click and no toggle although it is checkable.
TEST_F(ToolkitTest, DraggedContentScrollsAndGivesNoClickNorToggle)
{
    lv_obj_t *list = plain(lv_scr_act(), 0, 0, 100, 100);
    lv_obj_t *item = plain(list, 0, 0, 100, 300);
    lv_obj_add_flag(item, LV_OBJ_FLAG_CHECKABLE);
    lv_obj_clear_flag(item, LV_OBJ_FLAG_SCROLLABLE);
    Log log;
    lv_obj_add_event_cb(item, record, LV_EVENT_ALL, &log);
    lv_obj_update_layout(list);
    touch(50, 80, true);
    for (int y = 75; y >= 30; y -= 5) touch(50, (lv_coord_t)y, true);
    EXPECT_TRUE(lv_obj_has_state(list, LV_STATE_SCROLLED)) << "while it scrolls";
    touch(50, 30, false);
    for (int k = 0; k < 50; k++) touch(50, 30, false); // let it glide to a stop
    EXPECT_FALSE(lv_obj_has_state(list, LV_STATE_SCROLLED));
    // The finger moved 50 px up; with the glide the list ends more than 30 px down its content.
    EXPECT_GT(lv_obj_get_scroll_y(list), 30);
    EXPECT_FALSE(lv_obj_has_state(item, LV_STATE_CHECKED));
    std::vector<std::string> want = {"PRESSED", "PRESS_LOST", "RELEASED"};
    EXPECT_EQ(log.events, want);
}

// The fader's PRESSED handler clears both flags before the first move, so the drag has nothing to
// scroll: the fader can't scroll and passes nothing on to list, which stays at 0.
TEST_F(ToolkitTest, ClearingScrollFlagsAtPressStopsParentsScrolling)
{
    lv_obj_t *list = plain(lv_scr_act(), 0, 0, 100, 100);
    lv_obj_t *fader = plain(list, 0, 0, 100, 300);
    lv_obj_add_event_cb(
        fader,
        [](lv_event_t *e) { lv_obj_clear_flag(lv_event_get_target(e), LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_SCROLL_CHAIN); },
        LV_EVENT_PRESSED, nullptr);
    lv_obj_update_layout(list);
    touch(50, 80, true);
    for (int y = 75; y >= 30; y -= 5) touch(50, (lv_coord_t)y, true);
    touch(50, 30, false);
    EXPECT_EQ(lv_obj_get_scroll_y(list), 0);
}

namespace {
// at is the event on which deleter acts; delete_parent makes it delete the holder instead of the
// button.
struct DelCase {
    const char *what;
    lv_event_code_t at;
    bool delete_parent;
};
// A global, since log_any is added with null user data.
std::vector<std::string> *del_log;
void log_any(lv_event_t *e)
{
    const char *n = name(lv_event_get_code(e));
    if (n && lv_event_get_code(e) != LV_EVENT_PRESSING) del_log->push_back(n);
}
// Acts on one event code only, deleting the target or its parent.
void deleter(lv_event_t *e)
{
    auto *c = static_cast<const DelCase *>(lv_event_get_user_data(e));
    if (lv_event_get_code(e) != c->at) return;
    lv_obj_t *t = lv_event_get_target(e);
    lv_obj_del(c->delete_parent ? lv_obj_get_parent(t) : t);
}
} // namespace

class DeleteInHandler : public ToolkitTest, public ::testing::WithParamInterface<DelCase> {};

// Five pressed reads and a release, then a second tap on the same spot once the button is gone; b
// must be invalid afterwards, and the holder too only when it was the one deleted.
TEST_P(DeleteInHandler, EndsTheEventAndThePressSafely)
{
    const DelCase &c = GetParam();
    std::vector<std::string> log;
    del_log = &log;
    lv_obj_t *holder = plain(lv_scr_act(), 0, 0, 200, 200);
    lv_obj_t *b = plain(holder, 10, 10, 50, 50);
    lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    lv_obj_add_event_cb(b, deleter, LV_EVENT_ALL, (void *)&c);
    lv_obj_add_event_cb(b, log_any, LV_EVENT_ALL, nullptr); // after the deleter: must not run
    lv_obj_update_layout(holder);
    for (int i = 0; i < 5; i++) touch(20, 20, true);
    touch(20, 20, false);
    // The second tap lands where b was, on the holder or on the screen.
    touch(20, 20, true);
    touch(20, 20, false);
    // Nothing reaches the second handler from the deleting event on.
    for (const std::string &s : log) EXPECT_NE(s, name(c.at)) << c.what;
    EXPECT_EQ(lv_obj_is_valid(b), false);
    EXPECT_EQ(lv_obj_is_valid(holder), !c.delete_parent);
    // Draws once more with the deleted objects gone.
    refresh();
}

INSTANTIATE_TEST_SUITE_P(Deletions, DeleteInHandler,
                         ::testing::Values(DelCase{"self at PRESSED", LV_EVENT_PRESSED, false},
                                           DelCase{"parent at PRESSED", LV_EVENT_PRESSED, true},
                                           DelCase{"self at VALUE_CHANGED", LV_EVENT_VALUE_CHANGED, false},
                                           DelCase{"parent at RELEASED", LV_EVENT_RELEASED, true},
                                           DelCase{"self at SHORT_CLICKED", LV_EVENT_SHORT_CLICKED, false},
                                           DelCase{"parent at CLICKED", LV_EVENT_CLICKED, true}));

namespace {
std::vector<std::string> *order_log;
// Logs each DELETE event with the name given as handler data.
void on_delete(lv_event_t *e) { order_log->push_back(std::string("DELETE ") + (const char *)lv_event_get_user_data(e)); }
void destructor_logger(const lv_obj_class_t *, lv_obj_t *obj)
{
    order_log->push_back(std::string("destruct ") + (const char *)obj->user_data);
}
// Base class lv_obj_class, no constructor, destructor_logger, no user data, no class event
// handler, default size 10 × 10, not editable, no group default, and the instance size of a plain
// object.
const lv_obj_class_t logged_class = {&lv_obj_class, nullptr, destructor_logger, nullptr, nullptr, 10, 10, 0, 0, sizeof(lv_obj_t)};
// Creates and initialises an object of logged_class, naming it through user_data for the
// destructor and through handler data for DELETE; n must outlive the object, as string literals
// do.
lv_obj_t *logged(lv_obj_t *parent, const char *n)
{
    lv_obj_t *o = lv_obj_class_create_obj(&logged_class, parent);
    lv_obj_class_init_obj(o);
    o->user_data = (void *)n;
    lv_obj_add_event_cb(o, on_delete, LV_EVENT_DELETE, (void *)n);
    return o;
}
} // namespace

TEST_F(ToolkitTest, DeleteReachesEveryDescendantBeforeItsChildrenAndDestructsAfter)
{
    std::vector<std::string> log;
    order_log = &log;
    lv_obj_t *a = logged(lv_scr_act(), "a");
    lv_obj_t *b = logged(a, "b");
    logged(b, "b1");
    logged(a, "c");
    lv_obj_del(a);
    // Each object hears DELETE before its children and is destructed after them; b's whole subtree
    // is finished before c starts, and a, the root, is destructed last.
    std::vector<std::string> want = {"DELETE a",   "DELETE b", "DELETE b1",  "destruct b1",
                                     "destruct b", "DELETE c", "destruct c", "destruct a"};
    EXPECT_EQ(log, want);
}

TEST_F(ToolkitTest, CleanDeletesOnlyTheChildren)
{
    lv_obj_t *a = lv_obj_create(lv_scr_act());
    for (int i = 0; i < 3; i++) lv_obj_create(a);
    // Clean removes the three children but keeps a.
    lv_obj_clean(a);
    EXPECT_EQ(lv_obj_get_child_cnt(a), 0u);
    EXPECT_TRUE(lv_obj_is_valid(a));
}

namespace {
// order_counter hands out 1, 2, ... so each handler records the place in which it ran.
int class_first_seen = 0, user_seen = 0, order_counter = 0;
void cls_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    // The base class handles the event first; any result other than LV_RES_OK stops here.
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    if (lv_event_get_code(e) == LV_EVENT_VALUE_CHANGED) class_first_seen = ++order_counter;
}
// Like logged_class, but with cls_event as the class event handler and no destructor.
const lv_obj_class_t evt_class = {&lv_obj_class, nullptr, nullptr, nullptr, cls_event, 10, 10, 0, 0, sizeof(lv_obj_t)};
} // namespace

TEST_F(ToolkitTest, ClassHandlerRunsBeforeAddedHandlers)
{
    order_counter = 0;
    lv_obj_t *o = lv_obj_class_create_obj(&evt_class, lv_scr_act());
    lv_obj_class_init_obj(o);
    lv_obj_add_event_cb(
        o, [](lv_event_t *) { user_seen = ++order_counter; }, LV_EVENT_VALUE_CHANGED, nullptr);
    EXPECT_EQ(lv_event_send(o, LV_EVENT_VALUE_CHANGED, nullptr), LV_RES_OK);
    EXPECT_EQ(class_first_seen, 1);
    EXPECT_EQ(user_seen, 2);
    // check_type matches only the exact class, while has_class also matches a base class.
    EXPECT_TRUE(lv_obj_check_type(o, &evt_class));
    EXPECT_FALSE(lv_obj_check_type(o, &lv_obj_class));
    EXPECT_TRUE(lv_obj_has_class(o, &lv_obj_class));
}

TEST_F(ToolkitTest, SendReportsTheTargetDied)
{
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    lv_obj_add_event_cb(
        o, [](lv_event_t *e) { lv_obj_del(lv_event_get_target(e)); }, LV_EVENT_VALUE_CHANGED, nullptr);
    // The handler deletes the target, so the send returns LV_RES_INV.
    EXPECT_EQ(lv_event_send(o, LV_EVENT_VALUE_CHANGED, nullptr), LV_RES_INV);
}

TEST_F(ToolkitTest, HandlersRunInOrderAndOneCanBeRemoved)
{
    static std::string seq;
    seq.clear();
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    auto h = [](lv_event_t *e) { seq += (const char *)lv_event_get_user_data(e); };
    // a takes every code, b and c only REFRESH, x only CLICKED, so a REFRESH runs a, b and c in
    // the order they were added.
    lv_obj_add_event_cb(o, h, LV_EVENT_ALL, (void *)"a");
    struct _lv_event_dsc_t *b = lv_obj_add_event_cb(o, h, LV_EVENT_REFRESH, (void *)"b");
    lv_obj_add_event_cb(o, h, LV_EVENT_CLICKED, (void *)"x");
    lv_obj_add_event_cb(o, h, LV_EVENT_REFRESH, (void *)"c");
    lv_event_send(o, LV_EVENT_REFRESH, nullptr);
    EXPECT_EQ(seq, "abc");
    // Removing by the descriptor that add returned drops b alone.
    EXPECT_TRUE(lv_obj_remove_event_dsc(o, b));
    seq.clear();
    lv_event_send(o, LV_EVENT_REFRESH, nullptr);
    EXPECT_EQ(seq, "ac");
}

TEST_F(ToolkitTest, RegisteredEventIdsAreNewAndDelivered)
{
    uint32_t id1 = lv_event_register_id(), id2 = lv_event_register_id();
    // New ids start at _LV_EVENT_LAST or above and differ; the handler is added for id2 alone, so
    // of the two sends only one counts.
    EXPECT_GE(id1, (uint32_t)_LV_EVENT_LAST);
    EXPECT_NE(id1, id2);
    static int got = 0;
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    lv_obj_add_event_cb(
        o, [](lv_event_t *) { got++; }, (lv_event_code_t)id2, nullptr);
    lv_event_send(o, (lv_event_code_t)id1, nullptr);
    lv_event_send(o, (lv_event_code_t)id2, nullptr);
    EXPECT_EQ(got, 1);
}

// A click on the label reaches btn, as the label isn't clickable and the non-clickable overlay on
// the top layer lets the touch through.
TEST_F(ToolkitTest, HitTestingGoesThroughLayersAndNonClickableChildren)
{
    static lv_obj_t *clicked;
    auto on_click = [](lv_event_t *e) { clicked = lv_event_get_target(e); };
    lv_obj_t *btn = plain(lv_scr_act(), 10, 10, 100, 100);
    lv_obj_add_event_cb(btn, on_click, LV_EVENT_CLICKED, nullptr);
    lv_obj_t *lbl = lv_label_create(btn); // not clickable: the button gets it
    lv_obj_t *overlay = plain(lv_layer_top(), 0, 0, 320, 240);
    lv_obj_clear_flag(overlay, LV_OBJ_FLAG_CLICKABLE); // non-modal: lets touches through
    lv_obj_update_layout(lv_scr_act());
    lv_obj_update_layout(lv_layer_top());
    lv_area_t a;
    lv_obj_get_coords(lbl, &a);
    clicked = nullptr;
    touch(a.x1 + 2, a.y1 + 2, true);
    touch(a.x1 + 2, a.y1 + 2, false);
    EXPECT_EQ(clicked, btn);
    // A non-clickable object over a clickable one of the same layer (a toast
    // over a dialog) lets the touch reach it, not what lies on the screen.
    lv_obj_t *top_btn = plain(lv_layer_top(), 10, 10, 100, 100);
    // Moved to the background of the top layer, top_btn lies under the overlay yet is still hit
    // through it, ahead of btn on the screen below.
    lv_obj_move_background(top_btn);
    lv_obj_add_event_cb(top_btn, on_click, LV_EVENT_CLICKED, nullptr);
    lv_obj_update_layout(lv_layer_top());
    clicked = nullptr;
    touch(20, 20, true);
    touch(20, 20, false);
    EXPECT_EQ(clicked, top_btn);
    lv_obj_add_flag(top_btn, LV_OBJ_FLAG_HIDDEN);
    // Made clickable, the overlay now takes the touch itself.
    lv_obj_add_flag(overlay, LV_OBJ_FLAG_CLICKABLE); // modal now
    lv_obj_add_event_cb(overlay, on_click, LV_EVENT_CLICKED, nullptr);
    touch(20, 20, true);
    touch(20, 20, false);
    EXPECT_EQ(clicked, overlay);
    lv_obj_add_flag(overlay, LV_OBJ_FLAG_HIDDEN);
    // With the overlay hidden, a disabled btn must not get the click.
    lv_obj_add_state(btn, LV_STATE_DISABLED);
    clicked = nullptr;
    touch(20, 20, true);
    touch(20, 20, false);
    EXPECT_NE(clicked, btn);
}

// A hidden, non-clickable 1 × 1 object in a group, focused and in editing, still gets the
// encoder's steps as KEY events.
TEST_F(ToolkitTest, EncoderStepsReachAHiddenFocusedObjectAsKeysInEditing)
{
    static std::vector<uint32_t> keys;
    keys.clear();
    lv_indev_t *enc = lv_test_indev_create(LV_INDEV_TYPE_ENCODER);
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    lv_obj_set_size(o, 1, 1);
    lv_obj_add_flag(o, LV_OBJ_FLAG_HIDDEN);
    lv_obj_clear_flag(o, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(
        o, [](lv_event_t *e) { keys.push_back(lv_event_get_key(e)); }, LV_EVENT_KEY, nullptr);
    lv_group_t *g = lv_group_create();
    lv_group_add_obj(g, o);
    lv_indev_set_group(enc, g);
    lv_group_focus_obj(o);
    lv_group_set_editing(g, true);
    struct Step {
        int16_t diff;
        bool pressed;
    } steps[] = {{2, false}, {-1, false}, {3, true}, {1, false}};
    // Each unit of diff gives one key, RIGHT or LEFT by its sign (2 gives two RIGHTs); the
    // expected list holds no key for the turn of 3 made while pressed.
    for (const Step &s : steps) {
        lv_test_indev_set_enc(enc, s.diff, s.pressed);
        lv_test_indev_read(enc);
    }
    lv_test_indev_set_enc(enc, 0, false);
    lv_test_indev_read(enc);
    // The click in editing ends in an ENTER key, as in LVGL.
    std::vector<uint32_t> want = {LV_KEY_RIGHT, LV_KEY_RIGHT, LV_KEY_LEFT, LV_KEY_RIGHT, LV_KEY_ENTER};
    EXPECT_EQ(keys, want);
    // Editing stays on after the click.
    EXPECT_TRUE(lv_group_get_editing(g));
}

TEST_F(ToolkitTest, ReleasedDragGlidesOnSlowsDownAndStaysInRange)
{
    lv_obj_t *list = plain(lv_scr_act(), 0, 0, 100, 100);
    plain(list, 0, 0, 100, 1000);
    lv_obj_update_layout(list);
    // A 70 px drag up at 10 px per read, released at 20.
    touch(50, 90, true);
    for (int y = 80; y >= 20; y -= 10) touch(50, (lv_coord_t)y, true);
    touch(50, 20, false);
    lv_coord_t at_release = lv_obj_get_scroll_y(list);
    touch(50, 20, false);
    lv_coord_t after_one = lv_obj_get_scroll_y(list);
    EXPECT_GT(after_one, at_release) << "momentum carries on after the release";
    for (int k = 0; k < 100; k++) touch(50, 20, false);
    lv_coord_t settled = lv_obj_get_scroll_y(list);
    touch(50, 20, false);
    EXPECT_EQ(lv_obj_get_scroll_y(list), settled) << "and stops";
    // 900 is the 1000 px content less the 100 px view.
    EXPECT_LE(settled, 900);
    // The glide covers more ground over the following reads than in the first read after the
    // release.
    EXPECT_GT(settled - after_one, after_one - at_release);

    // A fling towards the end stops at the end; a touch catches a glide.
    touch(50, 90, true);
    // A faster fling at 40 px per read (90, 80, 40, 0); the press at its start catches whatever
    // glide remained.
    for (int y = 80; y >= 0; y -= 40) touch(50, (lv_coord_t)y, true);
    touch(50, 0, false);
    for (int k = 0; k < 300; k++) touch(50, 0, false);
    EXPECT_LE(lv_obj_get_scroll_y(list), 900);
    // scroll_bottom equals 900 - scroll_y, so the list has not gone past its end.
    EXPECT_EQ(lv_obj_get_scroll_bottom(list), 900 - lv_obj_get_scroll_y(list));
}

TEST_F(ToolkitTest, DeletingAnAncestorFromADeleteHandlerIsSafe)
{
    lv_obj_t *popup = lv_obj_create(lv_scr_act());
    lv_obj_t *panel = lv_obj_create(popup);
    lv_obj_t *item = lv_obj_create(panel);
    lv_obj_add_event_cb(
        item, [](lv_event_t *e) { lv_obj_del((lv_obj_t *)lv_event_get_user_data(e)); }, LV_EVENT_DELETE, popup);
    // Deleting panel sends DELETE to item, whose handler deletes popup, the panel's parent, while
    // the panel is still being deleted; both end invalid and the screen empty.
    lv_obj_del(panel); // the item's handler asks for the popup while the panel is going
    EXPECT_FALSE(lv_obj_is_valid(panel));
    EXPECT_FALSE(lv_obj_is_valid(popup)) << "deleted right after";
    EXPECT_EQ(lv_obj_get_child_cnt(lv_scr_act()), 0u);
}

TEST_F(ToolkitTest, CleaningTheParentFromAChildsDeleteHandlerEnds)
{
    lv_obj_t *list = lv_obj_create(lv_scr_act());
    lv_obj_t *first = lv_obj_create(list);
    for (int i = 0; i < 3; i++) lv_obj_create(list);
    lv_obj_add_event_cb(
        first, [](lv_event_t *e) { lv_obj_clean((lv_obj_t *)lv_event_get_user_data(e)); }, LV_EVENT_DELETE, list);
    // first's DELETE handler cleans list, which still holds first itself; the delete still ends,
    // with list empty and valid.
    lv_obj_del(first);
    EXPECT_EQ(lv_obj_get_child_cnt(list), 0u);
    EXPECT_TRUE(lv_obj_is_valid(list));
}
