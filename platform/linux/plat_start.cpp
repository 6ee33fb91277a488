// The program's start on Linux: the Shift key and the display, through SDL.
#include "plat.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool g_display_held; // plat_start_display holds the video subsystem

bool env_set(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v;
}

} // namespace

bool plat_start_shift_held()
{
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    SDL_PumpEvents();
    bool held = (SDL_GetModState() & KMOD_SHIFT) != 0;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return held;
}

void plat_start_net() {}

void plat_start_end() {}

// A display that is named but cannot be opened is an error: SDL would fall
// back to drawing into memory, leaving a program nobody can see or close.
bool plat_start_display()
{
    g_display_held = false;
    if (env_set("SDL_VIDEODRIVER")) { // windrv_init reports a driver that fails
        g_display_held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        return true;
    }
    if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return true;
    }
    std::string why;
    for (const char *driver : {"x11", "wayland"}) {
        const char *var = std::strcmp(driver, "x11") == 0 ? "DISPLAY" : "WAYLAND_DISPLAY";
        if (!env_set(var)) continue;
        setenv("SDL_VIDEODRIVER", driver, 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return g_display_held = true;
        why += std::string(why.empty() ? "" : "; ") + var + "=" + std::getenv(var) + ": " + SDL_GetError();
    }
    unsetenv("SDL_VIDEODRIVER");
    SDL_Quit(); // the program ends here
    std::fprintf(stderr, "cannot open the display (%s); unset DISPLAY and WAYLAND_DISPLAY to run headless\n", why.c_str());
    return false;
}

void plat_start_window_done(bool failed)
{
    if (failed) std::fprintf(stderr, "cannot open the main window: %s\n", SDL_GetError());
    if (g_display_held) SDL_QuitSubSystem(SDL_INIT_VIDEO); // the main window holds it now
    g_display_held = false;
}

void plat_start_console(bool) {}

// Drawn with the toolkit in the main window.
int plat_debug_dialog_run(plat_debug_choice_t *) { return plat_debug_dialog_toolkit; }
