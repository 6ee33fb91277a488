// The stereo-link and group rules of param_set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/edition.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/proto.h"
#include "protocol/strip.h"
#include "program/program.h"
#include "shell/view.h"

namespace {

// Fixture for the rule tests. SetUp clears the debug options, selects LINK_KIND_NONE, and rebuilds
// the protocol engine and strip model, so each test starts from a fresh store with no links,
// groups or write marks. TearDown sets the link type to LINK_KIND_UDP.
class RulesTest : public testing::Test {
protected:
    void SetUp() override
    {
        debug_options = {};
        // The link type is chosen before proto_init, so the engine is set up with no link already
        // in place.
        link_config.link_type = LINK_KIND_NONE;
        proto_init();
        strip_model_init();
    }
    void TearDown() override { link_config.link_type = LINK_KIND_UDP; }

    // Both helpers build a parameter id from strip type, strip index and parameter kind. The tests
    // address parameters through them rather than through raw numbers.
    static uint16_t input(int index, int kind) { return pdesc_param_id(STRIP_INPUT, index, kind); }
    static uint16_t output(int index, int kind) { return pdesc_param_id(STRIP_OUTPUT, index, kind); }
    // Scans input indices 0..63 and returns the first one that is the left half of a fixed stereo
    // pair. Its partner is index + 1. Returns -1 when there is none, which the callers reject with
    // ASSERT_GE.
    static int first_fixed_left()
    {
        for (int i = 0; i < 64; i++)
            if (strip_is_stereo_left(STRIP_INPUT, i)) return i;
        return -1;
    }
    // Clears the store's write marks so a test sees only its own writes.
    static void forget_writes() { proto_cancel_all(); }
};

} // namespace

// Linking input 0 also links input 1. A write to an AUX send kind stays on the strip it names and
// leaves no write mark on the partner. Kind 12 is copied to both strips, with a write mark on
// each. Once the pair is unlinked, a write to strip 1 no longer reaches strip 0.
TEST_F(RulesTest, LinkedInputPairSharesAllButItsOwnSends)
{
    const int aux1 = g_edition.aux_send_kinds.first;
    strip_input_link_set(0, true);
    ASSERT_TRUE(strip_input_linked(1));
    // Drops any marks left by the link change, so the EXPECT_FALSE below judges only what
    // param_set wrote.
    forget_writes();
    param_set(input(1, aux1), 700);
    EXPECT_EQ(param_get(input(1, aux1)), 700);
    // Strip 0 keeps its own AUX send level and does not take 700 from its partner.
    EXPECT_NE(param_get(input(0, aux1)), 700);
    EXPECT_FALSE(param_write_marked(input(0, aux1)));

    param_set(input(1, 12), 33);
    EXPECT_EQ(param_get(input(0, 12)), 33);
    EXPECT_EQ(param_get(input(1, 12)), 33);
    EXPECT_TRUE(param_write_marked(input(0, 12)));
    EXPECT_TRUE(param_write_marked(input(1, 12)));

    // After unlinking, strip 0 must keep 33 while strip 1 moves to 44.
    strip_input_link_set(0, false);
    param_set(input(1, 12), 44);
    EXPECT_EQ(param_get(input(0, 12)), 33);
}

// Each case sets the send mode, writes 1 to each side, then writes 900 to the left strip and reads
// both sides. Example: with send mode 2, the write to the left strip lands only on the right,
// giving left 0 and right 900. The keep kinds stay on their own side whichever strip is addressed.
TEST_F(RulesTest, FixedStereoPairFollowsItsSendModeAndFixedKinds)
{
    const int left = first_fixed_left();
    ASSERT_GE(left, 0);
    const int aux1 = g_edition.aux_send_kinds.first;
    struct {
        const char *what;
        int kind;
        int mode; // send mode for AUX 1 (only for the AUX send kind)
        uint16_t want_left, want_right;
    } cases[] = {
        {"send mode 2: right only", aux1, 2, 0, 900},
        {"send mode 1: left only", aux1, 1, 900, 0},
        {"send mode 0: both", aux1, 0, 900, 900},
        {"main left kind", g_edition.fixed_left_keep_kinds[0], 0, 900, 0},
        {"main right kind", g_edition.fixed_right_keep_kinds[0], 0, 0, 900},
        {"any other kind", 12, 0, 900, 900},
    };
    // There is no proto_init between cases, so they share one store. A wanted 0 therefore means
    // the excluded side ends at 0 even where an earlier case left 900 there.
    for (auto &c : cases) {
        // The mode is always set, but it only matters for the aux1 cases. The other kinds run with
        // mode 0.
        strip_stereo_send_mode_set(left, 0, c.mode);
        param_set(input(left, c.kind), 1);
        param_set(input(left + 1, c.kind), 1);
        param_set(input(left, c.kind), 900);
        EXPECT_EQ(param_get(input(left, c.kind)), c.want_left) << c.what;
        EXPECT_EQ(param_get(input(left + 1, c.kind)), c.want_right) << c.what;
    }
}

// In a linked AUX pair the two cross kinds swap on the way over. Kind a written on output 0
// appears as kind b on output 1, and kind a on output 1 appears as kind b on output 0. Any other
// kind is copied unchanged.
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
    // Assumes a + 2 is outside the cross pair.
    param_set(output(1, a + 2), 33); // any other output kind
    EXPECT_EQ(param_get(output(0, a + 2)), 33);
}

namespace {

// Groups switched off and the group that still holds the shared member:
// the first and the edition's last group on either side.
struct GroupPair {
    const char *what;
    bool off_last, holder_last; // else group 1 (index 0) or group 2
};
constexpr GroupPair group_pairs[] = {
    {"group 1 off, group 2 holds", false, false},
    {"group 1 off, the last group holds", false, true},
    {"the last group off, group 1 holds", true, false},
};

} // namespace

// A group's master switch engages its members (a mute group mutes, a
// phantom group powers) and, switched off, releases only those no other
// group holds.
TEST_F(RulesTest, GroupSwitchEngagesMembersAndReleasesOnlyThoseNoOtherGroupHolds)
{
    // One row per group type. A mute group engages its members by writing 0 to their kind_on word.
    // A phantom group engages by writing 1 to the phantom power kind. Mute members are strip
    // positions, while phantom members are plain input indices.
    const edition_config_t &e = g_edition;
    struct kind_t {
        const char *what;
        int groups, strip_type, on_kind;
        void (*member_set)(int group, int member, bool on);
        int shared, alone;                // members, as the group keeps them
        uint16_t shared_word, alone_word; // what the group switches on them
        uint16_t engaged;
    } const kinds[] = {
        {"mute", e.mute_groups, STRIP_MUTE_GROUP, e.mute_on_kind, strip_mute_group_member_set, strip_position(STRIP_INPUT, 2),
         strip_position(STRIP_INPUT, 3), input(2, e.kind_on), input(3, e.kind_on), 0},
        {"phantom", e.phantom_groups, STRIP_PHANTOM_GROUP, e.phantom_on_kind, strip_phantom_group_member_set, 4, 5,
         input(4, e.phantom_power_kind), input(5, e.phantom_power_kind), 1},
    };
    for (const kind_t &k : kinds) {
        const int last = k.groups - 1;
        // With at least three groups, the last group is neither group 0 nor group 1, so the three
        // layouts really differ.
        ASSERT_GE(last, 2) << k.what;
        // The released word is the opposite of the engaged one: 1 for mute and 0 for phantom.
        const uint16_t released = k.engaged ? 0 : 1;
        for (const GroupPair &c : group_pairs) {
            SCOPED_TRACE(std::string(k.what) + ": " + c.what);
            // Memberships and switch states from the previous layout must not carry over.
            proto_init();
            strip_model_init();
            const int off = c.off_last ? last : 0;
            const int holder = c.holder_last ? last : c.off_last ? 0 : 1;
            // The shared member belongs to both the off group and the holder, while the alone
            // member belongs to the off group only.
            k.member_set(off, k.shared, true);
            k.member_set(off, k.alone, true);
            k.member_set(holder, k.shared, true);
            const uint16_t g_off = pdesc_param_id(k.strip_type, off, k.on_kind);
            const uint16_t g_holder = pdesc_param_id(k.strip_type, holder, k.on_kind);
            // Both groups are switched on, holder first, before the off group is switched off
            // again.
            param_set(g_holder, 1);
            param_set(g_off, 1);
            EXPECT_EQ(param_get(k.shared_word), k.engaged);
            EXPECT_EQ(param_get(k.alone_word), k.engaged);
            param_set(g_off, 0);
            EXPECT_EQ(param_get(k.shared_word), k.engaged); // the other group still holds it
            EXPECT_EQ(param_get(k.alone_word), released);
            param_set(g_holder, 0);
            EXPECT_EQ(param_get(k.shared_word), released);
        }
    }
}

// param_set_silent stores the value and marks the word for sending just as param_set does. It also
// leaves param_no_notify false once it returns.
TEST_F(RulesTest, SilentSetStoresAndSendsAlike)
{
    param_set_silent(40, 9);
    EXPECT_EQ(param_get(40), 9);
    EXPECT_TRUE(param_write_marked(40));
    EXPECT_FALSE(param_no_notify);
}

namespace {

// A shown view that logs every id it is told about.
constexpr view_id_t LOG_VIEW = view_id_t(10);
// Collects, in order, every id passed to the log view's param callback. Each case clears it first.
std::vector<uint16_t> g_told;
void log_create(lv_obj_t *, view_id_t) {}
void log_param(lv_obj_t *, uint16_t id, uint16_t, uint8_t) { g_told.push_back(id); }
// A view descriptor with only the create and param callbacks filled; the order of its fields is
// positional.
constexpr view_desc_t log_desc = {LOG_VIEW, "log",   log_create, nullptr,   nullptr, nullptr,
                                  nullptr,  nullptr, nullptr,    log_param, nullptr, nullptr};

// SetUp starts LVGL and a 1280x800 test display, wires the engine's reports to the shell, and
// registers the views. It then swaps log_desc into the LOG_VIEW table slot and shows that view in
// the single container of a fresh host. TearDown clears the root and puts the saved table entry
// back before deinitialising LVGL.
class NotifyTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        lv_init();
        ASSERT_NE(lv_test_disp_create(1280, 800), nullptr);
        program_wire(); // the shell hears the engine's reports
        view_register_all();
        // Keeps the registered descriptor so TearDown can restore it for later tests.
        saved_ = view_table[LOG_VIEW];
        view_table[LOG_VIEW] = &log_desc;
        root_ = view_host_create(lv_scr_act());
        lv_obj_t *cont = view_container_create(root_, &LOG_VIEW, 1);
        ASSERT_TRUE(view_host_set_slots(root_, &cont, 1));
        view_set_root(root_);
        ASSERT_NE(view_show(LOG_VIEW, VIEW_NO_ARG), nullptr);
    }
    void TearDown() override
    {
        view_set_root(nullptr);
        view_table[LOG_VIEW] = saved_;
        lv_deinit();
        RulesTest::TearDown();
    }
    const view_desc_t *saved_ = nullptr;
    lv_obj_t *root_ = nullptr;
};

} // namespace

// Each case runs twice from a fresh store, once with param_set and once with param_set_silent. The
// loud run must report exactly the listed ids in order, and the silent run must report none. Both
// runs must leave identical stored values.
TEST_F(NotifyTest, WritesTellTheShownViewEveryIdTheRulesName)
{
    const edition_config_t &e = g_edition;
    const int aux1 = e.aux_send_kinds.first;
    const int a = e.aux_cross_kinds[0], b = e.aux_cross_kinds[1];
    const int fixed = first_fixed_left();
    ASSERT_GE(fixed, 0);
    const uint16_t mute0 = pdesc_param_id(STRIP_MUTE_GROUP, 0, e.mute_on_kind);
    const uint16_t mute1 = pdesc_param_id(STRIP_MUTE_GROUP, 1, e.mute_on_kind);
    const uint16_t ph0 = pdesc_param_id(STRIP_PHANTOM_GROUP, 0, e.phantom_on_kind);
    auto mute_members = [] {
        strip_mute_group_member_set(0, strip_position(STRIP_INPUT, 2), true);
        strip_mute_group_member_set(0, strip_position(STRIP_INPUT, 3), true);
    };
    struct {
        const char *what;
        std::function<void()> arrange;
        uint16_t id, value;
        std::vector<uint16_t> told;
    } cases[] = {
        {"plain input word", [] {}, input(4, 12), 5, {input(4, 12)}},
        {"word of no strip", [] {}, e.current_scene_id, 5, {e.current_scene_id}},
        {"linked input pair", [] { strip_input_link_set(0, true); }, input(1, 12), 5, {input(0, 12), input(1, 12)}},
        {"fixed pair, send mode 2",
         [&] { strip_stereo_send_mode_set(fixed, 0, 2); },
         input(fixed, aux1),
         5,
         {input(fixed + 1, aux1)}},
        {"fixed pair, send mode 1",
         [&] { strip_stereo_send_mode_set(fixed, 0, 1); },
         input(fixed, aux1),
         5,
         {input(fixed, aux1)}},
        {"fixed pair, right-only kind",
         [] {},
         input(fixed, e.fixed_right_keep_kinds[0]),
         5,
         {input(fixed + 1, e.fixed_right_keep_kinds[0])}},
        {"fixed pair, other kind", [] {}, input(fixed, 12), 5, {input(fixed, 12)}},
        {"linked AUX pair, left cross kind", [] { strip_aux_link_set(0, true); }, output(0, a), 5, {output(0, a), output(1, b)}},
        {"linked AUX pair, right cross kind", [] { strip_aux_link_set(0, true); }, output(1, b), 5, {output(0, a), output(1, b)}},
        {"linked AUX pair, crossed back", [] { strip_aux_link_set(0, true); }, output(0, b), 5, {}},
        {"linked AUX pair, other kind",
         [] { strip_aux_link_set(0, true); },
         output(1, a + 2),
         5,
         {output(0, a + 2), output(1, a + 2)}},
        {"mute group on", mute_members, mute0, 1, {mute0, input(2, e.kind_on), input(3, e.kind_on)}},
        {"mute group off, one member held by another group",
         [&] {
             // Group 1 also holds input 2, and both groups are on before group 0 is switched off.
             // Only input 3 is released, so only it is reported besides mute0.
             mute_members();
             strip_mute_group_member_set(1, strip_position(STRIP_INPUT, 2), true);
             param_set(mute1, 1);
             param_set(mute0, 1);
         },
         mute0,
         0,
         {mute0, input(3, e.kind_on)}},
        {"phantom group on",
         [] {
             strip_phantom_group_member_set(0, 4, true);
             strip_phantom_group_member_set(0, 5, true);
         },
         ph0,
         1,
         {ph0, input(4, e.phantom_power_kind), input(5, e.phantom_power_kind)}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Indexed by the silent flag: [0] holds the values after param_set and [1] the values
        // after param_set_silent.
        std::vector<uint16_t> stored[2];
        for (bool silent : {false, true}) {
            proto_init();
            strip_model_init();
            c.arrange();
            g_told.clear();
            (silent ? param_set_silent : param_set)(c.id, c.value);
            EXPECT_EQ(g_told, silent ? std::vector<uint16_t>{} : c.told) << (silent ? "silent" : "told");
            EXPECT_FALSE(param_no_notify);
            // Snapshots every stored word, param_count() of them, for the comparison after the
            // loop.
            stored[silent].assign(param_store.values, param_store.values + param_count());
        }
        EXPECT_TRUE(stored[0] == stored[1]); // silence changes only the telling
    }
}
