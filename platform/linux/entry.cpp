// Program entry: brings the desktop up in a fixed order, then runs the
// application's main loop until the window is closed.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/log.h"
#include "program/program.h"
#include "shell/app.h"
#include "shell/debug_dialog.h"
#include "protocol/kv_reader.h"
#include "lvgl.h"
#include "plat.h"
#include "protocol/preset.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "windrv.h"

namespace {

// Shift held while the program starts switches factory mode on.
bool shift_held()
{
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    SDL_PumpEvents();
    bool held = (SDL_GetModState() & KMOD_SHIFT) != 0;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return held;
}

bool env_set(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v;
}

// Without a display the program still runs, drawing into memory only. A
// display that is named but cannot be opened is an error: SDL would fall
// back to drawing into memory, leaving a program nobody can see or close.
// The display found stays open (SDL counts its users) until the main window
// has its own hold on it: an X server resets when its last client leaves,
// and a connection made during the reset is dropped; *held tells whether
// this function holds one.
bool open_display(bool *held)
{
    *held = false;
    if (env_set("SDL_VIDEODRIVER")) { // windrv_init reports a driver that fails
        *held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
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
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return *held = true;
        why += std::string(why.empty() ? "" : "; ") + var + "=" + std::getenv(var) + ": " + SDL_GetError();
    }
    unsetenv("SDL_VIDEODRIVER");
    SDL_Quit(); // the program ends here
    log_print(LOG_ERROR, "cannot open the display (%s); unset DISPLAY and WAYLAND_DISPLAY to run headless", why.c_str());
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    program_wire();
    if (shift_held()) factory_mode_flag = true;
    std::string why;
    if (preset_file_sync("preset.bin", &why) != 0 && !why.empty()) log_print(LOG_WARN, "preset file: %s", why.c_str());
    if (plat_ini_unreadable(&why)) log_print(LOG_WARN, "settings: %s; the defaults are used", why.c_str());

    int rc = app_cmdline_first_pass(argc, argv);
    if (rc != APP_RUN) return rc;

    char debug[13] = "";
    plat_ini_get("DEBUG", debug, sizeof debug);
    const bool debug_mode = std::strcmp(debug, "yes") == 0;

    bool display_held = false;
    if (!open_display(&display_held)) return -1;

    // The debug options window is drawn with the toolkit in the main window,
    // so the disk with its font and the window come first here.
    if (resdisk_mount() != 0) log_print(LOG_ERROR, "resource disk: mount failed");
    std::srand(plat_tick_ms());
    lv_init();
    toolkit_tick_set_cb(plat_tick_ms);
    resdisk_lvfs_init();
    // Before the main window opens; in debug mode that puts it ahead of the
    // options window, which is drawn in the main window here.
    const bool quit = parse_uint(app_splash_enabled_text()) != 0 && plat_splash_show() == plat_splash_quit;
    const bool opened = !quit && windrv_init(1280, 800, app_model_name());
    if (!opened) {
        if (!quit) log_print(LOG_ERROR, "cannot open the main window: %s", SDL_GetError());
        windrv_deinit();
        lv_deinit();
    }
    if (display_held) SDL_QuitSubSystem(SDL_INIT_VIDEO); // the main window holds it now
    if (!opened) return quit ? 0 : -1;
    plat_main_window = plat_find_main_window();
    if (plat_main_window) plat_window_set_title(plat_main_window, app_model_name());

    if (debug_mode) {
        app_freetype_start();
        if (debug_dialog_run(&windrv_quit) == 0) {
            app_fonts_release();
            windrv_deinit();
            lv_deinit();
            return 0;
        }
    }

    program_wire();
    rc = app_init(argc, argv);
    if (rc == APP_RUN) {
        // The UI font has the Chinese glyphs the built-in one lacks.
        windrv_edit_set_font(app_font_get(20, false));
        // Closing the window ends the loop; so does SIGTERM or Ctrl+C, which
        // SDL turns into the same quit event.
        while (!windrv_quit) app_main_loop_step();
        rc = 0;
    }
    app_exit();
    windrv_deinit();
    lv_deinit();
    return rc;
}
