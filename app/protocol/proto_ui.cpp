/*
 * Keeps the current shell and screen hook records in atomics so any thread reads the last
 * registered pointer. Registering null restores an all-null record, so the getters always return a
 * record that can be dereferenced.
 */
#include "protocol/proto_ui.h"

#include <atomic>

namespace {

constexpr proto_shell_hooks_t k_no_shell{};
constexpr proto_screen_hooks_t k_no_screen{};

// The receive thread wakes the main loop through the shell's record.
std::atomic<const proto_shell_hooks_t *> g_shell{&k_no_shell};
std::atomic<const proto_screen_hooks_t *> g_screen{&k_no_screen};

} // namespace

void proto_set_shell_hooks(const proto_shell_hooks_t *hooks) { g_shell.store(hooks ? hooks : &k_no_shell); }

void proto_set_screen_hooks(const proto_screen_hooks_t *hooks) { g_screen.store(hooks ? hooks : &k_no_screen); }

const proto_shell_hooks_t &proto_shell_hooks() { return *g_shell.load(); }

const proto_screen_hooks_t &proto_screen_hooks() { return *g_screen.load(); }
