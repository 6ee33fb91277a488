// What a finger holds when the console locks the panel: the lock takes the
// press away, and whatever was held lets go and does nothing else when the
// finger lifts: nothing reaches the console, nothing plays, nothing is
// selected, and lists come to rest inside their edges.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/editors/edit_input.h"
#include "views/mixing/player.h"
#include "widgets/chcard.h"
#include "widgets/compactstrip.h"
#include "widgets/eqview.h"
#include "widgets/gategraph.h"
#include "widgets/listbox.h"
#include "widgets/pan.h"
#include "protocol/edition.h"
#include "protocol/media.h"
#include "setting_fixture.h"

namespace {

using entry = console_sim::media_entry_t;

// What a case holds: the object, where the finger lands and how it moves
// on each read, and what is still not at rest ("" when all is).
struct held_t {
    // The object whose PRESSED state is checked after release.
    lv_obj_t *obj = nullptr;
    // The absolute screen point where the finger first lands.
    lv_point_t at{};
    // The step added to the point on each touch read: five reads before the lock and five after
    // it.
    lv_coord_t dx = 0, dy = 0;
    // Called after the finger lifts. Any non-empty text names what is still held or changed.
    std::function<std::string()> unrest;
};

class LostPressTest : public SettingTest {
public:
    std::unique_ptr<link_fixture> fx;

    void SetUp() override
    {
        SettingTest::SetUp();
        fx = link_default_console();
        ASSERT_FALSE(HasFailure());
    }
    // Any media scan the player started is stopped before the link fixture is destroyed.
    void TearDown() override
    {
        media_scan_stop();
        fx.reset();
        SettingTest::TearDown();
    }
    // Lets the link traffic and the LVGL timers run for the same time, then redraws, so both sides
    // agree before anything is checked.
    void settle(uint32_t ms = 60)
    {
        fx->drain(static_cast<int>(ms));
        lv_test_run(ms, 20);
        refresh();
    }
    // fader_knob_area gives the knob's area relative to the fader, so the fader's origin is added.
    // For example, a fader at x1 = 100 with its knob at x 10..30 gives x = 120.
    static lv_point_t knob(lv_obj_t *f)
    {
        lv_area_t ka;
        fader_knob_area(f, &ka);
        return {static_cast<lv_coord_t>(f->coords.x1 + (ka.x1 + ka.x2) / 2),
                static_cast<lv_coord_t>(f->coords.y1 + (ka.y1 + ka.y2) / 2)};
    }
    static std::string dragging(bool d) { return d ? "still dragged" : ""; }

    // The player showing a folder of many files, none of them playing.
    lv_obj_t *player_files()
    {
        // Sixteen file entries, 1.mp3 to 16.mp3, placed under the single folder entry "Live".
        std::vector<entry> files;
        for (uint32_t i = 1; i <= 16; ++i) files.push_back(entry{std::to_string(i) + ".mp3", 300 + i, false, {}});
        fx->sim().set_media_disk({entry{"Live", 40, true, files}});
        surface_goto_media(MEDIA_SOURCE_PLAYER);
        refresh();
        fx->run_for(30);
        player_state_t *st = player_state;
        EXPECT_NE(st, nullptr);
        if (!st) return nullptr;
        // The pushed status reports 16, and the wait of up to 8 s ends when the folder row's
        // second text reads "(16)".
        fx->sim().push_media_status(sim_media_status(MEDIA_DEVICE_USB_DISK, MEDIA_SOURCE_PLAYER, MEDIA_PLAY_IDLE, 16));
        // The scan done: the folder counts all its files.
        EXPECT_TRUE(fx->run_until(
            [&] { return listbox_count(st->folders) > 0 && std::string(listbox_item(st->folders, 0)->second) == "(16)"; }, 8000));
        listbox_select(st->folders, 0);
        // The list's callback is called with row 0, as a tap would call it, so the files list
        // fills.
        listbox_state(st->folders)->cb(st->folders, 0, listbox_item(st->folders, 0));
        settle();
        EXPECT_EQ(listbox_count(st->files), 16);
        EXPECT_FALSE(lv_obj_has_flag(st->files, LV_OBJ_FLAG_HIDDEN));
        return st->files;
    }
    static std::function<std::string()> list_unrest(lv_obj_t *l, int32_t selected)
    {
        return [l, selected] {
            const listbox_t *s = listbox_state(l);
            if (listbox_selected(l) != selected) return "row " + std::to_string(listbox_selected(l)) + " selected";
            if (s->dragging) return std::string("still dragged");
            // The offset must lie in [end, 0]. With visible_h 300, item_h 30 and 16 rows, end =
            // min(0, 300 - 480) = -180. A list that fits has end 0, so its offset must be exactly
            // 0.
            const int32_t end = std::min(0, s->visible_h - s->item_h * s->count);
            if (s->offset > 0 || s->offset < end) return "at " + std::to_string(s->offset) + ", past its edge";
            return std::string();
        };
    }
    // The input editor of input 1 on one of its pages.
    edit_input_state_t *input_editor(int page)
    {
        surface_goto_strip_edit(STRIP_INPUT, 0);
        settle();
        edit_input_state_t *st = edit_input_state;
        EXPECT_NE(st, nullptr);
        if (st) edit_input_show_tab(st, page);
        // The longer settle gives the newly shown tab time to lay out before its points are read.
        settle(200);
        return st;
    }

    held_t overview_fader()
    {
        surface_goto_strip(0);
        settle();
        lv_obj_t *f = card_of(STRIP_INPUT, 0)->fader;
        // The finger starts on the knob's centre and climbs 8 px per read.
        return {f, knob(f), 0, -8, [f] { return dragging(fader_state(f)->dragging); }};
    }
    held_t overview_pan()
    {
        surface_goto_strip(0);
        settle();
        lv_obj_t *p = card_of(STRIP_INPUT, 0)->pan;
        return {p, centre(p), 6, 0, [p] { return dragging(pan_state(p)->dragging); }};
    }
    held_t overview_mute()
    {
        surface_goto_strip(0);
        settle();
        lv_obj_t *m = card_of(STRIP_INPUT, 0)->m;
        // The checked state is recorded when the press starts. A lost press that toggles the mute
        // is then reported as "toggled".
        const bool was = lv_obj_has_state(m, LV_STATE_CHECKED);
        return {m, centre(m), 0, 0,
                [m, was] { return std::string(lv_obj_has_state(m, LV_STATE_CHECKED) != was ? "toggled" : ""); }};
    }
    held_t send_fader()
    {
        surface_goto_strip(0);
        settle();
        click(brief_cont_state->tabs[brief_cont_state->tab_count - 3]); // "FADER": sends on faders
        settle();
        lv_obj_t *f = compactstrip_state(brief_fader_state->sends[0])->fader;
        return {f, knob(f), 0, -8, [f] { return dragging(fader_state(f)->dragging); }};
    }
    held_t eq_point()
    {
        edit_input_state_t *st = input_editor(EDIT_INPUT_EQ);
        if (!st) return {};
        lv_obj_t *v = st->eq.view;
        const eqview_t *s = eqview_state(v);
        const eqview_handle_t *h = s->bands[1];
        // The band's frequency is mapped onto plot_w along a log scale with ends 14 and 24000. For
        // example, with freq 1000 and plot_w 600: ln(71.4)/ln(1714) ≈ 0.573, giving x ≈ 344.
        const double x = s->plot_w * std::log(h->freq / 14.0) / std::log(24000.0 / 14.0);
        // Gain is measured upward from gain_min, and the screen row is inverted below. For
        // example, gain 0 on a -15..15 range with plot_h 300 gives row 150.
        const double row = (h->gain - s->gain_min) * s->plot_h / (s->gain_max - s->gain_min);
        const lv_point_t p = {static_cast<lv_coord_t>(v->coords.x1 + s->plot_x + std::lround(x)),
                              static_cast<lv_coord_t>(v->coords.y1 + s->plot_y + s->plot_h - std::lround(row))};
        return {v, p, 6, -6, [v] {
                    const eqview_t *e = eqview_state(v);
                    return dragging(e->dragged || e->dragging);
                }};
    }
    held_t gate_point()
    {
        edit_input_state_t *st = input_editor(EDIT_INPUT_GATE);
        if (!st) return {};
        lv_obj_t *g = st->gate;
        const gategraph_t *s = gategraph_state(g);
        // pts[2] is relative to the graph, so the graph's origin is added.
        const lv_point_t p = {static_cast<lv_coord_t>(g->coords.x1 + s->pts[2].x),
                              static_cast<lv_coord_t>(g->coords.y1 + s->pts[2].y)};
        return {g, p, 0, 0, [g] { return dragging(gategraph_state(g)->drag_mode != 0); }};
    }
    held_t file_row()
    {
        lv_obj_t *l = player_files();
        if (!l) return {};
        // The currently selected row is captured, so any change of selection after the lost press
        // counts as unrest.
        const lv_point_t p = {centre(l).x, static_cast<lv_coord_t>(l->coords.y1 + 60)}; // the second row
        return {l, p, 0, 0, list_unrest(l, listbox_selected(l))};
    }
    held_t file_list_pulled()
    {
        lv_obj_t *l = player_files();
        if (!l) return {};
        const lv_point_t p = {centre(l).x, static_cast<lv_coord_t>(l->coords.y1 + 30)};
        // The finger lands 30 px below the top and moves down 12 px per read, dragging the list
        // past its top. After the release it must spring back to offset 0 or less.
        return {l, p, 0, 12, list_unrest(l, listbox_selected(l))};
    }
    // The lock arrives as a console change. The wait ends when the lock dialog is shown for a
    // non-zero word and hidden for 0.
    void lock(uint16_t word)
    {
        const uint16_t id = g_edition.panel_lock_id;
        fx->sim().set_value(id, word);
        fx->sim().push_change({{id, word}});
        ASSERT_TRUE(fx->run_until([&] { return dialog_shows_locked() == (word != 0); })) << "lock word " << word;
    }
    // The words the console received, but the player's claim on the media
    // unit, which it renews while shown.
    std::string sent()
    {
        std::string out;
        for (const auto &[id, value] : sim_set_pairs(fx->sim()))
            if (id != g_edition.media_claim_id) out += std::to_string(id) + "=" + std::to_string(value) + " ";
        return out;
    }
    // Play-file requests the media unit received (a file id's high half).
    int play_requests()
    {
        int n = 0;
        // Each media-request frame is read in three-byte groups from byte 3. A group is counted
        // when its third byte is 0xD1.
        for (const sim_frame_t &f : fx->sim().frames_of(PROTO_CMD_MEDIA_REQUEST))
            for (size_t i = 3; i + 2 < f.bytes.size() - 2; i += 3) n += f.bytes[i + 2] == 0xD1;
        return n;
    }
};

struct lost_case_t {
    const char *what;
    // A LostPressTest method that navigates to its screen and returns what to hold.
    held_t (LostPressTest::*hold)();
};

const lost_case_t k_cases[] = {
    {"overview fader", &LostPressTest::overview_fader},
    {"send fader", &LostPressTest::send_fader},
    {"overview pan", &LostPressTest::overview_pan},
    {"EQ point", &LostPressTest::eq_point},
    {"gate point", &LostPressTest::gate_point},
    {"the player's file row", &LostPressTest::file_row},
    {"the player's file list pulled past its top", &LostPressTest::file_list_pulled},
    {"a button", &LostPressTest::overview_mute},
};

} // namespace

TEST_F(LostPressTest, WhatIsHeldWhenTheLockComesLetsGoAndDoesNothingElse)
{
    // Every case starts unlocked; each one unlocks again at its end.
    ASSERT_FALSE(dialog_shows_locked());
    for (const lost_case_t &c : k_cases) {
        SCOPED_TRACE(c.what);
        const held_t h = (this->*c.hold)();
        // A row that finds nothing to hold tests nothing.
        ASSERT_NE(h.obj, nullptr) << c.what << ": nothing to hold";
        refresh();
        // The press and five moves happen before the lock, so a drag is already under way when the
        // lock lands.
        lv_point_t p = h.at;
        touch(p.x, p.y, true);
        for (int i = 0; i < 5; ++i) {
            p = {static_cast<lv_coord_t>(p.x + h.dx), static_cast<lv_coord_t>(p.y + h.dy)};
            touch(p.x, p.y, true);
        }
        fx->drain();
        // Clearing the log after draining leaves only what is sent after the lock to be checked.
        fx->sim().clear_log();

        lock(1);
        for (int i = 0; i < 5; ++i) {
            p = {static_cast<lv_coord_t>(p.x + h.dx), static_cast<lv_coord_t>(p.y + h.dy)};
            touch(p.x, p.y, true);
        }
        touch(p.x, p.y, false);
        // Thirty reads of 50 ms with the finger up let any delayed tap action, such as a file
        // starting to play, happen before the checks.
        for (int i = 0; i < 30; ++i) { // a second and a half: a tapped file would play
            touch(p.x, p.y, false, 50);
            lv_timer_handler();
        }
        settle();
        EXPECT_EQ(sent(), "") << "sent to the console";
        EXPECT_EQ(play_requests(), 0) << "a file played";
        EXPECT_FALSE(lv_obj_has_state(h.obj, LV_STATE_PRESSED));
        EXPECT_EQ(h.unrest(), "");

        // Unlocking here lets the next case press normally, and lock asserts that the dialog has
        // gone.
        lock(0);
        settle();
    }
}
