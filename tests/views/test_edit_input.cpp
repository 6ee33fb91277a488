// The input channel editor on the headless display, linked to the console
// simulator on 127.0.0.1: what each control sends, what each console word
// shows, and the big fader's focus and write guard.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "widgets/button.h"
#include "widgets/chcolor.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "widgets/compgraph.h"
#include "views/editors/edit_common.h"
#include "views/editors/edit_input.h"
#include "protocol/edition.h"
#include "editor_fixture.h"
#include "views/editors/editors.h"
#include "widgets/eqview.h"
#include "widgets/fader.h"
#include "widgets/gategraph.h"
#include "link_fixture.h"
#include "protocol/preset.h"
#include "shell/textentry.h"
#include "widgets/valuebox.h"
#include "views_fixture.h"

namespace {

// Tests the input channel editor against the console simulator over a real link. Table-driven
// cases check the raw word each control writes (both locally and on the console), the text each
// pushed console word produces, and which parameter and fader mode each box gives the big fader.
// Further tests cover the EQ plot, gate and compressor graph drags, stereo pairs, the bank page,
// renaming and name display. Kind numbers differ between the 24- and 32-channel numberings and are
// chosen by kk at run time. The EditInputTest fixture places the editor alone in the root and
// opens input 0. A second, parameterised fixture repeats layout checks in every editor placement.
bool is_32ch() { return edition_is_32ch(); }
// A kind in the build's numbering: the 24-channel number, or the 32-channel one.
int kk(int k24, int k32) { return is_32ch() ? k32 : k24; }
uint16_t in_id(int index, int kind) { return pdesc_param_id(STRIP_INPUT, index, kind); }
bool hidden(lv_obj_t *o) { return lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }
// The text of a value box's value label, as a std::string so it can be compared with ==.
std::string box_value(lv_obj_t *box) { return lv_label_get_text(valuebox_state(box)->value); }

class EditInputTest : public ViewsTest {
protected:
    // Reset in TearDown before the base fixture's teardown, so the link is closed before the views
    // are torn down.
    std::unique_ptr<link_fixture> link;
    edit_input_state_t *st = nullptr;

    void SetUp() override
    {
        ViewsTest::SetUp();
        // The editor alone in the root, as the editor container would show it.
        lv_obj_t *home = lv_obj_get_child(root, 0);
        const view_id_t id = VIEW_EDIT_INPUT;
        lv_obj_t *cont = view_container_create(root, &id, 1);
        lv_obj_set_size(cont, lv_pct(100), lv_pct(100));
        view_host_set_slots(root, &cont, 1);
        lv_obj_del(home);
        link = std::make_unique<link_fixture>();
        // The console answers (and pushes) to the peer it has heard.
        proto_query_param(0);
        ASSERT_TRUE(link->run_until([&] { return link->sim().peer_port() != 0; }));
        open(0);
    }
    void TearDown() override
    {
        link.reset();
        ViewsTest::TearDown();
    }
    void open(int index)
    {
        // The page is rebuilt for each index, so st is re-read from the global state after each
        // show.
        view_show(VIEW_EDIT_INPUT, index);
        st = edit_input_state;
        ASSERT_NE(st, nullptr);
        settle();
    }
    // Waits until the console holds value at id.
    bool console_has(uint16_t id, uint16_t value)
    {
        // Polls the link until the simulator holds the value, giving up at the 2000 limit passed
        // to run_until.
        return link->run_until([&] { return link->sim().value(id) == value; }, 2000);
    }
    // The console pushes a word; the main loop takes it in.
    void console_pushes(uint16_t id, uint16_t value)
    {
        // The assertion waits until the local store has the pushed word, and the settle lets the
        // page repaint from it before the caller reads widgets.
        link->sim().push_change({{id, value}});
        ASSERT_TRUE(link->run_until([&] { return param_get(id) == value; }, 2000)) << "id " << id;
        settle();
    }
    void long_press(lv_obj_t *o)
    {
        // The refresh gives the control its final coordinates before its centre is touched. The
        // press is then held through twelve more pressed touches and released.
        refresh();
        const lv_point_t c = centre(o);
        touch(c.x, c.y, true);
        for (int i = 0; i < 12; ++i) touch(c.x, c.y, true, 100);
        touch(c.x, c.y, false);
    }
    // Send slots are ordered AUX sends first, then FX sends, then the main sends, as the focus
    // test's kind formula shows.
    compactstrip_t *send(int slot) { return compactstrip_state(st->sends.strips[slot]); }
    chstrip_t *fstrip() { return chstrip_state(st->strip); }
};

// ---- user action -> id and raw word on the console ----

enum action_t { CLICK, LONG_PRESS };
// Controls and ids are functions rather than values: each row reopens the page, which replaces st,
// and ids depend on the edition's layout, which is only known at run time.
struct send_case_t {
    const char *name;
    int page;
    lv_obj_t *(*control)(edit_input_state_t *);
    action_t action;
    void (*prepare)(); // stored words before the action (may be null)
    uint16_t (*id)();
    uint16_t raw;
};

// PRE and POS rows show the send flag: PRE on a stored 1000 writes 0x8000 | 1000, and POS on a
// stored 0x8000 | 900 writes 900. The PAN long press writes 100, the same word that unlinking
// gives both pans.
const send_case_t k_send_cases[] = {
    {"PHASE", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return s->phase; }, CLICK, nullptr, [] { return in_id(0, 9); }, 1},
    {"HI-Z on", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return s->hiz; }, CLICK, [] { param_set_local(in_id(0, 0), 6); },
     [] { return in_id(0, 0); }, 7},
    {"48v off", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return s->phantom; }, CLICK, [] { param_set_local(in_id(0, 1), 1); },
     [] { return in_id(0, 1); }, 0},
    {"PAN long press centres", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return s->pan_box; }, LONG_PRESS,
     [] { param_set_local(in_id(0, 11), 30); }, [] { return in_id(0, 11); }, 100},
    {"fader MUTE", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return chstrip_state(s->strip)->mute; }, CLICK,
     [] { param_set_local(in_id(0, 10), 1); }, [] { return in_id(0, 10); }, 0},
    {"fader SOLO", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return chstrip_state(s->strip)->solo; }, CLICK, nullptr,
     [] { return strip_solo_word(STRIP_INPUT, 0); }, LEVEL_UNITY},
    {"AUX 1 PRE", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return compactstrip_state(s->sends.strips[0])->s; }, CLICK,
     [] { param_set_local(in_id(0, 13), 1000); }, [] { return in_id(0, 13); }, 0x8000 | 1000},
    {"AUX 2 POS", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return compactstrip_state(s->sends.strips[1])->m; }, CLICK,
     [] { param_set_local(in_id(0, 14), 0x8000 | 900); }, [] { return in_id(0, 14); }, 900},
    {"BYPASS", EDIT_INPUT_EQ, [](edit_input_state_t *s) { return s->eq.bypass; }, CLICK,
     [] { param_set_local(in_id(0, kk(36, 46)), 1); }, [] { return in_id(0, kk(36, 46)); }, 0},
    {"HP filter type", EDIT_INPUT_EQ, [](edit_input_state_t *s) { return s->eq.hp_filter; }, CLICK,
     [] { param_set_local(in_id(0, kk(38, 48)), 0x08); }, [] { return in_id(0, kk(38, 48)); }, 0x0A},
    {"LP slope", EDIT_INPUT_EQ, [](edit_input_state_t *s) { return s->eq.lp_slope; }, CLICK,
     [] { param_set_local(in_id(0, kk(40, 50)), 0x09); }, [] { return in_id(0, kk(40, 50)); }, 0x15},
    {"gate ON", EDIT_INPUT_GATE, [](edit_input_state_t *s) { return s->gate_on; }, CLICK, nullptr, [] { return in_id(0, 2); }, 1},
    {"compressor ON", EDIT_INPUT_COMP, [](edit_input_state_t *s) { return s->comp_on; }, CLICK, nullptr,
     [] { return in_id(0, kk(29, 39)); }, 1},
    {"DCA 1", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return s->dca[0]; }, CLICK, nullptr,
     [] { return pdesc_param_id(STRIP_DCA, 0, strip_layout().family->dca_member_kind); }, 1},
    {"last mute group", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return s->mute[s->mute_count - 1]; }, CLICK, nullptr,
     [] {
         return pdesc_param_id(STRIP_MUTE_GROUP, strip_layout().family->mute_groups - 1, strip_layout().family->mute_member_kind);
     },
     1},
};

TEST_F(EditInputTest, EachControlSendsItsWord)
{
    for (const send_case_t &c : k_send_cases) {
        SCOPED_TRACE(c.name);
        // Stored words are written before the page opens so that the page starts from them; the
        // page is selected before the control is looked up.
        if (c.prepare) c.prepare();
        open(0);
        edit_input_show_tab(st, c.page);
        lv_obj_t *o = c.control(st);
        ASSERT_NE(o, nullptr);
        if (c.action == CLICK)
            click(o);
        else
            long_press(o);
        // The word must land both in the local store and on the console.
        EXPECT_EQ(param_get(c.id()), c.raw);
        EXPECT_TRUE(console_has(c.id(), c.raw)) << "console holds " << link->sim().value(c.id());
    }
}

// ---- console word -> text shown ----

struct show_case_t {
    const char *name;
    int kind24, kind32;
    uint16_t word;
    lv_obj_t *(*box)(edit_input_state_t *);
    const char *text;
};

// Level words count tenths of a dB from 1200 at 0 dB, so 1200 shows "0.0dB" and 1100 would show
// -10. Compressor gain counts the same way (1250 is 5.0dB). The compressor threshold carries
// 0x8000 beside its tenths (205 is -20.5dB).
const show_case_t k_show_cases[] = {
    {"gain", 8, 8, 30, [](edit_input_state_t *s) { return s->gain; }, "30"},
    {"level", 12, 12, 1200, [](edit_input_state_t *s) { return s->vol; }, "0.0dB"},
    {"level -inf", 12, 12, 0, [](edit_input_state_t *s) { return s->vol; }, "-\xE2\x88\x9E"},
    {"delay", 28, 38, 55, [](edit_input_state_t *s) { return s->delay; }, "5.5ms"},
    {"HP frequency", 39, 49, 1000, [](edit_input_state_t *s) { return s->eq.hp_freq; }, "1kHz"},
    {"LP frequency", 41, 51, 1050, [](edit_input_state_t *s) { return s->eq.lp_freq; }, "1.05kHz"},
    {"band 2 gain", 48, 58, 560, [](edit_input_state_t *s) { return s->eq.gain[1]; }, "6.0dB"},
    {"band 4 Q", 57, 67, 100, [](edit_input_state_t *s) { return s->eq.q[3]; }, "1.00"},
    {"gate threshold", 3, 3, 40, [](edit_input_state_t *s) { return s->gate_thr; }, "-40dB"},
    {"gate decay", 6, 6, 16, [](edit_input_state_t *s) { return s->gate_dec; }, "x16"},
    {"gate hold", 7, 7, 150, [](edit_input_state_t *s) { return s->gate_hold; }, "150mS"},
    {"ratio", 30, 40, 400, [](edit_input_state_t *s) { return s->comp_ratio; }, "1 : 4"},
    {"comp threshold", 33, 43, 0x8000 | 205, [](edit_input_state_t *s) { return s->comp_thr; }, "-20.5dB"},
    {"comp gain", 35, 45, 1250, [](edit_input_state_t *s) { return s->comp_gain; }, "5.0dB"},
};

TEST_F(EditInputTest, ConsoleWordsShowAsTexts)
{
    for (const show_case_t &c : k_show_cases) {
        SCOPED_TRACE(c.name);
        console_pushes(in_id(0, kk(c.kind24, c.kind32)), c.word);
        EXPECT_EQ(box_value(c.box(st)), c.text);
    }
}

TEST_F(EditInputTest, ConsoleSwitchesMoveButtonsAndSends)
{
    console_pushes(in_id(0, 1), 1);
    EXPECT_TRUE(lv_obj_has_state(st->phantom, LV_STATE_CHECKED));
    console_pushes(in_id(0, 10), 0);
    EXPECT_TRUE(lv_obj_has_state(fstrip()->mute, LV_STATE_CHECKED));
    console_pushes(in_id(0, 2), 1);
    EXPECT_STREQ(button_text(st->gate_on), "ON");
    console_pushes(in_id(0, kk(38, 48)), 0x16);
    EXPECT_STREQ(button_text(st->eq.hp_slope), "24dB");
    // Kind 13 + 2 is the AUX 3 send shown in slot 2. A word of 0x8000 | 1200 checks its S button,
    // clears M and puts the fader at 0 dB.
    console_pushes(in_id(0, 13 + 2), 0x8000 | 1200);
    EXPECT_TRUE(lv_obj_has_state(send(2)->s, LV_STATE_CHECKED));
    EXPECT_FALSE(lv_obj_has_state(send(2)->m, LV_STATE_CHECKED));
    EXPECT_NEAR(fader_value(send(2)->fader), 0.0, 0.01);
    // Gate boxes carry a bar of the value's place in its range.
    console_pushes(in_id(0, 3), 40);
    // The gate threshold box keeps its range bar as user data; a word of 40 places it at half
    // width.
    auto *bar = static_cast<lv_obj_t *>(lv_obj_get_user_data(st->gate_thr));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(lv_obj_get_style_width(bar, 0), lv_pct(50));
    // Another input's words change nothing here.
    console_pushes(in_id(1, 8), 44);
    EXPECT_NE(box_value(st->gain), "44");
}

// ---- the big fader ----

TEST_F(EditInputTest, BigFaderWritesTheFocusedParameterAndIsNotMovedByItsOwnEcho)
{
    const uint16_t level = in_id(0, 12);
    param_set_local(level, 1200);
    open(0);
    // On open the big fader is focused on the channel level.
    EXPECT_EQ(st->focus, level);
    // Dragging the knob by 60 lowers the level below 1200, and that write reaches the console.
    drag_knob(st->fader, 60);
    const uint16_t written = param_get(level);
    EXPECT_LT(written, 1200);
    EXPECT_TRUE(console_has(level, written));
    const float at = fader_value(st->fader);
    // A change of another parameter leaves the fader alone; a console change
    // of the focused one moves it.
    console_pushes(in_id(0, 8), 20);
    EXPECT_FLOAT_EQ(fader_value(st->fader), at);
    console_pushes(level, 1100);
    EXPECT_NEAR(fader_value(st->fader), -10.0, 0.01);
    // While the page writes, its own echo does not move the fader.
    st->guard = 1;
    view_notify_param(level);
    st->guard = 0;
    EXPECT_TRUE(edit_fader_follows(st->focus, 0, level));
    EXPECT_FALSE(edit_fader_follows(st->focus, 1, level));
}

struct focus_case_t {
    const char *name;
    int page;
    lv_obj_t *(*box)(edit_input_state_t *);
    int kind24, kind32;
    uint8_t mode;
};

// Each row pairs a box with the fader mode its value type should select: levels use FADER_TABLE_A,
// and plain integer ranges such as pan, attack and compressor gain use FADER_INT.
const focus_case_t k_focus_cases[] = {
    {"VOL", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return s->vol; }, 12, 12, FADER_TABLE_A},
    {"GAIN", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return s->gain; }, 8, 8, FADER_CUSTOM},
    {"PAN", EDIT_INPUT_MAIN, [](edit_input_state_t *s) { return s->pan_box; }, 11, 11, FADER_INT},
    {"HP freq", EDIT_INPUT_EQ, [](edit_input_state_t *s) { return s->eq.hp_freq; }, 39, 49, FADER_CUSTOM},
    {"band 1 Q", EDIT_INPUT_EQ, [](edit_input_state_t *s) { return s->eq.q[0]; }, 45, 55, FADER_CUSTOM},
    {"gate attack", EDIT_INPUT_GATE, [](edit_input_state_t *s) { return s->gate_att; }, 5, 5, FADER_INT},
    {"comp ratio", EDIT_INPUT_COMP, [](edit_input_state_t *s) { return s->comp_ratio; }, 30, 40, FADER_CUSTOM},
    {"comp gain", EDIT_INPUT_COMP, [](edit_input_state_t *s) { return s->comp_gain; }, 35, 45, FADER_INT},
};

TEST_F(EditInputTest, TouchingABoxFocusesItsParameterInTheMatchingFaderMode)
{
    for (const focus_case_t &c : k_focus_cases) {
        SCOPED_TRACE(c.name);
        edit_input_show_tab(st, c.page);
        click(c.box(st));
        EXPECT_EQ(st->focus, in_id(0, kk(c.kind24, c.kind32)));
        EXPECT_EQ(fader_mode(st->fader), c.mode);
    }
    // Every send strip focuses its send, the main right one (the last) too.
    for (int slot = 0; slot < st->sends.count; ++slot) {
        widget_report(st->sends.strips[slot], COMPACTSTRIP_FADER_CLICK);
        // AUX slots map to kind 13 + slot. FX slots start at kk(25, 33) and the main slots at
        // kk(21, 29). With 8 AUX and 2 FX sends in the 24-channel numbering, slot 10 gives kind 21
        // and slot 11 gives 22.
        const int kind = slot < st->aux_count                  ? 13 + slot
                         : slot < st->aux_count + st->fx_count ? kk(25, 33) + slot - st->aux_count
                                                               : kk(21, 29) + slot - st->aux_count - st->fx_count;
        EXPECT_EQ(st->focus, in_id(0, kind)) << "send " << slot;
        EXPECT_EQ(fader_mode(st->fader), FADER_CUSTOM);
    }
    // The loop ends on the main right slot, so that send keeps the focus.
    EXPECT_EQ(st->focus, in_id(0, kk(22, 30)));
    edit_input_show_tab(st, EDIT_INPUT_COMP);
    click(st->comp_gain);
    // The fader then edits that parameter: the compressor gain in tenths.
    drag_knob(st->fader, -80);
    const uint16_t id = in_id(0, kk(35, 45));
    EXPECT_GT(param_get(id), 1200);
    EXPECT_TRUE(console_has(id, param_get(id)));
    // The delay box edits on the tenths table.
    EXPECT_EQ(edit_fader_mode_of(VALUE_TYPE_INPUT_DELAY), EDIT_FADER_FIXED);
    EXPECT_EQ(edit_fader_mode_of(VALUE_TYPE_FADER_LEVEL), EDIT_FADER_TAPER);
}

// Dragging a band's handle writes where it went: its frequency into the
// band's frequency word, its gain into the band's gain word.
TEST_F(EditInputTest, DraggingABandWritesItsFrequencyAndGainWords)
{
    const double start_hz[4] = {100, 500, 2000, 8000};
    for (int b = 0; b < 4; ++b) {
        // Band b's frequency and gain words are four kinds apart for each band. They are stored
        // before the page opens so the handles start at known places.
        param_set_local(in_id(0, kk(43, 53) + 4 * b), pdesc_value_to_raw(VALUE_TYPE_EQ_FREQ, start_hz[b]));
        param_set_local(in_id(0, kk(44, 54) + 4 * b), pdesc_value_to_raw(VALUE_TYPE_EQ_GAIN, 0));
    }
    open(0);
    edit_input_show_tab(st, EDIT_INPUT_EQ);
    lv_test_run(200, 20);
    refresh();
    // Screen point of a frequency and gain in the view's plot.
    auto at = [&](double hz, double db) {
        const eqview_t *v = eqview_state(st->eq.view);
        // The plot's x axis is logarithmic from 14 Hz at x = 0 to 24000 Hz at plot_w. Gain runs
        // linearly with gain_max at the top, so gain_min maps to the plot's bottom row.
        const double x = v->plot_w * std::log(hz / 14.0) / std::log(24000.0 / 14.0);
        const double row = (db - v->gain_min) * v->plot_h / (v->gain_max - v->gain_min);
        return lv_point_t{static_cast<lv_coord_t>(st->eq.view->coords.x1 + v->plot_x + std::lround(x)),
                          static_cast<lv_coord_t>(st->eq.view->coords.y1 + v->plot_y + v->plot_h - std::lround(row))};
    };
    struct Case {
        int band;
        double to_hz, to_db;
    };
    const Case cases[] = {{1, 1500, 6}, {3, 5000, -9}, {0, 60, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE("band " + std::to_string(c.band + 1));
        const uint16_t freq = in_id(0, kk(43, 53) + 4 * c.band), gain = in_id(0, kk(44, 54) + 4 * c.band);
        drag(at(start_hz[c.band], 0), at(c.to_hz, c.to_db));
        const double hz = pdesc_raw_to_value(VALUE_TYPE_EQ_FREQ, param_get(freq)),
                     db = pdesc_raw_to_value(VALUE_TYPE_EQ_GAIN, param_get(gain));
        // The drag lands within 4 % of the target frequency and 0.5 dB of the target gain,
        // allowing for pixel rounding.
        EXPECT_NEAR(hz, c.to_hz, c.to_hz * 0.04);
        EXPECT_NEAR(db, c.to_db, 0.5);
        EXPECT_TRUE(console_has(freq, param_get(freq)));
        EXPECT_TRUE(console_has(gain, param_get(gain)));
        // Timers run between drags so that each drag starts from a settled plot.
        lv_test_run(200, 20);
    }
    // The bands not dragged kept their words.
    EXPECT_EQ(param_get(in_id(0, kk(43, 53) + 4 * 2)), pdesc_value_to_raw(VALUE_TYPE_EQ_FREQ, start_hz[2]));
    EXPECT_EQ(param_get(in_id(0, kk(44, 54) + 4 * 2)), pdesc_value_to_raw(VALUE_TYPE_EQ_GAIN, 0));
}

TEST_F(EditInputTest, RecordBoxWithoutATrackLeavesTheFaderOnTheLevel)
{
    const uint16_t src = is_32ch() ? 2533 : 2783, lvl = is_32ch() ? 2597 : 2815;
    // One source word per record track (32 or 16), all cleared so that input 0 starts routed to no
    // track.
    for (int t = 0; t < (is_32ch() ? 32 : 16); ++t) param_set_local(static_cast<uint16_t>(src + t), 0);
    open(0);
    click(st->rec_in_box);
    EXPECT_EQ(st->focus, in_id(0, 12));
    // Routed to track 3: the box focuses that track's record-in level.
    console_pushes(static_cast<uint16_t>(src + 2), 1);
    EXPECT_STREQ(button_text(st->rec_in_btn), "REC3\nIN");
    click(st->rec_in_box);
    EXPECT_EQ(st->focus, lvl + 2);
    EXPECT_EQ(fader_mode(st->fader), FADER_INT);
}

TEST_F(EditInputTest, EncodersStepOnlyTheirParameters)
{
    const uint16_t gain = in_id(0, 8);
    param_set_local(gain, 10);
    click(st->gain);
    const view_desc_t *d = view_table[VIEW_EDIT_INPUT];
    // With the gain focused, encoder 4 leaves it alone, encoder 3 steps it up by 1 and encoder 0
    // steps it back down.
    d->on_step(st->root, 4, 1);
    EXPECT_EQ(param_get(gain), 10);
    d->on_step(st->root, 3, 1);
    EXPECT_EQ(param_get(gain), 11);
    d->on_step(st->root, 0, -1);
    EXPECT_EQ(param_get(gain), 10);
    EXPECT_TRUE(console_has(gain, 10));
    // Band frequencies answer encoder 4, not 5.
    edit_input_show_tab(st, EDIT_INPUT_EQ);
    click(st->eq.freq[0]);
    const uint16_t f = in_id(0, kk(43, 53));
    param_set_local(f, 1000);
    // For a band frequency the roles shift: encoder 5 does nothing and encoder 4 steps it.
    d->on_step(st->root, 5, 1);
    EXPECT_EQ(param_get(f), 1000);
    d->on_step(st->root, 4, 1);
    EXPECT_GT(param_get(f), 1000);
}

// ---- pages and buttons ----

TEST_F(EditInputTest, PhantomNeedsTheConfirmation)
{
    const uint16_t ph = in_id(0, 1);
    // The first press writes nothing and only shows the confirm page. "No" returns to the main
    // page with phantom still 0, and "yes" writes 1 and also returns.
    click(st->phantom);
    EXPECT_EQ(param_get(ph), 0);
    EXPECT_EQ(ui_pagestack_visible(st->stack), st->pages[EDIT_INPUT_CONFIRM]);
    click(st->confirm_no);
    EXPECT_EQ(param_get(ph), 0);
    EXPECT_EQ(ui_pagestack_visible(st->stack), st->pages[EDIT_INPUT_MAIN]);
    click(st->phantom);
    click(st->confirm_yes);
    EXPECT_TRUE(console_has(ph, 1));
    EXPECT_EQ(ui_pagestack_visible(st->stack), st->pages[EDIT_INPUT_MAIN]);
}

TEST_F(EditInputTest, EqResetRestoresOnlyTheEqualiser)
{
    edit_input_show_tab(st, EDIT_INPUT_EQ);
    const uint16_t band_gain = in_id(0, kk(44, 54)), gate_thr = in_id(0, 3), ratio = in_id(0, kk(30, 40));
    // The gate threshold and compressor ratio are stored next to an EQ gain so that a reset which
    // reached past the equaliser would show.
    param_set_local(band_gain, 620);
    param_set_local(gate_thr, 33);
    param_set_local(ratio, 800);
    click(st->eq.reset);
    EXPECT_EQ(param_get(band_gain), preset_default_value(band_gain));
    EXPECT_EQ(param_get(gate_thr), 33);
    EXPECT_EQ(param_get(ratio), 800);
}

TEST_F(EditInputTest, LinkingAndUnlinkingSetThePans)
{
    // Linking sets the pair's pans to 0 and 200; unlinking brings both back to 100.
    click(st->link_btn);
    EXPECT_TRUE(strip_input_linked(0));
    EXPECT_EQ(param_get(in_id(0, 11)), 0);
    EXPECT_EQ(param_get(in_id(1, 11)), 200);
    settle();
    EXPECT_TRUE(lv_obj_has_state(st->link_btn, LV_STATE_CHECKED));
    click(st->link_btn);
    EXPECT_FALSE(strip_input_linked(0));
    EXPECT_TRUE(console_has(in_id(0, 11), 100));
    EXPECT_TRUE(console_has(in_id(1, 11), 100));
}

TEST_F(EditInputTest, GroupButtonsFollowTheEditionAndTheMemberships)
{
    EXPECT_EQ(st->dca_count, strip_layout().family->dcas);
    EXPECT_EQ(st->mute_count, strip_layout().family->mute_groups);
    EXPECT_EQ(st->mute_count, is_32ch() ? 6 : 4);
    // A membership changed on the console checks the button after the refresh.
    const int pos = strip_position(STRIP_INPUT, 0);
    const uint16_t word = pdesc_param_id(STRIP_MUTE_GROUP, st->mute_count - 1, strip_layout().family->mute_member_kind);
    // Input 0's bit in the last mute group's membership word: word offset pos / 16, bit pos % 16.
    console_pushes(static_cast<uint16_t>(word + pos / 16), static_cast<uint16_t>(1u << (pos % 16)));
    EXPECT_TRUE(lv_obj_has_state(st->mute[st->mute_count - 1], LV_STATE_CHECKED));
}

TEST_F(EditInputTest, AnalyserButtonsOnlyInTheColourRowEditions)
{
    // A null colour_row_enabled pointer counts as false. The RTA and COLOR buttons and the RTA
    // timer exist only when the row is enabled, and stopping the analyser releases the timer.
    const bool row = edition_block.colour_row_enabled && *edition_block.colour_row_enabled;
    EXPECT_EQ(hidden(st->eq.rta), !row);
    EXPECT_EQ(hidden(st->eq.color), !row);
    EXPECT_EQ(st->rta_timer != nullptr, row);
    edit_input_stop_rta();
    EXPECT_EQ(st->rta_timer, nullptr);
}

TEST_F(EditInputTest, LongPressOnTheNameButtonOnlyRenames)
{
    // A long press opens only the text entry, without the colour popup; a plain click afterwards
    // opens the colour popup.
    long_press(st->name_btn);
    EXPECT_TRUE(textentry_is_open());
    EXPECT_EQ(chcolor_popup_panel(), nullptr);
    textentry_cancel();
    click(st->name_btn);
    EXPECT_NE(chcolor_popup_panel(), nullptr);
}

// A rename from the name button or the VOL box reaches the console; an
// empty one sends the strip's default name, as the other editors do.
TEST_F(EditInputTest, RenamingSendsTheTypedOrTheDefaultName)
{
    char nb[STRIP_NAME_SIZE];
    struct Case {
        const char *typed;
        lv_obj_t *(*control)(edit_input_state_t *);
    };
    const Case cases[] = {{"Kick", [](edit_input_state_t *s) { return s->name_btn; }},
                          {"", [](edit_input_state_t *s) { return s->name_btn; }},
                          {"Snare", [](edit_input_state_t *s) { return s->vol; }},
                          {"", [](edit_input_state_t *s) { return s->vol; }}};
    const int pos = strip_position(STRIP_INPUT, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        long_press(c.control(st));
        ASSERT_TRUE(textentry_is_open());
        char shown[64] = {};
        plat_edit_get_text(shown, sizeof shown);
        // The entry starts with strip_name_to's text. An empty entry is replaced by
        // strip_long_name_to's default, which must then reach the console, the name button and the
        // VOL title.
        EXPECT_STREQ(shown, strip_name_to(STRIP_INPUT, 0, nb, sizeof nb));
        retype_and_confirm(c.typed);
        const std::string want = *c.typed ? c.typed : strip_long_name_to(STRIP_INPUT, 0, nb, sizeof nb);
        EXPECT_TRUE(console_named(*link, pos, want));
        EXPECT_EQ(std::string(button_text(st->name_btn)), want);
        EXPECT_EQ(std::string(lv_label_get_text(valuebox_state(st->vol)->title)), want);
        textentry_cancel();
    }
}

// Long names stay inside the channel button, the name button, the VOL box
// and the send strip that show them.
TEST_F(EditInputTest, LongNamesStayInsideTheirBoxes)
{
    const char *input = "Lead Vocal Main Microphone", *bus = "MSTRII MONITOR MIX";
    param_store_strip_name(strip_position(STRIP_INPUT, 0), input, std::strlen(input));
    param_store_strip_name(strip_position(STRIP_OUTPUT, 0), bus, std::strlen(bus));
    open(0);
    lv_test_run(100, 20);
    refresh();
    auto *vol = valuebox_state(st->vol);
    struct Case {
        const char *what;
        lv_obj_t *label, *box;
        const char *text;
    };
    const Case cases[] = {{"channel button", button_label(st->ch_btns[0]), st->ch_btns[0], input},
                          {"name button", button_label(st->name_btn), st->name_btn, input},
                          {"VOL title", vol->title, st->vol, input},
                          {"AUX 1 send", button_label(send(0)->name), send(0)->name, bus},
                          {"AUX 1 POS", button_label(send(0)->m), send(0)->m, "POS"},
                          {"main right PRE", button_label(send(st->sends.count - 1)->s), send(st->sends.count - 1)->s, "PRE"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.label, nullptr);
        EXPECT_STREQ(lv_label_get_text(c.label), c.text);
        EXPECT_TRUE(text_fits(c.label, c.box));
    }
}

// ---- the bank page ----

TEST_F(EditInputTest, BankStripsOfTheLastInputLayerAreFoundByPosition)
{
    // The last input that a layer shows, and the layer's last strip.
    int last = 0, t = 0, i = 0, end_type = 0, end_index = 0;
    // The last input index shown on any layer, followed by the last entry of that input's layer.
    // The bank lookup must cover strips up to the end of that layer.
    for (int l = 0; l < strip_layer_count(); ++l)
        for (int e = 0; strip_layer_entry(l, e, &t, &i); ++e)
            if (t == STRIP_INPUT) last = i;
    const int layer = strip_layer_of_position(strip_position(STRIP_INPUT, last));
    for (int e = 0; strip_layer_entry(layer, e, &t, &i); ++e) end_type = t, end_index = i;
    open(last);
    click(st->fader_btn);
    EXPECT_EQ(ui_pagestack_visible(st->stack), st->pages[EDIT_INPUT_BANK]);
    const int pos = strip_position(STRIP_INPUT, last);
    const int b = edit_input_bank_of(pos);
    ASSERT_GE(b, 0);
    // Its on word reaches its strip, at positions up to the edition's last.
    console_pushes(pdesc_param_id(STRIP_INPUT, last, pdesc_numbering().kind_on), 0);
    // An on word of 0 shows as a checked mute on that input's bank strip.
    EXPECT_TRUE(lv_obj_has_state(chstrip_state(st->faders.strips[b])->mute, LV_STATE_CHECKED));
    EXPECT_GE(edit_input_bank_of(strip_position(end_type, end_index)), 0);
    // Out-of-range positions (-1, the family's position count, 255) all give -1.
    EXPECT_EQ(edit_input_bank_of(-1), -1);
    EXPECT_EQ(edit_input_bank_of(strip_layout().family->positions), -1);
    EXPECT_EQ(edit_input_bank_of(255), -1);
    // Moving a bank fader writes that strip's level.
    drag_knob(chstrip_state(st->faders.strips[b])->fader, 50);
    const uint16_t level = pdesc_param_id(STRIP_INPUT, last, pdesc_numbering().kind_fader);
    EXPECT_TRUE(console_has(level, param_get(level)));
    click(st->parameters);
    EXPECT_NE(ui_pagestack_visible(st->stack), st->pages[EDIT_INPUT_BANK]);
}

// ---- stereo pairs ----

TEST_F(EditInputTest, PairLeftShowsPartnerSendsAndItsSendModes)
{
    const strip_pair_t &pair = strip_layout().pairs[0];
    const int left = pair.left;
    // Send mode word 0 is stored before opening, which leaves both L and R checked on the AUX
    // sends.
    param_set_local(pair.mode_word, 0);
    open(left);
    // A pair's left input hides phantom, gain and link, shows the right meter and selects no
    // channel button. Only AUX sends have L/R buttons, so the first FX slot has none or hides
    // them.
    EXPECT_TRUE(hidden(st->phantom));
    EXPECT_TRUE(hidden(st->gain));
    EXPECT_TRUE(hidden(st->link_btn));
    EXPECT_FALSE(hidden(st->meter_right));
    EXPECT_EQ(ui_btngroup_selected(st->ch_group), nullptr);
    ASSERT_NE(send(0)->l, nullptr);
    EXPECT_FALSE(hidden(send(0)->lr));
    EXPECT_TRUE(send(st->aux_count)->l == nullptr || hidden(send(st->aux_count)->lr));
    EXPECT_TRUE(lv_obj_has_state(send(0)->l, LV_STATE_CHECKED));
    EXPECT_TRUE(lv_obj_has_state(send(0)->r, LV_STATE_CHECKED));

    // The main right send shows the partner's word, not its own.
    const int main_r = kk(22, 30), main_slot = st->sends.count - 1;
    // The main right send shows the partner's word: 1000 gives -20 dB, and pushing the left
    // input's own word, 1100, leaves it at -20.
    console_pushes(in_id(left + 1, main_r), 1000);
    EXPECT_NEAR(fader_value(send(main_slot)->fader), -20.0, 0.01);
    console_pushes(in_id(left, main_r), 1100);
    EXPECT_NEAR(fader_value(send(main_slot)->fader), -20.0, 0.01);

    // L off: the AUX 1 send follows the right input (mode 2).
    click(send(0)->l);
    EXPECT_EQ(strip_stereo_send_mode(left, 0), 2);
    EXPECT_TRUE(console_has(pair.mode_word, param_get(pair.mode_word)));
    console_pushes(in_id(left + 1, 13), 900);
    EXPECT_NEAR(fader_value(send(0)->fader), -30.0, 0.01);
}

// The main right send of a pair's left input is the partner's word (the
// store keeps it there): the big fader shows it, an encoder steps from it
// and a drag keeps its flag bits.
TEST_F(EditInputTest, PairLeftsMainRightSendWorksOnThePartnersWord)
{
    const int left = strip_layout().pairs[0].left, main_r = kk(22, 30);
    const uint16_t own = in_id(left, main_r), partner = in_id(left + 1, main_r);
    open(left);
    console_pushes(own, 1100);
    console_pushes(partner, pdesc_level_set_on(1000));
    // The focus id stays the left input's own word, but the fader reads from the partner (1000
    // gives -20). The encoder step and the drag both write the partner, and the drag keeps its on
    // flag.
    widget_report(st->sends.strips[st->sends.count - 1], COMPACTSTRIP_FADER_CLICK);
    EXPECT_EQ(st->focus, own);
    EXPECT_NEAR(fader_value(st->fader), -20.0, 0.01);
    const uint16_t stepped = param_step_value(partner, 1, 0);
    view_table[VIEW_EDIT_INPUT]->on_step(st->root, 0, 1);
    EXPECT_EQ(param_get(partner), stepped);
    drag_knob(st->fader, -40);
    EXPECT_NE(param_get(partner), stepped);
    EXPECT_TRUE(pdesc_level_on(param_get(partner)));
    EXPECT_TRUE(console_has(partner, param_get(partner)));
}

// ---- graphs ----

TEST_F(EditInputTest, GateGraphDragWritesThresholdAttackHoldAndDecay)
{
    edit_input_show_tab(st, EDIT_INPUT_GATE);
    gategraph_set_threshold(st->gate, -30);
    gategraph_set_attack(st->gate, 10);
    gategraph_set_hold(st->gate, 120);
    gategraph_set_release(st->gate, 80);
    lv_event_send(st->gate, LV_EVENT_VALUE_CHANGED, nullptr);
    // A threshold of -30 is written as 30, and an attack of 10 as 10.
    EXPECT_TRUE(console_has(in_id(0, 3), 30));
    EXPECT_TRUE(console_has(in_id(0, 5), 10));
    // Hold in 50 ms steps into the hold word; release as the nearest decay factor.
    EXPECT_TRUE(console_has(in_id(0, 7), 100));
    EXPECT_TRUE(console_has(in_id(0, 6), 8));

    edit_input_show_tab(st, EDIT_INPUT_COMP);
    compgraph_set_threshold(st->comp, -20);
    compgraph_set_ratio(st->comp, 4);
    lv_event_send(st->comp, LV_EVENT_VALUE_CHANGED, nullptr);
    // A compressor threshold of -20 becomes 0x8000 | 200 (the flag and tenths), and a ratio of 4
    // becomes 400, which shows as "1 : 4".
    EXPECT_TRUE(console_has(in_id(0, kk(33, 43)), 0x8000 | 200));
    EXPECT_TRUE(console_has(in_id(0, kk(30, 40)), 400));
}

// ---- names and the control under the hand ----

TEST_F(EditInputTest, NamesFollowTheStripNames)
{
    char nb[STRIP_NAME_SIZE];
    const int pos = strip_position(STRIP_INPUT, 0);
    view_table[VIEW_EDIT_INPUT]->on_name_changed(st->root, static_cast<uint8_t>(pos), "KICK");
    EXPECT_STREQ(lv_label_get_text(valuebox_state(st->vol)->title), "KICK");
    EXPECT_STREQ(button_text(st->name_btn), "KICK");
    EXPECT_STREQ(button_text(st->ch_btns[0]), "KICK");
    // An empty name restores the strip's long default name on the name button.
    view_table[VIEW_EDIT_INPUT]->on_name_changed(st->root, static_cast<uint8_t>(pos), "");
    EXPECT_STREQ(button_text(st->name_btn), strip_long_name_to(STRIP_INPUT, 0, nb, sizeof nb));
    // A bus name reaches its send strip.
    view_table[VIEW_EDIT_INPUT]->on_name_changed(st->root, static_cast<uint8_t>(strip_position(STRIP_OUTPUT, 1)), "MON2");
    EXPECT_STREQ(button_text(send(1)->name), "MON2");
}

TEST_F(EditInputTest, ASendFaderUnderTheFingerIgnoresTheConsole)
{
    refresh();
    // Slot 3 is the AUX 4 send, kind 13 + 3 = 16, the word pushed below.
    lv_obj_t *f = send(3)->fader;
    lv_area_t ka;
    fader_knob_area(f, &ka);
    const lv_point_t k = {static_cast<lv_coord_t>(f->coords.x1 + (ka.x1 + ka.x2) / 2),
                          static_cast<lv_coord_t>(f->coords.y1 + (ka.y1 + ka.y2) / 2)};
    touch(k.x, k.y, true);
    for (int i = 1; i <= 4; ++i) touch(k.x, static_cast<lv_coord_t>(k.y - 10 * i), true);
    const float held = fader_value(f);
    // While the finger holds the knob, a pushed 1150 leaves the fader where the drag put it. After
    // the release a push of 1100 moves it to -10 dB.
    console_pushes(in_id(0, 16), 1150);
    EXPECT_FLOAT_EQ(fader_value(f), held);
    touch(k.x, static_cast<lv_coord_t>(k.y - 40), false);
    console_pushes(in_id(0, 16), 1100);
    EXPECT_NEAR(fader_value(f), -10.0, 0.01);
}

TEST(StripSoloWord, MainRightLightsFromItsOwnWord)
{
    const int ml = strip_main_left_index(), mr = strip_main_right_index();
    const int solo = pdesc_numbering().kind_solo;
    EXPECT_EQ(strip_solo_word(STRIP_OUTPUT, ml), pdesc_param_id(STRIP_OUTPUT, ml, solo));
    // The main right output's solo word is one past its own solo id. Other strips use their own
    // id, and mute groups have no solo word.
    EXPECT_EQ(strip_solo_word(STRIP_OUTPUT, mr), pdesc_param_id(STRIP_OUTPUT, mr, solo) + 1);
    EXPECT_EQ(strip_solo_word(STRIP_OUTPUT, 0), pdesc_param_id(STRIP_OUTPUT, 0, solo));
    EXPECT_EQ(strip_solo_word(STRIP_INPUT, 3), pdesc_param_id(STRIP_INPUT, 3, solo));
    EXPECT_EQ(strip_solo_word(STRIP_MUTE_GROUP, 0), pdesc_invalid_id());
}

} // namespace

namespace {

class EditInputPlaced : public EditorTest, public ::testing::WithParamInterface<editor_place_t> {
protected:
    edit_input_state_t *st = nullptr;
    void open_input(int index)
    {
        open_at(GetParam(), VIEW_EDIT_INPUT, STRIP_INPUT, index);
        st = edit_input_state;
        ASSERT_NE(st, nullptr);
    }
    // Another input in the same place.
    void show_input(int index)
    {
        // In the alone placements the container switches view directly; in the other placements
        // the editor is reached through the surface.
        if (GetParam() == editor_place_t::alone || GetParam() == editor_place_t::alone_font)
            view_container_switch(cont, VIEW_EDIT_INPUT, index);
        else
            surface_goto_strip_edit(STRIP_INPUT, index);
        settle();
        refresh();
        st = edit_input_state;
    }
};

} // namespace

// BYPASS, RESET and, where the edition has them, RTA and COLOR: whole and
// in reach beside the equaliser.
TEST_P(EditInputPlaced, EqButtonsWholeAndInReach)
{
    open_input(0);
    click(st->thumb_eq);
    settle();
    ASSERT_EQ(ui_pagestack_visible(st->stack), st->eq.page);
    for (lv_obj_t *b : {st->eq.bypass, st->eq.reset, st->eq.rta, st->eq.color}) {
        if (hidden(b)) continue;
        EXPECT_TRUE(whole_in_reach(b)) << '"' << text_of(b) << '"';
    }
}

// A fixed pair's left input: each AUX send's L and R buttons lie whole in
// their strip and show their letters whole.
TEST_P(EditInputPlaced, PairSendModeButtonsWhole)
{
    open_input(strip_layout().pairs[0].left);
    int shown = 0;
    for (int i = 0; i < st->sends.count; ++i) {
        compactstrip_t *s = compactstrip_state(st->sends.strips[i]);
        // Only visible send strips that have L/R buttons shown are checked; their count must equal
        // the family's AUX count.
        if (hidden(st->sends.strips[i]) || !s->l || hidden(s->lr)) continue;
        ++shown;
        for (lv_obj_t *b : {s->l, s->r}) {
            SCOPED_TRACE(testing::Message() << "send " << i << " " << text_of(b));
            EXPECT_TRUE(whole_in_reach(b));
            EXPECT_TRUE(text_fits(button_label(b), b));
        }
    }
    EXPECT_EQ(shown, strip_layout().family->aux);
}

// The record row's INPUT box names the input as "MIC/LINE" and its short
// name: the widest of them shows whole or scrolls inside the box.
TEST_P(EditInputPlaced, RecordInputNameFits)
{
    open_input(0);
    const lv_obj_t *value = valuebox_state(st->rec_play_box)->value;
    const lv_font_t *font = lv_obj_get_style_text_font(value, 0);
    std::string widest;
    int index = 0;
    lv_coord_t most = -1;
    char nb[STRIP_NAME_SIZE];
    for (int i = 0; i < strip_layout().family->inputs; ++i) {
        const std::string t = std::string("MIC/LINE ") + strip_short_name_to(STRIP_INPUT, i, nb, sizeof nb);
        const lv_coord_t w = lv_txt_get_width(t.c_str(), static_cast<uint32_t>(t.size()), font, 0, LV_TEXT_FLAG_NONE);
        // The input whose "MIC/LINE" plus short name is widest in the box's font is the one that
        // is shown and measured.
        if (w > most) most = w, widest = t, index = i;
    }
    show_input(index);
    ASSERT_EQ(st->index, index);
    EXPECT_EQ(text_of(st->rec_play_box), widest);
    EXPECT_TRUE(text_fits(valuebox_state(st->rec_play_box)->value, st->rec_play_box));
}

INSTANTIATE_TEST_SUITE_P(Places, EditInputPlaced, ::testing::ValuesIn(k_editor_places), place_test_name);
