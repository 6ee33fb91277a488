// The media-player link against the console simulator: requests on the
// wire, status frames into the hooks, and the USB scanner walking the
// simulator's disk over real sockets on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "base/log.h"
#include "protocol/edition.h"
#include "protocol/fifo.h"
#include "protocol/link.h"
#include "link_fixture.h"
#include "protocol/media.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"

// While set, allocations that may fail do (the scanner's folder nodes).
std::atomic<bool> g_fail_nothrow_new{false};

// Replaces the global nothrow form of new for the whole test program, so while g_fail_nothrow_new
// is set every new(std::nothrow) in the code under test gets nullptr. Otherwise it forwards to the
// throwing form.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    if (g_fail_nothrow_new.load()) return nullptr;
    // The nothrow form must not throw, so bad_alloc or any other exception from the throwing form
    // becomes nullptr.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// Every hook call lands here as one line, in arrival order. Tests clear it before acting and
// compare it whole or through only().
std::vector<std::string> hooks;

void log(const std::string &s) { hooks.push_back(s); }

// Positional aggregate initialisation: each lambda must sit at the place of its member in
// media_callbacks_t. Bools go through std::to_string as "1" or "0", so "bt 11" means both flags
// true.
const media_callbacks_t k_hooks = {
    [] { log("disk in"); },
    [] { log("disk out"); },
    [] { log("audio in"); },
    [] { log("audio out"); },
    [](uint8_t s) { log("source " + std::to_string(s)); },
    [](uint8_t s) { log("play " + std::to_string(s)); },
    [](bool c, bool p) { log("bt " + std::to_string(c) + std::to_string(p)); },
    [](uint16_t a, uint16_t b, uint8_t c, uint8_t d, uint8_t e, bool f) {
        log("track " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d) + " " +
            std::to_string(e) + " " + std::to_string(f));
    },
    [](uint8_t a, uint8_t b, uint8_t c, uint32_t d, uint32_t e) {
        log("progress " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d) + " " +
            std::to_string(e));
    },
    [](const uint8_t *raw) { log("raw " + std::to_string(raw[0])); },
    [](const media_node_t *folder, const char *name, uint32_t id, uint16_t, bool new_folder) {
        // The uint16_t argument is ignored. " new" is appended only when the hook's last flag is
        // set, which the scanner test expects on the first file reported in each folder.
        log(std::string("file ") + folder->name + "/" + name + " " + std::to_string(id) + (new_folder ? " new" : ""));
    },
    [](uint32_t count, int code) { log("done " + std::to_string(count) + " " + std::to_string(code)); },
    [](const char *name, uint32_t id, uint16_t) { log(std::string("playing ") + name + " " + std::to_string(id)); },
};

// rfind(prefix, 0) == 0 is a starts-with test. Matching lines keep the order in which the hooks
// fired.
std::vector<std::string> only(const std::string &prefix)
{
    std::vector<std::string> out;
    for (auto &h : hooks)
        if (h.rfind(prefix, 0) == 0) out.push_back(h);
    return out;
}

// A status frame of any length, as the dispatcher would hand it on.
void status(const std::vector<uint8_t> &payload)
{
    // Bypasses the socket: the frame goes straight into media_on_status on the test thread, so its
    // hooks have fired by the time this returns.
    auto f = sim_build(PROTO_CMD_MEDIA_STATUS, payload);
    media_on_status(f.data(), static_cast<int>(f.size()));
}

// Listing stream bytes handed in 0x82 frames of up to 10 bytes.
void listing(const std::vector<uint8_t> &stream, size_t chunk = 10)
{
    // The stream is split into runs of chunk bytes, and the last run may be shorter: 25 bytes at
    // chunk 10 go out as 10, 10 and 5.
    for (size_t at = 0; at < stream.size(); at += chunk) {
        size_t n = std::min(chunk, stream.size() - at);
        // The payload is always 12 bytes (type, count, then room for 10 data bytes, with unused
        // bytes left zero), since status frames of other lengths are dropped. chunk is meant to
        // stay at most 10, the room after the two header bytes.
        std::vector<uint8_t> p(12, 0);
        p[0] = MEDIA_STATUS_LISTING;
        p[1] = static_cast<uint8_t>(n);
        std::copy_n(stream.begin() + static_cast<long>(at), n, p.begin() + 2);
        status(p);
    }
}

std::vector<uint8_t> playing_record(const std::string &name, uint32_t id)
{
    // A listing record with a plain, non-UTF-16 name. The test for cut records feeds this same
    // helper as its good record, and a user request holds this record back too.
    return sim_listing_record(0, 0, 1, id, sim_listing_name(name, false));
}

class MediaLink : public ::testing::Test {
protected:
    // Order matters: the hooks are installed before the identify goes out, and hooks is cleared
    // both before and after the brief run, so startup traffic never shows up in a test's
    // expectations.
    void SetUp() override
    {
        hooks.clear();
        media_set_callbacks(&k_hooks);
        // The simulator answers the last peer it heard.
        proto_send_identify();
        // Until the simulator has heard from us it has no port to answer to, so nothing sent by a
        // test could come back.
        ASSERT_TRUE(fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; }));
        fx.run_for(30);
        hooks.clear();
    }
    void TearDown() override
    {
        // Stops any scan a test left running. It also drops the callback table, because a test may
        // have installed one that lives on its own stack.
        media_scan_stop();
        media_set_callbacks(nullptr);
    }
    // Passes until the scan has ended.
    bool scan_to_end(int timeout_ms = 5000)
    {
        // Returns false if the scan is still running when the timeout runs out.
        return fx.run_until([] { return !media_scan_running(); }, timeout_ms);
    }
    std::vector<std::vector<uint8_t>> requests()
    {
        std::vector<std::vector<uint8_t>> out;
        // Drops the first three and last two bytes of each captured request frame, keeping only
        // the request's items, in the order they were sent.
        for (auto &f : fx.sim().frames_of(PROTO_CMD_MEDIA_REQUEST)) out.emplace_back(f.bytes.begin() + 3, f.bytes.end() - 2);
        return out;
    }
    link_fixture fx;
};

using entry = console_sim::media_entry_t;

} // namespace

// Multi-byte values go out low byte first. media_play_file(0x00123456) sends 0x0012 as 0x12,0x00
// and 0x3456 as 0x56,0x34. Digital input n is sent as n + 1, and input 3 sends nothing.
TEST_F(MediaLink, RequestsCarryTheirItemsLowByteFirst)
{
    struct row_t {
        const char *what;
        void (*send)();
        std::vector<uint8_t> items; // empty: nothing sent
    };
    const row_t rows[] = {
        {"player", media_select_player, {0, 0, 0xA8}},
        {"recorder", media_select_recorder, {0, 0, 0xC8}},
        {"bluetooth", media_select_bluetooth, {0, 0, 0xC7}},
        {"usb audio", media_select_usb_audio, {0, 0, 0xB5}},
        {"digital 0", [] { media_select_digital_in(0); }, {1, 0, 0xC3}},
        {"digital 2", [] { media_select_digital_in(2); }, {3, 0, 0xC3}},
        {"digital 3", [] { media_select_digital_in(3); }, {}},
        {"play", media_play, {0, 0, 0xA0}},
        {"pause", media_pause, {0, 0, 0xA1}},
        {"prev", media_prev_track, {0, 0, 0xA4}},
        {"next", media_next_track, {0, 0, 0xA6}},
        {"bt play", media_bt_play_pause, {0, 0, 0xA2}},
        {"repeat", media_toggle_repeat, {0, 0, 0xAA}},
        {"record", media_record_start, {0, 0, 0xE0}},
        {"fs op 5", media_send_fs_op5, {5, 0, 0xD0}},
        {"play file", [] { media_play_file(0x00123456); }, {0x12, 0x00, 0xD1, 0x56, 0x34, 0xD2, 1, 0, 0xD0}},
    };
    for (const row_t &r : rows) {
        // Clears the simulator's log per row, so requests() sees only the frames this row sent.
        fx.sim().clear_log();
        r.send();
        fx.run_for(30);
        auto got = requests();
        if (r.items.empty()) {
            EXPECT_TRUE(got.empty()) << r.what;
        } else {
            ASSERT_EQ(got.size(), 1u) << r.what;
            EXPECT_EQ(got[0], r.items) << r.what;
        }
    }
}

TEST_F(MediaLink, StatusFramesReachTheHooksOnlyWhenSomethingChanged)
{
    // The first status changes disk, source, play and track at once, and the hooks fire in the
    // order listed. "raw" fires after the change hooks, here and in the second status.
    fx.sim().push_media_status(sim_media_status(2, 2, 2, 0x0102, 7, 3, 1, 0x58));
    ASSERT_TRUE(fx.run_until([] { return media_get_play_state() == 2; }));
    EXPECT_EQ(hooks, (std::vector<std::string>{"disk in", "source 2", "play 2", "track 258 7 3 1 5 1", "raw 2"}));
    EXPECT_EQ(media_get_device_state(), 2);

    hooks.clear();
    fx.sim().push_media_status(sim_media_status(4, 6, 3, 0, 0, 0, 0, 0));
    ASSERT_TRUE(fx.run_until([] { return media_get_source() == 6; }));
    // After the previous status, only these hooks fire, and the bt flags read connected and
    // playing.
    EXPECT_EQ(hooks, (std::vector<std::string>{"disk out", "audio in", "source 6", "bt 11", "play 3", "raw 4"}));
    EXPECT_TRUE(media_bt_connected());
    EXPECT_TRUE(media_bt_playing());

    hooks.clear();
    // Progress fields are read high byte first: bytes 0,0,1,0 give 256, and 0x12,0x34,0x56,0x78
    // give 305419896.
    std::vector<uint8_t> progress = {MEDIA_STATUS_PROGRESS, 1, 2, 3, 0, 0, 1, 0, 0x12, 0x34, 0x56, 0x78};
    fx.sim().push_media_status(progress);
    ASSERT_TRUE(fx.run_until([] { return !hooks.empty(); }));
    EXPECT_EQ(hooks, (std::vector<std::string>{"progress 1 2 3 256 305419896"}));
}

TEST_F(MediaLink, StatusFramesOfAnotherLengthChangeNothing)
{
    // Both payloads start with bytes that would otherwise be a valid status, so only their length
    // can be the reason they are dropped. They go over the socket through send_raw.
    for (size_t payload : {11u, 13u}) {
        std::vector<uint8_t> p(payload, 0);
        p[0] = 2;
        p[1] = 2;
        p[2] = 2;
        fx.sim().send_raw(sim_build(PROTO_CMD_MEDIA_STATUS, p));
    }
    fx.run_for(60);
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(media_get_device_state(), 0);
}

TEST_F(MediaLink, FourSecondsOfSilenceResetTheShownState)
{
    // Fed directly, so the bt state is set without waiting on the link.
    status(sim_media_status(2, 6, 2, 0, 0, 0, 0, 0));
    ASSERT_TRUE(media_bt_connected());
    hooks.clear();
    media_tick();
    EXPECT_TRUE(hooks.empty());
    // Rewinding status_tick makes the last status look 4001 ms old without the test having to wait
    // four seconds.
    media_status()->status_tick -= 4001;
    media_tick();
    // The reset fires its hooks in this order: play state 1, source 0, bt off, then disk out.
    EXPECT_EQ(hooks, (std::vector<std::string>{"play 1", "source 0", "bt 00", "disk out"}));
    EXPECT_EQ(media_get_device_state(), 0);
    hooks.clear();
    media_tick();
    EXPECT_TRUE(hooks.empty()) << "each change is told once";
}

TEST_F(MediaLink, ScannerWalksTheWholeDiskAndFreesItsTree)
{
    // Sibling folders below a folder that has its own siblings: each file
    // must be reported in its own folder, in walk order.
    fx.sim().set_media_disk({
        entry{"A",
              10,
              true,
              {entry{"A1", 11, true, {entry{"f1.mp3", 101, false, {}}}},
               entry{"A2", 12, true, {entry{"f2.mp3", 102, false, {}}, entry{"f2b.wav", 103, false, {}}}}}},
        entry{"EMPTY", 20, true, {}},
        entry{"B", 30, true, {entry{"B1", 31, true, {entry{"Café ♪.mp3", 104, false, {}}}}}},
        entry{"f0.mp3", 100, false, {}},
    });
    // The root's own file comes first in the expected output, ahead of every subfolder, and EMPTY
    // reports nothing. "done 5 0" gives the file count and a result code of 0.
    media_scan_start();
    ASSERT_TRUE(scan_to_end());
    EXPECT_EQ(only("file"),
              (std::vector<std::string>{"file ROOT/f0.mp3 100 new", "file A1/f1.mp3 101 new", "file A2/f2.mp3 102 new",
                                        "file A2/f2b.wav 103", "file B1/Café ♪.mp3 104 new"}));
    EXPECT_EQ(only("done"), (std::vector<std::string>{"done 5 0"}));
    // Every folder node is freed once the scan ends, and the root pointer is cleared.
    EXPECT_EQ(media_status()->live_nodes, 0);
    EXPECT_EQ(media_status()->root, nullptr);
}

TEST_F(MediaLink, EmptyDiskEndsTheScanWithNothingFound)
{
    // With no entries at all, the scan still ends through the done hook, with a count and code of
    // 0.
    fx.sim().set_media_disk({});
    media_scan_start();
    ASSERT_TRUE(scan_to_end());
    EXPECT_EQ(only("done"), (std::vector<std::string>{"done 0 0"}));
    EXPECT_EQ(media_status()->live_nodes, 0);
}

TEST_F(MediaLink, StartDuringAScanOnlyWarns)
{
    // The simulator stays silent, so the first scan never gets past its first request. The second
    // start must send nothing and leave that scan running.
    fx.sim().answer_media = false;
    media_scan_start();
    fx.run_for(30);
    media_scan_start();
    fx.run_for(30);
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_TRUE(media_scan_running());
}

// "-log6951" filters the link's lines on their way into the program's log.
std::vector<std::pair<log_level_t, std::string>> g_logged;

TEST_F(MediaLink, ItsLinesReachTheLogByTheLevelSet)
{
    struct Case {
        int level;
        bool error, warning, info;
    };
    // Level 0 logs nothing, 1 adds errors, 2 adds warnings, and 3 adds info lines.
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false}, {3, true, true, true}};
    fx.sim().answer_media = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        // Each case a run of its own: a line the last case ended on is news.
        log_set_sink([](log_level_t level, const char *line) { g_logged.emplace_back(level, line); });
        g_logged.clear();
        hooks.clear();
        media_set_log_level(c.level);
        // The flag is set around the first start only. Its root folder allocation fails, and the
        // scan ends at once with MEDIA_SCAN_NO_MEMORY. The second start then gets its memory.
        g_fail_nothrow_new = true;
        media_scan_start(); // no memory for the root folder
        g_fail_nothrow_new = false;
        EXPECT_EQ(only("done"), (std::vector<std::string>{"done 0 " + std::to_string(MEDIA_SCAN_NO_MEMORY)}));
        media_scan_start(); // asks for the root folder
        media_scan_start(); // refused while it runs
        media_scan_stop();
        bool error = false, warning = false, info = false;
        for (const auto &[level, line] : g_logged) {
            // Error and warning lines must match exactly, while any info line at all counts.
            error = error || (level == LOG_ERROR && line == "media: alloc node fail!");
            warning = warning || (level == LOG_WARN && line == "media: scanner is working!");
            info = info || level == LOG_INFO;
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(warning, c.warning);
        EXPECT_EQ(info, c.info);
    }
    // Restores a null sink and level 2 (errors and warnings), so later tests don't log into
    // g_logged.
    log_set_sink(nullptr);
    media_set_log_level(2);
}

TEST_F(MediaLink, UnansweredRequestsAreRetriedThenTheScanGivesUp)
{
    fx.sim().answer_media = false;
    media_scan_start();
    fx.run_for(30);
    ASSERT_EQ(requests().size(), 1u);
    for (int retry = 1; retry <= 10; retry++) {
        // Each rewind makes the pending request look just over 2000 ms old, so the next tick sends
        // it again. Ten rounds give eleven requests in all.
        media_status()->scan_request_tick -= 2001;
        media_tick();
    }
    // The resends travel over the socket, so the test waits on the simulator's side until all
    // eleven arrive.
    ASSERT_TRUE(fx.sim().wait_until([&] { return requests().size() == 11u; }));
    EXPECT_EQ(requests().back(), requests().front()) << "the enter-folder request again";
    EXPECT_TRUE(media_scan_running());
    // One more tick, without rewinding the clock, ends the scan with code 2 and frees its nodes.
    media_tick();
    EXPECT_FALSE(media_scan_running());
    EXPECT_EQ(only("done"), (std::vector<std::string>{"done 0 2"}));
    EXPECT_EQ(media_status()->live_nodes, 0);
}

TEST_F(MediaLink, AUserRequestHoldsRecordsBackForTwoSeconds)
{
    // media_play counts as a user request. The record that follows stays queued until
    // user_command_tick is more than 2000 ms old.
    media_play();
    listing(playing_record("song.mp3", 9));
    media_tick();
    EXPECT_TRUE(only("playing").empty());
    media_status()->user_command_tick -= 2001;
    media_tick();
    EXPECT_EQ(only("playing"), (std::vector<std::string>{"playing song.mp3 9"}));
}

// Listing records as the FIFO sees them: every case ends with a good record
// that must come through, whatever came before it.
TEST_F(MediaLink, ListingRecordsAreCutSafely)
{
    auto good = playing_record("good.mp3", 77);
    // Appends the 8-bit sum of all bytes, wrapping at 256. For {0xAA, 0x00, 0x00} the check byte
    // is 0xAA.
    auto with_sum = [](std::vector<uint8_t> r) {
        uint8_t sum = 0;
        for (uint8_t b : r) sum = static_cast<uint8_t>(sum + b);
        r.push_back(sum);
        return r;
    };
    struct row_t {
        const char *what;
        std::vector<uint8_t> before;
    };
    const row_t rows[] = {
        {"nothing", {}},
        {"garbage before the start byte", {0x01, 0x02, 0xFF}},
        {"bad check byte",
         [&] {
             auto r = playing_record("bad.mp3", 5);
             // Flipping bits of the check byte makes the sum fail to match.
             r.back() ^= 0x55;
             return r;
         }()},
        // n = 4: too short to hold the item number, flags and id.
        {"record shorter than its fixed fields", with_sum({0xAA, 0x00, 0x04, 0x00, 0x00, 0x01, 0x01})},
        {"record of n = 0", with_sum({0xAA, 0x00, 0x00})},
        // A length the FIFO can never hold must not stop the stream.
        {"record claiming 65000 bytes", {0xAA, 0xFD, 0xE8, 0x00, 0x00}},
        {"record claiming 300 bytes", {0xAA, 0x01, 0x29, 0x00}},
    };
    for (const row_t &r : rows) {
        hooks.clear();
        // Resets the FIFO on each row, so bytes left from an earlier row can't join this one's
        // stream.
        fifo_reset(media_status()->listing);
        std::vector<uint8_t> stream = r.before;
        stream.insert(stream.end(), good.begin(), good.end());
        // Runs of 3 bytes split every record across several frames, which also tests how the
        // records are put back together.
        listing(stream, 3);
        // After four ticks the good record must have been reported and the FIFO left empty.
        for (int i = 0; i < 4; i++) media_tick();
        EXPECT_EQ(only("playing"), (std::vector<std::string>{"playing good.mp3 77"})) << r.what;
        EXPECT_EQ(fifo_count(media_status()->listing), 0) << r.what;
    }
}

TEST_F(MediaLink, ListingCountByteIsBoundedByTheFrame)
{
    // A count of 255 in a 17-byte frame: only the 10 bytes it carries count.
    std::vector<uint8_t> p = {MEDIA_STATUS_LISTING, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    status(p);
    // The count byte says 255, but only the 10 data bytes the frame carries reach the FIFO.
    EXPECT_EQ(fifo_count(media_status()->listing), 10);
}

namespace {

// A UTF-16 name field of the given units, low byte first, and its zero unit.
std::vector<uint8_t> units(std::initializer_list<uint16_t> us)
{
    std::vector<uint8_t> out;
    // Each unit goes out low byte first: 0xD83C becomes 0x3C,0xD8. A zero unit ends the field.
    for (uint16_t u : us) out.insert(out.end(), {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)});
    out.insert(out.end(), {0, 0});
    return out;
}

} // namespace

TEST_F(MediaLink, NamesAreCutToTheirLimitOnWholeCharacters)
{
    struct row_t {
        std::vector<uint8_t> field;
        bool utf16;
        std::string expect;
    };
    // 200 ASCII bytes are cut to exactly MEDIA_NAME_MAX of them.
    const std::string long_ascii(200, 'x');
    std::string euro42, notes31;
    for (int i = 0; i < 43; i++) euro42 += "€";  // 3 bytes each: 42 fit in 126
    for (int i = 0; i < 32; i++) notes31 += "🎵"; // a surrogate pair, 4 bytes each: 31 fit
    const row_t rows[] = {
        {sim_listing_name("plain.mp3", false), false, "plain.mp3"},
        {sim_listing_name("Ünïcødé ♫.flac", true), true, "Ünïcødé ♫.flac"},
        {sim_listing_name(long_ascii, false), false, std::string(MEDIA_NAME_MAX, 'x')},
        {sim_listing_name(euro42, true), true, euro42.substr(0, 126)},
        // Beyond the BMP: a pair is one character.
        {sim_listing_name("Live 🎸 set.mp3", true), true, "Live 🎸 set.mp3"},
        {sim_listing_name(notes31, true), true, notes31.substr(0, 124)},
        // Lone halves of a pair, and a pair the wrong way round.
        {units({'a', 0xD83C, 'b'}), true,
         "a\xEF\xBF\xBD"
         "b"},
        {units({'a', 0xDFB8}), true, "a\xEF\xBF\xBD"},
        {units({0xDFB8, 0xD83C, '.'}), true, "\xEF\xBF\xBD\xEF\xBF\xBD."},
        {units({'x', 0xD83C}), true, "x\xEF\xBF\xBD"},
    };
    for (const row_t &r : rows) {
        hooks.clear();
        // The third argument is 0x81 for UTF-16 fields and 0x01 for plain names, the same 1 that
        // playing_record uses.
        listing(sim_listing_record(0, 0, static_cast<uint8_t>(r.utf16 ? 0x81 : 0x01), 1, r.field));
        media_tick();
        EXPECT_EQ(only("playing"), (std::vector<std::string>{"playing " + r.expect + " 1"})) << r.expect;
    }
}

TEST_F(MediaLink, OwnershipFollowsTheOwnerAndClaimWords)
{
    // Owner words sit at owner..owner+3 and our own words at owner+4..owner+7. The rows show that
    // a clear bit 15 in the first owner word, or a claim of 0, means the player is ours. Otherwise
    // all four words must match, with bit 15 of the owner's first word ignored.
    const uint16_t owner = g_edition.media_owner_ids.first;
    const uint16_t claim = g_edition.media_claim_id;
    struct row_t {
        const char *what;
        uint16_t owner[4], self[4], claim;
        bool ours;
    };
    const row_t rows[] = {
        {"nobody owns it", {0x0001, 2, 3, 4}, {9, 9, 9, 9}, 1, true},
        {"claim switched off", {0x8001, 2, 3, 4}, {9, 9, 9, 9}, 0, true},
        {"we own it", {0x8001, 2, 3, 4}, {0x0001, 2, 3, 4}, 1, true},
        {"another client", {0x8001, 2, 3, 4}, {0x0001, 2, 3, 5}, 1, false},
        {"first word differs below bit 15", {0x8002, 2, 3, 4}, {0x0001, 2, 3, 4}, 1, false},
    };
    for (const row_t &r : rows) {
        for (int i = 0; i < 4; i++) {
            param_set_local(static_cast<uint16_t>(owner + i), r.owner[i]);
            param_set_local(static_cast<uint16_t>(owner + 4 + i), r.self[i]);
        }
        param_set_local(claim, r.claim);
        EXPECT_EQ(media_owner_is_us(), r.ours) << r.what;
    }
    // Claiming writes 1 into the claim parameter.
    media_owner_claim(true);
    EXPECT_EQ(param_get(claim), 1);
}

// The player page stops a scan that finds more files than the console
// counts and caches what was found; the same song count must not ask for
// the scan again, or it would restart forever.
TEST_F(MediaLink, AScanThatOutgrewTheSongCountIsNotWantedAgain)
{
    fx.sim().set_media_disk({entry{"a.mp3", 1, false, {}}, entry{"b.mp3", 2, false, {}}, entry{"c.mp3", 3, false, {}}});
    fx.sim().push_media_status(sim_media_status(2, 2, 3, 2));
    ASSERT_TRUE(fx.run_until([] { return media_get_source() == 2; }));
    ASSERT_TRUE(media_scan_wanted(2, 0)) << "nothing cached yet";

    // Static so the captureless lambda can count without capturing. The third file pushes the
    // count past 2 and stops the scan from inside the hook.
    static uint32_t found;
    found = 0;
    // A copy of k_hooks with only file_found replaced, so the done hook and the others still log.
    media_callbacks_t stop_on_excess = k_hooks;
    stop_on_excess.file_found = [](const media_node_t *, const char *, uint32_t, uint16_t, bool) {
        if (++found > 2 && media_scan_running()) media_scan_stop();
    };
    media_set_callbacks(&stop_on_excess);
    media_scan_start();
    ASSERT_TRUE(scan_to_end());
    EXPECT_EQ(found, 3u);
    // Once a scan has cached more files than the reported count, that same count must not ask for
    // another scan, and a count of 0 never asks.
    EXPECT_FALSE(media_scan_wanted(2, found)) << "same count, same disk";
    EXPECT_FALSE(media_scan_wanted(0, found)) << "no count reported";

    fx.sim().push_media_status(sim_media_status(2, 2, 3, 4));
    ASSERT_TRUE(fx.run_until([] { return media_status()->song_count == 4; }));
    EXPECT_TRUE(media_scan_wanted(4, found)) << "the console counts other songs now";

    // A device state of 0 followed by 2 is a disk going out and coming back, which makes a scan
    // wanted again even at the old count.
    fx.sim().push_media_status(sim_media_status(0, 2, 3, 2));
    fx.sim().push_media_status(sim_media_status(2, 2, 3, 2));
    ASSERT_TRUE(fx.run_until([] { return media_status()->song_count == 2 && media_get_device_state() == 2; }));
    EXPECT_TRUE(media_scan_wanted(2, found)) << "another disk may hold other files";
}
