// Debug builds stop a UI call made off the UI thread, naming the function:
// the toolkit functions the screens use and the places where what the
// link's receive thread brought reaches the views.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "base/ui.h"
#include "shell/view.h"
#include "protocol/link.h"
#include "protocol/proto_ui.h"
#include "shell_test.h"

namespace {

struct OffThread {
    const char *name; // what the message names
    void (*call)();   // leaves nothing behind
};

void PrintTo(const OffThread &c, std::ostream *os) { *os << c.name; }

void later(void *, void *) {}

const OffThread k_calls[] = {
    {"ui_style_box", [] { ui_style_box(lv_scr_act(), 10, 10, 0, LV_OPA_COVER, 0, 0, 0); }},
    {"ui_toast_show",
     [] {
         ui_toast_show("x", UI_TOAST_HINT, 100, nullptr, false);
         ui_toast_hide();
     }},
    {"ui_run_later_for",
     [] {
         ui_run_later(later, nullptr, nullptr, 1000);
         ui_run_later_cancel_all();
     }},
    {"app_scene_import_take", [] { std::free(app_scene_import_take()); }},
    {"link_poll_rx", [] { link_poll_rx(nullptr); }},
    {"view_console_param", [] { view_console_param(0, 0, 1); }},
    {"view_console_scene_name", [] { view_console_scene_name(1, "Scene1"); }},
};

class UiThreadTest : public ShellTest, public ::testing::WithParamInterface<OffThread> {};

} // namespace

TEST_P(UiThreadTest, CallFromAnotherThreadStopsWithTheFunctionsName)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the check is in debug builds only";
#else
    // The child starts a thread: it must not be a bare fork of this process.
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    const OffThread &c = GetParam();
    c.call(); // on the UI thread: no stop
    EXPECT_DEATH(std::thread(c.call).join(), std::string(c.name) + ": called off the UI thread");
#endif
}

INSTANTIATE_TEST_SUITE_P(Shell, UiThreadTest, ::testing::ValuesIn(k_calls));
