// The debug options window shown at start when "DEBUG" is "yes": serial port,
// baud rate and the start-up switches. Drawn with the toolkit on the active
// screen before the application starts.
#pragma once

#include "lvgl.h"
#include "plat.h"

enum debug_dialog_result_t { DEBUG_DIALOG_OPEN = -1, DEBUG_DIALOG_CANCELLED = 0, DEBUG_DIALOG_CONFIRMED = 1 };

// Builds the window; its controls for tests.
struct debug_dialog_t {
    lv_obj_t *window;
    lv_obj_t *port;                            // drop-down "COM1".."COM10"
    lv_obj_t *baud;                            // drop-down "19200", "115200", "128000"
    lv_obj_t *checks[PLAT_DEBUG_SWITCH_COUNT]; // in the order of the switches
    lv_obj_t *ok, *cancel;
    debug_dialog_result_t result;
};
debug_dialog_t *debug_dialog_create(lv_obj_t *parent);
// Deletes the window (the result stays in the record, which is then freed).
void debug_dialog_delete(debug_dialog_t *d);

// Shows the window and runs the toolkit until it is confirmed, cancelled or
// the main window is closed: 1 confirmed, 0 otherwise. A confirmed window
// has written the serial port, baud rate and switches.
int debug_dialog_run(volatile const uint8_t *quit);

// Writes what a confirmed window (this one or the system's own) chose into
// the link settings and the start-up switches.
void debug_choice_apply(const plat_debug_choice_t &choice);
