// The DCA page: what each control writes (id and raw word) and what pushed
// words show.
#include <cstring>
#include <string>

#include "widgets/button.h"
#include "widgets/chstrip.h"
#include "views/editors/edit_dca.h"
#include "protocol/edition.h"
#include "editor_fixture.h"
#include "views/editors/editors.h"
#include "plat.h"
#include "shell/textentry.h"
#include "views_fixture.h"

namespace {

// Tests the DCA edit page. They check that each control on it (ON buttons, member buttons, and the
// FADER page's OFF button and fader) marks its parameter for writing with the expected raw word,
// and that words pushed from the console repaint the ON buttons, strip values, member buttons and
// names. Selectors switch the edited DCA, while a long press only opens the rename entry. The
// DcaPageTest fixture reads the page through the global edit_dca_state, which open() refills by
// jumping to a DCA strip's edit page. Membership is kept as consecutive 16-bit words with one bit
// per strip position, so helpers map a position to its word and bit.
bool is_32ch() { return edition_is_32ch(); }
// Kind numbers of the DCA on, level and first membership word; in each pair the 32-channel number
// is 18 above the 24-channel one.
int k_on() { return is_32ch() ? 235 : 217; }
int k_level() { return is_32ch() ? 236 : 218; }
int k_member() { return is_32ch() ? 239 : 221; }
uint16_t dca_id(int d, int kind) { return pdesc_param_id(STRIP_DCA, d, kind); }

bool checked(lv_obj_t *o) { return lv_obj_has_state(o, LV_STATE_CHECKED); }
// Valid only while edit_dca_state points at a built page, and only for d below its dca_count.
chstrip_t *strip(int d) { return chstrip_state(edit_dca_state->strips[d]); }

class DcaPageTest : public ViewsTest {
protected:
    // st() and strip() see the page of DCA d only after this jump; the refresh lets the new
    // widgets lay out before tests click them.
    void open(int d)
    {
        surface_goto_strip_edit(STRIP_DCA, d);
        refresh();
    }
    edit_dca_state_t *st() { return edit_dca_state; }
    // Each member button carries its strip as user data packed as type << 8 | index, so STRIP_FX
    // index 1 is matched as (STRIP_FX << 8) | 1. When no button matches, a failure is recorded and
    // nullptr returned, so callers that dereference should assert first.
    lv_obj_t *member(int type, int index)
    {
        for (int i = 0; i < st()->member_count; ++i)
            if (reinterpret_cast<intptr_t>(lv_obj_get_user_data(st()->members[i])) == (type << 8 | index))
                return st()->members[i];
        ADD_FAILURE() << "no member button for " << type << "/" << index;
        return nullptr;
    }
    // The membership word and bit of a strip position.
    static uint16_t member_id(int d, int pos) { return dca_id(d, k_member() + pos / 16); }
    // Position 20, for example, lands in the second word (20 / 16 = 1) as bit 1 << 4 = 0x0010.
    static uint16_t member_bit(int pos) { return static_cast<uint16_t>(1u << (pos % 16)); }
    // The strip OFF buttons and faders are reached through the FADER tab; the refresh lays the
    // strips out before they are clicked or read.
    void show_fader_page()
    {
        click(st()->fader_tab);
        refresh();
    }
};

// Gives -1 when the layout has no stereo pairs; callers assert on that before use.
int first_pair()
{
    const strip_layout_t &l = strip_layout();
    return l.pair_count ? l.pairs[0].left : -1;
}

} // namespace

// Table-driven check: every row starts from a clean store holding one stored word, reopens DCA 1,
// performs its action and expects that word marked for writing with the new raw value.
TEST_F(DcaPageTest, ControlsWriteTheirWords)
{
    open(1);
    ASSERT_NE(st(), nullptr);
    const int n = st()->dca_count;
    EXPECT_EQ(n, strip_layout().family->dcas);
    EXPECT_EQ(edit_dca_current_index(), 1);
    const int pos3 = strip_position(STRIP_INPUT, 3);
    const int fx1 = strip_position(STRIP_FX, 1);
    enum action_t { CLICK_ON, CLICK_MEMBER_IN3, CLICK_MEMBER_FX1, STRIP_OFF, STRIP_FADER_MINUS_10 };
    struct row_t {
        const char *control;
        action_t action;
        int dca;
        uint16_t id, stored, want;
    };
    // ON rows cover both directions (0 to 1 and 1 to 0). Member rows start from 0, so the expected
    // word is exactly that position's bit. The fader row starts at LEVEL_UNITY so that a move to
    // -10 is a visible change.
    const row_t rows[] = {
        {"ON of the last DCA, off", CLICK_ON, n - 1, dca_id(n - 1, k_on()), 0, 1},
        {"ON of the last DCA, on", CLICK_ON, n - 1, dca_id(n - 1, k_on()), 1, 0},
        {"member CH4", CLICK_MEMBER_IN3, 1, member_id(1, pos3), 0, member_bit(pos3)},
        {"member FX2", CLICK_MEMBER_FX1, 1, member_id(1, fx1), 0, member_bit(fx1)},
        {"FADER strip OFF", STRIP_OFF, 0, dca_id(0, k_on()), 1, 0},
        {"FADER strip fader", STRIP_FADER_MINUS_10, n - 1, dca_id(n - 1, k_level()), LEVEL_UNITY,
         pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, -10.0)},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.control);
        // The reset comes before the stored word so no earlier row leaks into this one, and the
        // page is reopened after it so it reads the word being tested.
        param_store_reset();
        param_set_local(r.id, r.stored);
        open(1);
        switch (r.action) {
        case CLICK_ON:
            // The ON buttons are pressed from the PARAM page, so that tab is selected first.
            click(st()->param_tab);
            click(st()->ons[r.dca]);
            EXPECT_STREQ(button_text(st()->ons[r.dca]), r.want ? "ON" : "OFF");
            break;
        case CLICK_MEMBER_IN3:
            click(member(STRIP_INPUT, 3));
            break;
        case CLICK_MEMBER_FX1:
            click(member(STRIP_FX, 1));
            break;
        case STRIP_OFF:
            show_fader_page();
            click(strip(r.dca)->off);
            break;
        case STRIP_FADER_MINUS_10:
            show_fader_page();
            fader_set_value(strip(r.dca)->fader, -10.0f);
            // The value-changed event is sent by hand so that the page's fader handler runs with
            // the value just set.
            lv_event_send(strip(r.dca)->fader, LV_EVENT_VALUE_CHANGED, nullptr);
            break;
        }
        EXPECT_TRUE(param_write_marked(r.id));
        EXPECT_EQ(param_get(r.id), r.want);
    }
}

// Both the selected DCA and its neighbour get 0x1234 in all four membership words. Only the
// selected one should end at 0, which proves the clear is limited to the open DCA. Every member
// button must then show unchecked.
TEST_F(DcaPageTest, ClearEmptiesOnlyTheSelectedDcasFourWords)
{
    const int last = strip_layout().family->dcas - 1;
    for (int d = last - 1; d <= last; ++d)
        for (int w = 0; w < 4; ++w) param_set_local(dca_id(d, k_member() + w), 0x1234);
    open(last);
    click(st()->clear);
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(param_get(dca_id(last, k_member() + w)), 0) << w;
        EXPECT_EQ(param_get(dca_id(last - 1, k_member() + w)), 0x1234) << w;
    }
    for (int i = 0; i < st()->member_count; ++i) EXPECT_FALSE(checked(st()->members[i]));
}

// One member button stands for a whole stereo pair: pressing it sets membership for inputs pair
// and pair + 1 together, and a second press clears both.
TEST_F(DcaPageTest, AStereoMemberSetsBothInputs)
{
    const int pair = first_pair();
    ASSERT_GE(pair, 0);
    open(0);
    lv_obj_t *b = member(STRIP_INPUT, pair);
    ASSERT_NE(b, nullptr);
    // The member list can place the pair's button out of view, so it is scrolled in before the
    // click.
    lv_obj_scroll_to_view_recursive(b, LV_ANIM_OFF);
    click(b);
    EXPECT_TRUE(strip_dca_member(0, strip_position(STRIP_INPUT, pair)));
    EXPECT_TRUE(strip_dca_member(0, strip_position(STRIP_INPUT, pair + 1)));
    click(b);
    EXPECT_FALSE(strip_dca_member(0, strip_position(STRIP_INPUT, pair)));
    EXPECT_FALSE(strip_dca_member(0, strip_position(STRIP_INPUT, pair + 1)));
}

TEST_F(DcaPageTest, PushedWordsShow)
{
    char tb[PDESC_TEXT_SIZE];
    open(0);
    const int last = st()->dca_count - 1;
    // On word: the ON button and the strip's OFF button.
    console_sets(dca_id(last, k_on()), 1);
    // Console ON words repaint from a timer, so the clock is moved 60 ms and the timers run before
    // the buttons are read.
    lv_tick_inc(60);
    lv_timer_handler();
    EXPECT_STREQ(button_text(st()->ons[last]), "ON");
    EXPECT_TRUE(checked(st()->ons[last]));
    EXPECT_STREQ(button_text(strip(last)->off), "ON");
    console_sets(dca_id(last, k_on()), 0);
    lv_tick_inc(60);
    lv_timer_handler();
    EXPECT_STREQ(button_text(st()->ons[last]), "OFF");
    EXPECT_FALSE(checked(strip(last)->off));
    // A level moves its strip at once, on the PARAM page too.
    console_sets(dca_id(last, k_level()), 1000);
    EXPECT_STREQ(lv_label_get_text(strip(last)->value),
                 widget_level_text_to(static_cast<float>(pdesc_raw_to_value(VALUE_TYPE_FADER_LEVEL, 1000)), tb, sizeof tb));
    EXPECT_NEAR(fader_value(strip(last)->fader), pdesc_raw_to_value(VALUE_TYPE_FADER_LEVEL, 1000), 0.05);
    // Membership from the console repaints within 50 ms.
    const int pos = strip_position(STRIP_OUTPUT, 2);
    console_sets(member_id(0, pos), member_bit(pos));
    lv_obj_t *aux3 = member(STRIP_OUTPUT, 2);
    // Before the 60 ms tick the button is still unchecked; after it the button is checked and the
    // page's repaint timer has been released.
    EXPECT_FALSE(checked(aux3));
    lv_tick_inc(60);
    lv_timer_handler();
    EXPECT_TRUE(checked(aux3));
    EXPECT_EQ(st()->repaint_timer, nullptr);
    // Names: an empty one brings the default back.
    lv_obj_t *obj = nullptr;
    // Renames reach the page through the current view's on_name_changed, called with the DCA's
    // strip position.
    const view_desc_t *home = view_current(&obj);
    const uint8_t dpos = strip_position(STRIP_DCA, last);
    home->on_name_changed(obj, dpos, "Drums");
    EXPECT_STREQ(button_text(st()->selectors[last]), "Drums");
    EXPECT_STREQ(lv_label_get_text(strip(last)->name), "Drums");
    home->on_name_changed(obj, dpos, "");
    // With an empty name the selector falls back to "DCA" plus the one-based number, so for last =
    // 3 it reads "DCA4".
    EXPECT_EQ(std::string(button_text(st()->selectors[last])), "DCA" + std::to_string(last + 1));
}

TEST_F(DcaPageTest, SelectorsOpenTheirDcaAndALongPressOnlyRenames)
{
    open(0);
    // Clicking selector 1 switches the page to DCA 1, checks that selector and moves the editor
    // container to DCA 1's strip position.
    click(st()->selectors[1]);
    EXPECT_EQ(edit_dca_current_index(), 1);
    EXPECT_TRUE(checked(st()->selectors[1]));
    EXPECT_EQ(edit_cont_state->position, strip_position(STRIP_DCA, 1));
    // Held long enough for a long press, then released.
    refresh();
    lv_area_t a;
    lv_obj_get_coords(st()->selectors[0], &a);
    const lv_coord_t x = static_cast<lv_coord_t>((a.x1 + a.x2) / 2), y = static_cast<lv_coord_t>((a.y1 + a.y2) / 2);
    // The press is held through ten more pressed touches before the release, which is long enough
    // for a long press on selector 0.
    touch(x, y, true);
    for (int i = 0; i < 10; ++i) touch(x, y, true, 100);
    touch(x, y, false);
    ASSERT_TRUE(textentry_is_open());
    // The release that ends a long press must not act as a click, so DCA 1 stays the edited one.
    EXPECT_EQ(edit_dca_current_index(), 1) << "the release opened DCA 1's neighbour";
    // End followed by 40 backspaces clears any previous text of up to 40 characters before the new
    // name is typed.
    plat_edit_input_key(LV_KEY_END, false);
    for (int i = 0; i < 40; ++i) plat_edit_input_key(LV_KEY_BACKSPACE, false);
    plat_edit_input_text("Vox");
    plat_edit_input_key(LV_KEY_ENTER, false);
    EXPECT_STREQ(param_strip_name_slot(strip_position(STRIP_DCA, 0)), "Vox");
    EXPECT_STREQ(button_text(st()->selectors[0]), "Vox");
    // Renaming selector 0 leaves the selection alone: selector 1 stays checked.
    EXPECT_FALSE(checked(st()->selectors[0]));
    EXPECT_TRUE(checked(st()->selectors[1]));

    // A name of more than 31 bytes shows what is stored: whole characters.
    lv_event_send(st()->selectors[0], LV_EVENT_LONG_PRESSED, nullptr);
    ASSERT_TRUE(textentry_is_open());
    plat_edit_input_key(LV_KEY_END, false);
    for (int i = 0; i < 40; ++i) plat_edit_input_key(LV_KEY_BACKSPACE, false);
    // 29 single bytes plus a three-byte character make 32 bytes, over the 31-byte limit. The
    // character is dropped whole, so the stored name, the selector and the strip name all keep
    // only the 29 'd's.
    plat_edit_input_text((std::string(29, 'd') + "\xE4\xB8\xAD").c_str());
    plat_edit_input_key(LV_KEY_ENTER, false);
    const std::string kept(29, 'd');
    EXPECT_EQ(std::string(param_strip_name_slot(strip_position(STRIP_DCA, 0))), kept);
    EXPECT_EQ(std::string(button_text(st()->selectors[0])), kept);
    EXPECT_EQ(std::string(lv_label_get_text(strip(0)->name)), kept);
    textentry_cancel();
}

// Long names stay inside the member buttons and the selectors.
TEST_F(DcaPageTest, LongNamesStayInsideTheirButtons)
{
    const char *name = "Backing Vocals Left", *dca = "All Drums Group";
    param_store_strip_name(strip_position(STRIP_INPUT, 0), name, std::strlen(name));
    param_store_strip_name(strip_position(STRIP_DCA, 0), dca, std::strlen(dca));
    open(0);
    // on_enter is called again after the names are stored, and the timers are run, so that the
    // buttons show the long names at their laid-out sizes before text_fits measures them.
    view_table[VIEW_EDIT_DCA]->on_enter(nullptr);
    lv_test_run(100, 20);
    refresh();
    lv_obj_t *m = member(STRIP_INPUT, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(button_text(m), name);
    EXPECT_TRUE(text_fits(button_label(m), m));
    EXPECT_STREQ(button_text(st()->selectors[0]), dca);
    EXPECT_TRUE(text_fits(button_label(st()->selectors[0]), st()->selectors[0]));
}
