#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link_fixture.h"
#include "plat.h"
#include "protocol/link.h"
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
