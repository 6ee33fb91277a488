// The sends-on-faders page: level pages, the bus picked, what each control
// writes (id and raw word) and what pushed words show.
#include <string>
#include <vector>

#include "widgets/button.h"
#include "widgets/chcolor.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "protocol/edition.h"
#include "views_fixture.h"

namespace {

bool is_32ch() { return edition_is_32ch(); }
// Returns a kind index that pdesc_param_id takes with an input strip; for example in_aux(2) is 15,
// the kind used below for input sends to the third AUX.
int in_aux(int a) { return 13 + a; }
// The base depends on the edition: in_fx(0) is 33 on a 32-channel edition and 25 otherwise, so the
// same test table fits both layouts.
int in_fx(int f) { return (is_32ch() ? 33 : 25) + f; }
// Like in_fx, the offset moves with the edition; fx_aux(1) is 184 on a 32-channel edition, 174
// otherwise.
int fx_aux(int a) { return (is_32ch() ? 183 : 173) + a; }

compactstrip_t *cs(lv_obj_t *o) { return compactstrip_state(o); }
bool checked(lv_obj_t *o) { return o && lv_obj_has_state(o, LV_STATE_CHECKED); }
bool hidden(lv_obj_t *o) { return lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }

// The first input of a stereo pair below the digital one, else the digital pair.
int pair_left()
{
    // Scans inputs in index order and takes the first existing left half of a stereo pair; callers
    // assert the result is not -1.
    for (int i = 0; i < strip_layout().family->inputs; ++i)
        if (strip_exists(STRIP_INPUT, i) && strip_is_stereo_left(STRIP_INPUT, i)) return i;
    return -1;
}

class FaderPageTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        // The fader page is the third tab counted from the end of the brief container's tabs; the
        // tests then read its state through st() and assert it is not null first.
        click(brief_cont_state->tabs[brief_cont_state->tab_count - 3]);
        refresh();
    }
    brief_fader_state_t *st() { return brief_fader_state; }
    void pick_aux(int a)
    {
        click(st()->aux_btns[a]);
        refresh();
    }
    void pick_fx(int f)
    {
        click(st()->fx_btns[f]);
        refresh();
    }
    lv_obj_t *send_strip(int type, int index)
    {
        for (int i = 0; i < st()->send_count; ++i) {
            // Each send strip carries a word with the source type in bits 16-23 and the source
            // index in bits 24-31; a zero word matches nothing, so a word of 0x05020000 matches
            // type 2, index 5.
            const uint32_t w = brief_fader_word(st()->sends[i]);
            if (w && ((w >> 16) & 0xFF) == static_cast<uint32_t>(type) && (w >> 24) == static_cast<uint32_t>(index)) {
                // The rows scroll sideways when they hold more than fits.
                refresh();
                // Scrolling the strip into view puts it within the row on screen, so later clicks
                // and coordinate checks see it where the user would.
                lv_obj_scroll_to_view(st()->sends[i], LV_ANIM_OFF);
                return st()->sends[i];
            }
        }
        ADD_FAILURE() << "no send strip for " << type << "/" << index;
        return nullptr;
    }
    lv_obj_t *level_strip(int type, int index)
    {
        const int pos = strip_position(type, index);
        // level_map is indexed by strip position and holds an index into levels; 0xFF marks a
        // position with no level strip, and positions at or past map_size fail the same way.
        if (pos < st()->map_size && st()->level_map[pos] != 0xFF) return st()->levels[st()->level_map[pos]];
        ADD_FAILURE() << "no level strip for " << type << "/" << index;
        return nullptr;
    }
    int visible_sends()
    {
        int n = 0;
        // Send strips stay allocated for every source; a bus hides those that do not feed it, so
        // only the unhidden ones count.
        for (int i = 0; i < st()->send_count; ++i) n += !hidden(st()->sends[i]);
        return n;
    }
    // Moves a strip's fader to a level and reports it as the user's move.
    void move_fader(lv_obj_t *strip, float db)
    {
        fader_set_value(cs(strip)->fader, db);
        // Setting the value and then sending VALUE_CHANGED makes the page's change handler run as
        // it would for a drag.
        lv_event_send(cs(strip)->fader, LV_EVENT_VALUE_CHANGED, nullptr);
    }
};

} // namespace

TEST_F(FaderPageTest, ToggleSwitchesLevelPagesAndReturnsToTheLastOne)
{
    ASSERT_NE(st(), nullptr);
    EXPECT_EQ(ui_pagestack_visible(st()->stack), st()->page1);
    // While page1 shows, the toggle reads "CH1-CH" followed by the visible input count; on page2
    // it reads "STEREO-FX-AUX" followed by the visible AUX count.
    EXPECT_EQ(std::string(button_text(st()->toggle)), "CH1-CH" + std::to_string(strip_visible_input_count()));
    click(st()->toggle);
    EXPECT_EQ(ui_pagestack_visible(st()->stack), st()->page2);
    EXPECT_EQ(std::string(button_text(st()->toggle)), "STEREO-FX-AUX" + std::to_string(strip_visible_aux_count()));
    pick_aux(0);
    EXPECT_EQ(ui_pagestack_visible(st()->stack), st()->send_page);
    click(st()->toggle);
    EXPECT_EQ(ui_pagestack_visible(st()->stack), st()->page2) << "the level page shown last returns";
    click(st()->toggle);
    EXPECT_EQ(ui_pagestack_visible(st()->stack), st()->page1);
    // The meter bridge hangs under this page while it is shown.
    EXPECT_EQ(lv_obj_get_parent(meterbridge_get()), st()->bridge_holder);
    EXPECT_TRUE(surface_on_overview());
}

TEST_F(FaderPageTest, ABusShowsEverySourceOnceWithLrOnlyForStereoInputsToAnAux)
{
    char nb[STRIP_NAME_SIZE];
    ASSERT_NE(st(), nullptr);
    const auto *fam = strip_layout().family;
    int inputs = 0;
    // The right half of a stereo pair shares its left half's strip, so it is left out of the
    // source count.
    for (int i = 0; i < fam->inputs; ++i) inputs += strip_exists(STRIP_INPUT, i) && !strip_is_stereo_right(STRIP_INPUT, i);
    if (std::string(g_edition.model_name) == "SELVAN20E") {
        EXPECT_EQ(inputs, 19); // 16 mono, CH17/18, CH19/20, DIGI
    }
    pick_aux(1);
    // An AUX shows one strip for each input source plus one for each FX return; an FX bus drops
    // the FX returns.
    EXPECT_EQ(visible_sends(), inputs + fam->fx);
    for (int i = 0; i < fam->inputs; ++i) {
        if (!strip_exists(STRIP_INPUT, i) || strip_is_stereo_right(STRIP_INPUT, i)) continue;
        lv_obj_t *s = send_strip(STRIP_INPUT, i);
        if (!s) continue;
        EXPECT_STREQ(button_text(cs(s)->name), strip_name_to(STRIP_INPUT, i, nb, sizeof nb));
        // The L/R buttons show only on the left half of a stereo pair, and only while an AUX is
        // picked; on an FX bus every strip hides them.
        EXPECT_EQ(hidden(cs(s)->lr), !strip_is_stereo_left(STRIP_INPUT, i)) << i;
    }
    EXPECT_NE(send_strip(STRIP_FX, fam->fx - 1), nullptr);
    pick_fx(fam->fx - 1);
    EXPECT_EQ(visible_sends(), inputs);
    for (int i = 0; i < st()->send_count; ++i) EXPECT_TRUE(hidden(cs(st()->sends[i])->lr));
}

// Every source's strip of a bus is whole on screen: none waits beyond the
// row's edge, none is cut in half.
TEST_F(FaderPageTest, EverySendStripOfABusFitsItsRow)
{
    pick_aux(0);
    refresh();
    for (int i = 0; i < st()->send_count; ++i) {
        lv_obj_t *s = st()->sends[i];
        if (hidden(s)) continue;
        lv_obj_t *row = lv_obj_get_parent(s);
        SCOPED_TRACE(testing::Message() << "strip " << i);
        EXPECT_GE(s->coords.x1, row->coords.x1);
        EXPECT_LE(s->coords.x2, row->coords.x2);
        EXPECT_LE(s->coords.x2, 1279);
        // A row scrolled to zero means the strips fit without scrolling; the width floor keeps
        // strips from being squeezed to nothing.
        EXPECT_EQ(lv_obj_get_scroll_x(row), 0);
        EXPECT_GT(lv_obj_get_width(s), 40);
        // "POS" and "PRE" whole; a long name scrolls inside its button.
        for (lv_obj_t *b : {cs(s)->m, cs(s)->s}) {
            lv_obj_t *label = lv_obj_get_child(b, 0);
            lv_point_t size;
            // Measured with unlimited width and no wrapping, size.x is the text's full one-line
            // width, which must fit inside its button.
            lv_txt_get_size(&size, lv_label_get_text(label), lv_obj_get_style_text_font(label, LV_PART_MAIN), 0, 0, LV_COORD_MAX,
                            LV_TEXT_FLAG_NONE);
            EXPECT_LE(size.x, lv_obj_get_width(b)) << lv_label_get_text(label);
        }
        EXPECT_EQ(lv_obj_get_scroll_right(cs(s)->name), 0);
    }
}

// Each user action on a send strip: the id written and its raw word.
TEST_F(FaderPageTest, SendControlsWriteTheSourcesOwnWord)
{
    ASSERT_NE(st(), nullptr);
    const int a = strip_layout().family->aux - 1, f = strip_layout().family->fx - 1;
    enum action_t { POS, PRE, FADER_MINUS_10, FADER_SAME };
    struct row_t {
        const char *what;
        int dest_type, dest;
        int type, index, kind;
        action_t action;
        uint16_t stored;
        bool writes;
        uint16_t want;
    };
    // The raw level for -10 dB; the rows combine it with the high flag bits they expect to be
    // kept.
    const uint16_t minus10 = pdesc_value_to_raw(VALUE_TYPE_SEND_LEVEL, -10.0);
    // Traced for one row: a stored word of 0xC000|1000 under POS drops bit 15 and keeps bit 14,
    // giving 0x4000|1000. A row with writes false expects the word to stay as stored and no write
    // to be marked, because the result equals what the store already holds.
    const row_t rows[] = {
        {"PRE sets bit 15", STRIP_OUTPUT, a, STRIP_INPUT, 0, in_aux(a), PRE, 1000, true, 0x8000 | 1000},
        {"POS clears bit 15", STRIP_OUTPUT, a, STRIP_INPUT, 0, in_aux(a), POS, 0xC000 | 1000, true, 0x4000 | 1000},
        {"POS already clear", STRIP_OUTPUT, a, STRIP_INPUT, 0, in_aux(a), POS, 1000, false, 1000},
        {"fader keeps bits 14-15 only", STRIP_OUTPUT, a, STRIP_INPUT, 1, in_aux(a), FADER_MINUS_10, 0xE000 | 5, true,
         static_cast<uint16_t>(0xC000 | minus10)},
        {"fader to the stored level", STRIP_OUTPUT, a, STRIP_INPUT, 1, in_aux(a), FADER_SAME, 0x8000 | 1200, false,
         0x8000 | 1200},
        {"input to FX", STRIP_FX, f, STRIP_INPUT, 2, in_fx(f), PRE, 900, true, 0x8000 | 900},
        {"FX return to AUX", STRIP_OUTPUT, a, STRIP_FX, f, fx_aux(a), FADER_MINUS_10, 0x8000, true,
         static_cast<uint16_t>(0x8000 | minus10)},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.what);
        // Clears the store, so a write mark or value left by an earlier row cannot make this row
        // pass.
        param_store_reset();
        const uint16_t id = pdesc_param_id(r.type, r.index, r.kind);
        param_set_local(id, r.stored);
        // The destination type decides which bus button opens the bus; any other type is taken as
        // an FX bus.
        if (r.dest_type == STRIP_OUTPUT)
            pick_aux(r.dest);
        else
            pick_fx(r.dest);
        lv_obj_t *s = send_strip(r.type, r.index);
        ASSERT_NE(s, nullptr);
        switch (r.action) {
        case POS:
            click(cs(s)->m);
            break;
        case PRE:
            click(cs(s)->s);
            break;
        case FADER_MINUS_10:
            move_fader(s, -10.0f);
            break;
        case FADER_SAME:
            move_fader(s, 0.0f);
            break;
        }
        // A write is marked only when the action changes the stored word; reaching the same word
        // again leaves the mark clear.
        EXPECT_EQ(param_write_marked(id), r.writes);
        EXPECT_EQ(param_get(id), r.want);
        // The strip under the hand is now the selected one.
        EXPECT_TRUE(checked(s));
    }
}

// A stereo input whose right half alone feeds the AUX (mode 2) shows and
// writes from the right input's word; L/R change the mode.
TEST_F(FaderPageTest, StereoInputsFollowTheirSendMode)
{
    char tb[PDESC_TEXT_SIZE];
    ASSERT_NE(st(), nullptr);
    const int left = pair_left();
    ASSERT_GE(left, 0);
    const int a = 2;
    const uint16_t own = pdesc_param_id(STRIP_INPUT, left, in_aux(a));
    const uint16_t right = pdesc_param_id(STRIP_INPUT, left + 1, in_aux(a));
    // Mode 2 means only the right half feeds this AUX; the strip must then read its level and PRE
    // state from the right input's word.
    strip_stereo_send_mode_set(left, a, 2);
    param_set_local(own, 100);
    param_set_local(right, 0x8000 | 1100);
    pick_aux(a);
    lv_obj_t *s = send_strip(STRIP_INPUT, left);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(checked(cs(s)->l));
    EXPECT_TRUE(checked(cs(s)->r));
    EXPECT_TRUE(checked(cs(s)->s)) << "the right input's PRE shows";
    // The level shown is 1100 from the right input's word, not 100 from the left's own word.
    EXPECT_STREQ(lv_label_get_text(cs(s)->level), pdesc_format_value_bare_to(VALUE_TYPE_SEND_LEVEL, 1100, tb, sizeof tb));
    // A pushed word of the left input shows nothing of its own in mode 2.
    console_sets(own, 300);
    EXPECT_STREQ(lv_label_get_text(cs(s)->level), pdesc_format_value_bare_to(VALUE_TYPE_SEND_LEVEL, 1100, tb, sizeof tb));
    // POS is built from the right input's word and written to the left's
    // id; the store's pair rule hands it to the right half alone.
    click(cs(s)->m);
    // POS clears bit 15 of the right input's word (0x8000|1100 becomes 1100). The left id is the
    // one marked, but its own value becomes 0, while the right half holds 1100.
    EXPECT_TRUE(param_write_marked(own));
    EXPECT_EQ(param_get(own), 0);
    EXPECT_EQ(param_get(right), 1100);
    EXPECT_TRUE(checked(cs(s)->m));
    EXPECT_FALSE(checked(cs(s)->s));
    // L as well: mode 3, the word shown so far written to both halves.
    param_set_local(own, 7);
    click(cs(s)->l);
    EXPECT_EQ(strip_stereo_send_mode(left, a), 3);
    EXPECT_EQ(param_get(own), 1100);
    EXPECT_EQ(param_get(right), 1100);
    EXPECT_TRUE(checked(cs(s)->l));
    EXPECT_TRUE(checked(cs(s)->r));
    // Now the right input's words no longer show.
    console_sets(right, 50);
    EXPECT_STREQ(lv_label_get_text(cs(s)->level), pdesc_format_value_bare_to(VALUE_TYPE_SEND_LEVEL, 1100, tb, sizeof tb));
    // Both cleared reads as both.
    click(cs(s)->l);
    click(cs(s)->r);
    EXPECT_EQ(strip_stereo_send_mode(left, a), 3);
}

TEST_F(FaderPageTest, PushedSendWordsShowOnTheirStrip)
{
    char tb[PDESC_TEXT_SIZE];
    ASSERT_NE(st(), nullptr);
    const int a = 0;
    pick_aux(a);
    struct row_t {
        int type, index, kind;
        uint16_t word;
        bool pre;
    } rows[] = {
        {STRIP_INPUT, 3, in_aux(a), 0x8000 | 1200, true},
        {STRIP_INPUT, 3, in_aux(a), 0x4000 | 600, false},
        {STRIP_FX, 0, fx_aux(a), 0x8000 | 1000, true},
    };
    for (const row_t &r : rows) {
        const uint16_t id = pdesc_param_id(r.type, r.index, r.kind);
        // Bit 15 set means PRE and bit 14 set means POS; each row checks that the lamps follow
        // whichever one is set and that the level label uses the store's own formatting.
        console_sets(id, r.word);
        lv_obj_t *s = send_strip(r.type, r.index);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(checked(cs(s)->s), r.pre) << id;
        EXPECT_EQ(checked(cs(s)->m), !r.pre) << id;
        EXPECT_STREQ(lv_label_get_text(cs(s)->level), param_format_bare_to(id, tb, sizeof tb)) << id;
    }
    // The send of the same input to another AUX changes nothing here.
    lv_obj_t *s = send_strip(STRIP_INPUT, 3);
    const std::string before = lv_label_get_text(cs(s)->level);
    // This id belongs to the next AUX, which is not the one shown, so neither the label nor the
    // PRE lamp may change.
    console_sets(pdesc_param_id(STRIP_INPUT, 3, in_aux(a + 1)), 0x8000 | 200);
    EXPECT_EQ(before, lv_label_get_text(cs(s)->level));
    EXPECT_FALSE(checked(cs(s)->s));
}

TEST_F(FaderPageTest, LevelStripsWriteAndShowLevelMuteAndSolo)
{
    ASSERT_NE(st(), nullptr);
    const pdesc_numbering_t &num = pdesc_numbering();
    // CH10's solo lamp follows its solo word like every other input's.
    lv_obj_t *ch10 = level_strip(STRIP_INPUT, 9);
    ASSERT_NE(ch10, nullptr);
    const uint16_t solo10 = pdesc_param_id(STRIP_INPUT, 9, num.kind_solo);
    console_sets(solo10, LEVEL_UNITY);
    EXPECT_TRUE(checked(cs(ch10)->s));
    console_sets(solo10, 0);
    EXPECT_FALSE(checked(cs(ch10)->s));

    lv_obj_t *ch1 = level_strip(STRIP_INPUT, 0);
    ASSERT_NE(ch1, nullptr);
    const uint16_t on = pdesc_param_id(STRIP_INPUT, 0, num.kind_on);
    // An on word of 0 shows as the strip's mute button checked; clicking it after setting on to 1
    // writes 0.
    console_sets(on, 0);
    EXPECT_TRUE(checked(cs(ch1)->m));
    param_set_local(on, 1);
    click(cs(ch1)->m);
    EXPECT_EQ(param_get(on), 0);
    EXPECT_TRUE(param_write_marked(on));

    const uint16_t level = pdesc_param_id(STRIP_INPUT, 0, num.kind_fader);
    // Clears the write mark left by the mute click, so the next check sees only what the fader
    // does.
    param_store_reset();
    param_set_local(level, pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, -10.0));
    move_fader(ch1, -10.0f);
    // Moving to the level already stored gives the same raw word, so nothing is marked; -20 dB
    // gives a different word, which is stored.
    EXPECT_FALSE(param_write_marked(level)) << "the same raw word is not written again";
    move_fader(ch1, -20.0f);
    EXPECT_EQ(param_get(level), pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, -20.0));

    // The main strips: each answers to its own side's solo word.
    const int ml = strip_main_left_index(), mr = strip_main_right_index();
    const uint16_t solo_l = pdesc_param_id(STRIP_OUTPUT, ml, num.kind_solo);
    // solo_r is one past the id pdesc gives for the right main strip. The push of 0 to that plain
    // id does not clear the right lamp, which shows that main_r follows the id one higher.
    const uint16_t solo_r = static_cast<uint16_t>(pdesc_param_id(STRIP_OUTPUT, mr, num.kind_solo) + 1);
    console_sets(solo_r, LEVEL_UNITY);
    EXPECT_TRUE(checked(cs(st()->main_r)->s));
    EXPECT_FALSE(checked(cs(st()->main_l)->s));
    console_sets(static_cast<uint16_t>(solo_r - 1), 0);
    EXPECT_TRUE(checked(cs(st()->main_r)->s));
    console_sets(solo_l, LEVEL_UNITY);
    EXPECT_TRUE(checked(cs(st()->main_l)->s));
    EXPECT_STREQ(button_text(cs(st()->main_l)->name), "L");
    EXPECT_STREQ(button_text(cs(st()->main_r)->name), "R");
}

TEST_F(FaderPageTest, EncoderStepsTheSelectedStrip)
{
    ASSERT_NE(st(), nullptr);
    const pdesc_numbering_t &num = pdesc_numbering();
    lv_obj_t *ch2 = level_strip(STRIP_INPUT, 1);
    ASSERT_NE(ch2, nullptr);
    const uint16_t level = pdesc_param_id(STRIP_INPUT, 1, num.kind_fader);
    param_set_local(level, LEVEL_UNITY);
    // Clicking mute is enough to select the strip, and the encoder step goes to the selected
    // strip.
    click(cs(ch2)->m); // any touch selects the strip
    lv_obj_t *obj = nullptr;
    const view_desc_t *home = view_current(&obj);
    home->on_step(obj, 0, 1);
    EXPECT_GT(param_get(level), LEVEL_UNITY);

    pick_aux(0);
    lv_obj_t *s = send_strip(STRIP_INPUT, 4);
    const uint16_t send = pdesc_param_id(STRIP_INPUT, 4, in_aux(0));
    param_set_local(send, 0x8000 | 1000);
    click(cs(s)->s);
    // PRE was clicked last, so the step goes to that send. It lowers the level part below 1000 and
    // keeps bit 15 set, so the step never touches the PRE flag.
    home->on_step(obj, 0, -1);
    EXPECT_LT(param_get(send) & LEVEL_PART_MASK, 1000);
    EXPECT_EQ(param_get(send) & 0x8000, 0x8000);
}

TEST_F(FaderPageTest, NamesAndColoursReachStripsAndBusButtons)
{
    char nb[STRIP_NAME_SIZE];
    ASSERT_NE(st(), nullptr);
    const int a = strip_layout().family->aux - 1;
    const int pos = strip_position(STRIP_OUTPUT, a);
    lv_obj_t *obj = nullptr;
    const view_desc_t *home = view_current(&obj);
    // The name goes to the strip position of the last AUX and relabels its bus button; an empty
    // name falls back to the strip's long default name.
    home->on_name_changed(obj, static_cast<uint8_t>(pos), "Wedge");
    EXPECT_STREQ(button_text(st()->aux_btns[a]), "Wedge");
    home->on_name_changed(obj, static_cast<uint8_t>(pos), "");
    EXPECT_STREQ(button_text(st()->aux_btns[a]), strip_long_name_to(STRIP_OUTPUT, a, nb, sizeof nb));
    // A colour word repaints through the 50 ms timer.
    pick_aux(0);
    lv_obj_t *s = send_strip(STRIP_INPUT, 5);
    console_sets(chcolor_param_id(strip_position(STRIP_INPUT, 5)), 4);
    // The 60 ms tick passes the page's 50 ms refresh timer, and a timer pass repaints colour index
    // 4. Afterwards the page has cleared its timer pointer, so a later change starts a new timer.
    lv_tick_inc(60);
    lv_timer_handler();
    EXPECT_EQ(lv_obj_get_style_bg_color(cs(s)->name, 0).full, chcolor_get(4));
    EXPECT_EQ(st()->refresh_timer, nullptr);
}
