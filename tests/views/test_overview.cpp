#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "widgets/button.h"
#include "widgets/chcolor.h"
#include "widgets/chstrip.h"
#include "widgets/eqview.h"
#include "protocol/edition.h"
#include "widgets/meter.h"
#include "plat.h"
#include "widgets/sendpanel.h"
#include "shell/textentry.h"
#include "views_fixture.h"

namespace {

bool is_32ch() { return edition_is_32ch(); }

struct strip_t {
    int type, index;
};

std::vector<strip_t> layer_strips(int layer)
{
    std::vector<strip_t> v;
    int t = 0, i = 0;
    for (int k = 0; strip_layer_entry(layer, k, &t, &i); ++k)
        if (!strip_is_hidden(t, i)) v.push_back({t, i});
    return v;
}

bool hidden(lv_obj_t *o) { return lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }

} // namespace

TEST_F(ViewsTest, StartUpShowsTheOverviewOfTheFirstLayer)
{
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, "home");
    ASSERT_NE(brief_cont_state, nullptr);
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(surface_on_overview());
    EXPECT_EQ(brief_cont_state->tab_count, static_cast<uint32_t>(strip_layer_count() + 3));
    EXPECT_STREQ(button_text(brief_cont_state->tabs[0]), strip_layer_name(0));
    EXPECT_TRUE(lv_obj_has_state(brief_cont_state->tabs[0], LV_STATE_CHECKED));
}

// The panel's player and settings keys land on the container's "MEDIA" and
// "SYSTEM" tabs, which follow however many layer tabs the edition has.
TEST_F(ViewsTest, PanelNavigationHighlightsTheTabOfThePageItShows)
{
    const struct {
        const char *tab;
        std::function<void()> go;
        std::function<bool()> shown;
    } rows[] = {
        {"MEDIA", [] { surface_show_media(2); }, [] { return surface_on_player(); }},
        {"SYSTEM", [] { surface_goto_settings(); }, [] { return surface_on_setting(); }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.tab);
        r.go();
        refresh();
        EXPECT_TRUE(r.shown());
        int checked = 0;
        for (uint32_t i = 0; i < brief_cont_state->tab_count; ++i) {
            if (!lv_obj_has_state(brief_cont_state->tabs[i], LV_STATE_CHECKED)) continue;
            ++checked;
            EXPECT_STREQ(button_text(brief_cont_state->tabs[i]), r.tab);
        }
        EXPECT_EQ(checked, 1);
    }
}

// Every layer of the build's edition: the cards show its strips (in type
// order), every strip's position leads to its card, and the DCA layer shows
// the DCA strips instead of cards.
TEST_F(ViewsTest, EveryLayerTabShowsItsStripsOnCards)
{
    char nb[STRIP_NAME_SIZE];
    for (int layer = 0; layer < strip_layer_count(); ++layer) {
        SCOPED_TRACE(strip_layer_name(layer));
        pick_tab(layer);
        EXPECT_EQ(ui_current_layer, layer);
        EXPECT_EQ(page()->layer, layer);
        const std::vector<strip_t> strips = layer_strips(layer);
        ASSERT_FALSE(strips.empty());
        if (strips.back().type == STRIP_DCA) {
            EXPECT_TRUE(hidden(page()->grid));
            EXPECT_FALSE(hidden(page()->dca_row));
            continue;
        }
        EXPECT_FALSE(hidden(page()->grid));
        EXPECT_TRUE(hidden(page()->dca_row));
        int used = 0;
        for (int c = 0; c < page()->card_count; ++c) {
            used += page()->card_rec[c].used;
            EXPECT_EQ(hidden(page()->cards[c]), !page()->card_rec[c].used);
        }
        EXPECT_EQ(used, static_cast<int>(strips.size()));
        for (const strip_t &s : strips) {
            chcard_t *c = card_of(s.type, s.index);
            if (!c) continue;
            EXPECT_STREQ(button_text(c->name), strip_name_to(s.type, s.index, nb, sizeof nb));
            EXPECT_EQ(hidden(c->meter_r), !strip_is_stereo_left(s.type, s.index) || s.type != STRIP_INPUT);
            EXPECT_STREQ(lv_label_get_text(c->c_label), s.type == STRIP_OUTPUT ? "COMP" : "C");
        }
    }
    // Positions beyond the edition's map, and negative ones, have no card.
    EXPECT_EQ(brief_channel_card_of(-1), -1);
    EXPECT_EQ(brief_channel_card_of(strip_layout().family->positions), -1);
    EXPECT_EQ(brief_channel_card_of(255), -1);
}

TEST_F(ViewsTest, AuxCardsOfEveryPositionAreFound)
{
    // The AUX layer: its positions run past 41 in the 32-channel editions.
    int aux_layer = -1;
    for (int l = 0; l < strip_layer_count(); ++l) {
        std::vector<strip_t> s = layer_strips(l);
        if (!s.empty() && s.front().type == STRIP_OUTPUT) aux_layer = l;
    }
    ASSERT_GE(aux_layer, 0);
    pick_tab(aux_layer);
    for (const strip_t &s : layer_strips(aux_layer)) {
        chcard_t *c = card_of(s.type, s.index);
        if (!c) continue;
        // A console change of that strip's mute reaches that card.
        const uint16_t on = pdesc_param_id(s.type, s.index, pdesc_numbering().kind_on);
        console_sets(on, 0);
        EXPECT_TRUE(lv_obj_has_state(c->m, LV_STATE_CHECKED)) << "AUX " << s.index;
        console_sets(on, 1);
        EXPECT_FALSE(lv_obj_has_state(c->m, LV_STATE_CHECKED)) << "AUX " << s.index;
        // And its colour word.
        const uint16_t colour = chcolor_param_id(strip_position(s.type, s.index));
        console_sets(colour, 3);
        EXPECT_EQ(lv_obj_get_style_bg_color(c->name, 0).full, chcolor_get(3)) << "AUX " << s.index;
    }
}

// Opening a strip's position shows its layer with its card selected.
TEST_F(ViewsTest, GoingToAStripShowsItsLayerAndSelectsItsCard)
{
    char nb[STRIP_NAME_SIZE];
    for (int layer = strip_layer_count() - 1; layer >= 0; --layer) {
        const std::vector<strip_t> strips = layer_strips(layer);
        if (strips.empty() || strips.back().type == STRIP_DCA) continue;
        const strip_t s = strips[strips.size() / 2];
        SCOPED_TRACE(strip_name_to(s.type, s.index, nb, sizeof nb));
        surface_goto_strip(strip_position(s.type, s.index));
        refresh();
        EXPECT_EQ(page()->layer, layer);
        EXPECT_EQ(ui_current_layer, layer);
        EXPECT_TRUE(lv_obj_has_state(brief_cont_state->tabs[layer], LV_STATE_CHECKED));
        chcard_t *c = card_of(s.type, s.index);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(ui_btngroup_selected(page()->group), &c->obj);
        EXPECT_TRUE(lv_obj_has_state(&c->obj, LV_STATE_CHECKED));
    }
}

// Back from the DCA layer, by a tab or to a strip, only the selected strip's
// card is checked (both cards of a linked pair); none stays checked behind
// the DCA strips.
TEST_F(ViewsTest, AfterTheDcaLayerOnlyTheSelectedCardIsChecked)
{
    int dca = -1;
    for (int l = 0; l < strip_layer_count(); ++l)
        if (layer_strips(l).back().type == STRIP_DCA) dca = l;
    ASSERT_GE(dca, 0);
    auto checked = [&] {
        std::vector<lv_obj_t *> v;
        for (int i = 0; i < page()->card_count; ++i)
            if (lv_obj_has_state(page()->cards[i], LV_STATE_CHECKED)) v.push_back(page()->cards[i]);
        return v;
    };
    auto cards_of = [&](std::initializer_list<strip_t> strips) {
        std::vector<lv_obj_t *> v;
        for (const strip_t &s : strips)
            if (chcard_t *c = card_of(s.type, s.index)) v.push_back(&c->obj);
        return v;
    };
    auto to_dca = [&] {
        pick_tab(dca);
        EXPECT_TRUE(checked().empty()) << "behind the DCA strips";
    };
    auto go_to = [&](strip_t s) {
        surface_goto_strip(strip_position(s.type, s.index));
        refresh();
    };
    for (int layer = 0; layer < strip_layer_count(); ++layer) {
        if (layer == dca) continue;
        SCOPED_TRACE(strip_layer_name(layer));
        const std::vector<strip_t> strips = layer_strips(layer);
        // Shown for the first time (the first layer: at start-up): its first card.
        to_dca();
        pick_tab(layer);
        EXPECT_EQ(checked(), cards_of({strips.front()}));
        // A strip chosen, then the DCA layer and back by the tab.
        const strip_t middle = strips[strips.size() / 2];
        go_to(middle);
        to_dca();
        pick_tab(layer);
        EXPECT_EQ(checked(), cards_of({middle}));
        // From the DCA layer straight to a strip (the next layer's first
        // visit must not take this card along).
        to_dca();
        go_to(strips.back());
        EXPECT_EQ(checked(), cards_of({strips.back()}));
    }
    // A linked pair lights both its cards, and neither stays behind.
    strip_input_link_set(0, true);
    go_to({STRIP_INPUT, 0});
    EXPECT_EQ(checked(), cards_of({{STRIP_INPUT, 0}, {STRIP_INPUT, 1}}));
    to_dca();
    pick_tab(0);
    EXPECT_EQ(checked(), cards_of({{STRIP_INPUT, 0}, {STRIP_INPUT, 1}}));
}

// What a user does on a card reaches the store as a pending write.
TEST_F(ViewsTest, CardControlsWriteTheStore)
{
    const pdesc_numbering_t &num = pdesc_numbering();
    chcard_t *c = card_of(STRIP_INPUT, 0);
    ASSERT_NE(c, nullptr);
    const uint16_t level = pdesc_param_id(STRIP_INPUT, 0, num.kind_fader);
    const uint16_t on = pdesc_param_id(STRIP_INPUT, 0, num.kind_on);
    const uint16_t solo = pdesc_param_id(STRIP_INPUT, 0, num.kind_solo);

    console_sets(level, 1200);
    EXPECT_FLOAT_EQ(fader_value(c->fader), 0.0f);
    drag_knob(c->fader, 40);
    EXPECT_TRUE(param_write_marked(level));
    EXPECT_LT(param_get(level), 1200);
    EXPECT_EQ(param_get(level), pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, fader_value(c->fader)));

    struct Case {
        const char *what;
        lv_obj_t *chcard_t::*button;
        uint16_t id;
        uint16_t before, after;
    };
    const Case cases[] = {{"M mutes", &chcard_t::m, on, 1, 0}, {"M unmutes", &chcard_t::m, on, 0, 1}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        console_sets(k.id, k.before);
        click(c->*k.button);
        EXPECT_EQ(param_get(k.id), k.after);
        EXPECT_TRUE(param_write_marked(k.id));
    }
    console_sets(solo, 0);
    click(c->s);
    EXPECT_TRUE(pdesc_level_active(param_get(solo)) || param_write_marked(solo));
}

// Switching phantom power on asks first; the box names the channel and
// "YES" switches that channel even when the page changed layers meanwhile.
TEST_F(ViewsTest, PhantomPowerAsksAndSwitchesTheNamedChannel)
{
    char nb[STRIP_NAME_SIZE];
    const int ch = 2;
    chcard_t *c = card_of(STRIP_INPUT, ch);
    ASSERT_NE(c, nullptr);
    const uint16_t phantom = pdesc_param_id(STRIP_INPUT, ch, 1);
    console_sets(phantom, 0);
    click(c->phantom);
    EXPECT_EQ(param_get(phantom), 0);
    EXPECT_FALSE(lv_obj_has_state(c->phantom, LV_STATE_CHECKED));
    ASSERT_FALSE(hidden(page()->confirm));
    EXPECT_NE(std::string(lv_label_get_text(page()->confirm_label)).find(strip_name_to(STRIP_INPUT, ch, nb, sizeof nb)),
              std::string::npos);

    // "NO" leaves it off.
    click(page()->confirm_no);
    EXPECT_TRUE(hidden(page()->confirm));
    EXPECT_EQ(param_get(phantom), 0);

    // Asked again, the cards are relaid while the box is open: YES still
    // switches the channel it named.
    click(c->phantom);
    ASSERT_FALSE(hidden(page()->confirm));
    page()->layer = -1; // as after any relayout
    click(page()->confirm_yes);
    EXPECT_EQ(param_get(phantom), 1);
    EXPECT_TRUE(param_write_marked(phantom));
    for (int i = 0; i < strip_layout().family->inputs; ++i)
        if (i != ch) {
            EXPECT_EQ(param_get(pdesc_param_id(STRIP_INPUT, i, 1)), 0) << "input " << i;
        }

    // Switching off never asks.
    console_sets(phantom, 1);
    click(c->phantom);
    EXPECT_EQ(param_get(phantom), 0);
    EXPECT_TRUE(hidden(page()->confirm));
}

// The main outputs' solo buttons write the solo words of this edition's
// numbering: the own word set to unity, the other half's word cleared.
TEST_F(ViewsTest, MainSoloButtonsUseTheEditionsIds)
{
    const int ml = strip_main_left_index(), mr = strip_main_right_index();
    const int solo = is_32ch() ? 84 : 74, solo_r = is_32ch() ? 85 : 75;
    struct Case {
        int half;
        uint16_t own, other;
    };
    const Case cases[] = {{0, pdesc_param_id(STRIP_OUTPUT, ml, solo), pdesc_param_id(STRIP_OUTPUT, ml, solo_r)},
                          {1, pdesc_param_id(STRIP_OUTPUT, mr, solo_r), pdesc_param_id(STRIP_OUTPUT, mr, solo)}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.half);
        console_sets(k.own, 0x8000);
        console_sets(k.other, 7);
        click(page()->main_s[k.half]);
        EXPECT_EQ(param_get(k.own), pdesc_level_unity(0x8000));
        EXPECT_TRUE(param_write_marked(k.own));
        EXPECT_EQ(param_get(k.other), 0);
        click(page()->main_s[k.half]);
        EXPECT_EQ(param_get(k.own), pdesc_level_flags(pdesc_level_unity(0x8000)));
    }
    if (!is_32ch()) {
        // The 24-channel numbering's words, as the console knows them.
        EXPECT_EQ(cases[0].own, 2560);
        EXPECT_EQ(cases[1].own, 2670);
    }
}

// A card's solo button writes the solo words of this edition's numbering,
// as the console knows them, and no other word.
TEST_F(ViewsTest, CardSoloButtonsWriteTheEditionsSoloWord)
{
    struct row_t {
        int type, index, kind_24, kind_32;
    } const rows[] = {
        {STRIP_INPUT, 0, 23, 31},
        {STRIP_INPUT, 5, 23, 31},
        {STRIP_FX, 1, 183, 201},
        {STRIP_OUTPUT, 2, 74, 84},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(testing::Message() << "strip " << r.type << "/" << r.index);
        param_store_reset();
        surface_goto_strip(strip_position(r.type, r.index));
        refresh();
        chcard_t *c = card_of(r.type, r.index);
        ASSERT_NE(c, nullptr);
        const uint16_t id = pdesc_param_id(r.type, r.index, is_32ch() ? r.kind_32 : r.kind_24);
        click(c->s);
        EXPECT_TRUE(pdesc_level_active(param_get(id)));
        // The solo word and the one after it, and nothing else.
        for (int i = 0; i < param_count(); ++i)
            EXPECT_EQ(param_write_marked(static_cast<uint16_t>(i)), i == id || i == id + 1) << "id " << i;
    }
}

// The bus-send selector stands in for the cards' sends panels, in every
// layer that shows cards.
TEST_F(ViewsTest, CardsCarrySendsPanelsOnlyWithoutTheSelector)
{
    EXPECT_EQ(page()->sendsel != nullptr, g_edition.bus_send_selector);
    for (int layer = 0; layer < strip_layer_count(); ++layer) {
        pick_tab(layer);
        for (int i = 0; i < page()->card_count; ++i) {
            if (!page()->card_rec[i].used) continue;
            EXPECT_EQ(chcard_state(page()->cards[i])->sends != nullptr, !g_edition.bus_send_selector)
                << "layer " << layer << " card " << i;
        }
    }
}

// A send moved on a card keeps the word's two flag bits and nothing else
// of the old word (bit 13 is part of the level).
TEST_F(ViewsTest, SendWriteKeepsOnlyTheFlagBits)
{
    chcard_t *c = card_of(STRIP_INPUT, 0);
    ASSERT_NE(c, nullptr);
    if (!c->sends) GTEST_SKIP() << "no sends panel on cards in this edition";
    const uint16_t id = pdesc_param_id(STRIP_INPUT, 0, 13);
    console_sets(id, 0xE000 | 100);
    refresh();
    lv_obj_t *slider = sendpanel_slider(c->sends, SENDPANEL_AUX, 0);
    ASSERT_NE(slider, nullptr);
    lv_area_t a;
    lv_obj_get_coords(slider, &a);
    const lv_coord_t y = static_cast<lv_coord_t>((a.y1 + a.y2) / 2);
    drag({static_cast<lv_coord_t>(a.x1 + 2), y}, {static_cast<lv_coord_t>(a.x1 + (a.x2 - a.x1) / 4), y});
    ASSERT_TRUE(param_write_marked(id));
    const uint16_t w = param_get(id);
    EXPECT_EQ(w & 0xC000, 0xC000);
    EXPECT_EQ(w & 0x3FFF, pdesc_percent_to_value(VALUE_TYPE_SEND_LEVEL, sendpanel_event_record(c->sends)->fraction) & 0x3FFF);
}

TEST_F(ViewsTest, ConsoleChangesMoveTheCards)
{
    const pdesc_numbering_t &num = pdesc_numbering();
    chcard_t *c = card_of(STRIP_INPUT, 1);
    ASSERT_NE(c, nullptr);
    console_sets(pdesc_param_id(STRIP_INPUT, 1, num.kind_fader), 1200 - 100);
    EXPECT_FLOAT_EQ(fader_value(c->fader), -10.0f);
    console_sets(pdesc_param_id(STRIP_INPUT, 1, 1), 1);
    EXPECT_TRUE(lv_obj_has_state(c->phantom, LV_STATE_CHECKED));
    console_sets(pdesc_param_id(STRIP_INPUT, 1, num.kind_on), 0);
    EXPECT_TRUE(lv_obj_has_state(c->m, LV_STATE_CHECKED));
    // Main left's level moves its fader and label.
    const uint16_t ml = pdesc_param_id(STRIP_OUTPUT, strip_main_left_index(), num.kind_fader);
    console_sets(ml, 1200 - 55);
    EXPECT_NEAR(fader_value(page()->main_fader[0]), -5.5f, 0.01f);
    EXPECT_NE(std::string(lv_label_get_text(page()->main_level[0])).find("-5.5"), std::string::npos);
}

// Words a console sends outside their range show at the range's end, and
// showing them writes nothing back.
TEST_F(ViewsTest, WordsOutOfRangeShowAtTheirEnds)
{
    const pdesc_numbering_t &num = pdesc_numbering();
    chcard_t *c = card_of(STRIP_INPUT, 0);
    ASSERT_NE(c, nullptr);
    const uint16_t main = pdesc_param_id(STRIP_OUTPUT, strip_main_left_index(), num.kind_fader);
    const uint16_t eq_gain = pdesc_param_id(STRIP_INPUT, 0, is_32ch() ? 54 : 44); // first band
    auto text = [](lv_obj_t *label) { return [label] { return std::string(lv_label_get_text(label)); }; };
    auto band_gain = [c] {
        char t[32];
        std::snprintf(t, sizeof t, "%.1f", eqview_handle_gain(eqview_band(c->eq, 0)));
        return std::string(t);
    };
    struct row_t {
        const char *what;
        uint16_t id, word;
        std::function<std::string()> shown;
        const char *text;
    } const rows[] = {
        {"gain above", pdesc_param_id(STRIP_INPUT, 0, 8), 5070, text(c->gain), "GAIN\n60.0dB"},
        {"gain far above", pdesc_param_id(STRIP_INPUT, 0, 8), 0xFFFF, text(c->gain), "GAIN\n60.0dB"},
        {"fader above", pdesc_param_id(STRIP_INPUT, 0, num.kind_fader), 3573, text(c->level), "10.0dB"},
        {"main above", main, 0x8000 | 2218, text(page()->main_level[0]), "10.0dB"},
        {"eq gain below", eq_gain, 379, band_gain, "-12.0"},
        {"eq gain far below", eq_gain, 0, band_gain, "-12.0"},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.what);
        console_sets(r.id, r.word);
        EXPECT_EQ(r.shown(), r.text);
        EXPECT_EQ(param_get(r.id), r.word); // the store keeps what the console sent
        for (int i = 0; i < param_count(); ++i) EXPECT_FALSE(param_write_marked(static_cast<uint16_t>(i))) << "id " << i;
    }
    console_sets(main, 2218);
    EXPECT_FLOAT_EQ(fader_value(page()->main_fader[0]), 10.0f);
    EXPECT_FLOAT_EQ(fader_value(c->fader), 10.0f);
}

// Offline the bridge freezes; online its bars jump up at once and fall by
// one step per tick.
TEST_F(ViewsTest, MeterBridgeEntriesAndMotion)
{
    // Every input with a strip (a pair once), the digital pair, the effect
    // returns, the AUX buses and the two mains.
    const struct {
        const char *model;
        int entries;
    } want[] = {{"SELVAN20E", 31}, {"NEXOR16E", 29}, {"NEXOR24E", 37}, {"VX32-KTR", 51}, {"NEXOR32", 53}};
    for (const auto &w : want) {
        if (edition_index(w.model) == edition_index(g_edition.model_name)) {
            EXPECT_EQ(meterbridge_chan_count, w.entries);
        }
    }
    ASSERT_NE(meterbridge_get(), nullptr);
    meterbridge_entry_t &e = meterbridge_chan_table[0];
    int half = 0;
    const int id = strip_meter_param(e.type, e.index, &half);
    ASSERT_GE(id, 0);
    const uint16_t loud = half ? 0x0E00 : 0x000E; // +14 dB in the strip's byte
    console_sets(static_cast<uint16_t>(id), loud);
    meterbridge_timer_cb(nullptr);
    EXPECT_EQ(meter_value(e.bar), 0);
    link_online = true;
    meterbridge_timer_cb(nullptr);
    EXPECT_EQ(meter_value(e.bar), 120);
    console_sets(static_cast<uint16_t>(id), 0x8080);
    meterbridge_timer_cb(nullptr);
    EXPECT_EQ(meter_value(e.bar), 110);
    link_online = false;
    meterbridge_timer_cb(nullptr);
    EXPECT_EQ(meter_value(e.bar), 110);
}

// A long press on a card's name renames the strip; an empty name brings the
// default back. The card shows the name as stored, whole characters of its
// 31 bytes.
TEST_F(ViewsTest, RenamingACardNamesTheStrip)
{
    char nb[STRIP_NAME_SIZE];
    struct Case {
        std::string typed, kept; // kept "": as typed
    };
    const Case cases[] = {
        {"Kick", ""},
        {"Snare", ""},
        {"", ""},
        {std::string(30, 'a') + "\xC3\xA9", std::string(30, 'a')},
        {std::string(28, 'c') + "\xF0\x9F\x8E\xB5", std::string(28, 'c')},
    };
    const int pos = strip_position(STRIP_INPUT, 1);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.typed);
        chcard_t *c = card_of(STRIP_INPUT, 1);
        ASSERT_NE(c, nullptr);
        lv_event_send(c->name, LV_EVENT_LONG_PRESSED, nullptr);
        ASSERT_TRUE(textentry_is_open());
        plat_edit_input_key(LV_KEY_END, false);
        for (int i = 0; i < 40; ++i) plat_edit_input_key(LV_KEY_BACKSPACE, false);
        plat_edit_input_text(k.typed.c_str());
        plat_edit_input_key(LV_KEY_ENTER, false);
        const std::string want = !k.kept.empty()    ? k.kept
                                 : !k.typed.empty() ? k.typed
                                                    : strip_long_name_to(STRIP_INPUT, 1, nb, sizeof nb);
        EXPECT_EQ(std::string(param_strip_name_slot(pos)), want);
        EXPECT_STREQ(strip_name_to(STRIP_INPUT, 1, nb, sizeof nb), want.c_str());
        EXPECT_STREQ(button_text(c->name), want.c_str());
        brief_cont_show(VIEW_BRIEF_CHANNEL, -1);
        if (chcard_t *now = card_of(STRIP_INPUT, 1)) {
            EXPECT_STREQ(button_text(now->name), want.c_str());
        }
        textentry_cancel();
    }
}

TEST_F(ViewsTest, PointersAreClearedWhenTheScreensGo)
{
    lv_obj_del(root);
    EXPECT_EQ(home_state, nullptr);
    EXPECT_EQ(brief_cont_state, nullptr);
    EXPECT_EQ(brief_channel_state, nullptr);
    EXPECT_EQ(meterbridge_get(), nullptr);
    EXPECT_EQ(home_show(VIEW_BRIEF_CHANNEL, 0), nullptr);
    brief_cont_set_link_icon(true); // nothing to show it on: no crash
}

// "LINK L&R" first gives main right main left's settings, then links; again
// it only unlinks.
TEST_F(ViewsTest, LinkingTheMainsCopiesLeftOntoRight)
{
    const int ml = strip_main_left_index(), mr = strip_main_right_index();
    const int phase = edition_is_32ch() ? 73 : 63;
    const uint16_t left = pdesc_param_id(STRIP_OUTPUT, ml, phase), right = pdesc_param_id(STRIP_OUTPUT, mr, phase);
    console_sets(left, 1);
    console_sets(right, 0);
    ASSERT_FALSE(strip_aux_linked(ml));
    click(page()->link_lr);
    EXPECT_TRUE(strip_aux_linked(ml));
    EXPECT_EQ(param_get(right), 1);
    EXPECT_TRUE(param_write_marked(right));
    console_sets(right, 0);
    click(page()->link_lr);
    EXPECT_FALSE(strip_aux_linked(ml));
    EXPECT_EQ(param_get(right), 0);
}
