// set_phantom_group: which mono inputs belong to each phantom-power group,
// and each group's power switch. Switching a group on asks first, as the
// channel overview does for one channel: a wrong tap can harm equipment.
#include <initializer_list>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "views/dialogs/confirm.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "views/setup/routing_pages.h"
#include "protocol/strip.h"
#include "shell/view.h"
#include "widgets/widget.h"

// Live phantom group page; delete_cb clears it.
group_page_t *set_phantom_group_state;

namespace {

// Mono inputs beyond this count are left off the page.
constexpr int k_max_inputs = 40;

// Membership is kept by input index directly; the type argument is ignored.
bool member(int g, int, int index) { return strip_phantom_group_member(g, index); }

void member_set(int g, int, int index, bool on) { strip_phantom_group_member_set(g, index, on); }

uint16_t switch_id(int g) { return pdesc_param_id(STRIP_PHANTOM_GROUP, g, g_edition.phantom_on_kind); }

// Records which group awaits an answer and shows the dialog in front, naming the group by its
// 1-based number.
void ask(group_page_t *p, int g)
{
    p->confirm_group = g;
    lv_label_set_text_fmt(p->confirm_label, "%s\n%s %d", i18n_get_text("Are you sure to turn on the phantom power?"),
                          i18n_get_text("PHANTOM GROUP"), g + 1);
    lv_obj_clear_flag(p->confirm, LV_OBJ_FLAG_HIDDEN);
    lv_obj_move_foreground(p->confirm);
}

// Switching off is written at once. Switching on only unchecks the button and waits for answer_cb.
void switch_clicked(group_page_t *p, int g, bool on)
{
    if (!on) {
        param_set(switch_id(g), 0);
        return;
    }
    // Stays off until confirmed.
    lv_obj_clear_state(p->switch_btns[g], LV_STATE_CHECKED);
    ask(p, g);
}

// Either answer hides the dialog. Only yes, with a group still in range, writes 1 and checks the
// switch; confirm_group returns to -1 in both cases.
void answer_cb(lv_event_t *e)
{
    auto *p = static_cast<group_page_t *>(lv_event_get_user_data(e));
    const bool yes = lv_event_get_current_target(e) == p->confirm_yes;
    lv_obj_add_flag(p->confirm, LV_OBJ_FLAG_HIDDEN);
    if (yes && p->confirm_group >= 0 && p->confirm_group < p->groups) {
        param_set(switch_id(p->confirm_group), 1);
        lv_obj_add_state(p->switch_btns[p->confirm_group], LV_STATE_CHECKED);
    }
    p->confirm_group = -1;
}

const group_page_ops_t k_ops = {
    .switch_text = "ON",
    .all_on_text = "ALL ON",
    .all_off_text = "ALL OFF",
    .member = member,
    .member_set = member_set,
    .switch_id = switch_id,
    .switch_clicked = switch_clicked,
};

// The dialog floats over the page root. Its cover, label and buttons are kept so ask and answer_cb
// can reach them.
void build_confirm(group_page_t *p)
{
    confirm_box_t c = confirm_box_create(p->root, LV_OBJ_FLAG_FLOATING, answer_cb, p);
    p->confirm = c.cover;
    p->confirm_label = c.label;
    p->confirm_no = c.no;
    p->confirm_yes = c.yes;
}

void delete_cb(lv_event_t *e)
{
    auto *p = static_cast<group_page_t *>(lv_event_get_user_data(e));
    if (set_phantom_group_state == p) set_phantom_group_state = nullptr;
    group_page_free(p);
}

void set_phantom_group_create(lv_obj_t *obj, view_id_t)
{
    auto *p = new (std::nothrow) group_page_t{};
    if (!p) return;
    set_phantom_group_state = p;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, p);
    // Marks this group page as the phantom kind for the shared group page code.
    p->phantom = true;
    p->groups = g_edition.phantom_groups < GROUP_PAGE_MAX_GROUPS ? g_edition.phantom_groups : GROUP_PAGE_MAX_GROUPS;
    group_page_entry_t inputs[k_max_inputs];
    int n = 0;
    for (int i = 0; i < strip_layout().mono_inputs && n < k_max_inputs; ++i) inputs[n++] = {STRIP_INPUT, uint8_t(i)};
    const group_page_entry_t *sections[] = {inputs};
    const int counts[] = {n};
    const int schemes[] = {0};
    // A single section of mono inputs. The dialog is built after the page body, on the same root.
    group_page_build(p, obj, &k_ops, sections, counts, schemes, 1, group_page_rows(true));
    build_confirm(p);
}

// Entering hides any dialog left open and forgets its group, so an earlier question cannot switch
// a group on later.
void set_phantom_group_on_enter(lv_obj_t *)
{
    group_page_t *p = set_phantom_group_state;
    if (!p) return;
    lv_obj_add_flag(p->confirm, LV_OBJ_FLAG_HIDDEN);
    p->confirm_group = -1;
    group_page_relabel(p);
    group_page_refresh(p);
}

void set_phantom_group_on_param_changed(lv_obj_t *, uint16_t id, uint16_t, uint8_t)
{
    // Changes to phantom group parameters schedule a later refresh instead of redrawing at once.
    if (set_phantom_group_state && pdesc_strip_type(id) == STRIP_PHANTOM_GROUP) group_page_refresh_later(set_phantom_group_state);
}

} // namespace

const view_desc_t set_phantom_group_view = {
    .id = VIEW_SET_PHANTOM_GROUP,
    .name = "set_phantom_group",
    .create = set_phantom_group_create,
    .on_enter = set_phantom_group_on_enter,
    .on_param_changed = set_phantom_group_on_param_changed,
};
