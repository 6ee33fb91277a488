// Where each numbering puts its strips' ids, and the id map over it,
// readable at compile time (the descriptor table and the default image are
// built from it).
#pragma once

#include "protocol/pdesc.h"

inline constexpr pdesc_numbering_t pdesc_layout_24 = {
    "id_24ch",
    3518,
    3192,
    234,
    235,
    236,
    211,
    216,
    3097,
    /* input   */ {64, 62, 26, 0, 61},
    /* fx      */ {2728, 45, 2, 171, 215},
    /* output  */ {1614, 109, 10, 62, 170},
    /* dca     */ {2802, 9, 4, 217, 225},
    /* mute    */ {2831, 5, 4, 226, 230},
    /* phantom */ {2847, 3, 4, 231, 233},
    /* fx_rest */ {0, 0, 0, 0, 0},
    0,
    {12, 171, 62, 218},
    {10, 172, 64, 219},
    {23, 183, 74, 220},
    {42, 83, 191},
    {57, 110, 210},
    111,
    170,
    2767,
    3179,
    3180,
    2548,
    2657,
    nullptr,
};

// Phantom groups 4 and 5 of this numbering would land on the link and
// send-mode words; the program uses four phantom groups, so only those
// have descriptors.
inline constexpr pdesc_numbering_t pdesc_layout_32 = {
    "id_32ch",
    5863,
    5215,
    252,
    253,
    254,
    229,
    234,
    5116,
    /* input   */ {63, 72, 34, 0, 71},
    /* fx      */ {4692, 22, 4, 181, 202},
    /* output  */ {2818, 109, 18, 72, 180},
    /* dca     */ {4756, 9, 8, 235, 243},
    /* mute    */ {4820, 5, 6, 244, 248},
    /* phantom */ {4846, 3, 4, 249, 251},
    /* fx_rest */ {2524, 31, 4, 203, 233},
    235,
    {12, 181, 72, 236},
    {10, 182, 74, 237},
    {31, 201, 84, 238},
    {52, 93, 209},
    {67, 120, 228},
    121,
    180,
    4853,
    5202,
    5203,
    4634,
    4743,
    nullptr,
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
