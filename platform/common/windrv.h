// Display and input driver: one window showing the toolkit's RGB565 frame,
// with a pointer (mouse and touch), a keypad and an encoder (wheel and middle
// button). Main thread only; the window's events are pumped from inside the
// toolkit's timer handler. Runs without a screen under SDL's "offscreen" or
// "dummy" video driver (SDL_VIDEODRIVER).
#pragma once

#include <cstdint>

// Opens the window (titled title), the frame of hor_res x ver_res pixels, the
// toolkit's display and its three input devices. Call once after lv_init;
// the program gives the toolkit its clock (toolkit_tick_set_cb(plat_tick_ms)),
// which also paces the repaints. The window is maximised on a desktop smaller
// than the frame, which is then scaled down. false when the window or the
// frame cannot be made.
bool windrv_init(int hor_res, int ver_res, const char *title);
// Closes the window and releases the frame (end of the program, tests).
void windrv_deinit();

// Set when the window has been closed; the main loop ends on it.
extern uint8_t windrv_quit;

// Handles every waiting window event (also run by the toolkit's timers).
void windrv_pump();

// The frame last flushed by the toolkit, width x height pixels, RGB565,
// rows of width pixels; null before windrv_init.
const uint16_t *windrv_frame(int *width, int *height);
// How many flushed frames have been put on the window; the window is
// repainted at most every windrv_present_ms and only after a new flush.
uint32_t windrv_present_count();
enum : uint32_t { windrv_present_ms = 35 };

// The font of the native text box (the UI font, so that every language's
// characters show); the toolkit's 20-pixel font until set, or when null.
struct _lv_font_t;
void windrv_edit_set_font(const struct _lv_font_t *font);
// Brings the text box drawn by the toolkit (on the default display's system
// layer) up to date with the box's state; the pump does it each time. Tests
// drawing into a display of their own call it. Nothing where the system
// draws the box.
void windrv_edit_sync();

// A point in window coordinates to frame coordinates (the frame is scaled
// to fit the window, centred); clamped to the frame.
void windrv_window_to_frame(int wx, int wy, int *fx, int *fy);

// Key codes: the window system's key to the desktop virtual-key code, and
// that code to the toolkit's key (letters lower-case, navigation keys to
// LV_KEY_*, anything else unchanged).
uint32_t windrv_vk_from_sdl(int32_t sdl_key);
uint32_t windrv_key_from_vk(uint32_t vk);
