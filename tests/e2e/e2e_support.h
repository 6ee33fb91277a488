// What the end-to-end tests share: the loopback adapter, start-up and
// shut-down as main() does them, main-loop waits and mouse input pushed into
// the program's window.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "lvgl.h"
#include "plat.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "program/program.h"
#include "shell/app.h"
#include "windrv.h"

namespace e2e {

// The adapter list of a namespace with loopback only.
inline int loopback_adapter(plat_adapter_t *out, int max)
{
    if (max < 1) return 0;
    out[0] = {};
    out[0].addr = htonl(INADDR_LOOPBACK);
    out[0].netmask = 0xFFFFFFFFu;
    std::strcpy(out[0].description, "lo");
    return 1;
}

// Starts the program as main() does with no arguments: the resource disk,
// the toolkit, the window and the shell.
inline ::testing::AssertionResult start_program()
{
    if (resdisk_mount() != 0) return ::testing::AssertionFailure() << "resource disk not mounted";
    lv_init();
    toolkit_tick_set_cb(plat_tick_ms);
    resdisk_lvfs_init();
    if (!windrv_init(1280, 800, app_model_name())) return ::testing::AssertionFailure() << "no window";
    program_wire();
    char arg0[] = "ui";
    char *argv[] = {arg0, nullptr};
    if (program_app_start(1, argv) != APP_RUN) return ::testing::AssertionFailure() << "start-up did not ask to run";
    return ::testing::AssertionSuccess();
}

// Ends what start_program() began.
inline void stop_program()
{
    windrv_deinit();
    app_fonts_release();
    lv_deinit();
}

// A deadline that only bounds a hang: a wait for what a test needs may take
// long on a loaded machine (every core busy, under ThreadSanitizer).
constexpr uint32_t HANG_MS = 30000;

// Main-loop steps until pred holds or ms pass.
inline bool run_until(const std::function<bool()> &pred, uint32_t ms)
{
    const uint32_t start = plat_tick_ms();
    while (plat_tick_ms() - start < ms) {
        if (pred()) return true;
        app_main_loop_step();
    }
    return pred();
}

inline void run_for(uint32_t ms)
{
    run_until([] { return false; }, ms);
}

// As run_until, but each step also moves the program's clock on by skip_ms:
// its timers and time-outs (the supervision tick, the link-down time, the
// re-read) come due without the wait, while a console on loopback still
// answers within the step.
// Run before each jump of the clock: a test with a console lets it answer
// what it was sent first, so that a loaded machine only slows the test.
inline std::function<void()> &skip_settle_hook()
{
    static std::function<void()> hook;
    return hook;
}

inline bool run_until_skipping(const std::function<bool()> &pred, uint32_t ms, uint32_t skip_ms = 50)
{
    const uint32_t start = plat_tick_ms();
    while (plat_tick_ms() - start < ms) {
        if (pred()) return true;
        app_main_loop_step();
        if (pred()) return true; // seen in the step that made it so, before the clock moves
        if (skip_settle_hook()) skip_settle_hook()();
        plat_tick_skip(skip_ms);
    }
    return pred();
}

inline void run_for_skipping(uint32_t ms)
{
    run_until_skipping([] { return false; }, ms);
}

// UI_E2E_SCREENSHOT=<file.png> keeps a picture of what the window shows
// (after 100 ms more of the main loop); nothing happens without it.
inline ::testing::AssertionResult keep_screenshot_if_asked()
{
    const char *shot = std::getenv("UI_E2E_SCREENSHOT");
    if (!shot) return ::testing::AssertionSuccess();
    run_for(100);
    int w = 0, h = 0;
    const uint16_t *frame = windrv_frame(&w, &h);
    if (!frame) return ::testing::AssertionFailure() << "no frame";
    if (lv_test_write_png(shot, reinterpret_cast<const lv_color_t *>(frame), static_cast<lv_coord_t>(w),
                          static_cast<lv_coord_t>(h), static_cast<lv_coord_t>(w)) != 0)
        return ::testing::AssertionFailure() << shot << " not written";
    return ::testing::AssertionSuccess();
}

// One left-button mouse event in the window (motion with the button held).
inline void push_mouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    const Uint32 win = SDL_GetWindowID(static_cast<SDL_Window *>(plat_main_window));
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = win;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = win;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// A mouse click at the middle of obj.
inline void click(lv_obj_t *obj)
{
    lv_obj_update_layout(obj);
    lv_area_t a;
    lv_obj_get_coords(obj, &a);
    const int x = (a.x1 + a.x2) / 2, y = (a.y1 + a.y2) / 2;
    push_mouse(SDL_MOUSEMOTION, x, y);
    run_for(60);
    push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
    run_for(60);
    push_mouse(SDL_MOUSEBUTTONUP, x, y);
    run_for(60);
}

// The texts of obj's label children, each followed by '|'.
inline std::string label_texts(lv_obj_t *obj)
{
    std::string s;
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); ++i) {
        lv_obj_t *c = lv_obj_get_child(obj, static_cast<int32_t>(i));
        if (lv_obj_check_type(c, &lv_label_class)) s += std::string(lv_label_get_text(c)) + "|";
    }
    return s;
}

} // namespace e2e
