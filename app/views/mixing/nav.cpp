/*
 * Keeps a copy of the hook table registered at start-up and calls each hook only when it is set; a
 * null table clears every hook, and surface_on_player then answers false.
 */
#include "views/mixing/nav.h"

namespace {

surface_nav_hooks_t hooks;

} // namespace

void surface_nav_set_hooks(const surface_nav_hooks_t *table) { hooks = table ? *table : surface_nav_hooks_t{}; }

void surface_goto_strip_edit(int type, int index)
{
    if (hooks.goto_strip_edit) hooks.goto_strip_edit(type, index);
}

void surface_goto_media(int source)
{
    if (hooks.goto_media) hooks.goto_media(source);
}

bool surface_on_player(void) { return hooks.on_player && hooks.on_player(); }
