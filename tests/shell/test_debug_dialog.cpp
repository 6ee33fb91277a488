/*
 * Opens the debug dialog on the test display, sets its controls directly and sends clicks to its
 * buttons, then checks what lands in the global link_config and debug_options. The fixture copies
 * both globals before each test and writes them back afterwards, because confirming the dialog
 * changes them for the whole process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/debug_dialog.h"
#include "protocol/edition.h"
#include "shell_test.h"

namespace {

class DebugDialog : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        saved_config_ = link_config;
        saved_options_ = debug_options;
    }
    void TearDown() override
    {
        link_config = saved_config_;
        debug_options = saved_options_;
        ShellTest::TearDown();
    }
    link_config_t saved_config_{};
    debug_options_t saved_options_{};
};

} // namespace

TEST_F(DebugDialog, ConfirmWritesPortBaudAndSwitches)
{
    // Read off the rows: port index n gives "COM" followed by n + 1, and baud indexes 0, 1 and 2
    // give 19200, 115200 and 128000. Ticking box 2 turns the heartbeat off, and unticking box 8
    // clears friendly writes.
    struct Row {
        uint16_t port, baud;
        std::vector<int> tick;   // check boxes ticked by the user (0-based)
        std::vector<int> untick; // and unticked
        const char *want_port;
        uint32_t want_baud;
        uint8_t heartbeat, no_spectrum, print_tx, friendly;
    };
    const Row rows[] = {
        {2, 1, {2}, {}, "COM3", 115200, 0, 0, 0, 1},
        {4, 2, {}, {}, "COM5", 128000, 1, 0, 0, 1}, // the window's defaults
        {9, 0, {0, 5}, {8}, "COM10", 19200, 1, 1, 1, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.want_port);
        // Each row starts with the heartbeat on and all debug options zero, so the row's values
        // come from the dialog alone.
        link_config.heartbeat_enabled = 1;
        debug_options = {};
        debug_dialog_t *d = debug_dialog_create(lv_scr_act());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(lv_obj_has_state(d->checks[8], LV_STATE_CHECKED)); // ticked when it opens
        lv_dropdown_set_selected(d->port, r.port);
        lv_dropdown_set_selected(d->baud, r.baud);
        for (int i : r.tick) lv_obj_add_state(d->checks[i], LV_STATE_CHECKED);
        for (int i : r.untick) lv_obj_clear_state(d->checks[i], LV_STATE_CHECKED);
        // The click goes straight to the button, with no input device.
        lv_event_send(d->ok, LV_EVENT_CLICKED, nullptr);
        EXPECT_EQ(d->result, DEBUG_DIALOG_CONFIRMED);
        EXPECT_STREQ(link_config.serial_port, r.want_port);
        EXPECT_EQ(link_config.baud, r.want_baud);
        EXPECT_EQ(link_config.heartbeat_enabled, r.heartbeat);
        EXPECT_EQ(debug_options.no_spectrum, r.no_spectrum);
        EXPECT_EQ(debug_options.print_tx, r.print_tx);
        EXPECT_EQ(debug_options.print_friendly_writes, r.friendly);
        debug_dialog_delete(d);
    }
}

TEST_F(DebugDialog, CancelChangesNothing)
{
    const link_config_t before = link_config;
    debug_dialog_t *d = debug_dialog_create(lv_scr_act());
    // Port 0 and box 2 would change the port and the heartbeat if the dialog were confirmed.
    lv_dropdown_set_selected(d->port, 0);
    lv_obj_add_state(d->checks[2], LV_STATE_CHECKED);
    lv_event_send(d->cancel, LV_EVENT_CLICKED, nullptr);
    EXPECT_EQ(d->result, DEBUG_DIALOG_CANCELLED);
    EXPECT_STREQ(link_config.serial_port, before.serial_port);
    EXPECT_EQ(link_config.baud, before.baud);
    EXPECT_EQ(link_config.heartbeat_enabled, before.heartbeat_enabled);
    debug_dialog_delete(d);
}

TEST_F(DebugDialog, ClosedMainWindowEndsTheDialogUnconfirmed)
{
    // A quit flag that is already set, as when the main window has closed; the run must report 0,
    // the unconfirmed result.
    const uint8_t quit = 1;
    EXPECT_EQ(debug_dialog_run(&quit), 0);
}
