// Names the console gives strips, in German, Greek and Chinese, on the mixing
// screens: every label that shows one draws each letter the UI font has
// from a font that has it, never as the stand-in box; the longest names
// leave the editor's previous/next arrows in reach.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "views/editors/edit_dca.h"
#include "views/editors/edit_input.h"
#include "widgets/chselect.h"
#include "widgets/chstrip.h"
#include "editor_fixture.h"
#include "protocol/edition.h"
#include "protocol/frame.h"
#include "shell/textentry.h"
#include "support/boxed_letters.h"
#include "text_box_drawn.h"
#include "views_fixture.h"

namespace {

void walk(lv_obj_t *obj, const std::function<void(lv_obj_t *)> &fn)
{
    fn(obj);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); ++i) walk(lv_obj_get_child(obj, static_cast<int32_t>(i)), fn);
}

class UserNames : public ViewsTest {
protected:
    std::unique_ptr<link_fixture> fx;

    void SetUp() override
    {
        ViewsTest::SetUp();
        // The screen's font as start-up sets it.
        lv_obj_set_style_text_font(scr, app_font_get(20, false), 0);
        fx = link_console();
    }
    void TearDown() override
    {
        fx.reset();
        ViewsTest::TearDown();
    }
};

} // namespace

TEST_F(UserNames, EveryShownNameDrawsInAFontWithItsLetters)
{
    const int fam_pair = [] {
        for (int i = 0; i < strip_layout().family->inputs; ++i)
            if (strip_exists(STRIP_INPUT, i) && strip_is_stereo_left(STRIP_INPUT, i)) return i;
        return -1;
    }();
    ASSERT_GE(fam_pair, 0);
    struct named_t {
        int type, index;
        const char *name;
    } const named[] = {
        {STRIP_INPUT, 0, "\xC3\x84rger"},                                    // Ärger
        {STRIP_INPUT, fam_pair, "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"}, // Ωμέγα
        {STRIP_FX, 0, "\xE6\xB7\xB1\xE5\xB1\x82\xE7\x9B\xAE\xE5\xBD\x95"},   // 深层目录
        {STRIP_OUTPUT, 0, "\xE9\xBC\x93\xE7\xBB\x84\xE5\xB7\xA6"},           // 鼓组左
        {STRIP_OUTPUT, strip_main_left_index(),
         "Gr\xC3\xB6\xC3\x9F"
         "e"},                                                                       // Größe
        {STRIP_DCA, 0, "\xCE\xA6\xCF\x89\xCE\xBD\xCE\xAE \xE4\xBA\xBA\xE5\xA3\xB0"}, // Φωνή 人声
    };
    for (const named_t &n : named) ASSERT_TRUE(console_names(*fx, strip_position(n.type, n.index), n.name));

    // What the user does to see each name: the strip picked on the overview
    // (its card, its layer's cards, the bus-send selector's title), the DCA
    // layer, and the sends-on-faders page on its first bus.
    const int fader_tab = static_cast<int>(brief_cont_state->tab_count) - 3;
    struct scene_t {
        const char *what;
        std::function<void()> show;
    } const scenes[] = {
        {"input 1 picked", [] { surface_goto_strip(strip_position(STRIP_INPUT, 0)); }},
        {"the pair picked", [&] { surface_goto_strip(strip_position(STRIP_INPUT, fam_pair)); }},
        {"FX 1 picked", [] { surface_goto_strip(strip_position(STRIP_FX, 0)); }},
        {"AUX layer", [&] { pick_tab(strip_layer_of_position(strip_position(STRIP_OUTPUT, 0))); }},
        {"DCA layer", [&] { pick_tab(strip_layer_of_position(strip_position(STRIP_DCA, 0))); }},
        {"sends on faders",
         [&] {
             click(brief_cont_state->tabs[fader_tab]);
             refresh();
             click(brief_fader_state->aux_btns[0]);
         }},
        {"sends on faders, levels", [&] { click(brief_fader_state->toggle); }},
        {"input 1's editor", [] { surface_goto_strip_edit(STRIP_INPUT, 0); }},
        {"the pair's editor", [&] { surface_goto_strip_edit(STRIP_INPUT, fam_pair); }},
        {"FX 1's editor", [] { surface_goto_strip_edit(STRIP_FX, 0); }},
        {"AUX 1's editor", [] { surface_goto_strip_edit(STRIP_OUTPUT, 0); }},
        {"DCA 1's editor", [] { surface_goto_strip_edit(STRIP_DCA, 0); }},
    };
    std::set<std::string> seen;
    for (const scene_t &s : scenes) {
        SCOPED_TRACE(s.what);
        s.show();
        settle();
        int shown = 0;
        walk(scr, [&](lv_obj_t *o) {
            if (!lv_obj_check_type(o, &lv_label_class) || !lv_obj_is_visible(o)) return;
            const std::string text = lv_label_get_text(o);
            for (const named_t &n : named) {
                if (text.find(n.name) == std::string::npos) continue;
                ++shown;
                seen.insert(n.name);
                EXPECT_EQ(boxed_letters(lv_obj_get_style_text_font(o, LV_PART_MAIN), text.c_str()), "")
                    << "\"" << text << "\" at " << o->coords.x1 << "," << o->coords.y1;
            }
        });
        EXPECT_GT(shown, 0) << "no name on screen";
    }
    // Main left's name labels an item of the bus-send selector only.
    for (const named_t &n : named) {
        const bool main_left = n.type == STRIP_OUTPUT && n.index == strip_main_left_index();
        if (g_edition.bus_send_selector || !main_left) {
            EXPECT_EQ(seen.count(n.name), 1u) << n.name << " never shown";
        }
    }
}

// The longest names the console takes, in the editor header's selector: both
// arrows stay wholly inside it and answer a tap, the name keeps to the room
// between them and scrolls there.
TEST_F(UserNames, TheLongestNamesLeaveTheSelectorsArrowsInReach)
{
    const std::string longest[] = {
        std::string(STRIP_NAME_SIZE - 1, 'W'), // the widest Latin letter
        // 鼓组左深层目录人声主: ten three-byte letters
        "\xE9\xBC\x93\xE7\xBB\x84\xE5\xB7\xA6\xE6\xB7\xB1\xE5\xB1\x82"
        "\xE7\x9B\xAE\xE5\xBD\x95\xE4\xBA\xBA\xE5\xA3\xB0\xE4\xB8\xBB",
    };
    const int pos = strip_position(STRIP_INPUT, 0);
    for (const std::string &name : longest) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(console_names(*fx, pos, name));
        surface_goto_strip_edit(STRIP_INPUT, 0);
        settle();
        edit_cont_state_t *st = edit_cont_state;
        ASSERT_NE(st, nullptr);
        chselect_t *sel = chselect_state(st->selector);
        EXPECT_EQ(lv_label_get_text(sel->label), name);
        lv_area_t box, left, right, label;
        lv_obj_get_coords(st->selector, &box);
        lv_obj_get_coords(sel->left, &left);
        lv_obj_get_coords(sel->right, &right);
        lv_obj_get_coords(sel->label, &label);
        EXPECT_TRUE(_lv_area_is_in(&left, &box, 0))
            << "left arrow at " << left.x1 << ".." << left.x2 << ", selector " << box.x1 << ".." << box.x2;
        EXPECT_TRUE(_lv_area_is_in(&right, &box, 0))
            << "right arrow at " << right.x1 << ".." << right.x2 << ", selector " << box.x1 << ".." << box.x2;
        EXPECT_GT(label.x1, left.x2) << "the name runs under the left arrow";
        EXPECT_LT(label.x2, right.x1) << "the name runs under the right arrow";
        EXPECT_TRUE(text_fits(sel->label, st->selector));

        // A tap on each arrow walks the channel list.
        const int k = static_cast<int>(std::find(st->channels, st->channels + st->channel_count, pos) - st->channels);
        ASSERT_LT(k, st->channel_count);
        click(sel->right);
        settle();
        EXPECT_EQ(st->position, st->channels[(k + 1) % st->channel_count]);
        click(sel->left);
        settle();
        EXPECT_EQ(st->position, pos);
    }
}

// A name the console holds with line breaks or other control characters:
// the store keeps its bytes and nothing goes back to the console; the card
// and the editor show it on one line, each control character a space.
TEST_F(UserNames, ControlCharactersShowAsSpaces)
{
    struct row_t {
        std::string held, shown;
    } const rows[] = {
        {"KICK\nIN", "KICK IN"},
        {"SN\r\nTOP", "SN  TOP"},
        {"\tHAT\x1B\x7F", " HAT  "},
        // 31 bytes: nine Chinese letters, a line feed and one more letter.
        {"\xE9\xBC\x93\xE7\xBB\x84\xE5\xB7\xA6\xE6\xB7\xB1\xE5\xB1\x82\xE7\x9B\xAE\xE5\xBD\x95\xE4\xBA\xBA\xE5\xA3\xB0\n"
         "\xE4\xB8\xBB",
         "\xE9\xBC\x93\xE7\xBB\x84\xE5\xB7\xA6\xE6\xB7\xB1\xE5\xB1\x82\xE7\x9B\xAE\xE5\xBD\x95\xE4\xBA\xBA\xE5\xA3\xB0 "
         "\xE4\xB8\xBB"},
    };
    const int pos = strip_position(STRIP_INPUT, 0);
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.shown);
        surface_goto_strip(0);
        settle();
        ASSERT_TRUE(console_names(*fx, pos, r.held));
        settle();
        EXPECT_EQ(std::string(param_strip_name_slot(pos)), r.held);
        chcard_t *c = card_of(STRIP_INPUT, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::string(button_text(c->name)), r.shown) << "the card, told by the console";
        // Shown again from the store.
        surface_goto_strip_edit(STRIP_INPUT, 0);
        settle();
        ASSERT_NE(edit_input_state, nullptr);
        EXPECT_EQ(std::string(button_text(edit_input_state->name_btn)), r.shown) << "the editor";
        surface_goto_strip(0);
        settle();
        c = card_of(STRIP_INPUT, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::string(button_text(c->name)), r.shown) << "the card, from the store";
    }
    EXPECT_TRUE(fx->drain());
    for (const sim_frame_t &f : fx->sim().frames_of(PROTO_CMD_STRIP_NAME_SET)) EXPECT_NE(f.bytes[3], pos) << "a name went back";
}

// A text with line breaks pasted where the user renames a strip: the box
// shows one line with the caret in sight, and the name is stored, drawn and
// sent with each line break a space.
TEST_F(UserNames, APastedLineBreakRenamesOnOneLine)
{
    const int ch3 = strip_position(STRIP_INPUT, 2), dca1 = strip_position(STRIP_DCA, 0);
    struct row_t {
        const char *what;
        int pos;
        std::function<lv_obj_t *()> open; // shows the name and opens its entry; gives what shows it
        int caret;                        // characters before the paste; -1: the whole name replaced
        const char *pasted, *want;
    };
    const auto card = [this] {
        surface_goto_strip(0);
        settle();
        chcard_t *c = card_of(STRIP_INPUT, 2);
        if (!c) return static_cast<lv_obj_t *>(nullptr);
        lv_event_send(c->name, LV_EVENT_LONG_PRESSED, nullptr);
        return c->name;
    };
    const auto dca_layer = [this] {
        surface_goto_strip(0);
        pick_tab(strip_layer_of_position(strip_position(STRIP_DCA, 0)));
        settle();
        if (!brief_channel_state || brief_channel_state->dca_count < 1) return static_cast<lv_obj_t *>(nullptr);
        lv_obj_t *name = chstrip_state(brief_channel_state->dcas[0])->name;
        lv_event_send(name, LV_EVENT_LONG_PRESSED, nullptr);
        return name;
    };
    const auto dca_editor = [this] {
        surface_goto_strip_edit(STRIP_DCA, 0);
        settle();
        if (!edit_dca_state) return static_cast<lv_obj_t *>(nullptr);
        lv_event_send(edit_dca_state->selectors[0], LV_EVENT_LONG_PRESSED, nullptr);
        return edit_dca_state->selectors[0];
    };
    const row_t rows[] = {
        {"CH3's card, a line feed mid-name", ch3, card, 2, "\n", "AB CD"},
        {"CH3's card, the whole name", ch3, card, -1, "Kick\nDrum", "Kick Drum"},
        {"CH3's card, CR LF mid-name", ch3, card, 2, "Bass\r\nGuitar", "ABBass GuitarCD"},
        {"DCA 1 on the DCA layer", dca1, dca_layer, -1, "Lead\rVox", "Lead Vox"},
        {"DCA 1 in its editor", dca1, dca_editor, 4, "\r\nFX\n", "ABCD FX "},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(console_names(*fx, r.pos, "ABCD"));
        lv_obj_t *shown = r.open();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(textentry_is_open());
        if (r.caret >= 0) {
            plat_edit_input_key(LV_KEY_HOME, false);
            for (int i = 0; i < r.caret; ++i) plat_edit_input_key(LV_KEY_RIGHT, false);
        }
        plat_edit_paste(r.pasted);
        EXPECT_EQ(text_box_drawn_fault(), "");
        fx->sim().clear_log();
        plat_edit_input_key(LV_KEY_ENTER, false);
        windrv_edit_sync();
        EXPECT_EQ(std::string(param_strip_name_slot(r.pos)), r.want) << "stored";
        const char *drawn = lv_obj_check_type(shown, &lv_label_class) ? lv_label_get_text(shown) : button_text(shown);
        EXPECT_EQ(std::string(drawn ? drawn : ""), r.want) << "drawn";
        std::string sent;
        EXPECT_TRUE(fx->run_until([&] {
            for (const sim_frame_t &f : fx->sim().frames_of(PROTO_CMD_STRIP_NAME_SET))
                if (f.bytes.size() > 5 && f.bytes[3] == r.pos) sent.assign(f.bytes.begin() + 4, f.bytes.end() - 2);
            return !sent.empty();
        }));
        EXPECT_EQ(sent, r.want) << "sent";
    }
}
