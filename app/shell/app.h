// The application proper: start-up, main loop, link supervision, command
// line.
#pragma once

#include <cstdint>

#include "base/fonts.h"
#include "lvgl.h"

// Returned by the start-up steps when the program goes on; any other value
// is the exit code the program ends with.
enum : int { APP_RUN = -1 };

// First command-line pass, before the settings file is read: "-mkdef" and
// "-wdc". APP_RUN, or the exit code ("-mkdef": 0, or 1 with a message on
// stderr when the preset file could not be written).
int app_cmdline_first_pass(int argc, char **argv);
// Second pass inside app_init: the trace, bar and media-log options. APP_RUN,
// or 1 after "unknow parameter '%s'!" for an unknown option.
int app_cmdline_second_pass(int argc, char **argv);

// Start-up up to the root view (app_ui_init); APP_RUN, or the exit code
// when the program must end (an unknown option). The start pages are shown
// next, then app_init_finish.
int app_init(int argc, char **argv);
void app_ui_init(void);
// The root view host on screen as start-up makes it, the screen's text in
// the UI font: the navigation bar when enabled, the container with home
// below it (nothing shown yet).
lv_obj_t *app_screens_create(lv_obj_t *screen);
// The end of start-up: the device list, the mouse wheel and the
// supervision timer.
void app_init_finish(void);
void app_main_loop_step(void);
// The end of a run: closes the link (joining its receive thread), stops the
// supervision timer, drops the wake semaphore and the fonts. The toolkit
// itself goes after the window (windrv_deinit, lv_deinit).
void app_exit(void);
// Wakes the main loop; any thread may call it.
void app_wake(void);

const char *app_model_name(void);
const char *app_device_code_text(void);
const char *app_device_type_text(void);
const char *app_device_rev_text(void);
const char *app_splash_enabled_text(void);

// What the supervision asks of the layers above the shell, registered at
// start-up; a null record or slot does nothing.
struct app_callbacks_t {
    // The link went on or off line: the containers' link icons.
    void (*link_icon)(bool online);
};
void app_set_callbacks(const app_callbacks_t *callbacks);

// The one-second supervision timer: heartbeat, online decision, identify,
// "LAYER=" and the re-read when the console comes up, TCP reconnection.
void app_supervision_timer_cb(lv_timer_t *timer);
// The console is gone at once (the device list opens): the link drops now,
// as the supervision would drop it, so a console chosen within the second
// comes up anew.
void app_link_forget(void);
// Re-reads the console's whole state (run one second after it came up).
void app_resync_once(void);

// The mouse wheel as encoder 0 of the control surface.
void app_encoder_group_init(void);
void app_encoder_key_cb(uint32_t key);

// Identity of the build's edition, parsed at start-up.
extern uint16_t app_device_code;
extern uint8_t app_device_type;
extern uint8_t app_device_rev;

extern bool factory_mode_flag;
// Set by "-gbar" with a non-zero number.
extern bool app_navbar_enabled;
// Set at the end of app_ui_init: from then on each loop step runs the
// protocol pass.
extern bool app_link_layer_enabled;

// The root view host and the navigation bar (null without "-gbar").
extern lv_obj_t *app_root;
extern lv_obj_t *app_navbar;
