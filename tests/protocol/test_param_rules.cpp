// The stereo-link and group rules of param_set.
#include <gtest/gtest.h>

#include "edition.h"
#include "link.h"
#include "param_store.h"
#include "pdesc.h"
#include "proto.h"
#include "strip.h"

namespace {

class RulesTest : public testing::Test {
protected:
    void SetUp() override
    {
        debug_options = {};
        link_config.link_type = LINK_KIND_NONE;
        proto_init();
        strip_model_init();
    }
    void TearDown() override { link_config.link_type = LINK_KIND_UDP; }

    static uint16_t input(int index, int kind) { return pdesc_param_id(STRIP_INPUT, index, kind); }
    static uint16_t output(int index, int kind) { return pdesc_param_id(STRIP_OUTPUT, index, kind); }
    static int first_fixed_left()
    {
        for (int i = 0; i < 64; i++)
            if (strip_is_stereo_left(STRIP_INPUT, i)) return i;
        return -1;
    }
    // Clears the store's write marks so a test sees only its own writes.
    static void forget_writes() { proto_cancel_all(); }
};

}  // namespace

TEST_F(RulesTest, LinkedInputPairSharesAllButItsOwnSends)
{
    const int aux1 = g_edition.aux_send_kinds.first;
    strip_input_link_set(0, true);
    ASSERT_TRUE(strip_input_linked(1));
    forget_writes();
    param_set(input(1, aux1), 700);
    EXPECT_EQ(param_get(input(1, aux1)), 700);
    EXPECT_NE(param_get(input(0, aux1)), 700);
    EXPECT_FALSE(param_write_marked(input(0, aux1)));

    param_set(input(1, 12), 33);
    EXPECT_EQ(param_get(input(0, 12)), 33);
    EXPECT_EQ(param_get(input(1, 12)), 33);
    EXPECT_TRUE(param_write_marked(input(0, 12)));
    EXPECT_TRUE(param_write_marked(input(1, 12)));

    strip_input_link_set(0, false);
    param_set(input(1, 12), 44);
    EXPECT_EQ(param_get(input(0, 12)), 33);
}

TEST_F(RulesTest, FixedStereoPairFollowsItsSendModeAndFixedKinds)
{
    const int left = first_fixed_left();
    ASSERT_GE(left, 0);
    const int aux1 = g_edition.aux_send_kinds.first;
    struct {
        const char *what;
        int kind;
        int mode;  // send mode for AUX 1 (only for the AUX send kind)
        uint16_t want_left, want_right;
    } cases[] = {
        {"send mode 2: right only", aux1, 2, 0, 900},
        {"send mode 1: left only", aux1, 1, 900, 0},
        {"send mode 0: both", aux1, 0, 900, 900},
        {"main left kind", g_edition.fixed_left_keep_kinds[0], 0, 900, 0},
        {"main right kind", g_edition.fixed_right_keep_kinds[0], 0, 0, 900},
        {"any other kind", 12, 0, 900, 900},
    };
    for (auto &c : cases) {
        strip_stereo_send_mode_set(left, 0, c.mode);
        param_set(input(left, c.kind), 1);
        param_set(input(left + 1, c.kind), 1);
        param_set(input(left, c.kind), 900);
        EXPECT_EQ(param_get(input(left, c.kind)), c.want_left) << c.what;
        EXPECT_EQ(param_get(input(left + 1, c.kind)), c.want_right) << c.what;
    }
}

TEST_F(RulesTest, LinkedAuxPairCrossesOverItsCrossKinds)
{
    const int a = g_edition.aux_cross_kinds[0];
    const int b = g_edition.aux_cross_kinds[1];
    strip_aux_link_set(0, true);
    ASSERT_TRUE(strip_aux_linked(1));
    param_set(output(0, a), 11);
    EXPECT_EQ(param_get(output(1, b)), 11);
    param_set(output(1, a), 22);
    EXPECT_EQ(param_get(output(0, b)), 22);
    param_set(output(1, a + 2), 33);  // any other output kind
    EXPECT_EQ(param_get(output(0, a + 2)), 33);
}

TEST_F(RulesTest, MuteGroupSwitchMutesMembersAndReleasesOnlyThoseNoOtherGroupHolds)
{
    const edition_config_t &e = g_edition;
    const int shared = strip_position(STRIP_INPUT, 2);
    const int alone = strip_position(STRIP_INPUT, 3);
    strip_mute_group_member_set(0, shared, true);
    strip_mute_group_member_set(0, alone, true);
    strip_mute_group_member_set(1, shared, true);
    const uint16_t g0 = pdesc_param_id(STRIP_MUTE_GROUP, 0, e.mute_on_kind);
    const uint16_t g1 = pdesc_param_id(STRIP_MUTE_GROUP, 1, e.mute_on_kind);
    const uint16_t shared_on = input(2, e.kind_on);
    const uint16_t alone_on = input(3, e.kind_on);
    param_set(g1, 1);
    param_set(g0, 1);
    EXPECT_EQ(param_get(shared_on), 0);
    EXPECT_EQ(param_get(alone_on), 0);
    param_set(g0, 0);
    EXPECT_EQ(param_get(shared_on), 0);  // group 1 still holds it muted
    EXPECT_EQ(param_get(alone_on), 1);
}

TEST_F(RulesTest, PhantomGroupSwitchPowersMembersAndKeepsThoseAnotherGroupPowers)
{
    const edition_config_t &e = g_edition;
    strip_phantom_group_member_set(0, 4, true);
    strip_phantom_group_member_set(0, 5, true);
    strip_phantom_group_member_set(1, 4, true);
    const uint16_t g0 = pdesc_param_id(STRIP_PHANTOM_GROUP, 0, e.phantom_on_kind);
    const uint16_t g1 = pdesc_param_id(STRIP_PHANTOM_GROUP, 1, e.phantom_on_kind);
    param_set(g1, 1);
    param_set(g0, 1);
    EXPECT_EQ(param_get(input(4, e.phantom_power_kind)), 1);
    EXPECT_EQ(param_get(input(5, e.phantom_power_kind)), 1);
    param_set(g0, 0);
    EXPECT_EQ(param_get(input(4, e.phantom_power_kind)), 1);
    EXPECT_EQ(param_get(input(5, e.phantom_power_kind)), 0);
}

TEST_F(RulesTest, SilentSetStoresAndSendsAlike)
{
    param_set_silent(40, 9);
    EXPECT_EQ(param_get(40), 9);
    EXPECT_TRUE(param_write_marked(40));
    EXPECT_FALSE(param_no_notify);
}
