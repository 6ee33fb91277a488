// The device list against consoles on several loopback addresses.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console_sim.h"
#include "plat.h"
#include "protocol/discover.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "shell/discover_dialog.h"
#include "protocol/edition.h"
#include "shell_test.h"

namespace {

constexpr int CONSOLES = 3;

// One adapter per console address, each its own broadcast address.
int console_adapters(plat_adapter_t *out, int max)
{
    int n = 0;
    for (uint32_t host = 0x7F000001; host < 0x7F000001u + CONSOLES && n < max; ++host, ++n) {
        out[n] = {};
        out[n].addr = htonl(host);
        out[n].netmask = 0xFFFFFFFFu;
        std::snprintf(out[n].description, sizeof out[n].description, "lo-test%d", n);
    }
    return n;
}

// The address a row shows, read from its labels.
bool row_address(lv_obj_t *row, in_addr *addr)
{
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(row); ++i) {
        lv_obj_t *c = lv_obj_get_child(row, static_cast<int32_t>(i));
        if (!lv_obj_check_type(c, &lv_label_class)) continue;
        std::string text = lv_label_get_text(c);
        size_t at = text.find("127.0.0.");
        if (at == std::string::npos) continue;
        size_t end = text.find_first_not_of("0123456789.", at);
        if (inet_pton(AF_INET, text.substr(at, end - at).c_str(), addr) == 1) return true;
    }
    return false;
}

class DeviceList : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        pointer_ = lv_test_indev_create(LV_INDEV_TYPE_POINTER);
        saved_port_ = discover_port;
        saved_limit_ = discover_limit_ms;
        // Consoles on 127.0.0.1, .2 and .3, all on the port of the first.
        for (int i = 0; i < CONSOLES; ++i) {
            sims_.push_back(std::make_unique<console_sim>(g_edition));
            ASSERT_TRUE(sims_[i]->start_udp(i ? sims_[0]->udp_port() : 0, 0x7F000001u + static_cast<uint32_t>(i)));
        }
        discover_port = sims_[0]->udp_port();
        discover_limit_ms = 500;
        link_console_port = sims_[0]->udp_port();
        link_config.link_type = LINK_KIND_UDP;
        plat_adapter_set_source(console_adapters);
        proto_init();
        link_open();
    }
    void TearDown() override
    {
        link_close();
        link_console_addr = 0;
        link_console_port = LINK_CONSOLE_PORT;
        plat_adapter_set_source(nullptr);
        discover_port = saved_port_;
        discover_limit_ms = saved_limit_;
        ShellTest::TearDown();
        sims_.clear();
    }
    // A press and release at the middle of obj through a pointer device.
    void tap(lv_obj_t *obj)
    {
        lv_obj_update_layout(obj);
        lv_area_t a;
        lv_obj_get_coords(obj, &a);
        const lv_coord_t x = static_cast<lv_coord_t>((a.x1 + a.x2) / 2), y = static_cast<lv_coord_t>((a.y1 + a.y2) / 2);
        lv_test_indev_set_point(pointer_, x, y, true);
        shell_test_run(30);
        lv_test_indev_set_point(pointer_, x, y, false);
        shell_test_run(30);
    }
    // Protocol passes for about ms of real time.
    void run_link(int ms)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            proto_poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    uint16_t saved_port_ = 0;
    uint32_t saved_limit_ = 0;
    std::vector<std::unique_ptr<console_sim>> sims_;
    lv_indev_t *pointer_ = nullptr;
};

} // namespace

TEST_F(DeviceList, ConnectLinksToTheCheckedConsole)
{
    for (int pick = 0; pick < CONSOLES; ++pick) {
        SCOPED_TRACE("row " + std::to_string(pick));
        discover_open_dialog();
        ASSERT_TRUE(discover_dialog_is_open());
        shell_test_run(150); // the search runs once the popup is drawn
        lv_obj_t *list = discover_dialog_list();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(lv_obj_get_child_cnt(list), static_cast<uint32_t>(CONSOLES));
        lv_obj_t *item = lv_obj_get_child(list, pick);
        // Tapping another row first: only the last one tapped stays checked.
        tap(lv_obj_get_child(list, (pick + 1) % CONSOLES));
        tap(item);
        for (int i = 0; i < CONSOLES; ++i)
            EXPECT_EQ(lv_obj_has_state(lv_obj_get_child(list, i), LV_STATE_CHECKED), i == pick) << i;
        in_addr want{};
        ASSERT_TRUE(row_address(item, &want));

        for (auto &s : sims_) s->clear_log();
        tap(discover_dialog_button("Connect"));
        EXPECT_FALSE(discover_dialog_is_open());
        EXPECT_EQ(link_console_addr.load(), want.s_addr);
        // Only the checked console is asked for its values.
        run_link(150);
        for (int i = 0; i < CONSOLES; ++i) {
            const bool chosen = htonl(0x7F000001u + static_cast<uint32_t>(i)) == want.s_addr;
            EXPECT_EQ(!sims_[i]->frames_of(PROTO_CMD_GET).empty(), chosen) << "console " << i;
        }
        shell_test_run(50); // the popup goes
    }
}
