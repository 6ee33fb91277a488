/*
 * Tests the shared UI toolkit: box styling, button groups, page stacks, toasts, deferred calls,
 * the scene-import slot shared by a worker thread and a page, size followers and PNG image
 * buffers. The Toolkit fixture gives each test a 600 x 400 parent on the active screen. TearDown
 * hides any toast before deleting that parent. Timed checks call shell_test_run with a millisecond
 * count between steps and then look at what the timers have done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "base/ui.h"
#include "shell_test.h"

namespace {

class Toolkit : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        parent_ = lv_obj_create(lv_scr_act());
        lv_obj_set_size(parent_, 600, 400);
    }
    void TearDown() override
    {
        ui_toast_hide();
        lv_obj_del(parent_);
        ShellTest::TearDown();
    }
    lv_obj_t *parent_ = nullptr;
};

int32_t style_num(lv_obj_t *obj, lv_style_prop_t prop)
{
    lv_style_value_t v{};
    // Returns the object's local value for the property, or -9999 when it has none set locally, so
    // "unset" can sit in a table of numbers.
    return lv_obj_get_local_style_prop(obj, prop, &v, 0) == LV_RES_OK ? v.num : -9999;
}

} // namespace

TEST_F(Toolkit, StyleBoxSetsSizeOrGrowAndLeavesNegativePadAndRadiusAlone)
{
    struct Row {
        int16_t w, h, pad, radius;
        int32_t want_w, want_h, want_grow, want_pad, want_radius;
    };
    constexpr int32_t unset = -9999;
    // A negative width or height sets no size and sets flex grow to its magnitude: -1 gives grow
    // 1, -2 gives grow 2. A negative pad or radius leaves that style unset. Zeros are set as zeros
    // and set no grow.
    const Row rows[] = {
        {-1, 40, 3, 5, unset, 40, 1, 3, 5},
        {120, -2, -1, -1, 120, unset, 2, unset, unset},
        {10, 20, 0, 0, 10, 20, unset, 0, 0},
    };
    for (const Row &r : rows) {
        lv_obj_t *o = lv_obj_create(parent_);
        // Opacity, colour and border width are the same in every row and are checked for all
        // three.
        ui_style_box(o, r.w, r.h, r.pad, LV_OPA_50, 0x07E0, r.radius, 2);
        EXPECT_EQ(style_num(o, LV_STYLE_WIDTH), r.want_w);
        EXPECT_EQ(style_num(o, LV_STYLE_HEIGHT), r.want_h);
        EXPECT_EQ(style_num(o, LV_STYLE_FLEX_GROW), r.want_grow);
        EXPECT_EQ(style_num(o, LV_STYLE_PAD_LEFT), r.want_pad);
        EXPECT_EQ(style_num(o, LV_STYLE_RADIUS), r.want_radius);
        EXPECT_EQ(style_num(o, LV_STYLE_BG_OPA), LV_OPA_50);
        EXPECT_EQ(style_num(o, LV_STYLE_BORDER_WIDTH), 2);
        EXPECT_EQ(lv_obj_get_style_bg_color(o, LV_PART_MAIN).full, 0x07E0);
    }
}

TEST_F(Toolkit, ButtonGroupKeepsOneCheckedAndReportsClicks)
{
    lv_obj_t *b[3];
    for (lv_obj_t *&x : b) x = lv_obj_create(parent_);
    // Four entries with a null among them; the checks below use only the three real buttons.
    lv_obj_t *objs[] = {b[0], nullptr, b[1], b[2]};
    ui_btngroup_t *g = ui_btngroup_create(objs, 4);
    static std::vector<lv_obj_t *> calls;
    calls.clear();
    // Captureless, so the recorder is a static vector.
    ui_btngroup_set_callback(g, [](ui_btngroup_t *, lv_obj_t *o) { calls.push_back(o); });

    lv_event_send(b[1], LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(ui_btngroup_selected(g), b[1]);
    lv_event_send(b[2], LV_EVENT_CLICKED, nullptr);
    EXPECT_TRUE(lv_obj_has_state(b[2], LV_STATE_CHECKED));
    EXPECT_FALSE(lv_obj_has_state(b[1], LV_STATE_CHECKED));
    // Each click is reported once, in order, with the clicked object, and checking one member
    // unchecks the last.
    EXPECT_EQ(calls, (std::vector<lv_obj_t *>{b[1], b[2]}));

    // Selecting in code reports nothing; null clears the selection.
    ui_btngroup_select(g, b[0]);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(lv_obj_has_state(b[0], LV_STATE_CHECKED));
    ui_btngroup_select(g, nullptr);
    EXPECT_EQ(ui_btngroup_selected(g), nullptr);
    EXPECT_FALSE(lv_obj_has_state(b[0], LV_STATE_CHECKED));

    // Rebinding adds; unbinding stops the clicks from reaching the group.
    lv_obj_t *extra = lv_obj_create(parent_);
    ui_btngroup_rebind(g, &extra, 1);
    lv_event_send(extra, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(ui_btngroup_selected(g), extra);
    // After rebinding to nothing, the click on b[0] is not reported, so calls stays at 3 (b[1],
    // b[2], extra).
    ui_btngroup_rebind(g, nullptr, 0);
    lv_event_send(b[0], LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(calls.size(), 3u);
    ui_btngroup_free(g);
}

TEST_F(Toolkit, ButtonGroupForgetsADeletedMember)
{
    lv_obj_t *a = lv_obj_create(parent_);
    lv_obj_t *b = lv_obj_create(parent_);
    lv_obj_t *objs[] = {a, b};
    ui_btngroup_t *g = ui_btngroup_create(objs, 2);
    lv_event_send(a, LV_EVENT_CLICKED, nullptr);
    // Deleting the selected member clears the selection.
    lv_obj_del(a);
    EXPECT_EQ(ui_btngroup_selected(g), nullptr);
    lv_event_send(b, LV_EVENT_CLICKED, nullptr); // must not touch the deleted one
    EXPECT_EQ(ui_btngroup_selected(g), b);
    ui_btngroup_free(g);
}

TEST_F(Toolkit, PageStackShowsOnePage)
{
    lv_obj_t *stack = ui_pagestack_create(parent_);
    lv_obj_t *p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = lv_obj_create(parent_);
        // Each page gets the next index, from 0, and is moved under the stack.
        EXPECT_EQ(ui_pagestack_add(stack, p[i]), i);
        EXPECT_EQ(lv_obj_get_parent(p[i]), stack);
    }
    // The first page added is the one shown.
    EXPECT_EQ(ui_pagestack_visible(stack), p[0]);
    ui_pagestack_show_index(stack, 2);
    EXPECT_EQ(ui_pagestack_visible(stack), p[2]);
    EXPECT_TRUE(lv_obj_has_flag(p[0], LV_OBJ_FLAG_HIDDEN));
    ui_pagestack_show_index(stack, 3); // beyond the pages: unchanged
    EXPECT_EQ(ui_pagestack_visible(stack), p[2]);
    lv_obj_del(p[2]);
    // Deleting the shown page leaves none shown; the other pages keep their indexes, so index 1 is
    // still p[1].
    EXPECT_EQ(ui_pagestack_visible(stack), nullptr);
    ui_pagestack_show_index(stack, 1);
    EXPECT_EQ(ui_pagestack_visible(stack), p[1]);
}

TEST_F(Toolkit, SecondToastReplacesTheFirstAndGetsItsFullDuration)
{
    // The first toast would end at 300 ms. The second is shown at 200 ms and runs its own 300 ms
    // until 500 ms, so it is still up at 400 ms and hidden at 600 ms.
    ui_toast_show("first", UI_TOAST_ERROR, 300, nullptr, false);
    shell_test_run(200);
    lv_obj_t *layer = ui_toast_show("second", UI_TOAST_OK, 300, nullptr, false);
    EXPECT_STREQ(lv_label_get_text(ui_toast_label()), "second");
    // The toast kind is used as the label's text colour.
    EXPECT_EQ(lv_obj_get_style_text_color(ui_toast_label(), LV_PART_MAIN).full, UI_TOAST_OK);
    shell_test_run(200); // the first toast's time is over, the second's is not
    EXPECT_FALSE(lv_obj_has_flag(layer, LV_OBJ_FLAG_HIDDEN));
    shell_test_run(200);
    EXPECT_TRUE(lv_obj_has_flag(layer, LV_OBJ_FLAG_HIDDEN));
}

TEST_F(Toolkit, EachToastUsesTheFontItAsksFor)
{
    ui_toast_show("a", UI_TOAST_HINT, 1000, &lv_font_montserrat_12, false);
    EXPECT_EQ(lv_obj_get_style_text_font(ui_toast_label(), LV_PART_MAIN), &lv_font_montserrat_12);
    ui_toast_show("b", UI_TOAST_HINT, 1000, &lv_font_montserrat_24, false);
    EXPECT_EQ(lv_obj_get_style_text_font(ui_toast_label(), LV_PART_MAIN), &lv_font_montserrat_24);
}

TEST_F(Toolkit, ModalToastTakesTouchesAndOtherToastsLetThemThrough)
{
    lv_obj_t *layer = ui_toast_show("modal", UI_TOAST_HINT, 1000, nullptr, true);
    // The same layer object serves every toast; a modal one makes it take touches, and the next
    // plain toast clears that again.
    EXPECT_TRUE(lv_obj_has_flag(layer, LV_OBJ_FLAG_CLICKABLE));
    ui_toast_show("plain", UI_TOAST_HINT, 1000, nullptr, false);
    EXPECT_FALSE(lv_obj_has_flag(layer, LV_OBJ_FLAG_CLICKABLE));
}

TEST_F(Toolkit, RunLaterCallsOnceAndNotAfterItsOwnerIsGone)
{
    static int calls;
    static void *seen_a, *seen_b;
    calls = 0;
    int a = 1, b = 2;
    // Due after 50 ms. It is not called at 40 ms, called once by 60 ms with both pointers, and
    // still only once at 160 ms.
    ui_run_later([](void *x, void *y) { ++calls, seen_a = x, seen_b = y; }, &a, &b, 50);
    shell_test_run(40);
    EXPECT_EQ(calls, 0);
    shell_test_run(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen_a, &a);
    EXPECT_EQ(seen_b, &b);
    shell_test_run(100);
    EXPECT_EQ(calls, 1);

    lv_obj_t *owner = lv_obj_create(parent_);
    ui_run_later_for(
        owner, [](void *, void *) { ++calls; }, owner, nullptr, 50);
    // The owner is deleted before the call is due, so it never runs.
    lv_obj_del(owner);
    shell_test_run(100);
    EXPECT_EQ(calls, 1);

    // Ending the program drops what still waits (freed: the leak checker
    // would say otherwise), with and without an owner.
    owner = lv_obj_create(parent_);
    ui_run_later([](void *, void *) { ++calls; }, nullptr, nullptr, 50);
    ui_run_later_for(
        owner, [](void *, void *) { ++calls; }, owner, nullptr, 50);
    // Both waiting calls are dropped, so calls stays at 1 after the time passes.
    ui_run_later_cancel_all();
    shell_test_run(100);
    EXPECT_EQ(calls, 1);
    lv_obj_del(owner);
}

class RunLater : public ShellTest {};

// A call left waiting when the toolkit ended (and its timer with it) is
// dropped later without touching the new toolkit's timers.
TEST_F(RunLater, LeftOverFromAnEndedToolkitIsDropped)
{
    // A pending call is left behind. lv_deinit ends the toolkit and its timers, and SetUp starts a
    // new toolkit for the rest of the test.
    ui_run_later([](void *, void *) {}, nullptr, nullptr, 50);
    lv_deinit();
    ShellTest::SetUp();
    // Counts the timers by walking the list from the start.
    auto timers = [] {
        int n = 0;
        for (lv_timer_t *x = lv_timer_get_next(nullptr); x; x = lv_timer_get_next(x)) ++n;
        return n;
    };
    lv_timer_t *t = lv_timer_create([](lv_timer_t *) {}, 1000, nullptr);
    const int before = timers();
    ui_run_later_cancel_all();
    EXPECT_EQ(timers(), before) << "timers not its own are left alone";
    // The new toolkit's own timer is still the first in the list.
    EXPECT_EQ(lv_timer_get_next(nullptr), t);
}

TEST(SceneImportSlot, LastTextWinsAndTakingEmptiesTheSlot)
{
    // Setting twice keeps only the last text. take hands back a heap copy, freed with std::free,
    // and leaves the slot empty. Setting null empties the slot too.
    app_scene_import_set("one");
    app_scene_import_set("two");
    char *t = app_scene_import_take();
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "two");
    std::free(t);
    EXPECT_EQ(app_scene_import_take(), nullptr);
    app_scene_import_set("three");
    app_scene_import_set(nullptr);
    EXPECT_EQ(app_scene_import_take(), nullptr);
}

TEST(SceneImportSlot, WorkerAndPageMayRunAtOnce)
{
    // The worker sets "scene 1", "scene 2", ...; the page sees whole texts,
    // never one older than a text it already took, and none twice.
    constexpr int SETS = 2000;
    // The worker sets "scene 1" up to "scene 2000" while the page takes texts on this thread.
    std::thread worker([] {
        for (int i = 1; i <= SETS; ++i) app_scene_import_set(("scene " + std::to_string(i)).c_str());
    });
    int last = 0, taken = 0;
    // The 4 * SETS bound ends the loop even if the worker falls behind; it stops early once the
    // last text has been taken.
    for (int i = 0; i < 4 * SETS && last < SETS; ++i) {
        char *t = app_scene_import_take();
        if (!t) continue;
        int n = 0;
        char end = 0;
        // sscanf returns 1 only for "scene N" with nothing after the number; a text with anything
        // trailing gives 2.
        EXPECT_EQ(std::sscanf(t, "scene %d%c", &n, &end), 1) << t;
        // Strictly rising numbers: no older text and no text twice.
        EXPECT_GT(n, last) << t;
        last = n;
        ++taken;
        std::free(t);
    }
    worker.join();
    // What is left is the last text set, unless the page took that already.
    char *rest = app_scene_import_take();
    // If the page never took the last text, the slot must still hold it.
    if (last < SETS) {
        ASSERT_NE(rest, nullptr);
        EXPECT_STREQ(rest, ("scene " + std::to_string(SETS)).c_str());
        ++taken;
    } else {
        EXPECT_EQ(rest, nullptr);
    }
    std::free(rest);
    EXPECT_GE(taken, 1);
    EXPECT_LE(taken, SETS);
}

TEST_F(Toolkit, SizeFollowerCopiesTheMastersSizeOnceAfterManyChanges)
{
    lv_obj_t *master = lv_obj_create(parent_);
    lv_obj_t *both = lv_obj_create(parent_);
    lv_obj_t *width_only = lv_obj_create(parent_);
    lv_obj_set_size(width_only, 50, 60);
    ui_sizefollow_t *f = ui_sizefollow_create(master);
    ui_sizefollow_add(f, both, UI_FOLLOW_WIDTH | UI_FOLLOW_HEIGHT);
    ui_sizefollow_add(f, width_only, UI_FOLLOW_WIDTH);
    // Three size changes before the update runs; the followers get only the last size, 300 x 200.
    for (lv_coord_t w : {100, 200, 300}) {
        lv_obj_set_size(master, w, 200);
        lv_obj_update_layout(master);
    }
    // Lets the scheduled update run.
    shell_test_run(10);
    lv_obj_update_layout(both);
    EXPECT_EQ(lv_obj_get_width(both), 300);
    EXPECT_EQ(lv_obj_get_height(both), 200);
    EXPECT_EQ(lv_obj_get_width(width_only), 300);
    // The width-only follower keeps its own height of 60.
    EXPECT_EQ(lv_obj_get_height(width_only), 60);
    ui_sizefollow_free(f);
}

TEST_F(Toolkit, SizeFollowerFreedBeforeItsUpdateRunsIsNeverTouched)
{
    lv_obj_t *master = lv_obj_create(parent_);
    lv_obj_t *follower = lv_obj_create(parent_);
    lv_obj_set_width(follower, 40);
    ui_sizefollow_t *f = ui_sizefollow_create(master);
    ui_sizefollow_add(f, follower, UI_FOLLOW_WIDTH);
    lv_obj_set_size(master, 123, 45);
    lv_obj_update_layout(master);
    // Freed after the master's change scheduled an update.
    ui_sizefollow_free(f); // the update is scheduled but must not run
    shell_test_run(20);    // AddressSanitizer reports any use of the freed record
    lv_obj_update_layout(follower);
    // The follower keeps its own width of 40, so the update never ran.
    EXPECT_EQ(lv_obj_get_width(follower), 40);
}

TEST_F(Toolkit, PngBytesBecomeRgb565WithAlpha)
{
    const uint8_t not_png[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight bytes that are not a PNG, and null with length 0, both give null.
    EXPECT_EQ(ui_img_from_png(not_png, sizeof not_png), nullptr);
    EXPECT_EQ(ui_img_from_png(nullptr, 0), nullptr);

    // A 2 x 1 picture written by the toolkit: red, then white.
    lv_color_t px[2] = {lv_color_make(255, 0, 0), lv_color_white()};
    char path[] = "/tmp/ui_png_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(lv_test_write_png(path, px, 2, 1, 2), 0);
    FILE *fp = std::fopen(path, "rb");
    ASSERT_NE(fp, nullptr);
    std::vector<uint8_t> bytes(4096);
    // Reads up to 4096 bytes and shrinks the vector to the count actually read.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), fp));
    std::fclose(fp);
    std::remove(path);

    lv_img_dsc_t *img = ui_img_from_png(bytes.data(), bytes.size());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->header.cf, LV_IMG_CF_TRUE_COLOR_ALPHA);
    EXPECT_EQ(img->header.w, 2u);
    EXPECT_EQ(img->header.h, 1u);
    // Two pixels of three bytes each: two colour bytes and one alpha byte.
    ASSERT_EQ(img->data_size, 6u);
    const std::vector<uint8_t> want{0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(img->data, img->data + 6), want);
    ui_img_buf_free(img);

    lv_img_dsc_t *buf = ui_img_buf_create(4, 3, true);
    ASSERT_NE(buf, nullptr);
    // A 4 x 3 buffer with alpha is 12 pixels of 3 bytes, 36 bytes in all, every one zero. A zero
    // width gives null.
    EXPECT_EQ(buf->data_size, 36u);
    EXPECT_EQ(std::count(buf->data, buf->data + 36, 0), 36);
    ui_img_buf_free(buf);
    EXPECT_EQ(ui_img_buf_create(0, 3, false), nullptr);
}
