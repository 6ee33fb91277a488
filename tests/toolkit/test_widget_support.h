// Shared by the widget suites: a memory display with a pointer and a keypad,
// an event log, scripted interactions and pixel checks of rendered frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lvgl.h"

namespace widget_test {

// One step of a scripted interaction. Points are fractions of the target
// object's area (0 = left/top edge, 1 = right/bottom edge).
struct Step {
    enum Kind { Press, Move, Release, Wait, Key } kind;
    float fx = 0.5f, fy = 0.5f;
    uint32_t ms = 0;
    uint32_t key = 0;
};
inline Step press(float fx = 0.5f, float fy = 0.5f) { return {Step::Press, fx, fy}; }
inline Step move(float fx, float fy) { return {Step::Move, fx, fy}; }
inline Step release() { return {Step::Release}; }
inline Step wait(uint32_t ms) { return {Step::Wait, 0, 0, ms}; }
inline Step key(uint32_t k) { return {Step::Key, 0, 0, 0, k}; }

// The events a user of a widget sees, in order. PRESSING and
// LONG_PRESSED_REPEAT are logged once per press (repeats are counted).
struct EventLog {
    std::vector<lv_event_code_t> codes;
    std::vector<lv_state_t> states; // the target's state at each event
    int repeats = 0;
    static bool wanted(lv_event_code_t c)
    {
        switch (c) {
        case LV_EVENT_PRESSED:
        case LV_EVENT_PRESSING:
        case LV_EVENT_PRESS_LOST:
        case LV_EVENT_SHORT_CLICKED:
        case LV_EVENT_LONG_PRESSED:
        case LV_EVENT_LONG_PRESSED_REPEAT:
        case LV_EVENT_CLICKED:
        case LV_EVENT_RELEASED:
        case LV_EVENT_VALUE_CHANGED:
        case LV_EVENT_READY:
        case LV_EVENT_CANCEL:
            return true;
        default:
            return false;
        }
    }
    static void cb(lv_event_t *e)
    {
        auto *log = static_cast<EventLog *>(lv_event_get_user_data(e));
        lv_event_code_t c = lv_event_get_code(e);
        if (!wanted(c)) return;
        if (c == LV_EVENT_LONG_PRESSED_REPEAT) log->repeats++;
        if (c == LV_EVENT_PRESSING || c == LV_EVENT_LONG_PRESSED_REPEAT) {
            for (auto it = log->codes.rbegin(); it != log->codes.rend() && *it != LV_EVENT_PRESSED; ++it)
                if (*it == c) return;
        }
        log->codes.push_back(c);
        log->states.push_back(lv_obj_get_state(lv_event_get_target(e)));
    }
    void attach(lv_obj_t *obj) { lv_obj_add_event_cb(obj, cb, LV_EVENT_ALL, this); }
};

std::string names(const std::vector<lv_event_code_t> &codes);

struct Rgb {
    int r, g, b;
};
inline Rgb rgb(lv_color_t c)
{
    uint32_t v = lv_color_to32(c);
    return {(int)((v >> 16) & 0xFF), (int)((v >> 8) & 0xFF), (int)(v & 0xFF)};
}

class WidgetTest : public ::testing::Test {
protected:
    lv_disp_t *disp = nullptr;
    lv_indev_t *pointer = nullptr;
    lv_indev_t *keypad = nullptr;
    lv_group_t *group = nullptr;
    lv_obj_t *scr = nullptr;
    lv_obj_t *target = nullptr; // what the steps' points refer to
    lv_point_t last{0, 0};

    void SetUp() override
    {
        lv_init();
        disp = lv_test_disp_create(480, 320);
        pointer = lv_test_indev_create(LV_INDEV_TYPE_POINTER);
        keypad = lv_test_indev_create(LV_INDEV_TYPE_KEYPAD);
        group = lv_group_create();
        lv_indev_set_group(keypad, group);
        scr = lv_scr_act();
    }
    void TearDown() override { lv_deinit(); }

    lv_point_t at(float fx, float fy) const
    {
        lv_area_t a;
        lv_obj_get_coords(target, &a);
        return {(lv_coord_t)(a.x1 + fx * (lv_area_get_width(&a) - 1) + 0.5f),
                (lv_coord_t)(a.y1 + fy * (lv_area_get_height(&a) - 1) + 0.5f)};
    }
    // Plays steps against target; each step lets the input devices read.
    void play(const std::vector<Step> &steps)
    {
        for (const Step &s : steps) {
            switch (s.kind) {
            case Step::Press:
            case Step::Move:
                last = at(s.fx, s.fy);
                lv_test_indev_set_point(pointer, last.x, last.y, true);
                lv_test_run(20, 5);
                break;
            case Step::Release:
                lv_test_indev_set_point(pointer, last.x, last.y, false);
                lv_test_run(20, 5);
                break;
            case Step::Wait:
                lv_test_run(s.ms, 5);
                break;
            case Step::Key:
                lv_test_indev_set_key(keypad, s.key, true);
                lv_test_run(20, 5);
                lv_test_indev_set_key(keypad, s.key, false);
                lv_test_run(20, 5);
                break;
            }
        }
    }
    // A press and release at a screen point.
    void tap_at(lv_coord_t x, lv_coord_t y)
    {
        last = {x, y};
        lv_test_indev_set_point(pointer, x, y, true);
        lv_test_run(20, 5);
        lv_test_indev_set_point(pointer, x, y, false);
        lv_test_run(20, 5);
    }
    void focus(lv_obj_t *obj)
    {
        lv_group_add_obj(group, obj);
        lv_group_focus_obj(obj);
    }
    // Draws the screen and writes it next to the test binary as name.png.
    void render(const char *name)
    {
        lv_obj_invalidate(scr);
        lv_refr_now(disp);
        std::string path = std::string("widget_") + name + ".png";
        EXPECT_EQ(lv_test_disp_write_png(disp, path.c_str()), 0) << path;
    }
    Rgb px(lv_coord_t x, lv_coord_t y) const { return rgb(lv_test_disp_get_px(disp, x, y)); }
    Rgb px_in(lv_obj_t *obj, float fx, float fy)
    {
        lv_obj_t *keep = target;
        target = obj;
        lv_point_t p = at(fx, fy);
        target = keep;
        return px(p.x, p.y);
    }
};

// Colour classes for checks that do not depend on exact shading.
inline bool is_bluish(Rgb c) { return c.b > c.r + 40 && c.b > c.g; }
inline bool is_white(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
inline bool is_pale_blue(Rgb c) { return c.b > 200 && c.r > 150 && c.r < 235 && c.b > c.r; }
inline bool is_grey(Rgb c) { return std::abs(c.r - c.g) < 16 && std::abs(c.g - c.b) < 16 && c.r < 235 && c.r > 60; }

} // namespace widget_test
