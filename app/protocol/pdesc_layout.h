// Where each numbering puts its strips' ids, and the id map over it,
// readable at compile time (the descriptor table and the default image are
// built from it).
#pragma once

#include "protocol/pdesc.h"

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
    .table = nullptr,
};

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
        if (kind >= n.fx.first_kind && kind <= n.fx.last_kind) return at(n.fx);
        if (kind == n.fx_second_kind) return uint16_t(n.fx_second_base + index);
        if (n.fx_rest.count && ((kind >= n.fx_rest.first_kind && kind <= n.fx_rest.last_kind) || kind == n.fx_rest_extra_kind))
            return at(n.fx_rest);
        return n.invalid_id;
    default:
        return n.invalid_id;
    }
}
