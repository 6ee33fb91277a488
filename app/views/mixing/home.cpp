// home: the full-screen frame of the mixing screens; one container holding
// the overview container and the editor container.
#include <new>

#include "views/screens.h"
#include "views/mixing/mixing.h"
#include "views/mixing/nav.h"
#include "protocol/strip.h"
#include "shell/view.h"

// Builds the mixing screens' outer page: home_create gives the page a state record and one child
// container holding the overview and editor containers, then opens the overview. home_state points
// at the live record so that home_show, surface_goto_strip and surface_on_overview can reach the
// container from outside; it is null until the page is built and again after the page is deleted.
// The page's record hands selection and input calls on to whichever container is shown.
home_state_t *home_state;

namespace {

constexpr view_id_t k_home_views[] = {VIEW_BRIEF_CONT, VIEW_EDIT_CONT};

void home_delete_cb(lv_event_t *e)
{
    auto *st = static_cast<home_state_t *>(lv_event_get_user_data(e));
    // Cleared only when it still names this record, so deleting an older page cannot null a newer
    // page's state.
    if (home_state == st) home_state = nullptr;
    delete st;
}

void home_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) home_state_t{};
    if (!st) return;
    st->root = obj;
    home_state = st;
    lv_obj_add_event_cb(obj, home_delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 8);
    lv_obj_t *cont = view_container_create(obj, k_home_views, 2);
    lv_obj_set_width(cont, lv_pct(100));
    // Flex grow lets the container take all the height left in the column.
    lv_obj_set_flex_grow(cont, 1);
    // Registers the container as the page's only slot, slot 0, which home_show and home_on_select
    // address.
    view_host_set_slots(obj, &cont, 1);
    view_host_show(obj, 0, VIEW_BRIEF_CONT, 0);
}

void home_on_select(lv_obj_t *obj, int32_t arg)
{
    lv_obj_t *cur = nullptr;
    const view_desc_t *d = view_host_current(obj, 0, &cur);
    if (d && cur && d->on_select) d->on_select(cur, arg);
}

} // namespace

lv_obj_t *home_show(view_id_t id, int32_t arg)
{
    if (!home_state) return nullptr;
    return view_host_show(home_state->root, 0, id, arg);
}

// Navigation onto the overview: home, the container with the position's
// layer, the page with the position.
void surface_goto_strip(int position)
{
    view_show(VIEW_HOME, VIEW_NO_ARG);
    // A negative position, or one whose layer lookup fails, keeps the layer shown last: position
    // -1 leaves ui_current_layer unchanged.
    int layer = position >= 0 ? strip_layer_of_position(position) : -1;
    if (layer < 0) layer = ui_current_layer;
    ui_current_layer = layer;
    home_show(VIEW_BRIEF_CONT, layer);
    brief_cont_show(VIEW_BRIEF_CHANNEL, position);
}

bool surface_on_overview(void)
{
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    // True only when every level matches: home is the current view, its container shows the
    // overview container, and that container shows the channel or fader page.
    if (!d || d != &home_view || !home_state) return false;
    d = view_host_current(home_state->root, 0, &obj);
    if (!d || d->id != VIEW_BRIEF_CONT || !brief_cont_state) return false;
    d = view_host_current(brief_cont_state->root, 0, &obj);
    return d && (d->id == VIEW_BRIEF_CHANNEL || d->id == VIEW_BRIEF_FADER);
}

const view_desc_t home_view = {
    .id = VIEW_HOME,
    .name = "home",
    .create = home_create,
    .on_leave = ui_noop,
    .on_enter = ui_noop,
    .on_select = home_on_select,
    .on_key = brief_cont_fwd_key,
    .on_step = brief_cont_fwd_step,
    .reserved = ui_noop,
    .on_param_changed = brief_cont_fwd_param_changed,
    .on_name_changed = brief_cont_fwd_name_changed,
    .on_scene_name = brief_cont_fwd_scene_name,
};
