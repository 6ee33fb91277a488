// Strip and fader-layer model over the edition's constant tables.
#include "protocol/strip.h"

#include <algorithm>
#include <cstdio>

#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "base/utf8.h"

namespace {

const strip_layout_t &layout() { return strip_layout(); }
const strip_family_t &fam() { return *strip_layout().family; }

// Only inputs pair. A pair matches its left index and the one after it, so a pair whose left is 24
// is returned for both 24 and 25; the first match in table order wins.
const strip_pair_t *pair_of(const strip_layout_t &l, int type, int index)
{
    if (type != STRIP_INPUT) return nullptr;
    for (int p = 0; p < l.pair_count; ++p)
        if (index == l.pairs[p].left || index == l.pairs[p].left + 1) return &l.pairs[p];
    return nullptr;
}

// Any other type gives 0, which puts every index out of range for it.
int type_count(const strip_family_t &f, int type)
{
    switch (type) {
    case STRIP_INPUT:
        return f.inputs;
    case STRIP_FX:
        return f.fx;
    case STRIP_OUTPUT:
        return f.outputs;
    case STRIP_DCA:
        return f.dcas;
    default:
        return 0;
    }
}

// Range check only; unlike exists_in, it does not reject dark strips.
bool valid(int type, int index) { return index >= 0 && index < type_count(fam(), type); }

bool exists_in(const strip_layout_t &l, int type, int index)
{
    const strip_family_t &f = *l.family;
    if (index < 0 || index >= type_count(f, type)) return false;
    // Dark ranges are inclusive. First 1 with last 0 lets every index pass, while SELVAN20E's
    // 20..23 rejects input 21 and accepts 24.
    if (type == STRIP_INPUT) return index < l.dark_input_first || index > l.dark_input_last;
    if (type == STRIP_OUTPUT) return index < f.dark_output_first || index > f.dark_output_last;
    return true;
}

bool word_bit(uint16_t id, int bit) { return (param_get(id) >> bit) & 1; }

// Read-modify-write through the store; the word's other bits keep their values.
void write_bit(uint16_t id, int bit, bool on)
{
    uint16_t w = param_get(id);
    w = on ? uint16_t(w | (1u << bit)) : uint16_t(w & ~(1u << bit));
    param_set(id, w);
}

// Inputs use the input link word and every other type the aux link word; callers pass only inputs
// or outputs.
uint16_t link_word(int type) { return type == STRIP_INPUT ? fam().link_input_id : fam().link_aux_id; }

// Bits a membership set holds: words of its kind run x 16.
int group_bits(int type)
{
    const strip_family_t &f = fam();
    switch (type) {
    case STRIP_DCA:
    case STRIP_MUTE_GROUP:
        return f.positions;
    case STRIP_PHANTOM_GROUP:
        return std::min(f.phantom_inputs, f.inputs); // bits index inputs
    default:
        return 0;
    }
}

// A type without sets gives 0, so group_member and strip_group_bit_set reject every group of it.
int group_count(int type)
{
    const strip_family_t &f = fam();
    switch (type) {
    case STRIP_DCA:
        return f.dcas;
    case STRIP_MUTE_GROUP:
        return f.mute_groups;
    case STRIP_PHANTOM_GROUP:
        return f.phantom_groups;
    default:
        return 0;
    }
}

// Bit pos sits in word pos/16 after the set's first word, at bit pos%16, so pos 37 reads bit 5 of
// the third word. An out-of-range group or pos gives false.
bool group_member(int type, int group, int kind, int pos)
{
    if (group < 0 || group >= group_count(type) || pos < 0 || pos >= group_bits(type)) return false;
    return word_bit(uint16_t(pdesc_param_id(type, group, kind) + pos / 16), pos % 16);
}

bool is_main_output(int index) { return index == fam().main_left || index == fam().main_right; }

// The two solo words of a strip; a DCA has one, the next word is a member set.
int solo_words(int type, int index, uint16_t ids[2])
{
    ids[0] = pdesc_param_id(type, index, pdesc_numbering().kind_solo);
    ids[1] = uint16_t(ids[0] + 1);
    return type == STRIP_DCA ? 1 : 2;
}

// Main outputs: the own side's word is set, the other side's is zeroed
// without telling the views.
template <typename F> bool main_solo(int index, F change)
{
    if (!is_main_output(index)) return false;
    uint16_t ids[2];
    solo_words(STRIP_OUTPUT, index, ids);
    // The left main writes ids[0] and the right main ids[1], as strip_solo_word reports.
    int own = index == fam().main_left ? 0 : 1;
    param_set(ids[own], change(param_get(ids[own])));
    param_set_silent(ids[1 - own], 0);
    return true;
}

const char *name_in(const strip_layout_t &l, int type, int index, bool brief, char *buf, size_t size)
{
    const strip_family_t &f = *l.family;
    // Cleared first so every early exit returns an empty string.
    buf[0] = 0;
    if (index < 0 || index >= type_count(f, type)) return buf;
    switch (type) {
    case STRIP_INPUT: {
        const strip_pair_t *p = pair_of(l, type, index);
        // The left half of the table's last pair is named DIGI. Other left halves get a pair
        // label, so 16 gives CH17/18 (brief 17/18). Right halves and mono inputs get their own
        // number, so 17 gives CH18.
        bool last = p && p == &l.pairs[l.pair_count - 1];
        if (p && index == p->left && last)
            std::snprintf(buf, size, "DIGI");
        else if (p && index == p->left)
            std::snprintf(buf, size, brief ? "%d/%d" : "CH%d/%d", index + 1, index + 2);
        else
            std::snprintf(buf, size, brief ? "%d" : "CH%d", index + 1);
        break;
    }
    case STRIP_FX:
        std::snprintf(buf, size, "FX%d", index + 1);
        break;
    case STRIP_OUTPUT:
        if (index == f.main_left)
            std::snprintf(buf, size, brief ? "L" : "LEFT");
        else if (index == f.main_right)
            std::snprintf(buf, size, brief ? "R" : "RIGHT");
        else
            std::snprintf(buf, size, brief ? "A%d" : "AUX%d", index + 1);
        break;
    case STRIP_DCA:
        std::snprintf(buf, size, brief ? "D%d" : "DCA%d", index + 1);
        break;
    default:
        break;
    }
    return buf;
}

} // namespace

// Every call without an explicit layout reads the build's edition through here.
const strip_layout_t &strip_layout() { return *g_edition.strips; }

// The tables are constant; kept so start-up reads as the other models do.
void strip_model_init() {}

int strip_main_left_index() { return fam().main_left; }
int strip_main_right_index() { return fam().main_right; }

// Inputs start at position 0, and fx, outputs and DCAs start at the family's bases, so family_32
// DCA 2 is 56 + 2 = 58. An unknown type gives 0, the same as input 0.
strip_pos_t strip_position_in(const strip_layout_t &l, int type, int index)
{
    const strip_family_t &f = *l.family;
    switch (type) {
    case STRIP_INPUT:
        return strip_pos_t(index);
    case STRIP_FX:
        return strip_pos_t(index + f.base_fx);
    case STRIP_OUTPUT:
        return strip_pos_t(index + f.base_output);
    case STRIP_DCA:
        return strip_pos_t(index + f.base_dca);
    default:
        return 0;
    }
}

strip_pos_t strip_position(int type, int index) { return strip_position_in(layout(), type, index); }

bool strip_at_position_in(const strip_layout_t &l, int pos, int *type, int *index)
{
    const strip_family_t &f = *l.family;
    // The type is chosen by comparing against the bases from the top: family_24 position 30 is at
    // least base_output 28 but below base_dca 38, so it is output 2.
    int t = pos >= f.base_dca ? STRIP_DCA : pos >= f.base_output ? STRIP_OUTPUT : pos >= f.base_fx ? STRIP_FX : STRIP_INPUT;
    int i = pos - strip_position_in(l, t, 0);
    // Dark strips are not found: family_32 position 52 is output 14, inside its dark range, so
    // both outputs get 0 and the call returns false.
    bool found = pos >= 0 && pos < f.positions && exists_in(l, t, i);
    if (type) *type = found ? t : 0;
    if (index) *index = found ? i : 0;
    return found;
}

bool strip_at_position(int pos, int *type, int *index) { return strip_at_position_in(layout(), pos, type, index); }
bool strip_is_hidden(int, int) { return false; }
bool strip_exists(int type, int index) { return exists_in(layout(), type, index); }

bool strip_layer_entry(int layer, int i, int *type, int *index)
{
    const strip_layout_t &l = layout();
    // Both layer and slot are range-checked; either out-parameter may be null.
    if (layer < 0 || layer >= l.layer_count || i < 0 || i >= l.layers[layer].count) return false;
    const strip_ref_t &r = l.layers[layer].entries[i];
    if (type) *type = r.type;
    if (index) *index = r.index;
    return true;
}

int strip_layer_count() { return layout().layer_count; }

const char *strip_layer_name(int layer) { return layer >= 0 && layer < layout().layer_count ? layout().layers[layer].name : ""; }

// Linear search that returns the first layer listing the position. In SELVAN20E, position 16 is
// found in ST-FX (layer 2), while 17, a right half that no layer lists, gives -1.
int strip_layer_of_position_in(const strip_layout_t &l, int pos)
{
    if (pos < 0 || pos >= l.family->positions) return -1;
    for (int k = 0; k < l.layer_count; ++k)
        for (int i = 0; i < l.layers[k].count; ++i) {
            const strip_ref_t &r = l.layers[k].entries[i];
            if (strip_position_in(l, r.type, r.index) == pos) return k;
        }
    return -1;
}

int strip_layer_of_position(int pos) { return strip_layer_of_position_in(layout(), pos); }
int strip_layer_max_size() { return fam().layer_max; }

bool strip_layer_on_surface(int layer)
{
    int n = layout().layer_count;
    if (layer < 0 || layer >= n) return false;
    // The last layer counts only when the family allows it, so in NEXOR24E (family_24) layer 5 of
    // 6 is off the surface.
    return fam().last_layer_on_surface || layer < n - 1;
}

int strip_visible_input_count() { return layout().mono_inputs; }
int strip_visible_aux_count() { return fam().aux; }
int strip_display_index(int, int index) { return index; }

// ---- stereo ----

bool strip_is_stereo_left(int type, int index)
{
    const strip_pair_t *p = pair_of(layout(), type, index);
    return p && index == p->left;
}

bool strip_is_stereo_right(int type, int index)
{
    const strip_pair_t *p = pair_of(layout(), type, index);
    return p && index == p->left + 1;
}

bool strip_linked(int type, int index)
{
    if ((type != STRIP_INPUT && type != STRIP_OUTPUT) || !valid(type, index)) return false;
    // There is one link bit per index pair, so indexes 6 and 7 both read bit 3.
    return word_bit(link_word(type), index / 2);
}

void strip_link_set(int type, int index, bool on)
{
    if ((type != STRIP_INPUT && type != STRIP_OUTPUT) || !valid(type, index)) return;
    write_bit(link_word(type), index / 2, on);
}

bool strip_input_linked(int index) { return strip_linked(STRIP_INPUT, index); }
void strip_input_link_set(int index, bool on) { strip_link_set(STRIP_INPUT, index, on); }
bool strip_aux_linked(int index) { return strip_linked(STRIP_OUTPUT, index); }
void strip_aux_link_set(int index, bool on) { strip_link_set(STRIP_OUTPUT, index, on); }
// True only for the odd half of a linked pair.
bool strip_is_link_right(int type, int index) { return (index & 1) && strip_linked(type, index); }

int strip_stereo_send_mode(int input, int slot)
{
    const strip_pair_t *p = pair_of(layout(), STRIP_INPUT, input);
    if (!p || slot < 0 || slot > 15) return 0;
    // Sixteen two-bit modes are packed over two words starting at mode_word, eight per word, so
    // slot 11 is bits 6-7 of mode_word + 1. Both halves of a pair resolve to the same words.
    return (param_get(uint16_t(p->mode_word + slot / 8)) >> (2 * (slot % 8))) & 3;
}

void strip_stereo_send_mode_set(int input, int slot, int mode)
{
    const strip_pair_t *p = pair_of(layout(), STRIP_INPUT, input);
    if (!p || slot < 0 || slot > 15) return;
    uint16_t id = uint16_t(p->mode_word + slot / 8);
    int shift = 2 * (slot % 8);
    // Clears the slot's two bits, then ors in mode masked to two bits.
    param_set(id, uint16_t((param_get(id) & ~(3u << shift)) | ((mode & 3u) << shift)));
}

// ---- memberships ----

void strip_group_bit_set(int type, int group, int kind, int pos, bool on, bool follow_link)
{
    if (group < 0 || group >= group_count(type) || pos < 0 || pos >= group_bits(type)) return;
    // Sets the same bit group_member reads.
    write_bit(uint16_t(pdesc_param_id(type, group, kind) + pos / 16), pos % 16, on);
    int t, i;
    // Mirroring runs only when asked and when pos holds an existing strip.
    if (!follow_link || !strip_at_position(pos, &t, &i)) return;
    if ((t != STRIP_INPUT && t != STRIP_OUTPUT) || !word_bit(link_word(t), i / 2)) return;
    // The partner is the other half, found by index ^ 1, so input 5 mirrors to input 4. It is
    // written only when its position falls inside the set's bits.
    int partner = strip_position(t, i ^ 1);
    if (partner < group_bits(type)) write_bit(uint16_t(pdesc_param_id(type, group, kind) + partner / 16), partner % 16, on);
}

bool strip_dca_member(int dca, int pos) { return group_member(STRIP_DCA, dca, fam().dca_member_kind, pos); }
bool strip_mute_group_member(int group, int pos) { return group_member(STRIP_MUTE_GROUP, group, fam().mute_member_kind, pos); }
bool strip_phantom_group_member(int group, int input)
{
    return group_member(STRIP_PHANTOM_GROUP, group, fam().phantom_member_kind, input);
}

void strip_dca_member_set(int dca, int pos, bool on)
{
    strip_group_bit_set(STRIP_DCA, dca, fam().dca_member_kind, pos, on, true);
}
void strip_mute_group_member_set(int group, int pos, bool on)
{
    strip_group_bit_set(STRIP_MUTE_GROUP, group, fam().mute_member_kind, pos, on, true);
}
void strip_phantom_group_member_set(int group, int input, bool on)
{
    strip_group_bit_set(STRIP_PHANTOM_GROUP, group, fam().phantom_member_kind, input, on, true);
}

// ---- selection and solo ----

namespace {
// Inputs count from 1 and outputs from select_output_base, so family_24 output 2 gives 29. A
// result of 0 means the strip cannot be selected.
int select_number(int type, int index)
{
    if (type == STRIP_INPUT && valid(type, index)) return index + 1;
    if (type == STRIP_OUTPUT && valid(type, index)) return fam().select_output_base + index;
    return 0;
}
} // namespace

void strip_select(int type, int index)
{
    int n = select_number(type, index);
    if (!n) return;
    // Writes every nonzero select id; family_24 lists only one.
    for (uint16_t id : fam().select_ids)
        if (id) param_set(id, uint16_t(n));
}

bool strip_is_selected(int type, int index)
{
    int n = select_number(type, index);
    // Only the first select id is compared.
    return n && param_get(fam().select_ids[0]) == n;
}

void strip_solo_set(int type, int index, bool on)
{
    // Accepts types from STRIP_INPUT through STRIP_DCA in enum order and ignores invalid strips.
    if (type < STRIP_INPUT || type > STRIP_DCA || !valid(type, index)) return;
    uint16_t part = on ? LEVEL_UNITY : 0;
    // Keeps the LEVEL_FLAGS_MASK bits and replaces the rest with LEVEL_UNITY or 0.
    auto change = [part](uint16_t w) { return uint16_t((w & LEVEL_FLAGS_MASK) | part); };
    // main_solo handles the main outputs and the call stops there. Every other strip writes each
    // of its solo words: one for a DCA, two otherwise.
    if (type == STRIP_OUTPUT && main_solo(index, change)) return;
    uint16_t ids[2];
    for (int k = 0, n = solo_words(type, index, ids); k < n; ++k) param_set(ids[k], change(param_get(ids[k])));
}

void strip_solo_flag_set(int type, int index, bool on)
{
    if (type < STRIP_INPUT || type > STRIP_OUTPUT || !valid(type, index)) return;
    // A pair's right half is redirected to its left, so both halves change the left strip's words.
    if (strip_is_stereo_right(type, index)) --index;
    auto change = [on](uint16_t w) { return on ? pdesc_level_set_on(w) : pdesc_level_clear_on(w); };
    if (type == STRIP_OUTPUT && main_solo(index, change)) return;
    uint16_t ids[2];
    for (int k = 0, n = solo_words(type, index, ids); k < n; ++k) param_set(ids[k], change(param_get(ids[k])));
}

// The right main returns ids[1] and every other strip ids[0]. Invalid strips and types outside
// STRIP_INPUT..STRIP_DCA give pdesc_invalid_id().
uint16_t strip_solo_word(int type, int index)
{
    if (type < STRIP_INPUT || type > STRIP_DCA || !valid(type, index)) return pdesc_invalid_id();
    uint16_t ids[2];
    solo_words(type, index, ids);
    return type == STRIP_OUTPUT && is_main_output(index) && index != fam().main_left ? ids[1] : ids[0];
}

// ---- meters ----

int strip_input_meter_param(int type, int index, int *half, bool bank)
{
    // Non-inputs go to strip_meter_param and ignore bank.
    if (type != STRIP_INPUT) return strip_meter_param(type, index, half);
    if (!valid(type, index)) return -1;
    if (half) *half = index % 2;
    // Two inputs share a word and half picks which one; bank true counts from meter_input2, false
    // from meter_input3.
    return (bank ? fam().meter_input2 : fam().meter_input3) + index / 2;
}

int strip_meter_param(int type, int index, int *half)
{
    // DCAs and invalid strips have no meter and give -1.
    if (!valid(type, index) || type == STRIP_DCA) return -1;
    const strip_family_t &f = fam();
    int h = index % 2, id;
    switch (type) {
    case STRIP_INPUT:
        // family_24 input 5 gives word 2 + 2 = 4, half 1.
        id = f.meter_input + index / 2;
        break;
    case STRIP_FX:
        // Each fx has its own word, so half is always 0.
        id = f.meter_fx + index;
        h = 0;
        break;
    default:
        id = f.meter_output + index / 2;
        break;
    }
    if (half) *half = h;
    return id;
}

int strip_meter_steps(uint8_t reading)
{
    struct step_t {
        int8_t from;
        uint8_t steps;
    };
    static constexpr step_t steps[] = {{.from = 14, .steps = 12}, {.from = 10, .steps = 11}, {.from = 7, .steps = 10},
                                       {.from = 4, .steps = 9},   {.from = 2, .steps = 8},   {.from = 0, .steps = 7},
                                       {.from = -2, .steps = 6},  {.from = -4, .steps = 5},  {.from = -7, .steps = 4},
                                       {.from = -10, .steps = 3}, {.from = -20, .steps = 2}, {.from = -30, .steps = 1}};
    // The reading is a signed byte and the table runs from the highest threshold down, so the
    // first threshold met wins. A reading of 5 gives 9 steps, 0xF0 (-16) gives 2, and anything
    // below -30 gives 0.
    int v = int8_t(reading);
    for (const auto &s : steps)
        if (v >= s.from) return s.steps;
    return 0;
}

int strip_meter_percent(uint8_t reading)
{
    if (reading < 9) return 0;
    // Fixed-point scale with a 20-bit shift. A reading of 9 gives 0, 44 gives 49, and 80 or above
    // is clamped to 100.
    int64_t p = (int64_t(reading) * 1476900 - 13292100) >> 20;
    return p > 100 ? 100 : int(p);
}

// ---- names ----

const char *strip_long_name_in(const strip_layout_t &l, int type, int index, char *buf, size_t size)
{
    return name_in(l, type, index, false, buf, size);
}

const char *strip_short_name_in(const strip_layout_t &l, int type, int index, char *buf, size_t size)
{
    return name_in(l, type, index, true, buf, size);
}

const char *strip_long_name_to(int type, int index, char *buf, size_t size)
{
    return name_in(layout(), type, index, false, buf, size);
}

const char *strip_short_name_to(int type, int index, char *buf, size_t size)
{
    return name_in(layout(), type, index, true, buf, size);
}

const char *strip_name_to(int type, int index, char *buf, size_t size)
{
    // Range check only, so a dark input still reaches its name slot.
    if (!valid(type, index)) {
        buf[0] = 0;
        return buf;
    }
    // The user name is read from the store's slot for the strip's flat position; an empty slot
    // falls back to the long built-in name.
    const char *user = param_strip_name_slot(strip_position(type, index));
    if (!user[0]) return strip_long_name_to(type, index, buf, size);
    utf8_copy(buf, size, user);
    utf8_one_line(buf);
    return buf;
}
