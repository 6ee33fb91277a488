/*
 * Tests the parameter store and the protocol engine's send, retry and confirmation rules, with no
 * console to receive anything. A tx_trace collects every frame that would go out. The tests call a
 * sender once per pass and record on which passes it produced a frame with a given command byte.
 * Replies are fed back by building a frame with sim_build and handing it to proto_dispatch. The
 * cases cover write retries, repeated reads, the 60-id frame limit, acknowledgements that must
 * match the latest value, meter reads, cancelling, name length, scene call and save confirmation,
 * and ids beyond the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console_sim.h"
#include "protocol/edition.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "tx_trace.h"

namespace {

// The engine with no console chosen: nothing goes out, the trace shows what
// would.
class StoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The debug options are cleared again in TearDown, because one test changes no_spectrum.
        debug_options = {};
        link_config.link_type = LINK_KIND_UDP;
        link_console_addr = 0;
        proto_init();
    }
    void TearDown() override { debug_options = {}; }

    // Wraps a payload into a complete frame and dispatches it as if the console had sent it.
    void dispatch(uint8_t cmd, const std::vector<uint8_t> &payload)
    {
        auto f = sim_build(cmd, payload);
        proto_dispatch(f.data(), static_cast<int>(f.size()));
    }
    // Runs a sender n times; gives the passes (1-based) on which it sent.
    template <typename F> std::vector<int> send_passes(F sender, int n, uint8_t cmd)
    {
        std::vector<int> passes;
        for (int i = 1; i <= n; i++) {
            sender();
            for (auto &f : trace.take())
                if (f[2] == cmd) passes.push_back(i);
        }
        return passes;
    }

    tx_trace trace;
};

// The first send plus three retries, each six passes after the one before.
const std::vector<int> RETRY_PASSES = {1, 7, 13, 19};

} // namespace

// Word writes, scene names, strip names and motor positions all follow the same four-send
// schedule. After the fourth unanswered send, the word's write mark is dropped but its stored
// value stays.
TEST_F(StoreTest, UnansweredWritesGoOutFourTimesSixPassesApart)
{
    const uint16_t id = 100;
    param_write(id, 777);
    EXPECT_EQ(send_passes(proto_send_sets, 30, PROTO_CMD_SET), RETRY_PASSES);
    EXPECT_FALSE(param_write_marked(id));
    EXPECT_EQ(param_get(id), 777);

    param_set_scene_name(2, "Intro");
    EXPECT_EQ(send_passes(proto_send_scene_name_sets, 30, PROTO_CMD_SCENE_NAME_SET), RETRY_PASSES);
    param_set_strip_name(5, "Kick");
    EXPECT_EQ(send_passes(proto_send_strip_name_sets, 30, PROTO_CMD_STRIP_NAME_SET), RETRY_PASSES);
    param_queue_motor(1, 0xC123);
    EXPECT_EQ(send_passes(proto_send_surface_faders, 30, PROTO_CMD_SURFACE_OUTPUT), RETRY_PASSES);
    proto_query_strip_names();
    // Strip name queries go out one name per pass, starting with the lowest. Both of the two
    // passes therefore send.
    auto strip_reads = send_passes(proto_send_strip_name_queries, 2, PROTO_CMD_STRIP_NAME_GET);
    EXPECT_EQ(strip_reads, (std::vector<int>{1, 2})); // one name a pass, lowest first
}

// Unlike writes, unanswered reads never give up: over 40 passes they go out on every sixth pass
// from pass 1. Once the answer arrives, nothing more is sent in the next 30 passes.
TEST_F(StoreTest, UnansweredReadsAreAskedAgainEverySixPassesUntilAnswered)
{
    struct Case {
        const char *what;
        std::function<void()> ask;
        void (*send)();
        uint8_t cmd;
        std::vector<uint8_t> answer;
    };
    const Case cases[] = {
        {"word", [] { proto_query_param(100); }, proto_send_queries, PROTO_CMD_GET, sim_pairs({{100, 5}})},
        // All names asked for, all but one answered at once.
        {"scene name",
         [this] {
             proto_query_scene_names();
             for (uint8_t n = 1; n <= PARAM_SCENES; n++)
                 if (n != 3) dispatch(PROTO_CMD_SCENE_NAME_GET, {n, 'A'});
         },
         proto_send_scene_name_queries,
         PROTO_CMD_SCENE_NAME_GET,
         {3, 'B'}},
        {"strip name",
         [this] {
             proto_query_strip_names();
             for (uint8_t pos = 0; pos < PARAM_STRIP_NAMES; pos++)
                 if (pos != 7) dispatch(PROTO_CMD_STRIP_NAME_GET, {pos, 'A'});
         },
         proto_send_strip_name_queries,
         PROTO_CMD_STRIP_NAME_GET,
         {7, 'B'}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        proto_init();
        c.ask();
        EXPECT_EQ(send_passes(c.send, 40, c.cmd), (std::vector<int>{1, 7, 13, 19, 25, 31, 37}));
        dispatch(c.cmd, c.answer);
        EXPECT_TRUE(send_passes(c.send, 30, c.cmd).empty());
    }
}

// Sixty reads that are never answered fill a whole frame. A read of id 500 queued at pass 30 must
// still get out and be answered. Each pass sends at most one frame of at most 60 ids.
TEST_F(StoreTest, ReadsNeverAnsweredHoldUpNoOthers)
{
    // The console never answers ids 0..59, a frame's worth; id 500 comes later.
    proto_query_range(0, 59);
    std::vector<int> asked(param_count(), 0);
    bool took_500 = false;
    for (int pass = 0; pass < 60; pass++) {
        if (pass == 30) proto_query_param(500);
        proto_send_queries();
        auto frames = trace.take();
        ASSERT_LE(frames.size(), 1u);
        if (frames.empty()) continue;
        auto ids = frame_words(frames[0]);
        ASSERT_LE(ids.size(), 60u);
        for (uint16_t id : ids) {
            asked[id]++;
            // Id 500 is answered in the same pass it was asked, so it is never asked again.
            if (id == 500) {
                dispatch(PROTO_CMD_GET, sim_pairs({{500, 9}}));
                took_500 = true;
            }
        }
    }
    EXPECT_TRUE(took_500);
    EXPECT_EQ(param_get(500), 9);
    // Asked on after the fourth time, yet no more often than every sixth pass.
    const auto [fewest, most] = std::minmax_element(asked.begin(), asked.begin() + 60);
    // Over 60 passes, one ask every sixth pass comes to at most 60 / 6 = 10 asks per id.
    EXPECT_GE(*fewest, 8);
    EXPECT_LE(*most, 10);
    // Id 0 is never answered, so its read is still pending.
    EXPECT_TRUE(param_read_marked(0));
}

// The motor queued at slot motor_slots lies past the last slot and is dropped. Slot 0's frame
// carries surface_output_base and the position with its top bits cleared: 0xC123 goes out as
// 0x0123.
TEST_F(StoreTest, MotorFaderFrameCarriesTheSlotsOutputIdAndPosition)
{
    param_queue_motor(0, 0xC123);
    param_queue_motor(g_edition.motor_slots, 5); // beyond the last slot
    proto_send_surface_faders();
    auto frames = trace.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][2], PROTO_CMD_SURFACE_OUTPUT);
    EXPECT_EQ(frame_words(frames[0]), (std::vector<uint16_t>{g_edition.surface_output_base, 0x0123}));
}

// proto_retry_schedule sets 0x20 on top of the existing bits (0xC0 becomes 0xE0). Four steps then
// report a send, and the byte ends back at 0xC0 with the upper bits untouched. The limit of 30
// only stops the loop if it never finishes.
TEST_F(StoreTest, RetryByteKeepsItsUpperBits)
{
    proto_retry_t b = 0xC0;
    b = proto_retry_schedule(b);
    EXPECT_EQ(b, 0xE0);
    int sends = 0;
    for (int i = 0; i < 30 && proto_retry_sends(b); i++) sends += proto_retry_step(&b);
    EXPECT_EQ(sends, 4);
    EXPECT_EQ(b, 0xC0);
}

// Two writes made before a send go out as one pair carrying the latest value. An acknowledgement
// of 2 after the user has written 3 leaves the mark set. The retry carries 3, and only an
// acknowledgement of 3 clears the mark.
TEST_F(StoreTest, LatestValueWinsAndAcknowledgementMustMatchIt)
{
    param_write(10, 1);
    param_write(10, 2);
    proto_send_sets();
    auto frames = trace.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frame_words(frames[0]), (std::vector<uint16_t>{10, 2}));

    // The user moves on before the console's acknowledgement arrives.
    param_write(10, 3);
    dispatch(PROTO_CMD_SET, sim_pairs({{10, 2}}));
    EXPECT_TRUE(param_write_marked(10));
    // Six passes reach the next retry slot for the pending write.
    for (int i = 0; i < 6; i++) proto_send_sets();
    frames = trace.take();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frame_words(frames.back()), (std::vector<uint16_t>{10, 3}));
    dispatch(PROTO_CMD_SET, sim_pairs({{10, 3}}));
    EXPECT_FALSE(param_write_marked(10));
}

// With 150 writes pending, one pass sends one frame holding the first 60 ids in ascending order as
// id/value pairs, giving 120 words.
TEST_F(StoreTest, FramesHoldAtMostSixtyIdsInOrder)
{
    for (int id = 0; id < 150; id++) param_write(static_cast<uint16_t>(id), static_cast<uint16_t>(id * 3));
    proto_send_sets();
    auto frames = trace.take();
    ASSERT_EQ(frames.size(), 1u);
    auto w = frame_words(frames[0]);
    ASSERT_EQ(w.size(), 120u);
    for (int i = 0; i < 60; i++) {
        EXPECT_EQ(w[2 * i], i);
        EXPECT_EQ(w[2 * i + 1], i * 3);
    }
}

// Each frame is answered at once with the value 1 for every id it asked about. The loop stops when
// no reads remain pending, or after 1000 passes. Every id must be asked at least once, in at most
// param_count() / 60 + 3 passes, and the panel lock id must lead the first frame.
TEST_F(StoreTest, FullReadAsksForEveryIdOnceWithTheLockIdFirst)
{
    proto_query_all();
    std::vector<int> asked(param_count(), 0);
    int passes = 0;
    bool lock_first = true;
    // Each pass: a frame goes out and its reply arrives at once.
    while (param_store.reads_pending && passes < 1000) {
        proto_send_queries();
        for (auto &f : trace.take()) {
            auto ids = frame_words(f);
            ASSERT_LE(ids.size(), 60u);
            if (passes == 0) lock_first = ids[0] == g_edition.panel_lock_id;
            std::vector<uint8_t> reply;
            for (size_t i = 0; i < ids.size(); i++) {
                // The check starts at the second pair, so the first id may sit out of order, as
                // the lock id does in the first frame.
                if (i > 1) {
                    EXPECT_LT(ids[i - 1], ids[i]);
                }
                asked[ids[i]]++;
                // Each answer is four bytes: the id's high and low bytes, then the value 1 as 0x00
                // 0x01.
                reply.insert(reply.end(), {uint8_t(ids[i] >> 8), uint8_t(ids[i]), 0, 1});
            }
            dispatch(PROTO_CMD_GET, reply);
        }
        passes++;
    }
    EXPECT_TRUE(lock_first);
    for (int id = 0; id < param_count(); id++) EXPECT_GE(asked[id], 1) << id;
    EXPECT_LE(passes, param_count() / 60 + 3);
    EXPECT_EQ(proto_status.read_finished, 1);
    // The last id holding 1 shows that the read reached the end of the store.
    EXPECT_EQ(param_get(static_cast<uint16_t>(param_count() - 1)), 1);
}

// The first meter id is left unmarked for reading when no_spectrum is set, when a scene call is
// pending, or when the panel is locked. The id just past the first meter range is marked in every
// case.
TEST_F(StoreTest, MetersStayUnreadWhileNotWanted)
{
    const uint16_t meter = g_edition.meter_ids[0].first;
    struct {
        const char *why;
        bool no_spectrum;
        uint32_t call;
        bool locked; // by the panel's lock key
        bool marked;
    } cases[] = {
        {"meters wanted", false, 0, false, true},
        {"no_spectrum", true, 0, false, false},
        {"scene call pending", false, 4, false, false},
        {"panel locked", false, 0, true, false},
    };
    for (auto &c : cases) {
        proto_init();
        debug_options.no_spectrum = c.no_spectrum;
        // Calling scene 4 leaves a call pending while the full read is queued.
        if (c.call) proto_call_scene(c.call);
        if (c.locked) proto_lock_panel();
        proto_query_all();
        EXPECT_EQ(param_read_marked(meter), c.marked) << c.why;
        EXPECT_TRUE(param_read_marked(static_cast<uint16_t>(g_edition.meter_ids[0].last + 1))) << c.why;
    }
}

// proto_cancel_all clears read and write marks and both pending flags, but the last id keeps its
// read and write marks.
TEST_F(StoreTest, CancelAllKeepsTheLastIdsMarks)
{
    const uint16_t last = static_cast<uint16_t>(param_count() - 1);
    proto_query_all();
    param_write(last, 5);
    param_write(7, 5);
    proto_query_scene_names();
    proto_cancel_all();
    EXPECT_TRUE(param_read_marked(last));
    EXPECT_TRUE(param_write_marked(last));
    EXPECT_FALSE(param_read_marked(0));
    EXPECT_FALSE(param_write_marked(7));
    EXPECT_FALSE(param_store.reads_pending);
    EXPECT_FALSE(param_store.scene_name_reads.pending);
}

// Names are cut to 31 characters whether they come from the user or the console. Scene numbers 0
// and 17 and strip slot 60 read as empty, and setting them queues nothing. So only scene 3's frame
// goes out: 31 name bytes, the scene number at byte 3, and a length byte of 3 + 1 + 31.
TEST_F(StoreTest, NamesAreCutAndOutOfRangeNumbersIgnored)
{
    std::string forty(40, 'x');
    param_set_scene_name(3, forty.c_str());
    EXPECT_EQ(std::string(param_scene_name(3)), std::string(31, 'x'));
    EXPECT_STREQ(param_scene_name(17), "");
    EXPECT_STREQ(param_scene_name(0), "");
    EXPECT_STREQ(param_scene_name(1), "Scene1");
    EXPECT_STREQ(param_strip_name_slot(60), "");
    param_set_strip_name(60, "nope");
    param_set_scene_name(0, "nope");
    proto_send_scene_name_sets();
    auto frames = trace.take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][2], PROTO_CMD_SCENE_NAME_SET);
    EXPECT_EQ(frames[0][1], 3 + 1 + 31);
    EXPECT_EQ(frames[0][3], 3);
    // A name from the console longer than 31 characters is cut as well.
    std::vector<uint8_t> reply = {4};
    reply.insert(reply.end(), 40, 'y');
    dispatch(PROTO_CMD_SCENE_NAME_GET, reply);
    EXPECT_EQ(std::string(param_scene_name(4)), std::string(31, 'y'));
}

// A scene call goes out at passes 1, 102 and 203, 101 passes apart, and stops being pending one
// wait after the third try. A reply for scene 3 leaves the call to 5 open. A reply for 5 confirms
// it even though it arrives after the third try, and it queues a full read again.
TEST_F(StoreTest, SceneCallTriesThreeTimesAndTheLastReplyStillCounts)
{
    proto_call_scene(5);
    auto passes = send_passes(proto_send_scene_call, 400, PROTO_CMD_CALL_SCENE);
    EXPECT_EQ(passes, (std::vector<int>{1, 102, 203}));
    // Ends pending one wait after the third try.
    EXPECT_EQ(proto_scene_call_pending(), 0u);

    proto_call_scene(5);
    // 203 passes reach the third try while its reply window is still open.
    for (int i = 0; i < 203; i++) proto_send_scene_call();
    trace.take();
    ASSERT_EQ(proto_scene_call_pending(), 5u); // third try sent, reply awaited
    dispatch(PROTO_CMD_CALL_SCENE, {3});
    EXPECT_EQ(proto_status.call_done, 0);
    dispatch(PROTO_CMD_CALL_SCENE, {5});
    EXPECT_EQ(proto_status.call_done, 1);
    EXPECT_EQ(proto_scene_call_pending(), 0u);
    EXPECT_TRUE(param_read_marked(0)); // everything is read again
}

// A second save requested while scene 2's save is pending is not queued. Replies naming scene 7 or
// carrying no scene leave it pending, and only a reply naming 2 confirms it. The final take()
// discards the save frames.
TEST_F(StoreTest, SaveIsConfirmedOnlyByItsOwnSceneAndNeverDoubled)
{
    proto_save_scene(2);
    proto_save_scene(5);
    EXPECT_EQ(proto_scene_save_pending(), 2u);
    dispatch(PROTO_CMD_SAVE_SCENE, {7});
    EXPECT_EQ(proto_status.save_done, 0);
    EXPECT_EQ(proto_scene_save_pending(), 2u);
    dispatch(PROTO_CMD_SAVE_SCENE, {});
    EXPECT_EQ(proto_scene_save_pending(), 2u);
    dispatch(PROTO_CMD_SAVE_SCENE, {2});
    EXPECT_EQ(proto_status.save_done, 1);
    EXPECT_EQ(proto_scene_save_pending(), 0u);
    trace.take();
}

// An id equal to param_count() is one past the store. Writing, setting and querying it change
// nothing and send nothing. A range given backwards, 10 to 5, queues no reads.
TEST_F(StoreTest, IdsBeyondTheStoreAreIgnored)
{
    const uint16_t beyond = static_cast<uint16_t>(param_count());
    param_write(beyond, 9);
    param_set(beyond, 9);
    proto_query_range(beyond, static_cast<uint16_t>(beyond + 10));
    EXPECT_EQ(param_get(beyond), 0);
    EXPECT_FALSE(param_store.writes_pending);
    EXPECT_TRUE(trace.take().empty());
    EXPECT_FALSE(param_store.reads_pending);
    proto_query_range(10, 5);
    EXPECT_FALSE(param_store.reads_pending);
}

// A rename sent as "Kick" and replaced by "Snare" before the console answers must survive the
// answer meant for "Kick". The answer carries only the position. "Snare" then goes out, with the
// name text running from byte 4 to two bytes before the end. Its own answer ends the resends, and
// 30 more passes send nothing.
TEST_F(StoreTest, ALateAnswerToAnOlderNameKeepsTheNewerRenamePending)
{
    struct name_case {
        uint8_t set_cmd;
        void (*rename)(const char *);
        void (*send)();
        uint8_t position;
    };
    const name_case cases[] = {
        {PROTO_CMD_STRIP_NAME_SET, [](const char *t) { param_set_strip_name(5, t); }, proto_send_strip_name_sets, 5},
        {PROTO_CMD_SCENE_NAME_SET, [](const char *t) { param_set_scene_name(2, t); }, proto_send_scene_name_sets, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set_cmd);
        c.rename("Kick");
        c.send();
        ASSERT_EQ(trace.take().size(), 1u);
        c.rename("Snare"); // before the console answered "Kick"
        dispatch(c.set_cmd, {c.position});
        c.send();
        auto frames = trace.take();
        ASSERT_EQ(frames.size(), 1u) << "the newer name was dropped by the older name's answer";
        EXPECT_EQ(std::string(frames[0].begin() + 4, frames[0].end() - 2), "Snare");
        dispatch(c.set_cmd, {c.position}); // its own answer ends it
        for (int i = 0; i < 30; i++) c.send();
        EXPECT_TRUE(trace.take().empty());
    }
}
