// The device list against consoles on several loopback addresses.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console_sim.h"
#include "plat.h"
#include "protocol/discover.h"
#include "protocol/kv_reader.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "shell/app.h"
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

// One datagram to the link's port from an address of the console's.
void send_from(uint32_t host, uint16_t to_port, const std::vector<uint8_t> &bytes)
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(host);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(to_port);
    const bool bound = bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    const long n = bound ? sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) : -1;
    close(s);
    ASSERT_EQ(n, static_cast<long>(bytes.size()));
}

// The identify answer of a console that shares the edition's device code
// but not its device type.
std::vector<uint8_t> other_model_identify()
{
    const uint16_t code = static_cast<uint16_t>(parse_uint(g_edition.device_code_text));
    const uint8_t type = static_cast<uint8_t>(parse_uint(g_edition.device_type_text) ^ 1);
    return sim_build(PROTO_CMD_IDENTIFY, {0, uint8_t(code >> 8), uint8_t(code), type, 1, 'X'});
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
        saved_debug_ = debug_options;
        saved_config_ = link_config; // a model check stops the link and its heartbeat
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
        link_service_tcp_port = LINK_SERVICE_TCP_PORT;
        plat_adapter_set_source(nullptr);
        discover_port = saved_port_;
        discover_limit_ms = saved_limit_;
        debug_options = saved_debug_;
        link_config = saved_config_;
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
    bool run_link_until(const std::function<bool()> &pred, int ms = 3000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            proto_poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Through the pointer: opens the list, checks the row of the console at
    // host and taps "Connect"; true when the link then points at it. ticked:
    // a supervision tick comes while the list is open.
    bool connect_to(uint32_t host, bool ticked = true)
    {
        discover_open_dialog();
        shell_test_run(150);
        if (ticked) app_supervision_timer_cb(nullptr);
        lv_obj_t *list = discover_dialog_list();
        for (uint32_t i = 0; list && i < lv_obj_get_child_cnt(list); ++i) {
            lv_obj_t *row = lv_obj_get_child(list, static_cast<int32_t>(i));
            in_addr a{};
            if (!row_address(row, &a) || a.s_addr != htonl(host)) continue;
            tap(row);
            tap(discover_dialog_button("Connect"));
            shell_test_run(50);
            return !discover_dialog_is_open() && link_console_addr.load() == htonl(host);
        }
        return false;
    }
    // The link comes up and the supervision identifies the console.
    bool come_online(console_sim &sim)
    {
        if (!run_link_until([] { return link_online; })) return false;
        const size_t asked = sim.frames_of(PROTO_CMD_IDENTIFY).size();
        app_supervision_timer_cb(nullptr);
        return run_link_until([&] { return sim.frames_of(PROTO_CMD_IDENTIFY).size() > asked; });
    }
    uint16_t saved_port_ = 0;
    uint32_t saved_limit_ = 0;
    debug_options_t saved_debug_{};
    link_config_t saved_config_{};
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

// Only the answer to the program's own identify judges the model: another
// model's identify from the console's address later in the session is left
// aside, and the session, the device list and "Connect" go on working.
TEST_F(DeviceList, AStrayIdentifyOfAnotherModelLeavesTheSessionAlone)
{
    console_sim &sim = *sims_[0];
    const uint32_t notices = lv_obj_get_child_cnt(lv_layer_sys());
    ASSERT_TRUE(connect_to(0x7F000001));
    ASSERT_TRUE(come_online(sim));
    run_link(100); // the console's own answer

    send_from(0x7F000001, sim.peer_port(), other_model_identify());
    sim.push_change({{60, 4321}}); // arrives after the stray
    ASSERT_TRUE(run_link_until([] { return param_get(60) == 4321; }));
    EXPECT_EQ(link_config.link_type, static_cast<uint32_t>(LINK_KIND_UDP));
    EXPECT_EQ(lv_obj_get_child_cnt(lv_layer_sys()), notices) << "no notice";

    param_set(61, 1234);
    EXPECT_TRUE(run_link_until([&] { return sim.value(61) == 1234; })) << "sets still go out";

    ASSERT_TRUE(connect_to(0x7F000002)) << "the list is reached and connects";
    EXPECT_TRUE(run_link_until([&] { return !sims_[1]->frames_of(PROTO_CMD_GET).empty(); }));
    shell_test_run(1100); // the rise's re-read
}

// A console chosen before the supervision's next tick: the link dropped
// when the list opened, so that console's first reply is a new rise, and
// the tick identifies it and reads it whole.
TEST_F(DeviceList, AConsoleChosenWithinTheSecondComesUpAnew)
{
    ASSERT_TRUE(connect_to(0x7F000001));
    ASSERT_TRUE(come_online(*sims_[0]));
    shell_test_run(1100); // the rise's re-read
    console_sim &next = *sims_[1];
    ASSERT_TRUE(connect_to(0x7F000002, false));
    ASSERT_TRUE(run_link_until([] { return link_online && !param_store.reads_pending; }));
    next.clear_log();
    app_supervision_timer_cb(nullptr);
    EXPECT_TRUE(run_link_until([&] { return !next.frames_of(PROTO_CMD_IDENTIFY).empty(); })) << "identified";
    auto asked = [&](uint16_t id) {
        for (const sim_frame_t &f : next.frames_of(PROTO_CMD_GET))
            for (uint16_t w : f.words())
                if (w == id) return true;
        return false;
    };
    shell_test_run(1100);
    EXPECT_TRUE(run_link_until([&] { return asked(60); })) << "read whole again";
}

// A console listed as this model that answers the identify as another one is
// shut out for the rest of the run, under the notice.
TEST_F(DeviceList, AConsoleAnsweringAsAnotherModelIsShutOutUnderTheNotice)
{
    console_sim &sim = *sims_[1];
    const uint32_t notices = lv_obj_get_child_cnt(lv_layer_sys());
    ASSERT_TRUE(connect_to(0x7F000002));
    const uint8_t type = static_cast<uint8_t>(parse_uint(g_edition.device_type_text));
    sim.claim_model(static_cast<uint16_t>(parse_uint(g_edition.device_code_text)), static_cast<uint8_t>(type ^ 1));
    ASSERT_TRUE(come_online(sim));
    EXPECT_TRUE(run_link_until([] { return link_config.link_type == LINK_KIND_STOPPED; }));
    EXPECT_EQ(link_console_addr.load(), 0u);
    EXPECT_EQ(lv_obj_get_child_cnt(lv_layer_sys()), notices + 1);
    shell_test_run(1100);
}

namespace {
std::vector<bool> g_link_icons; // each turn of the containers' link icons
}

// The list opened while linked to the local service over TCP, then "Demo":
// the link is gone at once, so its icons go off and the connection is
// closed, not left for a console that is no longer chosen.
TEST_F(DeviceList, DemoWhileLinkedOverTcpTurnsTheLinkOff)
{
    // The local service: a console of its own, since one already serving
    // its thread may not be handed a listener.
    sims_.push_back(std::make_unique<console_sim>(g_edition));
    console_sim &sim = *sims_.back();
    ASSERT_TRUE(sim.start_tcp());
    link_close();
    link_config.link_type = LINK_KIND_TCP;
    link_service_tcp_port = sim.tcp_port();
    link_open();
    const app_callbacks_t icons = {.link_icon = [](bool online) { g_link_icons.push_back(online); }};
    app_set_callbacks(&icons);
    g_link_icons.clear();
    proto_query_param(0);
    ASSERT_TRUE(run_link_until([] { return link_online; }));
    app_supervision_timer_cb(nullptr); // the rise
    ASSERT_EQ(g_link_icons, std::vector<bool>{true});
    ASSERT_TRUE(link_is_open());

    discover_open_dialog();
    shell_test_run(150);
    tap(discover_dialog_button("Demo"));
    shell_test_run(50);
    EXPECT_FALSE(discover_dialog_is_open());
    EXPECT_FALSE(link_online);
    EXPECT_EQ(g_link_icons, (std::vector<bool>{true, false}));
    EXPECT_FALSE(link_is_open()) << "the TCP connection is closed";
    shell_test_run(1100); // the rise's re-read
    program_wire();
}
