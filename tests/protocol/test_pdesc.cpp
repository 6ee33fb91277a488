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

// Tells whether the running edition uses the 32-channel numbering. Functions that take no
// numbering argument (pdesc_param_id, pdesc_eq_band, pdesc_eq2_band and the i18n pack) follow the
// running edition, so tests use this to pick which expected value applies. The _in functions are
// checked against both numberings whatever edition runs.
bool wide() { return edition_is_32ch(); }

// ---- descriptors and the id map ----

struct strip_kinds_t {
    // type is the strip type, count how many strips of that type exist, and first..last the
    // inclusive kind range of one strip. Each index below count, paired with each kind in the
    // range that is not listed in without, must get its own id.
    int type, count, first, last;
    // These kinds are skipped by the id check. ValueTypesOfKindsAndLooseIds expects their ids, for
    // example 24-channel input kinds 4, 34 and 58, to read back as all-zero descriptors.
    std::vector<int> without; // kinds of the range that have no descriptor
};

// Expected facts for one numbering: count is the size of its id store, invalid the id it returns
// for impossible combinations, and strips the kind layout of each strip type.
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

// Walks every (type, index, kind) triple of every strip. It checks that no two triples share an id
// and that the descriptor read back names the same triple; EveryDescriptorMapsBackToItsId checks
// the other direction.
TEST(PdescNumbering, EveryStripKindHasItsOwnIdAndDescriptor)
{
    // SCOPED_TRACE adds the numbering's name to each failure, since both numberings run through
    // the same checks.
    for (const auto &c : numberings()) {
        SCOPED_TRACE(c.num->name);
        EXPECT_EQ(c.num->count, c.count);
        EXPECT_EQ(c.num->invalid_id, c.invalid);
        // owner[id] holds the strip type that first claimed id, or -1 while free; a second claim
        // means two triples landed on one word.
        std::vector<int> owner(c.count, -1);
        for (const auto &s : c.strips)
            for (int i = 0; i < s.count; ++i)
                for (int k = s.first; k <= s.last; ++k) {
                    bool none = std::find(s.without.begin(), s.without.end(), k) != s.without.end();
                    if (none) continue;
                    uint16_t id = pdesc_param_id_in(*c.num, s.type, i, k);
                    // ASSERT rather than EXPECT, because an id at or past count would index owner
                    // out of range a few lines below.
                    ASSERT_LT(id, c.count) << s.type << "/" << i << "/" << k;
                    // Needed besides the bound check, because the invalid id is below count and
                    // would otherwise pass as a real word.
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

// Reads every id below count. Descriptors with strip_type 0 belong to no strip (loose ids and
// unused words) and are left out of the round trip, but their value type must still lie below
// PDESC_VALUE_TYPES.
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
        // Or-ing the four fields checks them all for zero in one expectation, since any nonzero
        // field makes the result nonzero.
        EXPECT_EQ(past.strip_type | past.kind | past.value_type | past.strip_index, 0);
    }
}

// The edition record's copies of the numbering's facts are read from it.
TEST(PdescNumbering, EditionRecordsAgreeWithTheirNumbering)
{
    // Each edition record carries its own copies of numbering facts. The edition_is_32ch overload
    // that takes a record picks the numbering the record must agree with.
    for (const auto &e : edition_records) {
        SCOPED_TRACE(e.model_name);
        const pdesc_numbering_t &n = edition_is_32ch(e) ? id_32ch : id_24ch;
        EXPECT_EQ(e.param_count, n.count);
        // last_id is the highest valid id, one below the store size, e.g. 3517 for the 24-channel
        // store of 3518.
        EXPECT_EQ(e.last_id, n.count - 1);
        EXPECT_EQ(e.invalid_id, n.invalid_id);
        EXPECT_EQ(e.kind_level, n.kind_fader);
        EXPECT_EQ(e.kind_on, n.kind_on);
        EXPECT_EQ(e.kind_solo, n.kind_solo);
        EXPECT_EQ(e.monitor_level_id, n.monitor_id);
        // For group 0 the id is the block base plus the kind, which is the general rule id = base
        // + stride * index + kind with index 0.
        EXPECT_EQ(pdesc_param_id_in(n, STRIP_MUTE_GROUP, 0, e.mute_on_kind), n.mute.base + e.mute_on_kind);
        // The last mute group's first member kind and the last phantom group's on kind must still
        // resolve to words of their own strip type. This keeps the record's group counts and kinds
        // inside the numbering's blocks.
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
    // These are the 24-channel kind ranges that numberings() gives types 1, 3, 2 and 4. Mute and
    // phantom groups are left out of the kind-map check.
    struct {
        int type, first, last;
    } runs[] = {{STRIP_INPUT, 0, 61}, {STRIP_OUTPUT, 62, 170}, {STRIP_FX, 171, 216}, {STRIP_DCA, 217, 225}};
    const pdesc_numbering_t &narrow = id_24ch;
    // The 24-channel numbering goes through the kind map as well, so its map must also round-trip.
    for (const pdesc_numbering_t *n : {&id_24ch, &id_32ch}) {
        SCOPED_TRACE(n->name);
        for (const auto &r : runs)
            for (int k24 = r.first; k24 <= r.last; ++k24) {
                // Maps a 24-channel kind into *n and back. The round trip must return the same
                // kind, so the map is one-to-one over these runs.
                const int k = pdesc_kind_from_24_in(*n, k24);
                EXPECT_EQ(pdesc_kind_to_24_in(*n, k), k24) << k24;
                // want is strip 0's descriptor under the 24-channel numbering and got the one
                // under *n. Kinds without a descriptor read zero in both, so for them only the
                // value types are compared (0 against 0). Strip type and kind are compared only
                // when want names a strip.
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

// Each named kind stands, in either numbering, on a word of its strip with
// the value type its name says.
TEST(PdescNumbering, NamedKindsLandOnTheirValueTypes)
{
    // Each row gives a kind by its 24-channel name, the strip type it belongs to and the value
    // type its word must carry. Rows written as NAME + 1 check the word just after the named one.
    // Strip index 1 is used so that the strip_index check compares a nonzero index.
    struct {
        int kind, type;
        pdesc_value_type_t vt;
    } rows[] = {
        {KIND_IN_PHANTOM, STRIP_INPUT, VALUE_TYPE_RAW},
        {KIND_IN_GATE_ON, STRIP_INPUT, VALUE_TYPE_SWITCH},
        {KIND_IN_GATE_THRESHOLD, STRIP_INPUT, VALUE_TYPE_GATE_THRESHOLD},
        {KIND_IN_GATE_ATTACK, STRIP_INPUT, VALUE_TYPE_GATE_ATTACK},
        {KIND_IN_GATE_DECAY, STRIP_INPUT, VALUE_TYPE_GATE_DECAY},
        {KIND_IN_GATE_HOLD, STRIP_INPUT, VALUE_TYPE_GATE_HOLD},
        {KIND_IN_GAIN, STRIP_INPUT, VALUE_TYPE_INPUT_GAIN},
        {KIND_IN_PAN, STRIP_INPUT, VALUE_TYPE_PAN},
        {KIND_IN_LEVEL, STRIP_INPUT, VALUE_TYPE_FADER_LEVEL},
        {KIND_IN_AUX_SEND, STRIP_INPUT, VALUE_TYPE_SEND_LEVEL},
        {KIND_IN_MAIN_SEND + 1, STRIP_INPUT, VALUE_TYPE_SEND_LEVEL},
        {KIND_IN_SOLO + 1, STRIP_INPUT, VALUE_TYPE_SEND_LEVEL},
        {KIND_IN_FX_SEND + 1, STRIP_INPUT, VALUE_TYPE_SEND_LEVEL},
        {KIND_IN_DELAY, STRIP_INPUT, VALUE_TYPE_INPUT_DELAY},
        {KIND_IN_COMP_ON, STRIP_INPUT, VALUE_TYPE_SWITCH},
        {KIND_IN_COMP_RATIO, STRIP_INPUT, VALUE_TYPE_COMP_RATIO},
        {KIND_IN_COMP_ATTACK, STRIP_INPUT, VALUE_TYPE_COMP_ATTACK},
        {KIND_IN_COMP_RELEASE, STRIP_INPUT, VALUE_TYPE_COMP_RELEASE},
        {KIND_IN_COMP_THRESHOLD, STRIP_INPUT, VALUE_TYPE_COMP_THRESHOLD},
        {KIND_IN_COMP_GAIN, STRIP_INPUT, VALUE_TYPE_COMP_GAIN},
        {KIND_IN_EQ_ON, STRIP_INPUT, VALUE_TYPE_SWITCH},
        {KIND_IN_HP_FILTER, STRIP_INPUT, VALUE_TYPE_HIGH_PASS_FILTER},
        {KIND_IN_HP_FREQ, STRIP_INPUT, VALUE_TYPE_HIGH_PASS_FREQ},
        {KIND_IN_LP_FILTER, STRIP_INPUT, VALUE_TYPE_LOW_PASS_FILTER},
        {KIND_IN_LP_FREQ, STRIP_INPUT, VALUE_TYPE_LOW_PASS_FREQ},
        {KIND_IN_EQ_BAND + 1, STRIP_INPUT, VALUE_TYPE_EQ_FREQ},
        {KIND_OUT_LEVEL, STRIP_OUTPUT, VALUE_TYPE_FADER_LEVEL},
        {KIND_OUT_PHASE, STRIP_OUTPUT, VALUE_TYPE_PHASE},
        {KIND_OUT_DELAY, STRIP_OUTPUT, VALUE_TYPE_OUTPUT_DELAY},
        {KIND_OUT_COMP_ON, STRIP_OUTPUT, VALUE_TYPE_SWITCH},
        {KIND_OUT_COMP_RATIO, STRIP_OUTPUT, VALUE_TYPE_COMP_RATIO},
        {KIND_OUT_COMP_ATTACK, STRIP_OUTPUT, VALUE_TYPE_COMP_ATTACK},
        {KIND_OUT_COMP_RELEASE, STRIP_OUTPUT, VALUE_TYPE_COMP_RELEASE},
        {KIND_OUT_COMP_THRESHOLD, STRIP_OUTPUT, VALUE_TYPE_COMP_THRESHOLD},
        {KIND_OUT_COMP_GAIN, STRIP_OUTPUT, VALUE_TYPE_COMP_GAIN},
        {KIND_OUT_SOLO + 1, STRIP_OUTPUT, VALUE_TYPE_SEND_LEVEL},
        {KIND_OUT_GEQ_ON, STRIP_OUTPUT, VALUE_TYPE_SWITCH},
        {KIND_OUT_EQ_ON, STRIP_OUTPUT, VALUE_TYPE_SWITCH},
        {KIND_OUT_HP_FILTER, STRIP_OUTPUT, VALUE_TYPE_HIGH_PASS_FILTER},
        {KIND_OUT_HP_FREQ, STRIP_OUTPUT, VALUE_TYPE_HIGH_PASS_FREQ},
        {KIND_OUT_LP_FILTER, STRIP_OUTPUT, VALUE_TYPE_LOW_PASS_FILTER},
        {KIND_OUT_LP_FREQ, STRIP_OUTPUT, VALUE_TYPE_LOW_PASS_FREQ},
        {KIND_OUT_EQ_BAND + 1, STRIP_OUTPUT, VALUE_TYPE_EQ_FREQ},
        {KIND_OUT_EQ_LAST, STRIP_OUTPUT, VALUE_TYPE_EQ_Q},
        {KIND_OUT_GEQ_FREQ, STRIP_OUTPUT, VALUE_TYPE_EQ2_FREQ},
        {KIND_OUT_LAST, STRIP_OUTPUT, VALUE_TYPE_EQ2_Q},
        {KIND_FX_LEVEL, STRIP_FX, VALUE_TYPE_FADER_LEVEL},
        {KIND_FX_AUX_SEND, STRIP_FX, VALUE_TYPE_SEND_LEVEL},
        {KIND_FX_MAIN_SEND + 1, STRIP_FX, VALUE_TYPE_SEND_LEVEL},
        {KIND_FX_SOLO + 1, STRIP_FX, VALUE_TYPE_SEND_LEVEL},
        {KIND_FX_EQ_ON, STRIP_FX, VALUE_TYPE_SWITCH},
        {KIND_FX_HP_FILTER, STRIP_FX, VALUE_TYPE_HIGH_PASS_FILTER},
        {KIND_FX_HP_FREQ, STRIP_FX, VALUE_TYPE_HIGH_PASS_FREQ},
        {KIND_FX_LP_FILTER, STRIP_FX, VALUE_TYPE_LOW_PASS_FILTER},
        {KIND_FX_LP_FREQ, STRIP_FX, VALUE_TYPE_LOW_PASS_FREQ},
        {KIND_FX_EQ_BAND + 1, STRIP_FX, VALUE_TYPE_EQ_FREQ},
        {KIND_FX_EQ_LAST, STRIP_FX, VALUE_TYPE_EQ_Q},
        {KIND_FX_TYPE, STRIP_FX, VALUE_TYPE_FX_TYPE},
        {KIND_FX_PARAM1, STRIP_FX, VALUE_TYPE_FX_PARAM1},
        {KIND_FX_PARAM2, STRIP_FX, VALUE_TYPE_FX_PARAM2},
        {KIND_FX_PARAM_LAST, STRIP_FX, VALUE_TYPE_FX_RAW2},
        {KIND_FX_POSITION, STRIP_FX, VALUE_TYPE_FX_SECOND},
    };
    for (const pdesc_numbering_t *n : {&id_24ch, &id_32ch}) {
        SCOPED_TRACE(n->name);
        for (const auto &r : rows) {
            // The named kinds are 24-channel kinds, so they pass through the kind map before the
            // id is formed.
            const int kind = pdesc_kind_from_24_in(*n, r.kind);
            const pdesc_t d = pdesc_get_in(*n, pdesc_param_id_in(*n, r.type, 1, kind));
            EXPECT_EQ(d.strip_type, r.type) << r.kind;
            EXPECT_EQ(d.strip_index, 1) << r.kind;
            EXPECT_EQ(d.kind, kind) << r.kind;
            EXPECT_EQ(d.value_type, r.vt) << r.kind;
        }
    }
}

// The kinds the screens name agree with the kind map, and the ids lie in
// the store.
TEST(PdescNumbering, ScreenKindsAndIdsAgreeWithTheNumbering)
{
    // The literal kinds 13, 21, 25, 173, 181 and 75 are 24-channel kinds. Each screen kind must
    // equal that literal's image under the numbering's kind map.
    for (const pdesc_numbering_t *n : {&id_24ch, &id_32ch}) {
        SCOPED_TRACE(n->name);
        const pdesc_screen_ids_t &s = n->screen;
        EXPECT_EQ(s.in_aux_send_kind, pdesc_kind_from_24_in(*n, 13));
        EXPECT_EQ(s.in_main_send_kind, pdesc_kind_from_24_in(*n, 21));
        EXPECT_EQ(s.in_fx_send_kind, pdesc_kind_from_24_in(*n, 25));
        EXPECT_EQ(s.fx_aux_send_kind, pdesc_kind_from_24_in(*n, 173));
        EXPECT_EQ(s.fx_main_send_kind, pdesc_kind_from_24_in(*n, 181));
        EXPECT_EQ(s.out_solo_right_kind, pdesc_kind_from_24_in(*n, 75));
        // For a run, its highest member is taken. record_play_switch_id + record_tracks - 1 is the
        // last play switch, and fx_type_block_ids[1] + 160 is the far end of the second FX-type
        // block.
        const uint16_t ids[] = {s.rta_id,
                                s.rta_colour_id,
                                s.stereo_mode_last,
                                s.colour_extra_id,
                                s.patch_in_id,
                                s.patch_out_id,
                                uint16_t(s.record_play_switch_id + s.record_tracks - 1),
                                s.signal_right_id,
                                uint16_t(s.fx_type_block_ids[1] + 160)};
        // An id at or past count would name a word outside the store.
        for (uint16_t id : ids) EXPECT_LT(id, n->count) << id;
        EXPECT_EQ(s.colour_extra_id, s.colour_last + 1);
        // the recorder's five runs follow one another
        EXPECT_EQ(s.record_dest_id, s.record_source_id + s.record_tracks);
        // Worked: with source S and T tracks, destinations start at S + T and play switches at S +
        // 4T. The play switches run to S + 5T - 1, the id checked against count above.
        EXPECT_EQ(s.record_play_switch_id, s.record_source_id + 4 * s.record_tracks);
    }
}

// wide selects the numbering (false for 24-channel, true for 32-channel); id is the expected
// result of mapping (type, index, kind).
struct id_case_t {
    bool wide;
    int type, index, kind, id;
};

// The 24-channel virtual kinds 234..236 lie past the last strip kind 233, and the 32-channel ones,
// 252..254, lie past 251, so they overlap no real kind. On inputs, outputs, FX returns and DCAs
// each one resolves to a fixed word of the strip, while the rows on mute and phantom groups use
// the general rule. Kinds outside a strip's range, and strip types 0, 7 and 9, give the invalid
// id.
TEST(PdescNumbering, VirtualKindsGeneralRuleAndInvalidCombinations)
{
    // 24-channel worked rule: input id = 64 + 62 * index + kind, so input 25 kind 61 is 64 + 1550
    // + 61 = 1675. Output id = 1614 + 109 * index + kind, so output 0 starts at 1676, right after
    // the inputs. Kind 234 on input 0 gives 76 = 64 + 12, the word of kind 12. On output 9 it
    // gives 1614 + 981 + 62, the word of kind 62. FX kind 216 sits outside its stride-45 block:
    // 3097 for return 0 and 3098 for return 1.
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
    // 32-channel worked rule: inputs have stride 72 and outputs stride 109. Kind 252 on output i
    // is 2890 + 109 * i = 2818 + 109 * i + 72, the word of the first output kind. FX returns are
    // split: kinds 203 and 233 land in a block at 2524 with stride 31 (return 3 kind 233 is 2524 +
    // 93 + 233), and kind 181 lands in a block at 4692 with stride 22. Kind 234 on return 3 stands
    // alone at 5119.
    for (const auto &c : cases) {
        const pdesc_numbering_t &n = c.wide ? id_32ch : id_24ch;
        EXPECT_EQ(pdesc_param_id_in(n, c.type, c.index, c.kind), c.id)
            << n.name << " " << c.type << "/" << c.index << "/" << c.kind;
        // pdesc_param_id follows the running edition, so only that edition's rows can also be
        // checked through it.
        if (c.wide == wide()) {
            EXPECT_EQ(pdesc_param_id(c.type, c.index, c.kind), c.id);
        }
    }
    EXPECT_EQ(pdesc_invalid_id(), g_edition.invalid_id);
    // Compares addresses, so pdesc_numbering must hand out the running edition's table itself.
    EXPECT_EQ(&pdesc_numbering(), wide() ? &id_32ch : &id_24ch);
}

struct vt_case_t {
    bool wide;
    int id, value_type;
};

// Value types by kind and the ids that belong to no strip.
TEST(PdescNumbering, ValueTypesOfKindsAndLooseIds)
{
    // id24 and id32 build ids through the map, so strip rows read as type, index and kind. Rows
    // given as bare numbers are loose ids that belong to no strip; for example, 24-channel 2767
    // lies just past the last output word 2765 = 1614 + 981 + 170.
    auto id24 = [](int t, int i, int k) { return int(pdesc_param_id_in(id_24ch, t, i, k)); };
    auto id32 = [](int t, int i, int k) { return int(pdesc_param_id_in(id_32ch, t, i, k)); };
    const vt_case_t cases[] = {
        {false, id24(1, 0, 3), VALUE_TYPE_GATE_THRESHOLD},
        {false, id24(1, 25, 6), VALUE_TYPE_GATE_DECAY},
        {false, id24(1, 3, 11), VALUE_TYPE_PAN},
        {false, id24(1, 0, 12), VALUE_TYPE_FADER_LEVEL},
        {false, id24(1, 0, 28), VALUE_TYPE_INPUT_DELAY},
        {false, id24(1, 0, 30), VALUE_TYPE_COMP_RATIO},
        {false, id24(1, 0, 33), VALUE_TYPE_COMP_THRESHOLD},
        {false, id24(1, 0, 35), VALUE_TYPE_COMP_GAIN},
        {false, id24(1, 0, 38), VALUE_TYPE_HIGH_PASS_FILTER},
        {false, id24(1, 0, 41), VALUE_TYPE_LOW_PASS_FREQ},
        {false, id24(1, 0, 54), VALUE_TYPE_RAW},
        {false, id24(1, 0, 55), VALUE_TYPE_EQ_FREQ},
        {false, id24(1, 0, 56), VALUE_TYPE_EQ_GAIN},
        {false, id24(1, 0, 57), VALUE_TYPE_EQ_Q},
        {false, id24(3, 9, 63), VALUE_TYPE_PHASE},
        {false, id24(3, 0, 65), VALUE_TYPE_OUTPUT_RAW},
        {false, id24(3, 0, 67), VALUE_TYPE_OUTPUT_DELAY},
        {false, id24(3, 0, 110), VALUE_TYPE_EQ_Q},
        {false, id24(3, 0, 112), VALUE_TYPE_EQ2_FREQ},
        {false, id24(3, 0, 170), VALUE_TYPE_EQ2_Q},
        {false, id24(2, 1, 211), VALUE_TYPE_FX_TYPE},
        {false, id24(2, 1, 212), VALUE_TYPE_FX_PARAM1},
        {false, id24(2, 1, 213), VALUE_TYPE_FX_PARAM2},
        {false, id24(2, 1, 215), VALUE_TYPE_FX_RAW2},
        {false, id24(2, 0, 216), VALUE_TYPE_FX_SECOND},
        {false, id24(4, 3, 218), VALUE_TYPE_FADER_LEVEL},
        {false, id24(4, 0, 220), VALUE_TYPE_SEND_LEVEL},
        {false, id24(5, 3, 226), VALUE_TYPE_SWITCH},
        {false, id24(6, 3, 231), VALUE_TYPE_SWITCH},
        {false, 2767, VALUE_TYPE_SEND_LEVEL},
        {false, 2769, VALUE_TYPE_SWITCH},
        {false, 2771, VALUE_TYPE_EQ_FREQ},
        {false, 2772, VALUE_TYPE_FADER_LEVEL},
        {false, 2773, VALUE_TYPE_SEND_LEVEL},
        {false, 2782, VALUE_TYPE_SEND_LEVEL},
        {false, 2815, VALUE_TYPE_PERCENT},
        {false, 2846, VALUE_TYPE_PERCENT},
        {false, 2847, VALUE_TYPE_SWITCH},
        {false, 2862, VALUE_TYPE_SWITCH},
        {true, id32(1, 33, 37), VALUE_TYPE_SWITCH},
        {true, id32(1, 0, 38), VALUE_TYPE_INPUT_DELAY},
        {true, id32(1, 0, 43), VALUE_TYPE_COMP_THRESHOLD},
        {true, id32(1, 0, 30), VALUE_TYPE_SEND_LEVEL},
        {true, id32(1, 0, 36), VALUE_TYPE_SEND_LEVEL},
        {true, id32(1, 0, 67), VALUE_TYPE_EQ_Q},
        {true, id32(3, 17, 73), VALUE_TYPE_PHASE},
        {true, id32(3, 0, 122), VALUE_TYPE_EQ2_FREQ},
        {true, id32(3, 15, 180), VALUE_TYPE_EQ2_Q},
        {true, id32(2, 3, 229), VALUE_TYPE_FX_TYPE},
        {true, id32(2, 3, 230), VALUE_TYPE_FX_PARAM1},
        {true, id32(2, 3, 233), VALUE_TYPE_FX_RAW2},
        {true, id32(2, 0, 234), VALUE_TYPE_FX_SECOND},
        {true, id32(2, 0, 203), VALUE_TYPE_SWITCH},
        {true, id32(2, 0, 206), VALUE_TYPE_HIGH_PASS_FREQ},
        {true, id32(4, 7, 236), VALUE_TYPE_FADER_LEVEL},
        {true, id32(5, 5, 244), VALUE_TYPE_SWITCH},
        {true, id32(6, 3, 249), VALUE_TYPE_SWITCH},
        {true, 4853, VALUE_TYPE_SEND_LEVEL},
        {true, 2511, VALUE_TYPE_SWITCH},
        {true, 2513, VALUE_TYPE_EQ_FREQ},
        {true, 2514, VALUE_TYPE_FADER_LEVEL},
        {true, 2515, VALUE_TYPE_SEND_LEVEL},
        {true, 2528, VALUE_TYPE_SEND_LEVEL},
        {true, 2531, VALUE_TYPE_SEND_LEVEL},
        {true, 2532, VALUE_TYPE_SEND_LEVEL},
        {true, 2597, VALUE_TYPE_PERCENT},
        {true, 2660, VALUE_TYPE_PERCENT},
        {true, 2661, VALUE_TYPE_SWITCH},
        {true, 2692, VALUE_TYPE_SWITCH},
        {true, 5198, VALUE_TYPE_SWITCH},
        {true, 5199, VALUE_TYPE_LAMP_BRIGHTNESS},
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
    // The zero rows mix kinds from a without list, gaps between loose words and the invalid ids
    // 3192 and 5215. Examples of gaps are 24-channel 2768 between 2767 and 2769, and 32-channel
    // 2529 and 2530 between 2528 and 2531.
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
    // min and max are in scaled units: FADER_LEVEL's -1200..100 with scale 10 is -120.0..10.0 dB,
    // and COMP_RATIO's 100..4100 with scale 100 is 1.00..41.00. GATE_DECAY's 0..5 is the
    // octave-index range used by ScaledFormsAndOctaveIndex. GATE_HOLD steps by 50 and COMP_RELEASE
    // by 500 scaled units.
    const row_case_t rows[] = {
        {VALUE_TYPE_RAW, 1, 1, 0, 65535, 0, nullptr},
        {VALUE_TYPE_SWITCH, 1, 1, 0, 1, 0, nullptr},
        {VALUE_TYPE_PAN, 1, 1, -100, 100, 0, nullptr},
        {VALUE_TYPE_INPUT_GAIN, 1, 1, 0, 60, 0, nullptr},
        {VALUE_TYPE_INPUT_DELAY, 10, 1, 0, 100, 1, "ms"},
        {VALUE_TYPE_GATE_THRESHOLD, 1, 1, -80, 0, 0, "dB"},
        {VALUE_TYPE_GATE_ATTACK, 1, 1, 3, 200, 0, "mS"},
        {VALUE_TYPE_GATE_HOLD, 1, 50, 0, 2000, 0, "mS"},
        {VALUE_TYPE_GATE_DECAY, 1, 1, 0, 5, 0, ""},
        {VALUE_TYPE_SIGNED_TENTHS, 10, 1, -800, 0, 0, nullptr},
        {VALUE_TYPE_COMP_THRESHOLD, 10, 5, -800, 0, 1, "dB"},
        {VALUE_TYPE_COMP_ATTACK, 10, 100, 30, 10000, 1, "mS"},
        {VALUE_TYPE_COMP_RATIO, 100, 1, 100, 4100, 2, nullptr},
        {VALUE_TYPE_COMP_RELEASE, 10, 500, 100, 50000, 0, "mS"},
        {VALUE_TYPE_COMP_GAIN, 10, 1, 0, 200, 1, "dB"},
        {VALUE_TYPE_FADER_LEVEL, 10, 1, -1200, 100, 1, "dB"},
        {VALUE_TYPE_SEND_LEVEL, 10, 1, -1200, 0, 1, "dB"},
        {VALUE_TYPE_HIGH_PASS_FILTER, 1, 1, 0, 65535, 0, nullptr},
        {VALUE_TYPE_LOW_PASS_FILTER, 1, 1, 0, 65535, 0, nullptr},
        {VALUE_TYPE_HIGH_PASS_FREQ, 10, 1, 196, 200000, 0, "Hz"},
        {VALUE_TYPE_LOW_PASS_FREQ, 10, 1, 197, 206000, 0, "Hz"},
        {VALUE_TYPE_EQ_FREQ, 10, 1, 197, 200000, 0, "Hz"},
        {VALUE_TYPE_EQ_GAIN, 10, 1, -120, 120, 1, "dB"},
        {VALUE_TYPE_EQ_Q, 100, 1, 60, 2808, 2, nullptr},
        {VALUE_TYPE_EQ2_FREQ, 10, 1, 197, 200000, 0, "Hz"},
        {VALUE_TYPE_EQ2_GAIN, 10, 1, -120, 120, 1, "dB"},
        {VALUE_TYPE_EQ2_Q, 100, 1, 60, 2808, 2, nullptr},
        {VALUE_TYPE_FX_TYPE, 1, 1, 1, 32, 0, nullptr},
        {VALUE_TYPE_FX_SECOND, 1, 1, 1, 32, 0, nullptr},
        {VALUE_TYPE_OUTPUT_DELAY, 10, 1, 0, 400, 1, "mS"},
        {VALUE_TYPE_PHASE, 1, 1, 0, 1, 0, nullptr},
        {VALUE_TYPE_PERCENT, 1, 1, 0, 100, 0, nullptr},
        {VALUE_TYPE_LAMP_BRIGHTNESS, 1, 1, 0, 15, 0, ""},
        // empty rows and types beyond the table read as row 0
        {VALUE_TYPE_FX_PARAM1, 1, 1, 0, 65535, 0, nullptr},
        {VALUE_TYPE_FX_RAW2, 1, 1, 0, 65535, 0, nullptr},
        {VALUE_TYPE_UNUSED_33, 1, 1, 0, 65535, 0, nullptr},
        {VALUE_TYPE_UNUSED_37, 1, 1, 0, 65535, 0, nullptr},
        {VALUE_TYPE_OUTPUT_RAW, 1, 1, 0, 65535, 0, nullptr},
        {VALUE_TYPE_UNUSED_42, 1, 1, 0, 65535, 0, nullptr},
        {45, 1, 1, 0, 65535, 0, nullptr},
        {255, 1, 1, 0, 65535, 0, nullptr},
        {-1, 1, 1, 0, 65535, 0, nullptr},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.vt);
        // Types past the table, including negative ones, must still yield a row whose values match
        // row 0.
        const pdesc_type_row_t &row = pdesc_type_row(pdesc_value_type_t(r.vt));
        EXPECT_EQ(row.scale, r.scale);
        EXPECT_EQ(row.step, r.step);
        EXPECT_EQ(row.min, r.min);
        EXPECT_EQ(row.max, r.max);
        EXPECT_EQ(row.decimals, r.decimals);
        // A null unit is compared as "-", so null and empty units stay distinct: GATE_DECAY and
        // LAMP_BRIGHTNESS carry "" while RAW carries null.
        EXPECT_EQ(std::string(row.unit ? row.unit : "-"), std::string(r.unit ? r.unit : "-"));
    }
}

// ---- conversions ----

struct conv_case_t {
    // vt is the value type, raw the 16-bit word and value the physical value. RawToValue and
    // ValueToRaw read these rows in opposite directions.
    int vt;
    uint16_t raw;
    double value;
};

// FADER_LEVEL is raw / 10 - 120 (1300 gives 10.0) and ignores the top two bits, so 0xC000 | 1200
// gives 0. COMP_GAIN and EQ_GAIN are tenths offset by 1200 and 500 (1400 gives 20.0, 380 gives
// -12.0). COMP_THRESHOLD uses bit 15 as a sign over tenths (0x8320 is 800 tenths, so -80.0).
// SIGNED_TENTHS and OUTPUT_DELAY are two's-complement tenths (0xFFF6 is -10, so -1.0). Frequencies
// with bit 15 set count tenths (0x80C4 is 196, so 19.6 Hz); other frequencies are whole Hz.
TEST(PdescConvert, RawToValue)
{
    // Pan words centre on 100, and the words to either side come out a thousandth beyond the whole
    // step (99 gives -1.001, 0 gives -100.001). GATE_THRESHOLD stores the magnitude, so 80 gives
    // -80. The unknown type 45 passes the raw word through.
    const conv_case_t cases[] = {
        {VALUE_TYPE_RAW, 65535, 65535},
        {VALUE_TYPE_SWITCH, 1, 1},
        {VALUE_TYPE_PAN, 100, 0},
        {VALUE_TYPE_PAN, 99, -1.001},
        {VALUE_TYPE_PAN, 101, 1.001},
        {VALUE_TYPE_PAN, 0, -100.001},
        {VALUE_TYPE_PAN, 200, 100.001},
        {VALUE_TYPE_INPUT_GAIN, 60, 60},
        {VALUE_TYPE_INPUT_DELAY, 100, 10.0},
        {VALUE_TYPE_INPUT_DELAY, 0, 0},
        {VALUE_TYPE_GATE_THRESHOLD, 80, -80},
        {VALUE_TYPE_GATE_THRESHOLD, 0, 0},
        {VALUE_TYPE_GATE_ATTACK, 200, 200},
        {VALUE_TYPE_GATE_HOLD, 2000, 2000},
        {VALUE_TYPE_GATE_DECAY, 16, 16},
        {VALUE_TYPE_SIGNED_TENTHS, 0xFCE0, -80.0},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8320, -80.0},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8005, -0.5},
        {VALUE_TYPE_COMP_THRESHOLD, 0, 0},
        {VALUE_TYPE_COMP_ATTACK, 30, 3.0},
        {VALUE_TYPE_COMP_ATTACK, 10000, 1000.0},
        {VALUE_TYPE_COMP_RATIO, 100, 1.0},
        {VALUE_TYPE_COMP_RATIO, 4100, 41.0},
        {VALUE_TYPE_COMP_RELEASE, 50000, 5000.0},
        {VALUE_TYPE_COMP_GAIN, 1200, 0},
        {VALUE_TYPE_COMP_GAIN, 1400, 20.0},
        {VALUE_TYPE_FADER_LEVEL, 0, -120.0},
        {VALUE_TYPE_FADER_LEVEL, 1300, 10.0},
        {VALUE_TYPE_FADER_LEVEL, 0xC000 | 1200, 0},
        {VALUE_TYPE_SEND_LEVEL, 0x8000 | 1190, -1.0},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0x80C4, 19.6},
        {VALUE_TYPE_HIGH_PASS_FREQ, 100, 100},
        {VALUE_TYPE_LOW_PASS_FREQ, 20600, 20600},
        {VALUE_TYPE_EQ_FREQ, 0x83E7, 99.9},
        {VALUE_TYPE_EQ_GAIN, 500, 0},
        {VALUE_TYPE_EQ_GAIN, 380, -12.0},
        {VALUE_TYPE_EQ_GAIN, 620, 12.0},
        {VALUE_TYPE_EQ_Q, 60, 0.6},
        {VALUE_TYPE_EQ_Q, 2808, 28.08},
        {VALUE_TYPE_EQ2_GAIN, 499, -0.1},
        {VALUE_TYPE_EQ2_Q, 100, 1.0},
        {VALUE_TYPE_FX_TYPE, 32, 32},
        {VALUE_TYPE_OUTPUT_DELAY, 400, 40.0},
        {VALUE_TYPE_OUTPUT_DELAY, 0xFFF6, -1.0},
        {VALUE_TYPE_PERCENT, 100, 100},
        {VALUE_TYPE_LAMP_BRIGHTNESS, 15, 15},
        {45, 1234, 1234},
    };
    // A tolerance of 1e-5 is tight enough that the 0.001 pan offsets are really checked.
    for (const auto &c : cases)
        EXPECT_NEAR(pdesc_raw_to_value(pdesc_value_type_t(c.vt), c.raw), c.value, 1e-5) << c.vt << " raw " << c.raw;
}

TEST(PdescConvert, ValueToRaw)
{
    // FADER_LEVEL -48.3 becomes (-48.3 + 120) * 10 = 717. Below 100 Hz, frequencies go to tenths
    // with bit 15 set (99.9 is 0x8000 | 999 = 0x83E7), while 100 stays 100. A positive
    // COMP_THRESHOLD carries no sign bit, so 0.5 is 5. Values out of range clamp to the word's
    // ends: -1 Hz gives 0, 70000 Hz gives 0xFFFF and -100 dB EQ gain gives 0. Pan ±0.5 gives the
    // centre 100, INPUT_GAIN 7.9 gives 7, and EQ_Q 0.636 gives 64.
    const conv_case_t cases[] = {
        {VALUE_TYPE_PAN, 100, 0},
        {VALUE_TYPE_PAN, 99, -1},
        {VALUE_TYPE_PAN, 200, 100},
        {VALUE_TYPE_PAN, 0, -100},
        {VALUE_TYPE_PAN, 100, 0.5},
        {VALUE_TYPE_PAN, 100, -0.5},
        {VALUE_TYPE_PAN, 99, -1.001},
        {VALUE_TYPE_INPUT_DELAY, 100, 10.0},
        {VALUE_TYPE_INPUT_DELAY, 1, 0.05},
        {VALUE_TYPE_GATE_THRESHOLD, 80, -80},
        {VALUE_TYPE_GATE_THRESHOLD, 0, 0},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8320, -80},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8005, -0.5},
        {VALUE_TYPE_COMP_THRESHOLD, 0, 0},
        {VALUE_TYPE_COMP_THRESHOLD, 5, 0.5},
        {VALUE_TYPE_COMP_ATTACK, 30, 3.0},
        {VALUE_TYPE_COMP_ATTACK, 10000, 1000.0},
        {VALUE_TYPE_COMP_RATIO, 150, 1.5},
        {VALUE_TYPE_COMP_RATIO, 4100, 41},
        {VALUE_TYPE_COMP_RELEASE, 50000, 5000},
        {VALUE_TYPE_COMP_GAIN, 1200, 0},
        {VALUE_TYPE_FADER_LEVEL, 0, -120},
        {VALUE_TYPE_FADER_LEVEL, 1300, 10},
        {VALUE_TYPE_FADER_LEVEL, 717, -48.3f},
        {VALUE_TYPE_SEND_LEVEL, 1199, -0.1},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0x80C4, 19.6f},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0x83E7, 99.9},
        {VALUE_TYPE_HIGH_PASS_FREQ, 100, 100},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0, -1},
        {VALUE_TYPE_LOW_PASS_FREQ, 20600, 20600},
        {VALUE_TYPE_EQ_FREQ, 0xFFFF, 70000},
        {VALUE_TYPE_EQ_GAIN, 380, -12},
        {VALUE_TYPE_EQ_GAIN, 620, 12},
        {VALUE_TYPE_EQ_GAIN, 0, -100},
        {VALUE_TYPE_EQ_Q, 2808, 28.08},
        {VALUE_TYPE_EQ_Q, 64, 0.636f},
        {VALUE_TYPE_EQ2_Q, 100, 1.0},
        {VALUE_TYPE_OUTPUT_DELAY, 400, 40},
        {VALUE_TYPE_GATE_DECAY, 16, 16.7},
        {VALUE_TYPE_RAW, 65535, 65535},
        {VALUE_TYPE_INPUT_GAIN, 7, 7.9},
        {VALUE_TYPE_PERCENT, 100, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pdesc_value_to_raw(pdesc_value_type_t(c.vt), c.value), c.raw) << c.vt << " value " << c.value;
}

// Values from a fader or a text field far outside a type's range still
// give a defined word.
TEST(PdescConvert, ValuesFarOutsideTheRange)
{
    const double nan = std::nan("");
    // Huge and infinite inputs clamp to the word end on their side. NaN gives 0 for most types,
    // but for PAN it gives 100, the centre word.
    const conv_case_t cases[] = {
        {VALUE_TYPE_HIGH_PASS_FREQ, 0xFFFF, 1e300},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0, -1e300},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0, nan},
        {VALUE_TYPE_EQ_FREQ, 0xFFFF, HUGE_VAL},
        {VALUE_TYPE_EQ_GAIN, 0xFFFF, 1e300},
        {VALUE_TYPE_EQ_GAIN, 0, -1e300},
        {VALUE_TYPE_EQ2_GAIN, 0, -HUGE_VAL},
        {VALUE_TYPE_FADER_LEVEL, 0, nan},
        {VALUE_TYPE_PAN, 100, nan},
        {VALUE_TYPE_COMP_RATIO, 0, nan},
        {VALUE_TYPE_COMP_THRESHOLD, 0, nan},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pdesc_value_to_raw(pdesc_value_type_t(c.vt), c.value), c.raw) << c.vt << " value " << c.value;
    // This loop has no expectations. It passes when every type, including PDESC_VALUE_TYPES just
    // past the table, returns from both conversions for infinities and NaN.
    for (int vt = 0; vt <= PDESC_VALUE_TYPES; ++vt)
        for (double v : {1e300, -1e300, HUGE_VAL, -HUGE_VAL, nan}) {
            pdesc_value_to_raw(pdesc_value_type_t(vt), v);
            pdesc_value_to_scaled(pdesc_value_type_t(vt), v);
        }
}

// The scaled form is the value times the row's scale as an int, e.g. -1200 for a -120 dB fader and
// 150 for ratio 1.5. GATE_DECAY is the exception: its scaled form is an octave index.
TEST(PdescConvert, ScaledFormsAndOctaveIndex)
{
    struct scaled_case_t {
        int vt, scaled;
        double value;
    };
    // GATE_DECAY indices 0..5 read 2, 4, 6, 8, 16 and 32. Indices outside that range clamp, so -1
    // gives 2 and 9 gives 32. FX_PARAM1 reads as row 0 with scale 1, so 7 stays 7.
    const scaled_case_t to_value[] = {
        {VALUE_TYPE_GATE_DECAY, -1, 2},        {VALUE_TYPE_GATE_DECAY, 0, 2},     {VALUE_TYPE_GATE_DECAY, 1, 4},
        {VALUE_TYPE_GATE_DECAY, 2, 6},         {VALUE_TYPE_GATE_DECAY, 3, 8},     {VALUE_TYPE_GATE_DECAY, 4, 16},
        {VALUE_TYPE_GATE_DECAY, 5, 32},        {VALUE_TYPE_GATE_DECAY, 9, 32},    {VALUE_TYPE_COMP_RATIO, 150, 1.5},
        {VALUE_TYPE_FADER_LEVEL, -1200, -120}, {VALUE_TYPE_INPUT_DELAY, 100, 10}, {VALUE_TYPE_FX_PARAM1, 7, 7},
    };
    for (const auto &c : to_value) EXPECT_DOUBLE_EQ(pdesc_scaled_to_value(pdesc_value_type_t(c.vt), c.scaled), c.value) << c.vt;
    // Going back to an index, 3.9 gives 0 although 4 is nearer, so the index is taken downward.
    // 64, past the last point 32, gives 5.
    const scaled_case_t to_scaled[] = {
        {VALUE_TYPE_GATE_DECAY, 0, 2},          {VALUE_TYPE_GATE_DECAY, 0, 3.9}, {VALUE_TYPE_GATE_DECAY, 1, 4},
        {VALUE_TYPE_GATE_DECAY, 2, 6},          {VALUE_TYPE_GATE_DECAY, 3, 8},   {VALUE_TYPE_GATE_DECAY, 4, 16},
        {VALUE_TYPE_GATE_DECAY, 5, 32},         {VALUE_TYPE_GATE_DECAY, 5, 64},  {VALUE_TYPE_COMP_RATIO, 150, 1.5},
        {VALUE_TYPE_FADER_LEVEL, -483, -48.3f}, {VALUE_TYPE_EQ_GAIN, -120, -12},
    };
    for (const auto &c : to_scaled) EXPECT_EQ(pdesc_value_to_scaled(pdesc_value_type_t(c.vt), c.value), c.scaled) << c.vt;
}

// The level word carries flags in its top two bits and the level below them, with 1200 for 0 dB;
// pdesc_level_unity keeps the flags and sets 1200. pdesc_level_on reads bit 15, and set_on and
// clear_on change only that bit (0xC4B0 becomes 0x44B0).
TEST(PdescConvert, LevelWord)
{
    // In these cases a word is active when its level bits are nonzero and bit 14 is clear. 0x8000
    // alone has level 0, and 0x4000 | 1200 has bit 14 set.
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
    // db is a signed whole-dB step added to the word's level; sum is the expected result in whole
    // dB.
    struct add_case_t {
        int db;
        uint16_t word;
        int sum;
    };
    // The word reads as raw / 10 - 120 dB with flags ignored, and the sum rounds half up and stays
    // within -120..100. 1195 is -0.5 dB and gives 0, and 1185 is -1.5 and gives -1. 10 dB plus 127
    // gives 100, and -120 dB minus 128 gives -120; -128 and 127 are the int8_t limits.
    const add_case_t adds[] = {
        {-10, 1200, -10}, {5, 1300, 15},          {100, 1300, 100}, {-128, 0, -120},  {0, 1195, 0},
        {0, 1185, -1},    {0, 0x8000 | 1300, 10}, {-20, 1100, -30}, {127, 1300, 100},
    };
    for (const auto &a : adds) EXPECT_EQ(pdesc_level_db_add(int8_t(a.db), a.word), a.sum) << a.db << " " << a.word;
}

// ---- texts ----

struct text_case_t {
    // text is the full form with its unit, and bare is the form the bare formatter must give.
    int vt;
    uint16_t raw;
    const char *text;
    const char *bare;
};

// The bare form drops "dB", "Hz", "ms" and "mS" but keeps the "k" of kHz, and EQ_GAIN and EQ2_GAIN
// keep "dB" even in bare form.
TEST(PdescText, FormatValueAndBareForm)
{
    // Both formatters write into tb, and each result is compared before the next call writes tb
    // again.
    char tb[PDESC_TEXT_SIZE];
    // Frequencies from 1000 Hz print in kHz to three significant digits: 1050 is 1.05k, 12345 is
    // 12.3k, and 9999 rounds to 10k. The high-pass minimum 0x80C4 and the low-pass maximum 20600
    // print as OFF. Ratios from 4001 up print as Infinity. PHASE 0 prints 180 and PHASE 1 prints
    // 0. Fader words print the same whatever their flag bits. FX_TYPE words 0 and 33 lie outside
    // 1..32 and give empty texts.
    const text_case_t cases[] = {
        {VALUE_TYPE_PAN, 100, "L = R", "L = R"},
        {VALUE_TYPE_PAN, 99, "L 1%", "L 1%"},
        {VALUE_TYPE_PAN, 200, "R 100%", "R 100%"},
        {VALUE_TYPE_PAN, 0, "L 100%", "L 100%"},
        {VALUE_TYPE_PAN, 101, "R 1%", "R 1%"},
        {VALUE_TYPE_FADER_LEVEL, 0, "-\xE2\x88\x9E", "-\xE2\x88\x9E"},
        {VALUE_TYPE_FADER_LEVEL, 0xC000, "-\xE2\x88\x9E", "-\xE2\x88\x9E"},
        {VALUE_TYPE_FADER_LEVEL, 1200, "0.0dB", "0.0"},
        {VALUE_TYPE_FADER_LEVEL, 0x8000 | 1200, "0.0dB", "0.0"},
        {VALUE_TYPE_FADER_LEVEL, 0x4000 | 1300, "10.0dB", "10.0"},
        {VALUE_TYPE_SEND_LEVEL, 1, "-119.9dB", "-119.9"},
        {VALUE_TYPE_COMP_GAIN, 1400, "20.0dB", "20.0"},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0x80C4, "OFF", "OFF"},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0x80C5, "19.7Hz", "19.7"},
        {VALUE_TYPE_EQ_FREQ, 100, "100Hz", "100"},
        {VALUE_TYPE_EQ_FREQ, 1000, "1kHz", "1k"},
        {VALUE_TYPE_EQ_FREQ, 1050, "1.05kHz", "1.05k"},
        {VALUE_TYPE_EQ_FREQ, 20000, "20kHz", "20k"},
        {VALUE_TYPE_LOW_PASS_FREQ, 20600, "OFF", "OFF"},
        {VALUE_TYPE_EQ2_FREQ, 0x83E7, "99.9Hz", "99.9"},
        {VALUE_TYPE_EQ_FREQ, 9999, "10kHz", "10k"},
        {VALUE_TYPE_EQ_FREQ, 12345, "12.3kHz", "12.3k"},
        {VALUE_TYPE_COMP_RATIO, 4000, "1 : 40", "1 : 40"},
        {VALUE_TYPE_COMP_RATIO, 4001, "Infinity", "Infinity"},
        {VALUE_TYPE_COMP_RATIO, 6000, "Infinity", "Infinity"},
        {VALUE_TYPE_COMP_RATIO, 150, "1 : 1.5", "1 : 1.5"},
        {VALUE_TYPE_COMP_RATIO, 100, "1 : 1", "1 : 1"},
        {VALUE_TYPE_EQ_GAIN, 500, "0.0dB", "0.0dB"},
        {VALUE_TYPE_EQ_GAIN, 380, "-12.0dB", "-12.0dB"},
        {VALUE_TYPE_EQ2_GAIN, 620, "12.0dB", "12.0dB"},
        {VALUE_TYPE_PHASE, 0, "180", "180"},
        {VALUE_TYPE_PHASE, 1, "0", "0"},
        {VALUE_TYPE_INPUT_DELAY, 100, "10.0ms", "10.0"},
        {VALUE_TYPE_INPUT_DELAY, 0, "0.0ms", "0.0"},
        {VALUE_TYPE_GATE_THRESHOLD, 80, "-80dB", "-80"},
        {VALUE_TYPE_GATE_THRESHOLD, 0, "0dB", "0"},
        {VALUE_TYPE_GATE_ATTACK, 3, "3mS", "3"},
        {VALUE_TYPE_GATE_HOLD, 2000, "2000mS", "2000"},
        {VALUE_TYPE_GATE_DECAY, 3, "3", "3"},
        {VALUE_TYPE_SIGNED_TENTHS, 0xFCE0, "-80", "-80"},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8320, "-80.0dB", "-80.0"},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8005, "-0.5dB", "-0.5"},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8000, "0.0dB", "0.0"},
        {VALUE_TYPE_COMP_ATTACK, 100, "10.0mS", "10.0"},
        {VALUE_TYPE_COMP_RELEASE, 5000, "500mS", "500"},
        {VALUE_TYPE_EQ_Q, 60, "0.60", "0.60"},
        {VALUE_TYPE_EQ2_Q, 2808, "28.08", "28.08"},
        {VALUE_TYPE_OUTPUT_DELAY, 400, "40.0mS", "40.0"},
        {VALUE_TYPE_PERCENT, 100, "100", "100"},
        {VALUE_TYPE_LAMP_BRIGHTNESS, 15, "15", "15"},
        {VALUE_TYPE_RAW, 65535, "65535", "65535"},
        {45, 7, "7", "7"},
        {VALUE_TYPE_FX_TYPE, 1, "REVERB HALL", "REVERB HALL"},
        {VALUE_TYPE_FX_TYPE, 32, "TAP DELAY", "TAP DELAY"},
        {VALUE_TYPE_FX_TYPE, 0, "", ""},
        {VALUE_TYPE_FX_TYPE, 33, "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(pdesc_format_value_to(pdesc_value_type_t(c.vt), c.raw, tb, sizeof tb), c.text) << c.vt << " raw " << c.raw;
        EXPECT_STREQ(pdesc_format_value_bare_to(pdesc_value_type_t(c.vt), c.raw, tb, sizeof tb), c.bare)
            << c.vt << " raw " << c.raw;
    }
    // 0x80C5 is 197 tenths, one step above the high-pass OFF word 0x80C4, so it prints as a
    // frequency.
    EXPECT_STREQ(pdesc_format_freq_to(0x80C5, tb, sizeof tb), "19.7Hz");
}

// pdesc_decode_filter looks a code up in the given table and reports whether it was found, and if
// so a type and slope index. The text formatters take no table, so their output depends on the
// code alone.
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
    // Slope index s reads as 12 + 6 * s dB, so 0 is 12dB, 2 is 24dB, 5 is 42dB and 6 is 48dB. Code
    // 0x08 decodes only in table 0, yet 0x09, and 0x08 in the other tables, still format with the
    // first type text and 12dB. Codes 0x00, 0x40 and 0x0108 format as two empty strings.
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
        // Seeded with -1 so that a found code which left them unset would fail the checks.
        int type = -1, slope = -1;
        EXPECT_EQ(pdesc_decode_filter(c.code, c.table, &type, &slope), c.found) << c.code;
        if (c.found) {
            EXPECT_EQ(type, c.type) << c.code;
            EXPECT_EQ(slope, c.slope) << c.code;
        }
        // Both filter value types must give the same texts for a code.
        for (int vt : {VALUE_TYPE_HIGH_PASS_FILTER, VALUE_TYPE_LOW_PASS_FILTER}) {
            const char *t = pdesc_format_value_to(pdesc_value_type_t(vt), c.code, tb, sizeof tb);
            EXPECT_STREQ(t, c.type_text) << c.code;
            // The formatter leaves two strings in tb, the type and then the slope after its
            // terminating NUL, so the slope is read just past strlen(t).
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
    // ECHO DELAY counts 5 ms per step on most types (10 is 50ms, 135 is 675ms) but tenths of a
    // second on type 11 (78 is 7.8s). REVERB PREDELAY is whole ms, REVERB DURATION and REVERB
    // DELAY are tenths of a second (25 is 2.5s), and FREQUENCY is whole Hz. Raw words above a
    // maximum still print, e.g. 101 on type 17. Types 0, 33 and -5 give UNDEF names, maxima 0 and
    // empty texts.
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
    // A nonzero return would leave nothing to translate, so ASSERT stops here.
    ASSERT_EQ(i18n_init(wide() ? i18n_pack_32ch : i18n_pack_24ch), 0);
    ASSERT_EQ(i18n_set_locale("zh-cn"), 0);
    // The expected texts are fetched under the same locale the formatter will use.
    const std::string want_type = i18n_get_text("LINKWITZ\n-RILEY"), want_fx = i18n_get_text("REVERB HALL");
    // Code 0x0C formats as the LINKWITZ\n-RILEY type with a 12dB slope, and is read as two strings
    // as in FilterCodes.
    const char *t = pdesc_format_value_to(VALUE_TYPE_HIGH_PASS_FILTER, 0x0C, tb, sizeof tb);
    // Copied into strings before the next format call reuses tb.
    const std::string type = t, slope = t + std::strlen(t) + 1;
    const std::string fx = pdesc_format_value_to(VALUE_TYPE_FX_TYPE, 1, tb, sizeof tb);
    // The locale goes back to en before the checks, which read only the copies, so later tests
    // format in English even when a check here fails.
    i18n_set_locale("en");
    // Without a real translation the equality checks would pass on untranslated text, so the key
    // must differ from its translation.
    EXPECT_NE(want_type, "LINKWITZ\n-RILEY"); // there is a translation
    EXPECT_EQ(type, want_type);
    EXPECT_EQ(slope, "12dB");
    EXPECT_EQ(fx, want_fx);
}

// Probes every value type, including PDESC_VALUE_TYPES just past the table, with words at the ends
// of the range and around bits 14 and 15.
TEST(PdescText, TextsNeverOverrunTheBuffer)
{
    char tb[PDESC_TEXT_SIZE];
    for (int vt = 0; vt <= PDESC_VALUE_TYPES; ++vt)
        for (uint32_t raw : {0u, 1u, 99u, 100u, 0x7FFFu, 0x8000u, 0xC4B0u, 0xFFFFu})
            EXPECT_LT(std::strlen(pdesc_format_value_to(pdesc_value_type_t(vt), uint16_t(raw), tb, sizeof tb)), 24u)
                << vt << " " << raw;
    // Type 9 counts 5 ms per step, so 0xFFFF gives 65535 * 5 = 327675 ms, which must still fit in
    // tb.
    EXPECT_STREQ(pdesc_fx_param1_text_to(9, 0xFFFF, tb, sizeof tb), "327675ms");
}

// ---- step tables and slider positions ----

TEST(PdescTables, StepTablesAsTabled)
{
    // count is the number of points, and first and last are the values at the two ends.
    struct table_case_t {
        int vt, count;
        float first, last;
    };
    // INPUT_GAIN steps 0..63 in 64 whole-dB points. COMP_THRESHOLD covers -80..0 in 161 points,
    // and EQ_GAIN -12..12 in 241. The two frequency tables with 237 points start at the high-pass
    // and low-pass OFF values.
    const table_case_t cases[] = {
        {VALUE_TYPE_INPUT_GAIN, 64, 0, 63},
        {VALUE_TYPE_COMP_THRESHOLD, 161, -80, 0},
        {VALUE_TYPE_COMP_RATIO, 41, 1, 60},
        {VALUE_TYPE_FADER_LEVEL, 61, -120, 10},
        {VALUE_TYPE_SEND_LEVEL, 49, -120, 0},
        {VALUE_TYPE_HIGH_PASS_FREQ, 237, 19.6f, 20000},
        {VALUE_TYPE_LOW_PASS_FREQ, 237, 19.7f, 20600},
        {VALUE_TYPE_EQ_FREQ, 236, 19.7f, 20000},
        {VALUE_TYPE_EQ2_FREQ, 236, 19.7f, 20000},
        {VALUE_TYPE_EQ_GAIN, 241, -12, 12},
        {VALUE_TYPE_EQ2_GAIN, 241, -12, 12},
        {VALUE_TYPE_EQ_Q, 67, 0.6f, 28.076f},
        {VALUE_TYPE_EQ2_Q, 67, 0.6f, 28.076f},
    };
    for (const auto &c : cases) {
        const float *p = nullptr;
        // ASSERT, since a wrong count would make p[c.count - 1] read past the real table.
        ASSERT_EQ(pdesc_step_table(pdesc_value_type_t(c.vt), &p), c.count) << c.vt;
        EXPECT_FLOAT_EQ(p[0], c.first) << c.vt;
        EXPECT_FLOAT_EQ(p[c.count - 1], c.last) << c.vt;
    }
    for (int vt : {VALUE_TYPE_RAW, VALUE_TYPE_SWITCH, VALUE_TYPE_PAN, VALUE_TYPE_INPUT_DELAY, VALUE_TYPE_GATE_THRESHOLD,
                   VALUE_TYPE_GATE_DECAY, VALUE_TYPE_COMP_ATTACK, VALUE_TYPE_COMP_GAIN, VALUE_TYPE_HIGH_PASS_FILTER,
                   VALUE_TYPE_FX_TYPE, VALUE_TYPE_FX_PARAM1, VALUE_TYPE_PERCENT, VALUE_TYPE_LAMP_BRIGHTNESS}) {
        // Seeded with a non-null pointer so the check below proves the function writes nullptr.
        const float *p = reinterpret_cast<const float *>(1);
        EXPECT_EQ(pdesc_step_table(pdesc_value_type_t(vt), &p), 0) << vt;
        EXPECT_EQ(p, nullptr) << vt;
    }
    const float *f;
    pdesc_step_table(VALUE_TYPE_HIGH_PASS_FREQ, &f);
    // 20 x 1.03^k: tenths below 100 Hz, whole Hz above
    const float freq_points[][2] = {{2, 20},   {3, 20.6f}, {4, 21.2f},   {56, 98.7f},
                                    {57, 102}, {58, 105},  {235, 19593}, {236, 20000}};
    // Index 2 is 20 Hz and index 3 is 20 * 1.03 = 20.6. Index 56 is still in tenths (98.7), and
    // index 57 is the first whole-Hz point (102). The last point, index 236, is 20000.
    for (const auto &fp : freq_points) EXPECT_FLOAT_EQ(f[int(fp[0])], fp[1]) << fp[0];
    const float *q;
    pdesc_step_table(VALUE_TYPE_EQ_Q, &q);
    // EQ_Q points rise from 0.6 through 0.636 at index 1 to exactly 1.0 at index 9.
    const float q_points[][2] = {{1, 0.636f}, {2, 0.674f}, {8, 0.956f}, {9, 1.0f}, {10, 1.075f}};
    for (const auto &qp : q_points) EXPECT_FLOAT_EQ(q[int(qp[0])], qp[1]) << qp[0];
    const float *fader;
    pdesc_step_table(VALUE_TYPE_FADER_LEVEL, &fader);
    // Index 8 is -48.3 dB, the value ValueToRaw turns into 717, and index 48 is 0 dB.
    EXPECT_FLOAT_EQ(fader[8], -48.3f);
    EXPECT_FLOAT_EQ(fader[48], 0.0f);
    EXPECT_FLOAT_EQ(fader[49], 0.7f);
    int n = 0;
    // The tenths table holds 0.0..10.0 in 0.1 steps, 101 points, with index i being i / 10.
    const float *tenths = pdesc_tenths_table(&n);
    EXPECT_EQ(n, 101);
    EXPECT_FLOAT_EQ(tenths[0], 0);
    EXPECT_FLOAT_EQ(tenths[37], 3.7f);
    EXPECT_FLOAT_EQ(tenths[100], 10);
}

// pdesc_step_index returns the index of the nearest table point, taking the higher one on a tie,
// clamped to the ends. Types without a table give -1.
TEST(PdescTables, NearestPointTieGoesUp)
{
    struct nearest_case_t {
        int vt;
        double value;
        int index;
    };
    // -115.1 goes to 0 and -114.9 to 1, so -115 is the midpoint between fader[0] = -120 and
    // fader[1], which puts fader[1] at -110; -115 itself goes up to 1. COMP_THRESHOLD -0.25 is
    // halfway between -0.5 and 0 and goes to 160. Values past either end clamp: -1000 gives 0, 50
    // dB gives 60, and 25000 Hz gives 235.
    const nearest_case_t cases[] = {
        {VALUE_TYPE_FADER_LEVEL, -1000, 0},     {VALUE_TYPE_FADER_LEVEL, -120, 0},
        {VALUE_TYPE_FADER_LEVEL, -48.3f, 8},    {VALUE_TYPE_FADER_LEVEL, 50, 60},
        {VALUE_TYPE_FADER_LEVEL, -115.1, 0},    {VALUE_TYPE_FADER_LEVEL, -114.9, 1},
        {VALUE_TYPE_FADER_LEVEL, -115, 1},      {VALUE_TYPE_COMP_THRESHOLD, -0.25, 160},
        {VALUE_TYPE_COMP_THRESHOLD, -0.3, 159}, {VALUE_TYPE_COMP_THRESHOLD, -80.5, 0},
        {VALUE_TYPE_EQ_GAIN, 0.04, 120},        {VALUE_TYPE_EQ_GAIN, 0.06, 121},
        {VALUE_TYPE_INPUT_GAIN, 7, 7},          {VALUE_TYPE_EQ_FREQ, 19.0, 0},
        {VALUE_TYPE_EQ_FREQ, 25000, 235},       {VALUE_TYPE_COMP_RATIO, 100, 40},
        {VALUE_TYPE_SWITCH, 0.5, -1},           {VALUE_TYPE_RAW, 3, -1},
    };
    for (const auto &c : cases) EXPECT_EQ(pdesc_step_index(pdesc_value_type_t(c.vt), c.value), c.index) << c.vt << " " << c.value;
}

// pdesc_value_to_percent turns a raw word into a whole per cent 0..100, and pdesc_percent_to_value
// turns a fraction 0..1 back into a raw word.
TEST(PdescTables, SliderPositions)
{
    struct pct_case_t {
        int vt;
        uint16_t raw;
        int pct;
    };
    // FADER_LEVEL 1200 is 0 dB, point 48 of the 61-point fader table, and 48 / 60 is 80 per cent;
    // flag bits do not move it. GATE_DECAY 16 is octave index 4 of 0..5, so 80. INPUT_GAIN 30 over
    // 0..60 is 50, and GATE_THRESHOLD raw 0 (0 dB) is the top. Raw words out of range clamp:
    // PERCENT 101 gives 100 and COMP_RATIO 6000 gives 100.
    const pct_case_t to_pct[] = {
        {VALUE_TYPE_FADER_LEVEL, 0, 0},
        {VALUE_TYPE_FADER_LEVEL, 1300, 100},
        {VALUE_TYPE_FADER_LEVEL, 1200, 80},
        {VALUE_TYPE_FADER_LEVEL, 0x8000 | 1200, 80},
        {VALUE_TYPE_SEND_LEVEL, 1200, 100},
        {VALUE_TYPE_SEND_LEVEL, 0, 0},
        {VALUE_TYPE_PAN, 100, 50},
        {VALUE_TYPE_PAN, 0, 0},
        {VALUE_TYPE_PAN, 200, 100},
        {VALUE_TYPE_GATE_THRESHOLD, 40, 50},
        {VALUE_TYPE_GATE_THRESHOLD, 0, 100},
        {VALUE_TYPE_GATE_THRESHOLD, 80, 0},
        {VALUE_TYPE_SWITCH, 1, 100},
        {VALUE_TYPE_EQ_FREQ, 0x80C5, 0},
        {VALUE_TYPE_EQ_FREQ, 20000, 100},
        {VALUE_TYPE_EQ_GAIN, 500, 50},
        {VALUE_TYPE_GATE_DECAY, 16, 80},
        {VALUE_TYPE_GATE_DECAY, 2, 0},
        {VALUE_TYPE_INPUT_GAIN, 30, 50},
        {VALUE_TYPE_GATE_ATTACK, 3, 0},
        {VALUE_TYPE_GATE_ATTACK, 200, 100},
        {VALUE_TYPE_PERCENT, 101, 100},
        {VALUE_TYPE_GATE_THRESHOLD, 200, 0},
        {VALUE_TYPE_COMP_RATIO, 6000, 100},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8320, 0},
        {VALUE_TYPE_COMP_THRESHOLD, 0, 100},
    };
    for (const auto &c : to_pct)
        EXPECT_EQ(pdesc_value_to_percent(pdesc_value_type_t(c.vt), c.raw), c.pct) << c.vt << " " << c.raw;
    const pct_case_t to_raw[] = {
        // pct holds the fraction in per cent
        {VALUE_TYPE_FADER_LEVEL, 1300, 100}, {VALUE_TYPE_FADER_LEVEL, 0, 0},     {VALUE_TYPE_SEND_LEVEL, 967, 50},
        {VALUE_TYPE_EQ_GAIN, 500, 50},       {VALUE_TYPE_GATE_THRESHOLD, 0, 50}, {VALUE_TYPE_FADER_LEVEL, 1300, 150},
        {VALUE_TYPE_FADER_LEVEL, 0, -100},   {VALUE_TYPE_COMP_RATIO, 100, 0},    {VALUE_TYPE_COMP_THRESHOLD, 0x8320, 0},
        {VALUE_TYPE_EQ_FREQ, 0x80C5, 0},
    };
    // The fraction is pct / 100, so 150 and -100 probe 1.5 and -1.0, which clamp to the fader's
    // ends, 1300 and 0.
    for (const auto &c : to_raw)
        EXPECT_EQ(pdesc_percent_to_value(pdesc_value_type_t(c.vt), c.pct / 100.0), c.raw) << c.vt << " " << c.pct;
}

} // namespace
