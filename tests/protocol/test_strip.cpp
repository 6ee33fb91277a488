// Strip and fader-layer model: positions, layers and names of all five
// editions, and the link, group, selection, solo and meter rules over the
// real parameter store.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/strip.h"

namespace {

// Indexes into the edition tables, by name.
constexpr int SELVAN20E = edition_index("SELVAN20E"), NEXOR16E = edition_index("NEXOR16E"), NEXOR24E = edition_index("NEXOR24E"),
              VX32_KTR = edition_index("VX32-KTR"), NEXOR32 = edition_index("NEXOR32");

// True for the 32-channel builds; many expected ids, counts and positions below branch on it
// because the build's edition decides the layout.
bool wide() { return edition_is_32ch(); }

// Builds entries of one type for indexes first..last inclusive, all with hidden 0; first greater
// than last gives an empty list.
std::vector<strip_ref_t> refs(int type, int first, int last)
{
    std::vector<strip_ref_t> v;
    for (int i = first; i <= last; ++i) v.push_back({uint8_t(type), uint8_t(i), 0});
    return v;
}

// Concatenates two entry lists so a layer can be written as runs, e.g. in(16,16) + fx(0,1).
std::vector<strip_ref_t> operator+(std::vector<strip_ref_t> a, const std::vector<strip_ref_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct layer_case_t {
    const char *name;
    std::vector<strip_ref_t> entries;
};

// Checks each edition's layers name by name and entry by entry. Stereo-pair layers list only the
// left input of each pair; SELVAN20E's ST-FX layer, for example, holds inputs 16 and 18, FX 0–1,
// then input 24, and skips 17 and 19.
TEST(StripLayers, EveryEditionsLayersAsTabled)
{
    auto in = [](int a, int b) { return refs(STRIP_INPUT, a, b); };
    auto fx = [](int a, int b) { return refs(STRIP_FX, a, b); };
    auto out = [](int a, int b) { return refs(STRIP_OUTPUT, a, b); };
    auto dca = [](int a, int b) { return refs(STRIP_DCA, a, b); };
    const struct {
        const char *model;
        std::vector<layer_case_t> layers;
    } expected[] = {
        {"SELVAN20E",
         {{"CH1-8", in(0, 7)},
          {"CH9-16", in(8, 15)},
          {"ST-FX", in(16, 16) + in(18, 18) + fx(0, 1) + in(24, 24)},
          {"AUX1-8", out(0, 7)},
          {"DCA1-4", dca(0, 3)}}},
        {"NEXOR16E",
         {{"CH1-8", in(0, 7)},
          {"CH9-16", in(8, 15)},
          {"DIGI-FX", in(24, 24) + fx(0, 1)},
          {"AUX1-8", out(0, 7)},
          {"DCA1-4", dca(0, 3)}}},
        {"NEXOR24E",
         {{"CH1-8", in(0, 7)},
          {"CH9-16", in(8, 15)},
          {"CH17-24", in(16, 23)},
          {"DIGI-FX", in(24, 24) + fx(0, 1)},
          {"AUX1-8", out(0, 7)},
          {"DCA1-4", dca(0, 3)}}},
        {"VX32-KTR",
         {{"CH1-14", in(0, 13)},
          {"CH15-28", in(14, 27)},
          {"ST-FX", in(28, 28) + in(30, 30) + fx(0, 3) + in(32, 32)},
          {"AUX1-14", out(0, 13)},
          {"DCA1-8", dca(0, 7)}}},
        {"NEXOR32",
         {{"CH1-14", in(0, 13)},
          {"CH15-28", in(14, 27)},
          {"CH29-FX", in(28, 31) + fx(0, 3) + in(32, 32)},
          {"AUX1-14", out(0, 13)},
          {"DCA1-8", dca(0, 7)}}},
    };
    // Equal sizes, together with looking each model up by name, mean no layout goes unchecked.
    ASSERT_EQ(std::size(expected), std::size(strip_layouts));
    for (const auto &w : expected) {
        SCOPED_TRACE(w.model);
        const int e = edition_index(w.model);
        ASSERT_GE(e, 0);
        // The ASSERT_GE above keeps e non-negative before it is used as an index.
        const strip_layout_t &l = strip_layouts[size_t(e)];
        EXPECT_STREQ(l.edition, w.model);
        // edition_records is indexed the same way as strip_layouts.
        EXPECT_STREQ(edition_records[size_t(e)].model_name, w.model);
        ASSERT_EQ(l.layer_count, w.layers.size());
        for (size_t k = 0; k < w.layers.size(); ++k) {
            EXPECT_STREQ(l.layers[k].name, w.layers[k].name);
            ASSERT_EQ(l.layers[k].count, w.layers[k].entries.size()) << k;
            for (size_t i = 0; i < w.layers[k].entries.size(); ++i) {
                EXPECT_EQ(l.layers[k].entries[i].type, w.layers[k].entries[i].type) << k << "/" << i;
                EXPECT_EQ(l.layers[k].entries[i].index, w.layers[k].entries[i].index) << k << "/" << i;
                EXPECT_EQ(l.layers[k].entries[i].hidden, 0);
            }
        }
    }
}

// A found of false expects type 0, and a layer of -1 means the position is on no layer.
struct pos_case_t {
    int edition, pos;
    bool found;
    int type, index, layer;
};

// For SELVAN20E the table traces the map: positions 0–19 and 24–25 are inputs, 20–23 are unused,
// 26–27 are FX, 28–37 are outputs (output index = pos − 28), and 38–41 are DCAs. Position 42, -1
// and 255 are beyond the map. In VX32-KTR, outputs start at 38, so positions 52–53 (outputs 14–15)
// are absent and 54–55 are outputs 16–17.
TEST(StripLayers, PositionMapAndLayerMapOfEveryEdition)
{
    const pos_case_t cases[] = {
        {SELVAN20E, 0, true, 1, 0, 0},    {SELVAN20E, 8, true, 1, 8, 1},     {SELVAN20E, 16, true, 1, 16, 2},
        {SELVAN20E, 17, true, 1, 17, -1}, {SELVAN20E, 19, true, 1, 19, -1},  {SELVAN20E, 20, false, 0, 0, -1},
        {SELVAN20E, 23, false, 0, 0, -1}, {SELVAN20E, 24, true, 1, 24, 2},   {SELVAN20E, 25, true, 1, 25, -1},
        {SELVAN20E, 26, true, 2, 0, 2},   {SELVAN20E, 27, true, 2, 1, 2},    {SELVAN20E, 28, true, 3, 0, 3},
        {SELVAN20E, 35, true, 3, 7, 3},   {SELVAN20E, 36, true, 3, 8, -1},   {SELVAN20E, 37, true, 3, 9, -1},
        {SELVAN20E, 38, true, 4, 0, 4},   {SELVAN20E, 41, true, 4, 3, 4},    {SELVAN20E, 42, false, 0, 0, -1},
        {SELVAN20E, -1, false, 0, 0, -1}, {SELVAN20E, 255, false, 0, 0, -1}, {NEXOR16E, 15, true, 1, 15, 1},
        {NEXOR16E, 16, false, 0, 0, -1},  {NEXOR16E, 24, true, 1, 24, 2},    {NEXOR16E, 26, true, 2, 0, 2},
        {NEXOR24E, 16, true, 1, 16, 2},   {NEXOR24E, 23, true, 1, 23, 2},    {NEXOR24E, 24, true, 1, 24, 3},
        {NEXOR24E, 27, true, 2, 1, 3},    {NEXOR24E, 28, true, 3, 0, 4},     {NEXOR24E, 38, true, 4, 0, 5},
        {VX32_KTR, 27, true, 1, 27, 1},   {VX32_KTR, 28, true, 1, 28, 2},    {VX32_KTR, 29, true, 1, 29, -1},
        {VX32_KTR, 30, true, 1, 30, 2},   {VX32_KTR, 32, true, 1, 32, 2},    {VX32_KTR, 33, true, 1, 33, -1},
        {VX32_KTR, 34, true, 2, 0, 2},    {VX32_KTR, 37, true, 2, 3, 2},     {VX32_KTR, 38, true, 3, 0, 3},
        {VX32_KTR, 51, true, 3, 13, 3},   {VX32_KTR, 52, false, 0, 0, -1},   {VX32_KTR, 53, false, 0, 0, -1},
        {VX32_KTR, 54, true, 3, 16, -1},  {VX32_KTR, 55, true, 3, 17, -1},   {VX32_KTR, 56, true, 4, 0, 4},
        {VX32_KTR, 63, true, 4, 7, 4},    {VX32_KTR, 64, false, 0, 0, -1},   {NEXOR32, 29, true, 1, 29, 2},
        {NEXOR32, 31, true, 1, 31, 2},    {NEXOR32, 33, true, 1, 33, -1},    {NEXOR32, 52, false, 0, 0, -1},
    };
    for (const auto &c : cases) {
        const strip_layout_t &l = strip_layouts[c.edition];
        // type starts at -1, so passing not-found cases proves the lookup writes type 0 even on a
        // miss; index is checked only when found.
        int type = -1, index = -1;
        EXPECT_EQ(strip_at_position_in(l, c.pos, &type, &index), c.found) << l.edition << " " << c.pos;
        EXPECT_EQ(type, c.type) << l.edition << " " << c.pos;
        if (c.found) {
            EXPECT_EQ(index, c.index) << l.edition << " " << c.pos;
            // Each found strip must map back to the same position.
            EXPECT_EQ(strip_position_in(l, type, index), c.pos) << l.edition;
        }
        EXPECT_EQ(strip_layer_of_position_in(l, c.pos), c.layer) << l.edition << " " << c.pos;
    }
}

// Empty expected names mean no such strip in that edition.
struct name_case_t {
    int edition, type, index;
    const char *long_name, *short_name;
};

// The cases show the naming rules. The left half of a pair gets a combined name (CH17/18) while
// its right half keeps its own (CH18). The outputs after the aux sends are LEFT and RIGHT with
// short forms L and R. AUX and DCA shorten to A and D, FX stays whole, and unknown types or
// indexes give empty strings.
TEST(StripNames, DefaultNamesOfEveryEdition)
{
    const name_case_t cases[] = {
        {SELVAN20E, 1, 0, "CH1", "1"},
        {SELVAN20E, 1, 16, "CH17/18", "17/18"},
        {SELVAN20E, 1, 17, "CH18", "18"},
        {SELVAN20E, 1, 18, "CH19/20", "19/20"},
        {SELVAN20E, 1, 24, "DIGI", "DIGI"},
        {SELVAN20E, 1, 25, "CH26", "26"},
        {SELVAN20E, 2, 1, "FX2", "FX2"},
        {SELVAN20E, 3, 7, "AUX8", "A8"},
        {SELVAN20E, 3, 8, "LEFT", "L"},
        {SELVAN20E, 3, 9, "RIGHT", "R"},
        {SELVAN20E, 4, 3, "DCA4", "D4"},
        {SELVAN20E, 1, 26, "", ""},
        {SELVAN20E, 3, 10, "", ""},
        {SELVAN20E, 5, 0, "", ""},
        {SELVAN20E, 0, 0, "", ""},
        {SELVAN20E, 1, -1, "", ""},
        {NEXOR16E, 1, 16, "CH17", "17"},
        {NEXOR16E, 1, 24, "DIGI", "DIGI"},
        {NEXOR16E, 3, 9, "RIGHT", "R"},
        {NEXOR24E, 1, 16, "CH17", "17"},
        {NEXOR24E, 1, 18, "CH19", "19"},
        {NEXOR24E, 1, 24, "DIGI", "DIGI"},
        {VX32_KTR, 1, 28, "CH29/30", "29/30"},
        {VX32_KTR, 1, 30, "CH31/32", "31/32"},
        {VX32_KTR, 1, 32, "DIGI", "DIGI"},
        {VX32_KTR, 1, 33, "CH34", "34"},
        {VX32_KTR, 3, 13, "AUX14", "A14"},
        {VX32_KTR, 3, 14, "AUX15", "A15"},
        {VX32_KTR, 3, 16, "LEFT", "L"},
        {VX32_KTR, 3, 17, "RIGHT", "R"},
        {VX32_KTR, 2, 3, "FX4", "FX4"},
        {VX32_KTR, 4, 7, "DCA8", "D8"},
        {VX32_KTR, 4, 8, "", ""},
        {VX32_KTR, 3, 18, "", ""},
        {NEXOR32, 1, 28, "CH29", "29"},
        {NEXOR32, 1, 32, "DIGI", "DIGI"},
        {NEXOR32, 3, 14, "AUX15", "A15"},
    };
    for (const auto &c : cases) {
        const strip_layout_t &l = strip_layouts[c.edition];
        char long_name[STRIP_NAME_SIZE], short_name[STRIP_NAME_SIZE];
        EXPECT_STREQ(strip_long_name_in(l, c.type, c.index, long_name, sizeof long_name), c.long_name)
            << l.edition << " " << c.type << "/" << c.index;
        EXPECT_STREQ(strip_short_name_in(l, c.type, c.index, short_name, sizeof short_name), c.short_name)
            << l.edition << " " << c.type << "/" << c.index;
        // strip_long_name_to works on the build's own layout, so it is checked only against cases
        // of that edition.
        if (std::strcmp(l.edition, g_edition.model_name) == 0) {
            EXPECT_STREQ(strip_long_name_to(c.type, c.index, long_name, sizeof long_name), c.long_name);
        }
    }
}

TEST(StripLayers, BuildEditionCounts)
{
    const strip_layout_t &l = strip_layout();
    EXPECT_STREQ(l.edition, g_edition.model_name);
    // The main left and right outputs sit right after the aux sends, matching LEFT and RIGHT at
    // 3/8 and 3/16 in the name table.
    EXPECT_EQ(strip_main_left_index(), wide() ? 16 : 8);
    EXPECT_EQ(strip_main_right_index(), wide() ? 17 : 9);
    EXPECT_EQ(strip_layer_max_size(), wide() ? 14 : 8);
    EXPECT_EQ(strip_visible_aux_count(), wide() ? 14 : 8);
    const struct {
        const char *model;
        int mono;
    } monos[] = {{"SELVAN20E", 16}, {"NEXOR16E", 16}, {"NEXOR24E", 24}, {"VX32-KTR", 28}, {"NEXOR32", 32}};
    // If the build's model were missing from monos, mono would stay -1 and the check below would
    // fail.
    int mono = -1;
    for (const auto &m : monos)
        if (std::string(m.model) == g_edition.model_name) mono = m.mono;
    EXPECT_EQ(strip_visible_input_count(), mono);
    const int last = strip_layer_count() - 1;
    EXPECT_TRUE(strip_layer_on_surface(0));
    // The last layer holds the DCAs; it is on the surface only in the wide builds.
    EXPECT_EQ(strip_layer_on_surface(last), wide()); // the DCA layer
    EXPECT_FALSE(strip_layer_on_surface(last + 1));
    EXPECT_FALSE(strip_layer_on_surface(-1));
    int type = -1, index = -1;
    EXPECT_TRUE(strip_layer_entry(last, 0, &type, &index));
    EXPECT_EQ(type, STRIP_DCA);
    EXPECT_EQ(index, 0);
    // The DCA layer holds 8 entries wide and 4 narrow, so this index is one past its end.
    EXPECT_FALSE(strip_layer_entry(last, wide() ? 8 : 4, &type, &index));
    EXPECT_FALSE(strip_layer_entry(last + 1, 0, &type, &index));
    // These positions match the position table: DCA 0 at 56 or 38, and FX 1 at 35 or 27. A mute
    // group has no position and gives 0.
    EXPECT_EQ(strip_position(STRIP_DCA, 0), wide() ? 56 : 38);
    EXPECT_EQ(strip_position(STRIP_FX, 1), wide() ? 35 : 27);
    EXPECT_EQ(strip_position(STRIP_MUTE_GROUP, 1), 0);
    // Only an input's left half is stereo-left and only its partner is stereo-right; outputs and
    // unpaired input 0 are neither.
    const int pair = l.pairs[0].left;
    EXPECT_TRUE(strip_is_stereo_left(STRIP_INPUT, pair));
    EXPECT_TRUE(strip_is_stereo_right(STRIP_INPUT, pair + 1));
    EXPECT_FALSE(strip_is_stereo_left(STRIP_INPUT, pair + 1));
    EXPECT_FALSE(strip_is_stereo_left(STRIP_OUTPUT, pair));
    EXPECT_FALSE(strip_is_stereo_left(STRIP_INPUT, 0));
    EXPECT_FALSE(strip_is_hidden(STRIP_INPUT, 0));
    EXPECT_EQ(strip_display_index(STRIP_INPUT, 5), 5);
}

// ---- rules over the store ----

class StripStore : public ::testing::Test {
protected:
    // Each test starts from a reset store.
    void SetUp() override { param_store_reset(); }
    uint16_t id(int type, int index, int kind) { return pdesc_param_id(type, index, kind); }
    // Raw ids and kinds differ between wide and narrow builds; the tests use them as given.
    uint16_t link_in() { return wide() ? 5108 : 3055; }
    uint16_t link_out() { return wide() ? 5109 : 3056; }
    int dca_kind() { return wide() ? 239 : 221; }
    int mute_kind() { return wide() ? 245 : 227; }
    int phantom_kind() { return wide() ? 250 : 232; }
    int out_base() { return wide() ? 38 : 28; }
    // Copies the whole store so a test can prove a call changed nothing.
    std::vector<uint16_t> snapshot() { return {param_store.values, param_store.values + param_count()}; }
};

// One bit per pair, bit = index / 2: input 2 sets bit 1 and links inputs 2 and 3, and aux 5 sets
// bit 2, linking outputs 4 and 5. Only the odd partner is the link right, and the write is marked.
TEST_F(StripStore, LinkBits)
{
    strip_input_link_set(2, true);
    EXPECT_EQ(param_get(link_in()), 1 << 1);
    EXPECT_TRUE(strip_input_linked(2));
    EXPECT_TRUE(strip_input_linked(3));
    EXPECT_FALSE(strip_input_linked(4));
    EXPECT_TRUE(strip_is_link_right(STRIP_INPUT, 3));
    EXPECT_FALSE(strip_is_link_right(STRIP_INPUT, 2));
    strip_aux_link_set(5, true);
    EXPECT_EQ(param_get(link_out()), 1 << 2);
    EXPECT_TRUE(strip_linked(STRIP_OUTPUT, 4));
    EXPECT_TRUE(param_write_marked(link_out()));
    // Clearing through the right partner clears the same pair bit.
    strip_link_set(STRIP_INPUT, 3, false);
    EXPECT_EQ(param_get(link_in()), 0);
    // other types and out-of-range strips read 0 and write nothing
    auto before = snapshot();
    strip_link_set(STRIP_DCA, 0, true);
    strip_link_set(STRIP_INPUT, 200, true);
    strip_link_set(STRIP_OUTPUT, -1, true);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(strip_linked(STRIP_FX, 0));
}

// Two bits per send slot, eight slots per word: slot s sits in mode_word + s/8 at shift 2·(s%8).
// Slot 9, mode 2, gives word+1 at shift 2, so 8; slot 7, mode 3, gives 3 << 14.
TEST_F(StripStore, StereoSendModes)
{
    const strip_pair_t &p = strip_layout().pairs[0];
    strip_stereo_send_mode_set(p.left, 9, 2);
    EXPECT_EQ(param_get(p.mode_word + 1), 2 << 2);
    EXPECT_EQ(param_get(p.mode_word), 0);
    EXPECT_EQ(strip_stereo_send_mode(p.left, 9), 2);
    EXPECT_EQ(strip_stereo_send_mode(p.left + 1, 9), 2); // either half names the pair
    strip_stereo_send_mode_set(p.left + 1, 0, 1);
    strip_stereo_send_mode_set(p.left, 7, 3);
    EXPECT_EQ(param_get(p.mode_word), 1 | 3 << 14);
    // Mode 0 clears just that slot's two bits, leaving slot 0's value 1.
    strip_stereo_send_mode_set(p.left, 7, 0);
    EXPECT_EQ(param_get(p.mode_word), 1);
    auto before = snapshot();
    strip_stereo_send_mode_set(0, 3, 1);       // a mono input
    strip_stereo_send_mode_set(p.left, 16, 1); // beyond the slots
    strip_stereo_send_mode_set(p.left, -1, 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(strip_stereo_send_mode(0, 3), 0);
    EXPECT_EQ(strip_stereo_send_mode(p.left, 16), 0);
}

// With inputs 2 and 3 linked, adding either one to DCA 1 sets both bits, and removing through the
// partner clears both.
TEST_F(StripStore, MembershipFollowsLinkedPartner)
{
    strip_input_link_set(2, true);
    strip_dca_member_set(1, 2, true);
    const uint16_t dca_word = id(STRIP_DCA, 1, dca_kind());
    EXPECT_EQ(param_get(dca_word), (1 << 2) | (1 << 3));
    EXPECT_TRUE(strip_dca_member(1, 3));
    strip_dca_member_set(1, 3, false);
    EXPECT_EQ(param_get(dca_word), 0);

    strip_aux_link_set(2, true);
    strip_mute_group_member_set(2, out_base() + 3, true);
    const uint16_t mute_word = id(STRIP_MUTE_GROUP, 2, mute_kind());
    // Member bit p lives in word p/16 at bit p%16. Narrow: outputs at positions 30 and 31 give
    // word+1 bits 14 and 15. Wide: positions 40 and 41 give word+2 bits 8 and 9.
    const int p2 = out_base() + 2, p3 = out_base() + 3;
    EXPECT_EQ(param_get(mute_word + p3 / 16), (1 << (p3 % 16)) | (1 << (p2 % 16)));
    EXPECT_TRUE(strip_mute_group_member(2, p2));

    // an unlinked strip and a DCA position change their own bit only
    const int fxpos = strip_position(STRIP_FX, 0); // in the second word or later
    strip_dca_member_set(0, 6, true);
    strip_dca_member_set(0, fxpos, true);
    EXPECT_EQ(param_get(id(STRIP_DCA, 0, dca_kind())), 1 << 6);
    EXPECT_EQ(param_get(id(STRIP_DCA, 0, dca_kind()) + fxpos / 16), 1 << (fxpos % 16));

    // phantom bits index inputs: the last input's bit, with outputs linked above
    const int last_in = wide() ? 31 : 25;
    // Input 25 narrow or 31 wide falls in word+1, at bit 9 or 15.
    strip_phantom_group_member_set(3, last_in, true);
    EXPECT_EQ(param_get(id(STRIP_PHANTOM_GROUP, 3, phantom_kind()) + 1), 1 << (last_in % 16));
    EXPECT_TRUE(strip_phantom_group_member(3, last_in));
}

TEST_F(StripStore, OutOfRangeMembershipWritesNothing)
{
    auto before = snapshot();
    // One past the last position of the position table: 42 narrow, 64 wide.
    const int positions = wide() ? 64 : 42;
    struct bad_t {
        int type, group, pos;
    };
    // Covers the end of positions, group counts (8/4 DCAs, 6/4 mute groups, 4 phantom groups),
    // phantom positions past the inputs, negatives, and a type that is not a group.
    const bad_t bad[] = {
        {STRIP_DCA, 0, positions},
        {STRIP_DCA, wide() ? 8 : 4, 0},
        {STRIP_DCA, -1, 0},
        {STRIP_DCA, 0, -1},
        {STRIP_MUTE_GROUP, 0, positions},
        {STRIP_MUTE_GROUP, wide() ? 6 : 4, 0},
        {STRIP_PHANTOM_GROUP, 0, wide() ? 32 : 26},
        {STRIP_PHANTOM_GROUP, 4, 0},
        {STRIP_INPUT, 0, 0},
    };
    for (const auto &b : bad) {
        // STRIP_INPUT falls through to the phantom kind; the call must still write nothing.
        int kind = b.type == STRIP_DCA ? dca_kind() : b.type == STRIP_MUTE_GROUP ? mute_kind() : phantom_kind();
        strip_group_bit_set(b.type, b.group, kind, b.pos, true, true);
        EXPECT_EQ(snapshot(), before) << b.type << " " << b.group << " " << b.pos;
    }
    // Reads out of range answer false rather than reading another word.
    EXPECT_FALSE(strip_mute_group_member(0, positions));
    EXPECT_FALSE(strip_phantom_group_member(0, 40));
}

TEST_F(StripStore, Selection)
{
    // Selection word id, which differs between wide and narrow builds.
    const uint16_t sel = wide() ? 57 : 58;
    strip_select(STRIP_INPUT, 4);
    // Input 4 is stored as 5, its index plus one.
    EXPECT_EQ(param_get(sel), 5);
    if (wide()) {
        // Wide builds also write the same value into a second word.
        EXPECT_EQ(param_get(2884), 5);
    }
    EXPECT_TRUE(strip_is_selected(STRIP_INPUT, 4));
    EXPECT_FALSE(strip_is_selected(STRIP_OUTPUT, 4));
    strip_select(STRIP_OUTPUT, 2);
    // Output 2 is stored as 27 + 2 narrow and 35 + 2 wide.
    EXPECT_EQ(param_get(sel), (wide() ? 35 : 27) + 2);
    EXPECT_TRUE(strip_is_selected(STRIP_OUTPUT, 2));
    EXPECT_FALSE(strip_is_selected(STRIP_INPUT, 4));
    auto before = snapshot();
    // FX, DCA and out-of-range inputs or outputs are not selectable and leave the store untouched.
    strip_select(STRIP_FX, 0);
    strip_select(STRIP_DCA, 0);
    strip_select(STRIP_INPUT, wide() ? 34 : 26);
    strip_select(STRIP_OUTPUT, wide() ? 18 : 10);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(strip_is_selected(STRIP_FX, 0));
}

TEST_F(StripStore, SoloWords)
{
    const int solo = pdesc_numbering().kind_solo;
    const uint16_t in_l = id(STRIP_INPUT, 3, solo);
    // Top flag bits preset in both solo words of input 3.
    param_set(in_l, 0x8000);
    param_set(in_l + 1, 0x4000 | 5);
    strip_solo_set(STRIP_INPUT, 3, true);
    // Turning solo on puts 1200 in the low bits of both words and keeps 0x8000 and 0x4000; turning
    // it off clears only the low bits.
    EXPECT_EQ(param_get(in_l), 0x8000 | 1200);
    EXPECT_EQ(param_get(in_l + 1), 0x4000 | 1200);
    strip_solo_set(STRIP_INPUT, 3, false);
    EXPECT_EQ(param_get(in_l), 0x8000);
    EXPECT_EQ(param_get(in_l + 1), 0x4000);

    // main left sets its left word and zeroes its right one; main right the reverse
    const uint16_t ml = wide() ? 4646 : 2560, mr = wide() ? 4756 : 2670;
    param_set(ml + 1, 777);
    // Main left's right word is zeroed even though it held 777.
    strip_solo_set(STRIP_OUTPUT, strip_main_left_index(), true);
    EXPECT_EQ(param_get(ml), 1200);
    EXPECT_EQ(param_get(ml + 1), 0);
    param_set(mr - 1, 777);
    strip_solo_set(STRIP_OUTPUT, strip_main_right_index(), true);
    EXPECT_EQ(param_get(mr), 1200);
    EXPECT_EQ(param_get(mr - 1), 0);

    // a DCA has one solo word; the word after it is its first member set
    const uint16_t dca_solo = id(STRIP_DCA, 0, solo);
    param_set(dca_solo + 1, 0x1234);
    // The word after a DCA's solo word is left as it was (0x1234).
    strip_solo_set(STRIP_DCA, 0, true);
    EXPECT_EQ(param_get(dca_solo), 1200);
    EXPECT_EQ(param_get(dca_solo + 1), 0x1234);

    auto before = snapshot();
    // A mute group and an input past the last one have no solo word.
    strip_solo_set(STRIP_MUTE_GROUP, 0, true);
    strip_solo_set(STRIP_INPUT, wide() ? 34 : 26, true);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StripStore, SoloFlagUsesLeftHalfOfFixedPair)
{
    const int solo = pdesc_numbering().kind_solo;
    const int left = strip_layout().pairs[0].left;
    const uint16_t w = id(STRIP_INPUT, left, solo);
    const uint16_t right = id(STRIP_INPUT, left + 1, solo);
    param_set(w, 0x4000 | 300);
    // Setting the flag through the right half gives the left word 0x8000 (0x4000|300 becomes
    // 0xC000|300), sets 0x8000 in the word after the right solo word, and zeroes the right solo
    // word itself.
    strip_solo_flag_set(STRIP_INPUT, left + 1, true);
    // the store keeps a fixed pair's right solo word on the right input
    EXPECT_EQ(param_get(w), 0xC000 | 300);
    EXPECT_EQ(param_get(right + 1), 0x8000);
    EXPECT_EQ(param_get(right), 0);
    // Clearing through the left half removes both flags and keeps the 300.
    strip_solo_flag_set(STRIP_INPUT, left, false);
    EXPECT_EQ(param_get(w), 0x4000 | 300);
    EXPECT_EQ(param_get(right + 1), 0);

    const uint16_t ml = wide() ? 4646 : 2560;
    param_set(ml, 1200);
    param_set(ml + 1, 0x8000 | 1200);
    // On main left the flag goes on the left word and the right word, which held 0x8000|1200, is
    // zeroed.
    strip_solo_flag_set(STRIP_OUTPUT, strip_main_left_index(), true);
    EXPECT_EQ(param_get(ml), 0x8000 | 1200);
    EXPECT_EQ(param_get(ml + 1), 0);

    auto before = snapshot();
    strip_solo_flag_set(STRIP_DCA, 0, true);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StripStore, UserNamesOverrideDefaultNames)
{
    char nb[STRIP_NAME_SIZE];
    // With no user name the default CH1 is used.
    EXPECT_STREQ(strip_name_to(STRIP_INPUT, 0, nb, sizeof nb), "CH1");
    // A user name is stored by position, so only FX 1 changes and FX 0 keeps FX1.
    param_set_strip_name(strip_position(STRIP_FX, 1), "Vocal verb");
    EXPECT_STREQ(strip_name_to(STRIP_FX, 1, nb, sizeof nb), "Vocal verb");
    EXPECT_STREQ(strip_name_to(STRIP_FX, 0, nb, sizeof nb), "FX1");
    // A DCA index past the end gives an empty name.
    EXPECT_STREQ(strip_name_to(STRIP_DCA, 99, nb, sizeof nb), "");
    // A smaller buffer takes whole characters only.
    param_set_strip_name(strip_position(STRIP_FX, 1), "Verb \xE4\xB8\xAD");
    // "Verb " is 5 bytes followed by a 3-byte character; 5 + 3 + terminator is 9, more than 8, so
    // the character is dropped whole rather than cut.
    char small[8];
    EXPECT_STREQ(strip_name_to(STRIP_FX, 1, small, sizeof small), "Verb ");
}

// ---- meters ----

TEST(StripMeters, MeterWords)
{
    // id24 is the narrow build's meter id, id32 the wide one; half tells which half of the word,
    // and -1 means no meter.
    struct meter_case_t {
        int type, index, id24, id32, half;
    };
    // Inputs share words two at a time: id = 2 + index/2, half = index%2, so input 5 gives 4 and
    // half 1, and input 25 gives 14 and half 1.
    const meter_case_t cases[] = {
        {STRIP_INPUT, 0, 2, 2, 0},      {STRIP_INPUT, 5, 4, 4, 1},     {STRIP_INPUT, 25, 14, 14, 1},
        {STRIP_FX, 0, 41, 2864, 0},     {STRIP_FX, 1, 42, 2865, 0},    {STRIP_OUTPUT, 0, 43, 2854, 0},
        {STRIP_OUTPUT, 9, 47, 2858, 1}, {STRIP_DCA, 0, -1, -1, -1},    {STRIP_MUTE_GROUP, 0, -1, -1, -1},
        {STRIP_INPUT, 40, -1, -1, -1},  {STRIP_INPUT, -1, -1, -1, -1},
    };
    for (const auto &c : cases) {
        int half = -1;
        EXPECT_EQ(strip_meter_param(c.type, c.index, &half), wide() ? c.id32 : c.id24) << c.type << "/" << c.index;
        // half is checked only where the case defines one.
        if (c.half >= 0) {
            EXPECT_EQ(half, c.half);
        }
    }
    int half = -1;
    // The last argument picks one of two bases (15/19 when true, 28/36 when false); input 7 adds
    // 7/2 = 3 with half 1, and input 6 adds 3 with half 0.
    EXPECT_EQ(strip_input_meter_param(STRIP_INPUT, 7, &half, true), (wide() ? 19 : 15) + 3);
    EXPECT_EQ(half, 1);
    EXPECT_EQ(strip_input_meter_param(STRIP_INPUT, 6, &half, false), (wide() ? 36 : 28) + 3);
    EXPECT_EQ(half, 0);
    EXPECT_EQ(strip_input_meter_param(STRIP_DCA, 0, &half, true), -1);
}

TEST(StripMeters, StepsAndPercent)
{
    struct step_case_t {
        int reading, steps;
    };
    // Readings are signed bytes; 0 steps up to -31, then one more step at each threshold -30, -20,
    // -10, -7, -4, -2, 0, 2, 4, 7, 10 and 14, with 12 as the top.
    const step_case_t steps[] = {
        {-128, 0}, {-31, 0}, {-30, 1}, {-21, 1}, {-20, 2}, {-11, 2}, {-10, 3}, {-8, 3},   {-7, 4},
        {-5, 4},   {-4, 5},  {-3, 5},  {-2, 6},  {-1, 6},  {0, 7},   {1, 7},   {2, 8},    {3, 8},
        {4, 9},    {6, 9},   {7, 10},  {9, 10},  {10, 11}, {13, 11}, {14, 12}, {127, 12},
    };
    // Casting through int8_t passes negative readings as two's-complement bytes.
    for (const auto &s : steps) EXPECT_EQ(strip_meter_steps(uint8_t(int8_t(s.reading))), s.steps) << s.reading;
    struct pct_case_t {
        int reading, pct;
    };
    // 9 and below give 0 percent and 80 or more give 100; 40 gives 43 and 79 gives 98.
    const pct_case_t pcts[] = {{0, 0}, {8, 0}, {9, 0}, {10, 1}, {40, 43}, {79, 98}, {80, 100}, {81, 100}, {255, 100}};
    for (const auto &p : pcts) EXPECT_EQ(strip_meter_percent(uint8_t(p.reading)), p.pct) << p.reading;
}

} // namespace
