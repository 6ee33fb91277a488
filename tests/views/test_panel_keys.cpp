// The 32-channel panels' channel keys as the editors take them: the kind a
// key aims at puts its control into the big fader's focus on the page that
// holds it, or only shows the equaliser page; other kinds change nothing.
#include "edit_input.h"
#include "edit_pages.h"
#include "editor_fixture.h"
#include "editors.h"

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
    open(6, 2);
    edit_input_state_t *st = edit_input_state;
    ASSERT_NE(st, nullptr);
    for (int kind : {8, 11, 49, 51, 53, 65, 43, 40}) {
        edit_input_on_panel_key(kind);
        EXPECT_EQ(st->focused, pdesc_param_id(STRIP_INPUT, 2, kind)) << "kind " << kind;
    }
    edit_input_show_tab(st, EDIT_INPUT_MAIN);
    edit_input_on_panel_key(46);
    EXPECT_EQ(shown_page(st->stack), st->pages[EDIT_INPUT_EQ]);
    // A kind no key aims at changes nothing.
    const uint16_t before = st->focused;
    edit_input_on_panel_key(12);
    EXPECT_EQ(st->focused, before);
}

TEST_F(PanelKeys, OutputEditorShowsThePageAndFocuses)
{
    open(8, 1);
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
    open(7, 0);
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
