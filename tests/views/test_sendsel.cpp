// The bus-send selector of the 32-channel overview: the sends of the
// selected strip, what its sliders write, its title and item names, and the
// phantom-power panel key.
#include <set>
#include <string>

#include "views/editors/editors.h"
#include "protocol/panel.h"
#include "shell/view.h"
#include "widgets/sendpanel.h"
#include "views_fixture.h"

namespace {

constexpr uint16_t k_level_bits = 0x1FFF;

class SendSel : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        if (!page() || !page()->sendsel) GTEST_SKIP() << "no bus-send selector in this edition";
    }
    lv_obj_t *panel() { return page()->sendsel; }
    sendpanel_t *rec() { return sendpanel_state(panel()); }
    void go_to(int type, int index)
    {
        surface_goto_strip(strip_position(type, index));
        refresh();
    }
    bool group_shown(int g) { return !lv_obj_has_flag(rec()->groups[g].box, LV_OBJ_FLAG_HIDDEN); }
    std::string item_text(int g, int i) { return lv_label_get_text(rec()->groups[g].items[i].label); }
    std::string title() { return lv_label_get_text(rec()->title); }
    // Drags an item's slider to its right end (a hidden one gets the event).
    void slide_to_max(int g, int i)
    {
        refresh();
        lv_obj_t *s = sendpanel_slider(panel(), static_cast<uint8_t>(g), i);
        if (!group_shown(g)) { // no finger reaches it: the event alone
            lv_slider_set_value(s, 100, LV_ANIM_OFF);
            lv_event_send(s, LV_EVENT_VALUE_CHANGED, nullptr);
            return;
        }
        lv_area_t a;
        lv_obj_get_coords(s, &a);
        const lv_coord_t y = static_cast<lv_coord_t>((a.y1 + a.y2) / 2);
        drag({static_cast<lv_coord_t>(a.x1 + 2), y}, {static_cast<lv_coord_t>(a.x2 + 30), y});
    }
    // A tap at a fraction of an item's slider.
    void tap(int g, int i, double fraction)
    {
        refresh();
        lv_area_t a;
        lv_obj_get_coords(sendpanel_slider(panel(), static_cast<uint8_t>(g), i), &a);
        const auto x = static_cast<lv_coord_t>(a.x1 + (a.x2 - a.x1) * fraction);
        const auto y = static_cast<lv_coord_t>((a.y1 + a.y2) / 2);
        touch(x, y, true);
        touch(x, y, false);
        refresh();
    }
    void run_timers(uint32_t ms)
    {
        lv_tick_inc(ms);
        lv_timer_handler();
    }
};

} // namespace

TEST_F(SendSel, StripTypeDecidesWhatShows)
{
    go_to(STRIP_INPUT, 2);
    EXPECT_FALSE(lv_obj_has_flag(panel(), LV_OBJ_FLAG_HIDDEN));
    EXPECT_TRUE(group_shown(SENDPANEL_AUX) && group_shown(SENDPANEL_FX) && group_shown(SENDPANEL_MAIN));
    go_to(STRIP_FX, 1);
    EXPECT_FALSE(lv_obj_has_flag(panel(), LV_OBJ_FLAG_HIDDEN));
    EXPECT_TRUE(group_shown(SENDPANEL_AUX) && group_shown(SENDPANEL_MAIN));
    EXPECT_FALSE(group_shown(SENDPANEL_FX));
    go_to(STRIP_OUTPUT, 3);
    EXPECT_TRUE(lv_obj_has_flag(panel(), LV_OBJ_FLAG_HIDDEN));
    int type = 0, index = -1;
    ASSERT_TRUE(sendsel_selected(&type, &index));
    EXPECT_EQ(type, STRIP_OUTPUT);
    EXPECT_EQ(index, 3);
}

// (selected strip, list, item) -> the id written, its flag bits kept; an
// invalid id: nothing is written anywhere.
TEST_F(SendSel, SlidersWriteTheSelectedStripsSends)
{
    struct row_t {
        int type, index, list, item, kind;
    } const rows[] = {
        {STRIP_INPUT, 2, SENDPANEL_AUX, 2, 13 + 2},  {STRIP_INPUT, 2, SENDPANEL_FX, 3, 33 + 3},
        {STRIP_INPUT, 2, SENDPANEL_MAIN, 1, 29 + 1}, {STRIP_FX, 1, SENDPANEL_AUX, 13, 183 + 13},
        {STRIP_FX, 1, SENDPANEL_MAIN, 0, 199},       {STRIP_FX, 1, SENDPANEL_FX, 0, -1},
    };
    const uint16_t full = pdesc_percent_to_value(VALUE_TYPE_SEND_LEVEL, 1.0);
    for (const row_t &r : rows) {
        param_store_reset();
        go_to(r.type, r.index);
        const uint16_t id = r.kind >= 0 ? pdesc_param_id(r.type, r.index, r.kind) : 0;
        if (r.kind >= 0) console_sets(id, 0xC000); // flags set, level 0
        slide_to_max(r.list, r.item);
        if (r.kind < 0) {
            for (int i = 0; i < param_count(); ++i) EXPECT_FALSE(param_write_marked(static_cast<uint16_t>(i))) << "id " << i;
            continue;
        }
        EXPECT_TRUE(param_write_marked(id)) << "kind " << r.kind;
        EXPECT_EQ(param_get(id), 0xC000 | (full & k_level_bits)) << "kind " << r.kind;
    }
}

TEST_F(SendSel, ConsoleSendsMoveTheSelectorsSliders)
{
    go_to(STRIP_INPUT, 5);
    const uint16_t id = pdesc_param_id(STRIP_INPUT, 5, 13 + 4);
    console_sets(id, pdesc_percent_to_value(VALUE_TYPE_SEND_LEVEL, 1.0));
    EXPECT_EQ(lv_slider_get_value(sendpanel_slider(panel(), SENDPANEL_AUX, 4)), 100);
    // Another strip's send does not move it.
    console_sets(pdesc_param_id(STRIP_INPUT, 6, 13 + 4), 0);
    EXPECT_EQ(lv_slider_get_value(sendpanel_slider(panel(), SENDPANEL_AUX, 4)), 100);
}

TEST_F(SendSel, TitleNamesTheStripOrTheLinkedPair)
{
    struct row_t {
        const char *left, *right; // the console's names; "" none
        const char *alone, *pair;
    } const rows[] = {
        {"Kick", "Snare", "Snare", "Kick/Snare"},
        {"", "", "CH6", "CH5/CH6"},
        {"", "Snare", "Snare", "CH5/Snare"},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.pair);
        strip_input_link_set(4, false);
        param_set_strip_name(strip_position(STRIP_INPUT, 4), r.left);
        param_set_strip_name(strip_position(STRIP_INPUT, 5), r.right);
        go_to(STRIP_INPUT, 5);
        EXPECT_EQ(title(), r.alone);
        strip_input_link_set(4, true);
        for (int sel : {4, 5}) {
            go_to(STRIP_INPUT, sel);
            EXPECT_EQ(title(), r.pair) << "selected " << sel;
        }
    }
}

// A tap on the spot a slider last reported still writes once another strip
// is chosen: the console keeps the other strip's own send otherwise.
TEST_F(SendSel, ASendTappedAgainAfterChoosingAnotherStripIsWritten)
{
    const uint16_t first = pdesc_param_id(STRIP_INPUT, 0, 13), second = pdesc_param_id(STRIP_INPUT, 8, 13);
    go_to(STRIP_INPUT, 0);
    tap(SENDPANEL_AUX, 0, 0.7);
    ASSERT_TRUE(param_write_marked(first));
    const uint16_t level = param_get(first) & k_level_bits;
    go_to(STRIP_INPUT, 8);
    ASSERT_NE(param_get(second) & k_level_bits, level);
    tap(SENDPANEL_AUX, 0, 0.7);
    EXPECT_TRUE(param_write_marked(second));
    EXPECT_EQ(param_get(second) & k_level_bits, level);
}

// Renamed buses relabel the items a moment later: main right too.
TEST_F(SendSel, RenamedBusesRelabelTheItems)
{
    struct row_t {
        int type, index, list, item;
    } const rows[] = {
        {STRIP_OUTPUT, 0, SENDPANEL_AUX, 0},
        {STRIP_FX, 3, SENDPANEL_FX, 3},
        {STRIP_OUTPUT, strip_main_left_index(), SENDPANEL_MAIN, 0},
        {STRIP_OUTPUT, strip_main_right_index(), SENDPANEL_MAIN, 1},
    };
    for (const row_t &r : rows) {
        const std::string name = "Bus" + std::to_string(r.item);
        const int pos = strip_position(r.type, r.index);
        param_store_strip_name(pos, name.c_str(), name.size());
        view_console_name(static_cast<uint8_t>(pos), name.c_str());
        run_timers(150);
        EXPECT_EQ(item_text(r.list, r.item), name) << "position " << pos;
    }
}

TEST_F(SendSel, PhantomKeyAsksForTheSelectedInput)
{
    go_to(STRIP_INPUT, 3);
    brief_channel_on_key(page()->root, PANEL_KEY_PHANTOM);
    ASSERT_FALSE(lv_obj_has_flag(page()->confirm, LV_OBJ_FLAG_HIDDEN));
    click(page()->confirm_yes);
    EXPECT_EQ(param_get(pdesc_param_id(STRIP_INPUT, 3, 1)), 1);
    // Other keys do nothing.
    brief_channel_on_key(page()->root, PANEL_KEY_GAIN);
    EXPECT_TRUE(lv_obj_has_flag(page()->confirm, LV_OBJ_FLAG_HIDDEN));
}

// Bus and strip names as long as a name may be, Latin and Chinese, as the
// console gives them: every send slider keeps room to be dragged through a
// range of levels, and the title and every name stay inside the panel.
TEST_F(SendSel, LongNamesLeaveEverySendSliderUsable)
{
    auto fx = link_console();
    std::string chinese; // ten three-byte letters and a digit: 31 bytes
    for (int i = 0; i < 10; ++i) chinese += "\xE5\xA3\xB0";
    chinese += "1";
    const std::string names[] = {"Background Vocals Left", "Background Vocals Stage Left 12", chinese};
    const int named[] = {strip_position(STRIP_INPUT, 0), strip_position(STRIP_OUTPUT, 0), strip_position(STRIP_FX, 0),
                         strip_position(STRIP_OUTPUT, strip_main_left_index())};
    // The sends of input 1 by list: AUX, FX, main.
    const int first_kind[SENDPANEL_GROUPS] = {13, 33, 29};
    constexpr lv_coord_t k_usable = 40;
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        for (int pos : named) ASSERT_TRUE(console_names(*fx, pos, name));
        run_timers(150); // the relabel timer
        run_timers(10);  // the labels' width, a moment later
        go_to(STRIP_INPUT, 0);
        ASSERT_EQ(item_text(SENDPANEL_AUX, 0), name);
        ASSERT_EQ(title(), name);
        lv_area_t pa, ta;
        lv_obj_get_coords(panel(), &pa);
        lv_obj_get_coords(rec()->title, &ta);
        EXPECT_TRUE(_lv_area_is_in(&ta, &pa, 0)) << "title " << ta.x1 << ".." << ta.x2;
        for (int g = 0; g < SENDPANEL_GROUPS; ++g)
            for (int i = 0; i < rec()->groups[g].count; ++i) {
                SCOPED_TRACE(item_text(g, i));
                lv_obj_t *s = sendpanel_slider(panel(), static_cast<uint8_t>(g), i);
                lv_area_t la, sa;
                lv_obj_get_coords(rec()->groups[g].items[i].label, &la);
                lv_obj_get_coords(s, &sa);
                EXPECT_TRUE(_lv_area_is_in(&la, &pa, 0)) << "label " << la.x1 << ".." << la.x2;
                ASSERT_GE(lv_obj_get_width(s), k_usable);
                // A finger drawn across it, a pixel at a time.
                const uint16_t id = pdesc_param_id(STRIP_INPUT, 0, first_kind[g] + i);
                std::set<uint16_t> levels;
                const auto y = static_cast<lv_coord_t>((sa.y1 + sa.y2) / 2);
                touch(sa.x1, y, true);
                for (lv_coord_t x = sa.x1; x <= sa.x2; ++x) {
                    touch(x, y, true);
                    levels.insert(param_get(id) & k_level_bits);
                }
                touch(sa.x2, y, false);
                EXPECT_GE(levels.size(), 20u);
            }
    }
}

// The longest names, alone and as a linked pair: the title holds the whole
// text and scrolls it round inside the panel, as every other name does,
// rather than ending it in dots.
TEST_F(SendSel, TitleScrollsTheLongestNames)
{
    for (const std::string &name : longest_names()) {
        SCOPED_TRACE(name);
        param_set_strip_name(strip_position(STRIP_INPUT, 4), name.c_str());
        param_set_strip_name(strip_position(STRIP_INPUT, 5), name.c_str());
        for (bool linked : {false, true}) {
            strip_input_link_set(4, linked);
            go_to(STRIP_INPUT, 5);
            refresh();
            EXPECT_EQ(title(), linked ? name + "/" + name : name);
            EXPECT_EQ(lv_label_get_long_mode(rec()->title), LV_LABEL_LONG_SCROLL_CIRCULAR);
            EXPECT_TRUE(text_fits(rec()->title, panel()));
        }
    }
}
