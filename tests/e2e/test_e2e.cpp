// The program as a user meets it, in a network namespace with loopback only:
// start-up opens the device list, the search finds the simulated console,
// the user checks it and presses "Connect", and the link then follows the
// console going silent and coming back.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "console_sim.h"
#include "e2e_support.h"
#include "lvgl.h"
#include "plat.h"
#include "protocol/link.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "shell/app.h"
#include "shell/discover_dialog.h"
#include "protocol/edition.h"
#include "base/ui.h"
#include "windrv.h"

#include <sys/stat.h>

#include "platform/plat_tempdir.h"

namespace {

using namespace e2e;

bool is_meter(uint16_t id)
{
    for (const edition_id_range_t &r : g_edition.meter_ids)
        if (r.first <= r.last && id >= r.first && id <= r.last) return true;
    return false;
}

} // namespace

TEST(EndToEnd, DeviceListConnectAndLinkSupervision)
{
    console_sim sim(g_edition);
    ASSERT_TRUE(sim.start_udp(LINK_CONSOLE_PORT));
    for (uint16_t id = 0; id < g_edition.param_count; ++id)
        if (!is_meter(id)) sim.set_value(id, static_cast<uint16_t>((id * 7u + 3u) % 1000u));
    plat_adapter_set_source(loopback_adapter);

    ASSERT_TRUE(start_program());

    // The device list is open and lists the console once the search ran.
    ASSERT_TRUE(discover_dialog_is_open());
    ASSERT_TRUE(run_until([] { return lv_obj_get_child_cnt(discover_dialog_list()) > 0; }, 3000));
    lv_obj_t *list = discover_dialog_list();
    ASSERT_EQ(lv_obj_get_child_cnt(list), 1u);
    lv_obj_t *item = lv_obj_get_child(list, 0);
    EXPECT_EQ(label_texts(item), "SIM|(127.0.0.1)|");
    // While the list is open nothing is sent to a console.
    EXPECT_EQ(link_console_addr.load(), 0u);

    click(item);
    EXPECT_TRUE(lv_obj_has_state(item, LV_STATE_CHECKED));
    // UI_E2E_SCREENSHOT=<file.png> keeps a picture of the start screen.
    ASSERT_TRUE(keep_screenshot_if_asked());
    sim.clear_log();
    // What the program sends marks the moments in program time, which runs
    // ahead of the wall clock below; the console's log then confirms, in
    // real time, that it arrived.
    // Before the clock jumps, the console answers what it was sent and the
    // answer reaches the program (or half a second passes).
    uint64_t datagrams = sim.datagram_count();
    uint32_t heard = link_rx_heard.load();
    skip_settle_hook() = [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        for (;;) {
            const uint64_t sent = sim.datagram_count();
            const uint32_t h = link_rx_heard.load();
            if ((h - heard >= sent - datagrams && sim.idle()) || std::chrono::steady_clock::now() >= end) {
                datagrams = sent;
                heard = h;
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    };
    struct hook_reset {
        ~hook_reset() { skip_settle_hook() = nullptr; }
    } reset_hook;
    // The program's own send marks the moment, in program time.
    static uint32_t identify_tick;
    static bool identify_sent;
    identify_sent = false;
    link_send_tap = [](const uint8_t *data, size_t len) {
        if (len > 2 && data[2] == PROTO_CMD_IDENTIFY && !identify_sent) {
            identify_sent = true;
            identify_tick = plat_tick_ms();
        }
    };
    struct tap_reset {
        ~tap_reset() { link_send_tap = nullptr; }
    } reset_tap;
    auto sent_identify = [] { return identify_sent; };
    auto console_heard_identify = [&] { return !sim.frames_of(PROTO_CMD_IDENTIFY).empty(); };
    click(discover_dialog_button("Connect"));
    EXPECT_FALSE(discover_dialog_is_open());
    EXPECT_EQ(link_console_addr.load(), htonl(INADDR_LOOPBACK));

    // The first read reply brings the link up; identify and "LAYER=" follow
    // within one supervision tick, the full re-read a second after that.
    // Program time runs ahead of the wall clock from here; each moment is
    // taken in the step that sees it (one step late at most).
    ASSERT_TRUE(run_until([] { return link_online; }, 3000));
    ASSERT_TRUE(run_until_skipping(sent_identify, 1500));
    ASSERT_TRUE(run_until(console_heard_identify, 3000));
    const auto identify_at = sim.frames_of(PROTO_CMD_IDENTIFY).front().at;
    EXPECT_TRUE(run_until(
        [&] {
            for (const sim_frame_t &f : sim.frames_of(PROTO_CMD_CONFIG_GET))
                if (std::string(f.bytes.begin() + 3, f.bytes.end() - 2).find("LAYER=") == 0) return true;
            return false;
        },
        500));
    // The re-read starts again from id 0 (the heartbeat never reads it).
    auto reread_start = [&] {
        for (const sim_frame_t &f : sim.frames_of(PROTO_CMD_GET)) {
            std::vector<uint16_t> w = f.words();
            if (f.at > identify_at && std::find(w.begin(), w.end(), 0) != w.end()) return f.at;
        }
        return std::chrono::steady_clock::time_point{};
    };
    ASSERT_TRUE(run_until_skipping([&] { return reread_start() != std::chrono::steady_clock::time_point{}; }, 4000));
    const uint32_t gap = plat_tick_ms() - identify_tick;
    EXPECT_GE(gap, 900u);
    EXPECT_LE(gap, 2500u);
    ASSERT_TRUE(run_until(
        [&] {
            for (uint16_t id = 0; id < g_edition.param_count; ++id)
                if (!is_meter(id) && param_get(id) != sim.value(id)) return false;
            return true;
        },
        5000));

    // The console falls silent: the link goes down 5100 ms after its last
    // read reply (plus at most one supervision tick).
    sim.answer_reads = false;
    ASSERT_TRUE(run_until_skipping([] { return !link_online; }, 8000));
    const uint32_t silent_for = plat_tick_ms() - link_last_read_tick;
    EXPECT_GE(silent_for, 5100u);
    EXPECT_LE(silent_for, 6400u);

    // It answers again: the heartbeat brings the link back up.
    sim.clear_log();
    identify_sent = false;
    sim.answer_reads = true;
    ASSERT_TRUE(run_until_skipping([] { return link_online; }, 3000));
    EXPECT_TRUE(run_until_skipping(sent_identify, 1500));
    EXPECT_TRUE(run_until(console_heard_identify, 3000));

    run_for_skipping(1200); // the re-read scheduled by the last rise

    // A scene file picked in the import dialog reaches the application's
    // slot unscrambled, where the scene page takes it from.
    plat_tempdir dir;
    const std::string scene = "[SCENE]\nNAME=Imported\n";
    std::string bytes = scene;
    plat_scene_scramble(reinterpret_cast<uint8_t *>(bytes.data()), bytes.size());
    plat_write_all(dir.file("show.scene"), bytes);
    const std::string stub = dir.file("dialog");
    plat_write_all(stub, "#!/bin/sh\necho '" + dir.file("show.scene") + "'\n");
    chmod(stub.c_str(), 0755);
    plat_ini_set_path(dir.file("nativecfg.ini").c_str());
    ASSERT_EQ(plat_ini_set("FILE_DIALOG", stub.c_str()), 0);
    std::free(app_scene_import_take());
    ASSERT_EQ(plat_scene_import(), 0);
    char *taken = nullptr;
    EXPECT_TRUE(run_until([&] { return (taken = app_scene_import_take()) != nullptr; }, 3000));
    EXPECT_EQ(taken ? std::string(taken) : std::string(), scene);
    std::free(taken);
    plat_ini_set_path(nullptr);

    stop_program();
    plat_adapter_set_source(nullptr);
}
