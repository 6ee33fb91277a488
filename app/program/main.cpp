// The program's entry: brings the desktop up in a fixed order, through the
// platform's start steps where the systems differ, then runs the
// application's main loop until the window is closed.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/log.h"
#include "program/program.h"
#include "protocol/kv_reader.h"
#include "protocol/preset.h"
#include "shell/app.h"
#include "shell/debug_dialog.h"
#include "lvgl.h"
#include "plat.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "windrv.h"

namespace {

// Undoes the toolkit and the window for a start that ends early.
int stop_early(int rc)
{
    windrv_deinit();
    lv_deinit();
    plat_start_end();
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    program_wire();
    if (plat_start_shift_held()) factory_mode_flag = true;
    std::string why;
    if (preset_file_sync("preset.bin", &why) != 0 && !why.empty()) log_print(LOG_WARN, "preset file: %s", why.c_str());
    if (plat_ini_unreadable(&why)) log_print(LOG_WARN, "settings: %s; the defaults are used", why.c_str());
    plat_start_net();

    int rc = app_cmdline_first_pass(argc, argv);
    if (rc != APP_RUN) {
        plat_start_end();
        return rc;
    }

    char debug[13] = "";
    plat_ini_get("DEBUG", debug, sizeof debug);
    const bool debug_mode = std::strcmp(debug, "yes") == 0;
    // The system's own debug window comes before anything else; where there
    // is none, the toolkit draws it once the main window is open.
    int debug_window = -1;
    if (debug_mode) {
        plat_debug_choice_t choice{};
        debug_window = plat_debug_dialog_run(&choice);
        if (debug_window == 0) {
            plat_start_end();
            return 0;
        }
        if (debug_window == 1) debug_choice_apply(choice);
    }
    if (!plat_start_display()) {
        plat_start_end();
        return -1;
    }

    if (resdisk_mount() != 0) log_print(LOG_ERROR, "resource disk: mount failed");
    std::srand(plat_tick_ms());
    lv_init();
    toolkit_tick_set_cb(plat_tick_ms);
    resdisk_lvfs_init();
    // Before the main window opens, so ahead of a debug window drawn in it.
    const bool quit = parse_uint(app_splash_enabled_text()) != 0 && plat_splash_show() == plat_splash_quit;
    plat_start_console(debug_mode);
    const bool opened = !quit && windrv_init(1280, 800, app_model_name());
    plat_start_window_done(!opened && !quit);
    if (!opened) return stop_early(quit ? 0 : -1);
    plat_main_window = plat_find_main_window();
    if (plat_main_window) plat_window_set_title(plat_main_window, app_model_name());

    if (debug_window == plat_debug_dialog_toolkit) {
        app_freetype_start();
        if (debug_dialog_run(&windrv_quit) == 0) {
            app_fonts_release();
            return stop_early(0);
        }
    }

    rc = program_app_start(argc, argv);
    if (rc == APP_RUN) {
        // The UI font has the Chinese glyphs the built-in one lacks.
        windrv_edit_set_font(app_font_get(20, false));
        // Closing the window ends the loop; so does SIGTERM or Ctrl+C, which
        // the window driver turns into the same quit.
        while (!windrv_quit) app_main_loop_step();
        rc = 0;
    }
    app_exit();
    windrv_deinit();
    lv_deinit();
    plat_start_end();
    return rc;
}
