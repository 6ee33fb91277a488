// The toolkit brought up for each test: a 1280 x 800 display in memory, as
// the program's window has; taken down again after the test.
#pragma once

#include <gtest/gtest.h>

#include "base/ui_thread.h"
#include "lvgl.h"
#include "program/program.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui_thread_set();
        program_wire();
        lv_init();
        disp_ = lv_test_disp_create(1280, 800);
        ASSERT_NE(disp_, nullptr);
    }
    void TearDown() override { lv_deinit(); }
    lv_disp_t *disp_ = nullptr;
};

// Runs the toolkit's timers for ms of toolkit time.
inline void shell_test_run(uint32_t ms) { lv_test_run(ms, 5); }
