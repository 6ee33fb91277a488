/*
 * Tests the view manager. Views are registered in view_table by number. A container creates a view
 * on its first show and keeps it, and hosts hold containers in numbered slots. The root's shown
 * path receives parameter notices. The fixture registers logging views A and B, C without a create
 * function, and OUTER. It builds a root host whose one slot is a container of A, B, C and an
 * unregistered number, and makes that host the root. Each logging view appends its calls to g_log,
 * and the tests compare that log with the expected order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plat.h"
#include "protocol/param_store.h"
#include "protocol/edition.h"
#include "shell/textentry.h"
#include "program/program.h"
#include "shell/view.h"
#include "shell_test.h"

namespace {

// Views at numbers no screen of the program uses, each logging its calls.
constexpr view_id_t A = view_id_t(10), B = view_id_t(11), C = view_id_t(12), OUTER = view_id_t(13), UNREGISTERED = view_id_t(18);

std::vector<std::string> g_log;

// Each N is a separate descriptor with N as its number. create logs the id it is given; the other
// calls log N.
template <int N> struct logging_view {
    static void create(lv_obj_t *, view_id_t id) { g_log.push_back("create " + std::to_string(id)); }
    static void on_leave(lv_obj_t *) { g_log.push_back("leave " + std::to_string(N)); }
    static void on_enter(lv_obj_t *) { g_log.push_back("enter " + std::to_string(N)); }
    static void on_select(lv_obj_t *, int32_t arg) { g_log.push_back("select " + std::to_string(N) + " " + std::to_string(arg)); }
    static void on_param(lv_obj_t *, uint16_t id, uint16_t value, uint8_t flag)
    {
        g_log.push_back("param " + std::to_string(N) + " " + std::to_string(id) + "=" + std::to_string(value) + " " +
                        std::to_string(flag));
    }
    // on_param sits in the member that outer_param calls as on_param_changed.
    static constexpr view_desc_t desc = {view_id_t(N), "test",  create,  on_leave, on_enter, on_select,
                                         nullptr,      nullptr, ui_noop, on_param, nullptr,  nullptr};
};

// A view holding a container of A and B, passing parameter calls to the
// view it shows, as the program's container views do.
lv_obj_t *g_outer_cont;
// Gives OUTER a container of A and B as its only slot, so OUTER is itself a host.
void outer_create(lv_obj_t *obj, view_id_t)
{
    const view_id_t ids[] = {A, B};
    g_outer_cont = view_container_create(obj, ids, 2);
    view_host_set_slots(obj, &g_outer_cont, 1);
}
// Forwards the notice to the view shown in slot 0, and does nothing when none is shown.
void outer_param(lv_obj_t *obj, uint16_t id, uint16_t value, uint8_t flag)
{
    lv_obj_t *inner = nullptr;
    const view_desc_t *d = view_host_current(obj, 0, &inner);
    if (d && inner && d->on_param_changed) d->on_param_changed(inner, id, value, flag);
}
constexpr view_desc_t outer_desc = {OUTER,   "outer", outer_create, nullptr,     nullptr, nullptr,
                                    nullptr, nullptr, nullptr,      outer_param, nullptr, nullptr};
// Registered, but without create: can never be shown.
constexpr view_desc_t no_create_desc = {C, "no create"};

class ViewManager : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        view_table[A] = &logging_view<A>::desc;
        view_table[B] = &logging_view<B>::desc;
        view_table[C] = &no_create_desc;
        view_table[OUTER] = &outer_desc;
        // Null so the container holds a number with no descriptor.
        view_table[UNREGISTERED] = nullptr;
        root_ = view_host_create(lv_scr_act());
        const view_id_t ids[] = {A, B, C, UNREGISTERED};
        cont_ = view_container_create(root_, ids, 4);
        // Asserted because set_slots returns false for an object that is not a host.
        ASSERT_TRUE(view_host_set_slots(root_, &cont_, 1));
        view_set_root(root_);
        g_log.clear();
    }
    void TearDown() override
    {
        // Detaches the root before it is deleted.
        view_set_root(nullptr);
        if (root_) lv_obj_del(root_);
        for (view_id_t id : {A, B, C, OUTER}) view_table[id] = nullptr;
        // Reset because one test turns notices off.
        param_no_notify = false;
        ShellTest::TearDown();
    }
    lv_obj_t *root_ = nullptr;
    lv_obj_t *cont_ = nullptr;
};

} // namespace

TEST_F(ViewManager, SlotsRunInOrderOnFirstShowSwitchAndReselect)
{
    struct Step {
        view_id_t id;
        int32_t arg;
        std::vector<std::string> calls;
    };
    // On a first show, create runs before the old view's leave; a select follows only when the arg
    // is not VIEW_NO_ARG. A shown view shown again with an arg only gets a select. C, UNREGISTERED
    // and OUTER change nothing, so the last row leaves A. -1 is passed on as an ordinary arg.
    const Step steps[] = {
        {A, 3, {"create 10", "enter 10", "select 10 3"}},
        {B, VIEW_NO_ARG, {"create 11", "leave 10", "enter 11"}},
        {A, 5, {"leave 11", "enter 10", "select 10 5"}}, // kept, not made again
        {A, 7, {"select 10 7"}},                         // the shown view again
        {A, VIEW_NO_ARG, {}},
        {C, 1, {}},            // registered without create
        {UNREGISTERED, 1, {}}, // in the container, not registered
        {OUTER, 1, {}},        // registered, not in the container
        {B, -1, {"leave 10", "enter 11", "select 11 -1"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE("show " + std::to_string(s.id) + " " + std::to_string(s.arg));
        g_log.clear();
        view_container_switch(cont_, s.id, s.arg);
        EXPECT_EQ(g_log, s.calls);
    }
}

TEST_F(ViewManager, OnlyTheCurrentViewIsVisibleAndItsObjectsAreKept)
{
    lv_obj_t *a = view_host_show(root_, 0, A, VIEW_NO_ARG);
    lv_obj_t *b = view_host_show(root_, 0, B, VIEW_NO_ARG);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(lv_obj_has_flag(a, LV_OBJ_FLAG_HIDDEN));
    EXPECT_FALSE(lv_obj_has_flag(b, LV_OBJ_FLAG_HIDDEN));
    // The same object comes back: the view is kept, not made again.
    EXPECT_EQ(view_host_show(root_, 0, A, VIEW_NO_ARG), a);
    lv_obj_t *cur = nullptr;
    EXPECT_EQ(view_current(&cur), &logging_view<A>::desc);
    EXPECT_EQ(cur, a);
    // A number the container cannot show leaves the shown view as it is.
    EXPECT_EQ(view_show(OUTER, 2), a);
}

TEST_F(ViewManager, HostSlotOutOfRangeGivesNothing)
{
    view_host_show(root_, 0, A, VIEW_NO_ARG);
    g_log.clear();
    // The root has one slot, so slot 1 shows nothing and calls no view.
    EXPECT_EQ(view_host_show(root_, 1, B, 0), nullptr);
    EXPECT_TRUE(g_log.empty());
    lv_obj_t *obj = root_;
    EXPECT_EQ(view_host_current(root_, 1, &obj), nullptr);
    // Out of range sets the out pointer to null, unlike view_current before any show, which leaves
    // it as it was.
    EXPECT_EQ(obj, nullptr);
    // Only view hosts take slots.
    lv_obj_t *plain = lv_obj_create(lv_scr_act());
    EXPECT_FALSE(view_host_set_slots(plain, &cont_, 1));
    lv_obj_del(plain);
}

TEST_F(ViewManager, BeforeAnyShowNothingIsCurrent)
{
    lv_obj_t *obj = root_;
    EXPECT_EQ(view_current(&obj), nullptr);
    EXPECT_EQ(obj, root_); // untouched
    EXPECT_EQ(view_container_current_obj(cont_), nullptr);
    view_notify_param(5); // nothing shown: reaches nobody, does not crash
    EXPECT_TRUE(g_log.empty());
}

// The screens go with their display (lv_deinit); notices after that reach
// nobody instead of the deleted root.
TEST_F(ViewManager, DeletingTheRootLeavesNoRoot)
{
    view_host_show(root_, 0, A, VIEW_NO_ARG);
    // Deleting the root clears view_root, so the notice below reaches no view.
    lv_obj_del(root_);
    root_ = nullptr;
    EXPECT_EQ(view_root(), nullptr);
    g_log.clear();
    view_notify_param(5);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(ViewManager, ParameterNotificationReachesOnlyTheShownPath)
{
    // root: [A, B, C, -]; show A, then a second root with OUTER -> [A, B].
    view_host_show(root_, 0, A, VIEW_NO_ARG);
    g_log.clear();
    view_notify_param(7);
    // The notice reaches the shown view A with the parameter's stored value and a 0 flag.
    EXPECT_EQ(g_log, (std::vector<std::string>{"param 10 7=" + std::to_string(param_get(7)) + " 0"}));

    lv_obj_t *root2 = view_host_create(lv_scr_act());
    const view_id_t ids[] = {OUTER};
    lv_obj_t *cont2 = view_container_create(root2, ids, 1);
    view_host_set_slots(root2, &cont2, 1);
    view_set_root(root2);
    // view_show goes through the new root's slot.
    lv_obj_t *outer = view_show(OUTER, VIEW_NO_ARG);
    ASSERT_NE(outer, nullptr);
    view_host_show(outer, 0, A, VIEW_NO_ARG);
    view_host_show(outer, 0, B, VIEW_NO_ARG);
    g_log.clear();
    view_notify_param(9);
    // After A and then B in OUTER's slot, the notice reaches only B, by way of outer_param.
    EXPECT_EQ(g_log, (std::vector<std::string>{"param 11 9=" + std::to_string(param_get(9)) + " 0"}));

    g_log.clear();
    param_no_notify = true;
    // With notices turned off, no view is called.
    view_notify_param(9);
    EXPECT_TRUE(g_log.empty());
    param_no_notify = false;
    // Puts the old root back before deleting root2, so TearDown works on root_.
    view_set_root(root_);
    lv_obj_del(root2);
}

TEST_F(ViewManager, SwitchClosesAnOpenTextEntryWithoutCallingBack)
{
    view_host_show(root_, 0, A, VIEW_NO_ARG);
    static int called;
    called = 0;
    textentry_open([](lv_obj_t *, uint16_t, uint8_t, void *, const char *) { ++called; }, nullptr,
                   view_container_current_obj(cont_), 0xFFFF, 0xC000, nullptr, "name");
    ASSERT_TRUE(plat_edit_visible());
    view_container_switch(cont_, A, 1); // even the same view closes it
    EXPECT_FALSE(plat_edit_visible());
    EXPECT_FALSE(textentry_is_open());
    // The entry is already closed, so a commit now delivers nothing.
    textentry_commit();
    EXPECT_EQ(called, 0);
}

TEST(ViewRegistry, EveryScreenOfTheEditionStandsUnderItsNumber)
{
    struct Row {
        const char *name;
        int32_t id_24ch, id_32ch; // -1: not registered
    };
    // "lamp" exists only in the 32-channel edition, so it and every later screen have numbers one
    // higher there than in the 24-channel one. "set_demo" is registered in neither.
    const Row rows[] = {
        {"home", 1, 1},           {"brief_cont", 2, 2},       {"brief_channel", 3, 3},
        {"brief_fader", 4, 4},    {"edit_cont", 5, 5},        {"edit_input", 6, 6},
        {"edit_efx", 7, 7},       {"edit_output", 8, 8},      {"edit_dca", 9, 9},
        {"player", 14, 14},       {"setting", 15, 15},        {"set_scene", 16, 16},
        {"set_copy", 17, 17},     {"set_mute_group", 19, 19}, {"set_phantom_group", 20, 20},
        {"set_record", 21, 21},   {"set_phones", 22, 22},     {"set_monitor", 23, 23},
        {"network", 24, 24},      {"signal", 25, 25},         {"lamp", -1, 26},
        {"set_input", 27, 28},    {"set_output", 28, 29},     {"set_sys", 30, 31},
        {"factory_mode", 32, 33}, {"set_demo", -1, -1},
    };
    // Cleared first so that only program_wire and view_register_all fill the table, and cleared
    // again at the end.
    std::fill(std::begin(view_table), std::end(view_table), nullptr);
    program_wire();
    view_register_all();
    const bool wide = edition_is_32ch();
    int registered = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const int32_t want = wide ? r.id_32ch : r.id_24ch;
        EXPECT_EQ(view_id_by_name(r.name), want);
        // Counts the expected registrations so that the table count below also catches extra ones.
        registered += want >= 0;
    }
    int in_table = 0;
    for (const view_desc_t *d : view_table) in_table += d != nullptr;
    EXPECT_EQ(in_table, registered); // nothing else is registered
    std::fill(std::begin(view_table), std::end(view_table), nullptr);
}
