// The link against the console simulator over real sockets on 127.0.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "protocol/edition.h"
#include "protocol/kv_reader.h"
#include "protocol/link.h"
#include "link_fixture.h"
#include "plat.h"
#include "plat_net.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"

namespace {

bool store_matches(console_sim &sim)
{
    auto image = sim.image();
    for (int id = 0; id < param_count(); id++)
        if (param_get(static_cast<uint16_t>(id)) != image[id]) return false;
    return true;
}

int sets_carrying(console_sim &sim, uint16_t id)
{
    int n = 0;
    for (auto &f : sim.frames_of(PROTO_CMD_SET)) {
        auto w = f.words();
        for (size_t i = 0; i + 1 < w.size(); i += 2) n += w[i] == id;
    }
    return n;
}

// A UDP socket on another loopback address, sending to the link.
void send_from(uint32_t host_addr, uint16_t to_port, const std::vector<uint8_t> &bytes)
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(host_addr);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(to_port);
    sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    close(s);
}

std::vector<uint8_t> change_frame(uint16_t id, uint16_t value)
{
    return sim_build(PROTO_CMD_CONSOLE_CHANGE, sim_pairs({{id, value}}));
}

constexpr int BURST_FRAMES = 100;                                 // console changes in one datagram of a burst
constexpr int BURST_DATAGRAM = 9 * BURST_FRAMES;                  // its bytes
constexpr int RING_HOLDS = (LINK_RING_SIZE - 1) / BURST_DATAGRAM; // burst datagrams a ring takes

// Half again a ring's worth of console changes to ids base.. in datagrams of
// BURST_FRAMES frames; the console holds the last values.
std::vector<std::vector<uint8_t>> make_burst(console_sim &sim, uint16_t base)
{
    std::vector<std::vector<uint8_t>> burst(LINK_RING_SIZE * 3 / 2 / BURST_DATAGRAM + 1);
    for (size_t d = 0; d < burst.size(); d++) {
        for (int i = 0; i < BURST_FRAMES; i++) {
            auto f = change_frame(static_cast<uint16_t>(base + i), static_cast<uint16_t>(d + 1));
            burst[d].insert(burst[d].end(), f.begin(), f.end());
            sim.set_value(static_cast<uint16_t>(base + i), static_cast<uint16_t>(d + 1));
        }
    }
    return burst;
}

// Such a burst sent at once; returns how many changes went out.
int send_burst(console_sim &sim, uint16_t base)
{
    auto burst = make_burst(sim, base);
    for (auto &datagram : burst) sim.send_raw(datagram);
    return static_cast<int>(burst.size()) * BURST_FRAMES;
}

uint16_t free_udp_port()
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

} // namespace

TEST(LinkSim, FullReadConvergesToTheConsolesImage)
{
    link_fixture fx;
    std::mt19937 rng(11);
    for (int id = 0; id < param_count(); id++) fx.sim().set_value(static_cast<uint16_t>(id), static_cast<uint16_t>(rng()));
    proto_query_everything();
    ASSERT_TRUE(fx.run_until([] { return !param_store.reads_pending && proto_status.read_finished; }, 10000));
    EXPECT_TRUE(store_matches(fx.sim()));
    EXPECT_TRUE(link_online);
    // Every request frame stayed within 60 ids.
    for (auto &f : fx.sim().frames_of(PROTO_CMD_GET)) EXPECT_LE(f.words().size(), 60u);
    // Scene names come as well.
    ASSERT_TRUE(fx.run_until([] { return !param_store.scene_name_reads.pending; }));
    EXPECT_STREQ(param_scene_name(16), "SIMSCENE16");
}

TEST(LinkSim, ChangeIsSentAndAcknowledged)
{
    link_fixture fx;
    const uint16_t id = g_edition.monitor_level_id;
    param_set(id, 900);
    // Each pass once the console has answered what it was sent: the
    // acknowledgement is in before a resend could come due, however slowly
    // the console's thread runs.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (param_write_marked(id) && std::chrono::steady_clock::now() < end) {
        fx.settle(3000);
        fx.pass();
    }
    ASSERT_FALSE(param_write_marked(id));
    EXPECT_EQ(fx.sim().value(id), 900);
    EXPECT_EQ(sets_carrying(fx.sim(), id), 1);
    // Nothing goes out again once it is acknowledged.
    fx.run_for(300);
    EXPECT_EQ(sets_carrying(fx.sim(), id), 1);
}

TEST(LinkSim, LostAcknowledgementMeansExactlyFourSends)
{
    link_fixture fx;
    fx.sim().ack_sets = false;
    const uint16_t id = 300;
    param_set(id, 42);
    ASSERT_TRUE(fx.run_until([&] { return !param_write_marked(id); }, 5000));
    fx.run_for(300);
    EXPECT_EQ(sets_carrying(fx.sim(), id), 4);
    EXPECT_EQ(param_get(id), 42);
}

TEST(LinkSim, ConsolePushReachesTheStoreAndIsEchoed)
{
    link_fixture fx;
    proto_send_identify(); // the console learns where we are
    ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
    ASSERT_NE(param_get(51), 4321);
    fx.sim().push_change({{50, 1234}, {51, 4321}});
    ASSERT_TRUE(fx.run_until([] { return param_get(51) == 4321; }));
    EXPECT_EQ(param_get(50), 1234);
    ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().frames_of(PROTO_CMD_CONSOLE_CHANGE).size() == 1; }));
    EXPECT_EQ(fx.sim().frames_of(PROTO_CMD_CONSOLE_CHANGE)[0].bytes,
              sim_build(PROTO_CMD_CONSOLE_CHANGE, {0, 50, 0x04, 0xD2, 0, 51, 0x10, 0xE1}));
    fx.sim().push_panel({{1, 45}});
    ASSERT_TRUE(fx.run_until([&] { return fx.sim().frames_of(PROTO_CMD_SURFACE_EVENT).size() == 1; }));
    EXPECT_EQ(fx.sim().frames_of(PROTO_CMD_SURFACE_EVENT)[0].bytes, sim_build(PROTO_CMD_SURFACE_EVENT, {0, 1, 0, 45}));
}

TEST(LinkSim, FrameOfTheLargestSizeReachesTheStore)
{
    link_fixture fx;
    proto_send_identify();
    ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
    // 62 pairs and three spare bytes: 251 payload bytes, a 256-byte frame.
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    for (uint16_t i = 0; i < 62; i++) pairs.push_back({static_cast<uint16_t>(100 + i), static_cast<uint16_t>(0xA000 + i)});
    std::vector<uint8_t> payload = sim_pairs(pairs);
    payload.insert(payload.end(), {0, 0, 0});
    const std::vector<uint8_t> big = sim_build(PROTO_CMD_CONSOLE_CHANGE, payload);
    ASSERT_EQ(big.size(), 256u);
    fx.sim().send_raw(big);
    ASSERT_TRUE(fx.run_until([] { return param_get(161) == 0xA000 + 61; }));
    for (uint16_t i = 0; i < 62; i++) EXPECT_EQ(param_get(static_cast<uint16_t>(100 + i)), 0xA000 + i) << i;
}

TEST(LinkSim, ConsoleOfAnotherModelStopsTheLinkForGood)
{
    link_fixture fx;
    const uint8_t type = static_cast<uint8_t>(parse_uint(g_edition.device_type_text));
    fx.sim().claim_model(0xE001, static_cast<uint8_t>(type == 0x3B ? 0x27 : 0x3B));
    proto_send_identify();
    ASSERT_TRUE(fx.run_until([] { return link_config.link_type == LINK_KIND_STOPPED; }));
    size_t heard = fx.sim().frames().size();
    param_set(7, 3);
    proto_query_all();
    fx.run_for(200);
    EXPECT_EQ(fx.sim().frames().size(), heard);
}

// An identify request whose answer was lost lapses, after the answer time
// or when the link drops: an identify of another model from the console's
// address later on answers nothing, and the link goes on.
TEST(LinkSim, AnIdentifyAfterTheRequestLapsedShutsNothingOut)
{
    const uint8_t type = static_cast<uint8_t>(parse_uint(g_edition.device_type_text));
    const uint16_t code = static_cast<uint16_t>(parse_uint(g_edition.device_code_text));
    struct case_t {
        const char *what;
        std::function<void()> lapse;
    } const cases[] = {
        {"the answer time passed", [] { plat_tick_skip(LINK_ONLINE_TIMEOUT_MS); }},
        {"the link dropped",
         [] {
             link_online = false;
             ASSERT_EQ(proto_link_watch(), PROTO_LINK_DROPPED); // as the supervision finds it
         }},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        link_fixture fx;
        // Online, as when the request goes out on the link's rise.
        proto_query_param(0);
        ASSERT_TRUE(fx.run_until([] { return link_online; }));
        ASSERT_EQ(proto_link_watch(), PROTO_LINK_ROSE);
        fx.sim().drop_next_frames = 1;
        proto_send_identify();
        ASSERT_TRUE(fx.run_until([&] { return !fx.sim().frames_of(PROTO_CMD_IDENTIFY).empty(); }));
        fx.pass();
        c.lapse();
        fx.pass();

        // The stray, and a change behind it in the same datagram.
        std::vector<uint8_t> stray =
            sim_build(PROTO_CMD_IDENTIFY, {0, uint8_t(code >> 8), uint8_t(code), static_cast<uint8_t>(type ^ 1), 1, 'X'});
        const std::vector<uint8_t> change = change_frame(60, 777);
        stray.insert(stray.end(), change.begin(), change.end());
        fx.sim().send_raw(stray);
        ASSERT_TRUE(fx.run_until([] { return param_get(60) == 777; }));
        EXPECT_EQ(link_config.link_type, static_cast<uint32_t>(LINK_KIND_UDP));
        EXPECT_EQ(debug_options.no_reconnect, 0);
        param_set(7, 3);
        EXPECT_TRUE(fx.run_until([&] { return fx.sim().value(7) == 3; }));
        link_online = false;
    }
}

// A request whose answer is lost while the link stays up is asked again
// when it lapses, and the new answer is judged: here it names another
// model, which stops the link. Lapsing while the link is down, it waits
// for the rise, which asks anew.
TEST(LinkSim, AnIdentifyThatLapsesWhileTheLinkIsUpIsAskedAgain)
{
    const uint8_t type = static_cast<uint8_t>(parse_uint(g_edition.device_type_text));
    const uint16_t code = static_cast<uint16_t>(parse_uint(g_edition.device_code_text));
    link_fixture fx;
    auto identifies = [&] { return fx.sim().frames_of(PROTO_CMD_IDENTIFY).size(); };
    proto_query_param(0);
    ASSERT_TRUE(fx.run_until([] { return link_online; }));
    ASSERT_TRUE(fx.drain());
    ASSERT_EQ(proto_link_watch(), PROTO_LINK_ROSE);

    // Down: the lapse asks nothing.
    link_online = false;
    ASSERT_EQ(proto_link_watch(), PROTO_LINK_DROPPED);
    fx.sim().drop_next_frames = 1;
    proto_send_identify();
    ASSERT_TRUE(fx.run_until([&] { return identifies() == 1; }));
    plat_tick_skip(LINK_ONLINE_TIMEOUT_MS);
    fx.pass();
    proto_query_param(0); // answered only after anything asked before it
    ASSERT_TRUE(fx.drain());
    EXPECT_EQ(identifies(), 1u);

    // Up: the lapse asks again.
    ASSERT_TRUE(link_online);
    ASSERT_EQ(proto_link_watch(), PROTO_LINK_ROSE);
    fx.sim().drop_next_frames = 1;
    proto_send_identify();
    ASSERT_TRUE(fx.run_until([&] { return identifies() == 2; }));
    ASSERT_TRUE(fx.drain());
    fx.sim().claim_model(code, static_cast<uint8_t>(type ^ 1));
    plat_tick_skip(LINK_ONLINE_TIMEOUT_MS);
    ASSERT_TRUE(fx.run_until([&] { return identifies() == 3; })) << "asked again";
    EXPECT_TRUE(fx.run_until([] { return link_config.link_type == LINK_KIND_STOPPED; })) << "its answer is judged";
    link_online = false;
}

// The engine alone decides whether the console is there: its watch finds
// the console gone once no read reply came for the offline limit, and the
// device list's forgetting drops the link at once, so that a reply right
// after it is a new rise.
TEST(LinkSim, TheEngineDecidesWhetherTheConsoleIsThere)
{
    link_fixture fx;
    proto_query_param(0);
    ASSERT_TRUE(fx.run_until([] { return link_online; }));
    ASSERT_TRUE(fx.drain());
    ASSERT_EQ(proto_link_watch(), PROTO_LINK_ROSE);
    link_last_read_tick = plat_tick_ms() - (LINK_ONLINE_TIMEOUT_MS - 100);
    EXPECT_EQ(proto_link_watch(), PROTO_LINK_STEADY);
    EXPECT_TRUE(link_online);
    link_last_read_tick = plat_tick_ms() - LINK_ONLINE_TIMEOUT_MS;
    EXPECT_EQ(proto_link_watch(), PROTO_LINK_DROPPED) << "in the same call that decides it";
    EXPECT_FALSE(link_online);

    proto_query_param(0);
    ASSERT_TRUE(fx.run_until([] { return link_online; }));
    ASSERT_EQ(proto_link_watch(), PROTO_LINK_ROSE);
    EXPECT_EQ(proto_link_forget(), PROTO_LINK_DROPPED);
    EXPECT_FALSE(link_online);
    proto_query_param(0);
    ASSERT_TRUE(fx.run_until([] { return link_online; }));
    EXPECT_EQ(proto_link_watch(), PROTO_LINK_ROSE) << "heard again after the drop: a new rise";
    link_online = false;
}

namespace {
std::vector<std::string> g_warnings;
uint32_t g_log_now;
} // namespace

// A sender flooding identifies of another model, not asked for: each is
// ignored, and the warning is said once, then how many more came once the
// flood stops, whether its numbers stay the same or change from frame to
// frame.
TEST(LinkSim, AFloodOfStrayIdentifiesIsWarnedOfOnceAndCounted)
{
    const uint8_t type = static_cast<uint8_t>(parse_uint(g_edition.device_type_text));
    const uint16_t code = static_cast<uint16_t>(parse_uint(g_edition.device_code_text));
    struct case_t {
        const char *what;
        int strays;
        bool numbers_change;
        uint32_t batch_ms; // the log's time between batches of ten
    } const cases[] = {
        {"the same frame at once", 300, false, 0},
        {"changing numbers over 10 s", 3000, true, 33},
    };
    auto said = [](uint16_t c, uint8_t t) {
        char text[128];
        snprintf(text, sizeof text, "identify of another model (device %u, type %u) not asked for: ignored", unsigned(c),
                 unsigned(t));
        return std::string(text);
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        link_fixture fx;
        proto_query_param(0);
        ASSERT_TRUE(fx.run_until([] { return link_online; }));
        ASSERT_TRUE(fx.drain());
        g_log_now = 0;
        log_set_clock([] { return g_log_now; });
        log_set_sink([](log_level_t level, const char *line) {
            if (level == LOG_WARN) g_warnings.emplace_back(line);
        });
        g_warnings.clear();
        // Never this model: the type differs.
        auto stray_code = [&](int i) { return static_cast<uint16_t>(c.numbers_change ? 1000 + i : code); };
        auto stray_type = [&](int i) { return static_cast<uint8_t>(type ^ (c.numbers_change ? 1 + i % 7 : 1)); };
        for (int i = 0; i < c.strays; i += 10) {
            std::vector<uint8_t> ten;
            for (int k = i; k < i + 10; k++) {
                const std::vector<uint8_t> stray = sim_build(
                    PROTO_CMD_IDENTIFY, {0, uint8_t(stray_code(k) >> 8), uint8_t(stray_code(k)), stray_type(k), 1, 'X'});
                ten.insert(ten.end(), stray.begin(), stray.end());
            }
            const uint16_t mark = static_cast<uint16_t>(0x4000 + i / 10);
            const std::vector<uint8_t> change = change_frame(60, mark); // behind the batch
            ten.insert(ten.end(), change.begin(), change.end());
            fx.sim().send_raw(ten);
            if (c.batch_ms) {
                ASSERT_TRUE(fx.run_until([&] { return param_get(60) == mark; }));
                g_log_now += c.batch_ms;
            }
        }
        const uint16_t last_mark = static_cast<uint16_t>(0x4000 + (c.strays - 1) / 10);
        ASSERT_TRUE(fx.run_until([&] { return param_get(60) == last_mark; }));
        EXPECT_EQ(link_config.link_type, static_cast<uint32_t>(LINK_KIND_UDP));
        const std::string first = said(stray_code(0), stray_type(0)),
                          last = said(stray_code(c.strays - 1), stray_type(c.strays - 1));
        EXPECT_EQ(g_warnings, std::vector<std::string>{first});
        g_log_now += 1000;
        log_flush(); // as the supervision does every second
        const std::string count = std::to_string(c.strays - 1);
        EXPECT_EQ(g_warnings,
                  (std::vector<std::string>{first, c.numbers_change ? last + " (the last of " + count + " more like it)"
                                                                    : last + " (repeated " + count + " more times)"}));
        log_set_sink(nullptr);
        log_set_clock(nullptr);
    }
}

TEST(LinkSim, DatagramsFromOthersThanTheConsoleAreIgnored)
{
    link_fixture fx;
    proto_send_identify();
    ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
    uint16_t port = fx.sim().peer_port();
    uint32_t foreign_before = link_rx_foreign;
    // A stranger on another loopback address claims another model and pushes values.
    send_from(0x7F000002, port, sim_build(PROTO_CMD_IDENTIFY, {0, 0xE0, 0x01, 0x00, 1, 'X'}));
    send_from(0x7F000002, port, change_frame(60, 777));
    fx.run_until([&] { return link_rx_foreign >= foreign_before + 2; }, 2000);
    fx.run_for(50);
    EXPECT_GE(link_rx_foreign, foreign_before + 2);
    EXPECT_EQ(link_config.link_type, static_cast<uint32_t>(LINK_KIND_UDP));
    EXPECT_NE(param_get(60), 777);
    // The console itself is still heard.
    fx.sim().push_change({{60, 777}});
    EXPECT_TRUE(fx.run_until([] { return param_get(60) == 777; }));
}

TEST(LinkSim, DatagramsArriveWholeOrNotAtAll)
{
    link_fixture fx;
    proto_send_identify();
    ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
    fx.run_for(20);
    uint32_t dropped = link_rx_dropped;
    auto datagram = [](uint16_t base) {
        std::vector<uint8_t> d;
        for (int i = 0; i < 44; i++) {
            auto f = change_frame(static_cast<uint16_t>(base + i), 0xBEEF);
            d.insert(d.end(), f.begin(), f.end());
        }
        return d;
    };
    // Three datagrams of 44 frames (396 bytes) arrive before the main loop looks.
    for (uint16_t base : {100, 200, 300}) fx.sim().send_raw(datagram(base));
    // A datagram larger than the receive buffer is dropped, never cut.
    std::vector<uint8_t> huge;
    while (huge.size() < 1100) {
        auto f = change_frame(static_cast<uint16_t>(400 + huge.size() / 9), 0xBEEF);
        huge.insert(huge.end(), f.begin(), f.end());
    }
    fx.sim().send_raw(huge);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    fx.run_for(100);
    EXPECT_EQ(link_rx_dropped, dropped + 1);
    int got[4] = {};
    for (int i = 0; i < 44; i++)
        for (int d = 0; d < 4; d++) got[d] += param_get(static_cast<uint16_t>(100 * (d + 1) + i)) == 0xBEEF;
    EXPECT_EQ(got[0], 44);
    EXPECT_EQ(got[1], 44);
    EXPECT_EQ(got[2], 44);
    EXPECT_EQ(got[3], 0);
}

TEST(LinkSim, BurstLargerThanTheRingWaitsForTheMainLoop)
{
    link_fixture fx;
    proto_send_identify();
    ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
    fx.run_for(20);
    uint32_t dropped = link_rx_dropped;
    // 1.5 ring's worth of console changes while the main loop is busy: the
    // receive thread waits for room instead of dropping. The loop is busy
    // until the ring is full and drains from then on; held back for a fixed
    // time, or sending the rest itself, it could on a loaded machine miss
    // the receive thread's whole wait.
    static int echoed;
    echoed = 0;
    link_send_tap = [](const uint8_t *data, size_t len) { echoed += len > 2 && data[2] == PROTO_CMD_CONSOLE_CHANGE; };
    const uint16_t base = 1000; // plain channel parameters in both numberings
    const auto burst = make_burst(fx.sim(), base);
    const int total = static_cast<int>(burst.size()) * BURST_FRAMES;
    ASSERT_GT(static_cast<int>(burst.size()), RING_HOLDS);
    const uint32_t heard = link_rx_heard;
    std::thread console([&] {
        for (auto &datagram : burst) fx.sim().send_raw(datagram);
    });
    const bool full = fx.sim().wait_until([&] { return link_rx_heard - heard >= RING_HOLDS; }, 10000);
    // Passes until every change was echoed: the receive thread also counts
    // the answers to the passes' own requests, so no count of datagrams
    // heard says that the console has sent the whole burst.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30); // against a hang only
    while (echoed < total && std::chrono::steady_clock::now() < end) fx.pass();
    console.join();
    fx.run_for(20); // nothing more comes
    ASSERT_TRUE(full);
    link_send_tap = nullptr;
    EXPECT_EQ(echoed, total); // every change reached the dispatcher
    EXPECT_EQ(link_rx_dropped, dropped);
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(param_get(static_cast<uint16_t>(base + i)), fx.sim().value(static_cast<uint16_t>(base + i)));
}

TEST(LinkSim, FullRingMakesThePassReadTheConsoleAgain)
{
    link_fixture fx;
    proto_send_identify();
    ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
    fx.run_for(20);
    // A change at the console whose push never arrived, then a burst that
    // fills the ring: what was lost is read again.
    const uint16_t lost = 2000;
    fx.sim().set_value(lost, 0x1234);
    send_burst(fx.sim(), 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(fx.run_until([&] { return param_get(lost) == 0x1234; }, 10000));
    EXPECT_TRUE(fx.run_until([] { return !param_store.reads_pending; }, 10000));
    EXPECT_TRUE(store_matches(fx.sim()));
}

// Ids the console was asked to read.
std::set<uint16_t> reads_asked(console_sim &sim)
{
    std::set<uint16_t> asked;
    for (auto &f : sim.frames_of(PROTO_CMD_GET))
        for (uint16_t id : f.words()) asked.insert(id);
    return asked;
}

// Pushes of words base..base+199 faster than the receive thread takes them
// from a tiny socket buffer: the system drops some while the ring has room.
// False when none was dropped.
bool drop_at_socket(link_fixture &fx, int sock, uint16_t base)
{
    const uint32_t socket_drops = plat_net_rx_drops(sock);
    if (plat_net_set_rcvbuf(sock, 1) != 0) return false;
    for (uint16_t round = 1; round <= 30 && plat_net_rx_drops(sock) == socket_drops; round++)
        for (uint16_t i = 0; i < 200; i++) fx.sim().push_change({{static_cast<uint16_t>(base + i), round}});
    return plat_net_set_rcvbuf(sock, 1 << 20) == 0 && plat_net_rx_drops(sock) > socket_drops;
}

struct socket_loss_case {
    const char *loop;
    // A loop slower than the meter bridge's timer asks for meters before
    // every pass, so some read is always pending.
    bool meters_every_pass;
};

const socket_loss_case socket_loss_cases[] = {
    {"fast", false},
    {"slower than the meter timer", true},
};

TEST(LinkSim, DropAtTheSocketMakesThePassReadTheConsoleAgainOnce)
{
    for (const socket_loss_case &c : socket_loss_cases) {
        SCOPED_TRACE(c.loop);
        link_fixture fx;
        proto_send_identify();
        ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
        fx.run_for(20);
        const int sock = fx.udp_socket();
        ASSERT_GE(sock, 0);
        const uint16_t meter = g_edition.meter_ids[0].first;
        auto pass = [&] {
            if (c.meters_every_pass) proto_query_param(meter);
            fx.pass();
        };
        // A change of the user's still waiting for its acknowledgement.
        const uint16_t users = 60;
        fx.sim().ack_sets = false;
        param_set(users, 777);
        pass();
        const uint32_t ring_drops = link_rx_dropped;
        const uint16_t base = 1000;
        ASSERT_TRUE(drop_at_socket(fx, sock, base));
        fx.sim().clear_log();

        // Every word but the user's is read again (a pushed one only while
        // no push of it is still to come, which is then as good).
        auto all_read = [&] {
            auto asked = reads_asked(fx.sim());
            for (int id = 0; id < param_count(); id++) {
                const auto i = static_cast<uint16_t>(id);
                if (id != users && !param_is_meter_id(i) && !asked.count(i) && (id < base || id >= base + 200)) return false;
            }
            return true;
        };
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             !all_read() && std::chrono::steady_clock::now() < end;)
            pass();
        EXPECT_TRUE(all_read());
        for (int i = 0; i < 20; i++) pass();
        EXPECT_EQ(reads_asked(fx.sim()).count(users), 0u);
        EXPECT_EQ(link_rx_dropped, ring_drops);
        for (int i = 0; i < 200; i++)
            EXPECT_EQ(param_get(static_cast<uint16_t>(base + i)), fx.sim().value(static_cast<uint16_t>(base + i))) << base + i;
        EXPECT_EQ(param_get(users), 777);

        // Once read again, ordinary words are not asked for any more.
        fx.sim().clear_log();
        for (int i = 0; i < 20; i++) pass();
        for (uint16_t id : reads_asked(fx.sim())) EXPECT_TRUE(param_is_meter_id(id)) << id;
    }
}

TEST(LinkSim, DropDuringTheReadAgainGoesOnFromWhereItIsAndReadsAgainAfterIt)
{
    link_fixture fx;
    proto_send_identify();
    ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
    ASSERT_TRUE(fx.drain());
    const int sock = fx.udp_socket();
    ASSERT_GE(sock, 0);
    const uint16_t base = 1000;

    // The first drop: the read again starts, and the console answers only
    // the first request it takes. The pass that starts it echoes what came
    // first, which may fill the console's buffer so that the request is
    // lost there; each pass asks for the next words, the lost ones later.
    ASSERT_TRUE(drop_at_socket(fx, sock, base));
    fx.sim().clear_log();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); // against a hang only
    do {
        fx.pass();
        ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().idle(); }, 10000)); // answered
    } while (fx.sim().frames_of(PROTO_CMD_GET).empty() && std::chrono::steady_clock::now() < end);
    fx.sim().answer_reads = false;
    const auto first = fx.sim().frames_of(PROTO_CMD_GET);
    ASSERT_EQ(first.size(), 1u) << fx.sim().rx_drops() << " datagrams dropped at the console";
    std::vector<uint16_t> read;
    for (uint16_t id : first[0].words())
        if (!param_is_meter_id(id) && id < base) read.push_back(id);
    ASSERT_FALSE(read.empty());
    ASSERT_TRUE(fx.run_until(
        [&] { return std::none_of(read.begin(), read.end(), [](uint16_t id) { return param_read_marked(id); }); }, 10000));
    // The last word it asks for.
    uint16_t last = 0;
    for (int id = 0; id < param_count(); id++)
        if (param_read_marked(static_cast<uint16_t>(id))) last = static_cast<uint16_t>(id);
    ASSERT_GT(last, base + 200);

    // The second drop while it is under way: the words already read are
    // not asked for again until it is through.
    ASSERT_TRUE(drop_at_socket(fx, sock, base));
    fx.sim().clear_log();
    for (int i = 0; i < 5; i++) fx.pass();
    int asked_again = 0;
    for (uint16_t id : read) asked_again += param_read_marked(id);
    EXPECT_EQ(asked_again, 0);

    // Then everything is read once more, from the first word.
    fx.sim().answer_reads = true;
    ASSERT_TRUE(fx.run_until([&] { return !param_store.reads_pending; }, 10000));
    auto gets = fx.sim().frames_of(PROTO_CMD_GET);
    auto asks = [&](size_t f, uint16_t id) {
        auto w = gets[f].words();
        return std::find(w.begin(), w.end(), id) != w.end();
    };
    size_t last_at = gets.size(), again_at = gets.size();
    for (size_t f = 0; f < gets.size(); f++) {
        if (last_at == gets.size() && asks(f, last)) last_at = f;
        if (again_at == gets.size() && asks(f, read.front())) again_at = f;
    }
    ASSERT_LT(last_at, gets.size());
    ASSERT_LT(again_at, gets.size());
    EXPECT_LT(last_at, again_at);
}

TEST(LinkSim, UsersChangeLeavesBeforeTheReceivedBacklogIsHandled)
{
    link_fixture fx;
    proto_send_identify();
    ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
    fx.run_for(20);
    static std::vector<uint8_t> handed; // commands in the order they reached the link
    handed.clear();
    link_send_tap = [](const uint8_t *data, size_t len) {
        if (len > 2) handed.push_back(data[2]);
    };
    send_burst(fx.sim(), 1000);
    param_set(60, 777);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the senders are due
    proto_poll();
    link_send_tap = nullptr;
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed.front(), PROTO_CMD_SET);
}

// Threads of this process.
int thread_count()
{
    int n = 0;
    if (FILE *f = fopen("/proc/self/status", "r")) {
        char line[128];
        while (fgets(line, sizeof line, f))
            if (sscanf(line, "Threads: %d", &n) == 1) break;
        fclose(f);
    }
    return n;
}

TEST(LinkSim, ModelCheckEndsTheReceiveThreadAndOpeningTwiceKeepsOne)
{
    std::thread([] {}).join(); // a sanitizer's own thread, if any, starts with the first
    const int before = thread_count();
    {
        link_fixture fx; // the simulator's thread and the link's
        const int with_link = thread_count();
        link_open(); // a reopen replaces the transport
        EXPECT_EQ(thread_count(), with_link);
        EXPECT_TRUE(link_is_open());
        link_close();
        EXPECT_EQ(thread_count(), with_link - 1);
        EXPECT_FALSE(link_is_open());
        link_open();

        const uint8_t type = static_cast<uint8_t>(parse_uint(g_edition.device_type_text));
        fx.sim().claim_model(0xE001, static_cast<uint8_t>(type == 0x3B ? 0x27 : 0x3B));
        proto_send_identify();
        ASSERT_TRUE(fx.run_until([] { return link_config.link_type == LINK_KIND_STOPPED; }));
        EXPECT_FALSE(link_is_open());
        EXPECT_EQ(thread_count(), with_link - 1);
    }
    EXPECT_EQ(thread_count(), before);
}

TEST(LinkSim, TcpLinkLosesNothingWhenTheConsoleSendsMoreThanTheFifoHolds)
{
    link_fixture fx(LINK_KIND_TCP);
    ASSERT_TRUE(fx.run_until([&] {
        proto_send_identify();
        return !fx.sim().frames_of(PROTO_CMD_IDENTIFY).empty();
    }));
    std::vector<uint8_t> burst;
    for (int i = 0; i < 400; i++) {
        auto f = change_frame(static_cast<uint16_t>(1000 + i), 7);
        burst.insert(burst.end(), f.begin(), f.end());
    }
    fx.sim().send_raw(burst); // 3600 bytes at once
    ASSERT_TRUE(fx.run_until([] {
        for (int i = 0; i < 400; i++)
            if (param_get(static_cast<uint16_t>(1000 + i)) != 7) return false;
        return true;
    }));
    proto_query_all();
    ASSERT_TRUE(fx.run_until([] { return !param_store.reads_pending; }, 10000));
    EXPECT_TRUE(store_matches(fx.sim()));
}

TEST(LinkSim, TcpLinkReconnectsAfterTheServiceDropsIt)
{
    link_fixture fx(LINK_KIND_TCP);
    ASSERT_TRUE(fx.run_until([&] {
        proto_send_identify();
        return !fx.sim().frames_of(PROTO_CMD_IDENTIFY).empty();
    }));
    const int accepted = fx.sim().accept_count();
    fx.sim().stop_tcp_client();
    // Idle after the drop; a new connection follows about 5 s later (of the
    // program's time, run ahead here).
    const uint32_t dropped = plat_tick_ms();
    ASSERT_TRUE(fx.run_until_skipping([&] { return fx.sim().accept_count() > accepted; }, 8000));
    const uint32_t waited = plat_tick_ms() - dropped;
    EXPECT_GT(waited, 4500u);
    EXPECT_LT(waited, 8000u);
    // And the link carries frames again.
    fx.sim().clear_log();
    EXPECT_TRUE(fx.run_until([&] {
        proto_send_identify();
        return !fx.sim().frames_of(PROTO_CMD_IDENTIFY).empty();
    }));
}

TEST(LinkSim, LocalServiceProbe)
{
    console_sim sim(g_edition);
    ASSERT_TRUE(sim.start_udp());
    link_console_port = sim.udp_port();
    link_probe_port = free_udp_port();
    EXPECT_TRUE(link_probe_local());
    EXPECT_TRUE(link_wait_datacenter());
    EXPECT_GE(sim.frames_of(PROTO_CMD_GET).size(), 4u);
    sim.answer_reads = false;
    EXPECT_FALSE(link_probe_local());
    // The probe port already taken: false at once.
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(link_probe_port);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    sim.answer_reads = true;
    EXPECT_FALSE(link_probe_local());
    EXPECT_FALSE(link_wait_datacenter());
    close(s);
    link_console_port = LINK_CONSOLE_PORT;
    link_probe_port = LINK_PROBE_PORT;
}

TEST(LinkSim, NoTransportAndStoppedKindsDoNothing)
{
    for (uint32_t kind : {static_cast<uint32_t>(LINK_KIND_NONE), static_cast<uint32_t>(LINK_KIND_STOPPED)}) {
        link_config.link_type = kind;
        proto_init();
        link_open();
        EXPECT_FALSE(link_is_open());
        EXPECT_EQ(link_poll_rx(proto_rx_fifo()), 0);
        link_close();
    }
    link_config.link_type = LINK_KIND_UDP;
}
