// The strip tables of the five editions: constant and readable at
// compile time (the default image is built from them).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "protocol/edition.h" // edition_numbering_t
#include "protocol/pdesc.h"   // strip_type_t

// One layer slot: the strip's type and its index within that type.
struct strip_ref_t {
    uint8_t type; // strip_type_t
    uint8_t index;
    uint8_t hidden; // no edition hides a strip
};

using strip_pos_t = uint8_t;

// A named fader layer over a constant array of refs; layer() fills count from the array length.
struct strip_layer_t {
    const char *name;
    const strip_ref_t *entries;
    uint8_t count;
};

// What the two numberings' families share.
struct strip_family_t {
    uint8_t inputs, fx, outputs, aux, main_left, main_right, dcas;
    // The base fields are the flat positions where fx, outputs and DCAs start, and positions is
    // their total. family_24 has 26 inputs, 2 fx from 26, 10 outputs from 28 and 4 DCAs from 38:
    // 42 in all.
    uint8_t base_fx, base_output, base_dca, positions;
    // family_32's 14..15 leaves outputs 14 and 15, just before the mains at 16 and 17, without a
    // strip.
    uint8_t dark_output_first, dark_output_last; // outputs without a strip (first > last: none)
    uint8_t mute_groups, phantom_groups, phantom_inputs;
    uint8_t layer_max;
    bool last_layer_on_surface;
    // Each word holds one link bit per index pair, at bit index/2.
    uint16_t link_input_id, link_aux_id;
    uint16_t select_ids[2]; // 0 = unused
    uint8_t select_output_base;
    // Meter word bases: strip_meter_param adds index/2 for inputs and outputs and index for fx.
    uint16_t meter_input, meter_input2, meter_input3, meter_fx, meter_output;
    // Kinds passed to pdesc_param_id to find each set's first membership word.
    uint8_t dca_member_kind, mute_member_kind, phantom_member_kind;
    edition_numbering_t numbering;
};

// Only inputs form pairs, and a pair covers left and left + 1.
struct strip_pair_t {
    uint8_t left;       // input index of the left half
    uint16_t mode_word; // first of its two stereo send-mode words
};

// One edition's strips.
struct strip_layout_t {
    const char *edition; // model name
    const strip_family_t *family;
    // Inclusive; first greater than last means no dark inputs.
    uint8_t dark_input_first, dark_input_last; // inputs without a strip
    // Reported as the visible input count.
    uint8_t mono_inputs;
    const strip_pair_t *pairs;
    uint8_t pair_count;
    const strip_layer_t *layers;
    uint8_t layer_count;
};

namespace strip_tables {

// Used by the three smaller editions; positions 42 = 26 + 2 + 10 + 4.
inline constexpr strip_family_t family_24 = {
    .inputs = 26,
    .fx = 2,
    .outputs = 10,
    .aux = 8,
    .main_left = 8,
    .main_right = 9,
    .dcas = 4,
    .base_fx = 26,
    .base_output = 28,
    .base_dca = 38,
    .positions = 42,
    .dark_output_first = 1,
    .dark_output_last = 0,
    .mute_groups = 4,
    .phantom_groups = 4,
    .phantom_inputs = 32,
    .layer_max = 8,
    .last_layer_on_surface = false,
    .link_input_id = 3055,
    .link_aux_id = 3056,
    .select_ids = {58, 0},
    .select_output_base = 27,
    .meter_input = 2,
    .meter_input2 = 15,
    .meter_input3 = 28,
    .meter_fx = 41,
    .meter_output = 43,
    .dca_member_kind = 221,
    .mute_member_kind = 227,
    .phantom_member_kind = 232,
    .numbering = NUMBERING_ID_24CH,
};

// Used by VX32-KTR and NEXOR32; positions 64 = 34 + 4 + 18 + 8, with DCAs from 38 + 18 = 56.
inline constexpr strip_family_t family_32 = {
    .inputs = 34,
    .fx = 4,
    .outputs = 18,
    .aux = 14,
    .main_left = 16,
    .main_right = 17,
    .dcas = 8,
    .base_fx = 34,
    .base_output = 38,
    .base_dca = 56,
    .positions = 64,
    .dark_output_first = 14,
    .dark_output_last = 15,
    .mute_groups = 6,
    .phantom_groups = 4,
    .phantom_inputs = 32,
    .layer_max = 14,
    .last_layer_on_surface = true,
    .link_input_id = 5108,
    .link_aux_id = 5109,
    .select_ids = {57, 2884},
    .select_output_base = 35,
    .meter_input = 2,
    .meter_input2 = 19,
    .meter_input3 = 36,
    .meter_fx = 2864,
    .meter_output = 2854,
    .dca_member_kind = 239,
    .mute_member_kind = 245,
    .phantom_member_kind = 250,
    .numbering = NUMBERING_ID_32CH,
};

// Ref builders; hidden is always 0.
constexpr strip_ref_t IN(int i) { return {.type = STRIP_INPUT, .index = uint8_t(i), .hidden = 0}; }
constexpr strip_ref_t FX(int i) { return {.type = STRIP_FX, .index = uint8_t(i), .hidden = 0}; }
constexpr strip_ref_t OUT(int i) { return {.type = STRIP_OUTPUT, .index = uint8_t(i), .hidden = 0}; }
constexpr strip_ref_t DCA(int i) { return {.type = STRIP_DCA, .index = uint8_t(i), .hidden = 0}; }

inline constexpr strip_ref_t in_0_7[] = {IN(0), IN(1), IN(2), IN(3), IN(4), IN(5), IN(6), IN(7)};
inline constexpr strip_ref_t in_8_15[] = {IN(8), IN(9), IN(10), IN(11), IN(12), IN(13), IN(14), IN(15)};
inline constexpr strip_ref_t in_16_23[] = {IN(16), IN(17), IN(18), IN(19), IN(20), IN(21), IN(22), IN(23)};
// Lists only the left halves of pairs 16 and 18, so inputs 17 and 19 belong to no layer.
inline constexpr strip_ref_t st_fx_20[] = {IN(16), IN(18), FX(0), FX(1), IN(24)};
// Input 24 is the only pair's left half, so it is named DIGI.
inline constexpr strip_ref_t digi_fx_24[] = {IN(24), FX(0), FX(1)};
inline constexpr strip_ref_t aux_0_7[] = {OUT(0), OUT(1), OUT(2), OUT(3), OUT(4), OUT(5), OUT(6), OUT(7)};
inline constexpr strip_ref_t dca_0_3[] = {DCA(0), DCA(1), DCA(2), DCA(3)};

inline constexpr strip_ref_t in_0_13[] = {IN(0), IN(1), IN(2), IN(3),  IN(4),  IN(5),  IN(6),
                                          IN(7), IN(8), IN(9), IN(10), IN(11), IN(12), IN(13)};
inline constexpr strip_ref_t in_14_27[] = {IN(14), IN(15), IN(16), IN(17), IN(18), IN(19), IN(20),
                                           IN(21), IN(22), IN(23), IN(24), IN(25), IN(26), IN(27)};
// Lists left halves 28 and 30; 32, the last pair's left, is named DIGI.
inline constexpr strip_ref_t st_fx_32[] = {IN(28), IN(30), FX(0), FX(1), FX(2), FX(3), IN(32)};
// Lists both halves of inputs 28-31, which NEXOR32 does not pair.
inline constexpr strip_ref_t ch29_fx[] = {IN(28), IN(29), IN(30), IN(31), FX(0), FX(1), FX(2), FX(3), IN(32)};
inline constexpr strip_ref_t aux_0_13[] = {OUT(0), OUT(1), OUT(2), OUT(3),  OUT(4),  OUT(5),  OUT(6),
                                           OUT(7), OUT(8), OUT(9), OUT(10), OUT(11), OUT(12), OUT(13)};
inline constexpr strip_ref_t dca_0_7[] = {DCA(0), DCA(1), DCA(2), DCA(3), DCA(4), DCA(5), DCA(6), DCA(7)};

// count is the array length cast to uint8_t.
template <size_t N> constexpr strip_layer_t layer(const char *name, const strip_ref_t (&e)[N])
{
    return {.name = name, .entries = e, .count = uint8_t(N)};
}

// SELVAN20E has no third channel layer; its pairs and fx appear through ST-FX, and inputs 20-23
// are dark.
inline constexpr strip_layer_t layers_selvan20e[] = {layer("CH1-8", in_0_7), layer("CH9-16", in_8_15), layer("ST-FX", st_fx_20),
                                                     layer("AUX1-8", aux_0_7), layer("DCA1-4", dca_0_3)};
inline constexpr strip_layer_t layers_nexor16e[] = {layer("CH1-8", in_0_7), layer("CH9-16", in_8_15),
                                                    layer("DIGI-FX", digi_fx_24), layer("AUX1-8", aux_0_7),
                                                    layer("DCA1-4", dca_0_3)};
// Only NEXOR24E adds a third channel layer, inputs 16-23, which NEXOR16E marks dark.
inline constexpr strip_layer_t layers_nexor24e[] = {layer("CH1-8", in_0_7),     layer("CH9-16", in_8_15),
                                                    layer("CH17-24", in_16_23), layer("DIGI-FX", digi_fx_24),
                                                    layer("AUX1-8", aux_0_7),   layer("DCA1-4", dca_0_3)};
inline constexpr strip_layer_t layers_vx32[] = {layer("CH1-14", in_0_13), layer("CH15-28", in_14_27), layer("ST-FX", st_fx_32),
                                                layer("AUX1-14", aux_0_13), layer("DCA1-8", dca_0_7)};
inline constexpr strip_layer_t layers_nexor32[] = {layer("CH1-14", in_0_13), layer("CH15-28", in_14_27),
                                                   layer("CH29-FX", ch29_fx), layer("AUX1-14", aux_0_13),
                                                   layer("DCA1-8", dca_0_7)};

// Each pair owns two mode words, hence the steps of two; 24, the last pair, is named DIGI.
inline constexpr strip_pair_t pairs_selvan20e[] = {
    {.left = 16, .mode_word = 3091}, {.left = 18, .mode_word = 3093}, {.left = 24, .mode_word = 3095}};
// Used by NEXOR16E and NEXOR24E, with the same first mode word as SELVAN20E's first pair.
inline constexpr strip_pair_t pairs_digi_24[] = {{.left = 24, .mode_word = 3091}};
inline constexpr strip_pair_t pairs_vx32[] = {
    {.left = 28, .mode_word = 5110}, {.left = 30, .mode_word = 5112}, {.left = 32, .mode_word = 5114}};
// Only input 32 pairs here, using the mode words VX32-KTR gives its first pair.
inline constexpr strip_pair_t pairs_nexor32[] = {{.left = 32, .mode_word = 5110}};

// Takes pair and layer counts from the array lengths. Dark arguments are inclusive: SELVAN20E
// passes 20..23, NEXOR16E 16..23, and 1, 0 marks none.
template <size_t P, size_t L>
constexpr strip_layout_t edition(const char *name, const strip_family_t &f, int dark_first, int dark_last, int mono,
                                 const strip_pair_t (&pairs)[P], const strip_layer_t (&layers)[L])
{
    return {.edition = name,
            .family = &f,
            .dark_input_first = uint8_t(dark_first),
            .dark_input_last = uint8_t(dark_last),
            .mono_inputs = uint8_t(mono),
            .pairs = pairs,
            .pair_count = uint8_t(P),
            .layers = layers,
            .layer_count = uint8_t(L)};
}

// Every edition's strips, each under its model name.
inline constexpr strip_layout_t strip_layouts_named[] = {
    edition("SELVAN20E", family_24, 20, 23, 16, pairs_selvan20e, layers_selvan20e),
    edition("NEXOR16E", family_24, 16, 23, 16, pairs_digi_24, layers_nexor16e),
    edition("NEXOR24E", family_24, 1, 0, 24, pairs_digi_24, layers_nexor24e),
    edition("VX32-KTR", family_32, 1, 0, 28, pairs_vx32, layers_vx32),
    edition("NEXOR32", family_32, 1, 0, 32, pairs_nexor32, layers_nexor32),
};
// Checked at compile time by edition_entries_complete; the message requires exactly one layout per
// listed edition.
static_assert(edition_entries_complete(strip_layouts_named, &strip_layout_t::edition),
              "every edition the build lists needs exactly one strip layout");

// The strips of the edition of that model name.
constexpr const strip_layout_t &strips_of(const char *name)
{
    // Finds the index by model name through edition_entry; being constexpr, it can run at compile
    // time.
    return strip_layouts_named[edition_entry(strip_layouts_named, &strip_layout_t::edition, name)];
}

// Every edition's strips, in edition_names order.
inline constexpr std::array<strip_layout_t, EDITION_COUNT> strip_layouts =
    edition_build_order(strip_layouts_named, &strip_layout_t::edition);

} // namespace strip_tables

using strip_tables::strip_layouts;
using strip_tables::strips_of;
