/*
 * Feeds frames to proto_dispatch and checks what the engine stores and what it sends back, with
 * every sent frame caught by a tx_trace that hands over the frames sent since its last take. The
 * tests share global state: link_config, debug_options, param_store, proto_status and scene_xfer.
 * SetUp resets the link to UDP with heartbeat and a loopback console before proto_init, so each
 * test starts online-capable and unstopped. Transfer replies (block read, string, stored name)
 * count only after the matching proto_request_* call, so requests come first and replies second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "console_sim.h"
#include "protocol/edition.h"
#include "protocol/kv_reader.h"
#include "lvgl.h"
#include "name_cases.h"
#include "program/program.h"
#include "protocol/link.h"
#include "protocol/panel.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/proto.h"
#include "protocol/proto_ui.h"
#include "tx_trace.h"

namespace {

using bytes = std::vector<uint8_t>;

// The string's bytes, without a terminator.
bytes text(const std::string &s) { return bytes(s.begin(), s.end()); }

class DispatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A test that stops the link sets debug options; clearing them here keeps that from
        // reaching the next test.
        debug_options = {};
        link_config.link_type = LINK_KIND_UDP;
        link_config.heartbeat_enabled = 1;
        // A loopback console address gives sends somewhere to go, so they reach the trace.
        link_console_addr = sim_loopback();
        link_online = false;
        // proto_init runs after the link settings it may read.
        proto_init();
    }
    void TearDown() override
    {
        debug_options = {};
        link_config.link_type = LINK_KIND_UDP;
        link_config.heartbeat_enabled = 1;
        link_console_addr = 0;
    }
    // Passes the frame's real length; a wrong length is tested separately.
    void dispatch(const bytes &frame) { proto_dispatch(frame.data(), static_cast<int>(frame.size())); }
    void dispatch(uint8_t cmd, const bytes &payload) { dispatch(sim_build(cmd, payload)); }

    // Fresh for each test; take() hands over the frames sent since the last take.
    tx_trace trace;
};

} // namespace

TEST_F(DispatchTest, ConsoleChangeIsStoredAndEchoedByteForByte)
{
    // Marks id 20 to be read; a console change of it clears the mark, since its value is now
    // known.
    proto_query_param(20);
    bytes f = sim_build(PROTO_CMD_CONSOLE_CHANGE, sim_pairs({{20, 900}, {21, 5}, {22, 6}}));
    dispatch(f);
    auto sent = trace.take();
    ASSERT_EQ(sent.size(), 1u);
    // A console change is echoed back unchanged, byte for byte.
    EXPECT_EQ(sent[0], f);
    EXPECT_EQ(param_get(20), 900);
    EXPECT_EQ(param_get(22), 6);
    EXPECT_FALSE(param_read_marked(20));
    EXPECT_FALSE(link_online); // only read replies say the console is there
}

TEST_F(DispatchTest, ReadReplyStoresValuesAndMarksTheConsoleOnline)
{
    link_online = false;
    // The first id of the edition's meter range.
    const uint16_t meter = g_edition.meter_ids[0].first;
    dispatch(PROTO_CMD_GET, sim_pairs({{meter, 77}, {30, 1}}));
    EXPECT_EQ(param_get(meter), 77);
    EXPECT_EQ(param_get(30), 1);
    EXPECT_TRUE(link_online);
    EXPECT_TRUE(trace.take().empty()); // nothing echoed
}

// A read answered with the console's old value while the user's change waits
// to be written keeps the change; a change made on the console still wins.
TEST_F(DispatchTest, AReadAnswerLeavesAChangeWaitingToBeWritten)
{
    param_set_local(30, 1100);
    param_set_local(31, 1100);
    // 1107 now waits to be written over the local 1100.
    param_write(30, 1107);
    param_write(31, 1107);
    // The read reply carries the console's old 1100 for id 30, which must not undo the waiting
    // 1107.
    dispatch(PROTO_CMD_GET, sim_pairs({{30, 1100}, {32, 5}}));
    EXPECT_EQ(param_get(30), 1107);
    EXPECT_TRUE(param_write_marked(30));
    EXPECT_EQ(param_get(32), 5) << "words with no write waiting are stored";
    // A SET reply for 1107 confirms the write and clears its mark.
    dispatch(PROTO_CMD_SET, sim_pairs({{30, 1107}}));
    EXPECT_FALSE(param_write_marked(30));
    // A change made on the console replaces even a waiting write.
    dispatch(PROTO_CMD_CONSOLE_CHANGE, sim_pairs({{31, 900}}));
    EXPECT_EQ(param_get(31), 900);
}

TEST_F(DispatchTest, OnlyAConsoleChangeOfTheSceneReadsEverythingAgain)
{
    const uint16_t scene = g_edition.current_scene_id;
    // A read reply of the scene changes nothing else.
    dispatch(PROTO_CMD_GET, sim_pairs({{scene, 2}}));
    EXPECT_FALSE(param_store.reads_pending);
    // A console scene change sets every read pending again, id 0 and scene names included.
    dispatch(PROTO_CMD_CONSOLE_CHANGE, sim_pairs({{scene, 3}}));
    EXPECT_TRUE(param_store.reads_pending);
    EXPECT_TRUE(param_read_marked(0));
    EXPECT_TRUE(param_store.scene_name_reads.pending);
}

TEST_F(DispatchTest, ShortAndLyingFramesChangeNothing)
{
    // Transfer requests in flight, so that replies would match them.
    proto_request_block_read(3, 0, 60);
    proto_request_stored_name(3, 5);
    proto_request_string(3);
    trace.take();
    // Filling the transfer buffer with 0xAB makes any stray write show.
    std::memset(&scene_xfer, 0xAB, sizeof scene_xfer);
    const proto_status_t before = proto_status;
    const std::vector<uint16_t> values_before(param_store.values, param_store.values + param_count());
    struct {
        const char *what;
        uint8_t cmd;
        bytes payload;
    } cases[] = {
        {"identify of 9 bytes", PROTO_CMD_IDENTIFY, {0, 0xE0, 0x01, 0x00}},
        {"call scene without number", PROTO_CMD_CALL_SCENE, {}},
        {"set with half a pair", PROTO_CMD_SET, {0, 1}},
        {"read reply with half a pair", PROTO_CMD_GET, {0, 0, 0}},
        {"scene name without number", PROTO_CMD_SCENE_NAME_GET, {}},
        {"scene name 0", PROTO_CMD_SCENE_NAME_GET, {0, 'x'}},
        {"scene name 17", PROTO_CMD_SCENE_NAME_GET, {17, 'x'}},
        {"strip name 60", PROTO_CMD_STRIP_NAME_GET, {60, 'x'}},
        {"wifi list without count", PROTO_CMD_WIFI_SCAN, {}},
        {"wifi names never ended", PROTO_CMD_WIFI_SCAN, {9, 'a', 'b', 'c'}},
        {"config reply empty", PROTO_CMD_CONFIG_GET, {}},
        {"spectrum count past its bytes", PROTO_CMD_SPECTRUM, {0, 31, 1, 2}},
        {"spectrum without count", PROTO_CMD_SPECTRUM, {0}},
        {"block read count past its words", PROTO_CMD_BLOCK_READ, {3, 200, 0, 0, 1, 2}},
        {"block read header cut", PROTO_CMD_BLOCK_READ, {3, 1, 0}},
        {"block read other area", PROTO_CMD_BLOCK_READ, {4, 1, 0, 0, 1, 2}},
        {"block read other start", PROTO_CMD_BLOCK_READ, {3, 1, 0, 60, 1, 2}},
        {"stored name without index", PROTO_CMD_STORED_NAME_GET, {3}},
        {"stored name other index", PROTO_CMD_STORED_NAME_GET, {3, 6, 'x'}},
        {"string other area", PROTO_CMD_STRING_GET, {4, 'x'}},
        {"string without area", PROTO_CMD_STRING_GET, {}},
        {"block write ack cut", PROTO_CMD_BLOCK_WRITE, {3, 1, 0}},
        {"stored name ack cut", PROTO_CMD_STORED_NAME_SET, {3}},
        {"commit without area", PROTO_CMD_COMMIT, {}},
        {"unknown command", 200, {1, 2, 3, 4, 5, 6}},
    };
    for (auto &c : cases) {
        dispatch(c.cmd, c.payload);
        // Status, stored values, transfer buffer and link type must all be exactly as before.
        EXPECT_EQ(std::memcmp(&proto_status, &before, sizeof before), 0) << c.what;
        EXPECT_TRUE(std::equal(values_before.begin(), values_before.end(), param_store.values)) << c.what;
        EXPECT_EQ(scene_xfer.words[0], 0xABAB) << c.what;
        EXPECT_EQ(link_config.link_type, static_cast<uint32_t>(LINK_KIND_UDP)) << c.what;
    }
    EXPECT_STREQ(param_scene_name(1), "Scene1");
    // A frame whose length byte disagrees with its size is not looked at.
    bytes f = sim_build(PROTO_CMD_GET, sim_pairs({{1, 0x5A5A}}));
    // Frame length one less than its bytes.
    proto_dispatch(f.data(), static_cast<int>(f.size()) - 1);
    EXPECT_NE(param_get(1), 0x5A5A);
}

TEST_F(DispatchTest, StripNameReplyPastTheLastPositionWritesNothing)
{
    // Every byte set, padding included: a stray write past the last
    // position's name, marks or retry byte changes something.
    std::memset(&param_store, 0xFF, sizeof param_store);
    std::vector<uint8_t> before(sizeof param_store);
    std::memcpy(before.data(), &param_store, sizeof param_store);
    // Every position from PARAM_STRIP_NAMES upward is past the last and must be ignored.
    for (uint8_t pos : {uint8_t(PARAM_STRIP_NAMES), uint8_t(PARAM_STRIP_NAMES + 1), uint8_t(63), uint8_t(64), uint8_t(255)}) {
        SCOPED_TRACE(int(pos));
        dispatch(PROTO_CMD_STRIP_NAME_GET, {pos, 'x', 'y'});
        EXPECT_EQ(std::memcmp(&param_store, before.data(), sizeof param_store), 0);
    }
    // The last position itself is taken: its name, its mark and its retry byte.
    const int last = PARAM_STRIP_NAMES - 1;
    dispatch(PROTO_CMD_STRIP_NAME_GET, {uint8_t(last), 'x', 'y'});
    EXPECT_STREQ(param_strip_name_slot(last), "xy");
    // Read marks are packed 32 to a word: were last 47, its bit would be bit 15 of word 1.
    EXPECT_FALSE(param_store.strip_name_reads.bits[last >> 5] >> (last & 31) & 1);
    EXPECT_EQ(param_store.strip_name_reads.retry[last], proto_retry_clear(0xFF));
    // Names before the last position are unchanged.
    EXPECT_EQ(std::memcmp(param_store.strip_names, before.data() + offsetof(param_store_t, strip_names), last * PARAM_NAME_SIZE),
              0);
}

TEST_F(DispatchTest, TransferRepliesMatchingTheRequestAreStored)
{
    proto_request_block_read(2, 60, 2);
    // Area 2, count 2, start 60 as high then low byte, then the words big-endian: 0x12,0x34 is
    // 0x1234.
    dispatch(PROTO_CMD_BLOCK_READ, {2, 2, 0, 60, 0x12, 0x34, 0x56, 0x78});
    EXPECT_EQ(proto_status.block_read_done, 1);
    EXPECT_EQ(scene_xfer.words[60], 0x1234);
    EXPECT_EQ(scene_xfer.words[61], 0x5678);

    // Words beyond the store are never written.
    const uint16_t last = static_cast<uint16_t>(param_count() - 1);
    scene_xfer.words[last + 1 < 5863 ? last + 1 : last] = 0;
    proto_request_block_read(2, last, 2);
    // Two words from the last id: the first is stored as 9, the second, 8, falls past the store
    // and is dropped.
    dispatch(PROTO_CMD_BLOCK_READ, {2, 2, uint8_t(last >> 8), uint8_t(last), 0, 9, 0, 8});
    EXPECT_EQ(scene_xfer.words[last], 9);
    if (last + 1 < 5863) {
        EXPECT_EQ(scene_xfer.words[last + 1], 0);
    }

    proto_request_string(2);
    bytes forty = {2};
    forty.insert(forty.end(), 40, 'n');
    // Forty characters arrive; 31 are kept.
    dispatch(PROTO_CMD_STRING_GET, forty);
    EXPECT_EQ(std::string(scene_xfer.name), std::string(31, 'n'));
    EXPECT_EQ(proto_status.string_read_done, 1);

    proto_request_stored_name(2, 59);
    dispatch(PROTO_CMD_STORED_NAME_GET, {2, 59, 'A', 'B'});
    EXPECT_STREQ(scene_xfer.lines[59], "AB");
    EXPECT_EQ(proto_status.stored_name_read_done, 1);

    proto_send_block_write(2, 0, 60);
    auto sent = trace.take();
    ASSERT_FALSE(sent.empty());
    // A block write frame is 9 bytes plus two per word: 60 words make 129.
    EXPECT_EQ(sent.back().size(), 9u + 2 * 60);
    dispatch(PROTO_CMD_BLOCK_WRITE, {2, 60, 0, 0});
    EXPECT_EQ(proto_status.block_write_done, 1);
    proto_send_commit(2);
    dispatch(PROTO_CMD_COMMIT, {2});
    EXPECT_EQ(proto_status.commit_done, 1);

    proto_send_stored_name(2, 60); // beyond the lines: nothing to send
    // The only frame since the last take is the commit above, so index 60 sent nothing.
    EXPECT_TRUE(trace.take().size() == 1u);
}

// Every way a name comes in, from the console or from the user, keeps whole
// characters only, and what goes back out is what was kept.
TEST_F(DispatchTest, NamesAreCutOnWholeCharactersWhereverTheyAreStored)
{
    // Each case gives the bytes sent and the name that must be kept.
    for (const name_case_t &c : name_cases()) {
        SCOPED_TRACE(c.what);
        const bytes sent(c.sent.begin(), c.sent.end());
        auto with = [&](bytes head) {
            head.insert(head.end(), sent.begin(), sent.end());
            return head;
        };
        dispatch(PROTO_CMD_SCENE_NAME_GET, with({3}));
        EXPECT_EQ(std::string(param_scene_name(3)), c.kept);
        dispatch(PROTO_CMD_STRIP_NAME_GET, with({7}));
        EXPECT_EQ(std::string(param_strip_name_slot(7)), c.kept);
        proto_request_string(2);
        dispatch(PROTO_CMD_STRING_GET, with({2}));
        EXPECT_EQ(std::string(scene_xfer.name), c.kept);
        proto_request_stored_name(2, 4);
        dispatch(PROTO_CMD_STORED_NAME_GET, with({2, 4}));
        EXPECT_EQ(std::string(scene_xfer.lines[4]), c.kept);

        trace.take();
        param_set_scene_name(5, c.sent.c_str());
        EXPECT_EQ(std::string(param_scene_name(5)), c.kept);
        param_set_strip_name(9, c.sent.c_str());
        EXPECT_EQ(std::string(param_strip_name_slot(9)), c.kept);
        proto_send_scene_name_sets();
        proto_send_strip_name_sets();
        auto frames = trace.take();
        ASSERT_EQ(frames.size(), 2u);
        // In a name set frame the name runs from byte 4 to just before the two check bytes.
        for (const bytes &f : frames) EXPECT_EQ(std::string(f.begin() + 4, f.end() - 2), c.kept);
        // The console's acks for scene 5 and strip 9 are fed back before the next case.
        dispatch(PROTO_CMD_SCENE_NAME_SET, {5});
        dispatch(PROTO_CMD_STRIP_NAME_SET, {9});
    }
}

TEST_F(DispatchTest, SpectrumBandsStopAtTheLastBand)
{
    // Start band 28, count 5, then five values; bands 28 to 30 are stored, here 1 to 3.
    bytes p = {28, 5, 1, 2, 3, 4, 5};
    dispatch(PROTO_CMD_SPECTRUM, p);
    EXPECT_EQ(proto_status.bands[28], 1);
    EXPECT_EQ(proto_status.bands[30], 3);
    // A count of 0 stores nothing.
    dispatch(PROTO_CMD_SPECTRUM, {0, 0});
    EXPECT_EQ(proto_status.bands[0], 0);
}

TEST_F(DispatchTest, IdentifyOfAnotherModelStopsTheLink)
{
    // Code and type as this edition's texts give them; the identify reply carries the code high
    // byte first, then the type.
    const uint16_t code = static_cast<uint16_t>(parse_uint(g_edition.device_code_text));
    const uint8_t type = static_cast<uint8_t>(parse_uint(g_edition.device_type_text));
    proto_send_identify();
    dispatch(PROTO_CMD_IDENTIFY, {0, uint8_t(code >> 8), uint8_t(code), type, 1, 'X'});
    EXPECT_EQ(link_config.link_type, static_cast<uint32_t>(LINK_KIND_UDP));
    EXPECT_NE(link_console_addr.load(), 0u);

    proto_send_identify(); // a re-link asks again
    // The same code with the type's low bit flipped names another model and stops the link.
    dispatch(PROTO_CMD_IDENTIFY, {0, uint8_t(code >> 8), uint8_t(code), uint8_t(type ^ 1), 1, 'X'});
    EXPECT_EQ(link_config.link_type, static_cast<uint32_t>(LINK_KIND_STOPPED));
    EXPECT_EQ(link_console_addr.load(), 0u);
    EXPECT_EQ(link_config.heartbeat_enabled, 0);
    EXPECT_EQ(debug_options.no_online_lock, 1);
    EXPECT_EQ(debug_options.no_reconnect, 1);
    // Stopped: nothing more goes out, not even traces of it.
    trace.take();
    param_set(5, 1);
    // A stopped link sends nothing, and its trace records nothing.
    proto_send_sets();
    EXPECT_TRUE(trace.take().empty());
}

// With nothing above it registered the engine reports to no one, and what
// it keeps itself still follows the console: the store, and a motor fader
// moved on the panel.
TEST_F(DispatchTest, WithNothingRegisteredTheEngineRunsAlone)
{
    // lv_init is run before panel code can touch the display library.
    lv_init();
    const proto_shell_hooks_t *shell = &proto_shell_hooks();
    // With every hook cleared, dispatching must run alone, storing values and moving the fader.
    proto_set_shell_hooks(nullptr);
    proto_set_screen_hooks(nullptr);
    panel_set_callbacks(nullptr);
    const edition_config_t &e = g_edition;
    dispatch(PROTO_CMD_GET, sim_pairs({{30, 1}, {e.panel_lock_id, 1}}));
    dispatch(PROTO_CMD_GET, sim_pairs({{e.panel_lock_id, 0}, {e.last_id, 1}}));
    dispatch(PROTO_CMD_CONFIG_GET, text("DEVNAME=FOH\nFW_VER=1.2\nSCENEKEYLOCK=ON\nIP=10.0.0.2\n"));
    dispatch(PROTO_CMD_CONFIG_SET, text("IP=10.0.0.2\n"));
    dispatch(PROTO_CMD_CONFIG_SET, text("CMD=SCENEKEYLOCK\nSCENEKEYLOCK=OFF\n"));
    dispatch(PROTO_CMD_WIFI_SCAN, text("net"));
    const uint16_t main_left = pdesc_numbering().main_left_fader_id;
    const uint16_t fader = static_cast<uint16_t>(e.panel_fader_ids.first + e.surface_main_slot);
    const uint16_t encoder = static_cast<uint16_t>(e.panel_encoder_ids.first);
    dispatch(PROTO_CMD_SURFACE_EVENT, sim_pairs({{e.panel_key_id, 3}, {encoder, 1}, {fader, 900}}));
    EXPECT_EQ(param_get(30), 1);
    // Only the level part is compared; the bits outside LEVEL_PART_MASK are not checked.
    EXPECT_EQ(param_get(main_left) & LEVEL_PART_MASK, 900);
    const uint16_t code = static_cast<uint16_t>(parse_uint(e.device_code_text));
    proto_send_identify();
    dispatch(PROTO_CMD_IDENTIFY, {0, uint8_t(code >> 8), uint8_t(code), uint8_t(parse_uint(e.device_type_text) ^ 1), 1, 'X'});
    EXPECT_EQ(link_config.link_type, static_cast<uint32_t>(LINK_KIND_STOPPED));
    // Shell hooks are restored and program_wire registers the rest again for later tests.
    proto_set_shell_hooks(shell);
    program_wire();
    lv_deinit();
}

TEST_F(DispatchTest, UnnamedConsoleIsGivenTheModelName)
{
    // "unnamed" with a CRLF ending still counts as no name.
    dispatch(PROTO_CMD_CONFIG_GET, text("DEVNAME=unnamed\r\nFW_VER=1.2\n"));
    auto sent = trace.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][2], PROTO_CMD_CONFIG_SET);
    // Bytes 3 to just before the two check bytes are the config text.
    EXPECT_EQ(std::string(sent[0].begin() + 3, sent[0].end() - 2), std::string("DEVNAME=") + g_edition.model_name);
    // A console with a real name gets nothing sent.
    dispatch(PROTO_CMD_CONFIG_GET, text("DEVNAME=FOH\n"));
    EXPECT_TRUE(trace.take().empty());
}

TEST_F(DispatchTest, ConfigTextsTooLongForAFrameAreRefused)
{
    struct {
        int (*send)(const char *);
        size_t len;
        int result;
    } cases[] = {
        {proto_config_get, 251, 0}, {proto_config_get, 252, -1}, {proto_config_get, 300, -1},
        {proto_config_set, 249, 0}, {proto_config_set, 250, -1},
    };
    for (auto &c : cases) {
        std::string t(c.len, 'k');
        EXPECT_EQ(c.send(t.c_str()), c.result) << c.len;
        auto sent = trace.take();
        ASSERT_EQ(sent.size(), c.result == 0 ? 1u : 0u) << c.len;
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].size(), c.len + 5);
        }
    }
}

TEST_F(DispatchTest, PanelEventsAreEchoedAndMotorAcksClearOnlyMatchingSlots)
{
    bytes f = sim_build(PROTO_CMD_SURFACE_EVENT, sim_pairs({{1, 45}, {2, 100}}));
    dispatch(f);
    auto sent = trace.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], f);

    // Slot 0 waits for 8192, slot 1 for 100.
    param_queue_motor(0, 8192);
    param_queue_motor(1, 100);
    const uint16_t base = g_edition.surface_output_base;
    // The output report matches slot 0 but gives 99 for slot 1, so only bit 0 clears and bits 0–1
    // read 2.
    dispatch(PROTO_CMD_SURFACE_OUTPUT, sim_pairs({{base, 8192}, {uint16_t(base + 1), 99}}));
    EXPECT_EQ(param_store.surface.bits[0] & 3u, 2u);
}

TEST_F(DispatchTest, SerialLinkAnswersTheProbe)
{
    link_config.link_type = LINK_KIND_SERIAL;
    // On a serial link this probe frame gets the fixed reply below.
    dispatch(bytes{0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5});
    auto sent = trace.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (bytes{0x80, 0x07, 0x06, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x13}));
    // Another frame of the same length is not taken for the probe.
    dispatch(sim_build(PROTO_CMD_GET, {0, 1})); // another 7-byte read request
    EXPECT_TRUE(trace.take().empty());
    link_config.link_type = LINK_KIND_UDP;
    // On UDP the same probe gets no answer.
    dispatch(bytes{0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5});
    EXPECT_TRUE(trace.take().empty());
}

TEST_F(DispatchTest, EndOfAFullReadAsksForNameAndLockAndStripNames)
{
    proto_query_all();
    const uint16_t last = static_cast<uint16_t>(param_count() - 1);
    // Every id answered: the pass sees reads drain after the last id came.
    proto_poll();
    trace.take();
    proto_cancel_all();
    dispatch(PROTO_CMD_GET, sim_pairs({{last, 1}}));
    // With reads drained after the last id, the poll asks for the device name and the scene key
    // lock, and marks strip names to read.
    proto_poll();
    auto sent = trace.take();
    std::vector<std::string> configs;
    for (auto &f : sent)
        if (f[2] == PROTO_CMD_CONFIG_GET) configs.emplace_back(f.begin() + 3, f.end() - 2);
    EXPECT_EQ(configs, (std::vector<std::string>{"DEVNAME=", "CMD=SCENEKEYLOCK\nSCENEKEYLOCK=\n"}));
    EXPECT_TRUE(param_store.strip_name_reads.pending);
}

TEST(LinkTrace, SentFramesAreTracedEvenWithNoConsole)
{
    proto_init();
    link_config.link_type = LINK_KIND_UDP;
    link_console_addr = 0;
    // print_tx prints each sent frame even with console address 0.
    debug_options.print_tx = 1;
    testing::internal::CaptureStdout();
    proto_send_identify();
    std::string out = testing::internal::GetCapturedStdout();
    debug_options.print_tx = 0;
    // rfind at position 0 checks only that the output begins with this prefix.
    EXPECT_EQ(out.rfind("S: 800400002568 ts: ", 0), 0u) << out;
}
