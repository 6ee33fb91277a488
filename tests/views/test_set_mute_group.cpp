// The mute-group page: what it shows for the stored groups, the member
// words and switches it writes, and the console's changes it follows.
#include "widgets/button.h"
#include "routing_fixture.h"

namespace {

uint16_t member_word(int group, int pos)
{
    return pdesc_param_id(STRIP_MUTE_GROUP, group, g_edition.mute_member_first_kind + pos / 16);
}
uint16_t switch_id(int group) { return pdesc_param_id(STRIP_MUTE_GROUP, group, g_edition.mute_on_kind); }

struct strip_t {
    int type, index;
};
strip_t strip_of(lv_obj_t *b)
{
    const auto v = reinterpret_cast<uintptr_t>(lv_obj_get_user_data(b));
    return {static_cast<int>(v & 0xFF), static_cast<int>(v >> 8)};
}

class MuteGroupPage : public RoutingTest {
protected:
    group_page_t *page() { return set_mute_group_state; }
    lv_obj_t *button_of(int type, int index)
    {
        for (int s = 0; s < page()->section_count; ++s)
            for (int i = 0; i < page()->sections[s].count; ++i) {
                const strip_t st = strip_of(page()->sections[s].buttons[i]);
                if (st.type == type && st.index == index) return page()->sections[s].buttons[i];
            }
        ADD_FAILURE() << "no button for " << type << "/" << index;
        return nullptr;
    }
};

} // namespace

// The sections the edition's table names, in order, and the page opening
// with group 1 selected and its stored members checked.
TEST_F(MuteGroupPage, SectionsAndTheFirstGroupsMembers)
{
    char nb[STRIP_NAME_SIZE];
    const int pos_in3 = strip_position(STRIP_INPUT, 3), pos_aux1 = strip_position(STRIP_OUTPUT, 1);
    param_set_local(member_word(0, pos_in3), static_cast<uint16_t>(1u << (pos_in3 % 16)));
    param_set_local(member_word(0, pos_aux1), static_cast<uint16_t>(param_get(member_word(0, pos_aux1)) | 1u << (pos_aux1 % 16)));
    param_set_local(switch_id(1), 1);
    show("set_mute_group");
    ASSERT_NE(page(), nullptr);
    const strip_layout_t &l = strip_layout();
    EXPECT_EQ(page()->groups, wide() ? 6 : 4);
    ASSERT_EQ(page()->section_count, 4);
    EXPECT_EQ(page()->sections[0].count, l.mono_inputs);
    EXPECT_EQ(page()->sections[1].count, l.pair_count + l.family->fx);
    EXPECT_EQ(page()->sections[2].count, l.family->aux);
    EXPECT_EQ(page()->sections[3].count, 2);
    for (int i = 0; i < l.pair_count; ++i) {
        EXPECT_EQ(strip_of(page()->sections[1].buttons[i]).index, l.pairs[i].left);
        EXPECT_STREQ(button_text(page()->sections[1].buttons[i]), strip_name_to(STRIP_INPUT, l.pairs[i].left, nb, sizeof nb));
    }
    EXPECT_EQ(strip_of(page()->sections[3].buttons[0]).index, strip_main_left_index());
    EXPECT_EQ(strip_of(page()->sections[3].buttons[1]).index, strip_main_right_index());

    EXPECT_EQ(page()->selected, 0);
    EXPECT_TRUE(checked(page()->group_btns[0]));
    EXPECT_FALSE(checked(page()->switch_btns[0]));
    EXPECT_TRUE(checked(page()->switch_btns[1]));
    for (int s = 0; s < page()->section_count; ++s)
        for (int i = 0; i < page()->sections[s].count; ++i) {
            lv_obj_t *b = page()->sections[s].buttons[i];
            const strip_t st = strip_of(b);
            const bool member = (st.type == STRIP_INPUT && st.index == 3) || (st.type == STRIP_OUTPUT && st.index == 1);
            EXPECT_EQ(checked(b), member) << st.type << "/" << st.index;
        }
    // The grid's columns: the mono inputs spread over the edition's rows.
    const int rows[] = {2, 2, 3, 4, 4};
    EXPECT_EQ(group_page_rows(false), rows[edition_index(g_edition.model_name)]);
}

// Each click writes the member word of the chosen group (bit = position).
TEST_F(MuteGroupPage, ChannelClicksWriteTheChosenGroupsMemberBits)
{
    char nb[STRIP_NAME_SIZE];
    show("set_mute_group");
    click(page()->group_btns[2]);
    EXPECT_EQ(page()->selected, 2);
    struct case_t {
        int type, index;
    } cases[] = {{STRIP_INPUT, 0}, {STRIP_FX, 1}, {STRIP_OUTPUT, 5}, {STRIP_OUTPUT, strip_main_right_index()}};
    for (const case_t &c : cases) {
        SCOPED_TRACE(strip_name_to(c.type, c.index, nb, sizeof nb));
        lv_obj_t *b = button_of(c.type, c.index);
        ASSERT_NE(b, nullptr);
        const int pos = strip_position(c.type, c.index);
        click(b);
        EXPECT_TRUE(checked(b));
        auto sets = sent_sets();
        EXPECT_TRUE(last_sent(sets, member_word(2, pos)) & (1 << (pos % 16)));
        EXPECT_EQ(sim().value(member_word(2, pos)) & (1 << (pos % 16)), 1 << (pos % 16));
        click(b);
        sets = sent_sets();
        EXPECT_EQ(last_sent(sets, member_word(2, pos)) & (1 << (pos % 16)), 0);
        EXPECT_FALSE(strip_mute_group_member(2, pos));
    }
}

// A fixed stereo pair is one button; both inputs join.
TEST_F(MuteGroupPage, APairsButtonMakesBothInputsMembers)
{
    show("set_mute_group");
    const int left = strip_layout().pairs[0].left;
    click(button_of(STRIP_INPUT, left));
    sent_sets();
    EXPECT_TRUE(strip_mute_group_member(0, strip_position(STRIP_INPUT, left)));
    EXPECT_TRUE(strip_mute_group_member(0, strip_position(STRIP_INPUT, left + 1)));
    const uint16_t w = member_word(0, strip_position(STRIP_INPUT, left + 1));
    EXPECT_EQ(sim().value(w), param_get(w));
}

// "ALL MUTED" fills the chosen group with every strip of every section and
// leaves its mute switch alone; "UNMUTE" empties it.
TEST_F(MuteGroupPage, AllMutedAndUnmuteFillAndEmptyTheGroup)
{
    show("set_mute_group");
    click(page()->group_btns[1]);
    click(page()->all_on);
    const auto sets = sent_sets();
    EXPECT_EQ(last_sent(sets, switch_id(1)), -1);
    for (int s = 0; s < page()->section_count; ++s)
        for (int i = 0; i < page()->sections[s].count; ++i) {
            const strip_t st = strip_of(page()->sections[s].buttons[i]);
            EXPECT_TRUE(checked(page()->sections[s].buttons[i]));
            EXPECT_TRUE(strip_mute_group_member(1, strip_position(st.type, st.index))) << st.type << "/" << st.index;
        }
    EXPECT_EQ(param_get(switch_id(1)), 0);
    click(page()->all_off);
    sent_sets();
    for (int w = 0; w < 4; ++w) {
        const uint16_t id = pdesc_param_id(STRIP_MUTE_GROUP, 1, g_edition.mute_member_first_kind + w);
        EXPECT_EQ(param_get(id), 0) << "word " << w;
        EXPECT_EQ(sim().value(id), 0) << "word " << w;
    }
}

// The switch writes only its own word; the members follow in the store.
TEST_F(MuteGroupPage, MuteSwitchWritesTheSwitchOnly)
{
    const int pos = strip_position(STRIP_INPUT, 2);
    param_set_local(member_word(3, pos), static_cast<uint16_t>(1u << (pos % 16)));
    show("set_mute_group");
    click(page()->switch_btns[3]);
    const auto sets = sent_sets();
    EXPECT_EQ(last_sent(sets, switch_id(3)), 1);
    EXPECT_EQ(last_sent(sets, member_word(3, pos)), -1);
    EXPECT_EQ(param_get(pdesc_param_id(STRIP_INPUT, 2, pdesc_numbering().kind_on)), 0) << "member muted by the store";
    click(page()->switch_btns[3]);
    EXPECT_EQ(last_sent(sent_sets(), switch_id(3)), 0);
}

// Console changes of group words reach the page through its 50 ms refresh.
TEST_F(MuteGroupPage, ConsoleChangesRefreshThePage)
{
    show("set_mute_group");
    const int pos = strip_position(STRIP_INPUT, 5);
    console_sets({{switch_id(0), 1}, {member_word(0, pos), static_cast<uint16_t>(1u << (pos % 16))}});
    EXPECT_TRUE(checked(page()->switch_btns[0]));
    EXPECT_TRUE(checked(button_of(STRIP_INPUT, 5)));
    // A word of another strip type does not refresh it.
    lv_obj_clear_state(page()->switch_btns[0], LV_STATE_CHECKED);
    console_sets({{pdesc_param_id(STRIP_INPUT, 0, pdesc_numbering().kind_fader), 1000}});
    EXPECT_FALSE(checked(page()->switch_btns[0]));
}

// The longest names: whole on every channel button, or scrolling inside it.
TEST_F(MuteGroupPage, LongestNamesStayInsideTheirButtons) { check_longest_names("set_mute_group", set_mute_group_state); }
