// Navigation the screens share: onto the overview (home.cpp), and onto what
// the control-surface controller above the screens decides, through hooks
// it registers at start-up (unregistered: nothing moves, nothing is shown).
#pragma once

struct surface_nav_hooks_t {
    void (*goto_strip_edit)(int type, int index);
    void (*goto_media)(int source);
    bool (*on_player)();
};
void surface_nav_set_hooks(const surface_nav_hooks_t *hooks);

// Home, the overview container with the position's layer and the page
// with the position (below 0: the layer shown last).
void surface_goto_strip(int position);
// The strip's editor in the editor container.
void surface_goto_strip_edit(int type, int index);
// The player page of the media tab, handed the source to select.
void surface_goto_media(int source);
// The player page is shown.
bool surface_on_player(void);
