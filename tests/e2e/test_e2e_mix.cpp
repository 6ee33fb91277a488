// The overview end to end, in a network namespace with loopback only: a
// fader dragged with the mouse reaches the simulated console as a set frame
// within one main-loop pass, and a console push moves that fader on the
// screen. Without a console ("Demo") the store changes and nothing is sent.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "widgets/chcard.h"
#include "console_sim.h"
#include "e2e_support.h"
#include "widgets/fader.h"
#include "lvgl.h"
#include "plat.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/proto.h"
#include "protocol/strip.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "shell/app.h"
#include "shell/discover_dialog.h"
#include "protocol/edition.h"
#include "views/mixing/mixing.h"
#include "windrv.h"

namespace {

using namespace e2e;

bool set_frame_has(console_sim &sim, uint16_t id)
{
    for (const sim_frame_t &f : sim.frames_of(PROTO_CMD_SET)) {
        std::vector<uint16_t> w = f.words();
        for (size_t i = 0; i + 1 < w.size(); i += 2)
            if (w[i] == id) return true;
    }
    return false;
}

// The frame's pixels over an object.
std::vector<uint16_t> pixels_of(lv_obj_t *obj)
{
    lv_area_t a;
    lv_obj_get_coords(obj, &a);
    int w = 0, h = 0;
    const uint16_t *frame = windrv_frame(&w, &h);
    std::vector<uint16_t> v;
    if (!frame) return v;
    for (int y = LV_MAX(0, a.y1); y <= LV_MIN(h - 1, a.y2); ++y)
        for (int x = LV_MAX(0, a.x1); x <= LV_MIN(w - 1, a.x2); ++x) v.push_back(frame[y * w + x]);
    return v;
}

class Mix : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat_adapter_set_source(loopback_adapter);
        ASSERT_TRUE(start_program());
        ASSERT_TRUE(discover_dialog_is_open());
    }
    void TearDown() override
    {
        stop_program();
        plat_adapter_set_source(nullptr);
    }
    chcard_t *first_card()
    {
        const int c = brief_channel_card_of(strip_position(STRIP_INPUT, 0));
        return c >= 0 ? chcard_state(brief_channel_state->cards[c]) : nullptr;
    }
    // Drags input 1's fader knob with the mouse, away from the end it stands
    // nearer (editions differ in the default level), and stops stepping the
    // main loop in the pass that changed the store.
    void drag_fader(uint16_t level)
    {
        chcard_t *c = first_card();
        ASSERT_NE(c, nullptr);
        lv_obj_update_layout(c->fader);
        lv_area_t ka;
        fader_knob_area(c->fader, &ka);
        const int x = c->fader->coords.x1 + (ka.x1 + ka.x2) / 2;
        const int y = c->fader->coords.y1 + (ka.y1 + ka.y2) / 2;
        const int dir = y > (c->fader->coords.y1 + c->fader->coords.y2) / 2 ? -1 : 1;
        const uint16_t before = param_get(level);
        push_mouse(SDL_MOUSEMOTION, x, y);
        run_for(40);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        run_for(40);
        for (int dy = 5; dy <= 40 && param_get(level) == before; dy += 5) {
            push_mouse(SDL_MOUSEMOTION, x, y + dir * dy);
            for (int i = 0; i < 10 && param_get(level) == before; ++i) app_main_loop_step();
        }
        ASSERT_NE(param_get(level), before);
    }
};

} // namespace

TEST_F(Mix, ConnectedFaderDragAndConsolePush)
{
    console_sim sim(g_edition);
    ASSERT_TRUE(sim.start_udp(LINK_CONSOLE_PORT));
    ASSERT_TRUE(run_until([] { return lv_obj_get_child_cnt(discover_dialog_list()) > 0; }, HANG_MS));
    click(lv_obj_get_child(discover_dialog_list(), 0));
    click(discover_dialog_button("Connect"));
    ASSERT_TRUE(run_until([] { return link_online; }, HANG_MS));
    // The first rise comes within a supervision tick, its re-read a second
    // later: let that start and finish.
    run_for_skipping(2100);
    ASSERT_TRUE(run_until([] { return !param_store.reads_pending; }, HANG_MS));
    ASSERT_NE(brief_channel_state, nullptr);

    const uint16_t level = pdesc_param_id(STRIP_INPUT, 0, pdesc_numbering().kind_fader);
    sim.clear_log();
    drag_fader(level);
    // The pass that changed the store, or the one after it, sends the change
    // (the waits only let it arrive).
    bool sent = sim.wait_until([&] { return set_frame_has(sim, level); }, 300);
    if (!sent) {
        app_main_loop_step();
        sent = sim.wait_until([&] { return set_frame_has(sim, level); }, HANG_MS);
    }
    EXPECT_TRUE(sent) << "no set frame for the dragged fader";
    push_mouse(SDL_MOUSEBUTTONUP, 0, 0);
    run_for(100);

    // The console moves the fader: widget and rendered frame follow.
    chcard_t *c = first_card();
    ASSERT_NE(c, nullptr);
    run_for(100);
    const std::vector<uint16_t> before = pixels_of(c->fader);
    sim.push_change({{level, static_cast<uint16_t>(1200 + 50)}});
    EXPECT_TRUE(run_until([&] { return fader_value(c->fader) > 4.9f; }, HANG_MS));
    EXPECT_FLOAT_EQ(fader_value(c->fader), 5.0f);
    run_for(100);
    EXPECT_NE(pixels_of(c->fader), before);
    EXPECT_EQ(param_get(level), 1250);
}

TEST_F(Mix, DemoChangesTheStoreAndSendsNothing)
{
    console_sim sim(g_edition);
    ASSERT_TRUE(sim.start_udp(LINK_CONSOLE_PORT));
    ASSERT_TRUE(run_until([] { return lv_obj_get_child_cnt(discover_dialog_list()) > 0; }, HANG_MS));
    click(discover_dialog_button("Demo"));
    EXPECT_FALSE(discover_dialog_is_open());
    ASSERT_NE(brief_channel_state, nullptr);
    const uint16_t level = pdesc_param_id(STRIP_INPUT, 0, pdesc_numbering().kind_fader);
    sim.clear_log();
    drag_fader(level);
    push_mouse(SDL_MOUSEBUTTONUP, 0, 0);
    run_for(300);
    EXPECT_TRUE(sim.frames_of(PROTO_CMD_SET).empty());
    EXPECT_EQ(link_console_addr.load(), 0u);
}
