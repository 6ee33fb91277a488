// The headphone routing page: PRE or POST per strip from bit 15 of its solo
// word, what each button writes, and the refresh after send-level changes.
#include <string>

#include "widgets/button.h"
#include "routing_fixture.h"

namespace {

constexpr uint16_t k_pre = 0x8000;

uint16_t solo_id(int type, int index) { return pdesc_param_id(type, index, pdesc_numbering().kind_solo); }

class PhonesPage : public RoutingTest {
protected:
    set_phones_state_t *page() { return set_phones_state; }
    // Main left's and main right's own words and the word each zeroes.
    uint16_t main_word(int h) const { return h == 0 ? (wide() ? 4646 : 2560) : (wide() ? 4756 : 2670); }
    uint16_t main_other(int h) const { return h == 0 ? (wide() ? 4647 : 2561) : (wide() ? 4755 : 2669); }
    // Section and column of a strip on the page.
    bool find(int type, int index, lv_obj_t **pre, lv_obj_t **post)
    {
        for (int s = 0; s < page()->section_count; ++s) {
            const phones_section_t &sec = page()->sections[s];
            int t = 0, i = 0;
            for (int e = 0; e < sec.count; ++e)
                if (strip_layer_entry(sec.layer, e, &t, &i) && t == type && i == index) {
                    *pre = sec.pre_btns[e];
                    *post = sec.post_btns[e];
                    return true;
                }
        }
        return false;
    }
    void expect_shows(int type, int index, bool pre)
    {
        char nb[STRIP_NAME_SIZE];
        lv_obj_t *p = nullptr, *q = nullptr;
        ASSERT_TRUE(find(type, index, &p, &q)) << strip_name_to(type, index, nb, sizeof nb);
        EXPECT_EQ(checked(p), pre) << strip_name_to(type, index, nb, sizeof nb);
        EXPECT_EQ(checked(q), !pre) << strip_name_to(type, index, nb, sizeof nb);
        // The checked button's text is black, the other's white.
        EXPECT_EQ(lv_obj_get_style_text_color(button_state(p)->label, 0).full, pre ? 0x0000 : 0xFFFF);
        EXPECT_EQ(lv_obj_get_style_text_color(button_state(q)->label, 0).full, pre ? 0xFFFF : 0x0000);
    }
};

} // namespace

// One section per fader layer with inputs, FX returns or AUX strips; the
// DCA layer has none. The main block sits in the AUX row (32-channel: the
// stereo/FX row, beside more than ten AUX strips).
TEST_F(PhonesPage, SectionsFollowTheFaderLayers)
{
    show("set_phones");
    ASSERT_NE(page(), nullptr);
    std::vector<std::string> names;
    for (int s = 0; s < page()->section_count; ++s) names.push_back(lv_label_get_text(page()->sections[s].header));
    std::vector<std::string> want;
    for (int l = 0; l < strip_layer_count(); ++l) {
        int t = 0, i = 0;
        strip_layer_entry(l, 0, &t, &i);
        if (t != STRIP_DCA) want.push_back(strip_layer_name(l));
    }
    EXPECT_EQ(names, want);
    ASSERT_NE(page()->main_pre[0], nullptr);
    lv_obj_t *host = lv_obj_get_parent(lv_obj_get_parent(page()->main_pre[0]));
    const int aux_layer = page()->sections[page()->section_count - 1].layer;
    int t = 0, i = 0;
    strip_layer_entry(aux_layer, 0, &t, &i);
    ASSERT_EQ(t, STRIP_OUTPUT);
    EXPECT_EQ(host == page()->sections[page()->section_count - 1].row, !wide());
    EXPECT_EQ(host == page()->sections[page()->section_count - 2].row, wide());
}

// The pushed image decides each pair of buttons; the main outputs read
// their own words.
TEST_F(PhonesPage, ShowsPreOrPostFromTheSoloWords)
{
    param_set_local(solo_id(STRIP_INPUT, 1), k_pre | 1200);
    param_set_local(solo_id(STRIP_FX, 0), k_pre);
    param_set_local(solo_id(STRIP_OUTPUT, 2), k_pre | 5);
    param_set_local(main_word(1), k_pre);
    show("set_phones");
    struct case_t {
        int type, index;
        bool pre;
    } cases[] = {{STRIP_INPUT, 0, false}, {STRIP_INPUT, 1, true},  {STRIP_FX, 0, true},
                 {STRIP_FX, 1, false},    {STRIP_OUTPUT, 2, true}, {STRIP_OUTPUT, 3, false}};
    for (const case_t &c : cases) expect_shows(c.type, c.index, c.pre);
    EXPECT_FALSE(checked(page()->main_pre[0]));
    EXPECT_TRUE(checked(page()->main_pre[1]));
    EXPECT_FALSE(checked(page()->main_post[1]));
}

// A channel's button writes bit 15 of its solo words, keeping the level.
TEST_F(PhonesPage, ChannelButtonsWriteBit15)
{
    param_set_local(solo_id(STRIP_INPUT, 4), 1200);
    show("set_phones");
    lv_obj_t *pre = nullptr, *post = nullptr;
    ASSERT_TRUE(find(STRIP_INPUT, 4, &pre, &post));
    click(pre);
    auto sets = sent_sets();
    EXPECT_EQ(last_sent(sets, solo_id(STRIP_INPUT, 4)), k_pre | 1200);
    wait(60);
    expect_shows(STRIP_INPUT, 4, true);
    click(post);
    EXPECT_EQ(last_sent(sent_sets(), solo_id(STRIP_INPUT, 4)), 1200);
    wait(60);
    expect_shows(STRIP_INPUT, 4, false);
}

// Main left and right never share a word: each zeroes the other's.
TEST_F(PhonesPage, MainOutputsWriteTheirOwnWordAndZeroTheOther)
{
    param_set_local(main_word(0), 0);
    param_set_local(main_word(1), 0);
    param_set_local(main_other(0), 77);
    param_set_local(main_other(1), 88);
    show("set_phones");
    for (int h = 0; h < 2; ++h) {
        SCOPED_TRACE(h);
        click(page()->main_pre[h]);
        const auto sets = sent_sets();
        EXPECT_EQ(last_sent(sets, main_word(h)), k_pre);
        EXPECT_EQ(param_get(main_other(h)), 0);
        EXPECT_EQ(sim().value(main_other(h)), 0);
        wait(60);
        EXPECT_TRUE(checked(page()->main_pre[h]));
    }
}

// A pair is shown once, by its left input; a section's buttons set every
// strip of the layer.
TEST_F(PhonesPage, PairsAndSectionButtons)
{
    char nb[STRIP_NAME_SIZE];
    show("set_phones");
    const int left = strip_layout().pairs[0].left;
    lv_obj_t *pre = nullptr, *post = nullptr;
    EXPECT_FALSE(find(STRIP_INPUT, left + 1, &pre, &post));
    ASSERT_TRUE(find(STRIP_INPUT, left, &pre, &post));
    click(pre);
    sent_sets();
    EXPECT_TRUE(param_get(solo_id(STRIP_INPUT, left)) & k_pre);

    const phones_section_t &first = page()->sections[0];
    click(first.pre);
    const auto sets = sent_sets();
    int t = 0, i = 0;
    for (int e = 0; strip_layer_entry(first.layer, e, &t, &i); ++e) {
        EXPECT_EQ(last_sent(sets, solo_id(t, i)) & k_pre, k_pre) << strip_name_to(t, i, nb, sizeof nb);
    }
    wait(60);
    for (int e = 0; e < first.count; ++e) EXPECT_TRUE(checked(first.pre_btns[e]));
    click(first.post);
    sent_sets();
    wait(60);
    for (int e = 0; e < first.count; ++e) EXPECT_TRUE(checked(first.post_btns[e]));
}

// Send-level changes from the console restart one 50 ms refresh.
TEST_F(PhonesPage, ConsoleSendLevelChangesRefresh)
{
    show("set_phones");
    sim().push_change({{solo_id(STRIP_OUTPUT, 0), k_pre}});
    ASSERT_TRUE(link->run_until([] { return param_get(solo_id(STRIP_OUTPUT, 0)) == k_pre; }));
    wait(30);
    // Another change 30 ms later moves the refresh on.
    sim().push_change({{solo_id(STRIP_OUTPUT, 1), k_pre}});
    ASSERT_TRUE(link->run_until([] { return param_get(solo_id(STRIP_OUTPUT, 1)) == k_pre; }));
    wait(30);
    lv_obj_t *pre = nullptr, *post = nullptr;
    ASSERT_TRUE(find(STRIP_OUTPUT, 0, &pre, &post));
    EXPECT_FALSE(checked(pre)) << "not yet refreshed";
    wait(30);
    expect_shows(STRIP_OUTPUT, 0, true);
    expect_shows(STRIP_OUTPUT, 1, true);
}
