// Where each numbering puts its strips' ids, and the id map over it,
// readable at compile time (the descriptor table and the default image are
// built from it).
#pragma once

#include "protocol/edition.h"
#include "protocol/pdesc.h"

// The 24-channel numbering is its own reference: one run maps kinds 0..255 onto themselves, so
// both kind conversions return their input unchanged.
inline constexpr pdesc_kind_run_t pdesc_kind_runs_24[] = {{0, 255, 0, 255}};

// Each entry maps a run of 24-channel kinds to its place here. The 24-channel kind 27 becomes 37
// (+10), 62 becomes 72, 171 becomes 181, and 185..237 move by +18. For example, 211 becomes 229,
// which is fx_type_kind, and 234 becomes 252, which is kind_fader. The send runs grow: 13..20 (8
// kinds) becomes 13..28 (16 kinds).
inline constexpr pdesc_kind_run_t pdesc_kind_runs_32[] = {
    {0, 12, 0, 12},       {13, 20, 13, 28}, // input sends to the AUX buses (and the two dark outputs)
    {21, 22, 29, 30},                       // input sends to main left and right
    {23, 24, 31, 32},                       // input solo words
    {25, 26, 33, 36},                       // input FX sends
    {27, 172, 37, 182},                     // rest of the input, outputs, FX return level and on
    {173, 180, 183, 198},                   // FX return sends to the AUX buses
    {181, 182, 199, 200},                   // FX return sends to main left and right
    {183, 184, 201, 202},                   // FX return solo words
    {185, 237, 203, 255},                   // rest of the FX return, DCAs and groups
};

// An id is base + stride * index + kind, and kind already includes the block's first_kind. So
// output 0's level (kind 62) is 1614 + 62 = 1676, and FX return 1's level (kind 171) is 2728 + 45
// + 171 = 2944. The table pointer is null in this layout.
inline constexpr pdesc_numbering_t pdesc_layout_24 = {
    .name = "id_24ch",
    .count = 3518,
    .invalid_id = 3192,
    .kind_fader = 234,
    .kind_on = 235,
    .kind_solo = 236,
    .fx_type_kind = 211,
    .fx_second_kind = 216,
    .fx_second_base = 3097,
    .input = {.base = 64, .stride = 62, .count = 26, .first_kind = 0, .last_kind = 61},
    .fx = {.base = 2728, .stride = 45, .count = 2, .first_kind = 171, .last_kind = 215},
    .output = {.base = 1614, .stride = 109, .count = 10, .first_kind = 62, .last_kind = 170},
    .dca = {.base = 2802, .stride = 9, .count = 4, .first_kind = 217, .last_kind = 225},
    .mute = {.base = 2831, .stride = 5, .count = 4, .first_kind = 226, .last_kind = 230},
    .phantom = {.base = 2847, .stride = 3, .count = 4, .first_kind = 231, .last_kind = 233},
    .fx_rest = {.base = 0, .stride = 0, .count = 0, .first_kind = 0, .last_kind = 0},
    .fx_rest_extra_kind = 0,
    .virtual_fader = {12, 171, 62, 218},
    .virtual_on = {10, 172, 64, 219},
    .virtual_solo = {23, 183, 74, 220},
    .eq_first = {42, 83, 191},
    .eq_last = {57, 110, 210},
    .eq2_first = 111,
    .eq2_last = 170,
    .monitor_id = 2767,
    .trim_main_id = 3179,
    .trim_monitor_id = 3180,
    .main_left_fader_id = 2548,
    .main_right_fader_id = 2657,
    .kind_runs = pdesc_kind_runs_24,
    .kind_run_count = 1,
    .screen =
        {
            .in_aux_send_kind = 13,
            .in_main_send_kind = 21,
            .in_fx_send_kind = 25,
            .fx_aux_send_kind = 173,
            .fx_main_send_kind = 181,
            .out_solo_right_kind = 75,
            .rta_id = 3175,
            .rta_colour_id = 3176,
            .stereo_mode_first = 3091,
            .stereo_mode_last = 3096,
            .colour_first = 3110,
            .colour_last = 3173,
            .colour_extra_id = 3174,
            .patch_in_id = 2863,
            .patch_out_id = 2889,
            .record_source_id = 2783,
            .record_dest_id = 2799,
            .record_in_level_id = 2815,
            .record_play_level_id = 2831,
            .record_play_switch_id = 2847,
            .record_tracks = 16,
            .signal_on_id = 2769,
            .signal_type_id = 2770,
            .signal_freq_id = 2771,
            .signal_volume_id = 2772,
            .signal_aux_first_id = 2773,
            .signal_left_id = 2781,
            .signal_right_id = 2782,
            .fx_type_block_ids = {3194, 3355, 0, 0},
        },
    .table = nullptr,
};

// Phantom groups 4 and 5 of this numbering would land on the link and
// send-mode words; the program uses four phantom groups, so only those
// have descriptors.
inline constexpr pdesc_numbering_t pdesc_layout_32 = {
    .name = "id_32ch",
    .count = 5863,
    .invalid_id = 5215,
    .kind_fader = 252,
    .kind_on = 253,
    .kind_solo = 254,
    .fx_type_kind = 229,
    .fx_second_kind = 234,
    .fx_second_base = 5116,
    .input = {.base = 63, .stride = 72, .count = 34, .first_kind = 0, .last_kind = 71},
    .fx = {.base = 4692, .stride = 22, .count = 4, .first_kind = 181, .last_kind = 202},
    .output = {.base = 2818, .stride = 109, .count = 18, .first_kind = 72, .last_kind = 180},
    .dca = {.base = 4756, .stride = 9, .count = 8, .first_kind = 235, .last_kind = 243},
    .mute = {.base = 4820, .stride = 5, .count = 6, .first_kind = 244, .last_kind = 248},
    .phantom = {.base = 4846, .stride = 3, .count = 4, .first_kind = 249, .last_kind = 251},
    .fx_rest = {.base = 2524, .stride = 31, .count = 4, .first_kind = 203, .last_kind = 233},
    .fx_rest_extra_kind = 235,
    .virtual_fader = {12, 181, 72, 236},
    .virtual_on = {10, 182, 74, 237},
    .virtual_solo = {31, 201, 84, 238},
    .eq_first = {52, 93, 209},
    .eq_last = {67, 120, 228},
    .eq2_first = 121,
    .eq2_last = 180,
    .monitor_id = 4853,
    .trim_main_id = 5202,
    .trim_monitor_id = 5203,
    .main_left_fader_id = 4634,
    .main_right_fader_id = 4743,
    .kind_runs = pdesc_kind_runs_32,
    .kind_run_count = sizeof pdesc_kind_runs_32 / sizeof pdesc_kind_runs_32[0],
    .screen =
        {
            .in_aux_send_kind = 13,
            .in_main_send_kind = 29,
            .in_fx_send_kind = 33,
            .fx_aux_send_kind = 183,
            .fx_main_send_kind = 199,
            .out_solo_right_kind = 85,
            .rta_id = 5196,
            .rta_colour_id = 5197,
            .stereo_mode_first = 5110,
            .stereo_mode_last = 5115,
            .colour_first = 5131,
            .colour_last = 5194,
            .colour_extra_id = 5195,
            .patch_in_id = 2693,
            .patch_out_id = 4855,
            .record_source_id = 2533,
            .record_dest_id = 2565,
            .record_in_level_id = 2597,
            .record_play_level_id = 2629,
            .record_play_switch_id = 2661,
            .record_tracks = 32,
            .signal_on_id = 2511,
            .signal_type_id = 2512,
            .signal_freq_id = 2513,
            .signal_volume_id = 2514,
            .signal_aux_first_id = 2515,
            .signal_left_id = 2531,
            .signal_right_id = 2532,
            .fx_type_block_ids = {5217, 5378, 5539, 5700},
        },
    .table = nullptr,
};

// The layout of an edition's numbering.
constexpr const pdesc_numbering_t &pdesc_layout_for(edition_numbering_t id)
{
    // Both layouts are constexpr objects, so the returned reference can be used in constant
    // expressions.
    return edition_is_32ch(id) ? pdesc_layout_32 : pdesc_layout_24;
}

// Where a run of 24-channel kinds lies in n: a whole run as it grew, part
// of one moved with it.
constexpr pdesc_kind_run_t pdesc_kind_run_in(const pdesc_numbering_t &n, int first, int last)
{
    // The first run that covers the whole requested range wins.
    for (int i = 0; i < n.kind_run_count; ++i) {
        const pdesc_kind_run_t &r = n.kind_runs[i];
        if (first < r.first || last > r.last) continue;
        // Asking for a whole run returns it with its grown length. In id_32ch, 13..20 yields
        // 13..28, so callers iterating the sends reach the extra buses.
        if (first == r.first && last == r.last) return r;
        // Part of a run is shifted by the run's offset but not lengthened. In id_32ch, 27..27
        // yields 37..37, and 14..14 yields 14.
        return {uint8_t(first), uint8_t(last), uint8_t(r.first_here + first - r.first), uint8_t(r.first_here + last - r.first)};
    }
    // A range that no single run covers, such as 20..21 in id_32ch (which spans two runs), is
    // returned unmapped.
    return {uint8_t(first), uint8_t(last), uint8_t(first), uint8_t(last)};
}

// A one-kind lookup always takes the partial-run path (or an identical whole run), so the result
// is the kind's shifted position. For example, 216 gives 234 in id_32ch.
constexpr int pdesc_kind_from_24_in(const pdesc_numbering_t &n, int kind24)
{
    return pdesc_kind_run_in(n, kind24, kind24).first_here;
}

// The reverse lookup finds the first run whose target range holds the kind and measures from that
// run's first_here. In id_32ch, kind 37 gives 27 and kind 203 gives 185. A kind outside every run
// comes back unchanged.
constexpr int pdesc_kind_to_24_in(const pdesc_numbering_t &n, int kind)
{
    for (int i = 0; i < n.kind_run_count; ++i) {
        const pdesc_kind_run_t &r = n.kind_runs[i];
        if (kind >= r.first_here && kind <= r.last_here) return r.first + kind - r.first_here;
    }
    return kind;
}

// Virtual kinds are replaced only for strip types 1..4, since the virtual tables have four entries
// indexed by type - 1. In id_24ch, output 2 with kind_fader becomes kind 62, so the id is 1614 +
// 218 + 62 = 1894.
constexpr uint16_t pdesc_id_of(const pdesc_numbering_t &n, int type, int index, int kind)
{
    if (type >= STRIP_INPUT && type <= STRIP_DCA) {
        if (kind == n.kind_fader)
            kind = n.virtual_fader[type - 1];
        else if (kind == n.kind_on)
            kind = n.virtual_on[type - 1];
        else if (kind == n.kind_solo)
            kind = n.virtual_solo[type - 1];
    }
    // The id is not checked against the block's count or kind range. The arithmetic wraps at 16
    // bits, so the caller must pass an index below count and a kind inside the block.
    auto at = [&](const pdesc_block_t &b) { return uint16_t(b.base + b.stride * index + kind); };
    switch (type) {
    case STRIP_INPUT:
        return at(n.input);
    case STRIP_OUTPUT:
        return at(n.output);
    case STRIP_DCA:
        return at(n.dca);
    case STRIP_MUTE_GROUP:
        return at(n.mute);
    case STRIP_PHANTOM_GROUP:
        return at(n.phantom);
    case STRIP_FX:
        // An FX return's kinds are spread over up to three places. In id_32ch, return 1's level
        // (kind 181) is 4692 + 22 + 181 = 4895. Its second word (kind 234) is 5116 + 1 = 5117.
        if (kind >= n.fx.first_kind && kind <= n.fx.last_kind) return at(n.fx);
        if (kind == n.fx_second_kind) return uint16_t(n.fx_second_base + index);
        // Only id_32ch has fx_rest. There, kinds 203..233 and kind 235 land at 2524 + 31 * index +
        // kind; return 1's type (kind 229) is 2784. In id_24ch the count is 0, so this test is
        // skipped and kind 211 is found in the fx block.
        if (n.fx_rest.count && ((kind >= n.fx_rest.first_kind && kind <= n.fx_rest.last_kind) || kind == n.fx_rest_extra_kind))
            return at(n.fx_rest);
        // An FX kind in none of the three places maps to the numbering's invalid id rather than to
        // a neighbouring strip's word.
        return n.invalid_id;
    default:
        // STRIP_NONE and any type above STRIP_PHANTOM_GROUP also give invalid_id.
        return n.invalid_id;
    }
}
