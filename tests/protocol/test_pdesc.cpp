// Descriptors, id map, value types, texts and step tables of both numberings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "protocol/edition.h"
#include "base/i18n.h"
#include "protocol/pdesc.h"
#include "protocol/pdesc_layout.h"

namespace {

bool wide() { return edition_is_32ch(); }

// ---- descriptors and the id map ----

struct strip_kinds_t {
    int type, count, first, last;
    std::vector<int> without; // kinds of the range that have no descriptor
};

struct numbering_case_t {
    const pdesc_numbering_t *num;
    int count, invalid;
    std::vector<strip_kinds_t> strips;
};

std::vector<numbering_case_t> numberings()
{
    return {
        {&id_24ch,
         3518,
         3192,
         {{1, 26, 0, 61, {4, 34, 58, 59, 60, 61}},
          {3, 10, 62, 170, {}},
          {2, 2, 171, 216, {}},
          {4, 4, 217, 225, {}},
          {5, 4, 226, 230, {}},
          {6, 4, 231, 233, {}}}},
        {&id_32ch,
         5863,
         5215,
         {{1, 34, 0, 71, {4, 44, 68, 69, 70, 71}},
          {3, 18, 72, 180, {}},
          {2, 4, 181, 234, {}},
          {4, 8, 235, 243, {}},
          {5, 6, 244, 248, {}},
          {6, 4, 249, 251, {}}}},
    };
}

TEST(PdescNumbering, EveryStripKindHasItsOwnIdAndDescriptor)
{
    for (const auto &c : numberings()) {
        SCOPED_TRACE(c.num->name);
        EXPECT_EQ(c.num->count, c.count);
        EXPECT_EQ(c.num->invalid_id, c.invalid);
        std::vector<int> owner(c.count, -1);
        for (const auto &s : c.strips)
            for (int i = 0; i < s.count; ++i)
                for (int k = s.first; k <= s.last; ++k) {
                    bool none = std::find(s.without.begin(), s.without.end(), k) != s.without.end();
                    if (none) continue;
                    uint16_t id = pdesc_param_id_in(*c.num, s.type, i, k);
                    ASSERT_LT(id, c.count) << s.type << "/" << i << "/" << k;
                    ASSERT_NE(id, c.invalid) << s.type << "/" << i << "/" << k;
                    EXPECT_EQ(owner[id], -1) << "id " << id << " given twice";
                    owner[id] = s.type;
                    pdesc_t d = pdesc_get_in(*c.num, id);
                    EXPECT_EQ(d.strip_type, s.type) << id;
                    EXPECT_EQ(d.strip_index, i) << id;
                    EXPECT_EQ(d.kind, k) << id;
                }
    }
}

TEST(PdescNumbering, EveryDescriptorMapsBackToItsId)
{
    for (const auto &c : numberings()) {
        SCOPED_TRACE(c.num->name);
        for (int id = 0; id < c.count; ++id) {
            pdesc_t d = pdesc_get_in(*c.num, uint16_t(id));
            EXPECT_LT(d.value_type, PDESC_VALUE_TYPES) << id;
            if (d.strip_type == 0) continue;
            EXPECT_EQ(pdesc_param_id_in(*c.num, d.strip_type, d.strip_index, d.kind), id)
                << "type " << int(d.strip_type) << " index " << int(d.strip_index) << " kind " << int(d.kind);
        }
        // the invalid id is no parameter of any strip
        pdesc_t inv = pdesc_get_in(*c.num, uint16_t(c.invalid));
        EXPECT_EQ(inv.strip_type, 0);
        EXPECT_EQ(inv.value_type, 0);
        // beyond the store: a zero descriptor, not a read past the table
        pdesc_t past = pdesc_get_in(*c.num, uint16_t(c.count));
        EXPECT_EQ(past.strip_type | past.kind | past.value_type | past.strip_index, 0);
    }
}

// The edition record's copies of the numbering's facts are read from it.
TEST(PdescNumbering, EditionRecordsAgreeWithTheirNumbering)
{
    for (const auto &e : edition_records) {
        SCOPED_TRACE(e.model_name);
        const pdesc_numbering_t &n = edition_is_32ch(e) ? id_32ch : id_24ch;
        EXPECT_EQ(e.param_count, n.count);
        EXPECT_EQ(e.last_id, n.count - 1);
        EXPECT_EQ(e.invalid_id, n.invalid_id);
        EXPECT_EQ(e.kind_level, n.kind_fader);
        EXPECT_EQ(e.kind_on, n.kind_on);
        EXPECT_EQ(e.kind_solo, n.kind_solo);
        EXPECT_EQ(e.monitor_level_id, n.monitor_id);
        EXPECT_EQ(pdesc_param_id_in(n, STRIP_MUTE_GROUP, 0, e.mute_on_kind), n.mute.base + e.mute_on_kind);
        EXPECT_EQ(pdesc_get_in(n, pdesc_param_id_in(n, STRIP_MUTE_GROUP, e.mute_groups - 1, e.mute_member_first_kind)).strip_type,
                  STRIP_MUTE_GROUP);
        EXPECT_EQ(pdesc_get_in(n, pdesc_param_id_in(n, STRIP_PHANTOM_GROUP, e.phantom_groups - 1, e.phantom_on_kind)).kind,
                  e.phantom_on_kind);
    }
}

// The screens name kinds as the 24-channel numbering does; mapped into
// either numbering, each lands on a kind of the same strip and value type,
// and maps back.
TEST(PdescNumbering, KindMapKeepsStripAndValueType)
{
    struct {
        int type, first, last;
    } runs[] = {{STRIP_INPUT, 0, 61}, {STRIP_OUTPUT, 62, 170}, {STRIP_FX, 171, 216}, {STRIP_DCA, 217, 225}};
    const pdesc_numbering_t &narrow = id_24ch;
    for (const pdesc_numbering_t *n : {&id_24ch, &id_32ch}) {
        SCOPED_TRACE(n->name);
        for (const auto &r : runs)
            for (int k24 = r.first; k24 <= r.last; ++k24) {
                const int k = pdesc_kind_from_24_in(*n, k24);
                EXPECT_EQ(pdesc_kind_to_24_in(*n, k), k24) << k24;
                const pdesc_t want = pdesc_get_in(narrow, pdesc_param_id_in(narrow, r.type, 0, k24));
                const pdesc_t got = pdesc_get_in(*n, pdesc_param_id_in(*n, r.type, 0, k));
                EXPECT_EQ(got.value_type, want.value_type) << k24;
                if (want.strip_type) {
                    EXPECT_EQ(got.strip_type, r.type) << k24;
                    EXPECT_EQ(got.kind, k) << k24;
                }
            }
    }
}

// The kinds the screens name agree with the kind map, and the ids lie in
// the store.
TEST(PdescNumbering, ScreenKindsAndIdsAgreeWithTheNumbering)
{
    for (const pdesc_numbering_t *n : {&id_24ch, &id_32ch}) {
        SCOPED_TRACE(n->name);
        const pdesc_screen_ids_t &s = n->screen;
        EXPECT_EQ(s.in_aux_send_kind, pdesc_kind_from_24_in(*n, 13));
        EXPECT_EQ(s.in_main_send_kind, pdesc_kind_from_24_in(*n, 21));
        EXPECT_EQ(s.in_fx_send_kind, pdesc_kind_from_24_in(*n, 25));
        EXPECT_EQ(s.fx_aux_send_kind, pdesc_kind_from_24_in(*n, 173));
        EXPECT_EQ(s.fx_main_send_kind, pdesc_kind_from_24_in(*n, 181));
        EXPECT_EQ(s.out_solo_right_kind, pdesc_kind_from_24_in(*n, 75));
        const uint16_t ids[] = {s.rta_id,
                                s.rta_colour_id,
                                s.stereo_mode_last,
                                s.colour_extra_id,
                                s.patch_in_id,
                                s.patch_out_id,
                                uint16_t(s.record_play_switch_id + s.record_tracks - 1),
                                s.signal_right_id,
                                uint16_t(s.fx_type_block_ids[1] + 160)};
        for (uint16_t id : ids) EXPECT_LT(id, n->count) << id;
        EXPECT_EQ(s.colour_extra_id, s.colour_last + 1);
        // the recorder's five runs follow one another
        EXPECT_EQ(s.record_dest_id, s.record_source_id + s.record_tracks);
        EXPECT_EQ(s.record_play_switch_id, s.record_source_id + 4 * s.record_tracks);
    }
}

struct id_case_t {
    bool wide;
    int type, index, kind, id;
};

TEST(PdescNumbering, VirtualKindsGeneralRuleAndInvalidCombinations)
{
    const id_case_t cases[] = {
        // virtual fader, on and solo kinds
        {false, 1, 0, 234, 76},
        {false, 1, 2, 234, 76 + 124},
        {false, 2, 1, 234, 2899 + 45},
        {false, 3, 9, 234, 1676 + 981},
        {false, 4, 3, 234, 3020 + 27},
        {false, 1, 1, 235, 74 + 62},
        {false, 2, 0, 235, 2900},
        {false, 3, 0, 235, 1678},
        {false, 4, 0, 235, 3021},
        {false, 1, 0, 236, 87},
        {false, 2, 1, 236, 2911 + 45},
        {false, 3, 8, 236, 2560},
        {false, 4, 2, 236, 3022 + 18},
        {true, 1, 0, 252, 75},
        {true, 1, 33, 252, 75 + 72 * 33},
        {true, 2, 3, 252, 4873 + 66},
        {true, 3, 17, 252, 2890 + 109 * 17},
        {true, 4, 7, 252, 4992 + 63},
        {true, 1, 0, 253, 73},
        {true, 2, 0, 253, 4874},
        {true, 3, 16, 253, 2892 + 1744},
        {true, 4, 0, 253, 4993},
        {true, 1, 2, 254, 94 + 144},
        {true, 2, 1, 254, 4893 + 22},
        {true, 3, 16, 254, 4646},
        {true, 4, 1, 254, 4994 + 9},
        // virtual kinds on groups follow the general rule
        {false, 5, 0, 234, 2831 + 234},
        {true, 6, 1, 254, 4846 + 3 + 254},
        // general rule
        {false, 1, 25, 61, 64 + 62 * 25 + 61},
        {false, 3, 9, 170, 1614 + 981 + 170},
        {false, 5, 3, 227, 2831 + 15 + 227},
        {false, 6, 3, 233, 2847 + 9 + 233},
        {true, 3, 8, 72, 2818 + 872 + 72},
        {true, 5, 5, 248, 4820 + 25 + 248},
        // FX returns: the second 1..32 word and the 32-channel split block
        {false, 2, 0, 216, 3097},
        {false, 2, 1, 216, 3098},
        {true, 2, 3, 234, 5119},
        {true, 2, 0, 203, 2524 + 203},
        {true, 2, 3, 233, 2524 + 93 + 233},
        {true, 2, 0, 235, 2524 + 235},
        {true, 2, 1, 181, 4692 + 22 + 181},
        // impossible combinations
        {false, 2, 0, 217, 3192},
        {false, 2, 0, 170, 3192},
        {false, 0, 0, 12, 3192},
        {false, 7, 0, 234, 3192},
        {true, 2, 0, 180, 5215},
        {true, 2, 0, 236, 5215},
        {true, 0, 0, 252, 5215},
        {true, 9, 1, 12, 5215},
    };
    for (const auto &c : cases) {
        const pdesc_numbering_t &n = c.wide ? id_32ch : id_24ch;
        EXPECT_EQ(pdesc_param_id_in(n, c.type, c.index, c.kind), c.id)
            << n.name << " " << c.type << "/" << c.index << "/" << c.kind;
        if (c.wide == wide()) {
            EXPECT_EQ(pdesc_param_id(c.type, c.index, c.kind), c.id);
        }
    }
    EXPECT_EQ(pdesc_invalid_id(), g_edition.invalid_id);
    EXPECT_EQ(&pdesc_numbering(), wide() ? &id_32ch : &id_24ch);
}

struct vt_case_t {
    bool wide;
    int id, value_type;
};

// Value types by kind and the ids that belong to no strip.
TEST(PdescNumbering, ValueTypesOfKindsAndLooseIds)
{
    auto id24 = [](int t, int i, int k) { return int(pdesc_param_id_in(id_24ch, t, i, k)); };
    auto id32 = [](int t, int i, int k) { return int(pdesc_param_id_in(id_32ch, t, i, k)); };
    const vt_case_t cases[] = {
        {false, id24(1, 0, 3), 5},
        {false, id24(1, 25, 6), 8},
        {false, id24(1, 3, 11), 2},
        {false, id24(1, 0, 12), 15},
        {false, id24(1, 0, 28), 4},
        {false, id24(1, 0, 30), 12},
        {false, id24(1, 0, 33), 10},
        {false, id24(1, 0, 35), 14},
        {false, id24(1, 0, 38), 17},
        {false, id24(1, 0, 41), 20},
        {false, id24(1, 0, 54), 0},
        {false, id24(1, 0, 55), 21},
        {false, id24(1, 0, 56), 22},
        {false, id24(1, 0, 57), 23},
        {false, id24(3, 9, 63), 39},
        {false, id24(3, 0, 65), 40},
        {false, id24(3, 0, 67), 38},
        {false, id24(3, 0, 110), 23},
        {false, id24(3, 0, 112), 24},
        {false, id24(3, 0, 170), 26},
        {false, id24(2, 1, 211), 27},
        {false, id24(2, 1, 212), 28},
        {false, id24(2, 1, 213), 29},
        {false, id24(2, 1, 215), 31},
        {false, id24(2, 0, 216), 32},
        {false, id24(4, 3, 218), 15},
        {false, id24(4, 0, 220), 16},
        {false, id24(5, 3, 226), 1},
        {false, id24(6, 3, 231), 1},
        {false, 2767, 16},
        {false, 2769, 1},
        {false, 2771, 21},
        {false, 2772, 15},
        {false, 2773, 16},
        {false, 2782, 16},
        {false, 2815, 43},
        {false, 2846, 43},
        {false, 2847, 1},
        {false, 2862, 1},
        {true, id32(1, 33, 37), 1},
        {true, id32(1, 0, 38), 4},
        {true, id32(1, 0, 43), 10},
        {true, id32(1, 0, 30), 16},
        {true, id32(1, 0, 36), 16},
        {true, id32(1, 0, 67), 23},
        {true, id32(3, 17, 73), 39},
        {true, id32(3, 0, 122), 24},
        {true, id32(3, 15, 180), 26},
        {true, id32(2, 3, 229), 27},
        {true, id32(2, 3, 230), 28},
        {true, id32(2, 3, 233), 31},
        {true, id32(2, 0, 234), 32},
        {true, id32(2, 0, 203), 1},
        {true, id32(2, 0, 206), 19},
        {true, id32(4, 7, 236), 15},
        {true, id32(5, 5, 244), 1},
        {true, id32(6, 3, 249), 1},
        {true, 4853, 16},
        {true, 2511, 1},
        {true, 2513, 21},
        {true, 2514, 15},
        {true, 2515, 16},
        {true, 2528, 16},
        {true, 2531, 16},
        {true, 2532, 16},
        {true, 2597, 43},
        {true, 2660, 43},
        {true, 2661, 1},
        {true, 2692, 1},
        {true, 5198, 1},
        {true, 5199, 44},
    };
    for (const auto &c : cases) {
        pdesc_t d = pdesc_get_in(c.wide ? id_32ch : id_24ch, uint16_t(c.id));
        EXPECT_EQ(d.value_type, c.value_type) << (c.wide ? "id_32ch " : "id_24ch ") << c.id;
    }
    // kinds without a descriptor and ids between the blocks read all zero
    const vt_case_t zero[] = {
        {false, id24(1, 0, 4), 0},
        {false, id24(1, 0, 34), 0},
        {false, id24(1, 25, 58), 0},
        {false, 2768, 0},
        {false, 3090, 0},
        {false, 3192, 0},
        {true, id32(1, 0, 44), 0},
        {true, id32(1, 0, 68), 0},
        {true, 2529, 0},
        {true, 2530, 0},
        {true, 5107, 0},
        {true, 5215, 0},
    };
    for (const auto &c : zero) {
        pdesc_t d = pdesc_get_in(c.wide ? id_32ch : id_24ch, uint16_t(c.id));
        EXPECT_EQ(d.strip_type | d.strip_index | d.kind | d.value_type, 0) << c.id;
    }
}

TEST(PdescNumbering, EqualiserBandsCoverOnlyEqualiserKinds)
{
    struct band_case_t {
        int kind24, kind32, band, band2;
    };
    const band_case_t
        cases[] =
            {
                {42, 52, 0, -1},    {45, 55, 0, -1},   {57, 67, 3, -1},   {58, 68, -1, -1},
                {62, 72, -1, -1}, // an output's fader is no band
                {83, 93, 0, -1},    {110, 120, 6, -1}, {111, 121, -1, 0}, {170, 180, -1, 14},
                {171, 181, -1, -1}, {191, 209, 0, -1}, {210, 228, 4, -1}, {211, 229, -1, -1},
            };
    for (const auto &c : cases) {
        int kind = wide() ? c.kind32 : c.kind24;
        EXPECT_EQ(pdesc_eq_band(kind), c.band) << kind;
        EXPECT_EQ(pdesc_eq2_band(kind), c.band2) << kind;
    }
}

// ---- value-type rows ----

TEST(PdescRows, EveryRowAsTabled)
{
    struct row_case_t {
        int vt, scale, step, min, max, decimals;
        const char *unit;
    };
    const row_case_t rows[] = {
        {0, 1, 1, 0, 65535, 0, nullptr},
        {1, 1, 1, 0, 1, 0, nullptr},
        {2, 1, 1, -100, 100, 0, nullptr},
        {3, 1, 1, 0, 60, 0, nullptr},
        {4, 10, 1, 0, 100, 1, "ms"},
        {5, 1, 1, -80, 0, 0, "dB"},
        {6, 1, 1, 3, 200, 0, "mS"},
        {7, 1, 50, 0, 2000, 0, "mS"},
        {8, 1, 1, 0, 5, 0, ""},
        {9, 10, 1, -800, 0, 0, nullptr},
        {10, 10, 5, -800, 0, 1, "dB"},
        {11, 10, 100, 30, 10000, 1, "mS"},
        {12, 100, 1, 100, 4100, 2, nullptr},
        {13, 10, 500, 100, 50000, 0, "mS"},
        {14, 10, 1, 0, 200, 1, "dB"},
        {15, 10, 1, -1200, 100, 1, "dB"},
        {16, 10, 1, -1200, 0, 1, "dB"},
        {17, 1, 1, 0, 65535, 0, nullptr},
        {18, 1, 1, 0, 65535, 0, nullptr},
        {19, 10, 1, 196, 200000, 0, "Hz"},
        {20, 10, 1, 197, 206000, 0, "Hz"},
        {21, 10, 1, 197, 200000, 0, "Hz"},
        {22, 10, 1, -120, 120, 1, "dB"},
        {23, 100, 1, 60, 2808, 2, nullptr},
        {24, 10, 1, 197, 200000, 0, "Hz"},
        {25, 10, 1, -120, 120, 1, "dB"},
        {26, 100, 1, 60, 2808, 2, nullptr},
        {27, 1, 1, 1, 32, 0, nullptr},
        {32, 1, 1, 1, 32, 0, nullptr},
        {38, 10, 1, 0, 400, 1, "mS"},
        {39, 1, 1, 0, 1, 0, nullptr},
        {43, 1, 1, 0, 100, 0, nullptr},
        {44, 1, 1, 0, 15, 0, ""},
        // empty rows and types beyond the table read as row 0
        {28, 1, 1, 0, 65535, 0, nullptr},
        {31, 1, 1, 0, 65535, 0, nullptr},
        {33, 1, 1, 0, 65535, 0, nullptr},
        {37, 1, 1, 0, 65535, 0, nullptr},
        {40, 1, 1, 0, 65535, 0, nullptr},
        {42, 1, 1, 0, 65535, 0, nullptr},
        {45, 1, 1, 0, 65535, 0, nullptr},
        {255, 1, 1, 0, 65535, 0, nullptr},
        {-1, 1, 1, 0, 65535, 0, nullptr},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.vt);
        const pdesc_type_row_t &row = pdesc_type_row(r.vt);
        EXPECT_EQ(row.scale, r.scale);
        EXPECT_EQ(row.step, r.step);
        EXPECT_EQ(row.min, r.min);
        EXPECT_EQ(row.max, r.max);
        EXPECT_EQ(row.decimals, r.decimals);
        EXPECT_EQ(std::string(row.unit ? row.unit : "-"), std::string(r.unit ? r.unit : "-"));
    }
}

// ---- conversions ----

struct conv_case_t {
    int vt;
    uint16_t raw;
    double value;
};

TEST(PdescConvert, RawToValue)
{
    const conv_case_t cases[] = {
        {0, 65535, 65535},
        {1, 1, 1},
        {2, 100, 0},
        {2, 99, -1.001},
        {2, 101, 1.001},
        {2, 0, -100.001},
        {2, 200, 100.001},
        {3, 60, 60},
        {4, 100, 10.0},
        {4, 0, 0},
        {5, 80, -80},
        {5, 0, 0},
        {6, 200, 200},
        {7, 2000, 2000},
        {8, 16, 16},
        {9, 0xFCE0, -80.0},
        {10, 0x8320, -80.0},
        {10, 0x8005, -0.5},
        {10, 0, 0},
        {11, 30, 3.0},
        {11, 10000, 1000.0},
        {12, 100, 1.0},
        {12, 4100, 41.0},
        {13, 50000, 5000.0},
        {14, 1200, 0},
        {14, 1400, 20.0},
        {15, 0, -120.0},
        {15, 1300, 10.0},
        {15, 0xC000 | 1200, 0},
        {16, 0x8000 | 1190, -1.0},
        {19, 0x80C4, 19.6},
        {19, 100, 100},
        {20, 20600, 20600},
        {21, 0x83E7, 99.9},
        {22, 500, 0},
        {22, 380, -12.0},
        {22, 620, 12.0},
        {23, 60, 0.6},
        {23, 2808, 28.08},
        {25, 499, -0.1},
        {26, 100, 1.0},
        {27, 32, 32},
        {38, 400, 40.0},
        {38, 0xFFF6, -1.0},
        {43, 100, 100},
        {44, 15, 15},
        {45, 1234, 1234},
    };
    for (const auto &c : cases) EXPECT_NEAR(pdesc_raw_to_value(c.vt, c.raw), c.value, 1e-5) << c.vt << " raw " << c.raw;
}

TEST(PdescConvert, ValueToRaw)
{
    const conv_case_t cases[] = {
        {2, 100, 0},         {2, 99, -1},         {2, 200, 100},      {2, 0, -100},      {2, 100, 0.5},       {2, 100, -0.5},
        {2, 99, -1.001},     {4, 100, 10.0},      {4, 1, 0.05},       {5, 80, -80},      {5, 0, 0},           {10, 0x8320, -80},
        {10, 0x8005, -0.5},  {10, 0, 0},          {10, 5, 0.5},       {11, 30, 3.0},     {11, 10000, 1000.0}, {12, 150, 1.5},
        {12, 4100, 41},      {13, 50000, 5000},   {14, 1200, 0},      {15, 0, -120},     {15, 1300, 10},      {15, 717, -48.3f},
        {16, 1199, -0.1},    {19, 0x80C4, 19.6f}, {19, 0x83E7, 99.9}, {19, 100, 100},    {19, 0, -1},         {20, 20600, 20600},
        {21, 0xFFFF, 70000}, {22, 380, -12},      {22, 620, 12},      {22, 0, -100},     {23, 2808, 28.08},   {23, 64, 0.636f},
        {26, 100, 1.0},      {38, 400, 40},       {8, 16, 16.7},      {0, 65535, 65535}, {3, 7, 7.9},         {43, 100, 100},
    };
    for (const auto &c : cases) EXPECT_EQ(pdesc_value_to_raw(c.vt, c.value), c.raw) << c.vt << " value " << c.value;
}

// Values from a fader or a text field far outside a type's range still
// give a defined word.
TEST(PdescConvert, ValuesFarOutsideTheRange)
{
    const double nan = std::nan("");
    const conv_case_t cases[] = {
        {19, 0xFFFF, 1e300}, {19, 0, -1e300}, {19, 0, nan},  {21, 0xFFFF, HUGE_VAL}, {22, 0xFFFF, 1e300}, {22, 0, -1e300},
        {25, 0, -HUGE_VAL},  {15, 0, nan},    {2, 100, nan}, {12, 0, nan},           {10, 0, nan},
    };
    for (const auto &c : cases) EXPECT_EQ(pdesc_value_to_raw(c.vt, c.value), c.raw) << c.vt << " value " << c.value;
    for (int vt = 0; vt <= PDESC_VALUE_TYPES; ++vt)
        for (double v : {1e300, -1e300, HUGE_VAL, -HUGE_VAL, nan}) {
            pdesc_value_to_raw(vt, v);
            pdesc_value_to_scaled(vt, v);
        }
}

TEST(PdescConvert, ScaledFormsAndOctaveIndex)
{
    struct scaled_case_t {
        int vt, scaled;
        double value;
    };
    const scaled_case_t to_value[] = {
        {8, -1, 2}, {8, 0, 2},  {8, 1, 4},      {8, 2, 6},         {8, 3, 8},    {8, 4, 16},
        {8, 5, 32}, {8, 9, 32}, {12, 150, 1.5}, {15, -1200, -120}, {4, 100, 10}, {28, 7, 7},
    };
    for (const auto &c : to_value) EXPECT_DOUBLE_EQ(pdesc_scaled_to_value(c.vt, c.scaled), c.value) << c.vt;
    const scaled_case_t to_scaled[] = {
        {8, 0, 2},  {8, 0, 3.9}, {8, 1, 4},      {8, 2, 6},          {8, 3, 8},       {8, 4, 16},
        {8, 5, 32}, {8, 5, 64},  {12, 150, 1.5}, {15, -483, -48.3f}, {22, -120, -12},
    };
    for (const auto &c : to_scaled) EXPECT_EQ(pdesc_value_to_scaled(c.vt, c.value), c.scaled) << c.vt;
}

TEST(PdescConvert, LevelWord)
{
    EXPECT_TRUE(pdesc_level_active(1200));
    EXPECT_TRUE(pdesc_level_active(0x8000 | 1));
    EXPECT_FALSE(pdesc_level_active(0x4000 | 1200));
    EXPECT_FALSE(pdesc_level_active(0x8000));
    EXPECT_EQ(pdesc_level_unity(0xC005), 0xC000 | 1200);
    EXPECT_EQ(pdesc_level_unity(1300), 1200);
    EXPECT_EQ(pdesc_level_flags(0xC4B0), 0xC000);
    EXPECT_EQ(pdesc_level_set_on(1200), 0x8000 | 1200);
    EXPECT_EQ(pdesc_level_clear_on(0xC4B0), 0x44B0);
    EXPECT_EQ(pdesc_level_on(0x8000), 1);
    EXPECT_EQ(pdesc_level_on(0x4000 | 1200), 0);
    struct add_case_t {
        int db;
        uint16_t word;
        int sum;
    };
    const add_case_t adds[] = {
        {-10, 1200, -10}, {5, 1300, 15},          {100, 1300, 100}, {-128, 0, -120},  {0, 1195, 0},
        {0, 1185, -1},    {0, 0x8000 | 1300, 10}, {-20, 1100, -30}, {127, 1300, 100},
    };
    for (const auto &a : adds) EXPECT_EQ(pdesc_level_db_add(int8_t(a.db), a.word), a.sum) << a.db << " " << a.word;
}

// ---- texts ----

struct text_case_t {
    int vt;
    uint16_t raw;
    const char *text;
    const char *bare;
};

TEST(PdescText, FormatValueAndBareForm)
{
    char tb[PDESC_TEXT_SIZE];
    const text_case_t cases[] = {
        {2, 100, "L = R", "L = R"},
        {2, 99, "L 1%", "L 1%"},
        {2, 200, "R 100%", "R 100%"},
        {2, 0, "L 100%", "L 100%"},
        {2, 101, "R 1%", "R 1%"},
        {15, 0, "-\xE2\x88\x9E", "-\xE2\x88\x9E"},
        {15, 0xC000, "-\xE2\x88\x9E", "-\xE2\x88\x9E"},
        {15, 1200, "0.0dB", "0.0"},
        {15, 0x8000 | 1200, "0.0dB", "0.0"},
        {15, 0x4000 | 1300, "10.0dB", "10.0"},
        {16, 1, "-119.9dB", "-119.9"},
        {14, 1400, "20.0dB", "20.0"},
        {19, 0x80C4, "OFF", "OFF"},
        {19, 0x80C5, "19.7Hz", "19.7"},
        {21, 100, "100Hz", "100"},
        {21, 1000, "1kHz", "1k"},
        {21, 1050, "1.05kHz", "1.05k"},
        {21, 20000, "20kHz", "20k"},
        {20, 20600, "OFF", "OFF"},
        {24, 0x83E7, "99.9Hz", "99.9"},
        {21, 9999, "10kHz", "10k"},
        {21, 12345, "12.3kHz", "12.3k"},
        {12, 4000, "1 : 40", "1 : 40"},
        {12, 4001, "Infinity", "Infinity"},
        {12, 6000, "Infinity", "Infinity"},
        {12, 150, "1 : 1.5", "1 : 1.5"},
        {12, 100, "1 : 1", "1 : 1"},
        {22, 500, "0.0dB", "0.0dB"},
        {22, 380, "-12.0dB", "-12.0dB"},
        {25, 620, "12.0dB", "12.0dB"},
        {39, 0, "180", "180"},
        {39, 1, "0", "0"},
        {4, 100, "10.0ms", "10.0"},
        {4, 0, "0.0ms", "0.0"},
        {5, 80, "-80dB", "-80"},
        {5, 0, "0dB", "0"},
        {6, 3, "3mS", "3"},
        {7, 2000, "2000mS", "2000"},
        {8, 3, "3", "3"},
        {9, 0xFCE0, "-80", "-80"},
        {10, 0x8320, "-80.0dB", "-80.0"},
        {10, 0x8005, "-0.5dB", "-0.5"},
        {10, 0x8000, "0.0dB", "0.0"},
        {11, 100, "10.0mS", "10.0"},
        {13, 5000, "500mS", "500"},
        {23, 60, "0.60", "0.60"},
        {26, 2808, "28.08", "28.08"},
        {38, 400, "40.0mS", "40.0"},
        {43, 100, "100", "100"},
        {44, 15, "15", "15"},
        {0, 65535, "65535", "65535"},
        {45, 7, "7", "7"},
        {27, 1, "REVERB HALL", "REVERB HALL"},
        {27, 32, "TAP DELAY", "TAP DELAY"},
        {27, 0, "", ""},
        {27, 33, "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(pdesc_format_value_to(c.vt, c.raw, tb, sizeof tb), c.text) << c.vt << " raw " << c.raw;
        EXPECT_STREQ(pdesc_format_value_bare_to(c.vt, c.raw, tb, sizeof tb), c.bare) << c.vt << " raw " << c.raw;
    }
    EXPECT_STREQ(pdesc_format_freq_to(0x80C5, tb, sizeof tb), "19.7Hz");
}

TEST(PdescText, FilterCodes)
{
    char tb[PDESC_TEXT_SIZE];
    struct filter_case_t {
        uint16_t code;
        int table;
        bool found;
        int type, slope;
        const char *type_text, *slope_text;
    };
    const filter_case_t cases[] = {
        {0x08, 0, true, 0, 0, "BUTTER\nWORTH", "12dB"},
        {0x16, 0, true, 1, 2, "BESSEL", "24dB"},
        {0x19, 1, true, 2, 2, "LINKWITZ\n-RILEY", "24dB"},
        {0x3F, 1, true, 2, 5, "LINKWITZ\n-RILEY", "42dB"},
        {0x1E, 0, true, 2, 6, "LINKWITZ\n-RILEY", "48dB"},
        {0x11, 1, true, 1, 1, "BESSEL", "18dB"},
        {0x09, 0, false, 0, 0, "BUTTER\nWORTH", "12dB"},
        {0x08, 1, false, 0, 0, "BUTTER\nWORTH", "12dB"},
        {0x08, 2, false, 0, 0, "BUTTER\nWORTH", "12dB"},
        {0x00, 0, false, 0, 0, "", ""},
        {0x40, 1, false, 0, 0, "", ""},
        {0x0108, 0, false, 0, 0, "", ""},
    };
    for (const auto &c : cases) {
        int type = -1, slope = -1;
        EXPECT_EQ(pdesc_decode_filter(c.code, c.table, &type, &slope), c.found) << c.code;
        if (c.found) {
            EXPECT_EQ(type, c.type) << c.code;
            EXPECT_EQ(slope, c.slope) << c.code;
        }
        for (int vt : {17, 18}) {
            const char *t = pdesc_format_value_to(vt, c.code, tb, sizeof tb);
            EXPECT_STREQ(t, c.type_text) << c.code;
            EXPECT_STREQ(t + std::strlen(t) + 1, c.slope_text) << c.code;
        }
    }
}

TEST(PdescText, EffectTypes)
{
    char tb[PDESC_TEXT_SIZE];
    struct fx_case_t {
        int type;
        const char *name, *p1_name, *p2_name;
        int p1_max, p2_max;
        uint16_t raw;
        const char *p1_text, *p2_text;
    };
    const fx_case_t cases[] = {
        {1, "REVERB HALL", "REVERB PREDELAY", "REVERB DURATION", 30, 100, 25, "25ms", "2.5s"},
        {5, "REVERB VOCAL2", "REVERB PREDELAY", "REVERB DURATION", 30, 100, 0, "0ms", "0.0s"},
        {6, "VOCAL ECHO1", "ECHO DELAY", "ECHO REPEAT", 68, 100, 10, "50ms", "10%"},
        {9, "DELAY2", "ECHO DELAY", "ECHO REPEAT", 135, 100, 135, "675ms", "135%"},
        {10, "MOD.DELAY", "ECHO DELAY", "ECHO REPEAT", 135, 100, 1, "5ms", "1%"},
        {11, "REVERB GATE", "ECHO DELAY", "ECHO DELAY", 100, 100, 78, "7.8s", "78%"},
        {12, "PITCH CHANGE", "SLOPE", "DEPTH", 63, 100, 7, "7", "7%"},
        {13, "CHORUS", "FREQUENCY", "DEPTH", 42, 100, 7, "7Hz", "7%"},
        {15, "FLANGE", "FREQUENCY", "DEPTH", 63, 100, 63, "63Hz", "63%"},
        {16, "TREMOLO", "FREQUENCY", "DEPTH", 127, 100, 100, "100Hz", "100%"},
        {17, "REVERB HALL", "REVERB PREDELAY", "REVERB DURATION", 30, 100, 101, "101ms", "10.1s"},
        {23, "VOCAL ECHO2", "ECHO DELAY", "ECHO REPEAT", 68, 100, 2, "10ms", "2%"},
        {24, "DELAY1", "ECHO DELAY", "ECHO REPEAT", 135, 100, 2, "10ms", "2%"},
        {26, "EARLY REF.", "REVERB DELAY", "ECHO REPEAT", 100, 100, 15, "1.5s", "15%"},
        {27, "GATE REVERB", "REVERB DELAY", "ECHO REPEAT", 100, 100, 15, "1.5s", "15%"},
        {28, "VOCAL DOUBLER", "FREQUENCY", "REVERB RATIO", 42, 100, 3, "3Hz", "3%"},
        {29, "FLANGE", "FREQUENCY", "REVERB RATIO", 63, 100, 3, "3Hz", "3%"},
        {30, "SYMPHONIC", "ECHO DELAY", "ECHO REPEAT", 42, 100, 3, "15ms", "3%"},
        {31, "DISTORTION", "FREQUENCY", "DEPTH", 63, 100, 3, "3Hz", "3%"},
        {32, "TAP DELAY", "ECHO DELAY", "ECHO REPEAT", 135, 100, 3, "15ms", "3%"},
        {0, "", "UNDEF", "UNDEF", 0, 0, 3, "", ""},
        {33, "", "UNDEF", "UNDEF", 0, 0, 3, "", ""},
        {-5, "", "UNDEF", "UNDEF", 0, 0, 3, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(pdesc_fx_type_name(c.type), c.name);
        EXPECT_STREQ(pdesc_fx_param1_name(c.type), c.p1_name);
        EXPECT_STREQ(pdesc_fx_param2_name(c.type), c.p2_name);
        EXPECT_EQ(pdesc_fx_param1_max(c.type), c.p1_max);
        EXPECT_EQ(pdesc_fx_param2_max(c.type), c.p2_max);
        EXPECT_STREQ(pdesc_fx_param1_text_to(c.type, c.raw, tb, sizeof tb), c.p1_text);
        EXPECT_STREQ(pdesc_fx_param2_text_to(c.type, c.raw, tb, sizeof tb), c.p2_text);
    }
}

// Translated texts come out whole, never cut inside a character.
TEST(PdescText, TranslatedTextsStayWhole)
{
    char tb[PDESC_TEXT_SIZE];
    ASSERT_EQ(i18n_init(wide() ? i18n_pack_32ch : i18n_pack_24ch), 0);
    ASSERT_EQ(i18n_set_locale("zh-cn"), 0);
    const std::string want_type = i18n_get_text("LINKWITZ\n-RILEY"), want_fx = i18n_get_text("REVERB HALL");
    const char *t = pdesc_format_value_to(17, 0x0C, tb, sizeof tb);
    const std::string type = t, slope = t + std::strlen(t) + 1;
    const std::string fx = pdesc_format_value_to(27, 1, tb, sizeof tb);
    i18n_set_locale("en");
    EXPECT_NE(want_type, "LINKWITZ\n-RILEY"); // there is a translation
    EXPECT_EQ(type, want_type);
    EXPECT_EQ(slope, "12dB");
    EXPECT_EQ(fx, want_fx);
}

TEST(PdescText, TextsNeverOverrunTheBuffer)
{
    char tb[PDESC_TEXT_SIZE];
    for (int vt = 0; vt <= PDESC_VALUE_TYPES; ++vt)
        for (uint32_t raw : {0u, 1u, 99u, 100u, 0x7FFFu, 0x8000u, 0xC4B0u, 0xFFFFu})
            EXPECT_LT(std::strlen(pdesc_format_value_to(vt, uint16_t(raw), tb, sizeof tb)), 24u) << vt << " " << raw;
    EXPECT_STREQ(pdesc_fx_param1_text_to(9, 0xFFFF, tb, sizeof tb), "327675ms");
}

// ---- step tables and slider positions ----

TEST(PdescTables, StepTablesAsTabled)
{
    struct table_case_t {
        int vt, count;
        float first, last;
    };
    const table_case_t cases[] = {
        {3, 64, 0, 63},          {10, 161, -80, 0},       {12, 41, 1, 60},         {15, 61, -120, 10},      {16, 49, -120, 0},
        {19, 237, 19.6f, 20000}, {20, 237, 19.7f, 20600}, {21, 236, 19.7f, 20000}, {24, 236, 19.7f, 20000}, {22, 241, -12, 12},
        {25, 241, -12, 12},      {23, 67, 0.6f, 28.076f}, {26, 67, 0.6f, 28.076f},
    };
    for (const auto &c : cases) {
        const float *p = nullptr;
        ASSERT_EQ(pdesc_step_table(c.vt, &p), c.count) << c.vt;
        EXPECT_FLOAT_EQ(p[0], c.first) << c.vt;
        EXPECT_FLOAT_EQ(p[c.count - 1], c.last) << c.vt;
    }
    for (int vt : {0, 1, 2, 4, 5, 8, 11, 14, 17, 27, 28, 43, 44}) {
        const float *p = reinterpret_cast<const float *>(1);
        EXPECT_EQ(pdesc_step_table(vt, &p), 0) << vt;
        EXPECT_EQ(p, nullptr) << vt;
    }
    const float *f;
    pdesc_step_table(19, &f);
    // 20 x 1.03^k: tenths below 100 Hz, whole Hz above
    const float freq_points[][2] = {{2, 20},   {3, 20.6f}, {4, 21.2f},   {56, 98.7f},
                                    {57, 102}, {58, 105},  {235, 19593}, {236, 20000}};
    for (const auto &fp : freq_points) EXPECT_FLOAT_EQ(f[int(fp[0])], fp[1]) << fp[0];
    const float *q;
    pdesc_step_table(23, &q);
    const float q_points[][2] = {{1, 0.636f}, {2, 0.674f}, {8, 0.956f}, {9, 1.0f}, {10, 1.075f}};
    for (const auto &qp : q_points) EXPECT_FLOAT_EQ(q[int(qp[0])], qp[1]) << qp[0];
    const float *fader;
    pdesc_step_table(15, &fader);
    EXPECT_FLOAT_EQ(fader[8], -48.3f);
    EXPECT_FLOAT_EQ(fader[48], 0.0f);
    EXPECT_FLOAT_EQ(fader[49], 0.7f);
    int n = 0;
    const float *tenths = pdesc_tenths_table(&n);
    EXPECT_EQ(n, 101);
    EXPECT_FLOAT_EQ(tenths[0], 0);
    EXPECT_FLOAT_EQ(tenths[37], 3.7f);
    EXPECT_FLOAT_EQ(tenths[100], 10);
}

TEST(PdescTables, NearestPointTieGoesUp)
{
    struct nearest_case_t {
        int vt;
        double value;
        int index;
    };
    const nearest_case_t cases[] = {
        {15, -1000, 0}, {15, -120, 0},    {15, -48.3f, 8},  {15, 50, 60},   {15, -115.1, 0}, {15, -114.9, 1},
        {15, -115, 1},  {10, -0.25, 160}, {10, -0.3, 159},  {10, -80.5, 0}, {22, 0.04, 120}, {22, 0.06, 121},
        {3, 7, 7},      {21, 19.0, 0},    {21, 25000, 235}, {12, 100, 40},  {1, 0.5, -1},    {0, 3, -1},
    };
    for (const auto &c : cases) EXPECT_EQ(pdesc_step_index(c.vt, c.value), c.index) << c.vt << " " << c.value;
}

TEST(PdescTables, SliderPositions)
{
    struct pct_case_t {
        int vt;
        uint16_t raw;
        int pct;
    };
    const pct_case_t to_pct[] = {
        {15, 0, 0},      {15, 1300, 100}, {15, 1200, 80},   {15, 0x8000 | 1200, 80},
        {16, 1200, 100}, {16, 0, 0},      {2, 100, 50},     {2, 0, 0},
        {2, 200, 100},   {5, 40, 50},     {5, 0, 100},      {5, 80, 0},
        {1, 1, 100},     {21, 0x80C5, 0}, {21, 20000, 100}, {22, 500, 50},
        {8, 16, 80},     {8, 2, 0},       {3, 30, 50},      {6, 3, 0},
        {6, 200, 100},   {43, 101, 100},  {5, 200, 0},      {12, 6000, 100},
        {10, 0x8320, 0}, {10, 0, 100},
    };
    for (const auto &c : to_pct) EXPECT_EQ(pdesc_value_to_percent(c.vt, c.raw), c.pct) << c.vt << " " << c.raw;
    const pct_case_t to_raw[] = {
        // pct holds the fraction in per cent
        {15, 1300, 100}, {15, 0, 0},    {16, 967, 50}, {22, 500, 50},   {5, 0, 50},
        {15, 1300, 150}, {15, 0, -100}, {12, 100, 0},  {10, 0x8320, 0}, {21, 0x80C5, 0},
    };
    for (const auto &c : to_raw) EXPECT_EQ(pdesc_percent_to_value(c.vt, c.pct / 100.0), c.raw) << c.vt << " " << c.pct;
}

} // namespace
