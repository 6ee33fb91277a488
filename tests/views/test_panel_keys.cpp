// The 32-channel panels' channel keys. As the editors take them: the kind a
// key aims at puts its control into the big fader's focus on the page that
// holds it, or only shows the equaliser page; other kinds change nothing.
// And every key pushed by the console simulator as a panel event onto the
// real screens: the overview with a strip marked and each channel editor.
#include <string>
#include <utility>
#include <vector>

#include "views/editors/edit_input.h"
#include "views/editors/edit_pages.h"
#include "editor_fixture.h"
#include "views/editors/editors.h"
#include "views/mixing/mixing.h"

namespace {

class PanelKeys : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (!g_edition.panel_nav_keys) GTEST_SKIP() << "no channel keys on this panel";
    }
    static lv_obj_t *shown_page(lv_obj_t *stack) { return ui_pagestack_visible(stack); }
};

constexpr uint16_t k_no_focus = 0xFFFF;

} // namespace

// The id the big fader edits after each key's kind.
TEST_F(PanelKeys, InputEditorFocusesTheAimedControl)
{
    open(VIEW_EDIT_INPUT, 2);
    edit_input_state_t *st = edit_input_state;
    ASSERT_NE(st, nullptr);
    for (int kind : {8, 11, 49, 51, 53, 65, 43, 40}) {
        edit_input_on_panel_key(kind);
        EXPECT_EQ(st->focus, pdesc_param_id(STRIP_INPUT, 2, kind)) << "kind " << kind;
    }
    edit_input_show_tab(st, EDIT_INPUT_MAIN);
    edit_input_on_panel_key(46);
    EXPECT_EQ(shown_page(st->stack), st->pages[EDIT_INPUT_EQ]);
    // A kind no key aims at changes nothing.
    const uint16_t before = st->focus;
    edit_input_on_panel_key(12);
    EXPECT_EQ(st->focus, before);
}

TEST_F(PanelKeys, OutputEditorShowsThePageAndFocuses)
{
    open(VIEW_EDIT_OUTPUT, 1);
    edit_output_state_t *st = edit_output_state;
    ASSERT_NE(st, nullptr);
    struct row_t {
        int kind;
        bool dynamics; // else the equaliser page
    } const rows[] = {{79, true}, {80, true}, {81, true}, {82, true}, {90, false}, {92, false}, {94, false}, {118, false}};
    for (const row_t &r : rows) {
        edit_output_on_panel_key(r.kind);
        EXPECT_EQ(shown_page(st->stack), r.dynamics ? st->comp_page : st->eq.page) << "kind " << r.kind;
        EXPECT_EQ(st->focus, pdesc_param_id(STRIP_OUTPUT, 1, r.kind)) << "kind " << r.kind;
    }
    // 78 (the compressor switch) and 87 (the equaliser switch): the page only.
    edit_output_on_panel_key(78);
    EXPECT_EQ(shown_page(st->stack), st->comp_page);
    edit_output_on_panel_key(87);
    EXPECT_EQ(shown_page(st->stack), st->eq.page);
    const uint16_t before = st->focus;
    edit_output_on_panel_key(-1);
    EXPECT_EQ(st->focus, before);
}

TEST_F(PanelKeys, EffectEditorShowsTheEqualiserAndFocuses)
{
    open(VIEW_EDIT_EFX, 0);
    edit_efx_state_t *st = edit_efx_state;
    ASSERT_NE(st, nullptr);
    for (int kind : {206, 208, 210, 214, 218, 222}) {
        edit_efx_on_panel_key(kind);
        EXPECT_EQ(shown_page(st->stack), st->eq.page) << "kind " << kind;
        EXPECT_EQ(st->focus, pdesc_param_id(STRIP_FX, 0, kind)) << "kind " << kind;
    }
    const uint16_t before = st->focus;
    edit_efx_on_panel_key(-1);
    EXPECT_EQ(st->focus, before);
    EXPECT_NE(before, k_no_focus);
}

namespace {

enum shown_t { OVERVIEW, INPUT_ED, FX_ED, OUTPUT_ED };
constexpr int k_none = -1;

// The home tree as start-up makes it, linked to a simulator holding the
// default image.
class PanelNav : public ViewsTest {
protected:
    std::unique_ptr<link_fixture> fx;

    void SetUp() override
    {
        ViewsTest::SetUp();
        if (!g_edition.panel_nav_keys) GTEST_SKIP() << "no channel keys on this panel";
        surface_leds_reset();
        fx = link_default_console();
        ASSERT_FALSE(HasFailure());
        EXPECT_TRUE(fx->drain());
    }
    void TearDown() override
    {
        fx.reset();
        ViewsTest::TearDown();
    }
    void start(shown_t where, int type, int index)
    {
        if (where == OVERVIEW)
            surface_goto_strip(strip_position(type, index));
        else
            surface_goto_strip_edit(type, index);
        refresh();
        EXPECT_TRUE(fx->drain());
    }
    // The key as the console reports it; returns once the interface has
    // answered the panel event.
    void key(uint16_t code)
    {
        const size_t echoes = fx->sim().frames_of(PROTO_CMD_SURFACE_EVENT).size();
        fx->sim().push_panel({{g_edition.panel_key_id, code}});
        ASSERT_TRUE(fx->run_until([&] { return fx->sim().frames_of(PROTO_CMD_SURFACE_EVENT).size() > echoes; }));
        refresh();
        EXPECT_TRUE(fx->drain());
    }
    static shown_t shown()
    {
        if (surface_on_edit_input()) return INPUT_ED;
        if (surface_on_edit_efx()) return FX_ED;
        if (surface_on_edit_output()) return OUTPUT_ED;
        EXPECT_NE(brief_channel_state, nullptr) << "neither an editor nor the overview is shown";
        return OVERVIEW;
    }
    // The id the shown editor's big fader edits; 0 on the overview.
    static uint16_t focus()
    {
        switch (shown()) {
        case INPUT_ED:
            return edit_input_state->focus;
        case FX_ED:
            return edit_efx_state->focus;
        case OUTPUT_ED:
            return edit_output_state->focus;
        default:
            return 0;
        }
    }
    // The shown editor's equaliser page is up.
    static bool eq_page_shown()
    {
        switch (shown()) {
        case INPUT_ED:
            return ui_pagestack_visible(edit_input_state->stack) == edit_input_state->pages[EDIT_INPUT_EQ];
        case FX_ED:
            return ui_pagestack_visible(edit_efx_state->stack) == edit_efx_state->eq.page;
        case OUTPUT_ED:
            return ui_pagestack_visible(edit_output_state->stack) == edit_output_state->eq.page;
        default:
            return false;
        }
    }
    // (id, value) pairs the console received for a strip's own settings,
    // after the first `skip` set frames (opening an editor also writes the
    // console's selected-channel words).
    std::vector<std::pair<uint16_t, uint16_t>> strip_sets(int type, int index, size_t skip) const
    {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        const std::vector<sim_frame_t> frames = fx->sim().frames_of(PROTO_CMD_SET);
        for (size_t n = skip; n < frames.size(); ++n) {
            const std::vector<uint16_t> w = frames[n].words();
            for (size_t i = 0; i + 1 < w.size(); i += 2)
                if (strip_of_id(w[i], type, index)) out.emplace_back(w[i], w[i + 1]);
        }
        return out;
    }
    static bool strip_of_id(uint16_t id, int type, int index)
    {
        for (int kind = 0; kind < 256; ++kind)
            if (pdesc_param_id(type, index, kind) == id) return true;
        return false;
    }
    size_t set_frames() const { return fx->sim().frames_of(PROTO_CMD_SET).size(); }
    static int first_stereo_input()
    {
        for (int i = 0; strip_exists(STRIP_INPUT, i); ++i)
            if (strip_is_stereo_left(STRIP_INPUT, i)) return i;
        return -1;
    }
};

} // namespace

// Keys 78..93 but 82, from where they are pressed: the screen then shown,
// the kind its big fader edits (k_none: left as it was), whether the
// equaliser page is up, and the kind switched on the console (k_none:
// nothing of the strip written). Input 3 stays marked on the overview: a
// key with no target in the shown editor goes to it.
// One test per screen the keys are pressed on, so each stays short.
class PanelNavFrom : public PanelNav, public ::testing::WithParamInterface<shown_t> {};

TEST_P(PanelNavFrom, EveryKeyReachesTheShownStripsControl)
{
    struct row_t {
        shown_t from;
        uint16_t code;
        shown_t to;
        int focus, toggled;
        bool eq_page;
    } const rows[] = {
        {OVERVIEW, 78, INPUT_ED, 8, k_none, false},    {OVERVIEW, 79, INPUT_ED, 49, k_none, false},
        {OVERVIEW, 80, INPUT_ED, 51, k_none, false},   {OVERVIEW, 81, INPUT_ED, 11, k_none, false},
        {OVERVIEW, 83, INPUT_ED, k_none, 46, true},    {OVERVIEW, 84, INPUT_ED, 53, k_none, false},
        {OVERVIEW, 85, INPUT_ED, 57, k_none, false},   {OVERVIEW, 86, INPUT_ED, 61, k_none, false},
        {OVERVIEW, 87, INPUT_ED, 65, k_none, false},   {OVERVIEW, 88, OVERVIEW, k_none, 39, false},
        {OVERVIEW, 89, OVERVIEW, k_none, 2, false},    {OVERVIEW, 90, INPUT_ED, 43, k_none, false},
        {OVERVIEW, 91, INPUT_ED, 40, k_none, false},   {OVERVIEW, 92, INPUT_ED, 41, k_none, false},
        {OVERVIEW, 93, INPUT_ED, 42, k_none, false},   {INPUT_ED, 78, INPUT_ED, 8, k_none, false},
        {INPUT_ED, 79, INPUT_ED, 49, k_none, false},   {INPUT_ED, 80, INPUT_ED, 51, k_none, false},
        {INPUT_ED, 81, INPUT_ED, 11, k_none, false},   {INPUT_ED, 83, INPUT_ED, k_none, 46, true},
        {INPUT_ED, 84, INPUT_ED, 53, k_none, false},   {INPUT_ED, 85, INPUT_ED, 57, k_none, false},
        {INPUT_ED, 86, INPUT_ED, 61, k_none, false},   {INPUT_ED, 87, INPUT_ED, 65, k_none, false},
        {INPUT_ED, 88, INPUT_ED, k_none, 39, false},   {INPUT_ED, 89, INPUT_ED, k_none, 2, false},
        {INPUT_ED, 90, INPUT_ED, 43, k_none, false},   {INPUT_ED, 91, INPUT_ED, 40, k_none, false},
        {INPUT_ED, 92, INPUT_ED, 41, k_none, false},   {INPUT_ED, 93, INPUT_ED, 42, k_none, false},
        {FX_ED, 78, FX_ED, k_none, k_none, false},     {FX_ED, 79, FX_ED, 206, k_none, true},
        {FX_ED, 80, FX_ED, 208, k_none, true},         {FX_ED, 81, INPUT_ED, 11, k_none, false},
        {FX_ED, 83, FX_ED, k_none, 203, true},         {FX_ED, 84, FX_ED, 210, k_none, true},
        {FX_ED, 85, FX_ED, 214, k_none, true},         {FX_ED, 86, FX_ED, 218, k_none, true},
        {FX_ED, 87, FX_ED, 222, k_none, true},         {FX_ED, 88, FX_ED, k_none, k_none, false},
        {FX_ED, 89, FX_ED, k_none, k_none, false},     {FX_ED, 90, INPUT_ED, 43, k_none, false},
        {FX_ED, 91, INPUT_ED, 40, k_none, false},      {FX_ED, 92, INPUT_ED, 41, k_none, false},
        {FX_ED, 93, INPUT_ED, 42, k_none, false},      {OUTPUT_ED, 78, OUTPUT_ED, k_none, k_none, false},
        {OUTPUT_ED, 79, OUTPUT_ED, 90, k_none, true},  {OUTPUT_ED, 80, OUTPUT_ED, 92, k_none, true},
        {OUTPUT_ED, 81, INPUT_ED, 11, k_none, false},  {OUTPUT_ED, 83, OUTPUT_ED, k_none, 87, true},
        {OUTPUT_ED, 84, OUTPUT_ED, 94, k_none, true},  {OUTPUT_ED, 85, OUTPUT_ED, 98, k_none, true},
        {OUTPUT_ED, 86, OUTPUT_ED, 102, k_none, true}, {OUTPUT_ED, 87, OUTPUT_ED, 106, k_none, true},
        {OUTPUT_ED, 88, OUTPUT_ED, k_none, 78, false}, {OUTPUT_ED, 89, OUTPUT_ED, k_none, k_none, false},
        {OUTPUT_ED, 90, OUTPUT_ED, 82, k_none, false}, {OUTPUT_ED, 91, OUTPUT_ED, 79, k_none, false},
        {OUTPUT_ED, 92, OUTPUT_ED, 80, k_none, false}, {OUTPUT_ED, 93, OUTPUT_ED, 81, k_none, false},
    };
    const std::pair<int, int> strip_of[] = {{STRIP_INPUT, 3}, {STRIP_INPUT, 3}, {STRIP_FX, 1}, {STRIP_OUTPUT, 2}};
    const char *names[] = {"overview", "input editor", "FX editor", "output editor"};
    for (const row_t &r : rows) {
        if (r.from != GetParam()) continue;
        start(OVERVIEW, STRIP_INPUT, 3); // marks it; a fresh editor each time
        start(r.from, strip_of[r.from].first, strip_of[r.from].second);
        const auto [type, index] = strip_of[r.to];
        const uint16_t focus_before = focus();
        const size_t frames_before = set_frames();
        key(r.code);
        const std::string where = std::string(names[r.from]) + ", key " + std::to_string(r.code);
        ASSERT_EQ(shown(), r.to) << where;
        if (r.focus != k_none) {
            EXPECT_EQ(focus(), pdesc_param_id(type, index, r.focus)) << where;
        } else if (r.to == r.from) {
            EXPECT_EQ(focus(), focus_before) << where;
        }
        if (r.to != OVERVIEW) {
            if (r.eq_page) {
                EXPECT_TRUE(eq_page_shown()) << where;
            }
            int t = 0, x = 0;
            ASSERT_TRUE(surface_current_edit_strip(&t, &x));
            EXPECT_EQ(std::make_pair(t, x), std::make_pair(type, index)) << where;
        }
        const auto written = strip_sets(type, index, frames_before);
        if (r.toggled == k_none) {
            EXPECT_TRUE(written.empty()) << where;
        } else {
            const uint16_t id = pdesc_param_id(type, index, r.toggled);
            const uint16_t want = preset_default_value(id) == 0 ? 1 : 0;
            EXPECT_EQ(written, (std::vector<std::pair<uint16_t, uint16_t>>{{id, want}})) << where;
            EXPECT_TRUE(fx->run_until([&] { return fx->sim().value(id) == want; })) << where;
            param_set(id, preset_default_value(id)); // back for the next row
            EXPECT_TRUE(fx->drain());
        }
    }
}

std::string screen_name(const ::testing::TestParamInfo<shown_t> &info)
{
    static const char *const names[] = {"Overview", "InputEditor", "FxEditor", "OutputEditor"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelNavFrom, ::testing::Values(OVERVIEW, INPUT_ED, FX_ED, OUTPUT_ED), screen_name);

// Key 82 stores the defaults of the shown strip's equaliser section.
TEST_F(PanelNav, EqualiserResetKeyStoresTheDefaults)
{
    struct row_t {
        shown_t from;
        int type, index, first, last;
    } const rows[] = {
        {OVERVIEW, STRIP_INPUT, 5, 46, 71},
        {INPUT_ED, STRIP_INPUT, 6, 46, 71},
        {FX_ED, STRIP_FX, 2, 203, 228},
        {OUTPUT_ED, STRIP_OUTPUT, 3, 87, 120},
    };
    for (const row_t &r : rows) {
        const uint16_t first = pdesc_param_id(r.type, r.index, r.first), last = pdesc_param_id(r.type, r.index, r.last);
        for (uint16_t id = first; id <= last; ++id) param_set_local(id, static_cast<uint16_t>(preset_default_value(id) + 1));
        start(r.from, r.type, r.index);
        key(82);
        EXPECT_EQ(shown(), r.from);
        for (uint16_t id = first; id <= last; ++id) {
            EXPECT_EQ(param_get(id), preset_default_value(id)) << "id " << id;
            EXPECT_TRUE(fx->run_until([&] { return fx->sim().value(id) == preset_default_value(id); })) << "id " << id;
        }
    }
}

// Key 77 asks before switching a mono input's phantom power on, on the
// overview and in the input editor; a stereo pair's input is left alone.
TEST_F(PanelNav, PhantomKeyAsksThenSwitches)
{
    const uint16_t id = pdesc_param_id(STRIP_INPUT, 4, 1);
    start(OVERVIEW, STRIP_INPUT, 4);
    key(77);
    ASSERT_EQ(shown(), OVERVIEW);
    ASSERT_FALSE(lv_obj_has_flag(page()->confirm, LV_OBJ_FLAG_HIDDEN));
    click(page()->confirm_yes);
    EXPECT_TRUE(fx->run_until([&] { return fx->sim().value(id) == 1; }));

    start(INPUT_ED, STRIP_INPUT, 4);
    key(77); // on: off at once
    EXPECT_TRUE(fx->run_until([&] { return fx->sim().value(id) == 0; }));
    key(77);
    EXPECT_EQ(ui_pagestack_visible(edit_input_state->stack), edit_input_state->pages[EDIT_INPUT_CONFIRM]);
    click(edit_input_state->confirm_yes);
    EXPECT_TRUE(fx->run_until([&] { return fx->sim().value(id) == 1; }));

    const int stereo = first_stereo_input();
    ASSERT_GE(stereo, 0);
    const uint16_t stereo_id = pdesc_param_id(STRIP_INPUT, stereo, 1);
    for (shown_t from : {OVERVIEW, INPUT_ED}) {
        start(from, STRIP_INPUT, stereo);
        const size_t frames_before = set_frames();
        key(77);
        key(78);
        EXPECT_EQ(shown(), from);
        EXPECT_TRUE(strip_sets(STRIP_INPUT, stereo, frames_before).empty());
        if (from == OVERVIEW) {
            EXPECT_TRUE(lv_obj_has_flag(page()->confirm, LV_OBJ_FLAG_HIDDEN));
        } else {
            EXPECT_NE(ui_pagestack_visible(edit_input_state->stack), edit_input_state->pages[EDIT_INPUT_CONFIRM]);
        }
        EXPECT_EQ(param_get(stereo_id), 0);
    }
}

// On the DCA layer no channel card is on screen: entering it writes nothing,
// and the channel keys act on no strip of the layer left behind.
TEST_F(PanelNav, KeysOnTheDcaLayerActOnNoHiddenStrip)
{
    start(OVERVIEW, STRIP_INPUT, 3);
    const uint16_t eq_first = pdesc_param_id(STRIP_INPUT, 3, 46);
    for (uint16_t id = eq_first; id <= pdesc_param_id(STRIP_INPUT, 3, 71); ++id)
        param_set_local(id, static_cast<uint16_t>(preset_default_value(id) + 1));
    const size_t frames_before = set_frames();
    pick_tab(strip_layer_count() - 1);
    fx->run_for(30);
    ASSERT_FALSE(lv_obj_has_flag(page()->dca_row, LV_OBJ_FLAG_HIDDEN));
    EXPECT_TRUE(lv_obj_has_flag(page()->sendsel, LV_OBJ_FLAG_HIDDEN));
    EXPECT_EQ(set_frames(), frames_before) << "entering the layer wrote to the console";
    int type = 0, index = 0;
    EXPECT_FALSE(surface_current_edit_strip(&type, &index)) << "strip " << type << "/" << index;
    for (uint16_t code : {82, 83, 88, 89, 79}) {
        key(code);
        EXPECT_EQ(shown(), OVERVIEW) << "key " << code;
        EXPECT_EQ(set_frames(), frames_before) << "key " << code;
    }
    EXPECT_EQ(param_get(eq_first), preset_default_value(eq_first) + 1);
}
