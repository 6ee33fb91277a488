/*
 * Keeps the UI thread's id in an atomic so any thread may read it; an unset id lets every thread
 * pass, and debug builds log the caller's name then abort.
 */
#include "base/ui_thread.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include "base/log.h"

namespace {
// A default id is no thread: nothing recorded yet.
std::atomic<std::thread::id> g_ui_thread;
} // namespace

void ui_thread_set(void) { g_ui_thread.store(std::this_thread::get_id(), std::memory_order_relaxed); }

bool ui_thread_is_current(void)
{
    std::thread::id ui = g_ui_thread.load(std::memory_order_relaxed);
    // No thread recorded yet counts as on the UI thread.
    return ui == std::thread::id() || ui == std::this_thread::get_id();
}

#ifndef NDEBUG
void ui_thread_check(const char *func)
{
    if (ui_thread_is_current()) return;
    log_print(LOG_ERROR, "%s: called off the UI thread", func ? func : "?");
    std::abort();
}
#endif
