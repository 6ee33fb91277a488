// param_set_linked: a write with the stereo-link and group rules.
#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/proto_ui.h"

#include "protocol/strip.h"

namespace {

// Writes and reports the id to the notify hook; plain param_write is used where only one side of a
// pair may be reported.
void write_tell(uint16_t id, uint16_t value)
{
    param_write(id, value);
    proto_report(proto_shell_hooks().notify_param, id);
}

// Kinds in any exempt range stay per strip even on a linked input pair.
bool link_exempt(int kind)
{
    for (const auto &r : g_edition.link_exempt_kinds)
        if (edition_in_range(kind, r)) return true;
    return false;
}

bool one_of(int kind, const uint8_t (&kinds)[2]) { return kind == kinds[0] || kind == kinds[1]; }

// Left and right ids of a fixed stereo pair of inputs, by the rules of the
// kind written on the left input.
void fixed_pair(const pdesc_t &d, uint16_t id, uint16_t value)
{
    const edition_config_t &e = g_edition;
    uint16_t right = pdesc_param_id(STRIP_INPUT, d.strip_index + 1, d.kind);
    int mode = 0;
    if (edition_in_range(d.kind, e.aux_send_kinds))
        mode = strip_stereo_send_mode(d.strip_index, d.kind - e.aux_send_kinds.first);
    else if (one_of(d.kind, e.fixed_left_keep_kinds))
        mode = 1;
    else if (one_of(d.kind, e.fixed_right_keep_kinds))
        mode = 2;
    param_write(id, mode == 2 ? 0 : value);
    param_write(right, mode == 1 ? 0 : value);
    proto_report(proto_shell_hooks().notify_param, mode == 2 ? right : id);
}

// Kinds a and b are crossed between the pair. Writing a on the left or b on the right sets left-a
// and right-b, both reported. Writing b on the left or a on the right sets left-b and right-a,
// unreported. Any other kind is copied to both.
void aux_pair(const pdesc_t &d, uint16_t value)
{
    const int a = g_edition.aux_cross_kinds[0];
    const int b = g_edition.aux_cross_kinds[1];
    // Output index 5 gives the pair 4 and 5.
    int left = d.strip_index & ~1;
    auto id_of = [](int index, int kind) { return pdesc_param_id(STRIP_OUTPUT, index, kind); };
    bool is_left = d.strip_index == left;
    if ((is_left && d.kind == a) || (!is_left && d.kind == b)) {
        write_tell(id_of(left, a), value);
        write_tell(id_of(left + 1, b), value);
    } else if (is_left && d.kind == b) {
        param_write(id_of(left, b), value);
        param_write(id_of(left + 1, a), value);
    } else if (!is_left && d.kind == a) {
        param_write(id_of(left + 1, a), value);
        param_write(id_of(left, b), value);
    } else {
        write_tell(id_of(left, d.kind), value);
        write_tell(id_of(left + 1, d.kind), value);
    }
}

// Members of a group: bit b of member word w is position 16w + b.
template <typename Visit> void for_members(int type, int group, int first_kind, int words, Visit visit)
{
    for (int w = 0; w < words; w++) {
        uint16_t bits = param_get(pdesc_param_id(type, group, first_kind + w));
        for (int b = 0; b < 16; b++)
            if (bits >> b & 1) visit(16 * w + b);
    }
}

bool group_on(int type, int group, int on_kind) { return param_get(pdesc_param_id(type, group, on_kind)) != 0; }

void mute_group_switch(int group, uint16_t value)
{
    const edition_config_t &e = g_edition;
    // Group on mutes every input-to-output member. Group off unmutes a member unless another
    // switched-on group holding it also finds it muted.
    for_members(STRIP_MUTE_GROUP, group, e.mute_member_first_kind, 4, [&](int pos) {
        int type = 0, index = 0;
        if (!strip_at_position(pos, &type, &index) || type < STRIP_INPUT || type > STRIP_OUTPUT) return;
        uint16_t on_id = pdesc_param_id(type, index, e.kind_on);
        if (value) {
            write_tell(on_id, 0);
            return;
        }
        for (int g = 0; g < e.mute_groups; g++)
            if (g != group && group_on(STRIP_MUTE_GROUP, g, e.mute_on_kind) && strip_mute_group_member(g, pos) &&
                param_get(on_id) == 0)
                return; // another group still mutes it
        write_tell(on_id, 1);
    });
}

void phantom_group_switch(int group, uint16_t value)
{
    const edition_config_t &e = g_edition;
    // Group on writes the value to each input member's phantom power. Group off removes it unless
    // another switched-on group holding it finds it still powered.
    for_members(STRIP_PHANTOM_GROUP, group, e.phantom_member_first_kind, 2, [&](int pos) {
        int type = 0, index = 0;
        if (!strip_at_position(pos, &type, &index) || type != STRIP_INPUT) return;
        uint16_t ph_id = pdesc_param_id(STRIP_INPUT, index, e.phantom_power_kind);
        if (value) {
            write_tell(ph_id, value);
            return;
        }
        for (int g = 0; g < e.phantom_groups; g++)
            if (g != group && group_on(STRIP_PHANTOM_GROUP, g, e.phantom_on_kind) && strip_phantom_group_member(g, index) &&
                param_get(ph_id) != 0)
                return; // another group still powers it
        write_tell(ph_id, 0);
    });
}

void apply_rules(uint16_t id, uint16_t value)
{
    const edition_config_t &e = g_edition;
    pdesc_t d = pdesc_get(id);
    switch (d.strip_type) {
    case STRIP_INPUT:
        if (strip_input_linked(d.strip_index) && !link_exempt(d.kind)) {
            // A linked input pair gets the value on both strips: index 3 writes strips 2 and 3.
            int left = d.strip_index & ~1;
            write_tell(pdesc_param_id(STRIP_INPUT, left, d.kind), value);
            write_tell(pdesc_param_id(STRIP_INPUT, left + 1, d.kind), value);
        } else if (strip_is_stereo_left(STRIP_INPUT, d.strip_index)) {
            fixed_pair(d, id, value);
        } else {
            write_tell(id, value);
        }
        return;
    case STRIP_OUTPUT:
        if (strip_aux_linked(d.strip_index))
            aux_pair(d, value);
        else
            write_tell(id, value);
        return;
    case STRIP_MUTE_GROUP:
        write_tell(id, value);
        if (d.kind == e.mute_on_kind) mute_group_switch(d.strip_index, value);
        return;
    case STRIP_PHANTOM_GROUP:
        write_tell(id, value);
        if (d.kind == e.phantom_on_kind) phantom_group_switch(d.strip_index, value);
        return;
    default:
        write_tell(id, value);
    }
}

} // namespace

// Ids outside the store are ignored. With notify 0 the previous param_no_notify is restored
// afterwards, so a nested silent call keeps an outer silent call silent.
void param_set_linked(uint16_t id, uint16_t value, int notify)
{
    if (!param_in_store(id)) return;
    bool saved = param_no_notify;
    if (!notify) param_no_notify = true;
    apply_rules(id, value);
    param_no_notify = saved;
}
