// Program entry on Windows: brings the desktop up in a fixed order, then
// runs the application's main loop until the window is closed.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/log.h"
#include "program/program.h"
#include "shell/app.h"
#include "debug_window.h"
#include "protocol/kv_reader.h"
#include "lvgl.h"
#include "plat.h"
#include "protocol/preset.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "windrv.h"

int main(int argc, char **argv)
{
    program_wire();
    // The high bit set means Shift is held down at start-up.
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) factory_mode_flag = true;
    std::string why;
    // A failed sync is logged only when it gives a reason.
    if (preset_file_sync("preset.bin", &why) != 0 && !why.empty()) log_print(LOG_WARN, "preset file: %s", why.c_str());
    if (plat_ini_unreadable(&why)) log_print(LOG_WARN, "settings: %s; the defaults are used", why.c_str());
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);

    int rc = app_cmdline_first_pass(argc, argv);
    if (rc != APP_RUN) {
        WSACleanup();
        return rc;
    }

    // Debug mode needs the value to be exactly "yes".
    char debug[13] = "";
    plat_ini_get("DEBUG", debug, sizeof debug);
    const bool debug_mode = std::strcmp(debug, "yes") == 0;
    // A cancelled or closed window (0) ends the program before the toolkit starts; 1 and -1 carry
    // on.
    if (debug_mode && plat_debug_dialog_run() == 0) {
        WSACleanup();
        return 0;
    }
    if (parse_uint(app_splash_enabled_text()) != 0) plat_splash_show();
    // The log goes to standard error: the console shows it with the traces.
    if (debug_mode && AllocConsole()) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);

    if (resdisk_mount() != 0) log_print(LOG_ERROR, "resource disk: mount failed");
    std::srand(GetTickCount());
    lv_init();
    toolkit_tick_set_cb(plat_tick_ms);
    resdisk_lvfs_init();
    // On failure, the toolkit and Winsock are shut down and -1 is returned.
    if (!windrv_init(1280, 800, app_model_name())) {
        lv_deinit();
        WSACleanup();
        return -1;
    }
    plat_main_window = plat_find_main_window();
    if (plat_main_window) plat_window_set_title(plat_main_window, app_model_name());

    program_wire();
    rc = app_init(argc, argv);
    // The loop runs only when app_init returns APP_RUN; any other code is returned after the same
    // teardown.
    if (rc == APP_RUN) {
        while (!windrv_quit) app_main_loop_step();
        rc = 0;
    }
    // Teardown runs in reverse order of start-up.
    app_exit();
    windrv_deinit();
    lv_deinit();
    WSACleanup();
    return rc;
}
