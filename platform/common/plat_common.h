// What the Linux and Windows layers share below plat.h and windrv.h: the
// window drivers' input queues, device set-up and frame fit, the scene
// dialogs' worker threads, and the settings names. Each layer adds only its
// system calls; the application never includes this header.
#pragma once

#include "lvgl.h"
#include "plat.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Where the frame is shown in a client area of cw x ch pixels: scaled to fit
// with its proportions kept, centred. Never empty, so nothing divides by 0.
struct windrv_rect_t {
    int x, y, w, h;
};
windrv_rect_t windrv_fit(int frame_w, int frame_h, int cw, int ch);
// A client-area point to frame coordinates through that fit, clamped to the
// frame.
void windrv_client_to_frame(int frame_w, int frame_h, int cw, int ch, int cx, int cy, int *fx, int *fy);

// One pointer or key change as the toolkit reads it.
struct windrv_pointer_t {
    int x = 0, y = 0; // frame coordinates
    bool pressed = false;
    bool moved = false; // a move only: later moves may replace it
};
struct windrv_key_t {
    uint32_t vk = 0;
    bool pressed = false;
};

// The toolkit's display over one full-frame buffer of w x h pixels (direct
// mode, flushed to flush), and the pointer, keypad and encoder reading the
// queues below. windrv_devices_remove deletes them all and empties the
// queues (harmless when nothing was registered).
lv_disp_t *windrv_devices_register(uint16_t *frame, int w, int h,
                                   void (*flush)(lv_disp_drv_t *, const lv_area_t *, lv_color_t *));
void windrv_devices_remove();

// Presses and releases wait in the queues until the toolkit has read each
// one, so a tap whose press and release come in one pump still reaches it as
// a click. The latest entry is the last queued one, or what the toolkit last
// read.
const windrv_pointer_t &windrv_pointer_latest();
void windrv_pointer_queue(windrv_pointer_t p);
const windrv_key_t &windrv_key_latest();
void windrv_key_queue(uint32_t vk, bool pressed);
// The encoder: its button, and the wheel's last turn in steps (away from the
// user: -1).
void windrv_encoder_press(bool pressed);
void windrv_wheel_turn(int16_t steps);

// Scene file dialogs. Each layer shows its system's dialog (save: the
// export's file, open: the import's) and reads a chosen file; the worker
// threads, the scrambling and the hand-over are shared. Paths are UTF-8.
enum plat_dialog_result { plat_dialog_failed = -1, plat_dialog_cancelled = 0, plat_dialog_chosen = 1 };
plat_dialog_result plat_scene_dialog(bool save, std::string *path);
// The whole file, or false when it cannot be read or is too large to be a
// scene file.
bool plat_scene_read_file(const std::string &path, std::string *data);

// The system's network adapters, as plat_adapter_list gives them unless a
// test has set another source.
int plat_adapter_list_system(plat_adapter_t *out, int max);

// The port number n of a serial port name "COMn" (1 to 255, no leading
// zero), or -1.
int plat_serial_com_number(const char *name);

// A section or key name the settings file can hold: not empty, not only
// blanks, without '=', '[', ']' or a line break.
bool plat_ini_valid_name(const char *s);
