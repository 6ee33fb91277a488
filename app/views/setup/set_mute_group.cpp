// set_mute_group: which strips belong to each mute group, and each group's
// mute switch.
#include <new>

#include "views/screens.h"
#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "views/setup/routing_pages.h"
#include "protocol/strip.h"
#include "shell/view.h"

// Live mute group page; delete_cb clears it when that page goes.
group_page_t *set_mute_group_state;

namespace {

// Cap on entries per section. Strips beyond it are left off the page.
constexpr int k_max_entries = 40;

// Membership is looked up by strip position, not by type and index.
bool member(int g, int type, int index) { return strip_mute_group_member(g, strip_position(type, index)); }

// A stereo input left also sets its right partner at index + 1, because the stereo section lists
// only the left input of each pair.
void member_set(int g, int type, int index, bool on)
{
    strip_mute_group_member_set(g, strip_position(type, index), on);
    // One button stands for a fixed stereo pair.
    if (type == STRIP_INPUT && strip_is_stereo_left(STRIP_INPUT, index))
        strip_mute_group_member_set(g, strip_position(STRIP_INPUT, index + 1), on);
}

// Parameter id of group g's mute switch, using the kind from the edition.
uint16_t switch_id(int g) { return pdesc_param_id(STRIP_MUTE_GROUP, g, g_edition.mute_on_kind); }

void switch_clicked(group_page_t *, int g, bool on) { param_set(switch_id(g), on ? 1 : 0); }

// Texts and callbacks that make the shared group page act on mute groups.
const group_page_ops_t k_ops = {
    .switch_text = "MUTE",
    .all_on_text = "ALL MUTED",
    .all_off_text = "UNMUTE",
    .member = member,
    .member_set = member_set,
    .switch_id = switch_id,
    .switch_clicked = switch_clicked,
};

void delete_cb(lv_event_t *e)
{
    auto *p = static_cast<group_page_t *>(lv_event_get_user_data(e));
    if (set_mute_group_state == p) set_mute_group_state = nullptr;
    group_page_free(p);
}

void set_mute_group_create(lv_obj_t *obj, view_id_t)
{
    auto *p = new (std::nothrow) group_page_t{};
    if (!p) return;
    set_mute_group_state = p;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, p);
    // Group count from the edition, clamped to GROUP_PAGE_MAX_GROUPS.
    p->groups = g_edition.mute_groups < GROUP_PAGE_MAX_GROUPS ? g_edition.mute_groups : GROUP_PAGE_MAX_GROUPS;

    const strip_layout_t &l = strip_layout();
    group_page_entry_t mono[k_max_entries], stereo[k_max_entries], aux[k_max_entries], mains[2];
    int n_mono = 0, n_stereo = 0, n_aux = 0;
    // Four sections: mono inputs; stereo pairs by their left input, followed by FX; AUX outputs;
    // main left and right. Each array stops at k_max_entries.
    for (int i = 0; i < l.mono_inputs && n_mono < k_max_entries; ++i) mono[n_mono++] = {STRIP_INPUT, uint8_t(i)};
    for (int i = 0; i < l.pair_count && n_stereo < k_max_entries; ++i) stereo[n_stereo++] = {STRIP_INPUT, l.pairs[i].left};
    for (int i = 0; i < l.family->fx && n_stereo < k_max_entries; ++i) stereo[n_stereo++] = {STRIP_FX, uint8_t(i)};
    for (int i = 0; i < l.family->aux && n_aux < k_max_entries; ++i) aux[n_aux++] = {STRIP_OUTPUT, uint8_t(i)};
    mains[0] = {STRIP_OUTPUT, uint8_t(strip_main_left_index())};
    mains[1] = {STRIP_OUTPUT, uint8_t(strip_main_right_index())};
    const group_page_entry_t *sections[] = {mono, stereo, aux, mains};
    const int counts[] = {n_mono, n_stereo, n_aux, 2};
    // One scheme value per section, in the same order as sections and counts.
    const int schemes[] = {0, 6, 5, 7};
    group_page_build(p, obj, &k_ops, sections, counts, schemes, 4, group_page_rows(false));
}

// Every entry to the page relabels and then refreshes it.
void set_mute_group_on_enter(lv_obj_t *)
{
    if (!set_mute_group_state) return;
    group_page_relabel(set_mute_group_state);
    group_page_refresh(set_mute_group_state);
}

void set_mute_group_on_param_changed(lv_obj_t *, uint16_t id, uint16_t, uint8_t)
{
    // Any mute group parameter schedules a later refresh instead of redrawing at once.
    if (set_mute_group_state && pdesc_strip_type(id) == STRIP_MUTE_GROUP) group_page_refresh_later(set_mute_group_state);
}

} // namespace

const view_desc_t set_mute_group_view = {
    .id = VIEW_SET_MUTE_GROUP,
    .name = "set_mute_group",
    .create = set_mute_group_create,
    .on_enter = set_mute_group_on_enter,
    .on_param_changed = set_mute_group_on_param_changed,
};
