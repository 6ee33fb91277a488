// The toolkit brought up once per test program: a 1280 x 800 display in
// memory, as the program's window has.
#pragma once

#include "lvgl.h"

inline lv_disp_t *shell_test_display()
{
    static lv_disp_t *disp = [] {
        if (!lv_is_initialized())
            lv_init();
        return lv_test_disp_create(1280, 800);
    }();
    lv_disp_set_default(disp);
    return disp;
}

// Runs the toolkit's timers for ms of toolkit time.
inline void shell_test_run(uint32_t ms)
{
    lv_test_run(ms, 5);
}
