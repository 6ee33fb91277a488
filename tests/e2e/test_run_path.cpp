// The run script's own path: the program in a network namespace beside the
// console simulator program, which answers behind a virtual adapter pair
// (scripts/netns.sh). The search finds the console over that adapter with
// the system's own adapter list, "Connect" links to it, the store fills
// from the console's mix and follows the fader moves it pushes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "lvgl.h"
#include "plat.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/preset.h"
#include "protocol/strip.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "shell/app.h"
#include "shell/discover_dialog.h"
#include "protocol/edition.h"
#include "windrv.h"

namespace {

using namespace e2e;

std::vector<uint16_t> input_fader_ids()
{
    std::vector<uint16_t> ids;
    for (uint16_t id = 0; id < g_edition.param_count; ++id)
        if (!param_is_meter_id(id) && pdesc_strip_type(id) == STRIP_INPUT && pdesc_value_type(id) == VALUE_TYPE_FADER_LEVEL)
            ids.push_back(id);
    return ids;
}

// The signed dB reading of a strip's meter as the screens take it: outputs
// after their master fader.
int reading_db(int type, int index)
{
    int half = 0;
    int id = strip_meter_param(type, index, &half);
    auto db = static_cast<int8_t>(param_get(static_cast<uint16_t>(id)) >> (8 * half) & 0xFF);
    if (type != STRIP_OUTPUT || db == -128) return db;
    return pdesc_level_db_add(db, param_level_with_trim(pdesc_param_id(STRIP_OUTPUT, index, g_edition.kind_level)));
}

} // namespace

TEST(RunPath, FindsLinksAndFollowsTheSimulatedConsole)
{
    const char *console = std::getenv("UI_CONSOLE_ADDR");
    ASSERT_NE(console, nullptr) << "run me with scripts/netns.sh -s console-sim";

    ASSERT_TRUE(start_program());

    ASSERT_TRUE(run_until([] { return lv_obj_get_child_cnt(discover_dialog_list()) > 0; }, HANG_MS));
    lv_obj_t *list = discover_dialog_list();
    ASSERT_EQ(lv_obj_get_child_cnt(list), 1u);
    lv_obj_t *item = lv_obj_get_child(list, 0);
    EXPECT_EQ(label_texts(item), "SIM|(" + std::string(console) + ")|");
    click(item);
    // UI_E2E_SCREENSHOT=<file.png> keeps a picture of the start screen
    // (`scripts/netns.sh -s console-sim test_run_path`).
    ASSERT_TRUE(keep_screenshot_if_asked());
    click(discover_dialog_button("Connect"));
    EXPECT_FALSE(discover_dialog_is_open());
    EXPECT_EQ(link_console_addr.load(), inet_addr(console));
    ASSERT_TRUE(run_until([] { return link_online; }, HANG_MS));
    const uint32_t online_at = plat_tick_ms();

    // The console's mix replaces the factory image, where every input fader
    // is down.
    const std::vector<uint16_t> faders = input_fader_ids();
    ASSERT_FALSE(faders.empty());
    EXPECT_TRUE(run_until(
        [&] {
            for (uint16_t id : faders)
                if (param_get(id) == preset_default_value(id)) return false;
            return true;
        },
        HANG_MS));

    // The live console keeps moving a fader; the store follows.
    std::vector<uint16_t> before;
    for (uint16_t id : faders) before.push_back(param_get(id));
    EXPECT_TRUE(run_until(
        [&] {
            for (size_t i = 0; i < faders.size(); ++i)
                if (param_get(faders[i]) != before[i]) return true;
            return false;
        },
        HANG_MS));

    // The meters show a console at work: no bar pinned at the top, inputs
    // moving and some silent, every AUX and main bar alive.
    struct seen_t {
        int type, index, low = 127, high = -128;
    };
    std::vector<seen_t> strips;
    for (int i = 0; i < strip_visible_input_count(); ++i) strips.push_back({STRIP_INPUT, i});
    for (int o = 0; o < strip_visible_aux_count(); ++o) strips.push_back({STRIP_OUTPUT, o});
    for (int o : {strip_main_left_index(), strip_main_right_index()}) strips.push_back({STRIP_OUTPUT, o});
    // Watched until every reading the test looks for has come: the outputs'
    // need their masters and trims, which the full read brings, and a loaded
    // machine may take long over it.
    const auto seen_enough = [&] {
        bool moved = false;
        for (const seen_t &s : strips) {
            if (s.type != STRIP_INPUT && s.high <= -40) return false;
            moved |= s.type == STRIP_INPUT && s.low > -128 && s.high > s.low;
        }
        return moved;
    };
    run_until(
        [&] {
            for (seen_t &s : strips) {
                s.low = std::min(s.low, reading_db(s.type, s.index));
                s.high = std::max(s.high, reading_db(s.type, s.index));
            }
            return seen_enough();
        },
        HANG_MS);
    bool input_moves = false, input_silent = false;
    for (const seen_t &s : strips) {
        SCOPED_TRACE(std::to_string(s.type) + "/" + std::to_string(s.index));
        EXPECT_LE(s.high, 14);
        if (s.type == STRIP_INPUT) {
            input_moves |= s.low > -128 && s.high > s.low;
            input_silent |= s.high == -128;
        } else {
            EXPECT_GT(s.high, -40);
        }
    }
    EXPECT_TRUE(input_moves);
    EXPECT_TRUE(input_silent);

    // The supervision tick notices the rise within a second and schedules a
    // re-read a second later; it runs before the end.
    run_until([&] { return plat_tick_ms() - online_at > 2300; }, 3000);
    stop_program();
}
