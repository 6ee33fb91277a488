// The media player page on the headless display, its media link over real
// sockets to the console simulator's media unit and USB disk, and its cache
// file "playlist.json" on disk.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "widgets/button.h"
#include "protocol/edition.h"
#include "widgets/listbox.h"
#include "protocol/media.h"
#include "platform/plat_tempdir.h"
#include "views/mixing/player.h"
#include "views/mixing/playlist.h"
#include "protocol/proto.h"
#include "base/utf8.h"
#include "screenshots/shots_check.h"
#include "views_fixture.h"

namespace {

int scans_done, statuses, progresses;

const media_callbacks_t k_hooks = {
    player_on_usb_plug_in,
    player_on_usb_pull_out,
    ui_noop<>,
    ui_noop<>,
    player_on_play_device,
    player_on_record_state,
    player_on_bt_state,
    player_on_play_status,
    [](uint8_t a, uint8_t b, uint8_t c, uint32_t d, uint32_t e) {
        progresses++;
        player_on_play_time(a, b, c, d, e);
    },
    [](const uint8_t *raw) {
        statuses++;
        player_on_play_state(raw);
    },
    player_on_scan_item,
    [](uint32_t found, int code) {
        scans_done++;
        player_on_scan_done(found, code);
    },
    ui_noop<const char *, uint32_t, uint16_t>,
};

using entry = console_sim::media_entry_t;
using bytes = std::vector<uint8_t>;

// A name longer than the cache keeps, with a three-byte character across
// the cut.
const std::string k_long = std::string(97, 'x') + "\xe4\xb8\xad" + "tail.mp3";

std::vector<entry> disk_a()
{
    return {entry{"A", 10, true, {entry{"a1.mp3", 101, false, {}}, entry{"a2.wav", 3000000000u, false, {}}}},
            entry{"B", 20, true, {entry{k_long, 103, false, {}}}}, entry{"root.flac", 104, false, {}}};
}
// As many songs as disk A, other files.
std::vector<entry> disk_b()
{
    return {entry{"C", 30, true, {entry{"c1.mp3", 201, false, {}}, entry{"c2.mp3", 202, false, {}}}},
            entry{"c3.mp3", 203, false, {}}, entry{"c4.mp3", 204, false, {}}};
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Items of a request as the wire carries them.
bytes item(uint16_t value, uint8_t tag) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), tag}; }
bytes items(std::initializer_list<bytes> parts)
{
    bytes out;
    for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class PlayerTest : public ViewsTest {
protected:
    std::unique_ptr<link_fixture> fx;
    plat_tempdir dir;
    std::string cache;

    void SetUp() override
    {
        ViewsTest::SetUp();
        ASSERT_FALSE(dir.path.empty());
        cache = dir.file("playlist.json");
        player_set_cache_path(cache.c_str());
        fx = link_console();
        media_set_callbacks(&k_hooks); // after the fixture's wiring, which registers the player's own
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override
    {
        media_scan_stop();
        view_set_root(nullptr);
        media_set_callbacks(nullptr);
        fx.reset();
        player_set_cache_path(nullptr);
        ViewsTest::TearDown();
    }
    player_state_t *st() { return player_state; }
    void open_player()
    {
        surface_goto_media(MEDIA_SOURCE_PLAYER);
        refresh();
        ASSERT_NE(player_state, nullptr);
        fx->run_for(30); // the requests of entering reach the console
    }
    // The console's status push, then passes until the page has it.
    void push_status(uint8_t device, uint8_t source, uint8_t play, uint16_t songs, uint16_t current = 0, uint8_t b12 = 0,
                     uint8_t b13 = 0, uint8_t b14 = 0)
    {
        const int before = statuses;
        fx->sim().push_media_status(sim_media_status(device, source, play, songs, current, b12, b13, b14));
        EXPECT_TRUE(fx->run_until([&] { return statuses > before; }));
        fx->run_for(20);
    }
    void push_progress(uint8_t seconds, uint8_t total_min, uint8_t total_sec, uint32_t file_id)
    {
        const int sent = progresses;
        fx->sim().push_media_status({MEDIA_STATUS_PROGRESS, seconds, total_min, total_sec, 0, 0, 0, 0,
                                     static_cast<uint8_t>(file_id >> 24), static_cast<uint8_t>(file_id >> 16),
                                     static_cast<uint8_t>(file_id >> 8), static_cast<uint8_t>(file_id)});
        EXPECT_TRUE(fx->run_until([&] { return progresses > sent; }));
        fx->run_for(20);
    }
    // A disk in, the player source playing, a count of songs: the scan it
    // brings runs to its end.
    void play_disk(uint16_t songs)
    {
        const int before = scans_done;
        push_status(MEDIA_DEVICE_USB_DISK, MEDIA_SOURCE_PLAYER, MEDIA_PLAY_PLAYING, songs, 1);
        // Every report here brings a scan, whole or a check of the cache.
        ASSERT_TRUE(fx->run_until([&] { return scans_done > before; }, 8000));
        fx->run_for(20);
    }
    std::vector<bytes> requests()
    {
        std::vector<bytes> out;
        for (auto &f : fx->sim().frames_of(PROTO_CMD_MEDIA_REQUEST)) out.emplace_back(f.bytes.begin() + 3, f.bytes.end() - 2);
        return out;
    }
    // Waits until the console has heard n requests since its log was cleared.
    void heard(size_t n)
    {
        EXPECT_TRUE(fx->sim().wait_until([&] { return fx->sim().frames_of(PROTO_CMD_MEDIA_REQUEST).size() >= n; }));
        fx->run_for(20);
    }
    int count_requests(const bytes &r)
    {
        int n = 0;
        for (const auto &q : requests()) n += q == r;
        return n;
    }
    // Enter-folder and query-item requests: the scanner at work.
    int scanner_requests()
    {
        int n = 0;
        for (const auto &q : requests())
            n += q.size() >= 3 && q[q.size() - 1] == 0xD0 && (q[q.size() - 3] == 2 || q[q.size() - 3] == 8);
        return n;
    }
    static std::vector<std::string> texts(lv_obj_t *list)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < listbox_count(list); ++i) {
            listbox_item_t *it = listbox_item(list, i);
            out.push_back(std::string(it->text) + (it->second[0] ? std::string(" ") + it->second : ""));
        }
        return out;
    }
    static std::string text(lv_obj_t *label) { return lv_label_get_text(label); }
    void later(uint32_t ms)
    {
        lv_tick_inc(ms);
        lv_timer_handler();
    }
    // Every control of the player panel, as its event arrives.
    void transport_click_all()
    {
        for (lv_obj_t *o : {st()->play, st()->prev, st()->next, st()->buttons[PLAYER_REPEAT], st()->refresh, st()->rec_button})
            lv_event_send(o, LV_EVENT_SHORT_CLICKED, nullptr);
    }
    // The console's owner words name another client.
    void other_owner()
    {
        const edition_id_range_t o = g_edition.media_owner_ids;
        console_sets(o.first, 0x8000 | 0x1234);
        console_sets(static_cast<uint16_t>(o.first + 4), 0x0042);
        console_sets(g_edition.media_claim_id, 1);
    }
};

const std::string k_cache_a = "{\"folders\":[{\"c\":\"0\",\"n\":\"ROOT\",\"files\":[{\"c\":\"104\",\"n\":\"root.flac\"}]},"
                              "{\"c\":\"0\",\"n\":\"A\",\"files\":[{\"c\":\"101\",\"n\":\"a1.mp3\"},{\"c\":\"3000000000\",\"n\":"
                              "\"a2.wav\"}]},{\"c\":\"0\",\"n\":\"B\",\"files\":[{\"c\":\"103\",\"n\":\"" +
                              std::string(97, 'x') + "\"}]}]}";

} // namespace

TEST_F(PlayerTest, StatusAndProgressFillTheDisplay)
{
    fx->sim().set_media_disk(disk_a());
    open_player();
    // The first report starts a scan, which resets the display; one that
    // outgrew the disk's files is not started again.
    play_disk(5);
    EXPECT_FALSE(media_scan_running());
    // 5 songs, the 3rd at 01:07, WAV, repeat one.
    push_status(MEDIA_DEVICE_USB_DISK, MEDIA_SOURCE_PLAYER, MEDIA_PLAY_PLAYING, 5, 3, 1, 7, 0x28);
    EXPECT_EQ(text(st()->current), "3");
    EXPECT_EQ(text(st()->songs), "5");
    EXPECT_EQ(text(st()->elapsed), "01:07");
    EXPECT_EQ(text(st()->format), "WAV");
    EXPECT_STREQ(st()->repeat_src, "res/media/png_icon_repeat_one.png");
    EXPECT_TRUE(st()->playing);

    push_progress(30, 3, 30, 101);
    EXPECT_EQ(text(st()->total_time), "03:30");
    EXPECT_EQ(lv_bar_get_value(st()->progress), (30 + 60) * 100 / 210);
    EXPECT_EQ(st()->playing_id, 101u);

    // Paused: the play picture is back; another format index empties the badge.
    push_status(MEDIA_DEVICE_USB_DISK, MEDIA_SOURCE_PLAYER, 3, 5, 3, 1, 8, 0x70);
    EXPECT_FALSE(st()->playing);
    EXPECT_EQ(text(st()->format), "");
    EXPECT_STREQ(st()->repeat_src, "res/media/png_icon_repeat_all.png");
}

TEST_F(PlayerTest, ScanFillsTheFoldersAndWritesTheCacheExactly)
{
    fx->sim().set_media_disk(disk_a());
    open_player();
    play_disk(4);
    EXPECT_EQ(texts(st()->folders), (std::vector<std::string>{"ROOT (1)", "A (2)", "B (1)"}));
    EXPECT_EQ(st()->cached_count, 4u);
    EXPECT_EQ(text(st()->found), "4");
    // Ids above 2^31 kept whole; the long name cut before the character that
    // would cross 99 bytes.
    EXPECT_EQ(read_file(cache), k_cache_a);

    // A tap on a folder lists its files; three quick taps on files play the
    // last one only, a second after it.
    listbox_select(st()->folders, 1);
    listbox_state(st()->folders)->cb(st()->folders, 1, listbox_item(st()->folders, 1));
    EXPECT_EQ(texts(st()->files), (std::vector<std::string>{"1.a1.mp3", "2.a2.wav"}));
    EXPECT_EQ(text(st()->path), "A");
    fx->sim().clear_log();
    for (int i : {0, 1, 1}) {
        listbox_state(st()->files)->cb(st()->files, i, listbox_item(st()->files, i));
        later(500);
    }
    fx->run_for(20);
    EXPECT_TRUE(requests().empty());
    later(600);
    heard(1);
    EXPECT_EQ(requests(),
              (std::vector<bytes>{items({item(3000000000u >> 16, 0xD1), item(3000000000u & 0xFFFF, 0xD2), item(1, 0xD0)})}));
}

TEST_F(PlayerTest, TheSameDiskComesBackFromTheCacheAnotherIsScannedAgain)
{
    write_file(cache, k_cache_a);
    fx->sim().set_media_disk(disk_a());
    open_player();
    EXPECT_EQ(st()->cached_count, 4u);
    EXPECT_EQ(listbox_count(st()->cached), 3);

    // Same disk: a short check of its first files, then the cached tree,
    // browsing marked and one file request 5; the file is not rewritten.
    write_file(cache, k_cache_a + " ");
    play_disk(4);
    EXPECT_EQ(texts(st()->folders), (std::vector<std::string>{"ROOT (1)", "A (2)", "B (1)"}));
    EXPECT_EQ(listbox_count(st()->cached), 0);
    EXPECT_TRUE(st()->browsing);
    EXPECT_EQ(count_requests(item(5, 0xD0)), 1);
    EXPECT_EQ(read_file(cache), k_cache_a + " ");
    ASSERT_FALSE(lv_obj_has_flag(st()->folders, LV_OBJ_FLAG_HIDDEN));
    auto *a = static_cast<playlist_folder_t *>(listbox_item(st()->folders, 1)->user);
    ASSERT_EQ(a->files.size(), 2u);
    EXPECT_EQ(a->files[1].id, 3000000000u) << "read back whole, not clamped";

    // Pull-out keeps the tree; another disk with as many songs is walked
    // whole and replaces the cache.
    push_status(0, MEDIA_SOURCE_PLAYER, MEDIA_PLAY_IDLE, 4);
    EXPECT_EQ(listbox_count(st()->cached), 3);
    EXPECT_EQ(listbox_count(st()->folders), 0);
    fx->sim().set_media_disk(disk_b());
    fx->sim().clear_log();
    play_disk(4);
    EXPECT_EQ(texts(st()->folders), (std::vector<std::string>{"ROOT (2)", "C (2)"}));
    EXPECT_EQ(count_requests(item(5, 0xD0)), 0);
    std::vector<playlist_folder_t> saved;
    ASSERT_TRUE(playlist_parse(read_file(cache).data(), read_file(cache).size(), &saved));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].files[0].id, 203u);
}

TEST_F(PlayerTest, ADamagedCacheIsRefusedAndRebuilt)
{
    const std::string k_damaged[] = {
        "{\"folders\":[{\"c\":\"0\",\"n\":\"A\",\"files\":[{\"c\":\"1\",\"n\":\"a.mp3\"}]}",        // cut short
        "{\"folders\":[{\"c\":\"0\",\"n\":\"A\",\"files\":[{\"c\":\"abc\",\"n\":\"a.mp3\"}]}]}",    // id no number
        "{\"folders\":[{\"c\":\"0\",\"n\":\"A\",\"files\":[{\"c\":\"4294967296\",\"n\":\"a\"}]}]}", // beyond 32 bits
        "{\"folders\":[{\"c\":\"0\",\"n\":\"A\",\"files\":[{\"c\":\"-1\",\"n\":\"a\"}]}]}",
        "{\"folders\":[{\"c\":\"0\",\"n\":7,\"files\":[]}]}",
        "{\"folders\":[{\"c\":\"0\",\"n\":\"A\",\"files\":[{\"c\":\"1\"}]}]}", // a file without a name
        "{\"folders\":{}}",
        "[1,2,3]",
        std::string("\0\xff\xfe{", 4),
    };
    for (const std::string &bad : k_damaged) {
        SCOPED_TRACE(bad);
        write_file(cache, bad);
        std::vector<playlist_folder_t> out;
        EXPECT_FALSE(playlist_parse(bad.data(), bad.size(), &out));
        EXPECT_TRUE(out.empty());
    }
    // The page with the last one: nothing cached, the scan rebuilds the file.
    fx->sim().set_media_disk(disk_a());
    open_player();
    EXPECT_EQ(st()->cached_count, 0u);
    EXPECT_EQ(listbox_count(st()->cached), 0);
    play_disk(4);
    EXPECT_EQ(read_file(cache), k_cache_a);
}

TEST_F(PlayerTest, NamesAreCutOnCharacterBoundaries)
{
    // Table: source, room in bytes, what is kept.
    const struct {
        std::string in;
        size_t max;
        std::string out;
    } k_cases[] = {
        {"abc", 3, "abc"},
        {"ab\xc3\xa9", 3, "ab"},                      // 2-byte character across the cut
        {"a\xe4\xb8\xad", 3, "a"},                    // 3-byte
        {"\xf0\x9f\x8e\xb5x", 4, "\xf0\x9f\x8e\xb5"}, // 4-byte, whole
        {"\xf0\x9f\x8e\xb5x", 3, ""},
        {"", 5, ""},
        {"ab\xc3", 5, "ab"},         // a character the source cut short
        {"a\x80\xe4\xb8z", 5, "az"}, // bytes of no whole character
    };
    for (const auto &c : k_cases) {
        char buf[16];
        utf8_copy(buf, c.max + 1, c.in.c_str());
        EXPECT_EQ(std::string(buf), c.out) << c.in;
    }
    // A folder item keeps at most 63 bytes, a file name 99, both whole.
    std::string folder = std::string(62, 'f') + "\xc3\xa9";
    fx->sim().set_media_disk({entry{folder, 5, true, {entry{"\xc3\xa9" + std::string(100, 'n'), 6, false, {}}}}});
    open_player();
    play_disk(1);
    ASSERT_EQ(listbox_count(st()->folders), 1);
    EXPECT_EQ(std::string(listbox_item(st()->folders, 0)->text), std::string(62, 'f'));
    auto *f = static_cast<playlist_folder_t *>(listbox_item(st()->folders, 0)->user);
    EXPECT_EQ(std::string(f->files[0].name), "\xc3\xa9" + std::string(97, 'n'));
}

// The playing file's folder opens on its own; a folder shorter than the
// list shows from its first file, the playing one selected.
TEST_F(PlayerTest, AShortFolderOpensWithEveryFileShown)
{
    fx->sim().set_media_disk({entry{"Live",
                                    40,
                                    true,
                                    {entry{"1.mp3", 301, false, {}}, entry{"2.mp3", 302, false, {}},
                                     entry{"3.mp3", 303, false, {}}, entry{"4.mp3", 304, false, {}}}}});
    open_player();
    play_disk(4);
    for (uint32_t playing : {303u, 304u}) {
        SCOPED_TRACE(playing);
        push_progress(10, 4, 12, playing);
        refresh();
        ASSERT_FALSE(lv_obj_has_flag(st()->files, LV_OBJ_FLAG_HIDDEN));
        ASSERT_EQ(listbox_count(st()->files), 4);
        EXPECT_EQ(listbox_selected(st()->files), static_cast<int32_t>(playing - 301));
        EXPECT_EQ(listbox_state(st()->files)->offset, 0);
        EXPECT_EQ(listbox_state(st()->files)->first_index, 0);
        // Back to the folders for the next.
        click(st()->buttons[PLAYER_BACK]);
        refresh();
    }
}

// A folder name wider than the bar's label scrolls round on one line, as
// every other name does, and is never cut short with dots.
TEST_F(PlayerTest, ALongFolderNameScrollsOnOneLine)
{
    const std::string folder(62, 'W');
    fx->sim().set_media_disk({entry{folder, 50, true, {entry{"1.mp3", 401, false, {}}}}});
    open_player();
    play_disk(1);
    push_progress(10, 4, 12, 401);
    refresh();
    ASSERT_FALSE(lv_obj_has_flag(st()->files, LV_OBJ_FLAG_HIDDEN));
    EXPECT_EQ(text(st()->path), folder);
    const lv_font_t *font = lv_obj_get_style_text_font(st()->path, LV_PART_MAIN);
    EXPECT_GT(lv_txt_get_width(folder.c_str(), static_cast<uint32_t>(folder.size()), font, 0, LV_TEXT_FLAG_NONE),
              lv_obj_get_content_width(st()->path))
        << "the name fits: nothing to see";
    EXPECT_EQ(lv_obj_get_content_height(st()->path), lv_font_get_line_height(font)) << "one line";
    for (const std::string &fault : shots_faults(lv_obj_get_parent(st()->path))) ADD_FAILURE() << fault;
    // It moves: what is drawn a while later is another part of the name.
    lv_area_t a;
    lv_obj_get_coords(st()->path, &a);
    const auto pixels = [&] {
        std::vector<uint16_t> v;
        for (lv_coord_t y = a.y1; y <= a.y2; ++y)
            for (lv_coord_t x = a.x1; x <= a.x2; ++x) v.push_back(px(x, y).full);
        return v;
    };
    const std::vector<uint16_t> before = pixels();
    later(1000);
    refresh();
    EXPECT_NE(pixels(), before) << "the name stands still";
}

// The parked tonearm reaches past the disc's box: it is drawn there too,
// not cut at the box's edge.
TEST_F(PlayerTest, TheParkedToneArmIsDrawnWhole)
{
    open_player();
    refresh();
    lv_area_t d;
    lv_obj_get_coords(st()->disc, &d);
    ASSERT_LT(d.x2 + 80, 1280);
    const lv_color_t bg = px(static_cast<lv_coord_t>(d.x2 + 80), static_cast<lv_coord_t>(d.y1 + 4));
    int beyond = 0;
    for (lv_coord_t y = d.y1; y <= d.y2; ++y)
        for (lv_coord_t x = static_cast<lv_coord_t>(d.x2 + 1); x <= d.x2 + 40; ++x) beyond += px(x, y).full != bg.full;
    EXPECT_GT(beyond, 0) << "nothing of the arm right of the disc's box";
}

TEST_F(PlayerTest, TransportControlsSendTheirRequests)
{
    open_player();
    push_status(MEDIA_DEVICE_USB_DISK, MEDIA_SOURCE_PLAYER, 3, 0);
    fx->sim().clear_log();
    const struct {
        lv_obj_t *control;
        bytes request;
    } k_cases[] = {
        {st()->play, item(0, 0xA0)},
        {st()->prev, item(0, 0xA4)},
        {st()->next, item(0, 0xA6)},
        {st()->buttons[PLAYER_REPEAT], item(0, 0xAA)},
    };
    for (const auto &c : k_cases) {
        fx->sim().clear_log();
        click(c.control);
        heard(1);
        EXPECT_EQ(requests(), std::vector<bytes>{c.request});
    }
    // Playing: the same button pauses.
    push_status(MEDIA_DEVICE_USB_DISK, MEDIA_SOURCE_PLAYER, MEDIA_PLAY_PLAYING, 0);
    fx->sim().clear_log();
    click(st()->play);
    heard(1);
    EXPECT_EQ(requests(), std::vector<bytes>{item(0, 0xA1)});

    // Recorder panel: start; the console's recording state turns it to stop.
    ui_pagestack_show(st()->stack, st()->panels[PLAYER_PANEL_RECORDER]);
    fx->sim().clear_log();
    click(st()->rec_button);
    heard(1);
    EXPECT_EQ(requests(), std::vector<bytes>{item(0, 0xE0)});
    push_status(0, MEDIA_SOURCE_RECORDER, MEDIA_PLAY_RECORDING, 0, 0, 2, 9);
    EXPECT_STREQ(button_text(st()->rec_button), "stop");
    EXPECT_EQ(text(st()->rec_time), "02:09");
    push_status(0, MEDIA_SOURCE_RECORDER, MEDIA_PLAY_IDLE, 0);
    EXPECT_STREQ(button_text(st()->rec_button), "start");
    EXPECT_EQ(text(st()->rec_time), "00:00");

    // Bluetooth panel.
    ui_pagestack_show(st()->stack, st()->panels[PLAYER_PANEL_BT]);
    fx->sim().clear_log();
    click(st()->bt_play);
    heard(1);
    EXPECT_EQ(requests(), std::vector<bytes>{item(0, 0xA2)});
    push_status(0, MEDIA_SOURCE_BLUETOOTH, MEDIA_PLAY_PLAYING, 0, 0, 0, 0, 0);
    EXPECT_EQ(text(st()->bt_label), "Connected");
}

TEST_F(PlayerTest, AnotherClientHoldingTheUnitCoversThePage)
{
    open_player();
    EXPECT_TRUE(lv_obj_has_flag(st()->notice, LV_OBJ_FLAG_HIDDEN));
    EXPECT_EQ(param_get(g_edition.media_claim_id), 1) << "the page claims the unit";
    // Lost while shown: the notice at once, buttons dead.
    other_owner();
    EXPECT_FALSE(lv_obj_has_flag(st()->notice, LV_OBJ_FLAG_HIDDEN));
    fx->sim().clear_log();
    transport_click_all();
    fx->run_for(30);
    EXPECT_TRUE(requests().empty());
}

TEST_F(PlayerTest, SourcesFollowTheConsoleUnlessChosenHere)
{
    open_player();
    int n = 0;
    player_source_t *rows = player_sources(&n);
    ASSERT_GE(n, 4);
    // The dropdown's Bluetooth row: its request and panel.
    fx->sim().clear_log();
    lv_dropdown_set_selected(st()->dropdown, 2);
    lv_event_send(st()->dropdown, LV_EVENT_VALUE_CHANGED, nullptr);
    heard(1);
    EXPECT_EQ(requests(), std::vector<bytes>{item(0, 0xC7)});
    EXPECT_EQ(player_get_source(), MEDIA_SOURCE_BLUETOOTH);
    // The console reports the recorder within 3 s: not followed; later it is.
    push_status(0, MEDIA_SOURCE_RECORDER, MEDIA_PLAY_IDLE, 0);
    EXPECT_EQ(player_get_source(), MEDIA_SOURCE_BLUETOOTH);
    lv_tick_inc(3100);
    push_status(0, MEDIA_SOURCE_RECORDER, 3, 0);
    EXPECT_EQ(player_get_source(), MEDIA_SOURCE_RECORDER);
    // Digital inputs: only the coaxial one is followed.
    const bool optical_first = rows[3].type == 0x20A && n == 5;
    push_status(0, 10, optical_first ? 2 : 0, 0);
    EXPECT_EQ(player_get_source(), MEDIA_SOURCE_RECORDER) << "optical input";
    push_status(0, 10, optical_first ? 0 : 2, 0);
    EXPECT_EQ(player_get_source(), optical_first ? 0x00A : 0x20A) << "coaxial input";
}

TEST_F(PlayerTest, RefreshWalksTheDiskAgainAtTheNextReport)
{
    fx->sim().set_media_disk(disk_a());
    open_player();
    play_disk(4);
    ASSERT_EQ(st()->cached_count, 4u);
    fx->sim().clear_log();
    push_status(MEDIA_DEVICE_USB_DISK, MEDIA_SOURCE_PLAYER, MEDIA_PLAY_PLAYING, 4, 1);
    EXPECT_EQ(scanner_requests(), 0) << "the same count after a scan asks nothing";

    click(st()->refresh);
    EXPECT_EQ(listbox_count(st()->folders), 0);
    EXPECT_EQ(st()->cached_count, 0u);
    play_disk(4);
    EXPECT_GT(scanner_requests(), 0);
    EXPECT_EQ(texts(st()->folders), (std::vector<std::string>{"ROOT (1)", "A (2)", "B (1)"}));
}

TEST_F(PlayerTest, EnteringWithoutASourceAsksForOneAndLeavingReleasesTheUnit)
{
    open_player();
    fx->sim().clear_log();
    player_view.on_enter(st()->root);
    heard(1);
    EXPECT_EQ(count_requests(item(0, 0xC7)), 1) << "no disk: Bluetooth";
    push_status(MEDIA_DEVICE_USB_DISK, 0, MEDIA_PLAY_IDLE, 0);
    fx->sim().clear_log();
    player_view.on_enter(st()->root);
    heard(1);
    EXPECT_EQ(count_requests(item(0, 0xA8)), 1) << "a disk: the player";

    // Shown: the claim is renewed; another page: the unit is let go.
    ASSERT_EQ(param_get(g_edition.media_claim_id), 1);
    later(1000);
    EXPECT_EQ(param_get(g_edition.media_claim_id), 1);
    surface_goto_strip(0);
    later(1000);
    EXPECT_EQ(param_get(g_edition.media_claim_id), 0);
}
