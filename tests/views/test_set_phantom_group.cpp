// The phantom-group page: the inputs it shows, the member words it writes,
// and a group's power that is switched on only after "YES".
#include "widgets/button.h"
#include "routing_fixture.h"

namespace {

// Each group's members are packed sixteen inputs to a word starting at the edition's first member
// kind; input 17, for example, lands in the second word (17 / 16 = 1) at bit 1 (17 % 16).
uint16_t member_word(int group, int input)
{
    return pdesc_param_id(STRIP_PHANTOM_GROUP, group, g_edition.phantom_member_first_kind + input / 16);
}
uint16_t switch_id(int group) { return pdesc_param_id(STRIP_PHANTOM_GROUP, group, g_edition.phantom_on_kind); }

class PhantomGroupPage : public RoutingTest {
protected:
    group_page_t *page() { return set_phantom_group_state; }
    // Every input sits in the page's single section, so button i belongs to input i, as the name
    // check below relies on.
    lv_obj_t *input_button(int i) { return page()->sections[0].buttons[i]; }
};

} // namespace

TEST_F(PhantomGroupPage, ShowsTheInputsAndTheFirstGroupsMembers)
{
    char nb[STRIP_NAME_SIZE];
    // Bit 1 of group 1's first word makes input 1 its only stored member, the one button expected
    // checked.
    param_set_local(member_word(0, 1), 1u << 1);
    // The third group's power switch is on, which the page must show even though group 1 is the
    // selected one.
    param_set_local(switch_id(2), 1);
    show("set_phantom_group");
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->groups, 4);
    ASSERT_EQ(page()->section_count, 1);
    ASSERT_EQ(page()->sections[0].count, strip_layout().mono_inputs);
    for (int i = 0; i < page()->sections[0].count; ++i) {
        EXPECT_STREQ(button_text(input_button(i)), strip_name_to(STRIP_INPUT, i, nb, sizeof nb));
        EXPECT_EQ(checked(input_button(i)), i == 1) << i;
    }
    EXPECT_TRUE(checked(page()->group_btns[0]));
    EXPECT_TRUE(checked(page()->switch_btns[2]));
    EXPECT_TRUE(hidden(page()->confirm));
    // Expected row counts per edition, looked up by the edition's index; the true argument asks
    // for the phantom page's layout.
    const int rows[] = {4, 2, 3, 4, 4};
    EXPECT_EQ(group_page_rows(true), rows[edition_index(g_edition.model_name)]);
}

TEST_F(PhantomGroupPage, InputClicksAndAllButtonsWriteMemberBits)
{
    show("set_phantom_group");
    click(page()->group_btns[3]);
    const int last = strip_layout().mono_inputs - 1;
    click(input_button(last));
    auto sets = sent_sets();
    // The word is sent with the last input's bit set, which the test expects to be the word's only
    // bit.
    EXPECT_EQ(last_sent(sets, member_word(3, last)), 1 << (last % 16));
    EXPECT_TRUE(strip_phantom_group_member(3, last));
    click(page()->all_on);
    sent_sets();
    for (int i = 0; i <= last; ++i) {
        EXPECT_TRUE(strip_phantom_group_member(3, i)) << i;
        EXPECT_TRUE(checked(input_button(i))) << i;
    }
    EXPECT_EQ(sim().value(member_word(3, 0)), param_get(member_word(3, 0)));
    // "ALL" changes membership words only; the group's power switch stays off.
    EXPECT_EQ(param_get(switch_id(3)), 0) << "membership only";
    click(page()->all_off);
    sent_sets();
    for (int i = 0; i <= last; ++i) EXPECT_FALSE(strip_phantom_group_member(3, i)) << i;
    EXPECT_EQ(sim().value(member_word(3, last)), 0);
}

// Power on for a whole group asks first; "NO" sends nothing, "YES" the
// switch alone; switching off needs no answer.
TEST_F(PhantomGroupPage, GroupPowerOnAsksFirst)
{
    // Input 0 joins the second group, so turning that group on should power input 0 in the store.
    param_set_local(member_word(1, 0), 1);
    show("set_phantom_group");
    const uint16_t power0 = pdesc_param_id(STRIP_INPUT, 0, g_edition.phantom_power_kind);

    click(page()->switch_btns[1]);
    EXPECT_FALSE(hidden(page()->confirm));
    EXPECT_FALSE(checked(page()->switch_btns[1]));
    // The prompt names the group one-based, so index 1 shows as "2".
    EXPECT_NE(std::string(lv_label_get_text(page()->confirm_label)).find("2"), std::string::npos);
    click(page()->confirm_no);
    EXPECT_TRUE(hidden(page()->confirm));
    EXPECT_TRUE(sent_sets().empty());
    EXPECT_EQ(param_get(switch_id(1)), 0);
    EXPECT_EQ(param_get(power0), 0);

    click(page()->switch_btns[1]);
    click(page()->confirm_yes);
    auto sets = sent_sets();
    EXPECT_EQ(last_sent(sets, switch_id(1)), 1);
    // A result of -1 means the member word was not sent; only the switch goes out.
    EXPECT_EQ(last_sent(sets, member_word(1, 0)), -1);
    EXPECT_TRUE(checked(page()->switch_btns[1]));
    EXPECT_EQ(param_get(power0), 1) << "the member follows in the store";

    // Switching off skips the prompt and sends 0 straight away.
    click(page()->switch_btns[1]);
    EXPECT_TRUE(hidden(page()->confirm));
    EXPECT_EQ(last_sent(sent_sets(), switch_id(1)), 0);
}

TEST_F(PhantomGroupPage, ConsoleChangesRefreshThePage)
{
    show("set_phantom_group");
    console_sets({{switch_id(0), 1}, {member_word(0, 2), 1u << 2}});
    EXPECT_TRUE(checked(page()->switch_btns[0]));
    EXPECT_TRUE(checked(input_button(2)));
    // Clearing the bit from the console unchecks the button again, so the refresh follows removals
    // as well as additions.
    console_sets({{member_word(0, 2), 0}});
    EXPECT_FALSE(checked(input_button(2)));
}

// The longest names: whole on every channel button, or scrolling inside it.
TEST_F(PhantomGroupPage, LongestNamesStayInsideTheirButtons)
{
    check_longest_names("set_phantom_group", set_phantom_group_state);
}
