#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/log.h"
#include "link_fixture.h"
#include "plat.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "shell/app.h"
#include "protocol/edition.h"
#include "shell_test.h"

namespace {

// One supervision tick, then enough protocol passes for its frames to leave.
void tick(link_fixture &fx)
{
    app_supervision_timer_cb(nullptr);
    fx.drain(30);
}

// Starts from "offline, and offline at the last tick". That tick reads
// nothing, so no late answer can clear the marks of the test's own reads.
void settle_offline(link_fixture &fx)
{
    const uint8_t heartbeat = link_config.heartbeat_enabled;
    link_config.heartbeat_enabled = 0;
    link_online = false;
    tick(fx);
    link_config.heartbeat_enabled = heartbeat;
    fx.sim().clear_log();
}

std::vector<uint16_t> read_ids(console_sim &sim)
{
    std::vector<uint16_t> ids;
    for (const sim_frame_t &f : sim.frames_of(PROTO_CMD_GET))
        for (uint16_t id : f.words()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool contains(const std::vector<uint16_t> &v, uint16_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }

constexpr uint32_t k_pass_ms = 50;

// Runs the program's time as the main loop would, a pass every 50 ms of it
// and a supervision tick every second, until pred holds or ms have gone;
// true when pred held.
bool run_supervised(link_fixture &fx, uint32_t ms, const std::function<bool()> &pred = {})
{
    for (uint32_t t = 0; t < ms;) {
        if (pred && pred()) return true;
        fx.pass();
        plat_tick_skip(k_pass_ms);
        t += k_pass_ms;
        if (t % 1000 == 0) app_supervision_timer_cb(nullptr);
    }
    return !pred || pred();
}

// The ids the supervision itself asks for every second.
bool polled(uint16_t id)
{
    return id == g_edition.lock_poll_id || id == g_edition.heartbeat_extra_id ||
           (id >= g_edition.heartbeat_ids.first && id <= g_edition.heartbeat_ids.last);
}

// A console whose every word differs from the interface's, the link up and
// its full read just asked for, as "Connect" does.
void connect(link_fixture &fx)
{
    for (int id = 0; id < param_count(); id++)
        fx.sim().set_value(static_cast<uint16_t>(id), static_cast<uint16_t>(param_get(static_cast<uint16_t>(id)) ^ 0x5A5A));
    fx.sim().set_value(g_edition.panel_lock_id, 0);
    settle_offline(fx);
    link_online = true;
    link_last_read_tick = plat_tick_ms();
    tick(fx);
    proto_query_everything();
}

bool all_answered()
{
    const param_store_t &s = param_store;
    return !s.reads_pending && !s.scene_name_reads.pending && !s.strip_name_reads.pending && proto_status.read_finished;
}

void expect_everything_read(console_sim &sim)
{
    const std::vector<uint16_t> image = sim.image();
    int words = 0, scenes = 0, strips = 0;
    for (int id = 0; id < param_count(); id++) words += param_get(static_cast<uint16_t>(id)) != image[id];
    for (int n = 1; n <= PARAM_SCENES; n++) scenes += param_scene_name(n) != "SIMSCENE" + std::to_string(n);
    for (int pos = 0; pos < PARAM_STRIP_NAMES; pos++) strips += param_strip_name_slot(pos) != "SIMSTRIP" + std::to_string(pos);
    EXPECT_EQ(words, 0) << "words not read";
    EXPECT_EQ(scenes, 0) << "scene names not read";
    EXPECT_EQ(strips, 0) << "strip names not read";
}

class Supervision : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        local_device = false;
    }
    // A rise leaves its re-read scheduled; let it run before the toolkit goes.
    void TearDown() override
    {
        shell_test_run(1100);
        ShellTest::TearDown();
    }
};

} // namespace

namespace {
std::vector<std::string> g_lines;
uint32_t g_log_now;
} // namespace

// A flood still coming when the program ends: the supervision's flush holds
// its count back for a quiet second, so the end of the run writes it.
TEST_F(Supervision, TheEndOfTheRunWritesTheCountOfAFloodStillComing)
{
    g_log_now = 0;
    log_set_clock([] { return g_log_now; });
    log_set_sink([](log_level_t, const char *line) { g_lines.emplace_back(line); });
    g_lines.clear();
    for (int i = 0; i < 3; i++, g_log_now += 100) log_print(LOG_WARN, "flood");
    log_flush();
    EXPECT_EQ(g_lines, std::vector<std::string>{"flood"});
    app_exit();
    EXPECT_EQ(g_lines, (std::vector<std::string>{"flood", "flood (repeated 2 more times)"}));
    log_set_sink(nullptr);
    log_set_clock(nullptr);
}

TEST_F(Supervision, HeartbeatAndLockPollFollowTheSwitches)
{
    struct Row {
        const char *what;
        uint8_t heartbeat, no_online_lock;
        bool local;
        bool lock_polled, heartbeat_read;
    };
    const Row rows[] = {
        {"all on", 1, 0, false, true, true},
        {"no online lock", 1, 1, false, false, true},
        {"local service", 1, 0, true, false, true},
        {"heartbeat off", 0, 0, false, false, false},
    };
    link_fixture fx;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        settle_offline(fx);
        link_config.heartbeat_enabled = r.heartbeat;
        debug_options.no_online_lock = r.no_online_lock;
        local_device = r.local;
        app_supervision_timer_cb(nullptr);
        // Wait for what must come; what must not has had that long too.
        fx.run_until(
            [&] {
                std::vector<uint16_t> ids = read_ids(fx.sim());
                return (!r.lock_polled || contains(ids, g_edition.lock_poll_id)) &&
                       (!r.heartbeat_read || contains(ids, g_edition.heartbeat_ids.last));
            },
            r.lock_polled || r.heartbeat_read ? 10000 : 300);
        fx.run_for(50);
        std::vector<uint16_t> ids = read_ids(fx.sim());
        EXPECT_EQ(contains(ids, g_edition.lock_poll_id), r.lock_polled);
        for (uint32_t id = g_edition.heartbeat_ids.first; id <= g_edition.heartbeat_ids.last; ++id)
            EXPECT_EQ(contains(ids, static_cast<uint16_t>(id)), r.heartbeat_read) << id;
    }
    local_device = false;
}

TEST_F(Supervision, LinkGoesDown5100msAfterTheLastReadReply)
{
    link_fixture fx;
    settle_offline(fx);
    fx.sim().answer_reads = false;
    struct Row {
        uint32_t age_ms;
        bool online_after;
    };
    for (const Row &r : {Row{5080, true}, Row{5100, false}, Row{9000, false}}) {
        SCOPED_TRACE(r.age_ms);
        link_online = true;
        link_last_read_tick = plat_tick_ms() - r.age_ms;
        app_supervision_timer_cb(nullptr);
        EXPECT_EQ(link_online, r.online_after);
    }
}

TEST_F(Supervision, ComingUpIdentifiesAsksForTheLayerAndRereadsASecondLater)
{
    link_fixture fx;
    settle_offline(fx);
    link_online = true;
    link_last_read_tick = plat_tick_ms();
    tick(fx);
    ASSERT_TRUE(fx.run_until([&] { return !fx.sim().frames_of(PROTO_CMD_CONFIG_GET).empty(); }, 10000));
    EXPECT_EQ(fx.sim().frames_of(PROTO_CMD_IDENTIFY).size(), 1u);
    std::vector<sim_frame_t> cfg = fx.sim().frames_of(PROTO_CMD_CONFIG_GET);
    ASSERT_EQ(cfg.size(), 1u);
    EXPECT_EQ(std::string(cfg[0].bytes.begin() + 3, cfg[0].bytes.begin() + 9), "LAYER=");
    EXPECT_FALSE(contains(read_ids(fx.sim()), g_edition.last_id));

    shell_test_run(900);
    fx.run_for(30);
    EXPECT_FALSE(contains(read_ids(fx.sim()), g_edition.last_id));
    shell_test_run(150);
    ASSERT_TRUE(fx.run_until([&] { return contains(read_ids(fx.sim()), g_edition.last_id); }, 10000));

    // Staying up identifies nobody again.
    fx.sim().clear_log();
    link_last_read_tick = plat_tick_ms();
    tick(fx);
    EXPECT_TRUE(fx.sim().frames_of(PROTO_CMD_IDENTIFY).empty());
}

TEST_F(Supervision, OnlyTheLocalTcpLinkIsReopenedEveryTenSeconds)
{
    struct Row {
        uint32_t kind;
        bool closed_on_fall;
        int reopened_at_tick; // 0: never
    };
    for (const Row &r : {Row{LINK_KIND_UDP, false, 0}, Row{LINK_KIND_TCP, true, 10}}) {
        SCOPED_TRACE(r.kind);
        link_fixture fx(r.kind);
        // No read is answered, so only the test moves the online state.
        fx.sim().answer_reads = false;
        settle_offline(fx);
        link_online = true;
        link_last_read_tick = plat_tick_ms();
        tick(fx);
        link_last_read_tick = plat_tick_ms() - 6000;
        tick(fx); // falls: tick 1 of the countdown
        EXPECT_FALSE(link_online);
        EXPECT_EQ(link_is_open(), !r.closed_on_fall);
        for (int t = 2; t <= 12; ++t) {
            link_last_read_tick = plat_tick_ms() - 6000;
            app_supervision_timer_cb(nullptr);
            if (r.reopened_at_tick)
                EXPECT_EQ(link_is_open(), t >= r.reopened_at_tick) << "tick " << t;
            else
                EXPECT_TRUE(link_is_open()) << "tick " << t;
        }
    }
}

TEST_F(Supervision, RereadRunsOnlyOnceWithReconnectDisabled)
{
    link_fixture fx;
    struct Row {
        uint8_t no_reconnect;
        bool reread;
    };
    // Every rise re-reads; once one has, "no reconnect" stops the later ones.
    for (const Row &r : {Row{0, true}, Row{0, true}, Row{1, false}}) {
        SCOPED_TRACE(r.no_reconnect);
        settle_offline(fx);
        debug_options.no_reconnect = r.no_reconnect;
        app_resync_once();
        bool reread = fx.run_until([&] { return contains(read_ids(fx.sim()), g_edition.last_id); }, r.reread ? 10000 : 500);
        EXPECT_EQ(reread, r.reread);
    }
    debug_options.no_reconnect = 0;
}

TEST_F(Supervision, ReadsCutShortByASilenceUnderTheOfflineLimitAreAskedAgain)
{
    struct Row {
        const char *what;
        bool (*silent_from)();
    };
    const Row rows[] = {
        {"at once", [] { return true; }},
        {"after the first scene name", [] { return std::strcmp(param_scene_name(1), "SIMSCENE1") == 0; }},
        {"half way through the words", [] { return !param_read_marked(static_cast<uint16_t>(param_count() / 2)); }},
    };
    const uint32_t silence_ms = 4000;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        link_fixture fx;
        connect(fx);
        ASSERT_TRUE(fx.run_until(r.silent_from, 10000));
        fx.sim().clear_log();
        fx.sim().silent = true;
        run_supervised(fx, silence_ms);
        EXPECT_TRUE(link_online);
        // Asked again meanwhile, but each no more often than every sixth
        // pass (the supervision's own polls aside).
        std::map<uint32_t, int> asked; // command << 16 | id or name number
        for (const sim_frame_t &f : fx.sim().frames()) {
            if (f.cmd() == PROTO_CMD_GET) {
                EXPECT_LE(f.words().size(), 60u);
                for (uint16_t id : f.words())
                    if (!polled(id)) asked[id]++;
            } else if (f.cmd() == PROTO_CMD_SCENE_NAME_GET || f.cmd() == PROTO_CMD_STRIP_NAME_GET) {
                asked[uint32_t(f.cmd()) << 16 | f.bytes[3]]++;
            }
        }
        EXPECT_FALSE(asked.empty());
        for (const auto &[key, n] : asked) EXPECT_LE(n, int(silence_ms / k_pass_ms / 6 + 1)) << std::hex << key;

        fx.sim().silent = false;
        EXPECT_TRUE(run_supervised(fx, 20000, all_answered));
        expect_everything_read(fx.sim());
    }
}

TEST_F(Supervision, LinkDownEndsTheReadsAndTheNextLinkUpReadsEverything)
{
    link_fixture fx;
    connect(fx);
    ASSERT_TRUE(fx.run_until([] { return !param_read_marked(static_cast<uint16_t>(param_count() / 4)); }, 10000));
    fx.sim().silent = true;
    ASSERT_TRUE(run_supervised(fx, 8000, [] { return !link_online; }));

    // Down: only the supervision's own polls go out.
    fx.sim().clear_log();
    run_supervised(fx, 3000);
    int names = 0, words = 0;
    for (const sim_frame_t &f : fx.sim().frames()) {
        names += f.cmd() == PROTO_CMD_SCENE_NAME_GET || f.cmd() == PROTO_CMD_STRIP_NAME_GET;
        if (f.cmd() != PROTO_CMD_GET) continue;
        for (uint16_t id : f.words()) words += !polled(id);
    }
    EXPECT_EQ(names, 0) << "name requests after the link went down";
    EXPECT_EQ(words, 0) << "word requests after the link went down";

    // Back: a poll's answer brings the link up, the next tick sees it, and a
    // second later everything is read again.
    fx.sim().silent = false;
    ASSERT_TRUE(run_supervised(fx, 3000, [] { return link_online; }));
    run_supervised(fx, 1000);
    shell_test_run(1100);
    EXPECT_TRUE(run_supervised(fx, 20000, all_answered));
    expect_everything_read(fx.sim());
}
