// Input groups: focus and editing for keypads and encoders.
#include <vector>

#include "lv_private.h"

namespace {
// Every live group, kept so lv__group_deinit_all can delete each one.
std::vector<lv_group_t *> groups;
// The group returned by lv_group_get_default. It is cleared when that group is deleted.
lv_group_t *default_group;

// Linear search for the list node that holds obj. Returns null when obj is not a member.
lv_obj_t **node_of(lv_group_t *g, lv_obj_t *obj)
{
    for (void *n = _lv_ll_get_head(&g->obj_ll); n; n = _lv_ll_get_next(&g->obj_ll, n))
        if (*(lv_obj_t **)n == obj) return (lv_obj_t **)n;
    return nullptr;
}

// Any change of focus ends editing mode. The old object loses EDITED and gets DEFOCUSED before the
// new one gets FOCUSED. focus_cb runs only when a new object is focused.
void focus_node(lv_group_t *g, lv_obj_t **n)
{
    if (g->obj_focus == n) return;
    lv_obj_t **old = g->obj_focus;
    g->obj_focus = n;
    g->editing = 0;
    if (old && *old) {
        lv_obj_clear_state(*old, LV_STATE_EDITED);
        lv_event_send(*old, LV_EVENT_DEFOCUSED, lv_indev_get_act());
    }
    if (n && *n) {
        lv_event_send(*n, LV_EVENT_FOCUSED, lv_indev_get_act());
        if (g->focus_cb) g->focus_cb(g);
    }
}

// True while the object or an ancestor is being deleted.
bool dying(const lv_obj_t *o)
{
    for (; o; o = o->parent)
        if (o->being_deleted) return true;
    return false;
}

void focus_step(lv_group_t *g, bool next)
{
    // A frozen or empty group never moves its focus.
    if (g->frozen || !g->obj_ll.head) return;
    lv_obj_t **start = g->obj_focus, **n = start;
    // At most one lap: a group of only hidden or disabled objects keeps its focus.
    for (uint32_t left = _lv_ll_get_len(&g->obj_ll); left > 0; left--) {
        if (!n)
            n = (lv_obj_t **)(next ? _lv_ll_get_head(&g->obj_ll) : _lv_ll_get_tail(&g->obj_ll));
        else
            n = (lv_obj_t **)(next ? _lv_ll_get_next(&g->obj_ll, n) : _lv_ll_get_prev(&g->obj_ll, n));
        // Stepping past an end. With A, B, C focused on C and wrap on, "next" gets null after C
        // and restarts at A. With wrap off, the current focus is kept, but a group with no focus
        // still starts from the end.
        if (!n) {
            if (!g->wrap && start) return;
            n = (lv_obj_t **)(next ? _lv_ll_get_head(&g->obj_ll) : _lv_ll_get_tail(&g->obj_ll));
        }
        // Reaching the starting node again means no other object qualified, so the focus stays.
        if (n == start) return;
        if (!lv_obj_has_state(*n, LV_STATE_DISABLED) && !lv_obj_has_flag(*n, LV_OBJ_FLAG_HIDDEN) && !dying(*n)) {
            focus_node(g, n);
            return;
        }
    }
}
} // namespace

lv_group_t *lv_group_create(void)
{
    auto *g = new lv_group_t{};
    _lv_ll_init(&g->obj_ll, sizeof(lv_obj_t *));
    g->wrap = 1;
    groups.push_back(g);
    return g;
}

// Members have group_p cleared before the list is freed. Input devices and the default also stop
// pointing at g, so no stored pointer to the deleted group remains.
void lv_group_del(lv_group_t *g)
{
    if (!g) return;
    for (void *n = _lv_ll_get_head(&g->obj_ll); n; n = _lv_ll_get_next(&g->obj_ll, n))
        (*(lv_obj_t **)n)->spec_attr->group_p = nullptr;
    _lv_ll_clear(&g->obj_ll);
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i))
        if (i->group == g) i->group = nullptr;
    if (default_group == g) default_group = nullptr;
    std::erase(groups, g);
    delete g;
}

// Deletes from the back until empty, since lv_group_del erases each group from the list itself.
void lv__group_deinit_all()
{
    while (!groups.empty()) lv_group_del(groups.back());
}

void lv_group_set_default(lv_group_t *g) { default_group = g; }
lv_group_t *lv_group_get_default(void) { return default_group; }

void lv_group_add_obj(lv_group_t *g, lv_obj_t *obj)
{
    if (!g || !obj) return;
    // Adding an object to its own group does nothing. An object in another group is removed from
    // that group first.
    if (lv_obj_get_group(obj) == g) return;
    if (lv_obj_get_group(obj)) lv_group_remove_obj(obj);
    lv_obj_allocate_spec_attr(obj);
    obj->spec_attr->group_p = g;
    auto **n = (lv_obj_t **)_lv_ll_ins_tail(&g->obj_ll);
    *n = obj;
    // The first object added to an empty group gets the focus.
    if (!g->obj_focus) focus_node(g, n);
}

void lv_group_remove_obj(lv_obj_t *obj)
{
    lv_group_t *g = lv_obj_get_group(obj);
    if (!g) return;
    lv_obj_t **n = node_of(g, obj);
    // The removed object gets no DEFOCUSED event; its focus is dropped silently.
    if (g->obj_focus == n) {
        g->obj_focus = nullptr;
        g->editing = 0;
    }
    _lv_ll_remove(&g->obj_ll, n);
    lv_mem_free(n);
    obj->spec_attr->group_p = nullptr;
    // With obj_focus null, focus_step starts at the head. Focus goes to the first enabled, visible
    // object, not to the removed one's neighbour. A frozen group is left with nothing focused.
    if (!g->obj_focus && g->obj_ll.head) focus_step(g, true); // the focus moves on
}

// Removes the head until the list is empty. Each removal may move the focus as lv_group_remove_obj
// does.
void lv_group_remove_all_objs(lv_group_t *g)
{
    while (g->obj_ll.head) lv_group_remove_obj(*(lv_obj_t **)g->obj_ll.head);
}

void lv_group_focus_obj(lv_obj_t *obj)
{
    lv_group_t *g = obj ? lv_obj_get_group(obj) : nullptr;
    if (!g || g->frozen) return;
    // If editing was on, this clears EDITED on the object focused until now and sends it FOCUSED
    // before the focus moves.
    lv_group_set_editing(g, false); // focusing leaves editing mode
    focus_node(g, node_of(g, obj));
}

void lv_group_focus_next(lv_group_t *g) { focus_step(g, true); }
void lv_group_focus_prev(lv_group_t *g) { focus_step(g, false); }
void lv_group_focus_freeze(lv_group_t *g, bool en) { g->frozen = en; }

lv_res_t lv_group_send_data(lv_group_t *g, uint32_t c)
{
    lv_obj_t *f = lv_group_get_focused(g);
    // A disabled focused object gets no key event, and the call still returns LV_RES_OK.
    if (!f || lv_obj_has_state(f, LV_STATE_DISABLED)) return LV_RES_OK;
    return lv_event_send(f, LV_EVENT_KEY, &c);
}

void lv_group_set_focus_cb(lv_group_t *g, lv_group_focus_cb_t cb) { g->focus_cb = cb; }
void lv_group_set_wrap(lv_group_t *g, bool en) { g->wrap = en; }

void lv_group_set_editing(lv_group_t *g, bool edit)
{
    if (!g) return;
    uint8_t en = edit ? 1 : 0;
    if (g->editing == en) return;
    g->editing = en;
    lv_obj_t *f = lv_group_get_focused(g);
    if (!f) return;
    if (en)
        lv_obj_add_state(f, LV_STATE_EDITED);
    else
        lv_obj_clear_state(f, LV_STATE_EDITED);
    // FOCUSED is sent again so the object can react to the new editing state. Nothing is sent when
    // no object has the focus.
    lv_event_send(f, LV_EVENT_FOCUSED, lv_indev_get_act());
}

lv_obj_t *lv_group_get_focused(const lv_group_t *g) { return g && g->obj_focus ? *g->obj_focus : nullptr; }
bool lv_group_get_editing(const lv_group_t *g) { return g && g->editing; }
uint32_t lv_group_get_obj_count(lv_group_t *g) { return _lv_ll_get_len(&g->obj_ll); }
